#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
struct DraggedKnob
{
    const char* what;
    int parameter;
    std::function<juce::Slider& (TQ_Lunaport_Window&)> knob;
};
} // namespace

TEST_F (EditorTest, DraggingAKnobChangesItsParameterInsideOneGestureAndMarksThePreset)
{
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
        processor->pluginSettings->presetModified = false;
        openEditor();
        window().refreshWindow();
        pump();
        ASSERT_EQ (window().presetMenu.getText(), "Warm");

        param (row.parameter).setValueNotifyingHost (0.5f);
        window().refreshWindow();

        HostRecorder host (*processor);
        dragSlider (row.knob (window()), -60.0f);

        ASSERT_GE (host.events.size(), 3u);
        EXPECT_EQ (host.events.front().kind, HostRecorder::Event::begin);
        EXPECT_EQ (host.events.back().kind, HostRecorder::Event::end);
        EXPECT_EQ (host.gestures(), 2);

        for (const auto& e : host.events)
            EXPECT_EQ (e.index, row.parameter);

        EXPECT_GT (param (row.parameter).getValue(), 0.5f);
        EXPECT_FLOAT_EQ (param (row.parameter).getValue(), (float) row.knob (window()).getValue());
        EXPECT_TRUE (processor->pluginSettings->presetModified);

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
    dragSlider (mix, 0.0f, 1);

    EXPECT_EQ (host.pattern(), "be") << "a gesture, no value";
    EXPECT_TRUE (mix.showValue);
    EXPECT_TRUE (processor->pluginSettings->presetModified);

    w.refreshWindow();
    EXPECT_EQ (w.captionLabels[2].getText(), param (ParamIndex::kMIX).getText (0.63f, 2));
    EXPECT_EQ (w.captionLabels[2].getText(), "63%");

    // The knob's own timer clears showValue once no button is held; the caption comes back.
    ASSERT_TRUE (mix.isTimerRunning());
    mix.timerCallback();
    EXPECT_FALSE (mix.showValue);
    w.refreshWindow();
    EXPECT_EQ (w.captionLabels[2].getText(), "MIX");
}

TEST_F (EditorTest, TurningTheEchoKnobToItsEndGivesTheFullEchoTime)
{
    openEditor();
    HostRecorder host (*processor);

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
    window().refreshWindow();
    ASSERT_EQ (processor->ParameterLockTable[ParamIndex::kFBK].load(), 1);

    dragSlider (fbk, -80.0f);
    EXPECT_GT (param (ParamIndex::kFBK).getValue(), 0.5f);
}

TEST_F (EditorTest, ValuesInPlainUnitsAreNormalisedAndClamped)
{
    openEditor();
    auto& programs = param (ParamIndex::kDELPROG);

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

    juce::Random random (7);
    std::map<int, float> automated;

    for (const auto& spec : orvanta::windowcontrols::filmStripKnobs)
        automated[spec.parameter] = random.nextFloat();

    for (const auto& spec : orvanta::windowcontrols::bottomKnobs)
        automated[spec.parameter] = random.nextFloat();

    HostRecorder host (*processor);

    for (const auto& [index, value] : automated)
        param (index).setValueNotifyingHost (value);

    const auto hostChanges = host.events.size();
    w.refreshWindow();

    EXPECT_EQ (host.events.size(), hostChanges) << "the refresh sends nothing back to the host";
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

    pump();
    EXPECT_TRUE (host.events.empty()) << host.pattern();
    EXPECT_FALSE (processor->pluginSettings->presetModified);
}
