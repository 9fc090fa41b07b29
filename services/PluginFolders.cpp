#include "services/PluginFolders.h"

#include "services/TextBytes.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace orvanta::folders
{
namespace
{
    /** Bytes from the system as text, or nothing when they are no well-formed UTF-8: JUCE would
        take such bytes in as characters they do not hold, and the folder written back to the
        settings file would then name another folder. */
    std::optional<juce::String> textOf (const char* bytes)
    {
        if (bytes == nullptr)
            return std::nullopt;

        const auto length = std::strlen (bytes);

        if (! textbytes::isWellFormedUtf8 (reinterpret_cast<const juce::uint8*> (bytes), length))
            return std::nullopt;

        return juce::String::fromUTF8 (bytes, (int) length);
    }

    /** The variable when it holds an absolute path; a variable that is not text counts as unset. */
    juce::String absolutePathFromVariable (const char* name)
    {
        const auto value = textOf (std::getenv (name)).value_or (juce::String()).trim();
        return juce::File::isAbsolutePath (value) ? value : juce::String();
    }

    juce::String withoutTrailingSeparator (juce::String path)
    {
        while (path.length() > 1 && path.endsWithChar ('/'))
            path = path.dropLastCharacters (1);

        return path;
    }
} // namespace

juce::File getHomeFolder()
{
    if (const auto home = textOf (std::getenv ("HOME")); home.has_value() && juce::File::isAbsolutePath (*home))
        return juce::File (*home);

    if (const auto* account = ::getpwuid (::getuid()))
        if (const auto home = textOf (account->pw_dir); home.has_value() && juce::File::isAbsolutePath (*home))
            return juce::File (*home);

    return {};
}

juce::String getBaseFolderPath()
{
    if (const auto overridden = absolutePathFromVariable (dataHomeVariable); overridden.isNotEmpty())
        return withoutTrailingSeparator (overridden);

   #if JUCE_LINUX || JUCE_BSD
    if (const auto xdg = absolutePathFromVariable ("XDG_DATA_HOME"); xdg.isNotEmpty())
        return withoutTrailingSeparator (xdg);

    return getHomeFolder().getChildFile (".local/share").getFullPathName();
   #else
    return juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory).getFullPathName();
   #endif
}

juce::File fileFromPath (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}
} // namespace orvanta::folders
