#pragma once

#include "controls/ColourKnobBase.h"
#include "controls/ColourKnobDrawing.h"

namespace orvanta
{
/** The small two-colour rotary knob of the bottom bar. It has no value bubble: the window
    shows the value in the knob's caption while `showValue` is set (see ColourKnobBase).
    A right-click opens the lock menu as a desktop window drawn by the knob's own
    look-and-feel, with rounded corners and a large font. */
class TQ_ColorKnob : public ColourKnobBase
{
public:
    /** The shared knob and menu-item drawing, with a rounded menu and a large menu font. */
    class TQ_ColorKnobLAF : public colourknob::KnobLookAndFeel
    {
    public:
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        juce::Font getPopupMenuFont() override;
    };

    TQ_ColorKnob (juce::Colour faceColour, juce::Colour fillColour, juce::AudioProcessorParameter* parameter);
    ~TQ_ColorKnob() override;

    TQ_ColorKnobLAF colourKnobLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_ColorKnob)
};
} // namespace orvanta
