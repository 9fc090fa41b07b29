#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Preset folders in the shapes that once made the preset menu's scan take minutes: linked
// packs whose folders can be reached in many ways, and folders nested thousands deep. They are
// made with the system's calls relative to an open folder, so that making them costs the same
// at any depth. Paths are bytes.
namespace testsupport
{
namespace presettrees
{
inline bool makeEmptyFileAt (int folderFd, const char* name)
{
    const int fd = ::openat (folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (fd < 0)
        return false;

    ::close (fd);
    return true;
}

inline std::string twoDigits (int n)
{
    char text[16];
    std::snprintf (text, sizeof (text), "%02d", n);
    return text;
}
} // namespace presettrees

/** `depth` folders named `name` under `parent`, each inside the one before, each holding an
    empty preset "p.orp" (with "d", the deepest path is parent + 2 * depth bytes + "/p.orp"). */
inline bool makeNestedFolders (const std::string& parent, int depth, const char* name = "d")
{
    int fd = ::open (parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    for (int level = 0; level < depth && fd >= 0; ++level)
    {
        const int child = ::mkdirat (fd, name, 0755) == 0 ? ::openat (fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close (fd);
        fd = child;

        if (fd >= 0 && ! presettrees::makeEmptyFileAt (fd, "p.orp"))
        {
            ::close (fd);
            fd = -1;
        }
    }

    if (fd < 0)
        return false;

    ::close (fd);
    return true;
}

/** Removes what makeNestedFolders made, going down and back up through ".." (JUCE's
    deleteRecursively would resolve ever longer paths). */
inline bool removeNestedFolders (const std::string& parent, int depth, const char* name = "d")
{
    int fd = ::open (parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    for (int level = 0; level < depth && fd >= 0; ++level)
    {
        const int child = ::openat (fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close (fd);
        fd = child;
    }

    bool removed = fd >= 0;

    for (int level = 0; level < depth && fd >= 0; ++level)
    {
        removed = removed && ::unlinkat (fd, "p.orp", 0) == 0;
        const int up = ::openat (fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close (fd);
        fd = up;
        removed = removed && fd >= 0 && ::unlinkat (fd, name, AT_REMOVEDIR) == 0;
    }

    if (fd >= 0)
        ::close (fd);

    return removed;
}

/** A pack of `folders` folders "01", "02", ... under `parent`. Folder NN holds an empty preset
    "NN.orp" and two links, "a" and "b", to the next folder (the last one has no links): the
    last folder can be reached in 2^(folders - 1) ways from the first. */
inline bool makeLinkedPack (const std::string& parent, int folders)
{
    for (int n = 1; n <= folders; ++n)
    {
        const auto folder = parent + "/" + presettrees::twoDigits (n);

        if (::mkdir (folder.c_str(), 0755) != 0)
            return false;

        const int fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (fd < 0)
            return false;

        bool made = presettrees::makeEmptyFileAt (fd, (presettrees::twoDigits (n) + ".orp").c_str());

        if (n < folders)
        {
            const auto next = parent + "/" + presettrees::twoDigits (n + 1);
            made = made && ::symlinkat (next.c_str(), fd, "a") == 0 && ::symlinkat (next.c_str(), fd, "b") == 0;
        }

        ::close (fd);

        if (! made)
            return false;
    }

    return true;
}
} // namespace testsupport
