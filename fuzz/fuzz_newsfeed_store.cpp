#include "FuzzSupport.h"

#include "services/TQ_NewsfeedProcessor.h"

// Newsfeed store: the input is newsfeed.xml. A fresh store reads it, then merges it with a
// finished fetch as its timer does once the fetch thread is done (the thread itself never runs).

namespace
{
juce::File storeFile;
juce::Array<NewsItem> fetched;

NewsItem newsItem (int id, const juce::String& tags, bool forThisPlugin)
{
    NewsItem item;
    item.newsID = id;
    item.title = "Item " + juce::String (id);
    item.url = "https://orvanta.example/" + juce::String (id);
    item.tags = tags;
    item.isForThisPlugin = forThisPlugin;
    return item;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto& dataHome = fuzzsupport::setUp ("fuzz_newsfeed_store");
    const auto folder = dataHome.getChildFile ("fuzz-newsfeed");
    folder.createDirectory();
    storeFile = folder.getChildFile (orvanta::TQ_NewsfeedProcessor::fileName);

    // The ids of the seed stores, so that both the "list changed" and the "same list" merges run.
    fetched.add (newsItem (101, "news", false));
    fetched.add (newsItem (102, "lpvx", true));
    fetched.add (newsItem (103, "featured", true));
    fuzzsupport::tearDownAtExit ({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzsupport::writeInputFile (storeFile, data, size);

    orvanta::TQ_NewsfeedProcessor store;
    store.newsfeedFile = storeFile.getFullPathName();
    store.readNewsfeedFile();

    store.newsfeedThread.fetchedItems = fetched;
    store.newsfeedThread.fetchDone.store (true, std::memory_order_release);
    store.timerCallback();
    return 0;
}
