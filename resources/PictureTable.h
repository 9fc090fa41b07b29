#pragma once

// Every picture the front panel shows: its file in the generated artwork, the name under
// which it is compiled into the plug-in (juceaide turns "knob_tap.png" into "knob_tap_png"),
// its pixel size and how many frames are stacked vertically in it.
//
// The artwork generator (tools/artwork) renders exactly these files; the window layout
// (editor/WindowLayout.h) refers to them by PictureId. Plain constexpr data, no JUCE needed.

#include <array>
#include <cstddef>
#include <string_view>

namespace orvanta
{

enum class PictureId
{
    none,
    frontPanel,
    inputKnob,
    cutKnob,
    tapKnob,
    echoKnob,
    meterDisplay,
    programDisplay,
    dryEchoDisplay,
    powerLight,
    programSwitchNormal,
    programSwitchDown,
    reverbSwitchNormal,
    reverbSwitchDown,
    syncSwitchNormal,
    syncSwitchDown,
    powerSwitchNormal,
    powerSwitchDown,
    aboutLogo,
    vectorLogo
};

struct PictureSpec
{
    PictureId id;
    const char* fileName;     // file written by the generator
    const char* resourceName; // name in the BinaryData namespace
    int width;                // whole picture, pixels (0 for the vector logo)
    int height;
    int frames;               // frames stacked vertically; 1 for a still picture

    constexpr int frameWidth() const noexcept  { return width; }
    constexpr int frameHeight() const noexcept { return frames > 0 ? height / frames : 0; }
    constexpr bool isVector() const noexcept   { return width == 0; }
};

inline constexpr std::array<PictureSpec, 19> pictureTable {{
    { PictureId::frontPanel,          "front_panel.png",           "front_panel_png",           3840,  1226,   1 },
    { PictureId::inputKnob,           "knob_input.png",            "knob_input_png",             176, 22144, 128 },
    { PictureId::cutKnob,             "knob_cut.png",              "knob_cut_png",               131, 16512, 128 },
    { PictureId::tapKnob,             "knob_tap.png",              "knob_tap_png",               177, 22144, 128 },
    { PictureId::echoKnob,            "knob_echo.png",             "knob_echo_png",              177, 22144, 128 },
    { PictureId::meterDisplay,        "display_meter.png",         "display_meter_png",          482,   935,   5 },
    { PictureId::programDisplay,      "display_program.png",       "display_program_png",       1041,   944,   8 },
    { PictureId::dryEchoDisplay,      "display_dry_echo.png",      "display_dry_echo_png",       265,   788,   4 },
    { PictureId::powerLight,          "display_power_light.png",   "display_power_light_png",     83,    84,   2 },
    { PictureId::programSwitchNormal, "switch_program_normal.png", "switch_program_normal_png",  150,   170,   1 },
    { PictureId::programSwitchDown,   "switch_program_down.png",   "switch_program_down_png",    150,   170,   1 },
    { PictureId::reverbSwitchNormal,  "switch_reverb_normal.png",  "switch_reverb_normal_png",   150,   111,   1 },
    { PictureId::reverbSwitchDown,    "switch_reverb_down.png",    "switch_reverb_down_png",     150,   111,   1 },
    { PictureId::syncSwitchNormal,    "switch_sync_normal.png",    "switch_sync_normal_png",     150,   110,   1 },
    { PictureId::syncSwitchDown,      "switch_sync_down.png",      "switch_sync_down_png",       150,   110,   1 },
    { PictureId::powerSwitchNormal,   "switch_power_normal.png",   "switch_power_normal_png",    150,   110,   1 },
    { PictureId::powerSwitchDown,     "switch_power_down.png",     "switch_power_down_png",      150,   110,   1 },
    { PictureId::aboutLogo,           "about_logo.png",            "about_logo_png",             165,    32,   1 },
    { PictureId::vectorLogo,          "logo.svg",                  "logo_svg",                     0,     0,   1 },
}};

// The spec of one picture; PictureId::none gives an all-zero entry.
constexpr PictureSpec pictureSpec (PictureId id) noexcept
{
    for (const auto& p : pictureTable)
        if (p.id == id)
            return p;

    return { PictureId::none, "", "", 0, 0, 0 };
}

// The three embedded fonts. The two text faces are the PT Sans design renamed to the
// family "My Font" by the build (see tools/artwork/FontRenamer.cpp); the icon font is
// FontAwesome 4.7 as installed.
struct FontSpec
{
    const char* fileName;
    const char* resourceName;
};

inline constexpr FontSpec regularFontFile { "font_regular.ttf",        "font_regular_ttf" };
inline constexpr FontSpec boldFontFile    { "font_bold.ttf",           "font_bold_ttf" };
inline constexpr FontSpec iconFontFile    { "fontawesome_webfont.ttf", "fontawesome_webfont_ttf" };

inline constexpr const char* textFontFamily = "My Font";

} // namespace orvanta
