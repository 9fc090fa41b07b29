#pragma once

#include <juce_core/juce_core.h>

#include "services/NewsItem.h"
#include "services/NewsfeedConfig.h"
#include "services/WebRequest.h"

#include <atomic>

namespace orvanta
{
/** Fetches the news list once, in the background, keeps the entries meant for this plug-in and
    marks itself done whatever the outcome. Owned by TQ_NewsfeedProcessor, which picks the
    result up after fetchDone was seen set. */
class TQ_NewsfeedThread : private juce::Thread
{
public:
    TQ_NewsfeedThread();
    ~TQ_NewsfeedThread() override;

    /** Service address, endpoint and credential; set before start. Without an http(s) address
        the thread makes no request and is done with nothing fetched. */
    void setService (const NewsfeedConfig& config);

    /** Starts the one fetch attempt. */
    void start();

    /** Aborts a request in progress and waits for the thread to end (at most stopTimeoutMs). */
    void stop();

    using juce::Thread::isThreadRunning;

    /** Acquire read of fetchDone: after it returns true, fetchedItems no longer changes. */
    bool isFetchDone() const noexcept { return fetchDone.load (std::memory_order_acquire); }

    /** "?utm_source=<tag>&utm_medium=newsfeed&utm_campaign=plugin_newsfeed", appended to links. */
    static juce::String linkSuffix (const juce::String& tag);

    juce::Array<NewsItem> fetchedItems;
    juce::String newsTag;
    std::atomic<bool> fetchDone { false };

    static constexpr int stopTimeoutMs = 14000;
    static constexpr int waitAfterFetchMs = 500;

private:
    void run() override;
    void fetchNews();

    juce::String serviceAddress;
    juce::String serviceEndpoint;
    juce::String serviceCredential;
    WebRequestCanceller canceller;

    JUCE_DECLARE_NON_COPYABLE (TQ_NewsfeedThread)
};
} // namespace orvanta
