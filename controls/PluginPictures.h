#pragma once

#include <juce_graphics/juce_graphics.h>

#include "resources/PictureTable.h"

// The embedded artwork. Pictures are decoded once through JUCE's image cache, keyed by
// the address of their data.
namespace orvanta::pictures
{

// The picture (a null image for PictureId::none, the vector logo or missing data).
juce::Image load (PictureId id);

// The raw bytes of a picture or document (the vector logo is SVG text); null when absent.
const void* data (PictureId id, int& sizeInBytes);

} // namespace orvanta::pictures
