#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta
{
/** Draws one picture from its top-left corner, scaled by one factor for both axes (the
    front-panel background). Not fitted to the component: what lies beyond its bounds is
    clipped, and a component larger than the scaled picture shows nothing in the rest.
    Clicks and keys do nothing here. */
class TQ_ScaledImage : public juce::Component,
                       public juce::KeyListener
{
public:
    TQ_ScaledImage() = default;
    ~TQ_ScaledImage() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed; // the component's own overload stays visible

    juce::Image image;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_ScaledImage)
};
} // namespace orvanta
