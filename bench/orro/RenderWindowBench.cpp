// Whole pictures through the render window on the machine's OpenGL or Vulkan driver: the SDL window at
// 1280 x 720, vsync off and no frame limit, the GUI host and the synthetic frame of 5,024 lit
// triangles in 157 batches (support/TriangleFrame.h). Needs a display. Run with PORT_TRACE_FRAMETIME=1 for the per-stage split
// (wait, run, gui, submit, cpu) on standard error.
#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/Orro3dWindow.h"
#include "orro/interpreter/Interpreter.h"

#include "support/FakeControlDeck.h"
#include "support/TriangleFrame.h"

#include "BenchRuns.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// These numbers are written to the config as the backend id and later cast to Kit::WindowBackend
// for comparison, so they have to agree with that enumeration.
constexpr std::int32_t kOpenGl = 2;
constexpr std::int32_t kVulkan = 4;

// Puts together the context, settings, resources and window that a picture needs, inside a
// temporary home folder. The backend is chosen by the constructor's argument.
struct RenderWindowSetup {
    explicit RenderWindowSetup(std::int32_t backendId = kOpenGl) {
        spdlog::set_level(spdlog::level::warn);
        char home[] = "/tmp/korvane-windowbench-XXXXXX";
        if (mkdtemp(home) == nullptr) {
            // Leaves window null, which the benchmarks check before they use it. The destructor
            // copes with this state too.
            return;
        }
        dir = home;
        setenv("KIT_HOME", home, 1);
        context = Kit::Context::CreateInstance("Korvane", "korvane");
        config = std::make_shared<Kit::Config>(dir + "/korvane.cfg.json", nullptr);
        cvars = std::make_shared<Kit::ConsoleVariable>(config);
        console = std::make_shared<Kit::Console>();
        pool = std::make_shared<Kit::ThreadPool>(1);
        resources = std::make_shared<Kit::ResourceManager>(pool);
        context->GetChildren().Add(config);
        context->GetChildren().Add(cvars);
        context->GetChildren().Add(console);
        console->Init(nlohmann::json::object());
        Kit::RegisterBuiltInArchive(*resources);
        resources->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
        context->GetChildren().Add(resources);
        context->GetChildren().Add(std::make_shared<KorvaneTest::FakeControlDeck>());
        // The settings go in before the window is made from config and cvars, so that its Init
        // already finds the size, the backend and vsync off.
        cvars->SetInteger("gVsyncEnabled", 0);
        config->SetInt("Window.Width", 1280);
        config->SetInt("Window.Height", 720);
        config->SetInt("Window.Backend.Id", backendId);
        window = std::make_shared<Orro::Orro3dWindow>(config, cvars);
        // By now the config, console variables, console, resources and control deck are children
        // of the context, so they are there when the window's Init runs.
        context->GetChildren().Add(window);
        window->Init(nlohmann::json::object());
        // No limit on the picture rate: the limiter's period becomes 1 us.
        window->SetTargetFps(10'000'000);
    }
    // The window goes first, while the context and the services it was built with still exist. SDL
    // is shut down only after both references are dropped, and the folder is removed last.
    ~RenderWindowSetup() {
        if (window) {
            context->GetChildren().Remove(window);
            window.reset();
        }
        context.reset();
        SDL_Quit();
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string dir;
    std::shared_ptr<Kit::Context> context;
    std::shared_ptr<Kit::Config> config;
    std::shared_ptr<Kit::ConsoleVariable> cvars;
    std::shared_ptr<Kit::Console> console;
    std::shared_ptr<Kit::ThreadPool> pool;
    std::shared_ptr<Kit::ResourceManager> resources;
    std::shared_ptr<Orro::Orro3dWindow> window;
};

// Body shared by the OpenGL and Vulkan runs. The library may call a benchmark several times while
// it looks for an iteration count, and each call opens and closes its own window, outside the
// timed loop.
void DrawFrames(benchmark::State& state, float scale, std::int32_t backendId = kOpenGl) {
    RenderWindowSetup setup(backendId);
    // A width of 0 is taken to mean that no window came up.
    if (!setup.window || setup.window->GetWidth() == 0) {
        state.SkipWithError("no display or driver");
        return;
    }
    // Without this check a window that settled on a different backend would have its times
    // reported under the wrong name.
    if (setup.window->GetWindowBackend() != static_cast<Kit::WindowBackend>(backendId)) {
        state.SkipWithError("the window chose another backend");
        return;
    }
    KorvaneTest::TriangleFrame scene(scale);
    // An empty map, so no matrix of the list is overridden.
    const Orro::MatrixOverrideMap none;
    // The first picture builds the program.
    setup.window->HandleEvents();
    setup.window->DrawFrame(scene.List(), none);
    for (auto _ : state) {
        // Events are handled before every picture and are part of the measured time.
        setup.window->HandleEvents();
        setup.window->DrawFrame(scene.List(), none);
    }
    // A rate counter is divided by the elapsed time, which is wall time under UseRealTime: 600
    // pictures in 5 seconds give 120.
    state.counters["pictures_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Reports the size the window really has, which need not be the 1280 x 720 asked for.
    state.counters["width"] = setup.window->GetWidth();
    state.counters["height"] = setup.window->GetHeight();
}
void BM_DrawFrame5000Triangles1280x720(benchmark::State& state) {
    DrawFrames(state, 0.01f);
}
// Passes a tenth of the scale used above and changes nothing else, so the gap between the two
// results shows what triangle size costs.
void BM_DrawFrame5000SmallTriangles1280x720(benchmark::State& state) {
    DrawFrames(state, 0.001f);
}
// Wall time is used because time spent waiting for the driver or the display is not CPU time of
// this thread.
BENCHMARK(BM_DrawFrame5000Triangles1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(5.0));
BENCHMARK(BM_DrawFrame5000SmallTriangles1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(5.0));

// The scene and scales match the OpenGL pair, so the results can be compared by backend.
void BM_DrawFrame5000Triangles1280x720Vulkan(benchmark::State& state) {
    DrawFrames(state, 0.01f, kVulkan);
}
void BM_DrawFrame5000SmallTriangles1280x720Vulkan(benchmark::State& state) {
    DrawFrames(state, 0.001f, kVulkan);
}
BENCHMARK(BM_DrawFrame5000Triangles1280x720Vulkan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(5.0));
BENCHMARK(BM_DrawFrame5000SmallTriangles1280x720Vulkan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(5.0));

// Draws a list of a single command with no geometry, which gives the base cost of a picture.
// Subtracting it from the triangle runs on OpenGL leaves roughly what the scene adds.
void BM_DrawFrameGuiOnly1280x720(benchmark::State& state) {
    RenderWindowSetup setup;
    if (!setup.window || setup.window->GetWidth() == 0) {
        state.SkipWithError("no display or OpenGL driver");
        return;
    }
    Orro::DisplayCommand list[1] = {{0xDF000000ull, 0}};
    const Orro::MatrixOverrideMap none;
    for (auto _ : state) {
        setup.window->HandleEvents();
        setup.window->DrawFrame(list, none);
    }
    state.counters["pictures_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrameGuiOnly1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(3.0));

} // namespace
