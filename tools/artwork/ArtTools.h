#pragma once

// Small drawing helpers shared by the artwork painters: pictures with alpha, blur,
// soft shadows, printed text, per-pixel shading, the knobs' sweep and the unit
// conversion between the window's design space and the front-panel picture.

#include <juce_graphics/juce_graphics.h>

#include "editor/WindowLayout.h"

namespace art
{
using namespace juce;

// The two text faces of the product, loaded from the installed TrueType files.
struct Typefaces
{
    Typeface::Ptr regular, bold;

    Font regularFont (float height) const { return Font (regular).withHeight (height); }
    Font boldFont (float height) const    { return Font (bold).withHeight (height); }
};

// Colours of the product's finish.
namespace palette
{
    inline const Colour ink         { 0xffe9e2cf };   // cream silkscreen
    inline const Colour inkDim      { 0xffb9b3a2 };
    inline const Colour plate       { 0xff2d2f2f };   // painted faceplate
    inline const Colour headerBar   { 0xff18191a };
    inline const Colour amberLit    { 0xffffb13b };
    inline const Colour redLit      { 0xffff4b2b };
    inline const Colour greenLit    { 0xff9cf26a };
}

// Picture pixels per design unit of the window (3840 / 2264).
constexpr float pxPerUnit = 1.0f / orvanta::layout::artworkScale;

inline float toPx (float units) { return units * pxPerUnit; }

inline Rectangle<float> toPx (const orvanta::layout::Rect& r)
{
    return { toPx ((float) r.x), toPx ((float) r.y), toPx ((float) r.w), toPx ((float) r.h) };
}

// A knob's turn, shared by the knob strips and the scales printed around them: 300 degrees,
// starting 150 degrees anticlockwise from straight up.
constexpr float sweepStart = -MathConstants<float>::pi * 150.0f / 180.0f;
constexpr float sweep      =  MathConstants<float>::pi * 300.0f / 180.0f;

// The point `radius` away from `c` at `angle` (radians, clockwise from straight up).
inline Point<float> polar (Point<float> c, float radius, float angle)
{
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

inline orvanta::layout::Rect place (const char* key) { return orvanta::layout::boundsOf (key); }

Image makeImage (int width, int height);

/** A film strip of the picture's size: `paintFrame (g, frame)` draws each frame at the
    origin, clipped to that frame. */
template <typename PaintFrame>
Image paintStrip (const orvanta::PictureSpec& spec, PaintFrame&& paintFrame)
{
    const int fw = spec.frameWidth(), fh = spec.frameHeight();
    auto strip = makeImage (spec.width, spec.height);
    Graphics g (strip);

    for (int frame = 0; frame < spec.frames; ++frame)
    {
        Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * fh, fw, fh);
        g.setOrigin (0, frame * fh);
        paintFrame (g, frame);
    }

    return strip;
}

// Box blur applied three times (close to a Gaussian), in place, on an ARGB picture.
void blur (Image& image, int radius);

// A soft shadow of everything drawn by `drawShape` in black: rendered into its own layer,
// blurred and composited at `opacity`, offset by (dx, dy).
void drawSoftShadow (Graphics& g, Rectangle<int> area, float dx, float dy, int radius, float opacity,
                     const std::function<void (Graphics&)>& drawShape, Colour colour = Colours::black);

// Text printed on the panel: ink with a faint dark halo below it so it sits on the paint.
void printText (Graphics& g, const String& text, const Font& font, Rectangle<float> area,
                Justification just, Colour ink = palette::ink, float tracking = 0.0f);

// Text laid out with extra letter spacing (as a fraction of the font height).
void drawTrackedText (Graphics& g, const String& text, const Font& font, Rectangle<float> area,
                      Justification just, float tracking);

// Width of `text` with tracking, in pixels.
float trackedWidth (const String& text, const Font& font, float tracking);

// Deterministic noise.
float hashNoise (int x, int y, uint32 seed);          // -1 .. 1
float valueNoise1D (float x, uint32 seed);            // smooth, -1 .. 1

// Writes every pixel of `area` with `shade(x, y)`, where the result is blended over what
// is there with the alpha of `mask` (a same-sized single-channel or ARGB coverage image).
void shadePixels (Image& target, const Image& mask, Point<int> maskOrigin,
                  const std::function<PixelARGB (int x, int y)>& shade);

// Spun-metal disc colour at an angle (radians) and radius fraction, lit from above-left.
Colour spunMetal (float angle, float radiusFraction, Colour tint, float ringNoise);

} // namespace art
