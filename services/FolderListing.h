#pragma once

#include <juce_core/juce_core.h>

// Listing a folder that users fill (the presets tree). Names on disk are outside text: JUCE's
// own listing makes a String from every name it reads, taking byte sequences that are not
// well-formed UTF-8 (overlong forms, surrogates) in as they are, and such a String overruns
// its buffer when it is copied later. Here every name is checked as bytes first, and a name
// that is not well-formed UTF-8 is passed over before any String or File is made from it.
namespace orvanta::folders
{
enum class EntryKind
{
    files,
    folders,
    filesAndFolders
};

/** True when `folder` is a folder, links followed. (JUCE's File::isDirectory tests a mode bit
    that sockets share, so it takes a socket for a folder.) */
bool isFolder (const juce::File& folder);

/** Whether a listing shows an entry of this name (its bytes as the system gives them): only a
    name that is well-formed UTF-8 and not made of dots only ("." and ".."). */
bool isListableName (const char* name, size_t length) noexcept;

/** The entries of `folder` (not what lies in its sub-folders) of the given kind, in the order
    the system lists them, hidden ones included. Names that are not well-formed UTF-8 are left
    out, and so are names made of dots only ("." and ".."), as JUCE's listing left them out.
    An entry is a folder when it is one, symbolic links followed; anything else (a FIFO, a
    socket, a broken link included) is a file. A folder that is missing or cannot be read has
    no entries. */
juce::Array<juce::File> listFolder (const juce::File& folder, EntryKind kind);
} // namespace orvanta::folders
