// The Vulkan backend on the machine's driver (lavapipe under the test script's Xvfb): pipeline
// creation with an empty and a warm pipeline cache (ms), a 5,000-triangle picture at 1280 x 720
// (pictures/s), and prebuilding 24 programs with 1, 2 and 4 workers (ms).
#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/backends/GfxRenderingAPIVK.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_vulkan.h>
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bits 48 to 63 set and the rest clear; passed as the second half of every program id here.
constexpr std::uint64_t kNoCustom = 0xFFFFull << 48;

// Packs eight 4-bit selectors, the first argument in bits 0 to 3 and the last in bits 28 to 31.
// Nothing is masked, so a value above 15 would spill into its neighbour. Widening before the shift
// keeps a last argument of 8 or more from overflowing an int.
constexpr std::uint64_t Cycle(int ca, int cb, int cc, int cd, int aa, int ab, int ac, int ad) {
    return std::uint64_t(ca) | std::uint64_t(cb) << 4 | std::uint64_t(cc) << 8 | std::uint64_t(cd) << 12 |
           std::uint64_t(aa) << 16 | std::uint64_t(ab) << 20 | std::uint64_t(ac) << 24 | std::uint64_t(ad) << 28;
}

// Works out to 1 << 12 | 1 << 28, that is 0x10001000.
constexpr std::uint64_t kShadeId0 = Cycle(0, 0, 0, 1, 0, 0, 0, 1);

// Adds no state or behaviour; it only makes the pipeline cache handle public, so that a benchmark
// can swap it.
class BenchVk : public Orro::GfxRenderingAPIVK {
  public:
    using Orro::GfxRenderingAPIVK::GfxRenderingAPIVK;
    using Orro::VulkanBackendCore::mPipelineCache;
};

// The device calls the benchmarks make themselves, looked up through SDL's loader rather than volk's
// globals: naming those here would link a second copy of volk into this binary, which takes the
// backend's own volk set-up and leaves the library's entry points empty.
struct DeviceCalls {
    // Needs an initialised backend and a Vulkan window, since SDL has the loader only once one of
    // its Vulkan windows exists. Pointers obtained through vkGetDeviceProcAddr belong to that one
    // device, so every backend needs its own set.
    explicit DeviceCalls(const Orro::VulkanBackendCore& vk) {
        const auto instanceProc = reinterpret_cast<PFN_vkGetInstanceProcAddr>(SDL_Vulkan_GetVkGetInstanceProcAddr());
        const auto deviceProc =
            reinterpret_cast<PFN_vkGetDeviceProcAddr>(instanceProc(vk.GetInstance(), "vkGetDeviceProcAddr"));
        const VkDevice device = vk.GetDevice();
        createPipelineCache =
            reinterpret_cast<PFN_vkCreatePipelineCache>(deviceProc(device, "vkCreatePipelineCache"));
        destroyPipelineCache =
            reinterpret_cast<PFN_vkDestroyPipelineCache>(deviceProc(device, "vkDestroyPipelineCache"));
        destroyPipeline = reinterpret_cast<PFN_vkDestroyPipeline>(deviceProc(device, "vkDestroyPipeline"));
        deviceWaitIdle = reinterpret_cast<PFN_vkDeviceWaitIdle>(deviceProc(device, "vkDeviceWaitIdle"));
    }
    PFN_vkCreatePipelineCache createPipelineCache;
    PFN_vkDestroyPipelineCache destroyPipelineCache;
    PFN_vkDestroyPipeline destroyPipeline;
    PFN_vkDeviceWaitIdle deviceWaitIdle;
};

std::string FreshHome() {
    char pattern[] = "/tmp/korvane-vulkan-bench-XXXXXX";
    return ::mkdtemp(pattern);
}

// One window, GUI context, settings and archives for the whole run.
struct Host {
    // FreshHome runs twice here, so the data folder and the settings file lie in different new
    // folders.
    Host() {
        ::setenv("KIT_HOME", FreshHome().c_str(), 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("vulkan bench", 1280, 720, SDL_WINDOW_VULKAN | SDL_WINDOW_HIDDEN);
        ImGui::CreateContext();
        pool = std::make_shared<Kit::ThreadPool>(1);
        config = std::make_shared<Kit::Config>(FreshHome() + "/settings.json", nullptr);
        cvars = std::make_shared<Kit::ConsoleVariable>(config);
        // Presentation tied to a 60 Hz display would hold every picture at 16.7 ms or more,
        // whatever the drawing costs.
        cvars->SetInteger("gVsyncEnabled", 0);
        manager = std::make_shared<Kit::ResourceManager>(pool);
        Kit::RegisterBuiltInArchive(*manager);
        manager->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
    }
    // Released by hand in reverse order of creation, because members would otherwise outlive this
    // body and with it SDL_Quit. Backends share the settings and archives and draw to the window,
    // so they must be gone before this runs.
    ~Host() {
        manager.reset();
        cvars.reset();
        config.reset();
        pool.reset();
        ImGui::DestroyContext();
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // The caller owns the result. All backends present to the same window, so one has to be
    // destroyed before the next is made.
    std::unique_ptr<BenchVk> Backend() {
        auto vk = std::make_unique<BenchVk>(cvars, manager);
        vk->RendererInit(window);
        vk->Init();
        return vk;
    }
    SDL_Window* window = nullptr;
    std::shared_ptr<Kit::ThreadPool> pool;
    std::shared_ptr<Kit::Config> config;
    std::shared_ptr<Kit::ConsoleVariable> cvars;
    std::shared_ptr<Kit::ResourceManager> manager;
};

// Created on first use, so a run filtered to other benchmarks opens no window.
Host& TheHost() {
    static Host host;
    return host;
}

// Times CreatePipeline alone, for one program and one set of options. The cold case gives the
// backend a new cache each round; the warm case leaves the backend's own in place.
void CreatePipelineWith(benchmark::State& state, bool warm) {
    auto vk = TheHost().Backend();
    Orro::BuiltProgram built = vk->BuildProgram(kShadeId0, kNoCustom, true, false);
    const VkDevice device = vk->GetDevice();
    const DeviceCalls calls(*vk);
    const VkPipelineCache own = vk->mPipelineCache;
    VkPipelineCacheCreateInfo pci{};
    pci.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    // A pipeline cache keeps its data after the pipeline is destroyed, so this untimed creation
    // leaves the entry that the timed rounds find.
    if (warm) {
        calls.destroyPipeline(device, vk->CreatePipeline(built, 0x71), nullptr);
    }
    for (auto _ : state) {
        VkPipelineCache empty = VK_NULL_HANDLE;
        if (!warm) {
            state.PauseTiming();
            // No initial data is given, so the cache starts empty. One cache for all rounds would
            // be warm from the second round on.
            calls.createPipelineCache(device, &pci, nullptr, &empty);
            vk->mPipelineCache = empty;
            state.ResumeTiming();
        }
        const VkPipeline pipeline = vk->CreatePipeline(built, 0x71);
        state.PauseTiming();
        // Can be destroyed at once, as no command buffer ever used it.
        calls.destroyPipeline(device, pipeline, nullptr);
        if (!warm) {
            calls.destroyPipelineCache(device, empty, nullptr);
            // Puts the backend's own handle back, so it never keeps one that has just been
            // destroyed.
            vk->mPipelineCache = own;
        }
        state.ResumeTiming();
    }
    vk->DestroyProgramNow(built);
}

void BM_VulkanCreatePipelineEmptyCache(benchmark::State& state) {
    CreatePipelineWith(state, false);
}
BENCHMARK(BM_VulkanCreatePipelineEmptyCache)->Unit(benchmark::kMillisecond);

void BM_VulkanCreatePipelineWarmCache(benchmark::State& state) {
    CreatePipelineWith(state, true);
}
BENCHMARK(BM_VulkanCreatePipelineWarmCache)->Unit(benchmark::kMillisecond);

// Shaded triangles in batches of 256 (the interpreter's limit), presented; items are pictures. With
// 0 triangles it is the cost of the frame itself: acquire, clear, submit and present.
void BM_VulkanPicture1280x720(benchmark::State& state) {
    auto vk = TheHost().Backend();
    vk->CreateAndLoadNewShader(kShadeId0, kNoCustom);
    const auto kTriangles = static_cast<std::size_t>(state.range(0));
    std::vector<float> vertices;
    // Three corners of seven floats, four for position and three for colour: 21 a triangle, or
    // 105,000 for 5,000 triangles.
    vertices.reserve(kTriangles * 3 * 7);
    // Fills a grid of 100 columns and 50 rows over the -1 to 1 range, each triangle taking half of
    // its 0.02 x 0.04 cell. Triangle 250 is in column 50 of row 2, at x = 0 and y = -0.92. 5,000
    // triangles fill the grid exactly; further rows would start at y = 1.
    for (std::size_t t = 0; t < kTriangles; ++t) {
        const float x = -1.0f + 2.0f * static_cast<float>(t % 100) / 100.0f;
        const float y = -1.0f + 2.0f * static_cast<float>(t / 100) / 50.0f;
        const float corners[3][2] = {{x, y}, {x + 0.02f, y}, {x, y + 0.04f}};
        for (const auto& c : corners) {
            vertices.insert(vertices.end(), {c[0], c[1], 0.5f, 1.0f, 1.0f, 0.5f, static_cast<float>(t % 7) / 7});
        }
    }
    for (auto _ : state) {
        vk->NewFrame();
        vk->StartFrame();
        vk->StartDrawToFramebuffer(0, 1.0f);
        vk->SetViewport(0, 0, 1280, 720);
        vk->SetScissor(0, 0, 1280, 720);
        vk->ClearFramebuffer(true, true);
        vk->SetDepthTestAndMask(true, true);
        // 5,000 triangles make 19 full batches and a last one of 136. With 0 the loop body never
        // runs.
        for (std::size_t first = 0; first < kTriangles; first += 256) {
            const std::size_t count = std::min<std::size_t>(256, kTriangles - first);
            vk->DrawTriangles(vertices.data() + first * 21, count * 21, count);
        }
        vk->FinishRender();
        vk->EndFrame();
    }
    // The last pictures may still be in flight when the loop ends; the device must finish them
    // before the backend is destroyed.
    DeviceCalls(*vk).deviceWaitIdle(vk->GetDevice());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
// Wall time, because work on the driver's threads does not show in this thread's processor time.
BENCHMARK(BM_VulkanPicture1280x720)->ArgName("triangles")->Arg(5000)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new backend per round with a fresh data folder, so every program compiles and every pipeline is made.
void BM_VulkanPrebuild24Programs(benchmark::State& state) {
    ::setenv("PORT_SHADER_THREADS", std::to_string(state.range(0)).c_str(), 1);
    std::vector<Orro::ShaderIdPair> list;
    // 6 x 4 = 24 different ids, as the two counters land in separate bit fields: a = 2 and c = 3
    // give 0x03020302.
    for (int a = 1; a <= 6; ++a) {
        for (int c = 1; c <= 4; ++c) {
            list.push_back({Cycle(a, 0, c, 0, a, 0, c, 0), kNoCustom});
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        ::setenv("KIT_HOME", FreshHome().c_str(), 1);
        auto vk = TheHost().Backend();
        state.ResumeTiming();
        vk->PrebuildShadersAsync(list);
        // The wait belongs to the timed part: without it a round would measure little more than
        // handing over the list.
        vk->WaitForPrebuildWorkers();
        state.PauseTiming();
        // Torn down while the timer is paused, which also frees the window for the next round's
        // backend.
        vk.reset();
        state.ResumeTiming();
    }
    ::unsetenv("PORT_SHADER_THREADS");
}
// The compiling happens on worker threads, so only wall time shows what 2 or 4 of them gain.
BENCHMARK(BM_VulkanPrebuild24Programs)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
