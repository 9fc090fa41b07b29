#pragma once

#include "engine/EchoLine.h"
#include "engine/EllipticLowpassCascade.h"
#include "engine/OnePoleLowpass.h"
#include "engine/ParameterSmoother.h"
#include "engine/StateVariableFilter.h"
#include "engine/TQ_EasyComp.h"
#include "engine/TQ_QuadratureOsc.h"
#include "engine/VectorOps.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The echo/reverb engine: two 15-second echo lines, eight playback taps shared out
    between them, a modulated multi-tap reverb read from the same lines, a 12-bit write
    path with dither, and a ducker per line. Plain state with prepare / process shapes; it
    knows nothing of the plug-in around it.

    Line 0 is the left line (odd taps), line 1 the right line (even taps). */
struct EchoEngine
{
    EchoEngine();

    //==============================================================================
    // Fixed values of the unit.
    static constexpr float inputUpperLimit = 20.4f;
    static constexpr float inputLowerLimit = -19.92f;
    static constexpr float brokenTapFloor = 0.0076f;
    static constexpr float antiAliasReferenceRate = 16384.0f;
    static constexpr std::array<float, 8> reverbBaseA { 47, 134, 158, 180, 200, 217, 233, 244 };
    static constexpr std::array<float, 8> reverbBaseB { 120, 146, 169, 190, 209, 225, 240, 247 };

    //==============================================================================
    float maxDelayMs = 15000.0f;
    double sampleRate = 44100.0;
    /** Only the anti-alias cutoff is derived from this rate. */
    double referenceRate = 16384.0;
    bool powerOn = false;
    bool echoTimeActive = false;
    bool reverbMode = false;
    bool dryMixOn = false;
    bool fullStereo = false;
    bool duckingOn = false;
    bool echoOnly = false;
    bool brokenTap = false;

    std::array<EchoLine, 2> echoLines;
    std::array<StateVariableFilter, 2> inputFilters;
    std::array<StateVariableFilter, 2> outputShelves;
    std::array<OnePoleLowpass, 2> lowCutFilters;
    std::array<OnePoleLowpass, 2> highCutFilters;
    std::array<OnePoleLowpass, 2> reverbLowFilters;
    std::array<OnePoleLowpass, 2> reverbHighFilters;
    std::array<OnePoleLowpass, 2> saturationFilters;
    std::array<OnePoleLowpass, 2> dcFilters;
    std::array<EllipticLowpassCascade, 2> antiAliasFilters;
    std::array<EllipticLowpassCascade, 2> reconstructionFilters;
    /** The per-sample path runs both channels of each cascade pair at once through these
        (built from the designs above); the per-channel cascades hold the designs. */
    StereoEllipticLowpass antiAliasPair;
    StereoEllipticLowpass reconstructionPair;
    std::array<orvanta::TQ_QuadratureOsc, 8> reverbOscillators;

    ParameterSmoother feedbackSmoother;
    ParameterSmoother directSmoother;
    std::array<ParameterSmoother, 4> tapLevelSmoothers;
    ParameterSmoother inputLevelSmoother;
    /** Echo time in samples. */
    ParameterSmoother delaySmoother;
    /** 1 - Age (normalised). */
    ParameterSmoother ageSmoother;

    float meterAttack = 0.0f;
    float meterRelease = 0.0f;
    float meterEnvelope = 0.0f;
    /** Output level envelope, written once per sample on the audio thread and read by the
        editor's refresh (relaxed order is enough). It can be negative. */
    std::atomic<float> meterLevel { 0.0f };

    std::array<orvanta::TQ_EasyComp, 2> duckers;
    std::array<float, 8> oscillatorPeriods { 1.5f, 1.6f, 1.8f, 2.1f, 2.3f, 3.3f, 5.5f, 8.2f };
    /** Read distances of taps 1..8, samples. */
    std::array<float, 8> tapDelays { 1, 0, 0, 0, 0, 0, 0, 0 };
    /** Read distances of the 8 reverb pairs, samples (even: line 0, odd: line 1). */
    std::array<float, 16> reverbDelays { 1 };
    std::array<float, 8> tapGains { 0.881f, 0.955f, 1.0f, 0.891f, 0.841f, 0.944f, 0.832f, 0.933f };
    float reverbTapGain = 0.125f;
    /** Fbk Trimmer, normalised, at least 0.01. */
    float feedbackTrim = 0.5f;
    juce::Random ditherRandom;

    //==============================================================================
    /** Allocates what preparing at either rate needs (line storage, both elliptic designs),
        so that a later `prepare` at one of them allocates nothing. */
    void reserveForRates (double rate, double otherRate);

    /** Sizes the lines and sets every filter, smoother, envelope and oscillator for the
        engine rate. Empties both lines. Allocates only for a rate not reserved. */
    void prepare (double rate);

    /** Tap distances of a delay program (1..7; anything else selects 0) at the engine rate. */
    void setDelayProgram (uint32_t program, bool upper) noexcept;

    /** Echo time in milliseconds: the delay smoother's target in samples at the engine rate. */
    void setEchoTimeMs (float ms) noexcept
    {
        echoTimeActive = ms > 1e-12f;
        delaySmoother.target = echoTimeInSamples (ms);
    }

    /** An echo time in milliseconds as the delay smoother takes it: samples at the engine rate. */
    float echoTimeInSamples (float ms) const noexcept { return (float) ((double) ms * sampleRate * (double) 0.001f); }

    /** True when the lines hold an echo of `ms`: a read at distance d returns the sample
        written d + 1 samples ago, so d may be at most the length less one. A longer echo
        wraps round the lines and comes back early. */
    bool linesHoldEcho (float ms) const noexcept
    {
        return echoTimeInSamples (ms) <= (float) echoLines[0].length - 1.0f;
    }

    /** LF and HF Cut corners from the normalised control values (0 = -10 dB, 1 = 0 dB). */
    void setCutFilters (float lfCut, float hfCut) noexcept;

    /** Corner frequencies of the Cut circuit model. */
    static float lowCutCorner (float lfCut) noexcept;
    static float highCutCorner (float hfCut) noexcept;

    /** Highest corner the one-pole and state-variable set-ups allow at a rate. */
    static float cornerLimit (double rate) noexcept;

    /** Empties both lines and restarts their writing at slot 0 (the slots are zeroed as
        reads come to need them). */
    void clearLines() noexcept;

    /** Runs the per-sample engine in place over two channels. */
    void process (float* left, float* right, int numSamples) noexcept;

    //==============================================================================
    // Pieces of the per-sample path, exposed for their own tests.

    /** One step of the output level envelope (the published level is stored by the caller). */
    void stepMeter (float x) noexcept;

    /** The 12-bit quantiser levels of four values y: halves round upward, limited to
        -2047..2047. */
    static vec::Floats4 quantiserLevels (vec::Floats4 y) noexcept;

    /** Saturator of four values that have passed the saturation low-pass: 2 tanh(x / 2),
        unity slope at zero, bounded by -2 and 2. */
    static vec::Floats4 saturate (vec::Floats4 lowpassed) noexcept;

    /** Quantises four saturated values with the dither values r1, r2 (0..1) to 4095
        levels and cross-fades: the smoothed 1 - Age weighs the quantised value. */
    static vec::Floats4 ageQuantise (vec::Floats4 sat, vec::Floats4 r1, vec::Floats4 r2, vec::Floats4 oneMinusAge) noexcept;

    /** Tap-6 weight: follows Age while Broken Tap is on, else 1. */
    float tapSixWeight (float oneMinusAge) const noexcept;

    /** Interpolated reads of a line for `count` consecutive samples: read j is taken at
        distances[j] from the write position the line will have at sample j (the line's
        current position plus j), and gain * read is added to sums[j]. Distances must lie
        in 0 .. length - 1; the same arithmetic as EchoLine::readFractional. The arrays
        have room for `count` rounded up to a multiple of four. */
    static void readSpan (const EchoLine& line, const float* distances, float gain, float* sums, int count) noexcept;

    /** The same reads at one distance for every sample, written to `out`. */
    static void readSpanAtDistance (const EchoLine& line, float distance, float* out, int count) noexcept;

    /** The reads of two lines of one length and write position (both echo lines) at
        distances of at least the line's length and below 2^24 samples, with
        ceil(highest distance) - floor(lowest) below the length: read j is taken at
        distances[j] from the position the lines will have at sample j and written to
        outA[j] and outB[j]. The arrays have room for `count` rounded up to a multiple of
        four. */
    static void readSpanBeyondLine (const EchoLine& lineA, const EchoLine& lineB, const float* distances, float highest,
                                    float* outA, float* outB, int count) noexcept;

    /** Longest run of samples, up to `remaining` and `maxChunk`, that the taps and the
        reverb allow the engine to process stage by stage: no tap or reverb read inside it
        may reach a sample written inside it. (The main echo may split the chunk's write
        path into shorter pieces.) */
    int chunkLength (int remaining) const noexcept;

    static constexpr int maxChunk = 64;

    /** q when the rate is q thousand with q whole (then ms * rate * 0.001, taken in
        double and narrowed, is the single-precision ms * q), else 0. */
    static float wholeSamplesPerMs (double rate) noexcept;

private:
    /** How the main echo is read over a piece of a chunk. */
    enum class EchoReads
    {
        withinLine,   // every distance inside the line
        beyondLine,   // every distance at least one line length, below 2^24
        pointByPoint  // at the positions the plan worked out one by one
    };

    struct EchoPlan
    {
        int count = 0;
        EchoReads reads = EchoReads::withinLine;
        float highest = 0.0f;
    };

    /** How many of the next `count` samples, at the main echo's `distances`, may read
        the echo before any of them is written: no read may take a sample written within
        them. For pointByPoint `points` receives their read positions. */
    EchoPlan planEchoReads (const float* distances, int count, EchoLine::ReadPoint* points) const noexcept;

    /** Reads the main echo of both lines for as many of the next `count` samples as may
        be read before any of them is written (at least one); returns how many. The
        outputs get a value in every lane up to that number rounded up to four. */
    int readEcho (const float* distances, int count, float* outA, float* outB) const noexcept;

    /** How far back, in samples, any read of the next block may take a sample from the
        lines (the whole length when the echo reaches beyond it). */
    uint32_t readReach() const noexcept;

    /** Processes up to `available` samples as one chunk; returns how many it processed. */
    int processChunk (float* left, float* right, int available) noexcept;
    void modulateReverb (float (*distances)[maxChunk + 4], int count) noexcept;
};
