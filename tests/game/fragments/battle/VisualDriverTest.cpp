// The visual driver over visual tables of the test's own: which codes a queued visual runs in each
// queue mode, the eight program slots, and the resets.

#include "../../GameFixtures.h"

#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/MoveVisRibbons.h"
#include "game/graphics/ModelLoader.h"

#include "port/runtime/GameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::string> sLog;

// Start routine n logs "start n/id flag"; update routine n logs "update n" and finishes when asked.
bool sFinish[VISUAL_UPDATE_ROUTINES];

template <int N>
void Start(std::int32_t program, std::int32_t id) {
    sLog.push_back("start " + std::to_string(program) + "/" + std::to_string(id) + " flag " +
                   std::to_string(gVisualDriver.programFlag));
}

template <int N>
std::int32_t Update(SceneCamera*) {
    sLog.push_back("update " + std::to_string(N));
    return sFinish[N] ? 1 : 0;
}

template <int N>
void Draw(SceneCamera*, std::int32_t subcode) {
    sLog.push_back("draw " + std::to_string(N) + "/" + std::to_string(subcode));
}

template <int... N>
void InstallRoutines(std::integer_sequence<int, N...>) {
    ((gVisualTables.start[N] = &Start<N>, gVisualTables.update[N] = &Update<N>, gVisualTables.draw[N] = &Draw<N>),
     ...);
}

// Every visual script n is the one command that calls the test's routine with n, which logs
// "script n/id"; the scripts lie at console addresses of the test's own.
constexpr std::uint32_t kScriptBase = 0x80400000u;
constexpr std::uint32_t kLogRoutine = 0x80500000u;

void LogScript(std::int32_t script, std::int32_t /*unused*/) {
    sLog.push_back("script " + std::to_string(script) + "/" + std::to_string(gVisScript.visualId));
}

struct ScriptTables {
    ScriptTables() {
        for (std::uint32_t n = 0; n < VIS_SCRIPTS; ++n) {
            const std::uint32_t words[5] = {0x0C000000u, kLogRoutine, n, 0, 0};
            for (int w = 0; w < 5; ++w) {
                for (int b = 0; b < 4; ++b) {
                    scripts[n][4 * w + b] = static_cast<std::uint8_t>(words[w] >> (24 - 8 * b));
                }
            }
            data[n] = GameAddressEntry{kScriptBase + 32 * n, 0, scripts[n]};
            gVisScriptTable[n] = kScriptBase + 32 * n;
        }
        function = GameAddressEntry{kLogRoutine, 0, reinterpret_cast<void*>(&LogScript)};
        tables.functions = &function;
        tables.functionCount = 1;
        tables.data = data;
        tables.dataCount = VIS_SCRIPTS;
        tables.displayCommandType = -1;
        Port_InstallGameTables(&tables);
    }
    ~ScriptTables() {
        Port_InstallGameTables(nullptr);
        std::fill(std::begin(gVisScriptTable), std::end(gVisScriptTable), 0u);
    }
    std::uint8_t scripts[VIS_SCRIPTS][20];
    GameAddressEntry data[VIS_SCRIPTS];
    GameAddressEntry function{};
    GameTables tables{};
};

BattleActor* Actor(char& c) {
    return reinterpret_cast<BattleActor*>(&c);
}

class VisualDriverTest : public ::testing::Test {
  protected:
    VisualDriverTest() {
        sLog.clear();
        std::fill(std::begin(sFinish), std::end(sFinish), false);
        gVisualTables = VisualTables{};
        gVisualDriver = VisualDriver{};
        gBattleShownEvent = nullptr;
        InstallRoutines(std::make_integer_sequence<int, VISUAL_START_ROUTINES>{});
        Game::Battle::SetCameraCommandListenerForTests(
            [](std::int32_t c) { sLog.push_back("cameras " + std::to_string(c)); });
        BattleVis_Callback(0, nullptr, 0);
        SeedEmitter();
        SeedPuffGroup();
        sLog.clear();
    }
    ~VisualDriverTest() override {
        Game::Battle::SetCameraCommandListenerForTests(nullptr);
        gVisualTables = VisualTables{};
        gVisualDriver = VisualDriver{};
        // The emitter pool lives on this test's heap: forget it before the heap goes.
        BattleScene_Forget();
    }
    static void Frame() {
        BattleVis_Callback(2, nullptr, 0);
    }
    // One emitter that emits every frame until the emitters are cleared: its loss reads as
    // "clear emitters" at the front of the log.
    static void SeedEmitter() {
        VisEmitter_Alloc()->limit = 0;
    }
    // One claimed puff group: its freeing reads as "reset programs" (the move-effect programs'
    // reset frees the groups).
    static void SeedPuffGroup() {
        MoveVis_FreePuffGroups();
        MoveVis_ClaimPuffGroup();
    }
    static void Expect(const std::vector<std::string>& expected) {
        if (gMoveVisPuffGroups[0].inUse == 0) {
            sLog.insert(sLog.begin(), "reset programs");
            SeedPuffGroup();
        }
        if (VisEmitter_CountActive() == 0) {
            sLog.insert(sLog.begin(), "clear emitters");
            SeedEmitter();
        }
        EXPECT_EQ(sLog, expected);
        sLog.clear();
    }
    // One persistent and one plain effect record; the number left after a clear tells its kind.
    static void SeedEffects() {
        VisEffect_ClearAll(2);
        VisEffect_Alloc()->flags = VIS_PERSISTENT;
        VisEffect_Alloc();
    }
    TestHeap mHeap{256 * 1024};
    ScriptTables mScripts;
    char mA = 0, mB = 0;
};

TEST_F(VisualDriverTest, CodeListStartsProgramsWithTheirFlag) {
    const std::uint16_t list[] = {0x2005, 0x3001, 0, 0x2007};
    gVisualTables.codeLists[3] = list;
    gVisualTables.entries[40].code0 = 0x8003;
    BattleVis_QueueMoveVisual(40, Actor(mA), Actor(mB));
    Frame();
    EXPECT_EQ(sLog[0], "start 5/40 flag 0");
    EXPECT_EQ(sLog[1], "start 1/40 flag 1");
    EXPECT_EQ(gVisualDriver.programFlag, 1);
    EXPECT_EQ(gVisualDriver.pending, 0);
    // Both run in the same frame, in slot order.
    EXPECT_EQ(std::vector<std::string>(sLog.begin() + 2, sLog.end()),
              (std::vector<std::string>{"update 5", "update 1"}));
}

TEST_F(VisualDriverTest, DispatchByQueueMode) {
    gVisualTables.entries[10] = {0x4002, 0x0011, nullptr}; // mode 0: second table's entry 2
    gVisualTables.entries[11] = {0x4001, 0x0000, nullptr}; // mode 1: second table's entry 1
    gVisualTables.entries[12] = {0x0003, 0x0000, nullptr}; // mode 1: first table's entry 3
    gVisualTables.entries[13] = {0x0000, 0x0000, nullptr}; // code 0 runs script 0
    gVisualTables.indirect[1][2] = {0x0021, 0x0022};
    gVisualTables.indirect[1][1] = {0x0031, 0x0032};
    gVisualTables.indirect[0][3] = {0x0041, 0x0042};
    struct Case {
        void (*queue)(std::int32_t, BattleActor*, BattleActor*);
        std::int32_t id;
        std::string ran;
    };
    const Case cases[] = {
        {BattleVis_QueueMoveVisual, 10, "script 33/10"},     {BattleVis_QueueIndirectVisual, 11, "script 50/11"},
        {BattleVis_QueueIndirectVisual, 12, "script 66/12"}, {BattleVis_QueueVisualOnTarget, 10, "script 17/10"},
        {BattleVis_QueueMoveVisual, 13, "script 0/13"},
    };
    for (const Case& c : cases) {
        c.queue(c.id, Actor(mA), Actor(mB));
        Frame();
        Expect({c.ran});
    }
    // An out-of-range id runs nothing and still clears the request.
    BattleVis_QueueMoveVisual(VISUAL_ENTRIES, Actor(mA), Actor(mB));
    Frame();
    Expect({});
    EXPECT_EQ(gVisualDriver.pending, 0);
}

TEST_F(VisualDriverTest, OnlyTheLastQueuedVisualOfAFrameRuns) {
    gVisualTables.entries[1].code0 = 0x0101;
    gVisualTables.entries[2].code0 = 0x0102;
    BattleVis_QueueMoveVisual(1, Actor(mA), Actor(mB));
    BattleVis_QueueMoveVisual(2, Actor(mB), Actor(mA));
    Frame();
    Expect({"script 258/2"});
    EXPECT_EQ(gVisualDriver.attacker, Actor(mB));
    EXPECT_EQ(gVisualDriver.target, Actor(mA));
    Frame();
    Expect({});
}

TEST_F(VisualDriverTest, NinthProgramTakesSlotZero) {
    for (int n = 1; n <= 9; ++n) {
        BattleVis_StartProgram(n, 0);
    }
    EXPECT_EQ(gVisualDriver.slots.update[0], gVisualTables.update[9]);
    for (int i = 1; i < VISUAL_SLOTS; ++i) {
        EXPECT_EQ(gVisualDriver.slots.update[i], gVisualTables.update[i + 1]) << i;
        EXPECT_EQ(gVisualDriver.slots.draw[i], gVisualTables.draw[i + 1]) << i;
    }
    EXPECT_EQ(gVisualDriver.slots.next, 1);
}

TEST_F(VisualDriverTest, FinishedProgramFreesItsPairAtOnce) {
    sFinish[4] = true;
    BattleVis_StartProgram(4, 0);
    BattleVis_StartProgram(6, 0);
    sLog.clear();
    Frame();
    BattleVis_Draw(nullptr, 3);
    Expect({"update 4", "update 6", "draw 6/3"});
    EXPECT_EQ(gVisualDriver.slots.next, 2); // the counter is not lowered
}

TEST_F(VisualDriverTest, ResetsKeepFlaggedProgramsUnlessAll) {
    BattleVis_StartProgram(2, 0);
    gVisualDriver.programFlag = 1;
    gVisualDriver.hold = 5;
    sLog.clear();
    SeedEffects();
    BattleVis_Reset(0);
    Expect({"clear emitters"});
    EXPECT_EQ(VisEffect_CountActive(), 1) << "the persistent record stays";
    EXPECT_NE(gVisualDriver.slots.update[0], nullptr);
    gVisualDriver.programFlag = 0;
    BattleVis_Reset(0);
    EXPECT_EQ(gVisualDriver.slots.update[0], nullptr);
    EXPECT_EQ(gVisualDriver.hold, 5); // only a full reset clears the hold flag
    BattleVis_StartProgram(2, 0);
    gVisualDriver.programFlag = 1;
    sLog.clear();
    SeedEffects();
    BattleVis_Reset(2);
    Expect({"clear emitters", "reset programs"});
    EXPECT_EQ(VisEffect_CountActive(), 0);
    EXPECT_EQ(gVisualDriver.slots.update[0], nullptr);
    EXPECT_EQ(gVisualDriver.programFlag, 0);
    EXPECT_EQ(gVisualDriver.hold, 0);
}

TEST_F(VisualDriverTest, FollowUpQueuesItsEndForTheNextFrame) {
    gVisualTables.entries[VISUAL_FOLLOW_UP].code0 = 0;
    gVisualTables.indirect[0][0] = {0, 0x0009};
    gVisualTables.entries[VISUAL_FOLLOW_UP_END].code0 = 0x0077;
    BattleVis_QueueIndirectVisual(VISUAL_FOLLOW_UP, Actor(mA), Actor(mB));
    Frame();
    Expect({"script 9/91"});
    BattleVis_Reset(1);
    Expect({"clear emitters", "reset programs"});
    EXPECT_EQ(gVisualDriver.followUpArmed, 0);
    Frame();
    Expect({"script 119/301"});
    BattleVis_Reset(1); // disarmed: nothing more
    Expect({"clear emitters", "reset programs"});
    Frame();
    Expect({});
}

TEST_F(VisualDriverTest, SpecialVisualsOfPictureKindOne) {
    BattleEvent shown{};
    shown.pictureFlags = 0xF9; // kind 1
    gBattleShownEvent = &shown;
    BattleVis_StartProgram(3, 0);
    sLog.clear();
    BattleVis_QueueSpecialVisual(57, Actor(mA), Actor(mB));
    EXPECT_EQ(gVisualDriver.current, Actor(mB));
    EXPECT_EQ(gVisualDriver.pending, 0);
    EXPECT_EQ(gVisualDriver.queueMode, 2);
    BattleVis_QueueSpecialVisual(45, Actor(mB), Actor(mA));
    EXPECT_EQ(gVisualDriver.pending, 1);
    EXPECT_EQ(gVisualDriver.current, Actor(mA));
    Expect({});
    SeedEffects();
    BattleVis_QueueSpecialVisual(50, Actor(mA), Actor(mB));
    Expect({"clear emitters", "reset programs"});
    EXPECT_EQ(VisEffect_CountActive(), 0);
    EXPECT_EQ(gVisualDriver.slots.update[0], nullptr);
    shown.pictureFlags = 2; // any other kind queues every id against the target
    gVisualDriver.pending = 0;
    BattleVis_QueueSpecialVisual(50, Actor(mA), Actor(mB));
    EXPECT_EQ(gVisualDriver.pending, 1);
    EXPECT_EQ(gVisualDriver.stageFlag, 1);
    Expect({});
}

TEST_F(VisualDriverTest, PhaseResetAndSecondVisuals) {
    gVisualTables.entries[VISUAL_PHASE_END].code0 = 0x0005;
    gVisualTables.entries[VISUAL_FADE_RELEASE].code0 = 0x4001; // no indirection for second visuals
    BattleVis_ResetForPhase(1);
    Frame();
    Expect({"clear emitters", "script 5/287"});
    VisEffect* waiter = VisEffect_Alloc();
    waiter->flags = VIS_WAIT_PHASE | VIS_FROZEN;
    BattleVis_ResetForPhase(0);
    Expect({});
    EXPECT_EQ(waiter->flags, static_cast<std::uint32_t>(VIS_WAIT_PHASE)) << "released";
    BattleVis_QueueSecondVisual(VISUAL_FADE_RELEASE, Actor(mA));
    EXPECT_EQ(gVisualDriver.fadeRelease, 1);
    Frame();
    Expect({});
    EXPECT_EQ(gVisualDriver.secondPending, 0);
}

TEST_F(VisualDriverTest, SceneFrameRunsActorsAndCamerasBeforeTheDriver) {
    gVisualTables.entries[8].code0 = 0x0004;
    BattleVis_StartProgram(2, 0);
    BattleVis_QueueMoveVisual(8, Actor(mA), Actor(mB));
    sLog.clear();
    BattleScene_Update();
    Expect({"cameras 2", "script 4/8", "update 2"});
}

TEST_F(VisualDriverTest, AssetListCopyIsEndedAndCapped) {
    const std::uint8_t shortList[] = {7, 0xFE, 0x83};
    std::uint8_t longList[20];
    for (int i = 0; i < 20; ++i) {
        longList[i] = static_cast<std::uint8_t>(i + 1);
    }
    gVisualTables.entries[5].assets = shortList;
    gVisualTables.entries[6].assets = longList;
    const std::uint16_t* l = BattleVis_CopyVisualAssetList(5);
    EXPECT_EQ(std::vector<std::uint16_t>(l, l + 3), (std::vector<std::uint16_t>{7, 0xFE, 0xFFFF}));
    l = BattleVis_CopyVisualAssetList(6);
    EXPECT_EQ(l[14], 15);
    EXPECT_EQ(l[15], 0xFFFF);
    EXPECT_EQ(BattleVis_CopyVisualAssetList(7)[0], 0xFFFF);
}

// The actor's loader is asked for the visual's list as the model loader takes it; once loaded,
// every (index, pointer) pair of every list goes into the model table.
TEST_F(VisualDriverTest, VisualAssetsAreRequestedThenRegistered) {
    const std::uint8_t list[] = {3, 0xC8, 0x83};
    gVisualTables.entries[9].assets = list;
    ModelLoader loader{};
    loader.pending = 2; // a list on its way: the request waits for it
    AnimRequest request{};
    AnimRequest_Init(&request, &loader);
    BattleVis_LoadVisualAssets(&request, 9);
    ASSERT_NE(request.entries, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>(request.entries, request.entries + 3), (std::vector<std::int32_t>{3, 200, -1}));
    EXPECT_NE(request.out, nullptr);
    EXPECT_NE(request.state, 0) << "sent";

    int a = 0, b = 0, c = 0;
    const auto at = [](const int& x) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&x)); };
    ModelListRecord first[] = {{3, 0, 12, 0, at(a)}, {1, 0, 519, 0, at(b)}, {0, 0, 0, 0, 0}};
    ModelListRecord second[] = {{2, 0, 520, 0, at(c)}, {4, 0, 40, 0, at(c)}, {0, 0, 0, 0, 0}};
    void* lists[] = {first, second, nullptr};
    std::fill(std::begin(gEffectModelTable), std::end(gEffectModelTable), nullptr);
    request.out = lists;
    request.state = 0x10; // ready
    BattleVis_RegisterLoadedAssets(&request);
    EXPECT_EQ(request.state, 0);
    EXPECT_EQ(gEffectModelTable[12], &a);
    EXPECT_EQ(gEffectModelTable[519], &b);
    EXPECT_EQ(gEffectModelTable[40], &c);
    EXPECT_EQ(std::count(std::begin(gEffectModelTable), std::end(gEffectModelTable), nullptr), EFFECT_MODEL_ENTRIES - 3)
        << "index 520 lies past the table";
    std::fill(std::begin(gEffectModelTable), std::end(gEffectModelTable), nullptr);
}

// A loader that refuses the list (no list buffer) ends the request at once as loaded with no lists;
// one with a list still pending keeps the request sent until that list answers.
TEST_F(VisualDriverTest, RefusedAssetRequestsEndLoadedWithNothing) {
    const std::uint8_t list[] = {3, 0x83};
    gVisualTables.entries[9].assets = list;
    ModelLoader refusing{};
    AnimRequest request{};
    AnimRequest_Init(&request, &refusing);
    BattleVis_LoadVisualAssets(&request, 9);
    EXPECT_EQ(request.state, 0x10) << "ready, not busy";
    EXPECT_EQ(request.out, nullptr);
    std::fill(std::begin(gEffectModelTable), std::end(gEffectModelTable), nullptr);
    BattleVis_RegisterLoadedAssets(&request);
    EXPECT_EQ(request.state, 0);
    EXPECT_EQ(std::count(std::begin(gEffectModelTable), std::end(gEffectModelTable), nullptr), EFFECT_MODEL_ENTRIES);

    ModelLoader busy{};
    busy.pending = 2;
    AnimRequest waiting{};
    AnimRequest_Init(&waiting, &busy);
    BattleVis_LoadVisualAssets(&waiting, 9);
    EXPECT_NE(waiting.state & 0x40, 0) << "still waiting for the pending list";
    EXPECT_NE(waiting.out, nullptr);
}

} // namespace
} // namespace KorvaneTest
