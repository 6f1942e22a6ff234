/*
 * Builds the table of functions and data through which the port runtime reaches the game, and
 * hands it over. MakeInterface fills the table once during static initialisation, and
 * Game_InstallInterface passes on its address, so it has to be called after that. The table also
 * carries the game's heap buffer, which is defined here and which Game_HeapBuffer gives out as
 * well.
 */
#include "game/core/Game.h"

#include "game/core/Boot.h"
#include "game/core/CodeAddressTables.h"
#include "game/core/CrashScreen.h"
#include "game/core/Dma.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Scheduler.h"
#include "game/core/Segments.h"
#include "game/core/Video.h"
#include "game/audio/AudioThread.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_front_end/MgSelect.h"

#include "port/runtime/GameInterface.h"

#include <cstdint>
#include <cstring>

namespace {

// Untouched pages of the buffer cost no memory until the heap hands them out.
alignas(16) std::uint8_t sHeapBuffer[GAME_HEAP_BUFFER_SIZE];

// The overlays whose records the state snapshot shows.
int32_t SnapshotMiniGameFields(const char* fragment, SnapshotSink* sink) {
    // Returns 1 when the named overlay wrote its fields, and 0 when the name is neither of the
    // two, in which case the sink is untouched.
    if (std::strcmp(fragment, MG05_NAME) == 0) {
        Minigame05_WriteSnapshot(sink);
        return 1;
    }
    if (std::strcmp(fragment, MG08_NAME) == 0) {
        Minigame08_WriteSnapshot(sink);
        return 1;
    }
    return 0;
}

int32_t SnapshotSessionFields(SnapshotSink* sink) {
    MgSession_WriteSnapshot(sink);
    return 1;
}

GameInterface MakeInterface() {
    // The empty braces initialise the whole struct, so a member not assigned below is not left as
    // garbage.
    GameInterface g{};
    g.Pool_InitSystem = Boot_InitMemory;
    g.Crash_StartThread = Crash_Init;
    g.Video_SetMode = Video_SetMode;
    g.Dma_StartThread = Dma_StartThread;
    g.Sched_StartThread = Sched_Start;
    g.Audio_StartThread = Audio_StartThread;
    g.Video_StartThread = Video_Start;
    g.FbErase_StartThread = FbEraser_Start;
    g.GameFlow_MainThread = GameMain_Thread;
    g.Heap_Free = Heap_Free;
    g.Heap_GetBlockSize = Heap_GetBlockSizeChecked;
    g.Addr_ToHost = Addr_ToHost;
    g.Fragment_ToHost = Fragment_ToHost;
    g.GameState_Set = GameState_Set;
    g.GameFlow_RunCredits = GameFlow_RunCredits;
    g.Snapshot_MiniGameFields = SnapshotMiniGameFields;
    g.Snapshot_SessionFields = SnapshotSessionFields;
    g.Snapshot_SelectionFields = MgSelect_WriteSnapshot;
    g.CodeAddresses_Bind = Game_BindCodeAddresses;
    g.codeTables = gGameCodeTables;
    g.codeTableCount = GAME_CODE_TABLES;
    g.segments = gSegments;
    g.fragments = gFragmentSlots;
    g.heap = sHeapBuffer;
    // Gives the full byte count because sHeapBuffer is an array here; on a pointer to it, sizeof
    // would give the pointer's size.
    g.heapSize = sizeof sHeapBuffer;
    return g;
}

const GameInterface sInterface = MakeInterface();

} // namespace

extern "C" {

void Game_InstallInterface(void) {
    Port_InstallGameInterface(&sInterface);
}

uint8_t* Game_HeapBuffer(void) {
    return sHeapBuffer;
}

} // extern "C"
