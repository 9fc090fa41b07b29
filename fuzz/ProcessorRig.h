#pragma once

#include "FuzzSupport.h"
#include "processor/LunaportProcessor.h"

// One processor for a whole fuzzing run of the host-state and preset targets, brought back to
// the same state before every input so that a replay behaves exactly like the run that found it.
namespace fuzzsupport
{
class ProcessorRig
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int numBlocks = 4;

    /** Creates the processor, prepares it once and keeps its state as the known-good document. */
    ProcessorRig();

    /** Restores the known-good document and empties the engine (lines, filters, smoothers,
        oscillator phases, the oversampler). The document is applied as right after the instance
        was created, when hosts restore their projects and the INIT preset is loaded: the window
        in which a document's window size and switches (isHQ, isTapBroken) are taken is open. */
    void startInput();

    /** Opens that window again for the next document. */
    void openRestoreWindow();

    /** Every parameter value is a finite number within 0..1. */
    void checkParameters (Findings& findings);

    /** numBlocks blocks of a fixed stereo signal give only finite samples. */
    void checkAudio (Findings& findings);

    /** The saved state, restored and saved again, gives the same bytes. */
    void checkStateRoundTrip (Findings& findings);

    LunaportAudioProcessor processor;

private:
    juce::MemoryBlock knownGoodState;
    juce::AudioBuffer<float> input { 2, blockSize * numBlocks };
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
};
} // namespace fuzzsupport
