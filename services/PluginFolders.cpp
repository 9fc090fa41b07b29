#include "services/PluginFolders.h"

namespace orvanta::folders
{
namespace
{
    juce::String absolutePathFromVariable (const char* name)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {}).trim();
        return juce::File::isAbsolutePath (value) ? value : juce::String();
    }

    juce::String withoutTrailingSeparator (juce::String path)
    {
        while (path.length() > 1 && path.endsWithChar ('/'))
            path = path.dropLastCharacters (1);

        return path;
    }
} // namespace

juce::String getBaseFolderPath()
{
    if (const auto overridden = absolutePathFromVariable (dataHomeVariable); overridden.isNotEmpty())
        return withoutTrailingSeparator (overridden);

   #if JUCE_LINUX || JUCE_BSD
    if (const auto xdg = absolutePathFromVariable ("XDG_DATA_HOME"); xdg.isNotEmpty())
        return withoutTrailingSeparator (xdg);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".local/share")
        .getFullPathName();
   #else
    return juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory).getFullPathName();
   #endif
}

juce::File fileFromPath (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}
} // namespace orvanta::folders
