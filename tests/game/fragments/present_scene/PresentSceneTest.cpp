// The present scene's box script at 50 frames a second, the messages stepped with A, and the
// present's record in the save for both rounds.

#include "../../save/SaveFixture.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/fragments/present_scene/PresentScene.h"
#include "game/save/SaveProgress.h"

#include "port/runtime/PlayerNotices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::pair<std::int32_t, std::string>> sHeard;

class PresentScript : public ::testing::Test {
  protected:
    PresentScript() {
        Present_ResetForTests();
        sHeard.clear();
        for (int n = 1; n <= SOUND_SCENE_EFFECTS; ++n) {
            gSoundSceneEffects[n - 1] = static_cast<std::uint16_t>(0x100 + n);
        }
        Sound_SetEffectListenerForTests([](std::int32_t id, std::int32_t) {
            sHeard.emplace_back(gPresent.s.frame, "effect " + std::to_string(id - 0x100));
        });
        Sound_SetMusicListenerForTests(
            [](std::int32_t song) { sHeard.emplace_back(gPresent.s.frame, "song " + std::to_string(song)); });
        Sound_SetCueListenerForTests(
            [](std::int32_t cue) { sHeard.emplace_back(gPresent.s.frame, "cue " + std::to_string(cue)); });
    }
    ~PresentScript() override {
        Sound_SetEffectListenerForTests(nullptr);
        Sound_SetMusicListenerForTests(nullptr);
        Sound_SetCueListenerForTests(nullptr);
        std::memset(gSoundSceneEffects, 0, sizeof gSoundSceneEffects);
        std::memset(gPadStates, 0, sizeof gPadStates);
        Present_ResetForTests();
    }
};

// At 50 frames a second the box's first effect is at frame 5 (7 / 1.2) and the music stops at
// frame 116 (140 / 1.2); the others keep their frames, and past frame 208 the messages follow.
TEST_F(PresentScript, AtFiftyFramesASecondTheScriptsTimesShrinkBySpeed) {
    PresentScene& p = gPresent;
    p.halfSecond = 25;
    p.speed = 1.2f;
    p.species = 83;
    p.s.tracksOn = 1;
    std::int32_t state = 4;
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    for (int i = 0; i < 300 && state == 4; ++i) {
        const std::int32_t before = p.s.scriptStep;
        state = Present_Step(state);
        if (p.s.scriptStep != before) {
            steps.emplace_back(p.s.frame, p.s.scriptStep);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                         {5, 1}, {90, 2}, {105, 3}, {116, 4}, {150, 5}, {190, 6}}));
    EXPECT_EQ(state, 5);
    EXPECT_EQ(p.s.frame, 209);
    EXPECT_EQ(p.s.sparkleMode, 2);
    ASSERT_GE(sHeard.size(), 2u);
    EXPECT_EQ(sHeard.front(), (std::pair<std::int32_t, std::string>{5, "effect 1"}));
    EXPECT_NE(std::find(sHeard.begin(), sHeard.end(), std::pair<std::int32_t, std::string>{150, "song 49"}),
              sHeard.end());
}

// A steps the messages only once the current message is set and its text fully shown in the open
// window, or at once when it opens no window and none is open to show it; the last one fades the
// scene out.
TEST_F(PresentScript, AIsTakenOnlyOnceTheTextIsFullyShown) {
    PresentScene& p = gPresent;
    const std::int32_t messages[PRESENT_MESSAGES] = {4, 5, 6, 7, 8};
    std::memcpy(gPresentMessages, messages, sizeof messages);
    const struct {
        std::int32_t index, primaryAlpha, open;
        bool set;
        std::uint16_t pressed;
        std::int32_t indexAfter, stateAfter;
        bool cue;
    } cases[] = {
        {0, 254, 1, true, PAD_BUTTON_A, 0, 6, false},
        {0, 255, 1, true, 0, 0, 6, false},
        {0, 255, 1, true, PAD_BUTTON_A, 1, 6, true},
        {1, 255, 1, true, PAD_BUTTON_A, 2, 6, true},
        {2, 0, 1, true, PAD_BUTTON_A, 2, 6, false},
        {2, 255, 1, true, PAD_BUTTON_A, 2, 7, true},
        {1, 0, 0, true, PAD_BUTTON_A, 2, 6, true},
        {2, 0, 0, true, PAD_BUTTON_A, 2, 7, true},
        {1, 0, -1, true, PAD_BUTTON_A, 2, 6, true},
        {1, 0, 0, true, 0, 1, 6, false},
        // Before the creature's steps set the first message, no window is open and nothing shown.
        {0, 0, 0, false, PAD_BUTTON_A, 0, 6, false},
        {1, 0, 0, false, PAD_BUTTON_A, 1, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " at " + std::to_string(c.primaryAlpha) + ", window " +
                     std::to_string(c.open) + (c.set ? "" : ", not set"));
        sHeard.clear();
        p.s.state = 6;
        p.s.nextState = 0;
        p.s.messageIndex = c.index;
        p.messageSet = c.set ? 1 : 0;
        p.window.open = c.open;
        p.window.textPrimaryAlpha = c.primaryAlpha;
        p.window.textFade = 0;
        gPadStates[0].pressed = c.pressed;
        Present_NextMessage();
        EXPECT_EQ(p.s.messageIndex, c.indexAfter);
        EXPECT_EQ(p.s.state, c.stateAfter);
        EXPECT_EQ(!sHeard.empty() && sHeard[0].second == "cue 2", c.cue);
        if (c.indexAfter != c.index) {
            EXPECT_EQ(p.window.textFade, -1) << "the old text fades out";
        }
        if (c.stateAfter == 7) {
            EXPECT_EQ(p.s.nextState, 8);
            EXPECT_EQ(p.window.duration, 10);
        }
    }
}

// The message state begins whatever the creature's appearance has reached: A held from its first
// frame, while the creature still says its line, is not taken, and the first message then opens its
// window and waits for its text.
TEST_F(PresentScript, ABeforeTheFirstMessageIsSetIsIgnored) {
    PresentScene& p = gPresent;
    const std::int32_t messages[PRESENT_MESSAGES] = {4, 5, 6, 7, 8};
    std::memcpy(gPresentMessages, messages, sizeof messages);
    p.halfSecond = 30;
    p.speed = 1.0f;
    p.species = 83;
    p.s.appearPhase = 0;
    gPadStates[0].pressed = PAD_BUTTON_A;
    std::int32_t state = 6;
    for (int frame = 0; frame < 3; ++frame) {
        state = Present_Step(state);
    }
    EXPECT_EQ(state, 6);
    EXPECT_EQ(p.s.appearPhase, 2);
    EXPECT_EQ(p.s.messageIndex, 0);
    EXPECT_EQ(p.window.open, 1);
    EXPECT_EQ(std::count_if(sHeard.begin(), sHeard.end(),
                            [](const auto& heard) { return heard.second == "cue 2"; }),
              0);
}

class PresentRecord : public LoadedSave {};

// The round's player entry gets byte 13; only the first round sets the unlock bit; both write
// the save out.
TEST_F(PresentRecord, EachRoundMarksItsEntryAndOnlyTheFirstUnlocks) {
    for (const std::int16_t round : {0, 1}) {
        SCOPED_TRACE(round);
        std::uint8_t clear[SAVE_PLAYER_ENTRY_SIZE] = {};
        Save_SetPlayerEntry(clear, 0);
        Save_SetPlayerEntry(clear, 1);
        std::uint8_t flags[SAVE_UNLOCK_FLAGS_SIZE] = {};
        Save_SetUnlockFlags(flags);
        const std::vector<std::uint8_t> before = mFlash.image;
        Present_Record(round);
        std::uint8_t entries[2][SAVE_PLAYER_ENTRY_SIZE] = {};
        Save_GetPlayerEntry(entries[0], 0);
        Save_GetPlayerEntry(entries[1], 1);
        EXPECT_EQ(entries[round][13], 1);
        EXPECT_EQ(entries[1 - round][13], 0);
        Save_GetUnlockFlags(flags);
        EXPECT_EQ(flags[2], round == 0 ? 1 : 0);
        EXPECT_NE(mFlash.image, before) << "written out";
    }
}

// Without the scene's data the present is recorded all the same, and the player is told why there
// was no scene.
TEST_F(PresentRecord, WithoutItsDataThePresentIsRecordedAndThePlayerTold) {
    Present_ResetForTests();
    Port::ResetNoticesForTests();
    std::uint8_t clear[SAVE_PLAYER_ENTRY_SIZE] = {};
    Save_SetPlayerEntry(clear, 0);
    std::int16_t round = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Present_Main(0, &round), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the present is recorded without it"), std::string::npos);
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
    Save_GetPlayerEntry(entry, 0);
    EXPECT_EQ(entry[13], 1);
    EXPECT_EQ(Port::TakeNotices(), std::vector<std::string>{"This build of Korvane has no tables of the present's "
                                                            "scene,\nso the present is recorded without it: see \"Not "
                                                            "done yet\" in the README."});
}

} // namespace
} // namespace KorvaneTest
