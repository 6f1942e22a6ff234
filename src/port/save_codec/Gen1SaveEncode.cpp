// An edited first-generation document written back into its save: only the fields whose value
// differs from the decoded document, then the species new to the save marked and the checksums
// resealed. Sections:
//   list writers
//   species sets
//   the edit
#include "port/save_codec/Gen1Save.h"

#include "CodecDetail.h"
#include "Gen1SaveDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/LumoSave.h"
#include "port/save_codec/MonCodec.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

namespace velodra_save::zantrel {

using json = velodra_save::Document;
using namespace gen1;

namespace {

// Where the party form keeps the level and the five stats behind the stored 33 bytes.
constexpr std::size_t kPartyLevel = 33;
// Five 16-bit values, high byte first, filling bytes 34 to 43 of the record.
constexpr std::size_t kPartyStats = 34;
// Where the stored form keeps what the stats are computed from.
constexpr std::size_t kRecordLevel = 3;
// Five 16-bit values in bytes 17 to 26, which end right where the determinant values begin.
constexpr std::size_t kRecordStatExp = 17;
constexpr std::size_t kRecordDvs = 27;

// Bits above the low 16 are dropped, so a caller that must refuse large values has to check the
// range first.
void WriteU16(std::uint8_t* at, std::uint64_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

// The party's level and stats of a stored monster, computed from what its 33 bytes hold: the values
// the document gave wherever it gave them.
void WritePartyStats(const std::uint8_t* stored, std::uint8_t* record) {
    // The first stored byte is the internal index, not the species number. An index without a
    // species has no base stats to compute from, so it is refused here; box records never take
    // this path.
    const std::optional<int> species = DexOfIndex(stored[0]);
    if (!species) {
        throw Error("'NoneType' object is not subscriptable");
    }
    json dvs = json::object();
    // Two values share a byte, the first in the high four bits: 0xA7 gives an atk of 10 and a def
    // of 7. No HP value is stored, and CalcStats builds it from the lowest bits of these four.
    dvs.emplace("atk", stored[kRecordDvs] >> 4);
    dvs.emplace("def", stored[kRecordDvs] & 15);
    dvs.emplace("spd", stored[kRecordDvs + 1] >> 4);
    dvs.emplace("spc", stored[kRecordDvs + 1] & 15);
    json statExp = json::object();
    for (std::size_t stat = 0; stat < StatNames.size(); ++stat) {
        const std::uint8_t* at = stored + kRecordStatExp + 2 * stat;
        statExp.emplace(StatNames[stat], at[0] << 8 | at[1]);
    }
    const json stats = CalcStats(*species, stored[kRecordLevel], dvs, statExp);
    // The level is copied because a party record holds it a second time, and the stats beside it
    // were computed from the stored one.
    record[kPartyLevel] = stored[kRecordLevel];
    for (std::size_t stat = 0; stat < StatNames.size(); ++stat) {
        // CalcStats caps a stat at 999, which is written as 0x03 0xE7.
        WriteU16(record + kPartyStats + 2 * stat,
                 static_cast<std::uint64_t>(stats.at(StatNames[stat]).get<std::int64_t>()) & 0xFFFF);
    }
}

bool IsEmptyParty(const json& party) {
    // Null and an empty object count as empty too. Values of other kinds are left for the list
    // encoder to handle.
    return party.is_null() || ((party.is_array() || party.is_object()) && party.empty());
}

std::int32_t Saturated32(std::int64_t value) {
    // Clamping keeps a huge number from turning into a real species: 4294967297 would become 1 if
    // cut to 32 bits, but here it becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void AddListSpecies(std::set<std::int32_t>& species, const json& list) {
    for (const json& mon : list) {
        // Entries that are not objects or have no species are passed over, since this only gathers
        // numbers. A species that is present but unknown still throws.
        if (mon.is_object()) {
            if (const auto found = mon.find("species"); found != mon.end()) {
                // Names and numbers both end up as the species number, so a document that spells a
                // species differently does not make it look new.
                species.insert(SpeciesFromJson(*found));
            }
        }
    }
}

} // namespace

// ---- list writers ----

Bytes EncodeGen1MonList(const Gen1ListLayout& layout, std::span<const std::uint8_t> oldList,
                        const json& list) {
    CheckBytes(oldList.size(), layout.totalSize, "a monster list");
    const std::size_t count = CountElements(list);
    if (count > layout.capacity) {
        throw Error("at most " + std::to_string(layout.capacity) + " Zantrel");
    }
    // Starting from the old list keeps the bytes that the new one does not set, such as the
    // records behind the last monster. The result is a separate buffer, so a monster that fails to
    // encode leaves the caller's list as it was.
    Bytes out(oldList.begin(), oldList.begin() + static_cast<std::ptrdiff_t>(layout.totalSize));
    out[0] = static_cast<std::uint8_t>(count);
    // The marker follows the last index byte: for 3 monsters the count is in byte 0, the indexes
    // in bytes 1 to 3 and the marker in byte 4.
    out[1 + count] = kListEnd;
    std::fill_n(out.begin() + 1, count, std::uint8_t{0});
    for (std::size_t i = 0; i < count; ++i) {
        const json& mon = RequiredElement(list, i);
        const Bytes form = InElement(i, [&] { return MonCodec::Instance().Encode(mon); });
        std::uint8_t* record = out.data() + layout.recordsOffset + i * layout.recordSize;
        // The index column repeats the first byte of each record, and both must name the same
        // species.
        out[1 + i] = form[0];
        std::copy_n(form.begin(), kGen1BoxRecordSize, record);
        // Only the party layout has room behind the stored 33 bytes. A box record ends there, so
        // writing stats into it would run over the next one.
        if (layout.recordSize > kGen1BoxRecordSize) {
            InElement(i, [&] { WritePartyStats(form.data(), record); });
        }
        // The codec's form has the nickname before the trainer's name, hence the extra name length
        // in this offset and none in the nickname's below.
        CopyNameThroughTerminator(form.data() + kGen1BoxRecordSize + kNameLength, kNameLength,
                                  out.data() + layout.trainerNamesOffset + i * kNameLength);
        CopyNameThroughTerminator(form.data() + kGen1BoxRecordSize, kNameLength,
                                  out.data() + layout.nicknamesOffset + i * kNameLength);
    }
    return out;
}

void EncodeItemList(std::span<std::uint8_t> dst, const json& items, std::size_t capacity) {
    CheckBytes(dst.size(), 2 * capacity + 2, "an item list");
    const std::size_t count = CountElements(items);
    // Checked before the first write, because the loop would otherwise run past the field the span
    // covers.
    if (count > capacity) {
        throw Error("there is room for " + std::to_string(capacity) + " items at most");
    }
    dst[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const json& entry = RequiredElement(items, i);
        InElement(i, [&] {
            const std::int64_t item = ToInt(RequiredMember(entry, "item"));
            // An item number outside a byte is refused, while a quantity is pulled into 1 to 99: 0
            // becomes 1 and 150 becomes 99.
            if (item < 0 || item > 0xFF) {
                throw Error("byte must be in range(0, 256)");
            }
            dst[1 + 2 * i] = static_cast<std::uint8_t>(item);
            dst[2 + 2 * i] = static_cast<std::uint8_t>(
                std::clamp<std::int64_t>(ToInt(RequiredMember(entry, "quantity")), 1, 99));
        });
    }
    // Two items put the marker at byte 5, and a full bag of 20 puts it at byte 41, the last of its
    // 42. Bytes behind the marker keep their old content.
    dst[1 + 2 * count] = kListEnd;
}

// ---- species sets ----

std::vector<std::int64_t> ToSortedInts(const json& list) {
    std::vector<std::int64_t> values;
    // Repeated numbers are kept, so a list that names a species twice differs from one that names
    // it once and causes a rewrite with the same flags.
    values.reserve(CountElements(list));
    for (const json& element : list) {
        values.push_back(ToInt(element));
    }
    std::sort(values.begin(), values.end());
    return values;
}

std::set<std::int32_t> ToIntSet(const json& list) {
    // The set drops repeats, as a flag can be set only once.
    std::set<std::int32_t> values;
    for (const json& element : list) {
        values.insert(Saturated32(ToInt(element)));
    }
    return values;
}

std::set<std::int32_t> CollectSpecies(const json& document) {
    std::set<std::int32_t> species;
    AddListSpecies(species, RequiredMember(document, "party"));
    // The current box needs no separate step, because the decoder already places its monsters in
    // this array.
    for (const json& box : RequiredMember(document, "boxes")) {
        AddListSpecies(species, box);
    }
    return species;
}

// ---- the edit ----

void Gen1Save::ApplyEdit(const json& base, const json& edited) try {
    // The parts compared are checked for depth in their comparisons, the rest at the end.
    NestingCheck nesting(base, edited);
    // The level is how deep the compared values sit, with the document as 1: the bag is at 2, a
    // trainer field or a single box at 3. A new comparison has to pass its own depth.
    const auto differ = [&nesting](const json& a, const json& b, std::size_t level) {
        return !nesting.Equal(a, b, level);
    };
    // WriteBox adds to this list, so clearing it first keeps banks touched by an earlier edit out
    // of this one's resealing.
    mTouchedBanks.clear();
    // The boxes are compared by position: a document without all twelve is refused before any
    // field is written.
    const json& baseBoxes = CheckEntryCount(RequiredMember(base, "boxes"), kGen1BoxCount);
    const json& editedBoxes = CheckEntryCount(RequiredMember(edited, "boxes"), kGen1BoxCount);
    // This view shares the image's memory, so nothing below may resize mImage while it is in use.
    const std::span<std::uint8_t> image(mImage);

    const json& baseTrainer = RequiredMember(base, "trainer");
    const json& editedTrainer = RequiredMember(edited, "trainer");
    InField("trainer", [&] {
        for (const auto& [key, offset] : {std::pair{"name", kPlayerName}, std::pair{"rival", kRivalName}}) {
            const json& name = RequiredMember(editedTrainer, key);
            // An unchanged name is not encoded again, which keeps its stored bytes exactly as they
            // are.
            if (differ(name, RequiredMember(baseTrainer, key), 3)) {
                InField(key, [&, offset = offset] { EncodeInto(mImage, offset, NameCodec(), name); });
            }
        }
        if (differ(RequiredMember(editedTrainer, "id"), RequiredMember(baseTrainer, "id"), 3)) {
            const std::int64_t id = ToInt(editedTrainer.at("id"));
            // The field has 16 bits. An id outside it is refused and not clamped, since another
            // number would be a different trainer.
            if (id < 0 || id > 0xFFFF) {
                throw Error("int too big to convert");
            }
            WriteU16(mImage.data() + kTrainerId, static_cast<std::uint64_t>(id));
        }
        if (differ(RequiredMember(editedTrainer, "money"), RequiredMember(baseTrainer, "money"), 3)) {
            std::int64_t money = std::clamp<std::int64_t>(ToInt(editedTrainer.at("money")), 0, 999999);
            // Filled from the last byte to the first, two digits at a time: 123456 writes 0x56,
            // 0x34, then 0x12. The test lowers i before the body runs, so the unsigned index takes
            // 2, 1, 0 and stops.
            for (std::size_t i = 3; i-- > 0;) {
                mImage[kMoney + i] = static_cast<std::uint8_t>((money / 10 % 10) << 4 | money % 10);
                money /= 100;
            }
        }
        if (differ(RequiredMember(editedTrainer, "badges"), RequiredMember(baseTrainer, "badges"), 3)) {
            // Only the low eight bits are kept, without clamping: 256 writes 0.
            mImage[kBadges] = static_cast<std::uint8_t>(ToInt(editedTrainer.at("badges")) & 0xFF);
        }
        // Documents of older editors may lack it; only a value that appears or changes is written.
        static const json kAbsent = nullptr;
        const json* happiness = MemberPtr(editedTrainer, "voltikin_happiness");
        const json* baseHappiness = MemberPtr(baseTrainer, "voltikin_happiness");
        // A missing member compares as null, so a document pair that lacks it on both sides skips
        // the write and the required lookup inside.
        if (differ(happiness ? *happiness : kAbsent, baseHappiness ? *baseHappiness : kAbsent, 3)) {
            mImage[kHappiness] = static_cast<std::uint8_t>(
                std::clamp<std::int64_t>(ToInt(RequiredMember(editedTrainer, "voltikin_happiness")), 0, 255));
        }
    });

    const json& baseDex = RequiredMember(base, "zantdex");
    const json& editedDex = RequiredMember(edited, "zantdex");
    InField("zantdex", [&] {
        for (const auto& [key, offset] : {std::pair{"owned", kOwned}, std::pair{"seen", kSeen}}) {
            // The same species in another order are no change.
            const json& species = RequiredMember(editedDex, key);
            if (ToSortedInts(species) != ToSortedInts(RequiredMember(baseDex, key))) {
                // The whole field is rewritten from the set, so a species taken out of the list
                // loses its flag.
                WriteSpeciesFlags(image.subspan(offset, kFlagBytes), ToIntSet(species), kSpeciesCount);
            }
        }
    });

    for (const auto& [key, offset, capacity] :
         {std::tuple{"bag", kBag, kBagCapacity}, std::tuple{"pc_items", kPcItems, kPcCapacity}}) {
        const json& items = RequiredMember(edited, key);
        if (differ(items, RequiredMember(base, key), 2)) {
            InField(key, [&, offset = offset, capacity = capacity] {
                // The span covers exactly this list, 42 bytes for the bag and 102 for the PC, so
                // the encoder cannot reach the fields beside it.
                EncodeItemList(image.subspan(offset, 2 * capacity + 2), items, capacity);
            });
        }
    }

    const json& party = RequiredMember(edited, "party");
    if (differ(party, RequiredMember(base, "party"), 2)) {
        // Asked only when the party changed: a save whose party was already empty can still have
        // its other fields edited.
        if (IsEmptyParty(party)) {
            throw Error("the party needs at least one Zantrel");
        }
        const Bytes list = InField("party", [&] {
            return EncodeGen1MonList(kGen1PartyLayout, image.subspan(kParty, kGen1PartyLayout.totalSize),
                                     party);
        });
        // Copied only after the whole party has been encoded, because the encoder reads the old
        // list from this same area.
        std::copy(list.begin(), list.end(), mImage.begin() + kParty);
    }

    for (int n = 0; n < kGen1BoxCount; ++n) {
        const auto at = static_cast<std::size_t>(n);
        InField("boxes", [&] {
            const json& box = RequiredElement(editedBoxes, at);
            if (differ(box, RequiredElement(baseBoxes, at), 3)) {
                // WriteBox also fills the working area when n is the current box, and prepares all
                // the banks if they were never initialised. It records the bank, so boxes must not
                // be written around it.
                InElement(at, [&] { WriteBox(n, box); });
            }
        });
    }

    // A monster new to the save counts as caught: its species is owned and seen. One that only moved
    // between the party and the boxes adds nothing.
    std::set<std::int32_t> fresh = CollectSpecies(edited);
    for (const std::int32_t species : CollectSpecies(base)) {
        // With 1 and 4 in the base and 1, 4 and 7 in the edit, only 7 remains.
        fresh.erase(species);
    }
    if (!fresh.empty()) {
        for (const std::size_t offset : {kOwned, kSeen}) {
            const std::span<std::uint8_t> field = image.subspan(offset, kFlagBytes);
            // Read back from the image and not from the document, so flags just written by the dex
            // edit above are kept and the new species are added to them. This step has to stay
            // behind that edit.
            std::set<std::int32_t> species = ReadSpeciesFlags(field, kSpeciesCount);
            species.insert(fresh.begin(), fresh.end());
            WriteSpeciesFlags(field, species, kSpeciesCount);
        }
    }

    // A document nested too deeply in a part that was not compared is refused here, before the
    // checksums are renewed.
    nesting.Finish();

    std::vector<int> banks = mTouchedBanks;
    // Boxes 3 and 5 both lie in bank 0, so a bank may be listed twice. Sorting comes first because
    // unique removes only neighbouring repeats.
    std::sort(banks.begin(), banks.end());
    banks.erase(std::unique(banks.begin(), banks.end()), banks.end());
    // Has to be the last step, since the main checksum covers the trainer, dex, item and party
    // fields written above. A bank no box was written to keeps its stored checksums.
    Reseal(banks);
} catch (const velodra_save::Document::exception& error) {
    // What a hostile document makes the JSON library throw leaves as the codec's own refusal.
    throw LibraryFieldError(error);
}

Bytes EncodeGen1Save(const Bytes& image, const json& base, const json& edited) {
    // The edit works on its own copy of the image, so when it throws halfway the caller's bytes
    // are unchanged and the partly edited copy is dropped.
    Gen1Save save(image);
    save.ApplyEdit(base, edited);
    return std::move(save).TakeImage();
}

} // namespace velodra_save::zantrel
