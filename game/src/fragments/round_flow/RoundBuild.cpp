// The round before its battle: the line-up cut to the battles of the mode, the computer's teams
// from the round table (or rolled, or drawn from its templates), the castle's levels, every
// position's name, the battle set-up's trainers, the trainers' quotes and faces, the side blocks and
// the line-up screen.
//
//   1. Round_PrepareBefore / 2. trainers and teams from the table / 3. names and texts /
//   4. random teams / 5. helpers of the teams

#include "game/fragments/round_flow/RoundFlow.h"

#include "RoundInternal.h"

#include "game/core/MonTemplates.h"
#include "game/core/Random.h"
#include "game/fragments/random_team_roll/RandomTeamRoll.h"
#include "game/fragments/round_flow/RoundScreen.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/Monsters.h"

#include "port/runtime/GameLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace Game::Round;

namespace {

// Prepares a round in one pass led by Round_PrepareBefore, which chooses by the group and variant
// how trainers, teams and names are made. The builders write into the shared round record: teams
// and names per position, and a trainer per side. Nicknames and quotes follow once the teams
// exist, then the side blocks and portraits, and the screen opens last. On a retry the rolled or
// drawn teams are kept, so the player meets the same ones again.
constexpr std::int32_t kBeatenQuote = 39;
constexpr std::int32_t kPlayerNameMessage = 87;
constexpr std::int32_t kTitleGroup = 18;
constexpr std::int32_t kPairTitle = 28;
constexpr std::int32_t kPlayerTitle = 29;
constexpr std::int32_t kFirstNickname = 33;
constexpr std::int32_t kLowestCastleLevel = 50;
constexpr std::int32_t kSideNicknames[2] = {70, 71};
constexpr std::int32_t kRandomTeamRows = 6;
constexpr std::int32_t kTemplateChoices = 3;
constexpr std::int32_t kLastNamedSpecies = 253;

// The random draws of group 5: the game's generator once its seed is set, else the library's.
std::uint32_t Draw(const RoundState& state) {
    // The seeded generator gives the same sequence for the same seed, so the number and order of
    // the draws are part of the result.
    return state.seed != 0 ? Random_Next() : Random_LibNext();
}

const RoundTrainer* RowOfRound(const RoundState& state) {
    return Row(state.table, CurrentRow(state));
}

// Stat experience shifted right by 2 for shift 0, 1 for shift 1, not at all otherwise; then the
// member's experience, level, stats and HP again.
void WeakenAndRefresh(MonRecord* team, std::int32_t shift) {
    // A shift of -1, as the random-team cups pass, leaves the values whole. A value of 1000
    // becomes 250 for shift 0 and 500 for shift 1.
    const std::int32_t by = shift == 0 ? 2 : shift == 1 ? 1 : 0;
    for (std::int32_t m = 0; m < kTeamSize; ++m) {
        MonRecord& mon = team[m];
        // Empty places have species 0 and are skipped, so no level or stats are worked out for
        // them.
        if (mon.species == 0) {
            continue;
        }
        for (std::uint16_t& value : mon.statExperience) {
            value = static_cast<std::uint16_t>(value >> by);
        }
        Round_RefreshMon(&mon);
    }
}

// The trainer comes from the player's choice, row 2 + choice, so choice 1 takes row 3. The table's
// teams are not copied here; variant 2 rolls them instead, with the choice also setting how far
// they are weakened.
void BuildGroupTwo(RoundState& state, bool fresh) {
    RoundRecord* block = state.block;
    const RoundTrainer* chosen = Row(state.table, 2 + block->choice);
    for (std::int32_t p = 0; p < 2; ++p) {
        if (IsComputer(block->slot[p])) {
            SetSideTrainer(SideOf(block, p), chosen);
        }
    }
    Round_SetOpponentTrainers(&state, 0);
    Round_SetSideTitles(&state);
    if (Variant(block) == 2) {
        Round_RollTeams(&state, fresh, 1, block->choice, 0);
    }
}

void TakeQuotesBefore(RoundState& state) {
    const std::int32_t round = state.block->round;
    for (std::int32_t j = 0; j < state.lineupCount; ++j) {
        // In round 2, places 0 and 1 get the beaten quote and the rest get a random one. The
        // library's generator is used directly, so the seeded sequence does not move.
        TakeQuote(state, j,
                  j < round ? kBeatenQuote : gRoundQuotesBefore[Random_LibNext() % ROUND_QUOTE_CHOICES]);
    }
}

} // namespace

extern "C" {

// ---- 1. Round_PrepareBefore ---------------------------------------------------------------------

int32_t Round_PrepareBefore(RoundState* state) {
    RoundRecord* block = state->block;
    gRoundLineupState = state;
    BeginBuild(*state);
    LoadTrainerGroups(*state);

    // A retry plays the same round again, and this flag keeps the random builders from replacing
    // its teams.
    const bool fresh = block->retry == 0;
    const std::int32_t group = Group(block);
    const std::int32_t variant = Variant(block);
    if (group == 2) {
        BuildGroupTwo(*state, fresh);
    } else if (group == 3) {
        Round_MatchTeamLevels(state);
        Round_SetNames(state, 0);
    } else if (group == 4) {
        Round_SetOpponentTrainers(state, 1);
        SetGroupFourNames(*state);
    } else if (group == 5) {
        Round_BuildRandomTeams(state, fresh ? 1 : 0);
        SetGroupFiveNames(*state);
    } else if ((group == 0 || group == 1) && variant == 2) {
        // The random-team cups: the table gives the trainers, the roll the teams.
        if (group == 0) {
            Round_SetNames(state, 1);
        }
        // On a retry the roll below does nothing, so copying the table's teams here would
        // overwrite the rolled ones. With fresh 0 the trainers are set and the teams left alone.
        Round_SetOpponentTrainers(state, fresh ? 1 : 0);
        Round_RollTeams(state, fresh ? 1 : 0, 0, -1, group == 0 ? 1 : 0);
    } else {
        if (group == 7 && block->tableVariant == 3) {
            SetSideTrainer(1, Row(state->table2, 2 + block->choice), true);
        }
        Round_SetOpponentTrainers(state, 1);
        Round_SetNames(state, 0);
    }

    // Runs after the builders because it writes nicknames into the finished team records.
    if (state->table != nullptr) {
        Round_CopyTrainerTexts(state);
        TakeQuotesBefore(*state);
    }
    Model_InitSystem();
    FillSideBlocks(*state);
    // Two players on either side are enough for the large layout, which also decides the numbers
    // handed to the portraits.
    state->largeLayout = state->side[0].players == 2 || state->side[1].players == 2 ? 1 : 0;
    if (state->largeLayout != 0) {
        CreatePortraits(*state, 24, 89, 49);
    } else {
        CreatePortraits(*state, 12, 118, 78);
    }
    return RoundScreen_Open(state, 0);
}

// ---- 2. Trainers and teams from the table -------------------------------------------------------

void Round_SetOpponentTrainers(RoundState* state, int32_t withTeams) {
    if (state->table == nullptr) {
        return;
    }
    RoundRecord* block = state->block;
    const std::int32_t row = CurrentRow(*state);
    const bool groupFour = Group(block) == 4;
    for (std::int32_t p = 0; p < kPositions; ++p) {
        const std::uint8_t slot = block->slot[p];
        if (slot == kNobody) {
            continue;
        }
        const bool computer = IsComputer(slot);
        std::int32_t taken = -1;
        if (p == 0) {
            // In the academy a player in position 0 meets the trainer of the round before.
            taken = computer ? row : groupFour && row >= 0 ? row - 1 : -1;
        } else if (p == 1) {
            // In group 4 with row 3, a player in position 0 gets row 2 and position 1 gets row 3,
            // whoever holds it. At row 0 a player in position 0 has no earlier row, so their team
            // stays.
            taken = computer || groupFour ? row : -1;
        } else {
            taken = computer ? row : -1;
        }
        const RoundTrainer* trainer = Row(state->table, taken);
        if (trainer == nullptr) {
            continue;
        }
        if (withTeams != 0) {
            Team_FromCompact(block->team[p], reinterpret_cast<const std::uint8_t*>(trainer));
        }
        // Positions 2 and 3 speak for a side in double battles only; otherwise they could replace
        // the trainer set by positions 0 and 1.
        if (p < 2 || DoubleBattle(block)) {
            SetSideTrainer(SideOf(block, p), trainer);
        }
    }
}

// Raises the computer's team to the highest level found in the players' teams, with 50 as the
// floor: a best level of 43 gives 50, and 67 gives 67. Nothing changes when the round has no row.
void Round_MatchTeamLevels(RoundState* state) {
    RoundRecord* block = state->block;
    std::int32_t highest = 0;
    for (std::int32_t p = 0; p < kPositions; ++p) {
        if (!IsHuman(block->slot[p])) {
            continue;
        }
        for (const MonRecord& mon : block->team[p]) {
            if (mon.species != 0) {
                highest = std::max<std::int32_t>(highest, mon.level);
            }
        }
    }
    const RoundTrainer* trainer = RowOfRound(*state);
    if (trainer == nullptr) {
        return;
    }
    const auto level = static_cast<std::uint8_t>(highest > kLowestCastleLevel ? highest : kLowestCastleLevel);
    for (std::int32_t p = 0; p < 2; ++p) {
        if (!IsComputer(block->slot[p])) {
            continue;
        }
        Team_FromCompact(block->team[p], reinterpret_cast<const std::uint8_t*>(trainer));
        for (MonRecord& mon : block->team[p]) {
            if (mon.species != 0) {
                // The level must be set before the refresh, which works out experience and stats
                // from it.
                mon.level = level;
                Round_RefreshMon(&mon);
            }
        }
        SetSideTrainer(SideOf(block, p), trainer);
    }
}

// The order matters: experience is set from the level, the recalculation then works from the
// experience, and HP is filled last from the new maximum. Damage taken earlier is lost. Callers
// skip species 0.
void Round_RefreshMon(MonRecord* mon) {
    mon->experience = Mon_ExpForLevel(mon->species, mon->level);
    Mon_RecalcLevelAndStats(mon);
    mon->hp = mon->maxHp;
}

// ---- 3. Names and texts -------------------------------------------------------------------------

void Round_SetNames(RoundState* state, int32_t humansToo) {
    RoundRecord* block = state->block;
    for (std::int32_t p = 0; p < kPositions; ++p) {
        const std::uint8_t slot = block->slot[p];
        if (IsHuman(slot)) {
            if (humansToo != 0) {
                if (const char* name = Message_Get(kNameGroup, kPlayerNameMessage)) {
                    CopyName(block->name[p], name);
                }
            }
        } else if (IsComputer(slot)) {
            SetTrainerName(*state, p, RowOfRound(*state));
        }
    }
}

// Only players get the numbered titles: a side of two computers would read "P256&P256".
void Round_SetSideTitles(RoundState* state) {
    for (std::int32_t side = 0; side < 2; ++side) {
        const RoundSide& s = state->side[side];
        char text[ROUND_NAME_BYTES] = {};
        const char* title = nullptr;
        // Slots count from 0 and the titles from 1, so slots 0 and 1 are shown as 1 and 2. A
        // player paired with a computer gets the single title if the player is first on the side.
        if (s.players == 2 && IsHuman(s.slot[0]) && IsHuman(s.slot[1])) {
            Message_SetArgNumber(1, s.slot[0] + 1);
            Message_SetArgNumber(2, s.slot[1] + 1);
            title = Message_Expand(text, sizeof text, kTitleGroup, kPairTitle);
        } else if (IsHuman(s.slot[0])) {
            Message_SetArgNumber(1, s.slot[0] + 1);
            title = Message_Expand(text, sizeof text, kTitleGroup, kPlayerTitle);
        } else {
            // A side led by a computer takes the trainer's name, written under the side's number
            // as its position.
            SetTrainerName(*state, side, RowOfRound(*state));
            continue;
        }
        // Checks that the expansion worked; when it did not, the old name stays.
        if (title != nullptr) {
            CopyName(state->block->name[side], text);
        }
    }
}

void Round_CopyTrainerTexts(RoundState* state) {
    const RoundTrainer* trainer = RowOfRound(*state);
    if (trainer == nullptr) {
        return;
    }
    RoundRecord* block = state->block;
    for (std::int32_t p = 0; p < kPositions; ++p) {
        if (!IsComputer(block->slot[p])) {
            continue;
        }
        for (std::int32_t m = 0; m < kTeamSize; ++m) {
            // Member m reads message 33 + m of the trainer's group, so the third member reads 35.
            // A missing or empty message leaves the nickname the record already has.
            const char* nickname = Message_Get(kTrainerGroupBase + trainer->textGroup, kFirstNickname + m);
            if (nickname != nullptr && nickname[0] != '\0') {
                CopyName(block->team[p][m].nickname, nickname);
            }
        }
    }
}

// ---- 4. Random teams ----------------------------------------------------------------------------

void Round_PickDistinct(int16_t* out, int32_t count, int32_t n) {
    // Holds the numbers not drawn yet, in rising order. The pool is cut to 256, so a larger n
    // still draws from 0 to 255.
    std::int16_t left[256];
    const std::int32_t size = std::clamp<std::int32_t>(n, 0, 256);
    for (std::int32_t i = 0; i < size; ++i) {
        left[i] = static_cast<std::int16_t>(i);
    }
    // No more distinct numbers than there are: the rest of out is -1.
    std::int32_t remaining = size;
    for (std::int32_t i = 0; i < count; ++i) {
        if (remaining == 0) {
            out[i] = -1;
            continue;
        }
        const auto k = static_cast<std::int32_t>(Draw(gRoundState) % static_cast<std::uint32_t>(remaining));
        out[i] = left[k];
        // Closes the gap so that no number comes twice. Drawing index 1 from 0, 1, 2, 3 gives 1
        // and leaves 0, 2, 3.
        std::copy(left + k + 1, left + remaining, left + k);
        --remaining;
    }
}

void Round_PickDistinctSorted(int16_t* out, int32_t count, int32_t n) {
    Round_PickDistinct(out, count, n);
    // Sorts the drawn part alone. With count 6 and n 4 the last two entries are -1, and sorting
    // them too would bring them to the front.
    std::sort(out, out + std::min(count, std::max(n, 0)));
}

// Draws six table rows shared by both positions and gives each position a different template of
// the same row. On a retry the drawing is skipped and the teams stay, but the side trainers are
// still set.
void Round_BuildRandomTeams(RoundState* state, int32_t fresh) {
    if (state->table == nullptr) {
        return;
    }
    RoundRecord* block = state->block;
    std::int16_t rows[kRandomTeamRows];
    std::int32_t first[kRandomTeamRows] = {};
    std::int32_t second[kRandomTeamRows] = {};
    if (fresh != 0) {
        // Seeding comes before the first draw, so one seed leads to the same rows and templates
        // again. With seed 0 the draws come from the library's generator.
        if (state->seed != 0) {
            Random_SetSeed(static_cast<std::uint32_t>(state->seed));
        }
        Round_PickDistinctSorted(rows, kRandomTeamRows, RowCount(state->table));
        for (std::int32_t m = 0; m < kRandomTeamRows; ++m) {
            first[m] = static_cast<std::int32_t>(Draw(*state) % kTemplateChoices);
            const std::int32_t other = static_cast<std::int32_t>(Draw(*state) % 2);
            // Picks one of the two templates that are left, without drawing again. If first is 1,
            // other 0 gives 0 and other 1 gives 2; if first is 0, they give 1 and 2.
            second[m] = other < first[m] ? other : other + 1;
            // The value is dropped, but the draw moves the generator on. Removing it would change
            // the later templates for a given seed.
            Draw(*state);
        }
        for (std::int32_t p = 0; p < 2; ++p) {
            for (std::int32_t m = 0; m < kRandomTeamRows; ++m) {
                MonRecord& mon = block->team[p][m];
                const RoundTrainer* trainer = Row(state->table, rows[m]);
                if (trainer == nullptr) {
                    // Fewer than six rows in the table leave places without a row; these are
                    // cleared to species 0, which the later steps skip.
                    std::memset(&mon, 0, sizeof mon);
                    continue;
                }
                Mon_FromCompact(&mon, trainer->members[p == 0 ? first[m] : second[m]]);
            }
            // The computer's choice of opponent sets how strong its drawn team is.
            if (IsComputer(block->slot[p])) {
                WeakenAndRefresh(block->team[p], block->choice);
            }
        }
    }
    SetSideTrainer(0, Row(state->table, 0));
    // Choice -1 stands for no choice and takes row 1; choices from 0 up take the rows from 2 on.
    SetSideTrainer(1, Row(state->table, block->choice == -1 ? 1 : 2 + block->choice));
}

// Rolls a team for each occupied position that needs a new one, names its members and weakens the
// computers' teams. On a retry it returns at once and the teams stand.
void Round_RollTeams(RoundState* state, int32_t fresh, int32_t groupTwo, int32_t shift, int32_t countUse) {
    if (fresh == 0) {
        return;
    }
    RoundRecord* block = state->block;
    for (std::int32_t side = 0; side < 2; ++side) {
        bool firstHuman = true;
        for (std::int32_t i = 0; i < state->side[side].players; ++i) {
            // In double battles a side's two positions lie together: side 1 holds positions 2 and
            // 3. Otherwise the position is the side number.
            const std::int32_t position = DoubleBattle(block) ? i + 2 * side : side;
            const std::uint8_t slot = block->slot[position];
            if (slot == kNobody) {
                continue;
            }
            const bool human = IsHuman(slot);
            // A player's team is rolled once, in round 0 of a run that was not resumed, and
            // carried through the later rounds. Computers get a new one each round.
            if (human && (block->round != 0 || block->resumed != 0)) {
                continue;
            }
            if (human && firstHuman) {
                firstHuman = false;
                // The flag above limits this to one count per side, even with two players on it.
                if (countUse != 0) {
                    RecordUse(block->series, block->room);
                }
            }
            MonRecord* team = block->team[position];
            func_84302148(team, block->round, !human && groupTwo == 0 ? 1 : 0);
            for (std::int32_t m = 0; m < kTeamSize; ++m) {
                const std::int32_t species = team[m].species;
                // The nickname messages start at species 1 in entry 0, so species outside 1 to 253
                // have no entry and keep their name. The two sides read different groups.
                if (species < 1 || species > kLastNamedSpecies) {
                    continue;
                }
                if (const char* name = Message_Get(kSideNicknames[side], species - 1)) {
                    CopyName(team[m].nickname, name);
                }
            }
            if (!human) {
                // Called even when the shift weakens nothing, because it also works out level,
                // stats and full HP again.
                WeakenAndRefresh(team, shift);
            }
        }
    }
}

} // extern "C"
