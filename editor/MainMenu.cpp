/*
 * Acts on a choice from the logo's main menu by its item id. The link items open a web link, and
 * the other items show the about overlay, open the settings window or resize the parent component.
 * The menu is then reset to no selection.
 */
#include "editor/TQ_Lunaport_Window.h"

#include "editor/MainMenuItems.h"
#include "editor/WebLinks.h"

// The main menu behind the logo (links, about box, settings, editor sizes).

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
                // An id that has no link opens nothing.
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
                    // The parent keeps its position and takes the chosen fixed width and height.
                    const auto width = id == mm::smallSize ? smallWidth : id == mm::defaultSize ? defaultWidth : bigWidth;
                    const auto height = id == mm::smallSize ? smallHeight : id == mm::defaultSize ? defaultHeight : bigHeight;
                    editor->setBounds (editor->getX(), editor->getY(), width, height);
                }
                break;

            default:
                break;
        }

        // Clearing the selection lets the same item be chosen again; the reset comes back here
        // with id 0, which falls to default.
        mainMenu.setSelectedId (0, juce::sendNotificationAsync);
        return;
    }

    // The preset menu's text changes load nothing: a choice reaches the window through the
    // menu's onPresetChosen (choosePresetEntry).
}
