#pragma once

#include "controls/HelpBubble.h"

#include <memory>

/** The flat text button of the editor: its text in one of two colours (toggle off / on),
    in a font the window chooses, optionally framed, with a hover help bubble. The button
    draws itself through its own look-and-feel, whatever its parents use. */
class TQ_TextButton : public juce::TextButton,
                      private juce::Timer
{
public:
    class TQ_TextButtonLAF : public juce::LookAndFeel_V3
    {
    public:
        TQ_TextButtonLAF();

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                         const juce::Rectangle<float>& body) override;

        /** Font of the button text, whatever the button's height. */
        juce::Font buttonFont;

        /** Frame the button in its on-colour (the two routing toggles). */
        bool drawOutline = false;
    };

    class helpPopupDisplayComponent : public orvanta::HelpBubbleComponent
    {
    public:
        explicit helpPopupDisplayComponent (TQ_TextButton* owner);

    private:
        void releaseFromOwner() override;
    };

    static constexpr int helpDelayMs = 500;

    TQ_TextButton (juce::Colour textColourOff, juce::Colour textColourOn);
    ~TQ_TextButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** True while the help timer runs (between entering and the bubble appearing). */
    bool isHelpPending() const noexcept { return isTimerRunning(); }

    juce::String helpText;
    bool helpBubbleEnabled = false;
    juce::Component::SafePointer<juce::Component> helpBubbleParent;
    std::unique_ptr<helpPopupDisplayComponent> helpBubble;
    TQ_TextButtonLAF buttonLookAndFeel;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_TextButton)
};
