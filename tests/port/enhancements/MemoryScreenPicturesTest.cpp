// The memory screen's portraits over a synthetic cartridge image, as the entry choice screen runs
// it: its asset set holds the messages but no picture archive.

#include "port/enhancements/MemoryScreen.h"

#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "port/enhancements/PortDebug.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/AssetSet.h"
#include "port/enhancements/BattleTracker.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/TrainerMemory.h"

#include "../../game/LoaderFixture.h"
#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Positions of the archives in the cartridge's asset table, as used by Put below.
constexpr std::uint32_t kMessages = 2, kTrainers = 11, kPictures = 15, kIcons = 4, kIcons2 = 17, kPatterns = 18;

std::uint64_t sPictureTicks = 0;
// Moves on by 1/60 second at each reading, so the screen sees time pass without the test stepping
// it.
std::uint64_t PictureTicks() {
    return sPictureTicks += 781'250;
}

// Builds a small cartridge image with the archives that the portraits, icons and round tables come
// from, and one castle trainer to look up.
class MemoryScreenPortraits : public LoaderTest {
  protected:
    MemoryScreenPortraits() {
        // Trainer 0's text group 1: message group 77 names picture 1 of picture group 0.
        Put(kMessages, SparseArchive(80, {{77, MessageTableFile({"<FACE,0,1>Hello"})}}, MessageTableFile({"-"})));
        // Picture 1 is the 2 x 3 image. Its size differs from that of picture 0, so a wrong index
        // shows in the width and height.
        Put(kPictures, ArchiveFile({ImageGroupFile({MakeImage(4, 4, 0, 2), MakeImage(2, 3, 0, 2)})}, 0));
        // Species 1's 40 x 40 icon.
        Put(kIcons, ArchiveFile({Pattern(40 * 40 * 2, 7)}, 0));
        // An icon is 40 * 40 texels of 2 bytes, 3200 in total.
        Put(kIcons2, ArchiveFile({Pattern(40 * 40 * 2, 9)}, 0));
        Put(kPatterns, ArchiveFile({Pattern(40 * 40 * 2, 11)}, 0));
        // Every round table: three trainers, the first of text group 1.
        Bytes table(4 + 3 * sizeof(RoundTrainer), 0);
        // The first byte is the trainer count. The records start at byte 4, and the fourth byte of
        // the first one is its text group.
        table[0] = 3;
        table[4 + 3] = 1;
        // 82 copies of one table, so the round number does not affect the result.
        Put(kTrainers, ArchiveFile(std::vector<Bytes>(82, table), 0));
        // Goes after the archives, because each Put fills in an entry of mTable and the image
        // receives the table as it is now.
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
        Port::ResetTrainerMemoryForTests();
        Port::Enhancements::ResetMemoryScreenForTests();
        Port::Enhancements::ResetSnapshotsForTests();
        Port::Enhancements::ResetTrainerPicturesForTests();
        Port::Enhancements::SetMemoryScreenClockForTests(PictureTicks);
        mSession.mode = 0x0600;
        Port::Enhancements::SetTrackerSessionForTests(&mSession);
        const std::uint8_t groups[1] = {1};
        // Supplies a table of one trainer with text group 1, which bypasses the trainer archive
        // until a test withdraws it.
        Port::Enhancements::SetMemoryScreenTableForTests(1, groups);
        std::memset(gPadStates, 0, sizeof gPadStates);
    }
    ~MemoryScreenPortraits() override {
        // The tracker holds a pointer to mSession, which is destroyed with this object, so it is
        // withdrawn first.
        Port::Enhancements::SetTrackerSessionForTests(nullptr);
        Port::Enhancements::ResetMemoryScreenForTests();
        Port::Enhancements::ResetSnapshotsForTests();
        Port::Enhancements::ResetTrainerPicturesForTests();
        Port::ResetTrainerMemoryForTests();
        Assets_ResetForTests();
    }
    // Appends the archive to the image and writes its place into the 4-byte big-endian table
    // entry: asset 15 is entry 60..63.
    void Put(std::uint32_t asset, const Bytes& archive) { PutBe32(mTable, 4 * asset, mRom.Add(archive)); }

    Bytes mTable = Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    MatchSession mSession{};
    ScopedEnv mOn{"PORT_TRAINER_MEMORY", "1"};
};

// The memory screen has to open the picture and icon archives itself, copy what it needs and close
// them, since the running asset set holds messages alone.
TEST_F(MemoryScreenPortraits, PortraitAndIconsComeFromArchivesOpenedForTheCall) {
    RunOnGameThread([&] {
        RomAssetTable_Load();
        ASSERT_NE(Assets_Init(ASSETS_MESSAGES), nullptr);
        TrainerMemoryStore* store = TrainerMemory_Get();
        TrainerMemoryKey key = 0;
        // The key is derived from the session and the trainer table, so both must be set before it
        // is asked for.
        ASSERT_EQ(Enh_MemoryKeyFor(&key, 0), 1);
        TrainerMemoryStore_SetName(store, key, "LYRA");
        const TrainerMemoryTeamEntry team[1] = {{1, 50, {33, 0, 0, 0}}};
        TrainerMemoryStore_SetTeam(store, key, team, 1);
        // Marks the trainer as met. The bit is added with OR, so flags set together with the team
        // stay.
        TrainerMemoryStore_Find(store, key)->flags |= 1;

        Enh_ShowMemoryScreen(0);
        MemoryScreenSnapshot shown{};
        ASSERT_TRUE(Enh_ReadMemoryScreen(&shown));
        EXPECT_EQ(shown.portraitId, 1) << "group 0 << 8 | picture 1";
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        EXPECT_NE(Enh_GetTrainerPicture(1, &width, &height), nullptr);
        EXPECT_EQ(width, 2u);
        EXPECT_EQ(height, 3u);
        ASSERT_EQ(shown.teamCount, 1);
        // Icon ids carry 0x1000000 on top of the species, so species 1 does not collide with
        // portrait id 1.
        EXPECT_EQ(shown.team[0].iconId, 0x1000001);
        EXPECT_NE(Enh_GetTrainerPicture(0x1000001, &width, &height), nullptr);
        EXPECT_EQ(width, 40u);
        for (const std::int32_t slot : {ASSET_ARCHIVE_PICTURES, ASSET_ARCHIVE_CREATURE_MODELS,
                                        ASSET_ARCHIVE_CREATURE_MODELS2, ASSET_ARCHIVE_CREATURE_PATTERNS}) {
            // An archive left open would stay in a slot that this asset set does not use.
            EXPECT_EQ(Assets_GetArchive(slot), nullptr) << "closed again after the call: " << slot;
        }
    });
}

// The round's trainers come from the game's own table, whatever a debug battle would make of it.
TEST_F(MemoryScreenPortraits, TheRoundsTrainersComeFromItsTableInTheTrainerArchive) {
    // Takes back the table given by the constructor, so the trainer count must come from the
    // archive, whose first byte is 3.
    Port::Enhancements::SetMemoryScreenTableForTests(-1, nullptr);
    gPortDebug.battleDebugActive = 1;
    gPortDebug.moveDebug = 1;
    RunOnGameThread([&] {
        RomAssetTable_Load();
        ASSERT_NE(Assets_Init(ASSETS_MESSAGES), nullptr);
        Enh_ShowMemoryScreen(0);
        MemoryScreenSnapshot shown{};
        ASSERT_TRUE(Enh_ReadMemoryScreen(&shown));
        EXPECT_EQ(shown.trainerCount, 3);
    });
    // The debug settings are global, and the destructor does not reset them.
    Port::Enhancements::ResetPortDebugForTests();
}

} // namespace
} // namespace KorvaneTest
