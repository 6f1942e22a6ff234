// The creature list's move destination dialog over the list screen, the in-memory storage of both
// generations and the real Lab widgets: the storage rules per group, greyed places, nothing left,
// and the move itself.

#include "ListScreenFixture.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabMoveDest.h"
#include "game/fragments/storage_pc/LabPcMoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace KorvaneTest {
namespace {

// A test puts its creatures first, then calls StartOn, then Open: the listing has to find the
// creature, and the dialog works on the current one that StartOn chose.
class LabMoveDestTest : public LabListScreenTest {
  protected:
    // A creature of the cartridge's trainer.
    MonRecord Own(MonRecord mon) const {
        mon.trainerId = kTrainerId;
        std::strcpy(reinterpret_cast<char*>(mon.trainerName), "RED");
        return mon;
    }
    // Sources are numbered as in gLabMonSources: 0 is the party, 1 the cartridge's boxes and 2 the
    // game save's, with the first box taken in the last two.
    void Put(int source, const MonRecord& mon) {
        if (source == 0) {
            PutCartridgeMon(0x20, 0, mon);
        } else if (source == 1) {
            PutCartridgeMon(0x21, 0, mon);
        } else {
            PutSaveMon(0, mon);
        }
    }
    // The list screen with everything listed and the species current.
    void StartOn(std::uint8_t species) {
        Start();
        ListAll();
        ASSERT_GE(IndexOf(species), 0);
        gLabPcCurrentMon = gLabListEntries[IndexOf(species)];
        // Each refusal gets a text with its own number, so the text shown tells which rule
        // refused.
        for (int i = 15; i <= 18; ++i) {
            SetMessage(31, i, ("REFUSED " + std::to_string(i)).c_str());
        }
    }
    void Open() {
        LabMoveDest_Open();
        ASSERT_NE(gLabMoveDest, nullptr);
        Frames(20);
        Cues().clear();
    }
};

// One creature on its way to one group. The own field gives it the cartridge trainer's identity,
// and mailFull takes up the mail places of the game save.
struct RuleCase {
    std::uint8_t game;
    int source;
    bool mail;
    bool own;
    bool mailFull;
    int group;
    // The refusal of group 31, or 0 when the group's boxes take the input.
    int message;
};

class LabMoveDestRules : public LabMoveDestTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(LabMoveDestRules, EachGroupKeepsTheStorageRules) {
    const RuleCase& c = GetParam();
    UseGame(c.game);
    const MonRecord mon = Creature(20, c.mail ? kMailItem : 0);
    Put(c.source, c.own ? Own(mon) : mon);
    // Somewhere for the others to be: one more creature in each box group.
    PutCartridgeMon(0x21, 1, Creature(30));
    PutSaveMon(1, Creature(31));
    StartOn(20);
    std::fill(std::begin(gLabMailUsed), std::end(gLabMailUsed), c.mailFull ? 1 : 0);
    Open();
    // The group is set directly, so a single A press tests it. When accepted, the input goes down
    // to the boxes and groupLevel falls to 0; when refused, it stays 1 and no transition starts.
    gLabMoveDest->group = static_cast<std::int16_t>(c.group);
    Frames(1, kListA);
    ASSERT_NE(gLabMoveDest, nullptr);
    if (c.message != 0) {
        EXPECT_EQ(Shown(), "REFUSED " + std::to_string(c.message));
        EXPECT_EQ(gLabTransition.kind, 0);
        EXPECT_EQ(gLabMoveDest->groupLevel, 1);
    } else {
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(gLabMoveDest->groupLevel, 0);
    }
}

// Text 15 is for mail into a cartridge box, 16 for mail to game 1, 18 for another trainer's
// creature crossing between cartridge and game save in either direction, and 17 for mail into a
// game save whose mail places are taken. The row from source 2 with mailFull passes, as that
// creature is in the game save already.
INSTANTIATE_TEST_SUITE_P(Groups, LabMoveDestRules,
                         testing::Values(RuleCase{5, 0, true, true, false, LAB_MOVE_DEST_CART, 15},
                                         RuleCase{1, 2, true, true, false, LAB_MOVE_DEST_CART, 16},
                                         RuleCase{1, 2, true, true, false, LAB_MOVE_DEST_PARTY, 16},
                                         RuleCase{5, 1, false, false, false, LAB_MOVE_DEST_SAVE, 18},
                                         RuleCase{5, 2, false, false, false, LAB_MOVE_DEST_CART, 18},
                                         RuleCase{5, 2, false, false, false, LAB_MOVE_DEST_PARTY, 18},
                                         RuleCase{5, 0, true, true, true, LAB_MOVE_DEST_SAVE, 17},
                                         RuleCase{5, 2, true, true, true, LAB_MOVE_DEST_SAVE, 0},
                                         RuleCase{5, 0, true, true, false, LAB_MOVE_DEST_SAVE, 0},
                                         RuleCase{1, 0, false, true, true, LAB_MOVE_DEST_CART, 0}));

TEST_F(LabMoveDestTest, AFullPartyAndTheOwnBoxAreGreyed) {
    // Six creatures fill the party, so the dialog starts on the next group, the cartridge boxes.
    // The first box there is the creature's own, so the list starts on box 1.
    for (std::uint8_t s = 40; s < 46; ++s) {
        PutCartridgeMon(0x20, 0, Own(Creature(s)));
    }
    PutCartridgeMon(0x21, 0, Own(Creature(20)));
    StartOn(20);
    Open();
    EXPECT_EQ(gLabMoveDest->groupDisabled[LAB_MOVE_DEST_PARTY], 1);
    EXPECT_EQ(gLabMoveDest->group, LAB_MOVE_DEST_CART);
    EXPECT_EQ(gLabMoveDest->cart.disabled[0], 1) << "its own box";
    EXPECT_EQ(gLabMoveDest->boxes.listA.current, 1);
    // Into the group, down once and back: B at box level keeps the group.
    Frames(1, kListA);
    ASSERT_EQ(gLabMoveDest->groupLevel, 0);
    Frames(1, kListB);
    EXPECT_EQ(gLabMoveDest->groupLevel, 1);
    EXPECT_EQ(gLabMoveDest->group, LAB_MOVE_DEST_CART);
}

TEST_F(LabMoveDestTest, AFullBoxGroupCannotBeEnteredWhenThePartyIsClosedToo) {
    PutCartridgeMon(0x20, 0, Own(Creature(20)));
    StartOn(20);
    // No creature was put into the game save here, so the counts to go back to are zeros.
    const std::uint8_t saveCounts[LAB_MOVE_DEST_MAX_BOXES] = {};
    for (std::uint32_t b = 0; b < gLabMonSources[2].boxCount; ++b) {
        LabMonBox* box = LabPc_GetBox(LAB_SOURCE_SAVE_BOXES, b);
        // Just the count is raised, with no entries behind it. This comes after the listing and is
        // undone before the test ends, so that neither the listing nor the teardown meets a count
        // without its creatures.
        box->count = box->capacity;
    }
    Open();
    EXPECT_EQ(gLabMoveDest->groupDisabled[LAB_MOVE_DEST_PARTY], 1) << "its own box";
    EXPECT_EQ(gLabMoveDest->group, LAB_MOVE_DEST_CART);
    EXPECT_EQ(gLabMoveDest->groupDisabled[LAB_MOVE_DEST_SAVE], 1) << "no box of the game save has room";
    for (std::uint32_t b = 0; b < gLabMonSources[2].boxCount; ++b) {
        LabPc_GetBox(LAB_SOURCE_SAVE_BOXES, b)->count = saveCounts[b];
    }
}

TEST_F(LabMoveDestTest, WithEveryPlaceFullOrItsOwnNothingOpens) {
    PutCartridgeMon(0x20, 0, Own(Creature(20)));
    StartOn(20);
    SetMessage(37, 55, "NOWHERE");
    LabPc_GetBox(LAB_SOURCE_PARTY, 0)->count = LabPc_GetBox(LAB_SOURCE_PARTY, 0)->capacity;
    for (std::uint32_t source = 1; source <= 2; ++source) {
        for (std::uint32_t b = 0; b < gLabMonSources[source].boxCount; ++b) {
            LabMonBox* box = LabPc_GetBox(source, b);
            box->count = box->capacity;
        }
    }
    // Called directly, because the fixture's Open asserts that a dialog appears.
    LabMoveDest_Open();
    EXPECT_EQ(gLabMoveDest, nullptr);
    EXPECT_EQ(Shown(), "NOWHERE");
    // What the test made full is not really there.
    LabPc_GetBox(LAB_SOURCE_PARTY, 0)->count = 1;
    for (std::uint32_t source = 1; source <= 2; ++source) {
        for (std::uint32_t b = 0; b < gLabMonSources[source].boxCount; ++b) {
            LabPc_GetBox(source, b)->count = 0;
        }
    }
}

TEST_F(LabMoveDestTest, AMoveGoesToTheEndOfTheBoxWithTheRelocation) {
    PutCartridgeMon(0x20, 0, Own(Creature(20)));
    PutCartridgeMon(0x20, 0, Own(Creature(21)));
    // The box already holds one creature, so its end is index 1 and cannot be mistaken for its
    // start.
    PutSaveMon(0, Creature(30));
    UseGame(5);
    StartOn(20);
    Open();
    gLabMoveDest->group = LAB_MOVE_DEST_SAVE;
    Frames(1, kListA);
    ASSERT_EQ(gLabMoveDest->groupLevel, 0);
    // Kept before the move, because the second A carries over this same slot object and the checks
    // compare its address.
    LabMonSlot* slot = gLabPcCurrentMon;
    LabMonBox* box = LabPc_GetBox(LAB_SOURCE_SAVE_BOXES, 0);
    Frames(1, kListA);
    // The storage has changed by the end of the frame of the press. Transition 1 is just starting
    // then, and the dialog is gone within the next twenty frames.
    EXPECT_EQ(slot->box, box);
    EXPECT_EQ(box->count, 2);
    EXPECT_EQ(box->entries[1], slot) << "at the box's end";
    EXPECT_EQ(gLabTransition.kind, 1);
    EXPECT_EQ(gLabListView, 0);
    Frames(20);
    EXPECT_EQ(gLabMoveDest, nullptr);
}

} // namespace
} // namespace KorvaneTest
