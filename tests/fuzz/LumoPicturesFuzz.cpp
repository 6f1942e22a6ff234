// The Lumetta cartridge readers on fuzzed ROM bytes: both picture decoders on the bytes as they are,
// and the cover picture's extraction behind the header title of each edition. The first byte picks
// the edition (mod 7), the decoders' offset (bits 3..6) and the shiny flag (bit 7). Nothing may read
// outside the bytes, and whatever comes back must hang together.
#include "FuzzSeeds.h"

#include "port/launcher/LumoCartridge.h"
#include "port/launcher/LumoPictureDecoding.h"
#include "support/LumoCoverRomBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
namespace T = KorvaneTest;

// The selector mod 7 indexes this table, so its order is tied to the seeds: 0x85 is 133, which
// gives entry 0, and 0x84 is 132, which gives entry 6. The longest title has 15 characters and so
// fits the 16-byte header field with a zero after it.
const char* const kTitles[] = {"ZANTREL_AXR",    "ZANTREL_RZN",     "ZT_QUARTZL",    "ZANTREL OSTREL",
                               "ZANTREL PAVRIN", "ZANTREL DALVINE", "ZANTREL MORVIC"};

// Aborts instead of returning an error, because the fuzzer records an input as failing only when
// the process dies.
void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

std::string Seed(std::uint8_t selector, const std::vector<std::uint8_t>& rom) {
    std::string bytes(1, static_cast<char>(selector));
    bytes.append(rom.begin(), rom.end());
    return bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    // Each ROM seed's selector must pick the title its ROM was built with, since the test writes
    // the selected title over the header. Bit 7 also asks for the shiny picture here.
    seeds.Add("aurix",
              Seed(0x85, T::MakeLaterCoverRom("ZANTREL_AXR", 250, 7, 0, T::kCompactLaterLayout).rom));
    T::LaterCoverRom quartzel = T::MakeLaterCoverRom("ZT_QUARTZL", 245, 5, 3, T::kCompactLaterLayout);
    T::PutCoverAnimation(quartzel.rom, 0x200, 0x4E00, 245, 5, {{{{0, 25}, {9, 26}}}, {{{24, 27}}}},
                         {0xFE, 0x02, 0x01, 0x0A, 0x02, 0x14, 0xFD, 0x01, 0x00, 0x05, 0xFF, 0x00});
    seeds.Add("quartzel-animated", Seed(2, quartzel.rom));
    seeds.Add("ostrel",
              Seed(3, T::MakeFirstCoverRom("ZANTREL OSTREL", 25, 7, 7, 0, 0, T::kCompactFirstLayout).rom));
    seeds.Add("morvic",
              Seed(0x84, T::MakeFirstCoverRom("ZANTREL MORVIC", 6, 5, 6, 1, 1, T::kCompactFirstLayout).rom));
    const std::vector<std::uint8_t> tiles = T::LumoPictureBytes(600, 4);
    // Selector 0 gives offset 0, so the decoder starts on the stream's first byte.
    seeds.Add("lz-stream", Seed(0, T::EncodeLumoLz(tiles)));
    seeds.Add("lz-commands", Seed(0, {0x02, 0x0A, 0x0B, 0x0C, 0x84, 0x80, 0x44, 0x01, 0x02, 0xA1, 0x81, 0xC2,
                                      0x80, 0xE3, 0x00, 0x81, 0x00, 0x01, 0xFF}));
    const std::array<std::vector<std::uint8_t>, 2> planes = {T::LumoPictureBytes(96, 1),
                                                             T::LumoPictureBytes(96, 2)};
    seeds.Add("sprite", Seed(0, T::EncodeLumoSprite(3, 4, planes, 2, 1)));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // The shift binds before the mask: 0x5A gives 11. Clamping to the size keeps the offset at
    // most one past the last byte, so short inputs also try a start at the very end.
    const std::size_t offset = std::min<std::size_t>(selector >> 3 & 0x0F, bytes.size());

    std::vector<std::uint8_t> out;
    if (L::DecompressLumoLz(bytes, offset, out)) {
        Require(out.size() <= L::kLumoLzLimit, "the expansion went past its limit");
    } else {
        Require(out.empty(), "a failed expansion left output");
    }
    L::LumoSprite sprite;
    if (L::DecodeLumoSprite(bytes, offset, sprite)) {
        // One plane takes 8 bytes per tile, so the 3 by 4 seed needs 96, the size of its planes.
        const std::size_t plane = static_cast<std::size_t>(sprite.widthTiles * sprite.heightTiles * 8);
        Require(sprite.widthTiles >= 1 && sprite.widthTiles <= 7 && sprite.heightTiles >= 1 &&
                    sprite.heightTiles <= 7,
                "a picture of a size outside 1 to 7 tiles");
        Require(sprite.planes[0].size() == plane && sprite.planes[1].size() == plane,
                "planes of the wrong size");
    } else {
        Require(sprite.widthTiles == 0 && sprite.planes[0].empty(), "a failed picture left planes");
    }

    // An exactly sized copy, so that the sanitizer sees every read past the end.
    std::vector<std::uint8_t> rom(bytes.begin(), bytes.end());
    // Zero padding up to 0x150 makes room for the title at 0x134, so even a one-byte input reaches
    // the cover loader.
    if (rom.size() < 0x150) {
        rom.resize(0x150);
    }
    const char* title = kTitles[selector % 7];
    // Clearing all 16 bytes first keeps input bytes from trailing a shorter title.
    std::memset(rom.data() + 0x134, 0, 16);
    std::memcpy(rom.data() + 0x134, title, std::strlen(title));
    // Growing may leave spare capacity, where an overrun could go unseen.
    rom.shrink_to_fit();
    L::LumoCoverPicture picture;
    const bool found = L::LoadLumoCoverPicture(rom, picture, (selector & 0x80) != 0);
    // Checked whether or not a picture was found, since the title alone must settle the edition
    // and species.
    Require(!picture.edition.empty() && picture.species != 0, "the edition was lost");
    const std::size_t pixels =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // A failed load must give zero pixels and a successful one at least one.
    Require(picture.pixels.size() == pixels && (found == (pixels != 0)), "the picture's size does not match");
    std::int64_t total = 0;
    for (const auto& step : picture.sequence) {
        Require(step.frame >= 0 && static_cast<std::size_t>(step.frame) < picture.frames.size() &&
                    step.duration > 0,
                "a step outside the frames");
        total += step.duration;
    }
    // With no steps the total must be 0.
    Require(total == picture.totalDuration, "the total is not the steps' sum");
    for (const auto& frame : picture.frames) {
        Require(frame.size() == pixels, "a frame of another size");
    }
    for (const std::uint8_t index : picture.pixels) {
        Require(index < 4, "a colour index above 3");
    }
    // The argument depends only on the input's size, so a replay makes the same call. Without a
    // picture the result must be empty.
    Require(picture.PixelsAt(static_cast<std::uint64_t>(size) * 7919).size() == pixels,
            "PixelsAt gave another size");
    return 0;
}
