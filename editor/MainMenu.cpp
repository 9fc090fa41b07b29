#include "editor/TQ_Lunaport_Window.h"

#include "editor/WebLinks.h"

// The main menu behind the logo (links, about box, settings, editor sizes) and the loading
// of the preset that the preset menu designates.

namespace
{
enum MainMenuItem : int
{
    website = 1,
    manual = 2,
    about = 4,
    settings = 5,
    videoChannel = 100,
    socialPage = 101,
    socialGroup = 102,
    userArea = 103,
    smallSize = 203,
    defaultSize = 204,
    bigSize = 205
};

constexpr const char* initPresetName = "00 - INIT";
} // namespace

void TQ_Lunaport_Window::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &mainMenu)
    {
        const auto id = mainMenu.getSelectedId();

        switch (id)
        {
            case website:
            case manual:
            case videoChannel:
            case socialPage:
            case socialGroup:
            case userArea:
                if (const auto link = orvanta::weblinks::linkForMenuItem (id))
                    dialogs->openLink (*link);
                break;

            case about:
                aboutOverlay.setVisible (true);
                break;

            case settings:
                settingsWindow.openSettingsWindow();
                break;

            case smallSize:
            case defaultSize:
            case bigSize:
                if (auto* editor = getParentComponent())
                {
                    const auto width = id == smallSize ? smallWidth : id == defaultSize ? defaultWidth : bigWidth;
                    const auto height = id == smallSize ? smallHeight : id == defaultSize ? defaultHeight : bigHeight;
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

        const auto path = juce::isPositiveAndBelow (index, presetMenu.presetPaths.size())
                              ? presetMenu.presetPaths[index] : juce::String();

        if (juce::File::isAbsolutePath (path))
            processor.loadPresetFile (juce::File (path));

        processor.currentPresetIndex = (float) index;
    }
}

void TQ_Lunaport_Window::updatePresetNameLabel()
{
    const auto presetName = processor.getPresetName();
    const bool showInit = processor.currentPresetIndex == 0.0f && presetName.isEmpty();

    shownPresetName = showInit ? juce::String (initPresetName) : presetName;

    int index = -1;

    for (int i = 0; i < presetMenu.presetPaths.size(); ++i)
    {
        if (shownPresetName == presetMenu.getPresetName (i))
        {
            index = i;
            break;
        }
    }

    if (index < 0)
        index = 1;

    processor.currentPresetIndex = (float) index;
    presetMenu.selectPreset (index);

    if (! showInit)
        presetMenu.setPresetModified (processor.pluginSettings->presetModified);
}
