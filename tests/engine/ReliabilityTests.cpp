#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <atomic>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

using namespace enginetest;
using namespace ParamIndex;

namespace
{
constexpr int preparedBlock = 512;

/** Every stage on, feedback at its maximum in reverb mode. */
void setHarshest (LunaportAudioProcessor& processor, bool hq)
{
    setParameter (processor, kHQ, hq ? 1.0f : 0.0f);
    setParameter (processor, kEREVMODE, 1.0f);
    setParameter (processor, kREVPROG, 1.0f);
    setParameter (processor, kFBK, 1.0f);
    setParameter (processor, kTGC, 1.0f);
    setParameter (processor, kINLEV, 1.0f);
    setParameter (processor, kIGAIN, 1.0f);
    setParameter (processor, kOGAIN, 1.0f);
    setParameter (processor, kDUCK, 0.5f);
    setParameter (processor, kAGE, 0.5f);
    setParameter (processor, kBRKTAP, 1.0f);
    setParameter (processor, kDEXT, 1.0f);
    for (int index : { kTAP12, kTAP34, kTAP56, kTAP78, kDIRECT })
        setParameter (processor, index, 1.0f);
}

/** Noise with bursts of NaN, infinities, huge and denormal values in its first half. */
Signal hostileInput (int length, juce::int64 seed)
{
    auto signal = noise (length, seed, 0.9f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float denormal = std::numeric_limits<float>::denorm_min() * 1000.0f;
    const float values[] = { nan, inf, -inf, denormal, -denormal, 1e30f, nan };
    for (int burst = 0; burst < 7; ++burst)
    {
        const int at = (burst + 1) * length / 20;
        for (int i = 0; i < 9 && at + i < length; ++i)
            signal[(size_t) (at + i)] = values[burst];
    }
    // A stretch of denormals only.
    for (int i = length / 3; i < length / 3 + 200 && i < length; ++i)
        signal[(size_t) i] = denormal;
    return signal;
}

struct Failures
{
    int nonFinite = 0, denormals = 0;
};

/** Runs blocks of `blockSize` (0: empty blocks between blocks of 64) and checks every
    output sample after the bursts have passed, and every sample for denormals. */
Failures runGrid (double rate, int blockSize, bool hq)
{
    auto processor = makeProcessor();
    setHarshest (*processor, hq);
    processor->prepareToPlay (rate, preparedBlock);

    const int length = (int) (rate * 0.25);
    const Stereo input { hostileInput (length, 1), hostileInput (length, 2) };
    const int quietFrom = length / 2; // bursts end before, plus the 10 ms dry line
    Failures failures;

    juce::AudioBuffer<float> buffer (2, std::max (blockSize, 64));
    juce::MidiBuffer midi;
    int position = 0;
    bool emptyTurn = true;
    while (position < length)
    {
        int n = blockSize;
        if (blockSize == 0)
        {
            n = emptyTurn ? 0 : 64;
            emptyTurn = ! emptyTurn;
        }
        n = std::min (n, length - position);
        buffer.setSize (2, n, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& source = channel == 0 ? input.left : input.right;
            if (n > 0)
                buffer.copyFrom (channel, 0, source.data() + position, n);
        }
        processor->processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < n; ++i)
            {
                const float y = buffer.getSample (channel, i);
                if (position + i >= quietFrom && ! std::isfinite (y))
                    ++failures.nonFinite;
                if (isDenormal (y))
                    ++failures.denormals;
            }
        position += n;
    }

    // Nothing non-finite stayed in the engine.
    for (const auto& line : processor->engine.echoLines)
        for (float v : line.samples)
            if (! std::isfinite (v))
            {
                ++failures.nonFinite;
                break;
            }
    if (! std::isfinite (processor->engine.meterLevel.load()))
        ++failures.nonFinite;
    return failures;
}
} // namespace

TEST (Reliability, EveryRateBlockSizeAndHqStaysFiniteWithoutDenormals)
{
    const double rates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };
    const int blockSizes[] = { 0, 1, 37, 512, 4096, preparedBlock + 389 };

    // JUCE reports its assertions on stderr in debug builds.
    testing::internal::CaptureStderr();
    for (double rate : rates)
        for (int blockSize : blockSizes)
            for (bool hq : { false, true })
            {
                if (rate >= 192000.0 && blockSize < 37)
                    continue; // long runs of tiny blocks at the top rates add time, not cover
                const auto failures = runGrid (rate, blockSize, hq);
                EXPECT_EQ (failures.nonFinite, 0) << rate << " Hz, block " << blockSize << (hq ? ", HQ" : "");
                EXPECT_EQ (failures.denormals, 0) << rate << " Hz, block " << blockSize << (hq ? ", HQ" : "");
            }
    const auto log = testing::internal::GetCapturedStderr();
    EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << log;
}

TEST (Reliability, ANanSampleDoesNotPoisonTheLines)
{
    auto processor = makeProcessor();
    setHarshest (*processor, false);
    processor->prepareToPlay (48000.0, 512);

    auto input = silence (48000);
    input.left[100] = std::numeric_limits<float>::quiet_NaN();
    input.right[200] = std::numeric_limits<float>::infinity();
    const auto output = process (*processor, input, 512);

    for (size_t i = 1000; i < output.left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (output.left[i])) << i;
        ASSERT_TRUE (std::isfinite (output.right[i])) << i;
    }
}

TEST (Reliability, ParametersAndMeterCrossThreadsWhileBlocksRun)
{
    // The audio thread runs blocks while another thread moves parameters (as a host's
    // automation or the editor would), reads the meter and the Echo Time text.
    auto processor = makeProcessor();
    setHarshest (*processor, false);
    processor->prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> nonFiniteMeter { 0 };
    std::thread other ([&] {
        juce::Random random (9);
        int round = 0;
        while (running.load())
        {
            for (int index : { kETIME, kFBK, kDIRECT, kSYNC, kDEXT, kDUCK, kMIX })
                processor->floatParameters[(size_t) index]->setValueNotifyingHost (random.nextFloat());
            if (! std::isfinite (processor->engine.meterLevel.load (std::memory_order_relaxed)))
                ++nonFiniteMeter;
            if (processor->floatParameters[kETIME]->getText (0.0f, 20).isEmpty())
                ++nonFiniteMeter;
            if (++round % 8 == 0)
                std::this_thread::yield();
        }
    });

    const Stereo input { noise (48000, 3, 0.5f), noise (48000, 4, 0.5f) };
    const auto output = process (*processor, input, 256);
    running = false;
    other.join();

    EXPECT_EQ (nonFiniteMeter.load(), 0);
    for (size_t i = 0; i < output.left.size(); ++i)
        ASSERT_TRUE (std::isfinite (output.left[i]) && std::isfinite (output.right[i])) << i;
}

namespace
{
/** Fills the stack below the caller with signalling NaNs: a later call that computes with
    stack memory it has not written then raises the invalid-operation flag. */
[[gnu::noinline]] void fillStackWithSignallingNaNs()
{
    volatile uint32_t junk[32768];
    for (auto& word : junk)
        word = 0x7fa00000u;
}
} // namespace

TEST (Reliability, EchoOnlyComputesWithNoLaneItDidNotWrite)
{
    // Echo Only copies the main echo into the taps four samples at a time. Echoes that
    // force short chunks (one sample, half a sample beyond the line, "32x" at 120 bpm)
    // must not bring lanes into the arithmetic that no read wrote.
    constexpr double rate = 48000.0;
    const float distances[] = { 1.0f, 1.5f, 720000.5f, 64000.0f * 48.0f, 4800.0f };

    for (float distance : distances)
    {
        EchoEngine engine;
        engine.prepare (rate);
        engine.ditherRandom.setSeed (1);
        engine.powerOn = true;
        engine.echoOnly = true;
        engine.echoTimeActive = true;
        engine.dryMixOn = true;
        engine.feedbackSmoother.target = 0.5f;
        engine.inputLevelSmoother.target = 1.0f;
        for (auto& level : engine.tapLevelSmoothers)
            level.target = 1.0f;
        engine.delaySmoother.current = engine.delaySmoother.target = distance;

        auto left = noise (512, 1, 0.5f), right = noise (512, 2, 0.5f);
        const juce::ScopedNoDenormals noDenormals;
        fillStackWithSignallingNaNs();
        std::feclearexcept (FE_ALL_EXCEPT);
        engine.process (left.data(), right.data(), (int) left.size());
        const bool invalid = std::fetestexcept (FE_INVALID) != 0;
        EXPECT_FALSE (invalid) << "echo distance " << distance;
    }
}
