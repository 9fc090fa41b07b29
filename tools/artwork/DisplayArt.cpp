// Display strips: the level meter, the program keys, the dry/echo keys and the power lamp.
// Only what changes (keys, lamps, the meter window) is painted; everything around it is
// transparent so the panel's own printing shows through.

#include "Painters.h"

namespace art
{

namespace
{
    using orvanta::PictureId;
    using orvanta::layout::Rect;

    // Frame pixels per design unit for a display: the window stretches the frame over the
    // display's (truncated) bounds, so this differs a little from the panel's scale.
    Point<float> frameScale (const char* displayKey, PictureId id)
    {
        // The display's frame pixels per design unit on each axis. For example, a 400-pixel frame
        // over a display 236 units wide gives 1.695 on x.
        const auto spec = orvanta::pictureSpec (id);
        const auto r = place (displayKey);
        return { (float) spec.frameWidth() / (float) r.w, (float) spec.frameHeight() / (float) r.h };
    }

    Rectangle<float> inFrame (const char* displayKey, PictureId id, const Rect& control)
    {
        const auto s = frameScale (displayKey, id);
        const auto d = place (displayKey);
        // A control's rectangle relative to the display's top-left corner, scaled into frame
        // pixels. For example, display x 100, control x 130 and scale 1.7 give a left edge at 51.
        return { (float) (control.x - d.x) * s.x, (float) (control.y - d.y) * s.y, (float) control.w * s.x, (float) control.h * s.y };
    }

    // A glowing lamp lens (rounded rectangle); `glowRoom` limits the halo.
    void drawLamp (Graphics& g, Rectangle<float> lens, Colour lit, bool on, Rectangle<int> glowRoom)
    {
        // The corner radius is 30% of the lens's shorter side.
        const float corner = jmin (lens.getWidth(), lens.getHeight()) * 0.3f;

        if (on)
        {
            // The glow is drawn before the bezel, so it shows only around it. It blurs the lens
            // enlarged by 10% of its height, with radius 35% of the height (at least 2), in the
            // lit colour at 0.9 opacity; its layer is built around glowRoom.
            drawSoftShadow (g, glowRoom, 0.0f, 0.0f, jmax (2, roundToInt (lens.getHeight() * 0.35f)), 0.9f,
                            [&] (Graphics& sg) { sg.fillRoundedRectangle (lens.expanded (lens.getHeight() * 0.1f), corner); }, lit);
        }

        // Bezel.
        g.setColour (Colour (0xff050505));
        // The near-black bezel is larger than the lens by 12% of its height, at least 1.5 pixels.
        g.fillRoundedRectangle (lens.expanded (jmax (1.5f, lens.getHeight() * 0.12f)), corner * 1.2f);

        // An unlit lens is the lamp colour pulled 82% toward near-black. Both states shade from a
        // brighter top to a darker bottom, and a lit lens gets an extra stop 35% down, pulled
        // toward white, as a hot spot.
        const auto base = on ? lit : lit.interpolatedWith (Colour (0xff141010), 0.82f);
        ColourGradient fill (on ? base.brighter (0.6f) : base.brighter (0.25f), lens.getCentreX(), lens.getY(),
                             on ? base : base.darker (0.5f), lens.getCentreX(), lens.getBottom(), false);

        if (on)
            fill.addColour (0.35, base.interpolatedWith (Colours::white, 0.55f));

        g.setGradientFill (fill);
        g.fillRoundedRectangle (lens, corner);

        // Glass reflection on the upper half.
        g.setGradientFill (ColourGradient (Colours::white.withAlpha (on ? 0.35f : 0.18f), lens.getCentreX(), lens.getY(),
                                           Colours::transparentWhite, lens.getCentreX(), lens.getCentreY(), false));
        // The reflection is inset by 12% of the lens height on every side and is 40% of the lens
        // height tall.
        g.fillRoundedRectangle (lens.reduced (lens.getHeight() * 0.12f).withHeight (lens.getHeight() * 0.4f), corner * 0.6f);
    }

    // A rectangular push key with a lamp strip across its top.
    void drawKey (Graphics& g, Rectangle<float> key, bool lit, Rectangle<int> frameArea)
    {
        const float corner = key.getHeight() * 0.12f;

        // The key's shadow falls 6% of its height below it, with blur radius 6% of the height (at
        // least 2), and its layer is built around the whole frame.
        drawSoftShadow (g, frameArea, 0.0f, key.getHeight() * 0.06f, jmax (2, roundToInt (key.getHeight() * 0.06f)), 0.9f,
                        [&] (Graphics& sg) { sg.fillRoundedRectangle (key, corner); });

        ColourGradient cap (Colour (0xff4a4c4f), key.getCentreX(), key.getY(), Colour (0xff222325), key.getCentreX(), key.getBottom(), false);
        g.setGradientFill (cap);
        g.fillRoundedRectangle (key, corner);

        // Bevel highlight on the top edge, dark lower edge.
        g.setColour (Colours::white.withAlpha (0.18f));
        g.drawLine (key.getX() + corner, key.getY() + 1.5f, key.getRight() - corner, key.getY() + 1.5f, jmax (1.5f, key.getHeight() * 0.04f));
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (key, corner, jmax (1.5f, key.getHeight() * 0.035f));

        // The lamp lens is inset 14% of the width and 30% of the height on each side, so it is
        // centred, 72% as wide and 40% as tall as the key.
        const auto lens = key.reduced (key.getWidth() * 0.14f, key.getHeight() * 0.30f);
        drawLamp (g, lens, palette::amberLit, lit, frameArea);
    }
}

Image paintProgramStrip (const Typefaces&)
{
    const auto spec = orvanta::pictureSpec (PictureId::programDisplay);
    const int fw = spec.frameWidth(), fh = spec.frameHeight();

    // Frame n lights key n of the eight keys. Each key is placed from its layout entry,
    // delayProgramButton0 to delayProgramButton7, relative to the program display.
    return paintStrip (spec, [&] (Graphics& g, int frame)
    {
        for (int key = 0; key < 8; ++key)
        {
            const auto name = "delayProgramButton" + String (key);
            drawKey (g, inFrame ("programAnimation", PictureId::programDisplay, place (name.toRawUTF8())),
                     key == frame, { 0, 0, fw, fh });
        }
    });
}

Image paintDryEchoStrip (const Typefaces& faces)
{
    const auto spec = orvanta::pictureSpec (PictureId::dryEchoDisplay);
    const int fw = spec.frameWidth(), fh = spec.frameHeight();
    // s converts the lamp and label sizes below from design units into frame pixels.
    const auto s = frameScale ("dryEchoAnimation", PictureId::dryEchoDisplay);

    // Frame index = 2 * echoReverb + dryMix (the window's rule).
    return paintStrip (spec, [&] (Graphics& g, int frame)
    {
        // Bit 0 of the frame selects MIX and bit 1 selects REV. For example, frame 3 lights MIX
        // and REV, and frame 0 lights DRY and ECHO.
        const bool mixed = (frame & 1) != 0;
        const bool reverb = (frame & 2) != 0;

        const auto left  = inFrame ("dryEchoAnimation", PictureId::dryEchoDisplay, place ("dryMixButton"));
        const auto right = inFrame ("dryEchoAnimation", PictureId::dryEchoDisplay, place ("revEchoButton"));

        // The keys themselves carry no lamp here; two small lamps above each say the state.
        for (auto key : { left, right })
        {
            const float corner = key.getHeight() * 0.12f;
            drawSoftShadow (g, { 0, 0, fw, fh }, 0.0f, key.getHeight() * 0.06f, 3, 0.9f,
                            [&] (Graphics& sg) { sg.fillRoundedRectangle (key, corner); });
            g.setGradientFill (ColourGradient (Colour (0xff4a4c4f), key.getCentreX(), key.getY(), Colour (0xff222325), key.getCentreX(), key.getBottom(), false));
            g.fillRoundedRectangle (key, corner);
            g.setColour (Colours::black.withAlpha (0.5f));
            g.drawRoundedRectangle (key, corner, 2.0f);
            g.setColour (Colours::white.withAlpha (0.18f));
            g.drawLine (key.getX() + corner, key.getY() + 1.5f, key.getRight() - corner, key.getY() + 1.5f, 2.0f);
        }

        struct LampSpec { Rectangle<float> key; bool leftHalf; bool on; const char* label; };
        const LampSpec lamps[] = {
            { left,  true,  ! mixed,  "DRY" },
            { left,  false, mixed,    "MIX" },
            { right, true,  ! reverb, "ECHO" },
            { right, false, reverb,   "REV" },
        };

        // Lamps sit 23 design units below the display's top and are 8 units tall, with 15-unit
        // labels, all converted by the display's vertical scale.
        const float lampTop = 23.0f * s.y;
        const float lampHeight = 8.0f * s.y;
        const auto labelFont = faces.boldFont (15.0f * s.y);

        for (const auto& l : lamps)
        {
            const float half = l.key.getWidth() * 0.5f;
            const float x = l.key.getX() + (l.leftHalf ? 0.0f : half);
            // Each lamp starts 22% into its half of the key and is 56% of the half wide, so it is
            // centred in that half.
            const auto lens = Rectangle<float> (x + half * 0.22f, lampTop, half * 0.56f, lampHeight);
            drawLamp (g, lens, palette::amberLit, l.on, { 0, 0, fw, fh });
            // The label box starts 0.2 half-widths left of the half and is 1.4 half-widths wide,
            // so its centre, x + 0.5 * half, matches the lamp's centre. Labels of unlit lamps are
            // printed dimmer.
            printText (g, l.label, labelFont, Rectangle<float> (x - half * 0.2f, 1.0f * s.y, half * 1.4f, 16.0f * s.y),
                       Justification::centred, l.on ? palette::ink : palette::inkDim, 0.06f);
        }
    });
}

Image paintMeterStrip (const Typefaces& faces)
{
    const auto spec = orvanta::pictureSpec (PictureId::meterDisplay);
    const int fw = spec.frameWidth(), fh = spec.frameHeight();

    const auto frameArea = Rectangle<float> ((float) fw, (float) fh);
    // The glass sits 10 pixels inside the frame. The segment row is inset 5% of the glass width on
    // each side and keeps the band from 42% to 78% of its height. The 12 segments share that width
    // after 11 gaps, each 1.2% of the glass width.
    const auto glass = frameArea.reduced (10.0f);
    constexpr int segments = 12;
    const float gap = glass.getWidth() * 0.012f;
    const auto row = glass.reduced (glass.getWidth() * 0.05f, 0).withTrimmedTop (glass.getHeight() * 0.42f).withTrimmedBottom (glass.getHeight() * 0.22f);
    const float segWidth = (row.getWidth() - gap * (segments - 1)) / segments;
    const auto legendFont = faces.boldFont (glass.getHeight() * 0.17f);

    return paintStrip (spec, [&] (Graphics& g, int frame)
    {
        // Dark glass window with a faint reflection.
        g.setColour (Colour (0xff030303));
        g.fillRoundedRectangle (glass.expanded (4.0f), 12.0f);
        g.setGradientFill (ColourGradient (Colour (0xff17191a), glass.getCentreX(), glass.getY(), Colour (0xff070808), glass.getCentreX(), glass.getBottom(), false));
        g.fillRoundedRectangle (glass, 9.0f);

        // Each frame lights three more segments: -22.5, -15, -7.5 and 0 dB.
        for (int i = 0; i < segments; ++i)
        {
            const auto seg = Rectangle<float> (row.getX() + (float) i * (segWidth + gap), row.getY(), segWidth, row.getHeight());
            // Segments 0 to 5 are green, 6 to 8 amber and 9 to 11 red.
            const auto colour = i < 6 ? palette::greenLit : (i < 9 ? palette::amberLit : palette::redLit);
            // Frame 0 lights no segment, frame 2 lights six (all the green ones) and frame 4
            // lights all twelve.
            const bool on = i < frame * 3;

            if (on)
                drawSoftShadow (g, { 0, 0, fw, fh }, 0, 0, 6, 0.6f, [&] (Graphics& sg) { sg.fillRect (seg); }, colour);

            g.setColour (on ? colour.interpolatedWith (Colours::white, 0.25f) : colour.interpolatedWith (Colour (0xff0c0c0c), 0.86f));
            g.fillRoundedRectangle (seg, 2.5f);
        }

        // Legends at the start of each group of three.
        const char* legends[] = { "-22.5", "-15", "-7.5", "0 dB" };

        for (int group = 0; group < 4; ++group)
        {
            // Each legend starts at the first segment of its group of three, and its box spans
            // that group.
            const float x = row.getX() + (float) (group * 3) * (segWidth + gap);
            printText (g, legends[group], legendFont,
                       Rectangle<float> (x, glass.getY() + glass.getHeight() * 0.08f, (segWidth + gap) * 3, glass.getHeight() * 0.28f),
                       Justification::centredLeft, palette::inkDim, 0.02f);
        }

        // The caption is printed right-aligned under the segment row.
        printText (g, "OUTPUT LEVEL", faces.boldFont (glass.getHeight() * 0.13f),
                   Rectangle<float> (row.getX(), row.getBottom() + glass.getHeight() * 0.04f, row.getWidth(), glass.getHeight() * 0.16f),
                   Justification::centredRight, palette::inkDim.withAlpha (0.8f), 0.18f);

        // Glass sheen over everything.
        g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.07f), glass.getX(), glass.getY(),
                                           Colours::transparentWhite, glass.getX() + glass.getWidth() * 0.35f, glass.getBottom(), false));
        // The sheen is painted last, so it lies over the segments and all the printing.
        g.fillRoundedRectangle (glass, 9.0f);
    });
}

Image paintPowerLightStrip()
{
    const auto spec = orvanta::pictureSpec (PictureId::powerLight);
    const int fw = spec.frameWidth(), fh = spec.frameHeight();

    return paintStrip (spec, [&] (Graphics& g, int frame)
    {
        // The lens is inset 16% of the frame width and 26% of its height on each side. Only frame
        // 1 is lit; every other frame shows the dark lamp.
        const auto lens = Rectangle<float> ((float) fw, (float) fh).reduced ((float) fw * 0.16f, (float) fh * 0.26f);
        drawLamp (g, lens, palette::redLit, frame == 1, { 0, 0, fw, fh });
    });
}

} // namespace art
