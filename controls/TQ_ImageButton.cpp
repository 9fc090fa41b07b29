#include "controls/TQ_ImageButton.h"

namespace orvanta
{
TQ_ImageButton::buttonPopupDisplayComponent::buttonPopupDisplayComponent (TQ_ImageButton* ownerButton)
    : HelpBubbleComponent (ownerButton)
{
}

void TQ_ImageButton::buttonPopupDisplayComponent::releaseFromOwner()
{
    if (auto* button = dynamic_cast<TQ_ImageButton*> (owner))
        button->helpBubble.reset();
}

//==============================================================================
TQ_ImageButton::TQ_ImageButton()
{
    setWantsKeyboardFocus (true);
}

TQ_ImageButton::~TQ_ImageButton()
{
    stopTimer();
    helpBubble.reset();
}

int TQ_ImageButton::getHelpTimerInterval() const noexcept
{
    return isTimerRunning() ? getTimerInterval() : 0;
}

void TQ_ImageButton::mouseEnter (const juce::MouseEvent& e)
{
    // With help on, the button base is not told of the entry, so its look stays as it is.
    if (helpBubbleEnabled)
        startTimer (helpDelayMs);
    else
        juce::ImageButton::mouseEnter (e);
}

void TQ_ImageButton::mouseExit (const juce::MouseEvent& e)
{
    if (helpBubbleEnabled)
    {
        helpBubble.reset();
        stopTimer();
    }

    juce::ImageButton::mouseExit (e);
}

void TQ_ImageButton::mouseDown (const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDown (e);
}

void TQ_ImageButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDrag (e);
}

void TQ_ImageButton::mouseUp (const juce::MouseEvent& e)
{
    // A shown bubble is rebuilt shortly after the click, with the help text the window's
    // refresh has switched to the new state by then.
    if (helpBubble != nullptr)
        startTimer (helpRebuildMs);

    juce::ImageButton::mouseUp (e);
}

void TQ_ImageButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

void TQ_ImageButton::timerCallback()
{
    if (helpBubbleEnabled)
    {
        helpBubble = std::make_unique<buttonPopupDisplayComponent> (this);
        helpBubble->font = helpFont;
        helpBubble->setAllowedPlacement (helpBubblePlacement);
        helpbubble::attach (*helpBubble, helpBubbleParent.getComponent());
    }

    if (helpBubble != nullptr)
        helpbubble::pointAtOwner (*helpBubble, *this, helpText);

    stopTimer();
}
} // namespace orvanta
