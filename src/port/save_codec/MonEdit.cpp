/*
 * Checks an edited monster and answers with the form it takes once stored, plus a list of
 * warnings. Both entry points read the form, throw on values they refuse, build a complete
 * monster, encode it and decode the bytes again, so the caller gets back what the record holds and
 * not what was typed. The first builds through BuildMon and MonCodec, the second fills an object
 * for SaveMonEntry member by member. They share the level and training checks, and a warning does
 * not stop an edit.
 */
#include "port/save_codec/MonEdit.h"

#include "CodecDetail.h"
#include "Gen2Detail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/MonBuild.h"
#include "port/save_codec/MonCodec.h"
#include "port/save_codec/SaveMonEntry.h"
#include "port/save_codec/Values.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

// Both stored monsters end their names at the tenth character.
constexpr std::size_t kFlashNameBytes = 11;

// Each member of the value when it is set, else of the defaults, through ToInt; an array's members
// are named by their positions. Any other kind is refused as no object.
json ConvertedMembers(const json& value, const json& defaults) {
    // The choice is between whole values, not member by member: DVs given as {"atk": 3} convert to
    // that one member, and the defaults of the others are not filled in.
    const json& chosen = Truthy(value) ? value : defaults;
    json converted = json::object();
    // An array [9, 8] becomes {"0": 9, "1": 8}.
    if (chosen.is_array()) {
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            converted[std::to_string(i)] = ToInt(chosen[i]);
        }
        return converted;
    }
    if (!chosen.is_object()) {
        ThrowWrongKind("an object", chosen);
    }
    for (const auto& member : chosen.get_ref<const json::object_t&>()) {
        converted[member.first] = InField(member.first, [&] { return ToInt(member.second); });
    }
    return converted;
}

// Looks at the values alone, whatever their keys; 0 and hi are both allowed. The values must
// already be integers, which ConvertedMembers sees to.
void CheckRange(const json& values, std::int64_t hi, const char* message) {
    for (const json& value : values) {
        if (const auto n = value.get<std::int64_t>(); n < 0 || n > hi) {
            throw Error(message);
        }
    }
}

struct Training {
    json dvs;
    json statExp;
};

// The DVs and stat experience of an edit, both converted before either is checked, the DVs first.
Training CheckedTraining(const json& form) {
    // A braced list is evaluated left to right, so a DV that cannot be converted is reported
    // before anything wrong in the stat experience.
    Training training{
        InField("dvs",
                [&] {
                    return ConvertedMembers(GetOr(form, "dvs", nullptr),
                                            {{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}});
                }),
        InField("stat_exp", [&] {
            return ConvertedMembers(GetOr(form, "stat_exp", nullptr),
                                    {{"hp", 0}, {"atk", 0}, {"def", 0}, {"spd", 0}, {"spc", 0}});
        })};
    CheckRange(training.dvs, 15, "DVs must be 0..15");
    CheckRange(training.statExp, 65535, "stat experience must be 0..65535");
    return training;
}

std::int64_t CheckedLevel(const json& form, std::int64_t lowest, const char* message) {
    const std::int64_t level = ToInt(RequiredMember(form, "level"));
    if (level < lowest || level > 100) {
        throw Error(message);
    }
    return level;
}

} // namespace

json ValidateMonEdit(const json& mon) {
    using namespace zantrel;
    const std::int64_t level = CheckedLevel(mon, 1, "level must be 1..100");
    const Training training = CheckedTraining(mon);

    json kept = json::array();
    json moves = nullptr;
    if (const json given = GetOr(mon, "moves", nullptr); !given.is_null()) {
        moves = json::array();
        for (const json& entry : given) {
            // Rows without a move are dropped and the later ones close up: A, empty, B becomes A,
            // B. Both lists grow together, so kept[i] is the row behind moves[i], which the PP
            // loop below relies on.
            if (Truthy(entry) && Truthy(GetOr(entry, "move", nullptr))) {
                kept.push_back(entry);
                moves.push_back(entry.at("move"));
            }
        }
    }
    const json nickname = Truthy(GetOr(mon, "nickname", nullptr)) ? mon.at("nickname") : json();
    const json& species = RequiredMember(mon, "species");
    const json otName = GetOr(mon, "ot_name", "VELODRA");
    // Held in 32 bits so that an id too large for the record still fails there.
    const std::int64_t otId =
        std::clamp<std::int64_t>(ToInt(GetOr(mon, "ot_id", 0)), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());

    // Neither cast can change a value, as both were bounded above. Without the clamp an id of
    // 4294967297 would wrap to 1 and pass as a valid one.
    json built = BuildMon(species, static_cast<std::int32_t>(level), moves, nickname, otName,
                          static_cast<std::int32_t>(otId), training.dvs, training.statExp);
    json& builtMoves = built.at("moves");
    // BuildMon is given only the moves themselves, so the PP raises are applied to its result
    // afterwards, slot by slot.
    for (std::size_t slot = 0; slot < std::min<std::size_t>(kept.size(), 4); ++slot) {
        const json& entry = kept[slot];
        const json ppUp = GetOr(entry, "pp_up", nullptr);
        if (builtMoves.at(slot).is_null() || !Truthy(ppUp)) {
            continue;
        }
        // Out-of-range raises are pulled in, not refused: 5 becomes 3. The PP is then set again,
        // because its maximum depends on the raises.
        const std::int64_t raises = std::clamp<std::int64_t>(ToInt(ppUp), 0, 3);
        builtMoves[slot]["pp_up"] = raises;
        builtMoves[slot]["pp"] = MaxPp(MoveFromJson(entry.at("move")), raises);
    }

    const Bytes record = MonCodec::Instance().Encode(built);
    // CheckMon gets the decoded record, so its warnings are about what was stored, after any
    // change the encoding made.
    json stored = MonCodec::Instance().Decode(record.data());
    json warnings = json::array();
    for (std::string& problem : CheckMon(stored)) {
        warnings.push_back(std::move(problem));
    }
    return {{"mon", std::move(stored)}, {"warnings", std::move(warnings)}};
}

json ValidateFlashMonEdit(const json& form) {
    using namespace zantrel;
    const int species = Gen2SpeciesOf(RequiredMember(form, "species"));
    if (species == 0) {
        throw Error("choose a species");
    }
    // The lowest level is 2 here because SaveMonLevelFromExp never answers less; a level 1 entry
    // would disagree with the level found from its own experience.
    const std::int64_t level = CheckedLevel(form, 2, "level must be 2..100");
    Training training = CheckedTraining(form);
    json moves = Gen2EditMoves(form);
    // Must be worked out before the moves are moved into the entry below.
    const bool anyMove = std::any_of(moves.begin(), moves.end(), [](const json& m) { return !m.is_null(); });
    json nickname = GetOr(form, "nickname", nullptr);
    if (nickname.is_null() || TextOf(nickname).empty()) {
        nickname = std::string(Gen2SpeciesName(species));
    }
    json otName = GetOr(form, "ot_name", "VELODRA");
    CheckNameFits(nickname, kFlashNameBytes);
    CheckNameFits(otName, kFlashNameBytes);

    json entry = json::object();
    entry["species"] = species;
    // Item, zantrus and caught are not clamped here; the entry's encoder refuses them when they do
    // not fit their bytes. The id and happiness are clamped instead, so an id of 70000 is stored
    // as 65535.
    entry["item"] = IntMember(form, "item", 0);
    entry["moves"] = std::move(moves);
    entry["ot_id"] = ClampedMember(form, "ot_id", 0, 0, 65535);
    // The experience comes from the level and is not read from the form, which keeps the two
    // stored values in step.
    entry["exp"] = Gen2ExpForLevel(species, level);
    entry["stat_exp"] = std::move(training.statExp);
    entry["dvs"] = std::move(training.dvs);
    entry["happiness"] = ClampedMember(form, "happiness", 70, 0, 255);
    entry["level"] = level;
    entry["egg"] = Truthy(GetOr(form, "egg", false));
    entry["own_trainer"] = Truthy(GetOr(form, "own_trainer", false));
    entry["zantrus"] = IntMember(form, "zantrus", 0);
    entry["caught"] = IntMember(form, "caught", 0);
    entry["nickname"] = std::move(nickname);
    entry["ot_name"] = std::move(otName);

    const SaveMonEntry& codec = SaveMonEntry::Instance();
    const Bytes stored = codec.Encode(entry);
    json warnings = json::array();
    if (!anyMove) {
        warnings.push_back(kNoMovesWarning);
    }
    return {{"mon", codec.Decode(stored.data())}, {"warnings", std::move(warnings)}};
}

} // namespace velodra_save
