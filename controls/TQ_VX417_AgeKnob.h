#pragma once

#include "controls/ColourKnobBase.h"

namespace orvanta
{
/** The AGE knob: a colour knob whose right-click menu starts with "Broken Tap", the only
    control of the BRKTAP switch. Locking concerns AGE only. Its menu keeps the inherited
    square background and small font. */
class TQ_VX417_AgeKnob : public ColourKnobBase
{
public:
    class TQ_ColorKnobLAF : public juce::LookAndFeel_V3
    {
    public:
        /** 2 is the two-colour knob; other styles fall back to the base class drawing. */
        juce::int32 knobStyle = 0;

        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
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
