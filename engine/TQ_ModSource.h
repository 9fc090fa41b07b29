#pragma once

namespace orvanta
{
/** Abstract source of a modulation signal. The base's steps do nothing and its value is 0. */
class TQ_ModSource
{
public:
    virtual ~TQ_ModSource() = default;
    virtual void tick() noexcept {}
    virtual void tick (float /*rate*/) noexcept {}
    virtual float getValue() const noexcept { return 0.0f; }
};
} // namespace orvanta
