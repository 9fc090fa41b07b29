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
    // On the desktop from the start, where there is one: without a display (a test run
    // without an X server) there is nothing to place it on, and the window stays a plain
    // component until it is opened on one.
    placeOnDesktop();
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
