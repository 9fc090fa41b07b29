#pragma once

#include <algorithm>
#include <array>

// Echo Time divisions while Delay Sync is on: 27 rows from "32x" down to "1/32t". Each
// multiplier is the length of the division in beats (quarter notes); the decimals are the
// unit's own and deliberately not exact thirds and sixths.
namespace tempodivisions
{
constexpr int count = 27;

inline constexpr const char* namesText =
    "32x|16x|8x|7x|6x|5x|4x|3x|2x|1/1d|1/1|1/2d|1/2|1/1t|1/4d|1/2t|1/4|1/8d|1/4t|1/8|1/16d|1/8t|1/16|1/32d|1/16t|1/32|1/32t";

inline constexpr std::array<float, count> multipliers {
    128.0f, 64.0f, 32.0f, 28.0f, 24.0f, 20.0f, 16.0f, 12.0f, 8.0f,
    6.0f, 4.0f, 3.0f, 2.0f, 1.666f, 1.5f, 1.333f, 1.0f, 0.75f,
    0.666f, 0.5f, 0.375f, 0.333f, 0.25f, 0.1875f, 0.1666f, 0.125f, 0.08333f
};

constexpr int lastRow = count - 1;

/** The row the Echo Time knob (normalised) selects: its top is row 0, "32x", its bottom the
    last row, "1/32t". Values outside 0..1 (and NaN) keep to the table. */
inline int rowForKnob (float normalised) noexcept
{
    const float position = (1.0f - normalised) * (float) lastRow;
    return position >= (float) lastRow ? lastRow : position > 0.0f ? (int) position : 0;
}

/** A knob value that selects the row: the middle of its span, or 0 for the last row, which
    only the bottom of the knob selects. */
inline float knobForRow (int row) noexcept
{
    return std::max (0.0f, 1.0f - ((float) row + 0.5f) / (float) lastRow);
}
} // namespace tempodivisions
