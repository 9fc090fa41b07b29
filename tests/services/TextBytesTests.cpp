#include <gtest/gtest.h>

#include "services/TextBytes.h"

#include "support/TimeLimit.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using orvanta::textbytes::fromAnyBytes;
using orvanta::textbytes::fromUnicodeBytes;

namespace
{
/** The bytes in a buffer of exactly their size, so that reading past them is seen. */
struct ExactBytes
{
    explicit ExactBytes (const std::vector<juce::uint8>& bytes)
        : data (std::make_unique<juce::uint8[]> (bytes.size())), size (bytes.size())
    {
        std::copy (bytes.begin(), bytes.end(), data.get());
    }

    std::unique_ptr<juce::uint8[]> data;
    size_t size;
};

/** A String holds well-formed UTF-8 when JUCE can copy it from its characters: a String that
    holds an overlong form overruns the copy's buffer (which AddressSanitizer reports). */
void expectCopiesSafely (const juce::String& text)
{
    const juce::String copy (text.getCharPointer());
    EXPECT_EQ (copy, text);
    EXPECT_EQ (copy.getNumBytesAsUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

// Files and blobs as they arrive. A byte-order mark that nothing follows used to be read one
// byte past its end; byte forms that are not well-formed UTF-8 used to go into a String as they
// were, which then overran the buffer of every copy JUCE made of it.
TEST (TextBytes, DocumentsAreWellFormedUnicodeOrNothing)
{
    const struct { const char* name; std::vector<juce::uint8> bytes; std::optional<juce::String> text; } cases[] = {
        { "nothing", {}, juce::String() },
        { "a UTF-8 byte-order mark alone", { 0xef, 0xbb, 0xbf }, juce::String() },
        { "a UTF-8 byte-order mark and a document", { 0xef, 0xbb, 0xbf, '<', 'a', '/', '>' }, juce::String ("<a/>") },
        { "UTF-8 without a mark", { '<', 'a', '>', 0xc3, 0xa9, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x8e, 0xb5, '<', '/', 'a', '>' },
          juce::String (juce::CharPointer_UTF8 ("<a>\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5</a>")) },
        { "the ends of the ranges", { 0x7f, 0xc2, 0x80, 0xdf, 0xbf, 0xe0, 0xa0, 0x80, 0xed, 0x9f, 0xbf, 0xee, 0x80, 0x80, 0xf4, 0x8f, 0xbf, 0xbf },
          juce::String (juce::CharPointer_UTF8 ("\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf")) },
        { "a UTF-16 byte-order mark alone", { 0xff, 0xfe }, juce::String() },
        { "UTF-16 little-endian", { 0xff, 0xfe, '<', 0, 'a', 0, '/', 0, '>', 0 }, juce::String ("<a/>") },
        { "UTF-16 big-endian", { 0xfe, 0xff, 0, '<', 0, 'a', 0, '/', 0, '>' }, juce::String ("<a/>") },
        { "UTF-16 surrogate pairs", { 0xff, 0xfe, 'a', 0, 0x3c, 0xd8, 0xb5, 0xdf, 0xff, 0xdb, 0xfd, 0xdf },
          juce::String (juce::CharPointer_UTF8 ("a\xf0\x9f\x8e\xb5\xf4\x8f\xbf\xbd")) },
        { "UTF-16 big-endian surrogate pair", { 0xfe, 0xff, 0xd8, 0x3c, 0xdf, 0xb5 }, juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb5")) },
        { "UTF-16 with an odd byte at the end", { 0xff, 0xfe, 'a', 0, 'b' }, juce::String ("a") },
        { "UTF-16 ends at a NUL", { 0xff, 0xfe, 'a', 0, 0, 0, 'b', 0 }, juce::String ("a") },
        { "UTF-16 lone high surrogate", { 0xff, 0xfe, 'a', 0, 0x3c, 0xd8, 'b', 0 }, std::nullopt },
        { "UTF-16 lone low surrogate", { 0xff, 0xfe, 0xb5, 0xdf }, std::nullopt },
        { "UTF-16 high surrogate at the end", { 0xfe, 0xff, 0xd8, 0x3c }, std::nullopt },
        { "one byte", { 'x' }, juce::String ("x") },
        { "a Latin-1 byte", { '<', 'a', '>', 0xe9, '<', '/', 'a', '>' }, std::nullopt },
        { "a mark and then no UTF-8", { 0xef, 0xbb, 0xbf, 0xff }, std::nullopt },
        { "an overlong form", { '<', 'a', '>', 0xc0, 0xb1, '<', '/', 'a', '>' }, std::nullopt },
        { "an overlong three-byte form", { 0xe0, 0x80, 0xaf }, std::nullopt },
        { "an overlong four-byte form", { 0xf0, 0x80, 0x80, 0xaf }, std::nullopt },
        { "an encoded surrogate", { 0xed, 0xa0, 0x80 }, std::nullopt },
        { "beyond U+10FFFF", { 0xf4, 0x90, 0x80, 0x80 }, std::nullopt },
        { "a five-byte form", { 0xf8, 0x88, 0x80, 0x80, 0x80 }, std::nullopt },
        { "a form cut short at the end", { 'a', 0xe2, 0x82 }, std::nullopt },
        { "a lone continuation byte", { 'a', 0x80 }, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ExactBytes exact (c.bytes);
        const auto text = fromUnicodeBytes (exact.data.get(), exact.size);

        EXPECT_EQ (text, c.text);

        if (text.has_value())
            expectCopiesSafely (*text);
    }

    // An empty file or block may have no storage at all.
    EXPECT_EQ (fromUnicodeBytes (nullptr, 0), juce::String());
    EXPECT_EQ (fromAnyBytes (nullptr, 0), juce::String());
}

// A news body that is not UTF-8 is read byte by byte as Windows-1252, as JUCE reads such bytes,
// and is then as safe to copy as any other String.
TEST (TextBytes, AnyBytesAreReadAsWindows1252WhenTheyAreNotUtf8)
{
    const struct { const char* name; std::vector<juce::uint8> bytes; juce::String text; } cases[] = {
        { "UTF-8", { '[', 0xc3, 0xa9, ']' }, juce::String (juce::CharPointer_UTF8 ("[\xc3\xa9]")) },
        { "a byte-order mark alone", { 0xef, 0xbb, 0xbf }, juce::String() },
        { "Latin letters and the euro sign", { '[', 0xe9, 0x80, ']' }, juce::String (juce::CharPointer_UTF8 ("[\xc3\xa9\xe2\x82\xac]")) },
        { "an overlong form", { '{', 0xc0, 0x8d }, juce::String (juce::CharPointer_UTF8 ("{\xc3\x80\x07")) }, // 0x8d has no character: JUCE reads it as BEL
        { "an encoded surrogate", { 0xed, 0xa0, 0x80 }, juce::String (juce::CharPointer_UTF8 ("\xc3\xad\xc2\xa0\xe2\x82\xac")) },
        { "a NUL ends the text", { 0xe9, 0, 0xe9 }, juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ExactBytes exact (c.bytes);
        const auto text = fromAnyBytes (exact.data.get(), exact.size);

        EXPECT_EQ (text, c.text);
        expectCopiesSafely (text);
    }
}

// A body of a mebibyte that is not UTF-8 (the news server's, or anyone's on the path of a plain
// http address) is read within the time limit, every byte a character.
TEST (TextBytes, AMebibyteOfWindows1252IsReadWithinATimeLimit)
{
    std::vector<juce::uint8> bytes (1024 * 1024, 0xe9);
    bytes.front() = '[';
    bytes.back() = ']';
    const ExactBytes exact (bytes);

    juce::String text;
    testsupport::finishWithin (std::chrono::seconds (10), "reading the body", [&] { text = fromAnyBytes (exact.data.get(), exact.size); });

    EXPECT_EQ (text.length(), (int) bytes.size());
    EXPECT_EQ (text.getNumBytesAsUTF8(), 2 * bytes.size() - 2);
    EXPECT_EQ (text[1], (juce::juce_wchar) 0xe9);
    EXPECT_EQ (text.getLastCharacter(), ']');
}
