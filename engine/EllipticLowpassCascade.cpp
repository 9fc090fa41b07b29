#include "engine/EllipticLowpassCascade.h"

bool EllipticLowpassCascade::designApplies (float cutoff, double rate) noexcept
{
    // The same tests JUCE's design makes on its arguments.
    constexpr float transitionWidth = 0.01f;

    if (! (rate > 0.0) || ! (cutoff > 0.0f) || ! (cutoff <= rate * 0.5))
        return false;

    const double normalised = cutoff / rate;
    const double passEdge = normalised - transitionWidth / 2;
    const double stopEdge = normalised + transitionWidth / 2;
    return passEdge > 0.0 && passEdge < 0.5 && stopEdge > 0.0 && stopEdge < 0.5;
}

void EllipticLowpassCascade::build (Design& target, float cutoff, double rate, float passbandDb, float stopbandDb)
{
    target.rate = rate;
    target.cutoff = cutoff;
    target.sections.clear();

    if (! designApplies (cutoff, rate))
        return;

    auto coefficients = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderEllipticMethod (
        cutoff, rate, 0.01f, passbandDb, stopbandDb);

    target.sections.reserve ((size_t) coefficients.size());

    for (auto* set : coefficients)
        target.sections.emplace_back (Section::CoefficientsPtr (set));
}

void EllipticLowpassCascade::design (float cutoff)
{
    build (designs[(size_t) current], cutoff, sampleRate, passbandDb, stopbandDb);
    numSections = (int) active().size();
}

void EllipticLowpassCascade::prepareDesigns (float cutoff, double rate, double otherRate)
{
    sampleRate = rate;
    current = 0;
    build (designs[0], cutoff, rate, passbandDb, stopbandDb);
    build (designs[1], cutoff, otherRate, passbandDb, stopbandDb);
    numSections = (int) active().size();
}

void EllipticLowpassCascade::useRate (float cutoff, double rate)
{
    sampleRate = rate;

    for (int index = 0; index < 2; ++index)
    {
        auto& candidate = designs[(size_t) index];

        if (candidate.rate == rate && candidate.cutoff == cutoff)
        {
            current = index;
            for (auto& section : candidate.sections)
                section.reset();
            numSections = (int) candidate.sections.size();
            return;
        }
    }

    design (cutoff);
}

void EllipticLowpassCascade::processPair (EllipticLowpassCascade& first, float* firstSamples,
                                          EllipticLowpassCascade& second, float* secondSamples, int count) noexcept
{
    // JUCE's block processing of each section: the same arithmetic per sample as
    // processSample, with the state flushed (within 1e-8 of zero, or NaN, becomes 0) at
    // the end of each call.
    auto& sectionsA = first.active();
    auto& sectionsB = second.active();
    const size_t shared = std::min (sectionsA.size(), sectionsB.size());

    for (int start = 0; start < count; start += flushInterval)
    {
        const auto n = (size_t) std::min (flushInterval, count - start);
        float* a[] = { firstSamples + start };
        float* b[] = { secondSamples + start };
        juce::dsp::AudioBlock<float> blockA (a, 1, n), blockB (b, 1, n);
        const juce::dsp::ProcessContextReplacing<float> contextA (blockA), contextB (blockB);

        for (size_t s = 0; s < shared; ++s)
        {
            sectionsA[s].process (contextA);
            sectionsB[s].process (contextB);
        }
        for (size_t s = shared; s < sectionsA.size(); ++s)
            sectionsA[s].process (contextA);
        for (size_t s = shared; s < sectionsB.size(); ++s)
            sectionsB[s].process (contextB);
    }
}
