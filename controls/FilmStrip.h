#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvanta::filmstrip
{
/** Height of one frame of a strip whose frames are stacked vertically (integer division);
    0 for a null image or a frame count below 1. */
int frameHeightOf (const juce::Image& strip, int frameCount) noexcept;

/** The frame a strip shows for a proportion of its range: the truncation of
    (frameCount - 1) * proportion in single precision, so the last frame appears only at
    proportion 1. A proportion outside 0..1 (or not a number) is held to the nearest end. */
int frameIndexFor (int frameCount, float proportion) noexcept;

/** Draws frame `index` of the strip scaled into `destination`. A null strip draws nothing. */
void drawFrame (juce::Graphics& g, const juce::Image& strip, int index,
                int frameWidth, int frameHeight, juce::Rectangle<int> destination);
} // namespace orvanta::filmstrip
