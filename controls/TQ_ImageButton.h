#pragma once

#include "controls/HelpBubble.h"

#include <memory>

namespace orvanta
{
/** The picture button of the front panel: a juce::ImageButton with a hover help bubble
    (above the button unless placements are given) and the lock fields that the window
    walks together with the knobs' (the button never opens a lock menu). Wheel turns over
    the button are swallowed. */
class TQ_ImageButton : public juce::ImageButton,
                       private juce::Timer
{
public:
    class buttonPopupDisplayComponent : public HelpBubbleComponent
    {
    public:
        explicit buttonPopupDisplayComponent (TQ_ImageButton* owner);

    private:
        void releaseFromOwner() override;
    };

    static constexpr int helpDelayMs = 500;
    static constexpr int helpRebuildMs = 100;

    TQ_ImageButton();
    ~TQ_ImageButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** Period of the help timer in ms, or 0 while it is stopped. */
    int getHelpTimerInterval() const noexcept;

    bool locked = false;
    bool unlockAllRequested = false;
    bool helpBubbleEnabled = false;
    juce::int32 parameterIndex = 0;
    juce::int32 helpBubblePlacement = 0;   // juce::BubbleComponent placement flags; 0 places it above
    juce::String helpText;
    juce::Font helpFont;
    std::unique_ptr<buttonPopupDisplayComponent> helpBubble;
    juce::Component::SafePointer<juce::Component> helpBubbleParent;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_ImageButton)
};
} // namespace orvanta
