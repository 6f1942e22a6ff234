#pragma once

// The handheld emulator's surroundings for tests and fuzz targets: a game ROM image with made-up
// tower tables (cartridge types, sizes, two tiny start programs, the key tables), and a cartridge
// loaded into a machine's bank area as the frame runner would leave it.

#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoMachine.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

// The made-up cartridge types of the synthetic tower tables.
namespace LumoType {
constexpr std::uint8_t kRomOnly = 0x00; // known, no mapper
constexpr std::uint8_t kMapper1 = 0x01; // mapper 1
constexpr std::uint8_t kMapper1Ram = 0x03;
constexpr std::uint8_t kMapper2 = 0x06; // mapper 2 with its RAM
constexpr std::uint8_t kMapper3 = 0x10; // mapper 3 with clock and RAM
constexpr std::uint8_t kMapper5 = 0x1B; // mapper 5 with RAM
constexpr std::uint8_t kUnknown = 0xFF; // flags 0
} // namespace LumoType

// What the synthetic start programs leave in work RAM 0xC000 before they loop at 0x0100.
constexpr std::uint8_t kMonoStartMark = 0x4D;
constexpr std::uint8_t kColourStartMark = 0xC6;

namespace LumoGameRomDetail {

inline void PutBe32(std::vector<std::uint8_t>& rom, std::size_t at, std::uint32_t v) {
    rom[at] = static_cast<std::uint8_t>(v >> 24);
    rom[at + 1] = static_cast<std::uint8_t>(v >> 16);
    rom[at + 2] = static_cast<std::uint8_t>(v >> 8);
    rom[at + 3] = static_cast<std::uint8_t>(v);
}

// LD A,mark; LD (0xC000),A; JP 0x0100 - and at 0x0100 a loop.
inline void PutStartProgram(std::vector<std::uint8_t>& rom, std::size_t at, std::uint8_t mark) {
    const std::uint8_t program[] = {0x3E, mark, 0xEA, 0x00, 0xC0, 0xC3, 0x00, 0x01};
    std::memcpy(&rom[at], program, sizeof program);
    rom[at + 0x100] = 0x18;
    rom[at + 0x101] = 0xFE;
}

inline std::vector<std::uint8_t> Build() {
    const std::uint32_t programs = LumoTowerData_RomOffset(LUMO_TOWER_START_PROGRAMS);
    std::vector<std::uint8_t> rom(programs + 1408, 0);
    const std::uint32_t types = LumoTowerData_RomOffset(LUMO_TOWER_CART_TYPES);
    PutBe32(rom, types + 4 * LumoType::kRomOnly, 0x01);
    PutBe32(rom, types + 4 * LumoType::kMapper1, LUMO_CART_MAPPER1);
    PutBe32(rom, types + 4 * LumoType::kMapper1Ram, LUMO_CART_MAPPER1 | LUMO_CART_RAM);
    PutBe32(rom, types + 4 * LumoType::kMapper2, LUMO_CART_MAPPER2 | LUMO_CART_RAM);
    PutBe32(rom, types + 4 * LumoType::kMapper3, LUMO_CART_MAPPER3 | LUMO_CART_CLOCK | LUMO_CART_RAM);
    PutBe32(rom, types + 4 * LumoType::kMapper5, LUMO_CART_MAPPER5 | LUMO_CART_RAM);
    for (std::uint32_t code = 0; code < 8; ++code) {
        PutBe32(rom, LumoTowerData_RomOffset(LUMO_TOWER_ROM_SIZES) + 4 * code, 0x8000u << code);
    }
    const std::uint32_t ramSizes[6] = {0, 0x800, 0x2000, 0x8000, 0x20000, 0x10000};
    for (std::uint32_t code = 0; code < 6; ++code) {
        PutBe32(rom, LumoTowerData_RomOffset(LUMO_TOWER_RAM_SIZES) + 4 * code, ramSizes[code]);
    }
    PutStartProgram(rom, programs, kMonoStartMark);
    PutStartProgram(rom, programs + LUMO_START_PROGRAM_BYTES, kColourStartMark);
    // Buttons nibble (A B Select Start) to bits 4-7, directions (up down left right) to bits 8-11.
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t buttons =
            (i & 8 ? 0x10 : 0) | (i & 4 ? 0x20 : 0) | (i & 2 ? 0x40 : 0) | (i & 1 ? 0x80 : 0);
        const std::uint32_t directions =
            (i & 8 ? 0x400 : 0) | (i & 4 ? 0x800 : 0) | (i & 2 ? 0x200 : 0) | (i & 1 ? 0x100 : 0);
        rom[programs + 1344 + i * 2] = static_cast<std::uint8_t>(buttons >> 8);
        rom[programs + 1344 + i * 2 + 1] = static_cast<std::uint8_t>(buttons);
        rom[programs + 1376 + i * 2] = static_cast<std::uint8_t>(directions >> 8);
        rom[programs + 1376 + i * 2 + 1] = static_cast<std::uint8_t>(directions);
    }
    return rom;
}

} // namespace LumoGameRomDetail

// The game ROM image with the synthetic tables (built once).
inline const std::vector<std::uint8_t>& LumoGameRom() {
    static const std::vector<std::uint8_t> rom = LumoGameRomDetail::Build();
    return rom;
}

// Copies the cartridge into `banks`, the machine's bank area (every bank loaded), describes it from
// its header and picks the colour mode from byte 0x143; then resets the processor.
inline void LoadLumoCartridge(LumoMachine& machine, std::vector<std::uint8_t>& banks,
                              const std::vector<std::uint8_t>& cartridge) {
    banks = cartridge;
    banks.resize((cartridge.size() + 0x3FFF) / 0x4000 * 0x4000, 0xFF);
    machine.romBanks = banks.data();
    for (std::size_t bank = 0; bank < banks.size() / 0x4000 && bank < LUMO_ROM_BANK_FLAGS; ++bank) {
        machine.romLoaded[bank] = 1;
    }
    LumoBus_DescribeCartridge(&machine, cartridge[0x147], cartridge[0x148], cartridge[0x149]);
    const std::uint8_t colour = cartridge[0x143];
    machine.colourMode = (colour & 0xC0) == 0xC0 ? 0 : (colour & 0x80) ? 2 : 1;
    machine.colourOnly = (colour & 0xC0) == 0xC0;
    LumoCpu_Reset(&machine);
}

} // namespace KorvaneTest
