#include "services/PluginSettings.h"

#include "services/NumberText.h"
#include "services/PluginFolders.h"
#include "services/RegularFiles.h"
#include "services/TextBytes.h"
#include "services/XmlFiles.h"

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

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

/** A custom value that is no finite number ("nan", "inf", "1e999") counts as 0, as a text that
    is no number at all does. */
double finiteOrZero (double value)
{
    return std::isfinite (value) ? value : 0.0;
}

void readSettings (PluginSettings& settings, const xmlfiles::Element& root)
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

    if (const auto* custom = root.getChildByName (settingsfile::customSettingsTag))
    {
        settings.customSettings.clearQuick();
        settings.customSettings.ensureStorageAllocated ((int) custom->attributes.size());

        for (const auto& [name, value] : custom->attributes)
            settings.customSettings.add ({ juce::String::fromUTF8 (name.data(), (int) name.size()), finiteOrZero (numbertext::readDouble (value)) });
    }
}

enum class FileOutcome
{
    done,
    legacyFileDeleted
};

/** The name of the document's first element, read from the text itself. The legacy root tag
    starts with a digit, which is no valid XML name, so the XML parser cannot be asked for it. */
std::string_view rootTagOf (std::string_view text)
{
    auto at = textbytes::skipBlanks (text);

    for (;;)
    {
        const auto isInstruction = text.compare (at, 2, "<?") == 0;

        if (! isInstruction && text.compare (at, 4, "<!--") != 0)
            break;

        // The end is looked for from the start of the markup, as it always was.
        const std::string_view end = isInstruction ? "?>" : "-->";
        const auto endAt = text.find (end, at);

        if (endAt == std::string_view::npos)
            return {};

        at = textbytes::skipBlanks (text, endAt + end.size());
    }

    if (at >= text.size() || text[at] != '<')
        return {};

    const auto name = text.substr (at + 1);
    return name.substr (0, name.find_first_of (" \t\r\n/>"));
}

/** True when the text is a complete document once its root's name, which starts with a digit
    and so is no valid XML name, is given a valid one. */
bool parsesWithRootRenamed (std::string_view text, std::string_view rootName)
{
    std::string renamed;
    renamed.reserve (text.size() + 64);

    for (size_t at = 0; at < text.size();)
    {
        const auto markup = text.find ('<', at);
        renamed.append (text.substr (at, markup - at));

        if (markup == std::string_view::npos)
            break;

        const auto closing = text.compare (markup + 1, 1, "/") == 0;
        const auto nameAt = markup + (closing ? 2 : 1);
        renamed.append (closing ? "</" : "<");

        if (text.compare (nameAt, rootName.size(), rootName) == 0)
            renamed.append ("L");

        at = nameAt;
    }

    return xmlfiles::parseText (renamed, (juce::int64) renamed.size()) != nullptr;
}

FileOutcome readSettingsFile (PluginSettings& settings, const juce::File& file)
{
    // A file that is too large or cannot be read is left alone: the defaults stay in use and
    // nothing of the user's is overwritten.
    const auto text = xmlfiles::readTextFile (file, settingsfile::maxFileBytes);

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

    const auto root = xmlfiles::parseText (*text, settingsfile::maxFileBytes);

    if (root != nullptr && root->tag == settingsfile::rootTag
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

        // Anything but a regular file under the name (a FIFO, a socket, a device) counts as
        // missing, and is replaced by a fresh file.
        if (! regularfiles::isRegularFile (file))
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

bool savePluginSettings (PluginSettings& settings)
{
    const auto file = settings.getSettingsFile();

    if (file == juce::File())
        return false;

    // Written through the product's own element tree: another tool may have put any number of
    // custom values into the file, and JUCE's tree takes time quadratic in their number.
    const auto text = [] (const juce::String& s) { return s.toStdString(); };
    const auto flag = [] (bool b) { return std::string (b ? "1" : "0"); };

    xmlfiles::Element root;
    root.tag = settingsfile::rootTag;
    root.attributes = { { "pluginName", product::displayName },
                        { "settingsVersion", std::to_string (settings.currentSettingsVersion) },
                        { "presetsPath", text (settings.presetsPath) },
                        { "samplesPath", text (settings.samplesPath) },
                        { "settingsPath", text (settings.settingsPath) },
                        { "irFilesPath", text (settings.irFilesPath) },
                        { "newsfeedDisabled", flag (settings.newsfeedDisabled) },
                        { "usingLegacyParameters", flag (settings.usingLegacyParameters) },
                        { "guiSizeSaved", flag (settings.guiSizeSaved) },
                        { "savedWidth", std::to_string (settings.savedWidth) },
                        { "savedHeight", std::to_string (settings.savedHeight) } };

    if (! settings.customSettings.isEmpty())
    {
        xmlfiles::Element custom;
        custom.tag = settingsfile::customSettingsTag;
        custom.attributes.reserve ((size_t) settings.customSettings.size());
        std::unordered_map<std::string, size_t> positions;

        // Values are written as JUCE's setter for double attributes writes them; a name is
        // written once (a later value replaces an earlier one, as that setter does).
        for (const auto& entry : settings.customSettings)
        {
            if (! juce::XmlElement::isValidXmlName (entry.name))
                continue;

            auto name = entry.name.toStdString();
            auto value = juce::var (finiteOrZero (entry.value)).toString().toStdString();
            const auto [position, isNew] = positions.emplace (name, custom.attributes.size());

            if (isNew)
                custom.attributes.push_back ({ std::move (name), std::move (value) });
            else
                custom.attributes[position->second].value = std::move (value);
        }

        root.children.push_back (std::move (custom));
    }

    return xmlfiles::writeDocument (root, file, settingsfile::maxFileBytes);
}
