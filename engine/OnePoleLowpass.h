#pragma once

#include <cmath>

/** Trapezoidal (topology-preserving) one-pole low-pass. Its high-pass is x - tick(x).
    Before it is set up, g = 0 and k = 1, so it outputs its state (0). */
struct OnePoleLowpass
{
    double sampleRate = 44100.0;
    float state = 0.0f;
    float g = 0.0f;
    float k = 1.0f;

    /** Sets the corner; the state is kept. */
    void setCorner (double rate, float cornerHz) noexcept
    {
        sampleRate = rate;
        g = (float) std::tan (3.141592653589793 * (double) cornerHz / rate);
        k = 1.0f / (1.0f + g);
    }

    float tick (float x) noexcept
    {
        const float y = (g * x + state) * k;
        state = 2.0f * y - state;
        return y;
    }
};
