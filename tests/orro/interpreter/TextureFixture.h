/*
 * Captures the pixels that the interpreter uploads, so that texture tests can compare decoded
 * texels instead of only counting calls. A test normally describes an image and a tile, lets the
 * interpreter load or draw with them, and then reads single texels of the newest upload. Textures
 * that come from resources are built by a helper with freely chosen pixels.
 */
#pragma once

#include "InterpreterFixture.h"

#include "orro/interpreter/TextureMemory.h"
#include "orro/resource/TextureResource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// The null rendering API keeping the pixels of every upload.
class UploadCapturingApi : public NullRenderingAPI {
  public:
    // Four bytes per texel, rows without padding. rgba is empty when the upload passed a null
    // pointer, while width and height are still recorded.
    struct Upload {
        int width;
        int height;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Upload> Uploads;

    void UploadTexture(const std::uint8_t* rgba8, int width, int height) override {
        // Keeps the base class's own record of the call, which the call log relies on.
        NullRenderingAPI::UploadTexture(rgba8, width, height);
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        Uploads.push_back({width, height,
                           rgba8 != nullptr ? std::vector<std::uint8_t>(rgba8, rgba8 + bytes)
                                            : std::vector<std::uint8_t>{}});
    }
};

// An interpreter whose uploads are captured, with a conversion buffer of 512 x 512 texels.
class TextureTest : public InterpreterTest {
  protected:
    TextureTest() {
        // Set before the API is handed over, so the interpreter sees the limit of 512 from the
        // moment it is attached.
        mCapture.MaxTextureSize = 512;
        mCapture.LogCalls = true;
        mInterpreter->SetRenderingApi(&mCapture);
        Orro::ResetTextureDiagnosticsForTests();
    }

    Orro::Interpreter& In() { return *mInterpreter; }
    Orro::DisplayProcessorState& Dp() { return *mInterpreter->mDisplay; }

    // A console texture image at a host address.
    void Image(const void* address, std::uint8_t size, std::uint32_t width, std::uint8_t format = 0) {
        In().SetTextureImage(format, size, width, 0, Orro::TextureResourceInfo{},
                             static_cast<const std::uint8_t*>(address));
    }
    // A tile with the given layout, its rectangle covering width x height texels.
    void Tile(std::uint8_t tile, std::uint8_t format, std::uint8_t size, std::uint16_t lineWords,
              std::uint16_t tmem, std::uint32_t width, std::uint32_t height, std::uint8_t cms = 2,
              std::uint8_t masks = 0, std::uint8_t palette = 0) {
        In().SetTile(format, size, lineWords, tmem, tile, palette, 2, 0, 0, cms, masks, 0);
        Dp().tiles[tile].cmS = cms;
        // Tile corners are inclusive and in quarter texels: a width of 32 gives (32 - 1) x 4 =
        // 124.
        In().SetTileSize(tile, 0, 0, static_cast<std::uint16_t>((width - 1) * 4),
                         static_cast<std::uint16_t>((height - 1) * 4));
    }
    // Changes only the two filter bits, 12 and 13: 0x2000 is bilinear, zero is point sampling.
    void Bilinear(bool on) { Dp().otherModeH = (Dp().otherModeH & ~0x3000u) | (on ? 0x2000u : 0u); }
    // Needs at least one upload. The reference is good only until the next upload, which may move
    // the vector's elements.
    const UploadCapturingApi::Upload& LastUpload() { return mCapture.Uploads.back(); }
    // Texel (3, 2) of an upload 8 wide starts at byte (2 x 8 + 3) x 4 = 76. Coordinates are not
    // checked, and an upload without pixels can't be read.
    std::array<int, 4> At(const UploadCapturingApi::Upload& u, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * u.width + x) * 4;
        return {u.rgba[at], u.rgba[at + 1], u.rgba[at + 2], u.rgba[at + 3]};
    }

    UploadCapturingApi mCapture;
};

// A texture resource of the given kind whose pixels the test chooses.
inline std::shared_ptr<Orro::TextureResource> MakeTexture(const std::string& path, Orro::TextureType type,
                                                          std::uint16_t width, std::uint16_t height,
                                                          std::vector<std::uint8_t> pixels,
                                                          std::uint32_t flags = 0) {
    auto init = std::make_shared<Kit::ResourceInitData>();
    init->Identifier = Kit::ResourceIdentifier(path);
    auto texture = std::make_shared<Orro::TextureResource>(init);
    texture->Type = type;
    texture->Width = width;
    texture->Height = height;
    texture->Flags = flags;
    // The byte count is not compared here with the type, width and height, so the caller must pass
    // pixels that match them.
    texture->SetPixels(std::move(pixels));
    return texture;
}

} // namespace KorvaneTest
