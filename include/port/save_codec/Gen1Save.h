#pragma once

// The first-generation Lumetta battery save (32 KiB) and its JSON document, "zantrel-gen1-sav":
// the trainer, the species flags, the bag and PC items, the party and twelve boxes. The main area
// (0x2598..0x3522) is guarded by the complemented 8-bit sum at 0x3523; the boxes live in two banks
// of six at 0x4000 and 0x6000, each with a checksum of its own and one per box. The box being used
// is kept at 0x30C0, in the main area, and its bank slot only holds it once the game switches.
//
// Decoding never fails on the bytes. Encoding writes only the fields whose value differs between
// the decoded document and the edited one, so every byte nobody changed comes through, and then
// recomputes the checksums of what it touched. Names are 11 bytes in the Lumetta set; numbers are
// big-endian.

#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velodra_save::zantrel {

// A monster list: byte 0 the count, then the species list (the internal index of each entry, 0xFF
// after the last), the records and the two name areas of 11 bytes an entry.
struct Gen1ListLayout {
    std::size_t capacity;
    std::size_t recordSize; // 33 bytes of a stored monster, and in the party its level and stats
    std::size_t recordsOffset;
    std::size_t trainerNamesOffset;
    std::size_t nicknamesOffset;
    std::size_t totalSize;
};

inline constexpr Gen1ListLayout kGen1PartyLayout{6, 44, 8, 272, 338, 404};
inline constexpr Gen1ListLayout kGen1BoxLayout{20, 33, 22, 682, 902, 1122};

inline constexpr int kGen1BoxCount = 12;
inline constexpr std::size_t kGen1BoxRecordSize = 33;

// The description of a save: which edition the cartridge beside it is, by a word of its header
// title, with the English and German names of that edition.
struct Gen1EditionRow {
    std::string_view searchWord;
    std::string_view kind;
    std::string_view englishTitle;
    std::string_view germanTitle;
};

// Searched in this order: the first word the title holds names the edition.
inline constexpr std::array<Gen1EditionRow, 4> kGen1Editions = {{
    {"OST", "ostrel", "Zantrel Ostrel", "Zantrel Ostrell"},
    {"MORVIC", "morvic", "Zantrel Morvic", "Zantrel Morwik"},
    {"DALVINE", "dalvine", "Zantrel Dalvine", "Zantrel Dalwine"},
    {"PAVRIN", "pavrin", "Zantrel Pavrin", "Zantrel Pawrin"},
}};

// One image, for one decode or one encode.
class Gen1Save {
  public:
    // Takes the bytes over; anything but 32,768 of them fails with "a Lumetta Zantrel save is 32768
    // bytes, got N".
    explicit Gen1Save(Bytes bytes);

    // The main checksum is right.
    bool ChecksumValid() const;
    // Bit 7 of the box state: the banks hold real boxes.
    bool BoxesInitialised() const;
    // The low seven bits of the box state; 12 or more count as box 0.
    int CurrentBox() const;
    // Box n (0..11) as 1,122 bytes: the current box from 0x30C0, another from its bank slot once the
    // banks hold boxes, else an empty list. Another n is a caller's fault (std::out_of_range).
    Bytes ReadBox(int n) const;
    // The same bytes where they are, valid while the save lives and is not written to.
    std::span<const std::uint8_t> ViewBox(int n) const;

    // Writes every field whose value differs between the decoded document and the edited one, then
    // reseals the main area and the banks written to. On failure the image may be half written and
    // is to be dropped. The codec's messages ("int too big to convert", "the party needs at least one
    // Zantrel", "at most 6 Zantrel", "expected 12 entries, got N", ...), a FieldError naming the path
    // of a missing member or one of the wrong kind, the refusal of documents nested deeper than 64
    // levels, and the record and name codecs' errors pass through.
    void ApplyEdit(const velodra_save::Document& base, const velodra_save::Document& edited);
    // Box n from a list of monster objects, into its bank slot, and into 0x30C0 too when it is the
    // current box. Banks that hold no boxes yet are first filled with empty boxes.
    void WriteBox(int n, const velodra_save::Document& list);
    // The main checksum, and for each bank listed (0 or 1) its box checksums and its own.
    void Reseal(const std::vector<int>& banks);

    const Bytes& Image() const { return mImage; }
    // The image handed over, when the save is done with.
    Bytes TakeImage() && { return std::move(mImage); }
    // The banks (0, 1) written to since the last ApplyEdit began, in the order written, repeats kept.
    const std::vector<int>& TouchedBanks() const { return mTouchedBanks; }

  private:
    void Touch(int bank) { mTouchedBanks.push_back(bank); }

    Bytes mImage;
    std::vector<int> mTouchedBanks;
};

// The save as its document.
velodra_save::Document DecodeGen1Save(const Gen1Save& save);

// {"title", "kind", "lang"} of a save: lang "de" when either path names a German release, the
// edition from the cartridge's header title. Never fails: without a readable cartridge the title
// is "Zantrel (Lumetta)" and the kind empty.
velodra_save::Document DescribeGen1Save(const std::string& cartridgePath, const std::string& savePath);

// A copy of the image with the edits written and the checksums resealed; the image itself is never
// changed. Fails as Gen1Save::ApplyEdit does.
Bytes EncodeGen1Save(const Bytes& image, const velodra_save::Document& base,
                     const velodra_save::Document& edited);

// The list's monsters in order; an empty array for a count of 0 or above the capacity. The species
// list is not read. Fewer bytes than the layout's total size are a caller's fault
// (std::invalid_argument), for the encoder too.
velodra_save::Document DecodeGen1MonList(const Gen1ListLayout& layout, std::span<const std::uint8_t> list);
// The old list with the monsters written over it: count, species list, records (in the party with
// level and stats computed), and each name through its first terminator. What lies behind the
// written entries stays as it was.
Bytes EncodeGen1MonList(const Gen1ListLayout& layout, std::span<const std::uint8_t> oldList,
                        const velodra_save::Document& list);

// An item list of `capacity` pairs (2 x capacity + 2 bytes) as {"item", "quantity"} objects; empty
// when the count is above the capacity.
velodra_save::Document DecodeItemList(std::span<const std::uint8_t> list, std::size_t capacity);
// Count, pairs (quantities held to 1..99) and 0xFF; bytes behind stay. "there is room for N items
// at most" and "byte must be in range(0, 256)" for an item id.
void EncodeItemList(std::span<std::uint8_t> dst, const velodra_save::Document& items, std::size_t capacity);

// The species numbers (1..151) of a 19-byte flag field.
velodra_save::Document DecodeDexFlags(std::span<const std::uint8_t> flags);

// The elements of a list (array elements, object values, a single value, nothing for null) as
// integers, ascending, repeats kept.
std::vector<std::int64_t> ToSortedInts(const velodra_save::Document& list);
// The same elements as a set; values beyond 32 bits are held at its bounds, never wrapped.
std::set<std::int32_t> ToIntSet(const velodra_save::Document& list);
// The species of every monster object with a "species" member in the party and the boxes.
std::set<std::int32_t> CollectSpecies(const velodra_save::Document& document);

} // namespace velodra_save::zantrel
