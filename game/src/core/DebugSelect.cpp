// State 11: the game's debug select screen when the host offers it (or the boot scene armed one of
// its items), with the debug tools it runs and the host's own entries after them; otherwise the
// options screen.

#include "GameFlowInternal.h"

#include "game/audio/Sound.h"
#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Application.h"
#include "game/core/DebugTools.h"
#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"

#include "port/runtime/BootScene.h"
#include "port/runtime/ConsoleLibrary.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

extern "C" {

// Runs debug overlays chosen by item number. When the debug menu is enabled or a boot choice is
// pending, a loop shows the select overlay and hands its answer to DebugTools_RunItem, until
// answer 0 leads to the main menu; otherwise the options overlay runs once and its result sets the
// next state. For most items the item table gives a slot, and the slot table gives the ROM range
// to run. Checks for a cartridge go through one shared table of link functions, which tests can
// swap.
const DebugToolSlot DebugToolSlotTable[DEBUG_TOOL_SLOT_COUNT] = {
    {0x70, 0x166040, 0x16D4D0}, {0x7A, 0x1DA2E0, 0x1DC1D0}, {0x7C, 0x1E2E90, 0x1E4D70},
    {0x7D, 0x1E4D70, 0x1E59F0}, {0xE0, 0x357D20, 0x358830}, {0xE1, 0x358830, 0x35DD90},
    {0xE2, 0x35DD90, 0x35E900}, {0xE3, 0x35E900, 0x35FC90}, {0xE4, 0x35FC90, 0x362890},
    {0xE5, 0x362890, 0x363590}, {0xE6, 0x363590, 0x364500}, {0xE7, 0x3667F0, 0x3690C0},
    {0xE8, 0x3690C0, 0x36DD90}, {0xE9, 0x36DD90, 0x36F890}, {0xEA, 0x364500, 0x3667F0},
    {0xEB, 0x0D0480, 0x0D4C30}, {0xEC, 0x42F160, 0x4320C0}, {0xED, 0x4320C0, 0x434720},
    {0xEE, 0x165EC0, 0x166040},
};

// Indexed by item number: the first byte is the slot to run, 0 for none, and a nonzero second byte
// asks for a cartridge in port 1. Item 4 is {0xE9, 1}, so it runs slot 0xE9 only while
// CartridgeInPort1 holds.
const uint8_t DebugItemTable[DEBUG_ITEM_COUNT][2] = {
    {0, 0},    {0xE1, 0}, {0xE2, 0}, {0xE8, 0}, {0xE9, 1}, {0xEA, 0}, {0xE7, 0}, {0xE3, 0},
    {0xE4, 0}, {0xE5, 0}, {0xE6, 0}, {0xEB, 0}, {0xEC, 0}, {0xED, 0}, {0, 0},    {0x7C, 0},
};

} // extern "C"

namespace {

// This item needs three overlays, so DebugTools_RunItem sends it to RunItemFill before the table
// lookup.
constexpr std::int32_t kItemFillItem = 16;
constexpr std::int32_t kSelectSong = 41;

const DebugToolCartlink kGameCartlink = {
    Cartlink_GetPresentMask, Cartlink_RequirePort,   Cartlink_ReleasePort,  Cartlink_GetTrainerId,
    Cartlink_GetGameId,      Cartlink_GetTrainerName, Cartlink_LoadMainData, Cartlink_LoadExtraBlock,
};
// Never null: DebugTools_SetCartlinkForTests puts the game's own table back when given null, so
// users need no check.
const DebugToolCartlink* sCartlink = &kGameCartlink;

bool CartridgeInPort1() {
    return (sCartlink->presentMask() & 1u) != 0;
}

std::uint32_t RunRow(const DebugToolSlot& row, std::uint32_t argument) {
    return Fragment_Run(row.slot, row.romStart, row.romEnd, argument, nullptr);
}

// The host may leave either callback unset, and an index at or past its count is ignored.
// DebugTools_RunItem has already taken off DEBUG_FIRST_HOST_ITEM, so entry counts from 0.
void RunHostEntry(std::int32_t entry) {
    const GameApplication& app = *Game_Application();
    if (app.PortDebug_GetEntryCount != nullptr && app.PortDebug_RunEntry != nullptr &&
        entry < app.PortDebug_GetEntryCount()) {
        app.PortDebug_RunEntry(entry);
    }
}

// The item-storage fill runs beside the Lab library and the storage library, which die with the
// scope.
void RunItemFill() {
    if (!CartridgeInPort1()) {
        return;
    }
    Heap_PushTag(GAME_TAG('i', 't', 'e', 'm'));
    // Both libraries are loaded without being run, and have to be in place before the fill starts.
    for (const std::uint32_t library : {DEBUG_SLOT_LAB_LIBRARY, DEBUG_SLOT_STORAGE_LIBRARY}) {
        const DebugToolSlot* row = DebugTools_FindSlot(library);
        Fragment_Load(row->slot, row->romStart, row->romEnd);
    }
    RunRow(*DebugTools_FindSlot(DEBUG_SLOT_ITEM_FILL), 0);
    Heap_PopTag(GAME_TAG('i', 't', 'e', 'm'));
}

void RunDebugSelect() {
    // The boot scene's item stands in for the first answer of the menu.
    std::int32_t pending = BootScene_TakeDebugChoice();
    // The last item run goes to the select overlay as its argument; it is 0 when none has run yet.
    std::int32_t previous = 0;
    for (;;) {
        // The boot choice serves one pass: pending is cleared at once, so later passes show the
        // select.
        std::int32_t item = pending;
        pending = 0;
        if (item <= 0) {
            Sound_ChangeMusic(kSelectSong);
            Heap_PushTag(GAME_TAG('d', 'b', 's', 'l'));
            const std::uint32_t answer =
                RunRow(*DebugTools_FindSlot(DEBUG_SLOT_SELECT), static_cast<std::uint32_t>(previous));
            Heap_PopTag(GAME_TAG('d', 'b', 's', 'l'));
            // Without the select the way out is the only answer.
            item = answer == FRAGMENT_ABSENT ? 0 : static_cast<std::int32_t>(answer);
        }
        if (item == 0) {
            GameState_Set(GAME_STATE_MAIN_MENU);
            return;
        }
        // A negative answer runs nothing and shows the select again, with previous unchanged.
        if (item < 0) {
            continue;
        }
        previous = item;
        DebugTools_RunItem(item);
    }
}

} // namespace

extern "C" {

// A slot covers 1 MB of console addresses, counted from 0x81000000: 0x88000000 >> 20 is 0x880, and
// less 0x810 that is slot 0x70. A lower base wraps to a huge number that matches no row.
uint32_t DebugTools_SlotOfBase(uint32_t consoleBase) {
    return (consoleBase >> 20) - 0x810u;
}

const DebugToolSlot* DebugTools_FindSlot(uint32_t slot) {
    for (const DebugToolSlot& row : DebugToolSlotTable) {
        if (row.slot == slot) {
            return &row;
        }
    }
    return nullptr;
}

void DebugTools_RunItem(int32_t item) {
    if (item >= DEBUG_FIRST_HOST_ITEM) {
        RunHostEntry(item - DEBUG_FIRST_HOST_ITEM);
        return;
    }
    if (item == kItemFillItem) {
        RunItemFill();
        return;
    }
    // This bounds the table index and also drops items whose slot is 0, such as item 14.
    if (item < 1 || item >= DEBUG_ITEM_COUNT || DebugItemTable[item][0] == 0) {
        return;
    }
    // Without the cartridge the item ends quietly, and the loop in RunDebugSelect shows the select
    // again.
    if (DebugItemTable[item][1] != 0 && !CartridgeInPort1()) {
        return;
    }
    const DebugToolSlot* row = DebugTools_FindSlot(DebugItemTable[item][0]);
    if (row == nullptr) {
        std::fprintf(stderr, "[debug] no overlay for slot 0x%X of debug item %d\n", DebugItemTable[item][0], item);
        return;
    }
    RunRow(*row, 0);
}

const DebugToolCartlink* DebugTools_Cartlink(void) {
    return sCartlink;
}

void DebugTools_SetCartlinkForTests(const DebugToolCartlink* cartlink) {
    // The pointer is kept and nothing is copied, so a test's table has to outlive its use.
    sCartlink = cartlink != nullptr ? cartlink : &kGameCartlink;
}

} // extern "C"

namespace Game {

void RunDebugSelectOrOptions() {
    // A pending boot choice opens the select even where the host has the menu off.
    if (Port_DebugMenuEnabled() != 0 || BootScene_DebugChoicePending() != 0) {
        RunDebugSelect();
        return;
    }
    Heap_PushTag(GAME_TAG('o', 'p', 't', 'n'));
    const std::uint32_t result = Fragment_RunNamed("fragment22", 0, nullptr);
    Heap_PopTag(GAME_TAG('o', 'p', 't', 'n'));
    // A missing options overlay counts like result 0, and both go to the main menu; any other
    // result goes to the title.
    GameState_Set(result != 0 && result != FRAGMENT_ABSENT ? GAME_STATE_TITLE : GAME_STATE_MAIN_MENU);
}

} // namespace Game
