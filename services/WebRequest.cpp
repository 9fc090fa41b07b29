#include "services/WebRequest.h"

#include "services/JsonReader.h"
#include "services/TextBytes.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace
{
juce::String schemeOf (const juce::URL& url)
{
    return url.toString (false).upToFirstOccurrenceOf ("://", false, false).toLowerCase();
}

bool isSetInEnvironment (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr && *value != 0;
}

/** True when the exclusion list of the environment certainly keeps libcurl from using a proxy
    for the host. libcurl reads no_proxy, or NO_PROXY when no_proxy is unset (an empty no_proxy
    here excludes nothing, which is never the less safe reading). Its versions differ in how
    they split the list and compare names, so only what all of them match counts: the list "*",
    or an entry naming the host exactly. IPv6 hosts never count, and an entry with a blank or
    tab inside ends the list (some versions split there, others stop reading). */
bool excludedFromProxy (const juce::String& host)
{
    const auto* lower = std::getenv ("no_proxy");
    const auto* list = lower != nullptr ? lower : std::getenv ("NO_PROXY");

    if (list == nullptr)
        return false;

    const auto entries = juce::String::fromUTF8 (list);

    if (entries == "*")
        return true;

    if (host.containsChar (':'))
        return false;

    for (auto entry : juce::StringArray::fromTokens (entries, ",", ""))
    {
        entry = entry.trimCharactersAtStart (" ").trimCharactersAtEnd (" ");

        if (entry.containsAnyOf (" \t"))
            return false;

        if (entry.isNotEmpty() && entry.equalsIgnoreCase (host))
            return true;
    }

    return false;
}
} // namespace

//==============================================================================
void WebRequestCanceller::cancel()
{
    const juce::ScopedLock sl (lock);
    cancelled = true;

    if (activeStream != nullptr)
        activeStream->cancel();
}

bool WebRequestCanceller::isCancelled() const
{
    const juce::ScopedLock sl (lock);
    return cancelled;
}

bool WebRequestCanceller::attach (juce::WebInputStream& stream)
{
    const juce::ScopedLock sl (lock);

    if (cancelled)
        return false;

    activeStream = &stream;
    return true;
}

void WebRequestCanceller::detach()
{
    const juce::ScopedLock sl (lock);
    activeStream = nullptr;
}

//==============================================================================
WebRequest::WebRequest (const juce::String& address) : url (address) {}

WebRequest::WebRequest (const WebRequest& other)
    : response (other.response),
      url (other.url),
      headers (other.headers),
      verb (other.verb),
      endpoint (other.endpoint),
      fields (other.fields)
{
}

WebRequest& WebRequest::operator= (const WebRequest& other)
{
    response = other.response;
    // Built as a copy and moved in: the library's copy assignment of a URL copies its empty
    // post data with a null pointer (undefined behaviour); its copy constructor does not.
    url = juce::URL (other.url);
    headers = other.headers;
    verb = other.verb;
    endpoint = other.endpoint;
    // The library gives a const object's properties only to its copy constructor; the copy
    // also keeps self-assignment whole (the set's assignment empties it before copying).
    juce::DynamicObject copiedFields (other.fields);
    fields.getProperties() = copiedFields.getProperties();
    return *this;
}

juce::String WebRequest::getHeadersText() const
{
    juce::String text;
    const auto& keys = headers.getAllKeys();
    const auto& values = headers.getAllValues();

    for (int i = 0; i < keys.size(); ++i)
        text << keys[i] << ": " << values[i] << "\n";

    return text;
}

juce::URL WebRequest::getTargetUrl() const
{
    return url.getChildURL (endpoint);
}

WebResponse WebRequest::execute (WebRequestCanceller* canceller)
{
    auto target = getTargetUrl();

    if (! fields.getProperties().isEmpty())
    {
        juce::MemoryOutputStream jsonText;
        fields.writeAsJSON (jsonText, 0, false, 20);
        const auto utf8 = jsonText.toUTF8();
        target = target.withPOSTData (juce::MemoryBlock (utf8.toRawUTF8(), utf8.getNumBytesAsUTF8()));
    }

    if (! orvanta::web::isHttpAddress (target))
    {
        response.result = juce::Result::fail (failureText);
        return response;
    }

    // The same exchange that URL::createInputStream performs with these options, held here so
    // that another thread can abort it.
    juce::WebInputStream stream (target, true);

    if (const auto headerText = getHeadersText(); headerText.isNotEmpty())
        stream.withExtraHeaders (headerText);

    stream.withConnectionTimeout (connectionTimeoutMs);
    stream.withNumRedirectsToFollow (maxRedirects);

    if (verb.isNotEmpty())
        stream.withCustomRequestCommand (verb);

    // Nothing may touch the stream before it is attached: its getters connect on their own.
    if (canceller != nullptr && ! canceller->attach (stream))
    {
        response.result = juce::Result::fail (failureText);
        return response;
    }

    const bool connected = stream.connect (nullptr) && ! stream.isError();

    response.statusCode = juce::jmax (0, stream.getStatusCode());
    response.responseHeaders = stream.getResponseHeaders();

    bool tooLarge = false;
    juce::MemoryBlock data;

    if (connected)
    {
        juce::MemoryOutputStream out (data, false);
        char buffer[8192];

        while (! stream.isExhausted())
        {
            const auto numRead = stream.read (buffer, (int) sizeof (buffer));

            if (numRead <= 0)
                break;

            if ((juce::int64) out.getDataSize() + numRead > maxBodyBytes)
            {
                tooLarge = true;
                break;
            }

            out.write (buffer, (size_t) numRead);
        }
    }

    if (canceller != nullptr)
        canceller->detach();

    if (! connected || stream.isError() || (canceller != nullptr && canceller->isCancelled()))
    {
        response.result = juce::Result::fail (failureText);
        return response;
    }

    if (tooLarge)
    {
        response.result = juce::Result::fail (bodyTooLargeText);
        return response;
    }

    readBody (data.getData(), data.getSize(), response);
    return response;
}

void WebRequest::readBody (const void* data, size_t size, WebResponse& response)
{
    response.body = orvanta::textbytes::fromAnyBytes (data, size);

    // Read by a parser built for outside text; what it refuses reads as a parse error.
    response.result = orvanta::json::parse (response.body, maxJsonDepth, response.json);
}

//==============================================================================
namespace orvanta::web
{
bool isHttpAddress (const juce::URL& url)
{
    const auto scheme = schemeOf (url);
    return (scheme == "http" || scheme == "https") && hostOf (url).isNotEmpty();
}

juce::String hostOf (const juce::URL& url)
{
    const auto text = url.toString (false);
    const auto start = text.indexOf ("://");

    if (start < 0)
        return {};

    auto authority = text.substring (start + 3);

    for (const auto* end : { "/", "?", "#" })
        authority = authority.upToFirstOccurrenceOf (end, false, false);

    authority = authority.fromLastOccurrenceOf ("@", false, false);

    if (authority.startsWithChar ('['))
        return authority.substring (1).upToFirstOccurrenceOf ("]", false, false).toLowerCase();

    return authority.upToFirstOccurrenceOf (":", false, false).toLowerCase();
}

bool isHttpsOrLoopback (const juce::URL& url)
{
    if (! isHttpAddress (url))
        return false;

    if (schemeOf (url) == "https")
        return true;

    const auto host = hostOf (url);

    if (host == "localhost" || host == "::1")
        return true;

    const auto parts = juce::StringArray::fromTokens (host, ".", "");

    if (parts.size() != 4 || parts[0] != "127")
        return false;

    for (const auto& part : parts)
        if (part.isEmpty() || ! part.containsOnly ("0123456789") || part.length() > 3 || part.getIntValue() > 255)
            return false;

    return true;
}

bool proxyMayApply (const juce::URL& url)
{
    // libcurl takes <scheme>_proxy (for http only in lower case), then all_proxy or ALL_PROXY.
    // HTTP_PROXY counts here too: other clients and other libcurl builds may honour it.
    static constexpr const char* httpNames[] = { "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY" };
    static constexpr const char* httpsNames[] = { "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" };
    const auto& names = schemeOf (url) == "https" ? httpsNames : httpNames;

    if (std::none_of (std::begin (names), std::end (names), isSetInEnvironment))
        return false;

    return ! excludedFromProxy (hostOf (url));
}

bool mayCarryCredential (const juce::URL& url)
{
    if (! isHttpsOrLoopback (url))
        return false;

    // Through a proxy, https travels in a tunnel that the proxy cannot read; plain http does not.
    return schemeOf (url) == "https" || ! proxyMayApply (url);
}
} // namespace orvanta::web
