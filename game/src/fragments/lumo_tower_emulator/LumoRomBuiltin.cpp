// The built-in source: the game's own ROM carries compressed copies of the handheld games (its
// asset 9) with XOR lists of the differences between releases. Everything read from the asset is
// bounded by the buffers it lands in: a bank whose block, lists or sums do not fit is not built and
// is read from the cartridge instead.

#include "LumoRomAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"

#include "port/runtime/BlockExpander.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using LumoRomDetail::Be16;
using LumoRomDetail::Be24;

constexpr std::uint32_t kHeadBytes = LUMO_ASSET_HEAD_BYTES;
constexpr std::uint32_t kBlockHeaderBytes = 16;
constexpr std::uint8_t kListEnd = 0xFF;

std::uint32_t DescriptorStart(const std::uint8_t* head) {
    return (4 + LumoRomDetail::kEntryBytes * Be16(head) + 3) & ~3u;
}

bool MayBuild(const LumoBankSources& banks, std::uint32_t bank) {
    if (banks.fullSource != 0) {
        return true;
    }
    return banks.partialSource != 0 && (banks.cartridgeBanks[bank / 8] >> (bank & 7) & 1) != 0;
}

// Applies the XOR lists that follow the block: records {page, offset, count, count bytes} up to a
// page byte 0xFF, each inside the bank and inside the bytes read.
bool ApplyXorLists(std::uint8_t* bank, const std::uint8_t* lists, std::uint32_t at, std::uint32_t listCount) {
    for (std::uint32_t list = 0; list < listCount; ++list) {
        for (;;) {
            if (at >= LUMO_EXPANSION_BYTES) {
                return false;
            }
            const std::uint8_t page = lists[at++];
            if (page == kListEnd) {
                break;
            }
            if (at + 2 > LUMO_EXPANSION_BYTES) {
                return false;
            }
            const std::uint32_t target = page * 256u + lists[at];
            const std::uint32_t count = lists[at + 1];
            at += 2;
            if (at + count > LUMO_EXPANSION_BYTES || target + count > LUMO_ROM_BANK_BYTES) {
                return false;
            }
            for (std::uint32_t i = 0; i < count; ++i) {
                bank[target + i] ^= lists[at + i];
            }
            at += count;
        }
    }
    return true;
}

bool ExpandEntry(LumoMachine* machine, std::uint8_t* buffer, std::uint32_t entryIndex) {
    std::uint8_t* work = machine->banks.expansion;
    const std::uint8_t* entry = machine->banks.assetHead + 4 + LumoRomDetail::kEntryBytes * entryIndex;
    const std::uint32_t offset = Be24(entry);
    const std::uint32_t listCount = entry[3];
    const std::uint32_t size = Be16(entry + 4);
    const std::uint32_t readLength = (size + 1) & ~1u;
    if (work == nullptr || readLength < kBlockHeaderBytes || readLength > LUMO_EXPANSION_BYTES ||
        LumoRom_ReadAsset(offset, work, readLength) != 0) {
        return false;
    }
    const std::uint32_t declared = Port::ExpandedBlockSize(work);
    if (declared > LUMO_ROM_BANK_BYTES ||
        Port::ExpandBlock(work, buffer, LUMO_ROM_BANK_BYTES, readLength) < declared) {
        return false;
    }
    if (listCount == 0) {
        return true;
    }
    const std::uint32_t listsStart = offset + size;
    return LumoRom_ReadAsset(listsStart & ~1u, work, LUMO_EXPANSION_BYTES) == 0 &&
           ApplyXorLists(buffer, work, listsStart & 1, listCount);
}

} // namespace

namespace LumoRomDetail {

std::uint32_t EntryCount(const LumoMachine* machine) {
    const std::uint8_t* head = machine->banks.assetHead;
    if (head == nullptr) {
        return 0;
    }
    return std::min<std::uint32_t>(Be16(head), (kHeadBytes - 4) / kEntryBytes);
}

std::uint32_t DescriptorCount(const LumoMachine* machine) {
    const std::uint8_t* head = machine->banks.assetHead;
    if (head == nullptr) {
        return 0;
    }
    const std::uint32_t start = DescriptorStart(head);
    return start >= kHeadBytes
               ? 0
               : std::min<std::uint32_t>(Be16(head + 2), (kHeadBytes - start) / kDescriptorBytes);
}

const std::uint8_t* Descriptor(const LumoMachine* machine, std::uint32_t index) {
    const std::uint8_t* head = machine->banks.assetHead;
    return head + DescriptorStart(head) + index * kDescriptorBytes;
}

bool ReadAssetHead(LumoMachine* machine) {
    std::uint8_t* head = machine->banks.assetHead;
    if (head == nullptr) {
        return false;
    }
    if (LumoRom_ReadAsset(0, head, kHeadBytes) != 0) {
        std::memset(head, 0, 4);
        return false;
    }
    return true;
}

bool ReadBankMap(LumoMachine* machine, std::uint32_t offset) {
    std::uint8_t bytes[kBankMapBytes];
    if (machine->banks.bankMap == nullptr || LumoRom_ReadAsset(offset, bytes, sizeof bytes) != 0) {
        return false;
    }
    for (std::uint32_t i = 0; i < LUMO_BANK_MAP_ENTRIES; ++i) {
        machine->banks.bankMap[i] = Be16(bytes + 2 * i);
    }
    return true;
}

bool BuildBuiltinBank(LumoMachine* machine, std::uint8_t* buffer, std::uint32_t bank,
                      std::uint32_t* byteSum) {
    const LumoBankSources& banks = machine->banks;
    if (bank == 0 || bank >= LUMO_ROM_BANK_FLAGS || buffer == nullptr || banks.bankMap == nullptr ||
        !MayBuild(banks, bank)) {
        return false;
    }
    const std::uint16_t entry = banks.bankMap[LUMO_BANK_MAP_BANKS + bank];
    if (entry >= LUMO_BANK_FILL) {
        std::memset(buffer, entry & 0xFF, LUMO_ROM_BANK_BYTES);
    } else if (entry >= EntryCount(machine) || !ExpandEntry(machine, buffer, entry)) {
        return false;
    }
    // A bank that does not match its sums is not the cartridge's: it is read from the cartridge.
    if (LumoRom_BankSumsMatch(machine, buffer, bank) == 0) {
        return false;
    }
    if (byteSum != nullptr) {
        *byteSum = ByteSum(buffer, LUMO_ROM_BANK_BYTES);
    }
    return true;
}

} // namespace LumoRomDetail

extern "C" {

uint32_t LumoRom_LoadBuiltinBank(LumoMachine* machine, uint8_t* buffer, uint32_t bank) {
    if (!LumoRomDetail::BuildBuiltinBank(machine, buffer, bank, nullptr)) {
        return 0;
    }
    LumoLink_PatchBank(machine, bank, buffer);
    return bank;
}

} // extern "C"
