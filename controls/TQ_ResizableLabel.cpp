/*
 * Paints the caption label through its own drawing object, which the label's paint calls directly.
 * That object fills the background, draws the text fitted into the area inside the border on at
 * most two lines, and draws a one-pixel outline. While the label is being edited, the text is left
 * to the standard editor that createEditorComponent returns.
 */
#include "controls/TQ_ResizableLabel.h"

void TQ_ResizableLabel::TQ_ResizableLabelLAF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        // A disabled label draws its text and outline at half their alpha.
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (getLabelFont (label));

        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        // A minimum horizontal scale of 0 lets long text squeeze to any width.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), 2, 0.0f);

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds(), 1);
}

//==============================================================================
TQ_ResizableLabel::TQ_ResizableLabel (const juce::String& name, const juce::String& text)
{
    setName (name);
    setText (text, juce::dontSendNotification);
}

TQ_ResizableLabel::~TQ_ResizableLabel() = default;

void TQ_ResizableLabel::paint (juce::Graphics& g)
{
    labelLookAndFeel.drawLabel (g, *this);
}

juce::TextEditor* TQ_ResizableLabel::createEditorComponent()
{
    return juce::Label::createEditorComponent();
}
