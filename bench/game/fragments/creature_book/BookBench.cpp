// The creature book's record read from a second-generation cartridge with a full party and 14 full boxes,
// and the list order rebuilt over a book where every species is known.

#include "../lab_library/LabBenchFrame.h"

#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pools.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/creature_book/CreatureBook.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using KorvaneBench::BenchFrame;

// Puts a cartridge in slot 0 whose save data is this object's two zeroed buffers. The slot holds
// raw pointers into them, so the object must outlive every read; the destructor body resets the
// slot before the vectors are freed.
struct Cartridge {
    std::vector<std::uint8_t> main = std::vector<std::uint8_t>(4032, 0);
    std::vector<std::uint8_t> boxes = std::vector<std::uint8_t>(15936, 0);
    Cartridge() {
        CartlinkSlot& slot = gCartlinkSlots[0];
        slot.gameId = 5;
        slot.flags = 0x1F;
        slot.mainData = main.data();
        slot.boxes = boxes.data();
        gLabCartridgeCard.port = 0;
        gLabCartridgeCard.gameId = 5;
        // Marks the odd species, 126 of them. The third argument is cut to 16 bits, so it wraps
        // from species 69 on: 69 * 977 = 67413 becomes 1877.
        for (std::int32_t s = 1; s <= 251; s += 2) {
            Cartlink_UpdateDexFlags(0, s, static_cast<std::uint16_t>(s * 977), 2);
        }
    }
    ~Cartridge() { Cartlink_ResetSlot(0); }
};

// A full party and every box full; every other creature is a lettered form.
std::int32_t FillCartridge() {
    // Adds up what RecordStream_Write returns over the party and the boxes, which the benchmark
    // reports as its creature count.
    std::int32_t written = 0;
    const auto fill = [&written](std::int32_t kind, std::int32_t group, std::int32_t n) {
        RecordStream* stream = RecordStream_Open(kind, 0, group, RECORD_STREAM_REWRITE);
        // A stream that did not open skips the loop, so that group adds nothing to the total.
        for (std::int32_t i = 0; stream != nullptr && i < n; ++i) {
            MonRecord mon{};
            mon.species = static_cast<std::uint8_t>(i % 2 == 0 ? BOOK_FORM_SPECIES : 1 + i);
            // The word varies with both group and entry, to spread the forms: group 2, entry 3
            // gives 0x369C + 0x2D5D = 0x63F9.
            mon.dvWord = static_cast<std::uint16_t>(0x1234 * (group + 1) + 0x0F1F * i);
            written += RecordStream_Write(&mon, 1, stream);
        }
        RecordStream_Close(stream);
    };
    fill(0x20, 0, Cartlink_GetKindEntryCount(0x20));
    for (std::int32_t box = 0; box < Cartlink_GetKindGroupCount(0, 0x21); ++box) {
        fill(0x21, box, Cartlink_GetKindEntryCount(0x21));
    }
    return written;
}

// The cartridge is filled once, outside the timing, and each pass reads the same data. The loop
// does not clear the record, so later passes load over one that is already filled.
void BM_BookLoadCartridgeData(benchmark::State& state) {
    BenchFrame frame;
    Cartridge cartridge;
    // The record streams take their records from the system pool.
    gSystemPool = Pool_Create(0x4000, 0);
    const std::int32_t creatures = FillCartridge();
    BookRecord record{};
    gBookRecord = &record;
    for (auto _ : state) {
        Book_LoadCartridgeData();
        benchmark::DoNotOptimize(record.formsHeld);
    }
    state.counters["creatures"] = creatures;
    state.counters["formsHeld"] = record.formsHeld;
    // Cleared here because the pool must not be used once the bench frame is gone.
    gSystemPool = nullptr;
    BookLib_ResetForTests();
}
BENCHMARK(BM_BookLoadCartridgeData);

// Rebuilds the list in BOOK_LIST_ORDER on each pass, with the record and the order table left as
// they were set up.
void BM_BookBuildListOrder(benchmark::State& state) {
    BenchFrame frame;
    Cartridge cartridge;
    gSystemPool = Pool_Create(0x4000, 0);
    BookRecord record{};
    gBookRecord = &record;
    for (std::int32_t p = 1; p <= 251; ++p) {
        // The table runs backwards, so the order differs from the species numbers: position 1
        // holds species 251, and the current species 200 sits at position 52.
        gListSpeciesAt[p - 1] = static_cast<std::uint8_t>(252 - p);
        record.speciesStates[p - 1] = 2;
    }
    // Agrees with the 251 states set in the loop above.
    record.seenCount = 251;
    record.listKind = BOOK_LIST_ORDER;
    gBook.currentSpecies = 200;
    Book_InitLists();
    for (auto _ : state) {
        Book_BuildList(BOOK_LIST_ORDER);
        benchmark::DoNotOptimize(gBookListCount);
    }
    gSystemPool = nullptr;
    Book_ResetForTests();
    BookLib_ResetForTests();
}
BENCHMARK(BM_BookBuildListOrder);

} // namespace

namespace {

// A frame of the list with every counter at rest: only the views' part changes.
void BM_BookDrawListAtRest(benchmark::State& state) {
    BenchFrame frame;
    BookRecord record{};
    gBookRecord = &record;
    gBookListInUse = &gLabSharedList;
    LabLib_ListInit(&gLabSharedList, 1, 1, 64, 30, 15, 12, 42, 42, 0xF00, 70);
    Book_InitPanels();
    // Comes after Book_InitPanels, so no redraw count it may set is left over for the timed
    // frames.
    for (BookPanel& p : gBook.panels) {
        p.redraw = 0;
    }
    for (auto _ : state) {
        gDlCursor = frame.start;
        Book_Draw(1);
        benchmark::DoNotOptimize(gDlCursor);
    }
    // The cursor is rewound on each pass, so this counts the last frame's commands and not the
    // whole run's.
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    Book_ResetForTests();
    BookLib_ResetForTests();
}
BENCHMARK(BM_BookDrawListAtRest);

} // namespace
