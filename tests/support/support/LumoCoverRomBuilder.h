#pragma once

// Synthetic Lumetta ROMs that carry a cover picture the way the cartridges do: the tables the
// launcher finds by their fixed first bytes (species rows, picture tables, palettes, the first
// editions' internal numbers and bank-selection chains, the later editions' bank fixes), the code
// through which the Quartzel edition's animation tables are found, and small encoders of both
// compressed picture forms, so that what the launcher decodes can be checked by round trips.
//
// Sections: bits and encoders; placing bytes; later editions; the animation; first editions.

#include "support/LumoRomBuilder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

// ---- Bits and encoders

// Bits most significant first, the last byte padded with 0 bits.
class LumoBitWriter {
  public:
    void Put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            PutBit(value >> i & 1u);
        }
    }
    void PutBit(unsigned bit) {
        if (mBits % 8 == 0) {
            mBytes.push_back(0);
        }
        mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | bit << (7 - mBits % 8));
        ++mBits;
    }
    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }

  private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mBits = 0;
};

// The later editions' command stream for `data`: fills of zeros and of one byte, copies from what
// came before (one byte or two bytes giving the start), literals, and the end command.
inline std::vector<std::uint8_t> EncodeLumoLz(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> literals;
    const auto command = [&](unsigned kind, std::size_t count) {
        if (count <= 32) {
            out.push_back(static_cast<std::uint8_t>(kind << 5 | (count - 1)));
        } else {
            out.push_back(static_cast<std::uint8_t>(0xE0 | kind << 2 | (count - 1) >> 8));
            out.push_back(static_cast<std::uint8_t>(count - 1));
        }
    };
    const auto flush = [&] {
        for (std::size_t at = 0; at < literals.size(); at += 1024) {
            const std::size_t count = std::min<std::size_t>(1024, literals.size() - at);
            command(0, count);
            out.insert(out.end(), literals.begin() + static_cast<std::ptrdiff_t>(at),
                       literals.begin() + static_cast<std::ptrdiff_t>(at + count));
        }
        literals.clear();
    };
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == data[i] && run < 1024) {
            ++run;
        }
        if (run >= 3) {
            flush();
            command(data[i] == 0 ? 3 : 1, run);
            if (data[i] != 0) {
                out.push_back(data[i]);
            }
            i += run;
            continue;
        }
        std::size_t best = 0;
        std::size_t bestStart = 0;
        for (std::size_t back = 1; back <= std::min<std::size_t>(i, 1024); ++back) {
            std::size_t length = 0;
            while (i + length < data.size() && data[i - back + length] == data[i + length] && length < 1024) {
                ++length;
            }
            if (length > best) {
                best = length;
                bestStart = i - back;
            }
        }
        if (best >= 4) {
            flush();
            command(4, best);
            if (i - bestStart <= 128) {
                out.push_back(static_cast<std::uint8_t>(0x80 | (i - bestStart - 1)));
            } else {
                out.push_back(static_cast<std::uint8_t>(bestStart >> 8));
                out.push_back(static_cast<std::uint8_t>(bestStart));
            }
            i += best;
            continue;
        }
        literals.push_back(data[i++]);
    }
    flush();
    out.push_back(0xFF);
    return out;
}

// Each stored bit is the picture's bit XOR the one left of it in its row (0 at the left edge).
inline std::vector<std::uint8_t> LumoDeltaEncode(const std::vector<std::uint8_t>& plane, int widthTiles,
                                                 int rows) {
    std::vector<std::uint8_t> stored(plane.size());
    for (int y = 0; y < rows; ++y) {
        unsigned previous = 0;
        for (int column = 0; column < widthTiles; ++column) {
            const std::size_t at = static_cast<std::size_t>(column * rows + y);
            unsigned out = 0;
            for (int bit = 7; bit >= 0; --bit) {
                const unsigned value = plane[at] >> bit & 1u;
                out |= (value ^ previous) << bit;
                previous = value;
            }
            stored[at] = static_cast<std::uint8_t>(out);
        }
    }
    return stored;
}

// One stored plane as alternating run and data packets of two-bit values.
inline void PutLumoPlane(LumoBitWriter& writer, const std::vector<std::uint8_t>& stored, int widthTiles,
                         int rows) {
    const std::size_t r = static_cast<std::size_t>(rows);
    std::vector<unsigned> values(stored.size() * 4);
    for (std::size_t column = 0; column < static_cast<std::size_t>(widthTiles); ++column) {
        for (std::size_t y = 0; y < r; ++y) {
            const unsigned byte = stored[column * r + y];
            for (std::size_t part = 0; part < 4; ++part) {
                values[(4 * column + part) * r + y] = byte >> (6 - 2 * part) & 3u;
            }
        }
    }
    bool run = values[0] == 0;
    writer.PutBit(run ? 0 : 1);
    for (std::size_t i = 0; i < values.size(); run = !run) {
        if (run) {
            std::size_t zeros = 0;
            while (i + zeros < values.size() && values[i + zeros] == 0) {
                ++zeros;
            }
            i += zeros;
            // zeros = 2^(k+1) - 1 + v with v below 2^(k+1).
            int bits = 1;
            while ((std::size_t{2} << bits) <= zeros + 1) {
                ++bits;
            }
            writer.Put((1u << (bits - 1)) - 1, bits - 1);
            writer.PutBit(0);
            writer.Put(static_cast<std::uint32_t>(zeros + 1 - (std::size_t{1} << bits)), bits);
        } else {
            while (i < values.size() && values[i] != 0) {
                writer.Put(values[i++], 2);
            }
            if (i < values.size()) {
                writer.Put(0, 2);
            }
        }
    }
}

// A first-edition picture of two planes (column layout as the decoder gives it) in one of the three
// modes, with plane `first` stored first.
inline std::vector<std::uint8_t> EncodeLumoSprite(int widthTiles, int heightTiles,
                                                  const std::array<std::vector<std::uint8_t>, 2>& planes,
                                                  int mode, int first) {
    const int rows = heightTiles * 8;
    const auto& a = planes[static_cast<std::size_t>(first)];
    const auto& b = planes[static_cast<std::size_t>(1 - first)];
    std::vector<std::uint8_t> mixed(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        mixed[i] = static_cast<std::uint8_t>(a[i] ^ b[i]);
    }
    const std::vector<std::uint8_t> storedFirst = LumoDeltaEncode(a, widthTiles, rows);
    const std::vector<std::uint8_t> storedSecond = mode == 0   ? LumoDeltaEncode(b, widthTiles, rows)
                                                   : mode == 1 ? mixed
                                                               : LumoDeltaEncode(mixed, widthTiles, rows);
    LumoBitWriter writer;
    writer.Put(static_cast<std::uint32_t>(widthTiles), 4);
    writer.Put(static_cast<std::uint32_t>(heightTiles), 4);
    writer.PutBit(static_cast<unsigned>(first));
    PutLumoPlane(writer, storedFirst, widthTiles, rows);
    if (mode == 0) {
        writer.PutBit(0);
    } else {
        writer.Put(mode == 1 ? 2u : 3u, 2);
    }
    PutLumoPlane(writer, storedSecond, widthTiles, rows);
    return writer.Bytes();
}

// Bytes that vary but compress: runs, repeats and noise from a seed.
inline std::vector<std::uint8_t> LumoPictureBytes(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned pick = state >> 24;
        bytes[i] = pick < 64             ? 0
                   : pick < 96 && i >= 8 ? bytes[i - 8]
                                         : static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// ---- Placing bytes

struct LumoAddress {
    std::uint8_t bank = 0;
    std::uint16_t pointer = 0;
};

// The bank and window pointer (0x4000..0x7FFF) of a file offset.
inline LumoAddress LumoAddressOf(std::size_t offset) {
    return {static_cast<std::uint8_t>(offset / 0x4000), static_cast<std::uint16_t>(0x4000 + offset % 0x4000)};
}

inline void PutLumoBytes(std::vector<std::uint8_t>& rom, std::size_t at,
                         std::span<const std::uint8_t> bytes) {
    if (at > rom.size() || rom.size() - at < bytes.size()) {
        throw std::out_of_range("synthetic ROM too small for what is placed at " + std::to_string(at));
    }
    std::copy(bytes.begin(), bytes.end(), rom.begin() + static_cast<std::ptrdiff_t>(at));
}

inline void PutLumoBytes(std::vector<std::uint8_t>& rom, std::size_t at,
                         std::initializer_list<std::uint8_t> bytes) {
    PutLumoBytes(rom, at, std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

// Changes a header byte and seals the header checksum at 0x14D again.
inline void SetLumoHeaderByte(std::vector<std::uint8_t>& rom, std::size_t at, std::uint8_t value) {
    rom.at(at) = value;
    std::uint8_t header = 0;
    for (std::size_t i = 0x134; i <= 0x14C; ++i) {
        header = static_cast<std::uint8_t>(header - rom[i] - 1);
    }
    rom.at(0x14D) = header;
}

inline void PutLumoWord(std::vector<std::uint8_t>& rom, std::size_t at, std::uint16_t value) {
    PutLumoBytes(rom, at, {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

// ---- Later editions

inline constexpr std::size_t kLaterSpeciesTableSize = 251 * 32;
inline constexpr std::size_t kPictureTableSize = 251 * 6;

// Rows of 32 bytes: byte 0 the species, byte 17 the picture's side twice (0: not usable); row 0
// begins with the bytes the launcher searches for.
inline void PutLaterSpeciesTable(std::vector<std::uint8_t>& rom, std::size_t at, int side,
                                 const std::map<int, int>& otherSides = {}) {
    std::vector<std::uint8_t> table(kLaterSpeciesTableSize, 0);
    for (int species = 1; species <= 251; ++species) {
        std::uint8_t* row = table.data() + (species - 1) * 32;
        const auto other = otherSides.find(species);
        const int rowSide = other == otherSides.end() ? side : other->second;
        row[0] = static_cast<std::uint8_t>(species);
        row[17] = static_cast<std::uint8_t>(rowSide * 0x11);
    }
    const std::uint8_t signature[] = {0x01, 0x2D, 0x31, 0x31, 0x2D, 0x41, 0x41, 0x16, 0x03, 0x2D, 0x40};
    std::copy(std::begin(signature), std::end(signature), table.begin());
    PutLumoBytes(rom, at, table);
}

// 251 entries of two bank/pointer triples, with bytes around it that no table start accepts.
// Species without an address of their own take `fallback`; `stored` gives the bank byte written
// for a real bank (a release that needs a bank fix).
inline void PutPictureTable(std::vector<std::uint8_t>& rom, std::size_t at,
                            const std::map<int, LumoAddress>& pictures, LumoAddress fallback,
                            std::uint8_t (*stored)(std::uint8_t) = nullptr) {
    std::vector<std::uint8_t> table(6 + kPictureTableSize + 6, 0xFF);
    for (int species = 1; species <= 251; ++species) {
        const auto found = pictures.find(species);
        const LumoAddress address = found == pictures.end() ? fallback : found->second;
        const std::uint8_t bank = stored != nullptr ? stored(address.bank) : address.bank;
        std::uint8_t* entry = table.data() + 6 + (species - 1) * 6;
        for (int triple = 0; triple < 2; ++triple) {
            entry[triple * 3] = bank;
            entry[triple * 3 + 1] = static_cast<std::uint8_t>(address.pointer);
            entry[triple * 3 + 2] = static_cast<std::uint8_t>(address.pointer >> 8);
        }
    }
    if (at > rom.size() || rom.size() - at < kPictureTableSize) {
        throw std::out_of_range("synthetic ROM too small for a picture table at " + std::to_string(at));
    }
    // The guards are left out where the ROM ends.
    const std::size_t from = at >= 6 ? at - 6 : 0;
    const std::size_t skip = from + 6 - at;
    const std::size_t fits = std::min(table.size() - skip, rom.size() - std::min(rom.size(), from));
    PutLumoBytes(rom, from, std::span<const std::uint8_t>(table).subspan(skip, fits));
}

// The species' two colour pairs (plain, then shiny) at `at` + species × 8, after the searched bytes.
inline void PutLaterPalettes(std::vector<std::uint8_t>& rom, std::size_t at,
                             const std::map<int, std::array<std::uint16_t, 4>>& colours) {
    PutLumoBytes(rom, at, {0xDE, 0x46, 0xD0, 0x4D, 0xDE, 0x46, 0xD0, 0x4D});
    for (const auto& [species, four] : colours) {
        for (std::size_t i = 0; i < 4; ++i) {
            PutLumoWord(rom, at + static_cast<std::size_t>(species) * 8 + i * 2, four[i]);
        }
    }
}

// The code that maps stored bank numbers 0x13, 0x14 and 0x1F to real ones.
inline void PutBankFixCode(std::vector<std::uint8_t>& rom, std::size_t at, std::uint8_t for13,
                           std::uint8_t for14, std::uint8_t for1F) {
    PutLumoBytes(rom, at, {0x13, for13, 0x14, for14, 0x1F, for1F, 0xFF});
}

inline constexpr int kLaterTestSpecies[] = {1, 3, 6, 9, 157, 160};

// Where a later edition's ROM holds its tables; pictures go from `pictures` up to `picturesEnd`.
struct LaterCoverLayout {
    std::size_t size = 0x40000;
    std::size_t speciesTable = 0x4000;
    std::size_t pictureTable = 0x6000;
    std::size_t palettes = 0x6800;
    std::size_t pictures = 0x8000;
    std::size_t picturesEnd = 0xC000;
};

// Everything in 22 KiB: the species table and the pictures in bank 0, the picture table at the
// first place it may stand, and room for an animation from 0x4E00.
inline constexpr LaterCoverLayout kCompactLaterLayout = {.size = 0x5800,
                                                         .speciesTable = 0x400,
                                                         .pictureTable = 0x4000,
                                                         .palettes = 0x4600,
                                                         .pictures = 0x2400,
                                                         .picturesEnd = 0x3FFA};

// A later edition's ROM whose cover monster and six test species all decode through one picture table.
struct LaterCoverRom {
    std::vector<std::uint8_t> rom;
    int species = 0;
    int side = 0;
    // The cover's whole expanded tile data; its first side × side tiles are the still picture.
    std::vector<std::uint8_t> coverTiles;
    std::size_t speciesTable = 0;
    std::size_t pictureTable = 0;
    std::size_t palettes = 0;
    // Where each tested species' compressed picture lies.
    std::map<int, LumoAddress> pictures;
    // Free for a test from here to the ROM's end.
    std::size_t free = 0;
};

inline LaterCoverRom MakeLaterCoverRom(const std::string& title, int species, int side = 6,
                                       std::size_t extraTiles = 0, const LaterCoverLayout& layout = {}) {
    LaterCoverRom made;
    made.rom = MakeLumoRom({.size = layout.size, .title = title});
    made.species = species;
    made.side = side;
    made.speciesTable = layout.speciesTable;
    made.pictureTable = layout.pictureTable;
    made.palettes = layout.palettes;
    made.free = std::max(
        {layout.picturesEnd, layout.palettes + 8 + 252 * 8, layout.pictureTable + kPictureTableSize + 6});
    PutLaterSpeciesTable(made.rom, made.speciesTable, 5, {{species, side}});
    std::size_t data = layout.pictures;
    std::vector<int> all(std::begin(kLaterTestSpecies), std::end(kLaterTestSpecies));
    all.push_back(species);
    for (const int s : all) {
        const bool cover = s == species;
        const std::size_t tiles = cover ? static_cast<std::size_t>(side * side) + extraTiles : 25;
        std::vector<std::uint8_t> bytes = LumoPictureBytes(tiles * 16, static_cast<std::uint32_t>(s));
        if (cover) {
            made.coverTiles = bytes;
        }
        const std::vector<std::uint8_t> packed = EncodeLumoLz(bytes);
        PutLumoBytes(made.rom, data, packed);
        made.pictures[s] = LumoAddressOf(data);
        data += packed.size();
    }
    if (data > layout.picturesEnd) {
        throw std::length_error("synthetic pictures overflow their room");
    }
    PutPictureTable(made.rom, made.pictureTable, made.pictures, made.pictures[1]);
    PutLaterPalettes(made.rom, made.palettes, {{species, {0x001F, 0x03E0, 0x7C00, 0x7FFF}}});
    return made;
}

// ---- The animation

// The picture tiles a frame replaces, each with the pool tile it shows.
struct CoverFrameSpec {
    std::vector<std::pair<int, std::uint8_t>> tiles;
};

struct CoverAnimationLayout {
    std::size_t scriptTable = 0;
    std::size_t frameTable = 0;
    std::size_t maskTable = 0;
    std::size_t frameList = 0;
    std::size_t maskList = 0;
    std::size_t script = 0;
    std::vector<std::size_t> frameData;
};

// The code whose operands name the script table's, the frame table's and the mask table's banks
// and pointers (frames of species below 152 in `lowFrameBank`).
inline void PutCoverAnimationCode(std::vector<std::uint8_t>& rom, std::size_t at, LumoAddress scripts,
                                  LumoAddress frames, std::uint8_t lowFrameBank, std::uint8_t highFrameBank,
                                  LumoAddress masks) {
    const auto lo = [](LumoAddress a) { return static_cast<std::uint8_t>(a.pointer); };
    const auto hi = [](LumoAddress a) { return static_cast<std::uint8_t>(a.pointer >> 8); };
    PutLumoBytes(rom, at,
                 {0x0E, 0x01, 0x21, 0x02,         0x03, 0x11,        0x04,        0x05, 0xCD, 0x06, 0x07,
                  0x28, 0x08, 0x0E, scripts.bank, 0x21, lo(scripts), hi(scripts), 0x11, 0x09, 0x0A});
    PutLumoBytes(rom, at + 32,
                 {0xFE, 0x98, 0x06, frames.bank, 0x0E, lowFrameBank, 0x21, lo(frames), hi(frames), 0x38, 0x0B,
                  0x0E, highFrameBank});
    PutLumoBytes(
        rom, at + 64,
        {0x3E, 0x0C, 0x21, 0x0D, 0x0E, 0x28, 0x0F, 0x3E, masks.bank, 0x21, lo(masks), hi(masks), 0xEA});
}

// The code at `codeAt` and, from `dataAt` within one bank, the species' script, frame and mask
// tables, the frames (frame f + 1 is `frames[f]`, with mask f) and the script bytes.
inline CoverAnimationLayout PutCoverAnimation(std::vector<std::uint8_t>& rom, std::size_t codeAt,
                                              std::size_t dataAt, int species, int side,
                                              const std::vector<CoverFrameSpec>& frames,
                                              const std::vector<std::uint8_t>& script) {
    const std::size_t tiles = static_cast<std::size_t>(side * side);
    const std::size_t maskSize = (tiles + 7) / 8;
    const std::size_t entry = static_cast<std::size_t>(species - 1) * 2;
    CoverAnimationLayout layout;
    std::size_t at = dataAt;
    layout.scriptTable = at;
    at += entry + 2;
    layout.frameTable = at;
    at += entry + 2;
    layout.maskTable = at;
    at += entry + 2;
    layout.frameList = at;
    at += frames.size() * 2 + 2;
    layout.maskList = at;
    at += frames.size() * maskSize;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        layout.frameData.push_back(at);
        std::vector<std::uint8_t> mask(maskSize, 0);
        std::map<int, std::uint8_t> replaced(frames[f].tiles.begin(), frames[f].tiles.end());
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(f)};
        for (const auto& [tile, pool] : replaced) {
            mask[static_cast<std::size_t>(tile) / 8] |= static_cast<std::uint8_t>(1u << (tile % 8));
            bytes.push_back(pool);
        }
        PutLumoBytes(rom, layout.maskList + f * maskSize, mask);
        PutLumoBytes(rom, at, bytes);
        PutLumoWord(rom, layout.frameList + f * 2, LumoAddressOf(at).pointer);
        at += bytes.size();
    }
    layout.script = at;
    PutLumoBytes(rom, at, script);
    at += script.size();
    if (at / 0x4000 != dataAt / 0x4000) {
        throw std::length_error("synthetic animation does not fit in one bank");
    }
    PutLumoWord(rom, layout.scriptTable + entry, LumoAddressOf(layout.script).pointer);
    PutLumoWord(rom, layout.frameTable + entry, LumoAddressOf(layout.frameList).pointer);
    PutLumoWord(rom, layout.maskTable + entry, LumoAddressOf(layout.maskList).pointer);
    const std::uint8_t bank = LumoAddressOf(dataAt).bank;
    PutCoverAnimationCode(rom, codeAt, LumoAddressOf(layout.scriptTable), LumoAddressOf(layout.frameTable),
                          bank, bank, LumoAddressOf(layout.maskTable));
    return layout;
}

// ---- First editions

struct LumoChainTriple {
    std::uint8_t comparison = 0x28;
    std::uint8_t value = 0;
    std::uint8_t bank = 0;
};

// FE v 3E b j d groups joined by 78, the last one jumping over 3E <default bank>; returns the
// offset after it.
inline std::size_t PutBankChain(std::vector<std::uint8_t>& rom, std::size_t at,
                                const std::vector<LumoChainTriple>& triples, std::uint8_t defaultBank) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < triples.size(); ++i) {
        const bool last = i + 1 == triples.size();
        const LumoChainTriple& t = triples[i];
        bytes.insert(bytes.end(),
                     {0xFE, t.value, 0x3E, t.bank, t.comparison, static_cast<std::uint8_t>(last ? 2 : 0x20)});
        bytes.push_back(last ? 0x3E : 0x78);
    }
    bytes.push_back(defaultBank);
    PutLumoBytes(rom, at, bytes);
    return at + bytes.size();
}

// The first editions' species rows (28 bytes): only row 0, which begins with the searched bytes, and
// the species' own row with its size byte and picture pointer.
inline void PutFirstSpeciesTable(std::vector<std::uint8_t>& rom, std::size_t at, int species,
                                 std::uint8_t sizeByte, std::uint16_t pointer) {
    PutLumoBytes(rom, at, {0x01, 0x2D, 0x31, 0x31, 0x2D, 0x41, 0x16, 0x03, 0x2D, 0x40, 0x55, 0x00, 0x40});
    std::vector<std::uint8_t> row(28, 0);
    row[0] = static_cast<std::uint8_t>(species);
    row[10] = sizeByte;
    row[11] = static_cast<std::uint8_t>(pointer);
    row[12] = static_cast<std::uint8_t>(pointer >> 8);
    PutLumoBytes(rom, at + static_cast<std::size_t>(species - 1) * 28, row);
}

// The internal-number list: the searched bytes, then zeros, with the species at internal − 1.
inline void PutInternalNumbers(std::vector<std::uint8_t>& rom, std::size_t at, int species, int internal) {
    std::vector<std::uint8_t> list(190, 0);
    const std::uint8_t signature[] = {0x70, 0x73, 0x20, 0x23, 0x15, 0x64, 0x22, 0x50};
    std::copy(std::begin(signature), std::end(signature), list.begin());
    list[static_cast<std::size_t>(internal - 1)] = static_cast<std::uint8_t>(species);
    PutLumoBytes(rom, at, list);
}

// The searched bytes (they are also the palette numbers of species 0 to 9), the species' palette
// number (its own from species 10 on) and that palette's four colours at 152 + number × 8.
inline std::size_t PutFirstPalettes(std::vector<std::uint8_t>& rom, std::size_t at, int species,
                                    std::uint8_t number, const std::array<std::uint16_t, 4>& colours) {
    const std::uint8_t signature[] = {0x10, 0x16, 0x16, 0x16, 0x12, 0x12, 0x12, 0x13, 0x13, 0x13};
    PutLumoBytes(rom, at, signature);
    if (species < 10) {
        number = signature[species];
    } else {
        rom.at(at + static_cast<std::size_t>(species)) = number;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        PutLumoWord(rom, at + 152 + number * 8u + i * 2, colours[i]);
    }
    return number;
}

// Where a first edition's ROM holds its tables. The picture lies in `pictureBank` at `pointer`.
struct FirstCoverLayout {
    std::size_t size = 0x20000;
    std::size_t chain = 0x1000;
    std::size_t speciesTable = 0x4000;
    std::size_t internalNumbers = 0x4800;
    std::size_t palettes = 0x4A00;
    std::uint8_t pictureBank = 5;
};

// Everything in 24 KiB, the picture in bank 1.
inline constexpr FirstCoverLayout kCompactFirstLayout = {.size = 0x6000,
                                                         .chain = 0x1000,
                                                         .speciesTable = 0x2000,
                                                         .internalNumbers = 0x2800,
                                                         .palettes = 0x2A00,
                                                         .pictureBank = 1};

// A first edition's ROM: one bank chain in the first 16 KiB that leads to the picture's bank.
struct FirstCoverRom {
    std::vector<std::uint8_t> rom;
    int species = 0;
    int widthTiles = 0;
    int heightTiles = 0;
    std::array<std::vector<std::uint8_t>, 2> planes;
    std::size_t chain = 0;
    std::size_t speciesTable = 0;
    std::size_t internalNumbers = 0;
    std::size_t palettes = 0;
    // Bank 3 at the same pointer holds no picture (when the ROM reaches it).
    std::uint16_t pointer = 0x4100;
    int internal = 20;
    std::uint8_t pictureBank = 0;
    std::array<std::uint16_t, 4> colours = {0x7FFF, 0x03FF, 0x001F, 0x0000};
};

inline FirstCoverRom MakeFirstCoverRom(const std::string& title, int species, int widthTiles = 6,
                                       int heightTiles = 5, int mode = 2, int first = 1,
                                       const FirstCoverLayout& layout = {}) {
    FirstCoverRom made;
    made.rom = MakeLumoRom({.size = layout.size, .title = title});
    made.species = species;
    made.widthTiles = widthTiles;
    made.heightTiles = heightTiles;
    made.chain = layout.chain;
    made.speciesTable = layout.speciesTable;
    made.internalNumbers = layout.internalNumbers;
    made.palettes = layout.palettes;
    made.pictureBank = layout.pictureBank;
    const std::size_t planeSize = static_cast<std::size_t>(widthTiles * heightTiles * 8);
    made.planes[0] = LumoPictureBytes(planeSize, 11);
    made.planes[1] = LumoPictureBytes(planeSize, 12);
    const std::vector<std::uint8_t> packed =
        EncodeLumoSprite(widthTiles, heightTiles, made.planes, mode, first);
    PutLumoBytes(made.rom, made.pictureBank * 0x4000u + made.pointer - 0x4000u, packed);
    // No picture starts where the other banks' chains would lead.
    const std::size_t miss = 3 * 0x4000u + made.pointer - 0x4000u;
    if (miss < made.rom.size()) {
        made.rom[miss] = 0;
    }
    // 20 is neither 1 nor 2 and not below 10, but below 30.
    PutBankChain(made.rom, made.chain,
                 {{0x28, 1, 2}, {0x28, 2, 3}, {0x38, 10, 4}, {0x38, 30, made.pictureBank}}, 6);
    PutFirstSpeciesTable(made.rom, made.speciesTable, species, packed[0], made.pointer);
    PutInternalNumbers(made.rom, made.internalNumbers, species, made.internal);
    PutFirstPalettes(made.rom, made.palettes, species, 5, made.colours);
    return made;
}

} // namespace KorvaneTest
