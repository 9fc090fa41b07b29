#include "engine/ParameterSmoother.h"

#include <cmath>

void ParameterSmoother::prepare (double rate) noexcept
{
    // 2 pi as a float constant, the 10 ms product in single precision.
    const float timeInSamples = 0.01f * (float) rate;
    a = std::exp (-6.2831855f / timeInSamples);
    b = 1.0f - a;
    current = 0.0f;
}
