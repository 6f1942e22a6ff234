// The round after its battle: the winner's count, the names and the trainers' quotes for the
// outcome, the teams that fought, the continue a flawless win earns, the result screen; and the
// castle rooms and single battles won, booked in the series' player entry.

#include "game/fragments/round_flow/RoundFlow.h"

#include "RoundInternal.h"

#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/fragments/round_flow/RoundScreen.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/SaveProgress.h"

#include "port/runtime/GameLibrary.h"

#include <cstdint>
#include <cstring>

using namespace Game::Round;

namespace {

constexpr std::int32_t kBeatenQuote = 39;
constexpr std::int32_t kGaveUpQuote = 32;
constexpr std::int32_t kDrawQuote = 31;

std::int16_t PickQuote(const std::int16_t (&quotes)[ROUND_QUOTE_CHOICES]) {
    return quotes[Random_LibNext() % ROUND_QUOTE_CHOICES];
}

// The quote of round j's trainer once the battle of the current round is over.
std::int32_t QuoteAfter(std::int32_t j, std::int32_t round, std::int32_t outcome) {
    if (j < round) {
        return kBeatenQuote;
    }
    if (j > round) {
        return PickQuote(gRoundQuotesToCome);
    }
    switch (outcome) {
    case 0:
    case 4:
        return PickQuote(gRoundQuotesBeaten);
    case 1:
        return PickQuote(gRoundQuotesWinning);
    case 3:
        return kGaveUpQuote;
    default:
        return kDrawQuote;
    }
}

bool IsLastRound(const RoundRecord* block) {
    return block->round + 1 == block->roundCount;
}

} // namespace

extern "C" {

int32_t Round_PrepareAfter(RoundState* state) {
    RoundRecord* block = state->block;
    gRoundResultState = state;
    const std::int16_t lineUpCount = block->roundCount;
    BeginBuild(*state);
    // A round table the heap had no room for leaves the line-up empty: the count the line-up gave
    // before the battle still tells whether this was the last round.
    if (state->table == nullptr && block->tableIndex >= 0) {
        block->roundCount = lineUpCount;
    }
    const std::int32_t winner = Round_GetWinner(block->outcome);
    if (winner >= 0 && Round_GetWins(block, winner) < ROUND_MAX_COUNT) {
        Round_SetWins(block, winner, static_cast<std::int16_t>(Round_GetWins(block, winner) + 1));
    }
    LoadTrainerGroups(*state);

    switch (Group(block)) {
    case 2:
        Round_SetSideTitles(state);
        break;
    case 4:
        SetGroupFourNames(*state);
        break;
    case 5:
        SetGroupFiveNames(*state);
        break;
    default:
        if (state->table != nullptr) {
            Round_SetNames(state, 0);
        }
        break;
    }
    if (state->table != nullptr) {
        for (std::int32_t j = 0; j < state->lineupCount; ++j) {
            TakeQuote(*state, j, QuoteAfter(j, block->round, block->outcome));
        }
    }

    Model_InitSystem();
    FillSideBlocks(*state);
    const RoundSide* sides = state->side;
    state->largeLayout =
        sides[0].members[0] + sides[0].members[1] >= 4 || sides[1].members[0] + sides[1].members[1] >= 4 ? 1
                                                                                                         : 0;
    if (state->largeLayout != 0) {
        CreatePortraits(*state, 12, 118, 78);
    } else {
        CreatePortraits(*state, 6, 118, 144);
    }

    state->flawless = 0;
    const std::int32_t group = Group(block);
    const bool continuesEarned =
        group == 0 || (group == 3 && Game::Ask(&GameApplication::Enh_GetWdcContinues, 0) != 0);
    if (continuesEarned && winner == 0 && Round_AllStanding(&state->side[0]) != 0) {
        state->flawless = 1;
        if (block->continuesLeft < ROUND_MAX_COUNT) {
            ++block->continuesLeft;
        }
    }
    return RoundScreen_Open(state, 1);
}

int32_t Round_AllStanding(const RoundSide* side) {
    const std::int32_t count = side->members[0] + side->members[1];
    for (std::int32_t i = 0; i < count && i < ROUND_SIDE_MEMBERS; ++i) {
        if (side->team[i].hp == 0) {
            return 0;
        }
    }
    return 1;
}

void Round_MarkRoomCleared(RoundRecord* block) {
    if (Group(block) != 3 || CastleCupFormat() || !IsLastRound(block)) {
        return;
    }
    const std::int32_t room = block->room;
    const std::uint32_t bit = Save_GetRoomBit(room);
    if (bit != 0) {
        RecordRoomCleared(block->series, BattleMode_GetRoomGroup(room), bit);
    }
}

void Round_MarkSingleWon(RoundRecord* block) {
    if (Group(block) != 6 || !IsLastRound(block)) {
        return;
    }
    RecordSingleWon(block->series);
}

} // extern "C"
