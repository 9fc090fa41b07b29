#pragma once

#include "engine/EchoLine.h"

#include <algorithm>
#include <vector>

/** Short line (10 ms at the engine rate) that delays the dry signal by the oversampler's
    latency while HQ is on. It is written on every sample whether HQ is on or not. */
struct DryDelayLine
{
    int length = 0;
    int writeIndex = 0;
    std::vector<float> samples;

    /** 10 ms at `rate`, whole samples. */
    static int lengthFor (double rate) noexcept { return (int) (10.0 * rate * 0.001); }

    void reserve (int maxLength) { samples.reserve ((size_t) std::max (maxLength, 1)); }

    /** Sets the length, zeroes the samples and restarts at slot 0. Allocates only beyond
        what was reserved. */
    void resize (int newLength)
    {
        length = newLength;
        samples.assign ((size_t) std::max (newLength, 0), 0.0f);
        writeIndex = 0;
    }

    void push (float x) noexcept
    {
        if (length <= 0)
            return;
        // writeIndex never exceeds length, so the remainder is a comparison.
        const int slot = writeIndex >= length ? writeIndex - length : writeIndex;
        samples[(size_t) slot] = x;
        writeIndex = slot + 1;
    }

    /** The sample L + 1 samples back, linearly interpolated (the read comes before the
        current sample is pushed). */
    float read (float distance) const noexcept
    {
        if (length <= 0)
            return 0.0f;

        const auto size = (float) length;
        float r = (float) writeIndex - distance;
        if (r >= size)
            r -= size;
        if (r < 0.0f)
            r += size;

        const int i = (int) r;
        const float f = r - (float) i;
        const auto a = EchoLine::wrapIndex (i - 1, length);
        const auto b = EchoLine::wrapIndex (i, length);
        return (1.0f - f) * samples[(size_t) a] + f * samples[(size_t) b];
    }
};
