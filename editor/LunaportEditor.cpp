#include "editor/LunaportEditor.h"

LunaportAudioProcessorEditor::LunaportAudioProcessorEditor (LunaportAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      audioProcessor (processor)
{
    mainWindow = std::make_unique<TQ_Lunaport_Window> (processor);
    addAndMakeVisible (*mainWindow);

    resizeCorner = std::make_unique<orvanta::TQ_ResizableCornerComponent> (this, &sizeConstrainer);
    addAndMakeVisible (*resizeCorner);
    resizeCorner->restoreWidth = defaultWidth;
    resizeCorner->restoreHeight = defaultHeight;
    resizeCorner->setAlpha (0.0f);

    // The stored size is applied as it is; the limits and the ratio apply from the next resize on.
    // A saved size that is not positive (a damaged settings file) would open an editor that can
    // never be seen or resized, so the processor's size is used then.
    const auto& settings = *audioProcessor.pluginSettings;

    if (settings.guiSizeSaved && settings.savedWidth > 0 && settings.savedHeight > 0)
        setSize (settings.savedWidth, settings.savedHeight);
    else
        setSize (audioProcessor.CurrentWidth.load(), audioProcessor.CurrentHeight.load());

    sizeConstrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    sizeConstrainer.setFixedAspectRatio ((double) ((float) defaultWidth / (float) defaultHeight));
    setConstrainer (&sizeConstrainer);

    resized();
    startTimer (refreshIntervalMs);
}

LunaportAudioProcessorEditor::~LunaportAudioProcessorEditor()
{
    auto& settings = *audioProcessor.pluginSettings;

    if (settings.guiSizeSaved)
    {
        settings.savedWidth = getWidth();
        settings.savedHeight = getHeight();
        savePluginSettings (settings);
    }

    setLookAndFeel (nullptr);
    resizeCorner.reset();
    mainWindow.reset();
}

void LunaportAudioProcessorEditor::paint (juce::Graphics&)
{
}

void LunaportAudioProcessorEditor::resized()
{
    if (mainWindow == nullptr || resizeCorner == nullptr)
        return;

    const auto scale = (float) getWidth() / (float) mainWindow->designWidth;

    mainWindow->setBounds (0, 0, mainWindow->designWidth, mainWindow->designHeight);
    mainWindow->setTransform (juce::AffineTransform::scale (scale));
    resizeCorner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);

    audioProcessor.CurrentWidth.store (getWidth());
    audioProcessor.CurrentHeight.store (getHeight());
}

void LunaportAudioProcessorEditor::timerCallback()
{
    mainWindow->refreshWindow();
}
