#pragma once

#include "engine/EchoLine.h"
#include "engine/EllipticLowpassCascade.h"
#include "engine/OnePoleLowpass.h"
#include "engine/ParameterSmoother.h"
#include "engine/StateVariableFilter.h"
#include "engine/TQ_EasyComp.h"
#include "engine/TQ_QuadratureOsc.h"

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

    /** LF and HF Cut corners from the normalised control values (0 = -10 dB, 1 = 0 dB). */
    void setCutFilters (float lfCut, float hfCut) noexcept;

    /** Corner frequencies of the Cut circuit model. */
    static float lowCutCorner (float lfCut) noexcept;
    static float highCutCorner (float hfCut) noexcept;

    /** Highest corner the one-pole and state-variable set-ups allow at a rate. */
    static float cornerLimit (double rate) noexcept;

    /** Zeroes both lines and restarts their writing at slot 0. */
    void clearLines() noexcept;

    /** Runs the per-sample engine in place over two channels. */
    void process (float* left, float* right, int numSamples) noexcept;

    //==============================================================================
    // Pieces of the per-sample path, exposed for their own tests.

    /** One step of the output level envelope. */
    void stepMeter (float x) noexcept;

    /** The 12-bit quantiser level of y: halves round upward, limited to -2047..2047. */
    static float quantiserLevel (float y) noexcept;

    /** Tap-6 weight: follows Age while Broken Tap is on, else 1. */
    float tapSixWeight (float smoothedOneMinusAge) const noexcept;

    /** The value written into line `channel` for scaled input i, feedback source s,
        feedback gain fb and the smoothed 1 - Age; the first half (up to the Cut band) and
        the second half (saturation to reconstruction) around the meter step. */
    float writeBand (int channel, float input, float source, float feedback) noexcept;
    float writeValue (int channel, float band, float oneMinusAge) noexcept;

    /** Reads the 12 fixed-range distances of a line (taps and reverb) into `out`. */
    static void readTwelve (const EchoLine& line, const float* distances, float* out) noexcept;
};
