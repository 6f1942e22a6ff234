#pragma once

#include <cstdint>

namespace Orro {

// A backend framebuffer the interpreter draws into besides the picture, keyed by its id.
struct FramebufferInfo {
    std::uint32_t requestedWidth = 0;
    std::uint32_t requestedHeight = 0;
    std::uint32_t appliedWidth = 0;
    std::uint32_t appliedHeight = 0;
    std::uint32_t nativeWidth = 0;
    std::uint32_t nativeHeight = 0;
    bool resizeWithWindow = false;
    // Drawn without the 4:3 aspect correction.
    bool keepProportions = false;
};

} // namespace Orro
