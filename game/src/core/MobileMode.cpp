// The Mobile Velodra mode (state 18, with its enhancement on): the mobile overlay's battles from
// records exchanged with the handheld cartridge, and their rounds.

#include "ModeFlow.h"

#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/MobileSession.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"
#include "game/audio/Sound.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

enum MobileStep : std::int32_t {
    kLineUp = 4,
    kBattle = 5,
    kResult = 8,
    kMobile = 11,
};

// The player's own trainer pictures: group 64, index 1 (0 for the player variant).
constexpr std::int32_t kPlayerPictureGroup = 64;
constexpr std::int32_t kMobileSceneSecond = 11;

// What the mode remembers from one battle to the next.
struct MobileMemory {
    char names[2][sizeof(TeamPairHalf::displayName)] = {};
    std::int32_t pictures[2][2] = {{-1, -1}, {-1, -1}};
    std::uint8_t resume[MOBILE_RESUME_BYTES] = {};
};

void WriteNames(const MobileMemory& memory) {
    for (std::int32_t p = 0; p < 2; ++p) {
        MatchSession_SetPlayerName(p, memory.names[p], memory.pictures[p][0], memory.pictures[p][1]);
    }
}

// The round's category: of the mode and room for the team buffers' battles, else of the exchanged
// record's own mode code and room.
std::int32_t RoundCategory(std::uint16_t mode, std::int32_t room, std::int32_t row) {
    const MatchSession* s = MatchSession_Get();
    if (s == nullptr || s->teamSource == 3 || s->teamPair == nullptr) {
        return BattleMode_GetCategory(mode, room, row);
    }
    return BattleMode_GetCategory(s->teamPair->ruleKind, s->teamPair->ruleValue, row);
}

// A battle of the exchanged record: its two sides as the work block's teams. With the player's side
// as side A, its picture follows the player variant.
void TakeRecord(MatchSession* s, EventRecord* event, const MobileSession& session, MobileMemory& memory) {
    const std::int32_t action = session.outcome;
    MatchSession_SetByte26(action == 1 ? 2 : 0);
    Game::SetDefaultPlayers(action == 1 ? 1 : -1);
    auto* work = reinterpret_cast<TeamBlockSide*>(MatchSession_AllocWorkBlock());
    event->workBlock = reinterpret_cast<std::uint8_t*>(work);
    const TeamPairRecord* record = s->teamPair;
    for (std::int32_t p = 0; p < 2; ++p) {
        const TeamPairHalf& half = record->sides[p];
        std::memcpy(memory.names[p], half.displayName, sizeof memory.names[p]);
        memory.names[p][sizeof memory.names[p] - 1] = '\0';
        memory.pictures[p][0] = half.pictureGroup;
        memory.pictures[p][1] = half.pictureIndex;
    }
    if (action == MOBILE_OUTCOME_RECORD_SIDE && memory.pictures[0][0] == kPlayerPictureGroup) {
        memory.pictures[0][1] = session.playerVariant != 0 ? 0 : 1;
    }
    const std::uint16_t mode = static_cast<std::uint16_t>((record->ruleKind & 0xFF) | 0x700);
    const std::uint16_t room = record->ruleValue;
    MatchSession_SetMode(mode);
    MatchSession_SetRoom(room);
    if ((mode & 0xFF) == TEAM_PAIR_RULE_KIND_OWN) {
        const BattleRules rules = record->rules;
        MatchSession_SetCustomRules(&rules);
    } else {
        MatchSession_SetKind(BattleMode_GetKind(mode, room, 0));
    }
    if (work != nullptr) {
        for (std::int32_t p = 0; p < 2; ++p) {
            const TeamPairHalf& half = record->sides[p];
            // The field may lack its end byte: at most its own length is decoded.
            Cartlink_DecodeField(reinterpret_cast<char*>(work[p].name), half.handheldName, sizeof half.handheldName);
            work[p].trainerId = half.trainerId;
            for (std::int32_t i = 0; i < MATCH_TEAM_SIZE; ++i) {
                Mon_LoadFromSaveEntry(&work[p].members[i], &half.members[i]);
            }
        }
    }
    MatchSession_SetByte27(action);
    MatchSession_StoreResultTeams(work, 1);
    event->workBlock = nullptr;
}

// A battle of the two team buffers under the rules' free-battle entry.
void TakeTeams(const MobileSession& block) {
    Game::SetDefaultPlayers(-1);
    MatchSession_SetByte26(0);
    const std::int32_t entry = block.rules->freeBattleRow;
    std::int32_t code = -1;
    std::int32_t room = 4;
    GameFlow_GetFreeBattleEntry(entry, &code, &room);
    MatchSession_SetMode(static_cast<std::uint16_t>((code & 0xFF) | 0x700));
    MatchSession_SetRoom(static_cast<std::uint16_t>(room));
    GameFlow_SetEntryFlag(0);
    GameFlow_SetEntryValue(static_cast<std::uint16_t>(block.battleOption));
    if (entry == MATCH_KIND_CUSTOM) {
        MatchSession_SetCustomRules(block.rules);
    } else {
        MatchSession_SetKind(entry);
    }
    auto* work = reinterpret_cast<TeamBlockSide*>(MatchSession_AllocWorkBlock());
    if (work != nullptr) {
        work[0] = *block.teams[0];
        work[1] = *block.teams[1];
    }
    MatchSession_SetByte27(3);
    MatchSession_StoreResultTeams(work, 1);
}

std::int32_t RunMobile(Game::ModeScope& mode, MatchSession* s, EventRecord* event, MobileMemory& memory) {
    auto* rules = static_cast<BattleRules*>(Heap_Alloc(sizeof(BattleRules), 0));
    auto* block = static_cast<MobileSession*>(Heap_Alloc(sizeof(MobileSession), 0));
    auto* first = static_cast<TeamBlockSide*>(Heap_Alloc(sizeof(TeamBlockSide), 0));
    auto* second = static_cast<TeamBlockSide*>(Heap_Alloc(sizeof(TeamBlockSide), 0));
    if (rules == nullptr || block == nullptr || first == nullptr || second == nullptr) {
        mode.Leave();
        return kMobile;
    }
    std::memset(rules, 0, sizeof *rules);
    std::memset(block, 0, sizeof *block);
    std::memset(first, 0, sizeof *first);
    std::memset(second, 0, sizeof *second);
    Sound_SetScene(7, 0, 0);
    Sound_ChangeMusic(65);
    Game::MapOverlays({"fragment3", "fragment11", "fragment4"});
    block->record = s->teamPair;
    block->teams[0] = first;
    block->teams[1] = second;
    block->rules = rules;
    std::memcpy(block->resume, memory.resume, sizeof block->resume);
    Game::RunOverlay("fragment7", 0, block);
    std::memcpy(memory.resume, block->resume, sizeof memory.resume);
    switch (block->outcome) {
    case MOBILE_OUTCOME_RECORD:
    case MOBILE_OUTCOME_RECORD_SIDE:
        TakeRecord(s, event, *block, memory);
        return kLineUp;
    case MOBILE_OUTCOME_TEAM:
        TakeTeams(*block);
        return kLineUp;
    default:
        mode.Leave();
        return kMobile;
    }
}

} // namespace

extern "C" {

void GameFlow_RunMobile(void) {
    Game::ModeScope mode(Game::kBattleModeTag, GAME_STATE_MAIN_MENU);
    if (!Game::MobileVelodraOn()) {
        return;
    }
    MatchSession* s = Game::CreateMatch(0);
    if (s == nullptr) {
        return;
    }
    MatchSession_SetMode(2);
    EventRecord* event = MatchSession_CreateEventRecord();
    if (event == nullptr) {
        return;
    }
    MatchSession_SetFlagWord(0);
    MatchSession_SetRowCount(1);
    MobileMemory memory;
    std::int32_t step = kMobile;
    while (!mode.Leaving()) {
        Game::LoopTurn turn;
        Game::HeapMark mark(Game::kBattleTurnTag);
        switch (step) {
        case kLineUp:
            WriteNames(memory);
            step =
                Game::RunLineUpStep({.computerTeams = true, .category = RoundCategory}) ? kBattle : kMobile;
            break;
        case kBattle:
            // The order screen offers no quit here: one without room for its screen hands over no
            // order, and no battle is fought without it.
            if (Game::RunOrderStep() != 1) {
                step = kMobile;
                break;
            }
            step = Game::RunBattleStep(Game::SceneVariant(), kMobileSceneSecond) == 1 ? kMobile : kResult;
            break;
        case kResult:
            WriteNames(memory);
            Game::RunResultStep();
            step = kMobile;
            break;
        case kMobile:
        default:
            step = RunMobile(mode, s, event, memory);
            break;
        }
    }
}

} // extern "C"
