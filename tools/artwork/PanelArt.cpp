// The front-panel picture, 3840 x 1226 px, drawn at 0.5896 of its size into the window's
// 2264-unit design space. Everything is placed from the window layout table: knob scales
// and captions around the knobs, recesses under the displays, legends at the switches.
//
// Lines and letters are kept at least ~5 px wide/high here: at the smallest editor size the
// picture is shrunk five times without filtering, and thinner detail would break up.

#include "Painters.h"

namespace art
{

namespace
{
    using orvanta::layout::Rect;

    // The panel's pixel size is read from the picture table at compile time. Every full-width loop
    // and fill below uses these two values.
    constexpr int panelWidth = orvanta::pictureSpec (orvanta::PictureId::frontPanel).width;
    constexpr int panelHeight = orvanta::pictureSpec (orvanta::PictureId::frontPanel).height;
    // Boundaries in pixels: rows above headerBottom are the dark bar, rows from plateBottom down
    // are a dark strip, and each ear is earWidth wide at either side.
    const float headerBottom = toPx (92.0f);          // dark bar behind logo and preset menu
    const float plateBottom = (float) panelHeight - 8.0f;
    const float earWidth = toPx (96.0f);

    // Returns the centre of a layout rectangle, converted by toPx. The knob scales are drawn
    // around this point.
    Point<float> centreOf (const char* key)
    {
        const auto r = place (key);
        return { toPx (r.centreX()), toPx (r.centreY()) };
    }

    // ------------------------------------------------------------------ finish
    void paintFinish (Image& image)
    {
        // Pixels are written directly. Every pixel of the panel is set below, so the image's
        // earlier contents do not matter.
        Image::BitmapData data (image, Image::BitmapData::writeOnly);
        const auto plate = palette::plate;
        const auto header = palette::headerBar;

        for (int y = 0; y < panelHeight; ++y)
        {
            // In the header the light factor is 1. On the plate it falls linearly from 1.06 just
            // under the bar to 0.94 at plateBottom (1218 for a 1226 px panel).
            const bool inHeader = (float) y < headerBottom;
            const bool belowPlate = (float) y >= plateBottom;
            // There is one value per row, shared by all its pixels, so the row's brightness offset
            // lines up into a horizontal streak.
            const float rowStreak = 0.5f * hashNoise (0, y, 11u);
            // Light falls from above: the plate is a little brighter at the top.
            const float light = inHeader ? 1.0f : 1.06f - 0.12f * ((float) y - headerBottom) / (plateBottom - headerBottom);

            for (int x = 0; x < panelWidth; ++x)
            {
                Colour c;

                if (belowPlate)
                {
                    // Below the plate is a flat dark band with no noise.
                    c = Colour (0xff171819);
                }
                else if (inHeader)
                {
                    const float n = 0.012f * hashNoise (x, y, 5u);
                    // The bar darkens by up to 10% from its top row to headerBottom, plus slight
                    // noise.
                    const float v = 1.0f + n - 0.10f * (float) y / headerBottom;
                    c = header.withMultipliedBrightness (v);
                }
                else
                {
                    // Brushed paint: long faint horizontal streaks over a fine grain.
                    const float streak = valueNoise1D ((float) x / 260.0f + (float) y * 7.31f, 19u) * 0.6f + rowStreak;
                    const float grain = hashNoise (x, y, 23u);
                    // The light factor can exceed 1, so each channel is clamped to 0..1 below.
                    const float v = light * (1.0f + 0.030f * streak + 0.022f * grain);
                    c = Colour::fromFloatRGBA (jlimit (0.0f, 1.0f, plate.getFloatRed() * v),
                                               jlimit (0.0f, 1.0f, plate.getFloatGreen() * v),
                                               jlimit (0.0f, 1.0f, plate.getFloatBlue() * v), 1.0f);
                }

                data.setPixelColour (x, y, c);
            }
        }
    }

    // Drawn over the finish in this order: the 26 px shadow under the bar, the bright 3 px chamfer
    // line over it, then a dark 3 px seam running from 2 px above headerBottom to 1 px below it.
    void paintPlateEdges (Graphics& g)
    {
        // Top edge of the plate: a bright chamfer, then the plate; a soft shadow under the bar.
        g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.55f), 0, headerBottom, Colours::transparentBlack, 0, headerBottom + 26.0f, false));
        g.fillRect (0.0f, headerBottom, (float) panelWidth, 26.0f);
        g.setColour (Colours::white.withAlpha (0.16f));
        g.fillRect (0.0f, headerBottom + 1.0f, (float) panelWidth, 3.0f);
        g.setColour (Colours::black.withAlpha (0.8f));
        g.fillRect (0.0f, headerBottom - 2.0f, (float) panelWidth, 3.0f);

        // Bottom edge: dark chamfer into the window's bottom bar.
        g.setGradientFill (ColourGradient (Colours::transparentBlack, 0, plateBottom - 30.0f, Colours::black.withAlpha (0.45f), 0, plateBottom, false));
        g.fillRect (0.0f, plateBottom - 30.0f, (float) panelWidth, 30.0f);
        g.setColour (Colours::white.withAlpha (0.08f));
        g.fillRect (0.0f, plateBottom - 3.0f, (float) panelWidth, 2.0f);
    }

    void paintHeader (Graphics& g)
    {
        // The preset name sits in a dark slot; the buttons beside it on the bar itself.
        const auto slot = toPx (place ("presetMenu")).reduced (0, toPx (2.0f));
        // A dark fill comes first, then a shadow fading over 22 px from the slot's top edge, then
        // a lit lip 2 px under the slot, inset 12 px to clear the rounded corners.
        g.setColour (Colour (0xff0b0c0c));
        g.fillRoundedRectangle (slot, 12.0f);
        g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.9f), 0, slot.getY(), Colours::transparentBlack, 0, slot.getY() + 22.0f, false));
        g.fillRoundedRectangle (slot, 12.0f);
        g.setColour (Colours::white.withAlpha (0.09f));
        g.drawLine (slot.getX() + 12, slot.getBottom() + 2.0f, slot.getRight() - 12, slot.getBottom() + 2.0f, 3.0f);
    }

    // ------------------------------------------------------------------ rack ears
    void paintScrew (Graphics& g, Point<float> c, float radius, float slotAngle)
    {
        // The shadow is offset 3 px down, in a box three radii wide. Then comes a rim lit from the
        // upper left and a smaller face lit the opposite way, which reads as a dished head.
        drawSoftShadow (g, Rectangle<float> (radius * 3, radius * 3).withCentre (c).getSmallestIntegerContainer(), 0, 3, 3, 0.8f,
                        [&] (Graphics& sg) { sg.fillEllipse (Rectangle<float> (radius * 2, radius * 2).withCentre (c)); });
        g.setGradientFill (ColourGradient (Colour (0xffd2d3d4), c.x - radius, c.y - radius, Colour (0xff424445), c.x + radius, c.y + radius, false));
        g.fillEllipse (Rectangle<float> (radius * 2, radius * 2).withCentre (c));
        g.setGradientFill (ColourGradient (Colour (0xff7b7d7f), c.x - radius, c.y - radius, Colour (0xffb9babb), c.x + radius, c.y + radius, false));
        g.fillEllipse (Rectangle<float> (radius * 1.7f, radius * 1.7f).withCentre (c));

        // Cross recess.
        for (int i = 0; i < 2; ++i)
        {
            // Two strokes 90 degrees apart form the cross, each 1.24 radii long.
            const float a = slotAngle + (float) i * MathConstants<float>::halfPi;
            const auto d = Point<float> (std::cos (a), std::sin (a)) * radius * 0.62f;
            g.setColour (Colours::white.withAlpha (0.35f));
            g.drawLine (Line<float> (c - d, c + d).withShortenedStart (0).withShortenedEnd (0), radius * 0.26f);
            g.setColour (Colour (0xff1b1c1d));
            // The dark groove is shifted 1.5 px up and left over the light stroke, so a light edge
            // shows on its lower right.
            g.drawLine (Line<float> (c - d + Point<float> (-1.5f, -1.5f), c + d + Point<float> (-1.5f, -1.5f)), radius * 0.2f);
        }
    }

    void paintRackEars (Graphics& g)
    {
        for (const bool left : { true, false })
        {
            // x0 is the ear's left edge. seam is its inner edge: earWidth on the left side,
            // panelWidth - earWidth on the right.
            const float x0 = left ? 0.0f : (float) panelWidth - earWidth;
            const float seam = left ? earWidth : (float) panelWidth - earWidth;

            // A folded seam between the ear and the front.
            g.setColour (Colours::black.withAlpha (0.45f));
            // A 4 px dark strip ends 1 px past the seam, with a 3 px light strip beside it, both
            // running from just under the bar down to plateBottom.
            g.fillRect (seam - 3.0f, headerBottom + 4.0f, 4.0f, plateBottom - headerBottom - 4.0f);
            g.setColour (Colours::white.withAlpha (0.08f));
            g.fillRect (seam + 1.0f, headerBottom + 4.0f, 3.0f, plateBottom - headerBottom - 4.0f);

            const float cx = x0 + earWidth * 0.5f;

            // Each ear gets two slots, 70 units below the bar and 70 units above plateBottom.
            for (const float cy : { headerBottom + toPx (70.0f), plateBottom - toPx (70.0f) })
            {
                // Oval slot with the rack screw in it.
                const auto slot = Rectangle<float> (earWidth * 0.62f, toPx (30.0f)).withCentre ({ cx, cy });
                g.setColour (Colour (0xff08090a));
                g.fillRoundedRectangle (slot, slot.getHeight() * 0.5f);
                g.setColour (Colours::white.withAlpha (0.10f));
                g.drawRoundedRectangle (slot.translated (0, 2.0f), slot.getHeight() * 0.5f, 2.0f);
                // The screw sits left of the slot's centre by 12% of the slot's width, and each
                // side gets its own slot angle.
                paintScrew (g, { cx - slot.getWidth() * 0.12f, cy }, toPx (12.0f), left ? 0.4f : 0.9f);
            }
        }
    }

    // ------------------------------------------------------------------ printing helpers
    void caption (Graphics& g, const Typefaces& f, const String& text, float centreXUnits, float centreYUnits,
                  float heightUnits = 23.0f, float tracking = 0.14f, Colour ink = palette::ink)
    {
        // Position and height are in layout units, but the box is in pixels: 1200 px wide and two
        // text heights tall, centred on the given point.
        const float h = toPx (heightUnits);
        printText (g, text, f.boldFont (h), Rectangle<float> (toPx (centreXUnits) - 600.0f, toPx (centreYUnits) - h, 1200.0f, h * 2.0f),
                   Justification::centred, ink, tracking);
    }

    // A thin printed line.
    void rule (Graphics& g, float x1u, float y1u, float x2u, float y2u, float widthPx = 5.0f, Colour ink = palette::ink.withAlpha (0.55f))
    {
        // A black copy 2 px lower is drawn first as the line's shadow, then the ink over it.
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawLine (toPx (x1u), toPx (y1u) + 2.0f, toPx (x2u), toPx (y2u) + 2.0f, widthPx);
        g.setColour (ink);
        g.drawLine (toPx (x1u), toPx (y1u), toPx (x2u), toPx (y2u), widthPx);
    }

    // A section title between two rules: ---- TITLE ----
    void sectionTitle (Graphics& g, const Typefaces& f, const String& text, float x1u, float x2u, float yu, float heightUnits = 17.0f)
    {
        const float h = toPx (heightUnits);
        const auto font = f.boldFont (h);
        const float tracking = 0.28f;
        // trackedWidth is in pixels, and dividing by pxPerUnit brings it to layout units. Each
        // rule stops 14 units beyond half the text width from the middle, leaving a gap around the
        // title.
        const float textWidthU = trackedWidth (text, font, tracking) / pxPerUnit;
        const float mid = (x1u + x2u) * 0.5f;
        const float gapU = textWidthU * 0.5f + 14.0f;
        rule (g, x1u, yu, mid - gapU, yu, 4.0f, palette::ink.withAlpha (0.45f));
        rule (g, mid + gapU, yu, x2u, yu, 4.0f, palette::ink.withAlpha (0.45f));
        // Short end ticks turning down.
        rule (g, x1u, yu, x1u, yu + 10.0f, 4.0f, palette::ink.withAlpha (0.45f));
        rule (g, x2u, yu, x2u, yu + 10.0f, 4.0f, palette::ink.withAlpha (0.45f));
        // The title is centred on the rules' line, in the gap between them.
        caption (g, f, text, mid, yu, heightUnits, tracking, palette::ink.withAlpha (0.85f));
    }

    // ------------------------------------------------------------------ knob scales
    struct KnobMarking
    {
        const char* key;
        const char* title;
        StringArray labels;   // printed at evenly spaced major ticks over the sweep
        bool captionBelow = false;
    };

    float knobRimPx (const char* key)
    {
        // Same geometry as the knob painter: rim at 0.445 of the frame's smaller side.
        const auto r = place (key);
        return toPx ((float) jmin (r.w, r.h)) * 0.445f;
    }

    void paintKnobScale (Graphics& g, const Typefaces& f, const KnobMarking& m)
    {
        const auto c = centreOf (m.key);
        const float rim = knobRimPx (m.key);
        // At least two labels are needed, since the tick and label angles divide by one less than
        // the count.
        const int majors = m.labels.size();
        const int minorsPerMajor = majors <= 3 ? 4 : 1;
        // Eleven labels give one minor tick between majors, so 10 * 2 + 1 = 21 ticks. Three labels
        // give four minors, so 2 * 5 + 1 = 11 ticks.
        const int ticks = (majors - 1) * (minorsPerMajor + 1) + 1;
        // Ticks start 5.5 units outside the knob rim. Majors reach 12 units further, minors 7.5.
        const float tickInner = rim + toPx (5.5f);
        const float numberFont = toPx (15.5f);

        // Drop shadow layer of all ticks first, then the ink.
        auto drawTicks = [&] (Graphics& tg, bool shadow) {
            for (int i = 0; i < ticks; ++i)
            {
                // Every (minorsPerMajor + 1)th tick is major. Tick k * (minorsPerMajor + 1) lands
                // at sweep * k / (majors - 1), the same angle the k-th label uses below.
                const bool major = i % (minorsPerMajor + 1) == 0;
                const float a = sweepStart + sweep * (float) i / (float) (ticks - 1);
                const float outer = tickInner + (major ? toPx (12.0f) : toPx (7.5f));
                auto line = Line<float> (polar (c, tickInner, a), polar (c, outer, a));

                if (shadow)
                    line = Line<float> (line.getStart().translated (0, 2.0f), line.getEnd().translated (0, 2.0f));

                tg.setColour (shadow ? Colours::black.withAlpha (0.55f) : (major ? palette::ink : palette::ink.withAlpha (0.7f)));
                tg.drawLine (line, major ? 6.0f : 4.5f);
            }
        };

        // All shadows are drawn before any ink, so no tick's shadow falls over a neighbour's ink.
        drawTicks (g, true);
        drawTicks (g, false);

        for (int i = 0; i < majors; ++i)
        {
            const float a = sweepStart + sweep * (float) i / (float) (majors - 1);
            // Each label is centred 0.95 font heights beyond the major ticks' outer end, in a 160
            // px wide box.
            const auto p = polar (c, tickInner + toPx (12.0f) + numberFont * 0.95f, a);
            printText (g, m.labels[i], f.boldFont (numberFont), Rectangle<float> (p.x - 80.0f, p.y - numberFont, 160.0f, numberFont * 2.0f),
                       Justification::centred, palette::ink.withAlpha (0.92f), 0.0f);
        }

        // Title above (or below) the scale.
        const float reach = tickInner + toPx (12.0f) + numberFont * 1.9f;
        // Below the knob the title goes 0.87 of the reach plus 20 units under the centre; above
        // it, the full reach plus 16 units over. Both are divided by pxPerUnit because caption
        // takes layout units.
        const float titleY = m.captionBelow ? (c.y + reach * 0.87f + toPx (20.0f)) : (c.y - reach - toPx (16.0f));
        caption (g, f, m.title, c.x / pxPerUnit, titleY / pxPerUnit);
    }

    // ------------------------------------------------------------------ recesses
    void recess (Graphics& g, Rectangle<float> area, float corner, float depthPx = 10.0f)
    {
        // A window cut into the plate: dark inside, shadowed top edge, lit bottom lip.
        g.setColour (Colour (0xff0b0c0c));
        // The order is: dark fill, a shadow fading down from the top edge over 2.5 depths (25 px
        // at the default 10), a light lip 2 px under the bottom inset by the corner radius, and a
        // dark outline last.
        g.fillRoundedRectangle (area, corner);
        g.setGradientFill (ColourGradient (Colours::black.withAlpha (0.8f), 0, area.getY(), Colours::transparentBlack, 0, area.getY() + depthPx * 2.5f, false));
        g.fillRoundedRectangle (area, corner);
        g.setColour (Colours::white.withAlpha (0.16f));
        g.drawLine (area.getX() + corner, area.getBottom() + 2.0f, area.getRight() - corner, area.getBottom() + 2.0f, 3.0f);
        g.setColour (Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (area, corner, 3.0f);
    }

    // ------------------------------------------------------------------ nameplate
    void paintNameplate (Image& image, const Typefaces& f)
    {
        // Brushed aluminium strip across the top of the plate, dark lettering on it.
        const auto strip = Rectangle<float> (earWidth + toPx (24.0f), toPx (110.0f),
                                             (float) panelWidth - 2.0f * (earWidth + toPx (24.0f)), toPx (74.0f));
        // This is the whole-pixel area holding the strip. The mask has this size in local
        // coordinates, so the strip is moved by minus the area's origin.
        const auto area = strip.getSmallestIntegerContainer();

        {
            // The shadow goes in first, in its own Graphics scope, so the strip shaded next covers
            // it.
            Graphics g (image);
            drawSoftShadow (g, area, 0, 5, 5, 0.85f, [&] (Graphics& sg) { sg.fillRoundedRectangle (strip, 9.0f); });
        }

        auto mask = makeImage (area.getWidth(), area.getHeight());
        {
            Graphics mg (mask);
            mg.setColour (Colours::white);
            mg.fillRoundedRectangle (strip.translated ((float) -area.getX(), (float) -area.getY()), 9.0f);
        }

        shadePixels (image, mask, area.getPosition(), [&] (int x, int y) {
            // t is the row's fraction of the strip height, so the base value falls from 0.80 at
            // the top to 0.70 at the bottom before streak and grain are added.
            const float t = ((float) y - strip.getY()) / strip.getHeight();
            const float streak = valueNoise1D ((float) x / 90.0f + (float) y * 3.7f, 41u) * 0.7f + 0.3f * hashNoise (0, y, 43u);
            const float v = 0.70f + 0.10f * (1.0f - t) + 0.035f * streak + 0.015f * hashNoise (x, y, 47u);
            return Colour::fromFloatRGBA (v * 0.98f, v * 0.98f, v * 0.96f, 1.0f).getPixelARGB();
        });

        Graphics g (image);
        g.setColour (Colours::white.withAlpha (0.45f));
        g.drawLine (strip.getX() + 9, strip.getY() + 2.0f, strip.getRight() - 9, strip.getY() + 2.0f, 3.0f);
        g.setColour (Colours::black.withAlpha (0.45f));
        g.drawRoundedRectangle (strip, 9.0f, 2.5f);

        const auto ink = Colour (0xff141516);
        const float h = strip.getHeight();

        // Left: the product; right: what it is.
        auto productFont = f.boldFont (h * 0.62f);
        const float x0 = strip.getX() + h * 0.55f;
        const auto productArea = Rectangle<float> (x0, strip.getY(), strip.getWidth() * 0.5f, h);
        g.setColour (ink);
        drawTrackedText (g, "LUNAPORT", productFont, productArea, Justification::centredLeft, 0.22f);
        // The model number starts after the product name's tracked width plus a gap of 0.3 strip
        // heights.
        const float productWidth = trackedWidth ("LUNAPORT", productFont, 0.22f);
        g.setColour (Colour (0xffa3321f));
        drawTrackedText (g, "VX417", f.regularFont (h * 0.62f), productArea.withTrimmedLeft (productWidth + h * 0.3f),
                         Justification::centredLeft, 0.10f);

        g.setColour (ink.withAlpha (0.9f));
        // The subtitle is right-aligned, 0.55 strip heights in from the strip's right end, at 0.30
        // strip heights tall.
        drawTrackedText (g, String (CharPointer_UTF8 ("ANALOG / DIGITAL  ECHO \xc2\xb7 REVERB")), f.boldFont (h * 0.30f),
                         strip.withTrimmedRight (h * 0.55f), Justification::centredRight, 0.30f);

        // Two small screws hold the strip, one near each end, halfway up.
        for (const float sx : { strip.getX() + h * 0.22f, strip.getRight() - h * 0.22f })
            paintScrew (g, { sx, strip.getCentreY() }, h * 0.10f, 0.7f);
    }

    // ------------------------------------------------------------------ the panel's contents
    void paintKnobs (Graphics& g, const Typefaces& f)
    {
        // Eleven labels make the 0 to 10 scales; the cut scale has three labels.
        const StringArray zeroToTen { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" };
        const StringArray cut { "-10", "-6", "0" };

        // Only the echo time knob has captionBelow set; every other title is drawn above its
        // scale.
        const KnobMarking knobs[] = {
            { "inputLevelSlider", "INPUT LEVEL", zeroToTen },
            { "lfCutSlider",      "LF CUT",      cut },
            { "hfCutSlider",      "HF CUT",      cut },
            { "directSlider",     "DIRECT",      zeroToTen },
            { "tap12Slider",      "TAP 1-2",     zeroToTen },
            { "tap34Slider",      "TAP 3-4",     zeroToTen },
            { "tap56Slider",      "TAP 5-6",     zeroToTen },
            { "tap78Slider",      "TAP 7-8",     zeroToTen },
            { "fbkSlider",        "FEEDBACK",    zeroToTen },
            { "echoSlider",       "ECHO TIME",   zeroToTen, true },
        };

        for (const auto& k : knobs)
            paintKnobScale (g, f, k);

        // Brackets under the knob groups, titled like the sections of the unit.
        auto bracket = [&] (const char* first, const char* last, const String& title) {
            const auto a = place (first), b = place (last);
            // All brackets share one row at 478 layout units. End ticks rise 12 units from it,
            // each 4 units outside the first and last knob's rectangles.
            const float y = 478.0f;
            const float x1 = (float) a.x - 4.0f, x2 = (float) b.right() + 4.0f;
            const float h = 15.0f;
            const auto font = f.boldFont (toPx (h));
            // This is half the title width in layout units plus 14, leaving a gap around the title
            // as sectionTitle does.
            const float half = trackedWidth (title, font, 0.3f) / pxPerUnit * 0.5f + 14.0f;
            const float mid = (x1 + x2) * 0.5f;
            const auto ink = palette::ink.withAlpha (0.45f);
            rule (g, x1, y - 12.0f, x1, y, 4.0f, ink);
            rule (g, x2, y - 12.0f, x2, y, 4.0f, ink);
            rule (g, x1, y, mid - half, y, 4.0f, ink);
            rule (g, mid + half, y, x2, y, 4.0f, ink);
            caption (g, f, title, mid, y, h, 0.3f, palette::ink.withAlpha (0.85f));
        };

        bracket ("inputLevelSlider", "hfCutSlider", String (CharPointer_UTF8 ("INPUT  \xc2\xb7  TONE")));
        // Passing the same key twice gives a bracket the width of one knob.
        bracket ("directSlider", "directSlider", "DRY");
        bracket ("tap12Slider", "tap78Slider", "ECHO TAPS");
    }

    void paintDisplays (Graphics& g, const Typefaces& f)
    {
        // Meter: a bezel around the glass the strip paints.
        const auto meter = toPx (place ("meterAnimation"));
        g.setColour (Colours::black.withAlpha (0.6f));
        // A shadow 4 px lower comes first, then a bezel 6 px larger than the meter all round,
        // light at its top and dark at its bottom.
        g.fillRoundedRectangle (meter.expanded (6.0f).translated (0, 4.0f), 16.0f);
        g.setGradientFill (ColourGradient (Colour (0xff5b5d5f), 0, meter.getY() - 6.0f, Colour (0xff1a1b1c), 0, meter.getBottom() + 6.0f, false));
        g.fillRoundedRectangle (meter.expanded (6.0f), 16.0f);

        // Program keys and dry/echo keys sit in recessed channels.
        auto keysOf = [] (std::initializer_list<const char*> keys) {
            // Builds the bounding box, in pixels, of the listed keys' rectangles.
            Rectangle<float> r;
            for (auto* k : keys)
                r = r.isEmpty() ? toPx (place (k)) : r.getUnion (toPx (place (k)));
            return r;
        };

        // Only the first and last program keys are listed, and the channel is the bounding box of
        // those two.
        const auto programKeys = keysOf ({ "delayProgramButton0", "delayProgramButton7" });
        recess (g, programKeys.expanded (toPx (8.0f), toPx (6.0f)), 10.0f);

        const auto modeKeys = keysOf ({ "dryMixButton", "revEchoButton" });
        recess (g, modeKeys.expanded (toPx (5.0f), toPx (5.0f)), 10.0f);
        // 80 units are trimmed from the bottom of the dry/echo area, and a depth of 4 px makes its
        // top shadow fade over 10 px.
        recess (g, toPx (place ("dryEchoAnimation")).withTrimmedBottom (toPx (116.0f - 36.0f)).reduced (toPx (3.0f), toPx (2.0f)), 8.0f, 4.0f);

        // Power lamp holder.
        const auto lamp = toPx (place ("powerLedAnimation"));
        g.setColour (Colours::black.withAlpha (0.55f));
        // The lamp holder is only a shadow: inset by 8% of the lamp's width and 12% of its height
        // on each side, and moved 3 px down.
        g.fillRoundedRectangle (lamp.reduced (lamp.getWidth() * 0.08f, lamp.getHeight() * 0.12f).translated (0, 3.0f), lamp.getHeight() * 0.3f);

        // Captions.
        const auto modeKeysU = place ("dryMixButton");
        // MODE is centred on the dry/echo display, 24 units under the dry mix key's bottom edge.
        caption (g, f, "MODE", place ("dryEchoAnimation").centreX(), (float) modeKeysU.bottom() + 24.0f);

        const auto programArea = place ("programAnimation");
        const auto firstKey = place ("delayProgramButton0");
        const auto lastKey = place ("delayProgramButton7");
        // The title spans from the first program key to the last, 56 units above the program
        // display.
        sectionTitle (g, f, "DELAY PROGRAMS", (float) firstKey.x, (float) lastKey.right(), (float) programArea.y - 56.0f);

        const auto power = place ("powerButton");
        const auto lampU = place ("powerLedAnimation");
        // POWER is centred between the lamp's left edge and the button's right edge, 22 units
        // above the button.
        caption (g, f, "POWER", ((float) lampU.x + (float) power.right()) * 0.5f, (float) power.y - 22.0f);
    }

    void paintProgramNames (Graphics& g, const Typefaces& f)
    {
        const char* upper[] = { "Rooms 1", "Rooms 2", "Rooms 3", "Rooms 4", "Combs 6", "Combs 10", "Combs 22", "Combs 38" };
        // Index i of each list is printed at delayProgramButton i: upper names above the key,
        // lower names below it.
        const char* lower[] = { "Fatty", "Cloud", "Slap 1", "Slap 2", "Echo", "Space Repeats 2", "Space Repeats 3", "Space Repeats 4" };
        const float h = toPx (13.5f);
        const auto font = f.boldFont (h);

        for (int i = 0; i < 8; ++i)
        {
            const auto key = toPx (place (("delayProgramButton" + String (i)).toRawUTF8()));
            // Each name box is two pitches wide and centred on its key.
            const float pitch = toPx (74.0f);

            auto printName = [&] (const String& name, float centreY) {
                // Two lines when the name does not fit the key's pitch.
                if (trackedWidth (name, font, 0.02f) > pitch * 0.96f && name.containsChar (' '))
                {
                    const auto first = name.upToFirstOccurrenceOf (" ", false, false);
                    const auto second = name.fromFirstOccurrenceOf (" ", false, false);
                    // The first line ends 0.05 heights above centreY and the second starts 0.05
                    // heights below it, leaving a gap of 0.1 heights.
                    printText (g, first, font, Rectangle<float> (key.getCentreX() - pitch, centreY - h * 1.15f, pitch * 2.0f, h * 1.1f),
                               Justification::centred, palette::ink, 0.02f);
                    printText (g, second, font, Rectangle<float> (key.getCentreX() - pitch, centreY + h * 0.05f, pitch * 2.0f, h * 1.1f),
                               Justification::centred, palette::ink, 0.02f);
                }
                else
                {
                    printText (g, name, font, Rectangle<float> (key.getCentreX() - pitch, centreY - h, pitch * 2.0f, h * 2.0f),
                               Justification::centred, palette::ink, 0.02f);
                }
            };

            // Upper names are centred 22 units above the key's top, lower names 24 units below its
            // bottom.
            printName (upper[i], key.getY() - toPx (22.0f));
            printName (lower[i], key.getBottom() + toPx (24.0f));
        }
    }

    void paintSwitchLegends (Graphics& g, const Typefaces& f)
    {
        // Program bank toggle: UPPER / LOWER beside the lever's two positions.
        const auto bank = place ("echoRevProgButton");
        const float legendH = 15.0f;
        auto legend = [&] (const String& text, float rightU, float centreYU) {
            const float h = toPx (legendH);
            // Legends are right-aligned in a 400 px box that ends 4 units right of the switch's
            // left edge.
            printText (g, text, f.boldFont (h), Rectangle<float> (toPx (rightU) - 400.0f, toPx (centreYU) - h, 400.0f, h * 2.0f),
                       Justification::centredRight, palette::ink, 0.12f);
        };

        // UPPER is centred 14 units below the switch's top, and LOWER 14 units above its bottom.
        legend ("UPPER", (float) bank.x + 4.0f, (float) bank.y + 14.0f);
        legend ("LOWER", (float) bank.x + 4.0f, (float) bank.bottom() - 14.0f);
        // Captions sit 22 units above their switches, centred on them.
        caption (g, f, "BANK", bank.centreX(), (float) bank.y - 22.0f);

        const auto reverb = place ("revProgramButton");
        caption (g, f, "LONG REV", reverb.centreX(), (float) reverb.y - 22.0f);
        const auto sync = place ("syncButton");
        caption (g, f, "SYNC", sync.centreX(), (float) sync.y - 22.0f);
    }
}

Image paintFrontPanel (const Typefaces& f)
{
    auto image = makeImage (panelWidth, panelHeight);
    // The finish must come first because it writes every pixel, which would overwrite anything
    // drawn before it.
    paintFinish (image);

    {
        // This Graphics is closed before paintNameplate, which draws with its own Graphics and
        // also shades pixels directly.
        Graphics g (image);
        paintPlateEdges (g);
        paintHeader (g);
        paintRackEars (g);
    }

    paintNameplate (image, f);

    // Printing comes last, so scales, captions and names lie over the plate, the ears and the
    // nameplate.
    Graphics g (image);
    paintKnobs (g, f);
    paintDisplays (g, f);
    paintProgramNames (g, f);
    paintSwitchLegends (g, f);
    return image;
}

} // namespace art
