/*
 * Tests what a LunaportAudioProcessor sets up while it is built: its settings file, loading an
 * INIT preset, restoring saved state across reopened projects, and its newsfeed. Each test creates
 * a TemporaryBaseFolder before the processor and checks files through its accessors. News tests
 * control the LUNAPORT_NEWS_ variables with ScopedEnvironment and serve replies from a
 * TestHttpServer. The news arrives later, so those tests pump the message loop until newsLoaded is
 * set before checking results.
 */
#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"
#include "services/InitPreset.h"
#include "services/XmlFiles.h"

#include "ServiceTestSupport.h"
#include "TestHttpServer.h"

using namespace servicetests;

namespace
{
/** The factory presets as the install command lays them out: resources/presets/ copied into
    the presets folder. */
void installFactoryPresets (const TemporaryBaseFolder& base)
{
    // Presets come from the source tree, so these tests need it present where the build points.
    const auto shipped = juce::File (LUNAPORT_SOURCE_DIR).getChildFile ("resources/presets");
    ASSERT_TRUE (shipped.isDirectory());
    // A failed ASSERT inside a void helper leaves only the helper, and the calling test goes on.
    ASSERT_TRUE (shipped.copyDirectoryTo (base.presetsFolder()));
}

bool waitForNews (LunaportAudioProcessor& processor)
{
    // Callers assert on the result, so a feed that never settles fails the test instead of hanging
    // it.
    return runMessageLoopUntil ([&] { return processor.newsfeedProcessor.newsLoaded; });
}

void clearNewsVariables (ScopedEnvironment& environment)
{
    // Unsetting these keeps variables from the developer's shell from pointing the processor at a
    // real service.
    for (const auto* name : { "LUNAPORT_NEWS_URL", "LUNAPORT_NEWS_PATH", "LUNAPORT_NEWS_CREDENTIAL", "LUNAPORT_NEWS_TAG" })
        environment.unset (name);
}
} // namespace

TEST (ProcessorServices, FreshInstanceCreatesItsSettingsAndStartsFromDefaults)
{
    TemporaryBaseFolder base;
    ScopedEnvironment environment;
    clearNewsVariables (environment);

    LunaportAudioProcessor processor;

    ASSERT_NE (processor.pluginSettings, nullptr);
    EXPECT_TRUE (base.settingsFile().existsAsFile());
    // presetsPath is stored with a trailing "/".
    EXPECT_EQ (processor.pluginSettings->presetsPath, base.presetsFolder().getFullPathName() + "/");
    // An empty File: nothing is installed here, so there is no INIT preset.
    EXPECT_EQ (processor.pluginSettings->initPresetFile, juce::File());
    EXPECT_TRUE (processor.getPresetName().isEmpty());

    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);

    // No service configured: the store settles with an empty list and an empty file.
    EXPECT_TRUE (processor.newsfeedProcessor.newsfeedEnabled);
    // The store file sits next to the settings, under the base folder.
    EXPECT_EQ (processor.newsfeedProcessor.newsfeedFile, base.newsfeedFile().getFullPathName());
    ASSERT_TRUE (waitForNews (processor));
    EXPECT_TRUE (processor.newsfeedProcessor.newsItems.isEmpty());
    EXPECT_EQ (processor.newsfeedProcessor.unreadCount, 0);
    EXPECT_TRUE (base.newsfeedFile().existsAsFile());
}

TEST (ProcessorServices, ShippedInitPresetIsLoadedAtStart)
{
    TemporaryBaseFolder base;
    installFactoryPresets (base);

    LunaportAudioProcessor processor;

    // installFactoryPresets puts the shipped INIT under Factory inside the presets folder.
    EXPECT_EQ (processor.pluginSettings->initPresetFile,
               base.presetsFolder().getChildFile ("Factory").getChildFile ("00 - INIT.orp"));
    EXPECT_EQ (processor.getPresetName(), "00 - INIT");

    // The shipped INIT holds only default values, so loading it leaves every parameter at its
    // default.
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);
}

TEST (ProcessorServices, InitPresetValuesReachTheParametersButNotTheLocks)
{
    TemporaryBaseFolder base;
    const auto initFile = base.presetsFolder().getChildFile ("Mine/00 - INIT.orp");
    ASSERT_TRUE (initFile.getParentDirectory().createDirectory());

    float expected = 0.0f;
    {
        LunaportAudioProcessor writer;
        auto* parameter = writer.floatParameters[ParamIndex::kINLEV];
        // The value is picked on the far side of the default so a loaded value cannot pass for it;
        // a default of 0.3 gives 0.875.
        expected = parameter->getDefaultValue() > 0.5f ? 0.125f : 0.875f;
        parameter->setValueNotifyingHost (expected);
        writer.setPresetName ("00 - INIT");
        writer.isSavingPreset = true;

        // The file is written as a preset document, under presetTag, with isSavingPreset set just
        // as a preset save does.
        juce::XmlElement document (LunaportAudioProcessor::presetTag);
        writer.fillStateXml (document);
        ASSERT_TRUE (orvanta::xmlfiles::writeDocument (document, initFile));
    }

    LunaportAudioProcessor processor;

    EXPECT_EQ (processor.pluginSettings->initPresetFile, initFile);
    EXPECT_EQ (processor.getPresetName(), "00 - INIT");
    EXPECT_FLOAT_EQ (processor.floatParameters[ParamIndex::kINLEV]->getValue(), expected);
    // The INIT file is what plays, found by its file and not by its name.
    EXPECT_EQ (processor.getPlayingPreset().file, initFile) << "the INIT file plays";
    EXPECT_FALSE (processor.getPlayingPreset().byName);

    // Loading INIT values must leave each entry of the lock table at 0.
    for (const auto& lock : processor.ParameterLockTable)
        EXPECT_EQ (lock.load(), 0);
}

// A project saved and reopened twice, as a host does it: a new instance (which loads the
// installed INIT preset while it is built) takes the saved state at once, before its first
// prepare. HQ, Broken Tap and the window size must come back every time.
TEST (ProcessorServices, SwitchesAndWindowSizeSurviveProjectReopensWithInitInstalled)
{
    TemporaryBaseFolder base;
    installFactoryPresets (base);

    juce::MemoryBlock project;
    {
        LunaportAudioProcessor processor;
        ASSERT_EQ (processor.getPresetName(), "00 - INIT");
        // The first instance is prepared before saving, like a host that played the project.
        processor.prepareToPlay (48000.0, 512);
        processor.floatParameters[ParamIndex::kHQ]->setValueNotifyingHost (1.0f);
        processor.floatParameters[ParamIndex::kBRKTAP]->setValueNotifyingHost (1.0f);
        processor.CurrentWidth = 1698;
        processor.CurrentHeight = 601;
        processor.getStateInformation (project);
    }

    // The third reopen is a busy host's: it prepares first and restores 300 ms after creating
    // the instance, still before the first block.
    for (int reopen = 1; reopen <= 3; ++reopen)
    {
        SCOPED_TRACE ("reopen " + std::to_string (reopen));
        LunaportAudioProcessor processor;

        if (reopen == 3)
        {
            processor.prepareToPlay (48000.0, 512);
            // Moving the construction time back 300 ms makes the restore look late, without
            // sleeping.
            processor.constructionTimeMs -= 300;
        }

        processor.setStateInformation (project.getData(), (int) project.getSize());

        EXPECT_EQ (processor.floatParameters[ParamIndex::kHQ]->getValue(), 1.0f);
        EXPECT_EQ (processor.floatParameters[ParamIndex::kBRKTAP]->getValue(), 1.0f);
        EXPECT_EQ (processor.CurrentWidth.load(), 1698);
        EXPECT_EQ (processor.CurrentHeight.load(), 601);

        // The first reopen saves before any prepare, the second after it.
        if (reopen == 2)
            processor.prepareToPlay (48000.0, 512);

        // Each round saves into an emptied block, and the next reopen restores from that. So the
        // values must survive three chained save and restore cycles.
        project.reset();
        processor.getStateInformation (project);
    }
}

TEST (ProcessorServices, ConfiguredNewsfeedIsFetchedAndMerged)
{
    TemporaryBaseFolder base;
    // Item 12 carries the configured tag "lpvx", 11 carries "news", and 10 carries neither. The
    // test expects 12 and 11 to be kept, newest first.
    TestHttpServer server (TestHttpServer::reply (200, "application/json", R"([
        {"id": 12, "title": "For us", "url": "https://orvanta.example/12", "tags": "lpvx"},
        {"id": 11, "title": "For all", "url": "https://orvanta.example/11", "tags": "news"},
        {"id": 10, "title": "Not ours", "url": "https://orvanta.example/10", "tags": "other"}
    ])"));

    ScopedEnvironment environment;
    environment.set ("LUNAPORT_NEWS_URL", server.getBaseUrl());
    environment.set ("LUNAPORT_NEWS_PATH", "/feed");
    environment.set ("LUNAPORT_NEWS_CREDENTIAL", "reader:s3cret");
    environment.set ("LUNAPORT_NEWS_TAG", "lpvx");

    LunaportAudioProcessor processor;
    ASSERT_TRUE (waitForNews (processor));

    const auto& news = processor.newsfeedProcessor;
    ASSERT_EQ (news.newsItems.size(), 2);
    EXPECT_EQ (news.newsItems[0].newsID, 12);
    EXPECT_TRUE (news.newsItems[0].isForThisPlugin);
    // The link gets tracking parameters, with the configured tag as the source.
    EXPECT_EQ (news.newsItems[0].url, "https://orvanta.example/12?utm_source=lpvx&utm_medium=newsfeed&utm_campaign=plugin_newsfeed");
    EXPECT_EQ (news.unreadCount, 2);
    EXPECT_TRUE (news.hasUnreadNews);

    // The store file holds the same two items as the list, item 12 first.
    const auto store = juce::parseXML (base.newsfeedFile());
    ASSERT_NE (store, nullptr);
    ASSERT_EQ (store->getNumChildElements(), 2);
    EXPECT_EQ (store->getChildElement (0)->getIntAttribute ("newsID"), 12);

    // Exactly one request reaches the server, at the configured path.
    ASSERT_EQ (server.getRequests().size(), 1u);
    EXPECT_EQ (server.getRequests()[0].path, "/feed");
}

TEST (ProcessorServices, DisableNewsfeedMeansNoRequest)
{
    TemporaryBaseFolder base;
    base.settingsFolder().createDirectory();
    // The settings file is written before construction, so the processor starts with the feed
    // disabled.
    base.settingsFile().replaceWithText ("<ORVPLG_1366977332_Plugin_Settings pluginName=\"Lunaport VX417\" "
                                         "settingsVersion=\"3\" newsfeedDisabled=\"1\"/>");

    TestHttpServer server (TestHttpServer::reply (200, "application/json", R"([{"id": 1, "tags": "news"}])"));
    ScopedEnvironment environment;
    environment.set ("LUNAPORT_NEWS_URL", server.getBaseUrl());

    LunaportAudioProcessor processor;
    EXPECT_TRUE (processor.pluginSettings->newsfeedDisabled);
    ASSERT_TRUE (waitForNews (processor));

    EXPECT_TRUE (processor.newsfeedProcessor.newsItems.isEmpty());
    EXPECT_EQ (processor.newsfeedProcessor.unreadCount, 0);
    // Disabled means no request reaches the server at all.
    EXPECT_TRUE (server.getRequests().empty());
}

TEST (ProcessorServices, DestroyingWhileTheNewsRequestHangsReturns)
{
    TemporaryBaseFolder base;
    TestHttpServer server (TestHttpServer::trickle());
    ScopedEnvironment environment;
    environment.set ("LUNAPORT_NEWS_URL", server.getBaseUrl());

    auto processor = std::make_unique<LunaportAudioProcessor>();
    // Waiting until the request is in flight makes the destruction below happen mid-request.
    ASSERT_TRUE (server.waitForRequests (1));

    const auto started = juce::Time::getMillisecondCounter();
    processor.reset();
    // Destruction must return within the news thread's stop timeout even though the server never
    // finishes the reply.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) orvanta::TQ_NewsfeedThread::stopTimeoutMs);
}

TEST (ProcessorServices, NewsfeedStoreLiesInsideASettingsPathWrittenWithoutTrailingSeparator)
{
    TemporaryBaseFolder base;
    ScopedEnvironment environment;
    clearNewsVariables (environment);

    const auto custom = base.get().getChildFile ("elsewhere");
    ASSERT_TRUE (custom.createDirectory());
    ASSERT_TRUE (base.settingsFolder().createDirectory());
    // settingsPath ends without a separator, and the file starts with an XML declaration and CRLF
    // line ends.
    base.settingsFile().replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<ORVPLG_1366977332_Plugin_Settings pluginName=\"Lunaport VX417\" settingsVersion=\"3\" settingsPath=\""
        + custom.getFullPathName() + "\"/>\r\n");

    LunaportAudioProcessor processor;

    EXPECT_EQ (processor.pluginSettings->settingsPath, custom.getFullPathName());
    // The store lies inside the custom folder, not beside it under a name joined onto "elsewhere".
    EXPECT_EQ (processor.newsfeedProcessor.newsfeedFile, custom.getChildFile ("newsfeed.xml").getFullPathName());
}
