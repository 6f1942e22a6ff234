// State 11: the game's debug select screen when the host offers it (or the boot scene armed one of
// its choices), with the debug tools it runs and the host's own entries after them; otherwise the
// options screen.

#include "GameFlowInternal.h"

#include "game/core/Application.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/audio/Sound.h"

#include "port/runtime/BootScene.h"
#include "port/runtime/ConsoleLibrary.h"

#include <cstdint>

namespace {

constexpr std::int32_t kFirstHostEntry = 17;

// The tools of choices 1..16; null where the choice runs nothing or is handled on its own.
constexpr const char* kTools[17] = {
    nullptr,      "fragment69", "fragment70", "fragment77", "fragment78", "fragment75",
    "fragment76", "fragment71", "fragment72", "fragment73", "fragment74", "fragment9",
    "fragment84", "fragment85", nullptr,      "fragment41", nullptr,
};
constexpr std::int32_t kNeedsCartridge = 4;
constexpr std::int32_t kItemTools = 16;

bool CartridgeInPort1() {
    return (Cartlink_GetPresentMask() & 1) != 0;
}

void RunChoice(std::int32_t choice) {
    if (choice >= kFirstHostEntry) {
        const GameApplication& app = *Game_Application();
        const std::int32_t entry = choice - kFirstHostEntry;
        if (app.PortDebug_GetEntryCount != nullptr && app.PortDebug_RunEntry != nullptr &&
            entry < app.PortDebug_GetEntryCount()) {
            app.PortDebug_RunEntry(entry);
        }
        return;
    }
    if (choice == kItemTools) {
        if (CartridgeInPort1()) {
            Heap_PushTag(GAME_TAG('i', 't', 'e', 'm'));
            Fragment_LoadNamed("fragment29");
            Fragment_LoadNamed("fragment39");
            Fragment_RunNamed("fragment42", 0, nullptr);
            Heap_PopTag(GAME_TAG('i', 't', 'e', 'm'));
        }
        return;
    }
    if (choice == kNeedsCartridge && !CartridgeInPort1()) {
        return;
    }
    if (const char* tool = kTools[choice]) {
        Fragment_RunNamed(tool, 0, nullptr);
    }
}

void RunDebugSelect() {
    // The boot scene's choice stands in for the first answer of the menu.
    std::int32_t preset = BootScene_TakeDebugChoice();
    std::int32_t last = 0;
    for (;;) {
        std::int32_t choice = preset;
        preset = -1;
        if (choice == -1) {
            Sound_ChangeMusic(41);
            Heap_PushTag(GAME_TAG('d', 'b', 's', 'l'));
            const std::uint32_t answer = Fragment_RunNamed("fragment68", static_cast<std::uint32_t>(last), nullptr);
            // Without the menu the way out is the only choice.
            choice = answer == FRAGMENT_ABSENT ? 0 : static_cast<std::int32_t>(answer);
            Heap_PopTag(GAME_TAG('d', 'b', 's', 'l'));
        }
        if (choice == 0) {
            GameState_Set(GAME_STATE_MAIN_MENU);
            return;
        }
        if (choice < 0) {
            continue;
        }
        RunChoice(choice);
        last = choice;
    }
}

} // namespace

namespace Game {

void RunDebugSelectOrOptions() {
    if (Port_DebugMenuEnabled() != 0 || BootScene_DebugChoicePending() != 0) {
        RunDebugSelect();
        return;
    }
    Heap_PushTag(GAME_TAG('o', 'p', 't', 'n'));
    const std::uint32_t result = Fragment_RunNamed("fragment22", 0, nullptr);
    Heap_PopTag(GAME_TAG('o', 'p', 't', 'n'));
    GameState_Set(result != 0 && result != FRAGMENT_ABSENT ? GAME_STATE_TITLE : GAME_STATE_MAIN_MENU);
}

} // namespace Game
