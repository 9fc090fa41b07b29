/*
 * Measures the engine's filters by their steady-state sine response: the Cut corners against
 * circuit-model values, the rate-dependent corner limit, each state-variable response type against
 * its prototype, and the elliptic cascade's bands, rate switching and stereo form. gainAt drives
 * any filter through a callable with a quarter-amplitude sine and returns the amplitude ratio once
 * the filter has settled. cornerOf reads a one-pole's corner straight from its coefficient.
 */
#include <gtest/gtest.h>

#include "engine/EchoEngine.h"
#include "engine/EllipticLowpassCascade.h"
#include "engine/OnePoleLowpass.h"
#include "engine/StateVariableFilter.h"

#include "EngineTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

using enginetest::sine;
using enginetest::sineAmplitude;

namespace
{
/** Steady-state gain of a filter for a sine: one second to settle, one to measure. */
template <typename Tick>
double gainAt (double frequency, double rate, Tick&& tick, double seconds = 1.0)
{
    const int settle = (int) (seconds * rate);
    const auto input = sine (2 * settle, frequency, rate, 0.25f);
    enginetest::Signal output (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        output[i] = tick (input[i]);
    // Dividing by the 0.25 input amplitude turns the measured amplitude into a linear gain, so
    // sqrt(0.5) ≈ 0.7071 means 3 dB down.
    return sineAmplitude (output, (size_t) settle) / 0.25;
}

double cornerOf (const OnePoleLowpass& filter)
{
    // Inverts the prewarped coefficient g = tan(π fc / rate); for example, g = tan(π · 1000 /
    // 48000) ≈ 0.0655 gives back 1000 Hz.
    return std::atan ((double) filter.g) * filter.sampleRate / 3.141592653589793;
}
} // namespace

TEST (CutFilters, CornersFollowTheCircuitModel)
{
    struct Case
    {
        float control;
        double low, high;
    };
    // For the low cut, the listed corners fit 1 / ((50000 c + 24000) × 2.953097115491171e-7). For
    // the high cut, they fit 1 / ((50000 (1 − c) + 200) × 7.539822294889504e-9) capped at 7100 Hz.
    // At c = 0 these give 141.09 and 2642.0 Hz; at c = 1 the high-cut expression exceeds the cap.
    const Case cases[] = { { 0.0f, 141.09, 2642.0 }, { 0.5f, 69.11, 5263.1 }, { 1.0f, 45.76, 7100.0 } };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (EchoEngine::lowCutCorner (c.control), c.low, 0.005) << c.control;
        EXPECT_NEAR (EchoEngine::highCutCorner (c.control), c.high, 0.05) << c.control;
    }
}

TEST (CutFilters, MeasuredCornersAreThreeDecibelsDown)
{
    // The Cut corners act as a first-order high-pass (x - low-pass) and low-pass.
    constexpr double rate = 48000.0;
    for (float control : { 0.0f, 0.5f, 1.0f })
    {
        EchoEngine engine;
        engine.prepare (rate);
        engine.setCutFilters (control, control);

        // These are copies of channel 0's low cut and channel 1's high cut, so ticking them leaves
        // the engine untouched; each copy keeps its state across the gainAt calls below.
        auto lowCut = engine.lowCutFilters[0];
        auto highCut = engine.highCutFilters[1];
        const double fL = EchoEngine::lowCutCorner (control);
        const double fH = EchoEngine::highCutCorner (control);

        EXPECT_NEAR (cornerOf (lowCut), fL, 1e-2 * fL);
        EXPECT_NEAR (gainAt (fL, rate, [&] (float x) { return x - lowCut.tick (x); }), std::sqrt (0.5), 2e-3) << control;
        EXPECT_NEAR (gainAt (fH, rate, [&] (float x) { return highCut.tick (x); }), std::sqrt (0.5), 2e-3) << control;
        // At an eighth of the corner, a first-order high-pass passes (1/8) / sqrt(1 + 1/64) ≈
        // 0.124; it gets two seconds because the slow sine settles later.
        EXPECT_NEAR (gainAt (fL / 8.0, rate, [&] (float x) { return x - lowCut.tick (x); }, 2.0), 0.124, 3e-3) << control;
    }
}

TEST (CutFilters, CornerLimitDependsOnTheRate)
{
    // Below 44.1 kHz the limit is 0.43 × rate (0.43 × 32000 = 13760); from 44.1 kHz up it is a
    // fixed 19000 Hz.
    EXPECT_FLOAT_EQ (EchoEngine::cornerLimit (32000.0), 13760.0f);
    EXPECT_FLOAT_EQ (EchoEngine::cornerLimit (44100.0), 19000.0f);
    EXPECT_FLOAT_EQ (EchoEngine::cornerLimit (96000.0), 19000.0f);

    // A 15 kHz low-pass (Butterworth q, 3 dB down at its corner) lands on the limit at
    // 32 kHz and keeps its corner at 44.1 kHz.
    for (double rate : { 32000.0, 44100.0 })
    {
        StateVariableFilter filter;
        filter.prepare (rate);
        // Type 0 is the low-pass, and q = sqrt(0.5) puts its corner exactly 3 dB down.
        filter.setup (0, 15000.0, std::sqrt (0.5), 0.0);
        const double corner = rate < 44100.0 ? 13760.0 : 15000.0;
        EXPECT_NEAR (gainAt (corner, rate, [&] (float x) { return filter.tick (x); }), std::sqrt (0.5), 3e-3) << rate;
    }

    // The engine's fixed corners: the 7976 Hz saturation low-pass keeps its corner at
    // 32 kHz and is limited at 16 kHz.
    for (double rate : { 16000.0, 32000.0, 48000.0 })
    {
        EchoEngine engine;
        engine.prepare (rate);
        // At 16 kHz the limit of 0.43 × 16000 = 6880 Hz wins over 7976 Hz; at 32 and 48 kHz the
        // 7976 Hz corner stands.
        const double expected = std::min (7976.0, (double) EchoEngine::cornerLimit (rate));
        EXPECT_NEAR (cornerOf (engine.saturationFilters[0]), expected, 0.01) << rate;
        // The DC filter's 5 Hz corner lies below every limit, so it holds at each rate.
        EXPECT_NEAR (cornerOf (engine.dcFilters[1]), 5.0, 1e-3) << rate;
    }
}

TEST (StateVariableFilter, ResponseOfEachTypeMatchesItsPrototype)
{
    constexpr double rate = 96000.0;
    // A is the amplitude for half the gain in dB, so A ≈ 1.413 and A × A ≈ 1.995 is the full +6
    // dB.
    const double A = std::pow (10.0, 6.0 / 40.0); // +6 dB
    struct Case
    {
        int type;
        double frequency, q, gainDb, probe, expected;
    };
    // Each row sets up one type and probes one frequency. For the peak, 2 × A × 0.5 reduces to A;
    // the low shelf's 10^(8/20) ≈ 2.512 is its full +8 dB.
    const Case cases[] = {
        { 0, 1000.0, 1.44, 0.0, 1000.0, 1.44 },    // low-pass: q at the corner
        { 0, 1000.0, 1.44, 0.0, 20.0, 1.0 },       //   unity toward DC
        { 1, 1000.0, 2.0, 0.0, 1000.0, 2.0 },      // high-pass: q at the corner
        { 1, 1000.0, 2.0, 0.0, 20000.0, 1.0 },
        { 2, 1000.0, 3.0, 0.0, 1000.0, 3.0 },      // band-pass: q at the centre
        { 3, 1000.0, 1.0, 0.0, 1000.0, 0.0 },      // notch
        { 3, 1000.0, 1.0, 0.0, 20.0, 1.0 },
        { 4, 1000.0, 0.5, 6.0, 1000.0, 2.0 * A * 0.5 }, // peak
        { 5, 1000.0, 0.7, 0.0, 3000.0, 1.0 },      // all-pass
        { 6, 1000.0, 1.0, 6.0, 1000.0, A * A },    // bell: the full gain at the centre
        { 7, 46.0, 0.5, 8.0, 2.0, std::pow (10.0, 8.0 / 20.0) }, // low shelf toward DC
        { 7, 46.0, 0.5, 8.0, 8000.0, 1.0 },
        { 8, 1000.0, 0.7, 6.0, 30000.0, A * A },   // high shelf toward the top
        { 8, 1000.0, 0.7, 6.0, 20.0, 1.0 },
        { 9, 1000.0, 5.0, 0.0, 1000.0, 0.5 },      // q ignored: 0.5 at the corner
        { 10, 1000.0, 5.0, 0.0, 1000.0, 0.5 },
    };

    for (const auto& c : cases)
    {
        StateVariableFilter filter;
        filter.prepare (rate);
        filter.setup (c.type, c.frequency, c.q, c.gainDb);
        // Probes below 10 Hz get three seconds, because such slow sines need longer to settle.
        const double seconds = c.probe < 10.0 ? 3.0 : 1.0;
        const double gain = gainAt (c.probe, rate, [&] (float x) { return filter.tick (x); }, seconds);
        // The tolerance is 1 % relative for gains above one and 0.01 absolute otherwise, so the
        // notch's expected 0 still has a margin.
        EXPECT_NEAR (gain, c.expected, 0.01 * std::max (1.0, c.expected)) << "type " << c.type << " at " << c.probe << " Hz";
    }
}

TEST (StateVariableFilter, LowShelfUsesTheScaledCornerAndTypeTwelveChangesNothing)
{
    StateVariableFilter filter;
    filter.prepare (48000.0);
    filter.setup (7, 46.0, 0.5, 8.0);

    const double A = std::pow (10.0, 0.2);
    // For the +8 dB shelf, A = 10^(8/40), and the ratio a2 / a1 must equal the prewarped g divided
    // by sqrt(A).
    const double g = std::tan (3.141592653589793 * 46.0 / 48000.0) / std::sqrt (A);
    EXPECT_NEAR (A, 1.5849, 1e-4);
    EXPECT_NEAR (filter.a2 / filter.a1, g, 1e-15);
    EXPECT_DOUBLE_EQ (filter.m2, A * A - 1.0);

    // A full copy is taken before two setups with types 12 and 40; every coefficient must come out
    // unchanged, so those types leave the previous design in place.
    const auto before = filter;
    filter.setup (12, 1000.0, 2.0, 3.0);
    filter.setup (40, 1000.0, 2.0, 3.0);
    EXPECT_EQ (filter.a1, before.a1);
    EXPECT_EQ (filter.a2, before.a2);
    EXPECT_EQ (filter.a3, before.a3);
    EXPECT_EQ (filter.m0, before.m0);
    EXPECT_EQ (filter.m1, before.m1);
    EXPECT_EQ (filter.m2, before.m2);
}

TEST (StateVariableFilter, CornersBelowOneHertzBecomeOneHertz)
{
    StateVariableFilter low, one;
    low.prepare (48000.0);
    one.prepare (48000.0);
    // A 0.2 Hz request must yield the same coefficients as 1 Hz.
    low.setup (0, 0.2, 0.7, 0.0);
    one.setup (0, 1.0, 0.7, 0.0);
    EXPECT_EQ (low.a1, one.a1);
    EXPECT_EQ (low.a3, one.a3);
}

TEST (OnePoleLowpass, OutputsItsStateBeforeItIsSetUp)
{
    OnePoleLowpass filter;
    for (float x : { 1.0f, -3.0f, 100.0f, 0.5f })
        EXPECT_EQ (filter.tick (x), 0.0f);
    EXPECT_EQ (filter.state, 0.0f);
}

TEST (EllipticLowpassCascade, PassesTheBandAndStopsAboveTheTransition)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // Builds a fresh heap cascade at this rate for each measurement, so the pass and stop
        // probes each start from clear state.
        const auto designed = [rate] {
            auto cascade = std::make_unique<EllipticLowpassCascade>();
            cascade->sampleRate = rate;
            cascade->design (7454.7202f);
            return cascade;
        };
        auto pass = designed();
        ASSERT_GT (pass->numSections, 0) << rate;
        const double passGain = gainAt (1000.0, rate, [&] (float x) { return pass->process (x); });
        EXPECT_NEAR (20.0 * std::log10 (passGain), 0.0, 0.12) << rate;

        // The stop band starts at the cutoff plus half the transition width.
        auto stop = designed();
        // At 48 kHz this is 7454.7202 + 240 + 300 ≈ 7994.7 Hz, with 300 Hz of margin past the half
        // transition width; the stop band there must be more than 49 dB down.
        const double stopHz = 7454.7202 + 0.005 * rate + 300.0;
        const double stopGain = gainAt (stopHz, rate, [&] (float x) { return stop->process (x); });
        EXPECT_LT (20.0 * std::log10 (stopGain), -49.0) << rate;
    }
}

TEST (EllipticLowpassCascade, RatesOutsideTheDesignPassUnchanged)
{
    // 15000 and 15100 Hz bracket the rate at which cutoff / rate + 0.005 reaches one half: 0.49698
    // + 0.005 lies above it and 0.49369 + 0.005 below. At 8000 Hz the cutoff exceeds half the
    // rate.
    EXPECT_FALSE (EllipticLowpassCascade::designApplies (7454.7202f, 8000.0));
    EXPECT_FALSE (EllipticLowpassCascade::designApplies (7454.7202f, 15000.0));
    EXPECT_TRUE (EllipticLowpassCascade::designApplies (7454.7202f, 15100.0));
    EXPECT_TRUE (EllipticLowpassCascade::designApplies (7454.7202f, 768000.0));

    EllipticLowpassCascade cascade;
    cascade.sampleRate = 8000.0;
    cascade.design (7454.7202f);
    // With no sections, the cascade returns each input bit for bit.
    EXPECT_EQ (cascade.numSections, 0);
    for (float x : { 0.25f, -1.0f, 3.0f })
        EXPECT_EQ (cascade.process (x), x);
}

TEST (EllipticLowpassCascade, PreparedDesignsSwitchWithClearedState)
{
    EllipticLowpassCascade cascade;
    // Both designs are prepared up front; the section count read now belongs to the 48 kHz design,
    // as the switch back at the end confirms.
    cascade.prepareDesigns (7454.7202f, 48000.0, 96000.0);
    const int sectionsAt48 = cascade.numSections;

    // A run of ones leaves the 48 kHz sections' state far from zero, so the comparison below shows
    // whether useRate clears it.
    for (int i = 0; i < 100; ++i)
        cascade.process (1.0f);

    cascade.useRate (7454.7202f, 96000.0);
    EllipticLowpassCascade fresh;
    fresh.sampleRate = 96000.0;
    fresh.design (7454.7202f);
    EXPECT_EQ (cascade.numSections, fresh.numSections);
    for (int i = 0; i < 200; ++i)
    {
        const float x = (float) std::sin (0.1 * i);
        // Bit-equal output from a freshly designed 96 kHz cascade shows that the switch both
        // loaded the 96 kHz coefficients and started from zero state.
        ASSERT_EQ (cascade.process (x), fresh.process (x)) << i;
    }

    cascade.useRate (7454.7202f, 48000.0);
    EXPECT_EQ (cascade.numSections, sectionsAt48);
    EXPECT_EQ (cascade.sampleRate, 48000.0);
}

TEST (StereoEllipticLowpass, EachChannelIsTheFloatSectionsFlushedAfterEverySample)
{
    // The engine runs both channels of a cascade side by side; each must be exactly what
    // JUCE's float sections give sample by sample with every state within 1e-8 of zero
    // (or not a number) set to 0 after each sample. The signals reach those states: a
    // decay into silence, a signal that stays near the threshold, and single NaN and
    // infinite samples that the chain must shake off.
    const auto decay = [] (int n, int channel) {
        // Noise that stops at sample 300, leaving the sections to decay toward the flush
        // threshold.
        auto s = enginetest::noise (n, 7 + channel, 0.5f);
        for (size_t i = 300; i < s.size(); ++i)
            s[i] = 0.0f;
        return s;
    };
    const auto faint = [] (int n, int channel) {
        // An amplitude of 3e-8 is a few times the 1e-8 threshold, so the states keep hovering near
        // it.
        return sine (n, 440.0 + 100.0 * channel, 48000.0, 3.0e-8f);
    };
    const auto spikes = [] (int n, int channel) {
        auto s = enginetest::noise (n, 11 + channel, 0.5f);
        // Lone non-finite or huge samples at different positions per channel: NaN at 200 and 237,
        // then +infinity on the left at 900 and −3e38 on the right at 850.
        s[(size_t) (200 + 37 * channel)] = std::numeric_limits<float>::quiet_NaN();
        s[(size_t) (900 - 50 * channel)] = channel == 0 ? std::numeric_limits<float>::infinity() : -3.0e38f;
        return s;
    };
    struct Signal
    {
        const char* name;
        std::function<enginetest::Signal (int, int)> make;
    };
    const Signal signals[] = { { "decay", decay }, { "faint", faint }, { "spikes", spikes } };

    // 48 kHz and 384 kHz designs start with a first-order section, 96 kHz has none.
    for (double rate : { 48000.0, 96000.0, 384000.0 })
    {
        for (const auto& signal : signals)
        {
            constexpr int length = 6000;
            EllipticLowpassCascade design, left, right;
            // The shared chain copies a design prepared for rate and twice the rate, with rate
            // active; left and right are independent scalar references at the same rate.
            design.prepareDesigns (7454.7202f, rate, 2.0 * rate);
            for (auto* cascade : { &left, &right })
            {
                cascade->sampleRate = rate;
                cascade->design (7454.7202f);
            }
            StereoEllipticLowpass chain;
            chain.prepareFrom (design);
            ASSERT_EQ (chain.numSections(), left.numSections);

            auto inLeft = signal.make (length, 0);
            auto inRight = signal.make (length, 1);
            auto outLeft = inLeft, outRight = inRight;
            // Chunks of 61 samples, so the 6000-sample run ends with a 22-sample chunk.
            for (int start = 0; start < length; start += 61)
            {
                const int n = std::min (61, length - start);
                chain.process (outLeft.data() + start, outRight.data() + start, n);
            }

            int snappedToSilence = 0;
            for (size_t i = 0; i < (size_t) length; ++i)
            {
                const float expectedLeft = left.process (inLeft[i]);
                const float expectedRight = right.process (inRight[i]);
                // NaN never compares equal to itself, so two NaNs count as a match.
                const bool sameLeft = outLeft[i] == expectedLeft || (std::isnan (outLeft[i]) && std::isnan (expectedLeft));
                const bool sameRight = outRight[i] == expectedRight || (std::isnan (outRight[i]) && std::isnan (expectedRight));
                ASSERT_TRUE (sameLeft && sameRight) << signal.name << " at " << rate << " Hz, sample " << i << ": "
                                                    << outLeft[i] << " / " << expectedLeft << ", "
                                                    << outRight[i] << " / " << expectedRight;
                // Counts the samples after 300 where both the input and the reference output are
                // exactly zero, a sign that the flush has silenced the chain.
                snappedToSilence += expectedLeft == 0.0f && inLeft[i] == 0.0f && i > 300 ? 1 : 0;
            }

            // The decay must really have reached the snap: the chain then outputs exact zeros.
            if (signal.name == std::string ("decay"))
            {
                EXPECT_GT (snappedToSilence, 0) << rate;
            }
        }
    }
}
