/*
 * Checks the fixed answers the processor gives a host. It covers which bus layouts it accepts, its
 * name, an infinite tail, no MIDI, an editor, and a single unnamed program that ignores changes.
 * It also checks one stereo input and output bus and the values its shared state holds right after
 * construction. Each test builds its own processor and never prepares it, so these are the values
 * before any host call.
 */
#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"

namespace
{
using Set = juce::AudioChannelSet;

// Builds a BusesLayout from the given channel sets in order: an empty vector yields no bus on that
// side, and Set::disabled() yields a bus with zero channels.
juce::AudioProcessor::BusesLayout layout (std::vector<Set> ins, std::vector<Set> outs)
{
    juce::AudioProcessor::BusesLayout result;
    for (auto& s : ins)
        result.inputBuses.add (s);
    for (auto& s : outs)
        result.outputBuses.add (s);
    return result;
}
} // namespace

TEST (ProcessorShell, AcceptsMonoOrStereoInWithStereoOutOnly)
{
    LunaportAudioProcessor processor;

    // The table pins the rule: the main input must be mono or stereo and the main output stereo. A
    // further bus is accepted only when it carries no channels, and a missing main bus on either
    // side is refused.
    const struct { const char* what; juce::AudioProcessor::BusesLayout layout; bool accepted; } cases[] = {
        { "mono in, stereo out", layout ({ Set::mono() }, { Set::stereo() }), true },
        { "stereo in, stereo out", layout ({ Set::stereo() }, { Set::stereo() }), true },
        { "stereo in, mono out", layout ({ Set::stereo() }, { Set::mono() }), false },
        { "mono in, mono out", layout ({ Set::mono() }, { Set::mono() }), false },
        { "three channels in", layout ({ Set::createLCR() }, { Set::stereo() }), false },
        { "main input disabled", layout ({ Set::disabled() }, { Set::stereo() }), false },
        { "no input bus", layout ({}, { Set::stereo() }), false },
        { "no output bus", layout ({ Set::stereo() }, {}), false },
        { "second input bus with channels", layout ({ Set::stereo(), Set::mono() }, { Set::stereo() }), false },
        { "second input bus without channels", layout ({ Set::stereo(), Set::disabled() }, { Set::stereo() }), true },
        { "second output bus with channels", layout ({ Set::mono() }, { Set::stereo(), Set::stereo() }), false },
        { "second output bus without channels", layout ({ Set::mono() }, { Set::stereo(), Set::disabled() }), true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

TEST (ProcessorShell, HostAnswers)
{
    LunaportAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Lunaport VX417");
    // The tail must be positive infinity, not merely a large number.
    EXPECT_TRUE (std::isinf (processor.getTailLengthSeconds()) && processor.getTailLengthSeconds() > 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());

    // With a single program, selecting program 3 and renaming program 0 are both ignored: the
    // index stays 0 and the name stays empty.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Mine");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    // Both main buses start as stereo.
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorShell, StateAfterConstruction)
{
    LunaportAudioProcessor processor;

    // A new instance starts flagged as changed and waiting for its first prepare, with no restore
    // seen yet.
    EXPECT_TRUE (processor.parametersChanged.load());
    EXPECT_TRUE (processor.awaitingFirstPrepare.load());
    EXPECT_FALSE (processor.restoredBeforeFirstPrepare.load());
    // The window starts at 1132 by 401 pixels, with tempo 120 and sample rate 44100, until a host
    // or a restored state says otherwise.
    EXPECT_EQ (processor.CurrentWidth.load(), 1132);
    EXPECT_EQ (processor.CurrentHeight.load(), 401);
    EXPECT_EQ (processor.hostTempo, 120);
    EXPECT_EQ (processor.hostSampleRate, 44100.0);
    EXPECT_EQ (processor.getPlayingPreset().file, juce::File()) << "no INIT preset in the test's data folder";

    // Every entry of the lock table starts unlocked, as 0.
    for (const auto& lock : processor.ParameterLockTable)
        EXPECT_EQ (lock.load(), 0);

    // The 27 names run from index 0 to 26, and index 13 is the middle one.
    ASSERT_EQ (processor.tempoDivisionNames.size(), 27);
    EXPECT_EQ (processor.tempoDivisionNames[0], "32x");
    EXPECT_EQ (processor.tempoDivisionNames[13], "1/1t");
    EXPECT_EQ (processor.tempoDivisionNames[26], "1/32t");
    EXPECT_EQ (processor.tempoDivisionMultipliers[13], 1.666f);
    // Comparing as double pins the exact float that is stored rather than a rounded decimal.
    EXPECT_EQ ((double) processor.tempoDivisionMultipliers[26], 0.08332999795675278);
}
