// Building one program pair on the OpenGL backend: compiled from source (cold) against loaded from
// the program binary cache (warm). Needs a display; on llvmpipe binaries may be unsupported, and
// then both runs compile.
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/backends/GfxRenderingAPIOGL.h"
#include "orro/interpreter/ShaderFeatures.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

namespace B = Orro::ShaderFeatureBits;

// Sets all 16 bits of the field that starts at kCustomShaderShift.
constexpr std::uint64_t kNoCustom = 0xFFFFull << B::kCustomShaderShift;
// Texel 0 x shade with alpha and fog.
constexpr std::uint64_t kId0 = 8 | 0 << 4 | 1 << 8 | 0 << 12 | 8 << 16 | 0 << 20 | 1 << 24 | 0ull << 28;
constexpr std::uint64_t kId1 = kNoCustom | B::kAlpha | B::kFog;

// Process-wide state for the benchmark: a resource manager and a hidden window with an OpenGL
// context. If SDL, the window or the context fails, context stays null, and that is the one member
// the benchmark tests.
struct GlSetup {
    GlSetup() {
        spdlog::set_level(spdlog::level::warn);
        // mkdtemp writes the final name into this array, so it must be writable. If it fails,
        // KIT_HOME keeps the value it had.
        char home[] = "/tmp/korvane-glbench-XXXXXX";
        if (mkdtemp(home) != nullptr) {
            setenv("KIT_HOME", home, 1);
        }
        pool = std::make_shared<Kit::ThreadPool>(1);
        manager = std::make_shared<Kit::ResourceManager>(pool);
        Kit::RegisterBuiltInArchive(*manager);
        manager->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
        if (!SDL_Init(SDL_INIT_VIDEO)) {
            return;
        }
        // SDL reads the profile attribute when it creates the context, so it has to be set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        window = SDL_CreateWindow("program bench", 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window != nullptr) {
            context = SDL_GL_CreateContext(window);
        }
    }
    std::shared_ptr<Kit::ThreadPool> pool;
    std::shared_ptr<Kit::ResourceManager> manager;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

GlSetup& Setup() {
    // Built on the first call and shared by both arguments, so SDL and the context are set up
    // once.
    static GlSetup setup;
    return setup;
}

// Arg 0: cold (the disk cache switched off); 1: warm (the binary stored by a first build).
void BM_CreateAndLoadNewShader(benchmark::State& state) {
    GlSetup& gl = Setup();
    if (gl.context == nullptr) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const bool warm = state.range(0) == 1;
    if (warm) {
        unsetenv("PORT_NO_SHADER_DISK_CACHE");
        // Builds the pair once with the disk cache allowed, so that the timed passes can find a
        // stored binary. The object is gone before the loop starts.
        Orro::GfxRenderingAPIOGL first(nullptr, gl.manager);
        first.Init();
        first.CreateAndLoadNewShader(kId0, kId1);
    } else {
        setenv("PORT_NO_SHADER_DISK_CACHE", "1", 1);
    }
    std::uint32_t compiled = 0;
    for (auto _ : state) {
        // Each pass gets a fresh backend object, as one kept from the pass before could still hold
        // the program. Its construction, Init and destruction run with the timer paused.
        state.PauseTiming();
        auto api = std::make_unique<Orro::GfxRenderingAPIOGL>(nullptr, gl.manager);
        api->Init();
        state.ResumeTiming();
        benchmark::DoNotOptimize(api->CreateAndLoadNewShader(kId0, kId1));
        state.PauseTiming();
        // Read before the reset below destroys the object that holds the count.
        compiled += api->CompiledProgramCount();
        api.reset();
        state.ResumeTiming();
    }
    // The environment belongs to the whole process, so the switch is cleared for whatever
    // benchmark runs next.
    unsetenv("PORT_NO_SHADER_DISK_CACHE");
    // The sum is divided by the iterations: 40 passes that each report 1 give 1, and 40 passes
    // served from the cache give 0.
    state.counters["compiled"] = benchmark::Counter(compiled, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CreateAndLoadNewShader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
