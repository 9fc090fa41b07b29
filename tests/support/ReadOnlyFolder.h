#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// A folder in which nothing can be created, replaced or removed, as a read-only mount or
// another account's folder is to the user. Folder permissions do not bind the super-user, who
// runs the tests on the build machines, so there the folder becomes a read-only mount of
// itself in a mount namespace of the calling thread (the message thread, which does every
// write the tests check); other threads and processes still see it writable. The thread goes
// back to its own namespace when this ends.
namespace testsupport
{
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (const juce::File& folderToProtect)
        : folder (folderToProtect), path (folderToProtect.getFullPathName().toStdString())
    {
        if (::geteuid() != 0)
            protectByPermissions();
        else
            protectByMount();

        if (problem.empty() && ! refusesWrites())
            problem = "a file could still be created in " + path;
    }

    ~ReadOnlyFolder()
    {
        if (ownNamespace >= 0)
        {
            ::setns (ownNamespace, CLONE_NEWNS);
            ::close (ownNamespace);
        }

        if (changedPermissions)
            ::chmod (path.c_str(), previousMode);
    }

    ReadOnlyFolder (const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator= (const ReadOnlyFolder&) = delete;

    /** Empty when the folder is read-only now, else what went wrong (the test skips). */
    const std::string& whyNot() const { return problem; }

private:
    void protectByPermissions()
    {
        struct stat info {};

        if (::stat (path.c_str(), &info) != 0 || ::chmod (path.c_str(), 0555) != 0)
        {
            problem = "chmod " + path + ": " + std::strerror (errno);
            return;
        }

        previousMode = info.st_mode & 07777;
        changedPermissions = true;
    }

    void protectByMount()
    {
        const int original = ::open ("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);

        if (original < 0)
        {
            problem = std::string ("no mount namespace to return to: ") + std::strerror (errno);
            return;
        }

        if (::unshare (CLONE_NEWNS) != 0)
        {
            problem = std::string ("unshare (CLONE_NEWNS): ") + std::strerror (errno);
            ::close (original);
            return;
        }

        ownNamespace = original;

        if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount (path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0
            || ::mount (nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        {
            problem = "read-only mount of " + path + ": " + std::strerror (errno);
        }
    }

    bool refusesWrites() const
    {
        const auto probe = path + "/.write-probe";
        const int fd = ::open (probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (fd < 0)
            return true;

        ::close (fd);
        ::unlink (probe.c_str());
        return false;
    }

    juce::File folder;
    std::string path;
    std::string problem;
    int ownNamespace = -1;
    bool changedPermissions = false;
    mode_t previousMode = 0755;
};
} // namespace testsupport
