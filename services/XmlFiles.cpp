#include "services/XmlFiles.h"

#include <string>
#include <string_view>

namespace orvanta::xmlfiles
{
namespace
{
    struct MarkupScan
    {
        bool withinNestingLimit = true;
        bool rootElementComplete = false;
    };

    // Cheap pre-scan so that a hostile document cannot drive the recursive parser too deep,
    // and so that a document cut short is recognised: the parser is lenient about a text that
    // simply stops and would give an element with whatever came before the cut. Only open
    // elements count: an empty element ("<a/>") closes itself, and nothing inside quotes,
    // comments, CDATA sections or processing instructions is markup. The scan stops once the
    // first element is closed, as the parser ignores what follows it. Every character that
    // matters here is ASCII, so the UTF-8 bytes can be scanned directly.
    MarkupScan scanMarkup (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        const std::string_view s (utf8);
        size_t i = 0;
        int depth = 0;
        MarkupScan scan;

        const auto startsHere = [&] (std::string_view prefix) { return s.compare (i, prefix.size(), prefix) == 0; };

        // True when the terminator was found.
        const auto skipPast = [&] (std::string_view terminator)
        {
            const auto end = s.find (terminator, i);
            i = end == std::string_view::npos ? s.size() : end + terminator.size();
            return end != std::string_view::npos;
        };

        while ((i = s.find ('<', i)) != std::string_view::npos)
        {
            ++i;

            if (startsHere ("!--"))
                skipPast ("-->");
            else if (startsHere ("![CDATA["))
                skipPast ("]]>");
            else if (startsHere ("?"))
                skipPast ("?>");
            else if (startsHere ("!"))
                skipPast (">");
            else if (startsHere ("/"))
            {
                if (skipPast (">") && --depth == 0)
                {
                    scan.rootElementComplete = true;
                    break;
                }
            }
            else
            {
                if (++depth > maxNestingDepth)
                {
                    scan.withinNestingLimit = false;
                    return scan;
                }

                // The start tag ends at the first '>' outside a quoted attribute value.
                bool closed = false;

                for (char quote = 0; i < s.size() && ! closed; ++i)
                {
                    const auto c = s[i];

                    if (quote != 0)
                    {
                        if (c == quote)
                            quote = 0;
                    }
                    else if (c == '"' || c == '\'')
                    {
                        quote = c;
                    }
                    else if (c == '>')
                    {
                        closed = true;

                        if (s[i - 1] == '/')
                            --depth;
                    }
                }

                if (closed && depth == 0)
                {
                    scan.rootElementComplete = true;
                    break;
                }
            }
        }

        return scan;
    }
} // namespace

std::optional<juce::String> readTextFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return std::nullopt;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return std::nullopt;

    juce::MemoryBlock data;

    // Read at most one byte past the cap: a file that grew since getSize is refused too.
    if (in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1) > (size_t) maxBytes)
        return std::nullopt;

    return textFromBytes (data.getData(), data.getSize());
}

std::optional<juce::String> textFromBytes (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const bool utf16 = size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe));

    if (! utf16 && ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data), (int) size))
        return std::nullopt;

    return juce::String::createStringFromData (data, (int) size);
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxDocumentBytes)
        return nullptr;

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return nullptr;

    if (const auto scan = scanMarkup (text); ! scan.withinNestingLimit || ! scan.rootElementComplete)
        return nullptr;

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();

    if (document.getLastParseError().isNotEmpty())
        return nullptr;

    return element;
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    if (auto text = readTextFile (file))
        return parseText (*text);

    return nullptr;
}

bool writeDocument (const juce::XmlElement& element, const juce::File& file)
{
    return element.writeTo (file, juce::XmlElement::TextFormat());
}
} // namespace orvanta::xmlfiles
