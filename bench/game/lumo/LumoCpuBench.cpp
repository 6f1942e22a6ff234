#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "support/LumoAssembler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using KorvaneTest::LumoAssembler;

// A busy loop over work RAM with the LCD fully loaded: background, a window over the right half
// and ten 8x16 objects on every line. Forty OAM entries give ten objects to 64 lines, so an LYC
// interrupt copies the next of three object tables into OAM at lines 0, 64 and 128.
std::vector<std::uint8_t> BusyRom() {
    LumoAssembler rom;
    LumoAssembler::Header header;
    header.type = 0x00;
    rom.SetHeader(header);
    rom.Org(0x48).Bytes({0xC3}).Abs("stat");
    rom.Org(0x150).Bytes({
        0x3E, 0xF7, 0xE0, 0x40,                         // LCDC: on, window, tall objects, background
        0x3E, 0xE4, 0xE0, 0x47, 0xE0, 0x48,             // BGP, OBP0
        0x3E, 0x00, 0xE0, 0x4A, 0x3E, 0x57, 0xE0, 0x4B, // WY 0, WX 87
        0x3E, 0xC1, 0xE0, 0x46, 0x3C, 0xE0, 0x81,       // first table now, the next one in 0xFF81
        0x3E, 0x40, 0xE0, 0x45,                         // LYC 64
        0x3E, 0x40, 0xE0, 0x41,                         // STAT: LYC source
        0x3E, 0x02, 0xE0, 0xFF, 0xFB,                   // IE LCD status, EI
        0x21, 0x00, 0xD0, 0x06, 0x00,                   // HL 0xD000, B 0
    });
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
    return rom.Build();
}

struct Scene {
    std::unique_ptr<LumoMachine> machine = std::make_unique<LumoMachine>();
    std::vector<std::uint8_t> banks = BusyRom();

    Scene() {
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

// One retrace's slice of the frame runner: 154 lines.
void BM_LumoCpuRunSlice(benchmark::State& state) {
    Scene scene;
    LumoCpu_Run(scene.machine.get(), 154 * 2); // past the set-up
    for (auto _ : state) {
        LumoCpu_Run(scene.machine.get(), 154);
        benchmark::DoNotOptimize(gLumoCore.frameShades);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["slices_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LumoCpuRunSlice);

// Instructions one at a time through the same loop turn, the LCD and its renderer included.
void BM_LumoCpuInstructions(benchmark::State& state) {
    Scene scene;
    LumoCpu_Run(scene.machine.get(), 154 * 2);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(LumoCpu_Step());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LumoCpuInstructions);

// The processor and timers alone: the LCD off, so no line is rendered.
void BM_LumoCpuInstructionsLcdOff(benchmark::State& state) {
    Scene scene;
    LumoCpu_Run(scene.machine.get(), 154 * 2);
    scene.machine->io[0x40] &= 0x7F;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(LumoCpu_Step());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LumoCpuInstructionsLcdOff);

} // namespace
