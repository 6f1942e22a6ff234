/*
 * Builds a monster document from a few choices and checks an existing one for values that break
 * the rules. BuildMon looks up the species row, fills in what the caller left out and computes
 * stats and experience from the level. CheckMon recomputes the stats from the document and returns
 * its findings as messages, an empty list meaning none. Both use Truthy to tell a given value from
 * an empty one.
 */
#include "port/save_codec/MonBuild.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Values.h"

#include <algorithm>

namespace velodra_save {

using json = velodra_save::Document;

// Zero, false, null and empty strings or containers count as false. Everything else is true,
// including the string "0" and NaN.
bool Truthy(const json& value) {
    switch (value.type()) {
    case json::value_t::boolean:
        return value.get<bool>();
    case json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case json::value_t::number_float:
        return value.get<double>() != 0.0;
    case json::value_t::string:
        return !value.get_ref<const std::string&>().empty();
    case json::value_t::array:
    case json::value_t::object:
        return !value.empty();
    case json::value_t::binary:
        return !value.get_binary().empty();
    case json::value_t::null:
    case json::value_t::discarded:
        break;
    }
    return false;
}

namespace zantrel {

namespace {

constexpr std::size_t kMoveSlots = 4;

json StartingMoves(const Gen1SpeciesRow& row) {
    json moves = json::array();
    for (std::size_t slot = 0; slot < kMoveSlots; ++slot) {
        // A zero marks an unused slot and is left out, so the list can be shorter than four;
        // BuildMon pads it later.
        if (const std::uint8_t move = row[Gen1SpeciesColumn::kFirstStartingMove + slot]; move != 0) {
            moves.push_back(move);
        }
    }
    return moves;
}

json MoveEntry(std::int32_t move) {
    // The number indexes both tables below, so it is checked first. Zero is let through and takes
    // the tables' entry 0.
    if (move < 0 || move > kGen1MoveCount) {
        throw Error("list index out of range");
    }
    const auto number = static_cast<std::size_t>(move);
    json entry = json::object();
    entry.emplace("move", MoveNames[number]);
    entry.emplace("pp", MoveRows[number][Gen1MoveColumn::kBasePp]);
    entry.emplace("pp_up", 0);
    return entry;
}

} // namespace

json BuildMon(const json& species, std::int32_t level, const json& moves, const json& nickname,
              const json& otName, std::int32_t otId, const json& dvs, const json& statExp) {
    const std::int32_t number = SpeciesFromJson(species);
    if (number < 1 || number > kGen1SpeciesCount) {
        throw Error("'NoneType' object is not subscriptable");
    }
    const Gen1SpeciesRow& row = SpeciesRows[static_cast<std::size_t>(number)];
    // Null and an empty object both select the defaults. An object with only some of the members
    // is passed on as it is, not merged with them.
    json chosenDvs = Truthy(dvs) ? dvs : json{{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}};
    json chosenStatExp =
        Truthy(statExp) ? statExp : json{{"hp", 0}, {"atk", 0}, {"def", 0}, {"spd", 0}, {"spc", 0}};

    // Only null asks for the species' own moves; an empty array means no moves and gives four null
    // slots. `list` is a reference, so `starting` has to live as long as it does.
    const json starting = moves.is_null() ? StartingMoves(row) : json();
    const json& list = moves.is_null() ? starting : moves;
    json entries = json::array();
    // Entries after the fourth are ignored without an error.
    const std::size_t count = std::min(CountElements(list), kMoveSlots);
    InField("moves", [&] {
        for (std::size_t slot = 0; slot < count; ++slot) {
            // Taking an element by position is what fails for a list that is no array.
            entries.push_back(MoveEntry(MoveFromJson(RequiredElement(list, slot))));
        }
    });
    // The stats are computed before the chosen objects are moved into the document further down.
    json stats = CalcStats(number, level, chosenDvs, chosenStatExp);
    // The record has four fixed slots, and null is how MonCodec reads and writes an empty one.
    while (entries.size() < kMoveSlots) {
        entries.push_back(nullptr);
    }

    const std::string_view name = SpeciesNames[static_cast<std::size_t>(number)];
    json mon = json::object();
    mon.emplace("species", name);
    mon.emplace("level", level);
    // A new monster starts at full health: current HP is the computed maximum.
    mon.emplace("hp", std::move(stats["hp"]));
    mon.emplace("status", 0);
    mon.emplace("type1", row[Gen1SpeciesColumn::kType1]);
    mon.emplace("type2", row[Gen1SpeciesColumn::kType2]);
    mon.emplace("catch_rate", row[Gen1SpeciesColumn::kCatchRate]);
    mon.emplace("moves", std::move(entries));
    mon.emplace("ot_id", otId);
    // A growth-group-3 species needs less than nothing at level 1, which no record can hold; the
    // monster starts with none, which is still level 1.
    mon.emplace("exp", std::max<std::int64_t>(0, ExpForLevel(number, level)));
    mon.emplace("stat_exp", std::move(chosenStatExp));
    mon.emplace("dvs", std::move(chosenDvs));
    mon.emplace("nickname", nickname.is_null() ? json(name) : nickname);
    mon.emplace("ot_name", otName);
    return mon;
}

// Broken rules are collected so that one call reports them all, but an unknown species index ends
// the check at once, since no stats can be computed without a species. A required member that
// cannot be read is an error, not a message.
std::vector<std::string> CheckMon(const json& mon) {
    std::int64_t species = 0;
    if (mon.is_object() && mon.contains("species")) {
        species = SpeciesFromJson(mon.at("species"));
    } else {
        const std::optional<int> known = DexOfIndex(ToInt(RequiredMember(mon, "species_index")));
        if (!known) {
            return {"invalid species index"};
        }
        species = *known;
    }
    std::vector<std::string> problems;
    const std::int64_t level = ToInt(RequiredMember(mon, "level"));
    if (level < 1 || level > 100) {
        problems.push_back("level " + std::to_string(level) + " outside 1..100");
    }
    // The maximum HP is not a member of the document, so it is derived again from level, DVs and
    // stat experience.
    const json stats = CalcStats(species, level, RequiredMember(mon, "dvs"), RequiredMember(mon, "stat_exp"));
    const std::int64_t hp = ToInt(RequiredMember(mon, "hp"));
    const std::int64_t maxHp = stats.at("hp").get<std::int64_t>();
    if (hp > maxHp) {
        problems.push_back("current HP " + std::to_string(hp) + " above max HP " + std::to_string(maxHp));
    }
    bool anyMove = false;
    // Iterating visits an array's elements, an object's values, nothing for null and any other value
    // itself.
    std::size_t slot = 0;
    for (const json& entry : RequiredMember(mon, "moves")) {
        // An empty slot still advances `slot`, so an error names the entry's real position.
        if (!Truthy(entry)) {
            ++slot;
            continue;
        }
        anyMove = true;
        const json& move = InField("moves", [&]() -> const json& {
            return InElement(slot, [&]() -> const json& { return RequiredMember(entry, "move"); });
        });
        ++slot;
        const std::int32_t number = MoveFromJson(move);
        // An entry whose move resolves to 0 is reported as invalid, yet it has already counted as
        // a move, so "no moves" is not added for it.
        if (number < 1 || number > kGen1MoveCount) {
            problems.push_back("invalid move " + move.dump(-1, ' ', false, json::error_handler_t::replace));
        }
    }
    if (!anyMove) {
        problems.push_back("no moves");
    }
    return problems;
}

} // namespace zantrel
} // namespace velodra_save
