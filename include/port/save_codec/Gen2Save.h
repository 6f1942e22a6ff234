#pragma once

// The second-generation Lumetta battery save (32 KiB) of Aurix, Argolin and Quartzel and its JSON
// document, "zantrel-gen2-sav": the trainer, the species flags, four item lists, the TM/HM
// quantities, the party and 14 boxes. Quartzel keeps its fields at other offsets than Aurix and
// Argolin, and nothing in the image tells the editions apart, so the caller says which it is (the
// cartridge's header does, through Gen2RomEdition). The main area from 0x2009 on is guarded by a
// little-endian 16-bit sum and mirrored into a backup made of segments with a checksum of its own;
// the boxes live in two banks of seven that no checksum covers, and the box in use is kept in an
// area of its own.
//
// Decoding never fails on the bytes. Encoding writes only the fields whose value differs between the
// decoded document and the edited one, so every byte nobody changed comes through, and then reseals
// the checksum and the backup. Names are 11 bytes in the Lumetta set; numbers are big-endian unless
// said otherwise.

#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace velodra_save::zantrel {

// A range of the main area and where the backup keeps its copy.
struct Gen2BackupSegment {
    std::size_t source;
    std::size_t end; // exclusive
    std::size_t destination;
};

// Where one edition keeps what the document describes.
struct Gen2Layout {
    std::size_t trainerId;
    std::size_t playerName;
    std::size_t rivalName;
    std::size_t hours; // u16
    std::size_t minutes;
    std::size_t seconds;
    std::size_t money;  // u24
    std::size_t badges; // two bytes read as one little-endian u16
    std::size_t tmhm;
    std::size_t bag;
    std::size_t keyItems;
    std::size_t balls;
    std::size_t pcItems;
    std::size_t currentBoxNumber;
    std::size_t party;
    std::size_t owned;
    std::size_t seen;
    std::size_t currentBox; // the 1,102 bytes of the box in use
    std::size_t checksum;   // little-endian; the check byte 127 lies two bytes behind it
    std::size_t mainEnd;    // the first byte the checksum no longer sums
    std::span<const Gen2BackupSegment> backup;
    std::size_t backupChecksum;
    std::size_t backupCheck1; // 99 and 127 when the backup exists
    std::size_t backupCheck2;
};

inline constexpr std::array<Gen2BackupSegment, 1> kGen2QuartzelBackup = {{{0x2009, 0x2B83, 0x1209}}};
inline constexpr std::array<Gen2BackupSegment, 5> kGen2AurixArgolinBackup = {{
    {0x2009, 0x222F, 0x15C7},
    {0x222F, 0x23D9, 0x3D96},
    {0x23D9, 0x2856, 0x0C6B},
    {0x2856, 0x288A, 0x7E39},
    {0x288A, 0x2D69, 0x10E8},
}};

inline constexpr Gen2Layout kGen2QuartzelLayout{
    0x2009, 0x200B, 0x2021, 0x2052, 0x2054, 0x2055, 0x23DC,
    0x23E5, 0x23E7, 0x2420, 0x244A, 0x2465, 0x247F, 0x2700,
    0x2865, 0x2A27, 0x2A47, 0x2D10, 0x2D0D, 0x2B83, kGen2QuartzelBackup,
    0x1F0D, 0x1208, 0x1F0F};
inline constexpr Gen2Layout kGen2AurixArgolinLayout{
    0x2009, 0x200B, 0x2021, 0x2053, 0x2055, 0x2056, 0x23DB,
    0x23E4, 0x23E6, 0x241F, 0x2449, 0x2464, 0x247E, 0x2724,
    0x288A, 0x2A4C, 0x2A6C, 0x2D6C, 0x2D69, 0x2D69, kGen2AurixArgolinBackup,
    0x7E6D, 0x7E38, 0x7E6F};

// Shared by every edition.
inline constexpr std::size_t kGen2MainStart = 0x2009;
inline constexpr std::size_t kGen2MainCheck = 0x2008;
inline constexpr std::uint8_t kGen2CheckByte1 = 99;
inline constexpr std::uint8_t kGen2CheckByte2 = 127;
inline constexpr int kGen2BoxCount = 14;
inline constexpr std::size_t kGen2FlagBytes = 32;
inline constexpr std::size_t kGen2BagCapacity = 20;
inline constexpr std::size_t kGen2KeyItemCapacity = 25;
inline constexpr std::size_t kGen2BallCapacity = 12;
inline constexpr std::size_t kGen2PcItemCapacity = 50;

// Box n (0..13): seven slots 0x450 apart from 0x4000, then seven from 0x6000.
constexpr std::size_t Gen2BankSlot(int n) {
    const auto box = static_cast<std::size_t>(n);
    return (box < 7 ? 0x4000 : 0x6000) + box % 7 * 0x450;
}

// One image, for one decode or one encode.
class Gen2Save {
  public:
    // Takes the bytes over; anything but 32,768 of them fails with "a Aurix/Argolin/Quartzel save is
    // 32768 bytes, got N". `quartzel` chooses the layout.
    Gen2Save(Bytes bytes, bool quartzel);

    bool Quartzel() const { return mQuartzel; }
    const Gen2Layout& Layout() const { return mQuartzel ? kGen2QuartzelLayout : kGen2AurixArgolinLayout; }

    // Both main check bytes hold and the checksum is the main area's sum. The backup is not tested.
    bool ChecksumValid() const;
    // Both backup check bytes hold.
    bool BackupExists() const;
    // The box number byte; 14 or more count as box 0.
    int CurrentBox() const;
    // Box n (0..13) as 1,102 bytes: the current box from its own area, another from its bank slot.
    // Another n is a caller's fault (std::out_of_range).
    std::span<const std::uint8_t> Box(int n) const;

    // Writes every field whose value differs between the decoded document and the edited one, then
    // reseals. On failure the image may be half written and is to be dropped. Fails with the codec's
    // messages ("the party needs at least one Zantrel", "there is room for N items at most", "expected
    // N entries, got M", ...), the list and name codecs' errors, a FieldError naming the path of a
    // missing member or one of the wrong kind, and the nesting refusal of documents deeper than 64
    // levels.
    Gen2Save& ApplyEdit(const velodra_save::Document& unedited, const velodra_save::Document& edited);
    // The main checksum, and while the backup exists every backup segment and its checksum. The check
    // bytes are never written.
    void Reseal();

    const Bytes& Image() const { return mImage; }

  private:
    Bytes mImage;
    bool mQuartzel;
};

// The save as its document.
velodra_save::Document DecodeGen2Save(const Gen2Save& save);

// "quartzel", "aurix" or "argolin" from the title of the cartridge file at `path`, or "" for a file
// that is missing, shorter than its header, or of a Japanese or Korean release. Never fails.
std::string Gen2RomEdition(const std::string& path);

// An item list of `capacity` entries ({"item", "quantity"}, a key item's quantity 1); empty when
// the count is above the capacity. Fewer bytes than the list holds are a caller's fault
// (std::invalid_argument), for the encoder too.
velodra_save::Document DecodeGen2ItemList(std::span<const std::uint8_t> list, std::size_t capacity,
                                          bool withQuantities);
// Count, entries (items held to 1..255, quantities to 1..99) and 0xFF; bytes behind stay. Fails with
// "there is room for N items at most" and a FieldError for a missing member or one of the wrong kind.
void EncodeGen2ItemList(std::span<std::uint8_t> list, const velodra_save::Document& items,
                        std::size_t capacity, bool withQuantities);

// The species numbers (1..251) of a 32-byte flag field.
velodra_save::Document DecodeGen2DexFlags(std::span<const std::uint8_t> flags);

// The elements of a value (array elements, object values, a single value, nothing for null), each
// as an integer (0 where it is none), held at the 32-bit bounds.
std::set<std::int32_t> Gen2IntSet(const velodra_save::Document& value);
// The species of every monster that is no egg in the party and the boxes.
std::set<std::int32_t> CollectGen2Species(const velodra_save::Document& document);
void AddGen2ListSpecies(std::set<std::int32_t>& species, const velodra_save::Document& list);

} // namespace velodra_save::zantrel
