// The handheld's LCD controller. Sections: the LCD, DMA and colour video registers; the LCD clock
// (modes, LY/LYC, interrupts, H-blank copies); the monochrome and colour line renderers; the
// end-of-frame hand-over to the screen side.

#include "LumoBusAccess.h"
#include "LumoTiming.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kLcdc = 0x40, kStat = 0x41, kScy = 0x42, kScx = 0x43, kLy = 0x44, kLyc = 0x45;
constexpr std::uint32_t kDma = 0x46, kBgp = 0x47, kObp0 = 0x48, kObp1 = 0x49, kWy = 0x4A, kWx = 0x4B;
constexpr std::uint32_t kVbk = 0x4F, kHdma1 = 0x51, kHdma2 = 0x52, kHdma3 = 0x53, kHdma4 = 0x54;
constexpr std::uint32_t kHdma5 = 0x55, kBcps = 0x68, kBcpd = 0x69, kOcps = 0x6A, kOcpd = 0x6B;
constexpr std::uint32_t kIf = 0x0F;

constexpr std::uint32_t kDrawPosition = 80, kHblankPosition = 252, kLineCycles = 456;
constexpr std::uint32_t kLastVisibleLine = 143, kLastLine = 153, kFrameLines = 154;
constexpr std::uint32_t kObjectsPerLine = 10, kOamEntries = 40;
constexpr std::uint32_t kMapLow = 0x1800, kMapHigh = 0x1C00;

constexpr std::uint8_t kStatModeMask = 0x03, kStatCoincidence = 0x04, kStatHblankSource = 0x08;
constexpr std::uint8_t kStatVblankSource = 0x10, kStatOamSource = 0x20, kStatLycSource = 0x40;
constexpr std::uint8_t kIrqVblank = 0x01, kIrqStat = 0x02;

void SetMode(std::uint8_t* io, std::uint8_t mode) {
    io[kStat] = static_cast<std::uint8_t>((io[kStat] & ~kStatModeMask) | mode);
}

// Copies through the bus into the current video RAM bank; each destination byte wraps inside its
// 8 KiB bank, so a destination near the bank's end never runs past it.
void CopyToVideoRam(LumoCore& core, std::uint32_t count) {
    std::uint8_t* bank = core.machine->vram[core.vramBank];
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t byte = LumoBusDetail::Read(core, static_cast<std::uint16_t>(core.hdmaSource + i));
        bank[(core.hdmaDestination + i) & 0x1FFF] = byte;
    }
    core.hdmaSource = static_cast<std::uint16_t>(core.hdmaSource + count);
    core.hdmaDestination = static_cast<std::uint16_t>((core.hdmaDestination + count) & 0x1FFF);
}

void WritePaletteData(std::uint8_t* palette, std::uint8_t& index, std::uint8_t value) {
    palette[index & 0x3F] = value;
    if (index & 0x80) {
        index = static_cast<std::uint8_t>(0x80 | ((index + 1) & 0x3F));
    }
}

// The processor calls' lines of time move on with the LCD, on or off: each one completed counts for
// the call, and a frame's worth of them without a V-blank ends a frame.
void AdvanceSliceLines(LumoCore& core, std::uint32_t cycles) {
    core.sliceLineCycles += cycles;
    if (core.sliceLineCycles >= kLineCycles) {
        const std::uint32_t lines = core.sliceLineCycles / kLineCycles;
        core.linesDone += lines;
        core.sliceLineCycles %= kLineCycles;
        core.linesSinceFrame += lines;
        if (core.linesSinceFrame >= kFrameLines) {
            core.linesSinceFrame %= kFrameLines;
            core.frameDone = 1;
        }
    }
}

void EndLine(LumoCore& core, std::uint8_t* io) {
    std::uint8_t& ly = io[kLy];
    if (ly == kLastVisibleLine) {
        SetMode(io, 1);
        if (io[kStat] & kStatVblankSource) {
            io[kIf] |= kIrqStat;
        }
        io[kIf] |= kIrqVblank;
        core.frameDone = 1;
        // A new frame: its lines of time start from nothing, and the calls' lines, put out of step
        // by a switch off since, fall in with the LCD's again.
        core.linesSinceFrame = 0;
        core.sliceLineCycles = 0;
        ly = kLastVisibleLine + 1;
    } else if (ly > kLastVisibleLine && ly < kLastLine) {
        ++ly;
    } else if (ly >= kLastLine) {
        ly = 0;
        core.windowLine = 0;
        SetMode(io, 2);
        if (io[kStat] & kStatOamSource) {
            io[kIf] |= kIrqStat;
        }
    } else {
        ++ly;
        SetMode(io, 2);
        if (io[kStat] & kStatOamSource) {
            io[kIf] |= kIrqStat;
        }
    }
    if (ly != io[kLyc]) {
        io[kStat] &= static_cast<std::uint8_t>(~kStatCoincidence);
    } else if ((io[kStat] & kStatCoincidence) == 0) {
        io[kStat] |= kStatCoincidence;
        if (io[kStat] & kStatLycSource) {
            io[kIf] |= kIrqStat;
        }
    }
}

// ---- Line renderers -------------------------------------------------------------------------
//
// A line is drawn eight pixels at a time into padded line buffers: a tile row's eight colour
// numbers are one 64-bit word (byte i for pixel i from the left), the shades of a monochrome
// palette follow from that word by bit operations, and objects go in under a byte mask. The
// padding takes what partly hidden tiles and objects put beyond either end of the line; the 160
// visible pixels are copied out.

static_assert(std::endian::native == std::endian::little, "byte i of a row word is pixel i");

constexpr std::uint32_t kPad = 8;
constexpr std::uint32_t kBufferWidth = kPad + LUMO_SCREEN_WIDTH + 8;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

std::uint64_t Get8(const std::uint8_t* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Put8(std::uint8_t* p, std::uint64_t v) {
    std::memcpy(p, &v, sizeof v);
}

// 0xFF in each byte whose value is not 0, for bytes of 0..3.
std::uint64_t NonZeroBytes(std::uint64_t v) {
    return ((v | v >> 1) & kEveryByte) * 0xFF;
}

// Offset in a video RAM bank of a tile's row, by LCDC bit 4's addressing.
std::uint32_t TileRowOffset(std::uint8_t lcdc, std::uint8_t tile, std::uint32_t row) {
    const std::int32_t base = (lcdc & 0x10) ? tile * 16 : 0x1000 + static_cast<std::int8_t>(tile) * 16;
    return static_cast<std::uint32_t>(base) + row * 2;
}

// A bit plane spread over eight bytes, byte i for pixel i from the left (from the right in the
// flipped half, entries 256 on), so that a tile row's eight colour numbers are two lookups.
constexpr std::uint32_t kFlippedSpread = 256;

constexpr std::array<std::uint64_t, 512> MakePlaneSpread() {
    std::array<std::uint64_t, 512> spread{};
    for (std::uint32_t v = 0; v < 256; ++v) {
        for (std::uint32_t i = 0; i < 8; ++i) {
            spread[v] |= static_cast<std::uint64_t>((v >> (7 - i)) & 1) << (8 * i);
            spread[kFlippedSpread + v] |= static_cast<std::uint64_t>((v >> i) & 1) << (8 * i);
        }
    }
    return spread;
}

constexpr std::array<std::uint64_t, 512> kSpread = MakePlaneSpread();

// 0xFF for each pixel of a row whose planes' union is the index, in kSpread's order.
constexpr std::array<std::uint64_t, 512> MakeOpaque() {
    std::array<std::uint64_t, 512> opaque{};
    for (std::uint32_t i = 0; i < 512; ++i) {
        opaque[i] = kSpread[i] * 0xFF;
    }
    return opaque;
}

constexpr std::array<std::uint64_t, 512> kOpaque = MakeOpaque();

// A tile row's two planes, spread: bytes of 0 or 1.
struct RowPlanes {
    std::uint64_t low;
    std::uint64_t high;

    // The planes share no bits, so the sum is their union: one instruction.
    std::uint64_t Numbers() const { return low + high * 2; }
};

RowPlanes ReadRow(const std::uint8_t* bank, std::uint32_t offset, bool flipped) {
    const std::uint64_t* table = kSpread.data() + (flipped ? kFlippedSpread : 0);
    return {table[bank[offset]], table[bank[offset + 1]]};
}

// A monochrome palette register as bit operations on a row: each shade bit as a function of the
// two planes in its algebraic normal form, f = k0 ^ k1 low ^ k2 high ^ k3 low high.
struct ShadeMap {
    std::uint64_t terms[2][4];
};

constexpr ShadeMap MakeShadeMap(std::uint32_t palette) {
    ShadeMap map{};
    for (std::uint32_t bit = 0; bit < 2; ++bit) {
        std::uint64_t f[4] = {};
        for (std::uint32_t number = 0; number < 4; ++number) {
            f[number] = (palette >> (number * 2 + bit)) & 1;
        }
        map.terms[bit][0] = f[0] * kEveryByte;
        map.terms[bit][1] = (f[0] ^ f[1]) * kEveryByte;
        map.terms[bit][2] = (f[0] ^ f[2]) * kEveryByte;
        map.terms[bit][3] = (f[0] ^ f[1] ^ f[2] ^ f[3]) * kEveryByte;
    }
    return map;
}

constexpr std::array<ShadeMap, 256> MakeShadeMaps() {
    std::array<ShadeMap, 256> maps{};
    for (std::uint32_t palette = 0; palette < 256; ++palette) {
        maps[palette] = MakeShadeMap(palette);
    }
    return maps;
}

// By palette register value.
constexpr std::array<ShadeMap, 256> kShadeMaps = MakeShadeMaps();

// Shade n for colour number n, the usual setting: the numbers are the shades.
constexpr std::uint8_t kIdentityPalette = 0xE4;

std::uint64_t Shades(const ShadeMap& map, const RowPlanes& row) {
    const std::uint64_t both = row.low & row.high;
    const std::uint64_t(&k)[2][4] = map.terms;
    const std::uint64_t low = k[0][0] ^ (k[0][1] & row.low) ^ (k[0][2] & row.high) ^ (k[0][3] & both);
    const std::uint64_t high = k[1][0] ^ (k[1][1] & row.low) ^ (k[1][2] & row.high) ^ (k[1][3] & both);
    return low | high << 1;
}

// Eight colour numbers (bytes of 0..3) as their planes.
RowPlanes PlanesOf(std::uint64_t numbers) {
    return {numbers & kEveryByte, (numbers >> 1) & kEveryByte};
}

std::uint16_t PaletteColour(const std::uint8_t* palette, std::uint32_t entry) {
    return static_cast<std::uint16_t>((palette[entry] | palette[entry + 1] << 8) & 0x7FFF);
}

// The visible part is filled by the line's drawing, the padding here.
struct MonoLine {
    alignas(8) std::uint8_t numbers[kBufferWidth];
    alignas(8) std::uint8_t shades[kBufferWidth];

    MonoLine() {
        for (std::uint8_t* buffer : {numbers, shades}) {
            Put8(buffer, 0);
            Put8(buffer + kPad + LUMO_SCREEN_WIDTH, 0);
        }
    }
};

struct ColourLine {
    alignas(8) std::uint8_t numbers[kBufferWidth] = {};
    alignas(8) std::uint8_t attributes[kBufferWidth] = {};
    std::uint16_t colours[kBufferWidth] = {};
};

// Where a run of tiles starts: screen column x (from -7 on) of its first tile, whose map column is
// mapX / 8; tiles are drawn while they start left of column `end`.
struct TileRun {
    std::uint32_t mapBase;
    std::uint32_t mapY;
    std::int32_t x;
    std::uint32_t mapX;
    std::int32_t end;
};

// The background from column 0, or the window from max(WX - 7, 0): in both the first visible pixel
// is pixel mapX & 7 of its tile. The background needs no tiles where the window covers it.
TileRun TilesFrom(std::uint32_t mapBase, std::uint32_t mapY, std::int32_t from, std::uint32_t mapX,
                  std::int32_t end = LUMO_SCREEN_WIDTH) {
    return {mapBase, mapY, from - static_cast<std::int32_t>(mapX & 7), mapX, end};
}

// The colour numbers, and with the identity palette the shades with them (they are the same), so
// that no pass reads the just-stored numbers back.
template <bool WithShades>
void DrawMonoTiles(const LumoCore& core, const TileRun& run, MonoLine& line) {
    const std::uint8_t* vram = core.machine->vram[0];
    const std::uint8_t lcdc = core.machine->io[kLcdc];
    const std::uint8_t* mapRow = vram + run.mapBase + (run.mapY >> 3) * 32;
    // TileRowOffset for every tile of the run at once: with signed tile numbers, tile t's row lies
    // at 0x800 + (t ^ 0x80) * 16.
    const std::uint32_t flip = (lcdc & 0x10) ? 0 : 0x80;
    const std::uint8_t* rows = vram + ((lcdc & 0x10) ? 0 : 0x800) + (run.mapY & 7) * 2;
    if (run.x >= run.end) {
        return;
    }
    // The run in at most two pieces, up to the map row's end and on from its start, so that a tile's
    // map column is one index.
    const std::uint32_t tiles = static_cast<std::uint32_t>(run.end - run.x + 7) / 8;
    const std::uint32_t column = (run.mapX >> 3) & 31;
    const std::uint32_t first = std::min(tiles, 32 - column);
    std::uint8_t* out = line.numbers + kPad + run.x;
    std::uint8_t* shades = line.shades + kPad + run.x;
    const auto draw = [&](const std::uint8_t* map, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* row = rows + (map[i] ^ flip) * 16;
            const std::uint64_t numbers = kSpread[row[0]] + kSpread[row[1]] * 2;
            Put8(out + i * 8, numbers);
            if constexpr (WithShades) {
                Put8(shades + i * 8, numbers);
            }
        }
        out += count * 8;
        shades += count * 8;
    };
    draw(mapRow + column, first);
    draw(mapRow, tiles - first);
}

void DrawColourTiles(const LumoCore& core, const TileRun& run, ColourLine& line) {
    const LumoMachine* machine = core.machine;
    const std::uint8_t lcdc = machine->io[kLcdc];
    const std::uint32_t mapRow = run.mapBase + (run.mapY >> 3) * 32;
    std::uint32_t column = (run.mapX >> 3) & 31;
    for (std::int32_t x = run.x; x < run.end; x += 8) {
        const std::uint32_t at = mapRow + column;
        const std::uint8_t attribute = machine->vram[1][at];
        const std::uint32_t rowNumber = (attribute & 0x40) ? 7 - (run.mapY & 7) : run.mapY & 7;
        const RowPlanes row =
            ReadRow(machine->vram[(attribute >> 3) & 1], TileRowOffset(lcdc, machine->vram[0][at], rowNumber),
                    (attribute & 0x20) != 0);
        const std::uint64_t numbers = row.Numbers();
        const std::uint8_t* entries = core.bgPalette + (attribute & 7) * 8u;
        const std::uint16_t palette[4] = {PaletteColour(entries, 0), PaletteColour(entries, 2),
                                          PaletteColour(entries, 4), PaletteColour(entries, 6)};
        std::uint16_t* colours = line.colours + kPad + x;
        for (std::uint32_t i = 0; i < 8; ++i) {
            colours[i] = palette[(numbers >> (8 * i)) & 3];
        }
        Put8(line.numbers + kPad + x, numbers);
        Put8(line.attributes + kPad + x, attribute * kEveryByte);
        column = (column + 1) & 31;
    }
}

bool WindowOnLine(const std::uint8_t* io, std::uint32_t y) {
    return (io[kLcdc] & 0x20) != 0 && y >= io[kWy] && io[kWx] <= 166;
}

// The column where the window starts on this line; the line's end without a window.
std::int32_t WindowFrom(const std::uint8_t* io, std::uint32_t y) {
    return WindowOnLine(io, y) ? std::max(io[kWx] - 7, 0) : static_cast<std::int32_t>(LUMO_SCREEN_WIDTH);
}

// The window's tiles on this line, counting its line.
template <typename Draw>
void DrawWindow(LumoCore& core, std::uint32_t y, Draw draw) {
    const std::uint8_t* io = core.machine->io;
    if (!WindowOnLine(io, y)) {
        return;
    }
    const std::int32_t left = io[kWx] - 7;
    const std::int32_t from = std::max(left, 0);
    draw(TilesFrom((io[kLcdc] & 0x40) ? kMapHigh : kMapLow, core.windowLine & 0xFF, from,
                   static_cast<std::uint32_t>(from - left)));
    ++core.windowLine;
}

// An object's columns X - 8 .. X - 1 are line buffer columns X .. X + 7; X 0 and X 168 or more
// leave the screen untouched.
bool ObjectOnScreen(const std::uint8_t* entry) {
    return entry[1] != 0 && entry[1] < LUMO_SCREEN_WIDTH + 8;
}

// OAM as the lines' objects were found for: found again from the next line drawn when it changed.
// Called once a catch-up before its first line, since nothing writes OAM during one.
void NoteOam(LumoCore& core) {
    const std::uint8_t* oam = core.machine->oam;
    if (std::memcmp(core.lineObjectsOam, oam, sizeof core.lineObjectsOam) != 0) {
        std::memcpy(core.lineObjectsOam, oam, sizeof core.lineObjectsOam);
        core.lineObjectsFrom = 0xFF;
    }
}

// The objects of lines `from` to the last: each entry decoded once, put in drawing order (by X,
// equal X by OAM index, in monochrome; by OAM index in colour), and on each line the bits of its
// first ten entries in OAM order. Only the lines still to come are found: a program that moves its
// objects during a frame needs the lines above the move no more.
void FindLineObjects(LumoCore& core, std::uint32_t from, std::uint32_t height) {
    const std::uint8_t* oam = core.machine->oam;
    // Monochrome: sorted from the order found last (OAM order after a reset). Objects seldom pass
    // one another, so that order mostly holds and the sort only walks it.
    const bool byX = core.colour == 0;
    const bool again = byX && core.lineObjectsHeight != 0;
    std::uint16_t keys[kOamEntries];
    for (std::uint32_t order = 0; order < kOamEntries; ++order) {
        const std::uint32_t i = again ? core.lineObjectOrder[order].index : order;
        keys[order] = static_cast<std::uint16_t>((byX ? oam[i * 4 + 1] << 6 : 0) | i);
    }
    if (byX) {
        for (std::uint32_t i = 1; i < kOamEntries; ++i) {
            const std::uint16_t key = keys[i];
            std::uint32_t j = i;
            for (; j > 0 && keys[j - 1] > key; --j) {
                keys[j] = keys[j - 1];
            }
            keys[j] = key;
        }
    }
    std::uint64_t bitOf[kOamEntries];
    for (std::uint32_t order = 0; order < kOamEntries; ++order) {
        const std::uint32_t i = keys[order] & 63;
        const std::uint8_t* entry = &oam[i * 4];
        const std::uint32_t tile = height == 16 ? entry[2] & 0xFE : entry[2];
        const bool flippedY = (entry[3] & 0x40) != 0;
        // Row y + 16 - Y of the tile on line y, from the bottom when flipped.
        LumoLineObject& object = core.lineObjectOrder[order];
        object.row = static_cast<std::int32_t>(tile * 16) +
                     (flippedY ? 2 * (static_cast<std::int32_t>(height) - 17 + entry[0]) : 32 - 2 * entry[0]);
        object.step = flippedY ? -2 : 2;
        object.x = entry[1];
        object.attributes = entry[3];
        object.bank = core.colour != 0 ? (entry[3] >> 3) & 1 : 0;
        object.spread = (entry[3] & 0x20) != 0 ? kFlippedSpread : 0;
        object.index = static_cast<std::uint8_t>(i);
        bitOf[i] = ObjectOnScreen(entry) ? 1ull << order : 0;
    }
    // Each entry is put where it comes onto the lines and where it leaves them; one walk down the
    // lines then keeps the entries on each, and their count. Lines with more than ten are rare.
    const std::uint32_t lines = LUMO_SCREEN_HEIGHT + 1 - from;
    std::uint64_t arrivals[LUMO_SCREEN_HEIGHT + 1], departures[LUMO_SCREEN_HEIGHT + 1];
    std::int8_t changes[LUMO_SCREEN_HEIGHT + 1];
    std::memset(arrivals + from, 0, lines * sizeof arrivals[0]);
    std::memset(departures + from, 0, lines * sizeof departures[0]);
    std::memset(changes + from, 0, lines);
    std::int32_t spans[kOamEntries][2];
    for (std::uint32_t i = 0; i < kOamEntries; ++i) {
        const std::int32_t top = oam[i * 4] - 16;
        spans[i][0] = std::max(top, static_cast<std::int32_t>(from));
        spans[i][1] = std::min<std::int32_t>(top + static_cast<std::int32_t>(height), LUMO_SCREEN_HEIGHT);
        if (spans[i][0] < spans[i][1]) {
            arrivals[spans[i][0]] |= bitOf[i];
            departures[spans[i][1]] |= bitOf[i];
            ++changes[spans[i][0]];
            --changes[spans[i][1]];
        }
    }
    std::uint64_t on = 0;
    std::int32_t count = 0;
    for (std::uint32_t line = from; line < LUMO_SCREEN_HEIGHT; ++line) {
        on = (on & ~departures[line]) | arrivals[line];
        count += changes[line];
        core.lineObjectBits[line] = on;
        if (count > static_cast<std::int32_t>(kObjectsPerLine)) {
            std::uint64_t first = 0;
            for (std::uint32_t i = 0, n = 0; i < kOamEntries && n < kObjectsPerLine; ++i) {
                if (static_cast<std::int32_t>(line) >= spans[i][0] && static_cast<std::int32_t>(line) < spans[i][1]) {
                    first |= bitOf[i];
                    ++n;
                }
            }
            core.lineObjectBits[line] = first;
        }
    }
    core.lineObjectsFrom = static_cast<std::uint8_t>(from);
    core.lineObjectsHeight = static_cast<std::uint8_t>(height);
}

// For each byte, the places of its set bits from the lowest (byte i of the word for the i-th) and
// their count: a line's bits become a list eight at a time, with no chain of bit scans.
struct BitPlaces {
    std::uint64_t places[256];
    std::uint8_t counts[256];
};

constexpr BitPlaces MakeBitPlaces() {
    BitPlaces table{};
    for (std::uint32_t v = 0; v < 256; ++v) {
        std::uint32_t n = 0;
        for (std::uint32_t bit = 0; bit < 8; ++bit) {
            if ((v >> bit) & 1) {
                table.places[v] |= static_cast<std::uint64_t>(bit) << (8 * n++);
            }
        }
        table.counts[v] = static_cast<std::uint8_t>(n);
    }
    return table;
}

constexpr BitPlaces kBitPlaces = MakeBitPlaces();

// Line y's objects as places in lineObjectOrder, in that order; returns how many. `found` takes
// eight bytes past the last.
std::uint32_t ObjectsOnLine(LumoCore& core, std::uint32_t y, std::uint32_t height,
                            std::uint8_t (&found)[kOamEntries + 8]) {
    if (core.lineObjectsHeight != height || y < core.lineObjectsFrom) {
        FindLineObjects(core, y, height);
    }
    const std::uint64_t bits = core.lineObjectBits[y];
    std::uint32_t count = 0;
    for (std::uint32_t byte = 0; byte < kOamEntries / 8; ++byte) {
        const std::uint32_t v = (bits >> (8 * byte)) & 0xFF;
        Put8(found + count, kBitPlaces.places[v] + byte * 8 * kEveryByte);
        count += kBitPlaces.counts[v];
    }
    return count;
}

// The object's tile row on line y, in video RAM bank `bank`: its two bytes, and spread.
inline const std::uint8_t* ObjectRowBytes(const std::uint8_t* bank, const LumoLineObject& object,
                                          std::uint32_t y) {
    return bank + (object.row + object.step * static_cast<std::int32_t>(y));
}

inline RowPlanes SpreadObjectRow(const std::uint8_t* bytes, const LumoLineObject& object) {
    const std::uint64_t* table = kSpread.data() + object.spread;
    return {table[bytes[0]], table[bytes[1]]};
}

inline RowPlanes ObjectRow(const std::uint8_t* bank, const LumoLineObject& object, std::uint32_t y) {
    return SpreadObjectRow(ObjectRowBytes(bank, object, y), object);
}

void DrawMonoObjects(LumoCore& core, std::uint32_t y, MonoLine& line) {
    const LumoMachine* machine = core.machine;
    const std::uint8_t* io = machine->io;
    const std::uint32_t height = (io[kLcdc] & 0x04) ? 16 : 8;
    std::uint8_t found[kOamEntries + 8];
    const std::uint32_t count = ObjectsOnLine(core, y, height, found);
    const ShadeMap* palettes[2] = {&kShadeMaps[io[kObp0]], &kShadeMaps[io[kObp1]]};
    const bool identity[2] = {io[kObp0] == kIdentityPalette, io[kObp1] == kIdentityPalette};
    const LumoLineObject* objects = core.lineObjectOrder;
    const std::uint8_t* bank = machine->vram[0];
    // From the last by X, so that the first is on top.
    for (std::uint32_t k = count; k-- > 0;) {
        const LumoLineObject& object = objects[found[k]];
        const std::uint8_t attributes = object.attributes;
        const std::uint8_t* bytes = ObjectRowBytes(bank, object, y);
        const RowPlanes row = SpreadObjectRow(bytes, object);
        const std::uint32_t at = object.x;
        // Colour number 0 is transparent; behind the background, only its colour 0 shows the object.
        std::uint64_t drawn = kOpaque[object.spread + (bytes[0] | bytes[1])];
        if (attributes & 0x80) {
            drawn &= ~NonZeroBytes(Get8(line.numbers + at));
        }
        const std::uint32_t palette = (attributes >> 4) & 1;
        const std::uint64_t shades = identity[palette] ? row.Numbers() : Shades(*palettes[palette], row);
        Put8(line.shades + at, (Get8(line.shades + at) & ~drawn) | (shades & drawn));
    }
}

void DrawColourObjects(LumoCore& core, std::uint32_t y, ColourLine& line) {
    const LumoMachine* machine = core.machine;
    const std::uint8_t lcdc = machine->io[kLcdc];
    const std::uint32_t height = (lcdc & 0x04) ? 16 : 8;
    std::uint8_t found[kOamEntries + 8];
    const std::uint32_t count = ObjectsOnLine(core, y, height, found);
    // The lowest OAM index with a visible pixel owns it, even where the background then hides it.
    alignas(8) std::uint8_t owned[kBufferWidth] = {};
    for (std::uint32_t k = 0; k < count; ++k) {
        const LumoLineObject& object = core.lineObjectOrder[found[k]];
        const std::uint8_t attributes = object.attributes;
        const RowPlanes row = ObjectRow(machine->vram[object.bank], object, y);
        const std::uint32_t at = object.x;
        const std::uint64_t numbers = row.Numbers();
        const std::uint64_t taken = NonZeroBytes(numbers) & ~Get8(owned + at);
        Put8(owned + at, Get8(owned + at) | taken);
        std::uint64_t hidden = 0;
        if (lcdc & 0x01) {
            const std::uint64_t priority =
                (attributes & 0x80) ? ~0ull : ((Get8(line.attributes + at) >> 7) & kEveryByte) * 0xFF;
            hidden = NonZeroBytes(Get8(line.numbers + at)) & priority;
        }
        const std::uint64_t drawn = taken & ~hidden;
        const std::uint8_t* palette = core.objPalette + (attributes & 7) * 8u;
        for (std::uint32_t i = 0; i < 8; ++i) {
            if ((drawn >> (8 * i)) & 1) {
                line.colours[at + i] = PaletteColour(palette, ((numbers >> (8 * i)) & 3) * 2u);
            }
        }
    }
}

void RenderMonoLine(LumoCore& core, std::uint32_t y) {
    const std::uint8_t* io = core.machine->io;
    const std::uint8_t lcdc = io[kLcdc];
    MonoLine line;
    if (lcdc & 0x01) {
        const TileRun background = TilesFrom((lcdc & 0x08) ? kMapHigh : kMapLow, (y + io[kScy]) & 0xFF, 0,
                                             io[kScx], WindowFrom(io, y));
        if (io[kBgp] == kIdentityPalette) {
            DrawMonoTiles<true>(core, background, line);
            DrawWindow(core, y, [&](const TileRun& run) { DrawMonoTiles<true>(core, run, line); });
        } else {
            DrawMonoTiles<false>(core, background, line);
            DrawWindow(core, y, [&](const TileRun& run) { DrawMonoTiles<false>(core, run, line); });
            const ShadeMap& palette = kShadeMaps[io[kBgp]];
            for (std::uint32_t x = kPad; x < kPad + LUMO_SCREEN_WIDTH; x += 8) {
                Put8(line.shades + x, Shades(palette, PlanesOf(Get8(line.numbers + x))));
            }
        }
    } else {
        std::memset(line.numbers + kPad, 0, LUMO_SCREEN_WIDTH);
        std::memset(line.shades + kPad, io[kBgp] & 3, LUMO_SCREEN_WIDTH);
    }
    if (lcdc & 0x02) {
        DrawMonoObjects(core, y, line);
    }
    std::memcpy(core.monoPicture[y], line.shades + kPad, LUMO_SCREEN_WIDTH);
    std::memcpy(core.bgNumbers, line.numbers + kPad, LUMO_SCREEN_WIDTH);
}

void RenderColourLine(LumoCore& core, std::uint32_t y) {
    const std::uint8_t* io = core.machine->io;
    const std::uint8_t lcdc = io[kLcdc];
    ColourLine line;
    DrawColourTiles(
        core,
        TilesFrom((lcdc & 0x08) ? kMapHigh : kMapLow, (y + io[kScy]) & 0xFF, 0, io[kScx], WindowFrom(io, y)),
        line);
    DrawWindow(core, y, [&](const TileRun& run) { DrawColourTiles(core, run, line); });
    if (lcdc & 0x02) {
        DrawColourObjects(core, y, line);
    }
    std::memcpy(core.colourPicture[y], line.colours + kPad, sizeof core.colourPicture[y]);
    std::memcpy(core.bgNumbers, line.numbers + kPad, LUMO_SCREEN_WIDTH);
    std::memcpy(core.bgAttributes, line.attributes + kPad, LUMO_SCREEN_WIDTH);
}

void RenderLine(LumoCore& core, std::uint32_t line) {
    if (line > kLastVisibleLine) {
        return;
    }
    if (core.colour != 0) {
        RenderColourLine(core, line);
    } else {
        RenderMonoLine(core, line);
    }
}

} // namespace

namespace LumoTiming {

void CatchUp(LumoCore& core) {
    const std::uint32_t owed = Owed(core);
    const std::uint32_t lcdOwed = owed + core.lcdBehind;
    if (lcdOwed == 0) {
        return;
    }
    // Settled first: a copy the LCD makes through the bus may read an I/O register again.
    core.syncBudget = core.untilSync;
    core.lcdBehind = 0;
    core.lcdAhead =
        core.lcdAhead > static_cast<std::int32_t>(owed) ? core.lcdAhead - static_cast<std::int32_t>(owed) : 0;
    AdvanceTimers(core, owed << (core.doubleSpeed != 0 ? 1 : 0));
    LumoIo_AdvanceLcd(lcdOwed);
}

bool HblankMatters(const LumoCore& core) {
    return (core.machine->io[kStat] & kStatHblankSource) != 0 || (core.colour != 0 && core.hdmaBlocks != 0);
}

// The end of line ly raises no interrupt and leads to a visible line: nothing happens there that the
// program sees without a catch-up (LY and STAT are read after one), so the LCD may run on.
inline bool QuietLineEnd(const std::uint8_t* io, std::uint32_t ly) {
    if (ly >= kLastVisibleLine && ly < kLastLine) {
        return false;
    }
    const std::uint32_t next = ly >= kLastLine ? 0 : ly + 1;
    const std::uint8_t stat = io[kStat];
    return (stat & kStatOamSource) == 0 && ((stat & kStatLycSource) == 0 || next != io[kLyc]);
}

// Lines a run may cross at most: its budget stays far below what the processor loop can count.
constexpr std::uint32_t kLinesPerRun = 16;

void Schedule(LumoCore& core, std::uint32_t linesLeft) {
    const std::uint8_t* io = core.machine->io;
    const std::uint32_t t = core.lineCycles;
    std::uint32_t until = kLineCycles - t;
    bool drawing = false;
    if ((io[kLcdc] & 0x80) != 0) {
        // A line's drawing is not a point of its own: the line is drawn at the catch-up after it, and
        // every write that changes what it shows catches up first. The run goes on through quiet line
        // ends (but ends where the call's last line does) to the first H-blank or line end that
        // matters, or the timer's points before it, at which the LCD stays behind.
        const bool hblank = HblankMatters(core);
        std::uint32_t ly = io[kLy];
        drawing = ly <= kLastVisibleLine && t < kDrawPosition;
        if (ly <= kLastVisibleLine && t < kHblankPosition && hblank) {
            until = kHblankPosition - t;
        } else {
            const std::uint32_t lines = std::min(linesLeft, kLinesPerRun);
            for (std::uint32_t line = 1; line < lines && QuietLineEnd(io, ly); ++line) {
                ly = ly >= kLastLine ? 0 : ly + 1;
                drawing = drawing || ly <= kLastVisibleLine;
                if (ly <= kLastVisibleLine && hblank) {
                    until += kHblankPosition;
                    break;
                }
                until += kLineCycles;
            }
        }
    }
    // A frame ends where its lines of time make a frame, V-blank or not (with the LCD on and in step
    // that is its V-blank).
    until = std::min(until, (kFrameLines - core.linesSinceFrame) * kLineCycles - core.sliceLineCycles);
    // The call ends where its last line of time does, which may lie within a line of the LCD's
    // since the LCD was switched off.
    if (linesLeft <= kLinesPerRun) {
        until = std::min(until, linesLeft * kLineCycles - core.sliceLineCycles);
    }
    LumoBusDetail::HoldVideoRamWrites(core, drawing);
    core.lcdAhead = static_cast<std::int32_t>(until);
    core.syncBudget = static_cast<std::int32_t>(TimersPoint(core, until));
    core.untilSync = core.syncBudget;
}

bool WriteLcdRegister(LumoCore& core, std::uint32_t reg, std::uint8_t value) {
    LumoMachine* machine = core.machine;
    std::uint8_t* io = machine->io;
    switch (reg) {
    case kLcdc: {
        const std::uint8_t old = io[kLcdc];
        io[kLcdc] = value;
        if ((old & 0x80) != 0 && (value & 0x80) == 0) {
            io[kLy] = 0;
            core.lineCycles = 0;
            SetMode(io, 0);
        }
        return true;
    }
    case kStat:
        io[kStat] = static_cast<std::uint8_t>((io[kStat] & 0x87) | (value & 0x78));
        return true;
    case kLy:
        return true;
    case kDma:
        for (std::uint32_t i = 0; i < 160; ++i) {
            machine->oam[i] = LumoBusDetail::Read(core, static_cast<std::uint16_t>((value << 8) + i));
        }
        io[kDma] = value;
        return true;
    case kVbk:
        if (core.colour != 0) {
            core.vramBank = value & 1;
            io[kVbk] = value;
            LumoBusDetail::MapPages(core);
        }
        return true;
    case kHdma1:
        core.hdmaSource = static_cast<std::uint16_t>(value << 8 | (core.hdmaSource & 0x00FF));
        io[reg] = value;
        return true;
    case kHdma2:
        core.hdmaSource = static_cast<std::uint16_t>((core.hdmaSource & 0xFF00) | (value & 0xF0));
        io[reg] = value;
        return true;
    case kHdma3:
        core.hdmaDestination =
            static_cast<std::uint16_t>((value & 0x1F) << 8 | (core.hdmaDestination & 0x00FF));
        io[reg] = value;
        return true;
    case kHdma4:
        core.hdmaDestination = static_cast<std::uint16_t>((core.hdmaDestination & 0x1F00) | (value & 0xF0));
        io[reg] = value;
        return true;
    case kHdma5:
        if (core.colour == 0) {
            return true;
        }
        if (value & 0x80) {
            core.hdmaBlocks = static_cast<std::uint8_t>((value & 0x7F) + 1);
        } else if (core.hdmaBlocks != 0) {
            core.hdmaBlocks = 0;
        } else {
            CopyToVideoRam(core, (value & 0x7Fu) * 16 + 16);
        }
        io[kHdma5] = value;
        return true;
    case kBcps:
    case kOcps:
        io[reg] = value & 0xBF;
        return true;
    case kBcpd:
        // The TV adapter's mask owns the background colours of a known cartridge while it holds.
        if (core.colour != 0 && !(machine->gameId != 0 && core.tvMaskMode != 0)) {
            WritePaletteData(core.bgPalette, io[kBcps], value);
        }
        return true;
    case kOcpd:
        if (core.colour != 0) {
            WritePaletteData(core.objPalette, io[kOcps], value);
        }
        return true;
    default:
        return false;
    }
}

bool ReadLcdRegister(const LumoCore& core, std::uint32_t reg, std::uint8_t& value) {
    const std::uint8_t* io = core.machine->io;
    switch (reg) {
    case kStat:
        value = io[kStat] | 0x80;
        return true;
    case kVbk:
        value = static_cast<std::uint8_t>(core.vramBank | 0xFE);
        return true;
    case kHdma5:
        value = static_cast<std::uint8_t>(core.hdmaBlocks - 1);
        return true;
    case kBcps:
    case kOcps:
        value = io[reg] | 0x40;
        return true;
    case kBcpd:
        value = core.bgPalette[io[kBcps] & 0x3F];
        return true;
    case kOcpd:
        value = core.objPalette[io[kOcps] & 0x3F];
        return true;
    default:
        return false;
    }
}

} // namespace LumoTiming

extern "C" {

void LumoIo_AdvanceLcd(uint32_t cycles) {
    LumoCore& core = gLumoCore;
    std::uint8_t* io = core.machine->io;
    if ((io[kLcdc] & 0x80) == 0) {
        AdvanceSliceLines(core, cycles);
        core.lineCycles = (core.lineCycles + cycles) % kLineCycles;
        return;
    }
    // From position to position: between them nothing happens but the count.
    bool oamNoted = false;
    while (cycles > 0) {
        const std::uint32_t t = core.lineCycles;
        std::uint32_t next = kLineCycles;
        if (io[kLy] <= kLastVisibleLine && t < kHblankPosition) {
            next = t < kDrawPosition ? kDrawPosition : kHblankPosition;
        }
        if (cycles < next - t) {
            core.lineCycles = t + cycles;
            AdvanceSliceLines(core, cycles);
            break;
        }
        cycles -= next - t;
        core.lineCycles = next;
        AdvanceSliceLines(core, next - t);
        if (next == kDrawPosition) {
            SetMode(io, 3);
            if (!oamNoted) {
                NoteOam(core);
                oamNoted = true;
            }
            RenderLine(core, io[kLy]);
        } else if (next == kHblankPosition) {
            SetMode(io, 0);
            if (io[kStat] & kStatHblankSource) {
                io[kIf] |= kIrqStat;
            }
            if (core.colour != 0 && core.hdmaBlocks != 0) {
                CopyToVideoRam(core, 16);
                --core.hdmaBlocks;
            }
        } else {
            core.lineCycles = 0;
            EndLine(core, io);
        }
    }
}

void LumoIo_RenderLine(uint32_t line) {
    LumoCore& core = gLumoCore;
    NoteOam(core);
    RenderLine(core, line);
}

void LumoIo_EndFrame(void) {
    LumoCore& core = gLumoCore;
    LumoMachine* machine = core.machine;
    core.frameDone = 0;
    if (core.tvTransferCountdown != 0 && --core.tvTransferCountdown == 0) {
        LumoTv_Transfer(core.tvTransferCommand, core.tvTransferArgument);
    }
    if (const auto apply = Game_Application()->Cheats_ApplyLumoCodes) {
        apply(LumoCheat_Write, machine->port & 3);
    }
    if (machine->maskEffective != 0) {
        return;
    }
    core.frameColourFlag = core.colour;
    core.frameLcdOn = (machine->io[kLcdc] & 0x80) != 0;
    if (core.colour != 0) {
        std::memcpy(core.frameColour, core.colourPicture, sizeof core.frameColour);
    } else {
        std::memcpy(core.frameShades, core.monoPicture, sizeof core.frameShades);
        std::memcpy(core.frameAttributeMap, core.tvAttributeMap, sizeof core.frameAttributeMap);
        std::memcpy(core.framePalettes, core.tvPalettes, sizeof core.framePalettes);
    }
    machine->pictureAvailable = 1;
}

} // extern "C"
