// The opening: its set-up, the scene step machine, the wipes, the drawing and the three phases.

#include "game/fragments/sequence/SeqOpening.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {

// Plays scenes 0 to 7 from table rows indexed by scene. A frame steps the scene, then the wipe,
// then draws; the two machines talk through wipeState, which the scene sets to a start value and
// the wipe moves on until the scene finds the value its row names. Between scenes the model,
// camera and background are replaced. The light callbacks read the camera angles from the shared
// gSeqOpening.
uint8_t gSeqOpeningSteps[SEQ_OPENING_SCENES][SEQ_OPENING_STEP_BYTES];
uint8_t gSeqOpeningPanels[SEQ_OPENING_SCENES][SEQ_OPENING_PANEL_BYTES];
uint8_t gSeqOpeningViews[SEQ_OPENING_SCENES][SEQ_OPENING_VIEW_BYTES];
SeqOpeningCamera gSeqOpeningCameras[SEQ_OPENING_SCENES];
SeqOpeningBackground gSeqOpeningBackgrounds[SEQ_OPENING_SCENES];
uint32_t gSeqOpeningColour;
int32_t gSeqOpeningTickerStart;
SeqOpening gSeqOpening;

} // extern "C"

namespace {

constexpr std::int32_t kMessageGroup = 22;
constexpr std::int32_t kWipeGroup = 344;
constexpr std::int32_t kImageGroups[] = {kWipeGroup, 2};
constexpr std::int32_t kFont = 16;
constexpr std::int32_t kLastScene = 7;
constexpr std::uint16_t kFillColour = 1;
constexpr std::int32_t kOpeningFrames = 16;
constexpr std::uint16_t kSkipMask = 0xD000;
constexpr float kBoxRadius = 220.0f;
constexpr float kBoxStep = 55.0f;
constexpr std::uint16_t kBoxYaw = 0xA000;
constexpr std::int32_t kTickerY = 400;
constexpr std::int32_t kTickerGap = 120;
constexpr std::uint64_t kCombiner = 0xFC000000u;

GameFunction Code(std::int32_t (*f)(std::int32_t, SceneNode*)) {
    return reinterpret_cast<GameFunction>(f);
}

const std::uint8_t* Row(std::int32_t scene) {
    return gSeqOpeningSteps[scene];
}

std::int16_t I16(const std::uint8_t* row, std::int32_t column) {
    return static_cast<std::int16_t>(Seq_Be16(row, static_cast<std::uint32_t>(2 * column)));
}

void PrepareScene(SeqOpening* o, std::int32_t scene) {
    SeqOpening_LoadModel(o, scene);
    SeqOpening_SetCamera(o, scene);
    o->background = &gSeqOpeningBackgrounds[scene];
}

void SetUp(SeqOpening* o) {
    std::memset(o, 0, sizeof *o);
    if (Arena* arena = Seq_FreeHeapArena()) {
        o->root = Geo_Build(arena, SEQ_ADDRESS(SEQ_OPENING_GEO_LAYOUT));
        Arena_ShrinkToFit(arena);
    }
    Scene_InitRoots();
    o->camera = Seq_FindCamera(o->root);
    if (o->camera != nullptr) {
        // This angle of view stays for the whole opening, as SeqOpening_SetCamera passes it back
        // in; the look-at below lasts only until PrepareScene sets the scene's own.
        o->camera->persp.fov = 45.0f;
        const Vec3f target = {0.0f, 50.0f, 0.0f};
        Vec3f eye = target;
        Vec3f_AddPolar(&target, &eye, 0, 0, 150.0f);
        SceneCamera_SetLookAt(o->camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
    }
    o->running = 1;
    // Hidden, with no style, makes SeqOpening_Draw clear the picture and leave out both scene and
    // mask during the fade-in.
    o->wipeState = SEQ_WIPE_HIDDEN;
    o->wipeStyle = SEQ_WIPE_NONE;
    o->tickerX = gSeqOpeningTickerStart;
    Model_InitSystem();
    Obj_InitInScene(&o->object);
    o->loader = ModelLoader_Create(5);
    PrepareScene(o, 0);
}

// Runs the first animation until counter reaches the row's switch count, then changes the
// animation once and sets switched, after which it does nothing until SeqOpening_LoadModel clears
// that again.
void StepIdle(SeqOpening* o) {
    if (o->switched != 0) return;
    const std::uint8_t* r = Row(o->scene);
    const std::int32_t s = r[SEQ_STEP_SWITCH_COUNT];
    if (o->counter == 0) {
        // A model without animation has no loop to line up.
        const std::int32_t n = Anim_GetFrameCount(static_cast<const AnimRecord*>(o->object.animRecord));
        // Picks a start frame that makes the loop end at the switch, given one frame per step.
        // With 30 frames and a switch at 70 it starts at 20, and 20 + 70 is 90, three whole loops.
        // When s is a multiple of n the result is n itself.
        if (n > 0) Obj_SetAnimFrame(&o->object, n * (s / n + 1) - s);
    }
    if (o->counter == s) {
        Obj_LoadAnimation(o->loader, &o->object, r[SEQ_STEP_ANIM]);
        Obj_SetAnimFrame(&o->object, r[SEQ_STEP_SWITCH_FRAME]);
        Obj_SetTexAnimation(&o->object, r[SEQ_STEP_TEX_ANIM]);
        // From here counter follows the frames of the new animation instead of the steps since the
        // scene began, and the end count is compared with it.
        o->counter = r[SEQ_STEP_SWITCH_FRAME];
        o->switched = 1;
    } else {
        ++o->counter;
    }
}

void StepAnimation(SeqOpening* o) {
    if (o->switched == 0) return;
    // When the animation is about to end, animation 0 takes over from its first frame, and later
    // restarts itself the same way. The counter runs on regardless, so the scene's length does not
    // depend on this.
    if (Obj_WillReachLastFrame(&o->object)) {
        Obj_LoadAnimation(o->loader, &o->object, 0);
        Obj_SetAnimFrame(&o->object, 0);
    }
    switch (o->scene) {
    case 2:
    case 3:
    case 5:
    case 7:
        if (o->counter % 50 == 0) {
            Obj_SetTexAnimation(&o->object, 0);
            Obj_SetTexAnimFrame(&o->object, 0);
        }
        break;
    case 1:
        if (Obj_IsTexAnimAtEnd(&o->object)) Obj_SetTexAnimation(&o->object, 255);
        break;
    default: break;
    }
    ++o->counter;
}

float Toward(float value, float target, float step) {
    return Math_StepFloat(value, target, step, step);
}

void StepBox(SeqOpening* o) {
    switch (o->wipeState) {
    case SEQ_WIPE_START_OPENING:
        o->radius = 0.0f;
        o->boxPitch = 0;
        o->boxYaw = static_cast<std::int16_t>(kBoxYaw);
        o->wipeState = SEQ_WIPE_OPENING;
        break;
    case SEQ_WIPE_OPENING:
        o->radius = Toward(o->radius, kBoxRadius, kBoxStep);
        // The exact comparison needs the step helper to stop on the target itself; 220 in moves of
        // 55 is four steps.
        if (o->radius == kBoxRadius) o->wipeState = SEQ_WIPE_OPEN;
        break;
    case SEQ_WIPE_START_CLOSING:
        o->radius = kBoxRadius;
        o->wipeState = SEQ_WIPE_CLOSING;
        break;
    case SEQ_WIPE_CLOSING:
        o->radius = Toward(o->radius, 0.0f, kBoxStep);
        if (o->radius == 0.0f) o->wipeState = SEQ_WIPE_CLOSED;
        break;
    default: break;
    }
    // The box is built around the panel's centre from one corner. Yaw 0xA000 is 225 degrees, so
    // the corner lies equally far left and up: at radius 220 about 155.6 each way, for a box about
    // 311 wide and high. At radius 0 its size is zero.
    const Vec3f m = {static_cast<float>(o->panel[SEQ_PANEL_X] + o->panel[SEQ_PANEL_WIDTH] / 2), 0.0f,
                     static_cast<float>(o->panel[SEQ_PANEL_Y] + o->panel[SEQ_PANEL_HEIGHT] / 2)};
    Vec3f p = m;
    // boxYaw is stored signed, as -24576; the cast to 16 unsigned bits gives 0xA000 back.
    Vec3f_AddPolar(&m, &p, static_cast<std::uint16_t>(o->boxPitch), static_cast<std::uint16_t>(o->boxYaw), o->radius);
    o->box[0] = p.x;
    o->box[1] = p.z;
    o->box[2] = 2.0f * (m.x - p.x);
    o->box[3] = 2.0f * (m.z - p.z);
}

void StepCurtains(SeqOpening* o, bool vertical) {
    const auto split = static_cast<float>(o->panel[SEQ_PANEL_SPLIT]);
    const auto first = static_cast<float>(o->panel[SEQ_PANEL_EDGE1]);
    const auto second = static_cast<float>(o->panel[SEQ_PANEL_EDGE2]);
    // Integer division: a distance of 150 gives 37, so four moves cover 148 and a fifth the last
    // 2. A distance of 1 to 3 would give a step of 0, and the edge would not arrive.
    const auto stepA = static_cast<float>((o->panel[SEQ_PANEL_SPLIT] - o->panel[SEQ_PANEL_EDGE1]) / 4);
    // The horizontal pair shares the first edge's step, so its split has to lie midway for both
    // edges to arrive together.
    const auto stepB = vertical ? static_cast<float>((o->panel[SEQ_PANEL_EDGE2] - o->panel[SEQ_PANEL_SPLIT]) / 4) : stepA;
    // Horizontal curtains each close 5 pixels past the split and so overlap by 10; vertical ones
    // just meet.
    const float closeA = vertical ? split : split + 5.0f;
    const float closeB = vertical ? split : split - 5.0f;
    switch (o->wipeState) {
    case SEQ_WIPE_START_OPENING:
        o->edgeA = o->edgeB = split;
        o->wipeState = SEQ_WIPE_OPENING;
        break;
    case SEQ_WIPE_OPENING:
        o->edgeA = Toward(o->edgeA, first, stepA);
        o->edgeB = Toward(o->edgeB, second, stepB);
        // Only the first edge ends the move; the second stays where it is then, until a start
        // state places it again.
        if (o->edgeA == first) o->wipeState = SEQ_WIPE_OPEN;
        break;
    case SEQ_WIPE_START_CLOSING:
        o->edgeA = first;
        o->edgeB = second;
        o->wipeState = SEQ_WIPE_CLOSING;
        break;
    case SEQ_WIPE_CLOSING:
        o->edgeA = Toward(o->edgeA, closeA, stepA);
        o->edgeB = Toward(o->edgeB, closeB, stepB);
        if (o->edgeA == closeA) o->wipeState = SEQ_WIPE_CLOSED;
        break;
    default: break;
    }
}

void DrawBackground(SeqOpening* o) {
    const SeqOpeningBackground* b = o->background;
    if (b == nullptr) return;
    SeqGfx_CallSetupList(SEQ_ADDRESS(SEQ_OPENING_BACKGROUND_LIST));
    Game::Put(Game::kRenderMode, 0x0C184340u);
    static constexpr std::uint8_t kSelectA[4] = {0, 0, 0, 1};
    static constexpr std::uint8_t kSelectB[4] = {0, 0, 0, 0};
    if (std::memcmp(b->combiner, kSelectA, 4) == 0) {
        Game::Put(0xFC776660u, 0x45FD7F78u);
    } else if (std::memcmp(b->combiner, kSelectB, 4) == 0) {
        Game::Put(0xFC176660u, 0x25FD7F78u);
    }
    Game::Put(0xFA000000u | b->level, Game::Rgba(b->prim[0], b->prim[1], b->prim[2], b->prim[3]));
    Game::Put(0xFB000000u, Game::Rgba(b->env[0], b->env[1], b->env[2], b->env[3]));
    for (std::int32_t i = 0; i < 4; ++i) {
        // Scrolling advances with the draw, not with the scene step, and wraps at 128: 125 plus 5
        // becomes 2.
        o->scroll[i] = static_cast<std::uint8_t>((o->scroll[i] + b->speeds[i]) & 0x7F);
    }
    for (std::int32_t tile = 0; tile < 2; ++tile) {
        const ImageRecord* image = b->images != nullptr ? b->images[tile] : nullptr;
        if (image == nullptr) continue;
        Gfx_LoadTextureTile(Image_GetPixels(image), 256 * tile, tile, image->format, image->bitSize, image->width,
                            image->height, 0, 0, TEX_WRAP, TEX_WRAP, 5, 5, b->shifts[2 * tile], b->shifts[2 * tile + 1]);
    }
    // The scroll moves both corners of a tile's window together, so its size stays the same and
    // the rectangle below can start at coordinate 0.
    for (std::uint32_t tile = 0; tile < 2; ++tile) {
        const std::uint32_t s = o->scroll[2 * tile], t = o->scroll[2 * tile + 1];
        Game::Put(0xF2000000u | (s << 2) << 12 | t << 2,
                  std::uint64_t{tile} << 24 | ((s + 124) << 2) << 12 | (t + 124) << 2);
    }
    const std::int32_t w = o->panel[SEQ_PANEL_WIDTH], h = o->panel[SEQ_PANEL_HEIGHT];
    if (w == 0 || h == 0) return;
    // 32768 is 32 texels at 1024 a texel. Two repeats over 320 pixels give 204.8, rounded to 205,
    // which covers about 64 texels. The test above keeps both divisors from being zero.
    const auto ds = static_cast<std::int32_t>(std::lround(b->repeatsAcross * 32768.0f / static_cast<float>(w)));
    const auto dt = static_cast<std::int32_t>(std::lround(b->repeatsDown * 32768.0f / static_cast<float>(h)));
    Gfx_DrawTexRect(o->panel[SEQ_PANEL_X], o->panel[SEQ_PANEL_Y], w, h, 0, 0, ds, dt, 0);
}

void DrawMask(SeqOpening* o) {
    const std::int32_t px = o->panel[SEQ_PANEL_X], py = o->panel[SEQ_PANEL_Y];
    const std::int32_t pw = o->panel[SEQ_PANEL_WIDTH], ph = o->panel[SEQ_PANEL_HEIGHT];
    const std::int32_t first = o->panel[SEQ_PANEL_EDGE1], second = o->panel[SEQ_PANEL_EDGE2];
    const auto a = static_cast<std::int32_t>(o->edgeA), b = static_cast<std::int32_t>(o->edgeB);
    switch (o->wipeStyle) {
    case SEQ_WIPE_BOX: {
        const auto bx = static_cast<std::int32_t>(o->box[0]), by = static_cast<std::int32_t>(o->box[1]);
        const auto bw = static_cast<std::int32_t>(o->box[2]), bh = static_cast<std::int32_t>(o->box[3]);
        SeqGfx_CallSetupList(SEQ_SETUP_LIST_OPENING);
        Game::Put(kCombiner | 0xFFFFFF, 0xFFFDF2F9u);
        SeqGfx_SetPrimColour(0, 0, 0, 255);
        SeqGfx_DrawImageStretched(bx, by, bw, bh, Image_Get(kWipeGroup, 0));
        SeqGfx_FillOutside(bx, by, bw, bh, px, py, pw, ph);
        break;
    }
    case SEQ_WIPE_HORIZONTAL:
        Gfx_CallList(g2dSetupList);
        // The width is measured from the curtain's outer edge, so a curtain standing there covers
        // nothing. As the rectangle starts at px, EDGE1 has to agree with the panel's left side,
        // and in the vertical style with its top.
        Gfx_FillRectRgb(px, py, a - first, ph, 0, 0, 0);
        Gfx_FillRectRgb(b, py, second - b, ph, 0, 0, 0);
        break;
    case SEQ_WIPE_VERTICAL:
        Gfx_CallList(g2dSetupList);
        Gfx_FillRectRgb(px, py, pw, a - first, 0, 0, 0);
        Gfx_FillRectRgb(px, b, pw, second - b, 0, 0, 0);
        break;
    default: break;
    }
}

void DrawTicker(SeqOpening* o) {
    const char* text = Message_Get(kMessageGroup, 0);
    if (text == nullptr) return;
    const std::int32_t width = Text_Measure(kFont, 0, text);
    Text_SetFont(kFont, 0);
    Text_Print(o->tickerX, kTickerY, "%s", text);
    Text_Print(o->tickerX + width + kTickerGap, kTickerY, "%s", text);
    o->tickerX -= 2;
    // Once the first copy has passed out on the left, the position jumps by one text and one gap,
    // to where the second copy would come next, so the jump does not show. With a width of 500,
    // -500 becomes 120.
    if (o->tickerX <= -width) o->tickerX += width + kTickerGap;
}

void Frame(SeqOpening* o, bool input) {
    if (input) Pad_Update();
    // The step reads table rows by scene number, so it must not run once scene has passed the last
    // one.
    if (o->scene <= kLastScene) SeqOpening_StepScene(o);
    // Comes after the scene step, so that a wipe started there is already handled in the same
    // frame.
    SeqOpening_StepWipe(o);
    // A skip only ends the main loop; the fade-out goes on stepping the scene through this
    // function without reading the pads.
    if (input && (gPadStates[0].pressed & kSkipMask) != 0) {
        o->running = 0;
        o->skipped = 1;
    }
    SeqOpening_Draw(o);
}

} // namespace

extern "C" {

const CodeAddressEntry gSeqOpeningCodeAddresses[] = {
    {SEQ_ROM_START, 0x82900BA0u, Code(&SeqOpening_LightA)},
    {SEQ_ROM_START, 0x82900BD0u, Code(&SeqOpening_LightB)},
};
const uint32_t gSeqOpeningCodeAddressCount = sizeof gSeqOpeningCodeAddresses / sizeof gSeqOpeningCodeAddresses[0];

int32_t SeqOpening_LightA(int32_t event, SceneNode* node) {
    if (event == 2) {
        // The light follows the camera, offset by 45 degrees in pitch and yaw; the cast lets the
        // sum wrap, 0xF000 + 0x2000 to 0x1000. The node has to be a light.
        auto* light = reinterpret_cast<SceneLight*>(node);
        light->pitch = static_cast<std::uint16_t>(gSeqOpening.cameraPitch + 0x2000);
        light->yaw = static_cast<std::uint16_t>(gSeqOpening.cameraYaw - 0x2000);
    }
    return 0;
}

int32_t SeqOpening_LightB(int32_t event, SceneNode* node) {
    if (event == 2) {
        auto* light = reinterpret_cast<SceneLight*>(node);
        // Points exactly opposite to light A: the pitch is negated and the yaw differs by 0x8000.
        // Camera pitch 0x1000 and yaw 0 give A 0x3000 and 0xE000, and B 0xD000 and 0x6000.
        light->pitch = static_cast<std::uint16_t>(-gSeqOpening.cameraPitch - 0x2000);
        light->yaw = static_cast<std::uint16_t>(gSeqOpening.cameraYaw + 0x6000);
    }
    return 0;
}

void SeqOpening_SetCamera(SeqOpening* o, int32_t scene) {
    const SeqOpeningCamera& c = gSeqOpeningCameras[scene];
    o->cameraPitch = static_cast<std::uint16_t>(c.pitch);
    o->cameraYaw = static_cast<std::uint16_t>(c.yaw);
    const Vec3f target = {c.target[0], c.target[1], c.target[2]};
    Vec3f eye = target;
    Vec3f_AddPolar(&target, &eye, o->cameraPitch, o->cameraYaw, static_cast<float>(static_cast<std::int32_t>(c.distance)));
    // The panel and the view are filled before the test for a camera, so the 2D drawing has its
    // sizes even without one.
    for (std::int32_t i = 0; i < 7; ++i) o->panel[i] = I16(gSeqOpeningPanels[scene], i);
    for (std::int32_t i = 0; i < 4; ++i) o->view[i] = I16(gSeqOpeningViews[scene], i);
    std::int32_t x = o->view[SEQ_VIEW_X];
    std::int32_t width = o->view[SEQ_VIEW_WIDTH];
    // The 3D picture narrows toward the centre of a wide screen; the 2D panels keep their places.
    const float f = 1.0f / Game::Ask(&GameApplication::Port_WideScaleF, 1.0f, 1.0f);
    if (f < 1.0f) {
        // With f at 0.75, x 80 and width 480 give left 140 and right 500, so width 360. Left
        // rounds up and right down, which keeps the viewport inside the scaled edges. o->view
        // keeps the unscaled values.
        const auto left = static_cast<std::int32_t>(std::ceil(static_cast<float>(x - 320) * f + 320.0f));
        const auto right = static_cast<std::int32_t>(static_cast<float>(x + width - 320) * f + 320.0f);
        x = left;
        width = right - left;
    }
    if (o->camera == nullptr) return;
    SceneCamera_SetViewport(o->camera, static_cast<std::int16_t>(x), o->view[SEQ_VIEW_Y], static_cast<std::int16_t>(width),
                            o->view[SEQ_VIEW_HEIGHT]);
    SceneCamera_SetPerspective(o->camera, o->camera->persp.fov, 20.0f, 6400.0f);
    SceneCamera_SetLookAt(o->camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
}

void SeqOpening_LoadModel(SeqOpening* o, int32_t scene) {
    const std::uint8_t* r = Row(scene);
    const auto species = static_cast<std::int16_t>(Seq_Be16(r, SEQ_STEP_SPECIES));
    Obj_DetachModel(&o->object);
    ModelLoader_RequestModel(o->loader, species, static_cast<std::int32_t>(gSeqOpeningColour));
    ModelLoader_Wait(o->loader);
    Obj_AttachModel(&o->object, 0, species, ModelLoader_GetModelRoot(o->loader));
    o->object.node.byteA = static_cast<std::uint8_t>(o->object.node.byteA & ~0x40);
    Obj_LoadAnimation(o->loader, &o->object, 0);
    const SeqOpeningCamera& c = gSeqOpeningCameras[scene];
    o->object.position = {0.0f, c.modelHeight, 0.0f};
    o->object.rotation = {0, c.modelYaw, 0};
    o->switched = 0;
    o->counter = 0;
}

void SeqOpening_StepScene(SeqOpening* o) {
    const std::uint8_t* r = Row(o->scene);
    const std::uint32_t effects = Seq_Be32(r, SEQ_STEP_EFFECT_SET);
    switch (o->step) {
    case 0:
        o->wipeStyle = r[SEQ_STEP_WIPE_STYLE];
        o->wipeState = r[SEQ_STEP_WIPE_START];
        StepIdle(o);
        Sound_PlayEffectSet(static_cast<std::int32_t>(effects));
        o->step = 1;
        break;
    case 1:
        StepIdle(o);
        if (o->wipeState == r[SEQ_STEP_WIPE_OPENED]) o->step = 2;
        break;
    case 2:
        StepIdle(o);
        StepAnimation(o);
        // Tested for equality, and before the switch as well. The counter climbs by one but jumps
        // to the switch frame at the switch, so the row's end count has to be a value it really
        // takes, and not one it meets too early.
        if (o->counter == r[SEQ_STEP_END_COUNT]) {
            if (o->scene == kLastScene) {
                o->running = 0;
                o->step = 5;
            } else {
                o->step = 3;
                o->wipeState = r[SEQ_STEP_WIPE_CLOSE];
            }
        }
        break;
    case 3:
        StepAnimation(o);
        if (o->wipeState == r[SEQ_STEP_WIPE_CLOSED]) {
            Sound_StopEffectSet(static_cast<std::int32_t>(effects));
            if (o->running == 0) {
                o->step = 5;
            } else {
                if (++o->scene > kLastScene) o->running = 0;
                o->step = 4;
                o->delay = 0;
            }
        }
        break;
    case 4:
        // The third call in this step prepares the next scene, after the wipe has reached its
        // closed value; the ninth returns to step 0, which starts the new wipe.
        if (o->delay == 2) PrepareScene(o, o->scene);
        if (o->delay++ == 8) {
            o->step = 0;
            o->delay = 0;
        }
        break;
    default: break;
    }
}

void SeqOpening_StepWipe(SeqOpening* o) {
    switch (o->wipeStyle) {
    case SEQ_WIPE_BOX: StepBox(o); break;
    case SEQ_WIPE_HORIZONTAL: StepCurtains(o, false); break;
    case SEQ_WIPE_VERTICAL: StepCurtains(o, true); break;
    default: break;
    }
}

void SeqOpening_Draw(SeqOpening* o) {
    Screen_BeginFrame();
    const bool shown = o->wipeStyle != SEQ_WIPE_NONE && o->wipeState != SEQ_WIPE_HIDDEN && o->wipeState != SEQ_WIPE_CLOSED;
    if (shown) {
        Gfx_FillRect(&gDlCursor, o->panel[SEQ_PANEL_X], o->panel[SEQ_PANEL_Y], o->panel[SEQ_PANEL_WIDTH],
                     o->panel[SEQ_PANEL_HEIGHT], kFillColour);
    } else {
        Gfx_ClearRenderTarget(&gDlCursor, kFillColour);
    }
    const bool ticker = Pad_IsPort1Standard() == 0;
    if (ticker) Gfx_FillRect(&gDlCursor, 0, 400, 640, 28, kFillColour);
    Gfx_TickEffectClock();
    if (shown) {
        DrawBackground(o);
        if (o->root != nullptr) Obj_DrawTree(o->root);
    }
    // Curtains that stand open cover nothing and are left out, while the open box still has to
    // cover the panel around itself.
    if (o->wipeState != SEQ_WIPE_HIDDEN && !(o->wipeStyle != SEQ_WIPE_BOX && o->wipeState == SEQ_WIPE_OPEN)) {
        DrawMask(o);
    }
    if (ticker) DrawTicker(o);
    Screen_EndFrame();
}

int32_t SeqOpening_Run(void) {
    GameScreen* screen = Seq_Begin(SEQ_MODE_OPENING);
    if (screen == nullptr)
        return 0;
    Assets_Init(Seq_ModeSetup(SEQ_MODE_OPENING)->assetFlags);
    Message_LoadGroup(kMessageGroup);
    for (const std::int32_t group : kImageGroups) Image_LoadGroup(group);
    Text_Init(Seq_ModeSetup(SEQ_MODE_OPENING)->fonts, 0);
    Seq_LoadSharedSegment();
    SeqOpening* o = &gSeqOpening;
    SetUp(o);
    Screen_Activate(screen);
    Screen_SetFillColor(kFillColour);
    Screen_StartFadeIn(kOpeningFrames);
    for (std::int32_t i = 0; i < kOpeningFrames; ++i) {
        // The pads are polled here but not looked at, so a press during the fade-in does not skip.
        Pad_Update();
        SeqOpening_Draw(o);
    }
    while (o->running != 0) Frame(o, true);
    Screen_SetFillColor(kFillColour);
    Screen_StartFadeOut(o->skipped != 0 ? 10 : 20);
    // Scene and wipe are still stepped while the picture fades. An unskipped end runs 44 frames
    // against a fade of 20, a skipped one 10 against 10.
    for (std::int32_t i = 0, n = o->skipped != 0 ? 10 : 44; i < n; ++i) Frame(o, false);
    Sound_FadeOutAll(1);
    Seq_End(SEQ_MODE_OPENING);
    return 0;
}

} // extern "C"
