/*
 * Checks the quadrature oscillator's 4096-entry triangle table, its zero output until prepared,
 * the phase increment that prepare derives from rate and period, and interpolation and wrapping at
 * the table's end.
 */
#include <gtest/gtest.h>

#include "engine/TQ_QuadratureOsc.h"

using orvanta::TQ_QuadratureOsc;

TEST (TQ_QuadratureOsc, TriangleTableStartsAtZeroGoingUp)
{
    TQ_QuadratureOsc osc;
    const auto* table = osc.triangleTable.get();
    EXPECT_EQ (osc.tableSize, 4096);
    EXPECT_EQ (table[0], 0.0);
    EXPECT_EQ (table[512], 0.5);
    EXPECT_EQ (table[1024], 1.0);
    EXPECT_EQ (table[2048], 0.0);
    EXPECT_EQ (table[3072], -1.0);
    // The last entry is one step of 1/1024 below zero, so interpolating past it toward entry 0
    // continues the rising slope.
    EXPECT_EQ (table[4095], -0.0009765625);
}

TEST (TQ_QuadratureOsc, StandsStillBeforePreparation)
{
    TQ_QuadratureOsc osc;
    for (int i = 0; i < 1000; ++i)
    {
        osc.tickShape (TQ_QuadratureOsc::triangleShape);
        ASSERT_EQ (osc.output, 0.0);
    }
    EXPECT_EQ (osc.phase, 0.0f);
}

TEST (TQ_QuadratureOsc, IncrementAndPeakAtTheRate)
{
    TQ_QuadratureOsc osc;
    osc.prepare (44100.0, 1.5f);
    // 4096 entries per 1.5 s at 44.1 kHz gives 4096 / 66150 ≈ 0.061920 entries per sample.
    EXPECT_EQ (osc.increment, (float) (4096.0 / 66150.0));
    EXPECT_NEAR (osc.increment, 0.061920f, 1e-6f);

    // The first step yields the table at phase 0; the top (1.0) comes a quarter period in.
    int stepOfPeak = 0;
    double highest = -2.0;
    for (int step = 0; step < 20000; ++step)
    {
        osc.tickShape (TQ_QuadratureOsc::triangleShape);
        if (step == 0)
        {
            EXPECT_EQ (osc.output, 0.0);
        }
        if (osc.output > highest)
        {
            highest = osc.output;
            stepOfPeak = step;
        }
    }
    // The top of 1.0 is entry 1024, a quarter period in: 1024 / 0.061920 ≈ 16537.5 steps.
    EXPECT_GT (highest, 0.9999);
    // About 16538 steps (0.375 s); the single-precision phase drifts by a few steps.
    EXPECT_NEAR (stepOfPeak, 16538, 8);
}

TEST (TQ_QuadratureOsc, ReadsAcrossTheTableEndAndWraps)
{
    TQ_QuadratureOsc osc;
    osc.phase = 4095.5f;
    osc.tickShape (TQ_QuadratureOsc::triangleShape);
    // Halfway between entry 4095 (−1/1024) and entry 0 (0) gives −1/2048.
    EXPECT_EQ (osc.output, -0.00048828125);

    osc.phase = 4095.99f;
    osc.increment = 0.06f;
    osc.tickShape (TQ_QuadratureOsc::triangleShape);
    // 4095.99 + 0.06 = 4096.05, which wraps by one table length to 0.05.
    EXPECT_NEAR (osc.phase, 0.05f, 1e-3f);

    // Preparation changes only the increment.
    osc.prepare (48000.0, 2.0f);
    EXPECT_NEAR (osc.phase, 0.05f, 1e-3f);
}
