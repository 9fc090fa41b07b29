#include "controls/PluginFonts.h"

#include "resources/PictureTable.h"

#include <BinaryData.h>

namespace orvanta::fonts
{

namespace
{
    juce::Typeface::Ptr load (const char* resourceName)
    {
        // The typefaces live in function-local statics until the process ends. JUCE's leak
        // detector counts their glyphs in a static of its own, made when the first glyph
        // is; making one here first lets our holders be released before it checks.
        {
            juce::CustomTypeface warmUp;
            warmUp.addGlyph (' ', {}, 0.25f);
        }

        int size = 0;

        if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
            return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

        return {};
    }
}

juce::Typeface::Ptr regularTypeface()
{
    static const juce::Typeface::Ptr face = load (regularFontFile.resourceName);
    return face;
}

juce::Typeface::Ptr boldTypeface()
{
    static const juce::Typeface::Ptr face = load (boldFontFile.resourceName);
    return face;
}

juce::Typeface::Ptr iconTypeface()
{
    static const juce::Typeface::Ptr face = load (iconFontFile.resourceName);
    return face;
}

juce::Typeface::Ptr createIconTypeface()
{
    return load (iconFontFile.resourceName);
}

juce::Font regular (float height) { return juce::Font (regularTypeface()).withHeight (height); }
juce::Font bold (float height)    { return juce::Font (boldTypeface()).withHeight (height); }
juce::Font icons (float height)   { return juce::Font (iconTypeface()).withHeight (height); }

juce::Typeface::Ptr typefaceForFamily (const juce::Font& font)
{
    if (font.getTypefaceName() != textFontFamily)
        return {};

    return font.isBold() ? boldTypeface() : regularTypeface();
}

} // namespace orvanta::fonts
