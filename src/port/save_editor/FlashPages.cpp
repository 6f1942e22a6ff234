// The record logic of the flash save's pages. Sections:
//   reading       values that may be missing or unreadable
//   rounds        status, preset, reset and the cleared cups of a round
//   team modes    the mode table, the flag rule and clearing a slot
//   saved run     summary, team and cleared state of the continue record
#include "port/save_editor/FlashPages.h"

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/ModeLabels.h"
#include "port/save_codec/ProgressPatcher.h"
#include "port/save_codec/Values.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace Port {

using json = velodra_save::Document;

namespace {

// ---- reading ----

std::int64_t Int(const json& value) {
    try {
        return velodra_save::ToInt(value);
    } catch (const std::exception&) {
        return 0;
    }
}

std::int64_t IntAt(const json& list, std::size_t index) {
    return Int(ElementOf(list, index));
}

// ---- rounds ----

void StoreRound(json& round, const RoundProgress& values) {
    if (!round.is_object()) {
        round = json::object();
    }
    round["castle_rooms_first"] = values.castleRoomsFirst;
    round["castle_rooms_second"] = values.castleRoomsSecond;
    round["zizar_evor"] = values.zizarEvor;
    json cups = json::array();
    for (const std::uint8_t cup : values.cupCleared) {
        cups.push_back(cup);
    }
    round["cup_cleared"] = std::move(cups);
    round["rival_defeated"] = values.rivalDefeated;
    round["rival_waiting"] = values.rivalWaiting;
    round["castle_intros_seen"] = values.castleIntrosSeen;
}

} // namespace

std::string ProgressStatus(const json& round) {
    const json& cups = MemberOf(round, "cup_cleared");
    const bool complete = (IntAt(cups, 0) & 1) != 0 && (IntAt(cups, 1) & 0xF) == 0xF &&
                          (IntAt(cups, 2) & 0xF) == 0xF && (IntAt(cups, 3) & 1) != 0;
    if (complete) {
        return "Complete";
    }
    if ((Int(MemberOf(round, "castle_rooms_first")) & 0x100) != 0) {
        return "Psyvane unlocked";
    }
    bool any = false;
    for (const char* key : {"castle_rooms_first", "castle_rooms_second", "zizar_evor", "rival_defeated",
                            "rival_waiting", "castle_intros_seen"}) {
        any = any || Int(MemberOf(round, key)) != 0;
    }
    for (std::size_t cup = 0; cup < kCupNames.size(); ++cup) {
        any = any || IntAt(cups, cup) != 0;
    }
    return any ? "In progress" : "Not started";
}

void ClearEverything(json& round) {
    StoreRound(round, CompletedRoundPreset());
}

void ResetRound(json& round) {
    StoreRound(round, RoundProgress{});
}

std::string ClearedModesText(const json& round) {
    const json& cups = MemberOf(round, "cup_cleared");
    std::string text;
    for (std::size_t cup = 0; cup < kCupNames.size(); ++cup) {
        if ((IntAt(cups, cup) & 0xF) != 0xF) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += kCupNames[cup];
    }
    return text.empty() ? "nothing cleared yet" : text;
}

// ---- team modes ----

const std::array<TeamMode, 6>& TeamModes() {
    // The game's mode codes of team modes 0..5, read as Free Battle, the Petit, Zant and Apex Cups,
    // the castle and the final challenge; the game's own names of them are cartridge text.
    static const std::array<TeamMode, 6> modes = [] {
        const auto label = [](int mode) { return *velodra_save::ModeLabel(mode); };
        return std::array<TeamMode, 6>{{
            {0x220, label(0), "Any Zantrel at any level.", 50},
            {0x000, label(4), "Levels 25-30 (three add up to 80 at most), small Zantrel only.", 25},
            {0x001, label(3), "Levels 50-55; the three you send in add up to level 155 at most.", 50},
            {0x003, label(6), "Levels 1-100.", 100},
            {0x300, label(7), "Any level up to 100.", 50},
            {0x600, label(8), "Your team for the Psyvane battle.", 100},
        }};
    }();
    return modes;
}

void ApplyTeamFlagRule(json& slot) {
    const json& entries = MemberOf(slot, "entries");
    const bool members = !entries.is_null() && !((entries.is_array() || entries.is_object()) && entries.empty());
    if (!members) {
        slot["flags"] = 0;
        return;
    }
    try {
        slot["flags"] = (velodra_save::ToInt(MemberOf(slot, "flags")) & ~std::int64_t{3}) | 1;
    } catch (const std::exception&) {
        slot["flags"] = 1;
    }
}

void ClearTeam(json& slot) {
    if (!slot.is_object()) {
        slot = json::object();
    }
    for (auto it = slot.begin(); it != slot.end();) {
        if (it.key().size() > 0 && it.key()[0] == '_' && it.key() != "_footer") {
            it = slot.erase(it);
        } else {
            ++it;
        }
    }
    slot["flags"] = 0;
    slot["name"] = "";
    slot["value"] = 0;
    slot["entries"] = json::array();
}

// ---- saved run ----

std::string RunSummary(const json& session) {
    const std::int64_t code = Int(MemberOf(session, "mode_code"));
    std::string text;
    for (const TeamMode& mode : TeamModes()) {
        if (mode.code == code) {
            text = mode.label;
        }
    }
    if (text.empty()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04llX", static_cast<unsigned long long>(code & 0xFFFF));
        text = std::string("Mode 0x") + hex;
    }
    text += " \xC2\xB7 room " + std::to_string(Int(MemberOf(session, "room")));
    text += " \xC2\xB7 row " + std::to_string(Int(MemberOf(session, "row")));
    return text;
}

json RunTeam(const json& continueRecord) {
    const json& entries = MemberOf(continueRecord, "zantrel");
    const std::int64_t count = std::clamp<std::int64_t>(Int(MemberOf(continueRecord, "count")), 0, 6);
    json team = json::array();
    for (std::int64_t i = 0; i < count && entries.is_array() && static_cast<std::size_t>(i) < entries.size();
         ++i) {
        if (entries[static_cast<std::size_t>(i)].is_object()) {
            team.push_back(entries[static_cast<std::size_t>(i)]);
        }
    }
    return team;
}

const json& ClearedContinueRecord() {
    // The codec's blank record is the game's reset of it.
    static const json cleared = velodra_save::DecodeFlash(velodra_save::NewFlashImage()).at("continue");
    return cleared;
}

} // namespace Port
