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

//==============================================================================
void StereoEllipticLowpass::build (Design& target, const std::vector<EllipticLowpassCascade::Section>& source, double rate)
{
    target.rate = rate;
    target.sections.clear();
    target.sections.reserve (source.size());
    for (const auto& section : source)
        target.sections.emplace_back (section.coefficients);
}

void StereoEllipticLowpass::prepareFrom (const EllipticLowpassCascade& cascade)
{
    for (int index = 0; index < 2; ++index)
        build (designs[(size_t) index], cascade.preparedSections (index), cascade.preparedRate (index));
    current = 0;
}

void StereoEllipticLowpass::useDesignOf (const EllipticLowpassCascade& cascade)
{
    const auto& wanted = cascade.sections();

    for (int index = 0; index < 2; ++index)
    {
        auto& candidate = designs[(size_t) index];
        bool same = candidate.sections.size() == wanted.size() && candidate.rate == cascade.sampleRate;
        for (size_t s = 0; same && s < wanted.size(); ++s)
            same = candidate.sections[s].coefficients == wanted[s].coefficients;

        if (same)
        {
            current = index;
            for (auto& section : candidate.sections)
                section.reset();
            return;
        }
    }

    build (designs[(size_t) current], wanted, cascade.sampleRate);
}

void StereoEllipticLowpass::process (float* left, float* right, int count) noexcept
{
    auto& sections = designs[(size_t) current].sections;
    if (sections.empty() || count <= 0)
        return;

    // Interleaved as [left, right, 0, 0] per sample: one register each.
    alignas (16) float interleaved[4 * maxRun];
    for (int i = 0; i < count; ++i)
    {
        interleaved[4 * i] = left[i];
        interleaved[4 * i + 1] = right[i];
        interleaved[4 * i + 2] = 0.0f;
        interleaved[4 * i + 3] = 0.0f;
    }

    // In short pieces, so that the work of consecutive sections overlaps in the processor.
    auto* lanes = reinterpret_cast<Register*> (interleaved);
    for (int start = 0; start < count; start += piece)
    {
        Register* channels[] = { lanes + start };
        juce::dsp::AudioBlock<Register> block (channels, 1, (size_t) std::min (piece, count - start));
        const juce::dsp::ProcessContextReplacing<Register> context (block);
        for (auto& section : sections)
            section.process (context);
    }

    // x * 0 is 0 for every finite x and NaN otherwise.
    float check = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        left[i] = interleaved[4 * i];
        right[i] = interleaved[4 * i + 1];
        check += left[i] * 0.0f + right[i] * 0.0f;
    }
    if (check != 0.0f)
        for (auto& section : sections)
            section.reset();
}
