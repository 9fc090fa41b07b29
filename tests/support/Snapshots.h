#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures written for a reviewer: PNGs in the build tree's test-output folder
// (LUNAPORT_TEST_OUTPUT_DIR), one sub-folder per area.
namespace testsupport
{
inline juce::File snapshotFolder (const juce::String& area)
{
    auto path = juce::SystemStats::getEnvironmentVariable ("LUNAPORT_TEST_OUTPUT_DIR", {});

   #ifdef LUNAPORT_TEST_OUTPUT_DIR
    if (path.isEmpty())
        path = LUNAPORT_TEST_OUTPUT_DIR;
   #endif

    juce::File folder (path.isNotEmpty() ? path : juce::File::getCurrentWorkingDirectory().getFullPathName());
    folder = folder.getChildFile (area);
    folder.createDirectory();
    return folder;
}

/** Writes the image as `<area>/<name>` (".png" added when missing) and returns the file. */
inline juce::File writeSnapshot (const juce::Image& image, const juce::String& area, const juce::String& name)
{
    auto file = snapshotFolder (area).getChildFile (name.endsWithIgnoreCase (".png") ? name : name + ".png");
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}
} // namespace testsupport
