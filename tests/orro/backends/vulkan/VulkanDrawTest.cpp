// Frames, drawing, textures, framebuffers and read-backs of the Vulkan backend, driven through the
// rendering interface as the interpreter drives it. The scenes are the OpenGL backend's, so both
// backends hand the same RGBA 5-5-5-1 values back to console memory.
#include "VulkanBackendFixture.h"

#include "orro/backends/VulkanErrors.h"
#include "orro/interpreter/Interpreter.h"

#include <imgui_impl_vulkan.h>

#include <algorithm>

namespace {

using namespace VulkanTest;

// Fixes the read-back layout that the other tests index by: row 0 is the top of the picture, and a
// pixel sits at y * width + x.
TEST_F(VulkanBackendTest, FillReadsBackAsRgba5551TopRowFirst) {
    TestVk& vk = Start();
    EXPECT_STREQ(vk.GetName(), "Vulkan");
    EXPECT_EQ(vk.GetClipParameters(), Orro::kClipDepthZeroToOne);
    EXPECT_GT(vk.GetMaxTextureSize(), 1024);
    EXPECT_FALSE(vk.GetGpuInfo().renderer.empty());
    Use(kShadeId0);
    // The first four floats of a vertex are its position, and the rest are what the program takes;
    // here 4 + 3 colour values give 7.
    ASSERT_EQ(mFloats, 7u);
    const int fb = Target(16, 16);
    Frame();
    ASSERT_TRUE(vk.IsFrameAcquired());
    DrawTo(fb, 16, 16);
    vk.ClearFramebuffer(true, true);
    // Clip y 0 is the boundary between rows 7 and 8 of 16, so index 7 * 16 + 15 = 127 is the last
    // red pixel and index 128 the first black one.
    Draw(Quad(-1, 0, 1, 1, 0, {1, 0, 0})); // the picture's upper half
    const auto px = Read(fb, 16, 16);
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[7 * 16 + 15], kRed5551);
    EXPECT_EQ(px[8 * 16], kBlack5551);
    EXPECT_EQ(px[15 * 16 + 15], kBlack5551);
    vk.EndFrame();
    EXPECT_FALSE(vk.IsFrameAcquired());
    // EndFrame of an acquired frame moves on to the next slot. A frame that was not acquired
    // leaves the index alone, as the minimised window test checks.
    EXPECT_EQ(vk.GetCurrentSlotIndex(), 1u);
}

TEST_F(VulkanBackendTest, TexturedQuadSamplesTheUploadedTexels) {
    TestVk& vk = Start();
    // Two rows of two RGBA texels: red and green above, blue and white below. The four corners
    // read back further down must show them in this same order.
    const std::uint8_t texels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::uint32_t tex = vk.NewTexture();
    vk.SelectTexture(0, tex);
    vk.UploadTexture(texels, 2, 2); // outside a frame: at once
    const VkImage first = vk.Texture(tex).image;
    vk.UploadTexture(texels, 2, 2); // same size outside a frame: the image is kept
    EXPECT_EQ(vk.Texture(tex).image, first);
    vk.UploadTexture(texels, 0, 2); // ignored
    vk.SetSamplerParameters(0, false, 2, 2);
    EXPECT_EQ(vk.Texture(tex).filter, 1u);
    Use(kTexelId0);
    ASSERT_EQ(mFloats, 9u);
    const int fb = Target(16, 16);
    Frame();
    vk.UploadTexture(texels, 2, 2); // inside a frame: a new image, the old one retired with the slot
    EXPECT_NE(vk.Texture(tex).image, first);
    EXPECT_EQ(vk.mFrameSlots[vk.GetCurrentSlotIndex()].retiredImages.size(), 1u);
    // A 2 x 2 upload is only 16 bytes, yet the offset moves from 0 to 256. The second upload
    // starts there, ends at byte 272 and moves the offset to 512.
    EXPECT_EQ(vk.GetStagingWriteOffset(), 256u) << "uploads of a frame sit at 256-byte steps";
    vk.UploadTexture(texels, 2, 2);
    EXPECT_EQ(vk.GetStagingWriteOffset(), 512u);
    DrawTo(fb, 16, 16);
    Draw(TexturedQuad());
    const auto px = Read(fb, 16, 16);
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[15], kGreen5551);
    EXPECT_EQ(px[15 * 16], kBlue5551);
    EXPECT_EQ(px[15 * 16 + 15], kWhite5551);
    vk.EndFrame();
    // The GUI's handles: one per sampler, made on first request and gone with the image.
    const Orro::TextureHandle gui = vk.GetGuiTextureHandle(tex);
    EXPECT_NE(gui, 0u);
    EXPECT_EQ(vk.GetGuiTextureHandle(tex), gui);
    EXPECT_EQ(vk.GetGuiTextureHandle(vk.NewTexture()), 0u) << "no image yet";
    // The texture's entry can still be looked up by its id after the deletion; its image and GUI
    // handle are null, and a new request for a handle yields 0 instead of making one.
    vk.DeleteTexture(tex);
    EXPECT_EQ(vk.Texture(tex).image, VK_NULL_HANDLE);
    EXPECT_EQ(vk.Texture(tex).guiHandle, VK_NULL_HANDLE);
    EXPECT_EQ(vk.GetGuiTextureHandle(tex), 0u);
}

TEST_F(VulkanBackendTest, DecalDrawsOverEqualDepthAndDepthReadsBackScaledBy65532) {
    TestVk& vk = Start();
    Use(kShadeId0);
    const int fb = Target(16, 16);
    Frame();
    DrawTo(fb, 16, 16);
    vk.ClearFramebuffer(true, true);
    vk.SetDepthTestAndMask(true, true);
    // Lays down the depth that the next two quads are compared with. All three use 0.625, so only
    // the compare mode and the bias decide which of them shows.
    Draw(Quad(-1, -1, 1, 1, 0.625f, {1, 0, 0}));
    Draw(Quad(-1, -1, 0, 1, 0.625f, {0, 1, 0})); // LESS: the same depth fails
    vk.SetZmodeDecal(true);
    Draw(Quad(0, -1, 1, 1, 0.625f, {0, 0, 1})); // LESS_OR_EQUAL and a bias towards the viewer
    EXPECT_FLOAT_EQ(vk.GetCurrentDepthBias(), -2.0f);
    // Depth: 0.625 under the first draw, the far clear where nothing was drawn (none here), y from the bottom.
    const auto depths = vk.GetPixelDepth(fb, {{2.0f, 8.0f}, {-5.0f, 100.0f}});
    ASSERT_EQ(depths.size(), 2u);
    // The product is 40957.5, so the value also shows that the conversion truncates: rounding to
    // nearest would give 40958. Results are keyed by the point as it was asked for, not by the
    // pixel it was moved to.
    EXPECT_EQ(depths.at({2.0f, 8.0f}), 40957); // trunc(0.625 x 65532)
    EXPECT_EQ(depths.at({-5.0f, 100.0f}), 40957) << "outside points read the nearest edge pixel";
    // The read restarted the framebuffer, so drawing goes on.
    vk.SetZmodeDecal(false);
    vk.SetDepthTestAndMask(false, false);
    // Covers only rows 0 to 3 of 16 (clip y from 0.5 to 1). Row 8 therefore still shows the
    // depth-tested draws: red where the equal depth failed, blue where the decal passed.
    Draw(Quad(-1, 0.5f, 1, 1, 0.0f, {1, 1, 1}));
    const auto px = Read(fb, 16, 16);
    EXPECT_EQ(px[0], kWhite5551);
    EXPECT_EQ(px[8 * 16 + 2], kRed5551);
    EXPECT_EQ(px[8 * 16 + 13], kBlue5551);
    vk.EndFrame();
}

TEST_F(VulkanBackendTest, ProgramsWithAlphaBlendOverWhatIsThere) {
    TestVk& vk = Start();
    Use(kShadeId0, B::kAlpha | kNoCustom);
    // Alpha adds a fourth colour value to each vertex, so the count is 4 + 4 and the quads below
    // pass four values after the depth.
    ASSERT_EQ(mFloats, 8u);
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0, 1}));
    // Half-transparent blue over opaque red leaves half of each: 0.5 x 31 = 15.5. Either neighbour
    // is accepted below, since the rounding may go either way.
    Draw(Quad(-1, -1, 1, 1, 0, {0, 0, 1, 0.5f}));
    const std::uint16_t px = Read(fb, 8, 8)[0];
    vk.EndFrame();
    // Unpacks the 16-bit value: red in bits 11 to 15, green in bits 6 to 10, blue in bits 1 to 5,
    // and alpha in bit 0.
    const int r = px >> 11;
    const int g = (px >> 6) & 31;
    const int b = (px >> 1) & 31;
    EXPECT_TRUE(r == 15 || r == 16) << r;
    EXPECT_EQ(g, 0);
    EXPECT_TRUE(b == 15 || b == 16) << b;
    EXPECT_EQ(px & 1, 1);
}

TEST_F(VulkanBackendTest, TheScreensDepthIsReadInTheMiddleOfAFrameAndTheFrameStillPresents) {
    TestVk& vk = Start();
    Use(kShadeId0);
    Frame();
    DrawTo(0, kWindowW, kWindowH);
    vk.ClearFramebuffer(true, true);
    vk.SetDepthTestAndMask(true, true);
    Draw(Quad(-1, -1, 1, 1, 0.25f, {1, 0, 0}));
    // Framebuffer 0 is the screen. Its depth is asked for while the frame is still open, and the
    // draw after it relies on both colour and depth having survived the read.
    const auto depths = vk.GetPixelDepth(0, {{1.0f, 1.0f}});
    ASSERT_EQ(depths.size(), 1u);
    // 0.25 x 65532 is exactly 16383, so truncation plays no part here.
    EXPECT_EQ(depths.begin()->second, static_cast<std::uint16_t>(0.25f * 65532));
    Draw(Quad(-1, -1, 1, 1, 0.5f, {0, 1, 0})); // behind: not drawn
    // The result is dropped on purpose: a screen read delivers the picture of the frame before.
    // This call asks for the current picture, and the read in the next frame returns it.
    Read(0, kWindowW, kWindowH);
    vk.EndFrame();
    Frame();
    // Red shows that the green quad at 0.5 failed against the stored 0.25, so the depth buffer
    // kept its content across the read in the middle of the frame.
    EXPECT_EQ(Read(0, kWindowW, kWindowH)[0], kRed5551);
    vk.EndFrame();
}

TEST_F(VulkanBackendTest, DecalSlopeFollowsTheZFightingMode) {
    TestVk& vk = Start();
    Use(kShadeId0);
    const int fb = Target(640, 480);
    struct Case {
        int mode;
        float slope;
    };
    // The last case, mode 7, expects the same slope as mode 0. The target stays at 640 x 480
    // throughout, so the mode is the only thing that varies.
    for (const Case c : {Case{0, -2.0f}, Case{1, -4.0f}, Case{2, -4.8f}, Case{7, -2.0f}}) {
        SCOPED_TRACE(c.mode);
        mCvars->SetInteger("gZFightingMode", c.mode);
        Frame();
        DrawTo(fb, 640, 480);
        // The backend lives on across the cases and the previous one left decal mode on, so it is
        // switched off first. The bias is read after a draw both times: 0 without decal, then the
        // slope of the mode.
        vk.SetZmodeDecal(false);
        Draw(Quad(-1, -1, -0.9f, -0.9f, 0, {1, 1, 1}));
        EXPECT_FLOAT_EQ(vk.GetCurrentDepthBias(), 0.0f);
        vk.SetZmodeDecal(true);
        Draw(Quad(-1, -1, -0.9f, -0.9f, 0, {1, 1, 1}));
        EXPECT_FLOAT_EQ(vk.GetCurrentDepthBias(), c.slope);
        vk.EndFrame();
    }
}

TEST_F(VulkanBackendTest, RenderTargetIsSampledIntoAnotherFramebuffer) {
    TestVk& vk = Start();
    Use(kShadeId0);
    // Made before the destination because framebuffers go to the GPU in the order of their ids:
    // the source's picture must be complete before the destination's draw samples it.
    const int source = Target(8, 8);
    const int dest = Target(16, 16);
    Frame();
    DrawTo(source, 8, 8);
    EXPECT_TRUE(vk.ClearColorBuffer(0, 1, 0, 1));
    Draw(Quad(-1, 0, 1, 1, 0, {1, 0, 0})); // top half red
    Use(kTexelId0);
    // Binds the colour picture of a framebuffer where SelectTexture would bind an uploaded
    // texture. The sampler parameters that follow then apply to it.
    vk.SelectTextureFb(source);
    vk.SetSamplerParameters(0, false, 2, 2);
    DrawTo(dest, 16, 16);
    Draw(TexturedQuad());
    const auto px = Read(dest, 16, 16);
    // The upper half of the source was drawn red over a green clear, so red at the top left and
    // green at the bottom right show that the picture is sampled upright.
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[15 * 16 + 15], kGreen5551);
    vk.EndFrame();
}

TEST_F(VulkanBackendTest, OnlyFreshRenderTargetsAreClearedAndAWriteCountsAsDrawn) {
    TestVk& vk = Start();
    // The last argument tells whether the framebuffer is a render target. Only such a one starts
    // out fresh, meaning that its first start clears it.
    const int target = Target(8, 8, 1, true);
    const int written = Target(8, 8, 1, true);
    const int plain = Target(8, 8, 1, false);
    EXPECT_TRUE(vk.IsFreshFramebuffer(target));
    EXPECT_FALSE(vk.IsFreshFramebuffer(plain));
    std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    // Writing pixels ends the fresh state. Otherwise the DrawTo further down would clear the white
    // away before it is read.
    vk.WriteFramebufferPixels(written, 8, 8, white.data());
    vk.WriteFramebufferPixels(plain, 8, 8, white.data());
    EXPECT_FALSE(vk.IsFreshFramebuffer(written));
    Frame();
    DrawTo(target, 8, 8);
    // Starting to draw uses up the fresh state, so a second start in the same or a later frame
    // keeps the content instead of clearing it again.
    EXPECT_FALSE(vk.IsFreshFramebuffer(target));
    DrawTo(written, 8, 8);
    DrawTo(plain, 8, 8);
    EXPECT_EQ(Read(target, 8, 8)[0], kBlack5551);
    EXPECT_EQ(Read(written, 8, 8)[0], kWhite5551);
    EXPECT_EQ(Read(plain, 8, 8)[0], kWhite5551);
    EXPECT_FALSE(vk.ClearColorBuffer(1, 1, 1, 1)) << "a framebuffer that is no render target has no pass";
    DrawTo(0, kWindowW, kWindowH);
    EXPECT_FALSE(vk.ClearColorBuffer(1, 1, 1, 1)) << "never on the screen";
    vk.EndFrame();
}

TEST_F(VulkanBackendTest, ReadsOutsideAFrameStillReturnTheContentAndZeroWhatTheyDoNotCover) {
    TestVk& vk = Start();
    Use(kShadeId0);
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    Draw(Quad(-1, -1, 1, 1, 0, {0, 0, 1}));
    vk.EndFrame();
    // No frame: as while the window is minimised.
    const auto px = Read(fb, 8, 8);
    EXPECT_EQ(px[0], kBlue5551);
    EXPECT_EQ(px[63], kBlue5551);
    // A read larger than the framebuffer: what lies outside is zero, not left over.
    const auto wide = Read(fb, 10, 9);
    EXPECT_EQ(wide[0], kBlue5551);
    EXPECT_EQ(wide[7], kBlue5551);
    EXPECT_EQ(wide[8], 0);
    EXPECT_EQ(wide[9], 0);
    EXPECT_EQ(wide[8 * 10], 0);
    EXPECT_EQ(wide[8 * 10 + 9], 0);
}

TEST_F(VulkanBackendTest, TransparentPixelsReadBackWithBitZeroClear) {
    TestVk& vk = Start();
    const int fb = Target(4, 1);
    // Alpha 1 of 255 is not 0: bit 0 set, as the OpenGL backend gives.
    const std::uint8_t pixels[16] = {255, 0, 0, 0, 255, 0, 0, 1, 0, 255, 0, 128, 0, 0, 255, 255};
    vk.WriteFramebufferPixels(fb, 4, 1, pixels);
    const auto px = Read(fb, 4, 1);
    // Full red is 31 << 11 = 0xF800. The second pixel has the same colour with alpha 1, which adds
    // bit 0; full green is 31 << 6 = 0x07C0 and full blue 31 << 1 = 0x3E, each plus the alpha bit.
    EXPECT_EQ(px[0], 0xF800);
    EXPECT_EQ(px[1], 0xF801);
    EXPECT_EQ(px[2], 0x07C1);
    EXPECT_EQ(px[3], 0x003F);
}

TEST_F(VulkanBackendTest, TheScreenIsReadOneFrameLateIntoTheLastScreenPicture) {
    TestVk& vk = Start();
    Use(kShadeId0);
    {
        // The store is shared by the whole process, so it is emptied first: the size checks at the
        // end must not pass on a picture left by an earlier test. The block ends the lock before
        // any frame runs.
        auto& store = Orro::LastScreenPicture();
        std::lock_guard<std::mutex> lock(store.mutex);
        store.picture = Orro::ScreenPicture{};
    }
    // A different colour for each frame, so that the read in the second frame tells which picture
    // it was given: blue is the first frame's, red would be its own.
    const std::vector<std::pair<float, std::vector<float>>> frames = {{0, {0, 0, 1}}, {0, {1, 0, 0}}};
    std::vector<std::uint16_t> first;
    for (int i = 0; i < 2; ++i) {
        Frame();
        DrawTo(0, kWindowW, kWindowH);
        vk.ClearFramebuffer(true, true);
        Draw(Quad(-1, 0, 1, 1, 0, frames[static_cast<std::size_t>(i)].second));
        const auto px = Read(0, kWindowW, kWindowH);
        if (i == 0) {
            // 0x1234 is what the output held before the call. There is no earlier picture to
            // deliver yet, so the output is left untouched, not zeroed.
            EXPECT_EQ(px[0], 0x1234) << "the first read writes nothing";
        } else {
            EXPECT_EQ(px[0], kBlue5551) << "the picture of the frame before";
            // The last pixel is at the bottom right, below the quad, where only the clear has
            // drawn.
            EXPECT_EQ(px[px.size() - 1], kBlack5551);
        }
        vk.EndFrame();
    }
    auto& store = Orro::LastScreenPicture();
    std::lock_guard<std::mutex> lock(store.mutex);
    ASSERT_EQ(store.picture.width, kWindowW);
    ASSERT_EQ(store.picture.height, kWindowH);
    ASSERT_EQ(store.picture.bgra.size(), std::size_t(kWindowW * kWindowH * 4));
    // The store holds the first frame's blue picture too, as four bytes per pixel in the order
    // blue, green, red, alpha.
    EXPECT_EQ(store.picture.bgra[0], 255); // blue first
    EXPECT_EQ(store.picture.bgra[2], 0);
    EXPECT_EQ(store.picture.bgra[3], 255);
}

// A read of the screen wider and taller than the swapchain (as after the window shrank): the
// captured rows land row by row at the left of the output, and what they do not cover is 0, not what
// the output held before.
TEST_F(VulkanBackendTest, AScreenReadLargerThanTheCaptureKeepsItsRowsAndZeroesTheRest) {
    TestVk& vk = Start();
    Use(kShadeId0);
    constexpr std::uint32_t kReadW = kWindowW + 32;
    constexpr std::uint32_t kReadH = kWindowH + 8;
    std::vector<std::uint16_t> px;
    // Two rounds, because the first read has no captured picture to return. Both draw the same
    // scene, so px from the second round can be checked without regard to the delay.
    for (int i = 0; i < 2; ++i) {
        Frame();
        DrawTo(0, kWindowW, kWindowH);
        vk.ClearFramebuffer(true, true);
        Draw(Quad(-1, -1, 0, 1, 0, {0, 0, 1})); // the left half blue, the right half black
        px = Read(0, kReadW, kReadH);
        vk.EndFrame();
    }
    for (std::uint32_t y = 0; y < kReadH; ++y) {
        SCOPED_TRACE(y);
        // Rows are stepped by the width that was asked for, not by the captured width. If the
        // captured rows were packed without the gap, each row after the first would begin 32
        // pixels too early.
        const std::uint16_t* row = &px[static_cast<std::size_t>(y) * kReadW];
        const bool captured = y < static_cast<std::uint32_t>(kWindowH);
        EXPECT_EQ(row[0], captured ? kBlue5551 : 0);
        // This column and the next one are the last blue and the first black of the scene, so a
        // row shifted by a single pixel is noticed.
        EXPECT_EQ(row[kWindowW / 2 - 1], captured ? kBlue5551 : 0);
        EXPECT_EQ(row[kWindowW / 2], captured ? kBlack5551 : 0);
        EXPECT_EQ(row[kWindowW - 1], captured ? kBlack5551 : 0);
        EXPECT_EQ(row[kWindowW], 0);
        EXPECT_EQ(row[kReadW - 1], 0);
    }
}

TEST_F(VulkanBackendTest, AFramebufferDrawnBeforeAndAfterTheEarlySubmitKeepsBothDraws) {
    TestVk& vk = Start();
    Use(kShadeId0);
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    Draw(Quad(-1, 0, 1, 1, 0, {1, 0, 0}));
    // Submits what has been recorded so far while the frame stays open. The counter goes up only
    // if there was something to submit, so the second call leaves it at 1.
    vk.FinishRender();
    vk.FinishRender(); // nothing new: no submission
    EXPECT_EQ(vk.GetEarlySubmitCount(), 1u);
    // The framebuffer is no longer fresh, so this start has to load the red rows 0 to 3 instead of
    // clearing them; the red pixel read at the end depends on it.
    DrawTo(fb, 8, 8);
    Draw(Quad(-1, -1, 1, 0, 0, {0, 1, 0}));
    vk.FinishRender();
    EXPECT_EQ(vk.GetEarlySubmitCount(), 2u);
    // Drawn again without a new start: a new command buffer, still submitted.
    Draw(Quad(-1, -1, 0, 0, 0, {0, 0, 1}));
    vk.EndFrame();
    const auto px = Read(fb, 8, 8);
    // Each pixel comes from a different submission: red from before the first FinishRender, green
    // from before the second, and blue, over the left part of the green half, from EndFrame.
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[7 * 8 + 7], kGreen5551);
    EXPECT_EQ(px[7 * 8], kBlue5551);
}

// Fills a render target white and resizes it; the middle row tells where the old picture went.
struct ResizeCase {
    const char* name;
    // Size before the resize, size after it, and the sample count after it; the target is created
    // with the fixture's default sample count.
    std::uint32_t fromW, fromH, toW, toH, toSamples;
    bool keepSwitchOff;
    // First and last white column of the middle row, both inclusive and counted in the new width.
    int firstWhite, lastWhite; // -1: all black
};

// Adds the table's parameter to the common fixture, so each case gets a fixture object and backend
// of its own.
class VulkanResizeTest : public VulkanBackendTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(VulkanResizeTest, CarriesThePictureOverFittedInFourThree) {
    const ResizeCase& c = GetParam();
    // Holds the variable for the duration of the case: "1" in the case that turns the carrying
    // over off, and unset in the others.
    KorvaneTest::ScopedEnv noKeep("PORT_NO_RESIZE_KEEP",
                                  c.keepSwitchOff ? std::optional<std::string>("1") : std::nullopt);
    // Comes after the variable is set and before the backend starts, so that no value remembered
    // from an earlier case is used.
    Orro::EnvSwitch::ResetAllForTests();
    TestVk& vk = Start();
    const int fb = Target(c.fromW, c.fromH);
    Frame();
    DrawTo(fb, c.fromW, c.fromH);
    vk.ClearColorBuffer(1, 1, 1, 1);
    vk.EndFrame();
    vk.UpdateFramebufferParameters(fb, c.toW, c.toH, c.toSamples, true, true, true, true);
    // Fresh after the resize means that nothing was carried over. The next start then clears the
    // target to black, which is why such cases expect no white column at all.
    EXPECT_EQ(vk.IsFreshFramebuffer(fb), c.firstWhite < 0);
    Frame();
    DrawTo(fb, c.toW, c.toH);
    vk.EndFrame();
    const auto px = Read(fb, c.toW, c.toH);
    const std::uint16_t* row = &px[static_cast<std::size_t>(c.toH / 2) * c.toW];
    int first = -1;
    int last = -1;
    for (int x = 0; x < static_cast<int>(c.toW); ++x) {
        // The first white column is kept and the last one moves along. Any value other than pure
        // white or black, such as a blended edge, stops the test.
        if (row[x] == kWhite5551) {
            first = first < 0 ? x : first;
            last = x;
        } else {
            ASSERT_EQ(row[x], kBlack5551) << x;
        }
    }
    EXPECT_EQ(first, c.firstWhite);
    EXPECT_EQ(last, c.lastWhite);
}

// In "bars" the 4:3 picture fitted to height 480 is 640 wide, so (854 - 640) / 2 = 107 columns
// stay black on each side and white runs from 107 to 107 + 640 - 1 = 746. A change of the sample
// count alone, or a 1 x 1 start, carries nothing over.
INSTANTIATE_TEST_SUITE_P(Table, VulkanResizeTest,
                         ::testing::Values(ResizeCase{"double", 320, 240, 640, 480, 1, false, 0, 639},
                                           ResizeCase{"bars", 320, 240, 854, 480, 1, false, 107, 746},
                                           ResizeCase{"shrink", 320, 240, 160, 120, 1, false, 0, 159},
                                           ResizeCase{"from1x1", 1, 1, 320, 240, 1, false, -1, -1},
                                           ResizeCase{"samplesOnly", 320, 240, 320, 240, 4, false, -1, -1},
                                           ResizeCase{"switchOff", 320, 240, 640, 480, 1, true, -1, -1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(VulkanBackendTest, AResizeInTheMiddleOfAFrameCarriesOverWhatTheFrameDrew) {
    TestVk& vk = Start();
    const int fb = Target(320, 240);
    Frame();
    DrawTo(fb, 320, 240);
    vk.ClearColorBuffer(1, 1, 1, 1);
    // The white clear belongs to the frame that is still open, so it has to reach the old image
    // before that is copied into the new one. Both sizes are 4:3, hence white from column 0 to 639
    // without bars.
    vk.UpdateFramebufferParameters(fb, 640, 480, 1, true, true, true, true);
    DrawTo(fb, 640, 480);
    vk.EndFrame();
    const auto px = Read(fb, 640, 480);
    EXPECT_EQ(px[240 * 640], kWhite5551);
    EXPECT_EQ(px[240 * 640 + 639], kWhite5551);
}

TEST_F(VulkanBackendTest, MultisampledTargetsResolveAndCopy) {
    TestVk& vk = Start();
    if (vk.ClampSampleCount(4) != 4) {
        GTEST_SKIP() << "no 4x multisampling";
    }
    // Vulkan's sample counts are powers of two, so a request for 6 is lowered to 4 and not raised
    // to 8.
    EXPECT_EQ(vk.ClampSampleCount(6), 4u);
    Use(kShadeId0);
    const int msaa = Target(16, 16, 4);
    const int msaa2 = Target(16, 16, 4);
    const int plain = Target(16, 16);
    EXPECT_EQ(vk.Framebuffer(msaa).samples, 4u);
    Frame();
    DrawTo(msaa, 16, 16);
    vk.ClearFramebuffer(true, true);
    Draw(Quad(-1, 0, 1, 1, 0, {1, 0, 0}));
    // The multisampled picture is copied to msaa2 and resolved into plain within the same frame.
    // The copy is checked after EndFrame, through a read outside a frame.
    vk.CopyWholeFramebuffer(msaa, msaa2, msaa, 16, 16);
    vk.ResolveMSAAColorBuffer(plain, msaa);
    const auto px = Read(plain, 16, 16);
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[15 * 16], kBlack5551);
    vk.EndFrame();
    EXPECT_EQ(Read(msaa2, 16, 16)[0], kRed5551);
}

TEST_F(VulkanBackendTest, CopyFramebufferScalesARectangle) {
    TestVk& vk = Start();
    Use(kShadeId0);
    // Framebuffers go to the GPU by id: the destination's clear before the source's copy.
    const int dest = Target(8, 8);
    const int source = Target(16, 16);
    Frame();
    DrawTo(dest, 8, 8);
    vk.ClearColorBuffer(0, 0, 1, 1);
    DrawTo(source, 16, 16);
    Draw(Quad(-1, 0, 1, 1, 0, {1, 0, 0}));
    // The whole 16 x 16 picture shrinks to 8 x 8, so its red upper half fills rows 0 to 3. Black
    // in row 7 shows that the copy replaced the destination's blue clear as well.
    vk.CopyFramebuffer(dest, source, 0, 0, 16, 16, 0, 0, 8, 8);
    // No framebuffer has the id 99. The call must leave the destination as it is, and the red
    // pixel read next would show a stray write.
    vk.CopyFramebuffer(dest, 99, 0, 0, 1, 1, 0, 0, 1, 1); // ignored
    const auto px = Read(dest, 8, 8);
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[7 * 8], kBlack5551);
    vk.EndFrame();
}

TEST_F(VulkanBackendTest, AMinimisedWindowDrawsNothingAndPresentsAgainWhenRestored) {
    TestVk& vk = Start();
    Use(kShadeId0);
    SDL_MinimizeWindow(mWindow);
    // SDL may apply window changes asynchronously. Without waiting here, the flags tested next
    // could still describe the window as it was before.
    SDL_SyncWindow(mWindow);
    if ((SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) == 0) {
        GTEST_SKIP() << "the window system does not minimise hidden windows";
    }
    Frame();
    EXPECT_FALSE(vk.IsFrameAcquired());
    // Without an acquired image the drawing calls must still be accepted, because the caller does
    // not stop drawing. Nothing is presented, so the slot index stays at 0.
    DrawTo(0, kWindowW, kWindowH);
    Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
    vk.EndFrame();
    EXPECT_EQ(vk.GetCurrentSlotIndex(), 0u);
    SDL_RestoreWindow(mWindow);
    SDL_SyncWindow(mWindow);
    Frame();
    EXPECT_TRUE(vk.IsFrameAcquired());
    vk.EndFrame();
}

TEST_F(VulkanBackendTest, FramesRunThroughTheSlotsWithAnEmptyScreenAndTheGui) {
    TestVk& vk = Start();
    ImGuiIO& io = ImGui::GetIO();
    // No platform layer feeds ImGui in this test, so the display size and the time step it needs
    // are set by hand.
    io.DisplaySize = ImVec2(kWindowW, kWindowH);
    io.DeltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 7; ++i) {
        // The order matters: the backend's NewFrame comes before ImGui's, and ImGui::Render has to
        // finish the draw data before RenderGuiDrawData takes it inside the backend's frame.
        vk.NewFrame();
        ImGui::NewFrame();
        ImGui::Begin("x");
        ImGui::TextUnformatted("frame");
        ImGui::End();
        ImGui::Render();
        vk.StartFrame();
        vk.RenderGuiDrawData(ImGui::GetDrawData());
        vk.EndFrame();
    }
    // Seven frames over three slots pass through 1, 2, 0, 1, 2, 0 and end at slot 1, while the
    // frame counter goes on counting to 7.
    EXPECT_EQ(vk.GetCurrentSlotIndex(), 7u % 3);
    EXPECT_EQ(vk.GetFrameCounter(), 7);
    // A vsync change makes a new swapchain at the next frame.
    mCvars->SetInteger("gVsyncEnabled", 0);
    Frame();
    EXPECT_TRUE(vk.IsFrameAcquired());
    vk.EndFrame();
    vk.ShutdownGuiRenderer();
    EXPECT_FALSE(vk.IsImGuiInitialized());
}

TEST_F(VulkanBackendTest, InitWithoutADeviceThrowsForTheEntryToFallBack) {
    // Built directly with a null argument instead of through Start, so that Init itself can be
    // seen to fail. The log capture is in place before the call because the message is written on
    // the way out.
    TestVk vk(mCvars, nullptr);
    KorvaneTest::LogCapture log;
    EXPECT_THROW(vk.Init(), Orro::VulkanFatalError);
    EXPECT_TRUE(log.HasLine("critical", "Vulkan: the device could not be created (see the errors above)"))
        << log.Text();
}

TEST_F(VulkanBackendTest, TheScreenDepthBufferStaysWithTheExtentAndGoesWithAResize) {
    TestVk& vk = Start();
    Frame();
    vk.EndFrame();
    const VkImage depth = vk.Framebuffer(0).depthImage;
    ASSERT_NE(depth, VK_NULL_HANDLE);
    // The vsync change and OnResize together ask for a new swapchain although the window's size is
    // unchanged, which sets replacing the swapchain apart from changing its extent.
    mCvars->SetInteger("gVsyncEnabled", 0);
    vk.OnResize();
    Frame();
    vk.EndFrame();
    EXPECT_EQ(vk.Framebuffer(0).depthImage, depth) << "same extent: kept";
    SDL_SetWindowSize(mWindow, 80, 60);
    SDL_SyncWindow(mWindow);
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(mWindow, &w, &h);
    // Compared in pixels, which is what the swapchain extent is checked in. On a scaled display,
    // or where the window system picks the size, the figures below would not hold.
    if (w != 80 || h != 60) {
        GTEST_SKIP() << "the window system kept the size";
    }
    Frame();
    ASSERT_TRUE(vk.IsFrameAcquired());
    EXPECT_EQ(vk.GetSwapchainExtent().width, 80u);
    EXPECT_EQ(vk.Framebuffer(0).width, 80u);
    EXPECT_EQ(vk.Texture(vk.Framebuffer(0).textureId).height, 60u);
    vk.EndFrame();
}

TEST_F(VulkanBackendTest, DrawingTakesProgramsWhileWorkersStillBuildThem) {
    KorvaneTest::ScopedEnv threads("PORT_SHADER_THREADS", "4");
    TestVk& vk = Start();
    std::vector<Orro::ShaderIdPair> list;
    for (int a = 1; a <= 4; ++a) {
        for (int c = 1; c <= 4; ++c) {
            // Both loops run from 1 to 4 and every pair differs in its first id, so the list holds
            // 16 distinct programs.
            list.push_back({Cycle(a, 0, c, 0, a, 0, c, 0), kNoCustom});
        }
    }
    ASSERT_TRUE(vk.PrebuildShadersAsync(list));
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    // In the list's order, as the first frames ask for them: each is waited for, taken or built here.
    for (const Orro::ShaderIdPair& pair : list) {
        Use(pair.id0, pair.id1);
        const auto* program = reinterpret_cast<const Orro::VulkanProgram*>(vk.LookupShader(pair.id0, pair.id1));
        ASSERT_NE(program, nullptr);
        EXPECT_NE(program->built.vs, VK_NULL_HANDLE);
        // The number of floats differs between programs, so the quad is filled to fit: four for
        // the position and mFloats - 4 values of 1.
        std::vector<float> v = Quad(-1, -1, 1, 1, 0, std::vector<float>(mFloats - 4, 1.0f));
        Draw(v);
    }
    vk.EndFrame();
    // Progress is complete only after the workers have ended. The count of 16 then shows that a
    // program wanted by the drawing thread and a worker at once is not entered twice.
    vk.WaitForPrebuildWorkers();
    EXPECT_EQ(vk.GetPrebuildProgress(), 1.0f);
    EXPECT_EQ(vk.GetProgramCount(), list.size());
}

TEST_F(VulkanBackendTest, AnEmptyViewportDrawsNothingAndUpsetsNoDriver) {
    TestVk& vk = Start();
    vk.Init(); // a second Init keeps what the first made
    Use(kShadeId0);
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    // Vulkan requires a viewport width greater than 0, so an empty one cannot be passed on as it
    // is. The check below expects exactly one red pixel, as from a 1 x 1 viewport.
    vk.SetViewport(4, 4, 0, 0);
    Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
    const auto px = Read(fb, 8, 8);
    vk.EndFrame();
    EXPECT_EQ(std::count(px.begin(), px.end(), kRed5551), 1) << "one pixel at most";
}

TEST_F(VulkanBackendTest, TheFrameCounterWrapsAfter150) {
    TestVk& vk = Start();
    // StartFrame alone advances the counter. It reaches 150 itself before it returns to 0, so a
    // full round has 151 values.
    for (int i = 0; i < 150; ++i) {
        vk.StartFrame();
    }
    EXPECT_EQ(vk.GetFrameCounter(), 150);
    vk.StartFrame();
    EXPECT_EQ(vk.GetFrameCounter(), 0);
}

TEST_F(VulkanBackendTest, ABatchLargerThanTwiceTheVertexBufferGrowsItToExactlyWhatIsNeeded) {
    TestVk& vk = Start();
    Use(kShadeId0);
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    const std::uint64_t capacity = vk.GetSlotVertexCapacity();
    ASSERT_EQ(capacity, 4915200u);
    Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
    const std::uint64_t offset = vk.GetVertexWriteOffset();
    // Six vertices of seven floats at four bytes each: 168 bytes.
    EXPECT_EQ(offset, 6u * 7 * 4);
    // 2.5 times the capacity in whole triangles.
    const std::size_t triangles = static_cast<std::size_t>(capacity * 5 / 2 / (3 * 7 * 4));
    // Only the size of the batch matters: with all values zero the vertices coincide and the
    // triangles cover nothing.
    std::vector<float> many(triangles * 3 * 7, 0.0f);
    KorvaneTest::LogCapture log;
    vk.DrawTriangles(many.data(), many.size(), triangles);
    // The new capacity counts the 168 bytes already written as well, 12288108 in all. The write
    // offset is 168 less, since the batch goes to the start of the new buffer.
    EXPECT_EQ(vk.GetSlotVertexCapacity(), offset + many.size() * 4);
    EXPECT_EQ(vk.GetVertexWriteOffset(), many.size() * 4);
    EXPECT_TRUE(log.Contains("Vulkan: grew the vertex buffer to ")) << log.Text();
    vk.EndFrame();
}

// The statistics switch is read once per process: its lines are looked for in a process of their own.
using VulkanBackendDeathTest = VulkanBackendTest;

TEST_F(VulkanBackendDeathTest, StatisticsArePrintedEverySixtiethPicture) {
    // This style runs the test program anew for the child, so the switch has not been read there
    // yet. The variable is set before Start for the same reason, and stderr is flushed by hand
    // because _Exit skips that.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PORT_VK_STATS", "1", 1);
            TestVk& vk = Start();
            Use(kShadeId0);
            const int fb = Target(8, 8);
            for (int i = 0; i < 60; ++i) {
                Frame();
                DrawTo(fb, 8, 8);
                // One draw with the same program and state in each of the 60 frames: the
                // statistics must show one program, one pipeline and 60 / 60 = 1.0 draws per
                // picture.
                Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
                vk.FinishRender();
                vk.EndFrame();
            }
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\\[vkcache\\] pipeline built on first draw: [0-9a-f]{16} [0-9a-f]{16} 11 in (.|\n)*"
        "\\[vkstats\\] 60 frames: 1 programs \\(0 prebuilt\\) [0-9]+ ms, 1 pipelines [0-9]+ ms, 0 sync submits(.|\n)*"
        "\\[vkstats\\] per picture: 1\\.0 draws, ");
}

} // namespace
