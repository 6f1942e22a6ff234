// The storage PC's commit end to end: the Lab's own Cartlink operations over the game's Cartlink
// code and the host's emulated cartridge, with its battery save in a file, and the game's save on
// the host's flash chip and its file.

#include "../../cartlink/CartlinkFixture.h"
#include "../../save/HostChipFlash.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kSaveBoxes = 0x11;
constexpr std::int32_t kCartridgeBoxes = 0x21;
constexpr std::uint8_t kSpecies = 2;

// A second-generation cartridge in controller port 1 whose box 0 is empty, loaded, and one creature
// in the game save's box 0, on the flash chip and in its file; the Lab's models loaded.
class LabPcCommitOnDisk : public CartlinkGameTest {
  protected:
    void SetUp() override {
        mDir.Write("korvane.flash", std::string(mFlash.image.begin(), mFlash.image.end()));
        mChip.emplace();
        MonRecord mon{};
        mon.species = kSpecies;
        mon.moves[0] = 33;
        mon.hp = 20;
        mon.level = 10;
        ASSERT_EQ(Save_WriteEntry(kSaveBoxes, 0, 0, &mon), 1);
        Save_SealRecord(kSaveBoxes, 0);
        ASSERT_EQ(Save_WriteBank(1), 1);

        HandheldSave save(HandheldGeneration::Second);
        save.Seal();
        Plug(0, save);
        ASSERT_EQ(Scan(), 1u);
        ASSERT_EQ(Cartlink_LoadMainAndBoxes(0), 1);
        // Its box 0 emptied, in its file too.
        Cartlink_TruncateKind(kCartridgeBoxes, 0, 0, 0);
        ASSERT_EQ(Cartlink_StoreAll(0), 1);
        gLabCartridgeCard.port = 0;
        gLabCartridgeCard.gameId = static_cast<std::uint8_t>(Cartlink_GetGameId(0));
        gLabCartridgeCard.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(0));
        mPool = Pool_Create(0x30000, 0);
        ASSERT_NE(mPool, nullptr);
        LabPc_LoadMons(mPool);
        ASSERT_NE(gLabMonSources, nullptr);
        ASSERT_EQ(gLabMonSources[LAB_SOURCE_SAVE_BOXES].boxes[0]->count, 1);
        ASSERT_EQ(gLabMonSources[LAB_SOURCE_CARTRIDGE_BOXES].boxes[0]->count, 0);
    }
    void TearDown() override {
        LabStorage_ResetForTests();
        LabPc_ResetForTests();
        LabLib_ResetForTests();
    }

    ScopedEnv mFlashFile{"PORT_FLASH_FILE", (mDir / "korvane.flash").string()};
    std::optional<HostChipFlash> mChip;
    MemPool* mPool = nullptr;
};

// A creature moved from the game's box onto the cartridge, whose battery save the disk refuses: the
// commit fails with its retry pending, the game's save (the chip and its file) and the cartridge's
// save file byte for byte as they were, which keeps the creature in the game's save, and the player
// told; once the disk takes the file, the retry moves the creature onto the cartridge's save and
// out of the game's. The disk refuses only while the cartridge is written: it would take the game's
// save, had the commit written it.
TEST_F(LabPcCommitOnDisk, ARefusedBatterySaveKeepsTheGameSaveUntilTheRetry) {
    LabMon_InsertIntoBox(gLabMonSources[LAB_SOURCE_SAVE_BOXES].boxes[0]->entries[0],
                         gLabMonSources[LAB_SOURCE_CARTRIDGE_BOXES].boxes[0], 0);
    ASSERT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 1);
    ASSERT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS);
    const std::vector<std::uint8_t> chip = HostChipFlash::Image();
    const std::string flashFile = mDir.Read("korvane.flash");
    const std::vector<std::uint8_t> sav = SaveFile(0);

    // Files may not grow past 4 KiB (the battery save is 32 KiB) until the power-off that ends the
    // transfer: the game's driver switches the power only off.
    std::optional<ScopedFileSizeLimit> limit;
    limit.emplace(4096);
    const int powerOffs = Faults().sets[0];
    Faults().afterWrite = [&] {
        if (Faults().sets[0] > powerOffs) {
            limit.reset();
        }
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LabPc_Commit(), 0);
    (void)::testing::internal::GetCapturedStderr();
    Faults().afterWrite = nullptr;
    EXPECT_FALSE(limit.has_value()) << "the transfer ended with the power-off";
    limit.reset(); // never past the commit, whatever it did
    EXPECT_EQ(gLabPcCommitRetry, 1);
    EXPECT_EQ(LabPc_OwedTransfer(), LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS);
    EXPECT_TRUE(HostChipFlash::Image() == chip) << "the game's save on the chip as it was";
    EXPECT_TRUE(mDir.Read("korvane.flash") == flashFile) << "the flash file as it was";
    EXPECT_TRUE(SaveFile(0) == sav) << "the cartridge's save as it was";
    EXPECT_FALSE(Port::TakeSaveFailure().empty()) << "told";
    EXPECT_TRUE(Fatals().empty()) << "no error screen: the cartridge is there";

    ::testing::internal::CaptureStderr();
    EXPECT_NE(LabPc_Commit(), 0);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gLabPcChanges, 0);
    EXPECT_EQ(gLabPcCommitRetry, 0);
    EXPECT_TRUE(Fatals().empty());

    // The next start: the creature on the cartridge, and only there.
    Port::ResetSaveDevicesForTests();
    DropBanks();
    RestartCartlink();
    ASSERT_EQ(Save_EnsureAllBanksLoaded(), 1);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadMainAndBoxes(0), 1);
    EXPECT_EQ(Save_GetEntryCount(kSaveBoxes, 0), 0) << "out of the game's save";
    ASSERT_EQ(Cartlink_GetAreaEntryCount(kCartridgeBoxes, 0, 0), 1) << "on the cartridge's save";
    MonRecord back{};
    ASSERT_EQ(Cartlink_ReadKindEntry(kCartridgeBoxes, 0, 0, 0, &back), 1);
    EXPECT_EQ(back.species, kSpecies);
}

} // namespace
} // namespace KorvaneTest
