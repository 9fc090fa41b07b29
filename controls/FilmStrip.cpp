/*
 * Picks and draws frames of a picture strip whose frames are stacked top to bottom. frameHeightOf
 * divides the strip's height by the frame count, frameIndexFor maps a 0..1 proportion to a frame,
 * and drawFrame scales that frame's rows into a rectangle.
 */
#include "controls/FilmStrip.h"

#include <cmath>

namespace orvanta::filmstrip
{
int frameHeightOf (const juce::Image& strip, int frameCount) noexcept
{
    if (! strip.isValid() || frameCount < 1)
        return 0;

    return strip.getHeight() / frameCount;
}

int frameIndexFor (int frameCount, float proportion) noexcept
{
    if (frameCount < 1 || ! (proportion > 0.0f))   // also catches NaN
        return 0;

    if (proportion >= 1.0f)
        return frameCount - 1;

    // For example, 128 frames at 0.5 give 127 × 0.5 = 63.5, which truncates to frame 63.
    return (int) ((float) (frameCount - 1) * proportion);
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, int index,
                int frameWidth, int frameHeight, juce::Rectangle<int> destination)
{
    if (! strip.isValid() || frameWidth <= 0 || frameHeight <= 0)
        return;

    g.drawImage (strip,
                 destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 0, index * frameHeight, frameWidth, frameHeight);
}
} // namespace orvanta::filmstrip
