// The embedded faces: the two text faces carry the family "My Font", the icon font has the
// glyphs of the preset buttons, and fonts asked for by the family name resolve to them.

#include <gtest/gtest.h>

#include "controls/PluginFonts.h"
#include "controls/PluginLookAndFeel.h"

using namespace juce;
using namespace orvanta;

namespace
{
    Rectangle<float> inkBounds (const Font& font, const String& text)
    {
        GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        Path path;
        glyphs.createPath (path);
        return path.getBounds();
    }
}

TEST (EmbeddedFonts, TextFacesAreMyFontRegularAndBold)
{
    ASSERT_NE (fonts::regularTypeface(), nullptr);
    ASSERT_NE (fonts::boldTypeface(), nullptr);
    EXPECT_EQ (fonts::regularTypeface()->getName(), "My Font");
    EXPECT_EQ (fonts::regularTypeface()->getStyle(), "Regular");
    EXPECT_EQ (fonts::boldTypeface()->getName(), "My Font");
    EXPECT_EQ (fonts::boldTypeface()->getStyle(), "Bold");

    const auto regular = fonts::regular (20.0f), bold = fonts::bold (20.0f);
    EXPECT_EQ (regular.getTypefaceName(), "My Font");
    EXPECT_FALSE (regular.isBold());
    EXPECT_TRUE (bold.isBold());
    EXPECT_FLOAT_EQ (bold.getHeight(), 20.0f);

    // Both draw text, the bold one heavier.
    const auto r = inkBounds (regular, "INPUT LEVEL"), b = inkBounds (bold, "INPUT LEVEL");
    EXPECT_GT (r.getWidth(), 60.0f);
    EXPECT_GT (b.getWidth(), r.getWidth());
}

TEST (EmbeddedFonts, TypefacesAreCreatedOnce)
{
    EXPECT_EQ (fonts::regularTypeface().get(), fonts::regularTypeface().get());
    EXPECT_EQ (fonts::boldTypeface().get(), fonts::boldTypeface().get());
    EXPECT_EQ (fonts::iconTypeface().get(), fonts::iconTypeface().get());
    EXPECT_EQ (fonts::regular (12.0f).getTypefacePtr().get(), fonts::regular (30.0f).getTypefacePtr().get());

    // A holder of its own gets a typeface of its own.
    const auto own = fonts::createIconTypeface();
    ASSERT_NE (own, nullptr);
    EXPECT_NE (own.get(), fonts::iconTypeface().get());
}

TEST (EmbeddedFonts, IconFontHasThePresetButtonGlyphs)
{
    ASSERT_NE (fonts::iconTypeface(), nullptr);
    EXPECT_EQ (fonts::iconTypeface()->getName(), "FontAwesome");

    for (const juce_wchar glyph : { 0xf0d9, 0xf0da, 0xf0c7, 0xf00d, 0xf074, 0xf01e })
        EXPECT_GT (inkBounds (fonts::icons (36.0f), String::charToString (glyph)).getWidth(), 5.0f) << std::hex << (int) glyph;
}

TEST (EmbeddedFonts, FamilyNameLookupsResolveToTheEmbeddedFaces)
{
    pluginLookAndFeel laf;
    EXPECT_EQ (laf.getTypefaceForFont (Font ("My Font", 20.0f, Font::plain)).get(), fonts::regularTypeface().get());
    EXPECT_EQ (laf.getTypefaceForFont (Font ("My Font", 20.0f, Font::bold)).get(), fonts::boldTypeface().get());

    const auto other = laf.getTypefaceForFont (Font (Font::getDefaultSansSerifFontName(), 20.0f, Font::plain));
    ASSERT_NE (other, nullptr);
    EXPECT_NE (other->getName(), "My Font");

    // Only the exact family name counts.
    EXPECT_EQ (fonts::typefaceForFamily (Font ("my font", 20.0f, Font::plain)), nullptr);
}
