/*
 * Tests WebRequest and the orvanta::web credential checks, mostly against a TestHttpServer on the
 * loopback address. It covers how the target URL and header text are built, and what the server
 * receives for each verb. It also covers how bodies and statuses of many shapes become a
 * WebResponse, and how unreachable, hanging, non-HTTP and cancelled exchanges end. Most tests run
 * one exchange through getFrom or execute, then check the WebResponse together with the requests
 * the server recorded. The cancellation tests run execute on a std::async thread and cancel from
 * the test thread once the server has seen the request.
 */
#include <gtest/gtest.h>

#include "services/WebRequest.h"

#include "ServiceTestSupport.h"
#include "TestHttpServer.h"
#include "support/TimeLimit.h"

#include <chrono>
#include <future>
#include <vector>

using namespace servicetests;

namespace
{
// Builds a GET to the server's base URL plus the endpoint and runs it synchronously; each case of
// the status test goes through here with /news.
WebResponse getFrom (const TestHttpServer& server, const juce::String& endpoint = "/news")
{
    WebRequest request (server.getBaseUrl());
    request.endpoint = endpoint;
    request.verb = "GET";
    return request.execute();
}

// Depth 3 gives [[[]]], a valid document nested exactly that deep, so maxJsonDepth can be probed
// at its limit and far beyond it.
juce::String nestedArrays (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}
} // namespace

// All four combinations of a trailing slash on the base and a leading slash on the endpoint must
// give a single slash between them.
TEST (WebRequest, EndpointIsJoinedWithExactlyOneSlash)
{
    struct Case
    {
        const char* base;
        const char* endpoint;
    };

    for (const auto& c : { Case { "https://news.example.com/api", "/v1/list" },
                           Case { "https://news.example.com/api", "v1/list" },
                           Case { "https://news.example.com/api/", "/v1/list" },
                           Case { "https://news.example.com/api/", "v1/list" } })
    {
        WebRequest request (c.base);
        request.endpoint = c.endpoint;
        EXPECT_EQ (request.getTargetUrl().toString (true), "https://news.example.com/api/v1/list")
            << c.base << " + " << c.endpoint;
    }
}

// Each header becomes "Name: value" plus a bare line feed, in the order set; the copy shows the
// headers travel with a copied request.
TEST (WebRequest, HeadersTextKeepsInsertionOrderWithLineFeeds)
{
    WebRequest request ("https://news.example.com");
    EXPECT_EQ (request.getHeadersText(), "");

    request.headers.set ("Content-Type", "application/json");
    request.headers.set ("User-Agent", "Lunaport VX417/1.4");
    EXPECT_EQ (request.getHeadersText(), "Content-Type: application/json\nUser-Agent: Lunaport VX417/1.4\n");

    const auto copy = request;
    EXPECT_EQ (copy.getHeadersText(), request.getHeadersText());
}

// Replacing means the target's own property "stale" is dropped, not merged; assigning the target
// to itself through a reference must leave its fields intact.
TEST (WebRequest, AssignmentReplacesTheFieldsAndKeepsThemOnSelfAssignment)
{
    WebRequest source ("https://news.example.com");
    source.fields.setProperty ("name", "Lunaport");
    source.fields.setProperty ("level", 0.25);

    WebRequest target ("https://other.example.com");
    target.fields.setProperty ("stale", 1);

    target = source;
    EXPECT_TRUE (target.fields.getProperties() == source.fields.getProperties());
    EXPECT_FALSE (target.fields.hasProperty ("stale"));

    const auto& alias = target;
    target = alias;
    EXPECT_TRUE (target.fields.getProperties() == source.fields.getProperties());
}

// A GET with a header and no fields arrives with an empty body. A request with fields and no verb
// set arrives as POST with the fields as a JSON object. The endpoint "submit", written without a
// leading slash, still reaches /submit.
TEST (WebRequest, VerbAndFieldsDecideWhatTheServerReceives)
{
    TestHttpServer server (TestHttpServer::reply (200, "application/json", "{}"));

    WebRequest get (server.getBaseUrl());
    get.endpoint = "/list";
    get.verb = "GET";
    get.headers.set ("X-Test", "first");
    EXPECT_TRUE (get.execute().result.wasOk());

    WebRequest post (server.getBaseUrl());
    post.endpoint = "submit";
    post.fields.setProperty ("name", "Lunaport");
    post.fields.setProperty ("level", 0.25);
    EXPECT_TRUE (post.execute().result.wasOk());

    // Both recorded requests are awaited before indexing, so requests[1] exists.
    ASSERT_TRUE (server.waitForRequests (2));
    const auto requests = server.getRequests();

    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].path, "/list");
    EXPECT_EQ (requests[0].headers["X-Test"], "first");
    EXPECT_EQ (requests[0].body.getSize(), 0u);

    EXPECT_EQ (requests[1].method, "POST");
    EXPECT_EQ (requests[1].path, "/submit");
    const auto sent = juce::JSON::parse (requests[1].body.toString());
    EXPECT_EQ (sent["name"].toString(), "Lunaport");
    EXPECT_EQ ((double) sent["level"], 0.25);
}

// A received body up to the cap is read within the time limit whatever its bytes: here a JSON
// string of Latin-1 bytes, which is no UTF-8 and so is read as Windows-1252.
TEST (WebRequest, ABodyOfAMebibyteThatIsNotUtf8IsReadWithinATimeLimit)
{
    // The body is exactly maxBodyBytes long: [" at the front, "] at the back, and 0xe9 everywhere
    // between. A lone 0xe9 is not UTF-8, so readBody falls back to Windows-1252.
    std::vector<char> body (WebRequest::maxBodyBytes, (char) 0xe9);
    body[0] = '[';
    body[1] = '"';
    body[body.size() - 2] = '"';
    body[body.size() - 1] = ']';

    WebResponse response;
    // Calls readBody directly on the buffer, with no server or socket involved.
    testsupport::finishWithin (std::chrono::seconds (10), "reading the body", [&] { WebRequest::readBody (body.data(), body.size(), response); });

    EXPECT_TRUE (response.result.wasOk()) << response.result.getErrorMessage();
    ASSERT_TRUE (response.json.isArray());
    ASSERT_EQ (response.json.size(), 1);
    const auto text = response.json[0].toString();
    // Four bytes are JSON punctuation, so the one string holds the size minus 4 characters, the
    // last still 0xe9.
    EXPECT_EQ (text.length(), (int) body.size() - 4);
    EXPECT_EQ (text.getLastCharacter(), (juce::juce_wchar) 0xe9);
}

// Covers a spread of statuses and bodies. A status such as 404 or 500 is reported in statusCode
// without failing the result. The result fails only when the body is not usable JSON, and then its
// message is a parse message or a specific text, never failureText.
TEST (WebRequest, ResponsesAreReportedWithoutJudgingTheStatus)
{
    struct Case
    {
        const char* name;
        int status;
        const char* contentType;
        juce::String body;
        bool ok;
        std::function<void (const WebResponse&)> check;
    };

    // A parse failure must carry its own non-empty message, distinct from failureText, and leave
    // no JSON behind.
    const auto expectParseError = [] (const WebResponse& r)
    {
        EXPECT_TRUE (r.result.getErrorMessage().isNotEmpty());
        EXPECT_NE (r.result.getErrorMessage(), WebRequest::failureText);
        EXPECT_TRUE (r.json.isVoid());
    };

    const std::vector<Case> cases {
        { "empty array", 200, "application/json", "[]", true,
          [] (const WebResponse& r)
          {
              ASSERT_TRUE (r.json.isArray());
              EXPECT_EQ (r.json.getArray()->size(), 0);
          } },
        { "object", 404, "application/json", "{\"error\": \"none here\"}", true,
          [] (const WebResponse& r) { EXPECT_EQ (r.json["error"].toString(), "none here"); } },
        { "a byte-order mark alone", 200, "application/json", juce::String::charToString ((juce::juce_wchar) 0xfeff), true,
          [] (const WebResponse& r)
          {
              // A body of just U+FEFF goes out as its three UTF-8 bytes; it reads as empty text
              // and no JSON, yet still counts as ok.
              EXPECT_TRUE (r.body.isEmpty());
              EXPECT_TRUE (r.json.isVoid());
          } },
        { "empty body", 200, "application/json", "", true,
          [] (const WebResponse& r) { EXPECT_TRUE (r.json.isVoid()); } },
        { "plain word", 200, "text/plain", "maintenance", false,
          [] (const WebResponse& r)
          {
              // "maintenance" is not JSON, so ok is false, but the raw text is still kept in body.
              EXPECT_EQ (r.body, "maintenance");
              EXPECT_NE (r.result.getErrorMessage(), WebRequest::failureText);
              EXPECT_TRUE (r.result.getErrorMessage().isNotEmpty());
          } },
        { "html error page", 500, "text/html", "<html><body><h1>Internal Server Error</h1></body></html>", false,
          [] (const WebResponse& r)
          {
              EXPECT_TRUE (r.body.startsWith ("<html>"));
              EXPECT_NE (r.result.getErrorMessage(), WebRequest::failureText);
          } },
        { "nesting within the limit", 200, "application/json", nestedArrays (WebRequest::maxJsonDepth), true,
          [] (const WebResponse& r) { EXPECT_TRUE (r.json.isArray()); } },
        { "nesting beyond the limit", 200, "application/json", nestedArrays (200000), false,
          [] (const WebResponse& r)
          {
              // 200000 levels far exceed maxJsonDepth; the depth is reported with jsonTooDeepText
              // and no JSON is kept.
              EXPECT_EQ (r.result.getErrorMessage(), WebRequest::jsonTooDeepText);
              EXPECT_TRUE (r.json.isVoid());
          } },
        { "brackets inside strings do not count", 200, "application/json",
          "[\"" + juce::String::repeatedString ("[{", 5000) + "\\\"\"]", true,
          [] (const WebResponse& r) { EXPECT_EQ (r.json.getArray()->size(), 1); } },
        // Text that drives JUCE's own JSON parser into undefined behaviour or assertions: numbers
        // beyond 64 bits or an int exponent, two exponents, empty property names, a lone minus.
        { "integers beyond 64 bits read as doubles", 200, "application/json",
          "[99999999999999999999999, -99999999999999999999999, 18446744073709551615, 9223372036854775808,"
          " -9223372036854775808, 9223372036854775807, 123456789012345678901234.5e-3]", true,
          [] (const WebResponse& r)
          {
              // Integers that do not fit int64 come back as doubles, while 9223372036854775807
              // still fits and stays int64. The last number scales a long mantissa:
              // 123456789012345678901234.5e-3 is 123456789012345678901.2345.
              ASSERT_EQ (r.json.size(), 7);
              EXPECT_TRUE (r.json[0].isDouble());
              EXPECT_DOUBLE_EQ ((double) r.json[0], 1.0e23);
              EXPECT_DOUBLE_EQ ((double) r.json[1], -1.0e23);
              EXPECT_DOUBLE_EQ ((double) r.json[2], 18446744073709551615.0);
              EXPECT_DOUBLE_EQ ((double) r.json[3], 9223372036854775808.0);
              EXPECT_DOUBLE_EQ ((double) r.json[4], -9223372036854775808.0);
              EXPECT_TRUE (r.json[5].isInt64());
              EXPECT_EQ ((juce::int64) r.json[5], std::numeric_limits<juce::int64>::max());
              EXPECT_DOUBLE_EQ ((double) r.json[6], 123456789012345678901.2345);
          } },
        { "exponents beyond an int", 200, "application/json", "[1e-99999999999, 0.0e99999999999, 2.5e000000000000000003]", true,
          [] (const WebResponse& r)
          {
              // Exponents longer than an int still read. A huge negative exponent underflows to 0,
              // zero times any power is 0, and 2.5e000000000000000003 is 2.5e3 = 2500.
              ASSERT_EQ (r.json.size(), 3);
              EXPECT_EQ ((double) r.json[0], 0.0);
              EXPECT_EQ ((double) r.json[1], 0.0);
              EXPECT_DOUBLE_EQ ((double) r.json[2], 2500.0);
          } },
        { "a number beyond a double", 200, "application/json", "[1, -1.5E+99999999999]", false,
          [] (const WebResponse& r)
          {
              // -1.5E+99999999999 overflows a double, so the whole response fails with a "number
              // overflow" message and no JSON is kept.
              EXPECT_TRUE (r.result.getErrorMessage().contains ("number overflow")) << r.result.getErrorMessage();
              EXPECT_TRUE (r.json.isVoid());
          } },
        { "a number with two exponents", 200, "application/json", "[0e9999999999e9999999999]", false, expectParseError },
        { "digits inside strings are text", 200, "application/json",
          R"(["99999999999999999999999", "-", {"n": "1e99999999999"}])", true,
          [] (const WebResponse& r)
          {
              // The same digits inside quotes stay text and are never read as numbers.
              EXPECT_EQ (r.json[0].toString(), "99999999999999999999999");
              EXPECT_EQ (r.json[1].toString(), "-");
              EXPECT_EQ (r.json[2]["n"].toString(), "1e99999999999");
          } },
        { "empty property name", 200, "application/json", R"({"": 1})", false,
          [] (const WebResponse& r)
          {
              // An empty property name fails the response with jsonEmptyNameText. The next case
              // shows this also holds after valid members inside an array, while empty strings as
              // values are accepted.
              EXPECT_EQ (r.result.getErrorMessage(), WebRequest::jsonEmptyNameText);
              EXPECT_TRUE (r.json.isVoid());
          } },
        { "empty property name after others", 200, "application/json", R"([{"id": 1, "tags": [""], "" : 2}])", false,
          [] (const WebResponse& r) { EXPECT_EQ (r.result.getErrorMessage(), WebRequest::jsonEmptyNameText); } },
        { "empty strings as values", 200, "application/json", R"({"a": "", "b": ["", {"c": ""}]})", true,
          [] (const WebResponse& r) { EXPECT_EQ (r.json["b"][1]["c"].toString(), ""); } },
        { "lone minus sign", 200, "application/json", "[-]", false, expectParseError },
        { "text after the top-level value is never read", 200, "application/json", "[1] -x {\"\": 99999999999999999999999}", true,
          [] (const WebResponse& r) { EXPECT_EQ (r.json.size(), 1); } },
        { "body over the size cap", 200, "application/json",
          "[" + juce::String::repeatedString ("1234567,", 200000) + "0]", false,
          [] (const WebResponse& r)
          {
              // 200000 copies of the 8-byte "1234567," plus the brackets make 1600003 bytes,
              // beyond maxBodyBytes, so the body is dropped and bodyTooLargeText reported.
              EXPECT_EQ (r.result.getErrorMessage(), WebRequest::bodyTooLargeText);
              EXPECT_TRUE (r.body.isEmpty());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a fresh server on its own port, so no case sees another's request.
        TestHttpServer server (TestHttpServer::reply (c.status, c.contentType, c.body));
        const auto response = getFrom (server);

        // statusCode echoes the server's status whatever the outcome of the JSON reading.
        EXPECT_EQ (response.statusCode, c.status);
        EXPECT_EQ (response.result.wasOk(), c.ok) << response.result.getErrorMessage();
        // Header keys are compared ignoring case. (JUCE's curl backend drops the first header
        // line of a response, so a later one is checked.)
        EXPECT_EQ (response.responseHeaders["content-length"], juce::String ((int) c.body.getNumBytesAsUTF8()));
        c.check (response);
    }
}

// unusedPort gives a port nothing listens on, so the connection fails. The failure text,
// statusCode 0, void JSON and the response kept on the request itself all reflect that.
TEST (WebRequest, NoConnectionGivesTheFailureText)
{
    WebRequest request ("http://127.0.0.1:" + juce::String (TestHttpServer::unusedPort()));
    request.endpoint = "/news";
    request.verb = "GET";
    const auto response = request.execute();

    EXPECT_FALSE (response.result.wasOk());
    EXPECT_EQ (response.result.getErrorMessage(), "HTTP request failed, check your internet connection");
    EXPECT_EQ (response.statusCode, 0);
    EXPECT_TRUE (response.json.isVoid());
    EXPECT_TRUE (request.response.result.failed());
}

// Other schemes give failureText with an empty body, including a file URL to a real readable file,
// so its [1, 2, 3] never reaches the response.
TEST (WebRequest, OnlyHttpAndHttpsAddressesAreRequested)
{
    TemporaryFolder folder;
    const auto secret = folder.get().getChildFile ("secret.json");
    secret.replaceWithText ("[1, 2, 3]");

    for (const auto& address : { "file://" + secret.getFullPathName(), juce::String ("ftp://127.0.0.1/"), juce::String ("news") })
    {
        WebRequest request (address);
        const auto response = request.execute();
        EXPECT_EQ (response.result.getErrorMessage(), WebRequest::failureText) << address;
        EXPECT_TRUE (response.body.isEmpty());
    }
}

// The handler does nothing, so the server only records what arrived. readRequest stops at the
// first byte that is not a letter, leaving the start of the TLS record in raw.
TEST (WebRequest, HttpsAddressesSpeakTlsThroughTheCurlBackend)
{
    // A plain TCP server sees what an https request sends first: a TLS handshake record.
    TestHttpServer server ([] (const TestHttpServer::Request&, TestHttpServer::Connection&) {});
    WebRequest request ("https://127.0.0.1:" + juce::String (server.getPort()));
    request.verb = "GET";
    const auto response = request.execute();

    EXPECT_EQ (response.result.getErrorMessage(), WebRequest::failureText);
    ASSERT_TRUE (server.waitForRequests (1));

    const auto raw = server.getRequests().front().raw;
    ASSERT_GE (raw.getSize(), 3u);
    EXPECT_EQ ((unsigned char) raw[0], 0x16); // handshake
    EXPECT_EQ ((unsigned char) raw[1], 0x03); // TLS major version
}

// hang keeps the connection open with no reply until the client closes it; the exchange must still
// end, with failureText and status 0.
TEST (WebRequest, AHangingServerEndsInTheFailureText)
{
    TestHttpServer server (TestHttpServer::hang());
    const auto response = getFrom (server);

    EXPECT_EQ (response.result.getErrorMessage(), WebRequest::failureText);
    EXPECT_EQ (response.statusCode, 0);
}

// trickle never completes its body, so execute keeps reading until cancelled; the cancel comes
// from the test thread once the server has recorded the request.
TEST (WebRequest, CancellingFromAnotherThreadAbortsTheExchange)
{
    TestHttpServer server (TestHttpServer::trickle());
    WebRequestCanceller canceller;

    auto pending = std::async (std::launch::async, [&]
    {
        WebRequest request (server.getBaseUrl());
        request.verb = "GET";
        return request.execute (&canceller);
    });

    ASSERT_TRUE (server.waitForRequests (1));
    canceller.cancel();

    // Fourteen seconds bound the wait after cancel, so a cancel that is not honoured fails the
    // test instead of blocking it.
    ASSERT_EQ (pending.wait_for (std::chrono::seconds (14)), std::future_status::ready);
    EXPECT_EQ (pending.get().result.getErrorMessage(), WebRequest::failureText);

    // Once cancelled, later exchanges through the same canceller fail without a request.
    WebRequest later (server.getBaseUrl());
    EXPECT_EQ (later.execute (&canceller).result.getErrorMessage(), WebRequest::failureText);
    // A single recorded request shows that the later execute never connected.
    EXPECT_EQ (server.getRequests().size(), 1u);
}

TEST (WebRequest, CancellingAtAnyMomentOfTheTransferIsSafe)
{
    // The body arrives in small pieces with short pauses, so cancels land while the reading
    // thread is between calls, inside a read, or waiting for data. The sanitizer pass checks
    // that no cancel races the reading thread.
    TestHttpServer server (TestHttpServer::trickle (1));

    // Eighty attempts against one server, with pauses of 0 to 7 ms between the request's arrival
    // and the cancel, spread the cancels over different moments of the read.
    for (int attempt = 0; attempt < 80; ++attempt)
    {
        WebRequestCanceller canceller;

        auto pending = std::async (std::launch::async, [&]
        {
            WebRequest request (server.getBaseUrl());
            request.verb = "GET";
            return request.execute (&canceller);
        });

        // The shared server's count grows by one per attempt, so waiting for attempt + 1 means
        // this attempt's request has arrived.
        ASSERT_TRUE (server.waitForRequests ((size_t) attempt + 1));
        juce::Thread::sleep (attempt % 8);
        canceller.cancel();

        ASSERT_EQ (pending.wait_for (std::chrono::seconds (14)), std::future_status::ready) << "attempt " << attempt;
        EXPECT_EQ (pending.get().result.getErrorMessage(), WebRequest::failureText) << "attempt " << attempt;
    }
}

TEST (WebRequest, CredentialsAreOnlyForHttpsOrThisMachine)
{
    struct Case
    {
        const char* address;
        bool allowed;
    };

    for (const auto& c : { Case { "https://news.example.com/api", true },
                           Case { "HTTPS://news.example.com", true },
                           Case { "http://news.example.com/api", false },
                           Case { "http://127.0.0.1:8080/news", true },
                           Case { "http://127.12.0.1/", true },
                           Case { "http://localhost:9000", true },
                           Case { "http://[::1]:9000/", true },
                           Case { "http://127.0.0.1.example.com/", false },
                           Case { "http://localhost.example.com/", false },
                           Case { "http://user@127.0.0.1@evil.example.com/", false },
                           Case { "http://128.0.0.1/", false },
                           Case { "ftp://127.0.0.1/", false } })
    {
        EXPECT_EQ (orvanta::web::isHttpsOrLoopback (juce::URL (c.address)), c.allowed) << c.address;
    }
}

// What libcurl does with these settings is shown end to end in the newsfeed thread's tests;
// here the cases where the reading is deliberately stricter than this libcurl.
TEST (WebRequest, CredentialIsWithheldWheneverAProxyMayCarryIt)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> variables;
        const char* address;
        bool allowed;
    };

    // These cases are stricter than libcurl. no_proxy entries count only as exact host names,
    // compared ignoring case with blanks trimmed but tabs not, or as * for every host. Domain
    // suffixes and address ranges do not count, an IPv6 host never matches a named entry, and an
    // empty no_proxy is read in place of NO_PROXY. https stays allowed through a proxy.
    const std::vector<Case> cases {
        { "no proxy, loopback", {}, "http://127.0.0.1:8080/news", true },
        { "no proxy, another host", {}, "http://news.example.com/", false },
        { "https through an http proxy", { { "http_proxy", "http://10.1.1.1:3128" }, { "https_proxy", "http://10.1.1.1:3128" } },
          "https://news.example.com/", true },
        { "an empty variable sets nothing", { { "http_proxy", "" }, { "all_proxy", "" } }, "http://127.0.0.1/", true },
        { "host names compare ignoring case", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", "LocalHost" } },
          "http://localhost:9000/", true },
        { "blanks around entries", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", " example.com , 127.0.0.1 ,," } },
          "http://127.0.0.1/", true },
        { "a tab is not trimmed", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", "\t127.0.0.1" } }, "http://127.0.0.1/", false },
        { "IPv6 hosts never count as excluded", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", "::1" } }, "http://[::1]:9000/", false },
        { "* excludes IPv6 hosts too", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", "*" } }, "http://[::1]:9000/", true },
        { "domain suffixes do not count", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", ".localhost,host" } },
          "http://localhost/", false },
        { "address ranges do not count", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", "127.0.0.0/8" } }, "http://127.0.0.1/", false },
        { "an empty no_proxy hides NO_PROXY", { { "http_proxy", "http://10.1.1.1" }, { "no_proxy", "" }, { "NO_PROXY", "127.0.0.1" } },
          "http://127.0.0.1/", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts with all eight proxy variables cleared and sets only its own;
        // ScopedEnvironment restores the process environment at the end of each iteration.
        ScopedEnvironment environment;
        clearProxySettings (environment);

        for (const auto& [name, value] : c.variables)
            environment.set (name, value);

        // The check runs with this iteration's variables in place, so each case's settings alone
        // decide the result.
        EXPECT_EQ (orvanta::web::mayCarryCredential (juce::URL (c.address)), c.allowed) << c.address;
    }
}
