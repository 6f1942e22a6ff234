#pragma once

// The second-generation save translation: a Japanese save (6-byte names, 9 boxes of 30, 42-byte
// mail) or a Korean one (11-byte names in the Korean set, 14 boxes of 20, 79-byte mail) shown to
// the game in the western layout (14 boxes of 20), and the game's writes folded back. Presented
// boxes 0-8 of a Japanese save hold the first 20 records of source boxes 0-8; presented boxes
// 9-13 hold the rest of two source boxes each (the last one of source box 8 alone).

#include "port/cartlink/RegionTranslation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A range the main data and its backup copy share.
struct BackupPiece {
    std::uint16_t main;
    std::uint16_t backup;
    std::uint16_t length;
    bool counted; // in the backup checksum
};

// Where the parts of one save layout lie; checksums are 16-bit byte sums stored low byte first.
struct Gen2SaveLayout {
    std::size_t checksumStart;
    std::size_t checksumEnd; // exclusive
    std::size_t checksumPlace;
    std::size_t checkByte1;
    std::size_t checkByte2;
    std::size_t currentBoxNumber;
    std::size_t boxNames;
    std::size_t party;
    std::size_t currentBox; // the working copy of the selected box
    int boxCount;
    int boxesInFirstBank; // at 0x4000; the rest at 0x6000
    std::size_t boxSlot;
    std::size_t lengthRecord;
    bool lengthInMillimetres; // else feet and inches
    int mailTextLength;
    int mailRecordSize;
    std::size_t singleByte;
    std::size_t threeBytes;

    std::size_t BoxOffset(int box) const;
    // Mail k (0..31); a mailbox count byte precedes mail 12 and another mail 22.
    std::size_t MailOffset(int k) const;
    std::size_t MailCountOffset(int which) const; // which 0 or 1
};

struct BlockCopy {
    std::size_t source;
    std::size_t western;
    std::size_t length;
};

struct NameField {
    std::size_t source;
    std::size_t western;
    int sourceWidth;
    int westernWidth;
    int limit;
};

struct Gen2LayoutTable {
    const Gen2SaveLayout* source;
    const Gen2SaveLayout* western;
    std::span<const BlockCopy> blockCopies;
    std::span<const NameField> nameFields;
};

struct Gen2RegionProfile {
    const Gen2LayoutTable* layouts;
    bool koreanText;
    int nameWidth;
    int boxCapacity;
    int boxNameWidth;
    std::span<const std::uint8_t> eggName;
    std::span<const std::uint8_t> defaultBoxPrefix;
    std::span<const BackupPiece> backupPieces;
    std::size_t backupChecksum; // 0: the backup has no checksum of its own
    std::size_t backupCheck1;   // 'c' there and 0x7F at backupCheck2; 0: no check bytes
    std::size_t backupCheck2;
};

// Kind 2 the Korean profile, 3 the Japanese Quartzel one, any other value the Japanese
// Aurix/Argolin one.
const Gen2RegionProfile& port_CartlinkGen2Profile(std::int32_t kind);

// One list entry: names are vectors of the layout's name width; boxes use the first 32 data bytes.
struct Gen2ListRecord {
    std::uint8_t listSpecies = 0; // 0xFD marks an egg
    std::array<std::uint8_t, 48> data{};
    std::vector<std::uint8_t> otName;
    std::vector<std::uint8_t> nickname;
};

// A list's records; none when its count byte is 0 or above the capacity.
std::vector<Gen2ListRecord> port_CartlinkParseGen2List(const std::uint8_t* list, int capacity, int dataSize,
                                                       int nameWidth);
// Writes count, species (0xFF after the last) and each record's data and names; unused places
// are left as they are.
void port_CartlinkWriteGen2List(std::uint8_t* list, const std::vector<Gen2ListRecord>& records, int capacity,
                                int dataSize, int nameWidth);

Gen2ListRecord port_CartlinkGen2RecordToWestern(const Gen2ListRecord& record,
                                                const Gen2RegionProfile& profile,
                                                Gen2TranslationState& state);
Gen2ListRecord port_CartlinkGen2RecordToSource(const Gen2ListRecord& record, const Gen2RegionProfile& profile,
                                               const Gen2TranslationState& state);
// A source name field of `width` bytes for the 11-byte western field.
std::vector<std::uint8_t> port_CartlinkWesternNameToSource(const Gen2RegionProfile& profile,
                                                           const std::uint8_t* field, std::size_t width);

// The species names of the second-generation handheld games, by species number minus 1: Japanese
// (5 bytes, Japanese set), Korean (10 bytes, Korean set) and western (10 bytes), each padded with
// 0x50. A row of zeros, or one past the end, is a species whose name is not known here.
using Gen2JapaneseSpeciesName = std::array<std::uint8_t, 5>;
using Gen2LongSpeciesName = std::array<std::uint8_t, 10>;
struct Gen2SpeciesNames {
    std::span<const Gen2JapaneseSpeciesName> japanese;
    std::span<const Gen2LongSpeciesName> korean;
    std::span<const Gen2LongSpeciesName> western;
};
inline constexpr std::size_t kGen2SpeciesNameRows = 251;
extern const std::array<Gen2JapaneseSpeciesName, kGen2SpeciesNameRows> kGen2JapaneseSpeciesNameRows;
extern const std::array<Gen2LongSpeciesName, kGen2SpeciesNameRows> kGen2KoreanSpeciesNameRows;
extern const std::array<Gen2LongSpeciesName, kGen2SpeciesNameRows> kGen2WesternSpeciesNameRows;

namespace Port {
// The tables in use: the built-in rows unless a test installed others.
const Gen2SpeciesNames& CartlinkGen2SpeciesNames();
// Null puts the built-in rows back (tests only).
void SetCartlinkGen2SpeciesNamesForTests(const Gen2SpeciesNames* names);
} // namespace Port
