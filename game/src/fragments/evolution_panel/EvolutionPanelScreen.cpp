// The evolution and move-learning panel: opening, the target and its first animation, the state
// machine with its yes/no boxes and forget list, evolving, and the drawing.
//
//   1. Model view
//   2. Target
//   3. Boxes
//   4. States
//   5. Drawing

#include "game/fragments/evolution_panel/EvolutionPanel.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/LumoSound.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/CartlinkData.h"
#include "game/core/AssetArchive.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Utilities.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kTag = GAME_TAG('E', 'V', 'O', 'V');
constexpr std::int32_t kTargetTag = GAME_TAG('E', 'X', 'C', 'L');
constexpr std::int32_t kTexts = 69;
constexpr std::int32_t kPromptImages = 53;
constexpr std::int32_t kFrameImages = 58;
constexpr std::int32_t kViewW = 208;
constexpr std::int32_t kViewH = 141;
constexpr std::uint8_t kSettle = 3;
constexpr std::int32_t kTextBytes = 256;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;

// The numbers matter beyond naming: kStateText is indexed by them, and EvoPanel_Draw tests ranges.
// kMorph to kGlow get the waving white picture, and from kLearned upwards the messages use the
// current nickname. A new state has to respect both ranges and needs its own table entry.
enum : std::uint32_t {
    kWait = 0,
    kMorph = 1,
    kPause = 2,
    kGlow = 3,
    kResult = 4,
    kArrived = 5,
    kLearned = 6,
    kTrying = 7,
    kFull = 8,
    kForgetAsk = 9,
    kNotLearned = 10,
    kStopAsk = 11,
    kGen1Ask = 12,
    kWhich = 13,
    kConfirm = 14,
};

// The message of each state; -1 none.
constexpr std::int8_t kStateText[15] = {-1, 6, 6, 6, -1, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// ---- 1. Model view -----------------------------------------------------------------------------

ModelLoader* sLoader;
// Allocated in EvoPanel_Init, handed to LumoSound_Start in EvoPanel_Open and returned to the pool
// in EvoPanel_Free. Finish stops the sound, so the buffer has to outlive the panel's open period.
void* sSoundBuffer;

void RealShow(const MonRecord* mon) {
    if (gEvoPanel != nullptr && gEvoPanel->view != nullptr) {
        ModelView_ShowCreature(gEvoPanel->view, mon);
    }
}

// A null result means there is no picture to show; EvoPanel_Draw then still draws the frames and
// the message but leaves the picture out.
void* RealRender(void) {
    ModelView* view = gEvoPanel != nullptr ? gEvoPanel->view : nullptr;
    if (view == nullptr) {
        return nullptr;
    }
    ModelView_Update(view);
    return ModelView_Draw(view);
}

// Loads animation n but leaves it standing at speed 0, so the caller decides when it moves. Evolve
// relies on this: the new model stays still through the glow until Glow sets the speed. The spin
// flag is cleared so that the view no longer turns the model.
void RealStartAnimation(std::int32_t n) {
    ModelView* view = gEvoPanel != nullptr ? gEvoPanel->view : nullptr;
    if (view == nullptr || view->object == nullptr) {
        return;
    }
    Obj_LoadAnimation(view->loader, view->object, n);
    view->object->animSpeed = 0;
    view->viewFlags = static_cast<std::uint8_t>(view->viewFlags & ~MODEL_VIEW_SPIN);
}

// The frame number sits above the low 16 bits of animTime. With 30 frames the last is 29, so the
// animation counts as ended once animTime reaches 29 << 16. Without a view, object or record the
// answer is 1, because Result waits for the end and would otherwise never go on.
std::int32_t RealAnimationEnded(void) {
    ModelView* view = gEvoPanel != nullptr ? gEvoPanel->view : nullptr;
    if (view == nullptr || view->object == nullptr || view->object->animRecord == nullptr) {
        return 1;
    }
    const std::int32_t last =
        Anim_GetFrameCount(static_cast<const AnimRecord*>(view->object->animRecord)) - 1;
    return (view->object->animTime >> 16) >= last ? 1 : 0;
}

void RealSetAnimSpeed(std::int32_t speed) {
    ModelView* view = gEvoPanel != nullptr ? gEvoPanel->view : nullptr;
    if (view != nullptr && view->object != nullptr) {
        view->object->animSpeed = speed;
    }
}

// The whole archive is held while the byte is read; the caller closes it.
AssetArchive* sModelArchive;

// On a null return *size is left untouched, so the caller has to preset it. The archive can still
// be open then, when n is past its last entry, which is why Evo_FindTarget closes it by looking at
// sModelArchive and not at the returned pointer.
const std::uint8_t* RealLoadModelEntry(std::uint32_t n, std::uint32_t* size) {
    const std::uint32_t offset = RomAssetTable_GetOffset(0);
    sModelArchive = offset != 0 ? AssetArchive_Open(offset, 0, 0, 0) : nullptr;
    if (sModelArchive == nullptr || n >= sModelArchive->count) {
        return nullptr;
    }
    *size = sModelArchive->entries[n].size;
    return static_cast<const std::uint8_t*>(AssetArchive_LoadEntry(sModelArchive, n));
}

const EvoView kRealView{RealShow,           RealRender,       RealStartAnimation,
                        RealAnimationEnded, RealSetAnimSpeed, RealLoadModelEntry};
// Everything the panel does with the model goes through this table. EvoPanel_Init also compares it
// with kRealView to decide whether a loader and a model view are created.
const EvoView* sView = &kRealView;

// ---- helpers -----------------------------------------------------------------------------------

std::int32_t Fps() {
    return Video_GetFramesPerSecond();
}

void Cue(std::uint32_t cue) {
    Sound_PlayCue(static_cast<std::int32_t>(cue));
}

std::uint16_t Pressed() {
    return gPadStates[0].pressed;
}

// Accepts a name field that is full and has no terminator. At most size - 1 bytes are copied and
// the end is always written, so size must be at least 1; a buffer one byte longer than the field
// holds any name uncut.
void NameOf(char* out, std::size_t size, const std::uint8_t* name, std::size_t length) {
    const std::size_t n = std::min(size - 1, strnlen(reinterpret_cast<const char*>(name), length));
    std::memcpy(out, name, n);
    out[n] = '\0';
}

// Asks for a confirmation when the check was requested at opening, the creature is
// first-generation compatible and the move number is 166 or more. Move 165 therefore passes
// without a question and move 166 brings one.
bool NeedsGen1Confirm(const EvoPanel* p) {
    return p->firstGenCheck != 0 && LabLib_IsFirstGenCompatible(p->mon) != 0 && p->moveToLearn >= 166;
}

bool FourMoves(const EvoPanel* p) {
    return Mon_CountMoves(p->mon) >= 4;
}

// kLearned teaches the move as soon as it is entered, so it is chosen only when a slot is free and
// no confirmation is due. Both other cases go through kTrying, which sorts them out again.
std::uint32_t AfterMoveFound(const EvoPanel* p) {
    return FourMoves(p) || NeedsGen1Confirm(p) ? kTrying : kLearned;
}

// Has to follow each new nonzero moveToLearn, because EvoPanel_Draw passes the stored text to the
// messages and does not look at the move number.
void BuildMoveText(EvoPanel* p) {
    Move_FormatColoured(p->moveText, p->moveToLearn);
}

// Parks the machine in kWait, which shows no message; EvoPanel_Update counts the timer down and
// then enters next. The step is set back to 1 because Pause may have left it at -1 or at a larger
// value, and a negative step would keep the wait from ending.
void Wait(EvoPanel* p, std::uint32_t next, std::int16_t timer) {
    p->state = kWait;
    p->next = next;
    p->timer = timer;
    p->step = 1;
}

std::int16_t W() {
    return gLabWidgetSteps;
}

// Closes the panel's widget and tells the owner. EvoPanel_Update cleared visible once the panel
// had settled, so it is set again for the closing. Memory stays allocated until EvoPanel_Free.
void Finish(EvoPanel* p) {
    Cue(p->cueSelect);
    LumoSound_Stop();
    LabWidgetSlot* slot = LabLib_CloseWidget(p->slotIndex, 0);
    slot->visible = 1;
    if (p->onFinished != nullptr) {
        p->onFinished();
    }
}

// ---- 3. Boxes ----------------------------------------------------------------------------------

void YesNoInput(void);
void YesNoDraw(void);
void MoveListInput(void);
void MoveListDraw(void);

void KeyRepeatRestarted(void) {
    LabLib_ResetKeyRepeat();
}

// Close callback of the yes/no box. After a "no" to the confirmation it gives input back to the
// forget list, which MoveListInput had switched off, so the list does not react while the box
// above it is still open.
void YesNoClosed(void) {
    EvoPanel* p = gEvoPanel;
    if (p != nullptr && p->yesNo.reopenList != 0) {
        p->yesNo.reopenList = 0;
        gLabWidgets[p->listSlot].updateOn = 1;
    }
}

// Places the box low for where 0 and higher for any other value, which is used for the
// confirmation over the forget list. A push can yield an index that is no real slot, hence the
// check before gLabWidgets is indexed. Restarting settleFrames makes the panel draw its frames
// again for a few frames.
void PushYesNoAt(EvoPanel* p, std::int32_t where) {
    YesNo_Init(&p->yesNo);
    const bool bottom = where == 0;
    p->yesNoSlot = LabLib_PushWidget(
        &p->yesNo.selector, LAB_WIDGET_MENU, static_cast<std::int16_t>(p->ox + 528),
        static_cast<std::int16_t>(p->oy + (bottom ? 442 : 345)), bottom ? 8 : 2, 1, p->colour[0],
        p->colour[1], p->colour[2], YesNoInput, YesNoDraw, KeyRepeatRestarted, YesNoClosed, 1, 2);
    if (p->yesNoSlot < LAB_WIDGET_SLOTS) {
        p->yesNo.slot = &gLabWidgets[p->yesNoSlot];
    }
    p->settleFrames = kSettle;
}

// Another box in place of the open one, without its closing animation.
void ReplaceYesNo(EvoPanel* p, std::int32_t where) {
    if (p->yesNoSlot < LAB_WIDGET_SLOTS) {
        gLabWidgets[p->yesNoSlot].state = LAB_WIDGET_FREE;
    }
    PushYesNoAt(p, where);
}

void CloseYesNo(EvoPanel* p) {
    if (p->yesNoSlot < LAB_WIDGET_SLOTS) {
        LabLib_CloseWidget(p->yesNoSlot, 0);
    }
}

// The list covers the right part of the model picture: it starts at ox + 339, and EvoPanel_Draw
// cuts the picture to 98 pixels from ox + 241, which ends exactly there. Moving the list means
// changing that width too.
void OpenMoveList(EvoPanel* p) {
    MoveSelect_Init(&p->forgetList, p->mon, p->ox, p->oy);
    p->listSlot =
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, static_cast<std::int16_t>(p->ox + 339),
                          static_cast<std::int16_t>(p->oy + 152), 0, 1, p->colour[0], p->colour[1],
                          p->colour[2], MoveListInput, MoveListDraw, KeyRepeatRestarted, LabLib_NoOp, 1, 1);
    if (p->listSlot < LAB_WIDGET_SLOTS) {
        LabWidgetSlot& s = gLabWidgets[p->listSlot];
        s.target.w = 190;
        s.target.h = 197;
        p->forgetList.slot = &s;
    }
    p->settleFrames = kSettle;
}

void CloseMoveList(EvoPanel* p) {
    if (p->listSlot < LAB_WIDGET_SLOTS) {
        LabLib_CloseWidget(p->listSlot, 0);
    }
}

void YesNoInput(void) {
    EvoPanel* p = gEvoPanel;
    if (p == nullptr) {
        return;
    }
    const std::uint16_t dpad = LabLib_ReadDpadRepeat();
    if ((dpad & (kUp | kDown)) != 0) {
        LabLib_CycleOption(&p->yesNo.selector.current, 2, nullptr);
    }
    const std::uint16_t pressed = Pressed();
    // B counts as "no" wherever the cursor stands. If A on "yes" and B arrive in the same frame,
    // "yes" wins because it is handled first.
    const bool yes = (pressed & kA) != 0 && p->yesNo.selector.current == 0;
    const bool no = ((pressed & kA) != 0 && p->yesNo.selector.current != 0) || (pressed & kB) != 0;
    if (!yes && !no) {
        return;
    }
    // The question has to be saved before Wait overwrites the state with kWait. Each branch below
    // then replaces next. If the state was already kWait, no branch matches and the wait simply
    // starts again towards the same next state.
    const std::uint32_t asked = p->state;
    Wait(p, p->next, W());
    if (yes) {
        Cue(asked == kStopAsk ? 334 : p->cueSelect);
        switch (asked) {
        case kForgetAsk:
            // This question is reached with four moves known. The generation question, if due,
            // comes before the choice of a move to forget, and a "yes" there leads on to the same
            // list.
            if (NeedsGen1Confirm(p)) {
                p->next = kGen1Ask;
                ReplaceYesNo(p, 0);
            } else {
                p->next = kWhich;
                CloseYesNo(p);
                OpenMoveList(p);
            }
            break;
        case kStopAsk:
            p->next = kNotLearned;
            CloseYesNo(p);
            break;
        case kGen1Ask:
            CloseYesNo(p);
            // A creature with a free slot can get here too, straight from kTrying; it needs no
            // list and learns the move at once.
            if (FourMoves(p)) {
                p->next = kWhich;
                OpenMoveList(p);
            } else {
                p->next = kLearned;
            }
            break;
        case kConfirm:
            p->next = kLearned;
            CloseYesNo(p);
            CloseMoveList(p);
            break;
        default:
            break;
        }
        return;
    }
    Cue(p->cueCancel);
    switch (asked) {
    case kForgetAsk:
        p->next = kStopAsk;
        ReplaceYesNo(p, 0);
        break;
    case kStopAsk:
        // Declining to give up leads back to kTrying, so the whole round of questions starts over.
        p->next = kTrying;
        CloseYesNo(p);
        break;
    case kGen1Ask:
        // With four moves known, a "no" still has to pass the question about giving up. With a
        // free slot the move is dropped directly.
        if (FourMoves(p)) {
            p->next = kStopAsk;
            ReplaceYesNo(p, 0);
        } else {
            p->next = kNotLearned;
            CloseYesNo(p);
        }
        break;
    case kConfirm:
        p->next = kWhich;
        // Set before the box is closed so that YesNoClosed finds it whenever the callback runs.
        // The list itself was never closed and keeps its cursor.
        p->yesNo.reopenList = 1;
        CloseYesNo(p);
        break;
    default:
        break;
    }
}

void YesNoDraw(void) {
    EvoPanel* p = gEvoPanel;
    if (p != nullptr && p->yesNo.slot != nullptr) {
        OptionList_Draw(p->yesNo.slot, &p->yesNo.selector);
    }
}

void MoveListInput(void) {
    EvoPanel* p = gEvoPanel;
    // An empty list must stop here, since the cursor arithmetic below divides by count.
    if (p == nullptr || p->forgetList.count == 0) {
        return;
    }
    MoveSelect& list = p->forgetList;
    const std::uint16_t dpad = LabLib_ReadDpadRepeat();
    if ((dpad & kUp) != 0) {
        // Adding count before subtracting 1 keeps the value from going negative: from row 0 of 4,
        // up gives (0 + 4 - 1) % 4 = 3.
        list.cursor = static_cast<std::int16_t>((list.cursor + list.count - 1) % list.count);
    } else if ((dpad & kDown) != 0) {
        list.cursor = static_cast<std::int16_t>((list.cursor + 1) % list.count);
    }
    const std::uint16_t pressed = Pressed();
    if ((pressed & kA) != 0) {
        Cue(p->cueSelect);
        // The list stays open under the confirmation box but must not take the same buttons, so
        // its updates are switched off until YesNoClosed turns them on again.
        if (list.slot != nullptr) {
            list.slot->updateOn = 0;
        }
        // The chosen row is left in the shared index before the confirmation is asked; the later
        // Mon_LearnMove call in Enter is passed just the record and the move number.
        gLabPcMoveIndex = static_cast<std::uint8_t>(list.cursor);
        Wait(p, kConfirm, W());
        PushYesNoAt(p, 1);
    } else if ((pressed & kB) != 0) {
        Cue(p->cueCancel);
        CloseMoveList(p);
        Wait(p, kStopAsk, W());
        PushYesNoAt(p, 0);
    }
}

void MoveListDraw(void) {
    if (gEvoPanel != nullptr) {
        MoveList_Draw(&gEvoPanel->forgetList);
    }
}

// ---- 4. States ---------------------------------------------------------------------------------

void ClearWave(EvoPanel* p) {
    // Zero amplitude draws the rows straight, and zero phase lets a later morph begin from the
    // same point.
    p->waveAmp = 0;
    p->wavePhase = 0;
    p->wavePhaseStep = 0;
}

// Runs the one-time work of a state when a wait ends. Changes that assign p->state directly skip
// it on purpose: when Pause returns to kMorph, the timer must keep its place and the music must
// not start again. Teaching the move also belongs here, so that it happens once per entry and not
// on every update.
void Enter(EvoPanel* p, std::uint32_t state) {
    p->state = state;
    switch (state) {
    case kMorph:
        p->timer = p->morphFrames;
        p->step = 1;
        Sound_PlayMusic(48);
        Sound_PlayCue(325);
        break;
    case kArrived:
        p->timer = static_cast<std::int16_t>(Fps() / 5);
        Sound_PlayCue(148);
        break;
    case kLearned:
        Mon_LearnMove(p->mon, p->moveToLearn);
        Sound_PlayMusic(50);
        break;
    default:
        break;
    }
}

void Evolve(EvoPanel* p) {
    MonRecord* mon = p->mon;
    // Taken before the statistics are recalculated, so the creature keeps the damage it had: 20 of
    // 50 HP with a new maximum of 60 becomes 20 + 60 - 50 = 30.
    const std::uint16_t oldMax = mon->maxHp;
    char nick[sizeof mon->nickname + 1];
    NameOf(nick, sizeof nick, mon->nickname, sizeof mon->nickname);
    const char* oldName = Species_GetName(mon->species);
    // A nickname equal to the old species name is treated as no nickname and follows the species;
    // any other stays. The comparison has to come before the species changes. The field is zeroed
    // first so that a shorter new name leaves no old letters behind.
    if (oldName != nullptr && String_Compare(nick, oldName) == 0) {
        const char* newName = Species_GetName(p->target);
        std::memset(mon->nickname, 0, sizeof mon->nickname);
        if (newName != nullptr) {
            std::memcpy(mon->nickname, newName, strnlen(newName, sizeof mon->nickname));
        }
    }
    mon->species = p->target;
    Mon_RecalcLevelAndStats(mon);
    mon->hp = static_cast<std::uint16_t>(mon->hp + mon->maxHp - oldMax);
    // Marks the evolution as done. Otherwise NextMove would start another morph after the last
    // move. The move search below starts afresh because the record now has its new species.
    p->target = 0;
    p->moveToLearn = static_cast<std::uint8_t>(Learnset_FirstMove(&p->learnCursor, mon, p->port));
    if (p->moveToLearn != 0) {
        BuildMoveText(p);
    }
    if (p->kind == EVO_KIND_EXCHANGE) {
        // Species numbers, compared after the change and therefore naming the evolved form. For
        // these an exchange uses up the held item; other species keep theirs.
        for (const std::uint8_t held : {186, 199, 208, 230, 212, 233}) {
            if (mon->species == held) {
                mon->heldItem = 0;
            }
        }
    }
    Video_WaitUntilReady();
    sView->show(mon);
    sView->startAnimation(p->targetAnim);
    p->state = kGlow;
    p->timer = p->glowFrames;
    p->step = 1;
    p->flags |= EVO_EVOLVED;
}

// Further moves come first, then an evolution still pending, and then the end. On a level-up this
// runs the old species' moves before the morph. After Evolve has cleared the target, the same
// function leads to Finish.
void NextMove(EvoPanel* p) {
    p->moveToLearn = static_cast<std::uint8_t>(Learnset_NextMove(&p->learnCursor, p->mon, p->port));
    if (p->moveToLearn != 0) {
        BuildMoveText(p);
        Wait(p, AfterMoveFound(p), W());
        Cue(p->cueSelect);
    } else if (p->target != 0) {
        Cue(p->cueSelect);
        Wait(p, kMorph, static_cast<std::int16_t>(Fps() / 2));
    } else {
        Finish(p);
    }
}

void Morph(EvoPanel* p) {
    p->timer = static_cast<std::int16_t>(p->timer - p->step);
    // Amplitude grows from 0 to 240 and the phase step from 1280 to 4096 as the timer falls to 0.
    // Glow starts from those end values and runs them back, so the wave does not jump when the
    // model is exchanged.
    p->waveAmp = static_cast<std::int16_t>((p->morphFrames - p->timer) * 240 / p->morphFrames);
    p->wavePhaseStep = static_cast<std::uint16_t>(4096 - p->timer * 2816 / p->morphFrames);
    p->wavePhase = static_cast<std::uint16_t>(p->wavePhase + p->phaseSpeed);
    // The timer is tested for equality, so the first leg has to run in steps of 1. At 60 frames a
    // second it goes from 600 to 540 and pauses. On the way back from the pause the first update
    // has already moved it to 531, or to 541 after a cancel, so the pause is not entered twice.
    if (p->timer == p->morphFrames - p->firstLeg) {
        p->state = kPause;
        p->timer = p->pauseFrames;
    } else if (p->timer <= 0) {
        // Reached when a cancelled morph has run backwards to its starting value; the wave is flat
        // again and the creature is unchanged. A normal morph is already below this value after
        // its first update.
        Evolve(p);
    } else if (p->timer >= p->morphFrames) {
        p->state = kResult;
        p->timer = p->resultFrames;
        p->step = 1;
        ClearWave(p);
    }
}

void Pause(EvoPanel* p) {
    p->wavePhase = static_cast<std::uint16_t>(p->wavePhase + p->phaseSpeed);
    const std::uint16_t pressed = Pressed();
    // Checked before A, so pressing both cancels. The step of -1 makes Morph count up and unwind
    // the wave over the length of the first leg.
    if ((p->flags & EVO_CAN_CANCEL) != 0 && (pressed & kB) != 0) {
        p->state = kMorph;
        p->timer = static_cast<std::int16_t>(p->morphFrames - p->firstLeg);
        p->step = -1;
        p->flags |= EVO_CANCELLED;
        Sound_PlayCue(335);
        Sound_StopMusic(30);
        return;
    }
    p->timer = static_cast<std::int16_t>(p->timer - p->step);
    if (p->timer <= 0 || (pressed & kA) != 0) {
        p->state = kMorph;
        p->timer = static_cast<std::int16_t>(p->morphFrames - p->firstLeg);
        // Picks a step that ends the rest of the morph in about glowFrames updates: at 60 frames a
        // second, 540 / 60 = 9, and 540 falls to 0 in 60 updates.
        p->step = static_cast<std::int8_t>(p->timer / p->glowFrames);
    }
}

void Glow(EvoPanel* p) {
    p->timer = static_cast<std::int16_t>(p->timer - p->step);
    p->waveAmp = static_cast<std::int16_t>(p->timer * 240 / p->glowFrames);
    p->wavePhaseStep = static_cast<std::uint16_t>(1280 + p->timer * 2816 / p->glowFrames);
    p->wavePhase = static_cast<std::uint16_t>(p->wavePhase + p->phaseSpeed);
    // Exact matches work because the step is 1 here, and each fires once as long as glowFrames is
    // above 25. Counting down, the music is told to stop at 25, ten updates before the creature's
    // sound at 15.
    if (p->timer == 15) {
        LumoSound_PlayEffect(p->mon->species);
    } else if (p->timer == 25) {
        Sound_StopMusic(30);
    }
    if (p->timer <= 0) {
        p->state = kResult;
        p->timer = p->resultFrames;
        p->step = 1;
        ClearWave(p);
        sView->setAnimSpeed(0x10000);
        Sound_PlayMusic(49);
    }
}

void Result(EvoPanel* p) {
    const bool evolved = (p->flags & EVO_EVOLVED) != 0;
    // When the arrival animation ends, animation 1 takes over. The flag keeps this from happening
    // again each time that one ends, and also releases the wait below.
    if (evolved && (p->flags & EVO_ANIM_ENDED) == 0 && sView->animationEnded() != 0) {
        sView->startAnimation(1);
        sView->setAnimSpeed(0x10000);
        p->flags |= EVO_ANIM_ENDED;
    }
    if (p->timer > 0) {
        --p->timer;
        return;
    }
    if (evolved && (p->flags & EVO_ANIM_ENDED) == 0) {
        return;
    }
    const std::uint16_t pressed = Pressed();
    // With a move waiting, B does nothing, so a new move cannot be skipped by closing the panel.
    // After a cancel or without a move, A and B both finish.
    if (evolved && p->moveToLearn != 0) {
        if ((pressed & kA) != 0) {
            Cue(p->cueSelect);
            Wait(p, AfterMoveFound(p), static_cast<std::int16_t>(Fps() / 2));
            Sound_PlayMusic(8);
        }
    } else if ((pressed & (kA | kB)) != 0) {
        Finish(p);
        Sound_PlayMusic(8);
    }
}

} // namespace

// The one panel. The widget callbacks take no arguments and find their data here. It is null
// before EvoPanel_Init, after EvoPanel_Free and when the allocation failed, so the callbacks test
// it first.
EvoPanel* gEvoPanel;

extern "C" {

void EvoPanel_SetViewForTests(const EvoView* view) {
    // Has to be set before EvoPanel_Init, which creates the real loader and view only while the
    // real table is in place. Null restores that table.
    sView = view != nullptr ? view : &kRealView;
}

// ---- 2. Target ---------------------------------------------------------------------------------

void Evo_FindTarget(uint32_t kind, const MonRecord* mon, int32_t port) {
    EvoPanel* p = gEvoPanel;
    if (p == nullptr) {
        return;
    }
    std::int32_t target = 0;
    switch (kind) {
    case 0:
        target = Evo_CheckTrade(mon, port);
        break;
    case 1:
        target = Evo_CheckLevel(mon, 1);
        break;
    case 2:
        target = Evo_ItemTargetKind2(mon->species);
        break;
    case 3:
        target = Evo_ItemTargetKind3(mon->species);
        break;
    case 4:
        target = Evo_ItemTargetKind4(mon->species);
        break;
    case 5:
        target = Evo_ItemTargetKind5(mon->species);
        break;
    case 6:
        target = Evo_ItemTargetKind6(mon->species);
        break;
    case 7:
        target = Evo_ItemTargetKind7(mon->species);
        break;
    default:
        break;
    }
    // Kinds 0 and 1 overwrite the target even with 0, whereas an item kind that finds nothing
    // leaves an earlier target standing.
    if (kind <= 1 || target != 0) {
        p->target = static_cast<std::uint8_t>(target);
    }
    // Also guards the index below: model entries count from 0 and species from 1, so target 0
    // would wrap around.
    if (p->target == 0) {
        return;
    }
    Heap_PushTag(kTargetTag);
    std::uint32_t size = 0;
    const std::uint8_t* entry = sView->loadModelEntry(static_cast<std::uint32_t>(p->target - 1), &size);
    // A short entry holds no animation number: the model keeps the current one.
    p->targetAnim = entry != nullptr && size > EVO_TARGET_ANIM_BYTE ? entry[EVO_TARGET_ANIM_BYTE] : 0;
    if (sModelArchive != nullptr) {
        AssetArchive_Close(sModelArchive);
        sModelArchive = nullptr;
    }
    Heap_PopTag(kTargetTag);
}

void EvoPanel_Init(void) {
    // The tag stays pushed until EvoPanel_Free, even when the allocation below fails, so each call
    // needs one matching EvoPanel_Free.
    Heap_PushTag(kTag);
    auto* p = static_cast<EvoPanel*>(Pool_AllocSystem(sizeof(EvoPanel)));
    if (p == nullptr) {
        std::fprintf(stderr, "[evolution] no room for the panel: it does not open\n");
        return;
    }
    std::memset(p, 0, sizeof *p);
    gEvoPanel = p;
    Message_LoadGroup(kTexts);
    Image_LoadGroup(kPromptImages);
    Image_LoadGroup(kFrameImages);
    // Durations are counted in frames and derived from the frame rate. At 60 a second the morph
    // has 600 frames, the first leg 60, the pause 300, and the phase moves by 245760 / 60 = 4096
    // per frame, which wraps the 16-bit angle 3.75 times a second at any rate.
    const std::int32_t fps = Fps();
    p->morphFrames = static_cast<std::int16_t>(fps * 10);
    p->firstLeg = static_cast<std::int16_t>(fps);
    p->pauseFrames = static_cast<std::int16_t>(fps * 5);
    p->glowFrames = static_cast<std::int16_t>(fps);
    p->resultFrames = static_cast<std::int16_t>(fps);
    p->phaseSpeed = static_cast<std::uint16_t>(std::lround(245760.0 / fps));
    // The zeroed structure would otherwise name slot 0, which is a real slot that may belong to
    // another widget.
    p->yesNoSlot = LAB_WIDGET_NONE;
    p->listSlot = LAB_WIDGET_NONE;
    p->slotIndex = LAB_WIDGET_NONE;
    if (sView == &kRealView) {
        // Uses the storage screen's loader if there is one and creates its own otherwise.
        sLoader = gLabPcModelLoader != nullptr ? gLabPcModelLoader : ModelLoader_Create(1);
        p->view = sLoader != nullptr ? ModelView_Create(sLoader, kViewW, kViewH) : nullptr;
        if (p->view != nullptr) {
            ModelView_SetDrawCallback(p->view, LabLib_ModelViewBackground);
        }
    }
    sSoundBuffer = Pool_AllocSystem(LUMO_SOUND_BUFFER_BYTES);
}

void EvoPanel_Free(void) {
    if (sSoundBuffer != nullptr) {
        Pool_FreeSystem(sSoundBuffer);
        sSoundBuffer = nullptr;
    }
    if (gEvoPanel != nullptr) {
        Pool_FreeSystem(gEvoPanel);
        gEvoPanel = nullptr;
    }
    Heap_PopTag(kTag);
}

int32_t EvoPanel_Open(uint32_t kind, MonRecord* mon, int32_t port, uint32_t firstGenCheck,
                      LabCallback onOpened, LabCallback onClosed, LabCallback onFinished, uint8_t openDelay) {
    // Returns the target species, or 0 when there is none or the panel could not open. The record
    // is kept by pointer and changed in place, so it has to stay valid until the panel is
    // finished.
    EvoPanel* p = gEvoPanel;
    if (p == nullptr || mon == nullptr) {
        return 0;
    }
    sView->show(mon);
    LumoSound_Start(sSoundBuffer);
    const bool exchange = kind == EVO_KIND_EXCHANGE;
    p->ox = static_cast<std::int8_t>(exchange ? -26 : 8);
    p->oy = static_cast<std::int8_t>(exchange ? -57 : 0);
    const std::uint8_t exchangeColour[3] = {230, 255, 240};
    const std::uint8_t otherColour[3] = {220, 220, 180};
    std::memcpy(p->colour, exchange ? exchangeColour : otherColour, 3);
    p->cueSelect = exchange ? 2 : 71;
    p->cueCancel = exchange ? 3 : 72;
    p->slotIndex =
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, static_cast<std::int16_t>(p->ox + 159),
                          static_cast<std::int16_t>(p->oy + 146), 0, 2, p->colour[0], p->colour[1],
                          p->colour[2], EvoPanel_Update, EvoPanel_Draw, onOpened, onClosed, openDelay, 0);
    if (p->slotIndex < LAB_WIDGET_SLOTS) {
        p->slot = &gLabWidgets[p->slotIndex];
        p->slot->target.w = 376;
        p->slot->target.h = 303;
    }
    p->kind = kind;
    p->mon = mon;
    p->port = static_cast<std::int8_t>(port);
    p->firstGenCheck = firstGenCheck;
    p->onFinished = onFinished;
    // Copied now because Evolve may replace the nickname, while the messages of the evolution
    // still need the old one.
    NameOf(p->nameAtOpen, sizeof p->nameAtOpen, mon->nickname, sizeof mon->nickname);
    char trainer[32] = {};
    Cartlink_GetTrainerName(port, trainer);
    NameOf(p->trainerName, sizeof p->trainerName, reinterpret_cast<const std::uint8_t*>(trainer),
           sizeof trainer);
    Evo_FindTarget(kind, mon, port);
    p->settleFrames = kSettle;
    p->flags = 0;
    // The morph is the default. A level-up with a move to learn teaches first and leaves the morph
    // to NextMove; an exchange without a target just announces the arrival.
    p->next = kMorph;
    if (kind == EVO_KIND_LEVEL_UP) {
        p->flags = EVO_CAN_CANCEL;
        p->moveToLearn = static_cast<std::uint8_t>(Learnset_FirstMove(&p->learnCursor, mon, port));
        if (p->moveToLearn != 0) {
            BuildMoveText(p);
            p->next = AfterMoveFound(p);
        }
    } else if (exchange && p->target == 0) {
        p->next = kArrived;
    }
    p->state = kWait;
    p->timer = static_cast<std::int16_t>(Fps() / 2);
    p->step = 1;
    ClearWave(p);
    p->promptStep = 0;
    LabLib_InitBackgroundPulse();
    return p->target;
}

const char* EvoPanel_GetName(void) {
    return gEvoPanel != nullptr ? gEvoPanel->nameAtOpen : "";
}

void EvoPanel_Update(void) {
    EvoPanel* p = gEvoPanel;
    if (p == nullptr) {
        return;
    }
    // While the panel's own widget is the only busy one, the state machine is held for a few
    // frames so that the frames are drawn, and then the slot is hidden. With another number of
    // busy widgets the states go on, so a wait keeps counting while a box is open.
    if (p->settleFrames > 0 && LabLib_CountBusyWidgets() == 1) {
        if (--p->settleFrames == 0 && p->slot != nullptr) {
            p->slot->visible = 0;
        }
        return;
    }
    const std::uint16_t pressed = Pressed();
    switch (p->state) {
    case kWait:
        p->timer = static_cast<std::int16_t>(p->timer - p->step);
        if (p->timer <= 0) {
            Enter(p, p->next);
        }
        break;
    case kMorph:
        Morph(p);
        break;
    case kPause:
        Pause(p);
        break;
    case kGlow:
        Glow(p);
        break;
    case kResult:
        Result(p);
        break;
    case kArrived:
        // Presses are ignored for the first fifth of a second, 12 frames at 60 a second.
        if (p->timer > 0) {
            --p->timer;
        } else if ((pressed & (kA | kB)) != 0) {
            Finish(p);
        }
        break;
    case kLearned:
        if ((pressed & kA) != 0) {
            Sound_PlayMusic(8);
            NextMove(p);
        }
        break;
    case kTrying:
        if ((pressed & kA) != 0) {
            Cue(p->cueSelect);
            if (FourMoves(p)) {
                Wait(p, kFull, W());
            } else {
                // kTrying is entered with four moves or with a confirmation due, so a free slot
                // here means that the generation question is the one left to ask.
                Wait(p, kGen1Ask, W());
                PushYesNoAt(p, 0);
            }
        }
        break;
    case kFull:
        if ((pressed & kA) != 0) {
            Cue(p->cueSelect);
            Wait(p, kForgetAsk, W());
            PushYesNoAt(p, 0);
        }
        break;
    case kNotLearned:
        if ((pressed & kA) != 0) {
            NextMove(p);
        }
        break;
    default:
        // The questions and the forget list take their input in their own boxes.
        break;
    }
}

// ---- 5. Drawing --------------------------------------------------------------------------------

void EvoPanel_Draw(void) {
    EvoPanel* p = gEvoPanel;
    if (p == nullptr) {
        return;
    }
    const std::int32_t ox = p->ox;
    const std::int32_t oy = p->oy;
    p->picture = sView->render();
    // The upper frames are drawn only during settling; afterwards the message frame and the
    // picture are enough. With the forget list open they are left out, since they would cover it.
    const bool still = p->settleFrames > 0 && p->state != kWhich && p->state != kConfirm;
    if (still) {
        LabLib_DrawShadowFrame(ox + 159, oy + 146, 376, 180);
        LabLib_DrawShadowFrame(ox + 159, oy + 322, 376, 127);
        LabLib_DrawFrame(ox + 238, oy + 161, 214, 147, 3);
    } else {
        LabLib_DrawShadowFrame(ox + 159, oy + 322, 376, 127);
    }
    if (p->state == kLearned || p->state == kTrying || p->state == kFull || p->state == kNotLearned) {
        const ImageRecord* image = Image_Get(kPromptImages, p->promptStep % 12);
        if (image != nullptr) {
            Image_Draw(ox + 489, oy + 405, image, 0, 0);
        }
        p->promptStep = static_cast<std::uint8_t>((p->promptStep + 1) % 12);
    }
    std::int32_t text = p->state < 15 ? kStateText[p->state] : -1;
    if (p->state == kResult) {
        text = (p->flags & EVO_EVOLVED) != 0 ? 8 : 7;
    }
    if (text >= 0) {
        char nick[sizeof p->mon->nickname + 1];
        NameOf(nick, sizeof nick, p->mon->nickname, sizeof p->mon->nickname);
        // From kLearned on the creature may have evolved and been renamed, so the current nickname
        // is used; earlier states keep the one from opening.
        const bool moves = p->state >= kLearned;
        Message_SetArgString(26, moves ? nick : p->nameAtOpen);
        Message_SetArgString(65, p->moveText);
        const char* species = Species_GetName(p->mon->species);
        Message_SetArgString(34, species != nullptr ? species : "");
        Message_SetArgString(32, Mon_GetEggStage(p->mon) != 0 ? nick : (species != nullptr ? species : ""));
        Message_SetArgString(21, p->trainerName);
        char buffer[kTextBytes];
        Message_Expand(buffer, kTextBytes, kTexts, text);
        Text_Begin();
        Text_SetFont(8, 1);
        Text_SetLineHeight(26);
        Text_DrawAligned(ox + 174, oy + 335, 0, buffer);
        Text_End();
    }
    if (p->picture == nullptr) {
        return;
    }
    if (p->state >= kMorph && p->state <= kGlow) {
        // The starting value serves kPause and equals what Morph reaches at that point: 60 * 255 /
        // 600 = 25. The morph ends at 255 and the glow begins there, so the models are exchanged
        // while the picture is fully white.
        std::int32_t whiteness = p->firstLeg * 255 / p->morphFrames;
        if (p->state == kMorph) {
            whiteness = (p->morphFrames - p->timer) * 255 / p->morphFrames;
        } else if (p->state == kGlow) {
            whiteness = p->timer * 255 / p->glowFrames;
        }
        const auto w = static_cast<std::uint8_t>(std::clamp(whiteness, 0, 255));
        // (white - w) x texel + w: the picture moves towards white by w / 255.
        std::int32_t combine = -1;
        LabLib_SetCombineMode(&combine, LAB_COMBINE_TWO_TONE);
        Game::Put(kSetPrimColor, Game::Rgba(w, w, w, 255));
        LabLib_SetEnvColorOpaque(255, 255, 255);
        const auto* pixels = static_cast<const std::uint16_t*>(p->picture);
        // Each row is drawn as its own strip, one pixel high, and shifted by a sine. wavePhaseStep
        // sets how far the angle moves from row to row, and the 16-bit cast lets it wrap.
        for (std::int32_t row = 0; row < kViewH; ++row) {
            const auto angle = static_cast<std::uint16_t>(p->wavePhaseStep * row + p->wavePhase);
            const auto shift = static_cast<std::int32_t>(std::lround(p->waveAmp * Math_SinS(angle)));
            LabLib_DrawImageStrips(ox + 241 + shift, oy + 164 + row, kViewW, 1, pixels + row * kViewW, 0, 2,
                                   0);
        }
        LabLib_SetCombineMode(&combine, LAB_COMBINE_MODULATE);
    } else {
        const bool clipped = p->state == kWhich || p->state == kConfirm;
        LabLib_DrawImageStrips(ox + 241, oy + 164, clipped ? 98 : kViewW, kViewH, p->picture, 0, 2, 0);
    }
}

} // extern "C"
