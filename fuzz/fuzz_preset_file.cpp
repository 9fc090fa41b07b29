#include "ProcessorRig.h"

// Preset file: the input is a .orp file that the processor loads as a preset. Afterwards every
// parameter is within 0..1 and a few blocks of audio stay finite.

namespace
{
std::unique_ptr<fuzzsupport::ProcessorRig> rig;

juce::File presetFile;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto& dataHome = fuzzsupport::setUp ("fuzz_preset_file");
    const auto folder = dataHome.getChildFile ("fuzz-presets");
    folder.createDirectory();
    presetFile = folder.getChildFile ("input.orp");
    rig = std::make_unique<fuzzsupport::ProcessorRig>();
    fuzzsupport::tearDownAtExit ([] { rig.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& r = *rig;
    r.startInput();

    fuzzsupport::writeInputFile (presetFile, data, size);
    r.processor.loadPresetFile (presetFile);

    fuzzsupport::Findings findings;
    r.checkParameters (findings);
    r.checkAudio (findings);
    findings.abortIfAny();
    return 0;
}
