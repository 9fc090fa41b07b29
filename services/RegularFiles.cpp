#include "services/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orvanta::regularfiles
{
namespace
{
struct Descriptor
{
    explicit Descriptor (int d) : fd (d) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int fd;
};

std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    const auto path = pathOf (file);
    struct stat info {};
    return ! path.empty() && ::stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

std::optional<std::string> readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    // Looked at before opening, so that no device is ever opened (opening some has effects);
    // checked again on the open descriptor, which is what is read.
    if (! isRegularFile (file))
        return std::nullopt;

    const Descriptor in (::open (pathOf (file).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};

    if (in.fd < 0 || ::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size > maxBytes)
        return std::nullopt;

    std::string bytes;
    bytes.resize ((size_t) info.st_size + 1);
    size_t filled = 0;

    // One byte past the size found: a file that grew meanwhile is read until it passes the cap.
    for (;;)
    {
        if (filled == bytes.size())
        {
            if ((juce::int64) filled > maxBytes)
                return std::nullopt;

            bytes.resize (juce::jmin ((size_t) maxBytes + 1, bytes.size() * 2));
        }

        const auto got = ::read (in.fd, bytes.data() + filled, bytes.size() - filled);

        if (got == 0)
            break;

        if (got < 0)
        {
            if (errno == EINTR)
                continue;

            return std::nullopt;
        }

        filled += (size_t) got;
    }

    if ((juce::int64) filled > maxBytes)
        return std::nullopt;

    bytes.resize (filled);
    return bytes;
}

namespace
{
bool writeAll (int fd, std::string_view bytes)
{
    while (! bytes.empty())
    {
        const auto written = ::write (fd, bytes.data(), bytes.size());

        if (written < 0)
        {
            if (errno == EINTR)
                continue;

            return false;
        }

        bytes.remove_prefix ((size_t) written);
    }

    return true;
}

/** A new file of a short hidden name in the folder, opened for writing; -1 when none can be
    made. The name never ends in a preset's extension, so no preset menu lists it. */
int createTemporaryIn (int folder, std::string& name)
{
    auto& random = juce::Random::getSystemRandom();

    for (int attempt = 0; attempt < 16; ++attempt)
    {
        char buffer[32];
        std::snprintf (buffer, sizeof (buffer), ".vx417-%08x.tmp", (unsigned) random.nextInt());
        name = buffer;

        const int fd = ::openat (folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);

        if (fd >= 0 || errno != EEXIST)
            return fd;
    }

    return -1;
}
} // namespace

bool replaceFileWith (const juce::File& file, std::string_view bytes)
{
    const auto fileName = file.getFileName().toStdString();

    if (fileName.empty())
        return false;

    // The folder is opened only to name files in it (openat, renameat, unlinkat), which needs
    // no permission to list it: a folder the user may write and enter but not read (another
    // account's drop folder, mode 0733) takes files as it always did.
    const Descriptor folder (::open (pathOf (file.getParentDirectory()).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));

    if (folder.fd < 0)
        return false;

    std::string temporaryName;
    const int fd = createTemporaryIn (folder.fd, temporaryName);

    if (fd < 0)
        return false;

    bool written = writeAll (fd, bytes) && ::fsync (fd) == 0;
    written = (::close (fd) == 0) && written;

    if (written && ::renameat (folder.fd, temporaryName.c_str(), folder.fd, fileName.c_str()) == 0)
        return true;

    // An empty folder under the name gives way, as it always did; one that holds anything
    // does not.
    if (written && errno == EISDIR && ::unlinkat (folder.fd, fileName.c_str(), AT_REMOVEDIR) == 0
        && ::renameat (folder.fd, temporaryName.c_str(), folder.fd, fileName.c_str()) == 0)
        return true;

    ::unlinkat (folder.fd, temporaryName.c_str(), 0);
    return false;
}
} // namespace orvanta::regularfiles
