#pragma once

#include <juce_core/juce_core.h>

namespace art
{

// Gives a TrueType file a new family name: the family, full, unique and PostScript name
// records are rewritten (Windows and Mac records), every other record - the copyright and
// licence texts among them - is kept as it is. Table checksums and the file checksum are
// recomputed. Returns an empty block when the data is not a TrueType file it understands.
juce::MemoryBlock renameFontFamily (const juce::MemoryBlock& font, const juce::String& family,
                                    const juce::String& style);

} // namespace art
