/*
 * Element's lookups scan attributes or children in document order and return the first match.
 * Reading chains regularfiles::readRegularFile into textbytes::utf8FromUnicodeBytes, and parseFile
 * hands that text to parseText. writeDocument serialises a JUCE element, checks that parseText
 * takes it back, and only then replaces the file.
 */
#include "services/XmlFiles.h"

#include "services/RegularFiles.h"
#include "services/TextBytes.h"

namespace orvanta::xmlfiles
{
juce::String Element::getTagName() const
{
    return juce::String::fromUTF8 (tag.data(), (int) tag.size());
}

const std::string* Element::findAttribute (std::string_view name) const
{
    for (const auto& attribute : attributes)
        if (attribute.name == name)
            return &attribute.value;

    return nullptr;
}

juce::String Element::getStringAttribute (std::string_view name, const juce::String& fallback) const
{
    if (const auto* value = findAttribute (name))
        return juce::String::fromUTF8 (value->data(), (int) value->size());

    return fallback;
}

bool Element::getBoolAttribute (std::string_view name, bool fallback) const
{
    const auto* value = findAttribute (name);

    if (value == nullptr)
        return fallback;

    // A present value that is empty or all blanks gives false, not fallback. Only one byte is
    // compared after the blanks, so " yes" is true and "no" is false.
    const auto first = textbytes::skipBlanks (*value);
    return first < value->size() && std::string_view ("1tTyY").find ((*value)[first]) != std::string_view::npos;
}

const Element* Element::getChildByName (std::string_view childTag) const
{
    for (const auto& child : children)
        if (child.tag == childTag)
            return &child;

    return nullptr;
}

std::optional<std::string> readTextFile (const juce::File& file, juce::int64 maxBytes)
{
    const auto bytes = regularfiles::readRegularFile (file, maxBytes);

    if (! bytes.has_value())
        return std::nullopt;

    // A missing, oversized or unreadable file and a malformed encoding both come back as nullopt,
    // so callers cannot tell them apart.
    return textbytes::utf8FromUnicodeBytes (bytes->data(), bytes->size());
}

std::unique_ptr<Element> parseFile (const juce::File& file)
{
    if (auto text = readTextFile (file))
        return parseText (*text);

    return nullptr;
}

bool writeDocument (const juce::XmlElement& element, const juce::File& file)
{
    // Default TextFormat: the same text that parseText checks below is what gets written.
    const auto text = element.toString (juce::XmlElement::TextFormat()).toStdString();

    // What the product writes, it reads back: a file it would refuse never replaces one in place.
    if (parseText (text) == nullptr)
        return false;

    return regularfiles::replaceFileWith (file, text);
}
} // namespace orvanta::xmlfiles
