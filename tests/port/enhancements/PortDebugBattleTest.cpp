// A debug battle on the running engine core: the round stages it runs for each kind of trainer,
// with every overlay a scripted test function, and what it leaves behind.

#include "port/enhancements/PortDebug.h"

#include "../../game/ModeFixture.h"
#include "../../game/PadFixtures.h"

#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/WdcCastle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class DebugBattle : public ModeTest {
  protected:
    DebugBattle() {
        Port::Enhancements::ResetPortDebugForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
        const std::uint8_t players[MATCH_PLAYERS] = {0, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_NONE, MATCH_PLAYER_NONE};
        std::memcpy(gPlayerSlotDefaults, players, sizeof players);
        // What the session holds while the battle runs.
        mOverlays.OnRun("fragment79", [this](std::uint32_t, void*) {
            const MatchSession* s = MatchSession_Get();
            mSeen = {s->mode, s->room, s->table, s->row, PortDebug_IsBattleDebugActive()};
            return 0u;
        });
    }
    ~DebugBattle() override {
        CVarBridgeSetConsoleVariable(nullptr);
        Port::Enhancements::ResetPortDebugForTests();
    }

    void Run(const DebugBattleSpec& spec) {
        OnGameThread([&] { PortDebug_RunBattle(&spec); });
        EXPECT_EQ(gPortDebug.battleDebugActive, 0);
    }

    struct Seen {
        int mode = -1, room = -1, table = -1, row = -1, active = -1;
        bool operator==(const Seen&) const = default;
    } mSeen;
};

std::string Battle(std::int32_t category) {
    return "fragment79 " + std::to_string(category);
}

// The castle starts at the entry choice, fights its trainer and ends on a result that does not
// go on; a cancelled order goes back to the entry choice.
TEST_F(DebugBattle, ACastleTrainerRunsEveryStage) {
    mOverlays.Script("fragment14", {1, 1});
    mOverlays.Script("fragment12", {0, 1});
    ScriptRounds({{1, 2}, {1, 2}}, {6, 0});
    Run({0x0300, 5, 1, -1, 13, 1, 2});
    const std::int32_t category = BattleMode_GetCategory(0x0300, 5, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment14 0", "fragment20 1", "fragment12 0", "fragment14 0",
                                               "fragment20 1", "fragment12 0", Battle(category), "fragment20 2",
                                               "fragment20 1", "fragment12 0", "fragment14 0"}))
        << "result 6 prepares the next round; an order cancelled then returns to the entry, which ends";
    EXPECT_EQ(mSeen, (Seen{0x0300, 5, BattleMode_GetTable(0x0300, 5, 0), 1, 1}));
}

// Cup mode 2 and the academy start at the round preparation; a cancelled order ends them.
TEST_F(DebugBattle, ModesWithoutAnEntryChoiceStartAtThePreparation) {
    for (const std::uint16_t mode : {std::uint16_t{0x0002}, std::uint16_t{0x0400}}) {
        mOverlays.Clear();
        mOverlays.Script("fragment12", {0});
        Run({mode, static_cast<std::int8_t>(mode == 2 ? 1 : 25), 0, -1, 1, 1, 1});
        EXPECT_EQ(Log(), (std::vector<std::string>{"fragment20 1", "fragment12 0"})) << mode;
    }
    mOverlays.Clear();
    mOverlays.Script("fragment12", {1});
    ScriptRounds({}, {1, 0});
    Run({0x0400, 26, 0, -1, 1, 1, 1});
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment20 1", "fragment12 0", Battle(27), "fragment20 2",
                                               "fragment20 1", "fragment12 0"}))
        << "result 1 prepares another round";
    EXPECT_EQ(mSeen.mode, 0x0400);
    EXPECT_EQ(mSeen.room, 26);
}

// A line-up that built nothing (no room for its screens or its round table, or no overlay to build
// it) is not fought: the castle goes back to its entry choice, which ends here, as from a backed-out
// order; cup mode 2 and the academy, which have none, stop.
TEST_F(DebugBattle, ALineUpThatBuiltNothingIsNotFoughtAndGoesBackAsFromABackedOutOrder) {
    mOverlays.OnRun("fragment20",
                    [](std::uint32_t mode, void*) { return mode == 1 ? ROUND_LINEUP_CANCELLED : 0u; });
    mOverlays.Script("fragment12", {1});
    mOverlays.Script("fragment14", {1, 0});
    Run({0x0300, 5, 1, -1, 13, 1, 2});
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment14 0", "fragment20 1", "fragment14 0"}));
    for (const std::uint16_t mode : {std::uint16_t{0x0002}, std::uint16_t{0x0400}}) {
        mOverlays.Clear();
        mOverlays.Script("fragment12", {1});
        Run({mode, static_cast<std::int8_t>(mode == 2 ? 1 : 25), 0, -1, 1, 1, 1});
        EXPECT_EQ(Log(), std::vector<std::string>{"fragment20 1"}) << mode;
    }
    // Nor one whose overlay could not be loaded.
    mOverlays.Clear();
    mOverlays.Link("fragment20", nullptr);
    mOverlays.Script("fragment12", {1});
    mOverlays.Script("fragment14", {1, 0});
    Run({0x0300, 5, 1, -1, 13, 1, 2});
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment14 0", "fragment14 0"}));
}

// An extra castle trainer fights from its own one-row table 126 in its own category, which the
// announcer learns.
TEST_F(DebugBattle, AnExtraTrainerFightsFromTable126InItsCategory) {
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1});
    std::int32_t flag = -1;
    mOverlays.OnRun("fragment20", [&](std::uint32_t mode, void*) {
        if (mode == 2) {
            flag = Enh_TakeArena28Flag();
        }
        return 0u;
    });
    Run({0x0300, 14, 0, 0, 1, 1, 1});
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment14 0", "fragment20 1", "fragment12 0",
                                               Battle(Enh_GetExtraTrainerCategory(0)), "fragment20 2"}));
    EXPECT_EQ(mSeen.table, 126);
    EXPECT_EQ(mSeen.row, 0);
    EXPECT_EQ(flag, 1) << "category 28 noted for the announcer";
}

// A Move Debug battle has no result step: it ends after the battle.
TEST_F(DebugBattle, AMoveDebugBattleEndsAfterTheBattle) {
    mOverlays.Script("fragment12", {1});
    gPortDebug.moveDebug = 1;
    Run({0x0400, 25, 0, -1, 0, 0, 0});
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment20 1", "fragment12 0", Battle(27)}));
    EXPECT_EQ(mSeen.active, 1);
}

// The screens on the game thread: each fades in, takes its buttons, runs the chosen battle and
// comes back, and leaves on B.
class DebugScreenRun : public DebugBattle {
  protected:
    DebugScreenRun() { Pad_ResetForTests(); }
    ~DebugScreenRun() override { Pad_ResetForTests(); }

    // The presses, each after enough frames for a fade out and the next fade in to end.
    static std::vector<PadFrame> Presses(std::initializer_list<std::uint16_t> buttons) {
        std::vector<PadFrame> frames;
        for (const std::uint16_t button : buttons) {
            frames.resize(frames.size() + 30, Port1(0));
            frames.push_back(Port1(button));
        }
        frames.resize(frames.size() + 14, Port1(0));
        return frames;
    }

    void RunScreen(void (*screen)()) {
        OnGameThread([&] {
            Pad_Init();
            screen();
        });
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(DebugScreenRun, MoveDebugFightsTheChosenSpeciesAndComesBack) {
    mOverlays.Script("fragment12", {1});
    std::vector<int> during;
    mOverlays.OnRun("fragment20", [&](std::uint32_t, void*) {
        during = {gPortDebug.moveDebug, gPortDebug.round2, gPortDebug.species};
        return 0u;
    });
    gPortDebug.round2 = 1;
    ScriptedPads pads(Presses({PAD_BUTTON_D_RIGHT, PAD_BUTTON_A, PAD_BUTTON_B}));
    RunScreen(Port::Enhancements::RunMoveDebugScreen);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment20 1", "fragment12 0", Battle(27)}));
    EXPECT_EQ(during, (std::vector<int>{1, 0, 26})) << "round 1 with the species moved on";
    EXPECT_EQ(gPortDebug.moveDebug, 0);
    EXPECT_EQ(gPortDebug.round2, 1);
}

// Without a trainer archive the list holds the two extra trainers; A fights the one under the
// cursor.
TEST_F(DebugScreenRun, BattleDebugFightsTheTrainerUnderTheCursor) {
    mOverlays.Script("fragment14", {0});
    ScriptedPads pads(Presses({PAD_BUTTON_D_DOWN, PAD_BUTTON_A, PAD_BUTTON_B}));
    RunScreen(Port::Enhancements::RunBattleDebugScreen);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment14 0"}));
    EXPECT_EQ(gPortDebug.count, 2);
    EXPECT_EQ(gPortDebug.current.extra, 1);
    EXPECT_EQ(gPortDebug.cursor, 1) << "the screen comes back on the same entry";
}

// With the heap nearly full each screen finds no room for its screen or its buffers: it is left at
// once with one line, before a controller is read, and no battle runs.
TEST_F(DebugScreenRun, WithoutRoomForItsScreenEachScreenIsLeftAtOnce) {
    for (void (*screen)() :
         {Port::Enhancements::RunBattleDebugScreen, Port::Enhancements::RunMoveDebugScreen}) {
        for (const std::int32_t room : {0x1000, 0x50000}) {
            SCOPED_TRACE(room);
            ScriptedPads pads({});
            testing::internal::CaptureStderr();
            OnGameThread([&] {
                Pad_Init();
                void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1);
                screen();
                Heap_Free(filler);
            });
            const std::string said = testing::internal::GetCapturedStderr();
            const std::string line = "[port debug] no room for its screen: back to the debug menu\n";
            EXPECT_NE(said.find(line), std::string::npos) << said;
            EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
            EXPECT_EQ(pads.Reads(), 0u);
            EXPECT_TRUE(Log().empty());
        }
    }
}

} // namespace
} // namespace KorvaneTest
