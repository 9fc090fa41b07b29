/*
 * Draws the hover help bubble and puts it on screen. HelpBubbleComponent sizes its content from
 * `text` and `font` through helpbubble::getTextBoxSize, and paints that text on one centred line.
 * drawRoundedBubble supplies the body drawn around it by the look-and-feel. An owner shows a new
 * bubble with attach, then aims it with pointAtOwner, which sets the text before positioning so
 * the bubble is sized for the new text.
 */
#include "controls/HelpBubble.h"

#include <cmath>

namespace orvanta
{
void drawRoundedBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Rectangle<float>& body)
{
    juce::Path box;
    box.addRoundedRectangle (body, 6.0f);

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (box);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (box, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
HelpBubbleComponent::HelpBubbleComponent (juce::Component* ownerComponent)
    : owner (ownerComponent)
{
    setAlwaysOnTop (true);
    setAllowedPlacement (juce::BubbleComponent::below);

    // Borrowing the owner's look-and-feel makes the bubble's body and colours match the owner. The
    // destructor sets it back to null before the bubble is destroyed.
    if (owner != nullptr)
        setLookAndFeel (&owner->getLookAndFeel());
}

HelpBubbleComponent::~HelpBubbleComponent()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void HelpBubbleComponent::getContentSize (int& width, int& height)
{
    helpbubble::getTextBoxSize (font, text, width, height);
}

void HelpBubbleComponent::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner != nullptr ? owner->findColour (juce::TooltipWindow::textColourId, true)
                                  : findColour (juce::TooltipWindow::textColourId));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
}

void HelpBubbleComponent::timerCallback()
{
    stopTimer();
    releaseFromOwner();   // deletes this bubble: nothing may follow
}

namespace helpbubble
{
void getTextBoxSize (const juce::Font& font, const juce::String& text, int& width, int& height)
{
    // Example: a 24 px font and text 100.3 px wide give a width of 101 + 18 = 119 and a height of
    // 38.4, truncated to 38.
    width = (int) std::ceil (font.getStringWidthFloat (text)) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void attach (juce::Component& bubble, juce::Component* parent)
{
    if (parent != nullptr)
        parent->addChildComponent (bubble);
    else
        bubble.addToDesktop (0);

    bubble.setVisible (true);
}

void pointAtOwner (HelpBubbleComponent& bubble, juce::Component& owner, const juce::String& text)
{
    bubble.text = text;
    bubble.setPosition (&owner, HelpBubbleComponent::distanceFromOwner, HelpBubbleComponent::arrowLength);
    bubble.repaint();
}
} // namespace helpbubble
} // namespace orvanta
