#include "ProcessorRig.h"

// Host state: the input is the blob a host hands to setStateInformation (normally JUCE's
// "VC2!" wrapper around a preset document). Afterwards every parameter is within 0..1, a few
// blocks of audio stay finite and the state survives save, restore, save unchanged.

namespace
{
std::unique_ptr<fuzzsupport::ProcessorRig> rig;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::setUp ("fuzz_host_state");
    rig = std::make_unique<fuzzsupport::ProcessorRig>();
    fuzzsupport::tearDownAtExit ([] { rig.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& r = *rig;
    r.startInput();
    r.processor.setStateInformation (data, (int) size);

    fuzzsupport::Findings findings;
    r.checkParameters (findings);
    r.checkAudio (findings);
    r.checkStateRoundTrip (findings);
    findings.abortIfAny();
    return 0;
}
