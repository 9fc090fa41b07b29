#pragma once

// Where every control of the main window sits, in the window's fixed design space of
// 2264 x 802 units (the editor scales the whole window). One table serves two readers:
// the main window lays its controls out from it, and the artwork generator engraves the
// front panel (captions, scales, bezels) around the same rectangles, so the two cannot
// drift apart. Plain constexpr data; no JUCE needed.
//
// Film-strip controls take their size from their picture: the frame size times the
// artwork scale, truncated toward zero, exactly as the window computes it.

#include "resources/PictureTable.h"

#include <array>
#include <string_view>

namespace orvanta::layout
{

inline constexpr int designWidth  = 2264;
inline constexpr int designHeight = 802;
inline constexpr int bottomBarHeight = 80;

// The editor's three sizes (the main menu's "Size" entries), about a third, a half and three
// quarters of the design space. The small and big ones are also the limits of resizing.
struct EditorSize
{
    int width = 0, height = 0;
};

inline constexpr EditorSize smallEditor   { 754, 267 };
inline constexpr EditorSize defaultEditor { 1132, 401 };
inline constexpr EditorSize bigEditor     { 1698, 601 };

// The front-panel picture is 3840 px wide and is drawn at this scale (the float nearest
// 2264 / 3840), so it spans the window's width and ends 722.8 units down.
inline constexpr float artworkScale = 0.58958334f;

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;

    constexpr int right() const noexcept   { return x + w; }
    constexpr int bottom() const noexcept  { return y + h; }
    constexpr float centreX() const noexcept { return (float) x + (float) w * 0.5f; }
    constexpr float centreY() const noexcept { return (float) y + (float) h * 0.5f; }
    constexpr bool operator== (const Rect& o) const noexcept { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

enum class Kind
{
    overlay,      // the about box layer
    logo,         // the vector logo's target rectangle (the logo keeps its proportions inside it)
    background,   // the scaled front-panel picture; bounds in the picture's own pixels
    comboBox,
    textButton,
    newsButton,
    label,
    filmStripKnob,
    display,
    imageButton,
    colourKnob,
    ageKnob,
    caption
};

struct Placement
{
    const char* key;          // unique; equals the component name when `named` is set
    bool named;               // the control carries `key` as its component name
    Kind kind;
    Rect bounds;              // design units (the background: picture pixels)
    PictureId picture;        // strip or normal picture; none when it draws nothing of its own
    PictureId downPicture;    // the switches' picture while on
};

// The size of a control that shows one frame of `id`, scaled like the artwork.
constexpr Rect stripBounds (int x, int y, PictureId id) noexcept
{
    const auto spec = pictureSpec (id);
    return { x, y, (int) ((float) spec.frameWidth() * artworkScale), (int) ((float) spec.frameHeight() * artworkScale) };
}

namespace detail
{
    constexpr Placement control (const char* key, Kind kind, Rect r, PictureId pic = PictureId::none, PictureId down = PictureId::none)
    {
        return { key, true, kind, r, pic, down };
    }

    constexpr Placement unnamed (const char* key, Kind kind, Rect r)
    {
        return { key, false, kind, r, PictureId::none, PictureId::none };
    }

    constexpr Placement strip (const char* key, Kind kind, int x, int y, PictureId pic)
    {
        return { key, true, kind, stripBounds (x, y, pic), pic, PictureId::none };
    }

    // Bottom bar: every knob sits at y0 = 746 and is 32 units square; each caption is
    // centred vertically on its knob (746 + 16 - 20 = 742).
    inline constexpr int barY = designHeight - bottomBarHeight + 24;
    inline constexpr int captionY = barY + 32 / 2 - 40 / 2;
}

inline constexpr std::array<Placement, 49> windowLayout {{
    detail::unnamed ("aboutOverlay", Kind::overlay, { 0, 0, designWidth, designHeight }),
    { "logo", false, Kind::logo, { 24, 24, 206, 60 }, PictureId::vectorLogo, PictureId::none },

    // Header row: the preset menu in the middle, its buttons beside it.
    detail::control ("logoMenu",      Kind::comboBox,   { 24, 24, 206, 60 }),
    detail::control ("presetMenu",    Kind::comboBox,   { 907, 16, 450, 54 }),
    detail::control ("prevButton",    Kind::textButton, { 853, 16, 54, 54 }),
    detail::control ("nextButton",    Kind::textButton, { 1357, 16, 54, 54 }),
    detail::control ("saveButton",    Kind::textButton, { 1411, 16, 54, 54 }),
    detail::control ("delButton",     Kind::textButton, { 1465, 16, 54, 54 }),
    detail::control ("resetButton",   Kind::textButton, { 799, 16, 54, 54 }),
    detail::control ("randButton",    Kind::textButton, { 745, 16, 54, 54 }),
    detail::control ("hqButton",      Kind::textButton, { 691, 14, 54, 54 }),
    detail::unnamed ("newsButton",    Kind::newsButton, { 1499, 4, 80, 80 }),
    detail::control ("pluginVersion", Kind::label,      { 1740, 16, 500, 54 }),

    { "Plugin BG", true, Kind::background, { 0, 0, 3840, 1226 }, PictureId::frontPanel, PictureId::none },

    // Displays.
    detail::strip ("meterAnimation",    Kind::display, 192, 588, PictureId::meterDisplay),
    detail::strip ("programAnimation",  Kind::display, 730, 588, PictureId::programDisplay),
    detail::strip ("dryEchoAnimation",  Kind::display, 1618, 372, PictureId::dryEchoDisplay),
    detail::strip ("powerLedAnimation", Kind::display, 1902, 632, PictureId::powerLight),

    // Film-strip knobs.
    detail::strip ("inputLevelSlider", Kind::filmStripKnob, 198, 312, PictureId::inputKnob),
    detail::strip ("lfCutSlider",      Kind::filmStripKnob, 356, 324, PictureId::cutKnob),
    detail::strip ("hfCutSlider",      Kind::filmStripKnob, 478, 324, PictureId::cutKnob),
    detail::strip ("directSlider",     Kind::filmStripKnob, 652, 312, PictureId::tapKnob),
    detail::strip ("tap12Slider",      Kind::filmStripKnob, 848, 312, PictureId::tapKnob),
    detail::strip ("tap34Slider",      Kind::filmStripKnob, 1034, 312, PictureId::tapKnob),
    detail::strip ("tap56Slider",      Kind::filmStripKnob, 1230, 312, PictureId::tapKnob),
    detail::strip ("tap78Slider",      Kind::filmStripKnob, 1420, 312, PictureId::tapKnob),
    detail::strip ("fbkSlider",        Kind::filmStripKnob, 1858, 312, PictureId::echoKnob),
    detail::strip ("echoSlider",       Kind::filmStripKnob, 1772, 512, PictureId::echoKnob),

    // Image buttons. The program, dry-mix and reverb/echo buttons are bare click areas
    // over the displays beneath them; the four switches show their own pictures.
    detail::control ("delayProgramButton0", Kind::imageButton, { 742, 598, 73, 35 }),
    detail::control ("delayProgramButton1", Kind::imageButton, { 818, 598, 73, 35 }),
    detail::control ("delayProgramButton2", Kind::imageButton, { 892, 598, 73, 35 }),
    detail::control ("delayProgramButton3", Kind::imageButton, { 966, 598, 73, 35 }),
    detail::control ("delayProgramButton4", Kind::imageButton, { 1040, 598, 73, 35 }),
    detail::control ("delayProgramButton5", Kind::imageButton, { 1114, 598, 73, 35 }),
    detail::control ("delayProgramButton6", Kind::imageButton, { 1188, 598, 73, 35 }),
    detail::control ("delayProgramButton7", Kind::imageButton, { 1262, 598, 73, 35 }),
    detail::control ("dryMixButton",        Kind::imageButton, { 1624, 412, 73, 35 }),
    detail::control ("revEchoButton",       Kind::imageButton, { 1698, 412, 73, 35 }),
    detail::control ("echoRevProgButton",   Kind::imageButton, { 600, 588, 88, 100 }, PictureId::programSwitchNormal, PictureId::programSwitchDown),
    detail::control ("revProgramButton",    Kind::imageButton, { 1382, 594, 88, 65 },  PictureId::reverbSwitchNormal,  PictureId::reverbSwitchDown),
    detail::control ("syncButton",          Kind::imageButton, { 1524, 594, 88, 64 },  PictureId::syncSwitchNormal,    PictureId::syncSwitchDown),
    detail::control ("powerButton",         Kind::imageButton, { 1984, 594, 88, 64 },  PictureId::powerSwitchNormal,   PictureId::powerSwitchDown),

    // Bottom bar (below the artwork). Colour knobs and captions carry no component names.
    detail::unnamed ("colourKnob1", Kind::colourKnob, { 108,  detail::barY, 32, 32 }),   // IGAIN
    detail::unnamed ("colourKnob2", Kind::colourKnob, { 2064, detail::barY, 32, 32 }),   // OGAIN
    detail::unnamed ("colourKnob3", Kind::colourKnob, { 1944, detail::barY, 32, 32 }),   // MIX
    detail::unnamed ("colourKnob4", Kind::colourKnob, { 1684, detail::barY, 32, 32 }),   // DEXT
    detail::unnamed ("colourKnob5", Kind::colourKnob, { 1804, detail::barY, 32, 32 }),   // DUCK
    detail::unnamed ("colourKnob6", Kind::colourKnob, { 1564, detail::barY, 32, 32 }),   // TGC
    detail::unnamed ("ageKnob",     Kind::ageKnob,    { 1444, detail::barY, 32, 32 }),   // AGE
}};

// Captions of the bottom-bar knobs and the two text buttons there; a table of its own
// because captions come in the window's caption order (1 to 7).
inline constexpr std::array<Placement, 9> bottomBarTexts {{
    detail::unnamed ("caption1", Kind::caption, { 20,   detail::captionY, 80, 40 }),   // INPUT, right-justified
    detail::unnamed ("caption2", Kind::caption, { 2104, detail::captionY, 100, 40 }),  // OUTPUT
    detail::unnamed ("caption3", Kind::caption, { 1984, detail::captionY, 70, 40 }),   // MIX
    detail::unnamed ("caption4", Kind::caption, { 1724, detail::captionY, 70, 40 }),   // DELAY EXT
    detail::unnamed ("caption5", Kind::caption, { 1844, detail::captionY, 90, 40 }),   // DUCKING
    detail::unnamed ("caption6", Kind::caption, { 1604, detail::captionY, 70, 40 }),   // FBK TRIMMER
    detail::unnamed ("caption7", Kind::caption, { 1484, detail::captionY, 70, 40 }),   // AGE
    detail::control ("fullStereoButton", Kind::textButton, { 988,  detail::barY, 140, 32 }),
    detail::control ("echoOnlyButton",   Kind::textButton, { 1136, detail::barY, 140, 32 }),
}};

// Looks a control up by key in both tables; a null pointer when there is none.
constexpr const Placement* find (std::string_view key) noexcept
{
    for (const auto& p : windowLayout)
        if (key == p.key)
            return &p;

    for (const auto& p : bottomBarTexts)
        if (key == p.key)
            return &p;

    return nullptr;
}

// The rectangle of a control that must exist (a compile error in constant evaluation
// when the key is unknown).
constexpr Rect boundsOf (std::string_view key)
{
    const auto* p = find (key);
    return p != nullptr ? p->bounds : throw "unknown layout key";
}

} // namespace orvanta::layout
