#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Reading and writing the product's small XML files (presets, settings, newsfeed store) and
// the host state. Everything here parses from text that is already in memory, with expat: a
// document can never make the parser open another file, expand entities of its own or nest
// without bound.
namespace orvanta::xmlfiles
{
/** Largest file or blob the product reads as XML text. */
constexpr juce::int64 maxDocumentBytes = 1024 * 1024;

/** Deepest element nesting accepted; the product's own documents use two levels. */
constexpr int maxNestingDepth = 32;

/** Most attributes accepted on one element; the product's own documents have at most 35. JUCE's
    element tree looks through every attribute before it adds one, so this bounds the time a
    document of maxDocumentBytes can take to build. */
constexpr int maxAttributesPerElement = 256;

/** Most different names (of elements and attributes together) accepted in one document; the
    product's own documents use fewer than 300. Each new name joins JUCE's global pool of names,
    whose cost grows with its size. */
constexpr int maxDistinctNames = 1024;

/** The whole file as text, or nothing when it is missing, unreadable or larger than maxBytes. */
std::optional<juce::String> readTextFile (const juce::File& file, juce::int64 maxBytes = maxDocumentBytes);

/** Parses a document from text into JUCE's element tree: its first element with everything
    inside it; what follows that element is not read. Refused (nullptr): anything that is not
    well-formed up to the end of the first element (a truncated document included), a document
    type declaration, nesting deeper than maxNestingDepth, more than maxAttributesPerElement
    attributes on an element, more than maxDistinctNames different names, more text than
    maxDocumentBytes and names that JUCE's element tree does not accept. Numeric references to
    characters that JUCE's writer emits but XML cannot carry (control characters, U+FFFE, ...)
    read back as those characters. */
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

/** readTextFile followed by parseText. */
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

/** Writes the element in JUCE's default text format (UTF-8 declaration, CR LF line ends,
    attributes wrapped at 60 characters) through a temporary file that then replaces the target. */
bool writeDocument (const juce::XmlElement& element, const juce::File& file);
} // namespace orvanta::xmlfiles
