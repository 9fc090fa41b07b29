/*
 * Gives the bottom-bar knobs their shared behaviour. Mouse entry starts the caption timer, whose
 * tick sets `showValue`. Once the window has restarted the timer, a tick clears the flag again
 * when no button is held, and leaving the knob clears it at once. A right press opens the lock
 * menu asynchronously. Its result comes back through the static `menuResult` to
 * `handleMenuResult`, which hands `locked` and `unlockAllRequested` to `lockmenu::applyResult`.
 */
#include "controls/ColourKnobBase.h"

#include "controls/LockMenu.h"

namespace orvanta
{
ColourKnobBase::ColourKnobBase (juce::AudioProcessorParameter* boundParameter)
    : parameter (boundParameter)
{
    // A null parameter leaves `parameterIndex` at 0.
    if (parameter != nullptr)
        parameterIndex = parameter->getParameterIndex();

    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

ColourKnobBase::~ColourKnobBase()
{
    // Stops the caption timer so that no tick can arrive while the knob is being destroyed.
    stopTimer();
}

void ColourKnobBase::setUpKnobColours (juce::LookAndFeel& lookAndFeel, juce::Colour faceColour,
                                       juce::Colour fillColour, juce::uint8 menuAlpha)
{
    const auto panel = juce::Colour (0xff2b302c).withAlpha (menuAlpha);
    const auto text = juce::Colour (0xffe8e0cb);

    lookAndFeel.setColour (juce::Slider::backgroundColourId, faceColour);
    lookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, fillColour);
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, panel);
    lookAndFeel.setColour (juce::PopupMenu::textColourId, text);
    // The highlighted item swaps the pair, drawing the text colour as background and the panel
    // colour as text.
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, text);
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, panel);
}

juce::PopupMenu ColourKnobBase::createLockMenu()
{
    return lockmenu::createMenu (getLookAndFeel(), locked);
}

void ColourKnobBase::handleMenuResult (int result)
{
    lockmenu::applyResult (result, locked, unlockAllRequested);
}

void ColourKnobBase::menuResult (int result, ColourKnobBase* knob)
{
    if (knob != nullptr)
        knob->handleMenuResult (result);
}

void ColourKnobBase::showLockMenu()
{
    // The knob's own look-and-feel picks no parent for menus, so this one opens as a
    // window of its own on the desktop.
    createLockMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                    juce::ModalCallbackFunction::forComponent (menuResult, this));
}

void ColourKnobBase::mouseEnter (const juce::MouseEvent& e)
{
    // The guard keeps repeated enter events from restarting the timer.
    if (! isHovering)
    {
        isHovering = true;
        startTimer (captionDelayMs);
    }

    juce::Slider::mouseEnter (e);
}

void ColourKnobBase::mouseExit (const juce::MouseEvent& e)
{
    // The timer keeps running; its ticks change nothing until the next entry restarts it.
    if (isHovering)
    {
        showValue = false;
        isHovering = false;
    }

    juce::Slider::mouseExit (e);
}

void ColourKnobBase::mouseDown (const juce::MouseEvent& e)
{
    // Reads the live button state rather than the event's modifiers. With the menu disabled, a
    // right press falls through to the slider like any other press.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown() && lockMenuEnabled)
    {
        showLockMenu();
        // Returning here keeps the slider from starting a drag on the press that opened the menu.
        return;
    }

    juce::Slider::mouseDown (e);
}

void ColourKnobBase::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, wheel);
}

void ColourKnobBase::timerCallback()
{
    // First tick after entry: `showValue` is false, so hovering sets it and stops the timer. After
    // the window restarts it, the next tick clears the flag unless a button is still held. If a
    // button is held and the knob is hovered, the flag stays set and the timer stops.
    if (showValue && ! isMouseButtonDown())
    {
        showValue = false;
        stopTimer();
    }
    else if (isHovering)
    {
        showValue = true;
        stopTimer();
    }
}
} // namespace orvanta
