// Camera screen transitions: the fade sequences, the cover, the wipe's turning window, and counts
// that advance without room for vertices.

#include "game/graphics/ScreenTransition.h"
#include "../DisplayListReader.h"
#include "../GameFixtures.h"
#include "game/core/DisplayBuffers.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::FrameList;
using KorvaneTest::SyntheticSineTable;

// Gives an address in the form a command's second word holds, so expected commands can be written
// with host pointers in them.
std::uint64_t HostWord(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// The reverse of HostWord. It is valid only for a command whose second word is a vertex address,
// so callers check the first word before trusting the result.
const GfxVertex* VerticesOf(const DisplayCommand& c) {
    return reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(c.w1));
}

class Transitions : public ::testing::Test {
  protected:
    Transitions() {
        SceneCamera_Create(nullptr, &mCamera, 0, 0, 320, 240);
        // The draw reads its projection through this pointer, so it has to be set before a test
        // draws.
        mCamera.flat.matrix = &mFlat;
    }

    // One draw of the camera's transition; the vertex command's vertices, or null when none was
    // written.
    const GfxVertex* Draw() {
        // The start is remembered so that only the commands of this draw are searched, and so that
        // a test can read the same run again afterwards.
        mMark = gDlCursor;
        Transition_Draw(&mCamera.transition, &mCamera.flat);
        for (const DisplayCommand& c : mFrame.Since(mMark)) {
            if (c.w0 == 0x01004008u) {
                return VerticesOf(c);
            }
        }
        return nullptr;
    }

    FrameList mFrame;
    SceneCamera mCamera;
    FixedMatrix mFlat{};
    DisplayCommand* mMark = nullptr;
};

TEST_F(Transitions, AFadeOutDrawsRisingAlphasThenStaysCovered) {
    SceneCamera_SetTransition(&mCamera, TRANSITION_FADE_OUT, 10, 0x20, 0x40, 0x60);
    std::vector<int> alphas;
    // The count starts at 1 and reaches 10 after the ninth draw, which ends the fade. The last two
    // of the eleven draws therefore show the finished cover.
    for (int draw = 0; draw < 11; ++draw) {
        const GfxVertex* v = Draw();
        ASSERT_NE(v, nullptr) << draw;
        alphas.push_back(v[0].a);
        EXPECT_EQ(v[3].a, v[0].a);
        EXPECT_EQ(v[2].r, 0x20);
        EXPECT_EQ(v[2].b, 0x60);
    }
    // Alpha is count x 255 / 10, truncated: 25.5 becomes 25 at count 1, and 229.5 becomes 229 at
    // count 9.
    EXPECT_EQ(alphas, (std::vector<int>{25, 51, 76, 102, 127, 153, 178, 204, 229, 255, 255}));
    EXPECT_EQ(mCamera.transition.kind, TRANSITION_COVERED);
    EXPECT_EQ(mCamera.transition.count, 10) << "a cover does not count";
}

TEST_F(Transitions, AFadeInDrawsFallingAlphasThenNothing) {
    SceneCamera_SetTransition(&mCamera, TRANSITION_FADE_IN, 10, 0, 0, 0);
    std::vector<int> alphas;
    for (int draw = 0; draw < 9; ++draw) {
        const GfxVertex* v = Draw();
        ASSERT_NE(v, nullptr);
        alphas.push_back(v[0].a);
    }
    // The truncated fade-out value is subtracted from 255, so the rounding goes the other way: 255
    // - 25 is 230, where truncating 229.5 directly would give 229.
    EXPECT_EQ(alphas, (std::vector<int>{230, 204, 179, 153, 128, 102, 77, 51, 26}));
    EXPECT_EQ(mCamera.transition.kind, TRANSITION_NONE);
    const DisplayCommand* before = gDlCursor;
    EXPECT_EQ(Draw(), nullptr);
    EXPECT_EQ(gDlCursor, before) << "done: nothing drawn";
}

TEST_F(Transitions, TheCoverIsAQuadOverTheFlatExtentsInTheFlatProjection) {
    // An odd width gives extents of -150.5 and 150.5. The corners expected below are -150 and 150,
    // cut toward zero and not rounded down to -151.
    SceneCamera_SetViewport(&mCamera, 0, 0, 301, 200);
    mCamera.flat.matrix = &mFlat;
    mCamera.transition.r = 9;
    // A duration of 0 goes straight to the covered state, without storing the colour 1, 2, 3.
    SceneCamera_SetTransition(&mCamera, TRANSITION_FADE_OUT, 0, 1, 2, 3);
    ASSERT_EQ(mCamera.transition.kind, TRANSITION_COVERED);
    const GfxVertex* v = Draw();
    ASSERT_NE(v, nullptr);
    // The complete run is compared, so an added, missing or reordered command fails the test. The
    // vertex address is taken from the draw itself, as it is not known beforehand.
    const std::vector<DisplayCommand> want = {
        {0xE7000000u, 0},
        {0xE3000A01u, 0},
        {0xD9FDFFFEu, 0},
        {0xDB0E0000u, 0xFFFF},
        {0xDA380007u, HostWord(&mFlat)},
        {0xDA380003u, HostWord(&gIdentityFixedMatrix)},
        {0xFCFFFFFFu, 0xFFFE793Cu},
        {0xE200001Cu, 0x005041C8u},
        {0x01004008u, HostWord(v)},
        {0x06000204u, 0x00000406u},
        {0xE7000000u, 0},
        {0xE3000A01u, 0x100000u},
    };
    EXPECT_EQ(mFrame.Since(mMark), want);
    struct Corner {
        int x, y;
    };
    // Top left, bottom left, bottom right, top right, with y growing upward.
    const Corner corners[] = {{-150, 100}, {-150, -100}, {150, -100}, {150, 100}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, corners[i].x) << i << ": truncated";
        EXPECT_EQ(v[i].y, corners[i].y) << i;
        EXPECT_EQ(v[i].z, -1);
        EXPECT_EQ(v[i].s, 0);
        EXPECT_EQ(v[i].a, 255);
        EXPECT_EQ(v[i].r, 9) << "the colour kept from before: a cover at once stores none";
    }
}

TEST_F(Transitions, CountsAdvanceWithoutRoomForVertices) {
    struct Case {
        std::int16_t kind;
        std::int16_t end;
    };
    for (const Case& c :
         {Case{TRANSITION_FADE_OUT, TRANSITION_COVERED}, Case{TRANSITION_FADE_IN, TRANSITION_NONE},
          Case{TRANSITION_WIPE, TRANSITION_NONE}, Case{7, TRANSITION_COVERED}}) {
        // The cursor goes back to the start for each kind, so a case does not depend on how much
        // the one before it wrote.
        gDlCursor = mFrame.Start();
        SceneCamera_SetTransition(&mCamera, c.kind, 4, 1, 2, 3);
        // All the dynamic data the buffer still hands out goes, so no vertex block can be taken.
        while (Gfx_AllocDynamic(8) != nullptr) {
        }
        // Three draws take the count from 1 to 4, the full duration. Timing must not depend on
        // drawing, or a crowded frame would hold the transition up.
        for (int draw = 1; draw < 4; ++draw) {
            Draw();
            for (const DisplayCommand& w : mFrame.Since(mMark)) {
                EXPECT_NE(w.w0 >> 24, 0x01u) << "no vertices";
            }
            EXPECT_EQ(mCamera.transition.count, draw + 1);
        }
        EXPECT_EQ(mCamera.transition.kind, c.end) << c.kind;
        // Undoes the draining by moving the dynamic end back to the end of the buffer, so the next
        // kind can set up and drain it again.
        gDlBuffers.top = reinterpret_cast<std::uint8_t*>(mFrame.Start()) + gDlBuffers.size;
    }
}

TEST_F(Transitions, AWipeTurnsItsWindowAndDrawsTheFrameAroundIt) {
    const SyntheticSineTable sines;
    const std::uint8_t texture[16] = {};
    ScreenTransition& t = mCamera.transition;
    SceneCamera_SetTransition(&mCamera, TRANSITION_WIPE, 4, 10, 20, 30);
    // Equal start and end values hold the size and centre still, leaving the angle as the only
    // thing that changes between draws.
    t.startSize = t.endSize = 10;
    t.startX = t.endX = 160;
    t.startY = t.endY = 120;
    t.angle = 0;
    t.angleStep = 0x4000;
    t.texture = texture;

    mMark = gDlCursor;
    Transition_Draw(&t, &mCamera.flat);
    const std::vector<DisplayCommand> run = mFrame.Since(mMark);
    // The indexing below needs this length, so the test stops here if it is wrong.
    ASSERT_EQ(run.size(), 31u);
    ASSERT_EQ(run[8].w0, 0x01008010u);
    const GfxVertex* v = VerticesOf(run[8]);
    const std::vector<DisplayCommand> want = {
        {0xFCFFFFFFu, 0xFFFE793Cu}, {0xE200001Cu, 0x00552048u}, {0x01008010u, HostWord(v)},
        {0x06000802u, 0x0002080Au}, {0x06020A04u, 0x00040A0Cu}, {0x06040C0Eu, 0x00040E06u},
        {0x06060800u, 0x00060E08u}, {0xE7000000u, 0},           {0xFC127E24u, 0xFFFFF3F9u},
        {0xE200001Cu, 0x005041C8u}, {0xE3001201u, 0x2000},      {0xFD700000u, HostWord(texture)},
        {0xF5700000u, 0x07098260u}, {0xE6000000u, 0},           {0xF3000000u, 0x077FF100u},
        {0xE7000000u, 0},           {0xF5681000u, 0x00098260u}, {0xF2000000u, 0x000FC0FCu},
        {0xD7000002u, 0xFFFFFFFFu}, {0x01004008u, HostWord(v)}, {0x06000204u, 0x00000406u},
        {0xD7000000u, 0xFFFFFFFFu}, {0xE3001201u, 0x2000},
    };
    // The first six commands and the last two are left out, leaving 23 of the 31. The same vertex
    // block is loaded twice within them, first with eight vertices and later with four.
    EXPECT_EQ(std::vector<DisplayCommand>(run.begin() + 6, run.end() - 2), want);
    struct Point {
        int x, y, s, t;
    };
    // The first four points are the window, 10 either side of (160, 120), and carry texture
    // coordinates. The other four lie 2000 from the same centre and form the outer edge of the
    // surrounding frame: 160 - 2000 = -1840.
    const Point first[] = {{150, 110, 0, 2016}, {170, 110, 2016, 2016}, {170, 130, 2016, 0},
                           {150, 130, 0, 0},    {-1840, -1880, 0, 0},   {2160, -1880, 0, 0},
                           {2160, 2120, 0, 0},  {-1840, 2120, 0, 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v[i].x, first[i].x) << i;
        EXPECT_EQ(v[i].y, first[i].y) << i;
        EXPECT_EQ(v[i].s, first[i].s) << i;
        EXPECT_EQ(v[i].t, first[i].t) << i;
        EXPECT_EQ(v[i].a, 255);
        EXPECT_EQ(v[i].g, 20);
    }
    // The angle advances after the vertices are made, so the first draw still used angle 0.
    EXPECT_EQ(t.angle, 0x4000);

    // A quarter turn later the window's corners have moved on by one: (-a, -a) is where (a, -a) was.
    mMark = gDlCursor;
    Transition_Draw(&t, &mCamera.flat);
    const GfxVertex* turned = VerticesOf(mFrame.Since(mMark)[8]);
    EXPECT_EQ(turned[0].x, 170);
    EXPECT_EQ(turned[0].y, 110);
    EXPECT_EQ(turned[1].x, 170);
    EXPECT_EQ(turned[1].y, 130);
    EXPECT_EQ(t.kind, TRANSITION_WIPE);
    // The third draw brings the count from 3 to 4, the duration, and the kind changes within that
    // same call.
    Transition_Draw(&t, &mCamera.flat);
    EXPECT_EQ(t.kind, TRANSITION_NONE) << "kind 4 ends uncovered at its fourth count";
}

TEST_F(Transitions, AWipeMovesFromStartToEndAndLoadsTheSmallTextureByItsFlag) {
    const SyntheticSineTable sines;
    ScreenTransition& t = mCamera.transition;
    SceneCamera_SetTransition(&mCamera, 6, 4, 0, 0, 0);
    t.startSize = 0;
    t.endSize = 40;
    t.startX = 100;
    t.endX = 200;
    t.startY = 50;
    t.endY = 51;
    t.textureSizeFlag = 1;
    mMark = gDlCursor;
    Transition_Draw(&t, &mCamera.flat);
    const std::vector<DisplayCommand> run = mFrame.Since(mMark);
    const GfxVertex* v = VerticesOf(run[8]);
    // The size is interpolated as well: 40 x 1 / 4 = 10, taken off either side of the centre.
    EXPECT_EQ(v[0].x, 125 - 10) << "a quarter of the way at count 1 of 4";
    EXPECT_EQ(v[0].y, 50 - 10) << "y moves by 1 x 1 / 4, which is 0";
    const std::vector<DisplayCommand> load = {{0xF5700000u, 0x07058150u}, {0xE6000000u, 0},
                                              {0xF3000000u, 0x073FF200u}, {0xE7000000u, 0},
                                              {0xF5680800u, 0x00058150u}, {0xF2000000u, 0x0007C0FCu}};
    // These six commands stand at the same place in the run as the large texture's in the test
    // above; only the numbers in them differ.
    EXPECT_EQ(std::vector<DisplayCommand>(run.begin() + 18, run.begin() + 24), load);
    // The second of these draws reaches count 4 and ends the wipe. The third then draws a plain
    // cover and leaves the kind as it is.
    for (int i = 0; i < 3; ++i) {
        Transition_Draw(&t, &mCamera.flat);
    }
    EXPECT_EQ(t.kind, TRANSITION_COVERED) << "the other wipes end covered";
}

} // namespace
