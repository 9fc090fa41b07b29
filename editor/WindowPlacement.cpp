#include "editor/TQ_Lunaport_Window.h"

#include "controls/PluginFonts.h"
#include "editor/WindowLayout.h"

// The window is laid out once, in its own 2264 x 802 design units; the editor scales it.
// Every position comes from the layout table in WindowLayout.h, which the artwork
// generator engraves the panel from, so controls sit exactly over their engravings.

namespace wc = orvanta::windowcontrols;
namespace layout = orvanta::layout;

namespace
{
juce::Rectangle<int> toRectangle (const layout::Rect& r)
{
    return { r.x, r.y, r.w, r.h };
}

juce::Rectangle<int> boundsOf (std::string_view key)
{
    return toRectangle (layout::boundsOf (key));
}

/** Strip controls take their position from the table and their size from their own strip's
    frame, scaled like the artwork and truncated toward zero. */
juce::Rectangle<int> stripBounds (std::string_view key, int frameWidth, int frameHeight)
{
    const auto r = layout::boundsOf (key);
    return { r.x, r.y, (int) ((float) frameWidth * layout::artworkScale), (int) ((float) frameHeight * layout::artworkScale) };
}

/** y that centres a box of height `height` on `anchor` (integer halves, truncated). */
int centredOn (const juce::Rectangle<int>& anchor, int height)
{
    return anchor.getY() + anchor.getHeight() / 2 - height / 2;
}
} // namespace

void TQ_Lunaport_Window::resized()
{
    aboutOverlay.setBounds (boundsOf ("aboutOverlay"));
    placeLogo();
    placeHeader();
    placeBackground();
    placeStripControls();
    placeImageButtons();
    placeBottomBar();
}

void TQ_Lunaport_Window::placeLogo()
{
    if (logo == nullptr)
        return;

    const auto targetWidth = 0.24f * (float) logo->getWidth();
    const auto targetHeight = 0.24f * (float) logo->getHeight();

    if (! (targetWidth > 0.0f && targetHeight > 0.0f))
        return;

    const auto origin = layout::boundsOf ("logo");
    const auto drawable = logo->getDrawableBounds();

    if (drawable.getWidth() <= 0.0f || drawable.getHeight() <= 0.0f)
    {
        logo->setTransform ({});
        return;
    }

    const auto k = juce::jmin (targetWidth / drawable.getWidth(), targetHeight / drawable.getHeight());
    const auto x = (targetWidth - drawable.getWidth() * k) / 2.0f + (float) origin.x - drawable.getX() * k;
    const auto y = (targetHeight - drawable.getHeight() * k) / 2.0f + (float) origin.y - drawable.getY() * k;

    logo->setTransform (juce::AffineTransform::scale (k).translated (x, y));
}

void TQ_Lunaport_Window::placeHeader()
{
    mainMenu.setBounds (boundsOf ("logoMenu"));
    presetMenu.setBounds (boundsOf ("presetMenu"));

    for (size_t i = 0; i < wc::presetButtons.size(); ++i)
    {
        const auto& spec = wc::presetButtons[i];
        auto& button = *presetButtons[i];
        button.buttonLookAndFeel.buttonFont = fontFor (spec.face, spec.layoutFontHeight);
        button.setBounds (boundsOf (spec.name));
    }

    if (processor.newsfeedProcessor.newsfeedEnabled)
        newsButton->setBounds (boundsOf ("newsButton"));

    versionLabel.setFont (orvanta::fonts::regular (wc::versionFontHeight));
    versionLabel.setBounds (boundsOf ("pluginVersion"));
}

void TQ_Lunaport_Window::placeBackground()
{
    pluginBackground.image = backgroundImage;
    pluginBackground.scale = layout::artworkScale;
    pluginBackground.repaint();
    pluginBackground.setBounds (0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
    pluginBackground.toBack();
}

void TQ_Lunaport_Window::placeStripControls()
{
    for (auto* display : animationList)
        display->setBounds (stripBounds (display->getName().toStdString(), display->frameWidth, display->frameHeight));

    for (auto* knob : knobList)
        knob->setBounds (stripBounds (knob->getName().toStdString(), knob->frameWidth, knob->frameHeight));
}

void TQ_Lunaport_Window::placeImageButtons()
{
    for (auto* button : imageButtonList)
        button->setBounds (boundsOf (button->getName().toStdString()));
}

void TQ_Lunaport_Window::placeBottomBar()
{
    // Knobs first, then each caption beside its knob, centred on it vertically.
    for (int i = 0; i < wc::colourKnobCount; ++i)
        colourKnobs[(size_t) i]->setBounds (boundsOf ("colourKnob" + std::to_string (i + 1)));

    ageKnob->setBounds (boundsOf ("ageKnob"));

    for (size_t i = 0; i < captionLabels.size(); ++i)
    {
        auto& caption = captionLabels[i];
        auto r = boundsOf ("caption" + std::to_string (i + 1));

        caption.setFont (orvanta::fonts::regular (wc::captionFontHeight));
        caption.setBounds (r.withY (centredOn (bottomBarKnob ((int) i)->getBounds(), r.getHeight())));
    }

    for (auto* toggle : { fullStereoButton.get(), echoOnlyButton.get() })
    {
        toggle->buttonLookAndFeel.buttonFont = orvanta::fonts::regular (wc::toggleFontHeight);
        const auto r = boundsOf (toggle->getName().toStdString());
        toggle->setBounds (r.withY (centredOn (colourKnobs[0]->getBounds(), r.getHeight())));
    }
}
