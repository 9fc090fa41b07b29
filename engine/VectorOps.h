#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Four-lane single-precision and two-lane double-precision vectors (GCC/Clang vector
// extensions: SSE2 on x86-64, NEON on ARM). Lane arithmetic is the same IEEE arithmetic
// as the scalar code, so results agree bit for bit with one value at a time.
namespace vec
{
typedef float Floats4 __attribute__ ((vector_size (16)));
typedef int32_t Ints4 __attribute__ ((vector_size (16)));
typedef double Doubles2 __attribute__ ((vector_size (16)));
typedef int64_t Int64s2 __attribute__ ((vector_size (16)));

inline Floats4 splat (float x) noexcept { return Floats4 { x, x, x, x }; }
inline Ints4 splat (int32_t x) noexcept { return Ints4 { x, x, x, x }; }

inline Floats4 load (const float* p) noexcept
{
    Floats4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline Ints4 load (const int32_t* p) noexcept
{
    Ints4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void store (float* p, Floats4 v) noexcept { std::memcpy (p, &v, sizeof (v)); }
inline void store (int32_t* p, Ints4 v) noexcept { std::memcpy (p, &v, sizeof (v)); }

/** Lane-wise x where the mask is set, else y. */
inline Ints4 select (Ints4 mask, Ints4 x, Ints4 y) noexcept { return (x & mask) | (y & ~mask); }
inline Floats4 select (Ints4 mask, Floats4 x, Floats4 y) noexcept { return (Floats4) select (mask, (Ints4) x, (Ints4) y); }

/** Truncation toward zero, as a C cast does. */
inline Ints4 truncate (Floats4 x) noexcept { return __builtin_convertvector (x, Ints4); }
inline Floats4 toFloat (Ints4 x) noexcept { return __builtin_convertvector (x, Floats4); }

inline bool allTrue (Ints4 mask) noexcept
{
#if defined(__SSE2__)
    return _mm_movemask_ps ((__m128) mask) == 0xf;
#else
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
#endif
}

/** Lanes 0, 1, 0, 1 of x. */
inline Floats4 lowPairTwice (Floats4 x) noexcept
{
#if defined(__SSE2__)
    return (Floats4) _mm_movelh_ps ((__m128) x, (__m128) x);
#else
    return Floats4 { x[0], x[1], x[0], x[1] };
#endif
}

/** Lanes 2, 3 of x moved down, zeros above. */
inline Floats4 highPairDown (Floats4 x) noexcept
{
#if defined(__SSE2__)
    return (Floats4) _mm_movehl_ps (_mm_setzero_ps(), (__m128) x);
#else
    return Floats4 { x[2], x[3], 0.0f, 0.0f };
#endif
}
} // namespace vec
