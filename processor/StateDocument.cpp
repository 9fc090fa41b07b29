#include "processor/LunaportProcessor.h"

#include "services/NumberText.h"
#include "services/TextBytes.h"
#include "services/XmlFiles.h"

#include <string>
#include <unordered_set>

// The preset document: one LunaportVX417_Preset element with attributes only. It is both the
// host state (inside JUCE's binary wrapper) and the content of a .orp preset file.

namespace
{
juce::String attributeKey (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getName (256).removeCharacters (" ");
}

/** The attribute as a normalised value: its number bounded to 0..1, or nothing when it is
    missing or not finite ("nan", "inf", "1e999"). */
std::optional<double> normalisedAttribute (const juce::XmlElement& element, const juce::String& key)
{
    if (! element.hasAttribute (key))
        return std::nullopt;

    const auto number = orvanta::numbertext::readDouble (element.getStringAttribute (key));

    if (! std::isfinite (number))
        return std::nullopt;

    return juce::jlimit (0.0, 1.0, number);
}

/** The read document's root as JUCE's element, with only the attributes a state document can
    hold: restoreStateFromXml looks up nothing else, and JUCE's element takes time quadratic in
    the number of its attributes to build. */
std::unique_ptr<juce::XmlElement> stateElementOf (const orvanta::xmlfiles::Element& root,
                                                  const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::unordered_set<std::string> known { "presetName", "majorVersion", "minorVersion", "revisionVersion",
                                            "CurrentWidth", "CurrentHeight", "isHQ", "isTapBroken" };

    for (auto* parameter : parameters)
        known.insert (attributeKey (*parameter).toStdString());

    auto element = std::make_unique<juce::XmlElement> (root.getTagName());

    for (const auto& [name, value] : root.attributes)
        if (known.count (name) > 0)
            element->setAttribute (juce::String::fromUTF8 (name.data(), (int) name.size()),
                                   juce::String::fromUTF8 (value.data(), (int) value.size()));

    return element;
}
} // namespace

int LunaportAudioProcessor::getVersionComponent (int which) const
{
    const auto tokens = juce::StringArray::fromTokens (versionText, ".", "");
    return tokens[which].getIntValue();
}

void LunaportAudioProcessor::fillStateXml (juce::XmlElement& element)
{
    element.setAttribute ("presetName", getPresetName());
    element.setAttribute ("majorVersion", getVersionComponent (0));
    element.setAttribute ("minorVersion", getVersionComponent (1));
    element.setAttribute ("revisionVersion", getVersionComponent (2));

    for (auto* parameter : getParameters())
        if (parameter->getName (256) != "HQ")
            element.setAttribute (attributeKey (*parameter), (double) parameter->getValue());

    // Host state always carries the window size and both switches: a host that restores a
    // project right after creating the instance (usually after the INIT preset was loaded, before
    // the first prepare) would otherwise save them away at the next save. Preset files never do.
    if (! isSavingPreset.load())
    {
        element.setAttribute ("CurrentWidth", CurrentWidth.load());
        element.setAttribute ("CurrentHeight", CurrentHeight.load());
        element.setAttribute ("isHQ", (double) floatParameters[ParamIndex::kHQ]->getValue());
        element.setAttribute ("isTapBroken", (double) floatParameters[ParamIndex::kBRKTAP]->getValue());
    }
}

void LunaportAudioProcessor::restoreStateFromXml (const juce::XmlElement& element, DocumentSource source)
{
    restoredBeforeFirstPrepare.store (awaitingFirstPrepare.load());

    if (! element.getTagName().equalsIgnoreCase (presetTag))
        return;

    setPresetName (element.getStringAttribute ("presetName"));

    // The host's state thread and the message thread (preset loads) both read documents: the
    // rules below use this document's own version, never the shared member.
    using orvanta::numbertext::intAttribute;
    const std::array<int, 3> version { intAttribute (element, "majorVersion"),
                                       intAttribute (element, "minorVersion"),
                                       intAttribute (element, "revisionVersion") };

    for (size_t i = 0; i < version.size(); ++i)
        restoredVersion[i].store (version[i]);

    // The window size and the switches belong to the project, not to a preset. A document
    // applied at once after construction (the INIT preset, a quick host) takes them, and so
    // does a host restore while no audio has played for the user, however late a busy host
    // makes it while a project opens, and also after blocks the host ran only to set the
    // instance up (audioHasRun). Elapsed time alone would drop them on a loaded machine.
    const auto msSinceConstruction = (juce::uint32) (juce::Time::getMillisecondCounter() - constructionTimeMs);
    const bool projectRestore = source == DocumentSource::hostState && ! audioHasRun.load (std::memory_order_acquire);

    // From the first host restore on, every block with samples is the user's audio.
    if (source == DocumentSource::hostState)
        hostRestoreApplied.store (true, std::memory_order_release);

    if (! isSavingPreset.load() && (msSinceConstruction <= 199 || projectRestore))
    {
        if (const auto width = intAttribute (element, "CurrentWidth"); width > 0)
            CurrentWidth.store (width);

        if (const auto height = intAttribute (element, "CurrentHeight"); height > 0)
            CurrentHeight.store (height);

        floatParameters[ParamIndex::kHQ]->setValue ((float) normalisedAttribute (element, "isHQ").value_or (0.0));
        floatParameters[ParamIndex::kBRKTAP]->setValue ((float) normalisedAttribute (element, "isTapBroken").value_or (0.0));
    }

    const bool writtenByVersion10 = version[0] == 1 && version[1] == 0;

    for (auto* parameter : getParameters())
    {
        const auto name = parameter->getName (256);
        double value = parameter->getDefaultValue();

        if (writtenByVersion10 && name == "Fbk Trimmer")
            value = 0.5;
        else if (const auto stored = normalisedAttribute (element, attributeKey (*parameter)))
            value = *stored;

        const auto index = parameter->getParameterIndex();

        if (ParameterLockTable[(size_t) index].load() == 0 && name != "HQ" && name != "Broken Tap")
            parameter->setValueNotifyingHost ((float) value);
    }
}

bool LunaportAudioProcessor::loadPresetFile (const juce::File& file)
{
    const auto document = orvanta::xmlfiles::parseFile (file);

    if (document == nullptr || ! document->getTagName().equalsIgnoreCase (presetTag))
        return false;

    restoreStateFromXml (*stateElementOf (*document, getParameters()));
    return true;
}

void LunaportAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement element (presetTag);
    fillStateXml (element);
    copyXmlToBinary (element, destData);
}

void LunaportAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // JUCE's wrapper: "VC2!", the text length, the one-line document, a zero byte.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return;

    const auto declaredLength = (juce::int64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto length = juce::jmin ((juce::int64) sizeInBytes - 8, declaredLength);

    if (length <= 0 || length > orvanta::xmlfiles::maxDocumentBytes)
        return;

    const auto text = orvanta::textbytes::utf8FromUnicodeBytes (static_cast<const char*> (data) + 8, (size_t) length);

    if (! text.has_value())
        return;

    if (const auto document = orvanta::xmlfiles::parseText (*text))
        restoreStateFromXml (*stateElementOf (*document, getParameters()), DocumentSource::hostState);
}
