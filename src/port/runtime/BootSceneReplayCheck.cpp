/*
 * Compares the boot scene a replay was recorded with to the one this run reports, and ends the
 * process with status 2 when they differ, unless the environment asks for a mere warning.
 */
#include "port/runtime/BootScene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

const char* Shown(const char* scene) {
    return scene[0] != '\0' ? scene : "(none)";
}

} // namespace

extern "C" void BootScene_CheckReplay(const char* replayFile, const char* recordedScene) {
    const char* recorded = recordedScene != nullptr ? recordedScene : "";
    const char* current = BootScene_GetName();
    if (current == nullptr) {
        current = "";
    }
    if (std::strcmp(recorded, current) == 0) {
        return;
    }
    const char* check = std::getenv("PORT_BOOT_SCENE_CHECK");
    // Text with no leading number parses as 0, so an empty PORT_BOOT_SCENE_CHECK also selects the
    // warning; unset keeps the hard stop.
    const bool warnOnly = check != nullptr && std::strtol(check, nullptr, 10) == 0;
    if (warnOnly) {
        std::fprintf(stderr, "[boot-scene] %s: %s recorded with PORT_BOOT_SCENE=%s but this run has %s%s\n",
                     "WARNING", replayFile != nullptr ? replayFile : "", Shown(recorded), Shown(current),
                     " (PORT_BOOT_SCENE_CHECK=0: going on, expect the replay to be out of sync)");
        return;
    }
    std::fprintf(stderr, "[boot-scene] %s: %s recorded with PORT_BOOT_SCENE=%s but this run has %s%s\n", "ERROR",
                 replayFile != nullptr ? replayFile : "", Shown(recorded), Shown(current),
                 ": set PORT_BOOT_SCENE to the recorded value (or PORT_BOOT_SCENE_CHECK=0 to ignore)");
    std::fflush(stderr);
    std::fflush(stdout);
    // _exit runs no exit handlers and flushes no streams, which is why both are flushed by hand
    // first.
    _exit(2);
}
