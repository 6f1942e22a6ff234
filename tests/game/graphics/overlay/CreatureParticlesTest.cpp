// Creature particles with the deterministic library generator.

#include "OverlayFixture.h"

#include "../../DisplayListReader.h"

#include "game/graphics/CreatureParticles.h"
#include "game/graphics/MatrixStack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace KorvaneTest;

namespace {

class Particles : public ::testing::Test {
  protected:
    explicit Particles(std::int16_t species = 77) : mScene(species, 0x40000), mModel(mScene, mBlob) {
        // The records live in the blob, and mBlock is the host's view of the same memory, so tests
        // can plant particles and read back what the code did to them.
        const std::uint32_t block = mBlob.Bytes(std::vector<std::uint8_t>(PARTICLES_PER_MODEL * sizeof(ParticleRecord), 0));
        mBlock = reinterpret_cast<ParticleRecord*>(mBlob.Host(block));
        mModel.SetParticleBlock(block);
        // Words 0 and 1 are display lists that the particle's drawing calls; the eight after them
        // are images numbered from 0, so the image address in a drawn list tells which frame was
        // picked.
        std::vector<std::uint32_t> words = {0x0E000100u, 0x0E000200u};
        for (std::uint32_t i = 0; i < 8; ++i) {
            words.push_back(0x0A000000u + i);
        }
        SceneNode_InitHeader(&mNode.node, SCENE_LIST);
        mNode.node.callbackArg = mBlob.WordList(words);
        // The object's level lies 10 above its parent's.
        gMatrixStack.depth = 1;
        Mtxf_Identity(&gMatrixStack.slots[0]);
        Mtxf_Identity(&gMatrixStack.slots[1]);
        gMatrixStack.slots[1].m[3][1] = 10.0f;
        // Clearing has to come before the setup call, which stores the object's record block in
        // this state.
        gParticleState = ParticleState{};
        Particle_SetUpObject(&mScene.Object());
    }
    ~Particles() override {
        gParticleState = ParticleState{};
        // These spawn tables are global, so what a test writes into them is zeroed for the next
        // one.
        std::memset(gParticleSpawnIndex, 0, sizeof gParticleSpawnIndex);
        std::memset(gParticleSpawnFrames, 0, sizeof gParticleSpawnFrames);
    }

    // One draw of the object: the per-draw reset, then the node.
    void Draw(bool tick) {
        // With tick false nothing spawns, ages or moves, but living particles are still drawn,
        // which lets a test look at a list for an age it chose.
        mModel.Record().tickChanged = tick ? 1 : 0;
        Particle_ResetDraw(&mScene.Object());
        Particle_OnDrawNode(2, &mNode.node);
    }

    int Active() const {
        int n = 0;
        for (int i = 0; i < PARTICLES_PER_MODEL; ++i) {
            n += mBlock[i].active;
        }
        return n;
    }

    // mModel is built from mScene and mBlob, so it must stay declared after both.
    OverlayScene mScene;
    BigEndianBlob mBlob;
    CreatureModel mModel;
    ParticleRecord* mBlock = nullptr;
    SceneList mNode{};
};

class Species92 : public Particles {
  protected:
    Species92() : Particles(92) {}
};

class Species109 : public Particles {
  protected:
    Species109() : Particles(109) {}
};

} // namespace

TEST_F(Particles, SetUpClearsTheModelsRecords) {
    mBlock[4].active = 1;
    mBlock[4].age = 9;
    Particle_SetUpObject(&mScene.Object());
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(mBlock[4].age, 0);
    EXPECT_EQ(gParticleState.block, mBlock);
}

TEST_F(Particles, SpawnsWhenTheRandomValueIsDivisibleBy7) {
    int spawned = 0;
    int skipped = 0;
    // Tries seeds until both outcomes have been seen; the two checks after the loop fail if one
    // never turned up.
    for (std::uint32_t seed = 1; seed < 200 && (spawned == 0 || skipped == 0); ++seed) {
        Random_LibSetSeed(seed);
        // Looks at the first random value, then seeds again so that the code under test draws the
        // same one. This holds as long as the spawn decision takes the first value after seeding.
        const bool divisible = static_cast<std::int32_t>(Random_LibNext()) % 7 == 0;
        Random_LibSetSeed(seed);
        Particle_SetUpObject(&mScene.Object());
        Draw(true);
        ASSERT_EQ(Active(), divisible ? 1 : 0) << seed;
        (divisible ? spawned : skipped)++;
    }
    EXPECT_GT(spawned, 0);
    EXPECT_GT(skipped, 0);
}

TEST_F(Particles, NothingSpawnsAgesOrMovesWhileTheClockStandsStill) {
    mBlock[0] = ParticleRecord{};
    mBlock[0].active = 1;
    mBlock[0].age = 3;
    mBlock[0].position = Vec3f{1, 2, 3};
    mBlock[0].velocity = Vec3f{0, 1, 0};
    mBlock[0].scale = Vec3f{0.1f, 0.1f, 0.1f};
    for (int i = 0; i < 5; ++i) {
        Draw(false);
    }
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(mBlock[0].age, 3);
    EXPECT_EQ(mBlock[0].position.y, 2.0f);

    Random_LibSetSeed(1);
    Draw(true);
    EXPECT_EQ(mBlock[0].age, 4);
    // 2 + 0.75 + 1.0 = 3.75: the move uses the velocity of 1 from before this step, which drops to
    // 0.9 afterwards.
    EXPECT_FLOAT_EQ(mBlock[0].position.y, 2.0f + 0.75f + 1.0f) << "the rise, then the velocity";
    EXPECT_FLOAT_EQ(mBlock[0].velocity.y, 0.9f);
    EXPECT_FLOAT_EQ(mBlock[0].scale.x, 0.105f);
}

TEST_F(Particles, DrawWritesMatrixMaterialTextureColourShape) {
    mBlock[2].active = 1;
    mBlock[2].age = 5;
    mBlock[2].scale = Vec3f{1, 1, 1};
    Draw(false);
    const std::vector<DisplayCommand> list = ListOf(mNode.list);
    // One matrix, one list call, seven texture commands, the colour, a second call, the matrix pop
    // and the end make 13. The pop must match the matrix at the front, or later nodes would draw
    // in the particle's space.
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0].w0, 0xDA380002u);
    EXPECT_EQ(list[1].w0, 0xDE000000u);
    EXPECT_EQ(list[2], (DisplayCommand{0xFD900000u, 0x0A000002u})) << "image word 2 + age / 2";
    EXPECT_EQ(list[9], (DisplayCommand{0xFA000000u, 0xFFFF00EBu})) << "alpha 250 - 3 x 5";
    EXPECT_EQ(list[10].w0, 0xDE000000u);
    EXPECT_EQ(list[11], (DisplayCommand{0xD8380002u, 64}));
    EXPECT_EQ(list[12].w0, 0xDF000000u);

    // A second particle node of the object this draw spawns but draws nothing.
    SceneList second{};
    SceneNode_InitHeader(&second.node, SCENE_LIST);
    second.node.callbackArg = mNode.node.callbackArg;
    Particle_OnDrawNode(2, &second.node);
    // The single command is the end of the list.
    EXPECT_EQ(ListOf(second.list).size(), 1u);
}

TEST_F(Species92, KeepsAtMostThreeParticlesAlive) {
    int most = 0;
    for (int step = 0; step < 20; ++step) {
        Draw(true);
        most = std::max(most, Active());
    }
    EXPECT_EQ(most, 3);
    // With three alive at most, the first three records are enough, so the others stay untouched.
    for (int i = 3; i < PARTICLES_PER_MODEL; ++i) {
        EXPECT_EQ(mBlock[i].active, 0);
    }
}

TEST_F(Species109, SpawnsUpToThreeInOneStepAtItsFrames) {
    // Row 5 of the frame table is chosen through the index table. The row names frame 12 three
    // times, and each match spawns one particle.
    gParticleSpawnIndex[0] = 5;
    const std::int16_t frames[6] = {1, 2, 12, 12, 12, 3};
    std::memcpy(gParticleSpawnFrames[5], frames, sizeof frames);
    mScene.Object().animIndex = 3;
    mScene.Object().animTime = 12 << 16;
    mModel.Record().tickChanged = 1;
    Particle_ResetDraw(&mScene.Object());
    Particle_MaybeSpawn();
    EXPECT_EQ(Active(), 3);
    // The object's level is at y = 10 and its parent's at 0, so away from the parent means
    // upwards, and the particle starts at 10.
    EXPECT_FLOAT_EQ(mBlock[0].velocity.y, 0.5f) << "speed 0.5 away from the parent level";
    EXPECT_FLOAT_EQ(mBlock[0].position.y, 10.0f);

    Particle_SetUpObject(&mScene.Object());
    mScene.Object().animIndex = 2;
    Particle_MaybeSpawn();
    EXPECT_EQ(Active(), 0) << "animation 2 spawns at value 5 only";
}

TEST(ParticlePacking, RoundTripsAgeActivityAndPosition) {
    ParticleRecord block[PARTICLES_PER_MODEL]{};
    block[1].active = 1;
    block[1].age = 5;
    block[1].position = Vec3f{1.5f, -2.25f, 3.0f};
    std::uint8_t packed[PARTICLE_PACKED_BYTES];
    Particle_Pack(block, packed);
    // Seven bytes for each record. 0x85 is the active bit 0x80 plus age 5; the position follows as
    // little-endian tenths, so 1.5 is 15, and -2.25 is cut to -22, or 0xFFEA.
    const std::uint8_t expected[7] = {0x85, 15, 0, 0xEA, 0xFF, 30, 0};
    EXPECT_EQ(std::memcmp(packed + 7, expected, 7), 0);
    EXPECT_EQ(packed[0], 0);

    ParticleRecord back[PARTICLES_PER_MODEL]{};
    Particle_Unpack(back, packed, 77);
    EXPECT_EQ(back[1].active, 1);
    EXPECT_EQ(back[1].age, 5);
    // The hundredths are lost in packing. The scale is not stored at all but worked out from the
    // age: 5 × 0.005 + 0.002 = 0.027.
    EXPECT_FLOAT_EQ(back[1].position.y, -2.2f);
    EXPECT_FLOAT_EQ(back[1].scale.z, 5 * 0.005f + 0.002f);
    EXPECT_EQ(back[0].active, 0);
}
