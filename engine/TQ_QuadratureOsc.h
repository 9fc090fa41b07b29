#pragma once

#include "engine/TQ_ModSource.h"

#include <memory>

namespace orvanta
{
/** Wavetable low-frequency oscillator. The phase is kept in table points and advanced by a
    fixed increment per step; the table is read with linear interpolation. Shapes are
    numbered "Sin|Cos|Tri|Ramp Up|Ramp Down|Square|Square Smooth|Blip Down|Blip Up|Rand|
    Rand Smooth"; this product builds and uses the triangle (index 2) only. */
class TQ_QuadratureOsc : public TQ_ModSource
{
public:
    static constexpr int triangleShape = 2;

    TQ_QuadratureOsc();
    ~TQ_QuadratureOsc() override = default;

    /** Steps the triangle. */
    void tick() noexcept override { tickShape (triangleShape); }
    /** Sets a new frequency in Hz (at the prepared rate) and steps the triangle. */
    void tick (float rate) noexcept override;
    float getValue() const noexcept override { return (float) output; }

    /** Period in seconds; the phase and the output are kept. */
    void prepare (double rate, float period) noexcept;

    /** One step of the given shape; only the triangle has a table, other shapes read it too. */
    void tickShape (int /*shape*/) noexcept
    {
        const int i = (int) phase;
        const float f = phase - (float) i;
        int i0 = i;
        int i1 = i + 1;
        if (i0 >= tableSize) i0 -= tableSize;
        if (i1 >= tableSize) i1 -= tableSize;
        if (i0 < 0) i0 += tableSize;
        if (i1 < 0) i1 += tableSize;

        const double* table = triangleTable.get();
        output = (double) (float) ((double) (1.0f - f) * table[i0] + (double) f * table[i1]);

        phase += increment;
        if (phase >= (float) tableSize)
            phase -= (float) tableSize;
    }

    int tableSize = 4096;
    std::unique_ptr<double[]> triangleTable;
    double sampleRate = 44100.0;
    float increment = 0.0f;
    float phase = 0.0f;
    double output = 0.0;
};
} // namespace orvanta
