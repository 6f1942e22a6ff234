/*
 * Feeds the geometry stage console-format matrices, vertices, lights and viewports and checks the
 * state it leaves behind. Matrices go into a modelview stack and a projection whose product is
 * kept ready; vertex loads run through that product and take texture scale, lights and fog from
 * the same shared state into numbered slots. Matrices and modes therefore have to be set before
 * the vertices are loaded. Rectangle and squeeze checks depend on the interpreter's picture,
 * window and render-target fields instead.
 */
#include "InterpreterFixture.h"

#include <cmath>

namespace KorvaneTest {
namespace {

using Orro::GeometryState;

// Without kLoad a matrix multiplies the current one; without kProjection it goes to the modelview
// stack.
constexpr std::uint8_t kPush = 0x1, kLoad = 0x2, kProjection = 0x4; // the default microcode's bits

class Geometry : public InterpreterTest {
  protected:
    Geometry() { mInterpreter->ResetGeometryState(); }

    GeometryState& G() { return *mInterpreter->mGeometry; }
    // The address also serves as the key for override matrices, so the object passed matters, not
    // just its values.
    void Apply(const std::array<std::uint32_t, 16>& m, std::uint8_t params) {
        mInterpreter->ApplyMatrix(params, reinterpret_cast<std::uintptr_t>(m.data()));
    }
    void Load(const ConsoleVertex* v, std::size_t n, int first) {
        mInterpreter->TransformVertices(n, first, reinterpret_cast<std::uintptr_t>(v));
    }
    static std::array<std::uint32_t, 16> Scale(float s) {
        const float m[4][4] = {{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, s, 0}, {0, 0, 0, 1}};
        return ConsoleMatrix(m);
    }
};

TEST_F(Geometry, ConsoleMatricesAreSixteenSixteenFixedPoint) {
    // Each value is exact in 16.16, so plain equality holds. -2.25 is stored as a whole part of -3
    // and a fraction of 0.75, and -32768 is the lowest whole part there is.
    const float m[4][4] = {
        {1.5f, -2.25f, 0, 0}, {0, 1, 0, 0}, {0, 0, -0.5f, 0}, {100, -32768, 7.0f / 65536, 1}};
    Apply(ConsoleMatrix(m), kLoad);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(G().modelview[0][i][j], m[i][j]) << i << "," << j;
        }
    }
}

TEST_F(Geometry, StackCases) {
    const auto identity = IdentityConsoleMatrix();
    const auto twice = Scale(2);
    // Loading a modelview at depth 0 makes the depth 1.
    G().modelviewDepth = 0;
    Apply(twice, kLoad);
    EXPECT_EQ(G().modelviewDepth, 1);
    EXPECT_EQ(G().modelview[0][0][0], 2.0f);

    // Pushing up to 11; a push at 11 multiplies into entry 10.
    for (int depth = 2; depth <= 11; ++depth) {
        // The first load filled entry 0 with a scale of 2; these ten pushes put identity into
        // entries 1 to 10.
        Apply(identity, kPush | kLoad);
        EXPECT_EQ(G().modelviewDepth, depth);
    }
    Apply(twice, kPush);
    EXPECT_EQ(G().modelviewDepth, 11);
    EXPECT_EQ(G().modelview[10][0][0], 2.0f);

    // The projection ignores push; combined = top x projection.
    Apply(Scale(3), kProjection | kLoad | kPush);
    EXPECT_EQ(G().modelviewDepth, 11);
    EXPECT_EQ(G().combined[0][0], 6.0f);

    // Popping twice from depth 1 leaves 0 and keeps the last combined matrix.
    mInterpreter->PopMatrices(9);
    EXPECT_EQ(G().modelviewDepth, 2);
    EXPECT_EQ(G().combined[0][0], 3.0f);
    G().lightsChanged = false;
    mInterpreter->PopMatrices(1);
    EXPECT_TRUE(G().lightsChanged);
    // A marker no matrix here would give; it survives only if the pop to 0 skips the
    // recomputation.
    G().combined[0][0] = 42.0f;
    mInterpreter->PopMatrices(2);
    EXPECT_EQ(G().modelviewDepth, 0);
    EXPECT_EQ(G().combined[0][0], 42.0f);
    // Multiplying at depth 0 works on entry 0 as at depth 1.
    Apply(twice, 0);
    EXPECT_EQ(G().modelviewDepth, 1);
    EXPECT_EQ(G().modelview[0][0][0], 4.0f);
}

TEST_F(Geometry, OverrideMatricesAreTruncatedToSixteenSixteen) {
    const auto identity = IdentityConsoleMatrix();
    Orro::MatrixOverrideMap overrides;
    Orro::MatrixF replacement{};
    // 0.30000001 x 65536 is about 19660.8. The fraction is cut towards zero, so the negative value
    // gives -19660 and not -19661.
    replacement.m[0][0] = 0.30000001f;
    replacement.m[1][1] = -0.30000001f;
    replacement.m[3][3] = 1.0f;
    overrides[reinterpret_cast<std::uintptr_t>(identity.data())] = replacement;
    mInterpreter->mMatrixOverrides = &overrides;
    Apply(identity, kLoad);
    EXPECT_EQ(G().modelview[0][0][0], 19660.0f / 65536.0f);
    EXPECT_EQ(G().modelview[0][1][1], -19660.0f / 65536.0f);

    // Not while drawing into a render target.
    mInterpreter->mDrawingToFramebuffer = 1;
    Apply(identity, kLoad);
    EXPECT_EQ(G().modelview[0][0][0], 1.0f);
}

TEST_F(Geometry, EdgeVerticesOfOrthographicDrawingKeepTheirUnsqueezedX) {
    mInterpreter->mPictureWidth = 640;
    mInterpreter->mPictureHeight = 360;
    const float ortho[4][4] = {{0.01f, 0, 0, 0}, {0, 0.01f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Apply(ConsoleMatrix(ortho), kProjection | kLoad);
    Apply(IdentityConsoleMatrix(), kLoad);
    // At a scale of about 0.01, 100 lands near 0.9995, close enough to the edge at 1 to keep its
    // unsqueezed x; 50 lands near 0.5 and gets NaN. The 16:9 picture squeezes x by (4/3) / (16/9)
    // = 0.75.
    const ConsoleVertex v[2] = {{100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {50, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    Load(v, 2, 0);
    const auto& edge = G().vertices[0];
    const float x = 100 * (655.0f / 65536.0f); // 0.01 as 16.16
    EXPECT_EQ(edge.orthographic, 1);
    EXPECT_FLOAT_EQ(edge.edgeX, x);
    EXPECT_FLOAT_EQ(edge.x, x * 0.75f);
    EXPECT_TRUE(std::isnan(G().vertices[1].edgeX));
    EXPECT_EQ(G().vertices[1].orthographic, 1);

    // Under a perspective projection neither, even on the edge.
    const float perspective[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}};
    Apply(ConsoleMatrix(perspective), kProjection | kLoad);
    const ConsoleVertex onEdge[1] = {{10, 0, 10, 0, 0, 0, 0, 0, 0, 0}};
    Load(onEdge, 1, 5);
    EXPECT_EQ(G().vertices[5].orthographic, 0);
    EXPECT_TRUE(std::isnan(G().vertices[5].edgeX));
    EXPECT_FLOAT_EQ(G().vertices[5].w, 10.0f);
}

TEST_F(Geometry, ClipRejectBitsUseTheSqueezedX) {
    Apply(IdentityConsoleMatrix(), kProjection | kLoad);
    Apply(IdentityConsoleMatrix(), kLoad);
    struct Case {
        std::int16_t x, y, z;
        std::uint8_t bits;
    };
    // w is 1 here: 2 is outside, while 1 is on the boundary and sets no bit. Bits add up: 0x2A =
    // 0x02 + 0x08 + 0x20.
    const Case cases[] = {{0, 0, 0, 0},    {-2, 0, 0, 0x01}, {2, 0, 0, 0x02}, {0, -2, 0, 0x04},
                          {0, 2, 0, 0x08}, {0, 0, 2, 0x20},  {2, 2, 2, 0x2A}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        const ConsoleVertex v{c.x, c.y, c.z, 0, 0, 0, 0, 0, 0, 0};
        Load(&v, 1, 0);
        EXPECT_EQ(G().vertices[0].clipReject, c.bits) << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(Geometry, TextureCoordinatesTakeTheUpperHalfOfTheScaledProduct) {
    Apply(IdentityConsoleMatrix(), kProjection | kLoad);
    // 32 x 0x8000 / 65536 = 16. -64 x 0xFFFF / 65536 is about -63.999 and is rounded down to -64;
    // cutting towards zero would give -63.
    G().textureScaleS = 0x8000;
    G().textureScaleT = 0xFFFF;
    const ConsoleVertex v{0, 0, 0, 0, 32, -64, 1, 2, 3, 4};
    Load(&v, 1, 0);
    EXPECT_EQ(G().vertices[0].u, 16.0f);
    EXPECT_EQ(G().vertices[0].v, -64.0f);
    EXPECT_EQ(G().vertices[0].r, 1);
    EXPECT_EQ(G().vertices[0].a, 4);
}

TEST_F(Geometry, FogFactorFromTheInverseW) {
    G().geometryMode = Orro::kGeometryFog;
    G().fogMultiplier = 1;
    G().fogOffset = 0;
    struct Case {
        float w, z;
        int a;
    };
    // iw = 999.99994 for |w| < 0.001, 32767 for a negative inverse.
    const Case cases[] = {{0.0f, 0.0625f, 62},
                          {-2.0f, 1.0f / 1024, 31},
                          {2.0f, 100.0f, 50},
                          {1.0f, 1000.0f, 255},
                          {1.0f, -5.0f, 0}};
    for (const Case& c : cases) {
        // The vertex is at the origin, so the last row alone sets its z and w.
        const float p[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, c.z, c.w}};
        Apply(ConsoleMatrix(p), kProjection | kLoad);
        Apply(IdentityConsoleMatrix(), kLoad);
        const ConsoleVertex v{0, 0, 0, 0, 0, 0, 0, 0, 0, 77};
        Load(&v, 1, 0);
        EXPECT_EQ(G().vertices[0].a, c.a) << "w " << c.w;
    }
}

TEST_F(Geometry, DirectionalAndAmbientLight) {
    Apply(IdentityConsoleMatrix(), kProjection | kLoad);
    Apply(IdentityConsoleMatrix(), kLoad);
    G().geometryMode = Orro::kGeometryLighting;
    // One directional light along +z and the ambient light, loaded as G_MOVEMEM does.
    alignas(8) std::uint8_t directional[16] = {200, 100, 50, 0, 200, 100, 50, 0, 0, 0, 127, 0};
    alignas(8) std::uint8_t ambient[16] = {10, 10, 10, 0, 10, 10, 10, 0};
    // The lights begin at 48 in steps of 24 bytes; the ambient light has to sit right behind the
    // last directional one.
    mInterpreter->LoadMemoryBlock(10, 48, reinterpret_cast<std::uintptr_t>(directional));
    mInterpreter->LoadMemoryBlock(10, 72, reinterpret_cast<std::uintptr_t>(ambient));
    // The count is given in bytes: 24 is one directional light, so the next slot is read as
    // ambient.
    mInterpreter->StoreWord(2, 0, 24);
    // With lighting on, the colour bytes carry the normal, here along +z. Facing gives 200 + 10 =
    // 210; the negative product for the other vertex counts as 0 and leaves the ambient 10.
    const ConsoleVertex facing{0, 0, 0, 0, 0, 0, 0, 0, 127, 255};
    const ConsoleVertex away{0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(-127), 255};
    Load(&facing, 1, 0);
    Load(&away, 1, 1);
    EXPECT_EQ(std::vector<int>({G().vertices[0].r, G().vertices[0].g, G().vertices[0].b}),
              std::vector<int>({210, 110, 60}));
    EXPECT_EQ(std::vector<int>({G().vertices[1].r, G().vertices[1].g, G().vertices[1].b}),
              std::vector<int>({10, 10, 10}));
    EXPECT_FALSE(G().lightsChanged);
}

TEST_F(Geometry, TextureGenerationFromTheLookAtDirections) {
    Apply(IdentityConsoleMatrix(), kProjection | kLoad);
    Apply(IdentityConsoleMatrix(), kLoad);
    G().geometryMode = Orro::kGeometryLighting | Orro::kGeometryTextureGen;
    G().textureScaleS = 0x8000;
    G().textureScaleT = 0x8000;
    // The normal is +y in the colour bytes. No look-at block is loaded, so the directions are
    // those in place after construction.
    const ConsoleVertex v{0, 0, 0, 0, 0, 0, 0, 127, 0, 0};
    Load(&v, 1, 0);
    // Look-at u is (0, 127, 0): its quantised direction is 127/128 in y.
    EXPECT_EQ(G().vertices[0].u, 16320.0f);
    EXPECT_EQ(G().vertices[0].v, 8192.0f);

    G().geometryMode |= Orro::kGeometryTextureGenLinear;
    Load(&v, 1, 0);
    // 0.159155 is 1 / (2 pi): the angle becomes a share of a full turn, about 0.48 here, cut to a
    // 16-bit integer after scaling.
    EXPECT_EQ(G().vertices[0].u, static_cast<float>(static_cast<std::int16_t>(std::acos(-127.0f / 128.0f) *
                                                                              0.159155f * 32768.0f)));
}

TEST_F(Geometry, MemoryBlocksGoToTheirSlots) {
    alignas(8) std::uint8_t block[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    mInterpreter->LoadMemoryBlock(10, 24, at);
    EXPECT_EQ(G().lookAt[1].colour[0], 1);
    EXPECT_EQ(G().lookAt[1].direction[2], 11);
    mInterpreter->LoadMemoryBlock(10, 48, at);
    EXPECT_EQ(G().lights[0].colour[0], 1);
    EXPECT_EQ(G().lights[0].tail[7], 16);
    // The legacy form picks the slot by index and copies less: the last of the 16 bytes does not
    // arrive.
    mInterpreter->LoadMemoryBlockLegacy(0x94, at);
    EXPECT_EQ(G().lights[7].kl, 8);
    EXPECT_EQ(G().lights[7].tail[7], 0);
    mInterpreter->LoadMemoryBlockLegacy(0x84, at);
    EXPECT_EQ(G().lookAt[1].pad1, 8);
    // Addresses up to 0xFFFF are ignored.
    mInterpreter->LoadMemoryBlock(10, 0, 0xFFFF);
    EXPECT_EQ(G().lookAt[0].colour[0], 0);
}

TEST_F(Geometry, ViewportWorkedValues) {
    // Scale and centre are in quarter units: 640 / 4 = 160 is half the width, so the width is 320
    // and x = 160 - 160 = 0.
    const std::int16_t vp[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    mApi.Clip = 0;
    mInterpreter->LoadMemoryBlock(8, 0, reinterpret_cast<std::uintptr_t>(vp));
    EXPECT_EQ(mInterpreter->mDisplay->viewport, (Orro::ScreenRect{0, 0, 320, 240}));
    EXPECT_TRUE(mInterpreter->mDisplay->viewportOrScissorChanged);

    // A framebuffer stored top-down keeps y from the top: y - height.
    mApi.Clip = Orro::kClipInvertY;
    mInterpreter->ApplyViewport(reinterpret_cast<std::uintptr_t>(vp));
    EXPECT_EQ(mInterpreter->mDisplay->viewport, (Orro::ScreenRect{0, 0, 320, 240}));
    const std::int16_t half[8] = {320, 240, 0, 0, 0, 0, 0, 0};
    mInterpreter->ApplyViewport(reinterpret_cast<std::uintptr_t>(half));
    EXPECT_EQ(mInterpreter->mDisplay->viewport, (Orro::ScreenRect{-80, -60, 160, 120}));
}

TEST_F(Geometry, RectanglesScaleToThePictureAndMoveIntoTheWindow) {
    Orro::Interpreter& in = *mInterpreter;
    in.mPictureWidth = in.mOutputWidth = 1280;
    in.mPictureHeight = in.mOutputHeight = 960;
    in.mWindowHeight = 1000;
    in.mPictureOffsetX = 8;
    in.mPictureOffsetY = 20;
    Orro::ScreenRect r{10, 100, 33, 50};
    in.MapRectToTarget(r);
    // y: 240 - 100 = 140; x4 -> 40, 560, 132 x 200; then + (8, 1000 - (20 + 960)).
    EXPECT_EQ(r, (Orro::ScreenRect{48, 580, 132, 200}));

    // Drawn off-screen: no window offset unless multisampled at the output size.
    in.mRendersToFramebuffer = 1;
    Orro::ScreenRect off{10, 100, 33, 50};
    in.MapRectToTarget(off);
    EXPECT_EQ(off, (Orro::ScreenRect{40, 560, 132, 200}));
    in.mMsaaLevel = 4;
    Orro::ScreenRect msaa{10, 100, 33, 50};
    in.MapRectToTarget(msaa);
    EXPECT_EQ(msaa, (Orro::ScreenRect{48, 580, 132, 200}));

    // A render target: y from its own height, scaled only when it follows the window.
    Orro::FramebufferInfo target{64, 32, 128, 64, 64, 32, false, false};
    in.mActiveFramebuffer = &target;
    in.mDrawingToFramebuffer = 1;
    Orro::ScreenRect inTarget{3, 10, 5, 7};
    in.MapRectToTarget(inTarget);
    EXPECT_EQ(inTarget, (Orro::ScreenRect{3, 22, 5, 7}));
    target.resizeWithWindow = true;
    Orro::ScreenRect scaled{3, 10, 5, 7};
    in.MapRectToTarget(scaled);
    EXPECT_EQ(scaled, (Orro::ScreenRect{6, 44, 10, 14}));
}

TEST_F(Geometry, SqueezeFollowsThePictureAndTheTargetsProportions) {
    Orro::Interpreter& in = *mInterpreter;
    in.mPictureWidth = 1920;
    in.mPictureHeight = 1080;
    // 16:9 shrinks x to 0.75 so that 4:3 content keeps its shape. A target with a fixed size, or
    // one that keeps its proportions, is not squeezed.
    EXPECT_FLOAT_EQ(in.AspectAdjustX(1.0f), 0.75f);
    Orro::FramebufferInfo target{};
    in.mActiveFramebuffer = &target;
    in.mDrawingToFramebuffer = 1;
    EXPECT_FLOAT_EQ(in.AspectAdjustX(1.0f), 1.0f);
    target.resizeWithWindow = true;
    EXPECT_FLOAT_EQ(in.AspectAdjustX(1.0f), 0.75f);
    target.keepProportions = true;
    EXPECT_FLOAT_EQ(in.AspectAdjustX(1.0f), 1.0f);
}

TEST_F(Geometry, VertexLoadsUseSlotsZeroToSixtyThreeOnly) {
    Apply(IdentityConsoleMatrix(), kProjection | kLoad);
    Apply(IdentityConsoleMatrix(), kLoad);
    ConsoleVertex v[8];
    for (int i = 0; i < 8; ++i) {
        // x is the source index plus 1, so a slot's x names the vertex it came from.
        v[i] = ConsoleVertex{static_cast<std::int16_t>(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    DisplayListBuilder list;
    // First slot (w0 bits 1-7) - count = 60; and a first slot below 0.
    list.Vtx(v, 8, 60).Op(0x01, 8 << 12 | 4 << 1, reinterpret_cast<std::uintptr_t>(v)).EndDl();
    Run(list);
    EXPECT_EQ(G().vertices[63].x, 4.0f);
    EXPECT_EQ(G().vertices[64].x, 0.0f);
    EXPECT_EQ(G().vertices[0].x, 5.0f);
    EXPECT_EQ(G().vertices[3].x, 8.0f);

    // A count from a resource command can be any 64-bit value: only the slots that exist are read.
    mInterpreter->TransformVertices(SIZE_MAX, 62, reinterpret_cast<std::uintptr_t>(v));
    EXPECT_EQ(G().vertices[62].x, 1.0f);
    EXPECT_EQ(G().vertices[63].x, 2.0f);
}

TEST_F(Geometry, AVertexAddressOutsideHostMemoryLoadsNothingAndIsReportedFourTimes) {
    DisplayListBuilder list;
    list.Op(0x48, 1 << 12 | 1 << 1, 0x06000000).EndDl();
    testing::internal::CaptureStderr();
    // The limit counts across runs: the fifth load prints nothing.
    for (int i = 0; i < 5; ++i) {
        Run(list);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::size_t n = 0;
    for (std::size_t at = err.find("[badvtx] w1=0000000006000000 -> 0x6000000"); at != std::string::npos;
         at = err.find("[badvtx]", at + 1)) {
        ++n;
    }
    EXPECT_EQ(n, 4u) << err;
}

} // namespace
} // namespace KorvaneTest
