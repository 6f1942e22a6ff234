#include "LumoBusyScene.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using LumoBench::Scene;

// The stream holds 144 frames, so every buffer is the nominal 800 frames.
uint32_t SteadyStream() {
    return 144 * 4;
}
void DropBuffer(const void* /*pcm*/, uint32_t /*bytes*/) {}

struct Sound {
    std::vector<std::uint8_t> noise = std::vector<std::uint8_t>(LUMO_APU_NOISE_TABLE_BYTES);

    Sound() {
        for (std::size_t i = 0; i < noise.size(); ++i) {
            noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
        }
        GameApplication application{};
        application.Port_QueueLumoAudio = DropBuffer;
        application.Port_GetLumoAudioPending = SteadyStream;
        Game_InstallApplication(&application);
        LumoApu_Init(1);
        LumoApu_Start(noise.data(), 1);
        LumoApu_SetClockScale(0);
    }
    ~Sound() { Game_InstallApplication(nullptr); }
};

// One retrace of the running handheld: the 154-line slice of the busy cartridge with all four
// channels sounding and NR13 written about once a line, then the sound's step that renders it.
void BM_LumoRunSliceWithSound(benchmark::State& state) {
    Sound sound;
    Scene scene(true);
    LumoCpu_Run(scene.machine.get(), 154 * 2); // past the set-up
    LumoApu_PostFrame();
    LumoApu_PostFrame();
    for (auto _ : state) {
        LumoCpu_Run(scene.machine.get(), 154);
        LumoApu_PostFrame();
    }
    benchmark::DoNotOptimize(LumoApu_ReadStatus(0xFF26));
    state.SetItemsProcessed(state.iterations());
    state.counters["slices_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LumoRunSliceWithSound);

// The sound's step alone: 800 frames of four channels, with 154 register writes spread over them.
void BM_LumoApuPostFrame(benchmark::State& state) {
    Sound sound;
    const std::uint8_t writes[][2] = {
        {0x26, 0x80}, {0x24, 0x77}, {0x25, 0xFF}, {0x12, 0xF0}, {0x14, 0x87}, {0x17, 0xF0},
        {0x19, 0x86}, {0x1A, 0x80}, {0x1C, 0x20}, {0x1E, 0x87}, {0x21, 0xF0}, {0x23, 0x80},
    };
    for (const auto& w : writes) {
        LumoApu_WriteRegister(static_cast<std::uint16_t>(0xFF00 | w[0]), w[1]);
    }
    for (auto _ : state) {
        for (std::uint32_t line = 0; line < 154; ++line) {
            LumoApu_PostRegister(0xFF13, static_cast<std::uint8_t>(line), line * 114);
        }
        LumoApu_PostFrame();
    }
    state.SetItemsProcessed(state.iterations() * 800);
}
BENCHMARK(BM_LumoApuPostFrame);

// The output picture of a monochrome frame with a border and the status strip, faded (range 0) or
// at full brightness (range 1).
void BM_LumoTvComposePicture(benchmark::State& state) {
    Scene scene;
    LumoCore& core = gLumoCore;
    for (std::uint32_t y = 0; y < LUMO_SCREEN_HEIGHT; ++y) {
        for (std::uint32_t x = 0; x < LUMO_SCREEN_WIDTH; ++x) {
            core.frameShades[y][x] = static_cast<std::uint8_t>((x + y) & 3);
        }
    }
    for (std::uint32_t i = 0; i < LUMO_TV_ROWS * LUMO_TV_COLUMNS; ++i) {
        core.frameAttributeMap[i] = static_cast<std::uint8_t>(i & 3);
    }
    core.frameLcdOn = 1;
    auto border = std::make_unique<LumoBorderPicture>();
    for (std::uint32_t i = 0; i < 512; ++i) {
        border->palette[i] = static_cast<std::uint8_t>(i * 7);
    }
    for (std::uint32_t y = 0; y < LUMO_OUTPUT_HEIGHT; ++y) {
        for (std::uint32_t x = 0; x < LUMO_OUTPUT_WIDTH; ++x) {
            border->indexes[y][x] = static_cast<std::uint8_t>((x ^ y) & 63);
        }
    }
    auto strip = std::make_unique<LumoStrip>();
    for (std::uint32_t y = 0; y < LUMO_STRIP_HEIGHT; ++y) {
        for (std::uint32_t x = 0; x < LUMO_FRAME_WIDTH * 2; ++x) {
            strip->pixels[y][x] = static_cast<std::uint8_t>(x % 5 == 0 ? 0 : x);
        }
    }
    std::vector<std::uint8_t> frame(LUMO_FRAME_WIDTH * LUMO_FRAME_HEIGHT * 2);
    LumoPictureTask task{};
    task.frame = frame.data();
    task.strip = strip.get();
    task.border = border.get();
    task.tint = state.range(0) != 0 ? (64u << 24 | 64u << 16) : (40u << 24 | 20u << 16);
    for (auto _ : state) {
        LumoTv_ComposePicture(scene.machine.get(), &task);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LumoTvComposePicture)->Arg(0)->Arg(1);

} // namespace
