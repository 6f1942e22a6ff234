// The mini-game run pattern: the entry's set-up and teardown in their order, the per-frame state
// step around the reference states' handlers with every transition's fade and sound, and the
// reference draw order.

#include "game/fragments/minigame_library/MgRun.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"

#include <cstdint>

namespace {

// Takes one mini-game from set-up to teardown as a state machine held in MgRun. MgRun_Main sets
// up, then reads the pads, steps and draws in that order until the state is MG_RUN_LEAVE, and
// returns the outcome. The game's own behaviour comes in through the function pointers of
// MgRunGame, which are tested for null before a call. A state changes either by a direct write or
// through MgRun_FadeOutTo, which waits in MG_RUN_FADE_OUT for the screen fade and then takes
// run->next.
constexpr std::int32_t kFillNone = -1;
constexpr std::int32_t kFillBlack = 0;

// The game's own loading after the opening screen's and results panel's set-up.
std::uint32_t LoadGameAssets(void* context) {
    // The context is the run given to MgEntry_PrepareScreens, so run->game has to be set before
    // that call. A game without a loader reports 0.
    auto* run = static_cast<MgRun*>(context);
    return run->game->loadAssets != nullptr ? run->game->loadAssets(run) : 0;
}

bool InDemo(const MgRun* run) {
    return run->session->kind == MG_KIND_DEMO;
}

// The outcome is stored at once, but the main loop ends only when the fade-out is over and
// MG_RUN_LEAVE is taken from run->next.
void Leave(MgRun* run, std::int32_t outcome) {
    run->outcome = outcome;
    MgRun_FadeOutTo(run, MG_RUN_LEAVE, kFillNone, 10);
}

void StepFigures(MgRun* run) {
    if (run->figures != nullptr) {
        MgObj_UpdateAll(run->figures);
    }
}

void OnOpening(MgRun* run) {
    StepFigures(run);
    switch (MgIntro_Update(&run->intro)) {
    case MG_INTRO_START:
        Screen_SetFillColor(static_cast<std::uint16_t>(kFillNone));
        Screen_StartFadeOut(20);
        // The state moves on while the fade has only begun; MG_RUN_SET_UP itself waits for the
        // fade to end and keeps the figures moving meanwhile.
        run->state = MG_RUN_SET_UP;
        Sound_StopMusic(40);
        Sound_PlayEffect(MG_RUN_START_EFFECT);
        break;
    case MG_INTRO_BACK:
        Leave(run, MG_OUTCOME_LEFT);
        Sound_PlayCue(MG_RUN_BACK_CUE);
        break;
    default:
        break;
    }
}

// Serves both ways into the countdown: the end of the opening fade, and the demo branch of
// MgRun_SetUp. The players are placed before the count starts.
void PlacePlayersAndCount(MgRun* run) {
    if (run->game->placePlayers != nullptr) {
        run->game->placePlayers(run);
    }
    MgCount_Start();
}

// The pause menu's answer: 1 when play may go on this frame.
bool PauseLetsPlay(MgRun* run) {
    switch (MgPause_Update()) {
    case MG_PAUSE_ITEM_3:
        // Leave has already put the run in MG_RUN_FADE_OUT, so a caller that gets false has to
        // return without writing the state.
        Leave(run, MG_OUTCOME_LEFT);
        return false;
    case MG_PAUSE_ITEM_4:
        Leave(run, MG_OUTCOME_OTHER_EXIT);
        return false;
    case MG_PAUSE_OPEN:
        return false;
    default:
        return true;
    }
}

void OnCountdown(MgRun* run) {
    // Takes the opening screen off: its flag stays set through the fade-out and is dropped on the
    // first countdown step.
    run->drawFlags = 0;
    // The pause menu is asked only once the fade-in is over (fade state 0). Until then the test is
    // skipped and the countdown hooks run regardless.
    if (Screen_GetFadeState() == 0 && !PauseLetsPlay(run)) {
        return;
    }
    if (run->game->countStep != nullptr) {
        run->game->countStep(run);
    }
    // MgRun_Step has already advanced the count in this frame, so this is the current state and
    // not the previous frame's.
    const std::int32_t count = MgCount_GetState();
    if ((count == MG_COUNT_STEP || count == MG_COUNT_LAST_STEP) && run->game->onCount != nullptr) {
        run->game->onCount(run, count);
    }
    // Tested after onCount, so the game hears of the last step before play takes over on the next
    // frame.
    if (count == MG_COUNT_LAST_STEP) {
        run->state = MG_RUN_PLAY;
    }
}

void OnPlay(MgRun* run) {
    // The order of the tests matters: playStep is not called in a frame where the pause menu is
    // open or has just chosen to leave.
    if (PauseLetsPlay(run) && run->game->playStep != nullptr && run->game->playStep(run) == 1) {
        MgRun_EndPlay(run);
    }
}

void OnResults(MgRun* run) {
    if (run->game->resultStep != nullptr) {
        run->game->resultStep(run);
    }
    if (MgResult_Update(&run->panel) != 1) {
        return;
    }
    // A session of kind 1 leaves straight from the results; other kinds go on to the end menu.
    if (run->session->kind == 1) {
        Leave(run, MG_OUTCOME_SERIES_DONE);
    } else {
        run->state = MG_RUN_END_MENU;
    }
}

void EndStep(MgRun* run) {
    if (run->game->endStep != nullptr) {
        run->game->endStep(run);
    }
}

void OnEndMenu(MgRun* run) {
    // The flag outlives this state, so the menu stays on screen during the fade-out that follows a
    // choice.
    run->drawFlags |= MG_RUN_DRAW_END_MENU;
    EndStep(run);
    switch (MgEndMenu_Update()) {
    case 1:
        // Choice 1 goes back to the opening screen without a new set-up; the game's reset hook,
        // called in OnFadeOut, has to restore its state.
        MgRun_FadeOutTo(run, MG_RUN_FADE_IN, kFillBlack, 10);
        break;
    case 2:
        Leave(run, MG_OUTCOME_LEFT);
        break;
    case 3:
        Leave(run, MG_OUTCOME_OTHER_EXIT);
        break;
    default:
        break;
    }
}

void OnFadeOut(MgRun* run) {
    // Runs during fades begun by the opening screen or the pause menu too, so a game's endStep has
    // to cope with being called before play has started or finished.
    EndStep(run);
    if (Screen_GetFadeState() != 1) {
        return;
    }
    run->state = run->next;
    // Only a return to the opening clears the flags, resets the game and fades in again. With
    // MG_RUN_LEAVE the screen stays faded out for the teardown.
    if (run->state == MG_RUN_FADE_IN) {
        run->drawFlags = 0;
        if (run->game->reset != nullptr) {
            run->game->reset(run);
        }
        Screen_StartFadeIn(10);
    }
}

void RunState(MgRun* run) {
    switch (run->state) {
    case MG_RUN_FADE_IN:
        run->drawFlags |= MG_RUN_DRAW_OPENING;
        if (Screen_GetFadeState() == 0) {
            run->state = MG_RUN_OPENING;
        }
        break;
    case MG_RUN_OPENING:
        OnOpening(run);
        break;
    case MG_RUN_SET_UP:
        StepFigures(run);
        // Fade state 1 means the fade-out is complete, so the players are moved into place while
        // the picture is covered.
        if (Screen_GetFadeState() == 1) {
            PlacePlayersAndCount(run);
            Screen_StartFadeIn(20);
            run->state = MG_RUN_COUNTDOWN;
        }
        break;
    case MG_RUN_COUNTDOWN:
        OnCountdown(run);
        break;
    case MG_RUN_PLAY:
        OnPlay(run);
        break;
    case MG_RUN_RESULTS:
        OnResults(run);
        break;
    case MG_RUN_END_MENU:
        OnEndMenu(run);
        break;
    case MG_RUN_FADE_OUT:
        OnFadeOut(run);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" {

void MgRun_SetUp(MgRun* run, const MgRunGame* game, MgSession* session) {
    // Paired with Heap_PopTag in MgRun_Teardown, which uses the same tag.
    Heap_PushTag(game->tag);
    run->game = game;
    run->session = session;
    run->state = MG_RUN_FADE_IN;
    run->next = MG_RUN_FADE_IN;
    run->outcome = MG_OUTCOME_UNSET;
    run->drawFlags = 0;
    run->frame = 0;
    // Nothing in the run sets this again: a game with figures has to do so from one of its hooks,
    // after this line. While it is null, StepFigures does nothing.
    run->figures = nullptr;
    if (InDemo(run)) {
        Sound_StopEffect(4095);
    }
    GameScreen* screen = game->screenKind == MG_RUN_SCREEN_TRIPLE ? Screen_OpenWithBuffers(0x20000, 0, 1, 3, 1, 2)
                                                                  : Screen_OpenWithBuffers(0x20000, 0, 0, 2, 1, 2);
    Assets_Init(game->assetFlags);
    MgEntry_PrepareScreens(game->layout, &run->intro, &run->panel, session,
                           static_cast<std::uint32_t>(game->textFlags), &LoadGameAssets, run);
    if (game->stickAsDpad != 0) {
        for (PadState& pad : gPadStates) {
            Pad_EnableStickAsDpad(&pad);
        }
    }
    MgDemo_Init(&run->demo);
    MgPause_Init(session);
    MgEndMenu_Init(session);
    MgCount_Init();
    MgTimer_Init();
    MgMarker_Init(&run->markers, session, game->markerGroup);
    // Called after the shared parts are initialised, so what the hook changes in them is not
    // overwritten by their set-up.
    if (game->setUp != nullptr) {
        game->setUp(run);
    }
    if (InDemo(run)) {
        // Demo play skips the opening screen.
        MgDemo_Start(&run->demo, game->demoLength);
        PlacePlayersAndCount(run);
        run->state = MG_RUN_COUNTDOWN;
    }
    if (screen == nullptr) {
        // Nothing would move without it: the run is over before its first frame, and the
        // teardown takes down what was set up.
        run->outcome = MgEntry_NoScreenOutcome(session, game->game);
        // Written after the demo branch so that it replaces MG_RUN_COUNTDOWN; MgRun_Main then goes
        // directly to the teardown.
        run->state = MG_RUN_LEAVE;
        return;
    }
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(10);
}

void MgRun_Teardown(MgRun* run) {
    const MgRunGame* game = run->game;
    // The game's hook goes first, while the screen, text and assets it may still use are there.
    if (game->teardown != nullptr) {
        game->teardown(run);
    }
    Screen_Close();
    if (game->stickAsDpad != 0) {
        Pad_ResetInputModes();
    }
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(game->tag);
    MgSound_FadeOutMusic(run->session);
    Sound_StopEffect(4094);
}

void MgRun_Step(MgRun* run) {
    run->frame += 1;
    if (run->game->camera != nullptr) {
        run->game->camera(run);
    }
    // An open pause menu freezes the countdown. The update comes before RunState so that
    // OnCountdown sees a step in the frame it happens.
    if (MgPause_IsOpen() == 0) {
        MgCount_Update();
    }
    RunState(run);
    MgMarker_Update(&run->markers);
    // Checked after the state step, so the end of the demo overrides whatever state that step
    // chose, and leaves without a fade.
    if (InDemo(run) && MgDemo_Update(&run->demo) == 1) {
        run->outcome = MG_OUTCOME_DEMO_ENDED;
        run->state = MG_RUN_LEAVE;
    }
    // Asked again, because MgPause_Update runs inside the state step and the answer may differ
    // from the one above.
    MgTimer_Tick(MgPause_IsOpen());
}

void MgRun_Draw(MgRun* run) {
    Screen_BeginFrame();
    MgRun_DrawFrame(run);
    Screen_EndFrame();
}

// Must be called between Screen_BeginFrame and Screen_EndFrame, as MgRun_Draw does. Later parts
// cover earlier ones, so the pause menu lies over the panels.
void MgRun_DrawFrame(MgRun* run) {
    Gfx_ClearRenderTarget(&gDlCursor, run->game->clearColour);
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    // Effects stand still while the game is paused, though the scene is still drawn.
    if (MgPause_IsOpen() == 0) {
        Gfx_TickEffectClock();
    }
    if (run->game->drawScene != nullptr) {
        run->game->drawScene(run);
    }
    // Tied to the state and not to a flag, so the panel goes as soon as the results state ends,
    // unlike the opening and the end menu.
    if (run->state == MG_RUN_RESULTS) {
        MgResult_Draw(&run->panel);
    }
    if ((run->drawFlags & MG_RUN_DRAW_OPENING) != 0) {
        MgIntro_Draw(&run->intro);
    }
    if ((run->drawFlags & MG_RUN_DRAW_END_MENU) != 0) {
        MgEndMenu_Draw();
    }
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
    MgDemo_Draw(&run->demo);
}

int32_t MgRun_Main(MgRun* run, const MgRunGame* game, MgSession* session) {
    MgRun_SetUp(run, game, session);
    while (run->state != MG_RUN_LEAVE) {
        Pad_Update();
        MgRun_Step(run);
        MgRun_Draw(run);
    }
    MgRun_Teardown(run);
    return run->outcome;
}

void MgRun_FadeOutTo(MgRun* run, int32_t next, int32_t fillColour, int32_t frames) {
    // The cast turns kFillNone, -1, into 0xFFFF.
    Screen_SetFillColor(static_cast<std::uint16_t>(fillColour));
    Screen_StartFadeOut(frames);
    // Overwrites the state, so a caller must not write it afterwards or the fade is never waited
    // for.
    run->state = MG_RUN_FADE_OUT;
    run->next = next;
}

void MgRun_EndPlay(MgRun* run) {
    // A demo shows no results. The state stays as it is until MgDemo_Update reports the end in
    // MgRun_Step, so playStep may be called again before that.
    if (InDemo(run)) {
        MgDemo_Exit(&run->demo);
        return;
    }
    // Stays all zero when the game has no winners hook, and the panel is then given four zeros.
    std::int32_t winners[4] = {0, 0, 0, 0};
    std::int32_t showTimer = 0;
    if (run->game->winners != nullptr) {
        run->game->winners(run, winners, &showTimer);
    }
    run->state = MG_RUN_RESULTS;
    // Restarts the frame count for the results; MgRun_Step adds 1 first, so the first resultStep
    // sees 1.
    run->frame = 0;
    MgResult_ShowWinners(&run->panel, run->session, run->game->game, winners[0], winners[1], winners[2], winners[3]);
    if (showTimer != 0) {
        MgTimer_Show();
    }
}

} // extern "C"
