#include "services/WebRequest.h"

namespace
{
/** Bracket depth of a JSON text (strings skipped) stays within the limit; the library's
    parser is recursive, so a hostile body must not reach it with unbounded nesting. The
    library also reads strings in single quotes, so both quote characters open a string that
    only the same character closes (a double quote inside a single-quoted string must not make
    the brackets after it look like string text). */
bool jsonNestingWithinLimit (const juce::String& text, int maxDepth)
{
    int depth = 0;
    juce::juce_wchar quote = 0;
    bool escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }

    return true;
}

juce::String schemeOf (const juce::URL& url)
{
    return url.toString (false).upToFirstOccurrenceOf ("://", false, false).toLowerCase();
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

    response.body = juce::String::createStringFromData (data.getData(), (int) data.getSize());

    if (! jsonNestingWithinLimit (response.body, maxJsonDepth))
    {
        response.json = juce::var();
        response.result = juce::Result::fail (jsonTooDeepText);
        return response;
    }

    response.result = juce::JSON::parse (response.body, response.json);
    return response;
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
} // namespace orvanta::web
