#pragma once

// What the flash save's overview, progress, options, teams and saved-run pages compute from the
// game's records, apart from drawing: the status of a round, the cups a round has cleared, the
// summary of a saved run, the team modes and the edits the pages make to whole records. Every read
// takes a missing or unreadable value as 0 and never adds a member.

#include "port/save_codec/Document.h"
#include "port/save_editor/EditorJson.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Port {

// ---- rounds of the progress record ----

// "Complete" when the game's own complete test holds (bit 0 of the Petit and Apex cup bytes, the
// low four bits of the Zant and Trial cup bytes), "Psyvane unlocked" when bit 8 of the first
// castle's rooms is set, "In progress" when any value of the round's group is set, else
// "Not started".
std::string ProgressStatus(const velodra_save::Document& round);
// Stores the completed-round preset into the round's group; the entry's other bytes stay.
void ClearEverything(velodra_save::Document& round);
// Zeroes the round's group; the entry's other bytes stay.
void ResetRound(velodra_save::Document& round);
// The cups whose four cleared marks are all set, in record order, joined by ", "; else
// "nothing cleared yet".
std::string ClearedModesText(const velodra_save::Document& round);

// The cups in the order the record keeps their bytes.
inline constexpr std::array<std::string_view, 4> kCupNames = {"Petit Cup", "Zant Cup", "Trial Cup", "Apex Cup"};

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
// The label of the run's mode (a team mode's, else "Mode 0x" and four hex digits), its room and
// its row.
std::string RunSummary(const velodra_save::Document& session);
// The members of the saved run: the first min(count, 6) entries that are monster records.
velodra_save::Document RunTeam(const velodra_save::Document& continueRecord);
// The continue record's cleared state, as the game resets it: mode code 0xFFFF, no monsters.
const velodra_save::Document& ClearedContinueRecord();

} // namespace Port
