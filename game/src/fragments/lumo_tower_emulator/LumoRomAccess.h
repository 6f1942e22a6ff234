#pragma once

// What the bank sources share between their files: big-endian reads, the byte sum, the asset's
// head and descriptors, the built-in bank without its patch, and the cartridge's description from
// its header.

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include <cstddef>
#include <cstdint>

namespace LumoRomDetail {

constexpr std::uint32_t kDescriptorBytes = 32;
constexpr std::uint32_t kEntryBytes = 6;
constexpr std::uint32_t kBankMapBytes = LUMO_BANK_MAP_ENTRIES * 2;

inline std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

inline std::uint32_t Be24(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

inline std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | Be24(p + 1);
}

// The byte sum, eight bytes at a time.
std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t length);

// The asset head's entries and descriptors that lie inside the bytes read of it.
std::uint32_t EntryCount(const LumoMachine* machine);
std::uint32_t DescriptorCount(const LumoMachine* machine);
const std::uint8_t* Descriptor(const LumoMachine* machine, std::uint32_t index);
// Reads the asset's head; false when the game ROM has no such asset or the read failed (the head
// then declares nothing).
bool ReadAssetHead(LumoMachine* machine);
// Reads a descriptor's bank map into the machine's (host order).
bool ReadBankMap(LumoMachine* machine, std::uint32_t offset);

// Builds the bank, checks its sums; the bytes' sum before any patch in *byteSum. The patch is the
// caller's.
bool BuildBuiltinBank(LumoMachine* machine, std::uint8_t* buffer, std::uint32_t bank, std::uint32_t* byteSum);

// The cartridge as its header describes it, through the tower's tables.
std::uint32_t HeaderRomSize(const LumoMachine* machine);
std::uint32_t HeaderRamSize(const LumoMachine* machine);
bool HeaderHasClock(const LumoMachine* machine);

} // namespace LumoRomDetail
