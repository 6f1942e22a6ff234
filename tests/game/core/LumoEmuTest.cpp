// The handheld emulator's two threads from start to stop, and a start without room.

#include "../EngineFixture.h"
#include "../PadFixtures.h"

#include "game/cartlink/Cartlink.h"
#include "game/core/Heap.h"
#include "game/core/LumoEmu.h"
#include "game/core/Pads.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/VideoInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace KorvaneTest {
namespace {

using LumoThreads = EngineTest;

// Destroyed game threads never end their host threads, so this runs in a child process. Without an
// active Cartlink port the emulator has no cartridge and ends with result 1.
TEST_F(LumoThreads, TheEmulatorRunsOnThreadsEightAndTenFromStartToStop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The emulator's frames read the pads, as the boot opened them.
            ControllerServer controllers;
            RunGame(
                [] {
                    Pad_Init();
                    LumoParams params{};
                    params.buttons = 0x0100;
                    params.speedLevels[0] = 1;
                    params.speedLevels[1] = 2;
                    params.fullRead = 1;
                    Cartlink_SetPollMask(0xF);
                    const std::int32_t freeBefore = Heap_GetFreeBytes();
                    LumoEmu_Start(&params);
                    LumoEmuRecord* control = LumoEmu_GetControl();
                    ASSERT_NE(control, nullptr);
                    EXPECT_EQ(std::memcmp(control->params, &params, sizeof params), 0);
                    EXPECT_EQ(control->partyImages, nullptr) << "no active cartridge";
                    EXPECT_EQ(control->client.thread.id, 8);
                    EXPECT_EQ(control->client.thread.priority, 15);
                    EXPECT_EQ(Cartlink_SetPollMask(0), 0u) << "polling stops while the emulator runs";
                    EXPECT_EQ(LumoEmu_WaitResult(), 1u) << "no cartridge to run";
                    EXPECT_EQ(control->client.type, SCHED_CLIENT_ORDINARY);

                    LumoParams back{};
                    LumoEmu_Stop(&back);
                    EXPECT_EQ(back.buttons, 0x0000)
                        << "the emulator's correction of Start and Select both from L";
                    EXPECT_EQ(back.speedLevels[1], 2);
                    EXPECT_EQ(back.fullRead, 1);
                    EXPECT_EQ(Cartlink_SetPollMask(0), 0xFu) << "restored";
                    EXPECT_EQ(Heap_GetFreeBytes(), freeBefore) << "\"QXEM\" popped";
                    EXPECT_EQ(LumoEmu_GetControl(), nullptr);
                    std::lock_guard lock(Port::VideoMutex());
                    EXPECT_TRUE(Port::Video().blackout);
                },
                kScheduler | kVideo, 100, false);
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(LumoThreads, AStartWithoutRoomRunsNothingAndReportsNoWorkArea) {
    RunGameInMark(
        [] {
            const std::int32_t freeBefore = Heap_GetFreeBytes();
            void* filler = Heap_Alloc(static_cast<std::uint32_t>(freeBefore - 9000), 1);
            ASSERT_NE(filler, nullptr);
            const std::int32_t free = Heap_GetFreeBytes();
            const std::array<std::uint8_t, 8> params{};
            LumoEmu_Start(params.data());
            EXPECT_EQ(LumoEmu_GetControl(), nullptr);
            EXPECT_EQ(LumoEmu_WaitResult(), 3u);
            std::array<std::uint8_t, 8> back{};
            LumoEmu_Stop(back.data());
            EXPECT_EQ(Heap_GetFreeBytes(), free);
            Heap_Free(filler);

            // Without an active cartridge the party pictures stay a cleared block and none is given.
            EXPECT_EQ(LumoEmu_LoadPartyImages(), nullptr);
            EXPECT_EQ(Heap_GetFreeBytes(), freeBefore - LUMO_PARTY_BLOCK_SIZE - 32);
        },
        kScheduler);
}

} // namespace
} // namespace KorvaneTest
