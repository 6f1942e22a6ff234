// The 16-bit half-bank sums every ROM bank is checked against, the checksum table at the end of the
// cartridge's ROM with its CRC, and the preload list. Sections: sums; the CRC; the table; the
// preload list.

#include "LumoRomAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoRom.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kHalfBytes = 0x2000;
constexpr std::uint32_t kGlobalChecksumAt = 0x14E;
constexpr char kMarker[6] = {'V', 'X', 'T', 'V', 'L', '3'};
constexpr std::uint32_t kBlockBytes = 24;
constexpr std::uint16_t kHalfSumBias = 0x0102; // what 0xFEFE lacks of 0x10000

// ---- The CRC: reflected, least significant bit first ----

constexpr std::uint16_t kCrcPolynomial = 0xC387;

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint16_t c = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) != 0 ? static_cast<std::uint16_t>((c >> 1) ^ kCrcPolynomial)
                             : static_cast<std::uint16_t>(c >> 1);
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

} // namespace

namespace LumoRomDetail {

// Sixteen-bit lanes of a 64-bit word take two bytes each per word, so 128 words fit before a lane
// could carry into the next one.
std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t length) {
    constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    std::uint64_t total = 0;
    std::size_t i = 0;
    while (length - i >= 8) {
        const std::size_t words = std::min<std::size_t>((length - i) / 8, 128);
        std::uint64_t lanes = 0;
        for (std::size_t w = 0; w < words; ++w, i += 8) {
            std::uint64_t v;
            std::memcpy(&v, bytes + i, 8);
            lanes += (v & kLowBytes) + ((v >> 8) & kLowBytes);
        }
        total += (lanes & 0xFFFF) + (lanes >> 16 & 0xFFFF) + (lanes >> 32 & 0xFFFF) + (lanes >> 48);
    }
    for (; i < length; ++i) {
        total += bytes[i];
    }
    return static_cast<std::uint32_t>(total);
}

} // namespace LumoRomDetail

using LumoRomDetail::Be16;

extern "C" {

// ---- Sums ----

void LumoRom_HalfBankSums(const uint8_t* data, uint32_t bank, uint32_t tableBank, uint16_t sums[2]) {
    std::uint32_t first = LUMO_HALF_SUM_START + LumoRomDetail::ByteSum(data, kHalfBytes);
    std::uint32_t second = LUMO_HALF_SUM_START + LumoRomDetail::ByteSum(data + kHalfBytes, kHalfBytes);
    if (bank == 0) {
        first -= data[kGlobalChecksumAt] + data[kGlobalChecksumAt + 1];
    }
    // The table bank's own sums cannot cover the table's CRC word and the bank's second sum.
    if (tableBank != 0 && bank == tableBank) {
        const std::uint32_t crcAt = 0x3FFA - 4 * bank;
        second -= data[crcAt] + data[crcAt + 1] + data[0x3FFE] + data[0x3FFF];
    }
    sums[0] = static_cast<std::uint16_t>(first);
    sums[1] = static_cast<std::uint16_t>(second);
}

int32_t LumoRom_BankSumsMatch(const LumoMachine* machine, const uint8_t* data, uint32_t bank) {
    const std::uint16_t* map = machine->banks.bankMap;
    if (map == nullptr || data == nullptr || bank >= LUMO_ROM_BANK_FLAGS) {
        return 0;
    }
    std::uint16_t sums[2];
    LumoRom_HalfBankSums(data, bank, machine->banks.tableBank, sums);
    const std::uint16_t* expected = map + LUMO_BANK_MAP_SUMS + 2 * bank;
    return sums[0] == expected[0] && sums[1] == expected[1] ? 1 : 0;
}

// ---- The CRC ----

uint16_t LumoRom_TableCrc(const uint8_t* bytes, uint32_t length) {
    std::uint16_t crc = 0xFEFE;
    for (std::uint32_t i = 0; i < length; ++i) {
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFF]);
    }
    return crc;
}

// ---- The table ----

int32_t LumoRom_ParseTable(LumoMachine* machine, uint32_t descriptorCount) {
    LumoBankSources& banks = machine->banks;
    const std::uint8_t* tail = banks.tableTail;
    std::uint16_t* map = banks.bankMap;
    const std::uint32_t romSize = machine->romSize;
    const std::uint32_t k = romSize / LUMO_ROM_BANK_BYTES;
    // 128 banks fill the 544 bytes exactly; a larger ROM's table would start before them.
    if (tail == nullptr || map == nullptr || k == 0 || k > LUMO_ROM_BANK_FLAGS) {
        return 1;
    }
    const std::uint32_t markerAt = LUMO_TABLE_TAIL_BYTES - 4 * k - 8;
    if (std::memcmp(tail + markerAt, kMarker, sizeof kMarker) != 0) {
        return 1;
    }
    const std::uint8_t* crcWord = tail + markerAt + 6;
    const std::uint8_t* sums = tail + markerAt + 8;
    if (LumoRom_TableCrc(sums, 4 * k) != Be16(crcWord)) {
        return 1;
    }
    const auto copySums = [&] {
        for (std::uint32_t i = 0; i < 2 * k; ++i) {
            map[LUMO_BANK_MAP_SUMS + i] = Be16(sums + 2 * i);
        }
    };
    copySums();

    // The half sums add up to the global checksum: each lacks 0x0102 of its byte sum, and the
    // bytes they leave out are the CRC word and the last sum.
    const std::uint32_t count = (romSize / 0x2000) & ~1u;
    std::uint32_t global = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        global += map[LUMO_BANK_MAP_SUMS + i] + kHalfSumBias;
    }
    const std::uint16_t last = map[LUMO_BANK_MAP_SUMS + count - 1];
    global += crcWord[0] + crcWord[1] + (last & 0xFF) + (last >> 8);
    if (static_cast<std::uint16_t>(global) != machine->link.header.globalChecksum) {
        return 1;
    }

    // The identifying block names the built-in data that may supply some of the banks.
    const std::uint8_t* block = tail + markerAt - kBlockBytes;
    std::uint8_t check[kBlockBytes];
    std::memcpy(check, block, sizeof check);
    check[6] = 0x37;
    check[7] = 0x00;
    if (LumoRom_TableCrc(check, sizeof check) == Be16(block + 6) && descriptorCount > 0) {
        const std::uint32_t available = std::min(descriptorCount, LumoRomDetail::DescriptorCount(machine));
        for (std::uint32_t d = 0; d < available; ++d) {
            const std::uint8_t* descriptor = LumoRomDetail::Descriptor(machine, d);
            if (std::memcmp(descriptor + 12, block, 6) != 0) {
                continue;
            }
            if (LumoRomDetail::ReadBankMap(machine, LumoRomDetail::Be32(descriptor + 24))) {
                banks.partialSource = 1;
                std::memcpy(banks.cartridgeBanks, block + 8, sizeof banks.cartridgeBanks);
            }
            copySums();
            break;
        }
    }

    LumoRom_BuildPreloadList(machine, romSize, LumoRomDetail::HeaderRamSize(machine),
                             LumoRomDetail::HeaderHasClock(machine) ? 1 : 0);
    return 0;
}

// ---- The preload list ----

void LumoRom_BuildPreloadList(LumoMachine* machine, uint32_t romSize, uint32_t ramSize, int32_t hasClock) {
    std::uint16_t* list = machine->banks.bankMap + LUMO_BANK_MAP_PRELOAD;
    std::uint32_t n = 0;
    list[n++] = 0;
    list[n++] = 1;
    if (hasClock != 0) {
        list[n++] = LUMO_PRELOAD_CLOCK;
    }
    if (ramSize >= 0x2000) {
        for (std::uint32_t bank = std::min(ramSize, LUMO_CART_RAM_MAX) / 0x2000; bank-- > 0;) {
            list[n++] = static_cast<std::uint16_t>(LUMO_PRELOAD_RAM | bank);
        }
    }
    if (romSize > 0x10000) {
        list[n++] = 2;
        if (ramSize <= 0x8000) {
            list[n++] = 3;
            list[n++] = 4;
        }
    }
    list[n] = 0;
}

} // extern "C"
