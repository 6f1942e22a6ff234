// The visual driver: a request to show a visual is only recorded; the next update looks up the
// visual's codes for the queue mode and runs them as scripts or move-effect programs. Programs live
// in eight slot pairs taken in start order, so a ninth start takes slot 0 over.

#include "game/fragments/battle/VisualDriver.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/graphics/ModelLoader.h"

#include "port/runtime/CrossCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Turns visual requests into running scripts and programs, then keeps those updated and drawn. The
// queue functions write ids, actors and a mode into the shared gVisualDriver; the update callback
// consumes them and advances emitters, effect records and slots, and the draw callback puts out
// what is alive. Init (command 0) has to come first, and in a frame draw subcode 0 has to precede
// subcode 3, because it allocates the matrix area the latter writes to. Asset lists take a
// separate path: a visual's byte list becomes a loader request, and the loaded records fill
// gEffectModelTable.
constexpr std::uint32_t kListBit = 0x8000;
constexpr std::uint32_t kIndirectBit = 0x4000;
constexpr std::uint32_t kProgramCodes = 0x2000;
constexpr std::uint32_t kFlaggedProgramCodes = 0x3000;
// Picture kind 1 of the shown event: only these visuals still run against the target.
constexpr std::int32_t kKindOneVisuals[] = {45, 47, 48, 95, 103, 173, 195};
// Under picture kind 1 this visual starts nothing; it merely makes the target the current actor.
constexpr std::int32_t kKindOneTargetOnly = 57;

// AreaMatrix indexes the area without a bounds check, so the area must hold at least 367 matrices
// of 64 bytes, 23488 bytes in all.
static_assert(sizeof(FixedMatrix) == 64 && VISUAL_MATRIX_AREA_BYTES >= 367 * sizeof(FixedMatrix));
constexpr std::uint64_t kNormalisation = 0xDB0E0000u;
constexpr std::uint64_t kMultiplyProjection = 0xDA380005u;

// One shared buffer: the next BattleVis_CopyVisualAssetList overwrites the list returned by the
// last one.
std::uint16_t sAssetList[VISUAL_ASSET_LIST_ENTRIES];
// The list as the model loader takes it (ended by -1), and the loaded lists it answers.
std::int32_t sAssetRequest[VISUAL_ASSET_LIST_ENTRIES];
void* sLoadedAssets[VISUAL_ASSET_LIST_ENTRIES];

VisualDriver& D() {
    return gVisualDriver;
}

// Ids outside the table give null, which callers treat as a visual with nothing to run or load.
const VisualEntry* Entry(std::int32_t id) {
    return id >= 0 && id < VISUAL_ENTRIES ? &gVisualTables.entries[id] : nullptr;
}

// Only the index is checked; the table number must be 0 or 1, as the callers pass it.
const VisualIndirectEntry* Indirect(std::int32_t table, std::uint32_t index) {
    return index < VISUAL_INDIRECT_ENTRIES ? &gVisualTables.indirect[table][index] : nullptr;
}

// One code that is not a list; indirect words name nothing here (only the dispatch resolves them).
void RunSingle(std::uint32_t code, std::int32_t id) {
    // The range of the code picks its kind: 0x0012 runs script 0x12, 0x2005 starts program 5 with
    // the flag clear, and 0x3005 starts the same program with the flag set.
    if (code < kProgramCodes) {
        VisScript_Run(static_cast<std::int32_t>(code), id);
    } else if (code < kFlaggedProgramCodes) {
        // The flag is one value for all slots, so the program started last decides whether
        // BattleVis_ResetSlots(0) clears them (0) or leaves them running (1).
        D().programFlag = 0;
        BattleVis_StartProgram(static_cast<std::int32_t>(code - kProgramCodes), id);
    } else if (code < kIndirectBit) {
        D().programFlag = 1;
        BattleVis_StartProgram(static_cast<std::int32_t>(code - kFlaggedProgramCodes), id);
    }
}

// Everything stops at once: emitters, effect records, slots and programs.
void StopAll() {
    VisEmitter_ClearAll();
    VisEffect_ClearAll(1);
    BattleVis_ClearSlots();
    MoveVis_ResetPrograms();
    // Comes last because it may queue the end visual of an armed follow-up, which the next update
    // then runs.
    BattleVis_StartFollowUp(1);
}

void CallList(const DisplayCommand* list) {
    if (list != nullptr) {
        Game::Put(Game::kCallList, Game::PointerWord(list));
    }
}

// Matrix i of the frame's area, null without an area.
FixedMatrix* AreaMatrix(std::int32_t i) {
    return D().matrixArea != nullptr ? static_cast<FixedMatrix*>(D().matrixArea) + i : nullptr;
}

// The effects in the drawn camera's view, then on the screen.
void DrawEffects(SceneCamera* camera) {
    // The slots' own draw routines run before the matrices below are set, so they cannot count on
    // this projection.
    BattleVis_RunDrawSlots(camera, 3);
    SceneCamera* drawn = gSceneDraw.camera;
    // Without a drawn camera the previous projection stays in place, and the 3D pass is still
    // called, with null.
    if (drawn != nullptr) {
        Game::Put(kNormalisation, drawn->persp.normalisation);
        Game::PutMatrix(Game::kLoadProjection, drawn->persp.matrix);
        // The view is multiplied onto the projection just loaded; in the other order the load
        // would wipe it out.
        Game::PutMatrix(kMultiplyProjection, drawn->viewFixed);
    }
    CallList(gVisualEffectsSetupList);
    BattleVis_Draw3DPass(drawn);
    CallList(gVisualEffectsCloseList);
    // Without an area the 2D pass still runs, under whatever projection was set before it.
    if (FixedMatrix* flat = AreaMatrix(VISUAL_FLAT_MATRIX); flat != nullptr) {
        Mtx_Ortho(flat, 0.0f, 320.0f, 0.0f, 240.0f, -2.0f, 2.0f, 1.0f);
        Game::PutMatrix(Game::kLoadProjection, flat);
    }
    BattleVis_Draw2DPass(camera);
    CallList(gVisualEffectsCloseList);
}

// There is room for one request: a second one before the next update replaces the first. The mode
// is left to the callers.
void Queue(std::int32_t id, BattleActor* current, BattleActor* attacker, BattleActor* target) {
    D().pendingId = id;
    D().pending = 1;
    D().current = current;
    D().attacker = attacker;
    D().target = target;
}

} // namespace

extern "C" {

VisualTables gVisualTables;
VisualDriver gVisualDriver;
BattleEvent* gBattleShownEvent;
const DisplayCommand* gVisualEffectsSetupList;
const DisplayCommand* gVisualEffectsCloseList;

void* BattleVis_Callback(int32_t command, SceneCamera* camera, int32_t argument) {
    switch (command) {
    case 0:
        BattleVis_Init();
        break;
    case 2:
        BattleVis_Update(camera);
        break;
    case 5:
        BattleVis_Draw(camera, argument);
        break;
    default:
        break;
    }
    return nullptr;
}

void BattleVis_Init(void) {
    VisualDriver& d = D();
    d.pendingId = 0;
    d.pending = 0;
    d.secondPending = 0;
    d.queueMode = 0;
    d.followUpArmed = 0;
    // Fills every byte with 0xFF, not with zero.
    std::memset(d.lights, 255, sizeof d.lights);
    BattleVis_InitModelTable();
    MoveVis_InstallPrograms();
    VisShape_InitPool();
    VisEmitter_InitPool();
    VisEffect_InitPool();
    BattleVis_ClearSlots();
}

// The order matters: old effects are ticked before the pending visuals run, so a new effect misses
// that tick, while emitters, effects and slots are updated afterwards and so take in what was
// started in this same update.
void BattleVis_Update(SceneCamera* camera) {
    VisEffect_TickAll();
    BattleVis_CaptureCamera(camera);
    BattleVis_RunPendingVisual();
    // Runs after the first visual, so a second visual queued by that one still starts in this
    // update.
    BattleVis_RunPendingSecond();
    VisEmitter_UpdateAll();
    VisEffect_UpdateAll();
    BattleVis_RunUpdateSlots(camera);
    if (Port_XcheckVisualOn() != 0) {
        std::uint32_t update = 0;
        std::uint32_t draw = 0;
        for (int i = 0; i < VISUAL_SLOTS; ++i) {
            // Bit i stands for slot i: routines in slots 0 and 2 give the mask 5.
            update |= (D().slots.update[i] != nullptr ? 1u : 0u) << i;
            draw |= (D().slots.draw[i] != nullptr ? 1u : 0u) << i;
        }
        // A script runs to its end within one call: none is ever running here.
        const std::uint32_t pending = (D().pending != 0 ? 1u : 0u) | (D().secondPending != 0 ? 2u : 0u);
        // Both requests were cleared above, so a pending bit here means that something queued a
        // new one later in this update.
        Port_XcheckVisualProbe(update, draw, 0, pending, static_cast<std::uint32_t>(VisEffect_CountInUse()),
                               static_cast<std::uint32_t>(VisEmitter_CountActive()));
    }
}

void BattleVis_Draw(SceneCamera* camera, int32_t subcode) {
    switch (subcode) {
    case 0:
        // Null when the frame's display-list memory has no room: the passes then write no matrix.
        D().matrixArea = Gfx_AllocDynamic(VISUAL_MATRIX_AREA_BYTES);
        // The count restarts with the new area.
        D().matrixCount = 0;
        break;
    case 3:
        DrawEffects(camera);
        break;
    default:
        break;
    }
}

// Leaves queueMode as the previous request set it; a caller that needs a certain mode sets it
// after this call.
void BattleVis_QueueVisual(int32_t id, BattleActor* actor, BattleActor* other) {
    Queue(id, actor, actor, other);
    D().stageFlag = 0;
}

void BattleVis_QueueMoveVisual(int32_t id, BattleActor* actor, BattleActor* other) {
    BattleVis_QueueVisual(id, actor, other);
    D().queueMode = 0;
}

// Mode 1 takes the visual's code1 through the indirect tables. The follow-up visual also arms its
// end visual, which BattleVis_StartFollowUp queues later.
void BattleVis_QueueIndirectVisual(int32_t id, BattleActor* actor, BattleActor* other) {
    BattleVis_QueueVisual(id, actor, other);
    D().queueMode = 1;
    if (id == VISUAL_FOLLOW_UP) {
        D().followUpArmed = 1;
    }
}

// The target becomes the current actor while the attacker stays the acting one, and mode 2 picks
// the entry's code2.
void BattleVis_QueueVisualOnTarget(int32_t id, BattleActor* actor, BattleActor* other) {
    Queue(id, other, actor, other);
    D().queueMode = 2;
    D().stageFlag = 1;
}

// Redirects the current actor without setting a request pending, so no visual starts from this
// call.
void BattleVis_SetTargetCurrent(int32_t /*a*/, int32_t /*b*/, BattleActor* other) {
    D().current = other;
    D().queueMode = 2;
    D().stageFlag = 1;
}

void BattleVis_QueueSpecialVisual(int32_t id, BattleActor* actor, BattleActor* other) {
    // The kind is the low three bits, so flags of 9 also count as kind 1. With that kind, visual
    // 45 is queued, 57 only redirects the current actor and 46 stops everything; without a shown
    // event any id is queued.
    const bool kindOne = gBattleShownEvent != nullptr && (gBattleShownEvent->pictureFlags & 7u) == 1u;
    if (!kindOne || std::find(std::begin(kKindOneVisuals), std::end(kKindOneVisuals), id) != std::end(kKindOneVisuals)) {
        BattleVis_QueueVisualOnTarget(id, actor, other);
    } else if (id == kKindOneTargetOnly) {
        BattleVis_SetTargetCurrent(0, 0, other);
    } else {
        StopAll();
    }
}

void BattleVis_QueueSecondVisual(int32_t id, BattleActor* actor) {
    D().secondId = id;
    D().secondPending = 1;
    // The current actor is shared with the first request, so with both queued before one update
    // the later call decides it for both.
    D().current = actor;
    if (id == VISUAL_FADE_RELEASE) {
        D().fadeRelease = 1;
    }
}

// The follow-up step reacts to exactly 1, while the slot reset takes any value but 0 as a full
// reset.
void BattleVis_Reset(int32_t all) {
    VisEmitter_ClearAll();
    VisEffect_ClearAll(all);
    BattleVis_ResetSlots(all);
    BattleVis_StartFollowUp(all);
}

void BattleVis_ResetSlots(int32_t all) {
    if (all != 0) {
        BattleVis_ClearSlotsAndPrograms();
    } else if (D().programFlag == 0) {
        BattleVis_ClearSlotsOnly();
    }
}

void BattleVis_StartFollowUp(int32_t n) {
    VisualDriver& d = D();
    // pendingId outlives the run of its visual, so this checks that the follow-up was still the
    // last first-visual request. Disarming afterwards queues the end visual once per arming.
    if (n == 1 && d.followUpArmed != 0 && d.queueMode == 1 && d.pendingId == VISUAL_FOLLOW_UP) {
        BattleVis_QueueSecondVisual(VISUAL_FOLLOW_UP_END, d.current);
        d.followUpArmed = 0;
    }
}

// Phase 1 sets the second request directly, so the current actor stays as it was, unlike in
// BattleVis_QueueSecondVisual.
void BattleVis_ResetForPhase(int32_t n) {
    if (n == 1) {
        VisEmitter_ClearAll();
        D().secondId = VISUAL_PHASE_END;
        D().secondPending = 1;
    } else {
        VisEffect_ReleasePhaseWaiters();
    }
}

void BattleVis_ClearSlots(void) {
    BattleVis_ClearSlotsOnly();
    D().programFlag = 0;
    D().hold = 0;
}

// Drops the routines without calling them, and leaves programFlag and hold alone;
// BattleVis_ClearSlots resets those two as well.
void BattleVis_ClearSlotsOnly(void) {
    D().slots = VisSlotTables{};
}

void BattleVis_ClearSlotsAndPrograms(void) {
    BattleVis_ClearSlots();
    MoveVis_ResetPrograms();
}

void BattleVis_RunPendingVisual(void) {
    VisualDriver& d = D();
    if (d.pending == 0) {
        return;
    }
    const VisualEntry* e = Entry(d.pendingId);
    if (e != nullptr) {
        const std::uint32_t word = e->code0;
        switch (d.queueMode) {
        case 0:
            // The list bit is tested first because a list number may itself contain 0x4000. So
            // 0x4003 runs code0 of entry 3 in indirect table 1, while 0x8003 is handed on as list
            // 3.
            if ((word & kListBit) == 0 && (word & kIndirectBit) != 0) {
                const VisualIndirectEntry* i = Indirect(1, word - kIndirectBit);
                if (i != nullptr) {
                    BattleVis_RunVisualCode(i->code0, d.pendingId);
                }
            } else {
                BattleVis_RunVisualCode(word, d.pendingId);
            }
            break;
        case 1: {
            // Here a plain word is an index too: 0x0003 means entry 3 of table 0, and 0x4003 entry
            // 3 of table 1.
            const VisualIndirectEntry* i =
                (word & kIndirectBit) != 0 ? Indirect(1, word - kIndirectBit) : Indirect(0, word);
            if (i != nullptr) {
                BattleVis_RunVisualCode(i->code1, d.pendingId);
            }
            break;
        }
        case 2:
            BattleVis_RunVisualCode(e->code2, d.pendingId);
            break;
        default:
            break;
        }
    }
    // Cleared even when the id or code named nothing, so a bad request is not retried. Clearing
    // after the run also drops a first request made by the visual itself.
    d.pending = 0;
}

// The queue mode plays no part: code0 is run as it stands, and an indirect word in it starts
// nothing.
void BattleVis_RunPendingSecond(void) {
    VisualDriver& d = D();
    if (d.secondPending == 0) {
        return;
    }
    if (const VisualEntry* e = Entry(d.secondId); e != nullptr) {
        BattleVis_RunVisualCode(e->code0, d.secondId);
    }
    d.secondPending = 0;
}

void BattleVis_RunVisualCode(uint32_t code, int32_t id) {
    if ((code & kListBit) == 0) {
        RunSingle(code, id);
        return;
    }
    // The low 15 bits number the list, so 0x8002 is list 2; a number past the table is dropped.
    const std::uint32_t n = code & 0x7FFFu;
    if (n < VISUAL_CODE_LISTS) {
        BattleVis_RunVisualList(gVisualTables.codeLists[n], id);
    }
}

void BattleVis_RunVisualList(const uint16_t* list, int32_t id) {
    // A list names single codes only: a list word inside one is not followed, so that no cycle of
    // the data can recurse.
    for (const uint16_t* c = list; c != nullptr && *c != 0; ++c) {
        if ((*c & kListBit) == 0) {
            RunSingle(*c, id);
        }
    }
}

void BattleVis_StartProgram(int32_t program, int32_t id) {
    if (program < 0 || program >= VISUAL_START_ROUTINES) {
        return;
    }
    // The start routine runs before the slot is chosen, so programs it starts itself take their
    // slots first.
    if (const VisualStartRoutine start = gVisualTables.start[program]; start != nullptr) {
        start(program, id);
    }
    VisSlotTables& s = D().slots;
    // After slot 7 next is 8, which wraps to 0 here. No free slot is looked for: an unfinished
    // program in the chosen slot is simply replaced.
    const std::uint8_t k = s.next < VISUAL_SLOTS ? s.next : 0;
    s.update[k] = gVisualTables.update[program];
    s.draw[k] = gVisualTables.draw[program];
    s.next = static_cast<std::uint8_t>(k + 1);
}

void BattleVis_RunUpdateSlots(SceneCamera* camera) {
    VisSlotTables& s = D().slots;
    for (int i = 0; i < VISUAL_SLOTS; ++i) {
        // A nonzero answer means the program has finished, and its draw routine goes with it. A
        // slot without an update routine keeps drawing until it is cleared or taken over.
        if (s.update[i] != nullptr && s.update[i](camera) != 0) {
            s.update[i] = nullptr;
            s.draw[i] = nullptr;
        }
    }
}

void BattleVis_RunDrawSlots(SceneCamera* camera, int32_t subcode) {
    VisSlotTables& s = D().slots;
    for (int i = 0; i < VISUAL_SLOTS; ++i) {
        if (s.draw[i] != nullptr) {
            s.draw[i](camera, subcode);
        }
    }
}

int32_t BattleVis_GetStageFlag(void) {
    return D().stageFlag;
}

int32_t BattleVis_GetHold(void) {
    return D().hold;
}

// The value holds until the next call here or until BattleVis_ClearSlots sets it back to 0.
void BattleVis_SetHold(int32_t hold) {
    D().hold = hold;
}

const uint16_t* BattleVis_CopyVisualAssetList(int32_t id) {
    const VisualEntry* e = Entry(id);
    const std::uint8_t* a = e != nullptr ? e->assets : nullptr;
    int n = 0;
    // Stops one entry early to leave room for the end mark. Bytes 5, 9 and the end byte become 5,
    // 9, 0xFFFF; an unknown id gives just 0xFFFF.
    for (; a != nullptr && n < VISUAL_ASSET_LIST_ENTRIES - 1 && a[n] != VISUAL_ASSET_LIST_END; ++n) {
        sAssetList[n] = a[n];
    }
    sAssetList[n] = 0xFFFF;
    return sAssetList;
}

void* gEffectModelTable[EFFECT_MODEL_ENTRIES];

// Widens the list once more, since the loader's end mark is a 32-bit -1 and not 0xFFFF. The models
// are entered separately by BattleVis_RegisterLoadedAssets.
void BattleVis_LoadVisualAssets(AnimRequest* loader, int32_t id) {
    const uint16_t* list = BattleVis_CopyVisualAssetList(id);
    int n = 0;
    for (; list[n] != 0xFFFF; ++n) {
        sAssetRequest[n] = list[n];
    }
    sAssetRequest[n] = -1;
    AnimRequest_Set(loader, sAssetRequest, sLoadedAssets);
    AnimRequest_Advance(loader);
}

void BattleVis_EnterAssetList(const ModelListRecord* records) {
    for (const ModelListRecord* r = records; r != nullptr && r->kind != 0; ++r) {
        // The record's value is the table index; one past the table is skipped, and a later record
        // with the same value replaces the earlier one.
        if (r->value < EFFECT_MODEL_ENTRIES) {
            gEffectModelTable[r->value] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(r->address));
        }
    }
}

void BattleVis_RegisterLoadedAssets(AnimRequest* loader) {
    AnimRequest_ClearReady(loader);
    // The loader's answers are an array of record lists ended by a null pointer.
    for (void** lists = loader->out; lists != nullptr && *lists != nullptr; ++lists) {
        BattleVis_EnterAssetList(static_cast<const ModelListRecord*>(*lists));
    }
}

void BattleVis_InitModelTable(void) {
    // Emptied first so that no pointer from an earlier scene remains beside the models of list
    // entry 0.
    std::fill(std::begin(gEffectModelTable), std::end(gEffectModelTable), nullptr);
    BattleVis_EnterAssetList(ModelList_LoadEntryNow(0));
}

} // extern "C"
