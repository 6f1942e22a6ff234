// The handheld emulator's two threads from start to stop, and a start without room.

#include "EngineFixture.h"

#include "game/Cartlink.h"
#include "game/Heap.h"
#include "game/LumoEmu.h"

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

// Destroyed game threads never end their host threads, so this runs in a child process.
TEST_F(LumoThreads, TheEmulatorRunsOnThreadsEightAndTenFromStartToStop) {
    // The threadsafe style starts the test binary afresh for the child instead of only forking, so
    // the child doesn't inherit a process whose other threads are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks that fail inside the child are unknown to the parent, so the child turns them into
    // exit code 1 and the parent accepts only 0. Since _exit skips the usual stdio flush, the
    // output is flushed by hand just before it.
    EXPECT_EXIT(
        {
            mOnIdle = [this] {
                static bool sPosted = false;
                LumoEmuRecord* control = LumoEmu_GetControl();
                // The idle hook posts a single time, and not before the control record exists and
                // three retraces have passed, so the emulator's threads are already up when the
                // result arrives.
                if (control == nullptr || sPosted || Retraces() < 3) {
                    return false;
                }
                sPosted = true;
                Port_SendMesgNoBlock(&control->reply, 5); // the emulator's result
                return true;
            };
            RunGame(
                [] {
                    const std::array<std::uint8_t, 8> params = {1, 2, 3, 4, 5, 6, 7, 8};
                    // Cartlink_SetPollMask hands back the mask it replaces, so the later calls
                    // with 0 read the current mask: 0 while the emulator runs, 0xF again after the
                    // stop.
                    Cartlink_SetPollMask(0xF);
                    const std::int32_t freeBefore = Heap_GetFreeBytes();
                    LumoEmu_Start(params.data());
                    LumoEmuRecord* control = LumoEmu_GetControl();
                    ASSERT_NE(control, nullptr);
                    EXPECT_EQ(std::memcmp(control->params, params.data(), 8), 0);
                    EXPECT_EQ(control->partyImages, nullptr) << "no active cartridge";
                    EXPECT_EQ(control->client.thread.id, 8);
                    EXPECT_EQ(control->client.thread.priority, 15);
                    EXPECT_EQ(Cartlink_SetPollMask(0), 0u) << "polling stops while the emulator runs";
                    EXPECT_EQ(LumoEmu_WaitResult(), 5u);
                    EXPECT_EQ(control->client.type, SCHED_CLIENT_ORDINARY);

                    // One byte is changed in the record alone. Stop must therefore copy from the
                    // record: back[0] is 42, while back[7] is still the 8 passed at the start.
                    control->params[0] = 42;
                    std::array<std::uint8_t, 8> back{};
                    LumoEmu_Stop(back.data());
                    EXPECT_EQ(back[0], 42) << "handed back as the emulator left them";
                    EXPECT_EQ(back[7], 8);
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
    RunGame(
        [] {
            const std::int32_t freeBefore = Heap_GetFreeBytes();
            // With 100000 bytes free this asks for 91000 and leaves about 9000. The exact rest is
            // read again below as the figure to compare with.
            void* filler = Heap_Alloc(static_cast<std::uint32_t>(freeBefore - 9000), 1);
            ASSERT_NE(filler, nullptr);
            const std::int32_t free = Heap_GetFreeBytes();
            const std::array<std::uint8_t, 8> params{};
            LumoEmu_Start(params.data());
            EXPECT_EQ(LumoEmu_GetControl(), nullptr);
            // Nobody posts a result in this test, so getting 3 back also shows that the wait
            // returns without a message.
            EXPECT_EQ(LumoEmu_WaitResult(), 3u);
            std::array<std::uint8_t, 8> back{};
            // A stop after the failed start must leave the heap alone; the next line compares the
            // free bytes.
            LumoEmu_Stop(back.data());
            EXPECT_EQ(Heap_GetFreeBytes(), free);
            Heap_Free(filler);

            // Without an active cartridge the party pictures stay a cleared block and none is given.
            EXPECT_EQ(LumoEmu_LoadPartyImages(), nullptr);
            // The call returned null, yet its block stays allocated: the heap is short by the
            // block's size and 32 bytes more.
            EXPECT_EQ(Heap_GetFreeBytes(), freeBefore - LUMO_PARTY_BLOCK_SIZE - 32);
        },
        kScheduler);
}

} // namespace
} // namespace KorvaneTest
