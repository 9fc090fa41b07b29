#include "controls/TQ_SettingsWindow.h"

namespace orvanta
{
namespace
{
bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

TQ_SettingsDocumentWindow::TQ_SettingsDocumentWindow()
    : juce::DocumentWindow (windowTitle, juce::Colour (0xff808080), juce::DocumentWindow::closeButton, false)
{
    // Not on the desktop yet: the window is built with the editor, and a top-level window
    // created then would be the editor's own. Hosts without a window manager (validators,
    // plug-in scanners, build machines) are ended by the window system when one appears, so
    // the window reaches the desktop only when the dialog is first opened.
    setUsingNativeTitleBar (true);
    setTitleBarTextCentred (true);
    setVisible (false);
}

void TQ_SettingsDocumentWindow::placeOnDesktop()
{
    if (! isOnDesktop() && hasDisplay())
        addToDesktop (getDesktopWindowStyleFlags());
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
    documentWindow.placeOnDesktop();
    documentWindow.setAlwaysOnTop (true);
    documentWindow.setContentNonOwned (&settingsGUI, true);

    const int width = settingsGUI.getWidth(), height = settingsGUI.getHeight();

    if (documentWindow.isOnDesktop())
        documentWindow.centreAroundComponent (ownerWindow, width, height);
    else if (ownerWindow != nullptr)   // no display: centred without asking for a monitor
        documentWindow.setBounds (ownerWindow->getScreenBounds().withSizeKeepingCentre (width, height));

    documentWindow.setVisible (true);
}
} // namespace orvanta
