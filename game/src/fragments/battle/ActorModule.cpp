// The actor module: both actors' frame, the battle start that loads each side's first member, and
// the program each newly shown event starts on the actor it concerns.

#include "game/fragments/battle/ActorModule.h"

#include "game/audio/SoundVoices.h"
#include "game/core/Application.h"
#include "game/core/MatchSession.h"
#include "game/core/Random.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/save/CreatureTables.h"

#include <cstdint>

namespace {

constexpr std::int32_t kNone = -1;
constexpr std::int16_t kWeatherHold = 300;

BattleEvent* Shown() {
    return gBattleShownEvent;
}

// A missing actor is skipped here, so callers hand over entries of gBattleActors without testing
// them.
void Start(BattleActor* actor, std::int32_t row) {
    if (actor != nullptr) {
        Actor_SetProgram(actor, row);
    }
}

void Hold(std::int16_t frames) {
    if (Shown() != nullptr) {
        Shown()->hold = frames;
    }
}

// The row a plain event kind starts on the event side's actor; -1 for none.
std::int32_t RowOfKind(std::int32_t kind, std::int32_t move) {
    const auto in = [kind](std::int32_t a, std::int32_t b) { return kind >= a && kind <= b; };
    // Kind 0 is the one kind whose row depends on the move. Moves 1 to 251 start row 2 apart from
    // the four listed: move 91 gives row 15, move 92 gives row 2, and move 0 or 252 gives -1, so
    // no program starts.
    if (kind == 0) {
        switch (move) {
        case 91: return 15;
        case 144: return 13;
        case 164: return 11;
        case 251: return 22;
        default: return move == 0 || move >= 252 ? kNone : 2;
        }
    }
    if (kind == 1) return 16;
    // Kind 6 lies between the two ranges because the next test sends it to row 9; kind 75 is cut
    // out of row 9's ranges in the same way and goes to row 4.
    if (in(2, 5) || in(7, 9) || kind == 44) return 17;
    if (kind == 6 || in(60, 74) || in(76, 89)) return 9;
    if (in(10, 21) || kind == 59 || kind == 75) return 4;
    if (in(22, 25)) return 8;
    if (kind == 26) return 6;
    if (kind == 27) return 7;
    if (kind == 28) return 5;
    if (kind == 29) return 19;
    if (in(30, 32)) return 18;
    if (kind == 33 || kind == 35 || kind == 36) return 12;
    if (kind == 37) return 3;
    if (kind == 38) return 20;
    if (kind == 39) return 21;
    if (kind == 40) return 23;
    if (in(45, 47)) return 25;
    if (kind == 54) return 28;
    if (kind == 55) return 32;
    if (kind == 103) return 30;
    // Kinds such as 34, 48 or 91 would also end here, but ActorSys_DispatchEvent handles those in
    // branches of its own before it asks for a row.
    return kNone;
}

bool LongIntro() {
    return gActorModule.introPath == ACTOR_INTRO_LONG;
}

void BothRow(std::int32_t row) {
    Start(gBattleActors[0], row);
    Start(gBattleActors[1], row);
}

} // namespace

extern "C" {

ActorModule gActorModule;
uint32_t gActorShotWords[ACTOR_SHOT_WORDS];

int32_t ActorSys_Command(int32_t command) {
    switch (command) {
    case 0:
        gActorModule = ActorModule{};
        // The resident programs go into an empty table only, so giving command 0 again keeps the
        // programs already there.
        if (ActorProgram_TableIsEmpty() != 0) {
            ActorProgram_InstallResident();
        }
        Actor_CreateBoth();
        break;
    case 1:
    case 2:
        ActorSys_Update();
        break;
    case 3:
        ActorSys_StartBattle();
        break;
    default:
        break;
    }
    return 0;
}

// One frame for both actors. The event goes first so that its default hold is in place before the
// routines run, and the routines can then replace that hold before the timer counts it down.
void ActorSys_Update(void) {
    ActorSys_DispatchEvent();
    for (BattleActor* actor : gBattleActors) {
        if (actor != nullptr) {
            Actor_RunRoutines(actor);
        }
    }
    // Counting after the routines means that a hold of 600 set by one of them this frame stands at
    // 599 after this call.
    BattleEvent_TickTimer();
    for (BattleActor* actor : gBattleActors) {
        if (actor != nullptr) {
            Actor_StopFinishedTexAnim(actor);
        }
    }
}

void ActorSys_StartBattle(void) {
    for (BattleActor* actor : gBattleActors) {
        if (actor != nullptr) {
            actor->poseFlags = 0;
        }
    }
    for (BattleActor* actor : gBattleActors) {
        if (actor != nullptr) {
            Actor_Load(actor);
        }
    }
    gActorModule.weatherShown = 0;
    ActorSys_ChooseIntroPath();
}

void ActorSys_ChooseIntroPath(void) {
    const std::int32_t mode = MatchSession_GetMode() >> 8;
    const std::int32_t row = MatchSession_GetRow();
    std::int32_t path = kNone;
    // Mode 6 takes the long path for every row, mode 2 for rows outside 23 to 28, mode 3 for row 0
    // and rows 9 to 12. Mode 2 with row 22 is therefore long, while row 23 draws one of the paths
    // 0 to 4.
    if ((mode == 2 && (row < 23 || row > 28)) || mode == 6 || (mode == 3 && ((row >= 9 && row <= 12) || row == 0))) {
        path = ACTOR_INTRO_LONG;
    } else {
        path = static_cast<std::int32_t>(Random_Next() % 5u);
    }
    // What Camera_LoadIntroPath returns is kept rather than the path asked for, so LongIntro later
    // judges by the returned value.
    gActorModule.introPath = Camera_LoadIntroPath(path);
}

void Actor_Load(BattleActor* actor) {
    const std::int32_t side = Actor_Side(actor);
    const BattleSnapshot& shown = *Actor_ShownSide(side);
    actor->shownSpecies = static_cast<std::int16_t>(shown.displaySpecies);
    actor->wantedSpecies = shown.displaySpecies;
    const std::int32_t shiny =
        Game::Ask(&GameApplication::Hue_GetSideShiny, Mon_IsShiny(shown.dvWord), side, Mon_IsShiny(shown.dvWord));
    // Without the loader thread (a game started without its models) nothing would ever answer.
    if (actor->loader != nullptr && ModelLoader_IsThreadRunning() != 0 &&
        Actor_RequestModel(actor->loader, shown.displaySpecies, static_cast<std::int32_t>(shown.hue), shiny) != 0) {
        // The load has to be over before the model root is fetched and attached below, so the wait
        // is done here and not spread over later frames.
        ModelLoader_Wait(actor->loader);
    }
    Actor_ReadAnimTable(actor);
    Actor_LoadSpeciesRecords(actor);
    Obj_InitInScene(&actor->body);
    Actor_AttachModelRoot(&actor->body, actor->shownSpecies, ModelLoader_GetModelRoot(actor->loader));
    Obj_SetSpeciesPattern(&actor->body, actor->shownSpecies, shown.dvWord);
    const std::uint8_t* idle = Actor_AnimRow(actor, ACTOR_ROW_IDLE);
    Actor_LoadAnimation(actor, idle[0]);
    // A byte of 255 is the row's mark for none, which Actor_SetTexAnimation is given as -1.
    Actor_SetTexAnimation(actor, idle[1] == 255 ? -1 : idle[1]);
    Actor_CopyFraming(actor);
    if (actor->shownSpecies == 50 || actor->shownSpecies == 51) {
        actor->body.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_SHADOW_SHRINK);
    }
    AnimRequest_Init(&actor->assets, gBattleScene.thirdLoader);
    Actor_ResetPosition(actor);
    Actor_ClearRoutines(actor);
    Actor_AttachEchoes(actor);
    actor->frame2 = 0;
    actor->effectKind = 255;
}

void ActorSys_DispatchEvent(void) {
    BattleEvent* e = Shown();
    // BattleEvent_TakeNew returns 0 for a new event and clears its mark, so a posted event starts
    // its program once, however many frames it stays shown.
    if (e == nullptr || BattleEvent_TakeNew() != 0) {
        return;
    }
    Camera_StartShake(0);
    e->hold = ACTOR_EVENT_HOLD;
    const std::int32_t kind = e->kind;
    const std::int32_t side = e->side != 0 ? 1 : 0;
    BattleActor* actor = gBattleActors[side];
    const auto in = [kind](std::int32_t a, std::int32_t b) { return kind >= a && kind <= b; };
    if (in(41, 43) || in(56, 58)) {
        gActorModule.weatherShown = 0;
        BattleVis_Reset(1);
        Start(actor, 12);
    } else if (kind == 34) {
        // Kinds 34, 101 and 102 run on actor 0 whichever side the event names.
        Start(gBattleActors[0], LongIntro() ? 34 : 24);
    } else if (in(48, 53)) {
        Actor_RefreshBoth();
        Start(actor, 28);
    } else if (kind == 90) {
        gActorModule.weatherShown = 0;
        Actor_RefreshBoth();
        e->hold = ACTOR_EVENT_HOLD;
        BothRow(0);
        Camera_SetShot1(gActorShotWords[Random_Next() % ACTOR_SHOT_WORDS]);
        Camera_SetProgram1(actor, 10);
    } else if (kind == 91) {
        const std::uint16_t weather = Actor_ShownSide(side)->displayFlags;
        // The first matching bit wins: flags of 0x30 take the 0x10 branch, and without one of the
        // three bits no phase reset is done.
        if ((weather & 0x10) != 0) {
            BattleVis_ResetForPhase(1);
        } else if ((weather & 0x20) != 0) {
            BattleVis_ResetForPhase(0);
        } else if ((weather & 0x40) != 0) {
            BattleVis_ResetForPhase(2);
        }
        Actor_RefreshBoth();
        e->hold = kWeatherHold;
        BothRow(27);
        e->signals |= 0x01;
        Camera_SetShot1(0);
        Camera_SetProgram1(actor, 18);
    } else if (in(92, 100) || kind == 104 || kind == 105) {
        Actor_RefreshBoth();
        ActorSys_StartClosingProgram(side);
    } else if (kind == 101) {
        Start(gBattleActors[0], LongIntro() ? 33 : 26);
    } else if (kind == 102) {
        Start(gBattleActors[0], 29);
    } else if (const std::int32_t row = RowOfKind(kind, e->move); row != kNone) {
        Start(actor, row);
    }
}

// Overwrites the shown event in place, with no queue: an event not yet taken is replaced when a
// second one is posted. The move is kept in eight bits, so 256 would be stored as 0.
void BattleEvent_Post(int32_t side, int32_t kind, int32_t move) {
    BattleEvent* e = Shown();
    if (e != nullptr) {
        e->side = static_cast<std::uint8_t>(side);
        e->kind = static_cast<std::uint16_t>(kind);
        e->move = static_cast<std::uint8_t>(move);
        e->isNew = 1;
    }
}

int32_t BattleEvent_TakeNew(void) {
    BattleEvent* e = Shown();
    if (e == nullptr || e->isNew == 0) {
        return 1;
    }
    e->isNew = 0;
    return 0;
}

void BattleEvent_TickTimer(void) {
    BattleEvent* e = Shown();
    // -1 waits for a routine to set another value: the countdown never releases it.
    if (e != nullptr && e->hold != 0 && e->hold != -1) {
        --e->hold;
    }
}

void BattleEvent_SetTimer(int32_t frames) {
    Hold(static_cast<std::int16_t>(frames));
}

void ActorSys_StartProgram(int32_t side, int32_t row) {
    Start(gBattleActors[side != 0 ? 1 : 0], row);
}

void ActorSys_StartClosingProgram(int32_t side) {
    Camera_EndSplit();
    Sound_StopCry();
    ActorSys_StartProgram(side, 31);
}

// Makes the same choice as event kind 34, without needing an event: row 34 after the long intro
// path, row 24 otherwise.
void ActorSys_StartEntrance(void) {
    Start(gBattleActors[0], LongIntro() ? 34 : 24);
}

} // extern "C"
