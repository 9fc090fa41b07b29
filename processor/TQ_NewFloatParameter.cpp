#include "processor/TQ_NewFloatParameter.h"

#include "processor/LunaportProcessor.h"
#include "services/NumberText.h"
#include "services/TextBytes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
const juce::StringArray switchIDs { "HQ", "POWER", "SYNC", "FSTEREO", "EREVMODE", "PROGSW",
                                    "DRYMIX", "REVPROG", "EONLY", "BRKTAP" };

juce::String oneDecimal (float plain) { return juce::String ((double) plain, 1); }

/** The LF and HF Cut texts show a normalised value v as this proportion of their dB range. */
float cutCurve (float v) { return std::pow (2.25f, v) * 0.8f - 0.8f; }

/** The normalised value whose cut text shows the proportion q (0..1) of the dB range. */
float inverseCutCurve (float q)
{
    return juce::jlimit (0.0f, 1.0f, std::log ((q + 0.8f) / 0.8f) / std::log (2.25f));
}

/** The number of a one-decimal text. Such a text shows a value just below zero as "-0.0",
    so a sign on a number that reads as zero stands for such a value, a quarter of the last
    digit's step below zero. */
float oneDecimalNumber (const juce::String& text)
{
    const double x = orvanta::numbertext::readDouble (text);
    return x == 0.0 && std::signbit (x) ? -0.025f : (float) x;
}

/** The division row that sounds for `row` while synced: the row itself, or the longest shorter
    one the echo lines hold at the tempo in use (what the audio thread last published). */
int soundingRowFor (const LunaportAudioProcessor& owner, int row)
{
    const auto firstHeld = owner.syncedEchoLimits.load (std::memory_order_relaxed).firstHeldRow;
    return std::max (juce::jlimit (0, tempodivisions::lastRow, firstHeld), juce::jlimit (0, tempodivisions::lastRow, row));
}

/** The division row, among those the echo lines hold at the tempo in use, whose echo time is
    nearest `ms`; of two equally near, the longer. No number counts as 0 ms. */
int nearestSoundingRow (const LunaportAudioProcessor& owner, double ms)
{
    const auto limits = owner.syncedEchoLimits.load (std::memory_order_relaxed);
    const auto target = std::isnan (ms) ? 0.0 : ms;
    const auto distance = [&] (int row)
    { return std::abs ((double) (limits.beatMs * owner.tempoDivisionMultipliers[(size_t) row]) - target); };

    int best = soundingRowFor (owner, 0);
    for (int row = best + 1; row <= tempodivisions::lastRow; ++row)
        if (distance (row) < distance (best))
            best = row;

    return best;
}

/** `allowed` with every character of the names added, in lower and upper case. */
juce::String withCharactersOf (juce::String allowed, const juce::StringArray& names)
{
    for (const auto& name : names)
        for (const auto c : name.toLowerCase() + name.toUpperCase())
            if (! allowed.containsChar (c))
                allowed += juce::String::charToString (c);

    return allowed;
}

/** 1 for the text of a switch's upper position, 0 for its lower one, nothing for any other. */
std::optional<float> switchPosition (const juce::String& text, const char* upper, const char* lower)
{
    if (text.equalsIgnoreCase (upper))
        return 1.0f;
    if (text.equalsIgnoreCase (lower))
        return 0.0f;
    return std::nullopt;
}
} // namespace

TQ_NewFloatParameter::TQ_NewFloatParameter (LunaportAudioProcessor& ownerToUse,
                                            const juce::String& parameterID,
                                            const juce::String& parameterName,
                                            juce::NormalisableRange<float> plainRange,
                                            const juce::String& unitLabel,
                                            float defaultPlainValue)
    : AudioProcessorParameterWithID (juce::ParameterID { parameterID, 1 },
                                     parameterName,
                                     juce::AudioProcessorParameterWithIDAttributes()
                                         .withLabel (unitLabel)
                                         .withCategory (juce::AudioProcessorParameter::genericParameter)),
      range (plainRange),
      owner (ownerToUse),
      name (parameterName),
      label (unitLabel),
      textRule (textRuleFor (parameterID))
{
    lowerProgramNames = juce::StringArray::fromTokens ("Fatty|Cloud|Slap 1|Slap 2|Echo|Space Repeats 2|Space Repeats 3|Space Repeats 4", "|", "");
    upperProgramNames = juce::StringArray::fromTokens ("Rooms 1|Rooms 2|Rooms 3|Rooms 4|Combs 6|Combs 10|Combs 22|Combs 38", "|", "");
    defaultValue = range.convertTo0to1 (defaultPlainValue);
}

TQ_NewFloatParameter::TextRule TQ_NewFloatParameter::textRuleFor (const juce::String& id)
{
    // The order of these tests is the order in which the IDs are matched.
    if (id == "HQ" || id == "POWER" || id == "SYNC" || id == "FSTEREO" || id == "EONLY" || id == "BRKTAP")
        return TextRule::onOff;
    if (id == "LFCUT" || id == "HFCUT")
        return TextRule::cutCurve;
    if (id == "ETIME")
        return TextRule::echoTime;
    if (id == "EREVMODE")
        return TextRule::reverbEcho;
    if (id == "PROGSW")
        return TextRule::upperLower;
    if (id == "DELPROG")
        return TextRule::programName;
    if (id == "DRYMIX")
        return TextRule::mixedDry;
    if (id == "REVPROG")
        return TextRule::longMedium;
    if (id == "MIX" || id == "DUCK" || id == "TGC" || id == "AGE")
        return TextRule::integer;
    return TextRule::oneDecimal;
}

float TQ_NewFloatParameter::getValue() const { return value.load (std::memory_order_relaxed); }

void TQ_NewFloatParameter::setValue (float newValue)
{
    // Hosts, documents and automation may hand over anything: the engine only ever sees a
    // normalised value. No number at all changes nothing.
    if (std::isnan (newValue))
        return;

    value.store (juce::jlimit (0.0f, 1.0f, newValue), std::memory_order_relaxed);
    owner.parametersChanged.store (true, std::memory_order_release);
}

float TQ_NewFloatParameter::getDefaultValue() const { return defaultValue; }

juce::String TQ_NewFloatParameter::getName (int) const { return name; }

juce::String TQ_NewFloatParameter::getLabel() const { return {}; }

int TQ_NewFloatParameter::getNumSteps() const
{
    if (switchIDs.contains (paramID))
        return 2;
    if (paramID == "DELPROG")
        return 8;
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool TQ_NewFloatParameter::isDiscrete() const
{
    return switchIDs.contains (paramID) || paramID == "DELPROG";
}

juce::String TQ_NewFloatParameter::getText (float v, int) const
{
    const auto p = plainFromNormalised (v);

    switch (textRule)
    {
        case TextRule::onOff:      return v >= 0.5f ? "On" : "Off";
        case TextRule::reverbEcho: return v >= 0.5f ? "Reverb" : "Echo";
        case TextRule::upperLower: return v >= 0.5f ? "Upper" : "Lower";
        case TextRule::mixedDry:   return v >= 0.5f ? "Mixed" : "Dry";
        case TextRule::longMedium: return v > 0.5f ? "Long" : "Medium";

        case TextRule::cutCurve:
            return oneDecimal (plainFromNormalised (cutCurve (v))) + " " + label;

        case TextRule::echoTime:
        {
            // The text of v, not of the current value: hosts ask for the text of a value they
            // are about to set. Synced, the division v sounds at the tempo in use.
            if (owner.syncActive.load (std::memory_order_relaxed))
                return owner.tempoDivisionNames[soundingRowFor (owner, tempodivisions::rowForKnob (v))];

            const float ms = p * owner.delayExtension.load (std::memory_order_relaxed);
            return juce::String (juce::roundToInt (ms)) + " ms";
        }

        case TextRule::programName:
        {
            const auto& names = programNamesShown();
            const auto index = juce::roundToInt (p);
            if ((unsigned) index >= (unsigned) names.size())
                return {};
            return names[index];
        }

        case TextRule::integer:
            return juce::String (juce::roundToInt (p)) + label;

        case TextRule::oneDecimal:
            break;
    }

    return oneDecimal (p) + " " + label;
}

float TQ_NewFloatParameter::getValueForText (const juce::String& text) const
{
    // The inverse of getText: a text the parameter shows, typed back, gives a value that
    // shows the same text. Typed text comes from the host or the knob's field; only
    // well-formed UTF-8 is read, and every step takes time linear in its length.
    const auto bytes = orvanta::textbytes::utf8Of (text);
    const auto typed = orvanta::textbytes::isWellFormedUtf8 ((const juce::uint8*) bytes.data(), bytes.size()) ? text.trim()
                                                                                                                : juce::String();
    std::optional<float> named;

    switch (textRule)
    {
        case TextRule::onOff:      named = switchPosition (typed, "On", "Off"); break;
        case TextRule::reverbEcho: named = switchPosition (typed, "Reverb", "Echo"); break;
        case TextRule::upperLower: named = switchPosition (typed, "Upper", "Lower"); break;
        case TextRule::mixedDry:   named = switchPosition (typed, "Mixed", "Dry"); break;
        case TextRule::longMedium: named = switchPosition (typed, "Long", "Medium"); break;

        case TextRule::programName:
            if (const auto index = programNamesShown().indexOf (typed, true); index >= 0)
                named = normalisedFromPlain ((float) index);
            break;

        case TextRule::cutCurve:
            return inverseCutCurve (normalisedFromPlain (oneDecimalNumber (typed)));

        case TextRule::oneDecimal:
            return normalisedFromPlain (oneDecimalNumber (typed));

        case TextRule::echoTime:
        {
            // Synced: a division's name, or a number of milliseconds, which selects the
            // division nearest it among those that sound as themselves at the tempo in use.
            if (owner.syncActive.load (std::memory_order_relaxed))
            {
                if (const auto row = owner.tempoDivisionNames.indexOf (typed, true); row >= 0)
                    return tempodivisions::knobForRow (row);

                return tempodivisions::knobForRow (nearestSoundingRow (owner, orvanta::numbertext::readDouble (typed)));
            }

            // Milliseconds as shown: the echo time times the Delay Extension in use.
            const auto extension = (double) std::max (1.0f, owner.delayExtension.load (std::memory_order_relaxed));
            return normalisedFromPlain ((float) (orvanta::numbertext::readDouble (typed) / extension));
        }

        case TextRule::integer:
            break;
    }

    // A switch or program takes its name; any other text its leading number.
    return named ? *named : normalisedFromPlain ((float) orvanta::numbertext::readDouble (typed));
}

juce::String TQ_NewFloatParameter::typedTextCharacters() const
{
    const juce::String number = range.start < 0.0f ? "-0123456789." : "0123456789.";

    switch (textRule)
    {
        case TextRule::onOff:      return withCharactersOf (number, { "On", "Off" });
        case TextRule::reverbEcho: return withCharactersOf (number, { "Reverb", "Echo" });
        case TextRule::upperLower: return withCharactersOf (number, { "Upper", "Lower" });
        case TextRule::mixedDry:   return withCharactersOf (number, { "Mixed", "Dry" });
        case TextRule::longMedium: return withCharactersOf (number, { "Long", "Medium" });
        case TextRule::programName: return withCharactersOf (withCharactersOf (number, lowerProgramNames), upperProgramNames);

        case TextRule::echoTime:
            return owner.syncActive.load (std::memory_order_relaxed) ? withCharactersOf (number, owner.tempoDivisionNames)
                                                                     : number;

        case TextRule::cutCurve:
        case TextRule::integer:
        case TextRule::oneDecimal:
            break;
    }

    return number;
}

const juce::StringArray& TQ_NewFloatParameter::programNamesShown() const
{
    const float s = owner.floatParameters[ParamIndex::kPROGSW]->getValue();
    return s > 0.5f ? upperProgramNames : lowerProgramNames;
}

float TQ_NewFloatParameter::plainFromNormalised (float normalisedValue) const
{
    const float v = std::isnan (normalisedValue) ? 0.0f : normalisedValue;
    return range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v));
}

float TQ_NewFloatParameter::normalisedFromPlain (float plainValue) const
{
    // "nan" would otherwise pass the limits untouched; it counts as no number at all.
    const float plain = std::isnan (plainValue) ? 0.0f : plainValue;
    return range.convertTo0to1 (juce::jlimit (range.start, range.end, plain));
}

bool TQ_NewFloatParameter::isMetaParameter() const { return false; }

bool TQ_NewFloatParameter::supportsMonophonicModulation() { return true; }

void TQ_NewFloatParameter::applyMonophonicModulation (double amount)
{
    modulationAmount.store ((float) amount, std::memory_order_relaxed);
    modulationPending.store (true, std::memory_order_relaxed);
}
