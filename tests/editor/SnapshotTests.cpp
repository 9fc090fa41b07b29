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
