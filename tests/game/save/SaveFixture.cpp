#include "SaveFixture.h"

#include "port/runtime/SaveFileWriter.h"

#include <algorithm>

namespace KorvaneTest {

std::uint16_t RecordSum(const std::uint8_t* record, std::uint32_t size) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i + 2 < size; ++i) {
        sum += record[i];
    }
    return static_cast<std::uint16_t>(sum);
}

void SealBytes(std::uint8_t* record, std::uint32_t size) {
    const std::uint8_t magic[4] = {0x33, 0x50, 0x30, 0x76};
    std::copy(magic, magic + 4, record + size - 6);
    const std::uint16_t sum = RecordSum(record, size);
    record[size - 2] = static_cast<std::uint8_t>(sum);
    record[size - 1] = static_cast<std::uint8_t>(sum >> 8);
}

SaveTest::SaveTest() {
    // The reset puts the real chip back.
    Save_ResetForTests();
    mFlash.Install();
    Port::ResetSaveFileWriterForTests();
}

SaveTest::~SaveTest() {
    Save_ResetForTests();
    Port::ResetSaveFileWriterForTests();
}

void SaveTest::Format() {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Save_EnsureAllBanksLoaded(), 1);
    EXPECT_EQ(Save_WriteAllBanks(), 15);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a blank flash starts empty without a word";
    DropBanks();
    mFlash.batches = mFlash.fileWrites = mFlash.erases = mFlash.programRuns = mFlash.readRuns = 0;
}

void SaveTest::DropBanks() {
    for (int bank = SAVE_BANK_COUNT - 1; bank >= 0; --bank) {
        if (gSaveBanks[bank].working != nullptr) {
            Heap_Free(gSaveBanks[bank].working);
        }
    }
}

} // namespace KorvaneTest
