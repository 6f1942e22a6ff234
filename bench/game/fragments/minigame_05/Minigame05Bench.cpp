// A play frame of mini-game 5 as a busy game has it: the frame drawn with the creatures' callbacks,
// 99 + 40 puffs moved and drawn, and the state stepped with two people pressing, on a heap and
// display-list buffers of the bench's own.

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/SceneGraph.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

void MoveAndDraw(MgFxPool& pool) {
    for (MgObj* obj = pool.pool.head; obj != nullptr;) {
        MgObj* next = obj->next;
        obj->node.node.callback(2, &obj->node.node);
        gSceneDraw.object = &obj->node;
        MgFx_DrawPuff(5, &obj->node.node);
        obj = next;
    }
}

void BM_Mg05PlayFrameWith139Puffs(benchmark::State& state) {
    std::vector<unsigned char> heap(8 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    auto session = std::make_unique<MgSession>();
    session->humans = 0x3;
    Minigame05_InitState(session.get());
    // As the opening screen's set-up leaves it: the last run's objects are gone with its heap.
    MgObj_InitSharedGroup();
    MgCount_Init();
    MgTimer_Init();
    MgEndMenu_Init(session.get());
    Minigame05_SetUp();
    SceneNode card{};
    SceneGroup_Create(nullptr, &card);
    gMg05.puffsA.model = gMg05.puffsB.model = &card;
    constexpr int kLife = 1 << 30;
    for (int i = 0; i < 99; ++i) {
        MgFx_SpawnPuff(&gMg05.puffsA, 1, &gMg05.creatures[i % 4].node, 0, kLife, 0.0f, 0.0f, -260.0f, 1.0f);
    }
    for (int i = 0; i < 40; ++i) {
        MgFx_SpawnPuff(&gMg05.puffsB, 0, &gMg05.openingCreatures[i % 4].node, 0, kLife, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    // Placed as the countdown places them: without a scene tree the drawing step calls their
    // callbacks itself.
    for (SceneObject& creature : gMg05.creatures) {
        Obj_AttachModel(&creature, 0, -1, &card);
    }
    gMg05.mode = MG05_MODE_PLAY;
    gMg05.hudActive = 1;
    gMg05.goal = 1 << 30;
    int frame = 0;
    for (auto _ : state) {
        const std::uint16_t press = (frame++ & 1) != 0 ? 0x8800 : 0;
        gPadStates[0].held = gPadStates[1].held = press;
        gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1);
        Minigame05_DrawScene();
        MoveAndDraw(gMg05.puffsA);
        MoveAndDraw(gMg05.puffsB);
        Minigame05_StepState();
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
    }
    state.counters["puffs"] = static_cast<double>(gMg05.puffsA.pool.used + gMg05.puffsB.pool.used);
    gSceneDraw.object = nullptr;
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    std::memset(&gMg05, 0, sizeof gMg05);
    for (PadState& pad : gPadStates) {
        pad = PadState{};
    }
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_Mg05PlayFrameWith139Puffs);

} // namespace
