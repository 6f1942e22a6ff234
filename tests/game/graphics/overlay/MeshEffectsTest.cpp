// Mesh effects from synthetic big-endian mesh tables, stepped with hand-computed positions.

#include "OverlayFixture.h"

#include "game/graphics/MatrixStack.h"
#include "game/graphics/MeshEffects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace KorvaneTest;

namespace {

constexpr std::int16_t kRigid = 10;
constexpr std::int16_t kSpring = 11;
constexpr std::uint32_t kEffectList = 0x0E000300u;

// Source words are put together in host order and stored byte-swapped, which is how a big-endian
// record looks to a little-endian host.
std::uint32_t Be(std::uint32_t v) {
    return __builtin_bswap32(v);
}

// By default one rigid and one spring vertex, ten units apart, each naming the other as neighbour.
struct Mesh {
    std::uint16_t type = 13;
    std::vector<std::uint16_t> kinds = {kRigid, kSpring};
    std::vector<std::uint16_t> masters = {0, 1};
    // One run per vertex, each closed by 0xFFFF: vertex 0 lists 1, vertex 1 lists 0, and vertex
    // 1's run starts at index 2.
    std::vector<std::uint16_t> neighbours = {1, 0xFFFF, 0, 0xFFFF};
    std::vector<std::uint16_t> triangles;
    std::uint16_t vertexCount = 2;
    // x, y, z per vertex
    std::vector<std::int16_t> positions = {10, 0, 0, 0, 0, 0};
};

// A test calls Use to fill the global source record, SetRoot to move the target and Run to step.
// Results are read through mEffect, which points into memory held by mBlob.
class MeshEffects : public ::testing::Test {
  protected:
    MeshEffects() : mModel(mScene, mBlob) {
        std::memset(&gMeshKinds, 0, sizeof gMeshKinds);
        gMeshKinds.rigid[kRigid] = 1;
        // Gains count from one: 1 selects gMeshSpringGains[0], the 0.5 set below.
        gMeshKinds.gain[kSpring] = 1;
        gMeshKinds.cls[kSpring] = 1;
        // Both kinds share link 5; a constraint needs a link that its two ends have in common.
        gMeshKinds.link[kRigid] = 5;
        gMeshKinds.link[kSpring] = 5;
        gMeshSpringGains[0] = 0.5f;
        const std::uint32_t effect = mBlob.Bytes(std::vector<std::uint8_t>(sizeof(MeshEffect), 0));
        mEffect = reinterpret_cast<MeshEffect*>(mBlob.Host(effect));
        mModel.SetMeshEffect(0, effect);
        SetRoot(100);
    }
    // These are globals that outlive the fixture, so cached tables or kind properties left behind
    // would reach the next test.
    ~MeshEffects() override {
        AssetCache_ResetForTests();
        std::memset(&gMeshKinds, 0, sizeof gMeshKinds);
        std::memset(gMeshSpringGains, 0, sizeof gMeshSpringGains);
        std::memset(gMeshEffectSource, 0, sizeof gMeshEffectSource);
    }

    // The source record names fresh tables of the mesh.
    void Use(const Mesh& m) {
        std::vector<std::uint8_t> vertices;
        for (std::uint16_t v = 0; v < m.vertexCount; ++v) {
            for (int i = 0; i < 6; ++i) {
                // Only the first three halfwords come from positions. The other three, and
                // coordinates past the end of the vector, are 0; tooMany relies on this, with
                // eleven vertices and two positions.
                const std::int16_t value = i < 3 && 3u * v + i < m.positions.size() ? m.positions[3 * v + i] : 0;
                vertices.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
                vertices.push_back(static_cast<std::uint8_t>(value));
            }
            vertices.insert(vertices.end(), {0, 127, 0, 200});
        }
        const std::uint32_t words[8] = {
            Pair16(m.type, 0),
            Pair16(m.vertexCount, static_cast<std::uint32_t>(m.triangles.size() / 3)),
            m.triangles.empty() ? 0 : mBlob.Halves(m.triangles),
            mBlob.Halves(m.neighbours),
            mBlob.Halves(m.kinds),
            mBlob.Halves(m.masters),
            mBlob.Bytes(vertices),
            kEffectList,
        };
        for (int i = 0; i < 8; ++i) {
            gMeshEffectSource[i] = Be(words[i]);
        }
    }

    // Row 3 holds the translation, so a vertex's target is its model position raised by y: (10, 0,
    // 0) under root 100 gives (10, 100, 0).
    void SetRoot(float y) {
        gMatrixStack.depth = 0;
        Mtxf_Identity(&gMatrixStack.slots[0]);
        gMatrixStack.slots[0].m[3][1] = y;
    }

    void Run(bool tick) {
        mModel.Record().tickChanged = tick ? 1 : 0;
        // Put back to 0 so that each run works on the effect registered at index 0.
        mModel.Record().effectIndex = 0;
        MeshEffect_Run();
    }

    OverlayScene mScene;
    BigEndianBlob mBlob;
    CreatureModel mModel;
    MeshEffect* mEffect = nullptr;
};

} // namespace

TEST_F(MeshEffects, RigidStaysOnTargetAndSpringHalvesItsDistance) {
    Use(Mesh{});
    Run(true); // the first run builds
    ASSERT_EQ(mEffect->built, 1);
    EXPECT_EQ(mEffect->initialised, 1);
    EXPECT_FLOAT_EQ(mEffect->vertices[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(mEffect->vertices[0].position.y, 100.0f);
    EXPECT_FLOAT_EQ(mEffect->vertices[1].position.y, 100.0f);

    SetRoot(200);
    // The spring covers half of the remaining 100, 50 and 25 units, while its velocity grows by a
    // quarter of that distance: 25, 12.5, 6.25.
    const float expectedY[] = {150.0f, 175.0f, 187.5f};
    const float expectedVelocity[] = {25.0f, 37.5f, 43.75f};
    for (int step = 0; step < 3; ++step) {
        Run(true);
        EXPECT_EQ(mEffect->vertices[0].position.y, 200.0f) << step;
        EXPECT_EQ(mEffect->vertices[0].position.x, 10.0f) << step;
        EXPECT_FLOAT_EQ(mEffect->vertices[1].position.y, expectedY[step]) << step;
        EXPECT_FLOAT_EQ(mEffect->vertices[1].velocity.y, expectedVelocity[step]) << step;
    }
}

TEST_F(MeshEffects, ConstraintsJoinLowerToHigherClassesOfOneLink) {
    Use(Mesh{});
    Run(false);
    const MeshConstraint& c = mEffect->vertices[0].constraint;
    EXPECT_EQ(c.a, 0);
    EXPECT_EQ(c.b, 1);
    EXPECT_EQ(c.codeA, 0);
    EXPECT_EQ(c.codeB, 1);
    EXPECT_FLOAT_EQ(c.rest, 10.0f);
    // Vertex 1 also lists vertex 0, but that pair runs from class 1 down to class 0 and yields no
    // second constraint, so this entry holds -1.
    EXPECT_EQ(mEffect->vertices[1].constraint.a, -1);
    EXPECT_EQ(mEffect->vertices[1].constraint.rest, -1.0f);
    EXPECT_EQ(mEffect->vertices[0].order, 0) << "class 0 first";
    EXPECT_EQ(mEffect->vertices[1].listStart, 2);
}

TEST_F(MeshEffects, RelaxMovesTheSecondVertexOfACompressedOrStretchedPair) {
    struct Case {
        float rest;
        float x; // of the second vertex after one pass
    } cases[] = {
        {12.0f, 10.0f + 0.7f * (2.0f / 10.0f) / 2 * 10.0f}, // compressed: half the correction
        {8.0f, 10.0f - 0.7f * (2.0f / 10.0f) * 10.0f},
        {10.0f, 10.0f},
    };
    // The distance is 10. Rest 12 gives 0.7 * 0.2 / 2 * 10 = 0.7 and pushes the vertex out to
    // 10.7; rest 8 gives 1.4 without the halving and pulls it in to 8.6; rest 10 changes nothing.
    for (const Case& c : cases) {
        MeshVertex v[MESH_MAX_VERTICES]{};
        v[1].position = Vec3f{10, 0, 0};
        v[0].constraint = MeshConstraint{0, 1, 1, 1, c.rest};
        v[1].constraint = MeshConstraint{-1, -1, 0, 0, -1.0f};
        MeshEffect_RelaxConstraints(v, 0.7f);
        EXPECT_FLOAT_EQ(v[1].position.x, c.x) << c.rest;
        EXPECT_EQ(v[0].position.x, 0.0f);

        // The velocity variant writes the same correction into velocity, here 0.7, -1.4 and 0. It
        // gets fresh vertices because the call above has already moved v[1].
        MeshVertex w[MESH_MAX_VERTICES]{};
        w[1].position = Vec3f{10, 0, 0};
        w[0].constraint = v[0].constraint;
        w[1].constraint = v[1].constraint;
        MeshEffect_RelaxConstraintsVel(w, 0.7f);
        EXPECT_FLOAT_EQ(w[1].velocity.x, c.x - 10.0f) << c.rest;
    }
    MeshVertex rigid[MESH_MAX_VERTICES]{};
    rigid[1].position = Vec3f{10, 0, 0};
    // Rest 12 against distance 10 would call for a push, but codes of 0 at both ends hold the pair
    // in place.
    rigid[0].constraint = MeshConstraint{0, 1, 0, 0, 12.0f};
    rigid[1].constraint = MeshConstraint{-1, -1, 0, 0, -1.0f};
    MeshEffect_RelaxConstraints(rigid, 0.7f);
    EXPECT_EQ(rigid[1].position.x, 10.0f) << "two class-0 ends stay";
}

TEST_F(MeshEffects, WithTheClockStoppedTheEffectIsRebuiltOnEveryDraw) {
    Use(Mesh{});
    Run(true);
    SetRoot(200);
    Run(true);
    // The spring has to lag first, or the jump to 200 below would not show a rebuild.
    ASSERT_FLOAT_EQ(mEffect->vertices[1].position.y, 150.0f);
    Run(false);
    EXPECT_FLOAT_EQ(mEffect->vertices[1].position.y, 200.0f);
    EXPECT_EQ(mEffect->vertices[1].velocity.y, 0.0f);
}

TEST_F(MeshEffects, DrawWritesVerticesAndItsCommands) {
    Use(Mesh{});
    Run(true);
    DisplayCommand list[32]{};
    mModel.Record().effectIndex = 0;
    DisplayCommand* end = MeshEffect_Draw(list);
    ASSERT_EQ(end - list, 10);
    // Two matrix pushes (0xDA) are balanced by two pops (0xD8), so the matrix stack is left as it
    // was found.
    const std::uint64_t opcodes[] = {0xDA380002u, 0xDE000000u, 0xFA0000FFu, 0xFB000000u, 0xDB060038u,
                                     0xDA380000u, 0xDE000000u, 0xD8380002u, 0xD8380002u, 0xDE000000u};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list[i].w0, opcodes[i]) << i;
    }
    EXPECT_EQ(list[2].w1, 0xFFFFFFFFu);
    EXPECT_EQ(list[3].w1, 0xB4200000u) << "clock 0";
    // The segment command carries the host address of the written vertices. Positions are stored
    // times ten: 10 becomes 100 and 100 becomes 1000.
    const auto* v = reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(list[4].w1));
    EXPECT_EQ(v[0].x, 100);
    EXPECT_EQ(v[0].y, 1000);
    EXPECT_EQ(v[1].x, 0);
    EXPECT_EQ(v[0].g, 127) << "normal y";
    EXPECT_EQ(v[0].a, 200);
    EXPECT_EQ(mModel.Record().effectIndex, 1);
}

TEST_F(MeshEffects, RefusedEffectsDrawNothingButTakeTheirPlace) {
    // Each mesh breaks one rule: too many vertices, or a master, neighbour or triangle index
    // beyond the vertex count. The other tables of tooMany are lengthened with it, so that the
    // count alone is wrong.
    Mesh tooMany;
    tooMany.vertexCount = 11;
    tooMany.kinds.assign(11, kRigid);
    tooMany.masters = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    tooMany.neighbours.assign(11, 0xFFFF);
    Mesh badMaster;
    badMaster.masters = {0, 5};
    Mesh badNeighbour;
    badNeighbour.neighbours = {9, 0xFFFF, 0xFFFF};
    Mesh badTriangle;
    badTriangle.triangles = {0, 1, 2};
    const Mesh cases[] = {tooMany, badMaster, badNeighbour, badTriangle};
    for (const Mesh& m : cases) {
        // Cached tables or a built effect from the case before would hide a refusal.
        AssetCache_ResetForTests();
        std::memset(static_cast<void*>(mEffect), 0, sizeof *mEffect);
        Use(m);
        Run(true);
        EXPECT_EQ(mEffect->built, 0);
        DisplayCommand list[32]{};
        mModel.Record().effectIndex = 0;
        // The unmoved pointer shows that no command was written, while the index still advances so
        // that later effects keep their numbers.
        EXPECT_EQ(MeshEffect_Draw(list), list);
        EXPECT_EQ(mModel.Record().effectIndex, 1);
        EXPECT_EQ(mEffect->vertices[0].position.x, 0.0f) << "no vertices";
    }
}

TEST_F(MeshEffects, AFullCacheGrowsSoTablesStayInHostOrder) {
    // Distinct keys take every slot before the mesh tables are needed. Read unswapped, x = 10
    // (0x000A) would be 0x0A00, which is 2560.
    for (std::uint32_t i = 0; i < MESH_ASSET_CACHE_SLOTS; ++i) {
        AssetCache_Put(0x0D000000u + 16 * i, std::malloc(4));
    }
    Use(Mesh{});
    Run(true);
    ASSERT_EQ(mEffect->built, 1);
    EXPECT_FLOAT_EQ(mEffect->vertices[0].position.x, 10.0f) << "a console-order table would read 2560";
    for (std::uint32_t i = 0; i < MESH_ASSET_CACHE_SLOTS; ++i) {
        EXPECT_NE(AssetCache_Get(0x0D000000u + 16 * i), nullptr);
    }
}

TEST(MeshKinds, MotionByProperty) {
    std::memset(&gMeshKinds, 0, sizeof gMeshKinds);
    gMeshKinds.rigid[20] = 1;
    gMeshKinds.gain[20] = 1;
    gMeshKinds.gain[21] = 3;
    gMeshKinds.publishB[22] = 1;
    gMeshKinds.joint[23] = 2;
    gMeshKinds.special2[24] = 1;
    const std::int16_t kinds[] = {20, 21, 22, 23, 24, 25};
    // Kind 20 has both rigid and gain and comes out as 0, so rigid wins; kind 25 has no property
    // and comes back as its own number.
    const std::int32_t motion[] = {0, 1, 3, 4, 6, 25};
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(MeshKind_GetMotion(kinds, v), motion[v]) << v;
    }
    EXPECT_EQ(MeshKind_GetGainIndex(kinds, 1), 2);
    gMeshKinds.link[25] = 0x80;
    EXPECT_EQ(MeshKind_GetLinkId(kinds, 5), 0) << "bit 7: no link";
    std::memset(&gMeshKinds, 0, sizeof gMeshKinds);
}
