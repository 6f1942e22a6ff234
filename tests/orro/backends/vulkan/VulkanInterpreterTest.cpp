// The interpreter's frame life on the Vulkan backend: Init, the start of frame that sizes its
// framebuffers, blank pictures, and the end of frame that presents.
#include "VulkanBackendFixture.h"

#include "orro/interpreter/Interpreter.h"
#include "support/FakeWindowBackend.h"

namespace {

using namespace VulkanTest;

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
    EXPECT_EQ(vk.GetCurrentSlotIndex(), 4u % 3);
    EXPECT_EQ(vk.Framebuffer(1).width, 320u);
    EXPECT_EQ(vk.Framebuffer(1).height, 240u);
    EXPECT_NE(vk.GetFramebufferTextureId(1), 0u) << "the GUI can draw the picture";
    std::vector<std::uint16_t> picture(320 * 240, 0x1234);
    vk.ReadFramebufferToCPU(1, 320, 240, picture.data());
    EXPECT_EQ(picture[0], kBlack5551);
    EXPECT_EQ(picture[picture.size() - 1], kBlack5551);
    interpreter->Destroy();
    Orro::SetCurrentInterpreter(nullptr);
}

} // namespace
