/*
 * Takes the one current match session through its life: creation on a tagged heap, the passing of
 * teams, names and flags between its blocks, and the saving and resuming of a series. The session
 * functions take no session argument but work on the current record, so a test creates one first
 * and then calls setters before the builder that reads them. Entry teams are kept by slot and
 * round teams by player, with the slot map translating between them. Many checks use raw byte
 * offsets because the layout of these records is part of what is tested, so moving a field breaks
 * them even if the names still compile.
 */
#include "game/core/MatchSession.h"

#include "../GameFixtures.h"

#include "game/core/BattleMode.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kHandler = GAME_TAG('b', 't', 'p', 'c');

// Views a record as raw bytes, for checks on where a field lies and not just on its value.
const std::uint8_t* Bytes(const void* p) {
    return static_cast<const std::uint8_t*>(p);
}

// Gives each test a fresh 1 MiB heap, an open heap tag and a rules table whose entries point at
// the fixture's own mRules. A test can therefore tell which rule set was chosen by comparing
// addresses.
class MatchSessions : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < BATTLE_RULE_SETS; ++i) {
            mRules[i] = BattleRules{};
            mRules[i].value60 = static_cast<std::int16_t>(i);
            gBattleRulesTable[i] = &mRules[i];
        }
        Heap_PushTag(kHandler);
    }
    void TearDown() override {
        // Runs while mHeap still exists, since members are destroyed after TearDown. The session
        // lives on that heap and must be let go first.
        MatchSession_Clear();
        GameFlow_ClearContinuePending();
        GameFlow_SetEntryFlag(0);
        GameFlow_SetEntryValue(0);
        // The table holds pointers into this fixture, which would dangle once it is destroyed.
        std::memset(gBattleRulesTable, 0, sizeof gBattleRulesTable);
    }

    // The species serves as a label: tests give each monster its own number and then look for
    // where that number ends up.
    static MonRecord Mon(std::uint8_t species, std::uint8_t level = 10) {
        MonRecord mon{};
        mon.species = species;
        mon.level = level;
        return mon;
    }

    TestHeap mHeap{1 << 20};
    BattleRules mRules[BATTLE_RULE_SETS];
};

TEST_F(MatchSessions, WithoutARecordEveryAccessorAnswersNoneAndDoesNothing) {
    ASSERT_EQ(MatchSession_Get(), nullptr);
    MatchSession_SetMode(3);
    MatchSession_SetRoom(4);
    MatchSession_SetKind(2);
    MatchSession_SetRow(1);
    MatchSession_SetFlags(7);
    MatchSession_SetCategory(5);
    MatchSession_SetPlayers(0, 1, 2, 3);
    const std::int32_t word = 5;
    MatchSession_SetSideWord(0, &word);
    MatchSession_SetPlayerName(0, "X", 1, 2);
    MatchSession_ClearEntry();
    struct Case {
        const char* what;
        std::int32_t value, none;
    };
    // The getters run while this table is built, after the setters above, so a setter that left
    // something behind would show. What stands for none differs: 0xFFFF for the mode, -1 for
    // indices, 0 for counts and flags.
    const Case cases[] = {
        {"mode", MatchSession_GetMode(), 0xFFFF},     {"room", MatchSession_GetRoom(), 0},
        {"kind", MatchSession_GetKind(), -1},         {"row", MatchSession_GetRow(), -1},
        {"category", MatchSession_GetCategory(), -1}, {"table", MatchSession_GetTable(), -1},
        {"row count", MatchSession_GetRowCount(), 0}, {"last row", MatchSession_IsLastRow(), 0},
        {"flags", MatchSession_TestFlags(0xFFFF), 0}, {"flag 0", MatchSession_GetFlag0(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.none) << c.what;
    }
    EXPECT_EQ(MatchSession_GetBattleSetup(), nullptr);
    EXPECT_EQ(MatchSession_BuildEntryRecord(), nullptr);
    EXPECT_EQ(MatchSession_BuildOrderRecord(), nullptr);
    EXPECT_EQ(MatchSession_BuildPreRound(), nullptr);
    EXPECT_EQ(MatchSession_BuildPostRound(), nullptr);
    EXPECT_EQ(MatchSession_BuildBattleSetup(), nullptr);
    EXPECT_EQ(MatchSession_BuildCupSelectArgs(1), nullptr);
    EXPECT_EQ(MatchSession_BuildCastleArgs(1, 2, 3, 4, 5, 6), nullptr);
    EXPECT_EQ(MatchSession_AllocWorkBlock(), nullptr);
    EXPECT_EQ(MatchSession_AttachAcademy(nullptr), nullptr);
    EXPECT_EQ(MatchSession_CreateEventRecord(), nullptr);
    ContinueHeader header{};
    MonRecord members[6] = {};
    // -1 means there is no record, which keeps it apart from 0, a team without members.
    EXPECT_EQ(MatchSession_BuildContinue(0, 0, &header, members), -1);
    // These return nothing; reaching the end of the test without a record is the check.
    MatchSession_StoreEntryTeams();
    MatchSession_StoreResultTeams(nullptr, 1);
    MatchSession_SaveContinue(1, 2);
    MatchSession_LoadContinue(&header, members);
}

TEST_F(MatchSessions, ANewRecordHasTheInitialValuesAndItsFiveZeroedBlocks) {
    MatchSession* s = MatchSession_CreateSimple(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(MatchSession_Get(), s);
    EXPECT_EQ(s->mode, 0xFFFF);
    EXPECT_EQ(s->room, 0);
    EXPECT_EQ(s->flags, 0);
    EXPECT_EQ(s->kind, -1);
    for (std::uint8_t player : s->players) {
        EXPECT_EQ(player, MATCH_PLAYER_NONE);
    }
    EXPECT_EQ(s->table, -1);
    EXPECT_EQ(s->row, 0);
    EXPECT_EQ(s->category, -1);
    EXPECT_EQ(s->academy, nullptr);
    EXPECT_EQ(s->event, nullptr);
    EXPECT_EQ(s->credits, nullptr);
    ASSERT_NE(s->setup, nullptr);
    ASSERT_NE(s->teamPair, nullptr);
    ASSERT_NE(s->entry, nullptr);
    ASSERT_NE(s->order, nullptr);
    ASSERT_NE(s->round, nullptr);
    // The blocks are probed at high offsets, so that a clear that stops short is noticed.
    EXPECT_EQ(Bytes(s->setup)[2535], 0);
    EXPECT_EQ(Bytes(s->teamPair)[1167], 0);
    EXPECT_EQ(Bytes(s->order)[2223], 0);
    EXPECT_EQ(Bytes(s->entry)[2363], 0);
    for (int i = 2364; i < 2368; ++i) {
        EXPECT_EQ(Bytes(s->entry)[i], 0xFF) << i;
    }
    EXPECT_EQ(Bytes(s->round)[116], 0xFF) << "no player's own picture";
    // A new record starts at row 0, whereas without a record the same getter answers -1.
    EXPECT_EQ(MatchSession_GetRow(), 0);
    MatchSession_Clear();
    EXPECT_EQ(MatchSession_Get(), nullptr);
    EXPECT_EQ(MatchSession_GetMode(), 0xFFFF);
}

TEST_F(MatchSessions, AFullHeapGivesNoRecordAndMissingBlocksGiveNoBuilders) {
    {
        // Too small even for the record itself. The inner scope ends this heap before the next one
        // is made.
        TestHeap tiny(160);
        EXPECT_EQ(MatchSession_CreateSimple(0), nullptr);
        EXPECT_EQ(MatchSession_Get(), nullptr);
    }
    TestHeap small(1024);
    MatchSession* s = MatchSession_CreateSimple(0);
    ASSERT_NE(s, nullptr) << "the record fits, its blocks do not";
    EXPECT_EQ(s->setup, nullptr);
    EXPECT_EQ(s->entry, nullptr);
    // The mode is kept in the record, so it works without the blocks, while the builders, which
    // need them, answer null.
    MatchSession_SetMode(0x300);
    EXPECT_EQ(MatchSession_GetMode(), 0x300);
    EXPECT_EQ(MatchSession_BuildEntryRecord(), nullptr);
    EXPECT_EQ(MatchSession_BuildPreRound(), nullptr);
    EXPECT_EQ(MatchSession_BuildBattleSetup(), nullptr);
    const std::int32_t word = 1;
    MatchSession_SetSideWord(1, &word);
    MatchSession_ClearEntry();
    MatchSession_Clear();
}

// A pending continue is taken by the next record: without a header to read it into it is flag bit
// 2 as it stands. The stored series itself is read, resumed and cleared in the modes' tests, over
// the host's flash.
TEST_F(MatchSessions, APendingContinueBecomesFlagBit2) {
    GameFlow_SetContinuePending();
    ASSERT_NE(MatchSession_CreateSimple(1), nullptr);
    EXPECT_EQ(MatchSession_TestFlags(MATCH_FLAG_CONTINUE), MATCH_FLAG_CONTINUE);
    EXPECT_EQ(GameFlow_GetContinuePending(), 0);
    MatchSession_CreateSimple(0);
    EXPECT_EQ(MatchSession_TestFlags(MATCH_FLAG_CONTINUE), 0) << "taken once";
}

// No save can be read here: a continue whose header and team the save cannot give is no continue,
// and the player is told.
TEST_F(MatchSessions, AContinueTheSaveCannotBeReadForIsNotResumedAndIsTold) {
    Port::ResetSaveFileWriterForTests();
    // Taken before the call, so that a tag pushed for reading the save and left open would show as
    // a deeper mark.
    const std::uint32_t marks = Heap_GetState()->markDepth;
    GameFlow_SetContinuePending();
    ContinueHeader header;
    // A pattern no read would be expected to leave, so 0x5A5A in the mode later proves the header
    // was not written.
    std::memset(&header, 0x5A, sizeof header);
    MonRecord members[6] = {};
    testing::internal::CaptureStderr();
    MatchSession* s = MatchSession_CreateFromContinue(1, &header, members);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(said.find("[save] bank 3 could not be read"), std::string::npos) << said;
    EXPECT_EQ(header.mode, 0x5A5A) << "nothing read";
    EXPECT_EQ(MatchSession_TestFlags(MATCH_FLAG_CONTINUE), 0);
    EXPECT_EQ(MatchSession_GetFlag0(), 0) << "nothing unlocked in a save not read";
    EXPECT_EQ(GameFlow_GetContinuePending(), 0) << "taken all the same";
    EXPECT_EQ(Heap_GetState()->markDepth, marks) << "its save tag popped";
    EXPECT_EQ(Port::TakeSaveFailure(), "The suspended round could not be resumed: the save could not be read "
                                       "from the flash memory. It stays in the save for another try.");
}

TEST_F(MatchSessions, PoppingTheHandlersTagForgetsTheRecord) {
    Heap_PushTag(GAME_TAG('b', 't', 'l', 'p'));
    ASSERT_NE(MatchSession_CreateSimple(0), nullptr);
    MatchSession_SetMode(0x500);
    // Popping the tag releases the memory allocated under it, the record included. The
    // current-session pointer has to go too, or later getters would read freed memory.
    Heap_PopTag(GAME_TAG('b', 't', 'l', 'p'));
    EXPECT_EQ(MatchSession_Get(), nullptr);
    EXPECT_EQ(MatchSession_GetMode(), 0xFFFF);
}

TEST_F(MatchSessions, KindsCustomRulesFlagsAndRows) {
    MatchSession* s = MatchSession_CreateSimple(0);
    BattleRules custom{};
    custom.levelSumCap = 123;
    // The rules are copied into the session and the kind changes with them, so the entry record
    // points at the session's copy and not at the caller's local.
    MatchSession_SetCustomRules(&custom);
    EXPECT_EQ(MatchSession_GetKind(), MATCH_KIND_CUSTOM);
    EXPECT_EQ(MatchSession_BuildEntryRecord()->rules, &s->customRules);
    EXPECT_EQ(s->customRules.levelSumCap, 123);
    MatchSession_SetKind(3);
    EXPECT_EQ(s->customRules.levelSumCap, 0) << "the custom rules are dropped";
    EXPECT_EQ(MatchSession_BuildEntryRecord()->rules, &mRules[3]);

    MatchSession_SetFlags(MATCH_FLAG_UNLOCKED | MATCH_FLAG_ROUND);
    MatchSession_ClearFlags(MATCH_FLAG_ROUND);
    EXPECT_EQ(MatchSession_TestFlags(0xFFFF), MATCH_FLAG_UNLOCKED);
    EXPECT_EQ(MatchSession_GetFlag0(), 1);
    // Only the low byte of each argument is kept: 0x100 becomes 0x00, -1 becomes 0xFF and 0x1FE
    // becomes 0xFE.
    MatchSession_SetPlayers(0x100, -1, 0x1FE, 2);
    EXPECT_EQ(s->players[0], 0x00);
    EXPECT_EQ(s->players[1], 0xFF);
    EXPECT_EQ(s->players[2], 0xFE);
    MatchSession_SetRow(2);
    // Rows count from 0, so with three rows the last one is 2, and row 1 is not last.
    MatchSession_SetRowCount(3);
    EXPECT_EQ(MatchSession_IsLastRow(), 1);
    MatchSession_SetRow(1);
    EXPECT_EQ(MatchSession_IsLastRow(), 0);
    MatchSession_SetTable(0x0001, 3, 1);
    EXPECT_EQ(MatchSession_GetTable(), 36);
}

// The battle engine reads the computer byte and the trainer class as bytes 1178 and 1179.
TEST_F(MatchSessions, TheSideWordIsStoredMostSignificantByteFirst) {
    MatchSession* s = MatchSession_CreateSimple(0);
    // Four different bytes make the order visible: 0x11 lands at 1176 and 0x44 at 1179, on a host
    // of either byte order.
    const std::int32_t word = 0x11223344;
    MatchSession_SetSideWord(1, &word);
    const std::uint8_t* side1 = Bytes(&s->setup->sides[1]);
    EXPECT_EQ(side1[1176], 0x11);
    EXPECT_EQ(side1[1177], 0x22);
    EXPECT_EQ(s->setup->sides[1].computer, 0x33);
    EXPECT_EQ(s->setup->sides[1].trainerClass, 0x44);
    EXPECT_EQ(side1[17], 0);
    // Stores the word as SetSideWord does and also sets the side's byte 17 to 1, which the plain
    // setter left at 0 above.
    const std::int32_t marked = 0x0000FF07;
    MatchSession_MarkSideWord(0, &marked);
    EXPECT_EQ(s->setup->sides[0].computer, 0xFF);
    EXPECT_EQ(s->setup->sides[0].trainerClass, 0x07);
    EXPECT_EQ(Bytes(&s->setup->sides[0])[17], 1);
    MatchSession_SetSideWord(2, &word);
    EXPECT_EQ(MatchSession_GetBattleSetup(), s->setup);
}

TEST_F(MatchSessions, PlayerNamesStayInsideTheirFields) {
    MatchSession* s = MatchSession_CreateSimple(0);
    // Player 1 is named first, so that a name running over from player 0's field would damage it
    // and be caught.
    MatchSession_SetPlayerName(1, "ANNA", 64, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(s->round->playerInfo[1]), "ANNA");
    EXPECT_EQ(s->round->faceOverride[1], 64);
    EXPECT_EQ(s->round->variantOverride[1], 1);
    // Forty characters are cut to 21 and still end in a zero.
    const std::string tooLong(40, 'Z');
    MatchSession_SetPlayerName(0, tooLong.c_str(), 2, 3);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(s->round->playerInfo[0])), 21u);
    EXPECT_EQ(s->round->playerInfo[1][0], 'A') << "the next field untouched";
    MatchSession_SetPlayerName(4, "X", 0, 0);
}

// Each map entry describes a slot: its own number if a player uses it, 0xFF for the computer, 0xFE
// if it is free. In the fourth case players hold slots 0, 1 and 2, which leaves slot 3 to the
// computer. In the second case two computer players share slot 0. Resolving turns a player byte
// into its slot, or -1 for none.
TEST_F(MatchSessions, SlotMapsGiveTheComputerTheFirstFreeSlotAndIgnoreOtherBytes) {
    struct Case {
        std::uint8_t players[4];
        std::uint8_t map[4];
        std::int32_t computer;
        std::int32_t resolved[4];
    };
    const Case cases[] = {
        {{0, 0xFF, 0xFE, 0xFE}, {0, 0xFF, 0xFE, 0xFE}, 1, {0, 1, -1, -1}},
        {{0xFF, 0xFF, 0xFE, 0xFE}, {0xFF, 0xFE, 0xFE, 0xFE}, 0, {0, 0, -1, -1}},
        {{3, 2, 1, 0}, {0, 1, 2, 3}, -1, {3, 2, 1, 0}},
        {{0xFF, 0, 1, 2}, {0, 1, 2, 0xFF}, 3, {3, 0, 1, 2}},
        // Bytes of 4..0x7F (and 0x80..0xFD) name no player: they neither write a map entry nor resolve.
        {{5, 0x7F, 0xFF, 2}, {0xFF, 0xFE, 2, 0xFE}, 0, {-1, -1, 0, 2}},
        {{0x80, 0xFD, 0xFE, 4}, {0xFE, 0xFE, 0xFE, 0xFE}, -1, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        // The two extra bytes of 0xAA are guards behind the four-entry map.
        std::uint8_t map[6] = {0, 0, 0, 0, 0xAA, 0xAA};
        Slots_BuildMap(c.players, map);
        EXPECT_EQ(std::memcmp(map, c.map, 4), 0) << int{c.players[0]} << " " << int{c.players[1]};
        EXPECT_EQ(map[4], 0xAA) << "nothing past the map";
        EXPECT_EQ(map[5], 0xAA);
        EXPECT_EQ(Slots_FindComputer(map), c.computer);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(Slots_Resolve(c.players[p], map), c.resolved[p]) << "player " << p;
        }
    }
}

// A player byte of 0x40 from an overlay's block once wrote map[0x40]: the entry record's rules
// pointer lies there.
TEST_F(MatchSessions, APlayerByteOutsideTheMapLeavesTheEntryRecordWhole) {
    MatchSession_CreateSimple(0);
    MatchSession_SetKind(4);
    // Player 0's byte names no slot and is dropped, while player 1 still gets slot 0. That is why
    // slotMap[0] is 0 and slotMap[1] stays free.
    MatchSession_SetPlayers(0x40, 0, 0xFE, 0xFE);
    EntryRecord* e = MatchSession_BuildEntryRecord();
    EXPECT_EQ(e->rules, &mRules[4]);
    EXPECT_EQ(e->slotMap[0], 0);
    EXPECT_EQ(e->slotMap[1], 0xFE);
    MatchSession_BuildPreRound();
    EXPECT_EQ(e->rules, &mRules[4]);
}

TEST_F(MatchSessions, TheEntryRecordTakesTheMapRulesClassAndMode) {
    MatchSession* s = MatchSession_CreateSimple(0);
    MatchSession_SetFlags(MATCH_FLAG_UNLOCKED);
    // Player 1 is the computer throughout, so a plain map would give it slot 1. The loop checks
    // that this entry is 0xFF just for the modes whose high byte is 2, and 0xFE for the others.
    MatchSession_SetPlayers(0, 0xFF, 0xFE, 0xFE);
    struct Case {
        std::uint16_t mode;
        std::int32_t kind;
        std::uint8_t teamSizeClass;
        std::uint8_t computerSlot;
    };
    // The classes 0 to 5 follow the order of the team modes in the last test of this file: 0x220,
    // 0x000, 0x001, 0x003, 0x300, 0x600. In these rows 0x0103 and 0x0201 get the class of 0x003
    // and 0x001, and the remaining modes get 0xFF.
    const Case cases[] = {
        {0x0000, 0, 1, 0xFE},     {0x0001, 1, 2, 0xFE},  {0x0002, 1, 0xFF, 0xFE}, {0x0103, 1, 3, 0xFE},
        {0x0010, 1, 0xFF, 0xFE},  {0x0220, 5, 0, 0xFF},  {0x0201, 1, 2, 0xFF},    {0x0300, 6, 4, 0xFE},
        {0x0400, 12, 0xFF, 0xFE}, {0x0600, 11, 5, 0xFE}, {0x0700, 1, 0xFF, 0xFE},
    };
    for (const Case& c : cases) {
        MatchSession_SetMode(c.mode);
        MatchSession_SetRoom(7);
        MatchSession_SetKind(c.kind);
        EntryRecord* e = MatchSession_BuildEntryRecord();
        ASSERT_EQ(e, s->entry);
        EXPECT_EQ(e->teamSizeClass, c.teamSizeClass) << std::hex << c.mode;
        EXPECT_EQ(e->slotMap[1], c.computerSlot) << "the computer only in group 2, " << std::hex << c.mode;
        EXPECT_EQ(e->slotMap[0], 0);
        // The mode lies low byte first at 2396 and 2397, with the room behind it.
        EXPECT_EQ(Bytes(e)[2396] | Bytes(e)[2397] << 8, c.mode);
        EXPECT_EQ(Bytes(e)[2398], 7);
        EXPECT_EQ(Bytes(e)[2392], 1);
        EXPECT_EQ(e->teamPair, s->teamPair);
    }
    // A cleared record has no source for any slot (0 would be the cartridge in port 0).
    std::memset(s->entry->sources, 0, sizeof s->entry->sources);
    MatchSession_ClearEntry();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->entry->sources[i], 0xFF) << i;
    }
}

TEST_F(MatchSessions, BeforeABattleTheRoundTakesEachPlayersTeamFromItsSlot) {
    MatchSession* s = MatchSession_CreateSimple(0);
    MatchSession_SetMode(0x0201);
    // Player 0 sits in slot 2 and the computer takes slot 0, the first free one. As slot n holds
    // species 10 + n, the round must show 12 for player 0 and 10 for the computer.
    MatchSession_SetPlayers(2, 0xFF, 0xFE, 0xFE);
    MatchSession_SetRow(1);
    MatchSession_SetField24(-3);
    MatchSession_SetByte27(4);
    // Two of the three flags are set and the unlocked one is not, so bytes 14, 15 and 125 of the
    // round cannot be mistaken for one another.
    MatchSession_SetFlags(MATCH_FLAG_ROUND | MATCH_FLAG_CONTINUE);
    EntryRecord* e = s->entry;
    for (int slot = 0; slot < 4; ++slot) {
        e->teams[slot][0].mon = Mon(static_cast<std::uint8_t>(10 + slot));
        std::memcpy(e->names[slot], "NAME", 5);
        e->names[slot][4] = static_cast<std::uint8_t>('0' + slot);
    }
    // One bit per slot: slots 0 and 2 take part.
    e->participating = 0x05;
    // Leftovers from an earlier round, which the builder has to clear; the fill of the set-up on
    // the next line serves the same purpose.
    s->round->team[3][0] = Mon(99);
    std::memset(s->setup, 0x77, sizeof *s->setup);
    GameFlow_SetEntryValue(9);

    RoundRecord* r = MatchSession_BuildPreRound();
    ASSERT_EQ(r, s->round);
    EXPECT_EQ(r->team[0][0].species, 12) << "player 0 from slot 2";
    EXPECT_EQ(r->team[1][0].species, 10) << "the computer from the first free slot";
    EXPECT_EQ(r->team[2][0].species, 0) << "no player: zeroed";
    EXPECT_EQ(r->team[3][0].species, 0);
    EXPECT_EQ(Bytes(s->setup)[100], 0) << "the set-up is zeroed";
    EXPECT_EQ(std::memcmp(r->name[3], "NAME3", 5), 0) << "the entry's names at 2256";
    const std::uint8_t* b = Bytes(r);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[14], 1) << "flag bit 1";
    EXPECT_EQ(b[15], 0) << "flag bit 0";
    EXPECT_EQ(b[124], 4);
    EXPECT_EQ(b[125], 1) << "flag bit 2";
    EXPECT_EQ(b[126], 0x05);
    EXPECT_EQ(r->round, 1);
    EXPECT_EQ(r->continuesLeft, -3);
    EXPECT_EQ(r->choice, 9);
}

TEST_F(MatchSessions, TheRoundsEntryValueBelongsToTheModesThatTakeOne) {
    MatchSession* s = MatchSession_CreateSimple(0);
    struct Case {
        std::uint16_t mode;
        std::uint8_t teamSource;
        std::uint16_t entryFlag;
        std::int16_t value;
    };
    // In these rows 0x0200 takes the entry value, 0x0500 takes it while the entry flag is 0, and
    // 0x0702 takes it with team source 2 but not 3. The others get -1, whatever value is waiting.
    const Case cases[] = {
        {0x0200, 0, 0, 9},  {0x0500, 0, 0, 9},  {0x0500, 0, 1, -1}, {0x0702, 2, 0, 9},
        {0x0702, 3, 0, -1}, {0x0000, 0, 0, -1}, {0x0300, 0, 0, -1}, {0x0600, 0, 0, -1},
    };
    GameFlow_SetEntryValue(9);
    for (const Case& c : cases) {
        s->mode = c.mode;
        s->teamSource = c.teamSource;
        GameFlow_SetEntryFlag(c.entryFlag);
        EXPECT_EQ(MatchSession_BuildPreRound()->choice, c.value)
            << std::hex << c.mode << " " << int{c.teamSource};
    }
}

TEST_F(MatchSessions, AfterABattleTheRoundTakesTheSidesMembersUpToTheirCounts) {
    MatchSession* s = MatchSession_CreateSimple(0);
    BattleSetup* setup = s->setup;
    for (int side = 0; side < 2; ++side) {
        // Side 0 holds species 1, 2, 3 and so on, and side 1 holds 101, 102 and so on. Slots
        // beyond the member count are filled too, so copying one of them by mistake would be seen.
        for (int i = 0; i < BATTLE_SIDE_SLOTS; ++i) {
            *BattleSide_Slot(&setup->sides[side], i) = Mon(static_cast<std::uint8_t>(100 * side + i + 1));
        }
    }
    setup->sides[0].memberCount = 4;
    // Eight members do not fit one team of six. With one team a side, team 1 ends at species 106.
    setup->sides[1].memberCount = 8;
    setup->resultByte = 0x21;
    for (int i = 0; i < 12; ++i) {
        setup->log[i] = static_cast<std::uint8_t>(0xB0 + i);
    }
    MatchSession_SetRowCount(5);
    s->round->team[3][0] = Mon(77);

    RoundRecord* r = MatchSession_BuildPostRound();
    EXPECT_EQ(r->team[0][3].species, 4);
    EXPECT_EQ(r->team[0][4].species, 0) << "beyond the side's count";
    EXPECT_EQ(r->team[1][5].species, 106);
    EXPECT_EQ(r->team[3][0].species, 77) << "one team a side: teams 2 and 3 stay";
    EXPECT_EQ(Bytes(r)[7], 0x21);
    EXPECT_EQ(Bytes(r)[16], 0xB0);
    EXPECT_EQ(Bytes(r)[27], 0xBB);
    EXPECT_EQ(r->roundCount, 5);

    // Now each side owns two teams: side 0 has teams 0 and 1, side 1 has teams 2 and 3. The eight
    // members split as 6 + 2, so 107 and 108 open team 3 and the rest of it is cleared, including
    // the 77 left there before.
    MatchSession_SetFlagWord(1);
    r = MatchSession_BuildPostRound();
    EXPECT_EQ(r->team[0][0].species, 1);
    EXPECT_EQ(r->team[1][0].species, 0) << "side 0 has four members";
    EXPECT_EQ(r->team[2][5].species, 106);
    EXPECT_EQ(r->team[3][1].species, 108) << "side 1's members 6 and 7";
    EXPECT_EQ(r->team[3][2].species, 0);
    EXPECT_EQ(Bytes(r)[6], 1) << "the flag word";
}

TEST_F(MatchSessions, TheOrderRecordTakesTheRoundsTeamsAndTheNamesOfBothSides) {
    MatchSession* s = MatchSession_CreateSimple(0);
    MatchSession_SetMode(0x0400);
    MatchSession_SetRoom(9);
    MatchSession_SetKind(2);
    MatchSession_SetPlayers(0, 0xFF, 0xFE, 0xFE);
    RoundRecord* round = s->round;
    round->team[2][1] = Mon(42);
    std::memcpy(round->name[0], "LEFT", 5);
    std::memcpy(round->name[1], "RIGHT", 6);
    // The two pairs become four round values in a row, 1, 2, 3, 4, so roundValues[3] is the second
    // value of side 1.
    round->face[0] = {1, 2};
    round->face[1] = {3, 4};
    s->entry->slotValues[0] = 111;
    s->entry->slotValues[1] = 222;
    // A leftover in a name that this battle does not use; the builder must clear the names before
    // it fills in the two sides.
    s->order->names[3][0] = 'Q';

    OrderRecord* o = MatchSession_BuildOrderRecord();
    ASSERT_EQ(o, s->order);
    EXPECT_EQ(o->teams[2][1].species, 42);
    EXPECT_EQ(o->setup, s->setup);
    EXPECT_EQ(o->rules, &mRules[2]);
    EXPECT_EQ(o->players[1], 0xFF);
    EXPECT_STREQ(reinterpret_cast<const char*>(o->names[1]), "RIGHT");
    EXPECT_EQ(o->names[3][0], 0) << "the names cleared";
    EXPECT_EQ(o->slotValues[1], 222);
    EXPECT_EQ(o->roundValues[3], 4);
    EXPECT_EQ(Bytes(o)[2192], 1) << "the academy's group";
    EXPECT_EQ(Bytes(o)[2220] | Bytes(o)[2221] << 8, 0x400);
    EXPECT_EQ(Bytes(o)[2222] | Bytes(o)[2223] << 8, 9) << "the room after the mode";
    EXPECT_EQ(o->teamPair, s->teamPair);
    EXPECT_EQ(Bytes(s->teamPair)[489], 0x50) << "the team-pair record reset";

    // Two teams a side: the second side's name and value in slot 2, the round's values untouched.
    MatchSession_SetFlagWord(1);
    // Different from the values already stored, so the 4 that remains in roundValues[3] shows they
    // were not copied again.
    round->face[0] = round->face[1] = {50, 50};
    o = MatchSession_BuildOrderRecord();
    EXPECT_STREQ(reinterpret_cast<const char*>(o->names[2]), "RIGHT");
    // The second side's name has moved from entry 1 to entry 2, and its old place must not keep
    // the earlier text.
    EXPECT_EQ(o->names[1][0], 0);
    EXPECT_EQ(o->slotValues[2], 222);
    EXPECT_EQ(o->roundValues[3], 4);
    EXPECT_EQ(o->flagWord, 1);
}

TEST_F(MatchSessions, StoredBattlesKeepTheirTeamPairAndGiveSide1TheOpponent) {
    MatchSession* s = MatchSession_CreateSimple(0);
    MatchSession_SetMode(0x0702);
    MatchSession_SetByte26(2);
    MatchSession_SetByte27(2);
    TeamPairRecord* pair = s->teamPair;
    // Building an order in mode 0x0400 resets the team pair and writes 0x50 into it. The 0x80
    // would not survive that, so it tells whether the record was kept.
    pair->sides[0].handheldName[0] = 0x80;
    pair->sides[1].profile.levelSumCap = 321;
    pair->sides[1].profile.flags = 0xA5A5A5A5u;
    const OrderRecord* o = MatchSession_BuildOrderRecord();
    EXPECT_EQ(o->fromTeamPair, 1);
    EXPECT_EQ(pair->sides[0].handheldName[0], 0x80) << "kept";
    const BattleSide& side1 = s->setup->sides[1];
    EXPECT_EQ(side1.computer, 0xFF);
    std::uint32_t word;
    // Offset 1244 is 64 bytes into the side's profile, which starts at 1180. The word is copied
    // out with memcpy, so no alignment is assumed.
    std::memcpy(&word, Bytes(&side1) + 1244, 4);
    EXPECT_EQ(word, 0xA5A5A5A5u);
    EXPECT_EQ(Bytes(&side1)[1180 + 56] | Bytes(&side1)[1180 + 57] << 8, 321);

    BattleSetup* setup = MatchSession_BuildBattleSetup();
    ASSERT_EQ(setup, s->setup);
    EXPECT_EQ(setup->recordMode, 2);
    // The record area comes after the pair's two sides of 476 bytes each: 2 x 476 = 952.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(setup->record), Bytes(pair) + 952);
    EXPECT_EQ(setup->sides[0].rosterCount, 6) << "both sides built from the record";
    EXPECT_EQ(setup->sides[1].memberCount, 3);

    // Byte 27 stays at 2, so the recordMode of 1 expected below does not come from there.
    MatchSession_SetByte26(1);
    // The kind alone is enough to select the session's own rules; no SetCustomRules call is needed
    // for the pointer.
    MatchSession_SetKind(MATCH_KIND_CUSTOM);
    setup = MatchSession_BuildBattleSetup();
    EXPECT_EQ(setup->rules, &s->customRules);
    EXPECT_EQ(setup->recordMode, 1);
}

TEST_F(MatchSessions, TeamStoresGoThroughTheSlotMap) {
    MatchSession* s = MatchSession_CreateSimple(0);
    // Player and slot numbers are crossed on purpose: player 0 uses slot 1 and the computer falls
    // into slot 0. A store that ignored the map would put the teams the wrong way round.
    MatchSession_SetPlayers(1, 0xFF, 0xFE, 0xFE);
    RoundRecord* r = s->round;
    r->team[0][0] = Mon(5);
    r->team[1][5] = Mon(6);
    std::memcpy(r->name[0], "ONE", 4);
    std::memcpy(r->name[1], "CPU", 4);
    MatchSession_StoreEntryTeams();
    EntryRecord* e = s->entry;
    EXPECT_EQ(e->teams[1][0].mon.species, 5) << "player 0 into slot 1";
    EXPECT_EQ(e->teams[0][5].mon.species, 6) << "the computer into the first free slot";
    EXPECT_STREQ(reinterpret_cast<const char*>(e->names[1]), "ONE");
    EXPECT_STREQ(reinterpret_cast<const char*>(e->names[0]), "CPU");
    // No mode has been set here, yet the computer has its slot. The rule that keeps it to group 2
    // belongs to the building of the entry record.
    EXPECT_EQ(e->slotMap[0], 0xFF);

    TeamBlockSide block[2] = {};
    block[0].count = 3;
    block[0].trainerId = 1234;
    std::memcpy(block[0].name, "RED", 4);
    block[0].members[0] = Mon(150);
    block[1].count = 0;
    std::memcpy(block[1].name, "BLUE", 5);
    block[1].members[0] = Mon(151);
    // Starts with slot 0 taking part. Side 0 has three members and maps to slot 1, whose bit is
    // set; side 1 has none and maps to slot 0, whose bit is cleared. The mask goes from 0x01 to
    // 0x02.
    e->participating = 0x01;
    // With 0 as the second argument names, trainer ids and the mask are stored but the teams are
    // left alone. The second call, with 1, copies the members as well.
    MatchSession_StoreResultTeams(block, 0);
    EXPECT_EQ(e->participating, 0x02) << "slot 1 takes part, slot 0's side has no members";
    EXPECT_STREQ(reinterpret_cast<const char*>(e->names[0]), "BLUE");
    EXPECT_EQ(e->slotValues[1], 1234);
    EXPECT_EQ(e->teams[1][0].mon.species, 5) << "members only when asked";
    MatchSession_StoreResultTeams(block, 1);
    EXPECT_EQ(e->teams[1][0].mon.species, 150);
    // The member is copied although this side's count is 0: the count decides who takes part, not
    // what is copied.
    EXPECT_EQ(e->teams[0][0].mon.species, 151);
}

TEST_F(MatchSessions, CreditsWithAndWithoutARecord) {
    // Credits can be built without a session. They then hold fixed values and six members of
    // species 25 to 30.
    CreditsRecord* c = MatchSession_BuildCreditsRecord();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mode, 3);
    EXPECT_EQ(c->room, 4);
    EXPECT_EQ(c->category, 8);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c->members[i].species, 25 + i);
    }
    MatchSession_FreeCreditsRecord(c);

    MatchSession* s = MatchSession_CreateSimple(0);
    MatchSession_SetMode(0x0600);
    MatchSession_SetRoom(2);
    MatchSession_SetCategory(29);
    MatchSession_SetFlags(MATCH_FLAG_UNLOCKED);
    s->entry->teams[0][2].mon = Mon(33);
    c = MatchSession_BuildCreditsRecord();
    EXPECT_EQ(s->credits, c);
    const std::uint8_t* b = Bytes(c);
    EXPECT_EQ(b[0] | b[1] << 8, 0x600);
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(b[4], 29);
    EXPECT_EQ(b[6], 1);
    // The members start at byte 8 and take 88 bytes each, so the third one's species is at 8 + 176
    // = 184.
    EXPECT_EQ(b[8 + 2 * 88], 33);
    MatchSession_FreeCreditsRecord(c);
    // Freeing must also drop the session's pointer, or it would refer to a released block.
    EXPECT_EQ(s->credits, nullptr);
}

TEST_F(MatchSessions, ArgumentBlocksAndWorkBlocks) {
    MatchSession_CreateSimple(0);
    MatchSession_SetFlags(MATCH_FLAG_UNLOCKED);
    CupSelectArgs* cup = MatchSession_BuildCupSelectArgs(1);
    EXPECT_EQ(cup->flag0, 1);
    EXPECT_EQ(cup->cameBack, 1);
    CastleArgs* castle = MatchSession_BuildCastleArgs(3, -2, -1, 7, 24, 15);
    // The order differs from that of the arguments: the unlocked flag, the last two arguments 24
    // and 15, a zero, and then the first four.
    const std::int16_t expected[8] = {1, 24, 15, 0, 3, -2, -1, 7};
    EXPECT_EQ(std::memcmp(castle, expected, sizeof expected), 0);
    std::uint8_t* block = MatchSession_AllocWorkBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[1087], 0);
    EXPECT_EQ(Heap_GetBlockSizeChecked(block), 1088u);
    // The blocks are given back in the reverse order of their allocation.
    MatchSession_FreeWorkBlock(block);
    MatchSession_FreeCastleArgs(castle);
    MatchSession_FreeCupSelectArgs(cup);

    std::uint8_t quiz[36] = {};
    AcademyRecord* academy = MatchSession_AttachAcademy(quiz);
    EXPECT_EQ(academy->setup, MatchSession_GetBattleSetup());
    // The academy record keeps the caller's pointer and makes no copy, so the buffer has to live
    // as long as the record uses it.
    EXPECT_EQ(academy->quizBuffer, quiz);
    EXPECT_EQ(MatchSession_Get()->academy, academy);
    EventRecord* event = MatchSession_CreateEventRecord();
    const std::uint8_t* b = Bytes(event);
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[10], 15);
    EXPECT_EQ(b[12], 30);
    EXPECT_EQ(MatchSession_Get()->event, event);
}

TEST_F(MatchSessions, TheContinueHeaderAndSlot0sMembersComeBackWhenLoaded) {
    MatchSession* s = MatchSession_CreateSimple(0);
    MatchSession_SetMode(0x0300);
    MatchSession_SetRoom(12);
    MatchSession_SetFlags(MATCH_FLAG_UNLOCKED | MATCH_FLAG_ROUND);
    MatchSession_SetRow(3);
    MatchSession_SetRowCount(5);
    EntryRecord* e = s->entry;
    e->slotValues[0] = 0x1234;
    // Twelve bytes are eleven characters and the closing zero, which fills bytes 10 to 21 of the
    // header exactly.
    std::memcpy(e->names[0], "PLAYER12345", 12);
    e->participating = 0x09;
    // The two members stand at places 1 and 4 with gaps around them. Saving closes the gaps, so
    // they come back at places 0 and 1 and not where they were.
    e->teams[0][1].mon = Mon(7, 40);
    e->teams[0][4].mon = Mon(8, 41);

    ContinueHeader header;
    MonRecord members[6] = {};
    // The first argument moves the saved row on by one, 3 to 4, and the second is stored as byte
    // 6.
    ASSERT_EQ(MatchSession_BuildContinue(1, 6, &header, members), 2) << "only the members that are there";
    const std::uint8_t* h = Bytes(&header);
    EXPECT_EQ(h[0] | h[1] << 8, 0x300);
    EXPECT_EQ(h[2], 12);
    EXPECT_EQ(h[4], 1);
    EXPECT_EQ(h[5], 4) << "the row after the one played";
    EXPECT_EQ(h[6], 6);
    EXPECT_EQ(h[7], 5);
    EXPECT_EQ(h[8] | h[9] << 8, 0x1234) << "slot 0's value in bytes 8-9";
    EXPECT_EQ(std::memcmp(h + 10, "PLAYER12345", 12), 0) << "the name in 10-21";
    EXPECT_EQ(h[22], 0x09);
    EXPECT_EQ(members[0].species, 7);
    EXPECT_EQ(members[1].species, 8);
    // With 0 the row is saved as it stands. This call rewrites the header, so it is row 3, not 4,
    // that the load below brings back.
    EXPECT_EQ(MatchSession_BuildContinue(0, 6, &header, members), 2);
    EXPECT_EQ(header.row, 3);
    MatchSession_SaveContinue(1, 6);

    // A new series resumes it.
    MatchSession* again = MatchSession_CreateSimple(0);
    // Set before loading: the unlocked bit has to come from the header, while this bit, which the
    // header does not set, must survive.
    MatchSession_SetFlags(MATCH_FLAG_ROUND);
    // This leftover member and the extra byte on the next line must both be gone after the load,
    // even though the header brings just two members.
    again->entry->teams[0][5].mon = Mon(99);
    again->entry->teams[0][0].extra[0] = 0xEE;
    MatchSession_LoadContinue(&header, members);
    EXPECT_EQ(MatchSession_GetMode(), 0x300);
    EXPECT_EQ(MatchSession_GetRoom(), 12);
    EXPECT_EQ(MatchSession_TestFlags(0xFFFF), MATCH_FLAG_UNLOCKED | MATCH_FLAG_ROUND)
        << "other flag bits kept";
    EXPECT_EQ(MatchSession_GetRow(), 3);
    // The second argument given to BuildContinue returns as field24.
    EXPECT_EQ(again->field24, 6);
    EXPECT_EQ(again->entry->slotValues[0], 0x1234);
    EXPECT_EQ(again->entry->participating, 0x09);
    EXPECT_EQ(std::memcmp(again->entry->names[0], "PLAYER12345", 12), 0);
    EXPECT_EQ(again->entry->teams[0][0].mon.species, 7);
    EXPECT_EQ(again->entry->teams[0][1].mon.species, 8);
    EXPECT_EQ(again->entry->teams[0][5].mon.species, 0);
    EXPECT_EQ(again->entry->teams[0][0].extra[0], 0) << "each entry zeroed first";
}

TEST_F(MatchSessions, TheTeamPairRecordFromTheOrderAndBackIntoTheSetUp) {
    TeamPairRecord pair;
    // Filled with a pattern first, so the zeros checked below must have been written by the init.
    std::memset(&pair, 0x33, sizeof pair);
    TeamPair_Init(&pair);
    const std::uint8_t* b = Bytes(&pair);
    EXPECT_EQ(b[0], 0x50);
    EXPECT_EQ(b[13], 0x50);
    // A side takes 476 bytes, and in both sides bytes 0 and 13 begin a field with 0x50.
    EXPECT_EQ(b[476], 0x50);
    EXPECT_EQ(b[489], 0x50);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[1167], 0);
    TeamPair_SetChoice(&pair, 1, 5, 0, 2);
    // The choice lies at bytes 468 and 470 of the side, for side 1 at 944 and 946 of the record.
    EXPECT_EQ(b[476 + 468], 5);
    EXPECT_EQ(b[476 + 470], 2);
    TeamPair_SetChoice(&pair, 2, 1, 1, 1);

    OrderRecord order{};
    BattleRules rules{};
    rules.levelSumCap = 77;
    order.rules = &rules;
    order.flagWord = 1;
    order.slotValues[0] = 10;
    // Slot value 1 is left at 0, so a side 1 that read the neighbouring entry would get 0 and not
    // 20.
    order.slotValues[2] = 20;
    TeamPair_FromOrder(&pair, &order);
    EXPECT_EQ(pair.sides[1].trainerId, 20) << "two teams a side: side 1 is slot 2";
    EXPECT_EQ(pair.sides[0].trainerId, 10);
    EXPECT_EQ(pair.sides[1].profile.levelSumCap, 77);
    EXPECT_EQ(pair.sides[0].handheldName[0], 0x50);

    BattleSetup setup{};
    setup.sides[0].computer = 1;
    // With 1 as the last argument the side is marked as the computer's: the 1 set above becomes
    // 0xFF. The rules' level cap of 77 has gone from the order through the pair into the side's
    // profile, at byte 56.
    TeamPair_CopyToSide(&setup, &pair, 0, 1);
    EXPECT_EQ(setup.sides[0].computer, 0xFF);
    EXPECT_EQ(setup.sides[0].profile[56], 77);
    TeamPair_CopyToSide(&setup, &pair, 2, 0);
    TeamPair_BuildSides(&setup, &pair);
    EXPECT_EQ(setup.sides[1].rosterCount, 6);
    EXPECT_EQ(setup.sides[1].membersAble, 3);
}

TEST(MatchModes, TheSixTeamModesHaveTheirCodesAndOthersNone) {
    // The valid team modes are 0 to 5; -1 and 6 test both edges. Their answer, 0xFFFF, is also the
    // mode of a session in which none has been set.
    const std::int32_t modes[] = {-1, 0, 1, 2, 3, 4, 5, 6};
    const std::uint16_t codes[] = {0xFFFF, 0x220, 0x000, 0x001, 0x003, 0x300, 0x600, 0xFFFF};
    for (std::size_t i = 0; i < sizeof modes / sizeof modes[0]; ++i) {
        EXPECT_EQ(MatchMode_GetTeamModeCode(modes[i]), codes[i]) << modes[i];
    }
}

} // namespace
} // namespace KorvaneTest
