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
    // A stored size that is not positive would open an editor that can never be seen or resized,
    // and one wider or taller than twice the largest size would have the host draw a picture of
    // tens of thousands of pixels (a damaged settings file or host state): such a saved size
    // gives way to the processor's, and such a processor's size to the default size.
    const auto isUsable = [this] (int width, int height)
    {
        return width > 0 && height > 0 && width <= 2 * maximumWidth && height <= 2 * maximumHeight;
    };

    const auto& settings = *audioProcessor.pluginSettings;
    const auto currentWidth = audioProcessor.CurrentWidth.load();
    const auto currentHeight = audioProcessor.CurrentHeight.load();

    if (settings.guiSizeSaved && isUsable (settings.savedWidth, settings.savedHeight))
        setSize (settings.savedWidth, settings.savedHeight);
    else if (isUsable (currentWidth, currentHeight))
        setSize (currentWidth, currentHeight);
    else
        setSize (defaultWidth, defaultHeight);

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
