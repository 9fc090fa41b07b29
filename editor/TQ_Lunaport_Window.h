#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/FilmStripKnob.h"
#include "controls/PluginLookAndFeel.h"
#include "controls/TQ_AboutGUI.h"
#include "controls/TQ_Animation.h"
#include "controls/TQ_ColorKnob.h"
#include "controls/TQ_ComboBox.h"
#include "controls/TQ_ImageButton.h"
#include "controls/TQ_NewsFeedComponent.h"
#include "controls/TQ_PresetMenu.h"
#include "controls/TQ_ResizableLabel.h"
#include "controls/TQ_ScaledImage.h"
#include "controls/TQ_SettingsWindow.h"
#include "controls/TQ_TextButton.h"
#include "controls/TQ_VX417_AgeKnob.h"
#include "editor/WindowControls.h"
#include "editor/WindowDialogs.h"
#include "editor/WindowLayout.h"
#include "processor/LunaportProcessor.h"

#include <array>
#include <memory>

/** The front panel: one component of 2264 x 802 design units that the editor scales as a
    whole. It builds every control (WindowConstruction.cpp), lays them out once from the
    layout table (WindowPlacement.cpp), turns knob movements into parameter changes
    (ControlHandling.cpp), runs the main menu and the preset choice (MainMenu.cpp), the
    preset and switch buttons (PresetButtons.cpp), and is refreshed from the processor every
    50 ms by the editor (WindowRefresh.cpp). Controls are bound to parameters through the
    listener callbacks one way and the refresh the other way; no attachment objects. */
class TQ_Lunaport_Window : public juce::Component,
                           public juce::Slider::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Button::Listener
{
public:
    explicit TQ_Lunaport_Window (LunaportAudioProcessor& processor);
    ~TQ_Lunaport_Window() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    /** One 50 ms tick: preset label, locks, newsfeed, and every control from its source. */
    void refreshWindow();

    /** Shows the processor's current preset in the preset menu (no loading). */
    void updatePresetNameLabel();

    /** Refuses the INIT preset, else asks and, on OK, deletes the file, if it still plays,
        and steps back to the previous preset that loads. */
    void deletePreset (juce::File file);

    /** The parameter bound to a knob, or null for any other slider. */
    juce::AudioProcessorParameter* findParameterForSlider (juce::Slider* slider) const;

    /** Sets a parameter from a value in its plain units (no gesture: the caller opens one). */
    void setParameterFromRealValue (juce::AudioProcessorParameter* parameter, float value);

    /** Replaces the operating-system dialogs (tests answer them without a user). */
    void setDialogs (std::unique_ptr<orvanta::WindowDialogs> replacement);

    //==============================================================================
    LunaportAudioProcessor& processor;
    bool presetNamePending = false;
    juce::Image backgroundImage;
    orvanta::TQ_ScaledImage pluginBackground;
    std::unique_ptr<pluginLookAndFeel> windowLookAndFeel;
    orvanta::TQ_NewAboutComponent aboutOverlay;
    orvanta::TQ_SettingsWindow settingsWindow;
    std::unique_ptr<juce::Drawable> logo;
    orvanta::TQ_ComboBox mainMenu;
    std::array<std::unique_ptr<TQ_TextButton>, 7> presetButtons;
    orvanta::TQ_PresetMenu presetMenu;
    juce::Label versionLabel;
    std::array<std::unique_ptr<orvanta::FilmStripKnob>, 10> filmStripKnobs;
    std::array<std::unique_ptr<TQ_Animation>, 4> animations;
    std::array<orvanta::TQ_ImageButton, 14> imageButtons;
    std::array<std::unique_ptr<orvanta::TQ_ColorKnob>, 6> colourKnobs;
    std::unique_ptr<orvanta::TQ_VX417_AgeKnob> ageKnob;
    std::array<TQ_ResizableLabel, 7> captionLabels;
    std::unique_ptr<TQ_TextButton> fullStereoButton;
    std::unique_ptr<TQ_TextButton> echoOnlyButton;
    juce::Array<orvanta::FilmStripKnob*> knobList;
    juce::Array<TQ_Animation*> animationList;
    juce::Array<orvanta::TQ_ImageButton*> imageButtonList;
    juce::Array<orvanta::TQ_ColorKnob*> colourKnobList;
    std::unique_ptr<orvanta::TQ_NewsFeedComponent> newsButton;
    bool newsCopied = false;
    bool readStateSaved = false;
    juce::String shownPresetName;
    /** The playing preset's change count when the menu last showed it. */
    juce::uint32 shownPresetChange = 0;
    juce::Random randomiser;

    juce::int32 bottomBarHeight = orvanta::layout::bottomBarHeight;
    juce::int32 designWidth = orvanta::layout::designWidth;
    juce::int32 designHeight = orvanta::layout::designHeight;
    juce::int32 defaultWidth = orvanta::layout::defaultEditor.width;
    juce::int32 defaultHeight = orvanta::layout::defaultEditor.height;
    juce::int32 smallWidth = orvanta::layout::smallEditor.width;
    juce::int32 smallHeight = orvanta::layout::smallEditor.height;
    juce::int32 bigWidth = orvanta::layout::bigEditor.width;
    juce::int32 bigHeight = orvanta::layout::bigEditor.height;

    juce::Colour panelColour { orvanta::windowcontrols::panelColour };
    juce::Colour textColour { orvanta::windowcontrols::textColour };
    juce::Colour backgroundColour { orvanta::windowcontrols::backgroundColour };

    /** The version shown beside the preset menu. */
    static juce::String versionText();

private:
    // Construction steps (WindowConstruction.cpp).
    void buildMainMenu();
    void buildPresetMenu();
    void buildPresetButtons();
    void buildVersionLabel();
    void buildNewsButton();
    void buildDisplays();
    void buildFilmStripKnobs();
    void buildImageButtons();
    void buildBottomBarKnobs();
    void buildCaptions();
    void buildRoutingToggles();
    void restoreLocks();
    std::unique_ptr<TQ_TextButton> makeTextButton (const char* name, const juce::String& text,
                                                  juce::Colour offColour, juce::Colour onColour);

    /** The icon font or the bold font of a header button, at `height`. */
    static juce::Font fontFor (orvanta::windowcontrols::Glyph face, float height);

    // Layout steps (WindowPlacement.cpp).
    void placeLogo();
    void placeHeader();
    void placeBackground();
    void placeStripControls();
    void placeImageButtons();
    void placeBottomBar();

    // The preset that plays and its choice (PresetChoice.cpp).

    /** The preset that plays; one restored by its name alone is first looked up in the
        lists (the one entry of that name, else none). */
    LunaportAudioProcessor::PlayingPreset playingPreset();

    /** The entry of the file that plays in the lists as they stand, or noEntry. */
    int playingEntry();

    /** The file of entry `index`, or File() when the index is outside the lists or the path
        is not absolute. */
    juce::File entryFile (int index) const;

    /** Makes the menu show the preset that plays, with its modified mark (no loading). */
    void showPlayingPreset();

    /** Scans the presets folder of the settings again and shows the preset that plays. */
    void rescanPresetFolder();

    /** After a change of the playing preset made elsewhere (a host restore): shows it. */
    void followPlayingPreset();

    /** The user chose entry `index` of the lists: loads it unless it is the one that plays. */
    void choosePresetEntry (int index);

    /** From entry `from` (or noEntry), loads the next entry in the direction whose file
        loads, passing over those that do not and naming them in one message; stops at the
        entry that plays. */
    void stepThroughPresets (int from, bool backwards);

    /** Tells the user which preset files were not loaded, and whether another one was. */
    void tellPresetsNotLoaded (const juce::Array<juce::File>& files, bool anotherLoaded);

    // Button actions (PresetButtons.cpp).
    void previousPreset();
    void nextPreset();
    void savePreset();
    void savePresetAs (const juce::File& chosen);
    void writePresetFile (juce::File file);
    void deletePlayingPreset();
    void deleteConfirmed (const juce::File& file);
    void randomizeParameters();
    void resetPreset();
    void resetConfirmed (const juce::File& file);
    void chooseDelayProgram (int program);
    void toggleSwitch (int parameterIndex);
    void markPresetModified (bool modified);

    // Refresh steps (WindowRefresh.cpp).
    void synchroniseLocks();
    void refreshNewsfeed();
    void clearAllLocks();
    void refreshControls();
    void refreshHelpTexts();
    void refreshBottomBar();

    TQ_NewFloatParameter& parameter (int index) const;
    orvanta::ColourKnobBase* bottomBarKnob (int index) const;

    std::unique_ptr<orvanta::WindowDialogs> dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TQ_Lunaport_Window)
};
