#include "processor/LunaportProcessor.h"

void LunaportAudioProcessor::prepareEngine (double rate)
{
    // Dry-path lines: 10 ms at the engine rate, empty.
    for (auto& line : dryDelayLines)
        line.resize (DryDelayLine::lengthFor (rate));

    engine.prepare (rate);
    mixSmoother.prepare (rate);
}
