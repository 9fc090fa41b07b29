/*
 * Builds the whole front panel in the constructor from the windowcontrols tables, the processor's
 * parameters and its lock table. Each build step adds its controls as children, registers this
 * window as their listener, and collects knobs and buttons into knobList, colourKnobList,
 * imageButtonList and animationList, which restoreLocks and later refresh steps walk. The
 * constructor's order matters: the look and feel must exist before any control is given it, the
 * preset lists must be scanned before the menu shows a name, and every control must exist before
 * locks are restored.
 */
#include "editor/TQ_Lunaport_Window.h"

#include "controls/PluginFonts.h"
#include "controls/PluginPictures.h"
#include "editor/MainMenuItems.h"

// Building the front panel, step by step in a fixed order: theme, logo and main menu,
// preset menu and its buttons, version label, background, displays, knobs, switches,
// bottom bar, and finally the lock flags restored from the processor.

namespace wc = orvanta::windowcontrols;
namespace mm = orvanta::mainmenu;

namespace
{
/** What the colour knobs and the age knob share once they are on the window: the window as
    listener, the normalised range, double-click or alt-click back to the default, the lock
    menu, the two-colour style and the menu colours (the panel colour as given, opaque or not). */
void setUpBottomBarKnob (orvanta::ColourKnobBase& knob, orvanta::colourknob::KnobLookAndFeel& laf,
                         juce::Slider::Listener& listener, float defaultValue,
                         juce::Colour popupPanel, juce::Colour textColour)
{
    // Knobs run on the normalised 0 to 1 range, so the default handed in must also be normalised;
    // a double-click, or alt-click, returns to it.
    knob.addListener (&listener);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    knob.lockMenuEnabled = true;

    // The popup menu inverts the panel and text colours for the highlighted row.
    laf.knobStyle = 2;
    laf.setColour (juce::PopupMenu::backgroundColourId, popupPanel);
    laf.setColour (juce::PopupMenu::textColourId, textColour);
    laf.setColour (juce::PopupMenu::highlightedBackgroundColourId, textColour);
    laf.setColour (juce::PopupMenu::highlightedTextColourId, popupPanel);
}

// How long after the processor is built a newly opened window still counts as waiting for its
// preset name.
constexpr juce::uint32 presetNamePendingMs = 500;
} // namespace

TQ_Lunaport_Window::TQ_Lunaport_Window (LunaportAudioProcessor& p)
    : processor (p),
      settingsWindow (*this, *p.pluginSettings),
      dialogs (orvanta::nativeWindowDialogs())
{
    // Unsigned subtraction keeps the age right across a wrap of the millisecond counter; a window
    // opened 300 ms after the processor is pending, one opened 800 ms after is not.
    presetNamePending = (juce::uint32) (juce::Time::getMillisecondCounter() - processor.constructionTimeMs) < presetNamePendingMs;
    shownPresetName = processor.getPresetName();

    aboutOverlay.aboutPanel.setAboutTexts();
    settingsWindow.settingsGUI.updateRowVisibility();

    windowLookAndFeel = std::make_unique<pluginLookAndFeel>();
    setLookAndFeel (windowLookAndFeel.get());
    {
        auto& laf = *windowLookAndFeel;
        // Alpha 0xf2 is 242 of 255, about 95 % opacity, used for popup, bubble and text-box
        // backgrounds and text.
        const auto panel = panelColour.withAlpha ((juce::uint8) 0xf2);
        const auto text = textColour.withAlpha ((juce::uint8) 0xf2);

        laf.setColour (juce::PopupMenu::highlightedBackgroundColourId, textColour);
        laf.setColour (juce::PopupMenu::highlightedTextColourId, panel);
        laf.setColour (juce::PopupMenu::backgroundColourId, panel);
        laf.setColour (juce::PopupMenu::textColourId, textColour);
        laf.setColour (juce::PopupMenu::headerTextColourId, textColour);
        laf.setColour (juce::BubbleComponent::backgroundColourId, panel);
        laf.setColour (juce::BubbleComponent::outlineColourId, text);
        laf.setColour (juce::TooltipWindow::textColourId, text);
        laf.setColour (juce::Slider::textBoxBackgroundColourId, panel);
        laf.setColour (juce::Slider::textBoxOutlineColourId, text);
        laf.setColour (juce::Slider::textBoxHighlightColourId, text);
        laf.setColour (juce::Slider::textBoxTextColourId, text);
        laf.setColour (juce::TextEditor::textColourId, text);
    }

    // Seeded from the clock so randomizations differ between windows.
    randomiser.setSeed ((juce::int64) juce::Time::getMillisecondCounter());

    int logoSize = 0;
    // When the vector logo data is missing or empty, logo stays null and the block below is
    // skipped.
    if (const auto* logoData = orvanta::pictures::data (orvanta::PictureId::vectorLogo, logoSize); logoData != nullptr && logoSize > 0)
        logo = juce::Drawable::createFromImageData (logoData, (size_t) logoSize);

    if (logo != nullptr)
    {
        addAndMakeVisible (*logo);
        // The logo's black is recoloured to the text colour.
        logo->replaceColour (juce::Colours::black, textColour);
    }

    buildMainMenu();
    buildPresetMenu();
    buildPresetButtons();
    buildVersionLabel();
    buildNewsButton();

    // Children added later are drawn above earlier ones, so the background is added before the
    // displays, knobs and buttons that sit on it.
    backgroundImage = orvanta::pictures::load (orvanta::PictureId::frontPanel);
    addAndMakeVisible (pluginBackground);
    pluginBackground.setName ("Plugin BG");

    buildDisplays();
    buildFilmStripKnobs();
    buildImageButtons();
    buildBottomBarKnobs();
    buildCaptions();
    buildRoutingToggles();
    // Must come last: it walks the lists filled by the build steps above and dereferences ageKnob.
    restoreLocks();

    // Added hidden and last, so when shown the about overlay lies above every other control.
    addChildComponent (aboutOverlay);
}

TQ_Lunaport_Window::~TQ_Lunaport_Window()
{
    // Detaches the window's own look and feel before the members, windowLookAndFeel among them,
    // are destroyed.
    setLookAndFeel (nullptr);
}

void TQ_Lunaport_Window::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

juce::String TQ_Lunaport_Window::versionText()
{
    // The leading " - v" lets the label follow the preset name.
    return " - v" + juce::String (LunaportAudioProcessor::versionText);
}

//==============================================================================
void TQ_Lunaport_Window::buildMainMenu()
{
    addAndMakeVisible (mainMenu);
    mainMenu.setName ("logoMenu");
    mainMenu.addListener (this);
    mainMenu.setEditableText (false);
    mainMenu.setLookAndFeel (windowLookAndFeel.get());

    // Everything but the text is made fully transparent so only the label shows over the logo
    // area.
    for (auto id : { juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                     juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId })
        mainMenu.setColour (id, juce::Colour (0x00000000));

    mainMenu.setColour (juce::ComboBox::textColourId, panelColour);

    auto& root = *mainMenu.getRootMenu();
    // The ids website through userArea match the entries of weblinks::links, which gives their
    // addresses.
    root.addItem (mm::website, "Visit Orvanta Website");
    root.addItem (mm::manual, "Open Online Manual");
    root.addSeparator();

    juce::PopupMenu online;
    online.addItem (mm::videoChannel, "Orvanta YouTube");
    online.addItem (mm::socialPage, "Facebook Page");
    online.addItem (mm::socialGroup, "Facebook User Group");
    online.addItem (mm::userArea, "Orvanta User Area");
    root.addSubMenu ("Orvanta Online", online);
    root.addSeparator();

    root.addItem (mm::about, "About");
    root.addSeparator();
    root.addItem (mm::settings, "Settings");
    root.addSeparator();

    juce::PopupMenu sizes;
    sizes.addItem (mm::smallSize, "Small");
    sizes.addItem (mm::defaultSize, "Default");
    sizes.addItem (mm::bigSize, "Big");
    root.addSubMenu ("Size", sizes);
}

void TQ_Lunaport_Window::buildPresetMenu()
{
    // Fills the preset lists first, so updatePresetNameLabel at the end can show the preset that
    // plays.
    rescanPresetFolder();
    addAndMakeVisible (presetMenu);
    presetMenu.setName ("presetMenu");
    presetMenu.maxColumns = 2;
    presetMenu.addListener (this);
    presetMenu.setEditableText (false);
    presetMenu.setJustificationType (juce::Justification::centred);
    presetMenu.setLookAndFeel (windowLookAndFeel.get());

    for (auto id : { juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId, juce::ComboBox::buttonColourId })
        presetMenu.setColour (id, juce::Colour (0x00000000));

    presetMenu.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffececec));
    presetMenu.setColour (juce::ComboBox::textColourId, textColour);
    // Shown when no entry is selected.
    presetMenu.setTextWhenNothingSelected ("Default");
    // A chosen entry goes to choosePresetEntry, which leaves the playing preset alone and loads
    // any other.
    presetMenu.onPresetChosen = [this] (int index) { choosePresetEntry (index); };

    updatePresetNameLabel();
}

std::unique_ptr<TQ_TextButton> TQ_Lunaport_Window::makeTextButton (const char* name, const juce::String& text,
                                                                   juce::Colour offColour, juce::Colour onColour)
{
    // Every text button toggles its state on click and reports to this window; the caller takes
    // ownership of a button that is already a child.
    auto button = std::make_unique<TQ_TextButton> (offColour, onColour);
    addAndMakeVisible (*button);
    button->setName (name);
    button->setButtonText (text);
    button->addListener (this);
    button->setClickingTogglesState (true);
    return button;
}

void TQ_Lunaport_Window::buildPresetButtons()
{
    for (size_t i = 0; i < wc::presetButtons.size(); ++i)
    {
        const auto& spec = wc::presetButtons[i];
        // Off and on colours are the same here, so only the HQ button below shows its toggle state
        // in its text.
        auto button = makeTextButton (spec.name, juce::String::fromUTF8 (spec.text), textColour, textColour);
        auto& laf = button->buttonLookAndFeel;

        laf.buttonFont = fontFor (spec.face, spec.fontHeight);
        button->helpBubbleEnabled = true;
        button->helpBubbleParent = this;
        button->helpText = spec.helpText;
        // Alpha 0xd9 is 217 of 255, about 85 % opacity for the help bubbles.
        laf.setColour (juce::BubbleComponent::backgroundColourId, panelColour.withAlpha ((juce::uint8) 0xd9));
        laf.setColour (juce::BubbleComponent::outlineColourId, textColour.withAlpha ((juce::uint8) 0xd9));
        laf.setColour (juce::TooltipWindow::textColourId, textColour.withAlpha ((juce::uint8) 0xd9));

        // The HQ button's text is full colour when on and half transparent (0x80, 128 of 255) when
        // off.
        if ((int) i == wc::hqButton)
        {
            laf.setColour (juce::TextButton::textColourOnId, textColour);
            laf.setColour (juce::TextButton::textColourOffId, textColour.withAlpha ((juce::uint8) 0x80));
        }

        // wc::presetButtons may hold at most seven entries, the size of presetButtons.
        presetButtons[i] = std::move (button);
    }
}

void TQ_Lunaport_Window::buildVersionLabel()
{
    addAndMakeVisible (versionLabel);
    versionLabel.setName ("pluginVersion");
    versionLabel.setText (versionText(), juce::dontSendNotification);
    versionLabel.setJustificationType (juce::Justification::right);
    versionLabel.setLookAndFeel (windowLookAndFeel.get());
    versionLabel.setColour (juce::Label::textColourId, textColour);
}

void TQ_Lunaport_Window::buildNewsButton()
{
    newsButton = std::make_unique<orvanta::TQ_NewsFeedComponent> (textColour);
    addAndMakeVisible (*newsButton);
    // Visibility follows the processor's newsfeed setting as it is at construction.
    newsButton->setVisible (processor.newsfeedProcessor.newsfeedEnabled);
    newsButton->helpBubbleEnabled = true;
    newsButton->helpBubbleParent = this;
    newsButton->helpText = "News";
    newsButton->glyphFontSize = 24;
}

void TQ_Lunaport_Window::buildDisplays()
{
    for (size_t i = 0; i < wc::displays.size(); ++i)
    {
        const auto& spec = wc::displays[i];
        // Displays get no listener, so dragging them never reaches sliderValueChanged; their range
        // and frame count come from the table.
        auto display = std::make_unique<TQ_Animation> (orvanta::pictures::load (spec.strip), spec.frames);
        addAndMakeVisible (*display);
        display->setName (spec.name);
        display->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        display->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        display->setTextValueSuffix ({});
        display->setAlpha (1.0f);
        display->setRange (spec.minimum, spec.maximum, spec.interval);
        animationList.add (display.get());
        animations[i] = std::move (display);
    }
}

void TQ_Lunaport_Window::buildFilmStripKnobs()
{
    for (size_t i = 0; i < wc::filmStripKnobs.size(); ++i)
    {
        const auto& spec = wc::filmStripKnobs[i];
        // The table's parameter index must be valid in floatParameters; parameter() does not check
        // it.
        auto* bound = &parameter (spec.parameter);
        auto knob = std::make_unique<orvanta::FilmStripKnob> (orvanta::pictures::load (spec.strip), bound);

        addAndMakeVisible (*knob);
        knob->setName (spec.name);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob->createValuePopups (*this);
        knob->setLookAndFeel (windowLookAndFeel.get());
        knob->addListener (this);
        knob->setRange (0.0, 1.0, 0.0);
        // The default is read from the bound parameter and used on the 0 to 1 range set just
        // above.
        knob->setDoubleClickReturnValue (true, bound->getDefaultValue(), juce::ModifierKeys::altModifier);
        knob->setAlpha (1.0f);
        knobList.add (knob.get());
        filmStripKnobs[i] = std::move (knob);
    }
}

void TQ_Lunaport_Window::buildImageButtons()
{
    const juce::Colour clear (0x00000000);

    for (size_t i = 0; i < wc::imageButtons.size(); ++i)
    {
        const auto& spec = wc::imageButtons[i];
        auto& button = imageButtons[i];
        // A button without a normal picture gets neither resizing to its picture nor kept
        // proportions.
        const bool hasPictures = spec.normal != orvanta::PictureId::none;

        addAndMakeVisible (button);
        // No hover picture, clear overlays, and a hit-test threshold of zero so the whole button
        // area takes clicks.
        button.setImages (hasPictures, true, hasPictures,
                          orvanta::pictures::load (spec.normal), 1.0f, clear,
                          {}, 1.0f, clear,
                          orvanta::pictures::load (spec.down), 1.0f, clear,
                          0.0f);
        button.setName (spec.name);
        button.addListener (this);
        button.setClickingTogglesState (true);

        // The first delayProgramCount buttons share one radio group, so turning one on turns the
        // others off.
        if ((int) i < wc::delayProgramCount)
            button.setRadioGroupId (wc::delayProgramRadioGroup);

        if (spec.helpBubble)
        {
            button.helpBubbleEnabled = true;
            button.helpBubbleParent = this;
            button.helpFont = orvanta::fonts::bold (wc::imageButtonHelpFontHeight);
        }

        button.setAlpha (1.0f);
        // Pointers into the imageButtons array stay valid for the window's lifetime because the
        // array's elements never move.
        imageButtonList.add (&button);
    }
}

void TQ_Lunaport_Window::buildBottomBarKnobs()
{
    // Colour knob menus use the 85 % panel colour; the age knob below gets the opaque panel
    // colour.
    const auto popupPanel = panelColour.withAlpha ((juce::uint8) 0xd9);

    for (int i = 0; i < wc::colourKnobCount; ++i)
    {
        // The first colourKnobCount entries of wc::bottomKnobs name the colour knobs' parameters.
        auto* bound = &parameter (wc::bottomKnobs[(size_t) i].parameter);
        auto knob = std::make_unique<orvanta::TQ_ColorKnob> (backgroundColour, textColour, bound);

        addAndMakeVisible (*knob);
        setUpBottomBarKnob (*knob, knob->colourKnobLookAndFeel, *this, bound->getDefaultValue(), popupPanel, textColour);

        colourKnobList.add (knob.get());
        colourKnobs[(size_t) i] = std::move (knob);
    }

    auto& age = parameter (ParamIndex::kAGE);
    // The age knob is bound to both the age and the tap-break parameters.
    ageKnob = std::make_unique<orvanta::TQ_VX417_AgeKnob> (backgroundColour, textColour, &age,
                                                           &parameter (ParamIndex::kBRKTAP));
    // Set here so restoreLocks can look up the age knob's lock.
    ageKnob->parameterIndex = age.getParameterIndex();
    ageKnob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    ageKnob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (*ageKnob);
    setUpBottomBarKnob (*ageKnob, ageKnob->colourKnobLookAndFeel, *this, age.getDefaultValue(), panelColour, textColour);
}

void TQ_Lunaport_Window::buildCaptions()
{
    for (size_t i = 0; i < captionLabels.size(); ++i)
    {
        // Captions follow wc::bottomKnobs entry by entry, so that table needs at least seven
        // entries, one per caption label.
        const auto& spec = wc::bottomKnobs[i];
        auto& caption = captionLabels[i];

        addAndMakeVisible (caption);
        caption.setText (spec.constructionCaption, juce::dontSendNotification);
        caption.setJustificationType (spec.captionJustifiedRight ? juce::Justification::right
                                                                 : juce::Justification::left);
        caption.setColour (juce::Label::textColourId, textColour);
    }
}

void TQ_Lunaport_Window::buildRoutingToggles()
{
    // Off state at half opacity (0x80), on state full text colour, drawn with an outline.
    const auto dimmed = textColour.withAlpha ((juce::uint8) 0x80);

    fullStereoButton = makeTextButton (wc::routingToggles[0].name, wc::routingToggles[0].text, dimmed, textColour);
    fullStereoButton->buttonLookAndFeel.drawOutline = true;

    echoOnlyButton = makeTextButton (wc::routingToggles[1].name, wc::routingToggles[1].text, dimmed, textColour);
    echoOnlyButton->buttonLookAndFeel.drawOutline = true;
}

void TQ_Lunaport_Window::restoreLocks()
{
    auto lockOf = [this] (int index)
    {
        // An index below zero or past the lock table counts as unlocked; any nonzero entry counts
        // as locked.
        return juce::isPositiveAndBelow (index, (int) processor.ParameterLockTable.size())
            && processor.ParameterLockTable[(size_t) index].load (std::memory_order_relaxed) != 0;
    };

    // Lock menus are enabled on all film-strip and colour knobs; the age knob has it from
    // setUpBottomBarKnob.
    for (auto* knob : knobList)
        knob->lockMenuEnabled = true;

    for (auto* knob : colourKnobList)
        knob->lockMenuEnabled = true;

    for (auto* knob : knobList)
        knob->locked = lockOf (knob->parameterIndex);

    for (auto* knob : colourKnobList)
        knob->locked = lockOf (knob->parameterIndex);

    for (auto* button : imageButtonList)
        button->locked = lockOf (button->parameterIndex);

    ageKnob->locked = lockOf (ageKnob->parameterIndex);
}

//==============================================================================
juce::Font TQ_Lunaport_Window::fontFor (wc::Glyph face, float height)
{
    return face == wc::Glyph::icon ? orvanta::fonts::icons (height) : orvanta::fonts::bold (height);
}

TQ_NewFloatParameter& TQ_Lunaport_Window::parameter (int index) const
{
    // No range or null check: the index must name an existing entry of floatParameters.
    return *processor.floatParameters[(size_t) index];
}

void TQ_Lunaport_Window::setDialogs (std::unique_ptr<orvanta::WindowDialogs> replacement)
{
    // Replacement must not be null; the assertion checks only in debug builds, and the previous
    // dialogs object is destroyed by the move.
    jassert (replacement != nullptr);
    dialogs = std::move (replacement);
}
