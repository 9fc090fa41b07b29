#include "editor/TQ_Lunaport_Window.h"

#include "editor/MainMenuItems.h"
#include "editor/WebLinks.h"
#include "services/InitPreset.h"

// The main menu behind the logo (links, about box, settings, editor sizes) and the loading
// of the preset that the preset menu designates.

namespace mm = orvanta::mainmenu;

void TQ_Lunaport_Window::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &mainMenu)
    {
        const auto id = mainMenu.getSelectedId();

        switch (id)
        {
            case mm::website:
            case mm::manual:
            case mm::videoChannel:
            case mm::socialPage:
            case mm::socialGroup:
            case mm::userArea:
                if (const auto link = orvanta::weblinks::linkForMenuItem (id))
                    dialogs->openLink (*link);
                break;

            case mm::about:
                aboutOverlay.setVisible (true);
                break;

            case mm::settings:
                settingsWindow.openSettingsWindow();
                break;

            case mm::smallSize:
            case mm::defaultSize:
            case mm::bigSize:
                if (auto* editor = getParentComponent())
                {
                    const auto width = id == mm::smallSize ? smallWidth : id == mm::defaultSize ? defaultWidth : bigWidth;
                    const auto height = id == mm::smallSize ? smallHeight : id == mm::defaultSize ? defaultHeight : bigHeight;
                    editor->setBounds (editor->getX(), editor->getY(), width, height);
                }
                break;

            default:
                break;
        }

        mainMenu.setSelectedId (0, juce::sendNotificationAsync);
        return;
    }

    if (box == &presetMenu)
    {
        const auto index = presetMenu.presetIndex;

        if ((float) index == processor.currentPresetIndex)
            return;

        if (const auto file = designatedPresetFile(); file != juce::File())
            processor.loadPresetFile (file);

        processor.currentPresetIndex = (float) index;
    }
}

void TQ_Lunaport_Window::updatePresetNameLabel()
{
    const auto presetName = processor.getPresetName();
    const bool showInit = processor.currentPresetIndex == 0.0f && presetName.isEmpty();

    shownPresetName = showInit ? juce::String (orvanta::initpreset::presetName) : presetName;

    const auto index = presetEntryNamed (shownPresetName);

    processor.currentPresetIndex = (float) index;
    presetMenu.selectPreset (index);

    if (! showInit)
        presetMenu.setPresetModified (processor.pluginSettings->presetModified);
}
