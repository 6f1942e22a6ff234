// The Mobile Velodra mode (state 18, with its enhancement on): the mobile overlay's battles from
// records exchanged with the handheld cartridge, and their rounds.

#include "ModeFlow.h"

#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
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

// The mobile overlay's block (96 bytes).
struct MobileBlock {
    std::uint8_t reserved0[16];
    // 1, 2: a battle of the exchanged record (2 without its teams' own trainers); 3: a battle of
    // the two team buffers; anything else leaves.
    std::int32_t action;
    std::uint8_t reserved20[4];
    std::int32_t entryValue;
    std::uint8_t names[31];
    std::uint8_t reserved59[5];
    TeamPairRecord* record;
    TeamBlockSide* teams[2];
    BattleRules* rules;
};
static_assert(sizeof(MobileBlock) == 96 && offsetof(MobileBlock, action) == 16 &&
              offsetof(MobileBlock, entryValue) == 24 && offsetof(MobileBlock, names) == 28 &&
              offsetof(MobileBlock, record) == 64 && offsetof(MobileBlock, rules) == 88);

// Bytes of the exchanged record: the battle's mode code and room, and its rules.
constexpr std::size_t kModeWord = 1160;
constexpr std::size_t kRoomWord = 1162;
constexpr std::size_t kRulesOffset = 1060;
constexpr std::int32_t kMobileSceneSecond = 11;

// What the mode remembers from one battle to the next.
struct MobileMemory {
    char names[2][sizeof(TeamPairHalf::displayName)] = {};
    std::int32_t pictures[2][2] = {{-1, -1}, {-1, -1}};
    std::uint8_t blockNames[31] = {};
};

std::uint16_t RecordWord(const TeamPairRecord* record, std::size_t offset) {
    std::uint16_t v = 0;
    std::memcpy(&v, reinterpret_cast<const std::uint8_t*>(record) + offset, 2);
    return v;
}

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
    return BattleMode_GetCategory(RecordWord(s->teamPair, kModeWord), RecordWord(s->teamPair, kRoomWord), row);
}

// A battle of the exchanged record: its two sides as the work block's teams.
void TakeRecord(MatchSession* s, EventRecord* event, std::int32_t action, MobileMemory& memory) {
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
    const std::uint16_t mode = static_cast<std::uint16_t>((RecordWord(record, kModeWord) & 0xFF) | 0x700);
    const std::uint16_t room = RecordWord(record, kRoomWord);
    MatchSession_SetMode(mode);
    MatchSession_SetRoom(room);
    if ((mode & 0xFF) == 16) {
        BattleRules rules;
        std::memcpy(&rules, reinterpret_cast<const std::uint8_t*>(record) + kRulesOffset, sizeof rules);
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
void TakeTeams(const MobileBlock& block) {
    Game::SetDefaultPlayers(-1);
    MatchSession_SetByte26(0);
    const std::int32_t entry = block.rules->freeBattleRow;
    std::int32_t code = -1;
    std::int32_t room = 4;
    GameFlow_GetFreeBattleEntry(entry, &code, &room);
    MatchSession_SetMode(static_cast<std::uint16_t>((code & 0xFF) | 0x700));
    MatchSession_SetRoom(static_cast<std::uint16_t>(room));
    GameFlow_SetEntryFlag(0);
    GameFlow_SetEntryValue(static_cast<std::uint16_t>(block.entryValue));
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
    auto* block = static_cast<MobileBlock*>(Heap_Alloc(sizeof(MobileBlock), 0));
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
    std::memcpy(block->names, memory.blockNames, sizeof block->names);
    Game::RunOverlay("fragment7", 0, block);
    std::memcpy(memory.blockNames, block->names, sizeof memory.blockNames);
    switch (block->action) {
    case 1:
    case 2:
        TakeRecord(s, event, block->action, memory);
        return kLineUp;
    case 3:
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
            Game::RunLineUpStep({.computerTeams = true, .category = RoundCategory});
            step = kBattle;
            break;
        case kBattle:
            Game::RunOrderStep();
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
