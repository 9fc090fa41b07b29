#pragma once

#include <algorithm>
#include <vector>

/** Short line (10 ms at the engine rate) that delays the dry signal by the oversampler's
    latency while HQ is on. It is written on every sample whether HQ is on or not. */
struct DryDelayLine
{
    int length = 0;
    int writeIndex = 0;
    std::vector<float> samples;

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
        float a = (float) (i - 1);
        float b = (float) i;
        while (a >= size) a -= size;
        while (a < 0.0f) a += size;
        while (b >= size) b -= size;
        while (b < 0.0f) b += size;
        return (1.0f - f) * samples[(size_t) (int) a] + f * samples[(size_t) (int) b];
    }
};
