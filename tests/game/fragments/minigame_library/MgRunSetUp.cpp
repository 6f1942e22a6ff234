/*
 * Clears a run, ties it to its game and session and sets up the library's records around it. The
 * second function runs the game's own set-up after that, so the hook finds those records ready.
 */
#include "MgRunSetUp.h"

#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgMenus.h"

namespace KorvaneTest {

void MgBeginRun(MgRun& run, const MgRunGame* game, MgSession* session) {
    // The assignment wipes the whole run, its user pointer included, so a caller sets its own
    // fields afterwards.
    run = MgRun{};
    run.game = game;
    run.session = session;
    run.outcome = MG_OUTCOME_UNSET;
    MgResult_Init(&run.panel, session);
    MgIntro_Init(game->layout, &run.intro, session);
    if (game->loadAssets != nullptr) {
        game->loadAssets(&run);
    }
    MgDemo_Init(&run.demo);
    MgPause_Init(session);
    MgEndMenu_Init(session);
    MgCount_Init();
    MgTimer_Init();
    MgMarker_Init(&run.markers, session, game->markerGroup);
}

void SetUpRunWithoutScreen(MgRun* run, const MgRunGame* game, MgSession* session) {
    MgBeginRun(*run, game, session);
    if (game->setUp != nullptr) {
        game->setUp(run);
    }
}

} // namespace KorvaneTest
