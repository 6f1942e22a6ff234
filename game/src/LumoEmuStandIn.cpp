// The handheld emulator itself is not part of this build yet: its threads run, but its steps do
// nothing and it never posts a result. The emulator replaces this file.

#include "game/LumoEmu.h"

#include <atomic>
#include <cstdio>

extern "C" {

void LumoEmu_Init(LumoEmuRecord*) {
    static std::atomic<bool> sTold{false};
    if (!sTold.exchange(true)) {
        std::fprintf(stderr, "[lumo] this build has no handheld emulator yet; the tower does not run\n");
    }
}

void LumoEmu_FrameStep(LumoEmuRecord*) {}

void LumoEmu_SecondStep(LumoEmuRecord*) {}

} // extern "C"
