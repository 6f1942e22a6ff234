// The mode handlers and the mini-game dispatcher are not part of this build yet. Until their code
// replaces this file the main menu shows nothing and waits one video frame a turn, staying where
// it is, and every other mode says once that it is missing and goes back to the main menu; the
// mini-games (and the attract sequence's demonstration of them) do nothing.

#include "game/ModeHandlers.h"

#include "game/GameFlow.h"
#include "game/Video.h"

#include <cstdio>

namespace {

void SayMissing(bool& told, const char* mode) {
    if (!told) {
        told = true;
        std::fprintf(stderr, "[game] this build has no %s yet: back to the main menu\n", mode);
    }
}

} // namespace

// A mode that is not built: back to the main menu.
#define KORVANE_MISSING_MODE(function, mode)                                                                 \
    void function(void) {                                                                                    \
        static bool told = false;                                                                            \
        SayMissing(told, mode);                                                                              \
        GameState_Set(GAME_STATE_MAIN_MENU);                                                                 \
    }

extern "C" {

void GameFlow_RunMainMenu(void) {
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "[game] this build has no main menu yet: the game waits there\n");
    }
    Video_WaitFrames(1);
}

KORVANE_MISSING_MODE(GameFlow_RunHub, "mode hub")
KORVANE_MISSING_MODE(GameFlow_RunTower, "tower")
KORVANE_MISSING_MODE(GameFlow_RunLab, "Lab")
KORVANE_MISSING_MODE(GameFlow_RunAcademy, "academy")
KORVANE_MISSING_MODE(GameFlow_RunCartridgeViewer, "cartridge viewer")
KORVANE_MISSING_MODE(GameFlow_RunCup, "cups")
KORVANE_MISSING_MODE(GameFlow_RunCastle, "castle")
KORVANE_MISSING_MODE(GameFlow_RunEvent, "event battles")
KORVANE_MISSING_MODE(GameFlow_RunVersus, "versus battles")
KORVANE_MISSING_MODE(GameFlow_RunFinalChallenge, "final challenge")
KORVANE_MISSING_MODE(GameFlow_RunFreeBattle, "free battle")
KORVANE_MISSING_MODE(GameFlow_RunMobile, "mobile mode")
KORVANE_MISSING_MODE(GameFlow_RunGift, "gift screen")

void MgSession_Dispatch(int32_t /*mode*/) {}

} // extern "C"

#undef KORVANE_MISSING_MODE
