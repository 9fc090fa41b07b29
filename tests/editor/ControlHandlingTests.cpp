/*
 * Tests how the editor window turns user input into parameter changes and how it follows the host.
 * A drag is wrapped in begin and end gestures and marks the preset as modified. A press without
 * movement shows the value in the caption until the knob's timer clears it. Plain values are
 * normalised and clamped. refreshWindow copies host automation onto the controls without reporting
 * back. Arrow keys do nothing, and the typed-entry field sends nothing unless its text changes.
 * HostRecorder watches the processor and lists what reaches the host; its pattern() gives strings
 * such as "be" and "bve".
 */
#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
// One knob to drag: a caption for the trace, its parameter index, and a getter. The getter is
// needed because each iteration opens a new editor, so a reference kept from an earlier window
// would no longer be valid.
struct DraggedKnob
{
    const char* what;
    int parameter;
    std::function<juce::Slider& (TQ_Lunaport_Window&)> knob;
};
} // namespace

TEST_F (EditorTest, DraggingAKnobChangesItsParameterInsideOneGestureAndMarksThePreset)
{
    // A preset file named "Warm" lets the preset menu show that name; the drag must then turn it
    // into "Warm*".
    writePreset (presetFile ("Factory/Warm"), "Warm");
    processor->setPresetName ("Warm");

    const DraggedKnob knobs[] = {
        { "film-strip knob", ParamIndex::kFBK, [] (TQ_Lunaport_Window& w) -> juce::Slider& { return *w.filmStripKnobs[8]; } },
        { "colour knob", ParamIndex::kMIX, [] (TQ_Lunaport_Window& w) -> juce::Slider& { return *w.colourKnobs[2]; } },
        { "age knob", ParamIndex::kAGE, [] (TQ_Lunaport_Window& w) -> juce::Slider& { return *w.ageKnob; } },
    };

    for (const auto& row : knobs)
    {
        SCOPED_TRACE (row.what);
        // The mark is cleared before each knob, so the check at the end can only pass because of
        // this knob's drag.
        processor->pluginSettings->presetModified = false;
        openEditor();
        window().refreshWindow();
        pump();
        ASSERT_EQ (window().presetMenu.getText(), "Warm");

        // Starting at mid-range, a drag by -60 px must raise the value above 0.5. refreshWindow
        // first moves the knob to match.
        param (row.parameter).setValueNotifyingHost (0.5f);
        window().refreshWindow();

        HostRecorder host (*processor);
        dragSlider (row.knob (window()), -60.0f);

        ASSERT_GE (host.events.size(), 3u);
        EXPECT_EQ (host.events.front().kind, HostRecorder::Event::begin);
        EXPECT_EQ (host.events.back().kind, HostRecorder::Event::end);
        EXPECT_EQ (host.gestures(), 2);

        // Every event names the dragged knob's parameter, so a drag touches no other parameter.
        for (const auto& e : host.events)
            EXPECT_EQ (e.index, row.parameter);

        EXPECT_GT (param (row.parameter).getValue(), 0.5f);
        // After the drag the slider and the parameter agree on the same normalised value.
        EXPECT_FLOAT_EQ (param (row.parameter).getValue(), (float) row.knob (window()).getValue());
        EXPECT_TRUE (processor->pluginSettings->presetModified);

        // The "*" appears only after the message loop has run, so the menu text follows the
        // modified flag asynchronously.
        pump();
        EXPECT_EQ (window().presetMenu.getText(), "Warm*");
        closeEditor();
    }
}

TEST_F (EditorTest, PressingABottomKnobWithoutMovingItMarksThePresetAndShowsItsValue)
{
    openEditor();
    auto& w = window();
    auto& mix = *w.colourKnobs[2];
    param (ParamIndex::kMIX).setValueNotifyingHost (0.63f);
    w.refreshWindow();
    ASSERT_EQ (w.captionLabels[2].getText(), "MIX");

    HostRecorder host (*processor);
    // A drag by zero pixels is a press and release on the spot. The host sees a begin and an end
    // with no value, yet the value is shown and the preset is marked.
    dragSlider (mix, 0.0f, 1);

    EXPECT_EQ (host.pattern(), "be") << "a gesture, no value";
    EXPECT_TRUE (mix.showValue);
    EXPECT_TRUE (processor->pluginSettings->presetModified);

    w.refreshWindow();
    // While showValue is set, refreshWindow replaces the caption with the parameter's text at two
    // decimals; for 0.63 that is "63%".
    EXPECT_EQ (w.captionLabels[2].getText(), param (ParamIndex::kMIX).getText (0.63f, 2));
    EXPECT_EQ (w.captionLabels[2].getText(), "63%");

    // The knob's own timer clears showValue once no button is held; the caption comes back.
    ASSERT_TRUE (mix.isTimerRunning());
    // The callback is called directly so the test does not wait for the timer's period.
    mix.timerCallback();
    EXPECT_FALSE (mix.showValue);
    w.refreshWindow();
    EXPECT_EQ (w.captionLabels[2].getText(), "MIX");
}

TEST_F (EditorTest, TurningTheEchoKnobToItsEndGivesTheFullEchoTime)
{
    openEditor();
    HostRecorder host (*processor);

    // A drag of -2000 px in 10 steps goes past the knob's top, so the value clamps at 1.0, which
    // reads as "255 ms".
    dragSlider (*window().filmStripKnobs[9], -2000.0f, 10);

    EXPECT_EQ (param (ParamIndex::kETIME).getValue(), 1.0f);
    EXPECT_EQ (param (ParamIndex::kETIME).getText (1.0f, 10), "255 ms");
    EXPECT_EQ (host.gestures(), 2);
}

TEST_F (EditorTest, ALockedKnobStillMovesItsParameter)
{
    openEditor();
    auto& fbk = *window().filmStripKnobs[8];
    fbk.locked = true;
    // refreshWindow copies the knob's locked flag into the processor's lock table, as the
    // assertion shows. A drag must still move the parameter.
    window().refreshWindow();
    ASSERT_EQ (processor->ParameterLockTable[ParamIndex::kFBK].load(), 1);

    dragSlider (fbk, -80.0f);
    EXPECT_GT (param (ParamIndex::kFBK).getValue(), 0.5f);
}

TEST_F (EditorTest, ValuesInPlainUnitsAreNormalisedAndClamped)
{
    openEditor();
    auto& programs = param (ParamIndex::kDELPROG);

    // For this parameter, 3 maps to 3/7 and 7 maps to 1, so its plain range is 0 to 7. Values
    // outside it are clamped: 9 gives 1 and -1 gives 0.
    const struct { float plain, normalised; } rows[] = { { 3.0f, 3.0f / 7.0f }, { 9.0f, 1.0f }, { -1.0f, 0.0f }, { 7.0f, 1.0f } };

    for (const auto& row : rows)
    {
        window().setParameterFromRealValue (&programs, row.plain);
        EXPECT_FLOAT_EQ (programs.getValue(), row.normalised) << row.plain;
    }

    window().setParameterFromRealValue (&param (ParamIndex::kIGAIN), 12.0f);
    EXPECT_FLOAT_EQ (param (ParamIndex::kIGAIN).getValue(), 0.75f);
}

TEST_F (EditorTest, HostAutomationMovesTheControlsOnTheNextTickWithoutCallingBack)
{
    openEditor();
    auto& w = window();
    w.refreshWindow();
    pump();
    processor->pluginSettings->presetModified = false;

    // A fixed seed keeps the values the same on every run. The map is keyed by parameter index, so
    // a parameter listed in both tables keeps only the value drawn for it last.
    juce::Random random (7);
    std::map<int, float> automated;

    for (const auto& spec : orvanta::windowcontrols::filmStripKnobs)
        automated[spec.parameter] = random.nextFloat();

    for (const auto& spec : orvanta::windowcontrols::bottomKnobs)
        automated[spec.parameter] = random.nextFloat();

    HostRecorder host (*processor);

    for (const auto& [index, value] : automated)
        param (index).setValueNotifyingHost (value);

    // The automation itself is recorded as host events. Only what refreshWindow adds after this
    // count is checked.
    const auto hostChanges = host.events.size();
    w.refreshWindow();

    EXPECT_EQ (host.events.size(), hostChanges) << "the refresh sends nothing back to the host";
    // Automation moves the controls but does not mark the preset as modified.
    EXPECT_FALSE (processor->pluginSettings->presetModified);

    for (size_t i = 0; i < w.filmStripKnobs.size(); ++i)
        EXPECT_FLOAT_EQ ((float) w.filmStripKnobs[i]->getValue(), automated[orvanta::windowcontrols::filmStripKnobs[i].parameter]) << i;

    for (size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ ((float) w.colourKnobs[i]->getValue(), automated[orvanta::windowcontrols::bottomKnobs[i].parameter]) << i;

    EXPECT_FLOAT_EQ ((float) w.ageKnob->getValue(), automated[ParamIndex::kAGE]);
    EXPECT_FALSE (w.colourKnobs[2]->showValue) << "automation does not show the value in the caption";
}

// Keys on a knob or a display (both take keyboard focus on a click) reach neither the host nor
// the preset mark: every parameter change of the window lies inside a gesture or comes from the
// window's own actions.
TEST_F (EditorTest, ArrowKeysOnTheKnobsAndDisplaysTellTheHostNothing)
{
    openEditor();
    auto& w = window();
    processor->pluginSettings->presetModified = false;
    HostRecorder host (*processor);

    // The knob list and the display list together must hold 14 controls. Each takes keyboard
    // focus, so arrow keys would reach it after a click.
    std::vector<juce::Slider*> focusable;
    for (auto* knob : w.knobList)
        focusable.push_back (knob);
    for (auto* display : w.animationList)
        focusable.push_back (display);
    ASSERT_EQ (focusable.size(), 14u);

    for (auto* control : focusable)
    {
        SCOPED_TRACE (control->getName());
        EXPECT_TRUE (control->getWantsKeyboardFocus());
        const auto before = control->getValue();

        for (const auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey })
            EXPECT_FALSE (control->keyPressed (juce::KeyPress (key)));

        EXPECT_EQ (control->getValue(), before);
    }

    // Pumping first lets any queued notification arrive before the host's events are checked.
    pump();
    EXPECT_TRUE (host.events.empty()) << host.pattern();
    EXPECT_FALSE (processor->pluginSettings->presetModified);
}

namespace
{
/** Shift + double-click on a knob: its typed-entry field opens with the knob's text. */
juce::TextEditor& openTypedEntry (orvanta::FilmStripKnob& knob)
{
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    // Shift is set in the realtime modifier state as well as in the event, then cleared, so later
    // input in the test is not read as shifted.
    RealtimeModifiers::set (juce::ModifierKeys::shiftModifier);
    knob.mouseDoubleClick (mouseEvent (knob, centre, juce::ModifierKeys::shiftModifier, 2));
    RealtimeModifiers::set (0);
    pump();
    // Pumping first lets the field appear; the knob's value editor is then returned for typing.
    return *knob.getValueEditor();
}

void pressReturn (juce::TextEditor& field)
{
    // The key goes straight to the field. The pump then runs whatever the field queued on Return.
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump();
}
} // namespace

// Return on the text the field opened with is no entry: the host hears nothing, so no
// automation point is written, and the sound stays as it was.
TEST_F (EditorTest, ReturnOnTheUnchangedTextOfAKnobFieldSendsNothing)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> values;
        size_t knob;
        const char* shown;
    };

    // For Input Level the value is set to 0.5001, not 0.5. Parsing the shown "50.0 %" would give a
    // different value, so the exact equality check below proves that Return re-sent nothing.
    const Case cases[] = {
        { "echo time at 2.5 x", { { ParamIndex::kDEXT, 1.5f / 9.0f }, { ParamIndex::kETIME, 100.0f / 255.0f } }, 9, "250 ms" },
        { "a synced division", { { ParamIndex::kSYNC, 1.0f }, { ParamIndex::kETIME, 1.0f - 16.5f / 26.0f } }, 9, "1/4" },
        { "LF Cut", { { ParamIndex::kLFCUT, 0.5f } }, 1, "-6.0 dB" },
        { "HF Cut", { { ParamIndex::kHFCUT, 0.5f } }, 2, "-6.0 dB" },
        { "Input Level", { { ParamIndex::kINLEV, 0.5001f } }, 0, "50.0 %" },
    };

    // The processor is prepared and its parameters updated before the editor reads them, as it
    // would be in a host.
    processor->prepareToPlay (48000.0, 512);
    openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& [index, value] : c.values)
            param (index).setValueNotifyingHost (value);
        processor->updateParameters();
        window().refreshWindow();

        auto& knob = *window().filmStripKnobs[c.knob];
        const auto index = orvanta::windowcontrols::filmStripKnobs[c.knob].parameter;
        const float before = param (index).getValue();
        auto& field = openTypedEntry (knob);
        ASSERT_TRUE (field.isVisible());
        EXPECT_EQ (field.getText(), juce::String (c.shown));

        HostRecorder host (*processor);
        pressReturn (field);

        EXPECT_FALSE (field.isVisible());
        EXPECT_TRUE (host.events.empty()) << host.pattern();
        EXPECT_EQ (param (index).getValue(), before);
        // The value still reads as the text the field opened with.
        EXPECT_EQ (param (index).getText (param (index).getValue(), 0), juce::String (c.shown));
    }
}

// A cut is typed as it is shown, with its sign, and reaches the host as one gesture.
TEST_F (EditorTest, ANegativeNumberTypedIntoTheLfCutFieldSetsThatCut)
{
    openEditor();
    auto& field = openTypedEntry (*window().filmStripKnobs[1]);
    // At its default value the LF cut field opens with "0.0 dB".
    ASSERT_EQ (field.getText(), "0.0 dB");

    HostRecorder host (*processor);
    // The whole text is replaced by "-5" typed with its sign. Return must send one begin, one
    // value and one end, leaving the cut at -5.0 dB.
    field.selectAll();
    field.insertTextAtCaret ("-5");
    pressReturn (field);

    EXPECT_EQ (host.pattern(), "bve");
    EXPECT_EQ (param (ParamIndex::kLFCUT).getText (param (ParamIndex::kLFCUT).getValue(), 0), "-5.0 dB");
}
