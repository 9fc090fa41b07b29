#include "engine/EchoEngine.h"

#include "engine/DelayPrograms.h"

#include <algorithm>
#include <cmath>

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

    for (auto* smoother : { &feedbackSmoother, &directSmoother, &tapLevelSmoothers[0], &tapLevelSmoothers[1],
                            &tapLevelSmoothers[2], &tapLevelSmoothers[3], &inputLevelSmoother, &delaySmoother,
                            &ageSmoother })
        smoother->prepare (rate);

    for (size_t k = 0; k < reverbOscillators.size(); ++k)
        reverbOscillators[k].prepare (rate, oscillatorPeriods[k]);

    const auto& rooms3 = delayprograms::upperMs[2];
    for (size_t k = 0; k < tapDelays.size(); ++k)
        tapDelays[k] = (float) ((double) rooms3[k] * rate * 0.001);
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

    meterLevel.store (meterEnvelope, std::memory_order_relaxed);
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

float EchoEngine::tapSixWeight (float oneMinusAge) const noexcept
{
    return brokenTap ? std::max ((1.0f - oneMinusAge) * tapGains[5], brokenTapFloor) : 1.0f;
}

float EchoEngine::writeBand (int channel, float input, float source, float feedback) noexcept
{
    const auto ch = (size_t) channel;
    float w = inputFilters[ch].tick (input) + feedback * source;
    w = antiAliasFilters[ch].process (w);
    const float lo = lowCutFilters[ch].tick (w);
    return highCutFilters[ch].tick (w - lo);
}

float EchoEngine::writeValue (int channel, float band, float oneMinusAge) noexcept
{
    const auto ch = (size_t) channel;
    const float sat = 2.0f * std::tanh (saturationFilters[ch].tick (band) * 0.5f);

    const float r1 = ditherRandom.nextFloat();
    const float r2 = ditherRandom.nextFloat();
    const float y = ((r1 + r2) * 2.0f * 0.000244140625f + sat) * 2047.0f;
    const float q = quantiserLevel (y) / 2047.0f;

    const float v = q * oneMinusAge + sat * (1.0f - oneMinusAge);
    return reconstructionFilters[ch].process (v);
}

//==============================================================================
namespace
{
typedef float Floats4 __attribute__ ((vector_size (16)));
typedef int32_t Ints4 __attribute__ ((vector_size (16)));

inline Floats4 splat (float x) noexcept { return Floats4 { x, x, x, x }; }
inline Ints4 splat (int32_t x) noexcept { return Ints4 { x, x, x, x }; }

inline Floats4 load4 (const float* p) noexcept
{
    Floats4 v;
    __builtin_memcpy (&v, p, sizeof (v));
    return v;
}

inline void store4 (float* p, Floats4 v) noexcept { __builtin_memcpy (p, &v, sizeof (v)); }

/** Lane-wise choice: x where the mask is set, else y. */
inline Ints4 select (Ints4 mask, Ints4 x, Ints4 y) noexcept { return (x & mask) | (y & ~mask); }
} // namespace

void EchoEngine::readTwelve (const EchoLine& line, const float* distances, float* out) noexcept
{
    // The same arithmetic as EchoLine::readFractional, four reads at a time. These
    // distances (taps and reverb, at most 255 ms) always lie inside the line, so one
    // correction step brings every index into range; the final clamp only guards memory.
    const Floats4 writePosition = splat ((float) line.writeIndex);
    const Floats4 lineLength = splat ((float) line.length);
    const Ints4 size = splat ((int32_t) line.length);
    const Ints4 last = size - 1;
    const Ints4 zero = splat (0);
    const float* samples = line.samples.data();

    for (int group = 0; group < 3; ++group)
    {
        Floats4 p = writePosition - load4 (distances + 4 * group);
        const Ints4 negative = (Ints4) p >> 31;
        p += (Floats4) ((Ints4) lineLength & negative);

        const Ints4 i = __builtin_convertvector (p, Ints4);
        const Floats4 f = p - __builtin_convertvector (i, Floats4);

        Ints4 a = i - 1;
        Ints4 b = i;
        a += size & (a < 0);
        b += size & (b < 0);
        a -= size & (a >= size);
        b -= size & (b >= size);
        a = select (a < zero, zero, select (a > last, last, a));
        b = select (b < zero, zero, select (b > last, last, b));

        const Floats4 older { samples[a[0]], samples[a[1]], samples[a[2]], samples[a[3]] };
        const Floats4 newer { samples[b[0]], samples[b[1]], samples[b[2]], samples[b[3]] };
        store4 (out + 4 * group, (splat (1.0f) - f) * older + f * newer);
    }
}

void EchoEngine::process (float* left, float* right, int numSamples) noexcept
{
    auto& line0 = echoLines[0];
    auto& line1 = echoLines[1];

    if (line0.length == 0 || line1.length == 0)
        return;

    const double ratePerMs = sampleRate;

    for (int n = 0; n < numSamples; ++n)
    {
        // Reverb modulation: each pair's two reads move in opposite directions, 0..8 ms.
        for (size_t k = 0; k < 8; ++k)
        {
            auto& oscillator = reverbOscillators[k];
            oscillator.tickShape (orvanta::TQ_QuadratureOsc::triangleShape);
            const float m = (float) ((oscillator.output + 1.0) * 0.5) * 8.0f;
            reverbDelays[2 * k] = (float) ((double) (m + reverbBaseA[k]) * ratePerMs * 0.001);
            reverbDelays[2 * k + 1] = (float) ((double) (reverbBaseB[k] - m) * ratePerMs * 0.001);
        }

        // Input.
        const float inL = left[n];
        const float inR = right[n];
        const float mono = (inL + inR) * 0.5f;
        const float lvl = inputLevelSmoother.step();
        float xA = fullStereo ? inL : mono;
        float xB = fullStereo ? inR : mono;

        // A NaN from the host enters the lines as silence.
        if (std::isnan (xA)) xA = 0.0f;
        if (std::isnan (xB)) xB = 0.0f;
        xA = std::min (xA, inputUpperLimit);
        xB = std::min (xB, inputUpperLimit);
        if (xA < inputLowerLimit) xA = inputLowerLimit;
        if (xB < inputLowerLimit) xB = inputLowerLimit;

        const float dir = directSmoother.step();
        const float l12 = tapLevelSmoothers[0].step();
        const float l34 = tapLevelSmoothers[1].step();
        const float l56 = tapLevelSmoothers[2].step();
        const float l78 = tapLevelSmoothers[3].step();
        const float fb = feedbackSmoother.step();
        const float ai = ageSmoother.step();
        const float d = delaySmoother.step();

        // Main echo reads.
        float eA = 0.0f, eB = 0.0f;
        if (echoTimeActive)
        {
            eA = line0.readFractional (d);
            eB = line1.readFractional (d);
        }

        // Tap and reverb reads, all before this sample's write.
        alignas (16) float distances0[12] = { tapDelays[0], tapDelays[2], tapDelays[4], tapDelays[6],
                                              reverbDelays[0], reverbDelays[2], reverbDelays[4], reverbDelays[6],
                                              reverbDelays[8], reverbDelays[10], reverbDelays[12], reverbDelays[14] };
        alignas (16) float distances1[12] = { tapDelays[1], tapDelays[3], tapDelays[5], tapDelays[7],
                                              reverbDelays[1], reverbDelays[3], reverbDelays[5], reverbDelays[7],
                                              reverbDelays[9], reverbDelays[11], reverbDelays[13], reverbDelays[15] };
        alignas (16) float reads0[12];
        alignas (16) float reads1[12];
        readTwelve (line0, distances0, reads0);
        readTwelve (line1, distances1, reads1);

        float t1, t2, t3, t4, t5, t6, t7, t8;
        const float w6 = tapSixWeight (ai);
        if (echoOnly)
        {
            t1 = tapGains[0] * eA;
            t3 = tapGains[2] * eA;
            t5 = tapGains[4] * eA;
            t7 = tapGains[6] * eA;
            t2 = tapGains[1] * eB;
            t4 = tapGains[3] * eB;
            t6 = w6 * eB;
            t8 = tapGains[7] * eB;
        }
        else
        {
            t1 = tapGains[0] * reads0[0];
            t3 = tapGains[2] * reads0[1];
            t5 = tapGains[4] * reads0[2];
            t7 = tapGains[6] * reads0[3];
            t2 = tapGains[1] * reads1[0];
            t4 = tapGains[3] * reads1[1];
            t6 = w6 * reads1[2];
            t8 = tapGains[7] * reads1[3];
        }

        const float iA = xA * lvl;
        const float iB = xB * lvl;
        const float dA = iA * dir;
        const float dB = iB * dir;

        float sumReverbA = 0.0f, sumReverbB = 0.0f;
        for (int k = 0; k < 8; ++k)
        {
            sumReverbA += reverbTapGain * reads0[4 + k];
            sumReverbB += reverbTapGain * reads1[4 + k];
        }

        const float loA = reverbLowFilters[0].tick (sumReverbA);
        const float bA = reverbHighFilters[0].tick (sumReverbA - loA);
        const float loB = reverbLowFilters[1].tick (sumReverbB);
        const float bB = reverbHighFilters[1].tick (sumReverbB - loB);

        const float sA = reverbMode ? bA : eA;
        const float sB = reverbMode ? bB : eB;

        // Write path.
        const float band0 = writeBand (0, iA, sA, fb);
        const float band1 = writeBand (1, iB, sB, fb);
        stepMeter (band0 + band1);
        const float v0 = writeValue (0, band0, ai);
        const float v1 = writeValue (1, band1, ai);
        line0.write (v0);
        line1.write (v1);

        // Tap mix, output shelf, Dry-Mix switch, ducking, DC filter.
        const float sumA = t1 * l12 + t3 * l34 + t5 * l56 + t7 * l78;
        const float sumB = t2 * l12 + t4 * l34 + t6 * l56 + t8 * l78;
        const float wetGate = dryMixOn ? 1.0f : 0.0f;
        float wA = outputShelves[0].tick (sumA) * wetGate;
        float wB = outputShelves[1].tick (sumB) * wetGate;

        if (duckingOn)
        {
            wA = duckers[0].processSample (dA, wA);
            wB = duckers[1].processSample (dB, wB);
        }

        left[n] = dA + (wA - dcFilters[0].tick (wA));
        right[n] = dB + (wB - dcFilters[1].tick (wB));
    }
}
