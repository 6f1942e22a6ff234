// The series mode over card sets, pictures and a Cartlink of the test's own: the goal chooser's range,
// repeats and arrows, A and B; the card set the scores choose; a card's token icons; the player who
// may reach the goal; the winner's outcome by cartridge, its creatures' reward, and the tally of each
// card kind; the sign roulette's longest wait; the die taken by a human and by a computer.

#include "FrontEndScreenFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgSeries.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kGoalSound = 52995;

// The cartridges in the ports as the award asks about them.
struct FakeCartlink {
    static inline std::array<std::int32_t, 4> status{1, 1, 1, 1};
    static inline std::array<std::int32_t, 4> gameId{};
    static inline std::array<std::int32_t, 4> writable{};
    static inline std::array<std::int32_t, 4> counter{};
    static void Reset() {
        status = {1, 1, 1, 1};
        gameId = {};
        writable = {};
        counter = {};
    }
    static const MgSeriesCartlink kCalls;
};

const MgSeriesCartlink FakeCartlink::kCalls = {
    [](int32_t p) { return status[p]; },
    [](int32_t p) { return gameId[p]; },
    [](int32_t p) { return writable[p]; },
    [](int32_t p) { return counter[p]; },
    [](int32_t p, int32_t v) {
        counter[p] = v;
        return 1;
    },
};

// No models: the stage's creatures stay without one.
const MgPreviewLoading kNoModels = {
    [] {},
    [](int32_t) -> ModelLoader* { return nullptr; },
    [](ModelLoader*, int32_t, int32_t) { return 0; },
    [](ModelLoader*) { return 0; },
    [](const ModelLoader*) -> SceneNode* { return nullptr; },
    [](ModelLoader*, SceneObject*, int32_t) { return 0; },
    [](ModelLoader*, int32_t, int32_t, int32_t) { return 0; },
};

class MgSeriesTest : public MgFrontEndScreenTest {
  protected:
    MgSeriesTest() {
        MgSeries_UseCartlink(&FakeCartlink::kCalls);
        MgGameSelect_UseLoading(&kNoModels);
        FakeCartlink::Reset();
        Bind();
        mSession->goal = 9;
        for (int k = 0; k < MG_CARD_SETS; ++k) {
            for (MgCardTriple& card : gMgEventCardSets[k].cards) {
                card = MgCardTriple{static_cast<std::uint8_t>(k + 1), MG_CARD_GIVE, 0};
            }
        }
    }
    ~MgSeriesTest() override {
        MgSeries_UseCartlink(nullptr);
        MgGameSelect_UseLoading(nullptr);
        std::memset(gMgEventCardSets, 0, sizeof gMgEventCardSets);
    }
    // The block's records that the award touches without a board set up.
    void Bind() { mSeries->session = mSeries->tokenBoard.session = mSeries->stage.session = mSession.get(); }
    void Tokens(std::array<std::int32_t, 4> tokens) {
        for (int p = 0; p < 4; ++p) {
            mSession->entries[p].tokens = tokens[p];
        }
    }
    std::array<std::int32_t, 4> Tokens() const {
        std::array<std::int32_t, 4> out{};
        for (int p = 0; p < 4; ++p) {
            out[p] = mSession->entries[p].tokens;
        }
        return out;
    }
    void Win(int p) { mSession->entries[p].flags |= MG_FLAG_LEADER; }
    // Frames of the series until the state leaves the one it is in (at most limit); how many.
    int RunState(int limit = 2000, const std::function<void(int)>& before = nullptr) {
        const std::int32_t state = mSeries->state;
        for (int f = 1; f <= limit; ++f) {
            if (before) {
                before(f);
            }
            MgSeries_Update(mSeries.get());
            Press({});
            if (mSeries->state != state) {
                return f;
            }
        }
        return limit + 1;
    }

    std::unique_ptr<MgSeries> mSeries = std::make_unique<MgSeries>();
};

// ---- The goal chooser ------------------------------------------------------------------------------------

class MgGoalChooserTest : public MgSeriesTest {
  protected:
    MgGoalChooserTest() {
        EXPECT_TRUE(InstallImageGroup(MG_GOAL_GROUP, {MakeImage(32, 16, 0, 2), MakeImage(16, 8, 0, 2),
                                                      MakeImage(16, 10, 0, 2)}));
        mSession->goal = 7;
        MgGoalChooser_Init(Chooser(), 0, &mSession->goal, MG_GOAL_MOST, MG_GOAL_LEAST);
        MgGoalChooser_Enter(Chooser());
        for (int f = 0; f < 40 && Chooser()->state != MG_SCREEN_CHOOSING; ++f) {
            MgGoalChooser_Update(Chooser());
        }
        TakeEffects();
    }
    MgGoalChooser* Chooser() { return &mSeries->goalChooser; }
    // Frames with the d-pad direction repeating on controller 1.
    void Repeat(std::uint16_t direction, int frames) {
        for (int f = 0; f < frames; ++f) {
            gPadStates[0].repeated = direction;
            MgGoalChooser_Update(Chooser());
            gPadStates[0].repeated = 0;
        }
    }
    // The arrows the panel's picture shows: up, down.
    std::pair<bool, bool> Arrows() {
        Mark();
        auto* extra = static_cast<MgRttExtra*>(Chooser()->pool.pool.head->extra);
        MgGoalChooser_RenderPanel(extra);
        bool up = false, down = false;
        for (const DrawnRect& r : TexRectsOf(Drawn())) {
            up = up || (r.x0 == 96 && r.y1 - r.y0 == 10);
            down = down || (r.x0 == 96 && r.y1 - r.y0 == 8);
        }
        return {up, down};
    }
};

// Held up, the goal climbs to 9 with a sound each step and stops there silently; held down it goes to
// 5; the arrow toward an end is gone at that end.
TEST_F(MgGoalChooserTest, TheGoalStaysWithinItsRange) {
    ASSERT_EQ(Chooser()->state, MG_SCREEN_CHOOSING);
    EXPECT_EQ(Arrows(), std::make_pair(true, true));
    Repeat(kUp, 5);
    EXPECT_EQ(mSession->goal, 9);
    EXPECT_EQ(TakeEffects(), (std::vector<std::int32_t>{kGoalSound, kGoalSound}));
    EXPECT_EQ(Arrows(), std::make_pair(false, true));
    Repeat(kDown, 6);
    EXPECT_EQ(mSession->goal, 5);
    EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>(4, kGoalSound));
    EXPECT_EQ(Arrows(), std::make_pair(true, false));
}

// A confirms and B goes back, each once the panel has stopped moving.
TEST_F(MgGoalChooserTest, AConfirmsAndBGoesBack) {
    const struct {
        std::uint16_t button;
        std::int32_t result;
    } cases[] = {{kA, MG_GOAL_CONFIRMED}, {kB, MG_GOAL_BACK}};
    for (const auto& c : cases) {
        Chooser()->state = MG_SCREEN_CHOOSING;
        EXPECT_EQ(Frame([this] { return MgGoalChooser_Update(Chooser()); }, {c.button}), MG_GOAL_BUSY);
        EXPECT_EQ(Finish([this] { return MgGoalChooser_Update(Chooser()); }, MG_GOAL_BUSY), c.result) << c.button;
    }
}

// ---- The event cards -------------------------------------------------------------------------------------

// Set F after two steady tallies, D for a wide lead, E when three or four share a lead above 0, else
// A, B or C by how near the leader is to the goal; each with its guide panel 11..16.
TEST_F(MgSeriesTest, TheScoresChooseTheCardSet) {
    const struct {
        std::array<std::int32_t, 4> tokens;
        std::int32_t goal;
        std::uint8_t steady;
        std::int32_t set;
    } cases[] = {
        {{0, 0, 0, 0}, 9, 2, 5}, {{5, 0, 0, 0}, 9, 0, 3}, {{4, 1, 0, 0}, 9, 0, 1}, {{2, 2, 2, 0}, 9, 0, 4},
        {{2, 2, 2, 2}, 5, 1, 4}, {{0, 0, 0, 0}, 9, 0, 0}, {{2, 2, 0, 0}, 7, 0, 0}, {{3, 2, 1, 0}, 9, 0, 1},
        {{3, 3, 1, 0}, 5, 0, 1}, {{4, 3, 3, 0}, 6, 0, 2}, {{7, 5, 0, 0}, 9, 0, 2},
    };
    MgEventCards cards{};
    cards.session = mSession.get();
    for (const auto& c : cases) {
        Tokens(c.tokens);
        mSession->goal = c.goal;
        mSession->steadyCount = c.steady;
        MgEventCards_ChooseSet(&cards);
        EXPECT_EQ(cards.set, &gMgEventCardSets[c.set]) << c.tokens[0] << c.tokens[1] << c.tokens[2] << "/" << c.goal;
        EXPECT_EQ(cards.guidePanel, 11 + c.set);
    }
}

// A card shows a token for each token at stake, from its kind's first place; none for 0.
TEST_F(MgSeriesTest, ACardShowsItsTokensAtStake) {
    ASSERT_TRUE(InstallImageGroup(MG_TOKEN_GROUP, {MakeImage(6, 6, 0, 2)}));
    const struct {
        MgCardTriple triple;
        std::vector<int> xs;
    } cases[] = {{{0, MG_CARD_GIVE, 0}, {}}, {{2, MG_CARD_GIVE, 0}, {53, 46}}, {{3, MG_CARD_STEAL, 1}, {78, 71, 64}}};
    FrameImage image{0, FRAME_IMAGE_16BIT, MG_CARD_WIDTH, MG_CARD_HEIGHT, mTarget.pixels, nullptr};
    for (const auto& c : cases) {
        MgCard card{};
        card.triple = &c.triple;
        MgRttExtra extra{nullptr, &image, nullptr, &card};
        Mark();
        MgEventCards_RenderCard(&extra);
        std::vector<int> xs;
        for (const DrawnRect& r : TexRectsOf(Drawn())) {
            if (r.x1 - r.x0 == 6 && r.y0 == 4) {
                xs.push_back(r.x0);
            }
        }
        EXPECT_EQ(xs, c.xs) << int{c.triple.count};
    }
}

// ---- The winner ------------------------------------------------------------------------------------------

// The first winner who may reach the goal with the tokens at stake; leaders are passed over by the
// cards that give them nothing.
TEST_F(MgSeriesTest, TheGoalCandidateIsAWinnerWhoMayReachTheGoal) {
    constexpr std::uint8_t W = MG_FLAG_LEADER, T = MG_SCORE_TOP;
    const struct {
        std::array<std::int32_t, 4> tokens;
        std::array<std::uint8_t, 4> flags;
        std::uint8_t count, kind;
        std::int32_t candidate;
    } cases[] = {
        {{7, 0, 0, 0}, {W, 0, 0, 0}, 2, MG_CARD_GIVE, 0},
        {{6, 0, 0, 0}, {W, 0, 0, 0}, 2, MG_CARD_GIVE, -1},
        {{6, 7, 0, 0}, {W, W, 0, 0}, 2, MG_CARD_GIVE, 1},
        {{7, 7, 0, 0}, {W | T, W, 0, 0}, 2, MG_CARD_STEAL, 1},
        {{0, 7, 0, 0}, {0, W | T, 0, 0}, 2, MG_CARD_SHARE, -1},
        {{0, 0, 8, 0}, {0, 0, W, 0}, 1, MG_CARD_SHARE, 2},
        {{0, 0, 0, 5}, {0, 0, 0, W}, 4, MG_CARD_GIVE, 3},
        {{0, 0, 0, 5}, {0, 0, 0, W | T}, 4, MG_CARD_STEAL, -1},
    };
    for (const auto& c : cases) {
        Tokens(c.tokens);
        for (int p = 0; p < 4; ++p) {
            mSession->entries[p].flags = c.flags[p];
        }
        mSession->round[1] = c.count;
        mSession->round[2] = c.kind;
        EXPECT_EQ(MgSeries_FindGoalCandidate(mSeries.get()), c.candidate)
            << c.tokens[0] << c.tokens[1] << c.tokens[2] << c.tokens[3] << " kind " << int{c.kind};
    }
}

// A computer's win earns nothing, a human's without a cartridge roster nothing but the show; on a
// cartridge of the second generation a rewarded creature and a counter that may be written tell the
// outcome apart, on any other only the counter does, which takes the goal on, at most 9999.
TEST_F(MgSeriesTest, TheWinnersOutcomeFollowsHisCartridge) {
    const struct {
        std::uint8_t humans;
        bool fromCartridge;
        std::int32_t gameId, status, writable;
        bool rewarded;
        std::int32_t outcome, counter;
    } cases[] = {
        {0x0, true, 6, 0, 1, true, MG_SERIES_COMPUTER, 100},
        {0x2, false, 6, 0, 1, true, MG_SERIES_NO_CARTRIDGE, 100},
        {0x2, true, 5, 0, 0, true, MG_SERIES_REWARD, 100},
        {0x2, true, 7, 2, 1, true, MG_SERIES_REWARD_COUNTED, 109},
        {0x2, true, 6, 0, 0, false, MG_SERIES_NOTHING, 100},
        {0x2, true, 6, 0, 1, false, MG_SERIES_COUNTED, 109},
        {0x2, true, 3, 0, 1, true, MG_SERIES_COUNTED, 109},
        {0x2, true, 3, 0, 0, true, MG_SERIES_NOTHING, 100},
        {0x2, true, 6, 1, 0, true, MG_SERIES_NOTHING, 100},
        {0x3, true, 2, 0, 1, false, MG_SERIES_COUNTED, 109},
    };
    for (const auto& c : cases) {
        *mSeries = MgSeries{};
        Bind();
        mSession->humans = c.humans;
        MgPlayer& player = mSession->players[1];
        player.flags = c.fromCartridge ? MG_PLAYER_FROM_CARTRIDGE : 0;
        player.roster[4].slot = 2;
        player.roster[4].mon.friendship = 10;
        mSession->entries[1].winsByCreature[4] = c.rewarded ? 1 : 0;
        FakeCartlink::gameId[1] = c.gameId;
        FakeCartlink::status[1] = c.status;
        FakeCartlink::writable[1] = c.writable;
        FakeCartlink::counter[1] = 100;
        MgSeries_AwardWinner(mSeries.get(), 1);
        EXPECT_EQ(mSeries->state, MG_SERIES_AWARD);
        EXPECT_EQ(mSeries->outcome, c.outcome) << int{c.humans} << " id " << c.gameId;
        EXPECT_EQ(FakeCartlink::counter[1], c.counter) << int{c.humans} << " id " << c.gameId;
    }
    FakeCartlink::writable[0] = 1;
    FakeCartlink::counter[0] = 9995;
    EXPECT_EQ(MgSeries_AddCartridgeCounter(mSeries.get(), 0), 1);
    EXPECT_EQ(FakeCartlink::counter[0], 9999);
}

// A creature that won games is rewarded when it is the cartridge's, its byte 28 is below 200 and the
// goal above 6; from 200 only for the only human at level 3 with goal 9, up to 255.
TEST_F(MgSeriesTest, TheWinnersCreaturesAreRewarded) {
    const struct {
        std::uint8_t wins, slot, bond;
        std::int32_t goal;
        std::uint8_t humans, level;
        std::uint8_t after;
    } cases[] = {
        {1, 3, 10, 7, 0x1, 1, 11},   {0, 3, 10, 7, 0x1, 1, 10},   {1, 0, 10, 7, 0x1, 1, 10},
        {1, 3, 10, 6, 0x1, 1, 10},   {1, 3, 199, 9, 0x3, 0, 200}, {1, 3, 200, 9, 0x1, 3, 201},
        {1, 3, 200, 9, 0x3, 3, 200}, {1, 3, 200, 8, 0x1, 3, 200}, {1, 3, 255, 9, 0x1, 3, 255},
    };
    for (const auto& c : cases) {
        mSession->goal = c.goal;
        mSession->humans = c.humans;
        mSession->level = c.level;
        MgRosterEntry& entry = mSession->players[0].roster[2];
        entry.slot = c.slot;
        entry.mon.friendship = c.bond;
        mSession->entries[0].winsByCreature[2] = c.wins;
        const bool rewarded = MgSeries_RewardCreatures(mSeries.get(), 0) != 0;
        EXPECT_EQ(entry.mon.friendship, c.after) << int{c.bond} << " goal " << c.goal;
        EXPECT_EQ(rewarded, c.after != c.bond);
        EXPECT_EQ((mSeries->stage.slots[2].flags & MG_STAGE_SLOT_HIGHLIGHTED) != 0, rewarded);
        EXPECT_EQ((mSeries->stage.slots[2].flags & MG_STAGE_SLOT_PRESENT) != 0, c.wins != 0);
        EXPECT_EQ(mSeries->stage.slots[2].entry, &entry);
    }
}

// ---- The tally and the turn ------------------------------------------------------------------------------

class MgSeriesBoardTest : public MgSeriesTest {
  protected:
    MgSeriesBoardTest() {
        mSession->humans = 0;
        MgSeries_EnterBoard(mSeries.get());
    }
    ~MgSeriesBoardTest() override { MgSeries_LeaveBoard(mSeries.get()); }
    // The card of the last game: n tokens of the kind.
    void Card(std::uint8_t n, std::uint8_t kind) {
        mSession->round[0] = 0;
        mSession->round[1] = n;
        mSession->round[2] = kind;
    }
};

// Each kind of card settled with the game's winners, a computer who needs no press: the winners gain,
// a winner takes from the leader, a leader winning a shared card leaves everybody as they were (one
// more steady tally), and a shared card won by another lets all who do not lead gain. Then the next
// turn.
TEST_F(MgSeriesBoardTest, EachCardKindIsSettled) {
    const struct {
        std::array<std::int32_t, 4> tokens;
        int winner;
        std::uint8_t count, kind;
        std::array<std::int32_t, 4> after;
        std::uint8_t steady;
    } cases[] = {
        {{1, 1, 0, 0}, 1, 3, MG_CARD_GIVE, {1, 4, 0, 0}, 0},
        {{0, 0, 3, 1}, 1, 2, MG_CARD_STEAL, {0, 2, 1, 1}, 0},
        {{0, 0, 3, 1}, 2, 2, MG_CARD_SHARE, {0, 0, 3, 1}, 2},
        {{0, 0, 3, 1}, 1, 1, MG_CARD_SHARE, {1, 1, 3, 2}, 0},
    };
    for (const auto& c : cases) {
        Tokens(c.tokens);
        for (MgScore& score : mSession->entries) {
            score.flags = 0;
        }
        mSession->steadyCount = 1;
        Win(c.winner);
        Card(c.count, c.kind);
        MgSeries_BeginTally(mSeries.get());
        ASSERT_EQ(mSeries->state, MG_SERIES_TALLY);
        EXPECT_LT(RunState(), 2000) << "kind " << int{c.kind};
        EXPECT_EQ(mSeries->state, MG_SERIES_TURN);
        EXPECT_EQ(Tokens(), c.after) << "kind " << int{c.kind};
        EXPECT_EQ(mSession->steadyCount, c.steady) << "kind " << int{c.kind};
    }
}

// The sign roulette waits a third and a sixth of a second, then ends on the human winner's A, and
// at the latest after a second however long he waits.
TEST_F(MgSeriesBoardTest, TheSignRouletteNeverWaitsLongerThanASecond) {
    const struct {
        std::int32_t fps;
        int press;
        int ends;
    } cases[] = {{60, 0, 61}, {50, 0, 51}, {60, 30, 61}, {60, 31, 31}, {50, 27, 27}};
    for (const auto& c : cases) {
        SetFramesPerSecond(c.fps);
        mSession->humans = 0x1;
        Tokens({0, 0, 0, 0});
        mSession->entries[0].flags = MG_FLAG_LEADER;
        Card(1, MG_CARD_GIVE);
        MgSeries_BeginTally(mSeries.get());
        // The cards' deal first.
        while (MgEventCards_IsIdle(&mSeries->eventCards) == 0 || mSeries->frames != 0) {
            MgSeries_Update(mSeries.get());
        }
        int frames = 0;
        while (mSeries->mode == 4 && frames < 200) {
            ++frames;
            Press(frames == c.press ? Pads{kA} : Pads{});
            MgSeries_Update(mSeries.get());
        }
        EXPECT_EQ(frames, c.ends) << c.fps << " press " << c.press;
        EXPECT_EQ(mSeries->mode, 3);
    }
}

// When the award ends, the guide shows what the winner earned: the computer's closing panel, the
// reward's; a human without a cartridge roster earned nothing to tell of, and the award's panel
// stays.
TEST_F(MgSeriesBoardTest, TheAwardEndsOnThePanelOfTheWinnersOutcome) {
    const struct {
        std::uint8_t humans;
        bool fromCartridge;
        std::int32_t outcome, panel;
    } cases[] = {
        {0x0, false, MG_SERIES_COMPUTER, 41},
        {0x2, true, MG_SERIES_REWARD, 38},
        {0x2, false, MG_SERIES_NO_CARTRIDGE, 36},
    };
    for (const auto& c : cases) {
        mSession->humans = c.humans;
        mSession->players[1].flags = c.fromCartridge ? MG_PLAYER_FROM_CARTRIDGE : 0;
        mSession->players[1].roster[4].slot = 2;
        mSession->entries[1].winsByCreature[4] = 1;
        FakeCartlink::status[1] = 0;
        FakeCartlink::gameId[1] = 5;
        MgSeries_AwardWinner(mSeries.get(), 1);
        ASSERT_EQ(mSeries->outcome, c.outcome);
        EXPECT_LT(RunState(), 2000);
        EXPECT_EQ(Guide().panel, c.panel) << c.outcome;
        EXPECT_EQ(Guide().frame, 0) << c.outcome;
    }
}

// A human takes the die with A (not before frame 16, nor while the cards gather), a computer after a
// second.
TEST_F(MgSeriesBoardTest, TheTurnPlayerTakesTheDie) {
    const struct {
        std::uint8_t humans;
        std::vector<int> presses;
        int takes;
    } cases[] = {{0x4, {5, 15, 20}, 20}, {0x4, {40}, 40}, {0x0, {5, 16}, 61}};
    for (const auto& c : cases) {
        mSession->humans = c.humans;
        Tokens({3, 3, 0, 3});
        MgSeries_StartTurn(mSeries.get(), 1);
        for (int f = 0; mSeries->sub != 2; ++f) {
            ASSERT_LT(f, 200);
            MgSeries_Update(mSeries.get());
        }
        ASSERT_EQ(mSeries->tokenBoard.selected, 2);
        int frames = 0;
        while (mSeries->sub == 2 && frames < 200) {
            ++frames;
            const bool press = std::find(c.presses.begin(), c.presses.end(), frames) != c.presses.end();
            Press(press ? Pads{0, 0, kA, 0} : Pads{});
            MgSeries_Update(mSeries.get());
        }
        EXPECT_EQ(frames, c.takes) << int{c.humans};
        EXPECT_EQ(mSeries->sub, 3);
        EXPECT_EQ(mSeries->die.state, MG_DIE8_HELD);
        EXPECT_EQ(mSeries->die.player, 2);
    }
}

} // namespace
} // namespace KorvaneTest
