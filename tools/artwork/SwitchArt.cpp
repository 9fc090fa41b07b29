// Switch pictures: a bat-lever toggle for the program bank, latching push keys with a
// lamp for the reverb length and tempo sync, and a rocker for the power. Backgrounds are
// transparent; the panel prints the legends around them.

#include "Painters.h"

namespace art
{

namespace
{
    // Stacks concentric layers on `c`, each scaled from `radius` and each painted over the last,
    // so the order of fills matters: a washer 2.6 radius wide, a hexagon reaching 1.05 radius from
    // the centre, a bushing 1.25 radius wide, then a dark hole 0.72 radius wide. At the program
    // switch's radius of 29, these come to 75.4, 30.45, 36.25 and about 20.9 px.
    void drawNut (Graphics& g, Point<float> c, float radius)
    {
        // Hexagon nut with a washer under it.
        g.setGradientFill (ColourGradient (Colour (0xffb8b9ba), c.x, c.y - radius * 1.3f, Colour (0xff3b3c3d), c.x, c.y + radius * 1.3f, false));
        g.fillEllipse (Rectangle<float> (radius * 2.6f, radius * 2.6f).withCentre (c));

        Path hex;
        // The pi/6 start angle turns the hexagon by 30 degrees from addPolygon's default
        // orientation.
        hex.addPolygon (c, 6, radius * 1.05f, MathConstants<float>::pi / 6.0f);
        g.setGradientFill (ColourGradient (Colour (0xffe4e5e6), c.x - radius, c.y - radius, Colour (0xff505254), c.x + radius, c.y + radius, false));
        g.fillPath (hex);
        g.setColour (Colours::black.withAlpha (0.5f));
        // The outline never drops below 1 px. At radius 29 it is 1.45 px.
        g.strokePath (hex, PathStrokeType (jmax (1.0f, radius * 0.05f)));

        // Threaded bushing.
        g.setGradientFill (ColourGradient (Colour (0xff9a9b9c), c.x - radius * 0.6f, c.y - radius * 0.6f, Colour (0xff2a2b2c), c.x + radius * 0.6f, c.y + radius * 0.6f, false));
        g.fillEllipse (Rectangle<float> (radius * 1.25f, radius * 1.25f).withCentre (c));
        g.setColour (Colour (0xff0c0c0c));
        g.fillEllipse (Rectangle<float> (radius * 0.72f, radius * 0.72f).withCentre (c));
    }

    // A chrome lever seen from the front, leaning up (up = true) or down.
    void drawLever (Graphics& g, Point<float> c, float length, float baseWidth, bool up)
    {
        // Y grows downward, so -1 puts the tip above the centre. With length 58 the tip sits 58 px
        // above or below the middle of the image.
        const float dir = up ? -1.0f : 1.0f;
        const float tipY = c.y + dir * length;
        // The lever widens toward its tip: a 15 px base gives a 20.25 px tip and a 24.3 px ball.
        const float tipWidth = baseWidth * 1.35f;

        Path lever;
        lever.startNewSubPath (c.x - baseWidth * 0.5f, c.y);
        lever.lineTo (c.x - tipWidth * 0.5f, tipY);
        lever.lineTo (c.x + tipWidth * 0.5f, tipY);
        lever.lineTo (c.x + baseWidth * 0.5f, c.y);
        lever.closeSubPath();

        // Shadow falls below the lever.
        drawSoftShadow (g, g.getClipBounds(), baseWidth * 0.15f, baseWidth * 0.45f, jmax (2, roundToInt (baseWidth * 0.18f)), 0.7f,
                        [&] (Graphics& sg) {
                            // The shadow shape is the lever plus its ball, so the ball casts a
                            // shadow too.
                            sg.fillPath (lever);
                            sg.fillEllipse (Rectangle<float> (tipWidth * 1.2f, tipWidth * 1.2f).withCentre ({ c.x, tipY }));
                        });

        // Both points have y = 0, so the bands run along the lever and only vary across it; the
        // extra stops at 0.30, 0.45 and 0.75 form the bright streak and dark edge.
        ColourGradient chrome (Colour (0xff5a5c5e), c.x - tipWidth * 0.5f, 0, Colour (0xff4a4b4c), c.x + tipWidth * 0.5f, 0, false);
        chrome.addColour (0.30, Colour (0xfff6f7f8));
        chrome.addColour (0.45, Colour (0xffb5b7b9));
        chrome.addColour (0.75, Colour (0xff26282a));
        g.setGradientFill (chrome);
        g.fillPath (lever);

        // Ball end.
        const auto ball = Rectangle<float> (tipWidth * 1.2f, tipWidth * 1.2f).withCentre ({ c.x, tipY });
        // The final true makes this radial, centred up and left of the ball's middle, which gives
        // the highlight, and it spreads to the ball's bottom-right corner.
        ColourGradient ballFill (Colour (0xffffffff), ball.getX() + ball.getWidth() * 0.35f, ball.getY() + ball.getHeight() * 0.3f,
                                 Colour (0xff3a3c3e), ball.getRight(), ball.getBottom(), true);
        ballFill.addColour (0.5, Colour (0xffa9abad));
        g.setGradientFill (ballFill);
        g.fillEllipse (ball);
    }
}

// The picture size comes from the spec of the down or normal picture, and `on` also leans the
// lever up. The shadow goes first, then the nut, then the lever, so each covers the one before.
Image paintProgramSwitch (bool on)
{
    const auto spec = orvanta::pictureSpec (on ? orvanta::PictureId::programSwitchDown : orvanta::PictureId::programSwitchNormal);
    auto image = makeImage (spec.width, spec.height);
    Graphics g (image);
    const Point<float> c ((float) spec.width * 0.5f, (float) spec.height * 0.5f);

    // The 78 px shadow disc is a little wider than the 75.4 px washer at radius 29, so it shows
    // around its rim.
    drawSoftShadow (g, image.getBounds(), 0.0f, 4.0f, 4, 0.8f,
                    [&] (Graphics& sg) { sg.fillEllipse (Rectangle<float> (78.0f, 78.0f).withCentre (c)); });
    drawNut (g, c, 29.0f);
    drawLever (g, c, 58.0f, 15.0f, on);
    return image;
}

// Unlike the other two switches, the size comes from the caller. For example, at 100 x 80 the
// bezel is inset 14 and 9.6 px per side, giving 72 x 60.8, and the well is 60 x 48.8.
Image paintPushSwitch (int width, int height, bool on)
{
    auto image = makeImage (width, height);
    Graphics g (image);
    const auto bounds = Rectangle<float> ((float) width, (float) height);
    const auto bezel = bounds.reduced (bounds.getWidth() * 0.14f, bounds.getHeight() * 0.12f);

    // Square bezel let into the panel.
    drawSoftShadow (g, image.getBounds(), 0, 3, 4, 0.8f, [&] (Graphics& sg) { sg.fillRoundedRectangle (bezel, 8.0f); });
    g.setGradientFill (ColourGradient (Colour (0xff8e9092), bezel.getX(), bezel.getY(), Colour (0xff232425), bezel.getRight(), bezel.getBottom(), false));
    g.fillRoundedRectangle (bezel, 8.0f);
    const auto well = bezel.reduced (6.0f);
    g.setColour (Colour (0xff060606));
    g.fillRoundedRectangle (well, 5.0f);

    // The key: pressed in (latched) when on - smaller, darker, lamp lit.
    const auto key = on ? well.reduced (4.5f) : well.reduced (2.0f).translated (0, -1.0f);
    g.setGradientFill (ColourGradient (on ? Colour (0xff3c3e41) : Colour (0xff55585c), key.getCentreX(), key.getY(),
                                       on ? Colour (0xff1a1b1c) : Colour (0xff232426), key.getCentreX(), key.getBottom(), false));
    g.fillRoundedRectangle (key, 4.0f);
    g.setColour (Colours::white.withAlpha (on ? 0.08f : 0.22f));
    // The top highlight is inset 4 px from each side and is dimmer when the key is pressed.
    g.drawLine (key.getX() + 4, key.getY() + 1.5f, key.getRight() - 4, key.getY() + 1.5f, 2.0f);

    // Lamp window in the key.
    const auto lens = key.reduced (key.getWidth() * 0.22f, key.getHeight() * 0.34f);
    const auto lit = palette::amberLit;

    // The glow only appears when on, and it is drawn before the lens so the lens covers its
    // centre.
    if (on)
        drawSoftShadow (g, image.getBounds(), 0, 0, 5, 0.9f, [&] (Graphics& sg) { sg.fillRoundedRectangle (lens, 3.0f); }, lit);

    // When off, the lamp colour is pushed 82% toward near-black; when on, it is lifted 30% toward
    // white.
    const auto lensColour = on ? lit.interpolatedWith (Colours::white, 0.3f) : lit.interpolatedWith (Colour (0xff141010), 0.82f);
    g.setGradientFill (ColourGradient (lensColour.brighter (0.3f), lens.getCentreX(), lens.getY(), lensColour.darker (0.3f), lens.getCentreX(), lens.getBottom(), false));
    g.fillRoundedRectangle (lens, 3.0f);
    g.setColour (Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (lens, 3.0f, 1.5f);
    return image;
}

Image paintPowerSwitch (bool on)
{
    const auto spec = orvanta::pictureSpec (on ? orvanta::PictureId::powerSwitchDown : orvanta::PictureId::powerSwitchNormal);
    auto image = makeImage (spec.width, spec.height);
    Graphics g (image);
    const auto bounds = Rectangle<float> ((float) spec.width, (float) spec.height);
    const auto bezel = bounds.reduced (bounds.getWidth() * 0.12f, bounds.getHeight() * 0.12f);

    drawSoftShadow (g, image.getBounds(), 0, 3, 4, 0.85f, [&] (Graphics& sg) { sg.fillRoundedRectangle (bezel, 9.0f); });
    g.setGradientFill (ColourGradient (Colour (0xff3a3b3d), bezel.getX(), bezel.getY(), Colour (0xff0b0b0c), bezel.getRight(), bezel.getBottom(), false));
    g.fillRoundedRectangle (bezel, 9.0f);

    // The rocker sits 7 px inside the bezel and is split at its centre, with the left half holding
    // the "I" and the right half the "O".
    const auto rocker = bezel.reduced (7.0f);
    const auto left = rocker.withWidth (rocker.getWidth() * 0.5f);
    const auto right = rocker.withTrimmedLeft (rocker.getWidth() * 0.5f);

    // The pressed half ("I" when on, "O" when off) lies deeper, so it is darker; the
    // raised half catches the light.
    auto paintHalf = [&] (Rectangle<float> half, bool raised, bool isLeft) {
        // Each half's gradient runs from its outer edge toward the divider, so the two halves
        // mirror each other.
        ColourGradient fill (raised ? Colour (0xff4b4d50) : Colour (0xff161718), isLeft ? half.getX() : half.getRight(), half.getCentreY(),
                             raised ? Colour (0xff2a2b2d) : Colour (0xff202123), isLeft ? half.getRight() : half.getX(), half.getCentreY(), false);
        g.setGradientFill (fill);
        g.fillRect (half);
    };

    // Exactly one half is raised: the right half when on, the left half when off.
    paintHalf (left, ! on, true);
    paintHalf (right, on, false);
    // The outline and the divider are drawn after the halves so they sit on top of both.
    g.setColour (Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (rocker, 5.0f, 2.0f);
    g.drawLine (rocker.getCentreX(), rocker.getY(), rocker.getCentreX(), rocker.getBottom(), 2.0f);

    // "I" and "O" marks.
    g.setColour (palette::ink.withAlpha (on ? 0.75f : 0.95f));
    // The "I" bar is 5 px wide and 42% of the half's height tall. It is fainter when on, because
    // its half is then the pressed one.
    g.fillRoundedRectangle (Rectangle<float> (5.0f, left.getHeight() * 0.42f).withCentre (left.getCentre()), 2.0f);
    g.setColour (palette::ink.withAlpha (on ? 0.95f : 0.75f));
    // The "O" ring is 40% of the half's height across, stroked at 4.5 px.
    g.drawEllipse (Rectangle<float> (right.getHeight() * 0.4f, right.getHeight() * 0.4f).withCentre (right.getCentre()), 4.5f);
    return image;
}

} // namespace art
