/*
 * Keeps one processor for the whole run and puts it back into the same state before each input,
 * then runs checks that add to a Findings. The constructor prepares it at 48 kHz with 512-sample
 * blocks, saves the default document and fills a 2048-sample stereo test signal. startInput
 * restores that document with the restore window open, prepares the engine again, empties it and
 * marks the parameters as changed. The checks look at parameter ranges, at the audio of four
 * blocks and at whether save, restore, save gives the same bytes.
 */
#include "ProcessorRig.h"

#include <cmath>

namespace fuzzsupport
{
namespace
{
    /** The document inside JUCE's state wrapper, shortened for a report. */
    juce::String stateText (const juce::MemoryBlock& state)
    {
        // The first 8 bytes are the header of JUCE's wrapper, so a blob of 8 bytes or fewer, e.g.
        // 5, is shown only as "(5 bytes)".
        if (state.getSize() <= 8)
            return "(" + juce::String ((int) state.getSize()) + " bytes)";

        const auto text = juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8,
                                                  (int) state.getSize() - 8);
        // Longer text is cut to 600 characters followed by "...".
        return text.length() > 600 ? text.substring (0, 600) + "..." : text;
    }
} // namespace

ProcessorRig::ProcessorRig()
{
    processor.prepareToPlay (sampleRate, blockSize);
    // Taken before any input, so this is the document of a freshly prepared processor.
    processor.getStateInformation (knownGoodState);

    // Two full-scale sines a fifth apart, the same for every input: loud enough that a gain or mix
    // far outside its range overflows within the first block.
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        // Time in seconds: sample 480 is at 0.01 s.
        const auto t = (double) i / sampleRate;
        input.setSample (0, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t));
        input.setSample (1, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * 660.0 * t));
    }
}

void ProcessorRig::openRestoreWindow()
{
    processor.constructionTimeMs = juce::Time::getMillisecondCounter();
}

void ProcessorRig::startInput()
{
    openRestoreWindow();
    // The window is opened before this restore and again after it, so the input's own document,
    // applied next, also falls inside it.
    processor.setStateInformation (knownGoodState.getData(), (int) knownGoodState.getSize());

    // HQ follows its parameter here (switching back prepares the engine at the host rate), then
    // the engine is emptied; the next block applies every parameter afresh.
    processor.updateParameters();
    // With HQ active the engine runs at twice the host rate, 96000 Hz, otherwise at 48000 Hz.
    processor.prepareEngine (processor.hqActive ? 2.0 * sampleRate : sampleRate);
    processor.reset();
    processor.wasPlaying = false;
    processor.parametersChanged.store (true);

    openRestoreWindow();
}

void ProcessorRig::checkParameters (Findings& findings)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        // NaN and infinity fail isfinite, so they are reported like any out-of-range value.
        findings.check (std::isfinite (value) && value >= 0.0f && value <= 1.0f,
                        "parameter \"" + parameter->getName (256) + "\" has the value "
                            + juce::String (value, 9) + ", outside 0..1");
    }
}

void ProcessorRig::checkAudio (Findings& findings)
{
    for (int b = 0; b < numBlocks; ++b)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, b * blockSize, blockSize);

        processor.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* samples = block.getReadPointer (channel);

            for (int i = 0; i < blockSize; ++i)
            {
                if (! std::isfinite (samples[i]))
                {
                    findings.add ("output not finite in block " + juce::String (b + 1) + " of "
                                  + juce::String (numBlocks) + ": channel " + juce::String (channel)
                                  + ", sample " + juce::String (i) + " is " + juce::String (samples[i]));
                    // Only the first non-finite sample is reported, and the remaining blocks are
                    // not processed.
                    return;
                }
            }
        }
    }
}

void ProcessorRig::checkStateRoundTrip (Findings& findings)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    openRestoreWindow();
    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    juce::MemoryBlock savedAgain;
    processor.getStateInformation (savedAgain);

    // Bytes are compared exactly, and both documents go into the report.
    findings.check (saved == savedAgain, "save, restore, save gives other bytes:\n    first:  "
                                             + stateText (saved) + "\n    second: " + stateText (savedAgain));
}
} // namespace fuzzsupport
