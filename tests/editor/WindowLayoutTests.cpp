/*
 * Checks where the window places its controls after opening. Each named, non-background placement
 * in the layout tables must match a direct child's bounds, and spot checks fix design values in
 * the table itself. Film-strip controls take their size from their strip's frame times 0.58958334,
 * and the bottom-bar knobs, captions and header fonts are checked as well. The background sits
 * behind everything, and the logo is fitted into its target without drifting when laid out again.
 */
#include "EditorTestSupport.h"

#include "controls/PluginFonts.h"
#include "editor/WindowLayout.h"

using namespace editortest;
namespace layout = orvanta::layout;

namespace
{
// Returns the first direct child with exactly this name, or nullptr; nested components are not
// searched.
juce::Component* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}

// Turns the table's plain rectangle into a juce::Rectangle<int> so bounds compare with one
// EXPECT_EQ.
juce::Rectangle<int> rectOf (const layout::Rect& r) { return { r.x, r.y, r.w, r.h }; }
} // namespace

TEST_F (EditorTest, EveryNamedControlSitsOnItsRowOfTheLayoutTable)
{
    openEditor();
    auto& w = window();

    // Both tables are walked through a pointer to their first row; the row count is chosen by
    // which table the pointer names.
    for (const auto* table : { &layout::windowLayout[0], &layout::bottomBarTexts[0] })
    {
        const auto count = table == &layout::windowLayout[0] ? layout::windowLayout.size() : layout::bottomBarTexts.size();

        for (size_t i = 0; i < count; ++i)
        {
            const auto& placement = table[i];

            // Unnamed rows have no child to find, and the background is checked on its own in
            // BackgroundAndLogo.
            if (! placement.named || placement.kind == layout::Kind::background)
                continue;

            SCOPED_TRACE (placement.key);
            auto* control = childNamed (w, placement.key);
            // ASSERT ends the test at the first missing control, since the next line would
            // dereference it.
            ASSERT_NE (control, nullptr);
            EXPECT_EQ (control->getBounds(), rectOf (placement.bounds));
        }
    }

    // Rows of the design that the table must hold (W = 2264, H = 802).
    const struct { const char* name; juce::Rectangle<int> bounds; } spotChecks[] = {
        { "logoMenu", { 24, 24, 206, 60 } },       { "presetMenu", { 907, 16, 450, 54 } },
        { "prevButton", { 853, 16, 54, 54 } },     { "nextButton", { 1357, 16, 54, 54 } },
        { "saveButton", { 1411, 16, 54, 54 } },    { "delButton", { 1465, 16, 54, 54 } },
        { "resetButton", { 799, 16, 54, 54 } },    { "randButton", { 745, 16, 54, 54 } },
        { "hqButton", { 691, 14, 54, 54 } },       { "pluginVersion", { 1740, 16, 500, 54 } },
        { "tap12Slider", { 848, 312, 104, 101 } }, { "echoSlider", { 1772, 512, 104, 101 } },
        { "delayProgramButton1", { 818, 598, 73, 35 } }, { "powerButton", { 1984, 594, 88, 64 } },
        { "fullStereoButton", { 988, 746, 140, 32 } },   { "echoOnlyButton", { 1136, 746, 140, 32 } },

        // Displays and the other film-strip knobs: their position, and the frame of their strip
        // (meter 482 x 187, program 1041 x 118, dry/echo 265 x 197, power light 83 x 42, input
        // 176 x 173, cut 131 x 129, tap and echo 177 x 173) times 0.58958334, truncated.
        { "meterAnimation", { 192, 588, 284, 110 } },     { "programAnimation", { 730, 588, 613, 69 } },
        { "dryEchoAnimation", { 1618, 372, 156, 116 } },  { "powerLedAnimation", { 1902, 632, 48, 24 } },
        { "inputLevelSlider", { 198, 312, 103, 101 } },   { "lfCutSlider", { 356, 324, 77, 76 } },
        { "hfCutSlider", { 478, 324, 77, 76 } },          { "directSlider", { 652, 312, 104, 101 } },
        { "tap34Slider", { 1034, 312, 104, 101 } },       { "tap56Slider", { 1230, 312, 104, 101 } },
        { "tap78Slider", { 1420, 312, 104, 101 } },       { "fbkSlider", { 1858, 312, 104, 101 } },

        // The other image buttons.
        { "delayProgramButton0", { 742, 598, 73, 35 } },  { "delayProgramButton2", { 892, 598, 73, 35 } },
        { "delayProgramButton3", { 966, 598, 73, 35 } },  { "delayProgramButton4", { 1040, 598, 73, 35 } },
        { "delayProgramButton5", { 1114, 598, 73, 35 } }, { "delayProgramButton6", { 1188, 598, 73, 35 } },
        { "delayProgramButton7", { 1262, 598, 73, 35 } },
        { "dryMixButton", { 1624, 412, 73, 35 } },        { "revEchoButton", { 1698, 412, 73, 35 } },
        { "echoRevProgButton", { 600, 588, 88, 100 } },   { "revProgramButton", { 1382, 594, 88, 65 } },
        { "syncButton", { 1524, 594, 88, 64 } },
    };

    // Example of the strip rule: the meter's 482 x 187 frame times 0.58958334 gives 284.18 x
    // 110.25, truncated to 284 x 110.
    for (const auto& check : spotChecks)
    {
        auto* control = childNamed (w, check.name);
        ASSERT_NE (control, nullptr) << check.name;
        EXPECT_EQ (control->getBounds(), check.bounds) << check.name;
    }
}

TEST_F (EditorTest, StripControlsTakeTheirSizeFromTheirOwnStrip)
{
    openEditor();
    auto& w = window();

    for (auto* knob : w.knobList)
    {
        // Truncated by the int cast, not rounded. A tap strip's 177 x 173 frame gives 104.36 x
        // 101.998, so 104 x 101; rounding would give 102.
        EXPECT_EQ (knob->getWidth(), (int) ((float) knob->frameWidth * 0.58958334f)) << knob->getName();
        EXPECT_EQ (knob->getHeight(), (int) ((float) knob->frameHeight * 0.58958334f)) << knob->getName();
    }

    for (auto* display : w.animationList)
    {
        // A positive width rules out a display whose strip failed to load and left a zero frame.
        EXPECT_GT (display->getWidth(), 0) << display->getName();
        EXPECT_EQ (display->getWidth(), (int) ((float) display->frameWidth * 0.58958334f)) << display->getName();
    }
}

TEST_F (EditorTest, BottomBarKnobsAndCentredCaptions)
{
    openEditor();
    auto& w = window();

    // Expected bounds in colourKnobs order, which is not left to right.
    const juce::Rectangle<int> knobs[] = {
        { 108, 746, 32, 32 }, { 2064, 746, 32, 32 }, { 1944, 746, 32, 32 }, { 1684, 746, 32, 32 },
        { 1804, 746, 32, 32 }, { 1564, 746, 32, 32 },
    };
    // Captions in captionLabels order: six for the colour knobs, then the age knob's. Each begins
    // 40 units right of its knob (2064 to 2104), except INPUT, which ends at 100 just left of its
    // knob at 108.
    const juce::Rectangle<int> captions[] = {
        { 20, 742, 80, 40 }, { 2104, 742, 100, 40 }, { 1984, 742, 70, 40 }, { 1724, 742, 70, 40 },
        { 1844, 742, 90, 40 }, { 1604, 742, 70, 40 }, { 1484, 742, 70, 40 },
    };

    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (w.colourKnobs[i]->getBounds(), knobs[i]) << i;

    EXPECT_EQ (w.ageKnob->getBounds(), juce::Rectangle<int> (1444, 746, 32, 32));

    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ (w.captionLabels[i].getBounds(), captions[i]) << i;
        // All seven captions use the regular font at 20.
        EXPECT_EQ (w.captionLabels[i].getFont(), orvanta::fonts::regular (20.0f)) << i;
    }

    // OUTPUT spans 2104 to 2204, and the window is 2264 wide, leaving 60.
    EXPECT_EQ (w.getWidth() - w.captionLabels[1].getRight(), 60) << "OUTPUT ends 60 units before the right edge";
}

TEST_F (EditorTest, TheLayoutHandsOutTheFontsOfTheHeader)
{
    openEditor();
    auto& w = window();
    // Heights in presetButtons order; the first six buttons use the icon font.
    const float heights[] = { 36.0f, 36.0f, 28.0f, 28.0f, 24.0f, 24.0f };

    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (w.presetButtons[i]->buttonLookAndFeel.buttonFont, orvanta::fonts::icons (heights[i])) << i;

    // Index 6, the HQ button, shows text in bold rather than an icon.
    EXPECT_EQ (w.presetButtons[6]->buttonLookAndFeel.buttonFont, orvanta::fonts::bold (24.0f));
    EXPECT_EQ (w.fullStereoButton->buttonLookAndFeel.buttonFont, orvanta::fonts::regular (18.0f));
    EXPECT_EQ (w.echoOnlyButton->buttonLookAndFeel.buttonFont, orvanta::fonts::regular (18.0f));
    EXPECT_EQ (w.versionLabel.getFont(), orvanta::fonts::regular (20.0f));
}

TEST_F (EditorTest, BackgroundAndLogo)
{
    openEditor();
    auto& w = window();

    // Index 0 is painted first, so the background lies behind every other child.
    EXPECT_EQ (w.getIndexOfChildComponent (&w.pluginBackground), 0) << "behind every other child";
    // The background keeps its full 3840 x 1226 bounds and is scaled by 0.58958334 when drawn;
    // 3840 times that gives 2264, the window's width.
    EXPECT_EQ (w.pluginBackground.getBounds(), juce::Rectangle<int> (0, 0, 3840, 1226));
    EXPECT_EQ (w.pluginBackground.scale, 0.58958334f);
    EXPECT_EQ (w.pluginBackground.image, w.backgroundImage);

    // The logo fits its drawing into the target beside the menu, centred, proportions kept;
    // laying out again gives the same transform.
    ASSERT_NE (w.logo, nullptr);
    // The target is 0.24 times the logo's own size, placed at 24, 24.
    const auto target = juce::Rectangle<float> (24.0f, 24.0f, 0.24f * (float) w.logo->getWidth(), 0.24f * (float) w.logo->getHeight());
    const auto shown = w.logo->getDrawableBounds().transformedBy (w.logo->getTransform());

    const auto menu = rectOf (layout::boundsOf ("logoMenu"));
    // Rounded, the target matches the logoMenu row at 24, 24 with height 60, so the clickable menu
    // covers the logo exactly.
    EXPECT_EQ (target.getPosition().roundToInt(), menu.getPosition()) << "the main menu lies over the logo";
    EXPECT_EQ (juce::roundToInt (target.getHeight()), menu.getHeight());
    EXPECT_NEAR (shown.getCentreX(), target.getCentreX(), 0.01f);
    EXPECT_NEAR (shown.getCentreY(), target.getCentreY(), 0.01f);
    // A proportional fit: one side fills the target, and the next two checks keep both sides
    // within it, to a 0.01 tolerance.
    EXPECT_TRUE (juce::approximatelyEqual (shown.getWidth(), target.getWidth())
                 || juce::approximatelyEqual (shown.getHeight(), target.getHeight()));
    EXPECT_LE (shown.getWidth(), target.getWidth() + 0.01f);
    EXPECT_LE (shown.getHeight(), target.getHeight() + 0.01f);

    const auto before = w.logo->getTransform();
    // Laying out again must give the same transform, so the fit is computed afresh and not stacked
    // on the old one.
    w.resized();
    EXPECT_TRUE (w.logo->getTransform() == before);
}
