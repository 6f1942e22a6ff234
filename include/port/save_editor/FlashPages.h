#pragma once

// What the flash save's overview, progress, options, teams and saved-run pages compute from the
// game's records, apart from drawing: what a round has cleared and its status, the tower's speeds,
// the places and summary of a saved run, the team modes and the edits the pages make to whole
// records. Every read takes a missing or unreadable value as 0 and never adds a member; every write
// creates what it writes into.

#include "port/save_codec/Document.h"
#include "port/save_editor/EditorJson.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Port {

// ---- rounds of the progress record ----

// The parts of a round that the game counts as cleared, in the order of the page's "Cleared" row:
// the Zant and Trial Cups with all four divisions won, the Petit and Apex Cups (one division
// each), the castle's last room, and the Psyvane battle won.
inline constexpr std::array<std::string_view, 6> kClearedMarks = {"Zant Cup",  "Petit Cup",     "Trial Cup",
                                                                  "Apex Cup",  "Warden Castle", "Beat Psyvane"};
bool MarkCleared(const velodra_save::Document& round, std::size_t mark);
// Sets or clears what the mark stands for; every other bit of the round stays.
void SetMarkCleared(velodra_save::Document& round, std::size_t mark, bool cleared);

// The cups with divisions, by the place of their byte in "cup_cleared".
inline constexpr std::size_t kZantCupByte = 1;
inline constexpr std::size_t kTrialCupByte = 2;
// Divisions won, 0..4: the highest of the cup's four division bits that is set, as the game opens
// the next division from it.
int DivisionsWon(const velodra_save::Document& round, std::size_t cupByte);
// The first `divisions` division bits set, the other three of the four clear, the higher bits kept.
void SetDivisionsWon(velodra_save::Document& round, std::size_t cupByte, int divisions);
// "Division 1" .. "Division 4": the cartridge names them.
std::string DivisionLabel(int division);

// "Complete" when every mark is cleared, "Psyvane unlocked" when the game has unlocked the Psyvane
// battle (the night sky over the Castle), "In progress" when any value of the round's group is set,
// else "Not started".
std::string ProgressStatus(const velodra_save::Document& round);
// Every cup, castle room and final battle won, the intros seen and the Psyvane battle unlocked;
// whether it was won stays, and so do the other bits and the entry's other bytes.
void ClearEverything(velodra_save::Document& round);
// Zeroes the round's group; the entry's other bytes stay.
void ResetRound(velodra_save::Document& round);
// The cleared marks joined by ", ", in the row's order; else "nothing cleared yet".
std::string ClearedModesText(const velodra_save::Document& round);

// ---- the tower's speeds, in the progress counters ----

// The fast speeds unlocked for the first or the second generation of Lumetta games: 0 none, 1
// double, 2 all (the game takes any other value as 0).
int TowerSpeed(const velodra_save::Document& progress, int generation);
void SetTowerSpeed(velodra_save::Document& progress, int generation, int level);
// "Normal", "x2", then "x4" for the first generation and "x3" for the second.
std::vector<std::string> TowerSpeedLabels(int generation);

// ---- team modes ----

struct TeamMode {
    std::uint16_t code; // the game's mode code of the mode
    std::string_view label;
    std::string_view description;
    int level; // of a new monster
};

// The six team modes of the flash save, in the save's order.
const std::array<TeamMode, 6>& TeamModes();

// A slot with members is registered (bit 0 of "flags" set, bit 1 cleared, the other bits kept;
// exactly 1 when "flags" is not a number), a slot without members is not ("flags" 0).
void ApplyTeamFlagRule(velodra_save::Document& slot);
// Empties the slot: every "_" member but "_footer" goes, and flags, name, value and entries are
// those of an empty slot; other members stay.
void ClearTeam(velodra_save::Document& slot);

// ---- saved run ----

// The session's mode code (0xFFFF while nothing is to be continued).
inline constexpr std::int64_t kNoRunModeCode = 0xFFFF;

// Where a run can be saved: the four cups and the castle, with the room a run there starts in
// (the first division, no division, the castle's first room).
struct RunPlace {
    std::uint16_t code;
    std::string_view label;
    int firstRoom;
};
const std::array<RunPlace, 5>& RunPlaces();
// The place of a mode code, -1 for any other.
int RunPlaceOf(std::int64_t modeCode);
inline constexpr std::uint16_t kCastleModeCode = 0x300;
// Whether the cup of the mode code has divisions, which its rooms 1..4 are.
bool CupHasDivisions(std::int64_t modeCode);

// The castle's three areas of rooms, as the progress page names them.
struct CastleArea {
    std::string_view label;
    int firstRoom;
    int rooms;
};
const std::array<CastleArea, 3>& CastleAreas();
// The area of a castle room 5..24, -1 for any other.
int CastleAreaOf(std::int64_t room);
// "First castle, room 3", "Final battle 2", "Second castle, room 9"; "room " and the number for a
// room outside the castle.
std::string CastleRoomLabel(std::int64_t room);

// The place (a team mode's label, else "Mode 0x" and four hex digits), the division or castle room,
// the next battle and " · Round 2" when the run is in Round 2.
std::string RunSummary(const velodra_save::Document& session);
// The members of the saved run: the first min(count, 6) entries that are monster records.
velodra_save::Document RunTeam(const velodra_save::Document& continueRecord);
// The continue record's cleared state, as the game resets it: mode code 0xFFFF, no monsters.
const velodra_save::Document& ClearedContinueRecord();

} // namespace Port
