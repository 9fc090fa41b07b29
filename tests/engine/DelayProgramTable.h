#pragma once

#include <array>

// The tap times of the eight delay programs, written out here for the tests (the engine's
// own table is not used to check itself): for each program, taps 1..8, each as
// { Upper ms, Lower ms }. The fifth Upper tap of program 7 is 85 ms.
namespace enginetest
{
struct TapPair
{
    float upper, lower;
};

inline constexpr std::array<std::array<TapPair, 8>, 8> delayProgramMs { {
    { { { 16, 4 }, { 23, 5 }, { 40, 17 }, { 36, 11 }, { 77, 25 }, { 56, 21 }, { 81, 28 }, { 98, 30 } } },
    { { { 30, 16 }, { 44, 22 }, { 71, 35 }, { 51, 30 }, { 101, 49 }, { 81, 42 }, { 121, 54 }, { 150, 61 } } },
    { { { 60, 21 }, { 77, 28 }, { 137, 44 }, { 112, 56 }, { 175, 74 }, { 160, 68 }, { 190, 83 }, { 212, 91 } } },
    { { { 68, 90 }, { 100, 93 }, { 165, 112 }, { 130, 105 }, { 200, 127 }, { 180, 119 }, { 229, 140 }, { 255, 150 } } },
    { { { 25, 204 }, { 28, 210 }, { 31, 226 }, { 34, 223 }, { 37, 237 }, { 40, 235 }, { 43, 244 }, { 46, 255 } } },
    { { { 20, 121 }, { 25, 122 }, { 30, 128 }, { 35, 124 }, { 40, 248 }, { 45, 247 }, { 50, 252 }, { 55, 255 } } },
    { { { 12, 83 }, { 23, 85 }, { 34, 172 }, { 46, 90 }, { 56, 247 }, { 67, 172 }, { 78, 255 }, { 89, 245 } } },
    { { { 19, 63 }, { 38, 65 }, { 57, 128 }, { 76, 126 }, { 85, 191 }, { 114, 193 }, { 133, 255 }, { 152, 253 } } },
} };

inline float delayProgramTapMs (int program, bool upper, int tap)
{
    const auto& pair = delayProgramMs[(size_t) program][(size_t) tap];
    return upper ? pair.upper : pair.lower;
}
} // namespace enginetest
