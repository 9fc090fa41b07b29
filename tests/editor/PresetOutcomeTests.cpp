// What the preset actions do when a file cannot be written, loaded or deleted, and which
// entry the menu designates after a save or for a preset it does not list: the user's sound
// is never replaced behind their back, and a failure is told, never shown as success.

#include "EditorTestSupport.h"

#include "support/ReadOnlyFolder.h"

using namespace editortest;
namespace wc = orvanta::windowcontrols;

namespace
{
/** Every parameter's value, by index. */
std::vector<float> valuesOf (LunaportAudioProcessor& processor)
{
    // Collected in floatParameters order, so element i belongs to ParamIndex i, which the
    // round-trip check compares index by index.
    std::vector<float> values;
    for (auto* parameter : processor.floatParameters)
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

// Builds a four-preset library, opens the editor on one preset and leaves it with unsaved changes,
// so each test starts from sound the user could lose; snapshot and expectUnchanged then compare
// every piece of preset state before and after an action.
class PresetOutcomeTest : public EditorTest
{
protected:
    /** Factory "01 - Alpha" and "02 - Beta", User "A" and "B"; the editor open on `loaded`,
        loaded from its file, then LF Cut turned to 0.123 with the modified mark. */
    void openOnLibrary (const juce::String& loaded)
    {
        // Each preset stores its own feedback value (0.2, 0.9, 0.4, 0.5), so later checks can tell
        // which preset loaded from kFBK alone.
        writePreset (presetFile ("Factory/01 - Alpha"), "01 - Alpha", { { ParamIndex::kFBK, 0.2f }, { ParamIndex::kLFCUT, 0.9f } });
        writePreset (presetFile ("Factory/02 - Beta"), "02 - Beta", { { ParamIndex::kFBK, 0.9f } });
        writePreset (presetFile ("User/A"), "A", { { ParamIndex::kFBK, 0.4f } });
        writePreset (presetFile ("User/B"), "B", { { ParamIndex::kFBK, 0.5f } });

        openEditor();
        pump();
        // Factory entries come before User entries, so the menu order is fixed: 01 - Alpha, 02 -
        // Beta, A, B.
        ASSERT_EQ (menu().presetNames, juce::StringArray ({ "01 - Alpha", "02 - Beta", "A", "B" }));

        const auto index = menu().presetNames.indexOf (loaded);
        ASSERT_GE (index, 0);
        // presetMenuResult takes a one-based item id, so "A" at index 2 is chosen with result 3.
        orvanta::TQ_PresetMenu::presetMenuResult (index + 1, &menu());
        pump();
        ASSERT_EQ (processor->getPlayingPreset().file.getFullPathName(), menu().presetPaths[index]);

        dragSlider (*window().filmStripKnobs[0], -30.0f);   // any knob: marks the preset modified
        // LF Cut is set to a marker value that the tests read back after each action to see
        // whether anything was loaded over the sound.
        param (ParamIndex::kLFCUT).setValueNotifyingHost (0.123f);
        pump();
        ASSERT_TRUE (processor->pluginSettings->presetModified);
        // The modified state shows as a trailing asterisk after the preset name.
        ASSERT_EQ (menu().getText(), loaded + "*");
    }

    /** What must not change when an action fails. */
    struct Snapshot
    {
        std::vector<float> values;
        juce::String presetName, shownText;
        int presetIndex;
        juce::File playingFile;
        bool modified;
        // The file the next Save dialog starts from.
        juce::File lastSave;
    };

    Snapshot snapshot()
    {
        // Aggregate initialisation, so the values must follow the order of the Snapshot fields.
        return { valuesOf (*processor), processor->getPresetName(), menu().getText(), menu().presetIndex,
                 processor->getPlayingPreset().file, processor->pluginSettings->presetModified,
                 processor->pluginSettings->lastPresetSaveFile };
    }

    void expectUnchanged (const Snapshot& before)
    {
        const auto after = snapshot();
        EXPECT_EQ (after.values, before.values) << "the sound stays";
        EXPECT_EQ (after.presetName, before.presetName);
        EXPECT_EQ (after.shownText, before.shownText);
        EXPECT_EQ (after.presetIndex, before.presetIndex);
        EXPECT_EQ (after.playingFile, before.playingFile);
        EXPECT_EQ (after.modified, before.modified);
        EXPECT_EQ (after.lastSave, before.lastSave) << "the next Save starts where it did";
    }

    void save (const juce::File& chosen)
    {
        // The dialog log hands this file back as the user's choice, so clicking Save runs the
        // whole save path without a real dialog.
        dialogs->fileToSave = chosen;
        click (*window().presetButtons[wc::saveButton]);
        pump();
    }

    orvanta::TQ_PresetMenu& menu() { return window().presetMenu; }
};

TEST_F (PresetOutcomeTest, ASaveThatCannotBeWrittenKeepsTheSoundAndSaysSo)
{
    openOnLibrary ("A");
    // User holds only A and B, so a failed save must leave exactly two children there.
    const auto user = presetsFolder.getChildFile ("User");

    {
        SCOPED_TRACE ("a folder that cannot be written");
        testsupport::ReadOnlyFolder readOnly (user);
        // A non-empty reason means this platform could not make the folder read-only; the test is
        // skipped rather than failed.
        if (! readOnly.whyNot().empty())
            GTEST_SKIP() << readOnly.whyNot();

        const auto before = snapshot();
        save (user.getChildFile ("Kept.orp"));

        EXPECT_FALSE (user.getChildFile ("Kept.orp").exists());
        EXPECT_EQ (user.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
        // last returns null when no warning was shown, so the assertion must come before any use
        // of the pointer.
        const auto* warning = dialogs->last ("warning");
        ASSERT_NE (warning, nullptr);
        EXPECT_EQ (warning->title, "Save Preset");
        EXPECT_TRUE (warning->message.contains (user.getChildFile ("Kept.orp").getFullPathName())) << warning->message;
        EXPECT_TRUE (warning->message.contains ("not saved")) << warning->message;
        expectUnchanged (before);
    }

    {
        SCOPED_TRACE ("a folder that has gone");
        const auto before = snapshot();
        // "Gone" does not exist, so the save needs a parent folder that is missing; the check
        // below shows the save did not create it.
        save (user.getChildFile ("Gone/Kept.orp"));

        // Warnings add up over the test: one from the read-only folder and one from this save.
        EXPECT_EQ (dialogs->count ("warning"), 2);
        EXPECT_FALSE (user.getChildFile ("Gone").exists());
        expectUnchanged (before);
    }

    EXPECT_FLOAT_EQ (param (ParamIndex::kLFCUT).getValue(), 0.123f);
}

TEST_F (PresetOutcomeTest, ASaveDesignatesTheSavedFileAndLoadsNothingOverIt)
{
    // 251 characters plus ".orp" make 255 bytes.
    const juce::String longName = juce::String::repeatedString ("n", 251);   // a file name of 255 bytes

    const struct
    {
        const char* what;
        juce::String loaded;
        juce::String target;   // relative to the presets folder
        juce::String name;
    } cases[] = {
        { "the loaded factory preset's name into User", "01 - Alpha", "User/01 - Alpha.orp", "01 - Alpha" },
        { "another factory preset's name into User", "02 - Beta", "User/01 - Alpha.orp", "01 - Alpha" },
        { "a new name", "02 - Beta", "User/Fresh.orp", "Fresh" },
        { "the longest file name", "B", "User/" + longName + ".orp", longName },
    };

    // The cases cover a User file whose name matches the loaded factory preset, the same name with
    // a different preset loaded, a new name and a name at the length limit.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openOnLibrary (c.loaded);
        const auto target = presetsFolder.getChildFile (c.target);
        const auto soundBefore = valuesOf (*processor);

        save (target);

        ASSERT_TRUE (target.existsAsFile());
        EXPECT_EQ (dialogs->count ("warning"), 0);
        // Looked up by full path, because in the first two cases two entries share the name "01 -
        // Alpha" and only the path tells the User one apart.
        const auto entry = menu().presetPaths.indexOf (target.getFullPathName());
        ASSERT_GE (entry, 0);
        EXPECT_EQ (menu().presetIndex, entry);
        EXPECT_EQ (processor->getPlayingPreset().file, target);
        EXPECT_EQ (menu().getText(), c.name);
        EXPECT_EQ (processor->getPresetName(), c.name);
        EXPECT_FALSE (processor->pluginSettings->presetModified);
        EXPECT_EQ (valuesOf (*processor), soundBefore) << "nothing was loaded over the sound just saved";
        EXPECT_FLOAT_EQ (param (ParamIndex::kLFCUT).getValue(), 0.123f);

        // Closing and reopening checks that the designation is kept by the processor state, not
        // only by the editor that did the save.
        closeEditor();
        openEditor();
        pump();
        EXPECT_EQ (menu().presetIndex, entry) << "opened again, the editor keeps the saved file's entry";

        // The file gives the same sound back.
        LunaportAudioProcessor other;
        // A separate processor reads the file, so the comparison shows what the file itself holds.
        ASSERT_TRUE (other.loadPresetFile (target));
        for (int i = 0; i < ParamIndex::count; ++i)
        {
            if (i == ParamIndex::kHQ || i == ParamIndex::kBRKTAP)   // never in a preset file
                continue;

            // Compared exactly, so a save and load must give back each stored value unchanged.
            EXPECT_EQ (other.floatParameters[(size_t) i]->getValue(), soundBefore[(size_t) i]) << parameterTable[(size_t) i].id;
        }

        // Each case needs a fresh library and editor; a new DialogLog is made before SetUp so the
        // warning count starts at zero for the next case.
        TearDown();
        dialogs = std::make_shared<DialogLog>();
        SetUp();
    }
}

TEST_F (PresetOutcomeTest, AFileOutsideTheMenuIsShownByNameWithNoEntry)
{
    openOnLibrary ("02 - Beta");
    // A uniquely named folder under the temp directory, outside the presets folder, so the menu
    // can have no entry for the saved file.
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("lunaport-desktop", "", false);
    ASSERT_TRUE (outside.createDirectory());
    const auto target = outside.getChildFile ("Project Echo.orp");
    const auto soundBefore = valuesOf (*processor);

    save (target);

    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (menu().getText(), "Project Echo");
    EXPECT_EQ (menu().presetIndex, orvanta::TQ_PresetMenu::noEntry);
    EXPECT_EQ (processor->getPlayingPreset().file, target) << "the instance knows the file that plays";
    EXPECT_EQ (valuesOf (*processor), soundBefore) << "entry 1 is not loaded over it";
    EXPECT_EQ (processor->pluginSettings->lastPresetSaveFile, target);

    // From no entry, Next goes to the first entry and Previous to the last.
    click (*window().presetButtons[wc::nextButton]);
    // From no entry, Next goes to entry 0, "01 - Alpha", whose feedback is 0.2.
    EXPECT_EQ (menu().getText(), "01 - Alpha");
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.2f);

    // Saving to the outside file again puts the menu back on no entry, so Previous can be tried
    // from that state.
    save (target);
    ASSERT_EQ (menu().presetIndex, orvanta::TQ_PresetMenu::noEntry);
    click (*window().presetButtons[wc::prevButton]);
    // Previous from no entry goes to the last entry, "B", whose feedback is 0.5.
    EXPECT_EQ (menu().getText(), "B");
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.5f);

    outside.deleteRecursively();
}

TEST_F (PresetOutcomeTest, APresetThatDoesNotLoadLeavesTheMenuOnTheLoadedOneAndSaysSo)
{
    openOnLibrary ("01 - Alpha");
    const auto beta = presetFile ("Factory/02 - Beta");
    const auto text = beta.loadFileAsString();
    // The file still exists, so it keeps its menu entry and choosing it tests a failed load, not a
    // missing entry.
    ASSERT_TRUE (beta.replaceWithText (text.substring (0, text.length() / 2)));   // cut short
    const auto before = snapshot();

    // Item id 2 is index 1, "02 - Beta".
    orvanta::TQ_PresetMenu::presetMenuResult (2, &menu());
    pump();

    expectUnchanged (before);
    // The asterisk stays because the changes made to Alpha are still what plays.
    EXPECT_EQ (menu().getText(), "01 - Alpha*");
    const auto* warning = dialogs->last ("warning");
    ASSERT_NE (warning, nullptr);
    EXPECT_TRUE (warning->message.contains (beta.getFullPathName())) << warning->message;

    // Next passes over it to the next preset that loads, and names it.
    click (*window().presetButtons[wc::nextButton]);
    // From Alpha, Next would reach Beta at index 1; Beta fails to load, so it goes on to "A",
    // whose feedback is 0.4.
    EXPECT_EQ (menu().getText(), "A");
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.4f);
    EXPECT_EQ (dialogs->count ("warning"), 2);
    EXPECT_TRUE (dialogs->last ("warning")->message.contains (beta.getFullPathName()));
    EXPECT_TRUE (dialogs->last ("warning")->message.contains ("passed over"));
}

TEST_F (PresetOutcomeTest, APresetNameInNoEntryIsShownAsItIsAndNothingActsOnAFile)
{
    writePreset (presetFile ("Factory/01 Room"), "01 Room", { { ParamIndex::kFBK, 0.2f } });
    writePreset (presetFile ("Factory/02 Hall"), "02 Hall", { { ParamIndex::kFBK, 0.9f } });

    // A project restored by the host, saved with a preset this machine does not have.
    processor->constructionTimeMs -= 600;
    // A name that matches no file in this library.
    processor->setPresetName ("Verse Delay (project)");
    param (ParamIndex::kFBK).setValueNotifyingHost (0.15f);
    processor->pluginSettings->presetModified = true;

    openEditor();
    pump();
    auto& menu = window().presetMenu;
    EXPECT_EQ (menu.getText(), "Verse Delay (project)*");
    EXPECT_EQ (menu.presetIndex, orvanta::TQ_PresetMenu::noEntry);
    // An empty File: no preset file stands behind the shown name.
    EXPECT_EQ (processor->getPlayingPreset().file, juce::File());
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.15f);

    // Reset and Delete have no file to act on.
    click (*window().presetButtons[wc::resetButton]);
    click (*window().presetButtons[wc::delButton]);
    // No question was queued: neither button asked for confirmation.
    EXPECT_TRUE (dialogs->pendingAnswers.empty());
    EXPECT_EQ (dialogs->count ("warning"), 0);
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.15f);
    EXPECT_TRUE (presetFile ("Factory/01 Room").existsAsFile() && presetFile ("Factory/02 Hall").existsAsFile());

    // Clearing the modified state removes only the asterisk and keeps the name.
    menu.setPresetModified (false);
    pump();
    EXPECT_EQ (menu.getText(), "Verse Delay (project)");

    // From no entry, Next loads the first entry, "01 Room", whose feedback is 0.2.
    click (*window().presetButtons[wc::nextButton]);
    EXPECT_EQ (menu.getText(), "01 Room");
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.2f);
}

TEST_F (PresetOutcomeTest, DeleteAndResetThatFindNoFileChangeNothingAndSaySo)
{
    const struct
    {
        const char* what;
        bool reset;                    // else Delete
        // Null means the case makes the User folder read-only instead of changing the file.
        std::function<void (const juce::File&)> spoil;
        const char* told;              // in the warning
        bool asks;                     // a question comes first
    } cases[] = {
        { "delete in a folder that cannot be written", false, nullptr, "not deleted", true },
        { "reset to a missing file", true, [] (const juce::File& f) { f.deleteFile(); }, "could not be loaded", false },
        { "reset to a file that is no preset", true, [] (const juce::File& f) { f.replaceWithText ("<Other/>"); }, "could not be loaded", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openOnLibrary ("A");
        const auto file = presetFile ("User/A");
        std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;

        if (c.spoil != nullptr)
            c.spoil (file);
        else
        {
            readOnly = std::make_unique<testsupport::ReadOnlyFolder> (file.getParentDirectory());
            // GTEST_SKIP returns from the whole test, so the cases after this one do not run
            // either.
            if (! readOnly->whyNot().empty())
                GTEST_SKIP() << readOnly->whyNot();
        }

        menu().createPresetPopup();   // the menu as the user sees it: a missing file has no entry
        const auto before = snapshot();
        click (*window().presetButtons[c.reset ? wc::resetButton : wc::delButton]);
        // Whether a confirmation was queued must match the case: Delete and the reset to a
        // non-preset file ask first, the reset to a missing file does not.
        EXPECT_EQ (! dialogs->pendingAnswers.empty(), c.asks);
        if (c.asks)
            dialogs->answer (true);
        pump();

        expectUnchanged (before);
        const auto* warning = dialogs->last ("warning");
        ASSERT_NE (warning, nullptr);
        EXPECT_TRUE (warning->message.contains (file.getFullPathName())) << warning->message;
        EXPECT_TRUE (warning->message.contains (c.told)) << warning->message;

        readOnly.reset();
        // The read-only guard is dropped first, then the fixture is torn down and rebuilt so each
        // case gets its own library and dialog log.
        TearDown();
        dialogs = std::make_shared<DialogLog>();
        SetUp();
    }
}
