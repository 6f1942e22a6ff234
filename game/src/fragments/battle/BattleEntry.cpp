// The battle overlay's entry: the battle's heap region, display lists, screen, asset segment and
// archives around its state, scene, screen elements and loop.

#include "game/fragments/battle/BattleState.h"

#include "game/audio/Sound.h"
#include "game/core/Application.h"
#include "game/core/BattleVisuals.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleMessages.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"

#include <cstdio>

namespace {

constexpr std::int32_t kBattleTag = GAME_TAG('Z', 'T', 'B', 'T');
constexpr std::int32_t kFadeInFrames = 10;
// No button ends a demonstration or a replay in the frames after the fade-in.
constexpr std::uint8_t kExitCooldownFrames = 10;
constexpr std::int32_t kSoundFadeFrames = 4;

// The display lists, the 320 x 240 screen, the asset segment and the archives; null for the screen
// when any of them found no room.
GameScreen* OpenScreen() {
    const std::uint32_t extra = Game::Ask(&GameApplication::Enh_GetSummaryBarsHeapExtra, 0u);
    GameScreen* screen = Screen_OpenWithBuffers(BATTLE_DISPLAY_LIST_BYTES + extra, 0, 1, 3, 1, 2);
    if (screen == nullptr ||
        Segment_LoadRom(BATTLE_ASSET_SEGMENT, BATTLE_ASSET_ROM_START, BATTLE_ASSET_ROM_END, 0) == nullptr ||
        Assets_Init(BATTLE_ASSET_FLAGS) == nullptr) {
        return nullptr;
    }
    return screen;
}

} // namespace

extern "C" {

uint32_t Battle_OverlayEntry(uint32_t arena, void* pointer) {
    auto* setup = static_cast<BattleSetup*>(pointer);
    if (setup == nullptr) {
        return 0;
    }
    Heap_PushTag(kBattleTag);
    GameScreen* screen = OpenScreen();
    if (screen == nullptr) {
        // The battle cannot be shown; it ends as if it had not started, its region given back.
        std::fprintf(stderr, "[battle] no room\n");
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(kBattleTag);
        return 0;
    }
    const auto stage = static_cast<std::int32_t>(arena);
    Battle_InitState(stage, setup);
    if (BattleScene_Load(screen, stage, &gBattle.events.shown) == 0) {
        // Like a battle without room for its screen: it ends before its first frame.
        std::fprintf(stderr, "[battle] no room\n");
        Battle_DestroyThread();
        gBattle.setup = nullptr;
        Screen_Close();
        Assets_Forget();
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(kBattleTag);
        return 0;
    }
    BattleMsg_Setup(gBattle.demonstration);
    BattleLine_Init();
    Screen_Activate(screen);
    Screen_StartFadeIn(kFadeInFrames);
    gBattle.exitCooldown = kExitCooldownFrames;
    Battle_RunLoop();
    BattleScene_Forget(); // its blocks go with the region
    Screen_Close();
    Sound_FadeOutAllScaled(kSoundFadeFrames);
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    // Everything the battle took goes with its region.
    Heap_PopTag(kBattleTag);
    return gBattle.result;
}

} // extern "C"
