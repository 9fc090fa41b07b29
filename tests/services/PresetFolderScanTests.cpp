#include <gtest/gtest.h>

#include "services/PresetFolderScan.h"

#include "ServiceTestSupport.h"
#include "support/PresetTrees.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include <string>
#include <vector>

using namespace servicetests;
namespace presetscan = orvanta::presetscan;

namespace
{
/** The tree as the scan hands it over, as text: "name.orp", "[Folder: ...]". */
struct Recorder : public presetscan::Visitor
{
    void enterFolder (const juce::String& name) override { tokens.add ("[" + name + ":"); }
    void leaveFolder() override { tokens.add ("]"); }

    void addPreset (const juce::String& fileName, const juce::String& path) override
    {
        tokens.add (fileName);
        paths.add (path);
    }

    juce::String text() const
    {
        juce::String joined;

        for (const auto& token : tokens)
            joined << (joined.isEmpty() || token == "]" ? "" : " ") << token;

        return joined;
    }

    juce::StringArray tokens, paths;
};

int sign (int order)
{
    return (order > 0) - (order < 0);
}

juce::File makeFile (const juce::File& root, const char* relativePath)
{
    const auto file = root.getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    file.create();
    return file;
}
} // namespace

// Names compared by their keys come in the order of their full paths in one folder, for names
// where comparing the bare names would not: blanks at the start, digit runs, case, punctuation,
// and whatever the folder's own path holds (digits, blanks). Names the natural order finds equal
// come by their characters.
TEST (PresetFolderScan, SortKeysOrderNamesAsTheirFullPathsAre)
{
    const char* const names[] = { "a", " a", "  a", "\ta", "A", "a b", "a  b", "a.b", "a1", "a01", "a001b", "a1b",
                                  "007", "7", "07 x", "10", "2", "-", "_x", "~y", "#", "PAD.orp", "Pad.orp",
                                  "pad.ORP", "x 9", "x 10", "x9", "\xc3\xa9t\xc3\xa9", "", "1 2 3", "1 23" };
    const char* const folders[] = { "/p/", "/tmp/x 12/", "/9/", "/a b /", "/" };

    for (const auto* folder : folders)
    {
        for (const auto* a : names)
        {
            for (const auto* b : names)
            {
                const auto nameA = juce::String::fromUTF8 (a), nameB = juce::String::fromUTF8 (b);
                const auto keyA = presetscan::sortKeyOf (nameA), keyB = presetscan::sortKeyOf (nameB);
                const auto paths = sign ((folder + nameA).compareNatural (folder + nameB, false));
                const auto keys = sign (keyA.compareNatural (keyB, false));
                ASSERT_EQ (keys, paths) << folder << " '" << a << "' '" << b << "'";

                const bool expected = paths != 0 ? paths < 0 : nameA.compare (nameB) < 0;
                ASSERT_EQ (presetscan::comesFirst (keyA, keyB), expected) << folder << " '" << a << "' '" << b << "'";
            }
        }
    }

    // The bare names would not do: a blank at the start of a whole text does not count.
    EXPECT_EQ (juce::String (" a").compareNatural ("a", false), 0);
    EXPECT_LT (presetscan::sortKeyOf (" a").compareNatural (presetscan::sortKeyOf ("a"), false), 0);
}

// Small limits on a small tree: "1.orp", A/a.orp, B/b.orp, B/C/c.orp, "z.orp". What was read
// shows; what was not, as empty folders.
TEST (PresetFolderScan, LimitsEndTheScanAndWhatWasReadShows)
{
    TemporaryFolder temp;
    const auto& root = temp.get();

    for (const auto* path : { "1.orp", "A/a.orp", "B/b.orp", "B/C/c.orp", "z.orp" })
        makeFile (root, path);

    struct Case
    {
        const char* what;
        presetscan::Limits limits;
        const char* shown;
        int foldersRead;
        bool endedEarly;
    };

    const Case cases[] = {
        { "none reached", { 4, 5, 100 }, "1.orp [A: a.orp] [B: b.orp [C: c.orp]] z.orp", 4, false },
        { "folders", { 2, 5, 100 }, "1.orp [A: a.orp] [B:] z.orp", 2, true },
        { "presets", { 4, 3, 100 }, "1.orp [A: a.orp] [B: b.orp [C:]]", 4, true },
        // The root's four names, then A's one: B is not read.
        { "names", { 4, 5, 5 }, "1.orp [A: a.orp] [B:] z.orp", 2, true },
    };

    for (const auto& c : cases)
    {
        Recorder recorder;
        const auto totals = presetscan::scan (root, ".orp", recorder, c.limits);
        EXPECT_EQ (recorder.text(), c.shown) << c.what;
        EXPECT_EQ (totals.folders, c.foldersRead) << c.what;
        EXPECT_EQ (totals.endedEarly, c.endedEarly) << c.what;
        EXPECT_LE (totals.presets, c.limits.presets) << c.what;
        EXPECT_LE (totals.names, c.limits.names) << c.what;
    }
}

// Every folder of a linked pack is read once: 15 folders and the root, and the names in them.
TEST (PresetFolderScan, EachFolderIsReadOnce)
{
    TemporaryFolder temp;
    ASSERT_TRUE (testsupport::makeLinkedPack (temp.get().getFullPathName().toStdString(), 15));

    Recorder recorder;
    const auto totals = presetscan::scan (temp.get(), ".orp", recorder);

    EXPECT_EQ (totals.folders, 16);
    EXPECT_EQ (totals.names, 15 + 14 * 3 + 1);
    EXPECT_EQ (totals.presets, 15);
    EXPECT_FALSE (totals.endedEarly);
    EXPECT_TRUE (recorder.text().startsWith ("[01: 01.orp [a:] [b:]] [02: 02.orp [a:] [b:]]")) << recorder.text();
}

// A link to the root folder of the file system ends the scan at the menu's limits.
TEST (PresetFolderScan, ALinkToTheWholeFileSystemEndsAtTheLimits)
{
    TemporaryFolder temp;
    makeFile (temp.get(), "1 First.orp");
    ASSERT_EQ (::symlink ("/", temp.get().getChildFile ("all").getFullPathName().toRawUTF8()), 0);

    Recorder recorder;
    const auto totals = presetscan::scan (temp.get(), ".orp", recorder);

    EXPECT_LE (totals.folders, presetscan::menuLimits.folders);
    EXPECT_LE (totals.names, presetscan::menuLimits.names);
    EXPECT_LE (totals.presets, presetscan::menuLimits.presets);
    EXPECT_TRUE (recorder.text().startsWith ("1 First.orp [all: ")) << recorder.text().substring (0, 200);

    // With a small limit on folders it ends there, having read that many.
    Recorder small;
    const auto few = presetscan::scan (temp.get(), ".orp", small, { 50, 1000, 100000 });
    EXPECT_TRUE (few.endedEarly);
    EXPECT_EQ (few.folders, 50);
}

// A folder whose full path would reach PATH_MAX bytes is shown empty: the system would refuse
// it by that path, and the paths of presets below it could not be opened.
TEST (PresetFolderScan, FoldersBeyondTheLongestPathAreEmpty)
{
    TemporaryFolder temp;
    const auto& root = temp.get();
    const std::string name (200, 'n');

    // Nested folders of 200-byte names, each with a preset, until their paths pass PATH_MAX by
    // far (made relative to the folder above: the system refuses such paths whole).
    const auto rootBytes = root.getFullPathName().toStdString();
    const auto rootLength = (int) rootBytes.size();
    const int depth = (PATH_MAX + 600 - rootLength) / 201 + 1;
    int reachable = 0;

    for (int level = 1; level <= depth; ++level)
        reachable += rootLength + level * 201 < PATH_MAX ? 1 : 0;

    ASSERT_TRUE (testsupport::makeNestedFolders (rootBytes, depth, name.c_str()));
    ASSERT_GT (reachable, 10);
    ASSERT_LT (reachable, depth - 1);

    Recorder recorder;
    const auto totals = presetscan::scan (root, ".orp", recorder);

    EXPECT_EQ (totals.folders, reachable + 1);
    EXPECT_EQ (totals.presets, reachable);
    ASSERT_EQ (recorder.paths.size(), reachable);
    EXPECT_LT (recorder.paths[0].getNumBytesAsUTF8(), (size_t) PATH_MAX + 6);
    EXPECT_TRUE (recorder.text().contains ("[" + juce::String (name) + ":]")) << "the first folder too deep shows empty";
    EXPECT_TRUE (testsupport::removeNestedFolders (rootBytes, depth, name.c_str()));
}

// A scan of 2,000 nested folders holds few descriptors at a time: it lists them all with
// no more than 40 descriptors free.
TEST (PresetFolderScan, DeepTreesNeedFewDescriptors)
{
    constexpr int depth = 2000;
    TemporaryFolder temp;
    const auto rootBytes = temp.get().getFullPathName().toStdString();
    ASSERT_TRUE (testsupport::makeNestedFolders (rootBytes, depth));

    rlimit before {};
    ASSERT_EQ (::getrlimit (RLIMIT_NOFILE, &before), 0);

    // New descriptors take the lowest free numbers: the limit goes just past the 40th free one.
    rlimit tight = before;
    int freeNumbers = 0;

    for (int fd = 0; fd < (int) std::min<rlim_t> (before.rlim_cur, 65536) && freeNumbers < 40; ++fd)
    {
        if (::fcntl (fd, F_GETFD) == -1)
        {
            ++freeNumbers;
            tight.rlim_cur = (rlim_t) fd + 1;
        }
    }

    ASSERT_EQ (freeNumbers, 40);
    ASSERT_EQ (::setrlimit (RLIMIT_NOFILE, &tight), 0);

    Recorder recorder;
    const auto totals = presetscan::scan (temp.get(), ".orp", recorder);
    ::setrlimit (RLIMIT_NOFILE, &before);

    EXPECT_EQ (totals.folders, depth + 1);
    EXPECT_EQ (totals.presets, depth);
    EXPECT_TRUE (testsupport::removeNestedFolders (rootBytes, depth));
}

// Deep down, a folder with more than one sub-folder is opened again after the first one to
// reach the next: at every level of 300 there is a second folder "e" beside the way on "d".
TEST (PresetFolderScan, FoldersDeepDownWithSeveralSubFoldersAreAllRead)
{
    constexpr int depth = 300;
    TemporaryFolder temp;
    const auto rootBytes = temp.get().getFullPathName().toStdString();
    int fd = ::open (rootBytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    juce::StringArray expected;
    juce::String path = temp.get().getFullPathName();

    for (int level = 0; level < depth; ++level)
    {
        ASSERT_EQ (::mkdirat (fd, "d", 0755), 0);
        ASSERT_EQ (::mkdirat (fd, "e", 0755), 0);
        ASSERT_GE (::close (::openat (fd, "e/q.orp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644)), 0);
        const int next = ::openat (fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close (fd);
        fd = next;
        ASSERT_GE (fd, 0);
    }

    ::close (fd);

    // Menu order: "d" first, so the deepest "e" comes first.
    for (int level = depth; level > 0; --level)
        expected.add (path + juce::String::repeatedString ("/d", level - 1) + "/e/q.orp");

    Recorder recorder;
    const auto totals = presetscan::scan (temp.get(), ".orp", recorder);

    EXPECT_EQ (totals.folders, 2 * depth + 1);
    EXPECT_EQ (recorder.paths, expected);

    // Removed from the bottom up through "..": the paths are too long for JUCE.
    fd = ::open (rootBytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    for (int level = 0; level < depth && fd >= 0; ++level)
    {
        const int next = ::openat (fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close (fd);
        fd = next;
    }

    for (int level = 0; level < depth && fd >= 0; ++level)
    {
        const int up = ::openat (fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close (fd);
        fd = up;
        EXPECT_EQ (::unlinkat (fd, "d", AT_REMOVEDIR), 0);
        EXPECT_EQ (::unlinkat (fd, "e/q.orp", 0), 0);
        EXPECT_EQ (::unlinkat (fd, "e", AT_REMOVEDIR), 0);
    }

    ::close (fd);
}
