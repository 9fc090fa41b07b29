/*
 * Compresses one sample at a time. The key's magnitude becomes a level in dB (floor -100), and the
 * soft-knee curve turns that level into a reduction. The attack/release detector smooths the
 * reduction, it is capped at maxGainReduction, and the gain 10^((makeUpGain - reduction) / 20)
 * scales x. processPair splits the same steps into runs of 64: a vectorised curve, a scalar
 * detector and vectorised gains, with two compressors interleaved. The attack and release
 * coefficients depend on sampleRate, so set them after prepare.
 */
#include "engine/TQ_EasyComp.h"

#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace orvanta
{
namespace
{
float coefficientForTime (float ms, double rate) noexcept
{
    // Per-sample decay for a time constant: 10 ms at 48 kHz is 480 samples, giving exp(-1/480),
    // about 0.99792.
    return (float) std::exp (-1.0 / ((double) ms * rate * 0.001));
}
} // namespace

void TQ_EasyComp::prepare (double rate) noexcept
{
    sampleRate = rate;
    envelope = 0.0f;
}

void TQ_EasyComp::setKnee (float dB) noexcept
{
    kneeWidth = dB;
    halfKnee = dB / 2.0f;
}

void TQ_EasyComp::setAttack (float ms) noexcept { attackCoefficient = coefficientForTime (ms, sampleRate); }
void TQ_EasyComp::setRelease (float ms) noexcept { releaseCoefficient = coefficientForTime (ms, sampleRate); }

float TQ_EasyComp::processSample (float x) noexcept { return processSample (x, x); }

float TQ_EasyComp::getGainReduction() const noexcept { return lastGainReduction; }

float TQ_EasyComp::detect (float reduction) noexcept
{
    // A NaN envelope restarts at 0, and a NaN reduction leaves the envelope unchanged, so one bad
    // sample does not persist.
    if (std::isnan (envelope))
        envelope = 0.0f;

    if (std::isnan (reduction))
        return envelope;

    // Rising reductions follow the attack coefficient and falling ones the release: with c = 0.9,
    // envelope 0 and reduction 10, the envelope becomes 1.
    const float c = reduction > envelope ? attackCoefficient : releaseCoefficient;
    const float held = envelope * c;
    envelope = (float) ((double) reduction * (1.0 - (double) c) + (double) held);

    if (std::isnan (envelope))
        envelope = 0.0f;

    return envelope;
}

float TQ_EasyComp::staticReduction (float level) const noexcept
{
    // Example with threshold -20, ratio 4 and knee 6: at level -10 the overshoot 10 times slope
    // -0.75 gives 7.5 dB; at level -20 the knee gives 0.75 * 9 / 12 = 0.5625 dB.
    const float overshoot = level - threshold;
    const float slope = 1.0f / ratio - 1.0f;

    float curve;
    if (overshoot <= -halfKnee)
        curve = level;
    else if (overshoot < halfKnee)
    {
        const float intoKnee = overshoot + halfKnee;
        curve = level + slope * (intoKnee * intoKnee) / (2.0f * kneeWidth);
    }
    else
        curve = level + slope * overshoot;

    return level - curve;
}

namespace
{
/** Key level in dB, not below -100 (a key of 0 or NaN gives -100). */
inline float keyLevel (float log10OfMagnitude) noexcept
{
    // A comparison with NaN is false, so NaN and the -inf of a zero key both end at -100.
    const float level = 20.0f * log10OfMagnitude;
    return level > -100.0f ? level : -100.0f;
}
} // namespace

float TQ_EasyComp::processSample (float key, float x) noexcept
{
    const float level = keyLevel (fastmath::log10 (std::fabs (key)));
    const float smoothed = detect (staticReduction (level));
    const float limited = smoothed < maxGainReduction ? smoothed : maxGainReduction;

    lastGainReduction = limited;
    // With nothing reduced, the gain is 10^(1/20), about 1.122.
    return fastmath::exp10 ((makeUpGain - limited) / 20.0f) * x;
}

// The block forms below do what processSample does on each sample in turn, with the same
// arithmetic: the logarithms, the static curve and the gains four samples at a time, the
// detector sample by sample.

void TQ_EasyComp::staticReductions (const float* key, float* reduction, int count) const noexcept
{
    using namespace vec;
    const Floats4 t = splat (threshold), h = splat (halfKnee), w2 = splat (2.0f * kneeWidth);
    const Floats4 slope = splat (1.0f / ratio - 1.0f);

    const Ints4 noSign = splat (0x7fffffff);
    for (int i = 0; i < count; i += 4)
    {
        Floats4 magnitude;
        // Lanes past count get magnitude 1 (0 dB) so the logarithm stays finite; all four lanes
        // are still stored, so reduction needs room for count rounded up to 4.
        if (i + 4 <= count)
            magnitude = (Floats4) ((Ints4) load (key + i) & noSign);
        else
            for (int lane = 0; lane < 4; ++lane)
                magnitude[lane] = i + lane < count ? std::fabs (key[i + lane]) : 1.0f;

        Floats4 level = splat (20.0f) * fastmath::log10 (magnitude);
        level = select (level > splat (-100.0f), level, splat (-100.0f));

        const Floats4 overshoot = level - t;
        const Floats4 intoKnee = overshoot + h;
        const Floats4 knee = level + slope * (intoKnee * intoKnee) / w2;
        const Floats4 above = level + slope * overshoot;
        const Floats4 curve = select (overshoot <= -h, level, select (overshoot < h, knee, above));
        store (reduction + i, level - curve);
    }
}

void TQ_EasyComp::applyGains (const float* reduction, float* x, int count) const noexcept
{
    using namespace vec;
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const Floats4 gain = fastmath::exp10 ((splat (makeUpGain) - load (reduction + i)) / splat (20.0f));
        store (x + i, gain * load (x + i));
    }
    if (i < count)
    {
        // Reads four reductions even in the tail, using the caller's padded buffer, but writes
        // only the remaining samples of x.
        const Floats4 gain = fastmath::exp10 ((splat (makeUpGain) - load (reduction + i)) / splat (20.0f));
        for (int lane = 0; i + lane < count; ++lane)
            x[i + lane] = gain[lane] * x[i + lane];
    }
}

void TQ_EasyComp::processPair (TQ_EasyComp& first, const float* firstKey, float* firstX,
                               TQ_EasyComp& second, const float* secondKey, float* secondX, int count) noexcept
{
    constexpr int run = 64;
    // The four spare slots take the lanes that staticReductions and applyGains touch beyond n.
    alignas (16) float reductionA[run + 4], reductionB[run + 4];

    for (int start = 0; start < count; start += run)
    {
        const int n = std::min (run, count - start);
        first.staticReductions (firstKey + start, reductionA, n);
        second.staticReductions (secondKey + start, reductionB, n);

        // Each detector step needs the previous envelope, so this part stays scalar.
        for (int i = 0; i < n; ++i)
        {
            const float a = first.detect (reductionA[i]);
            const float b = second.detect (reductionB[i]);
            reductionA[i] = a < first.maxGainReduction ? a : first.maxGainReduction;
            reductionB[i] = b < second.maxGainReduction ? b : second.maxGainReduction;
        }
        if (n > 0)
        {
            // Matches processSample, which leaves the last sample's limited reduction.
            first.lastGainReduction = reductionA[n - 1];
            second.lastGainReduction = reductionB[n - 1];
        }

        first.applyGains (reductionA, firstX + start, n);
        second.applyGains (reductionB, secondX + start, n);
    }
}
} // namespace orvanta
