// Cartlink transfers as the game's driver makes them: battery RAM read in 8 KiB bank transfers,
// and one 8 KiB write transfer with its atomic write-back of the save.

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/LumoRomBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A type-3 cartridge with 32 KiB of RAM in controller 1, its files in a fresh temporary folder.
class Cartridge {
  public:
    Cartridge() {
        std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
        mFolder = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        const std::vector<std::uint8_t> rom =
            KorvaneTest::MakeLumoRom({.size = 0x100000, .cartridgeType = 0x13, .ramSizeCode = 3});
        std::ofstream(mFolder / "bench.gb", std::ios::binary)
            .write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
        mSave = (mFolder / "bench.sav").string();
        ::setenv("PORT_LUMO_ROM", (mFolder / "bench.gb").c_str(), 1);
        ::setenv("PORT_LUMO_SAVE", mSave.c_str(), 1);
        Port::ResetCartlinkForTests();
        port_CartlinkInitHandle(nullptr, &mHandle, 0);
        std::vector<std::uint8_t> enable(32, 0x0A);
        port_CartlinkReadWrite(&mHandle, 1, 0x0000, enable.data(), 32);
    }
    ~Cartridge() {
        Port::ResetCartlinkForTests();
        ::unsetenv("PORT_LUMO_ROM");
        ::unsetenv("PORT_LUMO_SAVE");
        std::error_code ec;
        fs::remove_all(mFolder, ec);
    }
    void SelectBank(std::uint8_t bank) { port_CartlinkReadWrite(&mHandle, 1, 0x4000, &bank, 1); }
    void Transfer(bool write, std::vector<std::uint8_t>& bytes) {
        port_CartlinkReadWrite(&mHandle, write ? 1 : 0, 0xA000, bytes.data(),
                               static_cast<std::uint16_t>(bytes.size()));
    }
    // The save's inode: every atomic write-back renames a new file over it.
    ino_t SaveIdentity() const {
        struct stat info {};
        return ::stat(mSave.c_str(), &info) == 0 ? info.st_ino : 0;
    }

  private:
    fs::path mFolder;
    std::string mSave;
    CartlinkDriverPort mHandle{};
};

void BM_CartlinkRamRead16KiB(benchmark::State& state) {
    Cartridge cartridge;
    std::vector<std::uint8_t> bank(0x2000);
    for (auto _ : state) {
        for (std::uint8_t b = 0; b < 2; ++b) {
            cartridge.SelectBank(b);
            cartridge.Transfer(false, bank);
            benchmark::DoNotOptimize(bank.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 0x4000);
}
BENCHMARK(BM_CartlinkRamRead16KiB);

// Every transfer changes all 8 KiB, so every one writes the 32 KiB save.
void BM_CartlinkWriteTransfer8KiBWithWriteBack(benchmark::State& state) {
    Cartridge cartridge;
    cartridge.SelectBank(1);
    std::vector<std::uint8_t> bytes(0x2000);
    std::uint8_t value = 0;
    std::int64_t writes = 0;
    ino_t last = cartridge.SaveIdentity();
    for (auto _ : state) {
        std::fill(bytes.begin(), bytes.end(), ++value);
        cartridge.Transfer(true, bytes);
        const ino_t now = cartridge.SaveIdentity();
        writes += now != last ? 1 : 0;
        last = now;
    }
    state.counters["file_writes_per_transfer"] =
        benchmark::Counter(static_cast<double>(writes) / static_cast<double>(state.iterations()));
    (void)Port::TakeSaveFailure();
}
BENCHMARK(BM_CartlinkWriteTransfer8KiBWithWriteBack)->Unit(benchmark::kMillisecond);

// The same bytes again: nothing changed, so nothing is written.
void BM_CartlinkWriteTransfer8KiBUnchanged(benchmark::State& state) {
    Cartridge cartridge;
    cartridge.SelectBank(1);
    std::vector<std::uint8_t> bytes(0x2000, 0x5A);
    cartridge.Transfer(true, bytes);
    const ino_t first = cartridge.SaveIdentity();
    for (auto _ : state) {
        cartridge.Transfer(true, bytes);
    }
    state.counters["file_writes"] = benchmark::Counter(cartridge.SaveIdentity() != first ? 1 : 0);
}
BENCHMARK(BM_CartlinkWriteTransfer8KiBUnchanged);

} // namespace
