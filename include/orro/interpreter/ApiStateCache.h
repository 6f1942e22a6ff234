#pragma once

#include "orro/interpreter/DisplayProcessorState.h"

#include <cstdint>

namespace Orro {

struct ShaderProgram;
struct TextureCacheEntry;

// What the interpreter last passed to the rendering API; a call is made only when a value differs.
// All zero at first, so the first draw sets every value it uses.
struct ApiStateCache {
    std::uint8_t depth = 0; // bit 0 depth test, bit 1 depth write
    std::uint8_t decal = 0;
    std::uint8_t alphaBlend = 0;
    ScreenRect viewport;
    ScreenRect scissor;
    ShaderProgram* currentProgram = nullptr;
    // Units 0, 1 textures; 2, 3 their blend masks; 4, 5 their blend replacements.
    TextureCacheEntry* boundTextures[6] = {};
};

} // namespace Orro
