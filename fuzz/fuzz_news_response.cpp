#include "FuzzSupport.h"

#include "services/TQ_NewsfeedThread.h"
#include "services/TestHttpServer.h"

#include <mutex>
#include <string>

// News response: the input is the body of the news service's answer. Each input goes through
// the real fetch (TQ_NewsfeedThread, JUCE's HTTP client) to a server on 127.0.0.1 that answers
// 200 with exactly these bytes.

namespace
{
using servicetests::TestHttpServer;

constexpr int fetchLimitMs = 30000;

std::mutex bodyLock;
std::string currentBody;

/** The answer of TestHttpServer::reply, with the body sent byte for byte: the input may be
    anything, invalid UTF-8 included. */
void answerWithCurrentBody (const TestHttpServer::Request&, TestHttpServer::Connection& connection)
{
    std::string body;
    {
        const std::lock_guard<std::mutex> lock (bodyLock);
        body = currentBody;
    }

    juce::String head;
    head << "HTTP/1.1 200 OK\r\n"
         << "Content-Type: application/json\r\n"
         << "Content-Length: " << (juce::int64) body.size() << "\r\n"
         << "Connection: close\r\n\r\n";

    if (connection.send (head) && ! body.empty())
        connection.send (body.data(), body.size());
}

std::unique_ptr<TestHttpServer> server;

/** One fetch of the news list with this body, to the end. */
juce::Array<NewsItem> fetch (const uint8_t* data, size_t size)
{
    {
        const std::lock_guard<std::mutex> lock (bodyLock);
        currentBody.assign (reinterpret_cast<const char*> (data), size);
    }

    orvanta::NewsfeedConfig config;
    config.address = server->getBaseUrl();
    config.endpoint = "/api/v1/news";
    config.newsTag = "lpvx";

    orvanta::TQ_NewsfeedThread thread;
    thread.newsTag = config.newsTag;
    thread.setService (config);
    thread.start();

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) fetchLimitMs;

    while (! thread.isFetchDone())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            fuzzsupport::fail ("the fetch did not finish within " + juce::String (fetchLimitMs) + " ms");

        juce::Thread::sleep (1);
    }

    thread.stop();
    return thread.fetchedItems;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::setUp ("fuzz_news_response");
    server = std::make_unique<TestHttpServer> (answerWithCurrentBody);

    if (server->getPort() <= 0)
        fuzzsupport::fail ("the loopback server did not start");

    // One fetch before the inputs shows that requests reach the server, and creates what every
    // fetch creates (the leak detector's counters included) before the end-of-run clean-up is
    // registered: the server keeps the requests it got until then.
    const std::string oneEntry = R"([{"id": 1, "title": "t", "url": "u", "tags": "news"}])";

    if (fetch (reinterpret_cast<const uint8_t*> (oneEntry.data()), oneEntry.size()).size() != 1
        || server->getRequests().size() != 1)
        fuzzsupport::fail ("the first fetch did not reach the loopback server");

    fuzzsupport::tearDownAtExit ([] { server.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fetch (data, size);
    return 0;
}
