#pragma once

// A synthetic cartridge image with the species, move, item and type tables at their ROM offsets,
// lifted into the game's resident arrays as the program does at start: the evolution and level-up
// lists lie in a pool of their own, so their console addresses become host pointers. Every row is
// made by the test; rows it does not set stay zero. The arrays are cleared again at the end.

#include "game/save/CreatureTables.h"

#include "port/runtime/GameTables.h"

#include <cstdint>
#include <vector>

namespace KorvaneTest {

class CreatureData {
  public:
    // ROM offsets of the first row of each table.
    static constexpr std::uint32_t kMoves = 0x98430;
    static constexpr std::uint32_t kMachinesGen2 = 0x98a14;
    static constexpr std::uint32_t kMachinesGen1 = 0x98a50;
    static constexpr std::uint32_t kChart = 0x98a90;
    static constexpr std::uint32_t kTypeNameIds = 0x98bd8;
    static constexpr std::uint32_t kItems = 0x98bed;
    static constexpr std::uint32_t kHeldEffects = 0x98ef0;
    static constexpr std::uint32_t kSpecies = 0x98f20;
    static constexpr std::uint32_t kGen1Species = 0x9a4b4;
    static constexpr std::uint32_t kSpeciesOrder = 0x9aa04;
    static constexpr std::uint32_t kLines = 0x9de78;
    static constexpr std::uint32_t kListOrders = 0xa0480;
    static constexpr std::uint32_t kListPool = 0xa1000;

    CreatureData();
    ~CreatureData();
    CreatureData(const CreatureData&) = delete;
    CreatureData& operator=(const CreatureData&) = delete;

    // Bytes from a ROM offset on.
    void Put(std::uint32_t romOffset, const std::vector<std::uint8_t>& bytes);
    void Move(std::int32_t move, const MoveData& row);
    void Species(std::int32_t species, const SpeciesData& row);
    void Item(std::int32_t item, const ItemData& row);
    // Chart triples; the end marker is added.
    void Chart(const std::vector<std::uint8_t>& triples);
    void HeldEffects(const std::vector<std::uint8_t>& pairs);
    // The species' pre-evolution and base-species bytes.
    void Lines(std::int32_t species, std::uint8_t preEvolution, std::uint8_t baseSpecies);
    // The lists, without their end: the end triple is added.
    void Evolutions(std::int32_t species, const std::vector<std::uint8_t>& triples);
    void LevelUp(std::int32_t species, const std::vector<std::uint8_t>& triples);
    // Entries of list-order table 0..7 from the one-based entry on.
    void ListOrder(std::int32_t table, std::int32_t first, const std::vector<std::uint8_t>& entries);

    // Installs the tables and lifts the image into the arrays (again).
    void Lift();

  private:
    std::uint32_t AddToPool(const std::vector<std::uint8_t>& triples);
    void Forget();

    std::vector<std::uint8_t> mRom;
    std::uint32_t mPoolEnd = kListPool;
    std::vector<std::uint8_t> mPool;
    SegmentTableEntry mSegments[2] = {{"resident", 0x80000400, 0x1000}, {"absolute", 0, 0}};
    DataImageType mTypes[2] = {};
    DataImageField mFields[4] = {};
    std::vector<DataImageSymbol> mSymbols;
    GameTables mTables{};
    bool mLifted = false;
};

} // namespace KorvaneTest
