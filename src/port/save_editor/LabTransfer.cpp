// The conversions of a monster between the Lab's 60-byte entry and a Lumetta save's record.
// Sections:
//   reading records
//   what cannot move
//   Lab to Lumetta save
//   Lumetta save to Lab
#include "port/save_editor/LabTransfer.h"

#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/MonBuild.h"
#include "port/save_codec/MonCodec.h"
#include "port/save_codec/SaveMonEntry.h"
#include "port/save_codec/Values.h"

#include <exception>
#include <vector>

namespace Port {

using json = velodra_save::Document;
namespace zantrel = velodra_save::zantrel;

namespace {

// What a handheld save's name field holds: ten characters and the terminator.
constexpr std::size_t kLumoNameBytes = 11;
// LabMonToLumo indexes the first-generation species tables with a number that has been checked
// against this limit, so it must not exceed what those tables hold. The move limit below guards
// the move names in the same way.
constexpr int kGen1SpeciesLimit = 151;
constexpr int kGen1MoveLimit = 165;
// LumoMonToLab writes this as the happiness of a first-generation monster, since it takes no such
// value from that record.
constexpr int kDefaultFriendship = 70;

// ---- reading records ----

std::int64_t IntOf(const json& record, const char* key) {
    // A missing member and one that cannot be read as an integer both give 0, so a damaged number
    // does not stop a transfer.
    try {
        return velodra_save::ToInt(velodra_save::GetOr(record, key, 0));
    } catch (const std::exception&) {
        return 0;
    }
}

// The Lab entry's species and moves, in second-generation numbers; 0 where one names none.
int LabSpecies(const json& entry) {
    return zantrel::Gen2SpeciesOf(velodra_save::GetOr(entry, "species", nullptr));
}

// One move on its way between formats. The number is 0 when the move is not known. The two PP
// values are carried as they were read, without conversion.
struct Move {
    int number;
    json pp;
    json ppUp;
};

// The moves up to the first empty slot, as the Lab PC copies them: the slots after it stay empty.
// `number` turns a move value into its number (0 for none it knows; -1 for an empty slot).
template <typename NumberOf>
std::vector<Move> MovesOf(const json& record, NumberOf number) {
    std::vector<Move> moves;
    const json list = velodra_save::GetOr(record, "moves", nullptr);
    if (!list.is_array()) {
        return moves;
    }
    for (std::size_t slot = 0; slot < list.size() && slot < 4; ++slot) {
        const json& entry = list[slot];
        if (entry.is_null()) {
            break;
        }
        // A slot may be an object with a "move" member or the bare move value.
        const json value = entry.is_object() ? velodra_save::GetOr(entry, "move", nullptr) : entry;
        const int n = number(value);
        // A negative number ends the list, while 0 is kept so that the problem checks can find the
        // unknown move and refuse the monster. A list of a move, null and another move therefore
        // yields one move.
        if (n < 0) {
            break;
        }
        moves.push_back({n, velodra_save::GetOr(entry, "pp", 0), velodra_save::GetOr(entry, "pp_up", 0)});
    }
    return moves;
}

// Null and the integer 0 both mean an empty slot. LumoMonToLab also uses this for
// second-generation records, whose moves share the same numbering.
std::vector<Move> LabMoves(const json& entry) {
    return MovesOf(entry, [](const json& value) {
        if (value.is_null() || (value.is_number_integer() && value.get<std::int64_t>() == 0)) {
            return -1;
        }
        return zantrel::Gen2MoveOf(value);
    });
}

int Gen1Species(const json& record) {
    try {
        // "species" takes precedence: when it is present but unreadable or outside 1 to 151, the
        // result is 0 and "species_index" is not tried.
        if (record.contains("species")) {
            const std::int32_t n = zantrel::SpeciesFromJson(record.at("species"));
            return n >= 1 && n <= kGen1SpeciesLimit ? n : 0;
        }
        return zantrel::DexOfIndex(IntOf(record, "species_index")).value_or(0);
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<Move> Gen1Moves(const json& record) {
    return MovesOf(record, [](const json& value) {
        try {
            const std::int32_t n = zantrel::MoveFromJson(value);
            // 0 is an empty slot and ends the list, 1 to 165 is kept, and anything else, such as
            // 166, becomes 0 for an unknown move.
            return n == 0 ? -1 : (n >= 1 && n <= kGen1MoveLimit ? n : 0);
        } catch (const std::exception&) {
            return 0;
        }
    });
}

// The result has four slots, padded with null. The numbers go to nameOf unchecked, and one caller
// indexes a table with them, so the moves must have passed the problem check first.
json MovesJson(const std::vector<Move>& moves, const auto& nameOf) {
    json list = json::array();
    for (const Move& move : moves) {
        list.push_back({{"move", nameOf(move.number)}, {"pp", move.pp}, {"pp_up", move.ppUp}});
    }
    while (list.size() < 4) {
        list.push_back(nullptr);
    }
    return list;
}

// A number without a name is written as the number itself, so the identity is kept.
json NameOrNumber(std::string_view name, int number) {
    return name.empty() ? json(number) : json(std::string(name));
}

// Returns an empty string when the name fits, otherwise the reason. The limit counts encoded bytes
// with the terminator, not the characters of the text.
std::string NameProblem(const json& record, const char* key, const char* what) {
    const std::string text = velodra_save::TextOf(velodra_save::GetOr(record, key, ""));
    return velodra_save::LumoTextFits(text, kLumoNameBytes) ? std::string()
                                                            : std::string(what) + " does not fit a Lumetta save";
}

} // namespace

// ---- what cannot move ----

std::string LabMonProblem(const json& entry, int generation) {
    // Returns the first reason that applies, or an empty string when the monster can move. Any
    // generation other than 2 is handled as the first.
    const int species = LabSpecies(entry);
    if (species == 0) {
        return "its species is unknown";
    }
    const bool first = generation != 2;
    if (first && species > kGen1SpeciesLimit) {
        return "species " + std::to_string(species) + " is above 151";
    }
    if (first && velodra_save::Truthy(velodra_save::GetOr(entry, "egg", false))) {
        return "it is an egg";
    }
    // An unknown move is refused for both generations, but the upper limit applies to the first
    // alone: move 166 is refused there and passes for the second.
    for (const Move& move : LabMoves(entry)) {
        if (move.number == 0) {
            return "it knows a move without a number";
        }
        if (first && move.number > kGen1MoveLimit) {
            return "move " + std::to_string(move.number) + " is above 165";
        }
    }
    std::string problem = NameProblem(entry, "nickname", "its nickname");
    if (problem.empty()) {
        problem = NameProblem(entry, "ot_name", "its trainer's name");
    }
    return problem;
}

std::string LumoMonProblem(const json& record, int generation) {
    const int species = generation == 2 ? zantrel::Gen2SpeciesOf(velodra_save::GetOr(record, "species", nullptr))
                                        : Gen1Species(record);
    if (species == 0) {
        return "its species is unknown";
    }
    if (generation != 2) {
        // Gen1Moves gives 0 for a move that is unreadable or above the limit, so one such move
        // refuses the whole monster. Empty slots do not.
        for (const Move& move : Gen1Moves(record)) {
            if (move.number == 0) {
                return "it knows a move without a number";
            }
        }
    }
    return {};
}

// ---- Lab to Lumetta save ----

json LabMonToLumo(const json& entry, int generation, bool party) {
    // The code below relies on this check: it indexes tables by species and move without testing
    // the range again.
    if (const std::string problem = LabMonProblem(entry, generation); !problem.empty()) {
        throw velodra_save::Error("this Zantrel cannot go to the Lumetta save: " + problem);
    }
    const int species = LabSpecies(entry);
    const std::vector<Move> moves = LabMoves(entry);
    const json nickname = velodra_save::TextOf(velodra_save::GetOr(entry, "nickname", ""));
    const json otName = velodra_save::TextOf(velodra_save::GetOr(entry, "ot_name", ""));
    const std::int64_t level = IntOf(entry, "level");
    const json dvs = velodra_save::GetOr(entry, "dvs", json::object());
    const json statExp = velodra_save::GetOr(entry, "stat_exp", json::object());
    if (generation != 2) {
        // The zeros are laid down first and the entry's own values written over them, so a stat
        // the entry lacks counts as 0 and CalcStats gets a complete set.
        json full = {{"atk", 0}, {"def", 0}, {"spd", 0}, {"spc", 0}};
        json fullExp = {{"hp", 0}, {"atk", 0}, {"def", 0}, {"spd", 0}, {"spc", 0}};
        full.update(dvs);
        fullExp.update(statExp);
        const zantrel::Gen1SpeciesRow& row = zantrel::SpeciesRows[static_cast<std::size_t>(species)];
        const json stats = zantrel::CalcStats(species, level, full, fullExp);
        // The monster arrives with the HP just calculated and no status. The experience is cut to
        // its low 24 bits, so 0x1000005 would become 5.
        json record = {
            {"species", std::string(zantrel::SpeciesNames[static_cast<std::size_t>(species)])},
            {"hp", stats.at("hp")},
            {"level", level},
            {"status", 0},
            {"type1", row[zantrel::Gen1SpeciesColumn::kType1]},
            {"type2", row[zantrel::Gen1SpeciesColumn::kType2]},
            // The Lab PC writes the held item where the first generation keeps the catch rate.
            {"catch_rate", IntOf(entry, "item")},
            {"moves", MovesJson(moves,
                                [](int n) { return std::string(zantrel::MoveNames[static_cast<std::size_t>(n)]); })},
            {"ot_id", IntOf(entry, "ot_id")},
            {"exp", IntOf(entry, "exp") & 0xFFFFFF},
            {"stat_exp", fullExp},
            {"dvs", full},
            {"nickname", nickname},
            {"ot_name", otName},
        };
        const zantrel::MonCodec& codec = zantrel::MonCodec::Instance();
        // Encoding and decoding again returns the record in the codec's own form, as if read from
        // a save. The encoded bytes are a temporary that lives until the end of this statement, so
        // the pointer is valid while Decode runs.
        return codec.Decode(codec.Encode(record).data());
    }
    const bool egg = velodra_save::Truthy(velodra_save::GetOr(entry, "egg", false));
    // Species and moves go in by name where one exists. The first element of the calculated stats
    // is the HP.
    json record = {
        {"species", NameOrNumber(zantrel::Gen2SpeciesName(species), species)},
        {"egg", egg},
        {"item", IntOf(entry, "item")},
        {"moves", MovesJson(moves, [](int n) { return NameOrNumber(zantrel::Gen2MoveName(n), n); })},
        {"ot_id", IntOf(entry, "ot_id")},
        {"exp", IntOf(entry, "exp") & 0xFFFFFF},
        {"stat_exp", statExp},
        {"dvs", dvs},
        {"happiness", IntOf(entry, "happiness")},
        {"zantrus", IntOf(entry, "zantrus")},
        {"caught", IntOf(entry, "caught")},
        {"level", level},
        {"status", 0},
        // An egg has no HP of its own.
        {"hp", egg ? 0 : zantrel::Gen2Stats(species, level, dvs, statExp)[0]},
        {"nickname", nickname},
        {"ot_name", otName},
    };
    // The party flag matters in this branch alone; a first-generation record comes out the same
    // for party and box.
    const zantrel::Gen2ListLayout& layout = party ? zantrel::kGen2PartyLayout : zantrel::kGen2BoxLayout;
    // The list codec works on whole lists, so the record is written as the single member of a
    // zeroed list and read back as element 0.
    std::vector<std::uint8_t> list(layout.totalSize, 0);
    zantrel::EncodeGen2MonList(layout, list, json::array({record}));
    return zantrel::DecodeGen2MonList(layout, list).at(0);
}

// ---- Lumetta save to Lab ----

json LumoMonToLab(const json& record, int generation, const LumoOwner& owner) {
    if (const std::string problem = LumoMonProblem(record, generation); !problem.empty()) {
        throw velodra_save::Error("this Zantrel cannot go to the Lab: " + problem);
    }
    // Works on a copy, so the caller's record keeps its nickname as it was.
    const json source = NicknameAsText(record);
    // Kept in its stored form, which may be more than plain text, because the first attempt to
    // encode below tries it that way.
    const json otName = velodra_save::GetOr(source, "ot_name", "");
    json entry;
    if (generation != 2) {
        const int species = Gen1Species(source);
        const std::int64_t exp = IntOf(source, "exp");
        // The Lab marks its own trainer's Voltikin of the special edition.
        const bool ownTrainer = species == 25 && owner.kind == "ostrel" && IntOf(source, "ot_id") == owner.trainerId &&
                                velodra_save::TextOf(otName) == owner.trainerName;
        // This reverses LabMonToLumo: the catch rate becomes the held item again. The level is
        // worked out from the experience, and a level stored in the record is not consulted.
        entry = {
            {"species", NameOrNumber(zantrel::Gen2SpeciesName(species), species)},
            {"item", IntOf(source, "catch_rate")},
            {"moves", MovesJson(Gen1Moves(source), [](int n) { return NameOrNumber(zantrel::Gen2MoveName(n), n); })},
            {"ot_id", IntOf(source, "ot_id")},
            {"exp", exp},
            {"stat_exp", velodra_save::GetOr(source, "stat_exp", json::object())},
            {"dvs", velodra_save::GetOr(source, "dvs", json::object())},
            {"happiness", kDefaultFriendship},
            {"level", zantrel::SaveMonLevelFromExp(species, exp)},
            {"egg", false},
            {"own_trainer", ownTrainer},
            {"zantrus", 0},
            {"caught", 0},
            {"nickname", velodra_save::GetOr(source, "nickname", "")},
            {"ot_name", otName},
        };
    } else {
        // LumoMonProblem has already resolved this same value to a nonzero species.
        const int species = zantrel::Gen2SpeciesOf(source.at("species"));
        // Unlike the first generation, the level, happiness and egg state are taken from the
        // record, and the own-trainer mark is not set.
        entry = {
            {"species", NameOrNumber(zantrel::Gen2SpeciesName(species), species)},
            {"item", IntOf(source, "item")},
            {"moves", MovesJson(LabMoves(source), [](int n) { return NameOrNumber(zantrel::Gen2MoveName(n), n); })},
            {"ot_id", IntOf(source, "ot_id")},
            {"exp", IntOf(source, "exp")},
            {"stat_exp", velodra_save::GetOr(source, "stat_exp", json::object())},
            {"dvs", velodra_save::GetOr(source, "dvs", json::object())},
            {"happiness", IntOf(source, "happiness")},
            {"level", IntOf(source, "level")},
            {"egg", velodra_save::Truthy(velodra_save::GetOr(source, "egg", false))},
            {"own_trainer", false},
            {"zantrus", IntOf(source, "zantrus")},
            {"caught", IntOf(source, "caught")},
            {"nickname", velodra_save::GetOr(source, "nickname", "")},
            {"ot_name", otName},
        };
    }
    const zantrel::SaveMonEntry& codec = zantrel::SaveMonEntry::Instance();
    // Any codec error leads to the second attempt, whatever its cause. If the trainer's name was
    // not the reason, that attempt fails as well and its error reaches the caller.
    try {
        return codec.Decode(codec.Encode(entry).data());
    } catch (const velodra_save::Error&) {
        // A trainer name kept as its raw bytes that the Lab's field cannot take goes as its text.
        entry["ot_name"] = velodra_save::TextOf(otName);
        return codec.Decode(codec.Encode(entry).data());
    }
}

// A nickname held as an object is replaced by its "text" member, or by an empty string when it has
// none. Any other nickname, and a record that is not an object, is copied unchanged.
json NicknameAsText(const json& record) {
    json copy = record;
    if (copy.is_object()) {
        const auto nickname = copy.find("nickname");
        if (nickname != copy.end() && nickname->is_object()) {
            *nickname = velodra_save::GetOr(*nickname, "text", "");
        }
    }
    return copy;
}

} // namespace Port
