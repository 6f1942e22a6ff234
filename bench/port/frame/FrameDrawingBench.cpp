/*
 * Measures the work around a drawn frame and the cost of turning a picture into hashes or a PPM
 * file. The draw step runs against a renderer and host windows that do nothing, installed through
 * the test setters as plain pointers to locals. The hash and PPM benchmarks share one generated
 * 1280x720 picture and need neither stub.
 */
#include "libtessaro/bridge/windowbridge.h"
#include "port/FrameDrawing.h"
#include "port/GameRenderer.h"
#include "port/HostWindows.h"
#include "port/runtime/TranslationArena.h"
#include "port/Screenshots.h"

#include "support/FakeWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A render window whose picture costs nothing, so what is measured is the step around it.
class IdleRenderer final : public Port::GameRenderer {
  public:
    bool HasInterpreter() override { return true; }
    bool IsFrameStarted() override { return false; }
    bool DrawFrame(Orro::DisplayCommand* list, const Orro::MatrixOverrideMap&) override {
        benchmark::DoNotOptimize(list);
        return true;
    }
    bool RunCommands(Orro::DisplayCommand*, const Orro::MatrixOverrideMap&) override { return true; }
    void EndFrame() override {}
    void SetTargetFps(int) override {}
    bool MustDrawFrame(Orro::DisplayCommand*) override { return false; }
    // Reports a fixed small size, while ReadPicture claims success without writing a pixel, so a
    // caller's buffer keeps what it held.
    bool GetPictureSize(std::uint32_t* width, std::uint32_t* height) override {
        *width = 320;
        *height = 240;
        return true;
    }
    void SetPictureMarkers(bool, bool) override {}
    void SetDrawLog(bool) override {}
    bool ReadPicture(std::uint32_t, std::uint32_t, std::uint16_t*) override { return true; }
};

// Acts as a host without windows: First gives null and PixelSize returns false with both outputs
// left unwritten.
class NoHostWindows final : public Port::HostWindows {
  public:
    SDL_Window* First() override { return nullptr; }
    std::uint32_t Id(SDL_Window*) override { return 0; }
    bool HasInputFocus(SDL_Window*) override { return false; }
    bool PixelSize(SDL_Window*, int*, int*) override { return false; }
    void Minimize(SDL_Window*) override {}
    void Restore(SDL_Window*) override {}
    void SetTitles(const char*) override {}
    void PushQuit() override {}
    void PushKey(std::uint32_t, int, bool) override {}
};

void BM_DrawAndPresent_AllSwitchesOff(benchmark::State& state) {
    auto window = std::make_shared<KorvaneTest::FakeWindow>(nullptr);
    WindowBridgeSetWindow(window);
    IdleRenderer renderer;
    NoHostWindows hostWindows;
    Port::SetGameRendererForTests(&renderer);
    Port::SetHostWindowsForTests(&hostWindows);
    // The stub renderer only takes the pointer and never walks the list, so one command is enough.
    Orro::DisplayCommand list[1] = {{0xDF000000ull, 0}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Port_DrawAndPresent(list, nullptr, false, false));
    }
    // Both stubs are locals, so the setters must be cleared before this function returns or they
    // would keep dangling pointers.
    Port::SetHostWindowsForTests(nullptr);
    Port::SetGameRendererForTests(nullptr);
    WindowBridgeSetWindow(nullptr);
    Port::ResetArenaForTests();
}
BENCHMARK(BM_DrawAndPresent_AllSwitchesOff);

std::vector<std::uint16_t> Picture1280x720() {
    std::vector<std::uint16_t> pixels(1280 * 720);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The product is formed before the shift and the cast keeps the low 16 bits: i = 0 gives 0
        // and i = 1 gives 28403. The picture is varied, yet the same on every run.
        pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    }
    return pixels;
}

void BM_ScreenshotHashes_1280x720(benchmark::State& state) {
    const std::vector<std::uint16_t> pixels = Picture1280x720();
    std::size_t nonzero = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Port::PictureHash(pixels.data(), pixels.size()));
        benchmark::DoNotOptimize(Port::ChangeHash(pixels.data(), pixels.size(), &nonzero));
    }
}
BENCHMARK(BM_ScreenshotHashes_1280x720);

void BM_PpmConversion_1280x720(benchmark::State& state) {
    const std::vector<std::uint16_t> pixels = Picture1280x720();
    // Declared outside the loop, so its storage can be reused from one conversion to the next.
    std::vector<std::uint8_t> file;
    for (auto _ : state) {
        Port::BuildPpm(file, 1280, 720, pixels.data(), nullptr, 1);
        benchmark::DoNotOptimize(file.data());
    }
    // Counts the three colour bytes written per pixel, 2,764,800 an iteration, not the two bytes
    // read per pixel or the file's header.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1280 * 720 * 3);
}
BENCHMARK(BM_PpmConversion_1280x720);

} // namespace
