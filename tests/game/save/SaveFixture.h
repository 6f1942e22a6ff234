#pragma once

// The save code over a flash of the test's own, on the real heap.

#include "CreatureFixture.h"
#include "FakeFlash.h"

#include "../GameFixtures.h"

#include "game/save/Save.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {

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

// A formatted save with every bank loaded, the game's 64 KiB system pool, handheld characters
// 0x80.. standing for 'A'..'Z' and 0x7F for ' ' in the first character table (the current one),
// and species 1 and 2 in the creature tables (growth curve 0, base stats 40..90).
class LoadedSave : public SaveTest {
  protected:
    LoadedSave();
    ~LoadedSave() override;

    // A monster of the species at the experience, nicknamed.
    static MonRecord Mon(std::uint8_t species, std::uint32_t experience, const char* nickname);
    // Handheld characters of upper-case game text, 0x50 behind.
    static std::vector<std::uint8_t> Handheld(const char* text);

    CreatureData mCreatures;
};

} // namespace KorvaneTest
