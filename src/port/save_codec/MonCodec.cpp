/*
 * Converts a monster between its fixed-layout byte record and a document. Decode reads each field
 * at its offset and adds derived facts under "_info"; Encode reads the stored members back, uses
 * defaults for most absent ones and does not look at "_info". The key templates, name codec and
 * default values are built once on first use and shared by later calls. Both directions rely on
 * the same offsets and bit packing, so they have to change together.
 */
#include "port/save_codec/MonCodec.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"

#include <optional>
#include <string_view>

namespace velodra_save::zantrel {

using json = velodra_save::Document;

namespace {

// Where the record keeps its fields.
constexpr std::size_t kHpAt = 1;
constexpr std::size_t kLevelAt = 3;
constexpr std::size_t kStatusAt = 4;
constexpr std::size_t kType1At = 5;
constexpr std::size_t kType2At = 6;
constexpr std::size_t kCatchRateAt = 7;
constexpr std::size_t kMovesAt = 8;
constexpr std::size_t kOtIdAt = 12;
constexpr std::size_t kExpAt = 14;
// Five two-byte values fill bytes 17 to 26, which is why the DVs start at 27.
constexpr std::size_t kStatExpAt = 17;
constexpr std::size_t kDvsAt = 27;
constexpr std::size_t kPpAt = 29;
constexpr std::size_t kNicknameAt = 33;
// The second name starts at 33 + 11 = 44 and ends before 55, so a record must have at least 55
// bytes.
constexpr std::size_t kOtNameAt = 44;
constexpr std::size_t kNameLength = 11;
constexpr std::size_t kCodecMoveSlots = 4;

// The one name codec of both name fields, kept to the end like the record codec.
const TextCodec& NameCodec() {
    static const TextCodec* const codec = new TextCodec(kNameLength, true);
    return *codec;
}

// The keys of the objects a record decodes to: a known species' record and another one.
struct DecodedKeys {
    // The keys are listed in sorted order, and Decode adds its members in that same order. A new
    // member needs its place in both.
    velodra_save::Document known =
        KeyTemplate({"_info", "catch_rate", "dvs", "exp", "hp", "level", "moves", "nickname", "ot_id",
                     "ot_name", "species", "stat_exp", "status", "type1", "type2"});
    // Without a known species there is nothing to derive, so "_info" is absent and the raw index
    // replaces the name.
    velodra_save::Document unknown =
        KeyTemplate({"catch_rate", "dvs", "exp", "hp", "level", "moves", "nickname", "ot_id", "ot_name",
                     "species_index", "stat_exp", "status", "type1", "type2"});
    velodra_save::Document info = KeyTemplate({"dex", "hp_dv", "level_from_exp", "stats", "types"});
    velodra_save::Document stats = KeyTemplate({"atk", "def", "hp", "spc", "spd"});
    velodra_save::Document dvs = KeyTemplate({"atk", "def", "spc", "spd"});
    velodra_save::Document move = KeyTemplate({"move", "pp", "pp_up"});
};

const DecodedKeys& Keys() {
    static const DecodedKeys* const keys = new DecodedKeys();
    return *keys;
}

// The first byte is the highest: 01 2C gives 1 * 256 + 44 = 300.
std::uint64_t ReadBigEndian(const std::uint8_t* at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | at[i];
    }
    return value;
}

// The species of an internal index when the index is that species' own.
std::optional<int> SpeciesOfIndex(std::uint8_t index) {
    const std::optional<int> species = DexOfIndex(index);
    // Encode turns a species name back into IndexOfDex of it. An index that does not survive this
    // round trip is treated as unknown and kept as a number, so that byte 0 is not changed by
    // decoding and encoding.
    if (species && IndexOfDex(*species) == index) {
        return species;
    }
    return std::nullopt;
}

json TypeNameOrNull(std::uint8_t code) {
    if (const auto name = TypeName(code)) {
        return *name;
    }
    return nullptr;
}

// The defaults of absent members, made on first use like the codecs that read them.
struct Defaults {
    // MemberOr returns references to these values, so they must outlive the call that uses them.
    json zero = 0;
    json one = 1;
    json emptyArray = json::array();
    json emptyObject = json::object();
    json emptyText = "";
};

const Defaults& Default() {
    static const Defaults defaults;
    return defaults;
}

// The result refers into `value` or to `fallback` itself; a temporary passed as the fallback would
// leave it dangling.
const json& MemberOr(const json& value, std::string_view key, const json& fallback) {
    const json* member = MemberPtr(value, key);
    return member ? *member : fallback;
}

// A number read as unsigned, so that a negative one is as far out of range as a huge one.
std::uint64_t UnsignedValue(const json& value) {
    // The cast turns -1 into 2^64 - 1, so a single upper comparison in the callers rejects both
    // ends.
    return static_cast<std::uint64_t>(ToInt(value));
}

std::uint8_t ByteValue(const json& value) {
    const std::uint64_t number = UnsignedValue(value);
    if (number > 0xFF) {
        throw Error("byte must be in range(0, 256)");
    }
    return static_cast<std::uint8_t>(number);
}

std::uint64_t FittingValue(const json& value, std::uint64_t limit) {
    const std::uint64_t number = UnsignedValue(value);
    if (number > limit) {
        throw Error("int too big to convert");
    }
    return number;
}

void WriteBigEndian(Bytes& bytes, std::size_t at, std::size_t width, std::uint64_t value) {
    for (std::size_t i = 0; i < width; ++i) {
        // Bits above the width are dropped here, so callers check the range first. With width 2,
        // 300 is stored as 01 2C.
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
    }
}

void EncodeUnsigned(Bytes& bytes, std::size_t at, std::size_t width, const json& value) {
    // The limit for width 3 is 2^24 - 1 = 16777215. The width must stay below 8, because a shift
    // by 64 is undefined.
    WriteBigEndian(bytes, at, width, FittingValue(value, (std::uint64_t{1} << (8 * width)) - 1));
}

// Move slots, in slot order while entries last: a null entry leaves its slot empty, a plain value
// stands for {"move": value}, and a missing "pp" is the move's maximum for its raises.
void EncodeMoves(Bytes& bytes, const json& moves) {
    const std::size_t count = CountElements(moves);
    for (std::size_t slot = 0; slot < kCodecMoveSlots && slot < count; ++slot) {
        const json& entry = RequiredElement(moves, slot);
        if (entry.is_null()) {
            // Skipping is enough to store an empty slot, because the record starts out zeroed and
            // both of the slot's bytes stay 0.
            continue;
        }
        InElement(slot, [&] {
            const std::int32_t move = MoveFromJson(entry.is_object() ? RequiredMember(entry, "move") : entry);
            const std::int64_t raises = ToInt(MemberOr(entry, "pp_up", Default().zero));
            const json* pp = MemberPtr(entry, "pp");
            const std::int64_t points = pp ? ToInt(*pp) : MaxPp(move, raises);
            if (move < 0 || move > 0xFF) {
                throw Error("byte must be in range(0, 256)");
            }
            bytes[kMovesAt + slot] = static_cast<std::uint8_t>(move);
            // The raises take the top two bits and the points the lower six: 2 raises and 35
            // points give 128 + 35 = 163. Higher bits of either value are masked off, so 64 points
            // are stored as 0.
            bytes[kPpAt + slot] = static_cast<std::uint8_t>((raises & 3) << 6 | (points & 63));
        });
    }
}

} // namespace

const MonCodec& MonCodec::Instance() {
    static const MonCodec* const codec = new MonCodec();
    return *codec;
}

CodecPtr MonPtr() {
    // The deleter does nothing because the codec belongs to Instance(), which keeps it until the
    // program ends; the pointer only lends it out.
    static const CodecPtr pointer(&MonCodec::Instance(), [](const Codec*) {});
    return pointer;
}

// The orders in which StatNames (hp, atk, def, spd, spc) and the four DVs sort as keys.
constexpr std::array<std::size_t, 5> kSortedStats = {1, 2, 0, 4, 3};
// Index 0 is left out because the HP DV has no bits of its own; it appears only as "hp_dv" under
// "_info".
constexpr std::array<std::size_t, 4> kSortedDvs = {1, 2, 4, 3};

// Reads up to the end of the second name without a length check, so `at` must point to a complete
// record.
json MonCodec::Decode(const std::uint8_t* at) const {
    const std::optional<int> species = SpeciesOfIndex(at[0]);
    const std::uint64_t exp = ReadBigEndian(at + kExpAt, 3);
    StatValues statExp{};
    for (std::size_t stat = 0; stat < StatNames.size(); ++stat) {
        statExp[stat] = static_cast<std::int64_t>(ReadBigEndian(at + kStatExpAt + 2 * stat, 2));
    }
    // In StatNames order, the HP DV made of the other four's low bits.
    StatValues dvs = {0, at[kDvsAt] >> 4, at[kDvsAt] & 15, at[kDvsAt + 1] >> 4, at[kDvsAt + 1] & 15};
    // The DV bytes AB CD give 10, 11, 12 and 13. Their low bits are 0, 1, 0 and 1, which makes an
    // HP DV of 5.
    dvs[0] = (dvs[1] & 1) << 3 | (dvs[2] & 1) << 2 | (dvs[3] & 1) << 1 | (dvs[4] & 1);

    // Members in key order, from templates of the keys: a whole save holds hundreds of these.
    const DecodedKeys& keys = Keys();
    json mon;
    // The template chosen here has to agree with the two later tests of `species`, which decide
    // whether "_info" is added and which species key is used.
    Members members(mon, species ? keys.known : keys.unknown);
    if (species) {
        // The record holds no computed stats apart from the current HP, so they are worked out
        // from the level byte, DVs and stat experience.
        const StatValues stats = CalcStatValues(*species, at[kLevelAt], dvs, statExp);
        json statObject;
        Members statMembers(statObject, keys.stats);
        for (const std::size_t stat : kSortedStats) {
            statMembers.Add(StatNames[stat], stats[stat]);
        }
        json info;
        Members infoMembers(info, keys.info);
        infoMembers.Add("dex", *species);
        infoMembers.Add("hp_dv", dvs[0]);
        // This comes from the experience alone and can differ from the stored "level", which is
        // reported separately.
        infoMembers.Add("level_from_exp", LevelFromExp(*species, static_cast<std::int64_t>(exp)));
        infoMembers.Add("stats", std::move(statObject));
        infoMembers.Add("types", json::array({TypeNameOrNull(at[kType1At]), TypeNameOrNull(at[kType2At])}));
        members.Add("_info", std::move(info));
    }
    members.Add("catch_rate", at[kCatchRateAt]);
    json dvObject;
    Members dvMembers(dvObject, keys.dvs);
    for (const std::size_t stat : kSortedDvs) {
        dvMembers.Add(StatNames[stat], static_cast<int>(dvs[stat]));
    }
    members.Add("dvs", std::move(dvObject));
    members.Add("exp", exp);
    members.Add("hp", ReadBigEndian(at + kHpAt, 2));
    members.Add("level", at[kLevelAt]);

    json moves = json::array();
    moves.get_ref<json::array_t&>().reserve(kCodecMoveSlots);
    for (std::size_t slot = 0; slot < kCodecMoveSlots; ++slot) {
        const std::uint8_t move = at[kMovesAt + slot];
        const std::uint8_t pp = at[kPpAt + slot];
        // Both bytes must be zero for null. A slot with no move but a nonzero PP byte stays an
        // entry, since null would lose that byte on encoding.
        if (move == 0 && pp == 0) {
            moves.push_back(nullptr);
            continue;
        }
        json entry;
        Members entryMembers(entry, keys.move);
        // Only numbers in this range have a name; 0 and larger ones stay plain numbers, which also
        // keeps the table lookup within bounds.
        if (move >= 1 && move <= kGen1MoveCount) {
            entryMembers.Add("move", MoveNames[move]);
        } else {
            entryMembers.Add("move", move);
        }
        // Undoes the packing of EncodeMoves: 163 splits into 35 points and 2 raises.
        entryMembers.Add("pp", pp & 63);
        entryMembers.Add("pp_up", pp >> 6);
        moves.push_back(std::move(entry));
    }
    members.Add("moves", std::move(moves));
    // The result is a plain string when the text encodes back to the same eleven bytes, otherwise
    // an object that keeps them as "raw" next to the text.
    members.Add("nickname", NameCodec().Decode(at + kNicknameAt));
    members.Add("ot_id", ReadBigEndian(at + kOtIdAt, 2));
    members.Add("ot_name", NameCodec().Decode(at + kOtNameAt));
    if (species) {
        members.Add("species", SpeciesNames[static_cast<std::size_t>(*species)]);
    } else {
        members.Add("species_index", at[0]);
    }
    json statExpObject;
    Members statExpMembers(statExpObject, keys.stats);
    for (const std::size_t stat : kSortedStats) {
        statExpMembers.Add(StatNames[stat], static_cast<std::uint64_t>(statExp[stat]));
    }
    members.Add("stat_exp", std::move(statExpObject));
    members.Add("status", at[kStatusAt]);
    members.Add("type1", at[kType1At]);
    members.Add("type2", at[kType2At]);
    return mon;
}

Bytes MonCodec::Encode(const json& value) const {
    const Defaults& defaults = Default();
    const json& zero = defaults.zero;
    // The record starts as zeros, and EncodeMoves depends on that for the slots it skips.
    Bytes bytes(Size());
    // The index takes precedence when both members are present, so the species name is then not
    // read. With neither, encoding fails, as the species is the one member without a default.
    if (const json* index = MemberPtr(value, "species_index")) {
        bytes[0] = ByteValue(*index);
    } else {
        bytes[0] = static_cast<std::uint8_t>(IndexOfDex(SpeciesFromJson(RequiredMember(value, "species"))));
    }
    EncodeUnsigned(bytes, kHpAt, 2, MemberOr(value, "hp", zero));
    // An absent level becomes 1, unlike the other absent numbers here, which become 0.
    bytes[kLevelAt] = ByteValue(MemberOr(value, "level", defaults.one));
    bytes[kStatusAt] = ByteValue(MemberOr(value, "status", zero));
    bytes[kType1At] = ByteValue(MemberOr(value, "type1", zero));
    bytes[kType2At] = ByteValue(MemberOr(value, "type2", zero));
    bytes[kCatchRateAt] = ByteValue(MemberOr(value, "catch_rate", zero));
    InField("moves", [&] { EncodeMoves(bytes, MemberOr(value, "moves", defaults.emptyArray)); });
    EncodeUnsigned(bytes, kOtIdAt, 2, MemberOr(value, "ot_id", zero));
    EncodeUnsigned(bytes, kExpAt, 3, MemberOr(value, "exp", zero));
    const json& statExp = MemberOr(value, "stat_exp", defaults.emptyObject);
    for (std::size_t stat = 0; stat < StatNames.size(); ++stat) {
        // The values are stored in StatNames order, the order in which Decode reads them, not in
        // the sorted order of the document's keys.
        EncodeUnsigned(bytes, kStatExpAt + 2 * stat, 2, MemberOr(statExp, StatNames[stat], zero));
    }
    // Each value must be a nibble: a larger one would spill into its neighbour's bits.
    const json& dvs = MemberOr(value, "dvs", defaults.emptyObject);
    std::uint64_t packed = 0;
    // Starts at 1 because the HP DV is not stored, so an "hp" member in "dvs" is ignored. The
    // first value ends up in the highest nibble: 10, 11, 12 and 13 pack to 0xABCD and are written
    // as AB CD.
    for (std::size_t stat = 1; stat < StatNames.size(); ++stat) {
        packed = packed << 4 | FittingValue(MemberOr(dvs, StatNames[stat], zero), 15);
    }
    WriteBigEndian(bytes, kDvsAt, 2, packed);
    InField("nickname", [&] {
        // A name given as text has room for ten characters, as the terminator takes one of the
        // eleven bytes. A longer one throws instead of being cut.
        EncodeInto(bytes, kNicknameAt, NameCodec(), MemberOr(value, "nickname", defaults.emptyText));
    });
    InField("ot_name", [&] {
        EncodeInto(bytes, kOtNameAt, NameCodec(), MemberOr(value, "ot_name", defaults.emptyText));
    });
    return bytes;
}

} // namespace velodra_save::zantrel
