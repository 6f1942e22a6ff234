// The battle visuals' camera snapshot, effect sprite drawing, stage light callbacks and the views
// the camera programs steer. Effect matrices go into the frame's matrix area reserved at draw
// sub-code 0; a frame with more sprites than the area holds draws the rest with the matrix the last
// one left.

#include "game/fragments/battle/VisCamera.h"

#include "../../core/BigEndian.h"
#include "../../graphics/DisplayWords.h"

#include "game/core/Application.h"
#include "game/core/Arctangent.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Segments.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/graphics/Materials.h"
#include "game/graphics/Objects.h"
#include "game/graphics/ModelOverlay.h"

#include "port/runtime/DisplayListTranslation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Index of the last matrix that fits, so the area takes 364 of them (0 to 363).
constexpr std::int32_t kLastEffectMatrix = 363;
// The four flags that decide which pass draws a record. Masking with all of them and comparing for
// equality rejects hidden and delayed records in the same test that selects sprites.
constexpr std::uint32_t kDrawMask = VIS_HIDDEN | VIS_SCREEN_SPACE | VIS_SPRITE | VIS_DELAYED;
// Compared with the low six bits of a part's mode code, so 0x3F, 0x7F, 0xBF and 0xFF all select
// the portrait.
constexpr std::uint32_t kPortraitCode = 0x3F;
constexpr std::uint32_t kPortraitMode = 0x0C184A50u;
constexpr std::uint64_t kPortraitCombine0 = 0xFC11FFFFu;
constexpr std::uint64_t kPortraitCombine1 = 0xFFFFF638u;
// Stride from one sprite part to the next in the descriptor's part array.
constexpr std::int32_t kPartBytes = 16;
// Camera_ApplyViewport uses the near and far planes again, so a view's own values for them are
// replaced there; the field of view is just a starting value.
constexpr float kNear = 20.0f;
constexpr float kFar = 6400.0f;
constexpr float kFov = 45.0f;

void Put(std::uint64_t w0, std::uint64_t w1) {
    Game::Put(w0, w1);
}

// (0, 0, 1) for a zero difference.
void Direction(Vec3f* out, const Vec3f& from, const Vec3f& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    // Without this exit a zero length would divide 0 by 0 and spread NaN into the snapshot.
    if (dx == 0.0f && dy == 0.0f && dz == 0.0f) {
        *out = Vec3f{0.0f, 0.0f, 1.0f};
        return;
    }
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    *out = Vec3f{dx / length, dy / length, dz / length};
}

// Pitch comes from the height difference against the horizontal distance, yaw from x and z alone.
// Either output may be null and is then skipped.
void Angles(const Vec3f& from, const Vec3f& to, std::int16_t* pitch, std::int16_t* yaw) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    if (pitch != nullptr) {
        *pitch = static_cast<std::int16_t>(Math_Atan2S(std::sqrt(dx * dx + dz * dz), dy));
    }
    if (yaw != nullptr) {
        *yaw = static_cast<std::int16_t>(Math_Atan2S(dz, dx));
    }
}

void SetRow(Mtxf* m, int row, float a, float b, float c, float d) {
    m->m[row][0] = a;
    m->m[row][1] = b;
    m->m[row][2] = c;
    m->m[row][3] = d;
}

// Builds a row-vector matrix: scale first, then roll about z (angles[2]), pitch about x
// (angles[0]) and yaw about y (angles[1]), then the translation in row 3. With a quarter turn of
// yaw alone, row 2 becomes (1, 0, 0), so the model's z axis points along world x. Note that sy is
// the y scale and sy_ the sine of the yaw.
void Rotation(Mtxf* m, const std::uint16_t* angles, float x, float y, float z, float sx, float sy, float sz) {
    const float sp = Math_SinS(angles[0]);
    const float cp = Math_CosS(angles[0]);
    const float sy_ = Math_SinS(angles[1]);
    const float cy = Math_CosS(angles[1]);
    const float sr = Math_SinS(angles[2]);
    const float cr = Math_CosS(angles[2]);
    SetRow(m, 0, (cy * cr + sp * sy_ * sr) * sx, cp * sr * sx, (sp * cy * sr - sy_ * cr) * sx, 0.0f);
    SetRow(m, 1, (sp * sy_ * cr - cy * sr) * sy, cp * cr * sy, (sr * sy_ + sp * cy * cr) * sy, 0.0f);
    SetRow(m, 2, sy_ * cp * sz, -sp * sz, cp * cy * sz, 0.0f);
    SetRow(m, 3, x, y, z, 1.0f);
}

// In a view matrix of this row-vector form, column n of the rotation part is the camera's axis n
// in world space.
Vec3f Column(const Mtxf* c, int n) {
    return Vec3f{c->m[0][n], c->m[1][n], c->m[2][n]};
}

// Uses the camera's axes as rows, which is the transpose of the view rotation. The two cancel when
// multiplied, so the sprite lies parallel to the screen wherever the camera looks.
void Facing(Mtxf* m, const Vec3f& ax, const Vec3f& ay, const Vec3f& az, float x, float y, float z, float sx,
            float sy, float sz) {
    SetRow(m, 0, ax.x * sx, ax.y * sx, ax.z * sx, 0.0f);
    SetRow(m, 1, ay.x * sy, ay.y * sy, ay.z * sy, 0.0f);
    SetRow(m, 2, az.x * sz, az.y * sz, az.z * sz, 0.0f);
    SetRow(m, 3, x, y, z, 1.0f);
}

// Turns the camera's first two axes about the third before they become the sprite's axes. Angle 0
// gives the plain billboard; a quarter turn makes the sprite's x axis the camera's y axis and its
// y axis the camera's negative x axis.
void FacingRoll(Mtxf* m, const Mtxf* camera, std::uint16_t angle, float x, float y, float z, float sx,
                float sy, float sz) {
    const Vec3f c0 = Column(camera, 0);
    const Vec3f c1 = Column(camera, 1);
    const float ca = Math_CosS(angle);
    const float sa = Math_SinS(angle);
    const Vec3f ax{c0.x * ca + c1.x * sa, c0.y * ca + c1.y * sa, c0.z * ca + c1.z * sa};
    const Vec3f ay{c1.x * ca - c0.x * sa, c1.y * ca - c0.y * sa, c1.z * ca - c0.z * sa};
    Facing(m, ax, ay, Column(camera, 2), x, y, z, sx, sy, sz);
}

// Screen-space matrix with depth 0. The sine signs are opposite to those of the roll in Rotation,
// so the same angle turns the other way in matrix terms.
void Flat(Mtxf* m, float x, float y, std::uint16_t angle, float sx, float s) {
    const float ca = Math_CosS(angle);
    const float sa = Math_SinS(angle);
    SetRow(m, 0, sx * ca, -sx * sa, 0.0f, 0.0f);
    SetRow(m, 1, s * sa, s * ca, 0.0f, 0.0f);
    SetRow(m, 2, 0.0f, 0.0f, 1.0f, 0.0f);
    // Cut to whole units towards zero, so 10.7 becomes 10 and -3.5 becomes -3; a slowly moving
    // sprite advances in whole steps.
    SetRow(m, 3, std::trunc(x), std::trunc(y), 0.0f, 1.0f);
}

// Reads the big-endian header: type at byte 0, part count at 2, address of the parts at 4. Type -1
// marks a null descriptor, and callers must test parts before they use the count.
SpriteDescriptorView Descriptor(const void* host) {
    SpriteDescriptorView v{-1, 0, nullptr};
    if (host == nullptr) {
        return v;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(host);
    v.type = Game::ReadBe16(bytes);
    v.partCount = Game::ReadBe16(bytes + 2);
    const std::uint64_t parts = Addr_ToHost(Game::ReadBe32(bytes + 4));
    // A console address nothing maps stays a console address: no parts to read there.
    if (parts > 0xFFFFFFFFu) {
        v.parts = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(parts));
    }
    return v;
}

// Any actor other than the first, null included, yields the first one.
const BattleActor* Opponent(const BattleActor* actor) {
    return actor == gBattleActors[0] ? gBattleActors[1] : gBattleActors[0];
}

const FrameImage* PortraitOf(const BattleActor* actor) {
    if (actor == nullptr) {
        return nullptr;
    }
    // The portrait is chosen by the actor's slot: the first actor has index 0, any other non-null
    // actor index 1.
    return gBattleScene.portrait[actor == gBattleActors[0] ? 0 : 1];
}

// The standard load of a 16-bit RGBA image into tile 0 (through tile 7).
DisplayCommand* LoadTile(DisplayCommand* c, const FrameImage* image, std::int32_t frame) {
    // With no usable image the cursor comes back unchanged, so the texture loaded earlier stays in
    // force. The test also keeps w - 1 and h - 1 below from wrapping.
    if (image == nullptr || image->pixels == nullptr || image->width == 0 || image->height == 0) {
        return c;
    }
    const std::uint32_t w = image->width;
    const std::uint32_t h = image->height;
    // Frames lie one after another at two bytes per pixel. Frame 3 of a 32 by 32 image starts 3 *
    // 32 * 32 * 2 = 6144 bytes in.
    const auto* pixels =
        static_cast<const std::uint8_t*>(image->pixels) + static_cast<std::size_t>(frame) * w * h * 2;
    // Row length in 8-byte words, rounded up: a width of 32 gives (64 + 7) / 8 = 8, a width of 30
    // gives 67 / 8 = 8 as well.
    const std::uint32_t line = ((2 * w + 7) / 8) & 0x1FFu;
    const std::uint64_t clamp = 0x80200u;
    // Last column and row in quarter texels, 12 bits each: a width of 32 gives 31 * 4 = 124.
    const std::uint64_t extent = ((w - 1) * 4 & 0xFFFu) << 12 | ((h - 1) * 4 & 0xFFFu);
    Gfx_Put(&c, 0xFD100000u | ((w - 1) & 0xFFFu), Game::PointerWord(pixels));
    Gfx_Put(&c, 0xF5100000u | line << 9, 0x07000000u | clamp);
    // The syncs hold the order of the commands: the load waits for earlier loads, and tile 0 is
    // set up again only after the pipe has drained.
    Gfx_Put(&c, Game::kLoadSync, 0);
    Gfx_Put(&c, 0xF4000000u, 0x07000000u | extent);
    Gfx_Put(&c, Game::kPipeSync, 0);
    Gfx_Put(&c, 0xF5100000u | line << 9, clamp);
    Gfx_Put(&c, 0xF2000000u, extent);
    return c;
}

void Interp(const void* object, std::uint64_t a, std::uint32_t b) {
    // The hook is optional; without it the sprite is drawn with no interpolation key.
    if (const auto set = Game_Application()->Port_InterpSetKey) {
        set(object, a, b);
    }
}

// 255 keeps the table's value and 0 gives black. The product is formed as int, so it can't
// overflow a byte: 200 * 128 / 255 = 100.
std::uint8_t Scaled(std::uint8_t table, std::uint8_t override) {
    return static_cast<std::uint8_t>(override * table / 255);
}

// Light n's colour (event 0 the table's, event 2 with the overrides) and, on event 2, its angles.
int32_t LightCallback(int32_t event, SceneNode* node, int n) {
    // Shared by the three light callbacks, with n as 0, 1 or 2. Other events leave the node
    // untouched, and the return value is 0 on all paths.
    if (node == nullptr || (event != 0 && event != 2)) {
        return 0;
    }
    const std::int32_t stage = gBattleScene.stage;
    // The stage number indexes the table, so a number outside it leaves the light's colour and
    // angles as they were.
    if (stage < 0 || stage >= STAGE_LIGHT_STAGES) {
        return 0;
    }
    // Four bytes per light in a 12-byte row; the fourth is not read here. Light 2 starts at byte
    // 8.
    const std::uint8_t* table = &gStageLightTable[stage][n * 4];
    const std::uint8_t* over = gVisualDriver.lights[n];
    std::uint8_t c[3] = {table[0], table[1], table[2]};
    const bool kept = over[0] == 255 && over[1] == 255 && over[2] == 255;
    if (event == 2 && !kept) {
        for (int i = 0; i < 3; ++i) {
            c[i] = Scaled(table[i], over[i]);
        }
    }
    // Index 2 is the ambient light, whose node has another layout and gets no direction, so it
    // must leave before the cast to SceneLight.
    if (n == 2) {
        auto* ambient = reinterpret_cast<SceneAmbient*>(node);
        ambient->r = c[0];
        ambient->g = c[1];
        ambient->b = c[2];
        return 0;
    }
    auto* light = reinterpret_cast<SceneLight*>(node);
    // Red, green and blue go into the top three bytes; the lowest byte of the word is kept.
    light->color = static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
                   static_cast<std::uint32_t>(c[2]) << 8 | (light->color & 0xFFu);
    const SceneCamera* camera = gSceneDraw.camera;
    if (event == 2 && camera != nullptr) {
        float distance = 0.0f;
        std::int16_t pitch = 0;
        std::int16_t yaw = 0;
        // Measured on the camera being drawn, from target to eye, so the lights follow the camera
        // and are worked out again for each view.
        Vec3f_GetDistAndAngles(&camera->target, &camera->eye, &distance, &pitch, &yaw);
        if (n == 0) {
            // The two lights point in opposite directions: the second has the negated pitch and a
            // yaw 0x8000, half a turn, further on. With a camera pitch of 0x1000 the first gets
            // 0x3000 and the second 0xD000, which is -0x3000 in 16 bits.
            light->pitch = static_cast<std::uint16_t>(pitch + 0x2000);
            light->yaw = static_cast<std::uint16_t>(yaw - 0x2000);
        } else {
            light->pitch = static_cast<std::uint16_t>(-pitch - 0x2000);
            light->yaw = static_cast<std::uint16_t>(yaw + 0x6000);
        }
    }
    return 0;
}

bool Active(const SceneCamera* camera) {
    return camera != nullptr && (camera->node.flags & BATTLE_CAMERA_ACTIVE) != 0;
}

void SetActive(SceneCamera* camera, bool on) {
    if (camera != nullptr) {
        if (on) {
            camera->node.flags |= BATTLE_CAMERA_ACTIVE;
        } else {
            // The cast brings the inverted mask back to the width of the flags field, so the other
            // flags survive.
            camera->node.flags &= static_cast<decltype(camera->node.flags)>(~BATTLE_CAMERA_ACTIVE);
        }
    }
}

// The program's stored viewport onto its view.
void TakeViewport(CameraProgram* p) {
    if (p != nullptr && p->view != nullptr) {
        Camera_ApplyViewport(p->view, p->viewport[0], p->viewport[1], p->viewport[2], p->viewport[3]);
    }
}

// Stores the rectangle in the program as well as applying it, so Camera_ApplyWindows can put the
// same window back later.
void SetAndApply(CameraProgram* p, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    if (p != nullptr) {
        CameraProgram_SetViewport(p, x, y, w, h);
        TakeViewport(p);
    }
}

// Sets both windows before the second view is switched on. The main view's active flag is not
// touched.
void Split(std::int16_t x1, std::int16_t y1, std::int16_t w1, std::int16_t h1, std::int16_t x2,
           std::int16_t y2, std::int16_t w2, std::int16_t h2) {
    SetAndApply(gCameraPrograms[0], x1, y1, w1, h1);
    SetAndApply(gCameraPrograms[1], x2, y2, w2, h2);
    if (gCameraPrograms[1] != nullptr) {
        SetActive(gCameraPrograms[1]->view, true);
    }
}

} // namespace

extern "C" {

VisCameraSnapshot gVisCameraSnapshot;
// The live camera, not a copy: the Compute functions read its present eye and target, while the
// Get functions return what the snapshot held at capture. It must outlive those calls or be
// replaced by a new capture.
SceneCamera* gVisCapturedCamera;
// A console address, translated with Addr_ToHost at each draw.
uint32_t gVisStripSprite;
uint8_t gStageLightTable[STAGE_LIGHT_STAGES][12];
// The layer that the 3D pass draws at the moment; the callbacks below set it to 3 or 0.
int32_t gVisDrawLayer;
// Index 0 is the main view's program and 1 the second's. Both are null until
// CameraProgram_AllocBoth succeeds.
CameraProgram* gCameraPrograms[2];
int32_t gCameraSlotIndex;

// ---- the snapshot -------------------------------------------------------------------------------

void BattleVis_CaptureCamera(SceneCamera* camera) {
    // Stored before the null test: capturing null makes the Compute functions return 0, but the
    // snapshot keeps the values of the last real camera.
    gVisCapturedCamera = camera;
    if (camera == nullptr) {
        return;
    }
    VisCameraSnapshot& s = gVisCameraSnapshot;
    s.matrix = camera->view;
    s.eye = camera->eye;
    s.target = camera->target;
    // View values run from eye to target, back values from target to eye. Both pairs are worked
    // out now, so later readers agree with each other even if the camera moves.
    Angles(s.eye, s.target, &s.viewPitch, &s.viewYaw);
    Angles(s.target, s.eye, &s.backPitch, &s.backYaw);
    Direction(&s.viewDir, s.eye, s.target);
    Direction(&s.backDir, s.target, s.eye);
}

// The direction has length 1, so d is a distance in world units from the captured eye; a negative
// d lies behind it.
void BattleVis_PointAlongView(Vec3f* out, float d) {
    const VisCameraSnapshot& s = gVisCameraSnapshot;
    *out = Vec3f{s.eye.x + d * s.viewDir.x, s.eye.y + d * s.viewDir.y, s.eye.z + d * s.viewDir.z};
}

void BattleVis_GetViewAngles(int16_t* pitch, int16_t* yaw) {
    *pitch = gVisCameraSnapshot.viewPitch;
    *yaw = gVisCameraSnapshot.viewYaw;
}

void BattleVis_GetBackAngles(int16_t* pitch, int16_t* yaw) {
    *pitch = gVisCameraSnapshot.backPitch;
    *yaw = gVisCameraSnapshot.backYaw;
}

int16_t BattleVis_GetViewYaw(void) {
    return gVisCameraSnapshot.viewYaw;
}

int16_t BattleVis_GetBackYaw(void) {
    return gVisCameraSnapshot.backYaw;
}

void BattleVis_ComputeViewAngles(int16_t* pitch, int16_t* yaw) {
    *pitch = *yaw = 0;
    // With no captured camera both angles stay at the 0 set above.
    if (const SceneCamera* c = gVisCapturedCamera) {
        Angles(c->eye, c->target, pitch, yaw);
    }
}

void BattleVis_ComputeBackAngles(int16_t* pitch, int16_t* yaw) {
    *pitch = *yaw = 0;
    if (const SceneCamera* c = gVisCapturedCamera) {
        Angles(c->target, c->eye, pitch, yaw);
    }
}

int16_t BattleVis_ComputeViewYaw(void) {
    int16_t pitch = 0;
    int16_t yaw = 0;
    BattleVis_ComputeViewAngles(&pitch, &yaw);
    return yaw;
}

int16_t BattleVis_ComputeBackYaw(void) {
    int16_t pitch = 0;
    int16_t yaw = 0;
    BattleVis_ComputeBackAngles(&pitch, &yaw);
    return yaw;
}

void BattleVis_DirectionBetween(Vec3f* out, const Vec3f* a, const Vec3f* b) {
    Direction(out, *a, *b);
}

// ---- matrices -----------------------------------------------------------------------------------

void Mtx_RotateYXZScaleTranslate(Mtxf* m, const uint16_t* angles, float x, float y, float z, float s) {
    Rotation(m, angles, x, y, z, s, s, s);
}

// Stretches the model along its own y axis alone, because the scale is applied before the
// rotation.
void Mtx_RotateYXZScaleYTranslate(Mtxf* m, const uint16_t* angles, float x, float y, float z, float s) {
    Rotation(m, angles, x, y, z, 1.0f, s, 1.0f);
}

void Mtx_RotateYXZScale2Translate(Mtxf* m, const uint16_t* angles, float x, float y, float z, float s1,
                                  float s2) {
    Rotation(m, angles, x, y, z, s1, s2, 1.0f);
}

void Mtx_BillboardScaleTranslate(Mtxf* m, const Mtxf* camera, float x, float y, float z, float s) {
    Facing(m, Column(camera, 0), Column(camera, 1), Column(camera, 2), x, y, z, s, s, s);
}

void Mtx_BillboardScaleYTranslate(Mtxf* m, const Mtxf* camera, float x, float y, float z, float s) {
    Facing(m, Column(camera, 0), Column(camera, 1), Column(camera, 2), x, y, z, 1.0f, s, 1.0f);
}

void Mtx_BillboardRollScaleTranslate(Mtxf* m, const Mtxf* camera, uint16_t angle, float x, float y, float z,
                                     float s) {
    FacingRoll(m, camera, angle, x, y, z, s, s, s);
}

void Mtx_BillboardRollScaleYTranslate(Mtxf* m, const Mtxf* camera, uint16_t angle, float x, float y, float z,
                                      float s) {
    FacingRoll(m, camera, angle, x, y, z, 1.0f, s, 1.0f);
}

// Both axes take the scale here; the variant below leaves x at 1 and stretches y.
void Mtx_Rotate2DScaleTranslate(Mtxf* m, float x, float y, uint16_t angle, float s) {
    Flat(m, x, y, angle, s, s);
}

void Mtx_Rotate2DScaleYTranslate(Mtxf* m, float x, float y, uint16_t angle, float s) {
    Flat(m, x, y, angle, 1.0f, s);
}

void BattleVis_PushMatrix(const Mtxf* m) {
    VisualDriver& d = gVisualDriver;
    // No area this frame (none reserved, or the buffer was full): as past the last matrix.
    if (d.matrixArea == nullptr || d.matrixCount > kLastEffectMatrix) {
        return;
    }
    // The matrix is converted into the frame's area because the display list keeps a pointer to
    // it; the caller's matrix is a local that is gone by the time the list is drawn.
    FixedMatrix* entry = static_cast<FixedMatrix*>(d.matrixArea) + d.matrixCount;
    Mtxf_ToFixedMatrix(entry, m);
    Game::PutMatrix(Game::kLoadModelview, entry);
    // Counted once the slot is filled, so the next sprite gets a slot of its own and doesn't
    // overwrite this one.
    d.matrixCount++;
}

// ---- drawing ------------------------------------------------------------------------------------

void BattleVis_Draw3DPass(SceneCamera* camera) {
    VisEffect* records = gVisEffects.records;
    if (records == nullptr) {
        return;
    }
    for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
        VisEffect* r = &records[i];
        // Of the four masked flags, only VIS_SPRITE may be set. A screen-space sprite therefore
        // fails here and is left to the 2D pass.
        if (r->inUse == 0 || (r->flags & kDrawMask) != VIS_SPRITE) {
            continue;
        }
        const auto* def = static_cast<const VisEffectDef*>(r->def);
        // A record without a definition counts as layer 0, though BattleVis_DrawSprite then leaves
        // without drawing.
        const int32_t layer = def != nullptr && (def->flagsB & VIS_B_LAYER3) != 0 ? 3 : 0;
        // One call draws one layer, so the pass has to run again with the layer changed for the
        // remaining sprites to appear.
        if (layer == gVisDrawLayer) {
            BattleVis_DrawSprite(r, def, camera);
        }
    }
}

void BattleVis_Draw2DPass(SceneCamera* camera) {
    VisEffect* records = gVisEffects.records;
    if (records == nullptr) {
        return;
    }
    for (int i = 0; i < VIS_EFFECT_RECORDS; ++i) {
        VisEffect* r = &records[i];
        // Here exactly the sprite and screen-space flags must be set. Layers play no part in this
        // pass.
        if (r->inUse == 0 || (r->flags & kDrawMask) != (VIS_SPRITE | VIS_SCREEN_SPACE)) {
            continue;
        }
        if ((r->flags & VIS_TEXTURE_STRIP) != 0) {
            BattleVis_DrawStripSprite(r, camera);
        } else {
            BattleVis_DrawSprite(r, static_cast<const VisEffectDef*>(r->def), camera);
        }
    }
}

void BattleVis_DrawSprite(VisEffect* r, const VisEffectDef* def, SceneCamera* camera) {
    // Model 0 means that the shape has no model, so entry 0 of the table is not reached from here.
    if (def == nullptr || def->shape == nullptr || def->shape->model == 0) {
        return;
    }
    const int32_t model = def->shape->model;
    if (model < 0 || model >= EFFECT_MODEL_ENTRIES) {
        return;
    }
    const SpriteDescriptorView d = Descriptor(gEffectModelTable[model]);
    // An empty table entry gives type -1, and nothing is emitted for it.
    if (d.type < 0) {
        return;
    }
    // The matrix must precede the parts, since all parts of a sprite are drawn with that one
    // matrix.
    BattleVis_SetEffectTransform(r, camera, d.type);
    for (int32_t i = 0; d.parts != nullptr && i < d.partCount; ++i) {
        BattleVis_DrawSpritePart(r, d.parts + i * kPartBytes);
    }
}

void BattleVis_DrawStripSprite(VisEffect* r, SceneCamera* camera) {
    const std::uint64_t host = Addr_ToHost(gVisStripSprite);
    // Mapped host addresses lie above 32 bits; a lower value is an untranslated console address
    // that can't be read.
    if (host <= 0xFFFFFFFFu) {
        return;
    }
    const SpriteDescriptorView d =
        Descriptor(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(host)));
    BattleVis_SetEffectTransform(r, camera, d.type);
    // Only the first part of the strip sprite is drawn, whatever the count says.
    if (d.parts != nullptr && d.partCount > 0) {
        BattleVis_DrawSpritePart(r, d.parts);
    }
}

void BattleVis_DrawSpritePart(VisEffect* r, const uint8_t* part) {
    // Part layout: material address at byte 0, mode code at 6, display list address at 8. The
    // material goes out first, then the render mode, then the list that draws with both.
    const std::uint32_t material = Game::ReadBe32(part);
    if (material != 0) {
        // The effect is passed on as an ActorRecord, so the fields the material code reads must
        // sit at the same place in both types.
        Mat_EmitForActor(reinterpret_cast<const ActorRecord*>(r), material);
    }
    BattleVis_SetRenderMode(Game::ReadBe16(part + 6), r);
    // An address that resolves to no list skips the call; the material and mode have been written
    // by then and stay in force.
    if (const DisplayCommand* list = Port_ResolveDisplayList(Game::ReadBe32(part + 8))) {
        Put(Game::kCallList, Game::PointerWord(list));
    }
}

uint32_t BattleVis_RenderModeValue(uint32_t code) {
    // The whole code is matched first, the low six bits after that. So 0x04 and 0x44 have values
    // of their own, while 0x84 matches nothing here and falls to case 0x04 of the second switch.
    switch (code) {
    case 0x41:
        return 0x0C192048u;
    case 0x81:
        return 0x0C192230u;
    case 0xC1:
        return 0x0C192078u;
    case 0x04:
        return 0x0F0A7008u;
    case 0x44:
        return 0x0C193048u;
    case 0x46:
        return 0x0C1841C8u;
    case 0x86:
        return 0x0C184A50u;
    case 0xC6:
        return 0x0C1849D8u;
    default:
        break;
    }
    switch (code & 0x3Fu) {
    case 0x01:
        return 0x0F0A4000u;
    case 0x04:
        return 0x0C193078u;
    case kPortraitCode:
        return kPortraitMode;
    default:
        return 0x0C184240u;
    }
}

void BattleVis_SetRenderMode(uint32_t code, VisEffect* r) {
    if ((code & 0x3Fu) == kPortraitCode) {
        // The loader moves the cursor, so its result has to be stored before the render mode is
        // appended. A null effect still gets the combine command but no texture.
        gDlCursor = BattleVis_LoadPortraitTexture(gDlCursor, r != nullptr ? r->actor : nullptr);
    }
    Put(Game::kRenderMode, BattleVis_RenderModeValue(code));
}

void BattleVis_SetEffectTransform(VisEffect* r, SceneCamera* camera, int32_t type) {
    Mtxf m;
    const float x = r->position.x;
    const float y = r->position.y;
    const float z = r->position.z;
    const float s = r->scale;
    const uint16_t roll = r->angles[2];
    // The facing types need a camera; without one the sprite keeps the matrix in force.
    const Mtxf* view = camera != nullptr ? &camera->view : nullptr;
    // Types 0 and 2 rotate by all three angles, 1, 3 and 4 face the camera, 5 and 6 lie flat on
    // the screen. Types 2, 3 and 6 scale y alone. Types 1 and 0 differ from 3 to 6 in not using
    // the roll by itself.
    switch (type) {
    case 0:
        Mtx_RotateYXZScaleTranslate(&m, r->angles, x, y, z, s);
        break;
    case 1:
        if (view == nullptr) {
            return;
        }
        Mtx_BillboardScaleTranslate(&m, view, x, y, z, s);
        break;
    case 2:
        Mtx_RotateYXZScaleYTranslate(&m, r->angles, x, y, z, s);
        break;
    case 3:
        if (view == nullptr) {
            return;
        }
        Mtx_BillboardRollScaleYTranslate(&m, view, roll, x, y, z, s);
        break;
    case 4:
        if (view == nullptr) {
            return;
        }
        Mtx_BillboardRollScaleTranslate(&m, view, roll, x, y, z, s);
        break;
    case 5:
        Mtx_Rotate2DScaleTranslate(&m, x, y, roll, s);
        break;
    case 6:
        Mtx_Rotate2DScaleYTranslate(&m, x, y, roll, s);
        break;
    default:
        // An unknown type pushes nothing, so the parts are drawn with the matrix already in force.
        return;
    }
    // The key is set around this one matrix, from the record, its definition and its visual id,
    // and cleared straight after so that later matrices don't inherit it.
    Interp(r, Game::PointerWord(r->def), r->visualId);
    BattleVis_PushMatrix(&m);
    Interp(nullptr, 0, 0);
}

DisplayCommand* BattleVis_LoadPortraitTexture(DisplayCommand* cursor, const BattleActor* actor) {
    Gfx_Put(&cursor, kPortraitCombine0, kPortraitCombine1);
    // The portrait shown is that of the actor's opponent, frame 0. The combine command above is
    // written even when no portrait is found.
    return LoadTile(cursor, actor != nullptr ? PortraitOf(Opponent(actor)) : nullptr, 0);
}

DisplayCommand* BattleVis_LoadPortraitStrip(DisplayCommand* cursor, const BattleActor* actor, int32_t n) {
    // Unlike the portrait texture above, this takes the actor's own image and picks frame n from
    // it.
    return LoadTile(cursor, PortraitOf(actor), n);
}

int32_t BattleVis_OnDrawPortraitStrip(int32_t event, SceneNode* node) {
    if (event != 5 || node == nullptr) {
        return 0;
    }
    for (BattleActor* actor : gBattleActors) {
        // The node doesn't know its actor, so the object being drawn is compared with both bodies.
        // The node's argument is the frame number.
        if (actor != nullptr && gSceneDraw.object == &actor->body) {
            gDlCursor =
                BattleVis_LoadPortraitStrip(gDlCursor, actor, static_cast<int32_t>(node->callbackArg));
        }
    }
    return 0;
}

// ---- stage light, layers, tint --------------------------------------------------------------------

int32_t StageLight_Light1Callback(int32_t event, SceneNode* light) {
    // The callbacks count from 1 but the table index from 0; the ambient light is index 2.
    return LightCallback(event, light, 0);
}

int32_t StageLight_Light2Callback(int32_t event, SceneNode* light) {
    return LightCallback(event, light, 1);
}

int32_t StageLight_AmbientCallback(int32_t event, SceneNode* ambient) {
    return LightCallback(event, ambient, 2);
}

int32_t BattleVis_SetDrawLayer3(int32_t event, SceneNode* /*node*/) {
    // Takes effect when the event reaches this node, so what the 3D pass draws afterwards depends
    // on the order of the nodes.
    if (event == 2) {
        gVisDrawLayer = 3;
    }
    return 0;
}

int32_t BattleVis_SetDrawLayer0(int32_t event, SceneNode* /*node*/) {
    if (event == 2) {
        gVisDrawLayer = 0;
    }
    return 0;
}

int32_t BattleVis_DrawLayerNoOp(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

void BattleVis_SetTintColour(uint8_t r, uint8_t g, uint8_t b, uint8_t amount) {
    gSharedModelTint[0] = r;
    gSharedModelTint[1] = g;
    gSharedModelTint[2] = b;
    // The fourth byte is the strength of the tint; BattleVis_MixFadeColour passes it on separately
    // beside the colour.
    gSharedModelTint[3] = amount;
}

void BattleVis_SetSceneScale(float s) {
    gSharedModelScale = s;
}

uint32_t BattleVis_MixFadeColour(uint32_t colour) {
    // The low bit is not part of a channel; with it set the colour never reads as the depth-only 0.
    return static_cast<uint32_t>(
        BattleScene_BackgroundColour((colour & 0xFFFFu) | 1u, gSharedModelTint, gSharedModelTint[3]));
}

void VisShape_AddNode(SceneObject* node) {
    Obj_InitInGroup(node, &gVisShapeGroup);
    node->id = 0xFFFFu;
}

// ---- camera programs and views ------------------------------------------------------------------

void Camera_NoOp(SceneCamera* /*view*/, void* /*argument*/) {}

int32_t CameraProgram_AllocBoth(SceneCamera* main, SceneCamera* second) {
    SceneCamera* views[2] = {main, second};
    // Both globals stay null until both programs exist, so a failed allocation returns 0 and the
    // other functions see no half-made pair.
    gCameraPrograms[0] = gCameraPrograms[1] = nullptr;
    CameraProgram* made[2] = {};
    for (int i = 0; i < 2; ++i) {
        made[i] = static_cast<CameraProgram*>(Heap_Alloc(sizeof(CameraProgram), 0));
        if (made[i] == nullptr) {
            return 0;
        }
        std::memset(static_cast<void*>(made[i]), 0, sizeof(CameraProgram));
        made[i]->view = views[i];
        // Zeroing leaves null routines; this replaces them with Camera_NoOp, so a slot can be
        // called without a null test. It must come after the memset.
        CameraProgram_Clear(made[i]);
    }
    gCameraPrograms[0] = made[0];
    gCameraPrograms[1] = made[1];
    return 1;
}

// Resets the routines alone. The view, the viewport and the other slot data stay, and a null
// program is ignored.
void CameraProgram_Clear(CameraProgram* program) {
    if (program != nullptr) {
        for (CameraSlot& slot : program->slots) {
            slot.routine = Camera_NoOp;
        }
    }
}

void CameraProgram_SetViewDefaults(SceneCamera* main, SceneCamera* second) {
    for (SceneCamera* camera : {main, second}) {
        if (camera != nullptr) {
            camera->persp.fov = kFov;
            camera->persp.nearZ = kNear;
            camera->persp.farZ = kFar;
        }
    }
    CameraProgram_Clear(gCameraPrograms[0]);
    CameraProgram_Clear(gCameraPrograms[1]);
}

// Any camera that isn't the main view's gets the second program, which may be null, so callers
// test the result.
CameraProgram* CameraProgram_OfView(const SceneCamera* camera) {
    return gCameraPrograms[0] != nullptr && gCameraPrograms[0]->view == camera ? gCameraPrograms[0]
                                                                               : gCameraPrograms[1];
}

// Changes the stored rectangle only; the view follows when Camera_ApplyViewport is called. The
// program must not be null.
void CameraProgram_SetViewport(CameraProgram* program, int16_t x, int16_t y, int16_t width, int16_t height) {
    program->viewport[0] = x;
    program->viewport[1] = y;
    program->viewport[2] = width;
    program->viewport[3] = height;
}

void Camera_ApplyViewport(SceneCamera* camera, int16_t x, int16_t y, int16_t width, int16_t height) {
    SceneCamera_SetViewport(camera, x, y, width, height);
    // The camera's own field of view is kept while the near and far planes return to the fixed
    // values.
    SceneCamera_SetPerspective(camera, camera->persp.fov, kNear, kFar);
    // Copies of eye and target are passed back in, so the look-at is rebuilt around the same
    // points after the projection has changed.
    const Vec3f eye = camera->eye;
    const Vec3f target = camera->target;
    SceneCamera_SetLookAt(camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
}

void Camera_SplitStacked(void) {
    // Upper and lower halves of a 320 by 240 screen: the second window starts at y = 120.
    Split(0, 0, 320, 120, 0, 120, 320, 120);
}

void Camera_SplitSideBySide(void) {
    // Left and right halves, the second starting at x = 160.
    Split(0, 0, 160, 240, 160, 0, 160, 240);
}

void Camera_ApplyWindows(void) {
    TakeViewport(gCameraPrograms[0]);
    TakeViewport(gCameraPrograms[1]);
    if (gCameraPrograms[1] != nullptr) {
        SetActive(gCameraPrograms[1]->view, true);
    }
}

void Camera_EndSplit(void) {
    CameraProgram* main = gCameraPrograms[0];
    CameraProgram* second = gCameraPrograms[1];
    // The main view goes back to full screen only if a second view was showing; otherwise its
    // window stays as it was.
    if (second != nullptr && Active(second->view)) {
        SetAndApply(main, 0, 0, 320, 240);
        SetActive(second->view, false);
        if (main != nullptr) {
            SetActive(main->view, true);
        }
    }
    // Done whether or not a split was on, so the second program's routines stop in either case,
    // and both actors' render effects are reset below.
    CameraProgram_Clear(second);
    for (BattleActor* actor : gBattleActors) {
        if (actor != nullptr) {
            actor->body.renderEffect = 0;
        }
    }
}

// Restores the second view's stored window, hides the main view and stops its routines. The second
// view's active flag is not set here, so it must already be on for the view to show.
void Camera_ShowSecondOnly(void) {
    TakeViewport(gCameraPrograms[1]);
    if (gCameraPrograms[0] != nullptr) {
        SetActive(gCameraPrograms[0]->view, false);
    }
    CameraProgram_Clear(gCameraPrograms[0]);
}

// The mirror of Camera_ShowSecondOnly, with the same condition on the main view's active flag.
void Camera_ShowMainOnly(void) {
    TakeViewport(gCameraPrograms[0]);
    if (gCameraPrograms[1] != nullptr) {
        SetActive(gCameraPrograms[1]->view, false);
    }
    CameraProgram_Clear(gCameraPrograms[1]);
}

void Camera_FollowActor(SceneCamera* camera, BattleActor* actor) {
    CameraProgram* p = CameraProgram_OfView(camera);
    if (p == nullptr || camera == nullptr || actor == nullptr) {
        return;
    }
    // Anchor and focus start at the same point, copied by value, so later movement of the actor
    // doesn't carry over by itself.
    p->anchor = actor->framing.focus;
    p->focus = actor->framing.focus;
    p->distance = actor->framing.distanceScale;
    p->heightOffset = actor->framing.heightOffset;
    p->reach[0] = actor->framing.limit[0];
    p->reach[1] = actor->framing.limit[1];
    // The view turns to the actor at once; the eye is not moved here.
    camera->target = actor->framing.focus;
}

} // extern "C"
