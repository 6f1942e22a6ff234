#pragma once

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
    std::shared_ptr<Kit::IResource> resource;
    float horizontalScale = 1.0f;
    float verticalScale = 1.0f;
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
