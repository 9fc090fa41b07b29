#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's three embedded faces. Each is parsed from the plug-in's data the first
// time it is asked for and then kept for the life of the process; the font functions
// only wrap the shared typeface in a new Font.
//
// The text faces are the PT Sans design under the family name "My Font" (the build renames
// the embedded copies), so a Font made from them reports "My Font" / "Regular" or "Bold".
namespace orvanta::fonts
{

juce::Typeface::Ptr regularTypeface();
juce::Typeface::Ptr boldTypeface();

// FontAwesome 4.7, shared by the window's glyph buttons.
juce::Typeface::Ptr iconTypeface();

// A typeface of its own for a holder that keeps one (the newsfeed button).
juce::Typeface::Ptr createIconTypeface();

juce::Font regular (float height);
juce::Font bold (float height);
juce::Font icons (float height);

// The embedded typeface for a font asked for by the family name "My Font" (bold when the
// font is bold); null for any other family.
juce::Typeface::Ptr typefaceForFamily (const juce::Font& font);

} // namespace orvanta::fonts
