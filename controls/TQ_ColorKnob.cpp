#include "controls/TQ_ColorKnob.h"

#include "controls/ColourKnobDrawing.h"

namespace orvanta
{
void TQ_ColorKnob::TQ_ColorKnobLAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1), 8.0f);
}

juce::Font TQ_ColorKnob::TQ_ColorKnobLAF::getPopupMenuFont()
{
    return juce::Font (34.0f);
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
