// Mini-game 3's eggs: the physics frame in sub-steps, each egg's move with its speed cap and fade,
// the ground meshes by quadrant with their swept face, face, edge and corner tests, eggs pushing
// each other apart, and the kicks of the creatures.

#include "game/fragments/minigame_03/Minigame03.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Random.h"
#include "game/fragments/plane_geometry/MgMath2D.h"

#include "Minigame03Internal.h"

#include <cmath>
#include <cstdint>

namespace Mg03 {
namespace {

// Height below which Mg03_UpdateEgg frees an egg; an egg exactly at this height is kept.
constexpr float kFloor = -200.0f;

Vec3f Position(const MgObj* egg) {
    return egg->node.position;
}

const float* VertexOf(const Mg03GroundMesh* mesh, const Mg03GroundTri* tri, int corner) {
    return mesh->vertices[tri->vertex[corner]];
}

// VertexOf indexes the vertex table unchecked, so every corner index has to pass here first.
// Mg03_InsideTriangleXZ and Mg03_CollideTriangle both treat a refused triangle as no contact.
bool ValidTriangle(const Mg03GroundMesh* mesh, const Mg03GroundTri* tri) {
    if (mesh == nullptr || tri == nullptr || mesh->vertices == nullptr) {
        return false;
    }
    for (const std::uint8_t v : tri->vertex) {
        if (v >= mesh->vertexCount) {
            return false;
        }
    }
    return true;
}

Vec3f Corner(const Mg03GroundMesh* mesh, const Mg03GroundTri* tri, int corner) {
    const float* v = VertexOf(mesh, tri, corner);
    return Vec3f{v[0], v[1], v[2]};
}

// The first contact of the four tests, as its direction and depth.
bool FindContact(const Mg03GroundMesh* mesh, const Mg03GroundTri* tri, Vec3f p, Vec3f q, float r, Vec3f* m,
                 float* depth) {
    const Vec3f n{tri->nx, tri->ny, tri->nz};
    // Signed distance of the present centre p from the face's plane, positive on the normal's
    // side. It counts as a distance only while the normal has unit length. The outputs are written
    // only when a test succeeds.
    const float height = Dot(n, p) + tri->d;
    // Swept face: the segment the egg's front has covered since its previous place.
    Vec3f u = Sub(p, q);
    const float moved = Length(u);
    // An egg that has not moved is swept against the normal, so the segment still pierces the
    // plane from one radius above the centre to one radius below it.
    u = moved > 0.0f ? Scale(u, 1.0f / moved) : Scale(n, -1.0f);
    // The segment starts one radius behind the previous centre q and ends one radius ahead of p.
    // With r = 10, q at height 12 and p at -15 straight below, it runs from 22 to -25 and crosses
    // at t = 22/47. The depth is then 10 + 15 = 25, which lifts the centre back to height 10.
    const Vec3f a = Sub(q, Scale(u, r));
    const Vec3f segment = Sub(Add(p, Scale(u, r)), a);
    const float across = Dot(n, segment);
    // A segment parallel to the plane has no crossing, and dividing by zero is avoided.
    if (across != 0.0f) {
        const float t = -(Dot(n, a) + tri->d) / across;
        const Vec3f hit = Add(a, Scale(segment, t));
        if (t > 0.0f && t < 1.0f && Mg03_InsideTriangleXZ(mesh, tri, hit.x, hit.z) != 0) {
            *m = n;
            *depth = r - height;
            return true;
        }
    }
    // Face.
    if (height >= 0.0f && height <= r) {
        const Vec3f foot = Sub(p, Scale(n, height));
        if (Mg03_InsideTriangleXZ(mesh, tri, foot.x, foot.z) != 0) {
            *m = n;
            *depth = r - height;
            return true;
        }
    }
    // Edges 0-1, 1-2, 2-0.
    for (int i = 0; i < 3; ++i) {
        const Vec3f from = Corner(mesh, tri, i);
        const Vec3f edge = Sub(Corner(mesh, tri, (i + 1) % 3), from);
        const float span = Dot(edge, edge);
        // Share of the edge at which the point nearest to p lies, clamped next to the edge's ends.
        // An edge of zero length takes its first corner.
        float t = span > 0.0f ? Dot(Sub(p, from), edge) / span : 0.0f;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        const Vec3f away = Sub(p, Add(from, Scale(edge, t)));
        const float distance = Length(away);
        if (distance < r) {
            // A centre on the edge itself has no direction from it: the face's.
            *m = distance > 0.0f ? Scale(away, 1.0f / distance) : n;
            *depth = r - distance;
            return true;
        }
    }
    // Corners.
    for (int i = 0; i < 3; ++i) {
        const Vec3f k = Corner(mesh, tri, i);
        const Vec3f away = Sub(p, k);
        // Rejects by each axis before the square root is needed.
        if (std::fabs(away.x) > r || std::fabs(away.y) > r || std::fabs(away.z) > r) {
            continue;
        }
        const float distance = Length(away);
        if (distance <= r) {
            *m = distance > 0.0f ? Scale(away, 1.0f / distance) : Vec3f{1.0f, 0.0f, 0.0f};
            *depth = r - distance;
            return true;
        }
    }
    return false;
}

// Three draws, each 2 x draw / 2^32 - 1, as a unit vector; (1, 0, 0) for the zero vector.
Vec3f RandomDirection() {
    Vec3f d;
    float* axes[3] = {&d.x, &d.y, &d.z};
    for (float* axis : axes) {
        *axis = static_cast<float>(2.0 * static_cast<double>(Random_Next()) / 4294967296.0 - 1.0);
    }
    const float length = Length(d);
    return length > 0.0f ? Scale(d, 1.0f / length) : Vec3f{1.0f, 0.0f, 0.0f};
}

} // namespace
} // namespace Mg03

extern "C" {

// The scale Mg03_UpdateEgg gives the node, times 100, so the drawn size and the collision size
// change together. An eggSize of 1 and a size of 1 give 75.
float Mg03_EggRadius(const Mg03Egg* egg) {
    return gMg03.eggSize.value * 0.75f * 100.0f * egg->size;
}

// The diagonals x = z and x = -z cut the ground into four. (5, 1) gives 3, (1, 5) gives 2, (1, -5)
// gives 1 and (-5, 1) gives 0; a point on a diagonal counts as not greater, so the origin gives 0.
int32_t Mg03_MeshIndex(float x, float z) {
    return 2 * (x + z > 0.0f ? 1 : 0) + (x - z > 0.0f ? 1 : 0);
}

int32_t Mg03_InsideTriangleXZ(const Mg03GroundMesh* mesh, const Mg03GroundTri* tri, float x, float z) {
    using namespace Mg03;
    if (!ValidTriangle(mesh, tri)) {
        return 0;
    }
    float side[3];
    for (int i = 0; i < 3; ++i) {
        const float* a = VertexOf(mesh, tri, i);
        const float* b = VertexOf(mesh, tri, (i + 1) % 3);
        // Cross product telling on which side of the edge from a to b the point lies; zero is on
        // its line.
        side[i] = (b[0] - a[0]) * (z - a[2]) - (b[2] - a[2]) * (x - a[0]);
    }
    // Either winding is accepted, and a point on an edge is inside. For (0,0), (10,0), (0,10) and
    // the point (2,3) the sides are 30, 50 and 20, all positive.
    const bool left = side[0] >= 0.0f && side[1] >= 0.0f && side[2] >= 0.0f;
    const bool right = side[0] <= 0.0f && side[1] <= 0.0f && side[2] <= 0.0f;
    return left || right ? 1 : 0;
}

void Mg03_Physics(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    // Taken before the first sub-step, so that the distance stored at the end spans the whole
    // frame.
    for (MgObj* egg = g.eggPool.head; egg != nullptr; egg = egg->next) {
        EggOf(egg).frameStart = Position(egg);
    }
    for (std::int32_t step = 0; step < SubSteps(); ++step) {
        MgObj_UpdateAll(&g.creaturePool);
        MgObj_UpdateAll(&g.eggPool);
        MgObj_UpdateAll(&g.shadowPool);
        MgObj_UpdateAll(&g.arenaPool);
        // Has to come before the egg pairs: Mg03_CheckKicks clears corrections and would wipe out
        // the pushes that Mg03_CollideEggs adds.
        if (g.timer > 0) {
            Mg03_CheckKicks();
        }
        for (MgObj* a = g.eggPool.head; a != nullptr; a = a->next) {
            // Starting after a meets each pair once; Mg03_CollideEggs already changes both eggs.
            for (MgObj* b = a->next; b != nullptr; b = b->next) {
                Mg03_CollideEggs(a, b);
            }
        }
        Mg03_CollideGround();
        for (MgObj* egg = g.eggPool.head; egg != nullptr; egg = egg->next) {
            SceneObject& node = egg->node;
            // Measured after the ground has pushed the egg out, so the roll follows the real
            // displacement of this sub-step.
            const Vec3f moved = Sub(node.position, EggOf(egg).previous);
            MgMath2D_RollMatrix(&node.matrix, &moved);
            node.matrix.m[3][0] = node.position.x;
            node.matrix.m[3][1] = node.position.y;
            node.matrix.m[3][2] = node.position.z;
        }
    }
    for (MgObj* egg = g.eggPool.head; egg != nullptr; egg = egg->next) {
        Mg03Egg& e = EggOf(egg);
        // Straight distance from start to end of the frame, not the path's length.
        // Mg03_CollideTriangle reads it during the next frame to decide on the bounce sound.
        e.rolled = Length(Sub(Position(egg), e.frameStart));
    }
}

void Mg03_UpdateEgg(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    MgObj* egg = MgCurrentObj;
    if (egg == nullptr) {
        return;
    }
    Mg03Egg& e = EggOf(egg);
    SceneObject& node = egg->node;
    const float scale = g.eggSize.value * 0.75f * e.size;
    node.scale = Vec3f{scale, scale, scale};
    // Gathers what the collision and kick passes left since the last update; the decay applies to
    // the new pushes as well as to the old velocity.
    Vec3f v = Scale(Add(Mg03_Velocity(egg), Add(e.force, e.kick)), g.speedDecay.value);
    const float speed = Length(v);
    // With a maximum of 10, an egg of value 5 at speed 20 is scaled by 0.8 x 10 / 20 = 0.4 and
    // ends at 8. At or below the maximum the speed stays as it is.
    if (speed > g.speedMax.value) {
        // A capped egg ends slower the more it is worth.
        const float k = e.value == 5 ? 0.8f : e.value == 3 ? 0.9f : e.value == 2 ? 0.95f : 1.0f;
        v = Scale(v, k * g.speedMax.value / speed);
    }
    Mg03_SetVelocity(egg, v);
    // Must be stored before the move: the swept face test and the roll both start from it.
    e.previous = node.position;
    // The correction shifts the place only and never enters the velocity, so separating
    // overlapping eggs adds no speed.
    node.position = Add(node.position, Add(v, e.correction));
    MgCam_ProjectToScreenBytes(&g.camera, &node.position, e.soundPosition);
    // Each sub-step's force starts from gravity; Mg03_CollideEggs adds to it for the next update.
    e.force = Vec3f{0.0f, g.gravity.value, 0.0f};
    e.correction = Vec3f{0.0f, 0.0f, 0.0f};
    e.kick = Vec3f{0.0f, 0.0f, 0.0f};
    Mg03_CheckGoal(egg);
    if (node.position.y < kFloor) {
        MgObj_Free(&g.eggPool, egg);
        return;
    }
    if (g.timer == 0 && (egg->flags & MG03_EGG_SCORED) == 0) {
        // Freed before the subtraction could reach zero or wrap round. From 255, 31 sub-steps
        // leave 7 and the next one frees the egg.
        if (node.alpha < 9) {
            MgObj_Free(&g.eggPool, egg);
        } else {
            node.alpha = static_cast<std::uint8_t>(node.alpha - 8);
        }
    }
}

void Mg03_CollideGround(void) {
    using namespace Mg03;
    for (MgObj* egg = gMg03.eggPool.head; egg != nullptr; egg = egg->next) {
        const Vec3f p = Position(egg);
        // Chosen once from the place before any push, so an egg pushed over a diagonal still
        // finishes with this mesh.
        const Mg03GroundMesh& mesh = gMg03GroundMeshes[Mg03_MeshIndex(p.x, p.z)];
        if (!MeshUsable(mesh)) {
            continue;
        }
        Vec3f sum{0.0f, 0.0f, 0.0f};
        std::int32_t contacts = 0;
        for (std::int32_t i = 0; i < mesh.triangleCount; ++i) {
            contacts += Mg03_CollideTriangle(egg, &mesh, &mesh.triangles[i], &sum);
        }
        if (contacts > 0) {
            // The velocity changes only after all triangles, so each one reflects the same
            // incoming motion. The mean keeps two level triangles under one egg from bouncing it
            // twice.
            Mg03_SetVelocity(egg, Add(Mg03_Velocity(egg), Scale(sum, 1.0f / static_cast<float>(contacts))));
        }
    }
}

int32_t Mg03_CollideTriangle(MgObj* egg, const Mg03GroundMesh* mesh, const Mg03GroundTri* tri, Vec3f* sum) {
    using namespace Mg03;
    if (!ValidTriangle(mesh, tri)) {
        return 0;
    }
    Mg03Egg& e = EggOf(egg);
    const float r = Mg03_EggRadius(&e);
    Vec3f m{};
    float depth = 0.0f;
    if (!FindContact(mesh, tri, Position(egg), e.previous, r, &m, &depth)) {
        return 0;
    }
    // The place is corrected at once, so the next triangle tests the pushed egg. The velocity
    // change is only summed: falling at 10 on level ground with a bounce of 0.75 adds 15 upward,
    // leaving 5.
    egg->node.position = Add(egg->node.position, Scale(m, depth));
    *sum = Add(*sum, Scale(m, Dot(Mg03_Velocity(egg), m) * (-2.0f * gMg03.bounce.value)));
    // Keeps resting or slow eggs silent: with a radius of 75 the depth must exceed 3.
    if (depth > 0.04f * r && e.rolled > 55.0f) {
        Sound_PlayEffectFrom(MG03_SOUND_BOUNCE, e.soundPosition);
    }
    return 1;
}

void Mg03_CollideEggs(MgObj* a, MgObj* b) {
    using namespace Mg03;
    Mg03Egg& ea = EggOf(a);
    Mg03Egg& eb = EggOf(b);
    const float reach = Mg03_EggRadius(&ea) + Mg03_EggRadius(&eb);
    const Vec3f d = Sub(Position(b), Position(a));
    if (std::fabs(d.x) >= reach || std::fabs(d.y) >= reach || std::fabs(d.z) >= reach) {
        return;
    }
    const float h = Length(d);
    if (h >= reach) {
        return;
    }
    // Eggs with the same centre have no direction between them, so a random one parts them.
    const Vec3f n = h > 0.0f ? Scale(d, 1.0f / h) : RandomDirection();
    // Negative while the eggs close in. If a moves at 10 toward a still b, t is -10: a's force
    // loses 1 along n and b's gains 1.
    const float t = Dot(n, Sub(Mg03_Velocity(b), Mg03_Velocity(a)));
    ea.force = Add(ea.force, Scale(n, 0.1f * t));
    eb.force = Sub(eb.force, Scale(n, 0.1f * t));
    // Each egg takes half the overlap: a reach of 150 at distance 140 moves both by 5 at their
    // next update.
    const Vec3f apart = Scale(n, 0.5f * (reach - h));
    ea.correction = Sub(ea.correction, apart);
    eb.correction = Add(eb.correction, apart);
}

void Mg03_CheckKicks(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    for (MgObj* creature : g.creatureObjs) {
        if (creature == nullptr || (creature->flags & MG03_CREATURE_KICKING) == 0) {
            continue;
        }
        // Every egg met in the sub-step of the first hit is kicked; later contacts only stop eggs.
        const std::int32_t hit = (creature->flags & MG03_CREATURE_HIT) != 0 ? 1 : 0;
        bool touched = false;
        for (MgObj* egg = g.eggPool.head; egg != nullptr; egg = egg->next) {
            EggOf(egg).correction = Vec3f{0.0f, 0.0f, 0.0f};
            // The call stands left of the || so that it runs for every egg, even after one was
            // touched.
            touched = Mg03_KickContact(creature, egg, hit) != 0 || touched;
        }
        if (touched) {
            creature->flags |= MG03_CREATURE_HIT;
        }
    }
}

int32_t Mg03_KickContact(MgObj* creature, MgObj* egg, int32_t hit) {
    using namespace Mg03;
    const Mg03Creature& c = CreatureOf(creature);
    Mg03Egg& e = EggOf(egg);
    // Points from the egg to the contact point, which is why the pushes below are subtracted.
    Vec3f w = Sub(c.contact, Position(egg));
    const float length = Length(w);
    const float reach = Mg03_EggRadius(&e) + kKickReach;
    if (length >= reach) {
        return 0;
    }
    // An egg centred on the contact point is pushed up.
    w = length > 0.0f ? Scale(w, 1.0f / length) : Vec3f{0.0f, -1.0f, 0.0f};
    e.correction = Sub(e.correction, Scale(w, reach - length));
    Vec3f v = Mg03_Velocity(egg);
    // After the first hit, or late in the kick, contact only cancels the velocity along w. With 4
    // sub-steps a frame this starts at age 11.
    if (hit != 0 || creature->age >= 3 * SubSteps() - 1) {
        e.kick = Sub(e.kick, Scale(w, Dot(v, w)));
        return 1;
    }
    const std::int32_t player = c.player & 3;
    const Vec3f dir = KickDirection(c.spot, gMg03.players[player].goal);
    const float power = gMg03.shotPower.value;
    // A power of 10 gives 20 times the direction on the ground and 42.5 upward, taken up by the
    // egg's next update.
    e.kick = Add(e.kick, Vec3f{power * 2.0f * dir.x, power * 4.25f, power * 2.0f * dir.z});
    // Motion against the kick is removed first so that it does not weaken the shot; motion along
    // it is kept.
    const float against = Dot(v, dir);
    if (against < 0.0f) {
        v = Sub(v, Scale(dir, against));
        Mg03_SetVelocity(egg, v);
    }
    Sound_PlayEffectAt(MG03_SOUND_KICK_HIT, player, e.soundPosition);
    return 1;
}

} // extern "C"
