// Triangle assembly: clipping, rejection and culling, the state sent before a batch, the vertex
// records and how triangles share draw calls.

#include "InterpreterFixture.h"

#include "support/FakeWindowBackend.h"
#include "support/TriangleFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KorvaneTest {
namespace {

using Orro::TransformedVertex;

// A record is one vertex and a triangle is three, so a bare triangle takes 12 floats. Tests that
// switch on textures, fog or inputs use their own larger sizes.
constexpr int kRecord = 4; // position only: no textures, fog, grayscale or inputs

// Writes vertices straight into the interpreter's slots and calls EmitTriangle, so a test chooses
// clip-space positions and reject bits without loading vertices through a display list.
// KeepBatches lets Drawn read the floats back, and InputCount 0 keeps the record at its smallest.
class TriangleAssembly : public InterpreterTest {
  protected:
    TriangleAssembly() {
        mApi.KeepBatches = true;
        mApi.InputCount = 0;
    }

    TransformedVertex& Slot(int slot) { return mInterpreter->mGeometry->vertices[slot]; }
    // The whole slot is reset before the position goes in, so colours, reject bits and the
    // orthographic mark of an earlier case don't leak into the next. Tests must therefore set
    // those fields after this call.
    void Set(int slot, float x, float y, float z, float w) {
        TransformedVertex& v = Slot(slot);
        v = TransformedVertex{};
        v.x = x;
        v.y = y;
        v.z = z;
        v.w = w;
        v.edgeX = NAN;
    }
    void Emit(int a, int b, int c, bool rectangle = false) { mInterpreter->EmitTriangle(a, b, c, rectangle); }
    // Draws what waits and gives every float drawn so far.
    std::vector<float> Drawn() {
        // Triangles wait in the interpreter's buffer until they are submitted; without this call a
        // batch of fewer than 256 would be missing from the result.
        mInterpreter->SubmitVertexBuffer();
        std::vector<float> all;
        // Batches pile up over the whole test, so a test with several cases clears mApi.Batches
        // before each one and then sees just its own floats.
        for (const auto& batch : mApi.Batches) {
            all.insert(all.end(), batch.begin(), batch.end());
        }
        return all;
    }
};

// A vertex is in front of the near plane while z + w is not negative. With w = 1, z = -3 gives -2
// and is cut away, and z = 0 gives 1 and stays.
TEST_F(TriangleAssembly, NearPlaneClippingDrawsTheFanFromSlot68) {
    struct Case {
        const char* what;
        float z[3];
        std::size_t triangles;
    };
    // Cutting one corner off a triangle leaves four vertices, drawn as a fan of two triangles.
    // Cutting off two leaves three vertices, hence one triangle.
    const Case cases[] = {
        {"one vertex behind: a quad", {-3.0f, 0.0f, 0.0f}, 2},
        {"two vertices behind: a triangle", {-3.0f, -3.0f, 0.0f}, 1},
        {"all behind: nothing", {-3.0f, -3.0f, -3.0f}, 0},
        {"all in front: drawn as it is", {0.0f, 0.0f, 0.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mApi.Batches.clear();
        mApi.DrawnTriangles = 0;
        Set(0, 0.0f, 0.0f, c.z[0], 1.0f);
        Set(1, 0.5f, 0.0f, c.z[1], 1.0f);
        Set(2, 0.0f, 0.5f, c.z[2], 1.0f);
        // A marker that none of the input positions has. If clipping did not write this slot, the
        // comparison with the drawn x below would fail instead of matching a value left by the
        // case before.
        Set(68, 9.0f, 9.0f, 9.0f, 9.0f);
        Emit(0, 1, 2);
        const std::vector<float> drawn = Drawn();
        ASSERT_EQ(drawn.size(), c.triangles * 3 * kRecord);
        for (std::size_t v = 0; v < drawn.size() / kRecord; ++v) {
            // Offsets 2 and 3 of a record are z and w. The small tolerance allows for rounding
            // where an edge was cut exactly on the plane.
            EXPECT_GE(drawn[v * kRecord + 2] + drawn[v * kRecord + 3], -1e-6f) << "vertex " << v;
        }
        // Both rows that are clipped and still draw have vertex 0 behind the plane, so this picks
        // just them. The unclipped row doesn't go through slot 68.
        if (c.triangles > 0 && c.z[0] < 0.0f) {
            // Every piece starts at the polygon's first vertex, in slot 68.
            for (std::size_t t = 0; t < c.triangles; ++t) {
                // The index is the x of a triangle's first vertex: 0 for the first piece and 12
                // for the second.
                EXPECT_EQ(drawn[t * 3 * kRecord], Slot(68).x);
            }
            // The mark must be down again once the fan is out, or the next triangle would be taken
            // for a piece of it.
            EXPECT_FALSE(mInterpreter->mInClipFan);
        }
    }
}

TEST_F(TriangleAssembly, GuardBandAndRejectBits) {
    // Past the visible range but inside twice it: drawn unclipped.
    Set(0, 1.5f, 0.0f, 0.0f, 1.0f);
    // Vertices 1 and 2 keep their places for the rest of the test; the later parts replace vertex
    // 0 alone.
    Set(1, 0.0f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 1.5f, 0.0f, 1.0f);
    Emit(0, 1, 2);
    std::vector<float> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u * kRecord);
    EXPECT_EQ(drawn[0], 1.5f);

    // Beyond the guard band: cut at x = 2w, with the clipped corners' reject bits recomputed.
    mApi.Batches.clear();
    // x = 5 lies beyond 2w = 2, so this corner is cut off and the remaining quad gives two
    // triangles.
    Set(0, 5.0f, 0.0f, 0.0f, 1.0f);
    Emit(0, 1, 2);
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u * 3 * kRecord);
    for (std::size_t v = 0; v < drawn.size() / kRecord; ++v) {
        // All three corners have w = 1, so every cut point has it too and the limit x <= 2w is
        // simply 2.
        EXPECT_LE(drawn[v * kRecord], 2.0f + 1e-6f);
    }
    // The cut corner sits at x = 2, still right of the visible edge at w = 1. The test has set no
    // reject bits up to here, so this one must come from the clipper.
    EXPECT_EQ(Slot(68).clipReject & Orro::kRejectRight, Orro::kRejectRight);

    // Three vertices sharing a reject bit draw nothing.
    mApi.Batches.clear();
    Set(0, 0.9f, 0.0f, 0.0f, 1.0f);
    for (int s = 0; s < 3; ++s) {
        // What counts is the bits common to all three vertices. Slot 1 also has the left bit,
        // which the others lack, but top remains shared and is enough to reject the triangle,
        // whatever the positions say.
        Slot(s).clipReject = Orro::kRejectTop | (s == 1 ? Orro::kRejectLeft : 0);
    }
    Emit(0, 1, 2);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(TriangleAssembly, CullingFollowsTheMicrocodeFlagsAndBothSignFlips) {
    // The cull bits are taken from the active microcode's flags, not written as constants, because
    // their values depend on it.
    const Orro::MicrocodeFlags& flags = Orro::CurrentMicrocodeFlags();
    struct Case {
        const char* what;
        std::uint32_t cull;
        bool mirrored;
        bool negativeW;
        bool inverted;
        bool drawn;
    };
    // Unmirrored the signed area is negative.
    const Case cases[] = {
        {"no culling", 0, false, false, false, true},
        {"back: negative area kept", flags.cullBack, false, false, false, true},
        {"back: mirror dropped", flags.cullBack, true, false, false, false},
        {"back, inverted: kept becomes dropped", flags.cullBack, false, false, true, false},
        {"back, inverted: mirror drawn", flags.cullBack, true, false, true, true},
        {"back, one negative w flips", flags.cullBack, false, true, false, false},
        {"front: negative area dropped", flags.cullFront, false, false, false, false},
        {"front: mirror kept", flags.cullFront, true, false, false, true},
        {"both: dropped", flags.cullBoth, false, false, false, false},
    };
    // Mirroring and a negative w each flip the sign of the area, and the inverted mode swaps which
    // sign is dropped. Two flips cancel: with back culling a mirrored triangle is dropped, and
    // with inversion added it is drawn again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mApi.Batches.clear();
        mInterpreter->mGeometry->geometryMode = c.cull;
        mInterpreter->mGeometry->extraGeometryMode = c.inverted ? 1u : 0u;
        // Vertex 0 is at the origin, so x / w and y / w stay zero when w turns negative. The sign
        // of w is thus the one thing that changes, not the shape.
        const float w0 = c.negativeW ? -1.0f : 1.0f;
        Set(0, 0.0f, 0.0f, 0.0f, w0);
        Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
        Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
        for (int s = 0; s < 3; ++s) {
            Slot(s).orthographic = 1; // no clipping in the way
        }
        if (c.mirrored) {
            // Swapping the last two vertices reverses the winding of the same triangle.
            Emit(0, 2, 1);
        } else {
            Emit(0, 1, 2);
        }
        EXPECT_EQ(Drawn().size(), c.drawn ? 3u * kRecord : 0u);
    }
}

TEST_F(TriangleAssembly, StateGoesToTheApiOnlyOnAChangeAndAfterTheBatch) {
    mApi.LogCalls = true;
    Orro::DisplayProcessorState& dp = *mInterpreter->mDisplay;
    dp.otherModeL = 0x30; // depth test (with the z-buffer mode) and write
    mInterpreter->mGeometry->geometryMode = Orro::kGeometryZBuffer;
    dp.viewport = {0, 0, 320, 240};
    dp.scissor = {0, 0, 320, 240};
    // Raised by hand because the rectangles were written directly; the first triangle must send
    // both and lower it, as checked below.
    dp.viewportOrScissorChanged = true;
    Set(0, 0.0f, 0.0f, 0.0f, 1.0f);
    Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
    Emit(0, 1, 2);
    // The second triangle has the same state, so each setter below may still be logged just once,
    // and both triangles wait in one batch.
    Emit(0, 1, 2);
    EXPECT_EQ(mApi.CountOf("SetDepthTestAndMask 1 1"), 1u);
    EXPECT_EQ(mApi.CountOf("SetViewport 0 0 320 240"), 1u);
    EXPECT_EQ(mApi.CountOf("SetScissor 0 0 320 240"), 1u);
    EXPECT_EQ(mApi.CountOf("CreateAndLoadNewShader"), 1u);
    EXPECT_EQ(mApi.CountOf("DrawTriangles"), 0u);
    EXPECT_FALSE(dp.viewportOrScissorChanged);

    // Decal: the two waiting triangles are drawn first.
    dp.otherModeL |= 0xC00;
    Emit(0, 1, 2);
    ASSERT_GE(mApi.Calls.size(), 2u);
    const auto decal = std::find(mApi.Calls.begin(), mApi.Calls.end(), "SetZmodeDecal 1");
    // The iterator is dereferenced one step back on the next line, so the test has to stop here if
    // the call is not found.
    ASSERT_NE(decal, mApi.Calls.end());
    // The waiting triangles were assembled under the old state and must be drawn before the new
    // one is set. Two triangles are 6 records of 4 floats, so the line reads DrawTriangles 24 2.
    EXPECT_EQ(*(decal - 1), "DrawTriangles " + std::to_string(6 * kRecord) + " 2");

    // Alpha blending (second-cycle blender M = 1, B = 0): a new combiner, then SetUseAlpha.
    dp.otherModeL |= 0x00100000;
    Emit(0, 1, 2);
    EXPECT_TRUE(mApi.Logged("SetUseAlpha 1"));
    // The second draw is the single decal triangle, pushed out by the blending change. The blended
    // triangle itself is still waiting.
    EXPECT_EQ(mApi.CountOf("DrawTriangles"), 2u);
}

TEST_F(TriangleAssembly, BatchesHold256TrianglesAndPrimitiveDepthDoesNotSplitThem) {
    Set(0, 0.0f, 0.0f, 0.0f, 1.0f);
    Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
    for (int i = 0; i < 256; ++i) {
        // The depth differs for every triangle. If a change of it ended the batch, there would be
        // far more than the one draw call expected below.
        mInterpreter->mDisplay->primDepth = static_cast<std::uint16_t>(i);
        Emit(0, 1, 2);
    }
    // No explicit submission has happened yet: the 256th triangle sends the batch by itself, and
    // the 257th then waits in a new one.
    EXPECT_EQ(mApi.DrawCalls, 1u);
    EXPECT_EQ(mApi.DrawnTriangles, 256u);
    Emit(0, 1, 2);
    EXPECT_EQ(mApi.DrawCalls, 1u);
    mInterpreter->SubmitVertexBuffer();
    EXPECT_EQ(mApi.DrawCalls, 2u);
    EXPECT_EQ(mApi.DrawnTriangles, 257u);
}

TEST_F(TriangleAssembly, RecordsFollowTheClipConventionsFogGrayscaleAndInputs) {
    // Inverting y turns 0.5 into -0.5. The zero-to-one depth range maps z to (z + w) / 2, here
    // (0.2 + 1) / 2 = 0.6.
    mApi.Clip = Orro::kClipInvertY | Orro::kClipDepthZeroToOne;
    mApi.InputCount = 1;
    Orro::DisplayProcessorState& dp = *mInterpreter->mDisplay;
    // Fog from the vertex (first-cycle P = 3, A = 0), alpha blending; shade is input 1.
    dp.otherModeL = 0xC0100000u;
    dp.combineWord = 15 | 15 << 4 | 31 << 8 | 4 << 13 | 7 << 16 | 7 << 19 | 7 << 22 | 4 << 25;
    // Divided by 255 the colour gives 0.2, 0.4 and 0.6. Its alpha of 204 does not reach the
    // record, since the fourth fog float is the vertex's own factor.
    dp.fogColour = {51, 102, 153, 204};
    dp.grayscale = true;
    dp.grayscaleColour = {255, 0, 51, 255};
    Set(0, 0.25f, 0.5f, 0.2f, 1.0f);
    Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
    Slot(0).r = 255;
    Slot(0).g = 0;
    Slot(0).b = 102;
    // This alpha is the fog factor, 51 / 255 = 0.2. That is why the shade input ends in 1 and not
    // 0.2.
    Slot(0).a = 51;
    Emit(0, 1, 2);
    const std::vector<float> drawn = Drawn();
    const std::vector<float> first(drawn.begin(), drawn.begin() + 16);
    const std::vector<float> expected = {0.25f, -0.5f, 0.6f, 1.0f,  // position
                                         0.2f,  0.4f,  0.6f, 0.2f,  // fog, factor from the vertex
                                         1.0f,  0.0f,  0.2f, 1.0f,  // grayscale
                                         1.0f,  0.0f,  0.4f, 1.0f}; // shade, alpha 1 under fog
    // Position, fog, grayscale and one input take four floats each, 16 for every vertex.
    ASSERT_EQ(drawn.size(), 3u * 16);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(first[i], expected[i], 1e-6f) << "float " << i;
    }
}

TEST_F(TriangleAssembly, TextureCoordinatesTakeTheShiftCornerAndHalfTexel) {
    // A used texture adds two floats after the position, so a record has six and s and t are at
    // offsets 4 and 5.
    mApi.UsedTextures[0] = true;
    Orro::DisplayProcessorState& dp = *mInterpreter->mDisplay;
    dp.otherModeH = 0x2000; // bilinear
    Set(0, 0.0f, 0.0f, 0.0f, 1.0f);
    Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
    Slot(0).u = 64.0f; // 2 texels
    Slot(0).v = 96.0f; // 3 texels
    struct Case {
        const char* what;
        std::uint8_t shiftS;
        float uls;
        bool rectangle;
        float s, t;
    };
    // From u = 64, or 2 texels: shift 1 gives 2 / 2 + 0.5 = 1.5, and shift 15 gives 2 * 2 + 0.5 =
    // 4.5. The corner counts in quarter texels, so 4 takes off one texel: 2 - 1 + 0.5 = 1.5.
    const Case cases[] = {
        {"half texel", 0, 0.0f, false, 2.5f, 3.5f},
        {"shift 1 halves", 1, 0.0f, false, 1.5f, 3.5f},
        {"shift 15 doubles", 15, 0.0f, false, 4.5f, 3.5f},
        {"the corner moves the origin", 0, 4.0f, false, 1.5f, 3.5f},
        {"rectangles get no half texel", 0, 0.0f, true, 2.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mApi.Batches.clear();
        dp.tiles[0].shiftS = c.shiftS;
        dp.tiles[0].uls = c.uls;
        Emit(0, 1, 2, c.rectangle);
        const std::vector<float> drawn = Drawn();
        ASSERT_EQ(drawn.size(), 3u * 6);
        EXPECT_FLOAT_EQ(drawn[4], c.s);
        EXPECT_FLOAT_EQ(drawn[5], c.t);
    }
}

TEST_F(TriangleAssembly, TheCappedSourceStopsAt248) {
    mApi.InputCount = 1;
    Orro::DisplayProcessorState& dp = *mInterpreter->mDisplay;
    dp.otherModeH = 1u << 20;
    dp.otherModeL = 0x0C180000u;
    dp.colourImageFormat = 0;
    dp.colourImageSize = 2;
    // Cycle 0 gives the primitive colour, cycle 1 passes combined on.
    const std::uint64_t cycle0 = 15 | 15 << 4 | 31 << 8 | 3 << 13 | 7 << 16 | 7 << 19 | 7 << 22 | 3 << 25;
    const std::uint64_t cycle1 = 15 | 15 << 4 | 31 << 8 | 0 << 13 | 7 << 16 | 7 << 19 | 7 << 22 | 0 << 25;
    // One cycle's fields fill 28 bits, the highest starting at bit 25, so the second cycle goes
    // directly above them. Both together need 56 bits, hence the 64-bit type.
    dp.combineWord = cycle0 | cycle1 << 28;
    dp.primColour = {255, 255, 255, 255};
    Set(0, 0.0f, 0.0f, 0.0f, 1.0f);
    Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
    Emit(0, 1, 2);
    std::vector<float> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u * 8);
    // 255 comes out as 248, which is 31 * 8. Offset 4 is the input's first channel, and offset 7
    // its alpha, which is not capped.
    EXPECT_FLOAT_EQ(drawn[4], 248.0f / 255.0f);
    EXPECT_FLOAT_EQ(drawn[7], 1.0f);

    // A 32-bit colour image keeps the full value.
    mApi.Batches.clear();
    // Nothing else changes between the two draws, so the size of the colour image alone decides
    // whether the cap applies.
    dp.colourImageSize = 3;
    Emit(0, 1, 2);
    drawn = Drawn();
    EXPECT_FLOAT_EQ(drawn[4], 1.0f);
}

// The mark needs three things: w differing between vertices, drawing outside a framebuffer, and no
// rectangle. Each of the first three triangles fails one of them; the one that raises the mark
// comes last, so nothing has to lower it in between.
TEST_F(TriangleAssembly, PerspectiveTrianglesInTheMainPictureMarkA3dScene) {
    Set(0, 0.0f, 0.0f, 0.0f, 1.0f);
    Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
    Emit(0, 1, 2);
    EXPECT_FALSE(Orro::GetCommandMarks().SceneMark3d);
    Slot(2).w = 2.0f;
    mInterpreter->mDrawingToFramebuffer = 1;
    Emit(0, 1, 2);
    EXPECT_FALSE(Orro::GetCommandMarks().SceneMark3d);
    mInterpreter->mDrawingToFramebuffer = 0;
    Emit(0, 1, 2, true);
    EXPECT_FALSE(Orro::GetCommandMarks().SceneMark3d);
    Emit(0, 1, 2);
    EXPECT_TRUE(Orro::GetCommandMarks().SceneMark3d);
}

TEST_F(TriangleAssembly, DrawLogReportsTrianglesFarOutsideTheScreenTwelveTimesAtMost) {
    Orro::SetFrameDrawLog(true);
    Set(0, 5.0f, 0.0f, 0.0f, 1.0f);
    Set(1, 0.5f, 0.0f, 0.0f, 1.0f);
    Set(2, 0.0f, 0.5f, 0.0f, 1.0f);
    for (int s = 0; s < 3; ++s) {
        // Keeps clipping out of the way; otherwise the corner at x = 5 would be cut back to 2 and
        // the reported extent would not be 5.0.
        Slot(s).orthographic = 1;
    }
    testing::internal::CaptureStderr();
    // One triangle more than the limit, so the missing thirteenth line shows that the cap works.
    for (int i = 0; i < 13; ++i) {
        Emit(0, 1, 2);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // The switch is not part of the interpreter, so it is turned off by hand before any check.
    Orro::SetFrameDrawLog(false);
    std::size_t lines = 0;
    for (std::size_t at = err.find("[bigtri] ext=5.0 "); at != std::string::npos;
         at = err.find("[bigtri] ext=5.0 ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 12u) << err;
}

// The synthetic frame the triangle benchmarks draw, twice at 640 x 480: every float of every batch
// and every call into the rendering API, folded into one digest. Work on the speed of the triangle
// path must leave every bit of it as it is.
TEST(TriangleFrameDigest, TheSyntheticFrameDrawsBitForBitWhatItDrewBefore) {
    // This test doesn't use the fixture, so it clears the process-wide state itself, here and
    // again at the end.
    ResetInterpreterProcessState();
    NullRenderingAPI api;
    api.KeepBatches = true;
    api.LogCalls = true;
    FakeWindowBackend window;
    auto interpreter = std::make_shared<Orro::Interpreter>();
    Orro::SetCurrentInterpreter(interpreter);
    interpreter->Init(&window, &api, "test", false, 640, 480, 0, 0, nullptr, nullptr);
    interpreter->mOutputWidth = 640;
    interpreter->mOutputHeight = 480;
    interpreter->mAspect = 640.0f / 480.0f;
    TriangleFrame frame;
    // The second frame starts with whatever the interpreter kept from the first, so the digest
    // also covers drawing with that state in place.
    for (int i = 0; i < 2; ++i) {
        interpreter->StartFrame();
        Orro::gfx_step(interpreter.get(), frame.List(), nullptr);
        interpreter->EndFrame();
    }
    // FNV-1a over the floats' bit patterns and the call lines.
    std::uint64_t digest = 14695981039346656037ull;
    auto add = [&digest](const void* data, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            // FNV-1a takes the exclusive or first and multiplies after. The unsigned product is
            // meant to wrap at 64 bits.
            digest = (digest ^ static_cast<const std::uint8_t*>(data)[i]) * 1099511628211ull;
        }
    };
    for (const auto& batch : api.Batches) {
        // Hashing the bytes is stricter than comparing values: 0.0 and -0.0 are equal as floats
        // but change the digest.
        add(batch.data(), batch.size() * sizeof(float));
    }
    for (const std::string& call : api.Calls) {
        // The extra byte is the string's terminating zero. It separates the lines, so that "ab",
        // "c" and "a", "bc" give different digests.
        add(call.data(), call.size() + 1);
    }
    // Checked apart from the digest, so a failure shows whether the number of triangles changed or
    // just their contents.
    EXPECT_EQ(api.DrawnTriangles, 2u * 6751u);
    EXPECT_EQ(digest, 0xa77c8ab3e2ac2359ull) << std::hex << digest;
    Orro::SetCurrentInterpreter(nullptr);
    interpreter.reset();
    ResetInterpreterProcessState();
}

} // namespace
} // namespace KorvaneTest
