// The cartridge transfers through the Cartlink accessory. Sections: the accessory calls; register
// writes and the mapper; ROM, RAM and clock transfers; page writes; the signature, the RAM test and
// the cartridge check; titles and patches.

#include "LumoLinkAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// ---- The accessory calls ----

constexpr LumoLinkAccessory kCartlink = {
    port_CartlinkInitHandle, port_CartlinkReadHeader, port_CartlinkCheckConnector,    port_CartlinkGetStatus,
    port_CartlinkSetPower,   port_CartlinkReadWrite,  port_CartlinkRegisterRawHandle,
};

// Every accessory call goes through this pointer, read afresh each time, so
// LumoLink_SetAccessoryForTests takes effect from the next call.
const LumoLinkAccessory* sAccessory = &kCartlink;

// The single LinkThread behind Thread(): the data thread's code and the clock write here share it,
// and LumoLink_StartThread and LumoLink_ResetForTests set it back to its defaults.
LumoLinkDetail::LinkThread sThread;

} // namespace

namespace LumoLinkDetail {

const LumoLinkAccessory& Accessory() {
    return *sAccessory;
}

LinkThread& Thread() {
    return sThread;
}

} // namespace LumoLinkDetail

namespace {

using LumoLinkDetail::Accessory;

// Serves as the end of the fixed ROM area, the size of one bank and the base of the switched
// window, which works because all three are 0x4000.
constexpr std::uint32_t kRomWindow = 0x4000;
constexpr std::uint32_t kRamWindow = 0xA000;
constexpr std::uint32_t kRamBankBytes = 0x2000;
constexpr std::uint16_t kBankRegister = 0x2100;
// Shared by three uses: the upper bits of a ROM bank, the RAM bank, and the clock register to
// select. A write for one use spoils the others, hence the "unknown" marks on the tracked banks.
constexpr std::uint16_t kUpperRegister = 0x4000;
// 0 selects ROM banking and 1 RAM banking; writing 0 and then 1 also latches the clock.
constexpr std::uint16_t kModeRegister = 0x6000;
constexpr std::uint8_t kClockHalted = 0xC1;
// The selectors 0x08 to 0x0C stand for S, M, H, DL and DH in that order; reading walks them
// downwards, writing upwards.
constexpr std::uint8_t kFirstClockRegister = 0x08;
constexpr std::uint8_t kLastClockRegister = 0x0C;

// A write the cartridge's RAM took but its save file did not is a written page for the emulated
// handheld, which can do nothing about the host's disk: the player has been told, and the host
// writes the RAM back at the next write, power-off or at program end.
std::int32_t Transfer(LumoMachine* machine, bool write, std::uint32_t address, std::uint8_t* buffer,
                      std::uint32_t length) {
    // The casts to 16 bits lose nothing for the callers here: window addresses stay below 0xC000,
    // and a part is at most one 0x4000 ROM bank.
    const std::int32_t result =
        Accessory().readWrite(&machine->link.handle, write ? 1 : 0, static_cast<std::uint16_t>(address),
                              buffer, static_cast<std::uint16_t>(length));
    return result != 0 && result != PORT_CARTLINK_NOT_SAVED ? 1 : 0;
}

// The sum is unsigned and wraps modulo 2^32 on long runs.
std::uint32_t ByteSum(const std::uint8_t* bytes, std::uint32_t length) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        sum += bytes[i];
    }
    return sum;
}

// ---- RAM at an explicit place (the machine's transfer fields stay as they are) ----

std::int32_t TransferRamAt(LumoMachine* machine, bool write, std::uint32_t address, std::uint8_t* buffer,
                           std::uint32_t length) {
    // Goes first because a full check resets the mapper and may run the RAM test, which would undo
    // a bank selected earlier.
    if (std::int32_t error = LumoLink_CheckCartridge(machine)) {
        return error;
    }
    // Splits the transfer at 8 KiB bank borders. Address 0x3FF0 with length 0x20 becomes 0x10
    // bytes in bank 1 at 0xBFF0, then 0x10 bytes in bank 2 at 0xA000. A length of 0 moves nothing,
    // but the checks before and after still run.
    while (length > 0) {
        if (std::int32_t error = LumoLink_SelectRamBank(machine, address >> 13)) {
            return error;
        }
        const std::uint32_t offset = address & (kRamBankBytes - 1);
        const std::uint32_t part = std::min(length, kRamBankBytes - offset);
        if (std::int32_t error = Transfer(machine, write, kRamWindow + offset, buffer, part)) {
            return error;
        }
        address += part;
        buffer += part;
        length -= part;
    }
    // The transfer counts only if the accessory's status is still in order afterwards; bytes
    // already moved are not undone.
    return LumoLink_ReadStatus(machine);
}

// Reads the five clock registers, DH first, each as the last of 32 bytes read with it selected.
std::int32_t ReadClockRegisters(LumoMachine* machine) {
    // The order matches the descending selectors: i = 0 selects 0x0C for DH, i = 4 selects 0x08
    // for S.
    std::uint8_t* targets[5] = {&machine->clockRead.dh, &machine->clockRead.dl, &machine->clockRead.h,
                                &machine->clockRead.m, &machine->clockRead.s};
    std::uint8_t bytes[32];
    for (std::uint32_t i = 0; i < 5; ++i) {
        if (std::int32_t error = LumoLink_WriteRegister(machine, kUpperRegister,
                                                        static_cast<std::uint8_t>(kLastClockRegister - i))) {
            return error;
        }
        if (std::int32_t error = Transfer(machine, false, kRamWindow, bytes, sizeof bytes)) {
            return error;
        }
        *targets[i] = bytes[sizeof bytes - 1];
    }
    return 0;
}

// Halts the clock, confirms the halt by reading back, sets the five registers and reads them
// again. The return value tells whether the transfers worked; whether the values held shows only
// in the page state.
std::int32_t WriteClockPage(LumoMachine* machine) {
    if (std::int32_t error = LumoLink_CheckCartridge(machine)) {
        return error;
    }
    if (std::int32_t error = LumoLink_WriteRegister(machine, kUpperRegister, kLastClockRegister)) {
        return error;
    }
    // With DH selected, a write to the RAM window goes to that clock register instead of to RAM.
    if (std::int32_t error = LumoLink_WriteRegister(machine, kRamWindow, kClockHalted)) {
        return error;
    }
    // Latches and reads all registers, so the test below sees what the clock holds and not what
    // was sent.
    if (std::int32_t error = LumoLink_ReadClock(machine)) {
        return error;
    }
    if (machine->clockRead.dh != kClockHalted) {
        // A clock that refuses the halt cannot be set; the page counts as written so that the runner
        // stops picking it (and the accessory can power off).
        machine->pageState[LUMO_CLOCK_PAGE] = LUMO_PAGE_CLEAN;
        LumoLinkDetail::LinkThread& thread = LumoLinkDetail::Thread();
        if (!thread.clockNoticeGiven) {
            thread.clockNoticeGiven = true;
            std::fprintf(stderr, "[lumoemu] clock did not halt; not written\n");
        }
        // A code of its own, which the request code accepts as a success, so no wait for the
        // cartridge begins.
        return LUMO_LINK_CLOCK_NOT_HALTED;
    }
    const LumoClockRegs& clock = machine->clockWritten;
    // DH comes last because it carries the halt bit: the clock stays halted while the other four
    // are set, and only then takes the halt state the program asked for.
    const std::uint8_t values[5] = {clock.s, clock.m, clock.h, clock.dl, clock.dh};
    for (std::uint32_t i = 0; i < 5; ++i) {
        if (std::int32_t error = LumoLink_WriteRegister(machine, kUpperRegister,
                                                        static_cast<std::uint8_t>(kFirstClockRegister + i))) {
            return error;
        }
        if (std::int32_t error = LumoLink_WriteRegister(machine, kRamWindow, values[i])) {
            return error;
        }
    }
    if (std::int32_t error = LumoLink_ReadClock(machine)) {
        return error;
    }
    const LumoClockRegs& read = machine->clockRead;
    // A running clock may have ticked since the write, so a mismatch is no error: the page state
    // is left as it is and the result is still 0.
    if (read.s == clock.s && read.m == clock.m && read.h == clock.h && read.dl == clock.dl &&
        read.dh == clock.dh && machine->pageState[LUMO_CLOCK_PAGE] != LUMO_PAGE_DIRTY) {
        machine->pageState[LUMO_CLOCK_PAGE] = LUMO_PAGE_CLEAN;
    }
    return 0;
}

std::int32_t WriteRamPage(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    // Drops the low eight bits and wraps at the save size, so 0x1234 gives page 0x12 modulo
    // LUMO_SAVE_PAGES, and the write starts at that page's first byte.
    const std::uint32_t page = (link.transferAddress >> 8) % LUMO_SAVE_PAGES;
    const std::uint32_t address = page * LUMO_LINK_PAGE_BYTES;
    if (std::int32_t error = TransferRamAt(machine, true, address, link.writeBuffer, LUMO_LINK_PAGE_BYTES)) {
        return error;
    }
    // Reads into a separate buffer, leaving writeBuffer intact for the comparison and for a later
    // rewrite. A page that reads back different returns 0 but is not marked clean.
    if (std::int32_t error =
            TransferRamAt(machine, false, address, link.verifyBuffer, LUMO_LINK_PAGE_BYTES)) {
        return error;
    }
    // A page the program wrote again meanwhile is dirty and stays so.
    if (std::memcmp(link.writeBuffer, link.verifyBuffer, LUMO_LINK_PAGE_BYTES) == 0 &&
        machine->pageState[page] != LUMO_PAGE_DIRTY) {
        machine->pageState[page] = LUMO_PAGE_CLEAN;
    }
    return 0;
}

// Writes the signature (or the fill) at the test address and reads it back.
std::int32_t WriteAndVerifySignature(LumoMachine* machine, std::int32_t kind) {
    LumoLinkState& link = machine->link;
    LumoLink_FillSignature(machine, kind);
    std::uint8_t written[LUMO_LINK_SIGNATURE_BYTES];
    std::memcpy(written, link.signature, sizeof written);
    // The accessory gets a local copy; link.signature stays the reference for the comparison below
    // and for later cartridge checks.
    if (std::int32_t error = TransferRamAt(machine, true, link.testAddress, written, sizeof written)) {
        return error;
    }
    std::uint8_t read[LUMO_LINK_SIGNATURE_BYTES];
    if (std::int32_t error = TransferRamAt(machine, false, link.testAddress, read, sizeof read)) {
        return error;
    }
    return std::memcmp(read, link.signature, sizeof read) == 0 ? 0 : 1;
}

void Copy(std::uint8_t* data, std::uint32_t at, const std::uint8_t* piece, std::uint32_t length) {
    std::memcpy(data + at, piece, length);
}

} // namespace

extern "C" {

// ---- Register writes and the mapper ----

// The accessory sees a register write as 32 bytes of the value at the register's address.
int32_t LumoLink_WriteRegister(LumoMachine* machine, uint16_t address, uint8_t value) {
    std::uint8_t bytes[32];
    std::memset(bytes, value, sizeof bytes);
    return Transfer(machine, true, address, bytes, sizeof bytes);
}

int32_t LumoLink_InitMapper(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    // Marked unknown before the first write, so a sequence that breaks off halfway leaves no bank
    // number that a later selection would trust.
    link.romBank = LUMO_LINK_BANK_UNKNOWN;
    link.ramBank = LUMO_LINK_RAM_BANK_UNKNOWN;
    static constexpr struct {
        std::uint16_t address;
        std::uint8_t value;
    } kWrites[] = {{0x0000, 0x0A},        {kModeRegister, 0x01},  {kUpperRegister, 0x00},
                   {kModeRegister, 0x00}, {kUpperRegister, 0x00}, {kBankRegister, 0x01}};
    for (const auto& write : kWrites) {
        if (std::int32_t error = LumoLink_WriteRegister(machine, write.address, write.value)) {
            return error;
        }
    }
    // Matches the last three writes of the table: mode 0, upper register 0, bank register 1.
    link.romBank = 1;
    link.ramBank = 0;
    link.ramBankingMode = 0;
    return 0;
}

int32_t LumoLink_SelectRomBank(LumoMachine* machine, uint32_t bank) {
    LumoLinkState& link = machine->link;
    // ROM selection uses the upper register too, so the RAM bank last written there can no longer
    // be relied on.
    link.ramBank = LUMO_LINK_RAM_BANK_UNKNOWN;
    if (link.ramBankingMode != 0) {
        if (std::int32_t error = LumoLink_WriteRegister(machine, kModeRegister, 0x00)) {
            return error;
        }
        link.ramBankingMode = 0;
    }
    if (bank == link.romBank) {
        return 0;
    }
    // Banks come in groups of 32, and the upper register is written only when the group changes.
    // Going from bank 1 to 35 writes 1 to the upper register and then 35 to the bank register;
    // going from 33 to 35 needs only the second write.
    if (bank / 32 != link.romBank / 32u) {
        link.romBank = LUMO_LINK_BANK_UPPER_SET;
        if (std::int32_t error =
                LumoLink_WriteRegister(machine, kUpperRegister, static_cast<std::uint8_t>(bank / 32))) {
            return error;
        }
    }
    // Holds a marker instead of a bank number until the write has succeeded, so a failure here
    // does not pass for a finished selection.
    link.romBank = LUMO_LINK_BANK_LOWER_SET;
    if (std::int32_t error =
            LumoLink_WriteRegister(machine, kBankRegister, static_cast<std::uint8_t>(bank))) {
        return error;
    }
    link.romBank = static_cast<std::uint16_t>(bank);
    return 0;
}

int32_t LumoLink_SelectRamBank(LumoMachine* machine, uint32_t bank) {
    LumoLinkState& link = machine->link;
    // The upper register is about to hold a RAM bank, so the next ROM selection must not take its
    // shortcut for an unchanged bank.
    link.romBank = LUMO_LINK_BANK_UNKNOWN;
    if (link.ramBankingMode == 0) {
        link.ramBank = LUMO_LINK_RAM_BANK_UNKNOWN;
        if (std::int32_t error = LumoLink_WriteRegister(machine, kModeRegister, 0x01)) {
            return error;
        }
        link.ramBankingMode = 1;
    }
    // Repeated transfers in one bank skip the write; the number is recorded only after the write
    // succeeded.
    if (bank != link.ramBank) {
        if (std::int32_t error =
                LumoLink_WriteRegister(machine, kUpperRegister, static_cast<std::uint8_t>(bank))) {
            return error;
        }
        link.ramBank = static_cast<std::uint8_t>(bank);
    }
    return 0;
}

// ---- ROM, RAM and clock transfers ----

int32_t LumoLink_ReadRom(LumoMachine* machine) {
    if (std::int32_t error = LumoLink_CheckCartridge(machine)) {
        return error;
    }
    LumoLinkState& link = machine->link;
    std::uint32_t address = link.transferAddress;
    std::uint32_t length = link.transferLength;
    std::uint8_t* buffer = link.transferBuffer;
    std::uint32_t sum = 0;
    // Splits the read at 16 KiB bank borders. Address 0x7FF0 with length 0x20 reads 0x10 bytes
    // from bank 1 at 0x7FF0, then 0x10 from bank 2 at 0x4000. Addresses below 0x4000 are read
    // directly, with no bank selected.
    while (length > 0) {
        std::uint32_t part = 0;
        std::uint32_t windowAddress = 0;
        if (address < kRomWindow) {
            part = std::min(length, kRomWindow - address);
            windowAddress = address;
        } else {
            if (std::int32_t error = LumoLink_SelectRomBank(machine, address >> 14)) {
                return error;
            }
            const std::uint32_t offset = address & (kRomWindow - 1);
            part = std::min(length, kRomWindow - offset);
            windowAddress = kRomWindow | offset;
        }
        if (std::int32_t error = Transfer(machine, false, windowAddress, buffer, part)) {
            return error;
        }
        sum += ByteSum(buffer, part);
        address += part;
        buffer += part;
        length -= part;
    }
    if (std::int32_t error = LumoLink_ReadStatus(machine)) {
        return error;
    }
    // Added only once the whole read and the status check have succeeded, so a failed attempt that
    // is retried does not count its bytes twice.
    link.runningSum += sum;
    return 0;
}

int32_t LumoLink_TransferRam(LumoMachine* machine, int32_t write) {
    LumoLinkState& link = machine->link;
    return TransferRamAt(machine, write != 0, link.transferAddress, link.transferBuffer, link.transferLength);
}

int32_t LumoLink_ReadClock(LumoMachine* machine) {
    if (std::int32_t error = LumoLink_CheckCartridge(machine)) {
        return error;
    }
    LumoLinkState& link = machine->link;
    // The latch: 0 then 1 to the mode register.
    std::uint8_t latch[32] = {};
    std::memset(latch + 16, 0x01, 16);
    std::int32_t error = Transfer(machine, true, kModeRegister, latch, sizeof latch);
    if (error == 0) {
        error = ReadClockRegisters(machine);
    }
    // Seconds are read last, so a 0 on a running clock is the value at which the registers read
    // before it could predate a carry. One more pass replaces all five, without a new latch.
    if (error == 0 && machine->clockRead.s == 0 && (machine->clockRead.dh & LUMO_DH_HALT) == 0) {
        error = ReadClockRegisters(machine);
    }
    // The upper register now selects a clock register and the latch ended with 1 in the mode
    // register. The next ROM or RAM selection therefore has to write its bank again.
    link.romBank = LUMO_LINK_BANK_UNKNOWN;
    link.ramBank = LUMO_LINK_RAM_BANK_UNKNOWN;
    link.ramBankingMode = 1;
    return error;
}

// ---- Page writes ----

int32_t LumoLink_WritePage(LumoMachine* machine) {
    machine->link.transferLength = LUMO_LINK_PAGE_BYTES;
    // Both paths can be repeated with the same request, which is how the rewrite after a failed
    // page write works.
    return machine->clockWriteFlag != 0 ? WriteClockPage(machine) : WriteRamPage(machine);
}

// ---- The signature, the RAM test and the cartridge check ----

void LumoLink_FillSignature(LumoMachine* machine, int32_t kind) {
    std::uint8_t* signature = machine->link.signature;
    // Kind 2 fills with 0xFF and other kinds with zeros; kind 1 then puts the counter, high byte
    // first, at bytes 12 to 15 and 28 to 31. A count of 0x12345678 is stored as 12 34 56 78 in
    // both places.
    std::memset(signature, kind == 2 ? 0xFF : 0x00, LUMO_LINK_SIGNATURE_BYTES);
    if (kind == 1) {
        const auto count = static_cast<std::uint32_t>(port_osGetCount());
        for (std::uint32_t half = 0; half < 2; ++half) {
            std::uint8_t* at = signature + half * 16 + 12;
            at[0] = static_cast<std::uint8_t>(count >> 24);
            at[1] = static_cast<std::uint8_t>(count >> 16);
            at[2] = static_cast<std::uint8_t>(count >> 8);
            at[3] = static_cast<std::uint8_t>(count);
        }
    }
}

int32_t LumoLink_TestRam(LumoMachine* machine) {
    // Kind 1 must come last: its counter value stays in the cartridge's RAM and in link.signature,
    // and LumoLink_CompareSignature later matches the two to recognize the cartridge. What the RAM
    // held at the test address is overwritten.
    for (std::int32_t kind : {3, 2, 1}) {
        if (std::int32_t error = WriteAndVerifySignature(machine, kind)) {
            return error;
        }
    }
    machine->link.ramTested = 1;
    return 0;
}

int32_t LumoLink_CompareSignature(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    std::uint8_t read[LUMO_LINK_SIGNATURE_BYTES];
    if (std::int32_t error = TransferRamAt(machine, false, link.testAddress, read, sizeof read)) {
        return error;
    }
    return std::memcmp(read, link.signature, sizeof read) == 0 ? 0 : 1;
}

int32_t LumoLink_CheckCartridge(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    std::memset(&link.checkHeader, 0, sizeof link.checkHeader);
    // The powered bit doubles as "already checked", so transfers on a powered cartridge cost
    // nothing extra. Clearing it, as a power-off or a failed status query does, forces the full
    // check next time.
    if ((link.status & LUMO_LINK_STATUS_POWERED) != 0) {
        return 0;
    }
    std::int32_t error = 0;
    const std::uint8_t needed = LUMO_LINK_STATUS_POWERED | LUMO_LINK_STATUS_CARTRIDGE;
    if (Accessory().checkConnector(&link.handle, &link.status) != 0 || (link.status & needed) != needed) {
        error = LUMO_LINK_NO_POWER;
    } else if ((error = LumoLink_InitMapper(machine)) != 0) {
    } else if (Accessory().readHeader(&link.handle, &link.checkHeader, &link.status) != 0) {
        error = 1;
    } else if (std::memcmp(&link.checkHeader, &link.header, sizeof link.header) != 0) {
        error = 1; // another cartridge
    } else if (link.ramTested != 0) {
        // Cleared before the comparison because its RAM transfer calls this function again; should
        // power drop meanwhile, the nested check then skips the signature and the recursion ends.
        link.ramTested = 0;
        if (LumoLink_CompareSignature(machine) != 0) {
            link.ramTested = 1; // the next check compares again
            error = 1;
        } else {
            // The signature matched, so a new test leaves a fresh counter value behind and sets
            // ramTested again.
            error = LumoLink_TestRam(machine);
        }
    }
    if (error != 0) {
        // After a failure the next call must not take the early return, even if the accessory
        // reported power.
        link.status = static_cast<std::uint8_t>(link.status & ~LUMO_LINK_STATUS_POWERED);
    }
    return error;
}

int32_t LumoLink_QueryStatus(LumoMachine* machine) {
    LumoLinkState& link = machine->link;
    const std::int32_t result = Accessory().getStatus(&link.handle, &link.status);
    if (result != 0) {
        // Also clears the powered bit, so the next transfer checks the cartridge in full.
        link.status = 0;
    }
    return result != 0 ? 1 : 0;
}

int32_t LumoLink_ReadStatus(LumoMachine* machine) {
    // The result can be ignored: a failed query leaves status 0, and the expression below then
    // yields LUMO_LINK_STATUS_IN_ORDER. When the masked bits match that value the result is 0,
    // otherwise it holds the bits that differ.
    LumoLink_QueryStatus(machine);
    return (machine->link.status & LUMO_LINK_STATUS_ORDER_MASK) ^ LUMO_LINK_STATUS_IN_ORDER;
}

// ---- Titles and patches ----

uint8_t LumoLink_IdentifyTitle(const uint8_t* title) {
    constexpr std::uint32_t kTitleBytes = 11;
    const std::uint8_t* titles = LumoTowerData_Table(LUMO_TOWER_TITLES_AND_PATCHES, nullptr);
    if (titles == nullptr || title == nullptr) {
        return 0;
    }
    // Ids 1 to 7 index the table from zero, so id 3 is compared with bytes 22 to 32. The unsigned
    // counter stops at 0, which is also the result for an unknown title.
    for (std::uint32_t id = 7; id >= 1; --id) {
        if (std::memcmp(title, titles + (id - 1) * kTitleBytes, kTitleBytes) == 0) {
            return static_cast<std::uint8_t>(id);
        }
    }
    return 0;
}

void LumoLink_PatchBank(const LumoMachine* machine, uint32_t bank, uint8_t* data) {
    const LumoCartHeader& header = machine->link.header;
    // Patches apply only to games 5 and 6 with destination 0 and version 0 or 1; any other
    // cartridge's bank is left as it was read.
    if ((machine->gameId != 5 && machine->gameId != 6) || header.destination != 0 || header.version > 1 ||
        data == nullptr) {
        return;
    }
    const std::uint8_t* pieces = LumoTowerData_Table(LUMO_TOWER_TITLES_AND_PATCHES, nullptr);
    if (pieces == nullptr) {
        return;
    }
    // Skips the seven titles of 11 bytes each. The patch pieces follow, the last one ending at
    // byte 126 of the table.
    const std::uint8_t* shared = pieces + 77;
    // The longest tail piece is 15 bytes and ends at 0x3FFE, so data must hold a full 0x4000-byte
    // bank.
    constexpr std::uint32_t kTail = 0x3FF0;
    switch (bank) {
    case 0x23:
        if (header.version == 0) {
            Copy(data, 4146, shared, 3);
            Copy(data, kTail, pieces + 84, 15);
        }
        break;
    case 13:
        Copy(data, 1306, shared, 3);
        Copy(data, kTail, pieces + 112, 15);
        break;
    case 10:
        Copy(data, 9995, shared, 3);
        Copy(data, kTail, pieces + 100, 9);
        break;
    default:
        break;
    }
}

// ---- Tests ----

void LumoLink_SetAccessoryForTests(const LumoLinkAccessory* accessory) {
    // Only the pointer is kept, so the caller's table must outlive its use; null brings the real
    // accessory back.
    sAccessory = accessory != nullptr ? accessory : &kCartlink;
}

} // extern "C"
