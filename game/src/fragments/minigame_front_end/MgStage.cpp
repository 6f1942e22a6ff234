// The series winner's stage. Sections: 1. data and helpers; 2. set-up; 3. phases and fades; 4. the
// creature; 5. frame and backdrop; 6. confetti and the star; 7. the ring; 8. update, drawing and
// callbacks.

#include "game/fragments/minigame_front_end/MgStage.h"

#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/Heap.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include "../../graphics/ModelViewing.h"
#include "../minigame_library/MgDrawWords.h"
#include "FrontEndPanels.h"
#include "GameSelectDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// ---- 1. data and helpers ----------------------------------------------------------------------------

uint8_t gMgStageColourTable[32];
uint32_t gMgStageConfettiColours[6];
MgStageEntry gMgStageEntries[MG_STAGE_SLOTS];
// Indexed by the roster slot number in MgStage_SwitchCreature, whereas gMgStageEntries is searched
// by species, so the two tables are not read with the same index.
float gMgStageCameraDistances[MG_STAGE_SLOTS];
uint32_t gMgStageSceneList;
uint32_t gMgStageStarList;
uint32_t gMgStageConfettiList;
// Group 0 takes the ring tokens, the creature, the frame and the backdrop; group 1 takes the
// confetti and the star. Groups and camera are global rather than part of MgStage, so initialising
// a second stage sets up again what the first one is using.
SceneNode gMgStageGroups[2];
MgOrbit gMgStageCamera;

namespace {

using namespace MgPanels;
using MgGameSelectDetail::Loading;

// Updates per phase, indexed by phase number like kNextPhase, so both must follow the order of the
// MG_STAGE_ phases. The divisors 20, 30 and 10 in MgStage_StepPhase repeat the fade-in, fade-out
// and exit entries and must change with them, or progress no longer ends at 1.
constexpr std::int32_t kDurations[6] = {15, 20, 150, 30, 10, 1};
constexpr std::int32_t kNextPhase[6] = {MG_STAGE_FADE_IN, MG_STAGE_SHOWN, MG_STAGE_FADE_OUT,
                                        MG_STAGE_HIDDEN, MG_STAGE_GONE,   MG_STAGE_GONE};
// The move starts at the creature switch early in the hidden phase. Hidden, fade-in and shown take
// 16 + 21 + 151 = 188 updates together, so at one step per update the camera comes to rest while
// the creature is still shown.
constexpr std::int32_t kCameraMoveFrames = 170;
constexpr std::int32_t kLoaderFlags = MODEL_LOADER_MODELS | MODEL_LOADER_DOUBLE;
// Animation speeds in 16.16 fixed point: 0x10000 is 1.0 and 0x30000 is 3.0.
constexpr std::int32_t kFullSpeed = 0x10000, kTripleSpeed = 0x30000;
// Splits the frame's single animation in two: up to this frame it opens and then halts, and the
// remainder plays during fade-out or exit as the closing.
constexpr std::int32_t kFrameOpenFrame = 30;
constexpr float kFrameScale = 0.32f, kBackdropScale = 0.15f;
constexpr std::uint8_t kFrameAlpha = 200;

// The stage being updated: its objects' callbacks read it.
MgStage* sStage;

// A draw of the game's generator as a fraction of 2^32.
float Unit() {
    // The division is done in double, but narrowing to float rounds draws just below 2^32 up to
    // exactly 1.0f. Treat the result as 0 to 1 with both ends possible, and do not scale it into
    // an array index without a clamp.
    return static_cast<float>(static_cast<double>(Random_Next()) / 4294967296.0);
}

// The alpha byte and the mix in the first byte of the primitive colour; active while visible.
void ApplyFade(MgObj* obj, std::uint8_t alpha, std::uint8_t mix, bool activate) {
    obj->node.alpha = alpha;
    obj->node.primColor = static_cast<std::uint32_t>(mix) << 24;
    if (activate) {
        SetShown(obj, alpha != 0);
    }
}

// Needs sStage to be set. With activate true the object is also hidden whenever the phase gives
// alpha 0; with false only its alpha and colour change and its shown state is left to others.
void FadeByPhase(MgObj* obj, bool activate) {
    std::uint8_t alpha = 0, mix = 0;
    MgStage_FadeAlpha(sStage, &alpha, &mix);
    ApplyFade(obj, alpha, mix, activate);
}

MgConfettiRecord* ConfettiOf(const MgObj* obj) {
    return static_cast<MgConfettiRecord*>(obj->extra);
}

// The star, the confetti pool's first object while it is one.
MgObj* Star(const MgStage& stage) {
    // Only the head of the pool is looked at, so a star behind a confetti piece would not be
    // found. MgStage_DropStar therefore spawns one only into an empty pool.
    MgObj* first = stage.confettiPool.head;
    return first != nullptr && ConfettiOf(first)->isStar != 0 ? first : nullptr;
}

// The stage entry showing the slot's creature, or null when the slot does not qualify.
const MgStageEntry* EntryOf(const MgStage& stage, std::int32_t slot) {
    const MgStageSlot& s = stage.slots[slot];
    if (s.entry == nullptr || (s.flags & MG_STAGE_SLOT_PRESENT) == 0) {
        return nullptr;
    }
    // The first entry with a matching species wins. The pointer returned is into the global table,
    // so a creature record can keep it after the roster slot changes.
    for (const MgStageEntry& entry : gMgStageEntries) {
        if (entry.species == s.entry->mon.species) {
            return &entry;
        }
    }
    return nullptr;
}

// The memory comes back as raw storage with no constructor run, so the caller must fill the
// records before reading them. A null arena gives null, which lets MgStage_Init make its requests
// in a row and check the results afterwards.
template <typename Record>
Record* TakeRecords(Arena* arena, std::int32_t n) {
    return arena != nullptr
               ? static_cast<Record*>(Arena_Alloc(arena, static_cast<std::uint32_t>(n) * sizeof(Record), alignof(Record)))
               : nullptr;
}

MgObj* TakeObjects(Arena* arena, std::int32_t n) {
    return TakeRecords<MgObj>(arena, n);
}

} // namespace

extern "C" {

// ---- 2. set-up ------------------------------------------------------------------------------------------

void MgStage_Init(MgStage* stage, MgSession* session) {
    // Object callbacks take no arguments and find their stage through sStage, so it is set here
    // and again in MgStage_Start, MgStage_Update and MgStage_Draw.
    sStage = stage;
    stage->session = session;
    stage->counter = 0;
    stage->phase = MG_STAGE_HIDDEN;
    stage->request = -1;
    stage->progress = 0.0f;
    stage->backdrop = nullptr;
    MgOrbit_Init(&gMgStageCamera, 60985, 0, 0.0f, 45.0f, 0.0f, 900.0f);
    stage->sceneRoot = MgScene_BuildList(gMgStageSceneList);
    SceneGroup_Create(nullptr, &gMgStageGroups[0]);
    SceneGroup_Create(nullptr, &gMgStageGroups[1]);
    for (MgStageSlot& slot : stage->slots) {
        // The present bit is left as it was. A null entry alone is enough for EntryOf to reject
        // the slot until MgStage_SetSlot fills it.
        slot.entry = nullptr;
        slot.flags = static_cast<std::uint8_t>(slot.flags & ~MG_STAGE_SLOT_HIGHLIGHTED);
    }
    Loading().initSystem();
    ModelBank_Load(MG_STAGE_FRAME_BANK);
    ModelBank_Load(MG_STAGE_BACKDROP_BANK);
    MgTokenPool_Init(&gMgStageGroups[0], &stage->ringPool, MG_STAGE_RING_TOKENS);
    stage->ringCount = 0;
    Image_LoadGroup(MG_STAGE_STAR_GROUP);
    // Asks for the whole free heap and gives back the unused part in Arena_ShrinkToFit below. The
    // model banks and the star image are loaded before this point, and whatever is to live in the
    // arena must be taken before the shrink.
    Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    MgObj* confetti = TakeObjects(arena, MG_STAGE_CONFETTI_OBJECTS);
    MgObj* creature = TakeObjects(arena, 1);
    MgObj* frames = TakeObjects(arena, 2);
    stage->confettiRecords = TakeRecords<MgConfettiRecord>(arena, MG_STAGE_CONFETTI_OBJECTS);
    stage->creatureRecord = TakeRecords<MgCreatureRecord>(arena, 1);
    stage->frameRecords = TakeRecords<MgFrameRecord>(arena, 2);
    stage->starModel = arena != nullptr ? Geo_Build(arena, gMgStageStarList) : nullptr;
    stage->confettiModel = arena != nullptr ? Geo_Build(arena, gMgStageConfettiList) : nullptr;
    stage->frameModel = arena != nullptr ? Model_Create(arena, MG_STAGE_FRAME_BANK) : nullptr;
    stage->backdropModel = arena != nullptr ? Model_Create(arena, MG_STAGE_BACKDROP_BANK) : nullptr;
    if (arena != nullptr) {
        Arena_ShrinkToFit(arena);
    }
    stage->starSprite = MgSprite_BuildDisplayList(Image_Get(MG_STAGE_STAR_GROUP, 0), MG_SPRITE_SEGMENT_TEXTURE);
    stage->colourTable = gMgStageColourTable;
    // Without records a pool gets no slots: its objects are left out.
    const bool confettiRoom = confetti != nullptr && stage->confettiRecords != nullptr;
    const bool creatureRoom = creature != nullptr && stage->creatureRecord != nullptr;
    const bool frameRoom = frames != nullptr && stage->frameRecords != nullptr;
    MgObj_InitPoolFrom(&gMgStageGroups[1], &stage->confettiPool, confetti, confettiRoom ? MG_STAGE_CONFETTI_OBJECTS : 0);
    MgObj_InitPoolFrom(&gMgStageGroups[0], &stage->creaturePool, creature, creatureRoom ? 1 : 0);
    MgObj_InitPoolFrom(&gMgStageGroups[0], &stage->framePool, frames, frameRoom ? 2 : 0);
    // Each object is tied to its own record once, here; the spawn functions and callbacks rely on
    // extra being set already. When there is no room the loop does not run, and the pool was given
    // zero slots to match.
    for (std::int32_t k = 0; confettiRoom && k < MG_STAGE_CONFETTI_OBJECTS; ++k) {
        stage->confettiRecords[k] = MgConfettiRecord{};
        stage->confettiRecords[k].colours = stage->colourTable;
        confetti[k].extra = &stage->confettiRecords[k];
    }
    if (creatureRoom) {
        *stage->creatureRecord = MgCreatureRecord{};
        stage->creatureRecord->stage = stage;
        // The first switch steps on to slot 0.
        stage->creatureRecord->slot = MG_STAGE_SLOTS - 1;
        stage->creatureRecord->loader = Loading().create(kLoaderFlags);
        creature->extra = stage->creatureRecord;
    }
    for (std::int32_t k = 0; frameRoom && k < 2; ++k) {
        stage->frameRecords[k].stage = stage;
        frames[k].extra = &stage->frameRecords[k];
    }
}

void MgStage_Reset(MgStage* /*stage*/) {}

void MgStage_Free(MgStage* /*stage*/) {}

// Stores the pointer to the roster entry, not a copy, so the entry must outlive its use by the
// stage. A new entry shows at the next creature switch, but the highlighted bit is read at each
// animation end and can act on the creature already on stage. A slot out of range is ignored.
void MgStage_SetSlot(MgStage* stage, int32_t player, int32_t slot, MgRosterEntry* entry, int32_t highlighted,
                     int32_t present) {
    if (slot < 0 || slot >= MG_STAGE_SLOTS) {
        return;
    }
    MgStageSlot& s = stage->slots[slot];
    s.entry = entry;
    MgPlayer_GetRosterHue(&s.colour, slot, stage->session, player);
    // Clears both bits before setting them from the arguments, so a call can also switch them off,
    // while the other flag bits stay.
    s.flags = static_cast<std::uint8_t>((s.flags & ~(MG_STAGE_SLOT_HIGHLIGHTED | MG_STAGE_SLOT_PRESENT)) |
                                        (highlighted != 0 ? MG_STAGE_SLOT_HIGHLIGHTED : 0) |
                                        (present != 0 ? MG_STAGE_SLOT_PRESENT : 0));
}

void MgStage_Start(MgStage* stage, int32_t n) {
    sStage = stage;
    // A star left by MgStage_DropStar is sent up and away: mode 2 makes MgStage_UpdateStar
    // accelerate it until it leaves the top and is hidden.
    if (MgObj* star = Star(*stage)) {
        MgConfettiRecord* record = ConfettiOf(star);
        record->mode = 2;
        record->speed = 0.0f;
        record->rise = 0.0f;
        SetShown(star, true);
    }
    // The upper bound keeps the count within the pool's size. A count of 0 is valid and makes
    // MgStage_Update skip the ring layout, which divides by this number.
    stage->ringCount = std::clamp(n, 0, MG_STAGE_RING_TOKENS);
    stage->ringAngle = 0.0f;
    for (std::int32_t k = 0; k < stage->ringCount; ++k) {
        if (MgObj* token = MgTokenPool_Spawn(&stage->ringPool, &MgStage_UpdateRingToken, k)) {
            // Tokens start transparent and take their alpha from the phase on their first update.
            token->node.alpha = 0;
        }
    }
    MgStage_CreateFrameAndBackdrop(stage);
    MgStage_CreateCreature(stage);
    MgStage_SpawnConfetti(stage, 0);
    stage->counter = 0;
}

// ---- 3. phases and fades --------------------------------------------------------------------------------

void MgStage_StepPhase(MgStage* stage) {
    // The clamp protects the table lookups below; the stored phase itself is not altered here.
    const std::int32_t phase = std::clamp(stage->phase, 0, MG_STAGE_GONE);
    // A request cuts the shown phase short at once, but the other phases run out first. A request
    // made during fade-in at counter 5 waits until the counter reaches 20, then replaces the shown
    // phase as the next one.
    const bool ends = stage->counter >= kDurations[phase] || (phase == MG_STAGE_SHOWN && stage->request != -1);
    // Counted before progress is worked out. Fade-in thus has progress 0 on the update that enters
    // it, then 1/20, 2/20 and so on to 20/20, and the update after that moves on: 21 updates for a
    // duration of 20.
    stage->counter += 1;
    if (!ends) {
        const float n = static_cast<float>(stage->counter);
        switch (phase) {
        case MG_STAGE_FADE_IN: stage->progress = n / 20.0f; break;
        case MG_STAGE_SHOWN: stage->progress = 1.0f; break;
        case MG_STAGE_FADE_OUT: stage->progress = n / 30.0f; break;
        case MG_STAGE_EXIT: stage->progress = n / 10.0f; break;
        default: stage->progress = 0.0f; break;
        }
        return;
    }
    std::int32_t next = kNextPhase[phase];
    if (stage->request != -1) {
        next = stage->request;
        stage->request = -1;
    }
    // Exit leads to gone whatever was requested, so a second exit request made during the exit is
    // used up without restarting it.
    if (phase == MG_STAGE_EXIT) {
        next = MG_STAGE_GONE;
        stage->counter = kDurations[MG_STAGE_EXIT];
    } else {
        stage->counter = 0;
    }
    stage->phase = next;
    // The shown phase must begin at 1, since alpha is taken straight from progress there and a 0
    // would blank the creature for one update.
    stage->progress = next == MG_STAGE_SHOWN ? 1.0f : 0.0f;
}

void MgStage_RequestExit(MgStage* stage) {
    // Only notes the wish; MgStage_StepPhase acts on it and resets it to -1. The caller can watch
    // MgStage_GetPhase for MG_STAGE_GONE.
    stage->request = MG_STAGE_EXIT;
}

int32_t MgStage_GetPhase(const MgStage* stage) {
    return stage->phase;
}

// Turns phase and progress into an alpha and a colour mix. Fading in, alpha stays 0 until progress
// 0.3 and then climbs: 0.65 gives 0.35 / 0.7, about half, with mix 89. Fading out, alpha is gone
// by progress 0.4: 0.1 gives 0.75 * 255, rounded to 191, with mix 25. Hidden and gone give alpha 0
// and mix 255.
void MgStage_FadeAlpha(const MgStage* stage, uint8_t* alpha, uint8_t* mix) {
    const float t = stage->progress;
    switch (stage->phase) {
    case MG_STAGE_FADE_IN:
        *alpha = static_cast<std::uint8_t>(std::max(0.0f, t - 0.3f) * 255.0f / 0.7f);
        *mix = static_cast<std::uint8_t>((1.0f - t) * 255.0f);
        break;
    case MG_STAGE_SHOWN:
        *alpha = static_cast<std::uint8_t>(255.0f * t);
        *mix = 0;
        break;
    case MG_STAGE_FADE_OUT:
    case MG_STAGE_EXIT:
        *alpha = static_cast<std::uint8_t>(std::lround(std::max(0.0f, 1.0f - 2.5f * t) * 255.0f));
        *mix = static_cast<std::uint8_t>(255.0f * t);
        break;
    default:
        *alpha = 0;
        *mix = 255;
        break;
    }
}

// ---- 4. the creature ------------------------------------------------------------------------------------

void MgStage_CreateCreature(MgStage* stage) {
    MgObj* creature = MgObj_Alloc(&stage->creaturePool, &MgStage_UpdateCreature);
    if (creature == nullptr) {
        return;
    }
    // The scene node carries its object's address as a word, so a callback given only the node can
    // get back to the object.
    creature->node.node.callbackArg = Game::PointerWord(creature);
    MgStage_SwitchCreature(stage, creature, 1);
    creature->node.alpha = 0;
}

// Searches forward with wrap-around and tries the starting slot last, so a lone qualifying slot is
// returned again. From MG_STAGE_SLOTS - 1 the first slot tried is 0. The result is -1 when no slot
// qualifies.
int32_t MgStage_NextSlot(const MgStage* stage, int32_t from) {
    const std::int32_t start = std::clamp(from, 0, MG_STAGE_SLOTS - 1);
    for (std::int32_t step = 1; step <= MG_STAGE_SLOTS; ++step) {
        const std::int32_t slot = (start + step) % MG_STAGE_SLOTS;
        if (EntryOf(*stage, slot) != nullptr) {
            return slot;
        }
    }
    return -1;
}

// Moves on to the next qualifying slot, loads its creature and aims the camera. Forced matters
// when only one slot qualifies: without it the same slot is left alone, with it the creature is
// loaded again and gets a new camera move.
void MgStage_SwitchCreature(MgStage* stage, MgObj* creature, int32_t forced) {
    auto* record = static_cast<MgCreatureRecord*>(creature->extra);
    if (record == nullptr) {
        return;
    }
    const std::int32_t slot = MgStage_NextSlot(stage, record->slot);
    // A roster without a qualifying slot keeps what it shows.
    if (slot < 0 || (slot == record->slot && forced == 0)) {
        return;
    }
    // Slot and entry must be stored before MgStage_LoadCreature, which reads both from the record
    // without checking them. The entry cannot be null here, because MgStage_NextSlot returns only
    // slots for which EntryOf finds one.
    record->slot = slot;
    record->entry = EntryOf(*stage, slot);
    Obj_DetachModel(&creature->node);
    MgStage_LoadCreature(stage, creature);
    const MgStageEntry& entry = *record->entry;
    creature->node.scale = Vec3f{entry.scale, entry.scale, entry.scale};
    creature->node.rotation = Vec3s{entry.rotation[0], entry.rotation[1], entry.rotation[2]};
    // Sets an absolute position, which lets MgStage_UpdateCreature add the backdrop's anchor
    // afterwards without offsets building up from one creature to the next.
    creature->node.position = Vec3f{entry.position[0], entry.position[1], entry.position[2]};
    const MgOrbit& camera = gMgStageCamera;
    // Picks a random view for each creature: pitch from -25 to -5 and yaw from -30 to 30. The
    // centre stays where it is.
    const float pitch = -25.0f + 20.0f * Unit();
    const float yaw = -30.0f + 60.0f * Unit();
    MgOrbit_MoveTo(&gMgStageCamera, kCameraMoveFrames, camera.centre.x, camera.centre.y, camera.centre.z,
                   gMgStageCameraDistances[slot], pitch, yaw);
}

void MgStage_LoadCreature(MgStage* stage, MgObj* creature) {
    auto* record = static_cast<MgCreatureRecord*>(creature->extra);
    const MgStageSlot& slot = stage->slots[record->slot];
    const MgStageEntry& entry = *record->entry;
    const MonRecord& mon = slot.entry->mon;
    const std::int32_t species = Mon_GetIconSpecies(&mon);
    const MgPreviewLoading& loading = Loading();
    // A roster entry whose own slot number is 0 is requested with the slot's colour from
    // MgStage_SetSlot; the others get the hue and shininess worked out from the creature's own
    // data.
    const std::int32_t sent = slot.entry->slot != 0
                                  ? loading.request(record->loader, species, Species_ComputeHue(&mon), Game::HueIsShiny(&mon))
                                  : loading.requestModel(record->loader, species, slot.colour);
    // Waited for only when the loader took the request: a refused one has no answer coming.
    if (sent != 0) {
        loading.wait(record->loader);
    }
    MgObj_SetModel(&creature->node, loading.modelRoot(record->loader));
    const bool highlighted = (slot.flags & MG_STAGE_SLOT_HIGHLIGHTED) != 0;
    loading.loadAnimation(record->loader, &creature->node, static_cast<std::int32_t>(entry.animation));
    Obj_SetTexAnimation(&creature->node, static_cast<std::int32_t>(highlighted ? entry.highlightTexAnimation
                                                                               : entry.texAnimation));
}

void MgStage_UpdateCreature(void) {
    MgObj* creature = MgCurrentObj;
    MgStage* stage = sStage;
    if (creature == nullptr || stage == nullptr) {
        return;
    }
    // The switch, and any wait for the loader, is done while the phase gives alpha 0, so the
    // exchange is not seen. MG_STAGE_ONCE limits it to a single hidden update, and the other
    // phases clear the bit ready for the next round.
    if (stage->phase == MG_STAGE_HIDDEN) {
        if ((creature->flags & MG_STAGE_ONCE) == 0) {
            MgStage_SwitchCreature(stage, creature, 1);
            if (stage->backdrop != nullptr && stage->backdrop->node.anchorCount > 0) {
                const Vec3f& anchor = stage->backdrop->node.anchors[0].position;
                creature->node.position.x += anchor.x;
                creature->node.position.y += anchor.y;
                creature->node.position.z += anchor.z;
            }
            creature->flags |= MG_STAGE_ONCE;
        }
    } else {
        creature->flags &= ~MG_STAGE_ONCE;
    }
    FadeByPhase(creature, true);
    MgStage_StepCreatureAnim(creature);
    MgStage_StepCreatureTexAnim(creature);
}

// Acts only when the current animation has ended. A creature that is not highlighted loops its one
// animation; a highlighted one alternates between the normal and the highlight animation.
void MgStage_StepCreatureAnim(MgObj* creature) {
    auto* record = static_cast<MgCreatureRecord*>(creature->extra);
    if (record == nullptr || record->entry == nullptr || !Obj_IsAnimAtEnd(&creature->node)) {
        return;
    }
    const MgStageEntry& entry = *record->entry;
    if ((sStage->slots[record->slot].flags & MG_STAGE_SLOT_HIGHLIGHTED) == 0) {
        Obj_SetAnimFrame(&creature->node, 0);
        return;
    }
    const MgPreviewLoading& loading = Loading();
    // Whichever of the two has just ended, the other follows. Going back to the normal one needs
    // no texture change, since MgStage_LoadCreature already gave a highlighted creature the
    // highlight texture animation.
    if (creature->node.animIndex != static_cast<std::int32_t>(entry.animation)) {
        loading.loadAnimation(record->loader, &creature->node, static_cast<std::int32_t>(entry.animation));
    } else {
        loading.loadAnimation(record->loader, &creature->node, static_cast<std::int32_t>(entry.highlightAnimation));
        Obj_SetTexAnimation(&creature->node, static_cast<std::int32_t>(entry.highlightTexAnimation));
    }
}

void MgStage_StepCreatureTexAnim(MgObj* creature) {
    auto* record = static_cast<MgCreatureRecord*>(creature->extra);
    if (record == nullptr || record->entry == nullptr || !Obj_IsTexAnimAtEnd(&creature->node)) {
        return;
    }
    const MgStageEntry& entry = *record->entry;
    const bool normal = creature->node.animIndex == static_cast<std::int32_t>(entry.animation);
    // Used only as a yes or no. With 0 the texture animation restarts as soon as it ends.
    // Otherwise two of 31 remainders restart it, so the last picture is held for about 15 updates
    // on average.
    const std::uint32_t blink = normal ? entry.blink : entry.highlightBlink;
    // A blinking face holds its last picture a random while between blinks.
    if (blink == 0 || Random_Next() % 31 <= 1) {
        Obj_UnlockTexAnim(&creature->node);
        Obj_SetTexAnimFrame(&creature->node, 0);
    } else {
        Obj_LockTexAnim(&creature->node);
    }
}

// ---- 5. frame and backdrop ------------------------------------------------------------------------------

void MgStage_CreateFrameAndBackdrop(MgStage* stage) {
    if (MgObj* frame = Spawn(&stage->framePool, &MgStage_UpdateFrameModel, stage->frameModel)) {
        frame->node.position = Vec3f{0.0f, 0.0f, 5.0f};
        frame->node.scale = Vec3f{kFrameScale, kFrameScale, kFrameScale};
        frame->node.alpha = kFrameAlpha;
        Obj_SetAnimation(&frame->node, 0);
        // Opens with the first fade-in.
        frame->flags |= MG_STAGE_ONCE;
    }
    if (MgObj* backdrop = Spawn(&stage->framePool, &MgStage_UpdateBackdrop, stage->backdropModel)) {
        backdrop->node.scale = Vec3f{kBackdropScale, kBackdropScale, kBackdropScale};
        backdrop->node.alpha = 255;
        // Kept so that MgStage_UpdateCreature can place the creature at the backdrop's first
        // anchor.
        stage->backdrop = backdrop;
    }
}

// Here MG_STAGE_ONCE means that the opening is due. It is used up at fade-in and set again when
// the closing ends during fade-out. The closing must therefore fit within the fade-out, or the
// next fade-in would not restart the animation.
void MgStage_UpdateFrameModel(void) {
    MgObj* frame = MgCurrentObj;
    if (frame == nullptr || sStage == nullptr) {
        return;
    }
    SceneObject* node = &frame->node;
    switch (sStage->phase) {
    case MG_STAGE_FADE_IN:
    case MG_STAGE_SHOWN:
        if ((frame->flags & MG_STAGE_ONCE) != 0) {
            Obj_SetAnimSpeed(node, kFullSpeed);
            Obj_SetAnimFrame(node, 0);
            frame->flags &= ~MG_STAGE_ONCE;
        }
        // The speed of 0 holds the frame open through the shown phase; fade-out or exit sets a
        // speed again and so plays on from there.
        if (Obj_WillReachFrame(node, kFrameOpenFrame)) {
            Obj_SetAnimSpeed(node, 0);
        }
        break;
    case MG_STAGE_FADE_OUT:
        // Closes once; then it rests until the next fade-in opens it again.
        if ((frame->flags & MG_STAGE_ONCE) == 0) {
            Obj_SetAnimSpeed(node, kFullSpeed);
            if (Obj_IsAnimAtEnd(node)) {
                Obj_SetAnimation(node, -1);
                Obj_SetAnimation(node, 0);
                Obj_SetAnimSpeed(node, 0);
                frame->flags |= MG_STAGE_ONCE;
            }
        }
        break;
    case MG_STAGE_EXIT:
        Obj_SetAnimSpeed(node, kTripleSpeed);
        if (Obj_IsAnimAtEnd(node)) {
            // A zero scale collapses the model to a point, so nothing of the frame remains in view
            // after the closing.
            node->scale = Vec3f{};
        }
        break;
    default: break;
    }
}

void MgStage_UpdateBackdrop(void) {
    MgObj* backdrop = MgCurrentObj;
    if (backdrop == nullptr || sStage == nullptr) {
        return;
    }
    const float t = sStage->progress;
    float b = 255.0f;
    switch (sStage->phase) {
    case MG_STAGE_FADE_IN: b = (1.0f - t) * 255.0f; break;
    case MG_STAGE_SHOWN: b = 0.0f; break;
    case MG_STAGE_FADE_OUT:
    case MG_STAGE_EXIT: b = 255.0f * t; break;
    default: break;
    }
    // Scales the 0 to 255 fade down to 0 to 220, so the backdrop's mix stops short of the full
    // value the other objects reach. Halfway through fade-in b is 127.5, giving 220 - 110 = 110.
    // Its alpha stays 255, so it remains opaque in every phase.
    const auto mix = static_cast<std::uint8_t>(220 - std::lround((1.0f - b / 255.0f) * 220.0f));
    ApplyFade(backdrop, 255, mix, false);
}

// ---- 6. confetti and the star ---------------------------------------------------------------------------

void MgStage_SpawnConfetti(MgStage* stage, uint32_t flag) {
    for (std::int32_t k = 0; k < MG_STAGE_CONFETTI_PIECES; ++k) {
        MgObj* piece = Spawn(&stage->confettiPool, &MgStage_UpdateConfetti, stage->confettiModel);
        if (piece == nullptr) {
            return;
        }
        piece->flags |= flag;
        // A random starting age puts the pieces at different points of the sway, so they do not
        // swing in step.
        piece->age = static_cast<std::int32_t>(Random_Next() & 0xFFFF);
        piece->node.tint = gMgStageConfettiColours[k % 6];
        MgConfettiRecord* record = ConfettiOf(piece);
        record->isStar = 0;
        const float x = Unit(), y = Unit(), s = Unit();
        // Starts between y 200 and 440, at or above the height where fallen pieces re-enter, so
        // the first ones arrive spread out over time.
        piece->node.position = Vec3f{320.0f * x - 160.0f, 240.0f * y + 200.0f, 0.0f};
        const float scale = 0.15f + 0.05f * s;
        piece->node.scale = Vec3f{scale, scale, scale};
        record->drift = (Unit() - 0.5f) * 2.0f;
        record->sway = (Unit() - 0.5f) * 5.0f;
        // Between -1 and -2 per update; it must stay negative for a piece to reach the bottom edge
        // and wrap.
        record->fall = -1.0f - Unit();
    }
}

void MgStage_SpawnFlaggedConfetti(MgStage* stage) {
    MgStage_SpawnConfetti(stage, MG_STAGE_ONCE);
}

void MgStage_SpawnStar(MgStage* stage) {
    MgObj* star = Spawn(&stage->confettiPool, &MgStage_UpdateStar, stage->starModel);
    if (star == nullptr) {
        return;
    }
    SetShown(star, false);
    MgConfettiRecord* record = ConfettiOf(star);
    record->isStar = 1;
    record->mode = 0;
    record->sprite = stage->starSprite;
}

// Drops a star from z 500, reusing the one at the head of the pool if there is one. When the pool
// already holds confetti but no star, nothing happens.
void MgStage_DropStar(MgStage* stage) {
    if (Star(*stage) == nullptr && stage->confettiPool.used == 0) {
        MgStage_SpawnStar(stage);
    }
    MgObj* star = Star(*stage);
    if (star == nullptr) {
        return;
    }
    MgConfettiRecord* record = ConfettiOf(star);
    record->mode = 1;
    record->speed = 0.0f;
    record->sprite = stage->starSprite;
    star->node.position = Vec3f{0.0f, 30.0f, 500.0f};
    SetShown(star, true);
}

void MgStage_UpdateConfetti(void) {
    MgObj* piece = MgCurrentObj;
    if (piece == nullptr || sStage == nullptr) {
        return;
    }
    if ((piece->flags & MG_STAGE_ONCE) == 0) {
        FadeByPhase(piece, false);
    }
    const MgConfettiRecord& record = *ConfettiOf(piece);
    piece->node.rotation.x = static_cast<std::int16_t>(piece->node.rotation.x + (Random_Next() & 0xFFF));
    piece->node.rotation.y = static_cast<std::int16_t>(piece->node.rotation.y + (Random_Next() & 0xFFF));
    Vec3f& at = piece->node.position;
    // The product is meant to wrap in 16 bits: age 100 gives 76700, which becomes 11164.
    const auto angle = static_cast<std::uint16_t>((piece->age % 360) * 767);
    at.x += record.sway * Math_SinS(angle) + record.drift;
    at.y += record.fall;
    if (at.y < -200.0f) {
        // Recycles the piece at the top instead of freeing it, so the number of pieces stays
        // constant. Sideways it wraps by the full width of 400: x 203 becomes -197. Sway and drift
        // add up to at most 3.5 per update, so one wrap is enough.
        at.y = 200.0f;
    }
    if (at.x > 200.0f) {
        at.x -= 400.0f;
    } else if (at.x < -200.0f) {
        at.x += 400.0f;
    }
}

void MgStage_UpdateStar(void) {
    MgObj* star = MgCurrentObj;
    if (star == nullptr) {
        return;
    }
    MgConfettiRecord& record = *ConfettiOf(star);
    Vec3f& at = star->node.position;
    // Mode 1 falls along z with growing speed. From 500 it is at 25 after 19 updates; the 20th
    // would reach -25, so z is set to 0 and the speed of -50 turns into a bounce of 10. The
    // bounces shrink to a fifth each time, and the mode stays 1 until MgStage_Start changes it.
    if (record.mode == 1) {
        record.speed -= 2.5f;
        at.z += record.speed;
        if (at.z < 0.0f) {
            at.z = 0.0f;
            record.speed *= -0.2f;
        }
    } else if (record.mode == 2) {
        // Mode 2 speeds upward in the same way. From y 30 it is at 332.5 after 10 updates and at
        // 393 after the 11th, where it is hidden and goes idle.
        record.rise += 5.5f;
        at.y += record.rise;
        if (at.y > 360.0f) {
            SetShown(star, false);
            record.mode = 0;
        }
    }
}

// ---- 7. the ring ----------------------------------------------------------------------------------------

void MgStage_LayoutRing(MgStage* stage) {
    // Relies on hidden, fade-in and shown being numbered no higher than MG_STAGE_SHOWN. The ring
    // widens with progress up to shown and closes again during fade-out and exit. Once gone,
    // progress 0 gives the full radius again, but the tokens have alpha 0 then.
    const float r = 50.0f * (stage->phase <= MG_STAGE_SHOWN ? stage->progress : 1.0f - stage->progress);
    const float step = 360.0f / static_cast<float>(stage->ringCount);
    for (MgObj* token = stage->ringPool.pool.head; token != nullptr; token = token->next) {
        // Spaces the tokens evenly by their value: with four of them the step is 90, so token 1 at
        // ring angle 10 stands at 100 degrees. The ring turns 2 degrees per update, one round in
        // 180.
        const float a = step * static_cast<float>(MgTokenPool_Record(token)->value) + stage->ringAngle;
        token->node.position = Vec3f{2.5f * r * MgDraw::SinDegrees(a), 55.0f, 2.5f * r * MgDraw::CosDegrees(a)};
    }
    stage->ringAngle += 2.0f;
    if (stage->ringAngle > 360.0f) {
        stage->ringAngle -= 360.0f;
    }
}

void MgStage_UpdateRingToken(void) {
    if (MgCurrentObj != nullptr && sStage != nullptr) {
        FadeByPhase(MgCurrentObj, false);
    }
}

// ---- 8. update, drawing and callbacks -------------------------------------------------------------------

void MgStage_Update(MgStage* stage) {
    sStage = stage;
    // The phase moves first, so all the objects below see the same phase and progress during one
    // update.
    MgStage_StepPhase(stage);
    MgObj_UpdateAll(&stage->confettiPool);
    MgObj_UpdateAll(&stage->creaturePool);
    MgObj_UpdateAll(&stage->framePool);
    if (stage->ringCount > 0) {
        MgStage_LayoutRing(stage);
    }
    MgTokenPool_Update(&stage->ringPool);
    MgOrbit_Update(&gMgStageCamera);
}

void MgStage_Draw(MgStage* stage) {
    sStage = stage;
    if (stage->sceneRoot != nullptr) {
        Obj_DrawTree(stage->sceneRoot);
    }
}

// Acts on event 2 only and treats the node as a camera, so it may be attached only to a camera
// node. It reads the global orbit, not sStage.
int32_t MgStage_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const MgOrbit& orbit = gMgStageCamera;
    SceneCamera_SetLookAt(reinterpret_cast<SceneCamera*>(node), 0, orbit.eye.x, orbit.eye.y, orbit.eye.z,
                          orbit.centre.x, orbit.centre.y, orbit.centre.z);
    return 0;
}

int32_t MgStage_DrawConfettiModel(int32_t event, SceneNode* /*node*/) {
    const MgObj* piece = event == 5 ? DrawnObject() : nullptr;
    if (piece == nullptr) {
        return 0;
    }
    // Unlit, both sides.
    Game::Put(Game::kGeometryMode | (0xFFFFFFu & ~0x00023000u), 0);
    Game::Put(MgDraw::kSetCombine | 0x50FFFFu, 0xFFFFF238u);
    // The tint's lowest byte is replaced by the object's current alpha, which is how the phase
    // fade reaches the drawn piece: tint 0x11223344 with alpha 0x80 gives 0x11223380.
    Game::Put(MgDraw::kSetEnvColor, (piece->node.tint & 0xFFFFFF00u) | piece->node.alpha);
    return 0;
}

int32_t MgStage_DrawStarModel(int32_t event, SceneNode* /*node*/) {
    const MgObj* star = event == 5 ? DrawnObject() : nullptr;
    const ImageRecord* image = Image_Get(MG_STAGE_STAR_GROUP, 0);
    if (star == nullptr || star->extra == nullptr || image == nullptr) {
        return 0;
    }
    // Takes extra to be a confetti record, so this callback suits only objects from the confetti
    // pool.
    DrawPlainSprite(Image_GetPixels(image), ConfettiOf(star)->sprite);
    return 0;
}

} // extern "C"
