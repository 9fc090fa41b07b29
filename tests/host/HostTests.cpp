#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "../editor/ResetBoxScan.h"
#include "../support/BareXServer.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

// Loads the built plug-in bundles through JUCE's VST3 and LV2 hosting, as a DAW would, and
// checks what a host sees: identity, layouts, parameters, tail, audio, state and the editor.

namespace
{
// Set for one run only, the ctest entry host_tests_bare_server: it stands for a plug-in
// validator on an X server without a window manager, and it leaves that server as it is.
bool isBareServerRun()
{
    return std::getenv ("LUNAPORT_HOST_BARE_SERVER_TEST") != nullptr;
}

// The editor tests open real windows; under xvfb-run the server has no window manager.
const auto windowManagerAtoms = isBareServerRun() ? nullptr : std::make_unique<baretest::ScopedWindowManagerAtoms>();

struct Format
{
    const char* name;
    const char* bundleVariable;
};

const Format formats[] = { { "VST3", "LUNAPORT_VST3_BUNDLE" }, { "LV2", "LUNAPORT_LV2_BUNDLE" } };

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const Format& format, double rate = 48000.0, int block = 512)
{
    const auto* bundle = std::getenv (format.bundleVariable);
    if (bundle == nullptr)
        return nullptr;

    juce::AudioPluginFormatManager manager;
    manager.addDefaultFormats();

    for (auto* pluginFormat : manager.getFormats())
    {
        if (pluginFormat->getName() != format.name)
            continue;

        juce::String identifier (bundle);

        // An LV2 plug-in is known by its URI once the folder holding its bundle is scanned.
        if (juce::String (format.name) == "LV2")
        {
            const juce::File bundleFolder (bundle);
            const auto uris = pluginFormat->searchPathsForPlugins (
                juce::FileSearchPath (bundleFolder.getParentDirectory().getFullPathName()), false, false);
            EXPECT_TRUE (uris.contains (JucePlugin_LV2URI)) << uris.joinIntoString (", ");
            identifier = JucePlugin_LV2URI;
        }

        juce::OwnedArray<juce::PluginDescription> found;
        pluginFormat->findAllTypesForFile (found, identifier);

        if (found.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = manager.createPluginInstance (*found[0], rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    return nullptr;
}

class HostTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin (GetParam());
        ASSERT_NE (plugin, nullptr) << "could not load the " << GetParam().name << " bundle from $" << GetParam().bundleVariable;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

// LV2 carries parameter changes in both directions inside the run call, so a host only sees
// (and the plug-in only receives) them once a block has been processed.
void processOneBlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Inside the plug-in, JUCE's image cache keeps the window's pictures for five seconds after
// their last use and checks every two seconds on a timer of its own. When the plug-in is
// unloaded before that timer has stopped, JUCE's shutdown deletes it from the host's thread,
// which since the window closed is no longer the plug-in's message thread (a debug assertion
// of JUCE's, and a race inside JUCE). A host keeps the instance longer than this; a test that
// has opened the editor waits for the cache to empty before it unloads the plug-in.
void waitForThePluginsImageCacheToEmpty()
{
    const auto cacheDrained = juce::Time::getMillisecondCounter() + 8000;

    while (juce::Time::getMillisecondCounter() < cacheDrained)
        runMessageLoopFor (50);
}
} // namespace

TEST_P (HostTest, IdentityAndLayouts)
{
    EXPECT_EQ (plugin->getName(), "Lunaport VX417");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    using Set = juce::AudioChannelSet;
    auto layoutWith = [] (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    };

    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutWith (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutWith (Set::mono(), Set::mono())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutWith (Set::stereo(), Set::mono())));

    // An LV2 bundle describes one fixed port layout (stereo in, stereo out); VST3 negotiates.
    if (juce::String (GetParam().name) == "VST3")
    {
        EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutWith (Set::mono(), Set::stereo())));
    }
}

TEST_P (HostTest, TwentyEightParametersWithNamesAndTexts)
{
    const struct { const char* name; float normalisedDefault; const char* defaultText; } expected[] = {
        { "HQ", 0.0f, "Off" }, { "Power", 1.0f, "On" }, { "Input Level", 0.5f, "50.0 %" },
        { "LF Cut", 1.0f, "0.0 dB" }, { "HF Cut", 1.0f, "0.0 dB" }, { "Direct", 0.5f, "50.0 %" },
        { "Tap 1-2", 0.5f, "50.0 %" }, { "Tap 3-4", 0.5f, "50.0 %" }, { "Tap 5-6", 0.5f, "50.0 %" },
        { "Tap 7-8", 0.5f, "50.0 %" }, { "Feedback", 0.5f, "50.0 %" }, { "Echo Time", 100.0f / 255.0f, "100 ms" },
        { "Dry-Mix Switch", 1.0f, "Mixed" }, { "Echo Reverb Mode", 0.0f, "Echo" }, { "Program Switch", 0.0f, "Lower" },
        { "Delay Programs", 0.0f, "Fatty" }, { "Reverb Program", 0.0f, "Medium" }, { "Delay Sync", 0.0f, "Off" },
        { "Full Stereo", 0.0f, "Off" }, { "Delay Extension", 0.0f, "1.0 x" }, { "Ducking", 0.0f, "0%" },
        { "Echo Only", 0.0f, "Off" }, { "Input Gain", 0.5f, "0.0 dB" }, { "Output Gain", 0.5f, "0.0 dB" },
        { "Mix", 1.0f, "100%" }, { "Fbk Trimmer", 0.35f, "35%" }, { "Age", 1.0f, "100%" }, { "Broken Tap", 0.0f, "Off" },
    };

    // Both hosts add a bypass parameter of their own. VST3 keeps our order and asks the
    // plug-in for its value texts; LV2 has no value texts (a host shows the number) and JUCE's
    // LV2 host lists parameters in its own order, so there they are found by name.
    const auto& parameters = plugin->getParameters();
    const bool isVst3 = juce::String (GetParam().name) == "VST3";
    ASSERT_EQ (parameters.size(), 29);

    for (int i = 0; i < 28; ++i)
    {
        SCOPED_TRACE (expected[i].name);
        auto* p = isVst3 ? parameters[i] : parameterNamed (*plugin, expected[i].name);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getName (100), expected[i].name);
        EXPECT_FLOAT_EQ (p->getValue(), expected[i].normalisedDefault);

        if (isVst3)
        {
            EXPECT_EQ (p->getCurrentValueAsText(), expected[i].defaultText);
        }
    }

    if (isVst3)
    {
        EXPECT_EQ (parameterNamed (*plugin, "HF Cut")->getText (0.5f, 100), "-6.0 dB");
        // The text of the value asked for, not of the current one (100 ms).
        EXPECT_EQ (parameterNamed (*plugin, "Echo Time")->getText (0.0f, 100), "0 ms");
        EXPECT_EQ (parameterNamed (*plugin, "Echo Time")->getText (1.0f, 100), "255 ms");
    }
}

TEST_P (HostTest, InfiniteTailAndFiniteAudio)
{
    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);

    // LV2 has no notion of a tail; VST3 passes the infinite tail on.
    if (juce::String (GetParam().name) == "VST3")
    {
        EXPECT_TRUE (std::isinf (plugin->getTailLengthSeconds()));
    }

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (1);

    for (int block = 0; block < 50; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        plugin->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }

    plugin->releaseResources();
}

TEST_P (HostTest, StateRoundTripsThroughTheHostInterface)
{
    plugin->prepareToPlay (48000.0, 256);
    auto* mix = parameterNamed (*plugin, "Mix");
    auto* programs = parameterNamed (*plugin, "Delay Programs");
    ASSERT_NE (mix, nullptr);
    ASSERT_NE (programs, nullptr);

    mix->setValueNotifyingHost (0.25f);
    programs->setValueNotifyingHost (3.0f / 7.0f);
    processOneBlock (*plugin);
    const auto saved = stateOf (*plugin);

    auto other = loadPlugin (GetParam());
    ASSERT_NE (other, nullptr);
    other->prepareToPlay (48000.0, 256);
    other->setStateInformation (saved.getData(), (int) saved.getSize());
    processOneBlock (*other);

    EXPECT_FLOAT_EQ (parameterNamed (*other, "Mix")->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (parameterNamed (*other, "Delay Programs")->getValue(), 3.0f / 7.0f);
    EXPECT_EQ (stateOf (*other), saved);
}

// The host opens the plug-in's editor in a window of its own and closes it again, several
// times, while its audio thread keeps processing and the host automates a parameter: what a
// DAW does when the user opens and closes the plug-in window during playback.
TEST_P (HostTest, EditorOpensAndClosesRepeatedlyWhileAudioRuns)
{
    if (std::getenv ("DISPLAY") == nullptr || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";

    ASSERT_TRUE (plugin->hasEditor());
    plugin->setPlayConfigDetails (2, 2, 48000.0, 256);
    plugin->prepareToPlay (48000.0, 256);

    auto* mix = parameterNamed (*plugin, "Mix");
    ASSERT_NE (mix, nullptr);

    std::atomic<bool> running { true };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (3);

        while (running.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

            plugin->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        allFinite = false;

            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        editor->setTopLeftPosition (40 + 20 * round, 40);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);

        // Long enough for the plug-in to build its window and refresh it a few times.
        const auto deadline = juce::Time::getMillisecondCounter() + 400;
        int step = 0;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            mix->setValueNotifyingHost ((float) (step++ % 10) / 10.0f);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        // The plug-in's editor opens at its default size, and the host's window takes it.
        EXPECT_EQ (editor->getWidth(), 1132);
        EXPECT_EQ (editor->getHeight(), 401);

        // As a host closes its plug-in window: the window goes, the plug-in's view with it.
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }

    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_TRUE (allFinite.load());
    plugin->releaseResources();

    waitForThePluginsImageCacheToEmpty();
}

// A plug-in validator, a scanner or a build machine runs a bare X server: no window manager,
// so none of the window-manager atoms exist. The validator asks the VST3 whether it has an
// editor, then opens and closes it twice; the plug-in builds its editor for a view that is
// not yet on any window. Nothing in the plug-in may put a top-level window of its own on
// that server meanwhile: without a window manager the class library then asks the server
// about an atom that does not exist, and the server's refusal ends the host.
//
// Runs only as the ctest entry host_tests_bare_server, in a fresh process and a fresh X
// server, with no window of this program's own before or during the test.
TEST (BareServerEditorTest, VST3EditorOpensAndClosesTwiceWithoutAWindowManager)
{
    if (! isBareServerRun())
        GTEST_SKIP() << "runs as host_tests_bare_server, on an X server of its own";

    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "needs an X server (xvfb-run)";
    auto plugin = loadPlugin (formats[0]);
    ASSERT_NE (plugin, nullptr) << "could not load the VST3 bundle from $LUNAPORT_VST3_BUNDLE";
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        runMessageLoopFor (200);

        // The host's view took the size of the plug-in's editor.
        EXPECT_EQ (editor->getWidth(), 1132);
        EXPECT_EQ (editor->getHeight(), 401);

        editor.reset();
        runMessageLoopFor (50);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }

    waitForThePluginsImageCacheToEmpty();
}

// The reset box's title and question exist in the shipped binaries only scrambled (in an
// optimised build the optimiser must not have folded them back).
TEST (ShippedBinaries, HoldTheResetBoxTextsOnlyScrambled)
{
    std::vector<juce::File> binaries;

    for (const auto* variable : { "LUNAPORT_VST3_BUNDLE", "LUNAPORT_LV2_BUNDLE" })
    {
        const auto* bundle = std::getenv (variable);
        ASSERT_NE (bundle, nullptr) << "$" << variable << " names the built bundle";
        const auto libraries = juce::File (bundle).findChildFiles (juce::File::findFiles, true, "*.so");
        EXPECT_EQ (libraries.size(), 1) << bundle;
        binaries.insert (binaries.end(), libraries.begin(), libraries.end());
    }

    if (const auto* standalone = std::getenv ("LUNAPORT_STANDALONE_APP"))
        binaries.emplace_back (standalone);

    for (const auto& binary : binaries)
        EXPECT_EQ (resetboxscan::runsFoundIn (binary, resetboxscan::distinctiveRuns()), std::vector<std::string>()) << binary.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostTest, ::testing::ValuesIn (formats),
                          [] (const auto& info) { return std::string (info.param.name); });
