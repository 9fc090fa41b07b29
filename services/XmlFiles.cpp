#include "services/XmlFiles.h"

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

    return textFromBytes (data.getData(), data.getSize());
}

std::optional<juce::String> textFromBytes (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return juce::String::createStringFromData (data, (int) size);

    // The UTF-8 byte-order mark is dropped here: JUCE's own decoder reads one byte past a mark
    // that nothing follows.
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }

    const auto* text = reinterpret_cast<const char*> (bytes);

    if (! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return std::nullopt;

    return juce::String::fromUTF8 (text, (int) size);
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
