/*
 * Paints the knob look-and-feel: a filled disc with a smaller face on top and a pointer bar
 * rotated to the slider position. It also paints popup menu items as etched separators or as text
 * rows with a dot for ticked entries. `KnobLookAndFeel` uses the custom knob only when `knobStyle`
 * is 2 and falls back to the V3 drawing otherwise. Its menus always use the item drawing here.
 */
#include "controls/ColourKnobDrawing.h"

namespace orvanta::colourknob
{
void drawKnob (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
               float rotaryStartAngle, float rotaryEndAngle,
               juce::Colour faceColour, juce::Colour fillColour)
{
    // Halves are taken in integers, so width 41 and height 50 give a radius of 20.
    const float radius = (float) juce::jmin (width / 2, height / 2);
    const float centreX = (float) x + (float) width * 0.5f;
    const float centreY = (float) y + (float) height * 0.5f;
    // With `sliderPos` 0.5 and angles -2.5 to 2.5 radians, the pointer sits at angle 0.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (fillColour);
    g.fillEllipse ((float) x, (float) y, (float) width, (float) height);

    // The face covers 86.5% of the bounds, so the fill colour shows only as a rim around it.
    const float faceWidth = 0.865f * (float) width;
    const float faceHeight = 0.865f * (float) height;
    g.setColour (faceColour);
    g.fillEllipse (centreX - faceWidth * 0.5f, centreY - faceHeight * 0.5f, faceWidth, faceHeight);

    // The pointer is one sixteenth of the width thick: width 48 gives 3 pixels.
    const float thickness = (float) ((double) width * 0.0625);
    const float length = radius - 2.0f;

    juce::Path pointer;
    // The bar runs from the centre straight up, so angle 0 points to twelve o'clock before the
    // move to the knob's centre.
    pointer.addRectangle (-thickness * 0.5f, -length, thickness, length);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));

    g.setColour (fillColour.withAlpha ((juce::uint8) 0xe6));
    g.fillPath (pointer);
}

void drawMenuItem (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::Rectangle<int>& area,
                   bool isSeparator, bool isHighlighted, bool isTicked,
                   const juce::String& text, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // For a 10-pixel row, 4 pixels are skipped. A dark and a light one-pixel line follow,
        // giving an etched look.
        r.removeFromTop (r.getHeight() / 2 - 1);

        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));

        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour
                                           : lookAndFeel.findColour (juce::PopupMenu::textColourId));
    }

    auto font = lookAndFeel.getPopupMenuFont();
    // A 26-pixel row caps the font at 20 pixels.
    const float maxFontHeight = (float) area.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The left column is 5/4 of the item height, capped by the width: a 198x22 item gives 27.
    const int column = juce::jmin (r.getWidth(), (r.getHeight() * 5) / 4);

    if (isTicked)
    {
        // With a 27-pixel column and a 24-pixel row, the tick is 21 by 16, and the 5-pixel dot
        // lands at x+12, y+10.
        const int tickWidth = juce::jmax (column, 6) - 6;
        const int tickHeight = area.getHeight() < 9 ? 0 : area.getHeight() - 8;
        const int dotX = area.getX() + 4 + tickWidth / 2 - 2;
        const int dotY = area.getY() + 4 + tickHeight / 2 - 2;
        g.fillEllipse ((float) dotX, (float) dotY, 5.0f, 5.0f);
    }

    // The text starts after the column and keeps a 3-pixel right margin. Its width never goes
    // below 0 on narrow items.
    const juce::Rectangle<int> textArea (r.getX() + column, r.getY(),
                                         juce::jmax (0, r.getWidth() - column - 3), r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);
}
//==============================================================================
void KnobLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool, bool isHighlighted, bool isTicked,
                                         bool, const juce::String& text, const juce::String&,
                                         const juce::Drawable*, const juce::Colour* textColour)
{
    // The active and submenu flags, the shortcut text and the icon are ignored.
    drawMenuItem (*this, g, area, isSeparator, isHighlighted, isTicked, text, textColour);
}

void KnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPos, float rotaryStartAngle,
                                        float rotaryEndAngle, juce::Slider& slider)
{
    // Only style 2 gets the custom knob. Any other value draws the stock V3 rotary slider.
    if (knobStyle != 2)
    {
        juce::LookAndFeel_V3::drawRotarySlider (g, x, y, width, height, sliderPos,
                                                rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    // The colours come from the slider's look-and-feel chain, where `setUpKnobColours` stores
    // them.
    drawKnob (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle,
              slider.findColour (juce::Slider::backgroundColourId),
              slider.findColour (juce::Slider::rotarySliderFillColourId));
}
} // namespace orvanta::colourknob
