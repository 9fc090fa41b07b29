/*
 * Checks the echo engine's write path and its meter. The tests cover the quantiser's rounding and
 * its ±2047 limit, the dithered age quantiser and its cross-fade with the saturated value, and the
 * bounded saturator fed through a one-pole low-pass. They also cover the meter envelope's attack,
 * release, NaN reset and publication. The static four-lane functions are called directly, while
 * the meter tests drive a prepared engine.
 */
#include <gtest/gtest.h>

#include "engine/EchoEngine.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// The write path's saturator and quantiser work on four samples at a time; these helpers
// put one value in every lane (the lanes are independent) and take lane 0 back.
float quantiserLevel (float y) { return EchoEngine::quantiserLevels (vec::splat (y))[0]; }
float saturate (float lowpassed) { return EchoEngine::saturate (vec::splat (lowpassed))[0]; }
float ageQuantise (float sat, float r1, float r2, float oneMinusAge)
{
    using vec::splat;
    return EchoEngine::ageQuantise (splat (sat), splat (r1), splat (r2), splat (oneMinusAge))[0];
}
} // namespace

TEST (Quantiser, HalvesRoundUpwardAndLevelsStopAt2047)
{
    struct Case
    {
        // y is the value in quantiser steps; level is the whole step it must land on.
        float y, level;
    };
    const Case cases[] = {
        { 2.5f, 3.0f }, { -2.5f, -2.0f }, { 2.49f, 2.0f }, { 0.5f, 1.0f }, { -0.5f, 0.0f },
        { 2047.4f, 2047.0f }, { 3000.0f, 2047.0f }, { -2046.5f, -2046.0f }, { -2047.2f, -2047.0f },
        { -5000.0f, -2047.0f }, { 0.0f, 0.0f }, { -0.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (quantiserLevel (c.y), c.level) << c.y;

    // Four different values at once: each lane on its own.
    const auto levels = EchoEngine::quantiserLevels (vec::Floats4 { 2.5f, -2.5f, 1.5f, -1.5f });
    EXPECT_EQ (levels[0], 3.0f);
    EXPECT_EQ (levels[1], -2.0f);
    EXPECT_EQ (levels[2], 2.0f);
    EXPECT_EQ (levels[3], -1.0f);
}

TEST (WritePath, AgeZeroWritesWholeQuantiserStepsWithPositiveDither)
{
    juce::Random random (3);
    for (int i = 0; i < 4000; ++i)
    {
        // The first thousand samples are silence, so dither alone must keep the result within 0 to
        // 2 steps; after that a sine of amplitude 0.9 sweeps about ±1842 steps.
        const float sat = i < 1000 ? 0.0f : 0.9f * std::sin (0.01f * (float) i);
        const float r1 = random.nextFloat(), r2 = random.nextFloat();
        const float v = ageQuantise (sat, r1, r2, 1.0f);
        // With no age the output is a quantiser level divided by 2047, so scaling back must give a
        // whole number.
        const float steps = v * 2047.0f;
        ASSERT_NEAR (steps, std::round (steps), 1e-3f) << i;
        // The dither adds 0 to just under two steps, and halves round upward.
        ASSERT_GE (std::round (steps), std::floor (sat * 2047.0f + 0.5f) - 1e-3f) << i;
        ASSERT_LE (std::round (steps), std::floor (sat * 2047.0f + 0.5f) + 2.0f) << i;
        if (i < 1000)
        {
            ASSERT_GE (std::round (steps), 0.0f) << i;
            ASSERT_LE (std::round (steps), 2.0f) << i;
        }
    }
    // The extremes stop at +-2047 steps.
    EXPECT_EQ (ageQuantise (2.0f, 0.99f, 0.99f, 1.0f), 1.0f);
    EXPECT_EQ (ageQuantise (-2.0f, 0.0f, 0.0f, 1.0f), -1.0f);

    // Without dither a value 2.5 steps up or down takes the upper neighbour: 3 and -2.
    for (auto [y, steps] : { std::pair { 2.5f, 3.0f }, std::pair { -2.5f, -2.0f } })
    {
        const float sat = y / 2047.0f;
        // This check confirms that y / 2047 multiplied back gives y exactly, so the input really
        // sits on the half step.
        ASSERT_EQ (sat * 2047.0f, y);
        EXPECT_EQ (ageQuantise (sat, 0.0f, 0.0f, 1.0f), steps / 2047.0f) << y;
    }
}

TEST (WritePath, AgeCrossFadesQuantisedAndSaturatedValues)
{
    const float sat = 0.123456f;
    // An age weight of 0 returns the saturated value untouched, with no quantising.
    EXPECT_EQ (ageQuantise (sat, 0.3f, 0.8f, 0.0f), sat);
    const float q = ageQuantise (sat, 0.3f, 0.8f, 1.0f);
    EXPECT_FLOAT_EQ (ageQuantise (sat, 0.3f, 0.8f, 0.25f), q * 0.25f + sat * 0.75f);
}

TEST (WritePath, SaturatorIsBoundedWithUnitSlope)
{
    OnePoleLowpass lowpass;
    // This is a 7976 Hz corner at 48 kHz; 2000 ticks are enough for a constant input to settle.
    lowpass.setCorner (48000.0, 7976.0f);

    // A constant 10 settles through the low-pass and saturates at 2 tanh 5 = 1.99982.
    float sat = 0.0f;
    for (int i = 0; i < 2000; ++i)
        sat = saturate (lowpass.tick (10.0f));
    EXPECT_NEAR (sat, 2.0 * std::tanh (5.0), 1e-6);
    EXPECT_EQ (saturate (10.0f), 2.0f * (float) std::tanh (5.0));

    for (int i = 0; i < 2000; ++i)
        sat = saturate (lowpass.tick (0.001f));
    // Near zero the slope is 1: 0.001 in gives 0.001 out within 1e-8.
    EXPECT_NEAR (sat, 0.001f, 1e-8f);
    for (int i = 0; i < 2000; ++i)
        sat = saturate (lowpass.tick (-1000.0f));
    // In single precision, -1000 saturates to exactly -2.
    EXPECT_EQ (sat, -2.0f);
    EXPECT_EQ (saturate (1000.0f), 2.0f);
    EXPECT_EQ (saturate (0.0f), 0.0f);
}

TEST (Meter, RisesQuicklyAndFallsOverOneHundredMilliseconds)
{
    constexpr double rate = 48000.0;
    EchoEngine engine;
    engine.prepare (rate);

    // 0.062 ms attack: within 0.05 % after half a millisecond.
    for (int i = 0; i < 24; ++i)
        engine.stepMeter (0.5f);
    // 24 samples at 48 kHz make the half millisecond.
    EXPECT_NEAR (engine.meterEnvelope, 0.5f, 2e-4f);
    for (int i = 0; i < 24; ++i)
        engine.stepMeter (0.5f);
    EXPECT_NEAR (engine.meterEnvelope, 0.5f, 1e-6f);

    for (int i = 0; i < 4800; ++i)
        engine.stepMeter (-0.5f);
    // 4800 samples are 100 ms; a swing of 1, from 0.5 to -0.5, leaves e^-1 of it, so the envelope
    // sits near -0.132, still below zero.
    EXPECT_NEAR (engine.meterEnvelope, -0.5f + std::exp (-1.0f), 1e-3f);
    EXPECT_LT (engine.meterEnvelope, 0.0f);

    engine.stepMeter (std::numeric_limits<float>::quiet_NaN());
    // A NaN input resets the envelope to 0 instead of carrying on.
    EXPECT_EQ (engine.meterEnvelope, 0.0f);
}

TEST (Meter, ProcessingPublishesTheLevelAndPreparationResetsIt)
{
    EchoEngine engine;
    engine.prepare (44100.0);
    engine.powerOn = true;
    engine.inputLevelSmoother.target = 1.0f;
    // 4410 samples are 0.1 s at 44.1 kHz; powerOn and the input level target must be set for the
    // signal to reach the meter.
    std::vector<float> left (4410, 0.5f), right (4410, 0.5f);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * std::sin (0.2f * (float) i);
    engine.process (left.data(), right.data(), (int) left.size());
    EXPECT_NE (engine.meterLevel.load(), 0.0f);
    EXPECT_EQ (engine.meterLevel.load(), engine.meterEnvelope);

    // Preparing the engine again clears both the published level and the envelope.
    engine.prepare (44100.0);
    EXPECT_EQ (engine.meterLevel.load(), 0.0f);
    EXPECT_EQ (engine.meterEnvelope, 0.0f);
}
