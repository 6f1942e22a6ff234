/*
 * Emulates a cartridge's address space: ROM and RAM banking for mappers 1, 3 and 5, and the clock
 * behind mapper 3. Writes below 0x8000 set the enable, bank and latch state that accesses at
 * 0xA000-0xBFFF then go by. While a region view is on, non-raw RAM accesses go to a translated
 * image built on first use, and raw ones reach the stored bytes. Writes to that image set
 * presentedChanged and leave ram as it is.
 */
#include "port/cartlink/CartlinkPort.h"

#include "port/cartlink/Gen1Translation.h"

#include <algorithm>

namespace {

constexpr std::size_t kPresentedSize = 0x8000;

} // namespace

std::int64_t CartlinkPort::ClockValue() const {
    std::int64_t value = clockBase;
    // Time runs on from clockBase only while the clock is neither fixed nor halted by control bit
    // 0x40.
    if (clockFixed == 0 && (clockControl & 0x40) == 0) {
        value += Port::CartlinkNow() - clockBaseTime;
    }
    // A negative fixed value or a host clock set back would give negative registers.
    return std::max<std::int64_t>(value, 0);
}

void CartlinkPort::LatchClock() {
    // For 90061 seconds the registers become 1 s, 1 min, 1 h and day 1. The day count has nine
    // bits: day 300 gives 44 in register 3 and 1 in bit 0 of register 4.
    const std::int64_t value = ClockValue();
    const std::int64_t days = value / 86400;
    latchedClock[0] = static_cast<std::uint8_t>(value % 60);
    latchedClock[1] = static_cast<std::uint8_t>(value / 60 % 60);
    latchedClock[2] = static_cast<std::uint8_t>(value / 3600 % 24);
    latchedClock[3] = static_cast<std::uint8_t>(days & 0xFF);
    const std::uint8_t carry = days >= 512 ? 0x80 : (clockControl & 0x80);
    latchedClock[4] = static_cast<std::uint8_t>(carry | (clockControl & 0x40) | ((days >> 8) & 1));
}

void CartlinkPort::WriteClockRegister(int reg, std::uint8_t value) {
    // The time is taken before clockControl can change, so setting the halt bit freezes the clock
    // at the present moment. One field is then replaced and the whole value becomes the new base,
    // counted from now.
    const std::int64_t now = ClockValue();
    std::int64_t seconds = now % 60;
    std::int64_t minutes = now / 60 % 60;
    std::int64_t hours = now / 3600 % 24;
    std::int64_t days = now / 86400 % 512;
    switch (reg) {
    case 0:
        seconds = value % 60;
        break;
    case 1:
        minutes = value % 60;
        break;
    case 2:
        hours = value % 24;
        break;
    case 3:
        days = (days & 0x100) | value;
        break;
    case 4:
        clockControl = value & 0xC0;
        days = ((value & 1) << 8) | (days & 0xFF);
        break;
    default:
        return;
    }
    clockBase = hours * 3600 + days * 86400 + minutes * 60 + seconds;
    clockBaseTime = Port::CartlinkNow();
}

std::size_t CartlinkPort::RamOffset(std::uint32_t address) const {
    // Bank 2 at 0xA123 gives 0x4123, which wraps to 0x0123 in an 8 KiB RAM. The RAM must not be
    // empty, as its size is the divisor.
    return ((static_cast<std::size_t>(ramBank) << 13) | (address - 0xA000)) % ram.size();
}

std::uint8_t CartlinkPort::ReadByte(std::uint32_t address, bool raw) {
    if (address < 0x4000) {
        return rom[address % rom.size()];
    }
    if (address < 0x8000) {
        // ROM bank 3 at 0x4010 reads offset 0xC010, wrapped to the ROM size; rom must not be
        // empty.
        const std::size_t at = static_cast<std::size_t>(romBank) * 0x4000 + (address - 0x4000);
        return rom[at % rom.size()];
    }
    if (address < 0xA000 || address >= 0xC000) {
        return 0xFF;
    }
    // Reads return the latched copy, not the running time, so the registers stay consistent with
    // one another until the next latch.
    if (mapper == 3 && ramEnabled != 0 && registerSelect >= 8) {
        return registerSelect <= 12 ? latchedClock[static_cast<std::size_t>(registerSelect - 8)] : 0xFF;
    }
    if (ramEnabled == 0 || ram.empty()) {
        return 0xFF;
    }
    const std::size_t offset = RamOffset(address);
    if (regionView != 0 && !raw) {
        BuildPresentedImage();
        return presented[offset % presented.size()];
    }
    return ram[offset];
}

bool CartlinkPort::WriteRam(std::uint32_t address, std::uint8_t value, bool raw) {
    if (ramEnabled == 0 || ram.empty()) {
        return false;
    }
    const std::size_t offset = RamOffset(address);
    if (regionView != 0 && !raw) {
        // The image must exist before the write, or a later build would wipe the new byte.
        BuildPresentedImage();
        presented[offset % presented.size()] = value;
        presentedChanged = 1;
        return true;
    }
    if (regionView != 0) {
        // A raw write changes the source of the image, so the next non-raw access has to build it
        // again.
        presentedBuilt = 0;
    }
    if (ram[offset] != value) {
        ram[offset] = value;
        dirty = 1;
    }
    return true;
}

bool CartlinkPort::WriteByte(std::uint32_t address, std::uint8_t value, bool raw) {
    if ((address >= 0x8000 && address < 0xA000) || address >= 0xC000) {
        return false;
    }
    if (address < 0x2000) {
        ramEnabled = (value & 0x0F) == 0x0A ? 1 : 0;
        return false;
    }
    if (address >= 0xA000) {
        if (mapper == 3 && registerSelect > 12) {
            return false;
        }
        if (mapper == 3 && registerSelect >= 8 && ramEnabled != 0) {
            WriteClockRegister(registerSelect - 8, value);
            return false;
        }
        return WriteRam(address, value, raw);
    }
    switch (mapper) {
    case 1:
        if (address < 0x4000) {
            // The zero test looks at the low five bits alone: with upper bits 0x40, writing 0
            // selects bank 0x41, not 0x40.
            const int low = (value & 0x1F) == 0 ? 1 : (value & 0x1F);
            romBank = (romBank & 0x60) | low;
        } else if (address < 0x6000) {
            if (bankingMode == 1) {
                ramBank = value & 3;
            } else {
                romBank = (romBank & 0x1F) | ((value << 5) & 0x60);
            }
        } else {
            bankingMode = value & 1;
        }
        break;
    case 3:
        if (address < 0x4000) {
            romBank = (value & 0x7F) == 0 ? 1 : (value & 0x7F);
        } else if (address < 0x6000) {
            // The full value also goes to registerSelect, where 8 to 12 pick a clock register in
            // place of RAM.
            ramBank = ram.size() > 0x8000 ? (value & 7) : (value & 3);
            registerSelect = value;
        } else {
            // Only a 0 followed directly by a 1 latches the clock.
            if (value == 1 && lastLatchWrite == 0) {
                LatchClock();
            }
            lastLatchWrite = value;
        }
        break;
    case 5:
        if (address < 0x3000) {
            // The bank number has nine bits written in two parts, and bank 0 is not replaced by 1
            // here.
            romBank = (romBank & 0x100) | value;
        } else if (address < 0x4000) {
            romBank = (romBank & 0xFF) | ((value & 1) << 8);
        } else if (address < 0x6000) {
            ramBank = value & 0x0F;
        }
        break;
    default:
        break;
    }
    return false;
}

void CartlinkPort::BuildPresentedImage() {
    if (regionView == 0 || presentedBuilt != 0) {
        return;
    }
    presented.assign(kPresentedSize, 0);
    const Port::CartlinkRegionCalls& region = Port::CartlinkRegion();
    if (regionKind != 0) {
        region.buildBoxList(regionKind, ram, presented, secondGenState);
    } else {
        region.buildGen1Image(ram, presented, firstGenState);
        // The game's own checksum tests must see the validity the stored save has.
        if (ram.size() >= kPresentedSize && presented.size() >= kPresentedSize) {
            const Gen1SaveLayout& stored = kGen1JapaneseLayout;
            const Gen1SaveLayout& shown = kGen1WesternLayout;
            if (!port_CartlinkGen1ChecksumHolds(
                    ram, stored.playerName, stored.mainChecksum - stored.playerName, stored.mainChecksum)) {
                // The builder has just sealed the image, so the complement of its checksum is
                // certain to fail.
                presented[shown.mainChecksum] = static_cast<std::uint8_t>(~presented[shown.mainChecksum]);
            }
            for (int bank = 0; bank < 2 && (ram[stored.currentBoxNumber] & 0x80) != 0; ++bank) {
                const std::size_t start = Gen1SaveLayout::BankStart(bank);
                const std::size_t total = stored.BankChecksum(bank);
                if (!port_CartlinkGen1ChecksumHolds(ram, start, total - start, total)) {
                    presented[shown.BankChecksum(bank)] =
                        static_cast<std::uint8_t>(~presented[shown.BankChecksum(bank)]);
                }
            }
        }
    }
    // Set last, and cleared by raw writes; while it is set, the game's edits in the image are
    // kept.
    presentedBuilt = 1;
}
