#include "editor/TQ_Lunaport_Window.h"

#include "editor/ResetBoxText.h"
#include "services/InitPreset.h"
#include "services/PluginFolders.h"
#include "services/ProductNames.h"
#include "services/RegularFiles.h"
#include "services/XmlFiles.h"

// The header's preset actions (previous, next, save, delete, randomize, reset, HQ) and the
// panel's program and switch buttons.

namespace wc = orvanta::windowcontrols;

void TQ_Lunaport_Window::buttonClicked (juce::Button* button)
{
    if (button == presetButtons[wc::prevButton].get())    { previousPreset(); return; }
    if (button == presetButtons[wc::nextButton].get())    { nextPreset(); return; }
    if (button == presetButtons[wc::saveButton].get())    { savePreset(); return; }

    if (button == presetButtons[wc::delButton].get())    { deletePlayingPreset(); return; }
    if (button == presetButtons[wc::randButton].get())    { randomizeParameters(); return; }
    if (button == presetButtons[wc::resetButton].get())   { resetPreset(); return; }

    if (button == presetButtons[wc::hqButton].get())
    {
        parameter (ParamIndex::kHQ).setValueNotifyingHost (button->getToggleState() ? 1.0f : 0.0f);
        return;
    }

    for (size_t i = 0; i < imageButtons.size(); ++i)
    {
        if (button != &imageButtons[i])
            continue;

        // Choosing a program turns the radio group's previous button off, and the class
        // library reports that as a click too; only the button that is on chooses.
        if ((int) i < wc::delayProgramCount)
        {
            if (button->getToggleState())
                chooseDelayProgram ((int) i);
        }
        else
            toggleSwitch (wc::imageButtons[i].parameter);

        return;
    }

    if (button == fullStereoButton.get())   { toggleSwitch (wc::routingToggles[0].parameter); return; }
    if (button == echoOnlyButton.get())     { toggleSwitch (wc::routingToggles[1].parameter); return; }
}

//==============================================================================
void TQ_Lunaport_Window::savePreset()
{
    juce::Component::SafePointer<TQ_Lunaport_Window> safeThis (this);

    const auto pattern = juce::String ("*") + orvanta::TQ_PresetMenu::presetExtension;

    dialogs->chooseFileToSave ("Save Preset", processor.pluginSettings->lastPresetSaveFile,
                               orvanta::folders::fileFromPath (processor.pluginSettings->presetsPath), pattern,
                               [safeThis] (const juce::File& chosen)
                               {
                                   if (safeThis != nullptr && chosen != juce::File())
                                       safeThis->savePresetAs (chosen);
                               });
}

void TQ_Lunaport_Window::savePresetAs (const juce::File& chosen)
{
    // The system's save dialog on this platform does not add the extension of the file
    // pattern; a preset without it would never be listed. The dialog only warned about
    // overwriting the name as typed, so replacing an existing preset is asked here.
    if (chosen.hasFileExtension (orvanta::TQ_PresetMenu::presetExtension))
    {
        writePresetFile (chosen);
        return;
    }

    const auto file = chosen.getSiblingFile (chosen.getFileName() + orvanta::TQ_PresetMenu::presetExtension);

    if (! file.exists())
    {
        writePresetFile (file);
        return;
    }

    juce::Component::SafePointer<TQ_Lunaport_Window> safeThis (this);

    dialogs->askOkCancel ("Save Preset", file.getFileName() + " already exists. Do you want to replace it?",
                          [safeThis, file] (bool confirmed)
                          {
                              if (safeThis != nullptr && confirmed)
                                  safeThis->writePresetFile (file);
                          });
}

void TQ_Lunaport_Window::writePresetFile (juce::File file)
{
    auto& settings = *processor.pluginSettings;
    const auto name = file.getFileNameWithoutExtension();

    juce::XmlElement element (LunaportAudioProcessor::presetTag);
    processor.isSavingPreset.store (true);
    processor.fillStateXml (element);
    processor.isSavingPreset.store (false);
    element.setAttribute ("presetName", name);

    // A file that was not written changes nothing: the sound, its name, the mark, the menu
    // and where the next Save starts stay as they were.
    if (! orvanta::xmlfiles::writeDocument (element, file))
    {
        dialogs->showWarning ("Save Preset", file.getFullPathName() + " could not be written. The preset was not saved.");
        return;
    }

    // The file just written plays now: the menu shows its entry, never another of the same
    // name, or its name with no entry when it lies outside the presets folder.
    settings.lastPresetSaveFile = file;
    processor.setPlayingPresetFile (file);
    settings.presetModified = false;
    rescanPresetFolder();
}

//==============================================================================
void TQ_Lunaport_Window::deletePlayingPreset()
{
    // The file that plays, as the presets folder holds it now; a preset in no entry of the
    // menu has no file to delete.
    rescanPresetFolder();

    if (const auto entry = playingEntry(); entry != orvanta::TQ_PresetMenu::noEntry)
        deletePreset (entryFile (entry));
}

void TQ_Lunaport_Window::deletePreset (juce::File file)
{
    if (file.getFileName().contains (orvanta::initpreset::presetName))
    {
        dialogs->showWarning ("FORBIDDEN", "Init preset cannot be deleted.");
        return;
    }

    juce::Component::SafePointer<TQ_Lunaport_Window> safeThis (this);

    dialogs->askOkCancel ("Delete preset",
                          "Do you want to permanently delete " + file.getFileNameWithoutExtension() + "?",
                          [safeThis, file] (bool confirmed)
                          {
                              if (safeThis != nullptr && confirmed)
                                  safeThis->deleteConfirmed (file);
                          });
}

void TQ_Lunaport_Window::deleteConfirmed (const juce::File& file)
{
    // The box does not block the window: answered after another preset came to play, the
    // question was about a file that no longer plays, and nothing is deleted.
    if (playingPreset().file != file)
        return;

    rescanPresetFolder();
    const auto entry = presetMenu.presetPaths.indexOf (file.getFullPathName());

    if (entry < 0)
        return;

    if (! file.deleteFile())
    {
        dialogs->showWarning ("Delete preset", file.getFullPathName() + " could not be deleted. The preset was not deleted.");
        return;
    }

    // The sound stays the deleted preset's until the previous one that loads takes over.
    rescanPresetFolder();
    stepThroughPresets (entry, true);
}

//==============================================================================
void TQ_Lunaport_Window::randomizeParameters()
{
    const auto& parameters = processor.getParameters();

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto r = randomiser.nextFloat();
        const bool locked = processor.ParameterLockTable[(size_t) index].load (std::memory_order_relaxed) != 0;

        if (! locked && ! wc::isRandomizerExcluded (index))
            parameters[index]->setValueNotifyingHost (r);
    }

    markPresetModified (true);
}

void TQ_Lunaport_Window::resetPreset()
{
    // The file that plays, as the presets folder holds it now; a preset in no entry of the
    // menu has no file to go back to.
    rescanPresetFolder();
    const auto entry = playingEntry();

    if (entry == orvanta::TQ_PresetMenu::noEntry)
    {
        // Its file has gone since it was loaded or saved: there is nothing to go back to.
        if (const auto gone = playingPreset().file; gone != juce::File() && ! orvanta::regularfiles::isRegularFile (gone))
            tellPresetsNotLoaded ({ gone }, false);

        return;
    }

    const auto file = entryFile (entry);
    juce::Component::SafePointer<TQ_Lunaport_Window> safeThis (this);

    dialogs->askOkCancel (orvanta::resetbox::unscramble (orvanta::resetbox::title),
                          orvanta::resetbox::unscramble (orvanta::resetbox::question),
                          [safeThis, file] (bool confirmed)
                          {
                              if (safeThis != nullptr && confirmed)
                                  safeThis->resetConfirmed (file);
                          });
}

void TQ_Lunaport_Window::resetConfirmed (const juce::File& file)
{
    // The box does not block the window: answered after another preset came to play, the
    // reset would throw away that preset's changes, so nothing happens.
    if (playingPreset().file != file)
        return;

    // Only a file that loaded leaves the sound as saved and clears the mark.
    if (! processor.playPresetFile (file))
        tellPresetsNotLoaded ({ file }, false);

    showPlayingPreset();
}

//==============================================================================
void TQ_Lunaport_Window::chooseDelayProgram (int program)
{
    auto& programs = parameter (ParamIndex::kDELPROG);

    programs.beginChangeGesture();
    setParameterFromRealValue (&programs, (float) program);
    programs.endChangeGesture();

    markPresetModified (true);
}

void TQ_Lunaport_Window::toggleSwitch (int parameterIndex)
{
    auto& target = parameter (parameterIndex);
    const auto newValue = target.getValue() == 0.0f ? 1.0f : 0.0f;

    target.beginChangeGesture();
    target.setValueNotifyingHost (newValue);
    target.endChangeGesture();

    markPresetModified (true);
}
