/*
 * Fills a zeroed cartridge image with table rows, describes each table as a symbol and has the
 * port's lifting code copy them into the game's global arrays. The constructor sets up types,
 * fields and symbols, the row setters only write into the image, and Lift makes the rows visible
 * to the game. A row changed after Lift therefore has no effect until Lift runs again. The arrays
 * are global, so the destructor withdraws the tables and zeroes the arrays for the next test.
 */
#include "CreatureFixture.h"

#include "port/runtime/Lifting.h"
#include "port/runtime/RomImage.h"

#include <cstring>

namespace KorvaneTest {

namespace {

constexpr std::uint32_t kResidentRom = 0x1000;
constexpr std::uint32_t kResidentConsole = 0x80000400;
constexpr std::uint32_t kPoolSize = 0x8000;
// Indexed by the table number given to ListOrder; the constructor lists the destination arrays in
// the same order.
constexpr std::uint32_t kListOrderOffsets[8] = {0xa0480, 0xa0580, 0xa0680, 0xa077c,
                                                0xa0878, 0xa0974, 0xa0a70, 0xa0b6c};

std::uint32_t Console(std::uint32_t romOffset) {
    // Both addresses count from the start of the resident segment: ROM offset 0x98430 becomes
    // 0x80097830.
    return romOffset - kResidentRom + kResidentConsole;
}

void ClearArrays() {
    std::memset(gHeldItemPairs, 0, sizeof gHeldItemPairs);
    std::memset(gSpeciesToGen1Index, 0, sizeof gSpeciesToGen1Index);
    std::memset(gGen1IndexToSpecies, 0, sizeof gGen1IndexToSpecies);
    std::memset(gMoveData, 0, sizeof gMoveData);
    std::memset(gMachineMovesGen2, 0, sizeof gMachineMovesGen2);
    std::memset(gMachineMovesGen1, 0, sizeof gMachineMovesGen1);
    std::memset(gTypeChart, 0, sizeof gTypeChart);
    std::memset(gTypeNameIds, 0, sizeof gTypeNameIds);
    std::memset(gItemData, 0, sizeof gItemData);
    std::memset(gHeldEffectPairs, 0, sizeof gHeldEffectPairs);
    std::memset(gSpeciesData, 0, sizeof gSpeciesData);
    std::memset(gGen1SpeciesData, 0, sizeof gGen1SpeciesData);
    std::memset(gSpeciesOrder, 0, sizeof gSpeciesOrder);
    std::memset(gSpeciesLines, 0, sizeof gSpeciesLines);
    std::memset(gPresetBytes, 0, sizeof gPresetBytes);
    // In this loop the arrays have decayed to pointers, so sizeof would give a pointer's size; the
    // length comes from the constant.
    for (std::uint8_t* table : {gListSpeciesAt, gListSpeciesPosition}) {
        std::memset(table, 0, LIST_ORDER_SPECIES);
    }
    std::memset(gListMoveAt, 0, sizeof gListMoveAt);
    std::memset(gListMovePosition, 0, sizeof gListMovePosition);
    for (std::uint8_t* table : {gListItemAt, gListItemPosition, gListItemAt2, gListItemPosition2}) {
        std::memset(table, 0, LIST_ORDER_ITEMS);
    }
}

} // namespace

// The image ends exactly where the pool ends, at 0xa1000 + 0x8000 = 0xa9000, and starts as zeros.
// This is why a row that was not set reads as zero.
CreatureData::CreatureData() : mRom(kListPool + kPoolSize), mPool(kPoolSize) {
    // Empty tables, as a cartridge would end them.
    mRom[kChart] = CREATURE_TABLE_END;
    mRom[kHeldEffects] = CREATURE_TABLE_END;
    // Type 0: bytes. Type 1: a species' lists, two console addresses that become host pointers.
    mTypes[0] = DataImageType{1, 1, 0, 1};
    mFields[0] = DataImageField{DATA_FIELD_SCALAR, 0, 0, 1, 1, 1, 1, -1, 0, 0, 0, 0};
    // Twelve bytes in the image become one host struct, described by the three fields from index 1
    // on.
    mTypes[1] = DataImageType{12, sizeof(SpeciesLines), 1, 3};
    mFields[1] = DataImageField{DATA_FIELD_RAW, 0, 0, 4, 1, 4, 4, -1, 0, 0, 0, 0};
    // The pointer grows from 4 to 8 bytes, so it moves from image offset 4 to host offset 8, and
    // the next one from 8 to 16. These offsets must agree with the layout of SpeciesLines.
    mFields[2] = DataImageField{DATA_FIELD_DATA_POINTER, 4, 8, 4, 1, 4, 8, -1, 0, 0, 0, 0};
    mFields[3] = DataImageField{DATA_FIELD_DATA_POINTER, 8, 16, 4, 1, 4, 8, -1, 0, 0, 0, 0};
    const auto bytes = [this](std::uint32_t romOffset, void* storage, std::uint32_t size) {
        mSymbols.push_back(DataImageSymbol{Console(romOffset), size, size, 0, 0, 0, romOffset - kResidentRom, storage});
    };
    bytes(0x98284, gHeldItemPairs, sizeof gHeldItemPairs);
    bytes(0x982d8, gSpeciesToGen1Index, sizeof gSpeciesToGen1Index);
    bytes(0x98370, gGen1IndexToSpecies, sizeof gGen1IndexToSpecies);
    bytes(kMoves, gMoveData, sizeof gMoveData);
    bytes(kMachinesGen2, gMachineMovesGen2, sizeof gMachineMovesGen2);
    bytes(kMachinesGen1, gMachineMovesGen1, sizeof gMachineMovesGen1);
    bytes(kChart, gTypeChart, sizeof gTypeChart);
    bytes(kTypeNameIds, gTypeNameIds, sizeof gTypeNameIds);
    bytes(kItems, gItemData, sizeof gItemData);
    bytes(kHeldEffects, gHeldEffectPairs, sizeof gHeldEffectPairs);
    bytes(kSpecies, gSpeciesData, sizeof gSpeciesData);
    bytes(kGen1Species, gGen1SpeciesData, sizeof gGen1SpeciesData);
    bytes(kSpeciesOrder, gSpeciesOrder, sizeof gSpeciesOrder);
    // One row more than there are species, because Lines, Evolutions and LevelUp index this table
    // by the species number itself and leave row 0 in place.
    mSymbols.push_back(DataImageSymbol{Console(kLines), 12 * (CREATURE_SPECIES_COUNT + 1), CREATURE_SPECIES_COUNT + 1,
                                       1, 0, 0, kLines - kResidentRom, gSpeciesLines});
    bytes(0x9ea50, gPresetBytes, sizeof gPresetBytes);
    std::uint8_t* orders[8] = {gListSpeciesAt, gListSpeciesPosition, gListMoveAt, gListMovePosition,
                               gListItemAt,    gListItemPosition,    gListItemAt2, gListItemPosition2};
    const std::uint32_t sizes[8] = {LIST_ORDER_SPECIES, LIST_ORDER_SPECIES, LIST_ORDER_MOVES, LIST_ORDER_MOVES,
                                    LIST_ORDER_ITEMS,   LIST_ORDER_ITEMS,   LIST_ORDER_ITEMS, LIST_ORDER_ITEMS};
    for (int i = 0; i < 8; ++i) {
        bytes(kListOrderOffsets[i], orders[i], sizes[i]);
    }
    // The pool needs a symbol of its own: the console addresses in the species' lists fall inside
    // it, and the lifted pointers lead into mPool.
    bytes(kListPool, mPool.data(), kPoolSize);
}

// Forget does nothing if Lift never ran, while the arrays are cleared in either case.
CreatureData::~CreatureData() {
    Forget();
    ClearArrays();
}

void CreatureData::Put(std::uint32_t romOffset, const std::vector<std::uint8_t>& bytes) {
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) {
        std::memcpy(&mRom[romOffset], bytes.data(), bytes.size());
    }
}

void CreatureData::Move(std::int32_t move, const MoveData& row) {
    // Moves count from 1 and have no row 0: move 251 lies 6 * 250 = 1500 bytes in.
    std::memcpy(&mRom[kMoves + 6 * (move - 1)], &row, sizeof row);
}

void CreatureData::Species(std::int32_t species, const SpeciesData& row) {
    std::memcpy(&mRom[kSpecies + 22 * (species - 1)], &row, sizeof row);
}

void CreatureData::Item(std::int32_t item, const ItemData& row) {
    // Items do have a row 0, so the number is used as it is, unlike for moves and species.
    std::memcpy(&mRom[kItems + 3 * item], &row, sizeof row);
}

void CreatureData::Chart(const std::vector<std::uint8_t>& triples) {
    Put(kChart, triples);
    // The marker goes right behind the last triple, so seven triples put it at offset 21 and a
    // shorter chart set later hides the rest of a longer one.
    mRom[kChart + triples.size()] = CREATURE_TABLE_END;
}

void CreatureData::HeldEffects(const std::vector<std::uint8_t>& pairs) {
    Put(kHeldEffects, pairs);
    mRom[kHeldEffects + pairs.size()] = CREATURE_TABLE_END;
}

void CreatureData::Lines(std::int32_t species, std::uint8_t preEvolution, std::uint8_t baseSpecies) {
    // Writes bytes 0 and 1 of the row only. The list addresses at 4 and 8 stay, so the three
    // setters for a species can be called in any order.
    Put(kLines + 12 * species, {preEvolution, baseSpecies});
}

std::uint32_t CreatureData::AddToPool(const std::vector<std::uint8_t>& triples) {
    const std::uint32_t at = mPoolEnd;
    Put(at, triples);
    // Three zero bytes end the list. A single triple thus takes six bytes, and the next list
    // starts right behind them.
    Put(at + static_cast<std::uint32_t>(triples.size()), {0, 0, 0});
    mPoolEnd += static_cast<std::uint32_t>(triples.size()) + 3;
    return Console(at);
}

void CreatureData::Evolutions(std::int32_t species, const std::vector<std::uint8_t>& triples) {
    const std::uint32_t a = AddToPool(triples);
    // Stored high byte first, as the image is in console order. Setting the list again appends a
    // new one and points the row at it.
    Put(kLines + 12 * species + 4, {std::uint8_t(a >> 24), std::uint8_t(a >> 16), std::uint8_t(a >> 8), std::uint8_t(a)});
}

void CreatureData::LevelUp(std::int32_t species, const std::vector<std::uint8_t>& triples) {
    const std::uint32_t a = AddToPool(triples);
    Put(kLines + 12 * species + 8, {std::uint8_t(a >> 24), std::uint8_t(a >> 16), std::uint8_t(a >> 8), std::uint8_t(a)});
}

void CreatureData::ListOrder(std::int32_t table, std::int32_t first, const std::vector<std::uint8_t>& entries) {
    Put(kListOrderOffsets[table] + static_cast<std::uint32_t>(first - 1), entries);
}

void CreatureData::Lift() {
    // Makes a second Lift start from nothing installed, so that tests can change rows and lift
    // again.
    Forget();
    Port::SetRomImageForTests(mRom);
    mTables.segments = mSegments;
    mTables.segmentCount = 2;
    // The tables point into this object's own members, so no symbol may be added after this and
    // the object must outlive the installation.
    mTables.symbols = mSymbols.data();
    mTables.symbolCount = static_cast<std::uint32_t>(mSymbols.size());
    mTables.types = mTypes;
    mTables.typeCount = 2;
    mTables.fields = mFields;
    mTables.fieldCount = 4;
    mTables.displayCommandType = -1;
    Port_InstallGameTables(&mTables);
    Port::SetWordArrayRegistrar([](const void*, std::size_t, int) {});
    Port_BuildLiftImages(0);
    mLifted = true;
}

void CreatureData::Forget() {
    if (!mLifted) {
        return;
    }
    // The lifting state is reset first, while the tables and the image it was built from are still
    // in place.
    Port::ResetLiftingForTests();
    Port::SetWordArrayRegistrar(nullptr);
    Port_InstallGameTables(nullptr);
    Port::SetRomImageForTests({});
    mLifted = false;
}

} // namespace KorvaneTest
