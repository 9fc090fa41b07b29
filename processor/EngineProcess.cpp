#include "processor/LunaportProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
/** A sample that is not a finite number would stay in the oversampler's filters and the
    echo lines for good: NaN becomes silence, an infinity the line limit of its sign. */
void replaceNonFinite (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    if (n == 0)
        return;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);

        // A float is not finite when its exponent bits are all set: one pass over the
        // bits finds out whether anything needs replacing.
        uint32_t nonFinite = 0;
        for (size_t i = 0; i < n; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            nonFinite |= (uint32_t) ((bits & 0x7f800000u) == 0x7f800000u);
        }
        if (nonFinite == 0)
            continue;

        for (size_t i = 0; i < n; ++i)
        {
            const float x = samples[i];
            if (! std::isfinite (x))
                samples[i] = std::isnan (x) ? 0.0f : (x > 0.0f ? EchoEngine::inputUpperLimit : EchoEngine::inputLowerLimit);
        }
    }
}
} // namespace

void LunaportAudioProcessor::processEngine (juce::dsp::ProcessContextReplacing<float> context)
{
    const juce::ScopedNoDenormals noDenormals;

    const int latency = hqActive ? juce::roundToInt (oversampler->getLatencyInSamples()) : 0;
    if (latency != getLatencySamples())
        setLatencySamples (latency);

    auto& block = context.getOutputBlock();
    replaceNonFinite (block);

    // An empty block has nothing to resample (the oversampler expects samples).
    const bool oversample = hqActive && block.getNumSamples() > 0;
    juce::dsp::AudioBlock<float> work = oversample ? oversampler->processSamplesUp (block) : block;
    const bool hasSamples = work.getNumChannels() > 0 && work.getNumSamples() > 0;

    if (hasSamples)
        work.multiplyBy (inputGain);

    if (engine.powerOn && hasSamples && work.getNumChannels() >= 2)
        engine.process (work.getChannelPointer (0), work.getChannelPointer (1), (int) work.getNumSamples());

    if (hasSamples)
        work.multiplyBy (outputGain);

    if (oversample)
        oversampler->processSamplesDown (block);
}
