#pragma once

// The capability interfaces a CLAP wrapper queries on the processor and its parameters.
// This build ships no CLAP wrapper, so nothing here is ever driven by a host; the classes
// exist so the processor and parameter types keep the shape a CLAP build expects.

namespace clap_juce_extensions
{
/** Processor-side CLAP abilities; every answer keeps its default. */
struct clap_juce_audio_processor_capabilities
{
    virtual ~clap_juce_audio_processor_capabilities() = default;

    virtual bool supportsDirectProcess() { return false; }
    virtual bool supportsVoiceInfo() { return false; }
    virtual bool supportsNoteNameLookup() { return false; }
};

/** Tells the processor whether it runs under a CLAP wrapper. Nothing marks it so here. */
struct clap_properties
{
    virtual ~clap_properties() = default;

    bool is_clap = false;
};

/** Parameter-side CLAP abilities: per-parameter monophonic and polyphonic modulation. */
struct clap_juce_parameter_capabilities
{
    virtual ~clap_juce_parameter_capabilities() = default;

    virtual bool supportsMonophonicModulation() { return false; }
    virtual bool supportsPolyphonicModulation() { return false; }
    virtual void applyMonophonicModulation (double amount) { (void) amount; }
    virtual void applyPolyphonicModulation (int noteId, int portIndex, int channel, int key, double amount)
    {
        (void) noteId; (void) portIndex; (void) channel; (void) key; (void) amount;
    }
};
} // namespace clap_juce_extensions
