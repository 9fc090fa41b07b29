#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// No test ever starts zenity or kdialog: the class library hands its file dialogs to them
// when it finds either on the PATH, and such a dialog would wait for a user. Each folder of
// the PATH that holds one of them is replaced by a mirror folder of links to its other
// entries, so the PATH finds everything else as before. Names are handled as bytes, and the
// mirrors are removed again with the system's calls (links are removed, never followed).
namespace testsupport
{
class PathWithoutDialogPrograms
{
public:
    static constexpr const char* hiddenPrograms[] = { "zenity", "kdialog" };

    /** Rewrites PATH, making the mirror folders inside `scratchFolder`, a folder that does
        not exist yet; it is removed again on destruction. */
    explicit PathWithoutDialogPrograms (const std::string& scratchFolder)
        : scratch (scratchFolder)
    {
        const char* path = std::getenv ("PATH");

        if (path == nullptr)
            return;

        const std::string oldPath (path);
        std::string newPath;
        bool first = true;

        for (size_t start = 0; start <= oldPath.size();)
        {
            const auto end = std::min (oldPath.find (':', start), oldPath.size());
            auto entry = oldPath.substr (start, end - start);
            start = end + 1;

            if (holdsHiddenProgram (entry))
                entry = mirror (entry, scratch / ("path-" + std::to_string (mirrors++)));

            newPath += (first ? "" : ":") + entry;
            first = false;
        }

        ::setenv ("PATH", newPath.c_str(), 1);
    }

    PathWithoutDialogPrograms (const PathWithoutDialogPrograms&) = delete;
    PathWithoutDialogPrograms& operator= (const PathWithoutDialogPrograms&) = delete;

    ~PathWithoutDialogPrograms()
    {
        if (! created)
            return;

        std::error_code ignored;
        std::filesystem::remove_all (scratch, ignored);
    }

private:
    static bool isHidden (const std::string& name)
    {
        for (const auto* program : hiddenPrograms)
            if (name == program)
                return true;

        return false;
    }

    static bool holdsHiddenProgram (const std::string& folder)
    {
        std::error_code error;

        for (const auto* program : hiddenPrograms)
            if (std::filesystem::exists (std::filesystem::symlink_status (std::filesystem::path (folder.empty() ? "." : folder) / program, error)))
                return true;

        return false;
    }

    /** Makes `target` a folder of links to every entry of `folder` but the hidden programs. */
    std::string mirror (const std::string& folder, const std::filesystem::path& target)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const auto source = fs::absolute (folder.empty() ? "." : folder, error);

        if (! fs::create_directories (target, error))
            return folder;

        created = true;

        for (fs::directory_iterator it (source, error), end; ! error && it != end; it.increment (error))
        {
            const auto name = it->path().filename();

            if (! isHidden (name.string()))
                fs::create_symlink (it->path(), target / name, error);

            error.clear();
        }

        return target.string();
    }

    const std::filesystem::path scratch;
    int mirrors = 0;
    bool created = false;
};
} // namespace testsupport
