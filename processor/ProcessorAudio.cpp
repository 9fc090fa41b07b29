#include "processor/LunaportProcessor.h"

// Audio calls. The echo engine is not wired in yet: blocks pass through with the channel
// fix-up so the plug-in is usable in a host from the first build.

void LunaportAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    oversampler->initProcessing ((size_t) juce::jmax (1, maximumExpectedSamplesPerBlock));
    hostSampleRate = sampleRate;
    awaitingFirstPrepare.store (false);
}

void LunaportAudioProcessor::releaseResources() {}

void LunaportAudioProcessor::reset()
{
    oversampler->reset();
}

void LunaportAudioProcessor::fixUpChannels (juce::AudioBuffer<float>& buffer) const
{
    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();
    const auto n = buffer.getNumSamples();

    for (auto channel = juce::jmin (ins, 2); channel < outs; ++channel)
        buffer.clear (channel, 0, n);

    if (ins == 1 && outs == 2 && n > 0)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
}

void LunaportAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    fixUpChannels (buffer);
}

void LunaportAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();
    const auto n = buffer.getNumSamples();

    for (auto channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, n);

    if (outs == 2 && ins == 1 && n > 0)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
}
