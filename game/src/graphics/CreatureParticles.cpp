// Creature particles of the shared model overlay.
//
//   1. species rules      2. records and spawning      3. drawing and stepping
//   4. the node callback  5. packing

#include "game/graphics/CreatureParticles.h"

#include "game/graphics/MatrixStack.h"
#include "game/graphics/MeshEffects.h"
#include "game/graphics/ModelOverlay.h"
#include "game/core/Segments.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"
#include "TextureBlockLoads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Spawns, moves and draws the small particles that eight species give off from nodes of their
// model. Particle_SetUpObject clears the model's block of records; during a draw
// Particle_OnDrawNode finds that block again, may spawn from the current node and, on the first
// node counted, draws and steps the active records. gParticleState carries the record, block, list
// words and counters between these calls. Particle_ResetDraw has to zero the counters before each
// draw, since particles are drawn only while the node counter is 0. Packing keeps just age and
// position, and the scale is rebuilt from the age.
float gParticleScaleCurve[12];
Vec3f gParticleDefaultScale;
uint8_t gParticleColors[4][3];
// Maps the node counter to a row of gParticleSpawnFrames, so several nodes can share one row.
int16_t gParticleSpawnIndex[PARTICLE_SPAWN_ENTRIES];
int16_t gParticleSpawnFrames[PARTICLE_SPAWN_ENTRIES][6];
Vec3f gParticleZero[3];
ParticleState gParticleState;

namespace {

// ---- 1. species rules -------------------------------------------------------------------------

struct SpawnRule {
    float scale; // < 0: the scale curve's first entry
    float speed;
    // How many records from the front of the block may be used, which also caps how many particles
    // live at once. 0 means the species has none.
    std::int32_t search;
    std::int32_t jitter[3]; // r mod n per axis, 0 for none
    std::int32_t offset[3]; // subtracted from the remainder
};

// Compared with == in Particle_Spawn, which works because the constant is copied and never
// computed.
constexpr float kCurve = -1.0f;

SpawnRule RuleOf(std::int16_t species) {
    switch (species) {
    case 77:
        return {0.002f, 0.5f, 10, {20, 20, 20}, {10, 10, 10}};
    case 78:
        return {0.002f, 0.5f, 10, {20, 10, 20}, {10, 5, 10}};
    case 92:
        return {20.0f, 0.0f, 3, {0, 0, 0}, {0, 0, 0}};
    case 109:
    case 110:
        return {1.0f, 0.5f, 10, {0, 0, 0}, {0, 0, 0}};
    case 134:
        // A range of 60 less 30 spreads remainders 0 to 59 over -30 to 29; the height, 40 less 10,
        // runs from -10 to 29 and so leans upwards.
        return {kCurve, 0.0f, 10, {60, 40, 60}, {30, 10, 30}};
    case 144:
        return {kCurve, 0.0f, 10, {20, 20, 20}, {10, 10, 10}};
    case 146:
        return {0.1f, 1.0f, 10, {10, 10, 10}, {5, 5, 5}};
    default:
        return {0.0f, 0.0f, 0, {0, 0, 0}, {0, 0, 0}};
    }
}

bool RandomDivisibleBy(std::int32_t n) {
    // True about once in n calls.
    return static_cast<std::int32_t>(Random_LibNext()) % n == 0;
}

const SceneObject* Drawn() {
    return gSceneDraw.object;
}

Vec3f Origin(std::int32_t level) {
    Vec3f p{};
    // The node's place is where its matrix takes the point (0, 0, 0). Level 0 is used for the
    // current node and -1 for its parent; without a matrix the result is zero.
    if (const Mtxf* m = MatrixStack_GetRelative(level)) {
        Mtx_TransformPointF(m->m, 0.0f, 0.0f, 0.0f, &p.x, &p.y, &p.z);
    }
    return p;
}

float Curve(std::int32_t age) {
    // The second remainder brings negative ages into range: -1 gives entry 11, while 12 wraps to
    // entry 0.
    return gParticleScaleCurve[((age % 12) + 12) % 12];
}

bool AlternatePalette() {
    SceneModelPart* part = gSceneDraw.modelPart;
    const auto* header = part != nullptr ? static_cast<const ModelHeader*>(Model_GetHeader(&part->node, 0)) : nullptr;
    return header != nullptr && (header->buffer & 0x80) != 0;
}

std::uint32_t ColorWord(std::int32_t which, std::uint8_t alpha) {
    const std::uint8_t* c = gParticleColors[which];
    // Colour D is stored back to front.
    if (which == 3) {
        return Game::Rgba(c[2], c[1], c[0], alpha);
    }
    return Game::Rgba(c[0], c[1], c[2], alpha);
}

void Emit(DisplayCommand*& c, std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&c, w0, w1);
}

void StepRecord(ParticleRecord& r, std::int16_t species, const Vec3f& objectScale) {
    const auto grow = [&r](float d) { r.scale = Vec3f{r.scale.x + d, r.scale.y + d, r.scale.z + d}; };
    bool curve = false;
    switch (species) {
    case 77:
        r.position.y += objectScale.y * 0.75f;
        grow(0.005f);
        break;
    case 78:
        r.position.y += objectScale.y;
        grow(0.005f);
        break;
    case 109:
    case 110:
        r.position.y += objectScale.y * 0.5f;
        grow(0.1f);
        break;
    case 144:
        r.position.y -= objectScale.y * 0.5f;
        curve = true;
        break;
    case 134:
        curve = true;
        break;
    case 146:
        r.position.y += objectScale.y * 1.5f;
        grow(0.005f);
        break;
    default:
        break;
    }
    // Species 92 ages by two and so ends after 8 steps, at age 16, where the others that end by
    // age 16 need 16. The age moves before the curve is read, so the scale matches the new age.
    r.age = static_cast<std::int16_t>(r.age + (species == 92 ? 2 : 1));
    if (curve) {
        const float s = Curve(r.age);
        r.scale = Vec3f{s, s, s};
    }
    r.position = Vec3f{r.position.x + r.velocity.x, r.position.y + r.velocity.y, r.position.z + r.velocity.z};
    // Slowing by a tenth each step limits the whole drift to ten times the starting velocity: a
    // speed of 0.5 carries a particle less than 5 units.
    r.velocity = Vec3f{r.velocity.x * 0.9f, r.velocity.y * 0.9f, r.velocity.z * 0.9f};
    bool ended = false;
    switch (species) {
    case 77:
    case 78:
    case 109:
    case 110:
    case 146:
        ended = r.age >= 16;
        break;
    case 134:
    case 144:
        // These two follow the 12-entry scale curve, so they end once it has run out, or earlier
        // if they sink below height 0.
        ended = r.age > 11 || r.position.y < 0.0f;
        break;
    default:
        ended = r.age > 15;
        break;
    }
    if (ended) {
        r.active = 0;
    }
}

std::uint8_t Alpha(std::int32_t v) {
    // Keeps the low byte, so negative values wrap instead of stopping at 0: -6 becomes 250. The
    // fade of species 134 and 144 depends on this.
    return static_cast<std::uint8_t>(v & 0xFF);
}

} // namespace

extern "C" {

// ---- 2. records and spawning ---------------------------------------------------------------------

void Particle_ClearRecord(ParticleRecord* r) {
    r->active = 0;
    r->position = gParticleZero[0];
    r->velocity = gParticleZero[1];
    r->scale = gParticleZero[2];
    r->age = 0;
}

void Particle_SetUpObject(SceneObject* object) {
    ParticleState& s = gParticleState;
    s.record = Obj_GetExpressionRecord(object);
    if (s.record == nullptr) {
        return;
    }
    // The record holds an overlay address in ROM byte order, not a pointer, so it has to be
    // converted before use.
    const std::uint32_t address = Game::ReadBe32(s.record->particleBlock);
    auto* block = static_cast<ParticleRecord*>(ModelOverlay_ToHost(address));
    if (block == nullptr) {
        return;
    }
    for (int i = 0; i < PARTICLES_PER_MODEL; ++i) {
        Particle_ClearRecord(&block[i]);
    }
    s.block = block;
}

void Particle_ResetDraw(SceneObject* /*object*/) {
    gParticleState.nodeCounter = 0;
    gParticleState.particleCounter = 0;
}

void Particle_Spawn(void) {
    ParticleState& s = gParticleState;
    const SceneObject* o = Drawn();
    if (o == nullptr || s.block == nullptr) {
        return;
    }
    const SpawnRule rule = RuleOf(o->species);
    if (rule.search == 0) {
        return;
    }
    const Vec3f parent = Origin(-1);
    Vec3f here = Origin(0);
    const float objectScale[3] = {o->scale.x, o->scale.y, o->scale.z};
    float* axes[3] = {&here.x, &here.y, &here.z};
    for (int a = 0; a < 3; ++a) {
        if (rule.jitter[a] != 0) {
            // The random numbers are drawn before a free record is looked for, so the sequence
            // advances even when the spawn is dropped.
            const auto r = static_cast<std::int32_t>(Random_LibNext());
            *axes[a] += static_cast<float>(r % rule.jitter[a] - rule.offset[a]) * objectScale[a];
        }
    }
    ParticleRecord* free = nullptr;
    for (int i = 0; i < rule.search && free == nullptr; ++i) {
        if (s.block[i].active == 0) {
            free = &s.block[i];
        }
    }
    // With the allowed records all in use the new particle is dropped; a living one is never
    // replaced.
    if (free == nullptr) {
        return;
    }
    // The particle flies along the line from the parent node to its own jittered starting place.
    const Vec3f d{here.x - parent.x, here.y - parent.y, here.z - parent.z};
    float m = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // When both places coincide the length is 0; dividing by 1 instead gives a velocity of zero.
    if (m <= 0.0f) {
        m = 1.0f;
    }
    const float scale = rule.scale == kCurve ? gParticleScaleCurve[0] : rule.scale;
    // For a difference of (3, 0, 4) the length is 5, and a speed of 0.5 gives (0.3, 0, 0.4).
    free->velocity = Vec3f{rule.speed * d.x / m, rule.speed * d.y / m, rule.speed * d.z / m};
    free->position = here;
    free->scale = Vec3f{scale, scale, scale};
    free->age = 0;
    free->active = 1;
}

void Particle_MaybeSpawn(void) {
    const ParticleState& s = gParticleState;
    const SceneObject* o = Drawn();
    // Spawning is tied to the tick, so drawing again without a new tick adds nothing.
    if (o == nullptr || s.record == nullptr || s.record->tickChanged == 0) {
        return;
    }
    switch (o->species) {
    case 77:
    case 78:
    case 134:
        // The chance is taken at each node that reaches this call, so a model with more such nodes
        // gives off more.
        if (RandomDivisibleBy(7)) {
            Particle_Spawn();
        }
        break;
    case 92:
        Particle_Spawn();
        break;
    case 144:
        if (RandomDivisibleBy(30)) {
            Particle_Spawn();
        }
        break;
    case 146:
        if (RandomDivisibleBy(60)) {
            Particle_Spawn();
        }
        break;
    case 109:
    case 110: {
        const std::int32_t n = s.nodeCounter;
        if (n < 0 || n >= PARTICLE_SPAWN_ENTRIES) {
            break;
        }
        const std::int32_t index = gParticleSpawnIndex[n];
        if (index < 0 || index >= PARTICLE_SPAWN_ENTRIES) {
            break;
        }
        const std::int16_t* e = gParticleSpawnFrames[index];
        // The upper 16 bits hold the whole frame: 0x00058000 is frame 5.
        const std::int32_t f = o->animTime >> 16;
        // Each row holds the frames to spawn on: column 5 for animation 2, columns 2 to 4 for
        // animation 3, column 1 for animation 4 and column 0 for the rest.
        switch (o->animIndex) {
        case 2:
            if (f == e[5]) {
                Particle_Spawn();
            }
            break;
        case 3:
            for (int v = 2; v <= 4; ++v) {
                if (f == e[v]) {
                    Particle_Spawn();
                }
            }
            break;
        case 4:
            if (f == e[1]) {
                Particle_Spawn();
            }
            break;
        default:
            if (f == e[0]) {
                Particle_Spawn();
            }
            break;
        }
        break;
    }
    default:
        break;
    }
}

// ---- 3. drawing and stepping ------------------------------------------------------------------

} // extern "C"

namespace {

// One particle's commands and its step, with the material and shape lists already resolved.
DisplayCommand* DrawOne(DisplayCommand* cursor, ParticleRecord* r, const uint64_t* words, std::uint64_t material,
                        std::uint64_t shape) {
    DisplayCommand* c = cursor;
    const SceneObject* o = Drawn();
    if (o == nullptr) {
        return c;
    }
    const std::int16_t species = o->species;
    if (auto* matrix = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)))) {
        // The camera-facing rotation, then the scale, then the place: multiplied in floats and
        // converted once, which the fixed-point products only round more often.
        Mtxf inverse{};
        Mtxf_Identity(&inverse);
        if (gSceneDraw.camera != nullptr) {
            Mtxf_InvertRotation(&inverse, &gSceneDraw.camera->view);
        }
        // Species 92 ignores the stored position and is drawn at the current node's origin, so its
        // particle follows the model.
        const Vec3f at = species == 92 ? Origin(0) : r->position;
        const float sx = o->scale.x * r->scale.x * 0.1f;
        const float sy = o->scale.y * r->scale.y * 0.1f;
        const float sz = o->scale.z * r->scale.z * 0.1f;
        Mtxf placed{};
        for (int i = 0; i < 3; ++i) {
            // The place sits in row 3, so points multiply from the left, and scaling after the
            // rotation means scaling columns.
            placed.m[i][0] = inverse.m[i][0] * sx;
            placed.m[i][1] = inverse.m[i][1] * sy;
            placed.m[i][2] = inverse.m[i][2] * sz;
        }
        placed.m[3][0] = at.x;
        placed.m[3][1] = at.y;
        placed.m[3][2] = at.z;
        placed.m[3][3] = 1.0f;
        Mtx_FloatToFixed(placed.m, matrix);
        if (void* resolved = Port_ResolveMatrix(Game::PointerWord(matrix))) {
            Emit(c, 0xDA380002u, Game::PointerWord(resolved));
        }
    }
    Emit(c, Game::kCallList, material);
    const std::int32_t age = r->age;
    // Words 0 and 1 are the material and shape lists, and the eight images follow. Each image
    // lasts two ages: age 5 uses words[4], and ages from 14 on keep the last one.
    const std::uint64_t image = words[2 + std::clamp<std::int32_t>(age / 2, 0, 7)];
    switch (species) {
    case 77:
    case 78:
    case 146:
        Game::PutBlockLoad(c, Game::kLoadI4_32x32, image);
        Emit(c, 0xFA000000u, Game::Rgba(0xFF, 0xFF, 0, Alpha(250 - 3 * age)));
        break;
    case 92: {
        Game::PutBlockLoad(c, Game::kLoadI4_32x32, image);
        const bool alternate = AlternatePalette();
        std::int32_t alpha = o->alpha;
        if (age >= 10) {
            // The fade joins without a jump: at age 10 the factor is 655 - 400 = 255, full
            // strength, and at age 14 it is 95 / 255.
            alpha = o->alpha * (655 - 40 * age) / 255;
        }
        Emit(c, 0xFB000000u, ColorWord(alternate ? 3 : 1, 0));
        Emit(c, 0xFA000000u, ColorWord(alternate ? 2 : 0, Alpha(alpha)));
        break;
    }
    case 134:
    case 144:
        Game::PutBlockLoad(c, Game::kLoadIA16_32x32, image);
        // Rises through 180, 200, 220 and 240 at ages 0 to 3. From age 4 the value is negative and
        // wraps: 34 - 40 = -6 gives 250, falling by 10 each age to 180 at age 11.
        Emit(c, 0xFA000000u, Game::Rgba(0xFF, 0xFF, 0xFF, age <= 3 ? Alpha(180 + 20 * age) : Alpha(34 - 10 * age)));
        break;
    default:
        Game::PutBlockLoad(c, Game::kLoadI4_32x32, image);
        Emit(c, 0xFA000000u, Game::Rgba(0x0A, 0, 0, Alpha(200 - 13 * age)));
        break;
    }
    Emit(c, Game::kCallList, shape);
    Emit(c, 0xD8380002u, 64);
    const ExpressionRecord* record = gParticleState.record;
    // The step comes after the commands are written, so a new particle is shown once at age 0
    // before it moves.
    if (record != nullptr && record->tickChanged == 1) {
        StepRecord(*r, species, o->scale);
    }
    ++gParticleState.particleCounter;
    return c;
}

std::uint64_t ResolvedList(std::uint64_t word) {
    return Game::PointerWord(Port_ResolveDisplayList(word));
}

} // namespace

extern "C" {

DisplayCommand* Particle_Draw(DisplayCommand* cursor, ParticleRecord* r, const uint64_t* words) {
    return DrawOne(cursor, r, words, ResolvedList(words[0]), ResolvedList(words[1]));
}

DisplayCommand* Particle_DrawAll(DisplayCommand* cursor) {
    DisplayCommand* c = cursor;
    ParticleRecord* block = gParticleState.block;
    if (block == nullptr) {
        return c;
    }
    const std::uint64_t* words = gParticleState.words;
    // Both lists are resolved once here for the whole block; Particle_Draw does it on each call.
    const std::uint64_t material = ResolvedList(words[0]);
    const std::uint64_t shape = ResolvedList(words[1]);
    for (int i = 0; i < PARTICLES_PER_MODEL; ++i) {
        if (block[i].active == 1) {
            c = DrawOne(c, &block[i], words, material, shape);
        }
    }
    return c;
}

// ---- 4. the node callback ---------------------------------------------------------------------

int32_t Particle_OnDrawNode(int32_t event, SceneNode* node) {
    ParticleState& s = gParticleState;
    // The words are refreshed for every event, before the event is tested.
    Port_ReadGameWords10(ModelOverlay_ToHost(node->callbackArg), s.words);
    if (event != 2 || Drawn() == nullptr) {
        return 0;
    }
    s.record = Obj_GetExpressionRecord(Drawn());
    if (s.record == nullptr) {
        return 0;
    }
    const std::uint32_t address = Game::ReadBe32(s.record->particleBlock);
    if (address == 0) {
        s.block = nullptr;
        return 0;
    }
    s.block = static_cast<ParticleRecord*>(ModelOverlay_ToHost(address));
    if (s.block == nullptr) {
        return 0;
    }
    // The first node's list has to hold the particles' commands, the later ones just the end
    // command.
    auto* list = static_cast<DisplayCommand*>(Gfx_AllocDynamic(s.nodeCounter == 0 ? 2560 : 256));
    if (list == nullptr) {
        return 0;
    }
    reinterpret_cast<SceneList*>(node)->list = Game::PointerWord(list);
    // Spawning comes before drawing, so a particle from the first node appears in this draw; one
    // from a later node waits for the next.
    Particle_MaybeSpawn();
    DisplayCommand* c = list;
    if (s.nodeCounter == 0) {
        c = Particle_DrawAll(c);
    }
    Emit(c, Game::kEndList, 0);
    // Counted only when a node got its list. The counter also picks the spawn row for species 109
    // and 110, so it must not move before Particle_MaybeSpawn.
    ++s.nodeCounter;
    return 0;
}

// ---- 5. packing ------------------------------------------------------------------------------------

void Particle_Pack(const ParticleRecord* block, uint8_t* out) {
    std::memset(out, 0, PARTICLE_PACKED_BYTES);
    for (int i = 0; i < PARTICLES_PER_MODEL; ++i) {
        const ParticleRecord& r = block[i];
        std::uint8_t* p = out + 7 * i;
        if (r.active == 0) {
            continue;
        }
        // Bit 7 marks an active record and the low seven bits hold the age: age 5 gives 0x85.
        // Inactive records stay seven zero bytes.
        p[0] = static_cast<std::uint8_t>((r.age & 0x7F) | 0x80);
        const float v[3] = {r.position.x, r.position.y, r.position.z};
        for (int a = 0; a < 3; ++a) {
            // Positions are kept in tenths as 16-bit numbers, low byte first, which covers about
            // -3276.8 to 3276.7. For example -2.5 becomes -25, stored as 0xE7 0xFF.
            const auto n = static_cast<std::uint16_t>(static_cast<std::int32_t>(v[a] * 10.0f));
            p[1 + 2 * a] = static_cast<std::uint8_t>(n);
            p[2 + 2 * a] = static_cast<std::uint8_t>(n >> 8);
        }
    }
}

void Particle_Unpack(ParticleRecord* block, const uint8_t* in, int32_t species) {
    for (int i = 0; i < PARTICLES_PER_MODEL; ++i) {
        ParticleRecord& r = block[i];
        const std::uint8_t* p = in + 7 * i;
        // The velocity is not part of the packed form and stays as the record had it.
        r.active = (p[0] & 0x80) != 0 ? 1 : 0;
        r.age = static_cast<std::int16_t>(p[0] & 0x7F);
        float v[3];
        for (int a = 0; a < 3; ++a) {
            // The cast to 16 bits brings the sign back before dividing: 0xE7 0xFF gives -25 and
            // then -2.5.
            v[a] = static_cast<float>(static_cast<std::int16_t>(p[1 + 2 * a] | p[2 + 2 * a] << 8)) / 10.0f;
        }
        r.position = Vec3f{v[0], v[1], v[2]};
        float s = 1.0f;
        switch (species) {
        case 77:
        case 78:
            // These formulas repeat the starting scale of RuleOf and the growth of StepRecord, so
            // the three must change together. For species 77 at age 10 the result is 0.002 + 0.05
            // = 0.052.
            s = r.age * 0.005f + 0.002f;
            break;
        case 92:
            s = 20.0f;
            break;
        case 109:
        case 110:
            s = r.age * 0.1f + 1.0f;
            break;
        case 134:
        case 144:
            s = Curve(r.age);
            break;
        case 146:
            s = r.age * 0.005f + 0.1f;
            break;
        default:
            break;
        }
        r.scale = Vec3f{s, s, s};
    }
}

} // extern "C"
