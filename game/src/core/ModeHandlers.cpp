// The handlers of the front-end states: the main menu, the hub, the handheld tower, the Lab, the
// cartridge viewer and the gift screen, with the credits and the epilogue, and what the modes share
// of running overlays.
//
// Index: 1. shared helpers / 2. main menu and hub / 3. tower / 4. Lab / 5. cartridge viewer and gift
// / 6. credits and epilogue

#include "game/core/ModeHandlers.h"

#include "ModeFlow.h"

#include "game/audio/Sound.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/Application.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/LumoEmu.h"
#include "game/core/MatchSession.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/main_menu/MainMenu.h"
#include "game/fragments/present_scene/PresentScene.h"
#include "game/fragments/storage_pc/LabPcTransfer.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/ModelOverlay.h"
#include "game/save/Save.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

PortScreenArgs gPortScreenArgs[PORT_SCREEN_USES];

namespace {

struct HandlerState {
    std::int32_t menuCursor = 0;
    std::int32_t hubCursor = 0;
    std::int32_t labScreen = 7;
    bool toldNoMainMenu = false;
};

HandlerState sHandlers;

// The hub's results 0..9 to their states; anything else goes to the title.
constexpr std::int32_t kHubStates[] = {
    GAME_STATE_MAIN_MENU, GAME_STATE_CUP,       GAME_STATE_FREE_BATTLE,     GAME_STATE_LAB,
    GAME_STATE_CASTLE,    GAME_STATE_MINIGAMES, GAME_STATE_FINAL_CHALLENGE, GAME_STATE_CARTRIDGE_VIEWER,
    GAME_STATE_TOWER,     GAME_STATE_ACADEMY,
};

constexpr std::int32_t kLabScreenEnd = 8;
constexpr std::int32_t kLabScreenFront = 7;
// The book's first entry.
constexpr std::int32_t kBookFirstEntry = 152;
constexpr std::int32_t kModelLoaderFlags = 5;
constexpr std::int32_t kCartridgePolls = 16;

void ReleaseAllPorts() {
    for (std::int32_t port = 0; port < 4; ++port) {
        Cartlink_ReleasePort(port);
    }
}

bool IsPort(std::int32_t port) {
    return port >= 0 && port <= 3;
}

// The port screen's answer; a build or an image without it answers "back", never a port.
std::int32_t RunPortScreen(std::int32_t initialPort, PortScreenArgs* request) {
    return Game::RunOverlay("fragment10", initialPort, request, -1);
}

// The tower's emulator settings (handed to the emulator and back).
struct TowerSettings {
    std::uint16_t first;
    std::uint16_t second;
    std::uint8_t flag;
    std::uint8_t reserved[LUMO_PARAMS_SIZE - 5];
};
static_assert(sizeof(TowerSettings) == LUMO_PARAMS_SIZE);

// The tower keeps its settings in the progress counters: u16 at 0, u16 at 4, bit 0 of byte 2. A
// save that could not be read gives the emulator's defaults (all zero).
TowerSettings ReadTowerSettings() {
    std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE];
    Save_GetProgressCounters(counters);
    TowerSettings settings{};
    std::memcpy(&settings.first, counters, 2);
    std::memcpy(&settings.second, counters + 4, 2);
    settings.flag = counters[2] & 1;
    return settings;
}

// Only what the emulator handed back changed is written, onto the save as read now: what it was
// given is the save's as read before it ran, or its defaults where that read failed, and neither
// may go over what the save holds. A change the save cannot take is told to the player.
void WriteTowerSettings(const TowerSettings& given, const TowerSettings& back) {
    const bool first = back.first != given.first;
    const bool second = back.second != given.second;
    if (!first && !second) {
        return;
    }
    if (Save_LoadBankToRecord(SAVE_BANK_OPTIONS, "The handheld's button setting", nullptr) == 0) {
        std::fputs("[tower] the save could not be loaded: the handheld's settings are not recorded\n",
                   stderr);
        return;
    }
    std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE];
    Save_GetProgressCounters(counters);
    if (first) {
        std::memcpy(counters, &back.first, 2);
    }
    if (second) {
        const std::uint32_t widened = back.second;
        std::memcpy(counters + 4, &widened, 4);
    }
    Save_SetProgressCounters(counters);
    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
    Save_WriteBankReported(SAVE_BANK_OPTIONS);
}

// Runs the emulator with the settings; its end code.
std::uint64_t RunEmulator(TowerSettings& settings) {
    Sound_WaitUntilSilent();
    Video_FillBlankImage(1);
    Video_WaitFrames(3);
    Sound_SetAudioFlag(1);
    LumoEmu_Start(&settings);
    const std::uint64_t code = LumoEmu_WaitResult();
    LumoEmu_Stop(&settings);
    Video_FillBlankImage(1);
    Video_WaitFrames(3);
    Sound_SetAudioFlag(0);
    return code;
}

// The book's screens take their entry where the other overlays take a pointer.
void* AsPointer(std::int32_t value) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

void RequireCartridge(std::int32_t port) {
    Cartlink_RequirePort(port);
    Cartlink_LoadPartsScanSpecies(port);
}

// The book with its area map and zoom view, until the book leaves another screen.
void RunBook(std::int32_t port) {
    Game::HeapMark book(GAME_TAG('B', 'O', 'C', 'O'));
    Game::MapOverlays({"fragment35"});
    // The book's views take their models from it; it goes with the book's heap mark.
    gLabModelLoader = ModelLoader_Create(kModelLoaderFlags);
    std::int32_t mode = 0;
    std::int32_t entry = Game::RunOverlay("fragment32", mode, AsPointer(kBookFirstEntry));
    for (;;) {
        const std::int32_t screen = sHandlers.labScreen;
        if (screen == 3) {
            Game::HeapMark map(GAME_TAG('Z', 'E', 'L', 'M'));
            Game::MapOverlays({"fragment43"});
            entry = Game::RunOverlay("fragment46", Cartlink_GetGameId(port), AsPointer(entry));
            mode = 2;
        } else if (screen == 2) {
            entry = Game::RunOverlay("fragment33", 0, AsPointer(entry));
            mode = 1;
        } else {
            gLabModelLoader = nullptr;
            return;
        }
        sHandlers.labScreen = 1;
        entry = Game::RunOverlay("fragment32", mode, AsPointer(entry));
    }
}

// One screen of the Lab; it leaves the next one in the Lab's screen variable.
void RunLabScreen(std::int32_t screen, std::int32_t last) {
    std::int32_t& next = sHandlers.labScreen;
    switch (screen) {
    case 0:
        Game::MapOverlays({"fragment39", "fragment36", "fragment37", "fragment38"});
        next = Game::RunOverlay("fragment31", last, nullptr, kLabScreenEnd);
        break;
    case 1:
        RunBook(Cartlink_GetActivePort());
        break;
    case 5:
        Game::MapOverlays({"fragment37", "fragment38"});
        next = Game::RunOverlay("fragment34", 0, nullptr, kLabScreenEnd);
        break;
    case 6: {
        Game::MapOverlays({"fragment11", "fragment4"});
        const std::int32_t port =
            RunPortScreen(Cartlink_GetActivePort(), &gPortScreenArgs[PORT_SCREEN_LAB_CHANGE]);
        if (IsPort(port)) {
            Cartlink_SetActivePort(port);
        }
        next = kLabScreenFront;
        break;
    }
    case kLabScreenFront:
        Game::MapOverlays({"fragment39"});
        // A Lab screen this build lacks ends the Lab.
        next = Game::RunOverlay("fragment30", last, nullptr, kLabScreenEnd);
        break;
    default:
        // No screen of the Lab has this number (an overlay of another build): the Lab ends rather
        // than turn for ever.
        next = kLabScreenEnd;
        break;
    }
}

} // namespace

namespace Game {

void TellOnce(bool& told, const char* line) {
    if (!told) {
        told = true;
        std::fputs(line, stderr);
    }
}

void SetForcedAspect(std::int32_t on) {
    if (const auto force = Game_Application()->Port_SetForcedAspect) {
        force(on);
    }
}

bool MobileVelodraOn() {
    const auto on = Game_Application()->Enh_GetMobileVelodra;
    return on != nullptr && on() != 0;
}

} // namespace Game

extern "C" {

// ---- 2. Main menu and hub -------------------------------------------------------------------------
void GameFlow_RunMainMenu(void) {
    // Without its overlay the menu could only send the game back to the title and at once here
    // again: it waits in place instead.
    if (Fragment_Find("fragment17", nullptr) == 0) {
        Game::TellOnce(sHandlers.toldNoMainMenu,
                       "[game] this build has no main menu yet: the game waits there\n");
        return;
    }
    ReleaseAllPorts();
    if (GameState_GetPrevious() == GAME_STATE_TITLE) {
        sHandlers.menuCursor = 0;
    }
    MainMenuResult answer{};
    {
        Game::HeapMark mark(GAME_TAG('q', 'x', 'c', 'h'));
        GameFlow_ClearContinuePending();
        Game::MapOverlays({"fragment11"});
        sHandlers.menuCursor = Game::RunOverlay("fragment17", sHandlers.menuCursor, &answer);
    }
    std::int32_t next = GAME_STATE_TITLE;
    switch (sHandlers.menuCursor) {
    case 1:
        GameFlow_SetEntryFlag(static_cast<std::uint16_t>(answer.players));
        GameFlow_SetEntryValue(static_cast<std::uint16_t>(answer.difficulty));
        next = GAME_STATE_VERSUS;
        break;
    case 2:
        GameFlow_SetHubCursor(1);
        next = GAME_STATE_HUB;
        break;
    case 3:
        next = GAME_STATE_EVENT;
        break;
    case 4:
        next = GAME_STATE_GIFT;
        break;
    case 5:
        next = GAME_STATE_DEBUG_OR_OPTIONS;
        break;
    case 6:
        next = Game::MobileVelodraOn() ? GAME_STATE_MOBILE : GAME_STATE_TITLE;
        break;
    case 7: {
        // The high byte of the continue's mode code: 0 a cup, 3 the castle.
        const std::uint8_t continueGroup = answer.continueHeader[1];
        if (continueGroup == 0) {
            GameFlow_SetContinuePending();
            next = GAME_STATE_CUP;
        } else if (continueGroup == 3) {
            GameFlow_SetContinuePending();
            next = GAME_STATE_CASTLE;
        } else {
            next = GAME_STATE_HUB;
        }
        break;
    }
    default:
        break;
    }
    GameState_Set(next);
}

void GameFlow_RunHub(void) {
    ReleaseAllPorts();
    Game::HeapMark mark(GAME_TAG('p', 's', 'l', 'd'));
    Game::MapOverlays({"fragment11", "fragment4"});
    const std::int32_t result = Game::RunOverlay("fragment25", sHandlers.hubCursor, nullptr);
    sHandlers.hubCursor = result;
    GameState_Set(result >= 0 && result <= 9 ? kHubStates[result] : GAME_STATE_TITLE);
}

void GameFlow_SetHubCursor(int32_t cursor) {
    sHandlers.hubCursor = cursor;
}

int32_t GameFlow_GetHubCursor(void) {
    return sHandlers.hubCursor;
}

int32_t GameFlow_GetMainMenuCursor(void) {
    return sHandlers.menuCursor;
}

// ---- 3. Tower -------------------------------------------------------------------------------------
void GameFlow_RunTower(void) {
    std::int32_t port = 0;
    {
        Game::HeapMark mark(GAME_TAG('e', 'm', 's', 'l'));
        Game::MapOverlays({"fragment11", "fragment4"});
        port = RunPortScreen(0, &gPortScreenArgs[PORT_SCREEN_TOWER]);
    }
    if (!IsPort(port)) {
        GameState_Set(GAME_STATE_HUB);
        return;
    }
    Cartlink_SetActivePort(port);
    Sound_MarkScenePending();
    Sound_ResetCurrentSong();
    TowerSettings settings{};
    {
        Game::HeapMark mark(GAME_TAG('e', 'm', 'b', 'k'));
        if (Save_EnsureBankLoaded(SAVE_BANK_OPTIONS) == 0) {
            std::fputs("[tower] the save could not be read: the handheld starts with its default settings\n",
                       stderr);
        }
        settings = ReadTowerSettings();
    }
    const TowerSettings given = settings;
    Heap_PushTag(GAME_TAG('e', 'm', 'u', 'l'));
    const std::uint64_t code = RunEmulator(settings);
    if (code != 0) {
        // The error screen pops the heap back to "GAME": "emul" is gone with it, and popping it
        // again would free the run's own mark.
        GameFlow_RunFatalError(static_cast<std::uint32_t>(Cartlink_GetActivePort()),
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(code)));
    } else {
        Heap_PopTag(GAME_TAG('e', 'm', 'u', 'l'));
    }
    {
        Game::HeapMark mark(GAME_TAG('e', 'm', 'b', 'k'));
        for (std::int32_t i = 0; i < kCartridgePolls; ++i) {
            Cartlink_PollNextPort();
        }
        const std::int32_t active = Cartlink_GetActivePort();
        for (std::int32_t p = 0; p < 4; ++p) {
            if (p == active) {
                Cartlink_StoreCartridgeIdentity(p);
            } else {
                Cartlink_VerifyOrRemove(p);
            }
        }
        WriteTowerSettings(given, settings);
    }
    GameState_Set(GAME_STATE_HUB);
}

// ---- 4. Lab ---------------------------------------------------------------------------------------
void GameFlow_RunLab(void) {
    // At the latest when the Lab opens, with whatever cartridge is in: a start that could not put
    // back what a transfer set aside (no room, a refused write) tries again.
    {
        Game::HeapMark mark(GAME_TAG('P', 'U', 'T', 'B'));
        LabPc_PutBackSetAsides();
    }
    std::int32_t port = -1;
    {
        Game::HeapMark mark(GAME_TAG('C', 'S', 'E', 'L'));
        Game::MapOverlays({"fragment11", "fragment4"});
        port = RunPortScreen(-1, &gPortScreenArgs[PORT_SCREEN_LAB]);
    }
    // -1 is the way back; no other value but a port can be used (the state loop goes to the hub).
    if (!IsPort(port)) {
        return;
    }
    Cartlink_SetActivePort(port);
    sHandlers.labScreen = kLabScreenFront;
    const std::int32_t labTag = GAME_TAG('L', 'A', 'B', 'C');
    const std::int32_t cartridgeTag = GAME_TAG('Q', 'X', 'M', 'O');
    Heap_PushTag(labTag);
    Game::MapOverlays({"fragment29"});
    Model_InitSystem();
    Heap_PushTag(cartridgeTag);
    RequireCartridge(port);
    // The front screen takes "the end" for the first entry after the cartridge choice (its gift notice).
    std::int32_t last = kLabScreenEnd;
    while (sHandlers.labScreen != kLabScreenEnd) {
        const std::int32_t before = Cartlink_GetActivePort();
        const std::int32_t screen = sHandlers.labScreen;
        {
            Game::LoopTurn turn;
            Game::HeapMark mark(GAME_TAG('L', 'A', 'B', 'P'));
            RunLabScreen(screen, last);
        }
        last = screen;
        if (const std::int32_t now = Cartlink_GetActivePort(); now != before) {
            Cartlink_ReleasePort(before);
            Heap_PopTag(cartridgeTag);
            Heap_PushTag(cartridgeTag);
            RequireCartridge(now);
        }
    }
    Cartlink_ReleasePort(Cartlink_GetActivePort());
    Heap_PopTag(cartridgeTag);
    Heap_PopTag(labTag);
}

void GameFlow_SetLabScreen(int32_t screen) {
    sHandlers.labScreen = screen;
}

int32_t GameFlow_GetLabScreen(void) {
    return sHandlers.labScreen;
}

// ---- 5. Cartridge viewer and gift -----------------------------------------------------------------
void GameFlow_RunCartridgeViewer(void) {
    std::int32_t port = -1;
    {
        Game::HeapMark mark(GAME_TAG('m', 'y', 'r', 'm'));
        Game::MapOverlays({"fragment11", "fragment4"});
        port = RunPortScreen(0, &gPortScreenArgs[PORT_SCREEN_CARTRIDGE_VIEWER]);
    }
    // The room's overlays are loaded only for a room to show.
    if (IsPort(port)) {
        Game::HeapMark mark(GAME_TAG('m', 'y', 'r', 'm'));
        Game::MapOverlays({"fragment3", "fragment87"});
        ModelOverlay_Load();
        Game::MapOverlays({"fragment11"});
        Game::RunOverlay("fragment13", port, nullptr);
    }
    GameState_Set(GAME_STATE_HUB);
}

void GameFlow_RunGift(void) {
    std::int32_t port = -1;
    {
        Game::HeapMark mark(GAME_TAG('C', 'S', 'E', 'L'));
        Game::MapOverlays({"fragment11", "fragment4"});
        port = RunPortScreen(-1, &gPortScreenArgs[PORT_SCREEN_GIFT]);
    }
    if (!IsPort(port)) {
        return;
    }
    Cartlink_SetActivePort(port);
    Game::HeapMark mark(GAME_TAG('L', 'A', 'B', 'C'));
    Game::MapOverlays({"fragment88", "fragment29"});
    Game::RunOverlay("fragment40", Cartlink_GetActivePort(), nullptr);
}

void GameFlow_RunGiftDirect(void) {
    Game::HeapMark mark(GAME_TAG('p', 'r', 's', 't'));
    Sound_ChangeMusic(68);
    // The gift choice's code and tables are the screen's as on the Lab's way in.
    Game::MapOverlays({"fragment88", "fragment29"});
    Game::RunOverlay("fragment40", 0, nullptr);
    GameState_Set(GAME_STATE_MAIN_MENU);
}

void GameFlow_RunNothing(void) {}

// ---- 6. Credits and epilogue ----------------------------------------------------------------------
int32_t GameFlow_RunCredits(void) {
    Sound_SetScene(13, 0, 0);
    Game::SetForcedAspect(1);
    Game::RunOverlay("fragment67", 2, nullptr);
    std::int16_t flag = static_cast<std::int16_t>(MatchSession_GetFlag0());
    const std::int32_t ending = Game::RunOverlay("fragment66", 0, &flag);
    Game::SetForcedAspect(0);
    return ending != 0 ? 1 : 0;
}

void GameFlow_RunEpilogue(void) {
    Sound_SetScene(12, 0, 0);
    GameFlow_RunPresent(static_cast<std::int16_t>(MatchSession_GetFlag0()));
}

void GameFlow_RunPresent(int16_t roundFlag) {
    Game::MapOverlays({"fragment64"});
    std::int16_t flag = roundFlag;
    // The present is won whether or not its scene could be loaded.
    if (Fragment_RunNamed("fragment58", 0, &flag) == FRAGMENT_ABSENT) {
        Present_RecordWon(flag);
    }
}

void GameFlow_ResetHandlersForTests(void) {
    sHandlers = HandlerState{};
}

} // extern "C"
