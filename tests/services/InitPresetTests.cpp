#include <gtest/gtest.h>

#include "services/InitPreset.h"

#include "ServiceTestSupport.h"

#include <dirent.h>

using namespace servicetests;

namespace
{
juce::File makePresetFile (const juce::File& folder, const juce::String& fileName)
{
    folder.createDirectory();
    const auto file = folder.getChildFile (fileName);
    file.replaceWithText ("<LunaportVX417_Preset/>");
    return file;
}

/** The sub-folders in the order the operating system lists them (read without JUCE). */
std::vector<juce::String> subFoldersInListingOrder (const juce::File& folder)
{
    std::vector<juce::String> names;

    if (auto* dir = ::opendir (folder.getFullPathName().toRawUTF8()))
    {
        while (auto* entry = ::readdir (dir))
        {
            const juce::String name (entry->d_name);

            if (name != "." && name != ".." && folder.getChildFile (name).isDirectory())
                names.push_back (name);
        }

        ::closedir (dir);
    }

    return names;
}
} // namespace

TEST (InitPresetSearch, FirstListedSubFolderWins)
{
    TemporaryFolder presets;

    for (const auto* name : { "Factory", "Artists", "Zebra", "Ambient" })
        makePresetFile (presets.get().getChildFile (name), "00 - INIT.orp");

    const auto listed = subFoldersInListingOrder (presets.get());
    ASSERT_EQ (listed.size(), 4u);

    const auto found = orvanta::initpreset::findInitPresetFile (presets.get().getFullPathName() + "/");
    EXPECT_EQ (found, presets.get().getChildFile (listed.front()).getChildFile ("00 - INIT.orp"));

    // The presets path also works without its trailing separator.
    EXPECT_EQ (orvanta::initpreset::findInitPresetFile (presets.get().getFullPathName()), found);
}

TEST (InitPresetSearch, OnlyAnExactNameInAnImmediateSubFolderCounts)
{
    struct Case
    {
        const char* relativePath;
        bool found;
    };

    const std::vector<Case> cases {
        { "Factory/00 - INIT.orp", true },
        { "Factory/00 - init.orp", false },
        { "Factory/00 - Init.orp", false },
        { "Factory/00 - INIT.xml", false },
        { "Factory/00 - INIT 2.orp", false },
        { "00 - INIT.orp", false },
        { "Factory/Deeper/00 - INIT.orp", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.relativePath);
        TemporaryFolder presets;
        const auto file = presets.get().getChildFile (c.relativePath);
        makePresetFile (file.getParentDirectory(), file.getFileName());

        // A second, ordinary preset beside it never changes the outcome.
        makePresetFile (presets.get().getChildFile ("Factory"), "01 - Slapback.orp");

        const auto found = orvanta::initpreset::findInitPresetFile (presets.get().getFullPathName());
        EXPECT_EQ (found, c.found ? file : juce::File());
    }
}

TEST (InitPresetSearch, MissingOrRelativePresetsPathFindsNothing)
{
    TemporaryFolder temp;
    EXPECT_EQ (orvanta::initpreset::findInitPresetFile (temp.get().getChildFile ("missing").getFullPathName()), juce::File());

    // A relative path (from a hand-edited settings file) is never resolved against the working
    // directory, even when a matching tree lies there.
    makePresetFile (temp.get().getChildFile ("Presets/Factory"), "00 - INIT.orp");
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (temp.get().setAsCurrentWorkingDirectory());

    const auto fromRelative = orvanta::initpreset::findInitPresetFile ("Presets/");
    const auto fromEmpty = orvanta::initpreset::findInitPresetFile ("");

    previous.setAsCurrentWorkingDirectory();
    EXPECT_EQ (fromRelative, juce::File());
    EXPECT_EQ (fromEmpty, juce::File());
}
