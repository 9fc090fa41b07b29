#pragma once

#include <juce_core/juce_core.h>

// Where the product keeps its files on this machine.
namespace orvanta::folders
{
/** Environment variable that replaces the base folder (portable set-ups, tests). */
inline constexpr const char* dataHomeVariable = "LUNAPORT_DATA_HOME";

/** The base folder without a trailing separator. On Linux: $LUNAPORT_DATA_HOME when it is an
    absolute path, else $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    Other systems use the folder for documents shared by all users. */
juce::String getBaseFolderPath();

/** The user's home folder: $HOME, else the account's, passing over either when it is not
    well-formed UTF-8 or not an absolute path (JUCE would take such bytes in as characters they
    do not hold); File() when neither serves. */
juce::File getHomeFolder();

/** The folder or file a stored path names, or File() when the path is empty or relative: a
    path from a settings file is never resolved against the working directory. */
juce::File fileFromPath (const juce::String& path);
} // namespace orvanta::folders
