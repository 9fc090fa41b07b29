/*
 * Checks the two colour knobs against a shared fixture: the plain knob bound to MIX, and the AGE
 * knob, which also carries a Broken Tap switch. The fixture places both in a plain component,
 * gives both the 0..1 range and knob style 2, and records their slider notifications. The caption
 * timer is driven through mouseEnter, mouseExit and direct timerCallback calls. Lock menus are
 * built and their results fed back through the static menuResult or the member handleMenuResult.
 * Knob faces and menu looks are painted into images, and pixels are sampled at computed points.
 * Loops that reuse the same knobs reset their state by hand before each case.
 */
#include "ControlTestSupport.h"

#include "controls/TQ_ColorKnob.h"
#include "controls/TQ_VX417_AgeKnob.h"

#include <cmath>

using namespace controltest;
using orvanta::TQ_ColorKnob;
using orvanta::TQ_VX417_AgeKnob;

namespace
{
// Face and fill colours handed to both knobs; the construction test expects findColour to return
// them as the background and rotary fill colours.
const juce::Colour faceColour (0xff171819);
const juce::Colour fillColour (0xffebecec);

// gtest builds a new fixture for each test, so each test gets fresh knobs and a fresh processor,
// and parameter values set in one test never reach the next.
class ColourKnobTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The plain knob takes only MIX; the AGE knob takes AGE plus BRKTAP, the parameter that
        // its Broken Tap menu item flips.
        knob = std::make_unique<TQ_ColorKnob> (faceColour, fillColour, param (ParamIndex::kMIX));
        age = std::make_unique<TQ_VX417_AgeKnob> (faceColour, fillColour, param (ParamIndex::kAGE),
                                                  param (ParamIndex::kBRKTAP));

        // The casts put both concrete types into one initializer list of base pointers, so each
        // setup step runs once per knob; the same loop recurs in the tests below.
        for (orvanta::ColourKnobBase* k : { (orvanta::ColourKnobBase*) knob.get(), (orvanta::ColourKnobBase*) age.get() })
        {
            window.addAndMakeVisible (*k);
            // Interval 0 makes the range continuous, so the pixel test can set exactly 0 and 1.
            k->setRange (0.0, 1.0, 0.0);
            // One recorder listens to both knobs, so its events do not say which knob sent them;
            // tests that need a clean list reset it with recorder = {}.
            k->addListener (&recorder);
        }

        window.setBounds (0, 0, 300, 200);
        knob->setBounds (20, 20, 64, 64);
        age->setBounds (120, 20, 64, 64);
        // Both look-and-feels use style 2, which the drawing test samples and the construction
        // test reads back.
        knob->colourKnobLookAndFeel.knobStyle = 2;
        age->colourKnobLookAndFeel.knobStyle = 2;
    }

    void TearDown() override
    {
        // The knobs are destroyed while the window and recorder still exist, and before the base
        // TearDown dismisses menus and pumps pending messages.
        knob.reset();
        age.reset();
        ControlTest::TearDown();
    }

    // Flattens a menu into (id, text, ticked) triples, so a whole menu compares with one
    // EXPECT_EQ; a separator gets id -999 so it cannot be mistaken for a real item id.
    static std::vector<std::tuple<int, juce::String, bool>> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<std::tuple<int, juce::String, bool>> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().isSeparator ? -999 : it.getItem().itemID,
                                it.getItem().text, it.getItem().isTicked);

        return items;
    }

    juce::Component window;
    SliderRecorder recorder;
    std::unique_ptr<TQ_ColorKnob> knob;
    std::unique_ptr<TQ_VX417_AgeKnob> age;
};

// Steps that a caption case replays against a knob, in order.
enum class Event
{
    enter,
    exit,
    windowShowsValue,   // the window's reaction to a value change or drag start
    tick
};

// One row of the caption table: its events, then the showValue flag and timer state expected after
// them.
struct CaptionCase
{
    const char* name;
    std::vector<Event> events;
    bool showValue;
    bool timerRunning;
};
} // namespace

TEST_F (ColourKnobTest, ConstructionSetsStyleColoursAndLockDefaults)
{
    EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (&knob->getLookAndFeel(), &knob->colourKnobLookAndFeel);
    EXPECT_EQ (knob->findColour (juce::Slider::backgroundColourId), faceColour);
    EXPECT_EQ (knob->findColour (juce::Slider::rotarySliderFillColourId), fillColour);
    // For each knob, the highlighted text colour of its popup menus equals its menu background
    // colour.
    EXPECT_EQ (knob->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xd92b302c));
    EXPECT_EQ (knob->findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xd92b302c));
    EXPECT_EQ (knob->findColour (juce::PopupMenu::textColourId), juce::Colour (0xffe8e0cb));
    EXPECT_EQ (age->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff2b302c));
    EXPECT_EQ (age->findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xff2b302c));

    // The lock menu starts enabled, and every caption and lock flag starts false.
    EXPECT_TRUE (knob->lockMenuEnabled);
    EXPECT_TRUE (age->lockMenuEnabled);
    EXPECT_FALSE (knob->showValue || knob->isHovering || knob->locked || knob->unlockAllRequested);
    EXPECT_EQ (knob->parameterIndex, ParamIndex::kMIX);
    EXPECT_EQ (age->parameterIndex, ParamIndex::kAGE);
    EXPECT_EQ (knob->colourKnobLookAndFeel.knobStyle, 2);
}

TEST_F (ColourKnobTest, CaptionTimerFollowsThePointerAndTheWindow)
{
    // The tick is called directly: these are the timer's rules, not its period.
    const CaptionCase cases[] = {
        { "resting shows the value", { Event::enter, Event::tick }, true, false },
        { "entering only arms the timer", { Event::enter }, false, true },
        { "leaving before the tick shows nothing", { Event::enter, Event::exit, Event::tick }, false, true },
        { "leaving clears a shown value", { Event::enter, Event::tick, Event::exit }, false, false },
        { "a change while resting returns to the caption", { Event::enter, Event::tick, Event::windowShowsValue, Event::tick }, false, false },
        { "a change away from the knob returns to the caption", { Event::windowShowsValue, Event::tick }, false, false },
        { "a change away from the knob shows at first", { Event::windowShowsValue }, true, true },
        { "re-entering re-arms", { Event::enter, Event::exit, Event::enter, Event::tick }, true, false },
    };

    // Each case runs on both knobs from the same starting state.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        for (orvanta::ColourKnobBase* k : { (orvanta::ColourKnobBase*) knob.get(), (orvanta::ColourKnobBase*) age.get() })
        {
            // The knobs persist across cases, so a timer left running or a value left shown by the
            // previous case would change the expected results.
            k->stopTimer();
            k->showValue = false;
            k->isHovering = false;

            for (auto e : c.events)
            {
                switch (e)
                {
                    case Event::enter:            k->mouseEnter (centreEvent (*k)); break;
                    case Event::exit:             k->mouseExit (centreEvent (*k)); break;
                    // Mimics the window's reaction: it shows the value and arms the timer with the
                    // caption delay. For example, in the row "a change away from the knob shows at
                    // first", the result is showValue true with the timer running, and one tick
                    // later both are false.
                    case Event::windowShowsValue: k->showValue = true; k->startTimer (orvanta::ColourKnobBase::captionDelayMs); break;
                    case Event::tick:             k->timerCallback(); break;
                }
            }

            // For example, enter then tick: mouseEnter arms the timer, and the tick, with the
            // pointer still over the knob, shows the value and stops the timer, giving true and
            // false.
            EXPECT_EQ (k->showValue, c.showValue);
            EXPECT_EQ (k->isTimerRunning(), c.timerRunning);
            // Stopped so that no real callback can fire between cases.
            k->stopTimer();
        }
    }
}

TEST_F (ColourKnobTest, RestingOnTheKnobShowsTheValueWhenTheTimerFires)
{
    // Here the message loop delivers the tick; 300 is the interval that mouseEnter leaves on the
    // timer.
    knob->mouseEnter (centreEvent (*knob));
    EXPECT_EQ (knob->getTimerInterval(), 300);
    EXPECT_TRUE (pumpUntil ([&] { return knob->showValue; }));
    // The caption timer fires once and then stops itself.
    EXPECT_FALSE (knob->isTimerRunning());
}

TEST_F (ColourKnobTest, OnlyTheRightButtonIsTheMenuClick)
{
    // A ctrl-click drags (no menu); a right-click with the menu switched off drags too.
    struct Case
    {
        int mods;
        bool menuEnabled;
    };

    // A ctrl-left press with the menu on, and a plain right press with the menu off; each must
    // start and end a drag.
    for (const auto& c : { Case { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier, true },
                           Case { juce::ModifierKeys::rightButtonModifier, false } })
    {
        for (orvanta::ColourKnobBase* k : { (orvanta::ColourKnobBase*) knob.get(), (orvanta::ColourKnobBase*) age.get() })
        {
            recorder = {};
            k->lockMenuEnabled = c.menuEnabled;
            // The real-time modifier state matches the event for the press and is cleared at once,
            // so later cases start with no keys held.
            setRealtimeModifiers (c.mods);
            k->mouseDown (centreEvent (*k, c.mods));
            k->mouseUp (centreEvent (*k, c.mods));
            setRealtimeModifiers (0);

            EXPECT_EQ (recorder.events.front(), "start");
            EXPECT_EQ (recorder.events.back(), "end");
            // dismissAllActiveMenus returns false when it had no menu to dismiss, which shows that
            // the press opened none.
            EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false) << "no menu was opened";
        }
    }
}

TEST_F (ColourKnobTest, MenusHoldTheLockItemsAndTheAgeKnobBrokenTapFirst)
{
    // With BRKTAP at 1 the Broken Tap item is ticked; the plain knob is locked, so its Lock
    // parameter item is ticked, while the AGE knob's is not.
    param (ParamIndex::kBRKTAP)->setValue (1.0f);
    knob->locked = true;
    age->locked = false;

    using Items = std::vector<std::tuple<int, juce::String, bool>>;
    EXPECT_EQ (itemsOf (knob->createLockMenu()),
               (Items { { 1, "Lock parameter", true }, { 2, "Unlock All", false } }));
    // The AGE menu puts item 100 and a separator ahead of the same lock items, which keep ids 1
    // and 2.
    EXPECT_EQ (itemsOf (age->createLockMenu()),
               (Items { { 100, "Broken Tap", true }, { -999, "", false }, { 1, "Lock parameter", false }, { 2, "Unlock All", false } }));

    param (ParamIndex::kBRKTAP)->setValue (0.5f);   // the tick needs more than one half
    // std::get<2> reads the ticked flag of the first item, Broken Tap.
    EXPECT_FALSE (std::get<2> (itemsOf (age->createLockMenu()).front()));
}

TEST_F (ColourKnobTest, BrokenTapItemInvertsTheSwitchWithoutGestureOrLockChange)
{
    auto* brokenTap = param (ParamIndex::kBRKTAP);
    auto* agePar = param (ParamIndex::kAGE);
    const float ageBefore = agePar->getValue();
    HostRecorder host;
    // The host recorder counts value changes and gestures on BRKTAP only.
    brokenTap->addListener (&host);

    struct Case
    {
        float before;
        float after;
    };

    // Restored on (ticked) turns off; anything up to one half counts as off and turns on.
    for (const auto& c : { Case { 1.0f, 0.0f }, Case { 0.0f, 1.0f }, Case { 0.5f, 1.0f }, Case { 0.7f, 0.0f } })
    {
        brokenTap->setValue (c.before);
        // Goes through the static entry with the knob pointer; further down, the member
        // handleMenuResult is given the same item.
        orvanta::ColourKnobBase::menuResult (TQ_VX417_AgeKnob::brokenTapItemId, age.get());
        // For example, 0.7 is above one half, so it counts as on and turns off, while 0.5 counts
        // as off and turns on.
        EXPECT_FLOAT_EQ (brokenTap->getValue(), c.after) << "from " << c.before;
    }

    // Twice returns to the first state.
    brokenTap->setValue (0.0f);
    age->handleMenuResult (TQ_VX417_AgeKnob::brokenTapItemId);
    age->handleMenuResult (TQ_VX417_AgeKnob::brokenTapItemId);
    EXPECT_FLOAT_EQ (brokenTap->getValue(), 0.0f);

    // Six values, one for each flip: four in the table and two below; the plain setValue calls add
    // none.
    EXPECT_EQ (host.values.size(), 6u) << "every choice reaches the host";
    EXPECT_EQ (host.gestureEvents, 0);
    EXPECT_FALSE (age->locked || age->unlockAllRequested);
    EXPECT_TRUE (recorder.events.empty()) << "the AGE knob itself does not move";
    EXPECT_EQ (agePar->getValue(), ageBefore);
    brokenTap->removeListener (&host);
}

TEST_F (ColourKnobTest, LockResultsAndDeletedKnobs)
{
    for (orvanta::ColourKnobBase* k : { (orvanta::ColourKnobBase*) knob.get(), (orvanta::ColourKnobBase*) age.get() })
    {
        k->locked = false;
        // Item 1 toggles the lock, so two results in a row return the knob to unlocked.
        orvanta::ColourKnobBase::menuResult (1, k);
        EXPECT_TRUE (k->locked);
        orvanta::ColourKnobBase::menuResult (1, k);
        EXPECT_FALSE (k->locked);
        // Result 0, which a dismissed JUCE menu gives, changes neither flag.
        orvanta::ColourKnobBase::menuResult (0, k);
        EXPECT_FALSE (k->locked || k->unlockAllRequested);
        // Item 2 only raises unlockAllRequested; it is left set at the end of the loop.
        orvanta::ColourKnobBase::menuResult (2, k);
        EXPECT_TRUE (k->unlockAllRequested);
    }

    // A result for a knob that is gone arrives as a null knob and changes nothing.
    const float brokenTapBefore = param (ParamIndex::kBRKTAP)->getValue();
    orvanta::ColourKnobBase::menuResult (TQ_VX417_AgeKnob::brokenTapItemId, nullptr);
    EXPECT_EQ (param (ParamIndex::kBRKTAP)->getValue(), brokenTapBefore);
}

TEST_F (ColourKnobTest, KnobDrawsRimFaceAndPointer)
{
    // Pointer direction for value 0 is 1.2 pi (down-left), for value 1 it is 2.8 pi (down-right).
    for (double value : { 0.0, 1.0 })
    {
        knob->setValue (value, juce::dontSendNotification);
        const auto shot = knob->createComponentSnapshot (knob->getLocalBounds(), false, 1.0f);
        // Writes the PNG for inspection before any pixel is checked, so it exists even when an
        // expectation fails.
        writeSnapshot (shot, value == 0.0 ? "colour-knob-0" : "colour-knob-1");

        // For value 0 the angle is 1.2 pi, and the pointer sample 20 px out lands at x = 32 + 20
        // sin = 20 and y = 32 - 20 cos = 48, left of and below the centre.
        const float angle = juce::MathConstants<float>::pi * (value == 0.0 ? 1.2f : 2.8f);
        // The centre of the 64 by 64 bounds.
        const float cx = 32.0f, cy = 32.0f;
        // Angles run clockwise from straight up, and y is subtracted because screen y grows
        // downward.
        auto at = [&] (float a, float distance)
        {
            return shot.getPixelAt ((int) std::round (cx + distance * std::sin (a)),
                                    (int) std::round (cy - distance * std::cos (a)));
        };

        auto isLight = [] (juce::Colour c) { return c.getBrightness() > 0.7f && c.getAlpha() > 200; };
        auto isFace = [] (juce::Colour c) { return c.getBrightness() < 0.2f && c.getAlpha() == 255; };

        EXPECT_TRUE (isLight (at (angle, 20.0f))) << "pointer, value " << value;
        EXPECT_TRUE (isFace (at (angle + juce::MathConstants<float>::pi, 20.0f))) << "face opposite the pointer";
        // 0.25 rad at 20 px is about 5 px along the arc, past the 2 px half width of a 4 px
        // pointer.
        EXPECT_TRUE (isFace (at (angle + 0.25f, 20.0f))) << "the pointer is narrow (4 px for 64 px)";
        // 31 px from the centre is one pixel inside the 32 px radius, where the rim is drawn.
        EXPECT_TRUE (isLight (at (angle + 1.0f, 31.0f))) << "rim";
        // The corner (1, 1) lies outside the 32 px disc, so nothing is painted there.
        EXPECT_EQ (shot.getPixelAt (1, 1).getAlpha(), 0) << "outside the disc";
    }
}

TEST_F (ColourKnobTest, ColourKnobMenuIsRoundedAndLargeAgeMenuKeepsTheInheritedLook)
{
    // The plain knob's menu font is twice the AGE knob's, 34 against 17.
    EXPECT_EQ (knob->colourKnobLookAndFeel.getPopupMenuFont().getHeight(), 34.0f);
    EXPECT_EQ (age->colourKnobLookAndFeel.getPopupMenuFont().getHeight(), 17.0f);

    // Draws a 120 by 80 menu background into an image cleared to transparent.
    auto backgroundOf = [] (juce::LookAndFeel& lookAndFeel)
    {
        juce::Image image (juce::Image::ARGB, 120, 80, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, 120, 80);
        return image;
    };

    const auto rounded = backgroundOf (knob->colourKnobLookAndFeel);
    const auto square = backgroundOf (age->colourKnobLookAndFeel);
    // A rounded corner leaves (0, 0) transparent while the centre is covered; the AGE look covers
    // the corner too, so its background is square.
    EXPECT_EQ (rounded.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (rounded.getPixelAt (60, 40).getAlpha(), 200);
    EXPECT_GT (square.getPixelAt (0, 0).getAlpha(), 200);
}

TEST_F (ColourKnobTest, MenuItemsShowATickDotAndAHighlight)
{
    auto& lookAndFeel = knob->colourKnobLookAndFeel;
    const juce::Rectangle<int> area (0, 0, 200, 40);

    auto draw = [&] (bool highlighted, bool ticked)
    {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        // The arguments after the area are not a separator, active, highlighted, ticked, and no
        // submenu, with no shortcut, icon or text colour.
        lookAndFeel.drawPopupMenuItem (g, area, false, true, highlighted, ticked, false, "Lock parameter", {}, nullptr, nullptr);
        return image;
    };

    // Tick column c = min(198, 38 * 5 / 4) = 47; dot 5 px at (4 + 41 / 2 - 2, 4 + 32 / 2 - 2) = (22, 18).
    const auto ticked = draw (false, true);
    const auto plain = draw (false, false);
    // (24, 20) is the centre of the dot, which covers x 22 to 26 and y 18 to 22.
    EXPECT_EQ (ticked.getPixelAt (24, 20), lookAndFeel.findColour (juce::PopupMenu::textColourId));
    EXPECT_EQ (plain.getPixelAt (24, 20).getAlpha(), 0);
    // (30, 20) is right of the dot but still in the tick column, where a check mark would draw.
    EXPECT_EQ (ticked.getPixelAt (30, 20).getAlpha(), 0) << "a dot, not a check mark";

    const auto highlighted = draw (true, false);
    // (2, 2) lies inside the highlight, one pixel in from its margin.
    EXPECT_EQ (highlighted.getPixelAt (2, 2), lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0) << "the highlight leaves a 1 px margin";
}
