// The banks over the fake flash: loading both copies, the load check, writing both areas and the
// failures of each step.

#include "SaveFixture.h"

#include "game/core/Heap.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// Drives the loading, checking and writing of the four save banks against a flash held in memory.
// A bank has a working and a backup copy in memory and a primary and a mirror area in flash: bank
// n lies in sector n and its mirror in sector n + 4. The tests damage flash bytes or make chosen
// erases, programs or reads fail, then compare the copies, the bank flags and the counts of flash
// operations. Dropping the banks, or popping the heap region they were loaded in, makes the next
// load read the flash again, which shows what was really stored.
constexpr std::uint32_t kSizes[4] = {15360, 12800, 16128, 16128};
// The progress record: bank 3, offset 416, 96 bytes.
constexpr std::uint32_t kProgress = 416;
constexpr std::uint32_t kProgressSize = 96;

bool AllErased(const std::uint8_t* begin, const std::uint8_t* end) {
    // Erased flash reads as 0xFF in every byte.
    return std::all_of(begin, end, [](std::uint8_t b) { return b == 0xFF; });
}

class SaveBanks : public SaveTest {};

TEST_F(SaveBanks, ABlankFlashLoadsEmptyAndIsWrittenToBothAreasAlike) {
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Save_EnsureAllBanksLoaded(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "never written is no damage";
    for (int bank = 0; bank < 4; ++bank) {
        // Dirty already after the load, because the empty records set up in memory do not exist in
        // the flash yet.
        EXPECT_EQ(gSaveBanks[bank].flags, SAVE_BANK_LOADED | SAVE_BANK_DIRTY) << bank;
        EXPECT_EQ(Save_GetBankSize(bank), kSizes[bank]);
    }
    EXPECT_EQ(Save_TestProgressBit(23), 1) << "the progress record starts in its empty state";

    // One bit per bank written: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(Save_WriteAllBanks(), 15);
    EXPECT_EQ(mFlash.batches, 4);
    EXPECT_EQ(mFlash.fileWrites, 4) << "one file write per bank";
    for (int bank = 0; bank < 4; ++bank) {
        EXPECT_EQ(gSaveBanks[bank].flags, SAVE_BANK_LOADED) << bank;
        const std::uint8_t* primary = InFlash(bank, 0);
        const std::uint8_t* mirror = InFlash(bank, 0, true);
        EXPECT_TRUE(std::equal(primary, primary + kSizes[bank], Working(bank))) << bank;
        EXPECT_TRUE(std::equal(primary, primary + kSizes[bank], mirror)) << bank;
        EXPECT_TRUE(AllErased(primary + kSizes[bank], primary + FakeFlash::kSectorSize))
            << "rest of the sector";
    }

    // Written once, the flash loads clean and nothing is written again.
    DropBanks();
    // Dropping the banks forces a real read, and the count starts from 0 so that any later write
    // would show.
    mFlash.fileWrites = 0;
    ASSERT_EQ(Save_EnsureAllBanksLoaded(), 1);
    for (int bank = 0; bank < 4; ++bank) {
        EXPECT_EQ(gSaveBanks[bank].flags, SAVE_BANK_LOADED) << bank;
    }
    EXPECT_EQ(Save_WriteAllBanks(), 0);
    EXPECT_EQ(mFlash.fileWrites, 0);
}

// The four cases of the load check on the progress record; the working copy is the primary area.
TEST_F(SaveBanks, TheLoadCheckRepairsEachCopyFromTheOther) {
    // The formatted image is kept and put back before each case, so that no case sees the damage
    // of the one before.
    Format();
    const std::vector<std::uint8_t> formatted = mFlash.image;
    enum class Damage { None, Changed, Corrupt, Erased };
    struct Case {
        const char* name;
        Damage primary, mirror;
        // Whether the load leaves the bank to be written. Two valid copies that differ do not make
        // it dirty: the mirror simply stays different until some other change causes a write.
        bool dirty;
        // The progress bit 0 the loaded record holds, and whether a line is printed.
        int bit0;
        bool reported;
    };
    const Case cases[] = {
        {"both valid, different: the working copy wins", Damage::Changed, Damage::None, false, 1, false},
        {"working corrupt: repaired from the backup", Damage::Corrupt, Damage::None, true, 0, false},
        {"backup corrupt: repaired from the working copy", Damage::None, Damage::Corrupt, true, 0, false},
        {"backup corrupt, working changed", Damage::Changed, Damage::Corrupt, true, 1, false},
        {"both corrupt: reset and reported", Damage::Corrupt, Damage::Corrupt, true, 0, true},
        {"one corrupt, one never written: reported", Damage::Corrupt, Damage::Erased, true, 0, true},
        {"both never written: reset silently", Damage::Erased, Damage::Erased, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mFlash.image = formatted;
        for (const bool mirror : {false, true}) {
            std::uint8_t* r = InFlash(3, kProgress, mirror);
            switch (mirror ? c.mirror : c.primary) {
            case Damage::None:
                break;
            case Damage::Changed:
                r[12] |= 1; // progress bit 0, resealed
                // Without the new seal the footer would no longer match, and the record would
                // count as corrupt instead of changed.
                SealBytes(r, kProgressSize);
                break;
            case Damage::Corrupt:
                // One flipped bit and no new seal, so the footer check must fail.
                r[40] ^= 0x04;
                break;
            case Damage::Erased:
                // An erased record has no valid footer either, but it is taken as never written.
                // Only when both copies look like this is the reset silent.
                std::fill_n(r, kProgressSize, 0xFF);
                break;
            }
        }
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ((gSaveBanks[3].flags & SAVE_BANK_DIRTY) != 0, c.dirty);
        // Tells which copy won: 1 if the changed primary was kept, 0 if the record came from the
        // unchanged mirror or was reset.
        EXPECT_EQ(Save_TestProgressBit(0), c.bit0);
        const std::uint8_t* w = Working(3) + kProgress;
        const std::uint8_t* b = gSaveBanks[3].backup + kProgress;
        EXPECT_EQ(Save_CheckFooter(w, kProgressSize), 1);
        const auto valid = [](Damage d) { return d == Damage::None || d == Damage::Changed; };
        // Left out are the case where both valid copies keep their difference and the cases where
        // no valid copy remained and the record was reset.
        if (c.dirty && (valid(c.primary) || valid(c.mirror))) {
            EXPECT_TRUE(std::equal(w, w + kProgressSize, b)) << "both copies agree after a repair";
        }
        if (c.reported) {
            EXPECT_NE(err.find("[save] the saved record kind 20 index 0 is damaged in both copies"),
                      std::string::npos)
                << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line for the one record";
        } else {
            EXPECT_EQ(err, "");
        }
        // The next case needs its own image read; a bank still in memory would not be read again.
        DropBanks();
    }
}

TEST_F(SaveBanks, ATeamSlotRepairedUnderItsOwnModeLeavesTheSelectedModeAlone) {
    Format();
    // Mode 5 slot 2: bank 1, offset 3840 + 768.
    InFlash(1, 3840 + 768)[20] ^= 1;
    // The damaged slot belongs to mode 5 while mode 2 is selected, so the repair has to find the
    // slot by its own mode and must not leave that mode selected.
    Save_SelectTeamMode(2);
    ASSERT_EQ(Save_EnsureBankLoaded(1), 1);
    EXPECT_TRUE(std::equal(Working(1), Working(1) + kSizes[1], gSaveBanks[1].backup));
    EXPECT_EQ(gSaveBanks[1].flags, SAVE_BANK_LOADED | SAVE_BANK_DIRTY);
    // Passing -1 gives back the mode in force, which must still be the one chosen before the load.
    EXPECT_EQ(Save_SelectTeamMode(-1), 2);
}

TEST_F(SaveBanks, WritesOnlyTheDirtyBanksEachInItsOwnBatch) {
    Format();
    ASSERT_EQ(Save_EnsureAllBanksLoaded(), 1);
    // Save_WriteBank answers 1 for a bank written, 0 when there was nothing to write and -1 when
    // the flash failed.
    EXPECT_EQ(Save_WriteBank(2), 0) << "clean";
    EXPECT_EQ(mFlash.erases + mFlash.programRuns + mFlash.fileWrites, 0);

    // Offset 16100 is still inside the bank's 16128 bytes but belongs to no record, so the byte
    // must reach both areas without any seal of its own.
    Save_CopyAndMarkDirty("x", Working(3) + 16100, 1, 3);
    EXPECT_EQ(Save_WriteAllBanks(), 8);
    EXPECT_EQ(mFlash.fileWrites, 1);
    EXPECT_EQ(InFlash(3, 16100)[0], 'x') << "bytes outside the records are carried along";
    EXPECT_EQ(InFlash(3, 16100, true)[0], 'x');

    mFlash.fileWrites = 0;
    Save_ClearBlock(Working(0) + 15000, 8, 0);
    // Copies two bytes onto themselves: the content stays the same, but the bank is marked dirty
    // all the same.
    Save_CopyAndMarkDirty(Working(2), Working(2) + 16120, 2, 2);
    // Banks 0 and 2 give 1 + 4 = 5; banks 1 and 3 are clean and stay out of it.
    EXPECT_EQ(Save_WriteAllBanks(), 5);
    EXPECT_EQ(mFlash.fileWrites, 2);
    EXPECT_EQ(InFlash(0, 15000)[0], 2) << "the cleared block carries the dirty bit";

    DropBanks();
    mFlash.batches = mFlash.erases = 0;
    // Dropping the banks also drops their dirty state, so there is nothing to write and nothing
    // may be erased.
    EXPECT_EQ(Save_WriteBank(3), 0) << "not in memory";
    EXPECT_EQ(mFlash.erases, 0);
    EXPECT_EQ(Save_WriteAllBanks(), 0);
}

TEST_F(SaveBanks, AMirrorThatCannotBeErasedFailsTheWriteAndTheBankStaysToBeWritten) {
    Format();
    ASSERT_EQ(Save_EnsureAllBanksLoaded(), 1);
    Save_CopyAndMarkDirty("abc", Working(1) + 12700, 3, 1);
    mFlash.failEraseSector = 5; // bank 1's mirror
    EXPECT_EQ(Save_WriteBank(1), -1);
    // The primary is erased and programmed first. The mirror comes after it, so a failure there
    // leaves a good primary beside an old mirror.
    EXPECT_EQ(mFlash.erases, 1 + 4) << "the primary once, the mirror four times";
    EXPECT_EQ(mFlash.programRuns, 1) << "the mirror is never programmed";
    EXPECT_EQ(std::memcmp(InFlash(1, 12700), "abc", 3), 0) << "the primary area was written";
    EXPECT_NE(std::memcmp(InFlash(1, 12700, true), "abc", 3), 0);
    // The working copy and the backup agree by now, so this bit alone still tells that the flash
    // is behind.
    EXPECT_EQ(gSaveBanks[1].flags & SAVE_BANK_DIRTY, SAVE_BANK_DIRTY);
    EXPECT_EQ(std::memcmp(gSaveBanks[1].backup + 12700, "abc", 3), 0) << "the backup already took the change";
    EXPECT_EQ(Port::TakeSaveFailure(), "") << "a single bank write reports only its result";

    // Through the write of all banks the failure is said in one line for the call; the banks stay in
    // memory to be written, so the player has nothing to hear yet.
    Save_CopyAndMarkDirty("d", Working(3) + 16100, 1, 3);
    // Sector 3 is the primary of bank 3, so that bank fails one step earlier than bank 1 does.
    mFlash.failProgramSector = 3;
    mFlash.programRuns = 0;
    ::testing::internal::CaptureStderr();
    // The bits stand for the banks that were due, not for those that succeeded, so a caller cannot
    // read success from this number.
    EXPECT_EQ(Save_WriteAllBanks(), 2 | 8) << "a failed bank still sets its bit";
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Bank 1 stops at erasing its mirror and adds no run there. Bank 3 uses up its four attempts
    // on the primary and never gets to the mirror.
    EXPECT_EQ(mFlash.programRuns, 1 + 4) << "bank 1's primary, then four runs on bank 3";
    EXPECT_NE(err.find("[save] bank 1, 3 could not be written to the flash memory"), std::string::npos)
        << err;
    EXPECT_EQ(Port::TakeSaveFailure(), "");
    EXPECT_EQ(gSaveBanks[3].flags & SAVE_BANK_DIRTY, SAVE_BANK_DIRTY);

    // Once the flash works again the dirty banks go out, and leave memory with nothing lost.
    mFlash.failEraseSector = mFlash.failProgramSector = -1;
    EXPECT_EQ(Save_WriteAllBanks(), 2 | 8);
    EXPECT_EQ(std::memcmp(InFlash(1, 12700, true), "abc", 3), 0);
    DropBanks();
    EXPECT_EQ(Port::TakeSaveFailure(), "");
}

// A reported write the chip failed leaves its change in the working copy alone: the player hears it
// was not recorded once the bank leaves memory unwritten (its caller's mark popped), and nothing
// when a later write took it first. A caller that keeps its change itself says so at once, and an
// unreported write leaves the telling to its caller.
TEST_F(SaveBanks, AChangeTheChipCouldNotWriteIsToldAsNotRecordedOnceItsBankLeavesMemory) {
    const std::string notRecorded =
        "The game's save could not be written to the flash memory (bank 3). The progress was not recorded.";
    const std::string kept =
        "The game's save could not be written to the flash memory (bank 3). The progress "
        "is kept in memory and written again at the next save.";
    // Picks the call that makes the failing write; the four differ in who has to tell the player,
    // and when.
    enum class Write { Reported, All, Kept, Unreported };
    const struct {
        const char* name;
        Write write;
        bool retried;
        // The messages expected right after the write and after the bank has left memory. An empty
        // string means that nothing is told at that point.
        std::string atOnce, onLeaving;
    } cases[] = {
        {"reported", Write::Reported, false, "", notRecorded},
        {"all banks", Write::All, false, "", notRecorded},
        {"reported, then written", Write::Reported, true, "", ""},
        {"kept by its caller", Write::Kept, false, kept, ""},
        {"unreported", Write::Unreported, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A blank flash for each case, as the retried one leaves progress bit 4 set in it and the
        // next would start with that.
        mFlash.image.assign(FakeFlash::kSize, 0xFF);
        Format();
        Port::ResetSaveFileWriterForTests();
        // Pushed before the load, so that the bank's block lies in this region and the pop below
        // frees it.
        Heap_PushTag(GAME_TAG('S', 'C', 'R', 'N'));
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        Save_SetProgressBit(4);
        // Seals the changed record, so that it passes the load check when the retried case reads
        // it back.
        Save_SealRecord(SAVE_KIND_PROGRESS, 0);
        mFlash.failProgramSector = 3;
        ::testing::internal::CaptureStderr();
        switch (c.write) {
        case Write::Reported:
            EXPECT_EQ(Save_WriteBankReported(3), -1);
            break;
        case Write::All:
            EXPECT_EQ(Save_WriteAllBanks(), 8);
            break;
        case Write::Kept:
            EXPECT_EQ(Save_WriteBankKept(3), -1);
            break;
        case Write::Unreported:
            EXPECT_EQ(Save_WriteBank(3), -1);
            break;
        }
        // The chip works again before the pop, so the retried write gets through and the change is
        // stored before the bank is lost.
        mFlash.failProgramSector = -1;
        // Taking the message also removes it, so the second take further down sees only what the
        // pop added.
        EXPECT_EQ(Port::TakeSaveFailure(), c.atOnce);
        if (c.retried) {
            EXPECT_EQ(Save_WriteBank(3), 1);
        }
        // Frees the bank. If it is still dirty from a reported write, this is the moment the
        // change is lost and the player is told.
        Heap_PopTag(GAME_TAG('S', 'C', 'R', 'N'));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Port::TakeSaveFailure(), c.onLeaving);
        if (!c.onLeaving.empty()) {
            EXPECT_NE(said.find("[save] " + c.onLeaving), std::string::npos) << said;
        }
        // The bank was freed by the pop, so this load shows what the flash holds.
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        EXPECT_EQ(Save_TestProgressBit(4), c.retried ? 1 : 0) << "read back from the flash";
        DropBanks();
    }
}

// Each step has four attempts and stops at the first that works.
TEST_F(SaveBanks, EachStepIsTriedFourTimes) {
    Format();
    ASSERT_EQ(Save_EnsureBankLoaded(0), 1);
    struct Case {
        int eraseFailures, programFailures;
        std::int32_t result;
        int erases, programRuns;
    };
    // Three failed erases and the fourth that works, plus one for the mirror, make five erases and
    // two program runs. Three failed programs give five runs but only two erases, so a program is
    // repeated without erasing again. Four failures of either step end the write on the primary,
    // before the mirror is touched.
    const Case cases[] = {
        {3, 0, 1, 3 + 1 + 1, 2},
        {0, 3, 1, 2, 3 + 1 + 1},
        {4, 0, -1, 4, 0},
        {0, 4, -1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.eraseFailures << " erase and " << c.programFailures << " program failures");
        // Marks the bank dirty for each case, because a successful write before it cleared the bit
        // and a clean bank would not be written.
        Save_CopyAndMarkDirty("z", Working(0), 1, 0);
        mFlash.erases = mFlash.programRuns = 0;
        mFlash.failNextErases = c.eraseFailures;
        mFlash.failNextPrograms = c.programFailures;
        EXPECT_EQ(Save_WriteBank(0), c.result);
        EXPECT_EQ(mFlash.erases, c.erases);
        EXPECT_EQ(mFlash.programRuns, c.programRuns);
        EXPECT_EQ(gSaveBanks[0].flags & SAVE_BANK_DIRTY, c.result == 1 ? 0u : SAVE_BANK_DIRTY);
    }
}

TEST_F(SaveBanks, ABankThatCannotBeReadStaysUnloadedAndTheNextBanksStillLoad) {
    Format();
    // The primary can still be read, but a bank needs both areas: one that cannot be read keeps it
    // from loading.
    mFlash.failReadSector = 4; // bank 0's mirror
    ::testing::internal::CaptureStderr();
    // The result covers only the last bank, so a caller has to look at the flags to learn that
    // bank 0 is missing.
    EXPECT_EQ(Save_EnsureAllBanksLoaded(), 1) << "the answer is bank 3's";
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("[save] bank 0 could not be read"),
              std::string::npos);
    EXPECT_EQ(gSaveBanks[0].working, nullptr);
    EXPECT_EQ(gSaveBanks[0].flags, 0u);
    EXPECT_EQ(gSaveBanks[1].flags, SAVE_BANK_LOADED);
    // Banks run from 0 to 3, so 4 is the first number past the end: it does not load and has size
    // 0.
    EXPECT_EQ(Save_EnsureBankLoaded(4), 0);
    EXPECT_EQ(Save_GetBankSize(4), 0u);
}

TEST_F(SaveBanks, WithoutRoomInTheHeapNoBankIsLoaded) {
    Format();
    // Leaves about 16000 bytes, while bank 3 needs 2 * 16128 = 32256 for its two copies.
    void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes()) - 16000, 0);
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(Save_EnsureBankLoaded(3), 0);
    EXPECT_EQ(Save_ReadBank(3), 0);
    EXPECT_EQ(gSaveBanks[3].working, nullptr);
    EXPECT_EQ(Save_GetBankCopy(3, 0), nullptr);
    std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE];
    // Filled with another value first, so the zeros below must come from the call, which clears
    // the flags when the bank cannot be loaded.
    std::memset(flags, 0xAB, sizeof flags);
    Save_GetUnlockFlags(flags);
    EXPECT_TRUE(std::all_of(flags, flags + sizeof flags, [](std::uint8_t b) { return b == 0; }));
    Heap_Free(filler);
}

TEST_F(SaveBanks, PoppingTheRegionOfALoadedBankForgetsItAndTheNextLoadReadsAgain) {
    Format();
    // The bank is loaded inside this region, so popping it later frees the bank's block.
    Heap_PushTag(GAME_TAG('S', 'C', 'R', 'N'));
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    // One run for the primary and one for the mirror.
    EXPECT_EQ(mFlash.readRuns, 2);
    uint32_t tag = 0;
    EXPECT_NE(Heap_FindBlock(Working(3), &tag), nullptr);
    EXPECT_EQ(tag, static_cast<std::uint32_t>(GAME_TAG('B', 'N', 'K', '3')));
    // Both copies share one heap block, the backup directly behind the working copy. An address is
    // therefore turned into its backup by adding the bank size, 16128 here.
    EXPECT_EQ(Save_GetBankCopy(3, 1), Working(3) + kSizes[3]);
    EXPECT_EQ(Save_ToBackupAddress(3, Working(3) + 100), Working(3) + kSizes[3] + 100);
    EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(mFlash.readRuns, 2) << "a loaded bank is not read again";

    // Changed in memory only and never written, so it must not outlive the pop.
    Save_SetProgressBit(4);
    Heap_PopTag(GAME_TAG('S', 'C', 'R', 'N'));
    // The pointers are cleared along with the flags; otherwise the next load would take freed
    // memory for a loaded bank.
    EXPECT_EQ(gSaveBanks[3].working, nullptr);
    EXPECT_EQ(gSaveBanks[3].backup, nullptr);
    EXPECT_EQ(gSaveBanks[3].flags, 0u);

    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(mFlash.readRuns, 4);
    EXPECT_EQ(Save_TestProgressBit(4), 0) << "the change that was never written is gone";

    // Another block's free, or another tag, forgets nothing.
    std::uint8_t other[16];
    SaveBank_OnFree(other, static_cast<std::uint32_t>(GAME_TAG('B', 'N', 'K', '3')));
    SaveBank_OnFree(Working(3), static_cast<std::uint32_t>(GAME_TAG('B', 'N', 'K', '4')));
    EXPECT_EQ(gSaveBanks[3].flags, SAVE_BANK_LOADED);
}

TEST_F(SaveBanks, ABankReadButNotCheckedIsCheckedByTheNextLoad) {
    // Reading only brings the two copies into memory. The loaded flag is still missing, so the
    // bank's copies are not handed out yet.
    ASSERT_EQ(Save_ReadBank(3), 1);
    EXPECT_EQ(Save_ReadBank(3), 0) << "already in memory";
    EXPECT_EQ(Save_GetBankCopy(3, 0), nullptr) << "not loaded until checked";
    Save_CheckBank(2);
    EXPECT_EQ(gSaveBanks[2].working, nullptr) << "a bank not in memory is left alone";
    Save_CheckBank(3);
    EXPECT_EQ(Save_CheckFooter(Working(3) + kProgress, kProgressSize), 1);
    // The flash is blank, so the check sets up empty records and marks the bank dirty, but it does
    // not set the loaded flag.
    EXPECT_EQ(gSaveBanks[3].flags, SAVE_BANK_DIRTY);
    // Finds the bank in memory and adds the loaded flag; the read count stays at the two runs of
    // the first read.
    EXPECT_EQ(Save_EnsureBankLoaded(3), 1);
    EXPECT_EQ(mFlash.readRuns, 2);
    EXPECT_EQ(gSaveBanks[3].flags, SAVE_BANK_LOADED | SAVE_BANK_DIRTY);
}

} // namespace
} // namespace KorvaneTest
