#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** A chain of elliptic low-pass sections designed by JUCE (pass band -0.1 dB, stop band
    -50 dB, normalised transition width 0.01). Each section flushes its state after every
    sample. With no sections the sample passes unchanged.

    Designing allocates. So that a change of rate inside the audio callback does not,
    `prepareDesigns` builds the sections for up to two rates ahead of time; `useRate`
    then switches to a prepared design and clears its state, and designs anew only for a
    rate that was not prepared. */
class EllipticLowpassCascade
{
public:
    using Section = juce::dsp::IIR::Filter<float>;

    double sampleRate = 44100.0;
    int numSections = 0;
    float passbandDb = -0.1f;
    float stopbandDb = -50.0f;

    /** True when JUCE's elliptic design accepts this cutoff at this rate. */
    static bool designApplies (float cutoff, double rate) noexcept;

    /** Discards the sections and designs new ones for the cutoff at `sampleRate`
        (none when the design does not apply at this rate). Allocates. */
    void design (float cutoff);

    /** Designs for both rates ahead of time and makes the first one current. Allocates. */
    void prepareDesigns (float cutoff, double rate, double otherRate);

    /** Stores the rate and makes the design for it current with cleared state; designs
        anew (allocating) only when no prepared design matches. */
    void useRate (float cutoff, double rate);

    float process (float x) noexcept
    {
        for (auto& section : active())
        {
            x = section.processSample (x);
            section.snapToZero();
        }
        return x;
    }

    /** A run of samples through every section, section by section. The same arithmetic
        as `process` on each sample in turn, except that the sections flush their state
        once at the end of each piece of up to `flushInterval` samples rather than after
        every sample. Two cascades of one design (one per channel) go together, so that
        their work overlaps. */
    static void processPair (EllipticLowpassCascade& first, float* firstSamples,
                             EllipticLowpassCascade& second, float* secondSamples, int count) noexcept;

    static constexpr int flushInterval = 16;

    const std::vector<Section>& sections() const noexcept { return active(); }
    std::vector<Section>& sections() noexcept { return active(); }

private:
    struct Design
    {
        double rate = 0.0;
        float cutoff = 0.0f;
        std::vector<Section> sections;
    };

    static void build (Design& target, float cutoff, double rate, float passbandDb, float stopbandDb);

    std::vector<Section>& active() noexcept { return designs[(size_t) current].sections; }
    const std::vector<Section>& active() const noexcept { return designs[(size_t) current].sections; }

    std::array<Design, 2> designs;
    int current = 0;
};
