/*
 * Builds the state the save tests run on and takes it down again. SaveTest puts its own flash in
 * place of the real chip; LoadedSave adds character tables, two species, a system pool and a
 * formatted save. Its banks are loaded a second time after Format, which ends by dropping them.
 * RecordSum and SealBytes work out a record's footer without calling the game, so a test can
 * compare or forge one.
 */
#include "SaveFixture.h"

#include "game/save/HandheldText.h"
#include "game/core/Pools.h"

#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

std::uint16_t RecordSum(const std::uint8_t* record, std::uint32_t size) {
    std::uint32_t sum = 0;
    // The last two bytes hold the sum and are left out; the magic before them is counted. Adding
    // to i instead of subtracting from size keeps sizes below 2 from wrapping.
    for (std::uint32_t i = 0; i + 2 < size; ++i) {
        sum += record[i];
    }
    return static_cast<std::uint16_t>(sum);
}

void SealBytes(std::uint8_t* record, std::uint32_t size) {
    const std::uint8_t magic[4] = {0x33, 0x50, 0x30, 0x76};
    // The magic must be in place before the sum is taken. In a 96-byte record it fills bytes 90 to
    // 93, the sum 94 and 95.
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

LoadedSave::LoadedSave() {
    for (int i = 0; i < 26; ++i) {
        gCartlinkCharTables[0][0x80 + i] = static_cast<std::uint8_t>('A' + i);
    }
    gCartlinkCharTables[0][0x7F] = ' ';
    gCartlinkCharTable = gCartlinkCharTables[0];
    for (std::uint8_t species : {1, 2}) {
        const std::uint8_t b = static_cast<std::uint8_t>(30 + 10 * species);
        mCreatures.Species(species, {species, {b, b, b, b, b, b}, 0, 0, 0, {}, 0, 0, {}});
    }
    mCreatures.Lift();
    gSystemPool = Pool_Create(0x10000, 1);
    Format();
    EXPECT_EQ(Save_EnsureAllBanksLoaded(), 1);
}

LoadedSave::~LoadedSave() {
    gSystemPool = nullptr;
    std::memset(gCartlinkCharTables, 0, sizeof gCartlinkCharTables);
    gCartlinkCharTable = gCartlinkCharTables[0];
}

MonRecord LoadedSave::Mon(std::uint8_t species, std::uint32_t experience, const char* nickname) {
    MonRecord mon{};
    mon.species = species;
    mon.experience = experience;
    mon.dvWord = 0xFFFF;
    mon.moves[0] = 1;
    // The zeroed last byte is never copied over, so a long nickname is cut but still terminated.
    std::strncpy(reinterpret_cast<char*>(mon.nickname), nickname, sizeof mon.nickname - 1);
    return mon;
}

std::vector<std::uint8_t> LoadedSave::Handheld(const char* text) {
    std::vector<std::uint8_t> out;
    for (const char* c = text; *c != '\0'; ++c) {
        // Holds for capitals and spaces only: 'A' gives 0x80 and 'Z' 0x99.
        out.push_back(*c == ' ' ? 0x7F : static_cast<std::uint8_t>(0x80 + (*c - 'A')));
    }
    out.push_back(CARTLINK_TEXT_END);
    return out;
}

} // namespace KorvaneTest
