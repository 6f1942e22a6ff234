/*
 * Fills the globals and scene graph that the present scene reads, then runs the epilogue and
 * reports what it saved. The constructor also installs listeners that append songs, effects and
 * cues as text to the static sHeard. PlayEpilogue makes a match, runs the epilogue, if asked on a
 * nearly full heap, and returns what ReadSave finds afterwards. ForgetThePresent zeroes those
 * saved values for round 0, so that a later read shows a new write. Tables and listeners outlive a
 * test, hence the destructor's clean-up.
 */
#include "PresentModeFixture.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/ModeHandlers.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <cstring>

namespace KorvaneTest {
namespace {

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

} // namespace

PresentMode::PresentMode() {
    // The reset comes first so that it cannot undo the values set below.
    Present_ResetForTests();
    const std::uint32_t camera = mOverlays.AddFunction(PRESENT_NAME, 0x100, Code(&Present_CameraCallback));
    const std::uint32_t light0 = mOverlays.AddFunction(PRESENT_NAME, 0x200, Code(&Present_Light0Callback));
    const std::uint32_t light1 = mOverlays.AddFunction(PRESENT_NAME, 0x300, Code(&Present_Light1Callback));
    // A tree root holding a camera (45 degrees, the whole screen) over two lights.
    mList.PutWords(
        0, {0x0C000000u, 0x05000000u, 0x0B00002Du, 0,           320u << 16 | 240u, 0,           0,
            0,           0x08000000u, camera,      0,           0x05000000u,       0x14000000u, 0,
            0xFFFFFFFFu, 0x08000000u, light0,      0,           0x14000000u,       0,           0xFFFFFFFFu,
            0x08000000u, light1,      0,           0x06000000u, 0x06000000u,       0x02000000u, 0});
    gPresentGeoList = mList.Address(0);
    // The box's track: the eye's z and the field of view from the frame, the rest constant.
    for (int i = 0; i < PRESENT_KEYS; ++i) {
        // Key i holds the value i, so a track value read through the keys tells which frame it
        // came from.
        gPresentKeys[i] = static_cast<std::int16_t>(i);
    }
    LessonCameraTrack& t = gPresentTrack;
    for (int pair = 0; pair < 6; ++pair) {
        t.words[1 + 2 * pair] = 1;
        t.words[2 + 2 * pair] = 10 + pair;
    }
    // This must follow the loop, which gave pair 2 the words 1 and 12. Pairs 0 and 1 keep their
    // constants 10 and 11, the eye's x and y.
    t.words[5] = 2;
    t.words[6] = 300;
    t.words[15] = 1;
    t.words[16] = 45;
    const std::int32_t messages[PRESENT_MESSAGES] = {4, 1, 2, 5, 6};
    std::memcpy(gPresentMessages, messages, sizeof messages);
    for (std::int32_t& top : gPresentMessageTops) {
        top = 150;
    }
    gPresentWindowTemplate.centreX = 160;
    gPresentWindowTemplate.width = 200;
    gPresentWindowTemplate.height = 60;
    gPresentWindowTemplate.grow = -1;
    // Pieces from the corners to the centre, the burst at full strength.
    const std::int32_t burst[16] = {0, 0, 0, 0, 0, 0, 0, 134, 1, -1, 1, -1, 1, 1, -1, -1};
    std::memcpy(gPresentBurstTable, burst, sizeof burst);
    gPresentStateImage.burstAlpha = 255;
    gPresentStateImage.nearZ = 10.0f;
    gPresentStateImage.farZ = 5000.0f;
    gPresentFlashScaleLimit = 0.1f;
    for (int n = 1; n <= SOUND_SCENE_EFFECTS; ++n) {
        // The listener below takes the 0x100 off again: effect 12 has the id 0x10C and is heard as
        // "effect 12".
        gSoundSceneEffects[n - 1] = static_cast<std::uint16_t>(0x100 + n);
    }
    sHeard.clear();
    Sound_SetEffectListenerForTests(
        [](std::int32_t id, std::int32_t) { sHeard.push_back("effect " + std::to_string(id - 0x100)); });
    Sound_SetMusicListenerForTests([](std::int32_t song) {
        sHeard.push_back("song " + std::to_string(song));
        // Without a camera sEye keeps its old value, so a test that plays the scene more than once
        // zeroes it before each run.
        if (song == 87 && gPresent.camera != nullptr) {
            sEye = gPresent.camera->eye;
        }
    });
    Sound_SetCueListenerForTests([](std::int32_t cue) { sHeard.push_back("cue " + std::to_string(cue)); });
}

PresentMode::~PresentMode() {
    Sound_SetEffectListenerForTests(nullptr);
    Sound_SetMusicListenerForTests(nullptr);
    Sound_SetCueListenerForTests(nullptr);
    std::memset(gSoundSceneEffects, 0, sizeof gSoundSceneEffects);
    Present_ResetForTests();
}

void PresentMode::PlayTheScene() {
    mOverlays.OnRun(PRESENT_NAME,
                    [](std::uint32_t argument, void* pointer) { return Present_Main(argument, pointer); });
}

PresentMode::Saved PresentMode::ReadSave(std::int32_t round) {
    // Loading the bank takes heap memory, so callers hold a heap tag around this call.
    Save_EnsureBankLoaded(3);
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
    Save_GetPlayerEntry(entry, round);
    std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE] = {};
    Save_GetUnlockFlags(flags);
    return {entry[13], flags[2], Save_GetProgressPair(round)};
}

void PresentMode::ForgetThePresent() {
    Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
    Save_EnsureBankLoaded(3);
    const std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
    Save_SetPlayerEntry(entry, 0);
    const std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE] = {};
    Save_SetUnlockFlags(flags);
    Save_SetProgressPair(0, 0);
    // Sealed after the last setter and before the write, so that the bank goes out with all three
    // zeros in it.
    Save_SealRecord(20, 0);
    Save_WriteAllBanks();
    Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
}

PresentMode::Saved PresentMode::PlayEpilogue(std::int32_t round, std::int32_t leave) {
    Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
    MatchSession_CreateSimple(0);
    if (round != 0) {
        MatchSession_SetFlags(MATCH_FLAG_UNLOCKED);
    }
    void* filler = nullptr;
    // With 0x200000 bytes free and leave at 0xF0000 the filler takes 0x110000. A negative leave,
    // or one not below the free bytes, makes no filler.
    if (leave >= 0 && Heap_GetFreeBytes() > leave) {
        filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - leave), 1);
    }
    GameFlow_RunEpilogue();
    // The filler goes before ReadSave, which needs room for the bank: the result then shows what
    // the epilogue recorded, not how little memory it had.
    Heap_Free(filler);
    MatchSession_Clear();
    const Saved saved = ReadSave(round);
    Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
    return saved;
}

std::vector<PadFrame> PresentMode::EveryTenthFrameA(int frames) {
    std::vector<PadFrame> out;
    for (int i = 0; i < frames; ++i) {
        // A is down on frames 0, 10, 20 and so on; the nine quiet frames between make each one a
        // new press.
        out.push_back(Port1(i % 10 == 0 ? 0x8000 : 0));
    }
    return out;
}

} // namespace KorvaneTest
