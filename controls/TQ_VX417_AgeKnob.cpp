#include "controls/TQ_VX417_AgeKnob.h"

#include "controls/ColourKnobDrawing.h"
#include "controls/LockMenu.h"

namespace orvanta
{
//==============================================================================
TQ_VX417_AgeKnob::TQ_VX417_AgeKnob (juce::Colour faceColour, juce::Colour fillColour,
                                    juce::AudioProcessorParameter* age,
                                    juce::AudioProcessorParameter* brokenTap)
    : ColourKnobBase (age),
      ageParameter (age),
      brokenTapParameter (brokenTap)
{
    setUpKnobColours (colourKnobLookAndFeel, faceColour, fillColour, 0xff);
    setLookAndFeel (&colourKnobLookAndFeel);
}

TQ_VX417_AgeKnob::~TQ_VX417_AgeKnob()
{
    // An open menu is drawn by the look-and-feel that goes with this knob.
    juce::PopupMenu::dismissAllActiveMenus();
    setLookAndFeel (nullptr);
}

juce::PopupMenu TQ_VX417_AgeKnob::createLockMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    const bool brokenTapOn = brokenTapParameter != nullptr && brokenTapParameter->getValue() > 0.5f;
    menu.addItem (brokenTapItemId, "Broken Tap", true, brokenTapOn);
    menu.addSeparator();
    lockmenu::addLockItems (menu, locked);
    return menu;
}

void TQ_VX417_AgeKnob::handleMenuResult (int result)
{
    if (result == brokenTapItemId)
    {
        // Inverts what the tick showed; no gesture, AGE and the preset mark stay as they are.
        if (brokenTapParameter != nullptr)
            brokenTapParameter->setValueNotifyingHost (brokenTapParameter->getValue() > 0.5f ? 0.0f : 1.0f);
        return;
    }

    ColourKnobBase::handleMenuResult (result);
}
} // namespace orvanta
