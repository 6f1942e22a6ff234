// An edited second-generation document written back into its save: only the fields whose value
// differs from the decoded document, then the species new to the save marked and the checksum and
// backup resealed. Sections:
//   item lists
//   species sets
//   the edit
#include "port/save_codec/Gen2Save.h"

#include "CodecDetail.h"
#include "Gen1SaveDetail.h"
#include "Gen2Detail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/LumoSave.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace velodra_save::zantrel {

using json = velodra_save::Document;

namespace {

// The trainer names are written for 8 bytes: seven characters and the terminator.
constexpr std::size_t kTrainerNameWidth = 8;

// Fills the field from its last byte back to its first: 100000 at width 3 puts A0 in at[2], 86 in
// at[1] and 01 in at[0]. Bits above the width are dropped, so callers clamp the value first.
void WriteBig(std::uint8_t* at, std::size_t width, std::int64_t value) {
    for (std::size_t i = width; i-- > 0;) {
        at[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// Null, an empty array and an empty object all count as an empty party. Another kind of value,
// such as a number, is not caught here and goes on to the list encoder.
bool IsEmptyParty(const json& party) {
    return party.is_null() || ((party.is_array() || party.is_object()) && party.empty());
}

} // namespace

// ---- item lists ----

void EncodeGen2ItemList(std::span<std::uint8_t> list, const json& items, std::size_t capacity,
                        bool withQuantities) {
    const std::size_t entryBytes = withQuantities ? 2 : 1;
    // The two bytes on top of the entries are the count in front and the end mark behind.
    gen1::CheckBytes(list.size(), entryBytes * capacity + 2, "an item list");
    const std::size_t count = CountElements(items);
    // The count is checked before the first write, so a list that is too long leaves the old one
    // untouched.
    if (count > capacity) {
        throw Error("there is room for " + std::to_string(capacity) + " items at most");
    }
    list[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const json& entry = RequiredElement(items, i);
        // Entries start behind the count byte: with quantities, entry 2 begins at 1 + 2 * 2 = 5.
        std::uint8_t* at = list.data() + 1 + entryBytes * i;
        InElement(i, [&] {
            // An item number is forced into one byte and never to zero: 0 becomes 1 and 300
            // becomes 255.
            at[0] = static_cast<std::uint8_t>(
                std::clamp<std::int64_t>(IntOrZero(RequiredMember(entry, "item")), 1, 255));
            if (withQuantities) {
                at[1] = static_cast<std::uint8_t>(ClampedMember(entry, "quantity", 1, 1, 99));
            }
        });
    }
    // The end mark follows the last entry in use, and the bytes behind it keep their old values. A
    // full list of 20 pairs puts it at 41, the last of the 42 bytes checked above.
    list[1 + entryBytes * count] = kGen2ListEnd;
}

// ---- species sets ----

std::set<std::int32_t> Gen2IntSet(const json& value) {
    std::set<std::int32_t> values;
    for (const json& element : value) {
        // The clamp comes before the narrowing, so a large number cannot wrap round to a valid
        // species: 4294967297 becomes 2147483647, not 1.
        values.insert(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(IntOrZero(element), std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max())));
    }
    return values;
}

void AddGen2ListSpecies(std::set<std::int32_t>& species, const json& list) {
    std::size_t index = 0;
    for (const json& mon : list) {
        // Only a monster that is plainly no egg counts as caught; an object without "egg" is none.
        const auto egg = mon.is_object() ? mon.find("egg") : mon.end();
        // The order of the tests matters, as egg may be dereferenced only when it was found. An
        // entry that is no object takes this branch too, so it reaches RequiredMember and is not
        // silently passed over.
        if (!mon.is_object() || egg == mon.end() || *egg == false) {
            species.insert(InElement(index, [&] { return Gen2SpeciesOf(RequiredMember(mon, "species")); }));
        }
        // Eggs are counted as well, so the index given to InElement stays the position in the
        // list.
        ++index;
    }
}

// Joins the species of the party and of every box in one set, so a species held several times
// appears once and its place is lost. ApplyEdit relies on this to tell new species from moved
// ones.
std::set<std::int32_t> CollectGen2Species(const json& document) {
    std::set<std::int32_t> species;
    const json& party = RequiredMember(document, "party");
    InField("party", [&] { AddGen2ListSpecies(species, party); });
    std::size_t index = 0;
    for (const json& box : RequiredMember(document, "boxes")) {
        InField("boxes", [&] { InElement(index, [&] { AddGen2ListSpecies(species, box); }); });
        ++index;
    }
    return species;
}

// ---- the edit ----

Gen2Save& Gen2Save::ApplyEdit(const json& unedited, const json& edited) try {
    // The parts compared are checked for depth in their comparisons, the rest at the end.
    NestingCheck nesting(unedited, edited);
    // The level is the depth at which the compared values lie, with the document itself as 1:
    // "bag" is at 2, a trainer's "name" or a single box at 3.
    const auto differ = [&nesting](const json& a, const json& b, std::size_t level) {
        return !nesting.Equal(a, b, level);
    };
    const Gen2Layout& layout = Layout();
    const std::span<std::uint8_t> image(mImage);
    // "tmhm" and "boxes" are read by position: arrays of another length are refused before any
    // field is written.
    const json& uneditedBoxes = CheckEntryCount(RequiredMember(unedited, "boxes"), kGen2BoxCount);
    const json& editedBoxes = CheckEntryCount(RequiredMember(edited, "boxes"), kGen2BoxCount);
    const json& editedTmHm = CheckEntryCount(RequiredMember(edited, "tmhm"), kGen2TmHmCount);

    const json& uneditedTrainer = RequiredMember(unedited, "trainer");
    const json& editedTrainer = RequiredMember(edited, "trainer");
    const auto trainerMember = [&](const json& trainer, const char* key) -> const json& {
        // The return type is spelled out in both lambdas because plain deduction would return a
        // copy, and the references bound to the result are used after the call.
        return InField("trainer", [&]() -> const json& { return RequiredMember(trainer, key); });
    };
    for (const auto& [key, offset] :
         {std::pair{"name", layout.playerName}, std::pair{"rival", layout.rivalName}}) {
        const json& name = trainerMember(editedTrainer, key);
        // An unchanged name is not encoded again, so its bytes in the save stay exactly as they
        // were.
        if (differ(name, trainerMember(uneditedTrainer, key), 3)) {
            // Only through the terminator: the field's bytes behind it stay as the game left them.
            const Bytes bytes = InField("trainer", [&, key = key] {
                return InField(key, [&] { return EncodeGen2Name(name, kTrainerNameWidth); });
            });
            CopyNameThroughTerminator(bytes.data(), bytes.size(), mImage.data() + offset);
        }
    }
    // Gives nothing when the member is unchanged, and otherwise the new value clamped to the
    // range. The comparison uses the values as they stand in the documents, so a stored amount
    // above the limit survives until it is edited; an edit to 1500000 money writes 999999.
    const auto changedNumber = [&](const char* key, std::int64_t lo,
                                   std::int64_t hi) -> std::optional<std::int64_t> {
        const json& value = trainerMember(editedTrainer, key);
        if (!differ(value, trainerMember(uneditedTrainer, key), 3)) {
            return std::nullopt;
        }
        return std::clamp(IntOrZero(value), lo, hi);
    };
    if (const auto id = changedNumber("id", 0, 0xFFFF)) {
        WriteBig(mImage.data() + layout.trainerId, 2, *id);
    }
    if (const auto money = changedNumber("money", 0, 999999)) {
        WriteBig(mImage.data() + layout.money, 3, *money);
    }
    // The full range makes the clamp do nothing, because the casts below choose the bits: 0x1FF
    // stores FF 01, and -1 stores FF FF.
    if (const auto badges = changedNumber("badges", std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max())) {
        // The low 16 bits, the first byte the low eight.
        mImage[layout.badges] = static_cast<std::uint8_t>(*badges);
        mImage[layout.badges + 1] = static_cast<std::uint8_t>(*badges >> 8);
    }

    const json& uneditedDex = RequiredMember(unedited, "zantdex");
    const json& editedDex = RequiredMember(edited, "zantdex");
    for (const auto& [key, offset] : {std::pair{"owned", layout.owned}, std::pair{"seen", layout.seen}}) {
        // The same species in another order, or repeated, are no change.
        const std::set<std::int32_t> species =
            InField("zantdex", [&, key = key] { return Gen2IntSet(RequiredMember(editedDex, key)); });
        // On a change the whole set is written, so species dropped from the edited list lose their
        // flag as well.
        if (species !=
            InField("zantdex", [&, key = key] { return Gen2IntSet(RequiredMember(uneditedDex, key)); })) {
            WriteSpeciesFlags(image.subspan(offset, kGen2FlagBytes), species, kGen2SpeciesCount);
        }
    }

    // One row for each list. Capacity and form must be those DecodeGen2Save reads with, or the
    // entries would be laid out differently from how they are read.
    struct ItemList {
        const char* key;
        std::size_t offset;
        std::size_t capacity;
        bool withQuantities;
    };
    for (const ItemList& list : {ItemList{"bag", layout.bag, kGen2BagCapacity, true},
                                 ItemList{"key_items", layout.keyItems, kGen2KeyItemCapacity, false},
                                 ItemList{"balls", layout.balls, kGen2BallCapacity, true},
                                 ItemList{"pc_items", layout.pcItems, kGen2PcItemCapacity, true}}) {
        const json& items = RequiredMember(edited, list.key);
        if (differ(items, RequiredMember(unedited, list.key), 2)) {
            InField(list.key, [&] {
                EncodeGen2ItemList(image.subspan(list.offset), items, list.capacity, list.withQuantities);
            });
        }
    }

    // One changed slot rewrites them all, each clamped to 0 to 99: -3 becomes 0 and 120 becomes
    // 99.
    if (differ(editedTmHm, RequiredMember(unedited, "tmhm"), 2)) {
        InField("tmhm", [&] {
            for (std::size_t slot = 0; slot < static_cast<std::size_t>(kGen2TmHmCount); ++slot) {
                mImage[layout.tmhm + slot] = static_cast<std::uint8_t>(
                    std::clamp<std::int64_t>(IntOrZero(RequiredElement(editedTmHm, slot)), 0, 99));
            }
        });
    }

    const json& party = RequiredMember(edited, "party");
    if (differ(party, RequiredMember(unedited, "party"), 2)) {
        // Only a changed party is tested, so a save whose party is already empty can still have
        // its other fields edited.
        if (IsEmptyParty(party)) {
            throw Error("the party needs at least one Zantrel");
        }
        InField("party", [&] {
            EncodeGen2MonList(kGen2PartyLayout, image.subspan(layout.party, kGen2PartyLayout.totalSize),
                              party);
        });
    }

    // Taken from the image, not from the document: a changed "current_box" does not switch boxes.
    const int current = CurrentBox();
    for (int n = 0; n < kGen2BoxCount; ++n) {
        const auto at = static_cast<std::size_t>(n);
        const json& box = InField("boxes", [&]() -> const json& { return RequiredElement(editedBoxes, at); });
        // Boxes that did not change are skipped and keep their bytes.
        if (!differ(box,
                    InField("boxes", [&]() -> const json& { return RequiredElement(uneditedBoxes, at); }),
                    3)) {
            continue;
        }
        // The bank slot is written for every changed box, the current one included.
        const std::span<std::uint8_t> slot = image.subspan(Gen2BankSlot(n), kGen2BoxLayout.totalSize);
        InField("boxes", [&] { InElement(at, [&] { EncodeGen2MonList(kGen2BoxLayout, slot, box); }); });
        // The current box also lives in a working copy, which is the one Box reads. With box 3
        // current, slot 3 is encoded first and its bytes are then copied to currentBox, so both
        // agree.
        if (n == current) {
            std::copy(slot.begin(), slot.end(),
                      image.begin() + static_cast<std::ptrdiff_t>(layout.currentBox));
        }
    }

    // A monster new to the save counts as caught: its species is owned and seen. One that only moved
    // between the party and the boxes adds nothing.
    std::set<std::int32_t> fresh = CollectGen2Species(edited);
    // What was anywhere in the save before is taken out: {1, 4, 7} after the edit less {1, 4}
    // before it leaves {7}.
    for (const std::int32_t species : CollectGen2Species(unedited)) {
        fresh.erase(species);
    }
    if (!fresh.empty()) {
        // The flags are read back from the image, so species set by the "zantdex" step above are
        // kept; this step must stay behind it. A new species is flagged even if the edited
        // "zantdex" leaves it out.
        for (const std::size_t offset : {layout.owned, layout.seen}) {
            const std::span<std::uint8_t> field = image.subspan(offset, kGen2FlagBytes);
            std::set<std::int32_t> species = ReadSpeciesFlags(field, kGen2SpeciesCount);
            species.insert(fresh.begin(), fresh.end());
            WriteSpeciesFlags(field, species, kGen2SpeciesCount);
        }
    }

    nesting.Finish();
    // Comes after the last write to the image, since the checksum and the backup are both made
    // from the finished bytes.
    Reseal();
    return *this;
} catch (const velodra_save::Document::exception& error) {
    // What a hostile document makes the JSON library throw leaves as the codec's own refusal.
    throw LibraryFieldError(error);
}

} // namespace velodra_save::zantrel
