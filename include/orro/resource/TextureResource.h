#pragma once

#include "kit/resource/ITextureResource.h"
#include "kit/resource/Resource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orro {

// The texture formats a texture resource's pixels are in.
enum class TextureType : std::uint32_t {
    Error = 0,
    RGBA32bpp = 1,
    RGBA16bpp = 2,
    Palette4bpp = 3,
    Palette8bpp = 4,
    Grayscale4bpp = 5,
    Grayscale8bpp = 6,
    GrayscaleAlpha4bpp = 7,
    GrayscaleAlpha8bpp = 8,
    GrayscaleAlpha16bpp = 9,
};

// Texture flags.
inline constexpr std::uint32_t kTextureFlagLoadAsRaw = 1u << 0;   // already 32-bit RGBA
inline constexpr std::uint32_t kTextureFlagLoadAsImage = 1u << 1; // uploaded as it is

// A texture that stands in for one the game keeps in console memory. It may hold more pixels than
// the console texture: loads multiply their byte counts by the two scales.
class TextureResource : public Kit::Resource<std::uint8_t>, public Kit::ITextureResource {
  public:
    using Resource::Resource;

    std::uint8_t* GetPointer() override { return ImageData; }
    std::size_t GetPointerSize() override { return ImageDataSize; }

    std::uint16_t GetTextureWidth() const override { return Width; }
    std::uint16_t GetTextureHeight() const override { return Height; }
    std::uint32_t GetTextureImageSize() const override { return ImageDataSize; }

    // Takes the pixels and points ImageData at them.
    void SetPixels(std::vector<std::uint8_t> pixels);

    TextureType Type = TextureType::Error;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint32_t Flags = 0;
    float HByteScale = 1.0f;
    float VPixelScale = 1.0f;
    std::uint8_t* ImageData = nullptr;
    std::uint32_t ImageDataSize = 0;

  private:
    std::vector<std::uint8_t> mStorage;
};

} // namespace Orro
