/*
 * Drives the cross-check hooks, which write a battle trace, replace random draws and retrace
 * counts, and override monsters, and then the snapshot writer. Switches come from environment
 * variables set for a test, and the game behind the hooks is played by small lambdas over static
 * variables. The usual path is to set the switches, call hooks in the order a battle would, and
 * compare the whole trace file with the expected lines. State kept by the runtime is reset around
 * each fixture test, and again within a test before a switch is given a new value. The snapshot
 * tests need no fixture and look at the text left in a caller's buffer.
 */
#include "port/runtime/CrossCheck.h"

#include "port/runtime/GameInterface.h"
#include "port/runtime/GameLibrary.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// A file that is missing or empty gives an empty string. The tests read the trace while the
// runtime may still have it open, so they count on its lines having reached the file by the time a
// hook returns.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// These stand in for the game's frame counter and seed. They are static because the hook lambdas
// capture nothing and can reach only static storage.
std::uint64_t sFrame = 0;
std::uint32_t sGameSeed = 0;

class CrossCheck : public ::testing::Test {
  protected:
    CrossCheck() {
        Port::ResetCrossCheckForTests();
        sFrame = 0;
        sGameSeed = 0;
        Port_XcheckSetGameHooks([] { return sFrame; }, [](std::uint32_t seed) { sGameSeed = seed; });
    }
    // The reset runs before the members are destroyed, so the runtime's state is dropped while
    // mDir still exists.
    ~CrossCheck() override { Port::ResetCrossCheckForTests(); }

    TempDir mDir;
    // Must stay below mDir: members are initialised in the order of their declaration, and this
    // path is built from the folder.
    std::filesystem::path mTrace = mDir / "trace.txt";
};

// Reference values of the SplitMix64 finaliser, computed independently.
std::uint32_t Mix(std::uint64_t x) {
    // The constant is added before the mixing. Without it an input of 0 would stay 0 through every
    // shift and multiplication.
    std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The low 32 bits are kept, so 0xE220A8397B1DCDAF becomes 0x7B1DCDAF.
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

TEST_F(CrossCheck, SeedOneDrawsStreamTwoFromCountZeroThenOne) {
    // SplitMix64 of 0 finalises to 0xE220A8397B1DCDAF.
    EXPECT_EQ(Port_XcheckMix(0), 0x7B1DCDAFu);
    ScopedEnv trace("PORT_XCHECK", mTrace.string());
    ScopedEnv seed("PORT_XCHECK_RNG", "1");
    EXPECT_EQ(Port_XcheckRngEnabled(), 1);
    Port_XcheckBattleStart();
    // The library seed does not follow the switch: this is 0x0a6b99cd, the same value the LOAD
    // line shows in the phases test, where the switch is 3. The game's seed below does depend on
    // it.
    EXPECT_EQ(Random_LibGetSeed(), 174823885u);
    EXPECT_EQ(sGameSeed, Mix((1ull << 32) + 0xFF000000u));
    const std::uint32_t first = Port_XcheckRandom(2, "Battle_Draw", 99);
    const std::uint32_t second = Port_XcheckRandom(2, "Battle_Draw", 99);
    // The mixed number holds the seed from bit 32, the stream from bit 40 and the stream's draw
    // count in the low bits. Seed 1 and stream 2 give 0x20100000000 for the first draw and
    // 0x20100000001 for the second.
    EXPECT_EQ(first, Mix((1ull << 32) ^ (2ull << 40)));
    EXPECT_EQ(second, Mix(((1ull << 32) ^ (2ull << 40)) | 1));
    // Streams beyond 7 keep the game's value.
    EXPECT_EQ(Port_XcheckRandom(8, "Other", 99), 99u);
    // Stream 9 is drawn here although Port_XcheckRandom leaves streams above 7 alone. The call
    // returns 0, while the trace keeps the full 32-bit draw.
    EXPECT_EQ(Port_XcheckCreditsRandom(9, 0), 0u);
    // The number after the name is the draw count, 0 and then 1 for Battle_Draw, and credits start
    // again at 0 in their own stream. The refused stream 8 leaves no line.
    EXPECT_EQ(ReadAll(mTrace), "B\nR Battle_Draw 0 0 " + std::to_string(first) + "\nR Battle_Draw 1 0 " +
                                   std::to_string(second) + "\nR Credits_RandomRange_face 0 0 " +
                                   std::to_string(Mix((1ull << 32) ^ (9ull << 40))) + "\n");
}

TEST_F(CrossCheck, WithoutSwitchesTheHooksHandBackTheGamesValues) {
    ScopedEnv trace("PORT_XCHECK", std::nullopt);
    ScopedEnv seed("PORT_XCHECK_RNG", std::nullopt);
    ScopedEnv hit("PORT_XCHECK_HIT", "0");
    EXPECT_EQ(Port_XcheckRngEnabled(), 0);
    EXPECT_EQ(Port_XcheckRandom(2, "x", 1234), 1234u);
    EXPECT_EQ(Port_XcheckHit(55), 55u);
    // The hit switch has already been used as "0", so the state is reset before the variable
    // changes to "yes".
    Port::ResetCrossCheckForTests();
    ScopedEnv hitOn("PORT_XCHECK_HIT", "yes");
    EXPECT_EQ(Port_XcheckHit(55), 0u);
}

TEST_F(CrossCheck, RetraceRecordingsReplaceTheCountsOfEachMiniGame) {
    const auto recording = mDir / "retraces.txt";
    // A G line opens the values of one mini-game, and the first number of each pair is the value
    // handed out.
    std::ofstream(recording) << "G 80\n2,3 4,1\n5,2\nG 81\n7,1\n";
    ScopedEnv retraces("PORT_RETRACES", recording.string());
    testing::internal::CaptureStderr();
    Port_XcheckFragmentLoad(80);
    EXPECT_EQ(Port_XcheckRetraceValue(0), 2u);
    EXPECT_EQ(Port_XcheckInRetraceWindow(), 1);
    sFrame = 2;
    // Values are taken by call, not by frame: 2 came at frame 0, and both 4 and 5 come at frame 2.
    // The argument is what the game would have used, and it comes back when the recording has
    // nothing to give.
    EXPECT_EQ(Port_XcheckRetraceValue(0), 4u);
    EXPECT_EQ(Port_XcheckRetraceValue(0), 5u);
    sFrame = 6;
    EXPECT_EQ(Port_XcheckInRetraceWindow(), 0);
    // The next mini-game's line ends this one's values.
    EXPECT_EQ(Port_XcheckRetraceValue(9), 9u);
    EXPECT_EQ(Port_XcheckInRetraceWindow(), 0);
    // The recording goes on with 81, so loading 82 is reported. Its values are used all the same,
    // which is why the next call gives 7.
    Port_XcheckFragmentLoad(82);
    EXPECT_EQ(Port_XcheckRetraceValue(0), 7u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[xcheck] PORT_RETRACES: recording ran out\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[xcheck] PORT_RETRACES: fragment 82 mapped, the reference's next was 81\n"),
              std::string::npos)
        << err;

    Port::ResetCrossCheckForTests();
    ScopedEnv missing("PORT_RETRACES", (mDir / "none.txt").string());
    testing::internal::CaptureStderr();
    Port_XcheckFragmentLoad(80);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[xcheck] PORT_RETRACES: cannot read " + (mDir / "none.txt").string() + "\n");
    EXPECT_EQ(Port_XcheckRetraceValue(3), 3u);

    // Nor is what names no recording waited on or read without end, nor what cannot be opened.
    constexpr std::uint64_t kBound = 256ull << 20;
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        Port::ResetCrossCheckForTests();
        // The kind's number keeps the paths apart, so no kind meets what an earlier pass left
        // behind.
        const std::filesystem::path path = mDir / ("retraces" + std::to_string(static_cast<int>(kind)));
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        ScopedEnv hostile("PORT_RETRACES", path.string());
        testing::internal::CaptureStderr();
        Port_XcheckFragmentLoad(80);
        // Searching backwards from position 0 can match only at the start, so the comparison with
        // 0 below means the line begins with this text. The reason after "it" is left open because
        // it differs by kind.
        const std::string line = testing::internal::GetCapturedStderr();
        // A link into a missing folder is a missing file, said as the one above.
        EXPECT_EQ(line.rfind("[xcheck] PORT_RETRACES: cannot read " + path.string() +
                                 (kind == KorvaneTest::Hostile::DanglingLink ? "\n" : ": it "),
                             0),
                  0u)
            << line;
        EXPECT_EQ(Port_XcheckRetraceValue(3), 3u);
        // The path must still be what was made there: refusing it may not replace, fill or remove
        // it.
        EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
    }
}

// A trace named as a FIFO (with no reader), a link to a device or a folder is refused at once in a
// line and left as it is; the checks go on without it.
TEST_F(CrossCheck, ATraceThatIsNoFileIsRefusedAtOnce) {
    using KorvaneTest::Hostile;
    for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevice, Hostile::Folder}) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        Port::ResetCrossCheckForTests();
        const std::filesystem::path path = mDir / ("trace" + std::to_string(static_cast<int>(kind)));
        KorvaneTest::MakeHostile(kind, path, 0);
        ScopedEnv trace("PORT_XCHECK", path.string());
        // The random switch is on so that the result shows the checks still working after the
        // trace was refused.
        ScopedEnv seed("PORT_XCHECK_RNG", "1");
        testing::internal::CaptureStderr();
        const std::int32_t enabled = Port_XcheckRngEnabled();
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(enabled, 1);
        EXPECT_EQ(line.rfind("[xcheck] PORT_XCHECK: cannot write " + path.string() + ": it is ", 0), 0u)
            << line;
        EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(kind));
    }
}

// A battle of two sides with one monster in play each, built field by field.
struct SyntheticBattle {
    BattleSide sides[2] = {};
    // These point into this very object. A copy would carry pointers to the original's sides, so
    // the battle is built in place and not copied.
    BattleSide* pair[2] = {&sides[0], &sides[1]};

    SyntheticBattle() {
        for (int s = 0; s < 2; ++s) {
            BattleSide& side = sides[s];
            side.memberCount = 3;
            side.inPlay = 1;
            for (int i = 0; i < 3; ++i) {
                MonRecord& mon = side.roster[i];
                // Side 1 gets species 10 to 12 and side 2 gets 20 to 22, with hit points 101 to
                // 103 in both, so a traced monster shows its side and its place in the roster.
                mon.species = static_cast<std::uint8_t>(10 * (s + 1) + i);
                mon.maxHp = static_cast<std::uint16_t>(101 + i);
                mon.hp = mon.maxHp;
                mon.moves[0] = 33;
                mon.moves[1] = 45;
                mon.pp[0] = 35;
                mon.pp[1] = 40;
                mon.status = 0;
            }
            Battler& b = side.battler;
            auto* bytes = reinterpret_cast<std::uint8_t*>(&b);
            for (int i = 0; i < 84; ++i) {
                // Each byte holds its offset plus the side's index, so a number in a traced
                // battler tells which byte it was read from.
                bytes[i] = static_cast<std::uint8_t>(i + s);
            }
            // The named fields are set after the byte fill, which could otherwise overwrite them.
            // Their ranges, 300, 1000 and 2000 upwards, cannot be mistaken for byte offsets.
            b.displaySpecies = static_cast<std::uint16_t>(300 + s);
            for (int i = 0; i < 5; ++i) {
                b.sentOutStats[i] = static_cast<std::uint16_t>(1000 + i);
                b.stats[i] = static_cast<std::uint16_t>(2000 + i);
            }
        }
    }
};

TEST_F(CrossCheck, OverridesSetMovesHitPointsStatusSpeciesAndItemsOfEachSide) {
    ScopedEnv trace("PORT_XCHECK", mTrace.string());
    ScopedEnv moves("PORT_XCHECK_MOVES1", "0x10,0,7");
    ScopedEnv hp("PORT_XCHECK_HP1", "50");
    ScopedEnv status("PORT_XCHECK_STATUS1", "8");
    // The list goes by roster place: 0 keeps the first monster's species, 99 replaces the
    // second's, and the third has no entry and keeps 12. The moves, by contrast, are a list of
    // slots given to every monster of the side.
    ScopedEnv species("PORT_XCHECK_SPECIES1", "0,99");
    ScopedEnv item("PORT_XCHECK_ITEM1", "0x20");
    ScopedEnv hp2("PORT_XCHECK_HP2", "1");
    SyntheticBattle battle;
    // With no maximum there is nothing to take a percentage of, so this monster stays at 0 and is
    // not raised to 1 like the others.
    battle.sides[1].roster[0].maxHp = 0;
    battle.sides[1].roster[0].hp = 0;
    battle.sides[1].roster[1].maxHp = 50; // 1 % of 50 rounds to 0, raised to 1
    Port_XcheckApplyOverrides(battle.pair);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MonRecord& mon = battle.sides[0].roster[i];
        EXPECT_EQ(mon.moves[0], 0x10);
        EXPECT_EQ(mon.moves[1], 0);
        EXPECT_EQ(mon.moves[2], 7);
        // An overridden slot gets 5 power points if it holds a move and 0 if it is empty, whatever
        // it had before.
        EXPECT_EQ(mon.pp[0], 5);
        EXPECT_EQ(mon.pp[1], 0);
        EXPECT_EQ(mon.pp[2], 5);
        EXPECT_EQ(mon.hp, (101 + i) / 2); // half, rounded down
        EXPECT_EQ(mon.status, 8);
        EXPECT_EQ(mon.species, i == 1 ? 99 : 10 + i);
        EXPECT_EQ(mon.heldItem, 0x20);
    }
    EXPECT_EQ(battle.sides[1].roster[0].hp, 0);
    EXPECT_EQ(battle.sides[1].roster[1].hp, 1);
    EXPECT_EQ(battle.sides[1].roster[2].hp, 1);
    EXPECT_EQ(battle.sides[1].roster[0].moves[0], 33); // no move override for side 2
    EXPECT_EQ(ReadAll(mTrace), "M side=1 count=3\nM side=2 count=3\n");
}

TEST_F(CrossCheck, BattleStateLinesShowTheMonstersInPlayAndTheirBattlers) {
    ScopedEnv trace("PORT_XCHECK", mTrace.string());
    sFrame = 42;
    Port_XcheckBattleState("cmd", 1, 0); // no sides known yet
    SyntheticBattle battle;
    battle.sides[1].inPlay = 2;
    // No override is set here, so this call only makes the two sides known, and the trace below
    // has no M lines.
    Port_XcheckApplyOverrides(battle.pair);
    Port_XcheckBattleState("execute", 2, 33);
    // The battler's bytes at offsets 0-2, 5-12 and 30-36 come first, then the display species and
    // the two sets of five stats. The flags are the bytes at 13-17. Side 2 shows each byte one
    // higher.
    std::string b1 = " b1=0,1,2,5,6,7,8,9,10,11,12,30,31,32,33,34,35,36,300,1000,1001,1002,1003,1004,2000,2001,2002,"
                     "2003,2004 flags1=13,14,15,16,17";
    std::string b2 = " b2=1,2,3,6,7,8,9,10,11,12,13,31,32,33,34,35,36,37,301,1000,1001,1002,1003,1004,2000,2001,2002,"
                     "2003,2004 flags2=14,15,16,17,18";
    // inPlay counts from 0: 1 picks species 11 on side 1, and 2 picks species 22 on side 2. After
    // the species come hit points, maximum, status, four moves and four power point counts.
    EXPECT_EQ(ReadAll(mTrace), "S event=cmd side=1 move=0 frame=42 p1=none p2=none\n"
                               "Q event=cmd side=1 move=0 b1=none b2=none\n"
                               "S event=execute side=2 move=33 frame=42 p1=11,102,102,0,33,45,0,0,35,40,0,0"
                               " p2=22,103,103,0,33,45,0,0,35,40,0,0\n"
                               "Q event=execute side=2 move=33" +
                                   b1 + b2 + "\n");
}

TEST_F(CrossCheck, BattlePhasesWriteTheirLinesAndStates) {
    ScopedEnv trace("PORT_XCHECK", mTrace.string());
    ScopedEnv seed("PORT_XCHECK_RNG", "3");
    ScopedEnv clock("PORT_XCHECK_EFFECT_CLOCK", "0x40");
    ScopedEnv ready("PORT_XCHECK_EFFECT_CLOCK_READY", "9");
    ScopedEnv load("PORT_XCHECK_LOAD", "1");
    ScopedEnv visual("PORT_XCHECK_VISUAL", "1");
    static std::uint32_t sClock = 0;
    static std::uint32_t sVisualsClock = 0;
    static int sPhases = 0;
    // Static variables keep their values if the test is run again in one process, so they are set
    // here and not just at their declaration.
    sClock = 7;
    sVisualsClock = 0;
    sPhases = 0;
    XcheckBattleHooks hooks{};
    // The hook's 1 appears as side=2 in the E and execute lines.
    hooks.actingSide = [] { return 1u; };
    hooks.visualsMove = [] { return 57u; };
    hooks.effectClock = [] { return sClock; };
    hooks.setEffectClock = [](std::uint32_t value) { sClock = value; };
    hooks.setVisualsClock = [](std::uint32_t value) { sVisualsClock = value; };
    hooks.updateEffectPhases = [] { ++sPhases; };
    hooks.gameSeed = [] { return 0xABCDu; };
    Port_XcheckSetBattleHooks(&hooks);
    sFrame = 5;
    Port_XcheckBattleStart();
    Port_XcheckCommandPhase();
    Port_XcheckPartyPhase(0); // nothing executed yet
    Port_XcheckMoveExecute(57);
    // The move is given as an index from 0, so 56 is traced as move 57. Index 251 writes no line.
    Port_XcheckMoveChoice(1, 56);
    Port_XcheckMoveChoice(1, 251); // out of range
    Port_XcheckEffectClock(1);
    EXPECT_EQ(sClock, 0x40u);
    EXPECT_EQ(sVisualsClock, 0x40u);
    // The clock is replaced a second time here: it held 0x40 from the call above, hence
    // "effect_clock_ready=64 reset=9". The LOAD line already shows clock=9, so it is written after
    // the change.
    Port_XcheckMoveLoad(1);
    EXPECT_EQ(sClock, 9u);
    EXPECT_EQ(sPhases, 1);
    Port_XcheckActor(1);
    Port_XcheckActor(2);
    Port_XcheckVisualProbe(1, 0, 0, 0, 0, 0);
    Port_XcheckVisualProbe(1, 0, 0, 0, 0, 0); // unchanged: no line
    // The visual_end state is traced before this probe's own line, so the expected order below is
    // not the order one might guess.
    Port_XcheckVisualProbe(0, 0, 0, 0, 0, 0); // idle after busy with both actors: the visuals ended
    Port_XcheckPartyPhase(0);
    Port_XcheckPartyChoice(0);
    Port_XcheckPartyChoice(0); // once
    const std::string text = ReadAll(mTrace);
    std::vector<std::string> heads;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // S lines without their frame and monsters: those have a test of their own.
        heads.push_back(line.rfind("S ", 0) == 0 ? line.substr(0, line.find(" frame")) : line);
    }
    // No sides were handed over in this test, so the Q lines read none. In the LOAD line, lcg is
    // what the gameSeed hook returned.
    const std::vector<std::string> expected = {
        "B",
        "S event=cmd side=1 move=0",
        "Q event=cmd side=1 move=0 b1=none b2=none",
        "E side=2 move=57",
        "S event=execute side=2 move=57",
        "Q event=execute side=2 move=57 b1=none b2=none",
        "V side=1 move=57",
        "K effect_clock=7 reset=0x40",
        "A side=1 move=57",
        "S event=present side=1 move=57",
        "Q event=present side=1 move=57 b1=none b2=none",
        "K effect_clock_ready=64 reset=9",
        "LOAD frame=5 side=2 move=57 ready=1 clock=9 gu=0a6b99cd lcg=0000abcd",
        "VACTOR frame=5 side=1 move=57",
        "VACTOR frame=5 side=2 move=57",
        "VPROBE frame=5 move=57 update=1 draw=0 script=0 pending=0 particles=0 spawns=0",
        "S event=visual_end side=1 move=57",
        "Q event=visual_end side=1 move=57 b1=none b2=none",
        "VPROBE frame=5 move=57 update=0 draw=0 script=0 pending=0 particles=0 spawns=0",
        "S event=party side=1 move=0",
        "Q event=party side=1 move=0 b1=none b2=none",
        "S event=party_choice side=1 move=0",
        "Q event=party_choice side=1 move=0 b1=none b2=none",
    };
    EXPECT_EQ(heads, expected) << text;
}

TEST(GameSnapshot, StopsBeforeTheRoomRunsOutAndStaysTerminatedInTheBuffer) {
    char small[100];
    // The buffer starts without a zero byte, so strlen can agree with the returned length only if
    // the writer put the terminator there.
    std::memset(small, 'x', sizeof(small));
    const std::size_t length = Snapshot_Write(small, sizeof(small));
    EXPECT_LT(length, sizeof(small));
    EXPECT_EQ(std::strlen(small), length);
    EXPECT_EQ(std::string(small).rfind("\"D_8650C5E4\":0,\"D_8650C4DC\":0", 0), 0u) << small;

    char big[4096];
    // The order in which the two arguments are evaluated does not matter: the first is only the
    // buffer's address, and the string copies from it after the write has returned.
    const std::string whole(big, Snapshot_Write(big, sizeof(big)));
    // What fits in the small buffer must be a plain beginning of the full text, not a shortened
    // form of it.
    EXPECT_EQ(whole.rfind(small, 0), 0u);
    EXPECT_NE(whole.find(",\"D_8650C45C\":[0,0,0,0],\"F53_cut_points\":[0,0,0,0]"), std::string::npos) << whole;
    EXPECT_NE(whole.find(",\"MG_round\":[0,0,0,0,0,0],\"QZ_answer\":0"), std::string::npos) << whole;
    EXPECT_NE(whole.find("\"FRAG\":\""), std::string::npos) << whole;

    // However small the buffer, the text ends inside it.
    for (std::size_t size : {1u, 2u, 63u, 64u, 65u}) {
        char tiny[65];
        // One byte is kept for the terminator, so a buffer of 1 can hold only the empty text and
        // the length must be 0.
        EXPECT_LE(Snapshot_Write(tiny, size), size - 1) << size;
        EXPECT_LT(std::strlen(tiny), size) << size;
    }
}

// The game writes the session's members in place of the zeros and, after the quiz's answer, the
// selection's while it has them.
TEST(GameSnapshot, TheGameWritesTheSessionAndSelectionMembers) {
    static bool selecting = false;
    GameInterface game{};
    game.Snapshot_SessionFields = [](SnapshotSink* sink) {
        Snapshot_PutInt(sink, "MG_kind", 1);
        const long long round[6] = {2, 3, 0, 1, 1, 4};
        Snapshot_PutIntArray(sink, "MG_round", round, 6);
        // A result of 1 says the members were written, and the zeros for the session are then left
        // out. The selection hook below returns 0 while it has written nothing.
        return 1;
    };
    game.Snapshot_SelectionFields = [](SnapshotSink* sink) {
        if (selecting) {
            Snapshot_PutInt(sink, "SEL_phase", 5);
        }
        return selecting ? 1 : 0;
    };
    Port_InstallGameInterface(&game);
    char buffer[4096];
    std::string text(buffer, Snapshot_Write(buffer, sizeof buffer));
    EXPECT_NE(text.find(",\"MG_kind\":1,\"MG_round\":[2,3,0,1,1,4],\"QZ_answer\":0"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("MG_level"), std::string::npos) << "no zeros besides the game's members";
    EXPECT_EQ(text.find("SEL_"), std::string::npos) << text;
    selecting = true;
    text.assign(buffer, Snapshot_Write(buffer, sizeof buffer));
    EXPECT_NE(text.find(",\"QZ_answer\":0,\"SEL_phase\":5"), std::string::npos) << text;
    selecting = false;
    // The interface lives on this function's stack, so it is taken out before the function
    // returns.
    Port_InstallGameInterface(nullptr);
}

} // namespace
} // namespace KorvaneTest
