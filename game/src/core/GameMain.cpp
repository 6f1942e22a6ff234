// The main game thread: the start-up, the state variable, the state loop with its table, the
// intro, the front end's one-time start-up with the options bank, and the fatal-error path. The
// title loop is TitleLoop.cpp, the debug select screen DebugSelect.cpp.

#include "game/core/GameFlow.h"

#include "GameFlowInternal.h"

#include "game/audio/Sound.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/BattleMode.h"
#include "game/core/Boot.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/MgSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Video.h"
#include "game/fragments/storage_pc/LabPcTransfer.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/Save.h"

#include "port/runtime/BootScene.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/VideoInterface.h"

#include <cstdint>

char gOptionsNumberedNames[OPTIONS_NUMBERED_NAMES][OPTIONS_NUMBERED_NAME_BYTES];

namespace {

constexpr std::uint32_t kGameFpuControl = 0x01000C01u;
constexpr std::int32_t kGameTag = GAME_TAG('G', 'A', 'M', 'E');
// The options bank's sound bytes.
constexpr std::uint32_t kOutputModeByte = 420;
constexpr std::uint32_t kAnnouncerByte = 421;

struct FlowState {
    std::int32_t state = 0;
    std::int32_t previous = 0;
    bool initOnceDone = false;
};

FlowState sFlow;

constexpr std::int8_t kNone = -1;

// What a turn does for a state. The handlers push their own heap marks: "qxch" (2), "psld" (3),
// "emul", "emsl", "embk" (4), "ztpc", "ztlp" (6), "myrm" (7), "btpc", "btlp" (the battle modes).
struct StateEntry {
    std::int8_t scene;
    std::int16_t song;
    void (*handler)();
    // Set after the handler, 0 for none.
    std::int8_t next;
    bool forgetMusicAfter;
    // A mode handler: a turn of it that ran no overlay waits a frame.
    bool mode = true;
};

void RunMinigames() {
    MgSession_Dispatch(0);
}

constexpr StateEntry kNoState{kNone, kNone, nullptr, 0, false, false};

constexpr StateEntry kStates[20] = {
    kNoState,
    /* 1 */ {kNone, kNone, Game::RunTitleLoop, 0, false, false},
    /* 2 */ {2, 37, GameFlow_RunMainMenu, 0, false},
    /* 3 */ {2, 37, GameFlow_RunHub, 0, false},
    /* 4 */ {kNone, kNone, GameFlow_RunTower, 0, false},
    /* 5 */ {3, 8, GameFlow_RunLab, GAME_STATE_HUB, false},
    /* 6 */ {kNone, kNone, GameFlow_RunAcademy, 0, false},
    /* 7 */ {5, 41, GameFlow_RunCartridgeViewer, 0, false},
    /* 8 */ {kNone, kNone, GameFlow_RunCup, 0, false},
    /* 9 */ {kNone, kNone, GameFlow_RunCastle, 0, false},
    /* 10 */ {6, kNone, RunMinigames, GAME_STATE_HUB, true},
    /* 11 */ {2, 42, Game::RunDebugSelectOrOptions, 0, false, false},
    // State 12 has no way out: its turns only select scene 30.
    /* 12 */ {30, kNone, GameFlow_RunNothing, 0, false},
    /* 13 */ {kNone, kNone, GameFlow_RunEvent, 0, false},
    /* 14 */ {kNone, kNone, GameFlow_RunVersus, 0, false},
    /* 15 */ {kNone, kNone, GameFlow_RunFinalChallenge, 0, false},
    /* 16 */ {kNone, kNone, GameFlow_RunFreeBattle, 0, false},
    /* 17 */ {0, kNone, Game::RunIntro, 0, false, false},
    /* 18 */ {kNone, kNone, GameFlow_RunMobile, 0, false},
    /* 19 */ {kNone, 68, GameFlow_RunGift, GAME_STATE_MAIN_MENU, false},
};

} // namespace

namespace Game {

void RunIntro() {
    Fragment_RunNamed("fragment15", 0, nullptr);
    Fragment_RunNamed("fragment67", 0, nullptr);
    GameState_Set(GAME_STATE_TITLE);
    BootScene_Enter();
}

} // namespace Game

extern "C" {

int32_t GameState_Set(int32_t s) {
    if (s == sFlow.state) {
        return 0;
    }
    sFlow.previous = sFlow.state;
    sFlow.state = s;
    return 1;
}

int32_t GameState_Get(void) {
    return sFlow.state;
}

int32_t GameState_GetPrevious(void) {
    return sFlow.previous;
}

void Game_Init(void) {
    Port_SetFpuControl(kGameFpuControl);
    Pad_Init();
    Text_SetEnglish(1);
    RomAssetTable_Load();
    Message_LoadResident();
    Text_LoadCharset();
    ModelLoader_StartThread();
    BattleMode_ResetVariantMasks();
    GameState_Set(GAME_STATE_INTRO);
    gCartlinkActivePort = -1; // the setter refuses -1
    sFlow.initOnceDone = false;
    Heap_PushTag(kGameTag);
}

void GameMain_Step(void) {
    const std::int32_t state = GameState_Get();
    const StateEntry& entry = state >= 1 && state <= 19 ? kStates[state] : kNoState;
    if (entry.scene != kNone) {
        Sound_SetScene(entry.scene, 0, 0);
    }
    if (entry.song != kNone) {
        Sound_ChangeMusic(entry.song);
    }
    // A turn that runs nothing that waits for the screen (no handler, or a mode whose overlays this
    // build or image lacks) waits a frame: else the loop would keep the run token for good and
    // every other game thread would hang.
    if (entry.handler == nullptr) {
        Video_WaitFrames(1);
        return;
    }
    const std::uint64_t runs = Fragment_GetEntriesRun();
    entry.handler();
    if (entry.mode && Fragment_GetEntriesRun() == runs) {
        Video_WaitFrames(1);
    }
    if (entry.next != 0) {
        GameState_Set(entry.next);
    }
    if (entry.forgetMusicAfter) {
        Sound_ResetCurrentSong();
    }
}

void GameMain_Thread(void*) {
    Game_Init();
    for (;;) {
        GameMain_Step();
    }
}

void Game_InitOnce(void) {
    if (sFlow.initOnceDone) {
        return;
    }
    sFlow.initOnceDone = true;
    Species_LoadDisplayTable();
    Options_LoadSaveBank();
    Heap_PushTag(GAME_TAG('V', 'R', 'K', 'A'));
    Cartlink_ScanPorts();
    Heap_PopTag(GAME_TAG('V', 'R', 'K', 'A'));
    // What a Lab transfer or an exchange that did not finish set aside goes back into the game's
    // save at the start, whatever cartridges are in; the banks it reads go with its mark.
    Heap_PushTag(GAME_TAG('P', 'U', 'T', 'B'));
    LabPc_PutBackSetAsides();
    Heap_PopTag(GAME_TAG('P', 'U', 'T', 'B'));
}

void Options_LoadSaveBank(void) {
    Heap_PushTag(GAME_TAG('B', 'K', 'U', 'P'));
    for (std::int32_t n = 1; n <= OPTIONS_NUMBERED_NAMES; ++n) {
        Message_SetArgNumber(2, n);
        Message_Expand(gOptionsNumberedNames[n - 1], OPTIONS_NUMBERED_NAME_BYTES, 65, 1);
    }
    // Loads both copies from pages 384 and 896 when the bank is not in memory, and checks the bank
    // it loaded.
    if (Save_EnsureBankLoaded(SAVE_BANK_OPTIONS) != 0) {
        const std::uint8_t* bank = Save_GetBankCopy(SAVE_BANK_OPTIONS, 0);
        Sound_SetOutputMode(Sound_GetOutputModeForOption(bank[kOutputModeByte]));
        Sound_SetAnnouncerEnabled(bank[kAnnouncerByte] & 1);
    }
    Heap_PopTag(GAME_TAG('B', 'K', 'U', 'P'));
}

void GameFlow_RunFatalError(uint32_t argument, void* pointer) {
    port_osViBlack(1);
    Cartlink_ReleasePorts();
    Sound_Halt();
    Video_FillBlankImage(1);
    Video_ReapplyMode();
    Video_WaitFrames(10);
    // Back to the mark that spans the run, which stays for the rest of it.
    Heap_PopTag(kGameTag);
    Heap_PushTag(kGameTag);
    Fragment_RunNamed("fragment23", argument, pointer);
}

void GameFlow_Nothing(void) {}

void GameFlow_ResetForTests(void) {
    sFlow = FlowState{};
    Game::ResetTitleForTests();
}

} // extern "C"
