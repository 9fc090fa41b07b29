#include "engine/TQ_EasyComp.h"

#include <cmath>

namespace orvanta
{
namespace
{
float coefficientForTime (float ms, double rate) noexcept
{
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
    if (std::isnan (envelope))
        envelope = 0.0f;

    if (std::isnan (reduction))
        return envelope;

    const float c = reduction > envelope ? attackCoefficient : releaseCoefficient;
    const float held = envelope * c;
    envelope = (float) ((double) reduction * (1.0 - (double) c) + (double) held);

    if (std::isnan (envelope))
        envelope = 0.0f;

    return envelope;
}

float TQ_EasyComp::processSample (float key, float x) noexcept
{
    float level = 20.0f * std::log10 (std::fabs (key));
    if (! (level > -100.0f)) // also catches a key of 0 (-inf) and a NaN key
        level = -100.0f;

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

    const float reduction = level - curve;
    const float smoothed = detect (reduction);
    const float limited = smoothed < maxGainReduction ? smoothed : maxGainReduction;

    lastGainReduction = limited;
    const float gain = std::pow (10.0f, (makeUpGain - limited) / 20.0f);
    return gain * x;
}
} // namespace orvanta
