#pragma once

// A flash of the test's own for the save code: 128 KiB erased to 0xFF, a sector erase sets its
// bytes to 0xFF, a page program ANDs the buffer into the page, and erases, programs or reads of a
// chosen sector fail on demand. It counts batches and the file writes the host would make (one
// per batch that changed the image, one per change outside a batch).

#include "game/save/SaveBanks.h"

#include <cstdint>
#include <string>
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

    // When set, every file write the host would make also puts the whole image into this file, by
    // a rename: a process killed at any point leaves the image of its last file write there.
    std::string mirror;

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
    static std::int32_t End();
    void Changed();
    void FileWritten();

    bool mInBatch = false;
    bool mChanged = false;
};

} // namespace KorvaneTest
