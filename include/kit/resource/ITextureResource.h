#pragma once

#include <cstddef>
#include <cstdint>

namespace Kit {

// The sizes of a texture resource that code holding no renderer reads through the resource bridge.
// The renderer's texture resource implements it beside IResource.
class ITextureResource {
  public:
    virtual ~ITextureResource() = default;

    virtual std::uint16_t GetTextureWidth() const = 0;
    virtual std::uint16_t GetTextureHeight() const = 0;
    // The byte count of the image data.
    virtual std::uint32_t GetTextureImageSize() const = 0;
};

} // namespace Kit
