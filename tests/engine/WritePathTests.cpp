#include <gtest/gtest.h>

#include "engine/EchoEngine.h"

#include <cmath>
#include <limits>

TEST (Quantiser, HalvesRoundUpwardAndLevelsStopAt2047)
{
    struct Case
    {
        float y, level;
    };
    const Case cases[] = {
        { 2.5f, 3.0f }, { -2.5f, -2.0f }, { 2.49f, 2.0f }, { 0.5f, 1.0f }, { -0.5f, 0.0f },
        { 2047.4f, 2047.0f }, { 3000.0f, 2047.0f }, { -2046.5f, -2046.0f }, { -2047.2f, -2047.0f },
        { -5000.0f, -2047.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EchoEngine::quantiserLevel (c.y), c.level) << c.y;
}

TEST (WritePath, AgeZeroWritesWholeQuantiserStepsWithPositiveDither)
{
    // At 8 kHz the reconstruction cascade has no sections, so the written value is the
    // quantiser's output itself.
    EchoEngine engine;
    engine.prepare (8000.0);
    ASSERT_EQ (engine.reconstructionFilters[0].numSections, 0);

    for (int i = 0; i < 2000; ++i)
    {
        const float band = i < 1000 ? 0.0f : 0.3f * std::sin (0.01f * (float) i);
        const float v = engine.writeValue (0, band, 1.0f);
        const float steps = v * 2047.0f;
        ASSERT_NEAR (steps, std::round (steps), 1e-3f) << i;
        if (i < 1000)
        {
            // Silence still writes the dither: 0, 1 or 2 steps.
            ASSERT_GE (std::round (steps), 0.0f) << i;
            ASSERT_LE (std::round (steps), 2.0f) << i;
        }
    }
}

TEST (WritePath, AgeFullWritesTheSaturatedSample)
{
    EchoEngine engine;
    engine.prepare (8000.0);

    // The saturation low-pass settles on a constant band value; 10 saturates near 2 tanh 5.
    float v = 0.0f;
    for (int i = 0; i < 2000; ++i)
        v = engine.writeValue (1, 10.0f, 0.0f);
    EXPECT_NEAR (v, 2.0f * std::tanh (5.0f), 1e-5f);
    EXPECT_NEAR (v, 1.9998f, 1e-4f);

    for (int i = 0; i < 2000; ++i)
        v = engine.writeValue (1, 0.1f, 0.0f);
    EXPECT_NEAR (v, 2.0f * std::tanh (0.05f), 1e-6f);
}

TEST (Meter, RisesQuicklyAndFallsOverOneHundredMilliseconds)
{
    constexpr double rate = 48000.0;
    EchoEngine engine;
    engine.prepare (rate);

    // 0.062 ms attack: within 0.05 % after half a millisecond.
    for (int i = 0; i < 24; ++i)
        engine.stepMeter (0.5f);
    EXPECT_NEAR (engine.meterLevel.load(), 0.5f, 2e-4f);
    for (int i = 0; i < 24; ++i)
        engine.stepMeter (0.5f);
    EXPECT_NEAR (engine.meterLevel.load(), 0.5f, 1e-6f);

    for (int i = 0; i < 4800; ++i)
        engine.stepMeter (-0.5f);
    EXPECT_NEAR (engine.meterLevel.load(), -0.5f + std::exp (-1.0f), 1e-3f);
    EXPECT_LT (engine.meterLevel.load(), 0.0f);

    engine.stepMeter (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (engine.meterLevel.load(), 0.0f);
}

TEST (Meter, PreparationResetsIt)
{
    EchoEngine engine;
    engine.prepare (44100.0);
    engine.stepMeter (0.7f);
    engine.prepare (44100.0);
    EXPECT_EQ (engine.meterLevel.load(), 0.0f);
    EXPECT_EQ (engine.meterEnvelope, 0.0f);
}
