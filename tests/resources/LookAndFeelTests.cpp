// The plug-in look-and-feel's rules: fonts by component name, its colours, the menu parent
// rule, and the drawing rules that can be seen in pixels.

#include <gtest/gtest.h>

#include "controls/PluginFonts.h"
#include "controls/PluginLookAndFeel.h"

using namespace juce;

namespace
{
    // One row of the label-font table: the name given to a Label, and whether the look-and-feel
    // must answer with the bold embedded face and at what height.
    struct FontCase
    {
        const char* componentName;
        bool bold;
        float height;
    };

    // Beyond the family name, bold flag and height, the last check compares typeface pointers, so
    // a font that only names "My Font" but was resolved to a different typeface object still
    // fails.
    void expectEmbeddedFont (const Font& font, bool bold, float height)
    {
        EXPECT_EQ (font.getTypefaceName(), "My Font");
        EXPECT_EQ (font.isBold(), bold);
        EXPECT_FLOAT_EQ (font.getHeight(), height);
        EXPECT_EQ (font.getTypefacePtr().get(), (bold ? orvanta::fonts::boldTypeface() : orvanta::fonts::regularTypeface()).get());
    }

    // The image is created cleared and then filled; with the default transparent fill, any pixel
    // nothing was drawn on has alpha 0, which the "nothing here" checks below rely on.
    Image blankImage (int w, int h, Colour fill = Colours::transparentBlack)
    {
        Image image (Image::ARGB, w, h, true);
        Graphics (image).fillAll (fill);
        return image;
    }
}

// Near misses (other case, a trailing space, the empty name) must all fall to the default of bold
// 24, which shows the lookup compares names exactly, without folding case or trimming.
TEST (PluginLookAndFeel, LabelFontFollowsTheComponentNameExactly)
{
    pluginLookAndFeel laf;
    const FontCase cases[] = {
        { "presetMenu",         false, 28.0f },
        { "pluginVersion",      false, 18.0f },
        { "circuitMenu",        true,  20.0f },
        { "about_title",        true,  24.0f },
        { "about_contentBox",   false, 20.0f },
        { "about_versionLabel", false, 20.0f },
        { "about_footerLabel",  false, 20.0f },
        { "PresetMenu",         true,  24.0f },   // case matters
        { "presetMenu ",        true,  24.0f },
        { "",                   true,  24.0f },
        { "anything else",      true,  24.0f },
    };

    for (const auto& c : cases)
    {
        // Tags any failure inside expectEmbeddedFont with the name of the failing row.
        SCOPED_TRACE (c.componentName);
        Label label (c.componentName);
        expectEmbeddedFont (laf.getLabelFont (label), c.bold, c.height);
    }
}

TEST (PluginLookAndFeel, ComboBoxTextFonts)
{
    pluginLookAndFeel laf;
    // Only "presetMenu" is special here; "logoMenu" stands for any other name. The preset box is
    // given bounds because positionComboBoxText lays the text box out from them.
    ComboBox presetBox ("presetMenu"), otherBox ("logoMenu");
    presetBox.setBounds (0, 0, 450, 54);

    expectEmbeddedFont (laf.getComboBoxFont (presetBox), false, 24.0f);

    // A box with any other name gets the platform's default sans-serif at 28, not the embedded
    // face.
    const auto plain = laf.getComboBoxFont (otherBox);
    EXPECT_FLOAT_EQ (plain.getHeight(), 28.0f);
    EXPECT_EQ (plain.getTypefaceName(), Font::getDefaultSansSerifFontName());
    EXPECT_FALSE (plain.isBold());

    // The text box is a label named like the box: it gets Regular 24 as its own font but
    // is drawn in the label font of its name, Regular 28.
    std::unique_ptr<Label> text (laf.createComboBoxTextBox (presetBox));
    EXPECT_EQ (text->getName(), "presetMenu");
    EXPECT_TRUE (text->getText().isEmpty());
    // The expected (1, 0, 449, 53) is the 450 x 54 box with one pixel taken off the left and one
    // off the bottom; the right edge still reaches 450.
    laf.positionComboBoxText (presetBox, *text);
    EXPECT_EQ (text->getBounds(), Rectangle<int> (1, 0, 449, 53));
    expectEmbeddedFont (text->getFont(), false, 24.0f);
    expectEmbeddedFont (laf.getLabelFont (*text), false, 28.0f);
}

TEST (PluginLookAndFeel, ComboBoxIsAFilledBoxWithAnOutlineAndNoArrow)
{
    pluginLookAndFeel laf;
    ComboBox box ("presetMenu");
    box.setSize (120, 30);
    // Four distinct colours, so each pixel shows which one was used; yellow and white must not
    // turn up anywhere.
    box.setColour (ComboBox::backgroundColourId, Colours::blue);
    box.setColour (ComboBox::outlineColourId, Colours::red);
    box.setColour (ComboBox::buttonColourId, Colours::yellow);
    box.setColour (ComboBox::arrowColourId, Colours::white);

    auto image = blankImage (120, 30);
    {
        Graphics g (image);
        // The button area passed in is the rightmost 30 px (x 90 to 119), the full height of the
        // box.
        laf.drawComboBox (g, 120, 30, false, 90, 0, 30, 30, box);
    }

    // Without keyboard focus: a 1 px outline round a filled box; the button area on the
    // right, where the class library draws its arrow, is filled like the rest.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
        {
            // Only the outermost ring of pixels is the outline; ASSERT stops at the first wrong
            // pixel rather than reporting up to 3600 failures.
            const bool edge = x == 0 || y == 0 || x == 119 || y == 29;
            ASSERT_EQ (image.getPixelAt (x, y), edge ? Colours::red : Colours::blue) << x << ", " << y;
        }
}

TEST (PluginLookAndFeel, PopupAndSliderFonts)
{
    pluginLookAndFeel laf;
    Slider slider;
    // The popup menu keeps the default sans-serif at 34, while the slider's value popup uses the
    // embedded bold 24 and its bubble is placed above.
    const auto menuFont = laf.getPopupMenuFont();
    EXPECT_FLOAT_EQ (menuFont.getHeight(), 34.0f);
    EXPECT_EQ (menuFont.getTypefaceName(), Font::getDefaultSansSerifFontName());
    expectEmbeddedFont (laf.getSliderPopupFont (slider), true, 24.0f);
    EXPECT_EQ (laf.getSliderPopupPlacement (slider), (int) BubbleComponent::above);
}

TEST (PluginLookAndFeel, ConstructionColours)
{
    pluginLookAndFeel laf;
    // Colours expected straight after construction, as ARGB words; on failure the colour id is
    // printed in hex.
    const std::pair<int, uint32> colours[] = {
        { PopupMenu::highlightedBackgroundColourId, 0xffe8e0cb },
        { PopupMenu::highlightedTextColourId,       0xe62b302c },
        { PopupMenu::backgroundColourId,            0xe62b302c },
        { PopupMenu::textColourId,                  0xffe8e0cb },
        { BubbleComponent::backgroundColourId,      0xd525251d },
        { BubbleComponent::outlineColourId,         0xd5eeece7 },
        { TooltipWindow::textColourId,              0xd5eeece7 },
        { TextEditor::highlightColourId,            0xffdedddd },
        { TextEditor::outlineColourId,              0xff313030 },
    };

    for (const auto& [id, argb] : colours)
        EXPECT_EQ (laf.findColour (id).getARGB(), argb) << std::hex << id;

    // The resizer colours are public members, not colour ids, so tests can assign them directly,
    // as the corner-resizer test does.
    EXPECT_EQ (laf.resizerLightColour.getARGB(), 0xffe8e0cbu);
    EXPECT_EQ (laf.resizerDarkColour.getARGB(), 0xff2b302cu);
}

TEST (PluginLookAndFeel, MenusOpenInsideTheTargetsParent)
{
    pluginLookAndFeel laf;
    // control has window as its parent; loose has no parent at all.
    Component window, control, loose, explicitParent;
    window.addAndMakeVisible (control);

    // The target's own parent is used when no parent is given.
    EXPECT_EQ (laf.getParentComponentForMenuOptions (PopupMenu::Options().withTargetComponent (&control)), &window);
    // A target without a parent gives nullptr.
    EXPECT_EQ (laf.getParentComponentForMenuOptions (PopupMenu::Options().withTargetComponent (&loose)), nullptr);
    // An explicit parent wins over the target's (missing) parent.
    EXPECT_EQ (laf.getParentComponentForMenuOptions (PopupMenu::Options().withTargetComponent (&loose)
                                                                          .withParentComponent (&explicitParent)), &explicitParent);
    // With neither target nor parent the answer is nullptr.
    EXPECT_EQ (laf.getParentComponentForMenuOptions (PopupMenu::Options()), nullptr);
}

TEST (PluginLookAndFeel, SeparatorDrawsTwoRowsAtTheMiddle)
{
    pluginLookAndFeel laf;
    auto image = blankImage (100, 20);
    {
        Graphics g (image);
        // Drawn as a separator, active, not highlighted or ticked, with no text, shortcut or icon.
        laf.drawPopupMenuItem (g, { 0, 0, 100, 20 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }

    for (int y = 0; y < 20; ++y)
    {
        const auto c = image.getPixelAt (50, y);

        // For a 20 px item the middle rows are 9 and 10 (height / 2 - 1 and height / 2), the lower
        // one drawn twice as opaque.
        if (y == 9)
            EXPECT_EQ (c.getAlpha(), 0x33);
        else if (y == 10)
            EXPECT_EQ (c.getAlpha(), 0x66);
        else
            EXPECT_EQ (c.getAlpha(), 0) << "row " << y;
    }

    // Five pixels are left free on each side.
    EXPECT_EQ (image.getPixelAt (4, 9).getAlpha(), 0);
    // Column 5 is the first inked one and column 95 is clear, so the line spans x 5 to 94 of the
    // 100 px item.
    EXPECT_EQ (image.getPixelAt (5, 9).getAlpha(), 0x33);
    EXPECT_EQ (image.getPixelAt (95, 10).getAlpha(), 0);
}

TEST (PluginLookAndFeel, HighlightedItemGetsTheRoundedHighlightAndTickDot)
{
    pluginLookAndFeel laf;
    // Three distinct colours, so the dot's colour tells which text colour the item used.
    laf.setColour (PopupMenu::highlightedBackgroundColourId, Colours::yellow);
    laf.setColour (PopupMenu::highlightedTextColourId, Colours::blue);
    laf.setColour (PopupMenu::textColourId, Colours::red);

    const Rectangle<int> area (0, 0, 300, 40);
    // Icon column: r = (2, 2, 296, 36), width min(296, 45) = 45, icon area (5, 5, 39, 30),
    // whose centre (24.5, 20) puts the dot at (20.5, 16) .. (30.5, 26).
    auto render = [&] (bool highlighted, bool ticked, bool active, const Drawable* icon) {
        auto image = blankImage (300, 40);
        Graphics g (image);
        // Not a separator, no submenu, text "Item", no shortcut key text and no text colour
        // override; the other flags come from the lambda's arguments.
        laf.drawPopupMenuItem (g, area, false, active, highlighted, ticked, false, "Item", {}, icon, nullptr);
        return image;
    };

    const auto highlighted = render (true, true, true, nullptr);
    EXPECT_EQ (highlighted.getPixelAt (280, 6), Colours::yellow);       // inside the rounded highlight
    EXPECT_EQ (highlighted.getPixelAt (280, 2).getAlpha(), 0);          // which starts 2 px into r
    EXPECT_EQ (highlighted.getPixelAt (25, 21), Colours::blue);         // the tick dot in the highlighted text colour

    // The highlight is drawn for an inactive item as well.
    const auto highlightedInactive = render (true, true, false, nullptr);
    EXPECT_EQ (highlightedInactive.getPixelAt (280, 6), Colours::yellow);

    // Not highlighted: the dot takes the plain text colour and no highlight is filled.
    const auto plain = render (false, true, true, nullptr);
    EXPECT_EQ (plain.getPixelAt (25, 21), Colours::red);
    EXPECT_EQ (plain.getPixelAt (280, 6).getAlpha(), 0);

    // An item with an icon shows the icon, not the dot.
    DrawableComposite emptyIcon;
    const auto withIcon = render (false, true, true, &emptyIcon);
    // An empty composite draws nothing, so a clear pixel at the dot's place shows the dot was left
    // out rather than covered by the icon.
    EXPECT_EQ (withIcon.getPixelAt (25, 21).getAlpha(), 0);

    // An inactive item is drawn at 0.3 opacity: its dot is faint.
    const auto inactive = render (false, true, false, nullptr);
    // The tolerance of 0.02 leaves room for antialiasing at the sampled pixel.
    EXPECT_NEAR (inactive.getPixelAt (25, 21).getFloatAlpha(), 0.3f, 0.02f);
}

TEST (PluginLookAndFeel, PopupTextShrinksToTheItemHeight)
{
    // The 34 px font is reduced to height / 1.3 for a 40 px item: the text ink then stays
    // well inside the row.
    pluginLookAndFeel laf;
    laf.setColour (PopupMenu::textColourId, Colours::white);

    // Font heights are jmin (34, height / 1.3): 20 gives about 15.4, 40 about 30.8, and 80 is held
    // at the 34 cap.
    for (const int height : { 20, 40, 80 })
    {
        auto image = blankImage (400, height);
        {
            Graphics g (image);
            laf.drawPopupMenuItem (g, { 0, 0, 400, height }, false, true, false, false, false, "Hg", {}, nullptr, nullptr);
        }

        // Starting top below the last row and bottom above the first makes the ASSERT_GE below
        // fail when no pixel passes the alpha threshold.
        int top = height, bottom = -1;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 400; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                {
                    top = jmin (top, y);
                    bottom = jmax (bottom, y);
                }

        const float fontHeight = jmin (34.0f, (float) height / 1.3f);
        ASSERT_GE (bottom, top) << height;
        // For the 40 px row the inked height must lie between about 18.5 (0.6 of 30.8) and 31.8
        // px; 0.6 allows for "Hg" covering less than the full font height.
        EXPECT_LE ((float) (bottom - top + 1), fontHeight + 1.0f) << height;
        EXPECT_GE ((float) (bottom - top + 1), fontHeight * 0.6f) << height;
    }
}

TEST (PluginLookAndFeel, BackgroundsAndBubblesAreRoundedAndUseTheirColours)
{
    pluginLookAndFeel laf;
    laf.setColour (PopupMenu::backgroundColourId, Colours::green);

    auto menu = blankImage (100, 60);
    {
        Graphics g (menu);
        laf.drawPopupMenuBackground (g, 100, 60);
    }
    EXPECT_EQ (menu.getPixelAt (50, 30), Colours::green);
    // The corner pixel stays clear because the background is a rounded rectangle.
    EXPECT_EQ (menu.getPixelAt (0, 0).getAlpha(), 0);     // rounded corner

    // The text editor box takes the colour set on the editor itself.
    TextEditor editor;
    // The look-and-feel's own red must lose to the blue set on the editor; the editor's colours
    // are read through the Slider text-box ids.
    laf.setColour (Slider::textBoxBackgroundColourId, Colours::red);
    editor.setColour (Slider::textBoxBackgroundColourId, Colours::blue);
    editor.setColour (Slider::textBoxOutlineColourId, Colours::white);
    auto box = blankImage (80, 30);
    {
        Graphics g (box);
        laf.fillTextEditorBackground (g, 80, 30, editor);
        laf.drawTextEditorOutline (g, 80, 30, editor);
    }
    EXPECT_EQ (box.getPixelAt (40, 15), Colours::blue);
    EXPECT_EQ (box.getPixelAt (40, 1), Colours::white);
    EXPECT_EQ (box.getPixelAt (0, 0).getAlpha(), 0);

    // Bubbles: filled body with its outline, and no pointer towards the tip.
    struct Bubble : BubbleComponent
    {
        // Only the pure virtuals are supplied; drawBubble is given its area directly, so the
        // content size plays no part.
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (Graphics&, int, int) override {}
    } bubble;

    bubble.setColour (BubbleComponent::backgroundColourId, Colours::blue);
    bubble.setColour (BubbleComponent::outlineColourId, Colours::white);
    auto bubbleImage = blankImage (100, 100);
    {
        Graphics g (bubbleImage);
        // The tip at (50, 95) lies below the body, which ends at y 70.
        laf.drawBubble (g, bubble, { 50.0f, 95.0f }, { 10.0f, 10.0f, 80.0f, 60.0f });
    }
    EXPECT_EQ (bubbleImage.getPixelAt (50, 40), Colours::blue);
    EXPECT_EQ (bubbleImage.getPixelAt (50, 10), Colours::white);
    // (50, 85) lies between the body and the tip; staying clear shows no pointer was drawn towards
    // the tip.
    EXPECT_EQ (bubbleImage.getPixelAt (50, 85).getAlpha(), 0);
    EXPECT_EQ (bubbleImage.getPixelAt (10, 10).getAlpha(), 0);   // rounded corner
}

TEST (PluginLookAndFeel, CornerResizerDrawsBothStripeColours)
{
    pluginLookAndFeel laf;
    // Pure red and pure blue make the two stripe colours easy to tell apart per pixel.
    laf.resizerLightColour = Colours::red;
    laf.resizerDarkColour = Colours::blue;
    auto image = blankImage (40, 40);
    {
        Graphics g (image);
        laf.drawCornerResizer (g, 40, 40, false, false);
    }

    int light = 0, dark = 0;

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Only opaque, clearly red or clearly blue pixels count; antialiased stripe edges fall
            // outside both tests.
            light += c.getAlpha() == 255 && c.getRed() > 200 && c.getBlue() < 50 ? 1 : 0;
            dark  += c.getAlpha() == 255 && c.getBlue() > 200 && c.getRed() < 50 ? 1 : 0;
        }

    // Four stripes of each colour, 3 px thick (0.075 of the side).
    EXPECT_GT (light, 4 * 20);
    EXPECT_GT (dark, 4 * 20);
    // The stripes run from the bottom edge to the right edge: the upper-left stays clear.
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
    // The bottom-right corner pixel is inked.
    EXPECT_GT (image.getPixelAt (39, 39).getAlpha(), 0);
}

TEST (PluginLookAndFeel, ResizableFrameStaysInvisible)
{
    pluginLookAndFeel laf;
    // The orange fill and its copy let the test see any pixel the frame drawing changed.
    auto image = blankImage (40, 40, Colours::orange);
    const auto before = image.createCopy();

    // Both an empty border and a 4 px one must leave the image unchanged; each pass opens its own
    // Graphics.
    for (const auto border : { BorderSize<int>(), BorderSize<int> (4) })
    {
        Graphics g (image);
        laf.drawResizableFrame (g, 40, 40, border);
    }

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), before.getPixelAt (x, y));
}
