// Portrait sets: a row of creature portraits rendered one after the other through one shared model
// loader, each into its own frame buffer, so that a team can be shown while its models stream in.
//
// Sections: set-up · entries · the update step · rendering.

#include "game/graphics/ModelViews.h"

#include "DisplayWords.h"
#include "ModelViewing.h"

#include "game/core/Application.h"
#include "game/core/Color.h"
#include "game/save/CreatureTables.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/graphics/Animation.h"
#include "game/graphics/SceneDraw.h"

#include "orro/interpreter/HostRuntimeServices.h"

#include <cstdint>
#include <cstring>

// Renders a row of creatures into separate frame buffers, one at a time, with one camera tree and
// one depth image shared by the row. Choosing a creature marks its entry pending; repeated calls
// of PortraitSet_Update then request the model, wait for the answer, render, let the picture
// settle and return the finished index. Other calls return -1, so the caller keeps calling until
// PortraitSet_IsIdle is true. Yaw, frame, position and scale have to be adjusted after the
// creature is chosen, because choosing it loads defaults over them.
uint32_t gPortraitGeoList = 0;
int16_t gPortraitSettleFrames = 0;

namespace {

constexpr std::uint16_t kEntryPending = 0x01;
// Says how the entry's creature word is read: with this bit it is the address of a MonRecord,
// without it a species number.
constexpr std::uint16_t kEntryCreature = 0x02;
constexpr std::int32_t kNoOverride = 255;
constexpr std::uint16_t kEyePitch = 0x071C;
constexpr std::uint16_t kEyeYaw = 0xF1C7;
constexpr float kEyeDistance = 1250.0f;

// One variable for all sets: PortraitSet_CaptureObject stores an object node here, and
// PortraitSet_BuildCamera passes its address to the tree builder.
SceneObject* sCaptured = nullptr;
std::int32_t sOverridePattern = kNoOverride;

const MonRecord* RecordOf(std::uint64_t creature) {
    return reinterpret_cast<const MonRecord*>(static_cast<std::uintptr_t>(creature));
}

// The setters and the renderer find their entry here, so a null set, a set without entries and a
// bad index all end as nullptr. A set of 6 accepts 0 to 5.
PortraitEntry* EntryAt(PortraitSet* set, std::int32_t n) {
    return set != nullptr && set->entries != nullptr && n >= 0 && n < set->size ? &set->entries[n] : nullptr;
}

// The application's hook, where there is one, has the last word and receives the shiny result as
// its input; otherwise that result is the choice itself.
std::int32_t HueChoice(const MonRecord* record) {
    const GameApplication* app = Game_Application();
    const std::int32_t shiny = Mon_IsShiny(record->dvWord);
    return app->Hue_GetChoice != nullptr ? app->Hue_GetChoice(record, shiny) : shiny;
}

// The image's big-endian 5-5-5-1 pixels shifted by the value; the renderer forgets its copies.
void ShiftImage(FrameImage* image, std::uint32_t value) {
    auto* pixels = static_cast<std::uint8_t*>(image->pixels);
    const std::uint32_t bytes = FrameImage_PixelBytes(image->sizeCode, image->width, image->height);
    // The test on i + 1 keeps the loop on whole pixels, so an odd byte count would leave its last
    // byte alone.
    for (std::uint32_t i = 0; i + 1 < bytes; i += 2) {
        // The pixel is assembled byte by byte, so the host's byte order does not matter: bytes
        // 0x12 and 0x34 give 0x1234 on any machine.
        const std::uint16_t shifted = Color_ShiftRgba5551(static_cast<std::uint16_t>(pixels[i] << 8 | pixels[i + 1]), value);
        pixels[i] = static_cast<std::uint8_t>(shifted >> 8);
        pixels[i + 1] = static_cast<std::uint8_t>(shifted);
    }
    Port_RttForget(pixels, bytes);
}

void DrawBackground(PortraitEntry& e) {
    if (e.drawCallback != nullptr) {
        e.drawCallback(&e);
        Game::PutBackgroundEnd();
        // Depth is cleared after the callback, so whatever depth the background wrote cannot hide
        // the model drawn next.
        Gfx_ClearDepthRect(&gDlCursor, 0, 0, e.image->width, e.image->height);
    } else {
        Gfx_ClearRenderTarget(&gDlCursor, e.clearColour);
    }
}

bool CanAskModels(const ModelLoader* loader) {
    return loader != nullptr && (loader->flags & MODEL_LOADER_MODELS) != 0 && ModelLoader_IsThreadRunning() != 0;
}

// A settle count the image does not give still lets a rendered portrait finish.
std::int16_t SettleFrames() {
    // A count of 0 would skip the settling branch of PortraitSet_Update, which alone clears the
    // pending bit after a render; the entry would then be requested again without end.
    return gPortraitSettleFrames > 0 ? gPortraitSettleFrames : 1;
}

// Returns 0 when the loader refuses, which PortraitSet_Update takes as a reason to retry. A
// species entry has no record to read, so it asks for colour 0 and is alternate only if the whole
// set is.
std::int32_t RequestEntry(PortraitSet* set, const PortraitEntry& e) {
    const std::int32_t alternateAll = (set->flags & PORTRAIT_ALTERNATE) != 0 ? 1 : 0;
    if ((e.state & kEntryCreature) == 0) {
        return ModelLoader_Request(set->loader, static_cast<std::int32_t>(e.creature), 0, alternateAll);
    }
    const MonRecord* record = RecordOf(e.creature);
    // With PORTRAIT_HUE_ON_IMAGE the hue is applied to the finished pixels instead, so asking the
    // loader for it too would apply it twice.
    const std::int32_t colour =
        (set->flags & (PORTRAIT_HUE_ON_IMAGE | PORTRAIT_NO_HUE)) != 0 ? 0 : Species_ComputeHue(record);
    const std::int32_t alternate = alternateAll != 0 ? 1 : HueChoice(record);
    return ModelLoader_Request(set->loader, Mon_GetIconSpecies(record), colour, alternate);
}

} // namespace

namespace Game {

void ResetPortraitsForTests() {
    sCaptured = nullptr;
    sOverridePattern = kNoOverride;
}

} // namespace Game

extern "C" {

// ---- Set-up ---------------------------------------------------------------------------------------

void PortraitSet_BuildCamera(PortraitSet* record, int32_t width, int32_t height) {
    record->cameraTree = Game::BuildCameraTree(gPortraitGeoList, 0, 0, width, height, &record->object, &sCaptured);
}

// Reacts to event 0 on an object node only; if several objects report, the last one stays. The
// result is 0 in every case.
int32_t PortraitSet_CaptureObject(int32_t event, SceneNode* node) {
    if (event == 0 && node != nullptr && node->type == SCENE_OBJECT) {
        sCaptured = reinterpret_cast<SceneObject*>(node);
    }
    return 0;
}

PortraitSet* PortraitSet_Create(ModelLoader* loader, int32_t n, int32_t width, int32_t height) {
    // The size is stored in 16 bits, so a larger count would be cut off and the entry loops would
    // stop early.
    if (n < 0 || n > 0xFFFF) {
        return nullptr;
    }
    auto* set = static_cast<PortraitSet*>(Heap_Alloc(sizeof(PortraitSet), 0));
    auto* entries = set != nullptr ? static_cast<PortraitEntry*>(Heap_Alloc(n * sizeof(PortraitEntry), 0)) : nullptr;
    if (entries == nullptr) {
        Heap_Free(set);
        return nullptr;
    }
    // Zeroed memory is a valid resting state: no entry pending, nothing loading, no frames left to
    // settle and no draw callback.
    std::memset(static_cast<void*>(set), 0, sizeof *set);
    std::memset(static_cast<void*>(entries), 0, n * sizeof(PortraitEntry));
    set->size = static_cast<std::uint16_t>(n);
    set->loader = loader;
    set->entries = entries;
    const auto w = static_cast<std::uint16_t>(width);
    const auto h = static_cast<std::uint16_t>(height);
    if (loader != nullptr) {
        // One depth image can serve all entries because only one portrait is rendered at a time. A
        // set without a loader gets none, and its images then keep no depth image from here.
        set->depthImage = FrameImage_Create(0, FRAME_IMAGE_16BIT, w, h, 0);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        FrameImage* image = FrameImage_Create(0, FRAME_IMAGE_16BIT, w, h, 0);
        if (image == nullptr) {
            return nullptr;
        }
        // The pixels can be fetched through PortraitSet_GetImage before the first render, so they
        // start as zeros and not as old heap contents.
        std::memset(image->pixels, 0, FrameImage_PixelBytes(FRAME_IMAGE_16BIT, w, h));
        if (set->depthImage != nullptr) {
            FrameImage_SetDepthImage(image, set->depthImage);
        }
        entries[i].image = image;
    }
    PortraitSet_BuildCamera(set, width, height);
    return set;
}

// ---- Entries --------------------------------------------------------------------------------------

int32_t PortraitSet_SetEntry(PortraitSet* set, int32_t n, int32_t creatureMode, uint64_t creature) {
    PortraitEntry* e = EntryAt(set, n);
    if (e == nullptr) {
        return 0;
    }
    const std::int32_t species =
        creatureMode != 0 ? Mon_GetIconSpecies(RecordOf(creature)) : static_cast<std::int32_t>(creature);
    // Overwrites the whole state word, so an entry that was a creature becomes a plain species
    // entry when set again. The image, clear colour and draw callback stay as they were.
    e->state = creatureMode != 0 ? kEntryPending | kEntryCreature : kEntryPending;
    e->yaw = 0;
    e->frame = Species_GetDisplayFrame(species);
    Species_GetModelOffset(species, &e->position);
    e->scale = Species_GetModelScale(species);
    // For a creature this is only the record's address. The record must stay alive and in place
    // until the entry has finished, since the request, the render and the hue shift each read it
    // again.
    e->creature = creature;
    return 1;
}

int32_t PortraitSet_SetSpecies(PortraitSet* set, int32_t n, int32_t species) {
    return PortraitSet_SetEntry(set, n, 0, static_cast<std::uint64_t>(species));
}

int32_t PortraitSet_SetCreature(PortraitSet* set, int32_t n, const MonRecord* record) {
    return PortraitSet_SetEntry(set, n, 1, Game::PointerWord(record));
}

// Replaces the pose values with those of the given block. It neither chooses the creature nor
// marks the entry pending, so by itself it causes no new render.
int32_t PortraitSet_SetFromTable(PortraitSet* set, int32_t n, const void* block, int32_t species) {
    PortraitEntry* e = block != nullptr ? EntryAt(set, n) : nullptr;
    if (e == nullptr) {
        return 0;
    }
    e->yaw = static_cast<std::int16_t>(SpeciesBlock_GetYaw(block, species));
    e->frame = SpeciesBlock_GetFrame(block, species);
    e->scale = SpeciesBlock_GetScale(block, species);
    SpeciesBlock_GetPosition(block, species, &e->position);
    return 1;
}

int32_t PortraitSet_SetYaw(PortraitSet* set, int32_t n, int16_t yaw) {
    PortraitEntry* e = EntryAt(set, n);
    // The comma expression stores the value and then yields 1, so the result tells whether the
    // entry exists; the setters below use the same form.
    return e != nullptr ? (e->yaw = yaw, 1) : 0;
}

int32_t PortraitSet_SetFrame(PortraitSet* set, int32_t n, uint8_t frame) {
    PortraitEntry* e = EntryAt(set, n);
    return e != nullptr ? (e->frame = frame, 1) : 0;
}

int32_t PortraitSet_SetPosition(PortraitSet* set, int32_t n, const Vec3f* position) {
    PortraitEntry* e = EntryAt(set, n);
    return e != nullptr ? (e->position = *position, 1) : 0;
}

int32_t PortraitSet_SetScale(PortraitSet* set, int32_t n, float scale) {
    PortraitEntry* e = EntryAt(set, n);
    return e != nullptr ? (e->scale = scale, 1) : 0;
}

int32_t PortraitSet_SetClearColor(PortraitSet* set, int32_t n, uint16_t colour) {
    PortraitEntry* e = EntryAt(set, n);
    return e != nullptr ? (e->clearColour = colour, 1) : 0;
}

int32_t PortraitSet_SetDrawCallback(PortraitSet* set, int32_t n, PortraitDrawCallback callback) {
    PortraitEntry* e = EntryAt(set, n);
    return e != nullptr ? (e->drawCallback = callback, 1) : 0;
}

void* PortraitSet_GetImage(const PortraitSet* set, int32_t n) {
    const PortraitEntry* e = EntryAt(const_cast<PortraitSet*>(set), n);
    return e != nullptr && e->image != nullptr ? e->image->pixels : nullptr;
}

// The pending bit is cleared only when an entry finishes, so one that is loading or settling still
// counts as busy. A null set is idle.
bool PortraitSet_IsIdle(const PortraitSet* set) {
    for (std::int32_t i = 0; set != nullptr && set->entries != nullptr && i < set->size; ++i) {
        if ((set->entries[i].state & kEntryPending) != 0) {
            return false;
        }
    }
    return true;
}

// Holds for one render only: PortraitSet_Render uses the value on its object and then puts 255
// back, which also means that 255 itself cannot be forced.
void PortraitSet_OverridePattern(int32_t value) {
    sOverridePattern = value;
}

// ---- The update step ------------------------------------------------------------------------------

int32_t PortraitSet_Update(PortraitSet* set, int32_t wait) {
    if (set == nullptr || set->entries == nullptr || set->size == 0) {
        return -1;
    }
    // Settling comes before everything else, so no new request can reuse the shared object
    // meanwhile. With a count of 3, two calls return -1 and the third returns the index.
    if (set->settle > 0) {
        if (--set->settle != 0) {
            return -1;
        }
        const std::int32_t finished = set->current;
        PortraitEntry& e = set->entries[finished];
        e.state &= static_cast<std::uint16_t>(~kEntryPending);
        // Wraps round the row: in a set of 6, entry 5 is followed by 0. The search for pending
        // entries below starts at 0 regardless of this value.
        set->current = static_cast<std::uint16_t>((finished + 1) % set->size);
        // The shift works on the pixels in place, so it belongs here, once per render and after
        // the picture has settled.
        if ((set->flags & PORTRAIT_HUE_ON_IMAGE) != 0 && (e.state & kEntryCreature) != 0 && e.image != nullptr) {
            const std::int32_t hue = Species_ComputeHue(RecordOf(e.creature));
            if (hue != 0) {
                ShiftImage(e.image, static_cast<std::uint32_t>(hue));
            }
        }
        return finished;
    }
    if ((set->flags & PORTRAIT_LOADING) != 0) {
        // With wait set the call blocks in the loader, otherwise it only asks. Either way, current
        // still names the entry that was requested.
        const std::int32_t answered = wait != 0 ? ModelLoader_Wait(set->loader) : ModelLoader_Poll(set->loader);
        if (answered != 0) {
            set->flags &= static_cast<std::uint16_t>(~PORTRAIT_LOADING);
            PortraitSet_Render(set, set->current);
            set->settle = SettleFrames();
        }
        return -1;
    }
    for (std::int32_t i = 0; i < set->size; ++i) {
        if ((set->entries[i].state & kEntryPending) != 0) {
            // Without a loader thread (or a loader for models) no answer would ever come: the
            // portrait is finished as it stands, without a model, as an actor takes it.
            if (!CanAskModels(set->loader)) {
                set->entries[i].state &= static_cast<std::uint16_t>(~kEntryPending);
                return i;
            }
            // A refused request is tried again next time: waiting for it would never end.
            if (RequestEntry(set, set->entries[i]) != 0) {
                set->flags |= PORTRAIT_LOADING;
                set->current = static_cast<std::uint16_t>(i);
            }
            // Stops at the first pending entry whether or not its request was accepted, so there
            // is at most one request under way and lower indices go first.
            break;
        }
    }
    return -1;
}

// ---- Rendering ------------------------------------------------------------------------------------

void PortraitSet_Render(PortraitSet* set, int32_t n) {
    PortraitEntry* e = EntryAt(set, n);
    if (e == nullptr || e->image == nullptr) {
        return;
    }
    std::int32_t species = static_cast<std::int32_t>(e->creature);
    std::int32_t pattern = 0;
    if ((e->state & kEntryCreature) != 0) {
        const MonRecord* record = RecordOf(e->creature);
        species = Mon_GetIconSpecies(record);
        pattern = record->dvWord;
    }
    // Without an object the background is still drawn, so the entry ends with a defined picture.
    if (SceneObject* object = set->object) {
        object->position = e->position;
        object->scale = Vec3f{e->scale, e->scale, e->scale};
        object->rotation.y = e->yaw;
        Game::AttachLoaderModel(object, set->loader, species, pattern);
        if (sOverridePattern != kNoOverride) {
            // Written after the model is attached with the record's own pattern, so the forced
            // value is the one that remains.
            object->pattern = static_cast<std::uint8_t>(sOverridePattern);
            sOverridePattern = kNoOverride;
        }
        Obj_SetAnimFrame(object, e->frame);
    }
    SceneNode* tree = set->cameraTree;
    if (tree != nullptr && tree->firstChild != nullptr && tree->firstChild->type == SCENE_CAMERA) {
        auto* camera = reinterpret_cast<SceneCamera*>(tree->firstChild);
        // The eye is worked out anew from the camera's target at each render, with the same angles
        // and distance for every portrait.
        Vec3f_AddPolar(&camera->target, &camera->eye, kEyePitch, kEyeYaw, kEyeDistance);
    }
    Gfx_SetRenderTarget(&gDlCursor, e->image);
    // Moves the clock on for each portrait, so a light group stamped during an earlier one no
    // longer counts as current in Render_IsLightGroupCurrent.
    Gfx_TickEffectClock();
    // The first pass only steps animations and matrices; the second draws.
    Render_SetLayerFlags(3);
    Obj_DrawTree(tree);
    DrawBackground(*e);
    // Obj_DrawTree sets the flags back to 0 when it ends, so each pass needs its own call. The
    // background goes between the passes so that the model lands on top of it.
    Render_SetLayerFlags(1);
    Obj_DrawTree(tree);
}

} // extern "C"
