#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/clap/ClapJuceExtensions.h"

#include <atomic>

class LunaportAudioProcessor;

/** The product's only parameter class: a normalised float with a linear plain-unit range
    and value texts chosen by the parameter ID. Every change raises the owner's
    parametersChanged flag, which the next audio block consumes. */
class TQ_NewFloatParameter : public juce::AudioProcessorParameterWithID,
                             public clap_juce_extensions::clap_juce_parameter_capabilities
{
public:
    TQ_NewFloatParameter (LunaportAudioProcessor& owner,
                          const juce::String& parameterID,
                          const juce::String& parameterName,
                          juce::NormalisableRange<float> plainRange,
                          const juce::String& unitLabel,
                          float defaultPlainValue);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** The characters a typed text of this parameter can hold as getValueForText reads it
        now: digits and the point, a minus sign where the range holds negative numbers, and the
        characters of the names it takes (Echo Time's divisions while Delay Sync is on, switch
        positions, program names), in either case. */
    juce::String typedTextCharacters() const;
    bool isMetaParameter() const override;

    bool supportsMonophonicModulation() override;
    void applyMonophonicModulation (double amount) override;

    juce::NormalisableRange<float> range;

    /** Plain value of a normalised one. Values from hosts may lie anywhere: they are brought
        into 0..1 first (NaN reads as 0), as the range's own conversion asserts on what it
        has to clamp. */
    float plainFromNormalised (float normalisedValue) const;
    /** Normalised value of a plain one, limited to the range first (NaN reads as 0). */
    float normalisedFromPlain (float plainValue) const;

private:
    enum class TextRule
    {
        onOff,
        cutCurve,
        echoTime,
        reverbEcho,
        upperLower,
        programName,
        mixedDry,
        longMedium,
        integer,
        oneDecimal
    };

    static TextRule textRuleFor (const juce::String& parameterID);

    /** The program names the DELPROG text shows: the bank the program switch selects. */
    const juce::StringArray& programNamesShown() const;

    LunaportAudioProcessor& owner;
    std::atomic<float> value { 0.0f };
    juce::String name;
    juce::String label;
    float defaultValue = 0.0f;
    TextRule textRule;

public:
    juce::StringArray lowerProgramNames;
    juce::StringArray upperProgramNames;

    /** Set by applyMonophonicModulation; only a CLAP host would drive it. */
    std::atomic<bool> modulationPending { false };
    std::atomic<float> modulationAmount { 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_NewFloatParameter)
};
