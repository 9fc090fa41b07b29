#include "services/TextBytes.h"

namespace orvanta::textbytes
{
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

std::optional<juce::String> fromUnicodeBytes (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    // JUCE's UTF-16 reader writes every code unit as a character of its own, so its Strings hold
    // well-formed UTF-8 forms (surrogates included as three-byte forms of their own).
    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return juce::String::createStringFromData (data, (int) size);

    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    if (! isWellFormedUtf8 (bytes, size))
        return std::nullopt;

    return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size);
}

std::string utf8AfterLeadingBlanks (const juce::String& text)
{
    auto start = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*start))
        ++start;

    return std::string (start.getAddress());
}

juce::String fromAnyBytes (const void* data, size_t size)
{
    if (auto text = fromUnicodeBytes (data, size))
        return *text;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    juce::String text;
    text.preallocateBytes (size * 3);

    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
        text += juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (bytes[i]);

    return text;
}
} // namespace orvanta::textbytes
