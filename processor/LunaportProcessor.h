#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/DryDelayLine.h"
#include "engine/EchoEngine.h"
#include "engine/ParameterSmoother.h"
#include "processor/ParameterTable.h"
#include "processor/TQ_NewFloatParameter.h"
#include "processor/TempoDivisions.h"
#include "processor/clap/ClapJuceExtensions.h"
#include "services/PluginSettings.h"
#include "services/TQ_NewsfeedProcessor.h"

#include <array>
#include <atomic>
#include <memory>

/** The one object of a plug-in instance: answers every host call, owns the parameters,
    the echo engine, the oversampler and the state that outlives the editor. */
class LunaportAudioProcessor : public juce::AudioProcessor,
                               public clap_juce_extensions::clap_juce_audio_processor_capabilities,
                               public clap_juce_extensions::clap_properties
{
public:
    LunaportAudioProcessor();
    ~LunaportAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    //==============================================================================
    // State and preset documents (StateDocument.cpp).
    static constexpr const char* presetTag = "LunaportVX417_Preset";
    static constexpr const char* versionText = "1.4";

    /** Where a document comes from. The window size, HQ and Broken Tap belong to the project:
        a document takes them within the start window (the INIT preset at construction), and a
        host restore takes them whenever it comes while no audio has counted as played for the
        user (audioHasRun). A preset file after the start window never does. */
    enum class DocumentSource
    {
        presetFile,
        hostState
    };

    void fillStateXml (juce::XmlElement& element);
    void restoreStateFromXml (const juce::XmlElement& element, DocumentSource source = DocumentSource::presetFile);
    /** Applies a preset file; false, with nothing changed, when it is missing, no regular
        file, unreadable or no preset document. */
    bool loadPresetFile (const juce::File& file);
    int getVersionComponent (int which) const;

    //==============================================================================
    // The preset that plays (PlayingPreset.cpp). Written and read on the message thread and
    // by the host's state calls, so it is handed over under a small lock of its own.

    /** `file` is the preset file the sound was last loaded from or saved to, kept for the
        instance's whole life; File() when it came from no file. A document applied on its own
        (a host restore) leaves only its name: `byName` then says that the one entry of the
        preset menu carrying that name is still to be looked for. `change` counts every change,
        so the editor sees those it did not make. */
    struct PlayingPreset
    {
        juce::String name;
        juce::File file;
        bool byName = false;
        juce::uint32 change = 0;
    };

    PlayingPreset getPlayingPreset() const;
    juce::uint32 getPlayingPresetChange() const noexcept { return playingChange.load (std::memory_order_acquire); }

    /** Applies a preset file and makes it the preset that plays, under its file's name and
        without the modified mark; false, with nothing changed, when it does not load. */
    bool playPresetFile (const juce::File& file);

    /** The preset file just written holds the sound: it plays now, under its file's name. */
    void setPlayingPresetFile (const juce::File& file);

    /** Settles a preset known by its name alone: `file` is the one entry of that name, or
        File() when there is none or more than one. Taken only while the preset that plays is
        still that one. */
    void settlePresetByName (const juce::String& name, const juce::File& file);

    juce::String getPresetName() const;
    /** A preset known by its name alone, as a document applied on its own carries it. */
    void setPresetName (const juce::String& newName);

    //==============================================================================
    /** The settings record (folders, GUI size, options); filled by the constructor. */
    std::unique_ptr<PluginSettings> pluginSettings;

    std::atomic<bool> awaitingFirstPrepare { true };
    std::atomic<bool> restoredBeforeFirstPrepare { false };
    /** Audio has played for the user: set by the first block (processed or bypassed) with
        samples after the instance's first host restore, or once the blocks before any host
        restore add up to more than one second at the prepared rate: up to then, blocks are the
        host setting the instance up (Ardour runs one through every new LV2 instance to measure
        its latency and restores the project after it), not the user's audio. Written on the
        audio thread, read by the host's state thread. */
    std::atomic<bool> audioHasRun { false };
    /** A host restore has applied a document; set by the state thread, read by the audio
        thread's counting of set-up blocks. */
    std::atomic<bool> hostRestoreApplied { false };

    std::atomic<int> CurrentWidth { 1132 };
    std::atomic<int> CurrentHeight { 401 };

    juce::AudioPlayHead::CurrentPositionInfo hostPosition;
    int hostTempo = 120;

    std::array<TQ_NewFloatParameter*, ParamIndex::count> floatParameters {};

    /** One lock byte per parameter index (0 unlocked); indexes 0..27 are in use. */
    std::array<std::atomic<juce::uint8>, 100> ParameterLockTable {};

    juce::AudioBuffer<float> dryBuffer;
    double hostSampleRate = 44100.0;
    double lastHostTempo = 0.0;
    std::atomic<bool> isSavingPreset { false };
    std::atomic<bool> parametersChanged { true };
    juce::uint32 constructionTimeMs = 0;
    /** Version of the document applied last (major, minor, revision). */
    std::array<std::atomic<int>, 3> restoredVersion {};

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    bool hqActive = false;
    std::atomic<bool> syncActive { false };
    /** The division row the Echo Time knob selects while Delay Sync is on. */
    std::atomic<int> tempoIndex { 0 };
    /** The division row the echo sounds at while Delay Sync is on, which the Echo Time text
        names: tempoIndex, or a shorter division when the echo lines cannot hold that one at
        the host tempo (syncedEchoMs). */
    std::atomic<int> soundingTempoIndex { 0 };
    /** What the Echo Time texts of any value need while Delay Sync is on, published together
        by syncedEchoMs so that the message thread never reads the tempo or the lines: a beat's
        length in ms at the host tempo, and the first (longest) division row the lines hold. */
    struct SyncedEchoLimits
    {
        float beatMs;
        int firstHeldRow;
    };
    std::atomic<SyncedEchoLimits> syncedEchoLimits { SyncedEchoLimits { 500.0f, 0 } };
    static_assert (std::atomic<SyncedEchoLimits>::is_always_lock_free);

    juce::StringArray tempoDivisionNames;
    std::array<float, tempodivisions::count> tempoDivisionMultipliers = tempodivisions::multipliers;
    std::atomic<float> delayExtension { 1.0f };
    bool wasPlaying = false;
    float inputGain = 1.0f;
    float outputGain = 1.0f;

    //==============================================================================
    // Audio path (ProcessorAudio.cpp, EnginePrepare.cpp, ParameterUpdate.cpp,
    // EngineProcess.cpp). `engine.meterLevel` is the level the editor shows.
    std::array<DryDelayLine, 2> dryDelayLines;
    EchoEngine engine;
    ParameterSmoother mixSmoother;

    /** Prepares the engine and the dry-path lines for an engine rate (the host rate, or
        twice it with HQ). Empties the lines and restarts every smoother at 0. */
    void prepareEngine (double rate);
    /** Moves parameter values into the engine; switches HQ on every call. */
    void updateParameters();
    /** The synced echo time in ms at the host tempo for the division the knob selects, or for
        the longest shorter one that the echo lines hold; sets soundingTempoIndex and
        syncedEchoLimits. */
    float syncedEchoMs();
    /** Latency report, oversampling, gains, the POWER gate and the engine over a block
        of two channels. */
    void processEngine (juce::dsp::ProcessContextReplacing<float> context);

    /** The newsfeed fetch and store (with its newsfeedEnabled flag); the destructor stops it
        before anything else is released. */
    orvanta::TQ_NewsfeedProcessor newsfeedProcessor;

private:
    void createParameters();
    void loadInitPreset();
    void startNewsfeed();
    void fixUpChannels (juce::AudioBuffer<float>& buffer) const;
    void noteAudioHasRun (int numSamples);

    // Audio path helpers.
    void reserveAudioStorage (double rate);
    void readHostPosition();
    void followHostTempo();
    void processChunk (juce::AudioBuffer<float>& buffer, int start, int numSamples);
    int preparedBlockSize = 0;
    /** Samples of the blocks run before any host restore (audio thread only). */
    juce::int64 setUpSamples = 0;

    void changePlayingPreset (const juce::String& name, const juce::File& file, bool byName);

    PlayingPreset playing;
    mutable juce::SpinLock playingLock;
    std::atomic<juce::uint32> playingChange { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LunaportAudioProcessor)
};
