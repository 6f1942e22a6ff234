// The battle thread: its life, the rules' turn loop on it, and the points where it hands the run
// token to the battle loop and waits.

#include "game/fragments/battle/BattleEvents.h"

#include "BattleInternal.h"

#include "game/audio/Commentary.h"
#include "game/audio/SoundVoices.h"
#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/TurnEnd.h"
#include "game/fragments/battle/TurnOrder.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/fragments/battle/MoveScript.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"

using namespace Game::Battle;

namespace {

// Runs the battle rules as straight-line code on a thread of their own: ThreadMain starts the
// battle and then plays one RunTurn after another while rulesOver stays 0. Where the rules need
// input or need something shown, they leave the loop its instructions in gBattle (phase, requested
// menus, element commands) and block in Battle_WaitForLoop until Battle_WakeThread sends a
// message. gBattle.rulesRunning is 1 while the rules hold control and 0 while they wait.
// Battle_CreateThread has to run before Battle_StartThread, because it makes the queue that the
// waits read.
constexpr std::int32_t kTurnStartEvent = 90;
constexpr std::int32_t kSoundCommandsAsked = 38;
constexpr std::int32_t kSoundTurnStart = 39;

// A turn from its start to the end of its effects; the rules end the battle inside it.
void RunTurn() {
    for (std::int32_t s = 0; s < 2; ++s) {
        gBattle.battlers[s]->frozenByEffect = 0;
        gBattle.sides[s]->acted = 0;
        gBattle.lines[s].kindsArmed = 0;
    }
    gMoveContext.damage = 0;
    Battle_ApplyTurnStartItems();
    Battle_WaitForShown();
    const std::uint8_t menu0 = Battle_PrepareCommandRequest(0);
    const std::uint8_t menu1 = Battle_PrepareCommandRequest(1);
    // Blocks until the loop wakes the thread, so the code after it resolves commands chosen during
    // that wait.
    Battle_AskCommands(menu0, menu1, 0);
    Battle_ResolveCommands();
    BattleEvent_Begin(0, kTurnStartEvent);
    BattleEvent_Next();
    Battle_RunTurn();
    Battle_RunEndOfTurn();
    Battle_WaitForShown();
}

void ThreadMain(void* /*argument*/) {
    gBattle.rulesRunning = 1;
    Battle_StartRules();
    Battle_WaitForShown();
    // Cleared only once the opening's events have been waited for, so Battle_StartRules and that
    // first wait still see the setup's value.
    gBattle.setup->opening = 0;
    do {
        RunTurn();
    } while (gBattle.rulesOver == 0);
    gBattle.rulesRunning = 0;
}

} // namespace

extern "C" {

void Battle_CreateThread(void) {
    port_osCreateMesgQueue(&gBattle.queue, &gBattle.queueBuffer, 1);
    port_osCreateThread(&gBattle.thread, BATTLE_THREAD_ID, ThreadMain, nullptr, nullptr, BATTLE_THREAD_PRIORITY);
}

void Battle_StartThread(void) {
    port_osStartThread(&gBattle.thread);
}

void Battle_DestroyThread(void) {
    port_osDestroyThread(&gBattle.thread);
}

void Battle_WaitForLoop(void) {
    // Lowered before the receive and raised after it, so the flag reads 0 for as long as the
    // thread is blocked. The message's value is dropped; only its arrival counts.
    gBattle.rulesRunning = 0;
    port_osRecvMesg(&gBattle.queue, nullptr, 1, 4);
    gBattle.rulesRunning = 1;
}

void Battle_WakeThread(uint32_t message) {
    // The send does not block, and the queue has one slot: a wake sent before the thread waits is
    // kept, and the next wait then returns at once.
    port_osSendMesg(&gBattle.queue, message, 0);
}

void Battle_WaitForShown(void) {
    // With no events queued there is nothing to show: the phase stays as it is and control is not
    // handed over, so the rules can call this freely.
    if (QueueEmpty()) {
        return;
    }
    if (gBattle.phase == BATTLE_PHASE_COMMIT) {
        // The first wait of a turn: the panels the command phase slid away come back.
        for (std::int32_t s = 0; s < 2; ++s) {
            // A side whose shown hp is 0 gets no panel back. Of the others, only a silent send-out
            // request keeps the panel from sliding in.
            if (gBattle.shown[s].hp > 0.0f) {
                Element_Command(kElementPanel, s, 0, kRefreshLayout, 0);
                Element_Command(kElementPanel, s, 0, kStepInward, 0);
                if (gBattle.silentRequest == 0 || gBattle.input[s].requestedMenu != kMenuSendOut) {
                    Element_Command(kElementPanel, s, 0, kSlideIn, 0);
                }
            }
        }
        const std::int32_t value = EitherRequested(kMenuSendOut) ? 1 : 0;
        Element_Command(kElementTurnBanner, 0, 0, kSetValue, value);
        // The slide-out argument follows the banner value: 0 gives 2, and 1, for a send-out on
        // either side, gives 4.
        Element_Command(kElementTurnBanner, 0, 0, kSlideOut, 2 * value + 2);
        Element_Command(kElementTurnBanner, 0, 0, kSetFlags, kHoldsReady);
        Sound_PlayEventSound(kSoundTurnStart, 0);
    }
    gBattle.phase = BATTLE_PHASE_PLAY;
    Battle_WaitForLoop();
}

void Battle_AskCommands(int32_t menu0, int32_t menu1, int32_t silent) {
    const std::int32_t menus[2] = {menu0, menu1};
    for (std::int32_t s = 0; s < 2; ++s) {
        gBattle.input[s].menuState = static_cast<std::uint8_t>(menus[s]);
        gBattle.input[s].requestedMenu = static_cast<std::uint8_t>(menus[s]);
    }
    gBattle.silentRequest = static_cast<std::uint8_t>(silent);
    gBattle.phase = BATTLE_PHASE_MENU_OPEN;
    Announcer_SetTime(gBattle.timer.secondsElapsed, gBattle.timer.secondsTotal);
    if (gBattleSceneActive != 0) {
        Announcer_BeginPhase(1);
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        Element_Command(kElementPanel, s, 0, kSlideOut, 0);
        Element_Command(kElementPanel, s, 0, kSetFlags, kHoldsReady);
    }
    // No banner or sound for a silent request, nor on turn 0 of a demonstration.
    if (silent == 0 && (gBattle.turnCounter != 0 || gBattle.demonstration == 0)) {
        Element_Command(kElementTurnBanner, 0, 0, kSetValue, EitherRequested(kMenuSendOut) ? 2 : 0);
        Element_Command(kElementTurnBanner, 0, 0, kSlideIn, 0);
        Element_Command(kElementTurnBanner, 0, 0, kSetFlags, kHoldsReady);
        Sound_PlayEventSound(kSoundCommandsAsked, 0);
    }
    Battle_WaitForLoop();
}

// Does not return, so rules code after a call to it is not reached. The event is 105 when both
// active hp are 0; with 0 and 12 it is 103.
void Battle_Finish(int32_t winner) {
    gBattle.setup->resultByte = static_cast<std::uint8_t>(winner);
    const bool bothDown = gBattle.active[0]->hp == 0 && gBattle.active[1]->hp == 0;
    Battle_EndBattle(winner, bothDown ? 105 : 103);
    // The loop destroys the thread after its last frame, which ends it here; no message lets the
    // rules go on.
    for (;;) {
        Battle_WaitForLoop();
    }
}

} // extern "C"
