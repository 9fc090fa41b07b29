/*
 * Lists a folder's entries with POSIX opendir and readdir, checking each raw name's bytes with
 * isListableName before any juce::String or juce::File is made from it, and tells folders from
 * everything else with stat, which follows symbolic links. The unique_ptr with FolderCloser closes
 * the directory on every return path out of listFolder.
 */
#include "services/FolderListing.h"

#include "services/TextBytes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace orvanta::folders
{
namespace
{
struct FolderCloser
{
    void operator() (DIR* dir) const { ::closedir (dir); }
};

bool isFolderPath (const juce::String& path)
{
    struct stat info {};
    // stat fails on a missing path or a broken link, which gives false; S_ISDIR checks the whole
    // file type, so a socket is not taken for a folder.
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
}
} // namespace

bool isFolder (const juce::File& folder)
{
    return isFolderPath (folder.getFullPathName());
}

bool isListableName (const char* name, size_t length) noexcept
{
    // strspn counts the leading dots and equals length only for a name of dots alone, so ".", ".."
    // and "..." are dropped while "..x" (2 of 3) passes; an empty name (0 == 0) is dropped too.
    return std::strspn (name, ".") != length
           && textbytes::isWellFormedUtf8 (reinterpret_cast<const juce::uint8*> (name), length);
}

juce::Array<juce::File> listFolder (const juce::File& folder, EntryKind kind)
{
    juce::Array<juce::File> entries;
    const auto folderPath = folder.getFullPathName();

    if (folderPath.isEmpty())
        return entries;

    const std::unique_ptr<DIR, FolderCloser> dir (::opendir (folderPath.toRawUTF8()));

    if (dir == nullptr)
        return entries;

    const auto parentPath = juce::File::addTrailingSeparator (folderPath);

    while (const auto* entry = ::readdir (dir.get()))
    {
        const char* name = entry->d_name;
        const auto length = std::strlen (name);

        if (! isListableName (name, length))
            continue;

        // The name is a whole name without separators, joined as JUCE's listing joins it (a
        // name such as "~x" must not be read as a path of its own).
        const auto child = juce::File::createFileWithoutCheckingPath (parentPath + juce::String::fromUTF8 (name, (int) length));

        // For files, an entry that is a folder is skipped (true != false); for folders, any entry
        // that is not one is skipped. Each entry then costs one stat.
        if (kind != EntryKind::filesAndFolders && isFolderPath (child.getFullPathName()) != (kind == EntryKind::folders))
            continue;

        entries.add (child);
    }

    return entries;
}
} // namespace orvanta::folders
