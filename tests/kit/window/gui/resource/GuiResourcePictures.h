#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// A PNG file of the given pixels (width x height x channels bytes, rows top to bottom).
inline std::string EncodePng(const std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

// Three by two RGBA pixels, every one different.
inline std::vector<std::uint8_t> SmallPicture() {
    return {
        255, 0,   0, 255, 0, 255, 0,   255, 0,   0,   255, 255, //
        255, 255, 0, 128, 0, 255, 255, 64,  255, 255, 255, 0,   //
    };
}

} // namespace KorvaneTest
