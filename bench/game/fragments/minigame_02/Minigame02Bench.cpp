// A drop frame of mini-game 2 as a busy round has it: the frame and HUD drawn, the creatures', bars'
// and halves' callbacks, every band, quad, shadow and cut-line callback of the four players, 150
// flashes and 50 drifts moved and drawn, and the state stepped, on a heap and display-list buffers
// of the bench's own.

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_02/Minigame02.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/SceneGraph.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Runs one frame for a pool of effects: each object's own callback moves it, then the given
// function draws it.
void MoveAndDraw(MgFxPool& pool, int32_t (*draw)(int32_t, SceneNode*)) {
    for (MgObj* obj = pool.pool.head; obj != nullptr;) {
        // Read before the callback, which may give the object back to the pool and change its
        // link.
        MgObj* next = obj->next;
        obj->node.node.callback(2, &obj->node.node);
        // The draw function gets just the node, so the object being drawn is passed through this
        // global.
        gSceneDraw.object = &obj->node;
        draw(5, &obj->node.node);
        obj = next;
    }
}

void BM_Mg02DropFrameWith150FlashesAnd50Drifts(benchmark::State& state) {
    std::vector<unsigned char> heap(8 << 20);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Gfx_CreateDynamicBuffers(0x20000, 0);
    auto session = std::make_unique<MgSession>();
    session->humans = 0x3;
    session->level = 1;
    // The data has to be in place before Minigame02_InitState and Minigame02_SetUp build the round
    // from it.
    gMg02Data.rounds = 5;
    gMg02Data.mode = 3;
    gMg02Data.gravity = 4.9f;
    gMg02Data.nativeBarLength = 389.0f;
    gMg02Data.animSpeed = 0x10000;
    Minigame02_InitState(session.get());
    MgObj_InitSharedGroup();
    MgCount_Init();
    MgTimer_Init();
    MgEndMenu_Init(session.get());
    Minigame02_SetUp();
    SceneNode card{};
    SceneGroup_Create(nullptr, &card);
    Mg02Game& g = gMg02;
    // Both pools get their model before the first effect is spawned.
    g.flashes.model = g.drifts.model = &card;
    // A life this long, 1073741824, keeps the effects from running out during the benchmark, so
    // the load stays at 150 and 50.
    constexpr int kLife = 1 << 30;
    for (int i = 0; i < 150; ++i) {
        // The kind alternates, which gives 75 flashes of each.
        MgFx_SpawnFlash(&g.flashes, static_cast<std::uint8_t>(i % 2), kLife, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (int i = 0; i < 50; ++i) {
        MgFx_SpawnDrift(&g.drifts, static_cast<std::uint8_t>(i % 2), kLife, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    // Shown as in a drop: without a scene tree the drawing step calls their callbacks itself.
    for (int p = 0; p < 4; ++p) {
        for (SceneObject* o : {&g.bars[p], &g.halves[p][0], &g.creatures[p]}) {
            Obj_AttachModel(o, 0, -1, &card);
        }
    }
    // The drop is entered by hand after the set-up, without playing through the states before it.
    g.state = MG02_STATE_PLAY;
    g.phase = MG02_PHASE_FALLING;
    g.soundFlag = 1;
    for (int p = 0; p < 4; ++p) {
        // The players get the qualities 1, 2, 3 and 1, so the frame covers three different
        // results.
        g.players[p].quality = 1 + p % 3;
        g.players[p].cutDepth = 150;
        g.players[p].markSize = 2500;
    }
    SceneNode bands[8] = {};
    for (int i = 0; i < 8; ++i) {
        // Every player has two bands. The flags number them 0 to 7 and callbackArg holds the
        // player, so bands 4 and 5 both carry 2.
        bands[i].flags = static_cast<std::uint8_t>(i);
        bands[i].callbackArg = static_cast<std::uint64_t>(i / 2);
    }
    for (auto _ : state) {
        // Put back before every frame, so the drop stays at the same moment however many frames
        // are run.
        g.dropFrame = 30;
        g.t = 12.0f;
        Minigame02_StepDropTimer();
        // Advances the effects' clock by one frame; the cast lets it wrap from 65535 to 0.
        gEffectClock = static_cast<std::uint16_t>(gEffectClock + 1);
        Minigame02_DrawScene();
        Minigame02_DrawTargetBand(5, &bands[0]);
        for (SceneNode& band : bands) {
            Minigame02_DrawPlayerBand(5, &band);
            Minigame02_DrawCutBand(5, &band);
        }
        for (int p = 0; p < 4; ++p) {
            // Band 2 * p is the first of player p's pair and carries p in callbackArg, so these
            // two callbacks run once per player.
            Minigame02_DrawAnimatedQuads(5, &bands[2 * p]);
            Minigame02_DrawShadow(5, &bands[2 * p]);
        }
        Minigame02_DrawCutLine(5, &bands[0]);
        MoveAndDraw(g.flashes, &MgFx_DrawFlash);
        MoveAndDraw(g.drifts, &MgFx_DrawDrift);
        Minigame02_StepState();
        benchmark::DoNotOptimize(gDlCursor);
        // Swapping gives the next frame a fresh buffer; without it the commands would pile up in
        // one.
        Gfx_SwapDynamicBuffers();
    }
    // Reads 200 as long as no effect has ended.
    state.counters["effects"] = static_cast<double>(g.flashes.pool.used + g.drifts.pool.used);
    // The pointer may still lead to an effect, so it is dropped before the game state is cleared
    // and the heap withdrawn.
    gSceneDraw.object = nullptr;
    gMgPauseState = nullptr;
    gMgEndMenuState = nullptr;
    std::memset(&gMg02, 0, sizeof gMg02);
    gMg02Data = Mg02Data{};
    Gfx_FreeDynamicBuffers();
    Heap_Init(nullptr, nullptr);
}
BENCHMARK(BM_Mg02DropFrameWith150FlashesAnd50Drifts);

} // namespace
