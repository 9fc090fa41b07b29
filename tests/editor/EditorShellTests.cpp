#include "EditorTestSupport.h"

#include "services/PluginFolders.h"

#include <limits>
#include <utility>

using namespace editortest;

namespace
{
/** The scale the editor gives the window, read back from its transform. */
float windowScale (LunaportAudioProcessorEditor& e)
{
    const auto t = e.mainWindow->getTransform();
    EXPECT_FLOAT_EQ (t.mat00, t.mat11) << "one factor for both axes";
    return t.mat00;
}

using Size = std::pair<int, int>;

Size sizeOf (const juce::Component& c)
{
    return { c.getWidth(), c.getHeight() };
}

std::unique_ptr<juce::XmlElement> settingsDocument (const PluginSettings& settings)
{
    return juce::parseXML (settings.getSettingsFile());
}
} // namespace

TEST_F (EditorTest, OpensAtTheProcessorsSizeAndScalesTheWindowByItsWidth)
{
    const struct { int width, height; float scale; } rows[] = {
        { 754, 267, 0.33303887f }, { 1132, 401, 0.5f }, { 1698, 601, 0.75f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        processor->CurrentWidth = row.width;
        processor->CurrentHeight = row.height;

        auto& e = openEditor();
        EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, row.width, row.height));
        EXPECT_EQ (e.mainWindow->getBounds(), juce::Rectangle<int> (0, 0, 2264, 802));
        EXPECT_FLOAT_EQ (windowScale (e), row.scale);
        EXPECT_EQ (e.resizeCorner->getBounds(), juce::Rectangle<int> (row.width - 20, row.height - 20, 20, 20));
        EXPECT_EQ (e.getIndexOfChildComponent (e.resizeCorner.get()), e.getNumChildComponents() - 1) << "corner lies above the window";
        EXPECT_EQ (e.resizeCorner->getAlpha(), 0.0f);
        EXPECT_TRUE (e.isTimerRunning());
        EXPECT_EQ (e.getTimerInterval(), 50);
        closeEditor();
    }
}

TEST_F (EditorTest, SavedGuiSizeOpensUnchangedEvenOutsideTheLimits)
{
    auto& settings = *processor->pluginSettings;
    settings.guiSizeSaved = true;

    // Never saved: the settings record's own default, neither clamped nor corrected.
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 960);
    EXPECT_EQ (e.getHeight(), 540);
    EXPECT_FLOAT_EQ (windowScale (e), 960.0f / 2264.0f);
    EXPECT_EQ (processor->CurrentWidth.load(), 960);
    closeEditor();

    settings.savedWidth = 2000;
    settings.savedHeight = 200;
    openEditor();
    EXPECT_EQ (editor->getWidth(), 2000);
    EXPECT_EQ (editor->getHeight(), 200);

    // The next resize is held to the limits and the ratio.
    editor->setBoundsConstrained (editor->getBounds());
    EXPECT_TRUE (juce::Rectangle<int> (754, 267, 1698 - 754 + 1, 601 - 267 + 1).contains (editor->getWidth(), editor->getHeight()));
    EXPECT_NEAR ((double) editor->getWidth() / (double) editor->getHeight(), 1132.0 / 401.0, 0.01);
    closeEditor();

    // A damaged file's size of 0 or less would leave no editor to see: the processor's size instead.
    const struct { int width, height; } unusable[] = { { 0, 540 }, { 960, 0 }, { -5, -5 } };

    for (const auto& size : unusable)
    {
        settings.savedWidth = size.width;
        settings.savedHeight = size.height;
        processor->CurrentWidth = 1132;
        processor->CurrentHeight = 401;
        openEditor();
        EXPECT_EQ (editor->getWidth(), 1132) << size.width << " x " << size.height;
        EXPECT_EQ (editor->getHeight(), 401) << size.width << " x " << size.height;
        closeEditor();
    }
}

// A stored size far beyond the largest editor (a hand-edited settings file, a foreign host
// state) would make the host draw a picture tens of thousands of pixels wide. Up to twice the
// largest size (3396 x 1202) a stored size opens unchanged; beyond that in either direction it
// counts as unusable, like a size of 0: a saved size gives way to the processor's, and the
// processor's to the default size.
TEST_F (EditorTest, HugeStoredSizesFromEitherSourceAreNotApplied)
{
    auto& settings = *processor->pluginSettings;

    const struct { int width, height; bool usable; } sizes[] = {
        { 3396, 1202, true }, { 3396, 200, true }, { 100, 1202, true },
        { 3397, 1202, false }, { 3396, 1203, false }, { 40000, 14170, false }, { 30000, 401, false },
        { 1132, 30000, false }, { std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false },
    };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (juce::String (size.width) + " x " + juce::String (size.height));

        // From the settings file, with "Save GUI Size" on: the processor's size when unusable.
        settings.guiSizeSaved = true;
        settings.savedWidth = size.width;
        settings.savedHeight = size.height;
        processor->CurrentWidth = 900;
        processor->CurrentHeight = 319;
        openEditor();
        EXPECT_EQ (sizeOf (*editor), size.usable ? Size (size.width, size.height) : Size (900, 319));
        EXPECT_EQ (processor->CurrentWidth.load(), editor->getWidth());
        closeEditor();

        // From the host state: the default size when unusable.
        settings.guiSizeSaved = false;
        processor->CurrentWidth = size.width;
        processor->CurrentHeight = size.height;
        openEditor();
        EXPECT_EQ (sizeOf (*editor), size.usable ? Size (size.width, size.height) : Size (1132, 401));
        EXPECT_EQ (processor->CurrentWidth.load(), editor->getWidth());
        EXPECT_EQ (processor->CurrentHeight.load(), editor->getHeight());
        closeEditor();
    }

    // Both sources unusable: the default size, and closing rewrites the file with it, so the
    // next opening is sound again.
    settings.guiSizeSaved = true;
    settings.savedWidth = 40000;
    settings.savedHeight = 14170;
    processor->CurrentWidth = 0;
    processor->CurrentHeight = 0;
    openEditor();
    EXPECT_EQ (sizeOf (*editor), Size (1132, 401));
    closeEditor();

    const auto document = settingsDocument (settings);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getIntAttribute ("savedWidth"), 1132);
    EXPECT_EQ (document->getIntAttribute ("savedHeight"), 401);
}

TEST_F (EditorTest, HostResizesKeepTheRatioWithinTheLimitsAndReachTheProcessor)
{
    auto& e = openEditor();

    const juce::Rectangle<int> requests[] = { { 0, 0, 5000, 5000 }, { 0, 0, 10, 10 }, { 0, 0, 1400, 300 }, { 0, 0, 900, 400 } };

    for (const auto& request : requests)
    {
        SCOPED_TRACE (request.toString());
        e.setBoundsConstrained (request);

        EXPECT_GE (e.getWidth(), 754);
        EXPECT_LE (e.getWidth(), 1698);
        EXPECT_GE (e.getHeight(), 267);
        EXPECT_LE (e.getHeight(), 601);
        EXPECT_NEAR ((double) e.getWidth() / (double) e.getHeight(), 1132.0 / 401.0, 0.01);
        EXPECT_EQ (processor->CurrentWidth.load(), e.getWidth());
        EXPECT_EQ (processor->CurrentHeight.load(), e.getHeight());
        EXPECT_FLOAT_EQ (windowScale (e), (float) e.getWidth() / 2264.0f);
    }
}

TEST_F (EditorTest, ResizeCornerDragsWithinLimitsShowsOnHoverAndRestoresTheDefaultOnDoubleClick)
{
    auto& e = openEditor();
    e.setTopLeftPosition (30, 40);
    auto& corner = *e.resizeCorner;

    corner.mouseEnter (mouseEvent (corner, { 10.0f, 10.0f }));
    EXPECT_EQ (corner.getAlpha(), 1.0f);

    // Dragging far out: the class library's corner resizes through the editor's constrainer.
    const juce::Point<float> down (10.0f, 10.0f);
    constexpr int left = juce::ModifierKeys::leftButtonModifier;
    auto& asComponent = static_cast<juce::Component&> (corner);   // the base keeps these protected
    asComponent.mouseDown (mouseEvent (corner, down, left));
    asComponent.mouseDrag (mouseEvent (corner, down.translated (3000.0f, 3000.0f), left, 1, down));
    asComponent.mouseUp (mouseEvent (corner, down.translated (3000.0f, 3000.0f), 0, 1, down));
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (30, 40, 1698, 601));

    corner.mouseExit (mouseEvent (corner, { -5.0f, -5.0f }));
    EXPECT_EQ (corner.getAlpha(), 0.0f);

    corner.mouseDoubleClick (mouseEvent (corner, { 10.0f, 10.0f }, 0, 2));
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (30, 40, 1132, 401));
    EXPECT_EQ (processor->CurrentWidth.load(), 1132);
    EXPECT_EQ (processor->CurrentHeight.load(), 401);
}

TEST_F (EditorTest, ClosingWritesTheSizeToTheSettingsFileOnlyWithSaveGuiSizeOn)
{
    auto& settings = *processor->pluginSettings;
    const auto file = settings.getSettingsFile();
    ASSERT_NE (file, juce::File());
    savePluginSettings (settings);
    const auto before = file.loadFileAsString();

    openEditor().setSize (900, 319);
    closeEditor();
    EXPECT_EQ (file.loadFileAsString(), before) << "Save GUI Size off leaves the file untouched";

    settings.guiSizeSaved = true;
    openEditor().setSize (1500, 531);
    closeEditor();

    const auto document = settingsDocument (settings);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getIntAttribute ("savedWidth"), 1500);
    EXPECT_EQ (document->getIntAttribute ("savedHeight"), 531);

    // The next editor opens at the saved size.
    openEditor();
    EXPECT_EQ (editor->getWidth(), 1500);
    EXPECT_EQ (editor->getHeight(), 531);
}

TEST_F (EditorTest, TheTimerKeepsTheWindowInStepWithTheParameters)
{
    auto& e = openEditor();
    auto* knob = e.mainWindow->filmStripKnobs[8].get();   // FBK
    param (ParamIndex::kFBK).setValueNotifyingHost (0.8f);

    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    while (knob->getValue() != (double) 0.8f && juce::Time::getMillisecondCounter() < deadline)
        pump (10);

    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.8f);
}

// A host without a window manager (validators, scanners, build machines) cannot take a
// top-level window of the plug-in's own while it builds the editor: the editor is embedded in
// the host's window, and the settings dialog reaches the desktop only when it is opened.
TEST_F (EditorTest, OpeningTheEditorPutsNoWindowOfItsOwnOnTheDesktop)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";

    auto& desktop = juce::Desktop::getInstance();
    const auto before = desktop.getNumComponents();

    openEditor();
    pump();
    auto& documentWindow = window().settingsWindow.documentWindow;
    EXPECT_EQ (desktop.getNumComponents(), before);
    EXPECT_FALSE (documentWindow.isOnDesktop());

    window().settingsWindow.openSettingsWindow();
    EXPECT_TRUE (documentWindow.isOnDesktop());
    EXPECT_TRUE (documentWindow.isVisible());
    EXPECT_EQ (desktop.getNumComponents(), before + 1);

    documentWindow.closeButtonPressed();
    window().settingsWindow.openSettingsWindow();
    EXPECT_EQ (desktop.getNumComponents(), before + 1) << "opened again, it is the same window";

    closeEditor();
    EXPECT_EQ (desktop.getNumComponents(), before);
}
