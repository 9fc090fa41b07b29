#include "editor/TQ_Lunaport_Window.h"

#include "services/PluginFolders.h"
#include "services/ProductNames.h"

// Which preset plays and how the menu shows it. The processor knows the file that plays by its
// path; the menu's lists are what the last scan of the presets folder found. Every action looks
// the playing file up in the lists as they stand when it acts, never by a list position kept
// from an earlier scan, and a name never chooses between two files.

using PresetMenu = orvanta::TQ_PresetMenu;

LunaportAudioProcessor::PlayingPreset TQ_Lunaport_Window::playingPreset()
{
    auto playing = processor.getPlayingPreset();

    // Restored with a project, the preset is known by its name alone: the one entry of that
    // name is its file; with none, or with several, the instance knows no file.
    if (playing.byName)
    {
        const auto& names = presetMenu.presetNames;
        const auto first = names.indexOf (playing.name);
        const bool onlyOne = first >= 0 && names.indexOf (playing.name, false, first + 1) < 0;

        processor.settlePresetByName (playing.name, onlyOne ? entryFile (first) : juce::File());
        playing = processor.getPlayingPreset();
    }

    return playing;
}

juce::File TQ_Lunaport_Window::entryFile (int index) const
{
    // The list gives an empty path for an index outside it, and an empty path gives File().
    return orvanta::folders::fileFromPath (presetMenu.presetPaths[index]);
}

int TQ_Lunaport_Window::playingEntry()
{
    const auto file = playingPreset().file;
    return file == juce::File() ? PresetMenu::noEntry : presetMenu.presetPaths.indexOf (file.getFullPathName());
}

void TQ_Lunaport_Window::showPlayingPreset()
{
    const auto playing = playingPreset();
    shownPresetName = playing.name;
    shownPresetChange = playing.change;
    presetMenu.showPreset (playing.file, playing.name, processor.pluginSettings->presetModified);
}

void TQ_Lunaport_Window::updatePresetNameLabel()
{
    showPlayingPreset();
}

void TQ_Lunaport_Window::rescanPresetFolder()
{
    presetMenu.refreshPresetList (orvanta::folders::fileFromPath (processor.pluginSettings->presetsPath));
    showPlayingPreset();
}

void TQ_Lunaport_Window::followPlayingPreset()
{
    // A preset changed without this window (a host restore, another window): the lists may
    // not hold it yet.
    if (processor.getPlayingPresetChange() != shownPresetChange)
        rescanPresetFolder();
}

//==============================================================================
void TQ_Lunaport_Window::choosePresetEntry (int index)
{
    const auto file = entryFile (index);

    // The entry that plays: nothing is loaded and the modified mark stays.
    if (file != juce::File() && file != playingPreset().file && ! processor.playPresetFile (file))
        tellPresetsNotLoaded ({ file }, false);

    showPlayingPreset();
}

void TQ_Lunaport_Window::stepThroughPresets (int from, bool backwards)
{
    const int count = presetMenu.presetPaths.size();
    const int playing = playingEntry();
    juce::Array<juce::File> failed;
    bool loaded = false;

    // In the step's direction, the first entry whose file loads; each is tried once, and the
    // one that plays ends the round.
    for (int k = from, tries = 0; tries < count && ! loaded; ++tries)
    {
        k = backwards ? PresetMenu::previousPresetIndex (k, count) : PresetMenu::nextPresetIndex (k, count);

        if (k < 0 || k == playing)
            break;

        const auto file = entryFile (k);
        loaded = file != juce::File() && processor.playPresetFile (file);

        if (! loaded)
            failed.add (file);
    }

    showPlayingPreset();

    if (! failed.isEmpty())
        tellPresetsNotLoaded (failed, loaded);
}

void TQ_Lunaport_Window::previousPreset()
{
    rescanPresetFolder();
    stepThroughPresets (playingEntry(), true);
}

void TQ_Lunaport_Window::nextPreset()
{
    rescanPresetFolder();
    stepThroughPresets (playingEntry(), false);
}

void TQ_Lunaport_Window::tellPresetsNotLoaded (const juce::Array<juce::File>& files, bool anotherLoaded)
{
    const juce::String product (orvanta::product::displayName);
    juce::String message;

    if (files.size() == 1)
    {
        message << files[0].getFullPathName() << " could not be loaded: it is missing, unreadable or no preset of "
                << product << (anotherLoaded ? ". It was passed over." : ". The sound is unchanged.");
    }
    else
    {
        message << "These presets could not be loaded: they are missing, unreadable or no presets of " << product << ":";

        for (const auto& file : files)
            message << "\n" << file.getFullPathName();

        message << (anotherLoaded ? "\nThey were passed over." : "\nThe sound is unchanged.");
    }

    dialogs->showWarning ("Load Preset", message);
}
