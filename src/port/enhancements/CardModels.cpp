// The summary bars' card models: one creature model per side and card, loaded by the game's model
// loader into a heap of its own and drawn into its 160 x 160 cell of the side's frame buffer. Each
// model keeps its own library random state and effect clocks, so that drawing the models leaves the
// game's own sequence and clocks as they would be without them.
//
// Sections: slots · posing · drawing · requests and freeing · the battle's actors · the battle hook.

#include "port/enhancements/CardModels.h"

#include "EnhancementLog.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/graphics/Animation.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/save/CreatureTables.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/Exchange.h"
#include "port/interp/InterpRecords.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/GameRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kModelSides = 2;
constexpr int kModelCards = 6;
constexpr std::int32_t kModelNormalSpeed = 0x10000;
constexpr std::int32_t kModelIdleAnimation = 1;
// Passed to CardModel_Look as its delay in frames. The grey of a fainted card does not follow it
// here: DrawCardModel times that by the end of the model's own faint animation.
constexpr std::int32_t kModelFaintDelay = 40;
constexpr std::uint16_t kModelHeldClock = 32;
// Closed eyes hold the sleep track's last frame, as the battle's own sleeping actor does.
constexpr std::int32_t kModelLastEyeFrame = 0x7FFF;
// Marks an empty entry in an actor's animation row; CardModel_ActorFrom turns it into -1, which
// the posing code tests with >= 0 or < 0.
constexpr std::uint8_t kActorNoRow = 255;
constexpr std::int32_t kActorFaintRow = 253;
constexpr std::int32_t kActorFreezeRow = ACTOR_ROW_HIT;
constexpr std::int32_t kActorSleepRow = ACTOR_ROW_REST;
constexpr std::uint32_t kModelMemoryAlignment = 64;

constexpr std::uint64_t kCellPipeSync = 0xE7000000u;
constexpr std::uint64_t kCellCycleType = 0xE3000A01u;
constexpr std::uint64_t kCellFillCycle = 0x00300000u;
constexpr std::uint64_t kCellScissor = 0xED000000u;
constexpr std::uint64_t kCellFillColour = 0xF7000000u;
constexpr std::uint64_t kCellFillRect = 0xF6000000u;
constexpr std::uint64_t kCellSetFrameBuffer = 0x21000000u;
constexpr std::uint64_t kCellResetFrameBuffer = 0x22000000u;

// One slot's model, owned by sCardModels and released only through CardModel_Free. The view is set
// up with the address of the loader beside it, so the struct stays where it was allocated and is
// not copied or moved.
struct CardModel {
    // Not owned. Its address is the slot's identity: a request with the same address keeps the
    // model, even if the record's contents have changed since.
    const MonRecord* record;
    std::uint8_t loadPending;
    std::uint8_t loaded;
    // Last speed sent to the object, in 16.16 fixed point (0x10000 is normal speed), so that
    // PlayModelAt calls the library only on a change.
    std::int32_t animSpeed;
    std::int16_t species;
    std::int16_t animation;
    std::int16_t eyeTrack;
    // The faint runs from fainting = 0 through fainting = 1 to faintDone = 1, or straight to
    // faintDone when there is no faint animation to play. PoseModel resets both once the card no
    // longer looks fainted.
    std::uint8_t fainting;
    std::uint8_t faintDone;
    std::uint16_t faintFrames;
    // Last data taken from the battle's actor while it showed this card. It stays after the
    // creature leaves the field, so a benched model can still sleep, freeze or faint with the
    // right animations.
    CardModelActor actor;
    std::uint32_t randomSeed;
    std::uint16_t effectClock;
    // The model's own copy of what the scene drawing derives from the clock.
    EffectPhases effectPhases;
    std::uint8_t* displayList;
    std::uint8_t* heap;
    SceneCamera* camera;
    ModelLoader loader;
    ModelView view;
};

CardModel* sCardModels[kModelSides][kModelCards] = {};

bool IsCardSlot(std::int32_t side, std::int32_t card) {
    return side >= 0 && side < kModelSides && card >= 0 && card < kModelCards;
}

std::uint8_t* ZeroedModelBlock(std::size_t size) {
    // std::aligned_alloc expects a size that is a multiple of the alignment, so
    // CARD_MODEL_LIST_BYTES and CARD_MODEL_HEAP_BYTES have to stay multiples of 64. A failed
    // allocation comes back as null and CardModel_Request handles it.
    void* block = std::aligned_alloc(kModelMemoryAlignment, size);
    if (block != nullptr) {
        std::memset(block, 0, size);
    }
    return static_cast<std::uint8_t*>(block);
}

// Needs a non-null gDlCursor; DrawCardModelSide checks that before the first command of a side.
void PutCellCommand(std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&gDlCursor, w0, w1);
}

// A corner in 10.2 fixed point, as the scissor and fill commands take it.
std::uint64_t CellCorner(std::int32_t x, std::int32_t y) {
    // Twelve bits for each coordinate. The corner (160, 0) becomes 160 * 4 = 0x280, shifted to
    // 0x280000. The right edge of the sixth cell, 960 * 4 = 3840, still fits below 4096; a seventh
    // cell's edge would wrap.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x * 4) & 0xFFF) << 12 |
           (static_cast<std::uint32_t>(y * 4) & 0xFFF);
}

void ClearCardActor(CardModelActor& actor) {
    // A field added to CardModelActor needs its -1 here too: left out, it would start at 0, which
    // the posing code takes for a valid animation or track.
    actor = CardModelActor{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}

// ---- Posing ---------------------------------------------------------------------------------------

void SetModelAnimation(CardModel& m, std::int32_t n) {
    // Only a successful load is recorded, so after a failure the animation still differs and
    // SetModelAnimationUnlessCurrent tries again next frame. The recorded speed goes back to
    // normal with the new animation, which makes a following StopModel send its 0 again instead of
    // skipping it as unchanged.
    if (Obj_LoadAnimation(&m.loader, m.view.object, n) != 0) {
        m.animation = static_cast<std::int16_t>(n);
        m.animSpeed = kModelNormalSpeed;
    }
}

void PlayModelAt(CardModel& m, float factor) {
    // A factor of 0.5 gives 32768, half of kModelNormalSpeed.
    const auto speed = static_cast<std::int32_t>(factor * 65536.0f);
    if (speed != m.animSpeed) {
        m.animSpeed = speed;
        Obj_SetAnimSpeed(m.view.object, speed);
    }
}

void StopModel(CardModel& m) {
    PlayModelAt(m, 0.0f);
}

// The poses are applied every frame; without this test each frame would load the animation again
// and it would never get past its start.
void SetModelAnimationUnlessCurrent(CardModel& m, std::int32_t n) {
    if (m.animation != n) {
        SetModelAnimation(m, n);
    }
}

void ClearModelEyes(CardModel& m) {
    if (m.eyeTrack == -1) {
        return;
    }
    // ForceModelEyes leaves the texture animation locked, so the lock is lifted before the track
    // is taken away.
    Obj_UnlockTexAnim(m.view.object);
    Obj_SetTexAnimation(m.view.object, -1);
    m.eyeTrack = -1;
}

// The eyes held on one frame of a texture animation: frame min(limit, count - 1) + 1.
void ForceModelEyes(CardModel& m, std::int32_t track, std::int32_t limit) {
    if (track < 0) {
        ClearModelEyes(m);
        return;
    }
    // Only the track is compared: the same track with another limit keeps the frame it already
    // holds.
    if (track == m.eyeTrack) {
        return;
    }
    SceneObject* object = m.view.object;
    Obj_UnlockTexAnim(object);
    Obj_SetTexAnimation(object, track);
    Port::Enhancements::EnhLog("[enh] card model: species %d eyes: event track %d\n", m.species, track);
    // Read after the new track is set, because the record hangs on the object. With 4 frames, a
    // limit of 5 gives min(5, 3) + 1 = 4 and kModelLastEyeFrame also gives 4; a limit of 1 gives
    // 2.
    const std::int32_t count = Anim_GetFrameCount(static_cast<const AnimRecord*>(object->texAnimRecord));
    Obj_SetTexAnimFrame(object, std::min(limit, count - 1) + 1);
    Obj_LockTexAnim(object);
    m.eyeTrack = static_cast<std::int16_t>(track);
}

void PoseModelNormal(CardModel& m, const CardModelLook& look) {
    SetModelAnimationUnlessCurrent(m, kModelIdleAnimation);
    PlayModelAt(m, look.speed);
    ClearModelEyes(m);
}

// Called once per drawn frame while the card is fainted. It starts the faint, counts its frames,
// closes the eyes on the way and stops the model on the last frame, where it stays.
void PoseModelFainted(CardModel& m, bool hasActor, bool takenNow) {
    const CardModelActor& a = m.actor;
    if (m.faintDone != 0) {
        return; // the eyes stay as the faint left them
    }
    if (m.fainting == 0) {
        if (hasActor && a.faintAnimation >= 0) {
            // A creature on the field waits in its idle animation until the battle's actor begins
            // its own faint, so both fall together. One that is off the field has nothing to wait
            // for and starts at once.
            if (!takenNow || a.animation == a.faintAnimation) {
                Port::Enhancements::EnhLog("[enh] card model: species %d fainting (animation %d)\n", m.species, a.faintAnimation);
                m.fainting = 1;
                m.faintFrames = 0;
                SetModelAnimation(m, a.faintAnimation);
                PlayModelAt(m, 1.0f);
            } else {
                SetModelAnimationUnlessCurrent(m, kModelIdleAnimation);
                PlayModelAt(m, 1.0f);
            }
        } else {
            // With no faint animation known the model stops in its present pose and counts as done
            // at once, which also turns it grey in DrawCardModel.
            m.faintDone = 1;
            StopModel(m);
        }
        return;
    }
    ++m.faintFrames;
    // The count starts on the frame after the animation was set. With a limit of 20 the eyes
    // change on the 20th counted frame; later calls return early in ForceModelEyes because the
    // track is already held.
    if (m.faintFrames >= a.faintEyeLimit) {
        ForceModelEyes(m, a.faintEyes, a.faintEyeLimit);
    }
    if (Obj_IsAnimAtEnd(m.view.object)) {
        m.faintDone = 1;
        StopModel(m);
        Port::Enhancements::EnhLog("[enh] card model: species %d fainted after %d frames\n", m.species, m.faintFrames);
    }
}

void PoseModel(CardModel& m, const CardModelLook& look, bool hasActor, bool takenNow) {
    const CardModelActor& a = m.actor;
    // Without this reset a revived creature that faints again would be taken as done and skip its
    // faint animation.
    if (look.mode != CARD_LOOK_FAINTED) {
        m.fainting = 0;
        m.faintDone = 0;
    }
    switch (look.mode) {
    case CARD_LOOK_ASLEEP:
        if (hasActor && a.sleepAnimation >= 0) {
            SetModelAnimationUnlessCurrent(m, a.sleepAnimation);
            PlayModelAt(m, 1.0f);
            // The sleep animation is looped by hand: at its end it goes back to frame 0.
            if (Obj_IsAnimAtEnd(m.view.object)) {
                Obj_SetAnimFrame(m.view.object, 0);
            }
            if (m.species == 110) {
                ForceModelEyes(m, a.sleepEyes, kModelLastEyeFrame);
            } else {
                ClearModelEyes(m);
            }
        } else if (hasActor) {
            // No sleep animation for the body, so the creature keeps its idle animation and only
            // the eyes are held on the sleep track.
            SetModelAnimationUnlessCurrent(m, kModelIdleAnimation);
            PlayModelAt(m, look.speed);
            ForceModelEyes(m, a.sleepEyes, kModelLastEyeFrame);
        } else {
            PoseModelNormal(m, look);
        }
        break;
    case CARD_LOOK_FROZEN:
        if (hasActor && a.freezeAnimation >= 0) {
            SetModelAnimationUnlessCurrent(m, a.freezeAnimation);
            StopModel(m);
            // freezeFrame is 6 or 0. With 6 the eye limit is 5, and ForceModelEyes adds 1 again,
            // so body and eyes both hold frame 6 if the track is long enough. With 0 the limit is
            // -1 and the eyes hold frame 0.
            Obj_SetAnimFrame(m.view.object, a.freezeFrame);
            ForceModelEyes(m, a.freezeEyes, a.freezeFrame - 1);
        } else {
            if (m.animation < 0) {
                SetModelAnimation(m, kModelIdleAnimation);
            }
            // Without freeze data the model stops wherever its current animation stands; the idle
            // animation is loaded only if none was recorded yet.
            StopModel(m);
            ClearModelEyes(m);
        }
        break;
    case CARD_LOOK_NOT_CHOSEN:
        SetModelAnimationUnlessCurrent(m, kModelIdleAnimation);
        StopModel(m);
        ClearModelEyes(m);
        break;
    case CARD_LOOK_FAINTED:
        PoseModelFainted(m, hasActor, takenNow);
        break;
    default:
        PoseModelNormal(m, look);
        break;
    }
}

// ---- Drawing --------------------------------------------------------------------------------------

void PollModelLoad(CardModel& m, std::int32_t side, std::int32_t card) {
    // A poll result of 0 means the load is still running, and the slot is asked again next frame.
    if (m.loadPending == 0 || ModelLoader_Poll(&m.loader) == 0) {
        return;
    }
    m.loadPending = 0;
    // The load ended without a model. The slot stays not loaded and is not requested again for the
    // same record, since CardModel_Request returns early for it.
    if (m.loader.currentModel == nullptr) {
        return;
    }
    ModelView_AttachLoaded(&m.view);
    m.loaded = 1;
    m.animSpeed = kModelNormalSpeed;
    m.animation = kModelIdleAnimation;
    Port::Enhancements::EnhLog("[enh] card model: side %d card %d loaded\n", side, card);
}

void ClearModelCell(std::int32_t x) {
    PutCellCommand(kCellPipeSync, 0);
    PutCellCommand(kCellCycleType, kCellFillCycle);
    PutCellCommand(kCellScissor | CellCorner(x, 0), CellCorner(x + CARD_MODEL_CELL, CARD_MODEL_CELL));
    // Multiplying by 0x10001 repeats a 16-bit pixel in both halves of the word: 0x1234 becomes
    // 0x12341234.
    PutCellCommand(kCellFillColour, std::uint64_t{CARD_MODEL_CELL_COLOUR} * 0x10001u);
    // The fill takes its lower right corner first and includes that pixel, hence the - 1; the
    // scissor's right and bottom edges are exclusive. Cell 1 is scissored from 160 to 320 and
    // filled from 160 to 319.
    PutCellCommand(kCellFillRect | CellCorner(x + CARD_MODEL_CELL - 1, CARD_MODEL_CELL - 1), CellCorner(x, 0));
    PutCellCommand(kCellPipeSync, 0);
    PutCellCommand(kCellCycleType, 0);
}

// The scene drawn with the model's own random state and clocks; the game's come back after.
void DrawModelScene(CardModel& m) {
    const std::uint32_t seed = Random_LibGetSeed();
    const std::uint16_t clock = gEffectClock;
    const EffectPhases phases = gEffectPhases;
    Random_LibSetSeed(m.randomSeed);
    // A still model's effects run on until the clock reaches 32, then hold.
    bool held = false;
    // A model stopped at clock 10 runs its effects for 22 more frames; one stopped at 100 holds at
    // once.
    if (m.animSpeed != 0 || m.effectClock < kModelHeldClock) {
        ++m.effectClock;
    } else {
        held = true;
    }
    gEffectClock = m.effectClock;
    gEffectPhases = m.effectPhases;
    Obj_DrawTree(m.view.cameraTree);
    m.randomSeed = Random_LibGetSeed();
    // While held, the phases derived in this draw are dropped, so the next frame starts from the
    // same ones and the effects stand still.
    if (!held) {
        m.effectPhases = gEffectPhases;
    }
    gEffectClock = clock;
    gEffectPhases = phases;
    Random_LibSetSeed(seed);
}

void DrawCardModel(CardModel& m, std::int32_t j, const TrackedCard* card, const CardModelActor* actor) {
    bool takenNow = false;
    // Card and species must both match: while the actor shows another species than this model, its
    // animation numbers would not fit.
    if (actor != nullptr && actor->card == j && actor->species == m.species) {
        m.actor = *actor;
        if (m.species == 17 || m.species == 18) {
            // Sends these two species into the branch of PoseModel that stops the current
            // animation where it stands.
            m.actor.freezeAnimation = -1;
        }
        takenNow = true;
    }
    const bool hasActor = takenNow || m.actor.species == m.species;
    const CardModelLook look = CardModel_Look(card, kModelFaintDelay);
    // A scene layout without an object shows only the cell's background.
    if (m.view.object != nullptr) {
        PoseModel(m, look, hasActor, takenNow);
    }

    float amount = look.tint;
    std::uint8_t colour[3] = {look.colour[0], look.colour[1], look.colour[2]};
    if (look.mode == CARD_LOOK_FAINTED) {
        // The grey waits for the end of the model's own faint animation, whatever the look's frame
        // count says, so the creature falls in its normal colours.
        amount = m.faintDone != 0 ? 0.7f : 0.0f;
        colour[0] = colour[1] = colour[2] = 128;
    }
    // The tint's strength as a byte, cut off rather than rounded: 0.7 gives 178, 0.45 gives 114,
    // 0.25 gives 63.
    const auto alpha = static_cast<std::uint8_t>(std::clamp(amount * 255.0f, 0.0f, 255.0f));
    if (m.view.object != nullptr) {
        Obj_SetPrimColor(m.view.object, colour[0], colour[1], colour[2], alpha);
    }

    const std::int32_t x = CARD_MODEL_CELL * j;
    SceneCamera_SetViewport(m.camera, static_cast<std::int16_t>(x), 0, CARD_MODEL_CELL, CARD_MODEL_CELL);
    SceneCamera_SetPerspective(m.camera, 30.0f, 100.0f, 12800.0f);
    // The cell is cleared after the pose is set and before the scene is drawn over it; x is 0 for
    // card 0, 160 for card 1 and so on.
    ClearModelCell(x);
    ModelView_Update(&m.view);
    DrawModelScene(m);
}

void DrawCardModelSide(std::int32_t side, const TrackedSide& tracked, const CardModelActor* actor) {
    const std::int32_t cards = std::min<std::int32_t>(tracked.cardCount, kModelCards);
    bool anyLoaded = false;
    // Loads are polled before the checks below, so they go on and finish even while the side has
    // no frame buffer to draw into.
    for (std::int32_t j = 0; j < cards; ++j) {
        if (CardModel* m = sCardModels[side][j]; m != nullptr) {
            PollModelLoad(*m, side, j);
            anyLoaded = anyLoaded || m->loaded != 0;
        }
    }
    const std::int32_t target = Enh_GetSummaryBarsTarget(side);
    if (target <= 0 || !anyLoaded || gDlCursor == nullptr) {
        return;
    }
    PutCellCommand(kCellPipeSync, 0);
    // From here to the reset below, commands draw into the side's own buffer. Nothing between may
    // return early, or the rest of the frame would go there too.
    PutCellCommand(kCellSetFrameBuffer, static_cast<std::uint32_t>(target));
    for (std::int32_t j = 0; j < cards; ++j) {
        CardModel* m = sCardModels[side][j];
        // Checked again for each card because each one drawn uses up list space. A skipped card
        // keeps its pose, clocks and random state for the next frame.
        if (m == nullptr || m->loaded == 0 || Gfx_DisplayListSpaceLeft() < CARD_MODEL_LIST_ROOM) {
            continue;
        }
        DrawCardModel(*m, j, &tracked.cards[j], actor);
    }
    PutCellCommand(kCellPipeSync, 0);
    PutCellCommand(kCellResetFrameBuffer, 0);
}

} // namespace

extern "C" {

// ---- Requests and freeing -------------------------------------------------------------------------

void CardModel_Request(int32_t side, int32_t card, const MonRecord* record) {
    // Does nothing when the slot already holds this record, so the battle hook can call it every
    // frame. A null record leaves the slot's present model alone.
    if (!IsCardSlot(side, card) || record == nullptr ||
        (sCardModels[side][card] != nullptr && sCardModels[side][card]->record == record)) {
        return;
    }
    CardModel_Free(side, card);
    auto* m = new (std::nothrow) CardModel{};
    if (m == nullptr) {
        return;
    }
    // Stored before the allocations, so that CardModel_Free can clean up a half-built model on the
    // failure paths. The slot is then empty again and the next request starts over.
    sCardModels[side][card] = m;
    m->record = record;
    m->species = static_cast<std::int16_t>(Mon_GetIconSpecies(record));
    m->animation = -1;
    m->eyeTrack = -1;
    ClearCardActor(m->actor);
    m->displayList = ZeroedModelBlock(CARD_MODEL_LIST_BYTES);
    m->heap = ZeroedModelBlock(CARD_MODEL_HEAP_BYTES);
    if (m->displayList == nullptr || m->heap == nullptr) {
        CardModel_Free(side, card);
        return;
    }
    ModelLoader_InitInPlace(&m->loader, MODEL_LOADER_MODELS, CARD_MODEL_HEAP_BYTES);
    m->loader.modelBuffers[0] = m->heap;
    m->camera = ModelView_InitInBuffer(&m->view, &m->loader, m->displayList, CARD_MODEL_LIST_BYTES,
                                       CARD_MODEL_CELL, CARD_MODEL_CELL);
    if (m->camera == nullptr) {
        CardModel_Free(side, card);
        return;
    }
    const auto word = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
    // A result of 0 means there is no load to wait for: PollModelLoad then never marks the model
    // loaded and the slot draws nothing until another record is requested.
    m->loadPending = static_cast<std::uint8_t>(ModelView_RequestCreature(&m->view, 1, word, 1));
    m->animSpeed = kModelNormalSpeed;
    // Gives each of the twelve slots its own start: side 1, card 2 is index 8, so CARD_MODEL_SEED
    // minus 8 steps, wrapping as unsigned.
    m->randomSeed = CARD_MODEL_SEED - static_cast<std::uint32_t>(side * kModelCards + card) * CARD_MODEL_SEED_STEP;
    Port::Enhancements::EnhLog("[enh] card model: side %d card %d species %u requested %d\n", side, card,
        static_cast<unsigned>(record->species), m->loadPending);
}

void CardModel_Free(int32_t side, int32_t card) {
    if (!IsCardSlot(side, card) || sCardModels[side][card] == nullptr) {
        return;
    }
    CardModel* m = sCardModels[side][card];
    if (m->loadPending != 0) {
        // The loader may still be filling the heap, so the load has to end before the memory is
        // freed.
        ModelLoader_Wait(&m->loader);
    }
    Port_BumpGeneration();
    if (m->heap != nullptr) {
        // Done while the range still belongs to this model; after the free, the same addresses can
        // be handed out for something else.
        Port_VblobForget(m->heap, CARD_MODEL_HEAP_BYTES);
    }
    std::free(m->heap);
    std::free(m->displayList);
    delete m;
    sCardModels[side][card] = nullptr;
}

void CardModel_FreeAll(void) {
    for (int s = 0; s < kModelSides; ++s) {
        for (int c = 0; c < kModelCards; ++c) {
            CardModel_Free(s, c);
        }
    }
}

int32_t CardModel_IsReady(int32_t side, int32_t card) {
    if (!IsCardSlot(side, card)) {
        return 0;
    }
    const CardModel* m = sCardModels[side][card];
    return m != nullptr && m->loaded != 0 && Enh_GetSummaryBarsTarget(side) > 0 ? 1 : 0;
}

// Both arrays are read at index 0 and 1. actors may be null, and the models then pose from the
// data they kept.
void CardModel_DrawAll(const TrackedSide* sides, const CardModelActor* actors) {
    if (sides == nullptr) {
        return;
    }
    for (int s = 0; s < kModelSides; ++s) {
        if (sides[s].cardCount > 0) {
            DrawCardModelSide(s, sides[s], actors != nullptr ? &actors[s] : nullptr);
        }
    }
    if (gDlCursor != nullptr) {
        // Each cell set its own scissor; without this, later drawing would be clipped to the last
        // cell.
        Gfx_RestoreScissor(&gDlCursor);
    }
}

// ---- The battle's actors --------------------------------------------------------------------------

void CardModel_ActorFrom(const BattleActor* actor, int32_t card, CardModelActor* out) {
    ClearCardActor(*out);
    if (actor == nullptr) {
        return;
    }
    // The bytes are unsigned, so without this an empty entry would be read as animation 255.
    const auto anim = [](std::uint8_t byte) { return static_cast<std::int16_t>(byte == kActorNoRow ? -1 : byte); };
    const std::uint8_t* faint = Actor_AnimRow(actor, kActorFaintRow);
    const std::uint8_t* freeze = Actor_AnimRow(actor, kActorFreezeRow);
    const std::uint8_t* sleep = Actor_AnimRow(actor, kActorSleepRow);
    // The species lists are asked with the body's species, while the match with a card in
    // DrawCardModel uses the shown species.
    const std::int32_t body = actor->body.species;
    const auto listed = [body](const ActorList& list) { return Table_HasI16(body, list.list, list.bytes) != 0; };
    out->card = static_cast<std::int16_t>(card);
    out->species = actor->shownSpecies;
    out->animation = actor->body.animIndex;
    out->faintAnimation = anim(faint[0]);
    out->faintEyes = anim(faint[1]);
    out->faintEyeLimit = faint[10];
    out->freezeAnimation = anim(freeze[0]);
    out->freezeEyes = anim(freeze[1]);
    out->freezeFrame = static_cast<std::int16_t>(listed(gActorLists.earlyPose) ? 0 : 6);
    // Only an actor that sleeps with its body has a sleep animation; the others close their eyes.
    const bool byBody = Actor_HasTexAnims(actor) == 0 || listed(gActorLists.restByBody);
    out->sleepAnimation = byBody ? anim(sleep[0]) : static_cast<std::int16_t>(-1);
    out->sleepEyes = anim(sleep[1]);
}

// ---- The battle hook ------------------------------------------------------------------------------

void Enh_DrawCardModels(void) {
    const BattleTracker& t = gBattleTracker;
    if (t.active == 0 || Enh_GetSummaryBars() == 0) {
        return;
    }
    for (int s = 0; s < kModelSides; ++s) {
        for (int i = 0; i < std::min<int>(t.sides[s].cardCount, kModelCards); ++i) {
            // A transformed card is requested with its target's record. As CardModel_Request
            // compares record addresses, the change loads the target's model, and the end of the
            // transformation loads the card's own again.
            const MonRecord* target = t.transformTargets[s][i];
            const bool transformed = (t.sides[s].cards[i].flags & TRACKED_TRANSFORMED) != 0 && target != nullptr;
            CardModel_Request(s, i, transformed ? target : TrackedCard_Record(s, i));
        }
    }
    CardModelActor actors[kModelSides];
    for (int s = 0; s < kModelSides; ++s) {
        const std::int32_t member = t.activeMember[s];
        // Stays -1 when no member is out or the member has no valid card. No card index equals -1,
        // so no model then takes the actor's data.
        std::int32_t card = -1;
        if (member >= 0 && member < kModelCards && t.memberCard[s][member] < kModelCards) {
            card = t.memberCard[s][member];
        }
        CardModel_ActorFrom(gBattleActors[s], card, &actors[s]);
    }
    CardModel_DrawAll(t.sides, actors);
}

} // extern "C"
