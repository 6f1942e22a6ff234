#pragma once

// The save code over a flash of the test's own: 128 KiB erased to 0xFF, a sector erase sets its
// bytes to 0xFF, a page program ANDs the buffer into the page, and erases, programs or reads of a
// chosen sector fail on demand. It counts batches and the file writes the host would make (one
// per batch that changed the image, one per change outside a batch). The heap is the real one.

#include "../GameFixtures.h"

#include "game/Save.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {

class FakeFlash {
  public:
    static constexpr std::uint32_t kSize = 131072;
    static constexpr std::uint32_t kSectorSize = 16384;

    FakeFlash();
    ~FakeFlash();
    FakeFlash(const FakeFlash&) = delete;
    FakeFlash& operator=(const FakeFlash&) = delete;

    // The save goes through this flash (again).
    void Install();

    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kSize, 0xFF);
    // A sector (-1: none) whose erases, page programs or page reads fail.
    int failEraseSector = -1;
    int failProgramSector = -1;
    int failReadSector = -1;
    // The next so many erases or page-program runs fail, whatever their sector.
    int failNextErases = 0;
    int failNextPrograms = 0;

    int batches = 0;
    int fileWrites = 0;
    int erases = 0;
    int programRuns = 0;
    int readRuns = 0;

  private:
    static FakeFlash* sCurrent;
    static std::int32_t Transfer(void* buffer, std::uint32_t firstPage, std::uint32_t count,
                                 std::int32_t write);
    static std::int32_t Erase(std::uint32_t sector);
    static void Begin();
    static void End();
    void Changed();

    bool mInBatch = false;
    bool mChanged = false;
};

// The byte sum of a record's first size - 2 bytes, as the footer holds it.
std::uint16_t RecordSum(const std::uint8_t* record, std::uint32_t size);
// Gives the record a valid footer.
void SealBytes(std::uint8_t* record, std::uint32_t size);

class SaveTest : public ::testing::Test {
  protected:
    SaveTest();
    ~SaveTest() override;

    // Flash offsets of a bank's primary and mirror areas.
    static std::uint32_t Primary(int bank) { return 16384u * static_cast<std::uint32_t>(bank); }
    static std::uint32_t Mirror(int bank) { return 65536u + Primary(bank); }

    // A flash whose four banks hold every record empty and sealed, in both areas; nothing loaded.
    void Format();
    // Forgets the loaded banks (their region is popped), as leaving a screen does.
    void DropBanks();
    // The working copy of a loaded bank, or the flash bytes of the record at the given bank offset.
    std::uint8_t* Working(int bank) { return gSaveBanks[bank].working; }
    std::uint8_t* InFlash(int bank, std::uint32_t offset, bool mirror = false) {
        return mFlash.image.data() + (mirror ? Mirror(bank) : Primary(bank)) + offset;
    }

    TranslationDrops mDrops;
    TestHeap mHeap{512 * 1024};
    FakeFlash mFlash;
};

} // namespace KorvaneTest
