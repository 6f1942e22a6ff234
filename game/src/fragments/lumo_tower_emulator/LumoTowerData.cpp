// The tower segment's constant tables, looked up in the game ROM image by their ROM offsets. The
// values are the user's cartridge's; nothing here holds any of them.

#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"

#include "port/runtime/RomImage.h"

#include <cstdint>

namespace {

struct TablePlace {
    std::uint32_t romOffset;
    std::uint32_t size;
};

// The segment lies at ROM 0x15877A0 and is loaded for console address 0x81500000.
constexpr TablePlace kTables[LUMO_TOWER_TABLE_COUNT] = {
    {0x1597C04, 200}, {0x1597CCC, 1024}, {0x15980CC, 32}, {0x15980EC, 24},  {0x1598104, 128},
    {0x1598184, 384}, {0x1598304, 16},   {0x1598314, 8},  {0x1598828, 120}, {0x15994A0, 1408},
};

constexpr std::uint32_t kSegmentRom = 0x15877A0;
constexpr std::uint32_t kSegmentEnd = 0x15B9B60;
constexpr std::uint32_t kSegmentAddress = 0x81500000;

constexpr std::uint32_t kColourStartProgram = LUMO_START_PROGRAM_BYTES;
constexpr std::uint32_t kKeyTables = 1344;

std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

const std::uint8_t* Bytes(LumoTowerTable table) {
    return LumoTowerData_Table(table, nullptr);
}

} // namespace

extern "C" {

const uint8_t* LumoTowerData_Table(LumoTowerTable table, uint32_t* size) {
    if (size != nullptr) {
        *size = 0;
    }
    if (table < 0 || table >= LUMO_TOWER_TABLE_COUNT) {
        return nullptr;
    }
    const TablePlace& place = kTables[table];
    if (Port_RomSize() < static_cast<std::uint64_t>(place.romOffset) + place.size) {
        return nullptr;
    }
    if (size != nullptr) {
        *size = place.size;
    }
    return Port_RomData() + place.romOffset;
}

uint32_t LumoTowerData_RomOffset(LumoTowerTable table) {
    return table >= 0 && table < LUMO_TOWER_TABLE_COUNT ? kTables[table].romOffset : 0;
}

const uint8_t* LumoTowerData_SegmentBytes(uint32_t address, uint32_t size) {
    const std::uint64_t length = kSegmentEnd - kSegmentRom;
    if (address < kSegmentAddress || address - kSegmentAddress + std::uint64_t{size} > length) {
        return nullptr;
    }
    const std::uint64_t at = kSegmentRom + (address - kSegmentAddress);
    return Port_RomSize() >= at + size ? Port_RomData() + at : nullptr;
}

uint32_t LumoTowerData_CartridgeFlags(uint8_t typeCode) {
    const std::uint8_t* types = Bytes(LUMO_TOWER_CART_TYPES);
    return types != nullptr ? Be32(types + 4u * typeCode) : 0;
}

uint32_t LumoTowerData_RomSize(uint8_t code) {
    const std::uint8_t* sizes = Bytes(LUMO_TOWER_ROM_SIZES);
    return code <= 7 && sizes != nullptr ? Be32(sizes + 4u * code) : 0x8000;
}

uint32_t LumoTowerData_RamSize(uint8_t code) {
    const std::uint8_t* sizes = Bytes(LUMO_TOWER_RAM_SIZES);
    return code <= 5 && sizes != nullptr ? Be32(sizes + 4u * code) : 0;
}

// The seven clips (27,456, 23,280, 10,448, 6,880, 16,784, 12,896 and 7,392 samples) lie somewhere in
// the tower segment among its data; where is not known yet, so no clip is found and the menu's
// sounds are silent.
const int8_t* LumoTowerData_PromptClip(uint32_t /*clip*/, uint32_t* size) {
    if (size != nullptr) {
        *size = 0;
    }
    return nullptr;
}

const uint8_t* LumoTowerData_StartProgram(int32_t colour) {
    const std::uint8_t* programs = Bytes(LUMO_TOWER_START_PROGRAMS);
    if (programs == nullptr) {
        return nullptr;
    }
    return colour != 0 ? programs + kColourStartProgram : programs;
}

uint16_t LumoTowerData_KeyTable(uint32_t table, uint32_t index) {
    const std::uint8_t* programs = Bytes(LUMO_TOWER_START_PROGRAMS);
    if (programs == nullptr || table > 1 || index > 15) {
        return 0;
    }
    const std::uint8_t* entry = programs + kKeyTables + table * 32 + index * 2;
    return static_cast<std::uint16_t>(entry[0] << 8 | entry[1]);
}

} // extern "C"
