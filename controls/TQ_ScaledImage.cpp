/*
 * Draws the picture from the top-left corner at one scale and lets clicks and keys pass unused.
 */
#include "controls/TQ_ScaledImage.h"

namespace orvanta
{
TQ_ScaledImage::~TQ_ScaledImage() = default;

void TQ_ScaledImage::mouseDown (const juce::MouseEvent&) {}
void TQ_ScaledImage::mouseDrag (const juce::MouseEvent&) {}
void TQ_ScaledImage::mouseUp (const juce::MouseEvent&) {}

void TQ_ScaledImage::paint (juce::Graphics& g)
{
    // Nothing is drawn for an invalid image or when the clip region is empty.
    if (image.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageTransformed (image, juce::AffineTransform::scale (scale));
}

bool TQ_ScaledImage::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}
} // namespace orvanta
