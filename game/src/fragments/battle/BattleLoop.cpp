// The battle loop: the frame's steps, the phase driver, the idle messages of the command phase and
// the start of the exit.
//
// Index: 1. helpers / 2. phases / 3. idle messages / 4. the frame and the loop

#include "game/fragments/battle/BattleLoop.h"

#include "BattleInternal.h"

#include "game/audio/Commentary.h"
#include "game/audio/SoundVoices.h"
#include "game/core/Application.h"
#include "game/core/BattleVisuals.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleMessages.h"
#include "game/fragments/battle/BattleHud.h"
#include "game/fragments/battle/BattleAi.h"

#include <algorithm>
#include <cstring>

using namespace Game::Battle;
using Game::Ask;
using Game::Tell;

namespace {

// ---- 1. helpers ----

constexpr std::int32_t kBattleStartEvent = 101;
constexpr std::int32_t kTimeUpEvent = 104;
constexpr std::int32_t kExitFrames = 20;
constexpr std::int32_t kSoundCommandsIn = 38;
constexpr std::int32_t kSoundCommandsStart = 39;
constexpr std::int32_t kSoundTimeUp = 52;
// The command windows of a side, kinds 0 to 3.
constexpr std::int32_t kCommandWindows = 4;
// A status that the greeting of the idle cycle skips: asleep, frozen.
constexpr std::uint8_t kGreetingSkipStatus = 0x27;
// The wipe that covers the screen when neither side commands this turn.
constexpr std::int32_t kNoCommandWipeDelay = 120;

BattleEvent& Shown() {
    return gBattle.events.shown;
}

bool Both(std::uint8_t menu) {
    return gBattle.input[0].requestedMenu == menu && gBattle.input[1].requestedMenu == menu;
}

// Runs on each frame in which a side is still choosing, but resets battleElapsed just once,
// because it clears the flag it tests. With neither clock flag set, the battle stays marked as not
// started.
void StartClocks() {
    BattleTimer& timer = gBattle.timer;
    const bool armed = (timer.flags & (BATTLE_TIMER_BATTLE_CLOCK | BATTLE_TIMER_COMMAND_CLOCK)) != 0;
    if ((timer.flags & BATTLE_TIMER_NOT_STARTED) != 0 && armed) {
        timer.flags &= static_cast<std::uint8_t>(~BATTLE_TIMER_NOT_STARTED);
        timer.battleElapsed = 0;
    }
}

// Both sides' commands of this turn into the record: side 0's in the high nibble.
void RecordCommands() {
    BattleRecord* record = gBattle.setup->record;
    // Without a record, or with an index outside its turns, the commands are not stored and the
    // battle goes on.
    if (record == nullptr || gBattle.recordIndex < 0 || gBattle.recordIndex >= BATTLE_RECORD_TURNS) {
        return;
    }
    std::uint8_t& byte = record->commands[gBattle.recordIndex];
    for (std::int32_t s = 0; s < 2; ++s) {
        // A side that had no menu this turn leaves its nibble as it was.
        if (gBattle.input[s].requestedMenu == kMenuNone) {
            continue;
        }
        const std::uint32_t shift = s == 0 ? 4 : 0;
        const std::uint32_t command = gBattle.sides[s]->action & 0xFu;
        // Only the side's own nibble is replaced. From 0x00, action 3 of side 0 gives 0x30, and
        // action 10 of side 1 then gives 0x3A.
        byte = static_cast<std::uint8_t>((byte & ~(0xFu << shift)) | command << shift);
    }
}

// ---- 2. phases ----

void StepCommand() {
    // One side still choosing is enough to keep the clocks and menus running; nothing slides out
    // until both are done.
    if (Choosing(0) || Choosing(1)) {
        StartClocks();
        BattleCmd_Update();
        return;
    }
    if (!BothReady()) {
        return;
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t k = 0; k < kCommandWindows; ++k) {
            // The argument falls from 3 for window 0 to 0 for window 3, so the four windows do not
            // leave in step. kHoldsReady goes on each element set moving here, and StepCommit
            // starts with a BothReady check before the turn goes on.
            Element_Command(k, s, 0, kSlideOut, kCommandWindows - 1 - k);
            Element_Command(k, s, 0, kSetFlags, kHoldsReady);
        }
    }
    if ((gBattle.timer.flags & BATTLE_TIMER_BATTLE_CLOCK) != 0) {
        Element_Command(kElementBattleClock, 0, 0, kSlideOut, 0);
        Element_Command(kElementBattleClock, 0, 0, kSetFlags, kHoldsReady);
    }
    const BattleSetup& setup = *gBattle.setup;
    if (setup.recordMode == BATTLE_RECORD_WRITE) {
        RecordCommands();
    }
    // Advanced after RecordCommands, which must write at this turn's index. It moves in every
    // record mode and stops at 255. With a turnCount of 5, a replay is marked as timed up when the
    // index goes from 4 to 5; StepMenuOpen acts on that mark later, so the last recorded turn is
    // still committed.
    gBattle.recordIndex = std::min(gBattle.recordIndex + 1, 255);
    // A replay ends as a time-out once the recorded turns are all commanded.
    if (setup.recordMode == BATTLE_RECORD_REPLAY && setup.record != nullptr &&
        gBattle.recordIndex >= setup.record->turnCount) {
        gBattle.battleTimeUp = 1;
    }
    Element_Command(kElementTurnBanner, 0, 0, kSetValue, EitherRequested(kMenuSendOut) ? 2 : 0);
    Element_Command(kElementTurnBanner, 0, 0, kSlideIn, 0);
    Element_Command(kElementTurnBanner, 0, 0, kSetFlags, kHoldsReady);
    Sound_PlayEventSound(kSoundCommandsIn, 0);
    gBattle.phase = BATTLE_PHASE_COMMIT;
}

void StepCommit() {
    if (!BothReady()) {
        return;
    }
    ++gBattle.turnCounter;
    Announcer_BeginPhase(0);
    // Drops what is left of the idle message, since PlayEvents would otherwise wait for its hold
    // before playing the turn's first event.
    Shown().hold = 0;
    Shown().isNew = 0;
    // From the first committed turn on, the cycle is past states 0 and 1, so a greeting that was
    // not reached by then is not posted later.
    gBattle.idleState = std::max<std::uint8_t>(gBattle.idleState, 2);
    // The wake comes last because the rules outrank the loop and may run at once; the turn counter
    // and the shown event must be settled by then.
    Battle_WakeThread(BATTLE_MESSAGE_COMMANDS);
}

void StepMenuOpen() {
    if (!BothReady()) {
        return;
    }
    BattleCmd_OpenMenus(0);
    BattleCmd_OpenMenus(1);
    // The next run through the idle cycle posts the second-pass kinds; Battle_PostIdleMessage
    // clears this when the cycle wraps.
    gBattle.idleSecondPass = 1;
    // The banner is sent away only if it is on screen, since StepCommand brings it in only once a
    // turn has been commanded. The slide's argument is 4 when a send-out is requested and 2
    // otherwise.
    if (Element_IsHidden(kElementTurnBanner, 0, 0) == 0) {
        const std::int32_t value = EitherRequested(kMenuSendOut) ? 1 : 0;
        Element_Command(kElementTurnBanner, 0, 0, kSetValue, value);
        Element_Command(kElementTurnBanner, 0, 0, kSlideOut, 2 * value + 2);
        Element_Command(kElementTurnBanner, 0, 0, kSetFlags, kHoldsReady);
    }
    // A replay's record ends at a command no player could have given: the turn is judged as a
    // time-out, as at the record's end.
    if (gBattle.setup->recordMode == BATTLE_RECORD_REPLAY && BattleCmd_IsRecordedTurnPlayable() == 0) {
        gBattle.battleTimeUp = 1;
    }
    if (gBattle.battleTimeUp != 0) {
        Announcer_BeginPhase(0);
        // Judging comes before Battle_EndBattle, whose argument resultByte is read only after the
        // judgement. The return skips the command phase, so no further commands are asked for.
        Battle_Judge();
        Sound_PlayEventSound(kSoundTimeUp, 0);
        Battle_EndBattle(gBattle.setup->resultByte, kTimeUpEvent);
        return;
    }
    if (Both(kMenuNone)) {
        Element_Command(kElementWipe, 0, 0, kSlideIn, kNoCommandWipeDelay);
        Element_Command(kElementWipe, 0, 0, kSetFlags, kHoldsReady);
    }
    gBattle.phase = BATTLE_PHASE_COMMAND_START;
}

// Does not wait for BothReady: it does its work in a single frame and passes on to the command
// phase, whose own step waits where needed.
void StepCommandStart() {
    for (std::int32_t s = 0; s < 2; ++s) {
        if (Choosing(s) && gBattle.sides[s]->computer != 0 && gBattle.computerFlags[s] != 0) {
            BattleAi_Decide(s);
        }
    }
    BattleTimer& timer = gBattle.timer;
    if ((timer.flags & BATTLE_TIMER_COMMAND_CLOCK) != 0) {
        gBattle.commandTimeUp = 0;
        // Aligned so that its seconds turn over with the battle clock's.
        const auto fps = static_cast<std::uint32_t>(std::max(Video_GetFramesPerSecond(), 1));
        // At 60 frames per second a battleElapsed of 150 gives 30, the part of a second already
        // gone. The lower bound of 1 on the rate keeps the remainder from dividing by zero.
        timer.commandElapsed = static_cast<std::uint16_t>(timer.battleElapsed % fps);
        for (std::int32_t s = 0; s < 2; ++s) {
            if (Choosing(s)) {
                Element_Command(kElementCommandClock, s, 0, kSlideIn, 0);
            }
        }
    }
    if ((timer.flags & BATTLE_TIMER_BATTLE_CLOCK) != 0) {
        Element_Command(kElementBattleClock, 0, 0, kSlideIn, 0);
    }
    Sound_PlayEventSound(kSoundCommandsStart, 0);
    gBattle.phase = BATTLE_PHASE_COMMAND;
}

// ---- 3. idle messages ----

struct IdleRow {
    std::uint16_t kind;
    // States 10 and 11 post this on the cycle's second pass.
    std::uint16_t secondPassKind;
    std::uint8_t side;
};

// Indexed by idleState. Rows 0 and 1 are the greetings of side 0 and side 1, posted at most once;
// rows 2 to 11 repeat. Only the last two rows differ between passes: 99 on the second pass, 95
// otherwise.
constexpr IdleRow kIdleRows[] = {
    {98, 98, 0}, {98, 98, 1}, {92, 92, 0}, {93, 93, 0}, {96, 96, 0},  {97, 97, 0},
    {96, 96, 1}, {97, 97, 1}, {94, 94, 0}, {100, 100, 0}, {95, 99, 0}, {95, 99, 1},
};
constexpr std::uint8_t kIdleStates = sizeof kIdleRows / sizeof kIdleRows[0];
constexpr std::uint8_t kIdleLoopStart = 2;

// The greeting of states 0 and 1 skips a side whose member sleeps or is frozen.
std::uint8_t FirstIdleState() {
    std::uint8_t state = gBattle.idleState;
    // In these two states the state number is also the side number. From state 0 with both members
    // asleep the result is 2, the first row of the repeating part.
    while (state < kIdleLoopStart && (gBattle.active[state]->status & kGreetingSkipStatus) != 0) {
        ++state;
    }
    return state;
}

// ---- 4. the frame and the loop ----

bool ChangeRunning() {
    // A change still waiting out its delay keeps its framesLeft, so it counts as running and holds
    // back the next event.
    return Shown().changes[0].framesLeft != 0 || Shown().changes[1].framesLeft != 0;
}

// Phases 2 and 6 play the next event once the shown one is done with.
void PlayEvents() {
    if (gBattle.phase != BATTLE_PHASE_PLAY && gBattle.phase != BATTLE_PHASE_FINISH) {
        return;
    }
    // An eventHold set by the command phase skips all the waits below for one pump, so a leftover
    // idle message cannot delay the turn.
    if (gBattle.eventHold == 0) {
        if (Shown().hold != 0 || Shown().isNew != 0 || ChangeRunning()) {
            return;
        }
        // BattleMsg_Update sets waitForLine when a trainer line is queued behind the message. The
        // event then stays until that line's display count has run out, even if its hold is
        // already over.
        if (gBattle.waitForLine != 0) {
            if (Shown().lineDisplayCount != 0) {
                return;
            }
            gBattle.waitForLine = 0;
        }
    }
    Battle_PumpEvents();
    gBattle.eventHold = 0;
}

// Without the scene the picture is cleared, and an event counts as shown after a fixed hold.
void DrawWithoutScene() {
    Gfx_ClearRenderTarget(&gDlCursor, 0);
    Battle_HoldShownWithoutPicture();
}

void CheckEnding() {
    // An exit already under way is not started again, and input is ignored while the cooldown
    // runs.
    if (gBattle.exitCooldown != 0 || gBattle.phase == BATTLE_PHASE_EXIT) {
        return;
    }
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if (gBattle.demonstration != 0) {
        if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_START)) != 0) {
            Battle_StartExit(kExitFrames);
        }
    } else if (gBattle.setup->recordMode == BATTLE_RECORD_REPLAY) {
        if ((pressed & PAD_BUTTON_START) != 0) {
            Battle_StartExit(kExitFrames);
            // A replay left early gets result 1 here; leaving a demonstration or a debug request
            // does not touch the result.
            gBattle.result = 1;
        }
    } else if (Ask(&GameApplication::PortDebug_LeaveRequested, 0) != 0) {
        Battle_StartExit(kExitFrames);
    }
}

// The order matters: the phase step comes before the choice between idle messages and events, so a
// phase change counts in the same frame, and an event pumped here is already seen by both display
// updates and the drawing below.
void RunFrame(bool first) {
    Pad_Update();
    BattleTimer_Update();
    if (gBattle.exitCooldown != 0) {
        --gBattle.exitCooldown;
    }
    Element_UpdateAll();
    Battle_StepPhase();
    Tell(&GameApplication::OrderQueue_Update);
    Tell(&GameApplication::Enh_UpdateBattleFrame);
    Tell(&GameApplication::Cheats_OnBattleFrame);
    if (first) {
        Announcer_SayIntro();
    }
    if (gBattleSceneActive != 0) {
        BattleScene_Update();
    }
    if (gBattle.phase == BATTLE_PHASE_COMMAND) {
        Battle_PostIdleMessage();
    } else {
        PlayEvents();
    }
    BattleMsg_Update();
    BattleShown_Update();
    // The low three signals last for one pass of the two updates above. They are cleared before
    // drawing, so signals raised by DrawWithoutScene survive until the next frame's updates.
    Shown().signals &= static_cast<std::uint8_t>(~7u);
    Screen_BeginFrame();
    if (gBattleSceneActive != 0) {
        BattleScene_Draw();
    } else {
        DrawWithoutScene();
    }
    if (gBattle.phase == BATTLE_PHASE_FINISH) {
        BattleHud_DrawMinimal();
    } else if (gBattle.hudVisible != 0) {
        BattleHud_DrawFrame(gBattle.demonstration);
    }
    Tell(&GameApplication::Enh_DrawCardModels);
    Screen_EndFrame();
    CheckEnding();
}

} // namespace

extern "C" {

// Stands in for the scene's progress: the first call on a new event raises the signals that
// release waiting delays and sets the hold, and later calls count it down by one a frame. A
// negative hold is left alone.
void Battle_HoldShownWithoutPicture(void) {
    BattleEvent& shown = Shown();
    if (shown.isNew != 0) {
        shown.isNew = 0;
        shown.signals = BATTLE_SCENELESS_SIGNALS;
        shown.hold = BATTLE_SCENELESS_HOLD;
    } else if (shown.hold > 0) {
        --shown.hold;
    }
}

void Battle_StepPhase(void) {
    switch (gBattle.phase) {
    case BATTLE_PHASE_COMMAND:
        StepCommand();
        break;
    case BATTLE_PHASE_COMMIT:
        StepCommit();
        break;
    case BATTLE_PHASE_MENU_OPEN:
        StepMenuOpen();
        break;
    case BATTLE_PHASE_COMMAND_START:
        StepCommandStart();
        break;
    case BATTLE_PHASE_EXIT:
        // The loop ends only after the elements flagged by Battle_StartExit are done.
        if (BothReady()) {
            gBattle.running = 0;
        }
        break;
    default:
        // Phases 2 and 6 play events in the frame itself.
        break;
    }
}

void Battle_PostIdleMessage(void) {
    // Every command-phase frame lets the first pump after it run at once.
    gBattle.eventHold = 1;
    // The current message keeps its place until its hold has run out; the cycle does not advance
    // meanwhile.
    if (Shown().hold != 0 || gBattle.silentRequest != 0) {
        return;
    }
    BattleEvent& shown = Shown();
    // Clears the whole event, including delays, changes and display counts, so nothing of the
    // previous one acts on the new message.
    std::memset(&shown, 0, sizeof shown);
    Tell(&GameApplication::Hue_SelectBattleSlot, -1);
    const std::uint8_t state = std::min<std::uint8_t>(FirstIdleState(), kIdleStates - 1);
    const IdleRow& row = kIdleRows[state];
    BattleEvent_BeginIn(&shown, row.side, gBattle.idleSecondPass != 0 ? row.secondPassKind : row.kind);
    // After state 11 the cycle returns to state 2, past the greetings, and falls back to the
    // first-pass kinds.
    if (state + 1 >= kIdleStates) {
        gBattle.idleState = kIdleLoopStart;
        gBattle.idleSecondPass = 0;
    } else {
        gBattle.idleState = static_cast<std::uint8_t>(state + 1);
    }
}

void Battle_StartExit(int32_t frames) {
    Screen_StartFadeOut(frames);
    Element_Command(kElementWipe, 0, 0, kSlideOut, frames);
    Element_Command(kElementWipe, 0, 0, kSetFlags, kHoldsReady);
    gBattle.phase = BATTLE_PHASE_EXIT;
}

void Battle_RunLoop(void) {
    BattleEvent* start = nullptr;
    if (gBattle.setup->recordMode == BATTLE_RECORD_REPLAY) {
        Element_Command(kElementReplayMarker, 0, 0, kClearFlags, 3);
    } else if (gBattle.demonstration != 0) {
        Element_Command(kElementDemoMarker, 0, 0, kClearFlags, 3);
    } else {
        // Taken before BattleEvent_Next moves on, so the start event can still be reached after
        // the rules have run. It stays null in a replay or a demonstration, which post no start
        // event.
        start = BattleEvent_Current();
        BattleEvent_Begin(0, kBattleStartEvent);
        BattleEvent_Next();
    }
    Element_Command(kElementFrame, 0, 0, kSetValue, 1);
    // The rules outrank the loop: they run at once, until their first wait.
    Battle_StartThread();
    if (gBattle.demonstration != 0) {
        gBattle.phase = BATTLE_PHASE_COMMAND;
    } else if (start != nullptr) {
        start->isNew = 0;
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        Element_Command(kElementPanel, s, 0, kStepInward, 0);
    }
    Tell(&GameApplication::OrderQueue_Reset);
    if (gBattle.demonstration == 0) {
        Tell(&GameApplication::Enh_OnBattleStart);
    }
    bool first = true;
    // At least one frame runs, and only that first one speaks the intro.
    do {
        RunFrame(first);
        first = false;
    } while (gBattle.running != 0);
    Tell(&GameApplication::Enh_OnBattleEnd);
    Battle_DestroyThread();
}

} // extern "C"
