#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "services/PluginSettings.h"

#include <functional>
#include <memory>

namespace orvanta
{
class FolderDialogWindow;

/** One folder row of the settings dialog: a caption, the folder in a read-only field and a
    "..." button that lets the user choose another folder. A chosen folder is shown with a
    trailing "/"; cancelling the chooser changes nothing. */
class pathSetting : public juce::Component,
                    public juce::Button::Listener
{
public:
    static constexpr int rowWidth = 400;
    static constexpr int rowHeight = 30;
    static constexpr const char* chooserTitle = "Select new path...";

    pathSetting();
    ~pathSetting() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Shows `folder` (its full path and one "/") in the row; File() changes nothing. */
    void applyChosenFolder (const juce::File& folder);

    /** The system's folder chooser, modal, starting in the user's home folder; File() when
        the user cancels. Only where the system has one (FileChooser::isPlatformDialogAvailable). */
    static juce::File chooseFolderWithNativeDialog();

    /** Elsewhere "..." opens the product's own folder chooser, starting in the user's home
        folder; it waits for the user without blocking, and the row takes the folder chosen. */
    void openFolderDialog();

    juce::String path;
    juce::Label pathLabel;
    juce::TextEditor pathEditor;
    juce::TextButton browseButton;

    /** A seam for tests, empty in the product: when set, "..." asks it for the folder in
        place of the choosers (File() meaning cancelled). */
    std::function<juce::File()> folderChooser;

    /** The product's own folder chooser once "..." has opened it (hidden after it answered);
        it goes with the row. */
    std::unique_ptr<FolderDialogWindow> folderDialog;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (pathSetting)
};

/** The content of the settings dialog: a heading, a restart note, the folder rows, the
    options "Disable Newsfeed" and "Save GUI Size", and Save / Cancel. Only the presets row
    and those two options are shown; the other rows and "Use Legacy Parameters" exist hidden
    and carry their values through a save unchanged. Save writes the settings record to the
    settings file, hides the dialog and asks the user to restart the host; when the file cannot
    be written, the record keeps what the file holds, the dialog stays open with the user's
    choices and the user is told the settings were not saved. Cancel only hides the dialog
    (what the rows and toggles show stays, and a later Save writes it). */
class SettingsGUI : public juce::Component,
                    public juce::Button::Listener
{
public:
    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;
    static constexpr const char* restartNotice = "Please, restart your DAW to apply the new saved settings.";

    explicit SettingsGUI (PluginSettings& settings);
    ~SettingsGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Shows or hides each row and the legacy toggle by its flag (the constructor already
        has, with the flags' initial values). */
    void updateRowVisibility();

    bool showSettingsRow = false;
    bool showPresetsRow = true;
    bool showSamplesRow = false;
    bool showIrRow = false;
    bool showLegacyToggle = false;

    PluginSettings& settings;

    juce::Label pathsLabel;
    juce::Label noteLabel;
    pathSetting settingsRow;
    pathSetting presetsRow;
    pathSetting samplesRow;
    pathSetting irRow;
    juce::TextButton saveButton;
    juce::TextButton cancelButton;
    juce::ToggleButton newsfeedToggle;
    juce::ToggleButton guiSizeToggle;
    juce::ToggleButton legacyToggle;

    /** A seam for tests, empty in the product: when set, it receives the notice after Save
        (title, text) in place of the message box. */
    std::function<void (const juce::String& title, const juce::String& text)> noticePresenter;

private:
    void save();
    void hideDialog();
    void showNotice (const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsGUI)
};
} // namespace orvanta
