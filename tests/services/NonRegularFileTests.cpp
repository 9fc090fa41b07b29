#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"
#include "services/InitPreset.h"
#include "services/PluginSettings.h"
#include "services/TQ_NewsfeedProcessor.h"
#include "services/XmlFiles.h"

#include "ServiceTestSupport.h"
#include "support/SpecialFiles.h"
#include "support/TimeLimit.h"

#include <chrono>

// Where the product expects one of its files, archives and other tools may have left a FIFO, a
// socket, a folder or a link to a device. The product reads regular files only (links followed);
// anything else counts as missing, and deciding that never blocks: opening a FIFO to read waits
// for a writer that never comes.

using namespace servicetests;
using testsupport::SpecialEntry;
using testsupport::specialKinds;

namespace
{
constexpr auto limit = std::chrono::seconds (10);
} // namespace

TEST (NonRegularFiles, OnlyRegularFilesAreReadAndNothingBlocks)
{
    TemporaryFolder folder;

    for (const auto& [kind, name] : specialKinds())
    {
        SCOPED_TRACE (name);
        const SpecialEntry at (folder.get().getChildFile ("document.xml"), kind);
        ASSERT_TRUE (at.made);

        std::optional<std::string> text;
        testsupport::finishWithin (limit, name, [&] { text = orvanta::xmlfiles::readTextFile (at.file); });
        EXPECT_FALSE (text.has_value());
    }

    // A link to a regular file is followed.
    const auto target = folder.get().getChildFile ("real.xml");
    ASSERT_TRUE (target.replaceWithText ("<a b=\"c\"/>"));
    const auto link = folder.get().getChildFile ("link.xml");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    const auto text = orvanta::xmlfiles::readTextFile (link);
    ASSERT_TRUE (text.has_value());
    EXPECT_EQ (*text, "<a b=\"c\"/>");
}

TEST (NonRegularFiles, AnInitPresetOfAnotherKindIsPassedOverAndTheInstanceStarts)
{
    for (const auto& [kind, name] : specialKinds())
    {
        SCOPED_TRACE (name);
        TemporaryBaseFolder base;
        const auto factory = base.presetsFolder().getChildFile ("Factory");
        ASSERT_TRUE (factory.createDirectory());
        const SpecialEntry init (factory.getChildFile ("00 - INIT.orp"), kind);
        ASSERT_TRUE (init.made);

        EXPECT_EQ (orvanta::initpreset::findInitPresetFile (base.presetsFolder().getFullPathName()), juce::File());

        testsupport::finishWithin (limit, name, []
        {
            LunaportAudioProcessor processor;
            EXPECT_EQ (processor.getPresetName(), "");
        });
    }
}

TEST (NonRegularFiles, ASettingsFileOfAnotherKindCountsAsMissing)
{
    for (const auto& [kind, name] : specialKinds())
    {
        SCOPED_TRACE (name);
        TemporaryBaseFolder base;
        ASSERT_TRUE (base.settingsFolder().createDirectory());
        const SpecialEntry entry (base.settingsFile(), kind);
        ASSERT_TRUE (entry.made);

        PluginSettings settings;
        testsupport::finishWithin (limit, name, [&] { loadPluginSettings (settings); });

        EXPECT_EQ (settings.savedWidth, 960);
        EXPECT_FALSE (settings.newsfeedDisabled);

        // A file written through a temporary one replaces the entry (an empty folder too).
        const auto written = orvanta::xmlfiles::readTextFile (base.settingsFile());
        ASSERT_TRUE (written.has_value()) << "the defaults were written in its place";
        EXPECT_NE (written->find ("ORVPLG_1366977332_Plugin_Settings"), std::string::npos);
    }
}

TEST (NonRegularFiles, ANewsfeedStoreOfAnotherKindCountsAsMissing)
{
    for (const auto& [kind, name] : specialKinds())
    {
        SCOPED_TRACE (name);
        TemporaryFolder folder;
        const auto file = folder.get().getChildFile ("newsfeed.xml");
        const SpecialEntry entry (file, kind);
        ASSERT_TRUE (entry.made);

        orvanta::TQ_NewsfeedProcessor store;
        store.newsfeedFile = file.getFullPathName();
        NewsItem news;
        news.newsID = 7;
        news.tags = "news";
        store.newsfeedThread.fetchedItems.add (news);
        store.newsfeedThread.fetchDone.store (true, std::memory_order_release);

        testsupport::finishWithin (limit, name, [&] { store.timerCallback(); });
        EXPECT_TRUE (store.newsLoaded);

        EXPECT_EQ (store.unreadCount, 1);
        ASSERT_EQ (store.readStates.size(), 1);
        EXPECT_EQ (store.readStates[0].newsID, 7);

        testsupport::finishWithin (limit, name, [&] { store.markAllNewsRead(); });
    }
}
