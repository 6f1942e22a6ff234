// The first-generation save translation.
//
//   Layouts, lists and checksums
//   Species names
//   Records both ways (names from the origins first)
//   Building the presented image
//   Folding the game's writes back

#include "port/cartlink/Gen1Translation.h"

#include "HandheldLists.h"

#include "port/cartlink/HandheldText.h"
#include "port/cartlink/RecordOrigins.h"

#include <algorithm>
#include <atomic>

// ---- Layouts, lists and checksums ----

const Gen1SaveLayout kGen1JapaneseLayout = {6, 30, 4, 0x2598, 0x25F1, 0x2CA7, 0x2ED5, 0x302D, 0x2842, 0x3594};
// Each box takes 1122 bytes here against 1382 in the Japanese layout, so six boxes (6732 bytes) or
// four (5528 bytes) fit in an 8 KiB bank with their checksums.
const Gen1SaveLayout kGen1WesternLayout = {11, 20, 6, 0x2598, 0x25F6, 0x2CF4, 0x2F2C, 0x30C0, 0x284C, 0x3523};

namespace {

constexpr std::size_t kImageSize = 0x8000;
constexpr std::size_t kBankStart[2] = {0x4000, 0x6000};
constexpr int kBoxDataSize = 33;
constexpr int kPartyDataSize = 44;
constexpr int kPartyCapacity = 6;
constexpr int kSourceBoxes = 8;
constexpr int kPresentedBoxes = 12;
constexpr int kSourceNameLength = 6;
constexpr std::uint8_t kEnd = 0x50;

// The ranges both layouts share, in the same order both ways.
struct BlockCopy {
    // The gaps between blocks are where the layouts differ in size. For example, the first block
    // ends at 0x2598, the player name takes 6 or 11 bytes, and the next block starts at 0x259E or
    // 0x25A3.
    std::size_t japanese;
    std::size_t western;
    std::size_t length;
};
constexpr BlockCopy kBlockCopies[] = {
    {0x0000, 0x0000, 9624}, {0x259E, 0x25A3, 83},  {0x25F7, 0x2601, 1330},
    {0x2CA0, 0x2CED, 7},    {0x2CD5, 0x2D2C, 512}, {0x3593, 0x3522, 1},
};

// The sum wraps at 256, as the save's one-byte checksums need.
std::uint8_t ByteSum(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    }
    return sum;
}

// Stores the complement of the sum, so that sum and checksum together have all bits set: a sum of
// 0x37 is stored as 0xC8. The stored byte must lie outside the summed range, or writing it would
// change the sum.
void Seal(LumoBytes& image, std::size_t first, std::size_t count, std::size_t stored) {
    image[stored] = static_cast<std::uint8_t>(~ByteSum(&image[first], count));
}

// The main range runs from the player name up to the byte before the checksum, so any change to
// names, day-care, party or current box needs this again afterwards.
void SealMain(LumoBytes& image, const Gen1SaveLayout& layout) {
    Seal(image, layout.playerName, layout.mainChecksum - layout.playerName, layout.mainChecksum);
}

std::size_t BankBytes(const Gen1SaveLayout& layout) {
    return static_cast<std::size_t>(layout.boxesPerBank) * layout.BoxSize();
}

} // namespace

std::size_t Gen1SaveLayout::BoxSize() const {
    // Each record takes one species list byte, 33 data bytes and two names; two more bytes belong
    // to the list as a whole. That gives 30 * 46 + 2 = 1382 for Japanese boxes and 20 * 56 + 2 =
    // 1122 for western ones.
    return static_cast<std::size_t>(boxCapacity) * static_cast<std::size_t>(34 + 2 * nameLength) + 2;
}

std::size_t Gen1SaveLayout::BoxOffset(int box) const {
    // Boxes count from 0 across both banks. Western box 7 is the second one in bank 1, at 0x6000 +
    // 1122 = 0x6462; Japanese box 5 is also second there, at 0x6000 + 1382 = 0x6566.
    const int bank = box < boxesPerBank ? 0 : 1;
    return kBankStart[bank] + static_cast<std::size_t>(box - bank * boxesPerBank) * BoxSize();
}

std::size_t Gen1SaveLayout::BankStart(int bank) {
    return kBankStart[bank];
}

std::size_t Gen1SaveLayout::BankChecksum(int bank) const {
    // The bank's total checksum comes straight after its last box: 0x5598 for Japanese bank 0 and
    // 0x5A4C for the western one.
    return kBankStart[bank] + BankBytes(*this);
}

namespace {

Port::Detail::HandheldListShape ShapeOf(int capacity, int dataSize, int nameLength) {
    return {static_cast<std::size_t>(capacity), static_cast<std::size_t>(dataSize),
            static_cast<std::size_t>(nameLength)};
}

} // namespace

std::vector<Gen1ListRecord> port_CartlinkParseGen1List(const std::uint8_t* list, int capacity, int dataSize,
                                                       int nameLength) {
    return Port::Detail::ParseHandheldList(list, ShapeOf(capacity, dataSize, nameLength), Gen1ListRecord{});
}

void port_CartlinkWriteGen1List(std::uint8_t* list, const std::vector<Gen1ListRecord>& records, int capacity,
                                int dataSize, int nameLength) {
    Port::Detail::WriteHandheldList(list, records, ShapeOf(capacity, dataSize, nameLength));
}

bool port_CartlinkGen1ChecksumHolds(const LumoBytes& image, std::size_t first, std::size_t count,
                                    std::size_t stored) {
    // Sum and stored byte must be exact complements. No size is checked here, so callers make sure
    // first that the image is long enough.
    return (ByteSum(&image[first], count) ^ image[stored]) == 0xFF;
}

void port_CartlinkGen1Checksums(LumoBytes& image, const Gen1SaveLayout& layout) {
    if (image.size() < kImageSize) {
        return;
    }
    SealMain(image, layout);
    const std::size_t boxSize = layout.BoxSize();
    for (int bank = 0; bank < 2; ++bank) {
        const std::size_t total = layout.BankChecksum(bank);
        // The total covers just the boxes, not the single box checksums that follow it, so the two
        // kinds can be sealed in either order.
        Seal(image, kBankStart[bank], BankBytes(layout), total);
        for (int box = 0; box < layout.boxesPerBank; ++box) {
            Seal(image, kBankStart[bank] + static_cast<std::size_t>(box) * boxSize, boxSize,
                 total + 1 + static_cast<std::size_t>(box));
        }
    }
}

// ---- Species names ----

namespace {

const Gen1SpeciesNames kBuiltInSpeciesNames = {kGen1JapaneseSpeciesNameRows, kGen1WesternSpeciesNameRows};
// Held as an atomic pointer so that a test can swap the whole set of tables while lookups see
// either the old set or the new one.
std::atomic<const Gen1SpeciesNames*> sSpeciesNames{&kBuiltInSpeciesNames};

const Gen1JapaneseSpeciesName* JapaneseSpeciesName(int species) {
    return Port::Detail::SpeciesNameRow(Port::CartlinkGen1SpeciesNames().japanese, species,
                                        kGen1SpeciesNameRows);
}

const Gen1WesternSpeciesName* WesternSpeciesName(int species) {
    return Port::Detail::SpeciesNameRow(Port::CartlinkGen1SpeciesNames().western, species,
                                        kGen1SpeciesNameRows);
}

// The nickname is the species name: the same bytes up to the name's 0x50, then 0x50.
bool IsSpeciesName(const std::array<std::uint8_t, 11>& nickname, const Gen1JapaneseSpeciesName& name) {
    // Bytes after the end mark are not compared, so leftovers in a short nickname do not matter.
    // The mark itself must be there: a nickname that merely starts with the species name is not a
    // match.
    const auto end = std::find(name.begin(), name.end(), kEnd);
    const std::size_t length = static_cast<std::size_t>(end - name.begin());
    return std::equal(name.begin(), end, nickname.begin()) && nickname[length] == kEnd;
}

} // namespace

namespace Port {

const Gen1SpeciesNames& CartlinkGen1SpeciesNames() {
    return *sSpeciesNames.load();
}

void SetCartlinkGen1SpeciesNamesForTests(const Gen1SpeciesNames* names) {
    // Only the pointer is kept, so the caller's tables must outlive their use; null brings back
    // the built-in ones.
    sSpeciesNames.store(names != nullptr ? names : &kBuiltInSpeciesNames);
}

} // namespace Port

// ---- Records both ways (names from the origins first) ----

namespace {

// The key is made from the western form in both directions. A record read back from the presented
// image therefore yields the key under which its Japanese names were stored; a key from the
// Japanese form would not match.
std::string KeyOf(const Gen1ListRecord& western) {
    return port_CartlinkRecordKey(1, western.data.data(), western.nickname.data(), western.otName.data());
}

// The kana of "SEIYOU" ("western"), the OT name of a record the game made itself.
const std::array<std::uint8_t, 11>& WesternOtKana() {
    static const std::array<std::uint8_t, 11> sName = [] {
        std::array<std::uint8_t, 11> name{};
        // Only the first six bytes reach a Japanese save, so filling those with end marks first
        // closes the name wherever the kana stop.
        std::fill_n(name.begin(), kSourceNameLength, kEnd);
        const std::vector<std::uint8_t> kana = port_CartlinkLatinToKana("SEIYOU", 5);
        std::copy(kana.begin(), kana.end(), name.begin());
        return name;
    }();
    return sName;
}

} // namespace

Gen1ListRecord port_CartlinkGen1RecordToWestern(const Gen1ListRecord& record, Gen1TranslationState& state) {
    Gen1ListRecord western = record;
    const int species = record.data[0];
    const Gen1JapaneseSpeciesName* japaneseName = JapaneseSpeciesName(species);
    const Gen1WesternSpeciesName* westernName = WesternSpeciesName(species);
    // A record that still carries its Japanese species name gets the western species name, not a
    // romanised spelling, so that it does not look nicknamed. With either table row missing, the
    // name is romanised like any other.
    if (japaneseName != nullptr && westernName != nullptr && IsSpeciesName(record.nickname, *japaneseName)) {
        std::copy(westernName->begin(), westernName->end(), western.nickname.begin());
        western.nickname[10] = kEnd;
    } else {
        western.nickname = port_CartlinkRomanizeName(record.nickname.data(), 10);
    }
    western.otName = port_CartlinkRomanizeName(record.otName.data(), 7);

    // Both names must be translated before the key is made, as it covers them.
    const std::string key = KeyOf(western);
    std::array<std::uint8_t, 12> origin{};
    // The origin holds the six nickname bytes and then the six OT name bytes, just as stored. If
    // two records share a key, the later one's names replace the earlier one's in the state.
    std::copy_n(record.nickname.begin(), kSourceNameLength, origin.begin());
    std::copy_n(record.otName.begin(), kSourceNameLength, origin.begin() + kSourceNameLength);
    state.recordOrigins[key] = origin;
    // The state starts empty at each build of the image, so the names are registered outside it
    // too, where port_CartlinkGen1RecordToJapanese looks when the state has no match.
    port_CartlinkRegisterOrigin("1" + key, 1, {origin.begin(), origin.begin() + kSourceNameLength},
                                {origin.begin() + kSourceNameLength, origin.end()});
    return western;
}

// Finds the Japanese names in three steps: the state of this image, then the shared register, then
// names made up for a record with no known origin. The data bytes go across unchanged in each
// case.
Gen1ListRecord port_CartlinkGen1RecordToJapanese(const Gen1ListRecord& record,
                                                 const Gen1TranslationState& state) {
    Gen1ListRecord japanese;
    japanese.listSpecies = record.listSpecies;
    japanese.data = record.data;
    std::fill_n(japanese.nickname.begin(), kSourceNameLength, kEnd);
    std::fill_n(japanese.otName.begin(), kSourceNameLength, kEnd);

    const std::string key = KeyOf(record);
    if (const auto found = state.recordOrigins.find(key); found != state.recordOrigins.end()) {
        std::copy_n(found->second.begin(), kSourceNameLength, japanese.nickname.begin());
        std::copy_n(found->second.begin() + kSourceNameLength, kSourceNameLength, japanese.otName.begin());
        return japanese;
    }
    const RecordOrigin origin = port_CartlinkLookupOrigin("1" + key);
    // An origin counts only if it is of kind 1 and both names are exactly six bytes long;
    // otherwise the record is treated as one without an origin.
    if (origin.kind == 1 && origin.nickname.size() == kSourceNameLength &&
        origin.otName.size() == kSourceNameLength) {
        std::copy(origin.nickname.begin(), origin.nickname.end(), japanese.nickname.begin());
        std::copy(origin.otName.begin(), origin.otName.end(), japanese.otName.begin());
        return japanese;
    }
    // A record the game made: its species name (spelled from the western name when that is not
    // known here) and "western" as its trainer.
    if (const Gen1JapaneseSpeciesName* name = JapaneseSpeciesName(record.data[0])) {
        std::copy(name->begin(), name->end(), japanese.nickname.begin());
    } else {
        const std::array<std::uint8_t, 6> kana = port_CartlinkWesternNameToKana(record.nickname.data());
        std::copy(kana.begin(), kana.end(), japanese.nickname.begin());
    }
    japanese.otName = WesternOtKana();
    return japanese;
}

// ---- Building the presented image ----

namespace {

// The day-care: in-use byte, nickname, OT name, then the 33 data bytes.
struct DayCarePlaces {
    std::size_t inUse, nickname, otName, data;
};
DayCarePlaces DayCareOf(const Gen1SaveLayout& layout) {
    // The western places are 0x2CF4 for the in-use byte, 0x2CF5 and 0x2D00 for the names and
    // 0x2D0B for the data. With six-byte names the Japanese ones are 0x2CA7, 0x2CA8, 0x2CAE and
    // 0x2CB4.
    const std::size_t at = layout.dayCare;
    const std::size_t name = static_cast<std::size_t>(layout.nameLength);
    return {at, at + 1, at + 1 + name, at + 1 + 2 * name};
}

Gen1ListRecord ReadDayCare(const LumoBytes& image, const Gen1SaveLayout& layout) {
    const DayCarePlaces at = DayCareOf(layout);
    const std::size_t name = static_cast<std::size_t>(layout.nameLength);
    // The day-care has no species list, so listSpecies keeps its default. That does no harm, as
    // only the names of the translated record are written back.
    Gen1ListRecord record;
    std::copy_n(&image[at.data], kBoxDataSize, record.data.begin());
    std::copy_n(&image[at.otName], name, record.otName.begin());
    std::copy_n(&image[at.nickname], name, record.nickname.begin());
    return record;
}

void CopyDayCareData(const LumoBytes& from, const Gen1SaveLayout& fromLayout, LumoBytes& to,
                     const Gen1SaveLayout& toLayout) {
    // The data has the same size in both layouts and needs no translation. Callers copy it even
    // when the day-care is not in use, so its leftover bytes survive.
    std::copy_n(&from[DayCareOf(fromLayout).data], kBoxDataSize, &to[DayCareOf(toLayout).data]);
}

void WriteDayCareNames(LumoBytes& image, const Gen1SaveLayout& layout, const Gen1ListRecord& record) {
    const DayCarePlaces at = DayCareOf(layout);
    const std::size_t name = static_cast<std::size_t>(layout.nameLength);
    std::copy_n(record.nickname.begin(), name, &image[at.nickname]);
    std::copy_n(record.otName.begin(), name, &image[at.otName]);
}

std::vector<Gen1ListRecord> ParseBox(const LumoBytes& image, std::size_t at, const Gen1SaveLayout& layout) {
    return port_CartlinkParseGen1List(&image[at], layout.boxCapacity, kBoxDataSize, layout.nameLength);
}

void WriteBox(LumoBytes& image, std::size_t at, const std::vector<Gen1ListRecord>& records,
              const Gen1SaveLayout& layout) {
    port_CartlinkWriteGen1List(&image[at], records, layout.boxCapacity, kBoxDataSize, layout.nameLength);
}

// Must run before the translated parts are written: the third block contains the current box
// number, which both directions then replace with their own value.
void CopyBlocks(const LumoBytes& from, LumoBytes& to, bool toWestern) {
    for (const BlockCopy& block : kBlockCopies) {
        const std::size_t source = toWestern ? block.japanese : block.western;
        const std::size_t target = toWestern ? block.western : block.japanese;
        std::copy_n(&from[source], block.length, &to[target]);
    }
}

} // namespace

void port_CartlinkBuildGen1Image(const LumoBytes& ram, LumoBytes& presented, Gen1TranslationState& state) {
    const Gen1SaveLayout& jp = kGen1JapaneseLayout;
    const Gen1SaveLayout& west = kGen1WesternLayout;
    // The state is reset before the size check, so a RAM that is too small leaves an empty state
    // to go with the blank image.
    state = Gen1TranslationState{};
    presented.assign(kImageSize, 0);
    if (ram.size() < kImageSize) {
        return;
    }
    CopyBlocks(ram, presented, true);

    // The names are kept in the state as presented, so that folding back can tell whether the game
    // changed them.
    state.playerName = port_CartlinkRomanizeName(&ram[jp.playerName], 7);
    state.rivalName = port_CartlinkRomanizeName(&ram[jp.rivalName], 7);
    std::copy(state.playerName.begin(), state.playerName.end(), &presented[west.playerName]);
    std::copy(state.rivalName.begin(), state.rivalName.end(), &presented[west.rivalName]);

    presented[west.dayCare] = ram[jp.dayCare];
    if (ram[jp.dayCare] != 0) {
        WriteDayCareNames(presented, west, port_CartlinkGen1RecordToWestern(ReadDayCare(ram, jp), state));
    }
    CopyDayCareData(ram, jp, presented, west);

    std::vector<Gen1ListRecord> party =
        port_CartlinkParseGen1List(&ram[jp.party], kPartyCapacity, kPartyDataSize, kSourceNameLength);
    for (Gen1ListRecord& record : party) {
        record = port_CartlinkGen1RecordToWestern(record, state);
    }
    port_CartlinkWriteGen1List(&presented[west.party], party, kPartyCapacity, kPartyDataSize,
                               west.nameLength);

    const std::uint8_t boxByte = ram[jp.currentBoxNumber];
    state.sourceBoxByte = boxByte;
    // A box number above 7 does not exist in the source layout, and box 0 is taken in its place.
    const int current = (boxByte & 0x7F) <= 7 ? (boxByte & 0x7F) : 0;
    const bool banksValid = (boxByte & 0x80) != 0;
    std::vector<Gen1ListRecord> boxes[kPresentedBoxes];
    for (int i = 0; i < kSourceBoxes; ++i) {
        std::vector<Gen1ListRecord> source;
        // The selected box is read from its working copy, which is newer than the one in the bank.
        // The other boxes are read only if bit 0x80 marks the banks as in use; otherwise they
        // count as empty.
        if (i == current) {
            source = ParseBox(ram, jp.currentBox, jp);
        } else if (banksValid) {
            source = ParseBox(ram, jp.BoxOffset(i), jp);
        }
        // A source box holds up to 30 records and a presented one 20, so the rest goes to a box
        // shared by two neighbours. Source box 5 with 26 records puts 20 in box 5 and 6 in box 10.
        // Two full source boxes leave ten each, which just fills the shared box.
        const int overflow = 8 + i / 2;
        for (std::size_t at = 0; at < source.size(); ++at) {
            boxes[at < 20 ? i : overflow].push_back(port_CartlinkGen1RecordToWestern(source[at], state));
        }
        // Taken after the even box is done and before the odd one adds its records, so the size is
        // the even box's share. Folding back needs it to split the shared box again.
        if (i % 2 == 0) {
            state.splitCounts[static_cast<std::size_t>(i / 2)] =
                static_cast<std::int32_t>(boxes[overflow].size());
        }
    }
    const bool overflowUsed =
        std::any_of(boxes + 8, boxes + kPresentedBoxes,
                    [](const std::vector<Gen1ListRecord>& box) { return !box.empty(); });
    // Records in a shared box exist only in the banks, so the in-use bit must be set for the game
    // to read them, even if the source had it clear.
    presented[west.currentBoxNumber] =
        static_cast<std::uint8_t>((banksValid || overflowUsed ? 0x80 : 0) + current);
    for (int i = 0; i < kPresentedBoxes; ++i) {
        WriteBox(presented, west.BoxOffset(i), boxes[i], west);
    }
    WriteBox(presented, west.currentBox, boxes[current], west);
    // Has to come last, since the checksums cover all that was written above.
    port_CartlinkGen1Checksums(presented, west);
}

// ---- Folding the game's writes back ----

void port_CartlinkDecodeGen1Changes(const LumoBytes& presented, LumoBytes& ram, Gen1TranslationState& state) {
    const Gen1SaveLayout& jp = kGen1JapaneseLayout;
    const Gen1SaveLayout& west = kGen1WesternLayout;
    if (presented.size() < kImageSize || ram.size() < kImageSize) {
        return;
    }
    // This also puts the western box byte over the stored one, so the code below takes the
    // original from state.sourceBoxByte and writes the final value itself.
    CopyBlocks(presented, ram, false);

    // A name the game did not change keeps its stored bytes, which romanisation cannot give back.
    const auto foldName = [&](std::size_t westernAt, const std::array<std::uint8_t, 11>& asPresented,
                              std::size_t japaneseAt) {
        // All 11 bytes are compared, so even a change after the end mark counts as a new name.
        if (!std::equal(asPresented.begin(), asPresented.end(), &presented[westernAt])) {
            const std::array<std::uint8_t, 6> kana = port_CartlinkWesternNameToKana(&presented[westernAt]);
            std::copy(kana.begin(), kana.end(), &ram[japaneseAt]);
        }
    };
    foldName(west.playerName, state.playerName, jp.playerName);
    foldName(west.rivalName, state.rivalName, jp.rivalName);

    ram[jp.dayCare] = presented[west.dayCare];
    // With the day-care empty, the stored names stay as they are; only the in-use byte and the
    // data follow the game.
    if (presented[west.dayCare] != 0) {
        WriteDayCareNames(ram, jp, port_CartlinkGen1RecordToJapanese(ReadDayCare(presented, west), state));
    }
    CopyDayCareData(presented, west, ram, jp);

    std::vector<Gen1ListRecord> party =
        port_CartlinkParseGen1List(&presented[west.party], kPartyCapacity, kPartyDataSize, west.nameLength);
    for (Gen1ListRecord& record : party) {
        record = port_CartlinkGen1RecordToJapanese(record, state);
    }
    port_CartlinkWriteGen1List(&ram[jp.party], party, kPartyCapacity, kPartyDataSize, kSourceNameLength);

    const std::uint8_t boxByte = presented[west.currentBoxNumber];
    const int selected = boxByte & 0x7F;
    const bool banksValid = (boxByte & 0x80) != 0;
    std::vector<Gen1ListRecord> shown[kPresentedBoxes];
    for (int i = 0; i < kPresentedBoxes; ++i) {
        // As when building, the working copy wins over the bank copy. A selected number above 11
        // matches no box, so then only the banks count.
        if (i == selected) {
            shown[i] = ParseBox(presented, west.currentBox, west);
        } else if (banksValid) {
            shown[i] = ParseBox(presented, west.BoxOffset(i), west);
        }
        for (Gen1ListRecord& record : shown[i]) {
            record = port_CartlinkGen1RecordToJapanese(record, state);
        }
    }

    // Presented boxes 0-7 are the heads of source boxes 0-7; box 8 + j goes back to source boxes
    // 2j and 2j + 1, split as it was built as far as both still have room.
    std::vector<Gen1ListRecord> source[kSourceBoxes];
    for (int j = 0; j < 4; ++j) {
        std::vector<Gen1ListRecord>& even = source[2 * j];
        std::vector<Gen1ListRecord>& odd = source[2 * j + 1];
        // The heads are moved out and must not be read from shown again. They have to be in place
        // before the room left in each source box is worked out.
        even = std::move(shown[2 * j]);
        odd = std::move(shown[2 * j + 1]);
        const std::vector<Gen1ListRecord>& overflow = shown[8 + j];
        const int n = static_cast<int>(overflow.size());
        const int split = state.splitCounts[static_cast<std::size_t>(j)];
        const int evenRoom = jp.boxCapacity - static_cast<int>(even.size());
        const int oddRoom = jp.boxCapacity - static_cast<int>(odd.size());
        // The even box gets its old share as far as there are records and room, and the odd box
        // the rest. With 20 records in each, a split of 6 and 9 in the shared box, 6 go to even
        // and 3 to odd. A negative split gives the even box as many as fit.
        const int a = std::min({split < 0 ? n : split, n, evenRoom});
        // If the rest would overfill the odd box, more goes to the even one: 15 shared records
        // with a split of 2 and room for ten in each become 5 and 10.
        const int toEven = std::clamp(n - a <= oddRoom ? a : n - oddRoom, 0, n);
        even.insert(even.end(), overflow.begin(), overflow.begin() + toEven);
        odd.insert(odd.end(), overflow.begin() + toEven, overflow.end());
    }

    // Presented boxes 8 to 11 have no source box of their own, so the box selected in the source
    // stays selected: choosing box 10 when the source byte was 0x83 keeps box 3.
    const int v = selected < kSourceBoxes ? selected : (state.sourceBoxByte & 7);
    WriteBox(ram, jp.currentBox, source[v], jp);
    bool othersHold = false;
    for (int k = 0; k < kSourceBoxes; ++k) {
        // Records can end up outside the selected box while the game's in-use bit is clear, for
        // example when a shared box is split. The banks must then be written, or those records
        // would be lost.
        othersHold = othersHold || (k != v && !source[k].empty());
    }
    if (banksValid || othersHold) {
        for (int k = 0; k < kSourceBoxes; ++k) {
            WriteBox(ram, jp.BoxOffset(k), source[k], jp);
        }
        ram[jp.currentBoxNumber] = static_cast<std::uint8_t>(v | 0x80);
        port_CartlinkGen1Checksums(ram, jp);
    } else {
        // Only the working copy changed here, so the bank boxes are left alone and the stored
        // in-use bit is kept. If it is clear, the bank checksums mean nothing yet and only the
        // main one is sealed.
        ram[jp.currentBoxNumber] = static_cast<std::uint8_t>((state.sourceBoxByte & 0x80) | v);
        if ((state.sourceBoxByte & 0x80) != 0) {
            port_CartlinkGen1Checksums(ram, jp);
        } else {
            SealMain(ram, jp);
        }
    }

    // A checksum the game sees as bad stays bad in the stored save: the game's own invalidation,
    // or damage it has not repaired, must not come back as a valid save over damaged bytes.
    if (!port_CartlinkGen1ChecksumHolds(presented, west.playerName, west.mainChecksum - west.playerName,
                                        west.mainChecksum)) {
        // This has to follow the sealing above, which would otherwise turn the checksum valid
        // again.
        ram[jp.mainChecksum] = static_cast<std::uint8_t>(~ram[jp.mainChecksum]);
    }
    // The game's bank totals count only when it marks the banks as in use.
    if (banksValid) {
        for (int bank = 0; bank < 2; ++bank) {
            if (!port_CartlinkGen1ChecksumHolds(presented, kBankStart[bank], BankBytes(west),
                                                west.BankChecksum(bank))) {
                ram[jp.BankChecksum(bank)] = static_cast<std::uint8_t>(~ram[jp.BankChecksum(bank)]);
            }
        }
    }
}
