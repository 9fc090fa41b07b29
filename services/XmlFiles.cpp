#include "services/XmlFiles.h"

#include "services/TextBytes.h"

namespace orvanta::xmlfiles
{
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

    return textbytes::fromUnicodeBytes (data.getData(), data.getSize());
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
