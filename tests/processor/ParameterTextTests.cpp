#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"

namespace
{
struct ParameterRow
{
    int index;
    const char* id;
    const char* name;
    float normalisedDefault;
    int steps;
    bool discrete;
};

constexpr int continuous = 2147483647;

// What a host sees of each parameter, in host order.
const ParameterRow hostView[] = {
    { ParamIndex::kHQ, "HQ", "HQ", 0.0f, 2, true },
    { ParamIndex::kPOWER, "POWER", "Power", 1.0f, 2, true },
    { ParamIndex::kINLEV, "INLEV", "Input Level", 0.5f, continuous, false },
    { ParamIndex::kLFCUT, "LFCUT", "LF Cut", 1.0f, continuous, false },
    { ParamIndex::kHFCUT, "HFCUT", "HF Cut", 1.0f, continuous, false },
    { ParamIndex::kDIRECT, "DIRECT", "Direct", 0.5f, continuous, false },
    { ParamIndex::kTAP12, "TAP12", "Tap 1-2", 0.5f, continuous, false },
    { ParamIndex::kTAP34, "TAP34", "Tap 3-4", 0.5f, continuous, false },
    { ParamIndex::kTAP56, "TAP56", "Tap 5-6", 0.5f, continuous, false },
    { ParamIndex::kTAP78, "TAP78", "Tap 7-8", 0.5f, continuous, false },
    { ParamIndex::kFBK, "FBK", "Feedback", 0.5f, continuous, false },
    { ParamIndex::kETIME, "ETIME", "Echo Time", 0.39215687f, continuous, false },
    { ParamIndex::kDRYMIX, "DRYMIX", "Dry-Mix Switch", 1.0f, 2, true },
    { ParamIndex::kEREVMODE, "EREVMODE", "Echo Reverb Mode", 0.0f, 2, true },
    { ParamIndex::kPROGSW, "PROGSW", "Program Switch", 0.0f, 2, true },
    { ParamIndex::kDELPROG, "DELPROG", "Delay Programs", 0.0f, 8, true },
    { ParamIndex::kREVPROG, "REVPROG", "Reverb Program", 0.0f, 2, true },
    { ParamIndex::kSYNC, "SYNC", "Delay Sync", 0.0f, 2, true },
    { ParamIndex::kFSTEREO, "FSTEREO", "Full Stereo", 0.0f, 2, true },
    { ParamIndex::kDEXT, "DEXT", "Delay Extension", 0.0f, continuous, false },
    { ParamIndex::kDUCK, "DUCK", "Ducking", 0.0f, continuous, false },
    { ParamIndex::kEONLY, "EONLY", "Echo Only", 0.0f, 2, true },
    { ParamIndex::kIGAIN, "IGAIN", "Input Gain", 0.5f, continuous, false },
    { ParamIndex::kOGAIN, "OGAIN", "Output Gain", 0.5f, continuous, false },
    { ParamIndex::kMIX, "MIX", "Mix", 1.0f, continuous, false },
    { ParamIndex::kTGC, "TGC", "Fbk Trimmer", 0.35f, continuous, false },
    { ParamIndex::kAGE, "AGE", "Age", 1.0f, continuous, false },
    { ParamIndex::kBRKTAP, "BRKTAP", "Broken Tap", 0.0f, 2, true },
};

struct TextCase
{
    int index;
    float value;
    const char* expected;
};

const TextCase textCases[] = {
    { ParamIndex::kHQ, 0.5f, "On" },
    { ParamIndex::kHQ, 0.49f, "Off" },
    { ParamIndex::kPOWER, 1.0f, "On" },
    { ParamIndex::kBRKTAP, std::numeric_limits<float>::quiet_NaN(), "Off" },
    { ParamIndex::kLFCUT, 0.0f, "-10.0 dB" },
    { ParamIndex::kLFCUT, 0.25f, "-8.2 dB" },
    { ParamIndex::kHFCUT, 0.5f, "-6.0 dB" },
    { ParamIndex::kHFCUT, 0.75f, "-3.3 dB" },
    { ParamIndex::kHFCUT, 1.0f, "0.0 dB" },
    { ParamIndex::kEREVMODE, 0.5f, "Reverb" },
    { ParamIndex::kEREVMODE, 0.0f, "Echo" },
    { ParamIndex::kPROGSW, 0.5f, "Upper" },
    { ParamIndex::kPROGSW, 0.2f, "Lower" },
    { ParamIndex::kDRYMIX, 0.5f, "Mixed" },
    { ParamIndex::kDRYMIX, 0.0f, "Dry" },
    { ParamIndex::kREVPROG, 0.5f, "Medium" },
    { ParamIndex::kREVPROG, 0.51f, "Long" },
    { ParamIndex::kMIX, 1.0f, "100%" },
    { ParamIndex::kTGC, 0.35f, "35%" },
    { ParamIndex::kDUCK, 0.0f, "0%" },
    { ParamIndex::kAGE, 0.025f, "2%" },   // 2.5 rounds to the even neighbour
    { ParamIndex::kAGE, 0.035f, "4%" },   // 3.5 likewise
    { ParamIndex::kINLEV, 0.5f, "50.0 %" },
    { ParamIndex::kINLEV, 1.5f, "100.0 %" },
    { ParamIndex::kDEXT, 0.0f, "1.0 x" },
    { ParamIndex::kIGAIN, 0.5f, "0.0 dB" },
    { ParamIndex::kOGAIN, 0.0f, "-24.0 dB" },
    { ParamIndex::kFBK, -3.0f, "0.0 %" },
};

struct ParseCase
{
    int index;
    const char* text;
    float expected;
};

const ParseCase parseCases[] = {
    { ParamIndex::kIGAIN, "loud", 0.5f },     // no number reads as 0 dB
    { ParamIndex::kLFCUT, "", 1.0f },         // 0 dB is the top of the range
    { ParamIndex::kETIME, "300 ms", 1.0f },   // limited to the range
    { ParamIndex::kETIME, "-20", 0.0f },
    { ParamIndex::kMIX, "  25.5%", 0.255f },
    { ParamIndex::kDEXT, "5.5 x", 0.5f },
    { ParamIndex::kOGAIN, "1e9", 1.0f },
    { ParamIndex::kOGAIN, "inf", 1.0f },
    { ParamIndex::kOGAIN, "-inf", 0.0f },
    { ParamIndex::kOGAIN, "nan", 0.5f },      // not a number: the same as no number
    { ParamIndex::kOGAIN, "1e9999999999", 1.0f },   // exponents beyond an int
    { ParamIndex::kOGAIN, "-1e9999999999 dB", 0.0f },
    { ParamIndex::kOGAIN, "0e9999999999e9999999999", 0.5f },
    { ParamIndex::kMIX, "1e-9999999999", 0.0f },
};

class ParameterTest : public ::testing::Test
{
protected:
    LunaportAudioProcessor processor;

    TQ_NewFloatParameter& parameter (int index) { return *processor.floatParameters[(size_t) index]; }
};
} // namespace

TEST_F (ParameterTest, HostSeesTheTwentyEightParametersInTableOrder)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 28);

    for (const auto& row : hostView)
    {
        SCOPED_TRACE (row.id);
        auto* p = dynamic_cast<TQ_NewFloatParameter*> (parameters[row.index]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p, processor.floatParameters[(size_t) row.index]);
        EXPECT_EQ (p->getParameterIndex(), row.index);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getName (3), row.name);   // never shortened
        EXPECT_FLOAT_EQ (p->getDefaultValue(), row.normalisedDefault);
        EXPECT_EQ (p->getValue(), p->getDefaultValue());
        EXPECT_EQ (p->getNumSteps(), row.steps);
        EXPECT_EQ (p->isDiscrete(), row.discrete);
        EXPECT_TRUE (p->getLabel().isEmpty());
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_TRUE (p->supportsMonophonicModulation());
    }
}

TEST_F (ParameterTest, DefaultsAreTheExactSinglePrecisionValues)
{
    EXPECT_EQ (parameter (ParamIndex::kETIME).getDefaultValue(), 100.0f / 255.0f);
    EXPECT_EQ (parameter (ParamIndex::kTGC).getDefaultValue(), 0.35f);
}

TEST_F (ParameterTest, ValueTexts)
{
    for (const auto& c : textCases)
    {
        SCOPED_TRACE (juce::String (parameter (c.index).getParameterID()) + " at " + juce::String (c.value));
        EXPECT_EQ (parameter (c.index).getText (c.value, 2), juce::String (c.expected));
    }
}

TEST_F (ParameterTest, TypedTextIsLimitedToTheRange)
{
    for (const auto& c : parseCases)
    {
        SCOPED_TRACE (juce::String (parameter (c.index).getParameterID()) + " '" + c.text + "'");
        EXPECT_FLOAT_EQ (parameter (c.index).getValueForText (c.text), c.expected);
    }

}

TEST_F (ParameterTest, ProgramNamesFollowTheProgramSwitch)
{
    auto& programs = parameter (ParamIndex::kDELPROG);
    auto& programSwitch = parameter (ParamIndex::kPROGSW);

    const struct { float switchValue; float program; const char* expected; } cases[] = {
        { 0.0f, 0.0f, "Fatty" },
        { 0.0f, 1.0f, "Space Repeats 4" },
        { 1.0f, 1.0f, "Combs 38" },
        { 1.0f, 0.0f, "Rooms 1" },
        { 0.0f, 0.5f, "Echo" },      // 3.5 takes the even neighbour, 4
        { 1.0f, 0.5f, "Combs 6" },
        { 0.5f, 0.0f, "Fatty" },     // exactly 0.5 reads "Upper" but still names the lower list
        { 0.0f, 2.0f, "Space Repeats 4" },  // out of 0..1 is clamped by the range
    };

    for (const auto& c : cases)
    {
        programSwitch.setValue (c.switchValue);
        EXPECT_EQ (programs.getText (c.program, 0), juce::String (c.expected)) << c.switchValue << " / " << c.program;
    }

    programSwitch.setValue (0.5f);
    EXPECT_EQ (programSwitch.getText (programSwitch.getValue(), 0), "Upper");
}

TEST_F (ParameterTest, AllSixteenProgramNames)
{
    auto& programs = parameter (ParamIndex::kDELPROG);
    auto& programSwitch = parameter (ParamIndex::kPROGSW);

    const char* const names[2][8] = {
        { "Fatty", "Cloud", "Slap 1", "Slap 2", "Echo", "Space Repeats 2", "Space Repeats 3", "Space Repeats 4" },
        { "Rooms 1", "Rooms 2", "Rooms 3", "Rooms 4", "Combs 6", "Combs 10", "Combs 22", "Combs 38" },
    };

    for (int bank = 0; bank < 2; ++bank)
    {
        programSwitch.setValue ((float) bank);

        for (int program = 0; program < 8; ++program)
            EXPECT_EQ (programs.getText ((float) program / 7.0f, 0), juce::String (names[bank][program]))
                << (bank == 0 ? "Lower " : "Upper ") << program;
    }
}

// Whatever a host or a document hands over, the engine only ever sees a normalised value.
TEST_F (ParameterTest, SetValueBoundsToTheNormalisedRangeIgnoresNaNAndRaisesTheChangedFlag)
{
    auto& inputLevel = parameter (ParamIndex::kINLEV);
    const float inf = std::numeric_limits<float>::infinity();

    const std::pair<float, float> cases[] = {
        { 0.25f, 0.25f }, { 1.5f, 1.0f }, { -0.5f, 0.0f }, { 3.4e38f, 1.0f }, { -3.4e38f, 0.0f },
        { inf, 1.0f }, { -inf, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    for (const auto& [given, stored] : cases)
    {
        inputLevel.setValue (0.0f);
        processor.parametersChanged = false;
        inputLevel.setValue (given);

        EXPECT_EQ (inputLevel.getValue(), stored) << given;
        EXPECT_EQ (processor.parametersChanged.load(), ! std::isnan (given)) << given;
    }

    inputLevel.setValue (0.75f);
    inputLevel.setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (inputLevel.getValue(), 0.75f);
    EXPECT_EQ (inputLevel.getText (inputLevel.getValue(), 0), "75.0 %");
}

TEST_F (ParameterTest, MonophonicModulationIsOnlyRecorded)
{
    auto& mix = parameter (ParamIndex::kMIX);
    EXPECT_FALSE (mix.modulationPending.load());
    mix.applyMonophonicModulation (0.25);
    EXPECT_TRUE (mix.modulationPending.load());
    EXPECT_EQ (mix.modulationAmount.load(), 0.25f);
    EXPECT_EQ (mix.getValue(), 1.0f);
}

namespace
{
/** A processor prepared as a host prepares it, so that parameter changes reach the values
    the texts depend on (Delay Extension in use, Delay Sync, the division that sounds). */
class ShownTextTest : public ParameterTest
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 512); }

    /** Sets a value as a host does. The Echo Time text follows what the engine update hands
        over (Delay Sync, the Delay Extension in use, the division that sounds), so the update
        runs after a change of those; every other text follows its own parameters. */
    void set (int index, float value)
    {
        parameter (index).setValue (value);
        if (index == ParamIndex::kETIME || index == ParamIndex::kDEXT || index == ParamIndex::kSYNC)
            processor.updateParameters();
    }

    juce::String shown (int index) { return parameter (index).getText (parameter (index).getValue(), 0); }

    /** Types the text as a host or the knob's field hands it over. */
    void type (int index, const juce::String& text) { set (index, parameter (index).getValueForText (text)); }

    /** Runs a block with the host at this tempo. */
    void atTempo (double bpm)
    {
        playHead.bpm = bpm;
        processor.setPlayHead (&playHead);
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
    }

    struct FixedTempo final : juce::AudioPlayHead
    {
        double bpm = 120.0;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            return info;
        }
    } playHead;
};

struct TextContext
{
    const char* name;
    float delayExtension;   // normalised: 0 is 1 x, 0.5 is 5.5 x
    float sync;
    double bpm = 120.0;
};

const TextContext textContexts[] = {
    { "Delay Extension 1 x", 0.0f, 0.0f },
    { "Delay Extension 5.5 x", 0.5f, 0.0f },
    { "synced at 120 bpm", 0.5f, 1.0f },
    { "synced at 60 bpm", 0.0f, 1.0f, 60.0 },
    { "synced at 240 bpm", 0.0f, 1.0f, 240.0 },
};
} // namespace

// Whatever a parameter shows, typed back, shows the same again: over every parameter and a
// thousand positions of each, with the texts that depend on other parameters in each context.
TEST_F (ShownTextTest, EveryShownTextTypedBackShowsTheSameText)
{
    constexpr int positions = 1000;

    for (const auto& context : textContexts)
    {
        SCOPED_TRACE (context.name);
        set (ParamIndex::kDEXT, context.delayExtension);
        set (ParamIndex::kSYNC, context.sync);
        atTempo (context.bpm);
        juce::StringArray failures;   // per parameter: how many positions, and the first

        for (int index = 0; index < ParamIndex::count; ++index)
        {
            const float before = parameter (index).getValue();
            int failed = 0;
            juce::String first;

            for (int k = 0; k <= positions; ++k)
            {
                const float v = (float) k / (float) positions;
                const auto text = parameter (index).getText (v, 0);
                set (index, v);
                const auto current = shown (index);
                type (index, text);

                if (current != text && failed++ == 0)
                    first = "at " + juce::String (k) + ": the text of the value is '" + text + "', set it shows '" + current + "'";
                else if (shown (index) != text && failed++ == 0)
                    first = "at " + juce::String (k) + ": '" + text + "' came back as '" + shown (index) + "'";
            }

            if (failed > 0)
                failures.add (parameter (index).getParameterID() + ", " + juce::String (failed) + " positions, first " + first);

            set (index, before);
        }

        EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
    }
}

// The knob's typed-entry field takes only the characters the parameter says its typed text can
// hold: whatever a parameter shows, less its unit, must be made of them, in every context (a
// minus sign for the cut and gain texts, a division's name while synced).
TEST_F (ShownTextTest, EveryShownTextLessItsUnitCanBeTyped)
{
    for (const auto& context : textContexts)
    {
        SCOPED_TRACE (context.name);
        set (ParamIndex::kDEXT, context.delayExtension);
        set (ParamIndex::kSYNC, context.sync);
        atTempo (context.bpm);
        juce::StringArray failures;

        for (int index = 0; index < ParamIndex::count; ++index)
        {
            const auto& p = parameter (index);
            const auto allowed = p.typedTextCharacters();
            const auto unit = " " + static_cast<const juce::AudioProcessorParameterWithID&> (p).label;

            for (int k = 0; k <= 100; ++k)
            {
                const auto text = p.getText ((float) k / 100.0f, 0).trimCharactersAtEnd (unit);

                if (! text.containsOnly (allowed))
                {
                    failures.add (p.getParameterID() + ": '" + text + "' is not made of '" + allowed + "'");
                    break;
                }
            }
        }

        EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
    }
}

// Texts as people type them: the number with or without its unit, a sign where the texts
// have one, a division's or a switch position's name.
TEST_F (ShownTextTest, TypedTextsReadInTheUnitsShown)
{
    struct Case
    {
        const char* what;
        float delayExtension;
        float sync;
        int index;
        const char* typed;
        const char* expected;
        double bpm = 120.0;
    };

    const Case cases[] = {
        { "echo time at 2.5 x", 1.5f / 9.0f, 0.0f, ParamIndex::kETIME, "250 ms", "250 ms" },
        { "echo time at 5.5 x", 0.5f, 0.0f, ParamIndex::kETIME, "280 ms", "280 ms" },
        { "echo time at 5.5 x, no unit", 0.5f, 0.0f, ParamIndex::kETIME, "55", "55 ms" },
        { "echo time beyond the range", 0.5f, 0.0f, ParamIndex::kETIME, "5000 ms", "1402 ms" },
        { "a division while synced", 0.0f, 1.0f, ParamIndex::kETIME, "1/4", "1/4" },
        { "a dotted division", 0.0f, 1.0f, ParamIndex::kETIME, " 1/8d ", "1/8d" },
        { "a division the lines cannot hold", 0.0f, 1.0f, ParamIndex::kETIME, "8X", "7x" },
        { "a division in capitals", 0.0f, 1.0f, ParamIndex::kETIME, "1/8T", "1/8t" },
        // While synced a number is milliseconds: the division nearest it of those that sound
        // as themselves at the tempo (not "7x" of the free knob's 250 ms).
        { "250 while synced at 120 bpm", 0.0f, 1.0f, ParamIndex::kETIME, "250", "1/8" },
        { "250 ms while synced, Delay Extension ignored", 0.5f, 1.0f, ParamIndex::kETIME, "250 ms", "1/8" },
        { "600 while synced: 1/2t (666 ms) is nearer than 1/4", 0.0f, 1.0f, ParamIndex::kETIME, "600", "1/2t" },
        { "1/5 reads as 1 ms while synced", 0.0f, 1.0f, ParamIndex::kETIME, "1/5", "1/32t" },
        { "more than the lines hold while synced", 0.0f, 1.0f, ParamIndex::kETIME, "100000", "7x" },
        { "250 while synced at 60 bpm", 0.0f, 1.0f, ParamIndex::kETIME, "250", "1/16", 60.0 },
        { "more than the lines hold at 60 bpm", 0.0f, 1.0f, ParamIndex::kETIME, "1e9", "3x", 60.0 },
        { "a number while synced at 240 bpm", 0.0f, 1.0f, ParamIndex::kETIME, "7999", "8x", 240.0 },
        { "LF Cut as shown", 0.0f, 0.0f, ParamIndex::kLFCUT, "-6.0 dB", "-6.0 dB" },
        { "LF Cut, a bare number", 0.0f, 0.0f, ParamIndex::kLFCUT, "-5", "-5.0 dB" },
        { "HF Cut", 0.0f, 0.0f, ParamIndex::kHFCUT, "-5.0 dB", "-5.0 dB" },
        { "HF Cut just below zero", 0.0f, 0.0f, ParamIndex::kHFCUT, "-0.0 dB", "-0.0 dB" },
        { "Input Gain just below zero", 0.0f, 0.0f, ParamIndex::kIGAIN, "-0.0 dB", "-0.0 dB" },
        { "Output Gain", 0.0f, 0.0f, ParamIndex::kOGAIN, "-12.5", "-12.5 dB" },
        { "a switch", 0.0f, 0.0f, ParamIndex::kBRKTAP, "On", "On" },
        { "the Dry-Mix switch", 0.0f, 0.0f, ParamIndex::kDRYMIX, "dry", "Dry" },
        { "the reverb program", 0.0f, 0.0f, ParamIndex::kREVPROG, "Long", "Long" },
        { "the mode", 0.0f, 0.0f, ParamIndex::kEREVMODE, "Reverb", "Reverb" },
        { "a delay program", 0.0f, 0.0f, ParamIndex::kDELPROG, "Space Repeats 3", "Space Repeats 3" },
        { "a delay program by number", 0.0f, 0.0f, ParamIndex::kDELPROG, "2", "Slap 1" },
        { "the program switch", 0.0f, 0.0f, ParamIndex::kPROGSW, "Upper", "Upper" },
        { "a delay program of the upper bank", 0.0f, 0.0f, ParamIndex::kDELPROG, "combs 22", "Combs 22" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        set (ParamIndex::kDEXT, c.delayExtension);
        set (ParamIndex::kSYNC, c.sync);
        atTempo (c.bpm);
        type (c.index, c.typed);
        EXPECT_EQ (shown (c.index), juce::String (c.expected));
    }
}

// Echo Time shows the text of the value asked for, not of its current one: hosts ask for the text
// of a value they are about to set (VST3's text for a value, automation lanes). Free, its
// milliseconds at the Delay Extension in use; synced, the division it sounds at the tempo.
TEST_F (ShownTextTest, EchoTimeTextIsTheTextOfTheValueGiven)
{
    using tempodivisions::knobForRow;

    const struct
    {
        float delayExtension;   // normalised: 0 is 1 x, 1 is 10 x
        float sync;
        double bpm;
        float value;
        const char* expected;
    } cases[] = {
        { 0.0f, 0.0f, 120.0, 0.0f, "0 ms" },
        { 0.0f, 0.0f, 120.0, 0.2f, "51 ms" },
        { 0.0f, 0.0f, 120.0, 100.0f / 255.0f, "100 ms" },
        { 0.0f, 0.0f, 120.0, 1.0f, "255 ms" },
        { 0.0f, 0.0f, 120.0, -3.0f, "0 ms" },
        { 0.0f, 0.0f, 120.0, std::numeric_limits<float>::quiet_NaN(), "0 ms" },
        { 1.0f, 0.0f, 120.0, 1.0f, "2550 ms" },
        { 1.0f, 0.0f, 120.0, 100.0f / 255.0f, "1000 ms" },
        { 0.5f, 0.0f, 120.0, 100.0f / 255.0f, "550 ms" },
        { 0.0f, 1.0f, 120.0, knobForRow (16), "1/4" },
        { 0.0f, 1.0f, 120.0, knobForRow (19), "1/8" },
        { 0.0f, 1.0f, 120.0, knobForRow (13), "1/1t" },
        { 0.0f, 1.0f, 120.0, 0.0f, "1/32t" },
        { 0.0f, 1.0f, 120.0, knobForRow (3), "7x" },
        { 0.0f, 1.0f, 120.0, knobForRow (2), "7x" },   // "8x" (16 s) is more than the lines hold
        { 0.0f, 1.0f, 120.0, 1.0f, "7x" },             // "32x" (64 s) likewise
        { 1.0f, 1.0f, 120.0, knobForRow (16), "1/4" },  // Delay Extension plays no part
        { 0.0f, 1.0f, 60.0, 1.0f, "3x" },
        { 0.0f, 1.0f, 60.0, knobForRow (6), "3x" },
        { 0.0f, 1.0f, 60.0, knobForRow (16), "1/4" },
        { 0.0f, 1.0f, 240.0, 1.0f, "8x" },
        { 0.0f, 1.0f, 240.0, knobForRow (2), "8x" },
    };

    auto& echoTime = parameter (ParamIndex::kETIME);

    for (const auto& c : cases)
    {
        set (ParamIndex::kDEXT, c.delayExtension);
        set (ParamIndex::kSYNC, c.sync);
        set (ParamIndex::kETIME, 0.55f);   // the current value shows "140 ms" or "1/2d"
        atTempo (c.bpm);
        EXPECT_EQ (echoTime.getText (c.value, 0), juce::String (c.expected))
            << c.value << (c.sync > 0.5f ? " synced at " + juce::String (c.bpm) + " bpm" : juce::String (" free"));
    }
}

// Text without a number that names nothing keeps the reading of a bare number 0; text that
// is not well-formed UTF-8 counts as no text.
TEST_F (ShownTextTest, TextsWithoutANumberOrANameReadAsZero)
{
    // A character beyond U+10FFFF, which JUCE keeps in a String as it came.
    const auto illFormed = juce::String (juce::CharPointer_UTF8 ("5 dB \xf8\x88\x80\x80"));

    const ParseCase cases[] = {
        { ParamIndex::kBRKTAP, "Onward", 0.0f },
        { ParamIndex::kDRYMIX, "", 0.0f },
        { ParamIndex::kDELPROG, "Combs 6", 0.0f },    // a name of the other bank
        { ParamIndex::kLFCUT, "cut", 1.0f },
        { ParamIndex::kIGAIN, "-", 0.5f },
        { ParamIndex::kETIME, "fast", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (parameter (c.index).getValueForText (c.text), c.expected) << c.text;

    // Synced, no number is 0 ms: the shortest division.
    set (ParamIndex::kSYNC, 1.0f);
    EXPECT_FLOAT_EQ (parameter (ParamIndex::kETIME).getValueForText ("fast"), tempodivisions::knobForRow (tempodivisions::lastRow));
    EXPECT_FLOAT_EQ (parameter (ParamIndex::kIGAIN).getValueForText (illFormed), 0.5f);
}
