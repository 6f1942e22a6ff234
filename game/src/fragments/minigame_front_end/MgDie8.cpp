// The series' die. Sections: 1. data and vector helpers; 2. set-up and tuning; 3. the state machine;
// 4. the soft body; 5. objects, camera and drawing.

#include "game/fragments/minigame_front_end/MgDie8.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/fragments/plane_geometry/MgMath2D.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"

#include "FrontEndPanels.h"

#include <cmath>
#include <cstdint>

// ---- 1. data and vector helpers -----------------------------------------------------------------------

MgDie8* gMgDie8;
uint32_t gMgDie8SceneList;
uint32_t gMgDie8ModelList;
uint32_t gMgDie8SpotList;
// Corner positions in the die's own axes. The body's matrix carries them into the scene, and they
// are the shape that the relaxation pulls the corners back to.
Vec3f gMgDie8RestCorners[MG_DIE8_CORNERS];
// Corner indices of each face, stored in pairs: entries 2k and 2k + 1 are opposite faces, and the
// line between their centres is the die's axis k.
int32_t gMgDie8Faces[MG_DIE8_FACES][4];
uint32_t gMgDie8HeldSteps;
SceneNode gMgDie8Group;

namespace {

using namespace MgPanels;

constexpr MgDie8Tuning kDefaults = {-0.1f, 0.9999f, 0.7f, 1.09f};
constexpr std::int32_t kDieSprite = 6;
constexpr float kHeldHeight = 600.0f;
constexpr float kStickRoll = 0.0390625f;
constexpr std::int32_t kEffectResult = 53002, kEffectBounce = 36609, kEffectThrow = 53005, kEffectHeld = 49161;
constexpr float kRestSpeed = 0.025f;
constexpr std::int32_t kWallFrames = 60;

Vec3f Sub(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3f Add(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3f Scale(const Vec3f& v, float s) {
    return Vec3f{v.x * s, v.y * s, v.z * s};
}

Vec3f Cross(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector stays zero.
Vec3f Normalize(const Vec3f& v) {
    const float n = Length(v);
    // The test avoids a division by zero. It also means that a die with no shape gets zero axes,
    // which MgDie8_Update looks for.
    return n > 0.0f ? Scale(v, 1.0f / n) : v;
}

Vec3f Row(const Mtxf& m, int row) {
    return Vec3f{m.m[row][0], m.m[row][1], m.m[row][2]};
}

void SetRow(Mtxf& m, int row, const Vec3f& v, float w) {
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
    m.m[row][3] = w;
}

// A component of a random direction in [-1, 1).
float RandomComponent() {
    // A draw of 0 gives -1 and a draw of 2^31 gives 0.
    return static_cast<float>(static_cast<double>(Random_Next()) / 4294967296.0 * 2.0 - 1.0);
}

bool IsHuman(const MgDie8& die) {
    // The humans word has one bit per player: with binary 0101 players 0 and 2 are human. The
    // range test comes before the shift, and without a session the die is thrown by itself.
    return die.session != nullptr && die.player < MG_PLAYERS && ((die.session->humans >> die.player) & 1) != 0;
}

const PadState& PadOf(const MgDie8& die) {
    return *PadStatePtrs[die.player & 3];
}

// The die's screen bytes of a point for the positioned sounds.
void ProjectPoint(MgDie8& die, const Vec3f& p, std::int8_t out[2]) {
    // The matrices are refreshed from the scene's camera before each projection; when the scene
    // has none, the last ones are used.
    if (const SceneCamera* camera = SceneGroup_FindCamera(die.sceneRoot)) {
        MgCam_UpdateMatrices(&die.camera, camera);
    }
    MgCam_ProjectToScreenBytes(&die.camera, &p, out);
}

void Throw(MgDie8& die) {
    die.state = MG_DIE8_THROWN;
    // Stays 1 until the next MgDie8_Update clears it, so MgDie8_WasThrown reports each throw for
    // one update.
    die.thrown = 1;
    if (MgObj* obj = die.diePool.head) {
        // Only a mark: the sound is played by MgDie8_UpdateObject once the die is rolling, one
        // update later.
        obj->flags |= MG_DIE8_THROW_SOUND;
    }
}

} // namespace

extern "C" {

// ---- 2. set-up and tuning ----------------------------------------------------------------------------

void MgDie8_Init(MgDie8* die, MgSession* session) {
    // Callbacks and draw hooks get no die as an argument and read this pointer, so the entry
    // points that lead to them set it again.
    gMgDie8 = die;
    die->frames = 0;
    die->session = session;
    die->state = MG_DIE8_IDLE;
    die->result = MG_DIE8_NO_FACE;
    MgDie8_SetTuningItems(die);
    MgOrbit_Init(&die->orbitCam, 56434, 0, 1274.0f, 945.0f, -1018.0f, 7139.0f);
    // The picture group and the model bank entry must be loaded before the model and the sprites
    // below are built from them.
    Image_LoadGroup(MG_DIE8_GROUP);
    ModelBank_Load(MG_DIE8_MODEL);
    die->sceneRoot = MgScene_BuildList(gMgDie8SceneList);
    die->dieModel = BuildBankModel(MG_DIE8_MODEL);
    die->drawModel = MgScene_BuildList(gMgDie8ModelList);
    die->dieSprite = MgSprite_BuildDisplayList(Image_Get(MG_DIE8_GROUP, kDieSprite), MG_SPRITE_SEGMENT_TEXTURE);
    SceneGroup_Create(nullptr, &gMgDie8Group);
    MgObj* dieSlots = TakeSlots(2);
    // If the heap has no room the pool gets zero slots, and the die is then simulated without an
    // object to show it.
    MgObj_InitPoolFrom(&gMgDie8Group, &die->diePool, dieSlots, dieSlots != nullptr ? 2 : 0);
    MgObj* spotSlots = TakeSlots(8);
    MgObj_InitPoolFrom(&gMgDie8Group, &die->spotPool, spotSlots, spotSlots != nullptr ? 8 : 0);
    MgDie8_BuildSpotModel(die);
}

void MgDie8_SetTuningItems(MgDie8* die) {
    die->tuning = kDefaults;
    MgDebugMenu_Init();
    struct Item {
        const char* label;
        std::int32_t decimals;
        float* value;
    };
    // Each item gets the address of the live value, not a copy, so the die must stay in place for
    // as long as the menu can use it.
    const Item items[] = {{"GRAVITY", 3, &die->tuning.gravity},
                          {"VL DEC ", 7, &die->tuning.decay},
                          {"SPRING ", 3, &die->tuning.spring},
                          {"SHOT   ", 3, &die->tuning.shot}};
    std::int32_t row = 0;
    for (const Item& item : items) {
        MgDebugMenu_AddItem(0, 0, row, item.label, 12, row, MG_DEBUG_F32, 3, item.decimals, item.value,
                            &gMgDebugFloatBounds[0], &gMgDebugFloatBounds[1]);
        ++row;
    }
}

void MgDie8_BuildSpotModel(MgDie8* die) {
    die->spotModel = MgScene_BuildList(gMgDie8SpotList);
    // The list is built from one picture of the group but is drawn with others, chosen by
    // MgDie8_DrawSpotModel, so those need the same size and format.
    die->spotSprite = MgSprite_BuildDisplayList(Image_Get(MG_DIE8_GROUP, kDieSprite), MG_SPRITE_SEGMENT_TEXTURE);
}

void MgDie8_CreateObject(MgDie8* die) {
    MgObj* obj = Spawn(&die->diePool, &MgDie8_UpdateObject, die->dieModel);
    if (obj == nullptr) {
        return;
    }
    // The die is posed by its matrix, which MgDie8_UpdateObject copies from the body, and not by
    // the tween-style position and rotation.
    obj->node.node.byteA |= OBJ_FLAG_USE_MATRIX;
    obj->node.scale = Vec3f{1.2f, 1.2f, 1.2f};
    obj->node.position = Vec3f{-1000.0f, 0.0f, 1000.0f};
    obj->word0 = 80;
    obj->word1 = 400;
    obj->word2 = -20;
    // Hidden until MgDie8_Start shows it, which is when the body has a pose to draw.
    SetShown(obj, false);
}

void MgDie8_Start(MgDie8* die, int32_t player) {
    gMgDie8 = die;
    // The previous throw's object is freed first, so the pool holds one die however often a throw
    // is started.
    MgObj_FreeAll(&die->diePool);
    MgDie8_CreateObject(die);
    if (MgObj* obj = die->diePool.head) {
        SetShown(obj, true);
    }
    die->result = MG_DIE8_NO_FACE;
    die->state = MG_DIE8_HELD;
    die->frames = 0;
    // Stored in a byte: -1 becomes 255, which is no player's number, so IsHuman is false and the
    // die is thrown by itself.
    die->player = static_cast<std::uint8_t>(player);
    MgDie8_ThrowBody(die);
}

// ---- 3. the state machine ----------------------------------------------------------------------------

int32_t MgDie8_Update(MgDie8* die) {
    gMgDie8 = die;
    die->frames += 1;
    die->thrown = 0;
    if (die->state != MG_DIE8_IDLE) {
        // The body moves before the state is judged, so a state set below takes effect in the next
        // update. A press goes: held, thrown in this update; shot applied and rolling in the next;
        // first relaxation in the one after.
        MgDie8_Step(die);
        switch (die->state) {
        case MG_DIE8_HELD:
            if (IsHuman(*die)) {
                if ((PadOf(*die).pressed & kA) != 0) {
                    Throw(*die);
                }
            } else if (die->frames > static_cast<std::int32_t>(Random_Next() % 31 + 15)) {
                Throw(*die);
            }
            break;
        case MG_DIE8_THROWN: die->state = MG_DIE8_ROLLING; break;
        case MG_DIE8_ROLLING: {
            std::int32_t face = -1;
            // The axes turn to zero in the first rolling step if all corners lie in one point,
            // because the frame is fitted to differences between face centres.
            if (Length(Row(die->body.matrix, 0)) == 0.0f) {
                // Without its corner tables the die has no shape to land on (a point bounces for
                // ever): the generator gives the face.
                face = static_cast<std::int32_t>(Random_Next() % MG_DIE8_FACES);
            } else if (MgDie8_IsResting(die) != 0) {
                // None on an edge: the relaxation tips it over.
                face = MgDie8_TopFace(&die->body.matrix);
            }
            if (face >= 0) {
                die->result = static_cast<std::uint8_t>(face);
                die->state = MG_DIE8_SHOWING;
                // The count starts again so that the wait below measures the time since the
                // result.
                die->frames = 0;
                Sound_PlayEffect(kEffectResult);
            } else {
                die->result = MG_DIE8_NO_FACE;
            }
            break;
        }
        case MG_DIE8_SHOWING:
            // A third of a second: 20 updates at 60 frames a second, 10 at 30.
            if (die->frames >= Video_GetFramesPerSecond() / 3) {
                die->state = MG_DIE8_DONE;
            }
            break;
        default: break;
        }
    }
    // Runs after the step so that the object copies this update's matrix and not the last one's.
    MgObj_UpdateAll(&die->diePool);
    return die->state == MG_DIE8_DONE ? 1 : 0;
}

int32_t MgDie8_IsDone(const MgDie8* die) {
    return die->state == MG_DIE8_DONE ? 1 : 0;
}

int32_t MgDie8_WasThrown(const MgDie8* die) {
    return die->thrown == 1 ? 1 : 0;
}

int32_t MgDie8_GetState(const MgDie8* die) {
    return die->state;
}

// ---- 4. the soft body --------------------------------------------------------------------------------

void MgDie8_ThrowBody(MgDie8* die) {
    // Braces evaluate from left to right, so the six draws are taken in a fixed order. The zero
    // vector is replaced below, since it has no direction to normalise.
    Vec3f u{RandomComponent(), RandomComponent(), RandomComponent()};
    Vec3f v{RandomComponent(), RandomComponent(), RandomComponent()};
    MgDie8_FixZeroVector(&u);
    MgDie8_FixZeroVector(&v);
    u = Normalize(u);
    v = Normalize(v);
    // Builds three perpendicular axes from two random directions: u is kept, w is perpendicular to
    // both, and v2 is v straightened against u. With u (1, 0, 0) and v (0, 1, 0), w is (0, 0, -1)
    // and v2 is (0, 1, 0).
    const Vec3f w = Normalize(Cross(v, u));
    const Vec3f v2 = Normalize(Cross(u, w));
    Mtxf& m = die->body.matrix;
    MgDie8_SetAxes(&m, &u, &w, &v2);
    SetRow(m, 3, Vec3f{0.0f, kHeldHeight, 0.0f}, 1.0f);
    for (std::int32_t k = 0; k < MG_DIE8_CORNERS; ++k) {
        MgDie8_TransformPoint(&die->body.corners[k].position, &m, &gMgDie8RestCorners[k]);
        // The die starts still; the corners gain speed from the hold steps.
        die->body.corners[k].velocity = Vec3f{};
    }
}

void MgDie8_Step(MgDie8* die) {
    switch (die->state) {
    case MG_DIE8_HELD:
        // The number of steps follows the frame rate, 8 at 60 frames a second and 16 at 30, so the
        // die spins equally fast at both.
        for (std::int32_t i = PerFrameRate(8); i > 0; --i) {
            MgDie8_HoldStep(die);
        }
        break;
    case MG_DIE8_THROWN:
        // Frames count from the throw from here on, which is what the walls in MgDie8_Collide are
        // timed by.
        die->frames = 0;
        MgDie8_Shot(die);
        break;
    case MG_DIE8_ROLLING:
        // The order matters: the corners are pulled towards the last fitted frame, then pushed out
        // of the floor and walls, and only then is the frame fitted to where they ended up. The
        // next pass and the drawing both use that frame.
        for (std::int32_t i = PerFrameRate(20); i > 0; --i) {
            MgDie8_Relax(die);
            MgDie8_Collide(die);
            MgDie8_FitFrame(die);
        }
        break;
    default: break;
    }
}

void MgDie8_HoldStep(MgDie8* die) {
    gMgDie8HeldSteps += 1;
    Mtxf& m = die->body.matrix;
    if (IsHuman(*die)) {
        Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
        const PadState& pad = PadOf(*die);
        float x = pad.x;
        float y = -pad.y;
        // The D-pad counts only when the stick is exactly centred. A direction stands for a stick
        // value of 64, which gives a roll of 64 x 0.0390625 = 2.5, and opposite directions cancel.
        if (x == 0.0f && y == 0.0f) {
            x = static_cast<float>(((pad.held & kRight) != 0) - ((pad.held & kLeft) != 0)) * 64.0f;
            y = static_cast<float>(((pad.held & kDown) != 0) - ((pad.held & kUp) != 0)) * 64.0f;
        }
        // Only the horizontal input turns the die.
        if (x != 0.0f || y != 0.0f) {
            const Vec3f roll{x * kStickRoll, 0.0f, 0.0f};
            MgMath2D_RollMatrix(&m, &roll);
        }
    }
    // Applied in every step with or without input, so the held die keeps turning.
    const Vec3f spin{0.8f, 0.0f, -3.2f};
    MgMath2D_RollMatrix(&m, &spin);
    // Many small rolls add up rounding errors; squaring the axes each time keeps the die from
    // shearing or changing size.
    MgDie8_Orthonormalise(&m);
    SetRow(m, 3, Vec3f{0.0f, kHeldHeight, 0.0f}, 1.0f);
    for (std::int32_t k = 0; k < MG_DIE8_CORNERS; ++k) {
        MgDie8Corner& corner = die->body.corners[k];
        Vec3f to;
        MgDie8_TransformPoint(&to, &m, &gMgDie8RestCorners[k]);
        // The velocity is the distance covered in this step. This is how the spin of the held die
        // passes into the throw, because MgDie8_Shot only adds to it.
        corner.velocity = Sub(to, corner.position);
        corner.position = to;
    }
}

void MgDie8_Shot(MgDie8* die) {
    const float s = die->tuning.shot;
    for (MgDie8Corner& corner : die->body.corners) {
        // All corners get the same push, so it moves the die without turning it. With the default
        // 1.09 it is (3.27, 21.8, -0.763) per step.
        corner.velocity = Add(corner.velocity, Vec3f{3.0f * s, 20.0f * s, -0.7f * s});
    }
}

void MgDie8_Relax(MgDie8* die) {
    const MgDie8Tuning& t = die->tuning;
    for (std::int32_t k = 0; k < MG_DIE8_CORNERS; ++k) {
        MgDie8Corner& corner = die->body.corners[k];
        corner.velocity = Scale(corner.velocity, t.decay);
        corner.velocity.y += t.gravity;
        Vec3f target;
        // The target is where the corner would be if the die were rigid. The matrix does not
        // change during the loop, so all corners aim at the same pose.
        MgDie8_TransformPoint(&target, &die->body.matrix, &gMgDie8RestCorners[k]);
        corner.velocity = Add(corner.velocity, Scale(Sub(target, corner.position), t.spring));
        // The new place is counted from the target, not from the old place. In x, with target 10,
        // position 11, no velocity and spring 0.7, the velocity becomes -0.7 and the corner lands
        // at 9.3.
        corner.position = Add(target, corner.velocity);
    }
}

void MgDie8_Collide(MgDie8* die) {
    for (MgDie8Corner& corner : die->body.corners) {
        Vec3f& p = corner.position;
        Vec3f& v = corner.velocity;
        if (p.y < 0.0f) {
            // The corner is put back on the floor at y 0 and its fall is turned round, while the
            // sideways speed drops to 0.3 of itself. Slowing one corner and not the others is what
            // makes the die tumble.
            p.y = 0.0f;
            v.x *= 0.3f;
            v.y *= -1.2f;
            v.z *= 0.3f;
            // Tested after the turn, so a fall of 5 comes back as 6 and is heard, while a fall of
            // 4 gives 4.8 and stays silent. This keeps a settling die quiet.
            if (v.y > 5.0f) {
                std::int8_t screen[2];
                ProjectPoint(*die, p, screen);
                Sound_PlayEffectAt(kEffectBounce, die->player, screen);
            }
        }
        // The box holds the die only while it is thrown in.
        if (die->frames < kWallFrames) {
            if (p.x < -500.0f || p.x > 2700.0f) {
                // The corner is set on the wall and sent back at 0.4 of its speed: x 2800 with
                // velocity 10 becomes 2700 with -4.
                p.x = p.x < -500.0f ? -500.0f : 2700.0f;
                v.x *= -0.4f;
            }
            if (p.z < -1600.0f || p.z > 500.0f) {
                p.z = p.z < -1600.0f ? -1600.0f : 500.0f;
                v.z *= -0.4f;
            }
        }
    }
}

void MgDie8_FitFrame(MgDie8* die) {
    const std::int32_t all[MG_DIE8_CORNERS] = {0, 1, 2, 3, 4, 5, 6, 7};
    Vec3f centre;
    MgDie8_AveragePoints(&centre, die->body.corners, all, MG_DIE8_CORNERS);
    Vec3f axes[3];
    for (std::int32_t k = 0; k < 3; ++k) {
        // Each axis runs from the centre of the first face of a pair to the centre of the second,
        // so swapping a pair in the table would turn the axis round and change the face that is
        // read.
        MgDie8_AxisBetween(&axes[k], die->body.corners, gMgDie8Faces[2 * k], gMgDie8Faces[2 * k + 1], 4);
    }
    Mtxf& m = die->body.matrix;
    MgDie8_SetAxes(&m, &axes[0], &axes[1], &axes[2]);
    SetRow(m, 3, centre, 1.0f);
    // The measured axes are skewed while the corners are out of shape, so they are squared up
    // before the next pass builds its targets from them.
    MgDie8_Orthogonalise(&m);
}

// Keeps the direction of axis 0 and rebuilds the other two from it. That suits the small drift of
// a held die; the fitted frame uses MgDie8_Orthogonalise, which favours no axis.
void MgDie8_Orthonormalise(Mtxf* m) {
    const Vec3f a = Normalize(Row(*m, 0));
    const Vec3f b = Normalize(Cross(Row(*m, 2), a));
    const Vec3f c = Normalize(Cross(a, b));
    MgDie8_SetAxes(m, &a, &b, &c);
}

void MgDie8_Orthogonalise(Mtxf* m) {
    // All three are copied first so that each new axis is worked out from the old ones. Each is
    // moved two thirds of the way to the perpendicular of the other two: with a (1, 0, 0), c (0,
    // 0, 1) and b (0.6, 0.8, 0), b becomes about (0.21, 0.98, 0). One call only brings the axes
    // nearer to square; the repeated passes do the rest.
    const Vec3f a = Row(*m, 0), b = Row(*m, 1), c = Row(*m, 2);
    const Vec3f a2 = Normalize(Scale(Add(a, Scale(Normalize(Cross(b, c)), 2.0f)), 1.0f / 3.0f));
    const Vec3f b2 = Normalize(Scale(Add(b, Scale(Normalize(Cross(c, a)), 2.0f)), 1.0f / 3.0f));
    const Vec3f c2 = Normalize(Scale(Add(c, Scale(Normalize(Cross(a, b)), 2.0f)), 1.0f / 3.0f));
    MgDie8_SetAxes(m, &a2, &b2, &c2);
}

int32_t MgDie8_IsResting(MgDie8* die) {
    Vec3f sum{};
    for (const MgDie8Corner& corner : die->body.corners) {
        sum = Add(sum, corner.velocity);
    }
    // The velocities are averaged before the length is taken, so this measures the drift of the
    // whole die, and corners moving in opposite ways cancel out. The caller therefore also asks
    // for a face on top.
    die->body.speed = Length(Scale(sum, 1.0f / MG_DIE8_CORNERS));
    return die->body.speed > -kRestSpeed && die->body.speed < kRestSpeed ? 1 : 0;
}

int32_t MgDie8_AxisSign(float y) {
    // For a unit axis 0.99 means within about 8 degrees of straight up or down; a die leaning
    // further gives 0.
    return y > 0.99f ? 1 : y < -0.99f ? -1 : 0;
}

int32_t MgDie8_TopFace(const Mtxf* m) {
    // Axis 0 up or down gives faces 3 and 2, axis 1 faces 0 and 5, axis 2 faces 1 and 4.
    static constexpr std::int32_t kFaces[3][2] = {{3, 2}, {0, 5}, {1, 4}};
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        const std::int32_t sign = MgDie8_AxisSign(m->m[axis][1]);
        if (sign != 0) {
            // The two faces of an axis add up to 5, as opposite sides of the die.
            return kFaces[axis][sign > 0 ? 0 : 1];
        }
    }
    return -1;
}

void MgDie8_TransformPoint(Vec3f* out, const Mtxf* m, const Vec3f* p) {
    // The axes are the matrix's rows and row 3 is the place: with unit axes and row 3 at (0, 600,
    // 0), the point (1, 2, 3) goes to (1, 602, 3).
    Vec3f r = Row(*m, 3);
    r = Add(r, Scale(Row(*m, 0), p->x));
    r = Add(r, Scale(Row(*m, 1), p->y));
    *out = Add(r, Scale(Row(*m, 2), p->z));
}

void MgDie8_AveragePoints(Vec3f* out, const MgDie8Corner* corners, const int32_t* indices, int32_t n) {
    Vec3f sum{};
    for (std::int32_t i = 0; i < n; ++i) {
        // The mask keeps an index inside the corner array and works only while the number of
        // corners is a power of two.
        sum = Add(sum, corners[indices[i] & (MG_DIE8_CORNERS - 1)].position);
    }
    *out = n > 0 ? Scale(sum, 1.0f / static_cast<float>(n)) : sum;
}

void MgDie8_AxisBetween(Vec3f* out, const MgDie8Corner* corners, const int32_t* from, const int32_t* to, int32_t n) {
    Vec3f a, b;
    MgDie8_AveragePoints(&a, corners, from, n);
    MgDie8_AveragePoints(&b, corners, to, n);
    *out = Normalize(Sub(b, a));
}

// Row 3, the die's place, is not touched, so callers that move the die set it themselves.
void MgDie8_SetAxes(Mtxf* m, const Vec3f* a, const Vec3f* b, const Vec3f* c) {
    SetRow(*m, 0, *a, 0.0f);
    SetRow(*m, 1, *b, 0.0f);
    SetRow(*m, 2, *c, 0.0f);
}

void MgDie8_FixZeroVector(Vec3f* v) {
    if (v->x == 0.0f && v->y == 0.0f && v->z == 0.0f) {
        *v = Vec3f{1.0f, 0.0f, 0.0f};
    }
}

// ---- 5. objects, camera and drawing ------------------------------------------------------------------

void MgDie8_UpdateObject(void) {
    MgObj* obj = MgCurrentObj;
    MgDie8* die = gMgDie8;
    if (obj == nullptr || die == nullptr) {
        return;
    }
    std::int8_t screen[2];
    ProjectPoint(*die, Row(die->body.matrix, 3), screen);
    switch (die->state) {
    // Shrinks the object to 0.8 of its scale in each update after the result has been shown.
    case MG_DIE8_DONE: obj->node.scale = Scale(obj->node.scale, 0.8f); break;
    case MG_DIE8_ROLLING:
        if ((obj->flags & MG_DIE8_THROW_SOUND) != 0) {
            Sound_PlayEffectAt(kEffectThrow, die->player, screen);
            // Cleared at once so that the throw is heard once and not in each rolling update.
            obj->flags &= ~MG_DIE8_THROW_SOUND;
        }
        break;
    case MG_DIE8_HELD: Sound_PlayEffectAt(kEffectHeld, die->player, screen); break;
    default: break;
    }
    Mtxf_Copy(&obj->node.matrix, &die->body.matrix);
}

void MgDie8_Draw(MgDie8* die) {
    gMgDie8 = die;
    // The depth is cleared first so that what was drawn earlier in the frame cannot hide parts of
    // the die.
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (die->sceneRoot != nullptr) {
        Obj_DrawTree(die->sceneRoot);
    }
}

int32_t MgDie8_CameraCallback(int32_t event, SceneNode* node) {
    const MgDie8* die = gMgDie8;
    if (event != 2 || node == nullptr || die == nullptr) {
        return 0;
    }
    const MgOrbit& orbit = die->orbitCam;
    // The cast requires this callback to sit on a camera node.
    SceneCamera_SetLookAt(reinterpret_cast<SceneCamera*>(node), 0, orbit.eye.x, orbit.eye.y, orbit.eye.z,
                          orbit.centre.x, orbit.centre.y, orbit.centre.z);
    return 0;
}

int32_t MgDie8_DrawModel(int32_t event, SceneNode* /*node*/) {
    const MgDie8* die = gMgDie8;
    const ImageRecord* image = Image_Get(MG_DIE8_GROUP, kDieSprite);
    if (event != 5 || die == nullptr || image == nullptr) {
        return 0;
    }
    DrawPlainSprite(Image_GetPixels(image), die->dieSprite);
    return 0;
}

int32_t MgDie8_DrawSpotModel(int32_t event, SceneNode* /*node*/) {
    const MgDie8* die = gMgDie8;
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    if (obj == nullptr || die == nullptr) {
        return 0;
    }
    // For a spot the top byte of the tint chooses the picture and is not a brightness: 3 there
    // shows picture 5.
    const ImageRecord* image = Image_Get(MG_DIE8_GROUP, static_cast<std::int32_t>(obj->node.tint >> 24) + 2);
    if (image != nullptr) {
        DrawPlainSprite(Image_GetPixels(image), die->spotSprite);
    }
    return 0;
}

void MgDie8_Nothing1(void) {}

void MgDie8_Nothing2(void) {}

} // extern "C"
