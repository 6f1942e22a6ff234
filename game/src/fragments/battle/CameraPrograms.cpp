// The battle camera module. The runner works like the actors' slot runner: the slot index is read
// again after every call, so a routine can remove itself by storing the no-op into its own slot.

#include "game/fragments/battle/CameraPrograms.h"

#include "../../core/BigEndian.h"

#include "game/audio/SoundVoices.h"
#include "game/core/Dma.h"
#include "game/core/Random.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisualDriver.h"

#include "port/runtime/CrossCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Drives the two battle views from slot programs: Camera_Command allocates the programs, runs them
// or sets the view defaults, and a run calls the slots of program 0 on the main view and of
// program 1 on the second. The setters swap what a program does by rewriting all its slots, while
// shot codes, resolved by Camera_ChooseShot and decoded by Camera_ReadShot, say which framing its
// routines use. After the slots have run, the resulting views are traced and the sound sources are
// placed from them. gCameraSlotIndex is shared with the routines, which use it to find their own
// slot.
std::function<void(std::int32_t)> sCommandListener;

// How many of the six places in each row of gCameraShotLists may be picked; the row width alone
// does not tell.
constexpr std::int32_t kListSizes[CAMERA_SHOT_LISTS] = {6, 4, 6, 4, 3, 3, 3, 3, 3, 4, 3};
constexpr std::int32_t kPathSizeOffset = 24;
constexpr std::int32_t kTwoViewKinds[] = {101, 34};

float ReadFloat(const std::uint8_t* p) {
    const std::uint32_t bits = Game::ReadBe32(p);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::uint32_t Bits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

void RunSlots(CameraProgram* program, SceneCamera* view) {
    if (program == nullptr) {
        return;
    }
    // The index is global so that a routine can find its own slot. If a routine refills the
    // program, the slots after it run their new routines in this same pass.
    for (gCameraSlotIndex = 0; gCameraSlotIndex < CAMERA_SLOTS; ++gCameraSlotIndex) {
        const CameraSlot& slot = program->slots[gCameraSlotIndex];
        if (slot.routine != nullptr) {
            slot.routine(view, slot.argument);
        }
    }
}

void Fill(CameraProgram* program, void* argument, const CameraRoutine* row) {
    for (int i = 0; i < CAMERA_SLOTS; ++i) {
        // Empty table entries become the no-op, and all slots are rewritten, so no routine of the
        // former program lives on beside the new ones. All slots share one argument.
        program->slots[i].routine = row[i] != nullptr ? row[i] : Camera_NoOp;
        program->slots[i].argument = argument;
    }
}

void SetProgram(CameraProgram* program, void* argument, std::int32_t row) {
    // A row outside the table leaves the current program running unchanged.
    if (program == nullptr || row < 0 || row >= CAMERA_PROGRAM_ROWS) {
        return;
    }
    Fill(program, argument, gCameraProgramTable[row]);
}

// A second program alone is not enough: its view must also be active, so an allocated but idle
// second camera counts as one view.
bool TwoViews() {
    return gCameraPrograms[1] != nullptr && gCameraPrograms[1]->view != nullptr &&
           (gCameraPrograms[1]->view->node.flags & BATTLE_CAMERA_ACTIVE) != 0;
}

void Trace(std::uint32_t n, const SceneCamera* view) {
    if (view == nullptr) {
        return;
    }
    const ScenePerspective& p = view->persp;
    // Floats are handed over as bit patterns, so a comparison is exact and not subject to
    // rounding.
    const std::uint32_t projection[5] = {Bits(p.fov), Bits(p.aspect), Bits(p.nearZ), Bits(p.farZ),
                                         Bits(p.scale)};
    const std::uint32_t eye[3] = {Bits(view->eye.x), Bits(view->eye.y), Bits(view->eye.z)};
    const std::uint32_t rest[6] = {Bits(view->target.x), Bits(view->target.y), Bits(view->target.z),
                                   Bits(view->up.x),     Bits(view->up.y),     Bits(view->up.z)};
    Port_XcheckVisualState(n, projection, eye, rest);
}

void PlaceSource(std::int32_t index, const BattleActor* actor, const SceneCamera* view) {
    if (actor == nullptr || view == nullptr) {
        return;
    }
    float distance = 0.0f;
    std::int16_t pitch = 0;
    std::int16_t yaw = 0;
    Vec3f_GetDistAndAngles(&actor->body.position, &view->eye, &distance, &pitch, &yaw);
    // Going through the unsigned type keeps the angle in 0 to 65535: a yaw of -16384 is passed as
    // 49152.
    Sound_SetEffectSource(index, distance, static_cast<float>(static_cast<std::uint16_t>(yaw)));
}

} // namespace

extern "C" {

CameraRoutine gCameraProgramTable[CAMERA_PROGRAM_ROWS][CAMERA_SLOTS];
uint8_t gCameraShotTable[CAMERA_SHOTS][CAMERA_SHOT_BYTES];
uint16_t gCameraShotLists[CAMERA_SHOT_LISTS][6];
uint8_t gCameraIntroPaths[CAMERA_INTRO_PATHS][CAMERA_INTRO_ENTRY_BYTES];
uint32_t gCameraIntroPathOffsets[CAMERA_INTRO_PATHS];
CameraRoutine gCameraRoutineSets[CAMERA_ROUTINE_SETS][CAMERA_SLOTS];
uint8_t gCameraMoveShots[CAMERA_MOVE_ENTRIES][CAMERA_MOVE_ENTRY_BYTES];
Vec3f gCameraStagePoints[2];
int32_t gCameraIntroPath;
int16_t gCameraPathBuffer[CAMERA_PATH_BUFFER_WORDS];

int32_t Camera_Command(int32_t command, SceneCamera* main, SceneCamera* second) {
    if (sCommandListener) {
        sCommandListener(command);
    }
    switch (command) {
    case 0:
        CameraProgram_AllocBoth(main, second);
        break;
    case 1:
    case 2:
        Camera_RunPrograms(main, second);
        break;
    case 3:
        CameraProgram_SetViewDefaults(main, second);
        break;
    default:
        break;
    }
    return 0;
}

void Camera_RunPrograms(SceneCamera* main, SceneCamera* second) {
    RunSlots(gCameraPrograms[0], main);
    RunSlots(gCameraPrograms[1], second);
    // Comes after both runs so that the trace and the sound placement see the eyes and targets the
    // routines have just set.
    Camera_TraceAndListen(main, second);
}

void Camera_ClearProgram1(void) {
    CameraProgram_Clear(gCameraPrograms[0]);
}

void Camera_ClearProgram2(void) {
    CameraProgram_Clear(gCameraPrograms[1]);
}

void Camera_SetProgram1(BattleActor* actor, int32_t row) {
    SetProgram(gCameraPrograms[0], actor, row);
}

void Camera_SetProgram2(void* argument, int32_t row) {
    SetProgram(gCameraPrograms[1], argument, row);
}

void Camera_SetRoutineSet1(BattleActor* actor, int32_t set) {
    if (gCameraPrograms[0] != nullptr && set >= 0 && set < CAMERA_ROUTINE_SETS) {
        Fill(gCameraPrograms[0], actor, gCameraRoutineSets[set]);
    }
}

int32_t Camera_MoveShot(int32_t move, int32_t target) {
    if (move < 0 || move >= CAMERA_MOVE_ENTRIES) {
        return 0;
    }
    // An entry holds one shot code at byte 0 and one at byte 4 for a non-zero target. The cast
    // keeps negative codes negative.
    return static_cast<std::int16_t>(Game::ReadBe16(gCameraMoveShots[move] + (target != 0 ? 4 : 0)));
}

int32_t Camera_ChooseShot(CameraProgram* program, int32_t code) {
    // Codes below the first list code, or past the last list, are shot numbers already and pass
    // through without drawing a random number. A list code draws once: with r = 7, a list of six
    // gives entry 1 and a list of four gives entry 3.
    std::int32_t shot = code;
    const std::int32_t list = code - CAMERA_FIRST_LIST_CODE;
    if (list >= 0 && list < CAMERA_SHOT_LISTS) {
        const std::uint32_t size = static_cast<std::uint32_t>(kListSizes[list]);
        const std::uint32_t r = Random_Next();
        // Lists of four entries take the low bits, the others the remainder.
        const std::uint32_t pick = size == 4 ? (r & 3u) : r % size;
        shot = gCameraShotLists[list][pick];
    }
    // A null program still gets the shot as the return value; it is just not stored.
    if (program != nullptr) {
        program->shot = static_cast<int16_t>(shot);
    }
    return shot;
}

void Camera_SetShot1(uint32_t code) {
    Camera_ChooseShot(gCameraPrograms[0], static_cast<int32_t>(code));
}

void Camera_StartShake(int32_t amplitude) {
    if (CameraProgram* p = gCameraPrograms[0]) {
        p->shake = static_cast<float>(amplitude);
        p->shakePhase = 0;
    }
}

CameraShot Camera_ReadShot(int32_t shot) {
    CameraShot s{};
    if (shot < 0 || shot >= CAMERA_SHOTS) {
        // An unknown shot number yields all zeros instead of reading past the table.
        return s;
    }
    const std::uint8_t* b = gCameraShotTable[shot];
    s.aimPitch = static_cast<int16_t>(Game::ReadBe16(b));
    s.aimYaw = Game::ReadBe16(b + 2);
    s.distanceFactor = ReadFloat(b + 4);
    s.orbitPitch = static_cast<int16_t>(Game::ReadBe16(b + 8));
    s.orbitYaw = Game::ReadBe16(b + 10);
    s.orbitDistanceFactor = ReadFloat(b + 12);
    s.fov = ReadFloat(b + 16);
    s.rateGoal = ReadFloat(b + 20);
    s.rateStep = ReadFloat(b + 24);
    return s;
}

int32_t Camera_LoadIntroPath(int32_t path) {
    const std::int32_t stage = gBattleScene.stage;
    // Two stage and path pairs fly path 1 instead. The swap precedes the store, so
    // gCameraIntroPath, which the path step reads, names the path whose samples are loaded.
    if ((path == 0 && stage == 20) || (path == 3 && stage == 25)) {
        path = 1;
    }
    gCameraIntroPath = path;
    if (path < 0 || path >= CAMERA_INTRO_PATHS) {
        return path;
    }
    std::uint32_t bytes = Game::ReadBe16(gCameraIntroPaths[path] + kPathSizeOffset);
    if (bytes > sizeof gCameraPathBuffer) {
        std::fprintf(stderr, "[battle] intro path %d too long (%u bytes)\n", path, bytes);
        bytes = sizeof gCameraPathBuffer;
    }
    // Samples are two bytes wide, so an odd last byte is dropped: 7 becomes 6.
    bytes &= ~1u;
    if (bytes == 0) {
        return path;
    }
    // Only the low 24 bits of the table's offset count: 0x04001230 adds 0x1230.
    const std::uint32_t at = CAMERA_PATH_ROM + (gCameraIntroPathOffsets[path] & 0xFFFFFFu);
    Dma_ReadRom(gCameraPathBuffer, at, at + bytes, 0);
    // The samples arrive big-endian and are converted in place, each word read and written at the
    // same index. Doing it twice would swap them back on a little-endian machine.
    for (std::uint32_t i = 0; i < bytes / 2; ++i) {
        gCameraPathBuffer[i] = static_cast<int16_t>(Game::ReadBe16(&gCameraPathBuffer[i]));
    }
    return path;
}

void Camera_FocusOnAnchor(BattleActor* actor, CameraProgram* /*program*/) {
    // Works on the main program whatever program the caller passes.
    CameraProgram* p = gCameraPrograms[0];
    if (p == nullptr || actor == nullptr) {
        return;
    }
    Vec3f point{};
    Actor_GetAnchorPoint(actor, &point);
    point.y += p->heightOffset;
    p->focus = point;
    p->anchor = point;
}

void Camera_TraceAndListen(SceneCamera* main, SceneCamera* second) {
    Trace(1, main);
    Trace(2, second);
    const bool two = TwoViews();
    PlaceSource(0, gBattleActors[0], main);
    const std::int32_t kind = gBattleShownEvent != nullptr ? gBattleShownEvent->kind : -1;
    bool split = false;
    for (const std::int32_t k : kTwoViewKinds) {
        split = split || kind == k;
    }
    // The second actor is heard from the second view only while both views are up and the shown
    // event is one of the two-view kinds; otherwise both actors are measured from the main eye.
    PlaceSource(1, gBattleActors[1], two && split ? second : main);
    const SceneCamera* listening = two ? second : main;
    if (listening == nullptr) {
        return;
    }
    float distance = 0.0f;
    std::int16_t pitch = 0;
    std::int16_t stageYaw = 0;
    std::int16_t viewYaw = 0;
    Vec3f_GetDistAndAngles(&gCameraStagePoints[0], &gCameraStagePoints[1], &distance, &pitch, &stageYaw);
    Vec3f_GetDistAndAngles(&listening->target, &listening->eye, &distance, &pitch, &viewYaw);
    std::int16_t unused = 0;
    // Has to come last of the three: each call overwrites distance, and source 2 needs the one
    // from the listening eye to stage point 1. The first two calls are made for their yaws.
    Vec3f_GetDistAndAngles(&listening->eye, &gCameraStagePoints[1], &distance, &pitch, &unused);
    // The 16-bit cast wraps the difference: 0x1000 minus 0x3000 becomes 0xE000, not a negative
    // angle.
    const auto yaw = static_cast<std::uint16_t>(stageYaw - viewYaw);
    Sound_SetEffectSource(2, distance, static_cast<float>(yaw));
}

// Without a main program the origin is written, so the output is set either way.
void Camera_GetOrbitPoint(Vec3f* out) {
    *out = gCameraPrograms[0] != nullptr ? gCameraPrograms[0]->focus : Vec3f{0.0f, 0.0f, 0.0f};
}

} // extern "C"

namespace Game::Battle {

// An empty function switches the listener off, since Camera_Command tests it before calling.
void SetCameraCommandListenerForTests(std::function<void(int32_t command)> listener) {
    sCommandListener = std::move(listener);
}

} // namespace Game::Battle
