/*
 * Turns a type, corner, q and gain into tick's coefficients: a1, a2 and a3 from the warped corner
 * g and damping k, and m0, m1, m2, the mix of input, band and low outputs. It reads the rate and
 * the corner limit that prepare stores.
 */
#include "engine/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

void StateVariableFilter::setup (int type, double frequency, double q, double gainDb) noexcept
{
    if (type < 0 || type >= 12)
        return;

    // At 48 kHz a 25 kHz request becomes 19 kHz; below 44.1 kHz the cap is 0.43 of the rate.
    const double limit = sampleRate < 44100.0 ? maxFrequency : 19000.0;
    const float corner = (float) (frequency < 1.0 ? 1.0 : std::min (limit, frequency));

    // A is the square root of the linear gain: 6 dB gives about 1.41.
    const double A = std::pow (10.0, gainDb / 40.0);
    double k = 1.0 / q;
    double g = std::tan (3.141592653589793 * (double) corner / sampleRate);

    double w0 = 0.0, w1 = 0.0, w2 = 0.0;

    switch (type)
    {
        case 0:  w0 = 0.0; w1 = 0.0; w2 = 1.0; break;
        case 1:  w0 = 1.0; w1 = -k; w2 = -1.0; break;
        case 2:  w0 = 0.0; w1 = 1.0; w2 = 0.0; break;
        case 3:  w0 = 1.0; w1 = -k; w2 = 0.0; break;
        case 4:  k = 1.0 / (A * q); w0 = 1.0; w1 = -k; w2 = -2.0; break;
        case 5:  w0 = 1.0; w1 = -2.0 * k; w2 = 0.0; break;
        case 6:  k = 1.0 / (q * A); w0 = 1.0; w1 = k * (A * A - 1.0); w2 = 0.0; break;
        case 7:  g = g / std::sqrt (A); w0 = 1.0; w1 = k * (A - 1.0); w2 = A * A - 1.0; break;
        case 8:  g = g * std::sqrt (A); w0 = A * A; w1 = k * (1.0 - A) * A; w2 = 1.0 - A * A; break;
        case 9:  k = 2.0; w0 = 0.0; w1 = 0.0; w2 = 1.0; break;
        case 10: k = 2.0; w0 = 1.0; w1 = -2.0; w2 = -1.0; break;
        case 11: g = g * std::sqrt (A); w0 = 1.0; w1 = -k; w2 = -1.0; break;
        default: return;
    }

    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    m0 = w0;
    m1 = w1;
    m2 = w2;
}
