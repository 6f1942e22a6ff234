// Event battles (state 13): the event choice, the rounds with the event's time limits, and the
// record of a battle the players keep.

#include "ModeFlow.h"

#include "game/audio/Sound.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/save/RecordStreams.h"
#include "game/save/Save.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

enum EventStep : std::int32_t {
    kLineUp = 4,
    kOrder = 5,
    kBattle = 6,
    kChoice = 7,
    kResult = 8,
};

constexpr std::uint32_t kFirstChoice = 0x10000;
constexpr std::int32_t kEventSceneSecond = 11;
// Bytes of the team-pair record: the keep mark, then the mode code and room of a kept battle.
constexpr std::size_t kKeepByte = 1059;
constexpr std::size_t kModeWord = 1160;
constexpr std::size_t kRoomWord = 1162;

std::int32_t RunChoice(Game::ModeScope& mode, EventRecord* event, std::uint32_t& choice) {
    Sound_SetScene(7, 0, 0);
    Sound_ChangeMusic(25);
    std::uint8_t* work = MatchSession_AllocWorkBlock();
    event->workBlock = work;
    Game::MapOverlays({"fragment18", "fragment11"});
    choice =
        static_cast<std::uint32_t>(Game::RunOverlay("fragment24", static_cast<std::int32_t>(choice), event));
    if (choice != 0) {
        GameFlow_ApplyEventChoice(choice);
        const std::uint16_t code = MatchSession_GetMode();
        if ((code & 0xFF) == 16) {
            MatchSession_SetCustomRules(&event->rules);
        } else {
            MatchSession_SetKind(BattleMode_GetKind(code, MatchSession_GetRoom(), MatchSession_GetFlag0()));
        }
        Game::SetDefaultPlayers();
        MatchSession_SetFlagWord(0);
    }
    // The given teams of a mode that gives them come with their members.
    MatchSession_StoreResultTeams(reinterpret_cast<const TeamBlockSide*>(work),
                                  (MatchSession_GetMode() & 0xFF) != 2 ? 1 : 0);
    event->workBlock = nullptr;
    if (choice == 0) {
        mode.Leave();
    }
    return kLineUp;
}

void RunBattle(MatchSession* session, const EventRecord* event) {
    BattleSetup* setup = session->setup;
    const bool limits = event->timeLimitsOn != 0;
    setup->battleMinutes = static_cast<std::uint8_t>(limits ? event->battleMinutes : 0);
    setup->commandSeconds = static_cast<std::uint8_t>(limits ? event->commandSeconds : 0);
    Game::RunBattleStep(Game::SceneVariant(), kEventSceneSecond);
    GameFlow_SaveBattleRecord(session);
}

} // namespace

extern "C" {

void GameFlow_ApplyEventChoice(uint32_t choice) {
    std::int32_t mode = -1;
    std::int32_t room = 4;
    if (choice - 0x10000u <= 0x4FFFFu) {
        const std::uint32_t low = choice & 0xFFFF;
        switch (choice >> 16) {
        case 1:
            mode = 259;
            break;
        case 2:
            mode = 257;
            break;
        case 3:
            mode = 256;
            break;
        case 4:
            mode = 258;
            room = low <= 2 ? static_cast<std::int32_t>(low) + 1 : 4;
            break;
        default:
            mode = 272;
            break;
        }
    }
    MatchSession_SetMode(static_cast<std::uint16_t>(mode));
    MatchSession_SetRoom(static_cast<std::uint16_t>(room));
}

int32_t GameFlow_SaveBattleRecord(MatchSession* session) {
    if (session == nullptr || session->teamPair == nullptr) {
        return 0;
    }
    auto* record = reinterpret_cast<std::uint8_t*>(session->teamPair);
    if (record[kKeepByte] == 0) {
        return 0;
    }
    std::memcpy(record + kModeWord, &session->mode, 2);
    std::memcpy(record + kRoomWord, &session->room, 2);
    // The players asked for the battle to be kept: they hear when the save cannot take it.
    if (Save_LoadBankToRecord(SAVE_BANK_OPTIONS, "The kept battle", nullptr) == 0) {
        std::fputs("[event] the save could not be loaded: the kept battle is not recorded\n", stderr);
        return 0;
    }
    RecordStream* stream = RecordStream_Open(SAVE_KIND_MATCH, 0, 0, 1);
    if (stream == nullptr) {
        return 0;
    }
    const std::int32_t written = RecordStream_Write(record, 1, stream);
    RecordStream_Close(stream);
    Save_WriteAllBanks();
    return written == 1 ? 1 : 0;
}

void GameFlow_RunEvent(void) {
    Game::ModeScope mode(Game::kBattleModeTag, GAME_STATE_MAIN_MENU);
    MatchSession* session = Game::CreateMatch(0);
    if (session == nullptr) {
        return;
    }
    EventRecord* event = MatchSession_CreateEventRecord();
    if (event == nullptr) {
        return;
    }
    MatchSession_SetByte26(1);
    std::uint32_t choice = kFirstChoice;
    std::int32_t step = kChoice;
    while (!mode.Leaving()) {
        Game::LoopTurn turn;
        Game::HeapMark mark(Game::kBattleTurnTag);
        switch (step) {
        case kLineUp:
            // A line-up never built goes back as a backed-out order screen does.
            step = Game::RunLineUpStep({.computerTeams = true}) ? kOrder : kChoice;
            break;
        case kOrder:
            // Any other result is a way back: to the event choice, as after a result.
            step = Game::RunOrderStep() == 1 ? kBattle : kChoice;
            break;
        case kBattle:
            RunBattle(session, event);
            step = kResult;
            break;
        case kResult:
            Game::RunResultStep();
            step = kChoice;
            break;
        case kChoice:
        default:
            step = RunChoice(mode, event, choice);
            break;
        }
    }
}

} // extern "C"
