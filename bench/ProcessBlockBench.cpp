#include <benchmark/benchmark.h>

#include "processor/LunaportProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <vector>

// processBlock of the whole plug-in on moving noise with every stage active: reverb mode
// with high feedback, ducking, Age 50 %, Broken Tap, all taps and Direct up.
// Arguments: sample rate, HQ (0/1), block length. Counters: ns per stereo sample and the
// share of one core that real time at that rate takes.

namespace
{
void setParameter (LunaportAudioProcessor& processor, int index, float value)
{
    processor.floatParameters[(size_t) index]->setValueNotifyingHost (value);
}

void processBlockBench (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const bool hq = state.range (1) != 0;
    const int blockLength = (int) state.range (2);

    auto processor = std::make_unique<LunaportAudioProcessor>();
    using namespace ParamIndex;
    setParameter (*processor, kHQ, hq ? 1.0f : 0.0f);
    setParameter (*processor, kEREVMODE, 1.0f);
    setParameter (*processor, kFBK, 0.8f);
    setParameter (*processor, kDUCK, 0.5f);
    setParameter (*processor, kAGE, 0.5f);
    setParameter (*processor, kBRKTAP, 1.0f);
    setParameter (*processor, kMIX, 0.7f);
    for (int index : { kTAP12, kTAP34, kTAP56, kTAP78, kDIRECT })
        setParameter (*processor, index, 0.8f);
    processor->prepareToPlay (rate, blockLength);

    // Ten seconds of noise, read block after block.
    const int noiseLength = (int) rate * 10;
    std::vector<float> noise ((size_t) noiseLength * 2);
    juce::Random random (17);
    for (auto& x : noise)
        x = 0.5f * (2.0f * random.nextFloat() - 1.0f);

    juce::AudioBuffer<float> buffer (2, blockLength);
    juce::MidiBuffer midi;
    int position = 0;

    // Run a second of audio first so the lines hold signal.
    for (int i = 0; i < (int) rate / blockLength; ++i)
    {
        buffer.copyFrom (0, 0, noise.data() + position, blockLength);
        buffer.copyFrom (1, 0, noise.data() + noiseLength + position, blockLength);
        processor->processBlock (buffer, midi);
        position = (position + blockLength) % (noiseLength - blockLength);
    }

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, noise.data() + position, blockLength);
        buffer.copyFrom (1, 0, noise.data() + noiseLength + position, blockLength);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
        position = (position + blockLength) % (noiseLength - blockLength);
    }

    // Both counters are shown as time (Google Benchmark marks inverted rates with "s"):
    // per_sample in ns per stereo sample, per_audio_second as CPU time per second of audio,
    // so 7.5ms there is 0.75 % of one core.
    const auto samples = (double) state.iterations() * blockLength;
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_audio_second"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (processBlockBench)
    ->ArgNames ({ "rate", "hq", "block" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 0, 1 }, { 64, 512 } })
    ->Unit (benchmark::kMicrosecond)
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });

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
