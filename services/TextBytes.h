#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

// Outside bytes (files, the host's state, a news body) as text. JUCE's own decoder takes byte
// sequences that are not well-formed UTF-8 (overlong forms, encoded surrogates) into a String as
// they are, and such a String overruns its buffer when JUCE copies it later; it also reads a byte
// past a byte-order mark that nothing follows. Here every String made from outside bytes holds
// well-formed UTF-8.
namespace orvanta::textbytes
{
/** UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark. Anything that is
    not well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing beyond U+10FFFF)
    gives nothing. */
std::optional<juce::String> fromUnicodeBytes (const void* data, size_t size);

/** fromUnicodeBytes, or else every byte read as Windows-1252, as JUCE reads bytes that are not
    UTF-8. */
juce::String fromAnyBytes (const void* data, size_t size);

/** True when the bytes are well-formed UTF-8. */
bool isWellFormedUtf8 (const juce::uint8* bytes, size_t size);

/** The text's own UTF-8 bytes from its first character that is not a blank (JUCE's notion of a
    blank), without making a second String on the way. */
std::string utf8AfterLeadingBlanks (const juce::String& text);
} // namespace orvanta::textbytes
