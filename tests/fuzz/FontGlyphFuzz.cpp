// The summary bars' glyphs, cut from the game font block of whatever cartridge image the user
// gave: the table, the archive header and the compressed block are all read from the image, and
// none of what they claim may lead a read or write outside the image or the expanded data.
//
// Input: byte 0 is the character code asked for; the rest is the image from the font table on
// (zeros before it, and after it up to the smallest image the font is looked for in). A glyph that
// comes back is at most 24 pixels wide and was uploaded at its full 24-pixel height.
#include "FuzzSeeds.h"

#include "port/enhancements/OverlayWindows.h"
#include "port/runtime/RomImage.h"
#include "support/BlockEncoder.h"
#include "support/NullRenderingAPI.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kFontTable = 0x437670;
constexpr std::size_t kSmallestImage = 0x4377B0;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class UploadCheck : public KorvaneTest::NullRenderingAPI {
  public:
    void UploadTexture(const std::uint8_t* rgba8, int width, int height) override {
        if (width < 1 || width > 24 || height != 24) {
            Fail("a glyph uploaded at a size outside 1..24 x 24");
        }
        // Every byte the upload claims must be there.
        volatile std::uint8_t sum = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(width * height * 4); ++i) {
            sum = static_cast<std::uint8_t>(sum + rgba8[i]);
        }
        ++Uploads;
    }
    int Uploads = 0;
};

void Put32(Bytes& at, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// The input for code `code` over a font block holding two glyphs, for codes 169 and 190; the
// second has no visible pixel.
Bytes FontInput(std::uint8_t code, std::uint32_t claimedSize = 0) {
    Bytes glyphs(16 + 2 * 576, 0);
    for (int y = 0; y < 24; ++y) {
        for (int x = 5; x <= 9; ++x) {
            glyphs[16 + static_cast<std::size_t>(y * 24 + x)] = static_cast<std::uint8_t>(x << 4 | 0xF);
        }
    }
    Bytes block = KorvaneTest::EncodeBlock(glyphs, 0x59617930);
    if (claimedSize != 0) {
        Put32(block, 4, claimedSize);
    }
    Bytes image(0x210 + block.size(), 0); // from the font table on
    image[0] = 1;
    image[3] = 16;
    Put32(image, 0x8, 1);
    image[1 + 169 - 144] = 0;
    image[1 + 190 - 144] = 1;
    Put32(image, 0xEC, 5);
    Put32(image, 0x130, 0x100);
    Put32(image, 0x134, 40);
    std::memcpy(&image[0x1E0], "PERS-SZP", 8);
    Put32(image, 0x1E8, 0x30);
    std::memcpy(&image[0x210], block.data(), block.size());
    image.insert(image.begin(), code);
    return image;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("glyph", FontInput(169));
    seeds.Add("blank-glyph", FontInput(190));
    seeds.Add("claims-more-than-the-image", FontInput(169, 0xFFFFFFF0));
    Bytes input = FontInput(169);
    input[1 + 0x1E8] = 0xFF; // block offset outside the image
    seeds.Add("block-outside", input);
    input = FontInput(169);
    input[1 + 2] = 0xFF; // glyph past the expanded data
    seeds.Add("glyph-past-the-data", input);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Bytes image(std::max(kFontTable + size - 1, kSmallestImage), 0);
    std::memcpy(image.data() + kFontTable, data + 1, size - 1);
    Port::SetRomImageForTests(std::move(image));
    Port::Enhancements::ResetOverlayWindowsForTests();
    UploadCheck api;
    Port::Enhancements::SetSummaryBarsRendererForTests(&api, nullptr);
    const Port::Enhancements::GlyphEntry* glyph = Port::Enhancements::SummaryBars_GetGlyph(data[0]);
    if (glyph != nullptr && (api.Uploads != 1 || !(glyph->aspect > 0.0f && glyph->aspect <= 1.0f))) {
        Fail("a glyph given back without one upload or with an aspect outside (0, 1]");
    }
    if (Port::Enhancements::SummaryBars_GetGlyph(data[0]) != glyph || api.Uploads > 1) {
        Fail("a glyph asked for again is not the one kept");
    }
    Port::Enhancements::ResetOverlayWindowsForTests();
    return 0;
}
