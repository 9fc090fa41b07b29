#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

// Outside bytes (files, the host's state, a news body) as text. JUCE's own decoder takes byte
// sequences that are not well-formed UTF-8 (overlong forms, encoded surrogates) into a String as
// they are, and such a String overruns its buffer when JUCE copies it later; it also reads a byte
// past a byte-order mark that nothing follows, reads UTF-16 in aligned loads from wherever the
// bytes lie and keeps surrogate pairs as two characters. Here every text made from outside bytes
// is well-formed UTF-8, and every step takes time linear in the size of the bytes.
namespace orvanta::textbytes
{
/** UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark, as UTF-8 up to
    its first NUL character (where a String made from it would end). Anything that is not
    well-formed (for UTF-8 RFC 3629: no overlong forms, no surrogates, nothing beyond U+10FFFF;
    for UTF-16 a surrogate without its partner) gives nothing. */
std::optional<std::string> utf8FromUnicodeBytes (const void* data, size_t size);

/** utf8FromUnicodeBytes as a String. */
std::optional<juce::String> fromUnicodeBytes (const void* data, size_t size);

/** fromUnicodeBytes, or else every byte up to the first NUL read as Windows-1252, as JUCE
    reads bytes that are not UTF-8. */
juce::String fromAnyBytes (const void* data, size_t size);

/** True when the bytes are well-formed UTF-8. */
bool isWellFormedUtf8 (const juce::uint8* bytes, size_t size);

/** Appends the character's UTF-8 form; also for surrogates, which JUCE keeps as characters of
    their own, in the three-byte form JUCE gives them. */
void appendUtf8 (std::string& out, juce::juce_wchar c);

/** The character whose UTF-8 form starts at text[at] and the position after it. The text must be
    UTF-8 as JUCE writes it (surrogates may stand in their three-byte form). */
juce::juce_wchar characterAt (std::string_view text, size_t& at);

/** The position of the first character at or after `from` that is not a blank (JUCE's notion of a
    blank), or the size of the text. */
size_t skipBlanks (std::string_view text, size_t from = 0);

/** The String's own UTF-8 bytes, without a copy; valid while the String is. */
std::string_view utf8Of (const juce::String& text);
} // namespace orvanta::textbytes
