#pragma once

// The first-generation save translation: a Japanese save (6-byte names, 8 boxes of 30) shown to
// the game in the western layout (11-byte names, 12 boxes of 20), and the game's writes folded
// back. Presented boxes 0-7 hold the first 20 records of source boxes 0-7; presented boxes 8-11
// hold the last 10 of two source boxes each.

#include "port/cartlink/RegionTranslation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Where the parts of one save layout lie.
struct Gen1SaveLayout {
    int nameLength;
    int boxCapacity;
    int boxesPerBank;
    std::size_t playerName;
    std::size_t rivalName;
    std::size_t dayCare;
    std::size_t party;
    std::size_t currentBox; // the working copy of the selected box
    std::size_t currentBoxNumber;
    std::size_t mainChecksum;

    std::size_t BoxSize() const;
    std::size_t BoxOffset(int box) const;
    // Bank 0 is cartridge RAM bank 2, bank 1 is bank 3: its boxes, then their total, then one
    // checksum per box.
    static std::size_t BankStart(int bank);
    std::size_t BankChecksum(int bank) const;
};

extern const Gen1SaveLayout kGen1JapaneseLayout;
extern const Gen1SaveLayout kGen1WesternLayout;

// One list entry in working form; a Japanese name fills the first 6 bytes of its field, boxes and
// the day-care the first 33 data bytes.
struct Gen1ListRecord {
    std::uint8_t listSpecies = 0;
    std::array<std::uint8_t, 44> data{};
    std::array<std::uint8_t, 11> otName{};
    std::array<std::uint8_t, 11> nickname{};
};

// A list's records; none when its count byte is 0 or above the capacity.
std::vector<Gen1ListRecord> port_CartlinkParseGen1List(const std::uint8_t* list, int capacity, int dataSize,
                                                       int nameLength);
// Writes count, species (0xFF after the last) and each record's data and names; unused places
// are left as they are.
void port_CartlinkWriteGen1List(std::uint8_t* list, const std::vector<Gen1ListRecord>& records, int capacity,
                                int dataSize, int nameLength);

Gen1ListRecord port_CartlinkGen1RecordToWestern(const Gen1ListRecord& record, Gen1TranslationState& state);
Gen1ListRecord port_CartlinkGen1RecordToJapanese(const Gen1ListRecord& record,
                                                 const Gen1TranslationState& state);

// Main, bank and per-box checksums of a 32 KiB image in the layout.
void port_CartlinkGen1Checksums(LumoBytes& image, const Gen1SaveLayout& layout);
// True when the stored byte is the complement of the byte sum of [first, first + count).
bool port_CartlinkGen1ChecksumHolds(const LumoBytes& image, std::size_t first, std::size_t count,
                                    std::size_t stored);

// The species names of the first-generation handheld games, by internal species number minus 1:
// Japanese (5 bytes) and western (10 bytes), each padded with 0x50. A row of zeros, or one past
// the end, is a species whose name is not known here.
using Gen1JapaneseSpeciesName = std::array<std::uint8_t, 5>;
using Gen1WesternSpeciesName = std::array<std::uint8_t, 10>;
struct Gen1SpeciesNames {
    std::span<const Gen1JapaneseSpeciesName> japanese;
    std::span<const Gen1WesternSpeciesName> western;
};
inline constexpr std::size_t kGen1SpeciesNameRows = 190;
extern const std::array<Gen1JapaneseSpeciesName, kGen1SpeciesNameRows> kGen1JapaneseSpeciesNameRows;
extern const std::array<Gen1WesternSpeciesName, kGen1SpeciesNameRows> kGen1WesternSpeciesNameRows;

namespace Port {
// The tables in use: the built-in rows unless a test installed others.
const Gen1SpeciesNames& CartlinkGen1SpeciesNames();
// Null puts the built-in rows back (tests only).
void SetCartlinkGen1SpeciesNamesForTests(const Gen1SpeciesNames* names);
} // namespace Port
