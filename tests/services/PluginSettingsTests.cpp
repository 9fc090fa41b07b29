/*
 * Tests how plugin settings are loaded, rewritten and saved, and how the base folder is chosen
 * from the environment. loadPluginSettings reads the settings file under the base folder into a
 * PluginSettings record. Depending on the file's content it then leaves the file alone, rewrites
 * it from the record or replaces it with defaults; savePluginSettings writes the record back and
 * reports success. Each case gets its own TemporaryBaseFolder, and the environment cases get a
 * ScopedEnvironment, so no case sees another's files or variables. Hostile and large inputs are
 * loaded inside finishWithin, which bounds how long a load may take.
 */
#include <gtest/gtest.h>

#include "services/PluginFolders.h"
#include "services/PluginSettings.h"
#include "services/XmlFiles.h"

#include "ServiceTestSupport.h"
#include "support/LargeDocuments.h"
#include "support/TimeLimit.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <functional>

using namespace servicetests;

namespace
{
// Expected paths are built with this because the record's folder paths end in "/", while
// baseFolder has no trailing separator.
juce::String folderPath (const juce::File& folder)
{
    return folder.getFullPathName() + "/";
}

/** The fixture text with @BASE@ replaced by the temporary base folder. */
juce::String fixtureText (const juce::String& name, const juce::File& base)
{
    // Fixtures live in a "settings" subfolder of the folder given by the
    // LUNAPORT_SERVICES_FIXTURES macro.
    const auto file = juce::File (LUNAPORT_SERVICES_FIXTURES).getChildFile ("settings").getChildFile (name);
    // Substituting @BASE@ lets a fixture name folders inside the temporary base, so version-2.ors
    // can expect its presets path as base + "/Elsewhere/Presets/".
    return file.loadFileAsString().replace ("@BASE@", base.getFullPathName());
}

// The settings folder is created before the file is written, so the fixture sits where
// loadPluginSettings looks. A failing ASSERT here ends only this helper, not the calling test.
void writeSettingsFixture (const TemporaryBaseFolder& base, const juce::String& name)
{
    base.settingsFolder().createDirectory();
    ASSERT_TRUE (base.settingsFile().replaceWithText (fixtureText (name, base.get()), false, false, nullptr));
}

// Samples and IR folders sit under the maker folder in a subfolder named after the plugin; all
// four folder paths carry a trailing "/".
void expectDefaultFolders (const PluginSettings& settings, const TemporaryBaseFolder& base)
{
    EXPECT_EQ (settings.baseFolder, base.get().getFullPathName());
    EXPECT_EQ (settings.settingsPath, folderPath (base.settingsFolder()));
    EXPECT_EQ (settings.presetsPath, folderPath (base.presetsFolder()));
    EXPECT_EQ (settings.samplesPath, folderPath (base.makerFolder().getChildFile ("Samples/Lunaport VX417")));
    EXPECT_EQ (settings.irFilesPath, folderPath (base.makerFolder().getChildFile ("IRs/Lunaport VX417")));
}

/** The file holds exactly the record, in the attribute order of the settings file format. */
void expectFileMatchesRecord (const juce::File& file, const PluginSettings& settings)
{
    // Parses the file again, so the check is on what was actually written and not on the record in
    // memory.
    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "ORVPLG_1366977332_Plugin_Settings");

    // Attributes are compared by index, so the writer must emit exactly this order;
    // CUSTOM_SETTINGS children are not checked here.
    const juce::StringArray expectedNames { "pluginName", "settingsVersion", "presetsPath", "samplesPath",
                                            "settingsPath", "irFilesPath", "newsfeedDisabled",
                                            "usingLegacyParameters", "guiSizeSaved", "savedWidth", "savedHeight" };
    // The version is expected as "3" whatever fileSettingsVersion holds, so a rewrite always
    // stamps the current version. Flags are written as "1"/"0" and sizes as plain integers.
    const juce::StringArray expectedValues { "Lunaport VX417", "3", settings.presetsPath, settings.samplesPath,
                                             settings.settingsPath, settings.irFilesPath,
                                             settings.newsfeedDisabled ? "1" : "0",
                                             settings.usingLegacyParameters ? "1" : "0",
                                             settings.guiSizeSaved ? "1" : "0",
                                             juce::String (settings.savedWidth), juce::String (settings.savedHeight) };

    // Checking the count first keeps getAttributeName (i) in range below, and it makes any extra
    // attribute fail.
    ASSERT_EQ (root->getNumAttributes(), expectedNames.size());

    for (int i = 0; i < expectedNames.size(); ++i)
    {
        EXPECT_EQ (root->getAttributeName (i), expectedNames[i]);
        EXPECT_EQ (root->getAttributeValue (i), expectedValues[i]) << expectedNames[i];
    }
}

/** The file is in the XML library's default text format: UTF-8 declaration, CR LF line ends,
    attributes wrapped at 60 characters (re-serialising the parsed document gives the same bytes). */
void expectDefaultTextFormat (const juce::File& file)
{
    // readBytes comes from ServiceTestSupport and is compared as a String.
    const auto text = readBytes (file);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // After every CR LF is removed, no lone LF may remain, so every line end in the file is CR LF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);

    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    // Re-serialising with the library's default options must reproduce the text byte for byte, so
    // any other wrapping or spacing fails.
    EXPECT_EQ (root->toString(), text);
}
} // namespace

// With no settings file present, only the settings folder and file appear; the presets, Samples
// and IRs folders are left uncreated.
TEST (PluginSettings, FirstStartCreatesOnlyTheSettingsFolderAndAFileWithDefaults)
{
    TemporaryBaseFolder base;
    PluginSettings settings;
    loadPluginSettings (settings);

    expectDefaultFolders (settings, base);
    EXPECT_EQ (settings.fileSettingsVersion, 3);
    EXPECT_TRUE (base.settingsFile().existsAsFile());
    EXPECT_FALSE (base.presetsFolder().exists());
    EXPECT_FALSE (base.makerFolder().getChildFile ("Samples").exists());
    EXPECT_FALSE (base.makerFolder().getChildFile ("IRs").exists());

    // The Save dialog falls back to the presets folder even though that folder does not exist yet,
    // and no User folder is made for it.
    EXPECT_EQ (settings.lastPresetSaveFile, base.presetsFolder());
    EXPECT_FALSE (base.presetsFolder().getChildFile ("User").exists());

    // The default window size is 960 by 540, with every flag off.
    EXPECT_EQ (settings.savedWidth, 960);
    EXPECT_EQ (settings.savedHeight, 540);
    EXPECT_FALSE (settings.newsfeedDisabled || settings.guiSizeSaved || settings.usingLegacyParameters);

    expectFileMatchesRecord (base.settingsFile(), settings);
    expectDefaultTextFormat (base.settingsFile());

    // A record with no custom values writes a root without children.
    const auto root = juce::parseXML (base.settingsFile());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumChildElements(), 0);
}

// Loads each fixture into a fresh base folder, checks the record, then checks what became of the
// file according to the case's FileAfter.
TEST (PluginSettings, ExistingFilesAreReadRewrittenOrLeftAloneByTheirContent)
{
    // The three outcomes a load can have on an existing file.
    enum class FileAfter
    {
        unchanged,
        rewrittenFromRecord,
        replacedWithDefaults
    };

    struct Case
    {
        const char* fixture;
        FileAfter fileAfter;
        // The check receives the base folder because expected paths depend on where the temporary
        // base lies.
        std::function<void (const PluginSettings&, const TemporaryBaseFolder&)> check;
    };

    const std::vector<Case> cases {
        { "version-2.ors", FileAfter::rewrittenFromRecord,
          [] (const PluginSettings& s, const TemporaryBaseFolder& base)
          {
              // The version-2 file is read into the record and then rewritten, being older than 3.
              // Its settingsPath is expected to be the default settings folder rather than a value
              // from the file.
              EXPECT_EQ (s.fileSettingsVersion, 2);
              EXPECT_EQ (s.presetsPath, base.get().getFullPathName() + "/Elsewhere/Presets/");
              EXPECT_EQ (s.settingsPath, folderPath (base.settingsFolder()));
              EXPECT_EQ (s.savedWidth, 1200);
              EXPECT_EQ (s.savedHeight, 675);
              EXPECT_TRUE (s.guiSizeSaved);
              EXPECT_TRUE (s.newsfeedDisabled);
              EXPECT_FALSE (s.usingLegacyParameters);
          } },
        { "no-version.ors", FileAfter::rewrittenFromRecord,
          [] (const PluginSettings& s, const TemporaryBaseFolder& base)
          {
              // A file without settingsVersion reads as version 0, counts as older and is
              // rewritten.
              EXPECT_EQ (s.fileSettingsVersion, 0);
              EXPECT_EQ (s.savedWidth, 1000);
              EXPECT_EQ (s.presetsPath, folderPath (base.presetsFolder()));
          } },
        { "version-7.ors", FileAfter::unchanged,
          [] (const PluginSettings& s, const TemporaryBaseFolder& base)
          {
              // A file from a newer version is read in full but left byte for byte as it is.
              EXPECT_EQ (s.fileSettingsVersion, 7);
              EXPECT_EQ (s.presetsPath, base.get().getFullPathName() + "/Future/Presets/");
              EXPECT_EQ (s.samplesPath, base.get().getFullPathName() + "/Future/Samples/");
              EXPECT_EQ (s.irFilesPath, base.get().getFullPathName() + "/Future/IRs/");
              EXPECT_TRUE (s.newsfeedDisabled);
              EXPECT_TRUE (s.usingLegacyParameters);
              EXPECT_FALSE (s.guiSizeSaved);
              EXPECT_EQ (s.savedWidth, 1698);
              EXPECT_EQ (s.savedHeight, 601);
          } },
        { "foreign-plugin.ors", FileAfter::unchanged,
          [] (const PluginSettings& s, const TemporaryBaseFolder& base)
          {
              // A settings root from another plugin gives the defaults, and the file is not
              // touched.
              expectDefaultFolders (s, base);
              EXPECT_EQ (s.fileSettingsVersion, 3);
              EXPECT_EQ (s.savedWidth, 960);
              EXPECT_FALSE (s.guiSizeSaved);
          } },
        { "legacy-root.ors", FileAfter::replacedWithDefaults,
          [] (const PluginSettings& s, const TemporaryBaseFolder& base)
          {
              // A complete legacy file is not read for values; it is replaced with a default
              // record.
              expectDefaultFolders (s, base);
              EXPECT_EQ (s.savedWidth, 960);
              EXPECT_EQ (s.savedHeight, 540);
              EXPECT_FALSE (s.guiSizeSaved);
          } },
        { "legacy-root-damaged.ors", FileAfter::unchanged,
          [] (const PluginSettings& s, const TemporaryBaseFolder& base)
          {
              // A damaged legacy file gives defaults, and the file stays as it was.
              expectDefaultFolders (s, base);
              EXPECT_EQ (s.savedWidth, 960);
          } },
        { "empty-presets-path.ors", FileAfter::unchanged,
          [] (const PluginSettings& s, const TemporaryBaseFolder&)
          {
              // An empty presets path is kept empty rather than replaced by the default.
              EXPECT_TRUE (s.presetsPath.isEmpty());
              // No folder to start the Save dialog in: an empty path is never taken as the
              // working directory.
              EXPECT_EQ (s.lastPresetSaveFile, juce::File());
          } },
        { "custom-values.ors", FileAfter::unchanged,
          [] (const PluginSettings& s, const TemporaryBaseFolder&)
          {
              // Custom values keep their file order (zeta, alpha, gamma), not alphabetical order.
              ASSERT_EQ (s.customSettings.size(), 3);
              EXPECT_EQ (s.customSettings[0].name, "zeta");
              EXPECT_EQ (s.customSettings[0].value, 2.5);
              EXPECT_EQ (s.customSettings[1].name, "alpha");
              EXPECT_EQ (s.customSettings[1].value, -0.125);
              EXPECT_EQ (s.customSettings[2].name, "gamma");
              EXPECT_EQ (s.customSettings[2].value, 0.0);
          } },
        { "damaged.ors", FileAfter::unchanged,
          [] (const PluginSettings& s, const TemporaryBaseFolder& base)
          {
              // An unreadable file gives defaults and is left in place.
              expectDefaultFolders (s, base);
              EXPECT_EQ (s.savedWidth, 960);
          } },
    };

    for (const auto& c : cases)
    {
        // SCOPED_TRACE adds the fixture name to every failure reported inside this iteration.
        SCOPED_TRACE (c.fixture);
        TemporaryBaseFolder base;
        writeSettingsFixture (base, c.fixture);
        // Snapshot taken before loading, so "unchanged" can be checked byte for byte.
        const auto before = readBytes (base.settingsFile());

        PluginSettings settings;
        loadPluginSettings (settings);

        c.check (settings, base);

        switch (c.fileAfter)
        {
            case FileAfter::unchanged:
                EXPECT_EQ (readBytes (base.settingsFile()), before);
                break;

            case FileAfter::rewrittenFromRecord:
                // A rewrite must hold exactly the record's values, in the library's default text
                // format.
                expectFileMatchesRecord (base.settingsFile(), settings);
                expectDefaultTextFormat (base.settingsFile());
                break;

            case FileAfter::replacedWithDefaults:
                // The replaced file must differ from the legacy text and match the default record;
                // its text format is not checked in this branch.
                EXPECT_NE (readBytes (base.settingsFile()), before);
                expectFileMatchesRecord (base.settingsFile(), settings);
                break;
        }
    }
}

// Saves after a load and checks that custom values from the file are written back as one child, in
// the order they were read.
TEST (PluginSettings, CustomValuesSurviveARewriteInTheirOrder)
{
    TemporaryBaseFolder base;
    writeSettingsFixture (base, "custom-values.ors");

    PluginSettings settings;
    loadPluginSettings (settings);

    // What the settings dialog's Save does: change an option, write the record.
    settings.guiSizeSaved = true;
    // savePluginSettings reports success as a bool; a refused write returns false.
    EXPECT_TRUE (savePluginSettings (settings));

    const auto root = juce::parseXML (base.settingsFile());
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (root->getBoolAttribute ("guiSizeSaved"));
    // Exactly one child is expected: CUSTOM_SETTINGS, holding every custom value as an attribute.
    ASSERT_EQ (root->getNumChildElements(), 1);

    const auto* custom = root->getChildElement (0);
    EXPECT_EQ (custom->getTagName(), "CUSTOM_SETTINGS");
    ASSERT_EQ (custom->getNumAttributes(), 3);
    EXPECT_EQ (custom->getAttributeName (0), "zeta");
    EXPECT_EQ (custom->getAttributeName (1), "alpha");
    EXPECT_EQ (custom->getAttributeName (2), "gamma");
    EXPECT_EQ (custom->getDoubleAttribute ("zeta"), 2.5);
    EXPECT_EQ (custom->getDoubleAttribute ("alpha"), -0.125);
    EXPECT_EQ (custom->getDoubleAttribute ("gamma"), 0.0);

    // A second load from the saved file must give the same names, values and order.
    PluginSettings reread;
    loadPluginSettings (reread);
    ASSERT_EQ (reread.customSettings.size(), 3);
    EXPECT_EQ (reread.customSettings[1].name, "alpha");
    EXPECT_EQ (reread.customSettings[1].value, -0.125);
}

// Settings files that hung every instance in its constructor, reached undefined behaviour or an
// assertion of the previous reader: read (or left alone) within seconds, numbers with their value.
TEST (PluginSettings, HostileFilesAreReadOrLeftAloneWithinATimeLimit)
{
    // Every document built from this head declares version 7, newer than the current 3, so a
    // readable one is never rewritten. That lets every case expect the file unchanged.
    const juce::String head = "<ORVPLG_1366977332_Plugin_Settings pluginName=\"Lunaport VX417\" settingsVersion=\"7\"";

    struct Case
    {
        const char* name;
        juce::String text;
        std::function<void (const PluginSettings&)> check;
    };

    // Cases whose root is not a readable settings document expect the default width 960. Cases
    // that stay readable expect their values: 1200 despite the processing instruction and text, 0
    // for out-of-range custom numbers, and clamped integers.
    const std::vector<Case> cases {
        { "processing instruction and text inside an element", "<a><?x?>b</a>",
          [] (const PluginSettings& s) { EXPECT_EQ (s.savedWidth, 960); } },
        { "the same inside a settings document", head + " savedWidth=\"1200\"><?x?>b</ORVPLG_1366977332_Plugin_Settings>",
          [] (const PluginSettings& s) { EXPECT_EQ (s.savedWidth, 1200); } },
        { "entity reader that swallows a quote", juce::String ("<_ d=\"&\"/>;\"><?" "?>") + juce::String::charToString (4),
          [] (const PluginSettings& s) { EXPECT_EQ (s.savedWidth, 960); } },
        { "attribute name with a leading digit", head + " savedWidth=\"1200\" 1=\"\"/>",
          [] (const PluginSettings& s) { EXPECT_EQ (s.savedWidth, 960); } },
        { "long exponents in custom values", head + "><CUSTOM_SETTINGS a=\"1e9999999999\" b=\"-1e9999999999\" c=\"1e-9999999999\"/></ORVPLG_1366977332_Plugin_Settings>",
          [] (const PluginSettings& s)
          {
              // Numbers beyond the double range are no finite numbers: they read as 0.
              ASSERT_EQ (s.customSettings.size(), 3);
              // 1e9999999999 overflows to infinity and 1e-9999999999 underflows to zero; both
              // non-finite and zero values end up as 0.
              EXPECT_EQ (s.customSettings[0].value, 0.0);
              EXPECT_EQ (s.customSettings[1].value, 0.0);
              EXPECT_EQ (s.customSettings[2].value, 0.0);
          } },
        { "sizes and versions beyond the int range", "<ORVPLG_1366977332_Plugin_Settings pluginName=\"Lunaport VX417\" settingsVersion=\"4294967299\""
          " savedWidth=\"-2147483648\" savedHeight=\"99999999999\"/>",
          [] (const PluginSettings& s)
          {
              // 4294967299 is 2^32 + 3. Clamped to INT_MAX it stays newer than 3, so the file
              // keeps counting as newer and is left alone.
              EXPECT_EQ (s.fileSettingsVersion, std::numeric_limits<int>::max()); // not wrapped round to 3
              // -2147483648 is exactly INT_MIN and is read without clamping.
              EXPECT_EQ (s.savedWidth, std::numeric_limits<int>::min());
              // 99999999999 lies beyond INT_MAX and clamps to it.
              EXPECT_EQ (s.savedHeight, std::numeric_limits<int>::max());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryBaseFolder base;
        base.settingsFolder().createDirectory();
        // Each hostile text is written exactly as given, including the control character appended
        // to the entity case.
        ASSERT_TRUE (base.settingsFile().replaceWithText (c.text, false, false, nullptr));
        const auto before = readBytes (base.settingsFile());

        PluginSettings settings;
        // The load runs under a 10-second limit, so a hang fails the case instead of stalling the
        // whole run.
        testsupport::finishWithin (std::chrono::seconds (10), c.name, [&] { loadPluginSettings (settings); });

        c.check (settings);
        EXPECT_EQ (readBytes (base.settingsFile()), before); // newer than this release, or unreadable: left alone
    }
}

// Settings files up to the size cap in every shape that once made reading slow, and damaged
// legacy files of that size: read (or, when damaged, left alone) within the time limit.
TEST (PluginSettings, LargeFilesOfEveryShapeAreReadWithinATimeLimit)
{
    // Each shape is expected to hold the root attributes and one CUSTOM_SETTINGS child. Some
    // shapes also carry a long value, expected as samplesPath.
    auto shapes = testsupport::documentShapes ("ORVPLG_1366977332_Plugin_Settings",
                                               "pluginName=\"Lunaport VX417\" settingsVersion=\"7\" savedWidth=\"1200\"",
                                               "<CUSTOM_SETTINGS v=\"2.5\"/>", "samplesPath");

    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.name);
        TemporaryBaseFolder base;
        base.settingsFolder().createDirectory();
        // replaceWithData writes the shape's raw bytes, without any text conversion.
        ASSERT_TRUE (base.settingsFile().replaceWithData (shape.text.data(), shape.text.size()));

        PluginSettings settings;
        testsupport::finishWithin (std::chrono::seconds (10), shape.name, [&] { loadPluginSettings (settings); });

        // Whatever the shape, the attributes and the single custom value must still be read.
        EXPECT_EQ (settings.savedWidth, 1200);
        ASSERT_EQ (settings.customSettings.size(), 1);
        EXPECT_EQ (settings.customSettings[0].value, 2.5);

        // Only shapes with a non-empty longValue put it into samplesPath, so the comparison is
        // skipped for the others.
        if (! shape.longValue.empty())
        {
            EXPECT_EQ (settings.samplesPath.toStdString(), shape.longValue);
        }
    }

    // Legacy files are replaced only when complete; these never close their root.
    const std::pair<const char*, std::string> damagedLegacy[] = {
        { "the legacy root repeated", testsupport::repeatedWithin (testsupport::nearlyAMebibyte, "", "<1366977332_Plugin_Settings>", "") },
        { "the legacy root holding its closing tag in text",
          testsupport::repeatedWithin (testsupport::nearlyAMebibyte, "<1366977332_Plugin_Settings>", "</1366977332_Plugin_Settings x", "") },
        { "processing instructions before a legacy root", testsupport::repeatedWithin (testsupport::nearlyAMebibyte, "", "<?p?>", "<1366977332_Plugin_Settings>") },
    };

    // Each damaged legacy text must load with defaults within the limit and leave the file byte
    // for byte as written.
    for (const auto& [what, text] : damagedLegacy)
    {
        SCOPED_TRACE (what);
        TemporaryBaseFolder base;
        base.settingsFolder().createDirectory();
        ASSERT_TRUE (base.settingsFile().replaceWithData (text.data(), text.size()));

        PluginSettings settings;
        testsupport::finishWithin (std::chrono::seconds (10), what, [&] { loadPluginSettings (settings); });

        EXPECT_EQ (settings.savedWidth, 960);
        EXPECT_EQ (readBytes (base.settingsFile()).toStdString(), text);
    }
}

// Another tool may keep any number of custom values in the file; an older file is rewritten at
// once, and every value must come through that in its order, however many there are.
TEST (PluginSettings, ThousandsOfCustomValuesSurviveARewrite)
{
    // Two counts of custom values, each in its own base folder.
    for (const int count : { 257, 5000 })
    {
        SCOPED_TRACE (count);
        TemporaryBaseFolder base;
        base.settingsFolder().createDirectory();

        // Names in falling order, values of every kind the writer formats differently.
        juce::String custom;
        std::vector<std::pair<juce::String, double>> expected;

        for (int i = 0; i < count; ++i)
        {
            // Names fall from "value<count>" to "value1", so sorting by name would reorder them
            // and fail the order check.
            const auto name = "value" + juce::String (count - i);
            // The value form cycles with i % 3: an integer, a negative with ".25", or an exponent
            // form. For example, i = 3 gives "3", i = 4 gives "-4.25" and i = 5 gives "5e-9".
            const auto value = i % 3 == 0 ? juce::String (i) : (i % 3 == 1 ? "-" + juce::String (i) + ".25" : juce::String (i) + "e-9");
            custom << " " << name << "=\"" << value << "\"";
            // Expected values come from JUCE's own reading of the same text.
            expected.emplace_back (name, value.getDoubleValue());
        }

        // Version 2 makes the first load rewrite the file at once, with every custom value passing
        // through the writer.
        const auto text = "<ORVPLG_1366977332_Plugin_Settings pluginName=\"Lunaport VX417\" settingsVersion=\"2\" savedWidth=\"1200\">"
                          "<CUSTOM_SETTINGS" + custom + "/></ORVPLG_1366977332_Plugin_Settings>";
        ASSERT_TRUE (base.settingsFile().replaceWithText (text, false, false, nullptr));

        PluginSettings settings;
        testsupport::finishWithin (std::chrono::seconds (10), "reading and rewriting", [&] { loadPluginSettings (settings); });
        EXPECT_EQ (settings.savedWidth, 1200);

        const auto root = juce::parseXML (base.settingsFile());
        ASSERT_NE (root, nullptr);
        // The rewrite stamps version "3", which proves the file was written again.
        EXPECT_EQ (root->getStringAttribute ("settingsVersion"), "3");

        PluginSettings reread;
        testsupport::finishWithin (std::chrono::seconds (10), "reading back", [&] { loadPluginSettings (reread); });
        // Reading the rewritten file back must recover every value, name and position.
        ASSERT_EQ (reread.customSettings.size(), count);

        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ (reread.customSettings[i].name, expected[(size_t) i].first);
            EXPECT_EQ (reread.customSettings[i].value, expected[(size_t) i].second) << expected[(size_t) i].first;
        }
    }
}

// The product rewrites an older file in its own text format, which takes more room than a
// compact file of another tool: a value "1" becomes "1.0", attributes wrap onto indented lines,
// characters are written as references. Whatever it accepted and rewrote, and whatever the user
// then saved, must be read at every later start.
TEST (PluginSettings, WhatTheProductWroteIsReadAtEveryLaterStart)
{
    struct Case
    {
        const char* name;
        std::string customValues;
        std::string presetsPath;
    };

    // One custom value "1", which the writer expands to "1.0" on rewrite.
    const std::string compactValue = " v=\"1\"";
    std::string manyValues;

    // 70,000 attributes named v0 to v69999, each "1", so the rewrite grows every one of them.
    for (int i = 0; i < 70000; ++i)
        manyValues += " v" + std::to_string (i) + "=\"1\"";

    // Characters JUCE's format writes as references of five bytes ("^" is "&#94;").
    const auto longPath = "/" + std::string (testsupport::nearlyAMebibyte - 4096, '^') + "/";

    const std::vector<Case> cases {
        { "70,000 compact custom values", manyValues, "/Elsewhere/Presets/" },
        { "a presets path of characters written as references", compactValue, longPath },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryBaseFolder base;
        base.settingsFolder().createDirectory();

        const auto text = "<ORVPLG_1366977332_Plugin_Settings pluginName=\"Lunaport VX417\" settingsVersion=\"2\""
                          " presetsPath=\"" + c.presetsPath + "\" savedWidth=\"1200\" newsfeedDisabled=\"1\">"
                          "<CUSTOM_SETTINGS" + c.customValues + "/></ORVPLG_1366977332_Plugin_Settings>";
        // The input itself must fit the reader's byte cap; only the rewritten file may be larger.
        ASSERT_LE (text.size(), (size_t) orvanta::xmlfiles::maxDocumentBytes);
        ASSERT_TRUE (base.settingsFile().replaceWithData (text.data(), text.size()));

        // Counting '=' gives the number of custom values, since neither names nor values contain
        // one.
        const auto customCount = (int) std::count (c.customValues.begin(), c.customValues.end(), '=');

        // Start 1 rewrites the version-2 file, start 2 reads that rewrite and saves from the
        // dialog, and start 3 reads the saved file.
        for (int start = 1; start <= 3; ++start)
        {
            SCOPED_TRACE ("start " + std::to_string (start));
            PluginSettings settings;
            testsupport::finishWithin (std::chrono::seconds (20), c.name, [&] { loadPluginSettings (settings); });

            EXPECT_EQ (settings.presetsPath.toStdString(), c.presetsPath);
            EXPECT_EQ (settings.savedWidth, 1200);
            EXPECT_TRUE (settings.newsfeedDisabled);
            ASSERT_EQ (settings.customSettings.size(), customCount);
            // The last value is checked, which shows that the whole list survived the rewrite.
            EXPECT_EQ (settings.customSettings.getLast().value, 1.0);

            // The second start saves from the dialog as well.
            if (start == 2)
            {
                settings.guiSizeSaved = true;
                savePluginSettings (settings);
            }
            else
            {
                // guiSizeSaved is off at start 1 and on at start 3, after start 2 saved it.
                EXPECT_EQ (settings.guiSizeSaved, start == 3);
            }
        }

        // A file larger than the compact input shows it was rewritten in the expanded format.
        EXPECT_GT (base.settingsFile().getSize(), (juce::int64) text.size()) << "the file was rewritten";
    }
}

// A record whose file would be too large to read back is not written: the file in place stays.
TEST (PluginSettings, AFileTooLargeToReadBackIsNeverWritten)
{
    TemporaryBaseFolder base;
    PluginSettings settings;
    // The first load writes a default file, which then serves as the file that must survive.
    loadPluginSettings (settings);
    const auto before = readBytes (base.settingsFile());
    ASSERT_TRUE (before.isNotEmpty());

    // Two mebibytes of '^', written as five-byte references each, give a document far beyond what
    // the reader accepts.
    settings.presetsPath = "/" + juce::String::repeatedString ("^", 2 * 1024 * 1024);
    EXPECT_FALSE (savePluginSettings (settings)) << "a rewrite that is refused is no success";
    // The refused save leaves the earlier file byte for byte.
    EXPECT_EQ (readBytes (base.settingsFile()), before);

    PluginSettings reread;
    loadPluginSettings (reread);
    // Reading back yields the default presets path, since the oversized path never reached the
    // file.
    EXPECT_EQ (reread.presetsPath, settings.defaultPresetsPath);
}

// A custom value that is no finite number reads as 0, as one that is no number at all does, and
// is written back as 0.
TEST (PluginSettings, CustomValuesThatAreNotFiniteReadAsZero)
{
    TemporaryBaseFolder base;
    base.settingsFolder().createDirectory();
    // Version 2 makes the load rewrite the file at once, so the written values can be checked
    // without an explicit save.
    ASSERT_TRUE (base.settingsFile().replaceWithText (
        "<ORVPLG_1366977332_Plugin_Settings pluginName=\"Lunaport VX417\" settingsVersion=\"2\">"
        "<CUSTOM_SETTINGS a=\"nan\" b=\"inf\" c=\"-inf\" d=\"1e999\" e=\"-NaN\" f=\"2.5\"/></ORVPLG_1366977332_Plugin_Settings>",
        false, false, nullptr));

    PluginSettings settings;
    loadPluginSettings (settings);

    // nan, inf, -inf, 1e999 (which overflows to infinity) and -NaN all read as 0; only the finite
    // 2.5 is kept.
    const std::vector<std::pair<juce::String, double>> expected {
        { "a", 0.0 }, { "b", 0.0 }, { "c", 0.0 }, { "d", 0.0 }, { "e", 0.0 }, { "f", 2.5 },
    };

    ASSERT_EQ (settings.customSettings.size(), (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (settings.customSettings[(int) i].name, expected[i].first);
        EXPECT_EQ (settings.customSettings[(int) i].value, expected[i].second) << expected[i].first;
    }

    const auto written = juce::parseXML (base.settingsFile());
    ASSERT_NE (written, nullptr);
    const auto* custom = written->getChildByName ("CUSTOM_SETTINGS");
    ASSERT_NE (custom, nullptr);
    // Zero is written in the writer's decimal form, "0.0".
    EXPECT_EQ (custom->getStringAttribute ("a"), "0.0");
    EXPECT_EQ (custom->getStringAttribute ("d"), "0.0");
    EXPECT_EQ (custom->getStringAttribute ("f"), "2.5");

    // Set by the program itself, such a value is written as 0 as well.
    settings.customSettings.getReference (5).value = std::numeric_limits<double>::quiet_NaN();
    savePluginSettings (settings);
    PluginSettings reread;
    loadPluginSettings (reread);
    ASSERT_EQ (reread.customSettings.size(), (int) expected.size());
    EXPECT_EQ (reread.customSettings[5].value, 0.0);
}

// A folder from the environment whose bytes are not well-formed UTF-8 cannot be told to JUCE or
// written to the settings file as it is: it is passed over as if it were unset.
TEST (PluginSettings, FoldersFromTheEnvironmentThatAreNotUtf8AreIgnored)
{
    TemporaryFolder home;
    const auto homePath = home.get().getFullPathName();
    // Bytes that are not well-formed UTF-8, used in place of a folder path.
    const std::string notUtf8 = "/data/\xf8\x88\x80\x80";

    struct Case
    {
        const char* what;
        std::optional<std::string> dataHome;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> homeFolder;
        juce::String expected;
    };

    // Each case expects the first variable that is well-formed UTF-8 and usable, falling back to
    // HOME + "/.local/share" when neither override nor XDG qualifies.
    const std::vector<Case> cases {
        { "override", notUtf8, std::string ("/xdg/data"), homePath.toStdString(), "/xdg/data" },
        { "override and XDG", notUtf8, notUtf8 + "/xdg", homePath.toStdString(), homePath + "/.local/share" },
        { "overlong slash in the override", std::string ("/data\xc0\xaf" "etc"), std::nullopt, homePath.toStdString(), homePath + "/.local/share" },
        { "surrogate in XDG", std::nullopt, std::string ("/xdg/\xed\xa0\x80"), homePath.toStdString(), homePath + "/.local/share" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScopedEnvironment environment;

        // All three variables are set or unset explicitly in each case, so nothing is inherited
        // from the process running the tests.
        for (const auto& [name, value] : { std::pair { "LUNAPORT_DATA_HOME", c.dataHome },
                                           std::pair { "XDG_DATA_HOME", c.xdgDataHome },
                                           std::pair { "HOME", c.homeFolder } })
        {
            // setBytes passes the raw bytes through, so the malformed sequences reach the reader
            // unchanged.
            if (value.has_value())
                environment.setBytes (name, *value);
            else
                environment.unset (name);
        }

        EXPECT_EQ (orvanta::folders::getBaseFolderPath(), c.expected);
    }

    // Every text the settings file is written from comes back as it was.
    ScopedEnvironment environment;
    // The override is malformed and XDG names the temporary home folder, so the base folder must
    // become that folder.
    environment.setBytes ("LUNAPORT_DATA_HOME", home.get().getFullPathName().toStdString() + "/\xf8\x88\x80\x80");
    environment.setBytes ("XDG_DATA_HOME", home.get().getFullPathName().toStdString());
    PluginSettings settings;
    loadPluginSettings (settings);
    EXPECT_EQ (settings.baseFolder, homePath);

    // A second load from the file the first load wrote must give the same folder paths.
    PluginSettings reread;
    loadPluginSettings (reread);
    EXPECT_EQ (reread.presetsPath, settings.presetsPath);
    EXPECT_EQ (reread.settingsPath, settings.settingsPath);
}

// When presets/User exists, the Save dialog starts there instead of in the presets folder.
TEST (PluginSettings, SaveDialogStartsInTheUserFolderWhenItExists)
{
    TemporaryBaseFolder base;
    const auto userFolder = base.presetsFolder().getChildFile ("User");
    ASSERT_TRUE (userFolder.createDirectory());

    PluginSettings settings;
    loadPluginSettings (settings);

    EXPECT_EQ (settings.lastPresetSaveFile, userFolder);
}

TEST (PluginSettings, BaseFolderFollowsTheOverrideThenXdgThenTheHomeFolder)
{
    TemporaryFolder home;
    const auto homePath = home.get().getFullPathName();

    struct Case
    {
        const char* dataHome;
        const char* xdgDataHome;
        juce::String expected;
    };

    // A trailing slash on the override is dropped. Relative values, and an empty override, are
    // passed over in favour of the next source.
    const std::vector<Case> cases {
        { "/portable/lunaport", "/xdg/data", "/portable/lunaport" },
        { "/portable/lunaport/", nullptr, "/portable/lunaport" },
        { nullptr, "/xdg/data", "/xdg/data" },
        { "relative/ignored", "also/relative", homePath + "/.local/share" },
        { "", nullptr, homePath + "/.local/share" },
    };

    for (const auto& c : cases)
    {
        ScopedEnvironment environment;
        // HOME points at a temporary folder, so the last fallback is known to the test.
        environment.set ("HOME", homePath);

        if (c.dataHome != nullptr)
            environment.set ("LUNAPORT_DATA_HOME", c.dataHome);
        else
            environment.unset ("LUNAPORT_DATA_HOME");

        if (c.xdgDataHome != nullptr)
            environment.set ("XDG_DATA_HOME", c.xdgDataHome);
        else
            environment.unset ("XDG_DATA_HOME");

        EXPECT_EQ (orvanta::folders::getBaseFolderPath(), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << " / " << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}
