#include "processor/LunaportProcessor.h"

#include <cmath>

// Audio calls of the processor: prepare, release, reset, the block path and the bypassed
// block. The engine itself lives in engine/; its glue is in EnginePrepare.cpp,
// ParameterUpdate.cpp and EngineProcess.cpp.

void LunaportAudioProcessor::reserveAudioStorage (double rate)
{
    // Everything an HQ switch inside the audio callback needs is allocated here: lines
    // and filter designs for the host rate and for twice it.
    engine.reserveForRates (rate, 2.0 * rate);
    for (auto& line : dryDelayLines)
        line.reserve (DryDelayLine::lengthFor (2.0 * rate));
}

void LunaportAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A rate that is not a positive number cannot be prepared for; the previous one stays.
    if (! (std::isfinite (sampleRate) && sampleRate > 0.0))
        sampleRate = hostSampleRate;

    preparedBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    oversampler->initProcessing ((size_t) preparedBlockSize);
    dryBuffer.setSize (2, preparedBlockSize, false, true, false);

    const bool first = awaitingFirstPrepare.load();

    // Same rate: the engine is left alone and the echoes keep sounding.
    if (! first && sampleRate == hostSampleRate)
        return;

    hostSampleRate = sampleRate;

    // A new rate keeps the parameter values the host sees: they are taken before the engine
    // is prepared again and given back afterwards.
    const auto& parameters = getParameters();
    std::vector<float> saved;
    if (! first)
    {
        saved.reserve ((size_t) parameters.size());
        for (auto* parameter : parameters)
            saved.push_back (parameter->getValue());
    }

    reserveAudioStorage (sampleRate);
    prepareEngine (hqActive ? 2.0 * sampleRate : sampleRate);
    updateParameters();
    reset();

    if (first)
        awaitingFirstPrepare.store (false);
    else
        for (int index = 0; index < parameters.size(); ++index)
            parameters[index]->setValueNotifyingHost (saved[(size_t) index]);
}

void LunaportAudioProcessor::noteAudioHasRun (int numSamples)
{
    // One relaxed load per block once audio has counted; the store happens once in the
    // instance's life. Until the host's first restore, blocks are the host setting the
    // instance up, as long as they add up to at most one second.
    if (numSamples <= 0 || audioHasRun.load (std::memory_order_relaxed))
        return;

    if (! hostRestoreApplied.load (std::memory_order_acquire))
    {
        setUpSamples += numSamples;

        if ((double) setUpSamples <= hostSampleRate)
            return;
    }

    audioHasRun.store (true, std::memory_order_release);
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

void LunaportAudioProcessor::readHostPosition()
{
    hostPosition.resetToDefault();

    if (auto* playHead = getPlayHead())
    {
        if (const auto position = playHead->getPosition())
        {
            if (const auto bpm = position->getBpm())
                hostPosition.bpm = *bpm;
            if (const auto signature = position->getTimeSignature())
            {
                hostPosition.timeSigNumerator = signature->numerator;
                hostPosition.timeSigDenominator = signature->denominator;
            }
            if (const auto samples = position->getTimeInSamples())
                hostPosition.timeInSamples = *samples;
            if (const auto seconds = position->getTimeInSeconds())
                hostPosition.timeInSeconds = *seconds;
            if (const auto start = position->getEditOriginTime())
                hostPosition.editOriginTime = *start;
            if (const auto ppq = position->getPpqPosition())
                hostPosition.ppqPosition = *ppq;
            if (const auto bar = position->getPpqPositionOfLastBarStart())
                hostPosition.ppqPositionOfLastBarStart = *bar;
            if (const auto rate = position->getFrameRate())
                hostPosition.frameRate = *rate;
            if (const auto loop = position->getLoopPoints())
            {
                hostPosition.ppqLoopStart = loop->ppqStart;
                hostPosition.ppqLoopEnd = loop->ppqEnd;
            }
            hostPosition.isPlaying = position->getIsPlaying();
            hostPosition.isRecording = position->getIsRecording();
            hostPosition.isLooping = position->getIsLooping();
        }
    }

    // The tempo truncated to whole beats per minute. A tempo below 1 bpm (or not a
    // number) keeps the previous one, and with it the previous synced echo time.
    const double bpm = hostPosition.bpm;
    if (bpm >= 1.0 && bpm < 2147483648.0)
        hostTempo = (int) bpm;
}

void LunaportAudioProcessor::followHostTempo()
{
    if ((double) hostTempo == lastHostTempo)
        return;

    if (syncActive.load (std::memory_order_relaxed))
        engine.setEchoTimeMs (syncedEchoMs());

    lastHostTempo = (double) hostTempo;
}

void LunaportAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    noteAudioHasRun (buffer.getNumSamples());
    fixUpChannels (buffer);

    // Never prepared (a host error): nothing to run the engine with, the input passes.
    if (awaitingFirstPrepare.load (std::memory_order_relaxed))
        return;

    readHostPosition();
    followHostTempo();

    if (hostPosition.isPlaying && ! wasPlaying)
        engine.clearLines();

    wasPlaying = hostPosition.isPlaying;

    updateParameters();

    // The engine always works on two channels; the bus layouts guarantee them.
    if (buffer.getNumChannels() < 2)
        return;

    // Blocks longer than the prepared length run in pieces of that length, so nothing
    // needs more room than prepareToPlay gave it. An empty block still reaches the
    // engine, which reports a changed latency.
    const int n = buffer.getNumSamples();
    int start = 0;
    do
    {
        const int length = juce::jmin (preparedBlockSize, n - start);
        processChunk (buffer, start, length);
        start += length;
    } while (start < n);
}

void LunaportAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    // Dry copy.
    if (buffer.hasBeenCleared())
        dryBuffer.clear();
    else
        for (int channel = 0; channel < 2; ++channel)
            dryBuffer.copyFrom (channel, 0, buffer, channel, start, numSamples);

    // Engine, in place on channels 0 and 1.
    auto* const* writePointers = buffer.getArrayOfWritePointers();
    float* channels[] = { writePointers[0] + start, writePointers[1] + start };
    juce::dsp::AudioBlock<float> block (channels, 2, (size_t) numSamples);
    processEngine (juce::dsp::ProcessContextReplacing<float> (block));

    // Dry/wet mix; with HQ on the dry signal is delayed by the oversampler's latency
    // plus one sample.
    const float latency = oversampler->getLatencyInSamples();
    const float* dry0 = dryBuffer.getReadPointer (0);
    const float* dry1 = dryBuffer.getReadPointer (1);
    float* out0 = channels[0];
    float* out1 = channels[1];

    for (int k = 0; k < numSamples; ++k)
    {
        float dryL, dryR;
        if (hqActive)
        {
            dryL = dryDelayLines[0].read (latency);
            dryR = dryDelayLines[1].read (latency);
        }
        else
        {
            dryL = dry0[k];
            dryR = dry1[k];
        }

        dryDelayLines[0].push (dry0[k]);
        dryDelayLines[1].push (dry1[k]);

        const float m = mixSmoother.step();
        out0[k] = out0[k] * m + dryL * (1.0f - m);
        out1[k] = m * out1[k] + (1.0f - m) * dryR;
    }
}

void LunaportAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();
    const auto n = buffer.getNumSamples();

    noteAudioHasRun (n);

    for (auto channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, n);

    if (outs == 2 && ins == 1 && n > 0)
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
}
