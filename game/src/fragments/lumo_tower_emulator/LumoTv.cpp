// The TV adapter's side of the joypad register. Sections: the packet receiver; the commands
// (palettes, attribute map, stores, players, mask); the screen transfers out of video RAM.

#include "game/fragments/lumo_tower_emulator/LumoTv.h"

#include "game/fragments/lumo_tower_emulator/LumoCore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Decodes the pulses a cartridge writes to the joypad register into commands and carries them out.
// LumoTv_ReceivePulse gathers bits into 16-byte packets in gLumoCore; once the announced number of
// packets is in, RunCommand hands the whole buffer to one handler. Palette, attribute, mask and
// player commands act at once on the core's tv* state, part of which is mirrored into the
// LumoMachine. The four transfer commands are parked with a countdown instead, and LumoTv_Transfer
// does their work by reading the tiles on display in video RAM.
constexpr std::uint32_t kColumns = LUMO_TV_COLUMNS, kRows = LUMO_TV_ROWS;
constexpr std::uint32_t kCells = kColumns * kRows;
constexpr std::uint32_t kPacketBytes = 16, kPacketBits = kPacketBytes * 8;
constexpr std::uint32_t kLastAttributeFile = LUMO_TV_ATTRIBUTE_FILES - 1;
constexpr std::uint32_t kAttributeFileBytes = kCells / 4;
constexpr std::uint32_t kTransferBytes = 4096;
// Only bits 4 and 5 of the register carry the signal: both high is the rest level between bits,
// one of them low is a data bit, and both low (0x00) starts a packet.
constexpr std::uint8_t kIdle = 0x30, kBitOne = 0x10, kBitZero = 0x20;
constexpr std::uint32_t kLcdc = 0x40;

// The values are the top five bits of a command's first byte; the low three give its packet count.
// 0x51, for instance, is command 0x0A in one packet.
enum Command : std::uint8_t {
    kPalettes01 = 0x00,
    kPalettes23 = 0x01,
    kPalettes03 = 0x02,
    kPalettes12 = 0x03,
    kBlocks = 0x04,
    kLines = 0x05,
    kDivision = 0x06,
    kCellList = 0x07,
    kPaletteSet = 0x0A,
    kPaletteTransfer = 0x0B,
    kPlayers = 0x11,
    kTileTransfer = 0x13,
    kMapTransfer = 0x14,
    kAttributeTransfer = 0x15,
    kAttributeSet = 0x16,
    kMask = 0x17,
};

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Masking to two bits lets callers pass a shifted byte with higher bits still in it. x and y are
// not checked, so callers must keep them inside the grid.
void SetCell(LumoCore& core, std::uint32_t x, std::uint32_t y, std::uint32_t palette) {
    core.tvAttributeMap[y * kColumns + x] = static_cast<std::uint8_t>(palette & 3);
}

// Reached from the mask command with mode 0 and from bit 0x40 of the palette-set and attribute-set
// commands.
void CancelMask(LumoCore& core) {
    LumoMachine* machine = core.machine;
    core.tvMaskMode = 0;
    machine->maskRequested = 0;
    machine->maskCountdown = 4;
    // The cartridge asked for the colour hardware: the frame runner restarts it in colour.
    if (machine->colourMode == 3) {
        machine->colourMode = 7;
    }
}

// Unpacks one stored file over the whole map, four cells to a byte with the leftmost cell in the
// top two bits: 0x1B gives palettes 0, 1, 2, 3. The file number is not checked here; both callers
// compare it with kLastAttributeFile first.
void ApplyAttributeFile(LumoCore& core, std::uint32_t file) {
    const std::uint8_t* bytes = core.tvAttributeFiles + file * kAttributeFileBytes;
    for (std::uint32_t cell = 0; cell < kCells; ++cell) {
        core.tvAttributeMap[cell] = (bytes[cell / 4] >> (6 - 2 * (cell & 3))) & 3;
    }
}

// Bytes 1-14: colours 0-3 of the first palette, 1-3 of the second; colour 0 is shared by all four.
void SetTwoPalettes(LumoCore& core, const std::uint8_t* packet, std::uint32_t first, std::uint32_t second) {
    for (std::uint32_t i = 0; i < 4; ++i) {
        core.tvPalettes[first][i] = Le16(packet + 1 + 2 * i) & 0x7FFF;
    }
    // Starts at 1 because the second palette has no colour 0 in the packet: its colours lie at
    // bytes 9, 11 and 13, right after the first palette's four at 1, 3, 5 and 7.
    for (std::uint32_t i = 1; i < 4; ++i) {
        core.tvPalettes[second][i] = Le16(packet + 7 + 2 * i) & 0x7FFF;
    }
    // Covers the two palettes the command did not name as well, so colour 0 stays equal in all
    // four.
    for (auto& palette : core.tvPalettes) {
        palette[0] = core.tvPalettes[first][0];
    }
}

void SetBlocks(LumoCore& core, const std::uint8_t* packet) {
    // Seven packets hold 112 bytes, and 2 + 18 * 6 = 110, so 18 is the most sets that fit. Sets
    // are applied in order, a later one painting over an earlier one. A set whose control byte is
    // 0 changes nothing.
    const std::uint32_t count = std::min<std::uint32_t>(packet[1], 18);
    for (std::uint32_t set = 0; set < count; ++set) {
        const std::uint8_t* block = packet + 2 + set * 6;
        const std::uint32_t control = block[0], palettes = block[1];
        const std::uint32_t x1 = block[2] & 0x1F, y1 = block[3] & 0x1F;
        const std::uint32_t x2 = block[4] & 0x1F, y2 = block[5] & 0x1F;
        // Two bits per region: 0x24 means palette 0 inside, 1 on the edge and 2 outside.
        const std::uint32_t inside = palettes & 3, edgeOwn = (palettes >> 2) & 3,
                            outside = (palettes >> 4) & 3;
        for (std::uint32_t y = 0; y < kRows; ++y) {
            for (std::uint32_t x = 0; x < kColumns; ++x) {
                // Corners are inclusive. If x1 > x2 or y1 > y2, no cell is within and the whole
                // map counts as outside.
                const bool within = x >= x1 && x <= x2 && y >= y1 && y <= y2;
                const bool onEdge = within && (x == x1 || x == x2 || y == y1 || y == y2);
                if (!within) {
                    if (control & 4) {
                        SetCell(core, x, y, outside);
                    }
                } else if (!onEdge) {
                    if (control & 1) {
                        SetCell(core, x, y, inside);
                    }
                } else if ((control & 7) == 1) {
                    // The edge has its own palette only when control bit 1 is set. With the inside
                    // bit alone it follows the inside, with the outside bit alone it follows the
                    // outside, and with both of those (5) it keeps its old palette.
                    SetCell(core, x, y, inside);
                } else if ((control & 7) == 4) {
                    SetCell(core, x, y, outside);
                } else if (control & 2) {
                    SetCell(core, x, y, edgeOwn);
                }
            }
        }
    }
}

void SetLines(LumoCore& core, const std::uint8_t* packet) {
    // 110 is what remains of seven packets after the command byte and the count.
    const std::uint32_t count = std::min<std::uint32_t>(packet[1], 110);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Bit 7 picks a row over a column, bits 5-6 the palette and bits 0-4 the position: 0xC3
        // paints row 3 with palette 2. Where lines cross, the later one wins.
        const std::uint8_t line = packet[2 + i];
        const std::uint32_t palette = (line >> 5) & 3;
        if (line & 0x80) {
            // A position beyond the grid lands on the last row instead of writing past the map.
            const std::uint32_t y = std::min<std::uint32_t>(line & 0x1F, kRows - 1);
            for (std::uint32_t x = 0; x < kColumns; ++x) {
                SetCell(core, x, y, palette);
            }
        } else {
            const std::uint32_t x = std::min<std::uint32_t>(line & 0x1F, kColumns - 1);
            for (std::uint32_t y = 0; y < kRows; ++y) {
                SetCell(core, x, y, palette);
            }
        }
    }
}

void SetDivision(LumoCore& core, const std::uint8_t* packet) {
    const std::uint8_t control = packet[1];
    const std::uint32_t line = packet[2] & 0x1F;
    const bool byRow = (control & 0x40) != 0;
    const std::uint32_t before = (control >> 4) & 3, on = (control >> 2) & 3, after = control & 3;
    for (std::uint32_t y = 0; y < kRows; ++y) {
        for (std::uint32_t x = 0; x < kColumns; ++x) {
            const std::uint32_t at = byRow ? y : x;
            SetCell(core, x, y, at < line ? before : at == line ? on : after);
        }
    }
}

void SetCells(LumoCore& core, const std::uint8_t* packet) {
    std::uint32_t x = packet[1] % kColumns, y = packet[2] % kRows;
    // The run wraps from the last cell to the first, so a cap of kCells keeps it from visiting a
    // cell twice.
    const std::uint32_t count = std::min<std::uint32_t>(Le16(packet + 3), kCells);
    const bool down = (packet[5] & 1) != 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Four cells per byte from byte 6 on, top bits first: i = 5 reads byte 7 shifted right by
        // 4. SetCell drops the higher pairs.
        SetCell(core, x, y, packet[6 + i / 4] >> (6 - 2 * (i & 3)));
        if (down) {
            // Going down, the run continues at the top of the next column, and after the last
            // column at the first.
            if (++y == kRows) {
                y = 0;
                x = (x + 1) % kColumns;
            }
        } else if (++x == kColumns) {
            x = 0;
            y = (y + 1) % kRows;
        }
    }
}

void SetPalettesFromStore(LumoCore& core, const std::uint8_t* packet) {
    for (std::uint32_t p = 0; p < 4; ++p) {
        // Bytes 1-8 hold four 16-bit palette numbers. Nine bits reach 512 palettes of 8 bytes,
        // exactly the 4096 bytes of a palette transfer.
        const std::uint8_t* stored = core.tvSystemPalettes + (Le16(packet + 1 + 2 * p) & 0x1FF) * 8;
        for (std::uint32_t i = 0; i < 4; ++i) {
            core.tvPalettes[p][i] = Le16(stored + 2 * i) & 0x7FFF;
        }
    }
    for (std::uint32_t p = 1; p < 4; ++p) {
        core.tvPalettes[p][0] = core.tvPalettes[0][0];
    }
    // Bit 7 asks for the attribute file in bits 0-5, and a number past the last file is ignored.
    // Bit 6 lifts the mask independently of that.
    const std::uint8_t flags = packet[9];
    if ((flags & 0x80) != 0 && (flags & 0x3Fu) <= kLastAttributeFile) {
        ApplyAttributeFile(core, flags & 0x3F);
    }
    if (flags & 0x40) {
        CancelMask(core);
    }
}

void ScheduleTransfer(LumoCore& core, std::uint8_t command, std::uint8_t argument) {
    // There is room for one waiting transfer. An earlier one still counting down is carried out
    // now, or the new command would overwrite it and its data would never be fetched.
    if (core.tvTransferCountdown != 0) {
        core.tvTransferCountdown = 0;
        LumoTv_Transfer(core.tvTransferCommand, core.tvTransferArgument);
    }
    core.tvTransferCommand = command;
    core.tvTransferArgument = argument;
    core.tvTransferCountdown = 2;
    // Tiles and map make up the border picture, so these two announce a border change already when
    // scheduled, before the data is read.
    if (command == kTileTransfer || command == kMapTransfer) {
        core.machine->borderChangePending = 0xFF;
    }
}

void SetPlayers(LumoCore& core, std::uint8_t value) {
    // Codes 0 to 3 mean 1, 2, 2 and 4 players. The machine is given the code, the core the count.
    // Inside this function the table hides the enumerator of the same name.
    static constexpr std::uint8_t kPlayers[4] = {1, 2, 2, 4};
    LumoMachine* machine = core.machine;
    core.tvPlayers = kPlayers[value & 3];
    core.tvPlayerId = 0;
    machine->tvPlayerId = 0;
    machine->tvPlayersCode = value & 3;
    if (value == 0) {
        machine->onePlayerRequest = 1;
    }
}

void RunCommand(LumoCore& core, std::uint8_t command) {
    // Byte 0 holds command and length, so handlers find their arguments from byte 1 on.
    const std::uint8_t* packet = core.tvPacket;
    switch (command) {
    case kPalettes01:
        SetTwoPalettes(core, packet, 0, 1);
        break;
    case kPalettes23:
        SetTwoPalettes(core, packet, 2, 3);
        break;
    case kPalettes03:
        SetTwoPalettes(core, packet, 0, 3);
        break;
    case kPalettes12:
        SetTwoPalettes(core, packet, 1, 2);
        break;
    case kBlocks:
        SetBlocks(core, packet);
        break;
    case kLines:
        SetLines(core, packet);
        break;
    case kDivision:
        SetDivision(core, packet);
        break;
    case kCellList:
        SetCells(core, packet);
        break;
    case kPaletteSet:
        SetPalettesFromStore(core, packet);
        break;
    case kPaletteTransfer:
    case kTileTransfer:
    case kMapTransfer:
    case kAttributeTransfer:
        ScheduleTransfer(core, command, packet[1]);
        break;
    case kPlayers:
        SetPlayers(core, packet[1]);
        break;
    case kAttributeSet:
        // Unlike the palette-set command, no enable bit is needed here; the file is applied
        // whenever its number is in range.
        if ((packet[1] & 0x3Fu) <= kLastAttributeFile) {
            ApplyAttributeFile(core, packet[1] & 0x3F);
        }
        if (packet[1] & 0x40) {
            CancelMask(core);
        }
        break;
    case kMask:
        core.tvMaskMode = packet[1] & 3;
        core.machine->maskRequested = packet[1] & 3;
        // Must come before CancelMask, which sets the countdown to 4 for mode 0; the other modes
        // keep 0.
        core.machine->maskCountdown = 0;
        if ((packet[1] & 3) == 0) {
            CancelMask(core);
        }
        break;
    default:
        break;
    }
}

// The end of a packet: the first one says how many make the command.
void EndPacket(LumoCore& core) {
    core.tvReceiving = 0;
    if (core.tvPacketsReceived == 0) {
        // A length of 0 counts as 1. A first byte of 0x22 is command 4 in two packets, so it runs
        // when the second one ends.
        core.tvPacketsExpected = static_cast<std::uint8_t>(std::max(core.tvPacket[0] & 7, 1));
    }
    if (++core.tvPacketsReceived < core.tvPacketsExpected) {
        return;
    }
    // With the count back at 0, the next start pulse clears the buffer and its packet is read as a
    // first one.
    core.tvPacketsReceived = 0;
    core.tvPacketsExpected = 0;
    RunCommand(core, core.tvPacket[0] >> 3);
}

} // namespace

extern "C" {

void LumoTv_ReceivePulse(uint8_t p1) {
    LumoCore& core = gLumoCore;
    const std::uint8_t previous = core.tvLastP1;
    core.tvLastP1 = p1;
    // A rising bit 5 moves on to the next player, with four players from 3 back to 0. It is
    // ignored while a packet is arriving, since data bits toggle the same line.
    if (core.tvPlayers >= 2 && (previous & 0x20) == 0 && (p1 & 0x20) != 0 && core.tvReceiving == 0) {
        core.tvPlayerId = static_cast<std::uint8_t>((core.tvPlayerId + 1) % core.tvPlayers);
        core.machine->tvPlayerId = core.tvPlayerId;
    }
    if (p1 == 0x00) {
        core.tvReceiving = 1;
        core.tvBitCount = 0;
        // Only the first packet of a command clears the buffer; later ones must keep what is
        // already gathered.
        if (core.tvPacketsReceived == 0) {
            std::memset(core.tvPacket, 0, sizeof core.tvPacket);
        }
        return;
    }
    // A bit counts only when it comes straight from the idle level, so a repeated write of the
    // same level adds nothing.
    if (core.tvReceiving == 0 || previous != kIdle || (p1 != kBitOne && p1 != kBitZero)) {
        return;
    }
    if (core.tvBitCount < kPacketBits) {
        if (p1 == kBitOne) {
            const std::uint32_t count = core.tvBitCount;
            // Least significant bit first: bit 10 of the second packet goes to byte 17, bit 2. A
            // zero needs no write because the buffer starts cleared.
            core.tvPacket[core.tvPacketsReceived * kPacketBytes + count / 8] |=
                static_cast<std::uint8_t>(1u << (count & 7));
        }
        ++core.tvBitCount;
        return;
    }
    // The pulse after 128 bits closes the packet, whichever level it has.
    EndPacket(core);
}

// Collects the tiles of the visible grid, left to right and top to bottom at 16 bytes each, into
// one block and then files it by command. The scroll registers are not consulted: the grid starts
// at the map's top left corner.
void LumoTv_Transfer(uint8_t command, uint8_t argument) {
    LumoCore& core = gLumoCore;
    LumoMachine* machine = core.machine;
    if (machine == nullptr) {
        return;
    }
    const std::uint8_t lcdc = machine->io[kLcdc];
    const std::uint8_t* vram = machine->vram[0];
    const std::uint32_t map = (lcdc & 0x08) ? 0x1C00 : 0x1800;
    const std::uint32_t limit = command == kAttributeTransfer ? LUMO_TV_ATTRIBUTE_FILE_BYTES : kTransferBytes;
    std::uint8_t bytes[kTransferBytes] = {};
    std::uint32_t at = 0;
    for (std::uint32_t row = 0; row < kRows && at < limit; ++row) {
        for (std::uint32_t column = 0; column < kColumns && at < limit; ++column) {
            const std::uint8_t tile = vram[map + row * 32 + column];
            // With LCDC bit 4 set, tiles count up from offset 0. Otherwise the number is signed
            // around 0x1000: tile 0x80 is -128 and lies at 0x0800, tile 0x7F at 0x17F0.
            const std::uint32_t address =
                (lcdc & 0x10) ? tile * 16u
                              : static_cast<std::uint32_t>(0x1000 + static_cast<std::int8_t>(tile) * 16);
            // The last tile is cut short when the limit is not a multiple of 16.
            const std::uint32_t count = std::min<std::uint32_t>(16, limit - at);
            std::memcpy(bytes + at, vram + address, count);
            at += count;
        }
    }
    switch (command) {
    case kPaletteTransfer:
        std::memcpy(core.tvSystemPalettes, bytes, sizeof core.tvSystemPalettes);
        std::memcpy(machine->tvSystemPalettes, bytes, sizeof machine->tvSystemPalettes);
        break;
    case kTileTransfer:
        // Bit 0 of the argument chooses which half of the border tiles is replaced, so a full set
        // takes two transfers.
        std::memcpy(machine->borderTiles + ((argument & 1) ? sizeof machine->borderTiles / 2 : 0), bytes,
                    sizeof machine->borderTiles / 2);
        break;
    case kMapTransfer:
        std::memcpy(machine->borderMap, bytes, sizeof machine->borderMap);
        // The border palettes follow directly behind the map in the same block.
        std::memcpy(machine->borderPalettes, bytes + sizeof machine->borderMap,
                    sizeof machine->borderPalettes);
        break;
    case kAttributeTransfer:
        // Fills the stored files only; the map on display changes when a later command applies one
        // of them.
        std::memcpy(core.tvAttributeFiles, bytes, sizeof core.tvAttributeFiles);
        std::memcpy(machine->tvAttributeFiles, bytes, sizeof machine->tvAttributeFiles);
        break;
    default:
        break;
    }
}

} // extern "C"
