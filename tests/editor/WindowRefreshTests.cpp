/*
 * Runs the window's refresh by hand, after stopping its timer, and checks what each tick copies
 * between processor and window. Each check sets parameters, processor state or knob flags, calls
 * refreshWindow once and reads the result back. Covered are display frames and toggles from
 * thresholded parameters, switch help texts, captions that show a value while a knob is handled,
 * the lock table, the shown preset name and the output meter in decibels.
 */
#include "EditorTestSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

using namespace editortest;
namespace wc = orvanta::windowcontrols;

// Fixture for tests that need each tick to happen only where the test calls it.
class RefreshTest : public EditorTest
{
protected:
    /** The editor with its timer stopped: each tick is the test's own refreshWindow call. */
    TQ_Lunaport_Window& openWithoutTimer()
    {
        // Stopping the timer keeps a real tick from changing state between a test's set and its
        // check.
        openEditor (FirstTick::pending).stopTimer();
        return window();
    }

    // Takes a normalised 0 to 1 value and notifies the host like a real change.
    void set (int index, float value) { param (index).setValueNotifyingHost (value); }
};

TEST_F (RefreshTest, SwitchesDisplaysAndTogglesFollowTheirParameters)
{
    auto& w = openWithoutTimer();

    // Each switch counts as on only above 0.5; the frame is (2 x EREVMODE + DRYMIX) / 3. Example:
    // 0.51 and 0.2 give (2 + 0) / 3; exactly 0.5 and 0.5 give 0.
    const struct { float erevmode, drymix, shown; } modes[] = {
        { 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.33333334f }, { 1.0f, 0.0f, 0.6666667f }, { 1.0f, 1.0f, 1.0f },
        { 0.5f, 0.5f, 0.0f }, { 0.51f, 0.2f, 0.6666667f },
    };

    for (const auto& row : modes)
    {
        set (ParamIndex::kEREVMODE, row.erevmode);
        set (ParamIndex::kDRYMIX, row.drymix);
        w.refreshWindow();
        EXPECT_FLOAT_EQ ((float) w.animations[wc::dryEchoAnimation]->getValue(), row.shown) << row.erevmode << " " << row.drymix;
    }

    const struct { float value; double lamp; } power[] = { { 1.0f, 1.0 }, { 0.5f, 0.0 }, { 0.0f, 0.0 }, { 0.6f, 1.0 } };

    for (const auto& row : power)
    {
        set (ParamIndex::kPOWER, row.value);
        w.refreshWindow();
        // At exactly 0.5 the lamp stays off (it needs more than one half), while the power
        // button's toggle is already on.
        EXPECT_EQ (w.animations[wc::powerLedAnimation]->getValue(), row.lamp) << row.value;
        EXPECT_EQ (w.imageButtons[wc::powerButton].getToggleState(), row.value >= 0.5f) << row.value;
    }

    for (int program = 0; program < 8; ++program)
    {
        // Program p of 0 to 7 is sent as p / 7 and must show as frame p.
        set (ParamIndex::kDELPROG, (float) program / 7.0f);
        w.refreshWindow();
        EXPECT_EQ (w.animations[wc::programAnimation]->getCurrentFrameIndex(), program);
    }

    // Toggle states from one half on.
    const struct { int parameter; juce::Button* button; } toggles[] = {
        { ParamIndex::kHQ, w.presetButtons[wc::hqButton].get() },
        { ParamIndex::kPROGSW, &w.imageButtons[wc::echoRevProgButton] },
        { ParamIndex::kREVPROG, &w.imageButtons[wc::revProgramButton] },
        { ParamIndex::kSYNC, &w.imageButtons[wc::syncButton] },
        { ParamIndex::kFSTEREO, w.fullStereoButton.get() },
        { ParamIndex::kEONLY, w.echoOnlyButton.get() },
    };

    for (const auto& t : toggles)
    {
        // 0.5 turns each toggle on and 0.49 leaves it off, so these toggles use "at least one
        // half".
        for (float v : { 0.5f, 0.49f, 1.0f, 0.0f })
        {
            set (t.parameter, v);
            w.refreshWindow();
            EXPECT_EQ (t.button->getToggleState(), v >= 0.5f) << t.button->getName() << " at " << v;
        }
    }
}

TEST_F (RefreshTest, HelpTextsOfTheSwitchesNameTheirState)
{
    auto& w = openWithoutTimer();

    // Thresholds differ by switch: 0.5 reads "Dry" and "Echo" (these need more than a half) but
    // "Upper" and "Long" (at least a half).
    const struct { int parameter, button; float value; const char* text; } rows[] = {
        { ParamIndex::kDRYMIX, wc::dryMixButton, 1.0f, "Mixed" },   { ParamIndex::kDRYMIX, wc::dryMixButton, 0.5f, "Dry" },
        { ParamIndex::kEREVMODE, wc::revEchoButton, 1.0f, "Reverb" }, { ParamIndex::kEREVMODE, wc::revEchoButton, 0.5f, "Echo" },
        { ParamIndex::kPROGSW, wc::echoRevProgButton, 0.5f, "Upper" }, { ParamIndex::kPROGSW, wc::echoRevProgButton, 0.4f, "Lower" },
        { ParamIndex::kREVPROG, wc::revProgramButton, 0.5f, "Long" }, { ParamIndex::kREVPROG, wc::revProgramButton, 0.0f, "Medium" },
        { ParamIndex::kSYNC, wc::syncButton, 0.7f, "On" },           { ParamIndex::kSYNC, wc::syncButton, 0.2f, "Off" },
    };

    for (const auto& row : rows)
    {
        set (row.parameter, row.value);
        w.refreshWindow();
        EXPECT_EQ (w.imageButtons[(size_t) row.button].helpText, row.text) << row.value;
    }

    // PROGSW was last set to 0.4, so its toggle must be off, matching the parameter.
    EXPECT_TRUE (w.imageButtons[wc::echoRevProgButton].getToggleState() == (param (ParamIndex::kPROGSW).getValue() >= 0.5f));
    // Program and power buttons keep an empty help text whatever the parameters.
    EXPECT_EQ (w.imageButtons[0].helpText, "") << "program buttons have no help";
    EXPECT_EQ (w.imageButtons[wc::powerButton].helpText, "");
}

TEST_F (RefreshTest, CaptionsShowTheirTextOrTheValueWhileAKnobIsHandled)
{
    auto& w = openWithoutTimer();
    // Before the first tick the sixth caption still has its construction text, which the tick
    // replaces.
    EXPECT_EQ (w.captionLabels[5].getText(), "FBK GAIN");

    w.refreshWindow();
    const char* captions[] = { "INPUT", "OUTPUT", "MIX", "DELAY EXT", "DUCKING", "FBK TRIMMER", "AGE" };
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ (w.captionLabels[i].getText(), captions[i]);

    set (ParamIndex::kIGAIN, 0.75f);
    set (ParamIndex::kAGE, 0.25f);
    // With showValue set, the tick puts the parameter's text in the knob's caption instead of its
    // name; knobs without it keep their names.
    w.colourKnobs[0]->showValue = true;
    w.ageKnob->showValue = true;
    w.refreshWindow();

    // The caption equals the parameter's getText for the value, with 2 passed as the maximum
    // string length.
    EXPECT_EQ (w.captionLabels[0].getText(), param (ParamIndex::kIGAIN).getText (0.75f, 2));
    EXPECT_EQ (w.captionLabels[6].getText(), param (ParamIndex::kAGE).getText (0.25f, 2));
    EXPECT_EQ (w.captionLabels[6].getText(), "25%");
    EXPECT_EQ (w.captionLabels[1].getText(), "OUTPUT");
    // The knobs' own slider values follow the parameters in the same tick.
    EXPECT_FLOAT_EQ ((float) w.colourKnobs[0]->getValue(), 0.75f);
    EXPECT_FLOAT_EQ ((float) w.ageKnob->getValue(), 0.25f);
}

TEST_F (RefreshTest, LocksReachTheProcessorAndUnlockAllClearsThemOneTickLater)
{
    auto& w = openWithoutTimer();
    // The processor's table of atomic per-parameter flags, read through load().
    auto& table = processor->ParameterLockTable;

    w.filmStripKnobs[0]->locked = true;   // INLEV, visited last among the film-strip knobs
    w.filmStripKnobs[9]->locked = true;   // ETIME, visited first
    w.colourKnobs[1]->locked = true;      // OGAIN
    w.ageKnob->locked = true;             // AGE
    // One tick writes every control's lock flag into the table.
    w.refreshWindow();

    for (int index = 0; index < ParamIndex::count; ++index)
    {
        const bool expected = index == ParamIndex::kINLEV || index == ParamIndex::kETIME
                           || index == ParamIndex::kOGAIN || index == ParamIndex::kAGE;
        // The parameter's id in parameterTable labels a failing entry.
        EXPECT_EQ (table[(size_t) index].load(), expected ? 1 : 0) << parameterTable[(size_t) index].id;
    }

    // "Unlock All" on the third film-strip knob: in this tick the knobs visited before it
    // (from the last one down to the fourth) have already written their old flags.
    w.filmStripKnobs[2]->unlockAllRequested = true;
    // Only ETIME, written before the request was seen, stays locked in the table; the others have
    // been cleared.
    w.refreshWindow();

    EXPECT_EQ (table[ParamIndex::kETIME].load(), 1);
    EXPECT_EQ (table[ParamIndex::kINLEV].load(), 0);
    EXPECT_EQ (table[ParamIndex::kOGAIN].load(), 0);
    EXPECT_EQ (table[ParamIndex::kAGE].load(), 0);
    // The window-side flags are cleared and the request is consumed within the same tick.
    EXPECT_FALSE (w.filmStripKnobs[9]->locked);
    EXPECT_FALSE (w.filmStripKnobs[2]->unlockAllRequested);

    // The second tick writes ETIME's cleared flag, so every entry is now 0.
    w.refreshWindow();
    for (int index = 0; index < (int) table.size(); ++index)
        EXPECT_EQ (table[(size_t) index].load(), 0) << index;
}

TEST_F (RefreshTest, TheTicksShowThePresetAHostRestores)
{
    writePreset (presetFile ("One"), "One");
    writePreset (presetFile ("Two"), "Two");
    // Set before the window opens, so the first label shown comes from the processor.
    processor->setPresetName ("One");

    auto& w = openWithoutTimer();
    pump();
    // The first tick is still pending after opening.
    ASSERT_TRUE (w.presetNamePending);
    EXPECT_EQ (w.presetMenu.getText(), "One");

    // A host restores its project after the window was built: the first tick catches up.
    processor->setPresetName ("Two");
    // The first tick picks up a name changed after the window was built and clears the pending
    // flag.
    w.refreshWindow();
    pump();
    EXPECT_FALSE (w.presetNamePending);
    EXPECT_EQ (w.presetMenu.getText(), "Two");
    // The processor's playing preset follows the name to its file.
    EXPECT_EQ (processor->getPlayingPreset().file, presetFile ("Two"));

    // So does any later tick: the label never stays on a preset that no longer plays.
    processor->setPresetName ("One");
    w.refreshWindow();
    pump();
    EXPECT_EQ (w.presetMenu.getText(), "One");
    EXPECT_EQ (processor->getPlayingPreset().file, presetFile ("One"));
    // Preset changes leave the version text alone.
    EXPECT_EQ (w.versionLabel.getText(), " - v1.4");
}

// Pins the -60 dB floor of JUCE's gainToDecibels as the refresh uses it.
TEST (MeterScale, LevelsInDecibelsWithAFloorOfMinusSixty)
{
    // The conversion the refresh gives the meter.
    auto decibels = [] (float level) { return juce::Decibels::gainToDecibels (level, -60.0f); };

    // 20 x log10 of the level: 0.01 gives -40, 0.5 gives -6.0206. 0.001 reaches the floor at -60,
    // and anything lower, zero or negative is clamped to it.
    const struct { float level, db; } rows[] = {
        { 1.0f, 0.0f }, { 0.01f, -40.0f }, { 0.001f, -60.0f }, { 0.0001f, -60.0f },
        { 0.0f, -60.0f }, { -0.5f, -60.0f }, { 0.5f, -6.0206f },
    };

    for (const auto& row : rows)
        EXPECT_NEAR (decibels (row.level), row.db, 1.0e-4f) << row.level;

    // gainToDecibels returns the floor unless the gain is greater than zero, and that comparison
    // is false for NaN.
    EXPECT_EQ (decibels (std::numeric_limits<float>::quiet_NaN()), -60.0f);
}

TEST_F (RefreshTest, TheMeterShowsTheOutputLevelInDecibels)
{
    auto& w = openWithoutTimer();
    auto& meter = *w.animations[wc::meterAnimation];

    // The meter shows no lower than -30 although the conversion goes to -60: 0.01 gives -40 yet
    // shows -30. Frames step from 0 at -30 to 4 at 0 dB.
    const struct { float level; double shown; int frame; } rows[] = {
        { 1.0f, 0.0, 4 }, { 0.5f, -6.0, 3 }, { 0.1f, -20.0, 1 }, { 0.01f, -30.0, 0 },
        { 0.0f, -30.0, 0 }, { -0.2f, -30.0, 0 }, { std::numeric_limits<float>::quiet_NaN(), -30.0, 0 },
    };

    for (const auto& row : rows)
    {
        // The level is stored straight into the engine's meter value, without running audio.
        processor->engine.meterLevel.store (row.level);
        w.refreshWindow();
        EXPECT_NEAR (meter.getValue(), row.shown, 0.001) << row.level;
        EXPECT_EQ (meter.getCurrentFrameIndex(), row.frame) << row.level;
    }
}

TEST_F (RefreshTest, TheMeterFollowsTheAudio)
{
    auto& w = openWithoutTimer();
    auto& meter = *w.animations[wc::meterAnimation];
    // Prepared at 48 kHz with 512-sample blocks, the same size as the buffer below.
    processor->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 40; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.9f * std::sin (0.05f * (float) (block * 512 + i)));

        processor->processBlock (buffer, midi);
    }

    w.refreshWindow();
    // 40 blocks are 20480 samples, about 0.43 s at 48 kHz.
    EXPECT_GT (meter.getValue(), -30.0) << "a loud signal lights the meter";

    // 400 silent blocks are 204800 samples, about 4.3 s, for the level to fall back to frame 0.
    for (int block = 0; block < 400; ++block)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
    }

    w.refreshWindow();
    EXPECT_EQ (meter.getCurrentFrameIndex(), 0) << "silence lets it fall back";
    // Ends the prepare above before the fixture tears the processor down.
    processor->releaseResources();
}
