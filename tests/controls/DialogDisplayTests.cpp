// The dialogs and the newsfeed button with real windows: the settings window on the desktop,
// its restart notice and folder chooser, and the news menu and help bubble driven through
// the window system's pointer. These tests move the X pointer, so they run on an X server of
// their own: ctest runs them as controls_tests_dialogs_display under xvfb-run with
// LUNAPORT_CONTROLS_DISPLAY_TESTS=1 set; by hand:
//   LUNAPORT_CONTROLS_DISPLAY_TESTS=1 xvfb-run -a build/tests/controls_tests --gtest_filter='DialogDisplayTest.*'
// Anywhere else they are skipped.

#include "ControlTestSupport.h"

#include "support/MalformedFileNames.h"
#include "support/ScopedEnvironment.h"

#include "controls/FolderDialog.h"
#include "controls/PluginLookAndFeel.h"
#include "controls/TQ_NewsFeedComponent.h"
#include "controls/TQ_SettingsWindow.h"

using namespace controltest;

namespace
{
/** A stand-in for the main window: a top-level window with the plug-in's look-and-feel into
    which pointer events are fed as the window system would feed them. */
class MainWindowStandIn : public juce::Component
{
public:
    // Opens a 700 by 450 top-level window at (300, 200) and brings it to the front, so events fed
    // to its peer reach the children that the tests add.
    MainWindowStandIn()
    {
        // The look-and-feel is set before any child is added, so the children inherit it.
        setLookAndFeel (&lookAndFeel);
        setBounds (300, 200, 700, 450);
        addToDesktop (0);
        setVisible (true);
        toFront (true);
    }

    // Removed from the desktop, and the look-and-feel detached, before the lookAndFeel member is
    // destroyed after this body, so the component never points at a destroyed look-and-feel.
    ~MainWindowStandIn() override
    {
        removeFromDesktop();
        setLookAndFeel (nullptr);
    }

    // A solid fill leaves no transparent area in the window snapshots.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff171819)); }

    // Feeds one mouse event through the window's peer as the window system would; buttons holds
    // modifier flags, and 0 means no button is held. With no button held the system pointer is
    // also moved there, so its real position agrees with the event; during a press it is left in
    // place.
    void pointer (juce::Component& target, juce::Point<int> local, int buttons)
    {
        if (buttons == 0)
            juce::Desktop::setMousePosition (target.localPointToGlobal (local));

        // The real-time modifier state matches the event, so any code that reads it sees the same
        // buttons.
        setRealtimeModifiers (buttons);
        // The point is converted from the target's coordinates to this window's, because the peer
        // takes positions relative to this window; the peer exists because the constructor put the
        // window on the desktop.
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                     getLocalPoint (&target, local).toFloat(), juce::ModifierKeys (buttons),
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    void moveTo (juce::Component& target) { pointer (target, target.getLocalBounds().getCentre(), 0); }

    // A press at the centre, then a release at the same point; the release, with no buttons, also
    // moves the system pointer there.
    void click (juce::Component& target)
    {
        pointer (target, target.getLocalBounds().getCentre(), juce::ModifierKeys::leftButtonModifier);
        pointer (target, target.getLocalBounds().getCentre(), 0);
    }

    // (2, 2) is clear of the children placed in these tests, so the move takes the pointer off
    // each of them.
    void leave() { pointer (*this, { 2, 2 }, 0); }

    pluginLookAndFeel lookAndFeel;
};

// Returns the first desktop component that is an AlertWindow, or null when there is none.
juce::AlertWindow* findAlertWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            return alert;

    return nullptr;
}

class DialogDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("LUNAPORT_CONTROLS_DISPLAY_TESTS") == nullptr || ! hasDisplay())
            GTEST_SKIP() << "needs an X server of its own: see controls_tests_dialogs_display";

        setRealtimeModifiers (0);
        // The settings file is removed before loading, so each test starts from defaults, and a
        // save can be seen from the file existing afterwards.
        settingsFile().deleteFile();
        loadPluginSettings (settings);
        window = std::make_unique<MainWindowStandIn>();
        // Lets the window reach the screen before the test drives it.
        pumpPending (50);
    }

    void TearDown() override
    {
        // A null window means SetUp skipped the test, and there is nothing to clean up.
        if (window == nullptr)
            return;

        // Menus are dismissed and the pointer moved off every child while the window still exists,
        // and the messages this posts are delivered before the window is destroyed.
        juce::PopupMenu::dismissAllActiveMenus();
        window->leave();
        pumpPending();
        window.reset();
        settingsFile().deleteFile();
        scratch.deleteRecursively();
        setRealtimeModifiers (0);
    }

    juce::File settingsFile() const
    {
        // The path comes from freshly loaded defaults, so it names the file that
        // loadPluginSettings reads, whatever a test has changed in its own settings.
        PluginSettings defaults;
        loadPluginSettings (defaults);
        return juce::File (defaults.settingsPath + defaults.settingsFileName);
    }

    /** Puts the bell in the window's top bar with its "News" help bubble. */
    void placeBell (orvanta::TQ_NewsFeedComponent& button)
    {
        window->addAndMakeVisible (button);
        button.setBounds (300, 10, 80, 80);
        button.helpBubbleEnabled = true;
        // The bubble goes into the window, so the bubble test can check its parent and its
        // position.
        button.helpBubbleParent = window.get();
        button.helpText = "News";
    }

    PluginSettings settings;
    std::unique_ptr<MainWindowStandIn> window;
    juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("dialog-display", "", false);
};
} // namespace

TEST_F (DialogDisplayTest, SettingsWindowOpensCentredOverTheMainWindowAndClosesLikeCancel)
{
    // Built with a reference to the window here and with a pointer in the save test, so both
    // constructors are exercised.
    orvanta::TQ_SettingsWindow settingsWindow (*window, settings);
    auto& documentWindow = settingsWindow.documentWindow;

    EXPECT_FALSE (documentWindow.isOnDesktop()) << "the desktop gets it only when it is first opened";
    EXPECT_FALSE (documentWindow.isVisible());
    EXPECT_FALSE (settingsWindow.isVisible() || settingsWindow.isOnDesktop()) << "the holder is never shown";
    EXPECT_EQ (documentWindow.getName(), "Settings");
    EXPECT_TRUE (documentWindow.isUsingNativeTitleBar());
    EXPECT_EQ (documentWindow.getBackgroundColour(), juce::Colour (0xff808080));
    const auto flags = documentWindow.getDesktopWindowStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (flags & (juce::ComponentPeer::windowHasMinimiseButton | juce::ComponentPeer::windowHasMaximiseButton), 0);

    // The second round reopens the same window, which shows that closing keeps the window and the
    // toggle state for the next opening.
    for (int round = 0; round < 2; ++round)
    {
        settingsWindow.openSettingsWindow();
        pumpPending (50);

        EXPECT_TRUE (documentWindow.isOnDesktop());
        EXPECT_TRUE (documentWindow.isUsingNativeTitleBar());
        EXPECT_TRUE (documentWindow.isVisible());
        EXPECT_TRUE (documentWindow.isAlwaysOnTop());
        EXPECT_EQ (documentWindow.getContentComponent(), &settingsWindow.settingsGUI);
        EXPECT_EQ (settingsWindow.settingsGUI.getBounds().getWidth(), 400);
        EXPECT_EQ (settingsWindow.settingsGUI.getBounds().getHeight(), 300);
        // Centred within 2 px, which allows for rounding between odd and even sizes.
        EXPECT_NEAR (documentWindow.getScreenBounds().getCentreX(), window->getScreenBounds().getCentreX(), 2);
        EXPECT_NEAR (documentWindow.getScreenBounds().getCentreY(), window->getScreenBounds().getCentreY(), 2);

        if (round == 0)
        {
            const auto shot = documentWindow.createComponentSnapshot (documentWindow.getLocalBounds(), true, 1.0f);
            writeSnapshot (shot, "settings-window");
            // The toggle is flipped once, in the first round only, and is expected still on in
            // both rounds.
            settingsWindow.settingsGUI.guiSizeToggle.triggerClick();
            pumpPending();
        }

        EXPECT_TRUE (settingsWindow.settingsGUI.guiSizeToggle.getToggleState()) << "kept through closing";
        // Closing acts like cancel: the window hides and guiSizeSaved stays false.
        documentWindow.closeButtonPressed();
        EXPECT_FALSE (documentWindow.isVisible());
        EXPECT_FALSE (settings.guiSizeSaved) << "closing saves nothing";
    }
}

TEST_F (DialogDisplayTest, SaveHidesTheWindowAndShowsTheRestartNotice)
{
    orvanta::TQ_SettingsWindow settingsWindow (window.get(), settings);
    settingsWindow.openSettingsWindow();
    pumpPending (50);

    settingsWindow.settingsGUI.saveButton.triggerClick();
    // The notice appears asynchronously, so the loop is pumped until it exists.
    ASSERT_TRUE (pumpUntil ([] { return findAlertWindow() != nullptr; }));

    auto* notice = findAlertWindow();
    EXPECT_FALSE (settingsWindow.documentWindow.isVisible());
    EXPECT_EQ (notice->getName(), "Lunaport VX417");
    EXPECT_EQ (notice->getDescription(), "Lunaport VX417. Please, restart your DAW to apply the new saved settings.")
        << "the box's accessible text: title, then the message";
    EXPECT_EQ (notice->getNumButtons(), 1);
    EXPECT_TRUE (notice->isCurrentlyModal());
    // SetUp deleted this file, so its presence shows that the save wrote it.
    EXPECT_TRUE (settingsFile().existsAsFile());

    // Ends the modal notice, after which it leaves the desktop.
    notice->exitModalState (0);
    EXPECT_TRUE (pumpUntil ([] { return findAlertWindow() == nullptr; }));
}

TEST_F (DialogDisplayTest, BrowseButtonRunsTheFolderChooserAndTakesTheFolderChosen)
{
    // With no platform dialog, the plug-in's own folder chooser is the one that opens.
    ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable()) << "the test PATH hides zenity and kdialog";

    auto settingsWindow = std::make_unique<orvanta::TQ_SettingsWindow> (*window, settings);
    settingsWindow->openSettingsWindow();
    pumpPending (50);
    auto& row = settingsWindow->settingsGUI.presetsRow;
    ASSERT_EQ (row.folderChooser, nullptr) << "the product's chooser";
    ASSERT_TRUE (scratch.getChildFile ("Chosen").createDirectory());

    // The chooser starts in the home folder, which holds names that are not UTF-8.
    testsupport::ScopedEnvironment environment;
    // The chooser starts in HOME, so pointing HOME at the scratch folder makes the raw entries
    // below the first listing it reads.
    environment.set ("HOME", scratch.getFullPathName());
    testsupport::RawNamedEntries rawEntries;
    // For each malformed byte name, one file and one folder are created with raw bytes, beside the
    // well-formed folder Chosen.
    for (const auto& name : testsupport::malformedNames())
    {
        ASSERT_FALSE (rawEntries.file (testsupport::pathBytes (scratch), name.bytes).empty()) << name.what;
        ASSERT_FALSE (rawEntries.folder (testsupport::pathBytes (scratch), name.bytes + "-folder").empty()) << name.what;
    }
    const auto pathBefore = row.path;

    // The first round cancels and the second confirms.
    for (const bool choose : { false, true })
    {
        row.browseButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&row] { return row.folderDialog != nullptr && row.folderDialog->isVisible(); }));

        auto& chooserWindow = *row.folderDialog;
        auto& chooser = chooserWindow.getDialog();
        EXPECT_EQ (chooserWindow.getName(), "Select new path...");
        EXPECT_TRUE (chooserWindow.isOnDesktop());
        EXPECT_TRUE (chooserWindow.isAlwaysOnTop()) << "above the settings window";
        EXPECT_NEAR (chooserWindow.getScreenBounds().getCentreX(), settingsWindow->documentWindow.getScreenBounds().getCentreX(), 2);
        EXPECT_EQ (chooser.getCurrentFolder(), scratch) << "the home folder";
        // Only Chosen is listed: files are not shown, and neither are the folders whose names are
        // not UTF-8.
        EXPECT_EQ (chooser.getListedNames(), juce::StringArray ("Chosen"));
        EXPECT_EQ (row.path, pathBefore) << "nothing changes before the answer";

        if (choose)
        {
            chooser.folderList.selectRow (0);
            chooser.confirmButton.triggerClick();
        }
        else
        {
            writeSnapshot (chooserWindow.createComponentSnapshot (chooserWindow.getLocalBounds(), true, 1.0f), "folder-chooser");
            chooser.cancelButton.triggerClick();
        }

        ASSERT_TRUE (pumpUntil ([&chooserWindow] { return ! chooserWindow.isVisible(); }));
        // Confirming stores the chosen folder's full path with a trailing slash; cancelling keeps
        // the earlier path.
        const auto expectedPath = choose ? scratch.getChildFile ("Chosen").getFullPathName() + "/" : pathBefore;
        EXPECT_EQ (row.path, expectedPath);
        EXPECT_EQ (row.pathEditor.getText(), expectedPath);
    }

    // Closed with the editor while open: the chooser goes with it.
    row.browseButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&row] { return row.folderDialog != nullptr && row.folderDialog->isVisible(); }));
    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();
    // Destroying the settings window takes the chooser with it, so two desktop components go.
    settingsWindow.reset();
    pumpPending();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents - 2) << "the settings window and the chooser";

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ (dynamic_cast<orvanta::FolderDialogWindow*> (juce::Desktop::getInstance().getComponent (i)), nullptr);
}

TEST_F (DialogDisplayTest, NewsMenuOpensFromAClickAndCountsAsViewedWhileThePointerStays)
{
    orvanta::TQ_NewsFeedComponent button (juce::Colour (0xffebecec));
    placeBell (button);
    button.glyphFontSize = 24;
    // A badge count of 2 is set before the menu opens.
    button.badge.count = 2;

    NewsItem own, general;
    own.newsID = 7;
    own.title = "Lunaport VX417 1.4 is out";
    own.url = "https://news.example/lunaport?utm_medium=newsfeed";
    own.isForThisPlugin = true;
    general.newsID = 8;
    general.title = "Spring sale";
    general.url = "javascript:alert(1)";
    button.newsItems = { own, general };

    juce::StringArray opened;
    // Links go to this recorder, so choosing an item opens no browser.
    button.linkOpener = [&] (const juce::String& link) { opened.add (link); };

    // A click on the bell: the menu opens inside the window, the countdown starts.
    window->moveTo (button);
    // The click opens the menu inside the window, as a child named menu, and starts a 2000 ms menu
    // countdown.
    window->click (button);
    auto menus = openMenuWindows (window.get());
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (button.timerPurpose, orvanta::TQ_NewsFeedComponent::menuCountdown);
    EXPECT_EQ (button.getPendingTimerMs(), 2000);

    pumpPending (50);
    writeSnapshot (window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f), "newsfeed-button-menu");

    chooseWithKeys (*menus.front(), 2);   // the general entry: its link is no web address
    ASSERT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).empty(); }));
    pumpPending();
    EXPECT_TRUE (opened.isEmpty());

    // Leaving the bell stops the countdown.
    EXPECT_FALSE (button.menuViewed);
    window->leave();
    // Leaving the bell stops the countdown: no timer is pending.
    EXPECT_EQ (button.getPendingTimerMs(), 0);

    // Again, choosing the entry for this plug-in, with the pointer staying on the bell.
    window->moveTo (button);
    window->click (button);
    menus = openMenuWindows (window.get());
    ASSERT_EQ (menus.size(), 1u);
    // One press of the down key picks the first entry, the one for this plug-in.
    chooseWithKeys (*menus.front(), 1);
    ASSERT_TRUE (pumpUntil ([&] { return ! opened.isEmpty(); }));
    EXPECT_EQ (opened, juce::StringArray (own.url));
    // The pointer stays on the bell, so the countdown completes and the menu counts as viewed; the
    // timeout allows for the 2000 ms countdown.
    EXPECT_TRUE (pumpUntil ([&] { return button.menuViewed; }, 6000));

    // Detached before the local button is destroyed at the end of the test.
    window->removeChildComponent (&button);
}

TEST_F (DialogDisplayTest, HoveringTheBellShowsNewsBelowItUntilThePointerLeaves)
{
    orvanta::TQ_NewsFeedComponent button (juce::Colour (0xffebecec));
    placeBell (button);

    window->moveTo (button);
    // The bubble appears only after hovering, so the loop is pumped until it exists.
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr; }));
    EXPECT_EQ (button.helpBubble->text, "News");
    EXPECT_EQ (button.helpBubble->getParentComponent(), window.get());
    // The bubble's top sits 5 px above the bell's bottom edge, so it overlaps the bell slightly.
    EXPECT_EQ (button.helpBubble->getY(), button.getBottom() - 5);

    window->leave();
    // Leaving removes the bubble at once, with no pumping needed.
    EXPECT_EQ (button.helpBubble, nullptr);
    window->removeChildComponent (&button);
}

TEST_F (DialogDisplayTest, ClosingTheWindowWithTheNewsMenuOpenClosesTheMenu)
{
    // Held on the heap so that the test can destroy it while its menu is open.
    auto button = std::make_unique<orvanta::TQ_NewsFeedComponent> (juce::Colour (0xffebecec));
    window->addAndMakeVisible (*button);
    button->setBounds (300, 10, 80, 80);
    NewsItem item;
    item.newsID = 1;
    item.title = "Lunaport VX417 1.4 is out";
    item.url = "https://news.example/1";
    button->newsItems = { item };

    juce::StringArray opened;
    button->linkOpener = [&] (const juce::String& link) { opened.add (link); };

    window->moveTo (*button);
    window->click (*button);
    ASSERT_EQ (openMenuWindows (window.get()).size(), 1u);

    button.reset();   // the window goes with its look-and-feel
    // Destroying the button closes its menu.
    EXPECT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).empty(); }));
    pumpPending (100);
    // Closing the menu this way opens no link.
    EXPECT_TRUE (opened.isEmpty());
}
