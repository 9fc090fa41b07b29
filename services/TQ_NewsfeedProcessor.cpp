#include "services/TQ_NewsfeedProcessor.h"

#include "services/NumberText.h"
#include "services/PluginFolders.h"
#include "services/RegularFiles.h"
#include "services/XmlFiles.h"

#include <unordered_set>

namespace orvanta
{
namespace
{
    constexpr const char* rootTag = "NEWSFEED";
    constexpr const char* itemTag = "NEWS_ITEM";

    // A NEWS_ITEM as written takes at most about 70 bytes (an 11-character id, both flags, the
    // line breaks and indentation of the text format); the tests check the longest store.
    constexpr juce::int64 maxBytesPerStoredItem = 128;
    constexpr juce::int64 maxBytesAroundItems = 4096;

    static_assert (TQ_NewsfeedProcessor::maxStoredItems * maxBytesPerStoredItem + maxBytesAroundItems
                       <= xmlfiles::maxDocumentBytes,
                   "the store written for the most entries kept must stay readable");
} // namespace

TQ_NewsfeedProcessor::TQ_NewsfeedProcessor() = default;

TQ_NewsfeedProcessor::~TQ_NewsfeedProcessor()
{
    stop();
}

void TQ_NewsfeedProcessor::start (const juce::String& storeFile, const NewsfeedConfig& config)
{
    newsfeedFile = storeFile;
    newsfeedThread.newsTag = config.newsTag;
    newsfeedThread.setService (config);
    newsfeedThread.start();
    startTimer (timerIntervalMs);
}

void TQ_NewsfeedProcessor::stop()
{
    stopTimer();
    newsfeedThread.stop();
}

void TQ_NewsfeedProcessor::appendNewsItems (juce::Array<NewsItem>& array, const NewsItem* first, int count)
{
    array.addArray (first, count);
}

juce::File TQ_NewsfeedProcessor::getStoreFile() const
{
    return folders::fileFromPath (newsfeedFile);
}

bool TQ_NewsfeedProcessor::writeStore (bool markAllRead)
{
    const auto file = getStoreFile();

    if (file == juce::File())
        return false;

    juce::XmlElement root (rootTag);

    for (const auto& item : newsItems)
    {
        auto* element = root.createNewChildElement (itemTag);
        element->setAttribute ("newsID", item.newsID);
        element->setAttribute ("newsRead", (markAllRead || item.newsRead) ? 1 : 0);
        element->setAttribute ("isForThisPlugin", item.isForThisPlugin ? 1 : 0);
    }

    return xmlfiles::writeDocument (root, file);
}

void TQ_NewsfeedProcessor::readNewsfeedFile()
{
    const juce::ScopedLock sl (newsLock);

    const auto file = getStoreFile();

    if (! regularfiles::isRegularFile (file))
        return;

    readStates.clearQuick();
    newsfeedDocument = xmlfiles::parseFile (file);

    if (newsfeedDocument == nullptr || newsfeedDocument->tag != rootTag)
        return;

    for (const auto& child : newsfeedDocument->children)
        if (child.tag == itemTag)
            readStates.add ({ numbertext::intAttribute (child, "newsID", 0),
                              child.getBoolAttribute ("newsRead", false),
                              child.getBoolAttribute ("isForThisPlugin", false) });
}

int TQ_NewsfeedProcessor::countUnreadInFile() const
{
    int count = 0;

    for (const auto& state : readStates)
        if (! state.newsRead)
            ++count;

    return count;
}

void TQ_NewsfeedProcessor::timerCallback()
{
    if (! newsfeedThread.isFetchDone())
        return;

    // Only the first entries (the service lists the newest first) are kept, so that the store
    // written for them always reads back.
    newsItems.clearQuick();
    appendNewsItems (newsItems, newsfeedThread.fetchedItems.begin(),
                     juce::jmin (newsfeedThread.fetchedItems.size(), maxStoredItems));

    bool listChanged = false;

    if (! regularfiles::isRegularFile (getStoreFile()))
    {
        {
            const juce::ScopedLock sl (newsLock);
            writeStore (false);
        }

        readNewsfeedFile();
    }
    else
    {
        readNewsfeedFile();

        const auto firstFetchedId = newsItems.isEmpty() ? 0 : newsItems.getReference (0).newsID;
        const auto firstStoredId = readStates.isEmpty() ? 0 : readStates.getReference (0).newsID;

        listChanged = newsItems.size() != readStates.size() || firstFetchedId != firstStoredId;
    }

    if (regularfiles::isRegularFile (getStoreFile()))
    {
        unreadCount = 0;

        if (listChanged)
        {
            // An entry found in the file counts as seen, whatever its read flag says. (The file
            // may hold tens of thousands of entries: they are looked up, not searched.)
            std::unordered_set<int> idsInFile;
            idsInFile.reserve ((size_t) readStates.size());

            for (const auto& state : readStates)
                idsInFile.insert (state.newsID);

            for (const auto& item : newsItems)
                if (idsInFile.count (item.newsID) == 0)
                    ++unreadCount;
        }
        else
        {
            unreadCount = countUnreadInFile();
        }

        hasUnreadNews = unreadCount > 0;
    }

    newsLoaded = true;
    stopTimer();
}

void TQ_NewsfeedProcessor::markAllNewsRead()
{
    const juce::ScopedLock sl (newsLock);

    writeStore (true);
    hasUnreadNews = false;
    readNewsfeedFile();

    if (regularfiles::isRegularFile (getStoreFile()))
    {
        unreadCount = countUnreadInFile();
        hasUnreadNews = unreadCount > 0;
    }
}
} // namespace orvanta
