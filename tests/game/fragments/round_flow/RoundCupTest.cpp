// A cup of two rounds through the cup handler with the round flow as its overlay: each round's
// line-up and result run the flow's entry over the cup's round table, the flawless wins' continues
// reach the next round, and the result code leads on to the ending.

#include "RoundFixture.h"

#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"

#include <gtest/gtest.h>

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
        opened.push_back({kind, block->row, block->rowCount, block->field24, block->teams[1][0].species});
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

} // namespace
} // namespace KorvaneTest
