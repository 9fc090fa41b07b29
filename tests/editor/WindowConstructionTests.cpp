/*
 * Checks the editor window just after construction, with each test opening it through the shared
 * EditorTest fixture and then inspecting window(). The tests cover named children against the
 * layout tables, parameter bindings of knobs and displays, button images, captions and texts, the
 * exact main-menu entries, parameter locks that outlive a window, and theme colours reaching the
 * look-and-feels. namedChildren turns the window's children into a map for lookup, and flatten
 * turns a nested popup menu into a flat list that compares in one loop.
 */
#include "EditorTestSupport.h"

#include "controls/PluginPictures.h"
#include "editor/WindowLayout.h"

using namespace editortest;
namespace wc = orvanta::windowcontrols;

namespace
{
/** The window's direct children by component name (unnamed ones are left out). */
std::map<juce::String, juce::Component*> namedChildren (juce::Component& window)
{
    // Keyed by name, so a second child with the same name would overwrite the first; the EXPECT
    // below reports that duplicate before it happens.
    std::map<juce::String, juce::Component*> found;

    // Only direct children are visited; a control nested inside another component is not found
    // here.
    for (auto* child : window.getChildren())
        if (child->getName().isNotEmpty())
        {
            EXPECT_EQ (found.count (child->getName()), 0u) << "two children named " << child->getName();
            found[child->getName()] = child;
        }

    // The pointers stay valid only while the window that owns the children lives.
    return found;
}

// One row of a flattened popup menu, compared by both id and full prefixed text.
struct MenuLine
{
    int id;                 // 0 for separators and sub-menus
    juce::String text;      // "---" for a separator; a sub-menu's entries follow as "Size/Small"

    // Used through EXPECT_TRUE with the fields streamed by hand, so gtest needs no printer for
    // MenuLine.
    bool operator== (const MenuLine& o) const { return id == o.id && text == o.text; }
};

// Depth-first walk in menu order. A sub-menu adds no line of its own; its entries are appended in
// its place, with the sub-menu's text and "/" added to the prefix. Example: sub-menu "Size"
// holding item 203 "Small" yields { 203, "Size/Small" }.
void flatten (const juce::PopupMenu& menu, const juce::String& prefix, std::vector<MenuLine>& lines)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Every item, including separators and sub-menu headers, must be enabled and unticked.
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);

        // Separators are tested first and recorded as id 0 with the prefix plus "---", whatever
        // text they carry.
        if (item.isSeparator)
            lines.push_back ({ 0, prefix + "---" });
        else if (item.subMenu != nullptr)
            flatten (*item.subMenu, prefix + item.text + "/", lines);
        else
            lines.push_back ({ item.itemID, prefix + item.text });
    }
}
} // namespace

// Every placement flagged named, in both the window table and the bottom-bar text table, must
// appear exactly once as a direct child.
TEST_F (EditorTest, TheWindowHoldsEveryNamedControlOfTheLayout)
{
    openEditor();
    // Collected once; any duplicate name is reported while the map is built.
    const auto children = namedChildren (window());

    auto expectNamed = [&children] (const char* key)
    {
        EXPECT_EQ (children.count (key), 1u) << key;
    };

    // Placements not flagged named are skipped, since namedChildren leaves unnamed children out.
    for (const auto& placement : orvanta::layout::windowLayout)
        if (placement.named)
            expectNamed (placement.key);

    for (const auto& placement : orvanta::layout::bottomBarTexts)
        if (placement.named)
            expectNamed (placement.key);

    // The grouping lists must hold exactly these counts of controls; later tests loop over them.
    EXPECT_EQ (window().knobList.size(), 10);
    EXPECT_EQ (window().animationList.size(), 4);
    EXPECT_EQ (window().imageButtonList.size(), 14);
    EXPECT_EQ (window().colourKnobList.size(), 6);
    // The window's look-and-feel must derive from pluginLookAndFeel, otherwise dynamic_cast yields
    // nullptr.
    EXPECT_NE (dynamic_cast<pluginLookAndFeel*> (&window().getLookAndFeel()), nullptr);
}

TEST_F (EditorTest, KnobsAreBoundToTheirParametersAndReturnToTheDefaultOnDoubleClick)
{
    openEditor();
    auto& w = window();

    // The spec table and the window's filmStripKnobs are indexed alike, so entry i of one
    // describes knob i of the other.
    for (size_t i = 0; i < wc::filmStripKnobs.size(); ++i)
    {
        const auto& spec = wc::filmStripKnobs[i];
        auto& knob = *w.filmStripKnobs[i];
        SCOPED_TRACE (spec.name);

        EXPECT_EQ (knob.getName(), spec.name);
        // The knob holds the very parameter object of the processor, not a copy; the window's
        // lookup returns the same one.
        EXPECT_EQ (knob.getParameter(), &param (spec.parameter));
        EXPECT_EQ (w.findParameterForSlider (&knob), &param (spec.parameter));
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        // Knobs work on the normalised 0 to 1 range of the parameter.
        EXPECT_EQ (knob.getMinimum(), 0.0);
        EXPECT_EQ (knob.getMaximum(), 1.0);
        // Frame size comes from the knob's own strip picture, so each knob can use a different
        // strip.
        EXPECT_EQ (knob.frameWidth, orvanta::pictureSpec (spec.strip).frameWidth());
        EXPECT_EQ (knob.frameHeight, orvanta::pictureSpec (spec.strip).frameHeight());
        EXPECT_EQ (&knob.getLookAndFeel(), w.windowLookAndFeel.get());
        EXPECT_NE (knob.getValueBubble(), nullptr);
        // The value bubble is parented to the window rather than to the knob.
        EXPECT_EQ (knob.getValueBubble()->getParentComponent(), &w);
    }

    for (size_t i = 0; i < wc::bottomKnobs.size(); ++i)
    {
        // The first six bottom knobs are colour knobs and the rest map to the age knob; both are
        // read through the common ColourKnobBase to reach parameter and lockMenuEnabled.
        auto* knob = i < 6 ? static_cast<orvanta::ColourKnobBase*> (w.colourKnobs[i].get()) : w.ageKnob.get();
        EXPECT_EQ (knob->parameter, &param (wc::bottomKnobs[i].parameter)) << i;
        EXPECT_EQ (w.findParameterForSlider (knob), &param (wc::bottomKnobs[i].parameter)) << i;
        EXPECT_TRUE (knob->lockMenuEnabled);
    }

    // The age knob also carries a second binding, kBRKTAP, beside its own kAGE index.
    EXPECT_EQ (w.ageKnob->brokenTapParameter, &param (ParamIndex::kBRKTAP));
    EXPECT_EQ (w.ageKnob->parameterIndex, ParamIndex::kAGE);
    // animations[0] is a display, which the window's lookup maps to no parameter.
    EXPECT_EQ (w.findParameterForSlider (w.animations[0].get()), nullptr) << "displays are bound to nothing";

    // A double-click on the echo knob (no keys held) returns ETIME to 100 of 255 ms; so does
    // one on colour knob 3 for MIX.
    auto& echo = *w.filmStripKnobs[9];
    // 0.9 lies far from the default, so the double-click's reset is a visible change.
    param (ParamIndex::kETIME).setValueNotifyingHost (0.9f);
    w.refreshWindow();
    echo.mouseDoubleClick (mouseEvent (echo, echo.getLocalBounds().getCentre().toFloat(), 0, 2));
    // 100 ms on a 0 to 255 ms range is the normalised value 100 / 255, about 0.392.
    EXPECT_FLOAT_EQ (param (ParamIndex::kETIME).getValue(), 100.0f / 255.0f);

    auto& mix = *w.colourKnobs[2];
    param (ParamIndex::kMIX).setValueNotifyingHost (0.2f);
    w.refreshWindow();
    mix.mouseDoubleClick (mouseEvent (mix, mix.getLocalBounds().getCentre().toFloat(), 0, 2));
    // MIX's default is the top of its range, normalised 1.0; it starts at 0.2 so the jump is
    // visible.
    EXPECT_FLOAT_EQ (param (ParamIndex::kMIX).getValue(), 1.0f);
}

TEST_F (EditorTest, DisplaysButtonsAndCaptionsAreBuiltAsThePanelNeedsThem)
{
    // Opened with the first tick pending, as the preset-name test below also does.
    openEditor (FirstTick::pending);
    auto& w = window();

    for (size_t i = 0; i < wc::displays.size(); ++i)
    {
        const auto& spec = wc::displays[i];
        auto& display = *w.animations[i];
        SCOPED_TRACE (spec.name);
        EXPECT_EQ (display.getName(), spec.name);
        // Frame count, range and interval of each display must match its spec row.
        EXPECT_EQ (display.frameCount, spec.frames);
        EXPECT_EQ (display.getMinimum(), spec.minimum);
        EXPECT_EQ (display.getMaximum(), spec.maximum);
        EXPECT_EQ (display.getInterval(), spec.interval);
        // Each display must have its film strip loaded.
        EXPECT_FALSE (display.getFilmStrip().isNull());
    }

    for (size_t i = 0; i < wc::imageButtons.size(); ++i)
    {
        auto& button = w.imageButtons[i];
        SCOPED_TRACE (wc::imageButtons[i].name);
        EXPECT_EQ (button.getName(), wc::imageButtons[i].name);
        EXPECT_TRUE (button.getClickingTogglesState());
        // The first eight image buttons share radio group 123456; the others belong to no group.
        EXPECT_EQ (button.getRadioGroupId(), i < 8 ? 123456 : 0);
        EXPECT_EQ (button.helpBubbleEnabled, wc::imageButtons[i].helpBubble);
        // Indices 0 to 9 have no normal image; only 10 to 13 draw a picture.
        EXPECT_EQ (button.getNormalImage().isNull(), i < 10) << "program and mode buttons are bare click areas";
    }

    // Clicking a program button turns the other seven off.
    w.imageButtons[2].setToggleState (true, juce::dontSendNotification);
    // JUCE clears the other buttons of a radio group inside setToggleState whatever the
    // notification type, so button 2 goes off even without notification.
    w.imageButtons[5].setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (w.imageButtons[2].getToggleState());

    // Captions as built, before any tick; a tick can change them (caption 5 becomes "FBK
    // TRIMMER").
    const char* constructionCaptions[] = { "INPUT", "OUTPUT", "MIX", "DELAY EXT", "DUCKING", "FBK GAIN", "AGE" };

    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ (w.captionLabels[i].getText(), constructionCaptions[i]);
        // Only the first caption is right-justified; the rest are left-justified.
        EXPECT_EQ (w.captionLabels[i].getJustificationType(),
                   i == 0 ? juce::Justification::right : juce::Justification::left);
        EXPECT_EQ (w.captionLabels[i].findColour (juce::Label::textColourId), juce::Colour (0xffebecec));
    }

    // Button texts given as UTF-8 bytes; only the last is plain ASCII.
    const char* buttonTexts[] = { "\xef\x83\x99", "\xef\x83\x9a", "\xef\x83\x87", "\xef\x80\x8d", "\xef\x81\xb4", "\xef\x80\x9e", "HQ" };
    const char* helpTexts[] = { "Previous Preset", "Next Preset", "Save Preset", "Delete Preset", "Randomize", "Reset Preset", "Oversampling" };

    for (size_t i = 0; i < 7; ++i)
    {
        auto& button = *w.presetButtons[i];
        // fromUTF8 is needed because a juce::String built from a plain char pointer expects ASCII
        // and would not decode multi-byte characters.
        EXPECT_EQ (button.getButtonText(), juce::String::fromUTF8 (buttonTexts[i]));
        EXPECT_EQ (button.helpText, helpTexts[i]);
        EXPECT_TRUE (button.helpBubbleEnabled);
        // Help bubbles of the preset buttons are parented to the window, like the knobs' value
        // bubbles.
        EXPECT_EQ (button.helpBubbleParent.getComponent(), &w);
    }

    EXPECT_EQ (w.fullStereoButton->getButtonText(), "FULL STEREO");
    EXPECT_EQ (w.echoOnlyButton->getButtonText(), "ECHO ONLY");
    EXPECT_TRUE (w.fullStereoButton->buttonLookAndFeel.drawOutline);
    // The version text starts with " - ", as it follows other header text.
    EXPECT_EQ (w.versionLabel.getText(), " - v1.4");
}

// The menu must hold exactly these lines, in this order, with no extra, disabled or ticked item.
TEST_F (EditorTest, TheMainMenuOffersExactlyItsEntries)
{
    openEditor();
    std::vector<MenuLine> lines;
    // An empty prefix for the root, so top-level items keep their bare text.
    flatten (*window().mainMenu.getRootMenu(), {}, lines);

    // Sub-menus appear only through their prefixed entries: ids 100 to 103 under "Orvanta Online"
    // and 203 to 205 under "Size".
    const std::vector<MenuLine> expected = {
        { 1, "Visit Orvanta Website" }, { 2, "Open Online Manual" }, { 0, "---" },
        { 100, "Orvanta Online/Orvanta YouTube" }, { 101, "Orvanta Online/Facebook Page" },
        { 102, "Orvanta Online/Facebook User Group" }, { 103, "Orvanta Online/Orvanta User Area" },
        { 0, "---" }, { 4, "About" }, { 0, "---" }, { 5, "Settings" }, { 0, "---" },
        { 203, "Size/Small" }, { 204, "Size/Default" }, { 205, "Size/Big" },
    };

    // ASSERT rather than EXPECT, so the loop below never indexes past either vector.
    ASSERT_EQ (lines.size(), expected.size());

    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE (lines[i] == expected[i]) << i << ": " << lines[i].id << " " << lines[i].text;

    // Nothing is selected after construction, so the menu shows no text.
    EXPECT_EQ (window().mainMenu.getSelectedId(), 0);
    EXPECT_EQ (window().mainMenu.getText(), "");
}

// Locks written to the processor's table before a window exists must be picked up by each new
// window.
TEST_F (EditorTest, LocksFromAnEarlierWindowComeBack)
{
    // kFBK, kMIX and kAGE each belong to a different kind of knob: film-strip, colour and age.
    processor->ParameterLockTable[ParamIndex::kFBK] = 1;
    processor->ParameterLockTable[ParamIndex::kMIX] = 1;
    processor->ParameterLockTable[ParamIndex::kAGE] = 1;

    openEditor();
    auto& w = window();

    for (auto* knob : w.knobList)
    {
        // Among the film-strip knobs only the kFBK one is locked; each still offers the lock menu.
        EXPECT_EQ (knob->locked, knob->parameterIndex == ParamIndex::kFBK) << knob->getName();
        EXPECT_TRUE (knob->lockMenuEnabled);
    }

    // Among the colour knobs only the kMIX one is locked.
    for (auto* knob : w.colourKnobList)
        EXPECT_EQ (knob->locked, knob->parameterIndex == ParamIndex::kMIX);

    EXPECT_TRUE (w.ageKnob->locked);

    // Image buttons never take a lock from the table.
    for (auto* button : w.imageButtonList)
        EXPECT_FALSE (button->locked);

    // The lock outlives this window too.
    closeEditor();
    // A fresh window reads the table again; index 8 is expected to be the kFBK knob, the only
    // film-strip knob locked above.
    openEditor();
    EXPECT_TRUE (window().filmStripKnobs[8]->locked);
}

// Whether the window shows the preset name again depends on how long ago the processor was built.
TEST_F (EditorTest, PresetNameIsShownAgainOnTheFirstTickOnlyForAFreshProcessor)
{
    openEditor (FirstTick::pending);
    // A processor built just before the window leaves presetNamePending set.
    EXPECT_TRUE (window().presetNamePending);
    closeEditor();

    // Moving the construction time 600 ms back makes the processor look at least that old, and the
    // next window then does not wait for the first tick.
    processor->constructionTimeMs -= 600;
    openEditor (FirstTick::pending);
    EXPECT_FALSE (window().presetNamePending);
}

// The fixture's presets folder holds no files in this test.
TEST_F (EditorTest, AnEmptyPresetsFolderShowsDefault)
{
    openEditor();
    pump();
    auto& menu = window().presetMenu;

    // With no preset files there are no paths, no selection and no text, so the combo box falls
    // back to its "Default" placeholder.
    EXPECT_TRUE (menu.presetPaths.isEmpty());
    EXPECT_EQ (menu.getText(), "");
    EXPECT_EQ (menu.getTextWhenNothingSelected(), "Default");
    // The preset menu lays its entries out in at most two columns.
    EXPECT_EQ (menu.maxColumns, 2);
    EXPECT_EQ (menu.presetsFolder, presetsFolder);
}

// Alt with the left button returns a film-strip, a colour and the age knob to their defaults, with
// the host's gesture around the change.
TEST_F (EditorTest, AltClickReturnsEveryKindOfKnobToItsDefaultInsideOneGesture)
{
    openEditor();
    auto& w = window();

    // One row per kind of knob, each with the parameter index it must reset.
    const struct { const char* what; juce::Slider* knob; int parameter; } rows[] = {
        { "film-strip knob", w.filmStripKnobs[9].get(), ParamIndex::kETIME },
        { "colour knob", w.colourKnobs[4].get(), ParamIndex::kDUCK },
        { "age knob", w.ageKnob.get(), ParamIndex::kAGE },
    };

    // Modifier flags combined into one int for both RealtimeModifiers and the event.
    constexpr int left = juce::ModifierKeys::leftButtonModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto& p = param (row.parameter);
        // Moves the parameter to the far side of its default, so the reset is visible; example: a
        // default of 1.0 leads to 0.1.
        p.setValueNotifyingHost (p.getDefaultValue() > 0.5f ? 0.1f : 0.9f);
        w.refreshWindow();
        // Cleared first, so the EXPECT at the end proves that the reset itself marks the preset
        // modified.
        processor->pluginSettings->presetModified = false;

        // A recorder per row, so the pattern holds only this row's host notifications.
        HostRecorder host (*processor);
        const auto centre = row.knob->getLocalBounds().getCentre().toFloat();
        // The modifiers are set for the press and cleared before the release, so only mouseDown
        // sees alt held.
        RealtimeModifiers::set (left | alt);
        row.knob->mouseDown (mouseEvent (*row.knob, centre, left | alt));
        RealtimeModifiers::set (0);
        row.knob->mouseUp (mouseEvent (*row.knob, centre));

        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());
        // Exactly one recorded sequence per alt-click, with nothing before or after it.
        EXPECT_EQ (host.pattern(), "bve");
        EXPECT_TRUE (processor->pluginSettings->presetModified);
    }
}

// Compares resolved colours of the look-and-feel, the menus, labels, buttons and knob menus
// against the theme.
TEST_F (EditorTest, TheThemeColoursReachMenusBubblesAndButtons)
{
    openEditor();
    auto& w = window();
    const auto& laf = *w.windowLookAndFeel;

    // actual holds the colour as resolved; expected is packed ARGB, alpha in the top byte.
    struct Row { juce::String what; juce::Colour actual; juce::uint32 expected; };
    // Alpha 0xf2 is 242 of 255, about 95% opaque; 0x80 is about 50%, the dimmed off text.
    std::vector<Row> rows = {
        // The window's theme over the look-and-feel's own colours.
        { "menu highlight", laf.findColour (juce::PopupMenu::highlightedBackgroundColourId), 0xffebecec },
        { "menu highlighted text", laf.findColour (juce::PopupMenu::highlightedTextColourId), 0xf23f3f3f },
        { "menu background", laf.findColour (juce::PopupMenu::backgroundColourId), 0xf23f3f3f },
        { "menu text", laf.findColour (juce::PopupMenu::textColourId), 0xffebecec },
        { "menu header", laf.findColour (juce::PopupMenu::headerTextColourId), 0xffebecec },
        { "bubble", laf.findColour (juce::BubbleComponent::backgroundColourId), 0xf23f3f3f },
        { "bubble outline", laf.findColour (juce::BubbleComponent::outlineColourId), 0xf2ebecec },
        { "tooltip text", laf.findColour (juce::TooltipWindow::textColourId), 0xf2ebecec },
        { "value box", laf.findColour (juce::Slider::textBoxBackgroundColourId), 0xf23f3f3f },
        { "value box outline", laf.findColour (juce::Slider::textBoxOutlineColourId), 0xf2ebecec },
        { "value box highlight", laf.findColour (juce::Slider::textBoxHighlightColourId), 0xf2ebecec },
        { "value box text", laf.findColour (juce::Slider::textBoxTextColourId), 0xf2ebecec },
        { "text editor text", laf.findColour (juce::TextEditor::textColourId), 0xf2ebecec },

        // The main menu is a bare click area with dark text; the preset menu shows light text.
        { "main menu background", w.mainMenu.findColour (juce::ComboBox::backgroundColourId), 0x00000000 },
        { "main menu outline", w.mainMenu.findColour (juce::ComboBox::outlineColourId), 0x00000000 },
        { "main menu button", w.mainMenu.findColour (juce::ComboBox::buttonColourId), 0x00000000 },
        { "main menu arrow", w.mainMenu.findColour (juce::ComboBox::arrowColourId), 0x00000000 },
        { "main menu text", w.mainMenu.findColour (juce::ComboBox::textColourId), 0xff3f3f3f },
        { "preset menu background", w.presetMenu.findColour (juce::ComboBox::backgroundColourId), 0x00000000 },
        { "preset menu outline", w.presetMenu.findColour (juce::ComboBox::outlineColourId), 0x00000000 },
        { "preset menu button", w.presetMenu.findColour (juce::ComboBox::buttonColourId), 0x00000000 },
        { "preset menu arrow", w.presetMenu.findColour (juce::ComboBox::arrowColourId), 0xffececec },
        { "preset menu text", w.presetMenu.findColour (juce::ComboBox::textColourId), 0xffebecec },
        { "version text", w.versionLabel.findColour (juce::Label::textColourId), 0xffebecec },

        // HQ is dimmed while off; the routing toggles too.
        { "HQ on", w.presetButtons[wc::hqButton]->findColour (juce::TextButton::textColourOnId), 0xffebecec },
        { "HQ off", w.presetButtons[wc::hqButton]->findColour (juce::TextButton::textColourOffId), 0x80ebecec },
        { "full stereo on", w.fullStereoButton->findColour (juce::TextButton::textColourOnId), 0xffebecec },
        { "full stereo off", w.fullStereoButton->findColour (juce::TextButton::textColourOffId), 0x80ebecec },
        { "echo only on", w.echoOnlyButton->findColour (juce::TextButton::textColourOnId), 0xffebecec },
        { "echo only off", w.echoOnlyButton->findColour (juce::TextButton::textColourOffId), 0x80ebecec },

        // The age knob's menu is opaque, the colour knobs' menus are translucent.
        { "age menu background", w.ageKnob->colourKnobLookAndFeel.findColour (juce::PopupMenu::backgroundColourId), 0xff3f3f3f },
        { "age menu highlighted text", w.ageKnob->colourKnobLookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), 0xff3f3f3f },
        { "age menu text", w.ageKnob->colourKnobLookAndFeel.findColour (juce::PopupMenu::textColourId), 0xffebecec },
        { "age menu highlight", w.ageKnob->colourKnobLookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), 0xffebecec },
    };

    // Bubble colours are checked on each preset button, since each carries its own.
    for (size_t i = 0; i < w.presetButtons.size(); ++i)
    {
        auto& b = *w.presetButtons[i];
        // The button's name starts each row label, so a failure says which button.
        const auto name = b.getName() + " ";
        // Preset-button bubbles use alpha 0xd9, 217 of 255, about 85%, lighter than the window's
        // 0xf2 bubbles.
        rows.push_back ({ name + "bubble", b.findColour (juce::BubbleComponent::backgroundColourId), 0xd93f3f3f });
        rows.push_back ({ name + "bubble outline", b.findColour (juce::BubbleComponent::outlineColourId), 0xd9ebecec });
        rows.push_back ({ name + "bubble text", b.findColour (juce::TooltipWindow::textColourId), 0xd9ebecec });

        // HQ is left out here because its off text is dimmed and is listed above.
        if ((int) i != wc::hqButton)
        {
            rows.push_back ({ name + "on", b.findColour (juce::TextButton::textColourOnId), 0xffebecec });
            // Other preset buttons use the same full-opacity text on and off.
            rows.push_back ({ name + "off", b.findColour (juce::TextButton::textColourOffId), 0xffebecec });
        }
    }

    for (auto& knob : w.colourKnobs)
    {
        const auto& knobLaf = knob->colourKnobLookAndFeel;
        // Colour-knob menus use the translucent 0xd9 background, while the age knob's menu is
        // fully opaque.
        rows.push_back ({ "colour knob menu background", knobLaf.findColour (juce::PopupMenu::backgroundColourId), 0xd93f3f3f });
        rows.push_back ({ "colour knob menu highlighted text", knobLaf.findColour (juce::PopupMenu::highlightedTextColourId), 0xd93f3f3f });
        rows.push_back ({ "colour knob menu text", knobLaf.findColour (juce::PopupMenu::textColourId), 0xffebecec });
        rows.push_back ({ "colour knob menu highlight", knobLaf.findColour (juce::PopupMenu::highlightedBackgroundColourId), 0xffebecec });
        // Every colour knob and the age knob use knobStyle 2.
        EXPECT_EQ (knobLaf.knobStyle, 2);
    }

    EXPECT_EQ (w.ageKnob->colourKnobLookAndFeel.knobStyle, 2);

    // Compared as packed ARGB, so alpha counts as well as colour.
    for (const auto& row : rows)
        EXPECT_EQ (row.actual.getARGB(), row.expected) << row.what;
}
