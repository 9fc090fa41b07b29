/*
 * Maps a picture id to its embedded resource bytes by the spec's resource name, and decodes raster
 * pictures through the image cache.
 */
#include "controls/PluginPictures.h"

#include <BinaryData.h>

namespace orvanta::pictures
{

const void* data (PictureId id, int& sizeInBytes)
{
    // Cleared first, so unknown ids report 0 bytes.
    sizeInBytes = 0;
    const auto spec = pictureSpec (id);

    if (spec.id == PictureId::none)
        return nullptr;

    return BinaryData::getNamedResource (spec.resourceName, sizeInBytes);
}

juce::Image load (PictureId id)
{
    if (pictureSpec (id).isVector())
        return {};

    int size = 0;

    if (const auto* bytes = data (id, size); bytes != nullptr && size > 0)
        return juce::ImageCache::getFromMemory (bytes, size);

    return {};
}

} // namespace orvanta::pictures
