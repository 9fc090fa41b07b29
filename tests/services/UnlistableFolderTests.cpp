#include <gtest/gtest.h>

#include "services/RegularFiles.h"
#include "services/XmlFiles.h"

#include "support/UnlistableFolder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Presets, the settings file and the newsfeed store may live in a folder that the user may write
// into and enter but not list: another account's drop folder (mode 0733) or one's own of mode
// 0300. Writing a file there needs no listing, and the product's reader opens the file by its
// path, which needs none either.
TEST (UnlistableFolder, FilesAreWrittenThereAndReadBack)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("unlistable", "", false);
    ASSERT_TRUE (folder.createDirectory());

    const auto inPlace = folder.getChildFile ("Lunaport VX417.ors");
    ASSERT_TRUE (inPlace.replaceWithText ("old settings"));

    juce::XmlElement preset ("LunaportVX417_Preset");
    preset.setAttribute ("presetName", "Drop");

    const struct
    {
        const char* what;
        juce::File file;
        std::function<bool (const juce::File&)> write;
        std::string expected;
    } cases[] = {
        { "a new file", folder.getChildFile ("newsfeed.xml"),
          [] (const juce::File& f) { return orvanta::regularfiles::replaceFileWith (f, "new bytes"); }, "new bytes" },
        { "a file in place", inPlace,
          [] (const juce::File& f) { return orvanta::regularfiles::replaceFileWith (f, "new settings"); }, "new settings" },
        { "a preset document", folder.getChildFile ("Drop.orp"),
          [&] (const juce::File& f) { return orvanta::xmlfiles::writeDocument (preset, f); }, preset.toString().toStdString() },
    };

    struct Outcome
    {
        bool written = false;
        std::optional<std::string> readBack;
    };

    std::vector<Outcome> outcomes (std::size (cases));
    std::string whyNot;

    {
        testsupport::UnlistableFolder unlistable (folder);
        whyNot = unlistable.runWithoutListing ([&]
        {
            for (size_t i = 0; i < outcomes.size(); ++i)
            {
                outcomes[i].written = cases[i].write (cases[i].file);
                outcomes[i].readBack = orvanta::regularfiles::readRegularFile (cases[i].file, 1 << 20);
            }
        });
    }

    if (! whyNot.empty())
    {
        folder.deleteRecursively();
        GTEST_SKIP() << whyNot;
    }

    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        EXPECT_TRUE (outcomes[i].written);
        EXPECT_EQ (outcomes[i].readBack, std::optional<std::string> (cases[i].expected));
        EXPECT_EQ (cases[i].file.loadFileAsString().toStdString(), cases[i].expected);
    }

    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3) << "no temporary file left";
    folder.deleteRecursively();
}
