#pragma once

#include <juce_core/juce_core.h>

#include "services/ProductNames.h"

/** A free name/value pair of the settings file, kept and written back unchanged. */
struct CustomSetting
{
    juce::String name;
    double value = 0.0;
};

/** The instance's folders, saved editor size and options, mirrored in the settings file
    "<settingsPath>/Lunaport VX417.ors". Message thread only. */
struct PluginSettings
{
    juce::String baseFolder;
    juce::String defaultSettingsPath;
    juce::String defaultPresetsPath;
    juce::String defaultSamplesPath;
    juce::String settingsPath;
    juce::String presetsPath;
    juce::String samplesPath;
    juce::String defaultIrFilesPath;
    juce::String irFilesPath;
    int currentSettingsVersion = 3;
    int fileSettingsVersion = 0;
    int savedWidth = 960;
    int savedHeight = 540;
    juce::String settingsFileName = juce::String (orvanta::product::displayName) + ".ors";
    juce::File lastPresetSaveFile;
    juce::File initPresetFile;
    bool presetModified = false;
    bool newsfeedDisabled = false;
    bool guiSizeSaved = false;
    bool usingLegacyParameters = false;
    juce::Array<CustomSetting> customSettings;

    /** The settings file, or File() when settingsPath is not an absolute folder path. */
    juce::File getSettingsFile() const;
};

namespace orvanta::settingsfile
{
/** Root tag of the settings file. */
inline constexpr const char* rootTag = "ORVPLG_1366977332_Plugin_Settings";

/** Root tag of settings files of older releases; such files are replaced. */
inline constexpr const char* legacyRootTag = "1366977332_Plugin_Settings";

inline constexpr const char* customSettingsTag = "CUSTOM_SETTINGS";

/** Largest settings file read, and written. The file is rewritten in JUCE's text format, which
    takes up to five times the room of a compact file of another tool (a value "1" becomes an
    indented line of its own holding "1.0", a "^" becomes "&#94;"): every file of up to 1 MiB,
    the limit of the product's other documents, is rewritten within this. A rewrite that would
    still be larger is not written, so the file in place stays readable. */
inline constexpr juce::int64 maxFileBytes = 8 * 1024 * 1024;
} // namespace orvanta::settingsfile

/** Computes the folders, creates the settings folder when missing and reads the settings file,
    or writes it with the values in hand when it is missing or older than the current format.
    A file that exists but cannot be read as a settings document is left as it is. */
void loadPluginSettings (PluginSettings& settings);

/** Writes the record to the settings file; false when it was not written (no settings
    folder, a rewrite too large to read back, a failed write), the file in place then
    unchanged. */
bool savePluginSettings (PluginSettings& settings);
