#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include "engine/DelayPrograms.h"

#include <cmath>
#include <initializer_list>

using namespace enginetest;
using namespace ParamIndex;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 480;
constexpr int samplesPerMs = 48;

/** A processor at 48 kHz with every level at 0 but Input Level (see setQuietDefaults),
    the given parameters set, and 50 ms of silence behind it so the smoothers settle. */
struct Rig
{
    std::unique_ptr<LunaportAudioProcessor> processor = makeProcessor();

    explicit Rig (std::initializer_list<std::pair<int, float>> values)
    {
        setQuietDefaults (*processor);
        for (auto [index, value] : values)
            setParameter (*processor, index, value);
        processor->prepareToPlay (rate, block);
        processor->engine.ditherRandom.setSeed (1234);
        run (silence (50 * samplesPerMs));
    }

    Stereo run (const Stereo& input) { return process (*processor, input, block); }
    void set (int index, float value) { setParameter (*processor, index, value); }
};

int tapLevelParameter (int tap) { return kTAP12 + (tap - 1) / 2; }

float programValue (int program) { return (float) program / 7.0f; }
} // namespace

TEST (EngineImpulse, EveryDelayProgramPlacesItsTapsAndGains)
{
    // Taps read the same written sequence at their own distances, so every tap's pulse is
    // one shape, moved by its distance and scaled by its gain (tap 6: 1.0, not 0.944).
    const float weights[8] = { 0.881f, 0.955f, 1.0f, 0.891f, 0.841f, 1.0f, 0.832f, 0.933f };
    int offset = -1;
    float shapePeak = 0.0f;

    for (int program = 0; program < 8; ++program)
    {
        for (bool upper : { false, true })
        {
            const auto& ms = upper ? delayprograms::upperMs[(size_t) program] : delayprograms::lowerMs[(size_t) program];
            for (int pair = 0; pair < 4; ++pair)
            {
                const int oddTap = 2 * pair + 1;
                Rig rig { { tapLevelParameter (oddTap), 1.0f }, { kDELPROG, programValue (program) }, { kPROGSW, upper ? 1.0f : 0.0f } };
                const auto output = rig.run (impulse (270 * samplesPerMs, 0.25f));

                for (int side = 0; side < 2; ++side)
                {
                    const int tap = oddTap + side;
                    const auto& signal = side == 0 ? output.left : output.right;
                    const int distance = (int) ms[(size_t) tap - 1] * samplesPerMs;
                    const int at = (int) peakIndex (signal);
                    const float value = signal[(size_t) at] / weights[tap - 1];

                    if (offset < 0)
                    {
                        offset = at - distance;
                        shapePeak = value;
                        ASSERT_GT (std::abs (shapePeak), 0.02f);
                    }
                    EXPECT_EQ (at - distance, offset) << "program " << program << (upper ? " Upper" : " Lower") << " tap " << tap;
                    EXPECT_NEAR (value, shapePeak, 1e-5f * std::abs (shapePeak)) << "program " << program << " tap " << tap;
                }
            }
        }
    }
    // The read is one sample behind its distance; the write path's filters add their delay.
    EXPECT_GT (offset, 0);
}

TEST (EngineImpulse, EchoOnlyPutsEveryTapOnTheEchoTime)
{
    Rig taps { { kTAP12, 1.0f }, { kTAP34, 1.0f }, { kTAP56, 1.0f }, { kTAP78, 1.0f }, { kDELPROG, programValue (1) } };
    Rig echoOnly { { kTAP12, 1.0f }, { kTAP34, 1.0f }, { kTAP56, 1.0f }, { kTAP78, 1.0f }, { kDELPROG, programValue (1) }, { kEONLY, 1.0f } };
    Rig reference { { kTAP12, 1.0f }, { kDELPROG, programValue (2) }, { kPROGSW, 1.0f } }; // tap 1 at 60 ms

    const auto input = impulse (200 * samplesPerMs, 0.25f);
    const auto out = echoOnly.run (input);
    const auto single = reference.run (input);
    const auto spread = taps.run (input);

    // The default echo time, 100 ms: one pulse per side with the summed fixed gains (tap 6
    // weighs 1.0). The smoothed echo time sits a hundredth of a sample from 4800, so the
    // read interpolates a little; both sides read at the same place.
    const int shift = 100 * samplesPerMs - 60 * samplesPerMs;
    const size_t singleAt = peakIndex (single.left);
    EXPECT_EQ (peakIndex (out.left), singleAt + shift);
    EXPECT_EQ (peakIndex (out.right), singleAt + shift);
    const float shape = single.left[singleAt] / 0.881f;
    const float leftGain = 0.881f + 1.0f + 0.841f + 0.832f;
    const float rightGain = 0.955f + 0.891f + 1.0f + 0.933f;
    EXPECT_NEAR (out.left[singleAt + shift], leftGain * shape, 1e-2f * leftGain * std::abs (shape));
    EXPECT_NEAR (out.right[singleAt + shift] / out.left[singleAt + shift], rightGain / leftGain, 1e-5f);

    // Without Echo Only the taps sound at their own times, nothing at the echo time.
    EXPECT_LT (std::abs (spread.left[singleAt + shift]), 1e-3f * std::abs (shape));
}

TEST (EngineImpulse, EchoTimeZeroReadsNothingAndFeedsNothingBack)
{
    Rig echoOnly { { kTAP12, 1.0f }, { kTAP34, 1.0f }, { kTAP56, 1.0f }, { kTAP78, 1.0f }, { kETIME, 0.0f }, { kEONLY, 1.0f }, { kFBK, 1.0f } };
    const auto silent = echoOnly.run (impulse (300 * samplesPerMs, 0.25f));
    EXPECT_FALSE (echoOnly.processor->engine.echoTimeActive);
    // What remains is the dry impulse through the settled Mix smoother (a few ulps below 1).
    EXPECT_LT (peak (silent.left), 1e-5f);
    EXPECT_LT (peak (silent.right), 1e-5f);
    EXPECT_LT (peak (silent.left, 1), 1e-30f);

    // In echo mode the feedback source is the (silent) echo read: full feedback changes nothing.
    Rig withFeedback { { kTAP12, 1.0f }, { kETIME, 0.0f }, { kFBK, 1.0f }, { kTGC, 1.0f } };
    Rig without { { kTAP12, 1.0f }, { kETIME, 0.0f } };
    const auto a = withFeedback.run (impulse (100 * samplesPerMs, 0.25f));
    const auto b = without.run (impulse (100 * samplesPerMs, 0.25f));
    EXPECT_GT (peak (a.left), 0.02f);
    for (size_t i = 0; i < a.left.size(); ++i)
        ASSERT_EQ (a.left[i], b.left[i]) << i;
}

TEST (EngineImpulse, ReverbModeFeedsBackFromTheModulatedReads)
{
    // With the echo time at 0 only the reverb reads can feed the lines.
    auto tailEnergy = [] (float mode)
    {
        Rig rig { { kTAP12, 1.0f }, { kTAP34, 1.0f }, { kETIME, 0.0f }, { kFBK, 1.0f }, { kEREVMODE, mode } };
        const auto out = rig.run (impulse (1500 * samplesPerMs, 0.25f));
        return peak (out.left, 1000 * samplesPerMs);
    };
    EXPECT_LT (tailEnergy (0.0f), 1e-8f);
    EXPECT_GT (tailEnergy (1.0f), 1e-4f);
}

TEST (EngineImpulse, ReverbReadsFollowThePairTable)
{
    EchoEngine engine;
    engine.prepare (rate);
    engine.powerOn = true;
    float left = 0.0f, right = 0.0f;
    engine.process (&left, &right, 1);

    // The first step of each oscillator yields 0: 4 ms of modulation on every pair.
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_FLOAT_EQ (engine.reverbDelays[2 * k], (EchoEngine::reverbBaseA[k] + 4.0f) * 48.0f) << k;
        EXPECT_FLOAT_EQ (engine.reverbDelays[2 * k + 1], (EchoEngine::reverbBaseB[k] - 4.0f) * 48.0f) << k;
    }
}

TEST (EngineImpulse, DryMixSwitchDryLeavesOnlyTheDirectSignal)
{
    Rig rig { { kDIRECT, 1.0f }, { kTAP12, 1.0f }, { kTAP34, 1.0f }, { kTAP56, 1.0f }, { kTAP78, 1.0f }, { kFBK, 0.5f }, { kDRYMIX, 0.0f } };
    const auto writeIndex = rig.processor->engine.echoLines[0].writeIndex;
    const Stereo input { noise (9600, 1, 0.5f), noise (9600, 2, 0.5f) };
    const auto out = rig.run (input);

    for (size_t i = 0; i < input.left.size(); ++i)
    {
        const float mono = (input.left[i] + input.right[i]) * 0.5f;
        ASSERT_NEAR (out.left[i], mono, 1e-5f) << i;
        ASSERT_NEAR (out.right[i], mono, 1e-5f) << i;
    }
    // The lines keep running.
    EXPECT_EQ (rig.processor->engine.echoLines[0].writeIndex, writeIndex + 9600);
}

TEST (EngineImpulse, PowerOffPassesTheGainsAndKeepsTheEchoesForLater)
{
    const std::initializer_list<std::pair<int, float>> settings { { kTAP12, 1.0f }, { kTAP34, 1.0f }, { kEONLY, 1.0f } };
    Rig reference (settings);
    Rig interrupted (settings);

    const int before = 50 * samplesPerMs;
    const auto input = impulse (200 * samplesPerMs, 0.25f);
    const auto expected = reference.run (input);

    const Stereo head { Signal (input.left.begin(), input.left.begin() + before), Signal (input.right.begin(), input.right.begin() + before) };
    const Stereo tail { Signal (input.left.begin() + before, input.left.end()), Signal (input.right.begin() + before, input.right.end()) };
    interrupted.run (head);
    interrupted.set (kPOWER, 0.0f);
    const auto whileOff = interrupted.run (silence (1000 * samplesPerMs));
    EXPECT_EQ (peak (whileOff.left), 0.0f);
    interrupted.set (kPOWER, 1.0f);
    const auto resumed = interrupted.run (tail);

    ASSERT_GT (peak (expected.left), 0.05f);
    for (size_t i = 0; i < tail.left.size(); ++i)
    {
        ASSERT_NEAR (resumed.left[i], expected.left[i + (size_t) before], 1e-7f) << i;
        ASSERT_NEAR (resumed.right[i], expected.right[i + (size_t) before], 1e-7f) << i;
    }

    // While off, the block is only scaled by both gains.
    Rig gains { { kPOWER, 0.0f }, { kIGAIN, 0.625f }, { kOGAIN, 0.25f } };
    const Stereo noiseIn { noise (4800, 7, 0.5f), noise (4800, 8, 0.5f) };
    const auto scaled = gains.run (noiseIn);
    const float gain = std::pow (10.0f, 6.0f * 0.05f) * std::pow (10.0f, -12.0f * 0.05f);
    for (size_t i = 0; i < noiseIn.left.size(); ++i)
    {
        ASSERT_NEAR (scaled.left[i], noiseIn.left[i] * gain, 1e-5f) << i;
        ASSERT_NEAR (scaled.right[i], noiseIn.right[i] * gain, 1e-5f) << i;
    }
}

TEST (EngineImpulse, FullStereoKeepsTheSidesApart)
{
    Stereo leftOnly = silence (100 * samplesPerMs);
    leftOnly.left[0] = 0.5f;

    Rig stereo { { kDIRECT, 1.0f }, { kTAP12, 1.0f }, { kFSTEREO, 1.0f } };
    const auto apart = stereo.run (leftOnly);
    EXPECT_NEAR (apart.left[0], 0.5f, 1e-5f);
    EXPECT_EQ (peak (apart.right), 0.0f);
    EXPECT_GT (peak (apart.left, 10), 0.02f); // tap 1 (4 ms)

    // Off: both lines and both direct signals carry the mono sum.
    Rig mono { { kDIRECT, 1.0f }, { kTAP12, 1.0f } };
    const auto summed = mono.run (leftOnly);
    EXPECT_NEAR (summed.left[0], 0.25f, 1e-5f);
    EXPECT_NEAR (summed.right[0], 0.25f, 1e-5f);
    EXPECT_GT (peak (summed.right, 10), 0.01f); // tap 2 (5 ms)
}

TEST (EngineImpulse, BrokenTapFollowsAge)
{
    struct Case
    {
        bool broken;
        float age, weight;
    };
    const Case cases[] = { { false, 1.0f, 1.0f }, { true, 1.0f, 0.944f }, { true, 0.5f, 0.472f }, { true, 0.0f, 0.0076f } };

    for (const auto& c : cases)
    {
        // Tap 2 (gain 0.955) and tap 6 read the same line; identical dither in both runs.
        auto rightPeak = [&] (int levelParameter)
        {
            Rig rig { { levelParameter, 1.0f }, { kBRKTAP, c.broken ? 1.0f : 0.0f }, { kAGE, c.age } };
            const auto out = rig.run (impulse (60 * samplesPerMs, 0.25f));
            return out.right[peakIndex (out.right)];
        };
        const float tap2 = rightPeak (kTAP12);
        const float tap6 = rightPeak (kTAP56);
        EXPECT_NEAR (tap6 / tap2, c.weight / 0.955f, 2e-3f * c.weight / 0.955f + 1e-4f) << "broken " << c.broken << " age " << c.age;
    }
}

TEST (EngineImpulse, DuckingFollowsTheDirectSignal)
{
    auto run = [] (float direct, float ducking)
    {
        Rig rig { { kTAP12, 1.0f }, { kTAP34, 1.0f }, { kDELPROG, programValue (1) }, { kDIRECT, direct }, { kDUCK, ducking } };
        const auto input = sine (500 * samplesPerMs, 1000.0, rate, 0.5f);
        return rig.run (Stereo { input, input });
    };

    const auto wetOnly = run (0.0f, 0.0f);
    const auto duckedWithoutDirect = run (0.0f, 1.0f);
    const auto withDirect = run (1.0f, 0.0f);
    const auto duckedWithDirect = run (1.0f, 1.0f);

    // Direct at 0: the key is silent, nothing is reduced and the 1 dB make-up remains.
    const float makeUp = std::pow (10.0f, 1.0f / 20.0f);
    const size_t from = 200 * samplesPerMs;
    for (size_t i = from; i < wetOnly.left.size(); ++i)
        ASSERT_NEAR (duckedWithoutDirect.left[i], wetOnly.left[i] * makeUp, 1e-5f) << i;

    // Direct at 100 %: the echoes are turned down by more than 20 dB.
    double wetEnergy = 0.0, duckedEnergy = 0.0;
    for (size_t i = from; i < wetOnly.left.size(); ++i)
    {
        const float direct = withDirect.left[i] - wetOnly.left[i];
        const float ducked = duckedWithDirect.left[i] - direct;
        wetEnergy += (double) wetOnly.left[i] * wetOnly.left[i];
        duckedEnergy += (double) ducked * ducked;
    }
    ASSERT_GT (wetEnergy, 1.0);
    EXPECT_LT (duckedEnergy, 0.01 * wetEnergy);
}

TEST (EngineImpulse, InputIsLimitedAsymmetrically)
{
    Rig rig { { kDIRECT, 1.0f }, { kFSTEREO, 1.0f }, { kDRYMIX, 0.0f } };
    const Stereo loud { Signal (960, 25.0f), Signal (960, -25.0f) };
    const auto out = rig.run (loud);
    EXPECT_NEAR (out.left.back(), 20.4f, 20.4f * 1e-5f);
    EXPECT_NEAR (out.right.back(), -19.92f, 19.92f * 1e-5f);

    const Stereo inside { Signal (960, 19.0f), Signal (960, -19.0f) };
    const auto passed = rig.run (inside);
    EXPECT_NEAR (passed.left.back(), 19.0f, 19.0f * 1e-5f);
    EXPECT_NEAR (passed.right.back(), -19.0f, 19.0f * 1e-5f);
}
