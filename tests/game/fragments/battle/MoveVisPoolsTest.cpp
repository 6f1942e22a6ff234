// The ripple grids, spiral swarms, water surface and vortex column, and the programs that drive
// them through the driver's program codes.

#include "MoveVisFixture.h"

#include "game/core/Application.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/MoveVisRibbons.h"
#include "game/fragments/battle/MoveVisRipples.h"
#include "game/fragments/battle/MoveVisSwarms.h"
#include "game/fragments/battle/MoveVisWater.h"

#include <cmath>
#include <string>

namespace KorvaneTest {
namespace {

class MoveVisPools : public MoveVisFixture {
  protected:
    MoveVisPools() {
        // The pools are globals, so they are reset before and after each test.
        MoveVis_ResetPrograms();
        // This 0.01 times the 100 given to the attacker below makes the size of 1.
        gVisSizeFactors[1] = 0.01f;
        mUser->originKind = 100; // an attacker size of 1
    }
    ~MoveVisPools() override {
        gVisSizeFactors[1] = 0.0f;
        MoveVis_ResetPrograms();
        gMoveVisWater = MoveVisWater{};
        gMoveVisVortex = MoveVisVortex{};
    }
    // Sums the flags, which counts spirals as long as active is 0 or 1.
    static int Active(const MoveVisSpiral* pool, int n) {
        int active = 0;
        for (int i = 0; i < n; ++i) {
            active += pool[i].active;
        }
        return active;
    }
};

// Grids 1 and 3 by their fade step; the stage flag restarts the age and the grid ends at age 26.
TEST_F(MoveVisPools, RippleGridsFadeOutAfterTheStageFlag) {
    struct Case {
        void (*start)(int32_t);
        int32_t (*update)(void);
        int grid, limit, fade;
    };
    const Case cases[] = {{&MoveVis_StartRippleGrid1, &MoveVis_UpdateRippleGrid1, 0, 128, 12},
                          {&MoveVis_StartRippleGrid3, &MoveVis_UpdateRippleGrid3, 2, 80, 8}};
    for (const Case& c : cases) {
        // The case before leaves the flag at 1, which would start the fade at once.
        gVisualDriver.stageFlag = 0;
        c.start(1800);
        const MoveVisRippleGrid& g = gMoveVisRipples[c.grid];
        // Thirty updates are enough for the alpha to climb to its limit and stay there.
        for (int i = 0; i < 30; ++i) {
            ASSERT_EQ(c.update(), 0);
        }
        EXPECT_EQ(g.alpha, c.limit);
        gVisualDriver.stageFlag = 1;
        // The update that first sees the flag sets the age to 0 and the lifetime to 25, and leaves
        // the alpha at its limit.
        ASSERT_EQ(c.update(), 0);
        EXPECT_EQ(g.age, 0);
        EXPECT_EQ(g.lifetime, 25);
        int expected = c.limit;
        for (int age = 1; age <= 25; ++age) {
            ASSERT_EQ(c.update(), 0) << c.grid << " " << age;
            // The fade takes ten steps, at ages 16 to 25. Grid 1 goes from 128 down to 8. Grid 3
            // goes from 80 to 8 at age 24 and then straight to 0, because a step is subtracted
            // only while more than one step's worth is left.
            if (age > 15) {
                expected = expected >= c.fade + 1 ? expected - c.fade : 0;
            }
            EXPECT_EQ(g.alpha, expected) << c.grid << " " << age;
        }
        EXPECT_EQ(c.update(), -1) << "the update with age 26";
    }
}

TEST_F(MoveVisPools, RippleGridEndsAfterItsLifetime) {
    Start(MOVEVIS_ROW_RIPPLE1);
    // The row starts the grid with a lifetime of 1800, so update 1800 still succeeds and the next
    // one reports the end.
    for (int age = 1; age <= 1800; ++age) {
        ASSERT_EQ(MoveVis_UpdateRippleGrid1(), 0) << age;
    }
    EXPECT_EQ(MoveVis_UpdateRippleGrid1(), -1);
}

TEST_F(MoveVisPools, RippleGridIsWiderInWidePictures) {
    GameApplication app{};
    app.Port_WideScaleBattleF = [](float x) { return x * 1.45f; };
    Game_InstallApplication(&app);
    MoveVis_StartRippleGrid2(1800);
    // The width is applied when the grid is laid out, so the hook can go right after the start,
    // before the local application ends.
    Game_InstallApplication(nullptr);
    EXPECT_FLOAT_EQ(gMoveVisRipples[1].grid[0].x, -54.0f * 1.45f);
    // Rows run along x in steps of 6.75 and columns along z in steps of 5.25. Row 15 lies at
    // 101.25 - 54 = 47.25 before widening; z is not widened.
    EXPECT_FLOAT_EQ(gMoveVisRipples[1].grid[15 * 16].x, (15 * 6.75f - 54.0f) * 1.45f);
    EXPECT_FLOAT_EQ(gMoveVisRipples[1].grid[15].z, 15 * 5.25f - 42.0f);
}

TEST_F(MoveVisPools, RippleNormalsOfAFlatSheet) {
    MoveVis_StartRippleGrid1(1800);
    struct Case {
        int row, col;
        float y;
    };
    // A corner has one term; a flat edge's two terms cancel and give the upward normal.
    const Case cases[] = {{15, 15, -1.0f}, {0, 0, 1.0f}, {15, 7, 1.0f}, {7, 0, 1.0f}, {7, 7, 1.0f}};
    for (const Case& c : cases) {
        MoveVis_RippleNormal1(c.row, c.col);
        const MoveVisRippleVertex& v = gMoveVisRipples[0].grid[c.row * 16 + c.col];
        EXPECT_FLOAT_EQ(v.nx, 0.0f) << c.row << " " << c.col;
        EXPECT_FLOAT_EQ(v.ny, c.y) << c.row << " " << c.col;
        EXPECT_FLOAT_EQ(v.nz, 0.0f) << c.row << " " << c.col;
    }
}

TEST_F(MoveVisPools, RippleDrawAlternatesItsDiagonals) {
    const MarkedList material(1);
    gMoveVisRippleData.material[0] = material.commands;
    Start(MOVEVIS_ROW_RIPPLE1);
    const std::vector<DisplayCommand> out = Frame();
    // Reset before the first ASSERT, which leaves the test on failure and would keep a global
    // pointing at the local material list.
    gMoveVisRippleData = MoveVisRippleData{};
    // 15 by 15 cells at five commands each make 1125, plus 12 around them.
    ASSERT_EQ(out.size(), 1u + 10u + 15u * 15u * 5u + 1u);
    EXPECT_EQ(out[8], (DisplayCommand{0xDE000000u, material.Address()}));
    EXPECT_EQ(out[10].w0, 0xDA380000u) << "the placement matrix";
    EXPECT_EQ(out[11].w0, 0x01001002u);
    // Vertex numbers are stored doubled. This pair is triangles 1, 2, 0 and 1, 3, 2, which share
    // the diagonal 1-2; the other pattern is 3, 2, 0 and 1, 3, 0, sharing 0-3.
    EXPECT_EQ(out[15], (DisplayCommand{0x06020400u, 0x20604u})) << "cell (0, 0)";
    EXPECT_EQ(out[20], (DisplayCommand{0x06060400u, 0x20600u})) << "cell (0, 1)";
    // A row is 75 commands, so cell (1, 0) sits at 90. The pattern follows the running cell
    // number, so a new row does not start over with the first one.
    EXPECT_EQ(out[15 + 5 * 15], (DisplayCommand{0x06060400u, 0x20600u})) << "cell (1, 0): 15 is odd";
    const GfxVertex* v = gMoveVisRipples[0].vertices;
    ASSERT_NE(v, nullptr);
    EXPECT_GE(v[7 * 16 + 7].g, 110) << "about the normal's height times 120";
    EXPECT_LE(v[7 * 16 + 7].g, 120);
    EXPECT_EQ(v[7 * 16 + 7].a, 10) << "the alpha after one update";
    // Texture s follows the row and t the column, 512 per step: 2560 and 1536 for row 5, column 3.
    EXPECT_EQ(v[5 * 16 + 3].s, 512 * 5);
    EXPECT_EQ(v[5 * 16 + 3].t, 512 * 3);
}

TEST_F(MoveVisPools, PoolTwoHeadTurnsBackAndItsTrailRepeatsIt) {
    MoveVis_ResetSpirals2();
    MoveVis_SpawnSpiral2(1, 2, 3, 150, 100, 0, 50, 0, 10, 0, 0, 0.3f, 2, 13);
    MoveVisSpiral& s = gMoveVisSpirals2[0];
    EXPECT_FLOAT_EQ(s.points[14].x, s.points[0].x) << "all points coincide at spawn";
    std::vector<float> heads;
    std::vector<float> vx;
    for (int step = 0; step < 20; ++step) {
        // Recorded before the update, so heads[i] is the head after i updates. After 20 updates,
        // point 14 shows heads[6].
        heads.push_back(s.points[0].x);
        MoveVis_UpdateSpirals2();
        vx.push_back(s.points[0].vx);
    }
    // The spawn speed of 10 drops by 1.5 per update: 8.5 after the first, below 0 from the
    // seventh, where the head turns back, and 10 - 30 = -20 after the twentieth.
    EXPECT_FLOAT_EQ(vx[0], 8.5f);
    EXPECT_FLOAT_EQ(vx[1], 7.0f);
    EXPECT_FLOAT_EQ(vx[2], 5.5f);
    EXPECT_FLOAT_EQ(vx[19], -20.0f);
    EXPECT_FLOAT_EQ(s.points[14].x, heads[20 - 14]) << "point 14 shows the head of 14 frames before";
    EXPECT_EQ(s.points[14].alpha, 0);
    // Alpha falls along the trail, from 13 * 150 / 15 = 130 at point 1 to 0 at point 14.
    EXPECT_EQ(s.points[1].alpha, 13 * 150 / 15);
}

TEST_F(MoveVisPools, FullPoolTwoDropsTheFifthSpawn) {
    MoveVis_ResetSpirals2();
    for (int i = 0; i < 5; ++i) {
        // The loop counter goes in as the origin's x, which tells the spawns apart.
        MoveVis_SpawnSpiral2(1, 2, 3, 150, 100, static_cast<float>(i), 50, 0, 10, 0, 0, 0.3f, 2, 13);
    }
    EXPECT_EQ(Active(gMoveVisSpirals2, MOVEVIS_SPIRALS2), 4);
    // Slot 3 still holds the fourth spawn, so the fifth was dropped and did not replace one.
    EXPECT_FLOAT_EQ(gMoveVisSpirals2[3].originX, 3.0f);
}

TEST_F(MoveVisPools, SwarmTwoDrawsFromItsSecondFrameAndEndsAtFifty) {
    Start(MOVEVIS_ROW_SWARM2);
    EXPECT_TRUE(Frame().empty()) << "the counter is 1";
    EXPECT_EQ(Active(gMoveVisSpirals2, MOVEVIS_SPIRALS2), 1);
    const std::vector<DisplayCommand> second = Frame();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0].w0, 0xDA380003u);
    Frame();
    EXPECT_EQ(Active(gMoveVisSpirals2, MOVEVIS_SPIRALS2), 3) << "spawns at counters 1 to 3";
    int frames = 3;
    // An empty update slot is how a finished program shows; the bound of 100 keeps a program that
    // never ends from hanging the test.
    while (gVisualDriver.slots.update[0] != nullptr && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 50);
}

TEST_F(MoveVisPools, SwarmThreeSpawnsThriceAndRunsOnWhileSwarmFourEndsAfterFortyNine) {
    Start(MOVEVIS_ROW_SWARM3);
    std::vector<int> spawnedAt;
    for (int counter = 1; counter <= 200; ++counter) {
        // Compares the count around each frame, so a spawn is seen when the number of active
        // spirals rises.
        const int before = Active(gMoveVisSpirals3, MOVEVIS_SPIRALS2);
        Frame();
        if (Active(gMoveVisSpirals3, MOVEVIS_SPIRALS2) > before) {
            spawnedAt.push_back(counter);
        }
    }
    EXPECT_EQ(spawnedAt, (std::vector<int>{4, 8, 12}));
    EXPECT_NE(gVisualDriver.slots.update[0], nullptr) << "never reports the end";
    // Swarm 3 is still running in slot 0, the slot the loop below watches, so it is cleared before
    // swarm 4 starts.
    BattleVis_ClearSlotsOnly();
    Start(MOVEVIS_ROW_SWARM4);
    EXPECT_EQ(Active(gMoveVisSpirals4, MOVEVIS_SPIRALS2), 1) << "spawned by the start";
    int frames = 0;
    while (gVisualDriver.slots.update[0] != nullptr && frames < 100) {
        Frame();
        ++frames;
    }
    // Counts the frame in which the end is reported, after 49 that ran on.
    EXPECT_EQ(frames, 50);
}

TEST_F(MoveVisPools, SwarmFiveSpawnsOnEveryOtherUpdateNeverTheFirst) {
    Start(MOVEVIS_ROW_SWARM5A);
    std::vector<int> active;
    for (int i = 0; i < 6; ++i) {
        Frame();
        active.push_back(Active(gMoveVisSpirals5, MOVEVIS_SPIRALS5));
    }
    // Spawns fall on updates 2, 4 and 6.
    EXPECT_EQ(active, (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

TEST_F(MoveVisPools, PoolFiveWindsDownSeventyFramesAfterTheStageFlag) {
    MoveVis_ResetSpirals5();
    MoveVis_SpawnSpiral5(1, 2, 3, 100, 30, 0, 0, 0, 0, 10, 0, 0, 0.3f, 1, 4);
    EXPECT_EQ(MoveVis_UpdateSpirals5(), 0);
    // One update has run, so the flag is first seen at counter 2, and the end frame becomes 2 + 70
    // = 72.
    gVisualDriver.stageFlag = 1;
    // Starts at 1 for the update above. The call that returns the end is not counted, so the loop
    // leaves 72.
    int updates = 1;
    while (MoveVis_UpdateSpirals5() == 0 && updates < 200) {
        ++updates;
        // The pool takes this spawn after update 22 but refuses the next one after update 23. The
        // first spiral has a lifetime of 30 and is alive at both, so the count is 2 each time.
        if (updates == 22) {
            MoveVis_SpawnSpiral5(1, 2, 3, 100, 30, 0, 0, 0, 0, 10, 0, 0, 0.3f, 1, 4);
            EXPECT_EQ(Active(gMoveVisSpirals5, MOVEVIS_SPIRALS5), 2) << "still spawning in state 1";
        }
        if (updates == 23) {
            MoveVis_SpawnSpiral5(1, 2, 3, 100, 30, 0, 0, 0, 0, 10, 0, 0, 0.3f, 1, 4);
            EXPECT_EQ(Active(gMoveVisSpirals5, MOVEVIS_SPIRALS5), 2) << "no spawn in state 2";
        }
    }
    EXPECT_EQ(updates, 72) << "the stage flag at counter 2: end frame 72, ends at 73";
}

TEST_F(MoveVisPools, OrbitingSpiralOfPoolFiveOutlivesItsLifetime) {
    MoveVis_ResetSpirals5();
    MoveVis_SpawnSpiral5(1, 2, 3, 100, 5, 0, 0, 0, 0, 10, 0, 0, 0.3f, 1, 4);
    MoveVisSpiral& s = gMoveVisSpirals5[0];
    for (int i = 0; i < 20; ++i) {
        MoveVis_UpdateSpirals5();
    }
    EXPECT_EQ(s.active, 1) << "age 20 with lifetime 5, still orbiting";
    // Update 21 ends the orbit: the spiral goes to mode 1 and its age starts again at 0. The
    // lifetime of 5 counts from there, so five more updates keep it and the sixth frees it.
    MoveVis_UpdateSpirals5();
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.age, 0);
    for (int i = 0; i < 5; ++i) {
        MoveVis_UpdateSpirals5();
    }
    EXPECT_EQ(s.active, 1);
    MoveVis_UpdateSpirals5();
    EXPECT_EQ(s.active, 0) << "in flight it ends with its lifetime";
}

TEST_F(MoveVisPools, WaterHeightReadsCornersAndClampsOutsidePoints) {
    Start(MOVEVIS_ROW_WATER);
    auto& p = gMoveVisWater.points;
    // Flattens the surface, so the heights set below are the only ones that can show up in a
    // result.
    for (auto& row : p) {
        for (MoveVisWaterPoint& q : row) {
            q.y = 0.0f;
        }
    }
    p[3][4].y = 50.0f;
    EXPECT_FLOAT_EQ(MoveVis_WaterHeightAt(nullptr, p[3][4].x, p[3][4].z), 50.0f);
    EXPECT_FLOAT_EQ(MoveVis_WaterHeightAt(nullptr, p[4][4].x, p[4][4].z), 0.0f);
    // All four corners of the cell get the same height, so the result does not depend on where in
    // the cell the clamped point falls. Row 14 is the last one that has a row after it to form a
    // cell.
    p[14][4].y = p[15][4].y = p[14][5].y = p[15][5].y = 20.0f;
    EXPECT_FLOAT_EQ(MoveVis_WaterHeightAt(nullptr, 9000.0f, p[14][4].z - 50.0f), 20.0f)
        << "row clamped to 14";
    p[0][0].y = p[1][0].y = p[0][1].y = p[1][1].y = 7.0f;
    EXPECT_FLOAT_EQ(MoveVis_WaterHeightAt(nullptr, -9000.0f, -9000.0f), 7.0f) << "both clamped to 0";
}

TEST_F(MoveVisPools, WaterStepNeverGoesBelowGroundAndRowFifteenHasNothingBelow) {
    Start(MOVEVIS_ROW_WATER);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(MoveVis_StepWater(), 0);
        for (auto& row : gMoveVisWater.points) {
            for (MoveVisWaterPoint& q : row) {
                ASSERT_GE(q.y, 0.0f);
            }
        }
    }
    // With the limit pulled down to the present counter, the very next step passes it and reports
    // the end.
    gMoveVisWater.limit = gMoveVisWater.counter;
    EXPECT_EQ(MoveVis_StepWater(), -1);
}

TEST_F(MoveVisPools, WaterAlphaArrivesOneFrameLateAndSparesTheBorder) {
    Start(MOVEVIS_ROW_WATER);
    Frame();
    const GfxVertex* first = gMoveVisWater.vertices;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[5 * 16 + 5].a, 0) << "the laid-out value";
    Frame();
    const GfxVertex* second = gMoveVisWater.vertices;
    // Integer division gives 12. The first draw showed the laid-out 0 and left this value for the
    // second.
    EXPECT_EQ(second[5 * 16 + 5].a, 1 * 255 / 20) << "the alpha the first draw wrote";
    // Rows and columns 0 and 15 stay at alpha 0 while the inner points gain theirs.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(second[0 * 16 + i].a, 0);
        EXPECT_EQ(second[15 * 16 + i].a, 0);
        EXPECT_EQ(second[i * 16 + 0].a, 0);
        EXPECT_EQ(second[i * 16 + 15].a, 0);
    }
    XcheckWaterState state{};
    EXPECT_EQ(MoveVis_WaterTraceState(&state), 1);
    EXPECT_EQ(state.counter, 2u);
    EXPECT_EQ(state.limit, 30000u);
}

TEST_F(MoveVisPools, WaterAboveTheTopOfTheViewAddsTheCoverQuad) {
    SceneCamera camera{};
    camera.eye = Vec3f{0, 200, -600};
    camera.target = Vec3f{0, 50, 0};
    camera.up = Vec3f{0, 1, 0};
    camera.persp.fov = 30.0f;
    camera.persp.aspect = 1.333f;
    camera.persp.nearZ = 100.0f;
    gBattleScene.mainCamera = &camera;
    gMoveVisWaterData.angleFactor = 1.0f;
    gMoveVisWaterData.widthFactor = 1.0f;
    gMoveVisWaterData.coverScale = 0.1f;
    Start(MOVEVIS_ROW_WATER);
    // Counts matrix commands and takes off the one the surface itself loads, so 0 means no cover
    // quad.
    const auto covers = [](const std::vector<DisplayCommand>& out) { return CountOp(out, 0xDA) - 1; };
    EXPECT_EQ(covers(Frame()), 0) << "low water";
    // Heights are set after the first frame, so the same camera sees low water first and then
    // water far above the view.
    for (auto& row : gMoveVisWater.points) {
        for (MoveVisWaterPoint& q : row) {
            q.y = 3000.0f;
        }
    }
    const std::vector<DisplayCommand> out = Frame();
    // The water data and the camera pointer are put back before the ASSERTs, which can leave the
    // test early while the camera is a local.
    gMoveVisWaterData = MoveVisWaterData{};
    gBattleScene.mainCamera = nullptr;
    ASSERT_EQ(covers(out), 1);
    ASSERT_GE(out.size(), 3u);
    // The cover comes last in the list, with its matrix third from the end and the load of its
    // four vertices right after it.
    EXPECT_EQ(out[out.size() - 3].w0, 0xDA380001u);
    EXPECT_EQ(out[out.size() - 2].w0, 0x01004008u);
    const auto* quad = reinterpret_cast<const GfxVertex*>(out[out.size() - 2].w1);
    // The height of 3000 is stored times ten, which still fits a signed 16-bit coordinate.
    EXPECT_EQ(quad[0].y, 30000) << "the sample in tenths";
    EXPECT_EQ(quad[3].s, 992);
    EXPECT_EQ(quad[3].t, 992);
    EXPECT_EQ(quad[1].r | quad[1].g | quad[1].b | quad[1].a, 0) << "colour bytes written as 0";
}

TEST_F(MoveVisPools, VortexLoopsItsClosingPhaseTwentyTimes) {
    Start(MOVEVIS_ROW_VORTEX1);
    std::vector<int> ages;
    int result = 0;
    // The size bound stops a vortex that never ends; the expected run has 30 + 20 * 13 = 290
    // steps.
    while ((result = MoveVis_StepVortex(0)) == 0 && ages.size() < 400) {
        ages.push_back(gMoveVisVortex.age);
        if (gMoveVisVortex.age < 18) {
            EXPECT_FLOAT_EQ(MoveVis_VortexShrink(), 1.0f);
        }
    }
    EXPECT_EQ(result, -1);
    // One more than the repeats: the first pass through age 30 counts as well, and the end comes
    // when the twentieth repeat has brought the count to 21.
    EXPECT_EQ(gMoveVisVortex.loops, 21);
    std::vector<int> expected;
    for (int age = 1; age <= 30; ++age) {
        expected.push_back(age);
    }
    for (int loop = 1; loop <= 20; ++loop) {
        for (int age = 18; age <= 30; ++age) {
            expected.push_back(age);
        }
    }
    EXPECT_EQ(ages, expected);
    EXPECT_EQ(gMoveVisVortex.count, 200);
}

TEST_F(MoveVisPools, RibbonProgramOneBurstsEverySeventhCounter) {
    Start(MOVEVIS_ROW_RIBBON1);
    // Starts at 1 for the burst that starting the program makes at counter 0.
    int bursts = 1;
    int counter = 0;
    while (gVisualDriver.slots.update[0] != nullptr && counter < 300) {
        Frame();
        ++counter;
        for (const MoveVisRibbon& r : gMoveVisRibbons) {
            // A ribbon of age 1 was made by the latest burst. The first frame is left out, because
            // its ribbon of age 1 is the one already counted. Counters 0 to 119 in steps of 7 give
            // 18.
            bursts += r.active != 0 && r.age == 1 && counter > 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(bursts, 18) << "counters 0, 7, ... 119";
    // The last burst's ribbon is freed at its age 61: no ribbon is left before the counter passes
    // 180.
    EXPECT_EQ(counter, 179);
}

TEST_F(MoveVisPools, ResetOfTheVisualFreesPuffGroupsAndPoolFive) {
    // No program is started, so both the puff group and the spiral can be freed only by the reset
    // itself.
    MoveVis_ClaimPuffGroup();
    MoveVis_SpawnSpiral5(1, 2, 3, 100, 30, 0, 0, 0, 0, 10, 0, 0, 0.3f, 1, 4);
    BattleVis_ClearSlotsAndPrograms();
    EXPECT_EQ(gMoveVisPuffGroups[0].inUse, 0);
    EXPECT_EQ(Active(gMoveVisSpirals5, MOVEVIS_SPIRALS5), 0);
}

} // namespace
} // namespace KorvaneTest
