// The storage PC's loading, change detection and commit over the real game save and a cartridge of
// the test's own, with the Cartlink's transfer scripted.

#include "../storage_library/StorageFixture.h"

#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Follows the storage PC's models from loading through comparison to being written back. Tests
// fill the cartridge and the game save, call LoadAll, edit the global models directly and set the
// changed flags by hand, then call the detection or the commit. Detection weighs flagged models
// against what is stored and sets bits in gLabPcChanges; the commit acts on those bits. Its
// outcome is read from the logged Cartlink calls, the flash image and the bits and retry flag left
// behind. The cartridge comes before the game save, so a failed transfer must leave the flash
// untouched.
class LabPcStorage : public StorageTest {
  protected:
    void LoadAll() {
        // Creatures are loaded ahead of the mail, because whether a mail entry counts as held is
        // decided by the creatures.
        LabPc_LoadMons(mPool);
        LabMail_Load(mPool);
        LabBoxName_Load(mPool);
        LabStorage_Load(mPool);
    }

    void PutSaveMail(std::int32_t kind, std::int32_t position, const std::vector<std::uint8_t>& mail) {
        // A failed ASSERT returns from this helper only: the record stays unsealed, but the
        // calling test carries on.
        ASSERT_EQ(Save_WriteEntry(kind, 0, position, mail.data()), 1);
        Save_SealRecord(kind, 0);
    }

    // The flash as it is now.
    std::vector<std::uint8_t> Flash() const { return mFlash.image; }
};

TEST_F(LabPcStorage, LoadingKeepsOnlyTheMailThatCreaturesHeld) {
    PutCartridgeMon(0x20, 0, Creature(1, kMailItem));
    PutCartridgeMon(0x20, 0, Creature(2, 10));
    // Item 182 counts as mail just as kMailItem does, while item 10 does not, which gives the
    // flags 1, 0, 1 below.
    PutCartridgeMon(0x20, 0, Creature(1, 182));
    for (int i = 0; i < 6; ++i) {
        Area(0x25).push_back(Mail(static_cast<std::uint8_t>(i + 1)));
    }
    Area(0x24) = {Mail(20), Mail(21)};
    MonRecord holder = Creature(2, kMailItem);
    // Mail numbers count from 1, so this creature holds entry 1, the mail marked 31. Entry 0,
    // marked 30, has no holder and is blanked.
    holder.mailNumber = 2;
    PutSaveMon(0, holder);
    // Entries of kind 23 come back in mail list 2 and those of kind 22 in list 3.
    PutSaveMail(23, 0, Mail(30));
    PutSaveMail(23, 1, Mail(31));
    PutSaveMail(22, 0, Mail(40));
    LoadAll();
    EXPECT_EQ(gLabMonCount, 4);
    EXPECT_EQ(std::vector<int>(gLabPartyMailFlags, gLabPartyMailFlags + 6), (std::vector<int>{1, 0, 1, 0, 0, 0}));
    const LabMailList& party = gLabMailLists[0];
    EXPECT_EQ(party.capacity, 6);
    // The count stays 6 although two mails survive. Orphans are blanked in place rather than
    // removed, so an entry's position still matches the party place of its creature.
    EXPECT_EQ(party.count, 6);
    std::vector<int> marks;
    for (int i = 0; i < 6; ++i) {
        marks.push_back(party.entries[i].bytes[kMailMark]);
    }
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 3, 0, 0, 0})) << "entries of creatures without mail are orphans";
    EXPECT_EQ(gLabMailLists[1].count, 2);
    EXPECT_EQ(gLabMailLists[1].capacity, 10);
    const LabMailList& held = gLabMailLists[2];
    EXPECT_EQ(held.capacity, 30);
    EXPECT_EQ(held.entries[0].bytes[kMailMark], 0) << "mail number 1 is held by nobody";
    EXPECT_EQ(held.entries[1].bytes[kMailMark], 31);
    EXPECT_EQ(gLabMailLists[3].count, 1);
    EXPECT_EQ(gLabMailLists[3].capacity, 50);
    ASSERT_NE(gLabScratchMail, nullptr);

    // A first-generation cartridge has no mail lists of its own.
    UseGame(2);
    LabMail_Load(mPool);
    EXPECT_EQ(gLabMailLists[0].count, 0);
    EXPECT_EQ(gLabMailLists[1].count, 0);
    // The game save's own mailbox loads whatever the cartridge's generation.
    EXPECT_EQ(gLabMailLists[3].count, 1);
}

TEST_F(LabPcStorage, ACreatureMovedAwayAndBackChangesNothing) {
    PutCartridgeMon(0x21, 0, Creature(1));
    PutCartridgeMon(0x21, 0, Creature(2));
    PutSaveMon(0, Creature(1));
    LoadAll();
    LabMonBox* box = gLabMonSources[1].boxes[0];
    // Swapping twice restores the order, so the flag set below says only that the box was touched.
    std::swap(box->entries[0], box->entries[1]);
    std::swap(box->entries[0], box->entries[1]);
    box->changed = 1;
    gLabMonSources[2].boxes[0]->changed = 1;
    EXPECT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 0);
    EXPECT_EQ(gLabPcChanges, 0);
    // Detection also takes back the flag of a box that matches its stored copy, which leaves the
    // commit nothing to write for it.
    EXPECT_EQ(box->changed, 0);

    // Reordered, a changed creature, one more creature: each is a difference.
    std::swap(box->entries[0], box->entries[1]);
    box->changed = 1;
    EXPECT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 1);
    EXPECT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MONS);
    EXPECT_EQ(box->changed, 1);
    LabMonBox* saveBox = gLabMonSources[2].boxes[0];
    saveBox->entries[0]->mon.friendship = 200;
    saveBox->changed = 1;
    LabMonBox* emptyBox = gLabMonSources[2].boxes[5];
    emptyBox->entries[0] = &gLabMonSlots[500];
    // The count alone sets this box apart from the stored one, which is empty.
    emptyBox->count = 1;
    emptyBox->changed = 1;
    EXPECT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MONS), 1);
    EXPECT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS);
    EXPECT_EQ(saveBox->changed, 1);
    EXPECT_EQ(emptyBox->changed, 1);
    EXPECT_EQ(LabPc_GetEntryCount(0x21, kPort, 0), 2);
    EXPECT_EQ(LabPc_GetEntryCount(0x11, 0, 0), 1);
    EXPECT_EQ(LabPc_GetEntryCount(0x13, 0, 0), 0);
}

TEST_F(LabPcStorage, ItemsMailAndBoxNamesCompareWithWhatIsStored) {
    Area(0x22) = {{10, 1}, {11, 0}};
    Area(0x24) = {Mail(20)};
    mBoxNames[3] = "HOME";
    LoadAll();
    // Item list 2 added to and taken back: the same as stored.
    LabStorage_AddItem(40, 2);
    // Only the count is taken back, not the pair written by the add. The list must still compare
    // equal, so what lies past the count plays no part.
    gLabItemStore->count2 = 0;
    // List 1 lost the empty pair at load: it differs from the raw copy.
    gLabItemStore->changed[1] = 1;
    // The cartridge mailbox edited and put back.
    gLabMailLists[1].changed = 1;
    EXPECT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_ITEMS | LAB_PC_DETECT_MAIL | LAB_PC_DETECT_BOX_NAMES), 1);
    EXPECT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_ITEMS);
    EXPECT_EQ(gLabItemStore->changed[2], 0);
    EXPECT_EQ(gLabMailLists[1].changed, 0);

    // Changes a byte next to the mark and leaves the mark alone, so the comparison has to look
    // beyond the mark.
    gLabMailLists[1].entries[0].bytes[kMailMark + 1] = 9;
    gLabMailLists[1].changed = 1;
    // No flag is set for the names: the difference has to be found from the text itself.
    std::strcpy(gLabBoxNames[1][3], "AWAY");
    std::strcpy(gLabBoxNames[2][13], "LAST");
    EXPECT_EQ(LabPc_DetectChanges(LAB_PC_DETECT_MAIL | LAB_PC_DETECT_BOX_NAMES), 1);
    // The item bit is gone although item list 1 still differs, because items were not asked for.
    // Each detection rebuilds gLabPcChanges from the kinds in its argument, so bits of an earlier
    // call do not survive.
    EXPECT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MAIL | LAB_PC_CARTRIDGE_BOX_NAMES | LAB_PC_SAVE_BOX_NAMES);
}

TEST_F(LabPcStorage, AMailListThatCannotBeReadBackCountsAsChanged) {
    Area(0x24) = {Mail(20)};
    LoadAll();
    gLabMailLists[1].changed = 1;
    gLabCartridgeCard.port = 4; // its stream does not open any more
    // The mail itself is unaltered, so the answer comes from the failed read alone. Counting it as
    // changed means a doubtful list is written rather than dropped.
    EXPECT_EQ(LabMail_DetectChanges(), 1);
    EXPECT_EQ(gLabMailLists[1].changed, 1);
    EXPECT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MAIL);
}

TEST_F(LabPcStorage, CommitsWriteTheModelsAndStoreOnlyTheirSide) {
    PutCartridgeMon(0x21, 0, Creature(1));
    PutSaveMon(0, Creature(1));
    LoadAll();
    // Empties the log, so later comparisons see only the calls made by the commit.
    TakeCalls();

    // Game-save changes only: the cartridge is left alone, banks 1 and 2 reach the flash.
    gLabMonSources[2].boxes[0]->entries[0]->mon.level = 50;
    // The commit does no detection of its own, so the box flag and the matching bit are both set
    // by hand.
    gLabMonSources[2].boxes[0]->changed = 1;
    gLabPcChanges = LAB_PC_SAVE_MONS;
    const std::vector<std::uint8_t> before = Flash();
    EXPECT_NE(LabPc_Commit(), 0);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_NE(Flash(), before);
    EXPECT_EQ(gLabPcChanges, 0);

    // Cartridge changes only: the transfer, no flash.
    gLabMonSources[1].boxes[0]->changed = 1;
    // The box's content is the same as stored, yet it is written: the commit goes by the flag and
    // the bit without comparing.
    gLabPcChanges = LAB_PC_CARTRIDGE_MONS;
    const std::vector<std::uint8_t> unchanged = Flash();
    EXPECT_NE(LabPc_Commit(), 0);
    // 33 is 0x21 in decimal, the record the box was loaded from, and 0 is the box number. Models
    // are written first, then the cartridge is stored, and the identity comes last.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"write 33 0", "storeAll 1", "storeIdentity 1"}));
    EXPECT_EQ(Flash(), unchanged);
    EXPECT_EQ(LabPc_Commit(), 1) << "nothing left to commit";
}

// A creature moved from the game's box onto a cartridge that does not take it: the game's save is
// left as it was until a retry of the transfer succeeds, and written once then.
TEST_F(LabPcStorage, AFailedTransferKeepsTheGameSaveAndIsRetriedAlone) {
    PutCartridgeMon(0x21, 0, Creature(1));
    PutSaveMon(0, Creature(1));
    LoadAll();
    TakeCalls();
    gLabMonSources[1].boxes[0]->changed = 1;
    gLabMonSources[2].boxes[0]->changed = 1;
    gLabPcChanges = LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS;
    // Makes the Cartlink's store fail while the model writes before it still succeed.
    mStoreResult = 0;
    const std::vector<std::uint8_t> before = Flash();
    EXPECT_EQ(LabPc_Commit(), 0);
    // Set because the models are already written and only the transfer is outstanding. The
    // identity is not stored after a failed transfer, so it is missing from the calls below.
    EXPECT_EQ(gLabPcCommitRetry, 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"write 33 0", "storeAll 1"}));
    EXPECT_EQ(Flash(), before) << "the game's save waits for the cartridge";
    EXPECT_EQ(LabPc_OwedTransfer(), LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS) << "both sides owed";

    gLabMonSources[1].boxes[0]->changed = 1; // a retry writes no model, even one marked again
    EXPECT_EQ(LabPc_Commit(), 0);
    // The retry differs from a first attempt in two ways: no model is written, and the cartridge
    // is powered off after the store.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1"}));
    EXPECT_EQ(Flash(), before);
    mStoreResult = 1;
    EXPECT_NE(LabPc_Commit(), 0);
    // The identity follows only now that the store has succeeded, and the game save is written in
    // the same commit.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"storeAll 1", "powerOff 1", "storeIdentity 1"}));
    EXPECT_NE(Flash(), before) << "written after the cartridge";
    const std::vector<std::uint8_t> written = Flash();
    EXPECT_EQ(gLabPcChanges, 0);
    EXPECT_EQ(gLabPcCommitRetry, 0);
    EXPECT_EQ(LabPc_Commit(), 1);
    EXPECT_EQ(Flash(), written) << "once";
}

TEST_F(LabPcStorage, AModelThatCouldNotBeWrittenFailsTheCommitWithoutRetry) {
    PutCartridgeMon(0x20, 0, Creature(1));
    LoadAll();
    TakeCalls();
    gLabMonBoxes[0].changed = 1;
    gLabMonSources[0].port = 4; // the party's record does not open
    gLabPcChanges = LAB_PC_CARTRIDGE_MONS;
    EXPECT_EQ(LabPc_Commit(), 0);
    // The failure came before the transfer, so a retry that skips the models would lose this box.
    // Keeping the flag and the bit instead makes the next commit start again from the model.
    EXPECT_EQ(gLabPcCommitRetry, 0);
    EXPECT_EQ(gLabPcChanges, LAB_PC_CARTRIDGE_MONS);
    EXPECT_EQ(gLabMonBoxes[0].changed, 1);
    TakeCalls();
    gLabMonSources[0].port = kPort;
    EXPECT_NE(LabPc_Commit(), 0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"write 32 0", "storeAll 1", "storeIdentity 1"}))
        << "the next commit writes the model again";
}

TEST_F(LabPcStorage, ABankTheFlashRefusesFailsTheCommitWithoutRetry) {
    PutSaveMon(0, Creature(1));
    LoadAll();
    gLabMonSources[2].boxes[0]->entries[0]->mon.level = 60;
    gLabMonSources[2].boxes[0]->changed = 1;
    gLabPcChanges = LAB_PC_SAVE_MONS;
    const std::vector<std::uint8_t> before = Flash();
    mFlash.failNextPrograms = 1000;
    EXPECT_EQ(LabPc_Commit(), 0);
    // The retry flag concerns the cartridge's transfer only. For a refused flash write the bit
    // alone is kept, and the next commit writes the bank again.
    EXPECT_EQ(gLabPcCommitRetry, 0);
    EXPECT_EQ(gLabPcChanges, LAB_PC_SAVE_MONS);
    mFlash.failNextPrograms = 0;
    EXPECT_NE(LabPc_Commit(), 0);
    EXPECT_EQ(gLabPcChanges, 0);
    EXPECT_NE(Flash(), before);
}

TEST_F(LabPcStorage, BoxNamesAreWrittenForTheirSide) {
    mBoxNames[0] = "ONE";
    LoadAll();
    std::strcpy(gLabBoxNames[1][0], "TWO");
    std::strcpy(gLabBoxNames[2][1], "SAVE");
    gLabPcChanges = LAB_PC_SAVE_BOX_NAMES;
    LabBoxName_SaveChanged();
    // The new cartridge name is already in the model, but it must wait until the cartridge's own
    // bit is set.
    EXPECT_EQ(mBoxNames[0], "ONE");
    char name[LAB_BOX_NAME_BYTES] = {};
    Save_GetBoxName(1, name);
    EXPECT_STREQ(name, "SAVE");
    gLabPcChanges = LAB_PC_CARTRIDGE_BOX_NAMES;
    LabBoxName_SaveChanged();
    EXPECT_EQ(mBoxNames[0], "TWO");
}

TEST_F(LabPcStorage, SmallQuestionsOfTheScreens) {
    struct Mark {
        std::uint32_t kind, side;
        std::uint8_t bit;
    };
    // Each kind has two neighbouring bits, the lower for sides 0 and 1 and the upper for sides
    // from 2 on. Kind 4 thus gives 0x10 for side 0 and 0x20 for side 3. A mixed kind such as 3, or
    // an unknown one such as 16, sets nothing.
    const Mark marks[] = {{1, 0, 0x01}, {1, 2, 0x02}, {2, 1, 0x04}, {2, 5, 0x08}, {4, 0, 0x10},
                          {4, 3, 0x20}, {8, 1, 0x40}, {8, 2, 0x80}, {3, 0, 0x00}, {16, 0, 0x00}};
    for (const Mark& m : marks) {
        gLabPcChanges = 0;
        LabPc_MarkChanged(m.kind, m.side);
        EXPECT_EQ(gLabPcChanges, m.bit) << m.kind << " " << m.side;
    }

    MonRecord egg = Creature(1);
    egg.flags = 1;
    MonRecord fainted = Creature(2);
    // Neither member can fight: the first is an egg and the second has no hit points. One hit
    // point on the second is enough to change the answer below.
    fainted.hp = 0;
    PutCartridgeMon(0x20, 0, egg);
    PutCartridgeMon(0x20, 0, fainted);
    LoadAll();
    EXPECT_EQ(LabPc_PartyHasNoFighter(), 1);
    gLabMonBoxes[0].entries[1]->mon.hp = 1;
    EXPECT_EQ(LabPc_PartyHasNoFighter(), 0);

    MonRecord mine = Creature(1);
    mine.trainerId = kTrainerId;
    std::strcpy(reinterpret_cast<char*>(mine.trainerName), "RED");
    EXPECT_EQ(LabPc_IsOwnCreature(&mine), 1);
    // The trainer number still matches, so a different name alone makes the creature foreign. The
    // veteran flag below overrides that mismatch.
    mine.trainerName[0] = 'T';
    EXPECT_EQ(LabPc_IsOwnCreature(&mine), 0);
    gLabPcVeteran = 1;
    EXPECT_EQ(LabPc_IsOwnCreature(&mine), 1);
}

} // namespace
} // namespace KorvaneTest
