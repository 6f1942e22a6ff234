#pragma once

// Synthetic files of the game's 2D archives, in the cartridge's big-endian layout: message tables
// (a count, offsets from the table's start, then the zero-ended texts) and image groups (a count,
// offsets to each image's pixels, each behind its 8-byte record, a colour-indexed image followed by
// 8 bytes and its palette). Nothing here comes from a real cartridge.

#include "support/ConsoleCode.h"
#include "support/GameRomBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

inline Bytes MessageTableFile(const std::vector<std::string>& texts) {
    Bytes table;
    PutBe32(table, 0, static_cast<std::uint32_t>(texts.size()));
    std::size_t at = 4 + 4 * texts.size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PutBe32(table, 4 + 4 * i, static_cast<std::uint32_t>(at));
        table.resize(at);
        table.insert(table.end(), texts[i].begin(), texts[i].end());
        table.push_back(0);
        at = table.size();
    }
    return table;
}

struct SyntheticImage {
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t format;
    std::uint8_t bitSize;
    // Pixel bytes; a colour-indexed image also has its palette.
    Bytes pixels;
    Bytes palette;
};

// An image's pixels of the right size, counting up from `first`.
inline SyntheticImage MakeImage(std::uint16_t width, std::uint16_t height, std::uint8_t format, std::uint8_t bitSize,
                                std::uint8_t first = 1) {
    const std::size_t texels = std::size_t{width} * height;
    const std::size_t bytes = bitSize == 0 ? texels / 2 : texels << (bitSize - 1);
    SyntheticImage image{width, height, format, bitSize, Pattern(bytes, first), {}};
    if (format == 2) {
        image.palette = Pattern(bitSize == 0 ? 32 : 512, 0x80);
    }
    return image;
}

// Offsets may carry flags in their top 12 bits, which loading clears.
inline Bytes ImageGroupFile(const std::vector<SyntheticImage>& images, std::uint32_t offsetFlags = 0) {
    Bytes group;
    PutBe32(group, 0, static_cast<std::uint32_t>(images.size()));
    std::size_t at = 4 + 4 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const SyntheticImage& image = images[i];
        at = (at + 7) & ~std::size_t{7};
        group.resize(at + 8);
        PutBe16(group, at, image.width);
        PutBe16(group, at + 2, image.height);
        group[at + 4] = image.format;
        group[at + 5] = image.bitSize;
        PutBe16(group, at + 6, 0x1234);
        PutBe32(group, 4 + 4 * i, static_cast<std::uint32_t>(at + 8) | offsetFlags);
        group.insert(group.end(), image.pixels.begin(), image.pixels.end());
        if (!image.palette.empty()) {
            group.resize(group.size() + 8);
            group.insert(group.end(), image.palette.begin(), image.palette.end());
        }
        at = group.size();
    }
    return group;
}

// An archive of n files, all `filler` but those given by number.
inline Bytes SparseArchive(std::size_t n, const std::vector<std::pair<std::size_t, Bytes>>& files,
                           const Bytes& filler, std::uint16_t defaultSlot = 0) {
    std::vector<Bytes> all(n, filler);
    for (const auto& [index, file] : files) {
        all.at(index) = file;
    }
    return ArchiveFile(all, defaultSlot);
}

// The fragment slot the model archive names for its blobs.
inline constexpr std::uint32_t kModelBlobSlot = 3;

// A data fragment for slot 3 whose code hands out the console model header at 0x100: model id =
// species, `animations` animations (each curve 1), and with `part` one model part without tables.
// The body past the header fills `size` bytes.
inline Bytes ModelBlobFile(std::uint16_t species, std::uint32_t size = 0x300, std::uint8_t animations = 1,
                           bool part = false) {
    OverlayBlockSpec spec;
    spec.jumpSlot = kModelBlobSlot;
    spec.imageSize = size;
    spec.sizeInMemory = size + 0x40;
    spec.relocationOffset = size;
    spec.dataFragment = true;
    Bytes blob = OverlayBlock(spec);
    blob.resize(size + 4);
    PutBe32(blob, size, 0);
    PutBe32(blob, 0x20, Insn::Lui(2, 0x8130));
    PutBe32(blob, 0x24, Insn::Addiu(2, 2, 0x100));
    PutBe32(blob, 0x28, Insn::Jr(31));
    PutBe32(blob, 0x2C, Insn::Nop());
    PutBe16(blob, 0x100, species);
    blob[0x103] = part ? 1 : 0;
    if (part) {
        // The part list at 0x200 names the part's geometry list at 0x210: the part, then the end.
        PutBe32(blob, 0x108, 0x81300200u);
        PutBe32(blob, 0x200, 0x81300210u);
        const std::uint32_t list[] = {0x17000000u, 0, 0, 0, 0, 0x02000000u, 0};
        for (std::uint32_t i = 0; i < 7; ++i) {
            PutBe32(blob, 0x210 + 4 * i, list[i]);
        }
    }
    blob[0x104] = animations;
    blob[0x105] = 0;
    PutBe32(blob, 0x10C, 0x81300180u);
    for (std::uint32_t i = 0; i < animations; ++i) {
        PutBe32(blob, 0x180 + 4 * i, 1);
    }
    return blob;
}

// A curve block: word 0 the record's offset (0x10), its four tables at 0x40..0x70 inside it.
inline Bytes CurveBlock(std::uint32_t size = 0x80) {
    Bytes block = Pattern(size);
    PutBe32(block, 0, 0x10);
    for (std::uint32_t t = 0; t < 4; ++t) {
        PutBe32(block, 0x10 + 12 + 4 * t, 0x40 + 0x10 * t);
    }
    return block;
}

} // namespace KorvaneTest
