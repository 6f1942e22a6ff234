// Free battle (state 16): the free-battle choice with its table, and the rounds.

#include "ModeFlow.h"

#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/audio/Sound.h"

#include <cstdint>
#include <cstring>

namespace {

enum FreeBattleStep : std::int32_t {
    kEntry = 3,
    kLineUp = 4,
    kOrder = 5,
    kBattle = 6,
    kResult = 8,
    kChoice = 10,
};

// Read with the same index as kFreeBattleRooms, so a row moved here must be moved there too. A -1
// marks a row without a mode, the same answer GameFlow_GetFreeBattleEntry gives for an index
// outside the table.
constexpr std::int16_t kFreeBattleModes[FREE_BATTLE_ENTRIES] = {512, 514, 514, 514, 514, 544, -1, 513,
                                                                513, 513, 513, -1,  515, 515, 528};
constexpr std::int16_t kFreeBattleRooms[FREE_BATTLE_ENTRIES] = {4, 1, 2, 3, 4, 4, 4, 1, 2, 3, 4, 4, 4, 4, 4};
constexpr std::int32_t kFreeBattleSceneSecond = 10;

// A 0 from the select leaves the mode, whether the player cancelled or the block could not be
// allocated. Otherwise the low byte of the mode picks the next step: 514 is 0x202, low byte 2, and
// goes straight to the line-up, while 512 is 0x200 and takes the entry step first.
std::int32_t RunChoice(Game::ModeScope& mode, std::uint8_t* choice) {
    Sound_SetScene(7, 0, 0);
    MatchSession_ClearEntry();
    if (GameFlow_RunFreeBattleSelect(choice) != 1) {
        mode.Leave();
        return kChoice;
    }
    // Given teams need no entry.
    return (MatchSession_GetMode() & 0xFF) == 2 ? kLineUp : kEntry;
}

// The round flag is cleared before the result is examined and set again for results 1 and 2, which
// play on with the same choice. Result 5 blanks the choice bytes so that the select starts from
// zeros; other results leave the mode.
std::int32_t RunResult(Game::ModeScope& mode, std::int32_t& carried, std::uint8_t* choice) {
    const std::int32_t r = Game::RunResultStep(&carried);
    MatchSession_ClearFlags(MATCH_FLAG_ROUND);
    switch (r) {
    case 1:
    case 2:
        MatchSession_SetFlags(MATCH_FLAG_ROUND);
        return kLineUp;
    case 5:
        std::memset(choice, 0, FREE_BATTLE_CHOICE_BYTES);
        return kChoice;
    default:
        mode.Leave();
        return kChoice;
    }
}

} // namespace

extern "C" {

void GameFlow_GetFreeBattleEntry(int32_t entry, int32_t* mode, int32_t* room) {
    const bool inTable = entry >= 0 && entry < FREE_BATTLE_ENTRIES;
    *mode = inTable ? kFreeBattleModes[entry] : -1;
    *room = inTable ? kFreeBattleRooms[entry] : 4;
}

void GameFlow_InitFreeBattleChoice(FreeBattleChoice* record, const uint8_t* choice) {
    std::memset(record, 0, sizeof *record);
    std::memcpy(record->values, choice, sizeof record->values);
    // The flag travels as the byte right behind the values, so choice must hold one byte more than
    // record->values.
    record->flag = choice[sizeof record->values];
}

int32_t GameFlow_RunFreeBattleSelect(uint8_t* choice) {
    auto* block = static_cast<FreeBattleChoice*>(Heap_Alloc(sizeof(FreeBattleChoice), 0));
    if (block == nullptr) {
        return 0;
    }
    GameFlow_InitFreeBattleChoice(block, choice);
    Game::MapOverlays({"fragment11", "fragment4", "fragment18"});
    Game::RunOverlay("fragment6", 0, block);
    // Copied back before the cancel bit is tested, so the caller's bytes follow the screen even
    // when the player backs out.
    std::memcpy(choice, block->values, sizeof block->values);
    choice[sizeof block->values] = block->flag;
    // Bit 0 of word88 means cancelled, bits 1 and 2 hold the entry value and the bits from 3 up
    // the category. For example 0x2C is not cancelled, has entry value 2 and category 5.
    const std::int32_t cancelled = block->word88 & 1;
    if (cancelled == 0) {
        GameFlow_ApplyFreeBattleChoice(block);
    }
    return 1 - cancelled;
}

void GameFlow_ApplyFreeBattleChoice(const FreeBattleChoice* block) {
    const std::int32_t entry = block->rules.freeBattleRow;
    std::int32_t mode = -1;
    std::int32_t room = 4;
    GameFlow_GetFreeBattleEntry(entry, &mode, &room);
    MatchSession_SetMode(static_cast<std::uint16_t>(mode));
    MatchSession_SetRoom(static_cast<std::uint16_t>(room));
    if (entry == MATCH_KIND_CUSTOM) {
        MatchSession_SetCustomRules(&block->rules);
    } else {
        MatchSession_SetKind(entry);
    }
    const std::uint8_t* p = block->players;
    // With the top bit of byte89 set, all four player slots count. Without it the two players are
    // slots 0 and 2, passed as the first two arguments.
    if ((block->byte89 & 0x80) != 0) {
        MatchSession_SetPlayers(p[0], p[1], p[2], p[3]);
        MatchSession_SetFlagWord(1);
    } else {
        MatchSession_SetPlayers(p[0], p[2], MATCH_PLAYER_NONE, MATCH_PLAYER_NONE);
        MatchSession_SetFlagWord(0);
    }
    MatchSession_SetCategory(block->word88 >> 3);
    GameFlow_SetEntryFlag(0);
    GameFlow_SetEntryValue(static_cast<std::uint16_t>(block->word88 >> 1 & 3));
    MatchSession_SetTable(static_cast<std::uint16_t>(mode), room, MatchSession_GetFlag0());
}

void GameFlow_RunFreeBattle(void) {
    Game::ModeScope mode(Game::kBattleModeTag, GAME_STATE_HUB);
    if (Game::CreateMatch(0) == nullptr) {
        return;
    }
    // Lives outside the loop so that the last choice is handed to the select again when a step
    // goes back to it.
    std::uint8_t choice[FREE_BATTLE_CHOICE_BYTES] = {};
    std::int32_t carried = 0;
    std::int32_t step = kChoice;
    while (!mode.Leaving()) {
        Game::LoopTurn turn;
        Game::HeapMark mark(Game::kBattleTurnTag);
        switch (step) {
        case kEntry:
            step = Game::RunEntryStep() == 1 ? kLineUp : kChoice;
            break;
        case kLineUp:
            // A line-up never built goes back as a backed-out order screen does.
            step = Game::RunLineUpStep({.computerTeams = true, .store = Game::StoreTeams::Always}) ? kOrder
                                                                                                   : kEntry;
            break;
        case kOrder:
            step = Game::RunOrderStep() == 1 ? kBattle : kEntry;
            break;
        case kBattle:
            Game::RunBattleStep(Game::SceneVariant(), kFreeBattleSceneSecond);
            step = kResult;
            break;
        case kResult:
            step = RunResult(mode, carried, choice);
            break;
        case kChoice:
        default:
            step = RunChoice(mode, choice);
            break;
        }
    }
}

} // extern "C"
