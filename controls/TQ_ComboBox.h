#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta
{
/** The combo box behind the logo that holds the main menu. A standard combo box that
    ignores the keyboard: keys never step through its items or open it, they go on to the
    parents. Look, popup and selection are the look-and-feel's and the class library's. */
class TQ_ComboBox : public juce::ComboBox,
                    private juce::Timer
{
public:
    TQ_ComboBox() = default;
    ~TQ_ComboBox() override;

    bool keyPressed (const juce::KeyPress&) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_ComboBox)
};
} // namespace orvanta
