// The model viewer: its frame, set-up and loop, the camera and the scene's callbacks, the model's
// arrival, and the loop's states.

#include "game/fragments/model_viewer/ModelViewer.h"

#include "game/core/Application.h"
#include "game/core/Dma.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Shows one species' model at a time with a movable camera, lights and popups. Main opens the tool
// frame and resets gModelViewer, Setup builds the scene and waits for the first model, and Run
// repeats a fixed frame of input, model arrival, popups, camera, drawing and state step. A species
// change is a request that ModelViewer_PollModel completes in a later frame. The scene callbacks
// receive only a node, so they read gModelViewer directly. A loader fake, when set, answers in
// place of the real loader.
ModelViewerState gModelViewer;
uint32_t gModelViewerGeoList;
ModelViewerTexts gModelViewerTexts[2];

namespace {

constexpr DebugToolFrame kFrame = {
    GAME_TAG('M', 'D', 'L', 'V'), 0x10000, 0, 1, 3, 1, 2, 11, {}, {51, 50}, 63, 1, -1};
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint8_t kNodeBit6 = 0x40;

struct InlineIcon {
    std::int16_t group;
    std::int16_t index;
};
// The position in this table is the inline image number that Setup registers the icon under.
constexpr InlineIcon kInlineIcons[9] = {{51, 0}, {51, 1}, {51, 7}, {51, 4}, {51, 3},
                                        {51, 5}, {51, 6}, {50, 1}, {50, 0}};

ModelViewerRomWriter sRomWriter = nullptr;
const ModelViewerLoaderFake* sFake = nullptr;

// The lights of the scene, in the order the geo list builds them.
void HookLights(SceneNode* node, std::int32_t& found) {
    // Goes depth first and carries the count through the recursion, so the first two lights of the
    // whole tree are hooked and later ones are left alone. Siblings form a ring, so the walk ends
    // on coming back to the first child.
    for (SceneNode* child = node != nullptr ? node->firstChild : nullptr; child != nullptr;) {
        if (child->type == SCENE_LIGHT && found < 2) {
            child->callback = found++ == 0 ? ModelViewer_Light0Callback : ModelViewer_Light1Callback;
        }
        HookLights(child, found);
        child = child->next;
        if (child == node->firstChild) {
            break;
        }
    }
}

void SetModelHeight(ModelViewerState& s) {
    if (s.object == nullptr) {
        return;
    }
    Vec3f offset{};
    Species_GetModelOffset(s.species, &offset);
    // Species with an offset at or below -150 stay at height 0. The others are raised by four
    // times their height byte: 10 gives 40.
    const float h = offset.y > -150.0f ? 4.0f * Species_GetHeightByte(s.species) : 0.0f;
    s.object->position = Vec3f{0.0f, h, 0.0f};
}

float ZoomOf(std::int32_t species) {
    // Species 0 is no real species (the survey starts from it), so it gets a fixed zoom instead of
    // a table lookup.
    return species == 0 ? 10.0f : Species_GetModelScale(species);
}

void StartAnimations(ModelViewerState& s) {
    if (s.object == nullptr) {
        return;
    }
    Obj_LoadAnimation(s.loader, s.object, s.playingAnim);
    Obj_SetTexAnimation(s.object, s.playingTexAnim);
}

} // namespace

extern "C" {

const FragmentRegistryEntry gModelViewerFragment = {MODEL_VIEWER_ROM_START, MODEL_VIEWER_CONSOLE_BASE,
                                                    ModelViewer_Main, MODEL_VIEWER_NAME,
                                                    MODEL_VIEWER_ROM_END};

void ModelViewer_SetRomWriterForTests(ModelViewerRomWriter writer) {
    sRomWriter = writer;
}

// Writes to ROM go through this function so that a test can divert them with a writer of its own.
int32_t ModelViewer_WriteRom(const void* source, uint32_t start, uint32_t end) {
    return sRomWriter != nullptr ? sRomWriter(source, start, end) : Dma_WriteRom(source, start, end);
}

uint32_t ModelViewer_Main(uint32_t /*argument*/, void* /*pointer*/) {
    ModelViewerState& s = gModelViewer;
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        // The frame is closed even when opening gave no screen, to balance DebugTool_Open.
        DebugTool_Close(&kFrame);
        return 0;
    }
    s = ModelViewerState{};
    s.pictures =
        static_cast<std::uint16_t*>(Heap_Alloc(MODEL_VIEWER_PICTURES * MODEL_VIEWER_PICTURE_BYTES, 0));
    if (s.pictures != nullptr) {
        for (std::int32_t species = 1; species <= MODEL_VIEWER_PICTURES; ++species) {
            auto* at =
                reinterpret_cast<std::uint8_t*>(s.pictures) + (species - 1) * MODEL_VIEWER_PICTURE_BYTES;
            if (Species_LoadModelData(at, species, nullptr) == nullptr) {
                // A picture that failed to load is blanked, so the list does not show leftover
                // heap contents.
                std::memset(at, 0, MODEL_VIEWER_PICTURE_BYTES);
            }
        }
    }
    ModelViewer_Setup(&s);
    Screen_Activate(screen);
    ModelViewer_Run(&s);
    Screen_Close();
    DebugTool_Close(&kFrame);
    return 0;
}

void ModelViewer_Setup(ModelViewerState* state) {
    ModelViewerState& s = *state;
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    // The arena takes almost all the free heap while the tree is built and is shrunk right after.
    // The object and the loader need that room, so they come later.
    Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr;
    if (arena != nullptr) {
        s.tree = gModelViewerGeoList != 0 ? Geo_Build(arena, gModelViewerGeoList) : nullptr;
        Arena_ShrinkToFit(arena);
    }
    // The camera is recognised only as the tree's first child. Otherwise it is null and
    // ModelViewer_UpdateCamera skips the view.
    s.camera = s.tree != nullptr && s.tree->firstChild != nullptr && s.tree->firstChild->type == SCENE_CAMERA
                   ? reinterpret_cast<SceneCamera*>(s.tree->firstChild)
                   : nullptr;
    std::int32_t lights = 0;
    HookLights(s.tree, lights);
    s.page = 0;
    s.infoShown = 1;
    s.listFirst = MODEL_VIEWER_START_SPECIES;
    s.species = MODEL_VIEWER_START_SPECIES;
    // The zoom is looked up from the species, which must be set first.
    s.zoom = ZoomOf(s.species);
    s.frameStep = -1;
    s.nodeFlag = 1;
    s.playingAnim = 0;
    s.playingTexAnim = 0;
    ModelViewer_UpdateCamera(&s);
    Scene_InitRoots();
    s.object = static_cast<SceneObject*>(Heap_Alloc(sizeof(SceneObject), 0));
    if (s.object != nullptr) {
        std::memset(static_cast<void*>(s.object), 0, sizeof *s.object);
        Obj_InitInScene(s.object);
        s.object->node.callback = ModelViewer_ModelCallback;
    }
    s.loader = ModelLoader_Create(5);
    Model_InitSystem();
    if (ModelViewer_RequestSpecies(&s, 0, 0) != 0) {
        // Waits for the first model, so the fade-in does not begin on an empty scene. With reset
        // at 0 the poll leaves animations at -1 and zoom and height alone, which is why they are
        // set again below.
        ModelViewer_PollModel(&s, 1, 0);
    }
    s.playingAnim = 0;
    s.playingTexAnim = 0;
    StartAnimations(s);
    s.zoom = ZoomOf(s.species);
    SetModelHeight(s);
    for (std::int32_t i = 0; i < MODEL_VIEWER_XZ_ENTRIES; ++i) {
        // A pair of -1 marks an entry not yet read from the model's data; ModelViewer_PollModel
        // fills it on arrival.
        s.xzTable[i] = SpeciesXzEntry{static_cast<std::uint16_t>(MODEL_VIEWER_XZ_FIRST + i), 0, -1, -1};
    }
    Text_ClearInlineImages(s.inlineSlots, MODEL_VIEWER_INLINE_SLOTS);
    Text_SetInlineImages(s.inlineSlots, MODEL_VIEWER_INLINE_SLOTS);
    for (std::int32_t i = 0; i < 9; ++i) {
        Text_SetInlineImage(i, Image_Get(kInlineIcons[i].group, kInlineIcons[i].index), ModelViewer_DrawIcon,
                            0);
    }
    for (ViewerPopup& p : s.popups) {
        p = ViewerPopup{};
    }
}

void ModelViewer_UpdateCamera(ModelViewerState* state) {
    ModelViewerState& s = *state;
    // The hook is optional, so it is tested before the call.
    if (const auto suspend = Game_Application()->Enh_SuspendAnalogToDigital) {
        suspend(3);
    }
    const PadState& pad = *PadStatePtrs[0];
    if ((pad.held & PAD_BUTTON_C_DOWN) != 0) {
        s.zoom = std::max(s.zoom - 0.1f, 0.1f);
    }
    if ((pad.held & PAD_BUTTON_C_UP) != 0) {
        s.zoom = std::min(s.zoom + 0.1f, 100.0f);
    }
    if (pad.x != 0.0f) {
        // The 16-bit angle wraps by itself, so yaw can turn round without end. Pitch is clamped
        // instead, which keeps the camera from tipping over the top.
        s.yaw = static_cast<std::int16_t>(s.yaw - static_cast<std::int32_t>(pad.x * 32.0f));
    }
    if (pad.y != 0.0f) {
        s.pitch = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(s.pitch + static_cast<std::int32_t>(pad.y * 32.0f),
                                     -MODEL_VIEWER_PITCH_LIMIT, MODEL_VIEWER_PITCH_LIMIT));
    }
    // Guards the divisions below against a zoom of zero.
    const float zoom = s.zoom > 0.0f ? s.zoom : 1.0f;
    if (s.camera != nullptr) {
        // Distances and clip planes all shrink with the zoom, so the model stays between the
        // planes: zoom 10 puts the target at 25, the eye 165 away, and the planes at 10 and 1280.
        const Vec3f target{0.0f, 250.0f / zoom, 0.0f};
        Vec3f eye{};
        Vec3f_AddPolar(&target, &eye, static_cast<std::uint16_t>(s.pitch), static_cast<std::uint16_t>(s.yaw),
                       1650.0f / zoom);
        SceneCamera_SetLookAt(s.camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
        SceneCamera_SetPerspective(s.camera, 30.0f, 100.0f / zoom, 12800.0f / zoom);
    }
    if ((pad.pressed & PAD_BUTTON_L) != 0) {
        // animIndex is what the pages select and playingAnim what the model shows; L makes the
        // selection take effect.
        s.playingAnim = s.animIndex;
        s.playingTexAnim = s.texAnimIndex;
        StartAnimations(s);
    }
    if ((pad.pressed & PAD_BUTTON_START) != 0) {
        // START switches between -1 and 0. Pressing A with it goes directly to 1, and A alone
        // raises 0 to 1.
        s.frameStep = s.frameStep >= 0 ? -1 : ((pad.pressed & PAD_BUTTON_A) != 0 ? 1 : 0);
    } else if ((pad.pressed & PAD_BUTTON_A) != 0 && s.frameStep == 0) {
        s.frameStep = 1;
    }
}

int32_t ModelViewer_ModelCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    ModelViewerState& s = gModelViewer;
    if ((PadStatePtrs[0]->pressed & PAD_BUTTON_Z) != 0) {
        // The toggle sits in the callback, so it counts on one such event per frame; a second
        // would undo the first.
        s.nodeFlag ^= 1u;
    }
    // Only bit 6 follows nodeFlag; the node's other bits are kept.
    node->byteA = static_cast<std::uint8_t>((node->byteA & ~kNodeBit6) | (s.nodeFlag != 0 ? kNodeBit6 : 0));
    // The placement values of the later species follow the table each frame.
    if (s.adjustable != nullptr && s.species >= MODEL_VIEWER_XZ_FIRST &&
        s.species <= MODEL_VIEWER_LAST_SPECIES) {
        const SpeciesXzEntry& e = s.xzTable[s.species - MODEL_VIEWER_XZ_FIRST];
        // Copied bytewise because the block is addressed as plain bytes. The values edited in the
        // table thus reach the model.
        std::memcpy(s.adjustable + 26, &e.x, sizeof e.x);
        std::memcpy(s.adjustable + 28, &e.z, sizeof e.z);
    }
    return 0;
}

int32_t ModelViewer_Light0Callback(int32_t event, SceneNode* node) {
    if (event == 2 && node != nullptr && node->type == SCENE_LIGHT) {
        auto* light = reinterpret_cast<SceneLight*>(node);
        // The light follows the camera at an eighth of a turn, so the same side of the model stays
        // lit however the view is turned.
        light->pitch = static_cast<std::uint16_t>(gModelViewer.pitch + 0x2000);
        light->yaw = static_cast<std::uint16_t>(gModelViewer.yaw - 0x2000);
    }
    return 0;
}

int32_t ModelViewer_Light1Callback(int32_t event, SceneNode* node) {
    if (event == 2 && node != nullptr && node->type == SCENE_LIGHT) {
        auto* light = reinterpret_cast<SceneLight*>(node);
        // Points opposite to the first light: the pitch is negated and the yaws lie 0x8000, half a
        // turn, apart.
        light->pitch = static_cast<std::uint16_t>(-gModelViewer.pitch - 0x2000);
        light->yaw = static_cast<std::uint16_t>(gModelViewer.yaw + 0x6000);
    }
    return 0;
}

void ModelViewer_DrawIcon(InlineImageSlot* slot, InlineImagePlacement* placement) {
    const ImageRecord* image = slot->image;
    // The flag is cleared even when there is no image to draw, so it must stay ahead of the early
    // return.
    placement->flags &= static_cast<std::uint16_t>(~2u);
    if (image == nullptr || Image_LoadTexture(image) == 0) {
        return;
    }
    // Draws at half size: 2048 is two texels per pixel, which fits the halved width and height.
    Gfx_DrawTexRect(placement->x, placement->y + 6, image->width / 2, image->height / 2, 0, 0, 2048, 2048, 0);
}

void ModelViewer_Run(ModelViewerState* state) {
    ModelViewerState& s = *state;
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    for (s.loopState = MODEL_VIEWER_FADING_IN; s.loopState != MODEL_VIEWER_DONE;) {
        Pad_Update();
        // On pages 4 to 6 an arriving model does not reset the selections, zoom and height, so
        // what is being adjusted there survives a reload.
        ModelViewer_PollModel(&s, 0, s.page < 4 || s.page > 6 ? 1 : 0);
        ModelViewer_StepPopups(&s, PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated);
        ModelViewer_UpdateCamera(&s);
        ModelViewer_DrawFrame(&s);
        // Comes last, so a new state first affects the next frame, while a popup answered in this
        // frame is already seen.
        s.loopState = ModelViewer_Step(&s, s.loopState);
    }
}

void ModelViewer_SetLoaderForTests(const ModelViewerLoaderFake* fake) {
    sFake = fake;
}

int32_t ModelViewer_AnimCount(const ModelViewerState* state) {
    if (sFake != nullptr) {
        return sFake->animCount(state->species);
    }
    const ModelHeader* h = state->loader != nullptr ? state->loader->currentModel : nullptr;
    // Without a loader or a loaded model the count is 0, so callers must not take the remainder by
    // it untested.
    return h != nullptr ? h->animCount : 0;
}

int32_t ModelViewer_ModelBytes(const ModelViewerState* state) {
    if (sFake != nullptr) {
        return sFake->modelBytes(state->species);
    }
    return state->loader != nullptr ? state->loader->modelSize : 0;
}

int32_t ModelViewer_AnimBytes(const ModelViewerState* state, int32_t animation) {
    if (sFake != nullptr) {
        return sFake->animBytes(state->species, animation);
    }
    // The real loader reports the curves it holds now; the animation argument matters only to the
    // fake.
    return state->loader != nullptr ? state->loader->curveSize : 0;
}

// Asks for the species already set in the state, so s.species must be changed first. Returns 0
// when there is no loader to ask.
int32_t ModelViewer_RequestSpecies(ModelViewerState* state, int32_t colour, int32_t shiny) {
    ModelViewerState& s = *state;
    if (sFake != nullptr) {
        sFake->request(s.species, colour, shiny);
        s.fakePending = 1;
        return 1;
    }
    return s.loader != nullptr ? ModelLoader_Request(s.loader, s.species, colour, shiny) : 0;
}

// Returns 1 once for an arrived model and 0 while nothing is pending or ready. A nonzero wait
// blocks until the load ends.
int32_t ModelViewer_PollModel(ModelViewerState* state, int32_t wait, int32_t reset) {
    ModelViewerState& s = *state;
    if (sFake != nullptr) {
        if (s.fakePending == 0) {
            return 0;
        }
        s.fakePending = 0;
    } else if (s.loader == nullptr || (s.loader->pending & MODEL_REQUEST_MODEL) == 0 ||
               (wait != 0 ? ModelLoader_Wait(s.loader) : ModelLoader_Poll(s.loader)) == 0) {
        return 0;
    }
    if (s.object != nullptr && s.loader != nullptr) {
        // The old model is detached before the new one is attached, so the object does not hold
        // two.
        Obj_DetachModel(s.object);
        Obj_AttachModel(s.object, 0, static_cast<std::int16_t>(s.species),
                        ModelLoader_GetModelRoot(s.loader));
    }
    if (reset == 0) {
        // Without a reset, -1 goes to both animation calls in place of the animations that played
        // before.
        s.playingAnim = -1;
        s.playingTexAnim = -1;
        StartAnimations(s);
        return 1;
    }
    s.colourEdit = 0;
    s.playMode = 0;
    s.animIndex = 0;
    s.playingAnim = 0;
    s.texAnimIndex = 0;
    s.playingTexAnim = 0;
    StartAnimations(s);
    s.zoom = ZoomOf(s.species);
    SetModelHeight(s);
    if (s.adjustable != nullptr && s.species >= MODEL_VIEWER_XZ_FIRST &&
        s.species <= MODEL_VIEWER_LAST_SPECIES) {
        SpeciesXzEntry& e = s.xzTable[s.species - MODEL_VIEWER_XZ_FIRST];
        // Only an unread entry is filled. One that was edited earlier keeps its values when the
        // species is loaded again.
        if (e.x == -1 && e.z == -1) {
            std::memcpy(&e.x, s.adjustable + 26, sizeof e.x);
            std::memcpy(&e.z, s.adjustable + 28, sizeof e.z);
        }
    }
    return 1;
}

int32_t ModelViewer_Step(ModelViewerState* state, int32_t loopState) {
    ModelViewerState& s = *state;
    ViewerPopup* popups = s.popups;
    // A popup still closing counts as neither closed nor done, so it can be neither reopened nor
    // answered until it has shut.
    const auto closed = [](const ViewerPopup& p) {
        return p.state == VIEWER_POPUP_CLOSED || p.state == VIEWER_POPUP_SHUT;
    };
    const auto done = [](const ViewerPopup& p) {
        return p.state == VIEWER_POPUP_CHOSEN || p.state == VIEWER_POPUP_CANCELLED;
    };
    const auto close = [](ViewerPopup& p) { p.state = VIEWER_POPUP_CLOSING; };
    const PadState& pad = *PadStatePtrs[0];
    switch (loopState) {
    case MODEL_VIEWER_FADING_IN:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? MODEL_VIEWER_BROWSING : loopState;
    case MODEL_VIEWER_BROWSING: {
        const std::int32_t asked = ModelViewer_HandlePage(&s, pad.pressed, pad.repeated, pad.held);
        if (asked == 3 && closed(popups[MODEL_VIEWER_POPUP_SAVE])) {
            ModelViewer_OpenPopup(&s, MODEL_VIEWER_POPUP_SAVE, 0);
            return MODEL_VIEWER_SAVE_QUESTION;
        }
        if (asked == 2 && s.page == 3) {
            // The survey counts species from the start, so its results and the species are cleared
            // before the first step.
            s.survey = ModelViewerSurvey{};
            s.species = 0;
            return MODEL_VIEWER_SURVEY;
        }
        if (asked == 2 && s.page == 0 && closed(popups[MODEL_VIEWER_POPUP_LIST])) {
            ModelViewer_OpenPopup(&s, MODEL_VIEWER_POPUP_LIST, 0);
            return MODEL_VIEWER_LIST;
        }
        if (asked == 1 && closed(popups[MODEL_VIEWER_POPUP_QUIT])) {
            ModelViewer_OpenPopup(&s, MODEL_VIEWER_POPUP_QUIT, 0);
            return MODEL_VIEWER_QUIT_QUESTION;
        }
        return loopState;
    }
    case MODEL_VIEWER_LIST:
        ModelViewer_SpeciesListInput(&s, pad.pressed, pad.repeated);
        if (done(popups[MODEL_VIEWER_POPUP_LIST])) {
            close(popups[MODEL_VIEWER_POPUP_LIST]);
            return MODEL_VIEWER_BROWSING;
        }
        return loopState;
    case MODEL_VIEWER_SAVE_QUESTION: {
        ViewerPopup& p = popups[MODEL_VIEWER_POPUP_SAVE];
        if (!done(p)) {
            return loopState;
        }
        // Only choosing entry 1 writes the table. Any other choice and a cancel just close the
        // question.
        if (p.state == VIEWER_POPUP_CHOSEN && p.cursor == 1) {
            Species_WriteDisplayTable();
        }
        close(p);
        return MODEL_VIEWER_BROWSING;
    }
    case MODEL_VIEWER_SURVEY:
        if (ModelViewer_SurveyStep(&s) == 0) {
            return loopState;
        }
        // The survey has run through the species, so the viewer returns to its start species and
        // asks for the model in its first colour.
        s.species = MODEL_VIEWER_START_SPECIES;
        s.colourLoaded = 0;
        s.variant = 0;
        ModelViewer_RequestSpecies(&s, 0, 0);
        return MODEL_VIEWER_BROWSING;
    case MODEL_VIEWER_FADING_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? MODEL_VIEWER_DONE : loopState;
    case MODEL_VIEWER_QUIT_QUESTION: {
        ViewerPopup& p = popups[MODEL_VIEWER_POPUP_QUIT];
        // Tested before the general case: on a yes the popup is left as it is while the screen
        // fades, and the loop ends once the screen is covered.
        if (p.state == VIEWER_POPUP_CHOSEN && p.cursor == 1) {
            Screen_StartFadeOut(kFadeFrames);
            return MODEL_VIEWER_FADING_OUT;
        }
        if (done(p)) {
            close(p);
            return MODEL_VIEWER_BROWSING;
        }
        return loopState;
    }
    default:
        // An unknown state ends the loop instead of holding it forever.
        return MODEL_VIEWER_DONE;
    }
}

} // extern "C"
