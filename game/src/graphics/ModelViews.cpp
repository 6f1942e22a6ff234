// Model views: one creature model rendered into its own frame buffer, turned by the first
// controller or spinning by itself, and the requests that put a creature or species in it.
//
// Sections: camera trees · set-up · showing a creature · turning · drawing · tuning · requests.

#include "game/graphics/ModelViews.h"

#include "DisplayWords.h"
#include "ModelViewing.h"

#include "game/core/Application.h"
#include "game/save/CreatureTables.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/GraphicsServices.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/graphics/Animation.h"
#include "game/graphics/SceneDraw.h"

#include "port/runtime/CodeAddresses.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Renders creature models into images owned by their views. Building a view's camera tree runs a
// geometry list whose callback, ModelView_CaptureObject, leaves the scene object in sCaptured for
// the builder to collect. A show call asks the loader for a model and marks the view pending;
// ModelView_AttachLoaded then hangs the model on the object, either at once or from
// ModelView_PollLoad. Each draw updates rotation and scale before it emits the background and the
// tree. This list must be set before a view is built, since 0 gives no tree and no object.
uint32_t gModelViewGeoList = 0;

namespace {

// Applied by Game::BuildCameraTree only. ModelView_InitInBuffer hands back its camera as the
// geometry list made it, leaving viewport and perspective to the caller.
constexpr float kFov = 30.0f;
constexpr float kNear = 100.0f;
constexpr float kFar = 12800.0f;
constexpr std::uint16_t kDefaultClear = 0x0001;
constexpr std::uint8_t kObjectAttached = 0x80;
constexpr std::uint8_t kObjectBit6 = 0x40;
constexpr std::int32_t kTuneModes = 6;
constexpr std::uint16_t kDpadLeft = 0x0200;
constexpr std::uint16_t kDpadRight = 0x0100;

// Hand-over slot between a tree build and its caller. The builders clear it before and after use,
// so an object from one build cannot turn up in the next; two builds must not overlap.
SceneObject* sCaptured = nullptr;
// 0 is off; 1 to 6 pick what ModelView_Tune changes. One setting serves all views.
std::int32_t sTuneMode = 0;

struct PadDirections {
    std::uint16_t up, down, left, right;
};

constexpr PadDirections kCButtons{0x0008, 0x0004, 0x0002, 0x0001};
constexpr PadDirections kDpad{0x0800, 0x0400, 0x0200, 0x0100};

std::uint16_t FirstPadHeld() {
    return gPadStates[0].held;
}

// The request word holds a record pointer only in creature mode; otherwise it is a species number
// and must not come through here.
const MonRecord* RecordOf(std::uint64_t request) {
    return reinterpret_cast<const MonRecord*>(static_cast<std::uintptr_t>(request));
}

// The count is a 16-bit value at byte 10 of the animation record. No record gives 0, which keeps
// the tuning step from moving forward.
std::uint16_t AnimFrameCount(const SceneObject* object) {
    const auto* record = static_cast<const std::uint8_t*>(object->animRecord);
    if (record == nullptr) {
        return 0;
    }
    std::uint16_t count = 0;
    if (Port_VblobContains(record)) {
        // Data in the blob keeps the console's high byte first: bytes 0x01, 0x2C give 0x012C, or
        // 300 frames. Other records are already in host order and are copied as they are.
        count = static_cast<std::uint16_t>(record[10] << 8 | record[11]);
    } else {
        std::memcpy(&count, record + 10, sizeof count);
    }
    return count;
}

} // namespace

namespace Game {

// The captured slot is passed in so that each user of this helper can have its own. It is cleared
// first, so a failed build gives a null object and not a stale one.
SceneNode* BuildCameraTree(std::uint32_t list, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, SceneObject** object, SceneObject** captured) {
    *captured = nullptr;
    // Keeps 64 bytes back and rounds the rest down to a multiple of 16: 1000 free bytes give 936,
    // then 928. With 64 or fewer free there is no arena, and the result is null.
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr;
    SceneNode* tree = nullptr;
    if (arena != nullptr) {
        tree = list != 0 ? Geo_Build(arena, list) : nullptr;
        // Runs even when no tree was built; otherwise the arena would go on holding nearly all of
        // the free heap.
        Arena_ShrinkToFit(arena);
    }
    *object = *captured;
    *captured = nullptr;
    // The type is checked before the cast, because only a camera node may be treated as a
    // SceneCamera. A tree that starts with something else is still returned, without viewport or
    // perspective.
    if (tree != nullptr && tree->firstChild != nullptr && tree->firstChild->type == SCENE_CAMERA) {
        auto* camera = reinterpret_cast<SceneCamera*>(tree->firstChild);
        SceneCamera_SetViewport(camera, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
        SceneCamera_SetPerspective(camera, kFov, kNear, kFar);
    }
    return tree;
}

void AttachLoaderModel(SceneObject* object, ModelLoader* loader, std::int32_t species, std::int32_t pattern) {
    // The old model goes first, because attaching adds a child and does not replace the one
    // already there.
    Obj_DetachModel(object);
    Obj_AttachModel(object, 0, static_cast<std::int16_t>(species), ModelLoader_GetModelRoot(loader));
    // Has to follow the attach, which resets the pattern to 0.
    Obj_SetSpeciesPattern(object, species, pattern);
    Obj_LoadAnimation(loader, object, 1);
    // Attaching sets bit 6, so it is cleared only now. If loading the animation leaves the byte
    // alone, a fresh object goes from 0x60 to 0xA0.
    object->node.byteA = static_cast<std::uint8_t>((object->node.byteA & ~kObjectBit6) | kObjectAttached);
}

void PutBackgroundEnd() {
    Put(0xE7000000ull, 0);
    Put(0xE3000C00ull, 0x80000ull);
}

} // namespace Game

extern "C" {

// ---- Camera trees ---------------------------------------------------------------------------------

void ModelView_BuildCamera(ModelView* record, int32_t x, int32_t y, int32_t width, int32_t height) {
    record->cameraTree = Game::BuildCameraTree(gModelViewGeoList, x, y, width, height, &record->object, &sCaptured);
}

// Keeps the object node when the event is 0. If a list holds several objects, the last one
// reported wins.
int32_t ModelView_CaptureObject(int32_t event, SceneNode* node) {
    if (event == 0 && node != nullptr && node->type == SCENE_OBJECT) {
        sCaptured = reinterpret_cast<SceneObject*>(node);
    }
    return 0;
}

// ---- Set-up ---------------------------------------------------------------------------------------

ModelView* ModelView_Create(ModelLoader* loader, int32_t width, int32_t height) {
    auto* view = static_cast<ModelView*>(Heap_Alloc(sizeof(ModelView), 0));
    if (view == nullptr) {
        return nullptr;
    }
    std::memset(static_cast<void*>(view), 0, sizeof *view);
    // Both ways of turning are on; ModelView_Update lets the controller win and holds the spin
    // back for a while afterwards.
    view->viewFlags = MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN;
    // Bit 0 makes the show calls wait for the loader and attach the model before they return.
    view->waitFlag = 1;
    view->clearColour = kDefaultClear;
    view->width = static_cast<std::uint16_t>(width);
    view->height = static_cast<std::uint16_t>(height);
    view->scale = 1.0f;
    view->loader = loader;
    const auto w = static_cast<std::uint16_t>(width);
    const auto h = static_cast<std::uint16_t>(height);
    view->colourImage = FrameImage_Create(0, FRAME_IMAGE_16BIT, w, h, 0);
    view->depthImage = FrameImage_Create(0, FRAME_IMAGE_16BIT, w, h, 0);
    if (view->colourImage == nullptr || view->depthImage == nullptr) {
        return nullptr;
    }
    FrameImage_SetDepthImage(view->colourImage, view->depthImage);
    // The view and both images already have their memory here, so the arena that takes the
    // remaining heap cannot crowd them out.
    ModelView_BuildCamera(view, 0, 0, width, height);
    return view;
}

// Builds the tree in the caller's buffer, which must stay valid as long as the view uses the tree.
// No images are made and all flags stay 0: unless the caller changes that, ModelView_Draw returns
// null, the view does not turn, and show calls leave the model pending for ModelView_PollLoad.
SceneCamera* ModelView_InitInBuffer(ModelView* view, ModelLoader* loader, void* buffer, uint32_t size, int32_t width,
                                    int32_t height) {
    std::memset(static_cast<void*>(view), 0, sizeof *view);
    view->width = static_cast<std::uint16_t>(width);
    view->height = static_cast<std::uint16_t>(height);
    view->scale = 1.0f;
    view->loader = loader;
    // The buffer has to be larger than the arena's own header, which sits at its start.
    if (buffer == nullptr || size <= sizeof(Arena) || gModelViewGeoList == 0) {
        return nullptr;
    }
    Arena_Init(buffer, size);
    sCaptured = nullptr;
    SceneNode* tree = Geo_Build(static_cast<Arena*>(buffer), gModelViewGeoList);
    view->object = sCaptured;
    sCaptured = nullptr;
    if (tree == nullptr || tree->firstChild == nullptr || tree->firstChild->type != SCENE_CAMERA) {
        return nullptr;
    }
    view->cameraTree = tree;
    return reinterpret_cast<SceneCamera*>(tree->firstChild);
}

// The colour is used only while no draw callback is set.
int32_t ModelView_SetClearColor(ModelView* view, uint16_t colour) {
    if (view == nullptr) {
        return 0;
    }
    view->clearColour = colour;
    return 1;
}

// A null callback is accepted and brings back the plain clear.
int32_t ModelView_SetDrawCallback(ModelView* view, ModelViewDrawCallback callback) {
    if (view == nullptr) {
        return 0;
    }
    view->drawCallback = callback;
    return 1;
}

// ---- Showing a creature ---------------------------------------------------------------------------

int32_t ModelView_ShowCreatureEx(ModelView* view, int32_t creatureMode, uint64_t creature, int32_t request) {
    // The creature argument is a record pointer when creatureMode is not 0, else a species number.
    // A request of 0 asks the loader for nothing and works with the model it already holds.
    if (view == nullptr) {
        return 0;
    }
    // Right for species mode only; in creature mode this is a cut-down pointer, replaced by the
    // record's species below.
    std::int32_t species = static_cast<std::int32_t>(creature);
    std::int32_t colour = 0;
    std::int32_t alternate = 0;
    if (creatureMode != 0) {
        const MonRecord* record = RecordOf(creature);
        species = Mon_GetIconSpecies(record);
        colour = Species_ComputeHue(record);
        alternate = Game::HueIsShiny(record);
    }
    std::int32_t result = 1;
    if (request != 0) {
        // A refused request leaves the view as it was.
        result = ModelLoader_Request(view->loader, species, colour, alternate);
        if (result == 0) {
            return 0;
        }
    }
    view->state = static_cast<std::uint16_t>((creatureMode != 0 ? MODEL_VIEW_CREATURE : 0) | MODEL_VIEW_PENDING);
    view->request = creature;
    // Without the wait bit the view stays pending, and ModelView_PollLoad does the attaching. A
    // record passed in must stay valid until then, because it is read again.
    if ((view->waitFlag & 1) != 0) {
        if (request != 0) {
            ModelLoader_Wait(view->loader);
        }
        ModelView_AttachLoaded(view);
    }
    return result;
}

int32_t ModelView_RequestCreature(ModelView* view, int32_t creatureMode, uint64_t creature, int32_t request) {
    if (view == nullptr) {
        return 0;
    }
    // As ShowCreatureEx, but the caller polls the loader itself instead of waiting for it.
    const std::uint8_t wait = view->waitFlag;
    // Clearing the wait bit for this one call keeps ShowCreatureEx from blocking; the caller's
    // setting is put back afterwards.
    view->waitFlag = static_cast<std::uint8_t>(wait & ~1u);
    const std::int32_t accepted = ModelView_ShowCreatureEx(view, creatureMode, creature, request);
    view->waitFlag = wait;
    // Returns 1 only when a load was really asked for and accepted, so a request of 0 gives 0
    // although the view has recorded the creature.
    return request != 0 && accepted != 0 ? 1 : 0;
}

int32_t ModelView_ShowCreature(ModelView* view, const MonRecord* record) {
    return ModelView_ShowCreatureEx(view, 1, Game::PointerWord(record), 1);
}

int32_t ModelView_ShowSpecies(ModelView* view, int32_t species) {
    return ModelView_ShowCreatureEx(view, 0, static_cast<std::uint64_t>(species), 1);
}

// Asks for no load, so the loader should already hold this species' model.
void ModelView_SetSpecies(ModelView* view, int32_t species) {
    ModelView_ShowCreatureEx(view, 0, static_cast<std::uint64_t>(species), 0);
}

int32_t ModelView_PollLoad(ModelView* view) {
    if (view == nullptr) {
        return 0;
    }
    // Attaching clears the pending bit, so repeated polls attach the model once and then just
    // report its id. 0 means still loading or no current model.
    if ((view->state & MODEL_VIEW_PENDING) != 0) {
        if (ModelLoader_Poll(view->loader) == 0) {
            return 0;
        }
        ModelView_AttachLoaded(view);
    }
    const ModelHeader* h = view->loader != nullptr ? view->loader->currentModel : nullptr;
    return h != nullptr ? h->modelId : 0;
}

int32_t ModelView_CopyFrom(ModelView* view, const ModelView* other) {
    // Both views must share a loader, because the attach takes the model from this view's loader,
    // not from the other view.
    if (view == nullptr || other == nullptr || view->loader != other->loader) {
        return 0;
    }
    view->state = other->state;
    view->request = other->request;
    ModelView_AttachLoaded(view);
    return 1;
}

// Reads the species again from the stored request, so in creature mode the record must still be
// valid. The pattern value has an effect only for the species that Species_PatternFromValue
// singles out.
SceneObject* ModelView_AttachLoaded(ModelView* view) {
    std::int32_t species = static_cast<std::int32_t>(view->request);
    std::int32_t pattern = 0;
    if ((view->state & MODEL_VIEW_CREATURE) != 0) {
        const MonRecord* record = RecordOf(view->request);
        species = Mon_GetIconSpecies(record);
        pattern = record->dvWord;
    }
    view->spinDelay = 0;
    // No delay and top speed: a newly shown model spins at once, with no run-up.
    view->spinSpeed = MODEL_VIEW_SPIN_TOP;
    // Only stored here; ModelView_Update copies it to the object before each draw.
    view->scale = Species_GetModelScale(species);
    // Cleared before the object check, so a view without an object does not stay pending.
    view->state &= static_cast<std::uint16_t>(~MODEL_VIEW_PENDING);
    SceneObject* object = view->object;
    if (object == nullptr) {
        return nullptr;
    }
    Species_GetModelOffset(species, &object->position);
    object->rotation = Vec3s{0, 0, 0};
    Game::AttachLoaderModel(object, view->loader, species, pattern);
    return object;
}

// ---- Turning --------------------------------------------------------------------------------------

bool ModelView_RotateByPad(int32_t cButtons, Vec3s* angles) {
    // Opposite buttons held together cancel out, yet the result is still true, so the automatic
    // spin is held off. Angles wrap at 16 bits, and z is left alone.
    const PadDirections& d = cButtons != 0 ? kCButtons : kDpad;
    const std::uint16_t held = FirstPadHeld();
    bool any = false;
    const auto turn = [&](std::uint16_t button, std::int16_t& angle, std::int32_t step) {
        if ((held & button) != 0) {
            angle = static_cast<std::int16_t>(angle + step);
            any = true;
        }
    };
    turn(d.up, angles->x, MODEL_VIEW_MANUAL_STEP);
    turn(d.down, angles->x, -MODEL_VIEW_MANUAL_STEP);
    turn(d.left, angles->y, MODEL_VIEW_MANUAL_STEP);
    turn(d.right, angles->y, -MODEL_VIEW_MANUAL_STEP);
    return any;
}

void ModelView_Spin(ModelView* view) {
    SceneObject* object = view->object;
    // After a manual turn the speed restarts from 0 and grows by one step a call until it reaches
    // the top.
    if (view->spinSpeed <= MODEL_VIEW_SPIN_TOP - 1) {
        view->spinSpeed = static_cast<std::int16_t>(view->spinSpeed + MODEL_VIEW_SPIN_STEP);
    }
    if (object == nullptr) {
        return;
    }
    object->rotation.y = static_cast<std::int16_t>(object->rotation.y + view->spinSpeed);
    const std::int32_t pitch = object->rotation.x;
    // A twelfth of the pitch, at least 8, but no more than the spin speed. At speed 60, a pitch of
    // 1200 gives 100, cut to 60; a pitch of 24 gives 2, raised to 8.
    const std::int32_t step = std::min<std::int32_t>(std::max<std::int32_t>(std::abs(pitch) / 12, 8), view->spinSpeed);
    object->rotation.x = static_cast<std::int16_t>(Math_ClampAngleAround(pitch, 0, step));
}

void ModelView_Update(ModelView* view) {
    // Tuning comes first because it switches the spin flag off, which the code below then sees in
    // the same frame.
    if (sTuneMode != 0) {
        ModelView_Tune(view);
    }
    SceneObject* object = view->object;
    bool manual = false;
    if ((view->viewFlags & MODEL_VIEW_MANUAL) != 0 && object != nullptr) {
        manual = ModelView_RotateByPad(view->viewFlags & MODEL_VIEW_C_BUTTONS, &object->rotation);
        if (manual) {
            // Set again on each frame with a button held, so the countdown starts only after
            // release.
            view->spinDelay = MODEL_VIEW_HOLD_FRAMES;
            view->spinSpeed = 0;
        }
    }
    if (!manual && (view->viewFlags & MODEL_VIEW_SPIN) != 0) {
        if (view->spinDelay > 0) {
            --view->spinDelay;
        } else {
            ModelView_Spin(view);
        }
    }
    if (object != nullptr) {
        // Copied on every update, so a change to the view's scale shows in the next draw.
        object->scale = Vec3f{view->scale, view->scale, view->scale};
    }
}

// ---- Drawing --------------------------------------------------------------------------------------

void ModelView_DrawBackground(ModelView* view) {
    // The callback paints the colour itself, and only depth is cleared after it, over the view's
    // full size.
    if (view->drawCallback != nullptr) {
        view->drawCallback(view, 0, &gDlCursor);
        Game::PutBackgroundEnd();
        Gfx_ClearDepthRect(&gDlCursor, 0, 0, view->width, view->height);
    } else {
        Gfx_ClearRenderTarget(&gDlCursor, view->clearColour);
    }
}

void* ModelView_Draw(ModelView* view) {
    if (view == nullptr || view->colourImage == nullptr) {
        return nullptr;
    }
    // Comes before any drawing so that this frame shows the new angles. A view without a colour
    // image has already returned, so its spin stands still.
    ModelView_Update(view);
    Gfx_SetRenderTarget(&gDlCursor, view->colourImage);
    ModelView_DrawBackground(view);
    Gfx_TickEffectClock();
    Obj_DrawTree(view->cameraTree);
    return view->colourImage->pixels;
}

// ---- Tuning ---------------------------------------------------------------------------------------

void ModelView_SetTuneMode(int32_t mode) {
    // A mode outside 0 to 6 is ignored and the current one stays.
    if (mode >= 0 && mode <= kTuneModes) {
        sTuneMode = mode;
    }
}

int32_t ModelView_GetTuneMode(void) {
    return sTuneMode;
}

// A development aid: the first controller's d-pad moves, scales, turns or steps the shown model.
void ModelView_Tune(ModelView* view) {
    SceneObject* object = view->object;
    // The flag is not set again when tuning ends; the view stays without spin until something sets
    // it.
    view->viewFlags &= static_cast<std::uint8_t>(~MODEL_VIEW_SPIN);
    if (object == nullptr) {
        return;
    }
    // Stops the animation from running on, so that the frame picked in mode 6 stays put.
    object->node.byteA &= static_cast<std::uint8_t>(~OBJ_FLAG_ANIMATE);
    object->rotation.x = 0;
    const std::uint16_t held = gPadStates[0].held;
    // Gives -1, 0 or 1; left and right together give 0.
    const std::int32_t dir = ((held & kDpadRight) != 0 ? 1 : 0) - ((held & kDpadLeft) != 0 ? 1 : 0);
    switch (sTuneMode) {
    case 1:
        object->position.x += static_cast<float>(dir);
        break;
    case 2:
        view->scale += 0.1f * static_cast<float>(dir);
        break;
    case 3:
        object->position.z += static_cast<float>(dir);
        break;
    case 4:
        object->rotation.y = static_cast<std::int16_t>(object->rotation.y + 64 * dir);
        break;
    case 5:
        object->position.y += static_cast<float>(dir);
        break;
    case 6: {
        // Frame stepping uses the repeated buttons and not the held ones, unlike the other modes.
        const std::uint16_t repeated = gPadStates[0].repeated;
        // The frame number is in the upper 16 bits: 0x58000 is frame 5, and the half frame below
        // it is dropped when the time is written back.
        std::int32_t frame = object->animTime >> 16;
        if ((repeated & kDpadLeft) != 0 && frame > 0) {
            --frame;
        }
        // Stops at the last frame: with 30 frames, 28 may still go to 29, but 29 stays.
        if ((repeated & kDpadRight) != 0 && frame + 1 < AnimFrameCount(object)) {
            ++frame;
        }
        object->animTime = static_cast<std::int32_t>(static_cast<std::uint32_t>(frame) << 16);
        break;
    }
    default:
        break;
    }
}

void ModelView_ResetForTests(void) {
    sTuneMode = 0;
    sCaptured = nullptr;
    Game::ResetPortraitsForTests();
}

// ---- Requests -------------------------------------------------------------------------------------

void ModelViewRequest_Clear(ModelViewRequest* request) {
    *request = ModelViewRequest{};
}

// Works out species and colour as ModelView_ShowCreatureEx does but does not call the loader; the
// caller gets both values to do that itself. Either output pointer may be null, the request may
// not. In species mode the colour is 0.
int32_t ModelViewRequest_Set(ModelViewRequest* request, int32_t creatureMode, uint64_t creature, int32_t* species,
                             int32_t* colour) {
    std::int32_t s = static_cast<std::int32_t>(creature);
    std::int32_t c = 0;
    if (creatureMode != 0) {
        const MonRecord* record = RecordOf(creature);
        s = Mon_GetIconSpecies(record);
        c = Species_ComputeHue(record);
        request->state |= MODEL_VIEW_CREATURE;
    } else {
        request->state &= static_cast<std::uint16_t>(~MODEL_VIEW_CREATURE);
    }
    request->state |= MODEL_VIEW_PENDING;
    request->creature = creature;
    if (species != nullptr) {
        *species = s;
    }
    if (colour != nullptr) {
        *colour = c;
    }
    return c;
}

// Clears only the pending bit; the creature and its mode remain readable.
void ModelViewRequest_Done(ModelViewRequest* request) {
    request->state &= static_cast<std::uint16_t>(~MODEL_VIEW_PENDING);
}

} // extern "C"
