#include "editor/WebLinks.h"

namespace orvanta::weblinks
{

bool isWebAddress (const juce::String& address)
{
    const auto trimmed = address.trim();

    if (trimmed != address || trimmed.containsAnyOf (" \t\r\n"))
        return false;

    const auto scheme = trimmed.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

    if (scheme != "http" && scheme != "https")
        return false;

    const juce::URL url (trimmed);
    return url.isWellFormed() && url.getDomain().isNotEmpty();
}

std::optional<juce::URL> linkForMenuItem (int menuItemId)
{
    for (const auto& link : links)
    {
        if (link.menuItemId != menuItemId)
            continue;

        const auto address = juce::SystemStats::getEnvironmentVariable (link.environmentVariable, link.placeholder);

        if (! isWebAddress (address))
            return std::nullopt;

        return juce::URL (address);
    }

    return std::nullopt;
}

} // namespace orvanta::weblinks
