// The die over a box of the test's own: a floor at y = 0 and four walls 1500 away, face directions
// along the axes, and contact points at the die's edge middles and face centres.

#include "game/fragments/minigame_maths/MgDie.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

namespace {

// A fixture that fills the overlay's global tables with simple values, so each test can predict
// what the die does. SetUp writes the tables before any die function runs, and TearDown zeroes
// them again. Some tests drive whole frames through MgDie_Update, others call the parts it is
// built from (throw, face, plane contact, model copies) and compare the body or the scene nodes
// directly. The die here is a plain member with no heap and no groups; the creation test makes its
// own.
class MgDieTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gMgMathConstants.smallLengthSq = 1e-12;
        gMgBodyPenetrationFactor = 0.01;
        // Not at right angles, so each face gives its own turn.
        MgVec3 faces[MG_DIE_FACES];
        faces[0] = MgVec3{0.0, 1.0, 0.0};
        for (int i = 1; i < MG_DIE_FACES; ++i) {
            // MgMath_QuatBetween gives the identity for perpendicular vectors as well as for equal
            // ones, so directions along the axes would leave four side faces with the first face's
            // orientation. The 0.3 makes the vector longer than 1, hence the scaling back to unit
            // length.
            const MgVec3 d{std::sin(0.5 * i), std::cos(0.5 * i), 0.3};
            MgMath_Vec3Scale(&faces[i], &d, 1.0 / MgMath_Vec3Length(&d));
        }
        std::copy(std::begin(faces), std::end(faces), gMgDieFaceDirections);
        int n = 0;
        // Points are in units of the half size. Four sign pairs with three placements of the zero
        // give the twelve edge middles, and the six centres below follow them in the same array
        // through n.
        for (int a = -1; a <= 1; a += 2) {
            for (int b = -1; b <= 1; b += 2) {
                gMgDieContactPoints[n++] = MgVec3{double(a), double(b), 0.0};
                gMgDieContactPoints[n++] = MgVec3{double(a), 0.0, double(b)};
                gMgDieContactPoints[n++] = MgVec3{0.0, double(a), double(b)};
            }
        }
        const MgVec3 centres[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const MgVec3& c : centres) {
            gMgDieContactPoints[n++] = c;
        }
        // A plane is a unit normal and an offset, and a point's distance is normal · p - offset.
        // For {1, 0, 0, -1500} that is x + 1500: zero on the wall at x = -1500 and positive
        // inside, so every normal points into the box.
        const MgPlane box[MG_DIE_PLANES] = {
            {0, 1, 0, 0}, {1, 0, 0, -1500}, {-1, 0, 0, -1500}, {0, 0, 1, -1500}, {0, 0, -1, -1500}};
        std::copy(std::begin(box), std::end(box), gMgDiePlaneData);
        gMgDieGravity = MgVec3{0.0, -1.0, 0.0};
        for (int i = 0; i < MG_DIE_PLANES; ++i) {
            // The last two values are restitution and friction. Only plane 0, the floor, has
            // friction.
            die.planes[i] = MgDiePlane{gMgDiePlaneData[i], 0.9, i == 0 ? 0.4 : 0.0};
        }
        const MgVec3 edges{500.0, 500.0, 500.0};
        MgBody_InitBoxShape(&die.shape, &edges, 10.0);
        screen.framebufferCount = 1;
        Screen_Adopt(&screen);
        screen.lastRetraces = 1;
        Video_SetFramesPerSecondForTests(60);
        // A fixed seed makes the drawn faces repeatable, so the tests that count distinct faces or
        // results cannot pass on one run and fail on the next.
        Random_LibSetSeed(1234);
    }
    // These are globals shared by the whole test program, so they go back to zero for whichever
    // test runs next.
    void TearDown() override {
        Screen_ResetForTests();
        Video_SetFramesPerSecondForTests(0);
        gMgMathConstants = MgMathConstants{};
        gMgBodyPenetrationFactor = 0.0;
        gMgDieGravity = MgVec3{};
        std::fill(std::begin(gMgDieFaceDirections), std::end(gMgDieFaceDirections), MgVec3{});
        std::fill(std::begin(gMgDieContactPoints), std::end(gMgDieContactPoints), MgVec3{});
        std::fill(std::begin(gMgDiePlaneData), std::end(gMgDiePlaneData), MgPlane{});
    }

    // Its address goes to Screen_Adopt, and TearDown resets the screen state before the fixture is
    // destroyed.
    GameScreen screen{};
    MgDie die{};
};

TEST_F(MgDieTest, AFreshThrowStartsTheSameWayWithOneOfSixFacesUp) {
    std::set<std::tuple<double, double, double, double>> starts;
    for (int i = 0; i < 60; ++i) {
        // A stale result, so that the 0 expected after the throw shows that MgDie_Throw clears it.
        die.result = 5;
        MgDie_Throw(&die);
        const MgBody& body = die.part.body;
        EXPECT_EQ(die.result, 0);
        EXPECT_EQ(die.part.halfSize, 250.0f);
        EXPECT_EQ(std::tie(body.position.x, body.position.y, body.position.z),
                  std::make_tuple(0.0, 2000.0, 0.0));
        EXPECT_EQ(std::tie(body.velocity.x, body.velocity.y, body.velocity.z),
                  std::make_tuple(0.1, 0.2, 1.3));
        EXPECT_EQ(std::tie(body.angularVelocity.x, body.angularVelocity.y, body.angularVelocity.z),
                  std::make_tuple(0.1, 0.2, 0.03));
        const MgQuat& q = body.orientation;
        // Rounding to a millionth keeps tiny floating-point differences from counting as separate
        // orientations. The set then holds one entry per distinct starting face.
        starts.insert(
            {std::round(q.w * 1e6), std::round(q.x * 1e6), std::round(q.y * 1e6), std::round(q.z * 1e6)});
    }
    EXPECT_LE(starts.size(), 6u);
    EXPECT_GE(starts.size(), 4u) << "the face is drawn";
}

TEST_F(MgDieTest, CreateBuildsTheBoxAndThrowsTheDieUnderItsGroupsOrNothingFromAFullHeap) {
    // Static, because TearDown leaves gMgDieGroups alone and its links into the created die must
    // not outlive the memory.
    alignas(16) static std::uint8_t buffer[1 << 16];
    Arena_Init(buffer, sizeof buffer);
    auto* heap = reinterpret_cast<Arena*>(buffer);
    MgDie* made = MgDie_Create(heap);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->result, 0);
    EXPECT_EQ(made->part.halfSize, 250.0f);
    EXPECT_EQ(made->part.body.centre.y, 2000.0);
    EXPECT_EQ(made->part.body.velocity.z, 1.3);
    for (int i = 0; i < MG_DIE_PLANES; ++i) {
        EXPECT_EQ(std::memcmp(&made->planes[i].plane, &gMgDiePlaneData[i], sizeof(MgPlane)), 0) << i;
        EXPECT_EQ(made->planes[i].restitution, 0.9) << i;
        EXPECT_EQ(made->planes[i].friction, i == 0 ? 0.4 : 0.0) << i;
    }
    // The groups are crossed: the plain copy hangs under group 1 and the mirrored one under group
    // 0.
    EXPECT_EQ(gMgDieGroups[1].firstChild, &made->part.copy1.node);
    EXPECT_EQ(gMgDieGroups[0].firstChild, &made->part.copy2.node);
    EXPECT_LT(made->part.copy2.matrix.m[1][1] * made->part.copy1.matrix.m[1][1], 0.0f) << "mirrored in y";
    // No game data: the geo list builds no camera, and updates go on without one.
    EXPECT_EQ(made->camera, nullptr);
    MgDie_Update(made, 0);

    // Too small for a die, so creation has to report failure with a null pointer.
    alignas(16) static std::uint8_t tiny[64];
    Arena_Init(tiny, sizeof tiny);
    EXPECT_EQ(MgDie_Create(reinterpret_cast<Arena*>(tiny)), nullptr);
}

// Faces count from 1 while the direction table counts from 0. The comparison is bitwise, so
// swapping the two arguments of MgMath_QuatBetween, which reverses the turn, would fail here.
TEST_F(MgDieTest, SetFaceTurnsFromTheFacesDirectionTowardTheFirst) {
    MgDie_Throw(&die);
    for (int face = 1; face <= MG_DIE_FACES; ++face) {
        MgDie_SetFace(&die.part, face);
        MgQuat expected;
        if (face == 1) {
            MgMath_QuatIdentity(&expected);
        } else {
            MgMath_QuatBetween(&expected, &gMgDieFaceDirections[face - 1], &gMgDieFaceDirections[0]);
        }
        EXPECT_EQ(std::memcmp(&expected, &die.part.body.orientation, sizeof expected), 0) << "face " << face;
    }
    const MgQuat before = die.part.body.orientation;
    // Numbers just outside 1 to 6 are ignored and the last valid orientation stays.
    MgDie_SetFace(&die.part, 0);
    MgDie_SetFace(&die.part, 7);
    EXPECT_EQ(std::memcmp(&before, &die.part.body.orientation, sizeof before), 0);
}

TEST_F(MgDieTest, TheModeDecidesTheResultAndTheRateTheSubSteps) {
    MgDie_Throw(&die);
    std::set<int> results;
    for (int i = 0; i < 60; ++i) {
        MgDie_Update(&die, 1);
        results.insert(MgDie_GetResult(&die));
    }
    // Set equality also rules out 0 and -1: in mode 1 every update leaves a face number.
    EXPECT_EQ(results, (std::set<int>{1, 2, 3, 4, 5, 6}));
    MgDie_Update(&die, 2);
    EXPECT_EQ(MgDie_GetResult(&die), -1);
    // Mode 0 moves the die without touching the result, so the -1 from mode 2 is still there.
    MgDie_Update(&die, 0);
    EXPECT_EQ(MgDie_GetResult(&die), -1);

    const struct {
        // One update covers 60 / fps units of time. Gravity of -1 takes the thrown 0.2 to -0.8 at
        // 60 Hz and to -1.0 at 50 Hz. The throw is repeated for each rate because the body has to
        // start high above the floor, where no contact alters its velocity.
        std::int32_t fps;
        double fall;
    } rates[] = {{60, 1.0}, {50, 1.2}};
    for (const auto& r : rates) {
        Video_SetFramesPerSecondForTests(r.fps);
        MgDie_Throw(&die);
        MgDie_Update(&die, 0);
        EXPECT_NEAR(die.part.body.velocity.y, 0.2 - r.fall, 1e-9) << r.fps << " Hz";
    }
}

TEST_F(MgDieTest, TheCornersCountAsContacts) {
    // All table points now sit at the die's centre, 240 above the floor, and cannot touch it. The
    // corners reach at least 250 below the centre, so to -10 or lower, and only they can cause the
    // bounce.
    std::fill(std::begin(gMgDieContactPoints), std::end(gMgDieContactPoints), MgVec3{});
    const MgVec3 low{0.0, 240.0, 0.0};
    MgDie_PlaceBody(&die.part, &die.shape, &low, 250.0f);
    die.part.body.velocity = MgVec3{0.0, -2.0, 0.0};
    MgDie_CollidePlane(&die.part, &die.planes[0], 0.1);
    EXPECT_GT(die.part.body.velocity.y, 0.0) << "the corners below the floor bounced it";
}

TEST_F(MgDieTest, StaysInsideItsBoxAndDrawsAMirrorCopy) {
    MgDie_Throw(&die);
    for (int frame = 0; frame < 900; ++frame) {
        MgDie_Update(&die, 0);
        const MgVec3& p = die.part.body.position;
        // A die resting flat has its centre at 250, so the bound leaves 50 for sinking into the
        // floor during an impact.
        ASSERT_GT(p.y, 200.0) << "frame " << frame;
        ASSERT_LT(std::fabs(p.x), 1500.0) << "frame " << frame;
        ASSERT_LT(std::fabs(p.z), 1500.0) << "frame " << frame;
    }
    const MgBody& body = die.part.body;
    // After 900 frames of ten steps, the orientation must still be a unit quaternion or the matrix
    // would scale the die.
    EXPECT_NEAR(MgMath_QuatLength(&body.orientation), 1.0, 1e-9);

    FloatMatrix m;
    MgBody_GetMatrix(&body, m);
    const SceneObject& copy1 = die.part.copy1;
    const SceneObject& copy2 = die.part.copy2;
    EXPECT_TRUE(copy1.node.byteA & OBJ_FLAG_USE_MATRIX);
    EXPECT_TRUE(copy2.node.byteA & OBJ_FLAG_USE_MATRIX);
    EXPECT_EQ(copy2.alpha, 200);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(copy1.matrix.m[r][c], m[r][c]);
            // Rows hold the images of the axes, so column 1 is the y part of every row. Negating
            // it mirrors the copy in the plane y = 0, which is the floor.
            EXPECT_EQ(copy2.matrix.m[r][c], c == 1 ? -m[r][c] : m[r][c]) << r << "," << c;
        }
    }
}

TEST_F(MgDieTest, TheCameraIsSetUpOnlyBeforeItDraws) {
    SceneCamera camera{};
    EXPECT_EQ(MgDie_CameraCallback(0, &camera.node), 0);
    EXPECT_EQ(MgDie_CameraCallback(2, &camera.node), 1);
}

} // namespace

namespace {

TEST_F(MgDieTest, AFrameIsTenRoundsOfThePlanesAndAStep) {
    MgDie_Throw(&die);
    // Copied after the throw, so both dice start with the same random face. Only the copy's body
    // and planes are used.
    MgDie byHand = die;
    // A frame is ten steps of 0.1, one unit of time. The fall from 2000 to about 250 takes some 59
    // frames, so 200 frames compare bounces as well as free flight.
    for (int frame = 0; frame < 200; ++frame) {
        MgDie_Update(&die, 0);
        for (int step = 0; step < 10; ++step) {
            // All five planes act before the body moves. Equality is bitwise, so another order of
            // planes, or stepping first, would show up as soon as contacts occur.
            for (const MgDiePlane& plane : byHand.planes) {
                MgDie_CollidePlane(&byHand.part, &plane, 0.1);
            }
            MgBody_Step(&byHand.part.body, &gMgDieGravity, 0.1);
        }
        ASSERT_EQ(std::memcmp(&die.part.body, &byHand.part.body, sizeof die.part.body), 0)
            << "frame " << frame;
    }
}

} // namespace

namespace {

TEST_F(MgDieTest, AttachesBothCopiesUnderTheirGroupsTheSecondMirrored) {
    SceneNode group1{}, group2{}, model{};
    SceneGroup_Create(nullptr, &group1);
    SceneGroup_Create(nullptr, &group2);
    SceneGroup_Create(nullptr, &model);
    const MgVec3 at{100.0, 500.0, -20.0};
    MgDie_PlaceBody(&die.part, &die.shape, &at, 125.0f);
    MgDie_SetFace(&die.part, 3);
    // The first group argument receives the mirrored copy2 and the second receives copy1. The face
    // is set beforehand, so the matrices come from a turned body.
    MgDie_AttachModels(&die.part, &group2, &group1, &model);
    FloatMatrix m;
    MgBody_GetMatrix(&die.part.body, m);
    const struct {
        const SceneObject& copy;
        const SceneNode& group;
        float mirror;
    } copies[] = {{die.part.copy1, group1, 1.0f}, {die.part.copy2, group2, -1.0f}};
    for (const auto& c : copies) {
        EXPECT_EQ(c.group.firstChild, &c.copy.node);
        EXPECT_EQ(c.copy.species, -1);
        // The scale follows the half size: 125 gives 0.5.
        EXPECT_EQ(c.copy.scale.x, 0.5f);
        EXPECT_EQ(c.copy.scale.z, 0.5f);
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(c.copy.matrix.m[r][0], m[r][0]);
            EXPECT_EQ(c.copy.matrix.m[r][1], c.mirror * m[r][1]);
        }
    }
}

TEST(MgDieCallbacks, OnlyTheDrawEventDrawsTheListAndSetsTheObjectsAlpha) {
    SceneObject object{};
    object.node.type = SCENE_OBJECT;
    object.alpha = 255;
    DisplayCommand list[4] = {};
    // Commands are appended at this global cursor, so it has to point at real storage before a
    // draw event.
    gDlCursor = list;
    EXPECT_EQ(MgDie_DrawCallback(0, &object.node), 0);
    EXPECT_EQ(object.alpha, 255);
    EXPECT_EQ(gDlCursor, list);
    MgDie_DrawCallback(2, &object.node);
    EXPECT_EQ(object.alpha, 100);
    ASSERT_EQ(gDlCursor, list + 1);
    // The top byte of the first word is the opcode, and 0xDE calls another display list.
    EXPECT_EQ(list[0].w0 >> 24, 0xDEu) << "a call of the die's list";
    // A node with no alpha byte is left as it is.
    SceneNode group{};
    group.type = SCENE_GROUP;
    const SceneNode before = group;
    MgDie_DrawCallback(2, &group);
    EXPECT_EQ(std::memcmp(&group, &before, sizeof group), 0);
    // The list is local, so the cursor must not keep pointing at it after the test.
    gDlCursor = nullptr;
}

TEST(MgDieCallbacks, TheGeoListsCallbackAddressesReachTheDiesCallbacks) {
    // Set before binding, and passed again below as the slot's ROM start, so the bound table and
    // the assigned slot agree.
    gMgDieRomStart = 0x2F0000u;
    MgDie_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMgDieCodeAddresses;
    tables.codeAddressCount = MG_DIE_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x87C00000 is fragment slot 0x6C.
    Port_FragmentAssignSlot(0x6C, gMgDieRomStart);
    EXPECT_EQ(Port_CodeAddressToHost(0x87C02D80u), reinterpret_cast<std::uintptr_t>(&MgDie_CameraCallback));
    EXPECT_EQ(Port_CodeAddressToHost(0x87C03178u), reinterpret_cast<std::uintptr_t>(&MgDie_DrawCallback));
    // Eight bytes before a callback: only exact addresses resolve, and others give 0.
    EXPECT_EQ(Port_CodeAddressToHost(0x87C03170u), 0u) << "no callback there";
    // The installed tables are a local object, so they are removed before it goes out of scope.
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    gMgDieRomStart = 0;
    MgDie_BindCodeAddresses();
}

} // namespace
