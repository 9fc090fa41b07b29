/*
 * Draws a flat text button through a look-and-feel that the button owns and installs on itself,
 * and shows a help bubble after the pointer rests on it. The constructor writes the off and on
 * text colours into that look-and-feel, which then draws the background, the text and the bubble.
 * Entering starts a timer that fires once. If help is enabled when it fires, a new bubble is
 * attached and pointed at the button. Leaving the button or destroying it drops the bubble and
 * stops the timer.
 */
#include "controls/TQ_TextButton.h"

TQ_TextButton::TQ_TextButtonLAF::TQ_TextButtonLAF()
{
    // The button's constructor replaces both text colours set here with the ones passed to it.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff008000));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0000));
}

void TQ_TextButton::TQ_TextButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour& backgroundColour,
                                                            bool shouldDrawButtonAsHighlighted,
                                                            bool shouldDrawButtonAsDown)
{
    // Keyboard focus raises the saturation and its absence lowers it, and a disabled button is
    // drawn at half alpha.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    if (shouldDrawButtonAsDown)
        base = base.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        base = base.contrasting (0.1f);

    const float width = (float) button.getWidth() - 1.0f;
    const float height = (float) button.getHeight() - 1.0f;

    // A button one pixel wide or high, or smaller, draws no background at all.
    if (width <= 0.0f || height <= 0.0f)
        return;

    // The line is a tenth of 45% of the smaller side, capped at 1.5: a 100 x 30 button gives 99
    // and 29, then 29 x 0.45 = 13.05, so the thickness is 1.305.
    const float thickness = juce::jmin (juce::jmin (width, height) * 0.45f, 15.0f) * 0.1f;

    if (drawOutline)
    {
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight()),
                    thickness);
    }

    g.setColour (base);
    // The fill is inset by half the line plus half a pixel so it sits inside the outline; with
    // thickness 1.305 it starts at 1.15 and measures 97.7 x 27.7.
    g.fillRect (juce::Rectangle<float> (thickness * 0.5f + 0.5f, thickness * 0.5f + 0.5f,
                                        width - thickness, height - thickness));
}

juce::Font TQ_TextButton::TQ_TextButtonLAF::getTextButtonFont (juce::TextButton&, int)
{
    return buttonFont;
}

void TQ_TextButton::TQ_TextButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    // Only the toggle state picks the text colour; the hover and pressed flags are ignored.
    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId
                                                  : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // Text is fitted into 98% of the button from its top-left corner, so 100 x 30 gives 98 x 29,
    // and is shortened with an ellipsis when it is too long.
    g.drawText (button.getButtonText(),
                juce::Rectangle<int> (0, 0, (int) ((float) button.getWidth() * 0.98f),
                                      (int) ((float) button.getHeight() * 0.98f)),
                juce::Justification::centred, true);
}

void TQ_TextButton::TQ_TextButtonLAF::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                                                  const juce::Point<float>&, const juce::Rectangle<float>& body)
{
    orvanta::drawRoundedBubble (g, bubble, body);
}

//==============================================================================
TQ_TextButton::helpPopupDisplayComponent::helpPopupDisplayComponent (TQ_TextButton* ownerButton)
    : orvanta::HelpBubbleComponent (ownerButton)
{
}

void TQ_TextButton::helpPopupDisplayComponent::releaseFromOwner()
{
    // Clearing the owner's pointer destroys this bubble; an owner that is not a TQ_TextButton
    // leaves it in place.
    if (auto* button = dynamic_cast<TQ_TextButton*> (owner))
        button->helpBubble.reset();
}

//==============================================================================
TQ_TextButton::TQ_TextButton (juce::Colour textColourOff, juce::Colour textColourOn)
{
    buttonLookAndFeel.setColour (juce::TextButton::textColourOnId, textColourOn);
    buttonLookAndFeel.setColour (juce::TextButton::textColourOffId, textColourOff);
    setLookAndFeel (&buttonLookAndFeel);
}

TQ_TextButton::~TQ_TextButton()
{
    // Nothing may be left pointing at the button's look-and-feel once it goes.
    helpBubble.reset();
    // The timer is stopped so that a pending callback cannot create a new bubble while the button
    // is being destroyed.
    stopTimer();
    juce::PopupMenu::dismissAllActiveMenus();
    setLookAndFeel (nullptr);
}

void TQ_TextButton::mouseEnter (const juce::MouseEvent&)
{
    // The button's own enter handling is skipped: resting on it does not highlight it.
    if (helpBubbleEnabled)
        startTimer (helpDelayMs);
}

void TQ_TextButton::mouseExit (const juce::MouseEvent& e)
{
    if (helpBubbleEnabled)
    {
        helpBubble.reset();
        stopTimer();
    }

    // Unlike entering, leaving still runs the base handling.
    juce::TextButton::mouseExit (e);
}

void TQ_TextButton::timerCallback()
{
    if (helpBubbleEnabled)
    {
        // Each firing creates a fresh bubble, which replaces and destroys any earlier one.
        helpBubble = std::make_unique<helpPopupDisplayComponent> (this);
        orvanta::helpbubble::attach (*helpBubble, helpBubbleParent.getComponent());
    }

    // With help disabled, an existing bubble is only pointed again; with no bubble, the timer is
    // simply stopped.
    if (helpBubble != nullptr)
        orvanta::helpbubble::pointAtOwner (*helpBubble, *this, helpText);

    // Stopping the timer here makes it fire once.
    stopTimer();
}
