#include "processor/LunaportProcessor.h"

#include "services/InitPreset.h"
#include "services/NewsfeedConfig.h"

// Start-up steps that reach into the services: the INIT preset and the newsfeed.

void LunaportAudioProcessor::loadInitPreset()
{
    const auto initFile = orvanta::initpreset::findInitPresetFile (pluginSettings->presetsPath);

    if (initFile == juce::File())
        return;

    pluginSettings->initPresetFile = initFile;
    loadPresetFile (initFile);
}

void LunaportAudioProcessor::startNewsfeed()
{
    if (! newsfeedProcessor.newsfeedEnabled)
        return;

    auto config = orvanta::NewsfeedConfig::fromEnvironment();

    // "Disable Newsfeed": no request is made; the store still settles with an empty list.
    if (pluginSettings->newsfeedDisabled)
        config.address = {};

    newsfeedProcessor.start (pluginSettings->settingsPath + orvanta::TQ_NewsfeedProcessor::fileName, config);
}
