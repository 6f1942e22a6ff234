// Cartlink_StoreSaveParts(255) on a second-generation cartridge: the gift block, the main data with
// its three backup blocks and the boxes, each written verified. Every store changes a byte of each
// part, so that every part really reaches the battery RAM; the counters give the ".sav"
// replacements and the backup copies made per store.

#include "FakeFlash.h"
#include "HandheldSaves.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/save/Save.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/LumoRomBuilder.h"

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSave = "bench.sav";
constexpr const char* kBackups = "bench.sav.backups";

// Counts the moves of new files onto a name in a folder.
class MoveCounter {
  public:
    MoveCounter(const fs::path& folder, std::string name) : mName(std::move(name)) {
        mNotify = ::inotify_init1(IN_NONBLOCK);
        ::inotify_add_watch(mNotify, folder.c_str(), IN_MOVED_TO | IN_CREATE | IN_MOVED_FROM);
    }
    ~MoveCounter() { ::close(mNotify); }
    // Events on the name (every name when it is empty) since the last call.
    int Take() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(mNotify, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & (IN_MOVED_TO | IN_CREATE)) != 0 && event->len > 0 &&
                    (mName.empty() || mName == event->name)) {
                    ++count;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

  private:
    std::string mName;
    int mNotify = -1;
};

void BM_CartlinkStoreSavePartsGen2(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "korvane-cartlink-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    const std::vector<std::uint8_t> rom =
        KorvaneTest::MakeLumoRom({.size = 0x8000, .title = "ZANTREL_AXR", .cartridgeType = 0x10, .ramSizeCode = 3});
    std::ofstream(folder / "bench.gb", std::ios::binary)
        .write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
    const KorvaneTest::HandheldSave save(KorvaneTest::HandheldGeneration::Second);
    std::ofstream(folder / kSave, std::ios::binary)
        .write(reinterpret_cast<const char*>(save.Bytes().data()), static_cast<std::streamsize>(save.Bytes().size()));
    ::setenv("PORT_LUMO_ROM", (folder / "bench.gb").c_str(), 1);
    ::setenv("PORT_LUMO_REGION_COMPAT", "0", 1);

    std::vector<std::uint8_t> heap(512 * 1024);
    Heap_Init(heap.data(), heap.data() + heap.size());
    Save_ResetForTests();
    KorvaneTest::FakeFlash flash;
    flash.Install();
    Port::ResetCartlinkForTests();
    Port::ResetSaveFileWriterForTests();
    Cartlink_ResetForTests();

    MoveCounter saves(folder, kSave);
    if (Cartlink_ScanPorts() != 1 || Cartlink_LoadSaveParts(0, 7) != 1) {
        state.SkipWithError("the synthetic cartridge did not load");
    }
    // The first replacement of the run copies the old save into the backups; later ones do not.
    gCartlinkSlots[0].mainData[100] ^= 1;
    Cartlink_StoreSaveParts(0, 255);
    (void)saves.Take();
    MoveCounter backups(folder / kBackups, "");

    std::int64_t writes = 0;
    std::int64_t rotations = 0;
    std::int64_t stored = 0;
    for (auto _ : state) {
        gCartlinkSlots[0].giftBlock[0] ^= 1;
        gCartlinkSlots[0].mainData[100] ^= 1;
        gCartlinkSlots[0].boxes[5] ^= 1;
        stored += Cartlink_StoreSaveParts(0, 255);
        writes += saves.Take();
        rotations += backups.Take();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sav_writes_per_store"] = static_cast<double>(writes) / n;
    state.counters["backup_rotations_per_store"] = static_cast<double>(rotations) / n;
    state.counters["stored"] = static_cast<double>(stored) / n;

    Cartlink_ResetForTests();
    Port::ResetCartlinkForTests();
    Save_ResetForTests();
    Heap_Init(nullptr, nullptr);
    ::unsetenv("PORT_LUMO_ROM");
    ::unsetenv("PORT_LUMO_REGION_COMPAT");
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_CartlinkStoreSavePartsGen2)->Unit(benchmark::kMillisecond);

} // namespace
