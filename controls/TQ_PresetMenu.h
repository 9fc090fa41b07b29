#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvanta
{
/** The preset box at the top of the editor. It shows the current preset's name (with a
    trailing "*" while modified) and, when clicked, a popup that mirrors the presets folder
    tree: a sub-menu per folder, an item per preset file (".orp", any case), all in natural
    name order, the current preset ticked, then "Open presets folder". The tree is read by
    presetscan::scan (services/PresetFolderScan.h): each folder shows once, a second way to it
    (a link) as an empty sub-menu; only regular files are presets; names that are not
    well-formed UTF-8 are left out; the scan ends early, silently, at limits no real library
    reaches.

    It keeps the full paths and the names of all preset files in menu order, as the last
    scan (every opening of the popup, every refresh) found them; item id k is entry k - 1 of
    both lists. `presetIndex` designates the preset shown; a scan finds that preset again by
    its path, so no position outlives a scan. A preset that is in no entry (saved elsewhere,
    restored with a project, removed from outside) is shown by its name with `presetIndex` at
    noEntry. The window shows the preset that plays through showPreset and learns of a
    choice through onPresetChosen. The box holds no items. */
class TQ_PresetMenu : public juce::ComboBox
{
public:
    static constexpr const char* presetExtension = ".orp";
    static constexpr int openFolderItemId = -1;
    static constexpr int standardItemHeight = 40;

    /** `presetIndex` while the shown preset is in no entry of the lists. */
    static constexpr int noEntry = -1;

    TQ_PresetMenu() = default;
    ~TQ_PresetMenu() override;

    bool keyPressed (const juce::KeyPress&) override;
    void showPopup() override;

    /** Takes `folder` as the root of the tree and scans it again into both lists. */
    void refreshPresetList (const juce::File& folder);

    /** Shows entry `presetIndex` of the names (the unlisted preset's name for noEntry),
        followed by "*" when `isModified` (asynchronous change notification). */
    void setPresetModified (bool isModified);

    /** Shows a preset that is in no entry of the lists: `presetIndex` becomes noEntry and
        the box shows `name` (no notification, so nothing is loaded). */
    void showUnlisted (const juce::String& name);

    /** Shows the preset of `file` (File() for none) called `name`: its entry when the lists
        hold the file, else the name with no entry; "*" when `isModified`. No notification. */
    void showPreset (const juce::File& file, const juce::String& name, bool isModified);

    /** Fills `menu` from `folder` (depth first, natural order) and records every preset file
        in the lists at the running index `itemCounter`. */
    void scanPresetFolder (juce::PopupMenu& menu, juce::File folder);

    /** The whole popup as showPopup opens it: a fresh scan, then "Open presets folder". */
    juce::PopupMenu createPresetPopup();

    /** Result handler of the popup; a null box (deleted meanwhile) is ignored. */
    static void presetMenuResult (int result, TQ_PresetMenu* menuBox);

    //==============================================================================
    // Helpers for the window's preset actions.

    /** Entry `index` of the names, or an empty text when it is outside the list. */
    juce::String getPresetName (int index) const;

    /** The user chose entry `index`: it goes to onPresetChosen, which loads it. Without
        one, the box designates the entry itself and shows its name (asynchronous change
        notification). */
    void selectPreset (int index);

    /** Told of every entry the user chooses, by its index in the lists as they stand. */
    std::function<void (int index)> onPresetChosen;

    /** The entry that "previous" designates from `current` in a list of `count` entries:
        wraps from the first to the last, and an index past the end goes to the first.
        A result below 0 (an empty list) means there is nothing to select. */
    static int previousPresetIndex (int current, int count) noexcept;

    /** The entry that "next" designates from `current` in a list of `count` entries: wraps
        from the last to the first (an empty list gives 0); an index below -1 goes to the
        last entry. */
    static int nextPresetIndex (int current, int count) noexcept;

    //==============================================================================
    juce::int32 presetIndex = 1;
    juce::File presetsFolder;
    juce::int32 itemCounter = 0;
    juce::StringArray presetPaths;
    juce::StringArray presetNames;
    juce::int32 maxColumns = 1;

    /** The name shown while `presetIndex` is noEntry, and the preset's path where it has a
        file (found again by every scan that lists it). */
    juce::String unlistedName;
    juce::String unlistedPath;

private:
    /** The whole tree into `menu`, the lists replaced by what it holds; the designated
        preset is found again by its path. */
    void scanAll (juce::PopupMenu& menu);

    /** Designates the preset of `path` called `name`: its entry when the lists hold the
        path, else no entry (the name shown instead); returns the entry or noEntry. */
    int designate (const juce::String& path, const juce::String& name);

    /** The path of the preset designated now (an entry's, or the unlisted one's). */
    juce::String designatedPath() const;

    /** The path whose item a scan ticks: the designated preset's when the scan began. */
    juce::String tickedPath;

    /** Counts the scans, so a popup's result is taken only against the lists it showed. */
    juce::uint32 scanCount = 0;
    void recordPreset (const juce::String& name, const juce::String& path);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_PresetMenu)
};
} // namespace orvanta
