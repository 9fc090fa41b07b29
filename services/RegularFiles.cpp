#include "services/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
} // namespace orvanta::regularfiles
