// The maker's logo: a ringed mark and the name ORVANTA. The vector version is written as
// SVG with every shape in black, so the window can recolour it; the about box gets a
// small light picture of the same logo.

#include "Painters.h"

namespace art
{

Path makerMark (Rectangle<float> area)
{
    // A ring with a small moon riding on it, cut free from the ring by a gap.
    const auto side = jmin (area.getWidth(), area.getHeight());
    const auto box = Rectangle<float> (side, side).withCentre (area.getCentre());
    const auto c = box.getCentre();
    const float outer = side * 0.5f, thickness = side * 0.15f;

    const float moonAngle = MathConstants<float>::pi * 0.25f;
    const Point<float> moonCentre (c.x + (outer - thickness * 0.5f) * std::sin (moonAngle), c.y - (outer - thickness * 0.5f) * std::cos (moonAngle));
    const float moonRadius = side * 0.16f;

    // The gap around the moon is made by drawing the ring in two arcs.
    Path mark;
    const float gap = std::asin (jmin (1.0f, (moonRadius + side * 0.05f) / (outer - thickness * 0.5f)));
    mark.addCentredArc (c.x, c.y, outer, outer, 0.0f, moonAngle + gap, moonAngle - gap + MathConstants<float>::twoPi, true);
    mark.addCentredArc (c.x, c.y, outer - thickness, outer - thickness, 0.0f, moonAngle - gap + MathConstants<float>::twoPi, moonAngle + gap, false);
    mark.closeSubPath();
    mark.addEllipse (Rectangle<float> (moonRadius * 2.0f, moonRadius * 2.0f).withCentre (moonCentre));
    return mark;
}

namespace
{
    // The name set in the bold face beside a mark of the given height, centred on it: capitals
    // 0.62 of the mark's height, or smaller when the name must end at `maxRight`.
    Path namePath (const Typefaces& faces, float height, float maxRight = std::numeric_limits<float>::max())
    {
        auto font = faces.boldFont (height).withExtraKerningFactor (0.16f);
        GlyphArrangement glyphs;
        glyphs.addLineOfText (font, "ORVANTA", 0.0f, 0.0f);
        Path name;
        glyphs.createPath (name);
        const auto nb = name.getBounds();
        const float left = height * 1.32f;
        const float scale = jmin (height * 0.62f / nb.getHeight(), (maxRight - left) / nb.getWidth());
        name.applyTransform (AffineTransform::translation (-nb.getX(), -nb.getY())
                                 .scaled (scale)
                                 .translated (left, (height - nb.getHeight() * scale) * 0.5f));
        return name;
    }

    // Mark and name side by side, in a box whose height is `height`.
    Path logoPath (const Typefaces& faces, float height)
    {
        Path logo = makerMark ({ 0.0f, 0.0f, height, height });
        logo.addPath (namePath (faces, height));
        return logo;
    }

    String svgNumber (float v) { return String (v, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd ("."); }

    String toSvgPathData (const Path& path)
    {
        String d;
        Path::Iterator it (path);

        while (it.next())
        {
            switch (it.elementType)
            {
                case Path::Iterator::startNewSubPath: d << "M" << svgNumber (it.x1) << " " << svgNumber (it.y1); break;
                case Path::Iterator::lineTo:          d << "L" << svgNumber (it.x1) << " " << svgNumber (it.y1); break;
                case Path::Iterator::quadraticTo:     d << "Q" << svgNumber (it.x1) << " " << svgNumber (it.y1) << " " << svgNumber (it.x2) << " " << svgNumber (it.y2); break;
                case Path::Iterator::cubicTo:         d << "C" << svgNumber (it.x1) << " " << svgNumber (it.y1) << " " << svgNumber (it.x2) << " " << svgNumber (it.y2) << " " << svgNumber (it.x3) << " " << svgNumber (it.y3); break;
                case Path::Iterator::closePath:       d << "Z"; break;
            }
        }

        return d;
    }
}

String makeLogoSvg (const Typefaces& faces)
{
    // Drawn 250 units high and as wide as the main menu's click area is in proportion, so the
    // logo the window draws lies exactly under that area. The shapes touch all four sides of
    // the view box, so the drawing's bounds are the view box.
    const float height = 250.0f;
    const auto menuArea = orvanta::layout::boundsOf ("logoMenu");
    const auto mark = makerMark ({ 0.0f, 0.0f, height, height });
    const auto name = namePath (faces, height, height * (float) menuArea.w / (float) menuArea.h);
    const auto width = (int) std::ceil (name.getBounds().getRight());

    String svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width << "\" height=\"" << (int) height
        << "\" viewBox=\"0 0 " << width << " " << (int) height << "\">\n"
        << "  <title>Orvanta</title>\n"
        << "  <path fill=\"#000000\" fill-rule=\"evenodd\" d=\"" << toSvgPathData (mark) << "\"/>\n"
        << "  <path fill=\"#000000\" d=\"" << toSvgPathData (name) << "\"/>\n"
        << "</svg>\n";
    return svg;
}

Image paintAboutLogo (const Typefaces& faces)
{
    const auto spec = orvanta::pictureSpec (orvanta::PictureId::aboutLogo);
    auto image = makeImage (spec.width, spec.height);
    Graphics g (image);

    auto logo = logoPath (faces, 100.0f);
    const auto area = Rectangle<float> ((float) spec.width, (float) spec.height).reduced (1.0f, 2.0f);
    g.setColour (Colour (0xffebecec));
    g.fillPath (logo, logo.getTransformToScaleToFit (area, true, Justification::centred));
    return image;
}

} // namespace art
