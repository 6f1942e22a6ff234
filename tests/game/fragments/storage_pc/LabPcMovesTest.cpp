// The storage PC's creature operations and the mail that follows the creatures: the party's mail
// by position, the scratch record of the cartridge boxes, the game save's held mail by number and
// the two mailboxes.

#include "../storage_library/StorageFixture.h"

#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Moves, swaps, releases and strips creatures between the party, the game-save boxes and the
// cartridge boxes, and checks that each one's mail ends up in the right place. Every test first
// calls LoadParty, which fills the save areas and then loads the creature, mail and storage models
// from them. The tests work on those global models and read the results back through them. Mail
// list 0 goes by party position, list 1 is the cartridge mailbox, list 2 holds game-save mail by
// number and list 3 is the game-save mailbox. A mark of 0 means no mail.
class LabPcMoves : public StorageTest {
  protected:
    // A party of six, mail on every odd member (marks 1..6 by position); two game-save creatures
    // in box 0 with mail numbers 1 and 2; one creature in cartridge box 0.
    void LoadParty() {
        for (std::uint8_t i = 0; i < 6; ++i) {
            PutCartridgeMon(0x20, 0, Creature(static_cast<std::uint8_t>(10 + i), i % 2 == 0 ? kMailItem : 0));
            // All six positions get a mail record, though only indices 0, 2 and 4 hold the mail
            // item. After loading, the other three read as empty, so PartyMail starts as 1, 0, 3,
            // 0, 5, 0.
            Area(0x25).push_back(Mail(static_cast<std::uint8_t>(i + 1)));
        }
        for (std::uint8_t n = 1; n <= 2; ++n) {
            MonRecord mon = Creature(static_cast<std::uint8_t>(30 + n), kMailItem);
            mon.mailNumber = n;
            PutSaveMon(0, mon);
            // Mail numbers count from 1 and entries from 0, so number 1 is entry 0 with mark 41
            // and number 2 is entry 1 with mark 42. A failed ASSERT here ends only LoadParty, not
            // the test that called it.
            ASSERT_EQ(Save_WriteEntry(23, 0, n - 1, Mail(static_cast<std::uint8_t>(40 + n)).data()), 1);
        }
        Save_SealRecord(23, 0);
        PutCartridgeMon(0x21, 0, Creature(50));
        // The models are filled from the save areas, so everything above has to be written before
        // these loads.
        LabPc_LoadMons(mPool);
        LabMail_Load(mPool);
        LabStorage_Load(mPool);
    }

    static LabMonBox* Party() { return &gLabMonBoxes[0]; }
    static LabMonBox* SaveBox(int n) { return gLabMonSources[2].boxes[n]; }
    static LabMonBox* CartridgeBox(int n) { return gLabMonSources[1].boxes[n]; }

    // The party's mail marks by position.
    static std::vector<int> PartyMail() {
        std::vector<int> marks;
        for (int i = 0; i < 6; ++i) {
            marks.push_back(gLabMailLists[0].entries[i].bytes[kMailMark]);
        }
        return marks;
    }
    // Also checks each slot's back links, its position and its box, so every species comparison
    // verifies the bookkeeping of the move before it. EXPECT is used because ASSERT cannot return
    // from a function with a result.
    static std::vector<int> Species(const LabMonBox* box) {
        std::vector<int> species;
        for (int i = 0; i < box->count; ++i) {
            species.push_back(box->entries[i]->mon.species);
            EXPECT_EQ(box->entries[i]->position, i);
            EXPECT_EQ(box->entries[i]->box, box);
        }
        return species;
    }
};

TEST_F(LabPcMoves, ThePartysMailStaysAlignedWithThePartyWhenCreaturesMove) {
    LoadParty();
    EXPECT_EQ(PartyMail(), (std::vector<int>{1, 0, 3, 0, 5, 0}));
    // The third creature holds mail; into an empty game-save box it takes the first free number.
    LabMonSlot* third = Party()->entries[2];
    // Numbers 1 and 2 are taken by the two creatures in box 0, so the mail gets number 3, which is
    // entry 2 of the held list.
    LabMon_InsertIntoBox(third, SaveBox(3), 0);
    EXPECT_EQ(Species(Party()), (std::vector<int>{10, 11, 13, 14, 15}));
    EXPECT_EQ(PartyMail(), (std::vector<int>{1, 0, 0, 5, 0, 0})) << "entries 3..5 move down, 5 is cleared";
    EXPECT_EQ(third->mon.mailNumber, 3);
    EXPECT_EQ(gLabMailLists[2].entries[2].bytes[kMailMark], 3);
    EXPECT_EQ(gLabMailUsed[2], 1);
    EXPECT_EQ(gLabPcHeldMailNotice, 1);
    EXPECT_EQ(Species(SaveBox(3)), std::vector<int>{12});
    EXPECT_EQ(SaveBox(3)->changed, 1);
    EXPECT_EQ(Party()->changed, 1);

    // Back into party position 1: its mail goes to that position, its number is given up.
    LabMon_InsertIntoBox(third, Party(), 1);
    EXPECT_EQ(Species(Party()), (std::vector<int>{10, 12, 11, 13, 14, 15}));
    // Inserting at position 1 shifts the later records along with their creatures: 1, 0, 0, 5, 0,
    // 0 becomes 1, 3, 0, 0, 5, 0.
    EXPECT_EQ(PartyMail(), (std::vector<int>{1, 3, 0, 0, 5, 0}));
    EXPECT_EQ(third->mon.mailNumber, 0);
    EXPECT_EQ(gLabMailUsed[2], 0);
    EXPECT_EQ(gLabMailLists[2].entries[2].bytes[kMailMark], 0);
    EXPECT_EQ(SaveBox(3)->count, 0);
}

TEST_F(LabPcMoves, FriendshipIsSetOnlyAcrossTheSaveAndTheCartridge) {
    LoadParty();
    LabMonSlot* saved = SaveBox(0)->entries[0];
    LabMonSlot* other = SaveBox(0)->entries[1];
    LabMon_InsertIntoBox(other, SaveBox(1), 0);
    EXPECT_EQ(other->mon.friendship, 5) << "between two game-save boxes";
    EXPECT_EQ(other->mon.mailNumber, 2) << "the mail number travels with it";
    LabMon_InsertIntoBox(saved, CartridgeBox(1), 0);
    EXPECT_EQ(saved->mon.friendship, LAB_TRANSFER_FRIENDSHIP);
    LabMonSlot* egg = Party()->entries[1];
    // This flag makes the creature an egg. Its move from the party to a game-save box is a
    // crossing that would otherwise set the friendship.
    egg->mon.flags = 1;
    LabMon_InsertIntoBox(egg, SaveBox(2), 0);
    EXPECT_EQ(egg->mon.friendship, 5) << "an egg keeps its count";
    // A swap across sets both.
    LabMonSlot* a = Party()->entries[0];
    LabMonSlot* b = SaveBox(1)->entries[0];
    // Both start from 1, so the values checked after the swap must have been set by it. The
    // game-save creature already crossed no border when it moved to box 1.
    a->mon.friendship = b->mon.friendship = 1;
    LabMon_Swap(a, b);
    EXPECT_EQ(a->mon.friendship, LAB_TRANSFER_FRIENDSHIP);
    EXPECT_EQ(b->mon.friendship, LAB_TRANSFER_FRIENDSHIP);
    EXPECT_EQ(a->box, SaveBox(1));
    EXPECT_EQ(b->box, Party());
    EXPECT_EQ(Party()->entries[0], b);
}

TEST_F(LabPcMoves, SwapsKeepEveryMailWithItsCreature) {
    LoadParty();
    // Two game-save creatures with mail: no record moves.
    LabMonSlot* s1 = SaveBox(0)->entries[0];
    LabMonSlot* s2 = SaveBox(0)->entries[1];
    // The second creature goes to another box first, so the swap is between two boxes and not
    // within one.
    LabMon_InsertIntoBox(s2, SaveBox(1), 0);
    std::vector<std::uint8_t> before(gLabMailLists[2].entries[0].bytes, gLabMailLists[2].entries[0].bytes + 118);
    LabMon_Swap(s1, s2);
    EXPECT_EQ(std::vector<std::uint8_t>(gLabMailLists[2].entries[0].bytes, gLabMailLists[2].entries[0].bytes + 118),
              before);
    EXPECT_EQ(s1->mon.mailNumber, 1);
    EXPECT_EQ(s2->mon.mailNumber, 2);
    EXPECT_EQ(SaveBox(1)->entries[0], s1);

    // A party mail holder and a game-save one: the records and the numbers change places.
    LabMonSlot* p0 = Party()->entries[0];
    // Entry 0 of the held list carried mark 41 and party position 0 carried mark 1. The number 1
    // passes to the creature entering the game save, and the one joining the party drops to 0,
    // since party mail goes by position.
    LabMon_Swap(p0, s1);
    EXPECT_EQ(p0->mon.mailNumber, 1);
    EXPECT_EQ(s1->mon.mailNumber, 0);
    EXPECT_EQ(gLabMailLists[2].entries[0].bytes[kMailMark], 1) << "the party mail now in the held list";
    EXPECT_EQ(gLabMailLists[0].entries[0].bytes[kMailMark], 41);

    // Only one holds mail: it follows to the other's place.
    LabMonSlot* p1 = Party()->entries[1];
    LabMonSlot* p2 = Party()->entries[2];
    // Position 2 holds mark 3 and position 1 nothing, so after the swap the mark is at 1 and
    // position 2 is empty.
    LabMon_Swap(p2, p1);
    EXPECT_EQ(PartyMail()[1], 3);
    EXPECT_EQ(PartyMail()[2], 0);
    EXPECT_EQ(Party()->entries[1], p2);
}

TEST_F(LabPcMoves, TakenMailIsKeptOnlyInAMailbox) {
    LoadParty();
    LabMonSlot* p0 = Party()->entries[0];
    LabMonSlot* p2 = Party()->entries[2];
    // The bag stores only the item, so the written mail has nowhere to go and its record is
    // cleared.
    LabMon_TakeHeldItem(p0, LAB_TAKE_TO_BAG);
    EXPECT_EQ(p0->mon.heldItem, 0);
    EXPECT_EQ(PartyMail()[0], 0) << "its contents are lost";
    ASSERT_EQ(LabStorage_GetItemCount(0), 1);
    EXPECT_EQ(LabStorage_GetItemPair(0, 0)[0], kMailItem);
    LabMon_TakeHeldItem(p2, LAB_TAKE_TO_CARTRIDGE_MAILBOX);
    EXPECT_EQ(PartyMail()[2], 0);
    ASSERT_EQ(gLabMailLists[1].count, 1);
    EXPECT_EQ(gLabMailLists[1].entries[0].bytes[kMailMark], 3);
    EXPECT_EQ(gLabMailLists[1].changed, 1);

    LabMonSlot* s1 = SaveBox(0)->entries[0];
    LabMon_TakeHeldItem(s1, LAB_TAKE_TO_SAVE_MAILBOX);
    EXPECT_EQ(s1->mon.mailNumber, 0);
    EXPECT_EQ(gLabMailUsed[0], 0);
    ASSERT_EQ(gLabMailLists[3].count, 1);
    EXPECT_EQ(gLabMailLists[3].entries[0].bytes[kMailMark], 41);
    // The held list has 30 entries. Number 2 is still in use, which leaves 29 free, and the number
    // just given up makes entry 0 the first free one.
    EXPECT_EQ(LabMail_CountFree(), 29u);
    EXPECT_EQ(LabMail_FirstFreeHeld(), 0u);
    EXPECT_EQ(SaveBox(0)->changed, 1);

    // A full mailbox takes nothing.
    gLabMailLists[1].count = gLabMailLists[1].capacity;
    LabMonSlot* p4 = Party()->entries[4];
    LabMon_TakeHeldItem(p4, LAB_TAKE_TO_CARTRIDGE_MAILBOX);
    EXPECT_EQ(PartyMail()[4], 5) << "the mail stays where it was";
}

TEST_F(LabPcMoves, ReleasingAndGivingItems) {
    LoadParty();
    LabMon_Release(Party()->entries[0]);
    EXPECT_EQ(Species(Party()), (std::vector<int>{11, 12, 13, 14, 15}));
    // The records close up with the party: 1, 0, 3, 0, 5, 0 loses its first entry and a 0 comes in
    // at the end.
    EXPECT_EQ(PartyMail(), (std::vector<int>{0, 3, 0, 5, 0, 0}));
    LabMon_Release(SaveBox(0)->entries[1]);
    EXPECT_EQ(gLabMailUsed[1], 0);
    EXPECT_EQ(gLabMailLists[2].entries[1].bytes[kMailMark], 0);

    // Adding the same item twice makes one pair with a quantity of 2, so the quantity of 1 checked
    // below shows that exactly one unit was given.
    LabStorage_AddItem(10, 1);
    LabStorage_AddItem(10, 1);
    std::uint8_t* pair = LabStorage_GetItemPair(1, 0);
    LabMonSlot* c0 = CartridgeBox(0)->entries[0];
    // Adding the items may already have set this mark, so it is cleared to make sure the 1 checked
    // at the end comes from LabMon_GiveItem.
    gLabItemStore->changed[1] = 0;
    LabMon_GiveItem(c0, pair);
    EXPECT_EQ(c0->mon.heldItem, 10);
    EXPECT_EQ(CartridgeBox(0)->changed, 1);
    EXPECT_EQ(pair[1], 1) << "one unit given";
    EXPECT_EQ(gLabItemStore->changed[1], 1);
}

TEST_F(LabPcMoves, BoxesSwapWithTheirCreaturesAndKeepTheirPlaces) {
    LoadParty();
    LabMonBox* a = SaveBox(0);
    LabMonBox* b = SaveBox(5);
    // The box objects trade places in the source's list and take the number of their new place.
    // Their contents are not copied, so a still holds its two creatures, now as box 5.
    LabBox_SwapBoxes(a, b);
    EXPECT_EQ(SaveBox(5), a);
    EXPECT_EQ(SaveBox(0), b);
    EXPECT_EQ(a->number, 5);
    EXPECT_EQ(b->number, 0);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(LabMonBox_IndexInSource(a), 5);
    EXPECT_EQ(LabPc_GetBox(2, 5), a);
    // The game-save source has boxes 0 to 13, so index 14 is the first one out of range.
    EXPECT_EQ(LabPc_GetBox(2, 14), nullptr);
    EXPECT_EQ(a->changed & b->changed, 1);
}

TEST_F(LabPcMoves, MailLookupsAndPrimitives) {
    LoadParty();
    LabMonSlot* p0 = Party()->entries[0];
    EXPECT_EQ(LabMonSlot_GetMail(p0), &gLabMailLists[0].entries[0]);
    // Creatures in cartridge boxes have no mail record of their own, so the lookup returns the
    // shared scratch record rather than null.
    EXPECT_EQ(LabMonSlot_GetMail(CartridgeBox(0)->entries[0]), gLabScratchMail);
    EXPECT_EQ(LabMonSlot_GetMail(SaveBox(0)->entries[1]), &gLabMailLists[2].entries[1]);
    // A game-save creature with number 0 holds no mail, and only then does the lookup give null.
    SaveBox(0)->entries[1]->mon.mailNumber = 0;
    EXPECT_EQ(LabMonSlot_GetMail(SaveBox(0)->entries[1]), nullptr);
    EXPECT_EQ(LabMail_FindList(&gLabMailLists[2].entries[29]), 2u);
    EXPECT_EQ(LabMail_FindList(&gLabMailLists[3].entries[0]), 0u) << "an empty mailbox uses no entry";
    EXPECT_EQ(LabMail_IndexOf(&gLabMailLists[0].entries[3], 0), 3u);
    // The entry belongs to list 0, so the search in list 1 does not find it and answers 10.
    EXPECT_EQ(LabMail_IndexOf(&gLabMailLists[0].entries[3], 1), 10u);

    // Into a mailbox at a position, then out of it again: the rest moves up and back.
    LabMailRecord a{}, b{}, c{};
    a.bytes[kMailMark] = 1;
    b.bytes[kMailMark] = 2;
    c.bytes[kMailMark] = 3;
    LabMail_Append(&a, 3);
    LabMail_Append(&b, 3);
    // The mailbox holds marks 1, 2. Putting mark 3 at position 1 gives 1, 3, 2, and removing the
    // first entry then leaves 3, 2 with a cleared record behind them.
    LabMail_Put(&c, 3, 1);
    ASSERT_EQ(gLabMailLists[3].count, 3);
    EXPECT_EQ(gLabMailLists[3].entries[1].bytes[kMailMark], 3);
    EXPECT_EQ(a.bytes[kMailMark], 0) << "the source is removed";
    LabMail_Remove(&gLabMailLists[3].entries[0]);
    EXPECT_EQ(gLabMailLists[3].count, 2);
    EXPECT_EQ(gLabMailLists[3].entries[0].bytes[kMailMark], 3);
    EXPECT_EQ(gLabMailLists[3].entries[2].bytes[kMailMark], 0);

    std::uint8_t x = 1, y = 2;
    Lab_SwapBytes(&x, &y);
    EXPECT_EQ(x, 2);
    std::uint32_t u = 1, v = 2;
    Lab_SwapWords(&u, &v);
    EXPECT_EQ(u, 2u);
}

} // namespace
} // namespace KorvaneTest
