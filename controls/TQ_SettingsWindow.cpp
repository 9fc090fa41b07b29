#include "controls/TQ_SettingsWindow.h"

namespace orvanta
{
TQ_SettingsDocumentWindow::TQ_SettingsDocumentWindow()
    : juce::DocumentWindow (windowTitle, juce::Colour (0xff808080), juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    setTitleBarTextCentred (true);
    setVisible (false);
}

TQ_SettingsDocumentWindow::~TQ_SettingsDocumentWindow() = default;

void TQ_SettingsDocumentWindow::closeButtonPressed()
{
    setVisible (false);
}

//==============================================================================
TQ_SettingsWindow::TQ_SettingsWindow (juce::Component* owner, PluginSettings& settings)
    : ownerWindow (owner),
      settingsGUI (settings)
{
}

TQ_SettingsWindow::TQ_SettingsWindow (juce::Component& owner, PluginSettings& settings)
    : TQ_SettingsWindow (&owner, settings)
{
}

TQ_SettingsWindow::~TQ_SettingsWindow()
{
    // The dialog goes first (the members go in reverse order); the document window only
    // ever borrowed it.
    documentWindow.clearContentComponent();
}

void TQ_SettingsWindow::openSettingsWindow()
{
    documentWindow.setAlwaysOnTop (true);
    documentWindow.setContentNonOwned (&settingsGUI, true);
    documentWindow.centreAroundComponent (ownerWindow, settingsGUI.getWidth(), settingsGUI.getHeight());
    documentWindow.setVisible (true);
}
} // namespace orvanta
