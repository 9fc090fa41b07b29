/*
 * Folder browser that lists the subfolders of the folder it shows, in the preset menu's order, and
 * moves between folders with Up, a double-click or Return on a row. When choosing, it returns the
 * selected or shown folder; when saving (savesFile), it joins a typed name and the extension into
 * a file in the shown folder. findChoice is the one place that decides what Confirm would return
 * and why it may not, and updateControls and confirm both go through it. Replacing an existing
 * file takes two presses, tracked by question and questionFile, and finish hands the result to
 * onFinished once. FolderDialogWindow owns the dialog in a window and hides itself before passing
 * the result on.
 */
#include "controls/FolderDialog.h"

#include "controls/PluginFonts.h"
#include "services/FolderListing.h"
#include "services/PresetFolderScan.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace orvanta
{
namespace
{
// The settings dialog's panel and the window theme's panel and text colours.
const juce::Colour dialogFill (0xff393a3c);
const juce::Colour panelColour (0xff3f3f3f);
const juce::Colour textColour (0xffebecec);

// Layout sizes in pixels, used by both paint and resized.
constexpr int margin = 12;
constexpr int buttonHeight = 24;
constexpr int nameRowHeight = 26;
constexpr int questionHeight = 20;
constexpr size_t longestFileName = 255;   // bytes, as the file systems take them

// When this is false the window is not put on the desktop and is placed over its owner's screen
// bounds instead.
bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** `text` cut at its start until it fits `width`, so the end of a long path stays visible. */
juce::String elidedAtStart (const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (text) <= width)
        return text;

    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    int fits = text.length(), tooLong = 0;   // characters kept: `fits` fit, `tooLong` do not

    // Binary search on how many trailing characters to keep. `tooLong` holds a count whose tail,
    // after the ellipsis, fits; it starts at 0. `fits` holds a count that does not fit; it starts
    // at the whole text, already measured too wide. When the two are adjacent, `tooLong` is the
    // longest tail that fits. For example, with 40 characters the first test keeps 20.
    while (fits - tooLong > 1)
    {
        const int middle = (fits + tooLong) / 2;

        if (font.getStringWidthFloat (ellipsis + text.getLastCharacters (middle)) <= width)
            tooLong = middle;
        else
            fits = middle;
    }

    // If the ellipsis alone is wider than `width`, only the ellipsis is returned, and it still
    // overflows.
    return ellipsis + text.getLastCharacters (tooLong);
}

// These colours are set on the dialog's own look-and-feel, so they reach every child control. The
// translucent variants use alpha 0xf2 of 0xff.
void setUpColours (pluginLookAndFeel& lookAndFeel)
{
    const auto panelTranslucent = panelColour.withAlpha ((juce::uint8) 0xf2);
    const auto textTranslucent = textColour.withAlpha ((juce::uint8) 0xf2);

    lookAndFeel.setColour (juce::Slider::textBoxBackgroundColourId, panelTranslucent);
    lookAndFeel.setColour (juce::Slider::textBoxOutlineColourId, textTranslucent);
    lookAndFeel.setColour (juce::TextEditor::textColourId, textTranslucent);
    lookAndFeel.setColour (juce::TextEditor::highlightedTextColourId, panelColour);
    lookAndFeel.setColour (juce::CaretComponent::caretColourId, textColour);
    lookAndFeel.setColour (juce::ListBox::backgroundColourId, panelColour);
    lookAndFeel.setColour (juce::ListBox::outlineColourId, textTranslucent);
    lookAndFeel.setColour (juce::ScrollBar::thumbColourId, textColour.withAlpha (0.5f));
    lookAndFeel.setColour (juce::TextButton::buttonColourId, panelColour);
    lookAndFeel.setColour (juce::TextButton::textColourOffId, textColour);
    lookAndFeel.setColour (juce::TextButton::textColourOnId, textColour);
}
} // namespace

//==============================================================================
std::unique_ptr<FolderDialog> FolderDialog::forFolder (const juce::File& startFolder)
{
    // Rooted at the file system root. A start that is not an existing folder falls back to the
    // root. The empty extension puts the dialog in choosing mode.
    const juce::File root ("/");
    return std::unique_ptr<FolderDialog> (new FolderDialog (root, folders::isFolder (startFolder) ? startFolder : root, {}));
}

std::unique_ptr<FolderDialog> FolderDialog::forSaving (const juce::File& topFolder, const juce::File& startLocation,
                                                       const juce::String& extension)
{
    const bool startIsFolder = folders::isFolder (startLocation);
    const auto startFolder = startIsFolder ? startLocation : startLocation.getParentDirectory();
    // The start is honoured only if it is an existing folder at or below topFolder. Anything else,
    // including an empty top folder, opens at topFolder.
    const bool inside = topFolder != juce::File() && folders::isFolder (startFolder)
                        && (startFolder == topFolder || startFolder.isAChildOf (topFolder));

    std::unique_ptr<FolderDialog> dialog (new FolderDialog (topFolder, inside ? startFolder : topFolder, extension));

    // A file name is prefilled only when the start was a file inside the tree. A folder start
    // leaves the name empty.
    if (inside && ! startIsFolder && startLocation != juce::File())
        dialog->nameEditor.setText (startLocation.getFileNameWithoutExtension(), juce::dontSendNotification);

    // Needed because setText without a notification does not reach textEditorTextChanged, so the
    // enabled state would otherwise reflect the empty name.
    dialog->updateControls();
    return dialog;
}

FolderDialog::FolderDialog (const juce::File& top, const juce::File& start, const juce::String& fileExtension)
    : topFolder (top),
      extension (fileExtension)
{
    // The colours are set before the look-and-feel is attached, so the children are first drawn
    // with them.
    setUpColours (lookAndFeel);
    setLookAndFeel (&lookAndFeel);

    upButton.setButtonText ("Up");
    // This is only the initial label. updateControls rewrites it, for example to "Replace".
    confirmButton.setButtonText (savesFile() ? "Save" : "Choose");
    cancelButton.setButtonText ("Cancel");

    for (auto* button : { &upButton, &confirmButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    folderList.setModel (this);
    folderList.setRowHeight (24);
    folderList.setOutlineThickness (1);
    addAndMakeVisible (folderList);

    nameEditor.setMultiLine (false);
    nameEditor.setReturnKeyStartsNewLine (false);
    nameEditor.setFont (fonts::regular (17.0f));
    nameEditor.setIndents (8, 4);
    nameEditor.addListener (this);
    addChildComponent (nameEditor);
    nameEditor.setVisible (savesFile());

    setWantsKeyboardFocus (true);
    setSize (dialogWidth, dialogHeight);
    // Runs last, after sizing, because it fills the list and calls updateControls, which reads the
    // controls set up above.
    showFolder (start);
}

FolderDialog::~FolderDialog()
{
    nameEditor.removeListener (this);

    for (auto* button : { &upButton, &confirmButton, &cancelButton })
        button->removeListener (this);

    // Detaching the look-and-feel here means the member look-and-feel is not in use by this
    // component when the members are destroyed after this body.
    folderList.setModel (nullptr);
    setLookAndFeel (nullptr);
}

juce::String FolderDialog::fileNameFor (const juce::String& typedName, const juce::String& fileExtension)
{
    // An extension typed in any letter case is kept as typed, so that the name is the one of
    // a file that may be there already (and is asked about before it is replaced).
    const bool typedExtension = fileExtension.isNotEmpty() && typedName.endsWithIgnoreCase (fileExtension);
    // For example, with extension ".abc", "Song.ABC" is kept as "Song.ABC", and "Song" becomes
    // "Song.abc".
    const auto base = typedExtension ? typedName.dropLastCharacters (fileExtension.length()) : typedName;

    // The name stays one entry of the folder chosen: no separator, nothing that means a folder.
    if (base.isEmpty() || base == "." || base == ".." || base.containsChar ('/'))
        return {};

    const auto name = typedExtension ? typedName : base + fileExtension;
    // An empty result means there is no usable name. findChoice turns that into no choice with no
    // message.
    return name.getNumBytesAsUTF8() <= longestFileName ? name : juce::String();
}

//==============================================================================
void FolderDialog::showFolder (const juce::File& folder)
{
    currentFolder = folder;
    // Resets the listing. An empty folder yields an empty list rather than a listing of the
    // working directory.
    listedFolders.clearQuick();
    listedNames.clearQuick();

    if (folder != juce::File())
    {
        const auto found = folders::listFolder (folder, folders::EntryKind::folders);
        // Sorting indices lets the sort keys be computed once per name. The two lists below are
        // then filled in that order.
        std::vector<int> order ((size_t) found.size());
        std::iota (order.begin(), order.end(), 0);

        juce::StringArray names, keys;
        for (const auto& entry : found)
        {
            const auto name = entry.getFileName();
            names.add (name);
            keys.add (presetscan::sortKeyOf (name));
        }

        // The preset menu's order. A stable sort stays within the list whatever hostile names
        // make of the comparison.
        std::stable_sort (order.begin(), order.end(), [&keys] (int a, int b) { return presetscan::comesFirst (keys[a], keys[b]); });

        for (const auto i : order)
        {
            // listedFolders and listedNames stay parallel, so a row index means the same entry in
            // both.
            listedFolders.add (found.getReference (i));
            listedNames.add (names[i]);
        }
    }

    folderList.updateContent();
    folderList.deselectAllRows();
    folderList.scrollToEnsureRowIsOnscreen (0);
    // A pending replace question belonged to the previous folder, so it is dropped along with the
    // selection.
    question.clear();
    questionFile = juce::File();
    updateControls();
}

void FolderDialog::openListedFolder (int row)
{
    // Out-of-range rows are ignored, such as -1 from Return with nothing selected.
    if (juce::isPositiveAndBelow (row, listedFolders.size()))
        showFolder (listedFolders[row]);
}

void FolderDialog::goUp()
{
    // Uses the button's enabled state as the rule, so the keyboard path cannot climb above
    // topFolder either.
    if (upButton.isEnabled())
        showFolder (currentFolder.getParentDirectory());
}

juce::File FolderDialog::getChoice() const
{
    return findChoice().file;
}

juce::String FolderDialog::getProblem() const
{
    return findChoice().problem;
}

FolderDialog::Choice FolderDialog::findChoice() const
{
    // A folder: the one selected in the list, else the one shown.
    if (! savesFile())
    {
        const int row = folderList.getSelectedRow();
        // With no valid selected row, the shown folder itself is the choice.
        return { juce::isPositiveAndBelow (row, listedFolders.size()) ? listedFolders[row] : currentFolder, {} };
    }

    if (! folders::isFolder (currentFolder))   // no presets folder (yet), or it has gone meanwhile
        return { {}, "This folder no longer exists." };

    const auto name = fileNameFor (nameEditor.getText(), extension);

    // An invalid or empty name disables Confirm without showing a message.
    if (name.isEmpty())
        return {};

    // Joined as the lister joins names: the name is one entry, never read as a path.
    const auto file = juce::File::createFileWithoutCheckingPath (juce::File::addTrailingSeparator (currentFolder.getFullPathName()) + name);

    if (folders::isFolder (file))
        return { {}, "A folder named " + name + " is here." };

    return { file, {} };
}

void FolderDialog::updateControls()
{
    // Disabled at topFolder and at the file system root, where a folder is its own parent.
    upButton.setEnabled (currentFolder != topFolder && currentFolder.getParentDirectory() != currentFolder);
    const auto choice = findChoice();
    problem = choice.problem;
    confirmButton.setEnabled (choice.file != juce::File());
    // "Replace" is shown while a question is pending, so the second press reads as the
    // confirmation.
    confirmButton.setButtonText (question.isNotEmpty() ? "Replace" : savesFile() ? "Save" : "Choose");
    repaint();
}

void FolderDialog::confirm()
{
    // Re-evaluated at the moment of pressing, because the folder may have changed on disk since
    // the last updateControls.
    const auto choice = getChoice();

    if (finished)
        return;

    // The folder may have changed since the name was typed: then say why nothing happens.
    if (choice == juce::File())
    {
        updateControls();
        return;
    }

    // As the system's save dialogs do: an existing file is replaced only when confirmed twice.
    if (savesFile() && choice.exists() && choice != questionFile)
    {
        question = choice.getFileName() + " already exists. Do you want to replace it?";
        questionFile = choice;
        updateControls();
        return;
    }

    finish (choice);
}

void FolderDialog::cancel()
{
    finish ({});
}

void FolderDialog::finish (const juce::File& result)
{
    // Guards against a second finish, for example Escape after Save.
    if (finished)
        return;

    finished = true;

    // The answer may close whatever holds this dialog, so nothing here is touched after it.
    const auto callback = std::move (onFinished);
    // Cleared explicitly, so the moved-from function is definitely empty.
    onFinished = nullptr;

    if (callback != nullptr)
        callback (result);
}

//==============================================================================
void FolderDialog::paint (juce::Graphics& g)
{
    g.fillAll (dialogFill);

    const auto pathFont = fonts::regular (15.0f);
    // The path line sits to the right of the Up button on the same row and ends at the right
    // margin.
    const auto pathArea = juce::Rectangle<int> (upButton.getRight() + 8, margin, getWidth() - upButton.getRight() - 8 - margin, buttonHeight);
    g.setColour (juce::Colours::white);
    g.setFont (pathFont);
    g.drawText (elidedAtStart (currentFolder.getFullPathName(), pathFont, (float) pathArea.getWidth()), pathArea,
                juce::Justification::centredLeft, false);

    if (savesFile())
    {
        g.setFont (fonts::bold (15.0f));
        g.drawText ("Name:", margin, nameEditor.getY(), nameEditor.getX() - margin, nameRowHeight, juce::Justification::centredLeft, false);
    }

    // A pending question takes precedence over a problem. It is drawn on one line, squeezed
    // horizontally to as little as 0.7 before being cut.
    if (const auto& line = question.isNotEmpty() ? question : problem; line.isNotEmpty())
    {
        g.setFont (fonts::regular (15.0f));
        g.drawFittedText (line, margin, confirmButton.getY() - 8 - questionHeight, getWidth() - 2 * margin, questionHeight,
                          juce::Justification::centred, 1, 0.7f);
    }
}

void FolderDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    const int buttonsY = h - margin - buttonHeight;

    upButton.setBounds (margin, margin, 56, buttonHeight);
    // The two buttons are 80 px wide with a 10 px gap, centred as a pair around the middle.
    confirmButton.setBounds (w / 2 - 90, buttonsY, 80, buttonHeight);
    cancelButton.setBounds (w / 2, buttonsY, 80, buttonHeight);

    const int listTop = margin + buttonHeight + 8;

    if (savesFile())
    {
        const int nameY = buttonsY - 8 - questionHeight - 6 - nameRowHeight;
        // The editor starts 54 px in, leaving room for the "Name:" label that paint draws.
        nameEditor.setBounds (margin + 54, nameY, w - 2 * margin - 54, nameRowHeight);
        folderList.setBounds (margin, listTop, w - 2 * margin, nameY - 10 - listTop);
    }
    else
    {
        folderList.setBounds (margin, listTop, w - 2 * margin, buttonsY - margin - listTop);
    }
}

bool FolderDialog::keyPressed (const juce::KeyPress& key)
{
    // Escape on the dialog itself cancels. Other keys go on to the parents.
    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }

    return false;
}

//==============================================================================
int FolderDialog::getNumRows()
{
    return listedNames.size();
}

void FolderDialog::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, listedNames.size()))
        return;

    // Like the window's menus: a light rounded highlight with the text in the panel's colour.
    if (rowIsSelected)
    {
        g.setColour (textColour);
        // jmax stops a very small row from producing a negative size.
        g.fillRoundedRectangle (2.0f, 1.0f, (float) juce::jmax (0, width - 4), (float) juce::jmax (0, height - 2), 6.0f);
    }

    g.setColour (rowIsSelected ? panelColour : textColour);
    g.setFont (fonts::regular (17.0f));
    g.drawText (listedNames[row], 10, 0, width - 16, height, juce::Justification::centredLeft, true);
}

void FolderDialog::selectedRowsChanged (int)
{
    // In choosing mode the selection is the choice, so Confirm's state follows it.
    updateControls();
}

void FolderDialog::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    openListedFolder (row);
}

void FolderDialog::returnKeyPressed (int row)
{
    // Return on a list row opens that folder rather than confirming.
    openListedFolder (row);
}

void FolderDialog::buttonClicked (juce::Button* button)
{
    if (button == &upButton)
        goUp();
    else if (button == &confirmButton)
        confirm();
    else if (button == &cancelButton)
        cancel();
}

void FolderDialog::textEditorTextChanged (juce::TextEditor&)
{
    // Any edit drops a pending replace question, so a different name needs its own confirmation.
    question.clear();
    questionFile = juce::File();
    updateControls();
}

void FolderDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    confirm();
}

void FolderDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancel();
}

//==============================================================================
FolderDialogWindow::FolderDialogWindow (const juce::String& title, std::unique_ptr<FolderDialog> dialog,
                                        std::function<void (const juce::File&)> onFinished, juce::Component* owner)
    : juce::DocumentWindow (title, dialogFill, juce::DocumentWindow::closeButton, false)
{
    jassert (dialog != nullptr);
    auto& content = *dialog;

    // Hides the window before forwarding the result. The callback may delete the window, so
    // nothing runs after it.
    content.onFinished = [this, callback = std::move (onFinished)] (const juce::File& result)
    {
        setVisible (false);

        if (callback != nullptr)
            callback (result);
    };

    setUsingNativeTitleBar (true);
    setResizable (false, false);
    // Ownership moves to the window. `content` stays valid because the window now owns the same
    // object.
    setContentOwned (dialog.release(), true);

    if (hasDisplay())
        addToDesktop (getDesktopWindowStyleFlags());

    setAlwaysOnTop (true);

    // Centred on the owner when on the desktop. Without a display, it takes the owner's screen
    // bounds directly at its own size.
    if (isOnDesktop())
        centreAroundComponent (owner, getWidth(), getHeight());
    else if (owner != nullptr)
        setBounds (owner->getScreenBounds().withSizeKeepingCentre (getWidth(), getHeight()));

    setVisible (true);

    if (isOnDesktop())
        toFront (true);

    // Focus goes to the name field when saving, otherwise to the list, so arrow keys and Return
    // work at once.
    if (content.nameEditor.isVisible())
        content.nameEditor.grabKeyboardFocus();
    else
        content.folderList.grabKeyboardFocus();
}

FolderDialogWindow::~FolderDialogWindow() = default;

void FolderDialogWindow::closeButtonPressed()
{
    // The close button acts as Cancel, so the caller receives an empty file.
    getDialog().cancel();
}

FolderDialog& FolderDialogWindow::getDialog()
{
    // The content is always the FolderDialog passed to the constructor, so the cast only guards
    // against misuse.
    auto* dialog = dynamic_cast<FolderDialog*> (getContentComponent());
    jassert (dialog != nullptr);
    return *dialog;
}
} // namespace orvanta
