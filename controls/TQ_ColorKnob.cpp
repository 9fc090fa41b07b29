/*
 * Gives each colour knob its own look-and-feel, coloured by the constructor's face and fill
 * colours, and draws its popup menus rounded and in the large font.
 */
#include "controls/TQ_ColorKnob.h"

#include "controls/ColourKnobDrawing.h"
#include "controls/PluginLookAndFeel.h"

namespace orvanta
{
void TQ_ColorKnob::TQ_ColorKnobLAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    popupmenu::drawRoundedBackground (g, *this, width, height);
}

juce::Font TQ_ColorKnob::TQ_ColorKnobLAF::getPopupMenuFont()
{
    return popupmenu::largeFont();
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
    // Detached before the member look-and-feel is destroyed, so the knob never refers to a deleted
    // one.
    setLookAndFeel (nullptr);
}
} // namespace orvanta
