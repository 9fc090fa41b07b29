#include "services/InitPreset.h"

#include "services/PluginFolders.h"

namespace orvanta::initpreset
{
juce::File findInitPresetFile (const juce::String& presetsPath)
{
    const auto presetsFolder = folders::fileFromPath (presetsPath);

    if (presetsFolder == juce::File() || ! presetsFolder.isDirectory())
        return {};

    for (const auto& subFolder : presetsFolder.findChildFiles (juce::File::findDirectories, false, "*"))
        for (const auto& file : subFolder.findChildFiles (juce::File::findFiles, false, "*.orp"))
            if (file.getFileNameWithoutExtension() == presetName)
                return file;

    return {};
}
} // namespace orvanta::initpreset
