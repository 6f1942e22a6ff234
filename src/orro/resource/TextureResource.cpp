/*
 * Takes over a pixel buffer; ImageData points into it, or is null when empty.
 */
#include "orro/resource/TextureResource.h"

namespace Orro {

void TextureResource::SetPixels(std::vector<std::uint8_t> pixels) {
    mStorage = std::move(pixels);
    ImageData = mStorage.empty() ? nullptr : mStorage.data();
    ImageDataSize = static_cast<std::uint32_t>(mStorage.size());
}

} // namespace Orro
