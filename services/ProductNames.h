#pragma once

// Names that the product's folders, files and web requests are built from.
namespace orvanta::product
{
/** The display name: plug-in name, settings file name, preset folder name. */
inline constexpr const char* displayName = "Lunaport VX417";

/** The maker's folder under the base folder. */
inline constexpr const char* makerFolder = "Orvanta";

/** The version text sent in the newsfeed request's User-Agent. */
inline constexpr const char* versionText = JucePlugin_VersionString;
} // namespace orvanta::product
