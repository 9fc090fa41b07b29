#include <gtest/gtest.h>

#include "engine/TQ_EasyComp.h"

#include <cmath>
#include <limits>
#include <vector>

#include <juce_core/juce_core.h>

using orvanta::TQ_EasyComp;

namespace
{
float decibelsToKey (float dB) { return std::pow (10.0f, dB / 20.0f); }

/** The ducking settings with a threshold, coefficients left at 0 (not prepared), so the
    detector follows the static curve at once. */
TQ_EasyComp duckerAt (float threshold)
{
    TQ_EasyComp comp;
    comp.setThreshold (threshold);
    comp.setRatio (2.0f);
    comp.setKnee (3.0f);
    return comp;
}
} // namespace

TEST (TQ_EasyComp, StaticCurveWithSoftKnee)
{
    struct Case
    {
        float keyDb, reductionDb;
    };
    // Threshold -30 dB, ratio 2, knee 3 dB: nothing below -31.5 dB, the quadratic knee up
    // to -28.5 dB, half the overshoot above.
    const Case cases[] = { { -40.0f, 0.0f }, { -31.5f, 0.0f }, { -30.0f, 0.1875f }, { -28.5f, 0.75f }, { -20.0f, 5.0f }, { 0.0f, 15.0f } };

    for (const auto& c : cases)
    {
        auto comp = duckerAt (-30.0f);
        const float out = comp.processSample (decibelsToKey (c.keyDb), 0.5f);
        EXPECT_NEAR (comp.getGainReduction(), c.reductionDb, 1e-4f) << c.keyDb;
        // The make-up gain of 1 dB stays on.
        EXPECT_NEAR (out, 0.5f * std::pow (10.0f, (1.0f - c.reductionDb) / 20.0f), 1e-6f) << c.keyDb;
    }
}

TEST (TQ_EasyComp, SilentOrNanKeyLiftsByTheMakeUpGain)
{
    const float lifted = 0.25f * std::pow (10.0f, 1.0f / 20.0f);
    for (float key : { 0.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        auto comp = duckerAt (-98.5f);
        EXPECT_FLOAT_EQ (comp.processSample (key, 0.25f), lifted);
        EXPECT_EQ (comp.getGainReduction(), 0.0f);
    }

    // Below -98.5 dB the silent key (-100 dB) is inside the knee.
    auto deep = duckerAt (-100.0f);
    deep.processSample (0.0f, 0.25f);
    EXPECT_GT (deep.getGainReduction(), 0.0f);
}

TEST (TQ_EasyComp, ReductionIsLimitedToThirtyDecibels)
{
    auto comp = duckerAt (-60.0f);
    comp.setRatio (100.0f);
    const float out = comp.processSample (1.0f, 1.0f);
    EXPECT_EQ (comp.getGainReduction(), 30.0f);
    EXPECT_NEAR (out, std::pow (10.0f, -29.0f / 20.0f), 1e-7f);
}

TEST (TQ_EasyComp, DetectorFollowsAttackAndReleaseTimes)
{
    constexpr double rate = 48000.0;
    auto comp = duckerAt (-30.0f);
    comp.prepare (rate);
    comp.setAttack (6.0f);
    comp.setRelease (100.0f);
    EXPECT_EQ (comp.attackCoefficient, (float) std::exp (-1.0 / (6.0 * rate * 0.001)));

    // A key 20 dB over the threshold asks for 10 dB; after 6 ms the detector has 1 - 1/e.
    const float key = decibelsToKey (-10.0f);
    for (int i = 0; i < 288; ++i)
        comp.processSample (key, 1.0f);
    EXPECT_NEAR (comp.getGainReduction(), 10.0f * (1.0f - std::exp (-1.0f)), 0.01f);

    for (int i = 0; i < 48000; ++i)
        comp.processSample (key, 1.0f);
    EXPECT_NEAR (comp.getGainReduction(), 10.0f, 1e-3f);

    // Release over 100 ms toward 0.
    for (int i = 0; i < 4800; ++i)
        comp.processSample (0.0f, 1.0f);
    EXPECT_NEAR (comp.getGainReduction(), 10.0f * std::exp (-1.0f), 0.01f);

    // prepare clears the detector.
    comp.prepare (rate);
    EXPECT_EQ (comp.envelope, 0.0f);
}

TEST (TQ_EasyComp, NanEnvelopeStartsAgainFromZero)
{
    auto comp = duckerAt (-30.0f);
    comp.envelope = std::numeric_limits<float>::quiet_NaN();
    comp.processSample (decibelsToKey (-20.0f), 1.0f);
    EXPECT_NEAR (comp.getGainReduction(), 5.0f, 1e-4f);
}

namespace
{
/** The path the engine runs: both channels' compressors through processPair, here with
    the same key and signal on both. Returns the ducked signal; the reduction is read
    from the compressor. */
float pairSample (TQ_EasyComp& first, TQ_EasyComp& second, float key, float x)
{
    float a = x, b = x;
    TQ_EasyComp::processPair (first, &key, &a, second, &key, &b, 1);
    EXPECT_EQ (a, b);
    return a;
}
} // namespace

TEST (TQ_EasyComp, PairPathEdgeCases)
{
    const float lifted = 0.25f * std::pow (10.0f, 1.0f / 20.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // A key of 0 or NaN counts as -100 dB: no reduction for a threshold of -98.5 dB or
    // above, the signal lifted by the 1 dB make-up gain.
    for (float key : { 0.0f, -0.0f, nan })
    {
        auto first = duckerAt (-98.5f), second = duckerAt (-98.5f);
        EXPECT_FLOAT_EQ (pairSample (first, second, key, 0.25f), lifted) << key;
        EXPECT_EQ (first.getGainReduction(), 0.0f) << key;
    }

    // Below -98.5 dB the silent key lies inside the knee: the floor is -100 dB, not lower.
    {
        auto first = duckerAt (-100.0f), second = duckerAt (-100.0f);
        pairSample (first, second, 0.0f, 0.25f);
        EXPECT_NEAR (first.getGainReduction(), 0.1875f, 1e-6f); // the knee's middle: 0.5 * 1.5^2 / 6
    }

    // The smoothed reduction stops at 30 dB.
    {
        auto first = duckerAt (-60.0f), second = duckerAt (-60.0f);
        first.setRatio (100.0f);
        second.setRatio (100.0f);
        const float out = pairSample (first, second, 1.0f, 1.0f);
        EXPECT_EQ (first.getGainReduction(), 30.0f);
        EXPECT_NEAR (out, std::pow (10.0f, -29.0f / 20.0f), 1e-7f);
    }

    // After a loud key, digital silence releases the reduction toward 0 (a key of 0 must
    // not freeze the detector).
    {
        auto first = duckerAt (-30.0f), second = duckerAt (-30.0f);
        for (auto* comp : { &first, &second })
        {
            comp->prepare (48000.0);
            comp->setAttack (6.0f);
            comp->setRelease (100.0f);
        }
        for (int i = 0; i < 4800; ++i)
            pairSample (first, second, decibelsToKey (-10.0f), 1.0f);
        EXPECT_NEAR (first.getGainReduction(), 10.0f, 0.01f);
        for (int i = 0; i < 48000; ++i)
            pairSample (first, second, 0.0f, 1.0f);
        EXPECT_LT (first.getGainReduction(), 1e-3f);
    }
}

TEST (TQ_EasyComp, PairPathMatchesSampleBySample)
{
    // The block form the engine runs against processSample, over runs of every length
    // around its four-wide steps and 64-sample runs, with silent and NaN keys mixed in.
    juce::Random random (8);
    TQ_EasyComp pairFirst = duckerAt (-30.0f), pairSecond = duckerAt (-20.0f);
    TQ_EasyComp singleFirst = duckerAt (-30.0f), singleSecond = duckerAt (-20.0f);
    for (auto* comp : { &pairFirst, &pairSecond, &singleFirst, &singleSecond })
    {
        comp->prepare (44100.0);
        comp->setAttack (6.0f);
        comp->setRelease (40.0f);
    }

    std::vector<float> keyA (200), keyB (200), xA (200), xB (200);
    for (int run = 0; run < 300; ++run)
    {
        const int n = run % 131;
        for (int i = 0; i < n; ++i)
        {
            const auto pick = [&] {
                const int kind = random.nextInt (10);
                return kind == 0 ? 0.0f : kind == 1 ? std::numeric_limits<float>::quiet_NaN() : (random.nextFloat() * 2.0f - 1.0f) * (float) (kind % 3);
            };
            keyA[(size_t) i] = pick();
            keyB[(size_t) i] = pick();
            xA[(size_t) i] = random.nextFloat() - 0.5f;
            xB[(size_t) i] = random.nextFloat() - 0.5f;
        }
        auto outA = xA, outB = xB;
        TQ_EasyComp::processPair (pairFirst, keyA.data(), outA.data(), pairSecond, keyB.data(), outB.data(), n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (outA[(size_t) i], singleFirst.processSample (keyA[(size_t) i], xA[(size_t) i])) << run << " / " << i;
            ASSERT_EQ (outB[(size_t) i], singleSecond.processSample (keyB[(size_t) i], xB[(size_t) i])) << run << " / " << i;
        }
        if (n > 0)
        {
            ASSERT_EQ (pairFirst.getGainReduction(), singleFirst.getGainReduction());
            ASSERT_EQ (pairSecond.envelope, singleSecond.envelope);
        }
    }
}
