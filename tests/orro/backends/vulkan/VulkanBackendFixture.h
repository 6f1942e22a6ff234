/*
 * Brings up a complete Vulkan backend for a test and takes it down again, with helpers to build
 * vertices, draw them and read the picture back. A test calls Start, then usually makes a target,
 * opens a frame, picks a shader with Use, draws, and reads 16-bit pixels to compare with the
 * colour constants. Use must come before Draw, which needs the vertex size it stores. Standard
 * output is diverted to a file for the length of the test, and TearDown searches that file once
 * the backend is gone.
 */
#pragma once

// The Vulkan backend on the machine's software driver in a hidden SDL window, with the Khronos
// validation layer on: anything the layer reports as an error fails the test.

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/backends/GfxRenderingAPIVK.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/backends/vulkan/VulkanBackendCore.h"
#include "orro/backends/vulkan/VulkanSpirv.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/ShaderFeatures.h"
#include "orro/shaders/ShaderSource.h"
#include "support/LogCapture.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <SDL3/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VulkanTest {

namespace B = Orro::ShaderFeatureBits;

// All sixteen bits set in the custom shader field select no custom shader.
constexpr std::uint64_t kNoCustom = 0xFFFFull << B::kCustomShaderShift;

// Packs eight selectors of four bits, the colour cycle in the low 16 bits and the alpha cycle in
// the next 16. Each argument must be 0 to 15, or it spills into its neighbour. Cycle(8, 0, 1, 0,
// 8, 0, 1, 0) gives 0x01080108.
constexpr std::uint64_t Cycle(int ca, int cb, int cc, int cd, int aa, int ab, int ac, int ad) {
    return std::uint64_t(ca) | std::uint64_t(cb) << 4 | std::uint64_t(cc) << 8 | std::uint64_t(cd) << 12 |
           std::uint64_t(aa) << 16 | std::uint64_t(ab) << 20 | std::uint64_t(ac) << 24 | std::uint64_t(ad) << 28;
}

// Colour = shade: position 4 + input 3 floats.
constexpr std::uint64_t kShadeId0 = Cycle(0, 0, 0, 1, 0, 0, 0, 1);
// Colour = texel 0 x shade: position 4 + texture coordinate 2 + input 3 floats.
constexpr std::uint64_t kTexelId0 = Cycle(8, 0, 1, 0, 8, 0, 1, 0);

// Five bits each of red, green and blue, then one alpha bit at the bottom. Red is 31 << 11 | 1 =
// 0xF801, and green is 31 << 6 | 1 = 0x07C1.
constexpr std::uint16_t kRed5551 = 0xF801;
constexpr std::uint16_t kGreen5551 = 0x07C1;
constexpr std::uint16_t kBlue5551 = 0x003F;
constexpr std::uint16_t kWhite5551 = 0xFFFF;
constexpr std::uint16_t kBlack5551 = 0x0001;

// Two triangles over a clip-space rectangle; clip y +1 is the picture's top. extra1: the values at x1.
inline std::vector<float> Quad(float x0, float y0, float x1, float y1, float z, const std::vector<float>& extra0,
                               const std::vector<float>& extra1 = {}) {
    std::vector<float> out;
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (const auto& c : corners) {
        // With w at 1 the perspective divide changes nothing, so x and y are the final clip
        // positions.
        out.insert(out.end(), {c[0], c[1], z, 1.0f});
        // The exact float comparison works because the corner's x is a plain copy of x1. With an
        // empty extra1 all six vertices get extra0.
        const std::vector<float>& e = (!extra1.empty() && c[0] == x1) ? extra1 : extra0;
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

// A full-picture textured quad: row 0 of the texture at the picture's top.
inline std::vector<float> TexturedQuad() {
    std::vector<float> v = Quad(-1, -1, 1, 1, 0, {0, 0, 1, 1, 1}, {1, 0, 1, 1, 1});
    // A vertex here is nine floats: position 0 to 3, texture coordinate 4 and 5, shade 6 to 8.
    // Quad can vary the extras from left to right, which sets u; v depends on height, so it is
    // filled in here: y = 1 gives 0 and y = -1 gives 1.
    for (std::size_t i = 0; i < v.size(); i += 9) {
        v[i + 5] = v[i + 1] > 0 ? 0.0f : 1.0f;
    }
    return v;
}

// Opens the protected parts the checks need.
class TestVk : public Orro::GfxRenderingAPIVK {
  public:
    using Orro::GfxRenderingAPIVK::GfxRenderingAPIVK;
    using Orro::VulkanBackendCore::mDynamicDepthState;
    using Orro::VulkanBackendCore::mFrameSlots;
    using Orro::VulkanBackendCore::mPipelineCachePath;
    using Orro::VulkanBackendCore::mPipelineCacheDirty;
    using Orro::VulkanBackendCore::mProgramKeys;
    using Orro::VulkanBackendCore::mSeenPipelines;
    using Orro::VulkanBackendCore::mSwapchainFormat;
    using Orro::VulkanBackendCore::mWindow;
};

// Owns the window, the services and the backend for one test. googletest runs TearDown even when
// SetUp stopped early, so the clean-up checks what was really made.
class VulkanBackendTest : public ::testing::Test {
  protected:
    static constexpr int kWindowW = 64;
    static constexpr int kWindowH = 48;

    void SetUp() override {
        KORVANE_REQUIRE(KorvaneTest::MissingDisplay());
        // Backend, shader and fault-switch state outlives a single test in the process, so it is
        // cleared before a backend can read it.
        Orro::ResetVulkanBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::ResetSpirvCountersForTests();
        Orro::EnvSwitch::ResetAllForTests();
        Orro::VulkanBackendCore::ResetFaultSwitchesForTests();
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        mWindow = SDL_CreateWindow("vulkan backend test", kWindowW, kWindowH, SDL_WINDOW_VULKAN | SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        ImGui::CreateContext();
        mPool = std::make_shared<Kit::ThreadPool>(1);
        mConfig = std::make_shared<Kit::Config>((mHome.Path() / "settings.json").string(), nullptr);
        mCvars = std::make_shared<Kit::ConsoleVariable>(mConfig);
        // The layer reports on standard output; keep it aside to look through afterwards.
        std::fflush(stdout);
        // The order matters: flushing first keeps earlier text out of the log, dup keeps the real
        // output, and dup2 points descriptor 1 at the file. The spare descriptor can then be
        // closed, since descriptor 1 holds the file open.
        mSavedStdout = dup(STDOUT_FILENO);
        const int file = open((mLayerLog.Path() / "layer.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDOUT_FILENO);
        close(file);
    }

    void TearDown() override {
        // The backend goes first, while the manager, the ImGui context and the window it was given
        // still exist.
        mVk.reset();
        mManager.reset();
        if (mPool) {
            mPool->GetThreadPool()->Wait();
        }
        if (ImGui::GetCurrentContext() != nullptr) {
            ImGui::DestroyContext();
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        Orro::ResetVulkanRenderThreadForTests();
        Orro::ResetVulkanBackendStateForTests();
        if (mSavedStdout >= 0) {
            // Text still buffered belongs to the layer's log and must reach the file before
            // descriptor 1 points elsewhere.
            std::fflush(stdout);
            dup2(mSavedStdout, STDOUT_FILENO);
            close(mSavedStdout);
            mSavedStdout = -1;
        }
        // Read after the backend's destruction, so errors reported while it shut down count as
        // well.
        std::ifstream in(mLayerLog.Path() / "layer.txt");
        const std::string reported{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fputs(reported.c_str(), stdout);
        EXPECT_EQ(reported.find("Validation Error"), std::string::npos) << "the validation layer reported errors";
    }

    // A backend brought up as the render window does: VulkanInit from the GUI host, then Init.
    // Without `init` the caller (the interpreter) runs Init.
    TestVk& Start(const std::map<std::string, std::string>& userFiles = {}, bool init = true) {
        // A second Start in the same test keeps the first manager, and its userFiles are then
        // ignored.
        if (!mManager) {
            mManager = std::make_shared<Kit::ResourceManager>(mPool);
            Kit::RegisterBuiltInArchive(*mManager);
            std::filesystem::create_directories(mHome.Path() / "user");
            for (const auto& [path, text] : userFiles) {
                mHome.Write(std::filesystem::path("user") / path, text);
            }
            mManager->Init({{"archivePaths", nlohmann::json::array({(mHome.Path() / "user").string()})},
                            {"validHashes", nlohmann::json::array()}});
        }
        // The assignment destroys an earlier backend before RendererInit runs on the same window.
        mVk = std::make_unique<TestVk>(mCvars, mManager);
        mVk->RendererInit(mWindow);
        if (init) {
            mVk->Init();
        }
        return *mVk;
    }

    void Frame() {
        mVk->NewFrame();
        mVk->StartFrame();
    }

    int Target(std::uint32_t w, std::uint32_t h, std::uint32_t samples = 1, bool renderTarget = true) {
        const int id = mVk->CreateFramebuffer();
        mVk->UpdateFramebufferParameters(id, w, h, samples, true, renderTarget, true, true);
        return id;
    }

    void DrawTo(int fb, std::uint32_t w, std::uint32_t h) {
        mVk->StartDrawToFramebuffer(fb, 1.0f);
        mVk->SetViewport(0, 0, static_cast<int>(w), static_cast<int>(h));
        mVk->SetScissor(0, 0, static_cast<int>(w), static_cast<int>(h));
    }

    // Remembers the floats per vertex of the chosen program for Draw. The program pointer given
    // back by the backend is really a VulkanProgram, which the cast relies on.
    void Use(std::uint64_t id0, std::uint64_t id1 = kNoCustom) {
        Orro::ShaderProgram* program = mVk->CreateAndLoadNewShader(id0, id1);
        mFloats = reinterpret_cast<Orro::VulkanProgram*>(program)->built.floatsPerVertex;
    }

    // The last argument is the triangle count: a TexturedQuad has 54 floats, and 54 / (9 * 3) = 2.
    // Without an earlier Use, mFloats is 0 and this divides by zero.
    void Draw(const std::vector<float>& v) { mVk->DrawTriangles(v.data(), v.size(), v.size() / (mFloats * 3)); }

    std::vector<std::uint16_t> Read(int fb, std::uint32_t w, std::uint32_t h) {
        // The fill value equals none of the colour constants, so a pixel the read did not write
        // stands out.
        std::vector<std::uint16_t> out(static_cast<std::size_t>(w) * h, 0x1234);
        mVk->ReadFramebufferToCPU(fb, w, h, out.data());
        return out;
    }

    KorvaneTest::TempDir mHome;
    KorvaneTest::TempDir mLayerLog;
    // Reads mHome's path, so mHome has to be declared above it. The environment members are built
    // with the fixture, before SetUp runs.
    KorvaneTest::ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    KorvaneTest::ScopedEnv mValidation{"PORT_VK_VALIDATION", "1"};
    KorvaneTest::ScopedEnv mLayerAction{"VK_KHRONOS_VALIDATION_DEBUG_ACTION", "VK_DBG_LAYER_ACTION_LOG_MSG"};
    KorvaneTest::ScopedEnv mLayerFlags{"VK_KHRONOS_VALIDATION_REPORT_FLAGS", "error"};
    KorvaneTest::ScopedEnv mNoPrebuild{"PORT_VK_NO_PREBUILD", std::nullopt};
    SDL_Window* mWindow = nullptr;
    int mSavedStdout = -1;
    std::shared_ptr<Kit::ThreadPool> mPool;
    std::shared_ptr<Kit::Config> mConfig;
    std::shared_ptr<Kit::ConsoleVariable> mCvars;
    std::shared_ptr<Kit::ResourceManager> mManager;
    std::unique_ptr<TestVk> mVk;
    std::size_t mFloats = 0;
};

} // namespace VulkanTest
