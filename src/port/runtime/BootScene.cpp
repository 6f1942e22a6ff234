// The boot-scene shortcut: one parse of PORT_BOOT_SCENE, the replay check, and the actions the
// game's flow takes from it at the title, the options state and the mini-game dispatcher.

#include "port/runtime/BootScene.h"

#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/Timers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <unistd.h>

namespace {

// The kind decides what BootScene::value means: a state, a scene case, a debug choice or a
// mini-game number.
enum Kind : int32_t { kNone = 0, kState = 1, kScene = 2, kDebug = 3, kMinigame = 4, kCredits = 5 };

// Parse fills kind, value, argument and canonical. BootScene_Enter later raises one of the pending
// flags for kinds that need a second step, and the matching Take function lowers it, so each
// request is served once.
struct BootScene {
    int32_t kind = kNone;
    int32_t value = 0;
    int32_t argument = 0;
    bool scenePending = false;
    bool debugPending = false;
    bool minigamePending = false;
    bool entered = false;
    std::string canonical;
};

BootScene sScene;
// A flag of its own rather than std::once_flag, so tests can parse again.
std::mutex sParseMutex;
bool sParsed = false;

// _exit skips the usual stream flushing, hence the explicit flushes before it.
[[noreturn]] void Refuse(const char* raw) {
    std::fprintf(stderr,
                 "[boot-scene] cannot use PORT_BOOT_SCENE=%s (state:<1-19 but 12 and 17>, scene:<case 0-255>[:<arg>], "
                 "debug:<1-16, 17+ the port's rows>, minigame:<0-11>, credits)\n",
                 raw);
    std::fflush(stderr);
    std::fflush(stdout);
    _exit(2);
}

// Decimal, 0x hexadecimal or leading-0 octal, with an optional sign and leading white space; the
// whole text must be the number.
bool Number(const std::string& text, long lowest, long highest, int32_t& out) {
    if (text.empty()) {
        return false;
    }
    // strtol reports overflow only through errno and never resets it, so an old error would
    // otherwise look like a failure here.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // The test on *end turns down trailing text such as "5x". The range is checked while the value
    // is still a long, before it is narrowed; on failure out keeps its old value.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < lowest || value > highest) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

// Unset or empty text yields kNone with an empty canonical string; anything else is either
// understood in full or ends the process. The canonical form evens out spellings: "scene:0x10"
// becomes "scene:16:0" and "state:010", being octal, becomes "state:8".
BootScene Parse(const char* raw) {
    BootScene scene;
    if (raw == nullptr || raw[0] == '\0') {
        return scene;
    }
    const std::string text = raw;
    const size_t colon = text.find(':');
    const std::string head = text.substr(0, colon);
    // Without a colon rest is empty, which Number rejects, so a bare "state" is refused.
    const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    char canonical[64];
    if (head == "credits" && colon == std::string::npos) {
        scene.kind = kCredits;
        scene.canonical = "credits";
        return scene;
    }
    // States 12 and 17 fail this test, match no other head and so end in Refuse.
    if (head == "state" && Number(rest, 1, 19, scene.value) && scene.value != 12 && scene.value != 17) {
        scene.kind = kState;
        std::snprintf(canonical, sizeof canonical, "state:%d", scene.value);
    } else if (head == "scene") {
        const size_t second = rest.find(':');
        const std::string sceneCase = rest.substr(0, second);
        // "scene:3" leaves the argument at 0, while "scene:3:" has an empty argument and is
        // refused.
        const bool hasArgument = second != std::string::npos;
        if (!Number(sceneCase, 0, 255, scene.value) ||
            (hasArgument && !Number(rest.substr(second + 1), 0, 255, scene.argument))) {
            Refuse(raw);
        }
        scene.kind = kScene;
        std::snprintf(canonical, sizeof canonical, "scene:%d:%d", scene.value, scene.argument);
    } else if (head == "debug" &&
               Number(rest, 1, 16 + static_cast<long>(Port_ApplicationHooks()->portDebugEntryCount()), scene.value)) {
        // The upper limit grows with the application's own entries: with 3 of them, 19 is the
        // highest choice.
        scene.kind = kDebug;
        std::snprintf(canonical, sizeof canonical, "debug:%d", scene.value);
    } else if (head == "minigame" && Number(rest, 0, 11, scene.value)) {
        scene.kind = kMinigame;
        std::snprintf(canonical, sizeof canonical, "minigame:%d", scene.value);
    } else {
        Refuse(raw);
    }
    scene.canonical = canonical;
    return scene;
}

// The first call parses the environment, so a bad value ends the process there and later changes
// to the variable go unnoticed. Callers get a reference to the shared object, which is how flag
// changes persist between them.
BootScene& Scene() {
    std::lock_guard lock(sParseMutex);
    if (!sParsed) {
        sScene = Parse(std::getenv("PORT_BOOT_SCENE"));
        sParsed = true;
    }
    return sScene;
}

unsigned long long Frame() {
    return static_cast<unsigned long long>(Port_GetRetraceCount());
}

const char* Shown(const std::string& text) {
    return text.empty() ? "(none)" : text.c_str();
}

void SetState(int32_t state) {
    // A game that does not supply the setter simply stays in its current state.
    if (const auto set = Port_Game()->GameState_Set) {
        set(state);
    }
}

} // namespace

namespace Port {

// Pointers obtained earlier from BootScene_Get must not be used after this, as the string behind
// them is replaced.
void ResetBootSceneForTests() {
    std::lock_guard lock(sParseMutex);
    sParsed = false;
    sScene = BootScene{};
}

} // namespace Port

extern "C" {

// The result is empty when no shortcut is set, and belongs to the shared scene rather than to the
// caller.
const char* BootScene_Get(void) {
    return Scene().canonical.c_str();
}

// Compares canonical forms, so a recorded "scene:16:0" matches a run started with "scene:0x10". A
// null recording counts as no shortcut. A mismatch ends the process with status 2 unless the check
// is turned down to a warning.
void BootScene_CheckRecorded(const char* source, const char* recorded) {
    const std::string before = recorded != nullptr ? recorded : "";
    const std::string& now = Scene().canonical;
    if (before == now) {
        return;
    }
    const char* check = std::getenv("PORT_BOOT_SCENE_CHECK");
    // Text that does not begin with a number also parses as 0 and so selects the warning.
    const bool warnOnly = check != nullptr && std::strtol(check, nullptr, 10) == 0;
    std::fprintf(stderr, "[boot-scene] %s: %s recorded with PORT_BOOT_SCENE=%s but this run has %s%s\n",
                 warnOnly ? "WARNING" : "ERROR", source != nullptr ? source : "", Shown(before), Shown(now),
                 warnOnly ? " (PORT_BOOT_SCENE_CHECK=0: going on, expect the replay to be out of sync)"
                          : ": set PORT_BOOT_SCENE to the recorded value (or PORT_BOOT_SCENE_CHECK=0 to ignore)");
    if (warnOnly) {
        return;
    }
    std::fflush(stderr);
    std::fflush(stdout);
    _exit(2);
}

void BootScene_Enter(void) {
    BootScene& scene = Scene();
    if (scene.kind == kNone || scene.entered) {
        return;
    }
    // Set before the game is called, so a nested or later call returns at once.
    scene.entered = true;
    std::fprintf(stderr, "[boot-scene] frame %llu: entering %s\n", Frame(), scene.canonical.c_str());
    switch (scene.kind) {
    case kState:
        // State 1 is the title, where the game already is.
        if (scene.value != 1) {
            SetState(scene.value);
        }
        break;
    case kScene:
        // No state change is needed here; the request waits for BootScene_TakeTitleCommand.
        scene.scenePending = true;
        break;
    case kDebug:
        // Raised before the state change, so code reached through the setter already sees the
        // request.
        scene.debugPending = true;
        SetState(11);
        break;
    case kMinigame:
        scene.minigamePending = true;
        SetState(10);
        break;
    case kCredits:
        if (const auto credits = Port_Game()->GameFlow_RunCredits) {
            credits();
        }
        break;
    default:
        break;
    }
}

// Returns 1 once, after BootScene_Enter has accepted a scene, and 0 otherwise. The request is used
// up even if command is null.
int32_t BootScene_TakeTitleCommand(uint32_t* command) {
    BootScene& scene = Scene();
    if (!scene.scenePending) {
        return 0;
    }
    scene.scenePending = false;
    // Parse limits both numbers to 0-255, so the fields cannot overlap: case 5 with argument 2
    // gives 0x020502.
    const uint32_t value = static_cast<uint32_t>(scene.value) << 8 | static_cast<uint32_t>(scene.argument) << 16 | 2u;
    if (command != nullptr) {
        *command = value;
    }
    std::fprintf(stderr, "[boot-scene] frame %llu: title command 0x%06x = func_80065220(%d, %d)\n", Frame(), value,
                 scene.value, scene.argument);
    return 1;
}

// Only looks; the request stays until BootScene_TakeDebugChoice collects it.
int32_t BootScene_DebugChoicePending(void) {
    return Scene().debugPending ? 1 : 0;
}

int32_t BootScene_TakeDebugChoice(void) {
    BootScene& scene = Scene();
    if (!scene.debugPending) {
        // -1 cannot be mistaken for a choice, since those start at 1.
        return -1;
    }
    scene.debugPending = false;
    std::fprintf(stderr, "[boot-scene] frame %llu: debug menu choice %d\n", Frame(), scene.value);
    return scene.value;
}

int32_t BootScene_TakeMinigame(int32_t fallback) {
    BootScene& scene = Scene();
    if (!scene.minigamePending) {
        // The caller's own pick stands in when nothing is pending; 0 could not signal that, being
        // a valid mini-game.
        return fallback;
    }
    scene.minigamePending = false;
    std::fprintf(stderr, "[boot-scene] frame %llu: mini-game %d\n", Frame(), scene.value);
    return scene.value;
}

} // extern "C"
