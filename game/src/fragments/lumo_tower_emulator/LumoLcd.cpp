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

void EndLine(LumoCore& core, std::uint8_t* io) {
    std::uint8_t& ly = io[kLy];
    if (ly == kLastVisibleLine) {
        SetMode(io, 1);
        if (io[kStat] & kStatVblankSource) {
            io[kIf] |= kIrqStat;
        }
        io[kIf] |= kIrqVblank;
        core.frameDone = 1;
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

// Offset in a video RAM bank of a tile's row, by LCDC bit 4's addressing.
std::uint32_t TileRowOffset(std::uint8_t lcdc, std::uint8_t tile, std::uint32_t row) {
    const std::int32_t base = (lcdc & 0x10) ? tile * 16 : 0x1000 + static_cast<std::int8_t>(tile) * 16;
    return static_cast<std::uint32_t>(base) + row * 2;
}

// A bit plane spread over eight bytes, byte i for pixel i from the left (the flipped table from the
// right), so that a tile row's eight colour numbers are two lookups.
struct PlaneSpread {
    std::uint64_t normal[256];
    std::uint64_t flipped[256];
};

constexpr PlaneSpread MakePlaneSpread() {
    PlaneSpread spread{};
    for (std::uint32_t v = 0; v < 256; ++v) {
        for (std::uint32_t i = 0; i < 8; ++i) {
            spread.normal[v] |= static_cast<std::uint64_t>((v >> (7 - i)) & 1) << (8 * i);
            spread.flipped[v] |= static_cast<std::uint64_t>((v >> i) & 1) << (8 * i);
        }
    }
    return spread;
}

constexpr PlaneSpread kSpread = MakePlaneSpread();

std::uint64_t RowNumbers(std::uint8_t low, std::uint8_t high, bool flipped) {
    const std::uint64_t* table = flipped ? kSpread.flipped : kSpread.normal;
    return table[low] | table[high] << 1;
}

std::uint8_t NumberAt(std::uint64_t numbers, std::uint32_t pixel) {
    return static_cast<std::uint8_t>((numbers >> (8 * pixel)) & 3);
}

std::uint16_t PaletteColour(const std::uint8_t* palette, std::uint32_t entry) {
    return static_cast<std::uint16_t>((palette[entry] | palette[entry + 1] << 8) & 0x7FFF);
}

// Background or window pixels from screen column `from` to 159, the first one at map column mapX;
// tile by tile.
void DrawMonoTiles(LumoCore& core, std::uint32_t mapBase, std::uint32_t mapY, std::uint32_t from,
                   std::uint32_t mapX, std::uint8_t* shades) {
    const std::uint8_t* vram = core.machine->vram[0];
    const std::uint8_t* io = core.machine->io;
    const std::uint8_t lcdc = io[kLcdc];
    const std::uint8_t bgp = io[kBgp];
    const std::uint8_t palette[4] = {
        static_cast<std::uint8_t>(bgp & 3), static_cast<std::uint8_t>((bgp >> 2) & 3),
        static_cast<std::uint8_t>((bgp >> 4) & 3), static_cast<std::uint8_t>(bgp >> 6)};
    const std::uint8_t* mapRow = vram + mapBase + (mapY >> 3) * 32;
    std::uint32_t px = mapX & 0xFF;
    for (std::uint32_t x = from; x < LUMO_SCREEN_WIDTH;) {
        const std::uint32_t row = TileRowOffset(lcdc, mapRow[px >> 3], mapY & 7);
        const std::uint64_t numbers = RowNumbers(vram[row], vram[row + 1], false);
        const std::uint32_t first = px & 7;
        const std::uint32_t count = std::min(8 - first, LUMO_SCREEN_WIDTH - x);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t number = NumberAt(numbers, first + i);
            shades[x + i] = palette[number];
            core.bgNumbers[x + i] = number;
        }
        x += count;
        px = (px + count) & 0xFF;
    }
}

void DrawColourTiles(LumoCore& core, std::uint32_t mapBase, std::uint32_t mapY, std::uint32_t from,
                     std::uint32_t mapX, std::uint16_t* colours) {
    const LumoMachine* machine = core.machine;
    const std::uint8_t lcdc = machine->io[kLcdc];
    const std::uint32_t mapRow = mapBase + (mapY >> 3) * 32;
    std::uint32_t px = mapX & 0xFF;
    for (std::uint32_t x = from; x < LUMO_SCREEN_WIDTH;) {
        const std::uint32_t at = mapRow + (px >> 3);
        const std::uint8_t attribute = machine->vram[1][at];
        const std::uint32_t row = (attribute & 0x40) ? 7 - (mapY & 7) : mapY & 7;
        const std::uint8_t* bank = machine->vram[(attribute >> 3) & 1];
        const std::uint32_t offset = TileRowOffset(lcdc, machine->vram[0][at], row);
        const std::uint64_t numbers = RowNumbers(bank[offset], bank[offset + 1], (attribute & 0x20) != 0);
        const std::uint8_t* entries = core.bgPalette + (attribute & 7) * 8u;
        const std::uint16_t palette[4] = {PaletteColour(entries, 0), PaletteColour(entries, 2),
                                          PaletteColour(entries, 4), PaletteColour(entries, 6)};
        const std::uint32_t first = px & 7;
        const std::uint32_t count = std::min(8 - first, LUMO_SCREEN_WIDTH - x);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t number = NumberAt(numbers, first + i);
            colours[x + i] = palette[number];
            core.bgNumbers[x + i] = number;
            core.bgAttributes[x + i] = attribute;
        }
        x += count;
        px = (px + count) & 0xFF;
    }
}

bool WindowOnLine(const std::uint8_t* io, std::uint32_t y) {
    return (io[kLcdc] & 0x20) != 0 && y >= io[kWy] && io[kWx] <= 166;
}

// The first ten OAM entries on the line, in OAM order.
std::uint32_t ObjectsOnLine(const LumoMachine* machine, std::uint32_t y, std::uint32_t height,
                            std::uint8_t (&found)[kObjectsPerLine]) {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < kOamEntries && count < kObjectsPerLine; ++i) {
        const std::int32_t top = machine->oam[i * 4] - 16;
        const std::int32_t line = static_cast<std::int32_t>(y);
        if (top <= line && line < top + static_cast<std::int32_t>(height)) {
            found[count++] = static_cast<std::uint8_t>(i);
        }
    }
    return count;
}

// The colour numbers of the object's tile row on the line, from its left column, in video RAM bank `bank`.
std::uint64_t ObjectRow(const LumoMachine* machine, const std::uint8_t* entry, std::uint32_t y,
                        std::uint32_t height, std::uint32_t bank) {
    std::uint32_t row = y + 16 - entry[0];
    if (entry[3] & 0x40) {
        row = height - 1 - row;
    }
    const std::uint32_t tile = height == 16 ? entry[2] & 0xFE : entry[2];
    const std::uint32_t offset = tile * 16 + row * 2;
    return RowNumbers(machine->vram[bank][offset], machine->vram[bank][offset + 1], (entry[3] & 0x20) != 0);
}

void DrawMonoObjects(LumoCore& core, std::uint32_t y, std::uint8_t* shades) {
    const LumoMachine* machine = core.machine;
    const std::uint8_t* io = machine->io;
    const std::uint32_t height = (io[kLcdc] & 0x04) ? 16 : 8;
    std::uint8_t found[kObjectsPerLine];
    const std::uint32_t count = ObjectsOnLine(machine, y, height, found);
    // By X, equal X by OAM index (an insertion sort keeps the order of equals); drawn from the last
    // so that the first is on top.
    for (std::uint32_t i = 1; i < count; ++i) {
        const std::uint8_t index = found[i];
        std::uint32_t j = i;
        for (; j > 0 && machine->oam[found[j - 1] * 4 + 1] > machine->oam[index * 4 + 1]; --j) {
            found[j] = found[j - 1];
        }
        found[j] = index;
    }
    for (std::uint32_t k = count; k-- > 0;) {
        const std::uint8_t* entry = &machine->oam[found[k] * 4];
        const std::uint8_t attributes = entry[3];
        const std::uint8_t palette = (attributes & 0x10) ? io[kObp1] : io[kObp0];
        const std::uint64_t numbers = ObjectRow(machine, entry, y, height, 0);
        for (std::uint32_t column = 0; column < 8; ++column) {
            const std::int32_t sx = entry[1] - 8 + static_cast<std::int32_t>(column);
            if (sx < 0 || sx >= LUMO_SCREEN_WIDTH) {
                continue;
            }
            const std::uint8_t number = NumberAt(numbers, column);
            if (number == 0 || ((attributes & 0x80) && core.bgNumbers[sx] != 0)) {
                continue;
            }
            shades[sx] = (palette >> (number * 2)) & 3;
        }
    }
}

void DrawColourObjects(LumoCore& core, std::uint32_t y, std::uint16_t* colours) {
    const LumoMachine* machine = core.machine;
    const std::uint8_t lcdc = machine->io[kLcdc];
    const std::uint32_t height = (lcdc & 0x04) ? 16 : 8;
    std::uint8_t found[kObjectsPerLine];
    const std::uint32_t count = ObjectsOnLine(machine, y, height, found);
    // The lowest OAM index with a visible pixel owns it, even where the background then hides it.
    bool owned[LUMO_SCREEN_WIDTH] = {};
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint8_t* entry = &machine->oam[found[k] * 4];
        const std::uint8_t attributes = entry[3];
        const std::uint64_t numbers = ObjectRow(machine, entry, y, height, (attributes >> 3) & 1);
        for (std::uint32_t column = 0; column < 8; ++column) {
            const std::int32_t sx = entry[1] - 8 + static_cast<std::int32_t>(column);
            if (sx < 0 || sx >= LUMO_SCREEN_WIDTH) {
                continue;
            }
            const std::uint8_t number = NumberAt(numbers, column);
            if (number == 0 || owned[sx]) {
                continue;
            }
            owned[sx] = true;
            if ((lcdc & 0x01) && core.bgNumbers[sx] != 0 &&
                ((attributes & 0x80) || (core.bgAttributes[sx] & 0x80))) {
                continue;
            }
            colours[sx] = PaletteColour(core.objPalette, (attributes & 7) * 8u + number * 2u);
        }
    }
}

void RenderMonoLine(LumoCore& core, std::uint32_t y) {
    const std::uint8_t* io = core.machine->io;
    const std::uint8_t lcdc = io[kLcdc];
    std::uint8_t* shades = core.monoPicture[y];
    if (lcdc & 0x01) {
        DrawMonoTiles(core, (lcdc & 0x08) ? kMapHigh : kMapLow, (y + io[kScy]) & 0xFF, 0, io[kScx], shades);
        if (WindowOnLine(io, y)) {
            const std::int32_t left = io[kWx] - 7;
            const std::uint32_t from = static_cast<std::uint32_t>(std::max(left, 0));
            DrawMonoTiles(core, (lcdc & 0x40) ? kMapHigh : kMapLow, core.windowLine & 0xFF, from,
                          static_cast<std::uint32_t>(static_cast<std::int32_t>(from) - left), shades);
            ++core.windowLine;
        }
    } else {
        std::memset(shades, io[kBgp] & 3, LUMO_SCREEN_WIDTH);
        std::memset(core.bgNumbers, 0, sizeof core.bgNumbers);
    }
    if (lcdc & 0x02) {
        DrawMonoObjects(core, y, shades);
    }
}

void RenderColourLine(LumoCore& core, std::uint32_t y) {
    const std::uint8_t* io = core.machine->io;
    const std::uint8_t lcdc = io[kLcdc];
    std::uint16_t* colours = core.colourPicture[y];
    DrawColourTiles(core, (lcdc & 0x08) ? kMapHigh : kMapLow, (y + io[kScy]) & 0xFF, 0, io[kScx], colours);
    if (WindowOnLine(io, y)) {
        const std::int32_t left = io[kWx] - 7;
        const std::uint32_t from = static_cast<std::uint32_t>(std::max(left, 0));
        DrawColourTiles(core, (lcdc & 0x40) ? kMapHigh : kMapLow, core.windowLine & 0xFF, from,
                        static_cast<std::uint32_t>(static_cast<std::int32_t>(from) - left), colours);
        ++core.windowLine;
    }
    if (lcdc & 0x02) {
        DrawColourObjects(core, y, colours);
    }
}

} // namespace

namespace LumoTiming {

void UpdateNextEvent(LumoCore& core) {
    const std::uint32_t t = core.lineCycles;
    if (core.machine->io[kLy] <= kLastVisibleLine && t < kHblankPosition) {
        core.lcdNextEvent = t < kDrawPosition ? kDrawPosition : kHblankPosition;
    } else {
        core.lcdNextEvent = kLineCycles;
    }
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
            core.offLines = 0;
            SetMode(io, 0);
        }
        UpdateNextEvent(core);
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
        core.lineCycles += cycles;
        while (core.lineCycles >= kLineCycles) {
            core.lineCycles -= kLineCycles;
            ++core.linesDone;
            if (++core.offLines >= kFrameLines) {
                core.offLines = 0;
                core.frameDone = 1;
            }
        }
        return;
    }
    // Steps of at most 4 cycles, so that every position is met in its own step.
    while (cycles > 0) {
        const std::uint32_t step = std::min<std::uint32_t>(cycles, 4);
        cycles -= step;
        const std::uint32_t old = core.lineCycles;
        const std::uint32_t t = old + step;
        core.lineCycles = t;
        if (io[kLy] <= kLastVisibleLine) {
            if (old < kDrawPosition && t >= kDrawPosition) {
                SetMode(io, 3);
                LumoIo_RenderLine(io[kLy]);
            }
            if (old < kHblankPosition && t >= kHblankPosition) {
                SetMode(io, 0);
                if (io[kStat] & kStatHblankSource) {
                    io[kIf] |= kIrqStat;
                }
                if (core.colour != 0 && core.hdmaBlocks != 0) {
                    CopyToVideoRam(core, 16);
                    --core.hdmaBlocks;
                }
            }
        }
        if (t >= kLineCycles) {
            core.lineCycles = t - kLineCycles;
            ++core.linesDone;
            EndLine(core, io);
        }
    }
    LumoTiming::UpdateNextEvent(core);
}

void LumoIo_RenderLine(uint32_t line) {
    LumoCore& core = gLumoCore;
    if (line > kLastVisibleLine) {
        return;
    }
    if (core.colour != 0) {
        RenderColourLine(core, line);
    } else {
        RenderMonoLine(core, line);
    }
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
