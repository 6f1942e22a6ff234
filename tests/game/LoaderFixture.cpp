/*
 * Runs a test body on a game thread with the DMA service up and logs the ROM reads made meanwhile.
 * The constructor resets the loader modules and installs a read hook that notes offset and size
 * and then declines the read. RunOnGameThread serves the body's timers from the test's thread, and
 * TakeRomReads hands the log over.
 */
#include "LoaderFixture.h"

#include "game/core/Dma.h"
#include "game/core/Game.h"
#include "game/core/Handles.h"
#include "game/core/Pools.h"
#include "game/core/RomLoader.h"
#include "game/core/Segments.h"

#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/FlashLibrary.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/TimerDriver.h"

#include "support/GameThreadHarness.h"

#include <limits>
#include <mutex>

namespace KorvaneTest {

namespace {

// Guards the log, which is filled during reads on game threads and emptied by whoever calls
// TakeRomReads.
std::mutex sReadsMutex;
std::vector<RomRead> sReads;

bool RecordRead(std::uint64_t offset, void*, std::uint64_t size) {
    std::lock_guard lock(sReadsMutex);
    sReads.push_back({offset, size});
    return false; // the game's own image serves it
}

} // namespace

LoaderTest::LoaderTest() {
    Port::ResetSaveDevicesForTests();
    Port::ResetFlashLibraryForTests();
    Dma_ResetForTests();
    Handle_ResetForTests();
    gSystemPool = Pool_Create(0x10000, 0);
    // The runtime frees overlay blocks through the game's interface.
    Game_InstallInterface();
    ApplicationHooks hooks{};
    hooks.readRomExtension = RecordRead;
    Port_InstallApplicationHooks(&hooks);
    // The log is static, so reads left by an earlier test are thrown away here.
    TakeRomReads();
}

// RecordRead stays installed through this body; mDrops, declared first and so destroyed last,
// removes the application hooks.
LoaderTest::~LoaderTest() {
    Port_InstallGameInterface(nullptr);
    gSystemPool = nullptr;
    Rom_SetJpegDecoderForTests(nullptr);
    Dma_ResetForTests();
    Handle_ResetForTests();
    Port::ResetSaveDevicesForTests();
    Port::ResetFlashLibraryForTests();
    Port::SetRomImageForTests({});
    Port_InstallGameTables(nullptr);
    for (SegmentEntry& s : gSegments) {
        s = SegmentEntry{};
    }
    for (FragmentSlot& s : gFragmentSlots) {
        s = FragmentSlot{};
    }
}

void LoaderTest::RunOnGameThread(const std::function<void()>& body, std::int32_t priority) {
    mRom.Install();
    GameThreadHarness harness;
    harness.AddThread(6, priority, [&](GameThreadHarness&) {
        Dma_InitLoaderQueue();
        Dma_StartThread();
        body();
        Dma_StopThreadForTests();
    });
    harness.Run(Start(0));
    do {
        // The huge limit makes pending timers due without moving the clock. Each one fired may
        // wake the body, so the wait for idle is repeated until no timer is left.
        harness.WaitUntilIdle();
    } while (Port::FireDueTimer(std::numeric_limits<std::uint64_t>::max() / 2));
    EXPECT_TRUE(harness.WaitUntilEnded());
}

std::vector<RomRead> LoaderTest::TakeRomReads() {
    std::lock_guard lock(sReadsMutex);
    return std::exchange(sReads, {});
}

} // namespace KorvaneTest
