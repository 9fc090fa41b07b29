/*
 * Tests the settings dialog against a settings record: its layout and first values, a path row
 * filled from its folder chooser, Save writing into the record and the XML file, a refused write,
 * Cancel, a row destroyed while its chooser runs, and the window that hosts the dialog. SetUp
 * loads the record from scratch, which also writes the settings file. makeDialog places the dialog
 * in a plain component standing in for its window, so the effect of Save or Cancel on visibility
 * can be read from that component. Notices go to noticePresenter, which here records "title|text"
 * strings instead of showing anything. TearDown deletes the file and the scratch folder, so the
 * next test finds neither.
 */
#include "ControlTestSupport.h"

#include "controls/TQ_SettingsWindow.h"
#include "services/XmlFiles.h"

using namespace controltest;
using orvanta::pathSetting;
using orvanta::SettingsGUI;

namespace
{
/** A settings record as the processor has it after start (folders under the test program's
    temporary data folder, the file written), the dialog built for it inside a stand-in for
    its document window, and the notices it shows. The settings file is removed again at the
    end, so every test starts from the defaults. */
class SettingsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is removed first, so the load starts from defaults and not from a file an
        // earlier test left behind; the assertion then shows that loading writes the file again.
        removeSettingsFile();
        loadPluginSettings (settings);
        ASSERT_TRUE (settingsFile().existsAsFile());
    }

    void TearDown() override
    {
        if (dialogWindow != nullptr)
            dialogWindow->removeAllChildren();

        gui.reset();
        dialogWindow.reset();
        removeSettingsFile();
        scratch.deleteRecursively();
    }

    SettingsGUI& makeDialog()
    {
        // Each call replaces both the window and the dialog. The dialog is built from the
        // fixture's record, so record values a test sets before this call appear in the dialog,
        // and Save writes back into that same record.
        dialogWindow = std::make_unique<juce::Component>();
        gui = std::make_unique<SettingsGUI> (settings);
        dialogWindow->setSize (SettingsGUI::panelWidth, SettingsGUI::panelHeight);
        dialogWindow->addAndMakeVisible (*gui);
        dialogWindow->setVisible (true);
        // Set after construction, so every notice the dialog shows from now on is recorded in the
        // same "title|text" form as expectedNotice.
        gui->noticePresenter = [this] (const juce::String& title, const juce::String& text) { notices.add (title + "|" + text); };
        return *gui;
    }

    // The folder and the file name are joined with no separator, so settingsPath is expected to
    // end with its own slash, as all the paths in these tests do.
    juce::File settingsFile() const { return juce::File (settings.settingsPath + settings.settingsFileName); }

    std::unique_ptr<juce::XmlElement> readSettingsFile() const
    {
        // Null when the file is missing or cannot be parsed, which is why callers assert on the
        // result before reading it.
        return juce::parseXML (settingsFile());
    }

    void removeSettingsFile()
    {
        // A fresh default record gives the default location, so the right file is deleted even
        // after a test has changed the fixture's record.
        PluginSettings defaults;
        loadPluginSettings (defaults);
        juce::File (defaults.settingsPath + defaults.settingsFileName).deleteFile();
    }

    /** A click as the user makes it: the button's own click handling, then its listeners. */
    static void click (juce::Button& button)
    {
        // triggerClick queues the click on the message thread; pumpPending delivers it, so the
        // listeners have run by the time click returns.
        button.triggerClick();
        pumpPending();
    }

    // The notice a successful save must produce: the plugin's name as the title, then the dialog's
    // restartNotice, joined the way the presenter above joins them.
    const juce::String expectedNotice = juce::String ("Lunaport VX417|") + SettingsGUI::restartNotice;

    PluginSettings settings;
    std::unique_ptr<juce::Component> dialogWindow;
    std::unique_ptr<SettingsGUI> gui;
    juce::StringArray notices;
    // getNonexistentChildFile picks a name not yet on disk. The folder is created only when a test
    // makes something inside it, and TearDown deletes it recursively.
    juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("settings-dialog", "", false);
};
} // namespace

TEST_F (SettingsDialogTest, ShowsThePresetsRowAndTwoOptionsWithTheRecordsValues)
{
    // Set before makeDialog, so these values can reach the controls only through the dialog's
    // constructor.
    settings.samplesPath = "/somewhere/Samples/";
    settings.newsfeedDisabled = true;
    settings.guiSizeSaved = false;
    settings.usingLegacyParameters = true;
    auto& dialog = makeDialog();

    EXPECT_EQ (dialog.getWidth(), 400);
    EXPECT_EQ (dialog.getHeight(), 300);

    struct RowCase
    {
        pathSetting* row;
        const char* caption;
        juce::String path;
        bool visible;
        juce::Rectangle<int> bounds;
    };

    // Hidden rows are laid out too, so their bounds are checked along with the visible row.
    const RowCase rows[] = {
        { &dialog.settingsRow, "Settings:", settings.settingsPath, false, { 0, 50, 400, 30 } },
        { &dialog.presetsRow, "Presets:", settings.presetsPath, true, { 0, 80, 400, 30 } },
        { &dialog.samplesRow, "Samples:", "/somewhere/Samples/", false, { 0, 140, 400, 30 } },
        { &dialog.irRow, "IR:", settings.irFilesPath, false, { 0, 170, 400, 30 } },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.caption);
        EXPECT_EQ (r.row->pathLabel.getText(), r.caption);
        EXPECT_EQ (r.row->path, r.path);
        EXPECT_EQ (r.row->pathEditor.getText(), r.path);
        EXPECT_EQ (r.row->isVisible(), r.visible);
        EXPECT_EQ (r.row->getBounds(), r.bounds);
        // Every path editor is read-only and shows no caret, so a path can change only through the
        // row's browse button.
        EXPECT_TRUE (r.row->pathEditor.isReadOnly());
        EXPECT_FALSE (r.row->pathEditor.isMultiLine() || r.row->pathEditor.isCaretVisible());
        EXPECT_EQ (r.row->browseButton.getButtonText(), "...");
        // Bounds are relative to each row, so the same rectangle holds for all four buttons.
        EXPECT_EQ (r.row->browseButton.getBounds(), juce::Rectangle<int> (336, 8, 31, 24));
    }

    // The default presets folder comes from loadPluginSettings and ends in a per-plugin folder,
    // with the trailing slash every path here carries.
    EXPECT_TRUE (settings.presetsPath.endsWith ("/Orvanta/Presets/Lunaport VX417/"));

    struct ToggleCase
    {
        juce::ToggleButton* toggle;
        const char* text;
        bool ticked, visible;
        juce::Rectangle<int> bounds;
    };

    // The legacy toggle is hidden but still ticked from the record; a later test relies on Save
    // carrying its value through.
    const ToggleCase toggles[] = {
        { &dialog.newsfeedToggle, "Disable Newsfeed", true, true, { 10, 220, 200, 20 } },
        { &dialog.guiSizeToggle, "Save GUI Size", false, true, { 200, 220, 150, 20 } },
        { &dialog.legacyToggle, "Use Legacy Parameters", true, false, { 10, 190, 200, 20 } },
    };

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.text);
        EXPECT_EQ (t.toggle->getButtonText(), t.text);
        EXPECT_EQ (t.toggle->getToggleState(), t.ticked);
        EXPECT_EQ (t.toggle->isVisible(), t.visible);
        EXPECT_EQ (t.toggle->getBounds(), t.bounds);
    }

    EXPECT_EQ (dialog.pathsLabel.getText(), "PATHS");
    EXPECT_EQ (dialog.noteLabel.getText(), "(Please restart the plugin after saving)");
    EXPECT_EQ (dialog.noteLabel.getName(), "noteLabel");
    EXPECT_TRUE (dialog.noteLabel.getFont().isItalic());
    EXPECT_EQ (dialog.saveButton.getName(), "saveButton");
    EXPECT_EQ (dialog.saveButton.getButtonText(), "Save");
    EXPECT_EQ (dialog.saveButton.getBounds(), juce::Rectangle<int> (110, 260, 80, 24));
    EXPECT_EQ (dialog.cancelButton.getName(), "cancelButton");
    EXPECT_EQ (dialog.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (200, 260, 80, 24));

    const auto shot = dialog.createComponentSnapshot (dialog.getLocalBounds(), false, 1.0f);
    writeSnapshot (shot, "settings-dialog");
    // The pixel lies near the right edge, a few rows above the first row (which starts at y 50),
    // so it tests the panel's own background.
    EXPECT_EQ (shot.getPixelAt (395, 45), juce::Colour (0xff393a3c));

    // The flags decide what shows; the window may change them before it opens the dialog.
    dialog.showSamplesRow = true;
    // updateRowVisibility applies the two flags. The test sets both and then calls it, and expects
    // the visibility of the two rows to swap.
    dialog.showPresetsRow = false;
    dialog.updateRowVisibility();
    EXPECT_TRUE (dialog.samplesRow.isVisible());
    EXPECT_FALSE (dialog.presetsRow.isVisible());
}

TEST_F (SettingsDialogTest, ChosenFolderFillsTheRowWithOneSlashAndSaveWritesIt)
{
    auto& dialog = makeDialog();
    auto& row = dialog.presetsRow;
    const auto before = row.path;
    ASSERT_TRUE (scratch.getChildFile ("My Presets").createDirectory());

    struct EditorWatcher : public juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
        int changes = 0;
    } watcher;
    // Counts the editor's change notifications, to show that only a chosen folder updates the
    // editor's text.
    row.pathEditor.addListener (&watcher);

    // The cases run in order on the same row. An empty File stands for a cancelled chooser. The
    // third case cancels after a folder was chosen: the chosen path stays, and the change count
    // stays at 1, so a cancel sends no text change.
    const struct
    {
        juce::File chosen;
        juce::String expectedPath;
        int notifications;
    } cases[] = {
        { {}, before, 0 },   // cancelled: nothing changes
        { scratch.getChildFile ("My Presets"), scratch.getChildFile ("My Presets").getFullPathName() + "/", 1 },
        { {}, scratch.getChildFile ("My Presets").getFullPathName() + "/", 1 },
    };

    for (const auto& c : cases)
    {
        // The lambda holds c by reference. That is enough, because the chooser is called only
        // during this iteration's click.
        row.folderChooser = [&] { return c.chosen; };
        click (row.browseButton);
        EXPECT_EQ (row.path, c.expectedPath);
        EXPECT_EQ (row.pathEditor.getText(), c.expectedPath);
        EXPECT_EQ (watcher.changes, c.notifications);
    }

    // The watcher is a local but the row outlives it until TearDown, so the listener is removed
    // before the watcher goes out of scope.
    row.pathEditor.removeListener (&watcher);

    // Save copies the row's path into the record and the file, both checked below.
    click (dialog.saveButton);
    EXPECT_EQ (settings.presetsPath, row.path);
    const auto xml = readSettingsFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetsPath"), scratch.getChildFile ("My Presets").getFullPathName() + "/");
}

// Two toggles are clicked, then Save. Values the dialog does not show (custom settings, the hidden
// legacy option, the samples path, savedWidth) must reach the file unchanged, next to the clicked
// options.
TEST_F (SettingsDialogTest, SaveWritesRowsAndOptionsKeepsHiddenValuesAndShowsTheNotice)
{
    settings.customSettings.add ({ "meterBallistics", 0.25 });
    settings.customSettings.add ({ "legacyOffset", -3.0 });
    settings.usingLegacyParameters = true;   // hidden toggle: carried through unchanged
    settings.samplesPath = "/elsewhere/Samples/";
    // savedWidth has no control in the dialog; the file must still carry 1500.
    settings.savedWidth = 1500;
    auto& dialog = makeDialog();

    // Each click flips its toggle. Both start unticked here, because the record is left at its
    // defaults for these options.
    click (dialog.newsfeedToggle);
    click (dialog.guiSizeToggle);
    EXPECT_TRUE (dialog.newsfeedToggle.getToggleState());
    EXPECT_TRUE (dialog.guiSizeToggle.getToggleState());
    EXPECT_FALSE (settings.newsfeedDisabled) << "nothing reaches the record before Save";

    click (dialog.saveButton);

    EXPECT_FALSE (dialogWindow->isVisible()) << "Save hides the dialog's window";
    EXPECT_EQ (notices, juce::StringArray (expectedNotice));

    const auto xml = readSettingsFile();
    ASSERT_NE (xml, nullptr);

    // True booleans appear as "1". Paths appear exactly as the record holds them.
    const struct
    {
        const char* attribute;
        juce::String value;
    } expected[] = {
        { "pluginName", "Lunaport VX417" },
        { "newsfeedDisabled", "1" },
        { "guiSizeSaved", "1" },
        { "usingLegacyParameters", "1" },
        { "samplesPath", "/elsewhere/Samples/" },
        { "settingsPath", settings.settingsPath },
        { "irFilesPath", settings.irFilesPath },
        { "savedWidth", "1500" },
    };

    for (const auto& e : expected)
        EXPECT_EQ (xml->getStringAttribute (e.attribute), e.value) << e.attribute;

    // Custom settings are written as attributes of one child element, with each name as its own
    // attribute.
    const auto* custom = xml->getChildByName ("CUSTOM_SETTINGS");
    ASSERT_NE (custom, nullptr);
    EXPECT_DOUBLE_EQ (custom->getDoubleAttribute ("meterBallistics"), 0.25);
    EXPECT_DOUBLE_EQ (custom->getDoubleAttribute ("legacyOffset"), -3.0);

    // A fresh read of the file gives the record the dialog saved.
    PluginSettings reread;
    loadPluginSettings (reread);
    EXPECT_TRUE (reread.newsfeedDisabled && reread.guiSizeSaved && reread.usingLegacyParameters);
}

// The file is deleted after the dialog is built. Save must then recreate it with exactly the text
// the load wrote, so an unchanged record writes the same file again. The restart notice is shown
// even though nothing changed.
TEST_F (SettingsDialogTest, SaveWithNothingChangedRewritesTheSameFileAndStillShowsTheNotice)
{
    auto& dialog = makeDialog();
    const auto before = settingsFile().loadFileAsString();
    ASSERT_TRUE (settingsFile().deleteFile());

    click (dialog.saveButton);

    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (settingsFile().loadFileAsString(), before);
    EXPECT_EQ (notices, juce::StringArray (expectedNotice));
}

TEST_F (SettingsDialogTest, ASaveTheFileRefusesSaysSoAndKeepsTheRecordAsTheFileHasIt)
{
    // Values another tool put into the file, of a size the product's rewrite cannot hold.
    for (int i = 0; i < 9; ++i)
        settings.customSettings.add ({ "v" + juce::String (i) + juce::String::repeatedString ("x", 1024 * 1024), 1.0 });

    auto& dialog = makeDialog();
    const auto fileBefore = settingsFile().loadFileAsString();
    const auto presetsBefore = settings.presetsPath;
    click (dialog.newsfeedToggle);
    // Only the row's path member is changed, without the editor. Save copies that member, so a
    // successful save would change presetsPath.
    dialog.presetsRow.path = "/elsewhere/Presets/";

    click (dialog.saveButton);

    ASSERT_EQ (notices.size(), 1);
    // A refused save shows one notice in place of the restart notice. The notice says the settings
    // were not saved and names the file.
    EXPECT_NE (notices[0], expectedNotice) << "no restart notice for settings that were not saved";
    EXPECT_TRUE (notices[0].contains ("not saved")) << notices[0];
    EXPECT_TRUE (notices[0].contains (settingsFile().getFullPathName())) << notices[0];
    EXPECT_EQ (settingsFile().loadFileAsString(), fileBefore);
    EXPECT_FALSE (settings.newsfeedDisabled) << "the record keeps what the file holds";
    EXPECT_EQ (settings.presetsPath, presetsBefore);
    EXPECT_TRUE (dialogWindow->isVisible()) << "the dialog stays, with the user's choices, for another try";
    EXPECT_TRUE (dialog.newsfeedToggle.getToggleState());
}

TEST_F (SettingsDialogTest, CancelHidesTheDialogAndKeepsWhatItShowsForALaterSave)
{
    auto& dialog = makeDialog();
    const auto fileBefore = settingsFile().loadFileAsString();

    // Clicking the toggle only changes the control; Cancel then must leave the record, the file
    // and the notices untouched.
    click (dialog.guiSizeToggle);
    click (dialog.cancelButton);

    EXPECT_FALSE (dialogWindow->isVisible());
    EXPECT_FALSE (settings.guiSizeSaved) << "Cancel writes nothing into the record";
    EXPECT_EQ (settingsFile().loadFileAsString(), fileBefore);
    EXPECT_TRUE (notices.isEmpty());

    dialogWindow->setVisible (true);   // opened again
    EXPECT_TRUE (dialog.guiSizeToggle.getToggleState()) << "nothing is reverted";

    // A Save after reopening writes the choice that Cancel left in the control.
    click (dialog.saveButton);
    EXPECT_TRUE (settings.guiSizeSaved);
    EXPECT_EQ (readSettingsFile()->getStringAttribute ("guiSizeSaved"), "1");
}

TEST_F (SettingsDialogTest, ARowDeletedWhileItsChooserIsOpenIsLeftAlone)
{
    auto& dialog = makeDialog();
    // The row is owned separately from the dialog and added as a hidden child, so the test can
    // destroy it while it is still in the dialog.
    auto row = std::make_unique<pathSetting>();
    dialog.addChildComponent (*row);

    // The chooser waits for the user while the message loop runs; the editor closes meanwhile.
    row->folderChooser = [&]
    {
        const auto chosen = scratch;   // the closure goes with the row
        // release gives ownership to the queued deletion alone, so unique_ptr will not delete the
        // row a second time.
        auto* doomed = row.release();
        juce::MessageManager::callAsync ([doomed] { delete doomed; });
        // Pumping runs the queued delete while buttonClicked is still on the stack, so the row is
        // gone before the chooser returns its folder.
        pumpPending();
        return chosen;
    };

    auto* raw = row.get();
    // buttonClicked is called directly, not through click(), so the deletion happens inside this
    // one synchronous call.
    raw->buttonClicked (&raw->browseButton);   // must not write into the deleted row
    // A null row shows the chooser closure really ran and the deletion happened.
    EXPECT_EQ (row, nullptr);
}

// The settings window stays off the desktop until openSettingsWindow. It then opens always on top,
// holding the dialog as its content and centred over its owner. Save hides it and shows the same
// notice as the bare dialog.
TEST_F (SettingsDialogTest, SettingsWindowOpensOverItsOwnerAndSavesWithOrWithoutADisplay)
{
    juce::Component owner;
    // The owner's centre is 100 + 600 / 2 = 400 across and 100 + 400 / 2 = 300 down, the point the
    // window must centre on, within 2 px.
    owner.setBounds (100, 100, 600, 400);
    orvanta::TQ_SettingsWindow settingsWindow (owner, settings);
    auto& documentWindow = settingsWindow.documentWindow;
    // The presenter is replaced on the window's own dialog, so its notice is recorded like the
    // fixture dialog's.
    settingsWindow.settingsGUI.noticePresenter = [this] (const juce::String& title, const juce::String& text)
    {
        notices.add (title + "|" + text);
    };

    EXPECT_EQ (settingsWindow.ownerWindow, &owner);
    EXPECT_FALSE (documentWindow.isVisible());
    EXPECT_FALSE (documentWindow.isOnDesktop()) << "not before it is opened";

    settingsWindow.openSettingsWindow();
    // Without a display the window is never put on the desktop, but it still counts as visible and
    // can still be saved from.
    EXPECT_EQ (documentWindow.isOnDesktop(), hasDisplay());
    EXPECT_TRUE (documentWindow.isVisible());
    EXPECT_TRUE (documentWindow.isAlwaysOnTop());
    EXPECT_EQ (documentWindow.getContentComponent(), &settingsWindow.settingsGUI);
    EXPECT_EQ (settingsWindow.settingsGUI.getParentComponent(), &documentWindow);
    EXPECT_NEAR (documentWindow.getScreenBounds().getCentreX(), 400, 2);
    EXPECT_NEAR (documentWindow.getScreenBounds().getCentreY(), 300, 2);

    click (settingsWindow.settingsGUI.saveButton);
    EXPECT_FALSE (documentWindow.isVisible()) << "Save hides the document window";
    EXPECT_EQ (notices, juce::StringArray (expectedNotice));
}
