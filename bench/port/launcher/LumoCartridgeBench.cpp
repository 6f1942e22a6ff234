#include "port/launcher/CartlinkSetup.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/LumoCartridge.h"

#include "support/LumoCoverRomBuilder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
namespace T = KorvaneTest;

// The tables in the ROM's last 32 KiB, the pictures in bank 0x7C (the last banks a picture table
// can name lie below 2 MiB), so that every search crosses nearly the whole ROM.
T::LaterCoverLayout TablesAtTheEnd(std::size_t size) {
    return {.size = size,
            .speciesTable = size - 0x8000,
            .pictureTable = size - 0x5000,
            .palettes = size - 0x3000,
            .pictures = 0x1F0000,
            .picturesEnd = 0x1F4000};
}

// Bytes that all look like bank and pointer entries, broken every 1,506 bytes by FF FF and again
// 7 bytes later: each table start meets its first bad entry only at the next break, up to its last
// entry, and no break fits inside the one entry the test leaves out.
void FillWithNearTables(std::vector<std::uint8_t>& rom, std::size_t from, std::size_t to) {
    const std::vector<std::uint8_t> noise = T::LumoPictureBytes(to - from, 77);
    for (std::size_t at = from; at < to; ++at) {
        rom[at] = static_cast<std::uint8_t>(0x40 | (noise[at - from] & 0x3F));
    }
    for (std::size_t at = from; at + 9 <= to; at += 1506) {
        rom[at] = rom[at + 1] = rom[at + 7] = rom[at + 8] = 0xFF;
    }
    rom[to - 2] = rom[to - 1] = 0xFF;
}

void RunLoad(benchmark::State& state, const std::vector<std::uint8_t>& rom) {
    L::LumoCoverPicture picture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(L::LoadLumoCoverPicture(rom, picture, false));
    }
    if (picture.width != 48 || !picture.paletteFound) {
        state.SkipWithError("the cover picture was not found");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rom.size()));
}

// A 2 MiB or 8 MiB later edition whose tables stand near its end.
void BM_LoadLumoCoverPictureTablesAtTheEnd(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0)) << 20;
    RunLoad(state, T::MakeLaterCoverRom("ZANTREL_AXR", 250, 6, 0, TablesAtTheEnd(size)).rom);
}
BENCHMARK(BM_LoadLumoCoverPictureTablesAtTheEnd)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// An 8 MiB later edition in which every picture-table start before the real one almost passes.
void BM_LoadLumoCoverPictureNearTablesEverywhere(benchmark::State& state) {
    const T::LaterCoverLayout layout = TablesAtTheEnd(8u << 20);
    T::LaterCoverRom made = T::MakeLaterCoverRom("ZANTREL_AXR", 250, 6, 0, layout);
    FillWithNearTables(made.rom, 0x4000, layout.pictures);
    FillWithNearTables(made.rom, layout.picturesEnd, layout.speciesTable - 16);
    RunLoad(state, made.rom);
}
BENCHMARK(BM_LoadLumoCoverPictureNearTablesEverywhere)->Unit(benchmark::kMillisecond);

// The launcher's setup check with four active players, each with a whole 8 MiB ROM and a sealed save.
void BM_CheckCartlinkSetupFour8MiBRoms(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    std::vector<std::uint8_t> rom =
        T::MakeLumoRom({.size = 8u << 20, .title = "ZANTREL MORVIC", .ramSizeCode = 3, .destination = 1});
    T::SetLumoHeaderByte(rom, 0x148, 8);
    std::vector<std::uint8_t> save = T::LumoPictureBytes(0x8000, 5);
    std::uint8_t sum = 0;
    for (std::size_t i = 0x2598; i < 0x3523; ++i) {
        sum = static_cast<std::uint8_t>(sum + save[i]);
    }
    save[0x3523] = static_cast<std::uint8_t>(~sum);
    std::array<L::PlayerCartridge, 4> players;
    for (int i = 0; i < 4; ++i) {
        const std::string base = folder + "/p" + std::to_string(i + 1);
        std::ofstream(base + ".gb", std::ios::binary)
            .write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
        std::ofstream(base + ".sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
        players[static_cast<std::size_t>(i)] = {true, base + ".gb", base + ".sav"};
    }
    std::ofstream(folder + "/korvane.flash", std::ios::binary) << std::string(131072, '\0');
    L::SetupIssues issues;
    for (auto _ : state) {
        issues = L::CheckCartlinkSetup(folder, folder + "/korvane.flash", players);
    }
    if (!issues.errors.empty() || !issues.warnings.empty()) {
        state.SkipWithError("the setup check found something to report");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4 *
                            static_cast<std::int64_t>(rom.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CheckCartlinkSetupFour8MiBRoms)->Unit(benchmark::kMillisecond);

// A Cartlink card's picture lookup once its ROM is cached: two file-status reads and a search of at
// most eight entries.
void BM_CachedCartridgePictureHit(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const std::vector<std::uint8_t> rom = T::MakeLumoRom({.size = 1u << 20, .title = "ZANTREL MORVIC"});
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
        paths.push_back(folder + "/c" + std::to_string(i) + ".lumo");
        std::ofstream(paths.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
        L::CachedCartridgePicture(paths.back());
    }
    // The last one, behind seven others in the search.
    for (auto _ : state) {
        benchmark::DoNotOptimize(&L::CachedCartridgePicture(paths.back()));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CachedCartridgePictureHit)->Unit(benchmark::kMicrosecond);

} // namespace
