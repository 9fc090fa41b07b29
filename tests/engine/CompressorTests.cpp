#include <gtest/gtest.h>

#include "engine/TQ_EasyComp.h"

#include <cmath>
#include <limits>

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
