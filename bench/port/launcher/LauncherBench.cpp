/*
 * Times the launcher's pad refresh, its graphics calibration printout and its loading of the
 * settings file. Each benchmark prepares its state before the timed loop. The pad and settings
 * benchmarks also check afterwards that the loop stayed on the path they mean to measure, and turn
 * the result into an error if it did not.
 */
#include "libtessaro/bridge/controllerbridge.h"
#include "port/launcher/GraphicsRecommendation.h"
#include "port/launcher/PadPlayers.h"
#include "port/launcher/SettingsRecovery.h"

#include "support/FakeControlDeck.h"

#include <benchmark/benchmark.h>
#include <SDL3/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

int sPadLines = 0;

// Only a message that begins with the tag counts, since rfind from position 0 cannot match further
// on. While this callback is installed it replaces the normal output, so other messages are
// dropped.
void SDLCALL CountPadLines(void*, int, SDL_LogPriority, const char* message) {
    if (std::string(message).rfind("[pads]", 0) == 0) {
        ++sPadLines;
    }
}

// What the launcher calls at the start of every frame while four pads stay connected.
void BM_RefreshPadPlayersUnchanged(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!SDL_Init(SDL_INIT_GAMEPAD)) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<SDL_JoystickID> pads;
    for (int i = 0; i < 4; ++i) {
        SDL_VirtualJoystickDesc desc;
        // This clears the whole description, so the fields have to be filled in after it.
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        const std::string name = "Bench pad " + std::to_string(i + 1);
        desc.name = name.c_str();
        pads.push_back(SDL_AttachVirtualJoystick(&desc));
    }
    auto manager = std::make_shared<Kit::ConnectedPhysicalDeviceManager>();
    manager->RefreshConnectedSDLGamepads();
    auto deck = std::make_shared<KorvaneTest::FakeControlDeck>();
    deck->SetConnectedPhysicalDeviceManager(manager);
    // Without controllers on ports 2 to 4 the first refresh sets up no mappings and saves nothing.
    for (int port = 1; port < 4; ++port) {
        deck->Unplug(port);
    }
    ControllerBridgeSetControlDeck(deck);
    Port::Launcher::ResetPadPlayersForTests();
    // The first refresh gives the pads to players outside the timing, and its log lines come
    // before the counter is installed.
    Port::Launcher::RefreshPadPlayers();

    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_GetLogOutputFunction(&previous, &previousData);
    SDL_SetLogOutputFunction(&CountPadLines, nullptr);
    sPadLines = 0;
    for (auto _ : state) {
        Port::Launcher::RefreshPadPlayers();
    }
    SDL_SetLogOutputFunction(previous, previousData);
    // 0xF has bits 0 to 3 set, one for each of the four players.
    if (sPadLines != 0 || Port::Launcher::PlayersWithPads() != 0xF) {
        state.SkipWithError("the unchanged refresh logged or lost a player");
    }

    Port::Launcher::ResetPadPlayersForTests();
    ControllerBridgeSetControlDeck(nullptr);
    manager.reset();
    for (const SDL_JoystickID id : pads) {
        SDL_DetachVirtualJoystick(id);
    }
    SDL_Quit();
}
BENCHMARK(BM_RefreshPadPlayersUnchanged);

// The printout itself, once: its lines are the figures to compare with known machines.
void BM_PrintGraphicsCalibration(benchmark::State& state) {
    for (auto _ : state) {
        Port::Launcher::PrintGraphicsCalibration();
    }
}
// Without a fixed count the library would repeat the loop to get a steady time, and print the
// figures again on every pass.
BENCHMARK(BM_PrintGraphicsCalibration)->Iterations(1);

// The start-up's check of a good 64 KiB settings file whose backup is already its copy: two reads,
// one parse, nothing written.
void BM_LoadConfigWithRecoveryGoodFileIdenticalBackup(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so folder holds the real path from
    // here on.
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    std::string text = "{\"CVars\": {";
    // The loop ends once the text reaches 65,472 bytes. The last entry adds at most 59 and the
    // closing braces 2, so the file stays just under 65,536.
    for (int i = 0; text.size() < 65536 - 64; ++i) {
        text += (i == 0 ? "" : ", ") + ("\"gBench.Setting" + std::to_string(i) + "\": {\"Value\": " +
                                        std::to_string(i * 37) + ", \"Name\": \"setting\"}");
    }
    text += "}}";
    const std::string path = folder + "/korvane.cfg.json";
    for (const std::string& file : {path, path + ".bak"}) {
        // The unnamed stream closes at the end of the statement, so both files are complete before
        // the backup's time is read.
        std::ofstream(file, std::ios::binary) << text;
    }
    const auto written = std::filesystem::last_write_time(path + ".bak");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Port::Launcher::LoadConfigWithRecovery(path));
    }
    if (std::filesystem::last_write_time(path + ".bak") != written) {
        state.SkipWithError("the identical backup was rewritten");
    }
    // The rate counts the settings text once per load, without the backup's bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadConfigWithRecoveryGoodFileIdenticalBackup)->Unit(benchmark::kMicrosecond);

} // namespace
