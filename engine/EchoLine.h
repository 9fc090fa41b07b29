#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

/** One 15-second echo line. `writeIndex` is the slot the next sample goes to; a read at
    distance d returns the sample written d + 1 samples ago, linearly interpolated.

    Emptying the line (`clear`) zeroes its slots only as reads come to need them: until
    writing reaches `staleEnd`, the slots from `writeIndex` up to `staleEnd` may still hold
    samples from before, and `zeroWithin` must run before each block of reads. */
struct EchoLine
{
    double sampleRate = 44100.0;
    uint32_t length = 0;
    uint32_t writeIndex = 0;
    /** End of the slots that may still hold samples from before the latest `clear`
        (none once it is not above `writeIndex`). */
    uint32_t staleEnd = 0;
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
        staleEnd = 0;
    }

    /** Empties the line and restarts writing at slot 0. Zeroing a whole line at once
        takes milliseconds at the highest rates; here the old samples only become
        unreachable, and `zeroWithin` zeroes those that reads come to need. */
    void clear() noexcept
    {
        writeIndex = 0;
        staleEnd = length;
    }

    /** Before a block of `count` samples whose reads go at most `reach` samples back:
        zeroes every old sample such a read, or a read of a slot the block has yet to
        write, could take. */
    void zeroWithin (uint32_t reach, int count) noexcept
    {
        if (staleEnd <= writeIndex)
            return;

        // Reads that go back beyond slot 0 come round to the end of the line.
        const uint32_t beyondStart = reach > writeIndex ? reach - writeIndex : 0;
        const uint32_t lowest = beyondStart >= length - writeIndex ? writeIndex : length - beyondStart;
        if (lowest < staleEnd)
        {
            std::fill (samples.begin() + lowest, samples.begin() + staleEnd, 0.0f);
            staleEnd = lowest;
        }

        // A read at distance 0 takes the slot about to be written with weight 0.
        const auto ahead = (uint32_t) std::min ((uint64_t) count, (uint64_t) (staleEnd - writeIndex));
        std::fill (samples.begin() + writeIndex, samples.begin() + writeIndex + ahead, 0.0f);
    }

    /** After a block of `count` samples written from slot `start` on: once writing has
        reached `staleEnd`, nothing old is left. */
    void wrote (uint32_t start, int count) noexcept
    {
        if ((uint64_t) start + (uint64_t) count >= staleEnd)
            staleEnd = 0;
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
