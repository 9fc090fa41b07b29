#include "FuzzSupport.h"

#include "services/TextBytes.h"
#include "services/XmlFiles.h"

#include <string>
#include <vector>

// Round trip of the product's own documents: the input describes a tree of elements with
// attributes only (names the product could write, values of any characters, control characters,
// surrogates and private-use characters included). It is written the ways the product writes
// documents — JUCE's default text format (preset files, newsfeed.xml), JUCE's one-line format
// (host state) and the product's own writer (the settings file) — and every text must read back
// as the same tree and be written again to the same bytes.

namespace
{
/** Takes values from the input, front to back; an exhausted input gives zeros. */
class InputBytes
{
public:
    InputBytes (const uint8_t* d, size_t s) : data (d), size (s) {}

    bool empty() const { return position >= size; }

    uint32_t byte() { return position < size ? data[position++] : 0; }

    /** A number below limit. */
    uint32_t below (uint32_t limit) { return limit == 0 ? 0 : byte() % limit; }

    juce::juce_wchar character()
    {
        // Mostly plain text, often the characters that need care.
        switch (below (8))
        {
            case 0:  return (juce::juce_wchar) (1 + below (0x1f));                       // control characters
            case 1:  return (juce::juce_wchar) (0xd800 + ((byte() << 8 | byte()) % 0x800)); // lone surrogates
            case 2:  return (juce::juce_wchar) (0xfffe + below (2));
            case 3:  return (juce::juce_wchar) (0xf0000 + ((byte() << 16 | byte() << 8 | byte()) % 0x20000)); // planes 15 and 16
            case 4:  return (juce::juce_wchar) (1 + ((byte() << 16 | byte() << 8 | byte()) % 0x10ffff));
            case 5:  return (juce::juce_wchar) std::string_view ("&<>\"'\t\r\n;#x0123456789").at (below (21));
            default: return (juce::juce_wchar) (0x20 + below (0x5f));
        }
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

juce::String nameFrom (InputBytes& input)
{
    static constexpr std::string_view first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_:";
    static constexpr std::string_view rest = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_:0123456789-.";

    juce::String name = juce::String::charToString ((juce::juce_wchar) first[input.below ((uint32_t) first.size())]);
    const auto length = input.below (12);

    for (uint32_t i = 0; i < length; ++i)
        name += juce::String::charToString ((juce::juce_wchar) rest[input.below ((uint32_t) rest.size())]);

    return name;
}

juce::String valueFrom (InputBytes& input)
{
    std::string utf8;
    const auto length = input.below (40);

    for (uint32_t i = 0; i < length; ++i)
        orvanta::textbytes::appendUtf8 (utf8, input.character());

    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}

std::unique_ptr<juce::XmlElement> elementFrom (InputBytes& input, int depth)
{
    auto element = std::make_unique<juce::XmlElement> (nameFrom (input));
    const auto attributes = input.below (10);

    for (uint32_t i = 0; i < attributes && ! input.empty(); ++i)
        element->setAttribute (nameFrom (input), valueFrom (input));

    const auto children = depth + 1 < orvanta::xmlfiles::maxNestingDepth ? input.below (4) : 0;

    for (uint32_t i = 0; i < children && ! input.empty(); ++i)
        element->addChildElement (elementFrom (input, depth + 1).release());

    return element;
}

juce::String text (const std::string& utf8)
{
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}

void compare (const orvanta::xmlfiles::Element& read, const juce::XmlElement& written, const juce::String& where,
              fuzzsupport::Findings& findings)
{
    findings.check (text (read.tag) == written.getTagName(), where + ": tag " + text (read.tag) + " for " + written.getTagName());

    if ((int) read.attributes.size() != written.getNumAttributes())
        return findings.add (where + ": " + juce::String ((int) read.attributes.size()) + " attributes for "
                             + juce::String (written.getNumAttributes()));

    for (int i = 0; i < written.getNumAttributes(); ++i)
    {
        const auto& attribute = read.attributes[(size_t) i];
        findings.check (text (attribute.name) == written.getAttributeName (i), where + ": attribute name " + written.getAttributeName (i));
        findings.check (text (attribute.value) == written.getAttributeValue (i), where + ": value of " + written.getAttributeName (i));
    }

    if ((int) read.children.size() != written.getNumChildElements())
        return findings.add (where + ": " + juce::String ((int) read.children.size()) + " children for "
                             + juce::String (written.getNumChildElements()));

    for (int i = 0; i < written.getNumChildElements(); ++i)
        compare (read.children[(size_t) i], *written.getChildElement (i), where + "/" + written.getChildElement (i)->getTagName(), findings);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::setUp ("fuzz_xml_round_trip");
    fuzzsupport::tearDownAtExit ({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    InputBytes input (data, size);
    const auto tree = elementFrom (input, 0);
    fuzzsupport::Findings findings;

    for (const bool oneLine : { false, true })
    {
        const auto format = oneLine ? juce::XmlElement::TextFormat().singleLine() : juce::XmlElement::TextFormat();
        const auto written = tree->toString (format).toStdString();
        const juce::String how (oneLine ? "one line" : "text format");

        // Larger documents are refused by size before they are read, by design.
        if (written.size() > (size_t) orvanta::xmlfiles::maxDocumentBytes)
            continue;

        // The bytes on disk or in the host's blob come back through the same decoding as any file.
        const auto decoded = orvanta::textbytes::utf8FromUnicodeBytes (written.data(), written.size());

        if (! decoded.has_value() || *decoded != written)
        {
            findings.add (how + ": the written bytes do not decode as they were written");
            continue;
        }

        const auto read = orvanta::xmlfiles::parseText (*decoded);

        if (read == nullptr)
        {
            findings.add (how + ": the written document is refused");
            continue;
        }

        compare (*read, *tree, how + " " + tree->getTagName(), findings);
        findings.check (orvanta::xmlfiles::documentText (*read, oneLine) == written, how + ": written again, the text differs");
    }

    findings.abortIfAny();
    return 0;
}
