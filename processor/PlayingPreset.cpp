#include "processor/LunaportProcessor.h"

// The preset that plays: its name, and the file it came from. The editor shows and acts on
// this file (Reset reloads it, Delete removes it, Next and Previous step from it), looked up
// in the preset menu as it stands when it acts; a list position never stands in for it.

LunaportAudioProcessor::PlayingPreset LunaportAudioProcessor::getPlayingPreset() const
{
    const juce::SpinLock::ScopedLockType lock (playingLock);
    auto copy = playing;
    copy.change = playingChange.load (std::memory_order_relaxed);
    return copy;
}

void LunaportAudioProcessor::changePlayingPreset (const juce::String& name, const juce::File& file, bool byName)
{
    const juce::SpinLock::ScopedLockType lock (playingLock);
    playing.name = name;
    playing.file = file;
    playing.byName = byName;
    playingChange.fetch_add (1, std::memory_order_release);
}

juce::String LunaportAudioProcessor::getPresetName() const
{
    const juce::SpinLock::ScopedLockType lock (playingLock);
    return playing.name;
}

void LunaportAudioProcessor::setPresetName (const juce::String& newName)
{
    changePlayingPreset (newName, {}, true);
}

void LunaportAudioProcessor::setPlayingPresetFile (const juce::File& file)
{
    // The name is the one the preset menu shows for the file, so the label, the host's
    // project and a later opening of the editor agree, whatever name the file stores.
    changePlayingPreset (file.getFileNameWithoutExtension(), file, false);
}

bool LunaportAudioProcessor::playPresetFile (const juce::File& file)
{
    if (! loadPresetFile (file))
        return false;

    setPlayingPresetFile (file);
    pluginSettings->presetModified = false;
    return true;
}

void LunaportAudioProcessor::settlePresetByName (const juce::String& name, const juce::File& file)
{
    const juce::SpinLock::ScopedLockType lock (playingLock);

    // A restore that came meanwhile carries a name of its own, still to be looked up.
    if (! playing.byName || playing.name != name)
        return;

    playing.file = file;
    playing.byName = false;
    playingChange.fetch_add (1, std::memory_order_release);
}
