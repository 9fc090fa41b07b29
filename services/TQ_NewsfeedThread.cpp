#include "services/TQ_NewsfeedThread.h"

#include "services/ProductNames.h"

namespace orvanta
{
namespace
{
    /** The entry's "id" as an int; out-of-range numbers (infinities included) are clamped
        rather than converted with undefined behaviour. */
    int newsIdOf (const juce::var& value)
    {
        if (value.isDouble())
        {
            const auto number = (double) value;

            if (std::isnan (number))
                return 0;

            return (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                                       (double) std::numeric_limits<int>::max(), number);
        }

        if (value.isInt64())
            return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                       (juce::int64) std::numeric_limits<int>::max(), (juce::int64) value);

        return (int) value;
    }
} // namespace

TQ_NewsfeedThread::TQ_NewsfeedThread() : juce::Thread ("Newsfeed Thread") {}

TQ_NewsfeedThread::~TQ_NewsfeedThread()
{
    stop();
}

void TQ_NewsfeedThread::setService (const NewsfeedConfig& config)
{
    serviceAddress = config.address;
    serviceEndpoint = config.endpoint;
    serviceCredential = config.credential;
}

void TQ_NewsfeedThread::start()
{
    startThread();
}

void TQ_NewsfeedThread::stop()
{
    signalThreadShouldExit();
    canceller.cancel();
    stopThread (stopTimeoutMs);
}

juce::String TQ_NewsfeedThread::linkSuffix (const juce::String& tag)
{
    return "?utm_source=" + tag + "&utm_medium=newsfeed&utm_campaign=plugin_newsfeed";
}

void TQ_NewsfeedThread::run()
{
    for (;;)
    {
        if (threadShouldExit() || fetchDone.load (std::memory_order_acquire))
            return;

        fetchNews();

        // Hand-over: everything appended above is visible to whoever reads fetchDone as true.
        fetchDone.store (true, std::memory_order_release);

        wait (waitAfterFetchMs);
    }
}

void TQ_NewsfeedThread::fetchNews()
{
    // Without an http(s) address execute refuses at once: no request, nothing fetched.
    WebRequest request (serviceAddress);
    request.endpoint = serviceEndpoint;
    request.verb = "GET";

    request.headers.set ("Content-Type", "application/json");
    request.headers.set ("User-Agent", juce::String (product::displayName) + "/" + product::versionText);

    // The credential travels only where nobody else can read it on the way: no proxy of the
    // environment ever sees it in clear text.
    if (serviceCredential.isNotEmpty() && web::mayCarryCredential (request.getTargetUrl()))
        request.headers.set ("Authorization", "Basic " + juce::Base64::toBase64 (serviceCredential));

    const auto response = request.execute (&canceller);

    if (response.statusCode != 200 || ! response.json.isArray())
        return;

    const auto suffix = linkSuffix (newsTag);

    for (const auto& element : *response.json.getArray())
    {
        const auto tagText = element["tags"].toString();
        const bool isOwnTag = newsTag.isNotEmpty() && tagText == newsTag;

        if (! isOwnTag && tagText != "news")
            continue;

        NewsItem item;
        item.newsID = newsIdOf (element["id"]);
        item.title = element["title"].toString();
        item.url = element["url"].toString() + suffix;
        item.tags = tagText;
        item.newsRead = false;
        item.isForThisPlugin = isOwnTag || tagText == "featured";
        fetchedItems.add (item);
    }
}
} // namespace orvanta
