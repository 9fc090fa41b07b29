/*
 * Tests how the processor writes and reads its state document, using the host path
 * (getStateInformation and setStateInformation with a header around one line of XML), preset files
 * (fillStateXml under isSavingPreset, then loadPresetFile) and restoreStateFromXml directly. The
 * helpers build and strip blobs and move constructionTimeMs so that a restore lands inside or
 * outside the start window. The tests cover byte-identical round trips, defaults and the version
 * rule for the trimmer, clamping, locks, and host notifications. They also cover when the window
 * size and the HQ and Broken Tap switches are taken, and the refusal of bad input within a time
 * limit. Most tests use the prepared fixture; those that need the state before prepare or during
 * host set-up construct their own instance.
 */
#include <gtest/gtest.h>

#include "processor/LunaportProcessor.h"
#include "services/XmlFiles.h"

#include "support/LargeDocuments.h"
#include "support/TimeLimit.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// These are the 31 attributes of a default document in written order: the preset name, three
// version parts, then each parameter's normalised value. They let the host text be checked
// character for character.
const juce::String defaultAttributes =
    "presetName=\"\" majorVersion=\"1\" minorVersion=\"4\" revisionVersion=\"0\" Power=\"1.0\" InputLevel=\"0.5\""
    " LFCut=\"1.0\" HFCut=\"1.0\" Direct=\"0.5\" Tap1-2=\"0.5\" Tap3-4=\"0.5\" Tap5-6=\"0.5\" Tap7-8=\"0.5\""
    " Feedback=\"0.5\" EchoTime=\"0.3921568691730499\" Dry-MixSwitch=\"1.0\" EchoReverbMode=\"0.0\""
    " ProgramSwitch=\"0.0\" DelayPrograms=\"0.0\" ReverbProgram=\"0.0\" DelaySync=\"0.0\" FullStereo=\"0.0\""
    " DelayExtension=\"0.0\" Ducking=\"0.0\" EchoOnly=\"0.0\" InputGain=\"0.5\" OutputGain=\"0.5\" Mix=\"1.0\""
    " FbkTrimmer=\"0.3499999940395355\" Age=\"1.0\" BrokenTap=\"0.0\"";

juce::MemoryBlock saveState (LunaportAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Strips a blob down to its text by skipping the eight header bytes (four of magic, four of
// length) and the final zero byte, so a 100-byte blob yields 91 bytes of text; it needs a blob of
// at least nine bytes.
juce::String documentText (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// Lays out a blob around any text the way the processor's own blobs are laid out: the header value
// the first test checks, the text's UTF-8 byte count, the text, then a zero byte.
// MemoryOutputStream writes both ints little-endian, matching the length the first test reads
// back.
juce::MemoryBlock wrap (const juce::String& document)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) document.getNumBytesAsUTF8());
    out << document;
    out.writeByte (0);
    out.flush();
    return block;
}

void restore (LunaportAudioProcessor& processor, const juce::String& attributes)
{
    // Parses a single empty element with the given attributes and hands it to restoreStateFromXml,
    // bypassing the blob header; the text must be valid XML because the parse result is
    // dereferenced.
    processor.restoreStateFromXml (*juce::parseXML ("<LunaportVX417_Preset " + attributes + "/>"));
}

float valueOf (LunaportAudioProcessor& processor, int index)
{
    // Reads a parameter's normalised value, from 0 to 1.
    return processor.floatParameters[(size_t) index]->getValue();
}

void afterStartWindow (LunaportAudioProcessor& processor)
{
    // Puts the construction time one second in the past; the tests treat that as outside the start
    // window, so a restore through this instance no longer takes the window size or the switches.
    processor.constructionTimeMs = juce::Time::getMillisecondCounter() - 1000;
}

void insideStartWindow (LunaportAudioProcessor& processor)
{
    // Marks the instance as just constructed so that the next restore falls inside the start
    // window.
    processor.constructionTimeMs = juce::Time::getMillisecondCounter();
}

class StateDocument : public ::testing::Test
{
protected:
    // Each test gets a processor already prepared once, at 48 kHz with 256-sample blocks, so it is
    // past its first prepare.
    void SetUp() override { processor.prepareToPlay (48000.0, 256); }

    LunaportAudioProcessor processor;
};
} // namespace

TEST_F (StateDocument, HostStateIsTheWrappedOneLineDocument)
{
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Eight header bytes and the trailing zero make nine, the least a blob can hold.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length field counts only the text: the total size less the eight header bytes and the
    // zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    // The host document is one line, the declaration and the element separated by a space, with
    // the 31 default attributes followed by the window size and both switches, 35 in all.
    EXPECT_EQ (documentText (block),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <LunaportVX417_Preset " + defaultAttributes
                   + " CurrentWidth=\"1132\" CurrentHeight=\"401\" isHQ=\"0.0\" isTapBroken=\"0.0\"/>");
}

TEST_F (StateDocument, SaveRestoreSaveIsByteIdentical)
{
    // The name holds an ampersand, quotes and a less-than sign, so the writer must escape them and
    // the reader unescape them.
    processor.setPresetName ("Tape & \"Echo\" <1>");
    // These values need full float precision (an odd decimal, a seventh and a tiny number), so any
    // loss in writing or reading numbers would change the second save.
    processor.floatParameters[ParamIndex::kFBK]->setValue (0.123456789f);
    processor.floatParameters[ParamIndex::kDELPROG]->setValue (5.0f / 7.0f);
    processor.floatParameters[ParamIndex::kIGAIN]->setValue (1.0e-7f);
    processor.floatParameters[ParamIndex::kHQ]->setValue (1.0f);
    processor.CurrentWidth = 1500;

    const auto first = saveState (processor);

    // The second instance is prepared at another rate and block size and restored inside the start
    // window, so it takes the width and the HQ switch too; its save must then match the first byte
    // for byte.
    LunaportAudioProcessor other;
    other.prepareToPlay (44100.0, 512);
    insideStartWindow (other);
    other.setStateInformation (first.getData(), (int) first.getSize());

    EXPECT_EQ (other.getPresetName(), "Tape & \"Echo\" <1>");
    EXPECT_EQ (other.CurrentWidth.load(), 1500);
    EXPECT_EQ (saveState (other), first);
}

TEST_F (StateDocument, PresetFileUsesTheDefaultTextFormat)
{
    // With isSavingPreset set, fillStateXml leaves out the window size and both switches, leaving
    // the 31 preset attributes; the flag is cleared at once so that later saves are host states
    // again.
    processor.isSavingPreset = true;
    juce::XmlElement element (LunaportAudioProcessor::presetTag);
    processor.fillStateXml (element);
    processor.isSavingPreset = false;

    EXPECT_FALSE (element.hasAttribute ("CurrentWidth"));
    EXPECT_FALSE (element.hasAttribute ("isHQ"));
    EXPECT_EQ (element.getNumAttributes(), 31);

    const auto file = juce::File::createTempFile (".orp");
    ASSERT_TRUE (orvanta::xmlfiles::writeDocument (element, file));
    // The temporary file is deleted before the comparison so that a failing check leaves nothing
    // behind.
    const auto text = file.loadFileAsString();
    file.deleteFile();

    // Attributes wrap once the attribute text of the current line exceeds 60 characters.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<LunaportVX417_Preset presetName=\"\" majorVersion=\"1\" minorVersion=\"4\" revisionVersion=\"0\"\r\n"
        "                      Power=\"1.0\" InputLevel=\"0.5\" LFCut=\"1.0\" HFCut=\"1.0\" Direct=\"0.5\"\r\n"
        "                      Tap1-2=\"0.5\" Tap3-4=\"0.5\" Tap5-6=\"0.5\" Tap7-8=\"0.5\" Feedback=\"0.5\"\r\n"
        "                      EchoTime=\"0.3921568691730499\" Dry-MixSwitch=\"1.0\" EchoReverbMode=\"0.0\"\r\n"
        "                      ProgramSwitch=\"0.0\" DelayPrograms=\"0.0\" ReverbProgram=\"0.0\" DelaySync=\"0.0\"\r\n"
        "                      FullStereo=\"0.0\" DelayExtension=\"0.0\" Ducking=\"0.0\" EchoOnly=\"0.0\"\r\n"
        "                      InputGain=\"0.5\" OutputGain=\"0.5\" Mix=\"1.0\" FbkTrimmer=\"0.3499999940395355\"\r\n"
        "                      Age=\"1.0\" BrokenTap=\"0.0\"/>\r\n";
    // Preset files use CRLF line ends and a blank line after the declaration, and continuation
    // lines are indented 22 spaces to sit under the first attribute, one past the length of the
    // opening tag.
    EXPECT_EQ (text, expected);
}

// A host restores a project almost at once after creating the instance, usually after the
// INIT preset was loaded and before the first prepare. The state it saves next must still carry
// the window size and both switches, or they are lost at the following reopen.
TEST_F (StateDocument, HostStateAlwaysCarriesWindowAndSwitchAttributes)
{
    LunaportAudioProcessor fresh;
    // This instance was never prepared, so this restore is what sets restoredBeforeFirstPrepare.
    restore (fresh, "presetName=\"00 - INIT\"");
    EXPECT_TRUE (fresh.restoredBeforeFirstPrepare.load());

    // These are set after the restore, so the next host save must report the current values, not
    // the restored ones.
    fresh.floatParameters[ParamIndex::kHQ]->setValue (1.0f);
    fresh.floatParameters[ParamIndex::kBRKTAP]->setValue (1.0f);
    fresh.CurrentWidth = 1698;
    fresh.CurrentHeight = 601;

    const auto document = juce::parseXML (documentText (saveState (fresh)));
    ASSERT_NE (document, nullptr);
    // The 31 preset attributes plus the window width and height and both switches give 35.
    EXPECT_EQ (document->getNumAttributes(), 35);
    EXPECT_EQ (document->getStringAttribute ("CurrentWidth"), "1698");
    EXPECT_EQ (document->getStringAttribute ("CurrentHeight"), "601");
    EXPECT_EQ (document->getStringAttribute ("isHQ"), "1.0");
    EXPECT_EQ (document->getStringAttribute ("isTapBroken"), "1.0");

    // Preset files never carry them.
    fresh.isSavingPreset = true;
    juce::XmlElement preset (LunaportAudioProcessor::presetTag);
    fresh.fillStateXml (preset);
    fresh.isSavingPreset = false;
    EXPECT_EQ (preset.getNumAttributes(), 31);
}

// Every parameter the document applies reaches the host; HQ and Broken Tap, taken from the
// document only inside the start window, change silently; a locked parameter is not applied.
TEST_F (StateDocument, RestoringNotifiesTheHostForEveryRestoredParameterExceptTheSwitches)
{
    // Counts audioProcessorParameterChanged calls per parameter index; the std::array starts
    // zeroed.
    struct CountingListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[(size_t) index]; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::array<int, ParamIndex::count> changes {};
    } listener;

    // Age is locked before the restore, so its value is kept and the host hears nothing about it.
    processor.ParameterLockTable[ParamIndex::kAGE] = 1;
    processor.addListener (&listener);
    insideStartWindow (processor);
    // Only five attributes are present. The loop below still expects one notification for every
    // other parameter, so parameters missing from the document, which take their defaults, notify
    // the host as well.
    restore (processor, "isHQ=\"1.0\" isTapBroken=\"1.0\" HQ=\"1.0\" BrokenTap=\"1.0\" Mix=\"0.25\"");
    processor.removeListener (&listener);

    // Both switches end on even though neither produced a notification.
    EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 1.0f);
    EXPECT_EQ (valueOf (processor, ParamIndex::kBRKTAP), 1.0f);

    for (int index = 0; index < ParamIndex::count; ++index)
    {
        const bool silent = index == ParamIndex::kHQ || index == ParamIndex::kBRKTAP || index == ParamIndex::kAGE;
        EXPECT_EQ (listener.changes[(size_t) index], silent ? 0 : 1) << processor.floatParameters[(size_t) index]->getName (64);
    }
}

TEST_F (StateDocument, TagIsComparedIgnoringCaseAndForeignTagsAreIgnored)
{
    afterStartWindow (processor);
    // A lower-case tag still matches, so the name and Mix are applied.
    processor.restoreStateFromXml (*juce::parseXML ("<lunaportvx417_preset presetName=\"lower\" Mix=\"0.25\"/>"));
    EXPECT_EQ (processor.getPresetName(), "lower");
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.25f);

    // A different root tag changes neither the name nor Mix.
    processor.restoreStateFromXml (*juce::parseXML ("<OtherPlugin presetName=\"foreign\" Mix=\"0.75\"/>"));
    EXPECT_EQ (processor.getPresetName(), "lower");
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.25f);
}

TEST_F (StateDocument, MissingAttributesTakeDefaultsAndVersionOneZeroResetsTheTrimmer)
{
    afterStartWindow (processor);

    // Version 1.0 forces the trimmer to 0.5 whatever the document holds; any other version keeps
    // the document's value. A document with no version and no trimmer takes the default 0.35.
    // 4294967297 is 2^32 + 1, which would read as 1 if cut to 32 bits; clamped to the int maximum,
    // the version is not 1.0 and 0.9 stays.
    const struct { const char* attributes; float trimmer; } cases[] = {
        { "majorVersion=\"1\" minorVersion=\"0\" FbkTrimmer=\"0.9\"", 0.5f },
        { "majorVersion=\"1\" minorVersion=\"4\" FbkTrimmer=\"0.9\"", 0.9f },
        { "majorVersion=\"1\" minorVersion=\"0\"", 0.5f },
        { "majorVersion=\"2\" minorVersion=\"0\" FbkTrimmer=\"0.9\"", 0.9f },
        { "", 0.35f },
        { "FbkTrimmer=\"abc\"", 0.0f },    // a text without a number reads as 0
        // Versions beyond the int range are clamped, never wrapped round to 1.0 (or overflowed).
        { "majorVersion=\"4294967297\" minorVersion=\"0\" FbkTrimmer=\"0.9\"", 0.9f },
        { "majorVersion=\"1\" minorVersion=\"-2147483648\" FbkTrimmer=\"0.9\"", 0.9f },
        // A leading plus sign is read as JUCE reads it: hand-edited files rely on it.
        { "majorVersion=\"+1\" minorVersion=\"+0\" FbkTrimmer=\"0.9\"", 0.5f },
        { "majorVersion=\" +1\" minorVersion=\"0\" FbkTrimmer=\"0.9\"", 0.5f },
    };

    for (const auto& c : cases)
    {
        // The name and Age are moved off their defaults before each restore to show that missing
        // attributes reset them: the name to empty and Age to 1.0.
        processor.setPresetName ("kept?");
        processor.floatParameters[ParamIndex::kAGE]->setValue (0.2f);
        restore (processor, c.attributes);
        EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kTGC), c.trimmer) << c.attributes;
        EXPECT_EQ (processor.getPresetName(), "") << c.attributes;
        EXPECT_EQ (valueOf (processor, ParamIndex::kAGE), 1.0f) << c.attributes;
    }
}

TEST_F (StateDocument, WindowSizeHQAndBrokenTapOnlyWithinTheStartWindow)
{
    // Outside the start window, neither the size, BrokenTap nor either switch is applied, so the
    // defaults of 0 and 1132 remain.
    afterStartWindow (processor);
    restore (processor, "BrokenTap=\"1.0\" isTapBroken=\"1.0\" isHQ=\"1.0\" CurrentWidth=\"1500\"");
    EXPECT_EQ (valueOf (processor, ParamIndex::kBRKTAP), 0.0f);
    EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 0.0f);
    EXPECT_EQ (processor.CurrentWidth.load(), 1132);

    // The cases run in order, each starting from what the one before left. A zero or negative
    // size, or text without a number, is ignored and the last size stays. 4294968796 is 2^32 +
    // 1500, which clamps to the int maximum instead of wrapping to 1500. A missing height keeps
    // 531.
    const struct { const char* size; int width; int height; } sizes[] = {
        { "CurrentWidth=\"1500\" CurrentHeight=\"531\"", 1500, 531 },
        { "CurrentWidth=\"0\" CurrentHeight=\"-5\"", 1500, 531 },
        { "CurrentWidth=\"abc\"", 1500, 531 },
        { "CurrentWidth=\"4294968796\" CurrentHeight=\"-2147483648\"", std::numeric_limits<int>::max(), 531 },
        { "CurrentWidth=\"1500\"", 1500, 531 },
    };

    for (const auto& c : sizes)
    {
        insideStartWindow (processor);
        restore (processor, juce::String ("isTapBroken=\"1.0\" isHQ=\"1.0\" ") + c.size);
        EXPECT_EQ (processor.CurrentWidth.load(), c.width) << c.size;
        EXPECT_EQ (processor.CurrentHeight.load(), c.height) << c.size;
        // Every case turns both switches on through isTapBroken and isHQ.
        EXPECT_EQ (valueOf (processor, ParamIndex::kBRKTAP), 1.0f);
        EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 1.0f);
    }

    insideStartWindow (processor);
    // An empty document inside the window turns both switches off, since a missing switch
    // attribute counts as 0.
    restore (processor, "");
    EXPECT_EQ (valueOf (processor, ParamIndex::kBRKTAP), 0.0f);
    EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 0.0f);

    // Saving a preset never takes the window size or the switches, even at once.
    insideStartWindow (processor);
    // With isSavingPreset set during a restore, neither the switch nor the size is taken even
    // inside the window; the width stays 1500 from the last size case.
    processor.isSavingPreset = true;
    restore (processor, "isHQ=\"1.0\" CurrentWidth=\"900\"");
    processor.isSavingPreset = false;
    EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 0.0f);
    EXPECT_EQ (processor.CurrentWidth.load(), 1500);
}

// A busy host restores its project well after creating the instance, but still before any
// audio has run: that restore is the project's, and takes the window size and both switches.
// Preset files never do outside the start window, and neither does a host restore once audio
// has run.
// The window size, HQ and Broken Tap come from the project's restore, whenever a busy host makes
// it: before any block (VST3 hosts), or after the blocks a host runs only to set the instance up
// (Ardour runs one block of 1024 samples through every new LV2 instance, then restores). Blocks
// that count as the user's audio (any block after a first host restore, or more than a second of
// them before one) end that, and a preset file after the start window never takes them.
TEST_F (StateDocument, WindowSizeAndSwitchesComeFromTheProjectRestoreBeforeAnyAudio)
{
    // Chooses between setStateInformation with a wrapped blob and loadPresetFile with the same
    // text written to a file.
    enum class Source { hostState, presetFile };

    // What happens between the prepare and the document under test: a block of that many
    // samples, or (earlierRestore) a host restore of the state the instance already holds.
    constexpr int earlierRestore = -1;

    // msAfterConstruction is how long ago the instance counts as created when the document
    // arrives, and taken says whether the size and switches come from it. At 48 kHz, 24000 + 23999
    // + 1 is exactly 48000 samples, one second, and still counts as set-up. 24000 + 24000 + 1 is
    // 48001 and does not. Fifty blocks of 1024 make 51200 samples, about 1.07 s. At 0 ms the
    // document is inside the start window and is taken even after a block, from a preset file too.
    const struct
    {
        const char* what;
        std::vector<int> before;
        Source source;
        juce::uint32 msAfterConstruction;
        bool taken;
    } cases[] = {
        { "host state 300 ms late, before any block", {}, Source::hostState, 300, true },
        { "host state 5 s late, before any block", {}, Source::hostState, 5000, true },
        { "host state late, after an empty block only", { 0 }, Source::hostState, 300, true },
        { "host state late, after one block (Ardour's LV2 set-up)", { 1024 }, Source::hostState, 300, true },
        { "host state 5 s late, after one small block", { 64 }, Source::hostState, 5000, true },
        { "host state late, after exactly one second of blocks", { 24000, 23999, 1 }, Source::hostState, 300, true },
        { "host state late, after one sample more than a second", { 24000, 24000, 1 }, Source::hostState, 300, false },
        { "host state late, after 1.07 s of blocks", std::vector<int> (50, 1024), Source::hostState, 300, false },
        { "host state at once, after one block", { 64 }, Source::hostState, 0, true },
        { "host state at once, before any block", {}, Source::hostState, 0, true },
        { "second host state, after a first one and a block", { earlierRestore, 64 }, Source::hostState, 300, false },
        { "second host state, after a set-up block, a first one and a block", { 1024, earlierRestore, 64 }, Source::hostState, 300, false },
        { "second host state, after a first one and empty blocks only", { earlierRestore, 0, 0 }, Source::hostState, 300, true },
        { "second host state, directly after a first one", { 1024, earlierRestore }, Source::hostState, 300, true },
        { "preset file late, before any block", {}, Source::presetFile, 300, false },
        { "preset file late, after one block", { 64 }, Source::presetFile, 300, false },
        { "preset file late, after a host state and a block", { earlierRestore, 64 }, Source::presetFile, 300, false },
        { "preset file at once, after one block", { 64 }, Source::presetFile, 0, true },
    };

    // One temporary file serves every preset case and is deleted at the end.
    const auto presetFile = juce::File::createTempFile (".orp");
    // The held state matches the size and switches the instance already holds, so applying it
    // changes none of the checked values and only counts as a host restore.
    const juce::String heldState = "<LunaportVX417_Preset presetName=\"Held\" CurrentWidth=\"1132\" CurrentHeight=\"401\""
                                   " isHQ=\"0.0\" isTapBroken=\"1.0\"/>";

    for (const auto& c : cases)
    {
        LunaportAudioProcessor fresh;
        fresh.prepareToPlay (48000.0, 1024);
        // The switches start opposite to the document's (HQ off, Broken Tap on), so a taken
        // document shows as both flipping.
        fresh.floatParameters[ParamIndex::kHQ]->setValue (0.0f);
        fresh.floatParameters[ParamIndex::kBRKTAP]->setValue (1.0f);
        // The construction time is put a second back while the steps run, so an earlier restore
        // arrives outside the start window.
        fresh.constructionTimeMs = juce::Time::getMillisecondCounter() - 1000;

        for (const int step : c.before)
        {
            if (step == earlierRestore)
            {
                const auto held = wrap (heldState);
                fresh.setStateInformation (held.getData(), (int) held.getSize());
                continue;
            }

            // A zero-length block makes a processBlock call without samples; the cases expect such
            // blocks not to end the set-up.
            juce::AudioBuffer<float> block (2, step);
            block.clear();
            juce::MidiBuffer midi;
            fresh.processBlock (block, midi);
        }

        // The offset is taken from the clock just before the document, however long the steps
        // took.
        fresh.constructionTimeMs = juce::Time::getMillisecondCounter() - c.msAfterConstruction;
        const juce::String document = "<LunaportVX417_Preset presetName=\"Project\" Mix=\"0.25\" CurrentWidth=\"1698\""
                                      " CurrentHeight=\"601\" isHQ=\"1.0\" isTapBroken=\"0.0\"/>";

        if (c.source == Source::hostState)
        {
            const auto block = wrap (document);
            fresh.setStateInformation (block.getData(), (int) block.getSize());
        }
        else
        {
            ASSERT_TRUE (presetFile.replaceWithText (document));
            fresh.loadPresetFile (presetFile);
        }

        // The name and Mix are applied in every case; only the four checks below depend on taken.
        EXPECT_EQ (fresh.getPresetName(), "Project") << c.what;
        EXPECT_FLOAT_EQ (valueOf (fresh, ParamIndex::kMIX), 0.25f) << c.what;
        EXPECT_EQ (valueOf (fresh, ParamIndex::kHQ), c.taken ? 1.0f : 0.0f) << c.what;
        EXPECT_EQ (valueOf (fresh, ParamIndex::kBRKTAP), c.taken ? 0.0f : 1.0f) << c.what;
        EXPECT_EQ (fresh.CurrentWidth.load(), c.taken ? 1698 : 1132) << c.what;
        EXPECT_EQ (fresh.CurrentHeight.load(), c.taken ? 601 : 401) << c.what;
    }

    presetFile.deleteFile();
}

// Only a document counts as the host's first restore: a foreign blob or another document kind
// leaves the blocks that follow as the host's set-up.
TEST_F (StateDocument, OnlyAnAppliedHostStateEndsTheSetUp)
{
    // Neither a foreign element nor text that is not XML counts as the host's first restore. The
    // 1024-sample block after it is therefore still set-up, and the project's size and HQ are
    // taken afterwards.
    const juce::String foreign[] = { "<SomeOtherPlugin CurrentWidth=\"10\"/>", "not xml at all" };

    for (const auto& text : foreign)
    {
        LunaportAudioProcessor fresh;
        fresh.prepareToPlay (48000.0, 1024);
        // Outside the start window, only the set-up rule can let the project's size and HQ
        // through.
        fresh.constructionTimeMs = juce::Time::getMillisecondCounter() - 1000;

        const auto blob = wrap (text);
        fresh.setStateInformation (blob.getData(), (int) blob.getSize());

        juce::AudioBuffer<float> block (2, 1024);
        block.clear();
        juce::MidiBuffer midi;
        fresh.processBlock (block, midi);

        const auto project = wrap ("<LunaportVX417_Preset presetName=\"Project\" CurrentWidth=\"1698\" isHQ=\"1.0\"/>");
        fresh.setStateInformation (project.getData(), (int) project.getSize());
        EXPECT_EQ (fresh.CurrentWidth.load(), 1698) << text;
        EXPECT_EQ (valueOf (fresh, ParamIndex::kHQ), 1.0f) << text;
    }
}

TEST_F (StateDocument, LockedParametersKeepTheirValues)
{
    afterStartWindow (processor);
    processor.floatParameters[ParamIndex::kFBK]->setValue (0.8f);
    // Locking Feedback after setting it to 0.8 keeps it against the document's 0.1, while the
    // unlocked Mix takes 0.3 and HQ stays off outside the start window.
    processor.ParameterLockTable[ParamIndex::kFBK] = 1;

    restore (processor, "Feedback=\"0.1\" Mix=\"0.3\" HQ=\"1.0\"");
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kFBK), 0.8f);
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.3f);
    EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 0.0f);
}

TEST_F (StateDocument, ValuesAreBoundedToTheNormalisedRangeAndNeverNonFinite)
{
    afterStartWindow (processor);
    // Each attribute probes one bound: above 1, NaN, plus and minus infinity, text that overflows
    // to infinity, the most negative float, a large finite number, an exponent past the int range,
    // and a negative number too small to hold. Finite values are clamped to 0..1 (1.5 and 100 to
    // 1, -3.4e38 and the tiny negative to 0). Non-finite ones take the default, so Direct at -inf
    // gives 0.5, not 0.
    restore (processor, "Mix=\"1.5\" Feedback=\"nan\" Age=\"inf\" Direct=\"-inf\" InputLevel=\"1e999\""
                        " Tap1-2=\"-3.4e38\" Tap3-4=\"100\" Tap5-6=\"1e9999999999\" Tap7-8=\"-1e-9999999999\"");

    const std::pair<int, float> expected[] = {
        { ParamIndex::kMIX, 1.0f },
        { ParamIndex::kFBK, 0.5f },     // not finite counts as missing: the default
        { ParamIndex::kAGE, 1.0f },
        { ParamIndex::kDIRECT, 0.5f },
        { ParamIndex::kINLEV, 0.5f },
        { ParamIndex::kTAP12, 0.0f },
        { ParamIndex::kTAP34, 1.0f },
        { ParamIndex::kTAP56, 0.5f },   // an exponent beyond an int: infinite, so the default
        { ParamIndex::kTAP78, 0.0f },
    };

    for (const auto& [index, value] : expected)
        EXPECT_EQ (valueOf (processor, index), value) << processor.floatParameters[(size_t) index]->getName (64);

    // No parameter may end outside 0 to 1 after this restore.
    for (auto* p : processor.floatParameters)
        EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f) << p->getName (64);

    insideStartWindow (processor);
    // Inside the window, switch text that is not finite leaves the switch off.
    restore (processor, "isHQ=\"nan\" isTapBroken=\"inf\"");
    EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 0.0f);
    EXPECT_EQ (valueOf (processor, ParamIndex::kBRKTAP), 0.0f);

    insideStartWindow (processor);
    // A switch value of 7 ends as 1.0 and -2 as 0.0.
    restore (processor, "isHQ=\"7\" isTapBroken=\"-2\"");
    EXPECT_EQ (valueOf (processor, ParamIndex::kHQ), 1.0f);
    EXPECT_EQ (valueOf (processor, ParamIndex::kBRKTAP), 0.0f);
}

// Values far outside the normalised range, restored as host state (as LV2 and the Standalone
// hand it over) or loaded as a preset, used to drive the engine to NaN within a few blocks; the
// next save wrote them back. Two seconds of audio must stay finite, and the saved state must
// hold only normalised values.
TEST_F (StateDocument, OutOfRangeDocumentsKeepTheOutputFinite)
{
    afterStartWindow (processor);
    // Sets two input and two output channels before the prepare so that processBlock runs stereo
    // at 48 kHz in 512-sample blocks.
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    const juce::TemporaryFile presetFile (".orp");
    const char* const documents[] = {
        "<LunaportVX417_Preset Feedback=\"100\"/>",
        "<LunaportVX417_Preset FbkTrimmer=\"1e10\"/>",
        "<LunaportVX417_Preset InputLevel=\"3.4e38\"/>",
        "<LunaportVX417_Preset InputLevel=\"-3.4e38\"/>",
        "<LunaportVX417_Preset Mix=\"3.4e38\"/>",
        "<LunaportVX417_Preset Mix=\"-3.4e38\"/>",
        "<LunaportVX417_Preset Mix=\"1e9999999999\" Feedback=\"1e9999999999\"/>",
    };

    // Every document is applied first as host state and then as a preset file, to the same
    // processor; reset is called before each run of audio.
    for (const auto asPreset : { false, true })
    {
        for (const auto* document : documents)
        {
            SCOPED_TRACE (juce::String (asPreset ? "preset " : "host state ") + document);

            if (asPreset)
            {
                ASSERT_TRUE (presetFile.getFile().replaceWithText (document));
                processor.loadPresetFile (presetFile.getFile());
            }
            else
            {
                const auto blob = wrap (document);
                processor.setStateInformation (blob.getData(), (int) blob.getSize());
            }

            processor.reset();
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            // The fixed seed 5 gives the same noise on every run, with samples within plus or
            // minus 0.5.
            juce::Random random (5);
            bool finite = true;

            // 2 * 48000 / 512 is 187 blocks in integer arithmetic, just under two seconds; the
            // loop stops after the first block holding a non-finite sample.
            for (int block = 0; block < 2 * 48000 / 512 && finite; ++block)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

                processor.processBlock (buffer, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        finite = finite && std::isfinite (buffer.getSample (channel, i));

                EXPECT_TRUE (finite) << "block " << block;
            }

            const auto saved = juce::parseXML (documentText (saveState (processor)));
            ASSERT_NE (saved, nullptr);

            // Starting at index 4 skips presetName and the three version parts, the first four
            // attributes. CurrentWidth and CurrentHeight are pixel sizes and are skipped; isHQ and
            // isTapBroken are checked with the parameters.
            for (int i = 4; i < saved->getNumAttributes(); ++i)
            {
                const auto value = saved->getAttributeValue (i).getDoubleValue();

                if (! saved->getAttributeName (i).startsWith ("Current"))
                {
                    EXPECT_TRUE (value >= 0.0 && value <= 1.0) << saved->getAttributeName (i) << "=" << saved->getAttributeValue (i);
                }
            }
        }
    }
}

TEST_F (StateDocument, BadHostStateChangesNothing)
{
    afterStartWindow (processor);
    processor.setPresetName ("current");
    processor.floatParameters[ParamIndex::kMIX]->setValue (0.25f);
    // This snapshot is taken before any bad blob; after each one the saved text must be identical
    // to it.
    const auto before = saveState (processor);

    const auto good = wrap ("<LunaportVX417_Preset presetName=\"new\" Mix=\"0.5\"/>");
    // Copies a blob and overwrites bytes 4 to 7 with the given length, lowest byte first, leaving
    // everything else unchanged.
    auto withLength = [] (juce::MemoryBlock block, juce::uint32 length)
    {
        juce::ByteOrder::littleEndianInt (block.getData());
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (length >> (8 * i));
        return block;
    };

    std::vector<std::pair<const char*, juce::MemoryBlock>> cases;
    cases.emplace_back ("empty", juce::MemoryBlock());
    // Eight bytes are only the header: no text and no terminating zero.
    cases.emplace_back ("eight bytes", juce::MemoryBlock (good.getData(), 8));
    cases.emplace_back ("wrong magic", [&] { auto b = good; static_cast<char*> (b.getData())[0] = 'X'; return b; }());
    cases.emplace_back ("length zero", withLength (good, 0));
    // Half the blob cuts the element off partway, so the text does not parse.
    cases.emplace_back ("truncated text", juce::MemoryBlock (good.getData(), good.getSize() / 2));
    cases.emplace_back ("not xml", wrap ("this is not a document"));
    cases.emplace_back ("foreign tag", wrap ("<SomethingElse presetName=\"new\" Mix=\"0.5\"/>"));
    // The cases from here on have DTDs, entity references, very deep nesting, stray content or
    // names starting with a digit; each must be refused without applying anything.
    cases.emplace_back ("entity definitions", wrap ("<!DOCTYPE a [<!ENTITY x \"&x;&x;\">]><LunaportVX417_Preset presetName=\"&x;\"/>"));
    cases.emplace_back ("external entity", wrap ("<!DOCTYPE a SYSTEM \"/etc/passwd\"><LunaportVX417_Preset presetName=\"&x;\"/>"));
    cases.emplace_back ("deep nesting", wrap (juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000)));
    cases.emplace_back ("processing instruction and text inside an element", wrap ("<a><?x?>b</a>"));
    cases.emplace_back ("entity reader that swallows a quote", wrap (juce::String ("<_ d=\"&\"/>;\"><?" "?>") + juce::String::charToString (4)));
    cases.emplace_back ("element name with a leading digit", wrap ("<1/>"));
    cases.emplace_back ("attribute name with a leading digit", wrap ("<LunaportVX417_Preset presetName=\"new\" 1=\"\" Mix=\"0.5\"/>"));
    // 4096 random bytes from seed 7 behind the correct magic, so reading gets past the header
    // check.
    cases.emplace_back ("binary noise", [] { juce::MemoryBlock b (4096); juce::Random r (7); r.fillBitsRandomly (b.getData(), b.getSize()); auto* p = static_cast<juce::uint8*> (b.getData()); p[0] = 'V'; p[1] = 'C'; p[2] = '2'; p[3] = '!'; return b; }());

    for (const auto& [what, blob] : cases)
    {
        // Each blob must be handled within ten seconds; finishWithin is given the case label for
        // its report.
        testsupport::finishWithin (std::chrono::seconds (10), what, [&, &blob = blob]
                                   { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });
        EXPECT_EQ (documentText (saveState (processor)), documentText (before)) << what;
    }

    // A length larger than what follows is read up to the end of the blob.
    const auto longer = withLength (good, 100000);
    // Passing one byte less drops the trailing zero, while the length field claims 100000 bytes;
    // the text present is still applied.
    processor.setStateInformation (longer.getData(), (int) longer.getSize() - 1);
    EXPECT_EQ (processor.getPresetName(), "new");
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.5f);
}

TEST_F (StateDocument, PresetFilesAreReadFromTheirText)
{
    afterStartWindow (processor);
    // createTempFile supplies an unused name, which is turned into a folder for this test's files.
    const auto folder = juce::File::createTempFile ("presets");
    folder.createDirectory();

    const auto good = folder.getChildFile ("good.orp");
    // Uses CRLF, a declaration, a blank line and an attribute on its own line, the layout
    // writeDocument produces.
    good.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<LunaportVX417_Preset presetName=\"Good\"\r\n    Mix=\"0.75\"/>\r\n");
    EXPECT_TRUE (processor.loadPresetFile (good));
    EXPECT_EQ (processor.getPresetName(), "Good");
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.75f);

    const auto secret = folder.getChildFile ("secret.txt");
    // This file sits beside the presets, and its text must never reach the preset name through an
    // external entity.
    secret.replaceWithText ("leaked");

    // Each bad file must make loadPresetFile return false and leave the name and Mix at Good and
    // 0.75. The oversized case pads one attribute with 2 MiB of text.
    const std::pair<const char*, juce::String> bad[] = {
        { "external entity", "<!DOCTYPE p [<!ENTITY s SYSTEM \"secret.txt\">]><LunaportVX417_Preset presetName=\"&s;\"/>" },
        { "not xml", "Mix=0.1" },
        { "foreign", "<Other presetName=\"x\" Mix=\"0.1\"/>" },
        { "oversized", "<LunaportVX417_Preset presetName=\"big\" Mix=\"0.1\" pad=\"" + juce::String::repeatedString ("x", 2 * 1024 * 1024) + "\"/>" },
        { "processing instruction and text", "<LunaportVX417_Preset presetName=\"x\" Mix=\"0.1\"><?x?>b</Other>" },
        { "leading digit", "<LunaportVX417_Preset presetName=\"x\" Mix=\"0.1\" 1=\"\"/>" },
    };

    for (const auto& [what, text] : bad)
    {
        const auto file = folder.getChildFile (juce::String (what) + ".orp");
        file.replaceWithText (text);
        testsupport::finishWithin (std::chrono::seconds (10), what, [&] { EXPECT_FALSE (processor.loadPresetFile (file)) << what; });
        EXPECT_EQ (processor.getPresetName(), "Good") << what;
        EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.75f) << what;
    }

    const auto cutShort = folder.getChildFile ("cut short.orp");
    cutShort.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<LunaportVX417_Preset presetName=\"Cut\"\r\n    Mix=\"0.1");

    // A missing file, a folder and a file cut off inside an attribute value all return false.
    for (const auto& file : { folder.getChildFile ("missing.orp"), folder, cutShort })
        EXPECT_FALSE (processor.loadPresetFile (file)) << file.getFileName();

    EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.75f);
    EXPECT_EQ (processor.getPresetName(), "Good");

    folder.deleteRecursively();
}

// Documents up to the size cap in every shape that once made reading slow are read, whole and
// within the time limit, as host state and as preset files alike.
TEST_F (StateDocument, LargeDocumentsOfEveryShapeAreReadWithinATimeLimit)
{
    afterStartWindow (processor);
    const auto folder = juce::File::createTempFile ("presets");
    folder.createDirectory();
    const auto file = folder.getChildFile ("large.orp");

    // documentShapes gets the tag, an attribute every shape carries, and presetName as the
    // attribute that holds each shape's long value. Each shape's text is written to a file and
    // also wrapped as a blob.
    for (const auto& shape : testsupport::documentShapes (LunaportAudioProcessor::presetTag, "Mix=\"0.5\"", "", "presetName"))
    {
        const auto text = juce::String::fromUTF8 (shape.text.data(), (int) shape.text.size());
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
        const auto blob = wrap (text);

        const std::pair<const char*, std::function<void()>> readers[] = {
            { "host state", [&] { processor.setStateInformation (blob.getData(), (int) blob.getSize()); } },
            { "preset file", [&] { processor.loadPresetFile (file); } },
        };

        for (const auto& [reader, read] : readers)
        {
            const auto what = juce::String (shape.name) + " as " + reader;
            SCOPED_TRACE (what);
            // The name and Mix are reset before each reader so that the checks show this read
            // applied the document.
            processor.setPresetName ("before");
            processor.floatParameters[ParamIndex::kMIX]->setValue (0.25f);

            testsupport::finishWithin (std::chrono::seconds (10), what.toRawUTF8(), read);

            EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.5f);
            // The whole long value must arrive as the name.
            EXPECT_EQ (processor.getPresetName().toStdString(), shape.longValue);
        }
    }

    folder.deleteRecursively();
}

// Whatever name the product gives a preset comes back from its own host state and preset
// files: control characters, which JUCE's writer puts into references XML cannot carry, next to
// characters of every private-use block of planes 15 and 16 (33 characters of that kind once
// made the whole document unreadable, and every parameter fell back to its default).
TEST_F (StateDocument, EveryPresetNameComesBackFromTheProductsOwnDocuments)
{
    juce::String name ("Tape ");
    name += juce::String::charToString (1);

    // From 0xf0000 up to 0x10ffff in steps of 0x1000 is 32 steps, adding one character at offset
    // 0x41 in each 4096-character block of planes 15 and 16.
    for (juce::juce_wchar c = 0xf0000; c < 0x110000; c += 0x1000)
        name += juce::String::charToString (c + 0x41);

    // Adds edge code points: the controls 0x1f and 0x7f, the last two of the first plane, both
    // ends of the surrogate range, and the ends and starts of planes 15 and 16.
    for (const juce::juce_wchar c : { 0x1f, 0x7f, 0xfffe, 0xffff, 0xd800, 0xdfff, 0x10fffd, 0x10ffff, 0xfffff, 0x100000, 0x100001 })
        name += juce::String::charToString (c);

    afterStartWindow (processor);
    processor.setPresetName (name);
    processor.floatParameters[ParamIndex::kMIX]->setValue (0.75f);
    processor.floatParameters[ParamIndex::kAGE]->setValue (0.125f);
    // The host blob and the preset file are both written from the same state.
    const auto saved = saveState (processor);

    const auto folder = juce::File::createTempFile ("presets");
    folder.createDirectory();
    const auto file = folder.getChildFile ("own.orp");
    processor.isSavingPreset = true;
    juce::XmlElement element (LunaportAudioProcessor::presetTag);
    processor.fillStateXml (element);
    processor.isSavingPreset = false;
    ASSERT_TRUE (orvanta::xmlfiles::writeDocument (element, file));

    const std::pair<const char*, std::function<void (LunaportAudioProcessor&)>> readers[] = {
        { "host state", [&] (LunaportAudioProcessor& p) { p.setStateInformation (saved.getData(), (int) saved.getSize()); } },
        { "preset file", [&] (LunaportAudioProcessor& p) { p.loadPresetFile (file); } },
    };

    for (const auto& [reader, read] : readers)
    {
        SCOPED_TRACE (reader);
        LunaportAudioProcessor other;
        // Each reader uses a new instance outside the start window, so only the name and the
        // parameters are compared.
        afterStartWindow (other);
        read (other);

        EXPECT_EQ (other.getPresetName(), name);
        EXPECT_FLOAT_EQ (valueOf (other, ParamIndex::kMIX), 0.75f);
        EXPECT_FLOAT_EQ (valueOf (other, ParamIndex::kAGE), 0.125f);
    }

    folder.deleteRecursively();
}

// UTF-16 documents (with their byte-order mark) are read whatever they hold and wherever the
// host's bytes lie: characters beyond the first plane come as surrogate pairs, and a blob at an
// odd address must not be read in misaligned 16-bit loads.
TEST_F (StateDocument, Utf16DocumentsAreReadWithEveryCharacterAndAtAnyAddress)
{
    afterStartWindow (processor);
    // A name with characters beyond the first plane, which UTF-16 holds as surrogate pairs.
    const auto name = juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xf0\x9f\x8e\xb5 \xf4\x8f\xbf\xbd"));
    const auto document = "<LunaportVX417_Preset presetName=\"" + name + "\" Mix=\"0.5\"/>";

    // Builds the document as UTF-16 bytes: the byte-order mark FF FE for little-endian or FE FF
    // for big-endian, then each code unit in that order, with no terminating zero.
    const auto utf16 = [&document] (bool bigEndian)
    {
        juce::MemoryOutputStream out;
        out.writeByte ((char) (bigEndian ? 0xfe : 0xff));
        out.writeByte ((char) (bigEndian ? 0xff : 0xfe));

        const auto units = document.toUTF16();

        for (auto* unit = units.getAddress(); *unit != 0; ++unit)
            bigEndian ? out.writeShortBigEndian ((short) *unit) : out.writeShort ((short) *unit);

        return out.getMemoryBlock();
    };

    const auto folder = juce::File::createTempFile ("presets");
    folder.createDirectory();

    for (const bool bigEndian : { false, true })
    {
        SCOPED_TRACE (bigEndian ? "big-endian" : "little-endian");
        const auto text = utf16 (bigEndian);

        const auto file = folder.getChildFile ("utf16.orp");
        ASSERT_TRUE (file.replaceWithData (text.getData(), text.getSize()));
        processor.setPresetName ("before");
        processor.floatParameters[ParamIndex::kMIX]->setValue (0.25f);
        processor.loadPresetFile (file);
        EXPECT_EQ (processor.getPresetName(), name);
        EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.5f);

        // The host's blob, at an even and at an odd address.
        juce::MemoryOutputStream blob;
        // This is the same layout as wrap, except that the length counts the UTF-16 bytes, mark
        // included.
        blob.writeInt (0x21324356);
        blob.writeInt ((int) text.getSize());
        blob.write (text.getData(), text.getSize());
        blob.writeByte (0);

        for (const size_t offset : { 0, 1 })
        {
            SCOPED_TRACE (offset);
            // Two spare bytes let the copy start at offset 1 and still fit, so the blob handed
            // over can begin at an odd address.
            std::vector<char> buffer (blob.getDataSize() + 2);
            std::memcpy (buffer.data() + offset, blob.getData(), blob.getDataSize());
            processor.setPresetName ("before");
            processor.floatParameters[ParamIndex::kMIX]->setValue (0.25f);
            processor.setStateInformation (buffer.data() + offset, (int) blob.getDataSize());
            EXPECT_EQ (processor.getPresetName(), name);
            EXPECT_FLOAT_EQ (valueOf (processor, ParamIndex::kMIX), 0.5f);
        }
    }

    folder.deleteRecursively();
}

TEST (StateVersion, ComponentsOfTheVersionText)
{
    LunaportAudioProcessor processor;
    EXPECT_EQ (processor.getVersionComponent (0), 1);
    EXPECT_EQ (processor.getVersionComponent (1), 4);
    EXPECT_EQ (processor.getVersionComponent (2), 0);
}
