// The battle's state from its set-up: the given, drawn, Cartlink and default teams, the Battlers and
// shown members, the controllers of a shared side, the move checks, the clocks and the seed; and
// the overlay entry when the heap has no room for the battle's screen.

#include "BattleFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/RandomTeams.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test fills the set-up, sides and globals, runs the battle's initialisation and then reads
// back both the battle state and the set-up, because initialisation writes to the set-up too:
// clocks, team counts, ports and status can all change there. Values that must be overwritten are
// first given conspicuous wrong ones. Two tests leave the common path: one loads a cartridge team
// directly, the other enters through the overlay entry with a nearly full heap. Globals that a
// test points at its own data are reset by hand before that data goes away.
class BattleState : public BattleTest {};

// The set-up asks for 3 minutes, no command clock and a computer on side 1. A demonstration
// overrides all three, so the expected values can't be leftovers of the input.
TEST_F(BattleState, ADemonstrationDrawsItsTeamsAndPlaysWithSevenMinutesAndSevenSeconds) {
    mSetup->demonstration = 1;
    mSetup->battleMinutes = 3;
    mSetup->commandSeconds = 0;
    mSetup->sides[1].computer = 9;
    // Arena 24 draws from pool 0.
    std::uint8_t pool[] = {6, 31, 32, 33, 34, 35, 36};
    // The first byte counts the species still to be drawn and the species follow it. Drawing
    // counts it down in place, from 6 to 0 here, so the pool has to be writable.
    gRandomTeamPools[0] = pool;
    const std::uint8_t identities[2][8] = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    std::memcpy(gBattleSideIdentities, identities, sizeof identities);
    InitState(24);
    // The global is wiped before any check, so the identity comparison below passes only if the
    // sides hold the bytes themselves.
    std::memset(gBattleSideIdentities, 0, sizeof gBattleSideIdentities);
    // The pool is a local array; the global pointer must not outlive this test.
    gRandomTeamPools[0] = nullptr;

    EXPECT_EQ(gBattle.randomTeams, 1);
    EXPECT_EQ(pool[0], 0) << "all six species drawn";
    std::vector<int> species;
    for (const BattleSide& side : mSetup->sides) {
        for (int i = 0; i < 3; ++i) {
            species.push_back(side.roster[i].species);
        }
    }
    // The draw order depends on the random generator, so the species are compared as a sorted set.
    // Six different values across both teams also show that no species was drawn twice.
    std::sort(species.begin(), species.end());
    EXPECT_EQ(species, (std::vector<int>{31, 32, 33, 34, 35, 36}));
    EXPECT_EQ(mSetup->battleMinutes, 7);
    EXPECT_EQ(mSetup->commandSeconds, 7);
    const std::int32_t fps = Video_GetFramesPerSecond();
    // Limits are in frames, the total in seconds: at 60 frames per second the battle limit is 7 x
    // 60 x 60 = 25200, the command limit 7 x 60 = 420.
    EXPECT_EQ(gBattle.timer.battleLimit, 7 * 60 * fps);
    EXPECT_EQ(gBattle.timer.commandLimit, 7 * fps);
    EXPECT_EQ(gBattle.timer.secondsTotal, 420);
    EXPECT_EQ(gBattle.timer.flags, BATTLE_TIMER_BATTLE_CLOCK | BATTLE_TIMER_COMMAND_CLOCK | BATTLE_TIMER_NOT_STARTED);
    for (std::int32_t s = 0; s < 2; ++s) {
        const BattleSide& side = mSetup->sides[s];
        EXPECT_EQ(side.computer, 0) << "both sides human";
        EXPECT_EQ(side.inPlay, 0);
        EXPECT_EQ(gBattle.active[s], &side.roster[0]);
        EXPECT_EQ(std::memcmp(side.identity, identities[s], 8), 0);
        EXPECT_EQ(gBattle.input[s].ports[0], s);
        // Each side gets two ports, its own number and that plus 2: side 0 has 0 and 2, side 1 has
        // 1 and 3.
        EXPECT_EQ(gBattle.input[s].ports[1], s + 2);
        EXPECT_EQ(gBattle.input[s].pads[1], PadStatePtrs[s + 2]);
    }
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_PLAY);
    EXPECT_EQ(gBattle.idleState, 2);
}

// Outside a demonstration the set-up's own times count. A time of 0 gives a limit of 0 and leaves
// that clock's flag off, so 0 means no clock, not one that has run out.
TEST_F(BattleState, TheClocksOfAPlainBattleAreTheSetupsAndCountInRetraces) {
    const std::int32_t fps = Video_GetFramesPerSecond();
    struct Case {
        std::uint8_t minutes, seconds, flags;
    };
    // The two clocks are independent: either can run without the other. The not-started flag is
    // set in each row, even with no clock at all.
    const Case cases[] = {{0, 0, BATTLE_TIMER_NOT_STARTED},
                          {2, 0, BATTLE_TIMER_BATTLE_CLOCK | BATTLE_TIMER_NOT_STARTED},
                          {0, 30, BATTLE_TIMER_COMMAND_CLOCK | BATTLE_TIMER_NOT_STARTED}};
    for (const Case& c : cases) {
        PrepareSides();
        mSetup->battleMinutes = c.minutes;
        mSetup->commandSeconds = c.seconds;
        InitState();
        EXPECT_EQ(gBattle.timer.flags, c.flags) << int{c.minutes};
        EXPECT_EQ(gBattle.timer.battleLimit, c.minutes * 60 * fps);
        EXPECT_EQ(gBattle.timer.commandLimit, c.seconds * fps);
        EXPECT_EQ(mSetup->battleMinutes, c.minutes) << "kept as stored";
    }
}

// A replay keeps the recorded seed; the other modes draw one, store it where there is a record, and
// a recording wipes the commands. Without a record the seed is the battle's own.
TEST_F(BattleState, TheSeedByRecordMode) {
    struct Case {
        std::uint8_t mode;
        bool record;
        bool keepsSeed;
        std::uint8_t commands;
    };
    // The last column is the byte expected throughout the commands: 0x11 is the test's own filler
    // left alone, 0xFF the wipe. It goes unused in the rows without a record.
    const Case cases[] = {{BATTLE_RECORD_NONE, true, false, 0x11},
                          {BATTLE_RECORD_WRITE, true, false, 0xFF},
                          {BATTLE_RECORD_REPLAY, true, true, 0x11},
                          {BATTLE_RECORD_REPLAY, false, false, 0},
                          {BATTLE_RECORD_WRITE, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.record ? " with record" : " without"));
        PrepareSides();
        mRecord->seed = 0xDEADBEEFu;
        std::memset(mRecord->commands, 0x11, sizeof mRecord->commands);
        mRecord->turnCount = 9;
        mSetup->recordMode = c.mode;
        mSetup->record = c.record ? mRecord.get() : nullptr;
        InitState();
        if (c.keepsSeed) {
            EXPECT_EQ(gBattle.seed, 0xDEADBEEFu);
        } else {
            EXPECT_NE(gBattle.seed, 0xDEADBEEFu);
        }
        if (c.record) {
            // The drawn seed must be written back to the record, or a later replay could not
            // repeat the battle's random numbers.
            EXPECT_EQ(mRecord->seed, gBattle.seed);
            EXPECT_TRUE(std::all_of(mRecord->commands, mRecord->commands + BATTLE_RECORD_TURNS,
                                    [&](std::uint8_t b) { return b == c.commands; }));
            // The wipe covers the commands alone; the turn count next to them keeps its value,
            // even when recording.
            EXPECT_EQ(mRecord->turnCount, 9);
        } else {
            EXPECT_EQ(mRecord->seed, 0xDEADBEEFu) << "the unused record is not touched";
        }
    }
}

// With no team from anywhere, both sides are built from fixed formulas. The default team also
// makes its side human, so the computer 4 set here must end up as 0.
TEST_F(BattleState, WithoutPreparedSidesOrCartridgesBothSidesGetTheDefaultTeams) {
    const std::uint8_t name[7] = {'T', 'R', 'A', 'I', 'N', 'E', 'R'};
    std::memcpy(gBattleDefaultTrainerName, name, sizeof name);
    mSetup->sides[1].computer = 4;
    Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
    // Measured inside the test's own tag, so any region that initialisation pushes and fails to
    // pop shows up as missing bytes.
    const std::int32_t before = Heap_GetFreeBytes();
    InitState();
    EXPECT_EQ(Heap_GetFreeBytes(), before) << "the Cartlink region popped";
    Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
    std::memset(gBattleDefaultTrainerName, 0, sizeof gBattleDefaultTrainerName);

    for (std::int32_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const BattleSide& side = mSetup->sides[s];
        EXPECT_EQ(side.controlMode, 1);
        EXPECT_EQ(side.rosterCount, 6);
        // Six members are filled in, but three count for the battle, and the split index equals
        // that count.
        EXPECT_EQ(side.memberCount, 3);
        EXPECT_EQ(side.membersAble, 3);
        EXPECT_EQ(side.splitIndex, 3);
        EXPECT_EQ(side.computer, 0);
        EXPECT_EQ(side.ports[0], s);
        EXPECT_EQ(side.ports[1], s + 2);
        for (std::int32_t k = 0; k < 6; ++k) {
            const MonRecord& mon = side.roster[k];
            // Side 0 gets species 6 to 11 and side 1 gets 9 to 14, so the two teams overlap in 9,
            // 10 and 11.
            EXPECT_EQ(mon.species, 6 + 3 * s + k);
            EXPECT_EQ(mon.level, 100);
            for (std::int32_t j = 0; j < 4; ++j) {
                // Moves count down without repeating: side 0 uses 251 to 228, side 1 uses 227 to
                // 204. For example, side 1's member 5 has 251 - 24 - 20 = 207 in its first slot.
                EXPECT_EQ(mon.moves[j], 251 - 24 * s - 4 * k - j);
            }
            EXPECT_TRUE(std::all_of(std::begin(mon.statExperience), std::end(mon.statExperience),
                                    [](std::uint16_t e) { return e == 0xFFFF; }));
            EXPECT_EQ(mon.friendship, 255);
            EXPECT_EQ(mon.hp, mon.maxHp);
            EXPECT_EQ(std::memcmp(mon.trainerName, name, sizeof name), 0);
        }
        EXPECT_EQ(gBattle.active[s], &side.roster[0]);
        EXPECT_EQ(gBattle.battlers[s]->species, 6 + 3 * s);
    }
}

// A cartridge area of the test's own with n members of species 200 + i.
struct FakeParty {
    // The callbacks below capture nothing, so the party size they report and the calls they log
    // have to be static.
    static std::int32_t sCount;
    static std::vector<std::string> sCalls;
};
std::int32_t FakeParty::sCount = 0;
std::vector<std::string> FakeParty::sCalls;

const RecordStreamCartridge kFakeParty{
    [](int32_t) { return 6; },
    [](int32_t) { return static_cast<std::int32_t>(sizeof(MonRecord)); },
    [](int32_t kind, int32_t port, int32_t) {
        FakeParty::sCalls.push_back("party " + std::to_string(kind) + " " + std::to_string(port));
        return FakeParty::sCount;
    },
    [](int32_t, int32_t, int32_t, int32_t index, void* out) {
        // An index past the party reads as a failure and leaves the output untouched. A good read
        // delivers a record that is zero except for its species.
        if (index >= FakeParty::sCount) {
            return 0;
        }
        MonRecord mon{};
        mon.species = static_cast<std::uint8_t>(200 + index);
        std::memcpy(out, &mon, sizeof mon);
        return 1;
    },
    [](int32_t, int32_t, int32_t, int32_t, const void*) { return 0; },
    [](int32_t, int32_t, int32_t, int32_t) {},
};

// The loader is called directly, so the test supplies what it needs beforehand: a system pool, the
// fake cartridge and the set-up pointer in the battle state.
TEST_F(BattleState, ACartridgesPartyIsTheSidesTeamAndAnEmptyOneGivesTheDefaultTeam) {
    gSystemPool = Pool_Create(0x1000, 0);
    RecordStream_SetCartridgeForTests(&kFakeParty);
    gBattle.setup = mSetup.get();
    for (const std::int32_t count : {2, 6, 0}) {
        SCOPED_TRACE(count);
        FakeParty::sCount = count;
        FakeParty::sCalls.clear();
        // The side is cleared each round; otherwise the counts and roster of the previous party
        // could satisfy the checks of the next.
        std::memset(&mSetup->sides[1], 0, sizeof(BattleSide));
        Battle_LoadCartlinkTeam(1);
        const BattleSide& side = mSetup->sides[1];
        // The party is asked for exactly once, on the port with the side's number, and this holds
        // for an empty party too.
        EXPECT_EQ(FakeParty::sCalls, std::vector<std::string>{"party 32 1"});
        EXPECT_EQ(side.controlMode, 1);
        EXPECT_EQ(gBattle.sides[1], &side);
        if (count == 0) {
            EXPECT_EQ(side.rosterCount, 6);
            EXPECT_EQ(side.roster[0].species, 9) << "the default team of side 1";
            continue;
        }
        EXPECT_EQ(side.rosterCount, count);
        EXPECT_EQ(side.memberCount, count);
        EXPECT_EQ(side.membersAble, count);
        EXPECT_EQ(side.splitIndex, count);
        // The last member is checked, since it shows that the whole party was read: with six
        // members, index 5 has species 205.
        EXPECT_EQ(side.roster[count - 1].species, 200 + count - 1);
    }
    RecordStream_SetCartridgeForTests(nullptr);
    gSystemPool = nullptr;
}

// Member 1 is put in play instead of member 0, with values of its own, so a copy taken from the
// wrong roster slot is noticed.
TEST_F(BattleState, TheBattlersAndShownMembersComeFromTheMembersInPlay) {
    PrepareSides();
    MonRecord& mon = mSetup->sides[1].roster[1];
    mSetup->sides[1].inPlay = 1;
    mon.moves[1] = 33;
    mon.pp[0] = 0x45;
    mon.dvWord = 0x2AAA;
    mon.level = 42;
    mon.hp = 61;
    for (std::int32_t i = 0; i < 5; ++i) {
        mon.stats[i] = static_cast<std::uint16_t>(100 + i);
    }
    std::strcpy(reinterpret_cast<char*>(mon.nickname), "NICK");
    // Only the members of the roster count lose their status.
    for (std::int32_t i = 0; i < 4; ++i) {
        mSetup->sides[1].roster[i].status = 0x40;
    }
    // A stale value in the battler, which must not survive: the battler is rebuilt, not patched.
    mSetup->sides[1].battler.flagsA = 0xFF;
    InitState();

    const Battler& b = *gBattle.battlers[1];
    EXPECT_EQ(gBattle.active[1], &mon);
    EXPECT_EQ(b.species, mon.species);
    EXPECT_EQ(b.displaySpecies, Mon_GetIconSpecies(&mon));
    EXPECT_EQ(b.moves[1], 33);
    EXPECT_EQ(b.pp[0], 0x45);
    EXPECT_EQ(b.dvWord, 0x2AAA);
    EXPECT_EQ(b.flagsA, 0) << "rebuilt from nothing";
    EXPECT_TRUE(std::all_of(std::begin(b.statStages), std::end(b.statStages), [](std::uint8_t x) { return x == 7; }));
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(b.sentOutStats[i], 100 + i);
        EXPECT_EQ(b.stats[i], 100 + i);
    }
    EXPECT_EQ(b.hue, static_cast<std::uint32_t>(Species_ComputeHue(&mon)));
    EXPECT_EQ(mSetup->sides[1].roster[2].status, 0);
    EXPECT_EQ(mSetup->sides[1].roster[3].status, 0x40);

    const BattleShownMon& shown = gBattle.shown[1];
    EXPECT_EQ(shown.hp, 61.0f);
    EXPECT_EQ(shown.maxHp, 100);
    EXPECT_EQ(shown.level, 42);
    EXPECT_EQ(shown.species, mon.species);
    EXPECT_EQ(shown.status, 0);
    // This compares addresses, not text. The handle leads to the name inside the roster record, so
    // that record must stay in place while the name is shown.
    EXPECT_EQ(Handle_Get(shown.nameHandle), mon.nickname);
    // The shown event starts from both members, with one hit point each, and the rules' thread
    // exists without running.
    EXPECT_EQ(gBattle.events.shown.snapshots[1].displaySpecies, b.displaySpecies);
    EXPECT_EQ(gBattle.events.shown.snapshots[1].hp, 1);
    EXPECT_EQ(gBattle.thread.id, BATTLE_THREAD_ID);
    EXPECT_EQ(gBattle.thread.priority, BATTLE_THREAD_PRIORITY);
    EXPECT_EQ(gBattle.computerFlags[0], 1);
    EXPECT_EQ(gBattle.computerFlags[1], 1);
}

// A shared side is commanded by its second controller while a member of the second half is in play.
TEST_F(BattleState, ASharedSidesSecondControllerCommandsTheSecondHalf) {
    for (const std::uint8_t inPlay : {1, 2}) {
        SCOPED_TRACE(int{inPlay});
        PrepareSides();
        BattleSide& side = mSetup->sides[1];
        side.controlMode = 2;
        side.splitIndex = 2;
        side.ports[0] = 1;
        side.ports[1] = 3;
        side.inPlay = inPlay;
        // Without this, the colour lines logged in the first round, which are the same in both,
        // would satisfy the second round's search.
        mLog.clear();
        InitState();
        // The 2 is the split index: member 1 is below it and belongs to the first controller,
        // member 2 reaches it and belongs to the second.
        const std::uint8_t second = inPlay >= 2 ? 1 : 0;
        EXPECT_EQ(gBattle.input[1].secondController, second);
        EXPECT_EQ(gBattle.input[1].pads[0], PadStatePtrs[1]);
        EXPECT_EQ(gBattle.input[1].pads[1], PadStatePtrs[3]);
        for (const int kind : {1, 0, 2, 10, 14, 15, 28}) {
            const std::string flag = "element " + std::to_string(kind) + " 1 0 8 " + std::to_string(second);
            const std::string colour = "element " + std::to_string(kind) + " 1 0 3 0";
            EXPECT_NE(std::find(mLog.begin(), mLog.end(), flag), mLog.end()) << flag;
            EXPECT_NE(std::find(mLog.begin(), mLog.end(), colour), mLog.end()) << colour;
        }
        const BattleInput& input = gBattle.input[1];
        EXPECT_EQ(input.ready, 1);
        EXPECT_EQ(input.menuState, 1);
        EXPECT_EQ(input.requestedMenu, 1);
        EXPECT_EQ(input.computerCountdown, 10);
    }
}

std::int32_t sUnlearnableSpecies = 0;

// Refuses moves 77 and 99 for the one chosen species and allows everything else, so the marks can
// come from a single member.
std::int32_t CanLearn(std::int32_t species, std::int32_t move, std::int32_t) {
    return species == sUnlearnableSpecies && (move == 77 || move == 99) ? 0 : 1;
}

// Slots are checked up to the first empty one; member i's slot k is bit 4 (i mod 2) + k of byte
// 1 + i / 2.
TEST_F(BattleState, TheMoveChecksMarkTheSlotsASpeciesCannotLearn) {
    PrepareSides();
    MonRecord& member = mSetup->sides[1].roster[1];
    sUnlearnableSpecies = member.species;
    member.moves[0] = 5;
    member.moves[1] = 77;
    member.moves[2] = 0;
    member.moves[3] = 99;
    mApp.Enh_CanLearnMove = CanLearn;
    Install();
    InitState();
    // Member 1's slot 1 is bit 4 + 1 = 5 of byte 1, hence 0x20. Move 99 in slot 3 would add bit 7
    // and give 0xA0, but the empty slot 2 ends the check before it. Byte 0 is 1 here and 0 for the
    // side without a mark.
    const std::uint8_t side1[8] = {1, 0x20, 0, 0, 0, 0, 0, 0};
    const std::uint8_t side0[8] = {};
    EXPECT_EQ(std::memcmp(gBattle.shown[1].moveChecks, side1, 8), 0);
    EXPECT_EQ(std::memcmp(gBattle.shown[0].moveChecks, side0, 8), 0);
}

// The phase reads as play even without a set-up, so it can't be used to tell whether a battle
// exists; the null set-up pointer can.
TEST_F(BattleState, WithoutASetupNothingIsSetUp) {
    Battle_InitState(0, nullptr);
    EXPECT_EQ(gBattle.setup, nullptr);
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_PLAY);
    EXPECT_EQ(gBattle.thread.id, 0) << "no thread";
}

// A battle whose display lists or screen find no room ends at once with result 0, its region given
// back and one line said.
TEST_F(BattleState, WithoutRoomForItsScreenTheBattleEndsCleanly) {
    PrepareSides();
    for (const std::int32_t room : {64 * 1024, 640 * 1024}) {
        SCOPED_TRACE(room);
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        // Takes all of the heap but the wanted room. The free bytes are read after this, so the
        // comparison covers just what the battle itself takes and returns.
        Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 0);
        const std::int32_t before = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        const std::uint32_t result = Battle_OverlayEntry(5, mSetup.get());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(Heap_GetFreeBytes(), before);
        EXPECT_NE(said.find("[battle] no room\n"), std::string::npos) << said;
        // The first and last match being the same means one message. If there were none, both
        // searches would also agree, so the check above is needed as well.
        EXPECT_EQ(said.find("[battle] no room\n"), said.rfind("[battle] no room\n"));
        EXPECT_EQ(gBattle.setup, nullptr) << "no battle state";
        EXPECT_EQ(gDlBuffers.buffers[0], nullptr);
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
    }
}

} // namespace
} // namespace KorvaneTest
