#include "editor/TQ_Lunaport_Window.h"

#include "editor/ResetBoxText.h"
#include "services/InitPreset.h"
#include "services/PluginFolders.h"
#include "services/ProductNames.h"
#include "services/XmlFiles.h"

// The header's preset actions (previous, next, save, delete, randomize, reset, HQ) and the
// panel's program and switch buttons.

namespace wc = orvanta::windowcontrols;

void TQ_Lunaport_Window::buttonClicked (juce::Button* button)
{
    if (button == presetButtons[wc::prevButton].get())    { previousPreset(); return; }
    if (button == presetButtons[wc::nextButton].get())    { nextPreset(); return; }
    if (button == presetButtons[wc::saveButton].get())    { savePreset(); return; }

    if (button == presetButtons[wc::delButton].get())
    {
        // A preset in no entry of the menu has no file to delete.
        if (const auto file = designatedPresetFile(); file != juce::File())
            deletePreset (file);

        return;
    }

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
void TQ_Lunaport_Window::selectPresetEntry (int index)
{
    presetMenu.selectPreset (index);
}

juce::File TQ_Lunaport_Window::designatedPresetFile() const
{
    // The list gives an empty path for an index outside it, and an empty path gives File().
    return orvanta::folders::fileFromPath (presetMenu.presetPaths[presetMenu.presetIndex]);
}

int TQ_Lunaport_Window::presetEntryNamed (const juce::String& name) const
{
    const auto i = presetMenu.presetNames.indexOf (name);
    return i >= 0 ? i : orvanta::TQ_PresetMenu::noEntry;
}

int TQ_Lunaport_Window::presetEntryOfFile (const juce::File& file) const
{
    const auto i = presetMenu.presetPaths.indexOf (file.getFullPathName());
    return i >= 0 ? i : orvanta::TQ_PresetMenu::noEntry;
}

void TQ_Lunaport_Window::showPlayingPreset (int index, const juce::String& name)
{
    // The sound already is this preset's: the entry becomes the loaded one before the menu
    // says so, so the menu's notification loads nothing over it.
    if (juce::isPositiveAndBelow (index, presetMenu.presetPaths.size()))
    {
        processor.currentPresetIndex = (float) index;
        presetMenu.selectPreset (index);
    }
    else
    {
        processor.currentPresetIndex = (float) orvanta::TQ_PresetMenu::noEntry;
        presetMenu.showUnlisted (name);
    }
}

void TQ_Lunaport_Window::showLoadedPresetAgain()
{
    const auto loaded = (int) processor.currentPresetIndex;

    if (juce::isPositiveAndBelow (loaded, presetMenu.presetPaths.size()))
        presetMenu.presetIndex = loaded;
    else
        showPlayingPreset (orvanta::TQ_PresetMenu::noEntry,
                           loaded == orvanta::TQ_PresetMenu::noEntry ? presetMenu.unlistedName : processor.getPresetName());

    presetMenu.setPresetModified (processor.pluginSettings->presetModified);
}

void TQ_Lunaport_Window::tellPresetNotLoaded (const juce::File& file)
{
    dialogs->showWarning ("Load Preset", file.getFullPathName() + " could not be loaded: it is missing, unreadable or no preset of "
                                             + juce::String (orvanta::product::displayName) + ". The sound is unchanged.");
}

void TQ_Lunaport_Window::rescanPresetFolder()
{
    presetMenu.refreshPresetList (orvanta::folders::fileFromPath (processor.pluginSettings->presetsPath));
}

void TQ_Lunaport_Window::previousPreset()
{
    const auto k = orvanta::TQ_PresetMenu::previousPresetIndex (presetMenu.presetIndex, presetMenu.presetPaths.size());

    if (k >= 0)
        selectPresetEntry (k);
}

void TQ_Lunaport_Window::nextPreset()
{
    selectPresetEntry (orvanta::TQ_PresetMenu::nextPresetIndex (presetMenu.presetIndex, presetMenu.presetPaths.size()));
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

    settings.lastPresetSaveFile = file;
    processor.setPresetName (name);
    settings.presetModified = false;
    rescanPresetFolder();

    // The entry of the file just written, never another of the same name; none when it lies
    // outside the presets folder.
    showPlayingPreset (presetEntryOfFile (file), name);
}

//==============================================================================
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
                              if (safeThis == nullptr || ! confirmed)
                                  return;

                              if (! file.deleteFile())
                              {
                                  safeThis->dialogs->showWarning ("Delete preset", file.getFullPathName() + " could not be deleted. The preset was not deleted.");
                                  return;
                              }

                              safeThis->rescanPresetFolder();

                              auto& menu = safeThis->presetMenu;
                              const auto k = orvanta::TQ_PresetMenu::previousPresetIndex (menu.presetIndex, menu.presetPaths.size());

                              if (k >= 0)
                                  safeThis->selectPresetEntry (k);
                          });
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
    // The file is the one designated when the user asked: the box does not block the
    // window, so the menu may designate another entry by the time it is answered. A preset
    // in no entry of the menu has no file to go back to.
    const auto file = designatedPresetFile();

    if (file == juce::File())
        return;

    juce::Component::SafePointer<TQ_Lunaport_Window> safeThis (this);

    dialogs->askOkCancel (orvanta::resetbox::unscramble (orvanta::resetbox::title),
                          orvanta::resetbox::unscramble (orvanta::resetbox::question),
                          [safeThis, file] (bool confirmed)
                          {
                              if (safeThis == nullptr || ! confirmed)
                                  return;

                              // Only a file that loaded leaves the sound as saved.
                              if (! safeThis->processor.loadPresetFile (file))
                              {
                                  safeThis->tellPresetNotLoaded (file);
                                  return;
                              }

                              safeThis->markPresetModified (false);
                          });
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
