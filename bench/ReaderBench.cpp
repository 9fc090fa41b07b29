#include "processor/LunaportProcessor.h"
#include "services/NewsfeedConfig.h"
#include "services/PluginFolders.h"
#include "services/PluginSettings.h"
#include "services/ProductNames.h"
#include "services/TQ_NewsfeedProcessor.h"
#include "services/WebRequest.h"
#include "services/XmlFiles.h"

#include "tests/support/LargeDocuments.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The readers of outside documents, timed on inputs of 256 KiB and of 1 MiB (the largest
// document any of them takes). Every family of inputs is built at both sizes and run through
// each reader it applies to; the ratio t(1 MiB) / t(256 KiB) tells how the reader's time grows
// with the size of what it is given: about 4 when linearly, about 16 when quadratically.
//
// Readers:
//   state     LunaportAudioProcessor::setStateInformation on JUCE's binary wrapper
//   preset    LunaportAudioProcessor::loadPresetFile on a .orp file
//   settings  loadPluginSettings on <data folder>/Orvanta/Settings/Lunaport VX417.ors
//   store     TQ_NewsfeedProcessor::readNewsfeedFile on a newsfeed.xml
//   newsbody  WebRequest::readBody on a body received from the news service
//
// The data folder is a fresh temporary folder ($LUNAPORT_DATA_HOME), set before any product
// object exists and removed at the end. Nothing is ever requested from the network: the news
// service variables are cleared and every settings file the processor starts from has the
// newsfeed switched off.
//
// Usage: reader_bench [--max-seconds=S] [--reps=N] [--list] [--write-inputs=FOLDER] [FILTER...]
//   FILTER         runs only the rows whose "family/reader" contains one of the filters
//   --max-seconds  a row whose 256 KiB run takes longer than S seconds is shown as "> S s" and
//                  its 1 MiB run is left out (default 60)
//   --list         lists the rows
//   --write-inputs=FOLDER  writes the selected rows' inputs into FOLDER instead of timing them
//   --reps         at most this many runs per size, the fastest counts (default 5); fewer
//                  when runs are slow: repeating stops once a run took more than 2 s or all
//                  runs of that size together more than 5 s

namespace
{
constexpr size_t smallSize = 256 * 1024;
constexpr size_t largeSize = (size_t) orvanta::xmlfiles::maxDocumentBytes;

static_assert (orvanta::xmlfiles::maxDocumentBytes == 1024 * 1024, "the large inputs are the readers' own limit");
static_assert (WebRequest::maxBodyBytes >= (juce::int64) largeSize, "the news body may be as large as the documents");

constexpr const char* presetTag = LunaportAudioProcessor::presetTag;
constexpr const char* settingsRoot = orvanta::settingsfile::rootTag;
constexpr const char* xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

/** The settings root's start tag without its closing ">": the attributes that make the settings
    reader take the document as its own, with a saved width that shows it was read (the default
    is 960) and the newsfeed switched off. */
std::string settingsRootStart()
{
    return std::string ("<") + settingsRoot + " pluginName=\"" + orvanta::product::displayName
           + "\" settingsVersion=\"3\" newsfeedDisabled=\"1\" savedWidth=\"1234\"";
}

//==============================================================================
/** One input document and what reading it should give. */
struct Document
{
    enum class Outcome
    {
        read,      // the reader takes the document as its own
        leftAlone  // settings only: a damaged legacy file, kept as it is
    };

    std::string bytes;
    Outcome outcome = Outcome::read;
    juce::String presetNameStart; // state and preset: how the preset name read back starts
    int count = -1;               // custom values, stored entries or news entries read (-1: any)
};

/** prefix + as many units as fit + suffix, within size bytes; unit (k) gives the k-th unit,
    counted from 1. */
std::string fill (const std::string& prefix, const std::function<std::string (int)>& unit,
                  const std::string& suffix, size_t size, int* unitsWritten = nullptr)
{
    return testsupport::numberedWithin (size, prefix, [&unit] (int i) { return unit (i + 1); }, suffix, unitsWritten);
}

std::string repeated (const std::string& prefix, const std::string& unit, const std::string& suffix, size_t size)
{
    return testsupport::repeatedWithin (size, prefix, unit, suffix);
}

//==============================================================================
/** The host state of a processor as the product writes it, with its preset name left out
    (between the two parts). */
struct StateTemplate
{
    std::string singleLineBefore, singleLineAfter; // host state
    std::string fileBefore, fileAfter;             // preset file
};

StateTemplate makeStateTemplate (LunaportAudioProcessor& processor)
{
    const juce::String placeholder ("@PRESET-NAME@");
    StateTemplate result;

    const auto split = [&placeholder] (const juce::String& text, std::string& before, std::string& after)
    {
        before = text.upToFirstOccurrenceOf (placeholder, false, false).toStdString();
        after = text.fromFirstOccurrenceOf (placeholder, false, false).toStdString();
    };

    processor.setPresetName (placeholder);

    juce::XmlElement state (presetTag);
    processor.fillStateXml (state);
    split (state.toString (juce::XmlElement::TextFormat().singleLine()), result.singleLineBefore, result.singleLineAfter);

    processor.isSavingPreset = true;
    juce::XmlElement preset (presetTag);
    processor.fillStateXml (preset);
    processor.isSavingPreset = false;
    split (preset.toString (juce::XmlElement::TextFormat()), result.fileBefore, result.fileAfter);

    return result;
}

/** A realistic state or preset document whose preset name takes up the rest of the size. */
Document longPresetName (const std::string& before, const std::string& after, size_t size)
{
    const std::string words = "Warm Tape Echo with Long Spring Tail ";
    const auto nameLength = size - before.size() - after.size();

    std::string name;
    name.reserve (nameLength);

    while (name.size() < nameLength)
        name += words[name.size() % words.size()];

    Document document;
    document.bytes = before + name + after;
    document.presetNameStart = juce::String (words.substr (0, 16));
    return document;
}

//==============================================================================
// The families. Each builder makes the document of at most `size` bytes for one reader.

enum class Reader
{
    state,
    preset,
    settings,
    store,
    newsbody
};

const char* readerName (Reader reader)
{
    switch (reader)
    {
        case Reader::state:    return "state";
        case Reader::preset:   return "preset";
        case Reader::settings: return "settings";
        case Reader::store:    return "store";
        case Reader::newsbody: return "newsbody";
    }

    return "?";
}

Document presetDocument (const juce::String& name, const std::string& text)
{
    Document document;
    document.bytes = text;
    document.presetNameStart = name;
    return document;
}

Document settingsDocument (const std::string& text, int customValues = -1)
{
    Document document;
    document.bytes = text;
    document.count = customValues;
    return document;
}

Document storeDocument (const std::string& text, int entries = -1)
{
    Document document;
    document.bytes = text;
    document.count = entries;
    return document;
}

std::string storeEntry (int k)
{
    return "<NEWS_ITEM newsID=\"" + std::to_string (1000000 + k) + "\" newsRead=\"" + std::to_string (k % 2)
           + "\" isForThisPlugin=\"" + std::to_string ((k / 2) % 2) + "\"/>";
}

const std::string oneStoreEntry = "<NEWS_ITEM newsID=\"1\" newsRead=\"0\" isForThisPlugin=\"1\"/>";

// 1. Realistic documents, scaled up.
Document plainDocument (Reader reader, size_t size, const StateTemplate& state)
{
    switch (reader)
    {
        case Reader::state:
            return longPresetName (state.singleLineBefore, state.singleLineAfter, size);

        case Reader::preset:
            return longPresetName (state.fileBefore, state.fileAfter, size);

        case Reader::settings:
        {
            // As the product writes it: attributes wrapped onto lines of their own.
            const std::string indent = "\r\n                   ";
            int count = 0;
            const auto text = fill (xmlHeader + settingsRootStart() + " savedHeight=\"700\" guiSizeSaved=\"1\">\r\n  <CUSTOM_SETTINGS",
                                    [&indent] (int k) { return indent + "v" + std::to_string (k) + "=\"" + std::to_string (k % 100) + ".25\""; },
                                    "/>\r\n</" + std::string (settingsRoot) + ">\r\n", size, &count);
            return settingsDocument (text, count);
        }

        case Reader::store:
        {
            int count = 0;
            const auto text = fill (std::string (xmlHeader) + "<NEWSFEED>\r\n",
                                    [] (int k) { return "  " + storeEntry (k) + "\r\n"; },
                                    "</NEWSFEED>\r\n", size, &count);
            return storeDocument (text, count);
        }

        case Reader::newsbody:
        {
            int count = 0;
            const auto entry = [] (int k)
            {
                const auto id = std::to_string (k);
                return std::string (k == 1 ? "" : ",") + "{\"id\":" + id + ",\"title\":\"Lunaport news " + id
                       + ": a new preset pack is out\",\"url\":\"https://orvanta.example/news/" + id + "\",\"tags\":\"news\"}";
            };

            Document document;
            document.bytes = fill ("[", entry, "]", size, &count);
            document.count = count;
            return document;
        }
    }

    return {};
}

// 2. An element whose text is all line breaks.
Document lineBreakDocument (Reader reader, size_t size)
{
    switch (reader)
    {
        case Reader::state:
        case Reader::preset:
            return presetDocument ("linebreaks", repeated (std::string ("<") + presetTag + " presetName=\"linebreaks\">", "\n",
                                                           std::string ("</") + presetTag + ">", size));
        case Reader::settings:
            return settingsDocument (repeated (settingsRootStart() + ">", "\n", std::string ("</") + settingsRoot + ">", size));
        case Reader::store:
            return storeDocument (repeated ("<NEWSFEED>", "\n", "</NEWSFEED>", size));
        case Reader::newsbody:
            break;
    }

    return {};
}

// 3. One reference to U+0001 at the start of an attribute of nearly the whole size.
Document charRefDocument (Reader reader, size_t size)
{
    switch (reader)
    {
        case Reader::state:
        case Reader::preset:
            return presetDocument (juce::String::charToString (1) + "aaa",
                                   repeated (std::string ("<") + presetTag + " presetName=\"&#1;", "a", "\"/>", size));
        case Reader::settings:
            return settingsDocument (repeated (settingsRootStart() + " presetsPath=\"&#1;", "a", "\"/>", size));
        case Reader::store:
            return storeDocument (repeated ("<NEWSFEED><NEWS_ITEM newsID=\"&#1;", "a", "\" newsRead=\"0\" isForThisPlugin=\"1\"/></NEWSFEED>", size), 1);
        case Reader::newsbody:
            break;
    }

    return {};
}

// 4. Processing instructions before a small root.
Document piDocument (Reader reader, size_t size)
{
    switch (reader)
    {
        case Reader::state:
        case Reader::preset:
            return presetDocument ("pis", repeated ({}, "<?p?>", std::string ("<") + presetTag + " presetName=\"pis\"/>", size));
        case Reader::settings:
            return settingsDocument (repeated ({}, "<?p?>", settingsRootStart() + "/>", size));
        case Reader::store:
            return storeDocument (repeated ({}, "<?p?>", "<NEWSFEED>" + oneStoreEntry + "</NEWSFEED>", size), 1);
        case Reader::newsbody:
            break;
    }

    return {};
}

// 5. The legacy settings root, opened again and again and never closed.
Document legacyRootDocument (Reader, size_t size)
{
    Document document;
    document.bytes = repeated ({}, std::string ("<") + orvanta::settingsfile::legacyRootTag + ">", {}, size);
    document.outcome = Document::Outcome::leftAlone;
    return document;
}

// 6a. Many distinct attributes on one element.
Document attributesDocument (Reader reader, size_t size)
{
    const auto attribute = [] (const char* prefix)
    {
        return [prefix] (int k) { return std::string (" ") + prefix + std::to_string (k) + "=\"" + std::to_string (k % 10) + "\""; };
    };

    switch (reader)
    {
        case Reader::state:
        case Reader::preset:
            return presetDocument ("attrs", fill (std::string ("<") + presetTag + " presetName=\"attrs\"", attribute ("a"), "/>", size));
        case Reader::settings:
        {
            int count = 0;
            const auto text = fill (settingsRootStart() + "><CUSTOM_SETTINGS", attribute ("v"),
                                    std::string ("/></") + settingsRoot + ">", size, &count);
            return settingsDocument (text, count);
        }
        case Reader::store:
            return storeDocument (fill ("<NEWSFEED><NEWS_ITEM newsID=\"1\" newsRead=\"0\" isForThisPlugin=\"1\"", attribute ("a"),
                                        "/></NEWSFEED>", size), 1);
        case Reader::newsbody:
            break;
    }

    return {};
}

// 6b. Many distinct element names.
Document elementNamesDocument (Reader reader, size_t size)
{
    const auto element = [] (int k) { return "<n" + std::to_string (k) + "/>"; };

    switch (reader)
    {
        case Reader::state:
        case Reader::preset:
            return presetDocument ("names", fill (std::string ("<") + presetTag + " presetName=\"names\">", element,
                                                  std::string ("</") + presetTag + ">", size));
        case Reader::settings:
            return settingsDocument (fill (settingsRootStart() + ">", element, std::string ("</") + settingsRoot + ">", size));
        case Reader::store:
            return storeDocument (fill ("<NEWSFEED>", element, "</NEWSFEED>", size));
        case Reader::newsbody:
            break;
    }

    return {};
}

// 7. A news body that is not UTF-8: one string of bytes E9 (Windows-1252 "é").
Document notUtf8Document (Reader, size_t size)
{
    Document document;
    document.bytes = repeated ("[\"", "\xe9", "\"]", size);
    document.count = 1;
    return document;
}

//==============================================================================
/** The data folder and the files the readers read in it. */
struct Workspace
{
    juce::File root;

    juce::File settingsFile() const
    {
        return juce::File (orvanta::folders::getBaseFolderPath())
            .getChildFile (orvanta::product::makerFolder)
            .getChildFile ("Settings")
            .getChildFile (juce::String (orvanta::product::displayName) + ".ors");
    }

    juce::File presetFile() const { return root.getChildFile ("bench").getChildFile ("Reader Bench.orp"); }
    juce::File storeFile() const { return root.getChildFile ("bench").getChildFile ("newsfeed.xml"); }

    static void write (const juce::File& file, const std::string& bytes)
    {
        file.getParentDirectory().createDirectory();

        if (! file.replaceWithData (bytes.data(), bytes.size()))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            std::exit (1);
        }
    }

    /** A small settings file for the processor to start from: newsfeed off. */
    void writeNeutralSettings() const
    {
        write (settingsFile(), settingsRootStart() + "/>");
    }
};

/** One reader under test. setInput is called once per document, beforeRun before every run;
    only run is timed. */
class ReaderUnderTest
{
public:
    virtual ~ReaderUnderTest() = default;
    virtual void setInput (const Document& document) = 0;
    virtual void beforeRun() {}
    virtual void run() = 0;
    /** After a run: whether the reader took the document as expected. */
    virtual bool accepted (const Document& document) = 0;
};

/** The state and preset readers share a processor, created once for the row. */
class ProcessorReader : public ReaderUnderTest
{
public:
    ProcessorReader (const Workspace& workspaceToUse, bool fromFile) : workspace (workspaceToUse), file (fromFile)
    {
        workspace.writeNeutralSettings();
        processor = std::make_unique<LunaportAudioProcessor>();
    }

    void setInput (const Document& document) override
    {
        if (file)
        {
            Workspace::write (workspace.presetFile(), document.bytes);
            return;
        }

        // JUCE's wrapper: "VC2!", the text's length, the text, a zero byte.
        blob.setSize (0);
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) document.bytes.size());
        out.write (document.bytes.data(), document.bytes.size());
        out.writeByte (0);
    }

    void beforeRun() override { processor->setPresetName ("(not read)"); }

    void run() override
    {
        if (file)
            processor->loadPresetFile (workspace.presetFile());
        else
            processor->setStateInformation (blob.getData(), (int) blob.getSize());
    }

    bool accepted (const Document& document) override
    {
        return processor->getPresetName().startsWith (document.presetNameStart);
    }

private:
    const Workspace& workspace;
    const bool file;
    std::unique_ptr<LunaportAudioProcessor> processor;
    juce::MemoryBlock blob;
};

class SettingsReader : public ReaderUnderTest
{
public:
    explicit SettingsReader (const Workspace& workspaceToUse) : workspace (workspaceToUse) {}

    void setInput (const Document& document) override { bytes = document.bytes; }

    // The reader rewrites an old document and deletes a legacy one: every run starts from the
    // input as it was built.
    void beforeRun() override
    {
        Workspace::write (workspace.settingsFile(), bytes);
        settings = std::make_unique<PluginSettings>();
    }

    void run() override { loadPluginSettings (*settings); }

    bool accepted (const Document& document) override
    {
        if (document.outcome == Document::Outcome::leftAlone)
            return workspace.settingsFile().getSize() == (juce::int64) bytes.size() && settings->savedWidth == 960;

        return settings->savedWidth == 1234 && (document.count < 0 || settings->customSettings.size() == document.count);
    }

private:
    const Workspace& workspace;
    std::string bytes;
    std::unique_ptr<PluginSettings> settings;
};

class StoreReader : public ReaderUnderTest
{
public:
    explicit StoreReader (const Workspace& workspaceToUse) : workspace (workspaceToUse)
    {
        store.newsfeedFile = workspace.storeFile().getFullPathName();
    }

    void setInput (const Document& document) override { Workspace::write (workspace.storeFile(), document.bytes); }

    // The previous run's tree is released here, not in the timed run.
    void beforeRun() override
    {
        store.newsfeedDocument.reset();
        store.readStates.clear();
    }

    void run() override { store.readNewsfeedFile(); }

    bool accepted (const Document& document) override
    {
        return store.newsfeedDocument != nullptr && store.newsfeedDocument->tag == "NEWSFEED"
               && (document.count < 0 || store.readStates.size() == document.count);
    }

private:
    const Workspace& workspace;
    orvanta::TQ_NewsfeedProcessor store;
};

class NewsBodyReader : public ReaderUnderTest
{
public:
    void setInput (const Document& document) override { bytes = document.bytes; }
    void beforeRun() override { response = std::make_unique<WebResponse>(); }
    void run() override { WebRequest::readBody (bytes.data(), bytes.size(), *response); }

    bool accepted (const Document& document) override
    {
        const auto* array = response->json.getArray();
        return response->result.wasOk() && array != nullptr && (document.count < 0 || array->size() == document.count);
    }

private:
    std::string bytes;
    std::unique_ptr<WebResponse> response;
};

//==============================================================================
struct Row
{
    const char* family;
    Reader reader;
    std::function<Document (Reader, size_t)> build;

    std::string name() const { return std::string (family) + "/" + readerName (reader); }
};

struct Options
{
    double maxSeconds = 60.0;
    int reps = 5;
    bool list = false;
    bool help = false;
    juce::String dumpFolder;
    std::vector<std::string> filters;
};

struct Measurement
{
    double best = std::numeric_limits<double>::infinity();
    bool accepted = true;
    bool tooSlow = false;
};

Measurement measure (ReaderUnderTest& reader, const Document& document, const Options& options, bool stopAtLimit)
{
    constexpr double slowRunSeconds = 2.0;
    constexpr double sizeBudgetSeconds = 5.0;

    Measurement m;
    double total = 0.0;
    reader.setInput (document);

    for (int rep = 0; rep < options.reps; ++rep)
    {
        reader.beforeRun();

        const auto start = std::chrono::steady_clock::now();
        reader.run();
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        m.accepted = m.accepted && reader.accepted (document);
        m.best = std::min (m.best, seconds);
        total += seconds;

        if (stopAtLimit && seconds > options.maxSeconds)
        {
            m.tooSlow = true;
            break;
        }

        if (seconds > slowRunSeconds || total > sizeBudgetSeconds)
            break;
    }

    return m;
}

std::string formatSeconds (double seconds)
{
    char text[32];

    if (seconds < 1e-3)
        std::snprintf (text, sizeof (text), "%.1f us", seconds * 1e6);
    else if (seconds < 1.0)
        std::snprintf (text, sizeof (text), "%.2f ms", seconds * 1e3);
    else
        std::snprintf (text, sizeof (text), "%.2f s", seconds);

    return text;
}

std::unique_ptr<ReaderUnderTest> makeReader (Reader reader, const Workspace& workspace)
{
    switch (reader)
    {
        case Reader::state:    return std::make_unique<ProcessorReader> (workspace, false);
        case Reader::preset:   return std::make_unique<ProcessorReader> (workspace, true);
        case Reader::settings: return std::make_unique<SettingsReader> (workspace);
        case Reader::store:    return std::make_unique<StoreReader> (workspace);
        case Reader::newsbody: return std::make_unique<NewsBodyReader>();
    }

    return nullptr;
}

std::vector<Row> makeRows (const StateTemplate& state)
{
    std::vector<Row> rows;
    const auto xmlReaders = { Reader::state, Reader::preset, Reader::settings, Reader::store };

    for (auto reader : { Reader::state, Reader::preset, Reader::settings, Reader::store, Reader::newsbody })
        rows.push_back ({ "plain", reader, [&state] (Reader r, size_t size) { return plainDocument (r, size, state); } });

    for (auto reader : xmlReaders)
        rows.push_back ({ "linebreaks", reader, lineBreakDocument });

    for (auto reader : xmlReaders)
        rows.push_back ({ "charref", reader, charRefDocument });

    for (auto reader : xmlReaders)
        rows.push_back ({ "pis", reader, piDocument });

    rows.push_back ({ "legacyroot", Reader::settings, legacyRootDocument });

    for (auto reader : xmlReaders)
        rows.push_back ({ "attrs", reader, attributesDocument });

    for (auto reader : xmlReaders)
        rows.push_back ({ "names", reader, elementNamesDocument });

    rows.push_back ({ "notutf8", Reader::newsbody, notUtf8Document });
    return rows;
}

bool selected (const Row& row, const Options& options)
{
    if (options.filters.empty())
        return true;

    const auto name = row.name();
    return std::any_of (options.filters.begin(), options.filters.end(),
                        [&name] (const std::string& filter) { return name.find (filter) != std::string::npos; });
}

void printUsage()
{
    std::printf ("usage: reader_bench [--max-seconds=S] [--reps=N] [--list] [--write-inputs=FOLDER] [FILTER...]\n"
                 "  FILTER          run the rows whose \"family/reader\" contains one of the filters\n"
                 "  --max-seconds=S a 256 KiB run over S seconds is shown as \"> S s\" and its 1 MiB run\n"
                 "                  is left out (default 60)\n"
                 "  --reps=N        at most N runs per size, the fastest counts (default 5)\n"
                 "  --list          list the rows and exit\n"
                 "  --write-inputs=FOLDER\n"
                 "                  write the selected rows' inputs there (family-reader-256k, -1m) and exit\n");
}

bool parseOptions (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg (argv[i]);
        const auto valueOf = [&arg] (const std::string& option) { return arg.substr (option.size()); };

        if (arg.rfind ("--max-seconds=", 0) == 0)
            options.maxSeconds = std::atof (valueOf ("--max-seconds=").c_str());
        else if (arg.rfind ("--reps=", 0) == 0)
            options.reps = std::max (1, std::atoi (valueOf ("--reps=").c_str()));
        else if (arg == "--list")
            options.list = true;
        else if (arg.rfind ("--write-inputs=", 0) == 0)
            options.dumpFolder = valueOf ("--write-inputs=");
        else if (arg.rfind ("--filter=", 0) == 0)
            options.filters.push_back (valueOf ("--filter="));
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg.rfind ("-", 0) == 0)
            return false;
        else
            options.filters.push_back (arg);
    }

    return options.maxSeconds > 0.0;
}

/** Checks that a document stays within the readers' limit. */
void checkSize (const Row& row, const Document& document, size_t size)
{
    if (document.bytes.size() > size || document.bytes.size() < size - 4096)
    {
        std::fprintf (stderr, "%s: document of %zu bytes for %zu\n", row.name().c_str(), document.bytes.size(), size);
        std::exit (1);
    }
}

void runRow (const Row& row, const Workspace& workspace, const Options& options)
{
    std::printf ("%-10s %-9s", row.family, readerName (row.reader));
    std::fflush (stdout);

    auto reader = makeReader (row.reader, workspace);
    std::string notes;

    Measurement small, large;
    bool largeRun = false;

    {
        const auto document = row.build (row.reader, smallSize);
        checkSize (row, document, smallSize);
        small = measure (*reader, document, options, true);
    }

    if (small.tooSlow)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "> %g s", options.maxSeconds);
        std::printf (" %12s", text);
    }
    else
    {
        std::printf (" %12s", formatSeconds (small.best).c_str());
    }

    std::fflush (stdout);

    if (! small.tooSlow)
    {
        const auto document = row.build (row.reader, largeSize);
        checkSize (row, document, largeSize);
        large = measure (*reader, document, options, false);
        largeRun = true;
    }

    if (largeRun)
        std::printf (" %12s %7.1f", formatSeconds (large.best).c_str(), large.best / small.best);
    else
        std::printf (" %12s %7s", "-", "-");

    if (! small.accepted && ! (largeRun && large.accepted))
        notes = largeRun ? "refused at both sizes" : "refused";
    else if (! small.accepted)
        notes = "refused at 256 KiB";
    else if (largeRun && ! large.accepted)
        notes = "refused at 1 MiB";

    std::printf ("  %s\n", notes.c_str());
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    Options options;

    if (! parseOptions (argc, argv, options) || options.help)
    {
        printUsage();
        return options.help ? 0 : 2;
    }

    // A fresh data folder before any product object exists; no news service.
    const auto dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("lunaport-reader-bench", {}, false);

    if (! dataHome.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", dataHome.getFullPathName().toRawUTF8());
        return 1;
    }

    setenv (orvanta::folders::dataHomeVariable, dataHome.getFullPathName().toRawUTF8(), 1);

    for (const auto* name : { orvanta::NewsfeedConfig::addressVariable, orvanta::NewsfeedConfig::endpointVariable,
                              orvanta::NewsfeedConfig::credentialVariable, orvanta::NewsfeedConfig::tagVariable })
        unsetenv (name);

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        const Workspace workspace { dataHome };

        StateTemplate state;
        {
            workspace.writeNeutralSettings();
            LunaportAudioProcessor processor;
            state = makeStateTemplate (processor);
        }

        const auto rows = makeRows (state);

        if (options.list)
        {
            for (const auto& row : rows)
                std::printf ("%s\n", row.name().c_str());
        }
        else if (options.dumpFolder.isNotEmpty())
        {
            const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.dumpFolder);

            for (const auto& row : rows)
            {
                if (! selected (row, options))
                    continue;

                for (const auto& [size, suffix] : { std::pair<size_t, const char*> { smallSize, "256k" }, { largeSize, "1m" } })
                {
                    const auto file = folder.getChildFile (juce::String (row.family) + "-" + readerName (row.reader) + "-" + suffix);
                    Workspace::write (file, row.build (row.reader, size).bytes);
                    std::printf ("%s\n", file.getFullPathName().toRawUTF8());
                }
            }
        }
        else if (std::none_of (rows.begin(), rows.end(), [&options] (const Row& row) { return selected (row, options); }))
        {
            std::fprintf (stderr, "no row matches the filter (see --list)\n");
            result = 2;
        }
        else
        {
            std::printf ("Readers on inputs of %zu and %zu bytes; fastest of at most %d runs; ratio = t(1 MiB) / t(256 KiB),\n"
                         "about 4 when linear, about 16 when quadratic.\n\n",
                         smallSize, largeSize, options.reps);
            std::printf ("%-10s %-9s %12s %12s %7s  %s\n", "family", "reader", "256 KiB", "1 MiB", "ratio", "note");

            for (const auto& row : rows)
                if (selected (row, options))
                    runRow (row, workspace, options);
        }
    }

    dataHome.deleteRecursively();
    return result;
}
