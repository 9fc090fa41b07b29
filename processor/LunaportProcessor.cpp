/*
 * Builds one plug-in instance and answers the host's fixed questions about it. The constructor
 * sets up a stereo-in, stereo-out processor, a 2x oversampler and the 28 parameters in table
 * order. It then clears every lock and sets every parameter to its default before the settings
 * record and the INIT preset are applied, and finally starts the newsfeed. The bus check accepts a
 * mono or stereo main input with a stereo main output.
 */
#include "processor/LunaportProcessor.h"

#include "editor/LunaportEditor.h"

LunaportAudioProcessor::LunaportAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    tempoDivisionNames = juce::StringArray::fromTokens (tempodivisions::namesText, "|", "");

    constructionTimeMs = juce::Time::getMillisecondCounter();

    pluginSettings = std::make_unique<PluginSettings>();

    // Two channels and one halving stage (2x) of polyphase IIR half-band filters, without the
    // highest-quality design and without integer latency.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);

    createParameters();

    for (auto& lock : ParameterLockTable)
        lock.store (0, std::memory_order_relaxed);

    // Defaults go in first, reported to the host, and the settings and INIT preset below then
    // overwrite them.
    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    loadPluginSettings (*pluginSettings);
    loadInitPreset();

    startNewsfeed();
}

LunaportAudioProcessor::~LunaportAudioProcessor()
{
    // The fetch thread goes first: it may still be waiting on the network.
    newsfeedProcessor.stop();
}

void LunaportAudioProcessor::createParameters()
{
    for (size_t row = 0; row < parameterTable.size(); ++row)
    {
        const auto& spec = parameterTable[row];
        auto parameter = std::make_unique<TQ_NewFloatParameter> (*this, spec.id, spec.name,
                                                                 juce::NormalisableRange<float> (spec.start, spec.end),
                                                                 spec.label, spec.defaultPlain);
        // The raw pointer stays valid because the processor owns the parameter once addParameter
        // takes it, and its slot equals the parameter's index.
        floatParameters[row] = parameter.get();
        addParameter (parameter.release());
    }
}

const juce::String LunaportAudioProcessor::getName() const { return "Lunaport VX417"; }

// An infinite tail tells the host that output may keep sounding after the input stops.
double LunaportAudioProcessor::getTailLengthSeconds() const { return std::numeric_limits<double>::infinity(); }
bool LunaportAudioProcessor::acceptsMidi() const { return false; }
bool LunaportAudioProcessor::producesMidi() const { return false; }
bool LunaportAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* LunaportAudioProcessor::createEditor()
{
    return new LunaportAudioProcessorEditor (*this);
}

bool LunaportAudioProcessor::hasEditor() const { return true; }

int LunaportAudioProcessor::getNumPrograms() { return 1; }
int LunaportAudioProcessor::getCurrentProgram() { return 0; }
void LunaportAudioProcessor::setCurrentProgram (int) {}
const juce::String LunaportAudioProcessor::getProgramName (int) { return {}; }
void LunaportAudioProcessor::changeProgramName (int, const juce::String&) {}

bool LunaportAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
        return false;

    const auto mainIn = layouts.getMainInputChannels();

    if (layouts.getMainOutputChannels() != 2 || mainIn < 1 || mainIn > 2)
        return false;

    // A second input or output bus is accepted only when it carries zero channels.
    if (layouts.inputBuses.size() > 1 && layouts.getNumChannels (true, 1) != 0)
        return false;

    if (layouts.outputBuses.size() > 1 && layouts.getNumChannels (false, 1) != 0)
        return false;

    return true;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LunaportAudioProcessor();
}
