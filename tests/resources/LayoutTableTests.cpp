// The window layout table: unique keys, film-strip controls sized from their pictures as
// the window sizes them, switch pictures that fit their buttons, and the fixed examples
// the window's layout must reproduce.

#include <gtest/gtest.h>

#include "editor/WindowLayout.h"

#include <set>
#include <string>

using namespace orvanta;

TEST (WindowLayoutTable, KeysAreUniqueAndFound)
{
    std::set<std::string> keys;

    for (const auto& p : layout::windowLayout)
        EXPECT_TRUE (keys.insert (p.key).second) << p.key;

    for (const auto& p : layout::bottomBarTexts)
        EXPECT_TRUE (keys.insert (p.key).second) << p.key;

    for (const auto& key : keys)
        EXPECT_NE (layout::find (key), nullptr) << key;

    EXPECT_EQ (layout::find ("noSuchControl"), nullptr);
}

TEST (WindowLayoutTable, FilmStripControlsTakeTheScaledFrameSize)
{
    int strips = 0;

    for (const auto& p : layout::windowLayout)
    {
        if (p.kind != layout::Kind::filmStripKnob && p.kind != layout::Kind::display)
            continue;

        ++strips;
        const auto spec = pictureSpec (p.picture);
        ASSERT_GT (spec.frames, 0) << p.key;
        const volatile float scale = 0.58958334f;   // computed at run time, as the window does
        EXPECT_EQ (p.bounds.w, (int) ((float) spec.frameWidth() * scale)) << p.key;
        EXPECT_EQ (p.bounds.h, (int) ((float) spec.frameHeight() * scale)) << p.key;
        if (p.kind == layout::Kind::filmStripKnob)
        {
            EXPECT_EQ (spec.frames, 128) << p.key;
        }
    }

    EXPECT_EQ (strips, 14);

    // The layout's own example: frames of 177 x 173 give a 104 x 101 knob.
    EXPECT_EQ (layout::boundsOf ("tap12Slider"), (layout::Rect { 848, 312, 104, 101 }));
}

TEST (WindowLayoutTable, SwitchPicturesKeepTheirButtonsProportions)
{
    for (const auto& p : layout::windowLayout)
    {
        if (p.kind != layout::Kind::imageButton || p.picture == PictureId::none)
            continue;

        const auto normal = pictureSpec (p.picture), down = pictureSpec (p.downPicture);
        EXPECT_EQ (normal.width, down.width) << p.key;
        EXPECT_EQ (normal.height, down.height) << p.key;
        const float pictureAspect = (float) normal.width / (float) normal.height;
        const float buttonAspect = (float) p.bounds.w / (float) p.bounds.h;
        EXPECT_NEAR (pictureAspect, buttonAspect, 0.02f) << p.key;
    }
}

TEST (WindowLayoutTable, BottomBarExamples)
{
    // Captions sit centred on their 32-unit knobs at y 746, i.e. at 742; the OUTPUT
    // caption's box ends 60 units before the window's right edge.
    for (const auto& p : layout::bottomBarTexts)
    {
        if (p.kind == layout::Kind::caption)
        {
            EXPECT_EQ (p.bounds.y, 746 + 32 / 2 - p.bounds.h / 2) << p.key;
        }
    }

    EXPECT_EQ (layout::designWidth - layout::boundsOf ("caption2").right(), 60);

    // Each caption stands 40 units right of its knob (caption 1 left of its knob).
    const std::pair<const char*, const char*> pairs[] = {
        { "caption2", "colourKnob2" }, { "caption3", "colourKnob3" }, { "caption4", "colourKnob4" },
        { "caption5", "colourKnob5" }, { "caption6", "colourKnob6" }, { "caption7", "ageKnob" },
    };

    for (const auto& [caption, knob] : pairs)
        EXPECT_EQ (layout::boundsOf (caption).x - layout::boundsOf (knob).x, 40) << caption;

    EXPECT_EQ (layout::boundsOf ("colourKnob1").x, layout::boundsOf ("caption1").right() + 8);
}

TEST (WindowLayoutTable, ProgramButtonsSitOnTheirDisplay)
{
    const auto display = layout::boundsOf ("programAnimation");

    for (int i = 0; i < 8; ++i)
    {
        const auto b = layout::boundsOf ("delayProgramButton" + std::to_string (i));
        EXPECT_GE (b.x, display.x);
        EXPECT_LE (b.right(), display.right());
        EXPECT_GE (b.y, display.y);
        EXPECT_LE (b.bottom(), display.bottom());
    }

    for (const auto* key : { "dryMixButton", "revEchoButton" })
    {
        const auto b = layout::boundsOf (key), d = layout::boundsOf ("dryEchoAnimation");
        EXPECT_TRUE (b.x >= d.x && b.right() <= d.right() && b.y >= d.y && b.bottom() <= d.bottom()) << key;
    }
}
