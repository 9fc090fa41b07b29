/*
 * Checks how updateParameters turns normalised parameter values into engine targets: the
 * trimmer-shaped feedback curve, free and tempo-synced echo times, delay-program tap times, ducker
 * settings, gains and levels, and non-finite or out-of-range host values. Each test prepares a
 * processor at 48 kHz, sets parameters through the test helpers, then calls updateParameters or
 * processes a block. It then reads the resulting targets and coefficients from the processor and
 * its engine.
 */
#include <gtest/gtest.h>

#include "DelayProgramTable.h"
#include "EngineTestSupport.h"

#include <cmath>
#include <limits>

using namespace enginetest;
using namespace ParamIndex;

namespace
{
constexpr double rate = 48000.0;

std::unique_ptr<LunaportAudioProcessor> preparedProcessor()
{
    auto processor = makeProcessor();
    processor->prepareToPlay (rate, 512);
    return processor;
}

double echoMs (const LunaportAudioProcessor& processor)
{
    // The delay target is held in samples, and dividing by samples per millisecond gives ms; for
    // example, 4800 samples at 48 kHz is 100 ms.
    return processor.engine.delaySmoother.target / (processor.engine.sampleRate * 0.001);
}
} // namespace

TEST (ParameterUpdate, FeedbackCurveThroughTheTrimmer)
{
    struct Case
    {
        float trim, feedback;
        bool reverb;
        float expected;
    };
    // The ceilings are 0.863 in echo mode and 0.932 in reverb mode. Every row fits (B^x − 1) / (B
    // − 1) for feedback x, with B = (1/t − 1)^2 for trimmer t. That curve passes through t at x =
    // 0.5, is linear in the limit B = 1 (t = 0.5), and becomes a step at B = 0 (t = 1).
    const Case cases[] = {
        { 0.5f, 0.5f, false, 0.5f * 0.863f },        // linear at 50 %
        { 0.5f, 0.8f, true, 0.8f * 0.932f },
        { 0.35f, 0.5f, false, 0.35f * 0.863f },      // the default trimmer: 0.302
        { 1.0f, 0.3f, false, 0.863f },               // full trimmer: any feedback is the ceiling
        { 1.0f, 0.0f, false, 0.0f },
        { 0.0f, 0.5f, false, 0.01f * 0.863f },       // 0 % counts as 1 %: (9801^x - 1) / 9800
        { 0.0f, 1.0f, true, 0.932f },
    };

    for (const auto& c : cases)
    {
        auto processor = preparedProcessor();
        setParameter (*processor, kTGC, c.trim);
        setParameter (*processor, kFBK, c.feedback);
        setParameter (*processor, kEREVMODE, c.reverb ? 1.0f : 0.0f);
        processor->updateParameters();
        EXPECT_NEAR (processor->engine.feedbackSmoother.target, c.expected, 2e-5f) << c.trim << " / " << c.feedback;
    }

    auto processor = preparedProcessor();
    setParameter (*processor, kTGC, 0.35f);
    setParameter (*processor, kFBK, 0.5f);
    processor->updateParameters();
    // 0.35 × 0.863 ≈ 0.302.
    EXPECT_NEAR (processor->engine.feedbackSmoother.target, 0.302f, 1e-3f);
}

TEST (ParameterUpdate, FreeEchoTimeRoundsBeforeTheExtension)
{
    struct Case
    {
        float ms, extension, expectedMs;
    };
    // Milliseconds round to a whole number, halves going to even (100.5 → 100, 101.5 → 102),
    // before the extension multiplies. 0.4 ms rounds to 0, which turns the echo time off whatever
    // the extension.
    const Case cases[] = { { 100.0f, 2.5f, 250.0f }, { 100.5f, 1.0f, 100.0f }, { 101.5f, 1.0f, 102.0f },
                           { 255.0f, 10.0f, 2550.0f }, { 0.4f, 3.0f, 0.0f } };

    for (const auto& c : cases)
    {
        auto processor = preparedProcessor();
        const float v = normalised (*processor, kETIME, c.ms);
        // Guards the case itself: the normalised value must convert back to exactly the intended
        // milliseconds.
        ASSERT_EQ (processor->floatParameters[kETIME]->range.convertFrom0to1 (v), c.ms);
        setParameter (*processor, kETIME, v);
        setParameter (*processor, kDEXT, normalised (*processor, kDEXT, c.extension));
        processor->updateParameters();
        EXPECT_NEAR (echoMs (*processor), c.expectedMs, 1e-3) << c.ms;
        EXPECT_EQ (processor->engine.echoTimeActive, c.expectedMs > 0.0f);
        EXPECT_NEAR (processor->delayExtension.load(), c.extension, 1e-6f);
    }
}

TEST (ParameterUpdate, ZeroEchoTimeReleasesTheDuckerInOneMillisecond)
{
    auto processor = preparedProcessor();
    setParameter (*processor, kETIME, 0.0f);
    setParameter (*processor, kDUCK, 0.5f);
    processor->updateParameters();

    EXPECT_FALSE (processor->engine.echoTimeActive);
    EXPECT_TRUE (processor->engine.duckingOn);
    for (const auto& ducker : processor->engine.duckers)
    {
        EXPECT_EQ (ducker.threshold, -30.0f);
        // A 1 ms release and a 6 ms attack as coefficients exp(−1 / (ms × samples per ms)); at 48
        // kHz the release is exp(−1/48) ≈ 0.9794.
        EXPECT_EQ (ducker.releaseCoefficient, (float) std::exp (-1.0 / (1.0 * rate * 0.001)));
        EXPECT_EQ (ducker.attackCoefficient, (float) std::exp (-1.0 / (6.0 * rate * 0.001)));
        EXPECT_EQ (ducker.ratio, 2.0f);
        EXPECT_EQ (ducker.kneeWidth, 3.0f);
    }

    // A ducking amount of 0.0005 counts as off.
    setParameter (*processor, kDUCK, 0.0005f);
    processor->updateParameters();
    EXPECT_FALSE (processor->engine.duckingOn);
}

TEST (ParameterUpdate, SyncedTimeUsesTheWholeTempo)
{
    auto processor = makeProcessor();
    TestPlayHead playHead;
    playHead.bpm = 125.9;
    // The play head is attached before prepareToPlay, and the tempo is checked only after a block
    // has been processed.
    processor->setPlayHead (&playHead);
    setParameter (*processor, kSYNC, 1.0f);
    setParameter (*processor, kETIME, 1.0f - 16.5f / 26.0f);
    processor->prepareToPlay (rate, 512);
    process (*processor, silence (512), 512);

    // 125.9 bpm becomes 125, and 480 ms is 60000 / 125, one beat at that whole tempo; at 125.9 bpm
    // a beat would be about 476.6 ms.
    EXPECT_EQ (processor->hostTempo, 125);
    EXPECT_NEAR (echoMs (*processor), 480.0, 1e-3);
    EXPECT_TRUE (processor->syncActive.load());

    // The division row stays inside the table for values outside 0..1.
    for (auto [value, row] : { std::pair { 1.5f, 0 }, std::pair { -0.5f, 26 }, std::pair { 1.0f, 0 }, std::pair { 0.0f, 26 } })
    {
        setParameter (*processor, kETIME, value);
        processor->updateParameters();
        // Rows run from 0 to 26: value 1 gives row 0, value 0 gives row 26, and values beyond
        // either end are held at that end's row.
        EXPECT_EQ (processor->tempoIndex.load(), row) << value;
    }
}

TEST (ParameterUpdate, DelayProgramsSetAllTapTimes)
{
    // All 128 tap times: eight programs, both switch positions, eight taps, each
    // (float)(ms * rate * 0.001) at the engine rate.
    auto processor = preparedProcessor();
    for (int program = 0; program < 8; ++program)
        for (bool upper : { false, true })
        {
            // program / 7 lands on each whole plain value of the 0..7 range.
            setParameter (*processor, kDELPROG, (float) program / 7.0f);
            setParameter (*processor, kPROGSW, upper ? 1.0f : 0.0f);
            processor->updateParameters();
            for (int tap = 0; tap < 8; ++tap)
            {
                const double ms = delayProgramTapMs (program, upper, tap);
                EXPECT_EQ (processor->engine.tapDelays[(size_t) tap], (float) (ms * rate * 0.001))
                    << "program " << program << (upper ? " Upper" : " Lower") << " tap " << tap + 1;
            }
        }

    // Outside 1..7 the first row is used.
    EchoEngine engine;
    engine.sampleRate = rate;
    engine.setDelayProgram (9, true);
    // Program 9 falls back to the first row, whose tap 1 is 16 ms, or 16 × 48 = 768 samples at 48
    // kHz.
    EXPECT_EQ (engine.tapDelays[0], 16.0f * 48.0f);
}

TEST (ParameterUpdate, DelayProgramsBetweenWholeValuesRoundHalvesToEven)
{
    // The program is the nearest whole number of the plain value 0..7; halves go to the
    // even neighbour.
    struct Case
    {
        float plainValue;
        int program;
    };
    const Case cases[] = { { 0.5f, 0 }, { 1.5f, 2 }, { 2.5f, 2 }, { 3.5f, 4 }, { 4.5f, 4 }, { 5.5f, 6 },
                           { 6.5f, 6 }, { 0.49f, 0 }, { 0.51f, 1 }, { 6.51f, 7 }, { 2.7f, 3 } };

    auto processor = preparedProcessor();
    setParameter (*processor, kPROGSW, 1.0f);
    for (const auto& c : cases)
    {
        // The normalised value whose plain value is exactly the one of the case.
        float v = c.plainValue / 7.0f;
        const auto& range = processor->floatParameters[kDELPROG]->range;
        // nextafter nudges v one float at a time until the range maps it exactly onto the plain
        // value, since plainValue / 7 alone may convert a step off.
        while (range.convertFrom0to1 (v) < c.plainValue)
            v = std::nextafter (v, 1.0f);
        while (range.convertFrom0to1 (v) > c.plainValue)
            v = std::nextafter (v, 0.0f);
        ASSERT_EQ (range.convertFrom0to1 (v), c.plainValue);

        setParameter (*processor, kDELPROG, v);
        processor->updateParameters();
        EXPECT_EQ (processor->engine.tapDelays[0], (float) ((double) delayProgramTapMs (c.program, true, 0) * rate * 0.001))
            << c.plainValue;
    }
}

TEST (ParameterUpdate, SwitchesGainsAndTargets)
{
    auto processor = preparedProcessor();
    setParameter (*processor, kIGAIN, 0.0f);
    setParameter (*processor, kOGAIN, 0.75f);
    setParameter (*processor, kREVPROG, 1.0f);
    setParameter (*processor, kAGE, 0.25f);
    setParameter (*processor, kMIX, 0.4f);
    setParameter (*processor, kINLEV, 0.6f);
    processor->updateParameters();

    // Both gains fit 48 dB per unit starting from −24 dB: 0 gives 10^(−24/20) = 10^−1.2, and 0.75
    // gives +12 dB, or 10^0.6.
    EXPECT_NEAR (processor->inputGain, std::pow (10.0f, -1.2f), 1e-7f);
    EXPECT_NEAR (processor->outputGain, std::pow (10.0f, 0.6f), 1e-6f);
    EXPECT_EQ (processor->engine.reverbTapGain, 0.329f);
    // Age is stored inverted, so 0.25 becomes a target of 0.75.
    EXPECT_EQ (processor->engine.ageSmoother.target, 0.75f);
    EXPECT_EQ (processor->mixSmoother.target, 0.4f);
    EXPECT_EQ (processor->engine.inputLevelSmoother.target, 0.6f);
    // The changed flag must be clear once updateParameters has applied the values.
    EXPECT_FALSE (processor->parametersChanged.load());

    setParameter (*processor, kREVPROG, 0.5f);
    processor->updateParameters();
    EXPECT_EQ (processor->engine.reverbTapGain, 0.288f);
}

// A host's NaN changes nothing and its infinities are bounded like any other value beyond the
// normalised range: the engine never sees a number that is not finite.
TEST (ParameterUpdate, NonFiniteValuesNeverReachTheEngine)
{
    auto processor = preparedProcessor();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    processor->floatParameters[kMIX]->setValue (0.3f);
    // A NaN set after 0.3 must leave 0.3 as the mix target.
    processor->floatParameters[kMIX]->setValue (nan);
    processor->floatParameters[kINLEV]->setValue (std::numeric_limits<float>::infinity());
    processor->floatParameters[kETIME]->setValue (nan);
    processor->updateParameters();

    // A second processor with its input level at the top of the range gives the target that the
    // infinite value must match.
    auto bounded = preparedProcessor();
    bounded->floatParameters[kINLEV]->setValue (1.0f);
    bounded->updateParameters();

    EXPECT_EQ (processor->mixSmoother.target, 0.3f);
    EXPECT_EQ (processor->engine.inputLevelSmoother.target, bounded->engine.inputLevelSmoother.target);
    EXPECT_TRUE (std::isfinite (processor->engine.inputLevelSmoother.target));
    // The NaN echo time leaves the echo at its previous 100 ms.
    EXPECT_NEAR (echoMs (*processor), 100.0, 1e-3);
    EXPECT_TRUE (std::isfinite (processor->engine.delaySmoother.target));
}

TEST (ParameterUpdate, HqValueAboveOneDoesNotPrepareEveryBlock)
{
    auto processor = makeProcessor();
    setQuietDefaults (*processor);
    setParameter (*processor, kTAP12, 1.0f);
    setParameter (*processor, kDELPROG, 3.0f / 7.0f);
    // A value of 2.0 lies beyond the normalised range, yet prepareToPlay must still turn HQ on.
    processor->floatParameters[kHQ]->setValue (2.0f);
    processor->prepareToPlay (rate, 480);
    ASSERT_TRUE (processor->hqActive);

    // Taps 1/2 of program 3 Lower at 90/93 ms: the echo must survive the following blocks.
    process (*processor, silence (480), 480);
    // The silent block just before means the impulse block is not the first one run after
    // preparation.
    const auto output = process (*processor, impulse (480 * 12, 0.5f, 10), 480);
    EXPECT_GT (peak (output.left, 480 * 8), 0.05f);
}
