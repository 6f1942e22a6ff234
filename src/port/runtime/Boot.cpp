/*
 * Brings the game up in two stages: Boot_Start runs the early hooks and starts the idle thread,
 * which sets up video, starts the game's service threads in list order and then launches the main
 * game thread.
 */
#include "port/runtime/Boot.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/Threads.h"
#include "port/runtime/VideoInterface.h"

#include <cstdint>

namespace {

// Static because the threads go on using these records after Boot_Start has returned.
ThreadRecord sIdleThread{};
ThreadRecord sMainThread{};
// The main game thread's stack area; the game is given its top.
alignas(16) std::uint8_t sMainStack[8192];

} // namespace

extern "C" {

std::int32_t Boot_Start(void) {
    const GameInterface& game = *Port_Game();
    // Without game code nothing is initialised and the caller gets -1.
    if (Port_HasGameCode() == 0) {
        return -1;
    }
    Port_BootHook2();
    port_osCartRomInit();
    Port_BootHook(nullptr);
    game.Pool_InitSystem();
    port_osCreateThread(&sIdleThread, 1, Boot_IdleThread, nullptr, nullptr, 100);
    port_osStartThread(&sIdleThread);
    return 0;
}

void Boot_IdleThread(void*) {
    const GameInterface& game = *Port_Game();
    port_osCreateViManager(254);
    if (game.Video_SetMode) game.Video_SetMode(0, 1);
    port_osViBlack(1);
    port_osViSetXScale(1.0f);
    for (void (*start)() : {game.Crash_StartThread, game.Dma_StartThread, game.Sched_StartThread,
                            game.Audio_StartThread, game.Video_StartThread, game.FbErase_StartThread}) {
        // Entries the game leaves null are skipped.
        if (start != nullptr) {
            start();
        }
    }
    // The end of the array is passed because the stack grows downwards.
    port_osCreateThread(&sMainThread, 6, game.GameFlow_MainThread, nullptr, sMainStack + sizeof sMainStack, 20);
    port_osStartThread(&sMainThread);
    port_osSetThreadPri(nullptr, 0); // parks this thread for good
    for (;;) {
    }
}

} // extern "C"
