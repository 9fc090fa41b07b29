// The editor on a real desktop: the operating system's message boxes and the save dialog as
// the product shows them (its own, as the test PATH hides the system's), the main menu's popup, and the resize corner under the pointer. These
// tests move the X pointer, so they run on an X server of their own: ctest runs them as
// editor_tests_display under xvfb-run with LUNAPORT_EDITOR_DISPLAY_TESTS=1; by hand:
//   LUNAPORT_EDITOR_DISPLAY_TESTS=1 xvfb-run -a build/tests/editor_tests --gtest_filter='EditorDisplayTest.*'
// Anywhere else they are skipped.

#include "support/BareXServer.h"
#include "EditorTestSupport.h"

#include "support/MalformedFileNames.h"
#include "support/ReadOnlyFolder.h"

#include "controls/FolderDialog.h"

using namespace editortest;
namespace wc = orvanta::windowcontrols;

namespace
{
// Built at namespace scope, so it exists before the first test and lasts for the whole process.
const baretest::ScopedWindowManagerAtoms windowManagerAtoms;

// Modifier flags for the left button alone, as pointer() and click() pass them.
constexpr int left = juce::ModifierKeys::leftButtonModifier;

// Calls done between 10 ms pumps of the message loop. It returns false once the deadline has
// passed, so ASSERT_TRUE turns a hang into a failure after about five seconds.
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        pump (10);
    }

    return true;
}

/** The box or dialog the user has to answer now. */
template <typename T>
T* modalOfType()
{
    // Null when nothing is modal or when the modal component is of another type.
    return dynamic_cast<T*> (juce::Component::getCurrentlyModalComponent());
}

/** The product's save dialog while it is on the desktop and shown. */
orvanta::FolderDialogWindow* openSaveDialog()
{
    // The save dialog is a top-level desktop window of its own and is not modal, so every desktop
    // window is searched. A hidden one is skipped, which makes a dialog that closed by hiding read
    // as null.
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* dialog = dynamic_cast<orvanta::FolderDialogWindow*> (desktop.getComponent (i)); dialog != nullptr && dialog->isVisible())
            return dialog;

    return nullptr;
}

std::vector<juce::Component*> menuWindowsIn (juce::Component& parent)
{
    std::vector<juce::Component*> found;

    // Only the window's direct children are searched, and only visible ones named "menu". The main
    // menu's popup and its submenu both appear there.
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            found.push_back (child);

    return found;
}
} // namespace

class EditorDisplayTest : public EditorTest
{
protected:
    void SetUp() override
    {
        // The test is skipped unless the environment variable is set and a primary display exists.
        // GTEST_SKIP returns from SetUp before the base fixture's SetUp runs.
        if (std::getenv ("LUNAPORT_EDITOR_DISPLAY_TESTS") == nullptr
            || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs an X server of its own: see editor_tests_display";

        EditorTest::SetUp();
    }

    void TearDown() override
    {
        // Closes every modal left open, newest first, pumping after each so its callbacks run
        // before the editor fixture is torn down.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState (0);
            pump();
        }

        EditorTest::TearDown();
    }

    /** The editor as its own desktop window, with the product's dialogs. */
    LunaportAudioProcessorEditor& openOnDesktop()
    {
        auto& e = openEditor();
        // The product's native dialogs replace the fixture's fakes, so real alert windows and the
        // real save dialog appear.
        window().setDialogs (orvanta::nativeWindowDialogs());
        // The editor gets its own desktop window with no style flags. toFront(true) also gives it
        // keyboard focus.
        e.addToDesktop (0);
        e.setTopLeftPosition (80, 60);
        e.setVisible (true);
        e.toFront (true);
        window().refreshWindow();
        pump (50);
        return e;
    }

    /** Feeds one pointer event at a position local to `target`, as the window system does. */
    void pointer (juce::Component& target, juce::Point<int> local, int buttons)
    {
        // The pointer is warped only for events without buttons, so hover handling sees the new
        // position; during a press it stays where the previous move left it.
        if (buttons == 0)
            juce::Desktop::setMousePosition (target.localPointToGlobal (local));

        RealtimeModifiers::set (buttons);
        // Events enter through the editor's peer, as the window system delivers them, so the point
        // is converted into the editor's coordinates.
        const auto position = editor->getLocalPoint (&target, local.toFloat());
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                             juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    // A move, a press and a release at the same point.
    void click (juce::Component& target, juce::Point<int> local)
    {
        pointer (target, local, 0);
        pointer (target, local, left);
        pointer (target, local, 0);
    }
};

TEST_F (EditorDisplayTest, TheSystemBoxesRefuseAskAndAnswer)
{
    const auto init = writePreset (presetFile ("Factory/00 - INIT"), "00 - INIT");
    const auto other = writePreset (presetFile ("Factory/Other"), "Other", { { ParamIndex::kFBK, 0.2f } });
    // Loading INIT makes it the current preset, which the first Delete must refuse.
    ASSERT_TRUE (processor->playPresetFile (init));   // as at the start of an instance
    openOnDesktop();
    auto& w = window();

    // Deleting the initial preset shows a one-button "FORBIDDEN" box, and the file stays.
    w.presetButtons[wc::delButton]->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return modalOfType<juce::AlertWindow>() != nullptr; }));
    auto* refusal = modalOfType<juce::AlertWindow>();
    EXPECT_EQ (refusal->getName(), "FORBIDDEN");
    EXPECT_EQ (refusal->getNumButtons(), 1);
    refusal->triggerButtonClick ("OK");
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_TRUE (init.existsAsFile());

    // Index 1 is "Other", the entry after "00 - INIT". Deleting it asks a two-button question;
    // after OK the file is gone and only INIT is listed.
    w.presetMenu.selectPreset (1);
    pump();
    w.presetButtons[wc::delButton]->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return modalOfType<juce::AlertWindow>() != nullptr; }));
    auto* question = modalOfType<juce::AlertWindow>();
    EXPECT_EQ (question->getName(), "Delete preset");
    EXPECT_EQ (question->getNumButtons(), 2);
    question->triggerButtonClick ("OK");
    ASSERT_TRUE (pumpUntil ([&other] { return ! other.exists(); }));
    EXPECT_EQ (w.presetMenu.presetNames, juce::StringArray ({ "00 - INIT" }));

    // After an edit, Reset asks first; Cancel keeps the edited 0.9.
    param (ParamIndex::kFBK).setValueNotifyingHost (0.9f);
    w.presetButtons[wc::resetButton]->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return modalOfType<juce::AlertWindow>() != nullptr; }));
    EXPECT_EQ (modalOfType<juce::AlertWindow>()->getName(), "Reset preset?");
    modalOfType<juce::AlertWindow>()->triggerButtonClick ("Cancel");
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_FLOAT_EQ (param (ParamIndex::kFBK).getValue(), 0.9f);
}

TEST_F (EditorDisplayTest, SavingThroughTheSaveDialogBesideNamesThatAreNotUtf8)
{
    ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable()) << "the test PATH hides zenity and kdialog";

    writePreset (presetFile ("Factory/00 - INIT"), "00 - INIT");
    const auto userFolder = presetsFolder.getChildFile ("User");
    ASSERT_TRUE (userFolder.getChildFile ("Drums").createDirectory());

    // What an unpacked preset pack can leave in the folder the dialog starts in.
    testsupport::RawNamedEntries rawEntries;
    // Each malformed name is created both as a .orp file and as a folder beside "Drums". The
    // dialog must still open and list "Drums" alone.
    for (const auto& name : testsupport::malformedNames())
    {
        ASSERT_FALSE (rawEntries.file (testsupport::pathBytes (userFolder), name.bytes + ".orp").empty()) << name.what;
        ASSERT_FALSE (rawEntries.folder (testsupport::pathBytes (userFolder), name.bytes).empty()) << name.what;
    }

    // The dialog must start in the folder held by lastPresetSaveFile.
    processor->pluginSettings->lastPresetSaveFile = userFolder;
    openOnDesktop();
    param (ParamIndex::kTAP34).setValueNotifyingHost (0.125f);

    window().presetButtons[wc::saveButton]->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openSaveDialog() != nullptr; }));

    auto* dialogWindow = openSaveDialog();
    auto& dialog = dialogWindow->getDialog();
    EXPECT_EQ (dialogWindow->getName(), "Save Preset");
    EXPECT_TRUE (dialogWindow->isAlwaysOnTop());
    EXPECT_EQ (dialog.getCurrentFolder(), userFolder) << "the dialog starts where the last preset was saved";
    EXPECT_EQ (dialog.getListedNames(), juce::StringArray ("Drums"));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "the editor stays usable";
    // The text is set with notification, so the dialog sees the name just as if it had been typed.
    dialog.nameEditor.setText ("Desk Patch", juce::sendNotification);
    pump();
    dialog.confirmButton.triggerClick();

    const auto saved = userFolder.getChildFile ("Desk Patch.orp");
    ASSERT_TRUE (pumpUntil ([&saved] { return saved.existsAsFile(); }));
    // Waiting for the file alone is not enough; the extra pump gives the dialog time to hide.
    pump (50);
    EXPECT_FALSE (dialogWindow->isVisible());

    const auto document = juce::parseXML (saved);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("presetName"), "Desk Patch");
    // Parameters are saved as attributes by name, so the value set before opening the dialog is in
    // the file.
    EXPECT_FLOAT_EQ ((float) document->getDoubleAttribute ("Tap3-4"), 0.125f);
    EXPECT_EQ (window().presetMenu.getText(), "Desk Patch");
}

TEST_F (EditorDisplayTest, SavingThroughTheOwnDialogNeverReplacesTheSound)
{
    ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable()) << "the test PATH hides zenity and kdialog";

    const auto longName = juce::String::repeatedString ("L", 251);   // 255 bytes with the extension

    const struct
    {
        const char* what;
        juce::String typed;
        bool readOnlyUser;
        bool replaces;        // the dialog asks before replacing
        bool saved;
    } cases[] = {
        { "a User folder that cannot be written", "Kept", true, false, false },
        { "the longest name the dialog takes", longName, false, false, true },
        { "a factory preset's name into User", "01 - Alpha", false, false, true },
        { "over a preset of User", "Mine", false, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both presets are rewritten for every case, so the "Mine" that the last case replaces
        // exists again.
        writePreset (presetFile ("Factory/01 - Alpha"), "01 - Alpha", { { ParamIndex::kFBK, 0.2f } });
        writePreset (presetFile ("User/Mine"), "Mine", { { ParamIndex::kFBK, 0.7f } });
        const auto user = presetsFolder.getChildFile ("User");
        processor->pluginSettings->lastPresetSaveFile = user;
        processor->setPresetName ("01 - Alpha");
        openOnDesktop();

        param (ParamIndex::kLFCUT).setValueNotifyingHost (0.123f);
        // The preset is marked modified in both the record and the menu, so a successful save must
        // clear the mark and show the new name without "*".
        processor->pluginSettings->presetModified = true;
        window().presetMenu.setPresetModified (true);
        pump();
        const auto shownBefore = window().presetMenu.getText();
        ASSERT_EQ (shownBefore, "01 - Alpha*");

        std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
        if (c.readOnlyUser)
        {
            // The folder stays read-only while readOnly lives. If whyNot gives a reason, the rest
            // of the test is skipped.
            readOnly = std::make_unique<testsupport::ReadOnlyFolder> (user);
            if (! readOnly->whyNot().empty())
                GTEST_SKIP() << readOnly->whyNot();
        }

        window().presetButtons[wc::saveButton]->triggerClick();
        ASSERT_TRUE (pumpUntil ([] { return openSaveDialog() != nullptr; }));
        auto& dialog = openSaveDialog()->getDialog();
        ASSERT_EQ (dialog.getCurrentFolder(), user);
        dialog.nameEditor.setText (c.typed, juce::sendNotification);
        pump();
        ASSERT_TRUE (dialog.confirmButton.isEnabled()) << "the dialog takes the name";
        dialog.confirmButton.triggerClick();
        pump();

        // Replacing a file asks first. The dialog shows the question, and the confirm button must
        // be pressed a second time.
        if (c.replaces)
        {
            EXPECT_EQ (dialog.getQuestion(), "Mine.orp already exists. Do you want to replace it?");
            dialog.confirmButton.triggerClick();
        }

        const auto file = user.getChildFile (c.typed + ".orp");
        ASSERT_TRUE (pumpUntil ([] { return openSaveDialog() == nullptr; }));
        pump (100);   // the menu's notifications

        EXPECT_FLOAT_EQ (param (ParamIndex::kLFCUT).getValue(), 0.123f) << "the sound stays";
        EXPECT_EQ (file.existsAsFile(), c.saved);

        if (c.saved)
        {
            EXPECT_EQ (modalOfType<juce::AlertWindow>(), nullptr);
            EXPECT_EQ (window().presetMenu.getText(), c.typed);
            EXPECT_EQ (window().presetMenu.presetPaths[window().presetMenu.presetIndex], file.getFullPathName());
            EXPECT_EQ (processor->getPresetName(), c.typed);
            EXPECT_FALSE (processor->pluginSettings->presetModified);

            // A separate processor loads the saved file, to show the file holds the edited LF cut
            // and the typed name.
            LunaportAudioProcessor other;
            ASSERT_TRUE (other.loadPresetFile (file));
            EXPECT_FLOAT_EQ (other.floatParameters[ParamIndex::kLFCUT]->getValue(), 0.123f);
            EXPECT_EQ (other.getPresetName(), c.typed);
        }
        else
        {
            ASSERT_TRUE (pumpUntil ([] { return modalOfType<juce::AlertWindow>() != nullptr; }));
            auto* box = modalOfType<juce::AlertWindow>();
            EXPECT_EQ (box->getName(), "Save Preset");
            EXPECT_TRUE (box->getDescription().contains (file.getFullPathName())) << box->getDescription();
            box->triggerButtonClick ("OK");
            EXPECT_EQ (window().presetMenu.getText(), shownBefore);
            EXPECT_EQ (processor->getPresetName(), "01 - Alpha");
            EXPECT_TRUE (processor->pluginSettings->presetModified);
            EXPECT_EQ (processor->pluginSettings->lastPresetSaveFile, user);
        }

        // readOnly is reset first so the folder is writable again for cleanup. TearDown and SetUp
        // then give the next case a new processor and editor; the framework calls TearDown once
        // more after the last case.
        readOnly.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (EditorDisplayTest, TheMainMenuOpensInsideTheWindowAndSizesTheEditor)
{
    auto& e = openOnDesktop();
    auto& w = window();
    // Fake dialogs replace the native ones, so the website entry is recorded in openedLinks
    // without a browser being opened.
    w.setDialogs (std::make_unique<FakeDialogs> (dialogs));

    click (w.mainMenu, w.mainMenu.getLocalBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&w] { return ! menuWindowsIn (w).empty(); }));
    auto* menu = menuWindowsIn (w).front();

    // Down to "Size" (the sixth entry that is not a separator), into it, down to "Big".
    for (int i = 0; i < 6; ++i)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    // Right opens the "Size" submenu as a second menu window. Two downs and Return then pick
    // "Big".
    menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_TRUE (pumpUntil ([&w] { return menuWindowsIn (w).size() == 2; }));
    auto* sizes = menuWindowsIn (w).back();
    sizes->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    sizes->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    sizes->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([&e] { return e.getWidth() == 1698; }));
    EXPECT_EQ (e.getHeight(), 601);
    // The menu's selection returns to none, so the same entry can be chosen again.
    EXPECT_TRUE (pumpUntil ([&w] { return w.mainMenu.getSelectedId() == 0; }));

    // The first entry opens the maker's website.
    click (w.mainMenu, w.mainMenu.getLocalBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&w] { return ! menuWindowsIn (w).empty(); }));
    menu = menuWindowsIn (w).front();
    // One down and Return pick the first entry, which must record exactly one link.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([this] { return ! dialogs->openedLinks.empty(); }));
    EXPECT_EQ (dialogs->openedLinks.front(), "https://orvanta.example/");
}

TEST_F (EditorDisplayTest, TheResizeCornerShowsUnderThePointerAndRestoresTheDefaultSize)
{
    // The stored size is set before opening, so the editor opens at 1698 by 601.
    processor->CurrentWidth = 1698;
    processor->CurrentHeight = 601;
    auto& e = openOnDesktop();
    auto& corner = *e.resizeCorner;
    const juce::Point<int> inside (10, 10);

    // Hovering over the corner fades it in to full alpha; moving onto the main window fades it out
    // to zero.
    pointer (corner, inside, 0);
    ASSERT_TRUE (pumpUntil ([&corner] { return corner.getAlpha() == 1.0f; }));

    pointer (*e.mainWindow, { 400, 300 }, 0);
    ASSERT_TRUE (pumpUntil ([&corner] { return corner.getAlpha() == 0.0f; }));

    // click() followed by a second press and release at the same point makes a double click, which
    // must return the editor to 1132 by 401.
    click (corner, inside);
    pointer (corner, inside, left);
    pointer (corner, inside, 0);
    ASSERT_TRUE (pumpUntil ([&e] { return e.getWidth() == 1132; }));
    EXPECT_EQ (e.getHeight(), 401);
}

TEST_F (EditorDisplayTest, ClosingTheEditorWithItsMenusOpenLeavesNothingBehind)
{
    writePreset (presetFile ("Factory/00 - INIT"), "00 - INIT");
    openOnDesktop();
    auto& w = window();

    click (w.mainMenu, w.mainMenu.getLocalBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&w] { return ! menuWindowsIn (w).empty(); }));
    closeEditor();
    pump (50);
    // dismissAllActiveMenus returns false when there is no menu left to close.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false) << "no menu is left open";

    openOnDesktop();
    auto& knob = *window().filmStripKnobs[3];
    pointer (knob, knob.getLocalBounds().getCentre(), 0);
    // A right-button press and release on a knob opens its popup menu inside the window; closing
    // the editor must remove it as well.
    pointer (knob, knob.getLocalBounds().getCentre(), juce::ModifierKeys::rightButtonModifier);
    pointer (knob, knob.getLocalBounds().getCentre(), 0);
    ASSERT_TRUE (pumpUntil ([this] { return ! menuWindowsIn (window()).empty(); }));

    closeEditor();
    pump (50);
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false);

    // A question still open when the editor closes is answered into nothing.
    const auto other = writePreset (presetFile ("Factory/Other"), "Other");
    openOnDesktop();
    window().presetMenu.selectPreset (1);
    pump();
    window().presetButtons[wc::delButton]->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return modalOfType<juce::AlertWindow>() != nullptr; }));
    closeEditor();
    // The question is answered after its editor has closed; "Other" must still exist afterwards.
    modalOfType<juce::AlertWindow>()->triggerButtonClick ("OK");
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_TRUE (other.existsAsFile());

    // The save dialog goes with the editor.
    openOnDesktop();
    // The save dialog is not modal and is its own desktop window, so it is checked on its own:
    // closing the editor must remove it.
    window().presetButtons[wc::saveButton]->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openSaveDialog() != nullptr; }));
    closeEditor();
    pump (50);
    EXPECT_EQ (openSaveDialog(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
