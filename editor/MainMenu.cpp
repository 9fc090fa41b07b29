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

        const auto file = designatedPresetFile();

        if (file != juce::File() && processor.loadPresetFile (file))
        {
            processor.currentPresetIndex = (float) index;
            return;
        }

        // Nothing was loaded: the menu goes back to the preset that plays.
        showLoadedPresetAgain();

        if (file != juce::File())
            tellPresetNotLoaded (file);
    }
}

void TQ_Lunaport_Window::updatePresetNameLabel()
{
    const auto presetName = processor.getPresetName();
    // No preset name: nothing but the start has set one, so the start preset is shown. (This
    // holds whatever entry the last showing designated: the first showing of a fresh instance
    // records the INIT preset's entry, or no entry, and its first tick shows it again.)
    const bool showInit = presetName.isEmpty();

    shownPresetName = showInit ? juce::String (orvanta::initpreset::presetName) : presetName;

    // The entry loaded last, while it carries the name (another entry may carry it too), else
    // the first entry of that name; a name in no entry is shown as it is.
    const auto loaded = (int) processor.currentPresetIndex;
    const bool loadedCarriesIt = juce::isPositiveAndBelow (loaded, presetMenu.presetPaths.size())
                                 && presetMenu.getPresetName (loaded) == shownPresetName;

    // Unlisted, the preset shows its own name: none for an instance that found no INIT preset,
    // which then shows the box's "Default".
    showPlayingPreset (loadedCarriesIt ? loaded : presetEntryNamed (shownPresetName), presetName);

    if (! showInit)
        presetMenu.setPresetModified (processor.pluginSettings->presetModified);
}
