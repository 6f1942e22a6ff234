// The build before the battle over synthetic round tables: the line-up each mode group plays, the
// computer's teams, names, nicknames and trainer identities from the table, the academy's two
// players, the castle's levels, and the random teams' retry and use counter.

#include "RoundFixture.h"

#include "game/core/MatchSession.h"
#include "game/graphics/Messages.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kCpu = MATCH_PLAYER_COMPUTER;
constexpr std::int32_t kRows = 6;

class RoundBuild : public RoundTest {
  protected:
    RoundBuild() {
        // Row r: trainer name r + 1 of group 42, identity (r + 1, r + 1, 0x40 + r, r), members of
        // species 10 + r, 30 + r and 50 + r at level 20 + r with stat experience 400, the first
        // nicknamed by its own group's message 33.
        std::vector<TrainerRow> rows;
        std::vector<std::string> names(kRows + 1, "");
        for (std::uint8_t r = 0; r < kRows; ++r) {
            rows.push_back({.classText = static_cast<std::uint8_t>(r + 1),
                            .nameText = static_cast<std::uint8_t>(r + 1),
                            .textGroup = r,
                            .members = {Template(r, 10), Template(r, 30), Template(r, 50)},
                            .identity2 = static_cast<std::uint8_t>(0x40 + r)});
            names[r] = "Trainer" + std::to_string(r);
            std::vector<std::string> texts(40, "");
            texts[33] = "Nick" + std::to_string(r);
            PutMessages(76 + r, texts);
        }
        PutTable(0, Table(rows));
        names.resize(88, "");
        names[87] = "You";
        PutMessages(42, names);
    }

    static Member Template(std::uint8_t r, std::uint8_t species) {
        return {.level = static_cast<std::uint8_t>(20 + r),
                .species = static_cast<std::uint8_t>(species + r),
                .statExperience = 400};
    }

    // The four identity bytes of a side of the battle set-up.
    static std::vector<std::uint8_t> Identity(std::int32_t side) {
        const BattleSetup* setup = MatchSession_GetBattleSetup();
        const BattleSide& s = setup->sides[side];
        const auto* bytes = s.sideWordHigh;
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    static std::vector<std::uint8_t> RowIdentity(std::uint8_t r) {
        return {static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(r + 1), static_cast<std::uint8_t>(0x40 + r), r};
    }
};

TEST_F(RoundBuild, EachModeGroupPlaysItsLineUp) {
    struct Case {
        std::uint16_t mode;
        std::int16_t round, choice;
        std::vector<std::int16_t> lineup;
        std::int16_t roundAfter;
    };
    const Case cases[] = {
        {0x000, 2, -1, {0, 1, 2, 3, 4, 5}, 2}, // a cup plays every row
        {0x200, 0, 1, {3}, 0},                // one battle against the chosen opponent
        {0x400, 2, -1, {2}, 0},               // the current round's row
        {0x600, 0, -1, {0}, 0},
        {0x500, 1, 0, {2}, 0}, // the chosen opponent once past the first round
        {0x500, 0, 1, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mode << std::dec << " round " << c.round);
        RoundRecord block = Block(c.mode, 1, {0, kCpu});
        block.round = c.round;
        block.choice = c.choice;
        Enter(1, block);
        EXPECT_EQ(std::vector<std::int16_t>(mOpened.lineup, mOpened.lineup + mOpened.lineupCount), c.lineup);
        EXPECT_EQ(block.round, c.roundAfter);
        EXPECT_EQ(block.roundCount, static_cast<std::int16_t>(c.lineup.size()));
    }
}

TEST_F(RoundBuild, TheComputerTakesTheCurrentRowsTeamNameNicknamesAndIdentity) {
    RoundRecord block = Block(0, 1, {0, kCpu});
    block.round = 2;
    std::vector<std::uint8_t> identity;
    Enter(1, block, [&] { identity = Identity(1); });
    EXPECT_EQ(block.team[1][0].species, 12);
    EXPECT_EQ(block.team[1][0].level, 22);
    EXPECT_EQ(block.team[1][1].species, 32);
    EXPECT_EQ(block.team[1][2].species, 52);
    EXPECT_EQ(block.team[1][3].species, 0);
    EXPECT_EQ(block.team[1][0].hp, block.team[1][0].maxHp);
    EXPECT_EQ(Nickname(block.team[1][0]), "Nick2");
    EXPECT_EQ(Name(block, 1), "Trainer2");
    EXPECT_EQ(Name(block, 0), "") << "a player keeps no trainer name outside the cups' own naming";
    EXPECT_EQ(identity, RowIdentity(2));
    EXPECT_EQ(block.team[0][0].species, 0) << "the player's team is the player's";
    // The side blocks: side 1 holds the three members that are there.
    EXPECT_EQ(mOpened.side[1].members[0], 3);
    EXPECT_EQ(mOpened.side[1].team[1].species, 32);
    EXPECT_EQ(mOpened.side[0].members[0], 0);
    EXPECT_EQ(mOpened.largeLayout, 0);
}

// The screens' portraits: 12 small ones for single battles before the battle, 24 smaller ones with
// two players a side; after it 6 tall ones, or 12 once a side brought four members or more.
TEST_F(RoundBuild, ThePortraitSetFollowsTheSidesPlayersAndMembers) {
    struct Case {
        const char* what;
        std::uint32_t state;
        bool doubleBattle;
        int playerMembers;
        Portraits portraits;
        std::int16_t largeLayout;
    };
    const Case cases[] = {
        {"single, before", 1, false, 1, {12, 118, 78, true}, 0},
        {"double, before", 1, true, 1, {24, 89, 49, true}, 1},
        {"three members, after", 2, false, 3, {6, 118, 144, true}, 0},
        {"four members, after", 2, false, 4, {12, 118, 78, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundRecord block = Block(0, 1, c.doubleBattle ? std::vector<std::uint8_t>{0, 1, kCpu, kCpu}
                                                       : std::vector<std::uint8_t>{0, kCpu});
        block.doubleBattle = c.doubleBattle ? 1 : 0;
        for (int m = 0; m < c.playerMembers; ++m) {
            block.team[0][m].species = 1;
        }
        Enter(c.state, block);
        EXPECT_EQ(mPortraits, c.portraits);
        EXPECT_EQ(mOpened.largeLayout, c.largeLayout);
        EXPECT_NE(mOpened.speciesDisplay, nullptr);
    }
}

// The academy with two players: position 0 meets the row before the round's, position 1 the round's.
TEST_F(RoundBuild, TheAcademysTwoPlayersMeetThePreviousAndTheCurrentRow) {
    RoundRecord block = Block(0x400, 1, {0, 1});
    block.round = 3;
    std::vector<std::uint8_t> side0, side1;
    Enter(1, block, [&] {
        side0 = Identity(0);
        side1 = Identity(1);
    });
    EXPECT_EQ(block.team[0][0].species, 12);
    EXPECT_EQ(block.team[1][0].species, 13);
    EXPECT_EQ(side0, RowIdentity(2));
    EXPECT_EQ(side1, RowIdentity(3));
    EXPECT_EQ(Name(block, 0), "Trainer0") << "a player of the academy takes the first row's name";
    EXPECT_EQ(Name(block, 1), "Trainer0");
}

TEST_F(RoundBuild, TheCastlesComputerFollowsTheStrongestPlayerAbove50) {
    const struct {
        std::uint8_t playerLevels[2];
        std::uint8_t level;
    } cases[] = {{{30, 12}, 50}, {{62, 55}, 62}, {{0, 0}, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.level});
        RoundRecord block = Block(0x300, 5, {0, kCpu});
        for (int m = 0; m < 2; ++m) {
            block.team[0][m].species = c.playerLevels[m] != 0 ? 1 : 0;
            block.team[0][m].level = c.playerLevels[m];
        }
        Enter(1, block);
        EXPECT_EQ(block.team[1][0].level, c.level);
        EXPECT_EQ(block.team[1][1].level, c.level);
        EXPECT_EQ(block.team[1][0].hp, block.team[1][0].maxHp);
        EXPECT_EQ(Name(block, 1), "Trainer0");
    }
}

// One battle against the chosen opponent (mode group 2): the sides' titles, the chosen row's
// trainer on the computer's side.
TEST_F(RoundBuild, TheChosenOpponentsBattleNamesItsSides) {
    PutMessages(18, [] {
        std::vector<std::string> texts(30, "");
        texts[28] = "P#01&P#02";
        texts[29] = "Player #01";
        return texts;
    }());
    const struct {
        std::vector<std::uint8_t> slots;
        std::string side0;
    } cases[] = {{{1, kCpu}, "Player 2"}, {{0, 2, kCpu, kCpu}, "P1&P3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side0);
        RoundRecord block = Block(0x200, 1, c.slots);
        block.doubleBattle = c.slots.size() == 4 ? 1 : 0;
        block.choice = 1;
        std::vector<std::uint8_t> identity;
        mBefore = [] { std::strcpy(gMessageNumberFormat, "%d"); };
        Enter(1, block, [&] { identity = Identity(1); });
        EXPECT_EQ(Name(block, 0), c.side0);
        EXPECT_EQ(Name(block, 1), "Trainer3");
        EXPECT_EQ(identity, RowIdentity(3));
        EXPECT_EQ(block.team[1][0].species, 0) << "the opponent's identity only";
    }
    std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
}

// Mode group 5 deals both players one of three templates of six distinct rows, never the same one;
// the computer's are weakened by its choice of opponent; a retry keeps them.
TEST_F(RoundBuild, TheDealtTeamsTakeDifferentTemplatesOfEveryRow) {
    RoundRecord block = Block(0x500, 1, {0, kCpu});
    block.choice = 0;
    std::vector<std::uint8_t> side0, side1;
    Enter(1, block, [&] {
        side0 = Identity(0);
        side1 = Identity(1);
    });
    for (int m = 0; m < 6; ++m) {
        SCOPED_TRACE(m);
        const int player = block.team[0][m].species, computer = block.team[1][m].species;
        EXPECT_EQ((player - 10) % 20, m) << "template of row m";
        EXPECT_EQ((computer - 10) % 20, m);
        EXPECT_NE(player, computer);
        EXPECT_EQ(block.team[0][m].statExperience[0], 400);
        EXPECT_EQ(block.team[1][m].statExperience[0], 100) << "choice 0 shifts by 2";
        EXPECT_EQ(block.team[1][m].hp, block.team[1][m].maxHp);
    }
    EXPECT_EQ(side0, RowIdentity(0));
    EXPECT_EQ(side1, RowIdentity(2));
    EXPECT_EQ(Name(block, 0), "Trainer0");
    EXPECT_EQ(Name(block, 1), "Trainer2");

    block.retry = 1;
    block.team[0][0].species = 99;
    Enter(1, block);
    EXPECT_EQ(block.team[0][0].species, 99);
}

// Mode group 7 has no round table of its own: with table variant 3 the computer's side plays the
// chosen row of the second table, marked.
TEST_F(RoundBuild, TheSecondTableGivesTheMarkedOpponent) {
    std::vector<TrainerRow> rows(4, TrainerRow{});
    for (std::uint8_t r = 0; r < 4; ++r) {
        rows[r] = {.classText = static_cast<std::uint8_t>(r + 1), .nameText = static_cast<std::uint8_t>(r + 1),
                   .textGroup = r, .identity2 = static_cast<std::uint8_t>(0x40 + r)};
    }
    PutTable(5, Table(rows));
    RoundRecord block = Block(0x700, 1, {0, kCpu}, -1);
    block.tableVariant = 3;
    block.choice = 1;
    std::vector<std::uint8_t> identity;
    std::uint8_t marker = 0;
    Enter(1, block, [&] {
        identity = Identity(1);
        marker = MatchSession_GetBattleSetup()->sides[1].computerForLines;
    });
    EXPECT_EQ(identity, RowIdentity(3));
    EXPECT_EQ(marker, 1);
}

// The random-team cup (mode 2) rolls on a fresh round and counts the room's use up to 250; a retry
// keeps the teams it has; rooms outside 1..4 count nothing.
TEST_F(RoundBuild, RandomTeamsAreRolledAndCountedOnlyOnAFreshRound) {
    const struct {
        std::uint16_t room;
        std::uint8_t retry;
        std::uint8_t counterBefore, counterAfter;
        bool rolled;
    } cases[] = {
        {1, 0, 0, 1, true}, {3, 0, 249, 250, true}, {2, 0, 250, 250, true}, {1, 1, 7, 7, false}, {5, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << " retry " << int{c.retry});
        RoundRecord block = Block(2, c.room, {0, kCpu});
        block.retry = c.retry;
        // A team the roll would replace.
        block.team[0][0].species = 99;
        block.team[1][0].species = 98;
        const std::int32_t counter = 16 + (c.room >= 1 && c.room <= 4 ? c.room - 1 : 0);
        mBefore = [&] {
            std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
            Save_GetPlayerEntry(entry, 0);
            entry[counter] = c.counterBefore;
            Save_SetPlayerEntry(entry, 0);
        };
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        Enter(1, block, [&] { Save_GetPlayerEntry(entry, 0); });
        EXPECT_EQ(entry[counter], c.counterAfter);
        EXPECT_EQ(block.team[0][0].species != 99, c.rolled);
        EXPECT_EQ(block.team[1][0].species != 98, c.rolled);
    }
}

// The player's team is rolled only in the first round; the computer's in every one.
TEST_F(RoundBuild, APlayersRandomTeamIsRolledOnlyInTheFirstRound) {
    RoundRecord block = Block(2, 1, {0, kCpu});
    block.round = 1;
    block.team[0][0].species = 99;
    block.team[1][0].species = 98;
    Enter(1, block);
    EXPECT_EQ(block.team[0][0].species, 99);
    EXPECT_NE(block.team[1][0].species, 98);
}

} // namespace
} // namespace KorvaneTest
