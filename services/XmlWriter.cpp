#include "services/XmlFiles.h"

#include "services/RegularFiles.h"
#include "services/TextBytes.h"

// The product's element tree written exactly as JUCE's XmlElement writes the same tree (the
// stored formats are JUCE's), but in one pass: JUCE's tree needs time quadratic in the number of
// attributes of an element just to be built, which a settings file of thousands of custom values
// would turn into seconds. The tests hold both writers to the same bytes.

namespace orvanta::xmlfiles
{
namespace
{
    constexpr int lineWrapLength = 60;
    constexpr const char* newLine = "\r\n";

    /** The characters JUCE's writer writes as they are; every other one is escaped. */
    bool isWrittenPlain (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || (c < 0x80 && std::string_view (" .,;:-()_+=?!$#@[]/|*%~{}'\\").find ((char) c) != std::string_view::npos);
    }

    void appendEscaped (std::string& out, std::string_view value)
    {
        for (size_t at = 0; at < value.size();)
        {
            const auto c = textbytes::characterAt (value, at);

            if (isWrittenPlain (c))
                out += (char) c;
            else if (c == '&')
                out += "&amp;";
            else if (c == '"')
                out += "&quot;";
            else if (c == '>')
                out += "&gt;";
            else if (c == '<')
                out += "&lt;";
            else
                out.append ("&#").append (std::to_string ((int) c)).append (";");
        }
    }

    size_t characterCount (std::string_view text)
    {
        size_t count = 0;

        for (size_t at = 0; at < text.size(); ++count)
            textbytes::characterAt (text, at);

        return count;
    }

    /** indentation < 0: everything on one line. */
    void appendElement (std::string& out, const Element& element, int indentation)
    {
        if (indentation >= 0)
            out.append ((size_t) indentation, ' ');

        out.append ("<").append (element.tag);

        // Wrapped attributes line up under the first: past the indentation, the '<' and the tag.
        const auto attributeIndentation = indentation >= 0 ? (size_t) indentation + 1 + characterCount (element.tag) : 0;
        size_t lineLength = 0;

        for (const auto& attribute : element.attributes)
        {
            if (lineLength > (size_t) lineWrapLength && indentation >= 0)
            {
                out.append (newLine).append (attributeIndentation, ' ');
                lineLength = 0;
            }

            const auto start = out.size();
            out.append (" ").append (attribute.name).append ("=\"");
            appendEscaped (out, attribute.value);
            out.append ("\"");
            lineLength += out.size() - start;
        }

        if (element.children.empty())
        {
            out.append ("/>");
            return;
        }

        out.append (">");

        for (const auto& child : element.children)
        {
            if (indentation >= 0)
                out.append (newLine);

            appendElement (out, child, indentation >= 0 ? indentation + 2 : indentation);
        }

        if (indentation >= 0)
            out.append (newLine).append ((size_t) indentation, ' ');

        out.append ("</").append (element.tag).append (">");
    }
} // namespace

std::string documentText (const Element& element, bool oneLine)
{
    std::string out ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out.append (oneLine ? " " : "\r\n\r\n");
    appendElement (out, element, oneLine ? -1 : 0);

    if (! oneLine)
        out.append (newLine);

    return out;
}

bool writeDocument (const Element& element, const juce::File& file, juce::int64 maxBytes)
{
    const auto text = documentText (element);

    // What the product writes, it reads back: a file it would refuse never replaces one in place.
    if (parseText (text, maxBytes) == nullptr)
        return false;

    return regularfiles::replaceFileWith (file, text);
}
} // namespace orvanta::xmlfiles
