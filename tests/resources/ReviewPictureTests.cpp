// Pictures for a reviewer: the front panel composed as the window shows it at the three
// editor sizes, and contact sheets of the knob strips, displays and switches. Written as
// PNG into the test output folder (resources/ under LUNAPORT_TEST_OUTPUT_DIR).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/PluginFonts.h"
#include "controls/PluginLookAndFeel.h"
#include "controls/PluginPictures.h"
#include "support/Snapshots.h"
#include "tools/artwork/PanelPreview.h"

using namespace juce;
using namespace orvanta;

namespace
{
    // Writes under the "resources" subfolder, checks the file is non-empty, and returns it so the
    // caller can load it back.
    File writePng (const Image& image, const String& name)
    {
        const auto file = testsupport::writeSnapshot (image, "resources", name);
        EXPECT_TRUE (file.existsAsFile() && file.getSize() > 0) << name;
        return file;
    }

    // How much a picture varies: the number of distinct (coarse) colours in it.
    int coarseColours (const Image& image)
    {
        // Every second pixel in each direction is sampled; the mask keeps alpha whole and only the
        // top four bits of red, green and blue, so near shades count as one.
        std::set<uint32> seen;

        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                seen.insert (image.getPixelAt (x, y).getARGB() & 0xfff0f0f0u);

        return (int) seen.size();
    }

    // What the window draws over the panel besides the film strips, close enough to judge
    // the artwork with it: the recoloured logo, the preset name, the glyph buttons, the
    // version, and the bottom bar's captions and knobs.
    void paintWindowExtras (Graphics& g)
    {
        const Colour text (0xffebecec), background (0xff171819);

        int size = 0;
        // size is filled in with the byte count of the data.
        const auto* svg = pictures::data (PictureId::vectorLogo, size);

        // If the data can't be parsed no drawable comes back, and the logo is simply left out.
        if (auto logo = Drawable::createFromImageData (svg, (size_t) size))
        {
            // The logo's black parts are recoloured to the text colour.
            logo->replaceColour (Colours::black, text);
            const auto r = layout::boundsOf ("logo");
            logo->drawWithin (g, Rectangle<int> (r.x, r.y, r.w, r.h).toFloat(), RectanglePlacement::centred, 1.0f);
        }

        // Turns a layout entry into a juce rectangle for drawText.
        auto box = [] (const char* key) { const auto r = layout::boundsOf (key); return Rectangle<int> (r.x, r.y, r.w, r.h); };

        g.setColour (text);
        g.setFont (fonts::regular (28.0f));
        g.drawText ("00 - INIT", box ("presetMenu"), Justification::centred);
        g.setFont (fonts::regular (18.0f));
        g.drawText (" - v1.4", box ("pluginVersion"), Justification::right);

        // Each button key with the icon-font glyph drawn on it and the glyph's height.
        const std::tuple<const char*, juce_wchar, float> glyphs[] = {
            { "prevButton", 0xf0d9, 36.0f }, { "nextButton", 0xf0da, 36.0f }, { "saveButton", 0xf0c7, 28.0f },
            { "delButton", 0xf00d, 28.0f }, { "resetButton", 0xf01e, 24.0f }, { "randButton", 0xf074, 24.0f },
        };

        for (const auto& [key, glyph, height] : glyphs)
        {
            g.setFont (fonts::icons (height));
            g.drawText (String::charToString (glyph), box (key), Justification::centred);
        }

        g.setFont (fonts::bold (24.0f));
        g.setColour (text.withAlpha (0.5f));
        g.drawText ("HQ", box ("hqButton"), Justification::centred);

        const std::pair<const char*, const char*> captions[] = {
            { "caption1", "INPUT" }, { "caption2", "OUTPUT" }, { "caption3", "MIX" }, { "caption4", "DELAY EXT" },
            { "caption5", "DUCKING" }, { "caption6", "FBK TRIMMER" }, { "caption7", "AGE" },
        };

        g.setFont (fonts::regular (20.0f));
        g.setColour (text);

        for (const auto& [key, caption] : captions)
            g.drawText (caption, box (key), std::string_view (key) == "caption1" ? Justification::right : Justification::left);

        for (const auto& p : layout::windowLayout)
        {
            if (p.kind != layout::Kind::colourKnob && p.kind != layout::Kind::ageKnob)
                continue;

            // The small knobs are drawn as plain discs: inset 2 px, filled, ringed with a 2 px
            // outline, and marked by a 6 px dot 8 px above the centre.
            const auto r = Rectangle<int> (p.bounds.x, p.bounds.y, p.bounds.w, p.bounds.h).toFloat().reduced (2.0f);
            g.setColour (background);
            g.fillEllipse (r);
            g.setColour (text);
            g.drawEllipse (r, 2.0f);
            g.fillEllipse (Rectangle<float> (6.0f, 6.0f).withCentre (r.getCentre().translated (0.0f, -8.0f)));
        }

        g.setFont (fonts::regular (18.0f));
        g.setColour (text.withAlpha (0.5f));
        g.drawText ("FULL STEREO", box ("fullStereoButton"), Justification::centred);
        g.drawText ("ECHO ONLY", box ("echoOnlyButton"), Justification::centred);
    }
}

TEST (ReviewPictures, PanelAtTheThreeEditorSizes)
{
    preview::PanelState state;
    state.knobProportion = 0.35f;

    for (const int width : { 754, 1132, 1698 })
    {
        const auto image = preview::renderAtWidth (width, pictures::load, state, paintWindowExtras);
        EXPECT_EQ (image.getWidth(), width);
        // The height keeps the 2264 x 802 design proportion; for 1132 that is 1132 * 802 / 2264 =
        // 401.
        EXPECT_EQ (image.getHeight(), roundToInt (width * 802.0f / 2264.0f));
        // More than 60 coarse colours shows the panel was drawn rather than left flat.
        EXPECT_GT (coarseColours (image), 60) << width;

        const auto file = writePng (image, "panel_" + String (width) + ".png");
        // Loading the PNG back shows it decodes at the same size.
        EXPECT_EQ (ImageFileFormat::loadFrom (file).getBounds(), image.getBounds());
    }

    // A second state: everything the other way round.
    state = { 0.9f, 4, 7, 2, false, true, false, true };
    const auto image = preview::renderAtWidth (1132, pictures::load, state, paintWindowExtras);
    writePng (image, "panel_1132_other_state.png");
}

TEST (ReviewPictures, KnobStripContactSheet)
{
    // Frames 0, 64 and 127 of every knob strip, at the 1132 px editor's size and at their own.
    const PictureId knobs[] = { PictureId::inputKnob, PictureId::cutKnob, PictureId::tapKnob, PictureId::echoKnob };
    const int frames[] = { 0, 64, 127 };
    // Six 190 px cells per row, one row per knob: the first three columns show frames at full
    // size, the last three at the window-scaled size.
    Image sheet (Image::ARGB, 6 * 190, 4 * 190, true);

    {
        Graphics g (sheet);
        g.fillAll (Colour (0xff2d2f2f));

        for (int row = 0; row < 4; ++row)
        {
            const auto spec = pictureSpec (knobs[row]);
            const auto strip = pictures::load (knobs[row]);

            for (int col = 0; col < 3; ++col)
            {
                const int fh = spec.frameHeight();
                // Frames are stacked vertically in the strip, so frame n starts at n *
                // frameHeight.
                g.drawImage (strip, col * 190 + 5, row * 190 + 5, spec.frameWidth(), fh, 0, frames[col] * fh, spec.frameWidth(), fh);
                const auto small = layout::stripBounds (0, 0, knobs[row]);
                // The layout's strip size is halved, giving the size at the 1132 px editor, which
                // is half the 2264 design width.
                g.drawImage (strip, 3 * 190 + col * 190 + 5, row * 190 + 5, small.w / 2, small.h / 2, 0, frames[col] * fh, spec.frameWidth(), fh);
            }
        }
    }

    EXPECT_GT (coarseColours (sheet), 100);
    writePng (sheet, "knob_frames.png");
}

TEST (ReviewPictures, DisplayAndSwitchSheet)
{
    Image sheet (Image::ARGB, 1100, 1750, true);
    Graphics g (sheet);
    g.fillAll (Colour (0xff2d2f2f));
    int y = 10;

    for (const auto id : { PictureId::meterDisplay, PictureId::dryEchoDisplay, PictureId::powerLight })
    {
        const auto spec = pictureSpec (id);
        const auto strip = pictures::load (id);
        // The number of frames, each with a 10 px gap, that fit into 1080 px, at least one, so a
        // frame wider than the sheet still gets a row.
        const int perRow = jmax (1, 1080 / (spec.frameWidth() + 10));

        for (int f = 0; f < spec.frames; ++f)
            g.drawImage (strip, 10 + (f % perRow) * (spec.frameWidth() + 10), y + (f / perRow) * (spec.frameHeight() + 10),
                         spec.frameWidth(), spec.frameHeight(), 0, f * spec.frameHeight(), spec.frameWidth(), spec.frameHeight());

        // Rounded-up division gives the rows used; for example, 20 frames at 8 per row take (20 +
        // 7) / 8 = 3 rows.
        y += ((spec.frames + perRow - 1) / perRow) * (spec.frameHeight() + 10) + 10;
    }

    const auto program = pictures::load (PictureId::programDisplay);
    // Only the top 354 rows of the program display, clipped to 1041 wide, are shown.
    g.drawImageAt (program.getClippedImage ({ 0, 0, 1041, 118 * 3 }), 10, y);
    y += 118 * 3 + 20;

    int x = 10;

    // Each switch's normal and down pictures sit side by side, 135 px apart.
    for (const auto id : { PictureId::programSwitchNormal, PictureId::programSwitchDown, PictureId::reverbSwitchNormal,
                           PictureId::reverbSwitchDown, PictureId::syncSwitchNormal, PictureId::syncSwitchDown,
                           PictureId::powerSwitchNormal, PictureId::powerSwitchDown })
    {
        g.drawImageAt (pictures::load (id), x, y);
        x += 135;
    }

    // The about logo goes 190 px below the top of the switch row.
    g.drawImageAt (pictures::load (PictureId::aboutLogo), 10, y + 190);
    EXPECT_GT (coarseColours (sheet), 100);
    writePng (sheet, "displays_and_switches.png");
}
