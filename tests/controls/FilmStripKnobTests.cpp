/*
 * Unit tests of the film-strip knob that call its mouse, key and menu handlers directly instead of
 * going through a window system. The fixture builds one knob inside a plain parent component sized
 * like the plugin window, with the value bubble and the typed-entry field created in that parent.
 * Each test feeds events and then checks what the user would see: whether the bubble is shown, the
 * bubble timer's interval, the field's text and geometry, and the start, value and end events the
 * recorder collected. Table-driven tests rebuild the knob for each case with makeKnob, so no
 * bubble, timer, field or lock carries over from one case to the next. Where a handler is given
 * modifiers, the real-time modifier state is set to match for the call and cleared afterwards.
 */
#include "ControlTestSupport.h"

#include "controls/FilmStripKnob.h"

using namespace controltest;
using Knob = orvanta::FilmStripKnob;

namespace
{
/** A knob set up the way the window sets it up, inside a window-sized parent. */
class FilmStripKnobTest : public ControlTest
{
protected:
    // Tests that never call makeKnob work on the low-cut knob built here.
    void SetUp() override
    {
        ControlTest::SetUp();
        makeKnob (ParamIndex::kLFCUT);
    }

    // Destroys any previous knob before building the new one, so each call starts from a freshly
    // constructed knob listening to the same recorder.
    void makeKnob (int parameterIndex)
    {
        knob.reset();
        // Bubble placement depends on the parent's look-and-feel: the bubble test below relies on
        // it allowing only the position above the knob.
        window.setLookAndFeel (&lookAndFeel);
        auto* p = param (parameterIndex);
        knob = std::make_unique<Knob> (makeNumberedStrip (20, 20, 128), p);
        window.setBounds (0, 0, 600, 400);
        window.addAndMakeVisible (*knob);
        knob->setBounds (250, 200, 60, 60);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // Without this call the knob has no bubble and no field; PopupsAreSkippedUntilTheyExist
        // checks that the handlers cope with that.
        knob->createValuePopups (window);
        knob->setRange (0.0, 1.0, 0.0);
        // Both a double-click and an alt-click return the knob to the parameter's default;
        // DoubleClickAndAltClickReturnToTheDefault checks each as one gesture.
        knob->setDoubleClickReturnValue (true, p->getDefaultValue(), juce::ModifierKeys::altModifier);
        knob->addListener (&recorder);
    }

    void TearDown() override
    {
        knob.reset();
        ControlTest::TearDown();
    }

    /** Shift + double-click, then lets the field settle as it would before anyone types. */
    void openField()
    {
        // A shift double-click opens the typed-entry field instead of resetting, so shift is held
        // in the real-time state as well as in the event.
        setRealtimeModifiers (juce::ModifierKeys::shiftModifier);
        knob->mouseDoubleClick (centreEvent (*knob, juce::ModifierKeys::shiftModifier, 2));
        setRealtimeModifiers (0);
        // Runs queued messages, so the field has settled before the caller types into it.
        pumpPending();
    }

    bool bubbleShown() const { return knob->getValueBubble()->isVisible(); }
    bool fieldShown() const  { return knob->getValueEditor()->isVisible(); }
    // The knob takes its texts from the parameter (see TextsComeFromTheParameter), so the expected
    // texts here follow the parameter's formatting.
    juce::String textOf (double v) { return knob->getTextFromValue (v); }

    WindowLookAndFeel lookAndFeel;
    juce::Component window;
    SliderRecorder recorder;
    std::unique_ptr<Knob> knob;
};

// Each step names one pointer action, and the switch in BubbleFollowsThePointerAndTheTimerRules
// turns it into a direct handler call.
enum class Step
{
    enter,
    exit,
    pressLeft,
    drag,
    release,
    wheel,
    shiftDoubleClick
};

// The state expected once all steps have run; a timerMs of 0 means the bubble timer is stopped.
struct BubbleCase
{
    const char* name;
    std::vector<Step> steps;
    bool bubbleVisible;
    int timerMs;
    bool fieldVisible;
};
} // namespace

TEST_F (FilmStripKnobTest, ConstructionTakesParameterIndexAndLeavesLocksOff)
{
    EXPECT_EQ (knob->parameterIndex, ParamIndex::kLFCUT);
    EXPECT_FALSE (knob->lockMenuEnabled);
    EXPECT_FALSE (knob->locked);
    EXPECT_FALSE (knob->unlockAllRequested);
    EXPECT_TRUE (knob->getWantsKeyboardFocus());
    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob->getValueBubble()->getParentComponent(), &window);
    EXPECT_EQ (knob->getValueEditor()->getParentComponent(), &window);
    EXPECT_FALSE (bubbleShown());
    EXPECT_FALSE (fieldShown());
}

TEST_F (FilmStripKnobTest, TextsComeFromTheParameter)
{
    auto* p = param (ParamIndex::kLFCUT);

    for (float v : { 0.0f, 0.37f, 1.0f })
        EXPECT_EQ (knob->getTextFromValue (v), p->getText (v, 2));

    // Typed text is read by the parameter, which limits it to its range.
    EXPECT_FLOAT_EQ ((float) knob->getValueFromText ("3"), 1.0f);
    // A value inside the range comes out exactly as the parameter reads it.
    EXPECT_FLOAT_EQ ((float) knob->getValueFromText ("-5"), p->getValueForText ("-5"));
    EXPECT_FLOAT_EQ ((float) knob->getValueFromText ("-25"), 0.0f);
}

TEST_F (FilmStripKnobTest, BubbleFollowsThePointerAndTheTimerRules)
{
    // Hovering, pressing, dragging and the wheel all show the bubble with the fast hover refresh.
    // A release away from a hover leaves the bubble hidden and runs only the slow refresh. While
    // the field is open there is no bubble and no timer, and re-entering does not bring the bubble
    // back. A wheel turn closes the field.
    const BubbleCase cases[] = {
        { "hover shows at once", { Step::enter }, true, Knob::hoverRefreshMs, false },
        { "leaving hides at once", { Step::enter, Step::exit }, false, 0, false },
        { "re-entering shows again", { Step::enter, Step::exit, Step::enter }, true, Knob::hoverRefreshMs, false },
        { "left press shows", { Step::pressLeft }, true, Knob::hoverRefreshMs, false },
        { "drag shows", { Step::drag }, true, Knob::hoverRefreshMs, false },
        { "wheel shows", { Step::wheel }, true, Knob::hoverRefreshMs, false },
        { "release alone starts the slow refresh only", { Step::release }, false, Knob::releaseRefreshMs, false },
        { "release while hovering keeps the fast refresh", { Step::enter, Step::release }, true, Knob::hoverRefreshMs, false },
        { "shift double-click opens the field", { Step::enter, Step::shiftDoubleClick }, false, 0, true },
        { "no bubble while the field is open", { Step::enter, Step::shiftDoubleClick, Step::exit, Step::enter }, false, 0, true },
        { "a wheel turn closes the field", { Step::enter, Step::shiftDoubleClick, Step::wheel }, false, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a fresh knob at 0.5, so it judges only its own steps.
        makeKnob (ParamIndex::kLFCUT);
        knob->setValue (0.5, juce::dontSendNotification);

        for (auto step : c.steps)
        {
            switch (step)
            {
                case Step::enter: knob->mouseEnter (centreEvent (*knob)); break;
                case Step::exit:  knob->mouseExit (centreEvent (*knob)); break;
                case Step::pressLeft:
                    // The left button is held in the real-time state only for the press; later
                    // steps then see no button held.
                    setRealtimeModifiers (juce::ModifierKeys::leftButtonModifier);
                    knob->mouseDown (centreEvent (*knob, juce::ModifierKeys::leftButtonModifier));
                    setRealtimeModifiers (0);
                    break;
                case Step::drag:
                    // The drag point is 10 px above the press point, which is the 60 px knob's
                    // centre (30, 30).
                    knob->mouseDrag (mouseEvent (*knob, { 30.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier, 1, juce::Point<float> (30.0f, 30.0f)));
                    break;
                case Step::release: knob->mouseUp (centreEvent (*knob)); break;
                case Step::wheel:   knob->mouseWheelMove (centreEvent (*knob), wheelStep (0.2f)); break;
                case Step::shiftDoubleClick:
                    setRealtimeModifiers (juce::ModifierKeys::shiftModifier);
                    knob->mouseDoubleClick (centreEvent (*knob, juce::ModifierKeys::shiftModifier, 2));
                    setRealtimeModifiers (0);
                    break;
            }
        }

        EXPECT_EQ (bubbleShown(), c.bubbleVisible);
        EXPECT_EQ (knob->getBubbleTimerInterval(), c.timerMs);
        EXPECT_EQ (fieldShown(), c.fieldVisible);

        knob->mouseUp (centreEvent (*knob));   // ends a drag a press may have begun
    }
}

TEST_F (FilmStripKnobTest, BubbleShowsTheCurrentTextAndTheTimerRefreshesIt)
{
    knob->setValue (0.25, juce::dontSendNotification);
    knob->mouseEnter (centreEvent (*knob));

    auto* bubble = knob->getValueBubble();
    EXPECT_EQ (bubble->text, textOf (0.25));

    // Above the knob, as the window's look-and-feel allows only that: 15 px away, so the
    // bubble's bounds end 5 px inside the knob and its box 10 px above it.
    EXPECT_EQ (bubble->getBottom(), knob->getY() + 5);
    EXPECT_NEAR (bubble->getBounds().getCentreX(), knob->getBounds().getCentreX(), 1);
    EXPECT_EQ (bubble->font.getHeight(), 24.0f);

    // Content: the text width rounded up plus 18, by the font height times 1.6 truncated.
    int w = 0, h = 0;
    bubble->getContentSize (w, h);
    // For example, with the asserted 24 px font and a text 41.3 px wide, the width is 42 + 18 = 60
    // and the height is (int) 38.4 = 38.
    EXPECT_EQ (w, (int) std::ceil (bubble->font.getStringWidthFloat (bubble->text)) + 18);
    EXPECT_EQ (h, (int) (bubble->font.getHeight() * 1.6f));

    // Host automation moves the knob silently; the running timer brings the text along.
    knob->setValue (0.75, juce::dontSendNotification);
    // A silent setValue does not change the bubble text itself; only a later timer tick does, so
    // the test pumps until the text matches.
    EXPECT_TRUE (pumpUntil ([&] { return bubble->text == textOf (0.75); }));
    EXPECT_TRUE (bubbleShown());
}

TEST_F (FilmStripKnobTest, LockMenuListsTheLockItemsAndAppliesTheirResults)
{
    for (bool isLocked : { false, true })
    {
        knob->locked = isLocked;
        // The lock item's tick mirrors the locked flag at the moment the menu is built.
        auto menu = knob->createLockMenu();

        std::vector<std::tuple<int, juce::String, bool>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isTicked);

        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[0], std::make_tuple (1, juce::String ("Lock parameter"), isLocked));
        EXPECT_EQ (items[1], std::make_tuple (2, juce::String ("Unlock All"), false));
    }

    struct ResultCase
    {
        int result;
        bool lockedBefore, lockedAfter, unlockAllAfter;
    };

    // A result of 1 toggles the lock; 2 requests unlock-all and leaves the lock as it was; 0, a
    // dismissed menu, and an unknown ID such as 7 change nothing.
    const ResultCase results[] = {
        { 1, false, true, false },
        { 1, true, false, false },
        { 2, true, true, true },
        { 0, true, true, false },
        { 7, false, false, false },
    };

    knob->setValue (0.3, juce::dontSendNotification);

    for (const auto& r : results)
    {
        knob->locked = r.lockedBefore;
        // Cleared before each case so that only the effect of this one result shows.
        knob->unlockAllRequested = false;
        // Called the way a menu's result callback would call it, with the knob passed as a
        // pointer.
        Knob::lockMenuResult (r.result, knob.get());

        EXPECT_EQ (knob->locked, r.lockedAfter) << "result " << r.result;
        EXPECT_EQ (knob->unlockAllRequested, r.unlockAllAfter) << "result " << r.result;
    }

    // Locking never touches the value and starts no gesture.
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.3);
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (FilmStripKnobTest, PopupMenuClickWithoutLockMenuIsAnOrdinaryPress)
{
    // lockMenuEnabled is false after construction: ctrl-click and right-click drag.
    for (int mods : { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier,
                      (int) juce::ModifierKeys::rightButtonModifier })
    {
        recorder.events.clear();
        // With lockMenuEnabled off, both ctrl+left and right-button presses go through the
        // ordinary slider press, which opens and closes a drag gesture.
        setRealtimeModifiers (mods);
        knob->mouseDown (centreEvent (*knob, mods));
        knob->mouseUp (centreEvent (*knob, mods));
        setRealtimeModifiers (0);

        ASSERT_FALSE (recorder.events.empty());
        EXPECT_EQ (recorder.events.front(), "start");
        EXPECT_EQ (recorder.events.back(), "end");
    }
}

TEST_F (FilmStripKnobTest, DoubleClickAndAltClickReturnToTheDefault)
{
    const double defaultValue = param (ParamIndex::kLFCUT)->getDefaultValue();

    for (int way = 0; way < 2; ++way)
    {
        knob->setValue (0.2, juce::dontSendNotification);
        // Assigning an empty recorder drops the events the previous round logged.
        recorder = {};

        if (way == 0)
        {
            knob->mouseDoubleClick (centreEvent (*knob, juce::ModifierKeys::leftButtonModifier, 2));
        }
        else
        {
            const int mods = juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier;
            setRealtimeModifiers (mods);
            // The alt-click needs no mouseUp: the whole start, value and end gesture happens
            // inside mouseDown.
            knob->mouseDown (centreEvent (*knob, mods));
            setRealtimeModifiers (0);
        }

        EXPECT_DOUBLE_EQ (knob->getValue(), defaultValue) << (way == 0 ? "double-click" : "alt-click");
        EXPECT_EQ (recorder.events, (std::vector<std::string> { "start", "value", "end" }));
    }
}

TEST_F (FilmStripKnobTest, TypedEntryFieldSitsOverTheKnobWithTheValueText)
{
    knob->setValue (0.3, juce::dontSendNotification);
    setRealtimeModifiers (juce::ModifierKeys::shiftModifier);
    knob->mouseDoubleClick (centreEvent (*knob, juce::ModifierKeys::shiftModifier, 2));
    setRealtimeModifiers (0);

    auto* field = knob->getValueEditor();
    ASSERT_TRUE (field->isVisible());
    EXPECT_EQ (field->getText(), textOf (0.3));
    EXPECT_EQ (field->text, textOf (0.3));
    EXPECT_TRUE (field->getText().startsWith ("-")) << "a negative dB text is shown as it is";
    // A shift double-click opens the field; the plain double-click in the test above resets to the
    // default.
    EXPECT_TRUE (recorder.events.empty()) << "a shift double-click is no reset";

    const int w = (int) std::ceil (field->font.getStringWidthFloat (field->text)) + 18;
    const int h = (int) (field->font.getHeight() * 1.6f);
    EXPECT_EQ (field->getWidth(), w);
    EXPECT_EQ (field->getHeight(), h);
    // The field is centred on the knob by integer halving: a knob at x 250 and 60 wide with a 61
    // px field gives 250 + 30 - 30 = 250.
    EXPECT_EQ (field->getX(), knob->getX() + knob->getWidth() / 2 - w / 2);
    // The field sits 1.2 field heights above the knob's top, truncated: a 38 px field over a knob
    // at y 200 gives (int) 154.4 = 154.
    EXPECT_EQ (field->getY(), (int) ((float) h * -1.2f + (float) knob->getY()));
}

// Digits and the point, up to ten characters; a minus sign only where the parameter's texts
// can be negative (the cut knobs), so that what the field shows can be typed.
TEST_F (FilmStripKnobTest, TypedEntryAcceptsDigitsPointAndWhereTextsAreNegativeASign)
{
    struct Case
    {
        int parameterIndex;
        const char* typed;
        const char* expected;
    };

    // Cases 3 and 4 drop the minus sign because those parameters' texts are never negative. In
    // case 5 the filter drops the space, letters and plus. The last two cases stop at ten
    // characters, and the sign counts as one of them.
    const Case cases[] = {
        { ParamIndex::kLFCUT, "-3", "-3" },
        { ParamIndex::kHFCUT, "-2.5", "-2.5" },
        { ParamIndex::kINLEV, "-3", "3" },
        { ParamIndex::kETIME, "-300", "300" },
        { ParamIndex::kLFCUT, "-3 dB+e", "-3" },
        { ParamIndex::kLFCUT, "-3.250123456789", "-3.2501234" },
        { ParamIndex::kFBK, "3.250123456789", "3.25012345" },
    };

    for (const auto& c : cases)
    {
        // Which characters the field accepts depends on the parameter, so each case gets a knob
        // for its own parameter.
        makeKnob (c.parameterIndex);
        auto* field = knob->getValueEditor();
        field->setText ({}, false);
        // setText bypasses the field's input filter, but insertTextAtCaret passes through it, as
        // typing does.
        field->insertTextAtCaret (c.typed);
        EXPECT_EQ (field->getText(), juce::String (c.expected)) << c.typed;
    }
}

TEST_F (FilmStripKnobTest, ReturnCommitsTheTypedValueAsOneGesture)
{
    struct Case
    {
        int parameterIndex;
        double start;
        const char* typed;
    };

    const Case cases[] = {
        { ParamIndex::kLFCUT, 0.3, "3" },       // above 0 dB: limited to the top of the range
        { ParamIndex::kINLEV, 0.5, "12.5" },
        { ParamIndex::kETIME, 0.2, "100" },
        { ParamIndex::kINLEV, 0.5, "250" },     // above 100 %: limited
    };

    for (const auto& c : cases)
    {
        makeKnob (c.parameterIndex);
        knob->setValue (c.start, juce::dontSendNotification);
        recorder = {};

        openField();
        auto* field = knob->getValueEditor();
        // Selecting everything first makes the typed text replace the value text shown at opening.
        field->selectAll();
        field->insertTextAtCaret (c.typed);
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The field can close after the key handler has returned, so the test waits for it to
        // disappear before checking the value.
        ASSERT_TRUE (pumpUntil ([&] { return ! field->isVisible(); })) << c.typed;

        const double expected = (double) (float) param (c.parameterIndex)->getValueForText (c.typed);
        EXPECT_DOUBLE_EQ (knob->getValue(), expected) << c.typed;
        EXPECT_EQ (recorder.events, (std::vector<std::string> { "start", "value", "end" })) << c.typed;
    }
}

// While Delay Sync is on, Echo Time's field takes a division's name as shown, in any case, and a
// number of milliseconds selects the division nearest it that the echo lines hold at the tempo.
// What the field takes follows Delay Sync as it is when the field opens.
TEST_F (FilmStripKnobTest, WhileSyncedEchoTimeTakesDivisionNamesAndMilliseconds)
{
    proc.prepareToPlay (48000.0, 512);   // the host's tempo is 120 bpm
    makeKnob (ParamIndex::kETIME);       // made while Delay Sync is off

    // The processor reads Delay Sync only when its parameters are updated, so the flag alone would
    // not switch the field's mode.
    const auto setSync = [this] (bool on)
    {
        param (ParamIndex::kSYNC)->setValue (on ? 1.0f : 0.0f);
        proc.updateParameters();
    };

    // At 120 bpm a quarter note lasts 500 ms, so a typed 250 ms picks the 1/8 division. In free
    // mode "1/8d" keeps only its digits and becomes "18". "-1/4 ms" keeps only "1/4". A division
    // name is accepted in either case, and the shown text is lower-case.
    const struct
    {
        bool synced;
        const char* typed;
        const char* field;   // what the field holds after typing
        const char* shown;   // the knob's text of the value committed
    } cases[] = {
        { true, "1/8D", "1/8D", "1/8d" },
        { true, "7X", "7X", "7x" },
        { true, "1/16t", "1/16t", "1/16t" },
        { true, "8x", "8x", "7x" },          // more than the lines hold: the longest that fits
        { true, "250", "250", "1/8" },       // not "7x", the free knob's 250 ms
        { true, "-1/4 ms", "1/4", "1/4" },
        { false, "1/8d", "18", "18 ms" },
        { true, "1/2T", "1/2T", "1/2t" },
        { false, "250 ms", "250", "250 ms" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + (c.synced ? " synced" : " free"));
        // Sync is set before the field opens, since the field takes its mode from Delay Sync as it
        // is at opening.
        setSync (c.synced);
        // Starting each case at 0.55 makes every commit an actual change; an unchanged commit
        // would record no gesture, as UnchangedOrAbandonedEntryChangesNothing shows.
        knob->setValue (0.55, juce::dontSendNotification);
        recorder = {};

        openField();
        auto* field = knob->getValueEditor();
        ASSERT_TRUE (field->isVisible());
        field->selectAll();
        field->insertTextAtCaret (c.typed);
        EXPECT_EQ (field->getText(), juce::String (c.field));

        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([&] { return ! field->isVisible(); }));
        EXPECT_EQ (textOf (knob->getValue()), juce::String (c.shown));
        EXPECT_EQ (recorder.events, (std::vector<std::string> { "start", "value", "end" }));
    }
}

TEST_F (FilmStripKnobTest, UnchangedOrAbandonedEntryChangesNothing)
{
    knob->setValue (1.0, juce::dontSendNotification);

    for (const char* how : { "same value", "escape" })
    {
        recorder = {};
        openField();
        auto* field = knob->getValueEditor();
        field->selectAll();

        if (juce::String (how) == "same value")
        {
            field->insertTextAtCaret ("0");   // 0 dB is the top of the range, the current value
            field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }
        else
        {
            field->insertTextAtCaret ("5");
            // Escape abandons the typed "5", so the knob stays at 1.0 and no gesture is recorded.
            field->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        }

        ASSERT_TRUE (pumpUntil ([&] { return ! field->isVisible(); })) << how;
        EXPECT_DOUBLE_EQ (knob->getValue(), 1.0) << how;
        EXPECT_TRUE (recorder.events.empty()) << how;
    }
}

TEST_F (FilmStripKnobTest, NotifyingChangesCloseTheFieldButSilentRefreshesDoNot)
{
    setRealtimeModifiers (juce::ModifierKeys::shiftModifier);
    knob->mouseDoubleClick (centreEvent (*knob, juce::ModifierKeys::shiftModifier, 2));
    setRealtimeModifiers (0);
    auto* field = knob->getValueEditor();

    knob->setValue (0.1, juce::dontSendNotification);
    EXPECT_TRUE (field->isVisible()) << "the window's refresh leaves an open field open";

    // A notifying change closes the open field; the silent refresh above leaves it open.
    knob->setValue (0.6, juce::sendNotificationSync);
    EXPECT_FALSE (field->isVisible());
}

// The knob takes keyboard focus on a click, but no key moves it: a key change would reach the
// host outside any gesture. Keys go on to the parents.
TEST_F (FilmStripKnobTest, KeysNeverMoveTheKnob)
{
    const juce::KeyPress keys[] = {
        juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress (juce::KeyPress::downKey),
        juce::KeyPress (juce::KeyPress::leftKey), juce::KeyPress (juce::KeyPress::rightKey),
        juce::KeyPress (juce::KeyPress::pageUpKey), juce::KeyPress (juce::KeyPress::pageDownKey),
        juce::KeyPress (juce::KeyPress::homeKey), juce::KeyPress (juce::KeyPress::endKey),
        juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress ('+', 0, '+'), juce::KeyPress ('-', 0, '-'),
    };

    knob->setValue (0.5, juce::dontSendNotification);

    for (const auto& key : keys)
    {
        SCOPED_TRACE (key.getTextDescription());
        // Returning false tells the component tree that the key went unused, so it passes on to
        // the parents.
        EXPECT_FALSE (knob->keyPressed (key));
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
    }

    EXPECT_TRUE (recorder.events.empty());

    // An open typed-entry field stays open: no key reaching the knob changes its value.
    openField();
    ASSERT_TRUE (fieldShown());
    // The field is a separate component; an arrow key delivered to the knob neither closes it nor
    // changes the value.
    EXPECT_FALSE (knob->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (fieldShown());
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
}

TEST_F (FilmStripKnobTest, PopupsAreSkippedUntilTheyExist)
{
    // Built without createValuePopups, so this knob has neither a bubble nor a field.
    Knob bare (makeNumberedStrip (10, 10, 128), param (ParamIndex::kTAP12));
    bare.setRange (0.0, 1.0, 0.0);
    window.addAndMakeVisible (bare);
    bare.setBounds (10, 10, 40, 40);

    bare.mouseEnter (centreEvent (bare));
    setRealtimeModifiers (juce::ModifierKeys::shiftModifier);
    bare.mouseDoubleClick (centreEvent (bare, juce::ModifierKeys::shiftModifier, 2));
    setRealtimeModifiers (0);

    EXPECT_EQ (bare.getValueBubble(), nullptr);
    EXPECT_EQ (bare.getValueEditor(), nullptr);
    // Hovering a knob with no bubble starts no refresh timer.
    EXPECT_EQ (bare.getBubbleTimerInterval(), 0);
}
