// Paints the controls side by side into PNG files in the test output folder, for a reviewer
// to look at. The knob strip here is drawn on the fly (the product's artwork is built
// elsewhere), so the picture shows the controls' behaviour, not the final look.

#include "ControlTestSupport.h"

#include "controls/FilmStripKnob.h"
#include "controls/PluginFonts.h"
#include "controls/TQ_Animation.h"
#include "controls/TQ_ColorKnob.h"
#include "controls/TQ_PresetMenu.h"
#include "controls/TQ_ResizableLabel.h"
#include "controls/TQ_TextButton.h"
#include "controls/TQ_VX417_AgeKnob.h"

using namespace controltest;

namespace
{
const juce::Colour panelColour (0xff3f3f3f);
// textColour and backgroundColour are the two colours handed to the knobs, captions and buttons
// below, and backgroundColour also fills the panel.
const juce::Colour textColour (0xffebecec);
const juce::Colour backgroundColour (0xff171819);

/** A plain 128-frame knob strip: a grey cap with a light pointer turning from 1.2 pi to
    2.8 pi. */
juce::Image drawnKnobStrip (int size)
{
    // The strip stacks 128 square frames top to bottom, so frame i covers rows i * size to (i + 1)
    // * size - 1; the last argument clears the image so everything outside each cap stays
    // transparent.
    juce::Image strip (juce::Image::ARGB, size, size * 128, true);
    juce::Graphics g (strip);

    for (int i = 0; i < 128; ++i)
    {
        // Each frame is inset by 4 px so the 2 px outline, which straddles the ellipse edge, stays
        // inside its own square and does not bleed into the next frame.
        const auto frame = juce::Rectangle<float> (0.0f, (float) (i * size), (float) size, (float) size).reduced (4.0f);
        g.setColour (juce::Colour (0xff2a2c2e));
        g.fillEllipse (frame);
        g.setColour (juce::Colour (0xff8a8d90));
        g.drawEllipse (frame, 2.0f);

        // The angle rises linearly from 1.2 pi at frame 0 to 2.8 pi at frame 127; frame 64 gives
        // about 2.006 pi, so the middle of the strip points almost straight up.
        const float angle = juce::MathConstants<float>::pi * (1.2f + 1.6f * (float) i / 127.0f);
        juce::Path pointer;
        // The pointer is built around the origin and points upward, from 0.45 to 0.15 of the frame
        // height above the centre, so the rotation turns it about the cap's centre before the
        // translation moves it onto the cap.
        pointer.addRoundedRectangle (-2.0f, -frame.getHeight() * 0.45f, 4.0f, frame.getHeight() * 0.3f, 2.0f);
        g.setColour (textColour);
        g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (frame.getCentre()));
    }

    return strip;
}

/** A 5-frame meter strip: frame k lights k of four bars. */
juce::Image drawnMeterStrip()
{
    const int w = 80, h = 24;
    // Five 80 x 24 frames stacked vertically make a 120 px tall image.
    juce::Image strip (juce::Image::ARGB, w, h * 5, true);
    juce::Graphics g (strip);

    for (int frame = 0; frame < 5; ++frame)
        for (int bar = 0; bar < 4; ++bar)
        {
            // A bar is lit when its index is below the frame number: frame 0 lights none, frame 2
            // lights bars 0 and 1, and frame 4 lights all four.
            g.setColour (bar < frame ? juce::Colour (0xffe0a030) : juce::Colour (0xff3a3020));
            // Bars are 15 px wide at a 19 px pitch from x = 4, so bar 3 ends at 4 + 57 + 15 = 76,
            // which leaves the same 4 px margin on the right of the 80 px frame.
            g.fillRect (4 + bar * 19, frame * h + 4, 15, h - 8);
        }

    return strip;
}

class GallerySnapshotTest : public ControlTest
{
protected:
    // Writes the image and then reads the file back, so a failed or truncated write shows up as an
    // invalid image or a different size. The assertion stops the test before the bounds of an
    // invalid image are compared.
    void expectWritten (const juce::Image& image, const juce::String& name)
    {
        const auto file = writeSnapshot (image, name);
        const auto readBack = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (readBack.isValid()) << file.getFullPathName();
        EXPECT_EQ (readBack.getBounds(), image.getBounds());
    }
};
} // namespace

TEST_F (GallerySnapshotTest, FrontPanelControls)
{
    WindowLookAndFeel lookAndFeel;

    struct Panel : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (backgroundColour); }
    } panel;
    // Children that have no look-and-feel of their own take this one from the panel. It is cleared
    // at the end so no component still points at it when the locals go out of scope.
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (760, 300);

    // All three knobs share one strip.
    const auto strip = drawnKnobStrip (90);
    juce::OwnedArray<orvanta::FilmStripKnob> knobs;

    for (int i = 0; i < 3; ++i)
    {
        // Each knob is bound to a parameter four indices after the previous one: kINLEV, kINLEV +
        // 4 and kINLEV + 8.
        auto* knob = knobs.add (new orvanta::FilmStripKnob (strip, param (ParamIndex::kINLEV + i * 4)));
        panel.addAndMakeVisible (knob);
        knob->setBounds (20 + i * 110, 80, 90, 90);
        knob->createValuePopups (panel);
        knob->setRange (0.0, 1.0, 0.0);
        // The values are 0.1, 0.5 and 0.9, so the three knobs show three clearly different pointer
        // positions.
        knob->setValue (0.1 + 0.4 * i, juce::dontSendNotification);
    }

    knobs[1]->mouseEnter (centreEvent (*knobs[1]));   // shows its value bubble

    orvanta::TQ_ColorKnob colourKnob (backgroundColour, textColour, param (ParamIndex::kMIX));
    orvanta::TQ_VX417_AgeKnob ageKnob (backgroundColour, textColour, param (ParamIndex::kAGE), param (ParamIndex::kBRKTAP));
    colourKnob.colourKnobLookAndFeel.knobStyle = 2;
    ageKnob.colourKnobLookAndFeel.knobStyle = 2;

    // Casting both knobs to juce::Slider* lets a single initializer list hold two different knob
    // classes.
    for (auto* k : { (juce::Slider*) &colourKnob, (juce::Slider*) &ageKnob })
    {
        panel.addAndMakeVisible (k);
        k->setRange (0.0, 1.0, 0.0);
    }

    colourKnob.setBounds (360, 230, 40, 40);
    colourKnob.setValue (0.8, juce::dontSendNotification);
    ageKnob.setBounds (520, 230, 40, 40);
    ageKnob.setValue (0.25, juce::dontSendNotification);

    TQ_ResizableLabel mixCaption ({}, "MIX"), ageCaption ({}, "AGE");
    for (auto* caption : { &mixCaption, &ageCaption })
    {
        panel.addAndMakeVisible (caption);
        caption->setFont (orvanta::fonts::bold (20.0f));
        caption->setColour (juce::Label::textColourId, textColour);
    }
    mixCaption.setBounds (405, 235, 100, 30);
    ageCaption.setBounds (565, 235, 100, 30);

    // The first colour is textColour at alpha 0x80, which is 128 of 255.
    TQ_TextButton fullStereo (textColour.withAlpha ((juce::uint8) 0x80), textColour);
    TQ_TextButton echoOnly (textColour.withAlpha ((juce::uint8) 0x80), textColour);
    TQ_TextButton hq (textColour.withAlpha ((juce::uint8) 0x80), textColour);
    fullStereo.setButtonText ("FULL STEREO");
    echoOnly.setButtonText ("ECHO ONLY");
    hq.setButtonText ("HQ");
    fullStereo.buttonLookAndFeel.drawOutline = true;
    echoOnly.buttonLookAndFeel.drawOutline = true;
    // Only FULL STEREO is toggled on, so the snapshot shows an on button and an off button, both
    // outlined, side by side.
    fullStereo.setToggleState (true, juce::dontSendNotification);
    fullStereo.buttonLookAndFeel.buttonFont = orvanta::fonts::regular (16.0f);
    echoOnly.buttonLookAndFeel.buttonFont = orvanta::fonts::regular (16.0f);
    hq.buttonLookAndFeel.buttonFont = orvanta::fonts::bold (18.0f);

    panel.addAndMakeVisible (fullStereo);
    panel.addAndMakeVisible (echoOnly);
    panel.addAndMakeVisible (hq);
    fullStereo.setBounds (20, 230, 140, 36);
    echoOnly.setBounds (180, 230, 140, 36);
    hq.setBounds (690, 20, 50, 30);

    // Named and coloured as the window does it; its look-and-feel draws no arrow, whatever
    // the arrow colour says.
    orvanta::TQ_PresetMenu presetBox;
    panel.addAndMakeVisible (presetBox);
    presetBox.setName ("presetMenu");
    presetBox.setLookAndFeel (&lookAndFeel);
    presetBox.setJustificationType (juce::Justification::centred);
    presetBox.setBounds (380, 20, 280, 34);
    presetBox.setColour (juce::ComboBox::textColourId, textColour);
    presetBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    presetBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    presetBox.setColour (juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);
    presetBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffececec));
    // The text is not one of the box's items. It is set directly and sends no notification.
    presetBox.setText ("00 - INIT*", juce::dontSendNotification);

    // The frame count of 5 matches the number of frames drawn by drawnMeterStrip.
    TQ_Animation meter (drawnMeterStrip(), 5);
    panel.addAndMakeVisible (meter);
    meter.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    meter.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // In the range -30 to 0, the value -10 lies two thirds of the way up.
    meter.setRange (-30.0, 0.0, 0.25);
    meter.setValue (-10.0, juce::dontSendNotification);
    meter.setBounds (380, 100, 160, 48);

    // Passing true includes the children, and the scale of 1 makes the image exactly 760 x 300,
    // the size of the panel.
    const auto shot = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    expectWritten (shot, "gallery-front-panel");

    // The knobs are deleted while the panel and the strip still exist, and both look-and-feel
    // pointers are reset before the locals are destroyed.
    knobs.clear();
    presetBox.setLookAndFeel (nullptr);
    panel.setLookAndFeel (nullptr);
}

TEST_F (GallerySnapshotTest, KnobMenus)
{
    orvanta::TQ_ColorKnob colourKnob (backgroundColour, textColour, param (ParamIndex::kMIX));
    orvanta::TQ_VX417_AgeKnob ageKnob (backgroundColour, textColour, param (ParamIndex::kAGE), param (ParamIndex::kBRKTAP));
    // The parameter value and the locked flag are set before the menus are built, so the age
    // knob's menu is drawn in that state.
    param (ParamIndex::kBRKTAP)->setValue (1.0f);
    ageKnob.locked = true;

    // Renders a menu into an image without opening a popup window. The first pass adds up the row
    // heights, using 10 px for a separator and itemHeight for any other row; the second pass draws
    // each row. For example, three items and one separator at itemHeight 24 give 82 px, and the
    // image is 90 px high with a 4 px margin above and below.
    auto drawMenu = [] (juce::LookAndFeel& lookAndFeel, const juce::PopupMenu& menu, int itemHeight)
    {
        const int width = 320;
        int height = 0;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            height += it.getItem().isSeparator ? 10 : itemHeight;

        juce::Image image (juce::Image::ARGB, width, height + 8, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, width, height + 8);

        int y = 4;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            const int h = item.isSeparator ? 10 : itemHeight;
            // Only the item whose ID is 1 is drawn highlighted. Each row is drawn with no shortcut
            // text, no icon and no text colour.
            lookAndFeel.drawPopupMenuItem (g, { 0, y, width, h }, item.isSeparator, item.isEnabled, item.itemID == 1,
                                           item.isTicked, false, item.text, {}, nullptr, nullptr);
            y += h;
        }

        return image;
    };

    // The colour knob's menu is drawn with 44 px rows and the age knob's menu with 24 px rows.
    expectWritten (drawMenu (colourKnob.colourKnobLookAndFeel, colourKnob.createLockMenu(), 44), "gallery-colour-knob-menu");
    expectWritten (drawMenu (ageKnob.colourKnobLookAndFeel, ageKnob.createLockMenu(), 24), "gallery-age-knob-menu");
}
