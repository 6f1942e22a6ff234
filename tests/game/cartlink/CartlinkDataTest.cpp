// The loaded cartridge data: accessors, monster forms and their repair, and the record kinds, over
// synthetic blocks put straight into a slot.

#include "CartlinkFixture.h"

#include "game/core/Application.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/HandheldMonsters.h"
#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"
#include "game/save/RecordStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using KorvaneTest::CartlinkGameTest;

// One port's loaded blocks, sized as the slots load them.
class CartlinkData : public CartlinkGameTest {
  protected:
    // The fixture owns the blocks as zero-filled vectors and the slot gets raw pointers into them,
    // so tests may refill the vectors but must not resize them after Load.
    CartlinkData() : mMain(4032, 0), mBoxes(15936, 0), mGift(1600, 0), mMobileData(4096, 0), mMobileParty(544, 0) {
        // The fifth value, 35, is the PP that the repair tests expect a move to be given or capped
        // to.
        for (std::uint8_t move : {1, 10, 33}) {
            mCreatures.Move(move, {0, 40, 0, 100, 35, 0});
        }
        // Species 1 is the one species given a level-up list, and the repair takes move 33 from it
        // for an empty first slot. Species without a list end up with no first move.
        mCreatures.LevelUp(1, {1, 33, 1});
        // The rows have to be in place before Lift, and a test that adds another row calls Lift
        // again.
        mCreatures.Lift();
        // Both maps are indexed from zero, by index - 1 and by species - 1. Each pair has to agree
        // in both directions, or a creature written as index 0x99 would not read back as species
        // 1.
        gGen1IndexToSpecies[0x99 - 1] = 1;
        gSpeciesToGen1Index[0] = 0x99;
        gGen1IndexToSpecies[0x05 - 1] = 2;
        gSpeciesToGen1Index[1] = 0x05;
    }
    ~CartlinkData() override {
        // The slots and the mobile data pointers are globals that outlive the fixture. They are
        // cleared here so that the next test starts with nothing loaded and no pointer into freed
        // vectors remains.
        for (CartlinkSlot& slot : gCartlinkSlots) {
            slot = CartlinkSlot{};
        }
        for (auto& data : gCartlinkMobileData) {
            data = nullptr;
        }
    }

    // Port 0 holds game id with every block loaded.
    void Load(std::uint8_t gameId, std::uint32_t flags = 0x1F) {
        // Load only points the slot at the blocks and leaves their bytes alone, so a test can
        // prepare data before or after it, and can call it again to view the same bytes as another
        // game id. Slot fields not set here, such as the trainer id and name, keep their values.
        CartlinkSlot& slot = gCartlinkSlots[0];
        slot.gameId = gameId;
        slot.flags = flags;
        slot.loadState = 0;
        slot.mainData = mMain.data();
        slot.boxes = mBoxes.data();
        slot.giftBlock = mGift.data();
        slot.mobileParty = mMobileParty.data();
        gCartlinkMobileData[0] = mMobileData.data();
    }

    // The destination must have room for all of the bytes.
    static void Put(std::uint8_t* at, const std::vector<std::uint8_t>& bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
    }

    std::vector<std::uint8_t> mMain, mBoxes, mGift, mMobileData, mMobileParty;
};

// ---- Accessors ----

TEST_F(CartlinkData, NothingLoadedAnswersTheNeutralValues) {
    // No Load has run yet, so these calls see the empty slot that the previous test's destructor
    // left.
    char name[11] = "x";
    EXPECT_EQ(Cartlink_GetTrainerId(0), 0xFFFFFFFFu);
    EXPECT_EQ(Cartlink_GetTrainerName(0, name), nullptr);
    EXPECT_EQ(Cartlink_GetStoredCount(0), 0);
    EXPECT_EQ(Cartlink_SetStoredCount(0, 5), 0);
    EXPECT_EQ(Cartlink_GetAreaEntryCount(0x20, 0, 0), 0);
    EXPECT_EQ(Cartlink_WriteKindEntry(0x24, 0, 0, 0, mGift.data()), 0);
    Load(1);
    // Second-generation fields on a first-generation save: none, and nothing changes.
    const std::vector<std::uint8_t> before = mMain;
    // The second-generation setters below would write into the same main data, so the copy taken
    // before them shows whether one did.
    EXPECT_EQ(Cartlink_SaveBitOp(0, 5, 1), 0);
    EXPECT_EQ(Cartlink_GetGen2Block(0), nullptr);
    EXPECT_EQ(Cartlink_GetProfileByte(0, 0), 0);
    Cartlink_SetGen2ByteA(0, 0, 9);
    Cartlink_SetPlaceBytes(0, 1, 2);
    EXPECT_EQ(Cartlink_SetBoxName(0, 0, "A"), 0);
    EXPECT_EQ(mMain, before);
    EXPECT_EQ(Cartlink_WriteKindEntry(0x24, 0, 0, 0, mGift.data()), 0) << "no mailbox in the first generation";
}

TEST_F(CartlinkData, TrainerFieldsLieWhereTheGameIdSays) {
    // The expected byte offsets in the main data, by game id. Ids 5 and 7 share the trainer
    // fields, but their counts lie one byte apart.
    const struct {
        std::uint8_t id;
        std::uint32_t trainerId, name, count;
    } cases[] = {{1, 133, 24, 720}, {5, 9, 11, 994}, {7, 9, 11, 995}};
    for (const auto& c : cases) {
        // Ids 5 and 7 overlap, so without clearing, a value left by one case could satisfy the
        // next.
        std::fill(mMain.begin(), mMain.end(), 0);
        Load(c.id);
        Cartlink_SetTrainerId(0, 0x1234);
        EXPECT_EQ(mMain[c.trainerId], 0x12);
        EXPECT_EQ(mMain[c.trainerId + 1], 0x34);
        EXPECT_EQ(Cartlink_GetTrainerId(0), 0x1234u);
        Cartlink_SetTrainerName(0, "ASH");
        // The handheld text has A at 0x80, so the three letters fill three bytes and the end mark
        // follows at offset 3.
        EXPECT_EQ(mMain[c.name], 0x80);
        EXPECT_EQ(mMain[c.name + 3], CARTLINK_TEXT_END);
        char name[11] = {};
        EXPECT_STREQ(Cartlink_GetTrainerName(0, name), "ASH");
        EXPECT_EQ(Cartlink_SetStoredCount(0, 12345), 1);
        EXPECT_EQ(Cartlink_GetStoredCount(0), 9999);
        // The cap of 9999 is stored as BCD 0x99 0x99 for id 1 and as big-endian 0x270F for the
        // others, so the first byte is 0x99 or 0x27.
        EXPECT_EQ(mMain[c.count], c.id == 1 ? 0x99 : 9999 >> 8) << int(c.id);
    }
}

TEST_F(CartlinkData, TheFirstGenerationCountIsBcdWithHighNibblesLessTen) {
    Load(1);
    // A nibble of ten or more counts as its value less ten. 0x1A 0x00 gives the digits 1, 0, 0, 0
    // and so 1000, and in 0xFF 0xFF each nibble is 15 - 10 = 5, hence 5555.
    const struct {
        std::uint8_t a, b;
        int value;
    } cases[] = {{0x12, 0x34, 1234}, {0x1A, 0x00, 1000}, {0xFF, 0xFF, 5555}};
    for (const auto& c : cases) {
        mMain[720] = c.a;
        mMain[721] = c.b;
        EXPECT_EQ(Cartlink_GetStoredCount(0), c.value);
    }
}

// The mini-games' save counter is the stored count under their name: its place and encoding by
// game id, the cap, and nothing without cartridge data.
TEST_F(CartlinkData, TheSaveCounterIsTheStoredCount) {
    EXPECT_EQ(Cartlink_GetSaveCounter(0), 0);
    EXPECT_EQ(Cartlink_SetSaveCounter(0, 5), 0);
    // 1234 is 0x12 0x34 in BCD and 0x04D2 as a big-endian binary number.
    const struct {
        std::uint8_t id;
        std::uint32_t at;
        std::uint8_t high, low;
    } cases[] = {{1, 720, 0x12, 0x34}, {5, 994, 0x04, 0xD2}, {7, 995, 0x04, 0xD2}};
    for (const auto& c : cases) {
        std::fill(mMain.begin(), mMain.end(), 0);
        Load(c.id);
        EXPECT_EQ(Cartlink_SetSaveCounter(0, 1234), 1);
        EXPECT_EQ(mMain[c.at], c.high) << int(c.id);
        EXPECT_EQ(mMain[c.at + 1], c.low) << int(c.id);
        EXPECT_EQ(Cartlink_GetSaveCounter(0), 1234);
        Cartlink_SetSaveCounter(0, 10000);
        EXPECT_EQ(Cartlink_GetSaveCounter(0), 9999);
    }
}

TEST_F(CartlinkData, DexFlagsFollowTheModeAndSpecies201KeepsEachFormOnce) {
    Load(5);
    // The last argument is the mode and the third the DV word, which matters for species 201. Mode
    // 3 sets the seen and the owned bit, so the state is 3.
    EXPECT_EQ(Cartlink_UpdateDexFlags(0, 2, 0, 3), 3);
    EXPECT_EQ(Cartlink_GetDexState(0, 2), 3);
    Cartlink_UpdateDexFlags(0, 2, 0, 1);
    EXPECT_EQ(Cartlink_GetDexState(0, 2), 1) << "mode 1 clears the owned bit";
    EXPECT_EQ(Cartlink_CountDexSeen(0), 1);
    EXPECT_EQ(Cartlink_CountDexOwned(0), 0);
    // Species 252 lies past the last one of the second generation, 251, and answers 0 instead of
    // reading beyond the flags.
    EXPECT_EQ(Cartlink_GetDexState(0, 252), 0);
    // Two different DV words of one form, then 25 more forms than fit.
    Cartlink_UpdateDexFlags(0, 201, 0x0000, 2);
    // The same DV word a second time must find its form already in the list and leave entry 1
    // empty.
    Cartlink_UpdateDexFlags(0, 201, 0x0000, 2);
    const int first = Cartlink_GetFirstForm(0);
    EXPECT_NE(first, 0);
    EXPECT_EQ(Cartlink_GetFormEntry(0, 0), first);
    EXPECT_EQ(Cartlink_GetFormEntry(0, 1), 0) << "a form is kept once";
    // The form list is the 26 bytes from 2700. Filling it by hand leaves no empty entry for the
    // next form to go to, so any write would break the count of sevens.
    std::fill(&mMain[2700], &mMain[2726], 7);
    Cartlink_UpdateDexFlags(0, 201, 0xFFFF, 2);
    EXPECT_EQ(std::count(&mMain[2700], &mMain[2726], 7), 26) << "a full list takes nothing";
    EXPECT_EQ(Cartlink_GetFormEntry(0, 26), 0);
}

TEST_F(CartlinkData, ProfileBytesAreGatedByEventFlags) {
    Load(5);
    Put(&mMain[1985], {1, 2, 3, 4, 5, 6, 7, 8});
    // Flag 716 opens the profile bytes. Until it is set they read as 0, although the data at 1985
    // is already there.
    EXPECT_EQ(Cartlink_GetProfileByte(0, 3), 0) << "flag 716 clear";
    Cartlink_SaveBitOp(0, 716, 1);
    EXPECT_EQ(Cartlink_GetProfileByte(0, 3), 4);
    EXPECT_EQ(Cartlink_GetProfileByte(0, 4), 5);
    Cartlink_SaveBitOp(0, 1857, 1);
    // Flag 1857 closes byte 4 again, which read 5 just before. Index 8 is one past the eight
    // bytes.
    EXPECT_EQ(Cartlink_GetProfileByte(0, 4), 0);
    EXPECT_EQ(Cartlink_GetProfileByte(0, 8), 0);
    EXPECT_EQ(Cartlink_SaveBitOp(0, 4000, 1), 1) << "out-of-range flags change nothing but answer 1";
    Cartlink_ClearSaveBit(0, 716);
    // An operation of 0 only asks for the bit, which the clear has just reset.
    EXPECT_EQ(Cartlink_SaveBitOp(0, 716, 0), 0);
}

TEST_F(CartlinkData, IndexedFieldsRefuseWhatLiesOutsideTheMainData) {
    Load(7);
    Cartlink_SetGen2ByteA(0, 3, 0xAB);
    // The first field starts at 940, so index 3 lands on 943. The second starts at 2119.
    EXPECT_EQ(mMain[943], 0xAB);
    Cartlink_SetGen2ByteB(0, 0, 0xCD);
    EXPECT_EQ(mMain[2119], 0xCD);
    const std::vector<std::uint8_t> before = mMain;
    // Index 3360 - 940 is the first one whose byte, 3360, lies past the second generation's main
    // data. The test vector is longer, 4032 bytes, so a write that slipped just past the limit
    // would show in the comparison.
    for (int index : {-1, 3360 - 940, 100000}) {
        Cartlink_SetGen2ByteA(0, index, 1);
        Cartlink_SetGen2ByteB(0, index, 1);
    }
    EXPECT_EQ(mMain, before);
    EXPECT_EQ(Cartlink_GetGen2Entry40(0, 1), mMain.data() + 140);
    // The 40-byte entries start at 100. Entry (3360 - 100) / 40 = 81 begins at 3340, inside the
    // data, but would end at 3380, so it is refused: the whole entry has to fit.
    EXPECT_EQ(Cartlink_GetGen2Entry40(0, (3360 - 100) / 40), nullptr);
    EXPECT_EQ(Cartlink_GetGen2Entry16(0, -1), nullptr);
}

TEST_F(CartlinkData, GiftBlockPartnersBitsAndPendingMark) {
    Load(5);
    Cartlink_SetGiftItem(0, 9);
    EXPECT_EQ(Cartlink_GetGiftItem(0), 9);
    // Mask 2 of byte 1793 is the inverse of an item waiting: it is clear while there is one and
    // set when the item is 0.
    EXPECT_EQ(mMain[1793] & 2, 0) << "an item waits";
    Cartlink_SetGiftItem(0, 0);
    EXPECT_EQ(mMain[1793] & 2, 2);
    EXPECT_EQ(Cartlink_IsNewGiftPartner(0, 7), 1);
    Cartlink_SetGiftPartner(0, 0, 7);
    Cartlink_SetGiftPartnerCount(0, 1);
    EXPECT_EQ(Cartlink_IsNewGiftPartner(0, 7), 0);
    // With a count of 255 even an id that was never recorded is no new partner.
    Cartlink_SetGiftPartnerCount(0, 255);
    EXPECT_EQ(Cartlink_IsNewGiftPartner(0, 8), 0);
    // There are 80 bits in ten bytes from 1520. Bit 79 is the top bit of byte 1520 + 9 = 1529,
    // hence the 0x80 below, and bit 80 is refused.
    EXPECT_EQ(Cartlink_GiftBitOp(0, 79, 1), 1);
    EXPECT_EQ(Cartlink_GiftBitOp(0, 79, 0), 1);
    EXPECT_EQ(Cartlink_GiftBitOp(0, 80, 1), 0);
    EXPECT_EQ(mGift[1529], 0x80);
}

// ---- Monster forms and repair ----

TEST_F(CartlinkData, RepairFixesSpeciesMovesPpLevelAndItem) {
    Load(1);
    // Species 200 does not exist in the first generation, so the repair replaces it. The moves are
    // then judged for the new species, not for the one that was stored.
    MonRecord mon = Mon(200, 27000, "X");
    mon.moves[0] = 33;
    mon.moves[1] = 180;
    mon.moves[2] = 10;
    mon.pp[1] = 9;
    Mon_Repair(&mon, 0, 2);
    EXPECT_EQ(mon.species, MON_REPLACEMENT_SPECIES);
    EXPECT_EQ(mon.moves[0], 0) << "species 132 has no level-up list here";

    mon = Mon(1, 27000, "X");
    mon.level = 50;
    mon.heldItem = 0xFF;
    // Move 180 is cleared as unknown to the generation, and move 10, though valid, goes with it
    // because it would follow an empty slot.
    const std::uint8_t moves[4] = {33, 180, 10, 0};
    std::memcpy(mon.moves, moves, 4);
    // The low six bits hold the PP and the top two the PP ups. 0x3F is 63 PP without ups, which is
    // cut to the move's 35.
    mon.pp[0] = 0x3F;
    mon.pp[2] = 0xC5;
    Mon_Repair(&mon, 0, 2);
    EXPECT_EQ(mon.moves[0], 33);
    EXPECT_EQ(mon.moves[1], 0) << "move 180 is above the first generation's";
    EXPECT_EQ(mon.moves[2], 0);
    EXPECT_EQ(mon.pp[0], 35);
    EXPECT_EQ(mon.pp[2], 0xC5) << "cleared slots keep their PP bytes";
    // The level follows from the experience: 27000 points make level 30, and the stored 50 is
    // overruled.
    EXPECT_EQ(mon.level, 30);
    EXPECT_EQ(mon.experience, Mon_ExpForLevel(1, 30));
    EXPECT_EQ(mon.heldItem, 0);

    mon = Mon(1, 27000, "X");
    mon.moves[0] = 0;
    Mon_Repair(&mon, 0, 2);
    EXPECT_EQ(mon.moves[0], 33) << "an empty first move gets the first level-up move";
    EXPECT_EQ(mon.pp[0], 35);
}

TEST_F(CartlinkData, PartyRepairLimitsStatsBetweenNoAndStoredStatExperience) {
    Load(5);
    MonRecord mon = Mon(1, 27000, "X");
    mon.level = 30;
    mon.statExperience[1] = 10000;
    // These are the bounds for stats[0], calculated without stat experience and with the stored
    // 10000. The array leaves out HP, so stats[0] belongs to statExperience[1] and to stat number
    // 1 of the calculation.
    const std::uint16_t low = Mon_CalcStat(1, 1, 0, 30, mon.dvWord);
    const std::uint16_t high = Mon_CalcStat(1, 1, 10000, 30, mon.dvWord);
    mon.stats[0] = 999;
    mon.hp = 999;
    // The last argument 1 repairs a party member: a stat outside the bounds is moved to the nearer
    // one, so 999 becomes high and, below, 1 becomes low.
    Mon_Repair(&mon, 0, 1);
    EXPECT_EQ(mon.stats[0], high);
    EXPECT_EQ(mon.hp, mon.maxHp);
    mon.stats[0] = 1;
    Mon_Repair(&mon, 0, 1);
    EXPECT_EQ(mon.stats[0], low);
    mon.hp = 1;
    // With 0 the repair treats the creature as a box member and calculates the stats afresh, so
    // the 1 HP set above is lost as well.
    Mon_Repair(&mon, 0, 0);
    EXPECT_EQ(mon.stats[0], high) << "box members are rebuilt";
    EXPECT_EQ(mon.hp, mon.maxHp);
    // Flag bit 1 marks an egg.
    mon.flags = 1;
    mon.hp = 1;
    Mon_Repair(&mon, 0, 0);
    EXPECT_EQ(mon.hp, 1) << "an egg keeps its HP";
}

TEST_F(CartlinkData, FormsRoundTripThroughBoxAndPartyOfBothGenerations) {
    for (std::uint8_t id : {1, 5, 7}) {
        std::fill(mMain.begin(), mMain.end(), 0);
        std::fill(mBoxes.begin(), mBoxes.end(), 0);
        Load(id);
        if (id == 1) {
            // The top bit of byte 716 says that the boxes are in use and the low bits number the
            // current one. Without the top bit, box writes for id 1 are dropped.
            mMain[716] = 0x80 | 0; // boxes in use, current box 0
        }
        MonRecord mon = Mon(2, 27000, "BOB");
        mon.level = 30;
        mon.trainerId = 0x4321;
        mon.moves[1] = 10;
        // 0x45 is one PP up and 5 PP left. Both parts have to survive the round trip.
        mon.pp[0] = 0x45;
        mon.pp[1] = 20;
        mon.heldItem = 77;
        // The name ends at 0x50 but has bytes after it. A name rebuilt from text would lose those,
        // so comparing all 11 bytes shows that the raw copy was used.
        std::memcpy(mon.handheldTrainerName, "\x81\x82\x5D\x50\x00\x01\x02\x03\x04\x05\x06", 11);
        // Reading repairs too, so the record is made valid first. Otherwise a difference could
        // come from the repair and not from the conversion.
        Mon_Repair(&mon, 0, 1);
        const MonRecord original = mon;
        Cartlink_WritePartyMon(0, &mon, 2);
        Cartlink_WriteBoxMon(0, &mon, 3, 4);
        for (int place = 0; place < 2; ++place) {
            MonRecord back{};
            back.level = 30;
            if (place == 0) {
                Cartlink_ReadPartyMon(0, &back, 2);
            } else {
                Cartlink_ReadBoxMon(0, &back, 3, 4);
            }
            const char* where = place == 0 ? "party" : "box";
            EXPECT_EQ(back.species, 2) << int(id) << where;
            EXPECT_EQ(back.trainerId, 0x4321) << int(id) << where;
            EXPECT_EQ(back.experience, original.experience) << int(id) << where;
            EXPECT_EQ(back.level, 30) << int(id) << where;
            EXPECT_EQ(back.moves[1], 10) << int(id) << where;
            EXPECT_EQ(back.pp[0], 0x45) << int(id) << where;
            EXPECT_EQ(back.heldItem, 77) << "an unmatched catch rate stays the item; " << int(id) << where;
            EXPECT_EQ(back.maxHp, original.maxHp) << int(id) << where;
            EXPECT_EQ(0, std::memcmp(back.stats, original.stats, sizeof back.stats)) << int(id) << where;
            EXPECT_STREQ(reinterpret_cast<const char*>(back.nickname), "BOB") << int(id) << where;
            EXPECT_EQ(0, std::memcmp(back.handheldTrainerName, original.handheldTrainerName, 11))
                << "the raw trainer name goes back unchanged; " << int(id) << where;
        }
    }
}

// A first-generation party member whose species the repair replaces: its two specials follow from
// the creature as repaired, so that written back unedited it reads back the same.
TEST_F(CartlinkData, AFirstGenerationMemberRepairedReadsBackTheSameWrittenUnedited) {
    SpeciesData row{};
    // The replacement species needs base stats of its own here, since its stats are calculated
    // from them.
    std::memset(row.baseStats, 50, sizeof row.baseStats);
    mCreatures.Species(MON_REPLACEMENT_SPECIES, row);
    mCreatures.Lift();
    Load(1);
    MonRecord mon = Mon(2, 27000, "BOB");
    mon.level = 50;
    mon.dvWord = 0xFFFF;
    std::fill(mon.statExperience, mon.statExperience + 5, 0xFFFF);
    Cartlink_WritePartyMon(0, &mon, 0);
    // The count is at 2476, followed by six species bytes and an end byte, so the first member's
    // form starts at 2476 + 8 = 2484. The species stands in both the list and the form, and both
    // are changed.
    mMain[2476] = 1;
    mMain[2477] = mMain[2484] = 0xFE;  // an index of no species
    MonRecord first{};
    Cartlink_ReadPartyMon(0, &first, 0);
    ASSERT_EQ(first.species, MON_REPLACEMENT_SPECIES);
    // The expected special uses the level that the read worked out, not the 50 set on the record
    // before writing.
    EXPECT_EQ(first.stats[3], Mon_CalcStat(4, MON_REPLACEMENT_SPECIES, 0xFFFF, first.level, 0xFFFF));
    // Writing can change the record handed to it, as it does with an egg's HP, so a copy is
    // written and first stays as the reference.
    MonRecord written = first;
    Cartlink_WritePartyMon(0, &written, 0);
    MonRecord again{};
    Cartlink_ReadPartyMon(0, &again, 0);
    // Both records start zeroed, so bytes that the read does not fill compare equal.
    EXPECT_EQ(0, std::memcmp(&again, &first, sizeof first));
}

TEST_F(CartlinkData, FirstGenerationBoxesUseTheCurrentCopyAndNeedBoxesInUse) {
    Load(1);
    MonRecord mon = Mon(1, 27000, "A");
    Cartlink_WriteBoxMon(0, &mon, 3, 0);
    EXPECT_EQ(mMain[2880 + 1], 0) << "boxes not in use: nothing written";
    EXPECT_EQ(Cartlink_GetBoxCount(0, 3), 0);
    // Box 3 becomes the current one, so its contents are taken from the copy at 2880 in the main
    // data: the count, then the species list from 2881.
    mMain[716] = 0x80 | 3;
    Cartlink_WriteBoxMon(0, &mon, 3, 0);
    Cartlink_SetBoxCount(0, 3, 1);
    EXPECT_EQ(mMain[2880 + 1], 0x99) << "the current box lives in the main data";
    EXPECT_EQ(mMain[2880], 1);
    // Setting the count also puts the end mark after the last species: with one member that is
    // byte 2880 + 1 + 1.
    EXPECT_EQ(mMain[2880 + 2], 0xFF);
    EXPECT_EQ(mBoxes[1122 * 3 + 1], 0);
    // Box 7 is not the current one and goes to the box block.
    Cartlink_WriteBoxMon(0, &mon, 7, 0);
    EXPECT_EQ(mBoxes[1122 * 7 + 20 + 1], 0x99) << "boxes from 6 on lie 20 bytes further";
    const std::vector<std::uint8_t> before = mBoxes;
    // Valid boxes are 0 to 11, members 0 to 19 and party places 0 to 5. Each call here uses the
    // first value past its limit.
    Cartlink_WriteBoxMon(0, &mon, 12, 0);
    Cartlink_WriteBoxMon(0, &mon, 7, 20);
    Cartlink_SetBoxCount(0, 7, 21);
    Cartlink_WritePartyMon(0, &mon, 6);
    EXPECT_EQ(mBoxes, before) << "box 12, member 20, count 21 and party 6 are refused";
}

TEST_F(CartlinkData, OwnTrainerMarkOnlyForSpecies25OfGameId4) {
    gGen1IndexToSpecies[0x54 - 1] = 25;
    for (std::uint8_t id : {4, 1}) {
        Load(id);
        // The mark needs the creature's trainer id and name to match the slot's own. Both match
        // for either id in the loop, so only the game id makes the difference.
        gCartlinkSlots[0].trainerId = 0x1111;
        std::strcpy(gCartlinkSlots[0].trainerName, "AB");
        std::uint8_t* form = &mMain[2484];
        form[0] = 0x54;
        // The trainer id lies big-endian at bytes 12 and 13 of the form.
        form[12] = 0x11;
        form[13] = 0x11;
        // The trainer names follow the six party forms of 44 bytes: 2484 + 6 * 44 = 2748.
        Put(&mMain[2748], {0x80, 0x81, 0x50});
        MonRecord mon{};
        Cartlink_ReadPartyMon(0, &mon, 0);
        EXPECT_EQ(mon.flags, id == 4 ? 2 : 0) << int(id);
    }
}

TEST_F(CartlinkData, AnEggWrittenToASecondGenerationPartyHasNoHp) {
    Load(5);
    MonRecord mon = Mon(1, 27000, "EGG");
    mon.flags = 1;
    mon.hp = 30;
    Cartlink_WritePartyMon(0, &mon, 0);
    // The write sets the HP of the caller's record to 0 as well as the two bytes in the form.
    EXPECT_EQ(mon.hp, 0);
    EXPECT_EQ(mMain[2194 + 34], 0);
    EXPECT_EQ(mMain[2194 + 35], 0);
    // The species list holds the egg mark in place of the species, and reading the member gives
    // flag 1 back.
    EXPECT_EQ(mMain[2187], HANDHELD_EGG_MARK);
    MonRecord back{};
    Cartlink_ReadPartyMon(0, &back, 0);
    EXPECT_EQ(back.flags, 1);
}

TEST_F(CartlinkData, MovesAfterAnEmptyOneAreDropped) {
    // The moves are bytes 2 to 5, here 1, 10, 0 and 33, and their PP bytes 23 to 26, here 5, 6, 7
    // and 8. Move 33 comes after the empty third slot, so it is dropped and PP 7 and 8 with it.
    std::uint8_t form[HANDHELD_GEN2_BOX_FORM] = {1, 0, 1, 10, 0, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                 0, 0, 5,  6, 7, 8, 0, 0, 0, 0, 0};
    MonRecord mon{};
    Mon_FromGen2Box(&mon, form);
    EXPECT_EQ(mon.moves[2], 0);
    EXPECT_EQ(mon.moves[3], 0);
    EXPECT_EQ(mon.pp[1], 6);
    EXPECT_EQ(mon.pp[2], 0);
    EXPECT_EQ(mon.pp[3], 0);
    std::uint8_t gen1[HANDHELD_GEN1_BOX_FORM] = {};
    // Index 200 maps to no species. The record is reused from the first conversion, so the checks
    // also show that the old species is overwritten.
    gen1[0] = 200;
    Mon_FromGen1Box(&mon, gen1);
    EXPECT_EQ(mon.species, CREATURE_NO_SPECIES);
    EXPECT_EQ(mon.friendship, 70);
}

// ---- Kinds ----

TEST_F(CartlinkData, KindTableGroupsAndLoadedRule) {
    // With just the main data loaded, the group count is still known from the game id, but the
    // boxes of kind 0x21 do not count as loaded.
    Load(1, CARTLINK_FLAG_MAIN);
    EXPECT_EQ(Cartlink_GetKindGroupCount(0, 0x21), 12);
    EXPECT_EQ(Cartlink_IsKindLoaded(0, 0x21), 0);
    EXPECT_EQ(Cartlink_IsKindLoaded(0, 0x29), 1);
    Load(5);
    EXPECT_EQ(Cartlink_GetKindGroupCount(0, 0x21), 14);
    EXPECT_EQ(Cartlink_GetKindEntryCount(0x2A), 57);
    EXPECT_EQ(Cartlink_GetKindEntrySize(0x27), 1168);
    // A kind can have entries and still no entry size.
    EXPECT_EQ(Cartlink_GetKindEntrySize(0x2A), 0);
}

TEST_F(CartlinkData, CountsAreLimitedToTheCapacityWithTheirExceptions) {
    Load(7);
    // The damaged counts below exceed their capacities on purpose. Party, box and PC item counts
    // are cut to 6, 20 and 50, whereas a mailbox count above its limit makes the mailbox read as
    // empty.
    mMain[2149] = 9;    // party
    mMain[1151] = 60;   // PC items
    mGift[1035] = 11;   // mailbox
    mMobileData[0] = 3; // kind 0x27
    mMobileData[1] = 2; // kind 0x26
    gCartlinkMobileByte[0] = 4;
    // The box block of the second generation has its first box at 464 and a box every 1104 bytes,
    // with the count as the first byte.
    mBoxes[1104 * 8 + 464] = 255; // a damaged box count
    const struct {
        int kind, group, count;
    } cases[] = {{0x20, 0, 6}, {0x21, 8, 20}, {0x22, 0, 50}, {0x23, 0, 1},  {0x24, 0, 0}, {0x25, 0, 6},
                 {0x26, 0, 2}, {0x27, 0, 3},  {0x28, 0, 1},  {0x29, 0, 0},  {0x2A, 0, 57}, {0x2E, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cartlink_GetAreaEntryCount(c.kind, 0, c.group), c.count) << std::hex << c.kind;
    }
    EXPECT_EQ(Cartlink_GetBoxCount(0, 8), 20) << "direct callers never walk past the box";
    // The mobile bytes are still in place, so the answer of 0 comes from the game id alone.
    Load(5);
    EXPECT_EQ(Cartlink_GetAreaEntryCount(0x26, 0, 0), 0) << "mobile kinds are the third edition's";
}

TEST_F(CartlinkData, WritingAppendsAtTheCountAndRefusesAFullList) {
    Load(5);
    MonRecord mon = Mon(1, 27000, "A");
    mMain[2186] = 6;
    EXPECT_EQ(Cartlink_WriteKindEntry(0x20, 0, 0, 6, &mon), 0);
    // The index must equal the count to append: at 3 the member is added, the count becomes 4 and
    // the end mark moves to list place 4.
    mMain[2186] = 3;
    EXPECT_EQ(Cartlink_WriteKindEntry(0x20, 0, 0, 3, &mon), 1);
    EXPECT_EQ(mMain[2186], 4);
    EXPECT_EQ(mMain[2187 + 4], 0xFF);
    EXPECT_EQ(mMain[2187 + 3], 1);
    // Index 5 would leave a gap after four members. Reading is stricter still and stops at index
    // 3, the last one in use.
    EXPECT_EQ(Cartlink_WriteKindEntry(0x20, 0, 0, 5, &mon), 0);
    MonRecord back{};
    EXPECT_EQ(Cartlink_ReadKindEntry(0x20, 0, 0, 3, &back), 1);
    EXPECT_EQ(back.species, 1);
    EXPECT_EQ(Cartlink_ReadKindEntry(0x20, 0, 0, 4, &back), 0);
}

TEST_F(CartlinkData, PcItemTruncateAndAppendBytesPerGeneration) {
    // The count, the start of the two-byte pairs and the byte expected after the end mark once the
    // list is truncated. The first generation leaves that byte as it was, 0x33, and the second
    // writes 0x01.
    const struct {
        std::uint8_t id;
        std::uint32_t count, pairs;
        std::uint8_t second;
    } cases[] = {{1, 614, 615, 0x33}, {5, 1150, 1151, 0x01}};
    for (const auto& c : cases) {
        std::fill(mMain.begin(), mMain.end(), 0x33);
        Load(c.id);
        mMain[c.count] = 5;
        // Two pairs remain, so the end mark goes to pairs + 2 * 2. The append then overwrites that
        // place and puts the mark at pairs + 6.
        Cartlink_TruncateKind(0x22, 0, 0, 2);
        EXPECT_EQ(mMain[c.count], 2);
        EXPECT_EQ(mMain[c.pairs + 4], 0xFF);
        EXPECT_EQ(mMain[c.pairs + 5], c.second) << int(c.id);
        const std::uint8_t pair[2] = {9, 9};
        EXPECT_EQ(Cartlink_WriteKindEntry(0x22, 0, 0, 2, pair), 1);
        EXPECT_EQ(mMain[c.count], 3);
        EXPECT_EQ(mMain[c.pairs + 4], 9);
        EXPECT_EQ(mMain[c.pairs + 6], 0xFF);
        EXPECT_EQ(mMain[c.pairs + 7], 0x33) << "appending writes only the end byte";
    }
}

TEST_F(CartlinkData, TheBagIsClampedBothWaysAndTheFirstGenerationFillsItsItemsOnly) {
    Load(1);
    std::fill(mMain.begin(), mMain.end(), 0x44);
    mMain[73] = 2;
    std::uint8_t bag[CARTLINK_BAG_SIZE];
    // The 0xEE pattern shows that the read clears the pockets the first generation does not have,
    // instead of leaving the caller's bytes.
    std::memset(bag, 0xEE, sizeof bag);
    EXPECT_EQ(Cartlink_ReadKindEntry(0x23, 0, 0, 0, bag), 1);
    EXPECT_EQ(bag[0], 0);
    EXPECT_EQ(bag[57], 2);
    EXPECT_EQ(bag[58 + 1], 0x44);
    EXPECT_EQ(bag[99], 0);
    EXPECT_EQ(bag[126], 0);
    EXPECT_EQ(bag[151], 0);
    Load(5);
    std::memset(bag, 0, sizeof bag);
    // Counts and quantities above their limits are cut on writing: 25 items to 20, a quantity of
    // 150 to 99 and 13 to 12.
    bag[57] = 25;
    bag[58 + 1] = 150;
    bag[126] = 13;
    EXPECT_EQ(Cartlink_WriteKindEntry(0x23, 0, 0, 0, bag), 1);
    EXPECT_EQ(mMain[998 + 57], 20);
    EXPECT_EQ(mMain[998 + 59], 99);
    EXPECT_EQ(mMain[998 + 126], 12);
}

TEST_F(CartlinkData, MailGoesThroughTheMailForms) {
    Load(5);
    mGift[1035] = 1;
    MailGameForm mail{};
    std::memset(mail.message, 0x80, sizeof mail.message);
    mail.messageEnd = CARTLINK_TEXT_END;
    std::strcpy(mail.author, "AB");
    mail.authorId = 0x2345;
    mail.species = 2;
    mail.item = 186;
    EXPECT_EQ(Cartlink_WriteKindEntry(0x24, 0, 0, 1, &mail), 1);
    EXPECT_EQ(mGift[1035], 2);
    // The mailbox count is at 1035 and its 47-byte entries follow. The author id lies big-endian
    // at byte 43 of an entry, so the high byte 0x23 of entry 1 is at 1036 + 47 + 43.
    EXPECT_EQ(mGift[1036 + 47 + 43], 0x23);
    MailGameForm back{};
    EXPECT_EQ(Cartlink_ReadKindEntry(0x24, 0, 0, 1, &back), 1);
    EXPECT_EQ(back.authorId, 0x2345);
    EXPECT_STREQ(back.author, "AB");
    // Party mail has six fixed places from 282 and no count, so the last place can be written
    // directly.
    EXPECT_EQ(Cartlink_WriteKindEntry(0x25, 0, 0, 5, &mail), 1);
    EXPECT_EQ(mGift[282 + 47 * 5 + 43], 0x23);
}

TEST_F(CartlinkData, AStreamRewritesAndReadsACartridgeParty) {
    Load(5);
    mMain[2186] = 4;
    const MonRecord written[2] = {Mon(1, 27000, "A"), Mon(2, 8000, "B")};
    // Rewriting takes effect on opening: the four old members are gone before the first write, and
    // each record is then appended.
    RecordStream* out = RecordStream_Open(0x20, 0, 0, RECORD_STREAM_REWRITE);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(mMain[2186], 0) << "rewrite empties the party";
    EXPECT_EQ(RecordStream_Write(written, 2, out), 2);
    RecordStream_Close(out);
    EXPECT_EQ(mMain[2186], 2);
    EXPECT_EQ(mMain[2187 + 2], 0xFF);
    RecordStream* in = RecordStream_Open(0x20, 0, 0, RECORD_STREAM_READ);
    ASSERT_NE(in, nullptr);
    MonRecord read[3] = {};
    // Three are asked for and two exist, so the read answers how many it delivered.
    EXPECT_EQ(RecordStream_Read(read, 3, in), 2);
    RecordStream_Close(in);
    EXPECT_EQ(read[1].species, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(read[1].nickname), "B");
}

struct MobileCalls {
    static inline int saves = 0;
    static inline bool refuse = false;
    // This stands for the file. It is as large as the mobile block, and the byte count passed to
    // Load and Save must not exceed it.
    static inline std::uint8_t fileData[4096];
    static int32_t Load(int32_t, uint8_t* b1, uint32_t n1, uint8_t*, uint32_t, uint8_t* byte) {
        std::memcpy(b1, fileData, n1);
        *byte = 3;
        return 1;
    }
    static int32_t Save(int32_t, const uint8_t* b1, uint32_t n1, const uint8_t*, uint32_t, uint8_t) {
        // A refused store counts as well, so saves tells how often one was tried.
        ++saves;
        if (refuse) {
            return 0;
        }
        std::memcpy(fileData, b1, n1);
        return 1;
    }
};

int32_t On() {
    return 1;
}

TEST_F(CartlinkData, MobileEntriesReachTheFileOnlyWithTheSwitchOn) {
    // The copy keeps the host's other calls and replaces just the two that load and store the
    // mobile data.
    CartlinkAccessoryCalls calls = *Cartlink_HostAccessory();
    calls.loadMobile = MobileCalls::Load;
    calls.saveMobile = MobileCalls::Save;
    Cartlink_SetAccessoryForTests(&calls);
    MobileCalls::saves = 0;
    std::memset(MobileCalls::fileData, 0x5A, sizeof MobileCalls::fileData);
    Load(7, CARTLINK_FLAG_MAIN | CARTLINK_FLAG_MOBILE_DATA);
    std::vector<std::uint8_t> entry(68, 0x21);
    EXPECT_EQ(Cartlink_WriteKindEntry(0x26, 0, 0, 0, entry.data()), 1);
    // The entries are 68 bytes each from 16, and byte 1 of the block is their count.
    EXPECT_EQ(mMobileData[16], 0x21);
    EXPECT_EQ(mMobileData[1], 1);
    EXPECT_EQ(MobileCalls::saves, 0) << "switch off: memory only";
    GameApplication app{};
    app.Enh_GetMobileVelodra = On;
    Game_InstallApplication(&app);
    EXPECT_EQ(Cartlink_WriteKindEntry(0x26, 0, 0, 1, entry.data()), 1);
    // The next write goes to index 1, which equals the count, so it is an append and stores twice.
    // The second entry starts at 16 + 68.
    EXPECT_EQ(MobileCalls::saves, 2) << "the append and the write each store";
    EXPECT_EQ(MobileCalls::fileData[16 + 68], 0x21);
    EXPECT_EQ(gCartlinkMobileFromFile[0], 1);

    // Inside a batch the stores wait for its end, which writes the file once and answers for it.
    MobileCalls::saves = 0;
    Cartlink_BeginMobileBatch(0);
    // The truncation is held back along with the two writes, so three changes end in one store.
    Cartlink_TruncateKind(0x26, 0, 0, 0);
    EXPECT_EQ(Cartlink_WriteKindEntry(0x26, 0, 0, 0, entry.data()), 1);
    EXPECT_EQ(Cartlink_WriteKindEntry(0x26, 0, 0, 1, entry.data()), 1);
    EXPECT_EQ(MobileCalls::saves, 0);
    EXPECT_EQ(Cartlink_EndMobileBatch(0), 1);
    EXPECT_EQ(MobileCalls::saves, 1);
    EXPECT_EQ(Cartlink_EndMobileBatch(0), 1) << "nothing due";
    EXPECT_EQ(MobileCalls::saves, 1);
    MobileCalls::refuse = true;
    Cartlink_BeginMobileBatch(0);
    // Within a batch a write answers for the memory alone. The refusal of the file shows up at the
    // end of the batch.
    EXPECT_EQ(Cartlink_WriteKindEntry(0x26, 0, 0, 1, entry.data()), 1);
    EXPECT_EQ(Cartlink_EndMobileBatch(0), 0) << "the refusal answered";
    EXPECT_EQ(Cartlink_StoreMobile(0), 0);
    MobileCalls::refuse = false;
    // app and calls are locals of this test, so both are uninstalled before they go out of scope.
    Game_InstallApplication(nullptr);
    Cartlink_SetAccessoryForTests(nullptr);
}

TEST_F(CartlinkData, TheSpeciesSetCollectsPartyAndBoxes) {
    Load(1);
    mMain[716] = 0x80;
    // A count of 2, then indices 0x99 and 0x05, which map to species 1 and 2. The box adds index
    // 0xC8, which maps to none, so the set has two members.
    Put(&mMain[2476], {2, 0x99, 0x05, 0xFF});
    Put(&mBoxes[1122 * 2], {1, 0xC8, 0xFF}); // index 200 is no species
    Cartlink_ScanSpecies(0);
    EXPECT_EQ(Cartlink_CountSpeciesSet(0), 2);
    Load(5);
    std::fill(mMain.begin(), mMain.end(), 0);
    Put(&mMain[2186], {1, 253, 0xFF});
    // The last of the 14 boxes holds species 7 and 251, which shows that the scan reaches the end
    // of the block.
    Put(&mBoxes[1104 * 13 + 464], {2, 7, 251, 0xFF});
    Cartlink_ScanSpecies(0);
    EXPECT_EQ(Cartlink_CountSpeciesSet(0), 2) << "the egg mark is skipped";
    EXPECT_EQ(Cartlink_GetDexState(0, 251), 1);
}

} // namespace

namespace {

using KorvaneTest::HandheldGeneration;
using KorvaneTest::HandheldSave;

// The cartridge's clock as the fake keeps it.
struct FakeClock {
    // The state is static because the clock calls are plain functions without a context. It
    // carries over from test to test, and the fixture resets just the number of sets.
    static inline std::uint16_t day = 0;
    static inline std::uint8_t h = 0, m = 0, s = 0;
    static inline int sets = 0;
    static int32_t Read(int32_t, uint16_t* d, uint8_t* hh, uint8_t* mm, uint8_t* ss) {
        *d = day;
        *hh = h;
        *mm = m;
        *ss = s;
        return 0;
    }
    static int32_t Set(int32_t, uint16_t d, uint8_t hh, uint8_t mm, uint8_t ss) {
        ++sets;
        day = d;
        h = hh;
        m = mm;
        s = ss;
        return 0;
    }
};

class CartlinkClock : public CartlinkGameTest {
  protected:
    CartlinkClock() {
        // The table is static, so the pointer handed over stays valid for as long as it is
        // installed.
        static const CartlinkClockCalls kCalls{FakeClock::Read, FakeClock::Set, FakeClock::Read};
        Cartlink_SetClockForTests(&kCalls);
        FakeClock::sets = 0;
    }
    ~CartlinkClock() override { Cartlink_SetClockForTests(nullptr); }
};

TEST_F(CartlinkClock, TheOffsetCarriesOnReadAndBorrowsOnWrite) {
    HandheldSave save(HandheldGeneration::Second);
    // Bytes 68 to 71 are the offset between the cartridge's clock and the game time, as day, hour,
    // minute and second. Here it is one second.
    save.Main(68) = 0;
    save.Main(69) = 0;
    save.Main(70) = 0;
    save.Main(71) = 1;
    save.Seal();
    Plug(0, save);
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadMainData(0), 1);
    FakeClock::day = 0;
    // 23:59:59 on day 0 plus one second carries through seconds, minutes and hours into day 1,
    // 00:00:00.
    FakeClock::h = 23;
    FakeClock::m = 59;
    FakeClock::s = 59;
    std::uint16_t day = 0;
    std::uint8_t h = 0, m = 0, s = 0;
    EXPECT_EQ(Cartlink_GetGameTime(0, &day, &h, &m, &s), 0);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(Cartlink_IsPowered(0), 0) << "the power is restored";

    // Writing takes the offset off again, so day 1 at midnight borrows through every field and
    // sets the clock to day 0, 23:59:59.
    EXPECT_EQ(Cartlink_PutGameTime(0, 1, 0, 0, 0), 0);
    EXPECT_EQ(FakeClock::day, 0);
    EXPECT_EQ(FakeClock::s, 59);
    // With an offset of five days, day 1 would need a clock value below zero, so the call answers
    // 1 and the set count stays where the first write left it.
    gCartlinkSlots[0].mainData[68] = 5;
    EXPECT_EQ(Cartlink_PutGameTime(0, 1, 0, 0, 0), 1) << "a time before the offset";
    EXPECT_EQ(FakeClock::sets, 1) << "nothing written";
    EXPECT_EQ(Cartlink_IsPowered(0), 0);
    FakeClock::day = 0x4000;
    // The raw read tells this day value apart with a 2, where 0 is a good read and 1 means no
    // clock.
    EXPECT_EQ(Cartlink_GetClockTimeRaw(0, &day, &h, &m, &s), 2);
    EXPECT_TRUE(Fatals().empty());
}

TEST_F(CartlinkClock, FirstGenerationAndUnknownPortsHaveNoClock) {
    Plug(0, HandheldSave(HandheldGeneration::First));
    ASSERT_EQ(Scan(), 1u);
    std::uint16_t day = 0;
    std::uint8_t h = 0, m = 0, s = 0;
    // Port 0 holds a first-generation cartridge and port 1 nothing. Both answer 1, and the set
    // count of 0 below shows that the refused write never reached the clock.
    EXPECT_EQ(Cartlink_GetClockTimeRaw(0, &day, &h, &m, &s), 1);
    EXPECT_EQ(Cartlink_GetClockTimeRaw(1, &day, &h, &m, &s), 1);
    EXPECT_EQ(Cartlink_PutClockTimeRaw(1, 0, 0, 0, 0), 1);
    EXPECT_EQ(FakeClock::sets, 0);
}

} // namespace
