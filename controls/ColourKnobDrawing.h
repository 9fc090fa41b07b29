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

/** What the colour knobs' and the age knob's own look-and-feels share: the knob drawing
    (style 2; other styles fall back to the base class) and the menu items with a dot tick. */
class KnobLookAndFeel : public juce::LookAndFeel_V3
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
} // namespace orvanta::colourknob
