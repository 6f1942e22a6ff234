// The zoom view's flow: the entry with its fades, the set-up on the book's model and rotation, the
// input of the running view, the leaving, and the model's turning.

#include "game/fragments/zoom_view/ZoomView.h"

#include "../../graphics/ModelViewing.h"

#include "game/audio/LumoSound.h"
#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Runs the zoom view from opening its screen to giving everything back. Zoom_Main sets up with
// Zoom_Init, fades in, stays in Zoom_Run until B is pressed, and fades out in Zoom_Leave. All of
// them share the view in gZoom, which exists from Zoom_Init until Zoom_Main frees it. Input takes
// two paths: Zoom_Step handles A, B and Start, while Zoom_UpdateRotation, run by each Zoom_Draw,
// reads the held direction buttons.
constexpr std::int32_t kTag = GAME_TAG('Z', 'O', 'O', 'M');
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kStart = 0x1000;
constexpr std::int32_t kRate = 0x10000;

SceneObject* sPivot;

// The factor counts half-seconds: 1.0 at 60 frames a second gives 30 frames. Fractions are cut
// off, and 0 means the fade loops don't run.
std::int32_t FadeFrames(float factor) {
    return static_cast<std::uint16_t>(
        static_cast<std::int32_t>(static_cast<float>(Video_GetFramesPerSecond()) * factor / 2.0f));
}

// Names, types and cries go by species, so form ids are mapped here; the view itself keeps the
// form id, and the model is set with it.
std::int32_t AsSpecies(std::int32_t id) {
    return id >= BOOK_FORM_IDS_FROM ? BOOK_FORM_SPECIES : id;
}

// The animation rate is 0 during both fades and kRate only while Zoom_Run is in charge.
void SetPivotRate(std::int32_t rate) {
    if (gZoom != nullptr && gZoom->view.object != nullptr) {
        gZoom->view.object->animSpeed = rate;
    }
}

// Skips both the idle wait and the speeding up: the spin goes on at once at top speed from the
// default rotation.
void ResetView(ZoomView& z) {
    z.view.spinDelay = 0;
    z.view.spinSpeed = ZOOM_SPIN_TOP;
    if (z.view.object != nullptr) {
        z.view.object->rotation = gDefaultRotation;
    }
}

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

} // namespace

ZoomData gZoomData;
ZoomView* gZoom;

extern "C" {

CodeAddressEntry gZoomViewCodeAddresses[1] = {{0, 0, Code(&Zoom_CaptureCamera)}};

const FragmentRegistryEntry gZoomViewFragment = {0, ZOOM_VIEW_CONSOLE_BASE, Zoom_Main, ZOOM_VIEW_NAME, 0};

int32_t Zoom_CaptureCamera(int32_t event, SceneNode* node) {
    // The node is cast to a SceneObject below, so its type has to be checked first.
    if (event == 0 && node != nullptr && node->type == SCENE_OBJECT) {
        sPivot = reinterpret_cast<SceneObject*>(node);
    }
    return 0;
}

// The species number itself travels in the pointer argument; it is never used as an address.
uint32_t Zoom_Main(uint32_t /*argument*/, void* species) {
    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(81920, 0, 0, 3, 1, 2);
    if (screen == nullptr) {
        // Nothing could be shown: back to the book as when the view is closed.
        std::fputs("[zoom view] no room for its screen: back to the book\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(3);
    Text_Init(1, 0);
    Text_DisableClipping();
    Zoom_Init(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(species)));
    Screen_Activate(screen);
    const std::int32_t n = FadeFrames(gZoomData.fadeIn);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(n);
    // Zoom_Step isn't called while fading, so A, B and Start do nothing yet.
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        Zoom_Draw();
    }
    Zoom_Run();
    Zoom_Leave();
    Screen_Close();
    // Zoom_Leave still needs the view, so it is freed only after that, and the pointer is cleared
    // because SetPivotRate tests it.
    Pool_FreeSystem(gZoom);
    gZoom = nullptr;
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return 0;
}

void Zoom_Init(int32_t species) {
    Message_LoadGroup(40);
    for (const std::int32_t group : {60, 270, 269, 268, 332}) {
        Image_LoadGroup(group);
    }
    auto* z = static_cast<ZoomView*>(Pool_AllocSystem(sizeof(ZoomView)));
    std::memset(static_cast<void*>(z), 0, sizeof *z);
    gZoom = z;
    z->species = static_cast<std::uint16_t>(species);
    z->type1 = Species_GetType1(AsSpecies(species));
    z->type2 = Species_GetType2(AsSpecies(species));
    const char* hint = Message_Get(40, 16);
    z->hint = hint != nullptr ? hint : "";
    // The hint is set flush right and its surroundings grow leftwards with its width e. With e =
    // 100 the text runs from 183 to 283, the box from 160 to 292, the shade from 162 to 290, and
    // the icon sits at 169.
    const auto e = static_cast<std::int16_t>(Text_Measure(1, 0, z->hint));
    z->hintTextX = static_cast<std::int16_t>(283 - e);
    z->hintBoxX = static_cast<std::int16_t>(260 - e);
    z->hintBoxWidth = static_cast<std::int16_t>(e + 32);
    z->hintShadeX = static_cast<std::int16_t>(262 - e);
    z->hintShadeWidth = static_cast<std::int16_t>(e + 28);
    z->hintIconX = static_cast<std::int16_t>(269 - e);
    // Six seconds in frames, 360 at 60 a second: the wait before the model spins again after being
    // turned by hand.
    z->idleReset = static_cast<std::int16_t>(Video_GetFramesPerSecond() * 6);

    ModelView& v = z->view;
    v.viewFlags = MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN;
    v.waitFlag = 1;
    v.clearColour = 0x0001;
    v.width = 320;
    v.height = 240;
    v.scale = 1.0f;
    v.loader = gLabModelLoader;
    SceneObject* pivot = nullptr;
    v.cameraTree = Game::BuildCameraTree(gZoomData.geoList, 0, 0, 320, 240, &pivot, &sPivot);
    v.object = pivot;
    // The tree may be missing or start with another kind of node; the perspective is set only on a
    // real camera.
    if (v.cameraTree != nullptr && v.cameraTree->firstChild != nullptr &&
        v.cameraTree->firstChild->type == SCENE_CAMERA) {
        SceneCamera_SetPerspective(reinterpret_cast<SceneCamera*>(v.cameraTree->firstChild), 30.0f, 100.0f,
                                   12800.0f);
    }
    v.state = 0;
    v.request = 0;
    // An assignment, so it drops the manual and spin flags; Zoom_Run adds them with |= and thereby
    // keeps the choice of the C buttons.
    v.viewFlags = MODEL_VIEW_C_BUTTONS;
    if (v.loader != nullptr) {
        ModelView_SetSpecies(&v, species);
    }
    // Comes after the defaults and the model, which would otherwise overwrite what the book
    // restores. Zoom_Leave saves the view back.
    if (gBookRecord != nullptr) {
        BookLib_RestoreView(&v);
    }
    SetPivotRate(0);
    z->inputLock = 0;
}

// Returns 1 when the view should close. mask is nonzero while a sound channel is busy; A and B are
// then ignored, but Start still resets the view, without its cue.
int32_t Zoom_Step(uint8_t mask) {
    ZoomView& z = *gZoom;
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    std::int32_t leave = 0;
    if (z.lastBusyMask != 0 && mask == 0) {
        // The cry has just ended: A and B wait two more frames.
        z.inputLock = 2;
    } else if (z.inputLock == 0) {
        const bool reset = (pressed & kStart) != 0;
        if (mask == 0) {
            // B wins over A, and also over Start: leaving skips the reset, so the rotation on
            // screen is the one that gets saved.
            if ((pressed & kB) != 0) {
                leave = 1;
            } else if ((pressed & kA) != 0) {
                LumoSound_PlayEffect(AsSpecies(z.species));
            }
            if (reset && leave == 0) {
                Sound_PlayCue(311);
            }
        }
        if (reset && leave == 0) {
            ResetView(z);
        }
    } else {
        // If the sound ends in frame 10, the lock is set to 2 there, falls to 1 in frame 11 and to
        // 0 in frame 12; frame 13 is the first to take buttons again.
        --z.inputLock;
    }
    z.lastBusyMask = mask;
    return leave;
}

void Zoom_Run(void) {
    ZoomView& z = *gZoom;
    z.view.viewFlags |= MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN;
    SetPivotRate(kRate);
    for (;;) {
        const auto mask = static_cast<std::uint8_t>(LumoSound_GetChannelMask());
        Pad_Update();
        if (Zoom_Step(mask) != 0) {
            break;
        }
        Zoom_Draw();
    }
    Sound_PlayCue(72);
    // The loop ends before its own draw, so this one supplies the frame for the last step.
    Zoom_Draw();
}

void Zoom_Leave(void) {
    ZoomView& z = *gZoom;
    const std::int32_t n = FadeFrames(gZoomData.fadeOut);
    // With both flags off the model holds its rotation through the fade, and what is saved below
    // matches what was last seen.
    z.view.viewFlags &= static_cast<std::uint8_t>(~(MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN));
    SetPivotRate(0);
    Screen_StartFadeOut(n);
    for (std::int32_t i = 0; i < n; ++i) {
        Pad_Update();
        Zoom_Draw();
    }
    // Caps the rest of the idle wait, so a view left just after turning doesn't take the full wait
    // along when it is saved.
    z.view.spinDelay = std::min<std::int16_t>(z.view.spinDelay, ZOOM_LEAVE_IDLE_CAP);
    if (gBookRecord != nullptr) {
        BookLib_SaveView(&z.view);
    }
}

void Zoom_UpdateRotation(ZoomView* zoom) {
    ModelView& v = zoom->view;
    SceneObject* pivot = v.object;
    const std::uint16_t held = PadStatePtrs[0]->held;
    bool turned = false;
    if ((v.viewFlags & MODEL_VIEW_MANUAL) != 0) {
        // The C buttons are the low four bits of the pad word and the directional pad the same
        // order eight bits higher.
        const bool c = (v.viewFlags & MODEL_VIEW_C_BUTTONS) != 0;
        const bool up = (held & (c ? 0x8 : 0x800)) != 0;
        const bool down = (held & (c ? 0x4 : 0x400)) != 0;
        const bool left = (held & (c ? 0x2 : 0x200)) != 0;
        const bool right = (held & (c ? 0x1 : 0x100)) != 0;
        Vec3s r = pivot != nullptr ? pivot->rotation : Vec3s{};
        if (up) {
            // Angles are 16 bits for a full turn, so running past the end wraps to the same
            // direction.
            r.x = static_cast<std::int16_t>(r.x + ZOOM_STEP);
        } else if (down) {
            r.x = static_cast<std::int16_t>(r.x - ZOOM_STEP);
        }
        if (left && !right) {
            r.y = static_cast<std::int16_t>(r.y + ZOOM_STEP);
        } else if (right && !left) {
            r.y = static_cast<std::int16_t>(r.y - ZOOM_STEP);
        }
        // Up wins over down, but left and right together cancel out and alone don't count as
        // turning, so the spin goes on.
        turned = up || down || (left != right);
        if (turned) {
            // Any turn by hand stops the spin: it waits idleReset frames, then builds up from 0 by
            // ZOOM_SPIN_STEP a frame.
            v.spinSpeed = 0;
            v.spinDelay = zoom->idleReset;
            if (pivot != nullptr) {
                pivot->rotation = r;
            }
        }
    }
    if (!turned && (v.viewFlags & MODEL_VIEW_SPIN) != 0) {
        if (v.spinDelay > 0) {
            --v.spinDelay;
        } else {
            if (v.spinSpeed < ZOOM_SPIN_TOP) {
                v.spinSpeed = static_cast<std::int16_t>(v.spinSpeed + ZOOM_SPIN_STEP);
            }
            if (pivot != nullptr) {
                pivot->rotation.y = static_cast<std::int16_t>(pivot->rotation.y + v.spinSpeed);
                const std::int32_t pitch = pivot->rotation.x;
                // The step is a twelfth of the pitch, at least 8 and at most the spin speed: 1200
                // gives 100, and 60 gives 5, raised to 8. The speed limit is applied last, so a
                // spin just starting keeps the step small too.
                const std::int32_t step = std::min<std::int32_t>(std::max<std::int32_t>(std::abs(pitch) / 12, 8),
                                                                 v.spinSpeed);
                pivot->rotation.x = static_cast<std::int16_t>(Math_ClampAngleAround(pitch, 0, step));
            }
        }
    }
    // Copied each frame, even when nothing turned, so a change of v.scale shows at once.
    if (pivot != nullptr) {
        pivot->scale = {v.scale, v.scale, v.scale};
    }
}

// Only forgets the pointers; nothing they point to is freed.
void Zoom_ResetForTests(void) {
    gZoom = nullptr;
    gZoomData = ZoomData{};
    sPivot = nullptr;
}

} // extern "C"
