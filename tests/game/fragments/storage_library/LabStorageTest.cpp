// The Lab's storage library over the real game save and a cartridge of the test's own: loading the
// three creature sources with their repairs, writing changed boxes back, the item lists with the bag
// conversions, room, additions and write-back, and a pool too small for either model.

#include "StorageFixture.h"

#include "game/save/RecordStreams.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

using Pairs = std::vector<std::vector<std::uint8_t>>;

class LabStorage : public StorageTest {
  protected:
    // Takes the addresses of the three globals, which the loader fills, and returns the number of
    // creatures read. Tests put their creatures in place before calling this.
    std::int32_t Load() {
        return LabStorage_LoadMons(mPool, &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, 3, kPort);
    }

    // The pairs of an item list.
    static Pairs ListPairs(std::uint32_t list) {
        Pairs pairs;
        // Stops at the list's count, so the end mark behind the last pair is not part of the
        // result.
        for (std::uint32_t i = 0; i < LabStorage_GetItemCount(list); ++i) {
            const std::uint8_t* p = LabStorage_GetItemPair(list, i);
            pairs.push_back({p[0], p[1]});
        }
        return pairs;
    }

    // A bag image with these pockets.
    static LabBagImage Bag(const Pairs& items, const Pairs& balls, const std::vector<std::uint8_t>& machineCounts,
                           const std::vector<std::uint8_t>& keys) {
        // Starts zeroed, without end marks; tests that compare a converted bag add the 0xFF marks
        // themselves. Nothing here checks the sizes, so callers stay within 20 items, 12 balls and
        // 25 keys.
        LabBagImage bag{};
        bag.itemCount = static_cast<std::uint8_t>(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            bag.items[i][0] = items[i][0];
            bag.items[i][1] = items[i][1];
        }
        bag.ballCount = static_cast<std::uint8_t>(balls.size());
        for (std::size_t i = 0; i < balls.size(); ++i) {
            bag.balls[i][0] = balls[i][0];
            bag.balls[i][1] = balls[i][1];
        }
        // The counts are indexed by machine slot; a shorter vector leaves the remaining slots at
        // 0.
        std::copy(machineCounts.begin(), machineCounts.end(), bag.machines);
        bag.keyCount = static_cast<std::uint8_t>(keys.size());
        std::copy(keys.begin(), keys.end(), bag.keys);
        return bag;
    }

    // The whole bag is a single entry of its area, so this replaces the area instead of appending
    // to it.
    void PutBag(const LabBagImage& bag) { Area(0x23) = {Bytes(&bag, sizeof bag)}; }

    // Machine slot n stands for item 191 + n, and items of the pocket codes the test gives.
    void MachinesAndPockets() {
        // The third number given for an item is its pocket code: 1 for ordinary items, 2 for key
        // items, 3 for balls and 4 for machines. By this table slot 9 is item 200.
        for (int slot = 0; slot < LAB_MACHINE_SLOTS; ++slot) {
            gLabMachineItems[slot] = static_cast<std::uint8_t>(191 + slot);
            mCreatures.Item(191 + slot, {0, 0, 4});
        }
        mCreatures.Item(5, {0, 0, 3});  // a ball
        mCreatures.Item(7, {0, 0, 2});  // a key item
        mCreatures.Item(10, {0, 0, 1}); // ordinary items
        mCreatures.Item(11, {0, 0, 1});
        mCreatures.Lift();
    }
};

// ---- Creatures -----------------------------------------------------------------------------------

TEST_F(LabStorage, SourcesHoldTheBoxesOfTheCartridgesGeneration) {
    struct Case {
        std::uint8_t gameId;
        int cartridgeBoxes;
        int slots;
    };
    // The totals follow from boxes times capacity: 6 + 14 * 20 + 14 * 20 = 566, and with 12
    // cartridge boxes 6 + 240 + 280 = 526.
    for (const Case c : {Case{5, 14, 566}, Case{1, 12, 526}}) {
        UseGame(c.gameId);
        EXPECT_EQ(Load(), 0);
        ASSERT_NE(gLabMonSources, nullptr);
        const std::uint32_t kinds[] = {0x20, 0x21, 0x11};
        const int boxes[] = {1, c.cartridgeBoxes, 14};
        const int capacities[] = {6, 20, 20};
        int slots = 0;
        for (int i = 0; i < 3; ++i) {
            const LabMonSource& s = gLabMonSources[i];
            EXPECT_EQ(s.kind, kinds[i]);
            EXPECT_EQ(s.port, i == 2 ? 0u : 1u);
            EXPECT_EQ(s.index, i);
            EXPECT_EQ(s.boxCount, boxes[i]);
            EXPECT_EQ(s.boxCount2, boxes[i]);
            EXPECT_EQ(s.capacity, capacities[i]);
            slots += s.boxCount * s.capacity;
        }
        EXPECT_EQ(slots, c.slots);
        // Index 0 is the party and the cartridge's boxes follow, so with 14 of them the first box
        // of the game save is index 15.
        EXPECT_EQ(&gLabMonBoxes[1 + c.cartridgeBoxes], gLabMonSources[2].boxes[0]) << "one array in source order";
        EXPECT_EQ(gLabMonBoxes[0].listed, 1u);
        EXPECT_EQ(gLabMonBoxes[1].listed, 0u);
        // Looking at the very last slot shows that the free mark was set through to the end of the
        // array.
        EXPECT_EQ(gLabMonSlots[c.slots - 1].position, LAB_SLOT_FREE);
        EXPECT_EQ(gLabMonSlots[c.slots - 1].box, nullptr);
    }
}

TEST_F(LabStorage, ReadingLinksTheCreaturesAndRepairsMailAndMoves) {
    // Moves 165 and 255 are to become 252 here, while 10 and 252 stay as they are.
    MonRecord party = Creature(25, 0, {165, 10, 252, 255});
    party.mailNumber = 3; // a cartridge creature keeps no mail number
    PutCartridgeMon(0x20, 0, party);
    PutCartridgeMon(0x20, 0, Creature(26, 0, {10, 0, 165, 200}));
    PutCartridgeMon(0x21, 3, Creature(27));
    // One number for each repair: a first use, a duplicate, one above the range, the highest valid
    // one, and none at all.
    const std::uint8_t numbers[] = {3, 3, 31, 30, 0};
    for (const std::uint8_t n : numbers) {
        MonRecord mon = Creature(1);
        mon.mailNumber = n;
        PutSaveMon(2, mon);
    }
    EXPECT_EQ(Load(), 3 + 5);
    const LabMonBox& partyBox = gLabMonBoxes[0];
    ASSERT_EQ(partyBox.count, 2);
    // Slots are handed out in reading order across the boxes: the two party creatures get 0 and 1,
    // and the one in cartridge box 3 gets slot 2.
    EXPECT_EQ(partyBox.entries[0], &gLabMonSlots[0]);
    EXPECT_EQ(gLabMonSlots[1].position, 1);
    EXPECT_EQ(gLabMonSlots[1].box, &gLabMonBoxes[0]);
    const LabMonSlot& first = *partyBox.entries[0];
    EXPECT_EQ(std::vector<std::uint8_t>(first.mon.moves, first.mon.moves + 4),
              (std::vector<std::uint8_t>{252, 10, 252, 252}));
    EXPECT_EQ(first.mon.mailNumber, 0);
    const LabMonSlot& second = *partyBox.entries[1];
    EXPECT_EQ(std::vector<std::uint8_t>(second.mon.moves, second.mon.moves + 4),
              (std::vector<std::uint8_t>{10, 0, 165, 200}))
        << "the walk ends at the first empty move";
    EXPECT_EQ(gLabMonSources[1].boxes[3]->count, 1);
    EXPECT_EQ(gLabMonSources[1].boxes[3]->entries[0], &gLabMonSlots[2]);

    const LabMonBox& saveBox = *gLabMonSources[2].boxes[2];
    ASSERT_EQ(saveBox.count, 5);
    std::vector<int> kept;
    for (int i = 0; i < 5; ++i) {
        kept.push_back(saveBox.entries[i]->mon.mailNumber);
    }
    EXPECT_EQ(kept, (std::vector<int>{3, 0, 0, 30, 0})) << "the first keeps a shared number; 31 is out of range";
    std::vector<std::uint8_t> used(30, 0);
    // Mail number n is marked at index n - 1, so 3 and 30 set entries 2 and 29.
    used[2] = used[29] = 1;
    EXPECT_EQ(std::vector<std::uint8_t>(gLabMailUsed, gLabMailUsed + 30), used);
}

TEST_F(LabStorage, SavingWritesOnlyChangedBoxesAndMarksCartridgeCreaturesInItsBook) {
    PutCartridgeMon(0x21, 0, Creature(1));
    PutCartridgeMon(0x21, 1, Creature(2));
    PutSaveMon(0, Creature(2));
    Load();
    LabMonBox* cartridgeBox = gLabMonSources[1].boxes[0];
    LabMonBox* saveBox = gLabMonSources[2].boxes[0];
    // A second creature in the cartridge box, an egg and a species out of range with it.
    LabMonSlot* extra = &gLabMonSlots[10];
    extra->mon = Creature(2);
    // This flag makes the creature an egg, which must be written like the others but not entered
    // in the book.
    extra->mon.flags = 1;
    cartridgeBox->entries[1] = extra;
    LabMonSlot* odd = &gLabMonSlots[11];
    odd->mon = Creature(252);
    cartridgeBox->entries[2] = odd;
    cartridgeBox->count = 3;
    cartridgeBox->changed = 1;
    saveBox->entries[0]->mon.level = 77;
    saveBox->changed = 1;
    // Drops what was logged so far, so that the next check sees only the writes of the save.
    TakeCalls();
    EXPECT_EQ(LabStorage_SaveMons(), 3);
    // 33 is kind 0x21. The second cartridge box holds a creature too but is not marked, so no
    // write to group 1 may appear.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"write 33 0", "write 33 0", "write 33 0"}));
    EXPECT_EQ(Area(0x21, 0).size(), 3u);
    EXPECT_EQ(mDexSpecies, std::vector<std::int32_t>{1}) << "no egg, no species above 251";
    EXPECT_EQ(cartridgeBox->changed, 0);
    EXPECT_EQ(saveBox->changed, 0);
    MonRecord stored{};
    // Kind 17 is the game save's 0x11. Reading the entry back shows that the other changed box was
    // stored as well; its write goes past the cartridge and so is not in the log.
    ASSERT_EQ(Save_ReadEntry(17, 0, 0, &stored), 1);
    EXPECT_EQ(stored.species, 2);
    EXPECT_EQ(LabStorage_HasUnsavedMons(), 0);
}

TEST_F(LabStorage, ABoxWhoseRecordCannotBeOpenedKeepsItsMark) {
    PutCartridgeMon(0x20, 0, Creature(1));
    Load();
    gLabMonBoxes[0].changed = 1;
    // Changed only after loading, so the box has contents and a mark and just the write-back
    // fails.
    gLabMonSources[0].port = 4; // no such port: the stream does not open
    LabStorage_SaveMons();
    EXPECT_EQ(gLabMonBoxes[0].changed, 1);
    EXPECT_EQ(LabStorage_HasUnsavedMons(), 1);
}

TEST_F(LabStorage, APoolTooSmallLeavesTheStorageEmpty) {
    PutCartridgeMon(0x20, 0, Creature(1));
    MemPool* small = Pool_Create(4096, 0);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(LabStorage_LoadMons(small, &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, 3, kPort), 0);
    // The outputs must be null after a failed load, since the save and the unsaved check below
    // rely on that to see that there is nothing to do.
    EXPECT_EQ(gLabMonSources, nullptr);
    EXPECT_EQ(gLabMonBoxes, nullptr);
    EXPECT_EQ(LabStorage_SaveMons(), 0);
    EXPECT_EQ(LabStorage_HasUnsavedMons(), 0);

    // The item model needs less than the creature model, so it gets a smaller pool to fail in.
    // Every call after that has to cope with a missing store: no pair, a count and room of 0, and
    // no effect from adding or saving.
    MemPool* tiny = Pool_Create(512, 0);
    LabStorage_Load(tiny);
    EXPECT_EQ(gLabItemStore, nullptr);
    EXPECT_EQ(gLabItemRaw, nullptr);
    EXPECT_EQ(LabStorage_GetItemPair(0, 0), nullptr);
    EXPECT_EQ(LabStorage_GetItemCount(1), 0);
    EXPECT_EQ(LabStorage_GetRoom(10, 1, 0), 0);
    LabStorage_AddItem(10, 0);
    LabStorage_SaveChanged();
    EXPECT_EQ(LabStorage_HasUnsavedItems(), 0);
}

// ---- Items ---------------------------------------------------------------------------------------

TEST_F(LabStorage, TheBagBecomesOneListOfPocketsAndBackAgain) {
    MachinesAndPockets();
    std::vector<std::uint8_t> machines(57, 0);
    machines[0] = 2;
    machines[9] = 5;
    machines[56] = 1;
    const LabBagImage bag = Bag({{10, 3}, {11, 99}}, {{5, 4}}, machines, {7, 8});
    PutBag(bag);
    LabStorage_Load(mPool);
    ASSERT_NE(gLabItemStore, nullptr);
    // The pockets follow each other as items, balls, machines and keys. Only machines with a count
    // are listed, slot 9 with 5 becoming {200, 5}, and a key item gets the count 1 because the bag
    // stores none for it.
    EXPECT_EQ(ListPairs(0),
              (Pairs{{10, 3}, {11, 99}, {5, 4}, {191, 2}, {200, 5}, {247, 1}, {7, 1}, {8, 1}}));
    EXPECT_EQ(std::vector<int>(gLabItemStore->pocketCount, gLabItemStore->pocketCount + 4),
              (std::vector<int>{2, 1, 3, 2}));
    // Each start is the sum of the counts before it: 0, 2, 2 + 1 = 3 and 3 + 3 = 6.
    EXPECT_EQ(std::vector<int>(gLabItemStore->pocketStart, gLabItemStore->pocketStart + 4),
              (std::vector<int>{0, 2, 3, 6}));
    // Left uninitialised, and compared byte for byte below, so the conversion has to write the
    // whole image.
    LabBagImage back;
    LabStorage_ListToBag(gLabItemStore, &back);
    // The same image with the end marks behind each pocket.
    LabBagImage expected = bag;
    (&expected.items[0][0])[4] = 0xFF;
    (&expected.balls[0][0])[2] = 0xFF;
    // Keys take one byte each, so the mark after two of them is at index 2; the two item pairs
    // above put theirs at byte 4.
    expected.keys[2] = 0xFF;
    EXPECT_EQ(Bytes(&back, sizeof back), Bytes(&expected, sizeof expected));

    // A first-generation cartridge: only the item pocket, in either direction.
    UseGame(2);
    // Converts into a store of its own, because the loaded one with all four pockets is still
    // needed for the way back.
    LabItemRaw raw{};
    raw.bag = bag;
    LabItemStore store{};
    LabStorage_BagToList(&raw, &store);
    EXPECT_EQ(store.bagTotal, 2);
    // With a single pocket the later starts all lie at its end, here 2.
    EXPECT_EQ(store.pocketStart[3], 2);
    // The store still holds balls, machines and keys, but for this generation they must come out
    // as empty pockets.
    LabStorage_ListToBag(gLabItemStore, &back);
    EXPECT_EQ(back.ballCount, 0);
    EXPECT_EQ(back.balls[0][0], 0xFF);
    EXPECT_EQ(back.keyCount, 0);
    EXPECT_EQ(back.keys[0], 0xFF);
    EXPECT_EQ(std::vector<std::uint8_t>(back.machines, back.machines + 57), std::vector<std::uint8_t>(57, 0));
    EXPECT_EQ(back.itemCount, 2);
}

TEST_F(LabStorage, FullPocketsMakeTheRoundTripWithTheirEndMarksBehind) {
    MachinesAndPockets();
    // These counts fill each pocket to its last place.
    const Pairs items(20, {10, 1});
    const Pairs balls(12, {5, 2});
    const std::vector<std::uint8_t> keys(25, 7);
    const LabBagImage bag = Bag(items, balls, {}, keys);
    PutBag(bag);
    LabStorage_Load(mPool);
    ASSERT_NE(gLabItemStore, nullptr);
    EXPECT_EQ(std::vector<int>(gLabItemStore->pocketCount, gLabItemStore->pocketCount + 4),
              (std::vector<int>{20, 12, 0, 25}));
    LabBagImage back;
    LabStorage_ListToBag(gLabItemStore, &back);
    LabBagImage expected = bag;
    // In a full pocket no pair is left to hold the mark, so it falls into the byte behind.
    expected.itemEnd = expected.ballEnd = expected.keyEnd = 0xFF;
    EXPECT_EQ(Bytes(&back, sizeof back), Bytes(&expected, sizeof expected));
}

TEST_F(LabStorage, MachinesOutOfOrderAreKeptAndUnknownOnesDropped) {
    MachinesAndPockets();
    // Item 190 has the machine pocket's code, but the table starts at 191, so no slot belongs to
    // it.
    mCreatures.Item(190, {0, 0, 4});
    mCreatures.Lift();
    std::vector<std::uint8_t> machines(57, 0);
    machines[3] = 4;
    machines[20] = 9;
    PutBag(Bag({}, {}, machines, {}));
    LabStorage_Load(mPool);
    LabItemStore* store = gLabItemStore;
    const std::uint32_t s = store->pocketStart[LAB_POCKET_MACHINES];
    // The item screen swapped the two machines; a third pair names no machine of the table.
    std::swap(store->bagPairs[s][0], store->bagPairs[s + 1][0]);
    // The count moves together with the item, so slot 3 must still get 4 and slot 20 still 9: the
    // slot is found from the item and not from its place in the list.
    std::swap(store->bagPairs[s][1], store->bagPairs[s + 1][1]);
    const std::uint8_t stray[2] = {190, 3};
    LabStorage_InsertPair(0, stray, s + 2);
    LabBagImage back;
    LabStorage_ListToBag(store, &back);
    EXPECT_EQ(back.machines[3], 4);
    EXPECT_EQ(back.machines[20], 9);
    int counted = 0;
    for (const std::uint8_t c : back.machines) {
        counted += c != 0 ? 1 : 0;
    }
    // Just two counts are set, so the stray pair was left out and did not land in some other slot.
    EXPECT_EQ(counted, 2);
}

TEST_F(LabStorage, LoadingRemovesEmptyPairsAndKeepsThePocketsInStep) {
    MachinesAndPockets();
    // Pairs with a count of 0 stand at the front of a pocket, so removing them must also pull back
    // the starts of the pockets behind.
    PutBag(Bag({{10, 0}, {11, 2}}, {{5, 0}, {5, 3}}, {}, {7}));
    Area(0x22) = {{10, 1}, {11, 0}, {12, 5}};
    const std::uint8_t savePairs[][2] = {{40, 0}, {41, 7}};
    for (int i = 0; i < 2; ++i) {
        // Kind 18 is the game save's item storage; its group 1 becomes list 3, as group 0 becomes
        // list 2.
        ASSERT_EQ(Save_WriteEntry(18, 1, i, savePairs[i]), 1);
    }
    LabStorage_Load(mPool);
    EXPECT_EQ(ListPairs(0), (Pairs{{11, 2}, {5, 3}, {7, 1}}));
    // One item, one ball and no machines remain, so the machine and the key pocket both start at
    // 2.
    EXPECT_EQ(std::vector<int>(gLabItemStore->pocketStart, gLabItemStore->pocketStart + 4),
              (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(ListPairs(1), (Pairs{{10, 1}, {12, 5}}));
    EXPECT_EQ(ListPairs(3), (Pairs{{41, 7}}));
    // The place right behind the used pairs can be read and holds the end mark.
    EXPECT_EQ(LabStorage_GetItemPair(1, 2)[0], LAB_ITEM_END);
    EXPECT_EQ(gLabItemRaw->rawCount[0], 3) << "the raw copy keeps what was read";
    EXPECT_EQ(LabStorage_FindItemList(LabStorage_GetItemPair(3, 0)), 3u);
    // The list is found from the pair's address. 0 is the answer for an address in no list and
    // also the bag's own number, so the result alone does not tell the two apart.
    EXPECT_EQ(LabStorage_FindItemList(LabStorage_GetItemPair(1, 2)), 0u) << "past the used pairs";
    EXPECT_EQ(LabStorage_FindItemList(LabStorage_GetItemPair(0, 0)), 0u);
    EXPECT_EQ(LabStorage_GetItemPair(4, 0), nullptr);
}

TEST_F(LabStorage, RoomDependsOnThePocketAndTheStacksOfTheItem) {
    MachinesAndPockets();
    // 19 full stacks and one of 98 take all 20 places, so only the last stack has room, for one
    // more.
    Pairs items;
    for (int i = 0; i < 19; ++i) {
        items.push_back({11, 99});
    }
    items.push_back({10, 98});
    std::vector<std::uint8_t> machines(57, 0);
    machines[0] = 99;
    PutBag(Bag(items, {{5, 99}}, machines, {}));
    // Fills list 1 with 50 stacks of 97. Item 11 could take 49 * 2 = 98 more and item 10 only 2.
    for (int i = 0; i < 50; ++i) {
        Area(0x22).push_back({static_cast<std::uint8_t>(i < 49 ? 11 : 10), 97});
    }
    LabStorage_Load(mPool);
    struct Case {
        std::uint8_t id;
        std::uint16_t want;
        std::uint32_t list;
        std::uint16_t room;
    };
    // The room is capped at the amount wanted, so item 11 in list 1 gives 9 and not 98.
    const Case cases[] = {
        {10, 5, 0, 1},   // a full item pocket: what the stack of 98 can take
        {11, 5, 0, 0},   // all its stacks at 99
        {12, 5, 0, 0},   // not in the full pocket
        {5, 3, 0, 3},    // the ball pocket has room for a new pair
        {191, 4, 0, 0},  // the machine's stack is full
        {192, 4, 0, 4},  // a machine not yet in the bag
        {7, 2, 0, 2},    // the key pocket has room
        {11, 9, 1, 9},   // 49 stacks of 97 in a full list: room 98
        {10, 9, 1, 2},
        {12, 1, 1, 0},
        {40, 6, 2, 6},   // an empty game-save box
        {40, 6, 5, 0},   // no such list
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabStorage_GetRoom(c.id, c.want, c.list), c.room) << int{c.id} << " in list " << c.list;
    }
    // A first-generation bag counts all its pairs against 20.
    UseGame(3);
    // The bag has 22 pairs, more than 20, so no new pair fits and only stacks count: item 10 can
    // take one more, and item 5 is full at 99.
    EXPECT_EQ(LabStorage_GetRoom(10, 5, 0), 1);
    EXPECT_EQ(LabStorage_GetRoom(5, 5, 0), 0);
}

TEST_F(LabStorage, AddingFillsAStackOrInsertsANewPairInItsPocket) {
    MachinesAndPockets();
    std::vector<std::uint8_t> machines(57, 0);
    // Slots 0 and 5 are items 191 and 196, which leaves a gap for 193 to go between them.
    machines[0] = 1;
    machines[5] = 1;
    PutBag(Bag({{10, 99}}, {{5, 1}}, machines, {7}));
    LabStorage_Load(mPool);
    LabStorage_AddItem(10, 0); // the stack is full: a new pair at the end of the items
    LabStorage_AddItem(5, 0);  // onto the ball stack
    LabStorage_AddItem(193, 0); // a machine between the two
    LabStorage_AddItem(11, 0);
    EXPECT_EQ(ListPairs(0), (Pairs{{10, 99}, {10, 1}, {11, 1}, {5, 2}, {191, 1}, {193, 1}, {196, 1}, {7, 1}}));
    // The items grew from 1 to 3 and the machines from 2 to 3. An insertion must move the start of
    // every later pocket, here to 3, 4 and 7.
    EXPECT_EQ(std::vector<int>(gLabItemStore->pocketStart, gLabItemStore->pocketStart + 4),
              (std::vector<int>{0, 3, 4, 7}));
    EXPECT_EQ(gLabItemStore->changed[0], 1);
    // The first call makes a new pair and the second adds to it, so one pair with 2 is left.
    LabStorage_AddItem(40, 3);
    LabStorage_AddItem(40, 3);
    EXPECT_EQ(ListPairs(3), (Pairs{{40, 2}}));
    // 250 sorts behind all the machines, so its place is the end of their pocket, 4 + 3 = 7,
    // counted from the start of the whole bag list.
    EXPECT_EQ(LabStorage_MachineInsertPos(250), 7);

    // The first generation appends at the end of its one pocket.
    UseGame(1);
    // The list still has the pairs of all four pockets. The stack of item 5 at index 3 is found
    // and raised, while item 12 has none and goes behind the last pair.
    LabStorage_AddItem(5, 0);
    EXPECT_EQ(ListPairs(0)[3], (std::vector<std::uint8_t>{5, 3}));
    LabStorage_AddItem(12, 0);
    EXPECT_EQ(ListPairs(0).back(), (std::vector<std::uint8_t>{12, 1}));
}

TEST_F(LabStorage, ChangedListsAreWrittenBackAndAListThatCannotBeKeepsItsMark) {
    MachinesAndPockets();
    PutBag(Bag({{10, 1}}, {}, {}, {}));
    LabStorage_Load(mPool);
    // Marks one list of each kind: the bag, the cartridge's item storage and a box of the game
    // save.
    LabStorage_AddItem(11, 0);
    LabStorage_AddItem(12, 1);
    LabStorage_AddItem(40, 2);
    LabStorage_SaveChanged();
    EXPECT_EQ(LabStorage_HasUnsavedItems(), 0);
    LabBagImage written;
    // The bag is written over its old entry and not added as a second one.
    ASSERT_EQ(Area(0x23).size(), 1u);
    std::memcpy(&written, Area(0x23)[0].data(), sizeof written);
    EXPECT_EQ(written.itemCount, 2);
    EXPECT_EQ(written.items[1][0], 11);
    EXPECT_EQ(Area(0x22), (Pairs{{12, 1}}));
    std::uint8_t pair[2] = {};
    ASSERT_EQ(Save_ReadEntry(18, 0, 0, pair), 1);
    EXPECT_EQ(pair[0], 40);

    // Changed after a successful save, so only the two additions below are pending.
    gLabCartridgeCard.port = 4; // the cartridge lists' streams do not open
    LabStorage_AddItem(13, 1);
    LabStorage_AddItem(41, 3);
    // List 1 fails before list 3 is reached, and the save must carry on: list 3 is stored and
    // loses its mark, while list 1 keeps its own for a later try.
    LabStorage_SaveChanged();
    EXPECT_EQ(gLabItemStore->changed[1], 1);
    EXPECT_EQ(gLabItemStore->changed[3], 0);
    EXPECT_EQ(LabStorage_HasUnsavedItems(), 1);
}

} // namespace
} // namespace KorvaneTest
