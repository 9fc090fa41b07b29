#pragma once

// Composes the front panel the way the main window shows it - the scaled panel picture,
// every film-strip control at a chosen frame, the switch pictures - at any editor width.
// Used by the generator's preview mode and by the review pictures of the resource tests.
// Only juce_graphics; drawing goes through the same image transforms the window uses.

#include <juce_graphics/juce_graphics.h>

#include "controls/FilmStrip.h"
#include "editor/WindowLayout.h"

#include <functional>

namespace orvanta::preview
{

struct PanelState
{
    float knobProportion = 0.5f;   // all ten film-strip knobs
    int meterFrame = 3;
    int programFrame = 2;
    int dryEchoFrame = 1;
    bool powerOn = true;
    bool programUpper = false;
    bool reverbLong = true;
    bool syncOn = false;
};

using PictureLoader = std::function<juce::Image (PictureId)>;

// Draws one frame of a strip of `frames` frames into `r`, as the window's film-strip controls do.
inline void drawStripFrame (juce::Graphics& g, const juce::Image& strip, int frames, int frame, const layout::Rect& r)
{
    if (! strip.isValid())
        return;

    g.setOpacity (1.0f);
    filmstrip::drawFrame (g, strip, frame, strip.getWidth(), filmstrip::frameHeightOf (strip, frames), { r.x, r.y, r.w, r.h });
}

// Draws the window's content in design units (2264 x 802) into `g`.
inline void paintPanel (juce::Graphics& g, const PictureLoader& load, const PanelState& state,
                        const std::function<void (juce::Graphics&)>& paintExtras = {})
{
    using namespace juce;

    g.fillAll (Colour (0xff171819));

    {
        Graphics::ScopedSaveState s (g);
        g.addTransform (AffineTransform::scale (layout::artworkScale));
        g.drawImageTransformed (load (PictureId::frontPanel), {});
    }

    for (const auto& p : layout::windowLayout)
    {
        if (p.kind == layout::Kind::filmStripKnob)
        {
            const int frames = pictureSpec (p.picture).frames;
            drawStripFrame (g, load (p.picture), frames, filmstrip::frameIndexFor (frames, state.knobProportion), p.bounds);
        }
        else if (p.kind == layout::Kind::display)
        {
            const auto spec = pictureSpec (p.picture);
            int frame = 0;

            switch (p.picture)
            {
                case PictureId::meterDisplay:   frame = state.meterFrame; break;
                case PictureId::programDisplay: frame = state.programFrame; break;
                case PictureId::dryEchoDisplay: frame = state.dryEchoFrame; break;
                case PictureId::powerLight:     frame = state.powerOn ? 1 : 0; break;
                default: break;
            }

            drawStripFrame (g, load (p.picture), spec.frames, frame, p.bounds);
        }
        else if (p.kind == layout::Kind::imageButton && p.picture != PictureId::none)
        {
            const std::string_view key (p.key);
            const bool on = key == "echoRevProgButton" ? state.programUpper
                          : key == "revProgramButton"  ? state.reverbLong
                          : key == "syncButton"        ? state.syncOn
                          : state.powerOn;
            const auto image = load (on ? p.downPicture : p.picture);

            if (image.isValid())
            {
                // The image button keeps the picture's proportions, centred in its bounds.
                const auto area = Rectangle<int> (p.bounds.x, p.bounds.y, p.bounds.w, p.bounds.h).toFloat();
                const auto placed = RectanglePlacement (RectanglePlacement::centred)
                                        .appliedTo (image.getBounds().toFloat(), area);
                g.setOpacity (1.0f);
                g.drawImage (image, placed);
            }
        }
    }

    if (paintExtras)
        paintExtras (g);
}

// The panel as the editor shows it at `width` pixels wide.
inline juce::Image renderAtWidth (int width, const PictureLoader& load, const PanelState& state,
                                  const std::function<void (juce::Graphics&)>& paintExtras = {})
{
    using namespace juce;
    const float scale = (float) width / (float) layout::designWidth;
    Image image (Image::ARGB, width, roundToInt ((float) layout::designHeight * scale), true, SoftwareImageType());
    Graphics g (image);
    g.addTransform (AffineTransform::scale (scale));
    paintPanel (g, load, state, paintExtras);
    return image;
}

} // namespace orvanta::preview
