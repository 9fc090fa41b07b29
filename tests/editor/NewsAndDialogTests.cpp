/*
 * Tests the editor's news button against a newsfeed store file, and also the About overlay and the
 * Settings dialog that the main menu opens. NewsTest sets the processor's newsfeed under its lock
 * as if a fetch of three entries had finished. It writes a matching store in the temp folder and
 * deletes that file after each test. The news tests call refreshWindow by hand, one call per tick.
 * They check three things: the news is copied into the button once per window, the store is
 * rewritten as all read only after the menu was viewed while news was unread, and a disabled
 * newsfeed leaves the button hidden.
 */
#include "EditorTestSupport.h"

#include "support/NewsStoreFiles.h"

using namespace editortest;

namespace
{
// Builds one fetched entry whose URL ends in its id; entries marked for this plugin get a
// different tag from the rest, so the tag and isForThisPlugin always agree.
NewsItem newsItem (int id, const char* title, bool forThisPlugin)
{
    NewsItem item;
    item.newsID = id;
    item.title = title;
    item.url = "https://orvanta.example/news/" + juce::String (id);
    item.tags = forThisPlugin ? "lunaport" : "news";
    item.isForThisPlugin = forThisPlugin;
    return item;
}

using testsupport::writeStore;
} // namespace

class NewsTest : public EditorTest
{
protected:
    /** The newsfeed settled as after a fetch of three entries, two of them unread in the store. */
    void prepareStore()
    {
        auto& news = processor->newsfeedProcessor;
        // Stopped before its fields are set by hand, so the state written below is what the tests
        // see.
        news.stop();

        // getNonexistentChildFile picks a name no file has yet, so each test gets its own store.
        store = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("newsfeed", ".xml", false);
        // The records line up by id with the three entries added below; the rewrite check later
        // expects isForThisPlugin only on id 8.
        writeStore (store, { { 7, true, false }, { 8, false, true }, { 9, false, false } });

        // The fields below are written under newsLock, the lock the newsfeed holds around them.
        const juce::ScopedLock sl (news.newsLock);
        news.newsfeedFile = store.getFullPathName();
        news.newsItems.clearQuick();
        news.newsItems.add (newsItem (7, "Old news", false), newsItem (8, "Lunaport update", true), newsItem (9, "Sale", false));
        // Runs after newsfeedFile and the entries are set, since it reads from that path.
        news.readNewsfeedFile();
        news.unreadCount = 2;
        news.hasUnreadNews = true;
        news.newsLoaded = true;
    }

    void TearDown() override
    {
        // The base teardown runs first, then the temp store is removed, since the base class does
        // not know of it.
        EditorTest::TearDown();
        store.deleteFile();
    }

    juce::File store;
};

TEST_F (NewsTest, TheButtonGetsTheNewsOnceAndTheStoreIsMarkedReadAfterTheMenuWasViewed)
{
    prepareStore();
    // With the first tick pending and the timer stopped, no tick runs unless the test calls
    // refreshWindow.
    openEditor (FirstTick::pending).stopTimer();
    auto& w = window();
    auto& button = *w.newsButton;

    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (1499, 4, 80, 80));
    EXPECT_EQ (button.helpText, "News");
    EXPECT_TRUE (button.helpBubbleEnabled);
    EXPECT_EQ (button.glyphFontSize, 24);
    // No badge before the first tick, because nothing has been copied from the newsfeed yet.
    EXPECT_EQ (button.badge.count, 0);

    // The first tick copies the three entries and their read states into the button, and the badge
    // shows the two unread.
    w.refreshWindow();
    EXPECT_TRUE (w.newsCopied);
    EXPECT_EQ (button.newsItems.size(), 3);
    EXPECT_EQ (button.newsItems[1].title, "Lunaport update");
    EXPECT_EQ (button.readStates.size(), 3);
    EXPECT_EQ (button.badge.count, 2);

    // Copied once: later changes of the store's list do not reach this window.
    processor->newsfeedProcessor.newsItems.add (newsItem (10, "Later", false));
    w.refreshWindow();
    EXPECT_EQ (button.newsItems.size(), 3);
    EXPECT_FALSE (w.readStateSaved);

    // Two seconds after the news menu opened: the next tick rewrites the store, all read.
    processor->newsfeedProcessor.newsItems.removeLast();
    button.menuViewed = true;
    w.refreshWindow();

    EXPECT_TRUE (w.readStateSaved);
    EXPECT_EQ (button.badge.count, 0);
    EXPECT_FALSE (processor->newsfeedProcessor.hasUnreadNews);

    const auto document = juce::parseXML (store);
    ASSERT_NE (document, nullptr);
    ASSERT_EQ (document->getNumChildElements(), 3);

    for (auto* item : document->getChildIterator())
    {
        EXPECT_EQ (item->getStringAttribute ("newsRead"), "1");
        // The rewrite keeps each item's plugin flag: 1 for id 8, 0 for 7 and 9.
        EXPECT_EQ (item->getIntAttribute ("isForThisPlugin"), item->getIntAttribute ("newsID") == 8 ? 1 : 0);
    }

    for (const auto& state : button.readStates)
        EXPECT_TRUE (state.newsRead);

    // Once per window.
    store.replaceWithText ("untouched");
    w.refreshWindow();
    EXPECT_EQ (store.loadFileAsString(), "untouched");
}

TEST_F (NewsTest, AWindowOpenedLaterRewritesOnlyWhenItsMenuWasViewedWithUnreadNews)
{
    prepareStore();
    processor->newsfeedProcessor.markAllNewsRead();
    ASSERT_FALSE (processor->newsfeedProcessor.hasUnreadNews);
    const auto before = store.loadFileAsString();

    openEditor (FirstTick::pending).stopTimer();
    window().refreshWindow();
    EXPECT_EQ (window().newsButton->badge.count, 0);

    // The appended space makes any rewrite visible as a change of the file's text.
    store.replaceWithText (before + " ");
    window().newsButton->menuViewed = true;
    window().refreshWindow();
    EXPECT_TRUE (window().readStateSaved);
    EXPECT_EQ (store.loadFileAsString(), before + " ") << "nothing unread: no rewrite";
}

TEST_F (NewsTest, WithTheNewsfeedDisabledTheButtonStaysHiddenAndUnplaced)
{
    prepareStore();
    // Disabled after prepareStore, so the newsfeed still holds unread news that the window must
    // ignore.
    processor->newsfeedProcessor.newsfeedEnabled = false;

    openEditor (FirstTick::pending).stopTimer();
    auto& button = *window().newsButton;
    window().refreshWindow();
    button.menuViewed = true;
    window().refreshWindow();

    EXPECT_FALSE (button.isVisible());
    EXPECT_TRUE (button.getBounds().isEmpty());
    EXPECT_TRUE (button.newsItems.isEmpty());
    EXPECT_EQ (button.badge.count, 0);
    EXPECT_FALSE (window().newsCopied);
    EXPECT_FALSE (window().readStateSaved);
    EXPECT_TRUE (processor->newsfeedProcessor.hasUnreadNews);
}

TEST_F (EditorTest, AboutShowsTheOverlayOverTheWholeWindowUntilItIsClosed)
{
    openEditor();
    auto& w = window();
    auto& overlay = w.aboutOverlay;

    // Above every control; only the knobs' value popups, which keep themselves on top, lie higher.
    for (int i = w.getIndexOfChildComponent (&overlay) + 1; i < w.getNumChildComponents(); ++i)
        EXPECT_TRUE (w.getChildComponent (i)->isAlwaysOnTop()) << i;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getBounds(), w.getLocalBounds());

    // Chosen twice to check that choosing About while the overlay already shows keeps it shown.
    for (int i = 0; i < 2; ++i)
    {
        // Item 4 of the main menu is About here; choosing it opens the overlay.
        w.mainMenu.setSelectedId (4);
        pump();
        EXPECT_TRUE (overlay.isVisible());
    }

    overlay.aboutPanel.closeButton->triggerClick();
    pump();
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (EditorTest, SettingsOpenTheDialogForThisInstancesSettings)
{
    openEditor();
    auto& w = window();
    auto& settings = w.settingsWindow;

    // Compared by address: the dialog edits the processor's own settings object.
    EXPECT_EQ (&settings.settingsGUI.settings, processor->pluginSettings.get());
    EXPECT_EQ (settings.ownerWindow, &w);
    EXPECT_FALSE (settings.documentWindow.isVisible());
    EXPECT_TRUE (settings.settingsGUI.presetsRow.isVisible());
    EXPECT_FALSE (settings.settingsGUI.legacyToggle.isVisible());

    // Item 5 of the main menu opens Settings.
    w.mainMenu.setSelectedId (5);
    pump();

    EXPECT_TRUE (settings.documentWindow.isVisible());
    EXPECT_TRUE (settings.documentWindow.isAlwaysOnTop());
    EXPECT_EQ (settings.documentWindow.getContentComponent(), &settings.settingsGUI);
    // The menu is reset to no selection; a JUCE ComboBox sends no change when the same id is set
    // again, so without this reset a second choice of Settings would do nothing.
    EXPECT_EQ (w.mainMenu.getSelectedId(), 0);

    // Closed at the end so that the dialog's window does not stay open past the test.
    settings.documentWindow.closeButtonPressed();
}
