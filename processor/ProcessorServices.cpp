#include "processor/LunaportProcessor.h"

#include "services/InitPreset.h"
#include "services/PluginFolders.h"
#include "services/NewsfeedConfig.h"

// Start-up steps that reach into the services: the INIT preset and the newsfeed.

void LunaportAudioProcessor::loadInitPreset()
{
    const auto initFile = orvanta::initpreset::findInitPresetFile (pluginSettings->presetsPath);

    if (initFile == juce::File())
        return;

    pluginSettings->initPresetFile = initFile;
    playPresetFile (initFile);
}

void LunaportAudioProcessor::startNewsfeed()
{
    if (! newsfeedProcessor.newsfeedEnabled)
        return;

    auto config = orvanta::NewsfeedConfig::fromEnvironment();

    // "Disable Newsfeed": no request is made; the store still settles with an empty list.
    if (pluginSettings->newsfeedDisabled)
        config.address = {};

    // Joined as folder and name: a hand-edited settings path may lack its trailing separator.
    const auto settingsFolder = orvanta::folders::fileFromPath (pluginSettings->settingsPath);
    const auto storeFile = settingsFolder == juce::File() ? juce::String()
                                                          : settingsFolder.getChildFile (orvanta::TQ_NewsfeedProcessor::fileName).getFullPathName();

    newsfeedProcessor.start (storeFile, config);
}
