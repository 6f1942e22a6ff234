/*
 * Draws a hand-built display list through the port's frame call into an SDL window with the OpenGL
 * backend, saves the picture as a PPM and checks its bytes. The fixture clears process-wide state,
 * gathers its parts in one context and hands the window and console variables to the bridges; the
 * test then calls free functions that take no window argument. Setup order matters, since the
 * window is built from a config and variables that must already hold their values.
 */
#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "orro/backends/GfxRenderingAPIOGL.h"
#include "orro/backends/GfxWindowBackendSDL.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/Orro3dWindow.h"
#include "orro/shaders/ShaderSource.h"
#include "port/FrameDrawing.h"
#include "port/runtime/FrameHooks.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/TranslationArena.h"
#include "port/Screenshots.h"

#include "support/DisplayListBuilder.h"
#include "support/FakeControlDeck.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <SDL3/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Members are built in declaration order and destroyed in reverse, so the temporary directory
// exists before the config path and KIT_HOME are made from it, and it outlives them. mWindow alone
// starts empty, because SetUp creates it after filling in the settings.
class FrameDrawingGl : public ::testing::Test {
  protected:
    void SetUp() override {
        KORVANE_REQUIRE_DISPLAY();
        Orro::EnvSwitch::ResetAllForTests();
        Orro::ResetOpenGlBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Port::ResetRuntimeForTests();
        Port::ResetFrameDrawingForTests();
        Port::ResetScreenshotsForTests();

        mContext->GetChildren().Add(mConfig);
        mContext->GetChildren().Add(mCvars);
        mContext->GetChildren().Add(mConsole);
        mConsole->Init(nlohmann::json::object());
        Kit::RegisterBuiltInArchive(*mResources);
        std::filesystem::create_directories(mDir / "archive");
        mResources->Init(
            {{"archivePaths", {(mDir / "archive").string()}}, {"validHashes", nlohmann::json::array()}});
        mContext->GetChildren().Add(mResources);
        mContext->GetChildren().Add(mDeck);
        mCvars->SetInteger("gVsyncEnabled", 0);
        mConfig->SetInt("Window.Width", 320);
        mConfig->SetInt("Window.Height", 240);
        CVarBridgeSetConsoleVariable(mCvars);

        mWindow = std::make_shared<Orro::Orro3dWindow>(mConfig, mCvars);
        mContext->GetChildren().Add(mWindow);
        mWindow->Init(nlohmann::json::object());
        ASSERT_NE(mWindow->GetWindowBackendImpl(), nullptr);
        // Reached only when the backend exists, because the fatal assertion above returns from
        // SetUp.
        WindowBridgeSetWindow(mWindow);
    }

    void TearDown() override {
        // The bridges are cleared first, so that no bridge call can reach a window on its way out.
        WindowBridgeSetWindow(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
        // GoogleTest runs TearDown even when SetUp ended early, so mWindow may be null here. The
        // context's entry and the fixture's pointer are both given up before SDL_Quit.
        if (mWindow) {
            mContext->GetChildren().Remove(mWindow);
            mWindow.reset();
        }
        SDL_Quit();
        Port::ResetArenaForTests();
        Port::ResetFrameDrawingForTests();
        Port::ResetScreenshotsForTests();
        Orro::ResetOpenGlBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::EnvSwitch::ResetAllForTests();
    }

    KorvaneTest::TempDir mDir;
    KorvaneTest::ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::shared_ptr<Kit::Context> mContext = Kit::Context::CreateInstance("Korvane", "korvane");
    std::shared_ptr<Kit::Config> mConfig =
        std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    std::shared_ptr<Kit::ConsoleVariable> mCvars = std::make_shared<Kit::ConsoleVariable>(mConfig);
    std::shared_ptr<Kit::Console> mConsole = std::make_shared<Kit::Console>();
    std::shared_ptr<Kit::ThreadPool> mPool = std::make_shared<Kit::ThreadPool>(1);
    std::shared_ptr<Kit::ResourceManager> mResources = std::make_shared<Kit::ResourceManager>(mPool);
    std::shared_ptr<KorvaneTest::FakeControlDeck> mDeck = std::make_shared<KorvaneTest::FakeControlDeck>();
    std::shared_ptr<Orro::Orro3dWindow> mWindow;
};

TEST_F(FrameDrawingGl, AFillFrameDrawnAsAGameFrameShowsInItsScreenshot) {
    // The whole screen filled with one colour: R 31, G 8, B 0 as 5-5-5-1.
    const std::uint32_t colour = 31u << 11 | 8u << 6 | 1u;
    KorvaneTest::DisplayListBuilder list;
    // Coordinates are in quarter pixels, so 320 becomes 1280 in the scissor. The rectangle names
    // its last pixel, 319 and 239, since the fill cycle includes the far edge. The fill word holds
    // two 16-bit pixels, hence 0xFA01 is doubled to 0xFA01FA01.
    list.Op(0xE7)
        .Op(0xFF, 2u << 19 | 319, 0x80200000)       // colour image: the screen, 320 wide
        .Op(0xEF, 3u << 20, 0)                      // fill cycle
        .Op(0xED, 0, (320u * 4) << 12 | (240u * 4)) // scissor: the whole screen
        .Op(0xF7, 0, colour << 16 | colour)
        .Op(0xF6, 319u << 14 | 239u << 2, 0)
        .EndDl();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(Port_DrawGameFrame(list.Data())) << frame;
    }
    const std::filesystem::path path = mDir / "shot.ppm";
    Port_SaveScreenshotPpm(path.c_str());
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    // The expected size is asked of the window in pixels, as it may differ from the configured 320
    // by 240.
    int width = 0;
    int height = 0;
    SDL_Window** windows = SDL_GetWindows(nullptr);
    ASSERT_NE(windows, nullptr);
    SDL_GetWindowSizeInPixels(windows[0], &width, &height);
    SDL_free(windows);
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    // Guards the string below, which would otherwise read past the end of a short or empty file.
    ASSERT_GE(file.size(), header.size());
    ASSERT_EQ(std::string(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    // Three bytes a pixel and nothing after them: at 320 by 240 the header is 15 bytes and the
    // file 230415.
    ASSERT_EQ(file.size(), header.size() + static_cast<std::size_t>(width * height * 3));
    // The middle of the picture holds the fill.
    const std::size_t middle = header.size() + (static_cast<std::size_t>(height / 2) * width + width / 2) * 3;
    // At 320 by 240 the middle pixel starts at 15 + (120 * 320 + 160) * 3 = 115695. The tolerance
    // of 8 admits both usual ways of widening five bits: 31 becomes 248 or 255, and 8 becomes 64
    // or 66 against an expected 65.
    EXPECT_NEAR(file[middle], 255, 8);
    EXPECT_NEAR(file[middle + 1], 8 * 255 / 31, 8);
    EXPECT_NEAR(file[middle + 2], 0, 8);
}

} // namespace
