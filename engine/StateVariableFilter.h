#pragma once

/** Trapezoidal state-variable filter with twelve response types, computed in double
    precision. Types: 0 low-pass, 1 high-pass, 2 band-pass, 3 notch, 4 peak, 5 all-pass,
    6 bell, 7 low shelf, 8 high shelf, 9 low-pass (q ignored), 10 high-pass (q ignored),
    11 high-pass with a scaled corner. A type of 12 or more leaves the coefficients alone. */
struct StateVariableFilter
{
    double sampleRate = 44100.0;
    double ic1eq = 0.0;
    double ic2eq = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    double m0 = 0.0;
    double m1 = 0.0;
    double m2 = 0.0;
    /** Corner limit used while the rate is below 44.1 kHz. */
    double maxFrequency = 44100.0;

    /** Stores the rate and the corner limit (0.43 of the rate) and zeroes the states. */
    void prepare (double rate) noexcept
    {
        sampleRate = rate;
        ic1eq = 0.0;
        ic2eq = 0.0;
        maxFrequency = 0.43 * rate;
    }

    void setup (int type, double frequency, double q, double gainDb) noexcept;

    float tick (float input) noexcept
    {
        // Adding and removing this constant flushes values far below 1e-17 to zero.
        constexpr double flush = (double) 0.1f;
        const double x = input;
        const double d = x - ic2eq;
        double band = a1 * ic1eq + a2 * d;
        double low = ic2eq + a2 * ic1eq + a3 * d;
        double newIc1 = 2.0 * band - ic1eq;
        double newIc2 = 2.0 * low - ic2eq;
        band = (band + flush) - flush;
        low = (low + flush) - flush;
        ic1eq = (newIc1 + flush) - flush;
        ic2eq = (newIc2 + flush) - flush;
        return (float) (m0 * x + m1 * band + m2 * low);
    }
};
