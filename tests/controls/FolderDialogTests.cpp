// The product's own file dialog, shown where the system has no dialog of its own: what it
// lists (folders only, names that are not UTF-8 left out, natural order), where it starts,
// that saving stays inside the top folder, the names it refuses, the question before a file
// is replaced, and that it answers once.

#include "ControlTestSupport.h"

#include "support/MalformedFileNames.h"
#include "support/SpecialFiles.h"

#include <optional>

#include "controls/FolderDialog.h"

using namespace controltest;
using orvanta::FolderDialog;
using orvanta::FolderDialogWindow;

namespace
{
/** A presets folder "Presets" with a sub-folder "User" in a scratch folder of the test's own,
    and the answers a dialog gives. Entries under raw names go before the scratch folder. */
class FolderDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // JUCE's createDirectory also makes the missing parents, so this creates the scratch
        // folder, Presets and User together.
        ASSERT_TRUE (user.createDirectory());
    }

    void TearDown() override
    {
        // The raw-named entries are released before the scratch folder is deleted, keeping the
        // order the class comment asks for.
        rawEntries.reset();
        scratch.deleteRecursively();
    }

    /** Folders and files under `folder` named by every malformed name of the table. */
    void addMalformedNames (const juce::File& folder)
    {
        for (const auto& name : testsupport::malformedNames())
        {
            // Each malformed name gets both a folder and a ".orp" file, so the dialog is tested
            // against both kinds of entry.
            ASSERT_FALSE (rawEntries->folder (testsupport::pathBytes (folder), name.bytes).empty()) << name.what;
            ASSERT_FALSE (rawEntries->file (testsupport::pathBytes (folder), name.bytes + ".orp").empty()) << name.what;
        }
    }

    /** Typing a name: the editor tells the dialog asynchronously. */
    static void type (FolderDialog& dialog, const juce::String& name)
    {
        dialog.nameEditor.setText (name, juce::sendNotification);
        // The change reaches the dialog asynchronously, so pending messages are pumped before the
        // test reads the dialog's state.
        pumpPending();
    }

    void listen (FolderDialog& dialog)
    {
        // Every answer is recorded, so a test can check that exactly one arrived or none did.
        dialog.onFinished = [this] (const juce::File& f) { answers.push_back (f); };
    }

    std::unique_ptr<FolderDialog> saving (const juce::File& start)
    {
        auto dialog = FolderDialog::forSaving (top, start, ".orp");
        listen (*dialog);
        return dialog;
    }

    // A child name that does not yet exist keeps each test's folder apart from the others and from
    // earlier runs.
    juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("folder-dialog", "", false);
    juce::File top = scratch.getChildFile ("Presets");
    juce::File user = top.getChildFile ("User");
    std::unique_ptr<testsupport::RawNamedEntries> rawEntries = std::make_unique<testsupport::RawNamedEntries>();
    std::vector<juce::File> answers;
};
} // namespace

TEST_F (FolderDialogTest, ListsTheSubFoldersAsTheyAreNamedInNaturalOrderAndLeavesOutNamesThatAreNotUtf8)
{
    const juce::String accented (juce::CharPointer_UTF8 ("\xc3\x89" "chos"));

    // Mixed case, a digit run and a name without an ASCII first letter together exercise all three
    // ordering rules.
    for (const auto& name : { juce::String ("Drums 10"), juce::String ("drums 9"), juce::String ("Ambient"), accented })
        ASSERT_TRUE (user.getChildFile (name).createDirectory());
    ASSERT_TRUE (user.getChildFile ("Lead.orp").create());
    // The link points at a folder, so it is listed like one, as "Linked". The regular file above
    // is not listed.
    ASSERT_TRUE (user.getChildFile ("Ambient").createSymbolicLink (user.getChildFile ("Linked"), false));
    addMalformedNames (user);

    // The preset menu's natural order: digit runs by value, letters regardless of case, and
    // what is no ASCII letter or digit before them.
    const auto expected = accented + "|Ambient|drums 9|Drums 10|Linked";

    // Both kinds of dialog, opened on User, must show the same listing.
    for (const auto& dialog : { FolderDialog::forSaving (top, user, ".orp"), FolderDialog::forFolder (user) })
    {
        EXPECT_EQ (dialog->getCurrentFolder(), user);
        EXPECT_EQ (dialog->getListedNames().joinIntoString ("|"), expected) << "folders only, the link to one included";
        // Five rows are the four folders plus the link. The file and every malformed name are left
        // out.
        EXPECT_EQ (dialog->folderList.getModel()->getNumRows(), 5);

        // Painting every row and the dialog reads no name it should not.
        const auto shot = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
        // The snapshot paints every row, including those next to the left-out names.
        EXPECT_EQ (shot.getWidth(), FolderDialog::dialogWidth);
    }
}

TEST_F (FolderDialogTest, SavingGoesIntoSubFoldersAndBackButNeverAboveTheTopFolder)
{
    ASSERT_TRUE (user.getChildFile ("Drums").createDirectory());
    // The malformed names in the top folder must not appear, so the top listing is exactly "User".
    addMalformedNames (top);
    auto dialog = saving (user.getChildFile ("Old.orp"));

    EXPECT_EQ (dialog->getCurrentFolder(), user);
    // The start file's name without its extension fills the name field.
    EXPECT_EQ (dialog->nameEditor.getText(), "Old") << "the last preset's name, as the system's dialogs offer it";
    EXPECT_TRUE (dialog->upButton.isEnabled());

    // The button's click is handled asynchronously, so messages are pumped before the folder is
    // checked.
    dialog->upButton.triggerClick();
    pumpPending();
    EXPECT_EQ (dialog->getCurrentFolder(), top);
    EXPECT_EQ (dialog->getListedNames(), juce::StringArray ("User"));
    EXPECT_FALSE (dialog->upButton.isEnabled());
    // Calling goUp directly at the top folder must do nothing, just as the disabled button does.
    dialog->goUp();
    EXPECT_EQ (dialog->getCurrentFolder(), top) << "never above the top folder";

    // Row 0 is "User", the only entry in the top folder. This leads back down to the folder that
    // holds Drums.
    dialog->openListedFolder (0);
    dialog->openListedFolder (dialog->getListedNames().indexOf ("Drums"));
    EXPECT_EQ (dialog->getCurrentFolder(), user.getChildFile ("Drums"));
    // A row index past the listing leaves the current folder unchanged.
    dialog->openListedFolder (5);   // no such row
    EXPECT_EQ (dialog->getCurrentFolder(), user.getChildFile ("Drums"));

    type (*dialog, "Kick");
    EXPECT_TRUE (answers.empty());
    dialog->confirmButton.triggerClick();
    pumpPending();
    ASSERT_EQ (answers.size(), 1u);
    // The extension is added to the typed name, and the file goes into the folder now shown, not
    // the one the dialog started in.
    EXPECT_EQ (answers[0], user.getChildFile ("Drums/Kick.orp"));
}

TEST_F (FolderDialogTest, StartsWhereTheLastPresetWasSavedWhenThatLiesInTheTopFolder)
{
    ASSERT_TRUE (user.getChildFile ("Old.orp").create());
    // "Presets2" starts with the same characters as "Presets". A prefix test on the path strings
    // would wrongly count it as inside the top folder.
    ASSERT_TRUE (scratch.getChildFile ("Presets2").createDirectory());

    const struct
    {
        const char* what;
        juce::File start;
        juce::File expectedFolder;
        const char* expectedName;
    } cases[] = {
        { "the user folder", user, user, "" },
        { "a preset saved there", user.getChildFile ("Old.orp"), user, "Old" },
        { "a preset since deleted", user.getChildFile ("New.orp"), user, "New" },
        { "the top folder", top, top, "" },
        { "a folder since deleted", top.getChildFile ("Gone/x.orp"), top, "" },
        { "a folder whose name starts like the top folder's", scratch.getChildFile ("Presets2/x.orp"), top, "" },
        { "a file outside", scratch.getChildFile ("x.orp"), top, "" },
        { "nothing", juce::File(), top, "" },
    };

    for (const auto& c : cases)
    {
        const auto dialog = saving (c.start);
        EXPECT_EQ (dialog->getCurrentFolder(), c.expectedFolder) << c.what;
        EXPECT_EQ (dialog->nameEditor.getText(), c.expectedName) << c.what;
    }

    // Without a presets folder there is nowhere to save.
    const auto dialog = FolderDialog::forSaving (scratch.getChildFile ("Missing"), {}, ".orp");
    // With no top folder, even a valid name gives no choice and keeps Save disabled.
    type (*dialog, "Kick");
    EXPECT_EQ (dialog->getChoice(), juce::File());
    EXPECT_FALSE (dialog->confirmButton.isEnabled());
}

TEST_F (FolderDialogTest, ANameThatWouldLeaveTheFolderIsRefused)
{
    const struct
    {
        juce::String typed;
        juce::String fileName;   // empty: refused
    } cases[] = {
        { "", "" },
        { ".", "" },
        { "..", "" },
        { ".orp", "" },
        { "..orp", "" },
        { "...orp", "" },
        { "a/b", "" },
        { "../Up", "" },
        { "/tmp/x", "" },
        { juce::String::repeatedString ("x", 252), "" },
        { "Kick", "Kick.orp" },
        { "Kick.orp", "Kick.orp" },
        { "Kick.ORP", "Kick.ORP" },
        { "Kick.Orp", "Kick.Orp" },
        { "..Kick", "..Kick.orp" },
        { "~", "~.orp" },
        { " Pad ", " Pad .orp" },
        { juce::String::repeatedString ("x", 251), juce::String::repeatedString ("x", 251) + ".orp" },
    };

    // With the ".orp" extension added, 251 x's make a 255-character name and are accepted, while
    // 252 would make 256 and are refused. Typed extensions in any case are kept as typed. Names
    // like ".orp", "..orp" and "...orp" are refused.
    auto dialog = saving (user);

    for (const auto& c : cases)
    {
        // The static name rule is checked on its own and again through the dialog, which must
        // apply it the same way.
        EXPECT_EQ (FolderDialog::fileNameFor (c.typed, ".orp"), c.fileName) << c.typed;

        type (*dialog, c.typed);
        const auto expected = c.fileName.isEmpty() ? juce::File() : juce::File (user.getFullPathName() + "/" + c.fileName);
        EXPECT_EQ (dialog->getChoice(), expected) << c.typed;
        EXPECT_EQ (dialog->confirmButton.isEnabled(), c.fileName.isNotEmpty()) << c.typed;
    }

    type (*dialog, "../Up");
    dialog->confirm();
    // The refused name was kept in the field, so confirm must not answer.
    EXPECT_TRUE (answers.empty()) << "a refused name gives no answer";
}

TEST_F (FolderDialogTest, AnExistingFileIsReplacedOnlyAfterTheDialogAsked)
{
    ASSERT_TRUE (user.getChildFile ("B.orp").create());
    ASSERT_TRUE (user.getChildFile ("Folder.orp").createDirectory());
    auto dialog = saving (user);

    type (*dialog, "Folder");
    // A folder named Folder.orp takes the name, so Save is disabled rather than offering to
    // replace it.
    EXPECT_FALSE (dialog->confirmButton.isEnabled()) << "a folder of that name cannot be replaced";

    type (*dialog, "B");
    // The first confirm on an existing file only asks the question and gives no answer.
    dialog->confirmButton.triggerClick();
    pumpPending();
    EXPECT_TRUE (answers.empty());
    EXPECT_EQ (dialog->getQuestion(), "B.orp already exists. Do you want to replace it?");
    EXPECT_EQ (dialog->confirmButton.getButtonText(), "Replace");
    dialog->folderList.selectRow (0);
    // The dialog with its question showing is saved as an image under the name
    // "save-dialog-question".
    writeSnapshot (dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f), "save-dialog-question");

    // Typing again (or going elsewhere) takes the question back.
    type (*dialog, "B ");
    type (*dialog, "B");
    // Changing the name and typing it back takes the question away, so the button says Save again.
    EXPECT_EQ (dialog->getQuestion(), "");
    EXPECT_EQ (dialog->confirmButton.getButtonText(), "Save");
    dialog->confirm();
    dialog->upButton.triggerClick();
    pumpPending();
    // The confirm above asked again, and moving up to the top folder must clear that question too.
    EXPECT_EQ (dialog->getQuestion(), "");
    // Row 0 of the top folder is User, so this returns to the folder holding B.orp.
    dialog->openListedFolder (0);

    // After the folder change, one confirm only asks again. The second confirm, through a click,
    // finally answers with B.orp.
    dialog->confirm();
    EXPECT_TRUE (answers.empty());
    dialog->confirmButton.triggerClick();
    pumpPending();
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0], user.getChildFile ("B.orp"));
}

TEST_F (FolderDialogTest, WhatTheNameMeetsInTheFolderDecidesWhetherItCanBeSaved)
{
    using testsupport::SpecialKind;

    const struct
    {
        const char* what;
        juce::String entry;                // made in User before the dialog opens
        // std::nullopt means an empty regular file is made instead of a special entry.
        std::optional<SpecialKind> kind;   // nothing: an empty regular file
        juce::String typed;
        bool asksToReplace;                // else: Save stays disabled, saying why
    } cases[] = {
        { "the extension typed in capitals", "Typed.ORP", std::nullopt, "Typed.ORP", true },
        { "a socket", "x.orp", SpecialKind::socket, "x", true },
        { "a FIFO", "x.orp", SpecialKind::fifo, "x", true },
        { "a folder", "x.orp", SpecialKind::folder, "x", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto entry = user.getChildFile (c.entry);
        // Each case makes its entry in User before a new dialog opens, so the dialog meets it from
        // the start.
        ASSERT_TRUE (c.kind.has_value() ? testsupport::makeSpecialEntry (entry, *c.kind) : entry.create());

        answers.clear();
        auto dialog = saving (user);
        type (*dialog, c.typed);
        EXPECT_EQ (dialog->confirmButton.isEnabled(), c.asksToReplace);
        // The first confirm asks the question when replacing is possible. With a folder in the way
        // it leaves a problem message instead.
        dialog->confirm();

        if (c.asksToReplace)
        {
            EXPECT_EQ (dialog->getQuestion(), c.entry + " already exists. Do you want to replace it?");
            dialog->confirm();
            ASSERT_EQ (answers.size(), 1u);
            EXPECT_EQ (answers[0], entry);
        }
        else
        {
            EXPECT_TRUE (answers.empty());
            EXPECT_EQ (dialog->getProblem(), "A folder named " + c.entry + " is here.");
        }

        // The dialog is destroyed before the entry is removed, and each case starts with cleared
        // answers.
        dialog.reset();
        testsupport::removeSpecialEntry (entry);
    }

    // The folder shown removed while the dialog is open: Save says why it cannot save.
    const auto gone = user.getChildFile ("Gone");
    ASSERT_TRUE (gone.createDirectory());
    answers.clear();
    auto dialog = saving (gone);
    type (*dialog, "Late");
    ASSERT_TRUE (dialog->confirmButton.isEnabled());
    // The folder vanishes after Save was enabled, so the check has to happen again when the click
    // arrives.
    ASSERT_TRUE (gone.deleteRecursively());

    dialog->confirmButton.triggerClick();
    pumpPending();
    EXPECT_TRUE (answers.empty());
    EXPECT_FALSE (dialog->confirmButton.isEnabled());
    EXPECT_EQ (dialog->getProblem(), "This folder no longer exists.");
}

TEST_F (FolderDialogTest, TheFolderChooserAnswersTheSelectedFolderElseTheOneShown)
{
    ASSERT_TRUE (scratch.getChildFile ("Chosen").createDirectory());
    addMalformedNames (scratch);
    auto dialog = FolderDialog::forFolder (scratch);
    listen (*dialog);

    // Only the two real folders are listed; the malformed names are left out.
    EXPECT_EQ (dialog->getListedNames(), juce::StringArray ({ "Chosen", "Presets" }));
    EXPECT_FALSE (dialog->nameEditor.isVisible());
    EXPECT_EQ (dialog->confirmButton.getButtonText(), "Choose");
    // With no row selected, the answer is the folder shown.
    EXPECT_EQ (dialog->getChoice(), scratch);

    dialog->folderList.selectRow (0);
    EXPECT_EQ (dialog->getChoice(), scratch.getChildFile ("Chosen"));
    dialog->folderList.deselectAllRows();
    EXPECT_EQ (dialog->getChoice(), scratch);

    // Up goes as far as the root folder.
    for (int i = 0; i < 64 && dialog->upButton.isEnabled(); ++i)
        dialog->goUp();
    // The loop above is capped at 64 steps, so an Up button that never turns off cannot loop
    // forever.
    EXPECT_EQ (dialog->getCurrentFolder(), juce::File ("/"));
    EXPECT_FALSE (dialog->upButton.isEnabled());

    // A start folder that does not exist opens the chooser at the root.
    EXPECT_EQ (FolderDialog::forFolder (scratch.getChildFile ("missing"))->getCurrentFolder(), juce::File ("/"));

    dialog->folderList.selectRow (dialog->getListedNames().indexOf ("tmp"));
    dialog->confirmButton.triggerClick();
    pumpPending();
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0], juce::File ("/tmp"));
}

TEST_F (FolderDialogTest, CancelEscapeAndTheCloseButtonAnswerNothingChosenOnce)
{
    for (int way = 0; way < 3; ++way)
    {
        answers.clear();
        FolderDialogWindow window ("Save Preset", FolderDialog::forSaving (top, user, ".orp"),
                                   [this] (const juce::File& f) { answers.push_back (f); });
        auto& dialog = window.getDialog();
        type (dialog, "Kick");

        EXPECT_EQ (window.getName(), "Save Preset");
        EXPECT_TRUE (window.isVisible());
        // The window is placed on the desktop only when a display is available.
        EXPECT_EQ (window.isOnDesktop(), hasDisplay());
        EXPECT_TRUE (window.isAlwaysOnTop());
        EXPECT_EQ (window.getContentComponent()->getWidth(), FolderDialog::dialogWidth);

        if (way == 0)
            dialog.cancelButton.triggerClick();
        else if (way == 1)
            dialog.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            window.closeButtonPressed();

        pumpPending();
        ASSERT_EQ (answers.size(), 1u) << way;
        EXPECT_EQ (answers[0], juce::File()) << way;
        EXPECT_FALSE (window.isVisible()) << way;

        // Once the dialog has answered, later confirm and cancel calls add nothing.
        dialog.confirm();
        dialog.cancel();
        EXPECT_EQ (answers.size(), 1u) << "one answer only";
    }

    // Deleted while open (its owner went): no answer at all.
    answers.clear();
    auto window = std::make_unique<FolderDialogWindow> ("Save Preset", FolderDialog::forSaving (top, user, ".orp"),
                                                        [this] (const juce::File& f) { answers.push_back (f); });
    // Destroying the window before it answers must not call the callback.
    window.reset();
    pumpPending();
    EXPECT_TRUE (answers.empty());
}
