// Knob film strips: 128 frames of one knob turning over 300 degrees, frame 0 fully
// anticlockwise. The light, the shadow and the turned cap do not move with the knob, so
// they are painted once; only the fluted rim and the pointer are drawn per frame.

#include "Painters.h"

namespace art
{

namespace
{
    struct KnobGeometry
    {
        int width, height;
        Point<float> centre;
        float rim;    // outer radius of the skirt
        float face;   // outer radius of the skirt's flat top
        float cap;    // radius of the metal cap
    };

    KnobGeometry geometryFor (int w, int h)
    {
        KnobGeometry k { w, h, { (float) w * 0.5f, (float) h * 0.5f }, 0, 0, 0 };
        k.rim  = (float) jmin (w, h) * 0.5f - (float) jmin (w, h) * 0.055f;
        k.face = k.rim * 0.86f;
        k.cap  = k.rim * 0.62f;
        return k;
    }

    Image paintShadowAndSkirt (const KnobGeometry& k)
    {
        auto layer = makeImage (k.width, k.height);
        Graphics g (layer);
        const auto c = k.centre;

        // Contact shadow: light comes from above, so it falls below the knob.
        drawSoftShadow (g, layer.getBounds(), 0.0f, k.rim * 0.07f, jmax (2, roundToInt (k.rim * 0.05f)), 0.85f,
                        [&] (Graphics& sg) { sg.fillEllipse (Rectangle<float> (k.rim * 2.0f, k.rim * 2.0f).withCentre (c)); });

        // Skirt body: black phenolic, lit from the top.
        ColourGradient body (Colour (0xff3a3b3d), c.x, c.y - k.rim, Colour (0xff0b0b0c), c.x, c.y + k.rim, false);
        g.setGradientFill (body);
        g.fillEllipse (Rectangle<float> (k.rim * 2.0f, k.rim * 2.0f).withCentre (c));

        // Flat top of the skirt.
        ColourGradient top (Colour (0xff2b2c2e), c.x - k.face * 0.5f, c.y - k.face, Colour (0xff111112), c.x + k.face * 0.4f, c.y + k.face, false);
        g.setGradientFill (top);
        g.fillEllipse (Rectangle<float> (k.face * 2.0f, k.face * 2.0f).withCentre (c));

        // Chamfer between top and rim: a thin highlight on the upper half.
        g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.22f), c.x, c.y - k.face,
                                           Colours::transparentWhite, c.x, c.y + k.face * 0.2f, false));
        g.drawEllipse (Rectangle<float> (k.face * 2.0f, k.face * 2.0f).withCentre (c), k.rim * 0.03f);
        return layer;
    }

    // The turned metal cap with its bevel; `tint` colours the metal.
    Image paintCap (const KnobGeometry& k, Colour tint)
    {
        auto layer = makeImage (k.width, k.height);
        const auto c = k.centre;

        // Under the cap: a dark gap ring.
        {
            Graphics g (layer);
            g.setColour (Colour (0xff050505));
            g.fillEllipse (Rectangle<float> (k.cap * 2.0f + k.rim * 0.06f, k.cap * 2.0f + k.rim * 0.06f).withCentre (c));
        }

        auto mask = makeImage (k.width, k.height);
        {
            Graphics mg (mask);
            mg.setColour (Colours::white);
            mg.fillEllipse (Rectangle<float> (k.cap * 2.0f, k.cap * 2.0f).withCentre (c));
        }

        shadePixels (layer, mask, {}, [&] (int x, int y) {
            const float dx = (float) x + 0.5f - c.x, dy = (float) y + 0.5f - c.y;
            const float r = std::sqrt (dx * dx + dy * dy) / k.cap;
            const float angle = std::atan2 (dx, -dy);
            const float rings = 0.03f * valueNoise1D (r * k.cap * 1.7f, 7u);
            return spunMetal (angle, r, tint, rings).getPixelARGB();
        });

        Graphics g (layer);

        // Bevel: bright upper-left edge, dark lower-right edge.
        const auto capBox = Rectangle<float> (k.cap * 2.0f, k.cap * 2.0f).withCentre (c);
        g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.55f), c.x - k.cap * 0.7f, c.y - k.cap * 0.7f,
                                           Colours::black.withAlpha (0.55f), c.x + k.cap * 0.7f, c.y + k.cap * 0.7f, false));
        g.drawEllipse (capBox.reduced (k.rim * 0.018f), k.rim * 0.035f);

        // A soft dome sheen.
        g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.10f), c.x - k.cap * 0.3f, c.y - k.cap * 0.5f,
                                           Colours::transparentWhite, c.x, c.y + k.cap * 0.6f, true));
        g.fillEllipse (capBox);
        return layer;
    }

    void paintRim (Graphics& g, const KnobGeometry& k, float rotation)
    {
        // Flutes: narrow grooves around the rim; a groove's brightness follows its
        // position relative to the light, not the knob, so the rim looks lit as it turns.
        constexpr int flutes = 36;
        const auto c = k.centre;

        for (int i = 0; i < flutes; ++i)
        {
            const float a = rotation + MathConstants<float>::twoPi * (float) i / (float) flutes;
            const float light = 0.5f + 0.5f * std::cos (a - (-0.6f));
            const float halfWidth = MathConstants<float>::twoPi / (float) flutes * 0.22f;

            Path groove;
            groove.startNewSubPath (polar (c, k.face * 1.005f, a - halfWidth * 0.7f));
            groove.lineTo (polar (c, k.rim * 1.001f, a - halfWidth));
            groove.lineTo (polar (c, k.rim * 1.001f, a + halfWidth));
            groove.lineTo (polar (c, k.face * 1.005f, a + halfWidth * 0.7f));
            groove.closeSubPath();
            g.setColour (Colours::black.withAlpha (0.55f));
            g.fillPath (groove);

            // Lit edge of the ridge next to the groove.
            Path ridge;
            ridge.startNewSubPath (polar (c, k.face * 1.01f, a + halfWidth * 1.1f));
            ridge.lineTo (polar (c, k.rim * 0.995f, a + halfWidth * 1.3f));
            g.setColour (Colours::white.withAlpha (0.05f + 0.20f * light * light));
            g.strokePath (ridge, PathStrokeType (jmax (1.0f, k.rim * 0.02f)));
        }
    }

    void paintPointer (Graphics& g, const KnobGeometry& k, float angle, Colour capGroove)
    {
        const auto c = k.centre;

        // Cream index on the skirt top, from the cap to the rim.
        Path index;
        index.startNewSubPath (polar (c, k.cap * 1.04f, angle));
        index.lineTo (polar (c, k.rim * 0.97f, angle));
        const float w = k.rim * 0.10f;
        g.setColour (Colours::black.withAlpha (0.6f));
        g.strokePath (index, PathStrokeType (w * 1.5f, PathStrokeType::curved, PathStrokeType::rounded));
        g.setColour (palette::ink);
        g.strokePath (index, PathStrokeType (w, PathStrokeType::curved, PathStrokeType::rounded));

        // Engraved line across the cap, continuing the index.
        Path groove;
        groove.startNewSubPath (polar (c, k.cap * 0.30f, angle));
        groove.lineTo (polar (c, k.cap * 0.93f, angle));
        g.setColour (Colours::white.withAlpha (0.35f));
        g.strokePath (groove, PathStrokeType (w * 0.9f, PathStrokeType::curved, PathStrokeType::rounded),
                      AffineTransform::translation (k.rim * 0.012f, k.rim * 0.018f));
        g.setColour (capGroove);
        g.strokePath (groove, PathStrokeType (w * 0.75f, PathStrokeType::curved, PathStrokeType::rounded));
    }
}

Image paintKnobStrip (const orvanta::PictureSpec& spec, KnobFinish finish)
{
    const int w = spec.frameWidth(), h = spec.frameHeight();
    const auto k = geometryFor (w, h);

    const auto capTint   = finish == KnobFinish::echoRed ? Colour (0xffd0503a) : Colour (0xfff2f1ee);
    const auto capGroove = finish == KnobFinish::echoRed ? Colour (0xfff0e6d2) : Colour (0xff141414);

    const auto skirt = paintShadowAndSkirt (k);
    const auto cap = paintCap (k, capTint);

    return paintStrip (spec, [&] (Graphics& g, int frame)
    {
        const float angle = sweepStart + sweep * (float) frame / (float) (spec.frames - 1);

        // (Images are drawn at the current colour's opacity: reset it before each.)
        g.setOpacity (1.0f);
        g.drawImageAt (skirt, 0, 0);
        paintRim (g, k, angle);
        g.setOpacity (1.0f);
        g.drawImageAt (cap, 0, 0);
        paintPointer (g, k, angle, capGroove);
    });
}

} // namespace art
