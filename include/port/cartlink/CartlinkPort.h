#pragma once

// One controller port's emulated Cartlink: the cartridge's ROM, battery RAM, bank-switching chip
// (types 0, 1, 3 and 5) and clock. The methods take no lock: the adapter holds its lock around
// every use.

#include "port/cartlink/RegionTranslation.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CartlinkPort {
    std::uint8_t loaded = 0;
    std::uint8_t powered = 0;
    std::vector<std::uint8_t> rom;
    std::vector<std::uint8_t> ram;
    std::string savePath;
    std::int32_t mapper = 0;
    std::uint8_t ramEnabled = 0;
    std::int32_t romBank = 0;
    std::int32_t ramBank = 0;
    std::int32_t bankingMode = 0;
    std::uint8_t dirty = 0;
    // While set, writes into the battery RAM wait for the batch's end to reach the save file.
    std::uint8_t batchOpen = 0;
    std::int32_t registerSelect = 0;
    std::array<std::uint8_t, 5> latchedClock{}; // seconds, minutes, hours, day low, day high
    std::uint8_t lastLatchWrite = 0;
    std::int64_t clockBase = 0;
    std::int64_t clockBaseTime = 0;
    std::uint8_t clockFixed = 0;
    std::uint8_t clockControl = 0; // bit 6 halt, bit 7 day carry
    std::uint8_t regionView = 0;
    std::int32_t regionKind = 0;
    std::vector<std::uint8_t> presented;
    std::uint8_t presentedBuilt = 0;
    std::uint8_t presentedChanged = 0;
    Gen1TranslationState firstGenState;
    Gen2TranslationState secondGenState;

    // Bytes of the save file beyond the RAM: kept and written after the RAM, never dropped.
    std::vector<std::uint8_t> saveTail;
    // "<save>.mobile" exists but could not be read: it is never written over in this run.
    std::uint8_t mobileUnreadable = 0;
    // The mobile file was looked at in this run (by a load, or by the first save).
    std::uint8_t mobileChecked = 0;

    // Addresses above 0xFFFF are accepted: they read 0xFF and ignore writes. A write answers true
    // when it reached the battery RAM (or the presented image of it), changed or not.
    std::uint8_t ReadByte(std::uint32_t address, bool raw);
    bool WriteByte(std::uint32_t address, std::uint8_t value, bool raw);
    void BuildPresentedImage();
    void LatchClock();
    void WriteClockRegister(int reg, std::uint8_t value);
    // The running clock in seconds (never below 0).
    std::int64_t ClockValue() const;

  private:
    std::size_t RamOffset(std::uint32_t address) const;
    bool WriteRam(std::uint32_t address, std::uint8_t value, bool raw);
};

// The battery write-back: the RAM (and the save's bytes beyond it) to savePath atomically when
// it changed since the last successful write. False when it was due and could not be written: the
// port stays dirty, and the failure is recorded for the player.
bool port_CartlinkSaveBattery(CartlinkPort& port);

namespace Port {
// Seconds since the epoch on the clock the cartridges run on.
std::int64_t CartlinkNow();
} // namespace Port
