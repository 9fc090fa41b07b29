#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"
#include "services/InitPreset.h"

#include "ServiceTestSupport.h"
#include "support/MalformedFileNames.h"

#include <algorithm>

using namespace servicetests;
using testsupport::malformedNames;
using testsupport::pathBytes;
using testsupport::rawListing;
using testsupport::RawNamedEntries;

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

    for (const auto& name : testsupport::rawListing (testsupport::pathBytes (folder)))
        if (folder.getChildFile (name).isDirectory())
            names.push_back (name);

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
        { "Factory/00 - INIT.ORP", true },   // the extension in any case, as JUCE's "*.orp" matched it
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

// A folder or preset file whose name is not well-formed UTF-8 (as an unpacked preset pack may
// hold) is passed over: the search neither crashes on it nor takes an INIT preset inside it.
TEST (InitPresetSearch, MalformedNamesAreSkippedAndTheInitPresetIsStillFound)
{
    const std::string presetText = "<LunaportVX417_Preset/>";
    int casesListingTheMalformedFolderFirst = 0;

    for (const auto& c : malformedNames())
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder presets;
        RawNamedEntries raw;   // goes before the folder, which JUCE deletes
        const auto root = pathBytes (presets.get());

        // Two well-formed folders made before and after the malformed one, which holds an INIT
        // preset of its own; whatever order the file system lists them in, the malformed
        // folder usually comes before the one listed last.
        ASSERT_TRUE (presets.get().getChildFile ("Factory").createDirectory());
        const auto malformedFolder = raw.folder (root, c.bytes);
        ASSERT_FALSE (malformedFolder.empty());
        ASSERT_FALSE (raw.file (malformedFolder, "00 - INIT.orp", presetText).empty());
        ASSERT_FALSE (raw.file (root, c.bytes + ".orp", presetText).empty());
        ASSERT_TRUE (presets.get().getChildFile ("User").createDirectory());

        const auto listing = rawListing (root);
        const auto position = [&] (const std::string& name) { return std::find (listing.begin(), listing.end(), name) - listing.begin(); };
        const std::string lastFolder = position ("Factory") > position ("User") ? "Factory" : "User";

        if (position (c.bytes) < position (lastFolder))
            ++casesListingTheMalformedFolderFirst;

        const auto initFolder = presets.get().getChildFile (lastFolder);
        ASSERT_FALSE (raw.file (pathBytes (initFolder), c.bytes + ".orp", presetText).empty());
        const auto initFile = makePresetFile (initFolder, "00 - INIT.orp");

        EXPECT_EQ (orvanta::initpreset::findInitPresetFile (presets.get().getFullPathName()), initFile);
    }

    // Otherwise no case has shown that a malformed folder listed first is passed over.
    EXPECT_GT (casesListingTheMalformedFolderFirst, 0);
}

TEST (InitPresetSearch, ProcessorStartsFromTheInitPresetAmongMalformedNames)
{
    TemporaryBaseFolder base;
    RawNamedEntries raw;
    const auto shipped = juce::File (LUNAPORT_SOURCE_DIR).getChildFile ("resources/presets/Factory/00 - INIT.orp");
    const auto initFile = base.presetsFolder().getChildFile ("Factory/00 - INIT.orp");
    ASSERT_TRUE (initFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (shipped.copyFileTo (initFile));

    const auto root = pathBytes (base.presetsFolder());
    const auto presetText = readBytes (shipped).toStdString();

    for (const auto& c : malformedNames())
    {
        SCOPED_TRACE (c.what);
        const auto folder = raw.folder (root, c.bytes);
        ASSERT_FALSE (folder.empty());
        ASSERT_FALSE (raw.file (folder, "00 - INIT.orp", presetText).empty());
        ASSERT_FALSE (raw.file (root, c.bytes + ".orp", presetText).empty());
        ASSERT_FALSE (raw.file (pathBytes (initFile.getParentDirectory()), c.bytes + ".orp", presetText).empty());
    }

    LunaportAudioProcessor processor;

    EXPECT_EQ (processor.pluginSettings->initPresetFile, initFile);
    EXPECT_EQ (processor.getPresetName(), "00 - INIT");
}
