// The record logic of the flash save's pages. Sections:
//   reading       values that may be missing or unreadable
//   rounds        cleared marks, divisions, status, clearing and resetting a round
//   tower         the fast speeds of the tower mode
//   team modes    the mode table, the flag rule and clearing a slot
//   saved run     places, castle rooms, summary, team and cleared state of the continue record
#include "port/save_editor/FlashPages.h"

#include "port/save_codec/FlashDocument.h"
#include "port/save_codec/FlashLayout.h"
#include "port/save_codec/ModeLabels.h"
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

// The round's member as an integer to write into: the record and the member become what they must
// be to hold one.
json& RoundMember(json& round, const char* key) {
    if (!round.is_object()) {
        round = json::object();
    }
    json& member = round[key];
    member = Int(member);
    return member;
}

// The four cup bytes, each an integer, those already there kept.
json& CupBytes(json& round) {
    if (!round.is_object()) {
        round = json::object();
    }
    json& cups = round["cup_cleared"];
    json bytes = json::array();
    for (std::size_t cup = 0; cup < 4; ++cup) {
        bytes.push_back(IntAt(cups, cup));
    }
    cups = std::move(bytes);
    return cups;
}

void SetBits(json& member, std::int64_t bits, bool on) {
    member = on ? (member.get<std::int64_t>() | bits) : (member.get<std::int64_t>() & ~bits);
}

// A cup with four divisions is cleared with all four; a cup with one, with its first.
constexpr std::int64_t kAllDivisions = 0x0F;
// The castle's last room: the game's complete test asks for it.
constexpr std::int64_t kCastleLastRoom = 0x100;

// Each mark's member (or cup byte) and its bits.
struct MarkPlace {
    const char* key; // null for a cup byte
    std::size_t cup;
    std::int64_t bits;
};

constexpr std::size_t kPetitCupByte = 0;
constexpr std::size_t kApexCupByte = 3;

constexpr std::array<MarkPlace, kClearedMarks.size()> kMarkPlaces = {{
    {nullptr, kZantCupByte, kAllDivisions},
    {nullptr, kPetitCupByte, 1},
    {nullptr, kTrialCupByte, kAllDivisions},
    {nullptr, kApexCupByte, 1},
    {"castle_rooms_second", 0, kCastleLastRoom},
    {"rival_defeated", 0, 0}, // any value: the Psyvane battle was won
}};

// Every castle room, final battle and cup won, and the castle's intros seen.
struct GroupBits {
    const char* key;
    std::int64_t bits;
};
constexpr GroupBits kClearedGroup[] = {
    {"castle_rooms_first", 0xFFFF},
    {"castle_rooms_second", 0x01FF},
    {"zizar_evor", 0xFFFF},
    {"castle_intros_seen", 0xFF},
};

} // namespace

bool MarkCleared(const json& round, std::size_t mark) {
    const MarkPlace& place = kMarkPlaces.at(mark);
    if (place.bits == 0) {
        return Int(MemberOf(round, place.key)) != 0;
    }
    const std::int64_t value =
        place.key == nullptr ? IntAt(MemberOf(round, "cup_cleared"), place.cup) : Int(MemberOf(round, place.key));
    return (value & place.bits) == place.bits;
}

void SetMarkCleared(json& round, std::size_t mark, bool cleared) {
    const MarkPlace& place = kMarkPlaces.at(mark);
    if (place.bits == 0) {
        RoundMember(round, place.key) = cleared ? 1 : 0;
    } else if (place.key == nullptr) {
        SetBits(CupBytes(round)[place.cup], place.bits, cleared);
    } else {
        SetBits(RoundMember(round, place.key), place.bits, cleared);
    }
}

int DivisionsWon(const json& round, std::size_t cupByte) {
    const std::int64_t bits = IntAt(MemberOf(round, "cup_cleared"), cupByte) & kAllDivisions;
    int won = 0;
    while (won < 4 && (bits >> won) != 0) {
        ++won;
    }
    return won;
}

void SetDivisionsWon(json& round, std::size_t cupByte, int divisions) {
    json& cup = CupBytes(round)[cupByte];
    const std::int64_t won = (std::int64_t{1} << std::clamp(divisions, 0, 4)) - 1;
    cup = (cup.get<std::int64_t>() & ~kAllDivisions) | won;
}

std::string DivisionLabel(int division) {
    return "Division " + std::to_string(division + 1);
}

std::string ProgressStatus(const json& round) {
    bool complete = true;
    for (std::size_t mark = 0; mark < kClearedMarks.size(); ++mark) {
        complete = complete && MarkCleared(round, mark);
    }
    if (complete) {
        return "Complete";
    }
    if (Int(MemberOf(round, "rival_waiting")) != 0) {
        return "Psyvane unlocked";
    }
    bool any = false;
    for (const char* key : {"castle_rooms_first", "castle_rooms_second", "zizar_evor", "rival_defeated",
                            "castle_intros_seen"}) {
        any = any || Int(MemberOf(round, key)) != 0;
    }
    for (std::size_t cup = 0; cup < 4; ++cup) {
        any = any || IntAt(MemberOf(round, "cup_cleared"), cup) != 0;
    }
    return any ? "In progress" : "Not started";
}

void ClearEverything(json& round) {
    for (const GroupBits& group : kClearedGroup) {
        SetBits(RoundMember(round, group.key), group.bits, true);
    }
    json& cups = CupBytes(round);
    for (json& cup : cups) {
        SetBits(cup, kAllDivisions, true);
    }
    RoundMember(round, "rival_waiting") = 1;
}

void ResetRound(json& round) {
    for (const char* key : {"castle_rooms_first", "castle_rooms_second", "zizar_evor", "rival_defeated",
                            "rival_waiting", "castle_intros_seen"}) {
        RoundMember(round, key) = 0;
    }
    round["cup_cleared"] = json::array({0, 0, 0, 0});
}

std::string ClearedModesText(const json& round) {
    std::string text;
    for (std::size_t mark = 0; mark < kClearedMarks.size(); ++mark) {
        if (!MarkCleared(round, mark)) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += kClearedMarks[mark];
    }
    return text.empty() ? "nothing cleared yet" : text;
}

// ---- tower ----

namespace {

constexpr std::size_t kCounterBytes = 8;

std::size_t SpeedByte(int generation) {
    return generation == 2 ? 1 : 0;
}

} // namespace

int TowerSpeed(const json& progress, int generation) {
    const std::int64_t level = IntAt(MemberOf(progress, "counters"), SpeedByte(generation));
    return level == 1 || level == 2 ? static_cast<int>(level) : 0;
}

void SetTowerSpeed(json& progress, int generation, int level) {
    if (!progress.is_object()) {
        progress = json::object();
    }
    json& counters = progress["counters"];
    json bytes = json::array();
    for (std::size_t i = 0; i < kCounterBytes; ++i) {
        bytes.push_back(IntAt(counters, i));
    }
    bytes[SpeedByte(generation)] = level;
    counters = std::move(bytes);
}

std::vector<std::string> TowerSpeedLabels(int generation) {
    return {"Normal", "x2", generation == 2 ? "x3" : "x4"};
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

const std::array<RunPlace, 5>& RunPlaces() {
    // The cups by the game's mode codes (the Zant and Trial Cups with their divisions in rooms
    // 1..4), then the castle, whose rooms are 5..24.
    static const std::array<RunPlace, 5> places = {{
        {0x001, "Zant Cup", 1},
        {0x000, "Petit Cup", 0},
        {0x002, "Trial Cup", 1},
        {0x003, "Apex Cup", 0},
        {kCastleModeCode, "Castle", 5},
    }};
    return places;
}

int RunPlaceOf(std::int64_t modeCode) {
    const std::array<RunPlace, 5>& places = RunPlaces();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].code == modeCode) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CupHasDivisions(std::int64_t modeCode) {
    return modeCode == 0x001 || modeCode == 0x002;
}

const std::array<CastleArea, 3>& CastleAreas() {
    static const std::array<CastleArea, 3> areas = {{
        {"First castle", 5, 9},
        {"Final battles", 14, 2},
        {"Second castle", 16, 9},
    }};
    return areas;
}

int CastleAreaOf(std::int64_t room) {
    const std::array<CastleArea, 3>& areas = CastleAreas();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (room >= areas[i].firstRoom && room < areas[i].firstRoom + areas[i].rooms) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CastleRoomLabel(std::int64_t room) {
    const int area = CastleAreaOf(room);
    const std::string number = std::to_string(area < 0 ? room : room - CastleAreas()[area].firstRoom + 1);
    switch (area) {
    case 0:
        return "First castle, room " + number;
    case 1:
        return "Final battle " + number;
    case 2:
        return "Second castle, room " + number;
    default:
        return "room " + number;
    }
}

std::string RunSummary(const json& session) {
    const std::int64_t code = Int(MemberOf(session, "mode_code"));
    const std::int64_t room = Int(MemberOf(session, "room"));
    std::string text;
    if (code == kCastleModeCode) {
        text = *velodra_save::ModeLabel(7);
    } else if (const int place = RunPlaceOf(code); place >= 0) {
        text = RunPlaces()[static_cast<std::size_t>(place)].label;
    }
    for (const TeamMode& mode : TeamModes()) {
        if (text.empty() && mode.code == code) {
            text = mode.label;
        }
    }
    if (text.empty()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04llX", static_cast<unsigned long long>(code & 0xFFFF));
        text = std::string("Mode 0x") + hex;
    }
    if (CupHasDivisions(code)) {
        text += " \xC2\xB7 " + (room >= 1 && room <= 4 ? DivisionLabel(static_cast<int>(room - 1))
                                                       : "room " + std::to_string(room));
    } else if (code == kCastleModeCode) {
        text += " \xC2\xB7 " + CastleRoomLabel(room);
    }
    text += " \xC2\xB7 battle " + std::to_string(Int(MemberOf(session, "row")) + 1);
    if (Int(MemberOf(session, "round2")) != 0) {
        text += " \xC2\xB7 Round 2";
    }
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
