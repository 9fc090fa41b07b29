#include "engine/EchoEngine.h"

#include "engine/DelayPrograms.h"
#include "engine/FastMath.h"
#include "engine/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

EchoEngine::EchoEngine()
    : ditherRandom (juce::Time::currentTimeMillis())
{
}

float EchoEngine::cornerLimit (double rate) noexcept
{
    return rate < 44100.0 ? (float) (0.43 * rate) : 19000.0f;
}

static uint32_t lineLengthFor (float maxDelayMs, double rate) noexcept
{
    return (uint32_t) ((double) maxDelayMs * rate * 0.001);
}

void EchoEngine::reserveForRates (double rate, double otherRate)
{
    const auto longest = std::max (lineLengthFor (maxDelayMs, rate), lineLengthFor (maxDelayMs, otherRate));
    for (auto& line : echoLines)
        line.reserve (longest);

    const auto cutoff = (float) (0.455 * referenceRate);
    for (int channel = 0; channel < 2; ++channel)
    {
        antiAliasFilters[(size_t) channel].prepareDesigns (cutoff, rate, otherRate);
        reconstructionFilters[(size_t) channel].prepareDesigns (cutoff, rate, otherRate);
    }
    antiAliasPair.prepareFrom (antiAliasFilters[0]);
    reconstructionPair.prepareFrom (reconstructionFilters[0]);
}

void EchoEngine::prepare (double rate)
{
    sampleRate = rate;

    meterEnvelope = 0.0f;
    meterLevel.store (0.0f, std::memory_order_relaxed);
    meterAttack = (float) std::exp (-1.0 / (0.062 * rate * 0.001));
    meterRelease = (float) std::exp (-1.0 / (100.0 * rate * 0.001));

    const float limit = cornerLimit (rate);
    const auto antiAliasCutoff = (float) (0.455 * referenceRate);

    for (size_t channel = 0; channel < 2; ++channel)
    {
        echoLines[channel].resize (rate, lineLengthFor (maxDelayMs, rate));

        inputFilters[channel].prepare (rate);
        inputFilters[channel].setup (0, 7976.0, 1.44, 0.0);

        antiAliasFilters[channel].useRate (antiAliasCutoff, rate);
        reconstructionFilters[channel].useRate (antiAliasCutoff, rate);

        lowCutFilters[channel].setCorner (rate, std::min (limit, 282.0f));
        highCutFilters[channel].setCorner (rate, std::min (limit, 4022.0f));
        reverbLowFilters[channel].setCorner (rate, std::min (limit, 282.0f));
        reverbHighFilters[channel].setCorner (rate, std::min (limit, 4022.0f));

        outputShelves[channel].prepare (rate);
        outputShelves[channel].setup (7, 46.0, 0.5, 8.0);

        saturationFilters[channel].setCorner (rate, std::min (limit, 7976.0f));
        dcFilters[channel].setCorner (rate, std::min (limit, 5.0f));

        auto& ducker = duckers[channel];
        ducker.prepare (rate);
        ducker.setRatio (2.0f);
        ducker.setKnee (3.0f);
        ducker.setAttack (6.0f);
        ducker.setRelease (1500.0f);
    }

    antiAliasPair.useDesignOf (antiAliasFilters[0]);
    reconstructionPair.useDesignOf (reconstructionFilters[0]);

    for (auto* smoother : { &feedbackSmoother, &directSmoother, &tapLevelSmoothers[0], &tapLevelSmoothers[1],
                            &tapLevelSmoothers[2], &tapLevelSmoothers[3], &inputLevelSmoother, &delaySmoother,
                            &ageSmoother })
        smoother->prepare (rate);

    for (size_t k = 0; k < reverbOscillators.size(); ++k)
        reverbOscillators[k].prepare (rate, oscillatorPeriods[k]);

    setDelayProgram (2, true);
}

void EchoEngine::setDelayProgram (uint32_t program, bool upper) noexcept
{
    const auto row = program >= 1 && program <= 7 ? (size_t) program : 0;
    const auto& ms = upper ? delayprograms::upperMs[row] : delayprograms::lowerMs[row];

    for (size_t k = 0; k < tapDelays.size(); ++k)
        tapDelays[k] = (float) ((double) ms[k] * sampleRate * 0.001);
}

float EchoEngine::lowCutCorner (float lfCut) noexcept
{
    // 1 / (R * 2 pi * 47 nF), the capacitance as a float value.
    constexpr double twoPiC = 2.953097115491171e-7;
    const float resistance = 50000.0f * lfCut + 24000.0f;
    return (float) (1.0 / ((double) resistance * twoPiC));
}

float EchoEngine::highCutCorner (float hfCut) noexcept
{
    // 1 / (R * 2 pi * 1.2 nF), limited to 7100 Hz.
    constexpr double twoPiC = 7.539822294889504e-9;
    const float resistance = (1.0f - hfCut) * 50000.0f + 200.0f;
    return std::min (7100.0f, (float) (1.0 / ((double) resistance * twoPiC)));
}

void EchoEngine::setCutFilters (float lfCut, float hfCut) noexcept
{
    const float low = lowCutCorner (lfCut);
    const float high = highCutCorner (hfCut);

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const float limit = cornerLimit (lowCutFilters[channel].sampleRate);
        lowCutFilters[channel].setCorner (lowCutFilters[channel].sampleRate, low < 1.0f ? 1.0f : std::min (limit, low));

        const float highLimit = cornerLimit (highCutFilters[channel].sampleRate);
        highCutFilters[channel].setCorner (highCutFilters[channel].sampleRate, high < 1.0f ? 1.0f : std::min (highLimit, high));
    }
}

void EchoEngine::clearLines() noexcept
{
    for (auto& line : echoLines)
        line.clear();
}

//==============================================================================
void EchoEngine::stepMeter (float x) noexcept
{
    if (std::isnan (meterEnvelope))
        meterEnvelope = 0.0f;

    const float c = x > meterEnvelope ? meterAttack : meterRelease;
    meterEnvelope = (float) ((double) (meterEnvelope * c) + (double) x * (1.0 - (double) c));

    if (std::isnan (meterEnvelope))
        meterEnvelope = 0.0f;
}

vec::Floats4 EchoEngine::quantiserLevels (vec::Floats4 y) noexcept
{
    using namespace vec;
    const Floats4 one = splat (1.0f);

    // floor by truncation (|y| stays far below 2^23), then halves round upward: ceil is
    // floor + 1 whenever the fraction is at least one half.
    Floats4 n = toFloat (truncate (y));
    n -= select (n > y, one, splat (0.0f));
    n += select (y - n >= splat (0.5f), one, splat (0.0f));
    n = select (n > splat (2047.0f), splat (2047.0f), n);
    return select (n < splat (-2046.0f), splat (-2047.0f), n);
}

vec::Floats4 EchoEngine::saturate (vec::Floats4 lowpassed) noexcept
{
    using namespace vec;
    return splat (2.0f) * fastmath::tanh (lowpassed * splat (0.5f));
}

vec::Floats4 EchoEngine::ageQuantise (vec::Floats4 sat, vec::Floats4 r1, vec::Floats4 r2, vec::Floats4 oneMinusAge) noexcept
{
    using namespace vec;
    // The dither is always positive: 0 to just under two steps.
    const Floats4 y = ((r1 + r2) * splat (2.0f) * splat (0.000244140625f) + sat) * splat (2047.0f);
    const Floats4 q = quantiserLevels (y) / splat (2047.0f);
    return q * oneMinusAge + sat * (splat (1.0f) - oneMinusAge);
}

float EchoEngine::tapSixWeight (float oneMinusAge) const noexcept
{
    return brokenTap ? std::max ((1.0f - oneMinusAge) * tapGains[5], brokenTapFloor) : 1.0f;
}

//==============================================================================
namespace
{
/** The start of EchoLine::readPointAt for four reads from four consecutive write
    positions: `position` is first brought below the line's length (`size`); each read's
    position, moved up by one line length when its sign is set, is truncated to `whole`
    with the rest in `fraction`. */
inline void readPositions (vec::Ints4& position, vec::Ints4 size, vec::Floats4 lineLength, vec::Floats4 distance,
                           vec::Ints4& whole, vec::Floats4& fraction) noexcept
{
    using namespace vec;
    position -= size & (position >= size);
    Floats4 p = toFloat (position) - distance;
    p += (Floats4) ((Ints4) lineLength & ((Ints4) p >> 31));
    whole = truncate (p);
    fraction = p - toFloat (whole);
}
} // namespace

void EchoEngine::readSpan (const EchoLine& line, const float* distances, float gain, float* sums, int count) noexcept
{
    using namespace vec;

    // The arithmetic of EchoLine::readFractional, four samples at a time. With distances
    // inside the line one correction step brings every index into range.
    const Floats4 lineLength = splat ((float) line.length);
    const int32_t length = (int32_t) line.length;
    const Ints4 size = splat (length);
    const Ints4 steps { 0, 1, 2, 3 };
    const Floats4 weight = splat (gain);
    const float* samples = line.samples.data();

    Ints4 position = splat ((int32_t) line.writeIndex) + steps;
    for (int j = 0; j < count; j += 4, position += 4)
    {
        Ints4 i;
        Floats4 f;
        readPositions (position, size, lineLength, load (distances + j), i, f);

        // Usually the four reads take consecutive pairs of samples away from both ends
        // of the line; otherwise the indices wrap and each pair is fetched on its own.
        Floats4 older, newer;
        const int32_t first = i[0];
        if (allTrue (i == splat (first) + steps) && first >= 1 && first + 3 < length)
        {
            older = load (samples + first - 1);
            newer = load (samples + first);
        }
        else
        {
            Ints4 a = i - 1;
            a += size & (a < 0);
            Ints4 b = i;
            b -= size & (b >= size);
            older = Floats4 { samples[a[0]], samples[a[1]], samples[a[2]], samples[a[3]] };
            newer = Floats4 { samples[b[0]], samples[b[1]], samples[b[2]], samples[b[3]] };
        }
        store (sums + j, load (sums + j) + weight * ((splat (1.0f) - f) * older + f * newer));
    }
}

void EchoEngine::readSpanAtDistance (const EchoLine& line, float distance, float* out, int count) noexcept
{
    using namespace vec;

    // At one distance the read position advances by exactly one sample per sample as
    // long as it stays in one binade and neither it nor the write position wraps: the
    // fraction is then the same for the whole span and the samples are consecutive.
    const uint32_t start = line.writeIndex;
    const float first = (float) start - distance;
    const float last = (float) (start + (uint32_t) count - 1) - distance;

    uint32_t firstBits, lastBits;
    std::memcpy (&firstBits, &first, sizeof (firstBits));
    std::memcpy (&lastBits, &last, sizeof (lastBits));

    if (start + (uint32_t) ((count + 3) & ~3) <= line.length && first >= 1.0f && first < 16777216.0f
        && (firstBits >> 23) == (lastBits >> 23) && last - first == (float) (count - 1))
    {
        const int i = (int) first;
        const Floats4 f = splat (first - (float) i);
        const Floats4 g = splat (1.0f) - f;
        const float* older = line.samples.data() + (i - 1);
        for (int j = 0; j < count; j += 4)
            store (out + j, g * load (older + j) + f * load (older + j + 1));
        return;
    }

    alignas (16) float distances[maxChunk + 4];
    const int padded = (count + 3) & ~3;
    std::fill (distances, distances + padded, distance);
    std::fill (out, out + padded, 0.0f);
    readSpan (line, distances, 1.0f, out, count);
}

void EchoEngine::readSpanBeyondLine (const EchoLine& lineA, const EchoLine& lineB, const float* distances, float highest,
                                     float* outA, float* outB, int count) noexcept
{
    using namespace vec;

    // The arithmetic of EchoLine::readPointAt, four samples at a time. Below 2^24 every
    // position here is exact: position - d is negative, a whole line length brings it to
    // position - (d - length), which lies between -(d - length) and the position, and the
    // slots are the truncated position (and the one before it) taken modulo the length.
    // Lifted by a multiple of the length that makes the older slot of the farthest read
    // non-negative, both slots are at most two lengths too high.
    const int32_t length = (int32_t) lineA.length;
    const Floats4 lineLength = splat ((float) length);
    const Ints4 size = splat (length);
    const Ints4 steps { 0, 1, 2, 3 };
    const auto needed = (int64_t) std::ceil (highest) - length + 1;
    const auto lift = (int32_t) ((needed + length - 1) / length * length);
    const float* samplesA = lineA.samples.data();
    const float* samplesB = lineB.samples.data();

    Ints4 position = splat ((int32_t) lineA.writeIndex) + steps;
    for (int j = 0; j < count; j += 4, position += 4)
    {
        Ints4 i;
        Floats4 f;
        readPositions (position, size, lineLength, load (distances + j), i, f);

        Ints4 older = i + splat (lift - 1);
        older -= size & (older >= size);
        older -= size & (older >= size);

        Floats4 olderA, newerA, olderB, newerB;
        const int32_t first = older[0];
        if (allTrue (older == splat (first) + steps) && first + 4 < length)
        {
            olderA = load (samplesA + first);
            newerA = load (samplesA + first + 1);
            olderB = load (samplesB + first);
            newerB = load (samplesB + first + 1);
        }
        else
        {
            Ints4 newer = older + splat (1);
            newer -= size & (newer >= size);
            olderA = Floats4 { samplesA[older[0]], samplesA[older[1]], samplesA[older[2]], samplesA[older[3]] };
            newerA = Floats4 { samplesA[newer[0]], samplesA[newer[1]], samplesA[newer[2]], samplesA[newer[3]] };
            olderB = Floats4 { samplesB[older[0]], samplesB[older[1]], samplesB[older[2]], samplesB[older[3]] };
            newerB = Floats4 { samplesB[newer[0]], samplesB[newer[1]], samplesB[newer[2]], samplesB[newer[3]] };
        }
        const Floats4 g = splat (1.0f) - f;
        store (outA + j, g * olderA + f * newerA);
        store (outB + j, g * olderB + f * newerB);
    }
}

int EchoEngine::chunkLength (int remaining) const noexcept
{
    // Inside a chunk every read happens before any write, so no read may reach back to a
    // sample written within the chunk: a chunk is shorter than every read distance
    // (less one sample for the rounding of the read position).
    float nearest = (float) (maxChunk + 1);

    if (! echoOnly)
        for (float distance : tapDelays)
            nearest = std::min (nearest, distance);

    nearest = std::min (nearest, (float) (reverbBaseA[0] * sampleRate * 0.001));

    const int limit = nearest >= 2.0f ? (int) nearest - 1 : 1;
    return std::max (1, std::min ({ remaining, maxChunk, limit }));
}

EchoEngine::EchoPlan EchoEngine::planEchoReads (const float* distances, int count, EchoLine::ReadPoint* points) const noexcept
{
    bool finite = true;
    float lowest = distances[0], highest = distances[0];
    for (int j = 0; j < count; ++j)
    {
        finite = finite && std::isfinite (distances[j]);
        lowest = std::min (lowest, distances[j]);
        highest = std::max (highest, distances[j]);
    }

    const auto& line = echoLines[0];
    const auto size = (int64_t) line.length;
    const auto length = (float) line.length;
    constexpr float exactLimit = 16777216.0f;

    // Inside the line a read at distance d takes slots at least d - 1 samples back (the
    // read position rounds by less than a sample).
    if (finite && lowest >= 3.0f && highest < length - 2.0f)
        return { std::min (count, (int) lowest - 2), EchoReads::withinLine, highest };

    // From one line length to 2^24 samples every position is exact: a read at d takes
    // the slots floor(d) or ceil(d) samples back and the one before, modulo the length.
    // The piece must end before the nearest of these that lies within it.
    if (finite && lowest >= length && highest < exactLimit && highest - lowest < length - 4.0f)
    {
        const auto first = (int64_t) lowest;
        const auto last = (int64_t) std::ceil (highest) + 1;
        const auto start = first % size;
        const auto nearestBack = start == 0 || start + (last - first) > size ? 1 : start;
        return { (int) std::min ((int64_t) count, nearestBack), EchoReads::beyondLine, highest };
    }

    // Anywhere else (near the line's length, beyond 2^24, while the time sweeps across the
    // length) the positions are worked out one by one, and the piece ends at the first read
    // of a sample written within it.
    uint32_t position = line.writeIndex;
    for (int j = 0; j < count; ++j)
    {
        const auto point = line.readPointAt (position, distances[j]);
        const auto back = [&] (uint32_t slot) { return position >= slot ? position - slot : position + line.length - slot; };
        const auto olderBack = back (point.older), newerBack = back (point.newer);
        if ((olderBack >= 1 && olderBack <= (uint32_t) j) || (newerBack >= 1 && newerBack <= (uint32_t) j))
            return { j, EchoReads::pointByPoint, highest };

        points[j] = point;
        if (++position >= line.length)
            position = 0;
    }
    return { count, EchoReads::pointByPoint, highest };
}

int EchoEngine::readEcho (const float* distances, int count, float* outA, float* outB) const noexcept
{
    EchoLine::ReadPoint points[maxChunk];
    const auto plan = planEchoReads (distances, count, points);
    const int n = plan.count;
    const int padded = (n + 3) & ~3;

    // The readers take four lanes at a time; past the piece they repeat its last distance.
    alignas (16) float piece[maxChunk + 4];
    std::copy (distances, distances + n, piece);
    std::fill (piece + n, piece + padded, piece[n - 1]);

    const auto& line0 = echoLines[0];
    const auto& line1 = echoLines[1];
    switch (plan.reads)
    {
        case EchoReads::withinLine:
            if (std::all_of (piece, piece + n, [&] (float d) { return d == piece[0]; }))
            {
                readSpanAtDistance (line0, piece[0], outA, n);
                readSpanAtDistance (line1, piece[0], outB, n);
            }
            else
            {
                std::fill (outA, outA + padded, 0.0f);
                std::fill (outB, outB + padded, 0.0f);
                readSpan (line0, piece, 1.0f, outA, n);
                readSpan (line1, piece, 1.0f, outB, n);
            }
            break;

        case EchoReads::beyondLine:
            readSpanBeyondLine (line0, line1, piece, plan.highest, outA, outB, n);
            break;

        case EchoReads::pointByPoint:
            for (int j = 0; j < n; ++j)
            {
                outA[j] = line0.readAt (points[j]);
                outB[j] = line1.readAt (points[j]);
            }
            std::fill (outA + n, outA + padded, 0.0f);
            std::fill (outB + n, outB + padded, 0.0f);
            break;
    }
    return n;
}

void EchoEngine::process (float* left, float* right, int numSamples) noexcept
{
    if (echoLines[0].length == 0 || echoLines[1].length == 0)
        return;

    // After the lines were emptied, zeros go only where this block's reads may reach.
    const auto start = echoLines[0].writeIndex;
    const auto reach = readReach();
    for (auto& line : echoLines)
        line.zeroWithin (reach, numSamples);

    for (int done = 0; done < numSamples;)
        done += processChunk (left + done, right + done, numSamples - done);

    for (auto& line : echoLines)
        line.wrote (start, numSamples);

    meterLevel.store (meterEnvelope, std::memory_order_relaxed);
}

uint32_t EchoEngine::readReach() const noexcept
{
    // The reverb reads go out to their base plus the 8 ms of modulation.
    float farthestMs = 0.0f;
    for (size_t k = 0; k < reverbBaseA.size(); ++k)
        farthestMs = std::max ({ farthestMs, reverbBaseA[k] + 8.0f, reverbBaseB[k] });
    float farthest = (float) (farthestMs * sampleRate * 0.001);

    if (! echoOnly)
        for (float distance : tapDelays)
            farthest = std::max (farthest, distance);

    // The echo time moves between its current value and its target.
    if (echoTimeActive && (! reverbMode || echoOnly))
    {
        if (! (std::isfinite (delaySmoother.current) && std::isfinite (delaySmoother.target)))
            return echoLines[0].length;
        farthest = std::max ({ farthest, delaySmoother.current, delaySmoother.target });
    }

    // A read takes the slot before its rounded position: two more, and one for rounding.
    const auto length = echoLines[0].length;
    return farthest < (float) length - 4.0f ? (uint32_t) farthest + 3 : length;
}

float EchoEngine::wholeSamplesPerMs (double rate) noexcept
{
    // For a rate of q thousand (q whole), (float)(v * rate * 0.001) in double equals v * q
    // in single precision for every float v: v * rate is exact in double, and multiplying
    // by the double nearest 0.001 (which is 0.001 * (1 + 2.1e-17)) moves the exact
    // v * q by less than half a step of double, so it rounds to v * q, which then rounds
    // to float exactly as the single-precision product does.
    const double q = rate / 1000.0;
    return q == std::floor (q) && q >= 1.0 && q <= 16777216.0 && rate < 536870912.0 ? (float) q : 0.0f;
}

void EchoEngine::modulateReverb (float (*distances)[maxChunk + 4], int count) noexcept
{
    using namespace vec;
    using fastmath::Doubles2;

    // Each oscillator's phase advances sample by sample; the table reads and the read
    // distances then go four samples at a time, with the arithmetic of tickShape.
    const int padded = (count + 3) & ~3;
    const Doubles2 perMs = fastmath::splat2 (sampleRate);
    const Doubles2 milli = fastmath::splat2 (0.001);
    const float samplesPerMs = wholeSamplesPerMs (sampleRate);
    alignas (16) float phases[8][maxChunk + 4];

    // The eight phases advance together, one lane each.
    {
        Floats4 phaseLow, phaseHigh, stepLow, stepHigh;
        for (int k = 0; k < 4; ++k)
        {
            phaseLow[k] = reverbOscillators[(size_t) k].phase;
            phaseHigh[k] = reverbOscillators[(size_t) k + 4].phase;
            stepLow[k] = reverbOscillators[(size_t) k].increment;
            stepHigh[k] = reverbOscillators[(size_t) k + 4].increment;
        }
        const Floats4 size = splat ((float) reverbOscillators[0].tableSize);
        const Floats4 zero = splat (0.0f);
        for (int j = 0; j < count; ++j)
        {
            for (int k = 0; k < 4; ++k)
            {
                phases[k][j] = phaseLow[k];
                phases[k + 4][j] = phaseHigh[k];
            }
            phaseLow += stepLow;
            phaseHigh += stepHigh;
            phaseLow -= select (phaseLow >= size, size, zero);
            phaseHigh -= select (phaseHigh >= size, size, zero);
        }
        for (int k = 0; k < 4; ++k)
        {
            reverbOscillators[(size_t) k].phase = phaseLow[k];
            reverbOscillators[(size_t) k + 4].phase = phaseHigh[k];
        }
    }

    for (size_t k = 0; k < 8; ++k)
    {
        auto& oscillator = reverbOscillators[k];
        const int tableSize = oscillator.tableSize;
        const double* table = oscillator.triangleTable.get();
        for (int j = count; j < padded; ++j)
            phases[k][j] = phases[k][count - 1];

        float* toA = distances[2 * k];
        float* toB = distances[2 * k + 1];
        const Ints4 size = splat (tableSize);
        float lastOutput = 0.0f;

        for (int j = 0; j < padded; j += 4)
        {
            const Floats4 phase = load (phases[k] + j);
            Ints4 i0 = truncate (phase);
            const Floats4 f = phase - toFloat (i0);
            i0 -= size & (i0 >= size);
            Ints4 i1 = i0 + 1;
            i1 -= size & (i1 >= size);

            // The weights as doubles: 1 - f is formed in single precision, where it is
            // exact (and so equal to the difference of the doubles) once the phase is at
            // least one half, as f then has no bits below 2^-24.
            Doubles2 w1Low, w1High, w0Low, w0High;
            fastmath::widen (f, w1Low, w1High);
            if (allTrue (phase >= splat (0.5f)))
            {
                w0Low = fastmath::splat2 (1.0) - w1Low;
                w0High = fastmath::splat2 (1.0) - w1High;
            }
            else
                fastmath::widen (splat (1.0f) - f, w0Low, w0High);

            // The phase moves slowly: usually all four samples sit between the same two
            // table points.
            Doubles2 t0Low, t0High, t1Low, t1High;
            if (i0[0] == i0[3])
            {
                t0Low = t0High = fastmath::splat2 (table[i0[0]]);
                t1Low = t1High = fastmath::splat2 (table[i1[0]]);
            }
            else
            {
                t0Low = Doubles2 { table[i0[0]], table[i0[1]] };
                t0High = Doubles2 { table[i0[2]], table[i0[3]] };
                t1Low = Doubles2 { table[i1[0]], table[i1[1]] };
                t1High = Doubles2 { table[i1[2]], table[i1[3]] };
            }
            const Doubles2 outLow = w0Low * t0Low + w1Low * t1Low;
            const Doubles2 outHigh = w0High * t0High + w1High * t1High;
            const Floats4 output = fastmath::narrow (outLow, outHigh);

            // m = (output + 1) / 2 * 8 ms. Halving commutes with rounding, so the sum and the
            // half in single precision give the same value as in double narrowed to float.
            const Floats4 m = (output + splat (1.0f)) * splat (0.5f) * splat (8.0f);

            const Floats4 msA = m + Floats4 { reverbBaseA[k], reverbBaseA[k], reverbBaseA[k], reverbBaseA[k] };
            const Floats4 msB = Floats4 { reverbBaseB[k], reverbBaseB[k], reverbBaseB[k], reverbBaseB[k] } - m;
            if (samplesPerMs > 0.0f)
            {
                store (toA + j, msA * splat (samplesPerMs));
                store (toB + j, msB * splat (samplesPerMs));
            }
            else
            {
                Doubles2 low, high;
                fastmath::widen (msA, low, high);
                store (toA + j, fastmath::narrow (low * perMs * milli, high * perMs * milli));
                fastmath::widen (msB, low, high);
                store (toB + j, fastmath::narrow (low * perMs * milli, high * perMs * milli));
            }

            if (j + 4 >= count && j <= count - 1)
                lastOutput = output[count - 1 - j];
        }

        oscillator.output = (double) lastOutput;
        reverbDelays[2 * k] = toA[count - 1];
        reverbDelays[2 * k + 1] = toB[count - 1];
    }
}

int EchoEngine::processChunk (float* left, float* right, int available) noexcept
{
    using namespace vec;

    // The per-sample path, run stage by stage over a short chunk: each stage takes every
    // sample of the chunk in order, so every filter, smoother and generator sees exactly
    // the sequence it would see sample by sample. The taps and the reverb are read for the
    // whole chunk before anything is written (the chunk is shorter than their distances).
    // The main echo may read what the chunk itself writes; the write path then runs in
    // shorter pieces, each reading its echo before it writes.
    constexpr int room = maxChunk + 4;
    alignas (16) float reverbDistances[16][room];
    alignas (16) float level[room], tapLevels[4][room], feedback[room], oneMinusAge[room], echoDistance[room];
    alignas (16) float inA[room], inB[room], dirA[room], dirB[room], filteredA[room], filteredB[room];
    alignas (16) float echoA[room], echoB[room];
    alignas (16) float taps[8][room];
    alignas (16) float sumReverbA[room], sumReverbB[room], reverbBandA[room], reverbBandB[room];
    alignas (16) float bandA[room], bandB[room], satA[room], satB[room], wetA[room], wetB[room];
    alignas (16) float dither[4][room];

    auto& line0 = echoLines[0];
    auto& line1 = echoLines[1];

    const int count = chunkLength (available);
    const int padded = (count + 3) & ~3;

    modulateReverb (reverbDistances, count);

    // Smoothed controls and the input: the mono sum unless Full Stereo; a NaN from the
    // host enters as silence; the limits are not symmetric.
    for (int j = 0; j < count; ++j)
    {
        level[j] = inputLevelSmoother.step();
        const float dir = directSmoother.step();
        tapLevels[0][j] = tapLevelSmoothers[0].step();
        tapLevels[1][j] = tapLevelSmoothers[1].step();
        tapLevels[2][j] = tapLevelSmoothers[2].step();
        tapLevels[3][j] = tapLevelSmoothers[3].step();
        feedback[j] = feedbackSmoother.step();
        oneMinusAge[j] = ageSmoother.step();
        echoDistance[j] = delaySmoother.step();

        const float mono = (left[j] + right[j]) * 0.5f;
        float xA = fullStereo ? left[j] : mono;
        float xB = fullStereo ? right[j] : mono;
        if (std::isnan (xA)) xA = 0.0f;
        if (std::isnan (xB)) xB = 0.0f;
        xA = std::min (xA, inputUpperLimit);
        xB = std::min (xB, inputUpperLimit);
        if (xA < inputLowerLimit) xA = inputLowerLimit;
        if (xB < inputLowerLimit) xB = inputLowerLimit;
        inA[j] = xA * level[j];
        inB[j] = xB * level[j];
        dirA[j] = inA[j] * dir;
        dirB[j] = inB[j] * dir;
    }
    // Later stages take four lanes at a time, also past the end of a piece of the chunk.
    for (int j = count; j < count + 3; ++j)
        oneMinusAge[j] = 0.0f;

    // The taps, unless Echo Only takes them from the main echo.
    if (! echoOnly)
        for (size_t k = 0; k < 8; ++k)
            readSpanAtDistance (k % 2 == 0 ? line0 : line1, tapDelays[k], taps[k], count);

    // The reverb reads and their band (282..4022 Hz), the input filter.
    std::fill (sumReverbA, sumReverbA + padded, 0.0f);
    std::fill (sumReverbB, sumReverbB + padded, 0.0f);
    for (size_t k = 0; k < 8; ++k)
    {
        readSpan (line0, reverbDistances[2 * k], reverbTapGain, sumReverbA, count);
        readSpan (line1, reverbDistances[2 * k + 1], reverbTapGain, sumReverbB, count);
    }
    for (int j = 0; j < count; ++j)
    {
        const float loA = reverbLowFilters[0].tick (sumReverbA[j]);
        reverbBandA[j] = reverbHighFilters[0].tick (sumReverbA[j] - loA);
        const float loB = reverbLowFilters[1].tick (sumReverbB[j]);
        reverbBandB[j] = reverbHighFilters[1].tick (sumReverbB[j] - loB);
        filteredA[j] = inputFilters[0].tick (inA[j]);
        filteredB[j] = inputFilters[1].tick (inB[j]);
    }

    // The write path, piece by piece. The main echo feeds the taps in Echo Only and the
    // lines in echo mode; otherwise it is not read.
    const bool echoRead = echoTimeActive && (! reverbMode || echoOnly);
    for (int start = 0; start < count;)
    {
        int n = count - start;
        if (echoRead)
            n = readEcho (echoDistance + start, n, echoA + start, echoB + start);
        else
        {
            std::fill (echoA + start, echoA + count, 0.0f);
            std::fill (echoB + start, echoB + count, 0.0f);
        }
        const int end = start + n;
        const int paddedEnd = start + ((n + 3) & ~3);

        // Input filter plus feedback, up to the anti-alias cascade.
        for (int j = start; j < end; ++j)
        {
            bandA[j] = filteredA[j] + feedback[j] * (reverbMode ? reverbBandA[j] : echoA[j]);
            bandB[j] = filteredB[j] + feedback[j] * (reverbMode ? reverbBandB[j] : echoB[j]);
        }

        antiAliasPair.process (bandA + start, bandB + start, n);

        // LF and HF Cut, the meter, the saturation low-pass and the dither, two values
        // per line and sample, line 0 first.
        for (int j = start; j < end; ++j)
        {
            const float loA = lowCutFilters[0].tick (bandA[j]);
            const float cutA = highCutFilters[0].tick (bandA[j] - loA);
            const float loB = lowCutFilters[1].tick (bandB[j]);
            const float cutB = highCutFilters[1].tick (bandB[j] - loB);
            stepMeter (cutA + cutB);
            satA[j] = saturationFilters[0].tick (cutA);
            satB[j] = saturationFilters[1].tick (cutB);

            dither[0][j] = ditherRandom.nextFloat();
            dither[1][j] = ditherRandom.nextFloat();
            dither[2][j] = ditherRandom.nextFloat();
            dither[3][j] = ditherRandom.nextFloat();
        }
        for (int j = end; j < paddedEnd; ++j)
        {
            satA[j] = satB[j] = 0.0f;
            dither[0][j] = dither[1][j] = dither[2][j] = dither[3][j] = 0.0f;
        }

        // Saturator, quantiser with Age, reconstruction, write.
        for (int j = start; j < paddedEnd; j += 4)
        {
            const Floats4 ai = load (oneMinusAge + j);
            const Floats4 sA = saturate (load (satA + j));
            const Floats4 sB = saturate (load (satB + j));
            store (satA + j, ageQuantise (sA, load (dither[0] + j), load (dither[1] + j), ai));
            store (satB + j, ageQuantise (sB, load (dither[2] + j), load (dither[3] + j), ai));
        }

        reconstructionPair.process (satA + start, satB + start, n);

        for (int j = start; j < end; ++j)
        {
            line0.write (satA[j]);
            line1.write (satB[j]);
        }
        start = end;
    }
    std::fill (echoA + count, echoA + padded, 0.0f);
    std::fill (echoB + count, echoB + padded, 0.0f);

    // The tap gains (tap 6 follows Age with Broken Tap on), the tap mix, the output shelf
    // and the Dry-Mix switch.
    for (size_t k = 0; k < 8; ++k)
    {
        float* tap = taps[k];
        if (echoOnly)
            std::copy (k % 2 == 0 ? echoA : echoB, (k % 2 == 0 ? echoA : echoB) + padded, tap);

        if (k == 5)
            for (int j = 0; j < count; ++j)
                tap[j] = tapSixWeight (oneMinusAge[j]) * tap[j];
        else
            for (int j = 0; j < padded; j += 4)
                store (tap + j, splat (tapGains[k]) * load (tap + j));
    }

    const float wetGate = dryMixOn ? 1.0f : 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const float sumA = taps[0][j] * tapLevels[0][j] + taps[2][j] * tapLevels[1][j] + taps[4][j] * tapLevels[2][j] + taps[6][j] * tapLevels[3][j];
        const float sumB = taps[1][j] * tapLevels[0][j] + taps[3][j] * tapLevels[1][j] + taps[5][j] * tapLevels[2][j] + taps[7][j] * tapLevels[3][j];
        wetA[j] = outputShelves[0].tick (sumA) * wetGate;
        wetB[j] = outputShelves[1].tick (sumB) * wetGate;
    }

    // Ducking keyed by the direct signal of the same side.
    if (duckingOn)
        orvanta::TQ_EasyComp::processPair (duckers[0], dirA, wetA, duckers[1], dirB, wetB, count);

    // The output: direct plus the wet signal through the 5 Hz DC filter's residue.
    for (int j = 0; j < count; ++j)
    {
        left[j] = dirA[j] + (wetA[j] - dcFilters[0].tick (wetA[j]));
        right[j] = dirB[j] + (wetB[j] - dcFilters[1].tick (wetB[j]));
    }
    return count;
}
