// Whole pictures through the render window on the machine's OpenGL driver: the SDL window at
// 1280 x 720, vsync off and no frame limit, the GUI host and a synthetic frame of 5,024 lit
// triangles in 157 batches. Needs a display. Run with PORT_TRACE_FRAMETIME=1 for the per-stage split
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

#include "support/DisplayListBuilder.h"
#include "support/FakeControlDeck.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::DisplayListBuilder;

constexpr int kGroups = 157; // 32 triangles each

struct Scene {
    std::array<std::uint32_t, 16> projection;
    std::array<std::uint32_t, 16> modelview;
    std::vector<KorvaneTest::ConsoleVertex> vertices;
    alignas(8) std::uint8_t light[16] = {200, 150, 100, 0, 200, 150, 100, 0, 20, 90, 90, 0};
    alignas(8) std::uint8_t ambient[16] = {30, 30, 30, 0, 30, 30, 30, 0};
    DisplayListBuilder list;

    // scale: of the model; 0.01 spreads the strip over much of the picture (fill-heavy), 0.001
    // keeps every triangle small (the per-triangle work alone).
    explicit Scene(float scale) {
        const float n = 1.0f, f = 1000.0f;
        const float perspective[4][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -(f + n) / (f - n), -1}, {0, 0, -2 * f * n / (f - n), 0}};
        const float view[4][4] = {{scale, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, 0.01f, 0}, {0, 0, -5.0f, 1}};
        projection = KorvaneTest::ConsoleMatrix(perspective);
        modelview = KorvaneTest::ConsoleMatrix(view);
        vertices.resize(32);
        for (int i = 0; i < 32; ++i) {
            // The interpreter benchmark's strip: every eighth vertex lies behind the near plane, so a
            // share of the triangles is clipped.
            const bool behind = i % 8 == 7;
            vertices[i] = {static_cast<std::int16_t>((i % 2 == 0 ? -1 : 1) * (50 + i * 12)),
                           static_cast<std::int16_t>(i * 9 - 150),
                           static_cast<std::int16_t>(behind ? 460 : -i * 3),
                           0,
                           static_cast<std::int16_t>(i * 32),
                           64,
                           static_cast<std::uint8_t>(i * 8),
                           80,
                           100,
                           255};
        }
        list.Mtx(projection.data(), 0x4 | 0x2).Mtx(modelview.data(), 0x2);
        list.Op(0xD9, 0xFFFFFF, 0x20000) // lighting
            .MoveMem(10, (48 / 8) << 8, light)
            .MoveMem(10, (72 / 8) << 8, ambient)
            .MoveWord(2, 0, 24);
        // One cycle, colour = shade.
        list.Op(0xFC, 15u << 20 | 31u << 15 | 7u << 12 | 7u << 9, 15ull << 28 | 4u << 15 | 7u << 12 | 4u << 9);
        for (int g = 0; g < kGroups; ++g) {
            list.Vtx(vertices.data(), 32, 0);
            for (std::uint32_t t = 0; t < 32; t += 2) {
                const std::uint32_t a = t % 30, b = a + 1, c = a + 2;
                list.Op(0x06, a << 17 | b << 9 | c << 1, (b << 17 | c << 9 | (c + 1) << 1));
            }
        }
        list.EndDl();
    }
};

struct RenderWindowSetup {
    RenderWindowSetup() {
        spdlog::set_level(spdlog::level::warn);
        char home[] = "/tmp/korvane-windowbench-XXXXXX";
        if (mkdtemp(home) == nullptr) {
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
        cvars->SetInteger("gVsyncEnabled", 0);
        config->SetInt("Window.Width", 1280);
        config->SetInt("Window.Height", 720);
        window = std::make_shared<Orro::Orro3dWindow>(config, cvars);
        context->GetChildren().Add(window);
        window->Init(nlohmann::json::object());
        // No limit on the picture rate: the limiter's period becomes 1 us.
        window->SetTargetFps(10'000'000);
    }
    ~RenderWindowSetup() {
        if (window) {
            context->GetChildren().Remove(window);
            window.reset();
        }
        context.reset();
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

void DrawFrames(benchmark::State& state, float scale) {
    RenderWindowSetup setup;
    if (!setup.window || setup.window->GetWidth() == 0) {
        state.SkipWithError("no display or OpenGL driver");
        return;
    }
    Scene scene(scale);
    const Orro::MatrixOverrideMap none;
    // The first picture builds the program.
    setup.window->HandleEvents();
    setup.window->DrawFrame(scene.list.Data(), none);
    for (auto _ : state) {
        setup.window->HandleEvents();
        setup.window->DrawFrame(scene.list.Data(), none);
    }
    state.counters["pictures_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["width"] = setup.window->GetWidth();
    state.counters["height"] = setup.window->GetHeight();
}
void BM_DrawFrame5000Triangles1280x720(benchmark::State& state) {
    DrawFrames(state, 0.01f);
}
void BM_DrawFrame5000SmallTriangles1280x720(benchmark::State& state) {
    DrawFrames(state, 0.001f);
}
BENCHMARK(BM_DrawFrame5000Triangles1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_DrawFrame5000SmallTriangles1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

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
BENCHMARK(BM_DrawFrameGuiOnly1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
