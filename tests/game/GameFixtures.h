#pragma once

// What the tests of the game's resident code share: a heap over a buffer of the test's own, and a
// count of the times the host's translated display lists were dropped.

#include "game/core/Heap.h"
#include "game/core/Pools.h"

#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameTables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KorvaneTest {

// Lays the game heap over [start + skew, start + skew + size) of a buffer of its own; the heap is
// left empty again at the end.
class TestHeap {
  public:
    explicit TestHeap(std::size_t size = 64 * 1024, std::size_t skew = 0);
    ~TestHeap();
    TestHeap(const TestHeap&) = delete;
    TestHeap& operator=(const TestHeap&) = delete;

    std::uint8_t* Start() { return mBuffer.data() + mSkew; }
    std::uint8_t* End() { return Start() + mSize; }

  private:
    std::vector<std::uint8_t> mBuffer;
    std::size_t mSize;
    std::size_t mSkew;
};

// An arena over a buffer of the test's own, aligned for host records.
class TestArena {
  public:
    explicit TestArena(std::uint32_t size) : mBuffer(size / 8 + 8) { Arena_Init(mBuffer.data(), size); }
    Arena* Get() { return reinterpret_cast<Arena*>(mBuffer.data()); }
    std::int64_t Used() { return Get()->used; }

  private:
    std::vector<std::uint64_t> mBuffer;
};

// A frame's display list being built in the game's two buffers (side 1 of a heap of its own): the
// cursor starts at the buffer's start. The scene drawing's context, the render layers and the
// matrix and scale stacks start cleared and are cleared again at the end.
class FrameList {
  public:
    // The heap holds the two buffers and heapBytes beside them.
    explicit FrameList(std::uint32_t consoleSize = 0x8000, std::uint32_t heapBytes = 0x10000);
    ~FrameList();
    FrameList(const FrameList&) = delete;
    FrameList& operator=(const FrameList&) = delete;

    DisplayCommand* Start() const;
    // From the start to the cursor in the order the list runs (see DisplayListReader).
    std::vector<DisplayCommand> Executed() const;
    // As written from the mark to the cursor.
    std::vector<DisplayCommand> Since(const DisplayCommand* mark) const;

  private:
    TestHeap mHeap;
};

// The resident sine table filled with true sines while it lives (angles read from it then turn).
class SyntheticSineTable {
  public:
    SyntheticSineTable();
    ~SyntheticSineTable();
    SyntheticSineTable(const SyntheticSineTable&) = delete;
    SyntheticSineTable& operator=(const SyntheticSineTable&) = delete;
};

// The resident arctangent table filled with true arctangents while it lives.
class SyntheticAtanTable {
  public:
    SyntheticAtanTable();
    ~SyntheticAtanTable();
    SyntheticAtanTable(const SyntheticAtanTable&) = delete;
    SyntheticAtanTable& operator=(const SyntheticAtanTable&) = delete;
};

// Counts the drops of the translated display lists (the host tells the application of each one)
// while it lives; also resets the host's blob windows, translation and lifting state around it.
class TranslationDrops {
  public:
    TranslationDrops();
    ~TranslationDrops();
    TranslationDrops(const TranslationDrops&) = delete;
    TranslationDrops& operator=(const TranslationDrops&) = delete;

    int Take();
};

// Lifts tables of big-endian scalars of one width out of a synthetic cartridge image into the
// game's resident arrays, as the program does at start: the symbols lie one after the other from
// imageOffset on (console address 0x80000400 + imageOffset). Undone again at the end, but for
// what was written into the arrays.
class LiftedScalars {
  public:
    struct Table {
        void* storage;
        std::uint32_t count;
    };
    LiftedScalars(const std::vector<std::uint8_t>& rom, std::uint32_t imageOffset, std::uint32_t width,
                  const std::vector<Table>& tables);
    ~LiftedScalars();
    LiftedScalars(const LiftedScalars&) = delete;
    LiftedScalars& operator=(const LiftedScalars&) = delete;

  private:
    SegmentTableEntry mSegments[2] = {{"resident", 0x80000400, 0}, {"absolute", 0, 0}};
    DataImageType mType{};
    DataImageField mField{};
    std::vector<DataImageSymbol> mSymbols;
    GameTables mTables{};
};

// One symbol of the resident data, of a type with one field, lifted from the installed cartridge
// image into its host storage as the program does at start (the resident segment's image starts at
// ROM offset 0); the lifting is undone when it goes.
class LiftedSymbol {
  public:
    LiftedSymbol(const DataImageSymbol& symbol, const DataImageType& type, const DataImageField& field);
    ~LiftedSymbol();
    LiftedSymbol(const LiftedSymbol&) = delete;
    LiftedSymbol& operator=(const LiftedSymbol&) = delete;

  private:
    SegmentTableEntry mSegments[2] = {{"resident", 0x80000400, 0}, {"absolute", 0, 0}};
    DataImageSymbol mSymbol;
    DataImageType mType;
    DataImageField mField;
    GameTables mTables{};
};

} // namespace KorvaneTest
