#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"
#include "services/InitPreset.h"
#include "services/XmlFiles.h"

#include "ServiceTestSupport.h"

using namespace servicetests;

// The shipped "00 - INIT.orp" is exactly what a fresh instance saves as a preset named
// "00 - INIT", so it can never drift from the parameter defaults or the preset format.
TEST (FactoryPresets, InitPresetIsWhatAFreshInstanceSaves)
{
    TemporaryBaseFolder base; // no presets installed: the instance keeps its defaults
    LunaportAudioProcessor processor;
    ASSERT_TRUE (processor.getPresetName().isEmpty());

    processor.setPresetName (orvanta::initpreset::presetName);
    processor.isSavingPreset = true;
    juce::XmlElement document (LunaportAudioProcessor::presetTag);
    processor.fillStateXml (document);
    processor.isSavingPreset = false;

    const auto written = juce::File (LUNAPORT_TEST_OUTPUT_DIR).getChildFile ("presets/00 - INIT.orp");
    written.getParentDirectory().createDirectory();
    ASSERT_TRUE (orvanta::xmlfiles::writeDocument (document, written));

    const auto shipped = juce::File (LUNAPORT_SOURCE_DIR).getChildFile ("resources/presets/Factory/00 - INIT.orp");
    ASSERT_TRUE (shipped.existsAsFile()) << shipped.getFullPathName();

    juce::MemoryBlock expected, actual;
    ASSERT_TRUE (written.loadFileAsData (expected));
    ASSERT_TRUE (shipped.loadFileAsData (actual));
    EXPECT_TRUE (actual == expected) << "regenerate with: cp \"" << written.getFullPathName() << "\" \""
                                     << shipped.getFullPathName() << "\"";
}
