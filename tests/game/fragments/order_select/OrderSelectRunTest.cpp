// The order selection as the versus mode runs it: its order step's overlay "fragment12" is the
// program's own entry, over the mode's match record and a synthetic cartridge image, with scripted
// pads: a player against the computer hands both line-ups to the battle.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/order_select/OrderSelect.h"

#include "support/GameRomBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class OrderSelectRun : public ModeTest {
  protected:
    OrderSelectRun() {
        sSeen = Seen{};
        mApp.Enh_OnOrderSelect = OnOrderSelect;
        mApp.Enh_EndOrderSelect = [] { ++sSeen.ends; };
        InstallApplication();
        mOverlays.Link(ORDER_SELECT_NAME, gOrderSelectFragment.entry);
        mRom.Put(ROM_ASSET_TABLE_ROM_START, Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0));
        mRom.Put(0x446E30u, Bytes(0x447D00u - 0x446E30u, 0));
        const std::uint8_t players[MATCH_PLAYERS] = {0, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_NONE, MATCH_PLAYER_NONE};
        std::memcpy(gPlayerSlotDefaults, players, sizeof players);
        // The line-up gives both sides their teams; the battle shows what it was handed.
        mOverlays.OnRun("fragment20", [](std::uint32_t mode, void* pointer) -> std::uint32_t {
            auto* round = static_cast<RoundRecord*>(pointer);
            if (mode == 1) {
                for (int p = 0; p < 2; ++p) {
                    for (int k = 0; k < MATCH_TEAM_SIZE; ++k) {
                        round->team[p][k] = MonRecord{};
                        round->team[p][k].species = static_cast<std::uint8_t>(10 * (p + 1) + k);
                        round->team[p][k].level = 20;
                    }
                }
            }
            return 0;
        });
        mOverlays.OnRun("fragment79", [this](std::uint32_t, void* pointer) -> std::uint32_t {
            std::memcpy(mSides, static_cast<BattleSetup*>(pointer)->sides, sizeof mSides);
            ++mBattles;
            return 0;
        });
    }

    // The species of the side's twelve member slots.
    static std::vector<int> Species(const BattleSide& side) {
        std::vector<int> out;
        for (const MonRecord* half : {side.roster, side.moreMembers}) {
            for (int i = 0; i < BATTLE_ROSTER_MEMBERS; ++i) {
                out.push_back(half[i].species);
            }
        }
        return out;
    }
    // n frames without buttons, then one with the buttons.
    static void Then(std::vector<PadFrame>& frames, int idle, std::uint16_t buttons) {
        frames.insert(frames.end(), static_cast<std::size_t>(idle), Port1(0));
        frames.push_back(Port1(buttons));
    }

    // What the summary bars' hooks find on the screen each frame they are called.
    struct Seen {
        int frames = 0;
        int ends = 0;
        int framesAfterEnd = 0;
        bool onePlayerASide = true;
        int player[2] = {};
        int picksNeeded[2] = {};
        std::int8_t picks[ORDER_MEMBERS] = {};
        int species[2] = {};
    };
    static Seen sSeen;
    static void OnOrderSelect() {
        const OrderColumn* columns = gOrderSelectState.column;
        sSeen.framesAfterEnd += sSeen.ends;
        ++sSeen.frames;
        for (int s = 0; s < 2; ++s) {
            const OrderCard* card = columns[s].card[0];
            sSeen.onePlayerASide = sSeen.onePlayerASide && card != nullptr && columns[s].card[1] == nullptr;
            if (card == nullptr) {
                return;
            }
            sSeen.player[s] = card->player;
            sSeen.picksNeeded[s] = card->picksNeeded;
            sSeen.species[s] = card->members[5].species;
        }
        std::memcpy(sSeen.picks, columns[0].card[0]->picks, sizeof sSeen.picks);
    }

    BattleSide mSides[2]{};
    int mBattles = 0;

  private:
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

OrderSelectRun::Seen OrderSelectRun::sSeen;

TEST_F(OrderSelectRun, APlayerAndTheComputerHandTheirLineUpsToTheBattle) {
    std::vector<PadFrame> frames;
    Then(frames, 30, PAD_BUTTON_C_UP);
    Then(frames, 2, PAD_BUTTON_B);
    Then(frames, 2, PAD_BUTTON_C_RIGHT);
    Then(frames, 30, PAD_BUTTON_A); // yes
    ScriptedPads pads(frames);
    OnGameThread([&] {
        Pad_Init();
        RomAssetTable_Load();
        GameState_Set(GAME_STATE_VERSUS);
        GameMain_Step();
        Pad_ResetForTests();
    });
    ASSERT_EQ(mBattles, 1);
    EXPECT_EQ(Species(mSides[0]), (std::vector<int>{12, 10, 15, 11, 13, 14, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mSides[0].memberCount, 3);
    EXPECT_EQ(mSides[0].rosterCount, 6);
    EXPECT_EQ(Species(mSides[1]), (std::vector<int>{20, 21, 22, 23, 24, 25, 0, 0, 0, 0, 0, 0}))
        << "the computer picks in team order";
    EXPECT_EQ(mSides[1].ports[0], 1);

    // Every drawn frame shows the summary bars each side's one card: the player's pad and picks,
    // the computer's negative player byte, both teams.
    EXPECT_GT(sSeen.frames, 60);
    EXPECT_EQ(sSeen.ends, 1);
    EXPECT_EQ(sSeen.framesAfterEnd, 0);
    EXPECT_TRUE(sSeen.onePlayerASide);
    EXPECT_EQ(sSeen.player[0], 0);
    EXPECT_LT(sSeen.player[1], 0);
    EXPECT_EQ(sSeen.picksNeeded[0], 3);
    EXPECT_EQ(sSeen.picksNeeded[1], 3);
    EXPECT_EQ(sSeen.species[0], 15);
    EXPECT_EQ(sSeen.species[1], 25);
    EXPECT_EQ(std::vector<int>(sSeen.picks, sSeen.picks + 3), (std::vector<int>{2, 0, 5}));
}

// The order step's entry over a heap with only sRoom bytes left free; its answers.
std::int32_t sRoom = 0;
std::vector<std::uint32_t> sResults;
std::uint32_t OrderSelOverAFullHeap(std::uint32_t argument, void* pointer) {
    void* filler = LeaveRoom(sRoom);
    sResults.push_back(OrderSel_Entry(argument, pointer));
    Heap_Free(filler);
    return sResults.back();
}

// With the heap nearly full when the order step starts, room for the screen but not the display-list
// buffers (whose 0x140000 bytes are the larger), or for neither, no frame could be drawn: the step
// leaves at once with one line, as if a player had quit, and no battle starts.
TEST_F(OrderSelectRun, WithoutRoomForItsScreenOrItsBuffersTheOrderStepLeavesAtOnce) {
    mOverlays.Link(ORDER_SELECT_NAME, &OrderSelOverAFullHeap);
    for (const std::int32_t room : {0x138000, 0x120000}) {
        SCOPED_TRACE(room);
        sRoom = room;
        sResults.clear();
        ScriptedPads pads({});
        testing::internal::CaptureStderr();
        OnGameThread([&] {
            Pad_Init();
            RomAssetTable_Load();
            GameState_Set(GAME_STATE_VERSUS);
            GameMain_Step();
            Pad_ResetForTests();
        });
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line = "[order] no room for the order selection's screen\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
        EXPECT_EQ(sResults, (std::vector<std::uint32_t>{0}));
        EXPECT_EQ(mBattles, 0);
        EXPECT_EQ(sSeen.frames, 0);
    }
}

} // namespace
} // namespace KorvaneTest
