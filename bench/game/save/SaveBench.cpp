// The save banks: the record check of four banks in memory, a full box through a record stream and
// its bank write, and the flash file writes one write of all banks costs on the real flash device.

#include "FakeFlash.h"

#include "support/GameIdle.h"

#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/save/Save.h"

#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/Threads.h"
#include "port/runtime/TimerDriver.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Four banks read from a blank or a formatted flash, kept as read so that every check starts from
// the same bytes.
class BanksInMemory {
  public:
    explicit BanksInMemory(bool formatted) {
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
        Save_ResetForTests();
        mFlash.Install();
        if (formatted) {
            Save_EnsureAllBanksLoaded();
            Save_WriteAllBanks();
            Heap_Free(gSaveBanks[0].working);
        }
        for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
            Save_ReadBank(bank);
            const SaveBank& b = gSaveBanks[bank];
            mRead[bank].assign(b.working, b.working + 2 * Save_GetBankSize(bank));
        }
    }
    ~BanksInMemory() {
        Save_ResetForTests();
        Heap_Init(nullptr, nullptr);
    }

    void Restore() {
        for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
            std::memcpy(gSaveBanks[bank].working, mRead[bank].data(), mRead[bank].size());
            gSaveBanks[bank].flags = 0;
        }
    }

  private:
    std::vector<std::uint8_t> mHeap = std::vector<std::uint8_t>(1 << 20);
    KorvaneTest::FakeFlash mFlash;
    std::array<std::vector<std::uint8_t>, SAVE_BANK_COUNT> mRead;
};

// The load check of all four banks: a blank flash resets every record, a formatted one only
// checks them.
void BM_SaveCheckFourLoadedBanks(benchmark::State& state) {
    BanksInMemory banks(state.range(0) != 0);
    for (auto _ : state) {
        banks.Restore();
        const auto start = Clock::now();
        for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
            Save_CheckBank(bank);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_SaveCheckFourLoadedBanks)
    ->ArgName("formatted")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A full box of 20 monsters rewritten through a record stream, sealed by its close and written to
// both flash areas of its bank (the flash of the test's own, so only the save code is timed).
void BM_SaveFullBoxRoundTrip(benchmark::State& state) {
    BanksInMemory banks(true);
    Save_EnsureAllBanksLoaded();
    gSystemPool = Pool_Create(0x10000, 1);
    std::vector<MonRecord> box(SAVE_BOX_SIZE);
    for (std::size_t i = 0; i < box.size(); ++i) {
        box[i].species = static_cast<std::uint8_t>(1 + i);
        box[i].experience = static_cast<std::uint32_t>(1000 * i);
        std::memcpy(box[i].nickname, "BOXED", 6);
    }
    for (auto _ : state) {
        RecordStream* stream = RecordStream_Open(SAVE_KIND_BOX, 0, 3, RECORD_STREAM_REWRITE);
        benchmark::DoNotOptimize(RecordStream_Write(box.data(), SAVE_BOX_SIZE, stream));
        RecordStream_Close(stream);
        if (Save_WriteBank(2) != 1) {
            state.SkipWithError("the bank was not written");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * SAVE_BOX_SIZE);
    gSystemPool = nullptr;
}
BENCHMARK(BM_SaveFullBoxRoundTrip)->Unit(benchmark::kMicrosecond);

// A flash file in a folder of its own, with every replacement of the file counted: the host's
// atomic writer renames a finished temporary file over it once per write.
class WatchedFlashFile {
  public:
    WatchedFlashFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-save-bench-XXXXXX").string();
        mDir = ::mkdtemp(pattern.data());
        ::setenv("PORT_FLASH_FILE", (mDir / kName).c_str(), 1);
        mNotify = ::inotify_init1(IN_NONBLOCK);
        // The kernel folds an event into an identical one still unread; with the moves from the
        // temporary names in between, no two replacements are alike.
        ::inotify_add_watch(mNotify, mDir.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~WatchedFlashFile() {
        ::close(mNotify);
        ::unsetenv("PORT_FLASH_FILE");
        std::filesystem::remove_all(mDir);
    }

    // The replacements since the last call.
    int TakeWrites() {
        int writes = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(mNotify, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
                    std::strcmp(event->name, kName) == 0) {
                    ++writes;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }

  private:
    static constexpr const char* kName = "bench.flash";
    std::filesystem::path mDir;
    int mNotify = -1;
};

// Runs the body on the game's main thread with the DMA service, firing the timers it waits on (the
// flash is polled with timer waits) as the retrace driver would.
class GameThreadRun {
  public:
    GameThreadRun() {
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
        gSystemPool = Pool_Create(0x10000, 0);
    }
    ~GameThreadRun() {
        gSystemPool = nullptr;
        Heap_Init(nullptr, nullptr);
    }

    bool Run(std::function<void()> body) {
        mBody = std::move(body);
        Port::ResetRuntimeForTests();
        Dma_ResetForTests();
        port_osCreateThread(&mThread, 6, Main, this, nullptr, 20);
        port_osStartThread(&mThread);
        do {
            KorvaneTest::WaitUntilGameIdle();
        } while (Port::FireDueTimer(UINT64_MAX / 2));
        return Port::WaitForHostThreadsToEnd(std::chrono::minutes(1));
    }

  private:
    static void Main(void* argument) {
        auto* run = static_cast<GameThreadRun*>(argument);
        Dma_InitLoaderQueue();
        Dma_StartThread();
        run->mBody();
        Dma_StopThreadForTests();
    }

    std::vector<std::uint8_t> mHeap = std::vector<std::uint8_t>(4 << 20);
    ThreadRecord mThread{};
    std::function<void()> mBody;
};

// Save_WriteAllBanks with n dirty banks on the real flash device: the time of the call, and the
// flash file writes it made, which must be exactly n. A fixed count of calls: each needs a game
// thread run of its own, which the call's time does not include.
void BM_SaveWriteAllBanksFileWrites(benchmark::State& state) {
    const auto dirty = static_cast<int32_t>(state.range(0));
    WatchedFlashFile file;
    Port::ResetSaveDevicesForTests();
    Save_ResetForTests();
    GameThreadRun game;
    // A blank flash: the first load formats every bank, the first write puts them in the file.
    if (!game.Run([] {
            Save_EnsureAllBanksLoaded();
            Save_WriteAllBanks();
        })) {
        state.SkipWithError("the game threads did not end");
        return;
    }
    file.TakeWrites();
    std::int64_t writes = 0;
    for (auto _ : state) {
        double seconds = 0;
        const bool ended = game.Run([&] {
            for (int32_t bank = 0; bank < dirty; ++bank) {
                gSaveBanks[bank].flags |= SAVE_BANK_DIRTY;
            }
            const auto start = Clock::now();
            benchmark::DoNotOptimize(Save_WriteAllBanks());
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        if (!ended) {
            state.SkipWithError("the game threads did not end");
            break;
        }
        state.SetIterationTime(seconds);
        const int made = file.TakeWrites();
        if (made != dirty) {
            state.SkipWithError(("flash file writes: " + std::to_string(made)).c_str());
            break;
        }
        writes += made;
    }
    state.counters["file writes per call"] =
        benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
    Save_ResetForTests();
    Port::ResetSaveDevicesForTests();
}
BENCHMARK(BM_SaveWriteAllBanksFileWrites)
    ->ArgName("dirty")
    ->DenseRange(0, 4)
    ->Iterations(KorvaneBench::Iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
