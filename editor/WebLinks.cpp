/*
 * Resolves a main-menu item id to the web address it should open.
 */
#include "editor/WebLinks.h"

#include "controls/BrowserLink.h"

namespace orvanta::weblinks
{

std::optional<juce::String> linkForMenuItem (int menuItemId)
{
    for (const auto& link : links)
    {
        if (link.menuItemId != menuItemId)
            continue;

        const auto address = juce::SystemStats::getEnvironmentVariable (link.environmentVariable, link.placeholder);

        // A configured address that fails the check gives nothing; the placeholder is not used
        // instead.
        if (! browser::isWebAddress (address))
            return std::nullopt;

        return address;
    }

    return std::nullopt;
}

} // namespace orvanta::weblinks
