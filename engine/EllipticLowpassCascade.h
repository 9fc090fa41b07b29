#pragma once

#include <juce_dsp/juce_dsp.h>

#include "engine/VectorOps.h"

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


    const std::vector<Section>& sections() const noexcept { return active(); }
    std::vector<Section>& sections() noexcept { return active(); }

    /** The sections designed for one of the two prepared rates (0 or 1) and that rate. */
    const std::vector<Section>& preparedSections (int index) const noexcept { return designs[(size_t) index].sections; }
    double preparedRate (int index) const noexcept { return designs[(size_t) index].rate; }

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

/** The sections of two EllipticLowpassCascade of one design (left and right channel) run
    side by side on one vector register: lane 0 carries the left channel, lane 1 the right
    one. Each lane does exactly the arithmetic of JUCE's float section sample by sample
    (IIR::Filter::processSample), and after every sample each state value within 1e-8 of
    zero, or not a number, becomes 0, as the section's snapToZero does.

    Like the cascade, it builds sections for both prepared rates ahead of time so that
    switching between them allocates nothing. */
class StereoEllipticLowpass
{
public:
    /** Builds sections for the cascade's two prepared designs. Allocates. */
    void prepareFrom (const EllipticLowpassCascade& cascade);

    /** Makes the sections of the cascade's current design current, with cleared state;
        builds them (allocating) only when they were not prepared. */
    void useDesignOf (const EllipticLowpassCascade& cascade);

    /** Filters a run of samples of both channels in place. */
    void process (float* left, float* right, int count) noexcept;

    int numSections() const noexcept { return (int) designs[(size_t) current].sections.size(); }

private:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    /** One first- or second-order section for both channels: b0 in every lane, then
        (b1, b1, b2, b2) and (a1, a1, a2, a2); the state is (s1 left, s1 right, s2 left,
        s2 right). */
    struct Section
    {
        Coefficients::Ptr source;
        vec::Floats4 b0 {}, b {}, a {};
        vec::Floats4 state {};
    };

    struct Design
    {
        double rate = 0.0;
        std::vector<Section> sections;
    };

    static void build (Design& target, const std::vector<EllipticLowpassCascade::Section>& source, double rate);
    static void clear (Design& design) noexcept;

    std::array<Design, 2> designs;
    int current = 0;
};
