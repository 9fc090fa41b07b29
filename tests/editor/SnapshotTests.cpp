#include "EditorTestSupport.h"

#include <set>

using namespace editortest;

namespace
{
/** The number of different colours on a grid of sample points. */
size_t distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;

    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            colours.insert (image.getPixelAt (x, y).getARGB());

    return colours.size();
}
} // namespace

// Whole-editor pictures for a reviewer, at the three sizes of the main menu.
TEST_F (EditorTest, SnapshotsOfTheWholeEditorAtTheThreeSizes)
{
    writePreset (presetFile ("Factory/00 - INIT"), "00 - INIT");
    writePreset (presetFile ("Factory/Slapback"), "Slapback");

    // Two unread news entries, so the bell shows its badge.
    auto& news = processor->newsfeedProcessor;
    news.stop();
    news.newsLoaded = true;
    news.unreadCount = 2;

    const struct { int width, height; const char* name; } sizes[] = {
        { 754, 267, "editor-754" }, { 1132, 401, "editor-1132" }, { 1698, 601, "editor-1698" },
    };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.name);
        processor->CurrentWidth = size.width;
        processor->CurrentHeight = size.height;
        auto& e = openEditor();
        window().refreshWindow();
        pump();

        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        const auto file = writeSnapshot (image, size.name);

        EXPECT_TRUE (file.existsAsFile());
        const auto readBack = juce::ImageFileFormat::loadFrom (file);
        EXPECT_EQ (readBack.getWidth(), size.width);
        EXPECT_EQ (readBack.getHeight(), size.height);
        EXPECT_GT (distinctColours (readBack), 50u) << "the panel is drawn, not a blank fill";
        closeEditor();
    }
}

// The about box over the panel, and the settings dialog centred over the editor as the
// user sees it (its own desktop window; its title bar is the system's and not drawn here).
TEST_F (EditorTest, SnapshotsWithTheAboutBoxAndTheSettingsDialog)
{
    processor->newsfeedProcessor.stop();
    auto& e = openEditor();
    window().refreshWindow();

    window().mainMenu.setSelectedId (4);
    pump();
    ASSERT_TRUE (window().aboutOverlay.isVisible());

    const auto aboutImage = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    const auto aboutFile = writeSnapshot (aboutImage, "editor-1132-about");
    const auto about = juce::ImageFileFormat::loadFrom (aboutFile);
    EXPECT_EQ (about.getWidth(), 1132);
    EXPECT_EQ (about.getHeight(), 401);
    EXPECT_GT (distinctColours (about), 20u);

    window().aboutOverlay.setVisible (false);
    window().mainMenu.setSelectedId (5);
    pump();
    auto& dialog = window().settingsWindow.settingsGUI;
    ASSERT_TRUE (dialog.isShowing() || window().settingsWindow.documentWindow.isVisible());

    auto composed = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    {
        juce::Graphics g (composed);
        const auto dialogImage = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
        g.drawImageAt (dialogImage, (composed.getWidth() - dialogImage.getWidth()) / 2,
                       (composed.getHeight() - dialogImage.getHeight()) / 2);
    }

    const auto settingsFile = writeSnapshot (composed, "editor-1132-settings");
    const auto settings = juce::ImageFileFormat::loadFrom (settingsFile);
    EXPECT_EQ (settings.getWidth(), 1132);
    EXPECT_EQ (settings.getHeight(), 401);
    EXPECT_EQ (dialog.getWidth(), 400);
    EXPECT_EQ (dialog.getHeight(), 300);
    EXPECT_GT (distinctColours (settings), 20u);

    window().settingsWindow.documentWindow.closeButtonPressed();
}
