#pragma once

// The handheld benchmarks' cartridge: a busy loop over work RAM with the LCD fully loaded, and on
// request all four sound channels sounding with a sound register written about once a line.

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "support/LumoAssembler.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace LumoBench {

using KorvaneTest::LumoAssembler;

// Background, a window over the right half and ten 8x16 objects on every line. Forty OAM entries
// give ten objects to 64 lines, so an LYC interrupt copies the next of three object tables into
// OAM at lines 0, 64 and 128. With sound, a timer interrupt every 448 cycles writes NR13.
inline std::vector<std::uint8_t> BusyRom(bool sound) {
    LumoAssembler rom;
    LumoAssembler::Header header;
    header.type = 0x00;
    rom.SetHeader(header);
    rom.Org(0x48).Bytes({0xC3}).Abs("stat");
    rom.Org(0x50).Bytes({0xC3}).Abs("timer");
    rom.Org(0x150).Bytes({
        0x3E, 0xF7, 0xE0, 0x40,                         // LCDC: on, window, tall objects, background
        0x3E, 0xE4, 0xE0, 0x47, 0xE0, 0x48,             // BGP, OBP0
        0x3E, 0x00, 0xE0, 0x4A, 0x3E, 0x57, 0xE0, 0x4B, // WY 0, WX 87
        0x3E, 0xC1, 0xE0, 0x46, 0x3C, 0xE0, 0x81,       // first table now, the next one in 0xFF81
        0x3E, 0x40, 0xE0, 0x45,                         // LYC 64
        0x3E, 0x40, 0xE0, 0x41,                         // STAT: LYC source
    });
    std::uint8_t interrupts = 0x02;
    if (sound) {
        interrupts |= 0x04;
        const std::uint8_t writes[][2] = {
            {0x26, 0x80}, {0x24, 0x77}, {0x25, 0xFF},               // on, mixer
            {0x11, 0x80}, {0x12, 0xF0}, {0x13, 0x00}, {0x14, 0x87}, // square 1
            {0x16, 0x40}, {0x17, 0xF0}, {0x18, 0x80}, {0x19, 0x86}, // square 2
            {0x1A, 0x80}, {0x1C, 0x20}, {0x1D, 0x00}, {0x1E, 0x87}, // wave
            {0x21, 0xF0}, {0x22, 0x21}, {0x23, 0x80},               // noise
            {0x06, 0xE4}, {0x05, 0xE4}, {0x07, 0x05},               // timer: 28 x 16 cycles
        };
        for (std::uint8_t at = 0x30; at < 0x40; ++at) {
            rom.Bytes({0x3E, static_cast<std::uint8_t>(at * 37), 0xE0, at}); // wave RAM
        }
        for (const auto& w : writes) {
            rom.Bytes({0x3E, w[1], 0xE0, w[0]});
        }
    }
    rom.Bytes({0x3E, interrupts, 0xE0, 0xFF, 0xFB, // IE, EI
               0x21, 0x00, 0xD0, 0x06, 0x00});     // HL 0xD000, B 0
    rom.Label("loop")
        .Bytes({0x7E, 0x80, 0x22,       // LD A,(HL); ADD A,B; LD (HL+),A
                0x7C, 0xE6, 0xD7, 0x67, // keep HL inside 0xD000..0xD7FF
                0x04, 0x18})
        .Rel("loop"); // INC B; JR loop
    rom.Label("stat").Bytes(
        {0xF5, 0xF0, 0x81, 0xE0, 0x46,                                     // PUSH AF; DMA from the next table
         0x3C, 0xFE, 0xC4, 0x20, 0x02, 0x3E, 0xC1, 0xE0, 0x81,             // next table, wrapping to 0xC1
         0xF0, 0x45, 0xC6, 0x40, 0xFE, 0xC0, 0x20, 0x01, 0xAF, 0xE0, 0x45, // LYC += 64, wrapping
         0xF1, 0xD9});                                                     // POP AF; RETI
    rom.Label("timer").Bytes({0xF5, 0xF0, 0x82, 0x3C, 0xE0, 0x82, 0xE0, 0x13, // NR13 from a counter
                              0xF1, 0xD9});
    return rom.Build();
}

struct Scene {
    std::unique_ptr<LumoMachine> machine = std::make_unique<LumoMachine>();
    std::vector<std::uint8_t> banks;

    explicit Scene(bool sound = false) : banks(BusyRom(sound)) {
        LumoMachine& m = *machine;
        m.romBanks = banks.data();
        m.romLoaded[0] = m.romLoaded[1] = 1;
        m.cartFlags = 0x01;
        m.romSize = 0x8000;
        m.colourMode = 1;
        m.tvType = 1;
        m.speedFactor = 1;
        // Tiles with all four colours, a map full of them.
        for (std::uint32_t i = 0; i < 0x1800; ++i) {
            m.vram[0][i] = static_cast<std::uint8_t>(i * 37 + (i >> 4));
        }
        for (std::uint32_t i = 0x1800; i < 0x2000; ++i) {
            m.vram[0][i] = static_cast<std::uint8_t>(i);
        }
        // Three tables of forty entries: ten objects across each band of sixteen lines.
        for (std::uint32_t table = 0; table < 3; ++table) {
            std::uint8_t* entries = m.wram[0] + 0x100 * (table + 1);
            for (std::uint32_t i = 0; i < 40; ++i) {
                entries[i * 4] = static_cast<std::uint8_t>(64 * table + 16 * (i / 10) + 16);
                entries[i * 4 + 1] = static_cast<std::uint8_t>(8 + 15 * (i % 10));
                entries[i * 4 + 2] = static_cast<std::uint8_t>(i * 2);
                entries[i * 4 + 3] = static_cast<std::uint8_t>((i & 3) << 5 | (i & 1) << 4);
            }
        }
        LumoCpu_Reset(machine.get());
    }
    ~Scene() { std::memset(&gLumoCore, 0, sizeof gLumoCore); }
};

} // namespace LumoBench
