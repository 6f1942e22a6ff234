// Vertex-animated mesh effects.
//
//   1. asset cache        2. kinds           3. helpers          4. building
//   5. steps              6. running         7. drawing

#include "game/graphics/MeshEffects.h"

#include "game/core/Arctangent.h"
#include "game/core/EffectPhases.h"
#include "game/graphics/MatrixStack.h"
#include "game/graphics/Objects.h"
#include "game/core/Segments.h"

#include "port/runtime/Lifting.h"

#include "../core/BigEndian.h"
#include "DisplayWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Simulates and draws small meshes whose vertices follow matrices, springs and each other.
// MeshEffect_Init unpacks an eight-word header, and MeshEffect_Rebuild copies the big-endian
// tables into the asset cache, checks them and builds vertices and constraints. MeshEffect_Run
// then prepares the root matrix and lets MeshEffect_Step pick the passes by effect type, while
// MeshEffect_Draw turns the result into vertex data and display commands. A vertex's kind indexes
// gMeshKinds, which decides how it moves. Run and Draw both find their effect through the object's
// expression record, and Draw moves the record's index on, so Run has to come first for the same
// effect.
MeshKindTables gMeshKinds;
// Read through GainAt, by the kind's gain number less one or, for motion 5, by the kind's class.
float gMeshSpringGains[MESH_SPRING_GAINS];
// For each kind, the gMeshExchange entry that a vertex of motion 2 writes; the second table serves
// motion 3.
int16_t gMeshPublishIndexA[MESH_KIND_COUNT];
int16_t gMeshPublishIndexB[MESH_KIND_COUNT];
// The header words that MeshEffect_Run hands to MeshEffect_Init, so they must be filled before an
// effect is first run.
uint32_t gMeshEffectSource[8];
uint64_t gMeshEffectMaterialList;
uint64_t gMeshEffectRestoreList;
// The entry size has to match the 60 bytes that MeshFx_CopyVertex writes.
uint8_t gMeshExchange[MESH_EXCHANGE_ENTRIES][60];
// Entry 0 is the root that MeshEffect_Run rewrites on each run; the others are picked by a kind's
// joint number.
Mtxf gMeshMatrices[MESH_MATRICES];
// Scratch space of MeshEffect_ComputeNormals, cleared at its start, so nothing carries over
// between effects.
MeshAccumulator gMeshAccumulators[MESH_MAX_VERTICES];

namespace {

// Lengths and components below this count as zero, which keeps divisions by a vanishing length out
// of the constraints.
constexpr float kTiny = 1e-4f;
// The neighbour table has no stored length, so this bounds the search for its end marks.
constexpr std::uint32_t kNeighbourScanLimit = 1024;
constexpr std::int16_t kEndOfList = -1;

// ---- 1. asset cache -------------------------------------------------------------------------

struct CacheSlot {
    // A null copy marks the slot as free; address 0 alone does not.
    std::uint32_t address = 0;
    void* copy = nullptr;
};

CacheSlot sSlots[MESH_ASSET_CACHE_SLOTS];
// A full cache grows here rather than dropping a copy: effects must never read console-order
// tables as host order.
std::vector<CacheSlot> sOverflow;

// Only a result above 32 bits is taken as a host pointer. Anything smaller gives null, which
// callers treat as a missing table.
void* PlainHost(std::uint32_t address) {
    const std::uint64_t host = Addr_ToHost(address);
    return host > 0xFFFFFFFFull ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(host)) : nullptr;
}

// ---- 2. kinds --------------------------------------------------------------------------------

std::int32_t KindOf(const std::int16_t* kinds, std::int32_t vertex) {
    // Without a table each vertex is kind 0. Clamping keeps the result a valid index into the
    // gMeshKinds tables, so a stored -1 also becomes 0.
    return kinds != nullptr ? std::clamp<std::int32_t>(kinds[vertex], 0, MESH_KIND_COUNT - 1) : 0;
}

// The first property set wins, so a kind that is both rigid and a spring is placed rigidly. The
// result is the case number used in FollowWith and the motion code stored in constraints.
std::int32_t MotionOfKind(std::int32_t k) {
    const MeshKindTables& t = gMeshKinds;
    if (t.rigid[k] > 0) {
        return 0;
    }
    if (t.gain[k] > 0) {
        return 1;
    }
    if (t.publishA[k] > 0) {
        return 2;
    }
    if (t.publishB[k] > 0) {
        return 3;
    }
    if (t.joint[k] > 0) {
        return 4;
    }
    if (t.special[k] > 0) {
        return 5;
    }
    // With no property set, the kind number itself is the motion: kind 1 acts as motion 1, while a
    // number above 5 falls into FollowWith's default case.
    return t.special2[k] < 1 ? k : 6;
}

// An index outside the table means no pull, which covers the -1 that comes from a gain number of
// 0.
float GainAt(std::int32_t index) {
    return index >= 0 && index < MESH_SPRING_GAINS ? gMeshSpringGains[index] : 0.0f;
}

// ---- 3. helpers ------------------------------------------------------------------------------

Vec3f Transform(const Mtxf& m, const Vec3f& p) {
    Vec3f out{};
    Mtx_TransformPointF(m.m, p.x, p.y, p.z, &out.x, &out.y, &out.z);
    return out;
}

float Tiny0(float v) {
    return std::fabs(v) < kTiny ? 0.0f : v;
}

Vec3f Sub(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.x - b.x, a.y - b.y, a.z - b.z};
}

float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// How far b moves to bring the pair toward its rest length; a compressed pair takes half of it.
bool RelaxShift(const MeshVertex& a, const MeshVertex& b, float rest, float stiffness, Vec3f& shift) {
    const Vec3f d = Sub(a.position, b.position);
    const float length = Length(Vec3f{Tiny0(d.x), Tiny0(d.y), Tiny0(d.z)});
    // Points this close have no usable direction, and the division below would blow up.
    if (length < kTiny) {
        return false;
    }
    // With rest 10 and stiffness 1, a length of 12 gives c = -1/6 and moves b 2 units toward a. A
    // length of 8 gives 0.25, halved to 0.125, and moves b 1 unit away.
    float c = (rest - length) / length * stiffness;
    if (length < rest) {
        c /= 2;
    }
    const Vec3f away = Sub(b.position, a.position);
    shift = Vec3f{c * away.x, c * away.y, c * away.z};
    return true;
}

// Index 0 and indices outside the array both fall back to the root matrix.
const Mtxf& MatrixOf(const Mtxf* matrices, std::int32_t index) {
    return index > 0 && index < MESH_MATRICES ? matrices[index] : matrices[0];
}

// Borrowed pointers into the asset cache. They hold only until an entry is replaced or the cache
// is reset, so each pass fetches them anew instead of keeping them.
struct Tables {
    const std::int16_t* triangles;
    const std::int16_t* neighbours;
    const std::int16_t* kinds;
    const std::int16_t* masters;
    const std::uint8_t* vertices;
};

Tables TablesOf(const MeshEffect* e) {
    return Tables{static_cast<const std::int16_t*>(AssetCache_Get(e->triangles)),
                  static_cast<const std::int16_t*>(AssetCache_Get(e->neighbours)),
                  static_cast<const std::int16_t*>(AssetCache_Get(e->kinds)),
                  static_cast<const std::int16_t*>(AssetCache_Get(e->masters)),
                  static_cast<const std::uint8_t*>(AssetCache_Get(e->vertexTable))};
}

// Several vertices can stand for one point and name the same master. Only the master is simulated;
// the rest copy it at the end of MeshEffect_Step.
bool IsMaster(const Tables& t, std::int32_t v) {
    return t.masters == nullptr || t.masters[v] == v;
}

// The vertices the lift and the integration move: not rigid, with any motion property or a kind
// number other than 0.
bool MovesFreely(std::int32_t k) {
    const MeshKindTables& t = gMeshKinds;
    if (t.rigid[k] > 0) {
        return false;
    }
    // A kind other than 0 moves even with no property set, so only the rigid flag can hold it
    // back.
    return t.gain[k] > 0 || t.publishA[k] > 0 || t.publishB[k] > 0 || t.joint[k] > 0 || t.special[k] > 0 ||
           t.special2[k] != 0 || k != 0;
}

// Counts entries up to and including the end mark of the last vertex's list. For two vertices, the
// entries 1, FFFF, 0, FFFF give 4. A table with too few marks stops at the scan limit.
std::uint32_t NeighbourEntries(const std::uint8_t* table, std::uint32_t vertexCount) {
    std::uint32_t ends = 0;
    std::uint32_t n = 0;
    while (n < kNeighbourScanLimit && ends < vertexCount) {
        if (Game::ReadBe16(table + 2 * n) == 0xFFFF) {
            ++ends;
        }
        ++n;
    }
    return n;
}

// A host-order copy of `count` big-endian i16 values.
std::int16_t* CopyHalves(const std::uint8_t* source, std::uint32_t count) {
    // At least two bytes are requested, so a count of 0 still gives a block where malloc succeeds.
    // The block goes to AssetCache_Put, which later releases it with free, so it must come from
    // malloc.
    auto* copy = static_cast<std::int16_t*>(std::malloc(std::max<std::uint32_t>(count, 1) * 2));
    for (std::uint32_t i = 0; copy != nullptr && i < count; ++i) {
        copy[i] = static_cast<std::int16_t>(Game::ReadBe16(source + 2 * i));
    }
    return copy;
}

void CacheHalves(std::uint32_t address, std::uint32_t count) {
    // When the cache answers with the plain host address there is no copy yet. Testing this first
    // keeps a table from being copied twice.
    if (address == 0 || AssetCache_Get(address) != PlainHost(address)) {
        return;
    }
    if (const auto* source = static_cast<const std::uint8_t*>(PlainHost(address))) {
        AssetCache_Put(address, CopyHalves(source, count));
    }
}

void CacheTables(const MeshEffect* e) {
    const std::uint32_t vc = e->vertexCount;
    // Three vertex indices make up one triangle.
    if (e->triangleCount != 0) {
        CacheHalves(e->triangles, 3u * e->triangleCount);
    }
    CacheHalves(e->kinds, vc);
    CacheHalves(e->masters, vc);
    if (e->neighbours != 0 && AssetCache_Get(e->neighbours) == PlainHost(e->neighbours)) {
        if (const auto* source = static_cast<const std::uint8_t*>(PlainHost(e->neighbours))) {
            // The length has to be counted from the source, still in big-endian order, before it
            // can be copied.
            AssetCache_Put(e->neighbours, CopyHalves(source, NeighbourEntries(source, vc)));
        }
    }
    if (e->vertexTable != 0 && AssetCache_Get(e->vertexTable) == PlainHost(e->vertexTable)) {
        if (const auto* source = static_cast<const std::uint8_t*>(PlainHost(e->vertexTable))) {
            // An entry takes 16 bytes: six 16-bit values that need their byte order changed, then
            // four single bytes that are copied as they are.
            auto* copy = static_cast<std::uint8_t*>(std::malloc(std::max<std::uint32_t>(vc, 1) * 16));
            for (std::uint32_t v = 0; copy != nullptr && v < vc; ++v) {
                for (int h = 0; h < 6; ++h) {
                    const std::uint16_t value = Game::ReadBe16(source + 16 * v + 2 * h);
                    std::memcpy(copy + 16 * v + 2 * h, &value, 2);
                }
                std::memcpy(copy + 16 * v + 12, source + 16 * v + 12, 4);
            }
            AssetCache_Put(e->vertexTable, copy);
        }
    }
}

// Effects of more than ten vertices, or whose tables name a vertex past the count, would write
// past the effect's vertex block: such an effect is refused.
bool TablesFit(const MeshEffect* e, const Tables& t) {
    const std::int32_t vc = e->vertexCount;
    // Triangles and neighbours may be missing under the checks below, but kinds, masters and
    // vertices are read for every vertex and must exist.
    if (vc > MESH_MAX_VERTICES || t.kinds == nullptr || t.masters == nullptr || t.vertices == nullptr) {
        return false;
    }
    const auto fits = [vc](std::int16_t v) { return v >= 0 && v < vc; };
    for (std::int32_t v = 0; v < vc; ++v) {
        // The passes index the vertex block with these numbers unchecked, so this test is what
        // keeps their accesses in range.
        if (!fits(t.masters[v])) {
            return false;
        }
    }
    if (e->triangleCount != 0) {
        if (t.triangles == nullptr) {
            return false;
        }
        for (std::int32_t i = 0; i < 3 * e->triangleCount; ++i) {
            if (!fits(t.triangles[i])) {
                return false;
            }
        }
    }
    // There must be one end mark per vertex within the scan limit. The list walks in
    // MeshEffect_BuildVertices and MeshEffect_BuildConstraints stop at nothing else.
    if (t.neighbours != nullptr) {
        std::int32_t ends = 0;
        for (std::uint32_t i = 0; ends < vc && i < kNeighbourScanLimit; ++i) {
            if (t.neighbours[i] == kEndOfList) {
                ++ends;
            } else if (!fits(t.neighbours[i])) {
                return false;
            }
        }
        if (ends < vc) {
            return false;
        }
    }
    return true;
}

std::int32_t EffectClassOf(const Tables& t, std::int32_t v) {
    return gMeshKinds.cls[KindOf(t.kinds, v)];
}

// Bit 0x80 switches a link off: 5 is a link, while 0 and 0x85 are none.
bool LinkIsNone(std::int32_t link) {
    return link == 0 || (link & 0x80) != 0;
}

// ---- 6. running --------------------------------------------------------------------------------

MeshEffect* CurrentEffect(ExpressionRecord** recordOut) {
    const SceneObject* o = gSceneDraw.object;
    ExpressionRecord* record = o != nullptr ? Obj_GetExpressionRecord(o) : nullptr;
    *recordOut = record;
    // The record has been handed out by now even when no effect follows, because MeshEffect_Draw
    // still needs it to move the index on. Indices 0 to 2 are valid.
    if (record == nullptr || record->effectIndex >= 3) {
        return nullptr;
    }
    // The record keeps the effect's address in big-endian order, and an address of 0 means the
    // place is empty.
    const std::uint32_t address = Game::ReadBe32(record->meshEffects[record->effectIndex]);
    return address != 0 ? static_cast<MeshEffect*>(PlainHost(address)) : nullptr;
}

// Static storage, because display commands keep the address after this function has returned.
const FixedMatrix* IdentityFixed() {
    static const FixedMatrix identity = [] {
        FixedMatrix m{};
        Mtx_Identity(&m);
        return m;
    }();
    return &identity;
}

// Undoes the factor 10 that MeshEffect_WriteVertices puts into the positions.
const FixedMatrix* VertexScaleFixed() {
    static const FixedMatrix scale = [] {
        FixedMatrix m{};
        Mtx_Scale(&m, 0.1f, 0.1f, 0.1f);
        return m;
    }();
    return &scale;
}

// A matrix that cannot be resolved adds no command, and the cursor then stays where it is.
void PutResolvedMatrix(DisplayCommand*& c, std::uint64_t w0, const FixedMatrix* m) {
    if (void* resolved = Port_ResolveMatrix(Game::PointerWord(m))) {
        Gfx_Put(&c, w0, Game::PointerWord(resolved));
    }
}

void PutCall(DisplayCommand*& c, std::uint64_t list) {
    Gfx_Put(&c, Game::kCallList, Game::PointerWord(Port_ResolveDisplayList(list)));
}

} // namespace

extern "C" {

// ---- 1. asset cache -------------------------------------------------------------------------

void* AssetCache_Get(uint32_t address) {
    // Copies come first, in the slots and then in the overflow. The last resort is the original
    // data, still in big-endian order, so tables have to be cached before they are read as host
    // values.
    for (const CacheSlot& s : sSlots) {
        if (s.copy != nullptr && s.address == address) {
            return s.copy;
        }
    }
    for (const CacheSlot& s : sOverflow) {
        if (s.address == address) {
            return s.copy;
        }
    }
    return PlainHost(address);
}

// Takes ownership of the copy. An older copy for the same address is freed, which ends pointers
// handed out for it, unless the same pointer is put again.
void AssetCache_Put(uint32_t address, void* copy) {
    for (CacheSlot& s : sSlots) {
        if (s.copy == nullptr || s.address == address) {
            if (s.copy != nullptr && s.copy != copy) {
                std::free(s.copy);
            }
            s = CacheSlot{address, copy};
            return;
        }
    }
    for (CacheSlot& s : sOverflow) {
        if (s.address == address) {
            if (s.copy != copy) {
                std::free(s.copy);
            }
            s.copy = copy;
            return;
        }
    }
    // Reached only when no slot is free and the address is new, so the overflow gains no second
    // entry for an address.
    sOverflow.push_back(CacheSlot{address, copy});
}

void AssetCache_ResetForTests(void) {
    for (CacheSlot& s : sSlots) {
        // Empty slots pass null to free, which does nothing.
        std::free(s.copy);
        s = CacheSlot{};
    }
    for (CacheSlot& s : sOverflow) {
        std::free(s.copy);
    }
    sOverflow.clear();
}

// ---- 2. kinds ------------------------------------------------------------------------------------

int32_t MeshKind_GetClass(const int16_t* kinds, int32_t vertex) {
    return gMeshKinds.cls[KindOf(kinds, vertex)];
}

int32_t MeshKind_GetLinkId(const int16_t* kinds, int32_t vertex) {
    // Switched-off links read as 0, so callers need to test one value only.
    const std::int32_t link = gMeshKinds.link[KindOf(kinds, vertex)];
    return LinkIsNone(link) ? 0 : link;
}

int32_t MeshKind_GetGainIndex(const int16_t* kinds, int32_t vertex) {
    // Gain numbers are stored from 1, with 0 for none, so the result is a table index or -1.
    return gMeshKinds.gain[KindOf(kinds, vertex)] - 1;
}

int32_t MeshKind_GetPublishA(const int16_t* kinds, int32_t vertex) {
    return gMeshKinds.publishA[KindOf(kinds, vertex)];
}

int32_t MeshKind_GetPublishB(const int16_t* kinds, int32_t vertex) {
    return gMeshKinds.publishB[KindOf(kinds, vertex)];
}

int32_t MeshKind_GetJoint(const int16_t* kinds, int32_t vertex) {
    return gMeshKinds.joint[KindOf(kinds, vertex)];
}

int32_t MeshKind_GetSpecial(const int16_t* kinds, int32_t vertex) {
    return gMeshKinds.special[KindOf(kinds, vertex)];
}

int32_t MeshKind_GetMotion(const int16_t* kinds, int32_t vertex) {
    return MotionOfKind(KindOf(kinds, vertex));
}

// ---- 3. helpers ----------------------------------------------------------------------------------

void Mtxf_InvertRotation(Mtxf* out, const Mtxf* m) {
    // Built in a local so that out and m may be the same matrix.
    Mtxf r{};
    for (int i = 0; i < 3; ++i) {
        // Dividing the transpose by the squared row length also undoes an even scale: for a scale
        // of 2 the square is 4, and a diagonal 2 becomes 0.5. An all-zero row divides by 1
        // instead. The translation is dropped.
        const float sq = m->m[i][0] * m->m[i][0] + m->m[i][1] * m->m[i][1] + m->m[i][2] * m->m[i][2];
        const float d = sq != 0.0f ? sq : 1.0f;
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = m->m[j][i] / d;
        }
    }
    r.m[3][3] = 1.0f;
    *out = r;
}

// The scale of an axis is the length of its row, so a row of 0, 3, 4 gives 5. Signs are lost: a
// mirrored axis reads as positive.
void Mtxf_GetScale(const Mtxf* m, Vec3f* out) {
    out->x = std::sqrt(m->m[0][0] * m->m[0][0] + m->m[0][1] * m->m[0][1] + m->m[0][2] * m->m[0][2]);
    out->y = std::sqrt(m->m[1][0] * m->m[1][0] + m->m[1][1] * m->m[1][1] + m->m[1][2] * m->m[1][2]);
    out->z = std::sqrt(m->m[2][0] * m->m[2][0] + m->m[2][1] * m->m[2][1] + m->m[2][2] * m->m[2][2]);
}

// Keeps the row lengths on the diagonal and the translation, so the mesh still has its size and
// place but no turn. All reads from m happen before it is overwritten.
void Mtxf_StripRotation(Mtxf* m) {
    Vec3f s{};
    Mtxf_GetScale(m, &s);
    Mtxf r{};
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    r.m[3][0] = m->m[3][0];
    r.m[3][1] = m->m[3][1];
    r.m[3][2] = m->m[3][2];
    r.m[3][3] = 1.0f;
    *m = r;
}

// Multiplies in the transposed rotation part of the view, weighted by the view's row lengths. For
// a view without scale that is the inverse rotation. The view's translation takes no part, and
// without a camera the matrix stays as it was.
void Mtxf_ApplyCameraInverse(Mtxf* m) {
    const SceneCamera* camera = gSceneDraw.camera;
    if (camera == nullptr) {
        return;
    }
    const Mtxf& v = camera->view;
    Vec3f lengths{};
    Mtxf_GetScale(&v, &lengths);
    const float l[3] = {lengths.x, lengths.y, lengths.z};
    Mtxf c{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            c.m[i][j] = v.m[j][i] * l[i];
        }
    }
    c.m[3][3] = 1.0f;
    // The product goes to a local because m is also one of its inputs.
    Mtxf out{};
    Mtxf_Multiply(&out, &c, m);
    *m = out;
}

void Mtx_AimFromTo(FixedMatrix* out, float fromX, float fromY, float fromZ, float toX, float toY, float toZ) {
    const float dx = toX - fromX;
    const float dy = toY - fromY;
    const float dz = toZ - fromZ;
    const float horizontal = std::sqrt(dx * dx + dz * dz);
    // Math_Atan2S gives a 16-bit angle, turned into the degrees that Mtx_Rotate is given.
    const float yaw = static_cast<float>(Math_Atan2S(dx, -dz)) * 360.0f / 65535.0f;
    const float pitch = static_cast<float>(Math_Atan2S(horizontal, -dy)) * 360.0f / 65535.0f;
    FixedMatrix t{};
    FixedMatrix ry{};
    FixedMatrix rx{};
    Mtx_Translate(&t, fromX, fromY, fromZ);
    Mtx_Rotate(&ry, yaw, 0.0f, -1.0f, 0.0f);
    Mtx_Rotate(&rx, pitch, 1.0f, 0.0f, 0.0f);
    FixedMatrix a{};
    // Translation is joined to yaw first and pitch to that product. Matrix products do not
    // commute, so swapping the two calls would aim elsewhere.
    Mtx_Mul(&ry, &t, &a);
    Mtx_Mul(&rx, &a, out);
}

// Packs sixteen selector bytes into the two command words, so b must hold 16 entries. Each is
// masked to its field width: a value too large loses its upper bits instead of spilling into its
// neighbour. A b[0] of 3 adds 0x300000 to the first word.
void Gfx_MakeCombine(DisplayCommand* command, const uint8_t* b) {
    command->w0 = 0xFC000000u | (b[0] & 0xFu) << 20 | (b[2] & 0x1Fu) << 15 | (b[4] & 7u) << 12 | (b[6] & 7u) << 9 |
                  (b[8] & 0xFu) << 5 | (b[10] & 0x1Fu);
    command->w1 = (b[1] & 0xFu) << 28 | (b[9] & 0xFu) << 24 | (b[12] & 7u) << 21 | (b[14] & 7u) << 18 |
                  (b[3] & 7u) << 15 | (b[5] & 7u) << 12 | (b[7] & 7u) << 9 | (b[11] & 7u) << 6 | (b[13] & 7u) << 3 |
                  (b[15] & 7u);
}

// Velocity is left alone, so a vertex that is also integrated still drifts by what it has stored.
void MeshFx_PlaceRigid(const Mtxf* matrix, MeshVertex* vertex) {
    vertex->position = Transform(*matrix, vertex->rest);
}

// Closes the share `gain` of the distance at once and adds half of that move to the velocity. With
// target 10, position 0 and gain 0.5, the position becomes 5 and the velocity grows by 2.5.
void MeshFx_SpringStep(const Mtxf* matrix, MeshVertex* vertex, float gain) {
    const Vec3f target = Transform(*matrix, vertex->rest);
    const Vec3f d{gain * (target.x - vertex->position.x), gain * (target.y - vertex->position.y),
                  gain * (target.z - vertex->position.z)};
    vertex->position = Vec3f{vertex->position.x + d.x, vertex->position.y + d.y, vertex->position.z + d.z};
    vertex->velocity = Vec3f{vertex->velocity.x + d.x / 2, vertex->velocity.y + d.y / 2, vertex->velocity.z + d.z / 2};
}

// Only the velocity changes here, so the pull shows once MeshEffect_Integrate runs. With target
// 10, position 0 and gain 0.5, the velocity grows by 5.
void MeshFx_SpringForce(const Mtxf* matrix, MeshVertex* vertex, float gain) {
    const Vec3f target = Transform(*matrix, vertex->rest);
    vertex->velocity.x += gain * (target.x - vertex->position.x);
    vertex->velocity.y += gain * (target.y - vertex->position.y);
    vertex->velocity.z += gain * (target.z - vertex->position.z);
}

// Copies the 60 bytes from `rest` onward as one block, so the member order of MeshVertex from
// there on is part of the exchange format.
void MeshFx_CopyVertex(const MeshVertex* from, void* to) {
    std::memcpy(to, &from->rest, 60);
}

// Drops tiny components just as RelaxShift does, so the rest lengths measured here agree with the
// lengths compared later.
float MeshFx_Distance(const MeshVertex* a, const MeshVertex* b) {
    const Vec3f d = Sub(a->position, b->position);
    return Length(Vec3f{Tiny0(d.x), Tiny0(d.y), Tiny0(d.z)});
}

// Only b moves; a acts as the anchor. Coincident points are left where they are.
void MeshFx_RelaxPair(MeshVertex* a, MeshVertex* b, float rest, float stiffness) {
    Vec3f shift{};
    if (RelaxShift(*a, *b, rest, stiffness, shift)) {
        b->position = Vec3f{b->position.x + shift.x, b->position.y + shift.y, b->position.z + shift.z};
    }
}

// Adds the shift to the velocity as well, so the correction carries on into the next integration.
// Tiny coordinates of b are cleared first, even when no shift follows.
void MeshFx_RelaxPairVel(MeshVertex* a, MeshVertex* b, float rest, float stiffness) {
    b->position = Vec3f{Tiny0(b->position.x), Tiny0(b->position.y), Tiny0(b->position.z)};
    Vec3f shift{};
    if (RelaxShift(*a, *b, rest, stiffness, shift)) {
        b->position = Vec3f{b->position.x + shift.x, b->position.y + shift.y, b->position.z + shift.z};
        b->velocity = Vec3f{b->velocity.x + shift.x, b->velocity.y + shift.y, b->velocity.z + shift.z};
    }
}

// ---- 4. building ---------------------------------------------------------------------------------

int32_t MeshEffect_Init(MeshEffect* e, MeshAccumulator* /*accumulators: the module's own*/, Mtxf* matrices,
                        const uint32_t* source, const Mtxf* restMatrix) {
    // The header can arrive in host order or as big-endian data; the recorded scalar size of 4
    // tells that its words can be read directly.
    const bool hostOrder = Port_DataScalarSize(source) == 4;
    std::uint32_t w[8];
    for (int i = 0; i < 8; ++i) {
        w[i] = hostOrder ? source[i] : Game::ReadBe32(source + i);
    }
    // Two 16-bit fields share a word, upper half first: 0x0003000A gives type 3 and second 10. The
    // counts in the next word are split in the same way.
    e->type = static_cast<std::uint16_t>(w[0] >> 16);
    e->second = static_cast<std::uint16_t>(w[0]);
    e->vertexCount = static_cast<std::uint16_t>(w[1] >> 16);
    e->triangleCount = static_cast<std::uint16_t>(w[1]);
    e->triangles = w[2];
    e->neighbours = w[3];
    e->kinds = w[4];
    e->masters = w[5];
    e->vertexTable = w[6];
    e->displayList = w[7];
    return MeshEffect_Rebuild(e, matrices, restMatrix);
}

int32_t MeshEffect_Rebuild(MeshEffect* e, Mtxf* matrices, const Mtxf* restMatrix) {
    // Cleared first, so each early return leaves the effect marked as not built and
    // MeshEffect_Draw skips it.
    e->built = 0;
    if (e->vertexCount > MESH_MAX_VERTICES) {
        return 0;
    }
    // The kinds table stands for the whole set: while it has no cached copy, all tables of the
    // effect go through caching.
    if (e->kinds != 0 && AssetCache_Get(e->kinds) == PlainHost(e->kinds)) {
        CacheTables(e);
    }
    if (!TablesFit(e, TablesOf(e))) {
        return 0;
    }
    e->built = 1;
    MeshEffect_BuildVertices(e, matrices, restMatrix);
    // Has to follow the vertices, since it uses their order, list starts and placed positions.
    MeshEffect_BuildConstraints(e);
    return 1;
}

void MeshEffect_BuildVertices(MeshEffect* e, const Mtxf* matrices, const Mtxf* restMatrix) {
    const Tables t = TablesOf(e);
    const std::int32_t vc = e->vertexCount;
    for (std::int32_t v = 0; v < vc; ++v) {
        MeshVertex& x = e->vertices[v];
        const std::uint8_t* entry = t.vertices + 16 * v;
        std::int16_t h[6];
        std::memcpy(h, entry, sizeof h);
        const Vec3f p{static_cast<float>(h[0]), static_cast<float>(h[1]), static_cast<float>(h[2])};
        x.rest = restMatrix != nullptr ? Transform(*restMatrix, p) : p;
        // The normal bytes are signed, so 0xFF reads as -1 and not as 255.
        x.normal = Vec3f{static_cast<float>(static_cast<std::int8_t>(entry[12])),
                         static_cast<float>(static_cast<std::int8_t>(entry[13])),
                         static_cast<float>(static_cast<std::int8_t>(entry[14]))};
        x.s = h[4];
        x.t = h[5];
        x.alpha = entry[15];
        x.velocity = Vec3f{};
        x.hold = 0;
        x.count = 0;
    }
    // Positions come from the rest points, so these must all be set by now.
    MeshEffect_PlaceVertices(e, matrices);
    std::int32_t slot = 0;
    // Lists the vertices by rising class and, within a class, by number: classes 1, 0, 1 give the
    // order 1, 0, 2. The constraints are made in this order and so run from low classes to high
    // ones.
    for (std::int32_t cls = 0; cls < MESH_CLASS_COUNT; ++cls) {
        for (std::int32_t v = 0; v < vc; ++v) {
            if (EffectClassOf(t, v) == cls) {
                e->vertices[slot++].order = static_cast<std::int16_t>(v);
            }
        }
    }
    // A vertex whose class lies outside the range gets no place in the order, and the slots left
    // over are marked empty.
    for (; slot < vc; ++slot) {
        e->vertices[slot].order = kEndOfList;
    }
    std::int32_t entry = 0;
    for (std::int32_t v = 0; v < vc; ++v) {
        // Each list begins right after the end mark of the one before. The entries 1, -1, 0, -1
        // give starts 0 and 2.
        e->vertices[v].listStart = static_cast<std::int16_t>(t.neighbours != nullptr ? entry : kEndOfList);
        if (t.neighbours != nullptr) {
            while (t.neighbours[entry] != kEndOfList) {
                ++entry;
            }
            ++entry;
        }
    }
    for (std::int32_t s = 0; s < vc; ++s) {
        const std::int16_t v = e->vertices[s].order;
        // Indexed by slot, not by vertex: it repeats the list start of the vertex that stands in
        // this slot.
        e->vertices[s].orderListStart = v >= 0 ? e->vertices[v].listStart : kEndOfList;
    }
}

void MeshEffect_PlaceVertices(MeshEffect* e, const Mtxf* matrices) {
    const Tables t = TablesOf(e);
    for (std::int32_t v = 0; v < e->vertexCount; ++v) {
        MeshVertex& x = e->vertices[v];
        const std::int32_t k = KindOf(t.kinds, v);
        // Only motion 4 follows its joint's matrix; every other vertex starts from the root.
        const Mtxf& m = MotionOfKind(k) == 4 ? MatrixOf(matrices, gMeshKinds.joint[k]) : matrices[0];
        x.position = Transform(m, x.rest);
        // Clearing the velocity keeps motion from before the placing out of the next step.
        x.velocity = Vec3f{};
    }
}

void MeshEffect_BuildConstraints(MeshEffect* e) {
    const Tables t = TablesOf(e);
    const std::int32_t vc = e->vertexCount;
    // With no vertices there is not even a slot for the end mark.
    if (vc == 0) {
        return;
    }
    // The list and its end share the vertex slots.
    const std::int32_t capacity = vc - 1;
    // Counts the constraints stored so far. They sit in the vertex slots merely for space: the one
    // in slot n need not concern vertex n.
    std::int32_t n = 0;
    for (std::int32_t s = 0; s < vc && t.neighbours != nullptr; ++s) {
        const std::int16_t v = e->vertices[s].order;
        if (v < 0) {
            continue;
        }
        const std::int32_t kv = KindOf(t.kinds, v);
        const std::int32_t link = gMeshKinds.link[kv];
        for (std::int32_t i = e->vertices[v].listStart; t.neighbours[i] != kEndOfList; ++i) {
            // Neighbours are replaced by their masters, as only masters are simulated.
            const std::int16_t u = t.masters[t.neighbours[i]];
            const std::int32_t ku = KindOf(t.kinds, u);
            // The strict class comparison keeps a pair in one direction only, with the lower class
            // as the anchor a. For classes 0 and 1 that share link 5, the pair is stored from 0 to
            // 1 and rejected from 1 to 0. Pairs beyond the capacity are dropped.
            if (gMeshKinds.cls[kv] < gMeshKinds.cls[ku] && !LinkIsNone(link) && link == gMeshKinds.link[ku] &&
                n < capacity) {
                e->vertices[n].constraint = MeshConstraint{v,
                                                           u,
                                                           static_cast<std::int16_t>(MotionOfKind(kv)),
                                                           static_cast<std::int16_t>(MotionOfKind(ku)),
                                                           MeshFx_Distance(&e->vertices[v], &e->vertices[u])};
                ++n;
            }
        }
    }
    // Relax stops at this negative index. With four vertices at most three constraints are stored,
    // which leaves the last slot for it.
    e->vertices[n].constraint = MeshConstraint{kEndOfList, kEndOfList, 0, 0, -1.0f};
}

// ---- 5. steps ------------------------------------------------------------------------------------

static void FollowWith(MeshEffect* e, const Mtxf* matrices, bool alt) {
    const Tables t = TablesOf(e);
    for (std::int32_t v = 0; v < e->vertexCount; ++v) {
        // Other vertices take their master's position at the end of the step.
        if (!IsMaster(t, v)) {
            continue;
        }
        MeshVertex& x = e->vertices[v];
        const std::int32_t k = KindOf(t.kinds, v);
        switch (MotionOfKind(k)) {
        case 0:
            MeshFx_PlaceRigid(&matrices[0], &x);
            break;
        case 1:
            MeshFx_SpringStep(&matrices[0], &x, GainAt(gMeshKinds.gain[k] - 1));
            break;
        case 2:
        case 3: {
            MeshFx_PlaceRigid(&matrices[0], &x);
            const std::int32_t n = MotionOfKind(k) == 2 ? gMeshPublishIndexA[k] : gMeshPublishIndexB[k];
            // The vertex is placed either way; an index outside the exchange table only leaves out
            // the publishing.
            if (n >= 0 && n < MESH_EXCHANGE_ENTRIES) {
                MeshFx_CopyVertex(&x, gMeshExchange[n]);
            }
            break;
        }
        case 4:
            MeshFx_PlaceRigid(&MatrixOf(matrices, gMeshKinds.joint[k]), &x);
            break;
        case 5:
            // The one difference between the two follow passes: motion 5 is pulled toward its rest
            // point here and otherwise left alone. Its gain is picked by class and not by gain
            // number.
            if (alt) {
                MeshFx_SpringForce(&matrices[0], &x, GainAt(gMeshKinds.cls[k]));
            }
            break;
        default:
            break;
        }
    }
}

void MeshEffect_Follow(MeshEffect* e, const Mtxf* matrices) {
    FollowWith(e, matrices, false);
}

void MeshEffect_FollowAlt(MeshEffect* e, const Mtxf* matrices) {
    FollowWith(e, matrices, true);
}

void MeshEffect_ComputeNormals(MeshEffect* e) {
    const Tables t = TablesOf(e);
    const std::int32_t vc = e->vertexCount;
    for (std::int32_t v = 0; v < vc; ++v) {
        gMeshAccumulators[v] = MeshAccumulator{};
    }
    for (std::int32_t i = 0; t.triangles != nullptr && i < e->triangleCount; ++i) {
        std::int32_t idx[3];
        for (int j = 0; j < 3; ++j) {
            // Mapping corners to masters lets triangles on both sides of a texture seam add to the
            // same normal.
            idx[j] = t.masters[t.triangles[3 * i + j]];
        }
        const Vec3f& p0 = e->vertices[idx[0]].position;
        const Vec3f a = Sub(e->vertices[idx[1]].position, p0);
        const Vec3f b = Sub(e->vertices[idx[2]].position, p0);
        Vec3f n{};
        Vec3f_Cross(&n, &a, &b);
        const float length = Length(n);
        // A triangle without area adds a zero vector but still counts, which shortens the average
        // at its corners.
        if (length != 0.0f) {
            // A length of 120 stays inside the signed byte that MeshEffect_WriteVertices stores,
            // and an average of such vectors cannot be longer.
            const float s = 120.0f / length;
            n = Vec3f{n.x * s, n.y * s, n.z * s};
        }
        for (const std::int32_t v : idx) {
            MeshAccumulator& acc = gMeshAccumulators[v];
            acc.x += n.x;
            acc.y += n.y;
            acc.z += n.z;
            ++acc.count;
        }
    }
    for (std::int32_t v = 0; v < vc; ++v) {
        const MeshAccumulator& acc = gMeshAccumulators[v];
        // A vertex that no triangle reached keeps its former normal, and the division by zero is
        // avoided.
        if (acc.count > 0) {
            const auto c = static_cast<float>(acc.count);
            e->vertices[v].normal = Vec3f{acc.x / c, acc.y / c, acc.z / c};
        }
    }
}

void MeshEffect_Gravity(MeshEffect* e, MeshVertex* vertices, float amount) {
    const Tables t = TablesOf(e);
    const MeshKindTables& k = gMeshKinds;
    for (std::int32_t v = 0; v < e->vertexCount; ++v) {
        const std::int32_t kind = KindOf(t.kinds, v);
        // Rigid and spring vertices are already tied to the matrix and get no pull.
        if (!IsMaster(t, v) || k.rigid[kind] > 0 || k.gain[kind] > 0) {
            continue;
        }
        // A kind of 0 or 1 is moved only if one of its properties is set; higher kinds are moved
        // in any case.
        if (k.publishA[kind] > 0 || k.publishB[kind] > 0 || k.joint[kind] > 0 || k.special[kind] > 0 || kind > 1 ||
            k.special2[kind] != 0) {
            // Shifts the position directly, so the pull does not build up in the velocity from
            // step to step.
            vertices[v].position.y += amount;
        }
    }
}

void MeshEffect_Lift(MeshEffect* e, MeshVertex* vertices, float amount) {
    const Tables t = TablesOf(e);
    for (std::int32_t v = 0; v < e->vertexCount; ++v) {
        const std::int32_t kind = KindOf(t.kinds, v);
        if (!IsMaster(t, v) || !MovesFreely(kind)) {
            continue;
        }
        // Value 2 takes a quarter of the lift, so an amount of 160 raises it by 40. Values other
        // than 1 and 2 are not lifted.
        if (gMeshKinds.special2[kind] == 2) {
            vertices[v].position.y += amount / 4;
        } else if (gMeshKinds.special2[kind] == 1) {
            vertices[v].position.y += amount;
        }
    }
}

void MeshEffect_LiftAlt(MeshEffect* e, MeshVertex* vertices, float amount) {
    MeshEffect_Lift(e, vertices, amount);
}

void MeshEffect_Integrate(MeshEffect* e) {
    const Tables t = TablesOf(e);
    for (std::int32_t v = 0; v < e->vertexCount; ++v) {
        MeshVertex& x = e->vertices[v];
        if (IsMaster(t, v) && MovesFreely(KindOf(t.kinds, v))) {
            // Clears the leftovers of the damping, which would otherwise shrink on without
            // reaching zero.
            x.velocity = Vec3f{Tiny0(x.velocity.x), Tiny0(x.velocity.y), Tiny0(x.velocity.z)};
            // The move is shared out over count; with none recorded, the full velocity applies.
            const float n = x.count > 0 ? static_cast<float>(x.count) : 1.0f;
            x.position = Vec3f{x.position.x + x.velocity.x / n, x.position.y + x.velocity.y / n,
                               x.position.z + x.velocity.z / n};
            // Keeps 70 percent: a velocity of 10 moves the vertex 10 now and 7 on the next step.
            // The damping comes after the move, so the current step uses the full value.
            x.velocity = Vec3f{x.velocity.x - x.velocity.x * 0.3f, x.velocity.y - x.velocity.y * 0.3f,
                               x.velocity.z - x.velocity.z * 0.3f};
        }
        // Reset for each vertex, including those that did not move.
        x.count = 0;
    }
}

// Works through the list in place, so later pairs see positions already corrected by earlier ones.
// As the pairs run from low classes to high ones, a pull can travel outward in a single pass.
static void Relax(MeshVertex* vertices, float stiffness, bool withVelocity) {
    for (std::int32_t i = 0; i < MESH_MAX_VERTICES; ++i) {
        const MeshConstraint c = vertices[i].constraint;
        // The end mark fails this test and finishes the pass.
        if (c.a < 0 || c.a >= MESH_MAX_VERTICES || c.b < 0 || c.b >= MESH_MAX_VERTICES) {
            return;
        }
        MeshVertex& a = vertices[c.a];
        MeshVertex& b = vertices[c.b];
        // A pair is skipped when both of its ends are held or rigid (motion code 0).
        if (!((b.hold == 0 && c.codeB != 0) || (a.hold == 0 && c.codeA != 0))) {
            continue;
        }
        if (withVelocity) {
            MeshFx_RelaxPairVel(&a, &b, c.rest, stiffness);
        } else {
            MeshFx_RelaxPair(&a, &b, c.rest, stiffness);
        }
    }
}

void MeshEffect_RelaxConstraints(MeshVertex* vertices, float stiffness) {
    Relax(vertices, stiffness, false);
}

void MeshEffect_RelaxConstraintsVel(MeshVertex* vertices, float stiffness) {
    Relax(vertices, stiffness, true);
}

void MeshEffect_Step(MeshEffect* e, const Mtxf* matrices) {
    MeshVertex* x = e->vertices;
    // The pass order matters: Follow sets the driven vertices before anything else builds on them,
    // and relaxing comes last so that the drawn mesh is close to its rest lengths.
    switch (e->type) {
    case 1:
    case 5:
    case 6:
        MeshEffect_Follow(e, matrices);
        MeshEffect_ComputeNormals(e);
        MeshEffect_Integrate(e);
        break;
    case 2:
    case 4:
        MeshEffect_Follow(e, matrices);
        MeshEffect_Gravity(e, x, -10.0f);
        MeshEffect_ComputeNormals(e);
        MeshEffect_Integrate(e);
        break;
    case 3:
    case 12:
        MeshEffect_Follow(e, matrices);
        MeshEffect_Gravity(e, x, -10.0f);
        MeshEffect_ComputeNormals(e);
        MeshEffect_Integrate(e);
        MeshEffect_RelaxConstraints(x, 0.7f);
        break;
    // Normals are not recomputed for types 10 and 11, which keep those loaded from the vertex
    // table.
    case 10:
        MeshEffect_Follow(e, matrices);
        MeshEffect_Lift(e, x, 160.0f);
        MeshEffect_Integrate(e);
        MeshEffect_RelaxConstraintsVel(x, 1.0f);
        break;
    case 11:
        MeshEffect_Follow(e, matrices);
        MeshEffect_LiftAlt(e, x, 160.0f);
        MeshEffect_Integrate(e);
        MeshEffect_RelaxConstraintsVel(x, 1.0f);
        break;
    // Nothing is integrated here, so stored velocities have no effect on this type.
    case 13:
        MeshEffect_Follow(e, matrices);
        MeshEffect_ComputeNormals(e);
        break;
    case 14:
        MeshEffect_FollowAlt(e, matrices);
        MeshEffect_ComputeNormals(e);
        MeshEffect_Integrate(e);
        MeshEffect_RelaxConstraints(x, 0.7f);
        break;
    default:
        // An unknown type leaves the vertices untouched and skips the copying below as well.
        return;
    }
    const Tables t = TablesOf(e);
    // The copies take position, normal and alpha from their master but keep their own s and t,
    // which lets a texture seam run through a closed surface.
    for (std::int32_t v = 0; v < e->vertexCount; ++v) {
        const std::int32_t m = t.masters[v];
        if (m != v) {
            x[v].position = x[m].position;
            x[v].normal = x[m].normal;
            x[v].alpha = x[m].alpha;
        }
    }
}

// ---- 6. running --------------------------------------------------------------------------------

void MeshEffect_Run(void) {
    ExpressionRecord* record = nullptr;
    MeshEffect* e = CurrentEffect(&record);
    const Mtxf* top = MatrixStack_GetRelative(0);
    if (e == nullptr || top == nullptr) {
        return;
    }
    // Works on a copy, so the matrix stack keeps its top.
    Mtxf root = *top;
    // The model's own turn goes first, then the view's rotation is undone; scale and place have to
    // be read before the camera matrix is mixed in.
    Mtxf_StripRotation(&root);
    Mtxf_ApplyCameraInverse(&root);
    gMeshMatrices[0] = root;
    // A refused effect has built at 0, so it never reaches the step and goes through
    // initialisation again.
    if (e->initialised != 0 && e->built != 0 && record->tickChanged != 0) {
        MeshEffect_Step(e, gMeshMatrices);
        return;
    }
    // An identity rest matrix, built on first use, leaves the rest points as the table gives them.
    static const Mtxf unit = [] {
        Mtxf m{};
        Mtxf_Identity(&m);
        return m;
    }();
    MeshEffect_Init(e, gMeshAccumulators, gMeshMatrices, gMeshEffectSource, &unit);
    e->initialised = 1;
}

// ---- 7. drawing ----------------------------------------------------------------------------------

void MeshEffect_WriteVertices(const MeshEffect* e, uint8_t* destination) {
    // Leaves the destination unwritten for types beyond the highest one that MeshEffect_Step
    // knows.
    if (e->type > 14) {
        return;
    }
    for (std::int32_t v = 0; v < e->vertexCount && v < MESH_MAX_VERTICES; ++v) {
        const MeshVertex& x = e->vertices[v];
        // Positions are stored in tenths to keep one decimal in 16 bits: 12.34 becomes 123, drawn
        // as 12.3. Values past about 3276 units no longer fit.
        const std::int16_t h[6] = {static_cast<std::int16_t>(static_cast<std::int32_t>(x.position.x * 10.0f)),
                                   static_cast<std::int16_t>(static_cast<std::int32_t>(x.position.y * 10.0f)),
                                   static_cast<std::int16_t>(static_cast<std::int32_t>(x.position.z * 10.0f)),
                                   x.spare,
                                   x.s,
                                   x.t};
        // One vertex takes 16 bytes: the six 16-bit values above, three signed normal bytes and
        // alpha.
        std::uint8_t* out = destination + 16 * v;
        std::memcpy(out, h, sizeof h);
        out[12] = static_cast<std::uint8_t>(static_cast<std::int8_t>(static_cast<std::int32_t>(x.normal.x)));
        out[13] = static_cast<std::uint8_t>(static_cast<std::int8_t>(static_cast<std::int32_t>(x.normal.y)));
        out[14] = static_cast<std::uint8_t>(static_cast<std::int8_t>(static_cast<std::int32_t>(x.normal.z)));
        out[15] = x.alpha;
    }
}

// The commands hold the address of destination, so that block must stay alive until the display
// list has been run.
DisplayCommand* MeshEffect_EmitDraw(DisplayCommand* cursor, const MeshEffect* e, uint8_t* destination) {
    DisplayCommand* c = cursor;
    MeshEffect_WriteVertices(e, destination);
    Gfx_Put(&c, 0xDB060038u, Game::PointerWord(destination));
    // The scale has to be in place before the effect's list is called, or the mesh would appear
    // ten times too large.
    PutResolvedMatrix(c, 0xDA380000u, VertexScaleFixed());
    PutCall(c, e->displayList);
    Gfx_Put(&c, 0xD8380002u, 64);
    return c;
}

DisplayCommand* MeshEffect_DrawMaterial(DisplayCommand* cursor) {
    DisplayCommand* c = cursor;
    const SceneObject* o = gSceneDraw.object;
    // Without an object the defaults lead to the general colours at full alpha.
    const std::int16_t species = o != nullptr ? o->species : -1;
    const std::uint8_t alpha = o != nullptr ? o->alpha : 255;
    PutCall(c, gMeshEffectMaterialList);
    const std::uint32_t prim = species == 126 ? 0xFFFF05FFu : species == 146 ? 0xFFFFFFC8u : 0xFFFFFFFFu;
    Gfx_Put(&c, 0xFA000000u | alpha, prim);
    // For other species the top byte falls by 10 per clock tick, from 180 to 110, and starts
    // again: a clock of 3 gives 180 - 30 = 150. Species 126 and 146 use a fixed value.
    const std::uint32_t env = species == 126 || species == 146
                                  ? 0xFF200000u
                                  : static_cast<std::uint32_t>(0xB4 - 10 * (gEffectClock % 8)) << 24 | 0x200000u;
    Gfx_Put(&c, 0xFB000000u, env);
    return c;
}

DisplayCommand* MeshEffect_Draw(DisplayCommand* cursor) {
    ExpressionRecord* record = nullptr;
    MeshEffect* e = CurrentEffect(&record);
    if (record == nullptr) {
        return cursor;
    }
    DisplayCommand* c = cursor;
    if (e != nullptr && e->built != 0) {
        // Always sized for the largest effect, at 16 bytes a vertex. If no block can be had,
        // nothing is drawn this time, but the index still moves on.
        auto* vertices = static_cast<std::uint8_t*>(Gfx_AllocDynamic(16 * MESH_MAX_VERTICES));
        if (vertices != nullptr) {
            PutResolvedMatrix(c, 0xDA380002u, IdentityFixed());
            c = MeshEffect_DrawMaterial(c);
            c = MeshEffect_EmitDraw(c, e, vertices);
            Gfx_Put(&c, 0xD8380002u, 64);
            PutCall(c, gMeshEffectRestoreList);
        }
    }
    // A refused effect still takes its place in the object's list of effects.
    ++record->effectIndex;
    return c;
}

} // extern "C"
