#pragma once

#include <cmath>

namespace orvanta::meterscale
{
/** The output level in dB as the meter shows it: -60 for a level of 0, a negative level or
    not a number, else 20 log10 of the level, never below -60. */
inline float decibels (float level) noexcept
{
    constexpr float floorDb = -60.0f;

    if (! (level > 0.0f))
        return floorDb;

    const auto db = 20.0f * std::log10 (level);
    return db > floorDb ? db : floorDb;
}
} // namespace orvanta::meterscale
