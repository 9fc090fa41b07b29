/*
 * Fills a 4096-point triangle table once and steps through it by an increment in table points per
 * sample, set from a period by prepare or from a frequency by tick.
 */
#include "engine/TQ_QuadratureOsc.h"

namespace orvanta
{
TQ_QuadratureOsc::TQ_QuadratureOsc()
    : triangleTable (new double[4096])
{
    const int n = tableSize;
    for (int i = 0; i < n; ++i)
    {
        double value;
        if (i < n / 4)
            value = (double) i / (n / 4);
        else if (i < 3 * n / 4)
            value = 1.0 - (double) (i - n / 4) * 2.0 / (n / 2);
        else
            value = (double) (i - 3 * n / 4) / (n / 4) - 1.0;
        triangleTable[(size_t) i] = value;
    }
}

void TQ_QuadratureOsc::prepare (double rate, float period) noexcept
{
    sampleRate = rate;
    // A 2 s period at 48 kHz gives 4096 / 96000, about 0.0427 points per step.
    increment = (float) ((1.0 / (double) period) * tableSize / rate);
}

void TQ_QuadratureOsc::tick (float frequency) noexcept
{
    increment = (float) ((double) frequency * tableSize / sampleRate);
    tickShape (triangleShape);
}
} // namespace orvanta
