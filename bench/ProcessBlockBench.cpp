#include <benchmark/benchmark.h>

#include "processor/LunaportProcessor.h"
#include "tests/engine/EngineTestSupport.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <vector>

// processBlock of the whole plug-in on moving noise with every stage active: high feedback,
// ducking, Age 50 %, Broken Tap, all taps and Direct up, Mix 70 %.
//
// processBlockBench: reverb mode; arguments: sample rate, HQ (0/1), block length.
// echoTimeBench: blocks of 512, Delay Sync on, Feedback 70 %; arguments: sample rate
// (48 kHz; 192 kHz with HQ), HQ (0/1), the tempo division row chosen (16 is "1/4", 500 ms at
// 120 bpm; 0 is "32x", 64 s, which the 15 s lines cannot hold, so "7x", 14 s, sounds; 2 is
// "8x", exactly 15 s at 128 bpm, one sample more than the lines return, so "7x" sounds), the
// mode (0 echo, 1 reverb) and the tempo.
// transportStartBench: 192 kHz with HQ, blocks of 256, echo mode; the time of the block in
// which the host transport starts (both lines emptied); argument: the echo time (0 the
// default 100 ms, 1 "32x" at 120 bpm, so "7x", reaching 14 s back).
//
// Counters of the first two: ns per stereo sample and the share of one core that real time
// at that rate takes.

namespace
{
// The engine tests' helpers: parameters set as the host sets them, a play head at a fixed tempo.
using enginetest::setParameter;
using enginetest::TestPlayHead;

void setBusySettings (LunaportAudioProcessor& processor, bool hq, bool reverb, float feedback)
{
    using namespace ParamIndex;
    setParameter (processor, kHQ, hq ? 1.0f : 0.0f);
    setParameter (processor, kEREVMODE, reverb ? 1.0f : 0.0f);
    setParameter (processor, kFBK, feedback);
    setParameter (processor, kDUCK, 0.5f);
    setParameter (processor, kAGE, 0.5f);
    setParameter (processor, kBRKTAP, 1.0f);
    setParameter (processor, kMIX, 0.7f);
    for (int index : { kTAP12, kTAP34, kTAP56, kTAP78, kDIRECT })
        setParameter (processor, index, 0.8f);
}

/** Runs a second of noise through the prepared processor so the lines hold signal (and the
    smoothers have settled), then times one block per iteration. */
void runBlocks (benchmark::State& state, LunaportAudioProcessor& processor, double rate, int blockLength)
{
    // Ten seconds of noise, read block after block.
    const int noiseLength = (int) rate * 10;
    const auto noise = enginetest::noise (noiseLength * 2, 17, 0.5f);

    juce::AudioBuffer<float> buffer (2, blockLength);
    juce::MidiBuffer midi;
    int position = 0;

    auto processNextBlock = [&]
    {
        buffer.copyFrom (0, 0, noise.data() + position, blockLength);
        buffer.copyFrom (1, 0, noise.data() + noiseLength + position, blockLength);
        processor.processBlock (buffer, midi);
        position = (position + blockLength) % (noiseLength - blockLength);
    };

    for (int i = 0; i < (int) rate / blockLength; ++i)
        processNextBlock();

    for (auto _ : state)
    {
        processNextBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }

    // Both counters are shown as time (Google Benchmark marks inverted rates with "s"):
    // per_sample in ns per stereo sample, per_audio_second as CPU time per second of audio,
    // so 7.5ms there is 0.75 % of one core.
    const auto samples = (double) state.iterations() * blockLength;
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_audio_second"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void processBlockBench (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const bool hq = state.range (1) != 0;
    const int blockLength = (int) state.range (2);

    auto processor = std::make_unique<LunaportAudioProcessor>();
    setBusySettings (*processor, hq, true, 0.8f);
    processor->prepareToPlay (rate, blockLength);
    runBlocks (state, *processor, rate, blockLength);
}

void echoTimeBench (benchmark::State& state)
{
    constexpr int blockLength = 512;
    const double rate = (double) state.range (0);
    const bool hq = state.range (1) != 0;
    const auto row = (float) state.range (2);
    const bool reverb = state.range (3) != 0;

    auto processor = std::make_unique<LunaportAudioProcessor>();
    TestPlayHead playHead;
    playHead.bpm = (double) state.range (4);
    processor->setPlayHead (&playHead);
    setBusySettings (*processor, hq, reverb, 0.7f);
    setParameter (*processor, ParamIndex::kSYNC, 1.0f);
    // The middle of the Echo Time range that selects the row.
    setParameter (*processor, ParamIndex::kETIME, 1.0f - (row + 0.5f) / 26.0f);
    processor->prepareToPlay (rate, blockLength);
    runBlocks (state, *processor, rate, blockLength);
}

void transportStartBench (benchmark::State& state)
{
    // Only the block in which the transport starts (and both lines are emptied) is timed;
    // a block with the transport stopped runs before each.
    constexpr double rate = 192000.0;
    constexpr int blockLength = 256;
    const bool longEcho = state.range (0) != 0;

    auto processor = std::make_unique<LunaportAudioProcessor>();
    TestPlayHead playHead;
    processor->setPlayHead (&playHead);
    setBusySettings (*processor, true, false, 0.7f);
    if (longEcho)
    {
        setParameter (*processor, ParamIndex::kSYNC, 1.0f);
        setParameter (*processor, ParamIndex::kETIME, 1.0f - 0.5f / 26.0f);
    }
    processor->prepareToPlay (rate, blockLength);

    const auto noise = enginetest::noise (blockLength * 2, 17, 0.5f);
    juce::AudioBuffer<float> buffer (2, blockLength);
    juce::MidiBuffer midi;
    auto processNextBlock = [&]
    {
        buffer.copyFrom (0, 0, noise.data(), blockLength);
        buffer.copyFrom (1, 0, noise.data() + blockLength, blockLength);
        processor->processBlock (buffer, midi);
    };

    // Twenty seconds first, so that both lines are full.
    for (int i = 0; i < (int) rate * 20 / blockLength; ++i)
        processNextBlock();

    for (auto _ : state)
    {
        state.PauseTiming();
        playHead.playing = false;
        processNextBlock();
        playHead.playing = true;
        state.ResumeTiming();
        processNextBlock();
    }
}

double minimum (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); }
} // namespace

BENCHMARK (processBlockBench)
    ->ArgNames ({ "rate", "hq", "block" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 0, 1 }, { 64, 512 } })
    ->Unit (benchmark::kMicrosecond)
    ->ComputeStatistics ("min", minimum);

BENCHMARK (echoTimeBench)
    ->ArgNames ({ "rate", "hq", "row", "reverb", "bpm" })
    ->ArgsProduct ({ { 48000 }, { 0, 1 }, { 16, 0 }, { 0, 1 }, { 120 } })
    ->Args ({ 192000, 1, 16, 0, 120 })
    ->Args ({ 192000, 1, 0, 0, 120 })
    ->Args ({ 48000, 0, 2, 0, 128 })
    ->Args ({ 48000, 1, 2, 0, 128 })
    ->Unit (benchmark::kMicrosecond)
    ->ComputeStatistics ("min", minimum);

BENCHMARK (transportStartBench)
    ->ArgNames ({ "echo32x" })
    ->Args ({ 0 })
    ->Args ({ 1 })
    ->Unit (benchmark::kMicrosecond)
    ->ComputeStatistics ("min", minimum);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
