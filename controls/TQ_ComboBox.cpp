#include "controls/TQ_ComboBox.h"

namespace orvanta
{
TQ_ComboBox::~TQ_ComboBox() = default;

bool TQ_ComboBox::keyPressed (const juce::KeyPress&)
{
    return false;
}

void TQ_ComboBox::timerCallback()
{
    // The box never starts its timer.
    stopTimer();
}
} // namespace orvanta
