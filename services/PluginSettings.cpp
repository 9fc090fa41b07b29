#include "services/PluginSettings.h"

#include "services/NumberText.h"
#include "services/PluginFolders.h"
#include "services/XmlFiles.h"

using namespace orvanta;

namespace
{
void computeFolders (PluginSettings& settings)
{
    const juce::String productFolder (product::displayName);

    settings.baseFolder = folders::getBaseFolderPath();
    const auto makerPath = settings.baseFolder + "/" + product::makerFolder;

    settings.defaultSettingsPath = makerPath + "/Settings/";
    settings.defaultPresetsPath = makerPath + "/Presets/" + productFolder + "/";
    settings.defaultIrFilesPath = makerPath + "/IRs/" + productFolder + "/";
    settings.defaultSamplesPath = makerPath + "/Samples/" + productFolder + "/";

    settings.settingsPath = settings.defaultSettingsPath;
    settings.presetsPath = settings.defaultPresetsPath;
    settings.samplesPath = settings.defaultSamplesPath;
    settings.irFilesPath = settings.defaultIrFilesPath;
    settings.fileSettingsVersion = settings.currentSettingsVersion;
}

const juce::XmlElement* firstChildTagged (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName() == tag)
            return child;

    return nullptr;
}

void readSettings (PluginSettings& settings, const juce::XmlElement& root)
{
    settings.fileSettingsVersion = numbertext::intAttribute (root, "settingsVersion", 0);

    settings.presetsPath = root.getStringAttribute ("presetsPath", settings.defaultPresetsPath);
    settings.samplesPath = root.getStringAttribute ("samplesPath", settings.defaultSamplesPath);
    settings.settingsPath = root.getStringAttribute ("settingsPath", settings.defaultSettingsPath);
    settings.irFilesPath = root.getStringAttribute ("irFilesPath", settings.defaultIrFilesPath);

    settings.savedWidth = numbertext::intAttribute (root, "savedWidth", 960);
    settings.savedHeight = numbertext::intAttribute (root, "savedHeight", 540);

    settings.newsfeedDisabled = root.getBoolAttribute ("newsfeedDisabled", false);
    settings.guiSizeSaved = root.getBoolAttribute ("guiSizeSaved", false);
    settings.usingLegacyParameters = root.getBoolAttribute ("usingLegacyParameters", false);

    if (const auto* custom = firstChildTagged (root, settingsfile::customSettingsTag))
    {
        settings.customSettings.clear();

        for (int i = 0; i < custom->getNumAttributes(); ++i)
            settings.customSettings.add ({ custom->getAttributeName (i),
                                           numbertext::readDouble (custom->getAttributeValue (i)) });
    }
}

enum class FileOutcome
{
    done,
    legacyFileDeleted
};

/** The name of the document's first element, read from the text itself. The legacy root tag
    starts with a digit, which is no valid XML name, so the XML parser cannot be asked for it. */
juce::String rootTagOf (const juce::String& text)
{
    auto rest = text.trimStart();

    while (rest.startsWith ("<?") || rest.startsWith ("<!--"))
    {
        const auto* end = rest.startsWith ("<?") ? "?>" : "-->";
        const auto endIndex = rest.indexOf (end);

        if (endIndex < 0)
            return {};

        rest = rest.substring (endIndex + juce::String (end).length()).trimStart();
    }

    if (! rest.startsWithChar ('<'))
        return {};

    return rest.substring (1).initialSectionNotContaining (" \t\r\n/>");
}

/** True when the text is a complete document once its root's name, which starts with a digit
    and so is no valid XML name, is given a valid one. */
bool parsesWithRootRenamed (const juce::String& text, const juce::String& rootName)
{
    const auto renamed = text.replace ("<" + rootName, "<L" + rootName).replace ("</" + rootName, "</L" + rootName);
    return xmlfiles::parseText (renamed) != nullptr;
}

FileOutcome readSettingsFile (PluginSettings& settings, const juce::File& file)
{
    // A file that is too large or cannot be read is left alone: the defaults stay in use and
    // nothing of the user's is overwritten.
    const auto text = xmlfiles::readTextFile (file);

    if (! text.has_value())
        return FileOutcome::done;

    if (rootTagOf (*text) == settingsfile::legacyRootTag)
    {
        // Only a complete legacy document is replaced; a damaged one is left alone like any
        // other damaged file.
        if (! parsesWithRootRenamed (*text, settingsfile::legacyRootTag))
            return FileOutcome::done;

        return file.deleteFile() ? FileOutcome::legacyFileDeleted : FileOutcome::done;
    }

    const auto root = xmlfiles::parseText (*text);

    if (root != nullptr && root->getTagName() == settingsfile::rootTag
        && root->getStringAttribute ("pluginName") == product::displayName)
    {
        readSettings (settings, *root);
    }

    return FileOutcome::done;
}

void chooseSaveDialogStart (PluginSettings& settings)
{
    const auto presetsFolder = folders::fileFromPath (settings.presetsPath);
    const auto userFolder = presetsFolder == juce::File() ? juce::File() : presetsFolder.getChildFile ("User");

    settings.lastPresetSaveFile = userFolder.isDirectory() ? userFolder : presetsFolder;
}
} // namespace

juce::File PluginSettings::getSettingsFile() const
{
    const auto folder = folders::fileFromPath (settingsPath);
    return folder == juce::File() ? juce::File() : folder.getChildFile (settingsFileName);
}

void loadPluginSettings (PluginSettings& settings)
{
    // A legacy file is deleted and the procedure starts once more, which then writes a fresh file.
    for (int pass = 0; pass < 2; ++pass)
    {
        computeFolders (settings);

        const auto settingsFolder = folders::fileFromPath (settings.settingsPath);

        if (settingsFolder != juce::File() && ! settingsFolder.isDirectory())
            settingsFolder.createDirectory();

        const auto file = settings.getSettingsFile();

        if (! file.existsAsFile())
        {
            savePluginSettings (settings);
            break;
        }

        if (readSettingsFile (settings, file) == FileOutcome::legacyFileDeleted)
            continue;

        if (settings.fileSettingsVersion < settings.currentSettingsVersion)
            savePluginSettings (settings);

        break;
    }

    chooseSaveDialogStart (settings);
}

void savePluginSettings (PluginSettings& settings)
{
    const auto file = settings.getSettingsFile();

    if (file == juce::File())
        return;

    juce::XmlElement root (settingsfile::rootTag);
    root.setAttribute ("pluginName", product::displayName);
    root.setAttribute ("settingsVersion", settings.currentSettingsVersion);
    root.setAttribute ("presetsPath", settings.presetsPath);
    root.setAttribute ("samplesPath", settings.samplesPath);
    root.setAttribute ("settingsPath", settings.settingsPath);
    root.setAttribute ("irFilesPath", settings.irFilesPath);
    root.setAttribute ("newsfeedDisabled", settings.newsfeedDisabled ? 1 : 0);
    root.setAttribute ("usingLegacyParameters", settings.usingLegacyParameters ? 1 : 0);
    root.setAttribute ("guiSizeSaved", settings.guiSizeSaved ? 1 : 0);
    root.setAttribute ("savedWidth", settings.savedWidth);
    root.setAttribute ("savedHeight", settings.savedHeight);

    if (! settings.customSettings.isEmpty())
    {
        auto* custom = root.createNewChildElement (settingsfile::customSettingsTag);

        for (const auto& entry : settings.customSettings)
            if (juce::XmlElement::isValidXmlName (entry.name))
                custom->setAttribute (entry.name, entry.value);
    }

    xmlfiles::writeDocument (root, file);
}
