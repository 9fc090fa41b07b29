#include "controls/TQ_ColorKnob.h"

#include "controls/ColourKnobDrawing.h"

namespace orvanta
{
void TQ_ColorKnob::TQ_ColorKnobLAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1), 8.0f);
}

void TQ_ColorKnob::TQ_ColorKnobLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       bool isSeparator, bool, bool isHighlighted, bool isTicked,
                                                       bool, const juce::String& text, const juce::String&,
                                                       const juce::Drawable*, const juce::Colour* textColour)
{
    colourknob::drawMenuItem (*this, g, area, isSeparator, isHighlighted, isTicked, text, textColour);
}

juce::Font TQ_ColorKnob::TQ_ColorKnobLAF::getPopupMenuFont()
{
    return juce::Font (34.0f);
}

void TQ_ColorKnob::TQ_ColorKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                      float sliderPos, float rotaryStartAngle,
                                                      float rotaryEndAngle, juce::Slider& slider)
{
    if (knobStyle != 2)
    {
        juce::LookAndFeel_V3::drawRotarySlider (g, x, y, width, height, sliderPos,
                                                rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    colourknob::drawKnob (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle,
                          slider.findColour (juce::Slider::backgroundColourId),
                          slider.findColour (juce::Slider::rotarySliderFillColourId));
}

//==============================================================================
TQ_ColorKnob::TQ_ColorKnob (juce::Colour faceColour, juce::Colour fillColour,
                            juce::AudioProcessorParameter* boundParameter)
    : ColourKnobBase (boundParameter)
{
    setUpKnobColours (colourKnobLookAndFeel, faceColour, fillColour, 0xd9);
    setLookAndFeel (&colourKnobLookAndFeel);
}

TQ_ColorKnob::~TQ_ColorKnob()
{
    // An open menu is drawn by the look-and-feel that goes with this knob.
    juce::PopupMenu::dismissAllActiveMenus();
    setLookAndFeel (nullptr);
}
} // namespace orvanta
