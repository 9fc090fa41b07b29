#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

// The product's own files (presets, the settings file, the newsfeed store) are read only when
// they are regular files, links followed. Anything else found under their names (a FIFO, a
// socket, a device, a folder, a broken link) counts as missing, and telling so never blocks:
// opening a FIFO to read would wait for a writer for ever.
namespace orvanta::regularfiles
{
/** True when the path names a regular file (links followed). Never opens the file. */
bool isRegularFile (const juce::File& file);

/** The bytes of a regular file of at most maxBytes, or nothing when the file is missing, of
    another kind, unreadable or larger (also when it grew past maxBytes while being read). The
    file is opened without blocking and checked again once open, so an entry swapped for a FIFO
    in between is refused as well. */
std::optional<std::string> readRegularFile (const juce::File& file, juce::int64 maxBytes);

/** Puts `bytes` in place of the file as one step: they are written in full to a new file of
    a short name of its own beside it, flushed to the disk, and only then renamed to the
    file's name, so the file holds either all of its old content or all of the new one. The
    temporary name leaves the whole of the system's limit of 255 bytes to the file's own name.
    An empty folder under the name is replaced. False, with the file in place as it was and
    no temporary file left, when any step fails (a folder that is missing or cannot be
    written, a full disk, a folder under the name that holds anything). */
bool replaceFileWith (const juce::File& file, std::string_view bytes);
} // namespace orvanta::regularfiles
