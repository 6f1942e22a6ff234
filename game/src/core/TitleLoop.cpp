// The title loop (state 1): the title overlay's command starts the attract sequence (demonstration
// battles and mini-game demonstrations, with the intro again now and then), a debug command, or
// the main menu.

#include "game/core/GameFlow.h"

#include "GameFlowInternal.h"
#include "ModeFlow.h"

#include "game/audio/Sound.h"
#include "game/core/Application.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/BattleRules.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/MgSession.h"
#include "game/core/ModeHandlers.h"

#include "port/runtime/BootScene.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

uint8_t gAttractArenas[ATTRACT_ARENA_COUNT];

namespace {

constexpr std::int32_t kLoopTag = GAME_TAG('l', 'o', 'o', 'p');
constexpr std::int32_t kDebugTag = GAME_TAG('d', 'b', 'u', 'g');
constexpr std::int32_t kDemonstrationRules = 12;

// Bits 16 to 23 of the last title command, kept so that GameFlow_GetTitleArgument can still give
// them after the loop has ended.
std::int32_t sTitleArgument = 0;

enum : std::uint32_t {
    kCommandAttract = 1,
    kCommandDebug = 2,
};

// A battle in the arena: the battle set-up and the team-pair record it points into, cleared, on
// the heap's bottom (the caller's mark frees them).
void RunBattle(std::int32_t arena, bool demonstration) {
    auto* pair = static_cast<TeamPairRecord*>(Heap_Alloc(sizeof(TeamPairRecord), 0));
    auto* setup = static_cast<BattleSetup*>(Heap_Alloc(sizeof(BattleSetup), 0));
    // Without room for both blocks the battle is skipped and the caller goes on as if it had been
    // played.
    if (pair == nullptr || setup == nullptr) {
        return;
    }
    // Only three fields of the setup are filled below, so the clearing gives all others a known
    // zero and has to come before them.
    std::memset(pair, 0, sizeof(TeamPairRecord));
    std::memset(setup, 0, sizeof(BattleSetup));
    setup->demonstration = demonstration ? 1 : 0;
    // The setup keeps a pointer into the pair, so both blocks must stay allocated until the
    // fragment returns.
    setup->record = &pair->record;
    setup->rules = BattleRules_Get(kDemonstrationRules);
    Fragment_LoadNamed("fragment27");
    if (demonstration) {
        Fragment_LoadNamed("fragment86");
    }
    Fragment_RunNamed("fragment79", static_cast<std::uint32_t>(arena), setup);
}

// Even steps play a battle and odd steps a mini-game demonstration. Steps 0, 2 and 4 take arena
// entries 0, 1 and 2, wrapping at ATTRACT_ARENA_COUNT.
void RunAttractStep(std::uint16_t n) {
    if (n % 2 == 0) {
        const std::int32_t arena = gAttractArenas[n / 2 % ATTRACT_ARENA_COUNT];
        Sound_SelectBattleSoundSet(arena);
        Sound_SetScene(8, 19, 0);
        Sound_ChangeMusic(90);
        RunBattle(arena, true);
        Sound_ResetCurrentSong();
        return;
    }
    Sound_SetScene(6, 0, 0);
    MgSession_Dispatch(1);
    Sound_ResetCurrentSong();
    // After every third mini-game demonstration.
    if (n / 2 % 3 == 2) {
        Sound_SetScene(0, 0, 0);
        Game::RunIntro();
    }
}

// Two kinds of command share this switch. Those that only set a game state end the title loop at
// its next check; the others run their scene here and the title comes back, unless the scene
// itself changed the state. Leave each case with break, not return, or the heap tag pushed here is
// never popped.
void RunDebugCommand(std::uint32_t type, std::int32_t argument) {
    Heap_PushTag(kDebugTag);
    switch (type) {
    case 0:
        GameState_Set(GAME_STATE_NOTHING);
        break;
    // For this type the argument is the arena, and the battle runs as a played one, without the
    // demonstration flag and its extra fragment.
    case 1:
        Sound_SelectBattleSoundSet(argument);
        Sound_SetScene(8, 0, 1);
        Sound_ChangeMusic(3);
        RunBattle(argument, false);
        Sound_SetScene(1, 0, 0);
        break;
    case 2:
        GameState_Set(GAME_STATE_LAB);
        break;
    case 3:
        GameState_Set(GAME_STATE_ACADEMY);
        break;
    case 4:
        GameState_Set(GAME_STATE_CUP);
        break;
    case 5:
        GameState_Set(GAME_STATE_CASTLE);
        break;
    case 6:
        GameState_Set(GAME_STATE_GIFT);
        break;
    case 7:
        Fragment_LoadNamed("fragment43");
        Fragment_RunNamed("fragment46", 0, nullptr);
        break;
    case 8:
        GameState_Set(GAME_STATE_MINIGAMES);
        break;
    case 9:
        GameState_Set(GAME_STATE_TOWER);
        break;
    case 10:
        Sound_SetScene(2, 0, 0);
        Fragment_RunNamed("fragment67", 4, nullptr);
        break;
    case 11:
        // The first round's present, recorded as the epilogue records it.
        Sound_SetScene(12, 0, 0);
        GameFlow_RunPresent(0);
        break;
    case 12:
        Sound_SetScene(10, 0, 0);
        // With no credits record the ceremony is left out, though the sound scene has already been
        // set.
        if (CreditsRecord* credits = MatchSession_BuildCreditsRecord()) {
            GameFlow_RunCupCeremony(credits);
        }
        break;
    case 13: {
        Sound_SetScene(13, 0, 0);
        // The forced aspect holds only for this fragment. It must be set back to 0 afterwards, or
        // the title would be shown with it too.
        Game::SetForcedAspect(1);
        std::uint8_t flag[4] = {};
        Fragment_RunNamed("fragment66", 0, flag);
        Game::SetForcedAspect(0);
        break;
    }
    case 14:
        GameState_Set(GAME_STATE_MOBILE);
        break;
    case 15:
        Sound_SetScene(13, 0, 0);
        Game::SetForcedAspect(1);
        Fragment_RunNamed("fragment67", 2, nullptr);
        Game::SetForcedAspect(0);
        break;
    case 16:
        Sound_SetScene(7, 0, 0);
        Fragment_RunNamed("fragment67", 3, nullptr);
        break;
    case 17:
        Sound_SetScene(12, 0, 0);
        Fragment_LoadNamed("fragment3");
        Fragment_LoadNamed("fragment64");
        Fragment_RunNamed("fragment57", 0, nullptr);
        break;
    case 18: {
        Sound_ResetLastSound();
        Sound_SetScene(10, 0, 0);
        Fragment_LoadNamed("fragment64");
        std::uint32_t record[2] = {0x00010001u, 0};
        Fragment_RunNamed("fragment1", 0, record);
        break;
    }
    // An unknown type does nothing, and the title is shown again.
    default:
        break;
    }
    Heap_PopTag(kDebugTag);
}

} // namespace

namespace Game {

void RunTitleLoop() {
    // Local to the call, so the attract sequence starts over with a battle whenever the title
    // state is entered, but goes on where it was after a debug command.
    std::uint16_t attract = 0;
    while (GameState_Get() == GAME_STATE_TITLE) {
        Sound_SetScene(1, 0, 0);
        std::uint32_t command = 0;
        // A command waiting from the boot scene takes the place of one run of the title overlay,
        // music included.
        if (BootScene_TakeTitleCommand(&command) == 0) {
            Sound_ChangeMusic(36);
            command = Fragment_RunNamed("fragment16", 0, nullptr);
        }
        sTitleArgument = static_cast<std::int32_t>(command >> 16 & 0xFF);
        Heap_PushTag(kLoopTag);
        // The low byte is the command, the next the debug type and the third the argument:
        // 0x00030102 is debug type 1 with argument 3, a battle in arena 3.
        switch (command & 0xFF) {
        case kCommandAttract:
            RunAttractStep(attract);
            attract = static_cast<std::uint16_t>(attract + 1);
            break;
        case kCommandDebug:
            RunDebugCommand(command >> 8 & 0xFF, static_cast<std::int32_t>(command >> 16 & 0xFF));
            Sound_ResetCurrentSong();
            break;
        // Every other low byte, 0 included, leads to the main menu and so ends the loop.
        default:
            GameState_Set(GAME_STATE_MAIN_MENU);
            break;
        }
        // Popped on every turn, so that the blocks of one battle do not pile up under the next.
        Heap_PopTag(kLoopTag);
    }
}

void ResetTitleForTests() {
    sTitleArgument = 0;
}

} // namespace Game

extern "C" {

// Runs the overlay once and hands back its undivided command; the stored title argument is not
// updated.
uint32_t GameFlow_RunTitle(void) {
    return Fragment_RunNamed("fragment16", 0, nullptr);
}

int32_t GameFlow_GetTitleArgument(void) {
    return sTitleArgument;
}

} // extern "C"
