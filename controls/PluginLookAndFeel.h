#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel: dark, slightly transparent rounded popup menus with a light
// rounded highlight and a dot as tick, combo boxes without an arrow, rounded text-editor
// boxes and bubbles without a pointer, a three-stripe corner resizer, and fonts chosen by
// the component's name from the two embedded text faces ("My Font" Regular and Bold).
//
// The main window owns one, sets it on itself and then overrides its popup, bubble and
// text-box colours with the window's theme.
class pluginLookAndFeel : public juce::LookAndFeel_V3
{
public:
    pluginLookAndFeel();

    // The two line colours of the corner resizer.
    juce::Colour resizerLightColour { 0xffe8e0cb };
    juce::Colour resizerDarkColour { 0xff2b302c };

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    juce::Font getLabelFont (juce::Label&) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    // A font asked for by the family name "My Font" gets the embedded face (Bold when the
    // font is bold); every other family is the base class's.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (pluginLookAndFeel)
};

namespace orvanta::popupmenu
{
/** Fills a popup menu's background as a rounded box (corner 8, half a pixel in from the
    edges) in `lookAndFeel`'s PopupMenu::backgroundColourId. */
void drawRoundedBackground (juce::Graphics&, const juce::LookAndFeel& lookAndFeel, int width, int height);

/** The large font of the window's menus and of the small knobs' lock menu (34 px). */
juce::Font largeFont();
} // namespace orvanta::popupmenu
