#include <gtest/gtest.h>

#include "services/TQ_NewsfeedProcessor.h"
#include "services/XmlFiles.h"

#include "ServiceTestSupport.h"
#include "support/LargeDocuments.h"
#include "support/NewsStoreFiles.h"
#include "support/TimeLimit.h"

#include <chrono>

using namespace servicetests;

namespace
{
NewsItem item (int id, bool forThisPlugin = false)
{
    NewsItem news;
    news.newsID = id;
    news.title = "Item " + juce::String (id);
    news.url = "https://orvanta.example/" + juce::String (id);
    news.tags = forThisPlugin ? "lpvx" : "news";
    news.isForThisPlugin = forThisPlugin;
    return news;
}

using testsupport::StoredItem;
using testsupport::writeStore;

/** The store's entries as written, checked for the element and attribute layout on the way. */
std::vector<StoredItem> readStore (const juce::File& file)
{
    std::vector<StoredItem> items;
    const auto root = juce::parseXML (file);

    if (root == nullptr)
    {
        ADD_FAILURE() << "store missing or unreadable";
        return items;
    }

    EXPECT_EQ (root->getTagName(), "NEWSFEED");
    EXPECT_EQ (root->getNumAttributes(), 0);

    for (auto* child : root->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "NEWS_ITEM");
        EXPECT_EQ (child->getNumAttributes(), 3);
        EXPECT_EQ (child->getAttributeName (0), "newsID");
        EXPECT_EQ (child->getAttributeName (1), "newsRead");
        EXPECT_EQ (child->getAttributeName (2), "isForThisPlugin");
        items.push_back ({ child->getIntAttribute ("newsID"),
                           child->getStringAttribute ("newsRead") == "1",
                           child->getStringAttribute ("isForThisPlugin") == "1" });
    }

    return items;
}

/** A store whose fetch thread has finished with the given entries (the thread never runs). */
struct FetchedStore
{
    FetchedStore (const juce::File& file, const juce::Array<NewsItem>& fetched)
    {
        store.newsfeedFile = file.getFullPathName();
        store.newsfeedThread.fetchedItems = fetched;
        store.newsfeedThread.fetchDone.store (true, std::memory_order_release);
        store.timerCallback();
    }

    orvanta::TQ_NewsfeedProcessor store;
};
} // namespace

TEST (NewsfeedStore, NothingHappensUntilTheFetchIsDone)
{
    TemporaryFolder folder;
    orvanta::TQ_NewsfeedProcessor store;
    store.newsfeedFile = folder.get().getChildFile ("newsfeed.xml").getFullPathName();
    store.newsfeedThread.fetchedItems.add (item (1));

    store.timerCallback();

    EXPECT_FALSE (store.newsLoaded);
    EXPECT_TRUE (store.newsItems.isEmpty());
    EXPECT_FALSE (folder.get().getChildFile ("newsfeed.xml").exists());
}

TEST (NewsfeedStore, FirstStartWritesEveryEntryUnread)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("newsfeed.xml");
    FetchedStore fetched (file, { item (30), item (20, true), item (10) });
    const auto& store = fetched.store;

    const auto stored = readStore (file);
    ASSERT_EQ (stored.size(), 3u);
    EXPECT_EQ (stored[0].id, 30);
    EXPECT_EQ (stored[1].id, 20);
    EXPECT_EQ (stored[2].id, 10);
    EXPECT_TRUE (stored[1].forThisPlugin);
    EXPECT_FALSE (stored[0].read || stored[1].read || stored[2].read);

    const auto text = readBytes (file);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);

    EXPECT_EQ (store.newsItems.size(), 3);
    EXPECT_EQ (store.readStates.size(), 3);
    EXPECT_EQ (store.unreadCount, 3);
    EXPECT_TRUE (store.hasUnreadNews);
    EXPECT_TRUE (store.newsLoaded);
    EXPECT_FALSE (store.isTimerRunning());
}

TEST (NewsfeedStore, LaterStartsCountAgainstTheFile)
{
    struct Case
    {
        const char* name;
        std::vector<StoredItem> file;
        juce::Array<NewsItem> fetched;
        int expectedUnread;
    };

    // A long list, as the service may well send it, all read in the file.
    std::vector<StoredItem> longFile;
    juce::Array<NewsItem> longList;

    for (int id = 140; id > 100; --id)
    {
        longFile.push_back ({ id, true });
        longList.add (item (id));
    }

    const std::vector<Case> cases {
        { "40 entries, all read", longFile, longList, 0 },
        { "same entries, all read", { { 30, true }, { 20, true }, { 10, true } },
          { item (30), item (20), item (10) }, 0 },
        { "same entries, one unread in the file", { { 30, true }, { 20, false }, { 10, true } },
          { item (30), item (20), item (10) }, 1 },
        { "new entry at the top", { { 30, true }, { 20, true }, { 10, true } },
          { item (40), item (30), item (20), item (10) }, 1 },
        { "middle entry replaced counts as unchanged", { { 30, true }, { 20, false }, { 10, true } },
          { item (30), item (25), item (10) }, 1 },
        { "unread in the file but list changed counts as seen", { { 30, false }, { 20, false } },
          { item (40), item (30), item (20) }, 1 },
        { "fetch failed with entries in the file", { { 30, false }, { 20, false } },
          {}, 0 },
        { "fetch failed with an empty file", {},
          {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        const auto file = folder.get().getChildFile ("newsfeed.xml");
        writeStore (file, c.file);
        const auto before = readBytes (file);

        FetchedStore fetched (file, c.fetched);
        const auto& store = fetched.store;

        EXPECT_EQ (store.unreadCount, c.expectedUnread);
        EXPECT_EQ (store.hasUnreadNews, c.expectedUnread > 0);
        EXPECT_TRUE (store.newsLoaded);
        EXPECT_EQ (store.newsItems.size(), c.fetched.size());
        EXPECT_EQ (store.readStates.size(), (int) c.file.size());

        // The merge never rewrites an existing file.
        EXPECT_EQ (readBytes (file), before);
    }
}

TEST (NewsfeedStore, FailedFetchWithoutFileWritesAnEmptyStore)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("newsfeed.xml");
    FetchedStore fetched (file, {});

    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (readStore (file).empty());
    EXPECT_EQ (fetched.store.unreadCount, 0);
    EXPECT_FALSE (fetched.store.hasUnreadNews);
    EXPECT_TRUE (fetched.store.newsLoaded);
}

TEST (NewsfeedStore, UnwritableFileLeavesTheCountsAtZero)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("no such folder/newsfeed.xml");
    FetchedStore fetched (file, { item (1), item (2) });

    EXPECT_FALSE (file.exists());
    EXPECT_EQ (fetched.store.unreadCount, 0);
    EXPECT_FALSE (fetched.store.hasUnreadNews);
    EXPECT_TRUE (fetched.store.newsLoaded);
}

TEST (NewsfeedStore, ReadingKeepsStatesForAMissingFileAndDropsThemForADamagedOne)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("newsfeed.xml");

    orvanta::TQ_NewsfeedProcessor store;
    store.newsfeedFile = file.getFullPathName();
    store.readStates.add ({ 7, true, false });

    store.readNewsfeedFile();
    EXPECT_EQ (store.readStates.size(), 1);

    for (const auto* text : { "<NEWSFEED><NEWS_ITEM newsID=\"1\" newsRead=\"1\"", "<OTHER><NEWS_ITEM newsID=\"1\"/></OTHER>", "" })
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (file.replaceWithText (text));
        store.readStates.add ({ 7, true, false });
        store.readNewsfeedFile();
        EXPECT_TRUE (store.readStates.isEmpty());
    }

    ASSERT_TRUE (file.replaceWithText ("<NEWSFEED><NEWS_ITEM newsID=\"5\" newsRead=\" yes\"/><OTHER newsID=\"6\"/>"
                                       "<NEWS_ITEM newsRead=\"1\" isForThisPlugin=\"T\"/></NEWSFEED>"));
    store.readNewsfeedFile();
    ASSERT_EQ (store.readStates.size(), 2);
    EXPECT_EQ (store.readStates[0].newsID, 5);
    EXPECT_TRUE (store.readStates[0].newsRead);
    EXPECT_FALSE (store.readStates[0].isForThisPlugin);
    EXPECT_EQ (store.readStates[1].newsID, 0);
    EXPECT_TRUE (store.readStates[1].isForThisPlugin);
}

// Stores that hung the previous reader or reached undefined behaviour in it (ids at the ends of
// the int range and beyond it).
TEST (NewsfeedStore, HostileStoresAreReadWithinATimeLimit)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("newsfeed.xml");

    const struct { const char* name; const char* text; std::vector<int> ids; } cases[] = {
        { "processing instruction and text", "<NEWSFEED><?x?>b<NEWS_ITEM newsID=\"3\"/></NEWSFEED>", { 3 } },
        { "the same in another element", "<a><?x?>b</a>", {} },
        { "entity reader that swallows a quote", "<_ d=\"&\"/>;\"><?" "?>\x04", {} },
        { "name with a leading digit", "<NEWSFEED><NEWS_ITEM 1=\"\" newsID=\"3\"/></NEWSFEED>", {} },
        { "ids at and beyond the int range",
          "<NEWSFEED><NEWS_ITEM newsID=\"-2147483648\"/><NEWS_ITEM newsID=\"99999999999\"/><NEWS_ITEM newsID=\"2147483647\"/></NEWSFEED>",
          { std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max() } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (file.replaceWithText (c.text));

        orvanta::TQ_NewsfeedProcessor store;
        store.newsfeedFile = file.getFullPathName();
        testsupport::finishWithin (std::chrono::seconds (10), c.name, [&] { store.readNewsfeedFile(); });

        std::vector<int> ids;

        for (const auto& state : store.readStates)
            ids.push_back (state.newsID);

        EXPECT_EQ (ids, c.ids);
    }
}

// Stores up to the size cap in every shape that once made reading slow: read within the time
// limit, with the entries they hold.
TEST (NewsfeedStore, LargeStoresOfEveryShapeAreReadWithinATimeLimit)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("newsfeed.xml");

    for (const auto& shape : testsupport::documentShapes ("NEWSFEED", "", "<NEWS_ITEM newsID=\"7\" newsRead=\"1\"/>", "long"))
    {
        SCOPED_TRACE (shape.name);
        ASSERT_TRUE (file.replaceWithData (shape.text.data(), shape.text.size()));

        orvanta::TQ_NewsfeedProcessor store;
        store.newsfeedFile = file.getFullPathName();
        testsupport::finishWithin (std::chrono::seconds (10), shape.name, [&] { store.readNewsfeedFile(); });

        ASSERT_EQ (store.readStates.size(), 1);
        EXPECT_EQ (store.readStates[0].newsID, 7);
        EXPECT_TRUE (store.readStates[0].newsRead);
    }
}

TEST (NewsfeedStore, MarkAllReadRewritesTheFileAndRecounts)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("newsfeed.xml");
    FetchedStore fetched (file, { item (3), item (2, true), item (1) });
    auto& store = fetched.store;
    ASSERT_EQ (store.unreadCount, 3);

    {
        // The window holds the lock around the rewrite; the lock is re-entrant.
        const juce::ScopedLock sl (store.newsLock);
        store.markAllNewsRead();
    }

    const auto stored = readStore (file);
    ASSERT_EQ (stored.size(), 3u);

    for (const auto& entry : stored)
        EXPECT_TRUE (entry.read);

    EXPECT_TRUE (stored[1].forThisPlugin);
    EXPECT_EQ (store.unreadCount, 0);
    EXPECT_FALSE (store.hasUnreadNews);
    ASSERT_EQ (store.readStates.size(), 3);
    EXPECT_TRUE (store.readStates[0].newsRead);

    // The next start finds everything read.
    FetchedStore nextStart (file, { item (3), item (2, true), item (1) });
    EXPECT_EQ (nextStart.store.unreadCount, 0);
}

// A response under the body cap can hold tens of thousands of entries; what the store writes
// for them must stay within what it reads back, or the counts and "mark all read" are lost.
TEST (NewsfeedStore, TwentyThousandEntriesStayReadableAndMarkAllReadHolds)
{
    // The longest ids and flags make the longest lines of the store.
    juce::Array<NewsItem> fetched;

    for (int i = 0; i < 20000; ++i)
        fetched.add (item (std::numeric_limits<int>::min() + i, true));

    TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("newsfeed.xml");

    FetchedStore first (file, fetched);
    auto& store = first.store;

    EXPECT_LE (file.getSize(), orvanta::xmlfiles::maxDocumentBytes);
    ASSERT_EQ (store.newsItems.size(), orvanta::TQ_NewsfeedProcessor::maxStoredItems);
    EXPECT_EQ (store.newsItems[0].newsID, fetched[0].newsID); // the newest, first in the response
    EXPECT_EQ (store.readStates.size(), store.newsItems.size());
    EXPECT_EQ (store.unreadCount, store.newsItems.size());
    EXPECT_TRUE (store.hasUnreadNews);

    store.markAllNewsRead();
    EXPECT_EQ (store.unreadCount, 0);
    EXPECT_FALSE (store.hasUnreadNews);

    FetchedStore nextStart (file, fetched);
    EXPECT_EQ (nextStart.store.unreadCount, 0);
    EXPECT_EQ (nextStart.store.readStates.size(), nextStart.store.newsItems.size());
}
