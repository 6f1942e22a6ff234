#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kit {
class IResource;
}

namespace Orro {

// A rectangle in pixels.
struct ScreenRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ColourRGBA {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const ColourRGBA&, const ColourRGBA&) = default;
};

// Where a texture's pixels came from when a resource stands in for console memory; the scales turn
// console byte counts into the resource's.
struct TextureResourceInfo {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    float horizontalScale = 1.0f;
    float verticalScale = 1.0f;
    std::shared_ptr<Kit::IResource> resource;
    // 3 and 4: the pixels are colour indices; 0 without a resource.
    std::uint32_t type = 0;
    // The resource's pixel byte count, so loads from it never read past its pixels.
    std::uint32_t pixelBytes = 0;
};

// The image the next texture loads read from (texture memory fills in the loads).
struct TextureImage {
    const std::uint8_t* address = nullptr;
    std::uint8_t format = 0;
    std::uint8_t size = 0;
    std::uint32_t width = 0;
    std::uint32_t flags = 0;
    TextureResourceInfo info;
};

struct TmemSlot {
    const std::uint8_t* data = nullptr;
    const std::uint8_t* source = nullptr;
    std::uint32_t loadedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t fullImageLineSize = 0;
    std::uint32_t lineSize = 0;
    std::uint32_t flags = 0;
    TextureResourceInfo info;
    std::uint8_t blended = 0;
    std::uint8_t replacementPresent = 0;
    // How many bytes can be read at data (a load record's copy, a resource's pixels); SIZE_MAX when
    // the bytes are the game's own memory and their extent is not known.
    std::size_t readableBytes = SIZE_MAX;
    // The load record copy data points into stays alive while the slot reads it, even after a later
    // load erased the record.
    std::shared_ptr<const std::uint8_t[]> keepAlive;
};

struct TileDescriptor {
    std::uint8_t format = 0;
    std::uint8_t size = 0;
    std::uint8_t cmS = 0, cmT = 0; // bit 1 clamp, bit 0 mirror
    std::uint8_t maskS = 0, maskT = 0;
    std::uint8_t shiftS = 0, shiftT = 0;
    // Quarter texels, as the console gives them.
    float uls = 0.0f, ult = 0.0f, lrs = 0.0f, lrt = 0.0f;
    std::uint16_t tmem = 0;
    std::uint32_t line = 0;
    std::uint8_t palette = 0;
    std::uint8_t slot = 0;
};

// The emulated display processor. Value-initialised, so every number starts at zero.
struct DisplayProcessorState {
    // Palettes: what colour-index lookups read for entries 0-127 and 128-255, where those bytes were
    // loaded from (part of the texture cache key), and the buffers loads copy them into (128
    // big-endian 16-bit entries each).
    const std::uint8_t* palettes[2] = {nullptr, nullptr};
    const std::uint8_t* paletteSources[2] = {nullptr, nullptr};
    std::uint8_t paletteBuffers[2][256] = {};
    TextureImage textureImage;
    TmemSlot tmem[2];
    TileDescriptor tiles[8];
    bool texturesChanged[2] = {false, false};
    std::uint8_t firstTile = 0;
    std::uint32_t otherModeL = 0;
    std::uint32_t otherModeH = 0;
    std::uint64_t combineWord = 0;
    bool grayscale = false;
    std::uint8_t primLodFraction = 0;
    std::uint16_t primDepth = 0; // 15 bits
    ColourRGBA envColour, primColour, fogColour, blendColour, fillColour, grayscaleColour;
    std::uint8_t keyCentreR = 0, keyCentreG = 0, keyCentreB = 0;
    std::uint8_t keyScaleR = 0, keyScaleG = 0, keyScaleB = 0;
    std::int16_t convert[6] = {0, 0, 0, 0, 0, 0};
    ScreenRect viewport;
    ScreenRect scissor;
    bool viewportOrScissorChanged = false;
    std::uintptr_t depthImage = 0;
    std::uintptr_t colourImage = 0;
    std::uint8_t colourImageFormat = 0;
    std::uint8_t colourImageSize = 0;
};

} // namespace Orro
