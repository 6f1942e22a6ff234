// The main game thread is not part of this build yet: in its place a thread that opens the game's
// heap region and a 320 x 240 screen and ends one empty frame after another, so that the video
// thread, the scheduler and the renderer run as they will under the game. Nor are the game's pads:
// their records stay cleared, as with no controller connected. The state loop and the pad code
// replace this file.

#include "game/Boot.h"

#include "game/DisplayBuffers.h"
#include "game/Heap.h"
#include "game/Pads.h"
#include "game/Screens.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::uint32_t kGameFpuControl = 0x01000C01u;
constexpr std::uint32_t kDisplayListConsoleBytes = 0x8000;

PadState sPads[4];

} // namespace

PadState* PadStatePtrs[4] = {&sPads[0], &sPads[1], &sPads[2], &sPads[3]};

extern "C" void Pad_Update(void) {}

extern "C" void GameMain_Thread(void*) {
    Port_SetFpuControl(kGameFpuControl);
    std::fprintf(stderr, "[game] this build has no main game loop yet: an empty screen runs in its place\n");
    Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
    Gfx_CreateDynamicBuffers(kDisplayListConsoleBytes, 1);
    GameScreen* screen = Screen_Create(0, 1, 2, 0, 1, 1);
    if (screen == nullptr || gDlCursor == nullptr) {
        std::fprintf(stderr, "[game] no room for the screen\n");
        return;
    }
    Screen_Activate(screen);
    for (;;) {
        Screen_EndFrame();
    }
}
