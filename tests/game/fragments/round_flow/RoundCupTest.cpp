// A cup of two rounds through the cup handler with the round flow as its overlay: each round's
// line-up and result run the flow's entry over the cup's round table, the flawless wins' continues
// reach the next round, and the result code leads on to the ending. Then the cup and the castle
// over the real round screens, their menus answered with A: a lost round retried, a won castle
// round leading to the room's next one.

#include "RoundFixture.h"

#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/round_flow/RoundScreen.h"

#include "port/runtime/GameRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class RoundCup : public RoundTest {
  protected:
    RoundCup() {
        const std::uint8_t players[MATCH_PLAYERS] = {0, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_NONE, MATCH_PLAYER_NONE};
        std::memcpy(gPlayerSlotDefaults, players, sizeof players);
        const std::uint16_t cups[4] = {1, 2, 3, 4};
        const std::uint16_t rooms[4] = {1, 2, 3, 4};
        std::memcpy(gCupNumbers, cups, sizeof cups);
        std::memcpy(gCupRooms, rooms, sizeof rooms);
        mApp.Enh_GetWdcTableIndex = [](std::int32_t, std::int32_t, std::int32_t) { return 0; };
        InstallApplication();
        PutTable(0, Table({{.members = {{50, 7}}}, {.members = {{55, 8}}}}));
    }
};

TEST_F(RoundCup, TheCupsRoundsRunTheRoundFlowBeforeAndAfterEachBattle) {
    struct Opened {
        std::int32_t kind;
        std::int16_t round, rowCount, continues;
        std::uint8_t opponent;
    };
    std::vector<Opened> opened;
    mFakes.open = [&](RoundState* state, std::int32_t kind) {
        const RoundRecord* block = state->block;
        opened.push_back({kind, block->round, block->roundCount, block->continuesLeft, block->team[1][0].species});
        // The result screen goes on to the next round.
        state->result = kind == 1 ? 2 : 0;
        return 1;
    };
    Game::Round::SetScreenFakesForTests(&mFakes);
    mOverlays.Script("fragment19", {1, 0});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1, 1});
    Install();
    std::int32_t after = 0;
    OnGameThread([&] {
        Pad_Init();
        RomAssetTable_Load();
        GameState_Set(GAME_STATE_CUP);
        GameMain_Step();
        after = GameState_Get();
        Pad_ResetForTests();
    });
    EXPECT_EQ(after, GAME_STATE_HUB);
    const std::int32_t category = BattleMode_GetCategory(0, 1, 0);
    const std::string battle = "fragment79 " + std::to_string(category);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment19 2", "fragment14 0", "fragment12 0", battle, "fragment12 0",
                                               battle, "fragment67 1", "fragment19 1"}));
    ASSERT_EQ(opened.size(), 4u);
    const std::int32_t kinds[] = {0, 1, 0, 1};
    const std::int16_t rounds[] = {0, 0, 1, 1};
    // The line-up builds the round's opponent from its row.
    const std::uint8_t opponents[] = {7, 0, 8, 0};
    for (std::size_t i = 0; i < opened.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened[i].kind, kinds[i]);
        EXPECT_EQ(opened[i].round, rounds[i]);
        EXPECT_EQ(opened[i].rowCount, 2);
        if (kinds[i] == 0) {
            EXPECT_EQ(opened[i].opponent, opponents[i]);
        }
    }
    // The first round won with everyone standing: its continue is the second round's.
    EXPECT_EQ(opened[1].continues, 1);
    EXPECT_EQ(opened[2].continues, 1);
    EXPECT_EQ(opened[3].continues, 2);
}

// The handlers over the real round screens: side faces to show, menus whose first options answer
// with the codes given, the battles' winners in turn, and A pressed every sixth frame.
class RealRoundScreens : public RoundCup {
  protected:
    RealRoundScreens() {
        Game::Round::SetScreenFakesForTests(nullptr);
        PutPictures(64, Faces(64, 2));
        PutPictures(65, Faces(65, 1));
        mOverlays.OnRun("fragment79", [this](std::uint32_t, void* pointer) -> std::uint32_t {
            const MatchSession* session = MatchSession_Get();
            mBattles.push_back({MatchSession_GetRow(), session->round != nullptr ? session->round->retry : -1});
            auto* setup = static_cast<BattleSetup*>(pointer);
            setup->resultByte = mWinners.empty() ? 0 : mWinners.front();
            if (!mWinners.empty()) {
                mWinners.erase(mWinners.begin());
            }
            return 0;
        });
    }

    // The first option of menu list n answers the code.
    static void Answer(int list, std::uint16_t code) {
        gRoundMenuOptions[list][0].resultCode = code;
        gRoundMenuOptions[list][0].needsContinue = 0;
    }

    // One turn of the state with the screens answered; the state after it.
    std::int32_t Play(std::int32_t state) {
        std::vector<PadFrame> frames;
        for (int i = 0; i < 6000; ++i) {
            frames.push_back(Port1(i % 6 == 0 ? PAD_BUTTON_A : 0));
        }
        ScriptedPads pads(std::move(frames));
        Install();
        std::int32_t after = 0;
        OnGameThread(
            [&] {
                Pad_Init();
                RomAssetTable_Load();
                GameState_Set(state);
                GameMain_Step();
                after = GameState_Get();
                Pad_ResetForTests();
            },
            20000);
        return after;
    }

    struct Battle {
        std::int32_t row, retry;
        bool operator==(const Battle&) const = default;
    };
    std::vector<Battle> mBattles;
    std::vector<std::uint8_t> mWinners;
};

// Round 1 lost: the menu's retry plays it again; won then, and round 2 won too, the cup ends.
TEST_F(RealRoundScreens, ALostCupRoundIsPlayedAgainFromTheMenu) {
    Answer(2, 1);
    Answer(1, 2);
    mWinners = {1, 0, 0};
    mOverlays.Script("fragment19", {1, 0});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1, 1, 1});
    EXPECT_EQ(Play(GAME_STATE_CUP), GAME_STATE_HUB);
    EXPECT_EQ(mBattles, (std::vector<Battle>{{0, 0}, {0, 1}, {1, 0}})) << "the retry is marked";
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "fragment67 1"), 1) << "the ending after the last round";
}

// Room 5's first round won over the castle's menu goes on to its second round; losing that one,
// the menu's leave ends the castle.
TEST_F(RealRoundScreens, AWonCastleRoundThatIsNotTheLastLeadsToTheNextOne) {
    Answer(1, 2);
    Answer(5, 5);
    mWinners = {0, 1};
    mOverlays.Script("fragment21", {1});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1, 1});
    EXPECT_EQ(Play(GAME_STATE_CASTLE), GAME_STATE_HUB);
    EXPECT_EQ(mBattles, (std::vector<Battle>{{0, 0}, {1, 0}}));
}

} // namespace
} // namespace KorvaneTest
