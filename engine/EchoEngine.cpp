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

float EchoEngine::quantiserLevel (float y) noexcept
{
    float n = std::floor (y);
    if (y - n >= 0.5f)
        n = std::ceil (y);
    if (n > 2047.0f)
        n = 2047.0f;
    if (n < -2046.0f)
        n = -2047.0f;
    return n;
}

float EchoEngine::saturate (OnePoleLowpass& lowpass, float band) noexcept
{
    return 2.0f * fastmath::tanh (lowpass.tick (band) * 0.5f);
}

float EchoEngine::ageQuantise (float sat, float r1, float r2, float oneMinusAge) noexcept
{
    // The dither is always positive: 0 to just under two steps.
    const float y = ((r1 + r2) * 2.0f * 0.000244140625f + sat) * 2047.0f;
    const float q = quantiserLevel (y) / 2047.0f;
    return q * oneMinusAge + sat * (1.0f - oneMinusAge);
}

vec::Floats4 EchoEngine::ageQuantise (vec::Floats4 sat, vec::Floats4 r1, vec::Floats4 r2, vec::Floats4 oneMinusAge) noexcept
{
    using namespace vec;
    const Floats4 one = splat (1.0f);
    const Floats4 y = ((r1 + r2) * splat (2.0f) * splat (0.000244140625f) + sat) * splat (2047.0f);

    // floor by truncation (|y| stays far below 2^23), then halves round upward: ceil is
    // floor + 1 whenever the fraction is at least one half.
    Floats4 n = toFloat (truncate (y));
    n -= select (n > y, one, splat (0.0f));
    n += select (y - n >= splat (0.5f), one, splat (0.0f));
    n = select (n > splat (2047.0f), splat (2047.0f), n);
    n = select (n < splat (-2046.0f), splat (-2047.0f), n);

    const Floats4 q = n / splat (2047.0f);
    return q * oneMinusAge + sat * (one - oneMinusAge);
}

float EchoEngine::tapSixWeight (float oneMinusAge) const noexcept
{
    return brokenTap ? std::max ((1.0f - oneMinusAge) * tapGains[5], brokenTapFloor) : 1.0f;
}

//==============================================================================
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
        position -= size & (position >= size);

        Floats4 p = toFloat (position) - load (distances + j);
        p += (Floats4) ((Ints4) lineLength & ((Ints4) p >> 31));

        const Ints4 i = truncate (p);
        const Floats4 f = p - toFloat (i);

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

    if (echoTimeActive)
    {
        const float lowest = std::min (delaySmoother.current, delaySmoother.target);
        const float highest = std::max (delaySmoother.current, delaySmoother.target);
        // Reads near or beyond the line's length wrap around onto recent samples.
        if (! (highest < (float) echoLines[0].length - (float) (4 * maxChunk)))
            return 1;
        nearest = std::min (nearest, lowest);
    }

    const int limit = nearest >= 2.0f ? (int) nearest - 1 : 1;
    return std::max (1, std::min ({ remaining, maxChunk, limit }));
}

void EchoEngine::process (float* left, float* right, int numSamples) noexcept
{
    if (echoLines[0].length == 0 || echoLines[1].length == 0)
        return;

    for (int done = 0; done < numSamples;)
    {
        const int count = chunkLength (numSamples - done);
        processChunk (left + done, right + done, count);
        done += count;
    }

    meterLevel.store (meterEnvelope, std::memory_order_relaxed);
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

void EchoEngine::processChunk (float* left, float* right, int count) noexcept
{
    using namespace vec;

    // The per-sample path, run stage by stage over a short chunk: each stage takes every
    // sample of the chunk in order, so every filter, smoother and generator sees exactly
    // the sequence it would see sample by sample.
    constexpr int room = maxChunk + 4;
    alignas (16) float reverbDistances[16][room];
    alignas (16) float level[room], tapLevels[4][room], feedback[room], oneMinusAge[room], echoDistance[room];
    alignas (16) float inA[room], inB[room], dirA[room], dirB[room];
    alignas (16) float echoA[room], echoB[room];
    alignas (16) float taps[8][room];
    alignas (16) float sumReverbA[room], sumReverbB[room];
    alignas (16) float bandA[room], bandB[room], satA[room], satB[room], wetA[room], wetB[room];
    alignas (16) float dither[4][room];

    const int padded = (count + 3) & ~3;
    auto& line0 = echoLines[0];
    auto& line1 = echoLines[1];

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
    for (int j = count; j < padded; ++j)
        echoDistance[j] = echoDistance[count - 1];

    // Every read of the chunk, before any write: main echo, taps, reverb. The main echo
    // feeds the taps in Echo Only and the lines in echo mode; otherwise it is not needed.
    if (! echoTimeActive || (reverbMode && ! echoOnly))
    {
        std::fill (echoA, echoA + padded, 0.0f);
        std::fill (echoB, echoB + padded, 0.0f);
    }
    else if (count == 1)
    {
        echoA[0] = line0.readFractional (echoDistance[0]);
        echoB[0] = line1.readFractional (echoDistance[0]);
    }
    else if (echoDistance[0] == echoDistance[count - 1] && std::all_of (echoDistance, echoDistance + count, [&] (float d) { return d == echoDistance[0]; }))
    {
        readSpanAtDistance (line0, echoDistance[0], echoA, count);
        readSpanAtDistance (line1, echoDistance[0], echoB, count);
    }
    else
    {
        std::fill (echoA, echoA + padded, 0.0f);
        std::fill (echoB, echoB + padded, 0.0f);
        readSpan (line0, echoDistance, 1.0f, echoA, count);
        readSpan (line1, echoDistance, 1.0f, echoB, count);
    }

    for (size_t k = 0; k < 8; ++k)
    {
        const bool odd = k % 2 == 0; // taps 1, 3, 5, 7 (left line)
        float* tap = taps[k];
        if (echoOnly)
            std::copy (odd ? echoA : echoB, (odd ? echoA : echoB) + padded, tap);
        else
            readSpanAtDistance (odd ? line0 : line1, tapDelays[k], tap, count);

        if (k == 5)
            for (int j = 0; j < count; ++j)
                tap[j] = tapSixWeight (oneMinusAge[j]) * tap[j];
        else
            for (int j = 0; j < padded; j += 4)
                store (tap + j, splat (tapGains[k]) * load (tap + j));
    }

    std::fill (sumReverbA, sumReverbA + padded, 0.0f);
    std::fill (sumReverbB, sumReverbB + padded, 0.0f);
    for (size_t k = 0; k < 8; ++k)
    {
        readSpan (line0, reverbDistances[2 * k], reverbTapGain, sumReverbA, count);
        readSpan (line1, reverbDistances[2 * k + 1], reverbTapGain, sumReverbB, count);
    }

    // Reverb band (282..4022 Hz), the feedback source and the write path up to the
    // anti-alias cascade (input filter plus feedback); beside them, independent of the
    // lines' new values, the tap mix, the output shelf and the Dry-Mix switch.
    const float wetGate = dryMixOn ? 1.0f : 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const float loA = reverbLowFilters[0].tick (sumReverbA[j]);
        const float bA = reverbHighFilters[0].tick (sumReverbA[j] - loA);
        const float loB = reverbLowFilters[1].tick (sumReverbB[j]);
        const float bB = reverbHighFilters[1].tick (sumReverbB[j] - loB);
        const float sourceA = reverbMode ? bA : echoA[j];
        const float sourceB = reverbMode ? bB : echoB[j];
        bandA[j] = inputFilters[0].tick (inA[j]) + feedback[j] * sourceA;
        bandB[j] = inputFilters[1].tick (inB[j]) + feedback[j] * sourceB;

        const float sumA = taps[0][j] * tapLevels[0][j] + taps[2][j] * tapLevels[1][j] + taps[4][j] * tapLevels[2][j] + taps[6][j] * tapLevels[3][j];
        const float sumB = taps[1][j] * tapLevels[0][j] + taps[3][j] * tapLevels[1][j] + taps[5][j] * tapLevels[2][j] + taps[7][j] * tapLevels[3][j];
        wetA[j] = outputShelves[0].tick (sumA) * wetGate;
        wetB[j] = outputShelves[1].tick (sumB) * wetGate;
    }

    // Ducking keyed by the direct signal of the same side.
    if (duckingOn)
        orvanta::TQ_EasyComp::processPair (duckers[0], dirA, wetA, duckers[1], dirB, wetB, count);

    antiAliasPair.process (bandA, bandB, count);

    // LF and HF Cut, the meter, the saturation low-pass; beside them the output (direct
    // plus the wet signal through the 5 Hz DC filter's residue) and the dither, two values
    // per line and sample, line 0 first.
    for (int j = 0; j < count; ++j)
    {
        const float loA = lowCutFilters[0].tick (bandA[j]);
        const float cutA = highCutFilters[0].tick (bandA[j] - loA);
        const float loB = lowCutFilters[1].tick (bandB[j]);
        const float cutB = highCutFilters[1].tick (bandB[j] - loB);
        stepMeter (cutA + cutB);
        satA[j] = saturationFilters[0].tick (cutA) * 0.5f;
        satB[j] = saturationFilters[1].tick (cutB) * 0.5f;

        left[j] = dirA[j] + (wetA[j] - dcFilters[0].tick (wetA[j]));
        right[j] = dirB[j] + (wetB[j] - dcFilters[1].tick (wetB[j]));

        dither[0][j] = ditherRandom.nextFloat();
        dither[1][j] = ditherRandom.nextFloat();
        dither[2][j] = ditherRandom.nextFloat();
        dither[3][j] = ditherRandom.nextFloat();
    }
    for (int j = count; j < padded; ++j)
    {
        satA[j] = satB[j] = 0.0f;
        dither[0][j] = dither[1][j] = dither[2][j] = dither[3][j] = 0.0f;
        oneMinusAge[j] = 0.0f;
    }

    // Saturator, quantiser with Age, reconstruction, write.
    for (int j = 0; j < padded; j += 4)
    {
        const Floats4 ai = load (oneMinusAge + j);
        const Floats4 sA = splat (2.0f) * fastmath::tanh (load (satA + j));
        const Floats4 sB = splat (2.0f) * fastmath::tanh (load (satB + j));
        store (satA + j, ageQuantise (sA, load (dither[0] + j), load (dither[1] + j), ai));
        store (satB + j, ageQuantise (sB, load (dither[2] + j), load (dither[3] + j), ai));
    }

    reconstructionPair.process (satA, satB, count);

    for (int j = 0; j < count; ++j)
    {
        line0.write (satA[j]);
        line1.write (satB[j]);
    }
}
