// What the build before the battle and the results after it share: the round table's rows, the
// line-up's reduction, the side blocks, the portraits, the names, quotes and trainer identities.

#include "RoundInternal.h"

#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Prepares a round's data for the screens on either side of a battle: it reads rows from the round
// table, cuts the line-up to a single battle where the mode group asks for it, and fills sides,
// names, quotes and faces. Most helpers work on a RoundState passed in and on the round record it
// points to; the model loader is shared here instead. BeginBuild comes first, since portraits need
// its loader and the current row depends on its reduced line-up. Row lookups answer null for a bad
// index, and the helpers that take a row skip it.
RoundState* gRoundLineupState;
RoundState* gRoundResultState;

namespace Game::Round {

namespace {

// The model loader of the build's portraits.
ModelLoader* sLoader = nullptr;

void CreateLoader() {
    sLoader = ModelLoader_Create(1);
}

void ClearSide(RoundSide& side) {
    side.members[0] = 0;
    side.members[1] = 0;
    std::memset(side.team, 0, sizeof side.team);
}

// The members of a position that are there, in order, after those already in the side.
void TakeMembers(RoundSide& side, std::int32_t k, const MonRecord* team) {
    // The second position starts behind the first: with 2 members already taken for position 0,
    // position 1 writes from index 2. This relies on the counts having been cleared.
    std::int32_t at = side.members[0] + (k == 1 ? side.members[1] : 0);
    for (std::int32_t i = 0; i < kTeamSize && at < ROUND_SIDE_MEMBERS; ++i) {
        // Empty slots are skipped without advancing the target, so the side's team has no gaps.
        if (team[i].species != 0) {
            side.team[at++] = team[i];
            ++side.members[k];
        }
    }
}

} // namespace

// The stored count is capped by what the heap block can hold, so a short block cannot be read past
// its end. A block size of 0 leaves the stored count as it is.
std::int32_t RowCount(const RoundTable* table) {
    if (table == nullptr) {
        return 0;
    }
    std::int32_t rows = table->rowCount;
    if (const std::uint64_t size = Heap_GetBlockSizeChecked(table); size != 0) {
        // A block smaller than the header gives 0 rows; the unsigned subtraction would otherwise
        // wrap to a huge number.
        const std::uint64_t fit = size < offsetof(RoundTable, rows)
                                      ? 0
                                      : (size - offsetof(RoundTable, rows)) / sizeof(RoundTrainer);
        rows = static_cast<std::int32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(rows), fit));
    }
    return rows;
}

const RoundTrainer* Row(const RoundTable* table, std::int32_t row) {
    // A null table counts 0 rows, so this one test covers it, as well as the -1 from CurrentRow.
    return row >= 0 && row < RowCount(table) ? &table->rows[row] : nullptr;
}

std::int32_t CurrentRow(const RoundState& state) {
    const std::int32_t round = state.block->round;
    return round >= 0 && round < state.lineupCount ? state.lineup[round] : -1;
}

void ReduceLineup(RoundState& state) {
    RoundRecord* block = state.block;
    const std::int32_t group = Group(block);
    std::int32_t from = -1;
    switch (group) {
    case 2:
        // Choice 1 picks line-up position 3.
        from = 2 + block->choice;
        break;
    case 4:
    case 6:
        from = block->round;
        break;
    case 5:
        // Group 5 plays position 0 in round 0 and the chosen one after that.
        from = block->round != 0 ? 2 + block->choice : 0;
        break;
    default:
        return;
    }
    // One battle; a position outside the line-up leaves it empty.
    if (from >= 0 && from < state.lineupCount) {
        // Row, quote and face move together, because all three are indexed by line-up position.
        state.lineup[0] = state.lineup[from];
        state.quote[0] = state.quote[from];
        state.faceOf[0] = state.faceOf[from];
        state.lineupCount = 1;
    } else {
        state.lineupCount = 0;
    }
    // The chosen entry now sits at position 0, so the round must follow it. It is reset only after
    // the switch has read it.
    block->round = 0;
}

void LoadTrainerGroups(const RoundState& state) {
    for (std::int32_t j = 0; j < state.lineupCount; ++j) {
        if (const RoundTrainer* row = Row(state.table, state.lineup[j])) {
            Message_LoadGroup(kTrainerGroupBase + row->textGroup);
        }
    }
}

void FillSideBlocks(RoundState& state) {
    const RoundRecord* block = state.block;
    for (std::int32_t side = 0; side < 2; ++side) {
        RoundSide& s = state.side[side];
        ClearSide(s);
        if (DoubleBattle(block)) {
            // In a double battle side 0 takes teams 0 and 1, and side 1 takes teams 2 and 3.
            TakeMembers(s, 0, block->team[2 * side]);
            TakeMembers(s, 1, block->team[2 * side + 1]);
        } else {
            TakeMembers(s, 0, block->team[side]);
        }
    }
}

void CreatePortraits(RoundState& state, std::int32_t count, std::int32_t width, std::int32_t height) {
    // Without a loader the portraits stay null, but the species display block is still loaded.
    state.portraits = sLoader != nullptr ? PortraitSet_Create(sLoader, count, width, height) : nullptr;
    if (state.portraits != nullptr) {
        state.portraits->flags |= PORTRAIT_NO_HUE;
    }
    state.speciesDisplay = Species_LoadDisplayBlock(0);
}

void CopyName(std::uint8_t* field, const char* text) {
    std::memset(field, 0, ROUND_NAME_BYTES);
    // The copy stops one byte short of the cleared field, so a long name is cut and still ends in
    // zero.
    std::strncpy(reinterpret_cast<char*>(field), text, ROUND_NAME_BYTES - 1);
}

void SetTrainerName(RoundState& state, std::int32_t position, const RoundTrainer* row) {
    if (row == nullptr) {
        return;
    }
    // Name texts count from 1 and messages from 0. A missing message leaves the earlier name in
    // place.
    if (const char* name = Message_Get(kNameGroup, row->nameText - 1)) {
        CopyName(state.block->name[position], name);
    }
}

void SetSideTrainer(std::int32_t side, const RoundTrainer* row, bool marked) {
    if (row == nullptr) {
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
    // The row's first four bytes are joined with the highest first, whatever the host's byte
    // order: 1, 2, 3, 4 give 0x01020304.
    const auto identity = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) << 24 |
                                                    static_cast<std::uint32_t>(bytes[1]) << 16 |
                                                    static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3]);
    (marked ? MatchSession_MarkSideWord : MatchSession_SetSideWord)(side, &identity);
}

void TakeQuote(RoundState& state, std::int32_t j, std::int32_t message) {
    const RoundTrainer* row = Row(state.table, state.lineup[j]);
    if (row == nullptr) {
        return;
    }
    const char* text = Message_Get(kTrainerGroupBase + row->textGroup, message);
    if (text == nullptr) {
        return;
    }
    state.quote[j] = static_cast<std::int16_t>(message);
    // Both start at -1, so a value the scan does not write is stored as -1.
    std::int32_t face = -1;
    std::int32_t variant = -1;
    Text_ScanTags(&face, &variant, text);
    state.faceOf[j] = RoundFace{static_cast<std::int16_t>(face), static_cast<std::int16_t>(variant)};
}

void SetGroupFourNames(RoundState& state) {
    for (std::int32_t p = 0; p < 2; ++p) {
        const std::uint8_t slot = state.block->slot[p];
        if (IsComputer(slot)) {
            SetTrainerName(state, p, Row(state.table, CurrentRow(state)));
        } else if (IsHuman(slot)) {
            SetTrainerName(state, p, Row(state.table, 0));
        }
    }
}

void SetGroupFiveNames(RoundState& state) {
    const std::int32_t choice = state.block->choice;
    for (std::int32_t p = 0; p < 2; ++p) {
        const std::uint8_t slot = state.block->slot[p];
        if (IsComputer(slot)) {
            // A choice of -1 would otherwise name the computer after row 1.
            if (choice != -1) {
                SetTrainerName(state, p, Row(state.table, 2 + choice));
            }
        } else if (IsHuman(slot)) {
            SetTrainerName(state, p, Row(state.table, p));
        }
    }
}

void BeginBuild(RoundState& state) {
    CreateLoader();
    ReduceLineup(state);
    // Read after the reduction, so a reduced line-up counts 1 round, or 0 if its position was out
    // of range.
    state.block->roundCount = state.lineupCount;
}

bool BattleDebugActive() {
    return Game::Ask(&GameApplication::PortDebug_IsBattleDebugActive, 0) != 0;
}

bool CastleCupFormat() {
    return Game::Ask(&GameApplication::Enh_IsWdcCupMode, 0) != 0;
}

} // namespace Game::Round
