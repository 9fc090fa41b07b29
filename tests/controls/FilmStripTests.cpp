/*
 * Tests that the film-strip controls pick and paint the frame their value selects, take frame
 * geometry from integer division of the strip, draw nothing without an image, and leave their
 * value alone under pointer, wheel and key input. A last test checks that the scaled background
 * image is drawn from the top-left corner and clipped. Each control is built from a numbered
 * strip, given a range and a value without notification, and then both its frame index and the
 * frame that paintedFrame reads back from a paint are compared with the expected frame.
 */
#include "ControlTestSupport.h"

#include "controls/FilmStripKnob.h"
#include "controls/TQ_Animation.h"
#include "controls/TQ_ScaledImage.h"

using namespace controltest;

namespace
{
// One row of the table: the strip's frame count, the slider range and step, the value that is set,
// and the frame it must select.
struct FrameCase
{
    int frames;
    // An interval of 0 leaves the slider continuous, as JUCE's setRange treats it.
    double minimum, maximum, interval;
    double value;
    int expectedFrame;
};

// The displays as the window configures them, and the knob's 128 frames over 0..1.
const FrameCase frameCases[] = {
    { 128, 0.0, 1.0, 0.0, 0.0, 0 },
    { 128, 0.0, 1.0, 0.0, 0.5, 63 },            // 127 * 0.5 = 63.5, truncated
    { 128, 0.0, 1.0, 0.0, 0.999, 126 },
    { 128, 0.0, 1.0, 0.0, 1.0, 127 },
    { 5, -30.0, 0.0, 0.25, 0.0, 4 },           // meter: last frame only at 0 dB
    { 5, -30.0, 0.0, 0.25, -0.25, 3 },
    { 5, -30.0, 0.0, 0.25, -7.5, 3 },
    { 5, -30.0, 0.0, 0.25, -7.75, 2 },
    { 5, -30.0, 0.0, 0.25, -22.5, 1 },
    { 5, -30.0, 0.0, 0.25, -22.75, 0 },
    { 5, -30.0, 0.0, 0.25, -60.0, 0 },         // below the range: held at the bottom
    { 8, 0.0, 1.0, 1.0 / 7.0, 3.0 / 7.0, 3 },  // program display, one frame per program
    { 8, 0.0, 1.0, 1.0 / 7.0, 1.0, 7 },
    { 4, 0.0, 1.0, 1.0 / 3.0, 0.6666667, 2 },  // dry/echo display
    { 4, 0.0, 1.0, 0.0, 0.5, 1 },              // halfway: (4 - 1) / 2 truncated
    { 2, 0.0, 1.0, 1.0, 0.0, 0 },              // power light: lit only at the top
    { 2, 0.0, 1.0, 1.0, 1.0, 1 },
};
} // namespace

TEST (FilmStripFrames, DisplayShowsTheFrameItsValueSelects)
{
    // The expected frames fit proportion * (frames - 1), truncated. For the meter, -7.5 dB gives
    // 22.5 / 30 * 4 = 3.0, so frame 3. For -7.75 dB it gives 22.25 / 30 * 4 = 2.97, which
    // truncates to frame 2.
    for (const auto& c : frameCases)
    {
        // The helper's first two arguments are the frame size, as the knob test's frameWidth and
        // frameHeight checks show, so each frame here is 12 by 10.
        TQ_Animation display (makeNumberedStrip (12, 10, c.frames), c.frames);
        display.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        display.setRange (c.minimum, c.maximum, c.interval);
        display.setValue (c.value, juce::dontSendNotification);
        // The bounds are twice the frame size, so paintedFrame has to recognise a frame that has
        // been drawn scaled up by two.
        display.setBounds (0, 0, 24, 20);   // drawn scaled into its whole bounds

        SCOPED_TRACE (juce::String (c.frames) + " frames, value " + juce::String (c.value));
        // Both checks are needed. The index must agree with the pixels actually painted, so a
        // paint that chose its frame another way would fail here.
        EXPECT_EQ (display.getCurrentFrameIndex(), c.expectedFrame);
        EXPECT_EQ (paintedFrame (display, c.frames), c.expectedFrame);
    }
}

TEST (FilmStripFrames, KnobDrawsTheFrameOfItsNormalisedValue)
{
    orvanta::FilmStripKnob knob (makeNumberedStrip (20, 16, 128), nullptr);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setBounds (0, 0, 40, 32);

    // The frame height is the image height over the frame count, 16 * 128 / 128 = 16, and the
    // frame width is the whole image width.
    EXPECT_EQ (knob.frameCount, 128);
    EXPECT_EQ (knob.frameWidth, 20);
    EXPECT_EQ (knob.frameHeight, 16);

    for (const auto& c : frameCases)
    {
        // Only the 128-frame rows over 0..1 with no step match this knob's strip and range.
        if (c.frames != 128)
            continue;

        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (paintedFrame (knob, 128), c.expectedFrame) << "value " << c.value;
    }
}

TEST (FilmStripFrames, StripGeometryUsesIntegerFrameHeightAndNullImagesDrawNothing)
{
    // 16512 / 128 = 129: the cut knob's strip.
    orvanta::FilmStripKnob cutKnob (juce::Image (juce::Image::ARGB, 131, 16512, true), nullptr);
    // 16512 / 128 = 129 exactly, and the width is the image's full 131 pixels.
    EXPECT_EQ (cutKnob.frameWidth, 131);
    EXPECT_EQ (cutKnob.frameHeight, 129);

    TQ_Animation meter (juce::Image (juce::Image::ARGB, 482, 935, true), 5);
    // 935 / 5 = 187 rows per meter frame.
    EXPECT_EQ (meter.frameHeight, 187);

    // A null image gives zero geometry. The snapshot below must stay transparent at the centre, so
    // nothing at all is painted.
    orvanta::FilmStripKnob noStrip ({}, nullptr);
    TQ_Animation noDisplay ({}, 4);
    EXPECT_EQ (noStrip.frameWidth, 0);
    EXPECT_EQ (noStrip.frameHeight, 0);
    EXPECT_EQ (noDisplay.frameHeight, 0);

    noStrip.setBounds (0, 0, 10, 10);
    const auto snapshot = noStrip.createComponentSnapshot (noStrip.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (snapshot.getPixelAt (5, 5).getAlpha(), 0);
}

TEST (FilmStripFrames, DisplayIgnoresThePointerAndSwallowsTheWheel)
{
    // The parent counts every wheel event that reaches it, so a display that passed the wheel on
    // would raise the count.
    struct WheelWatcher : public juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    } parent;

    TQ_Animation display (makeNumberedStrip (10, 10, 8), 8);
    display.setRange (0.0, 1.0, 1.0 / 7.0);
    display.setValue (2.0 / 7.0, juce::dontSendNotification);
    parent.addAndMakeVisible (display);
    display.setBounds (0, 0, 10, 10);

    SliderRecorder recorder;
    display.addListener (&recorder);

    display.mouseEnter (centreEvent (display));
    display.mouseDown (centreEvent (display, juce::ModifierKeys::leftButtonModifier));
    // This drags about 205 pixels up from a press at the centre. A rotary vertical drag that was
    // handled would move the value a long way.
    display.mouseDrag (mouseEvent (display, { 5.0f, -200.0f }, juce::ModifierKeys::leftButtonModifier, 1, juce::Point<float> (5.0f, 5.0f)));
    display.mouseUp (centreEvent (display));
    display.mouseWheelMove (centreEvent (display), wheelStep (1.0f));

    // The value must be unchanged and no listener event may be sent after press, drag, release and
    // wheel.
    EXPECT_DOUBLE_EQ (display.getValue(), 2.0 / 7.0);
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_EQ (parent.wheels, 0);

    // A plain component passes the wheel on, which is what the display must not do.
    juce::Component plain;
    parent.addAndMakeVisible (plain);
    plain.mouseWheelMove (centreEvent (plain), wheelStep (1.0f));
    EXPECT_EQ (parent.wheels, 1);
}

// A display takes keyboard focus on a click, but its value is the window's alone: no key moves
// the meter or the program frame, and keys go on to the parents.
TEST (FilmStripFrames, DisplayIgnoresKeys)
{
    TQ_Animation display (makeNumberedStrip (10, 10, 8), 8);
    display.setRange (0.0, 1.0, 1.0 / 7.0);
    display.setValue (3.0 / 7.0, juce::dontSendNotification);
    SliderRecorder recorder;
    display.addListener (&recorder);

    // The display still wants focus, so the test proves that the keys are refused, not merely
    // never delivered.
    EXPECT_TRUE (display.getWantsKeyboardFocus());

    for (const auto code : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey,
                             juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey, juce::KeyPress::homeKey, juce::KeyPress::endKey })
    {
        SCOPED_TRACE (juce::KeyPress (code).getTextDescription());
        // Returning false lets JUCE offer the key to the parent components.
        EXPECT_FALSE (display.keyPressed (juce::KeyPress (code)));
        EXPECT_DOUBLE_EQ (display.getValue(), 3.0 / 7.0);
    }

    EXPECT_TRUE (recorder.events.empty());
    display.removeListener (&recorder);
}

TEST (ScaledImage, DrawsFromTheOriginScaledAndClipped)
{
    juce::Image picture (juce::Image::RGB, 3840, 1226, false);
    picture.clear (picture.getBounds(), juce::Colours::orange);

    orvanta::TQ_ScaledImage background;
    background.setBounds (0, 0, 2300, 800);

    auto empty = background.createComponentSnapshot (background.getLocalBounds(), false, 1.0f);
    EXPECT_EQ (empty.getPixelAt (10, 10).getAlpha(), 0) << "no image, nothing painted";

    background.image = picture;
    // 3840 * 0.58958334 = 2264 wide, and 1226 * 0.58958334 = 722.8 high.
    background.scale = 0.58958334f;   // 2264 / 3840
    const auto shot = background.createComponentSnapshot (background.getLocalBounds(), false, 1.0f);

    // The picture covers 2264 x 722.8 pixels from the top-left corner.
    EXPECT_EQ (shot.getPixelAt (2, 2), juce::Colours::orange);
    EXPECT_EQ (shot.getPixelAt (2262, 720), juce::Colours::orange);
    // x = 2267 lies past the 2264-pixel width and y = 725 past the 722.8-pixel height, so both
    // pixels are left unpainted.
    EXPECT_EQ (shot.getPixelAt (2267, 300).getAlpha(), 0);
    EXPECT_EQ (shot.getPixelAt (300, 725).getAlpha(), 0);

    // The background refuses keys as well, so Return goes on to its parents.
    EXPECT_FALSE (background.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &background));
}
