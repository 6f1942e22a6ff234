// The opening, pause, results and after-game screens' answers, as the own-state-machine mini-games
// take them.

#include "game/fragments/minigame_library/MgMenuSteps.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <cstdint>

namespace {

constexpr std::uint16_t kFillNone = 0xFFFF;
constexpr std::uint16_t kFillBlack = 1;

} // namespace

extern "C" {

// Returns 1 just once play is to start, with the fade and sounds under way. Going back calls leave
// and returns 0, like a frame with no answer.
int32_t MgMenuStep_Opening(MgIntroScreen* intro, MgLeaveFn leave) {
    switch (MgIntro_Update(intro)) {
    case MG_INTRO_BACK:
        leave(MG_OUTCOME_LEFT, MG_LEAVE_DRAW_OPENING);
        Sound_PlayCue(3);
        return 0;
    case MG_INTRO_START:
        Screen_SetFillColor(kFillNone);
        Screen_StartFadeOut(20);
        Sound_StopMusic(40);
        Sound_PlayEffect(53003);
        return 1;
    default:
        return 0;
    }
}

// Returns 0 while play may run and 1 while the menu holds it, which includes the frame an exit is
// chosen.
int32_t MgMenuStep_Pause(MgLeaveFn leave) {
    const int32_t answer = MgMenuStep_PauseAnswer(leave);
    return answer == MG_PAUSE_CLOSED || answer == MG_PAUSE_PLAY_ON ? 0 : 1;
}

// Hands the answer back unchanged after calling leave, so the caller can still see which item was
// taken.
int32_t MgMenuStep_PauseAnswer(MgLeaveFn leave) {
    const int32_t answer = MgPause_Update();
    if (answer == MG_PAUSE_ITEM_3) {
        leave(MG_OUTCOME_LEFT, MG_LEAVE_DRAW_PAUSED);
    } else if (answer == MG_PAUSE_ITEM_4) {
        leave(MG_OUTCOME_OTHER_EXIT, MG_LEAVE_DRAW_PAUSED);
    }
    return answer;
}

// Returns 1 when the after-game menu should follow. A session of kind 1 goes to leave instead and
// returns 0.
int32_t MgMenuStep_Results(MgResultPanel* panel, const MgSession* session, MgLeaveFn leave) {
    if (MgResult_Update(panel) == 0) {
        return 0;
    }
    if (session->kind == 1) {
        leave(MG_OUTCOME_SERIES_DONE, MG_LEAVE_DRAW_RESULTS);
        return 0;
    }
    // Clears the cover so that the next menu does not begin with an old alpha.
    MgEndMenu_ResetFade();
    return 1;
}

// The cases are the cursor positions MgEndMenu_Update answers with, and 0 means no choice yet.
// Position 1 returns 1 with a fade running; 2 and 3 go through leave and return 0.
int32_t MgMenuStep_EndMenu(MgLeaveFn leave) {
    switch (MgEndMenu_Update()) {
    case 1:
        Screen_SetFillColor(kFillBlack);
        Screen_StartFadeOut(10);
        return 1;
    case 2:
        leave(MG_OUTCOME_LEFT, MG_LEAVE_DRAW_END_MENU);
        return 0;
    case 3:
        leave(MG_OUTCOME_OTHER_EXIT, MG_LEAVE_DRAW_END_MENU);
        return 0;
    default:
        return 0;
    }
}

} // extern "C"
