#include "services/XmlFiles.h"

namespace orvanta::xmlfiles
{
namespace
{
    // Cheap pre-scan so that a hostile document cannot drive the recursive parser too deep.
    bool nestingWithinLimit (const juce::String& text)
    {
        int depth = 0;
        auto p = text.getCharPointer();

        for (auto c = p.getAndAdvance(); c != 0; c = p.getAndAdvance())
        {
            if (c != '<')
                continue;

            const auto next = *p;

            if (next == '/')
                --depth;
            else if (next != '?' && next != '!')
                if (++depth > maxNestingDepth)
                    return false;
        }

        return true;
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

    return juce::String::createStringFromData (data.getData(), (int) data.getSize());
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxDocumentBytes)
        return nullptr;

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return nullptr;

    if (! nestingWithinLimit (text))
        return nullptr;

    return juce::XmlDocument (text).getDocumentElement();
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
