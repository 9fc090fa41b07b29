#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/TQ_Lunaport_Window.h"
#include "editor/TQ_ResizableCornerComponent.h"
#include "processor/LunaportProcessor.h"

#include <memory>

/** The component the host embeds. It owns the main window, which keeps its own 2264 x 802
    design coordinates and is shown scaled by one factor taken from the editor's width. The
    editor can be sized from 754 x 267 to 1698 x 601 at the ratio of its default size
    1132 x 401 (by the host, the resize corner or the main menu), remembers its size in the
    processor and, with "Save GUI Size" on, in the settings file when it closes, and
    refreshes the window every 50 ms. */
class LunaportAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Timer
{
public:
    explicit LunaportAudioProcessorEditor (LunaportAudioProcessor& processor);
    ~LunaportAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    static constexpr int refreshIntervalMs = 50;

    LunaportAudioProcessor& audioProcessor;
    std::unique_ptr<TQ_Lunaport_Window> mainWindow;
    std::unique_ptr<orvanta::TQ_ResizableCornerComponent> resizeCorner;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    juce::int32 cornerSize = 20;
    juce::int32 defaultWidth = orvanta::layout::defaultEditor.width;
    juce::int32 defaultHeight = orvanta::layout::defaultEditor.height;
    juce::int32 minimumWidth = orvanta::layout::smallEditor.width;
    juce::int32 minimumHeight = orvanta::layout::smallEditor.height;
    juce::int32 maximumWidth = orvanta::layout::bigEditor.width;
    juce::int32 maximumHeight = orvanta::layout::bigEditor.height;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LunaportAudioProcessorEditor)
};
