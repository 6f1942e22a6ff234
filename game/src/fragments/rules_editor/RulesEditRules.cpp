// The rules editor's values and edits: a new rule set, names, the allowed count, the level digits
// with the levels and cap pulling each other, the cap's steps and the species grid's cursor.

#include "game/fragments/rules_editor/RulesEditor.h"

#include "game/graphics/Messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::int32_t kGroup = 67;
constexpr std::int32_t kNewName = 36;
// RulesEdit_NewRuleSet clears bits 29 to 31 with this mask and then sets bits 26 and 27; the other
// bits keep whatever the rules held before.
constexpr std::uint32_t kKeepFlags = ~(1u << 29 | 1u << 30 | 1u << 31);
constexpr std::uint32_t kNewFlags = 1u << 26 | 1u << 27;
constexpr std::int32_t kLastRow = RULES_EDIT_GRID_ROWS - 1;
// The last row holds five species.
constexpr std::int32_t kLastRowCells = 5;

std::int32_t Bits(std::uint8_t b) {
    std::int32_t n = 0;
    // Each pass drops the lowest set bit, so the loop runs once per set bit: 0xE0 goes to 0xC0,
    // 0x80 and 0, which counts 3.
    for (; b != 0; b &= static_cast<std::uint8_t>(b - 1)) ++n;
    return n;
}

} // namespace

extern "C" {

void RulesEdit_NewRuleSet(BattleRules* rules, int32_t slot) {
    Message_SetArgNumber(1, slot + 1);
    char name[RULES_EDIT_NAME_BYTES] = {};
    if (Message_Expand(name, sizeof name, kGroup, kNewName) == nullptr) name[0] = '\0';
    RulesEdit_CopyName(reinterpret_cast<char*>(rules->name), name);
    // This sets the spare bits of the last byte too; RulesEdit_AllowedCount masks them off.
    std::memset(rules->allowedSpecies, 0xFF, sizeof rules->allowedSpecies);
    rules->freeBattleRow = 14;
    rules->minLevel = 1;
    rules->maxLevel = 100;
    // 300 is 3 * maxLevel, the highest cap that RulesEdit_StepCap lets these levels reach.
    rules->levelSumCap = 300;
    rules->flags = (rules->flags & kKeepFlags) | kNewFlags;
}

// 31 whole bytes cover species 1 to 248, and the top three bits of byte 31 cover 249 to 251, so a
// new rule set counts 251.
int32_t RulesEdit_AllowedCount(const BattleRules* rules) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < 31; ++i) n += Bits(rules->allowedSpecies[i]);
    return n + Bits(static_cast<std::uint8_t>(rules->allowedSpecies[31] & 0xE0));
}

// Cuts a long name to leave room for the terminator and zeroes the whole tail, so no bytes of an
// older name remain for RulesEdit_Changed to see as a difference. The output must hold
// RULES_EDIT_NAME_BYTES.
void RulesEdit_CopyName(char* out, const char* name) {
    std::size_t n = 0;
    while (n < RULES_EDIT_NAME_BYTES - 1 && name[n] != '\0') {
        out[n] = name[n];
        ++n;
    }
    std::memset(out + n, 0, RULES_EDIT_NAME_BYTES - n);
}

int32_t RulesEdit_HasVisibleText(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ') return 1;
    }
    return 0;
}

// Steps saturate at 1 and 100 instead of carrying digit by digit. Up on the hundreds always gives
// 100; on the tens 95 becomes 100 going up and 7 becomes 1 going down.
int32_t RulesEdit_StepDigit(int32_t value, int32_t digit, int32_t up) {
    switch (digit) {
    case 0:
        return up != 0 ? 100 : (value >= 101 ? value - 100 : 1);
    case 1:
        return up != 0 ? std::min(value, 90) + 10 : std::max(value, 11) - 10;
    default:
        return up != 0 ? std::min(value, 99) + 1 : std::max(value, 2) - 1;
    }
}

// Digits 0 to 2 belong to the minimum level and 3 to 5 to the maximum. The level just changed wins
// and pulls the rest, which keeps min <= max and the cap within 3 * min to 3 * max. With levels 50
// and 60 and cap 170, digit 3 down gives maximum 1, then minimum 1 and cap 3.
int32_t RulesEdit_ChangeLevel(BattleRules* rules, int32_t digit, int32_t up) {
    const bool max = digit >= 3;
    std::uint8_t& level = max ? rules->maxLevel : rules->minLevel;
    const std::int32_t next = RulesEdit_StepDigit(level, digit % 3, up);
    if (next == level) return 0;
    level = static_cast<std::uint8_t>(next);
    if (max) {
        rules->minLevel = std::min(rules->minLevel, rules->maxLevel);
        rules->levelSumCap = static_cast<std::uint16_t>(std::min<std::int32_t>(rules->levelSumCap, 3 * rules->maxLevel));
    } else {
        rules->maxLevel = std::max(rules->maxLevel, rules->minLevel);
        rules->levelSumCap = static_cast<std::uint16_t>(std::max<std::int32_t>(rules->levelSumCap, 3 * rules->minLevel));
    }
    return 1;
}

// Stops at the bound instead of refusing the step: with levels 50 and 60 the cap lies in 150 to
// 180, so 175 plus 10 gives 180. Returns 0 when the cap was already at the bound.
int32_t RulesEdit_StepCap(BattleRules* rules, int32_t step, int32_t up) {
    static constexpr std::int32_t kSteps[3] = {100, 10, 1};
    const std::int32_t by = kSteps[std::clamp(step, 0, 2)];
    const std::int32_t before = rules->levelSumCap;
    const std::int32_t next = up != 0 ? std::min(before + by, 3 * rules->maxLevel) : std::max(before - by, 3 * rules->minLevel);
    rules->levelSumCap = static_cast<std::uint16_t>(std::max(next, 0));
    return rules->levelSumCap != before ? 1 : 0;
}

RulesEditCell RulesEdit_MoveRow(RulesEditCell cell, int32_t delta) {
    cell.row = std::clamp(cell.row + delta, 0, kLastRow);
    // The shorter last row has no column 5, so the cursor is pulled to column 4 and stays there
    // when it moves up again.
    if (cell.row == kLastRow) cell.column = std::min(cell.column, kLastRowCells - 1);
    return cell;
}

// Moves one cell whatever the size of delta, running on into the neighbouring row. At the two ends
// of the grid it wraps within the row: left from the first cell goes to the end of row 0, right
// from the last species goes to column 0 of the last row.
RulesEditCell RulesEdit_MoveColumn(RulesEditCell cell, int32_t delta) {
    const std::int32_t cells = cell.row == kLastRow ? kLastRowCells : RULES_EDIT_GRID_COLUMNS;
    if (delta < 0) {
        if (cell.column > 0) {
            --cell.column;
        } else {
            cell.column = RULES_EDIT_GRID_COLUMNS - 1;
            if (cell.row > 0) --cell.row;
        }
    } else if (cell.column < cells - 1) {
        ++cell.column;
    } else if (cell.row == kLastRow) {
        cell.column = 0;
    } else {
        cell.column = 0;
        ++cell.row;
    }
    return cell;
}

} // extern "C"
