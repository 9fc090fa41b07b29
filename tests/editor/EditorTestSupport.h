#pragma once

// Shared by the editor tests: a processor with its editor, a stand-in for the operating
// system's dialogs that answers when the test says so, a recorder of what the host hears
// from the parameters, a temporary presets tree, and a few ways to drive controls the way
// the pointer does.

#include "support/MessageLoop.h"
#include "support/PointerInput.h"
#include "support/Snapshots.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/LunaportEditor.h"
#include "editor/WindowControls.h"
#include "processor/LunaportProcessor.h"
#include "services/XmlFiles.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editortest
{
//==============================================================================
/** What the window asked of the dialogs, and the answers still owed. It outlives the
    window (the stand-in holds it shared), so a test can answer after the window closed. */
struct DialogLog
{
    struct Request
    {
        juce::String kind;      // "save", "warning", "question"
        juce::String title;
        juce::String message;
        juce::File startLocation;
        juce::String patterns;
        juce::File topFolder;
    };

    std::vector<Request> requests;
    std::deque<std::function<void (bool)>> pendingAnswers;
    std::vector<juce::String> openedLinks;

    /** The file the save dialog returns; File() stands for Cancel. */
    juce::File fileToSave;

    /** Answers the oldest open question. */
    void answer (bool ok)
    {
        ASSERT_FALSE (pendingAnswers.empty()) << "no question is open";
        auto callback = std::move (pendingAnswers.front());
        pendingAnswers.pop_front();
        callback (ok);
    }

    const Request* last (const juce::String& kind) const
    {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->kind == kind)
                return &*it;

        return nullptr;
    }

    int count (const juce::String& kind) const
    {
        int n = 0;
        for (const auto& r : requests)
            n += r.kind == kind ? 1 : 0;
        return n;
    }
};

class FakeDialogs : public orvanta::WindowDialogs
{
public:
    explicit FakeDialogs (std::shared_ptr<DialogLog> sharedLog) : log (std::move (sharedLog)) {}

    void chooseFileToSave (const juce::String& title, const juce::File& start, const juce::File& topFolder,
                           const juce::String& patterns, std::function<void (const juce::File&)> onChosen) override
    {
        log->requests.push_back ({ "save", title, {}, start, patterns, topFolder });
        onChosen (log->fileToSave);
    }

    void showWarning (const juce::String& title, const juce::String& message) override
    {
        log->requests.push_back ({ "warning", title, message, {}, {}, {} });
    }

    void askOkCancel (const juce::String& title, const juce::String& message,
                      std::function<void (bool)> onAnswer) override
    {
        log->requests.push_back ({ "question", title, message, {}, {}, {} });
        log->pendingAnswers.push_back (std::move (onAnswer));
    }

    bool openLink (const juce::String& address) override
    {
        log->openedLinks.push_back (address);
        return true;
    }

private:
    std::shared_ptr<DialogLog> log;
};

//==============================================================================
/** Everything the host hears from the 28 parameters, in order. */
struct HostRecorder : public juce::AudioProcessorParameter::Listener
{
    struct Event
    {
        int index;
        enum Kind { value, begin, end } kind;
        float newValue;
    };

    explicit HostRecorder (LunaportAudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~HostRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float newValue) override { events.push_back ({ index, Event::value, newValue }); }
    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ({ index, starting ? Event::begin : Event::end, 0.0f });
    }

    /** "b" for a gesture begin, "v" for a value, "e" for a gesture end, per event. */
    std::string pattern() const
    {
        std::string s;
        for (const auto& e : events)
            s += e.kind == Event::begin ? 'b' : e.kind == Event::end ? 'e' : 'v';
        return s;
    }

    std::vector<int> changedIndexes() const
    {
        std::vector<int> indexes;
        for (const auto& e : events)
            if (e.kind == Event::value)
                indexes.push_back (e.index);
        return indexes;
    }

    int gestures() const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.kind != Event::value ? 1 : 0;
        return n;
    }

    void clear() { events.clear(); }

    LunaportAudioProcessor& processor;
    std::vector<Event> events;
};

//==============================================================================
/** Writes a preset file as the product does: the given name and parameter values (by
    parameter index), every other parameter at its default. */
inline juce::File writePreset (const juce::File& file, const juce::String& presetName,
                               const std::map<int, float>& values = {})
{
    file.getParentDirectory().createDirectory();
    juce::XmlElement root ("LunaportVX417_Preset");
    root.setAttribute ("presetName", presetName);
    root.setAttribute ("majorVersion", 1);
    root.setAttribute ("minorVersion", 4);
    root.setAttribute ("revisionVersion", 0);

    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        const auto& spec = parameterTable[i];
        const auto normalisedDefault = (spec.defaultPlain - spec.start) / (spec.end - spec.start);
        const auto it = values.find ((int) i);
        root.setAttribute (juce::String (spec.name).removeCharacters (" "),
                           (double) (it != values.end() ? it->second : normalisedDefault));
    }

    EXPECT_TRUE (orvanta::xmlfiles::writeDocument (root, file));
    return file;
}

//==============================================================================
/** Delivers the messages already posted (asynchronous notifications, clicks). */
inline void pump (int ms = 20)
{
    testsupport::runMessageLoopFor (ms);
}

/** Clicks a button the way a mouse click ends: the button's own click path, then the
    messages it posts. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    pump();
}

using testsupport::mouseEvent;
using testsupport::RealtimeModifiers;

/** Presses a slider at its centre, drags it `dy` pixels (negative is up) in `steps`, and
    releases it, through the slider's own mouse handling. */
inline void dragSlider (juce::Slider& slider, float dy, int steps = 4)
{
    constexpr int left = juce::ModifierKeys::leftButtonModifier;
    const auto centre = slider.getLocalBounds().getCentre().toFloat();

    RealtimeModifiers::set (left);
    slider.mouseDown (mouseEvent (slider, centre, left));

    for (int i = 1; i <= steps; ++i)
        slider.mouseDrag (mouseEvent (slider, centre.translated (0.0f, dy * (float) i / (float) steps), left, 1, centre));

    RealtimeModifiers::set (0);
    slider.mouseUp (mouseEvent (slider, centre.translated (0.0f, dy), 0, 1, centre));
}

//==============================================================================
/** Writes a PNG for a reviewer and returns the file written. */
inline juce::File writeSnapshot (const juce::Image& image, const juce::String& name)
{
    return testsupport::writeSnapshot (image, "editor", name);
}

//==============================================================================
/** A processor whose presets folder is a fresh folder of the test's own, and its editor
    with the dialogs answered by the test. The editor's own timer keeps running; tests that
    count ticks stop it and call refreshWindow themselves. */
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RealtimeModifiers::set (0);

        // Each test starts from a data folder without settings file or news store.
        const juce::File dataHome (juce::SystemStats::getEnvironmentVariable ("LUNAPORT_DATA_HOME", {}));
        ASSERT_TRUE (dataHome.isDirectory());
        for (const auto& child : dataHome.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            child.deleteRecursively();

        presetsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("lunaport-editor-presets", "", false);
        presetsFolder.createDirectory();
        processor = std::make_unique<LunaportAudioProcessor>();
        processor->pluginSettings->presetsPath = presetsFolder.getFullPathName();
    }

    void TearDown() override
    {
        closeEditor();
        juce::PopupMenu::dismissAllActiveMenus();
        pump();
        processor.reset();
        presetsFolder.deleteRecursively();
        RealtimeModifiers::set (0);
    }

    enum class FirstTick { now, pending };

    /** Opens the editor. Its first refresh tick shows the preset name once more (for a
        processor younger than half a second); by default that tick runs here, so that it
        cannot land in the middle of a test. */
    LunaportAudioProcessorEditor& openEditor (FirstTick firstTick = FirstTick::now)
    {
        editor.reset (dynamic_cast<LunaportAudioProcessorEditor*> (processor->createEditor()));
        EXPECT_NE (editor, nullptr);
        editor->mainWindow->setDialogs (std::make_unique<FakeDialogs> (dialogs));

        if (firstTick == FirstTick::now)
            editor->mainWindow->refreshWindow();

        return *editor;
    }

    void closeEditor()
    {
        editor.reset();
    }

    TQ_Lunaport_Window& window() { return *editor->mainWindow; }

    TQ_NewFloatParameter& param (int index) { return *processor->floatParameters[(size_t) index]; }

    /** The file of a preset in the test's presets folder. */
    juce::File presetFile (const juce::String& relativePath) const
    {
        return presetsFolder.getChildFile (relativePath + ".orp");
    }

    juce::File presetsFolder;
    std::shared_ptr<DialogLog> dialogs = std::make_shared<DialogLog>();
    std::unique_ptr<LunaportAudioProcessor> processor;
    std::unique_ptr<LunaportAudioProcessorEditor> editor;
};
} // namespace editortest
