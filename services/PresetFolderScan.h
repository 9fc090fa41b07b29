#pragma once

#include <juce_core/juce_core.h>

// The scan of the presets tree behind the preset menu, in time that grows linearly with what it
// lists, whatever links and depths the tree holds.
//
// - What it lists: every folder (links followed) as a folder, and every regular file (links
//   followed) whose name ends with the preset extension, in any letter case, as a preset. FIFOs,
//   sockets, devices, broken links and links that lead round in a circle are left out, and so
//   are names that are not well-formed UTF-8 and names made of dots only. No file is opened:
//   what an entry is comes from the folder listing or from stat.
// - Order: depth first; in each folder, the natural order of the entries' full paths (see
//   comesFirst), folders and presets interleaved.
// - Each folder once: folders are told apart by device and inode, never by path, and each is
//   read once, whichever way the scan meets it first. A folder of the presets tree itself (one
//   reached from the root without following a link) shows in full where it lies; a folder
//   outside the tree shows in full at the first link to it in menu order. Every other way to a
//   folder (a link back up the tree, a second link, a link into the tree) shows as an empty
//   folder, as a folder that cannot be read does. So the scan reads everything first and then
//   hands the tree to its visitor.
// - Depth: a folder is opened relative to the one it lies in, never by its whole path, and
//   only a few of the folders above it are kept open (see Trail in the source). A folder whose
//   full path would reach PATH_MAX bytes is shown empty, as the system would refuse it by that
//   path (and the presets below it could not be opened by theirs).
// - Limits: see Limits.
namespace orvanta::presetscan
{
/** Where a scan ends early. Once it has read `folders` folders or `names` names in folders, it
    opens and reads no further folder, and it shows no preset beyond the first `presets`;
    everything it has read shows still, the folders it did not read as empty folders. */
struct Limits
{
    int folders;
    int presets;
    int names;
};

/** The preset menu's limits, which no real library reaches. A large library holds a few
    thousand presets in a few hundred folders. Folders: 5,000, so that a path of PATH_MAX bytes
    (at most about 2,000 nested folders) is still listed in full. Presets: 50,000, five times a
    library of 10,000. Names: 100,000, room for read-me files, pictures and samples beside the
    presets, yet few enough that a scan ending at the limit (a link to "/" in the presets folder)
    takes well under a second. */
inline constexpr Limits menuLimits { 5000, 50000, 100000 };

/** Receives the tree in menu order: a folder's entries come between its enterFolder and its
    leaveFolder. */
class Visitor
{
public:
    virtual ~Visitor() = default;
    virtual void enterFolder (const juce::String& name) = 0;
    virtual void leaveFolder() = 0;
    /** A preset: its file name (with the extension) and its full path. */
    virtual void addPreset (const juce::String& fileName, const juce::String& path) = 0;
};

struct Totals
{
    int folders = 0;          // folders read, the root included (each once)
    int presets = 0;          // presets given to the visitor
    int names = 0;            // names read in folders (the menu's walk)
    bool endedEarly = false;  // a limit was reached
};

/** Scans the tree under `root` (links followed) and reports it to `visitor`; a missing or
    unreadable root reports nothing. `extension` is the presets' extension with its dot, in
    ASCII. */
Totals scan (const juce::File& root, const char* extension, Visitor& visitor, const Limits& limits = menuLimits);

/** The key an entry named `name` is sorted by: the name behind a "/". String::compareNatural
    orders two keys as it orders the full paths of two entries of one folder: those reach the
    names past a "/", and there blanks at the start of a name count (at the start of a whole
    text they would not). */
juce::String sortKeyOf (const juce::String& name);

/** The order of a folder's entries by their keys: String::compareNatural without regard to
    case; keys that it finds equal (names that differ only in letter case or in the lengths of
    runs of blanks) by their characters, so that the order never depends on the order in which
    the system lists them. */
bool comesFirst (const juce::String& keyA, const juce::String& keyB);
} // namespace orvanta::presetscan
