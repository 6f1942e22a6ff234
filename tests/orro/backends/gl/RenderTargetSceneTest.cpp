// The interpreter on the OpenGL backend: a picture drawn into a render target, then sampled by a
// rectangle on screen after its read-back into console memory, big-endian.

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/backends/GfxRenderingAPIOGL.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"
#include "orro/shaders/ShaderSource.h"
#include "support/DisplayListBuilder.h"
#include "support/LogCapture.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <SDL3/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr std::uint32_t kTarget = 32;
constexpr std::uint16_t kRed5551 = 0xF801;
constexpr std::uint16_t kBlue5551 = 0x003F;

// Two 320 x 240 screens of 16-bit pixels, back to back. The static vector is never resized, so its
// addresses stay valid as screen identities.
std::vector<std::uint8_t>& Screens() {
    static std::vector<std::uint8_t> screens(2 * kWidth * kHeight * 2, 0);
    return screens;
}
// Answers 1 for the exact start of either screen, at byte 0 or 153600, and 0 for anything else.
// The target's memory therefore counts as not being a screen.
std::int32_t ScreenQuery(const void* pointer) {
    const auto* p = static_cast<const std::uint8_t*>(pointer);
    return p == Screens().data() || p == Screens().data() + kWidth * kHeight * 2 ? 1 : 0;
}
std::uint64_t Ptr(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// A compatibility context, as the shader templates need.
class SceneWindow {
  public:
    // Works like an ordinary two-step setup: a failure leaves mContext null and the reason in
    // Error, so Ok must be checked first.
    SceneWindow() {
        if (!SDL_Init(SDL_INIT_VIDEO)) {
            Error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        mWindow = SDL_CreateWindow("render target scene", kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (mWindow != nullptr) {
            mContext = SDL_GL_CreateContext(mWindow);
        }
        if (mContext == nullptr) {
            Error = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(mWindow, mContext);
    }
    ~SceneWindow() {
        if (mContext != nullptr) {
            SDL_GL_DestroyContext(mContext);
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
        }
        SDL_Quit();
    }
    // The window and context are released by the destructor; a copy would release them a second
    // time.
    SceneWindow(const SceneWindow&) = delete;
    SceneWindow& operator=(const SceneWindow&) = delete;
    bool Ok() const { return mContext != nullptr; }
    std::string Error;

  private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

TEST(RenderTargetScene, APictureDrawnIntoATargetIsReadBackAndSampled) {
    KORVANE_REQUIRE_DISPLAY();
    KorvaneTest::TempDir home;
    KorvaneTest::ScopedEnv kitHome{"KIT_HOME", home.Path().string()};
    KorvaneTest::LogCapture log;
    // Switches, backend and shader sources keep state outside their objects, so it is reset before
    // any of them is created.
    Orro::EnvSwitch::ResetAllForTests();
    Orro::ResetOpenGlBackendStateForTests();
    Orro::ResetShaderSourceStateForTests();
    auto window = std::make_unique<SceneWindow>();
    ASSERT_TRUE(window->Ok()) << window->Error;

    auto pool = std::make_shared<Kit::ThreadPool>(1);
    auto config = std::make_shared<Kit::Config>((home / "settings.json").string(), nullptr);
    auto cvars = std::make_shared<Kit::ConsoleVariable>(config);
    auto manager = std::make_shared<Kit::ResourceManager>(pool);
    Kit::RegisterBuiltInArchive(*manager);
    manager->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
    auto api = std::make_unique<Orro::GfxRenderingAPIOGL>(cvars, manager);
    api->Init();

    auto interpreter = std::make_shared<Orro::Interpreter>();
    Orro::SetCurrentInterpreter(interpreter);
    Orro::Interpreter& in = *interpreter;
    in.SetRenderingApi(api.get());
    // Window, picture and output share one size, so a pixel in the display list is one pixel in
    // the read-back below.
    in.mWindowWidth = in.mPictureWidth = in.mOutputWidth = kWidth;
    in.mWindowHeight = in.mPictureHeight = in.mOutputHeight = kHeight;
    in.mAspect = static_cast<float>(kWidth) / kHeight;
    in.AllocatePixelBuffer();
    // Has to be in place before the list runs, since it tells the two screens apart from the
    // target's memory.
    Orro::SetViFrameBufferQuery(&ScreenQuery);

    std::vector<std::uint8_t> target(kTarget * kTarget * 2, 0);
    KorvaneTest::DisplayListBuilder list;
    // Into the target: blue all over (one clear), red on the left half.
    list.Op(0xFF, 2u << 19 | (kTarget - 1), Ptr(target.data()));
    // Coordinates are in quarter pixels: 32 x 4 = 128 is the right and bottom edge of the target.
    list.Op(0xED, 0, (kTarget * 4) << 12 | (kTarget * 4));
    list.Op(0xEF, 3u << 20, 0);
    list.Op(0xF7, 0, kBlue5551);
    // Fill rectangles include their last pixel: 128 - 4 = 124 is pixel 31, so blue covers the
    // whole target.
    list.Op(0xF6, (kTarget * 4 - 4) << 12 | (kTarget * 4 - 4), 0);
    list.Op(0xF7, 0, kRed5551);
    // Here the right edge is 64 - 4 = 60, pixel 15, so red covers columns 0 to 15 over the blue.
    list.Op(0xF6, (kTarget * 2 - 4) << 12 | (kTarget * 4 - 4), 0);
    // On screen: the target's memory as a texture over a 32 x 32 rectangle at the top left.
    list.Op(0xFF, 2u << 19 | (kWidth - 1), Ptr(Screens().data()));
    // The scissor still has the target's 32 x 32 size and is widened to the full screen.
    list.Op(0xED, 0, (kWidth * 4) << 12 | (kHeight * 4));
    list.Op(0xEF, 0, 0);
    list.Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9, 15ull << 28 | 1u << 15 | 7u << 12 | 1u << 9);
    // The same address that was drawn into is now the texture source; this is what ties the load
    // to the render target.
    list.Op(0xFD, 2u << 19 | (kTarget - 1), Ptr(target.data()));
    list.Op(0xF5, 2u << 19, 7u << 24);
    // The block load names its last texel, 32 x 32 - 1 = 1023.
    list.Op(0xF3, 0, 7u << 24 | (kTarget * kTarget - 1) << 12 | 0x100);
    // The row length is counted in 8-byte words: 32 texels of 2 bytes are 64 bytes, or 8 words,
    // which is kTarget / 4.
    list.Op(0xF5, 2u << 19 | (kTarget / 4) << 9, 0);
    list.Op(0xF2, 0, (kTarget * 4 - 4) << 12 | (kTarget * 4 - 4));
    // Unlike the fills, this rectangle's end is exclusive: 128 means 32 pixels.
    list.Op(0xE4, (kTarget * 4) << 12 | (kTarget * 4), 0);
    // These two commands belong to the rectangle and must follow it directly: a texture start of
    // 0, 0, then steps of 1024, which is one texel per pixel.
    list.Cmd(0, 0);
    list.Cmd(0, 1024u << 16 | 1024u);
    list.EndDl();
    Orro::gfx_step(&in, list.Data(), nullptr);

    // The read-back the texture load completed: big-endian, red on the left, blue on the right.
    for (std::uint32_t row : {0u, 17u, 31u}) {
        SCOPED_TRACE(row);
        const std::uint8_t* left = target.data() + row * kTarget * 2;
        const std::uint8_t* right = left + (kTarget - 1) * 2;
        // Bytes are joined high first, independent of the host's byte order. Columns 0 and 31 are
        // the outer edges of the red and blue halves.
        EXPECT_EQ(left[0] << 8 | left[1], kRed5551);
        EXPECT_EQ(right[0] << 8 | right[1], kBlue5551);
    }
    EXPECT_EQ(in.mRenderTargets.size(), 1u) << "the target stayed live: its picture is its fingerprint";

    // The rectangle sampled the target's framebuffer: the same halves on screen.
    std::vector<std::uint16_t> screen(static_cast<std::size_t>(kWidth) * kHeight, 0);
    api->ReadFramebufferToCPU(0, kWidth, kHeight, screen.data());
    // Rows and columns 2 to 29 stay clear of the rectangle's edges; column 40 lies beyond its 32
    // pixels.
    for (int row : {2, 16, 29}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(screen[static_cast<std::size_t>(row) * kWidth + 2], kRed5551);
        EXPECT_EQ(screen[static_cast<std::size_t>(row) * kWidth + 29], kBlue5551);
        EXPECT_NE(screen[static_cast<std::size_t>(row) * kWidth + 40], kBlue5551) << "outside the rectangle";
    }

    // The global hooks are cleared first. The interpreter holds a plain pointer to the backend and
    // so goes before it, and the backend goes before the window that owns its context.
    Orro::SetViFrameBufferQuery(nullptr);
    Orro::SetCurrentInterpreter(nullptr);
    interpreter.reset();
    api.reset();
    window.reset();
    pool->GetThreadPool()->Wait();
    Orro::ResetOpenGlBackendStateForTests();
    Orro::ResetShaderSourceStateForTests();
}

} // namespace
