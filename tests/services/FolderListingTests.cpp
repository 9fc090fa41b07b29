/*
 * Checks listFolder by building entries on disk, some through JUCE and some through
 * RawNamedEntries with raw byte names, then comparing the full paths it returns for each EntryKind
 * with what is expected. One test shows that entries whose names are not well-formed UTF-8 are
 * left out and everything else is listed. Another shows that the order follows the system's raw
 * listing and how links, sockets and pipes are classed as files or folders. The last shows that a
 * missing path, a file or an empty folder gives nothing.
 */
#include <gtest/gtest.h>

#include "services/FolderListing.h"

#include "ServiceTestSupport.h"
#include "support/MalformedFileNames.h"
#include "support/SpecialFiles.h"

#include <filesystem>
#include <memory>
#include <vector>

using namespace servicetests;
using orvanta::folders::EntryKind;
using orvanta::folders::listFolder;
using testsupport::malformedNames;
using testsupport::pathBytes;
using testsupport::rawListing;
using testsupport::RawNamedEntries;

namespace
{
// Every test runs each of these kinds, labelled by nameOf in failure messages.
constexpr EntryKind allKinds[] = { EntryKind::files, EntryKind::folders, EntryKind::filesAndFolders };

const char* nameOf (EntryKind kind)
{
    return kind == EntryKind::files ? "files" : kind == EntryKind::folders ? "folders" : "files and folders";
}

// Keeps the order listFolder returned, so an EXPECT_EQ against a StringArray also checks order and
// prints readable paths.
juce::StringArray pathsOf (const juce::Array<juce::File>& files)
{
    juce::StringArray paths;

    for (const auto& file : files)
        paths.add (file.getFullPathName());

    return paths;
}
} // namespace

TEST (FolderListing, MalformedNamesAreLeftOutAndEverythingElseIsListed)
{
    for (const auto& c : malformedNames())
    {
        SCOPED_TRACE (c.what);
        TemporaryFolder temp;
        RawNamedEntries raw;   // goes before the folder, which JUCE deletes
        const auto& folder = temp.get();

        ASSERT_TRUE (folder.getChildFile ("Good.orp").create());
        ASSERT_TRUE (folder.getChildFile ("Good Folder").createDirectory());
        // The malformed file carries the .orp extension so that only its name can keep it out.
        ASSERT_FALSE (raw.file (pathBytes (folder), c.bytes + ".orp").empty());
        // The well-formed Inner.orp inside the malformed folder never appears in expected.
        const auto malformedFolder = raw.folder (pathBytes (folder), c.bytes);
        ASSERT_FALSE (malformedFolder.empty());
        ASSERT_FALSE (raw.file (malformedFolder, "Inner.orp").empty());

        for (const auto kind : allKinds)
        {
            auto names = pathsOf (listFolder (folder, kind));
            // Order is not under test here, so both sides are sorted: case-sensitively, "Good
            // Folder" comes before "Good.orp" because a blank sorts before a dot, which is the
            // order expected is built in below.
            names.sort (false);

            juce::StringArray expected;

            if (kind != EntryKind::files)
                expected.add (folder.getChildFile ("Good Folder").getFullPathName());

            if (kind != EntryKind::folders)
                expected.add (folder.getChildFile ("Good.orp").getFullPathName());

            EXPECT_EQ (names, expected) << nameOf (kind);
        }
    }
}

TEST (FolderListing, EntriesComeInTheSystemsOrderAndFoldersAreFoldersOnly)
{
    enum Make { file, folder, linkToBank, linkToPreset, danglingLink, socket, fifo };
    enum Listed { asFile, asFolder, notListed };

    struct Case
    {
        std::string name;
        Make make;
        Listed listed;
    };

    const std::vector<Case> cases {
        { "Preset.orp", file, asFile },
        { "Bank", folder, asFolder },
        { ".hidden.orp", file, asFile },
        { ".Hidden Bank", folder, asFolder },
        { "Link to Bank", linkToBank, asFolder },
        { "Link to Preset.orp", linkToPreset, asFile },
        { "Dangling.orp", danglingLink, asFile },
        { "Socket", socket, asFile },                             // no folder, whatever JUCE's mode test says
        { "Pipe.orp", fifo, asFile },
        { "~Tilde.orp", file, asFile },                          // a name, not the home folder
        { "D\xC3\xA9j\xC3\xA0 \xE6\x97\xA5\xF0\x9F\x8E\xB9.orp", file, asFile },   // well-formed beyond ASCII
        { "...", folder, notListed },                             // dots only
        { malformedNames().front().bytes, folder, notListed },
        { malformedNames().back().bytes + ".orp", file, notListed },
    };

    TemporaryFolder temp;
    RawNamedEntries raw;
    const auto root = pathBytes (temp.get());
    std::vector<std::unique_ptr<testsupport::SpecialEntry>> specials;   // removed before the folder

    // Creates a socket or pipe whose owner stays in specials for the rest of the test, and returns
    // whether it was made.
    const auto special = [&] (const std::string& name, testsupport::SpecialKind kind)
    {
        specials.push_back (std::make_unique<testsupport::SpecialEntry> (temp.get().getChildFile (name), kind));
        return specials.back()->made;
    };

    for (const auto& c : cases)
    {
        std::error_code error;

        // The link cases report through error, checked after the switch; the others assert
        // directly.
        switch (c.make)
        {
            case file:         ASSERT_FALSE (raw.file (root, c.name).empty()) << c.name; break;
            case folder:       ASSERT_FALSE (raw.folder (root, c.name).empty()) << c.name; break;
            case linkToBank:   std::filesystem::create_directory_symlink (root + "/Bank", root + "/" + c.name, error); break;
            case linkToPreset: std::filesystem::create_symlink (root + "/Preset.orp", root + "/" + c.name, error); break;
            case danglingLink: std::filesystem::create_symlink (root + "/missing.orp", root + "/" + c.name, error); break;
            case socket:       ASSERT_TRUE (special (c.name, testsupport::SpecialKind::socket)); break;
            case fifo:         ASSERT_TRUE (special (c.name, testsupport::SpecialKind::fifo)); break;
        }

        ASSERT_FALSE (error) << c.name << ": " << error.message();
    }

    // Any name in the raw listing that no case made fails the test and is counted as not listed.
    const auto listedAs = [&] (const std::string& name)
    {
        for (const auto& c : cases)
            if (c.name == name)
                return c.listed;

        ADD_FAILURE() << "unexpected entry " << name;
        return notListed;
    };

    for (const auto kind : allKinds)
    {
        juce::StringArray expected;

        // Expected is built in rawListing order, so the comparison also checks that listFolder
        // keeps the system's order.
        for (const auto& name : rawListing (root))
        {
            const auto listed = listedAs (name);

            // With filesAndFolders every listed entry counts; otherwise an entry counts only when
            // being a folder matches asking for folders. For example "Link to Bank" with files
            // gives (true) == (false), so it is left out.
            if (listed != notListed && (kind == EntryKind::filesAndFolders || (listed == asFolder) == (kind == EntryKind::folders)))
                expected.add (juce::String::fromUTF8 (root.c_str()) + "/" + juce::String::fromUTF8 (name.c_str()));
        }

        EXPECT_EQ (pathsOf (listFolder (temp.get(), kind)), expected) << nameOf (kind);
    }
}

TEST (FolderListing, NothingToListGivesNoEntries)
{
    TemporaryFolder temp;
    const auto file = temp.get().getChildFile ("Preset.orp");
    ASSERT_TRUE (file.replaceWithText ("<LunaportVX417_Preset/>"));

    // A missing child, a path to a regular file and a default juce::File with an empty path.
    for (const auto& folder : { temp.get().getChildFile ("missing"), file, juce::File() })
        for (const auto kind : allKinds)
            EXPECT_TRUE (listFolder (folder, kind).isEmpty()) << folder.getFullPathName() << ", " << nameOf (kind);

    // An empty folder.
    ASSERT_TRUE (file.deleteFile());
    EXPECT_TRUE (listFolder (temp.get(), EntryKind::filesAndFolders).isEmpty());
}
