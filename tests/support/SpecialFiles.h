#pragma once

#include <juce_core/juce_core.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// Entries that are no regular files, as unpacked archives and other tools leave them where the
// product expects one of its files: FIFOs, sockets, folders, links to a device or to a FIFO.
namespace testsupport
{
enum class SpecialKind
{
    fifo,
    socket,
    folder,
    linkToFifo,
    linkToDevice,
    brokenLink
};

struct SpecialKindCase
{
    SpecialKind kind;
    const char* name;
};

inline const std::vector<SpecialKindCase>& specialKinds()
{
    static const std::vector<SpecialKindCase> kinds {
        { SpecialKind::fifo, "FIFO" },
        { SpecialKind::socket, "socket" },
        { SpecialKind::folder, "folder" },
        { SpecialKind::linkToFifo, "link to a FIFO" },
        { SpecialKind::linkToDevice, "link to /dev/zero" },
        { SpecialKind::brokenLink, "broken link" },
    };

    return kinds;
}

/** Makes `at` an entry of the given kind (the parent folder must exist); false on failure.
    A link's target is made beside it, with ".target" appended to its name. */
inline bool makeSpecialEntry (const juce::File& at, SpecialKind kind)
{
    const std::string path = at.getFullPathName().toStdString();
    const std::string target = path + ".target";

    switch (kind)
    {
        case SpecialKind::fifo:
            return ::mkfifo (path.c_str(), 0600) == 0;

        case SpecialKind::socket:
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;

            if (path.size() >= sizeof (address.sun_path))
                return false;

            std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
            const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
            const bool bound = fd >= 0 && ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;

            if (fd >= 0)
                ::close (fd);

            return bound;
        }

        case SpecialKind::folder:
            return ::mkdir (path.c_str(), 0700) == 0;

        case SpecialKind::linkToFifo:
            return ::mkfifo (target.c_str(), 0600) == 0 && ::symlink (target.c_str(), path.c_str()) == 0;

        case SpecialKind::linkToDevice:
            return ::symlink ("/dev/zero", path.c_str()) == 0;

        case SpecialKind::brokenLink:
            return ::symlink (target.c_str(), path.c_str()) == 0;
    }

    return false;
}

/** Removes what makeSpecialEntry made (a folder only when it is empty). */
inline void removeSpecialEntry (const juce::File& at)
{
    const std::string path = at.getFullPathName().toStdString();
    ::unlink ((path + ".target").c_str());

    if (::unlink (path.c_str()) != 0)
        ::rmdir (path.c_str());
}

/** makeSpecialEntry for the lifetime of the object: whatever stands under the name is removed
    again, before the folder holding it goes (JUCE takes a socket for a folder and cannot
    delete it, so the folder would stay behind). */
class SpecialEntry
{
public:
    SpecialEntry (const juce::File& at, SpecialKind kind)
        : file (at), made (makeSpecialEntry (at, kind))
    {
    }

    ~SpecialEntry() { removeSpecialEntry (file); }

    SpecialEntry (const SpecialEntry&) = delete;
    SpecialEntry& operator= (const SpecialEntry&) = delete;

    const juce::File file;
    const bool made;
};
} // namespace testsupport
