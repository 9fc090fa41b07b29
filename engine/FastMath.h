#pragma once

#include "engine/VectorOps.h"

// Transcendental functions for the engine's hot paths, four values at a time. Each is
// evaluated in double precision with an error far below half a float step and then
// rounded to float, so a result is the correctly rounded value of the function in all but
// extremely rare cases: it agrees with the C library's float functions to within one
// unit in the last place, and is the same whether computed singly or in a vector.
namespace fastmath
{
using vec::Doubles2;
using vec::Floats4;
using vec::Int64s2;
using vec::Ints4;

typedef float Floats2 __attribute__ ((vector_size (8)));

inline Doubles2 splat2 (double x) noexcept { return Doubles2 { x, x }; }

/** Lanes 0, 1 and lanes 2, 3 of four floats as doubles. */
inline void widen (Floats4 x, Doubles2& low, Doubles2& high) noexcept
{
#if defined(__SSE2__)
    low = (Doubles2) _mm_cvtps_pd ((__m128) x);
    high = (Doubles2) _mm_cvtps_pd (_mm_movehl_ps ((__m128) x, (__m128) x));
#else
    low = __builtin_convertvector (Floats2 { x[0], x[1] }, Doubles2);
    high = __builtin_convertvector (Floats2 { x[2], x[3] }, Doubles2);
#endif
}

/** Two pairs of doubles rounded to four floats. */
inline Floats4 narrow (Doubles2 low, Doubles2 high) noexcept
{
#if defined(__SSE2__)
    return (Floats4) _mm_movelh_ps (_mm_cvtpd_ps ((__m128d) low), _mm_cvtpd_ps ((__m128d) high));
#else
    const Floats2 a = __builtin_convertvector (low, Floats2);
    const Floats2 b = __builtin_convertvector (high, Floats2);
    return Floats4 { a[0], a[1], b[0], b[1] };
#endif
}

/** Lanes 0, 1 and lanes 2, 3 of four integers as doubles. */
inline void widen (Ints4 x, Doubles2& low, Doubles2& high) noexcept
{
#if defined(__SSE2__)
    low = (Doubles2) _mm_cvtepi32_pd ((__m128i) x);
    high = (Doubles2) _mm_cvtepi32_pd (_mm_shuffle_epi32 ((__m128i) x, 0x0e));
#else
    typedef int32_t Ints2 __attribute__ ((vector_size (8)));
    low = __builtin_convertvector (Ints2 { x[0], x[1] }, Doubles2);
    high = __builtin_convertvector (Ints2 { x[2], x[3] }, Doubles2);
#endif
}

inline Doubles2 select2 (Int64s2 mask, Doubles2 x, Doubles2 y) noexcept
{
    return (Doubles2) (((Int64s2) x & mask) | ((Int64s2) y & ~mask));
}

/** e^x for x in -700..700 (values outside are held there). */
inline Doubles2 exp (Doubles2 x) noexcept
{
    const Doubles2 low = splat2 (-700.0), high = splat2 (700.0);
    x = select2 (x < low, low, x);
    x = select2 (x > high, high, x);

    // x = k ln2 + r, |r| <= ln2 / 2; the split of ln2 keeps k * ln2hi exact.
    const Doubles2 shifter = splat2 (6755399441055744.0); // 1.5 * 2^52
    const Doubles2 t = x * splat2 (1.4426950408889634) + shifter;
    const Doubles2 k = t - shifter;
    const Doubles2 r = (x - k * splat2 (0.6931471803691238)) - k * splat2 (1.9082149292705877e-10);

    // Taylor series of e^r to r^11 (relative error below 1e-14 on this range).
    Doubles2 p = splat2 (1.0 / 39916800.0);
    p = p * r + splat2 (1.0 / 3628800.0);
    p = p * r + splat2 (1.0 / 362880.0);
    p = p * r + splat2 (1.0 / 40320.0);
    p = p * r + splat2 (1.0 / 5040.0);
    p = p * r + splat2 (1.0 / 720.0);
    p = p * r + splat2 (1.0 / 120.0);
    p = p * r + splat2 (1.0 / 24.0);
    p = p * r + splat2 (1.0 / 6.0);
    p = p * r + splat2 (0.5);
    p = p * r + splat2 (1.0);
    p = p * r + splat2 (1.0);

    // 2^k from the integer held in the low bits of t.
    const Int64s2 exponent = ((Int64s2) t - (Int64s2) shifter + 1023) << 52;
    return p * (Doubles2) exponent;
}

/** tanh for two doubles (the inputs are float values). */
inline Doubles2 tanh (Doubles2 x) noexcept
{
    const Doubles2 magnitude = (Doubles2) ((Int64s2) x & Int64s2 { 0x7fffffffffffffffLL, 0x7fffffffffffffffLL });
    const Int64s2 sign = (Int64s2) x & Int64s2 { (int64_t) 0x8000000000000000ULL, (int64_t) 0x8000000000000000ULL };

    // Away from zero: (1 - e) / (1 + e) with e = exp(-2|x|).
    const Doubles2 e = exp (splat2 (-2.0) * magnitude);
    const Doubles2 away = (splat2 (1.0) - e) / (splat2 (1.0) + e);

    // Near zero the series avoids the cancellation in 1 - e.
    const Doubles2 x2 = magnitude * magnitude;
    Doubles2 s = splat2 (-929569.0 / 638512875.0);
    s = s * x2 + splat2 (21844.0 / 6081075.0);
    s = s * x2 + splat2 (-1382.0 / 155925.0);
    s = s * x2 + splat2 (62.0 / 2835.0);
    s = s * x2 + splat2 (-17.0 / 315.0);
    s = s * x2 + splat2 (2.0 / 15.0);
    s = s * x2 + splat2 (-1.0 / 3.0);
    const Doubles2 near = magnitude + magnitude * x2 * s;

    Doubles2 result = select2 (magnitude < splat2 (0.0625), near, away);
    result = select2 (magnitude >= splat2 (9.5), splat2 (1.0), result);
    // NaN stays NaN.
    result = select2 (magnitude != magnitude, magnitude, result);
    return (Doubles2) ((Int64s2) result | sign);
}

inline Floats4 tanh (Floats4 x) noexcept
{
    Doubles2 low, high;
    widen (x, low, high);
    return narrow (tanh (low), tanh (high));
}

/** log10 of four non-negative floats (0 gives -inf, inf gives inf, NaN gives NaN). */
inline Floats4 log10 (Floats4 x) noexcept
{
    using vec::splat;

    // x = m 2^e with m in sqrt(1/2) .. sqrt(2); denormals are too small to matter here
    // (their logarithm is far below anything the engine keeps).
    const Ints4 bits = (Ints4) x;
    Ints4 exponent = ((bits >> 23) & 0xff) - 127;
    Floats4 m = (Floats4) ((bits & 0x007fffff) | 0x3f800000);
    const Ints4 large = m > splat (1.41421354f);
    m = vec::select (large, m * splat (0.5f), m);
    exponent -= large; // the mask is -1 where m was halved

    Doubles2 mLow, mHigh;
    widen (m, mLow, mHigh);
    Doubles2 eLow, eHigh;
    widen (exponent, eLow, eHigh);

    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716: the series to s^16.
    const auto logOf = [] (Doubles2 mantissa, Doubles2 e)
    {
        const Doubles2 s = (mantissa - splat2 (1.0)) / (mantissa + splat2 (1.0));
        const Doubles2 s2 = s * s;
        Doubles2 series = splat2 (1.0 / 17.0);
        series = series * s2 + splat2 (1.0 / 15.0);
        series = series * s2 + splat2 (1.0 / 13.0);
        series = series * s2 + splat2 (1.0 / 11.0);
        series = series * s2 + splat2 (1.0 / 9.0);
        series = series * s2 + splat2 (1.0 / 7.0);
        series = series * s2 + splat2 (1.0 / 5.0);
        series = series * s2 + splat2 (1.0 / 3.0);
        series = series * s2 + splat2 (1.0);
        const Doubles2 lnM = splat2 (2.0) * s * series;
        return (e * splat2 (0.6931471805599453) + lnM) * splat2 (0.4342944819032518);
    };
    Floats4 result = narrow (logOf (mLow, eLow), logOf (mHigh, eHigh));

    const Floats4 infinity = splat (__builtin_inff());
    result = vec::select (x == splat (0.0f), -infinity, result);
    result = vec::select (x == infinity, infinity, result);
    result = vec::select (x != x, x, result);
    return result;
}

/** 10^y for four floats of moderate size. */
inline Floats4 exp10 (Floats4 y) noexcept
{
    Doubles2 low, high;
    widen (y, low, high);
    const Doubles2 ln10 = splat2 (2.302585092994046);
    return narrow (exp (low * ln10), exp (high * ln10));
}

inline float tanh (float x) noexcept { return tanh (vec::splat (x))[0]; }
inline float log10 (float x) noexcept { return log10 (vec::splat (x))[0]; }
inline float exp10 (float y) noexcept { return exp10 (vec::splat (y))[0]; }
} // namespace fastmath
