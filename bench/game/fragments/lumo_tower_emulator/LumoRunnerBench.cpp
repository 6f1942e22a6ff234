#include "LumoBusyScene.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include "game/core/Pads.h"

#include "port/runtime/ControllerRequests.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include <SDL3/SDL_init.h>
#include <SDL3/SDL_thread.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using LumoBench::Scene;

// An accessory whose cartridge is always there and in order: the data thread's watch of every step
// succeeds.
int32_t InOrder(CartlinkDriverPort*, uint8_t* status) {
    *status = 0x89;
    return 0;
}
const LumoLinkAccessory kAccessory = {nullptr, nullptr, nullptr, InOrder, nullptr, nullptr, nullptr};

// The controllers' start-up, served from a host thread as the program's main loop serves it, in a
// data folder of its own: the running step reads the pads every frame.
class ControllerStartUp {
  public:
    ControllerStartUp() {
        std::filesystem::create_directories(mHome);
        ::setenv("KIT_HOME", mHome.c_str(), 1);
        mThread = std::thread([this] {
            while (!mStop.load()) {
                if (Port::WaitForControllerRequestForTests(std::chrono::milliseconds(5))) {
                    Port_ServiceControllerRequests();
                }
            }
            // The start-up's SDL calls left an error text in this thread's storage.
            SDL_CleanupTLS();
        });
    }
    ~ControllerStartUp() {
        mStop.store(true);
        mThread.join();
        Port::ResetControllerRequestsForTests();
        SDL_Quit();
        std::filesystem::remove_all(mHome);
    }

  private:
    std::filesystem::path mHome =
        std::filesystem::temp_directory_path() / ("korvane-lumo-bench-" + std::to_string(::getpid()));
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// The running handheld of the busy cartridge in the frame runner's phase 0: frame images, strips
// and borders of its own, the title strip shown. The steps run on the emulator thread's priority
// with the data thread started; the presentation's swaps return at once (real-time mode).
struct RunningTower {
    static constexpr int kSteps = 16;

    Scene scene;
    std::vector<std::uint8_t> pixels[2];
    FrameImage images[2]{};
    std::unique_ptr<LumoStrip[]> strips = std::make_unique<LumoStrip[]>(3);
    std::unique_ptr<LumoBorderPicture[]> borders = std::make_unique<LumoBorderPicture[]>(2);
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(24592);
    ThreadRecord thread{};
    std::uint8_t speed;
    std::chrono::steady_clock::duration elapsed{};
    bool ran = true;

    explicit RunningTower(std::uint8_t speedFactor) : speed(speedFactor) {
        setenv("PORT_REALTIME", "1", 1);
        LumoLink_SetAccessoryForTests(&kAccessory);
        for (std::uint32_t i = 0; i < 2; ++i) {
            pixels[i].assign(LUMO_FRAME_PIXEL_BYTES + 64, 0);
            FrameImage_Init(&images[i], 0, FRAME_IMAGE_16BIT, LUMO_FRAME_WIDTH, LUMO_FRAME_HEIGHT,
                            pixels[i].data());
        }
        for (std::uint32_t y = 0; y < LUMO_STRIP_HEIGHT; ++y) {
            for (std::uint32_t x = 0; x < LUMO_FRAME_WIDTH * 2; ++x) {
                strips[2].pixels[y][x] = static_cast<std::uint8_t>(x % 7 == 0 ? 0 : x + y);
            }
        }
        for (std::uint32_t b = 0; b < 2; ++b) {
            for (std::uint32_t i = 0; i < 512; ++i) {
                borders[b].palette[i] = static_cast<std::uint8_t>(i * 5 + b);
            }
            for (std::uint32_t y = 0; y < LUMO_OUTPUT_HEIGHT; ++y) {
                for (std::uint32_t x = 0; x < LUMO_OUTPUT_WIDTH; ++x) {
                    borders[b].indexes[y][x] = static_cast<std::uint8_t>((x / 8 + y / 8) & 63);
                }
            }
        }
    }
    ~RunningTower() {
        gLumoTower = LumoTower{};
        gLumoRunner = LumoRunner{};
        LumoLink_SetAccessoryForTests(nullptr);
        LumoLink_ResetForTests();
        Port::ResetRuntimeForTests();
        unsetenv("PORT_REALTIME");
    }

    void Prepare() {
        LumoTower& tower = gLumoTower;
        tower = LumoTower{};
        tower.tvType = 1;
        for (std::uint32_t i = 0; i < 2; ++i) {
            tower.pictures[i].image = &images[i];
            tower.area.borders[i] = &borders[i];
        }
        for (std::uint32_t i = 0; i < 3; ++i) {
            tower.area.strips[i] = &strips[i];
        }
        tower.area.picture = picture.data();
        LumoMachine& machine = *scene.machine;
        tower.area.machine = &machine;
        machine.speedFactor = speed;
        machine.link.present = 1;
        machine.link.linkState = LUMO_LINK_READY;
        // Nothing to write back: the step only looks for a page.
        std::memset(machine.pageState, LUMO_PAGE_CLEAN, sizeof machine.pageState);
        LumoRunner& runner = gLumoRunner;
        runner = LumoRunner{};
        runner.phase = LUMO_PHASE_RUN;
        runner.setUpDone = 1;
        runner.speedLevel = 2;
        runner.borderFade = LUMO_BORDER_FADE_DONE;
        runner.borderCurrent = LUMO_BORDER_DEFAULT;
    }

    static void Body(void* argument) {
        auto* self = static_cast<RunningTower*>(argument);
        Pad_Init();
        LumoLink_StartThread(nullptr, 5, 80);
        // Past the busy cartridge's set-up and the first composed picture.
        for (int i = 0; i < 3; ++i) {
            LumoTower_RunFrame(0);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            self->ran &= LumoTower_RunFrame(0) == 0;
        }
        self->elapsed = std::chrono::steady_clock::now() - start;
        LumoLink_StopThread();
    }

    bool Run() {
        Port::ResetRuntimeForTests();
        Prepare();
        port_osCreateThread(&thread, 8, Body, this, nullptr, 15);
        port_osStartThread(&thread);
        return Port::WaitForHostThreadsToEnd(std::chrono::minutes(1)) && ran;
    }
};

// One retrace of the running handheld: buttons, the data thread's watch, the processor slice of 154
// lines times the speed, the clock, the border and speed steps, the output picture composed with
// the strip and the other frame image shown. Range: the speed factor.
void BM_LumoTowerRunFrame(benchmark::State& state) {
    ControllerStartUp controllers;
    RunningTower tower(static_cast<std::uint8_t>(state.range(0)));
    for (auto _ : state) {
        if (!tower.Run()) {
            state.SkipWithError("the running step ended or hung");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(tower.elapsed).count() / RunningTower::kSteps);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LumoTowerRunFrame)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
