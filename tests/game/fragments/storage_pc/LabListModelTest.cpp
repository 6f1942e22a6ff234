// The creature list model over creatures loaded from a cartridge and the game save of the test's
// own, with synthetic species rows, list orders and rule sets: candidates, each grouping, each sort
// key in both directions, the rebuild that keeps the cursor and the saved grouping.

#include "../storage_library/StorageFixture.h"

#include "game/core/BattleRules.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Checks which creatures the list model lets in and the order it puts them in, mostly by comparing
// short strings of one-letter tags. The fixture fills species, order and rule tables, loads
// creatures through cartridge and save storage, and builds the list from them; tests then mark
// boxes as listed, set a grouping or sort key and rebuild. A second fixture loads forty numbered
// creatures to follow the cursor through rebuilds, a lost creature and a restored grouping. The
// tables and the list state are globals that the destructor resets.
constexpr std::uint8_t kEgg = 1;

// The initialisers are positional, so the field order matters. Everything after the moves has a
// default, which lets a test write just {'s', 9, 1, {33}}.
struct ListMon {
    char tag;
    std::uint8_t species;
    std::uint8_t level;
    std::vector<std::uint8_t> moves;
    std::uint8_t flags = 0;
    std::uint16_t dv = 0;
    std::uint8_t held = 0;
    std::uint8_t virus = 0;
    std::uint16_t trainerId = 0;
    std::uint8_t friendship = 0;
    const char* nickname = "";
    const char* trainer = "";
};

// The party: A B E D F G. A: shiny, mail, infected; B: cured; E: no valid species; D: an egg; F: a
// first-generation species with a later move; G: ties with B on level.
const ListMon kParty[] = {
    {'A', 1, 10, {33, 45}, 0, 0x2AAA, 181, 0x01, 500, 49, "bob", "RED"},
    {'B', 4, 50, {33}, 0, 0, 10, 0x10, 100, 50, "Bob", "ash"},
    {'E', CREATURE_NO_SPECIES, 20, {33}, 0, 0, 0, 0, 300, 250, "BOBBY", "Ash"},
    {'D', 1, 5, {33}, kEgg, 0, 10, 0, 700, 10, "Al", "AAA"},
    {'F', 25, 100, {33, 200}, 0, 0, 181, 0, 200, 120, "Bo", "Gary"},
    {'G', 4, 50, {33}, 0, 0, 0, 0, 100, 99, "bob", "RED"},
};
// Cartridge box 0: C, a species beyond the first generation.
const ListMon kBoxMon = {'C', 152, 30, {200}, 0, 0, 0, 0, 1, 0, "C", "C"};

class LabListModel : public StorageTest {
  protected:
    LabListModel() {
        // Types, gender ratios (0 male, 254 female, 255 none) and dex numbers.
        SpeciesRow(1, 12, 3, 0, 7);
        SpeciesRow(4, 10, 10, 254, 3);
        SpeciesRow(25, 13, 13, 0, 5);
        SpeciesRow(152, 12, 12, 255, 9);
        // The tables are indexed by id minus one, and a smaller position sorts earlier. The
        // resulting species order is egg 5, species 4, 25, 1, and last the creature with no valid
        // species at 40.
        gListSpeciesPosition[1 - 1] = 30;
        gListSpeciesPosition[4 - 1] = 10;
        gListSpeciesPosition[25 - 1] = 20;
        gListSpeciesPosition[CREATURE_NO_SPECIES - 1] = 40;
        gListSpeciesPosition[CREATURE_EGG_SPECIES - 1] = 5;
        gListItemPosition[181 - 1] = 50;
        gListItemPosition[10 - 1] = 20;
    }
    ~LabListModel() override {
        LabList_ResetForTests();
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
        std::memset(gListSpeciesPosition, 0, sizeof gListSpeciesPosition);
        std::memset(gListItemPosition, 0, sizeof gListItemPosition);
        // One test puts the address of a local rule set into this table, so the pointers must be
        // dropped before another test can follow them.
        std::fill(std::begin(gBattleRulesTable), std::end(gBattleRulesTable), nullptr);
    }

    static void SpeciesRow(int species, std::uint8_t t1, std::uint8_t t2, std::uint8_t ratio, std::uint8_t dex) {
        SpeciesData& row = gSpeciesData[species - 1];
        row.type1 = t1;
        row.type2 = t2;
        row.genderRatio = ratio;
        row.dexNumber = dex;
    }

    static MonRecord Make(const ListMon& m) {
        MonRecord mon = Creature(m.species, m.held, m.moves);
        mon.level = m.level;
        mon.flags = m.flags;
        mon.dvWord = m.dv;
        mon.virus = m.virus;
        mon.trainerId = m.trainerId;
        mon.friendship = m.friendship;
        // strncpy fills the rest of the field with zeros, so the short names used here end
        // properly and TagOf can compare them with strcmp.
        std::strncpy(reinterpret_cast<char*>(mon.nickname), m.nickname, sizeof mon.nickname);
        std::strncpy(reinterpret_cast<char*>(mon.trainerName), m.trainer, sizeof mon.trainerName);
        // The tag stays readable in the first stat.
        mon.maxHp = static_cast<std::uint16_t>(m.tag);
        return mon;
    }

    // The party and box creature loaded, the list loaded, its table set up as the list screen does.
    void Load(bool withBoxMon = true) {
        // All six go to the party in table order, and that order is what an unsorted list shows:
        // ABEDFG.
        for (const ListMon& m : kParty) {
            PutCartridgeMon(0x20, 0, Make(m));
        }
        if (withBoxMon) {
            PutCartridgeMon(0x21, 0, Make(kBoxMon));
        }
        LoadList();
    }
    void LoadList() {
        // The order counts: the creatures are loaded into their slots first, the list builds its
        // entries from them, and the list control takes its row count from those entries.
        LabPc_LoadMons(mPool);
        LabList_Load(mPool);
        LabLib_ListInit(&gLabList, gLabListCount, LAB_LIST_VISIBLE_ROWS, 147, 20, 10, 8, 56, 56, 0xF0C, 70);
    }

    static char TagOf(const LabMonSlot* slot) {
        for (const ListMon& m : kParty) {
            // The nickname alone is not enough, since A and G are both "bob"; the trainer ids 500
            // and 100 tell them apart. B shares id 100 with G but is "Bob", and strcmp minds the
            // case.
            if (std::strcmp(reinterpret_cast<const char*>(slot->mon.nickname), m.nickname) == 0 &&
                slot->mon.trainerId == m.trainerId) {
                return m.tag;
            }
        }
        return slot->mon.species == kBoxMon.species ? 'C' : '?';
    }
    static std::string Entries() {
        std::string tags;
        for (std::uint16_t i = 0; i < gLabListCount; ++i) {
            tags += TagOf(gLabListEntries[i]);
        }
        return tags;
    }
    // Searches the loaded slots, not the entries, so it also finds a creature that the list
    // currently hides. It returns null when no slot has the tag.
    static LabMonSlot* Tagged(char tag) {
        for (std::int32_t i = 0; i < gLabMonCount; ++i) {
            if (TagOf(&gLabMonSlots[i]) == tag) {
                return &gLabMonSlots[i];
            }
        }
        return nullptr;
    }
    // Lists every box of the cartridge.
    static void ListCartridgeBoxes() {
        // This only sets the flags; the entries change at the next LabList_BuildEntries or
        // LabList_Rebuild.
        for (std::uint32_t b = 0; b < gLabMonSources[1].boxCount; ++b) {
            gLabMonSources[1].boxes[b]->listed = 1;
        }
    }
};

TEST_F(LabListModel, OnlyListedBoxesAndCompatibleCreaturesAreEntries) {
    Load();
    // The creature with no valid species and the egg are entries too; it is certain groupings and
    // sorts that treat them apart.
    EXPECT_EQ(Entries(), "ABEDFG") << "only the party until boxes are listed";
    EXPECT_EQ(gLabPcCurrentMon, gLabListEntries[0]);
    EXPECT_EQ(gLabListState.virusSeen, 1);
    EXPECT_EQ(gLabListState.genderChoices[0], 1);
    EXPECT_EQ(gLabListState.genderChoices[2], 0);
    EXPECT_EQ(LabList_IsPlain(), 1);

    ListCartridgeBoxes();
    LabList_BuildEntries(0);
    EXPECT_EQ(Entries(), "ABEDFGC");

    // A released creature has left its box, even though it remembers it.
    LabMon_Release(Tagged('B'));
    LabList_BuildEntries(0);
    EXPECT_EQ(Entries(), "AEDFGC");
}

TEST_F(LabListModel, AFirstGenerationCartridgeShowsOnlyCreaturesThatFitIt) {
    UseGame(1);
    MonRecord healthy = Make(kParty[1]);
    // B normally carries a cured virus. It is cleared here so that the only virus left is on C,
    // and virusSeen staying 0 shows that a creature that does not fit is not counted.
    healthy.virus = 0;
    PutCartridgeMon(0x20, 0, healthy);
    PutCartridgeMon(0x20, 0, Make(kParty[4]));
    MonRecord infected = Make(kBoxMon);
    infected.virus = 0x01;
    PutCartridgeMon(0x21, 0, infected);
    LoadList();
    ListCartridgeBoxes();
    LabList_BuildEntries(0);
    EXPECT_EQ(Entries(), "B") << "F knows a later move, C is a later species";
    EXPECT_EQ(gLabListState.virusSeen, 0) << "only the incompatible C is infected";
}

TEST_F(LabListModel, EachGroupingBitPassesItsCreatures) {
    Load();
    ListCartridgeBoxes();
    BattleRules cup{};
    // The allowed set is indexed by species minus one, so these two bits admit species 4 and 25:
    // B, G and F.
    Bitset_Set(cup.allowedSpecies, 4 - 1, 1);
    Bitset_Set(cup.allowedSpecies, 25 - 1, 1);
    gBattleRulesTable[7] = &cup;
    BattleRules registered{};
    Bitset_Set(registered.allowedSpecies, 1 - 1, 1);
    ASSERT_EQ(Save_WriteEntry(24, 0, 0, &registered), 1);
    Save_SealRecord(24, 0);
    // The list was loaded before the registered rules were in the save, so it has to be loaded
    // again to pick them up.
    LabList_Load(mPool);
    ASSERT_EQ(gLabListRules->registeredCount, 1);

    // Two creatures need care when a case is added. The egg D is species 1 like A, yet passes only
    // as an egg, as having no gender or as not movable. E has no valid species and fails the
    // level, type and species cases, but the move cases accept it.
    struct Case {
        const char* name;
        std::uint32_t bit;
        std::function<void(LabListFilter&)> set;
        // No sort key is set, so the tags come in storage order, with C from the box at the end.
        const char* passing;
    };
    // The bounds 40 and 20 are taken as the range 20 to 40: C at level 30 passes, and E at level
    // 20 is kept out by its species. Two chosen moves or types must both be present, so 33 with 45
    // leaves A alone, while no choice at all lets through whatever the grouping can judge. Mail
    // means item 181, held by A and F.
    const Case cases[] = {
        {"levels in either order", LAB_GROUP_LEVEL, [](LabListFilter& f) { f.levelLow = 40, f.levelHigh = 20; }, "C"},
        {"both moves", LAB_GROUP_MOVES, [](LabListFilter& f) { f.moves[0] = 33, f.moves[1] = 45; }, "A"},
        {"one move", LAB_GROUP_MOVES, [](LabListFilter& f) { f.moves[0] = 33; }, "ABEFG"},
        {"no move", LAB_GROUP_MOVES, [](LabListFilter&) {}, "ABEFGC"},
        {"one type", LAB_GROUP_TYPE, [](LabListFilter& f) { f.types[0] = 12; }, "AC"},
        {"two types", LAB_GROUP_TYPE, [](LabListFilter& f) { f.types[0] = 3, f.types[1] = 12; }, "A"},
        {"no type", LAB_GROUP_TYPE, [](LabListFilter&) {}, "ABFGC"},
        {"type pair reversed", LAB_GROUP_TYPE_PAIR, [](LabListFilter& f) { f.typePair[0] = 3, f.typePair[1] = 12; }, "A"},
        {"species", LAB_GROUP_SPECIES, [](LabListFilter& f) { f.species = 1; }, "A"},
        {"eggs", LAB_GROUP_SPECIES, [](LabListFilter& f) { f.species = LAB_LIST_EGGS; }, "D"},
        {"standard cup", LAB_GROUP_CUP, [](LabListFilter& f) { f.cup = 1; }, "BFG"},
        {"registered rules", LAB_GROUP_CUP, [](LabListFilter& f) { f.cup = 3; }, "A"},
        {"missing rules", LAB_GROUP_CUP, [](LabListFilter& f) { f.cup = 4; }, ""},
        {"male", LAB_GROUP_GENDER, [](LabListFilter& f) { f.gender = 1; }, "AF"},
        {"female", LAB_GROUP_GENDER, [](LabListFilter& f) { f.gender = 2; }, "BG"},
        {"no gender", LAB_GROUP_GENDER, [](LabListFilter& f) { f.gender = 0; }, "EDC"},
        {"shiny", LAB_GROUP_SHINY, [](LabListFilter&) {}, "A"},
        {"infected", LAB_GROUP_VIRUS, [](LabListFilter& f) { f.virus = 1; }, "A"},
        {"cured", LAB_GROUP_VIRUS, [](LabListFilter& f) { f.virus = 2; }, "B"},
        {"other virus value", LAB_GROUP_VIRUS, [](LabListFilter& f) { f.virus = 0; }, ""},
        {"movable", LAB_GROUP_TRANSFER, [](LabListFilter& f) { f.transferClass = 0; }, "ABG"},
        {"after forgetting", LAB_GROUP_TRANSFER, [](LabListFilter& f) { f.transferClass = 1; }, "F"},
        {"not movable", LAB_GROUP_TRANSFER, [](LabListFilter& f) { f.transferClass = 2; }, "EDC"},
        {"holds mail", LAB_GROUP_MAIL, [](LabListFilter&) {}, "AF"},
    };
    for (const Case& c : cases) {
        // A reset keeps the other values; each case starts from a clean record.
        gLabListState.filter = LabListFilter{};
        LabList_ResetFilter();
        c.set(gLabListState.filter);
        // The value set above has no effect until its grouping bit is switched on.
        LabList_SetFilterBits(c.bit, 1);
        LabList_Rebuild();
        EXPECT_EQ(Entries(), c.passing) << c.name;
    }
}

TEST_F(LabListModel, SortKeysInBothDirections) {
    Load(false);
    struct Case {
        std::int32_t key;
        const char* ascending;
        const char* descending;
    };
    // Key 1 sorts by level, and B and G, both at 50, keep their order in either direction, with E
    // and D behind the rest. Key 13 goes by bands of friendship: B at 50 and G at 99 count as
    // equal, while A at 49 falls below them. Several keys give the same order both ways, so the
    // direction does not apply to them.
    const Case cases[] = {
        {0, "ABEDFG", "ABEDFG"},   {1, "ABGFED", "FBGAED"},   {8, "ABGFED", "ABGFED"},
        {9, "BGFAED", "BGFAED"},   {11, "BGFEAD", "BGFEAD"},  {12, "DBGFAE", "DBGFAE"},
        {13, "ABGFED", "EFBGAD"},  {14, "DFBAGE", "DFBAGE"},  {15, "EBFAGD", "EBFAGD"},
        {16, "BAFEDG", "BAFEDG"},  {17, "ABGFED", "FBGAED"},
    };
    // In key 14 "Bob" comes before the two "bob", so names that differ only in case still have a
    // fixed order. Key 15 puts the egg last although its trainer AAA would come first, and key 16
    // puts D behind the holders although it carries item 10.
    for (const Case& c : cases) {
        LabList_SetSortAndApply(c.key, 1);
        EXPECT_EQ(Entries(), c.ascending) << "key " << c.key;
        // Goes back to storage order before the next sort. Equal creatures keep the order they
        // come in with, so the expected strings hold only from this starting point.
        LabList_BuildEntries(0);
        LabList_SetSortAndApply(c.key, 0);
        EXPECT_EQ(Entries(), c.descending) << "key " << c.key << " descending";
        LabList_BuildEntries(0);
    }
}

TEST_F(LabListModel, StatKeysSortByTheirOwnStat) {
    Load(false);
    // Key 2..7: maximum HP, attack, defence, special attack, special defence, speed.
    const auto field = [](MonRecord& m, std::int32_t key) -> std::uint16_t& {
        // The record keeps speed third, while the keys put it last. Key 5 therefore reads
        // stats[3], key 6 stats[4] and key 7 stats[2].
        static constexpr int kStats[] = {0, 1, 3, 4, 2};
        return key == 2 ? m.maxHp : m.stats[kStats[key - 3]];
    };
    // The reverse of the storage order of these four, so a sort that does nothing would fail.
    const char order[] = "GFBA";
    for (std::int32_t key = 2; key <= 7; ++key) {
        for (std::int32_t other = 2; other <= 7; ++other) {
            for (int rank = 0; rank < 4; ++rank) {
                MonRecord& mon = Tagged(order[rank])->mon;
                // Ranked in this key's stat, reversed in every other.
                field(mon, other) = static_cast<std::uint16_t>(other == key ? 10 + rank : 40 - rank);
            }
        }
        LabList_BuildEntries(0);
        LabList_SetSortAndApply(key, 1);
        EXPECT_EQ(Entries(), "GFBAED") << "key " << key;
        LabList_SetSortAndApply(key, 0);
        EXPECT_EQ(Entries(), "ABFGED") << "key " << key << " descending";
    }
}

TEST_F(LabListModel, StoragePlaceListsThePartyThenCartridgeThenSaveBoxes) {
    // The four are stored in the reverse of the expected order, and their species numbers 6 to 9
    // stand for the place each should take.
    PutSaveMon(0, Make({'s', 9, 1, {33}}));
    PutCartridgeMon(0x21, 1, Make({'2', 8, 1, {33}}));
    PutCartridgeMon(0x21, 0, Make({'1', 7, 1, {33}}));
    PutCartridgeMon(0x20, 0, Make({'p', 6, 1, {33}}));
    LoadList();
    for (LabMonSource* s = gLabMonSources; s < gLabMonSources + LAB_MON_SOURCES; ++s) {
        for (std::uint32_t b = 0; b < s->boxCount; ++b) {
            s->boxes[b]->listed = 1;
        }
    }
    LabList_BuildEntries(0);
    // Turns the entries round, so the order checked below has to come from the sort and not from
    // the build.
    std::reverse(gLabListEntries, gLabListEntries + gLabListCount);
    LabList_SetSortAndApply(LAB_SORT_PLACE, 1);
    std::vector<int> species;
    for (std::uint16_t i = 0; i < gLabListCount; ++i) {
        species.push_back(gLabListEntries[i]->mon.species);
    }
    EXPECT_EQ(species, (std::vector<int>{6, 7, 8, 9}));
}

// Twenty creatures in each of two cartridge boxes behind the party, numbered by their level.
class LabListRebuild : public LabListModel {
  protected:
    void LoadMany() {
        for (std::uint8_t i = 0; i < 40; ++i) {
            // i / 20 puts the first twenty in box 0 and the rest in box 1. Levels run from 1 to
            // 40, so in the unsorted list the entry at index i has level i + 1.
            PutCartridgeMon(0x21, i / 20, Make({'n', 7, static_cast<std::uint8_t>(i + 1), {33}}));
        }
        LoadList();
        ListCartridgeBoxes();
        LabList_Rebuild();
        // The list control was set up before the boxes were listed, so its row count must be
        // brought up to the forty entries before a test moves the cursor.
        LabLib_ListSetCount(&gLabList, gLabListCount, LAB_LIST_VISIBLE_ROWS);
    }
    static int Level(std::int32_t index) { return gLabListEntries[index]->mon.level; }
};

TEST_F(LabListRebuild, TheCursorRowKeepsItsCreature) {
    LoadMany();
    ASSERT_EQ(gLabListCount, 40);
    LabLib_ListSetCursor(&gLabList, 15, 20);
    // The rebuild follows the current creature and not the row number, so both are set to the same
    // entry.
    gLabPcCurrentMon = gLabListEntries[20];
    ASSERT_EQ(Level(20), 21);

    // From the highest level down, level 21 lands at index 40 - 21 = 19. The cursor was 20 - 15 =
    // 5 rows below the top, so the top has to become 14.
    LabList_SetSort(LAB_SORT_LEVEL, 0);
    EXPECT_EQ(LabList_Rebuild(), 1);
    EXPECT_EQ(gLabList.selected, 19) << "level 21 of 40, from the top";
    EXPECT_EQ(gLabList.selected - gLabList.top, 5) << "on the same row";
    EXPECT_EQ(gLabListEntries[gLabList.selected], gLabPcCurrentMon);
    EXPECT_EQ(gLabListState.hiddenReason, 0);

    // Dropped by the level grouping: the cursor stays at its place, the reason is that grouping.
    gLabListState.filter.levelLow = 1;
    gLabListState.filter.levelHigh = 20;
    LabList_SetFilterBits(LAB_GROUP_LEVEL, 1);
    // The result is 0 because the current creature, at level 21, was an entry and falls outside 1
    // to 20. Twenty entries remain, so index 19 is still valid as the last of them.
    EXPECT_EQ(LabList_Rebuild(), 0);
    EXPECT_EQ(gLabListState.hiddenReason, LAB_GROUP_LEVEL);
    EXPECT_EQ(gLabListCount, 20);
    EXPECT_EQ(gLabList.selected, 19) << "the same place";
}

TEST_F(LabListRebuild, HiddenReasonNamesTheFirstCause) {
    LoadMany();
    // Index 3 is level 4, which passes the range 1 to 10 and so reaches the second grouping.
    gLabPcCurrentMon = gLabListEntries[3];
    // Level first, mail second: the creature without mail goes at the mail grouping.
    gLabListState.filter.levelLow = 1;
    gLabListState.filter.levelHigh = 10;
    LabList_SetFilterBits(LAB_GROUP_LEVEL | LAB_GROUP_MAIL, 1);
    EXPECT_EQ(LabList_Rebuild(), 0);
    EXPECT_EQ(gLabListState.hiddenReason, LAB_GROUP_MAIL);
    EXPECT_EQ(gLabListCount, 0);

    // The level grouping empties the list: its bit, and no later grouping runs.
    gLabListState.filter.levelLow = 200;
    gLabListState.filter.levelHigh = 200;
    // The list was already empty, so this rebuild loses nothing and returns 1, even though the
    // creature is still hidden and the reason changes.
    EXPECT_EQ(LabList_Rebuild(), 1) << "the creature was no entry before";
    EXPECT_EQ(gLabListState.hiddenReason, LAB_GROUP_LEVEL);

    // A creature of a box that is no longer listed is no candidate at all.
    LabList_SetFilterBits(0x7FF, 0);
    // The first creature of box 1, level 21. Taking its box off the list leaves the twenty of box
    // 0.
    gLabPcCurrentMon = gLabMonSources[1].boxes[1]->entries[0];
    gLabMonSources[1].boxes[1]->listed = 0;
    LabList_Rebuild();
    EXPECT_EQ(gLabListState.hiddenReason, LAB_HIDDEN_NOT_LISTED);
    EXPECT_EQ(gLabListCount, 20);
}

TEST_F(LabListRebuild, RestoringPutsTheSavedRowBack) {
    LoadMany();
    gLabListMarkRedraw = 0;
    // With nothing saved the call must leave the redraw mark alone.
    LabList_RestoreGrouping();
    EXPECT_EQ(gLabListMarkRedraw, 0) << "nothing saved, nothing restored";

    gLabListState.filter.levelLow = 5;
    gLabListState.filter.levelHigh = 40;
    LabList_SetFilterBits(LAB_GROUP_LEVEL, 1);
    LabList_SetSort(LAB_SORT_LEVEL, 0);
    LabList_Rebuild();
    // Levels 40 down to 5 are listed, so index 13 is level 27, three rows below the top at 10.
    LabLib_ListSetCursor(&gLabList, 10, 13);
    LabList_SaveGrouping();
    EXPECT_EQ(gLabListState.hasSaved, 1);
    EXPECT_EQ(gLabListMarkRedraw, 2);

    // Another grouping and another row, and creatures moved meanwhile.
    gLabListMarkRedraw = 0;
    LabList_ResetFilterAndSort();
    // No creature here holds mail, so the list passes through empty before it is filled again, and
    // the old row cannot survive by chance.
    LabList_SetFilterBits(LAB_GROUP_MAIL, 1);
    LabList_Rebuild();
    LabList_ResetFilterAndSort();
    LabList_Rebuild();
    LabLib_ListSetCursor(&gLabList, 0, 2);
    // The list is back in storage order, so index 30 is level 31, a creature that stood above the
    // saved row.
    LabMon_Release(gLabListEntries[30]);

    LabList_RestoreGrouping();
    EXPECT_EQ(gLabListState.filter.bits, LAB_GROUP_LEVEL);
    EXPECT_EQ(gLabListState.sortKey, LAB_SORT_LEVEL);
    EXPECT_EQ(gLabListState.sortAscending, 0);
    // The row comes back by number and not by creature: with level 31 gone, level 27 has moved up
    // to index 12, yet the cursor returns to 13.
    EXPECT_EQ(gLabList.top, 10);
    EXPECT_EQ(gLabList.selected, 13);
    // A saved grouping is good for one restore; the flag is cleared once it has been used.
    EXPECT_EQ(gLabListState.hasSaved, 0);
    EXPECT_EQ(gLabListState.restoring, 0);
    EXPECT_EQ(gLabListMarkRedraw, 2);
    EXPECT_EQ(Level(0), 40);
}

} // namespace
} // namespace KorvaneTest
