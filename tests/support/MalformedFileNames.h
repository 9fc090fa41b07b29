#pragma once

#include <juce_core/juce_core.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// File names that are not well-formed UTF-8, as an unpacked preset pack may hold them. They are
// made, listed and removed with the system's calls on raw bytes only: JUCE makes a String from
// every name it reads while listing a folder, and such a String overruns its buffer when it is
// copied. So neither juce::File nor deleteRecursively ever goes near a folder holding one until
// RawNamedEntries has removed them again.
namespace testsupport
{
struct MalformedName
{
    const char* what;
    std::string bytes;   // the whole name: "a", the offending bytes, "bc" ... "z"
};

inline std::vector<MalformedName> malformedNames()
{
    const auto around = [] (const char* offending) { return "a" + std::string (offending) + "bcdefghijklmnopqrstuvwxyz"; };

    return {
        { "overlong NUL", around ("\xE0\x80\x80") },
        { "overlong slash", around ("\xC0\xAF") },
        { "lone continuation byte", around ("\x80") },
        { "five-byte form", around ("\xF8\x88\x80\x80\x80") },
        { "Latin-1 byte", around ("\xE9") },
        { "encoded surrogate", around ("\xED\xA0\x80") },
        { "code point beyond U+10FFFF", around ("\xF4\x90\x80\x80") },
    };
}

/** The path of a folder as bytes, to join raw names to. */
inline std::string pathBytes (const juce::File& folder)
{
    return folder.getFullPathName().toStdString();
}

/** Every name in the folder except "." and "..", as bytes, in the order the system lists them. */
inline std::vector<std::string> rawListing (const std::string& folder)
{
    std::vector<std::string> names;

    if (auto* dir = ::opendir (folder.c_str()))
    {
        while (const auto* entry = ::readdir (dir))
        {
            const std::string name (entry->d_name);

            if (name != "." && name != "..")
                names.push_back (name);
        }

        ::closedir (dir);
    }

    return names;
}

/** Files and folders made under raw-byte names; on destruction every one of them is removed
    with everything in it, newest first. Declare it after whatever deletes the surrounding
    folder through JUCE, so that it goes first. */
class RawNamedEntries
{
public:
    RawNamedEntries() = default;
    RawNamedEntries (const RawNamedEntries&) = delete;
    RawNamedEntries& operator= (const RawNamedEntries&) = delete;

    ~RawNamedEntries()
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
        {
            std::error_code ignored;
            std::filesystem::remove_all (std::filesystem::path (*it), ignored);
        }
    }

    /** Makes the folder parent/name; its path as bytes, or nothing when it could not be made. */
    std::string folder (const std::string& parent, const std::string& name)
    {
        auto path = parent + "/" + name;

        if (::mkdir (path.c_str(), 0755) != 0)
            return {};

        made.push_back (path);
        return path;
    }

    /** Makes the file parent/name holding `content`; its path as bytes, or nothing on failure. */
    std::string file (const std::string& parent, const std::string& name, const std::string& content = {})
    {
        auto path = parent + "/" + name;
        const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);

        if (fd < 0)
            return {};

        made.push_back (path);
        const auto written = ::write (fd, content.data(), content.size());
        ::close (fd);
        return written == (ssize_t) content.size() ? path : std::string();
    }

private:
    std::vector<std::string> made;
};
} // namespace testsupport
