#include <gtest/gtest.h>

#include "services/TQ_NewsfeedThread.h"

#include "PrivateNetwork.h"
#include "ServiceTestSupport.h"
#include "TestHttpServer.h"

using namespace servicetests;

namespace
{
constexpr const char* ownTag = "lpvx";
constexpr const char* suffix = "?utm_source=lpvx&utm_medium=newsfeed&utm_campaign=plugin_newsfeed";
constexpr const char* encodedCredential = "cmVhZGVyOnMzY3JldA"; // "reader:s3cret" in Base64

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

TEST (NewsfeedThread, OutOfRangeIdsAreClamped)
{
    constexpr auto maxId = std::numeric_limits<int>::max();
    constexpr auto minId = std::numeric_limits<int>::min();

    const std::vector<std::pair<const char*, int>> ids {
        { "99999999999999999999999", maxId },  { "-99999999999999999999999", minId },
        { "18446744073709551615", maxId },     { "-9223372036854775808", minId },
        { "9223372036854775807", maxId },      { "2147483648", maxId },
        { "-2147483649", minId },              { "-9223372036854775809", minId },
        { "1e300", maxId },                    { "-1e300", minId },
        { "-2147483648", minId },              { "2147483647", maxId },
        { "12", 12 },                          { "-12.9", -12 },
    };

    juce::StringArray entries;

    for (const auto& [text, expected] : ids)
        entries.add (juce::String (R"({"id": )") + text + R"(, "tags": "news"})");

    TestHttpServer server (TestHttpServer::reply (200, "application/json", "[" + entries.joinIntoString (",") + "]"));
    const auto items = fetchFrom (server.getBaseUrl());

    ASSERT_EQ (items.size(), (int) ids.size());

    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ (items[(int) i].newsID, ids[i].second) << ids[i].first;
}

TEST (NewsfeedThread, IdsBeyondTheRangeOfADoubleFetchNothing)
{
    for (const auto* id : { "1e99999999999", "1e999", "-1e999" })
    {
        SCOPED_TRACE (id);
        TestHttpServer server (TestHttpServer::reply (200, "application/json",
                                                      juce::String (R"([{"id": 12, "tags": "news"}, {"id": )") + id
                                                          + R"(, "tags": "news"}])"));
        EXPECT_TRUE (fetchFrom (server.getBaseUrl()).isEmpty());
        EXPECT_EQ (server.getRequests().size(), 1u);
    }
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
        { "empty property name", TestHttpServer::reply (200, "application/json",
                                                        R"([{"id": 1, "title": "a", "url": "u", "tags": "news", "": 0}])") },
        { "lone minus sign", TestHttpServer::reply (200, "application/json", R"([{"id": -, "tags": "news"}])") },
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
    EXPECT_FALSE (target.getRequests()[0].raw.toString().containsIgnoreCase (encodedCredential));
}

// A thread that went round again after its wait would have asked again and appended again
// well within a few of its waits.
TEST (NewsfeedThread, FetchesExactlyOnceAndAddsNothingAfterItIsDone)
{
    TestHttpServer server (TestHttpServer::reply (200, "application/json", exampleList));

    orvanta::TQ_NewsfeedThread thread;
    thread.newsTag = ownTag;
    thread.setService (configFor (server.getBaseUrl()));
    thread.start();

    ASSERT_TRUE (waitUntil ([&] { return thread.isFetchDone(); }));
    const auto itemsAtHandOver = thread.fetchedItems.size();

    juce::Thread::sleep (4 * orvanta::TQ_NewsfeedThread::waitAfterFetchMs);

    EXPECT_EQ (server.getRequests().size(), 1u);
    EXPECT_EQ (itemsAtHandOver, 4);
    EXPECT_EQ (thread.fetchedItems.size(), itemsAtHandOver);
    EXPECT_TRUE (waitUntil ([&] { return ! thread.isThreadRunning(); }, 2000));
}

// Plain http to a host outside 127.0.0.0/8 could be read on the way. The server for it lives in a
// private network that the test makes itself, where such an address reaches nothing else.
TEST (NewsfeedThread, PlainHttpOutsideLoopbackGetsNoCredential)
{
    if (! privatenetwork::isInside())
    {
        const auto reason = privatenetwork::whyUnavailable();

        if (reason.isNotEmpty())
            GTEST_SKIP() << "cannot make a private network namespace here: " << reason;

        const auto inside = privatenetwork::runCurrentTestInside (60000);
        EXPECT_TRUE (inside.passed) << inside.report;
        return;
    }

    TestHttpServer server (TestHttpServer::reply (200, "application/json", exampleList), privatenetwork::address);
    ASSERT_GT (server.getPort(), 0) << "cannot listen on " << privatenetwork::address;

    // The request must reach the server itself, not a proxy of the environment.
    ScopedEnvironment environment;
    clearProxySettings (environment);

    EXPECT_EQ (fetchFrom (server.getBaseUrl()).size(), 4);

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_FALSE (requests[0].headers.containsKey ("Authorization"));
    EXPECT_FALSE (requests[0].raw.toString().contains (encodedCredential));
}

// A proxy on this machine stands in for one elsewhere: whatever passes through it in clear
// text could be read there. libcurl takes its proxy from the environment.
TEST (NewsfeedThread, CredentialNeverPassesThroughAProxy)
{
    enum class Route
    {
        direct,
        proxy
    };

    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> variables; // "PROXY" stands for the proxy's address
        bool https;
        Route route;
        bool credentialSent;
    };

    const std::vector<Case> cases {
        { "no proxy", {}, false, Route::direct, true },
        { "http_proxy", { { "http_proxy", "PROXY" } }, false, Route::proxy, false },
        { "all_proxy", { { "all_proxy", "PROXY" } }, false, Route::proxy, false },
        { "ALL_PROXY", { { "ALL_PROXY", "PROXY" } }, false, Route::proxy, false },
        { "HTTP_PROXY, which libcurl ignores, still withholds it", { { "HTTP_PROXY", "PROXY" } }, false, Route::direct, false },
        { "https_proxy is for https addresses only", { { "https_proxy", "PROXY" } }, false, Route::direct, true },
        { "no_proxy names the host", { { "http_proxy", "PROXY" }, { "no_proxy", "127.0.0.1" } }, false, Route::direct, true },
        { "no_proxy names it after others", { { "http_proxy", "PROXY" }, { "no_proxy", "example.com, 127.0.0.1" } }, false, Route::direct, true },
        { "no_proxy is *", { { "all_proxy", "PROXY" }, { "no_proxy", "*" } }, false, Route::direct, true },
        { "NO_PROXY names the host", { { "http_proxy", "PROXY" }, { "NO_PROXY", "127.0.0.1" } }, false, Route::direct, true },
        { "no_proxy names other hosts", { { "http_proxy", "PROXY" }, { "no_proxy", "example.com,localhost" } }, false, Route::proxy, false },
        { "no_proxy wins over NO_PROXY", { { "http_proxy", "PROXY" }, { "no_proxy", "example.com" }, { "NO_PROXY", "127.0.0.1" } },
          false, Route::proxy, false },
        { "blank-separated entries, read differently by libcurl versions, withhold it",
          { { "http_proxy", "PROXY" }, { "no_proxy", "example.com 127.0.0.1" } }, false, Route::direct, false },
        { "https through a proxy is tunnelled", { { "https_proxy", "PROXY" } }, true, Route::proxy, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestHttpServer server (TestHttpServer::reply (200, "application/json", exampleList));
        TestHttpServer proxy (TestHttpServer::reply (200, "application/json", exampleList));

        // Set after the servers, which put their own no_proxy in place.
        ScopedEnvironment environment;
        clearProxySettings (environment);

        for (const auto& [name, value] : c.variables)
            environment.set (name, juce::String (value).replace ("PROXY", proxy.getBaseUrl()));

        // An https address that only a proxy can reach: the name does not resolve.
        fetchFrom (c.https ? juce::String ("https://news.orvanta.invalid") : server.getBaseUrl());

        const auto& reached = c.route == Route::proxy ? proxy : server;
        const auto& passed = c.route == Route::proxy ? server : proxy;
        const auto requests = reached.getRequests();

        ASSERT_EQ (requests.size(), 1u);
        EXPECT_TRUE (passed.getRequests().empty());
        EXPECT_EQ (requests[0].headers.containsKey ("Authorization"), c.credentialSent);

        for (const auto& request : proxy.getRequests())
            EXPECT_FALSE (request.raw.toString().contains (encodedCredential)) << request.raw.toString();

        if (c.https)
        {
            EXPECT_EQ (requests[0].method, "CONNECT");
        }
    }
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
