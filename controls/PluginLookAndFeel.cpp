/*
 * Implements the editor's look-and-feel. The constructor sets default popup, bubble, tooltip-text
 * and text-editor colours, which the drawing methods read back through findColour; a window may
 * replace them afterwards. Popup menus draw through the shared orvanta::popupmenu helpers, so the
 * same background and large font can serve other menus. Fonts follow component names: a combo box
 * creates its label under the box's name so that getLabelFont can find it. getTypefaceForFont
 * routes the embedded family to orvanta::fonts and leaves every other family to LookAndFeel_V3.
 */
#include "controls/PluginLookAndFeel.h"

#include "controls/HelpBubble.h"
#include "controls/PluginFonts.h"

using namespace juce;

pluginLookAndFeel::pluginLookAndFeel()
{
    setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xffe8e0cb));
    setColour (PopupMenu::highlightedTextColourId, Colour (0xe62b302c));
    setColour (PopupMenu::backgroundColourId, Colour (0xe62b302c));
    setColour (PopupMenu::textColourId, Colour (0xffe8e0cb));
    setColour (BubbleComponent::backgroundColourId, Colour (0xd525251d));
    setColour (BubbleComponent::outlineColourId, Colour (0xd5eeece7));
    setColour (TooltipWindow::textColourId, Colour (0xd5eeece7));
    setColour (TextEditor::highlightColourId, Colour (0xffdedddd));
    setColour (TextEditor::outlineColourId, Colour (0xff313030));
}

//==============================================================================
void pluginLookAndFeel::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor& editor)
{
    Path box;
    // The box is inset by 1 px so the 2 px outline stroked along its edge stays inside the
    // editor's bounds.
    box.addRoundedRectangle (1.0f, 1.0f, (float) (width - 2), (float) (height - 2), 6.0f);

    // The colours set on the editor itself, else this look-and-feel's (no parent lookup).
    g.setColour (editor.findColour (Slider::textBoxBackgroundColourId, false));
    g.fillPath (box);
    g.setColour (editor.findColour (Slider::textBoxOutlineColourId, false));
    g.strokePath (box, PathStrokeType (2.0f, PathStrokeType::curved, PathStrokeType::rounded));
}

// Left empty, so the rounded stroke from fillTextEditorBackground is the editor's only outline.
void pluginLookAndFeel::drawTextEditorOutline (Graphics&, int, int, TextEditor&)
{
}

void pluginLookAndFeel::drawBubble (Graphics& g, BubbleComponent& bubble, const Point<float>&, const Rectangle<float>& body)
{
    orvanta::drawRoundedBubble (g, bubble, body);
}

//==============================================================================
namespace orvanta::popupmenu
{
void drawRoundedBackground (Graphics& g, const LookAndFeel& lookAndFeel, int width, int height)
{
    g.setColour (lookAndFeel.findColour (PopupMenu::backgroundColourId));
    // jmax keeps the size at zero rather than negative when the menu is less than a pixel wide or
    // tall.
    g.fillRoundedRectangle (0.5f, 0.5f, (float) jmax (0, width - 1), (float) jmax (0, height - 1), 8.0f);
}

Font largeFont()
{
    // Built without a typeface name, so getTypefaceForFont passes it to the base class instead of
    // the embedded faces.
    return Font (34.0f);
}
} // namespace orvanta::popupmenu

void pluginLookAndFeel::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    orvanta::popupmenu::drawRoundedBackground (g, *this, width, height);
}

void pluginLookAndFeel::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area, bool isSeparator, bool isActive,
                                           bool isHighlighted, bool isTicked, bool hasSubMenu, const String& text,
                                           const String& shortcutKeyText, const Drawable* icon, const Colour* textColour)
{
    if (isSeparator)
    {
        // A separator is two 1 px lines, dark over light, just above the middle. Example: a 20 px
        // tall area drops min(20, 20 / 2 - 1) = 9 px, so the lines fall on rows 9 and 10. jlimit
        // stops the drop from going negative when the area is 0 or 1 px tall.
        auto r = area.reduced (5, 0);
        r.removeFromTop (jlimit (0, r.getHeight(), r.getHeight() / 2 - 1));
        g.setColour (Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto r = area.reduced (2);
    auto colour = textColour != nullptr ? *textColour : findColour (PopupMenu::textColourId);

    if (isHighlighted)
    {
        // The highlight is a rounded box inset a further 4 px at the sides and 2 px at the top and
        // bottom. Its text switches to the highlighted text colour, even when a textColour was
        // passed in.
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle ((float) (r.getX() + 4), (float) (r.getY() + 2),
                                (float) jmax (0, r.getWidth() - 8), (float) jmax (0, r.getHeight() - 4), 8.0f);
        colour = findColour (PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);

    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // The font is capped so the text fits its row: a 26 px tall area caps the 34 px menu font at
    // 20 px.
    const auto maxFontHeight = (float) area.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The icon column is 5/4 of the row height, but never wider than the row. A 24 px tall row
    // gives a 30 px column; the icon, or the tick dot when there is no icon, sits 3 px in from
    // each edge of that column.
    const int iconWidth = jmin (r.getWidth(), (r.getHeight() * 5) / 4);
    const auto iconArea = Rectangle<float> ((float) (r.getX() + 3), (float) (r.getY() + 3),
                                            (float) jmax (0, iconWidth - 6), (float) jmax (0, r.getHeight() - 6));

    if (icon != nullptr)
        icon->drawWithin (g, iconArea, RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);
    else if (isTicked)
        g.fillEllipse (iconArea.getCentreX() - 4.0f, iconArea.getCentreY() - 4.0f, 10.0f, 10.0f);

    int arrowStrip = 0;

    if (hasSubMenu)
    {
        // The arrow is a right-pointing triangle that is a tall and 0.6 a wide, where a is 0.6 of
        // the ascent of the uncapped menu font. Its strip is 1.5 a wide but never wider than the
        // space the icon leaves, and no text is drawn in it.
        const auto a = 0.6f * getPopupMenuFont().getAscent();
        arrowStrip = jmin (r.getWidth() - iconWidth, (int) (1.5f * a));
        const auto x = (float) (r.getRight() - arrowStrip);
        const auto m = (float) (r.getY() + r.getHeight() / 2);

        Path arrow;
        arrow.addTriangle (x, m - a * 0.5f, x, m + a * 0.5f, x + 0.6f * a, m);
        g.fillPath (arrow);
    }

    // The text starts after the icon column and stops 3 px before the arrow strip. jmax stops the
    // width from going negative on very narrow items.
    const auto textArea = Rectangle<int> (r.getX() + iconWidth, r.getY(),
                                          jmax (0, r.getWidth() - iconWidth - arrowStrip - 3), r.getHeight());
    g.drawFittedText (text, textArea, Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, textArea, Justification::centredRight, true);
    }
}

Font pluginLookAndFeel::getPopupMenuFont()
{
    return orvanta::popupmenu::largeFont();
}

Component* pluginLookAndFeel::getParentComponentForMenuOptions (const PopupMenu::Options& options)
{
    // Menus opened from a control appear inside the control's parent (the main window)
    // and scale with it.
    if (auto* target = options.getTargetComponent())
        if (auto* parent = target->getParentComponent())
            return parent;

    return options.getParentComponent();
}

//==============================================================================
void pluginLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, ComboBox& box)
{
    // No arrow button is drawn. The whole box is its background colour plus a border, all in the
    // box's own colours.
    g.fillAll (box.findColour (ComboBox::backgroundColourId));

    if (box.isEnabled() && box.hasKeyboardFocus (false))
    {
        g.setColour (box.findColour (ComboBox::buttonColourId));
        g.drawRect (0, 0, width, height, 2);
    }
    else
    {
        g.setColour (box.findColour (ComboBox::outlineColourId));
        g.drawRect (0, 0, width, height, 1);
    }

    g.setColour (box.findColour (ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

Font pluginLookAndFeel::getComboBoxFont (ComboBox& box)
{
    // Only the box named presetMenu uses the embedded regular face; every other box gets a 28 px
    // font in the default family.
    return box.getName() == "presetMenu" ? orvanta::fonts::regular (24.0f) : Font (28.0f);
}

Label* pluginLookAndFeel::createComboBoxTextBox (ComboBox& box)
{
    // Named like the box, so getLabelFont picks the font of the box's text.
    return new Label (box.getName(), String());
}

void pluginLookAndFeel::positionComboBoxText (ComboBox& box, Label& label)
{
    label.setBounds (1, 0, box.getWidth() - 1, box.getHeight() - 1);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
Font pluginLookAndFeel::getLabelFont (Label& label)
{
    // The font is picked by the label's name. Any name not listed, including an empty one, gets
    // bold 24 px.
    const auto& name = label.getName();

    if (name == "presetMenu")          return orvanta::fonts::regular (28.0f);
    if (name == "pluginVersion")       return orvanta::fonts::regular (18.0f);
    if (name == "circuitMenu")         return orvanta::fonts::bold (20.0f);
    if (name == "about_title")         return orvanta::fonts::bold (24.0f);
    if (name == "about_contentBox")    return orvanta::fonts::regular (20.0f);
    if (name == "about_versionLabel")  return orvanta::fonts::regular (20.0f);
    if (name == "about_footerLabel")   return orvanta::fonts::regular (20.0f);

    return orvanta::fonts::bold (24.0f);
}

Font pluginLookAndFeel::getSliderPopupFont (Slider&)
{
    return orvanta::fonts::bold (24.0f);
}

int pluginLookAndFeel::getSliderPopupPlacement (Slider&)
{
    return BubbleComponent::above;
}

//==============================================================================
void pluginLookAndFeel::drawCornerResizer (Graphics& g, int w, int h, bool, bool)
{
    // Draws four diagonal stripes, each a light line with a dark one t px further in. Example: a
    // 40 × 40 resizer gives t = 3; the first light line runs from (0, 41) to (41, 0) and the last
    // from (36, 41) to (41, 36), each ending 1 px past the corner.
    const auto t = (float) jmin (w, h) * 0.075f;
    const auto fw = (float) w, fh = (float) h;

    for (const float i : { 0.0f, 0.3f, 0.6f, 0.9f })
    {
        g.setColour (resizerLightColour);
        g.drawLine (fw * i, fh + 1.0f, fw + 1.0f, fh * i, t);
        g.setColour (resizerDarkColour);
        g.drawLine (fw * i + t, fh + 1.0f, fw + 1.0f, fh * i + t, t);
    }
}

void pluginLookAndFeel::drawResizableFrame (Graphics& g, int w, int h, const BorderSize<int>& border)
{
    // The frame stays invisible: its lines are drawn in fully transparent black.
    if (border.isEmpty())
        return;

    const Rectangle<int> fullSize (0, 0, w, h);
    const auto centreArea = border.subtractedFrom (fullSize);

    // Excluding the centre from the clip means the two rectangles can only touch the border strip,
    // and the saved state restores the clip afterwards.
    Graphics::ScopedSaveState state (g);
    g.excludeClipRegion (centreArea);
    g.setColour (Colours::transparentBlack);
    g.drawRect (fullSize);
    g.drawRect (centreArea.expanded (1, 1));
}

Typeface::Ptr pluginLookAndFeel::getTypefaceForFont (const Font& font)
{
    // typefaceForFamily returns null for any family but the embedded one, which hands the font to
    // LookAndFeel_V3.
    if (auto face = orvanta::fonts::typefaceForFamily (font))
        return face;

    return LookAndFeel_V3::getTypefaceForFont (font);
}
