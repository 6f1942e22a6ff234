// The options screen's screen saver: the idle count, its random place, its animation's turns and
// the monster's view and the scene object whose quad shows the view's picture.

#include "game/fragments/options/Options.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/graphics/Animation.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameLibrary.h"

#include <cstdint>

namespace {

// Other buttons, such as left, right and Start, neither wake the saver nor restart the idle count.
constexpr std::uint16_t kWakeButtons = PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN;
constexpr std::int32_t kIdleSeconds = 15;
constexpr std::int32_t kEyePitch = 1820;
constexpr float kEyeDistance = 1250.0f;
constexpr std::int32_t kDrawEvent = 2;
constexpr std::int32_t kPictureSize = 128;
// 16-bit texels: the rows of a strip fill half the texture memory.
constexpr std::int32_t kStripRows = 2048 / kPictureSize;
// 2048 / 128 gives 16 rows a strip and 128 / 16 gives 8 strips; a size that did not divide evenly
// would lose the picture's last rows.
constexpr std::int32_t kStrips = kPictureSize / kStripRows;

// Rows top .. top + kStripRows - 1 of the picture through four vertices, centred on the object with
// y going up.
void DrawStrip(GfxVertex* v, const void* picture, std::int32_t top) {
    constexpr auto kHalf = static_cast<std::int16_t>(kPictureSize / 2);
    // With top 0 the strip spans y 64 to 48, and with top 112, the last one, y -48 to -64, so
    // neighbouring strips share an edge.
    const auto upper = static_cast<std::int16_t>(kHalf - top);
    const auto lower = static_cast<std::int16_t>(kHalf - top - kStripRows);
    // Texture coordinates carry five fraction bits, so column 128 becomes 4096.
    const auto s1 = static_cast<std::int16_t>(kPictureSize << 5);
    const auto t0 = static_cast<std::int16_t>(top << 5);
    const auto t1 = static_cast<std::int16_t>((top + kStripRows) << 5);
    Gfx_SetVertex(&v[0], -kHalf, upper, 0, 0, t0, 255, 255, 255, 255);
    Gfx_SetVertex(&v[1], kHalf, upper, 0, s1, t0, 255, 255, 255, 255);
    Gfx_SetVertex(&v[2], kHalf, lower, 0, s1, t1, 255, 255, 255, 255);
    Gfx_SetVertex(&v[3], -kHalf, lower, 0, 0, t1, 255, 255, 255, 255);
    Gfx_LoadTextureRect(picture, 0, 2, kPictureSize, kPictureSize, 0, top, kPictureSize - 1, top + kStripRows - 1, 0,
                        TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Game::Put(0x01004008u, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
    // The command holds vertex indices doubled: 0, 2, 4 and 0, 4, 6 are the triangles 0-1-2 and
    // 0-2-3 of the quad.
    Game::Put(0x06000000u | 0 << 16 | 2 << 8 | 4, 0 << 16 | 4 << 8 | 6);
}

// x falls in -320 .. 319 and y in -239 .. 240, at a fixed depth; the rotation keeps the low 16
// bits of a third random number.
void PlaceAtRandom(OptionsSaver& saver) {
    const std::uint32_t x = Random_LibNext() % 640;
    const std::uint32_t y = Random_LibNext() % 480;
    saver.position[0] = static_cast<float>(static_cast<std::int32_t>(x) - 320);
    saver.position[1] = static_cast<float>(240 - static_cast<std::int32_t>(y));
    saver.position[2] = -579.0f;
    saver.rotation = static_cast<std::uint16_t>(Random_LibNext());
}

} // namespace

extern "C" {

float gOptionsSaverScale;
// List 0 becomes the scene's root and list 1 the saver object's model; a zero entry is not built
// and leaves that part null.
uint32_t gOptionsGeoLists[2];
SceneNode* gOptionsSceneRoot;
SceneObject gOptionsSaverObject;
// Taken from the monster's view before each frame is drawn and set back to null when the pass
// ends; while it is null the quad draws nothing.
void* gOptionsSaverPicture;

void Options_BuildScene(void) {
    gOptionsSceneRoot = nullptr;
    SceneNode* model = nullptr;
    // Kept signed, so that a heap with less than 64 bytes left gives a negative number and no
    // arena, not a huge size.
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    // The arena takes nearly all free room, rounded down to 16 bytes (1000 free gives 936, then
    // 928), and is shrunk once both trees are built.
    if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr) {
        gOptionsSceneRoot = gOptionsGeoLists[0] != 0 ? Geo_Build(arena, gOptionsGeoLists[0]) : nullptr;
        model = gOptionsGeoLists[1] != 0 ? Geo_Build(arena, gOptionsGeoLists[1]) : nullptr;
        Arena_ShrinkToFit(arena);
    }
    Scene_InitRoots();
    gOptionsSaverObject = SceneObject{};
    Obj_InitInScene(&gOptionsSaverObject);
    Obj_AttachModel(&gOptionsSaverObject, 0, -1, model);
    Options_PlaceSaverObject(&gOptionsSaver, &gOptionsSaverObject);
}

void Options_PlaceSaverObject(const OptionsSaver* saver, SceneObject* object) {
    if (saver->running == 0) {
        object->node.flags = static_cast<std::uint8_t>(object->node.flags & ~SCENE_NODE_ACTIVE);
        return;
    }
    object->node.flags = static_cast<std::uint8_t>(object->node.flags | SCENE_NODE_ACTIVE);
    object->position = Vec3f{saver->position[0], saver->position[1], saver->position[2]};
    // A turn in the screen's plane, so that the picture never shows its edge.
    object->rotation = Vec3s{0, 0, static_cast<std::int16_t>(saver->rotation)};
}

int32_t Options_DrawSaverQuad(int32_t event, SceneNode* /*node*/) {
    const void* picture = gOptionsSaverPicture;
    if (event != kDrawEvent || picture == nullptr) {
        return 0;
    }
    // One block holds all 32 vertices; strip n uses 4n to 4n + 3. Without room the quad is left
    // out for this frame.
    auto* v = static_cast<GfxVertex*>(Gfx_AllocDynamic(4 * kStrips * sizeof(GfxVertex)));
    if (v == nullptr) {
        return 0;
    }
    Game::Put(Game::kTextureOn, 0xFFFFFFFFu);
    for (std::int32_t strip = 0; strip < kStrips; ++strip) {
        DrawStrip(v + 4 * strip, picture, strip * kStripRows);
    }
    Render_ResetState();
    return 0;
}

void Options_SetUpSaverView(ModelView* view) {
    // The scale is multiplied in place, so this must run once for each new view; a second call
    // would scale it again.
    view->scale *= gOptionsSaverScale;
    SceneNode* tree = view->cameraTree;
    // The cast below holds only for a camera node, so a tree of another shape keeps its own eye.
    if (tree != nullptr && tree->firstChild != nullptr && tree->firstChild->type == SCENE_CAMERA) {
        auto* camera = reinterpret_cast<SceneCamera*>(tree->firstChild);
        Vec3f_AddPolar(&camera->target, &camera->eye, kEyePitch, 0, kEyeDistance);
    }
}

void Options_StepSaverMonster(OptionsSaver* saver, ModelView* view) {
    if (saver->running == 0 || view->object == nullptr || !Obj_IsAnimAtEnd(view->object)) {
        return;
    }
    // Chooses the next animation before the loads below, because the second of them reads
    // saver->animation.
    Options_SaverAnimationEnded(saver);
    // Stopped first, so that the next animation starts from its first frame even when it is the same.
    Obj_LoadAnimation(view->loader, view->object, -1);
    Obj_LoadAnimation(view->loader, view->object, saver->animation);
}

// Call once a frame: a wake button wins over everything else, and while the saver runs the idle
// count stands still.
void Options_UpdateSaver(OptionsSaver* saver, uint16_t pressed) {
    if ((pressed & kWakeButtons) != 0) {
        saver->running = 0;
        saver->idleFrames = 0;
        return;
    }
    if (saver->running != 0) {
        return;
    }
    // At 30 frames a second the 450th quiet call in a row starts the saver.
    if (++saver->idleFrames >= Video_GetFramesPerSecond() * kIdleSeconds) {
        saver->running = 1;
        saver->animation = 2;
        PlaceAtRandom(*saver);
    }
}

// The number alternates 2, 0, 2, 0, and the place changes only on the turn to 0, so each 0 and the
// 2 after it share one place.
void Options_SaverAnimationEnded(OptionsSaver* saver) {
    saver->animation = static_cast<std::int16_t>(saver->animation == 2 ? 0 : 2);
    if (saver->animation == 0) {
        PlaceAtRandom(*saver);
    }
}

} // extern "C"
