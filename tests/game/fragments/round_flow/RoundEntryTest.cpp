// The round flow's entry over synthetic round tables: the line-up of the table (the extra rooms' odd
// rows), the faces written back, the result codes before and after the battle, a record without a
// round table, and a screen that never becomes active.

#include "RoundFixture.h"

#include "game/core/BattleMode.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class RoundEntry : public RoundTest {
  protected:
    RoundEntry() {
        // Three trainers, each with its own message group whose quote 5 names a face.
        std::vector<TrainerRow> rows;
        for (std::uint8_t r = 0; r < 3; ++r) {
            rows.push_back({.nameText = static_cast<std::uint8_t>(r + 1), .textGroup = r, .members = {{50, 1}}});
            std::vector<std::string> texts(40, "");
            texts[5] = "Hello<FACE,1,1> there<FACE," + std::to_string(10 + r) + ",2>";
            PutMessages(76 + r, texts);
        }
        PutTable(0, Table(rows));
        for (std::int16_t& quote : gRoundQuotesBefore) {
            quote = 5;
        }
    }
};

TEST_F(RoundEntry, TheFacesOfBothSidesAreWrittenBack) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> slots;
        bool doubleBattle;
        std::uint8_t variantBits;
        std::int8_t forcedFace, forcedVariant;
        std::int16_t round;
        std::vector<std::int16_t> faces; // face and variant of side 0, then side 1
    };
    const Case cases[] = {
        {"a lone player and the round's trainer", {0, MATCH_PLAYER_COMPUTER}, false, 0, -1, -1, 1, {64, 1, 11, 2}},
        {"a lone player's variant bit", {0, MATCH_PLAYER_COMPUTER}, false, 1, -1, -1, 0, {64, 0, 10, 2}},
        {"side 1's variant bit", {0, 1}, false, 2, -1, -1, 0, {64, 1, 64, 0}},
        {"two players a side",
         {0, 1, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_COMPUTER},
         true,
         0,
         -1,
         -1,
         2,
         {65, 0, 12, 2}},
        {"a forced face", {0, MATCH_PLAYER_COMPUTER}, false, 0, 40, 3, 0, {40, 3, 10, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundRecord block = Block(0, 1, c.slots);
        block.doubleBattle = c.doubleBattle ? 1 : 0;
        block.variantBits = c.variantBits;
        block.faceOverride[0] = static_cast<std::uint8_t>(c.forcedFace);
        block.variantOverride[0] = static_cast<std::uint8_t>(c.forcedVariant);
        block.round = c.round;
        EXPECT_EQ(Enter(1, block), 0u);
        EXPECT_EQ((std::vector<std::int16_t>{block.face[0].face, block.face[0].variant, block.face[1].face,
                                             block.face[1].variant}),
                  c.faces);
    }
}

TEST_F(RoundEntry, TheResultComesOnlyAfterTheBattle) {
    mFakes.open = [this](RoundState* state, std::int32_t kind) {
        mOpenKind = kind;
        state->result = 4;
        return 1;
    };
    Game::Round::SetScreenFakesForTests(&mFakes);
    RoundRecord block = Block(0, 1, {0, MATCH_PLAYER_COMPUTER});
    EXPECT_EQ(Enter(1, block), 0u);
    EXPECT_EQ(mOpenKind, 0);
    EXPECT_EQ(block.roundCount, 3);
    EXPECT_EQ(Enter(2, block), 4u);
    EXPECT_EQ(mOpenKind, 1);
}

TEST_F(RoundEntry, TheExtraRoomsPlayTheOddRowsOfTheirTable) {
    PutTable(69, Table(std::vector<TrainerRow>(7, TrainerRow{.members = {{50, 1}}})));
    RoundRecord block = Block(0, 1, {0, MATCH_PLAYER_COMPUTER}, 69);
    Enter(1, block);
    EXPECT_EQ(mOpened.lineupCount, 3);
    EXPECT_EQ(std::vector<std::int16_t>(mOpened.lineup, mOpened.lineup + 3), (std::vector<std::int16_t>{1, 3, 5}));
    EXPECT_EQ(block.roundCount, 3);
}

TEST_F(RoundEntry, ARecordWithoutARoundTableRunsBothScreensWithoutOpponents) {
    RoundRecord block = Block(0, 1, {0, MATCH_PLAYER_COMPUTER}, -1);
    block.outcome = 0;
    EXPECT_EQ(Enter(1, block), 0u);
    EXPECT_EQ(mOpened.lineupCount, 0);
    EXPECT_EQ(mOpened.table, nullptr);
    EXPECT_EQ(block.roundCount, 0);
    EXPECT_EQ(Enter(2, block), 0u);
    EXPECT_EQ(mOpens, 2);
    EXPECT_EQ(block.team[1][0].species, 0) << "no team came from a table";
    EXPECT_EQ(Round_GetWins(&block, 0), 1);
}

// The debug switch of mode code 0x101 shows the round select first: the D-pad moves the row
// (wrapping), A takes it; a row of its own makes the round a fresh one.
TEST_F(RoundEntry, TheDebugRoundSelectChoosesTheRound) {
    struct Case {
        std::vector<std::uint16_t> buttons;
        std::int16_t round, roundAfter;
        std::uint8_t retryAfter;
    };
    const std::uint16_t down = PAD_BUTTON_D_DOWN, up = PAD_BUTTON_D_UP, a = PAD_BUTTON_A;
    const Case cases[] = {
        {{down, 0, down, 0, a}, 0, 2, 0},
        {{up, 0, a}, 0, 2, 0},
        {{down, 0, a}, 2, 0, 0},
        {{a}, 1, 1, 1},
    };
    gBattleVariantMasks[0] = 0x01;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.round << " to " << c.roundAfter);
        std::vector<PadFrame> frames;
        for (const std::uint16_t buttons : c.buttons) {
            frames.push_back(Port1(buttons));
        }
        ScriptedPads pads(frames);
        RoundRecord block = Block(0, 1, {0, MATCH_PLAYER_COMPUTER});
        block.round = c.round;
        block.retry = 1;
        Enter(1, block);
        EXPECT_EQ(block.round, c.roundAfter);
        EXPECT_EQ(block.retry, c.retryAfter);
        EXPECT_EQ(block.team[1][0].species, 1);
    }
    BattleMode_ResetVariantMasks();
}

// A screen that never becomes active (a face that failed to load) must not hold either loop.
TEST_F(RoundEntry, AScreenThatNeverBecomesActiveEndsBothLoops) {
    mActive = false;
    RoundRecord block = Block(0, 1, {0, MATCH_PLAYER_COMPUTER});
    EXPECT_EQ(Enter(1, block), 0u);
    EXPECT_EQ(Enter(2, block), 0u);
    EXPECT_EQ(block.team[1][0].species, 1) << "the round was built all the same";
}

} // namespace
} // namespace KorvaneTest
