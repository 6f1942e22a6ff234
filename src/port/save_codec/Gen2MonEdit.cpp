/*
 * Turns the editor's form for one monster into the member object the list encoder takes, along
 * with a list of warnings. Species and level are settled first, because the stats, the experience
 * and the default nickname are derived from them. Moves, DVs and stat experience follow, then the
 * object is put together and both names are checked for size. A species that cannot be resolved or
 * a name that does not fit ends in an Error, while unknown moves are dropped. The result carries
 * no "_raw", so the list encoder builds its record from the members.
 */
#include "port/save_codec/Gen2MonEdit.h"

#include "CodecDetail.h"
#include "Gen2Detail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"

#include <algorithm>
#include <string>

namespace velodra_save {

using json = velodra_save::Document;
using namespace zantrel;

namespace zantrel {

namespace {

void AddEditMove(json& moves, const json& element) {
    const int move = Gen2MoveOf(RequiredMember(element, "move"));
    // The kept moves close up: null, A, an unknown move and B leave A and B in the first two
    // slots.
    if (move == 0 || moves.size() == 4) {
        return;
    }
    // A move with 35 base PP and two raises gets 35 + 2 * 7 = 49; one with 40 and three raises
    // would reach 64 and is held at 61.
    const int raises = static_cast<int>(ClampedMember(element, "pp_up", 0, 0, 3));
    moves.push_back(
        {{"move", std::string(Gen2MoveName(move))}, {"pp", Gen2MaxPp(move, raises)}, {"pp_up", raises}});
}

} // namespace

json Gen2EditMoves(const json& form) {
    json moves = json::array();
    if (const auto given = form.find("moves"); given != form.end()) {
        std::size_t index = 0;
        for (const json& element : *given) {
            // An empty slot, as the decoders write one between two moves.
            if (!element.is_null()) {
                InField("moves", [&] { InElement(index, [&] { AddEditMove(moves, element); }); });
            }
            // Skipped nulls count too, so that an error names the element's place in the form and
            // not its place among the kept moves.
            ++index;
        }
    }
    while (moves.size() < 4) {
        moves.push_back(nullptr);
    }
    return moves;
}

void CheckNameFits(const json& name, std::size_t bytes) {
    std::string message;
    if (!LumoTextFits(TextOf(name), bytes, &message)) {
        throw Error(message);
    }
}

} // namespace zantrel

json ValidateGen2MonEdit(const json& form) {
    const int species = Gen2SpeciesOf(RequiredMember(form, "species"));
    if (species == 0) {
        throw Error("choose a species");
    }
    // A level that is no number reads as 0 and so becomes 1, and 250 becomes 100.
    const std::int64_t level = std::clamp<std::int64_t>(IntOrZero(RequiredMember(form, "level")), 1, 100);
    const json dvs = GetOr(form, "dvs", {{"atk", 15}, {"def", 15}, {"spd", 15}, {"spc", 15}});
    json statExp = GetOr(form, "stat_exp", json::object());
    if (!statExp.is_null() && !statExp.is_object()) {
        InField("stat_exp", [&] { ThrowWrongKind("an object", statExp); });
    }
    for (const char* key : kStatExpKeys) {
        if (!statExp.contains(key)) {
            statExp[key] = 0;
        }
    }
    json moves = Gen2EditMoves(form);
    // The stats the record will hold: the list encoder stores each DV limited to 0..15 and computes
    // from the stored ones, so these must too.
    json storedDvs = json::object();
    InField("dvs", [&] {
        for (const char* key : kDvKeys) {
            storedDvs[key] = Gen2DvOf(dvs, key);
        }
    });
    // The stat experience goes in unlimited, since Gen2StatsOf holds each value to 0..65535, the
    // range the encoder stores.
    const std::array<std::int64_t, 6> stats = Gen2Stats(species, level, storedDvs, statExp);
    json nickname = GetOr(form, "nickname", nullptr);
    if (nickname.is_null() || TextOf(nickname).empty()) {
        nickname = std::string(Gen2SpeciesName(species));
    }
    // Has to be worked out before moves is moved into the result below.
    const bool anyMove = std::any_of(moves.begin(), moves.end(), [](const json& m) { return !m.is_null(); });

    json mon = json::object();
    mon["species"] = std::string(Gen2SpeciesName(species));
    mon["egg"] = GetOr(form, "egg", false);
    mon["item"] = IntMember(form, "item", 0);
    mon["moves"] = std::move(moves);
    mon["ot_id"] = ClampedMember(form, "ot_id", 0, 0, 65535);
    mon["exp"] = Gen2ExpForLevel(species, level);
    mon["stat_exp"] = std::move(statExp);
    // The DVs leave as the form gave them; the encoder limits them with the same Gen2DvOf, so the
    // stats shown here match the record.
    mon["dvs"] = dvs;
    mon["happiness"] = ClampedMember(form, "happiness", 70, 0, 255);
    mon["zantrus"] = IntMember(form, "zantrus", 0);
    mon["caught"] = IntMember(form, "caught", 0);
    mon["level"] = level;
    mon["status"] = 0;
    // Full HP, which the encoder's own limit of 0 to maximum HP leaves unchanged.
    mon["hp"] = stats[0];
    mon["nickname"] = std::move(nickname);
    mon["ot_name"] = GetOr(form, "ot_name", "AURIX");
    CheckNameFits(mon["nickname"], kGen2NameLength);
    CheckNameFits(mon["ot_name"], 8);

    json warnings = json::array();
    if (!anyMove) {
        warnings.push_back(kNoMovesWarning);
    }
    mon["_info"] = {{"stats",
                     {{"hp", stats[0]},
                      {"atk", stats[1]},
                      {"def", stats[2]},
                      {"spd", stats[3]},
                      {"sat", stats[4]},
                      {"sdf", stats[5]}}}};
    return {{"mon", std::move(mon)}, {"warnings", std::move(warnings)}};
}

} // namespace velodra_save
