// Mini-game 0's moving parts: the flyers with their flight, controls and bumps, the formation of
// the countdown and the end of the race; the enemies, the items and their collection; the
// scrolling tiles and the goal that halts the course.

#include "game/fragments/minigame_00/Minigame00.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Application.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/core/Arctangent.h"
#include "game/fragments/plane_geometry/MgMath2D.h"
#include "game/graphics/Animation.h"
#include "port/runtime/ConsoleLibrary.h"

#include "Minigame00Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg00;

// Each seat's starting x and y. Mg00_CreatePlayers pairs them with kStartDepth as z, and
// Mg00_FlyToFormation then brings each flyer from there to its place in the formation.
constexpr float kStartPoints[MG00_PLAYERS][2] = {
    {0.0f, 99.6771f}, {160.76952f, 0.0f}, {0.0f, -104.50018f}, {-182.20546f, 0.0f}};
constexpr float kStartDepth = 1200.0f;
constexpr float kFormationX = -160.76952f;
constexpr float kFormationRow = 81.67091f;
// The tint of a fast flyer, by seat.
constexpr std::uint32_t kFastTints[MG00_PLAYERS] = {0xC8C8FFD2u, 0x96DC96BEu, 0xFF9696BEu, 0xFFFF64BEu};
constexpr std::uint32_t kWhite = 0xFFFFFF00u;
constexpr std::uint32_t kBumpedTint = 0xFF0000AFu;
// Counted on the flyer's own age, which Mg00_HitByEnemy sets to 0. Whatever else resets that age
// also moves the end of the stun.
constexpr std::int32_t kStunFrames = 26;
constexpr std::int32_t kSafeFrames = 16;
constexpr std::int32_t kFlashFrames = 16;
constexpr float kDamping = 0.97f;
constexpr float kEnemyTop = 213.68527f;
constexpr float kEnemySpan = 444.18225f;
constexpr float kItemTop = 213.68527f;
constexpr float kDropHeight = 408.35457f;
constexpr float kTileWrap = -864.0f;
constexpr float kTileSpan = 1728.0f;
constexpr float kPatternsEnd = 820.8f;
constexpr float kHaltX = 10.0f;
constexpr float kGoalPosition[3] = {1166.4f, -242.92343f, -100.0f};
constexpr std::int32_t kGoalAngleFrom = 57345;
constexpr std::uint32_t kGoalAngleRange = 40960;
constexpr float kBurstTop = -104.50018f;
constexpr float kHoverBottom = -63.664726f;
constexpr float kHoverHeight = 122.50637f;

std::uint8_t AlphaOf(std::uint32_t tint) {
    return static_cast<std::uint8_t>(tint);
}

// A tint keeps its alpha in the low byte, so the upper three bytes pass through unchanged. A flyer
// that stops being fast therefore keeps its seat's colour while that colour fades out.
void SetAlpha(SceneObject& node, std::uint8_t alpha) {
    node.tint = (node.tint & 0xFFFFFF00u) | alpha;
}

Vec3f Minus(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.x - b.x, a.y - b.y, a.z - b.z};
}

float Radians(float degrees) {
    return degrees * 0.017453292f;
}

// Returns null when the pool is full, so a caller that uses the result must test it. The flags
// choose the item's branch in Mg00_UpdateItem. The owner may be null and serves to keep a young
// drop from the flyer that lost it.
MgObj* NewItem(std::uint32_t flags, const Vec3f& position, const Vec3f& velocity, MgObj* owner) {
    Mg00Work& g = gMg00;
    MgObj* item = MgObj_Alloc(&g.itemPool, &Mg00_UpdateItem);
    if (item == nullptr) {
        return nullptr;
    }
    item->flags |= flags;
    MgObj_SetModel(&item->node, g.itemModel);
    item->node.position = position;
    Mg00Body& body = BodyOf(item);
    body = Mg00Body{velocity, -1, owner};
    return item;
}

// Items bounce between the data's ceiling and floor.
void Bounce(MgObj* item, Mg00Body& body) {
    float& y = item->node.position.y;
    if (y > gMg00ItemCeiling) {
        y = gMg00ItemCeiling;
        body.velocity.y = -body.velocity.y;
    }
    if (y < gMg00ItemFloor) {
        y = gMg00ItemFloor;
        body.velocity.y = -body.velocity.y;
    }
}

// The data's factor, when it is one: anything else outside 0..1 (NaN too) stops the item, so
// that no item speeds up for ever.
float Friction() {
    const float f = gMg00ItemFriction;
    return f >= 0.0f && f <= 1.0f ? f : 0.0f;
}

// Friction is applied before the move, and only to the item's own velocity. The scroll is added on
// top undamped, so an item that has come to rest still drifts with the course and stops when
// scrollSpeed becomes 0.
void Glide(MgObj* item, Mg00Body& body) {
    const float friction = Friction();
    body.velocity.x *= friction;
    body.velocity.y *= friction;
    body.velocity.z *= friction;
    item->node.position.x += body.velocity.x + gMg00.tuning.scrollSpeed;
    item->node.position.y += body.velocity.y;
    item->node.position.z += body.velocity.z;
}

void LaunchGoalItem(const MgObj* goal) {
    // The sum runs from 57345 to 98304 and is meant to wrap in 16 bits: a draw of 8191 gives
    // 65536, which becomes 0. The directions thus form one unbroken arc across angle 0.
    const auto angle = static_cast<std::uint16_t>(kGoalAngleFrom + static_cast<std::int32_t>(Random_Next() % kGoalAngleRange));
    NewItem(MG00_ITEM_GOAL, goal->node.position, Vec3f{10.0f * Math_CosS(angle), 10.0f * Math_SinS(angle), 0.0f},
            nullptr);
}

void CreateGoal() {
    Mg00Work& g = gMg00;
    // Mg00_UpdateTile calls this whenever a tile takes the goal picture, which can happen more
    // than once, so a goal already in the pool ends the call.
    if (g.goalPool.used != 0) {
        return;
    }
    MgObj* goal = MgObj_Alloc(&g.goalPool, &Mg00_UpdateGoal);
    if (goal == nullptr) {
        return;
    }
    MgObj_SetModel(&goal->node, g.goalModel);
    goal->node.position = Vec3f{kGoalPosition[0], kGoalPosition[1], kGoalPosition[2]};
    goal->node.scale = Vec3f{0.2f, 0.2f, 0.2f};
    goal->node.rotation.y = static_cast<std::int16_t>(0xF001);
    Obj_SetAnimation(&goal->node, 0);
    // The glow goes out for all flyers at the moment the goal is created, not when the course
    // halts.
    for (Mg00PlayerEntry& entry : g.players) {
        if (entry.object != nullptr) {
            entry.object->flags &= ~MG00_PLAYER_GLOW;
        }
    }
}

void StunPuff(MgObj* obj) {
    const auto angle = static_cast<std::uint16_t>(Random_Next());
    // One random number sets both the distance and the size, so the puffs that start farther out
    // are also the larger ones.
    const float r = 2.0f * Unit() + 0.5f;
    const float reach = Body() * r;
    MgFx_SpawnPuff(&gMg00.puffs, 1, &obj->node.node, angle, 8, Math_SinS(angle) * reach, Math_CosS(angle) * reach,
                   100.0f, 0.3f * r);
}

// The yaw eases toward the facing's heading, the short way round.
void EaseYaw(SceneObject& node, std::uint8_t facing) {
    const float m = DegreesOfYaw(node.rotation.y);
    // Facing 0 is 90 degrees and facing 1 is 270, and 450 and -90 are the same headings one turn
    // away. At 300 degrees with facing 0 the target is 450, so the yaw goes to 300 + 0.15 * 150 =
    // 322.5 and on through 360. A full turnabout from either heading runs toward smaller angles:
    // 270 to 90, or 90 to -90.
    const float target = facing == 0 ? (m > 280.0f ? 450.0f : 90.0f) : (m < 100.0f ? -90.0f : 270.0f);
    node.rotation.y = YawOfDegrees(m + 0.15f * (target - m));
}

// During the race every flyer calls this from its own update, so a pair is tested from both sides
// in one frame. The first test has already pushed the two apart when the second one comes.
void BumpOthers(MgObj* obj) {
    for (const Mg00PlayerEntry& entry : gMg00.players) {
        if (entry.object != nullptr && entry.object != obj) {
            Mg00_CollidePlayers(obj, entry.object);
        }
    }
}

// The formation's steering in x and y: a flap below the target, the thrust toward it.
void SteerToTarget(MgObj* obj, Mg00Body& body, float dx, float dy) {
    const Mg00Tuning& t = gMg00.tuning;
    Vec3f& v = body.velocity;
    // The speed test keeps flaps from piling up: a flyer already rising at flapSpeed or more waits
    // until gravity and damping have slowed it.
    if (dy > 0.0f && v.y < t.flapSpeed) {
        v.y += t.flapSpeed;
        obj->flags |= MG00_PLAYER_FLAPPING;
        obj->age = 0;
    }
    v.x += Clamp(dx, MaxThrust());
    LimitSpeed(v);
}

// Handles x and y only; the caller moves z itself. Gravity counts in this frame's move, while the
// damping is felt from the next frame on.
void MoveDamped(SceneObject& node, Vec3f& v) {
    v.y += gMg00.tuning.gravity;
    node.position.x += v.x;
    node.position.y += v.y;
    v.x *= kDamping;
    v.y *= kDamping;
}

void ShowTag(std::int32_t seat, SceneObject* node) {
    MgTagSet& tags = gMg00.tags;
    if (tags.slots == nullptr || tags.tags == nullptr) {
        return;
    }
    // The tag hangs on the flyer's node, so its offset is relative to the flyer and needs no
    // update as the flyer moves. Slots and tags share the seat as their index.
    MgTag& tag = tags.tags[seat];
    tag.parent = &node->node;
    tag.offset = Vec3f{0.0f, Body() * 1.9f, 0.0f};
    tag.colour[0] = 0xC8;
    tag.colour[1] = tag.colour[2] = tag.colour[3] = 0xFF;
    tags.slots[seat].flags &= ~MG_OBJ_LEAVING;
}

// Only sets a flag, so Fall can call it on every frame without further effect.
void HideTag(std::int32_t seat) {
    if (gMg00.tags.slots != nullptr) {
        gMg00.tags.slots[seat].flags |= MG_OBJ_LEAVING;
    }
}

void RaiseTag(std::int32_t seat, float by) {
    if (gMg00.tags.tags != nullptr) {
        gMg00.tags.tags[seat].offset.y += by;
    }
}

// One frame of the burst, called by Mg00_FlyFinish after it has moved the flyer. The velocity set
// here therefore shows in the next frame, while the shake of the position shows at once.
void Burst(MgObj* obj, Mg00Body& body) {
    const float s = Scale();
    SceneObject& node = obj->node;
    Vec3f& v = body.velocity;
    RaiseTag(body.player, 0.42f * s);
    // The push to the left is given during the first frames and after that only while the flyer
    // still moves right. It does not build up without end.
    if (v.x > 0.0f || obj->age <= 2) {
        v.x -= 64.0f * (0.025f + 0.05f * Unit());
    }
    if (node.position.y < kBurstTop) {
        v.y += 9.0f * Unit();
    } else {
        // Mg00_FlyFinish adds gravity before it moves the flyer, so a speed of at least -gravity
        // leaves the next move at zero or above, and the flyer does not sink while it bursts.
        v.y = std::max(v.y, -gMg00.tuning.gravity);
    }
    node.position.x += Body() * 0.1f * (2.0f * Unit() - 1.0f);
    node.position.y += Body() * 0.1f * (2.0f * Unit() - 1.0f);
    v.x = Clamp(v.x, kSpeedLimit);
    v.y = Clamp(v.y, kSpeedLimit);
    // Grows from 0.04 * s by 0.004 * s a frame and stops at 0.05 * s, which takes three frames.
    // Mg00_UpdatePlayer does not reset the scale in these states, so the flyer keeps the larger
    // size.
    const float scale = std::min(node.scale.x + 0.004f * s, 0.05f * s);
    node.scale = Vec3f{scale, scale, scale};
    const bool winner = (obj->flags & MG00_PLAYER_WINNER) != 0;
    if (obj->age >= (winner ? 30 : 15)) {
        // Clearing the flag hands the flyer on: from the next frame Mg00_FlyFinish sends it to
        // Hover or to Fall.
        obj->flags &= ~MG00_PLAYER_BURST;
        if (winner) {
            Obj_SetAnimation(&node, 6);
            // A random starting frame keeps several winners from moving in step.
            Obj_SetAnimFrame(&node, static_cast<std::int32_t>(Random_Next() % 26));
        }
    }
    node.rotation.y = static_cast<std::int16_t>(kFacingYaw);
}

void Hover(MgObj* obj, Mg00Body& body) {
    Mg00PlayerEntry& entry = EntryOf(obj);
    const Vec3f& p = obj->node.position;
    const float near = 112.0f * Scale();
    float dx = entry.target[0] - p.x;
    float dy = entry.target[1] - p.y;
    // The target counts as reached while the flyer is still some way off, on both axes at once,
    // and a new one is drawn. The winner thus keeps roaming instead of settling on a point.
    if (std::fabs(dx) < near && std::fabs(dy) < near) {
        entry.target[0] = kLeftSide + Unit() * kFieldWidth;
        entry.target[1] = kHoverBottom + Unit() * kHoverHeight;
        entry.timer = 0;
        dx = entry.target[0] - p.x;
        dy = entry.target[1] - p.y;
    }
    body.velocity.x += Clamp(0.025f * dx, MaxThrust());
    // Taking gravity away here cancels what Mg00_FlyFinish adds in the next frame, so only the
    // pull toward the target, at most 9 a frame, changes the height.
    body.velocity.y = Clamp(0.025f * dy, 9.0f) + body.velocity.y - gMg00.tuning.gravity;
}

// Must run before Mg00_HoldInside in the same frame. That call lifts the flyer back to the floor,
// and the test below for being under it would then never succeed.
void Fall(MgObj* obj, Mg00Body& body) {
    SceneObject& node = obj->node;
    HideTag(body.player);
    // This comes on top of the gravity Mg00_FlyFinish has already added, so a loser falls with
    // three times the usual pull.
    body.velocity.y += 2.0f * gMg00.tuning.gravity;
    if ((obj->flags & MG00_PLAYER_LANDED) != 0) {
        // Keeps a landed flyer from rising, and Mg00_HoldInside then keeps it from sinking.
        // Between them it stays on the floor whatever its vertical speed, while its slide dies
        // away by 0.7 a frame.
        node.position.y = std::min(node.position.y, kFloor);
        body.velocity.x *= 0.7f;
        return;
    }
    if (node.position.y < kFloor) {
        node.position.y = kFloor;
        obj->flags |= MG00_PLAYER_LANDED;
        node.rotation.y = static_cast<std::int16_t>(Random_Next());
        Obj_SetAnimation(&node, 9);
        // Reached once for each flyer that lands, because MG00_PLAYER_LANDED ends the later calls
        // above.
        Mg00_ShowResults();
        return;
    }
    // The fall animation is started only when it is not already the current one; later frames go
    // on to the test for its end.
    if (node.animIndex != 8) {
        Obj_SetAnimation(&node, 8);
    } else if (Obj_IsAnimAtEnd(&node)) {
        // The fall's last pose is held.
        Obj_SetAnimSpeed(&node, 0);
        Obj_SetAnimFrame(&node, 14);
    }
}

} // namespace

extern "C" {

Mg00Body* Mg00_BodyOf(const MgObj* obj) {
    return &BodyOf(obj);
}

float Mg00_FloorOf(int32_t state) {
    return state == MG_RUN_PLAY ? kRaceFloor : kFloor;
}

int8_t Mg00_PanOf(float x) {
    // The left side gives -64 and the right side 63. Sounds may come from outside the field, so
    // the clamp must precede the narrowing: one field width beyond the right side gives 254 - 64 =
    // 190, which is held at 127 instead of wrapping to a negative pan.
    const auto pan = static_cast<std::int32_t>((x - kLeftSide) / kFieldWidth * 127.0f) - 64;
    return static_cast<std::int8_t>(std::clamp(pan, -128, 127));
}

void Mg00_PlayEffectAt(int32_t id, int32_t number, float x) {
    const std::int8_t source[2] = {Mg00_PanOf(x), 0};
    Sound_PlayEffectAt(id, number, source);
}

// When the pool has no room a seat keeps a cleared entry with a null object, which is why loops
// over the players test the object first.
void Mg00_CreatePlayers(void) {
    Mg00Work& g = gMg00;
    const float s = Scale();
    for (std::int32_t p = 0; p < MG00_PLAYERS; ++p) {
        Mg00PlayerEntry& entry = g.players[p];
        entry = Mg00PlayerEntry{};
        MgObj* obj = MgObj_Alloc(&g.playerPool, &Mg00_UpdatePlayer);
        if (obj == nullptr) {
            continue;
        }
        entry.object = obj;
        Mg00Body& body = BodyOf(obj);
        body = Mg00Body{};
        body.player = p;
        // This speed lasts only until the formation flight, where SteerToTarget limits it.
        body.velocity.x = Unit() * 100.0f;
        body.velocity.y = Unit() * 100.0f;
        SceneObject& node = obj->node;
        node.position = Vec3f{kStartPoints[p][0], kStartPoints[p][1], kStartDepth};
        node.scale = Vec3f{0.04f * s, 0.04f * s, 0.04f * s};
        node.rotation.y = static_cast<std::int16_t>(kFacingYaw);
        MgObj_SetModel(&node, g.playerModels[p]);
        Obj_SetAnimation(&node, 2);
        Obj_SetAnimFrame(&node, static_cast<std::int32_t>(Random_Next() % 10));
        // The session's humans field holds one bit per seat, with seat 0 in the lowest bit.
        if ((g.run.session->humans >> p & 1) != 0) {
            obj->flags |= MG00_PLAYER_HUMAN;
        } else {
            obj->flags |= MG00_PLAYER_COMPUTER;
            entry.mode = MG00_MODE_WANDER;
        }
        obj->flags |= MG00_PLAYER_GLOW;
        float sx = static_cast<float>(Random_Next() % 201) / 100.0f - 1.0f;
        float sy = static_cast<float>(Random_Next() % 201) / 100.0f - 1.0f;
        // Both draws range from -1 to 1 in steps of 0.01, so both can be exactly 0. That pair has
        // no direction to normalise, and the x axis stands in for it.
        if (sx == 0.0f && sy == 0.0f) {
            sx = 1.0f;
        } else {
            MgMath2D_Normalize(&sx, &sy);
        }
        entry.steer = Vec3f{sx, sy, 0.0f};
        // Seats 1 and 3 stand 112 * s farther left than seats 0 and 2, and each seat is one row
        // lower than the one before: seat 0 is 81.67 below the ceiling and seat 3 is 326.68 below
        // it.
        entry.target[0] = kFormationX - 112.0f * s * static_cast<float>(p & 1);
        entry.target[1] = kCeiling - kFormationRow * static_cast<float>(p + 1);
        ShowTag(p, &node);
        Mg00_AttachGlow(obj);
    }
}

// Chooses the flight by the state of the run. In states outside the countdown, the race and the
// results to the fade-out, the flyer stays as it is.
void Mg00_UpdatePlayer(void) {
    MgObj* obj = MgCurrentObj;
    const std::int32_t state = State();
    if (state >= MG_RUN_RESULTS && state <= MG_RUN_FADE_OUT) {
        // Returns before the scale is reset below, since Burst enlarges the flyer and that size
        // has to last.
        Mg00_FlyFinish(obj);
        return;
    }
    if (state == MG_RUN_PLAY) {
        Mg00_FlyRace(obj);
    } else if (state == MG_RUN_COUNTDOWN) {
        Mg00_FlyToFormation(obj);
        Mg00_AnimatePlayer(obj);
    } else {
        return;
    }
    const float scale = 0.04f * Scale();
    obj->node.scale = Vec3f{scale, scale, scale};
}

// One frame of the race, in a fixed order: damping and gravity, controls, looks, move, bumps,
// limits. The controls add straight to the velocity, so they must be read before the move to count
// in the same frame.
void Mg00_FlyRace(MgObj* obj) {
    const Mg00Tuning& t = gMg00.tuning;
    Mg00Body& body = BodyOf(obj);
    Mg00PlayerEntry& entry = EntryOf(obj);
    SceneObject& node = obj->node;
    Vec3f& v = body.velocity;
    v.x *= kDamping;
    // Without flaps the speed tends to gravity / 0.03, about 33 times gravity, since there the 3
    // percent lost equals what is added; the speed limit below may cut in earlier.
    v.y = kDamping * v.y + t.gravity;

    // In the demo the human seats are flown by the computer's controls too.
    const bool human = (obj->flags & MG00_PLAYER_HUMAN) != 0 && Mg00_InDemo() == 0;
    const std::uint16_t controls = human ? Mg00_ReadHumanControls(&entry) : Mg00_ComputerControls(&entry);
    // The age times the stun as well as the flap, so a flap during a stun must not reset it, or
    // the stun would start again. The thrust itself has already gone into the velocity.
    if ((controls & MG00_CONTROL_FLAP) != 0 && (obj->flags & MG00_PLAYER_STUNNED) == 0) {
        obj->flags |= MG00_PLAYER_FLAPPING;
        obj->age = 0;
    }

    if ((obj->flags & MG00_PLAYER_STUNNED) != 0) {
        if (obj->age < kStunFrames) {
            node.rotation.y = static_cast<std::int16_t>(kFacingYaw);
            // The alpha wraps, so the flyer flickers.
            node.tint = kWhite | static_cast<std::uint8_t>(AlphaOf(node.tint) - 47);
            if (obj->age % 3 == 0) {
                StunPuff(obj);
            }
        } else {
            obj->flags &= ~MG00_PLAYER_STUNNED;
            // The remaining alpha is taken down by the branch below on later frames: 95 goes to 88
            // and then 24 in one frame, followed by 17, 10, 3 and 0, provided the flyer is not
            // fast.
            node.tint = kWhite | 95u;
        }
    } else {
        if ((controls & MG00_CONTROL_RIGHT) != 0) {
            entry.facing = 0;
        } else if ((controls & MG00_CONTROL_LEFT) != 0) {
            // With no direction held the flyer keeps its facing while it drifts, and turns to
            // facing 0 once it is nearly still.
            entry.facing = 1;
        } else if (std::fabs(v.x) < 1.0f) {
            entry.facing = 0;
        }
        EaseYaw(node, entry.facing);
        // A fast flyer gets its full tint back just below, so this fade shows only on a slow one.
        // Seat 0 coming down from alpha 210 goes to 203, then 139, 132, 68, and from there by 7 a
        // frame.
        SetAlpha(node, static_cast<std::uint8_t>(std::max(AlphaOf(node.tint) - 7, 0)));
        if (Length(v) > kFastSpeed) {
            obj->flags |= MG00_PLAYER_FAST;
            node.tint = kFastTints[body.player & 3];
        } else {
            obj->flags &= ~MG00_PLAYER_FAST;
            if (AlphaOf(node.tint) > 64) {
                SetAlpha(node, static_cast<std::uint8_t>(AlphaOf(node.tint) - 64));
            }
        }
    }

    node.position.x += v.x;
    node.position.y += v.y;
    node.position.z += v.z;
    BumpOthers(obj);
    // Bumps change both speed and position, so the limits come after them. Done earlier, a hard
    // bump could leave the flyer too fast or outside the field.
    v.x = Clamp(v.x, kSpeedLimit);
    v.y = Clamp(v.y, kSpeedLimit);
    Mg00_HoldInside(obj, 1);
    Mg00_AnimatePlayer(obj);
    // Stored last, so entry.controls still holds the previous frame's controls while the new ones
    // are worked out.
    entry.controls = controls;
}

// Changes the flyer's velocity as well as returning the controls, so it must run only once a
// frame. The returned bits serve the facing and the flap display.
uint16_t Mg00_ReadHumanControls(Mg00PlayerEntry* entry) {
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    const Mg00Tuning& t = gMg00.tuning;
    const MgObj* obj = entry->object;
    const PadState& pad = gPadStates[BodyOf(obj).player & 3];
    Vec3f& v = BodyOf(obj).velocity;
    float u = 0.0f;
    // The D-pad takes precedence over the stick and counts as a full push of 64. Left and right
    // together give 0, and the stick is not consulted then.
    if ((pad.held & (PAD_BUTTON_D_RIGHT | PAD_BUTTON_D_LEFT)) != 0) {
        u = 64.0f * (static_cast<float>((pad.held & PAD_BUTTON_D_RIGHT) != 0) -
                     static_cast<float>((pad.held & PAD_BUTTON_D_LEFT) != 0));
    } else {
        u = std::clamp(pad.x, -64.0f, 64.0f);
    }
    v.x += t.thrust * u;
    // Type 0 gives one flap for each press of A, type 1 a flap on every frame while A is held, and
    // any other type a flap on every frame without a button.
    bool flap = true;
    if (t.flapType == 0) {
        flap = (pad.pressed & PAD_BUTTON_A) != 0;
    } else if (t.flapType == 1) {
        flap = (pad.held & PAD_BUTTON_A) != 0;
    }
    std::uint16_t controls = 0;
    if (flap) {
        v.y += t.flapSpeed;
        controls |= MG00_CONTROL_FLAP;
    }
    if (u > 0.0f) {
        controls |= MG00_CONTROL_RIGHT;
    } else if (u < 0.0f) {
        controls |= MG00_CONTROL_LEFT;
    }
    return controls;
}

// With sides at 0 only the floor and the ceiling hold, so a flyer may leave the field to the left
// or right.
void Mg00_HoldInside(MgObj* obj, int32_t sides) {
    Vec3f& p = obj->node.position;
    Vec3f& v = BodyOf(obj).velocity;
    const float floor = Mg00_FloorOf(State());
    if (p.y < floor) {
        p.y = floor;
        // Only a falling flyer is turned, so one that a bump has already sent upward keeps its
        // speed. A fall of -10 becomes a rise of 5.
        if (v.y < 0.0f) {
            v.y = -0.5f * v.y;
        }
    }
    if (p.y > kCeiling) {
        p.y = kCeiling;
        v.y = 0.0f;
    }
    if (sides != 0 && (p.x < kLeftSide || p.x > kRightSide)) {
        p.x = std::clamp(p.x, kLeftSide, kRightSide);
        // The speed is halved but keeps its direction, so a flyer that pushes on against a side
        // stays pressed to it.
        v.x *= 0.5f;
    }
}

void Mg00_CollidePlayers(MgObj* a, MgObj* b) {
    const Vec3f apart = Minus(a->node.position, b->node.position);
    const float d = Length(apart);
    // Both flyers at scale 0.04 * s touch within 612.5 * 0.08 * s = 49 * s. A flyer enlarged by
    // its burst reaches farther.
    const float reach = 612.5f * (a->node.scale.x + b->node.scale.x);
    // Written as a negation so that a NaN distance also ends the call.
    if (!(d < reach)) {
        return;
    }
    // Flyers on the same spot part along x.
    const Vec3f n = d > 0.0f ? Vec3f{apart.x / d, apart.y / d, apart.z / d} : Vec3f{1.0f, 0.0f, 0.0f};
    const bool race = State() == MG_RUN_PLAY;
    const bool aFast = (a->flags & MG00_PLAYER_FAST) != 0;
    const bool bFast = (b->flags & MG00_PLAYER_FAST) != 0;
    float shareA = race ? 0.8f : 0.6f;
    float shareB = shareA;
    // Only a fast flyer against a slow one counts as a ram; two fast or two slow flyers just
    // bounce. The slow one loses an item and takes the larger share of the impulse, 0.8 against
    // 0.5.
    if (race && aFast != bFast) {
        MgObj* victim = aFast ? b : a;
        Mg00_DropItem(victim, &EntryOf(victim), MG00_ITEM_BUMP_DROP);
        victim->node.tint = kBumpedTint;
        victim->flags |= MG00_PLAYER_BUMPED;
        victim->age = 0;
        Mg00_PlayEffectAt(MG00_SOUND_RAM, BodyOf(victim).player, victim->node.position.x);
        shareA = aFast ? 0.5f : 0.8f;
        shareB = bFast ? 0.5f : 0.8f;
    }
    // Each flyer moves half of the overlap: at distance 39 with a reach of 49, both give way by 5.
    const float push = (reach - d) / 2.0f;
    a->node.position.x += n.x * push;
    a->node.position.y += n.y * push;
    a->node.position.z += n.z * push;
    b->node.position.x -= n.x * push;
    b->node.position.y -= n.y * push;
    b->node.position.z -= n.z * push;
    // Only b is held here. The callers of BumpOthers put a back inside themselves once all its
    // bumps are done.
    Mg00_HoldInside(b, 1);
    Vec3f& va = BodyOf(a).velocity;
    Vec3f& vb = BodyOf(b).velocity;
    // n points from b to a, so k is negative when the two approach, and a is driven along n while
    // b goes the other way. With speeds of -4 and 4 along n, no extra bounce and shares of 0.8, k
    // is -8 and the speeds become 2.4 and -2.4.
    const float k = (gMg00.tuning.playerBounce + 1.0f) *
                    (n.x * (va.x - vb.x) + n.y * (va.y - vb.y) + n.z * (va.z - vb.z));
    va.x -= shareA * k * n.x;
    va.y -= shareA * k * n.y;
    va.z -= shareA * k * n.z;
    vb.x += shareB * k * n.x;
    vb.y += shareB * k * n.y;
    vb.z += shareB * k * n.z;
}

void Mg00_DropItem(MgObj* player, Mg00PlayerEntry* entry, uint32_t flags) {
    // The score cannot fall below 0 here, so callers may ask for more drops than the player has
    // points.
    if (entry->score <= 0) {
        return;
    }
    const Vec3f& p = player->node.position;
    // The item heads for a random point of the field drawn in toward the origin by 0.7. Only the
    // direction is used; the speed is fixed at 15.
    const float x = (kLeftSide + Unit() * kFieldWidth) * 0.7f;
    const float y = (kRaceFloor + Unit() * kDropHeight) * 0.7f;
    float dx = x - p.x;
    float dy = y - p.y;
    MgMath2D_Normalize(&dx, &dy);
    // Glide adds the scroll speed on every frame, so it is subtracted here to let the item set off
    // at about 15 as seen on the screen.
    NewItem(flags | MG00_ITEM_SCATTERED, p, Vec3f{15.0f * dx - gMg00.tuning.scrollSpeed, 15.0f * dy, 0.0f}, player);
    // Lost even when there is no room for the item.
    entry->score -= 1;
    Mg00_PlayEffectAt(MG00_SOUND_KNOCKED_LOOSE, BodyOf(player).player, p.x);
}

MgObj* Mg00_SpawnEnemy(uint8_t height) {
    Mg00Work& g = gMg00;
    MgObj* enemy = MgObj_Alloc(&g.enemyPool, &Mg00_UpdateEnemy);
    if (enemy == nullptr) {
        return nullptr;
    }
    auto* record = static_cast<Mg00Enemy*>(enemy->extra);
    record->counter = 0;
    // Height 0 is the top at 213.69 and 255 the bottom at 213.69 - 444.18 = -230.50. The bob is
    // added to this base.
    record->baseY = kEnemyTop - kEnemySpan * static_cast<float>(height) / 255.0f;
    MgObj_SetModel(&enemy->node, g.enemyModel);
    enemy->node.position = Vec3f{kEntryX, record->baseY, 0.0f};
    return enemy;
}

MgObj* Mg00_SpawnItem(uint8_t height) {
    // Height 0 gives 213.69 and 255 gives -213.69. The item has no velocity of its own and comes
    // in with the scroll alone.
    return NewItem(MG00_ITEM_PATTERN, Vec3f{kEntryX, kItemTop * (1.0f - 2.0f * static_cast<float>(height) / 255.0f), 0.0f},
                   Vec3f{0.0f, 0.0f, 0.0f}, nullptr);
}

void Mg00_UpdateEnemy(void) {
    Mg00Work& g = gMg00;
    MgObj* enemy = MgCurrentObj;
    auto* record = static_cast<Mg00Enemy*>(enemy->extra);
    SceneObject& node = enemy->node;
    record->counter += 1;
    node.position.x += g.tuning.scrollSpeed;
    // A 30-frame bob.
    node.position.y = record->baseY + 10.0f * port_sinf(0.2094395f * static_cast<float>(record->counter));
    // The hits come before the flash is handled, so an enemy that strikes lights up in the same
    // frame. A further hit resets its age and prolongs the flash.
    for (const Mg00PlayerEntry& entry : g.players) {
        if (entry.object != nullptr) {
            Mg00_HitByEnemy(entry.object, enemy);
        }
    }
    if ((enemy->flags & MG00_ENEMY_FLASH) != 0 && enemy->age >= kFlashFrames) {
        enemy->flags &= ~MG00_ENEMY_FLASH;
    }
    if ((enemy->flags & MG00_ENEMY_FLASH) != 0) {
        node.tint = enemy->age % 3 == 0 ? 0xFFFFFF9Fu : 0x0000009Fu;
    } else {
        node.tint = kWhite;
    }
    // Kept to the end, because the enemy goes back to its pool here and must not be touched
    // afterwards.
    if (node.position.x < kExitX) {
        MgObj_Free(&g.enemyPool, enemy);
    }
}

void Mg00_HitByEnemy(MgObj* player, MgObj* enemy) {
    Mg00Work& g = gMg00;
    // A stunned flyer cannot be hit again, so one enemy does not take items from it frame after
    // frame while they overlap.
    if ((player->flags & MG00_PLAYER_STUNNED) != 0) {
        return;
    }
    const Vec3f apart = Minus(player->node.position, enemy->node.position);
    const float d = Length(apart);
    if (!(d < (Body() + 19.2f) * 0.65f)) {
        return;
    }
    enemy->flags |= MG00_ENEMY_FLASH;
    enemy->age = 0;
    MgFx_SpawnPuff(&g.puffs, 0, &enemy->node.node, 0, 15, 0.0f, 0.0f, 0.0f, 3.7f);
    // A flyer exactly on the enemy has no direction away from it and is thrown straight down.
    const Vec3f dir = d > 0.0f ? Vec3f{apart.x / d, apart.y / d, apart.z / d} : Vec3f{0.0f, -1.0f, 0.0f};
    Vec3f& v = BodyOf(player).velocity;
    v.x += dir.x * g.tuning.enemyBounce;
    v.y += dir.y * g.tuning.enemyBounce;
    v.z += dir.z * g.tuning.enemyBounce;
    Mg00PlayerEntry& entry = EntryOf(player);
    const std::int32_t drops =
        std::max(1, static_cast<std::int32_t>(static_cast<float>(entry.score + 1) * g.tuning.dropRate));
    for (std::int32_t i = 0; i < drops; ++i) {
        Mg00_DropItem(player, &entry, 0);
    }
    player->flags &= ~(MG00_PLAYER_BUMPED | MG00_PLAYER_STUNNED | MG00_PLAYER_FLAPPING);
    player->flags |= MG00_PLAYER_STUNNED;
    player->age = 0;
    Mg00_PlayEffectAt(MG00_SOUND_HIT, BodyOf(player).player, player->node.position.x);
}

void Mg00_UpdateItem(void) {
    Mg00Work& g = gMg00;
    MgObj* item = MgCurrentObj;
    Mg00Body& body = BodyOf(item);
    SceneObject& node = item->node;
    // Ten degrees a frame make a pulse of 36 frames. Sine for the width and cosine for the height
    // put the two a quarter of a cycle apart.
    const float angle = Radians(10.0f * static_cast<float>(item->age));
    float sx = 1.0f + 0.2f * port_sinf(angle);
    float sy = 1.0f + 0.2f * port_cosf(angle);
    // Tested first because a collected item keeps its earlier flags; any later place would let it
    // go on gliding and be collected again.
    if ((item->flags & MG00_ITEM_COLLECTED) != 0) {
        if (item->age > 5) {
            MgObj_Free(&g.itemPool, item);
            // The item is back in its pool, so the scale and the exit test below must not run on
            // it.
            return;
        }
        sx *= 1.4f;
        sy *= 1.4f;
    } else if ((item->flags & MG00_ITEM_SCATTERED) != 0) {
        Glide(item, body);
        Bounce(item, body);
        Mg00_TryCollect(item);
    } else if ((item->flags & MG00_ITEM_PATTERN) != 0) {
        Glide(item, body);
        Mg00_TryCollect(item);
    } else if ((item->flags & MG00_ITEM_GOAL) != 0) {
        Glide(item, body);
        node.position.z -= 4.0f;
        Bounce(item, body);
        if (item->age < 60 && item->age % 3 == 0) {
            MgFx_SpawnFlash(&g.flashes, 1, 15 + static_cast<std::int32_t>(Random_Next() % 16),
                            node.position.x + 30.0f * (2.0f * Unit() - 1.0f),
                            node.position.y + 30.0f * (2.0f * Unit() - 1.0f), node.position.z, 1.5f);
        }
        if (item->age < 15) {
            // Grows from 0.5 at age 0 to about 0.97 at age 14, after which the factor no longer
            // applies.
            const float grow = static_cast<float>(item->age) * 0.5f / 15.0f + 0.5f;
            sx *= grow;
            sy *= grow;
        }
    }
    node.scale.x = sx;
    node.scale.y = sy;
    if (node.position.x < kExitX) {
        MgObj_Free(&g.itemPool, item);
    }
}

// Only x and y are compared, so depth does not matter. The seats are tried in order and the first
// in reach takes the item, so a tie goes to the lower seat.
void Mg00_TryCollect(MgObj* item) {
    Mg00Work& g = gMg00;
    const float half = Body() + 30.0f;
    const bool bumpDrop = (item->flags & MG00_ITEM_BUMP_DROP) != 0;
    const bool old = item->age >= kSafeFrames;
    for (std::int32_t p = 0; p < MG00_PLAYERS; ++p) {
        MgObj* player = g.players[p].object;
        if (player == nullptr || (player->flags & MG00_PLAYER_LANDED) != 0) {
            continue;
        }
        // A drop is safe from its dropper, a bump drop from everybody, while it is young.
        const bool allowed = (BodyOf(item).owner != player && !bumpDrop) || old;
        if (!allowed || !(std::fabs(player->node.position.x - item->node.position.x) < half) ||
            !(std::fabs(player->node.position.y - item->node.position.y) < half)) {
            continue;
        }
        // Outside the race the item still vanishes with its sparks, but brings no point and no
        // sound.
        if (State() == MG_RUN_PLAY) {
            g.players[p].score = std::min(g.players[p].score + 1, 99);
            Mg00_PlayEffectAt(MG00_SOUND_TAKE, 0, item->node.position.x);
        }
        Mg00_SparkBurst(item, p);
        // Mg00_UpdateItem sees this flag on its next call; the age set to 0 below times the few
        // frames until it frees the item.
        item->flags |= MG00_ITEM_COLLECTED;
        item->age = 0;
        BodyOf(item).velocity = Vec3f{0.0f, 0.0f, 0.0f};
        return;
    }
}

void Mg00_UpdateTile(void) {
    Mg00Work& g = gMg00;
    MgObj* tile = MgCurrentObj;
    auto& picture = *static_cast<std::int32_t*>(tile->extra);
    float& x = tile->node.position.x;
    // A reference to the shared speed: setting it to 0 below halts the enemies, the items, the
    // goal and the other tiles along with this one.
    float& scroll = g.tuning.scrollSpeed;
    if (picture == MG00_TILE_GOAL) {
        if (x < kPatternsEnd) {
            g.patternsOn = 0;
        }
        if (x < kHaltX) {
            scroll = 0.0f;
        } else if (scroll != 0.0f) {
            // The beeps count down the frames to the halt: 1.5, 1 and 0.5 seconds before it.
            const auto f = static_cast<std::int32_t>((kHaltX - x) / (0.5f * scroll));
            const std::int32_t fps = Video_GetFramesPerSecond();
            if (2 * f == fps || f == fps || 2 * f == 3 * fps) {
                Sound_PlayEffect(MG00_SOUND_BEEP);
            }
            // Less than one whole step remains, so the move below brings the tile to the halt and
            // the next update stops the scroll.
            if (f == 0) {
                Sound_PlayEffect(MG00_SOUND_HALT);
            }
        }
    }
    x += 0.5f * scroll;
    if (x < kTileWrap) {
        // Adding the span, rather than setting a fixed x, keeps the overshoot: -866 becomes 862,
        // and the tiles stay evenly spaced.
        x += kTileSpan;
        // Once the race time has run out, pictures change only as a tile wraps. The first to do so
        // leads up to the goal, and the next one brings it.
        if (g.tuning.raceTime < 0) {
            if (g.goalStage == 0) {
                picture = MG00_TILE_BEFORE_GOAL;
                g.goalStage = 1;
            } else {
                picture = MG00_TILE_GOAL;
                CreateGoal();
            }
        }
    }
}

void Mg00_UpdateGoal(void) {
    Mg00Work& g = gMg00;
    MgObj* goal = MgCurrentObj;
    // Half the scroll speed, the same as the tiles, so the goal keeps its place on the picture.
    goal->node.position.x += 0.5f * g.tuning.scrollSpeed;
    if (g.tuning.scrollSpeed != 0.0f || State() != MG_RUN_RESULTS) {
        return;
    }
    // The upper 16 bits of animTime are the whole frame number. An item is thrown at two points of
    // the animation, once the course has halted and the results are on.
    const std::int32_t frame = goal->node.animTime >> 16;
    if (frame == 8 || frame == 47) {
        LaunchGoalItem(goal);
    }
}

// Ends the formation flight: with MG00_PLAYER_PLACED set, Mg00_FlyToFormation returns at once, and
// the flyer waits at rest. The target drawn here is for wandering, no longer the formation's.
void Mg00_PlacePlayer(MgObj* obj) {
    Mg00PlayerEntry& entry = EntryOf(obj);
    entry.target[0] = kWanderLeft + Unit() * kWanderWidth;
    entry.target[1] = kWanderBottom + Unit() * kWanderHeight;
    entry.timer = 0;
    BodyOf(obj).velocity = Vec3f{0.0f, 0.0f, 0.0f};
    obj->node.position.z = 0.0f;
    obj->flags |= MG00_PLAYER_PLACED;
}

void Mg00_FlyToFormation(MgObj* obj) {
    if ((obj->flags & MG00_PLAYER_PLACED) != 0) {
        return;
    }
    Mg00Body& body = BodyOf(obj);
    const Mg00PlayerEntry& entry = EntryOf(obj);
    SceneObject& node = obj->node;
    Vec3f& v = body.velocity;
    const float a = Body();
    const float dx = entry.target[0] - node.position.x;
    const float dy = entry.target[1] - node.position.y;
    // The speed in z stands for the depth still to go, since it is set below to a fixed share of
    // it. A flyer in place in x and y but still far off does not count as arrived.
    const bool arrived = std::fabs(dx) < a && std::fabs(dy) < a && std::fabs(v.z) < a / 4.0f;
    if (!arrived) {
        node.rotation.y = static_cast<std::int16_t>(Math_Atan2S(v.z, v.x));
        SteerToTarget(obj, body, dx, dy);
        // Takes 5 percent of the remaining depth each frame: 1200 goes to 1140, then 1083. It
        // never quite reaches 0, so the arrival sets z to 0 outright.
        const float step = -0.05f * node.position.z;
        node.position.z += step;
        v.z = kDamping * step;
        MoveDamped(node, v);
        return;
    }
    // Still steered while it turns, or gravity would pull it out of its place before the yaw has
    // come round.
    SteerToTarget(obj, body, dx, dy);
    node.position.z = 0.0f;
    v.z = 0.0f;
    MoveDamped(node, v);
    const float m = DegreesOfYaw(node.rotation.y);
    // From 130 degrees the yaw goes to 127. Within 5 degrees of 90 it is set to the exact heading
    // and the flyer is placed.
    const float eased = m + 0.075f * (90.0f - m);
    if (std::fabs(eased - 90.0f) < 5.0f) {
        node.rotation.y = static_cast<std::int16_t>(kFacingYaw);
        Mg00_PlacePlayer(obj);
    } else {
        node.rotation.y = YawOfDegrees(eased);
    }
}

void Mg00_FlyFinish(MgObj* obj) {
    const Mg00Tuning& t = gMg00.tuning;
    Mg00Body& body = BodyOf(obj);
    SceneObject& node = obj->node;
    Vec3f& v = body.velocity;
    const float vx = Clamp(v.x, kSpeedLimit);
    const float vy = Clamp(v.y + t.gravity, kSpeedLimit);
    node.position.x += vx;
    node.position.y += vy;
    node.position.z += v.z;
    v.x = kDamping * vx;
    v.y = kDamping * vy;
    v.z *= kDamping;
    const bool bursting = (obj->flags & MG00_PLAYER_BURST) != 0;
    const bool winner = (obj->flags & (MG00_PLAYER_WINNER | MG00_PLAYER_LOSER)) == MG00_PLAYER_WINNER;
    // The burst comes first for winners and losers alike. After it, a flyer hovers only if it is
    // marked a winner and not also a loser; all others fall.
    if (bursting) {
        Burst(obj, body);
    } else if (winner) {
        Hover(obj, body);
    } else {
        Fall(obj, body);
    }
    BumpOthers(obj);
    // Comes after the bumps and after Fall, which needs to see the flyer below the floor. Falling
    // flyers are not held at the sides by this call.
    Mg00_HoldInside(obj, bursting || winner ? 1 : 0);
}

} // extern "C"
