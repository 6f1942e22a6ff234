// Second-generation monster lists. Sections:
//   names
//   decoding
//   building a stored form from members
//   encoding
#include "port/save_codec/Gen2MonList.h"

#include "CodecDetail.h"
#include "Gen2Detail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/LumoText.h"

#include <algorithm>
#include <stdexcept>

namespace velodra_save::zantrel {

using json = velodra_save::Document;

namespace {

// Record offsets.
constexpr std::size_t kSpecies = 0;
constexpr std::size_t kItem = 1;
constexpr std::size_t kMoves = 2;
constexpr std::size_t kOtId = 6;
constexpr std::size_t kExp = 8;
// Five two-byte values in the order of kStatExpKeys, filling bytes 11 to 20.
constexpr std::size_t kStatExp = 11;
// Two bytes with two DVs each: atk and def in the first, spd and spc in the second, the first of
// each pair in the high four bits.
constexpr std::size_t kDvs = 21;
// One byte for each move, with the raises in the top two bits and the current PP in the lower six.
constexpr std::size_t kPp = 23;
constexpr std::size_t kHappiness = 27;
constexpr std::size_t kZantrus = 28;
constexpr std::size_t kCaught = 29;
constexpr std::size_t kLevel = 31;
// The members from here on exist only in the party form; a box record ends just before this byte.
constexpr std::size_t kStatus = 32;
constexpr std::size_t kHp = 34;
// Six two-byte values in the order Gen2StatsOf returns them.
constexpr std::size_t kStats = 36;

// The stored form: the record, then the trainer name and the nickname.
constexpr std::size_t kNamesBytes = 2 * kGen2NameLength;

// The most significant byte comes first: the bytes 0x01 0x2C give 1 * 256 + 44 = 300. The result
// has room for four bytes, and the callers read two or three.
std::uint32_t ReadBig(const std::uint8_t* at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | at[i];
    }
    return value;
}

// Fills the field from its last byte backwards. Bits beyond the width are dropped without an
// error, so callers limit the value beforehand.
void WriteBig(std::uint8_t* at, std::size_t width, std::int64_t value) {
    for (std::size_t i = width; i-- > 0;) {
        at[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// The name, or the number where the table names none.
json NameOrNumber(std::string_view name, int number) {
    // A species byte of 255 decodes to the number 255, which Gen2SpeciesOf does not accept. Such a
    // monster can be written back only while its "_raw" still matches.
    return name.empty() ? json(number) : json(std::string(name));
}

// A monster's "egg": false when absent, else a boolean.
bool EggOf(const json& mon) {
    const json* egg = MemberPtr(mon, "egg");
    if (egg == nullptr) {
        return false;
    }
    if (!egg->is_boolean()) {
        InField("egg", [&] { ThrowWrongKind("a boolean", *egg); });
    }
    return egg->get<bool>();
}

void CheckListSize(const Gen2ListLayout& layout, std::size_t size) {
    // A longer buffer is accepted; the encoder then changes nothing behind the first totalSize
    // bytes.
    if (size < layout.totalSize) {
        throw std::invalid_argument("a monster list of " + std::to_string(layout.totalSize) +
                                    " bytes was given " + std::to_string(size));
    }
}

} // namespace

// ---- names ----

json DecodeGen2Name(const std::uint8_t* field) {
    // The result is a plain string only if encoding it again gives the field's bytes back.
    // Otherwise it is an object that holds the bytes as hex beside the text, so that writing it
    // back loses nothing.
    std::string text = DecodeLumoText(field, kGen2NameLength);
    // Bytes behind the terminator are not compared: a name is written only through it.
    const std::uint8_t* terminator = std::find(field, field + kGen2NameLength - 1, kLumoTerminator);
    // The search leaves out the last byte, so a field without a terminator is compared over its
    // full length. A terminator at index 5 means that 6 bytes are compared.
    const std::size_t compared = static_cast<std::size_t>(terminator - field) + 1;
    try {
        const Bytes again = EncodeLumoText(text, kGen2NameLength, kLumoTerminator);
        if (std::equal(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(compared), field)) {
            return text;
        }
    } catch (const Error&) {
        // A text that does not encode as it reads: the field keeps its bytes in "raw".
    }
    json kept = json::object();
    kept.emplace("raw", ToHex(field, kGen2NameLength));
    kept.emplace("text", std::move(text));
    return kept;
}

Bytes EncodeGen2Name(const json& value, std::size_t width) {
    if (!value.is_object()) {
        return EncodeLumoText(StringRef(value), width, kLumoTerminator);
    }
    const json& rawText = RequiredMember(value, "raw");
    Bytes raw = InField("raw", [&] { return FromHex(StringRef(rawText)); });
    const auto text = value.find("text");
    // The raw bytes count as long as the text is absent or still what they decode to. A text that
    // differs was edited and is encoded instead.
    if (text != value.end() && *text != DecodeLumoText(raw.data(), raw.size())) {
        return InField("text", [&] { return EncodeLumoText(StringRef(*text), width, kLumoTerminator); });
    }
    // Written as it stands, so it must not reach past the field.
    if (raw.size() > kGen2NameLength) {
        ThrowRawLength(kGen2NameLength, raw.size());
    }
    return raw;
}

// ---- decoding ----

json DecodeGen2Mon(const std::uint8_t* record, bool partyForm, const std::uint8_t* trainerName,
                   const std::uint8_t* nickname, bool egg) {
    const std::size_t size = partyForm ? kGen2PartyRecordSize : kGen2BoxRecordSize;
    json mon = json::object();
    mon.emplace("species", NameOrNumber(Gen2SpeciesName(record[kSpecies]), record[kSpecies]));
    mon.emplace("egg", egg);
    mon.emplace("item", record[kItem]);
    json moves = json::array();
    for (std::size_t i = 0; i < 4; ++i) {
        const int move = record[kMoves + i];
        // An empty slot becomes null rather than being left out, so the moves behind it keep their
        // positions. Its PP byte survives only in "_raw".
        if (move == 0) {
            moves.push_back(nullptr);
            continue;
        }
        const std::uint8_t pp = record[kPp + i];
        json slot = json::object();
        slot.emplace("move", NameOrNumber(Gen2MoveName(move), move));
        // A byte of 0xD4 splits into 0x14, which is 20 PP, and 3 raises.
        slot.emplace("pp", pp & 0x3F);
        slot.emplace("pp_up", pp >> 6);
        moves.push_back(std::move(slot));
    }
    mon.emplace("moves", std::move(moves));
    mon.emplace("ot_id", ReadBig(record + kOtId, 2));
    mon.emplace("exp", ReadBig(record + kExp, 3));
    json statExp = json::object();
    for (std::size_t k = 0; k < kStatExpKeys.size(); ++k) {
        statExp.emplace(kStatExpKeys[k], ReadBig(record + kStatExp + 2 * k, 2));
    }
    mon.emplace("stat_exp", std::move(statExp));
    mon.emplace("dvs", json{{"atk", record[kDvs] >> 4},
                            {"def", record[kDvs] & 0xF},
                            {"spd", record[kDvs + 1] >> 4},
                            {"spc", record[kDvs + 1] & 0xF}});
    mon.emplace("happiness", record[kHappiness]);
    mon.emplace("zantrus", record[kZantrus]);
    mon.emplace("caught", ReadBig(record + kCaught, 2));
    mon.emplace("level", record[kLevel]);
    if (partyForm) {
        mon.emplace("status", record[kStatus]);
        mon.emplace("hp", ReadBig(record + kHp, 2));
    }
    mon.emplace("nickname", DecodeGen2Name(nickname));
    mon.emplace("ot_name", DecodeGen2Name(trainerName));
    // Record, trainer name, nickname: the same order BuildStored produces and ReusedStored cuts
    // apart. The hex also preserves what the members leave out, such as a party record's stored
    // stats and the bytes behind a name's terminator.
    std::string raw = ToHex(record, size);
    raw += ToHex(trainerName, kGen2NameLength);
    raw += ToHex(nickname, kGen2NameLength);
    mon.emplace("_raw", std::move(raw));
    return mon;
}

json DecodeGen2MonList(const Gen2ListLayout& layout, std::span<const std::uint8_t> list) {
    CheckListSize(layout, list.size());
    json monsters = json::array();
    const std::size_t count = list[0];
    // The count is a byte from the save and may hold any value. One above the capacity gives an
    // empty array, so no record is read from beyond the layout.
    if (count > layout.capacity) {
        return monsters;
    }
    const bool partyForm = layout.recordSize == kGen2PartyRecordSize;
    for (std::size_t i = 0; i < count; ++i) {
        // The species comes from the record itself. The list's own entry at 1 + i serves only to
        // tell an egg, because the egg mark takes the place of the species number there.
        monsters.push_back(DecodeGen2Mon(
            list.data() + layout.recordsOffset + i * layout.recordSize, partyForm,
            list.data() + layout.trainerNamesOffset + i * kGen2NameLength,
            list.data() + layout.nicknamesOffset + i * kGen2NameLength, list[1 + i] == kGen2EggMark));
    }
    return monsters;
}

int Gen2DvOf(const json& dvs, const std::string& key) {
    // Used by both the editor and the encoder, so the two limit a DV alike. A missing DV or one
    // that is no number counts as 0, and 20 becomes 15.
    return static_cast<int>(ClampedMember(dvs, key.c_str(), 0, 0, 15));
}

// ---- building a stored form from members ----

namespace {

void BuildMoves(std::uint8_t* record, const json& moves) {
    // Elements after the fourth are ignored. Unlike Gen2EditMoves, this keeps each move at its own
    // index.
    const std::size_t count = std::min<std::size_t>(4, CountElements(moves));
    for (std::size_t i = 0; i < count; ++i) {
        const json& slot = RequiredElement(moves, i);
        // The record starts zeroed, so skipping a slot leaves both its move and its PP byte at 0.
        // An unknown move below ends the same way.
        if (slot.is_null()) {
            continue;
        }
        InElement(i, [&] {
            const int move = Gen2MoveOf(RequiredMember(slot, "move"));
            if (move == 0) {
                return;
            }
            // Read before the PP, because a slot without "pp" gets the full PP that these raises
            // allow.
            const std::int64_t raises = ClampedMember(slot, "pp_up", 0, 0, 3);
            const std::int64_t pp =
                ClampedMember(slot, "pp", Gen2MaxPp(move, static_cast<int>(raises)), 0, 63);
            record[kMoves + i] = static_cast<std::uint8_t>(move);
            // Three raises and 20 PP give 3 * 64 + 20 = 212, or 0xD4. The limit of 63 on the PP
            // keeps it out of the raises' bits.
            record[kPp + i] = static_cast<std::uint8_t>(raises * 64 + pp);
        });
    }
}

void PutName(Bytes& stored, std::size_t at, const json& mon, const char* key) {
    const json& value = RequiredMember(mon, key);
    const Bytes name = InField(key, [&] { return EncodeGen2Name(value, kGen2NameLength); });
    // The name may be shorter than its field; the bytes behind it then stay the terminators
    // BuildStored filled in.
    std::copy(name.begin(), name.end(), stored.begin() + static_cast<std::ptrdiff_t>(at));
}

Bytes BuildStored(std::size_t size, const json& mon) {
    // Zeroed, so bytes no member covers, such as the one between status and HP, are stored as 0.
    Bytes stored(size + kNamesBytes, 0);
    std::uint8_t* record = stored.data();
    const int species = Gen2SpeciesOf(RequiredMember(mon, "species"));
    if (species == 0) {
        throw Error("unknown species");
    }
    record[kSpecies] = static_cast<std::uint8_t>(species);
    record[kItem] = static_cast<std::uint8_t>(ClampedMember(mon, "item", 0, 0, 255));
    const json& moves = RequiredMember(mon, "moves");
    InField("moves", [&] { BuildMoves(record, moves); });
    WriteBig(record + kOtId, 2, ClampedMember(mon, "ot_id", 0, 0, 65535));
    WriteBig(record + kExp, 3, ClampedMember(mon, "exp", 0, 0, 16777215));
    const json& statExpMember = RequiredMember(mon, "stat_exp");
    std::array<std::int64_t, 5> statExp{};
    InField("stat_exp", [&] {
        for (std::size_t k = 0; k < kStatExpKeys.size(); ++k) {
            // Kept in the array as well as written, since the party stats below are computed from
            // the limited values.
            statExp[k] = ClampedMember(statExpMember, kStatExpKeys[k], 0, 0, 65535);
            WriteBig(record + kStatExp + 2 * k, 2, statExp[k]);
        }
    });
    const json& dvsMember = RequiredMember(mon, "dvs");
    std::array<std::int64_t, 4> dvs{};
    InField("dvs", [&] {
        for (std::size_t k = 0; k < kDvKeys.size(); ++k) {
            dvs[k] = Gen2DvOf(dvsMember, kDvKeys[k]);
        }
    });
    // Each DV is already within 0..15, so the halves cannot overlap: 10 and 15 pack to 0xAF.
    record[kDvs] = static_cast<std::uint8_t>(dvs[0] << 4 | dvs[1]);
    record[kDvs + 1] = static_cast<std::uint8_t>(dvs[2] << 4 | dvs[3]);
    record[kHappiness] = static_cast<std::uint8_t>(ClampedMember(mon, "happiness", 70, 0, 255));
    record[kZantrus] = static_cast<std::uint8_t>(ClampedMember(mon, "zantrus", 0, 0, 255));
    WriteBig(record + kCaught, 2, ClampedMember(mon, "caught", 0, 0, 65535));
    // The limit makes the level fit its byte and, with DVs that are never negative, keeps the
    // stats from falling below 0.
    const std::int64_t level = std::clamp<std::int64_t>(IntOrZero(RequiredMember(mon, "level")), 1, 100);
    record[kLevel] = static_cast<std::uint8_t>(level);
    if (size == kGen2PartyRecordSize) {
        // From the DVs as stored, so that the record's stats are ones its own DVs give.
        const std::array<std::int64_t, 6> stats = Gen2StatsOf(species, level, dvs, statExp);
        record[kStatus] = static_cast<std::uint8_t>(ClampedMember(mon, "status", 0, 0, 255));
        // A monster without "hp" gets full HP. With a maximum of 120, a given 500 is stored as
        // 120, while 0 stays 0.
        WriteBig(record + kHp, 2, std::clamp<std::int64_t>(IntMember(mon, "hp", stats[0]), 0, stats[0]));
        for (std::size_t k = 0; k < stats.size(); ++k) {
            WriteBig(record + kStats + 2 * k, 2, stats[k]);
        }
    }
    // Must come before the PutName calls, which overwrite only as many bytes as each name has.
    std::fill(stored.begin() + static_cast<std::ptrdiff_t>(size), stored.end(), kLumoTerminator);
    PutName(stored, size, mon, "ot_name");
    PutName(stored, size + kGen2NameLength, mon, "nickname");
    return stored;
}

// ---- encoding ----

// The stored bytes "_raw" keeps when the object still describes them exactly; a party monster put
// into a box also when only its party members differ, without its party-only bytes.
bool ReusedStored(std::size_t size, const json& mon, Bytes& stored) {
    if (!mon.is_object()) {
        return false;
    }
    const auto rawMember = mon.find("_raw");
    if (rawMember == mon.end()) {
        return false;
    }
    Bytes raw = InField("_raw", [&] { return FromHex(StringRef(*rawMember)); });
    // The record has no egg flag, so it is taken from the object itself. Changing only "egg"
    // therefore still reuses the stored bytes.
    const bool egg = EggOf(mon);
    if (raw.size() == size + kNamesBytes) {
        const std::uint8_t* names = raw.data() + size;
        // The bytes are decoded afresh and compared member by member. One edited member, such as a
        // level of 13 in place of 12, makes the two differ, and the record is then built anew.
        if (DecodeGen2Mon(raw.data(), size == kGen2PartyRecordSize, names, names + kGen2NameLength, egg) ==
            mon) {
            stored = std::move(raw);
            return true;
        }
    } else if (size == kGen2BoxRecordSize && raw.size() == kGen2PartyRecordSize + kNamesBytes) {
        const std::uint8_t* names = raw.data() + kGen2PartyRecordSize;
        json decoded = DecodeGen2Mon(raw.data(), true, names, names + kGen2NameLength, egg);
        json given = mon;
        for (const char* key : {"status", "hp", "_raw"}) {
            decoded.erase(key);
            given.erase(key);
        }
        if (decoded == given) {
            // The box record is the party record's first 32 bytes.
            stored.assign(raw.begin(), raw.begin() + kGen2BoxRecordSize);
            // Both names follow the party record in the raw bytes and are joined directly to the
            // shortened record, which gives the box form's stored layout.
            stored.insert(stored.end(), raw.begin() + kGen2PartyRecordSize, raw.end());
            return true;
        }
    }
    // A box monster put into a party also ends here, as its bytes hold no stats. BuildStored then
    // computes them.
    return false;
}

} // namespace

void EncodeGen2MonList(const Gen2ListLayout& layout, std::span<std::uint8_t> list, const json& monsters) {
    CheckListSize(layout, list.size());
    const std::size_t count = CountElements(monsters);
    if (count > layout.capacity) {
        throw Error("at most " + std::to_string(layout.capacity) + " Zantrel");
    }
    // Built in a copy, so that a failure leaves the list as it was.
    Bytes out(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(layout.totalSize));
    out[0] = static_cast<std::uint8_t>(count);
    const std::size_t size = layout.recordSize;
    Bytes stored;
    for (std::size_t i = 0; i < count; ++i) {
        const json& mon = RequiredElement(monsters, i);
        // EggOf is asked here even after BuildStored, which does not look at "egg" itself, so a
        // value that is no boolean is refused on either path.
        const bool egg = InElement(i, [&] {
            if (!ReusedStored(size, mon, stored)) {
                stored = BuildStored(size, mon);
            }
            return EggOf(mon);
        });
        // For an egg the entry hides the species, which stays readable in the record.
        out[1 + i] = egg ? kGen2EggMark : stored[kSpecies];
        std::copy(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(size),
                  out.begin() + static_cast<std::ptrdiff_t>(layout.recordsOffset + i * size));
        // Records are replaced whole, but names only through their terminator, so the bytes behind
        // it stay as the list had them.
        CopyNameThroughTerminator(stored.data() + size, kGen2NameLength,
                                  out.data() + layout.trainerNamesOffset + i * kGen2NameLength);
        CopyNameThroughTerminator(stored.data() + size + kGen2NameLength, kGen2NameLength,
                                  out.data() + layout.nicknamesOffset + i * kGen2NameLength);
    }
    // The end mark directly follows the last entry: with three monsters it lands at index 4, and
    // with none at index 1. Records behind the new count keep their old bytes, since the copy
    // began with them.
    out[1 + count] = kGen2ListEnd;
    // The caller's list is first touched here, when every monster has been encoded.
    std::copy(out.begin(), out.end(), list.begin());
}

} // namespace velodra_save::zantrel
