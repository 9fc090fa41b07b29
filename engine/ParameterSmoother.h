#pragma once

/** One-pole glide of a control value: every step moves `current` toward `target` by the
    weights `a` (of the current value) and `b` (of the target). The engine gives every
    smoother a 10 ms constant at its rate and restarts `current` at 0 when it prepares. */
struct ParameterSmoother
{
    float a = 0.0f;
    float b = 0.0f;
    float current = 0.0f;
    float target = 0.0f;

    /** Sets the weights for a 10 ms constant at the given rate and restarts at 0. */
    void prepare (double rate) noexcept;

    float step() noexcept
    {
        current = current * a + target * b;
        return current;
    }
};
