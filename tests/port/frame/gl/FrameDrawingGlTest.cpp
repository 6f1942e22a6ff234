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
#include "port/interp/FrameMatching.h"
#include "port/interp/InterpRecords.h"
#include "port/interp/PictureScheduling.h"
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

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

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
        WindowBridgeSetWindow(mWindow);
    }

    void TearDown() override {
        WindowBridgeSetWindow(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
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
    int width = 0;
    int height = 0;
    SDL_Window** windows = SDL_GetWindows(nullptr);
    ASSERT_NE(windows, nullptr);
    SDL_GetWindowSizeInPixels(windows[0], &width, &height);
    SDL_free(windows);
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ASSERT_GE(file.size(), header.size());
    ASSERT_EQ(std::string(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    ASSERT_EQ(file.size(), header.size() + static_cast<std::size_t>(width * height * 3));
    // The middle of the picture holds the fill.
    const std::size_t middle = header.size() + (static_cast<std::size_t>(height / 2) * width + width / 2) * 3;
    EXPECT_NEAR(file[middle], 255, 8);
    EXPECT_NEAR(file[middle + 1], 8 * 255 / 31, 8);
    EXPECT_NEAR(file[middle + 2], 0, 8);
}

// A quad moved by its matrix between two game frames two retraces apart: the first picture of the
// second frame is the in-between one, with the quad halfway, and the next one has it at its place.
TEST_F(FrameDrawingGl, TheInBetweenPictureShowsAQuadHalfwayAlongItsMove) {
    Port::ResetInterpSchedulingForTests();
    Port::ResetInterpRecordsForTests();
    Port::ResetInterpMatchingForTests();
    std::uint64_t retrace = 10;
    std::int64_t now = 1000000000;
    Port::InterpSchedulingServices services = Port::DefaultInterpSchedulingServices();
    services.retraceCount = [&] { return retrace; };
    services.nowNs = [&] { return now; };
    services.retraceLag = [] { return std::int64_t{0}; };
    services.tasksPending = [] { return false; };
    services.speed = [] { return 1.0; };
    services.interpolateSetting = [] { return 1; };
    Port::SetInterpSchedulingServices(services);
    Port::InterpExchangeRecording(true);

    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const std::array<std::uint32_t, 16> projection = KorvaneTest::ConsoleMatrix(identity);
    // The quad's centre at x = -0.5 of the picture in the first frame, +0.5 in the second.
    const auto modelview = [](float x) {
        const float m[4][4] = {{0.01f, 0, 0, 0}, {0, 0.01f, 0, 0}, {0, 0, 1, 0}, {x, 0, 0, 1}};
        return KorvaneTest::ConsoleMatrix(m);
    };
    std::array<std::uint32_t, 16> matrices[2] = {modelview(-0.5f), modelview(0.5f)};
    const KorvaneTest::ConsoleVertex quad[4] = {{-20, -20, 0, 0, 0, 0, 255, 255, 255, 255},
                                                {20, -20, 0, 0, 0, 0, 255, 255, 255, 255},
                                                {20, 20, 0, 0, 0, 0, 255, 255, 255, 255},
                                                {-20, 20, 0, 0, 0, 0, 255, 255, 255, 255}};
    const std::uint32_t black = 1u;
    // The whole 320 x 240 screen, in quarter pixels.
    alignas(8) const std::int16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    KorvaneTest::DisplayListBuilder lists[2];
    for (int f = 0; f < 2; ++f) {
        lists[f]
            .Op(0xE7)
            .Op(0xFF, 2u << 19 | 319, 0x80200000)
            .Op(0xEF, 3u << 20, 0)
            .Op(0xED, 0, (320u * 4) << 12 | (240u * 4))
            .Op(0xF7, 0, black << 16 | black)
            .Op(0xF6, 319u << 14 | 239u << 2, 0)
            .Op(0xE7)
            .Op(0xEF, 0, 0)
            .Op(0xD9, 0, 0x200004) // shade, smooth
            .MoveMem(8, 0, viewport)
            .Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9, 15ull << 28 | 4u << 15 | 7u << 12 | 4u << 9)
            .Mtx(projection.data(), 0x4 | 0x2)
            .Mtx(matrices[f].data(), 0x2)
            .Vtx(quad, 4, 0)
            .Op(0x06, 0u << 17 | 1u << 9 | 2u << 1, 0u << 17 | 2u << 9 | 3u << 1)
            .EndDl();
    }
    // The game builds each frame, noting the matrix it refers to.
    const auto build = [&](int f) {
        Port_InterpEndGameFrame(lists[f].Data());
        Port_InterpRecordMatrix(matrices[f].data(), 0x401000);
        Port_InterpEndGameFrame(lists[1 - f].Data());
    };
    const auto whiteAt = [&](float fraction) {
        const std::filesystem::path path = mDir / "interp.ppm";
        Port_SaveScreenshotPpm(path.c_str());
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maximum = 0;
        in >> magic >> width >> height >> maximum;
        in.get();
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        const std::size_t at =
            (static_cast<std::size_t>(height / 2) * width + static_cast<std::size_t>(width * fraction)) * 3;
        return rgb[at] > 200 && rgb[at + 1] > 200 && rgb[at + 2] > 200;
    };

    build(0);
    Port_InterpolateFrames(lists[0].Data(), false);
    EXPECT_TRUE(whiteAt(0.25f));
    EXPECT_FALSE(whiteAt(0.5f));

    build(1);
    retrace += 2;
    Port_InterpolateFrames(lists[1].Data(), false);
    EXPECT_TRUE(whiteAt(0.5f)) << "halfway in the in-between picture";
    EXPECT_FALSE(whiteAt(0.25f));
    EXPECT_FALSE(whiteAt(0.75f));

    now += 16666667;
    Port_InterpHoldCheck();
    EXPECT_TRUE(whiteAt(0.75f)) << "the exact frame one retrace later";
    EXPECT_FALSE(whiteAt(0.5f));
    Port::ResetInterpSchedulingForTests();
    Port::ResetInterpRecordsForTests();
}

} // namespace
