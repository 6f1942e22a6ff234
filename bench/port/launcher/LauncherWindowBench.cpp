// The launcher window on the real render window (run it under the display the launcher would use,
// Xvfb with llvmpipe for the numbers in the notes), the program's start up to the launcher's first
// picture, and the ROM check the pages ask for every frame.

#include "kit/window/gui/Gui.h"
#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/EngineStartup.h"
#include "port/engine/Shutdown.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/StartChecks.h"
#include "port/RomCheck.h"
#include "support/LumoRomBuilder.h"

#include "BenchRunner.h"
#include "BenchRuns.h"

#include <benchmark/benchmark.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ext/stdio_filebuf.h>
#include <iostream>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_BENCH_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_BENCH_LEAK_CHECK 1
#endif
#endif
#if KORVANE_BENCH_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace L = Port::Launcher;

bool sStarted = false;

fs::path BenchFolder(const char* name) {
    const fs::path folder =
        fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// The program's start-up on OpenGL in a data folder of its own, once a process: a second start would
// leave the first one's window and renderer behind, never shut down. False (the benchmark skipped)
// without a display or when it fails.
bool StartOnOpenGl(benchmark::State& state) {
    if (sStarted) {
        return true;
    }
    const fs::path home = BenchFolder("korvane-launcher-window");
    ::setenv("KIT_HOME", home.c_str(), 1);
    ::setenv("PORT_SAFE_MODE", "1", 1);
    if (std::getenv("DISPLAY") == nullptr || !Init()) {
        state.SkipWithError("no display or the start-up failed");
        return false;
    }
    sStarted = true;
    return true;
}

// The launcher's font set from nothing: the Unifont file read from the built-in archive, the glyph
// list and the forty fonts added to a fresh GUI context's atlas; once per process in the program.
void BM_BuildFontSet(benchmark::State& state) {
    if (!StartOnOpenGl(state)) {
        return;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    for (auto _ : state) {
        state.PauseTiming();
        L::ResetFontsForTests();
        ImGuiContext* context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        state.ResumeTiming();
        L::BuildFontSet();
        state.PauseTiming();
        if (L::FontSet().size() != 8) {
            state.SkipWithError("the set is not complete");
        }
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
        state.ResumeTiming();
    }
    L::ResetFontsForTests();
}
BENCHMARK(BM_BuildFontSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(KorvaneBench::Iterations(10));

// Launcher frames over the settings given, with the page a test switch opens (none: the cards):
// the GUI alone, with the launcher window covering it.
void DrawLauncherFrames(benchmark::State& state, L::LauncherSettings& settings, const char* openSwitch = nullptr) {
    if (openSwitch != nullptr) {
        ::setenv(openSwitch, "1", 1);
    }
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    bool start = false;
    bool quit = false;
    bool restart = false;
    L::BuildFontSet();
    auto launcher = std::make_shared<L::LauncherWindow>(&settings, &start, &quit, &restart, nullptr, window);
    launcher->Init(nlohmann::json::object());
    launcher->Show();
    window->GetGui()->AddGuiWindow(launcher);
    Orro::DisplayCommand endOfList[1] = {{0xDF000000ull, 0}};
    const Orro::MatrixOverrideMap none;
    for (auto _ : state) {
        window->HandleEvents();
        window->DrawFrame(endOfList, none);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    window->GetGui()->RemoveGuiWindow(launcher->GetName());
    if (openSwitch != nullptr) {
        ::unsetenv(openSwitch);
    }
}

// One launcher frame with the bottom bar and four empty cards.
void BM_LauncherFrame(benchmark::State& state) {
    if (!StartOnOpenGl(state)) {
        return;
    }
    L::LauncherSettings settings;
    DrawLauncherFrames(state, settings);
}
BENCHMARK(BM_LauncherFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(2.0));

// The same frame with all four Cartlink cards filled: each reads its ROM's header and its save's
// first 32 KiB every frame, and draws its cached picture.
void BM_LauncherFrameFourCards(benchmark::State& state) {
    if (!StartOnOpenGl(state)) {
        return;
    }
    const fs::path home = BenchFolder("korvane-launcher-cards");
    L::LauncherSettings settings;
    const std::vector<std::uint8_t> rom =
        KorvaneTest::MakeLumoRom({.size = 1u << 20, .title = "ZANTREL MORVIC", .ramSizeCode = 3});
    for (int i = 0; i < 4; ++i) {
        const fs::path path = home / ("p" + std::to_string(i + 1) + ".lumo");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
        std::ofstream(home / ("p" + std::to_string(i + 1) + ".sav"), std::ios::binary) << std::string(0x8000, '\0');
        settings.carts[static_cast<std::size_t>(i)] = {true, path.native(), ""};
    }
    DrawLauncherFrames(state, settings);
    fs::remove_all(home);
}
BENCHMARK(BM_LauncherFrameFourCards)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(2.0));

// One frame with the Graphics page open and no setting changed.
void BM_LauncherGraphicsPageFrame(benchmark::State& state) {
    if (!StartOnOpenGl(state)) {
        return;
    }
    L::LauncherSettings settings;
    DrawLauncherFrames(state, settings, "PORT_LAUNCHER_OPEN_GRAPHICS");
}
BENCHMARK(BM_LauncherGraphicsPageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(KorvaneBench::MinTime(2.0));

// The program started with the data folder given and a script that quits in frame 0; empty when
// there is no display (the benchmark is skipped).
std::string QuittingStart(benchmark::State& state, const fs::path& home, const fs::path& data) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return {};
    }
    { std::ofstream(home / "quit.txt") << "0 quit\n"; }
    return "KIT_HOME='" + data.native() + "' PORT_LAUNCHER_SCRIPT='" + (home / "quit.txt").native() +
           "' '" KORVANE_PROGRAM "' --launcher >/dev/null 2>&1";
}

bool Started(benchmark::State& state, const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("korvane failed");
        return false;
    }
    return true;
}

// From the program's start to its end right after the launcher's first frame was presented (a
// script quits in frame 0): an upper bound of the time to the first picture, with a warm disk.
void BM_ProgramStartToFirstLauncherPicture(benchmark::State& state) {
    const fs::path home = BenchFolder("korvane-launcher-start");
    const std::string command = QuittingStart(state, home, home);
    // The first run writes the settings and warms the disk cache.
    if (command.empty() || !Started(state, command)) {
        return;
    }
    for (auto _ : state) {
        if (!Started(state, command)) {
            break;
        }
    }
    fs::remove_all(home);
}
BENCHMARK(BM_ProgramStartToFirstLauncherPicture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(KorvaneBench::Iterations(10));

// The same start from an empty data folder each time, as a new user's first start: the settings,
// the controller mappings, the shader cache and everything else the program keeps there are made
// anew before the first picture. The folder is emptied outside the timing; the disk cache stays warm.
void BM_ProgramColdStartToFirstLauncherPicture(benchmark::State& state) {
    const fs::path home = BenchFolder("korvane-launcher-cold-start");
    const fs::path data = home / "data";
    const std::string command = QuittingStart(state, home, data);
    if (command.empty()) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        state.ResumeTiming();
        if (!Started(state, command)) {
            break;
        }
    }
    fs::remove_all(home);
}
BENCHMARK(BM_ProgramColdStartToFirstLauncherPicture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(KorvaneBench::Iterations(10));

// The ROM check on a file whose identity was checked already: the header and two file attributes.
void BM_CheckRomCacheHit(benchmark::State& state) {
    const fs::path home = BenchFolder("korvane-launcher-romcheck");
    const fs::path rom = home / "velodra.z64";
    {
        std::string header(64, '\0');
        header[0] = static_cast<char>(0x80);
        header[1] = 0x37;
        header.replace(32, 17, "ZANTREL VELODRA 2");
        std::ofstream(rom, std::ios::binary) << header;
    }
    fs::resize_file(rom, Port::kExpectedRomSize);
    L::LauncherSettings settings;
    settings.rom = rom.native();
    const std::string verdict = L::CheckRom(settings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(L::CheckRom(settings));
    }
    state.SetLabel(verdict.empty() ? "accepted" : verdict);
    fs::remove_all(home);
}
BENCHMARK(BM_CheckRomCacheHit)->Unit(benchmark::kMicrosecond);

} // namespace

// The started program ends as korvane does: its shutdown steps, then _exit. Its components are not
// made to be destroyed by static destructors, which would run after the logging library's own.
// _exit skips LeakSanitizer's check at exit, so a sanitizer tree runs it first.
// The started program logs its warnings to standard output; the results must have that stream to
// themselves (--benchmark_format=json), so they go to the original stream and the rest to stderr.
int main(int argc, char** argv) {
    const int results = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    static __gnu_cxx::stdio_filebuf<char> resultsBuffer(results, std::ios::out);
    std::cout.rdbuf(&resultsBuffer);
    const int status = KorvaneBench::RunBenchmarks(&argc, argv);
    if (sStarted) {
        Port::RunShutdownSteps();
    }
    std::cout.flush();
    std::fflush(nullptr);
#if KORVANE_BENCH_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    _exit(status);
}
