#include "controls/TQ_PresetMenu.h"
#include "services/PresetFolderScan.h"

#include "tests/support/PresetTrees.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// The preset menu's scan of the presets folder, timed as the menu runs it: refreshPresetList
// (when the editor opens and after every save or delete) and the popup that every click
// builds (createPresetPopup, as showPopup does), each on a tree of its own:
//
//   plain   a library of 10,000 presets in 245 folders (factory, user and pack folders), with
//           a read-me and a picture in every pack
//   linked  a pack of 15 folders, each with one preset and two links to the next folder
//   nested  2,000 folders, each inside the one before, each with one preset
//   wide    2,000 folders side by side, each with one preset: what nested costs without depth
//   root    a link to "/" beside two presets: the scan ends at its limits
//
// Each row prints what the menu lists (presets, and folders as sub-menus), what the scan read
// (folders, and names in them), and the time per listed entry; "x plain" is that time over the
// plain library's. The trees are made in a fresh temporary folder, removed at the end.
//
// Usage: preset_scan_bench [--reps=N] [ROW...]
//   ROW     runs only the named rows (plain, linked, nested, wide, root)
//   --reps  runs of each step, the fastest counts (default 5); fewer when runs are slow:
//           repeating stops once the runs of a step took more than 5 s together

namespace
{
struct Row
{
    const char* name;
    std::function<bool (const std::string& folder)> make;
};

bool makeFile (const std::string& path)
{
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (fd < 0)
        return false;

    ::close (fd);
    return true;
}

bool makeFolder (const std::string& path)
{
    std::error_code error;
    return std::filesystem::create_directory (path, error);
}

/** Preset names as a library holds them: words and numbers, so that the natural order has
    digit runs and blanks to compare. */
std::string presetName (int n)
{
    static const char* const adjectives[] = { "Dark", "Warm", "Bright", "Wide", "Dusty", "Slow", "Broken", "Deep", "Soft", "Metal" };
    static const char* const nouns[] = { "Hall", "Plate", "Room", "Echo", "Tape", "Spring", "Cave", "Chamber", "Shimmer", "Dub" };
    return std::string (adjectives[(n * 7) % 10]) + " " + nouns[(n * 3) % 10] + " " + std::to_string (n % 97 + 1) + "-" + std::to_string (n) + ".orp";
}

/** 10,000 presets: 12 factory categories of 50, 20 user projects of 20, 30 packs of 6 categories
    of 50; 245 folders in all. */
bool makePlainLibrary (const std::string& root)
{
    static const char* const categories[] = { "Ambience", "Delays", "Dub", "Halls", "Lo-Fi", "Modulated",
                                              "Pads", "Plates", "Rhythmic", "Rooms", "Springs", "Tape" };
    int n = 0;
    bool made = makeFolder (root + "/Factory") && makeFolder (root + "/User") && makeFolder (root + "/Packs");

    for (const auto* category : categories)
    {
        const auto folder = root + "/Factory/" + category;
        made = made && makeFolder (folder);

        for (int i = 0; i < 50 && made; ++i)
            made = makeFile (folder + "/" + presetName (n++));
    }

    for (int project = 1; project <= 20 && made; ++project)
    {
        const auto folder = root + "/User/Project " + std::to_string (project);
        made = makeFolder (folder);

        for (int i = 0; i < 20 && made; ++i)
            made = makeFile (folder + "/" + presetName (n++));
    }

    for (int pack = 1; pack <= 30 && made; ++pack)
    {
        const auto packFolder = root + "/Packs/Pack " + std::to_string (pack);
        made = makeFolder (packFolder) && makeFile (packFolder + "/read me.txt") && makeFile (packFolder + "/cover.png");

        for (int c = 0; c < 6 && made; ++c)
        {
            const auto folder = packFolder + "/" + categories[(pack + c) % 12];
            made = makeFolder (folder);

            for (int i = 0; i < 50 && made; ++i)
                made = makeFile (folder + "/" + presetName (n++));
        }
    }

    return made && n == 10000;
}

bool makeSideBySide (const std::string& root)
{
    for (int n = 1; n <= 2000; ++n)
    {
        const auto folder = root + "/" + std::to_string (n);

        if (! makeFolder (folder) || ! makeFile (folder + "/p.orp"))
            return false;
    }

    return true;
}

bool makeRootLink (const std::string& root)
{
    return makeFile (root + "/1 First.orp") && makeFile (root + "/zz Last.orp") && ::symlink ("/", (root + "/all").c_str()) == 0;
}

struct Counts
{
    int presets = 0, subMenus = 0;
};

/** What a scan reads, counted on a scan of its own. */
struct Reads : public orvanta::presetscan::Visitor
{
    void enterFolder (const juce::String&) override {}
    void leaveFolder() override {}
    void addPreset (const juce::String&, const juce::String&) override {}
};

void count (const juce::PopupMenu& menu, Counts& counts)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.subMenu != nullptr)
        {
            ++counts.subMenus;
            count (*item.subMenu, counts);
        }
        else if (item.itemID > 0)
        {
            ++counts.presets;
        }
    }
}

/** The fastest of at most `reps` runs of `step`, in seconds. */
double fastest (int reps, const std::function<void()>& step)
{
    double best = 1.0e30, total = 0.0;

    for (int i = 0; i < reps && total < 5.0; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        best = std::min (best, seconds);
        total += seconds;
    }

    return best;
}
} // namespace

int main (int argc, char** argv)
{
    int reps = 5;
    std::vector<std::string> wanted;

    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp (argv[i], "--reps=", 7) == 0 && std::atoi (argv[i] + 7) > 0)
            reps = std::atoi (argv[i] + 7);
        else if (argv[i][0] != '-')
            wanted.emplace_back (argv[i]);
        else
        {
            std::fprintf (stderr, "usage: preset_scan_bench [--reps=N] [plain] [linked] [nested] [wide] [root]\n");
            return 2;
        }
    }

    const std::vector<Row> rows {
        { "plain", makePlainLibrary },
        { "linked", [] (const std::string& root) { return testsupport::makeLinkedPack (root, 15); } },
        { "nested", [] (const std::string& root) { return testsupport::makeNestedFolders (root, 2000); } },
        { "wide", makeSideBySide },
        { "root", makeRootLink },
    };

    const auto work = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("lunaport-preset-scan-bench", {}, false);

    if (! work.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", work.getFullPathName().toRawUTF8());
        return 1;
    }

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        double plainPerEntry[2] = { 0.0, 0.0 };

        std::printf ("Preset menu scan, fastest of at most %d runs; per entry = time / (presets + sub-menus listed)\n\n", reps);
        std::printf ("%-7s %8s %9s %9s %8s | %11s %13s %8s | %11s %13s %8s\n", "tree", "presets", "sub-menus",
                     "read: dirs", "names", "refresh ms", "us per entry", "x plain", "popup ms", "us per entry", "x plain");

        for (const auto& row : rows)
        {
            if (! wanted.empty() && std::find (wanted.begin(), wanted.end(), row.name) == wanted.end())
                continue;

            const auto folder = work.getChildFile (row.name);

            if (! folder.createDirectory() || ! row.make (folder.getFullPathName().toStdString()))
            {
                std::fprintf (stderr, "cannot make the %s tree in %s\n", row.name, folder.getFullPathName().toRawUTF8());
                result = 1;
                break;
            }

            orvanta::TQ_PresetMenu box;
            box.presetIndex = 0;

            const double refresh = fastest (reps, [&] { box.refreshPresetList (folder); });
            juce::PopupMenu menu;
            const double popup = fastest (reps, [&] { menu = box.createPresetPopup(); });

            Counts counts;
            count (menu, counts);
            const double entries = std::max (1, counts.presets + counts.subMenus);
            const double perEntry[2] = { refresh / entries * 1.0e6, popup / entries * 1.0e6 };

            if (std::strcmp (row.name, "plain") == 0)
                std::copy (perEntry, perEntry + 2, plainPerEntry);

            const auto versusPlain = [&] (int i) { return plainPerEntry[i] > 0.0 ? perEntry[i] / plainPerEntry[i] : 0.0; };

            Reads reads;
            const auto totals = orvanta::presetscan::scan (folder, orvanta::TQ_PresetMenu::presetExtension, reads);

            std::printf ("%-7s %8d %9d %9d %8d | %11.2f %13.3f %8.2f | %11.2f %13.3f %8.2f%s\n", row.name, counts.presets,
                         counts.subMenus, totals.folders, totals.names, refresh * 1.0e3, perEntry[0], versusPlain (0),
                         popup * 1.0e3, perEntry[1], versusPlain (1), totals.endedEarly ? "  (limit)" : "");
            std::fflush (stdout);
        }
    }

    // Links are removed as links; what they lead to is left alone.
    std::error_code ignored;
    testsupport::removeNestedFolders (work.getChildFile ("nested").getFullPathName().toStdString(), 2000);
    std::filesystem::remove_all (work.getFullPathName().toStdString(), ignored);
    return result;
}
