#pragma once

#include <juce_events/juce_events.h>

#include "services/NewsItem.h"
#include "services/TQ_NewsfeedThread.h"
#include "services/XmlFiles.h"

#include <memory>

namespace orvanta
{
/** The local side of the newsfeed: owns the fetch thread, merges its result once with the store
    newsfeed.xml (which remembers what the user has seen) on a 500 ms message-thread timer,
    counts the unread entries and stops. Everything here runs on the message thread; the
    window refresh reads the public state directly. */
class TQ_NewsfeedProcessor : public juce::Timer
{
public:
    TQ_NewsfeedProcessor();
    ~TQ_NewsfeedProcessor() override;

    /** Sets the store file, the service and the news tag, starts the fetch thread and the
        500 ms timer. */
    void start (const juce::String& storeFile, const NewsfeedConfig& config);

    /** Stops the timer and the fetch thread (a request in progress is aborted). */
    void stop();

    void timerCallback() override;

    /** Refills readStates from newsfeedFile under newsLock; a missing file leaves them as they
        are, a file that cannot be read leaves them empty. */
    void readNewsfeedFile();

    /** Rewrites newsfeedFile with every entry of newsItems read, then re-reads it and recounts,
        all under newsLock. The window calls it once the news menu was looked at and while
        hasUnreadNews is set. */
    void markAllNewsRead();

    static void appendNewsItems (juce::Array<NewsItem>& array, const NewsItem* first, int count);

    juce::CriticalSection newsLock;
    TQ_NewsfeedThread newsfeedThread;
    juce::Array<NewsItem> newsItems;
    juce::Array<NewsReadState> readStates;
    juce::String newsfeedFile;
    int unreadCount = 0;
    bool hasUnreadNews = false;
    bool newsLoaded = false;
    std::unique_ptr<xmlfiles::Element> newsfeedDocument;
    bool newsfeedEnabled = true;

    static constexpr int timerIntervalMs = 500;

    /** At most this many fetched entries are taken (the first ones, which are the newest), so
        that the store written for them always stays within what reading it back accepts. */
    static constexpr int maxStoredItems = 5000;
    static constexpr const char* fileName = "newsfeed.xml";

private:
    juce::File getStoreFile() const;
    bool writeStore (bool markAllRead);
    int countUnreadInFile() const;

    JUCE_DECLARE_NON_COPYABLE (TQ_NewsfeedProcessor)
};
} // namespace orvanta
