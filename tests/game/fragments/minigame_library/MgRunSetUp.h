#pragma once

// What a mini-game's entry sets up for the session before its loop, as the run pattern does it but
// without its screen, heap tag and text: the library's records, then the game's own set-up. For the
// games' tests and benchmarks.

#include "game/fragments/minigame_library/MgRun.h"

namespace KorvaneTest {

void SetUpRunWithoutScreen(MgRun* run, const MgRunGame* game, MgSession* session);

} // namespace KorvaneTest
