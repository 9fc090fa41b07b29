/*
 * Designs elliptic low-pass cascades with JUCE for two sample rates kept side by side, so
 * returning to a prepared rate only resets filter state instead of redesigning and allocating. A
 * stereo companion copies a cascade's sections into four-lane vectors and runs left and right
 * through every section together, one sample at a time. The cascade is prepared first
 * (prepareDesigns), then the stereo filter copies both designs (prepareFrom). On a rate change,
 * useRate on the cascade comes before useDesignOf, which looks for the cascade's active sections
 * among its own two designs.
 */
#include "engine/EllipticLowpassCascade.h"

bool EllipticLowpassCascade::designApplies (float cutoff, double rate) noexcept
{
    // The same tests JUCE's design makes on its arguments.
    constexpr float transitionWidth = 0.01f;

    // The negated comparisons also reject NaN arguments.
    if (! (rate > 0.0) || ! (cutoff > 0.0f) || ! (cutoff <= rate * 0.5))
        return false;

    const double normalised = cutoff / rate;
    const double passEdge = normalised - transitionWidth / 2;
    const double stopEdge = normalised + transitionWidth / 2;
    // For example, a cutoff of 8192 at 44100 Hz normalises to 0.1858, with edges 0.1808 and
    // 0.1908, both inside; 22000 gives a stop edge of 0.5039 and fails.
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

    // Allocates, as does the design call above.
    target.sections.reserve ((size_t) coefficients.size());

    for (auto* set : coefficients)
        target.sections.emplace_back (Section::CoefficientsPtr (set));
}

void EllipticLowpassCascade::design (float cutoff)
{
    // Only the slot in use is rewritten, so the other slot's design survives.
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

        // Exact float comparisons: a slot matches only if it was built with this very rate and
        // cutoff, and then just its section states are reset.
        if (candidate.rate == rate && candidate.cutoff == cutoff)
        {
            current = index;
            for (auto& section : candidate.sections)
                section.reset();
            numSections = (int) candidate.sections.size();
            return;
        }
    }

    // No slot fits, so the current slot is redesigned, which allocates.
    design (cutoff);
}

//==============================================================================
void StereoEllipticLowpass::build (Design& target, const std::vector<EllipticLowpassCascade::Section>& source, double rate)
{
    target.rate = rate;
    target.sections.clear();
    target.sections.reserve (source.size());

    for (const auto& filter : source)
    {
        // JUCE's raw coefficients: b0 .. bN, then a1 .. aN (a0 divided out).
        const auto* c = filter.coefficients->getRawCoefficients();
        const auto order = filter.coefficients->getFilterOrder();
        jassert (order == 1 || order == 2);

        Section section;
        section.source = filter.coefficients;
        section.b0 = vec::splat (c[0]);
        if (order == 2)
        {
            // Lanes 0 and 1 update the first state of each channel, lanes 2 and 3 the second.
            section.b = vec::Floats4 { c[1], c[1], c[2], c[2] };
            section.a = vec::Floats4 { c[3], c[3], c[4], c[4] };
        }
        else
        {
            // A first-order section has no second state: its lanes stay 0.
            section.b = vec::Floats4 { c[1], c[1], 0.0f, 0.0f };
            section.a = vec::Floats4 { c[2], c[2], 0.0f, 0.0f };
        }
        target.sections.push_back (section);
    }
}

void StereoEllipticLowpass::clear (Design& design) noexcept
{
    for (auto& section : design.sections)
        section.state = vec::splat (0.0f);
}

void StereoEllipticLowpass::prepareFrom (const EllipticLowpassCascade& cascade)
{
    // The cascade's prepared designs must already exist, which means prepareDesigns has run on it.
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
            same = candidate.sections[s].source == wanted[s].coefficients;

        if (same)
        {
            current = index;
            clear (candidate);
            return;
        }
    }

    // With no match, the slot in use is rebuilt from the cascade's active sections, which
    // allocates.
    build (designs[(size_t) current], wanted, cascade.sampleRate);
}

void StereoEllipticLowpass::process (float* left, float* right, int count) noexcept
{
    using namespace vec;

    auto& sections = designs[(size_t) current].sections;
    if (sections.empty())
        return;

    Section* const first = sections.data();
    Section* const last = first + sections.size();
    // Clearing the sign bit turns each state into its magnitude for the threshold test.
    const Ints4 noSign = splat (0x7fffffff);
    const Floats4 smallest = splat (1.0e-8f);

    for (int i = 0; i < count; ++i)
    {
        // Lanes: left, right, left, right.
        Floats4 x { left[i], right[i], left[i], right[i] };

        for (Section* s = first; s != last; ++s)
        {
            // processSample of each channel: y = b0 x + s1; then
            // s1 = b1 x - a1 y + s2 (lanes 0, 1) and s2 = b2 x - a2 y (+ 0, lanes 2, 3).
            const Floats4 y = lowPairTwice (s->b0 * x + s->state);
            const Floats4 next = s->b * x - s->a * y + highPairDown (s->state);

            // JUCE's snap: a state stays only when it lies outside -1e-8 .. 1e-8, so a
            // NaN goes too (and a -0 that the + 0 above turned into +0 goes anyway).
            const Floats4 magnitude = (Floats4) ((Ints4) next & noSign);
            // The comparison yields all-ones lanes where it holds, so a kept state passes through
            // bit for bit and every other state becomes 0.
            s->state = (Floats4) ((Ints4) next & (smallest < magnitude));
            x = y;
        }

        // Lanes 2 and 3 hold the same outputs again; only lanes 0 and 1 are stored.
        left[i] = x[0];
        right[i] = x[1];
    }
}
