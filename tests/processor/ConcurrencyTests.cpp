#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"

#include <thread>

// A host automates parameters from one thread, saves and restores state from another and runs
// audio on a third, while the editor reads value texts and loads presets on the message thread. Under
// ThreadSanitizer this test shows any unsynchronised hand-over between those threads.
TEST (ProcessorConcurrency, AutomationStateAndAudioRunSideBySide)
{
    LunaportAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // A preset of the oldest format, so that both readers take the version-dependent path.
    const auto preset = juce::File::createTempFile (".orp");
    preset.replaceWithText ("<LunaportVX417_Preset presetName=\"Old\" majorVersion=\"1\" minorVersion=\"0\" FbkTrimmer=\"0.9\"/>");

    std::atomic<bool> stop { false };
    constexpr int rounds = 300;

    std::thread automation ([&]
    {
        juce::Random random (11);
        for (int i = 0; i < rounds * 10; ++i)
        {
            auto* p = processor.floatParameters[(size_t) random.nextInt (ParamIndex::count)];
            p->setValueNotifyingHost (random.nextFloat());
        }
    });

    std::thread state ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }
    });

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);
            processor.processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < rounds; ++i)
    {
        EXPECT_FALSE (processor.floatParameters[ParamIndex::kETIME]->getText (0.5f, 32).isEmpty());
        EXPECT_TRUE (std::isfinite (processor.floatParameters[ParamIndex::kETIME]->getValueForText ("250")));
        EXPECT_FALSE (processor.floatParameters[ParamIndex::kDELPROG]->getText (0.5f, 32).isEmpty());
        processor.setPresetName ("Preset " + juce::String (i));
        processor.loadPresetFile (preset);
    }

    automation.join();
    state.join();
    stop = true;
    audio.join();

    for (auto* p : processor.floatParameters)
        EXPECT_TRUE (std::isfinite (p->getValue()));

    preset.deleteFile();
}
