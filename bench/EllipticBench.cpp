#include <benchmark/benchmark.h>

#include "engine/EllipticLowpassCascade.h"

#include <juce_core/juce_core.h>

#include <vector>

// The engine's two-channel elliptic chain (the anti-alias and reconstruction filters) over
// runs of 64 samples, as the engine calls it. Argument: the engine rate.
// Counter: ns per stereo sample at that rate.

namespace
{
void stereoEllipticBench (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    EllipticLowpassCascade cascade;
    cascade.prepareDesigns (7454.7202f, rate, 2.0 * rate);
    StereoEllipticLowpass chain;
    chain.prepareFrom (cascade);
    chain.useDesignOf (cascade);

    constexpr int run = 64;
    std::vector<float> noise (2 * 4096);
    juce::Random random (3);
    for (auto& x : noise)
        x = 2.0f * random.nextFloat() - 1.0f;

    float left[run], right[run];
    size_t position = 0;
    for (auto _ : state)
    {
        std::copy (noise.begin() + (long) position, noise.begin() + (long) position + run, left);
        std::copy (noise.begin() + 4096 + (long) position, noise.begin() + 4096 + (long) position + run, right);
        chain.process (left, right, run);
        benchmark::DoNotOptimize (left[0] + right[run - 1]);
        position = (position + run) % (4096 - run);
    }

    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * run,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (stereoEllipticBench)->ArgName ("rate")->Arg (48000)->Arg (96000)->Unit (benchmark::kNanosecond);
