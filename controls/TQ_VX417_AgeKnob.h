#pragma once

#include "controls/ColourKnobBase.h"
#include "controls/ColourKnobDrawing.h"

namespace orvanta
{
/** The AGE knob: a colour knob whose right-click menu starts with "Broken Tap", the only
    control of the BRKTAP switch. Locking concerns AGE only. Its menu keeps the inherited
    square background and small font. */
class TQ_VX417_AgeKnob : public ColourKnobBase
{
public:
    /** The shared knob and menu-item drawing; the menu keeps the inherited background and font. */
    class TQ_ColorKnobLAF : public colourknob::KnobLookAndFeel
    {
    };

    static constexpr int brokenTapItemId = 100;

    TQ_VX417_AgeKnob (juce::Colour faceColour, juce::Colour fillColour,
                      juce::AudioProcessorParameter* ageParameter,
                      juce::AudioProcessorParameter* brokenTapParameter);
    ~TQ_VX417_AgeKnob() override;

    juce::PopupMenu createLockMenu() override;
    void handleMenuResult (int result) override;

    TQ_ColorKnobLAF colourKnobLookAndFeel;

    /** AGE (the knob's value, the same as `parameter`) and BRKTAP (the menu item); not owned. */
    juce::AudioProcessorParameter* const ageParameter;
    juce::AudioProcessorParameter* const brokenTapParameter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_VX417_AgeKnob)
};
} // namespace orvanta
