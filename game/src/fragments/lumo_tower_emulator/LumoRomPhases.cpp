// The loading phases of the frame runner and the two loader requests the data thread serves.
// Sections: shared steps; phase 5 (choose the source); the preload and the bank fetch; phases 2, 3
// and 4 (the full read); the missing bank of the running step.

#include "LumoRomAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

#include "port/runtime/VideoInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using LumoRomDetail::Be16;
using LumoRomDetail::Be32;

// Moves the machine from a present cartridge to the run phase, one step per call, with
// gLumoRunner.phase naming the step. LumoRom_ChooseSource either starts a preload or hands over to
// the full read, whose three functions each finish what the previous request transferred and then
// queue the next. ReadyForStep holds a step back while the link works, so a step can rely on the
// last transfer being over. LumoRom_ServePreload and LumoRom_ServeFetchBank do their transfers on
// the data thread. Both sides share the link's transfer fields, the bank map with its sums, and
// the romLoaded and ramLoaded flags.
constexpr std::uint32_t kScaleWait = 25;
constexpr float kPalXScale = 0.798f;
constexpr std::uint32_t kProtectedRamStart = 0x600;
constexpr std::uint8_t kColourOnly = 0xC0;
constexpr std::uint8_t kColourCapable = 0x80;

// ---- Shared steps ----

// Every loading phase waits for the data thread; a cartridge lost meanwhile ends the run.
bool ReadyForStep(LumoMachine* machine) {
    if (machine->link.present == 0) {
        LumoRunner_End(LUMO_RESULT_CARTRIDGE);
        return false;
    }
    // A busy link changes no state here: the phase stays as it is and the same step is tried again
    // on a later call.
    return LumoLink_IsIdle(machine) != 0;
}

// The ROM size from the header; the bookkeeping covers 2 MiB, so a larger cartridge is refused.
bool TakeRomSize(LumoMachine* machine) {
    const std::uint32_t size = LumoRomDetail::HeaderRomSize(machine);
    if (size > LUMO_ROM_MAX_BYTES) {
        std::fprintf(stderr,
                     "[lumoemu] the cartridge declares %u KiB of ROM; the handheld plays cartridges of up to "
                     "2,048 KiB\n",
                     static_cast<unsigned>(size / 1024));
        LumoRunner_End(LUMO_RESULT_CARTRIDGE);
        return false;
    }
    machine->romSize = size;
    return true;
}

// Only records what the next link operation moves. The fields exist once per machine, so they must
// not be changed while a transfer is under way.
void SetTransfer(LumoMachine* machine, std::uint8_t* buffer, std::uint32_t address, std::uint32_t length) {
    LumoLinkState& link = machine->link;
    link.transferBuffer = buffer;
    link.transferAddress = address;
    link.transferLength = length;
}

void SetPalHorizontalScale(const LumoMachine* machine) {
    if (machine->tvType == 0) {
        // 25 becomes 25 * 64000 / 3 = 533,333 timer ticks, and the caller is held up for that
        // long. Other TV types skip both the wait and the scale.
        LumoTower_WaitTicks(kScaleWait);
        port_osViSetXScale(kPalXScale);
    }
}

void SetVerticalScale(const LumoMachine* machine) {
    port_osViSetYScale(machine->tvType == 1 ? 0.888f : 0.813f);
}

// The choice of the one-time machine set-up: a machine already in mode 3 only leaves it for a
// colour-only cartridge.
void SetColourModeFromHeader(LumoMachine* machine) {
    // The sixteenth title byte doubles as the colour flag: 0xC0 gives mode 0 with colourOnly set,
    // 0x80 gives mode 2 and 0x00 gives mode 1. Colour-only must be tested first, because 0xC0 also
    // contains the 0x80 bit.
    const std::uint8_t colour = machine->link.header.title[15];
    const bool colourOnly = (colour & kColourOnly) == kColourOnly;
    if (machine->colourMode == 3 && !colourOnly) {
        return;
    }
    if (colourOnly) {
        machine->colourMode = 0;
        machine->colourOnly = 1;
    } else {
        machine->colourMode = (colour & kColourCapable) != 0 ? 2 : 1;
    }
}

std::uint32_t BankCount(const LumoMachine* machine) {
    return machine->romSize / LUMO_ROM_BANK_BYTES;
}

// Reads the bank into its buffer and checks it (1: retry), patches it and marks it loaded.
std::int32_t ReadCheckedBank(LumoMachine* machine, std::uint32_t bank, std::uint8_t* buffer) {
    SetTransfer(machine, buffer, bank * LUMO_ROM_BANK_BYTES, LUMO_ROM_BANK_BYTES);
    // The sums are checked before the patch, since they describe the bytes as the cartridge holds
    // them. The check also fails without a bank map or for a bank beyond the flag array, which
    // keeps the romLoaded index below in range.
    if (LumoLink_ReadRom(machine) != 0 || LumoRom_BankSumsMatch(machine, buffer, bank) == 0) {
        return 1;
    }
    LumoLink_PatchBank(machine, bank, buffer);
    machine->romLoaded[bank] = 1;
    return 0;
}

// ---- Phase 5: choose the source ----

const std::uint8_t* FindDescriptor(const LumoMachine* machine) {
    const LumoCartHeader& header = machine->link.header;
    const std::uint32_t count = LumoRomDetail::DescriptorCount(machine);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* d = LumoRomDetail::Descriptor(machine, i);
        // Just 15 title bytes are compared, leaving out the colour flag. Cartridges with a size
        // code above 4 must also match four probe bytes. The first descriptor that fits wins.
        if (d[0] == machine->gameId && std::memcmp(d + 1, header.title, 15) == 0 &&
            d[16] == header.destination && d[17] == header.version && Be16(d + 18) == header.globalChecksum &&
            (header.romSizeCode <= 4 || std::memcmp(d + 20, machine->link.probe + 1, 4) == 0)) {
            return d;
        }
    }
    return nullptr;
}

// Reads the cartridge's last 544 bytes and accepts its table.
bool TableServes(LumoMachine* machine) {
    LumoBankSources& banks = machine->banks;
    const std::uint32_t romSize = machine->romSize;
    if (romSize < LUMO_TABLE_TAIL_BYTES || banks.tableTail == nullptr) {
        return false;
    }
    // For a 2 MiB ROM the tail starts at 0x200000 - 544 = 0x1FFDE0, which lies in bank 127.
    const std::uint32_t address = romSize - LUMO_TABLE_TAIL_BYTES;
    SetTransfer(machine, banks.tableTail, address, LUMO_TABLE_TAIL_BYTES);
    // Must be set before any bank is checked: the half-bank sums leave out the CRC word and the
    // last sum in this one bank.
    banks.tableBank = static_cast<std::uint16_t>(address / LUMO_ROM_BANK_BYTES);
    LumoLink_Request(machine, LUMO_REQUEST_READ_ROM);
    LumoLink_WaitIdle(machine);
    // The cartridge may have been lost during the wait, and then the tail buffer must not be
    // parsed. A successful parse also fills the map's sums and builds the preload list.
    return machine->link.present != 0 &&
           LumoRom_ParseTable(machine, LumoRomDetail::DescriptorCount(machine)) == 0;
}

void StartPreload(LumoMachine* machine) {
    LumoScreen_ClearFrames();
    LumoScreen_ShowFrame();
    port_osViBlack(0);
    SetVerticalScale(machine);
    // Requested before the PAL wait and the strips, so the data thread can load while this thread
    // is held up.
    LumoLink_Request(machine, LUMO_REQUEST_PRELOAD);
    SetPalHorizontalScale(machine);
    LumoScreen_BuildTitleStrip();
    LumoScreen_BuildStatusStrip(0, 1);
    LumoScreen_BuildStatusStrip(1, 1);
    gLumoRunner.spinnerFrame = 0;
    gLumoRunner.fadeCounter = 2;
    gLumoRunner.phase = LUMO_PHASE_PRELOAD;
}

} // namespace

extern "C" {

void LumoRom_ChooseSource(LumoMachine* machine) {
    if (!ReadyForStep(machine)) {
        return;
    }
    LumoLinkState& link = machine->link;
    LumoBankSources& banks = machine->banks;
    // The first pass just queues the RAM test and leaves the phase alone; the choice goes on in a
    // later call, once ramTested is set.
    if (link.ramTested == 0) {
        link.testAddress = 0;
        LumoLink_Request(machine, LUMO_REQUEST_RAM_TEST);
        return;
    }
    LumoRom_GetBankBuffer(machine, 0);
    LumoRom_GetBankBuffer(machine, 1);
    if (!TakeRomSize(machine)) {
        return;
    }
    // Zero means no table bank, so with a descriptor's map the sums cover the last bank like any
    // other.
    banks.tableBank = 0;
    // The result can be ignored: a failed read zeroes the counts and a missing buffer counts as
    // zero descriptors, so the search below finds nothing.
    LumoRomDetail::ReadAssetHead(machine);
    const std::uint8_t* descriptor = FindDescriptor(machine);
    // A descriptor whose map cannot be read is treated like no descriptor, and the cartridge's own
    // table is tried next.
    if (descriptor != nullptr && LumoRomDetail::ReadBankMap(machine, Be32(descriptor + 24))) {
        banks.fullSource = 1;
        if (gLumoRunner.fullRead == 0) {
            // Left alone when a full read is wanted. In the preload a limit of 0 means no limit.
            banks.preloadLimit = Be16(descriptor + 28);
        }
    } else if (!TableServes(machine) || gLumoRunner.fullRead != 0) {
        // The table is read even when a full read is wanted, because it supplies the sums that
        // built-in banks are checked against. A lost cartridge has to be told apart from a missing
        // table, as only the latter can go on to the full read.
        if (link.present == 0) {
            LumoRunner_End(LUMO_RESULT_CARTRIDGE);
        } else {
            gLumoRunner.phase = LUMO_PHASE_FULL_READ;
        }
        return;
    }
    StartPreload(machine);
}

// ---- The preload and the bank fetch (data thread) ----

int32_t LumoRom_ServePreload(LumoMachine* machine) {
    // Returns 0 when done, 1 when the clock or a ROM bank failed and 2 when cartridge RAM failed.
    // Banks already flagged as loaded are skipped, so a repeated call picks up where the last one
    // failed.
    LumoBankSources& banks = machine->banks;
    if (banks.bankMap == nullptr) {
        return 0;
    }
    const std::uint16_t* list = banks.bankMap + LUMO_BANK_MAP_PRELOAD;
    // The size in banks is capped at the number of romLoaded flags; list entries beyond it are
    // passed over.
    const std::uint32_t bankCount = std::min(BankCount(machine), LUMO_ROM_BANK_FLAGS);
    for (std::uint32_t i = 0; i < LUMO_BANK_MAP_PRELOAD_ENTRIES; ++i) {
        const std::uint16_t entry = list[i];
        if (entry == LUMO_PRELOAD_CLOCK) {
            if (LumoLink_ReadClock(machine) != 0) {
                return 1;
            }
            machine->clockReadRetrace = machine->retraceClock;
        } else if ((entry & LUMO_PRELOAD_RAM) != 0) {
            const std::uint32_t bank = entry & ~LUMO_PRELOAD_RAM;
            if (bank < LUMO_RAM_BANK_FLAGS && machine->ramLoaded[bank] == 0) {
                // RAM banks are 8 KiB and keep their cartridge offset in cartRam: bank 3 goes to
                // 0x6000.
                SetTransfer(machine, machine->cartRam + bank * 0x2000, bank * 0x2000, 0x2000);
                if (LumoLink_TransferRam(machine, 0) != 0) {
                    return 2;
                }
                machine->ramLoaded[bank] = 1;
            }
        } else if (entry < bankCount && machine->romLoaded[entry] == 0) {
            std::uint8_t* buffer = LumoRom_GetBankBuffer(machine, entry);
            // Having no buffer left is not a failure: the preload ends early and still reports 0.
            if (buffer == nullptr) {
                break;
            }
            if (ReadCheckedBank(machine, entry, buffer) != 0) {
                return 1;
            }
        }
        const bool slotsFull = machine->romBankSlots != 0 && banks.slotsInUse >= machine->romBankSlots;
        // Zero ends the list but is also bank 0, its usual first entry, so the end is looked for
        // in the following entry and not at the top of the loop. The list 0, 1, 0 loads banks 0
        // and 1 and stops. A limit of 3 handles entries 0 to 2.
        if (i + 1 >= LUMO_BANK_MAP_PRELOAD_ENTRIES || list[i + 1] == 0 || slotsFull ||
            (banks.preloadLimit != 0 && i + 1 >= banks.preloadLimit)) {
            break;
        }
    }
    return 0;
}

int32_t LumoRom_ServeFetchBank(LumoMachine* machine) {
    const std::uint32_t bank = machine->wantedBank;
    // Zero means that no bank is wanted; bank 0 cannot be asked for this way.
    if (bank == 0 || machine->wantedBuffer == nullptr) {
        return 0;
    }
    if (ReadCheckedBank(machine, bank, machine->wantedBuffer) != 0) {
        // wantedBank stays set on failure, so the same bank can be tried again.
        return 1;
    }
    machine->wantedBank = 0;
    return 0;
}

// ---- Phases 2, 3 and 4: the full read ----

void LumoRom_StartFullRead(LumoMachine* machine) {
    if (!ReadyForStep(machine) || !TakeRomSize(machine)) {
        return;
    }
    LumoBankSources& banks = machine->banks;
    // Only the banks count towards the global checksum, not the probe or the table read before.
    machine->link.runningSum = 0;
    banks.fullReadBank = 0;
    banks.fullReadBuilt = 0;
    // Bank 0 has to come from the cartridge, as BuildBuiltinBank refuses it. fullReadBank names
    // the bank being transferred, which LumoRom_ReadNextBank picks up.
    SetTransfer(machine, LumoRom_GetBankBuffer(machine, 0), 0, LUMO_ROM_BANK_BYTES);
    LumoLink_Request(machine, LUMO_REQUEST_READ_ROM);
    gLumoRunner.phase = LUMO_PHASE_READ_ROM;
    port_osViBlack(0);
    SetPalHorizontalScale(machine);
}

void LumoRom_ReadNextBank(LumoMachine* machine) {
    if (!ReadyForStep(machine)) {
        return;
    }
    LumoLinkState& link = machine->link;
    LumoBankSources& banks = machine->banks;
    const std::uint32_t bank = banks.fullReadBank;
    std::uint8_t* buffer = LumoRom_GetBankBuffer(machine, bank);
    // The link is idle, so the bank requested or built by the previous step is complete by now.
    machine->romLoaded[bank] = 1;
    if (banks.fullReadBuilt == 0 && buffer != nullptr && banks.bankMap != nullptr) {
        // Takes the sums from the bytes just read, before the patch, so that a later reload of
        // this bank can be checked against them. A built bank skips this: it has already passed
        // its sums and been patched.
        LumoRom_HalfBankSums(buffer, bank, banks.tableBank, banks.bankMap + LUMO_BANK_MAP_SUMS + 2 * bank);
        LumoLink_PatchBank(machine, bank, buffer);
    }

    const std::uint32_t count = BankCount(machine);
    if (bank != 1 && count >= 2) {
        // The order is bank 0, then from the last bank down to 1: a ROM of four banks is read as
        // 0, 3, 2, 1. Reaching bank 1 therefore ends the read.
        const std::uint32_t next = bank == 0 ? count - 1 : bank - 1;
        std::uint8_t* nextBuffer = LumoRom_GetBankBuffer(machine, next);
        std::uint32_t builtSum = 0;
        banks.fullReadBank = static_cast<std::uint16_t>(next);
        if (LumoRomDetail::BuildBuiltinBank(machine, nextBuffer, next, &builtSum)) {
            // A built bank does not cross the link, so its bytes are added here. The sum was taken
            // before the patch, as the global checksum needs.
            link.runningSum += builtSum;
            LumoLink_PatchBank(machine, next, nextBuffer);
            banks.fullReadBuilt = 1;
        } else {
            banks.fullReadBuilt = 0;
            // A failed build may have left bytes in the buffer; the transfer covers the whole bank
            // and overwrites them.
            SetTransfer(machine, nextBuffer, next * LUMO_ROM_BANK_BYTES, LUMO_ROM_BANK_BYTES);
            LumoLink_Request(machine, LUMO_REQUEST_READ_ROM);
        }
        return;
    }

    const std::uint16_t global = link.header.globalChecksum;
    // The checksum does not count its own two bytes, but the running sum does. With 0x1234 in the
    // header, a sum of 0x5127A less 0x12 and 0x34 is 0x51234, and its low 16 bits match.
    const auto read = static_cast<std::uint16_t>(link.runningSum - (global >> 8) - (global & 0xFF));
    if (read != global) {
        std::fprintf(stderr,
                     "[lumoemu] the cartridge's ROM does not match its checksum (0x%04X read, 0x%04X in its "
                     "header); clean its contacts and try again\n",
                     read, global);
        LumoRunner_End(LUMO_RESULT_CARTRIDGE);
        return;
    }
    SetColourModeFromHeader(machine);
    LumoBus_DescribeCartridge(machine, link.header.cartridgeType, link.header.romSizeCode,
                              link.header.ramSizeCode);
    LumoCpu_Reset(machine);
    const std::uint32_t ramSize = std::min(machine->ramSize, LUMO_CART_RAM_MAX);
    // With a gameId the first 0x600 bytes are left out of the read: 0x8000 bytes of RAM give start
    // 0x600 and length 0x7A00. The minimum keeps the unsigned length from wrapping when the RAM is
    // smaller than that.
    const std::uint32_t start = machine->gameId != 0 ? std::min(kProtectedRamStart, ramSize) : 0;
    SetTransfer(machine, machine->cartRam + start, start, ramSize - start);
    LumoLink_Request(machine, LUMO_REQUEST_READ_RAM);
    gLumoRunner.phase = LUMO_PHASE_READ_RAM;
}

void LumoRom_FinishFullRead(LumoMachine* machine) {
    if (!ReadyForStep(machine)) {
        return;
    }
    if ((machine->cartFlags & LUMO_CART_CLOCK) != 0) {
        if (LumoLink_ReadClock(machine) != 0) {
            std::fprintf(stderr, "[lumoemu] the cartridge's clock could not be read; the handheld ends\n");
            machine->link.present = 0;
            LumoRunner_End(LUMO_RESULT_CARTRIDGE);
            return;
        }
        // Notes the retrace count that belongs to this clock reading, before the clock is resumed.
        machine->clockReadRetrace = machine->retraceClock;
        LumoClock_Resume(machine);
    }
    LumoTower_DropSpeedLevel(machine);
    LumoLink_Request(machine, LUMO_REQUEST_POWER_OFF);
    LumoLink_WaitIdle(machine);
    if (machine->link.present == 0) {
        LumoRunner_End(LUMO_RESULT_CARTRIDGE);
        return;
    }
    // Marks all RAM banks as present, so a preload would not read them again over the contents in
    // use.
    std::memset(machine->ramLoaded, 1, sizeof machine->ramLoaded);
    machine->link.afterWriteCountdown = 1;
    LumoScreen_ClearFrames();
    SetPalHorizontalScale(machine);
    SetVerticalScale(machine);
    gLumoRunner.phase = LUMO_PHASE_RUN;
    if (machine->colourMode == 2) {
        // Mode 3 is what SetColourModeFromHeader later recognises as already set up. The change
        // comes before the second reset, which thus runs with the final mode.
        machine->colourMode = 3;
    }
    LumoCpu_Reset(machine);
}

// ---- The missing bank of the running step ----

int32_t LumoRom_FetchMissingBank(LumoMachine* machine) {
    // Returns 0 when nothing is wanted or the link is busy, 1 when the bank was built on the spot
    // and 2 when the data thread was asked for it.
    const std::uint32_t bank = machine->wantedBank;
    if (bank == 0 || machine->link.busy != 0) {
        return 0;
    }
    // The loader returns the bank number on success and 0 on failure; bank is not 0 here, so the
    // two cannot be confused. It has already checked and patched the bank, which leaves just the
    // flags to set.
    if (machine->gameId != 0 && LumoRom_LoadBuiltinBank(machine, machine->wantedBuffer, bank) == bank) {
        machine->romLoaded[bank] = 1;
        machine->wantedBank = 0;
        return 1;
    }
    LumoApu_SetPromptMode(1);
    // wantedBank is kept, since LumoRom_ServeFetchBank reads it and clears it once the bank is
    // loaded.
    LumoLink_Request(machine, LUMO_REQUEST_FETCH_BANK);
    return 2;
}

} // extern "C"
