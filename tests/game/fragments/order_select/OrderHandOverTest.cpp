// The selection's set-up of cards from the request, its finishing and cancelling, and the hand-over
// of the picks into the battle set-up and the record.

#include "OrderSelectFixture.h"

#include "game/core/BattleRules.h"

#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

// Each test fills in the players of the request, lets OrderSel_Init build the cards from it,
// writes picks and then reads the battle set-up or the record. Init has to come before the picks,
// because it sets the cards up anew.
class OrderHandOver : public OrderTest {
  protected:
    OrderHandOver() {
        mRequest->setup = mSetup.get();
        mRequest->rules = &mRules;
        for (int p = 0; p < 4; ++p) {
            Team(mRequest->teams[p], {10, 11, 12, 13, 14, 15});
            for (int k = 0; k < ORDER_MEMBERS; ++k) {
                // The species tells owner and slot apart in the results: 24 is slot 4 of the
                // second player's team, and 10 is slot 0 of the first player's.
                mRequest->teams[p][k].species = static_cast<std::uint8_t>(10 * (p + 1) + k);
            }
            mRequest->names[p][0] = 'P';
            mRequest->names[p][1] = static_cast<std::uint8_t>('0' + p);
        }
    }
    // 0xFF seats an automatic player and 0xFE leaves the seat empty, so a call with two arguments
    // makes a battle of two.
    void Players(std::uint8_t a, std::uint8_t b, std::uint8_t c = 0xFE, std::uint8_t d = 0xFE) {
        const std::uint8_t players[4] = {a, b, c, d};
        std::memcpy(mRequest->players, players, 4);
    }
    OrderSelectState& State() { return gOrderSelectState; }
    // Picks on the card as its player would make them.
    void Pick(std::int32_t card, std::vector<int> members) {
        OrderCard& c = State().card[card];
        for (std::size_t k = 0; k < members.size(); ++k) {
            c.picks[k] = static_cast<std::int8_t>(members[k]);
            // The pick list alone does not say which partner chose first. Dropping the tokens in
            // the same order records that in the shared column, where the hand-over can find it.
            OrderColumn_DropToken(c.column, c.controller, members[k]);
        }
    }
    // The species of the side's twelve member slots.
    std::vector<int> Species(std::int32_t side) const {
        std::vector<int> out;
        for (int i = 0; i < BATTLE_SIDE_SLOTS; ++i) {
            out.push_back(BattleSide_Slot(&mSetup->sides[side], i)->species);
        }
        return out;
    }

    std::unique_ptr<OrderRecord> mRequest = std::make_unique<OrderRecord>();
    std::unique_ptr<BattleSetup> mSetup = std::make_unique<BattleSetup>();
    std::unique_ptr<TeamPairRecord> mRecord = std::make_unique<TeamPairRecord>();
    BattleRules mRules{};
};

TEST_F(OrderHandOver, OnePlayerPerSideMakesCardsZeroAndThree) {
    Players(0, 0xFF);
    for (const std::uint32_t flags : {0u, 1u << 31}) {
        mRules.flags = flags;
        OrderSel_Init(&State(), mRequest.get());
        // Bit 31 of the rule flags asks for the whole team of six instead of three.
        const std::int32_t picks = flags != 0 ? 6 : 3;
        EXPECT_EQ((std::vector<int>{State().active, State().active + 4}), (std::vector<int>{1, 0, 0, 1}));
        const OrderCard& a = State().card[0];
        const OrderCard& b = State().card[3];
        EXPECT_EQ((std::vector<int>{a.controller, a.position, a.picksNeeded, a.twoPanel}),
                  (std::vector<int>{0, 0, picks, 1}));
        // The automatic card has no player, hence -1, but still gets controller 1, the lowest
        // number not taken by player 0. Its name is P1 because it sits on card 3 but comes from
        // the second entry of the request.
        EXPECT_EQ((std::vector<int>{b.controller, b.position, b.picksNeeded, b.player}),
                  (std::vector<int>{1, 3, picks, -1}));
        EXPECT_EQ(State().column[1].card[0], &b);
        EXPECT_STREQ(reinterpret_cast<const char*>(b.name), "P1");
    }
}

TEST_F(OrderHandOver, ADoubleBattleOfThreeGivesTheLonePlayerSixPicks) {
    // This flag makes the battle a double, so the first two players become partners on side 0 and
    // the third stands alone on side 1.
    mRequest->flagWord = 1;
    Players(0, 1, 0xFF, 0xFE);
    OrderSel_Init(&State(), mRequest.get());
    EXPECT_EQ((std::vector<int>{State().active, State().active + 4}), (std::vector<int>{1, 1, 1, 0}));
    const OrderCard& lone = State().card[2];
    // The lone player has to match the partners' 3 + 3 picks. The card has index 2 but is shown at
    // position 3, so the two numbers must not be mixed up.
    EXPECT_EQ(lone.picksNeeded, 6);
    EXPECT_EQ(lone.position, 3);
    EXPECT_EQ(lone.controller, 2) << "the lowest controller no player byte names";
    EXPECT_EQ(lone.twoPanel, 0);
    EXPECT_EQ(State().column[0].totalPicks, 6);
    EXPECT_EQ(State().column[1].card[0], &lone);
    // When all four controllers are named, there is no free one to find and the search returns 0.
    const std::uint8_t all[4] = {3, 1, 0, 2};
    EXPECT_EQ(OrderSel_AutoController(all), 0);
}

TEST_F(OrderHandOver, PicksGoFirstThenTheRestAndTheRecordTakesTheChoice) {
    Players(0, 0xFF);
    mRequest->teamPair = mRecord.get();
    mRequest->teams[1][4].species = 0; // a gap in the computer's team
    OrderSel_Init(&State(), mRequest.get());
    // The picks are member indices, so 5, 0 and 2 of the second team become species 25, 20 and 22.
    // The rest follow in team order, 21 and 23, and the gap at slot 4 is closed up.
    Pick(3, {5, 0, 2});
    Pick(0, {3, 1, 4});
    OrderSel_HandOver(&State());
    const BattleSide& s0 = mSetup->sides[0];
    EXPECT_EQ(Species(0), (std::vector<int>{13, 11, 14, 10, 12, 15, 0, 0, 0, 0, 0, 0}));
    // The picks and the whole team are counted separately: three members take part and six are on
    // the roster. The other side has five on its roster because of the gap.
    EXPECT_EQ((std::vector<int>{s0.controlMode, s0.splitIndex, s0.ports[0], s0.memberCount, s0.membersAble,
                                s0.rosterCount, s0.inPlay}),
              (std::vector<int>{1, 3, 0, 3, 3, 6, 0}));
    EXPECT_STREQ(reinterpret_cast<const char*>(mSetup->sides[1].identity), "P1");
    EXPECT_EQ(Species(1), (std::vector<int>{25, 20, 22, 21, 23, 0, 0, 0, 0, 0, 0, 0})) << "no empty member";
    EXPECT_EQ(mSetup->sides[1].ports[0], 1) << "the computer's own controller number";
    EXPECT_EQ(mSetup->sides[1].rosterCount, 5);
    // The record stores the chosen member indices in the order of picking, not the species.
    EXPECT_EQ((std::vector<int>{mRecord->sides[0].chosen, mRecord->sides[0].chosen + 3}),
              (std::vector<int>{3, 1, 4}));
    EXPECT_EQ((std::vector<int>{mRecord->sides[1].chosen, mRecord->sides[1].chosen + 3}),
              (std::vector<int>{5, 0, 2}));
}

TEST_F(OrderHandOver, PartnersShareTheSideAndTheFirstPickerLeads) {
    mRequest->flagWord = 1;
    Players(0, 1, 2, 3);
    OrderSel_Init(&State(), mRequest.get());
    Pick(1, {4, 5, 0}); // the second player picked first
    Pick(0, {1, 2, 3});
    Pick(2, {0, 1, 2});
    Pick(3, {3, 4, 5});
    OrderSel_HandOver(&State());
    const BattleSide& s0 = mSetup->sides[0];
    // The first player's picks come first even though the partner chose earlier, then the
    // partner's, and only then the members left over from each team.
    EXPECT_EQ(Species(0), (std::vector<int>{11, 12, 13, 24, 25, 20, 10, 14, 15, 21, 22, 23}));
    // The pick order shows in the last value: inPlay is 3, the place of 24, which is the first
    // pick of the partner who chose first. It equals splitIndex, where that partner's members
    // begin. On the other side the first player chose first, so it is 0.
    EXPECT_EQ((std::vector<int>{s0.controlMode, s0.splitIndex, s0.ports[0], s0.ports[1], s0.memberCount,
                                s0.rosterCount, s0.inPlay}),
              (std::vector<int>{2, 3, 0, 1, 6, 12, 3}));
    EXPECT_EQ(mSetup->sides[1].inPlay, 0);
}

TEST_F(OrderHandOver, AReplayTakesTheRecordedPicksAndLeavesTheRecord) {
    Players(0, 1);
    mRequest->teamPair = mRecord.get();
    mRequest->fromTeamPair = 1;
    // The second list tests bad entries: member 1 appears twice and 9 is beyond the six slots.
    const std::uint8_t first[3] = {4, 2, 0}, second[3] = {1, 1, 9};
    std::memcpy(mRecord->sides[0].chosen, first, 3);
    std::memcpy(mRecord->sides[1].chosen, second, 3);
    // Copied before the set-up, so a write to the record by either the set-up or the hand-over
    // would show in the final comparison.
    const auto before = std::make_unique<TeamPairRecord>(*mRecord);
    OrderSel_Init(&State(), mRequest.get());
    EXPECT_EQ(OrderCard_GetPad(&State().card[0]), nullptr) << "nobody chooses in a replay";
    // These picks differ from the recorded ones on purpose; the line-up has to ignore them and
    // start with 14, 12 and 10.
    Pick(0, {0, 1, 2});
    Pick(3, {0, 1, 2});
    OrderSel_HandOver(&State());
    EXPECT_EQ(Species(0), (std::vector<int>{14, 12, 10, 11, 13, 15, 0, 0, 0, 0, 0, 0}));
    // A repeated or impossible recorded pick is not taken twice: the team fills the line-up.
    EXPECT_EQ(Species(1), (std::vector<int>{21, 20, 22, 23, 24, 25, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::memcmp(before.get(), mRecord.get(), sizeof *mRecord), 0);
}

TEST_F(OrderHandOver, TheSelectionEndsWhenAllWaitOrOneQuits) {
    Players(0, 0xFF);
    OrderSel_Init(&State(), mRequest.get());
    // All four cards are made to wait, including the two not in use. Needing no picks lets them
    // count as done without any tokens.
    for (OrderCard& c : State().card) {
        c.picksNeeded = 0;
        c.state = ORDER_CARD_WAITING;
        c.prompt.type = ORDER_PROMPT_WAITING;
        c.prompt.state = ORDER_PROMPT_OPEN;
    }
    // Waiting alone does not end the selection. An update has to notice it and set finished, and
    // the result turns to 1 only after the following updates have closed the cards.
    EXPECT_EQ(OrderSel_CheckFinished(&State()), 0);
    OrderSel_Update(&State(), mList);
    EXPECT_EQ(State().finished, 1);
    for (int i = 0; i < 20; ++i) {
        OrderSel_Update(&State(), mList);
    }
    EXPECT_EQ(OrderSel_CheckFinished(&State()), 1);

    OrderSel_Init(&State(), mRequest.get());
    OrderSel_OpenAll(&State());
    State().card[0].quitRequest = 1;
    OrderSel_Update(&State(), mList);
    EXPECT_EQ(State().cancelled, 1);
    // The comparison relies on the closing state and those after it being the last in the
    // enumeration. Card 3 did not ask to quit, so its closing shows that one request ends the
    // selection for everyone.
    EXPECT_GE(State().card[3].state, ORDER_CARD_CLOSING) << "every card closes";
    for (int i = 0; i < 20; ++i) {
        OrderSel_Update(&State(), mList);
    }
    // Cancelling is reported as -1, apart from 1 for a completed selection and 0 for one still
    // running.
    EXPECT_EQ(OrderSel_CheckFinished(&State()), -1);
}

TEST_F(OrderHandOver, TheBackgroundFollowsTheRuleKindRoomGroupAndMode) {
    struct Case {
        std::int16_t kind;
        std::uint16_t room, mode;
        std::int32_t picture;
    };
    // The rules' own picture is the fallback. It is used for kind 0 and for a room that kind 6 has
    // no picture for, such as 99.
    mRules.picture = 7;
    // Kind 14 has picture 23 of its own, while kind 6 looks at the room. In the last two cases the
    // mode doubles the number found: 23 becomes 46 and the fallback 7 becomes 14.
    const Case cases[] = {{14, 1, 0, 23}, {0, 1, 0, 7}, {6, 5, 0, 26}, {6, 14, 0, 27}, {6, 16, 0, 13},
                          {6, 99, 0, 7},  {14, 1, 0x500, 46}, {0, 1, 0x400, 14}};
    for (const Case& c : cases) {
        mRules.freeBattleRow = c.kind;
        mRequest->room = c.room;
        mRequest->mode = c.mode;
        EXPECT_EQ(OrderSel_SelectBackground(mRequest.get()), c.picture) << c.kind << " " << c.room;
    }
}

} // namespace
} // namespace KorvaneTest
