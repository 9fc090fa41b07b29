#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the look-and-feels of the colour knobs and the age knob.
namespace orvanta::colourknob
{
/** The two-colour knob: a disc in the fill colour, a face 0.865 of its size in the face
    colour, and a pointer from the centre to 2 px inside the radius. */
void drawKnob (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
               float rotaryStartAngle, float rotaryEndAngle,
               juce::Colour faceColour, juce::Colour fillColour);

/** A menu item with a dot as tick; separators as the class library's V2 look draws them.
    `lookAndFeel` supplies the menu colours and the font. */
void drawMenuItem (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::Rectangle<int>& area,
                   bool isSeparator, bool isHighlighted, bool isTicked,
                   const juce::String& text, const juce::Colour* textColour);
} // namespace orvanta::colourknob
