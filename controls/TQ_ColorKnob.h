#pragma once

#include "controls/ColourKnobBase.h"

namespace orvanta
{
/** The small two-colour rotary knob of the bottom bar. It has no value bubble: the window
    shows the value in the knob's caption while `showValue` is set (see ColourKnobBase).
    A right-click opens the lock menu as a desktop window drawn by the knob's own
    look-and-feel, with rounded corners and a large font. */
class TQ_ColorKnob : public ColourKnobBase
{
public:
    class TQ_ColorKnobLAF : public juce::LookAndFeel_V3
    {
    public:
        /** 2 is the two-colour knob; other styles fall back to the base class drawing. */
        juce::int32 knobStyle = 0;

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                                bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    };

    TQ_ColorKnob (juce::Colour faceColour, juce::Colour fillColour, juce::AudioProcessorParameter* parameter);
    ~TQ_ColorKnob() override;

    TQ_ColorKnobLAF colourKnobLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_ColorKnob)
};
} // namespace orvanta
