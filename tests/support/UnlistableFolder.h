#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

// A folder that the user may write into and enter but not list: another account's drop folder
// (mode 0733) or one's own folder of mode 0300. Folder permissions do not bind the super-user,
// who runs the tests on the build machines, so there the folder gets mode 0733 and the work runs
// on a thread of its own that first becomes the unprivileged user "nobody" (65534), for that
// thread only: the raw system calls change the calling thread's ids alone (glibc's wrappers would
// change every thread's), and leaving uid 0 drops the thread's capabilities. Elsewhere the folder
// gets mode 0300 and the work runs on the calling thread. The folder gets its mode back when this
// ends.
namespace testsupport
{
class UnlistableFolder
{
public:
    explicit UnlistableFolder (const juce::File& folderToUse)
        : path (folderToUse.getFullPathName().toStdString()), asRoot (::geteuid() == 0)
    {
        struct stat info {};

        if (::stat (path.c_str(), &info) != 0 || ::chmod (path.c_str(), asRoot ? 0733 : 0300) != 0)
        {
            problem = "chmod " + path + ": " + std::strerror (errno);
            return;
        }

        previousMode = info.st_mode & 07777;
        changedPermissions = true;
    }

    ~UnlistableFolder()
    {
        if (changedPermissions)
            ::chmod (path.c_str(), previousMode);
    }

    UnlistableFolder (const UnlistableFolder&) = delete;
    UnlistableFolder& operator= (const UnlistableFolder&) = delete;

    /** Runs `work` as a user who may write and enter the folder but not list it. Empty when it
        ran, else why it could not (the test skips); `work` then has not run. */
    std::string runWithoutListing (const std::function<void()>& work)
    {
        if (! problem.empty())
            return problem;

        if (! asRoot)
        {
            std::string why = checkAccess();

            if (why.empty())
                work();

            return why;
        }

        std::string why;
        std::thread unprivileged ([&]
        {
            constexpr long nobody = 65534;

            if (::syscall (SYS_setgroups, 0, nullptr) != 0 || ::syscall (SYS_setresgid, nobody, nobody, nobody) != 0
                || ::syscall (SYS_setresuid, nobody, nobody, nobody) != 0)
            {
                why = std::string ("cannot become uid 65534 on a thread: ") + std::strerror (errno);
                return;
            }

            why = checkAccess();

            if (why.empty())
                work();
        });
        unprivileged.join();
        return why;
    }

private:
    /** Empty when the calling thread may write and enter the folder but not list it. */
    std::string checkAccess() const
    {
        if (::access (path.c_str(), W_OK | X_OK) != 0)
            return "the folder cannot be written or entered (a parent closed to the user?): " + std::string (std::strerror (errno));

        const int listing = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (listing >= 0)
        {
            ::close (listing);
            return "the folder can still be listed";
        }

        return {};
    }

    std::string path;
    std::string problem;
    bool asRoot = false;
    bool changedPermissions = false;
    mode_t previousMode = 0755;
};
} // namespace testsupport
