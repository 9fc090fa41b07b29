#pragma once

// What the main window builds, in the order it builds it: component names, pictures, bound
// parameters, texts and colours of every control. Where each control sits is in
// editor/WindowLayout.h; this file says what it is and what it drives.

#include "processor/ParameterTable.h"
#include "resources/PictureTable.h"

#include <array>
#include <cstdint>

namespace orvanta::windowcontrols
{

// The window's colour theme.
inline constexpr std::uint32_t panelColour      = 0xff3f3f3f;   // popups, bubbles, main menu text
inline constexpr std::uint32_t textColour       = 0xffebecec;   // texts, highlights, knob fill, logo
inline constexpr std::uint32_t backgroundColour = 0xff171819;   // window fill, bottom-bar knob faces

//==============================================================================
// Text buttons of the header (presetButtons, in this order).
enum class Glyph { icon, bold };

struct TextButtonSpec
{
    const char* name;
    const char* text;        // UTF-8; the icon font's private-use glyphs for the preset buttons
    Glyph face;
    float fontHeight;        // construction font; the layout replaces it (layoutFontHeight)
    float layoutFontHeight;
    const char* helpText;
};

inline constexpr std::array<TextButtonSpec, 7> presetButtons {{
    { "prevButton",  "\xef\x83\x99", Glyph::icon, 18.0f, 36.0f, "Previous Preset" },   // U+F0D9
    { "nextButton",  "\xef\x83\x9a", Glyph::icon, 18.0f, 36.0f, "Next Preset" },       // U+F0DA
    { "saveButton",  "\xef\x83\x87", Glyph::icon, 16.0f, 28.0f, "Save Preset" },       // U+F0C7
    { "delButton",   "\xef\x80\x8d", Glyph::icon, 16.0f, 28.0f, "Delete Preset" },     // U+F00D
    { "randButton",  "\xef\x81\xb4", Glyph::icon, 15.0f, 24.0f, "Randomize" },         // U+F074
    { "resetButton", "\xef\x80\x9e", Glyph::icon, 15.0f, 24.0f, "Reset Preset" },      // U+F01E
    { "hqButton",    "HQ",           Glyph::bold, 15.0f, 24.0f, "Oversampling" },
}};

enum PresetButton : int { prevButton, nextButton, saveButton, delButton, randButton, resetButton, hqButton };

// The two routing toggles of the bottom bar (framed, regular 18 from the layout on).
struct ToggleSpec
{
    const char* name;
    const char* text;
    int parameter;
};

inline constexpr std::array<ToggleSpec, 2> routingToggles {{
    { "fullStereoButton", "FULL STEREO", ParamIndex::kFSTEREO },
    { "echoOnlyButton",   "ECHO ONLY",   ParamIndex::kEONLY },
}};

inline constexpr float toggleFontHeight = 18.0f;
inline constexpr float captionFontHeight = 20.0f;
inline constexpr float versionFontHeight = 20.0f;

//==============================================================================
// Film-strip displays (animations, in this order).
struct DisplaySpec
{
    const char* name;
    PictureId strip;
    int frames;
    double minimum, maximum, interval;
};

inline constexpr std::array<DisplaySpec, 4> displays {{
    { "meterAnimation",    PictureId::meterDisplay,   5, -30.0, 0.0, 0.25 },
    { "programAnimation",  PictureId::programDisplay, 8, 0.0, 1.0, 0.14285714285714285 },
    { "dryEchoAnimation",  PictureId::dryEchoDisplay, 4, 0.0, 1.0, 1.0 / 3.0 },
    { "powerLedAnimation", PictureId::powerLight,     2, 0.0, 1.0, 1.0 },
}};

enum Display : int { meterAnimation, programAnimation, dryEchoAnimation, powerLedAnimation };

//==============================================================================
// Film-strip knobs (filmStripKnobs, in this order; also the order in which a slider is
// looked up for its parameter).
struct KnobSpec
{
    const char* name;
    PictureId strip;
    int parameter;
};

inline constexpr std::array<KnobSpec, 10> filmStripKnobs {{
    { "inputLevelSlider", PictureId::inputKnob, ParamIndex::kINLEV },
    { "lfCutSlider",      PictureId::cutKnob,   ParamIndex::kLFCUT },
    { "hfCutSlider",      PictureId::cutKnob,   ParamIndex::kHFCUT },
    { "directSlider",     PictureId::tapKnob,   ParamIndex::kDIRECT },
    { "tap12Slider",      PictureId::tapKnob,   ParamIndex::kTAP12 },
    { "tap34Slider",      PictureId::tapKnob,   ParamIndex::kTAP34 },
    { "tap56Slider",      PictureId::tapKnob,   ParamIndex::kTAP56 },
    { "tap78Slider",      PictureId::tapKnob,   ParamIndex::kTAP78 },
    { "fbkSlider",        PictureId::echoKnob,  ParamIndex::kFBK },
    { "echoSlider",       PictureId::echoKnob,  ParamIndex::kETIME },
}};

//==============================================================================
// Image buttons (imageButtons, in this order): eight delay-program click areas, then the
// switches. A switch with pictures shows its down picture while on.
struct ImageButtonSpec
{
    const char* name;
    PictureId normal;
    PictureId down;
    bool helpBubble;
    int parameter;           // the parameter the button sets or toggles
};

inline constexpr std::array<ImageButtonSpec, 14> imageButtons {{
    { "delayProgramButton0", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "delayProgramButton1", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "delayProgramButton2", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "delayProgramButton3", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "delayProgramButton4", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "delayProgramButton5", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "delayProgramButton6", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "delayProgramButton7", PictureId::none, PictureId::none, false, ParamIndex::kDELPROG },
    { "dryMixButton",        PictureId::none, PictureId::none, true, ParamIndex::kDRYMIX },
    { "revEchoButton",       PictureId::none, PictureId::none, true, ParamIndex::kEREVMODE },
    { "echoRevProgButton",   PictureId::programSwitchNormal, PictureId::programSwitchDown, true,  ParamIndex::kPROGSW },
    { "revProgramButton",    PictureId::reverbSwitchNormal,  PictureId::reverbSwitchDown,  true,  ParamIndex::kREVPROG },
    { "syncButton",          PictureId::syncSwitchNormal,    PictureId::syncSwitchDown,    true,  ParamIndex::kSYNC },
    { "powerButton",         PictureId::powerSwitchNormal,   PictureId::powerSwitchDown,   false, ParamIndex::kPOWER },
}};

inline constexpr int delayProgramCount = 8;
inline constexpr int delayProgramRadioGroup = 123456;
inline constexpr float imageButtonHelpFontHeight = 20.0f;

enum ImageButton : int
{
    dryMixButton = delayProgramCount,
    revEchoButton,
    echoRevProgButton,
    revProgramButton,
    syncButton,
    powerButton
};

//==============================================================================
// The bottom bar: six colour knobs, then the age knob, each with the caption beside it.
// The constructor's caption text differs from the refresh's for the trimmer knob.
struct BottomKnobSpec
{
    int parameter;
    const char* constructionCaption;
    const char* caption;                  // the fixed caption shown from the first refresh on
    bool captionJustifiedRight;
};

inline constexpr std::array<BottomKnobSpec, 7> bottomKnobs {{
    { ParamIndex::kIGAIN, "INPUT",     "INPUT",       true },
    { ParamIndex::kOGAIN, "OUTPUT",    "OUTPUT",      false },
    { ParamIndex::kMIX,   "MIX",       "MIX",         false },
    { ParamIndex::kDEXT,  "DELAY EXT", "DELAY EXT",   false },
    { ParamIndex::kDUCK,  "DUCKING",   "DUCKING",     false },
    { ParamIndex::kTGC,   "FBK GAIN",  "FBK TRIMMER", false },
    { ParamIndex::kAGE,   "AGE",       "AGE",         false },
}};

inline constexpr int colourKnobCount = 6;   // the seventh row is the age knob

//==============================================================================
// Parameters the randomizer never touches.
inline constexpr std::array<int, 12> randomizerExclusions {{
    ParamIndex::kHQ, ParamIndex::kPOWER, ParamIndex::kFSTEREO, ParamIndex::kDEXT,
    ParamIndex::kDUCK, ParamIndex::kEONLY, ParamIndex::kIGAIN, ParamIndex::kOGAIN,
    ParamIndex::kMIX, ParamIndex::kTGC, ParamIndex::kAGE, ParamIndex::kBRKTAP,
}};

constexpr bool isRandomizerExcluded (int parameterIndex) noexcept
{
    for (auto excluded : randomizerExclusions)
        if (excluded == parameterIndex)
            return true;

    return false;
}

} // namespace orvanta::windowcontrols
