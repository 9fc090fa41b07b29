#include "controls/TQ_PresetMenu.h"

#include "services/PresetFolderScan.h"

#include <functional>
#include <utility>
#include <vector>

namespace orvanta
{
namespace
{
/** Builds a menu from a scan: a sub-menu per folder, moved into the menu above when the folder
    ends (never copied: a copy at every level would cost time growing with the depth), and
    the presets through `addPresetTo`. */
class MenuBuilder final : public presetscan::Visitor
{
public:
    using AddPreset = std::function<void (juce::PopupMenu&, const juce::String& fileName, const juce::String& path)>;

    MenuBuilder (juce::PopupMenu& topMenu, AddPreset addPresetToUse)
        : top (topMenu), addPresetTo (std::move (addPresetToUse))
    {
    }

    void enterFolder (const juce::String& name) override
    {
        folders.push_back ({ name, {} });
    }

    void leaveFolder() override
    {
        auto folder = std::move (folders.back());
        folders.pop_back();
        current().addSubMenu (std::move (folder.name), std::move (folder.menu), true);
    }

    void addPreset (const juce::String& fileName, const juce::String& path) override
    {
        addPresetTo (current(), fileName, path);
    }

private:
    struct OpenFolder
    {
        juce::String name;
        juce::PopupMenu menu;
    };

    juce::PopupMenu& current() { return folders.empty() ? top : folders.back().menu; }

    juce::PopupMenu& top;
    AddPreset addPresetTo;
    std::vector<OpenFolder> folders;
};

/** The file name up to its last dot, as File::getFileNameWithoutExtension gives it (a name
    whose only dot is its first character keeps it: ".orp" stays ".orp"). */
juce::String nameWithoutExtension (const juce::String& fileName)
{
    const auto dot = fileName.lastIndexOfChar ('.');
    return dot > 0 ? fileName.substring (0, dot) : fileName;
}
} // namespace

TQ_PresetMenu::~TQ_PresetMenu() = default;

bool TQ_PresetMenu::keyPressed (const juce::KeyPress&)
{
    return false;
}

void TQ_PresetMenu::refreshPresetList (const juce::File& folder)
{
    presetsFolder = folder;

    juce::PopupMenu discarded;
    scanAll (discarded);
}

juce::String TQ_PresetMenu::designatedPath() const
{
    if (presetIndex == noEntry)
        return unlistedPath;

    return juce::isPositiveAndBelow (presetIndex, presetPaths.size()) ? presetPaths[presetIndex] : juce::String();
}

void TQ_PresetMenu::scanAll (juce::PopupMenu& menu)
{
    // The lists are what is there now: an entry of a preset removed from outside must never
    // stay behind for previous, next, delete or reset to act on. The designated preset is
    // found again by its path, wherever the scan puts it; gone, it shows by its name.
    const auto designated = designatedPath();
    const auto designatedName = presetIndex == noEntry ? unlistedName : getPresetName (presetIndex);

    tickedPath = designated;
    presetPaths.clearQuick();
    presetNames.clearQuick();
    itemCounter = 0;
    ++scanCount;
    scanPresetFolder (menu, presetsFolder);

    designate (designated, designatedName);
}

int TQ_PresetMenu::designate (const juce::String& path, const juce::String& name)
{
    const auto entry = path.isEmpty() ? -1 : presetPaths.indexOf (path);

    if (entry >= 0)
    {
        presetIndex = entry;
        return entry;
    }

    presetIndex = noEntry;
    unlistedName = name;
    unlistedPath = path;
    return noEntry;
}

void TQ_PresetMenu::scanPresetFolder (juce::PopupMenu& menu, juce::File folder)
{
    // A folder met a second time (through a link) shows as an empty sub-menu, which the
    // popup shows disabled, as it shows a folder that cannot be read. The tick goes to the
    // designated preset's file.
    MenuBuilder builder (menu, [this] (juce::PopupMenu& target, const juce::String& fileName, const juce::String& path)
    {
        const auto name = nameWithoutExtension (fileName);
        target.addItem (itemCounter + 1, name, true, tickedPath.isNotEmpty() && path == tickedPath);
        recordPreset (name, path);
    });

    presetscan::scan (folder, presetExtension, builder);
}

void TQ_PresetMenu::recordPreset (const juce::String& name, const juce::String& path)
{
    const auto i = itemCounter;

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

    scanAll (menu);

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

    auto popup = createPresetPopup();
    juce::Component::SafePointer<TQ_PresetMenu> safeThis (this);

    // An item's id counts into the lists of the scan that built this popup; should anything
    // scan again while it is open, the result could name another file and is dropped.
    popup.showMenuAsync (options, [safeThis, scan = scanCount] (int result)
    {
        if (safeThis != nullptr)
            presetMenuResult (safeThis->scanCount == scan || result <= 0 ? result : 0, safeThis.getComponent());
    });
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
    const auto name = presetIndex == noEntry ? unlistedName : getPresetName (presetIndex);
    setText (name + (isModified ? "*" : ""), juce::sendNotificationAsync);
}

void TQ_PresetMenu::showUnlisted (const juce::String& name)
{
    showPreset ({}, name, false);
}

void TQ_PresetMenu::showPreset (const juce::File& file, const juce::String& name, bool isModified)
{
    const auto entry = designate (file == juce::File() ? juce::String() : file.getFullPathName(), name);
    const auto shown = entry >= 0 ? getPresetName (entry) : name;
    setText (shown + (isModified ? "*" : ""), juce::dontSendNotification);
}

juce::String TQ_PresetMenu::getPresetName (int index) const
{
    return juce::isPositiveAndBelow (index, presetNames.size()) ? presetNames[index] : juce::String();
}

void TQ_PresetMenu::selectPreset (int index)
{
    if (onPresetChosen != nullptr)
    {
        onPresetChosen (index);
        return;
    }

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
