// Triangles on a picture wider than 4:3: stretched backdrops, the 4:3 clip of 2D triangles, HUD
// anchors, the wide-pattern report, and the viewport and scissor sent only on a difference.

#include "RenderTargetFixture.h"

#include <cmath>

namespace KorvaneTest {
namespace {

using Orro::TransformedVertex;

// Floats per vertex in a recorded batch while the vertices carry no shader inputs, so drawn[n *
// kRecord] is the x of vertex n.
constexpr int kRecord = 4;

class Widescreen : public InterpreterTest {
  protected:
    Widescreen() {
        // Emit() reads the recorded batches and Last() the call log, so both recordings must be on
        // before the first triangle.
        mApi.KeepBatches = true;
        mApi.InputCount = 0;
        mApi.LogCalls = true;
        Picture(640, 360);
    }

    void Picture(std::uint32_t width, std::uint32_t height) {
        Orro::Interpreter& in = *mInterpreter;
        // Picture, output and window share one size, so no scaling between them enters the
        // expected numbers. At 640x360 the squeeze of x is (4/3) / (16/9) = 0.75.
        in.mPictureWidth = in.mOutputWidth = in.mWindowWidth = width;
        in.mPictureHeight = in.mOutputHeight = in.mWindowHeight = height;
        in.mAspect = static_cast<float>(width) / static_cast<float>(height);
        // Viewport and scissor cover the whole console screen.
        Orro::ScreenRect full{0, 240, 320, 240};
        in.MapRectToTarget(full);
        in.mDisplay->viewport = in.mDisplay->scissor = full;
        in.mDisplay->viewportOrScissorChanged = true;
    }
    // An orthographic vertex at console-screen x (-1..1) and y; on an edge its edge x is kept.
    void Ortho(int slot, float x, float y) {
        TransformedVertex& v = mInterpreter->mGeometry->vertices[slot];
        v = TransformedVertex{};
        // At 640x360 an x of -1 is stored as -0.75, while a 4:3 picture keeps -1.
        v.x = mInterpreter->AspectAdjustX(x);
        v.y = y;
        v.w = 1.0f;
        v.orthographic = 1;
        // NAN stands for no edge. The 0.99 limit accepts -1 and 1 and leaves out the 0.2 of
        // Small(), which separates a backdrop from a small triangle.
        v.edgeX = std::fabs(x) >= 0.99f ? x : NAN;
    }
    // A backdrop triangle from the left to the right edge over the whole height.
    void Backdrop() {
        Ortho(0, -1.0f, 1.0f);
        Ortho(1, -1.0f, -1.0f);
        Ortho(2, 1.0f, -1.0f);
    }
    // A small 2D triangle in the middle.
    void Small() {
        Ortho(0, -0.2f, 0.2f);
        Ortho(1, -0.2f, -0.2f);
        Ortho(2, 0.2f, -0.2f);
    }
    std::vector<float> Emit() {
        // The triangle is buffered first, and the submit hands it to the mock as a batch; without
        // it the newest batch would be an older one.
        mInterpreter->EmitTriangle(0, 1, 2, false);
        mInterpreter->SubmitVertexBuffer();
        std::vector<float> last = mApi.Batches.empty() ? std::vector<float>{} : mApi.Batches.back();
        return last;
    }
    std::string Last(const std::string& prefix) const {
        std::string found;
        // The log grows through a whole test, so the newest match wins; an empty string means
        // there was no such call.
        for (const std::string& call : mApi.Calls) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                found = call;
            }
        }
        return found;
    }
};

TEST_F(Widescreen, BackdropsStretchToTheWindowEdgesOnlyWhenWide) {
    struct Case {
        const char* what;
        std::uint32_t width, height;
        const char* envSwitch;
        float leftX;
    };
    const Case cases[] = {
        {"16:9 stretches to the edge", 640, 360, nullptr, -1.0f},
        {"16:9 without the stretch keeps the 4:3 middle", 640, 360, "PORT_NO_BACKDROP_STRETCH", -0.75f},
        {"4:3 is drawn as it is", 320, 240, nullptr, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScopedSwitch> env =
            c.envSwitch ? std::make_unique<ScopedSwitch>(c.envSwitch, "1") : nullptr;
        Picture(c.width, c.height);
        Backdrop();
        const std::vector<float> drawn = Emit();
        ASSERT_EQ(drawn.size(), 3u * kRecord);
        EXPECT_FLOAT_EQ(drawn[0], c.leftX);
        EXPECT_FLOAT_EQ(drawn[2 * kRecord], -c.leftX);
        // In the first row -1 is drawn while the stored vertex stays at -0.75, so a later triangle
        // sharing that vertex still starts from the unstretched x.
        EXPECT_FLOAT_EQ(mInterpreter->mGeometry->vertices[0].x, mInterpreter->AspectAdjustX(-1.0f))
            << "stretching draws copies";
    }
}

TEST_F(Widescreen, TwoDimensionalTrianglesAndHudAnchorsSetViewportAndScissor) {
    struct Case {
        const char* what;
        std::int32_t hud;
        const char* envSwitch;
        const char* viewport;
        const char* scissor;
    };
    // The 4:3 box is 360 x 4 / 3 = 480 wide and leaves 80 on either side. Anchoring left moves the
    // full scissor 0..640 to -80..560, and the part below 0 is cut, which leaves width 560.
    // Anchoring right gives 80..720, so the width stays 640.
    const Case cases[] = {
        {"clipped to the 4:3 box", 0, nullptr, "SetViewport 0 0 640 360", "SetScissor 80 0 480 360"},
        {"no 2D clip", 0, "PORT_NO_2D_CLIP", "SetViewport 0 0 640 360", "SetScissor 0 0 640 360"},
        {"anchored left", -1, nullptr, "SetViewport -80 0 640 360", "SetScissor 0 0 560 360"},
        {"anchored right", 1, nullptr, "SetViewport 80 0 640 360", "SetScissor 80 0 640 360"},
        {"anchor 2: no shift, no clip", 2, nullptr, "SetViewport 0 0 640 360", "SetScissor 0 0 640 360"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes before the switch and the anchor are set, so it cannot undo them. The
        // fresh state cache makes a row send its calls even where they equal those of the row
        // before.
        ResetInterpreterProcessState();
        mInterpreter->mApiState = Orro::ApiStateCache{};
        std::unique_ptr<ScopedSwitch> env =
            c.envSwitch ? std::make_unique<ScopedSwitch>(c.envSwitch, "1") : nullptr;
        Orro::GetCommandMarks().HudAnchor = c.hud;
        Picture(640, 360);
        Small();
        ASSERT_EQ(Emit().size(), 3u * kRecord);
        EXPECT_EQ(Last("SetViewport"), c.viewport);
        EXPECT_EQ(Last("SetScissor"), c.scissor);
    }
}

TEST_F(Widescreen, ANarrowScissorIsSqueezedIntoTheMiddle) {
    // Set after the constructor has mapped its rectangle, so these are target pixels already, with
    // the right edge at 100 + 200 = 300.
    mInterpreter->mDisplay->scissor = Orro::ScreenRect{100, 0, 200, 360};
    Small();
    Emit();
    // (100 - 320) x 0.75 + 320 = 155, (300 - 320) x 0.75 + 320 = 305.
    EXPECT_EQ(Last("SetScissor"), "SetScissor 155 0 150 360");
}

TEST_F(Widescreen, CallsOnlyOnADifferenceAndADecisionChangeSendsAgain) {
    Small();
    Emit();
    Small();
    Emit();
    EXPECT_EQ(mApi.CountOf("SetScissor"), 1u);
    EXPECT_EQ(mApi.CountOf("SetViewport"), 1u);
    Backdrop(); // stretched: no 2D clip any more
    Emit();
    // The display scissor is the same as before, but the clip decision is not: 80 0 480 360 gives
    // way to the full width, which differs from what was last sent.
    EXPECT_EQ(mApi.CountOf("SetScissor"), 2u);
    EXPECT_EQ(Last("SetScissor"), "SetScissor 0 0 640 360");
}

TEST_F(Widescreen, UntexturedTwoCycleBackdropsReportTheWidePattern) {
    struct Case {
        const char* what;
        std::uint64_t combine;
        bool twoCycle;
        bool wide;
    };
    const Case cases[] = {
        {"untextured two-cycle", 0, true, true},
        {"one-cycle", 0, false, false},
        {"textured: colour A is texel 0", 1, true, false},
        {"textured: colour C is texel 1 alpha", 9ull << 8, true, false},
        {"textured in the second cycle", 2ull << 28, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, or the true of the first row could pass for the result of a later
        // one.
        Orro::SetWidePatternUsed(false);
        mInterpreter->mDisplay->combineWord = c.combine;
        // Bit 20 selects two cycles. A single texel code anywhere in the combine word stops the
        // report, even one in the second cycle, where bit 28 lies.
        mInterpreter->mDisplay->otherModeH = c.twoCycle ? 1u << 20 : 0u;
        Backdrop();
        Emit();
        EXPECT_EQ(Orro::GetWidePatternUsed(), c.wide);
    }
}

TEST_F(Widescreen, AFourByThreePictureIsUntouched) {
    Picture(320, 240);
    // The anchor is set on purpose: a 4:3 picture has no side margin to shift into, so the
    // rectangles must come out whole.
    Orro::GetCommandMarks().HudAnchor = -1;
    Small();
    const std::vector<float> drawn = Emit();
    ASSERT_EQ(drawn.size(), 3u * kRecord);
    EXPECT_FLOAT_EQ(drawn[0], -0.2f);
    EXPECT_EQ(Last("SetViewport"), "SetViewport 0 0 320 240");
    EXPECT_EQ(Last("SetScissor"), "SetScissor 0 0 320 240");
    EXPECT_FALSE(Orro::GetWidePatternUsed());
}

} // namespace
} // namespace KorvaneTest
