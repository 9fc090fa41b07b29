#pragma once

#include <juce_core/juce_core.h>

namespace orvanta::initpreset
{
/** Name of the preset every new instance starts from (file "00 - INIT.orp"). */
inline constexpr const char* presetName = "00 - INIT";

/** The first "00 - INIT.orp" found in an immediate sub-folder of the presets folder, in the
    order the directory listing returns the sub-folders; File() when there is none. Files lying
    directly in the presets folder and deeper sub-folders are not searched, and the name must
    match exactly (letter case included; the extension may be in any case). Folders and files
    whose names are not well-formed UTF-8 are passed over (folders::listFolder). */
juce::File findInitPresetFile (const juce::String& presetsPath);
} // namespace orvanta::initpreset
