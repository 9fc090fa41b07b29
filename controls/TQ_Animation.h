#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A display-only film strip: shows the frame that its value selects, with the same frame
    rule as the film-strip knob but any number of frames. The window sets style, range and
    value; the pointer, the wheel and the keys never reach the slider base, so the value
    cannot be changed with the mouse or the keyboard, and wheel turns stop here. */
class TQ_Animation : public juce::Slider
{
public:
    TQ_Animation (juce::Image filmStrip, int frameCount);

    /** The frame that paint() draws for the current value. */
    int getCurrentFrameIndex();

    const juce::Image& getFilmStrip() const noexcept { return filmStrip; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;

    juce::int32 frameCount = 1;
    juce::int32 frameWidth = 0;
    juce::int32 frameHeight = 0;

private:
    juce::Image filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_Animation)
};
