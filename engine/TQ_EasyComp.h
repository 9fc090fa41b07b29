#pragma once

namespace orvanta
{
/** Feed-forward compressor in the decibel domain: a static curve (threshold, ratio, soft
    knee) gives the instantaneous gain reduction, a one-pole detector with separate attack
    and release smooths it, the result is limited and a fixed make-up gain is added. The
    engine uses one per channel for ducking, keyed by the direct signal. */
class TQ_EasyComp
{
public:
    TQ_EasyComp() = default;
    virtual ~TQ_EasyComp() = default;

    /** One sample, the sample itself as key. */
    virtual float processSample (float x) noexcept;
    /** One sample of x, its gain computed from key. */
    virtual float processSample (float key, float x) noexcept;
    /** Smoothed gain reduction of the latest sample, dB. */
    virtual float getGainReduction() const noexcept;

    /** processSample (key[i], x[i]) for each sample in turn on two compressors at once (their
        work interleaves), x replaced by the results. */
    static void processPair (TQ_EasyComp& first, const float* firstKey, float* firstX,
                             TQ_EasyComp& second, const float* secondKey, float* secondX, int count) noexcept;

    void prepare (double rate) noexcept;
    void setThreshold (float dB) noexcept { threshold = dB; }
    void setRatio (float r) noexcept { ratio = r; }
    void setKnee (float dB) noexcept;
    void setAttack (float ms) noexcept;
    void setRelease (float ms) noexcept;

    float threshold = 0.0f;
    float ratio = 1.0f;
    float kneeWidth = 0.001f;
    float halfKnee = 0.0005f;
    /** Stays at 1 dB for the compressor's whole life: the ducked signal is lifted by 1 dB
        while nothing is reduced. */
    float makeUpGain = 1.0f;
    float maxGainReduction = 30.0f;
    float lastGainReduction = 0.0f;
    double sampleRate = 44100.0;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float envelope = 0.0f;

private:
    float detect (float reduction) noexcept;
    /** Static gain reduction, dB, for a key level in dB. */
    float staticReduction (float level) const noexcept;
    /** The reductions the detector is asked for, for up to 64 keys (rounded up to 4). */
    void staticReductions (const float* key, float* reduction, int count) const noexcept;
    /** Applies the gains of a run of limited reductions. */
    void applyGains (const float* reduction, float* x, int count) const noexcept;
};
} // namespace orvanta
