#include "EditorTestSupport.h"

#include "support/ScopedEnvironment.h"

using namespace editortest;

namespace
{
/** Chooses a main-menu entry as the popup does, and lets the notification arrive. */
void choose (TQ_Lunaport_Window& w, int itemId)
{
    w.mainMenu.setSelectedId (itemId);
    pump();
}
} // namespace

TEST_F (EditorTest, SizeEntriesResizeTheEditorInPlaceAndTheMenuKeepsNoSelection)
{
    auto& e = openEditor();
    e.setTopLeftPosition (12, 34);

    const struct { int id, width, height; } rows[] = { { 205, 1698, 601 }, { 205, 1698, 601 }, { 203, 754, 267 }, { 204, 1132, 401 } };

    for (const auto& row : rows)
    {
        choose (window(), row.id);
        EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (12, 34, row.width, row.height)) << row.id;
        EXPECT_EQ (processor->CurrentWidth.load(), row.width);
        EXPECT_FLOAT_EQ (e.mainWindow->getTransform().mat00, (float) row.width / 2264.0f);
        EXPECT_EQ (window().mainMenu.getSelectedId(), 0);
        EXPECT_EQ (window().mainMenu.getText(), "");
    }
}

TEST_F (EditorTest, LinkEntriesOpenTheConfiguredWebAddressesOnly)
{
    openEditor();

    {
        testsupport::ScopedEnvironment environment;
        environment.set ("LUNAPORT_WEBSITE_URL", "https://www.example.org/lunaport");
        environment.unset ("LUNAPORT_MANUAL_URL");
        choose (window(), 1);
        choose (window(), 2);
    }

    ASSERT_EQ (dialogs->openedLinks.size(), 2u);
    EXPECT_EQ (dialogs->openedLinks[0], "https://www.example.org/lunaport");
    EXPECT_EQ (dialogs->openedLinks[1], "https://orvanta.example/manuals/lunaport-vx417") << "placeholder";

    // Anything but http or https opens nothing.
    for (const char* address : { "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "smb://host/share",
                                 "https://", "  https://example.org", "/usr/bin/xterm" })
    {
        testsupport::ScopedEnvironment environment;
        environment.set ("LUNAPORT_VIDEO_URL", address);
        choose (window(), 100);
        EXPECT_EQ (dialogs->openedLinks.size(), 2u) << address;
    }

    for (int id : { 101, 102, 103 })
        choose (window(), id);

    EXPECT_EQ (dialogs->openedLinks.size(), 5u);
    EXPECT_EQ (window().mainMenu.getSelectedId(), 0);
}

TEST_F (EditorTest, ChoosingAPresetLoadsItOnlyWhenAnotherEntryIsChosen)
{
    writePreset (presetFile ("Factory/A Bright"), "A Bright", { { ParamIndex::kFBK, 0.9f } });
    writePreset (presetFile ("Factory/B Dark"), "B Dark", { { ParamIndex::kFBK, 0.1f }, { ParamIndex::kHFCUT, 0.2f } });
    processor->setPresetName ("A Bright");
    openEditor();
    pump();
    auto& menu = window().presetMenu;
    ASSERT_EQ (menu.presetNames, juce::StringArray ({ "A Bright", "B Dark" }));
    ASSERT_EQ (processor->getPlayingPreset().file, presetFile ("Factory/A Bright")) << "the one entry of the restored name";

    // The popup's choice of entry 2 (B Dark).
    orvanta::TQ_PresetMenu::presetMenuResult (2, &menu);
    pump();
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.1f);
    EXPECT_FLOAT_EQ (param (ParamIndex::kHFCUT).getValue(), 0.2f);
    EXPECT_EQ (processor->getPlayingPreset().file, presetFile ("Factory/B Dark"));
    EXPECT_EQ (processor->getPresetName(), "B Dark");

    // Choosing the loaded entry again, with the preset modified, loads nothing and keeps the mark.
    param (ParamIndex::kFBK).setValueNotifyingHost (0.55f);
    processor->pluginSettings->presetModified = true;
    menu.setPresetModified (true);
    pump();
    ASSERT_EQ (menu.getText(), "B Dark*");

    orvanta::TQ_PresetMenu::presetMenuResult (2, &menu);
    pump();
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.55f);
    EXPECT_TRUE (processor->pluginSettings->presetModified);
}

TEST_F (EditorTest, APresetThatCannotBeLoadedChangesNothingAndTheLoadedEntryStays)
{
    writePreset (presetFile ("A"), "A");
    presetFile ("B").replaceWithText ("<OtherPlugin presetName=\"B\" Feedback=\"0.9\"/>");
    processor->setPresetName ("A");
    openEditor();
    pump();
    param (ParamIndex::kFBK).setValueNotifyingHost (0.3f);

    window().presetMenu.selectPreset (1);
    pump();
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.3f);
    EXPECT_EQ (processor->getPlayingPreset().file, presetFile ("A"));
    EXPECT_EQ (window().presetMenu.presetIndex, 0);
    EXPECT_EQ (window().presetMenu.getText(), "A");
    EXPECT_EQ (dialogs->count ("warning"), 1);
}

TEST_F (EditorTest, OpeningTheEditorShowsTheCurrentPresetWithoutLoadingIt)
{
    for (const auto* name : { "01 Room", "02 Hall", "03 Tape" })
        writePreset (presetFile (juce::String ("Factory/") + name), name, { { ParamIndex::kFBK, 0.9f } });
    writePreset (presetFile ("Factory/04 - INIT"), "04 - INIT", { { ParamIndex::kFBK, 0.9f } });
    writePreset (presetFile ("User/00 - INIT"), "00 - INIT", { { ParamIndex::kFBK, 0.9f } });

    // No preset loaded at the start (the presets folder had no INIT preset then): no entry is
    // designated, though one is called "00 - INIT" now, and nothing is loaded; the box shows
    // "Default". (The processor is older than half a second, so no first-tick rule runs again.)
    processor->constructionTimeMs -= 600;
    param (ParamIndex::kFBK).setValueNotifyingHost (0.25f);
    openEditor();
    pump();
    auto& menu = window().presetMenu;
    ASSERT_EQ (menu.presetNames[4], "00 - INIT");
    EXPECT_EQ (menu.getText(), "");
    EXPECT_EQ (menu.presetIndex, orvanta::TQ_PresetMenu::noEntry);
    EXPECT_EQ (processor->getPlayingPreset().file, juce::File());
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.25f);
    closeEditor();

    // A name that no entry carries is shown as it is, with no entry designated and nothing
    // loaded; a later choice of any entry loads it.
    processor->setPresetName ("From Another Machine");
    processor->pluginSettings->presetModified = true;
    openEditor();
    pump();
    EXPECT_EQ (window().presetMenu.getText(), "From Another Machine*");
    EXPECT_EQ (window().presetMenu.presetIndex, orvanta::TQ_PresetMenu::noEntry);
    EXPECT_EQ (processor->getPlayingPreset().file, juce::File());
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.25f);

    window().presetMenu.selectPreset (1);
    pump();
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.9f);
    EXPECT_EQ (processor->getPlayingPreset().file, presetFile ("Factory/02 Hall"));
}
