/*
 * Pictures are blank software ARGB images whose pixels are edited in place through BitmapData.
 * Soft shadows and glows draw a shape into such a layer in one flat colour, blur it with three box
 * passes in each direction and composite it back, offset and faded. Printed text puts a blurred
 * dark copy of itself under the ink, and both copies are placed by the ink bounds of a tracked
 * glyph line. The noise, per-pixel shading and spun-metal helpers are pure functions of their
 * arguments, so the same inputs always give the same pixels.
 */
#include "ArtTools.h"

namespace art
{

// The final true clears the image to transparent, and the software type keeps its pixels in memory
// for the BitmapData access used by blur and shadePixels.
Image makeImage (int width, int height)
{
    Image image (Image::ARGB, width, height, true, SoftwareImageType());
    return image;
}

namespace
{
    // One horizontal and one vertical running-sum pass over premultiplied ARGB.
    void boxPass (Image::BitmapData& data, int radius, bool horizontal)
    {
        // length counts pixels along one pass and lines counts the rows or columns passed over:
        // horizontally over a 100 x 40 picture, that is 40 lines of 100.
        const int length = horizontal ? data.width : data.height;
        const int lines  = horizontal ? data.height : data.width;
        std::vector<uint32> sums (4, 0);
        std::vector<PixelARGB> line ((size_t) length);
        const int window = radius * 2 + 1;

        for (int l = 0; l < lines; ++l)
        {
            auto pixelAt = [&] (int i) -> PixelARGB* {
                return horizontal ? (PixelARGB*) data.getPixelPointer (i, l)
                                  : (PixelARGB*) data.getPixelPointer (l, i);
            };

            // The line is copied first because results are written back into the same pixels, and
            // the running sums must read only values not yet blurred.
            for (int i = 0; i < length; ++i)
                line[(size_t) i] = *pixelAt (i);

            uint32 a = 0, r = 0, gg = 0, b = 0;
            // Indices beyond the line clamp to its ends, so edge pixels repeat: with radius 2 the
            // first window holds pixels 0, 0, 0, 1 and 2.
            auto sample = [&] (int i) -> const PixelARGB& { return line[(size_t) jlimit (0, length - 1, i)]; };

            for (int i = -radius; i <= radius; ++i)
            {
                const auto& p = sample (i);
                a += p.getAlpha(); r += p.getRed(); gg += p.getGreen(); b += p.getBlue();
            }

            // Each output is the window mean (window = 2 * radius + 1). The sums then slide one
            // step by dropping sample i - radius and adding i + radius + 1. Unsigned wrap-around
            // in these differences cancels out, because every true sum stays between 0 and 255 *
            // window.
            for (int i = 0; i < length; ++i)
            {
                auto* dest = pixelAt (i);
                dest->setARGB ((uint8) (a / (uint32) window), (uint8) (r / (uint32) window),
                               (uint8) (gg / (uint32) window), (uint8) (b / (uint32) window));

                const auto& out = sample (i - radius);
                const auto& in  = sample (i + radius + 1);
                a  += (uint32) in.getAlpha() - out.getAlpha();
                r  += (uint32) in.getRed()   - out.getRed();
                gg += (uint32) in.getGreen() - out.getGreen();
                b  += (uint32) in.getBlue()  - out.getBlue();
            }
        }
    }
}

void blur (Image& image, int radius)
{
    // A zero or negative radius leaves the picture as it is.
    if (radius <= 0)
        return;

    Image::BitmapData data (image, Image::BitmapData::readWrite);

    // Each pass spreads a pixel by up to radius, so three passes reach 3 * radius away, which is
    // the margin drawSoftShadow leaves around its layer.
    for (int pass = 0; pass < 3; ++pass)
    {
        boxPass (data, radius, true);
        boxPass (data, radius, false);
    }
}

void drawSoftShadow (Graphics& g, Rectangle<int> area, float dx, float dy, int radius, float opacity,
                     const std::function<void (Graphics&)>& drawShape, Colour colour)
{
    // Room for the blur to spread: radius 4 gives a margin of 14, so the layer is 28 pixels wider
    // and taller than the area.
    const int margin = radius * 3 + 2;
    auto layerArea = area.expanded (margin);
    auto layer = makeImage (layerArea.getWidth(), layerArea.getHeight());

    {
        Graphics lg (layer);
        // Shifting the origin lets drawShape use the caller's coordinates. The colour is set
        // first, so shapes filled with the current colour come out in `colour`.
        lg.setOrigin (-layerArea.getX(), -layerArea.getY());
        lg.setColour (colour);
        drawShape (lg);
    }

    blur (layer, radius);
    // The opacity is left at 1 afterwards, whatever it was before.
    g.setOpacity (opacity);
    g.drawImageTransformed (layer, AffineTransform::translation ((float) layerArea.getX() + dx,
                                                                 (float) layerArea.getY() + dy));
    g.setOpacity (1.0f);
}

float trackedWidth (const String& text, const Font& font, float tracking)
{
    // The same tracked font that drawTrackedText lays out.
    return font.withExtraKerningFactor (tracking).getStringWidthFloat (text);
}

void drawTrackedText (Graphics& g, const String& text, const Font& font, Rectangle<float> area,
                      Justification just, float tracking)
{
    auto f = font.withExtraKerningFactor (tracking);
    GlyphArrangement glyphs;
    glyphs.addLineOfText (f, text, 0.0f, 0.0f);

    // The ink's own bounds: tracking after the last letter does not shift centred text.
    const auto bounds = glyphs.getBoundingBox (0, -1, false);

    // The height of the capitals is estimated as 72% of the ascent.
    const float ascent = f.getAscent();
    const float capHeight = ascent * 0.72f;
    float x = area.getX();

    // Centring uses the ink's width and its left bearing, bounds.getX(). Left-justified text
    // starts at area.getX() whatever its bearing.
    if (just.testFlags (Justification::horizontallyCentred))
        x = area.getCentreX() - bounds.getWidth() * 0.5f - bounds.getX();
    else if (just.testFlags (Justification::right))
        x = area.getRight() - bounds.getRight();

    // Vertically the capitals are centred in the area (accents and descenders hang out).
    float baseline = area.getCentreY() + capHeight * 0.5f;

    if (just.testFlags (Justification::top))
        baseline = area.getY() + capHeight;
    else if (just.testFlags (Justification::bottom))
        baseline = area.getBottom();

    // The glyphs were laid out with their baseline at (0, 0), so moving them by (x, baseline) puts
    // them exactly there.
    glyphs.moveRangeOfGlyphs (0, -1, x, baseline);
    glyphs.draw (g);
}

void printText (Graphics& g, const String& text, const Font& font, Rectangle<float> area,
                Justification just, Colour ink, float tracking)
{
    const auto h = font.getHeight();
    // The halo's blur radius is 6% of the font height, at least 1: height 20 gives 1, height 50
    // gives 3.
    const int radius = jmax (1, roundToInt (h * 0.06f));
    // The shadow layer extends 2h + 3 * radius to each side and h above and below, to hold tracked
    // text that runs past the area plus its blur.
    auto clip = area.expanded (h * 2.0f + (float) radius * 3.0f, h).getSmallestIntegerContainer();

    // The halo is drawn first, in the default black at 0.85 opacity and 5% of the height lower, so
    // the ink lands on top of it.
    drawSoftShadow (g, clip, 0.0f, h * 0.05f, radius, 0.85f,
                    [&] (Graphics& sg) { drawTrackedText (sg, text, font, area, just, tracking); });

    g.setColour (ink);
    drawTrackedText (g, text, font, area, just, tracking);
}

float hashNoise (int x, int y, uint32 seed)
{
    uint32 h = (uint32) x * 374761393u + (uint32) y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits are scaled to the range: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
    return (float) (h & 0xffffu) / 32767.5f - 1.0f;
}

float valueNoise1D (float x, uint32 seed)
{
    const auto i = (int) std::floor (x);
    const float f = x - (float) i;
    // Smoothstep easing between the two integer neighbours: x = 2.25 gives i = 2, f = 0.25, t =
    // 0.15625, so 15.6% of the way from the value at 2 to the value at 3.
    const float t = f * f * (3.0f - 2.0f * f);
    return jmap (t, hashNoise (i, 0, seed), hashNoise (i + 1, 0, seed));
}

void shadePixels (Image& target, const Image& mask, Point<int> maskOrigin,
                  const std::function<PixelARGB (int x, int y)>& shade)
{
    Image::BitmapData dest (target, Image::BitmapData::readWrite);
    Image::BitmapData cover (mask, Image::BitmapData::readOnly);

    // Mask pixel (mx, my) lands on target pixel (mx + maskOrigin.x, my + maskOrigin.y). Pixels
    // that fall off the target, or have zero coverage, are skipped.
    for (int my = 0; my < cover.height; ++my)
    {
        const int y = my + maskOrigin.y;

        if (! isPositiveAndBelow (y, dest.height))
            continue;

        for (int mx = 0; mx < cover.width; ++mx)
        {
            const int x = mx + maskOrigin.x;

            if (! isPositiveAndBelow (x, dest.width))
                continue;

            const auto coverage = cover.getPixelColour (mx, my).getAlpha();

            if (coverage == 0)
                continue;

            // shade returns a straight (not premultiplied) colour. Its alpha is scaled by the mask
            // coverage, then it is premultiplied and blended over the existing pixel.
            auto p = shade (x, y);
            p.multiplyAlpha (coverage);
            p.premultiply();
            ((PixelARGB*) dest.getPixelPointer (x, y))->blend (p);
        }
    }
}

Colour spunMetal (float angle, float radiusFraction, Colour tint, float ringNoise)
{
    // Anisotropic highlights of a turned disc: two bright lobes on the axis facing the
    // light, two dim ones across it.
    const float lightAngle = -2.2f;
    // Doubling the angle gives two peaks, at lightAngle and lightAngle + pi. The sixth power
    // narrows them into lobes.
    const float c = std::cos (2.0f * (angle - lightAngle));
    const float lobes = std::pow (0.5f + 0.5f * c, 6.0f);
    // The dim lobes sit 1.2 radians away in the doubled angle, that is 0.6 radians on the disc,
    // and the power of 14 makes them narrower still.
    const float secondary = std::pow (0.5f + 0.5f * std::cos (2.0f * (angle - lightAngle) + 1.2f), 14.0f);
    // Brightness starts at 0.5, falls by up to 0.06 toward the rim and adds the ring noise. It is
    // clamped to 0..1 and then scales the tint, which is returned opaque.
    float v = 0.50f + 0.34f * lobes + 0.10f * secondary - 0.06f * radiusFraction + ringNoise;
    v = jlimit (0.0f, 1.0f, v);
    return Colour::fromFloatRGBA (tint.getFloatRed() * v, tint.getFloatGreen() * v, tint.getFloatBlue() * v, 1.0f);
}

} // namespace art
