#pragma once

#include "processor/LunaportProcessor.h"

#include <cmath>
#include <memory>
#include <vector>

// Shared helpers of the engine tests: a processor driven like a host drives it, signal
// makers and simple measurements.
namespace enginetest
{
using Signal = std::vector<float>;

struct Stereo
{
    Signal left, right;
};

/** A play head that reports a fixed tempo and transport state. */
struct TestPlayHead final : juce::AudioPlayHead
{
    double bpm = 120.0;
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        return info;
    }
};

/** Parameter values for tests that look at one piece of the engine: every tap level,
    Direct, Feedback and Ducking at 0, Input Level 100 %, Age 100 %, Mix 100 %. */
inline void setQuietDefaults (LunaportAudioProcessor& processor)
{
    using namespace ParamIndex;
    auto set = [&] (int index, float value) { processor.floatParameters[(size_t) index]->setValueNotifyingHost (value); };
    set (kINLEV, 1.0f);
    set (kDIRECT, 0.0f);
    set (kTAP12, 0.0f);
    set (kTAP34, 0.0f);
    set (kTAP56, 0.0f);
    set (kTAP78, 0.0f);
    set (kFBK, 0.0f);
    set (kDUCK, 0.0f);
    set (kAGE, 1.0f);
    set (kMIX, 1.0f);
}

inline void setParameter (LunaportAudioProcessor& processor, int index, float normalised)
{
    processor.floatParameters[(size_t) index]->setValueNotifyingHost (normalised);
}

/** Normalised value of a plain value of a parameter. */
inline float normalised (LunaportAudioProcessor& processor, int index, float plain)
{
    return processor.floatParameters[(size_t) index]->range.convertTo0to1 (plain);
}

inline std::unique_ptr<LunaportAudioProcessor> makeProcessor (bool monoInput = false)
{
    auto processor = std::make_unique<LunaportAudioProcessor>();
    if (monoInput)
    {
        auto layout = processor->getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
        processor->setBusesLayout (layout);
    }
    return processor;
}

/** Runs the signal through processBlock in blocks of the given length. */
inline Stereo process (LunaportAudioProcessor& processor, const Stereo& input, int blockSize)
{
    Stereo output { input.left, input.right };
    const int total = (int) input.left.size();
    const int channels = processor.getTotalNumOutputChannels();
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        buffer.setSize (channels, n, false, false, true);
        buffer.clear();
        buffer.copyFrom (0, 0, input.left.data() + start, n);
        if (processor.getTotalNumInputChannels() > 1)
            buffer.copyFrom (1, 0, input.right.data() + start, n);
        processor.processBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, output.left.begin() + start);
        std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n, output.right.begin() + start);
    }
    return output;
}

inline Stereo silence (int length) { return { Signal ((size_t) length, 0.0f), Signal ((size_t) length, 0.0f) }; }

inline Stereo impulse (int length, float amplitude, int at = 0)
{
    auto s = silence (length);
    s.left[(size_t) at] = amplitude;
    s.right[(size_t) at] = amplitude;
    return s;
}

inline Signal sine (int length, double frequency, double rate, float amplitude)
{
    Signal s ((size_t) length);
    for (int i = 0; i < length; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (2.0 * 3.141592653589793 * frequency * i / rate);
    return s;
}

/** Deterministic noise in -1..1. */
inline Signal noise (int length, juce::int64 seed, float amplitude = 1.0f)
{
    juce::Random random (seed);
    Signal s ((size_t) length);
    for (auto& x : s)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return s;
}

/** Peak magnitude of a signal from a start index on. */
inline float peak (const Signal& s, size_t from = 0, size_t to = SIZE_MAX)
{
    float result = 0.0f;
    for (size_t i = from; i < std::min (to, s.size()); ++i)
        result = std::max (result, std::abs (s[i]));
    return result;
}

inline size_t peakIndex (const Signal& s, size_t from = 0, size_t to = SIZE_MAX)
{
    size_t best = from;
    for (size_t i = from; i < std::min (to, s.size()); ++i)
        if (std::abs (s[i]) > std::abs (s[best]))
            best = i;
    return best;
}

/** Amplitude of a steady sine measured over the last part of a signal (RMS * sqrt 2). */
inline double sineAmplitude (const Signal& s, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < s.size(); ++i)
        sum += (double) s[i] * s[i];
    return std::sqrt (2.0 * sum / (double) (s.size() - from));
}

inline bool isDenormal (float x) { return x != 0.0f && std::fpclassify (x) == FP_SUBNORMAL; }
} // namespace enginetest
