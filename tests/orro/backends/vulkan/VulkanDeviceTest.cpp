// The Vulkan device side on the machine's software driver, in an SDL window, with the Khronos
// validation layer on: anything the layer reports fails the test.
#include "orro/backends/VulkanErrors.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/backends/vulkan/VulkanBackendCore.h"
#include "orro/backends/vulkan/VulkanProbe.h"

#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/interpreter/ShaderFeatures.h"
#include "support/HostilePaths.h"
#include "support/LogCapture.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_vulkan.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// Opens the protected parts the checks need.
class TestBackend : public Orro::VulkanBackendCore {
  public:
    // Starts without the pointer; tests that build programs hand over a manager later through
    // SetResourceManager.
    TestBackend() : Orro::VulkanBackendCore(nullptr) {}
    using Orro::VulkanBackendCore::mFrameSlots;
    using Orro::VulkanBackendCore::mSwapchainFormat;
};

// Gives each test a hidden window, an ImGui context and a diverted standard output, but no
// backend: a test calls Init, or builds its own in a child process. TearDown destroys the backend
// before the window and then searches the layer's log.
class VulkanDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KORVANE_REQUIRE_DISPLAY();
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        mWindow = SDL_CreateWindow("vulkan test", 96, 64, SDL_WINDOW_VULKAN | SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        ImGui::CreateContext();
        // Fault switches are kept outside the backend object, so one set by an earlier test must
        // be cleared before a new backend is made.
        Orro::VulkanBackendCore::ResetFaultSwitchesForTests();
        // The layer reports on standard output; keep it aside to look through afterwards.
        std::fflush(stdout);
        // Descriptor 1 itself is redirected, so output is caught whether it is written through C
        // or C++ streams. The saved copy is what RestoreStdout puts back.
        mSavedStdout = dup(STDOUT_FILENO);
        const int file = open((mLayerLog.Path() / "layer.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    // The flush sends the last buffered text to the log before the real output returns. Setting
    // the saved descriptor to -1 makes a second call do nothing, as does a call after a SetUp that
    // stopped early.
    void RestoreStdout() {
        if (mSavedStdout >= 0) {
            std::fflush(stdout);
            dup2(mSavedStdout, STDOUT_FILENO);
            close(mSavedStdout);
            mSavedStdout = -1;
        }
    }
    void TearDown() override {
        // Destroying the backend while output is still diverted lets the log catch errors from its
        // shutdown too.
        mBackend.reset();
        if (ImGui::GetCurrentContext() != nullptr) {
            ImGui::DestroyContext();
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        Orro::ResetVulkanRenderThreadForTests();
        RestoreStdout();
        std::ifstream in(mLayerLog.Path() / "layer.txt");
        const std::string reported{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Repeats the log on the real output, so its full text can be read beside a failure.
        std::fputs(reported.c_str(), stdout);
        EXPECT_EQ(reported.find("Validation Error"), std::string::npos) << "the validation layer reported errors";
    }

    // Uses EXPECT because googletest's ASSERT macros need a function that returns void. A failed
    // start is therefore recorded, yet the test carries on with the returned backend.
    TestBackend& Init() {
        mBackend = std::make_unique<TestBackend>();
        EXPECT_TRUE(mBackend->VulkanInit(mWindow)) << mBackend->GetInitFailure();
        return *mBackend;
    }

    TempDir mHome;
    TempDir mLayerLog;
    // Takes its value from mHome, which must stay declared above it. These variables are in place
    // before SetUp, and so before the Vulkan loader and the layer read them.
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    ScopedEnv mValidation{"PORT_VK_VALIDATION", "1"};
    ScopedEnv mLayerAction{"VK_KHRONOS_VALIDATION_DEBUG_ACTION", "VK_DBG_LAYER_ACTION_LOG_MSG"};
    ScopedEnv mLayerFlags{"VK_KHRONOS_VALIDATION_REPORT_FLAGS", "error"};
    ScopedEnv mSelfTest{"PORT_VK_SELFTEST", std::nullopt};
    SDL_Window* mWindow = nullptr;
    int mSavedStdout = -1;
    std::unique_ptr<TestBackend> mBackend;
};

TEST_F(VulkanDeviceTest, InitBringsUpTheDeviceSwapchainAndGuiRendererAndTheSelfTestPasses) {
    // Replaces the fixture's setting for this test and has to stand before Init, during which the
    // self-test prints.
    ScopedEnv selfTest{"PORT_VK_SELFTEST", "1"};
    KorvaneTest::LogCapture log;
    ::testing::internal::CaptureStderr();
    TestBackend& vk = Init();
    // Ends the capture begun before Init; googletest allows one stderr capture at a time.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("[vulkan] selftest on "), std::string::npos) << printed;
    EXPECT_NE(printed.find("shader modules ok\n"), std::string::npos) << printed;
    EXPECT_TRUE(log.HasLine("info", "Vulkan device: ")) << log.Text();
    EXPECT_TRUE(log.HasLine("info", "Vulkan: depth state ")) << log.Text();
    EXPECT_NE(vk.GetDevice(), VK_NULL_HANDLE);
    EXPECT_NE(vk.GetPipelineLayout(), VK_NULL_HANDLE);
    EXPECT_TRUE(vk.IsImGuiInitialized());
    EXPECT_GE(vk.GetSwapchainImageCount(), 1u);
    EXPECT_GT(vk.GetSwapchainExtent().width, 0u);
    // Each frame slot begins with its buffers made and the vertex memory mapped. The staging size
    // is 32 MiB, the figure from which the growth test starts.
    for (const Orro::FrameSlot& slot : vk.mFrameSlots) {
        EXPECT_EQ(slot.vertexCapacity, 4915200u);
        EXPECT_EQ(slot.stagingCapacity, 33554432u);
        EXPECT_NE(slot.vertexMapped, nullptr);
        EXPECT_EQ(slot.descriptorPools.size(), 1u);
    }
}

TEST_F(VulkanDeviceTest, RenderPassesAndSamplersAreCachedPerKey) {
    TestBackend& vk = Init();
    // The second request with equal arguments must return the same handle, which shows that a
    // cached pass is found again.
    const VkRenderPass msaaDepth = vk.GetRenderPass(4, true);
    ASSERT_NE(msaaDepth, VK_NULL_HANDLE);
    EXPECT_EQ(vk.GetRenderPass(4, true), msaaDepth);
    EXPECT_NE(vk.GetRenderPass(1, false), msaaDepth);
    // Another colour format gets its own pass.
    const VkFormat format = vk.mSwapchainFormat;
    // Picks whichever of the two formats is not in use, so the key really changes on any surface.
    vk.mSwapchainFormat = format == VK_FORMAT_B8G8R8A8_UNORM ? VK_FORMAT_R8G8B8A8_UNORM : VK_FORMAT_B8G8R8A8_UNORM;
    EXPECT_NE(vk.GetRenderPass(4, true), msaaDepth);
    // The real format goes back before the backend is used further. The old handle coming back
    // shows that the second format added an entry and did not replace the first.
    vk.mSwapchainFormat = format;
    EXPECT_EQ(vk.GetRenderPass(4, true), msaaDepth);

    vk.SetTextureFilterMode(1);
    const VkSampler linear = vk.GetSampler(true, 3, 2);
    EXPECT_EQ(vk.GetSampler(true, 3, 2), linear);
    // The arguments of GetSampler stay the same, so a different handle proves that the filter mode
    // is part of the key.
    vk.SetTextureFilterMode(0);
    const VkSampler nearest = vk.GetSampler(true, 3, 2);
    EXPECT_NE(nearest, linear);
    EXPECT_NE(nearest, VK_NULL_HANDLE);
}

TEST_F(VulkanDeviceTest, PoolsAndStagingGrowWhenFull) {
    TestBackend& vk = Init();
    Orro::FrameSlot& slot = vk.GetCurrentSlot();
    const VkCommandBuffer first = vk.AllocateCommandBuffer();
    ASSERT_NE(first, VK_NULL_HANDLE);
    // Setting the count to 0 imitates the start of a new frame on this slot. The next request then
    // takes the buffer at index 0 again, and the list stays at one entry.
    slot.commandBuffersUsed = 0;
    EXPECT_EQ(vk.AllocateCommandBuffer(), first) << "the slot's buffers are handed out again";
    EXPECT_EQ(slot.commandBuffers.size(), 1u);

    // The first set comes from the pool the slot already has, so the number of pools stays at one.
    ASSERT_NE(vk.AllocateTextureSet(), VK_NULL_HANDLE);
    EXPECT_EQ(slot.descriptorPools.size(), 1u);
    // The software driver never reports a pool as full, so move on as a full pool makes it do.
    slot.descriptorPoolIndex = 1;
    // Index 1 with one pool in the list points just past the end, and that is what makes the
    // backend create another.
    ASSERT_NE(vk.AllocateTextureSet(), VK_NULL_HANDLE);
    EXPECT_EQ(slot.descriptorPools.size(), 2u) << "a pool past the last is made";

    KorvaneTest::LogCapture log;
    const VkBuffer old = slot.stagingBuffer;
    // Asks for 40 MiB, more than the 32 MiB at hand. The new capacity is 50 MiB, a quarter above
    // the request: 41,943,040 * 1.25 = 52,428,800.
    vk.GrowStaging(slot, 41943040);
    EXPECT_EQ(slot.stagingCapacity, 52428800u);
    EXPECT_NE(slot.stagingMapped, nullptr);
    // The old buffer is set aside in the slot, not destroyed: Vulkan forbids destroying a buffer
    // while submitted commands may still use it.
    ASSERT_EQ(slot.retiredBuffers.size(), 1u);
    EXPECT_EQ(slot.retiredBuffers[0], old);
    EXPECT_TRUE(log.HasLine("info", "Vulkan: grew staging buffer to 50 MB"));
    EXPECT_EQ(vk.ClampSampleCount(4), 4u);
    // Requests above 8 samples are treated like 8, whatever the driver supports.
    EXPECT_EQ(vk.ClampSampleCount(64), vk.ClampSampleCount(8));
}

TEST_F(VulkanDeviceTest, AGeneratedProgramGetsPipelines) {
    auto pool = std::make_shared<Kit::ThreadPool>(2);
    auto manager = std::make_shared<Kit::ResourceManager>(pool);
    Kit::RegisterBuiltInArchive(*manager);
    // No archive paths are given, so the shader sources have to come from the built-in archive
    // registered just before.
    manager->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
    TestBackend& vk = Init();
    // Passes a raw pointer; the shared pointer in this test keeps ownership and must live for as
    // long as programs are built.
    vk.SetResourceManager(manager.get());
    namespace B = Orro::ShaderFeatureBits;
    // texel 0 times shade, with alpha: colour and alpha (a - b) * c + d = (texel0 - 0) * shade + 0
    const std::uint64_t cycle = 8 | 1ull << 8 | 8ull << 16 | 1ull << 24;
    // Switches alpha on and fills the custom shader field with ones, which means no custom shader.
    const std::uint64_t id1 = B::kAlpha | 0xFFFFull << B::kCustomShaderShift;
    Orro::BuiltProgram built = vk.BuildProgram(cycle, id1, true, false);
    ASSERT_NE(built.vs, VK_NULL_HANDLE);
    ASSERT_NE(built.fs, VK_NULL_HANDLE);
    EXPECT_EQ(built.blend, 1u);
    for (std::uint32_t key : {0x31u, 0x71u, 0xB1u, 0x01u, 0x14u}) {
        const VkPipeline pipeline = vk.CreatePipeline(built, key);
        EXPECT_NE(pipeline, VK_NULL_HANDLE) << std::hex << key;
        // The pipeline is stored with the program so that DestroyProgramNow below can release it.
        // A pipeline left over when the device is destroyed would be reported by the validation
        // layer.
        built.pipelines[key] = pipeline;
    }
    // Five different keys were asked for, so the counter must show five.
    EXPECT_EQ(vk.GetPipelinesCreated(), 5u);
    vk.DestroyProgramNow(built);
    // Lets running tasks finish before the pool and the manager go out of scope.
    pool->GetThreadPool()->Wait();
}

// A shader dump whose name holds a FIFO (with no reader), a link to a device or a folder is said in a
// line and left as it is; the program is built all the same.
TEST_F(VulkanDeviceTest, AShaderDumpThatIsNoFileIsRefusedAtOnce) {
    auto pool = std::make_shared<Kit::ThreadPool>(2);
    auto manager = std::make_shared<Kit::ResourceManager>(pool);
    Kit::RegisterBuiltInArchive(*manager);
    manager->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
    TestBackend& vk = Init();
    // BuildProgram needs the manager for its shader sources, so it is set before the loop.
    vk.SetResourceManager(manager.get());
    namespace B = Orro::ShaderFeatureBits;
    const std::uint64_t cycle = 8 | 1ull << 8 | 8ull << 16 | 1ull << 24;
    const std::uint64_t id1 = B::kAlpha | 0xFFFFull << B::kCustomShaderShift;
    char name[64];
    // The name must match the one the backend forms from the two ids, or the obstacle would not be
    // in its way. It is two groups of 16 hex digits, an underscore and ".glsl", 38 characters, and
    // begins with 0000000001080108.
    std::snprintf(name, sizeof(name), "%016llx_%016llx.glsl", static_cast<unsigned long long>(cycle),
                  static_cast<unsigned long long>(id1));
    using KorvaneTest::Hostile;
    // Opening a FIFO for writing normally blocks until a reader appears, so a backend that simply
    // opened the path would hang the test here.
    for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevice, Hostile::Folder}) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        TempDir folder;
        const std::filesystem::path path = folder / name;
        KorvaneTest::MakeHostile(kind, path, 0);
        // Set after Init and anew for each folder, so the variable has to be read when
        // BuildProgram runs. The obstacle is already in place by then.
        ScopedEnv dump("PORT_VK_DUMP_SHADERS", folder.Path().string());
        KorvaneTest::LogCapture log;
        Orro::BuiltProgram built = vk.BuildProgram(cycle, id1, true, false);
        EXPECT_NE(built.vs, VK_NULL_HANDLE);
        EXPECT_TRUE(log.HasLine("warning", "Vulkan: cannot dump the shader to " + path.string() + ": it is "))
            << log.Text();
        // The entry must still be of the same kind, which shows that it was neither removed nor
        // replaced by a file.
        EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(kind));
        vk.DestroyProgramNow(built);
    }
    pool->GetThreadPool()->Wait();
}

TEST_F(VulkanDeviceTest, ProbeFindsTheDriverUnlessSwitchedOff) {
    {
        // The probe prints its finding on stderr when the self-test is on. The inner block ends
        // this setting before the second half begins.
        ScopedEnv selfTest{"PORT_VK_SELFTEST", "1"};
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Orro::Vulkan_IsSupported());
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("[vulkan] driver check: available ("), std::string::npos) << printed;
        EXPECT_NE(printed.find(" devices)\n"), std::string::npos) << printed;
    }
    // The self-test stays on, so the empty stderr and log show that the switch ends the probe
    // before it reports anything.
    ScopedEnv off{"PORT_NO_VULKAN", "1"};
    ScopedEnv selfTest{"PORT_VK_SELFTEST", "1"};
    KorvaneTest::LogCapture log;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Orro::Vulkan_IsSupported());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(log.Text(), "");
}

// Fault switches and drivers the machine does not have run in a child process of their own.
using VulkanDeviceDeathTest = VulkanDeviceTest;

// Runs the body in the child and exits 0 with the text of what it threw printed, or 1.
template <typename Body>
void ExitWithThrown(Body body) {
    // EXPECT_EXIT compares the child's exit code and its stderr, so the exception has to be turned
    // into both. The swapchain error is caught ahead of the fatal one to give it its own prefix.
    try {
        body();
    } catch (const Orro::VulkanSwapchainError& error) {
        std::fprintf(stderr, "swapchain error: %s\n", error.what());
        // _Exit leaves at once, without atexit handlers or static destructors. Objects local to
        // the body were already destroyed while the exception travelled here.
        std::_Exit(0);
    } catch (const Orro::VulkanFatalError& error) {
        std::fprintf(stderr, "fatal error: %s\n", error.what());
        std::_Exit(0);
    }
    // Nothing was thrown, so the code differs from the expected 0. Bodies use 2 and 3 for failures
    // of their own.
    std::_Exit(1);
}

TEST_F(VulkanDeviceDeathTest, ForcedSwapchainFailureOnFirstCreation) {
    // This style starts the test program afresh for the child instead of continuing from a bare
    // fork, which is risky once the driver has threads. The child runs SetUp again, so mWindow is
    // valid there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithThrown([&] {
                    // Set inside the child, so the parent and later tests do not see it. The
                    // switch names which creation fails, here the first, made within RendererInit.
                    // Error -1 is VK_ERROR_OUT_OF_HOST_MEMORY.
                    setenv("PORT_VK_FAIL_SWAPCHAIN_AT", "1", 1);
                    TestBackend vk;
                    vk.RendererInit(mWindow);
                }),
                ::testing::ExitedWithCode(0), "swapchain error: vkCreateSwapchainKHR failed \\(Vulkan error -1\\)\\.");
}

TEST_F(VulkanDeviceDeathTest, ForcedSwapchainFailureOnTheFirstRecreation) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithThrown([&] {
                    // RendererInit makes swapchain number one, which passes, and the explicit
                    // CreateSwapchain is number two.
                    setenv("PORT_VK_FAIL_SWAPCHAIN_AT", "2", 1);
                    TestBackend vk;
                    vk.RendererInit(mWindow);
                    // The expected pattern begins with this line, so a failure during the first
                    // creation would not match.
                    std::fprintf(stderr, "first creation passed\n");
                    vk.CreateSwapchain(96, 64);
                }),
                ::testing::ExitedWithCode(0),
                "first creation passed\n(.|\n)*swapchain error: vkCreateSwapchainKHR failed \\(Vulkan error -1\\)\\.");
}

TEST_F(VulkanDeviceDeathTest, ForcedCommandBufferFailureIsFatalOnTheRenderThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithThrown([&] {
                    setenv("PORT_DEBUG_VK_OOM", "1", 1);
                    TestBackend vk;
                    vk.RendererInit(mWindow);
                    // VkCheckFailed throws on the registered render thread and merely logs
                    // elsewhere, so this must come before the allocation that fails.
                    Orro::SetVulkanRenderThread();
                    vk.AllocateCommandBuffer();
                }),
                ::testing::ExitedWithCode(0),
                "fatal error: vkAllocateCommandBuffers failed: the graphics driver ran out of memory "
                "\\(VK_ERROR_OUT_OF_HOST_MEMORY\\)\\.");
}

TEST_F(VulkanDeviceDeathTest, WithoutADriverTheProbeSaysNoAndInitThrowsTheStepMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithThrown([&] {
                    // Newer Vulkan loaders read VK_DRIVER_FILES and older ones VK_ICD_FILENAMES,
                    // so both point to a missing manifest. Depending on the loader, either
                    // vkCreateInstance fails or no device is listed, and the pattern accepts both.
                    setenv("VK_ICD_FILENAMES", "/nonexistent/icd.json", 1);
                    setenv("VK_DRIVER_FILES", "/nonexistent/icd.json", 1);
                    setenv("PORT_VK_SELFTEST", "1", 1);
                    // The probe must answer no before the backend is tried; a yes ends the child
                    // with 2, which fails the test.
                    if (Orro::Vulkan_IsSupported()) {
                        std::_Exit(2);
                    }
                    TestBackend vk;
                    vk.RendererInit(mWindow);
                }),
                ::testing::ExitedWithCode(0),
                "\\[vulkan\\] driver check: not available \\((vkCreateInstance failed \\(-[0-9]+\\)|0 devices)\\)"
                "(.|\n)*fatal error: Vulkan: (no physical devices|vkCreateInstance failed)");
}

TEST_F(VulkanDeviceDeathTest, ALoaderWithoutInstanceEntryPointsIsRefusedWithTheStepMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithThrown([&] {
                    // SDL keeps the loader library while a Vulkan window uses it and refuses a
                    // different path meanwhile. The fixture's window therefore has to go before
                    // the other library is loaded.
                    SDL_DestroyWindow(mWindow);
                    mWindow = nullptr;
                    if (!SDL_Vulkan_LoadLibrary(KORVANE_EMPTY_VULKAN_LOADER)) {
                        std::fprintf(stderr, "no loader: %s\n", SDL_GetError());
                        std::_Exit(2);
                    }
                    SDL_Window* window = SDL_CreateWindow("empty loader", 96, 64, SDL_WINDOW_VULKAN | SDL_WINDOW_HIDDEN);
                    if (window == nullptr) {
                        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
                        std::_Exit(3);
                    }
                    TestBackend vk;
                    vk.RendererInit(window);
                }),
                ::testing::ExitedWithCode(0), "fatal error: Vulkan: the Vulkan loader gave no vkCreateInstance");
}

} // namespace
