/*
 * Checks the vectorised tanh, log10 and 10^x against references computed in double and against the
 * C library. sweep feeds evenly spaced float bit patterns through each function and measures every
 * lane's distance in representable steps, using an integer ordering of floats. Each test then pins
 * exact results at special inputs such as zero, infinities and NaN. The tanh test also checks that
 * the scalar and four-lane forms agree.
 */
#include <gtest/gtest.h>

#include "engine/FastMath.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Maps a float to an integer that grows with the float's value, so the difference of two keys
// counts the representable steps between them. A set sign bit is folded back as INT32_MIN − bits,
// so −0.0f (0x80000000) lands on 0 like +0.0f, and the smallest negative float lands on −1.
int32_t orderedBits (float x)
{
    int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits < 0 ? std::numeric_limits<int32_t>::min() - bits : bits;
}

long ulpDistance (float a, float b) { return std::labs ((long) orderedBits (a) - (long) orderedBits (b)); }

float fromBits (uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

struct Agreement
{
    // The largest distances seen, in ordered-bit steps, from the library result and from the
    // correctly rounded one; inexact counts the lanes that differ at all from the correctly
    // rounded value.
    long worstUlpFromLibrary = 0;
    long worstUlpFromExact = 0;
    long inexact = 0;
    long total = 0;
};

/** Sweeps every `stride`-th float between two bit patterns (both signs when asked),
    comparing four at a time with the correctly rounded value and with the C library
    (whose float functions are themselves off by up to a unit or two). */
template <typename Fast, typename Library, typename Exact>
Agreement sweep (uint32_t fromBitsValue, uint32_t toBitsValue, uint32_t stride, bool bothSigns, Fast fast, Library library, Exact exact)
{
    Agreement result;
    // Each pass fills four lanes spaced by stride, so bits advances by 4 × stride; with both
    // signs, the same magnitudes are run again with the sign bit set.
    for (uint32_t bits = fromBitsValue; bits < toBitsValue; bits += 4 * stride)
    {
        for (int sign = 0; sign < (bothSigns ? 2 : 1); ++sign)
        {
            vec::Floats4 x;
            for (uint32_t lane = 0; lane < 4; ++lane)
                x[lane] = fromBits ((bits + lane * stride) | (sign != 0 ? 0x80000000u : 0u));
            const vec::Floats4 y = fast (x);
            for (int lane = 0; lane < 4; ++lane)
            {
                // The caller's exact lambda evaluates in double and rounds once to float.
                const float correct = exact (x[lane]);
                result.worstUlpFromLibrary = std::max (result.worstUlpFromLibrary, ulpDistance (y[lane], library (x[lane])));
                result.worstUlpFromExact = std::max (result.worstUlpFromExact, ulpDistance (y[lane], correct));
                result.inexact += y[lane] != correct ? 1 : 0;
                ++result.total;
            }
        }
    }
    return result;
}

uint32_t bitsOf (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}
} // namespace

TEST (FastMath, TanhIsCorrectlyRoundedAndCloseToTheLibrary)
{
    // From 1e-30 to 20 at stride 1009 on both signs, the sweep covers roughly 1.7 million lanes,
    // which the count check below requires to exceed a million.
    const auto result = sweep (bitsOf (1e-30f), bitsOf (20.0f), 1009, true,
                               [] (vec::Floats4 x) { return fastmath::tanh (x); },
                               [] (float x) { return std::tanh (x); },
                               [] (float x) { return (float) std::tanh ((double) x); });
    EXPECT_LE (result.worstUlpFromExact, 1);
    EXPECT_LE (result.worstUlpFromLibrary, 2);
    // At most one lane in 100000 may miss the correctly rounded float, and the check above allows
    // none to miss it by more than one step.
    EXPECT_LE (result.inexact, result.total / 100000) << result.inexact << " of " << result.total;
    EXPECT_GT (result.total, 1000000);

    EXPECT_EQ (fastmath::tanh (0.0f), 0.0f);
    // Large arguments must give exactly ±1, not the float just short of it.
    EXPECT_EQ (fastmath::tanh (100.0f), 1.0f);
    EXPECT_EQ (fastmath::tanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_TRUE (std::isnan (fastmath::tanh (std::numeric_limits<float>::quiet_NaN())));
    // The same value singly and in a vector.
    const vec::Floats4 x { 0.3f, -2.5f, 7.0f, 1e-5f };
    const auto y = fastmath::tanh (x);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ (y[lane], fastmath::tanh (x[lane]));
}

TEST (FastMath, Log10IsCorrectlyRoundedAndCloseToTheLibrary)
{
    // Positive arguments only, since log10 of a negative number is not a number.
    const auto result = sweep (bitsOf (1e-37f), bitsOf (1e37f), 1013, false,
                               [] (vec::Floats4 x) { return fastmath::log10 (x); },
                               [] (float x) { return std::log10 (x); },
                               [] (float x) { return (float) std::log10 ((double) x); });
    EXPECT_LE (result.worstUlpFromExact, 1);
    EXPECT_LE (result.worstUlpFromLibrary, 2);
    EXPECT_LE (result.inexact, result.total / 100000) << result.inexact << " of " << result.total;

    EXPECT_EQ (fastmath::log10 (1.0f), 0.0f);
    EXPECT_EQ (fastmath::log10 (1000.0f), 3.0f);
    EXPECT_EQ (fastmath::log10 (0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_EQ (fastmath::log10 (std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isnan (fastmath::log10 (std::numeric_limits<float>::quiet_NaN())));
}

TEST (FastMath, Exp10IsCorrectlyRoundedAndCloseToTheLibrary)
{
    // The compressor's gains: exponents from -1.5 to 0.05 (and some room).
    const auto result = sweep (bitsOf (1e-20f), bitsOf (4.0f), 503, true,
                               [] (vec::Floats4 y) { return fastmath::exp10 (y); },
                               [] (float y) { return std::pow (10.0f, y); },
                               [] (float y) { return (float) std::pow (10.0, (double) y); });
    EXPECT_LE (result.worstUlpFromExact, 1);
    EXPECT_LE (result.worstUlpFromLibrary, 2);
    EXPECT_LE (result.inexact, result.total / 100000) << result.inexact << " of " << result.total;

    EXPECT_EQ (fastmath::exp10 (0.0f), 1.0f);
    EXPECT_EQ (fastmath::exp10 (2.0f), 100.0f);
    // −1 must give exactly the float nearest 0.1, the same value as the literal 0.1f.
    EXPECT_EQ (fastmath::exp10 (-1.0f), 0.1f);
}
