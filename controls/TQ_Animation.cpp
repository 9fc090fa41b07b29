#include "controls/TQ_Animation.h"

#include "controls/FilmStrip.h"

TQ_Animation::TQ_Animation (juce::Image strip, int numFrames)
    : filmStrip (std::move (strip))
{
    // The window passes 5, 8, 4 or 2; below 1 there would be no frame to divide into.
    jassert (numFrames >= 1);
    frameCount = juce::jmax (1, numFrames);
    frameWidth = filmStrip.isValid() ? filmStrip.getWidth() : 0;
    frameHeight = orvanta::filmstrip::frameHeightOf (filmStrip, frameCount);

    setWantsKeyboardFocus (true);
}

int TQ_Animation::getCurrentFrameIndex()
{
    return orvanta::filmstrip::frameIndexFor (frameCount, (float) valueToProportionOfLength (getValue()));
}

void TQ_Animation::mouseEnter (const juce::MouseEvent&) {}
void TQ_Animation::mouseDown (const juce::MouseEvent&) {}
void TQ_Animation::mouseDrag (const juce::MouseEvent&) {}
void TQ_Animation::mouseUp (const juce::MouseEvent&) {}
void TQ_Animation::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

// The display takes keyboard focus (a click on it closes a knob's typed-entry field), but
// only the window sets its value: keys go on to the parents.
bool TQ_Animation::keyPressed (const juce::KeyPress&) { return false; }

void TQ_Animation::paint (juce::Graphics& g)
{
    orvanta::filmstrip::drawFrame (g, filmStrip, getCurrentFrameIndex(), frameWidth, frameHeight, getLocalBounds());
}
