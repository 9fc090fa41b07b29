// Behaviour that needs real windows: menus that open on the desktop or measure the screen,
// keyboard focus, and pointer input that goes through the class library's mouse sources
// (so that "is a button held on this component" and click counting are real). These tests
// move the X pointer, so they run on an X server of their own: ctest runs them as
// controls_tests_display under xvfb-run with LUNAPORT_CONTROLS_DISPLAY_TESTS=1 set; by hand:
//   LUNAPORT_CONTROLS_DISPLAY_TESTS=1 xvfb-run -a build/tests/controls_tests --gtest_filter='DisplayTest.*'
// Anywhere else they are skipped.

#include "ControlTestSupport.h"

#include "controls/FilmStripKnob.h"
#include "controls/TQ_Animation.h"
#include "controls/TQ_ColorKnob.h"
#include "controls/TQ_ImageButton.h"
#include "controls/TQ_PresetMenu.h"
#include "controls/TQ_TextButton.h"
#include "controls/TQ_VX417_AgeKnob.h"

#include "support/BareXServer.h"

using namespace controltest;

namespace
{
// The window-manager atoms a bare virtual X server lacks (see BareXServer.h).
const baretest::ScopedWindowManagerAtoms windowManagerAtoms;

/** A top-level window on the desktop, away from the X pointer's resting place, into which
    pointer events are fed as the window system would feed them. */
class DesktopWindow : public juce::Component
{
public:
    DesktopWindow()
    {
        setLookAndFeel (&lookAndFeel);
        setBounds (300, 200, 700, 450);
        addToDesktop (0);
        setVisible (true);
        toFront (true);
    }

    ~DesktopWindow() override
    {
        removeFromDesktop();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    /** Feeds one pointer event at a position local to `target`; `buttons` are the mouse
        buttons held after the event, `keys` the modifier keys. The real-time modifier
        state is set to match before the event is dispatched. While no button is held the
        X pointer is moved along, because the class library reads it back to work out
        which component is under the mouse; during a press it stays where the press was. */
    void pointer (juce::Component& target, juce::Point<int> local, int buttons, int keys = 0)
    {
        const auto mods = buttons | keys;

        if (buttons == 0)
            juce::Desktop::setMousePosition (target.localPointToGlobal (local));

        setRealtimeModifiers (mods);
        const auto position = getLocalPoint (&target, local).toFloat();
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                     juce::ModifierKeys (mods), juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    void moveTo (juce::Component& target, juce::Point<int> local, int keys = 0)  { pointer (target, local, 0, keys); }
    void press (juce::Component& target, juce::Point<int> local, int button, int keys = 0) { pointer (target, local, button, keys); }
    void release (juce::Component& target, juce::Point<int> local, int keys = 0) { pointer (target, local, 0, keys); }

    void click (juce::Component& target, juce::Point<int> local, int button = juce::ModifierKeys::leftButtonModifier, int keys = 0)
    {
        press (target, local, button, keys);
        release (target, local, keys);
    }

    /** Moves the pointer onto the window's empty top-left corner. */
    void leave() { pointer (*this, { 2, 2 }, 0); }

    WindowLookAndFeel lookAndFeel;
};

class DisplayTest : public ControlTest
{
protected:
    void SetUp() override
    {
        if (std::getenv ("LUNAPORT_CONTROLS_DISPLAY_TESTS") == nullptr || ! hasDisplay())
            GTEST_SKIP() << "needs an X server of its own: see controls_tests_display";

        ControlTest::SetUp();
        window = std::make_unique<DesktopWindow>();
        pumpPending (50);
    }

    void TearDown() override
    {
        if (window != nullptr)
        {
            window->leave();
            controls.clear();
            window.reset();
        }

        ControlTest::TearDown();
    }

    template <typename T>
    T& own (T* component, juce::Rectangle<int> bounds)
    {
        controls.add (component);
        window->addAndMakeVisible (component);
        component->setBounds (bounds);
        return *component;
    }

    orvanta::FilmStripKnob& makeFilmStripKnob (int parameterIndex, juce::Rectangle<int> bounds)
    {
        auto* p = param (parameterIndex);
        auto& knob = own (new orvanta::FilmStripKnob (makeNumberedStrip (20, 20, 128), p), bounds);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.createValuePopups (*window);
        knob.setRange (0.0, 1.0, 0.0);
        knob.setDoubleClickReturnValue (true, p->getDefaultValue(), juce::ModifierKeys::altModifier);
        return knob;
    }

    /** Opens the knob's typed-entry field the way a user does: a shift double-click. */
    juce::TextEditor* openTypedEntry (orvanta::FilmStripKnob& knob)
    {
        const auto c = centre (knob);
        window->moveTo (knob, c);
        window->click (knob, c, juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::shiftModifier);
        window->click (knob, c, juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::shiftModifier);
        return knob.getValueEditor();
    }

    /** Deletes a control before the end of the test. */
    void destroy (juce::Component* component) { controls.removeObject (component, true); }

    static juce::Point<int> centre (juce::Component& c) { return c.getLocalBounds().getCentre(); }

    std::unique_ptr<DesktopWindow> window;
    juce::OwnedArray<juce::Component> controls;   // goes before the window
};

constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
} // namespace

TEST_F (DisplayTest, FilmStripKnobLockMenuOpensInTheWindowAndTogglesTheLock)
{
    auto& knob = makeFilmStripKnob (ParamIndex::kFBK, { 200, 200, 80, 80 });
    knob.lockMenuEnabled = true;
    knob.setValue (0.4, juce::dontSendNotification);
    SliderRecorder recorder;
    knob.addListener (&recorder);

    struct Case
    {
        int button, keys, downs;   // the click, and which item the keys then choose
        bool locked, unlockAll;
    };

    const Case cases[] = {
        { right, 0, 1, true, false },           // "Lock parameter"
        { left, ctrl, 1, false, false },        // ctrl-click: the same menu; unlocks again
        { right, 0, 2, false, true },           // "Unlock All"
    };

    for (const auto& c : cases)
    {
        window->moveTo (knob, centre (knob));
        window->press (knob, centre (knob), c.button, c.keys);
        EXPECT_FALSE (knob.getValueBubble()->isVisible()) << "the bubble hides for the menu";

        const auto menus = openMenuWindows (window.get());
        ASSERT_EQ (menus.size(), 1u) << "the menu opens inside the knob's parent";
        window->release (knob, centre (knob), c.keys);
        chooseWithKeys (*menus.front(), c.downs);

        ASSERT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).empty(); }));
        pumpPending();
        EXPECT_EQ (knob.locked, c.locked);
        EXPECT_EQ (knob.unlockAllRequested, c.unlockAll);
    }

    EXPECT_DOUBLE_EQ (knob.getValue(), 0.4);
    EXPECT_TRUE (recorder.events.empty()) << "no drag started and no value changed";
    knob.removeListener (&recorder);
}

TEST_F (DisplayTest, MenuResultForADeletedKnobIsDropped)
{
    auto* knob = &makeFilmStripKnob (ParamIndex::kTAP12, { 200, 200, 80, 80 });
    auto& other = makeFilmStripKnob (ParamIndex::kTAP34, { 400, 200, 80, 80 });
    knob->lockMenuEnabled = true;

    window->moveTo (*knob, centre (*knob));
    window->press (*knob, centre (*knob), right);
    window->release (*knob, centre (*knob));
    ASSERT_EQ (openMenuWindows (window.get()).size(), 1u);

    destroy (knob);   // closes its menu; the result then finds no knob
    EXPECT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).empty(); }));
    pumpPending (100);
    EXPECT_FALSE (other.locked || other.unlockAllRequested);
}

TEST_F (DisplayTest, ColourAndAgeKnobMenusOpenOnTheDesktop)
{
    auto& knob = own (new orvanta::TQ_ColorKnob (juce::Colours::black, juce::Colours::white, param (ParamIndex::kDUCK)),
                      { 100, 300, 50, 50 });
    auto& age = own (new orvanta::TQ_VX417_AgeKnob (juce::Colours::black, juce::Colours::white,
                                                    param (ParamIndex::kAGE), param (ParamIndex::kBRKTAP)),
                     { 200, 300, 50, 50 });
    knob.setRange (0.0, 1.0, 0.0);
    age.setRange (0.0, 1.0, 0.0);
    param (ParamIndex::kBRKTAP)->setValue (1.0f);   // restored on by the host

    auto chooseFromMenuOf = [&] (juce::Slider& k, int downs)
    {
        window->moveTo (k, centre (k));
        window->press (k, centre (k), right);
        window->release (k, centre (k));
        const auto menus = openMenuWindows();
        ASSERT_EQ (menus.size(), 1u) << "a separate desktop window";
        EXPECT_TRUE (openMenuWindows (window.get()).empty());
        chooseWithKeys (*menus.front(), downs);
        ASSERT_TRUE (pumpUntil ([&] { return openMenuWindows().empty(); }));
        pumpPending();
    };

    chooseFromMenuOf (knob, 1);
    EXPECT_TRUE (knob.locked);

    chooseFromMenuOf (age, 1);   // "Broken Tap", ticked: turns it off
    EXPECT_FLOAT_EQ (param (ParamIndex::kBRKTAP)->getValue(), 0.0f);
    EXPECT_FALSE (age.locked);

    chooseFromMenuOf (age, 2);   // past the separator: "Lock parameter"
    EXPECT_TRUE (age.locked);
    EXPECT_FLOAT_EQ (param (ParamIndex::kBRKTAP)->getValue(), 0.0f);
}

TEST_F (DisplayTest, ColourKnobCaptionStaysWhileTheButtonIsHeldStill)
{
    auto& knob = own (new orvanta::TQ_ColorKnob (juce::Colours::black, juce::Colours::white, param (ParamIndex::kMIX)),
                      { 300, 200, 60, 60 });
    knob.setRange (0.0, 1.0, 0.0);

    // What the window does on every value change and drag start of a colour knob.
    struct WindowReaction : public juce::Slider::Listener
    {
        void sliderDragStarted (juce::Slider* s) override { show (s); }
        void sliderValueChanged (juce::Slider* s) override { show (s); }
        void sliderDragEnded (juce::Slider*) override {}

        static void show (juce::Slider* s)
        {
            auto* k = dynamic_cast<orvanta::ColourKnobBase*> (s);
            k->showValue = true;
            k->startTimer (orvanta::ColourKnobBase::captionDelayMs);
        }
    } reaction;
    knob.addListener (&reaction);

    const auto c = centre (knob);

    // Held still for longer than the delay: the value stays until the pointer leaves.
    window->moveTo (knob, c);
    window->press (knob, c, left);
    window->pointer (knob, c.translated (0, -20), left);
    EXPECT_TRUE (knob.showValue);
    ASSERT_TRUE (pumpUntil ([&] { return ! knob.isTimerRunning(); }));
    EXPECT_TRUE (knob.showValue);
    window->release (knob, c.translated (0, -20));
    pumpPending (400);
    EXPECT_TRUE (knob.showValue) << "still on the knob";
    window->leave();
    EXPECT_FALSE (knob.showValue);

    // Released right after the last change: the caption returns after the delay.
    window->moveTo (knob, c);
    window->press (knob, c, left);
    window->pointer (knob, c.translated (0, 15), left);
    window->release (knob, c.translated (0, 15));
    EXPECT_TRUE (knob.showValue);
    EXPECT_TRUE (pumpUntil ([&] { return ! knob.showValue; }));
    EXPECT_TRUE (knob.isMouseOver());

    knob.removeListener (&reaction);
}

TEST_F (DisplayTest, TypedEntryThroughTheKeyboardCommitsOneGesture)
{
    auto& knob = makeFilmStripKnob (ParamIndex::kHFCUT, { 300, 250, 80, 80 });
    knob.setValue (0.3, juce::dontSendNotification);   // a negative dB text
    SliderRecorder recorder;
    knob.addListener (&recorder);

    auto* field = openTypedEntry (knob);
    ASSERT_TRUE (field->isVisible());
    pumpPending();

    EXPECT_TRUE (field->hasKeyboardFocus (false));
    EXPECT_EQ (field->getText(), knob.getTextFromValue (0.3));
    EXPECT_TRUE (field->getText().startsWith ("-"));
    EXPECT_EQ (field->getHighlightedRegion().getLength(), field->getTotalNumChars()) << "all selected, typing replaces it";
    EXPECT_FALSE (knob.getValueBubble()->isVisible());

    recorder = {};   // the clicks themselves were presses of the knob
    field->keyPressed (juce::KeyPress ('-', 0, '-'));
    field->keyPressed (juce::KeyPress ('3', 0, '3'));
    EXPECT_EQ (field->getText(), "-3") << "a cut is typed with its sign";
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([&] { return ! field->isVisible(); }));
    EXPECT_DOUBLE_EQ (knob.getValue(), (double) param (ParamIndex::kHFCUT)->getValueForText ("-3"));
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "-3.0 dB");
    EXPECT_EQ (recorder.events, (std::vector<std::string> { "start", "value", "end" }));
    knob.removeListener (&recorder);
}

TEST_F (DisplayTest, ClickingAnotherControlClosesTheFieldUnapplied)
{
    auto& knob = makeFilmStripKnob (ParamIndex::kINLEV, { 300, 250, 80, 80 });
    auto& display = own (new TQ_Animation (makeNumberedStrip (10, 10, 8), 8), { 50, 50, 60, 60 });
    display.setRange (0.0, 1.0, 1.0 / 7.0);
    knob.setValue (0.5, juce::dontSendNotification);

    auto* field = openTypedEntry (knob);
    ASSERT_TRUE (field->isVisible());
    pumpPending();
    field->keyPressed (juce::KeyPress ('9', 0, '9'));

    window->moveTo (display, centre (display));
    window->click (display, centre (display));
    EXPECT_TRUE (display.hasKeyboardFocus (false)) << "the display takes keyboard focus";
    ASSERT_TRUE (pumpUntil ([&] { return ! field->isVisible(); }));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_EQ (display.getValue(), 0.0) << "and its own value stays";
}

// Keys typed on the keyboard go through the window system to the focused control. A knob or a
// display that took the focus with a click keeps it, and no key moves either of them.
TEST_F (DisplayTest, ArrowKeysLeaveAFocusedKnobAndDisplayAlone)
{
    auto& knob = makeFilmStripKnob (ParamIndex::kFBK, { 300, 250, 80, 80 });
    auto& display = own (new TQ_Animation (makeNumberedStrip (10, 10, 8), 8), { 50, 50, 60, 60 });
    display.setRange (0.0, 1.0, 1.0 / 7.0);
    knob.setValue (0.5, juce::dontSendNotification);
    display.setValue (3.0 / 7.0, juce::dontSendNotification);

    SliderRecorder knobEvents, displayEvents;
    knob.addListener (&knobEvents);
    display.addListener (&displayEvents);

    const struct { const char* what; juce::Slider& control; } controlsToFocus[] = { { "knob", knob }, { "display", display } };
    const int keys[] = { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey };

    for (const auto& row : controlsToFocus)
    {
        SCOPED_TRACE (row.what);
        window->moveTo (row.control, centre (row.control));
        window->click (row.control, centre (row.control));
        pumpPending();
        ASSERT_TRUE (row.control.hasKeyboardFocus (false));
        knobEvents = {};   // the click itself was a press of the knob

        for (const auto key : keys)
            for (int repeat = 0; repeat < 3; ++repeat)
                EXPECT_FALSE (window->getPeer()->handleKeyPress (juce::KeyPress (key))) << "the key goes on unused";

        pumpPending();
        EXPECT_TRUE (row.control.hasKeyboardFocus (false));
        EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
        EXPECT_DOUBLE_EQ (display.getValue(), 3.0 / 7.0);
        EXPECT_TRUE (knobEvents.events.empty());
        EXPECT_TRUE (displayEvents.events.empty());
    }

    knob.removeListener (&knobEvents);
    display.removeListener (&displayEvents);
}

TEST_F (DisplayTest, HoveringATextButtonNeverHighlightsItButPressingDoes)
{
    auto& button = own (new TQ_TextButton (juce::Colours::white, juce::Colours::white), { 100, 100, 60, 30 });
    auto& plain = own (new juce::TextButton ("plain"), { 300, 100, 60, 30 });

    window->moveTo (plain, centre (plain));
    EXPECT_EQ (plain.getState(), juce::Button::buttonOver) << "the class library's button lights up";

    window->moveTo (button, centre (button));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    window->press (button, centre (button), left);
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    window->release (button, centre (button));
}

TEST_F (DisplayTest, DestroyingATextButtonClosesOpenMenus)
{
    auto* button = &own (new TQ_TextButton (juce::Colours::white, juce::Colours::white), { 100, 100, 60, 30 });
    auto& knob = makeFilmStripKnob (ParamIndex::kDIRECT, { 300, 200, 80, 80 });
    knob.lockMenuEnabled = true;

    window->moveTo (knob, centre (knob));
    window->click (knob, centre (knob), right);
    ASSERT_EQ (openMenuWindows (window.get()).size(), 1u);

    destroy (button);
    EXPECT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).empty(); }));
    EXPECT_FALSE (knob.locked);
}

TEST_F (DisplayTest, ImageButtonRebuildsItsHelpAfterARealClick)
{
    auto& button = own (new orvanta::TQ_ImageButton(), { 300, 200, 80, 50 });
    button.setClickingTogglesState (true);
    button.helpBubbleEnabled = true;
    button.helpBubbleParent = window.get();
    button.helpText = "Echo";
    button.onClick = [&] { button.helpText = button.getToggleState() ? "Reverb" : "Echo"; };

    window->moveTo (button, centre (button));
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr; }));
    EXPECT_EQ (button.helpBubble->text, "Echo");

    window->click (button, centre (button));
    EXPECT_TRUE (button.getToggleState());
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr && button.helpBubble->text == "Reverb"; }));

    window->leave();
    EXPECT_EQ (button.helpBubble, nullptr);
}

TEST_F (DisplayTest, HelpBubbleWithoutParentIsADesktopWindowUnderTheOwner)
{
    auto& button = own (new TQ_TextButton (juce::Colours::white, juce::Colours::white), { 100, 100, 60, 30 });
    button.helpBubbleEnabled = true;
    button.helpText = "Save Preset";

    window->moveTo (button, centre (button));
    ASSERT_TRUE (pumpUntil ([&] { return button.helpBubble != nullptr; }));

    auto* bubble = button.helpBubble.get();
    EXPECT_TRUE (bubble->isOnDesktop());
    EXPECT_EQ (bubble->getParentComponent(), nullptr);
    EXPECT_EQ (bubble->getScreenY(), button.getScreenBounds().getBottom() - 5);
    EXPECT_NEAR (bubble->getScreenBounds().getCentreX(), button.getScreenBounds().getCentreX(), 1);

    window->leave();
    EXPECT_EQ (button.helpBubble, nullptr);
}

TEST_F (DisplayTest, PresetPopupResultSelectsAndADeletedBoxIsIgnored)
{
    auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("popup", "", false);
    root.getChildFile ("Bass").createDirectory();
    for (const char* name : { "10 Pad.orp", "2 Lead.orp", "Bass/a.orp" })
        root.getChildFile (name).create();

    struct Watcher : public juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox* b) override { texts.add (b->getText()); }
        juce::StringArray texts;
    } watcher;

    auto* box = &own (new orvanta::TQ_PresetMenu(), { 200, 20, 300, 40 });
    box->maxColumns = 2;
    box->refreshPresetList (root);
    box->presetIndex = 0;
    box->setText ("2 Lead", juce::dontSendNotification);
    box->addListener (&watcher);

    box->showPopup();
    auto menus = openMenuWindows (window.get());
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_GE (menus.front()->getWidth(), box->getWidth());
    chooseWithKeys (*menus.front(), 2);   // "10 Pad"
    ASSERT_TRUE (pumpUntil ([&] { return watcher.texts.size() == 1; }));
    EXPECT_EQ (watcher.texts[0], "10 Pad");
    EXPECT_EQ (box->presetIndex, 1);

    box->showPopup();
    ASSERT_EQ (openMenuWindows (window.get()).size(), 1u);
    box->removeListener (&watcher);
    destroy (box);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).empty(); }));
    pumpPending (100);
    EXPECT_EQ (watcher.texts.size(), 1);

    root.deleteRecursively();
}

TEST_F (DisplayTest, PresetBoxOpensOnEveryClickWithAFreshScan)
{
    auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("clicked", "", false);
    root.createDirectory();
    for (const char* name : { "1 Soft.orp", "3 Loud.orp" })
        root.getChildFile (name).create();

    auto& box = own (new orvanta::TQ_PresetMenu(), { 200, 20, 300, 40 });
    box.setName ("presetMenu");
    box.refreshPresetList (root);
    box.presetIndex = 0;
    box.setText ("1 Soft", juce::dontSendNotification);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        window->moveTo (box, centre (box));
        window->click (box, centre (box));
        ASSERT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).size() == 1; }))
            << "a click opens the popup inside the window, also after a choice";

        // The opening scanned the folder again: its presets, a separator and "Open presets folder".
        auto* menuWindow = openMenuWindows (window.get()).front();
        const auto expected = round == 0 ? juce::StringArray ({ "1 Soft", "3 Loud" })
                                         : juce::StringArray ({ "1 Soft", "2 Mid", "3 Loud" });
        EXPECT_EQ (box.presetNames, expected);
        EXPECT_EQ (menuWindow->getNumChildComponents(), expected.size() + 2);

        chooseWithKeys (*menuWindow, 2);   // the second preset
        ASSERT_TRUE (pumpUntil ([&] { return openMenuWindows (window.get()).empty(); }));
        pumpPending();
        EXPECT_EQ (box.presetIndex, 1);
        EXPECT_FALSE (box.isPopupActive());

        // Added from outside: listed at the next opening.
        root.getChildFile ("2 Mid.orp").create();
    }

    EXPECT_EQ (box.getText(), "2 Mid");
    destroy (&box);
    root.deleteRecursively();
}
