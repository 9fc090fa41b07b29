/*
 * Tests TQ_TextButton and TQ_ImageButton. Covered here are the text button's fill and frame
 * geometry, its toggle, disabled and pressed colours, and the hover help bubble of both buttons:
 * when it appears, where it sits, its size, and its removal. Also covered are the image button
 * swallowing the mouse wheel and a bubble's timer making its owner drop it. The ButtonTest fixture
 * gives a 600 x 400 window that serves as the bubbles' parent. The help tests drive the sequence
 * directly: mouseEnter starts a pending timer, the message loop is pumped until the bubble exists,
 * and mouseExit removes it.
 */
#include "ControlTestSupport.h"

#include "controls/TQ_ImageButton.h"
#include "controls/TQ_TextButton.h"

#include <cmath>

using namespace controltest;
using orvanta::TQ_ImageButton;

namespace
{
// Used only as the base of the bubble's background colour, at alpha 0xd9.
const juce::Colour panelColour (0xff3f3f3f);
const juce::Colour textColour (0xffebecec);

// Snapshot at scale 1, so pixel coordinates match the component's coordinates.
juce::Image paint (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}

/** Largest alpha of any pixel of the image (how strongly the text was drawn). */
int strongestAlpha (const juce::Image& image)
{
    // Starts at zero, so a fully transparent image gives 0.
    int strongest = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            strongest = juce::jmax (strongest, (int) image.getPixelAt (x, y).getAlpha());

    return strongest;
}

class ButtonTest : public ControlTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first. The window is then sized to hold the buttons and their
        // bubbles.
        ControlTest::SetUp();
        window.setBounds (0, 0, 600, 400);
    }

    juce::Component window;
};
} // namespace

TEST_F (ButtonTest, TextButtonFillLeavesAFrameOfThicknessTenthOfTheCappedSize)
{
    // t = min(min(W - 1, H - 1) * 0.45, 15) * 0.1; the fill covers (t/2 + 0.5, t/2 + 0.5, W - 1 - t, H - 1 - t).
    struct Case
    {
        int width, height;
    };

    for (const auto& c : { Case { 40, 40 }, Case { 400, 100 } })
    {
        TQ_TextButton button (textColour, textColour);
        button.buttonLookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        button.setSize (c.width, c.height);
        const auto shot = paint (button);

        // Worked example for 40 x 40: min(39, 39) * 0.45 = 17.55, capped to 15, so t = 1.5. For
        // 400 x 100, 99 * 0.45 = 44.55 is also capped, giving the same t.
        const float t = juce::jmin (juce::jmin ((float) c.width - 1.0f, (float) c.height - 1.0f) * 0.45f, 15.0f) * 0.1f;
        const float start = t * 0.5f + 0.5f;
        const float endX = start + (float) c.width - 1.0f - t;
        const float endY = start + (float) c.height - 1.0f - t;

        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EXPECT_EQ (shot.getPixelAt (0, 0).getAlpha(), 0);
        // With t = 1.5, start = 1.25, and its ceiling 2 is the first pixel wholly inside the fill,
        // where red appears at 0.9 alpha.
        EXPECT_EQ (shot.getPixelAt ((int) std::ceil (start), (int) std::ceil (start)).getAlpha(),
                   juce::Colours::red.withMultipliedAlpha (0.9f).getAlpha());
        // For 40 x 40, endX = 1.25 + 39 - 1.5 = 38.75, so pixel (37, 37) is the last one checked
        // inside the fill. The outer corner pixels stay transparent.
        EXPECT_EQ (shot.getPixelAt ((int) endX - 1, (int) endY - 1).getAlpha(),
                   juce::Colours::red.withMultipliedAlpha (0.9f).getAlpha());
        EXPECT_EQ (shot.getPixelAt (c.width - 1, c.height - 1).getAlpha(), 0);
    }
}

TEST_F (ButtonTest, FramedToggleShowsFrameInOnColourAndTextInTheStateColour)
{
    // The off colour is the text colour at alpha 0x80, so the text alpha reveals which state
    // colour was used.
    const juce::Colour off (0x80ebecec);
    TQ_TextButton toggle (off, textColour);
    toggle.buttonLookAndFeel.drawOutline = true;
    toggle.buttonLookAndFeel.buttonFont = juce::Font (30.0f, juce::Font::bold);
    toggle.setButtonText ("I");
    toggle.setSize (100, 40);

    const auto offShot = paint (toggle);
    writeSnapshot (offShot, "text-button-framed-off");
    EXPECT_EQ (offShot.getPixelAt (0, 20), textColour) << "frame in the on colour while off";
    // The strongest alpha in the area around the centred "I" equals the off colour's alpha, so the
    // letter is drawn exactly in it.
    EXPECT_EQ (strongestAlpha (offShot.getClippedImage ({ 30, 5, 40, 30 })), off.getAlpha());

    toggle.setToggleState (true, juce::dontSendNotification);
    const auto onShot = paint (toggle);
    writeSnapshot (onShot, "text-button-framed-on");
    EXPECT_EQ (onShot.getPixelAt (0, 20), textColour);
    // Once toggled on, the letter uses the opaque on colour while the frame stays the same.
    EXPECT_EQ (strongestAlpha (onShot.getClippedImage ({ 30, 5, 40, 30 })), 255);
}

TEST_F (ButtonTest, DisabledButtonHalvesTextAndBackgroundAlpha)
{
    juce::Component parent;
    TQ_TextButton filled (textColour, textColour), lettered (textColour, textColour);
    filled.buttonLookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colours::blue);
    lettered.buttonLookAndFeel.buttonFont = juce::Font (30.0f, juce::Font::bold);
    lettered.setButtonText ("I");

    for (auto* b : { &filled, &lettered })
    {
        parent.addAndMakeVisible (*b);
        b->setBounds (0, 0, 100, 40);
    }

    const auto textArea = juce::Rectangle<int> (30, 5, 40, 30);
    EXPECT_EQ (paint (filled).getPixelAt (5, 5).getAlpha(), juce::Colours::blue.withMultipliedAlpha (0.9f).getAlpha());
    EXPECT_EQ (strongestAlpha (paint (lettered).getClippedImage (textArea)), 255);

    parent.setEnabled (false);   // a disabled parent disables its buttons
    // Disabling lowers the fill's alpha factor from 0.9 to 0.5 and halves the text's alpha.
    EXPECT_EQ (paint (filled).getPixelAt (5, 5).getAlpha(), juce::Colours::blue.withMultipliedAlpha (0.5f).getAlpha());
    EXPECT_EQ (strongestAlpha (paint (lettered).getClippedImage (textArea)), textColour.withMultipliedAlpha (0.5f).getAlpha());
}

TEST_F (ButtonTest, PressAndHighlightDrawAWhiteVeil)
{
    TQ_TextButton button (textColour, textColour);
    button.setSize (40, 40);

    juce::Image normal (juce::Image::ARGB, 40, 40, true), down (juce::Image::ARGB, 40, 40, true),
                over (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (normal);
        // The background is drawn straight into bare images, so each state's veil is measured
        // without text or children.
        button.buttonLookAndFeel.drawButtonBackground (g, button, juce::Colour (0x00000000), false, false);
    }
    {
        juce::Graphics g (down);
        button.buttonLookAndFeel.drawButtonBackground (g, button, juce::Colour (0x00000000), false, true);
    }
    {
        juce::Graphics g (over);
        button.buttonLookAndFeel.drawButtonBackground (g, button, juce::Colour (0x00000000), true, false);
    }

    // A transparent background contrasts to a white veil of 0.2 (down) or 0.1 (highlighted).
    EXPECT_EQ (normal.getPixelAt (20, 20).getAlpha(), 0);
    // 0.2 * 255 = 51 and 0.1 * 255 = 25.5, which is why the highlighted case allows 26 within 1.
    EXPECT_NEAR (down.getPixelAt (20, 20).getAlpha(), 51, 1);
    EXPECT_NEAR (over.getPixelAt (20, 20).getAlpha(), 26, 1);
}

TEST_F (ButtonTest, TextButtonHelpAppearsBelowAfterTheDelayAndGoesOnExit)
{
    TQ_TextButton button (textColour, textColour);
    window.addAndMakeVisible (button);
    button.setBounds (100, 50, 40, 40);
    button.helpText = "Next Preset";

    // Help off: entering starts nothing.
    button.mouseEnter (centreEvent (button));
    // While helpBubbleEnabled is false, entering starts no pending help.
    EXPECT_FALSE (button.isHelpPending());

    button.helpBubbleEnabled = true;
    button.helpBubbleParent = &window;
    // Colours are set on the button's own look-and-feel, which the bubble uses, as checked below.
    button.buttonLookAndFeel.setColour (juce::BubbleComponent::backgroundColourId, panelColour.withAlpha ((juce::uint8) 0xd9));
    button.buttonLookAndFeel.setColour (juce::BubbleComponent::outlineColourId, textColour.withAlpha ((juce::uint8) 0xd9));
    button.buttonLookAndFeel.setColour (juce::TooltipWindow::textColourId, textColour.withAlpha ((juce::uint8) 0xd9));

    // Leaving before the delay: no bubble.
    button.mouseEnter (centreEvent (button));
    EXPECT_TRUE (button.isHelpPending());
    button.mouseExit (centreEvent (button));
    EXPECT_FALSE (button.isHelpPending());
    // Pumping messages after the exit shows no bubble arrives late.
    pumpPending (50);
    EXPECT_EQ (button.helpBubble, nullptr);

    // Resting: one bubble, below the button, in the window; the timer stops after it.
    button.mouseEnter (centreEvent (button));
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr; }));
    auto* bubble = button.helpBubble.get();
    // Once the bubble is shown, nothing is pending any more.
    EXPECT_FALSE (button.isHelpPending());
    EXPECT_EQ (bubble->getParentComponent(), &window);
    EXPECT_TRUE (bubble->isVisible());
    EXPECT_EQ (bubble->text, "Next Preset");
    EXPECT_EQ (&bubble->getLookAndFeel(), &button.buttonLookAndFeel);

    int w = 0, h = 0;
    bubble->getContentSize (w, h);
    // Content width is the text width in a 24-point font, rounded up, plus 18. The height is fixed
    // at 38, and the bubble adds 30 to each dimension.
    EXPECT_EQ (w, (int) std::ceil (juce::Font (24.0f).getStringWidthFloat ("Next Preset")) + 18);
    EXPECT_EQ (h, 38);
    EXPECT_EQ (bubble->getWidth(), w + 30);
    EXPECT_EQ (bubble->getHeight(), h + 30);
    EXPECT_EQ (bubble->getY(), button.getBottom() - 5) << "its box starts 10 px below the button";
    EXPECT_NEAR (bubble->getBounds().getCentreX(), button.getBounds().getCentreX(), 1);

    const auto shot = window.createComponentSnapshot (bubble->getBounds(), true, 1.0f);
    writeSnapshot (shot, "help-bubble-text-button");

    button.mouseExit (centreEvent (button));
    EXPECT_EQ (button.helpBubble, nullptr);
    // Only the button remains in the window.
    EXPECT_EQ (window.getNumChildComponents(), 1) << "the bubble left the window";
}

TEST_F (ButtonTest, EmptyHelpTextStillShowsAnEighteenPixelBubble)
{
    TQ_TextButton button (textColour, textColour);
    window.addAndMakeVisible (button);
    button.setBounds (100, 50, 40, 40);
    button.helpBubbleEnabled = true;
    button.helpBubbleParent = &window;

    button.mouseEnter (centreEvent (button));
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr; }));

    int w = 0, h = 0;
    button.helpBubble->getContentSize (w, h);
    // Empty text has zero width, leaving just the 18 of padding.
    EXPECT_EQ (w, 18);
    button.mouseExit (centreEvent (button));
}

TEST_F (ButtonTest, ImageButtonHelpGoesAboveInItsOwnFontAndIsRebuiltAfterAClick)
{
    TQ_ImageButton button;
    window.addAndMakeVisible (button);
    button.setBounds (200, 200, 60, 40);
    // Default state: the image button takes keyboard focus and its parameterIndex starts at 0.
    EXPECT_TRUE (button.getWantsKeyboardFocus());
    EXPECT_EQ (button.parameterIndex, 0);

    // Without help no timer runs.
    button.mouseEnter (centreEvent (button));
    // An interval of 0 means no help timer is running.
    EXPECT_EQ (button.getHelpTimerInterval(), 0);
    button.mouseExit (centreEvent (button));

    button.helpBubbleEnabled = true;
    button.helpBubbleParent = &window;
    button.helpFont = juce::Font (20.0f, juce::Font::bold);
    button.helpText = "Echo";

    button.mouseEnter (centreEvent (button));
    EXPECT_EQ (button.getHelpTimerInterval(), TQ_ImageButton::helpDelayMs);
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr; }));

    auto* first = button.helpBubble.get();
    EXPECT_EQ (first->font, button.helpFont);
    // Above the button, the bubble's bottom edge sits 5 px below the button's top.
    EXPECT_EQ (first->getBottom(), button.getY() + 5) << "placement 0 puts it above";
    int w = 0, h = 0;
    first->getContentSize (w, h);
    // Worked example: (int) (20 * 1.6) = 32, so the height follows the help font.
    EXPECT_EQ (h, (int) (20.0f * 1.6f));

    // A release while the bubble shows rebuilds it 100 ms later with the text of that moment.
    button.mouseDown (centreEvent (button, juce::ModifierKeys::leftButtonModifier));
    // A press and release while the bubble shows switches the timer to the shorter rebuild
    // interval.
    button.mouseUp (centreEvent (button));
    EXPECT_EQ (button.getHelpTimerInterval(), TQ_ImageButton::helpRebuildMs);
    button.helpText = "Reverb";   // what the window's refresh writes after the switch
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr && button.helpBubble->text == "Reverb"; }));
    // The timer stops once the rebuilt bubble is up.
    EXPECT_EQ (button.getHelpTimerInterval(), 0);

    // Counting bubbles in the window shows the old one was removed rather than a second one added.
    int bubbles = 0;
    for (auto* child : window.getChildren())
        bubbles += dynamic_cast<TQ_ImageButton::buttonPopupDisplayComponent*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (bubbles, 1) << "the old bubble was replaced";

    button.mouseExit (centreEvent (button));
    EXPECT_EQ (button.helpBubble, nullptr);
    EXPECT_EQ (button.getHelpTimerInterval(), 0);
}

TEST_F (ButtonTest, ImageButtonSwallowsTheWheel)
{
    struct WheelWatcher : public juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    } parent;

    TQ_ImageButton button;
    juce::ImageButton plain;
    parent.addAndMakeVisible (button);
    parent.addAndMakeVisible (plain);

    // The handler is called directly, so any count on the parent comes only from the button
    // passing the event on.
    button.mouseWheelMove (centreEvent (button), wheelStep (1.0f));
    EXPECT_EQ (parent.wheels, 0);
    plain.mouseWheelMove (centreEvent (plain), wheelStep (1.0f));
    EXPECT_EQ (parent.wheels, 1) << "a plain image button passes it on";
}

TEST_F (ButtonTest, BubbleAsksItsOwnerToDeleteIt)
{
    TQ_TextButton textButton (textColour, textColour);
    TQ_ImageButton imageButton;

    for (juce::Component* owner : { (juce::Component*) &textButton, (juce::Component*) &imageButton })
    {
        window.addAndMakeVisible (*owner);
        owner->setBounds (50, 50, 40, 40);
    }

    // Bubbles are built straight onto each owner, with no hover needed, so their timer callbacks
    // can be run by hand.
    textButton.helpBubble = std::make_unique<TQ_TextButton::helpPopupDisplayComponent> (&textButton);
    imageButton.helpBubble = std::make_unique<TQ_ImageButton::buttonPopupDisplayComponent> (&imageButton);

    textButton.helpBubble->timerCallback();
    imageButton.helpBubble->timerCallback();
    // After its own timer callback, each bubble has been released by its owner.
    EXPECT_EQ (textButton.helpBubble, nullptr);
    EXPECT_EQ (imageButton.helpBubble, nullptr);
}
