#include "ControlTestSupport.h"

#include "controls/TQ_PresetMenu.h"
#include "services/PresetFolderScan.h"
#include "support/MalformedFileNames.h"
#include "support/PresetTrees.h"
#include "support/SpecialFiles.h"
#include "support/TimeLimit.h"

#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace controltest;
using orvanta::TQ_PresetMenu;

namespace
{
/** One entry of a menu as the tests compare it: an item (id, text, ticked), a separator,
    or a sub-menu with its own entries. */
struct Entry
{
    enum Kind { item, separator, subMenu } kind;
    int id = 0;
    juce::String text;
    bool ticked = false;
    std::vector<Entry> children;

    bool operator== (const Entry& other) const
    {
        return kind == other.kind && id == other.id && text == other.text && ticked == other.ticked
            && children == other.children;
    }
};

Entry item (int id, const char* text, bool ticked = false) { return { Entry::item, id, text, ticked, {} }; }
Entry sub (const char* text, std::vector<Entry> children)  { return { Entry::subMenu, 0, text, false, std::move (children) }; }
Entry separator()                                           { return { Entry::separator, 0, {}, false, {} }; }

std::vector<Entry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<Entry> entries;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();

        if (i.isSeparator)
            entries.push_back (separator());
        else if (i.subMenu != nullptr)
            entries.push_back ({ Entry::subMenu, 0, i.text, i.isTicked, entriesOf (*i.subMenu) });
        else
            entries.push_back ({ Entry::item, i.itemID, i.text, i.isTicked, {} });
    }

    return entries;
}

std::ostream& operator<< (std::ostream& os, const Entry& e)
{
    if (e.kind == Entry::separator)
        return os << "---";

    if (e.kind == Entry::subMenu)
    {
        os << "[" << e.text << ":";
        for (const auto& c : e.children)
            os << " " << c;
        return os << "]";
    }

    return os << e.id << " " << e.text << (e.ticked ? " (ticked)" : "");
}

class PresetMenuTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("presets", "", false);
        root.createDirectory();
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions (root.getChildFile ("Locked").getFullPathName().toStdString(),
                                      std::filesystem::perms::owner_all, ignored);
        root.deleteRecursively (false);
        ControlTest::TearDown();
    }

    juce::File add (const juce::String& relativePath)
    {
        auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.create();
        return file;
    }

    juce::File folder (const juce::String& relativePath)
    {
        auto dir = root.getChildFile (relativePath);
        dir.createDirectory();
        return dir;
    }

    void link (const juce::String& relativePath, const juce::File& target)
    {
        std::filesystem::create_directory_symlink (target.getFullPathName().toStdString(),
                                                   root.getChildFile (relativePath).getFullPathName().toStdString());
    }

    /** The example tree: two presets whose names sort by number, and a folder among them. */
    void makeExampleTree()
    {
        add ("10 Pad.orp");
        add ("2 Lead.orp");
        add ("Bass/a.orp");
    }

    juce::File root;
    TQ_PresetMenu box;
};
} // namespace

TEST_F (PresetMenuTest, ExampleTreeIsNumberedDepthFirstInNaturalOrder)
{
    makeExampleTree();
    box.refreshPresetList (root);

    EXPECT_EQ (box.presetNames, juce::StringArray ({ "2 Lead", "10 Pad", "a" }));
    juce::StringArray paths;
    for (const char* p : { "2 Lead.orp", "10 Pad.orp", "Bass/a.orp" })
        paths.add (root.getChildFile (p).getFullPathName());
    EXPECT_EQ (box.presetPaths, paths);

    box.presetIndex = 0;
    const auto entries = entriesOf (box.createPresetPopup());
    const std::vector<Entry> expected { item (1, "2 Lead", true), item (2, "10 Pad"), sub ("Bass", { item (3, "a") }),
                                        separator(), item (-1, "Open presets folder") };
    EXPECT_EQ (entries, expected);
}

TEST_F (PresetMenuTest, TickFollowsPresetIndexAlsoInsideSubMenus)
{
    makeExampleTree();
    box.refreshPresetList (root);

    struct Case
    {
        int presetIndex;
        std::vector<Entry> expected;
    };

    const Case cases[] = {
        { 2, { item (1, "2 Lead"), item (2, "10 Pad"), sub ("Bass", { item (3, "a", true) }), separator(), item (-1, "Open presets folder") } },
        { 1, { item (1, "2 Lead"), item (2, "10 Pad", true), sub ("Bass", { item (3, "a") }), separator(), item (-1, "Open presets folder") } },
        { 9, { item (1, "2 Lead"), item (2, "10 Pad"), sub ("Bass", { item (3, "a") }), separator(), item (-1, "Open presets folder") } },
    };

    for (const auto& c : cases)
    {
        box.presetIndex = c.presetIndex;
        EXPECT_EQ (entriesOf (box.createPresetPopup()), c.expected) << "presetIndex " << c.presetIndex;
    }
}

TEST_F (PresetMenuTest, OnlyPresetFilesAreItemsAndEveryFolderIsASubMenu)
{
    add ("Loud.ORP");
    add ("notes.txt");
    add ("Archive.orp/inner.orp");   // a folder named like a preset
    folder ("Empty");
    add (".hidden.orp");
    box.refreshPresetList (root);
    box.presetIndex = -5;

    const std::vector<Entry> expected { item (1, ".hidden"), sub ("Archive.orp", { item (2, "inner") }),
                                        sub ("Empty", {}), item (3, "Loud"), separator(),
                                        item (-1, "Open presets folder") };
    EXPECT_EQ (entriesOf (box.createPresetPopup()), expected);
    EXPECT_EQ (box.presetNames, juce::StringArray ({ ".hidden", "inner", "Loud" }));
}

TEST_F (PresetMenuTest, EmptyOrMissingFolderGivesOnlyTheOpenFolderItem)
{
    for (const auto& folderToScan : { root, root.getChildFile ("does not exist"), juce::File() })
    {
        box.refreshPresetList (folderToScan);
        EXPECT_TRUE (box.presetPaths.isEmpty());
        EXPECT_EQ (entriesOf (box.createPresetPopup()), (std::vector<Entry> { item (-1, "Open presets folder") }))
            << folderToScan.getFullPathName();
    }
}

TEST_F (PresetMenuTest, ShownNameCarriesTheModifiedMark)
{
    makeExampleTree();
    box.refreshPresetList (root);

    struct Case
    {
        int presetIndex;
        bool modified;
        const char* shown;
    };

    for (const auto& c : { Case { 2, true, "a*" }, Case { 2, false, "a" }, Case { 0, true, "2 Lead*" },
                           Case { 7, true, "*" }, Case { -1, false, "" } })
    {
        box.presetIndex = c.presetIndex;
        box.setPresetModified (c.modified);
        EXPECT_EQ (box.getText(), c.shown);
    }

    // A preset in no entry shows its own name, with the mark as well.
    box.showUnlisted ("Verse Delay");
    EXPECT_EQ (box.presetIndex, TQ_PresetMenu::noEntry);
    EXPECT_EQ (box.getText(), "Verse Delay");
    box.setPresetModified (true);
    EXPECT_EQ (box.getText(), "Verse Delay*");
    EXPECT_EQ (TQ_PresetMenu::nextPresetIndex (TQ_PresetMenu::noEntry, 3), 0);
    EXPECT_EQ (TQ_PresetMenu::previousPresetIndex (TQ_PresetMenu::noEntry, 3), 2);
}

TEST_F (PresetMenuTest, EveryOpeningReplacesTheListsWithWhatIsThere)
{
    makeExampleTree();
    box.refreshPresetList (root);
    root.getChildFile ("Bass/a.orp").deleteFile();

    // The next opening lists what is left, in the menu and in the lists alike: stepping
    // through them never meets a preset that has gone.
    EXPECT_EQ (entriesOf (box.createPresetPopup()).size(), 5u);
    EXPECT_EQ (box.presetNames, juce::StringArray ({ "2 Lead", "10 Pad" }));
    juce::StringArray pathsLeft;
    pathsLeft.add (root.getChildFile ("2 Lead.orp").getFullPathName());
    pathsLeft.add (root.getChildFile ("10 Pad.orp").getFullPathName());
    EXPECT_EQ (box.presetPaths, pathsLeft);

    // A preset added from outside shows in the lists from the next opening on.
    add ("3 Keys.orp");
    box.createPresetPopup();
    EXPECT_EQ (box.presetNames, juce::StringArray ({ "2 Lead", "3 Keys", "10 Pad" }));
    EXPECT_EQ (box.presetPaths.size(), 3);

    box.refreshPresetList (root);
    EXPECT_EQ (box.presetNames, juce::StringArray ({ "2 Lead", "3 Keys", "10 Pad" }));
}

TEST_F (PresetMenuTest, ChosenItemDesignatesItsEntryAndNotifiesOnce)
{
    struct Watcher : public juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox* b) override { texts.add (b->getText()); }
        juce::StringArray texts;
    } watcher;

    makeExampleTree();
    box.refreshPresetList (root);
    box.addListener (&watcher);
    box.presetIndex = 0;
    box.setText ("2 Lead", juce::dontSendNotification);

    TQ_PresetMenu::presetMenuResult (3, &box);
    EXPECT_EQ (box.presetIndex, 2);
    EXPECT_TRUE (pumpUntil ([&] { return watcher.texts.size() == 1; }));
    EXPECT_EQ (watcher.texts[0], "a");

    // Dismissing changes nothing; the same plain name again sends no notification.
    TQ_PresetMenu::presetMenuResult (0, &box);
    TQ_PresetMenu::presetMenuResult (3, &box);
    pumpPending (100);
    EXPECT_EQ (box.presetIndex, 2);
    EXPECT_EQ (watcher.texts.size(), 1);

    // With the modified mark shown, choosing the same preset does notify.
    box.setPresetModified (true);
    pumpPending (100);
    watcher.texts.clear();
    TQ_PresetMenu::presetMenuResult (3, &box);
    EXPECT_TRUE (pumpUntil ([&] { return watcher.texts.size() == 1; }));
    EXPECT_EQ (watcher.texts[0], "a");

    box.removeListener (&watcher);
}

// The designated preset is a file, not a position: every scan finds it again by its path, so
// presets added or removed before it never move the tick or the designation to another file.
TEST_F (PresetMenuTest, AScanFindsTheDesignatedPresetAgainByItsPath)
{
    makeExampleTree();
    box.refreshPresetList (root);
    const auto pad = root.getChildFile ("10 Pad.orp");
    box.showPreset (pad, "10 Pad", true);
    EXPECT_EQ (box.presetIndex, 1);
    EXPECT_EQ (box.getText(), "10 Pad*");

    const auto ticked = [this]
    {
        const auto entries = entriesOf (box.createPresetPopup());
        for (const auto& e : entries)
            if (e.ticked)
                return e.text;
        return juce::String ("(none)");
    };

    add ("1 Keys.orp");
    EXPECT_EQ (ticked(), "10 Pad");
    EXPECT_EQ (box.presetIndex, 2);

    pad.deleteFile();
    EXPECT_EQ (ticked(), "(none)");
    EXPECT_EQ (box.presetIndex, TQ_PresetMenu::noEntry);
    EXPECT_EQ (box.getText(), "10 Pad*") << "shown by its name";

    add ("10 Pad.orp");
    EXPECT_EQ (ticked(), "10 Pad") << "the same file again";
    EXPECT_EQ (box.presetIndex, 2);

    box.showPreset (juce::File(), "Project", false);
    EXPECT_EQ (box.presetIndex, TQ_PresetMenu::noEntry);
    EXPECT_EQ (box.getText(), "Project");
    EXPECT_EQ (ticked(), "(none)");

    // A choice goes to the listener, by its index in the lists as they stand; the box itself
    // designates nothing.
    int chosen = -9;
    box.onPresetChosen = [&chosen] (int index) { chosen = index; };
    TQ_PresetMenu::presetMenuResult (3, &box);
    EXPECT_EQ (chosen, 2);
    EXPECT_EQ (box.presetIndex, TQ_PresetMenu::noEntry);
    box.onPresetChosen = nullptr;
}

TEST_F (PresetMenuTest, PreviousAndNextWrapAroundTheList)
{
    struct Case
    {
        int current, count, previous, next;
    };

    const Case cases[] = {
        { 0, 5, 4, 1 },
        { 3, 5, 2, 4 },
        { 4, 5, 3, 0 },
        { 2, 5, 1, 3 },
        { 7, 5, 0, 0 },    // past the end
        { 5, 5, 4, 0 },
        { -1, 5, 4, 0 },
        { -3, 5, 4, 4 },
        { 0, 0, -1, 0 },   // empty list: nothing before, entry 0 (no file) after
        { 0, 1, 0, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (TQ_PresetMenu::previousPresetIndex (c.current, c.count), c.previous) << c.current << " of " << c.count;
        EXPECT_EQ (TQ_PresetMenu::nextPresetIndex (c.current, c.count), c.next) << c.current << " of " << c.count;
    }

    makeExampleTree();
    box.refreshPresetList (root);
    box.selectPreset (TQ_PresetMenu::previousPresetIndex (0, box.presetNames.size()));
    EXPECT_EQ (box.presetIndex, 2);
    EXPECT_EQ (box.getText(), "a");
}

TEST_F (PresetMenuTest, LinksBackToAnAncestorOrItselfDoNotLoop)
{
    add ("Factory/1 Warm.orp");
    add ("Factory/Deep/2 Dark.orp");
    link ("Factory/Deep/up", root);                          // back to the root
    link ("Factory/self", root.getChildFile ("Factory"));    // to its own folder
    link ("Shortcut", root.getChildFile ("Factory/Deep"));   // a second way to a folder

    box.refreshPresetList (root);

    // A folder shows once: a link to a folder on the way down (the folder itself or one above
    // it), and a second way to a folder shown elsewhere, show as empty entries.
    EXPECT_EQ (box.presetNames.joinIntoString ("|"), "1 Warm|2 Dark");
    EXPECT_EQ (box.presetPaths[1], root.getChildFile ("Factory/Deep/2 Dark.orp").getFullPathName());
    box.presetIndex = -1;
    const std::vector<Entry> expected {
        sub ("Factory", { item (1, "1 Warm"), sub ("Deep", { item (2, "2 Dark"), sub ("up", {}) }), sub ("self", {}) }),
        sub ("Shortcut", {}),
        separator(), item (-1, "Open presets folder")
    };
    EXPECT_EQ (entriesOf (box.createPresetPopup()), expected);
}

// A folder of the presets tree shows where it lies, also when a link to it sorts first; a
// folder outside the tree shows at the first link to it in menu order. Every other way to a
// folder is an empty entry.
TEST_F (PresetMenuTest, EachFolderShowsOnceWhereItLiesOrAtTheFirstLinkToIt)
{
    const auto outside = root.getSiblingFile (root.getFileName() + " outside");
    ASSERT_TRUE (outside.getChildFile ("o.orp").create());
    struct Remover { juce::File folder; ~Remover() { folder.deleteRecursively (false); } } remover { outside };

    add ("Factory/1 Warm.orp");
    add ("Factory/Deep/2 Dark.orp");
    link ("A Favourites", root.getChildFile ("Factory"));   // sorts before the real folder
    add ("X/x.orp");
    add ("Y/y.orp");
    link ("X/to Y", root.getChildFile ("Y"));               // two folders linked to each other
    link ("Y/to X", root.getChildFile ("X"));
    link ("Ext 1", outside);                                // a folder outside, linked twice
    link ("Factory/Deep/Ext 0", outside);

    box.refreshPresetList (root);
    box.presetIndex = 2;

    const std::vector<Entry> expected {
        sub ("A Favourites", {}),
        sub ("Ext 1", { item (1, "o") }),
        sub ("Factory", { item (2, "1 Warm"), sub ("Deep", { item (3, "2 Dark", true), sub ("Ext 0", {}) }) }),
        sub ("X", { sub ("to Y", {}), item (4, "x") }),
        sub ("Y", { sub ("to X", {}), item (5, "y") }),
        separator(), item (-1, "Open presets folder")
    };
    EXPECT_EQ (entriesOf (box.createPresetPopup()), expected);
    EXPECT_EQ (box.presetNames.joinIntoString ("|"), "o|1 Warm|2 Dark|x|y");
    EXPECT_EQ (box.presetPaths[0], root.getChildFile ("Ext 1/o.orp").getFullPathName());
    EXPECT_EQ (box.presetPaths[1], root.getChildFile ("Factory/1 Warm.orp").getFullPathName());
}

TEST_F (PresetMenuTest, UnreadableFolderIsAnEmptyEntry)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the super-user";

    add ("1 First.orp");
    add ("Locked/hidden.orp");
    std::filesystem::permissions (root.getChildFile ("Locked").getFullPathName().toStdString(),
                                  std::filesystem::perms::none);

    box.refreshPresetList (root);
    EXPECT_EQ (box.presetNames, juce::StringArray ({ "1 First" }));
    box.presetIndex = -1;
    EXPECT_EQ (entriesOf (box.createPresetPopup()),
               (std::vector<Entry> { item (1, "1 First"), sub ("Locked", {}), separator(), item (-1, "Open presets folder") }));
}

TEST_F (PresetMenuTest, ThousandsOfPresetsAreAllListedInNumberOrder)
{
    constexpr int count = 3000;
    std::vector<int> order (count);
    std::iota (order.begin(), order.end(), 1);
    std::shuffle (order.begin(), order.end(), std::mt19937 (7));

    for (int n : order)
        add ("Bulk/Preset " + juce::String (n) + ".orp");

    box.refreshPresetList (root);
    ASSERT_EQ (box.presetNames.size(), count);

    for (int i = 0; i < count; ++i)
        ASSERT_EQ (box.presetNames[i], "Preset " + juce::String (i + 1));

    const auto entries = entriesOf (box.createPresetPopup());
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].children.size(), (size_t) count);
    EXPECT_EQ (entries[0].children.back(), item (count, "Preset 3000"));
}

// Folders and preset files whose names are not well-formed UTF-8 (as an unpacked preset pack
// may hold), at the top and inside a folder, are left out of the menu and of the lists the
// previous and next buttons go through; everything else is listed as usual.
TEST_F (PresetMenuTest, MalformedNamesAreLeftOut)
{
    add ("1 Warm.orp");
    add ("Factory/2 Dark.orp");

    testsupport::RawNamedEntries raw;   // goes before TearDown deletes the tree through JUCE

    for (const auto& folderBytes : { testsupport::pathBytes (root), testsupport::pathBytes (root.getChildFile ("Factory")) })
    {
        for (const auto& c : testsupport::malformedNames())
        {
            SCOPED_TRACE (c.what);
            ASSERT_FALSE (raw.file (folderBytes, c.bytes + ".orp").empty());
            const auto malformedFolder = raw.folder (folderBytes, c.bytes);
            ASSERT_FALSE (malformedFolder.empty());
            ASSERT_FALSE (raw.file (malformedFolder, "3 Bright.orp").empty());
        }
    }

    box.refreshPresetList (root);

    EXPECT_EQ (box.presetNames, juce::StringArray ({ "1 Warm", "2 Dark" }));
    juce::StringArray paths;
    paths.add (root.getChildFile ("1 Warm.orp").getFullPathName());
    paths.add (root.getChildFile ("Factory/2 Dark.orp").getFullPathName());
    EXPECT_EQ (box.presetPaths, paths);

    box.presetIndex = 1;
    const std::vector<Entry> expected { item (1, "1 Warm"), sub ("Factory", { item (2, "2 Dark", true) }),
                                        separator(), item (-1, "Open presets folder") };
    EXPECT_EQ (entriesOf (box.createPresetPopup()), expected);
}

namespace
{
/** The number of nested sub-menus from `entries` down to the deepest one. */
int subMenuDepth (const std::vector<Entry>& entries)
{
    int depth = 0;

    for (const auto* level = &entries;;)
    {
        const auto sub = std::find_if (level->begin(), level->end(), [] (const Entry& e) { return e.kind == Entry::subMenu; });

        if (sub == level->end())
            return depth;

        ++depth;
        level = &sub->children;
    }
}
} // namespace

// A pack whose folders link to the next one twice: each folder shows once, where it lies, and
// every link to a folder that the menu shows elsewhere is an empty entry.
TEST_F (PresetMenuTest, ALinkedPackShowsEveryFolderOnce)
{
    constexpr int folders = 15;
    ASSERT_TRUE (testsupport::makeLinkedPack (testsupport::pathBytes (root), folders));

    juce::PopupMenu menu;
    box.presetIndex = -1;
    testsupport::finishWithin (std::chrono::seconds (10), "scanning the linked pack", [&]
    {
        box.refreshPresetList (root);
        menu = box.createPresetPopup();
    });

    std::vector<Entry> expected;
    juce::StringArray names, paths;

    for (int n = 1; n <= folders; ++n)
    {
        const auto name = juce::String (n).paddedLeft ('0', 2);
        names.add (name);
        paths.add (root.getChildFile (name + "/" + name + ".orp").getFullPathName());
        std::vector<Entry> inside { item (n, name.toRawUTF8()) };

        if (n < folders)
        {
            inside.push_back (sub ("a", {}));
            inside.push_back (sub ("b", {}));
        }

        expected.push_back (sub (name.toRawUTF8(), inside));
    }

    expected.push_back (separator());
    expected.push_back (item (-1, "Open presets folder"));

    EXPECT_EQ (box.presetNames, names);
    EXPECT_EQ (box.presetPaths, paths);
    EXPECT_EQ (entriesOf (menu), expected);
}

// Links to the whole file system inside the presets folder: the scan ends within its limits,
// and the presets folder's own presets are listed.
TEST_F (PresetMenuTest, LinksToTheWholeFileSystemEndTheScanWithinItsLimits)
{
    add ("1 First.orp");
    add ("zz Last.orp");
    link ("all", juce::File ("/"));

    if (juce::File ("/proc/self").isDirectory())
        link ("proc", juce::File ("/proc"));

    juce::PopupMenu menu;
    testsupport::finishWithin (std::chrono::seconds (60), "scanning a link to the root folder", [&]
    {
        box.refreshPresetList (root);
        menu = box.createPresetPopup();
    });

    ASSERT_GE (box.presetNames.size(), 2);
    EXPECT_LE (box.presetNames.size(), orvanta::presetscan::menuLimits.presets);
    EXPECT_EQ (box.presetNames[0], "1 First");
    EXPECT_EQ (box.presetPaths[box.presetPaths.size() - 1], root.getChildFile ("zz Last.orp").getFullPathName());

    const auto entries = entriesOf (menu);
    ASSERT_GE (entries.size(), 3u);
    EXPECT_EQ (entries[1].text, "all");
    EXPECT_FALSE (entries[1].children.empty());
}

// 2,000 folders, each inside the one before and each with one preset, are all listed.
TEST_F (PresetMenuTest, ThousandsOfNestedFoldersAreListedInFull)
{
    constexpr int depth = 2000;
    ASSERT_TRUE (testsupport::makeNestedFolders (testsupport::pathBytes (root), depth));

    juce::PopupMenu menu;
    testsupport::finishWithin (std::chrono::seconds (10), "scanning 2,000 nested folders", [&]
    {
        box.refreshPresetList (root);
        box.presetIndex = 0;
        menu = box.createPresetPopup();
    });

    // A folder's sub-folder "d" comes before its preset "p", so the deepest preset is the first.
    juce::String deepest = root.getFullPathName();

    for (int level = 0; level < depth; ++level)
        deepest << "/d";

    ASSERT_EQ (box.presetNames.size(), depth);
    EXPECT_EQ (box.presetPaths[0], deepest + "/p.orp");
    EXPECT_EQ (box.presetPaths[depth - 1], root.getChildFile ("d/p.orp").getFullPathName());
    EXPECT_EQ (box.presetNames.joinIntoString (""), juce::String::repeatedString ("p", depth));

    const auto entries = entriesOf (menu);
    EXPECT_EQ (subMenuDepth (entries), depth);

    const std::vector<Entry>* level = &entries;
    for (int i = 0; i < depth; ++i)
        level = &level->front().children;

    EXPECT_EQ (*level, (std::vector<Entry> { item (1, "p", true) }));
    EXPECT_TRUE (testsupport::removeNestedFolders (testsupport::pathBytes (root), depth));
}

// Only regular files (links followed) with the preset extension are presets: a FIFO, a socket,
// a broken link, a link to a FIFO and a link that leads round in a circle are not, and no
// file is opened to find that out.
TEST_F (PresetMenuTest, OnlyRegularFilesArePresetsAndNoneIsOpened)
{
    add ("Real/real.orp");
    add ("Real/plain.ORP");
    const auto bytes = [this] (const char* name) { return root.getChildFile (name).getFullPathName().toStdString(); };

    using testsupport::SpecialEntry;
    using testsupport::SpecialKind;
    const SpecialEntry fifo (root.getChildFile ("x.orp"), SpecialKind::fifo);
    const SpecialEntry brokenLink (root.getChildFile ("y.orp"), SpecialKind::brokenLink);
    const SpecialEntry linkToFifo (root.getChildFile ("f.orp"), SpecialKind::linkToFifo);
    const SpecialEntry socketFile (root.getChildFile ("s.orp"), SpecialKind::socket);   // JUCE could not delete it

    for (const auto* entry : { &fifo, &brokenLink, &linkToFifo, &socketFile })
        ASSERT_TRUE (entry->made) << entry->file.getFileName();

    ASSERT_EQ (::symlink (bytes ("loop.orp").c_str(), bytes ("loop.orp").c_str()), 0);
    ASSERT_EQ (::symlink (bytes ("Real/real.orp").c_str(), bytes ("z.orp").c_str()), 0);

    // Every file opened in the two folders while the menu scans them.
    const int watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE (watch, 0);
    ASSERT_GE (::inotify_add_watch (watch, bytes ("").c_str(), IN_OPEN), 0);
    ASSERT_GE (::inotify_add_watch (watch, bytes ("Real").c_str(), IN_OPEN), 0);

    juce::PopupMenu menu;
    box.presetIndex = -1;
    testsupport::finishWithin (std::chrono::seconds (10), "scanning special files", [&]
    {
        box.refreshPresetList (root);
        menu = box.createPresetPopup();
    });

    juce::StringArray opened;
    alignas (inotify_event) char events[4096];

    for (ssize_t length; (length = ::read (watch, events, sizeof (events))) > 0;)
    {
        for (const char* p = events; p < events + length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (p);

            if ((event->mask & IN_ISDIR) == 0)
                opened.add (event->len > 0 ? event->name : "?");

            p += sizeof (inotify_event) + event->len;
        }
    }

    ::close (watch);

    EXPECT_TRUE (opened.isEmpty()) << opened.joinIntoString (", ");
    EXPECT_EQ (box.presetNames, juce::StringArray ({ "plain", "real", "z" }));
    EXPECT_EQ (box.presetPaths[2], root.getChildFile ("z.orp").getFullPathName());
    EXPECT_EQ (entriesOf (menu), (std::vector<Entry> { sub ("Real", { item (1, "plain"), item (2, "real") }), item (3, "z"),
                                                       separator(), item (-1, "Open presets folder") }));
}

// The natural order of full paths, for names that tell it apart from plainer orders: blanks
// before everything (also at the start of a name), punctuation by code, then digits and
// letters with digit runs by value, letters regardless of case; folders and files interleaved.
// The folder "Pack 12" checks that what comes before a name (digits, a blank) does not change
// the order of the names inside.
TEST_F (PresetMenuTest, PlainTreesKeepTheirNaturalOrder)
{
    // The full paths are compared, extension included: "a b.orp", "a.b.orp", "a.orp", "a1.orp".
    const char* const namesInOrder[] = {
        " lead",         // a blank at the start of a name comes before anything
        "#1",
        "-dash",
        "_under",
        "~tilde",
        "\xc3\x84rger",  // in the C locale, letters beyond ASCII count as punctuation
        "\xc3\xa9t\xc3\xa9",
        "007",           // a digit run that starts with 0 is compared digit by digit
        "2 Lead",
        "7",
        "10 Pad",
        "a b",           // a blank comes before punctuation
        "a.b",
        "a",
        "a1",
        "A2",
        "a10",
        "b 1/",          // folders among the files
        "b2",
        "b10/",
        "Bass",
        "file (1)",
        "file (2)",
        "file (10)",
        "track 9 z",
        "Track 10 a",
        "z",
    };

    for (const auto* folder : { "", "Pack 12/" })
    {
        for (const auto* name : namesInOrder)
        {
            // Joined as text: getChildFile would read a leading "~" as a home folder.
            const auto path = root.getFullPathName() + "/" + folder + juce::String::fromUTF8 (name);
            const auto file = juce::File::createFileWithoutCheckingPath (path.endsWithChar ('/') ? path + "inner.orp" : path + ".orp");
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.create()) << file.getFullPathName();
        }
    }

    box.refreshPresetList (root);
    box.presetIndex = -1;

    // Menu order is depth first: the items inside "Pack 12" come where the folder sorts, after
    // "file (10)" and before "track 9 z".
    int nextId = 1;
    std::function<std::vector<Entry> (bool)> expectedIn = [&] (bool atTop)
    {
        std::vector<Entry> entries;

        for (const auto* name : namesInOrder)
        {
            const auto text = juce::String::fromUTF8 (name);

            if (atTop && text == "track 9 z")
                entries.push_back ({ Entry::subMenu, 0, "Pack 12", false, expectedIn (false) });

            if (text.endsWithChar ('/'))
                entries.push_back ({ Entry::subMenu, 0, text.dropLastCharacters (1), false, { item (nextId++, "inner") } });
            else
                entries.push_back ({ Entry::item, nextId++, text, false, {} });
        }

        return entries;
    };

    auto top = expectedIn (true);
    top.push_back (separator());
    top.push_back (item (-1, "Open presets folder"));
    EXPECT_EQ (entriesOf (box.createPresetPopup()), top);

    // The lists follow the menu, and every full path comes strictly after the one before.
    ASSERT_EQ (box.presetPaths.size(), 2 * (int) std::size (namesInOrder));
    for (int i = 1; i < box.presetPaths.size(); ++i)
        EXPECT_LT (box.presetPaths[i - 1].compareNatural (box.presetPaths[i], false), 0) << box.presetPaths[i];
}
