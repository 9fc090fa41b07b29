#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta
{
/** What the bottom-bar knobs (the colour knobs and the age knob) have in common: the
    caption timer behind `showValue`, the lock fields, and a press with the right button
    opening the knob's menu. The drawing and the menu come from the concrete knob.

    `showValue` asks the window to show the parameter's text in the knob's caption instead
    of the caption itself. Resting on the knob for 300 ms sets it; the window also sets it
    and restarts the timer (startTimer (captionDelayMs)) on every value change and drag
    start; the timer clears it again once no mouse button is held on the knob; leaving the
    knob always clears it. */
class ColourKnobBase : public juce::Slider,
                       public juce::Timer
{
public:
    static constexpr int captionDelayMs = 300;

    ~ColourKnobBase() override;

    /** The menu that a right-click opens now, drawn with the knob's look-and-feel. */
    virtual juce::PopupMenu createLockMenu();

    /** Applies a menu result: the lock items of every lockable widget, 0 does nothing. */
    virtual void handleMenuResult (int result);

    /** Result callback bound to the knob; a null knob (deleted meanwhile) is ignored. */
    static void menuResult (int result, ColourKnobBase* knob);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback() override;

    /** The bound parameter (not owned); the window's refresh reads its text for the caption. */
    juce::AudioProcessorParameter* const parameter;

    bool showValue = false;
    bool isHovering = false;
    bool lockMenuEnabled = true;
    bool locked = false;
    bool unlockAllRequested = false;
    juce::int32 parameterIndex = 0;

protected:
    explicit ColourKnobBase (juce::AudioProcessorParameter* boundParameter);

    /** Stores face and fill colour in a knob look-and-feel and gives it the menu colours. */
    static void setUpKnobColours (juce::LookAndFeel& lookAndFeel, juce::Colour faceColour,
                                  juce::Colour fillColour, juce::uint8 menuAlpha);

private:
    void showLockMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourKnobBase)
};
} // namespace orvanta
