// List lookups over the overlay's data, angle and float stepping, and the second visuals' reaction
// points.

#include "game/fragments/battle/ActorUtilities.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/graphics/SceneDraw.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Means an id has no reaction point at all. It is kept apart from -1, so code that handles both
// has to test for it before testing for a negative entry.
constexpr std::int32_t kNoPoint = -2;
constexpr std::int32_t kFirstId = 252;
constexpr std::int32_t kLastId = 299;

// Second-visual ids 252 to 299 and the reaction entry each aims at (-1: from the animation table).
constexpr std::int8_t kReactionEntry[kLastId - kFirstId + 1] = {
    0,  0,  1,  -1, 3,  4,  4,  4,  5,  6,  -2, -2, 7,  8,  8,  9,  // 252-267
    10, 11, 11, 2,  0,  0,  14, -2, 13, 13, 13, 13, 12, -1, -1, -1, // 268-283
    -2, -2, -2, -2, -2, -2, 14, 15, 14, -2, -1, 11, 2,  -2, 14, 14, // 284-299
};

} // namespace

extern "C" {

// Half-width of the band around zero in which Math_EaseToZeroBand snaps. It starts at 0, and the
// comparison there is strict, so nothing snaps until a positive band is set.
float gActorEaseBand;

// The length is in bytes, and an odd last byte is ignored. Only the low 16 bits of the value
// count, so -1 and 0xFFFF find the same entry.
int32_t Table_HasI16(int32_t value, const void* list, int32_t byteLength) {
    if (list == nullptr || byteLength < 2) {
        return 0;
    }
    const auto n = static_cast<std::uint32_t>(byteLength / 2);
    const auto* bytes = static_cast<const std::uint8_t*>(list);
    // When the list maps to a game address with segment data behind it, that data is searched
    // instead of the passed pointer. Both are read a byte at a time, high byte first, so host byte
    // order and alignment do not matter.
    if (const std::uint32_t address = Port_HostToGameAddress(list); address != 0) {
        if (const std::uint8_t* raw = Port_SegmentDataPointer(address, 2 * n); raw != nullptr) {
            bytes = raw;
        }
    }
    const auto wanted = static_cast<std::uint16_t>(value);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]) == wanted) {
            return 1;
        }
    }
    return 0;
}

// Returns 0 once the angle sits on the target and 1 while it is still turning, so a caller can
// loop on the result.
int32_t Math_StepAngle(int16_t* angle, int16_t target, int16_t step) {
    // Wrapping the difference to 16 bits picks the short way round. From 0x7F00 to 0x8100 it is
    // +0x200, so a step of 0x100 goes up to 0x8000 instead of back through zero.
    const auto d = static_cast<std::int16_t>(static_cast<std::uint16_t>(target) - static_cast<std::uint16_t>(*angle));
    // The sign of the step is dropped, since the direction comes from the difference. Widening
    // first keeps the absolute value of -32768 representable.
    const std::int32_t s = std::abs(static_cast<std::int32_t>(step));
    if (std::abs(static_cast<std::int32_t>(d)) <= s) {
        *angle = target;
        return 0;
    }
    *angle = static_cast<std::int16_t>(static_cast<std::uint16_t>(*angle) + static_cast<std::uint16_t>(d > 0 ? s : -s));
    return 1;
}

void Math_EaseToZeroBand(float* value, float target, float fraction) {
    *value += (target - *value) * fraction;
    // Easing alone only creeps toward its goal, so small results are cut to exactly zero. The band
    // is measured from zero, not from the target.
    if (std::fabs(*value) < gActorEaseBand) {
        *value = 0.0f;
    }
}

// Writes x and z only; y keeps whatever the caller had in it.
void Vec3f_FromAngleLength(Vec3f* out, uint16_t angle, float length) {
    out->x = Math_CosS(angle) * length;
    out->z = Math_SinS(angle) * length;
}

// Zero or more is an entry number, -1 sends the caller to the animation table, and -2 means no
// point. Id 260, for example, reads index 8 and gives entry 5.
int32_t Actor_ReactionEntryOf(int32_t id) {
    if (id < kFirstId || id > kLastId) {
        return kNoPoint;
    }
    return kReactionEntry[id - kFirstId];
}

} // extern "C"

// ---- Actor identity, placement, points, showing and hiding, event checks, small cameras ---------

namespace {

// Stands in for a side's snapshot while no event is shown, which lets callers use the result of
// Actor_ShownSide without a null test.
const BattleSnapshot kNoSnapshot{};

struct SpeciesX {
    std::int16_t species;
    float x;
};
// Distance from the centre along x for species that do not use the default. Actor_StartPosition
// negates it for side 0, so species 208 stands at -325 or 325.
constexpr SpeciesX kStartX[] = {{3, 185}, {250, 185}, {95, 225}, {130, 200}, {249, 200}, {208, 325}};
constexpr float kDefaultStartX = 150.0f;
constexpr float kAirborneLift = 200.0f;

struct SpeciesAnchor {
    std::int16_t species;
    std::uint16_t anchor;
};
// Anchor ids fixed by species. No entry may use 0, because Actor_GetAnchorPoint takes 0 to mean
// that the species was not found here.
constexpr SpeciesAnchor kAnchors[] = {{51, 9},  {184, 9}, {217, 9}, {245, 9}, {249, 9}, {250, 9},
                                      {73, 7},  {87, 7},  {145, 7}, {178, 10}, {208, 3}, {247, 3},
                                      {218, 2}, {226, 1}, {232, 8}, {233, 4}};
constexpr std::int16_t kOrbitSpecies = 95;
constexpr std::uint16_t kDefaultAnchor = 9;
constexpr std::uint16_t kModelAnchor = 100;

const BattleSnapshot& Shown(const BattleActor* actor) {
    return *Actor_ShownSide(Actor_Side(actor));
}

// Cuts the status to its low byte, so comparisons ignore higher bits.
std::uint8_t Status(const BattleActor* actor) {
    return static_cast<std::uint8_t>(Shown(actor).status);
}

bool Drawn(const BattleActor* actor) {
    return (actor->body.node.flags & ACTOR_NODE_DRAWN) != 0;
}

// The big-endian list's entry i, or -1 past its end.
std::int32_t ListEntry(const ActorList& list, std::int32_t i) {
    // Entry i needs both of its bytes inside the list: entry 1 is readable only from 4 bytes up.
    // Stored values come back as 0 to 65535, so -1 cannot be mistaken for one.
    if (list.list == nullptr || list.bytes < 2 * (i + 1)) {
        return -1;
    }
    const auto* b = static_cast<const std::uint8_t*>(list.list);
    return b[2 * i] << 8 | b[2 * i + 1];
}

// The byte of a reaction point: offsets and kind, then the anchor id.
std::int32_t PointByte(const std::uint8_t* bytes, std::int32_t form) {
    // Offsets are signed and the remaining bytes are not: 0xF6 reads as -10 for an offset but as
    // 246 for an anchor id.
    return form <= ACTOR_POINT_Z ? static_cast<std::int8_t>(bytes[form]) : bytes[form];
}

// Not a pure query: a condition that holds also clears the shown event's hold. The Actor_Check
// functions all pass through here, so calling one just to look can change the event.
bool SideCheck(bool holds) {
    if (holds && gBattleShownEvent != nullptr) {
        gBattleShownEvent->hold = 0;
    }
    return holds;
}

} // namespace

extern "C" {

SmallCamera* gSmallCameras[2];

// Every pointer other than the one in slot 0 counts as side 1, including an actor that is in
// neither slot.
int32_t Actor_Side(const BattleActor* actor) {
    return actor == gBattleActors[0] ? 0 : 1;
}

BattleActor* Actor_BySide(int32_t side) {
    return gBattleActors[side == 0 ? 0 : 1];
}

BattleActor* Actor_Opponent(const BattleActor* actor) {
    return gBattleActors[Actor_Side(actor) == 0 ? 1 : 0];
}

// A quarter turn either way: side 0 looks along positive x and side 1 along negative x, so from
// their start positions they face each other.
int16_t Actor_FacingAngle(const BattleActor* actor) {
    return Actor_Side(actor) == 0 ? 0x4000 : -0x4000;
}

int32_t Actor_FacingSign(const BattleActor* actor) {
    return Actor_Side(actor) == 0 ? 1 : -1;
}

const BattleSnapshot* Actor_ShownSide(int32_t side) {
    return gBattleShownEvent != nullptr ? &gBattleShownEvent->snapshots[side == 0 ? 0 : 1] : &kNoSnapshot;
}

void Actor_StartPosition(const BattleActor* actor, Vec3f* out) {
    float x = kDefaultStartX;
    for (const SpeciesX& s : kStartX) {
        if (s.species == actor->body.species) {
            x = s.x;
        }
    }
    *out = Vec3f{Actor_Side(actor) == 0 ? -x : x, actor->framing.groundHeight, 0.0f};
}

void Actor_ResetPosition(BattleActor* actor) {
    actor->body.rotation = Vec3s{0, Actor_FacingAngle(actor), 0};
    Actor_StartPosition(actor, &actor->body.position);
}

// Follows the body in x and z but takes its height from the framing, so vertical movement of the
// body does not shift the focus. Airborne is tested first and wins if both flags are set.
void Actor_FocusPoint(const BattleActor* actor, Vec3f* out) {
    const std::uint16_t flags = Shown(actor).displayFlags;
    float y = actor->framing.focus.y;
    if ((flags & BATTLE_SHOW_AIRBORNE) != 0) {
        y += kAirborneLift;
    } else if ((flags & BATTLE_SHOW_UNDERGROUND) != 0) {
        y = 0.0f;
    }
    *out = Vec3f{actor->body.position.x, y, actor->body.position.z};
}

// Picks an anchor in order: the orbit point for one species, the fixed table, then the list pair
// and the model itself. The output is written on every path.
void Actor_GetAnchorPoint(BattleActor* actor, Vec3f* out) {
    const std::int16_t species = actor->body.species;
    if (species == kOrbitSpecies) {
        Camera_GetOrbitPoint(out);
        return;
    }
    std::uint16_t anchor = 0;
    for (const SpeciesAnchor& a : kAnchors) {
        if (a.species == species) {
            anchor = a.anchor;
        }
    }
    if (anchor == 0) {
        // Species in either entry of the pair get the default anchor. Others use the model's own
        // anchor if it has one; the lookup with a null output only asks whether it exists.
        const ActorList& pair = gActorLists.anchorPair;
        if (ListEntry(pair, 0) == species) {
            anchor = kDefaultAnchor;
        } else if (ListEntry(pair, 1) != species && Obj_GetAnchor(&actor->body, kModelAnchor, nullptr) != nullptr) {
            anchor = kModelAnchor;
        } else {
            anchor = kDefaultAnchor;
        }
    }
    // A model without the chosen anchor yields the origin rather than leaving the output unset.
    if (Obj_GetAnchor(&actor->body, anchor, out) == nullptr) {
        *out = Vec3f{0.0f, 0.0f, 0.0f};
    }
}

// The side offset runs along the actor's yaw. At 0x4000 the sine is 1 and the cosine 0, so an
// offset of 10 adds 10 to x; at -0x4000 it subtracts 10.
void Actor_GetAnchorPointTurned(BattleActor* actor, Vec3f* out, const CameraProgram* program) {
    Actor_GetAnchorPoint(actor, out);
    if (program == nullptr) {
        return;
    }
    const std::uint16_t yaw = static_cast<std::uint16_t>(actor->body.rotation.y);
    out->y += program->heightOffset;
    out->x += program->sideOffset * Math_SinS(yaw);
    out->z += program->sideOffset * Math_CosS(yaw);
}

// Takes half the framing's distance scale off the anchor's height and never returns less than
// zero.
float Actor_GetAnchorHeightAboveBase(BattleActor* actor) {
    Vec3f p{};
    Actor_GetAnchorPoint(actor, &p);
    const float h = p.y - actor->framing.distanceScale * 0.5f;
    return h > 0.0f ? h : 0.0f;
}

// Returns 0 for an unknown form, for an id without a point and for a missing reaction record, so a
// 0 alone does not show that a point exists.
int32_t Actor_VisualPointByte(const BattleActor* actor, int32_t id, int32_t form) {
    if (form < ACTOR_POINT_X || form > ACTOR_POINT_ANCHOR) {
        return 0;
    }
    const std::int32_t entry = Actor_ReactionEntryOf(id);
    if (entry == kNoPoint) {
        return 0;
    }
    // Only -1 can reach this branch, since -2 has already returned.
    if (entry < 0) {
        // These ids aim where the animation table's rows say.
        const std::int32_t row = id == 255 ? 82 : 253;
        // Five ids come here. 255 reads row 82 from byte 16, 281 reads row 253 from byte 16, and
        // 282, 283 and 294 read row 253 from byte 12.
        const std::int32_t from = id == 282 || id == 283 || id == 294 ? 12 : 16;
        const std::int32_t anchorRow = id == 255 ? ACTOR_ROW_HIT : 253;
        const std::int32_t anchorByte = from == 12 ? 2 : (id == 255 ? 2 : 3);
        // The anchor id is not stored beside the offsets in these rows, so it has its own row and
        // byte: for 281 that is byte 3 of row 253.
        if (form == ACTOR_POINT_ANCHOR) {
            return Actor_AnimRow(actor, anchorRow)[anchorByte];
        }
        return PointByte(Actor_AnimRow(actor, row) + from, form);
    }
    if (actor->reactionRecord == nullptr) {
        return 0;
    }
    // Entries are 5 bytes apart. Id 264 has entry 7, so its point begins at byte 35.
    const std::uint8_t* point = actor->reactionRecord + 5 * entry;
    std::int32_t value = PointByte(point, form);
    // The corrections that follow concern only the height of an airborne actor; everything else is
    // returned as stored.
    if (form != ACTOR_POINT_Y || (Shown(actor).displayFlags & BATTLE_SHOW_AIRBORNE) == 0) {
        return value;
    }
    const std::int16_t species = actor->body.species;
    // These ids keep their own height and add a lift for three species. Species 163 gets 30 for id
    // 260 and 35 for the other two.
    if (id == 260 || id == 271 || id == 296) {
        const std::int32_t lift163 = id == 260 ? 30 : 35;
        value += species == 84 ? 45 : species == 85 ? 40 : species == 163 ? lift163 : 0;
    } else if (id == 269 || id == 270 || id == 295) {
        // These ids have entry 11. Except for species 163, the height is taken from entry 2, the
        // one ids 271 and 296 use, while x and z still come from entry 11.
        value = species == 163 ? value + 35 : PointByte(actor->reactionRecord + 5 * 2, ACTOR_POINT_Y);
    }
    return value;
}

// Shape 1 needs the status byte to match exactly, while shape 2 appears if any of the rest bits is
// set.
void Actor_ShowStatusShapes(BattleActor* actor) {
    const std::uint8_t s = Status(actor);
    if (s == ACTOR_STATUS_POSE) {
        VisEffect_ShowStatusShape(actor, 1);
    }
    if ((s & ACTOR_STATUS_REST_BITS) != 0) {
        VisEffect_ShowStatusShape(actor, 2);
    }
}

// Chooses shapes from the status shown at the moment of the call, so it pairs with
// Actor_ShowStatusShapes only while that status is unchanged.
void Actor_HideStatusShapes(BattleActor* actor) {
    const std::uint8_t s = Status(actor);
    if ((s & ACTOR_STATUS_REST_BITS) != 0) {
        VisEffect_HideStatusShape(actor, 2);
    }
    if (s == ACTOR_STATUS_POSE) {
        VisEffect_HideStatusShape(actor, 1);
    }
}

// Sets the drawn bit alone. Status shapes removed by Actor_HideWithStatus need
// Actor_ShowStatusShapes, which Actor_ResetPose calls.
void Actor_ShowBody(BattleActor* actor) {
    actor->body.node.flags |= ACTOR_NODE_DRAWN;
}

void Actor_HideWithStatus(BattleActor* actor) {
    actor->body.node.flags &= static_cast<std::uint8_t>(~ACTOR_NODE_DRAWN);
    Actor_HideStatusShapes(actor);
}

// Both battle slots must be filled, because the opponent is dereferenced.
void Actor_ShowOnlySelf(BattleActor* actor) {
    Actor_ShowBody(actor);
    Actor_HideWithStatus(Actor_Opponent(actor));
}

// Rebuilds position, scale and visibility from the shown snapshot and the pose flags. It clears
// the drawn bit where needed but does not set it, so callers wanting a hidden actor back call
// Actor_ShowBody first.
void Actor_ResetPose(BattleActor* actor) {
    const BattleSnapshot& s = Shown(actor);
    const std::int16_t species = actor->body.species;
    Actor_ResetPosition(actor);
    actor->body.scale = Vec3f{1.0f, 1.0f, 1.0f};
    // Must follow the position reset, which puts y back on the ground. Either the snapshot or the
    // pose flag is enough to lift the actor by 200.
    if ((s.displayFlags & BATTLE_SHOW_AIRBORNE) != 0 || (actor->poseFlags & ACTOR_POSE_AIRBORNE) != 0) {
        actor->body.position.y = actor->framing.groundHeight + kAirborneLift;
    }
    // Species 50 and 51 stay visible while underground.
    if ((s.displayFlags & BATTLE_SHOW_UNDERGROUND) != 0 && species != 50 && species != 51) {
        Actor_HideWithStatus(actor);
    }
    actor->body.renderEffect = 0;
    if (species != ACTOR_PLACEHOLDER_SPECIES) {
        Actor_ShowStatusShapes(actor);
    }
    if ((actor->poseFlags & ACTOR_POSE_REFRESH_LOOK) != 0) {
        Actor_HideWithStatus(actor);
    }
    // A texture lock is released only if neither the rest loop nor the status pose flag still
    // applies.
    if (Actor_IsTexLocked(actor) != 0 && (actor->poseFlags & (ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32)) == 0) {
        Actor_ReleasePose(actor);
    }
    if (s.hp == 0) {
        Actor_HideWithStatus(actor);
    }
    // Runs last because the shapes may have been shown above for a body that was hidden before the
    // call or has been hidden since.
    if (!Drawn(actor)) {
        Actor_HideStatusShapes(actor);
    }
}

void Actor_HideEchoes(BattleActor* actor) {
    for (SceneObject& echo : actor->echo) {
        echo.node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
    }
}

void Actor_ResetForEffect(BattleActor* actor) {
    Actor_ResetPosition(actor);
    if (gBattleScene.mainCamera != nullptr) {
        gBattleScene.mainCamera->up = Vec3f{0.0f, 1.0f, 0.0f};
    }
    actor->body.scale = Vec3f{1.0f, 1.0f, 1.0f};
    actor->body.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_GROUND_MARKER);
    Actor_HideEchoes(actor);
    actor->body.renderEffect = 0;
    actor->effectKind = 255;
}

// Does the marker, effect kind and echo part of Actor_ResetForEffect, leaving position, scale,
// render effect and the camera alone.
void Actor_ResetLook(BattleActor* actor) {
    actor->body.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_GROUND_MARKER);
    actor->effectKind = 255;
    Actor_HideEchoes(actor);
}

int32_t Actor_CheckAirborne(int32_t side) {
    return SideCheck((Actor_ShownSide(side)->displayFlags & BATTLE_SHOW_AIRBORNE) != 0) ? 1 : 0;
}

int32_t Actor_CheckUnderground(int32_t side) {
    return SideCheck((Actor_ShownSide(side)->displayFlags & BATTLE_SHOW_UNDERGROUND) != 0) ? 1 : 0;
}

int32_t Actor_CheckStatusPose(int32_t side) {
    return SideCheck(static_cast<std::uint8_t>(Actor_ShownSide(side)->status) == ACTOR_STATUS_POSE) ? 1 : 0;
}

int32_t Actor_CheckStatus7(int32_t side) {
    return SideCheck(static_cast<std::uint8_t>(Actor_ShownSide(side)->status) == 7) ? 1 : 0;
}

int32_t Actor_CheckFainted(int32_t side) {
    return SideCheck(Actor_ShownSide(side)->hp == 0) ? 1 : 0;
}

// Command 0 creates the records, command 3 fills and places them, and other values do nothing. The
// result is 0 even when allocation fails, so success shows only in gSmallCameras.
int32_t SmallCamera_Command(int32_t command, SceneCamera* camera0, SceneCamera* camera1) {
    SceneCamera* cameras[2] = {camera0, camera1};
    if (command == 0) {
        gSmallCameras[0] = gSmallCameras[1] = nullptr;
        for (int side = 0; side < 2; ++side) {
            auto* record = static_cast<SmallCamera*>(Heap_Alloc(sizeof(SmallCamera), 0));
            // If either allocation fails, both slots end up null; after command 0 there are two
            // records or none.
            if (record == nullptr) {
                gSmallCameras[0] = gSmallCameras[1] = nullptr;
                return 0;
            }
            std::memset(static_cast<void*>(record), 0, sizeof *record);
            record->camera = cameras[side];
            gSmallCameras[side] = record;
        }
    } else if (command == 3) {
        for (int side = 0; side < 2; ++side) {
            SmallCamera* record = gSmallCameras[side];
            if (record != nullptr && gBattleActors[side] != nullptr) {
                // The node is initialised before placing, since SmallCamera_Place attaches a model
                // to it. A side lacking its record or actor is skipped.
                Obj_InitInScene(&record->node);
                record->camera = cameras[side];
                SmallCamera_Place(record, gBattleActors[side]);
            }
        }
    }
    return 0;
}

// Gives the small camera its own copy of the model, built from the shown species instead of the
// body's. The old model is detached first, so repeated calls replace it.
void SmallCamera_CopyModel(BattleActor* actor) {
    SmallCamera* record = gSmallCameras[Actor_Side(actor)];
    if (record == nullptr) {
        return;
    }
    SceneObject& node = record->node;
    Obj_DetachModel(&node);
    Obj_AttachModel(&node, static_cast<std::uint16_t>(Actor_Side(actor) + 1), actor->shownSpecies,
                    ModelLoader_GetModelRoot(Actor_Loader(actor)));
    Obj_SetSpeciesPattern(&node, actor->shownSpecies, Shown(actor).dvWord);
    Obj_LoadAnimation(Actor_Loader(actor), &node, 0);
    // The frame is set after the animation is loaded, and falls back to 0 without a place record.
    Obj_SetAnimFrame(&node, actor->placeRecord != nullptr ? actor->placeRecord->frame : 0);
    node.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_SHADOW_SHRINK);
    node.position = Vec3f{0.0f, 0.0f, 0.0f};
}

// The model is refreshed even if there is no view or place record to aim with. The eye is then set
// at the record's pitch, yaw and distance from the target.
void SmallCamera_Place(SmallCamera* camera, BattleActor* actor) {
    SmallCamera_CopyModel(actor);
    SceneCamera* view = camera->camera;
    const ActorPlaceRecord* place = actor->placeRecord;
    if (view == nullptr || place == nullptr) {
        return;
    }
    view->target = Vec3f{place->x, place->y, 0.0f};
    Vec3f_AddPolar(&view->target, &view->eye, static_cast<std::uint16_t>(place->pitch),
                   static_cast<std::uint16_t>(place->yaw), place->distance);
    // Arms one draw: SmallCamera_Draw skips a camera without this flag and clears it when done.
    view->node.flags |= BATTLE_CAMERA_ACTIVE;
}

void SmallCamera_PlaceSide(int32_t side) {
    SmallCamera* record = gSmallCameras[side == 0 ? 0 : 1];
    if (record != nullptr && gBattleActors[side == 0 ? 0 : 1] != nullptr) {
        SmallCamera_Place(record, gBattleActors[side == 0 ? 0 : 1]);
    }
}

void SmallCamera_Draw(SceneNode* node, FrameImage* image) {
    // The scene node is all the caller passes, so the camera is found by matching it against both
    // sides. No match leaves the view null and nothing is drawn.
    SceneCamera* view = nullptr;
    for (int side = 0; side < 2; ++side) {
        if (gBattleScene.smallScene[side] == node && gSmallCameras[side] != nullptr) {
            view = gSmallCameras[side]->camera;
        }
    }
    if (node == nullptr || image == nullptr || view == nullptr || (view->node.flags & BATTLE_CAMERA_ACTIVE) == 0) {
        return;
    }
    // The viewport is narrowed to 32 by 32 for the image and put back after drawing, so the camera
    // keeps its own rectangle.
    const std::int16_t saved[4] = {view->x, view->y, view->width, view->height};
    view->x = 0;
    view->y = 0;
    view->width = 32;
    view->height = 32;
    Gfx_SetRenderTarget(&gDlCursor, image);
    Gfx_ClearRenderTarget(&gDlCursor, SMALL_CAMERA_CLEAR);
    Obj_DrawTree(node);
    view->node.flags &= static_cast<std::uint8_t>(~BATTLE_CAMERA_ACTIVE);
    view->x = saved[0];
    view->y = saved[1];
    view->width = saved[2];
    view->height = saved[3];
}

} // extern "C"

// ---- View resets and hops -----------------------------------------------------------------------

namespace {

void Up(SceneCamera* camera) {
    if (camera != nullptr) {
        camera->up = Vec3f{0.0f, 1.0f, 0.0f};
    }
}

void ShowBoth() {
    for (BattleActor* a : gBattleActors) {
        if (a != nullptr) {
            Actor_ShowBody(a);
        }
    }
}

// Call after ShowBoth: resetting a pose may hide an actor again, and showing afterwards would undo
// that.
void ResetPoseBoth() {
    for (BattleActor* a : gBattleActors) {
        if (a != nullptr) {
            Actor_ResetPose(a);
        }
    }
}

// Must run after the pose reset, which sets every scale back to 1. Only sides whose snapshot has
// the evasion flag are changed.
void EvasionScales(int pair) {
    for (int side = 0; side < 2; ++side) {
        BattleActor* a = gBattleActors[side];
        if (a != nullptr && (Actor_ShownSide(side)->displayFlags & BATTLE_SHOW_EVASION) != 0) {
            const float s = gActorViewScales[pair][side];
            a->body.scale = Vec3f{s, s, s};
        }
    }
}

void AtStart(BattleActor* actor) {
    Actor_StartPosition(actor, &actor->body.position);
}

} // namespace

extern "C" {

// First index is the scale pair, second the side. ActorView_ResetBoth uses pair 0 and
// ActorView_ResetBothSecondScale pair 1.
float gActorViewScales[2][2];
// Index 0 weights drag and gravity on the vertical speed, index 1 weights drag on the horizontal
// speed.
float gActorHopGain[2];
// Copied into the actor's state by ActorEffect_SetHop, so a change affects only hops set up
// afterwards.
float gActorHopDrag;

void ActorView_ResetBoth(SceneCamera* camera, BattleActor* actor) {
    actor->done = 0;
    Up(camera);
    ShowBoth();
    ResetPoseBoth();
    EvasionScales(0);
    Camera_StartShake(0);
}

// Shows both actors but resets only the opponent's pose, leaving the acting side's position and
// scale as they are.
void ActorView_ResetOpponent(SceneCamera* camera, BattleActor* actor) {
    actor->done = 0;
    Up(camera);
    ShowBoth();
    Actor_ResetPose(Actor_Opponent(actor));
    Camera_StartShake(0);
}

void ActorView_ResetBothSecondScale(SceneCamera* camera, BattleActor* actor) {
    actor->frame2 = 0;
    Up(camera);
    ShowBoth();
    ResetPoseBoth();
    EvasionScales(1);
    Camera_StartShake(0);
}

void ActorView_SelfOnly(SceneCamera* camera, BattleActor* actor) {
    actor->done = 0;
    Up(camera);
    Actor_ShowOnlySelf(actor);
    // The opponent stays hidden through this, and the last step of Actor_ResetPose takes away
    // status shapes it may have shown for that hidden body.
    ResetPoseBoth();
    Camera_StartShake(0);
}

// Places the actor without Actor_ResetPose, so the airborne lift and the hiding rules for
// underground or zero hp are not applied.
void ActorView_SelfOnlyPlaced(SceneCamera* camera, BattleActor* actor) {
    actor->done = 0;
    Up(camera);
    AtStart(actor);
    actor->body.scale = Vec3f{1.0f, 1.0f, 1.0f};
    Actor_ShowOnlySelf(actor);
    actor->body.renderEffect = 0;
    Camera_StartShake(0);
}

void ActorView_OpponentRestart(SceneCamera* camera, BattleActor* actor) {
    actor->frame2 = 0;
    Up(camera);
    ShowBoth();
    ResetPoseBoth();
    Actor_SetProgram(Actor_Opponent(actor), 0);
    Camera_StartShake(0);
}

void ActorView_OpponentRestartPlaced(SceneCamera* camera, BattleActor* actor) {
    actor->frame2 = 0;
    AtStart(actor);
    AtStart(Actor_Opponent(actor));
    ShowBoth();
    ResetPoseBoth();
    Actor_SetProgram(Actor_Opponent(actor), 0);
    Up(camera);
    // Comes after the pose resets, which would overwrite the height set here. Species 50 and 51
    // remain as the reset left them.
    if (actor->body.species != 50 && actor->body.species != 51) {
        Actor_HideWithStatus(actor);
        actor->body.position.y = 30.0f;
    }
    Camera_StartShake(0);
}

void ActorView_OpponentOnly(SceneCamera* /*camera*/, BattleActor* actor) {
    BattleActor* other = Actor_Opponent(actor);
    actor->frame2 = 0;
    AtStart(other);
    Actor_HideWithStatus(actor);
    // Shown before the reset so that Actor_ResetPose has the last word: an opponent with zero hp
    // ends up hidden again.
    Actor_ShowBody(other);
    Actor_ResetPose(other);
    Camera_StartShake(0);
}

// Splits the length into upward and horizontal speed: an angle of 0x4000 sends all of it up, and 0
// all of it along the ground. Call it before ActorEffect_Hop, which continues from this state.
void ActorEffect_SetHop(BattleActor* actor, uint16_t angle, float length) {
    ActorEffectState& e = actor->effectState;
    e.thrust = length;
    e.motion.y = Math_SinS(angle) * length;
    e.motion.z = Math_CosS(angle) * length;
    e.drag = gActorHopDrag;
}

void ActorEffect_Hop(BattleActor* actor, float thrustTarget, float thrustStep, uint16_t angle, float gravity) {
    ActorEffectState& e = actor->effectState;
    const float old = e.thrust;
    e.thrust = Math_StepFloat(e.thrust, thrustTarget, thrustStep, thrustStep);
    // Thrust stops pushing as soon as it reaches its target, though the stored value still scales
    // the drag on the next call.
    const float t = e.thrust != thrustTarget ? e.thrust : 0.0f;
    // The thrust pushes along the angle: its upward share lifts, its forward share drives.
    const float up = t * Math_SinS(angle);
    const float forward = t * Math_CosS(angle);
    // Drag grows with the previous thrust. With thrust 2, speed 1, no upward push, drag 0.1,
    // gravity 0.5 and gain 1, the result is 1 - 0.2 - 0.5 = 0.3. A gain of 0 removes both drag and
    // gravity.
    const float v = e.motion.y + up + gActorHopGain[0] * (-(old * e.motion.y + up) * e.drag - gravity);
    const float w = e.motion.z + forward + gActorHopGain[1] * (-old * e.motion.z * e.drag);
    e.motion.y = v;
    e.motion.z = w;
    // The quarter turn makes positive horizontal speed carry the actor away from where it faces:
    // side 0 at yaw 0x4000 gets 0x8000, whose cosine is -1, so x falls.
    const auto yaw = static_cast<std::uint16_t>(actor->body.rotation.y + 0x4000);
    actor->body.position.x += Math_CosS(yaw) * w;
    actor->body.position.y += v;
    actor->body.position.z += Math_SinS(yaw) * w;
}

} // extern "C"
