/*
 * Converts one stored monster entry, bytes 0 to 59, to a JSON object and back. Decoding reads the
 * packed numbers first and then adds members in ascending key order from prepared key templates;
 * for a known species it also adds "_info", which is derived and which encoding ignores. Encoding
 * finds the members it needs in one walk over the object, through tables sorted at compile time,
 * and writes them into a fresh buffer. The key arrays, the order arrays and the EntryKey enum
 * describe the same layout and must be changed together.
 */
#include "port/save_codec/SaveMonEntry.h"

#include "CodecDetail.h"
#include "Gen2Detail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/MonBuild.h"
#include "port/save_codec/Values.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velodra_save::zantrel {

using json = velodra_save::Document;

namespace {

// Where the entry keeps its fields.
constexpr std::size_t kItemAt = 1;
// A slot's move and its PP lie apart: slot 2 has its move at byte 4 and its PP at byte 26.
constexpr std::size_t kMovesAt = 2;
constexpr std::size_t kOtIdAt = 6;
constexpr std::size_t kExpAt = 8;
// Five words of two bytes, in the order hp, atk, def, spd, spc, ending just before the DVs at 22.
constexpr std::size_t kStatExpAt = 12;
constexpr std::size_t kDvsAt = 22;
constexpr std::size_t kPpAt = 24;
constexpr std::size_t kHappinessAt = 28;
constexpr std::size_t kLevelAt = 29;
constexpr std::size_t kFlagsAt = 30;
constexpr std::size_t kZantrusAt = 32;
// Two bytes with the high one first, unlike the other wide numbers of the entry.
constexpr std::size_t kCaughtAt = 33;
constexpr std::size_t kNicknameAt = 36;
constexpr std::size_t kOtNameAt = 48;
constexpr std::size_t kMoveSlots = 4;
// The two flag bits with names of their own; the other six travel together as "_flag_bits".
constexpr std::uint8_t kEggBit = 1;
constexpr std::uint8_t kOwnTrainerBit = 2;

// The bytes no field covers, under the keys a structure would give them.
constexpr std::array<std::size_t, 3> kSpareBytes = {31, 35, 59};

// The text codecs and key templates that decoding and encoding share. The optional members
// "_flag_bits" and the spare bytes are in no template, since most of the work is to lay out the
// keys that are always there.
struct Names {
    TextCodec nickname{12, true};
    TextCodec otName{11, true};
    std::array<std::string, kSpareBytes.size()> spareKeys{RawGapKey(31), RawGapKey(35), RawGapKey(59)};
    // The keys of the objects an entry decodes to, the entry's with and without "_info".
    json entryKeys =
        KeyTemplate({"caught", "dvs", "egg", "exp", "happiness", "item", "level", "moves", "nickname",
                     "ot_id", "ot_name", "own_trainer", "species", "stat_exp", "zantrus"});
    json infoEntryKeys =
        KeyTemplate({"_info", "caught", "dvs", "egg", "exp", "happiness", "item", "level", "moves",
                     "nickname", "ot_id", "ot_name", "own_trainer", "species", "stat_exp", "zantrus"});
    json infoKeys = KeyTemplate({"hp_dv", "level_from_exp", "stats", "types"});
    json statKeys = KeyTemplate({"atk", "def", "hp", "sat", "sdf", "spd"});
    json dvKeys = KeyTemplate({"atk", "def", "spc", "spd"});
    json statExpKeys = KeyTemplate({"atk", "def", "hp", "spc", "spd"});
    json moveKeys = KeyTemplate({"move", "pp", "pp_up"});
};

// Made once and kept to the end, like the entry codec that uses them.
const Names& Shared() {
    static const Names* const names = new Names();
    return *names;
}

constexpr std::array<std::string_view, 6> kStatKeys = {"hp", "atk", "def", "spd", "sat", "sdf"};
// The orders in which the keys of kStatKeys, kDvKeys and kStatExpKeys sort.
constexpr std::array<std::size_t, 6> kStatOrder = {1, 2, 0, 4, 5, 3};
constexpr std::array<std::size_t, 4> kDvOrder = {0, 1, 3, 2};
// Position i holds the stored index of the i-th key in sorted order. "spc" is sorted at 3 but
// stored at 4, so its word lies at 12 + 2 * 4 = 20.
constexpr std::array<std::size_t, 5> kStatExpOrder = {1, 2, 0, 4, 3};

// The members an entry's encoding reads, in key order, so that one walk over an object finds them.
constexpr std::array<std::string_view, 19> kEntryKeys = {
    "_flag_bits", "_raw_001F",   "_raw_0023", "_raw_003B", "caught",  "dvs",      "egg",
    "exp",        "happiness",   "item",      "level",     "moves",   "nickname", "ot_id",
    "ot_name",    "own_trainer", "species",   "stat_exp",  "zantrus",
};
// Indexes into kEntryKeys, so the order must match that array exactly. kSpareKey stands for three
// keys in a row, one for each spare byte, which is why "caught" comes at 4. The assertions below
// check the sorting but not this match.
enum EntryKey : std::size_t {
    kFlagBitsKey,
    kSpareKey,
    kCaughtKey = kSpareKey + 3,
    kDvsKey,
    kEggKey,
    kExpKey,
    kHappinessKey,
    kItemKey,
    kLevelKey,
    kMovesKey,
    kNicknameKey,
    kOtIdKey,
    kOtNameKey,
    kOwnTrainerKey,
    kSpeciesKey,
    kStatExpKey,
    kZantrusKey,
};
constexpr std::array<std::string_view, 3> kMoveKeys = {"move", "pp", "pp_up"};
constexpr std::array<std::string_view, 5> kSortedStatExpKeys = {"atk", "def", "hp", "spc", "spd"};
constexpr std::array<std::string_view, 4> kSortedDvKeys = {"atk", "def", "spc", "spd"};
static_assert(std::is_sorted(kEntryKeys.begin(), kEntryKeys.end()));
static_assert(std::is_sorted(kSortedStatExpKeys.begin(), kSortedStatExpKeys.end()));
static_assert(std::is_sorted(kSortedDvKeys.begin(), kSortedDvKeys.end()));
static_assert(std::is_sorted(kMoveKeys.begin(), kMoveKeys.end()));
// The sorted keys are the keys taken in their orders.
template <std::size_t N>
constexpr bool InOrder(const std::array<const char*, N>& keys, const std::array<std::size_t, N>& order,
                       const std::array<std::string_view, N>& sorted) {
    for (std::size_t i = 0; i < N; ++i) {
        if (std::string_view(keys[order[i]]) != sorted[i]) {
            return false;
        }
    }
    return true;
}
static_assert(InOrder(kStatExpKeys, kStatExpOrder, kSortedStatExpKeys));
static_assert(InOrder(kDvKeys, kDvOrder, kSortedDvKeys));

// Keys in ascending order, grouped by their first byte: an object's key is compared only with the
// few that start as it does.
template <std::size_t N>
struct KeyGroups {
    // Because the keys are sorted, k only moves forward. For "move", "pp" and "pp_up", starts['m']
    // is 0, starts['p'] is 1 and starts['q'] is 3, so a key starting with p is compared with
    // entries 1 and 2 alone. The starts are bytes, so there can be no more than 255 keys.
    constexpr explicit KeyGroups(const std::array<std::string_view, N>& sorted) : keys(sorted) {
        for (std::size_t c = 0, k = 0; c < starts.size(); ++c) {
            while (k < N && !keys[k].empty() && static_cast<unsigned char>(keys[k][0]) < c) {
                ++k;
            }
            starts[c] = static_cast<std::uint8_t>(k);
        }
    }
    // The index of `key`, or N.
    std::size_t Find(std::string_view key) const {
        if (key.empty()) {
            return N;
        }
        const auto first = static_cast<unsigned char>(key[0]);
        // The table has 257 starts so that first + 1 is still an index when the first byte is 255.
        for (std::size_t k = starts[first]; k < starts[first + 1u]; ++k) {
            if (EqualKeys(keys[k], key)) {
                return k;
            }
        }
        return N;
    }

    std::array<std::string_view, N> keys;
    std::array<std::uint8_t, 257> starts{}; // the first key whose first byte is at least the index
};

// The members of `keys` of an object in one walk over it; null where one is absent, and all null
// when the value is no object.
template <std::size_t N>
std::array<const json*, N> SortedMembers(const json* value, const KeyGroups<N>& keys) {
    // The pointers lead into the object itself and hold only as long as it lives unchanged.
    // Members outside the table, such as "_info", are passed over.
    std::array<const json*, N> found{};
    if (value == nullptr || !value->is_object()) {
        return found;
    }
    for (const auto& [key, member] : value->get_ref<const json::object_t&>()) {
        if (const std::size_t k = keys.Find(key); k < N) {
            found[k] = &member;
        }
    }
    return found;
}

template <std::size_t N>
std::array<const json*, N> SortedMembers(const json& value, const KeyGroups<N>& keys) {
    return SortedMembers(&value, keys);
}

constexpr KeyGroups kEntryGroups(kEntryKeys);
constexpr KeyGroups kMoveGroups(kMoveKeys);
constexpr KeyGroups kStatExpGroups(kSortedStatExpKeys);
constexpr KeyGroups kDvGroups(kSortedDvKeys);

// Goes from the highest byte down: 0x34, 0x12 gives 0x12 and then 0x1234. The test before the
// decrement ends the loop at zero without the unsigned index wrapping.
std::uint64_t ReadLittle(const std::uint8_t* at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | at[i];
    }
    return value;
}

// Bits above the width are dropped without an error, so callers must check the range first, as
// Whole and Bits do.
void WriteLittle(Bytes& bytes, std::size_t at, std::size_t width, std::uint64_t value) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The name, or the number where the table has no name.
void AddNameOrNumber(Members& members, std::string_view key, std::string_view name, int number) {
    // A number without a name stays a number, and NumberOrName accepts either form, so it can be
    // encoded again.
    if (name.empty()) {
        members.Add(key, number);
    } else {
        members.Add(key, std::string(name));
    }
}

void AppendTypeOrNull(json::array_t& types, const std::optional<std::string_view>& name) {
    if (name) {
        types.emplace_back(std::string(*name));
    } else {
        types.emplace_back(nullptr);
    }
}

// A whole byte or word: "argument out of range" outside it.
std::uint64_t Whole(const json* value, std::size_t width, std::uint64_t fallback = 0) {
    return value ? static_cast<std::uint64_t>(IntFieldValue(*value, width, false)) : fallback;
}

// A part of a byte; read as unsigned, so a negative value is as far out as a huge one.
std::uint64_t Bits(const json* value, std::uint64_t limit, std::uint64_t fallback = 0) {
    if (!value) {
        return fallback;
    }
    // The cast turns -1 into 18446744073709551615, so the single comparison catches both ends.
    const auto number = static_cast<std::uint64_t>(ToInt(*value));
    if (number > limit) {
        throw Error("int too big to convert");
    }
    return number;
}

// Only names are looked up. A number needs just to fit a byte, so 0 is accepted as a number, while
// a name for which the lookup answers 0 is refused.
int NumberOrName(const json& value, int (*lookup)(const json&), const char* unknown) {
    if (!value.is_string()) {
        return static_cast<int>(IntFieldValue(value, 1, false));
    }
    const int number = lookup(value);
    if (number == 0) {
        throw Error(unknown);
    }
    return number;
}

// Slots past the fourth are ignored, and a null slot leaves its move and PP bytes as they are in
// the new buffer. An entry may also be a bare name or number, which then gets no raises and full
// PP.
void EncodeMoves(Bytes& bytes, const json& moves) {
    const std::size_t count = CountElements(moves);
    for (std::size_t slot = 0; slot < kMoveSlots && slot < count; ++slot) {
        const json& entry = RequiredElement(moves, slot);
        if (entry.is_null()) {
            continue;
        }
        InElement(slot, [&] {
            const auto member = SortedMembers(entry, kMoveGroups);
            // RequiredMember is reached only when an object has no "move", and is there for the
            // error it raises.
            const json& named = !entry.is_object() ? entry
                                : member[0]        ? *member[0]
                                                   : RequiredMember(entry, "move");
            const int move = NumberOrName(named, Gen2MoveOf, "unknown move");
            // The raises are read before the PP because the PP used when none is given depends on
            // them.
            const std::uint64_t raises = Bits(member[2], 3);
            const std::uint64_t pp =
                Bits(member[1], 63, static_cast<std::uint64_t>(Gen2MaxPp(move, static_cast<int>(raises))));
            bytes[kMovesAt + slot] = static_cast<std::uint8_t>(move);
            // Raises take the top two bits and PP the lower six: 2 raises and 15 PP give 2 * 64 +
            // 15 = 143.
            bytes[kPpAt + slot] = static_cast<std::uint8_t>(raises << 6 | pp);
        });
    }
}

} // namespace

const SaveMonEntry& SaveMonEntry::Instance() {
    // Never deleted, so the codec can still be used while other static objects are destroyed at
    // exit.
    static const SaveMonEntry* const codec = new SaveMonEntry();
    return *codec;
}

CodecPtr SaveMonEntryPtr() {
    // The deleter does nothing, because the pointer shares the single instance and does not own
    // it.
    static const CodecPtr pointer(&SaveMonEntry::Instance(), [](const Codec*) {});
    return pointer;
}

// Answers 2 for any experience below that of level 3, even when it is less than level 2 needs, and
// never more than 100.
int SaveMonLevelFromExp(int species, std::int64_t exp) {
    // The game counts up from level 2 while the next level's experience is reached; the curves
    // only rise, so the highest such level is found by halving.
    const std::array<std::int64_t, 101>& expByLevel = Gen2ExpByLevel(species);
    int low = 2;
    int high = 100;
    while (low < high) {
        // Rounding up keeps the loop moving: with 99 and 100 left the middle is 100, and either
        // branch ends the search. Rounded down it would be 99, and low could stay there forever.
        const int middle = (low + high + 1) / 2;
        if (exp >= expByLevel[static_cast<std::size_t>(middle)]) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// The caller must provide the whole entry, as its bytes are read without a length check. Members
// are added in sorted order, so a new one has to go in at its place and into both entry templates.
json SaveMonEntry::Decode(const std::uint8_t* at) const {
    const Names& names = Shared();
    const int species = at[0];
    const std::uint64_t exp = ReadLittle(at + kExpAt, 4);
    std::array<std::int64_t, 5> statExp{};
    for (std::size_t k = 0; k < statExp.size(); ++k) {
        statExp[k] = static_cast<std::int64_t>(ReadLittle(at + kStatExpAt + 2 * k, 2));
    }
    // Four bits each, atk highest, then def, spd and spc: 0xABCD gives 10, 11, 12 and 13.
    const std::uint64_t dvWord = ReadLittle(at + kDvsAt, 2);
    const std::array<std::int64_t, 4> dvs = {
        static_cast<std::int64_t>(dvWord >> 12 & 15), static_cast<std::int64_t>(dvWord >> 8 & 15),
        static_cast<std::int64_t>(dvWord >> 4 & 15), static_cast<std::int64_t>(dvWord & 15)};
    const std::uint8_t flags = at[kFlagsAt];
    // Flags of 135 leave 132 here, as the two named bits are reported as "egg" and "own_trainer".
    const int otherFlags = flags & ~(kEggBit | kOwnTrainerBit) & 0xFF;

    // Members in key order, from templates of the keys: a whole save holds hundreds of these.
    const bool known = species >= 1 && species <= Gen2SpeciesCount();
    json mon;
    Members members(mon, known ? names.infoEntryKeys : names.entryKeys);
    if (otherFlags != 0) {
        members.Add("_flag_bits", otherFlags);
    }
    // The lookups for level, stats and types need a species from the table, so an unknown one gets
    // no "_info" at all.
    if (known) {
        // The level comes from the experience and not from the stored level byte, so the two may
        // differ; the stats follow the one found here.
        const int level = SaveMonLevelFromExp(species, static_cast<std::int64_t>(exp));
        const std::array<std::int64_t, 6> stats = Gen2StatsOf(species, level, dvs, statExp);
        const auto types = Gen2SpeciesTypes(species);
        Members infoMembers(members.Place("_info"), names.infoKeys);
        // The HP value is made from the lowest bit of each DV, atk first. DVs of 15, 10, 5 and 8
        // give the bits 1, 0, 1, 0, which is 10.
        infoMembers.Add("hp_dv", (dvs[0] & 1) << 3 | (dvs[1] & 1) << 2 | (dvs[2] & 1) << 1 | (dvs[3] & 1));
        infoMembers.Add("level_from_exp", level);
        {
            Members statMembers(infoMembers.Place("stats"), names.statKeys);
            for (const std::size_t k : kStatOrder) {
                statMembers.Add(kStatKeys[k], stats[k]);
            }
        }
        json& typeList = infoMembers.Place("types");
        typeList = json::array();
        auto& typeArray = typeList.get_ref<json::array_t&>();
        typeArray.reserve(2);
        // The list always has two places, with null where the species has no such type.
        AppendTypeOrNull(typeArray, types.first);
        AppendTypeOrNull(typeArray, types.second);
    }
    // A zero spare byte is not shown; encoding leaves the byte alone when its key is absent.
    for (std::size_t i = 0; i < kSpareBytes.size(); ++i) {
        if (at[kSpareBytes[i]] != 0) {
            members.Add(names.spareKeys[i], RawToText(at + kSpareBytes[i], 1));
        }
    }
    // High byte first: 0x12 followed by 0x34 is 0x1234, or 4660.
    members.Add("caught", at[kCaughtAt] << 8 | at[kCaughtAt + 1]);
    {
        Members dvMembers(members.Place("dvs"), names.dvKeys);
        for (std::size_t i = 0; i < kDvOrder.size(); ++i) {
            dvMembers.Add(kSortedDvKeys[i], dvs[kDvOrder[i]]);
        }
    }
    members.Add("egg", (flags & kEggBit) != 0);
    members.Add("exp", exp);
    members.Add("happiness", at[kHappinessAt]);
    members.Add("item", at[kItemAt]);
    members.Add("level", at[kLevelAt]);

    json& moveList = members.Place("moves");
    moveList = json::array();
    auto& moves = moveList.get_ref<json::array_t&>();
    moves.reserve(kMoveSlots);
    for (std::size_t slot = 0; slot < kMoveSlots; ++slot) {
        const int move = at[kMovesAt + slot];
        const std::uint8_t pp = at[kPpAt + slot];
        json& entry = moves.emplace_back();
        // Such a slot stays null. A move of 0 with a PP byte that is not zero still becomes an
        // object, so that byte is not lost.
        if (move == 0 && pp == 0) {
            continue;
        }
        Members entryMembers(entry, names.moveKeys);
        AddNameOrNumber(entryMembers, "move", Gen2MoveName(move), move);
        entryMembers.Add("pp", pp & 63);
        entryMembers.Add("pp_up", pp >> 6);
    }
    members.Add("nickname", names.nickname.Decode(at + kNicknameAt));
    members.Add("ot_id", ReadLittle(at + kOtIdAt, 2));
    members.Add("ot_name", names.otName.Decode(at + kOtNameAt));
    members.Add("own_trainer", (flags & kOwnTrainerBit) != 0);
    AddNameOrNumber(members, "species", Gen2SpeciesName(species), species);
    {
        // The keys go in sorted order, while the order array picks each value from its stored
        // place.
        Members statExpMembers(members.Place("stat_exp"), names.statExpKeys);
        for (std::size_t i = 0; i < kStatExpOrder.size(); ++i) {
            statExpMembers.Add(kSortedStatExpKeys[i], statExp[kStatExpOrder[i]]);
        }
    }
    members.Add("zantrus", at[kZantrusAt]);
    return mon;
}

// Only the species must be present. An absent level is worked out, and other absent members fall
// back to zero, false or an empty name. Values that do not fit raise an error, and nothing is
// returned then.
Bytes SaveMonEntry::Encode(const json& value) const {
    static const json kEmptyName = "";
    const Names& names = Shared();
    const auto member = SortedMembers(value, kEntryGroups);
    Bytes bytes(Size());
    const json* speciesMember = member[kSpeciesKey];
    const int species = NumberOrName(speciesMember ? *speciesMember : RequiredMember(value, "species"),
                                     Gen2SpeciesOf, "unknown species");
    bytes[0] = static_cast<std::uint8_t>(species);
    bytes[kItemAt] = static_cast<std::uint8_t>(Whole(member[kItemKey], 1));
    if (member[kMovesKey]) {
        InField("moves", [&] { EncodeMoves(bytes, *member[kMovesKey]); });
    }
    WriteLittle(bytes, kOtIdAt, 2, Whole(member[kOtIdKey], 2));
    // Kept in a variable because the level may have to be worked out from it further down.
    const std::uint64_t exp = Whole(member[kExpKey], 4);
    WriteLittle(bytes, kExpAt, 4, exp);
    // The members arrive in key order, so k is a sorted position and kStatExpOrder turns it into
    // the word's stored place.
    const auto statExp = SortedMembers(member[kStatExpKey], kStatExpGroups);
    for (std::size_t k = 0; k < statExp.size(); ++k) {
        WriteLittle(bytes, kStatExpAt + 2 * kStatExpOrder[k], 2, Whole(statExp[k], 2));
    }
    // Each value must be a nibble: a larger one would spill into its neighbour's bits.
    const auto dvs = SortedMembers(member[kDvsKey], kDvGroups);
    std::uint64_t dvWord = 0;
    for (std::size_t k = 0; k < dvs.size(); ++k) {
        // The shift follows the stored place: "spc" has k = 2 and order 3, so it shifts by 0,
        // while "spd" has k = 3 and order 2 and shifts by 4.
        dvWord |= Bits(dvs[k], 15) << (12 - 4 * kDvOrder[k]);
    }
    WriteLittle(bytes, kDvsAt, 2, dvWord);
    bytes[kHappinessAt] = static_cast<std::uint8_t>(Whole(member[kHappinessKey], 1));
    // Absent, it is the level the game itself would store after loading the entry.
    bytes[kLevelAt] = static_cast<std::uint8_t>(
        member[kLevelKey]
            ? Whole(member[kLevelKey], 1)
            : static_cast<std::uint64_t>(SaveMonLevelFromExp(species, static_cast<std::int64_t>(exp))));
    // The named bits are cleared first, so "egg" and "own_trainer" alone decide them. A
    // "_flag_bits" of 7 with only "egg" set gives 4 + 1 = 5.
    std::uint64_t flags = Whole(member[kFlagBitsKey], 1) & ~std::uint64_t{kEggBit | kOwnTrainerBit};
    flags |= (member[kEggKey] && Truthy(*member[kEggKey])) ? kEggBit : 0;
    flags |= (member[kOwnTrainerKey] && Truthy(*member[kOwnTrainerKey])) ? kOwnTrainerBit : 0;
    bytes[kFlagsAt] = static_cast<std::uint8_t>(flags);
    bytes[kZantrusAt] = static_cast<std::uint8_t>(Whole(member[kZantrusKey], 1));
    const std::uint64_t caught = Whole(member[kCaughtKey], 2);
    // Written high byte first, to match how Decode puts the two bytes together.
    bytes[kCaughtAt] = static_cast<std::uint8_t>(caught >> 8);
    bytes[kCaughtAt + 1] = static_cast<std::uint8_t>(caught);
    InField("nickname", [&] {
        EncodeInto(bytes, kNicknameAt, names.nickname,
                   member[kNicknameKey] ? *member[kNicknameKey] : kEmptyName);
    });
    InField("ot_name", [&] {
        EncodeInto(bytes, kOtNameAt, names.otName, member[kOtNameKey] ? *member[kOtNameKey] : kEmptyName);
    });
    // The i-th spare key belongs to the i-th offset in kSpareBytes, so both lists must keep the
    // same order. The text must stand for a single byte.
    for (std::size_t i = 0; i < kSpareBytes.size(); ++i) {
        if (const json* spare = member[kSpareKey + i]) {
            bytes[kSpareBytes[i]] =
                InField(names.spareKeys[i], [&] { return RawFromText(StringRef(*spare), 1)[0]; });
        }
    }
    return bytes;
}

} // namespace velodra_save::zantrel
