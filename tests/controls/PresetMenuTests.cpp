#include "ControlTestSupport.h"

#include "controls/TQ_PresetMenu.h"
#include "support/MalformedFileNames.h"

#include <filesystem>
#include <numeric>
#include <random>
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
}

TEST_F (PresetMenuTest, ListsKeepOldEntriesUntilRefreshed)
{
    makeExampleTree();
    box.refreshPresetList (root);
    root.getChildFile ("Bass/a.orp").deleteFile();

    // The next opening numbers fewer items but does not shorten the lists.
    EXPECT_EQ (entriesOf (box.createPresetPopup()).size(), 5u);
    EXPECT_EQ (box.presetNames.size(), 3);
    EXPECT_EQ (box.presetNames[2], "a");

    // A preset added from outside shows in the lists from the next opening on.
    add ("3 Keys.orp");
    box.createPresetPopup();
    EXPECT_EQ (box.presetNames, juce::StringArray ({ "2 Lead", "3 Keys", "10 Pad" }));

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

    // A link to a folder on the way down (the folder itself or one above it) shows as an
    // empty entry; a second way to a folder elsewhere is no loop and lists it in full.
    EXPECT_EQ (box.presetNames.joinIntoString ("|"), "1 Warm|2 Dark|2 Dark");
    EXPECT_EQ (box.presetPaths[2], root.getChildFile ("Shortcut/2 Dark.orp").getFullPathName());
    box.presetIndex = -1;
    const std::vector<Entry> expected {
        sub ("Factory", { item (1, "1 Warm"), sub ("Deep", { item (2, "2 Dark"), sub ("up", {}) }), sub ("self", {}) }),
        sub ("Shortcut", { item (3, "2 Dark"), sub ("up", {}) }),
        separator(), item (-1, "Open presets folder")
    };
    EXPECT_EQ (entriesOf (box.createPresetPopup()), expected);
}

TEST_F (PresetMenuTest, AFolderReachedFirstThroughALinkIsStillListedInFull)
{
    add ("Factory/1 Warm.orp");
    add ("Factory/Deep/2 Dark.orp");
    link ("A Favourites", root.getChildFile ("Factory"));   // sorts before the real folder
    add ("X/x.orp");
    add ("Y/y.orp");
    link ("X/to Y", root.getChildFile ("Y"));               // two folders linked to each other
    link ("Y/to X", root.getChildFile ("X"));

    box.refreshPresetList (root);
    box.presetIndex = 2;

    const std::vector<Entry> expected {
        sub ("A Favourites", { item (1, "1 Warm"), sub ("Deep", { item (2, "2 Dark") }) }),
        sub ("Factory", { item (3, "1 Warm", true), sub ("Deep", { item (4, "2 Dark") }) }),
        sub ("X", { sub ("to Y", { sub ("to X", {}), item (5, "y") }), item (6, "x") }),
        sub ("Y", { sub ("to X", { sub ("to Y", {}), item (7, "x") }), item (8, "y") }),
        separator(), item (-1, "Open presets folder")
    };
    EXPECT_EQ (entriesOf (box.createPresetPopup()), expected);
    EXPECT_EQ (box.presetNames.joinIntoString ("|"), "1 Warm|2 Dark|1 Warm|2 Dark|y|x|x|y");
    EXPECT_EQ (box.presetPaths[2], root.getChildFile ("Factory/1 Warm.orp").getFullPathName());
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
