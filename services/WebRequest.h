#pragma once

#include "services/JsonReader.h"

#include <juce_core/juce_core.h>

/** The outcome of one HTTP exchange. */
struct WebResponse
{
    juce::Result result = juce::Result::ok();
    juce::StringPairArray responseHeaders;
    juce::var json;
    juce::String body;
    int statusCode = 0;
};

/** Lets another thread abort a WebRequest::execute that is in progress; once cancelled, later
    exchanges through it fail at once. */
class WebRequestCanceller
{
public:
    WebRequestCanceller() = default;

    void cancel();
    bool isCancelled() const;

private:
    friend struct WebRequest;

    bool attach (juce::WebInputStream& stream);
    void detach();

    mutable juce::CriticalSection lock;
    juce::WebInputStream* activeStream = nullptr;
    bool cancelled = false;

    JUCE_DECLARE_NON_COPYABLE (WebRequestCanceller)
};

/** One HTTP exchange through JUCE's client: fill in the fields, call execute on a thread that
    may block (never the message or audio thread) and read the response. */
struct WebRequest
{
    explicit WebRequest (const juce::String& address);
    WebRequest (const WebRequest& other);
    WebRequest& operator= (const WebRequest& other);

    WebResponse response;
    juce::URL url;
    juce::StringPairArray headers;
    juce::String verb;
    juce::String endpoint;
    juce::DynamicObject fields;

    /** Performs the exchange, stores the outcome in response and returns a copy of it. The
        status code is not judged: the caller decides. */
    WebResponse execute (WebRequestCanceller* canceller = nullptr);

    /** Fills in the response's body from the bytes received (UTF-8, else Windows-1252) and
        reads it as JSON, with the result of that. */
    static void readBody (const void* data, size_t size, WebResponse& response);

    /** "key: value\n" for every header, in insertion order. */
    juce::String getHeadersText() const;

    /** The base address joined with the endpoint, with exactly one "/" between them. */
    juce::URL getTargetUrl() const;

    static constexpr int connectionTimeoutMs = 5000;
    static constexpr int maxRedirects = 5;
    static constexpr juce::int64 maxBodyBytes = 1024 * 1024;
    static constexpr int maxJsonDepth = 64;

    static constexpr const char* failureText = "HTTP request failed, check your internet connection";
    static constexpr const char* bodyTooLargeText = "HTTP response too large";
    static constexpr const char* jsonTooDeepText = orvanta::json::tooDeepText;
    static constexpr const char* jsonEmptyNameText = orvanta::json::emptyNameText;
};

namespace orvanta::web
{
/** True for http and https addresses; nothing else is ever requested. */
bool isHttpAddress (const juce::URL& url);

/** True when the address is https, or http to this machine (localhost, 127.x.x.x, ::1). */
bool isHttpsOrLoopback (const juce::URL& url);

/** True when a proxy setting of the environment may apply to the address, read as libcurl
    (JUCE's HTTP client here) reads them: http_proxy, HTTP_PROXY, all_proxy or ALL_PROXY for
    http (https_proxy, HTTPS_PROXY, all_proxy or ALL_PROXY for https), unless no_proxy (or
    NO_PROXY) certainly excludes the host. Where libcurl versions differ, a proxy counts. */
bool proxyMayApply (const juce::URL& url);

/** Where a credential may go: https addresses (a proxy only tunnels them), and http addresses
    of this machine that no proxy setting applies to. Nowhere else does it travel unread. */
bool mayCarryCredential (const juce::URL& url);

/** The host part of an address, lower case, without user, port or brackets. */
juce::String hostOf (const juce::URL& url);
} // namespace orvanta::web
