// The side columns: where tokens start, how the stack comes to rest, clears with and without
// tokens, the impact sounds, the slide rectangle and the players labels.

#include "OrderSelectFixture.h"

#include <algorithm>
#include <cmath>

namespace KorvaneTest {
namespace {

// The column starts hidden, which is enough for most tests because they call OrderColumn_Simulate
// themselves. Tests of sounds and sliding go through UpdateColumn instead, where the column's
// state matters.
class OrderColumnTest : public OrderTest {
  protected:
    OrderColumnTest() { OrderColumn_Init(&mColumn, 0); }

    // A token holds several positions, and the column's ring index names the current one for all
    // tokens, so a position must be read through it.
    float Position(std::int32_t slot) const { return mColumn.token[slot].position[mColumn.ring]; }
    // Steps the simulation directly, which moves tokens even in a hidden column; UpdateColumn
    // would leave them where they are.
    void Settle(std::int32_t frames = 600) {
        for (std::int32_t i = 0; i < frames; ++i) {
            OrderColumn_Simulate(&mColumn, 1.0f);
        }
    }

    OrderColumn mColumn{};
};

TEST_F(OrderColumnTest, ASixTokenStackRestsAtItsPlacesFromTheInnerEnd) {
    for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
        OrderColumn_DropToken(&mColumn, 0, k);
        // Each token gets time to fall before the next one drops, so the stack is built one at a
        // time.
        Settle(120);
    }
    Settle();
    std::vector<float> positions;
    for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
        positions.push_back(Position(k));
    }
    // Sorting leaves only the places in the stack, whichever slot holds which token. They run from
    // 22 to 132 in steps of 22, with half a unit allowed for the simulation.
    std::sort(positions.begin(), positions.end());
    for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
        EXPECT_NEAR(positions[k], 22.0f * static_cast<float>(k + 1), 0.5f) << "token " << k;
    }
    // With all six slots owned the extra drop has nowhere to go; it must neither replace a token
    // nor raise the count.
    OrderColumn_DropToken(&mColumn, 0, 0);
    EXPECT_EQ(std::count_if(std::begin(mColumn.token), std::end(mColumn.token),
                            [](const OrderToken& t) { return t.owner != -1; }),
              6)
        << "a seventh pick finds no slot";
}

TEST_F(OrderColumnTest, TokensStartTwentyThreeAboveTheHighestEvenWhileOthersFall) {
    // Free slots wait above the strip at 202 + 22 k: the first token starts above all of them.
    OrderColumn_DropToken(&mColumn, 1, 2);
    // The highest free slot is the sixth, at 202 + 22 * 5 = 312, and the token starts 23 above it,
    // at 335.
    EXPECT_FLOAT_EQ(Position(0), 312.0f + 23.0f);
    EXPECT_EQ(mColumn.token[0].owner, 1);
    EXPECT_EQ(mColumn.token[0].member, 2);
    Settle(10);
    ASSERT_LT(Position(0), 335.0f);
    OrderColumn_DropToken(&mColumn, 1, 3);
    EXPECT_FLOAT_EQ(Position(1), 312.0f + 23.0f) << "the free slots are still the highest";
    // A cleared slot sits at 0: once all six were used, fresh picks drop from 180 + 23 above the
    // floor.
    for (std::int32_t k = 2; k < ORDER_MEMBERS; ++k) {
        // Slots 2 to 5 are filled as well, so that the clear puts all six at 0. A slot left unused
        // would still wait above the strip and set the starting height.
        OrderColumn_DropToken(&mColumn, 1, k);
    }
    OrderColumn_Clear(&mColumn);
    OrderColumn_DropToken(&mColumn, 1, 0);
    // With every slot at 0 the lower limit of 202 applies, and 202 + 23 = 225.
    EXPECT_FLOAT_EQ(Position(0), 225.0f);
    Settle(3);
    const float falling = Position(0);
    OrderColumn_DropToken(&mColumn, 1, 1);
    // The start is 23 above the falling token or above 202, whichever is higher: a token at 220
    // would send the next one off from 243.
    EXPECT_FLOAT_EQ(Position(1), std::max(202.0f, falling) + 23.0f);
}

TEST_F(OrderColumnTest, AClearLaunchesTheTokensAndIsSilentOnAnEmptyColumn) {
    OrderCard card{};
    card.picksNeeded = 3;
    std::fill(std::begin(card.picks), std::end(card.picks), static_cast<std::int8_t>(-1));
    // The card has a pick but the column has no token, which separates the two effects of a clear:
    // the pick is taken back, yet nothing sounds.
    card.picks[0] = 4;
    OrderColumn_Register(&mColumn, &card);
    EXPECT_EQ(mColumn.totalPicks, 3);
    OrderColumn_Clear(&mColumn);
    EXPECT_TRUE(mEffects.empty()) << "nothing to take back";
    EXPECT_EQ(card.picks[0], -1);

    OrderColumn_DropToken(&mColumn, 2, 4);
    Settle(5);
    const float at = Position(0);
    OrderColumn_Clear(&mColumn);
    EXPECT_EQ(mEffects, (std::vector<std::string>{"1/0"}));
    EXPECT_EQ(mColumn.token[0].owner, -1);
    // The clear frees the slot at once and hands the token to a separate list, with its position,
    // to vanish there. The owner 2 serves to find it again, and the iterator points into the
    // column, so later steps show through it.
    const auto v = std::find_if(std::begin(mColumn.vanishing), std::end(mColumn.vanishing),
                                [](const OrderVanishingToken& t) { return t.owner == 2; });
    ASSERT_NE(v, std::end(mColumn.vanishing));
    EXPECT_FLOAT_EQ(v->position, at);
    EXPECT_FLOAT_EQ(v->timer, 400.0f);
    // It shrinks by the sub-steps and is gone after 400 of them.
    OrderColumn_Simulate(&mColumn, 1.0f);
    // One step of 1.0 runs six sub-steps, so 400 becomes 394.
    EXPECT_FLOAT_EQ(v->timer, 394.0f);
    // After the first step, 66 more bring the total to 402 sub-steps, past the 400; 67 leave one
    // to spare.
    Settle(67);
    EXPECT_EQ(v->owner, -1);
}

TEST_F(OrderColumnTest, TheHitOnTheFloorSoundsByItsStrength) {
    struct Case {
        bool cleared; // a drop after a clear falls from lower
        std::string sound;
    };
    for (const Case& c : {Case{false, "0/1"}, Case{true, "1/1"}}) {
        SCOPED_TRACE(c.sound);
        OrderColumn_Init(&mColumn, 1);
        // The state is set by hand because a hidden column is not simulated and no token would
        // reach the floor.
        mColumn.state = ORDER_COLUMN_OPEN;
        if (c.cleared) {
            // Only a full column followed by a clear brings all slots to 0. The test token then
            // falls from 225 instead of 335, hits more gently and makes the other sound.
            for (std::int32_t k = 0; k < ORDER_MEMBERS; ++k) {
                OrderColumn_DropToken(&mColumn, 0, k);
            }
            OrderColumn_Clear(&mColumn);
        }
        // The clear itself sounds, and that entry would end the wait below before the token had
        // fallen.
        mEffects.clear();
        OrderColumn_DropToken(&mColumn, 0, 0);
        for (std::int32_t i = 0; i < 40 && mEffects.empty(); ++i) {
            UpdateColumn(&mColumn);
        }
        ASSERT_FALSE(mEffects.empty());
        EXPECT_EQ(mEffects.front(), c.sound);
    }
    // A hidden column neither simulates nor sounds.
    OrderColumn_Init(&mColumn, 0);
    OrderColumn_DropToken(&mColumn, 0, 0);
    mEffects.clear();
    for (std::int32_t i = 0; i < 40; ++i) {
        UpdateColumn(&mColumn);
    }
    EXPECT_TRUE(mEffects.empty());
    // The token still hangs at its starting height of 335, so the silence comes from a column that
    // did not run and not from a soft landing.
    EXPECT_FLOAT_EQ(Position(0), 335.0f);
}

TEST_F(OrderColumnTest, TheColumnsSlideFromTheirEdges) {
    UiRect rect{};
    OrderColumn other{};
    OrderColumn_Init(&other, 1);
    OrderColumn_GetRect(&mColumn, &rect);
    EXPECT_EQ(rect.height, 0);
    OrderColumn_Open(&mColumn);
    OrderColumn_Open(&other);
    // Eight updates are half of the sixteen the slide takes, so both rectangles are caught part
    // way.
    for (int i = 0; i < 8; ++i) {
        UpdateColumn(&mColumn);
        UpdateColumn(&other);
    }
    OrderColumn_GetRect(&mColumn, &rect);
    EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.width, rect.height}), (std::vector<int>{47, 0, 32, 110}));
    OrderColumn_GetRect(&other, &rect);
    // 355 + 125 = 480: this column grows upward with its lower end fixed, while the other grows
    // downward from 0.
    EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.width, rect.height}), (std::vector<int>{563, 355, 32, 125}));
    for (int i = 0; i < 8; ++i) {
        UpdateColumn(&mColumn);
    }
    EXPECT_EQ(mColumn.state, ORDER_COLUMN_OPEN);
    OrderColumn_Close(&mColumn);
    EXPECT_EQ(mColumn.state, ORDER_COLUMN_SLIDING_OUT);
    for (int i = 0; i < 16; ++i) {
        UpdateColumn(&mColumn);
    }
    EXPECT_EQ(mColumn.state, ORDER_COLUMN_HIDDEN);
}

TEST_F(OrderColumnTest, PlayersLabelsByMask) {
    // Each player is one bit. The ten masks with one or two bits have images 1 to 10 of their own,
    // such as 3, players one and two, with image 1. No player, or three and more, share image 11.
    const std::pair<int, int> cases[] = {{1, 4}, {2, 7}, {3, 1}, {4, 9}, {5, 2}, {6, 5}, {8, 10}, {9, 3},
                                         {10, 6}, {12, 8}, {0, 11}, {7, 11}, {11, 11}, {15, 11}};
    for (const auto& [mask, image] : cases) {
        EXPECT_EQ(OrderColumn_LabelImage(mask), image) << "mask " << mask;
    }
}

} // namespace
} // namespace KorvaneTest
