/*
 * Tests the editor's preset buttons (Previous, Next, Save, Delete, Randomize, Reset and HQ) and
 * its program and switch buttons. PresetActionTest writes five User presets, A to E, each with its
 * own Feedback value, so the value after a load tells which file came in. It then opens the editor
 * on one of them. The fixture's dialogs log stands between the window and every file dialog and
 * question: it supplies the file to save, and it holds pending questions until the test answers
 * them. HostRecorder records what the host is told during a click, so the tests can check gestures
 * and the parameters that changed.
 */
#include "EditorTestSupport.h"

#include <set>
#include <string>

using namespace editortest;
namespace wc = orvanta::windowcontrols;

class PresetActionTest : public EditorTest
{
protected:
    /** Five presets A..E in one folder, the editor open on `current`. */
    void openOnFivePresets (int current)
    {
        // Feedback is 0.1 times the letter's place: A gives 0.1, C gives 0.3 and E gives 0.5.
        for (const auto* name : { "A", "B", "C", "D", "E" })
            writePreset (presetFile (juce::String ("User/") + name), name, { { ParamIndex::kFBK, 0.1f * (float) (name[0] - 'A' + 1) } });

        // Names the preset 'A' + current; for example current 2 gives C. The asserts then check
        // that the menu opened ticked on that entry.
        processor->setPresetName (juce::String::charToString ((juce::juce_wchar) ('A' + current)));
        openEditor();
        pump();
        ASSERT_EQ (menu().presetPaths.size(), 5);
        ASSERT_EQ (menu().presetIndex, current);
    }

    orvanta::TQ_PresetMenu& menu() { return window().presetMenu; }
    juce::Button& button (int which) { return *window().presetButtons[(size_t) which]; }
};

TEST_F (PresetActionTest, PreviousAndNextStepThroughTheListAndLoad)
{
    openOnFivePresets (0);

    // From the preset that plays (-1: a preset in no entry, such as one saved elsewhere).
    const struct { int button, from, to; } rows[] = {
        { wc::prevButton, 0, 4 }, { wc::prevButton, 3, 2 }, { wc::prevButton, -1, 4 },
        { wc::nextButton, 4, 0 }, { wc::nextButton, 2, 3 }, { wc::nextButton, -1, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.button == wc::prevButton ? "previous from " : "next from ") + juce::String (row.from));
        const auto user = presetsFolder.getChildFile ("User");
        // The start point comes from the playing file, not the name; -1 uses a path outside the
        // presets folder, which matches no entry.
        processor->setPlayingPresetFile (row.from < 0 ? juce::File ("/elsewhere/Mine.orp")
                                                       : user.getChildFile (menu().presetNames[row.from] + ".orp"));
        // Set before each click, so the check after it shows that the load cleared the mark.
        processor->pluginSettings->presetModified = true;

        click (button (row.button));

        EXPECT_EQ (menu().presetIndex, row.to);
        EXPECT_EQ (menu().getText(), juce::String::charToString ((juce::juce_wchar) ('A' + row.to)));
        EXPECT_EQ (processor->getPlayingPreset().file, user.getChildFile (menu().presetNames[row.to] + ".orp"));
        // Entry `to` loads Feedback 0.1 * (to + 1); for example, to 4 (E) gives 0.5.
        EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.1f * (float) (row.to + 1));
        EXPECT_FALSE (processor->pluginSettings->presetModified) << "the preset loaded is as saved";
    }
}

TEST_F (PresetActionTest, PreviousAndNextWithAnEmptyListChangeNothing)
{
    openEditor();
    pump();
    ASSERT_EQ (menu().getText(), "");
    // An empty folder leaves the menu with no text and no designated entry.
    ASSERT_EQ (menu().presetIndex, orvanta::TQ_PresetMenu::noEntry);

    click (button (wc::prevButton));
    EXPECT_EQ (menu().presetIndex, orvanta::TQ_PresetMenu::noEntry);

    // Nothing to step to: nothing is loaded or told.
    click (button (wc::nextButton));
    // Pumped longer so that any deferred load or warning would have time to show up.
    pump (50);
    // The playing file stays an empty juce::File, so neither press loaded a preset.
    EXPECT_EQ (processor->getPlayingPreset().file, juce::File());
    EXPECT_EQ (menu().getText(), "");
    EXPECT_EQ (dialogs->count ("warning"), 0);
}

TEST_F (PresetActionTest, SaveWritesThePresetFileAndShowsItsName)
{
    openOnFivePresets (1);
    // Both the settings flag and the menu's mark are set, so the save must clear both.
    processor->pluginSettings->presetModified = true;
    menu().setPresetModified (true);
    param (ParamIndex::kFBK).setValueNotifyingHost (0.77f);
    // HQ is set so the check of the file can show that HQ is left out of it.
    param (ParamIndex::kHQ).setValueNotifyingHost (1.0f);

    const auto startLocation = processor->pluginSettings->lastPresetSaveFile;
    const auto target = presetFile ("User/My Patch");
    // The dialogs log returns this file as the one the user chose.
    dialogs->fileToSave = target;

    click (button (wc::saveButton));

    const auto* request = dialogs->last ("save");
    ASSERT_NE (request, nullptr);
    EXPECT_EQ (request->title, "Save Preset");
    EXPECT_EQ (request->startLocation, startLocation);
    EXPECT_EQ (request->patterns, "*.orp");
    EXPECT_EQ (request->topFolder, presetsFolder) << "the product's own dialog keeps to the presets folder";

    // The file: the preset document without the window size, HQ or Broken Tap, in the
    // default text format of the XML library.
    ASSERT_TRUE (target.existsAsFile());
    const auto text = target.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    const auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "LunaportVX417_Preset");
    EXPECT_EQ (document->getStringAttribute ("presetName"), "My Patch");
    EXPECT_FLOAT_EQ ((float) document->getDoubleAttribute ("Feedback"), 0.77f);
    for (const auto* absent : { "CurrentWidth", "CurrentHeight", "isHQ", "isTapBroken", "HQ" })
        EXPECT_FALSE (document->hasAttribute (absent)) << absent;
    EXPECT_TRUE (document->hasAttribute ("BrokenTap"));
    // The flag is false again once the click returns, so the save has run to its end by then.
    EXPECT_FALSE (processor->isSavingPreset.load());

    EXPECT_EQ (processor->getPresetName(), "My Patch");
    EXPECT_EQ (processor->pluginSettings->lastPresetSaveFile, target);
    EXPECT_FALSE (processor->pluginSettings->presetModified);
    EXPECT_TRUE (menu().presetNames.contains ("My Patch"));
    EXPECT_EQ (menu().getPresetName (menu().presetIndex), "My Patch");
    EXPECT_EQ (menu().getText(), "My Patch");
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.77f) << "loading the saved file changes nothing";
}

TEST_F (PresetActionTest, SaveCancelledChangesNothing)
{
    openOnFivePresets (2);
    processor->pluginSettings->presetModified = true;
    // An empty File from the dialog means the user cancelled.
    dialogs->fileToSave = juce::File();

    click (button (wc::saveButton));

    EXPECT_EQ (dialogs->count ("save"), 1);
    EXPECT_TRUE (processor->pluginSettings->presetModified);
    EXPECT_EQ (processor->getPresetName(), "C");
    // Still just the five files A to E in User: nothing was written.
    EXPECT_EQ (presetsFolder.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 5);
}

TEST_F (PresetActionTest, SaveAddsTheMissingExtensionAndAsksBeforeReplacing)
{
    openOnFivePresets (0);
    param (ParamIndex::kFBK).setValueNotifyingHost (0.66f);

    // Typed without .orp: the save must write Fresh.orp and create no file without the extension.
    dialogs->fileToSave = presetsFolder.getChildFile ("User/Fresh");
    click (button (wc::saveButton));
    EXPECT_TRUE (presetFile ("User/Fresh").existsAsFile());
    EXPECT_FALSE (presetsFolder.getChildFile ("User/Fresh").exists());
    EXPECT_EQ (menu().getText(), "Fresh");

    // "B" typed without extension while B.orp exists: asked; Cancel keeps the old file.
    const auto before = presetFile ("User/B").loadFileAsString();
    dialogs->fileToSave = presetsFolder.getChildFile ("User/B");
    click (button (wc::saveButton));
    // The replace question waits in pendingAnswers until the test answers it.
    ASSERT_EQ (dialogs->pendingAnswers.size(), 1u);
    EXPECT_TRUE (dialogs->last ("question")->message.contains ("B.orp"));
    dialogs->answer (false);
    EXPECT_EQ (presetFile ("User/B").loadFileAsString(), before);

    // The same name again: this time Yes replaces B.orp, and the menu then shows B.
    click (button (wc::saveButton));
    dialogs->answer (true);
    pump();
    EXPECT_NE (presetFile ("User/B").loadFileAsString(), before);
    EXPECT_EQ (menu().getText(), "B");
}

TEST_F (PresetActionTest, TheInitPresetCannotBeDeleted)
{
    // The only preset in the folder, so after the load it is menu entry 0.
    const auto init = writePreset (presetFile ("Factory/00 - INIT"), "00 - INIT");
    ASSERT_TRUE (processor->playPresetFile (init));   // as at the start of an instance
    openEditor();
    pump();
    ASSERT_EQ (menu().presetIndex, 0);

    click (button (wc::delButton));

    const auto* warning = dialogs->last ("warning");
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->title, "FORBIDDEN");
    EXPECT_EQ (warning->message, "Init preset cannot be deleted.");
    // Refused at once, before any question is asked.
    EXPECT_EQ (dialogs->count ("question"), 0);
    EXPECT_TRUE (init.existsAsFile());
}

TEST_F (PresetActionTest, DeleteAsksThenRemovesTheFileAndStepsBack)
{
    openOnFivePresets (3);

    click (button (wc::delButton));
    const auto* question = dialogs->last ("question");
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->title, "Delete preset");
    // The question names the designated preset, D, by its name.
    EXPECT_EQ (question->message, "Do you want to permanently delete D?");

    dialogs->answer (true);
    pump();

    EXPECT_FALSE (presetFile ("User/D").exists());
    EXPECT_EQ (menu().presetNames, juce::StringArray ({ "A", "B", "C", "E" }));
    EXPECT_EQ (menu().presetIndex, 2) << "the preset before D";
    EXPECT_EQ (menu().getText(), "C");
    // C's Feedback of 0.3 shows that C was loaded after D was deleted.
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.3f);

    // C plays now; answering No keeps C and all four entries.
    click (button (wc::delButton));
    dialogs->answer (false);
    EXPECT_TRUE (presetFile ("User/C").existsAsFile());
    EXPECT_EQ (menu().presetPaths.size(), 4);
}

TEST_F (PresetActionTest, DeletingTheFirstOfFiveGoesToTheLastOfTheFourLeft)
{
    openOnFivePresets (0);
    click (button (wc::delButton));
    dialogs->answer (true);
    pump();

    // Stepping back from index 0 wraps to the last of the remaining four, index 3, which is E.
    EXPECT_EQ (menu().presetIndex, 3);
    EXPECT_EQ (menu().getText(), "E");
    EXPECT_EQ (processor->getPlayingPreset().file, presetFile ("User/E"));
}

TEST_F (PresetActionTest, AnAnswerAfterTheWindowClosedIsDropped)
{
    openOnFivePresets (0);
    click (button (wc::delButton));
    // Two questions are left open: a Delete of A and a Reset.
    click (button (wc::resetButton));
    ASSERT_EQ (dialogs->pendingAnswers.size(), 2u);

    closeEditor();
    // Changed after the close, so a Reset answer that still ran would show up as Feedback going
    // back to 0.1.
    param (ParamIndex::kFBK).setValueNotifyingHost (0.42f);
    dialogs->answer (true);
    dialogs->answer (true);

    EXPECT_TRUE (presetFile ("User/A").existsAsFile());
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.42f);
}

TEST_F (PresetActionTest, RandomizeSkipsExclusionsAndLocksWithoutGestures)
{
    openEditor();
    auto& w = window();
    w.filmStripKnobs[8]->locked = true;   // FBK
    // The refresh runs before the click, so the window acts on the lock.
    w.refreshWindow();

    std::vector<float> before;
    for (auto* p : processor->floatParameters)
        before.push_back (p->getValue());

    HostRecorder host (*processor);
    click (button (wc::randButton));

    // Randomize sets its values without gestures.
    EXPECT_EQ (host.gestures(), 0);
    const auto changed = host.changedIndexes();
    // At most 15 changes are reported: the free parameters minus the locked Feedback.
    EXPECT_LE (changed.size(), 15u);

    for (int index = 0; index < ParamIndex::count; ++index)
    {
        const bool mayChange = ! wc::isRandomizerExcluded (index) && index != ParamIndex::kFBK;
        const auto value = param (index).getValue();

        if (! mayChange)
        {
            EXPECT_EQ (value, before[(size_t) index]) << parameterTable[(size_t) index].id;
        }

        EXPECT_GE (value, 0.0f);
        // Free values must lie in [0, 1); parameters left alone may sit at exactly 1, so their
        // bound is 1.01.
        EXPECT_LT (value, mayChange ? 1.0f : 1.01f);
    }

    for (auto index : changed)
        EXPECT_FALSE (wc::isRandomizerExcluded (index) || index == ParamIndex::kFBK) << index;

    // Only at least 10 are required, because an unseeded draw may land on the value a parameter
    // already had.
    EXPECT_GE (changed.size(), 10u) << "the sixteen free parameters (but FBK) got new values";
    EXPECT_TRUE (processor->pluginSettings->presetModified);
    pump();
    // The modified mark shows on the menu label only after the pump.
    EXPECT_TRUE (menu().getText().endsWith ("*"));
}

TEST_F (PresetActionTest, RandomizeWithFeedbackLockedChangesExactlyTheFifteenFreeParameters)
{
    const std::set<std::string> expected { "INLEV", "LFCUT", "HFCUT", "DIRECT", "TAP12", "TAP34", "TAP56", "TAP78",
                                           "ETIME", "DRYMIX", "EREVMODE", "PROGSW", "DELPROG", "REVPROG", "SYNC" };
    ASSERT_EQ (expected.size(), 15u);

    openEditor();
    auto& w = window();
    w.filmStripKnobs[8]->locked = true;   // FBK
    w.refreshWindow();
    w.randomiser.setSeed (417);           // no draw of this seed repeats a default value

    std::vector<float> before;
    for (auto* p : processor->floatParameters)
        before.push_back (p->getValue());

    HostRecorder host (*processor);
    click (button (wc::randButton));

    std::multiset<std::string> notified;
    for (auto index : host.changedIndexes())
        notified.insert (parameterTable[(size_t) index].id);

    // A multiset fails for a parameter reported twice as well as for one that is missing.
    EXPECT_EQ (notified, std::multiset<std::string> (expected.begin(), expected.end())) << "each once, nothing else";
    EXPECT_EQ (host.gestures(), 0);

    for (int index = 0; index < ParamIndex::count; ++index)
    {
        const std::string id = parameterTable[(size_t) index].id;
        SCOPED_TRACE (id);

        // Every free parameter must differ from before; every other one must hold its old value.
        if (expected.count (id) != 0)
            EXPECT_NE (param (index).getValue(), before[(size_t) index]);
        else
            EXPECT_EQ (param (index).getValue(), before[(size_t) index]);
    }
}

TEST_F (PresetActionTest, ResetReloadsTheDesignatedFileAfterConfirmation)
{
    openOnFivePresets (2);   // C: FBK 0.3
    param (ParamIndex::kFBK).setValueNotifyingHost (0.9f);
    processor->pluginSettings->presetModified = true;
    menu().setPresetModified (true);

    click (button (wc::resetButton));
    const auto* question = dialogs->last ("question");
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->title, "Reset preset?");
    EXPECT_EQ (question->message, "Do you want to reload the preset and discard your changes?");

    // No keeps the changed sound and the mark.
    dialogs->answer (false);
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.9f);
    EXPECT_TRUE (processor->pluginSettings->presetModified);

    click (button (wc::resetButton));
    dialogs->answer (true);
    pump();
    // Yes reloads C, so Feedback goes back to 0.3 and the mark is cleared.
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.3f);
    EXPECT_FALSE (processor->pluginSettings->presetModified);
    EXPECT_EQ (menu().getText(), "C");
}

TEST_F (PresetActionTest, HqFollowsTheButtonWithoutGestureOrMark)
{
    openEditor();
    HostRecorder host (*processor);

    click (button (wc::hqButton));
    EXPECT_EQ (param (ParamIndex::kHQ).getValue(), 1.0f);
    click (button (wc::hqButton));
    EXPECT_EQ (param (ParamIndex::kHQ).getValue(), 0.0f);

    // Each click yields one recorded event with no gesture around it, and HQ leaves the preset
    // unmarked.
    EXPECT_EQ (host.pattern(), "vv");
    EXPECT_FALSE (processor->pluginSettings->presetModified);
}

TEST_F (PresetActionTest, ProgramButtonsSetTheProgramInsideOneGesture)
{
    openEditor();

    // 1 is clicked twice, to check that clicking the program already set still records the change
    // and marks the preset.
    for (int program : { 0, 3, 7, 1, 1, 6 })
    {
        processor->pluginSettings->presetModified = false;
        HostRecorder host (*processor);
        click (window().imageButtons[(size_t) program]);

        // Program p maps to p / 7, so 0 gives 0.0 and 7 gives 1.0 across the eight buttons.
        EXPECT_FLOAT_EQ (param (ParamIndex::kDELPROG).getValue(), (float) program / 7.0f) << program;
        // Each click records the same three events, with the value set inside one gesture.
        EXPECT_EQ (host.pattern(), "bve");
        EXPECT_TRUE (processor->pluginSettings->presetModified);
    }

}

TEST_F (PresetActionTest, SwitchesToggleTheirParameterFromItsValue)
{
    openEditor();
    auto& w = window();

    // The two mode buttons are click areas over the mode display; the others show their state.
    const struct { juce::Button* button; int parameter; bool showsState; } switches[] = {
        { &w.imageButtons[wc::dryMixButton], ParamIndex::kDRYMIX, false },
        { &w.imageButtons[wc::revEchoButton], ParamIndex::kEREVMODE, false },
        { &w.imageButtons[wc::echoRevProgButton], ParamIndex::kPROGSW, true },
        { &w.imageButtons[wc::revProgramButton], ParamIndex::kREVPROG, true },
        { &w.imageButtons[wc::syncButton], ParamIndex::kSYNC, true },
        { &w.imageButtons[wc::powerButton], ParamIndex::kPOWER, true },
        { w.fullStereoButton.get(), ParamIndex::kFSTEREO, true },
        { w.echoOnlyButton.get(), ParamIndex::kEONLY, true },
    };

    for (const auto& s : switches)
    {
        SCOPED_TRACE (parameterTable[(size_t) s.parameter].id);

        // After randomizing a switch may hold any value: anything but exactly 0 turns it off.
        param (s.parameter).setValueNotifyingHost (0.3f);
        processor->pluginSettings->presetModified = false;
        HostRecorder host (*processor);

        click (*s.button);
        // 0.3 counts as on, so the first click writes 0 and the second writes 1.
        EXPECT_EQ (param (s.parameter).getValue(), 0.0f);
        click (*s.button);
        EXPECT_EQ (param (s.parameter).getValue(), 1.0f);

        // Two clicks, each with the same three-event pattern the program buttons give.
        EXPECT_EQ (host.pattern(), "bvebve");
        EXPECT_TRUE (processor->pluginSettings->presetModified);

        if (s.showsState)
        {
            // The toggle is cleared without notification; the refresh must set it back from the
            // parameter, which is now 1.
            s.button->setToggleState (false, juce::dontSendNotification);
            w.refreshWindow();
            EXPECT_TRUE (s.button->getToggleState()) << "the refresh shows the parameter's state";
        }
    }
}
