// Texture import of fuzzed texture memory: 4 KiB of texels loaded as one block and a palette, then
// a fuzzed tile (format, size, line, address, palette, clamp and mask, rectangle) imported.
//
// Input: 16 bytes of tile fields and render mode, then the texels (zero-filled to 4 KiB), of
// which the last 512 bytes also serve as the palette.
#include "FuzzSeeds.h"
#include "FuzzInterpreter.h"

#include "orro/interpreter/DisplayProcessorState.h"
#include "orro/resource/TextureResource.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kTmemBytes = 4096;

std::string Fields(std::uint8_t format, std::uint8_t size, std::uint16_t line, std::uint16_t tmem,
                   std::uint16_t width, std::uint16_t height, std::uint8_t palette, std::uint8_t modes) {
    return std::string{static_cast<char>(format), static_cast<char>(size), static_cast<char>(line >> 8),
                       static_cast<char>(line), static_cast<char>(tmem >> 8), static_cast<char>(tmem),
                       static_cast<char>(width >> 8), static_cast<char>(width), static_cast<char>(height >> 8),
                       static_cast<char>(height), static_cast<char>(palette), static_cast<char>(modes),
                       0, 0, 0, 0};
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    std::string texels(kTmemBytes, '\0');
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<char>(i * 7 + (i >> 5));
    }
    const struct {
        const char* name;
        std::uint8_t format, size;
        std::uint16_t line, width, height;
        std::uint8_t palette, modes;
    } cases[] = {
        {"rgba16", 0, 2, 8, 32, 32, 0, 0},   {"rgba32", 0, 3, 8, 16, 16, 0, 1},  {"ia4", 3, 0, 2, 16, 8, 0, 0},
        {"ia8", 3, 1, 4, 32, 16, 0, 2},      {"ia16", 3, 2, 8, 32, 32, 0, 0},    {"i4", 4, 0, 4, 64, 64, 0, 0},
        {"i8", 4, 1, 8, 64, 32, 0, 1},       {"ci4", 2, 0, 2, 16, 16, 3, 0x80},  {"ci8", 2, 1, 4, 32, 32, 0, 0x80},
        {"wide-clamped", 0, 2, 511, 1024, 1024, 0, 0x4F}, {"masked-wrap", 0, 2, 4, 8, 8, 0, 0x33},
    };
    for (const auto& c : cases) {
        seeds.Add(c.name, Fields(c.format, c.size, c.line, 0, c.width, c.height, c.palette, c.modes) + texels);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Orro::Interpreter& in = KorvaneFuzz::FuzzedInterpreter();
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t format = input.Byte() % 8;
    const std::uint8_t texelSize = input.Byte() % 4;
    const std::uint16_t line = static_cast<std::uint16_t>((input.Byte() << 8 | input.Byte()) & 0x1FF);
    const std::uint16_t tmem = static_cast<std::uint16_t>((input.Byte() << 8 | input.Byte()) & 0x1FF);
    const std::uint16_t width = static_cast<std::uint16_t>((input.Byte() << 8 | input.Byte()) & 0x3FF) + 1;
    const std::uint16_t height = static_cast<std::uint16_t>((input.Byte() << 8 | input.Byte()) & 0x3FF) + 1;
    const std::uint8_t palette = input.Byte() & 0x0F;
    const std::uint8_t modes = input.Byte();
    const std::uint8_t uls = input.Byte();
    const std::uint8_t ult = input.Byte();
    const std::uint8_t shifts = input.Byte();
    const std::uint8_t flags = input.Byte();

    // Exactly 4 KiB, so that an import reading past texture memory's bytes is seen; kept for the
    // process, as the texture cache and texture memory refer to the image by its address.
    static const std::unique_ptr<std::uint8_t[]> texels = std::make_unique<std::uint8_t[]>(kTmemBytes);
    std::memset(texels.get(), 0, kTmemBytes);
    const std::string_view rest = input.Take(kTmemBytes);
    std::memcpy(texels.get(), rest.data(), rest.size());

    Orro::ResetTextureCache();
    Orro::DisplayProcessorState& dp = *in.mDisplay;
    dp.otherModeH = static_cast<std::uint32_t>(modes & 0x80 ? 0x8000 : 0) | (modes & 0x40 ? 0x2000u : 0u) |
                    (modes & 0x20 ? 0xC000u : 0u);
    // The whole of texture memory as one block of 16-bit texels, then a palette from its end.
    in.SetTextureImage(0, 2, 1024, 0, Orro::TextureResourceInfo{}, texels.get());
    in.SetTile(0, 2, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0);
    in.LoadBlock(7, 0, 0, kTmemBytes / 2 - 1, 0);
    in.SetTextureImage(0, 2, 1, 0, Orro::TextureResourceInfo{}, texels.get() + kTmemBytes - 512);
    in.SetTile(0, 2, 0, 256, 7, 0, 0, 0, 0, 0, 0, 0);
    in.LoadTlut(7, 255);

    const std::uint8_t cms = modes & 3, cmt = (modes >> 2) & 3;
    const std::uint8_t masks = shifts & 0x0F, maskt = shifts >> 4;
    in.SetTile(format, texelSize, line, tmem, 0, palette, cmt, maskt, flags & 0x0F, cms, masks, flags >> 4);
    in.SetTileSize(0, uls, ult, static_cast<std::uint16_t>(uls + (width - 1) * 4),
                   static_cast<std::uint16_t>(ult + (height - 1) * 4));
    in.ImportTexture(0, 0, false);
    in.ImportTexture(1, 0, (flags & 1) != 0);
    return 0;
}
