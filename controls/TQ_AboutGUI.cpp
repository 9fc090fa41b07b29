/*
 * Builds the about panel and the overlay that shows it. The panel sets up four labels and an owned
 * close button in its constructor, fills them from its static text builders, and paints a rounded
 * box with the logo when the picture loads; its close button hides whichever component is its
 * parent. The overlay fills itself with a translucent black, holds the panel at a fixed 570 x 680
 * and recentres it on every resize.
 */
#include "controls/TQ_AboutGUI.h"

#include "controls/PluginPictures.h"
#include "services/ProductNames.h"

namespace orvanta
{
namespace
{
const juce::Colour panelFill (0xff393a3c);

void setUpLabel (juce::Label& label, const char* componentName, juce::Font font, juce::Justification justification)
{
    label.setName (componentName);
    label.setFont (font);
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
}
} // namespace

//==============================================================================
TQ_AboutGUI::TQ_AboutGUI()
    : closeButton (std::make_unique<TQ_TextButton> (juce::Colours::transparentBlack, juce::Colours::white)),
      logo (pictures::load (PictureId::aboutLogo))
{
    setUpLabel (contentLabel, "about_contentBox", juce::Font (20.0f), juce::Justification::centredLeft);
    contentLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    contentLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);

    setUpLabel (titleLabel, "about_title", juce::Font (24.0f, juce::Font::bold), juce::Justification::centred);
    setUpLabel (versionLabel, "about_versionLabel", juce::Font (20.0f), juce::Justification::centred);
    setUpLabel (footerLabel, "about_footerLabel", juce::Font (20.0f), juce::Justification::centred);

    for (auto* label : { &titleLabel, &versionLabel, &footerLabel })
    {
        label->setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
        label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    }

    for (auto* label : { &contentLabel, &titleLabel, &versionLabel, &footerLabel })
        addAndMakeVisible (label);

    closeButton->setName ("about_closeButton");
    closeButton->setButtonText ("x");
    closeButton->buttonLookAndFeel.buttonFont = juce::Font (24.0f);
    closeButton->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    closeButton->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    closeButton->addListener (this);
    addAndMakeVisible (closeButton.get());

    setAboutTexts();
}

TQ_AboutGUI::~TQ_AboutGUI()
{
    closeButton->removeListener (this);
}

void TQ_AboutGUI::setAboutTexts()
{
    titleLabel.setText (product::displayName, juce::dontSendNotification);
    versionLabel.setText (versionText(), juce::dontSendNotification);
    contentLabel.setText (descriptionText(), juce::dontSendNotification);
    footerLabel.setText (footerText(), juce::dontSendNotification);
}

juce::String TQ_AboutGUI::versionText()
{
    // Lines are joined with "\r\n": the version, the build identifier in parentheses, then the
    // framework version.
    return juce::String ("v") + product::versionText + "\r\n(" + buildIdentifier + ")"
           + "\r\nFramework version: " + frameworkVersion;
}

juce::String TQ_AboutGUI::descriptionText()
{
    return juce::String ("Analog/digital modeled vintage echo reverb.")
           + "\r\n\r\n" + "Concept, DSP, programming and GUI: the Orvanta development team."
           + "\r\n\r\n" + "For the terms of use of " + product::displayName
           + " and for support, please visit the Orvanta website.";
}

juce::String TQ_AboutGUI::footerText()
{
    // The literal holds UTF-8 bytes, so it is read with fromUTF8.
    return juce::String::fromUTF8 ("\xc2\xa9 Orvanta. All rights reserved.");
}

void TQ_AboutGUI::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (0.5f);

    g.setColour (panelFill);
    g.fillRoundedRectangle (r, 12.0f);
    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (r, 12.0f, 3.0f);

    // load gives a null image for missing data, so the panel then draws without a logo.
    if (logo.isValid())
    {
        g.setOpacity (1.0f);
        // Centred on the box: the width is halved in integers first, so with a 570 wide panel and
        // a 200 px logo x = 285 - 100 = 185; the top sits 20 px down.
        g.drawImageAt (logo, (int) (r.getCentreX() - (float) (logo.getWidth() / 2)), 20);
    }
}

void TQ_AboutGUI::resized()
{
    const int w = getWidth();

    // Fixed rows for the 680-high panel: title at 100, version 36 below it at 136, content from
    // 200 to 520, footer at 640.
    titleLabel.setBounds (0, 100, w, 30);
    versionLabel.setBounds (0, titleLabel.getY() + 36, w, 60);
    contentLabel.setBounds (10, 200, w - 10, 320);
    footerLabel.setBounds (0, 640, w, 30);
    closeButton->setBounds (w - 50, 0, 48, 48);
}

void TQ_AboutGUI::buttonClicked (juce::Button* button)
{
    if (button != closeButton.get())
        return;

    // Hides the parent, the overlay, rather than the panel, so the whole dark layer goes; with no
    // parent nothing happens.
    if (auto* overlay = getParentComponent())
        overlay->setVisible (false);
}

//==============================================================================
TQ_NewAboutComponent::TQ_NewAboutComponent()
{
    addAndMakeVisible (aboutPanel);
    aboutPanel.setSize (panelWidth, panelHeight);
}

TQ_NewAboutComponent::~TQ_NewAboutComponent()
{
    // Clears any look-and-feel set on the overlay from outside before it is destroyed.
    setLookAndFeel (nullptr);
}

void TQ_NewAboutComponent::paint (juce::Graphics& g)
{
    // Black with alpha 0x33 (about 20 %), so the window stays visible under it.
    g.fillAll (juce::Colour (0x33000000));
}

void TQ_NewAboutComponent::resized()
{
    // Recentres the fixed-size panel: in a 1000 x 800 overlay it goes to (215, 60).
    aboutPanel.setBounds (getLocalBounds().withSizeKeepingCentre (panelWidth, panelHeight));
}
} // namespace orvanta
