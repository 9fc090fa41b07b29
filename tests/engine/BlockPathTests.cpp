#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace enginetest;
using namespace ParamIndex;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

Stereo stereoNoise (int length)
{
    return { noise (length, 11, 0.5f), noise (length, 12, 0.5f) };
}
} // namespace

TEST (BlockPath, MonoInputFeedsBothChannelsAndMixZeroIsTheInput)
{
    auto processor = makeProcessor (true);
    ASSERT_EQ (processor->getTotalNumInputChannels(), 1);
    setParameter (*processor, kMIX, 0.0f);
    processor->prepareToPlay (rate, blockSize);

    Stereo input { noise (4000, 3, 0.5f), Signal (4000, 0.0f) };
    const auto output = process (*processor, input, blockSize);

    for (size_t i = 0; i < input.left.size(); ++i)
    {
        ASSERT_EQ (output.left[i], input.left[i]) << i;
        ASSERT_EQ (output.right[i], input.left[i]) << i;
    }
    // The dry copy of the last block holds two identical channels.
    for (int i = 0; i < 4000 % blockSize; ++i)
        ASSERT_EQ (processor->dryBuffer.getSample (0, i), processor->dryBuffer.getSample (1, i));
}

TEST (BlockPath, MixZeroWithHqIsTheInputDelayedByLatencyPlusOne)
{
    auto processor = makeProcessor();
    setParameter (*processor, kMIX, 0.0f);
    setParameter (*processor, kHQ, 1.0f);
    processor->prepareToPlay (rate, blockSize);

    const auto input = stereoNoise (6000);
    const auto output = process (*processor, input, blockSize);

    const float latency = processor->oversampler->getLatencyInSamples();
    ASSERT_TRUE (processor->hqActive);
    EXPECT_EQ (processor->getLatencySamples(), juce::roundToInt (latency));

    const int whole = (int) latency;
    const float fraction = latency - (float) whole;
    for (int k = whole + 2; k < 6000; ++k)
    {
        const float expectedL = fraction * input.left[(size_t) (k - whole - 2)] + (1.0f - fraction) * input.left[(size_t) (k - whole - 1)];
        const float expectedR = fraction * input.right[(size_t) (k - whole - 2)] + (1.0f - fraction) * input.right[(size_t) (k - whole - 1)];
        ASSERT_NEAR (output.left[(size_t) k], expectedL, 1e-5f) << k;
        ASSERT_NEAR (output.right[(size_t) k], expectedR, 1e-5f) << k;
    }
}

TEST (BlockPath, MixFullIsTheEngineOutputAlone)
{
    // With Full Stereo off both engine channels carry the mono sum, which the dry path
    // does not: only the engine output may reach the output. The settled smoothers sit
    // within a few ulps of their targets (their fixed point in single precision).
    auto processor = makeProcessor();
    setQuietDefaults (*processor);
    setParameter (*processor, kDIRECT, 1.0f);
    processor->prepareToPlay (rate, blockSize);

    const auto input = stereoNoise (12000);
    const auto output = process (*processor, input, blockSize);

    for (size_t i = 4800; i < input.left.size(); ++i)
    {
        const float mono = (input.left[i] + input.right[i]) * 0.5f;
        ASSERT_NEAR (output.left[i], mono, 1e-5f) << i;
        ASSERT_NEAR (output.right[i], mono, 1e-5f) << i;
    }
}

TEST (BlockPath, SyncedEchoTimeFollowsTheTempoDivision)
{
    struct Case
    {
        int row;
        float expectedMs;
    };
    // "1/4", "7x" (14 s, inside the 15 s line) and "1/1t", whose multiplier is 1.666, not 5/3.
    const Case cases[] = { { 16, 500.0f }, { 3, 14000.0f }, { 13, 833.0f } };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        TestPlayHead playHead;
        playHead.bpm = 120.0;
        processor->setPlayHead (&playHead);
        setParameter (*processor, kSYNC, 1.0f);
        setParameter (*processor, kETIME, 1.0f - ((float) c.row + 0.5f) / 26.0f);
        processor->prepareToPlay (rate, blockSize);
        process (*processor, silence (blockSize), blockSize);

        EXPECT_EQ (processor->tempoIndex.load(), c.row);
        EXPECT_EQ (processor->soundingTempoIndex.load(), c.row);
        EXPECT_TRUE (processor->engine.echoTimeActive);
        const double ms = processor->engine.delaySmoother.target / (rate * 0.001);
        EXPECT_NEAR (ms, c.expectedMs, c.expectedMs * 1e-6) << "row " << c.row;
    }
}

// A division longer than the 15 s echo lines hold would wrap round them and come back early
// ("8x" at 120 bpm after 1 s): the echo takes the longest division at or below the chosen
// one that the lines hold, so it stays on the beat, and the Echo Time text names it.
TEST (BlockPath, SyncedDivisionsBeyondTheLinesTakeTheLongestThatFits)
{
    struct Case
    {
        double bpm;
        bool hq;
        int chosenRow;
        int soundingRow;
        float expectedMs;
    };
    const Case cases[] = {
        { 120.0, false, 0, 3, 14000.0f },    // "32x" (64 s) -> "7x"
        { 120.0, false, 2, 3, 14000.0f },    // "8x" (16 s) -> "7x"
        { 120.0, true, 1, 3, 14000.0f },     // "16x" with HQ: the lines hold the same 15 s
        { 60.0, false, 6, 7, 12000.0f },     // "4x" (16 s) -> "3x"
        { 128.0, false, 2, 3, 13125.0f },    // "8x" is exactly 15 s, one sample more than the lines return
        { 64.0, false, 6, 7, 11250.0f },     // "4x" likewise
        { 1.0, false, 0, 23, 11250.0f },     // at 1 bpm (a beat is 60 s) "1/32d" is the longest that fits
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bpm) + " bpm, row " + juce::String (c.chosenRow) + (c.hq ? ", HQ" : ""));
        auto processor = makeProcessor();
        TestPlayHead playHead;
        playHead.bpm = c.bpm;
        processor->setPlayHead (&playHead);
        setParameter (*processor, kSYNC, 1.0f);
        setParameter (*processor, kHQ, c.hq ? 1.0f : 0.0f);
        setParameter (*processor, kETIME, 1.0f - ((float) c.chosenRow + 0.5f) / 26.0f);
        processor->prepareToPlay (rate, blockSize);
        process (*processor, silence (blockSize), blockSize);

        EXPECT_EQ (processor->tempoIndex.load(), c.chosenRow);
        EXPECT_EQ (processor->soundingTempoIndex.load(), c.soundingRow);
        const auto& engine = processor->engine;
        const double ms = engine.delaySmoother.target / (engine.sampleRate * 0.001);
        EXPECT_NEAR (ms, c.expectedMs, c.expectedMs * 1e-6);
        EXPECT_LE (engine.delaySmoother.target, (float) engine.echoLines[0].length - 1.0f);
        const auto* echoTime = processor->floatParameters[kETIME];
        EXPECT_EQ (echoTime->getText (echoTime->getValue(), 0), processor->tempoDivisionNames[c.soundingRow]);
    }
}

// The division follows the tempo: the one chosen comes back as soon as the lines hold it.
TEST (BlockPath, TheChosenDivisionReturnsWhenTheTempoLetsTheLinesHoldIt)
{
    auto processor = makeProcessor();
    TestPlayHead playHead;
    processor->setPlayHead (&playHead);
    setParameter (*processor, kSYNC, 1.0f);
    setParameter (*processor, kETIME, 1.0f - 2.5f / 26.0f); // "8x"
    processor->prepareToPlay (rate, blockSize);

    const std::pair<double, const char*> steps[] = { { 120.0, "7x" }, { 240.0, "8x" }, { 60.0, "3x" }, { 150.0, "8x" } };
    for (const auto& [bpm, shown] : steps)
    {
        playHead.bpm = bpm;
        process (*processor, silence (blockSize), blockSize);
        const auto row = processor->soundingTempoIndex.load();
        EXPECT_EQ (processor->tempoDivisionNames[row], juce::String (shown)) << bpm;
        const double expectedMs = (60.0 / bpm) * 1000.0 * processor->tempoDivisionMultipliers[(size_t) row];
        EXPECT_NEAR (processor->engine.delaySmoother.target / (rate * 0.001), expectedMs, expectedMs * 1e-6) << bpm;
    }
}

// What the user hears: an impulse through Echo Only at 120 bpm with no feedback comes back
// once, after the division that sounds. "7x" is 14 s; "8x" (16 s) and "32x" (64 s) came back
// after 1 s and 4 s when they wrapped round the 15 s lines, and now sound as "7x".
TEST (BlockPath, ImpulsesThroughLongSyncedDivisionsComeBackAfterTheLongestThatFits)
{
    constexpr double lowRate = 8000.0;
    constexpr int block = 500;
    constexpr size_t window = 400; // the pulse and the ringing of the write path's filters

    auto render = [&] (int row, int length)
    {
        auto processor = makeProcessor();
        TestPlayHead playHead;
        processor->setPlayHead (&playHead);
        setQuietDefaults (*processor);
        setParameter (*processor, kTAP12, 1.0f);
        setParameter (*processor, kEONLY, 1.0f);
        setParameter (*processor, kSYNC, 1.0f);
        setParameter (*processor, kETIME, 1.0f - ((float) row + 0.5f) / 26.0f);
        processor->prepareToPlay (lowRate, block);
        process (*processor, silence (block * 10), block); // the smoothers settle
        return process (*processor, impulse (length, 0.5f), block).left;
    };

    // Where the energy of a pulse lies, to a fraction of a sample.
    auto centre = [] (const Signal& s, size_t from)
    {
        double weighted = 0.0, energy = 0.0;
        for (size_t i = from; i < from + window; ++i)
        {
            weighted += (double) i * s[i] * s[i];
            energy += (double) s[i] * s[i];
        }
        return weighted / energy;
    };

    // "1/4" (500 ms) is the pulse as the write path's filters shape it.
    const auto quarter = render (16, 8000);
    const float pulse = peak (quarter);
    ASSERT_GT (pulse, 0.05f);
    ASSERT_LT (peak (quarter, 0, 4000), 1e-6f);
    const double quarterAt = centre (quarter, 4000);

    const size_t at14s = 14 * 8000;
    for (int row : { 3, 2, 0 })
    {
        SCOPED_TRACE ("row " + juce::String (row));
        const auto out = render (row, 15 * 8000);
        EXPECT_LT (peak (out, 0, at14s), 1e-3f * pulse) << "nothing before 14 s";
        EXPECT_NEAR (peak (out, at14s, at14s + window), pulse, 0.2f * pulse);
        EXPECT_NEAR (centre (out, at14s) - quarterAt, 13.5 * 8000, 0.25) << "13.5 s after the 500 ms echo";
    }
}

TEST (BlockPath, TempoIsTruncatedAndOnlyAWholeBpmChangeMovesTheEchoTime)
{
    auto processor = makeProcessor();
    TestPlayHead playHead;
    processor->setPlayHead (&playHead);
    setParameter (*processor, kSYNC, 1.0f);
    setParameter (*processor, kETIME, 1.0f - 16.5f / 26.0f); // "1/4"
    processor->prepareToPlay (rate, blockSize);

    auto targetAt = [&] (double bpm)
    {
        playHead.bpm = bpm;
        process (*processor, silence (blockSize), blockSize);
        return processor->engine.delaySmoother.target;
    };

    const float at120 = targetAt (120.0);
    EXPECT_EQ (targetAt (120.9), at120);
    EXPECT_EQ (processor->hostTempo, 120);

    // A changed target is only written on a whole-bpm change, not by parameter updates.
    processor->engine.delaySmoother.target = -1.0f;
    EXPECT_EQ (targetAt (120.4), -1.0f);
    EXPECT_EQ (targetAt (120.6), -1.0f);

    EXPECT_NEAR (targetAt (60.0), 2.0f * at120, 1e-3f);

    // Below 1 bpm the previous echo time stays.
    const float at60 = processor->engine.delaySmoother.target;
    EXPECT_EQ (targetAt (0.5), at60);
    EXPECT_EQ (targetAt (0.0), at60);
    EXPECT_EQ (processor->hostTempo, 60);
    EXPECT_TRUE (std::isfinite (processor->engine.delaySmoother.target));
}

TEST (BlockPath, TransportStartSilencesPendingEchoesAndStopDoesNot)
{
    // Program 2 Upper taps at 60..212 ms; the transport changes 40 ms after an impulse,
    // before any tap has sounded. What the write path's filters still hold after the
    // clear leaves a faint residue (below -40 dB).
    auto run = [] (bool playingBefore, bool playingAfter)
    {
        auto processor = makeProcessor();
        TestPlayHead playHead;
        playHead.playing = playingBefore;
        processor->setPlayHead (&playHead);
        setQuietDefaults (*processor);
        for (int index : { kTAP12, kTAP34, kTAP56, kTAP78 })
            setParameter (*processor, index, 1.0f);
        setParameter (*processor, kPROGSW, 1.0f);
        setParameter (*processor, kDELPROG, 2.0f / 7.0f);
        processor->prepareToPlay (rate, 480);

        process (*processor, silence (480), 480); // the level smoothers settle
        process (*processor, impulse (1920, 0.5f), 480);
        playHead.playing = playingAfter;
        return process (*processor, silence (48 * 300), 480);
    };

    const auto kept = run (false, false);
    const auto cleared = run (false, true);
    const auto stopped = run (true, false);

    EXPECT_GT (peak (kept.left), 0.05f);
    EXPECT_LT (peak (cleared.left), 1e-2f * peak (kept.left));
    EXPECT_LT (peak (cleared.right), 1e-2f * peak (kept.right));
    EXPECT_EQ (peak (stopped.left), peak (kept.left));
}

TEST (BlockPath, SameRatePrepareKeepsEchoesAndANewRateClearsThem)
{
    auto run = [] (double secondRate)
    {
        auto processor = makeProcessor();
        setQuietDefaults (*processor);
        setParameter (*processor, kTAP12, 1.0f);
        setParameter (*processor, kPROGSW, 1.0f);
        setParameter (*processor, kDELPROG, 2.0f / 7.0f); // taps 1/2 at 60/77 ms
        processor->prepareToPlay (rate, 480);
        process (*processor, impulse (960, 0.5f, 480), 480);
        processor->prepareToPlay (secondRate, 480);
        return process (*processor, silence (48 * 200), 480);
    };

    const auto reference = [] {
        auto processor = makeProcessor();
        setQuietDefaults (*processor);
        setParameter (*processor, kTAP12, 1.0f);
        setParameter (*processor, kPROGSW, 1.0f);
        setParameter (*processor, kDELPROG, 2.0f / 7.0f);
        processor->prepareToPlay (rate, 480);
        process (*processor, impulse (960, 0.5f, 480), 480);
        return process (*processor, silence (48 * 200), 480);
    }();

    const auto sameRate = run (rate);
    ASSERT_GT (peak (reference.left), 0.05f);
    for (size_t i = 0; i < reference.left.size(); ++i)
        ASSERT_EQ (sameRate.left[i], reference.left[i]) << i;

    // The lines start empty; only what the write path's one-pole filters still hold is
    // written again (their states survive a preparation).
    const auto newRate = run (44100.0);
    EXPECT_LT (peak (newRate.left), 1e-2f * peak (reference.left));
}

TEST (BlockPath, NewRatePrepareAppliesEveryParameterAgain)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (rate, blockSize);
    process (*processor, silence (blockSize), blockSize);
    ASSERT_FALSE (processor->parametersChanged.load());

    processor->prepareToPlay (96000.0, blockSize);
    EXPECT_TRUE (processor->parametersChanged.load());
    EXPECT_EQ (processor->engine.sampleRate, 96000.0);
    EXPECT_EQ (processor->engine.echoLines[0].length, 1440000u);
    EXPECT_EQ (processor->dryDelayLines[0].length, 960);
}

TEST (BlockPath, FirstPrepareWithHqOnEndsAtTwiceTheRate)
{
    auto processor = makeProcessor();
    setParameter (*processor, kHQ, 1.0f);
    processor->prepareToPlay (rate, blockSize);

    EXPECT_TRUE (processor->hqActive);
    EXPECT_EQ (processor->engine.sampleRate, 96000.0);
    EXPECT_EQ (processor->engine.echoLines[0].length, 1440000u);
    EXPECT_EQ (processor->engine.echoLines[1].length, 1440000u);
    EXPECT_EQ (processor->dryDelayLines[1].length, 960);
    EXPECT_EQ (processor->hostSampleRate, rate);
}

TEST (BlockPath, HqSwitchReportsLatencyAndEmptiesTheLines)
{
    // Program 3 Lower: taps 1/2 at 90/93 ms. HQ is switched on 40 ms after an impulse.
    auto run = [] (bool switchHq)
    {
        auto processor = makeProcessor();
        setQuietDefaults (*processor);
        setParameter (*processor, kTAP12, 1.0f);
        setParameter (*processor, kDELPROG, 3.0f / 7.0f);
        processor->prepareToPlay (rate, 480);
        process (*processor, impulse (480 * 5, 0.5f, 480), 480);
        EXPECT_EQ (processor->getLatencySamples(), 0);

        if (switchHq)
            setParameter (*processor, kHQ, 1.0f);
        const auto output = process (*processor, silence (48 * 200), 480);

        if (switchHq)
        {
            EXPECT_EQ (processor->engine.sampleRate, 2.0 * rate);
            EXPECT_EQ (processor->getLatencySamples(), juce::roundToInt (processor->oversampler->getLatencyInSamples()));
            EXPECT_GT (processor->getLatencySamples(), 0);

            setParameter (*processor, kHQ, 0.0f);
            process (*processor, silence (480), 480);
            EXPECT_EQ (processor->getLatencySamples(), 0);
            EXPECT_EQ (processor->engine.sampleRate, rate);
        }
        return output;
    };

    const auto echoes = run (false);
    const auto switched = run (true);
    ASSERT_GT (peak (echoes.left), 0.05f);
    EXPECT_LT (peak (switched.left), 1e-2f * peak (echoes.left));
}

TEST (BlockPath, BypassedBlockCopiesMonoInputAndLeavesTheEngineAlone)
{
    auto processor = makeProcessor (true);
    processor->prepareToPlay (rate, blockSize);
    process (*processor, impulse (blockSize, 0.5f), blockSize);
    const auto writeIndex = processor->engine.echoLines[0].writeIndex;

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    const auto input = noise (64, 5, 0.5f);
    buffer.copyFrom (0, 0, input.data(), 64);
    juce::MidiBuffer midi;
    processor->processBlockBypassed (buffer, midi);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), input[(size_t) i]);
        EXPECT_EQ (buffer.getSample (1, i), input[(size_t) i]);
    }
    EXPECT_EQ (processor->engine.echoLines[0].writeIndex, writeIndex);
}

TEST (BlockPath, MixGlideRestartsAtZeroAfterEveryPreparationAndHalvesWithHq)
{
    // The Mix smoother steps once per host sample with the 10 ms constant of the engine
    // rate: after 240 samples (5 ms at 48 kHz) it has 1 - e^-pi of the way with HQ off and
    // only 1 - e^-(pi/2) with HQ on (the engine runs at 96 kHz).
    const float fullSpeed = 1.0f - std::exp (-3.14159265f);
    const float halfSpeed = 1.0f - std::exp (-3.14159265f / 2.0f);
    constexpr int block = 240;

    auto processor = makeProcessor();
    setParameter (*processor, kMIX, 1.0f);
    processor->prepareToPlay (rate, block);
    EXPECT_EQ (processor->mixSmoother.current, 0.0f);
    process (*processor, silence (block), block);
    EXPECT_NEAR (processor->mixSmoother.current, fullSpeed, 1e-4f);

    // The same rate again does not prepare the engine: the glide goes on.
    processor->prepareToPlay (rate, block);
    process (*processor, silence (block), block);
    EXPECT_NEAR (processor->mixSmoother.current, 1.0f - (1.0f - fullSpeed) * (1.0f - fullSpeed), 1e-4f);

    // A new rate prepares it: back to 0.
    processor->prepareToPlay (96000.0, block);
    EXPECT_EQ (processor->mixSmoother.current, 0.0f);
    processor->prepareToPlay (rate, block);
    EXPECT_EQ (processor->mixSmoother.current, 0.0f);
    process (*processor, silence (block * 20), block);
    ASSERT_NEAR (processor->mixSmoother.current, 1.0f, 1e-4f);

    // Switching HQ on prepares it inside the next block, which starts again from 0 and
    // glides at half the speed.
    setParameter (*processor, kHQ, 1.0f);
    process (*processor, silence (block), block);
    ASSERT_TRUE (processor->hqActive);
    EXPECT_NEAR (processor->mixSmoother.current, halfSpeed, 1e-4f);

    // Switching it off again: from 0 at full speed.
    process (*processor, silence (block * 20), block);
    setParameter (*processor, kHQ, 0.0f);
    process (*processor, silence (block), block);
    EXPECT_NEAR (processor->mixSmoother.current, fullSpeed, 1e-4f);
}

TEST (BlockPath, TempoChangeWithoutSyncChangesOnlyTheStoredTempo)
{
    // Free echo time (100 ms) with taps, feedback and ducking on; the host tempo goes from
    // 120 to 90 bpm half way. The output must not change at all.
    struct Run
    {
        Stereo output;
        int hostTempo;
        double lastHostTempo;
        float echoTarget;
    };
    auto run = [] (bool changeTempo)
    {
        auto processor = makeProcessor();
        TestPlayHead playHead;
        processor->setPlayHead (&playHead);
        setParameter (*processor, kSYNC, 0.0f);
        setParameter (*processor, kFBK, 0.7f);
        setParameter (*processor, kDUCK, 0.3f);
        setParameter (*processor, kEREVMODE, 0.0f);
        processor->prepareToPlay (rate, blockSize);

        const auto input = stereoNoise (blockSize * 40);
        const Stereo first { Signal (input.left.begin(), input.left.begin() + blockSize * 20),
                             Signal (input.right.begin(), input.right.begin() + blockSize * 20) };
        const Stereo second { Signal (input.left.begin() + blockSize * 20, input.left.end()),
                              Signal (input.right.begin() + blockSize * 20, input.right.end()) };
        auto output = process (*processor, first, blockSize);
        if (changeTempo)
            playHead.bpm = 90.0;
        const auto rest = process (*processor, second, blockSize);
        output.left.insert (output.left.end(), rest.left.begin(), rest.left.end());
        output.right.insert (output.right.end(), rest.right.begin(), rest.right.end());
        return Run { output, processor->hostTempo, processor->lastHostTempo, processor->engine.delaySmoother.target };
    };

    const auto steady = run (false);
    const auto changed = run (true);

    EXPECT_EQ (steady.hostTempo, 120);
    EXPECT_EQ (changed.hostTempo, 90);
    EXPECT_EQ (changed.lastHostTempo, 90.0);
    EXPECT_EQ (changed.echoTarget, steady.echoTarget);
    EXPECT_NEAR (changed.echoTarget, 100.0f * 48.0f, 1e-2f);
    ASSERT_GT (peak (steady.output.left, (size_t) blockSize * 20), 0.05f);
    for (size_t i = 0; i < steady.output.left.size(); ++i)
    {
        ASSERT_EQ (changed.output.left[i], steady.output.left[i]) << i;
        ASSERT_EQ (changed.output.right[i], steady.output.right[i]) << i;
    }
}
