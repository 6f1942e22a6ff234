// The present scene as the program reaches it: the epilogue after the final challenge's ending and
// the title's debug command run it on the running engine core, with scripted controllers and a scene
// graph of the test's own whose camera and lights call the scene's callbacks. It plays through its
// burst, the box's script and the three messages, and the present is in the save at its end.

#include "../../GameFixtures.h"
#include "../../ModeFixture.h"
#include "../../OrderedData.h"
#include "../../PadFixtures.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/present_scene/PresentScene.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::string> sHeard;
// The drawn camera's eye when song 87 starts, long after the box's track has taken the camera.
Vec3f sEye;

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

class PresentMode : public ModeTest {
  protected:
    PresentMode() {
        Present_ResetForTests();
        const std::uint32_t camera = mOverlays.AddFunction(PRESENT_NAME, 0x100, Code(&Present_CameraCallback));
        const std::uint32_t light0 = mOverlays.AddFunction(PRESENT_NAME, 0x200, Code(&Present_Light0Callback));
        const std::uint32_t light1 = mOverlays.AddFunction(PRESENT_NAME, 0x300, Code(&Present_Light1Callback));
        // A tree root holding a camera (45 degrees, the whole screen) over two lights.
        mList.PutWords(0, {0x0C000000u, 0x05000000u, 0x0B00002Du, 0, 320u << 16 | 240u, 0, 0, 0,
                           0x08000000u, camera, 0, 0x05000000u, 0x14000000u, 0, 0xFFFFFFFFu, 0x08000000u, light0, 0,
                           0x14000000u, 0, 0xFFFFFFFFu, 0x08000000u, light1, 0, 0x06000000u, 0x06000000u,
                           0x02000000u, 0});
        gPresentGeoList = mList.Address(0);
        // The box's track: the eye's z and the field of view from the frame, the rest constant.
        for (int i = 0; i < PRESENT_KEYS; ++i) {
            gPresentKeys[i] = static_cast<std::int16_t>(i);
        }
        LessonCameraTrack& t = gPresentTrack;
        for (int pair = 0; pair < 6; ++pair) {
            t.words[1 + 2 * pair] = 1;
            t.words[2 + 2 * pair] = 10 + pair;
        }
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
            gSoundSceneEffects[n - 1] = static_cast<std::uint16_t>(0x100 + n);
        }
        sHeard.clear();
        Sound_SetEffectListenerForTests(
            [](std::int32_t id, std::int32_t) { sHeard.push_back("effect " + std::to_string(id - 0x100)); });
        Sound_SetMusicListenerForTests([](std::int32_t song) {
            sHeard.push_back("song " + std::to_string(song));
            if (song == 87 && gPresent.camera != nullptr) {
                sEye = gPresent.camera->eye;
            }
        });
        Sound_SetCueListenerForTests([](std::int32_t cue) { sHeard.push_back("cue " + std::to_string(cue)); });
    }
    // The overlay's runs are logged; the scene itself plays.
    void PlayTheScene() {
        mOverlays.OnRun(PRESENT_NAME,
                        [](std::uint32_t argument, void* pointer) { return Present_Main(argument, pointer); });
    }
    ~PresentMode() override {
        Sound_SetEffectListenerForTests(nullptr);
        Sound_SetMusicListenerForTests(nullptr);
        Sound_SetCueListenerForTests(nullptr);
        std::memset(gSoundSceneEffects, 0, sizeof gSoundSceneEffects);
        Present_ResetForTests();
    }

    // The round's entry byte 13, the unlock byte 2 and the round's progress pair, as saved.
    struct Saved {
        std::uint8_t entry13, unlock2, progress;
        bool operator==(const Saved&) const = default;
    };
    static Saved ReadSave(std::int32_t round) {
        Save_EnsureBankLoaded(3);
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        Save_GetPlayerEntry(entry, round);
        std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE] = {};
        Save_GetUnlockFlags(flags);
        return {entry[13], flags[2], Save_GetProgressPair(round)};
    }

    static std::vector<PadFrame> EveryTenthFrameA(int frames) {
        std::vector<PadFrame> out;
        for (int i = 0; i < frames; ++i) {
            out.push_back(Port1(i % 10 == 0 ? 0x8000 : 0));
        }
        return out;
    }

    OrderedData mList{ByteOrder::Host, 0x100};
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

// Each round's present plays through from the epilogue: the burst's effect, the box's script with
// its songs, three messages taken with A, and the save holding the round's present.
TEST_F(PresentMode, TheEpiloguePlaysThePresentThroughAndSavesIt) {
    for (const std::int32_t round : {0, 1}) {
        SCOPED_TRACE(round);
        sHeard.clear();
        sEye = Vec3f{};
        mOverlays.Clear();
        PlayTheScene();
        ScriptedPads pads(EveryTenthFrameA(3000));
        Saved saved{};
        OnGameThread(
            [&] {
                Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
                Pad_Init();
                MatchSession_CreateSimple(0);
                if (round != 0) {
                    MatchSession_SetFlags(MATCH_FLAG_UNLOCKED);
                }
                GameFlow_RunEpilogue();
                MatchSession_Clear();
                saved = ReadSave(round);
                Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
            },
            6000);
        EXPECT_EQ(gPresent.species, round != 0 ? 207 : 83);
        EXPECT_EQ(saved, (Saved{1, 1, 1})) << "the first round's unlock stays";
        EXPECT_EQ(Log(), (std::vector<std::string>{"fragment58 0"}));
        const auto heard = [](const std::string& what) {
            return std::find(sHeard.begin(), sHeard.end(), what) != sHeard.end();
        };
        for (const char* what : {"song 89", "effect 12", "effect 1", "song 49", "song 87"}) {
            EXPECT_TRUE(heard(what)) << what;
        }
        EXPECT_EQ(std::count(sHeard.begin(), sHeard.end(), "cue 2"), 3) << "three messages";
        EXPECT_EQ(sEye.x, 10.0f) << "the track's constant key";
        EXPECT_EQ(sEye.y, 11.0f);
        EXPECT_GT(sEye.z, 300.0f) << "the track's key of the box's frame";
    }
}

// The title's debug command runs the first round's present.
TEST_F(PresentMode, TheTitlesDebugCommandRunsTheFirstRoundsPresent) {
    PlayTheScene();
    mOverlays.Script("fragment16", {2u | 11u << 8, 0});
    ScriptedPads pads(EveryTenthFrameA(3000));
    std::int32_t after = 0;
    OnGameThread(
        [&] {
            Pad_Init();
            GameState_Set(0);
            GameState_Set(GAME_STATE_TITLE);
            GameMain_Step();
            after = GameState_Get();
        },
        6000);
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment16 0", "fragment58 0", "fragment16 0"}));
    EXPECT_EQ(gPresent.species, 83);
    EXPECT_TRUE(std::find(sHeard.begin(), sHeard.end(), "song 87") != sHeard.end());
}

} // namespace
} // namespace KorvaneTest
