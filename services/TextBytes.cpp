#include "services/TextBytes.h"

#include <cstring>

namespace orvanta::textbytes
{
namespace
{
    bool isHighSurrogate (juce::uint32 unit) { return unit >= 0xd800 && unit <= 0xdbff; }
    bool isLowSurrogate (juce::uint32 unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

    /** UTF-16 after its byte-order mark, read byte by byte (the bytes may lie at any address). */
    std::optional<std::string> utf8FromUtf16 (const juce::uint8* bytes, size_t size, bool bigEndian)
    {
        const auto unitAt = [bytes, bigEndian] (size_t i) -> juce::uint32
        {
            const juce::uint32 first = bytes[2 * i], second = bytes[2 * i + 1];
            return bigEndian ? ((first << 8) | second) : ((second << 8) | first);
        };

        // A trailing odd byte is no code unit and is left out, as JUCE does.
        const auto units = size / 2;
        std::string utf8;
        utf8.reserve (units * 3);

        for (size_t i = 0; i < units; ++i)
        {
            auto c = unitAt (i);

            if (c == 0)
                break;

            if (isHighSurrogate (c))
            {
                if (i + 1 == units || ! isLowSurrogate (unitAt (i + 1)))
                    return std::nullopt;

                c = 0x10000 + ((c - 0xd800) << 10) + (unitAt (++i) - 0xdc00);
            }
            else if (isLowSurrogate (c))
            {
                return std::nullopt;
            }

            appendUtf8 (utf8, (juce::juce_wchar) c);
        }

        return utf8;
    }
} // namespace

bool isWellFormedUtf8 (const juce::uint8* bytes, size_t size)
{
    const auto continuation = [] (juce::uint8 b) { return (b & 0xc0) == 0x80; };

    for (size_t i = 0; i < size;)
    {
        const auto b = bytes[i];

        if (b < 0x80)
        {
            ++i;
            continue;
        }

        // The length of the form and the range its second byte must lie in (RFC 3629, table 3-7
        // of the Unicode standard).
        size_t length = 0;
        juce::uint8 low = 0x80, high = 0xbf;

        if (b >= 0xc2 && b <= 0xdf)       length = 2;
        else if (b == 0xe0)               { length = 3; low = 0xa0; }
        else if (b == 0xed)               { length = 3; high = 0x9f; }
        else if (b >= 0xe1 && b <= 0xef)  length = 3;
        else if (b == 0xf0)               { length = 4; low = 0x90; }
        else if (b == 0xf4)               { length = 4; high = 0x8f; }
        else if (b >= 0xf1 && b <= 0xf3)  length = 4;
        else                              return false;

        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (size_t k = 2; k < length; ++k)
            if (! continuation (bytes[i + k]))
                return false;

        i += length;
    }

    return true;
}

void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    const auto code = (juce::uint32) c;

    if (code < 0x80)
    {
        out += (char) code;
    }
    else if (code < 0x800)
    {
        out += (char) (0xc0 | (code >> 6));
        out += (char) (0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        out += (char) (0xe0 | (code >> 12));
        out += (char) (0x80 | ((code >> 6) & 0x3f));
        out += (char) (0x80 | (code & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (code >> 18));
        out += (char) (0x80 | ((code >> 12) & 0x3f));
        out += (char) (0x80 | ((code >> 6) & 0x3f));
        out += (char) (0x80 | (code & 0x3f));
    }
}

juce::juce_wchar characterAt (std::string_view text, size_t& at)
{
    const auto lead = (juce::uint32) (unsigned char) text[at++];

    if (lead < 0x80)
        return (juce::juce_wchar) lead;

    // As JUCE reads its own strings: a lead byte of 0xf8 and above still has three more bytes and
    // keeps four bits of its own, as JUCE writes a code point beyond U+10FFFF.
    const size_t extra = lead >= 0xf0 ? 3 : (lead >= 0xe0 ? 2 : 1);
    auto code = lead & (extra == 3 ? 0x0fu : (0x3fu >> extra));

    for (size_t k = 0; k < extra && at < text.size(); ++k)
        code = (code << 6) | ((juce::uint32) (unsigned char) text[at++] & 0x3f);

    return (juce::juce_wchar) code;
}

size_t skipBlanks (std::string_view text, size_t from)
{
    while (from < text.size())
    {
        auto next = from;

        if (! juce::CharacterFunctions::isWhitespace (characterAt (text, next)))
            break;

        from = next;
    }

    return from;
}

std::string_view utf8Of (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    return { bytes, std::strlen (bytes) };
}

std::optional<std::string> utf8FromUnicodeBytes (const void* data, size_t size)
{
    // An empty file or block may come without any storage at all.
    if (size == 0)
        return std::string();

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return utf8FromUtf16 (bytes + 2, size - 2, bytes[0] == 0xfe);

    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    if (! isWellFormedUtf8 (bytes, size))
        return std::nullopt;

    const auto* text = reinterpret_cast<const char*> (bytes);
    const auto* nul = static_cast<const char*> (std::memchr (text, 0, size));
    return std::string (text, nul != nullptr ? (size_t) (nul - text) : size);
}

std::optional<juce::String> fromUnicodeBytes (const void* data, size_t size)
{
    if (auto utf8 = utf8FromUnicodeBytes (data, size))
        return juce::String::fromUTF8 (utf8->data(), (int) utf8->size());

    return std::nullopt;
}

juce::String fromAnyBytes (const void* data, size_t size)
{
    if (auto text = fromUnicodeBytes (data, size))
        return *text;

    // Built as UTF-8 and made a String once: a String has no spare room, so adding to it
    // character by character would copy the whole text every time.
    const auto* bytes = static_cast<const juce::uint8*> (data);
    std::string utf8;
    utf8.reserve (size * 3);

    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
        appendUtf8 (utf8, juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (bytes[i]));

    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}
} // namespace orvanta::textbytes
