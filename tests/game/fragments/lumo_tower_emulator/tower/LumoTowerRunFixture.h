#pragma once

// The tower's emulator as the engine core runs it: LumoEmu_Start on threads 8 and 10 with the
// scheduler's retraces, the video thread and the DMA service, a synthetic game ROM with the tower's
// tables and blocks, and synthetic cartridges with checksum tables and saves in the Cartlink
// emulation behind a fake accessory. The test's thread plays the retrace driver and watches each
// run between retraces.

#include "../../../EngineFixture.h"
#include "../../../PadFixtures.h"
#include "../link/LumoLinkFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/core/Heap.h"
#include "game/core/LumoEmu.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/VideoInterface.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace KorvaneTest {

inline constexpr std::uint32_t kFramePitch = LUMO_FRAME_WIDTH * 2;

inline std::int64_t TowerTestNow() {
    return 1'700'000'000;
}

// A colour-only program: background colour 0 red, the LCD on, 0x5A into its save at 0xA800, then
// the first byte of a ROM bank into 0xA801, and a loop.
inline Bytes Program(std::uint8_t bank) {
    return {
        0xF3,                         // DI
        0x3E, 0x80, 0xE0, 0x68,       // BCPS: palette 0, colour 0, counting up
        0x3E, 0x1F, 0xE0, 0x69,       // red
        0x3E, 0x00, 0xE0, 0x69,       //
        0x3E, 0x91, 0xE0, 0x40,       // LCDC: on, background
        0x3E, 0x0A, 0xEA, 0x00, 0x00, // RAM on
        0x3E, 0x5A, 0xEA, 0x00, 0xA8, // the save byte
        0x3E, bank, 0xEA, 0x00, 0x20, // the ROM bank
        0xFA, 0x00, 0x40,             // LD A,(0x4000)
        0xEA, 0x01, 0xA8,             // LD (0xA801),A
        0x18, 0xFE,                   // JR -2
    };
}

inline CartridgeSpec Runnable(std::uint32_t gameId, std::uint32_t banks, std::uint8_t bank) {
    return CartridgeSpec()
        .Banks(banks)
        .Title(TowerTitle(gameId))
        .Colour(0xC0)
        .Code(0x100, {0x00, 0xC3, 0x50, 0x01})
        .Code(0x150, Program(bank));
}

class LumoTowerRunTest : public EngineTest {
  protected:
    LumoTowerRunTest() {
        for (const char* name : {"PORT_LUMO_ROM", "PORT_LUMO_SAVE", "PORT_LUMO_ROM2", "PORT_LUMO_SAVE2",
                                 "PORT_LUMO_ROM3", "PORT_LUMO_ROM4", "PORT_LUMO_REGION_COMPAT",
                                 "PORT_LUMO_RTC", "PORT_TRACE_LUMOPAK", "PORT_CLNK_TIMING"}) {
            mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        }
        PutTowerData(mRom, {});
        // The tower's tables start at 0 and cover the graphics task's boot code again.
        mRom.Put(VIDEO_BOOT_CODE_ROM_START, Pattern(VIDEO_BOOT_CODE_ROM_END - VIDEO_BOOT_CODE_ROM_START));
        mBlocks = PutTowerBlocks(mRom);
        InstallFakeAccessory(&mFake);
        mOnIdle = [this] {
            Watch();
            return false;
        };
    }
    ~LumoTowerRunTest() override {
        InstallFakeAccessory(nullptr);
        Port::ResetCartlinkForTests();
    }

    // The cartridge in controller port n (0..3) with no save yet.
    void Plug(std::uint32_t port, const Bytes& cartridge) {
        const std::string n = port == 0 ? "" : std::to_string(port + 1);
        mCartridges[port] = cartridge;
        const auto rom = mDir.Write("cart" + n + ".gb", std::string(cartridge.begin(), cartridge.end()));
        mEnv.push_back(std::make_unique<ScopedEnv>(("PORT_LUMO_ROM" + n).c_str(), rom.string()));
        mEnv.push_back(std::make_unique<ScopedEnv>(("PORT_LUMO_SAVE" + n).c_str(), SavePath(port)));
        Port::ResetCartlinkForTests();
        Port::SetCartlinkClockForTests(TowerTestNow);
    }
    std::string SavePath(std::uint32_t port) const {
        return (mDir / ("cart" + std::to_string(port) + ".sav")).string();
    }
    Bytes Save(std::uint32_t port) const {
        const std::string bytes = mDir.Read("cart" + std::to_string(port) + ".sav");
        return Bytes(bytes.begin(), bytes.end());
    }

    struct Outcome {
        std::uint64_t result = 99;
        LumoParams back{};
        // The phases seen between retraces, each once in a row, from the first choice of a source.
        std::vector<int> phases;
    };

    // One tower run from the game thread: start, the result, stop.
    Outcome RunTower(std::int32_t port, std::uint16_t buttons, std::function<void()> onRetrace) {
        Outcome outcome;
        Cartlink_SetActivePort(port);
        mOutcome = &outcome;
        mEachRetrace = std::move(onRetrace);
        LumoParams params{};
        params.buttons = buttons;
        params.speedLevels[0] = 2;
        LumoEmu_Start(&params);
        outcome.result = LumoEmu_WaitResult();
        LumoEmu_Stop(&outcome.back);
        mOutcome = nullptr;
        return outcome;
    }

    // Between retraces while a run is on: the phase, then the scenario's own look.
    void Watch() {
        if (mOutcome == nullptr || LumoEmu_GetControl() == nullptr || gLumoTower.control == nullptr) {
            return;
        }
        std::vector<int>& phases = mOutcome->phases;
        const int phase = gLumoRunner.phase;
        if ((phases.empty() && phase == LUMO_PHASE_CHOOSE_SOURCE) ||
            (!phases.empty() && phases.back() != phase)) {
            phases.push_back(phase);
        }
        if (mEachRetrace) {
            mEachRetrace();
        }
    }

    // The 16-bit pixel of the frame buffer on screen, as stored (big-endian).
    static std::uint16_t ShownPixel(std::uint32_t x, std::uint32_t y) {
        std::lock_guard lock(Port::VideoMutex());
        const auto* pixels = static_cast<const std::uint8_t*>(Port::Video().currentFrameBuffer);
        if (pixels == nullptr) {
            return 0;
        }
        const std::uint8_t* p = pixels + y * kFramePitch + x * 2;
        return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
    }

    // Runs the scenario in a child process that must end with no failure.
    void InChild(const std::function<void()>& body) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                // The running tower reads the pads each frame, as the boot opened them.
                ControllerServer controllers;
                RunGame(
                    [&] {
                        Pad_Init();
                        body();
                    },
                    kScheduler | kVideo, 3000, false);
                PrintFailures();
                std::fflush(nullptr);
                _exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            testing::ExitedWithCode(0), "");
    }

    TempDir mDir;
    FakeAccessory mFake;
    TowerBlocks mBlocks;
    Bytes mCartridges[4];
    Outcome* mOutcome = nullptr;
    std::function<void()> mEachRetrace;

  private:
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
};

} // namespace KorvaneTest
