// Renders every picture of the product into a folder, deterministically, and writes the
// embedded fonts beside them. Run by the build:
//     LunaportArtworkGenerator <out-dir> <regular.ttf> <bold.ttf> <icons.ttf>

#include "FontRenamer.h"
#include "Painters.h"
#include "PanelPreview.h"

#include <iostream>
#include <map>

using namespace juce;

namespace
{
    // The old file is deleted first because FileOutputStream writes onto the end of a file that
    // already exists.
    bool writePng (const Image& image, const File& file)
    {
        file.deleteFile();
        FileOutputStream out (file);
        PNGImageFormat png;
        // If the stream failed to open, nothing is written. The comma expression flushes before
        // the stream's status is read, so errors left in the buffer still count.
        return out.openedOk() && png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
    }

    bool writeBytes (const MemoryBlock& bytes, const File& file)
    {
        // An empty block counts as a failure instead of being written as an empty file.
        return bytes.getSize() > 0 && file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    // Maps each raster picture to its painter. The three aluminium knobs differ only by their
    // spec, and each pair of push-switch pictures is painted at its spec's size. The vector logo
    // and none give a null image here; run writes the vector logo itself before calling this.
    Image render (orvanta::PictureId id, const art::Typefaces& faces)
    {
        using orvanta::PictureId;
        const auto spec = orvanta::pictureSpec (id);

        switch (id)
        {
            case PictureId::frontPanel:          return art::paintFrontPanel (faces);
            case PictureId::inputKnob:           return art::paintKnobStrip (spec, art::KnobFinish::aluminium);
            case PictureId::cutKnob:             return art::paintKnobStrip (spec, art::KnobFinish::aluminium);
            case PictureId::tapKnob:             return art::paintKnobStrip (spec, art::KnobFinish::aluminium);
            case PictureId::echoKnob:            return art::paintKnobStrip (spec, art::KnobFinish::echoRed);
            case PictureId::meterDisplay:        return art::paintMeterStrip (faces);
            case PictureId::programDisplay:      return art::paintProgramStrip (faces);
            case PictureId::dryEchoDisplay:      return art::paintDryEchoStrip (faces);
            case PictureId::powerLight:          return art::paintPowerLightStrip();
            case PictureId::programSwitchNormal: return art::paintProgramSwitch (false);
            case PictureId::programSwitchDown:   return art::paintProgramSwitch (true);
            case PictureId::reverbSwitchNormal:  return art::paintPushSwitch (spec.width, spec.height, false);
            case PictureId::reverbSwitchDown:    return art::paintPushSwitch (spec.width, spec.height, true);
            case PictureId::syncSwitchNormal:    return art::paintPushSwitch (spec.width, spec.height, false);
            case PictureId::syncSwitchDown:      return art::paintPushSwitch (spec.width, spec.height, true);
            case PictureId::powerSwitchNormal:   return art::paintPowerSwitch (false);
            case PictureId::powerSwitchDown:     return art::paintPowerSwitch (true);
            case PictureId::aboutLogo:           return art::paintAboutLogo (faces);
            case PictureId::vectorLogo:
            case PictureId::none:
                break;
        }

        return {};
    }

    // Preview mode for working on the artwork: the composed panel at the three editor sizes.
    int preview (const File& artworkDir, const File& outDir)
    {
        outDir.createDirectory();
        std::map<orvanta::PictureId, Image> cache;
        auto load = [&] (orvanta::PictureId id) {
            // Each picture file is loaded once and then served from the cache for all four panel
            // widths and the knob sheet.
            if (cache.count (id) == 0)
                cache[id] = ImageFileFormat::loadFrom (artworkDir.getChildFile (orvanta::pictureSpec (id).fileName));
            return cache[id];
        };

        // Only the knob proportion (0.3) is set; every other field of the panel state keeps its
        // default.
        orvanta::preview::PanelState state;
        state.knobProportion = 0.3f;

        namespace layout = orvanta::layout;
        // Renders the panel at the small, default and big editor widths and at the design width,
        // writing panel_<width>.png each time. The first failed write ends the preview with 1.
        for (const int width : { layout::smallEditor.width, layout::defaultEditor.width, layout::bigEditor.width, layout::designWidth })
            if (! writePng (orvanta::preview::renderAtWidth (width, load, state), outDir.getChildFile ("panel_" + String (width) + ".png")))
                return 1;

        // Knob frames 0, 64 and 127 of every strip, twice their size.
        const orvanta::PictureId knobs[] = { orvanta::PictureId::inputKnob, orvanta::PictureId::cutKnob,
                                             orvanta::PictureId::tapKnob, orvanta::PictureId::echoKnob };
        // A sheet of 3 columns of 370 pixels by 4 rows of 360 pixels, one row per knob strip,
        // filled with the same colour as the painted faceplate.
        Image sheet (Image::ARGB, 3 * 370, 4 * 360, true);
        Graphics g (sheet);
        g.fillAll (Colour (0xff2d2f2f));

        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
            {
                const auto strip = load (knobs[row]);
                const auto spec = orvanta::pictureSpec (knobs[row]);
                // Column 0 shows frame 0, column 1 frame 64 and column 2 frame 127. Strips stack
                // their frames vertically, so frame n starts n * frameHeight down the strip.
                const int frame = col == 0 ? 0 : (col == 1 ? 64 : 127);
                g.drawImage (strip, col * 370, row * 360, spec.frameWidth() * 2, spec.frameHeight() * 2,
                             0, frame * spec.frameHeight(), spec.frameWidth(), spec.frameHeight());
            }

        return writePng (sheet, outDir.getChildFile ("knobs.png")) ? 0 : 1;
    }

    int run (const StringArray& args)
    {
        // Exactly three arguments starting with --preview select preview mode: an artwork folder,
        // then an output folder. Any other count than four then prints the usage and returns 2.
        if (args.size() == 3 && args[0] == "--preview")
            return preview (File (args[1]), File (args[2]));

        if (args.size() != 4)
        {
            std::cerr << "usage: LunaportArtworkGenerator <out-dir> <regular.ttf> <bold.ttf> <icons.ttf>\n";
            return 2;
        }

        const File outDir (args[0]);
        outDir.createDirectory();

        MemoryBlock regularData, boldData, iconData;

        // All three font files must load, or nothing is written and the exit code is 1.
        if (! File (args[1]).loadFileAsData (regularData) || ! File (args[2]).loadFileAsData (boldData)
            || ! File (args[3]).loadFileAsData (iconData))
        {
            std::cerr << "cannot read the font files\n";
            return 1;
        }

        // The text faces go into the product under the family name "My Font".
        const auto regular = art::renameFontFamily (regularData, orvanta::textFontFamily, "Regular");
        const auto bold    = art::renameFontFamily (boldData, orvanta::textFontFamily, "Bold");

        // The two renamed text faces are written, and the icon font is copied unchanged. Any
        // failed or empty write stops the run with 1.
        if (! writeBytes (regular, outDir.getChildFile (orvanta::regularFontFile.fileName))
            || ! writeBytes (bold, outDir.getChildFile (orvanta::boldFontFile.fileName))
            || ! writeBytes (iconData, outDir.getChildFile (orvanta::iconFontFile.fileName)))
        {
            std::cerr << "cannot write the fonts\n";
            return 1;
        }

        // The pictures are drawn with typefaces built from the renamed bytes, the same data that
        // was just written; the icon font is not used for them.
        art::Typefaces faces { Typeface::createSystemTypefaceFor (regular.getData(), regular.getSize()),
                               Typeface::createSystemTypefaceFor (bold.getData(), bold.getSize()) };

        for (const auto& spec : orvanta::pictureTable)
        {
            const auto start = Time::getMillisecondCounterHiRes();
            const auto file = outDir.getChildFile (spec.fileName);

            // Vector entries are written as SVG text and skip the size check below.
            if (spec.isVector())
            {
                if (! file.replaceWithText (art::makeLogoSvg (faces)))
                    return 1;

                continue;
            }

            const auto image = render (spec.id, faces);

            // Every raster picture must match its table size exactly. A null image from an id the
            // switch does not handle has width 0 and fails here.
            if (image.getWidth() != spec.width || image.getHeight() != spec.height)
            {
                std::cerr << spec.fileName << ": rendered " << image.getWidth() << " x " << image.getHeight()
                          << ", expected " << spec.width << " x " << spec.height << "\n";
                return 1;
            }

            if (! writePng (image, file))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            // Prints each picture's file name and how many milliseconds it took to render and
            // write.
            std::cout << spec.fileName << " " << roundToInt (Time::getMillisecondCounterHiRes() - start) << " ms\n";
        }

        return 0;
    }
}

int main (int argc, char* argv[])
{
    StringArray args;

    // The program name, argv[0], is left out, so args[0] is the first real argument.
    for (int i = 1; i < argc; ++i)
        args.add (String::fromUTF8 (argv[i]));

    const int result = run (args);
    // Deletes JUCE's shutdown-owned singletons before the process exits.
    DeletedAtShutdown::deleteAll();
    return result;
}
