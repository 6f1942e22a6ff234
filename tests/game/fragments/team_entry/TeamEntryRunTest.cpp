// The team entry as the cup runs it: inside the cup select's screen, the entry step's overlay
// "fragment14" is the program's own entry, over the session's entry record and a synthetic
// cartridge image, with scripted pads. The player backs out of the source menu: the cup select
// comes back and no round starts.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/team_entry/TeamEntry.h"

#include "support/GameRomBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class TeamEntryRun : public ModeTest {
  protected:
    TeamEntryRun() {
        mOverlays.Link(TEAM_ENTRY_NAME, gTeamEntryFragment.entry);
        mRom.Put(ROM_ASSET_TABLE_ROM_START, Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0));
        mRom.Put(0x446E30u, Bytes(0x447D00u - 0x446E30u, 0));
        const std::uint8_t players[MATCH_PLAYERS] = {0, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_NONE, MATCH_PLAYER_NONE};
        std::memcpy(gPlayerSlotDefaults, players, sizeof players);
        const std::uint16_t cups[4] = {1, 2, 3, 4};
        const std::uint16_t rooms[4] = {1, 2, 3, 4};
        std::memcpy(gCupNumbers, cups, sizeof cups);
        std::memcpy(gCupRooms, rooms, sizeof rooms);
        mApp.Enh_GetWdcTableIndex = [](std::int32_t, std::int32_t, std::int32_t) { return 0; };
        mApp.Enh_ShowMemoryScreen = [](std::int32_t port) { sMemoryPorts.push_back(port); };
        InstallApplication();
        sMemoryPorts.clear();
    }

    static std::vector<std::int32_t> sMemoryPorts;

  private:
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

std::vector<std::int32_t> TeamEntryRun::sMemoryPorts;

TEST_F(TeamEntryRun, BackingOutOfTheSourceMenuReturnsToTheCupSelect) {
    mOverlays.Script("fragment19", {1, 0});
    std::vector<PadFrame> frames(40, Port1(0));
    frames.push_back(Port1(PAD_BUTTON_B));
    ScriptedPads pads(frames);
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
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_EQ(log[0], "fragment19 2");
    EXPECT_EQ(log[1].rfind("fragment19", 0), 0u) << "the cup select again, no round";
    ASSERT_FALSE(sMemoryPorts.empty()) << "the menu told the trainer memory its controller";
    EXPECT_EQ(sMemoryPorts.front(), 0);
}

} // namespace
} // namespace KorvaneTest
