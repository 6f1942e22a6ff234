/*
 * Times four jobs done on cartridge banks: summing the halves of one, taking its CRC, finding it
 * in a full slot cache, and building it from the game ROM. The first three call the LumoRom
 * functions straight on memory prepared before the timed loop. The build needs more around it:
 * BuiltinBuild composes a ROM image, points the machine at its own buffers and installs image,
 * heap and pool as globals. Its Run then starts a game thread, which hands time and success back
 * through the object's fields.
 */
#include "game/core/Dma.h"
#include "game/fragments/lumo_tower_emulator/LumoMachine.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RomAssetTable.h"

#include "orro/interpreter/RenderTargets.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/Threads.h"

#include "support/BlockEncoder.h"
#include "support/ConsoleCode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kBank = LUMO_ROM_BANK_BYTES;

// Code-like bytes: short runs and repeats with noise between.
std::vector<std::uint8_t> BankBytes(std::uint32_t seed) {
    // The generator steps for every byte, also where the noise is not used, so a seed fixes the
    // whole bank. Bytes 0 to 47 are noise, 48 to 143 pattern, 144 to 191 noise again. A pattern
    // byte is i / 64 + i % 5, so offset 72 gives 1 + 2 = 3; the cast wraps larger sums to a byte.
    std::vector<std::uint8_t> bank(kBank);
    for (std::uint32_t i = 0; i < kBank; ++i) {
        seed = seed * 1103515245u + 12345u;
        bank[i] = (i / 48) % 3 == 0 ? static_cast<std::uint8_t>(seed >> 24)
                                    : static_cast<std::uint8_t>(i / 64 + i % 5);
    }
    return bank;
}

void BM_LumoHalfBankSums(benchmark::State& state) {
    const std::vector<std::uint8_t> bank = BankBytes(1);
    std::uint16_t sums[2];
    for (auto _ : state) {
        LumoRom_HalfBankSums(bank.data(), 7, 0, sums);
        benchmark::DoNotOptimize(sums);
    }
    // One bank is counted per pass, so the reported rate is bank bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBank);
}
BENCHMARK(BM_LumoHalfBankSums);

void BM_LumoTableCrc16KiB(benchmark::State& state) {
    const std::vector<std::uint8_t> bank = BankBytes(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LumoRom_TableCrc(bank.data(), kBank));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBank);
}
BENCHMARK(BM_LumoTableCrc16KiB);

// A bank switch of the emulated program with every slot of a 2 MiB cartridge in use: the program
// moves among four banks, each switch updating the least-recently-used list.
void BM_LumoBankSwitchFullCache(benchmark::State& state) {
    auto machine = std::make_unique<LumoMachine>();
    std::vector<std::uint8_t> area(128 * static_cast<std::size_t>(kBank));
    machine->romBanks = area.data();
    machine->romBankSlots = 128;
    // Two slots count as taken from the start, and the loop asks for banks 2 to 127, which are 126
    // more: together the 128 slots that the area has room for.
    machine->banks.slotsInUse = 2;
    for (std::uint32_t bank = 2; bank < 128; ++bank) {
        LumoRom_GetBankBuffer(machine.get(), bank);
    }
    std::uint32_t i = 0;
    for (auto _ : state) {
        // The masked counter asks for 60, 61, 62, 63 and then 60 again, so no request repeats the
        // one before it, and all four banks were already requested in the loop above. The
        // counter's wrap at 2^32 does not break the cycle, as 4 divides it.
        benchmark::DoNotOptimize(LumoRom_GetBankBuffer(machine.get(), 60 + (i++ & 3)));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LumoBankSwitchFullCache);

// One bank of the built-in source: its block read from the game ROM and expanded, 64 XOR records of
// 16 bytes read and applied, both sums checked. The builds run on a game thread with the DMA service.
struct BuiltinBuild {
    static constexpr std::uint32_t kAssetAt = 0x500000;
    // Builds timed together in one Run; the elapsed time is divided by this to get the time of one
    // bank.
    static constexpr int kBuilds = 64;

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 * 1024 * 1024);
    std::vector<std::uint8_t> rom;
    std::vector<std::uint8_t> expected = BankBytes(3);
    std::unique_ptr<LumoMachine> machine = std::make_unique<LumoMachine>();
    std::vector<std::uint8_t> bankArea = std::vector<std::uint8_t>(4 * kBank);
    std::vector<std::uint16_t> bankMap = std::vector<std::uint16_t>(LUMO_BANK_MAP_ENTRIES);
    std::vector<std::uint8_t> head = std::vector<std::uint8_t>(LUMO_ASSET_HEAD_BYTES);
    std::vector<std::uint8_t> expansion = std::vector<std::uint8_t>(LUMO_EXPANSION_BYTES + 16);
    ThreadRecord thread{};
    // Written by Body on the game thread and read by the benchmark after Run has waited for the
    // threads to end.
    std::chrono::steady_clock::duration elapsed{};
    bool allBuilt = true;

    BuiltinBuild() {
        // The older release differs in 64 runs of 16 bytes, which the lists XOR back.
        std::vector<std::uint8_t> older = expected;
        std::vector<std::uint8_t> lists;
        for (std::uint32_t run = 0; run < 64; ++run) {
            const std::uint32_t at = run * 256 + 17;
            // A record is the run's offset, high byte first, its length and then the XOR bytes, 19
            // bytes in all. Run 1 starts at 273, or 0x0111, and so begins 0x01, 0x11, 16.
            lists.insert(lists.end(),
                         {static_cast<std::uint8_t>(at >> 8), static_cast<std::uint8_t>(at), 16});
            for (std::uint32_t i = 0; i < 16; ++i) {
                // The masks run from 0x5A to 0x69 and none is zero, so all 16 bytes of a run
                // really differ. XOR with the same mask a second time restores the expected byte.
                older[at + i] ^= static_cast<std::uint8_t>(0x5A + i);
                lists.push_back(static_cast<std::uint8_t>(0x5A + i));
            }
        }
        // Ends the list. It cannot be taken for a record, since the last run starts at 0x3F11 and
        // no offset here has a high byte above 0x3F.
        lists.push_back(0xFF);
        const std::vector<std::uint8_t> block = KorvaneTest::EncodeBlock(older);
        // Head: one entry and no descriptors; the entry's block at 12, its list right after it.
        constexpr std::uint32_t kBlockAt = 12;
        std::vector<std::uint8_t> asset(kBlockAt, 0);
        asset[1] = 1;
        asset[6] = kBlockAt;
        asset[7] = 1;
        // The block's size goes in as 16 bits, high byte first, so 0x1234 would be stored as 0x12,
        // 0x34. The encoded block has to stay below 65536 bytes for these two bytes to hold it.
        asset[8] = static_cast<std::uint8_t>(block.size() >> 8);
        asset[9] = static_cast<std::uint8_t>(block.size());
        asset.insert(asset.end(), block.begin(), block.end());
        asset.insert(asset.end(), lists.begin(), lists.end());
        // The filler keeps a read of LUMO_ASSET_HEAD_BYTES from the asset's start inside the
        // image, however short the encoded block turns out.
        asset.resize(asset.size() + LUMO_EXPANSION_BYTES + LUMO_ASSET_HEAD_BYTES, 0xFF);
        rom.assign(kAssetAt + asset.size(), 0);
        std::copy(asset.begin(), asset.end(), rom.begin() + kAssetAt);
        // Body's RomAssetTable_Load runs after this, so the table entry already leads to the
        // copied asset.
        KorvaneTest::PutBe32(rom, ROM_ASSET_TABLE_ROM_START + 4 * LUMO_ROM_ASSET, kAssetAt);

        machine->romBanks = bankArea.data();
        machine->banks.bankMap = bankMap.data();
        machine->banks.assetHead = head.data();
        machine->banks.expansion = expansion.data();
        machine->banks.fullSource = 1;
        bankMap[2] = 0;
        std::uint16_t sums[2];
        // The sums are taken from the expected bytes, not from the older ones in the block, so a
        // build that left out the XOR records would not match them. Each bank has two sums: bank 2
        // has them at 2 * 2 = 4 and at 5.
        LumoRom_HalfBankSums(expected.data(), 2, 0, sums);
        bankMap[LUMO_BANK_MAP_SUMS + 4] = sums[0];
        bankMap[LUMO_BANK_MAP_SUMS + 5] = sums[1];

        Port::SetRomImageForTests(rom);
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x10000, 0);
    }
    // The globals point into this object's vectors. They are let go here, while the members still
    // exist, the pool before the heap.
    ~BuiltinBuild() {
        gSystemPool = nullptr;
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
        Port::SetRomImageForTests({});
    }

    // Static because the thread takes a plain function; the object arrives as the argument. The
    // DMA queue and thread come first, then the asset table, then the head, which lands in the
    // buffer that machine->banks.assetHead points to. All of that stays outside the timed span.
    static void Body(void* argument) {
        auto* self = static_cast<BuiltinBuild*>(argument);
        Dma_InitLoaderQueue();
        Dma_StartThread();
        RomAssetTable_Load();
        LumoRom_ReadAsset(0, self->head.data(), LUMO_ASSET_HEAD_BYTES);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBuilds; ++i) {
            // Every build overwrites the same slot, the third of the four in bankArea. The &=
            // keeps a single failure visible after later builds succeed.
            self->allBuilt &=
                LumoRom_LoadBuiltinBank(self->machine.get(), self->bankArea.data() + 2 * kBank, 2) == 2;
        }
        self->elapsed = std::chrono::steady_clock::now() - start;
        // Run waits for the host threads to end, so the DMA service has to be stopped before this
        // thread finishes.
        Dma_StopThreadForTests();
    }

    // Runtime and DMA state are reset first because every call starts its threads anew. Returns
    // false if they have not ended within a minute.
    bool Run() {
        Port::ResetRuntimeForTests();
        Dma_ResetForTests();
        port_osCreateThread(&thread, 6, Body, this, nullptr, 15);
        port_osStartThread(&thread);
        return Port::WaitForHostThreadsToEnd(std::chrono::minutes(1));
    }
};

void BM_LumoBuiltinBankBuild(benchmark::State& state) {
    BuiltinBuild build;
    for (auto _ : state) {
        if (!build.Run() || !build.allBuilt) {
            state.SkipWithError("the bank was not built");
            // SkipWithError does not leave the loop by itself, hence the return.
            return;
        }
        // If 64 builds took 640 microseconds, the pass is entered as 10. That matches the byte
        // count below, which takes one bank per pass.
        state.SetIterationTime(std::chrono::duration<double>(build.elapsed).count() / BuiltinBuild::kBuilds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBank);
}
// Manual time makes the library use the value from SetIterationTime, which leaves thread start and
// set-up out of the result.
BENCHMARK(BM_LumoBuiltinBankBuild)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
