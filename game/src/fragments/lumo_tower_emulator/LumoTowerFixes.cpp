// Fixes for three cartridges, told apart by game id, destination code and mask version: an
// instruction of one first-generation game rewritten every step, a save value of the same game
// repaired after the TV adapter's one-player command, and one of two second-generation games
// repaired at the machine set-up. Cartridge RAM addresses are offsets into the RAM image.

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include <cstdint>
#include <initializer_list>

namespace {

constexpr std::uint8_t kJump = 0xC3;
constexpr std::uint8_t kCall = 0xCD;
constexpr std::uint8_t kNameEnd = 0x50;

bool IsFirstGenerationFixed(const LumoMachine* machine) {
    const LumoCartHeader& header = machine->link.header;
    return machine->gameId == 4 && header.destination == 0 && header.version <= 1;
}

bool IsSecondGenerationFixed(const LumoMachine* machine) {
    const LumoCartHeader& header = machine->link.header;
    return (machine->gameId == 5 || machine->gameId == 6) && header.destination == 0 && header.version < 2;
}

std::uint8_t WorkRam(const LumoMachine* machine, std::uint16_t address) {
    const LumoCore& core = gLumoCore;
    const std::uint32_t bank = address < 0xD000 ? 0 : core.machine == machine ? core.wramBank : 1;
    return machine->wram[bank & 7][address & 0x0FFF];
}

bool AnyIs(const std::uint8_t* bytes, std::uint32_t count, std::uint8_t value) {
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bytes[i] == value) {
            return true;
        }
    }
    return false;
}

std::uint32_t ByteSum(const std::uint8_t* ram, std::uint32_t first, std::uint32_t last) {
    std::uint32_t sum = 0;
    for (std::uint32_t at = first; at <= last; ++at) {
        sum += ram[at];
    }
    return sum;
}

// A changed byte makes its page dirty, so that it is written back to the cartridge.
void Store(LumoMachine* machine, std::uint32_t offset, std::uint8_t value) {
    if (machine->cartRam[offset] != value) {
        machine->cartRam[offset] = value;
        machine->pageState[offset >> 8] = LUMO_PAGE_DIRTY;
    }
}

} // namespace

extern "C" {

uint8_t* LumoTower_FindFixByte(LumoMachine* machine) {
    if (!IsFirstGenerationFixed(machine)) {
        return nullptr;
    }
    std::uint8_t* bank = LumoRom_GetBankBuffer(machine, 0);
    if (bank == nullptr) {
        return nullptr;
    }
    return bank + (machine->link.header.version == 0 ? 0x1F25 : 0x1F2E);
}

uint8_t LumoTower_FixByteValue(const LumoMachine* machine) {
    const bool skip =
        machine->speedFactor > 1 || (WorkRam(machine, 0xD97D) == 0xFE && WorkRam(machine, 0xD97F) == 59);
    return skip ? kJump : kCall;
}

// Applied once per one-player command: the repair, unlike the command, does not repeat.
void LumoTower_FixFirstGenerationSave(LumoMachine* machine) {
    if (!IsFirstGenerationFixed(machine) || machine->onePlayerRequest == 0) {
        return;
    }
    const std::uint8_t* ram = machine->cartRam;
    if (!AnyIs(ram + 0x2598, 6, kNameEnd) ||
        static_cast<std::uint8_t>(~ByteSum(ram, 0x2598, 0x3593)) != ram[0x3594]) {
        return;
    }
    if (ram[0x2CA0] != 0xFF && !(ram[0x2CA0] == 0xFE && ram[0x2CA2] == 59)) {
        return;
    }
    std::uint32_t at = 0x2CA0;
    for (std::uint8_t value : {0xFF, 0xFF, 0x3B, 0x3B}) {
        Store(machine, at++, value);
    }
    Store(machine, 0x2CA4, 0);
    Store(machine, 0x3594, static_cast<std::uint8_t>(~ByteSum(ram, 0x2598, 0x3593)));
    machine->onePlayerRequest = 0;
}

void LumoTower_FixSecondGenerationSave(LumoMachine* machine) {
    if (!IsSecondGenerationFixed(machine)) {
        return;
    }
    const std::uint8_t* ram = machine->cartRam;
    const auto stored = static_cast<std::uint16_t>(ram[0x2D0D] | ram[0x2D0E] << 8);
    if (!AnyIs(ram + 0x200B, 6, kNameEnd) ||
        static_cast<std::uint16_t>(ByteSum(ram, 0x2009, 0x2C8B)) != stored || ram[0x099D] <= 10) {
        return;
    }
    Store(machine, 0x099D, 0);
    const auto sum = static_cast<std::uint16_t>(ByteSum(ram, 0x2009, 0x2C8B));
    Store(machine, 0x2D0D, static_cast<std::uint8_t>(sum));
    Store(machine, 0x2D0E, static_cast<std::uint8_t>(sum >> 8));
}

} // extern "C"
