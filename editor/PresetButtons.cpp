#include "editor/TQ_Lunaport_Window.h"

#include "editor/ResetBoxText.h"
#include "services/InitPreset.h"
#include "services/PluginFolders.h"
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
        deletePreset (designatedPresetFile());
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
    for (int i = 0; i < presetMenu.presetPaths.size(); ++i)
        if (presetMenu.getPresetName (i) == name)
            return i;

    return 1;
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

    settings.lastPresetSaveFile = file;
    processor.setPresetName (file.getFileNameWithoutExtension());

    juce::XmlElement element (LunaportAudioProcessor::presetTag);
    processor.isSavingPreset.store (true);
    processor.fillStateXml (element);
    processor.isSavingPreset.store (false);

    orvanta::xmlfiles::writeDocument (element, file);

    settings.presetModified = false;
    rescanPresetFolder();

    selectPresetEntry (presetEntryNamed (processor.getPresetName()));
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
                              if (safeThis == nullptr || ! confirmed || ! file.deleteFile())
                                  return;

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
    // window, so the menu may designate another entry by the time it is answered.
    const auto file = designatedPresetFile();
    juce::Component::SafePointer<TQ_Lunaport_Window> safeThis (this);

    dialogs->askOkCancel (orvanta::resetbox::unscramble (orvanta::resetbox::title),
                          orvanta::resetbox::unscramble (orvanta::resetbox::question),
                          [safeThis, file] (bool confirmed)
                          {
                              if (safeThis == nullptr || ! confirmed)
                                  return;

                              if (file != juce::File())
                                  safeThis->processor.loadPresetFile (file);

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
