#include "processor/LunaportProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float echoFeedbackCeiling = 0.863f;
constexpr float reverbFeedbackCeiling = 0.932f;
constexpr float mediumReverbTapGain = 0.288f;
constexpr float longReverbTapGain = 0.329f;
constexpr float lowestFeedbackTrim = 0.01f;
constexpr float duckingOnAbove = 0.001f;
constexpr float duckingThresholdAtFull = -60.0f;

/** Feedback from the Feedback knob x and the Fbk Trimmer t: a curve through (0, 0),
    (0.5, t) and (1, 1), linear at t = 0.5. */
float feedbackCurve (float x, float t) noexcept
{
    if (t == 0.5f)
        return x;

    const float a = 1.0f / t - 1.0f;
    const float A = a * a;
    const float b = 1.0f / (A - 1.0f);
    return std::pow (A, x) * b - b;
}
} // namespace

void LunaportAudioProcessor::updateParameters()
{
    using namespace ParamIndex;

    // Normalised value; a value that is not a finite number is read as the default so it
    // never reaches the engine.
    const auto v = [this] (int index)
    {
        const auto* parameter = floatParameters[(size_t) index];
        const float value = parameter->getValue();
        return std::isfinite (value) ? value : parameter->getDefaultValue();
    };
    const auto plain = [this, &v] (int index) { return floatParameters[(size_t) index]->plainFromNormalised (v (index)); };

    // HQ is followed on every call: a switch prepares the engine again at the new rate.
    const float hq = v (kHQ);
    const bool hqWanted = hq >= 1.0f || hq <= -1.0f; // the value truncated toward zero is not 0
    if (hqWanted != hqActive)
    {
        hqActive = hqWanted;
        oversampler->reset();
        prepareEngine (hqActive ? 2.0 * hostSampleRate : hostSampleRate);
    }

    // The flag is taken before the values are read, so a change that lands while they are
    // being read raises it again and is applied with the next block.
    if (! parametersChanged.exchange (false, std::memory_order_acq_rel))
        return;

    inputGain = juce::Decibels::decibelsToGain (plain (kIGAIN));
    outputGain = juce::Decibels::decibelsToGain (plain (kOGAIN));

    const bool synced = v (kSYNC) > 0.5f;
    syncActive.store (synced, std::memory_order_relaxed);

    // Echo time: a tempo division while synced, else milliseconds times Delay Extension.
    tempoIndex.store (tempodivisions::rowForKnob (v (kETIME)), std::memory_order_relaxed);
    const float extension = plain (kDEXT);
    delayExtension.store (extension, std::memory_order_relaxed);
    const float freeMs = extension * (float) juce::roundToInt (plain (kETIME));
    const float echoMs = synced ? syncedEchoMs() : freeMs;

    engine.powerOn = v (kPOWER) > 0.5f;
    engine.fullStereo = v (kFSTEREO) > 0.5f;

    engine.setDelayProgram ((uint32_t) juce::roundToInt (plain (kDELPROG)), v (kPROGSW) > 0.5f);
    engine.reverbTapGain = v (kREVPROG) > 0.5f ? longReverbTapGain : mediumReverbTapGain;

    engine.dryMixOn = v (kDRYMIX) > 0.5f;
    engine.reverbMode = v (kEREVMODE) > 0.5f;
    engine.echoOnly = v (kEONLY) > 0.5f;
    engine.brokenTap = v (kBRKTAP) > 0.5f;

    engine.feedbackTrim = v (kTGC);
    if (engine.feedbackTrim < lowestFeedbackTrim)
        engine.feedbackTrim = lowestFeedbackTrim;

    engine.inputLevelSmoother.target = v (kINLEV);
    engine.setCutFilters (v (kLFCUT), v (kHFCUT));

    engine.directSmoother.target = v (kDIRECT);
    engine.tapLevelSmoothers[0].target = v (kTAP12);
    engine.tapLevelSmoothers[1].target = v (kTAP34);
    engine.tapLevelSmoothers[2].target = v (kTAP56);
    engine.tapLevelSmoothers[3].target = v (kTAP78);

    engine.setEchoTimeMs (echoMs);

    const float ceiling = engine.reverbMode ? reverbFeedbackCeiling : echoFeedbackCeiling;
    engine.feedbackSmoother.target = feedbackCurve (v (kFBK), engine.feedbackTrim) * ceiling;

    const float ducking = v (kDUCK);
    engine.duckingOn = ducking > duckingOnAbove;
    for (auto& ducker : engine.duckers)
    {
        ducker.setThreshold (ducking * duckingThresholdAtFull);
        ducker.setRelease (std::max (echoMs, 1.0f));
    }

    engine.ageSmoother.target = 1.0f - v (kAGE);
    mixSmoother.target = v (kMIX);
}

float LunaportAudioProcessor::syncedEchoMs()
{
    // A division longer than the echo lines hold would wrap round them and come back early
    // (at 120 bpm "8x", 16 s, after 1 s): the longest shorter division that they hold sounds
    // instead, so the echoes stay on the beat. The rows fall in length, so the lines hold every
    // row from the first one they hold on; the last one, at most 5 s at 1 bpm, always fits a
    // prepared engine.
    const float beatMs = (float) ((60.0 / (double) hostTempo) * 1000.0);
    int firstHeldRow = 0;
    while (firstHeldRow < tempodivisions::lastRow
           && ! engine.linesHoldEcho (beatMs * tempoDivisionMultipliers[(size_t) firstHeldRow]))
        ++firstHeldRow;

    syncedEchoLimits.store ({ beatMs, firstHeldRow }, std::memory_order_relaxed);

    const int row = std::max (firstHeldRow, juce::jlimit (0, tempodivisions::lastRow, tempoIndex.load (std::memory_order_relaxed)));
    soundingTempoIndex.store (row, std::memory_order_relaxed);
    return beatMs * tempoDivisionMultipliers[(size_t) row];
}
