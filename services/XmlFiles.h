#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing the product's small XML files (presets, settings, newsfeed store) and
// the host state. Everything here parses from text that is already in memory, with expat: a
// document can never make the parser open another file, expand entities of its own or nest
// without bound. Reading takes time linear in the size of the text, whatever its shape.
namespace orvanta::xmlfiles
{
/** Largest file or blob the product reads as XML text. */
constexpr juce::int64 maxDocumentBytes = 1024 * 1024;

/** Deepest element nesting accepted; the product's own documents use two levels. */
constexpr int maxNestingDepth = 32;

/** An element as read from a document: its name, its attributes in document order and its
    child elements, all text in UTF-8. Text content, comments and processing instructions are
    not kept: none of the product's documents holds any. Unlike JUCE's element tree, it makes no
    pooled names and costs the same per attribute however many there are. */
struct Element
{
    struct Attribute
    {
        std::string name;
        std::string value;
    };

    std::string tag;
    std::vector<Attribute> attributes;
    std::vector<Element> children;

    juce::String getTagName() const;

    /** The attribute's value, or nullptr when the element has none of that name. */
    const std::string* findAttribute (std::string_view name) const;
    bool hasAttribute (std::string_view name) const { return findAttribute (name) != nullptr; }

    /** The attribute's value, or fallback when it is missing. */
    juce::String getStringAttribute (std::string_view name, const juce::String& fallback = {}) const;

    /** As JUCE reads a boolean attribute: true when the first character after blanks is 1, t,
        T, y or Y; fallback when it is missing. */
    bool getBoolAttribute (std::string_view name, bool fallback = false) const;

    /** The first child element with that tag, or nullptr. */
    const Element* getChildByName (std::string_view childTag) const;
};

/** The whole file as UTF-8 text, or nothing when it is missing, no regular file (see
    regularfiles::readRegularFile), unreadable, larger than maxBytes or not well-formed Unicode
    (see textbytes::utf8FromUnicodeBytes). */
std::optional<std::string> readTextFile (const juce::File& file, juce::int64 maxBytes = maxDocumentBytes);

/** Parses a document from UTF-8 text: its first element with everything inside it; what
    follows that element is not read, and blanks before the declaration are allowed. Refused
    (nullptr): anything that is not well-formed up to the end of the first element (a truncated
    document included), a document type declaration, nesting deeper than maxNestingDepth, more
    text than maxBytes (maxDocumentBytes unless given) and names that JUCE's element tree does
    not accept. Numeric references to characters that JUCE's writer emits but XML cannot carry
    (control characters, U+FFFE, ...) read back as those characters. */
std::unique_ptr<Element> parseText (std::string_view utf8, juce::int64 maxBytes);
std::unique_ptr<Element> parseText (std::string_view utf8);
std::unique_ptr<Element> parseText (const juce::String& text);
inline std::unique_ptr<Element> parseText (const std::string& utf8) { return parseText (std::string_view (utf8)); }
inline std::unique_ptr<Element> parseText (const char* utf8) { return parseText (std::string_view (utf8)); }

/** readTextFile followed by parseText. */
std::unique_ptr<Element> parseFile (const juce::File& file);

/** The element as JUCE's writer writes it: the default text format (UTF-8 declaration, CR LF
    line ends, attributes wrapped once a line's attributes exceed 60 characters) or, with
    oneLine, the declaration and the element on a single line. Attributes and child elements
    only (no text content), in time linear in the size of the element. */
std::string documentText (const Element& element, bool oneLine = false);

/** Writes the element in JUCE's default text format in place of the file, in one step
    (regularfiles::replaceFileWith). Only a text that parseText takes back is written; false
    when it is not, or when the write fails, with the file in place as it was. */
bool writeDocument (const juce::XmlElement& element, const juce::File& file);

/** As above, but only a text that parseText takes back with the same maxBytes: a document that
    would be larger, or that holds a character no XML document can carry (a code point beyond
    U+10FFFF), is not written, and the file in place stays as it is (false). */
bool writeDocument (const Element& element, const juce::File& file, juce::int64 maxBytes = maxDocumentBytes);
} // namespace orvanta::xmlfiles
