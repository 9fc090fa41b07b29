#include "services/PresetFolderScan.h"

#include "services/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace orvanta::presetscan
{
namespace
{
/** A folder as the file system knows it, whichever path leads there. */
struct FolderId
{
    dev_t device;
    ino_t inode;

    bool operator== (const FolderId& other) const noexcept { return device == other.device && inode == other.inode; }
};

struct FolderIdHash
{
    size_t operator() (const FolderId& id) const noexcept
    {
        return std::hash<unsigned long long>() (((unsigned long long) id.inode * 0x9e3779b97f4a7c15ull) ^ (unsigned long long) id.device);
    }
};

FolderId idOf (const struct stat& info) noexcept
{
    return { info.st_dev, info.st_ino };
}

// Opening a folder never blocks: O_DIRECTORY refuses anything else before it is opened.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool isSelfOrParent (const char* name, size_t length) noexcept
{
    return (length == 1 || length == 2) && std::strspn (name, ".") == length;
}

//==============================================================================
/** Reads the names in an open folder one at a time, each with its type as the listing gives it
    (DT_UNKNOWN where the file system does not say). The descriptor stays open and is read from
    where it stands: from its start right after it was opened. */
class FolderReader
{
public:
   #if JUCE_LINUX
    // getdents64 straight into a buffer that lasts the whole scan: opendir would cost two more
    // calls into the system per folder and a buffer of its own.
    FolderReader (int folder, std::vector<char>& bufferToUse) : fd (folder), buffer (bufferToUse) {}

    const char* next (unsigned char& type)
    {
        if (offset >= filled)
        {
            filled = ::getdents64 (fd, buffer.data(), buffer.size());
            offset = 0;

            if (filled <= 0)
                return nullptr;
        }

        const auto* entry = reinterpret_cast<const dirent64*> (buffer.data() + offset);
        offset += entry->d_reclen;
        type = entry->d_type;
        return entry->d_name;
    }

private:
    int fd;
    std::vector<char>& buffer;
    ssize_t filled = 0, offset = 0;
   #else
    FolderReader (int folder, std::vector<char>&)
    {
        const int copy = ::dup (folder);
        dir = copy >= 0 ? ::fdopendir (copy) : nullptr;

        if (dir == nullptr && copy >= 0)
            ::close (copy);
    }

    ~FolderReader()
    {
        if (dir != nullptr)
            ::closedir (dir);
    }

    const char* next (unsigned char& type)
    {
        const auto* entry = dir != nullptr ? ::readdir (dir) : nullptr;

        if (entry == nullptr)
            return nullptr;

        type = entry->d_type;
        return entry->d_name;
    }

private:
    DIR* dir = nullptr;
   #endif

    JUCE_DECLARE_NON_COPYABLE (FolderReader)
};

constexpr size_t readBufferBytes = 32 * 1024;

//==============================================================================
/** The folders from the root of a walk down to the one it is in, and the path to that one.

    A folder is opened relative to the folder it lies in. The first keptNear levels stay open
    while the walk is below them, and below those every keptEvery-th level; the others are
    closed on the way down and, when the walk comes back up with more sub-folders of theirs to
    enter, opened again relative to the nearest open level above (fewer than keptEvery names
    away) and checked to be the same folder. So a walk of any depth holds few descriptors (at
    most about 32 for the deepest path of PATH_MAX bytes) and never resolves a long path. */
class Trail
{
public:
    static constexpr size_t keptNear = 16, keptEvery = 128;

    Trail() = default;
    Trail (const Trail&) = delete;
    Trail& operator= (const Trail&) = delete;

    ~Trail()
    {
        for (auto& level : levels)
            closeLevel (level);
    }

    /** Opens the root, given as a path without a trailing separator (or "/"). */
    bool openRoot (const std::string& rootPath)
    {
        const int fd = ::open (rootPath.c_str(), folderFlags);
        struct stat info {};

        if (fd < 0 || ::fstat (fd, &info) != 0)
        {
            if (fd >= 0)
                ::close (fd);

            return false;
        }

        path = rootPath;

        if (path.empty() || path.back() != '/')
            path += '/';

        levels.push_back ({ fd, idOf (info), path.size(), false });
        return true;
    }

    FolderId currentId() const noexcept { return levels.back().id; }

    /** The current folder's descriptor, opened again when it was closed; -1 when it cannot be
        (it was moved or replaced meanwhile). */
    int currentFolder()
    {
        auto& top = levels.back();

        if (top.fd < 0 && ! top.lost)
        {
            size_t open = levels.size() - 1;

            while (levels[open].fd < 0)
                --open;

            const auto from = levels[open].pathEnd;
            const auto relative = path.substr (from, top.pathEnd - 1 - from);
            top.fd = ::openat (levels[open].fd, relative.c_str(), folderFlags);
            struct stat info {};

            if (top.fd >= 0 && (::fstat (top.fd, &info) != 0 || ! (idOf (info) == top.id)))
                closeLevel (top);

            top.lost = top.fd < 0;
        }

        return top.fd;
    }

    /** Opens the sub-folder `name` of the current folder and finds what it is, without going
        down into it: its descriptor, or -1 when it cannot be opened or its full path would
        reach PATH_MAX bytes. */
    int openChild (const char* name, size_t length, FolderId& id)
    {
        const int parent = path.size() + length < PATH_MAX ? currentFolder() : -1;
        const int fd = parent >= 0 ? ::openat (parent, name, folderFlags) : -1;
        struct stat info {};

        if (fd >= 0 && ::fstat (fd, &info) == 0)
        {
            id = idOf (info);
            return fd;
        }

        if (fd >= 0)
            ::close (fd);

        return -1;
    }

    /** Goes down into a sub-folder that openChild opened. */
    void enter (const char* name, size_t length, int fd, FolderId id)
    {
        const auto level = levels.size() - 1;

        if (level >= keptNear && level % keptEvery != 0)
            closeLevel (levels.back());

        path.append (name, length);
        path += '/';
        levels.push_back ({ fd, id, path.size(), false });
    }

    /** Goes back up to the folder above. */
    void leave()
    {
        closeLevel (levels.back());
        levels.pop_back();
        path.resize (levels.back().pathEnd);
    }

private:
    struct Level
    {
        int fd;
        FolderId id;
        size_t pathEnd;   // the length of the path up to this folder, its separator included
        bool lost;
    };

    static void closeLevel (Level& level)
    {
        if (level.fd >= 0)
            ::close (level.fd);

        level.fd = -1;
    }

    std::vector<Level> levels;
    std::string path;
};

//==============================================================================
/** What a listed name is, links followed: a folder, a preset, or anything else. */
struct Kind
{
    enum What { other, folder, preset } what = other;
    bool isLink = false;
    FolderId target {};   // for a link to a folder: that folder
};

/** A folder as read, once, whichever way the scan first met it. */
struct Folder
{
    struct Entry
    {
        juce::String key;     // sortKeyOf (name)
        Kind kind;
        int folder = -1;      // for a folder: the index of the folder read there, or -1
    };

    FolderId id;
    std::vector<Entry> entries;   // in menu order
};

// Reading a folder adds folders to the list while entries of another are in use: moving the list
// must leave every entry where it is.
static_assert (std::is_nothrow_move_constructible_v<Folder>);

/** Reads every folder reachable from the root once (links followed), in menu order, then shows
    the tree from what it read: each folder of the tree itself where it lies, each folder
    outside it at the first link to it, and every other way to a folder as an empty folder. */
class Scanner
{
public:
    Scanner (const char* extensionToUse, const Limits& limitsToUse, Visitor& visitorToUse)
        : extension (extensionToUse), extensionLength (std::strlen (extensionToUse)), limits (limitsToUse), visitor (visitorToUse)
    {
    }

    Totals run (const std::string& rootPath)
    {
        {
            Trail trail;

            if (! trail.openRoot (rootPath))
                return totals;

            addFolder (trail.currentId());
            buffer.resize (readBufferBytes);
            readFolder (trail, 0);
        }

        markTreeFolders();
        shown.assign (folders.size(), false);
        shown[0] = true;

        path = rootPath;

        if (path.back() != '/')
            path += '/';

        show (0);
        return totals;
    }

private:
    //==============================================================================
    // Reading.

    int addFolder (FolderId id)
    {
        const auto index = (int) folders.size();
        folders.push_back ({ id, {} });
        indexOf.emplace (id, index);
        ++totals.folders;
        return index;
    }

    int knownFolder (FolderId id) const
    {
        const auto found = indexOf.find (id);
        return found != indexOf.end() ? found->second : -1;
    }

    /** Reads the trail's current folder into folders[index], then every folder it leads to that
        has not been read yet. */
    void readFolder (Trail& trail, int index)
    {
        readEntries (trail, folders[(size_t) index].entries);

        // folders grows below, so its elements are reached by index each time.
        for (size_t i = 0; i < folders[(size_t) index].entries.size() && ! totals.endedEarly; ++i)
        {
            auto& entry = folders[(size_t) index].entries[i];

            if (entry.kind.what != Kind::folder)
                continue;

            if (entry.kind.isLink && (entry.folder = knownFolder (entry.kind.target)) >= 0)
                continue;

            const char* name = entry.key.toRawUTF8() + 1;
            const auto length = std::strlen (name);
            FolderId id {};
            const int fd = trail.openChild (name, length, id);

            if (fd < 0)
                continue;

            if ((entry.folder = knownFolder (id)) >= 0)
            {
                ::close (fd);
                continue;
            }

            if (totals.folders >= limits.folders)
            {
                ::close (fd);
                totals.endedEarly = true;
                break;
            }

            const auto child = addFolder (id);
            folders[(size_t) index].entries[i].folder = child;
            trail.enter (name, length, fd, id);
            readFolder (trail, child);
            trail.leave();
        }
    }

    void readEntries (Trail& trail, std::vector<Folder::Entry>& entries)
    {
        const int folder = trail.currentFolder();
        FolderReader reader (folder, buffer);
        std::string keyBytes;
        unsigned char type = DT_UNKNOWN;

        while (! totals.endedEarly)
        {
            const char* name = reader.next (type);

            if (name == nullptr)
                break;

            const auto length = std::strlen (name);

            if (isSelfOrParent (name, length))
                continue;

            if (++totals.names >= limits.names)
                totals.endedEarly = true;

            if (! folders::isListableName (name, length))
                continue;

            const auto kind = kindOf (folder, name, length, type);

            if (kind.what == Kind::other)
                continue;

            keyBytes.assign (1, '/');
            keyBytes.append (name, length);
            entries.push_back ({ juce::String::fromUTF8 (keyBytes.data(), (int) keyBytes.size()), kind, -1 });
        }

        std::stable_sort (entries.begin(), entries.end(),
                          [] (const Folder::Entry& a, const Folder::Entry& b) { return comesFirst (a.key, b.key); });
    }

    Kind kindOf (int folder, const char* name, size_t length, unsigned char type) const
    {
        Kind kind;
        const bool named = hasExtension (name, length);

        switch (type)
        {
            case DT_DIR: kind.what = Kind::folder; return kind;
            case DT_REG: kind.what = named ? Kind::preset : Kind::other; return kind;
            case DT_LNK: kind.isLink = true; break;
            case DT_UNKNOWN: break;
            default: return kind;
        }

        struct stat info {};

        if (! kind.isLink)
        {
            if (::fstatat (folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                return kind;

            kind.isLink = S_ISLNK (info.st_mode);
        }

        if (kind.isLink && ::fstatat (folder, name, &info, 0) != 0)
            return kind;   // broken, or leading round in a circle

        if (S_ISDIR (info.st_mode))
        {
            kind.what = Kind::folder;
            kind.target = idOf (info);
        }
        else if (S_ISREG (info.st_mode) && named)
        {
            kind.what = Kind::preset;
        }

        return kind;
    }

    /** Whether the name ends with the extension, ASCII letters in any case (as
        File::hasFileExtension finds it, whatever the locale). */
    bool hasExtension (const char* name, size_t length) const noexcept
    {
        if (length < extensionLength)
            return false;

        const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
        const char* end = name + length - extensionLength;

        for (size_t i = 0; i < extensionLength; ++i)
            if (lower (end[i]) != lower (extension[i]))
                return false;

        return true;
    }

    //==============================================================================
    // Showing.

    /** The folders reached from the root without following a link. */
    void markTreeFolders()
    {
        inTree.assign (folders.size(), false);
        inTree[0] = true;
        std::vector<int> pending { 0 };

        while (! pending.empty())
        {
            const auto index = pending.back();
            pending.pop_back();

            for (const auto& entry : folders[(size_t) index].entries)
            {
                if (entry.folder >= 0 && ! entry.kind.isLink && ! inTree[(size_t) entry.folder])
                {
                    inTree[(size_t) entry.folder] = true;
                    pending.push_back (entry.folder);
                }
            }
        }
    }

    void show (int index)
    {
        for (const auto& entry : folders[(size_t) index].entries)
        {
            const char* name = entry.key.toRawUTF8() + 1;
            const auto length = std::strlen (name);

            if (entry.kind.what == Kind::preset)
            {
                showPreset (entry, name, length);
                continue;
            }

            visitor.enterFolder (entry.key.substring (1));
            const auto target = entry.folder;

            if (target >= 0 && ! shown[(size_t) target] && ! (entry.kind.isLink && inTree[(size_t) target])
                && path.size() + length < PATH_MAX)
            {
                shown[(size_t) target] = true;
                const auto end = path.size();
                path.append (name, length);
                path += '/';
                show (target);
                path.resize (end);
            }

            visitor.leaveFolder();
        }
    }

    void showPreset (const Folder::Entry& entry, const char* name, size_t length)
    {
        if (totals.presets >= limits.presets)
        {
            totals.endedEarly = true;
            return;
        }

        const auto end = path.size();
        path.append (name, length);
        const auto fullPath = juce::String::fromUTF8 (path.data(), (int) path.size());
        path.resize (end);

        ++totals.presets;
        visitor.addPreset (entry.key.substring (1), fullPath);
    }

    const char* extension;
    size_t extensionLength;
    Limits limits;
    Visitor& visitor;

    std::vector<char> buffer;      // for reading folders
    std::vector<Folder> folders;   // the root first
    std::unordered_map<FolderId, int, FolderIdHash> indexOf;
    std::vector<bool> inTree, shown;
    std::string path;              // of the folder being shown, with a trailing separator
    Totals totals;
};
} // namespace

//==============================================================================
Totals scan (const juce::File& root, const char* extension, Visitor& visitor, const Limits& limits)
{
    const auto rootPath = root.getFullPathName();

    if (rootPath.isEmpty())
        return {};

    return Scanner (extension, limits, visitor).run (rootPath.toStdString());
}

juce::String sortKeyOf (const juce::String& name)
{
    return "/" + name;
}

bool comesFirst (const juce::String& keyA, const juce::String& keyB)
{
    const auto order = keyA.compareNatural (keyB, false);
    return order != 0 ? order < 0 : keyA.compare (keyB) < 0;
}
} // namespace orvanta::presetscan
