#include <gtest/gtest.h>

#include "services/TQ_NewsfeedThread.h"

#include "ServiceTestSupport.h"
#include "TestHttpServer.h"

using namespace servicetests;

namespace
{
constexpr const char* ownTag = "lpvx";
constexpr const char* suffix = "?utm_source=lpvx&utm_medium=newsfeed&utm_campaign=plugin_newsfeed";

/** A news list as the service sends it, with every kind of entry the filter must judge. */
const juce::String exampleList = R"([
  {"id": 101, "title": "Spring sale", "url": "https://orvanta.example/sale", "tags": "news"},
  {"id": 102, "title": "Lunaport 1.4 is out", "url": "https://orvanta.example/lp?ref=app", "tags": "lpvx"},
  {"id": 103, "title": "Featured elsewhere", "url": "https://orvanta.example/f", "tags": "featured"},
  {"id": 104, "title": "Tagged twice", "url": "https://orvanta.example/t", "tags": ["news", "lpvx"]},
  {"title": "Without id", "url": "https://orvanta.example/n", "tags": "news"},
  {"id": 106, "title": "Another product", "url": "https://orvanta.example/o", "tags": "otherplug"},
  {"id": 107, "title": "Wrong case", "url": "https://orvanta.example/c", "tags": "News"},
  {"id": 108, "title": "No tags", "url": "https://orvanta.example/x"},
  "not an object",
  {"id": 1e300, "title": "Huge id", "url": "https://orvanta.example/h", "tags": "news"}
])";

orvanta::NewsfeedConfig configFor (const juce::String& address)
{
    orvanta::NewsfeedConfig config;
    config.address = address;
    config.endpoint = "/api/v1/news";
    config.credential = "reader:s3cret";
    config.newsTag = ownTag;
    return config;
}

/** Runs one fetch to the end and returns the accepted entries. */
juce::Array<NewsItem> fetchFrom (const juce::String& address)
{
    orvanta::TQ_NewsfeedThread thread;
    thread.newsTag = ownTag;
    thread.setService (configFor (address));
    thread.start();

    EXPECT_TRUE (waitUntil ([&] { return thread.isFetchDone(); }));
    return thread.fetchedItems;
}
} // namespace

TEST (NewsfeedThread, AcceptsNewsAndOwnTagInResponseOrder)
{
    TestHttpServer server (TestHttpServer::reply (200, "application/json", exampleList));
    const auto items = fetchFrom (server.getBaseUrl());

    ASSERT_EQ (items.size(), 4);

    EXPECT_EQ (items[0].newsID, 101);
    EXPECT_EQ (items[0].title, "Spring sale");
    EXPECT_EQ (items[0].url, juce::String ("https://orvanta.example/sale") + suffix);
    EXPECT_EQ (items[0].tags, "news");
    EXPECT_FALSE (items[0].isForThisPlugin);

    EXPECT_EQ (items[1].newsID, 102);
    EXPECT_EQ (items[1].url, juce::String ("https://orvanta.example/lp?ref=app") + suffix);
    EXPECT_TRUE (items[1].isForThisPlugin);

    EXPECT_EQ (items[2].newsID, 0);
    EXPECT_EQ (items[2].title, "Without id");

    EXPECT_EQ (items[3].title, "Huge id");
    EXPECT_EQ (items[3].newsID, std::numeric_limits<int>::max());

    for (const auto& item : items)
        EXPECT_FALSE (item.newsRead);
}

TEST (NewsfeedThread, SendsOneGetWithTheThreeHeaders)
{
    TestHttpServer server (TestHttpServer::reply (200, "application/json", "[]"));
    fetchFrom (server.getBaseUrl());

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].path, "/api/v1/news");
    EXPECT_EQ (requests[0].body.getSize(), 0u);
    EXPECT_EQ (requests[0].headers["Content-Type"], "application/json");
    EXPECT_EQ (requests[0].headers["User-Agent"], "Lunaport VX417/1.4");
    EXPECT_EQ (requests[0].headers["Authorization"], "Basic cmVhZGVyOnMzY3JldA==");
}

TEST (NewsfeedThread, EveryFailureEndsDoneWithNothingFetched)
{
    struct Case
    {
        const char* name;
        TestHttpServer::Handler handler;
    };

    const std::vector<Case> cases {
        { "401 with a list", TestHttpServer::reply (401, "application/json", exampleList) },
        { "500 with html", TestHttpServer::reply (500, "text/html", "<html><body>Oops</body></html>") },
        { "empty array", TestHttpServer::reply (200, "application/json", "[]") },
        { "object instead of array", TestHttpServer::reply (200, "application/json", "{\"items\": []}") },
        { "plain word", TestHttpServer::reply (200, "text/plain", "maintenance") },
        { "huge body", TestHttpServer::reply (200, "application/json",
                                              "[" + juce::String::repeatedString ("{\"id\":1,\"tags\":\"news\"},", 60000) + "0]") },
        { "deeply nested", TestHttpServer::reply (200, "application/json",
                                                  juce::String::repeatedString ("[", 500000) + juce::String::repeatedString ("]", 500000)) },
        { "hanging server", TestHttpServer::hang() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestHttpServer server (c.handler);
        EXPECT_TRUE (fetchFrom (server.getBaseUrl()).isEmpty());
        EXPECT_EQ (server.getRequests().size(), 1u);
    }

    SCOPED_TRACE ("unreachable port");
    EXPECT_TRUE (fetchFrom ("http://127.0.0.1:" + juce::String (TestHttpServer::unusedPort())).isEmpty());
}

TEST (NewsfeedThread, WithoutAnAddressNothingIsRequested)
{
    for (const auto* address : { "", "   ", "file:///etc/hostname", "news.example.com" })
    {
        SCOPED_TRACE (address);
        orvanta::TQ_NewsfeedThread thread;
        auto config = configFor (juce::String (address).trim());
        thread.setService (config);
        thread.start();

        EXPECT_TRUE (waitUntil ([&] { return thread.isFetchDone(); }));
        EXPECT_TRUE (thread.fetchedItems.isEmpty());
    }
}

TEST (NewsfeedThread, RedirectToAnotherPortIsFollowedWithoutTheCredential)
{
    TestHttpServer target (TestHttpServer::reply (200, "application/json", exampleList));

    juce::StringPairArray location;
    location.set ("Location", target.getBaseUrl() + "/moved/news");
    TestHttpServer origin (TestHttpServer::reply (302, "text/plain", "moved", location));

    const auto items = fetchFrom (origin.getBaseUrl());
    EXPECT_EQ (items.size(), 4);

    ASSERT_EQ (origin.getRequests().size(), 1u);
    EXPECT_TRUE (origin.getRequests()[0].headers.containsKey ("Authorization"));

    ASSERT_EQ (target.getRequests().size(), 1u);
    EXPECT_EQ (target.getRequests()[0].path, "/moved/news");
    EXPECT_FALSE (target.getRequests()[0].headers.containsKey ("Authorization"));
    EXPECT_FALSE (target.getRequests()[0].raw.toString().containsIgnoreCase ("cmVhZGVyOnMzY3JldA"));
}

TEST (NewsfeedThread, DestroyingDuringARequestAbortsIt)
{
    TestHttpServer server (TestHttpServer::trickle());
    const auto started = juce::Time::getMillisecondCounter();

    {
        orvanta::TQ_NewsfeedThread thread;
        thread.setService (configFor (server.getBaseUrl()));
        thread.start();
        ASSERT_TRUE (server.waitForRequests (1));
    }

    // The server keeps the response going for hours; the destructor must not wait for it
    // (and must stay within the 14 s that it is allowed at most).
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) orvanta::TQ_NewsfeedThread::stopTimeoutMs);
}
