/*
 * Times the chip's render over a small cartridge image made up in memory. The image holds a noise
 * bank, its directory, one sample and one step table entry, all in place before the chip is
 * initialised and its registers are written. The buffers handed to the sound code are locals, so
 * they have to outlive the loop and the stop and reset calls after it.
 */
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/LumoChip.h"
#include "game/audio/LumoSound.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFrontEnd.h"

#include "port/runtime/MessageQueues.h"

#include "GameFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kDirectory = LUMO_NOISE_BANK_ROM + 0x100;
constexpr std::uint32_t kSample = kDirectory + LUMO_NOISE_DIRECTORY_BYTES;
constexpr std::uint32_t kTableImage = LUMO_NOISE_TABLE_ADDRESS - 0x80000400u;

// Stores the highest byte first whatever the host's order: 0.75f has the bits 0x3F400000 and is
// stored as 3F 40 00 00.
void PutBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

void Write(std::uint32_t reg, std::uint8_t value) {
    LumoChip_WriteRegister(0xFF00u | reg, value, 0);
}

// 1,000 samples with both pulses (pulse 1 sweeping) and the noise playing a full-size sample at
// 0.75 noise samples an output sample, every channel re-triggered before each render as the
// engine's frame would.
void BM_LumoChipRender1000Samples(benchmark::State& state) {
    Game::ResetSoundDriverForTests();
    Game::Sound::ResetFrontEndForTests();
    Audio_InitCmdQueue();
    std::vector<std::uint8_t> start(LUMO_SOUND_BUFFER_BYTES);
    LumoSound_Start(start.data());

    std::vector<std::uint8_t> rom(kSample + LUMO_NOISE_SAMPLE_BYTES, 0);
    // The links in the image are relative: this word holds the directory's distance from the bank,
    // 0x100, and the directory's first word holds the sample's distance from the directory.
    PutBe32(rom.data() + LUMO_NOISE_BANK_ROM + 12, kDirectory - LUMO_NOISE_BANK_ROM);
    PutBe32(rom.data() + kDirectory, kSample - kDirectory);
    PutBe32(rom.data() + kDirectory + 4, LUMO_NOISE_SAMPLE_BYTES);
    std::uint32_t seed = 12345;
    for (std::uint32_t i = 0; i < LUMO_NOISE_SAMPLE_BYTES; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The fixed seed gives the same sample in each run. Bits 16 to 23 are used because the
        // lowest bits of such a generator repeat after very few steps.
        rom[kSample + i] = static_cast<std::uint8_t>(seed >> 16);
    }
    // Entry d = 0, s = 0: sample 0, step 0.75.
    const float step = 0.75f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &step, sizeof bits);
    PutBe32(rom.data() + kTableImage + 4, bits);
    std::vector<std::uint8_t> table(1024);
    const KorvaneTest::LiftedScalars lifted(rom, kTableImage, 1, {{table.data(), 1024}});

    std::vector<std::uint8_t> work(LUMO_SOUND_WORK_BYTES);
    LumoChip_Init(LUMO_SOUND_RATE, work.data());
    Write(0x26, 0x8F);
    Write(0x24, 0x77);
    Write(0x25, 0x0B);
    std::vector<std::int16_t> out(1000);
    for (auto _ : state) {
        // These twelve writes are inside the timed loop, so their cost is part of the result.
        // Repeating them gives each render the same register values to start from.
        Write(0x10, 0x7F);
        Write(0x11, 0x80);
        Write(0x12, 0x8F);
        Write(0x13, 0x00);
        Write(0x14, 0x87);
        Write(0x16, 0xC0);
        Write(0x17, 0x4B);
        Write(0x18, 0x40);
        Write(0x19, 0x85);
        Write(0x21, 0x6C);
        Write(0x22, 0x00);
        Write(0x23, 0x80);
        benchmark::DoNotOptimize(LumoChip_Render(out.data(), 1000));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    LumoSound_Stop();
    Game::Sound::ResetFrontEndForTests();
    Game::ResetSoundDriverForTests();
}
BENCHMARK(BM_LumoChipRender1000Samples);

} // namespace
