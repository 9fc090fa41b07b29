#pragma once

#include "controls/SettingsGUI.h"

namespace orvanta
{
/** The desktop window "Settings" that carries the settings dialog: grey, with the native
    title bar and only a close button, which hides it (like Cancel). It is built hidden and
    off the desktop, and placed there when the dialog is first opened. */
class TQ_SettingsDocumentWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* windowTitle = "Settings";

    TQ_SettingsDocumentWindow();
    ~TQ_SettingsDocumentWindow() override;

    void closeButtonPressed() override;

    /** Puts the window on the desktop unless it is there already or there is no display;
        called when the dialog opens. */
    void placeOnDesktop();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_SettingsDocumentWindow)
};

/** The settings dialog of one main window: its own desktop window and the dialog inside it,
    built with the window for the instance's settings record. It is never shown itself; the
    main menu's "Settings" opens the document window (see openSettingsWindow()). */
class TQ_SettingsWindow : public juce::Component
{
public:
    TQ_SettingsWindow (juce::Component* ownerWindow, PluginSettings& settings);
    TQ_SettingsWindow (juce::Component& ownerWindow, PluginSettings& settings);
    ~TQ_SettingsWindow() override;

    /** What the main menu's "Settings" does: the document window goes always on top, takes
        the dialog as content it does not own (sizing itself to it), is centred over the
        owner window and shown. */
    void openSettingsWindow();

    juce::Component* ownerWindow = nullptr;
    TQ_SettingsDocumentWindow documentWindow;
    SettingsGUI settingsGUI;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_SettingsWindow)
};
} // namespace orvanta
