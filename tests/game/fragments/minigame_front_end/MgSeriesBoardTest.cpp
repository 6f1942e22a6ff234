// The series' token board and board pieces over token counts, places and pictures of the test's own:
// the slots by count, goal and marks; a single leader pauses at once, a single last player gets the
// pointer and ends the roulette on the first update, two tied players alternate with growing waits;
// a give to two winners of which one is at the goal, a steal of more than the player has, the
// launch interval and flight at 50 frames a second, a panel move holding every mode step; the goal
// sign's picture, a player piece's drop and the pieces' cycling colour.

#include "FrontEndScreenFixture.h"

#include "game/fragments/minigame_front_end/MgBoardSigns.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgTokenBoard.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kLandedSound = 53004;

class MgTokenBoardTest : public MgFrontEndScreenTest {
  protected:
    ~MgTokenBoardTest() override {
        std::memset(gMgTokenBoardHomePlaces, 0, sizeof gMgTokenBoardHomePlaces);
        std::memset(gMgTokenBoardRankingPlaces, 0, sizeof gMgTokenBoardRankingPlaces);
    }

    // The board over these token counts and goal; every panel where it rests.
    void Begin(std::array<std::int32_t, 4> tokens, std::int32_t goal = 9) {
        mSession->goal = goal;
        for (int p = 0; p < 4; ++p) {
            mSession->entries[p].tokens = tokens[p];
        }
        MgTokenBoard_Init(mBoard.get(), mSession.get());
        MgTokenBoard_Reset(mBoard.get());
        TakeEffects();
    }
    void Win(int p) { mSession->entries[p].flags |= MG_FLAG_LEADER; }
    // Board updates until it is done; how many were busy.
    int Finish(int limit = 400) {
        for (int n = 0; n < limit; ++n) {
            if (MgTokenBoard_Update(mBoard.get()) == 0) {
                return n;
            }
        }
        return limit;
    }
    std::int32_t Tokens(int p) const { return mSession->entries[p].tokens; }

    std::unique_ptr<MgTokenBoard> mBoard = std::make_unique<MgTokenBoard>();
};

// Each slot holds a token below the count and lies inside the goal below it; a gain flashes and a
// loss dims only slots inside the goal.
TEST_F(MgTokenBoardTest, TheSlotsShowCountGoalAndMarks) {
    constexpr std::uint8_t F = MG_TOKEN_SLOT_FILLED, G = MG_TOKEN_SLOT_GOAL, U = MG_TOKEN_SLOT_GAIN,
                           L = MG_TOKEN_SLOT_LOSS;
    struct Case {
        std::int32_t tokens, goal, gain, loss;
        std::array<std::uint8_t, 9> states;
    } cases[] = {
        {3, 5, 0, 0, {F | G, F | G, F | G, G, G, 0, 0, 0, 0}},
        {3, 5, 4, 0, {F | G, F | G, F | G, F | G | U, F | G | U, 0, 0, 0, 0}},
        {3, 5, 0, 2, {F | G, F | G | L, F | G | L, G, G, 0, 0, 0, 0}},
        {0, 9, 0, 0, {G, G, G, G, G, G, G, G, G}},
        {7, 7, 2, 0, {F | G, F | G, F | G, F | G, F | G, F | G, F | G, 0, 0}},
    };
    for (const Case& c : cases) {
        Begin({c.tokens, 0, 0, 0}, c.goal);
        if (c.gain != 0) {
            MgTokenBoard_MarkGain(mBoard.get(), 0, c.gain);
        }
        if (c.loss != 0) {
            MgTokenBoard_MarkLoss(mBoard.get(), 0, c.loss);
        }
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(mBoard->panels[0].slots[i].state, c.states[i]) << c.tokens << "/" << c.goal << " slot " << i;
        }
    }
}

// One leader: no roulette, the 41-frame pause at once; several: the roulette.
TEST_F(MgTokenBoardTest, ASingleLeaderPausesAtOnce) {
    Begin({2, 5, 1, 5});
    EXPECT_EQ(MgTokenBoard_PickTop(mBoard.get()), 1);
    EXPECT_EQ(mBoard->mode, MG_TOKEN_ROULETTE);
    EXPECT_EQ(mBoard->selected, 1);
    Begin({2, 5, 1, 4});
    EXPECT_EQ(MgTokenBoard_PickTop(mBoard.get()), 0);
    EXPECT_EQ(mBoard->mode, MG_TOKEN_PAUSE);
    EXPECT_EQ(mBoard->selected, 1);
    EXPECT_EQ(Finish(), 41);
}

// The one player with the fewest tokens gets the pointer at once, and the roulette stops on its
// first update with the confirmation.
TEST_F(MgTokenBoardTest, ASingleLastPlayerEndsTheRouletteAtOnce) {
    Begin({2, 5, 1, 4});
    MgTokenBoard_PickBottom(mBoard.get());
    EXPECT_EQ(mBoard->selected, 2);
    EXPECT_EQ(gMgPointer->target, MgTokenBoard_GetPanel(mBoard.get(), 2));
    EXPECT_EQ(MgTokenBoard_Update(mBoard.get()), 1);
    EXPECT_EQ(mBoard->mode, MG_TOKEN_PAUSE);
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kConfirmSound});
}

// Two tied players: the pointer alternates between them, the wait growing by a frame each hop, one
// cursor sound a hop, hopLimit + 1 hops and then the pause.
TEST_F(MgTokenBoardTest, TheRouletteAlternatesWithGrowingWaits) {
    Begin({2, 0, 1, 0});
    MgTokenBoard_PickBottom(mBoard.get());
    mBoard->hopLimit = 4;
    std::vector<int> hopsAt, picked;
    for (int update = 1; update <= 16; ++update) {
        const std::uint8_t before = mBoard->selected;
        MgTokenBoard_Update(mBoard.get());
        if (mBoard->selected != before) {
            hopsAt.push_back(update);
            picked.push_back(mBoard->selected);
            EXPECT_EQ(gMgPointer->target, MgTokenBoard_GetPanel(mBoard.get(), mBoard->selected));
        }
    }
    EXPECT_EQ(hopsAt, (std::vector<int>{2, 4, 7, 11, 16}));
    EXPECT_EQ(picked, (std::vector<int>{3, 1, 3, 1, 3}));
    const std::vector<std::int32_t> effects = TakeEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), kCursorSound), 5);
    EXPECT_EQ(effects.back(), kConfirmSound);
    EXPECT_EQ(mBoard->mode, MG_TOKEN_PAUSE);
}

// Two winners, one already at the goal: only the other gets the tokens at stake.
TEST_F(MgTokenBoardTest, AGiveSkipsAWinnerAtTheGoal) {
    Begin({1, 0, 5, 2}, 5);
    Win(0);
    Win(2);
    mSession->round[1] = 2;
    MgTokenBoard_StartGive(mBoard.get());
    Finish();
    EXPECT_EQ(Tokens(0), 3);
    EXPECT_EQ(Tokens(2), 5);
    EXPECT_EQ(Tokens(3), 2);
    const std::vector<std::int32_t> effects = TakeEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), kLandedSound), 2);
}

// A steal of 3 from a player with 1: one token moves to the winner and the stake becomes 1.
TEST_F(MgTokenBoardTest, AStealTakesOnlyWhatThereWas) {
    Begin({0, 2, 0, 1});
    Win(1);
    mBoard->selected = 3;
    mSession->round[1] = 3;
    MgTokenBoard_StartSteal(mBoard.get());
    EXPECT_EQ(mSession->round[1], 3);
    Finish();
    EXPECT_EQ(Tokens(3), 0);
    EXPECT_EQ(Tokens(1), 3);
    EXPECT_EQ(mSession->round[1], 1);
}

// The stake never takes the winner past the goal; without a winner nothing is at stake.
TEST_F(MgTokenBoardTest, AStealIsLimitedByTheGoal) {
    Begin({0, 6, 0, 4}, 8);
    Win(1);
    mSession->round[1] = 5;
    MgTokenBoard_StartSteal(mBoard.get());
    EXPECT_EQ(mSession->round[1], 2);
    mSession->entries[1].flags = 0;
    MgTokenBoard_StartSteal(mBoard.get());
    EXPECT_EQ(mSession->round[1], 0);
    EXPECT_EQ(Finish(), 0);
}

// At 50 frames a second a token is launched every 19 updates and player 0's flies 17 frames.
TEST_F(MgTokenBoardTest, AtFiftyFramesTheGiveKeepsItsPace) {
    SetFramesPerSecond(50);
    for (int p = 0; p < 4; ++p) {
        gMgTokenBoardHomePlaces[p] = gMgTokenBoardRankingPlaces[p] = Vec3f{0.0f, 40.0f * p, 0.0f};
    }
    Begin({0, 0, 0, 0});
    Win(0);
    mSession->round[1] = 2;
    MgTokenBoard_StartGive(mBoard.get());
    std::vector<int> launches, landings;
    for (int update = 1; update <= 80; ++update) {
        const std::int32_t used = mBoard->tokenPool.pool.used;
        const std::int32_t tokens = Tokens(0);
        MgTokenBoard_Update(mBoard.get());
        if (mBoard->tokenPool.pool.used > used) {
            launches.push_back(update);
        }
        if (Tokens(0) > tokens) {
            landings.push_back(update);
        }
    }
    EXPECT_EQ(launches, (std::vector<int>{20, 39}));
    EXPECT_EQ(landings, (std::vector<int>{37, 56}));
}

// While a panel moves the board is busy even when resting, and no step of a mode runs.
TEST_F(MgTokenBoardTest, APanelMoveHoldsEveryStep) {
    for (int p = 0; p < 4; ++p) {
        gMgTokenBoardRankingPlaces[p] = Vec3f{0.0f, 30.0f * p, 0.0f};
    }
    Begin({1, 0, 0, 0});
    Win(0);
    mSession->round[1] = 1;
    MgTokenBoard_StartGive(mBoard.get());
    int busy = 0;
    while (MgTokenBoard_PanelsIdle(mBoard.get()) == 0) {
        EXPECT_EQ(MgTokenBoard_Update(mBoard.get()), 1);
        EXPECT_EQ(mBoard->tokenPool.pool.used, 0);
        ASSERT_LT(++busy, 100);
    }
    EXPECT_EQ(busy, 21) << "the last panel moves 5 + 15 frames";
    Finish();
    EXPECT_EQ(Tokens(0), 2);
}

class MgBoardPiecesTest : public MgFrontEndScreenTest {
  protected:
    MgBoardPiecesTest() {
        for (int k = 0; k < MG_BOARD_PIECES; ++k) {
            gMgBoardPiecesStartPlaces[k] = Vec3f{10.0f * k, -100.0f, 0.0f};
            gMgBoardPiecesShowPlaces[k] = Vec3f{10.0f * k, 50.0f, 0.0f};
        }
        for (int e = 0; e < MG_PIECE_GRADIENT_ENTRIES; ++e) {
            const auto v = static_cast<std::uint8_t>(40 * e);
            std::memcpy(gMgBoardPiecesGradient[e], std::array<std::uint8_t, 4>{v, 0, 0, 255}.data(), 4);
        }
    }
    ~MgBoardPiecesTest() override {
        std::memset(gMgBoardPiecesStartPlaces, 0, sizeof gMgBoardPiecesStartPlaces);
        std::memset(gMgBoardPiecesShowPlaces, 0, sizeof gMgBoardPiecesShowPlaces);
        std::memset(gMgBoardPiecesGradient, 0, sizeof gMgBoardPiecesGradient);
    }
    MgObj* Piece(int kind, MgBoardPiece** record = nullptr) {
        return MgBoardPieces_FindKind(&mPieces, kind, record);
    }

    MgBoardPieces mPieces{};
};

// With MG_goal 7 the goal sign shows picture 2 of group 359 once it moves.
TEST_F(MgBoardPiecesTest, TheGoalSignShowsTheGoal) {
    ASSERT_TRUE(InstallImageGroup(MG_PIECE_GOAL_GROUP, std::vector<SyntheticImage>(5, MakeImage(8, 8, 0, 2))));
    mSession->goal = 7;
    MgBoardPieces_Init(&mPieces, mSession.get());
    MgBoardPiece* sign = nullptr;
    ASSERT_NE(Piece(MG_PIECE_GOAL_SIGN, &sign), nullptr);
    EXPECT_EQ(sign->image, Image_Get(MG_PIECE_GOAL_GROUP, 0));
    MgBoardPieces_ShowGoalSign(&mPieces);
    EXPECT_EQ(sign->image, Image_Get(MG_PIECE_GOAL_GROUP, 2));
    for (int f = 0; f < 31; ++f) {
        MgBoardPieces_Update(&mPieces);
    }
    EXPECT_EQ(Piece(MG_PIECE_GOAL_SIGN)->node.position.y, 50.0f);
    EXPECT_EQ(MgBoardPieces_AllIdle(&mPieces), 1);
}

// Player 3's piece comes in from z 1000 onto its target over 25 frames, keeping its colour cycle.
TEST_F(MgBoardPiecesTest, APlayerPieceDropsOntoItsTarget) {
    MgBoardPieces_Init(&mPieces, mSession.get());
    MgObj target{};
    target.node.position = Vec3f{60.0f, 20.0f, 5.0f};
    MgBoardPieces_DropPlayerPiece(&mPieces, 3, &target);
    MgObj* piece = Piece(MG_PIECE_PLAYER_0 + 3);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->node.position.z, 1000.0f);
    int frames = 0;
    std::vector<std::uint32_t> colours;
    while (MgBoardPieces_AllIdle(&mPieces) == 0) {
        MgBoardPieces_Update(&mPieces);
        colours.push_back(piece->node.tint);
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(frames, 26) << "25 frames of the move and the one that ends it";
    EXPECT_EQ(piece->node.position.x, 60.0f);
    EXPECT_EQ(piece->node.position.z, 25.0f);
    // A new gradient entry every 10 frames.
    EXPECT_EQ(colours[10] >> 24, 40u);
    EXPECT_EQ(colours[20] >> 24, 80u);
    EXPECT_NE(colours[3], colours[10]);
}

} // namespace
} // namespace KorvaneTest
