#pragma once

#include <array>

// Tap times in milliseconds of the eight delay programs, for taps 1..8. The Program
// Switch selects the Lower or the Upper set. Odd taps read the left line, even taps the
// right line. The fifth Upper tap of program 7 is 85 ms, not 95: that is the unit's own.
namespace delayprograms
{
constexpr int count = 8;
constexpr int taps = 8;

using Row = std::array<float, taps>;

inline constexpr std::array<Row, count> upperMs { {
    { 16, 23, 40, 36, 77, 56, 81, 98 },
    { 30, 44, 71, 51, 101, 81, 121, 150 },
    { 60, 77, 137, 112, 175, 160, 190, 212 },
    { 68, 100, 165, 130, 200, 180, 229, 255 },
    { 25, 28, 31, 34, 37, 40, 43, 46 },
    { 20, 25, 30, 35, 40, 45, 50, 55 },
    { 12, 23, 34, 46, 56, 67, 78, 89 },
    { 19, 38, 57, 76, 85, 114, 133, 152 },
} };

inline constexpr std::array<Row, count> lowerMs { {
    { 4, 5, 17, 11, 25, 21, 28, 30 },
    { 16, 22, 35, 30, 49, 42, 54, 61 },
    { 21, 28, 44, 56, 74, 68, 83, 91 },
    { 90, 93, 112, 105, 127, 119, 140, 150 },
    { 204, 210, 226, 223, 237, 235, 244, 255 },
    { 121, 122, 128, 124, 248, 247, 252, 255 },
    { 83, 85, 172, 90, 247, 172, 255, 245 },
    { 63, 65, 128, 126, 191, 193, 255, 253 },
} };
} // namespace delayprograms
