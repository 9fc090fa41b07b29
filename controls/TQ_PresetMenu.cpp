#include "controls/TQ_PresetMenu.h"

#include "services/FolderListing.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <climits>
 #include <cstdlib>
#endif

namespace orvanta
{
namespace
{
/** The folder's path with every link and "." / ".." resolved, so that two ways to one
    folder give one text. Falls back to the plain path when it cannot be resolved. */
std::string canonicalPathOf (const juce::File& folder)
{
    const auto path = folder.getFullPathName();

   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    char resolved[PATH_MAX];

    if (::realpath (path.toRawUTF8(), resolved) != nullptr)
        return resolved;
   #endif

    return path.toStdString();
}

/** Natural order of full path names: digit runs by value, letters regardless of case,
    punctuation before letters and digits; folders are not put first. */
struct NaturalPathOrder
{
    static int compareElements (const juce::File& a, const juce::File& b)
    {
        return a.getFullPathName().compareNatural (b.getFullPathName(), false);
    }
};
} // namespace

TQ_PresetMenu::~TQ_PresetMenu() = default;

bool TQ_PresetMenu::keyPressed (const juce::KeyPress&)
{
    return false;
}

void TQ_PresetMenu::refreshPresetList (const juce::File& folder)
{
    presetPaths.clearQuick();
    presetNames.clearQuick();
    presetsFolder = folder;

    juce::PopupMenu discarded;
    scanPresetFolder (discarded, presetsFolder);
}

void TQ_PresetMenu::scanPresetFolder (juce::PopupMenu& menu, juce::File folder)
{
    foldersOnPath.clear();
    scanFolder (menu, folder);
    foldersOnPath.clear();
}

void TQ_PresetMenu::scanFolder (juce::PopupMenu& menu, const juce::File& folder)
{
    const juce::File directory (folder.getFullPathName());

    if (directory.getFullPathName().isEmpty())
        return;

    // A link to this folder or to one above it would lead round in a circle, so such a folder
    // is not entered again (an empty entry). Any other second way to a folder is no circle
    // and lists it in full.
    const auto canonicalPath = canonicalPathOf (directory);

    if (! foldersOnPath.insert (canonicalPath).second)
        return;

    auto children = folders::listFolder (directory, folders::EntryKind::filesAndFolders);
    NaturalPathOrder order;
    children.sort (order);

    for (const auto& child : children)
    {
        if (child.getFullPathName().isNotEmpty() && child.isDirectory())
        {
            juce::PopupMenu subMenu;
            scanFolder (subMenu, child);
            menu.addSubMenu (child.getFileName(), subMenu, true);
        }
        else if (child.hasFileExtension (presetExtension))
        {
            menu.addItem (itemCounter + 1, child.getFileNameWithoutExtension(), true, itemCounter == presetIndex);
            recordPreset (child);
        }
    }

    foldersOnPath.erase (canonicalPath);
}

void TQ_PresetMenu::recordPreset (const juce::File& file)
{
    const auto i = itemCounter;
    const auto name = file.getFileNameWithoutExtension();
    const auto path = file.getFullPathName();

    if (i < presetNames.size())
        presetNames.set (i, name);
    else
        presetNames.add (name);

    if (i < presetPaths.size())
        presetPaths.set (i, path);
    else
        presetPaths.add (path);

    ++itemCounter;
}

juce::PopupMenu TQ_PresetMenu::createPresetPopup()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    itemCounter = 0;
    scanPresetFolder (menu, presetsFolder);

    menu.addSeparator();
    menu.addItem (openFolderItemId, "Open presets folder", true, false);
    return menu;
}

void TQ_PresetMenu::showPopup()
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (maxColumns)
                             .withStandardItemHeight (standardItemHeight)
                             .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards);

    createPresetPopup().showMenuAsync (options, juce::ModalCallbackFunction::forComponent (presetMenuResult, this));
}

void TQ_PresetMenu::presetMenuResult (int result, TQ_PresetMenu* menuBox)
{
    if (menuBox == nullptr)
        return;

    menuBox->hidePopup();

    if (result > 0)
    {
        menuBox->selectPreset (result - 1);
    }
    else if (result == openFolderItemId)
    {
        menuBox->presetsFolder.revealToUser();
    }
}

void TQ_PresetMenu::setPresetModified (bool isModified)
{
    setText (getPresetName (presetIndex) + (isModified ? "*" : ""), juce::sendNotificationAsync);
}

juce::String TQ_PresetMenu::getPresetName (int index) const
{
    return juce::isPositiveAndBelow (index, presetNames.size()) ? presetNames[index] : juce::String();
}

void TQ_PresetMenu::selectPreset (int index)
{
    presetIndex = index;
    setText (getPresetName (index), juce::sendNotificationAsync);
}

int TQ_PresetMenu::previousPresetIndex (int current, int count) noexcept
{
    if (current > count)
        return 0;

    if (current <= 0)
        return count - 1;

    return current - 1;
}

int TQ_PresetMenu::nextPresetIndex (int current, int count) noexcept
{
    if (current + 1 < count)
        return current >= -1 ? current + 1 : count - 1;

    return 0;
}
} // namespace orvanta
