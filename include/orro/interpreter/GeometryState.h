#pragma once

#include <cstdint>

namespace Orro {

inline constexpr int kModelviewStackSize = 11;
inline constexpr int kLightSlotCount = 33;
inline constexpr int kTransformedVertexSlots = 84;
// Slots that vertex loads, vertex edits and triangle commands may name; 64-67 hold rectangle
// corners and 68-83 the pieces of clipped triangles.
inline constexpr int kLoadableVertexSlots = 64;
inline constexpr int kRectangleVertexSlot = 64;

// Texture-generation axis as the console stores it.
struct LookAtSlot {
    std::uint8_t colour[3];
    std::uint8_t pad0;
    std::uint8_t colourCopy[3];
    std::uint8_t pad1;
    std::int8_t direction[3];
    std::uint8_t pad2;
};
static_assert(sizeof(LookAtSlot) == 12);

// A light as the console stores it: kc 0 for a directional light (direction bytes), non-zero for a
// point light (position words and kq).
struct LightSlot {
    std::uint8_t colour[3];
    std::uint8_t kc;
    std::uint8_t colourCopy[3];
    std::uint8_t kl;
    std::uint8_t tail[8];

    const std::int8_t* Direction() const { return reinterpret_cast<const std::int8_t*>(tail); }
    std::int16_t Position(int axis) const {
        return static_cast<std::int16_t>(tail[axis * 2] | tail[axis * 2 + 1] << 8);
    }
    std::uint8_t Kq() const { return tail[6]; }
};
static_assert(sizeof(LightSlot) == 16);

struct TransformedVertex {
    float x, y, z, w;        // clip space, x squeezed for the picture's aspect
    float u, v;              // texels x 32, before the tile shift
    std::uint8_t r, g, b, a; // a is the fog factor while fog is on
    std::uint8_t clipReject;
    std::uint8_t orthographic;
    float edgeX; // NaN unless on the left or right screen edge under an orthographic projection
};

// Clip-reject bits of a transformed vertex.
inline constexpr std::uint8_t kRejectLeft = 0x01;
inline constexpr std::uint8_t kRejectRight = 0x02;
inline constexpr std::uint8_t kRejectBottom = 0x04;
inline constexpr std::uint8_t kRejectTop = 0x08;
inline constexpr std::uint8_t kRejectFar = 0x20;

// Geometry-mode bits in the default microcode's layout.
inline constexpr std::uint32_t kGeometryZBuffer = 0x1;
inline constexpr std::uint32_t kGeometryFog = 0x10000;
inline constexpr std::uint32_t kGeometryLighting = 0x20000;
inline constexpr std::uint32_t kGeometryTextureGen = 0x40000;
inline constexpr std::uint32_t kGeometryTextureGenLinear = 0x80000;
inline constexpr std::uint32_t kGeometryPointLighting = 0x400000;

// The emulated geometry processor; zero-filled when allocated. Matrices are row-major and vectors
// multiply from the left.
struct GeometryState {
    float modelview[kModelviewStackSize][4][4];
    std::uint8_t modelviewDepth; // valid entries; depth - 1 is the top
    float combined[4][4];        // top modelview x projection
    float projection[4][4];
    LookAtSlot lookAt[2];
    LightSlot lights[kLightSlotCount]; // the last valid one is the ambient light
    float lightCoefficients[kLightSlotCount - 1][3];
    float lookAtCoefficients[2][3];
    std::uint8_t lightCount; // directional lights plus the ambient light
    bool lightsChanged;
    std::uint32_t geometryMode;
    std::int16_t fogMultiplier;
    std::int16_t fogOffset;
    std::uint32_t extraGeometryMode; // bit 0 inverts culling, bit 1 forces depth branches
    std::uint16_t textureScaleS;
    std::uint16_t textureScaleT;
    TransformedVertex vertices[kTransformedVertexSlots];

    // The top of the stack; an empty stack reads as depth 1.
    int TopIndex() const { return modelviewDepth == 0 ? 0 : modelviewDepth - 1; }
};

} // namespace Orro
