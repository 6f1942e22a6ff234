#pragma once

// What a mini-game's entry sets up for the session before its loop, as the run pattern does it but
// without its screen, heap tag and text: the library's records (with the game's own loading and
// marker group, as the entry has them), then the game's own set-up. For the games' tests and
// benchmarks.

#include "game/fragments/minigame_library/MgRun.h"

namespace KorvaneTest {

// The library's records only: the run cleared, outcome unset, state 0.
void MgBeginRun(MgRun& run, const MgRunGame* game, MgSession* session);
// The library's records, then the game's own set-up.
void SetUpRunWithoutScreen(MgRun* run, const MgRunGame* game, MgSession* session);

} // namespace KorvaneTest
