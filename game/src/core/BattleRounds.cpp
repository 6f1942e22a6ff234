// The battle modes' round steps around the match record: team entry, line-up, battle order, battle
// and round result, each one overlay run on the block its builder fills; and the match record the
// modes start from.

#include "ModeFlow.h"

#include "game/audio/Sound.h"
#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/MatchSession.h"
#include "game/core/ModeHandlers.h"
#include "game/fragments/round_flow/RoundFlow.h"

#include <cstdint>
#include <cstring>
#include <cstdio>

uint8_t gPlayerSlotDefaults[MATCH_PLAYERS];

namespace Game {

namespace {

constexpr std::int32_t kBattleMusic = 90;

bool StoresTeams(StoreTeams store) {
    switch (store) {
    case StoreTeams::Always:
        return true;
    case StoreTeams::Never:
        return false;
    case StoreTeams::WhenGiven:
    default:
        // The mode's teams are given: the line-up hands them to the entry record.
        return (MatchSession_GetMode() & 0xFF) == 2;
    }
}

} // namespace

ModeScope::~ModeScope() {
    MatchSession_Clear();
    Heap_PopTag(mTag);
    if (mHubCursor >= 0) {
        GameFlow_SetHubCursor(mHubCursor);
    }
    GameState_Set(mState);
}

MatchSession* CreateMatch(std::int32_t loadUnlockFlag, ContinueHeader* header, MonRecord* members) {
    MatchSession* s = MatchSession_Create(loadUnlockFlag, header, members);
    if (s == nullptr || s->setup == nullptr || s->teamPair == nullptr || s->entry == nullptr ||
        s->order == nullptr || s->round == nullptr) {
        // A full heap: a round could never be built, and its step would repeat for good.
        std::fprintf(stderr, "[game] no room for the battle mode's match record\n");
        MatchSession_Clear();
        return nullptr;
    }
    return s;
}

void SetDefaultPlayers(std::int32_t player1) {
    const std::uint8_t* d = gPlayerSlotDefaults;
    MatchSession_SetPlayers(d[0], player1 != -2 ? player1 : d[1], d[2], d[3]);
}

std::int32_t SceneVariant() {
    return BattleMode_GetSceneVariant(MatchSession_GetKind());
}

std::int32_t RunEntryStep() {
    Sound_SetScene(7, 0, 0);
    EntryRecord* entry = MatchSession_BuildEntryRecord();
    if (entry == nullptr) {
        return -1;
    }
    MapOverlays({"fragment18", "fragment11"});
    return RunOverlay("fragment14", 0, entry);
}

bool RunLineUpStep(const LineUp& options) {
    Sound_SetScene(9, 0, 0);
    if (options.computerTeams) {
        MapOverlays({"fragment81"});
    }
    RoundRecord* round = MatchSession_BuildRoundRecord(0);
    if (round == nullptr) {
        return false;
    }
    // An overlay that could not be loaded built nothing either. Neither the row, its count nor the
    // category of a line-up never built is taken.
    constexpr auto kNotBuilt = static_cast<std::int32_t>(ROUND_LINEUP_CANCELLED);
    if (RunOverlay("fragment20", 1, round, kNotBuilt) == kNotBuilt) {
        return false;
    }
    MatchSession_SetRow(round->round);
    MatchSession_SetRowCount(round->roundCount);
    if (!options.keepCategory) {
        const std::uint16_t mode = MatchSession_GetMode();
        const std::int32_t room = MatchSession_GetRoom();
        const std::int32_t row = MatchSession_GetRow();
        MatchSession_SetCategory(options.category != nullptr ? options.category(mode, room, row)
                                                             : BattleMode_GetCategory(mode, room, row));
    }
    if (StoresTeams(options.store)) {
        MatchSession_StoreEntryTeams();
    }
    return true;
}

std::int32_t RunOrderStep() {
    OrderRecord* order = MatchSession_BuildOrderRecord();
    if (order == nullptr) {
        return -1;
    }
    MapOverlays({"fragment80", "fragment11"});
    return RunOverlay("fragment12", 0, order);
}

std::int32_t RunBattleStep(std::int32_t first, std::int32_t second, bool castle) {
    const std::int32_t category = MatchSession_GetCategory();
    Sound_SelectBattleSoundSet(category);
    Sound_SetScene(8, first, second);
    Sound_ChangeMusic(kBattleMusic);
    if (castle) {
        if (const auto note = Game_Application()->Enh_NoteBattleCategory) {
            note(category);
        }
    }
    MapOverlays({"fragment27"});
    if (castle && category < 0) {
        return 0;
    }
    return RunOverlay("fragment79", category, MatchSession_BuildBattleSetup());
}

std::int32_t RunResultStep(std::int32_t* carried) {
    Sound_SetScene(10, 0, 0);
    RoundRecord* round = MatchSession_BuildRoundRecord(1);
    if (round == nullptr) {
        return -1;
    }
    // The win counters travel as the record's last word.
    static_assert(sizeof round->wins == sizeof *carried);
    if (carried != nullptr) {
        std::memcpy(round->wins, carried, sizeof round->wins);
    }
    const std::int32_t result = RunOverlay("fragment20", 2, round);
    if (carried != nullptr) {
        std::memcpy(carried, round->wins, sizeof round->wins);
    }
    return result;
}

} // namespace Game
