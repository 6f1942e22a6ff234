/*
 * Opens a real window on the Vulkan backend, draws through it and fails if the validation layer's
 * output contains an error. The fixture builds the services the window works with, sends standard
 * output to a file for the length of the test and searches that file in TearDown, so closing the
 * window is checked as well as drawing. State shared by the whole process is reset before and
 * after, which keeps one test from affecting the next.
 */
#include "orro/Orro3dWindow.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/backends/GfxRenderingAPIVK.h"
#include "orro/backends/GfxWindowBackendSDL.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/shaders/ShaderSource.h"
#include "support/FakeControlDeck.h"
#include "support/Requirements.h"
#include "support/TempDir.h"
#include "support/TriangleFrame.h"

#include <SDL3/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class RenderWindowVulkan : public ::testing::Test {
  protected:
    void SetUp() override {
        KORVANE_REQUIRE_DISPLAY();
        Orro::EnvSwitch::ResetAllForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::ResetVulkanBackendStateForTests();
        Orro::ResetFrameLimiterForTests();
        // The layer reports on standard output; keep it aside to look through afterwards.
        std::fflush(stdout);
        // Keeps a second descriptor for the real standard output so that TearDown can put it back.
        // The flush before it stops text already buffered from ending up in the layer's file.
        mSavedStdout = dup(STDOUT_FILENO);
        const int file = open((mLayerLog.Path() / "layer.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Replacing the descriptor itself also catches output that libraries write without going
        // through this program's streams. Descriptor 1 then refers to the file, so the first
        // handle can be closed.
        dup2(file, STDOUT_FILENO);
        close(file);

        mContext->GetChildren().Add(mConfig);
        mContext->GetChildren().Add(mCvars);
        mContext->GetChildren().Add(mConsole);
        mConsole->Init(nlohmann::json::object());
        Kit::RegisterBuiltInArchive(*mResources);
        std::filesystem::create_directories(mDir / "archive");
        mResources->Init({{"archivePaths", {(mDir / "archive").string()}}, {"validHashes", nlohmann::json::array()}});
        mContext->GetChildren().Add(mResources);
        mContext->GetChildren().Add(mDeck);
        // The settings are stored before the window is created and initialised, so that it finds
        // them when it starts.
        mCvars->SetInteger("gVsyncEnabled", 0);
        mCvars->SetInteger("gSdlWindowedFullscreen", 1);
        mConfig->SetInt("Window.Width", 320);
        mConfig->SetInt("Window.Height", 240);
        mConfig->SetInt("Window.Backend.Id", 4);

        mWindow = std::make_shared<Orro::Orro3dWindow>(mConfig, mCvars);
        mContext->GetChildren().Add(mWindow);
        mWindow->Init(nlohmann::json::object());
        // The casts give null if the window started with another backend, which the assertions
        // turn into a clear failure. Both are plain pointers that the fixture never deletes, and
        // they must not be used once the window is gone.
        mBackend = dynamic_cast<Orro::GfxWindowBackendSDL*>(mWindow->GetWindowBackendImpl());
        ASSERT_NE(mBackend, nullptr);
        ASSERT_NE(mBackend->GetSdlWindow(), nullptr) << SDL_GetError();
        mVulkan = dynamic_cast<Orro::GfxRenderingAPIVK*>(mWindow->GetRenderingApi());
        ASSERT_NE(mVulkan, nullptr) << "the window did not choose Vulkan";
    }

    void TearDown() override {
        // The window is null if SetUp stopped early. The context's entry and the fixture's pointer
        // are both dropped here, while output still goes to the file, so that errors reported
        // during destruction are caught too.
        if (mWindow) {
            mContext->GetChildren().Remove(mWindow);
            mWindow.reset();
        }
        SDL_Quit();
        Orro::ResetVulkanRenderThreadForTests();
        Orro::ResetVulkanBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::EnvSwitch::ResetAllForTests();
        if (mSavedStdout >= 0) {
            // Buffered layer text has to reach the file before the descriptor is switched back, or
            // the search below would miss it.
            std::fflush(stdout);
            dup2(mSavedStdout, STDOUT_FILENO);
            close(mSavedStdout);
        }
        // The text is copied to the real standard output whether or not the test passes, so the
        // layer's messages stay visible.
        std::ifstream in(mLayerLog.Path() / "layer.txt");
        const std::string reported{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fputs(reported.c_str(), stdout);
        EXPECT_EQ(reported.find("Validation Error"), std::string::npos) << "the validation layer reported errors";
    }

    // Members are built in this order: mDir must precede mHome and mConfig, which use its path,
    // mConfig must precede mCvars, and mPool must precede mResources. The environment values are
    // in place before SetUp creates the window.
    KorvaneTest::TempDir mDir;
    KorvaneTest::TempDir mLayerLog;
    KorvaneTest::ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    KorvaneTest::ScopedEnv mValidation{"PORT_VK_VALIDATION", "1"};
    KorvaneTest::ScopedEnv mLayerAction{"VK_KHRONOS_VALIDATION_DEBUG_ACTION", "VK_DBG_LAYER_ACTION_LOG_MSG"};
    KorvaneTest::ScopedEnv mLayerFlags{"VK_KHRONOS_VALIDATION_REPORT_FLAGS", "error"};
    int mSavedStdout = -1;
    std::shared_ptr<Kit::Context> mContext = Kit::Context::CreateInstance("Korvane", "korvane");
    std::shared_ptr<Kit::Config> mConfig = std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    std::shared_ptr<Kit::ConsoleVariable> mCvars = std::make_shared<Kit::ConsoleVariable>(mConfig);
    std::shared_ptr<Kit::Console> mConsole = std::make_shared<Kit::Console>();
    std::shared_ptr<Kit::ThreadPool> mPool = std::make_shared<Kit::ThreadPool>(1);
    std::shared_ptr<Kit::ResourceManager> mResources = std::make_shared<Kit::ResourceManager>(mPool);
    std::shared_ptr<KorvaneTest::FakeControlDeck> mDeck = std::make_shared<KorvaneTest::FakeControlDeck>();
    std::shared_ptr<Orro::Orro3dWindow> mWindow;
    Orro::GfxWindowBackendSDL* mBackend = nullptr;
    Orro::GfxRenderingAPIVK* mVulkan = nullptr;
};

TEST_F(RenderWindowVulkan, TheWindowDrawsItsPicturesAndTheGuiThroughVulkan) {
    EXPECT_FALSE(mWindow->IsOpenGlBackend());
    EXPECT_EQ(mWindow->GetWindowBackendName(), "Vulkan");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mBackend->GetSdlWindow())), "Korvane (Vulkan)");
    EXPECT_TRUE(mVulkan->IsImGuiInitialized());
    Orro::DisplayCommand list[1] = {{0xDF000000ull, 0}};
    for (int picture = 0; picture < 3; ++picture) {
        mWindow->HandleEvents();
        ASSERT_TRUE(mWindow->DrawFrame(list, {})) << picture;
    }
    // Tied to the loop above: the slot is expected to be 0 after exactly three pictures, so a
    // different loop count may need a different value here.
    EXPECT_EQ(mVulkan->GetCurrentSlotIndex(), 0u) << "three pictures acquired and presented";
    EXPECT_NE(mWindow->GetGameFrameBufferTexture(), 0u);
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    // Four vertices are the least that a single rectangle takes.
    EXPECT_GE(ImGui::GetDrawData()->TotalVtxCount, 4);

    // Triangles land in the game's picture.
    KorvaneTest::TriangleFrame frame;
    ASSERT_TRUE(mWindow->DrawFrame(frame.List(), {}));
    // The locked pointer keeps the interpreter alive while its picture is read back.
    const auto interpreter = mWindow->GetInterpreterWeak().lock();
    ASSERT_NE(interpreter, nullptr);
    ASSERT_GE(interpreter->mPictureFramebuffer, 0);
    const std::uint32_t w = interpreter->mPictureWidth;
    const std::uint32_t h = interpreter->mPictureHeight;
    // One 16-bit value per pixel; the width is widened first so that the product is not computed
    // in 32 bits.
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h, 0);
    mVulkan->ReadFramebufferToCPU(interpreter->mPictureFramebuffer, w, h, pixels.data());
    // The lowest bit is ignored: 0x0001 counts as dark, 0x0002 as lit.
    const auto lit = std::count_if(pixels.begin(), pixels.end(), [](std::uint16_t p) { return (p & 0xFFFE) != 0; });
    // More than a twentieth must be lit: a picture of 320 by 240 has 76800 pixels, so at least
    // 3841 of them.
    EXPECT_GT(lit, static_cast<std::ptrdiff_t>(pixels.size() / 20));

    // The step-wise path: two lists in one picture, ended once.
    mWindow->RunCommands(list, {});
    mWindow->RunCommands(list, {});
    mWindow->EndFrame();
    // A second EndFrame with no commands since the first; it passes if nothing crashes and the
    // layer reports no error.
    mWindow->EndFrame();
}

} // namespace
