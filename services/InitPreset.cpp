#include "services/InitPreset.h"

#include "services/FolderListing.h"
#include "services/PluginFolders.h"
#include "services/RegularFiles.h"

namespace orvanta::initpreset
{
juce::File findInitPresetFile (const juce::String& presetsPath)
{
    const auto presetsFolder = folders::fileFromPath (presetsPath);

    if (presetsFolder == juce::File() || ! presetsFolder.isDirectory())
        return {};

    // The extension in any letter case, as a "*.orp" pattern matches it; the name exactly.
    for (const auto& subFolder : folders::listFolder (presetsFolder, folders::EntryKind::folders))
        for (const auto& file : folders::listFolder (subFolder, folders::EntryKind::files))
            if (file.hasFileExtension (".orp") && file.getFileNameWithoutExtension() == presetName
                && regularfiles::isRegularFile (file))
                return file;

    return {};
}
} // namespace orvanta::initpreset
