// The ribbon, tube and beam programs through the driver's program codes, their pools stepped and
// drawn, and the beam prediction log.

#include "MoveVisFixture.h"

#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/MoveVisBeams.h"
#include "game/fragments/battle/MoveVisPrograms.h"
#include "game/fragments/battle/MoveVisRibbons.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace KorvaneTest {
namespace {

// Fills the global ribbon, tube and beam pools, steps them frame by frame and checks two things:
// the state left in the pool entries and the display commands written between a saved gDlCursor
// and the advanced one. Some tests spawn straight into a pool; others install a program row with
// Start and let Frame run its update and then its draw. Pools, puff groups, ribbon data and the
// prediction log are globals that outlive a test. The constructor therefore empties the pools
// before each test, and the destructor frees the puff groups, resets the log and zeroes the ribbon
// data.
class MoveVisPrograms : public MoveVisFixture {
  protected:
    MoveVisPrograms() {
        // Must come before the ribbon reset, because that reset claims a puff group. With every
        // group free it gets group 0, which the puff tests rely on.
        MoveVis_FreePuffGroups();
        MoveVis_ResetRibbons();
        MoveVis_ResetTubes();
        MoveVis_ResetBeams();
    }
    ~MoveVisPrograms() override {
        MoveVis_FreePuffGroups();
        MoveVis_ResetBeamLogForTests();
        gMoveVisRibbonData = MoveVisRibbonData{};
    }
};

TEST_F(MoveVisPrograms, PlainRibbonFadesToItsTail) {
    MoveVis_SpawnRibbon(0, 1, 2, 3, 180, 60, 0, 0, 0, 1, 0, 0, 0, 1, 4);
    const MoveVisRibbon& r = gMoveVisRibbons[0];
    std::vector<int> alphas;
    for (const MoveVisRibbonPoint& p : r.points) {
        alphas.push_back(p.alpha);
    }
    // The head is opaque whatever alpha is passed. Point k after it gets 180 * (19 - k) / 20, so
    // point 1 has 180 * 18 / 20 = 162, point 10 has 81 and point 19 has 0.
    const std::vector<int> expected = {255, 162, 153, 144, 135, 126, 117, 108, 99, 90,
                                       81,  72,  63,  54,  45,  36,  27,  18,  9,  0};
    EXPECT_EQ(alphas, expected);
    EXPECT_FLOAT_EQ(r.points[7].delay, 7.0f);
}

TEST_F(MoveVisPrograms, TypeTwoPointSlowsToOneAndStaysAboveGround) {
    MoveVis_SpawnRibbon(2, 0, 0, 0, 255, 100, 0, 5, 0, 3, 0, 0, 0, 1, 4);
    MoveVisRibbonPoint& head = gMoveVisRibbons[0].points[0];
    std::vector<float> vx;
    for (int i = 0; i < 25; ++i) {
        MoveVis_UpdateRibbons();
        vx.push_back(head.vx);
        EXPECT_GE(head.y, 0.0f);
        // After five updates point 19 is still waiting, since each point's delay is one frame
        // longer than that of the point before it.
        if (i == 4) {
            EXPECT_FLOAT_EQ(gMoveVisRibbons[0].points[19].x, -100.0f)
                << "a waiting point sits at the user's origin";
        }
    }
    EXPECT_NEAR(vx[0], 2.9f, 1e-5f);
    EXPECT_NEAR(vx[1], 2.8f, 1e-5f);
    // Twenty losses of 0.1 take 3.0 to a nominal 1.0, but float rounding leaves vx[19] just above
    // it. One more loss is therefore taken, and the speed settles near 0.9 instead of exactly 1.
    EXPECT_LE(vx[20], 1.0f);
    EXPECT_GT(vx[19], 1.0f) << "loses 0.1 a frame only while above 1";
    EXPECT_FLOAT_EQ(vx[24], vx[20]);
    // The ground holds the height at 0 but does not clear the fall speed, so vy still reads -1 on
    // a point at rest.
    EXPECT_FLOAT_EQ(head.vy, -1.0f);
    EXPECT_FLOAT_EQ(head.y, 0.0f) << "falls to the ground and stays on it";
}

TEST_F(MoveVisPrograms, RibbonIsSteppedUntilItsLifetimeAndFreedAfter) {
    MoveVis_SpawnRibbon(0, 0, 0, 0, 255, 60, 0, 0, 0, 1, 0, 0, 0, 1, 4);
    // A lifetime of 60 allows 60 updates that return 0. The 61st finds the ribbon over, frees its
    // entry and returns -1.
    for (int age = 1; age <= 60; ++age) {
        ASSERT_EQ(MoveVis_UpdateRibbons(), 0) << age;
    }
    EXPECT_EQ(gMoveVisRibbons[0].active, 1);
    EXPECT_EQ(MoveVis_UpdateRibbons(), -1);
    EXPECT_EQ(gMoveVisRibbons[0].active, 0);
}

TEST_F(MoveVisPrograms, ThirdResetFindsNoPuffGroup) {
    MoveVis_FreePuffGroups();
    // Each reset claims a further group and returns its index. Two groups can be claimed, so the
    // third call has to report -1 instead of reusing one.
    EXPECT_EQ(MoveVis_ResetRibbons(), 0);
    EXPECT_EQ(MoveVis_ResetRibbons(), 1);
    EXPECT_EQ(MoveVis_ResetRibbons(), -1);
    // The failed index -1 can be passed on to a spawn, which has to ignore it and not write
    // outside the groups. The spawn into group 0 still works afterwards.
    MoveVis_SpawnPuff(-1, 10, 0, 0, 0, 1);
    MoveVis_SpawnPuff(0, 10, 0, 0, 0, 1);
    EXPECT_EQ(gMoveVisPuffGroups[0].puffs[0].active, 1);
}

TEST_F(MoveVisPrograms, PuffSwellsAndShrinksOverItsLifetime) {
    const std::int16_t group = gMoveVisRibbons[0].puffGroup; // claimed by the fixture's reset
    ASSERT_EQ(group, 0);
    MoveVis_SpawnPuff(group, 10, 5, 6, 7, 2.0f);
    std::vector<float> sizes;
    // The size follows 2 * sin(pi * age / 10): about 0.62 at age 1, 2 at age 5 and 0 at age 10.
    // The eleventh step goes one past the lifetime.
    for (int age = 1; age <= 11; ++age) {
        MoveVis_StepPuffs(group);
        const DisplayCommand* mark = gDlCursor;
        gDlCursor = MoveVis_DrawPuffGroup(group, gDlCursor);
        const std::vector<DisplayCommand> out = Since(mark);
        if (out.empty()) {
            // Marks a frame in which nothing was drawn. At age 10 the puff is still drawn with
            // size 0, so 0 could not tell the two apart.
            sizes.push_back(-1.0f);
            continue;
        }
        ASSERT_EQ(out[0].w0, 0xDA380002u);
        FloatMatrix m;
        // The command's second word is the address of a fixed-point matrix. Its [0][0] entry is
        // the puff's scale and [3][1] its height, which starts at 6 and drops 0.75 a step, to 3 at
        // age 4.
        Mtx_FixedToFloat(reinterpret_cast<const FixedMatrix*>(out[0].w1), m);
        sizes.push_back(m[0][0]);
        EXPECT_NEAR(m[3][1], 6.0f - 0.75f * static_cast<float>(age), 1e-3f) << "it sinks";
    }
    EXPECT_NEAR(sizes[4], 2.0f, 1e-3f) << "largest at age 5";
    EXPECT_NEAR(sizes[0], 2.0f * std::sin(3.1415927f / 10.0f), 1e-3f);
    EXPECT_NEAR(sizes[9], 0.0f, 1e-3f) << "age 10";
    EXPECT_FLOAT_EQ(sizes[10], -1.0f) << "gone after age 10";
}

// Commands of one ribbon by cross-section: vertex loads, triangle pairs, back-cull passes, caps.
TEST_F(MoveVisPrograms, RibbonDrawsItsCrossSection) {
    struct Case {
        int type;
        int loads, pairs, backPasses, singles;
    };
    // Twenty points make 19 segments. The flat types 0 and 2 use one load and one pair for each.
    // Types 1 and 3 use two loads and 6 pairs (19 * 6 = 114), type 4 uses 12 pairs (228) and type
    // 5 uses 18, plus one load, one pair and one single triangle for the cap (19 * 18 + 1 = 343).
    const Case cases[] = {
        {0, 19, 19, 0, 0},   {2, 19, 19, 0, 0},   {1, 38, 114, 19, 0},
        {3, 38, 114, 19, 0}, {4, 38, 228, 19, 0}, {5, 39, 343, 19, 1},
    };
    for (const Case& c : cases) {
        MoveVis_ResetRibbons();
        MoveVis_SpawnRibbon(c.type, 10, 20, 30, 180, 60, 0, 0, 0, 1, 0, 0, 0.1f, 2, 4);
        for (int i = 0; i < 3; ++i) {
            MoveVis_UpdateRibbons();
        }
        const DisplayCommand* mark = gDlCursor;
        gDlCursor = MoveVis_DrawRibbons(gDlCursor);
        const std::vector<DisplayCommand> out = Since(mark);
        int back = 0;
        for (const DisplayCommand& d : out) {
            // Both words are compared, so a mode change that carries another value is not counted
            // as a back-cull pass.
            back += d.w0 == 0xD9FFFFFFu && d.w1 == 0x400u ? 1 : 0;
        }
        EXPECT_EQ(CountOp(out, 0x01), c.loads) << c.type;
        EXPECT_EQ(CountOp(out, 0x06), c.pairs) << c.type;
        EXPECT_EQ(CountOp(out, 0x05), c.singles) << c.type;
        EXPECT_EQ(back, c.backPasses) << c.type;
    }
}

TEST_F(MoveVisPrograms, StripVerticesCarryTheirPointsTexturePlaces) {
    MoveVis_SpawnRibbon(3, 10, 20, 30, 180, 60, 0, 0, 0, 1, 0, 0, 0, 2, 4);
    // One update releases the head but not point 2, so a spread cross-section and a collapsed one
    // can be checked in the same vertex array.
    MoveVis_UpdateRibbons();
    gDlCursor = MoveVis_DrawRibbons(gDlCursor);
    // The draw fills this array, so it is read after it. Each point has three corners in a row:
    // v[0] to v[2] belong to the head and v[6] to v[8] to point 2.
    const GfxVertex* v = gMoveVisRibbons[0].vertices;
    ASSERT_NE(v, nullptr);
    // Point 2 (alpha 153) still waits: its three corners coincide.
    EXPECT_EQ(v[6].a, 153);
    EXPECT_EQ(v[6].r, 10);
    EXPECT_EQ(v[7].y, v[6].y);
    EXPECT_EQ(v[8].z, v[6].z);
    // The released head's corners lie a width of 3 around it, a third of a turn apart.
    EXPECT_NE(v[1].y, v[0].y);
    EXPECT_EQ(v[0].z, 3);
}

TEST_F(MoveVisPrograms, RibbonTrailStartedTwiceKeepsOnlyTheSecondRibbon) {
    // Has to be set before the row starts, because the start spawns the ribbon from this data.
    gMoveVisRibbonData.trail = MoveVisTrailSpawn{255, 255, 255, 200, 60, 4, 0, 0, 0.2f, 1, 3};
    Start(MOVEVIS_ROW_RIBBON_TRAIL);
    Start(MOVEVIS_ROW_RIBBON_ADD);
    EXPECT_EQ(gMoveVisRibbons[1].active, 1) << "the add keeps what is there";
    // Starting the trail empties the pool first. The added ribbon in entry 1 is lost and the new
    // trail takes entry 0 again.
    Start(MOVEVIS_ROW_RIBBON_TRAIL);
    EXPECT_EQ(gMoveVisRibbons[0].active, 1);
    EXPECT_EQ(gMoveVisRibbons[1].active, 0);
    EXPECT_EQ(gMoveVisRibbons[0].type, 5);
    EXPECT_FLOAT_EQ(gMoveVisRibbons[0].points[0].x, -100.0f);
}

TEST_F(MoveVisPrograms, RowThatEndsAtOnceIsGoneBeforeTheDrawPass) {
    Start(MOVEVIS_ROW_RIBBON_ADD);
    EXPECT_NE(gVisualDriver.slots.update[0], nullptr);
    // The update pass runs before the draw pass and clears both of the row's slots when the row
    // ends, so the row adds no command even in its first frame.
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(gVisualDriver.slots.update[0], nullptr);
    EXPECT_EQ(gVisualDriver.slots.draw[0], nullptr);
}

TEST_F(MoveVisPrograms, EveryProgramDrawLoadsTheProgramMatrixFirst) {
    Start(MOVEVIS_ROW_TUBE_SINGLE);
    const std::vector<DisplayCommand> out = Frame();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].w0, 0xDA380003u);
    // Compared by address: the command points at the shared program matrix itself, so that matrix
    // has to stay valid until the display list has been processed.
    EXPECT_EQ(out[0].w1, reinterpret_cast<std::uintptr_t>(&gMoveVisProgramMatrix));
}

// Ring 9's share of the way from the user (x -100) to the target (x 200) as the tube grows.
TEST_F(MoveVisPrograms, TubeRingsReachTheTargetAfterGrowFrames) {
    Start(MOVEVIS_ROW_TUBE_SINGLE);
    const struct {
        int age;
        float share;
    } cases[] = {{10, 10.0f / 19.0f}, {19, 1.0f}, {20, 1.0f}};
    // Carried over from case to case, so the ages in the table must rise.
    int age = 0;
    for (const auto& c : cases) {
        while (age < c.age) {
            ASSERT_EQ(MoveVis_UpdateTubes(), 0);
            ++age;
        }
        EXPECT_NEAR(gMoveVisTubes[0].rings[9].x, -100.0f + 300.0f * c.share, 1e-3f) << c.age;
        // Ring i has covered i / 9 of the way that ring 9 has, and 171 is 9 * 19. At age 10 ring 3
        // stands at 300 * 30 / 171 = 52.6 from the user, x -47.4. From age 19 on it rests at a
        // third of the way, x 0.
        EXPECT_NEAR(gMoveVisTubes[0].rings[3].x,
                    -100.0f + 300.0f * (c.age >= 20 ? 3.0f / 9.0f : 3.0f * c.age / 171.0f), 1e-3f)
            << c.age;
    }
    EXPECT_EQ(gMoveVisTubes[1].active, 0) << "a single tube";
}

TEST_F(MoveVisPrograms, StageFlagFadesTheTubeOutAndEndsIt) {
    Start(MOVEVIS_ROW_TUBE_SINGLE);
    MoveVisTube& t = gMoveVisTubes[0];
    for (int i = 0; i < 39; ++i) {
        MoveVis_UpdateTubes();
    }
    // Raised after 39 updates, so the 40th is the one that sees it. That update sets the end 30
    // frames ahead, at 70, and the fade starts 15 frames before the end, at 55.
    gVisualDriver.stageFlag = 1;
    MoveVis_UpdateTubes();
    EXPECT_EQ(t.age, 40);
    EXPECT_EQ(t.state, 1);
    EXPECT_EQ(t.endFrame, 70);
    std::vector<int> alphas;
    int updates = 0;
    // Updates that return 0 leave the ages 41 to 71. The next one finds 71 past the end frame and
    // stops without raising the age, so alphas[n - 1] belongs to age 40 + n.
    while (MoveVis_UpdateTubes() == 0) {
        ++updates;
        if (t.age == 54) {
            EXPECT_EQ(t.state, 1);
        }
        if (t.age == 55) {
            EXPECT_EQ(t.state, 2);
        }
        const DisplayCommand* mark = gDlCursor;
        gDlCursor = MoveVis_DrawTubes(gDlCursor);
        // The second primitive colour: the first pass's, with the fade.
        int seen = 0;
        for (const DisplayCommand& c : Since(mark)) {
            if ((c.w0 >> 24) == 0xFA && ++seen == 2) {
                alphas.push_back(static_cast<int>(c.w1 & 0xFF));
                break;
            }
        }
    }
    EXPECT_EQ(updates, 31) << "the update that finds age 71 ends it";
    EXPECT_EQ(t.age, 71);
    // Prim alpha 150 times the fade: whole until 55, then 0.07 less a frame, 0 at 70.
    ASSERT_EQ(alphas.size(), 31u);
    EXPECT_EQ(alphas[14 - 1], 150); // age 54
    EXPECT_EQ(alphas[15 - 1], 150); // age 55
    // Age 56 gives 150 * 0.93, cut to 139. At age 70 fifteen losses of 0.07 add up to 1.05, so the
    // fade has to be held at 0 there instead of going negative.
    EXPECT_EQ(alphas[16 - 1], static_cast<int>(150.0f * (1.0f - 0.07f)));
    EXPECT_EQ(alphas[30 - 1], 0); // age 70
}

TEST_F(MoveVisPrograms, TwoTileMaterialPlacesBothTilesAtTheirScroll) {
    MoveVisTwoTile m{};
    m.texture0 = 3;
    m.texture1 = 4;
    m.shift0[0] = 15, m.shift0[1] = 14;
    m.scroll0[0] = 6, m.scroll0[1] = 10;
    m.scroll1[0] = -3, m.scroll1[1] = 5;
    int texels[2];
    // The material names its textures by their index in this table, so entries 3 and 4 must be
    // filled before the commands are emitted.
    gEffectModelTable[3] = &texels[0];
    gEffectModelTable[4] = &texels[1];
    const DisplayCommand* mark = gDlCursor;
    gDlCursor = MoveVis_EmitTwoTileMaterial(gDlCursor, &m);
    const std::vector<DisplayCommand> out = Since(mark);
    // Cleared before the first ASSERT, which would leave the test on failure and keep pointers to
    // dead locals in the global table.
    gEffectModelTable[3] = gEffectModelTable[4] = nullptr;
    // Eight commands a tile: 0 to 7 for the first, 8 to 15 for the second. Each group starts with
    // the image address and ends with the tile's size.
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0], (DisplayCommand{0xFD88000Fu, reinterpret_cast<std::uintptr_t>(&texels[0])}));
    EXPECT_EQ(out[1], (DisplayCommand{0xF5880400u, 0x07014050u | 14u << 10 | 15u}));
    // The near corner holds the scroll itself, 6 and 10. The far corner is (scroll + 31) * 4, so
    // (6 + 31) * 4 = 148 and (10 + 31) * 4 = 164.
    EXPECT_EQ(out[7], (DisplayCommand{0xF2006000u | 10u, (148u << 12) | 164u}));
    EXPECT_EQ(out[8].w1, reinterpret_cast<std::uintptr_t>(&texels[1]));
    // A negative scroll is masked to its 12-bit field: -3 becomes 0xFFD and must not spill into
    // the opcode above it.
    EXPECT_EQ(out[15].w0, 0xF2000000u | 0xFFDu << 12 | 5u);
    EXPECT_EQ(out[15].w1, 0x01000000u | (112u << 12) | 144u);
}

TEST_F(MoveVisPrograms, BeamPointsLeaveTheUserTwoFramesApart) {
    MoveVis_SpawnBeam(0, 255, 255, 255, 255, 0, -100, 30, 0, 12, 0, 0, 0.4f, 2, 0, 0, 0, 0, 20, 60, 25, 25, 0,
                      10, 0, 13, 0, 0, 0, 0, nullptr, nullptr);
    MoveVisBeam& b = gMoveVisBeams.beams[0];
    for (int frame = 1; frame <= 10; ++frame) {
        ASSERT_EQ(MoveVis_UpdateBeams(), 0);
        // With k = 3 at frame 10, six frames went on waiting and four on flying, so x is -100 + 4
        // * 12 = -52. A waiting point keeps the user's x, and its z stays within 10 of the centre.
        for (int k = 0; k < MOVEVIS_BEAM_POINTS; ++k) {
            // Waits 2k steps, then flies.
            const int flown = frame - 2 * k;
            if (flown > 0) {
                EXPECT_FLOAT_EQ(b.points[k].x, -100.0f + 12.0f * static_cast<float>(flown))
                    << frame << " " << k;
            } else {
                EXPECT_FLOAT_EQ(b.points[k].x, -100.0f) << frame << " " << k;
                EXPECT_LE(std::fabs(b.points[k].z), 10.0f);
            }
        }
    }
}

TEST_F(MoveVisPrograms, BeamStreamWritesThePredictionLogWhenAsked) {
    TempDir dir;
    const std::string path = (dir / "pred.log").string();
    // Set before the row starts, so that the first beam update already finds the log's name.
    ScopedEnv log{"PORT_BEAM_PREDICT_LOG", path};
    Start(MOVEVIS_ROW_BEAM_STREAM);
    EXPECT_EQ(MoveVis_GetBeamPhase(), 25u);
    EXPECT_EQ(MoveVis_GetBeamOrigin(), 0x84158D98u);
    // Each frame writes one line for each live beam, in slot order. The second beam appears in
    // frame 10, so lines[9] is slot 0 at tick 10 and lines[10] is slot 1 at tick 1.
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    // Read while the log is still open: every line is flushed as it is written.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 11u) << "one beam for nine frames, two in the tenth";
    unsigned long long frame = 0;
    unsigned slot = 9;
    int tick = 0;
    unsigned phase = 0, origin = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "PRED frame=%llu slot=%u tick=%d phase=%08x origin=%08x", &frame,
                          &slot, &tick, &phase, &origin),
              5)
        << lines[0];
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(tick, 1) << "the age after the update's increase";
    EXPECT_EQ(phase, 25u);
    EXPECT_EQ(origin, 0x84158D98u);
    EXPECT_NE(lines[10].find("slot=1 tick=1 "), std::string::npos) << lines[10];
    EXPECT_NE(lines[9].find("slot=0 tick=10 "), std::string::npos) << lines[9];
}

// The log named as a FIFO (with no reader), a link to a device or a folder is said in a line and left
// as it is; the beams go on.
TEST_F(MoveVisPrograms, ALogThatIsNoFileIsRefusedAtOnce) {
    using KorvaneTest::Hostile;
    // Opening a FIFO for writing normally blocks until a reader comes, so the path's kind has to
    // be found out without such a wait or this test would hang.
    for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevice, Hostile::Folder}) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        TempDir dir;
        const std::filesystem::path path = dir / "pred.log";
        KorvaneTest::MakeHostile(kind, path, 0);
        ScopedEnv log{"PORT_BEAM_PREDICT_LOG", path.string()};
        MoveVis_ResetBeams();
        // The refusal is said once until the log state is reset. Without this call the second and
        // third kinds would print nothing to capture.
        MoveVis_ResetBeamLogForTests();
        testing::internal::CaptureStderr();
        Start(MOVEVIS_ROW_BEAM_STREAM);
        Frame();
        Frame();
        const std::string out = testing::internal::GetCapturedStderr();
        const std::string line = "[beams] cannot write the beam prediction log " + path.string() + ": it is ";
        EXPECT_NE(out.find(line), std::string::npos) << out;
        EXPECT_EQ(out.find(line), out.rfind(line)) << "said once";
        EXPECT_EQ(gMoveVisBeams.beams[0].active, 1);
        // The path must still be of the same kind afterwards, which shows that it was not replaced
        // by a regular file.
        EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(kind));
    }
}

TEST_F(MoveVisPrograms, NoLogWithoutTheSwitch) {
    TempDir dir;
    // Passing no value unsets the variable for this test, so a setting in the environment that
    // runs the tests has no effect.
    ScopedEnv log{"PORT_BEAM_PREDICT_LOG", std::nullopt};
    Start(MOVEVIS_ROW_TUBE_AND_BEAM);
    EXPECT_EQ(MoveVis_GetBeamOrigin(), 0x84159BA8u);
    Frame();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_EQ(gMoveVisTubes[1].active, 1) << "two tubes and a beam";
    EXPECT_EQ(gMoveVisBeams.beams[0].active, 1);
}

TEST_F(MoveVisPrograms, FullBufferSkipsTheDrawInsteadOfOverrunningIt) {
    MoveVis_SpawnRibbon(5, 1, 2, 3, 180, 60, 0, 0, 0, 1, 0, 0, 0, 1, 4);
    Start(MOVEVIS_ROW_TUBE_SINGLE);
    MoveVis_UpdateTubes();
    // Measured after the spawns and the update, so whatever they took from the dynamic buffer is
    // already accounted for.
    const std::uint32_t free = Gfx_GetDynamicFree();
    // Leave room for a few commands only.
    ASSERT_NE(Gfx_AllocDynamic(free - 256), nullptr);
    const DisplayCommand* mark = gDlCursor;
    gDlCursor = MoveVis_DrawRibbons(MoveVis_DrawTubes(gDlCursor));
    // Both draws hand back the cursor they were given. A draw that ran out of room halfway would
    // leave a partial command list behind it.
    EXPECT_EQ(gDlCursor, mark);
    EXPECT_EQ(gMoveVisTubes[0].vertices, nullptr);
}

} // namespace
} // namespace KorvaneTest
