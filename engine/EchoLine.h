#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

/** One 15-second echo line. `writeIndex` is the slot the next sample goes to; a read at
    distance d returns the sample written d + 1 samples ago, linearly interpolated. */
struct EchoLine
{
    double sampleRate = 44100.0;
    uint32_t length = 0;
    uint32_t writeIndex = 0;
    std::vector<float> samples;

    /** Makes room for lines of up to `maxLength` samples so that `resize` within it never
        allocates. Allocates. */
    void reserve (uint32_t maxLength) { samples.reserve (maxLength); }

    /** Sets the length, zeroes every sample and restarts writing at slot 0. Allocates only
        when the length exceeds what was reserved. */
    void resize (double rate, uint32_t newLength)
    {
        sampleRate = rate;
        length = newLength;
        samples.assign (newLength, 0.0f);
        writeIndex = 0;
    }

    void clear() noexcept
    {
        std::fill (samples.begin(), samples.end(), 0.0f);
        writeIndex = 0;
    }

    void write (float value) noexcept
    {
        samples[writeIndex] = value;
        if (++writeIndex >= length)
            writeIndex = 0;
    }

    /** Brings an index into 0 .. length - 1 the way the read does it: as a float, stepped
        by one line length at a time. Beyond 2^24 a float cannot hold every whole number,
        so the conversion and each step there round (a read far beyond the line lands
        where those rounded steps take it); once the value is below 2^24 every step is
        exact and a remainder finishes the job. */
    static int64_t wrapIndex (int64_t index, int64_t size) noexcept
    {
        if (index >= size || index < 0)
        {
            constexpr float exactLimit = 16777216.0f;
            float value = (float) index;
            const auto step = (float) size;
            while (value >= exactLimit)
                value -= step;
            while (value <= -exactLimit)
                value += step;

            // Below 2^24 the remainder fits 32 bits, whose division is the quicker one.
            const auto whole = (int64_t) value;
            index = size <= INT32_MAX ? (int64_t) ((int32_t) whole % (int32_t) size) : whole % size;
            if (index < 0)
                index += size;
        }
        return index;
    }

    /** The two slots a read takes and the weight of the newer one. */
    struct ReadPoint
    {
        uint32_t older = 0;
        uint32_t newer = 0;
        float fraction = 0.0f;
    };

    /** Where a read at distance d takes its samples when the write position is
        `position`. The position is corrected by one line length at most, so a distance
        beyond length + position keeps a negative position and a negative fraction; the
        indices are still wrapped into the line. */
    ReadPoint readPointAt (uint32_t position, float d) const noexcept
    {
        float p = (float) position - d;
        if (std::signbit (p))
            p += (float) length;

        // Positions beyond 2^30 samples behind cannot come from a real echo time; they
        // (and a NaN) are held there so the integer conversion below stays defined.
        if (! (p >= -1073741824.0f))
            p = -1073741824.0f;

        const auto i = (int64_t) p;
        const auto size = (int64_t) length;
        return { (uint32_t) wrapIndex (i - 1, size), (uint32_t) wrapIndex (i, size), p - (float) i };
    }

    /** The interpolated read at a read point. */
    float readAt (ReadPoint point) const noexcept
    {
        return (1.0f - point.fraction) * samples[point.older] + point.fraction * samples[point.newer];
    }

    /** The interpolated sample d samples behind the write position. */
    float readFractional (float d) const noexcept { return readFractionalAt (writeIndex, d); }

    /** The same read as if the write position were `position`. */
    float readFractionalAt (uint32_t position, float d) const noexcept { return readAt (readPointAt (position, d)); }
};
