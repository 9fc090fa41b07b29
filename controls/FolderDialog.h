#pragma once

#include "controls/PluginLookAndFeel.h"

#include <functional>
#include <memory>

namespace orvanta
{
/** The product's own small file dialog, for systems without a dialog of their own (neither
    zenity nor kdialog installed): it chooses a folder, or a folder and a name to save under.
    The class library's file browser is never used, as it makes a String of every name in a
    folder before any filter sees it; this dialog lists folders only through
    folders::listFolder, which leaves out names that are not well-formed UTF-8.

    It shows the folder it is in, the sub-folders of that folder in natural order (a double
    click or Return goes into one) and "Up", which goes back towards the top folder and never
    above it. Saving adds a name field: the name may not leave the folder ("/", ".", ".." and
    an empty name are refused), the file extension is added when missing, and an existing
    file is replaced only after the dialog has asked; where a name cannot be saved (a folder
    of that name, the folder shown gone meanwhile), Save stays disabled and the dialog says why. The answer is given once, through
    `onFinished`: the chosen folder or file, or File() when the user cancels. */
class FolderDialog : public juce::Component,
                     private juce::ListBoxModel,
                     private juce::Button::Listener,
                     private juce::TextEditor::Listener
{
public:
    static constexpr int dialogWidth = 440;
    static constexpr int dialogHeight = 380;

    /** Choosing a folder anywhere, starting in `startFolder` (the top folder "/" when it is
        no folder). The confirm button reads "Choose" and answers the folder selected in the
        list, else the folder shown. */
    static std::unique_ptr<FolderDialog> forFolder (const juce::File& startFolder);

    /** Saving a file of the given extension (".orp") in `topFolder` or one of its
        sub-folders, starting in `startLocation`'s folder when that lies there (a file
        there also gives its name without extension as the name), else in `topFolder`. */
    static std::unique_ptr<FolderDialog> forSaving (const juce::File& topFolder, const juce::File& startLocation,
                                                    const juce::String& extension);

    ~FolderDialog() override;

    /** The file name a typed name gives, `extension` added unless it is there already (in
        any letter case, then kept as typed); empty when the name is refused. */
    static juce::String fileNameFor (const juce::String& typedName, const juce::String& extension);

    juce::File getCurrentFolder() const { return currentFolder; }

    /** The names of the sub-folders listed, in the order shown. */
    const juce::StringArray& getListedNames() const { return listedNames; }

    /** Goes into the listed sub-folder `row`. */
    void openListedFolder (int row);

    /** Goes one folder up, unless the dialog is at its top folder. */
    void goUp();

    /** What confirming would answer now: the folder chosen, or the file to save (File()
        while the name is refused or names a folder, or the folder shown is missing). */
    juce::File getChoice() const;

    /** The question shown before an existing file is replaced; empty while none is shown. */
    juce::String getQuestion() const { return question; }

    /** Why the name cannot be saved here now (a folder of that name, the folder shown gone),
        shown where the question is; empty when nothing stands in the way. */
    juce::String getProblem() const;

    /** Confirm and Cancel as their buttons do them. */
    void confirm();
    void cancel();

    std::function<void (const juce::File&)> onFinished;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::TextButton upButton;
    juce::ListBox folderList;
    juce::TextEditor nameEditor;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;

private:
    FolderDialog (const juce::File& top, const juce::File& start, const juce::String& extension);

    struct Choice
    {
        juce::File file;        // File() while nothing can be confirmed
        juce::String problem;   // why, where the user should be told
    };

    Choice findChoice() const;
    bool savesFile() const { return extension.isNotEmpty(); }
    void showFolder (const juce::File& folder);
    void updateControls();
    void finish (const juce::File& result);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    const juce::File topFolder;
    const juce::String extension;
    juce::File currentFolder;
    juce::Array<juce::File> listedFolders;
    juce::StringArray listedNames;
    juce::String question;
    juce::File questionFile;
    juce::String problem;   // as last shown
    bool finished = false;
    pluginLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderDialog)
};

/** A FolderDialog in a desktop window of its own: titled, with the system's title bar and
    only a close button (which cancels), always on top, centred over `owner` (over the main
    display when there is none). It is shown at once and hidden when the dialog has
    answered; whoever opened it owns it, and deleting it while it is open closes the dialog
    without an answer. */
class FolderDialogWindow : public juce::DocumentWindow
{
public:
    FolderDialogWindow (const juce::String& title, std::unique_ptr<FolderDialog> dialog,
                        std::function<void (const juce::File&)> onFinished, juce::Component* owner = nullptr);
    ~FolderDialogWindow() override;

    void closeButtonPressed() override;

    FolderDialog& getDialog();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderDialogWindow)
};
} // namespace orvanta
