#include "FuzzSupport.h"

#include "services/PluginSettings.h"

// Settings file: the input is "<data folder>/Orvanta/Settings/Lunaport VX417.ors", read by
// loadPluginSettings into a fresh record as every new instance does.

namespace
{
juce::File settingsFile;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto& dataHome = fuzzsupport::setUp ("fuzz_settings_file");
    settingsFile = dataHome.getChildFile (orvanta::product::makerFolder)
                       .getChildFile ("Settings")
                       .getChildFile (juce::String (orvanta::product::displayName) + ".ors");
    fuzzsupport::tearDownAtExit ({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A legacy file is deleted by the load and the folder is created when missing.
    settingsFile.getParentDirectory().createDirectory();
    fuzzsupport::writeInputFile (settingsFile, data, size);

    PluginSettings settings;
    loadPluginSettings (settings);
    return 0;
}
