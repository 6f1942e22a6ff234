#pragma once

// What mini-game 3's files share: small vector arithmetic, the records beside the pooled objects,
// the frame rate's half, and the creatures' animation helpers.

#include "game/fragments/minigame_03/Minigame03.h"

#include <cmath>
#include <cstdint>

namespace Mg03 {

// How far beyond an egg's radius a creature's contact point reaches it.
constexpr float kKickReach = 108.5f;
// Above this many triangles a mesh is taken as damaged data: the count would run past its table.
constexpr std::int32_t kMostTriangles = 4096;

// Its vertices and 1..kMostTriangles triangles: what the ground's drawing, the eggs' physics and
// their shadows read.
inline bool MeshUsable(const Mg03GroundMesh& mesh) {
    return mesh.vertices != nullptr && mesh.triangles != nullptr && mesh.triangleCount > 0 &&
           mesh.triangleCount <= kMostTriangles;
}

inline Vec3f Add(Vec3f a, Vec3f b) {
    return Vec3f{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3f Sub(Vec3f a, Vec3f b) {
    return Vec3f{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3f Scale(Vec3f a, float k) {
    return Vec3f{a.x * k, a.y * k, a.z * k};
}
inline float Dot(Vec3f a, Vec3f b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(Vec3f a) {
    return std::sqrt(Dot(a, a));
}

inline Mg03Egg& EggOf(const MgObj* egg) {
    return *static_cast<Mg03Egg*>(egg->extra);
}
inline Mg03Creature& CreatureOf(const MgObj* creature) {
    return *static_cast<Mg03Creature*>(creature->extra);
}

bool InDemo();
// f / 2 with f the frame rate (integer halving): the frames of half a second.
std::int32_t HalfRate();
// The tuning value PHYSICS: sub-steps a frame.
std::int32_t SubSteps();
// The spot record, a number out of range taken as spot 0.
const Mg03Spot& SpotAt(std::int32_t spot);
// A spot's kick direction toward the goal.
Vec3f KickDirection(std::int32_t spot, std::int32_t goal);
// Where a creature of the goal stands on the spot.
Vec3f StandingPoint(std::int32_t spot, std::int32_t goal);
// The creature's animation n from its first frame (from frame when frame >= 0), remembered.
void StartAnimation(MgObj* creature, std::int32_t n, std::int32_t frame = -1);
// At the last frame of its animation; always for a model without animations, which ends each at
// once.
bool AtLastFrame(const MgObj* creature);
std::int32_t AnimFrame(const MgObj* creature);
// The 16-bit loop-start word of the playing animation's record.
void SetLoopStart(SceneObject* object, std::uint16_t frame);
// The four tags hidden (they still follow their parents).
void HideTags();

} // namespace Mg03
