// Every embedded picture decodes at its size and frame count, and the strips carry what
// the window's frame rule expects: a knob pointer at the frame's angle, one lit program
// key per frame under its click area, distinct display states.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/PluginPictures.h"
#include "editor/WindowLayout.h"

using namespace juce;
using namespace orvanta;

namespace
{
    float brightness (Colour c) { return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f; }

    // Mean brightness (alpha-weighted) over a rectangle of one frame.
    float meanBrightness (const Image& strip, int frameHeight, int frame, Rectangle<int> area)
    {
        double sum = 0.0;
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = strip.getPixelAt (x, frame * frameHeight + y);
                sum += brightness (c) * c.getFloatAlpha();
                ++count;
            }

        return count > 0 ? (float) (sum / count) : 0.0f;
    }

    int opaquePixels (const Image& image, Rectangle<int> area)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 200 ? 1 : 0;

        return n;
    }

    // True when `rows` full-width rows of `a` from `topA` and of `b` from `topB` differ anywhere.
    bool rowsDiffer (const Image& a, int topA, const Image& b, int topB, int rows)
    {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, topA + y) != b.getPixelAt (x, topB + y))
                    return true;

        return false;
    }

    bool framesDiffer (const Image& strip, int frameHeight, int a, int b)
    {
        return rowsDiffer (strip, a * frameHeight, strip, b * frameHeight, frameHeight);
    }

    std::unique_ptr<Drawable> loadVectorLogo()
    {
        int size = 0;
        const auto* svg = pictures::data (PictureId::vectorLogo, size);
        return Drawable::createFromImageData (svg, (size_t) size);
    }
}

TEST (EmbeddedPictures, EveryPictureDecodesAtItsSizeWithWholeFrames)
{
    for (const auto& spec : pictureTable)
    {
        SCOPED_TRACE (spec.fileName);
        int size = 0;
        ASSERT_NE (pictures::data (spec.id, size), nullptr);
        EXPECT_GT (size, 0);

        if (spec.isVector())
            continue;

        const auto image = pictures::load (spec.id);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), spec.width);
        EXPECT_EQ (image.getHeight(), spec.height);
        EXPECT_EQ (spec.height % spec.frames, 0);

        // No frame is empty: each shows a good part of opaque picture.
        for (int f = 0; f < spec.frames; ++f)
            EXPECT_GT (opaquePixels (image, { 0, f * spec.frameHeight(), spec.width, spec.frameHeight() }),
                       spec.width * spec.frameHeight() / 50) << "frame " << f;
    }

    EXPECT_FALSE (pictures::load (PictureId::none).isValid());
    EXPECT_FALSE (pictures::load (PictureId::vectorLogo).isValid());
}

TEST (EmbeddedPictures, PicturesAreDecodedOnceThroughTheCache)
{
    const auto first = pictures::load (PictureId::tapKnob);
    const auto second = pictures::load (PictureId::tapKnob);
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (EmbeddedPictures, KnobPointerFollowsTheFrameAngle)
{
    // Frame i of a strip shows the knob turned to -150 + 300 * i / 127 degrees (0 = up),
    // the angle the panel's printed scale uses. The pointer is the cream line near the rim.
    for (const auto id : { PictureId::inputKnob, PictureId::cutKnob, PictureId::tapKnob, PictureId::echoKnob })
    {
        const auto spec = pictureSpec (id);
        const auto strip = pictures::load (id);
        const int fh = spec.frameHeight();
        const Point<float> centre ((float) spec.width * 0.5f, (float) fh * 0.5f);
        const float radius = (float) jmin (spec.width, fh) * 0.39f;

        for (const int frame : { 0, 32, 64, 96, 127 })
        {
            SCOPED_TRACE (String (spec.fileName) + " frame " + String (frame));
            const float angle = degreesToRadians (-150.0f + 300.0f * (float) frame / 127.0f);
            auto sample = [&] (float a) {
                const auto p = centre + Point<float> (std::sin (a), -std::cos (a)) * radius;
                return brightness (strip.getPixelAt ((int) p.x, frame * fh + (int) p.y));
            };

            EXPECT_GT (sample (angle), 0.7f);
            EXPECT_LT (sample (angle + MathConstants<float>::pi * 0.5f), 0.4f);
            EXPECT_LT (sample (angle - MathConstants<float>::pi * 0.5f), 0.4f);
        }
    }
}

TEST (EmbeddedPictures, EchoKnobsHaveRedCapsTheOthersMetalOnes)
{
    // Sampled on the cap, beside the centre, in the middle frame (pointer straight up).
    for (const auto id : { PictureId::inputKnob, PictureId::cutKnob, PictureId::tapKnob, PictureId::echoKnob })
    {
        const auto spec = pictureSpec (id);
        const auto c = pictures::load (id).getPixelAt (spec.width / 2 + spec.width / 10, 64 * spec.frameHeight() + spec.frameHeight() / 2 + spec.width / 10);
        const bool red = c.getFloatRed() > c.getFloatGreen() + 0.15f;
        EXPECT_EQ (red, id == PictureId::echoKnob) << spec.fileName;
    }
}

TEST (EmbeddedPictures, EveryDisplayStateLooksDifferent)
{
    for (const auto id : { PictureId::meterDisplay, PictureId::programDisplay, PictureId::dryEchoDisplay, PictureId::powerLight })
    {
        const auto spec = pictureSpec (id);
        const auto strip = pictures::load (id);

        for (int a = 0; a < spec.frames; ++a)
            for (int b = a + 1; b < spec.frames; ++b)
                EXPECT_TRUE (framesDiffer (strip, spec.frameHeight(), a, b)) << spec.fileName << " frames " << a << ", " << b;
    }
}

TEST (EmbeddedPictures, ProgramFrameLightsTheKeyUnderItsButton)
{
    // The program buttons are bare click areas over the display: frame k must light the
    // key drawn exactly under button k, and only that one.
    const auto spec = pictureSpec (PictureId::programDisplay);
    const auto strip = pictures::load (PictureId::programDisplay);
    const auto display = layout::boundsOf ("programAnimation");
    const float sx = (float) spec.frameWidth() / (float) display.w, sy = (float) spec.frameHeight() / (float) display.h;

    auto keyArea = [&] (int key) {
        const auto b = layout::boundsOf (("delayProgramButton" + String (key)).toStdString());
        return Rectangle<float> ((float) (b.x - display.x) * sx, (float) (b.y - display.y) * sy, (float) b.w * sx, (float) b.h * sy)
                   .reduced ((float) b.w * sx * 0.25f, (float) b.h * sy * 0.3f).toNearestInt();
    };

    for (int frame = 0; frame < 8; ++frame)
    {
        const float lit = meanBrightness (strip, spec.frameHeight(), frame, keyArea (frame));

        for (int key = 0; key < 8; ++key)
        {
            if (key != frame)
            {
                EXPECT_GT (lit, meanBrightness (strip, spec.frameHeight(), frame, keyArea (key)) + 0.2f) << "frame " << frame << " key " << key;
            }
        }
    }
}

TEST (EmbeddedPictures, MeterLightsMoreWithEachFrame)
{
    const auto spec = pictureSpec (PictureId::meterDisplay);
    const auto strip = pictures::load (PictureId::meterDisplay);
    const auto whole = Rectangle<int> (spec.width, spec.frameHeight());
    float previous = -1.0f;

    for (int frame = 0; frame < spec.frames; ++frame)
    {
        const float level = meanBrightness (strip, spec.frameHeight(), frame, whole);
        EXPECT_GT (level, previous + 0.005f) << "frame " << frame;
        previous = level;
    }
}

TEST (EmbeddedPictures, SwitchDownPicturesDifferFromNormalOnes)
{
    const std::pair<PictureId, PictureId> switches[] = {
        { PictureId::programSwitchNormal, PictureId::programSwitchDown },
        { PictureId::reverbSwitchNormal, PictureId::reverbSwitchDown },
        { PictureId::syncSwitchNormal, PictureId::syncSwitchDown },
        { PictureId::powerSwitchNormal, PictureId::powerSwitchDown },
    };

    for (const auto& [normal, down] : switches)
    {
        const auto a = pictures::load (normal), b = pictures::load (down);
        ASSERT_EQ (a.getBounds(), b.getBounds());
        EXPECT_TRUE (rowsDiffer (a, 0, b, 0, a.getHeight())) << pictureSpec (normal).fileName;
    }
}

TEST (EmbeddedPictures, VectorLogoIsBlackSoTheWindowCanRecolourIt)
{
    auto logo = loadVectorLogo();
    ASSERT_NE (logo, nullptr);

    const auto bounds = logo->getDrawableBounds();
    ASSERT_FALSE (bounds.isEmpty());
    EXPECT_TRUE (logo->replaceColour (Colours::black, Colour (0xffebecec)));

    // After the swap nothing dark is left: every drawn pixel is the light theme colour.
    Image image (Image::ARGB, 412, 120, true);
    {
        Graphics g (image);
        logo->drawWithin (g, image.getBounds().toFloat(), RectanglePlacement::centred, 1.0f);
    }

    int light = 0, dark = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);

            if (c.getAlpha() == 255)
            {
                if (brightness (c) > 0.85f)
                    ++light;
                else
                    ++dark;
            }
        }

    EXPECT_GT (light, 1000);
    EXPECT_EQ (dark, 0);
}

TEST (EmbeddedPictures, AboutLogoIsLightOnTransparent)
{
    const auto logo = pictures::load (PictureId::aboutLogo);
    ASSERT_EQ (logo.getBounds(), Rectangle<int> (165, 32));
    EXPECT_EQ (logo.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (opaquePixels (logo, logo.getBounds()), 300);
}

TEST (EmbeddedPictures, VectorLogoHasTheProportionsOfTheMainMenuClickArea)
{
    // The window draws the logo at 0.24 of its own size from the menu's corner; the menu is a
    // click area over it, so the two must cover the same ground.
    auto logo = loadVectorLogo();
    ASSERT_NE (logo, nullptr);

    const auto bounds = logo->getDrawableBounds();
    const auto menu = layout::boundsOf ("logoMenu");
    EXPECT_NEAR (bounds.getWidth() * 0.24f, (float) menu.w, 2.0f);
    EXPECT_NEAR (bounds.getHeight() * 0.24f, (float) menu.h, 2.0f);
}
