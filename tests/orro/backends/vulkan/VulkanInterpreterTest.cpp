// The interpreter on the Vulkan backend: Init, the start of frame that sizes its framebuffers, a
// shaded triangle, blank pictures, and the end of frame that presents.
#include "VulkanBackendFixture.h"

#include "orro/interpreter/Interpreter.h"
#include "support/FakeWindowBackend.h"

#include <cmath>

namespace {

using namespace VulkanTest;

// Runs whole frames with blank pictures, then checks three results: the slot the backend has moved
// to, the size of framebuffer 1, and the pixels read back from it.
TEST_F(VulkanBackendTest, TheInterpreterRunsItsFramesOnVulkan) {
    TestVk& vk = Start({}, false);
    KorvaneTest::FakeWindowBackend window;
    auto interpreter = std::make_shared<Orro::Interpreter>();
    Orro::SetCurrentInterpreter(interpreter);
    interpreter->Init(&window, &vk, "test", false, 320, 240, 0, 0, mCvars, mManager);
    EXPECT_EQ(window.InitApiName, "Vulkan");
    vk.SetTextureFilter(mCvars->GetInteger("gTextureFilter", 0));
    for (int frame = 0; frame < 4; ++frame) {
        vk.NewFrame();
        interpreter->StartFrame();
        interpreter->DrawBlankFrame();
        vk.FinishRender();
        interpreter->EndFrame();
    }
    // Frame slots are used in a ring of three, so four finished frames leave the index at 4 % 3 =
    // 1.
    EXPECT_EQ(vk.GetCurrentSlotIndex(), 4u % 3);
    EXPECT_EQ(vk.Framebuffer(1).width, 320u);
    EXPECT_EQ(vk.Framebuffer(1).height, 240u);
    EXPECT_NE(vk.GetFramebufferTextureId(1), 0u) << "the GUI can draw the picture";
    // The 0x1234 fill is neither black nor any colour drawn here, so a readback that wrote nothing
    // fails the checks below.
    std::vector<std::uint16_t> picture(320 * 240, 0x1234);
    vk.ReadFramebufferToCPU(1, 320, 240, picture.data());
    EXPECT_EQ(picture[0], kBlack5551);
    EXPECT_EQ(picture[picture.size() - 1], kBlack5551);
    // Destroy runs while the window and the backend, which Init was given by pointer, still exist.
    interpreter->Destroy();
    Orro::SetCurrentInterpreter(nullptr);
}

TEST_F(VulkanBackendTest, AShadedTriangleOfTheInterpreterLandsInItsFramebuffer) {
    TestVk& vk = Start({}, false);
    KorvaneTest::FakeWindowBackend window;
    auto interpreter = std::make_shared<Orro::Interpreter>();
    Orro::SetCurrentInterpreter(interpreter);
    Orro::Interpreter& in = *interpreter;
    in.Init(&window, &vk, "test", false, 320, 240, 0, 0, mCvars, mManager);
    vk.NewFrame();
    in.StartFrame();
    vk.StartFrame();
    vk.StartDrawToFramebuffer(1, 1.0f);
    vk.ClearFramebuffer(true, true);
    Orro::DisplayProcessorState& dp = *in.mDisplay;
    dp.viewport = {0, 0, 320, 240};
    dp.scissor = {0, 0, 320, 240};
    // The rectangles are written straight into the state, so the flag that announces a change is
    // raised by hand.
    dp.viewportOrScissorChanged = true;
    // Colour and alpha from the shade, in both cycles.
    dp.combineWord = 15 | 15 << 4 | 31 << 8 | 4 << 13 | 7 << 16 | 7 << 19 | 7 << 22 | 4 << 25;
    // In the 320x240 picture these clip corners are the pixels (160, 120), (240, 120) and (160,
    // 60), counted from the top.
    const float corners[3][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        Orro::TransformedVertex& v = in.mGeometry->vertices[i];
        v = Orro::TransformedVertex{};
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.w = 1.0f;
        v.r = 255;
        v.a = 255;
        v.edgeX = NAN;
    }
    in.EmitTriangle(0, 1, 2, false);
    // The triangle is submitted before the picture is read, or the readback would show just the
    // clear.
    in.SubmitVertexBuffer();
    std::vector<std::uint16_t> picture(320 * 240, 0x1234);
    vk.ReadFramebufferToCPU(1, 320, 240, picture.data());
    vk.EndFrame();
    // Clip (0.05, 0.05) is pixel (168, 114) counted from the top; the corner opposite stays clear.
    EXPECT_EQ(picture[114 * 320 + 168], kRed5551);
    // Pixel (235, 60) is about clip (0.47, 0.5). It lies inside the triangle's bounding box but
    // beyond its long edge, where x + y passes 0.5, so a filled rectangle would fail here.
    EXPECT_EQ(picture[60 * 320 + 235], kBlack5551);
    EXPECT_EQ(picture[0], kBlack5551);
    in.Destroy();
    Orro::SetCurrentInterpreter(nullptr);
}

} // namespace
