// Which preset file the label, the menu's tick, Reset, Delete, Next and Previous act on. The
// instance knows the file that plays by its path; every action looks it up in the presets
// folder as it is when the action runs, so a rescan, a file added or removed from outside, two
// files of one name or a reopened editor never make an action load or delete another file.
//
// Every preset of the fixture carries its own Feedback value, so the sound tells which file it
// came from.

#include "EditorTestSupport.h"

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace editortest;
namespace wc = orvanta::windowcontrols;

// Records each written preset's Feedback marker by full path. Since plays() also wants Input Level
// at 0.5, the value modify() moves away from, it tells both which file loaded and that the sound
// is unchanged since then.
class PresetDesignationTest : public EditorTest
{
protected:
    /** The library: every preset (relative path without extension) with its Feedback marker. */
    void writeLibrary (const std::map<juce::String, float>& presets)
    {
        for (const auto& [path, marker] : presets)
            writeMarked (path, marker);
    }

    /** A preset file whose stored name is its file name (or `storedName`), marked by `marker`. */
    juce::File writeMarked (const juce::String& relativePath, float marker, const juce::String& storedName = {})
    {
        const auto file = presetFile (relativePath);
        // Keyed by full path, so Factory/X and User/X keep separate markers.
        markers[file.getFullPathName()] = marker;
        // A storedName other than the file name reproduces a file renamed outside.
        return writePreset (file, storedName.isEmpty() ? file.getFileNameWithoutExtension() : storedName,
                            { { ParamIndex::kFBK, marker } });
    }

    // std::map::at throws for a path this fixture never wrote, so a misspelt preset fails loudly.
    float markerOf (const juce::String& relativePath) { return markers.at (presetFile (relativePath).getFullPathName()); }

    /** True when the sound is the preset's: its Feedback marker and the Input Level it saved. */
    bool plays (const juce::String& relativePath)
    {
        // Exact float equality: the loaded Feedback must equal the marker that was written.
        return param (ParamIndex::kFBK).getValue() == markerOf (relativePath) && param (ParamIndex::kINLEV).getValue() == 0.5f;
    }

    /** Chooses the preset in the popup, as the user does (the popup scans the folder first). */
    void choose (const juce::String& relativePath)
    {
        // Rescans first, so presetPaths matches the folder as it is at the moment of the choice.
        menu().createPresetPopup();
        const auto index = menu().presetPaths.indexOf (presetFile (relativePath).getFullPathName());
        ASSERT_GE (index, 0) << relativePath;
        // Popup results count from 1, so entry index i is result i + 1.
        orvanta::TQ_PresetMenu::presetMenuResult (index + 1, &menu());
        pump();
    }

    /** Turns the Input Level knob: the sound is the user's own now, and marked modified. */
    void modify()
    {
        dragSlider (*window().filmStripKnobs[0], -30.0f);
        pump();
        // Makes sure the drag really moved Input Level off 0.5, so plays() reads false afterwards.
        ASSERT_NE (param (ParamIndex::kINLEV).getValue(), 0.5f);
    }

    void reopen()
    {
        closeEditor();
        openEditor();
        pump();
    }

    /** The host saves the project and opens it again in a new instance. */
    void reopenProject()
    {
        juce::MemoryBlock state;
        // The state is taken while the old processor still exists, then handed to a fresh one.
        processor->getStateInformation (state);
        closeEditor();
        processor = std::make_unique<LunaportAudioProcessor>();
        // The presets path is set before the state is restored, so the new instance looks for its
        // preset in the test folder.
        processor->pluginSettings->presetsPath = presetsFolder.getFullPathName();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        openEditor();
        pump();
    }

    void press (int which) { click (*window().presetButtons[(size_t) which]); }

    /** Starts the next case afresh: a new processor, presets folder and dialogs. */
    void restart()
    {
        // The fixture's own TearDown and SetUp give each loop case a fresh processor and presets
        // folder. Markers are cleared because the same paths come back with new values.
        TearDown();
        dialogs = std::make_shared<DialogLog>();
        markers.clear();
        SetUp();
    }

    /** The question the last press opened, or an empty text when none is open. */
    juce::String openQuestion() const
    {
        const auto* q = dialogs->last ("question");
        // A question counts as open only while an answer is pending, so one already answered in an
        // earlier press reads as empty.
        return dialogs->pendingAnswers.empty() || q == nullptr ? juce::String() : q->message;
    }

    orvanta::TQ_PresetMenu& menu() { return window().presetMenu; }
    juce::String label() { return menu().getText(); }

    std::map<juce::String, float> markers;
};

//==============================================================================
TEST_F (PresetDesignationTest, ARescanNeverMovesTheActionsToAnotherFile)
{
    const struct
    {
        const char* what;
        std::function<void()> outside;   // done while User/C plays
    } cases[] = {
        { "another instance saves a preset before the one that plays", [this] { writeMarked ("User/B", 0.35f); } },
        { "a preset before the one that plays is removed outside", [this] { presetFile ("User/A").deleteFile(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A sits before C in User, so adding B or removing A shifts C's place in a rescanned list.
        writeLibrary ({ { "Factory/01 - Alpha", 0.2f }, { "Factory/02 - Beta", 0.9f }, { "User/A", 0.4f }, { "User/C", 0.6f } });
        openEditor();
        pump();
        choose ("User/C");
        ASSERT_TRUE (plays ("User/C"));
        modify();
        ASSERT_EQ (label(), "C*");

        c.outside();
        // Opening the popup rescans the folder, which is the change the case checks against.
        menu().createPresetPopup();   // the user only opens the popup and closes it
        pump();
        EXPECT_EQ (label(), "C*");
        EXPECT_EQ (menu().presetPaths[menu().presetIndex], presetFile ("User/C").getFullPathName()) << "the tick stays on C";

        press (wc::resetButton);
        dialogs->answer (true);
        pump();
        EXPECT_TRUE (plays ("User/C")) << "Reset goes back to C";
        EXPECT_EQ (label(), "C");

        // Counts every preset file except C, so the later count proves that only C went.
        const auto others = presetsFolder.findChildFiles (juce::File::findFiles, true, "*.orp").size() - 1;
        press (wc::delButton);
        EXPECT_EQ (openQuestion(), "Do you want to permanently delete C?");
        dialogs->answer (true);
        pump();
        EXPECT_FALSE (presetFile ("User/C").exists());
        EXPECT_EQ (presetsFolder.findChildFiles (juce::File::findFiles, true, "*.orp").size(), others) << "only C was deleted";

        restart();
    }
}

TEST_F (PresetDesignationTest, AReopenedEditorOrProjectNeverTakesAFileByAName)
{
    // A temp folder outside the presets folder, used for a save made there.
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("lunaport-outside", "", false);
    ASSERT_TRUE (outside.createDirectory());

    {
        SCOPED_TRACE ("saved outside the presets folder under a factory name, reopened, Delete");
        writeLibrary ({ { "Factory/01 - Alpha", 0.2f }, { "Factory/02 - Beta", 0.9f } });
        openEditor();
        pump();
        choose ("Factory/02 - Beta");
        modify();
        // Saved outside, under the same file name as a factory preset.
        dialogs->fileToSave = outside.getChildFile ("01 - Alpha.orp");
        press (wc::saveButton);
        ASSERT_TRUE (outside.getChildFile ("01 - Alpha.orp").existsAsFile());

        reopen();
        // The label shows the saved name, but no entry is designated, because the file that plays
        // is not in the presets folder.
        EXPECT_EQ (label(), "01 - Alpha");
        EXPECT_EQ (menu().presetIndex, orvanta::TQ_PresetMenu::noEntry);
        // With nothing designated, neither Delete nor Reset asks a question or acts.
        press (wc::delButton);
        press (wc::resetButton);
        EXPECT_EQ (openQuestion(), "") << "no file of the menu plays";
        EXPECT_TRUE (presetFile ("Factory/01 - Alpha").existsAsFile());
        EXPECT_NE (param (ParamIndex::kINLEV).getValue(), 0.5f) << "the saved sound stays";
    }

    restart();

    {
        SCOPED_TRACE ("a project playing User/01 - Alpha beside Factory/01 - Alpha, reopened, Reset");
        writeLibrary ({ { "Factory/01 - Alpha", 0.2f }, { "User/01 - Alpha", 0.7f }, { "User/B", 0.5f } });
        openEditor();
        pump();
        choose ("User/01 - Alpha");
        ASSERT_TRUE (plays ("User/01 - Alpha"));

        // Two entries share the name 01 - Alpha, so the restored instance designates neither.
        reopenProject();
        EXPECT_TRUE (plays ("User/01 - Alpha"));
        EXPECT_EQ (label(), "01 - Alpha");
        EXPECT_EQ (menu().presetIndex, orvanta::TQ_PresetMenu::noEntry) << "two entries carry the name: none is taken";
        press (wc::resetButton);
        press (wc::delButton);
        EXPECT_EQ (openQuestion(), "");
        EXPECT_TRUE (plays ("User/01 - Alpha"));
        EXPECT_TRUE (presetFile ("Factory/01 - Alpha").existsAsFile() && presetFile ("User/01 - Alpha").existsAsFile());

        // A name one entry carries designates that entry.
        choose ("User/B");
        // User/B's name is unique, so after the reopen it designates that file.
        reopenProject();
        EXPECT_EQ (label(), "B");
        EXPECT_EQ (menu().presetPaths[menu().presetIndex], presetFile ("User/B").getFullPathName());
    }

    restart();

    {
        SCOPED_TRACE ("a file renamed outside: Bar.orp stores the name Foo");
        writeLibrary ({ { "User/Foo", 0.3f } });
        // Bar.orp stores the name Foo while User/Foo also exists, so going by the stored name
        // would designate the wrong file.
        writeMarked ("User/Bar", 0.8f, "Foo");
        openEditor();
        pump();
        choose ("User/Bar");
        EXPECT_EQ (label(), "Bar");
        EXPECT_EQ (processor->getPresetName(), "Bar") << "the name carried is the one the menu shows";

        reopen();
        EXPECT_EQ (label(), "Bar");
        modify();
        press (wc::resetButton);
        dialogs->answer (true);
        pump();
        // Reset reloads Bar's own file, not Foo's, although Bar's stored name is Foo.
        EXPECT_TRUE (plays ("User/Bar"));

        press (wc::delButton);
        EXPECT_EQ (openQuestion(), "Do you want to permanently delete Bar?");
        dialogs->answer (true);
        pump();
        EXPECT_FALSE (presetFile ("User/Bar").exists());
        // Only Bar is gone; Foo, the name Bar stored, is kept.
        EXPECT_TRUE (presetFile ("User/Foo").existsAsFile());
    }

    outside.deleteRecursively();
}

TEST_F (PresetDesignationTest, NextAndPreviousPassOverPresetsThatDoNotLoad)
{
    const struct
    {
        const char* what;
        std::function<void (const juce::File&)> spoil;
        bool named;   // the message names the file passed over
    } cases[] = {
        { "B removed outside", [] (const juce::File& f) { f.deleteFile(); }, false },
        { "B no preset any more", [] (const juce::File& f) { f.replaceWithText ("<Other/>"); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeLibrary ({ { "User/A", 0.1f }, { "User/B", 0.2f }, { "User/C", 0.3f } });
        openEditor();
        pump();
        choose ("User/A");
        // B is spoiled while A plays, so Next must pass over it to reach C, and Previous must pass
        // over it back to A.
        c.spoil (presetFile ("User/B"));

        press (wc::nextButton);
        EXPECT_TRUE (plays ("User/C"));
        EXPECT_EQ (label(), "C");

        press (wc::prevButton);
        EXPECT_TRUE (plays ("User/A"));
        EXPECT_EQ (label(), "A");

        // Only a B that exists but holds no preset is reported, once per press, which gives two
        // warnings.
        EXPECT_EQ (dialogs->count ("warning"), c.named ? 2 : 0);
        if (c.named)
        {
            EXPECT_TRUE (dialogs->last ("warning")->message.contains (presetFile ("User/B").getFullPathName()));
        }

        restart();
    }

    // No other preset loads: the sound and the menu stay, and one message names them all.
    writeLibrary ({ { "User/A", 0.1f }, { "User/B", 0.2f }, { "User/C", 0.3f } });
    openEditor();
    pump();
    choose ("User/A");
    modify();
    // Both other presets now fail: B is no preset, and C is text that does not parse as XML.
    presetFile ("User/B").replaceWithText ("<Other/>");
    presetFile ("User/C").replaceWithText ("cut sh");

    press (wc::nextButton);
    // Nothing loaded: the label keeps A's mark, Feedback is still A's marker and Input Level stays
    // changed.
    EXPECT_EQ (label(), "A*");
    EXPECT_EQ (param (ParamIndex::kFBK).getValue(), markerOf ("User/A"));
    EXPECT_NE (param (ParamIndex::kINLEV).getValue(), 0.5f);
    ASSERT_EQ (dialogs->count ("warning"), 1);
    const auto message = dialogs->last ("warning")->message;
    EXPECT_TRUE (message.contains (presetFile ("User/B").getFullPathName()) && message.contains (presetFile ("User/C").getFullPathName()))
        << message;
}

TEST_F (PresetDesignationTest, AnEntryOfTheShownNameIsLoadedWhenChosen)
{
    for (const bool byNext : { false, true })
    {
        SCOPED_TRACE (byNext ? "through Next" : "through the menu");
        // Both files are named X, so the designation must follow the file chosen, not the first
        // entry of that name.
        writeLibrary ({ { "Factory/X", 0.2f }, { "User/X", 0.7f } });
        openEditor();
        pump();
        choose ("Factory/X");
        ASSERT_TRUE (plays ("Factory/X"));

        if (byNext)
            press (wc::nextButton);
        else
            choose ("User/X");

        EXPECT_TRUE (plays ("User/X"));
        EXPECT_EQ (label(), "X");
        EXPECT_EQ (menu().presetPaths[menu().presetIndex], presetFile ("User/X").getFullPathName());

        press (wc::delButton);
        EXPECT_EQ (openQuestion(), "Do you want to permanently delete X?");
        dialogs->answer (true);
        pump();
        EXPECT_FALSE (presetFile ("User/X").exists());
        // Only the designated X was deleted; the Factory file of the same name is kept.
        EXPECT_TRUE (presetFile ("Factory/X").existsAsFile());

        restart();
    }
}

TEST_F (PresetDesignationTest, ALoadClearsTheMarkAndAFailedOneKeepsIt)
{
    writeLibrary ({ { "User/A", 0.1f }, { "User/B", 0.2f }, { "User/C", 0.3f } });
    openEditor();
    pump();
    choose ("User/A");
    modify();
    ASSERT_EQ (label(), "A*");

    // A successful load clears the mark.
    choose ("User/B");
    EXPECT_EQ (label(), "B");
    EXPECT_FALSE (processor->pluginSettings->presetModified);

    presetFile ("User/C").replaceWithText ("<Other/>");
    choose ("User/C");
    // C fails to load, so the designation and the label stay on B.
    EXPECT_EQ (label(), "B") << "a failed load leaves the unchanged B unmarked";

    reopen();
    // The unmarked B survives a reopen of the editor.
    EXPECT_EQ (label(), "B");

    modify();
    choose ("User/C");
    EXPECT_EQ (label(), "B*") << "a failed load leaves the mark of a changed B";
    reopen();
    EXPECT_EQ (label(), "B*");
}

TEST_F (PresetDesignationTest, AQuestionAnsweredAfterTheDesignationChangedDoesNothing)
{
    for (const int action : { wc::resetButton, wc::delButton })
    {
        SCOPED_TRACE (action == wc::resetButton ? "Reset" : "Delete");
        writeLibrary ({ { "User/A", 0.1f }, { "User/B", 0.2f } });
        openEditor();
        pump();
        choose ("User/A");

        press (action);
        // The question is about A; the designation then moves to B, and B is changed before the
        // answer comes.
        ASSERT_NE (openQuestion(), "");
        choose ("User/B");
        modify();

        // Yes now does nothing, because the answer was for A, which no longer plays.
        dialogs->answer (true);
        pump();
        EXPECT_EQ (label(), "B*");
        EXPECT_EQ (param (ParamIndex::kFBK).getValue(), markerOf ("User/B"));
        EXPECT_NE (param (ParamIndex::kINLEV).getValue(), 0.5f) << "B's changes are kept";
        EXPECT_TRUE (presetFile ("User/A").existsAsFile() && presetFile ("User/B").existsAsFile());

        restart();
    }
}

//==============================================================================
// Random sequences of what users and the world do to presets. After every step: a label
// without the modified mark names a file that holds the sound that plays, and no file has gone
// that was neither removed outside nor named in a confirmed Delete.
TEST_F (PresetDesignationTest, RandomSequencesKeepTheLabelTrueAndLoseNoFile)
{
    // Two folders times four names, so a name may sit in both folders at once.
    const juce::StringArray folders { "Factory", "User" };
    const juce::StringArray names { "A", "B", "X", "01 - Alpha" };
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("lunaport-outside", "", false);

    /** True when the file holds every value of the sound that a preset file carries. */
    const auto holdsSound = [this] (const juce::File& file)
    {
        // A file that does not parse, such as a broken one, never holds the sound.
        const auto document = juce::parseXML (file);
        if (document == nullptr)
            return false;

        for (size_t i = 0; i < parameterTable.size(); ++i)
        {
            // kHQ and kBRKTAP are left out, so a file that differs only in these two still counts
            // as holding the sound.
            if ((int) i == ParamIndex::kHQ || (int) i == ParamIndex::kBRKTAP)
                continue;

            // Attribute names are parameter names with the spaces removed; a missing one reads as
            // -1, which no parameter value in 0..1 equals.
            const auto key = juce::String (parameterTable[i].name).removeCharacters (" ");
            if ((float) document->getDoubleAttribute (key, -1.0) != param ((int) i).getValue())
                return false;
        }

        return true;
    };

    for (const unsigned seed : { 417u, 2026u, 31u })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        // Fixed seeds repeat each run exactly, and steps lists the actions so a failure shows how
        // it was reached.
        std::mt19937 random (seed);
        // pick(n) gives 0 to n - 1 by modulo, so pick(2) == 0 is a coin toss.
        const auto pick = [&random] (int n) { return (int) (random() % (unsigned) n); };

        // Each new file gets the next marker, 0.01 apart, so no two files share a Feedback value.
        float nextMarker = 0.01f;
        std::set<juce::String> expected;   // the files that must be there
        for (const auto& folder : folders)
            for (const auto& name : names)
                if (pick (2) == 0)
                {
                    expected.insert (writeMarked (folder + "/" + name, nextMarker).getFullPathName());
                    nextMarker += 0.01f;
                }

        ASSERT_TRUE (outside.createDirectory());
        openEditor();
        pump();
        std::vector<std::string> steps;

        for (int step = 0; step < 120; ++step)
        {
            juce::String confirmedDelete;   // the name a confirmed Delete asked about
            // Copied before the action, since the action may rescan; the outside changes pick from
            // this copy.
            const auto menuEntries = menu().presetPaths;
            // StringArray's operator[] returns an empty string for an index out of range, so with
            // no entry designated this is empty.
            const auto designated = menu().presetPaths[menu().presetIndex];
            // 0 save, 1 delete, 2 reset, 3 next, 4 previous, 5 choose, 6 modify, 7 reopen; 8 to 10
            // are outside changes, so these come up three times as often as any other action.
            const auto action = pick (11);

            switch (action)
            {
                case 0: // save into the library, or now and then outside it
                {
                    // One save in five goes outside the presets folder.
                    const auto file = pick (5) == 0 ? outside.getChildFile (names[pick (names.size())] + ".orp")
                                                    : presetFile (folders[pick (2)] + "/" + names[pick (names.size())]);
                    steps.push_back ("save " + file.getFullPathName().toStdString());
                    dialogs->fileToSave = file;
                    press (wc::saveButton);
                    // Only a file that exists after the save and lies inside the presets folder
                    // joins the expected set.
                    if (file.existsAsFile() && file.isAChildOf (presetsFolder))
                        expected.insert (file.getFullPathName());
                    break;
                }
                case 1:
                case 2:
                {
                    // Three answers in four are OK.
                    const bool ok = pick (4) != 0;
                    steps.push_back (juce::String (action == 1 ? "delete" : "reset").toStdString() + (ok ? " OK" : " Cancel"));
                    press (action == 1 ? wc::delButton : wc::resetButton);
                    // A press with nothing designated opens no question, so there is nothing to
                    // answer.
                    if (openQuestion().isNotEmpty())
                    {
                        if (action == 1 && ok)
                            confirmedDelete = openQuestion().fromFirstOccurrenceOf ("delete ", false, false).upToLastOccurrenceOf ("?", false, false);
                        dialogs->answer (ok);
                        pump();
                    }
                    break;
                }
                case 3: steps.push_back ("next"); press (wc::nextButton); break;
                case 4: steps.push_back ("previous"); press (wc::prevButton); break;
                case 5:
                {
                    // Rescans first, so the pick is among the files that exist now.
                    menu().createPresetPopup();
                    if (menu().presetPaths.isEmpty())
                        break;
                    const auto index = pick (menu().presetPaths.size());
                    steps.push_back ("choose " + menu().presetPaths[index].toStdString());
                    orvanta::TQ_PresetMenu::presetMenuResult (index + 1, &menu());
                    pump();
                    break;
                }
                case 6: steps.push_back ("modify"); modify(); break;
                case 7: steps.push_back ("reopen the editor"); reopen(); break;
                default: // outside: a preset added, removed or broken, never the one that plays
                {
                    // kind 0 adds a file, 1 removes one and 2 breaks one.
                    const auto kind = pick (3);
                    if (kind == 0)
                    {
                        const auto file = presetFile (folders[pick (2)] + "/" + names[pick (names.size())]);
                        // An existing file is left alone, so its marker and the expected set stay
                        // right.
                        if (file.exists())
                            break;
                        steps.push_back ("outside: add " + file.getFullPathName().toStdString());
                        // writeMarked wants the path relative to the presets folder, without the
                        // extension.
                        writeMarked (file.getRelativePathFrom (presetsFolder).upToLastOccurrenceOf (".orp", false, false), nextMarker);
                        nextMarker += 0.01f;
                        expected.insert (file.getFullPathName());
                        break;
                    }

                    if (menuEntries.isEmpty())
                        break;
                    const juce::File file (menuEntries[pick (menuEntries.size())]);
                    // The designated file and any file that holds the current sound are spared, so
                    // the label's claim can still hold after the change.
                    if (! file.existsAsFile() || file.getFullPathName() == designated || holdsSound (file))
                        break;
                    steps.push_back ((kind == 1 ? "outside: remove " : "outside: break ") + file.getFullPathName().toStdString());
                    if (kind == 1)
                        file.deleteFile();
                    else
                        file.replaceWithText ("<Other/>");
                    // Dropped from the expected set, since it was removed or broken on purpose.
                    expected.erase (file.getFullPathName());
                    break;
                }
            }

            const auto trail = [&steps]
            {
                std::string s;
                for (const auto& line : steps)
                    s += "\n  " + line;
                return s;
            };

            // No file gone but what was removed outside or one named in a confirmed Delete.
            int deleted = 0;
            // Each expected file that is missing must carry the name of the confirmed Delete, and
            // at most one file may go per step.
            for (auto it = expected.begin(); it != expected.end();)
            {
                const juce::File file (*it);
                if (file.existsAsFile())
                {
                    ++it;
                    continue;
                }

                // ++deleted runs only once the name matches, so a second missing file of that name
                // fails here.
                ASSERT_TRUE (confirmedDelete.isNotEmpty() && file.getFileNameWithoutExtension() == confirmedDelete && ++deleted == 1)
                    << file.getFullPathName() << " has gone after:" << trail();
                it = expected.erase (it);
            }

            // An unmarked label names a file that holds the sound.
            const auto text = label();
            // Checked only for an unmarked label with an entry designated.
            if (! text.endsWith ("*") && menu().presetIndex != orvanta::TQ_PresetMenu::noEntry)
            {
                ASSERT_TRUE (juce::isPositiveAndBelow (menu().presetIndex, menu().presetPaths.size())) << trail();
                const juce::File shown (menu().presetPaths[menu().presetIndex]);
                ASSERT_EQ (text, shown.getFileNameWithoutExtension()) << trail();
                // The designated file must hold every compared value of the sound that plays.
                ASSERT_TRUE (holdsSound (shown)) << "the label says " << shown.getFullPathName() << " after:" << trail();
            }
        }

        // Removed for each seed, because the next seed recreates it with createDirectory.
        outside.deleteRecursively();
        restart();
    }
}
