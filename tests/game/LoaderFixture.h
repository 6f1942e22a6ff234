#pragma once

// The game's loaders as the game runs them: a game thread with the DMA service started, a heap of
// the test's own with the system pool in it, a synthetic cartridge image, and a record of every ROM
// read the service made. Save files go to a folder of the test's own.

#include "GameFixtures.h"

#include "support/GameRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace KorvaneTest {

struct RomRead {
    std::uint64_t offset;
    std::uint64_t size;
    bool operator==(const RomRead&) const = default;
};

class LoaderTest : public ::testing::Test {
  protected:
    LoaderTest();
    ~LoaderTest() override;

    // Installs the image, then runs the body on a game thread of that priority (the main thread's
    // by default) after the boot's loader queue and the DMA service exist; stops the service after.
    // Fires every timer the body waits on, as the retrace driver would.
    void RunOnGameThread(const std::function<void()>& body, std::int32_t priority = 20);

    // The ROM reads since the last call, in the order the service made them.
    std::vector<RomRead> TakeRomReads();

    TranslationDrops mDrops;
    TestHeap mHeap{8 * 1024 * 1024};
    GameRomBuilder mRom;
    TempDir mDir;
    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "game.flash").string()};
    ScopedEnv mSramFile{"PORT_SRAM_FILE", (mDir / "game.sra").string()};
};

} // namespace KorvaneTest
