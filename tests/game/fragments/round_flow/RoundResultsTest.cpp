// The results after the battle: the winner's count and the flawless win's continue by outcome (both
// stopping at 99), the trainers' quotes after the battle, and the castle rooms and single battles
// booked in the series' player entry after the last round.

#include "RoundFixture.h"

#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kCpu = MATCH_PLAYER_COMPUTER;

// Each test enters in state 2 with a record that already carries an outcome, then reads the
// record, the opened state or the saved entry.
class RoundResults : public RoundTest {
  protected:
    // Three one-member trainers give a series of three rounds, each with its own text group, kept
    // in message group 76 plus the row. Every group has 40 texts so that the highest quote
    // expected below, 39, exists. All choices of a kind hold the same number, so the result does
    // not depend on which one is picked.
    RoundResults() {
        std::vector<TrainerRow> rows(3, TrainerRow{.members = {{50, 1}}});
        for (std::uint8_t r = 0; r < 3; ++r) {
            rows[r].textGroup = r;
            PutMessages(76 + r, std::vector<std::string>(40, "quote"));
        }
        PutTable(0, Table(rows));
        for (int i = 0; i < ROUND_QUOTE_CHOICES; ++i) {
            gRoundQuotesBeaten[i] = 20;
            gRoundQuotesWinning[i] = 21;
            gRoundQuotesToCome[i] = 22;
        }
    }

    // Side 0 brought two members; the second's hit points as given.
    static RoundRecord After(std::uint8_t outcome, std::uint16_t secondHp, std::uint16_t mode = 0) {
        // Only side 0 gets a team. The first member always stands with 10 hit points, so secondHp
        // alone decides whether the win is flawless.
        RoundRecord block = Block(mode, 1, {0, kCpu});
        block.outcome = outcome;
        for (int m = 0; m < 2; ++m) {
            block.team[0][m].species = 1;
            block.team[0][m].hp = m == 0 ? 10 : secondHp;
        }
        return block;
    }
};

TEST_F(RoundResults, TheWinnerCountsAndAFlawlessCupWinEarnsAContinue) {
    struct Case {
        std::uint8_t outcome;
        std::uint16_t secondHp;
        std::int16_t winsBefore[2], continuesBefore;
        std::int16_t winsAfter[2], continuesAfter;
        bool flawless;
    };
    // Outcomes 0 and 4 count for side 0, 1 and 3 for side 1, and others for nobody. The continue
    // needs a win of side 0 with all its members standing.
    const Case cases[] = {
        {0, 5, {0, 0}, 3, {1, 0}, 4, true},
        {4, 5, {2, 1}, 0, {3, 1}, 1, true},
        {0, 0, {0, 0}, 3, {1, 0}, 3, false}, // a member fainted
        {1, 5, {0, 0}, 3, {0, 1}, 3, false},
        {3, 5, {0, 4}, 3, {0, 5}, 3, false},
        {2, 5, {1, 1}, 3, {1, 1}, 3, false}, // a draw counts nothing
        {7, 5, {1, 1}, 3, {1, 1}, 3, false},
        {0, 5, {99, 0}, 99, {99, 0}, 99, true}, // both stop at 99
        {1, 5, {0, 99}, 0, {0, 99}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outcome " << int{c.outcome} << " wins " << c.winsBefore[0]);
        RoundRecord block = After(c.outcome, c.secondHp);
        Round_SetWins(&block, 0, c.winsBefore[0]);
        Round_SetWins(&block, 1, c.winsBefore[1]);
        block.continuesLeft = c.continuesBefore;
        // The count is raised in the caller's record itself, which is why the checks read the
        // block after the entry has returned.
        Enter(2, block);
        EXPECT_EQ(Round_GetWins(&block, 0), c.winsAfter[0]);
        EXPECT_EQ(Round_GetWins(&block, 1), c.winsAfter[1]);
        EXPECT_EQ(block.continuesLeft, c.continuesAfter);
        EXPECT_EQ(mOpened.flawless != 0, c.flawless);
        EXPECT_EQ(mOpenKind, 1);
    }
}

TEST_F(RoundResults, ContinuesAreEarnedInTheCupsAndTheCastleWithItsSettingOnly) {
    // The castle mode 0x300 earns a continue only while its setting is above 0, and then one, not
    // as many as the setting says. Mode 0x600 earns none even with the setting on.
    const struct {
        std::uint16_t mode;
        std::int32_t castleContinues;
        std::int16_t continuesAfter;
    } cases[] = {{0x000, 0, 1}, {0x300, 0, 0}, {0x300, 2, 1}, {0x600, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mode);
        // Static because the callback is a lambda without captures; it is set anew before each
        // entry.
        static std::int32_t sContinues;
        sContinues = c.castleContinues;
        mApp.Enh_GetWdcContinues = [] { return sContinues; };
        InstallApplication();
        RoundRecord block = After(0, 5, c.mode);
        block.roundCount = 3;
        Enter(2, block);
        EXPECT_EQ(block.continuesLeft, c.continuesAfter);
    }
}

TEST_F(RoundResults, ASideWithoutMembersCountsAsStanding) {
    RoundSide side{};
    // With no member marked as brought there is nobody who could have fainted, so the answer is
    // yes even with all hit points at 0.
    EXPECT_EQ(Round_AllStanding(&side), 1);
    side.members[0] = 1;
    side.members[1] = 1;
    side.team[0].hp = 3;
    side.team[1].hp = 0;
    // Its members mark is unset, so these 0 hit points must not count. Only the second member's
    // do.
    side.team[2].hp = 0; // not brought
    EXPECT_EQ(Round_AllStanding(&side), 0);
    side.team[1].hp = 1;
    EXPECT_EQ(Round_AllStanding(&side), 1);
}

TEST_F(RoundResults, TheQuotesAfterTheBattleFollowTheOutcome) {
    const struct {
        std::uint8_t outcome;
        std::int16_t current;
    } cases[] = {{0, 20}, {4, 20}, {1, 21}, {3, 32}, {2, 31}, {9, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.outcome});
        RoundRecord block = After(c.outcome, 5);
        // The middle round of three, so that the state holds one trainer already beaten, the
        // current one and one still to come.
        block.round = 1;
        Enter(2, block);
        // Only the middle quote follows the outcome: 20 when side 0 won, 21 or 32 when side 1 did,
        // 31 for the rest. The beaten trainer stays at 39 and the one to come at 22.
        EXPECT_EQ(std::vector<std::int16_t>(mOpened.quote, mOpened.quote + 3),
                  (std::vector<std::int16_t>{39, c.current, 22}));
    }
}

// After the last round won: the castle room's bit in its group's word (host order, as the save keeps
// its words), the single battle's byte;
// nothing for a room without a bit, another round, a loss or a battle of the debugger.
TEST_F(RoundResults, TheLastRoundWonIsBookedInThePlayerEntry) {
    struct Case {
        const char* what;
        std::uint16_t mode, room;
        std::int16_t round;
        std::uint8_t outcome;
        bool debugger;
        // The byte of the entry expected to change, or -1 when the entry must stay all zero.
        std::int32_t byte;
        std::uint8_t value;
    };
    // Rounds count from 0, so round 2 is the last of the three. The castle rooms set one bit
    // within a byte, while the single battle sets its byte to 1.
    const Case cases[] = {
        {"room 5", 0x300, 5, 2, 0, false, 0, 0x01},
        {"room 13", 0x300, 13, 2, 0, false, 1, 0x01},
        {"room 15", 0x300, 15, 2, 4, false, 4, 0x02},
        {"room 17", 0x300, 17, 2, 0, false, 2, 0x02},
        {"room 30", 0x300, 30, 2, 0, false, -1, 0},
        {"not the last round", 0x300, 5, 1, 0, false, -1, 0},
        {"a loss", 0x300, 5, 2, 1, false, -1, 0},
        {"the debugger's battle", 0x300, 5, 2, 0, true, -1, 0},
        {"a single battle", 0x600, 1, 0, 0, false, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        static bool sDebugger;
        sDebugger = c.debugger;
        mApp.PortDebug_IsBattleDebugActive = [] { return sDebugger ? 1 : 0; };
        InstallApplication();
        RoundRecord block = After(c.outcome, 5, c.mode);
        block.room = c.room;
        block.round = c.round;
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        // Writes a zeroed entry into the loaded bank before the round entry, so that whatever
        // differs afterwards was booked by it. The second callback reads it back into the same
        // array.
        mBefore = [&] { Save_SetPlayerEntry(entry, 0); };
        Enter(2, block, [&] { Save_GetPlayerEntry(entry, 0); });
        std::uint8_t expected[SAVE_PLAYER_ENTRY_SIZE] = {};
        if (c.byte >= 0) {
            expected[c.byte] = c.value;
        }
        // Compares the whole entry and not just the one byte, so a bit booked in a wrong place
        // fails as well.
        EXPECT_EQ(std::vector<std::uint8_t>(entry, entry + SAVE_PLAYER_ENTRY_SIZE),
                  std::vector<std::uint8_t>(expected, expected + SAVE_PLAYER_ENTRY_SIZE));
    }
}

} // namespace
} // namespace KorvaneTest
