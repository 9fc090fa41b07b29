#pragma once

#include <juce_core/juce_core.h>

#include "editor/MainMenuItems.h"

#include <optional>

// The maker's web pages that the main menu opens. Each address comes from an environment
// variable when that is set, else from a placeholder under the reserved example domain, so
// an unconfigured build opens nothing real. Only http and https addresses are ever opened.
namespace orvanta::weblinks
{

struct Link
{
    int menuItemId;
    const char* environmentVariable;
    const char* placeholder;
};

// By main-menu item.
inline constexpr Link links[] = {
    { mainmenu::website,      "LUNAPORT_WEBSITE_URL",      "https://orvanta.example/" },
    { mainmenu::manual,       "LUNAPORT_MANUAL_URL",       "https://orvanta.example/manuals/lunaport-vx417" },
    { mainmenu::videoChannel, "LUNAPORT_VIDEO_URL",        "https://video.orvanta.example/" },
    { mainmenu::socialPage,   "LUNAPORT_SOCIAL_PAGE_URL",  "https://social.orvanta.example/orvanta" },
    { mainmenu::socialGroup,  "LUNAPORT_SOCIAL_GROUP_URL", "https://social.orvanta.example/groups/orvanta-users" },
    { mainmenu::userArea,     "LUNAPORT_USER_AREA_URL",    "https://orvanta.example/account" },
};

/** The address that a main-menu item opens, or nothing when the item has no link or the
    configured address is not an http or https address. */
std::optional<juce::String> linkForMenuItem (int menuItemId);

} // namespace orvanta::weblinks
