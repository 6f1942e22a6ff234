// The parade's actors' matrices and the two spline paths they can follow.

#include "game/fragments/sequence/SeqEnding.h"

#include "game/graphics/CreatureDisplay.h"

#include <cstdint>

extern "C" {

Vec3f gSeqPaths[2][SEQ_ENDING_PATH_POINTS];
SeqPath gSeqPathStates[2];

} // extern "C"

namespace {

constexpr float kModelUnits = 0.05f;

// The basis weights of the four control points of segment s at t.
void Weights(std::int32_t s, float t, float b[4]) {
    const float u = 1.0f - t;
    const float t2 = t * t, t3 = t2 * t;
    // The curve's first segment: at t = 0 the weights are 1, 0, 0, 0, so the path starts exactly
    // on its first point. At t = 1 they are 0, 1/4, 7/12, 1/6.
    if (s == 1) {
        b[0] = u * u * u;
        b[1] = 3.0f * t - 4.5f * t2 + 1.75f * t3;
        b[2] = 1.5f * t2 - 11.0f * t3 / 12.0f;
    } else if (s == 2) {
        // Takes over where segment 1 ends, at 1/4, 7/12, 1/6, and ends at 1/6, 2/3, 1/6, where the
        // uniform weights below begin. Changing one set alone would make the path jump.
        b[0] = u * u * u / 4.0f;
        b[1] = 7.0f / 12.0f + 0.25f * t - 1.25f * t2 + 7.0f * t3 / 12.0f;
        b[2] = 1.0f / 6.0f + 0.5f * t + 0.5f * t2 - 0.5f * t3;
    } else {
        b[0] = u * u * u / 6.0f;
        b[1] = 2.0f / 3.0f - t2 + 0.5f * t3;
        b[2] = 1.0f / 6.0f + 0.5f * t + 0.5f * t2 - 0.5f * t3;
    }
    b[3] = t3 / 6.0f;
}

void Evaluate(Vec3f* out, std::int32_t path, std::int32_t s, float t) {
    float b[4];
    Weights(s, t, b);
    Vec3f p = {0.0f, 0.0f, 0.0f};
    for (std::int32_t i = 0; i < 4; ++i) {
        // Segment s uses points s - 1 to s + 2; an index outside the path falls back to point 0.
        const std::int32_t k = s - 1 + i;
        const Vec3f& c = gSeqPaths[path][k >= 0 && k < SEQ_ENDING_PATH_POINTS ? k : 0];
        p.x += b[i] * c.x;
        p.y += b[i] * c.y;
        p.z += b[i] * c.z;
    }
    *out = p;
}

} // namespace

extern "C" {

void SeqActor_UpdateMatrix(SeqActor* actor) {
    Vec3f o = {0.0f, 0.0f, 0.0f};
    Species_GetModelOffset(actor->node.species, &o);
    o.x *= kModelUnits;
    o.y *= kModelUnits;
    o.z *= kModelUnits;
    // This height goes into o and is taken off again in p below, so an unturned actor stands at
    // position.y exactly. It only sets the height the actor turns about.
    o.y -= actor->heightOffset;
    const std::uint16_t ax = static_cast<std::uint16_t>(actor->angles.x);
    const std::uint16_t ay = static_cast<std::uint16_t>(actor->angles.y);
    const std::uint16_t az = static_cast<std::uint16_t>(actor->angles.z);
    const float sx = Math_SinS(ax), cx = Math_CosS(ax);
    const float sy = Math_SinS(ay), cy = Math_CosS(ay);
    const float sz = Math_SinS(az), cz = Math_CosS(az);
    float (&m)[4][4] = actor->node.matrix.m;
    m[0][0] = cy * cz;
    m[0][1] = cy * sz;
    m[0][2] = -sy;
    m[1][0] = sx * sy * cz - cx * sz;
    m[1][1] = sx * sy * sz + cx * cz;
    m[1][2] = sx * cy;
    m[2][0] = cx * sy * cz + sx * sz;
    m[2][1] = cx * sy * sz - sx * cz;
    m[2][2] = cx * cy;
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
    // T(o) R T(p) with row vectors: the offset turned, then the position.
    const Vec3f p = {actor->position.x, actor->position.y - o.y, actor->position.z};
    for (std::int32_t c = 0; c < 3; ++c) {
        m[3][c] = o.x * m[0][c] + o.y * m[1][c] + o.z * m[2][c] + (c == 0 ? p.x : c == 1 ? p.y : p.z);
    }
    m[3][3] = 1.0f;
}

// Needed before each cut that follows a path, since a path that has run out stays finished.
void SeqPath_Reset(void) {
    for (SeqPath& p : gSeqPathStates) p = SeqPath{10, 1, 14, 0.0f};
}

void SeqPath_Step(Vec3f* position, int32_t path) {
    SeqPath& p = gSeqPathStates[path];
    // A segment needs the point two past its own number: ten points give segments 1 to 7. After
    // that the position is left alone and the actor stands still.
    if (p.points < p.segment + 3 || p.framesPerSegment <= 0) return;
    Evaluate(position, path, p.segment, p.t);
    const float dt = 1.0f / static_cast<float>(p.framesPerSegment);
    p.t += dt;
    if (p.t < 1.0f) return;
    ++p.segment;
    p.t = 0.0f;
    if (p.points < p.segment + 3) return;
    // The position just worked out is replaced by the start of the next segment. With 4 frames a
    // segment, the point at 0.75 gives way to the next start, and the following call goes on from
    // 0.25.
    Evaluate(position, path, p.segment, 0.0f);
    p.t = dt;
}

} // extern "C"
