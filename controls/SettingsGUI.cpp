/*
 * Builds the settings dialog's content from the PluginSettings record it is given. The constructor
 * copies the record into the folder rows and toggles, the user edits only those widgets, and Save
 * copies them back and writes the record with savePluginSettings. Each row gets a folder from the
 * test hook, the system chooser or the product's own non-blocking dialog. A failed write restores
 * the record from a snapshot and names the file; a successful one hides the dialog and asks for a
 * restart.
 */
#include "controls/SettingsGUI.h"

#include "controls/FolderDialog.h"

#include "services/PluginFolders.h"
#include "services/ProductNames.h"

namespace orvanta
{
namespace
{
const juce::Colour panelFill (0xff393a3c);

void setUpHeadingLabel (juce::Label& label, const juce::String& text, juce::Font font)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
}

// The row's path starts as the stored folder, so a Save without browsing writes the same value
// back; hidden rows rely on this to keep their values.
void setUpRow (pathSetting& row, const char* caption, const juce::String& folder)
{
    row.pathLabel.setText (caption, juce::dontSendNotification);
    row.path = folder;
    row.pathEditor.setText (folder, juce::dontSendNotification);
}
} // namespace

//==============================================================================
pathSetting::pathSetting()
{
    pathLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    pathLabel.setJustificationType (juce::Justification::centredLeft);
    pathLabel.setEditable (false, false, false);
    pathLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    pathLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (pathLabel);

    pathEditor.setMultiLine (false);
    pathEditor.setReadOnly (true);
    pathEditor.setScrollbarsShown (false);
    pathEditor.setCaretVisible (false);
    pathEditor.setReturnKeyStartsNewLine (false);
    pathEditor.setPopupMenuEnabled (true);
    addAndMakeVisible (pathEditor);

    browseButton.setButtonText ("...");
    browseButton.addListener (this);
    addAndMakeVisible (browseButton);

    setSize (rowWidth, rowHeight);
}

pathSetting::~pathSetting()
{
    browseButton.removeListener (this);
}

void pathSetting::paint (juce::Graphics& g)
{
    g.fillAll (panelFill);
}

void pathSetting::resized()
{
    // Fixed layout within the 400 x 30 row: label 8–72, field 80–320, button 336–367, all 24 high
    // from y 8.
    pathLabel.setBounds (8, 8, 64, 24);
    pathEditor.setBounds (80, 8, 240, 24);
    browseButton.setBounds (336, 8, 31, 24);
}

void pathSetting::buttonClicked (juce::Button* button)
{
    if (button != &browseButton)
        return;

    // Without a chooser of the system, the class library would show its own, which lists
    // the folder itself; the product's chooser lists it safely and does not block.
    if (folderChooser == nullptr && ! juce::FileChooser::isPlatformDialogAvailable())
    {
        openFolderDialog();
        return;
    }

    // The chooser waits for the user while the message loop keeps running, so the editor
    // (and this row with it) may be closed before it returns.
    juce::Component::SafePointer<pathSetting> row (this);
    // The test hook wins over both choosers; otherwise the system chooser runs modally here until
    // the user answers.
    const auto folder = folderChooser != nullptr ? folderChooser() : chooseFolderWithNativeDialog();

    // The SafePointer is null when the row was deleted during the chooser; the result is then
    // dropped.
    if (row != nullptr)
        row->applyChosenFolder (folder);
}

// The window is owned by folderDialog, so it is destroyed with the row; its callback captures this
// and applies the chosen folder to this row.
void pathSetting::openFolderDialog()
{
    // Opening it again replaces the open one, which then gives no answer.
    folderDialog = std::make_unique<FolderDialogWindow> (chooserTitle,
                                                         FolderDialog::forFolder (folders::getHomeFolder()),
                                                         [this] (const juce::File& folder) { applyChosenFolder (folder); },
                                                         getTopLevelComponent());
}

void pathSetting::applyChosenFolder (const juce::File& folder)
{
    // Both choosers give File() on cancel, so cancelling leaves path and the field as they were.
    if (folder == juce::File())
        return;

    // One separator is appended: choosing /Music/Presets stores "/Music/Presets/".
    path = folder.getFullPathName() + "/";
    pathEditor.setText (path, juce::sendNotification);
}

juce::File pathSetting::chooseFolderWithNativeDialog()
{
    // No filter, native dialog requested, packages not treated as folders.
    juce::FileChooser chooser (chooserTitle, folders::getHomeFolder(), {}, true, false);

    if (chooser.browseForDirectory())
        return chooser.getResult();

    return {};
}

//==============================================================================
SettingsGUI::SettingsGUI (PluginSettings& settingsToEdit)
    : settings (settingsToEdit)
{
    setUpHeadingLabel (pathsLabel, "PATHS", juce::Font (12.0f, juce::Font::bold));
    noteLabel.setName ("noteLabel");
    setUpHeadingLabel (noteLabel, "(Please restart the plugin after saving)", juce::Font (10.0f, juce::Font::italic));

    // Each row shows the record's current folder; the rows' own choosers later overwrite only the
    // row, not the record.
    setUpRow (settingsRow, "Settings:", settings.settingsPath);
    setUpRow (presetsRow, "Presets:", settings.presetsPath);
    setUpRow (samplesRow, "Samples:", settings.samplesPath);
    setUpRow (irRow, "IR:", settings.irFilesPath);

    saveButton.setName ("saveButton");
    saveButton.setButtonText ("Save");
    cancelButton.setName ("cancelButton");
    cancelButton.setButtonText ("Cancel");

    newsfeedToggle.setButtonText ("Disable Newsfeed");
    newsfeedToggle.setToggleState (settings.newsfeedDisabled, juce::dontSendNotification);
    guiSizeToggle.setButtonText ("Save GUI Size");
    guiSizeToggle.setToggleState (settings.guiSizeSaved, juce::dontSendNotification);
    legacyToggle.setButtonText ("Use Legacy Parameters");
    legacyToggle.setToggleState (settings.usingLegacyParameters, juce::dontSendNotification);

    // The toggles flip themselves on click, so save() only reads their state.
    for (auto* toggle : { &newsfeedToggle, &guiSizeToggle, &legacyToggle })
        toggle->setClickingTogglesState (true);

    saveButton.addListener (this);
    cancelButton.addListener (this);

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &pathsLabel, &noteLabel, &settingsRow, &presetsRow, &samplesRow, &irRow,
             &saveButton, &cancelButton, &newsfeedToggle, &guiSizeToggle, &legacyToggle })
        addAndMakeVisible (child);

    // Applies the initial flags: only the presets row of the four rows is shown, and the legacy
    // toggle is hidden.
    updateRowVisibility();
    setSize (panelWidth, panelHeight);
}

SettingsGUI::~SettingsGUI()
{
    saveButton.removeListener (this);
    cancelButton.removeListener (this);
}

void SettingsGUI::updateRowVisibility()
{
    settingsRow.setVisible (showSettingsRow);
    presetsRow.setVisible (showPresetsRow);
    samplesRow.setVisible (showSamplesRow);
    irRow.setVisible (showIrRow);
    legacyToggle.setVisible (showLegacyToggle);
}

void SettingsGUI::paint (juce::Graphics& g)
{
    g.fillAll (panelFill);
}

void SettingsGUI::resized()
{
    const int w = getWidth();

    pathsLabel.setBounds (0, 10, w, 15);
    noteLabel.setBounds (0, 25, w, 15);
    // settingsRow keeps the 400 x 30 size its constructor set; the other rows get the same size
    // explicitly.
    settingsRow.setTopLeftPosition (0, 50);
    presetsRow.setBounds (0, 80, pathSetting::rowWidth, pathSetting::rowHeight);
    samplesRow.setBounds (0, 140, presetsRow.getWidth(), presetsRow.getHeight());
    irRow.setBounds (0, 170, presetsRow.getWidth(), presetsRow.getHeight());
    legacyToggle.setBounds (10, 190, 200, 20);
    newsfeedToggle.setBounds (10, 220, 200, 20);
    // The GUI-size toggle shares the newsfeed toggle's line, starting at half the panel width (200
    // for the 400-wide panel).
    guiSizeToggle.setBounds (w / 2, newsfeedToggle.getY(), 150, 20);
    saveButton.setBounds (110, 260, 80, 24);
    cancelButton.setBounds (saveButton.getX() + 90, 260, 80, 24);
}

void SettingsGUI::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        save();
    else if (button == &cancelButton)
        hideDialog();
}

void SettingsGUI::save()
{
    // Snapshot of the record before the widgets are copied in, restored if writing fails.
    const auto before = settings;

    settings.settingsPath = settingsRow.path;
    settings.presetsPath = presetsRow.path;
    settings.samplesPath = samplesRow.path;
    settings.irFilesPath = irRow.path;

    settings.newsfeedDisabled = newsfeedToggle.getToggleState();
    settings.usingLegacyParameters = legacyToggle.getToggleState();
    settings.guiSizeSaved = guiSizeToggle.getToggleState();

    if (! savePluginSettings (settings))
    {
        // What the instance uses stays what the file holds, so nothing claims a change that
        // the next start would not see.
        const auto file = settings.getSettingsFile();
        // The file was taken before this restore, so the notice names the file in the folder the
        // user chose; File() from getSettingsFile means there is no settings folder.
        settings = before;
        showNotice ("The settings were not saved: "
                    + (file == juce::File() ? juce::String ("there is no settings folder") : file.getFullPathName() + " could not be written")
                    + ".");
        return;
    }

    hideDialog();
    showNotice (restartNotice);
}

void SettingsGUI::showNotice (const juce::String& text)
{
    if (noticePresenter != nullptr)
        noticePresenter (product::displayName, text);
    else
        juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, product::displayName, text);
}

void SettingsGUI::hideDialog()
{
    // Hides the parent (the dialog window) rather than deleting anything, which is why edits
    // survive Cancel; with no parent it does nothing.
    if (auto* dialogWindow = getParentComponent())
        dialogWindow->setVisible (false);
}
} // namespace orvanta
