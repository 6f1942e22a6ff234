/*
 * Stands in for the save code's flash with a byte vector, reached through static callbacks that
 * find their object in sCurrent, so the object installed last receives the calls. Transfers and
 * erases report image changes to Changed, which makes a file write at once or, between Begin and
 * End, leaves a single one for End.
 */
#include "FakeFlash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace KorvaneTest {

FakeFlash* FakeFlash::sCurrent = nullptr;

FakeFlash::FakeFlash() {
    Install();
}

void FakeFlash::Install() {
    sCurrent = this;
    const SaveFlashDevice device{Transfer, Erase, Begin, End};
    Save_SetFlashDeviceForTests(&device);
}

FakeFlash::~FakeFlash() {
    Save_SetFlashDeviceForTests(nullptr);
    sCurrent = nullptr;
}

void FakeFlash::Changed() {
    if (mInBatch) {
        mChanged = true;
    } else {
        FileWritten();
    }
}

void FakeFlash::FileWritten() {
    ++fileWrites;
    if (mirror.empty()) {
        return;
    }
    const std::string temporary = mirror + ".tmp";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the rename moves the file into place.
    std::ofstream(temporary, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::rename(temporary.c_str(), mirror.c_str());
}

std::int32_t FakeFlash::Transfer(void* buffer, std::uint32_t firstPage, std::uint32_t count,
                                 std::int32_t write) {
    FakeFlash& f = *sCurrent;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    (write != 0 ? f.programRuns : f.readRuns)++;
    // Counted per call, not per page: a run refused here leaves the image as it was.
    if (write != 0 && f.failNextPrograms > 0) {
        --f.failNextPrograms;
        return -1;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t page = firstPage + i;
        const int sector = static_cast<int>(page / 128);
        std::uint8_t* at = f.image.data() + page * 128;
        if (write == 0) {
            if (sector == f.failReadSector) {
                return -1;
            }
            std::copy(at, at + 128, bytes + i * 128);
            continue;
        }
        // Checked page by page, so a run that crosses into the failing sector keeps the pages
        // already programmed before it.
        if (sector == f.failProgramSector) {
            return -1;
        }
        for (std::uint32_t b = 0; b < 128; ++b) {
            // Bits only go from 1 to 0: 0xF0 programmed over 0x0F leaves 0x00, so data needs an
            // erased page to arrive intact.
            at[b] &= bytes[i * 128 + b];
        }
        f.Changed();
    }
    return 0;
}

std::int32_t FakeFlash::Erase(std::uint32_t sector) {
    FakeFlash& f = *sCurrent;
    ++f.erases;
    if (f.failNextErases > 0) {
        --f.failNextErases;
        return -1;
    }
    // 131072 / 16384 gives 8 sectors, 0 to 7; a higher number would fill past the end of the
    // image.
    if (static_cast<int>(sector) == f.failEraseSector || sector >= 8) {
        return -1;
    }
    std::fill_n(f.image.begin() + sector * kSectorSize, kSectorSize, 0xFF);
    f.Changed();
    return 0;
}

void FakeFlash::Begin() {
    FakeFlash& f = *sCurrent;
    ++f.batches;
    f.mInBatch = true;
    f.mChanged = false;
}

std::int32_t FakeFlash::End() {
    FakeFlash& f = *sCurrent;
    f.mInBatch = false;
    if (f.mChanged) {
        f.FileWritten();
    }
    f.mChanged = false;
    return 0;
}

} // namespace KorvaneTest
