// The present scene as the program reaches it: the epilogue after the final challenge's ending and
// the title's debug command run it on the running engine core, with scripted controllers and a scene
// graph of the test's own whose camera and lights call the scene's callbacks. It plays through its
// burst, the box's script and the three messages, and the present is in the save at its end.

#include "PresentModeFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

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
                Pad_Init();
                saved = PlayEpilogue(round);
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

// With the heap nearly full when the scene starts (room for the display-list buffers but not the
// screen, or for neither) no frame could pass: the scene leaves at once with one line, and the
// present is in the save all the same.
TEST_F(PresentMode, WithoutRoomForItsScreenThePresentIsRecordedWithoutItsScene) {
    for (const std::int32_t room : {0xA0000, 0x78000, 0x60000}) {
        SCOPED_TRACE(room);
        sHeard.clear();
        mOverlays.Clear();
        mOverlays.OnRun(PRESENT_NAME, [room](std::uint32_t argument, void* pointer) {
            void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1);
            const std::uint32_t result = Present_Main(argument, pointer);
            Heap_Free(filler);
            return result;
        });
        ScriptedPads pads(EveryTenthFrameA(3000));
        Saved saved{};
        std::string said;
        OnGameThread([&] {
            Pad_Init();
            testing::internal::CaptureStderr();
            saved = PlayEpilogue(0);
            said = testing::internal::GetCapturedStderr();
        });
        EXPECT_EQ(saved, (Saved{1, 1, 1}));
        const std::string line =
            "[present] no room for the scene's screen; the present is recorded without it\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
        EXPECT_EQ(Log(), (std::vector<std::string>{"fragment58 0"}));
        EXPECT_EQ(std::count(sHeard.begin(), sHeard.end(), "cue 2"), 0) << "no message was shown";
    }
}

// However little of the heap is left when the epilogue starts, the present is in the save at its
// end, the scene played or not: the save is read once the scene has given its room back. With no
// room at all, not even for the overlay, the player is told it was not recorded.
TEST_F(PresentMode, AtEveryRoomLeftTheEpilogueRecordsThePresentOrSaysItWasNot) {
    PlayTheScene();
    for (const std::int32_t room : {0, 0xF0000, 0x100000, 0x108000, 0x110000, 0x120000, 0x128000, 0x130000}) {
        SCOPED_TRACE(room);
        Port::ResetSaveFileWriterForTests();
        ScriptedPads pads(EveryTenthFrameA(3000));
        Saved saved{};
        std::string said;
        OnGameThread(
            [&] {
                Pad_Init();
                ForgetThePresent();
                testing::internal::CaptureStderr();
                saved = PlayEpilogue(0, room);
                said = testing::internal::GetCapturedStderr();
            },
            6000);
        const std::string failure = Port::TakeSaveFailure();
        if (room != 0) {
            EXPECT_EQ(saved, (Saved{1, 1, 1})) << said;
            EXPECT_EQ(failure, "");
            continue;
        }
        EXPECT_EQ(saved, (Saved{0, 0, 0})) << said;
        EXPECT_NE(said.find("[save] no room in the game's memory for bank 3; it stays unloaded\n"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("[present] the save could not be loaded; the present is not recorded\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(failure,
                  "The present was not recorded in the game's save: the game's memory had no room left "
                  "to read the save. Win the special battle again to receive it.");
    }
}

// A build without the scene's overlay records the present all the same, whether the epilogue or
// the title's debug command (the first round's present) asked for it.
TEST_F(PresentMode, WithoutItsOverlayThePresentIsRecordedWhoeverAsksForIt) {
    mOverlays.Link(PRESENT_NAME, nullptr);
    for (const bool fromTheTitle : {false, true}) {
        SCOPED_TRACE(fromTheTitle ? "the title's debug command" : "the epilogue");
        mOverlays.Clear();
        mOverlays.Script("fragment16", {2u | 11u << 8, 0});
        ScriptedPads pads({});
        Saved saved{};
        OnGameThread([&] {
            Pad_Init();
            ForgetThePresent();
            if (!fromTheTitle) {
                saved = PlayEpilogue(0);
                return;
            }
            GameState_Set(0);
            GameState_Set(GAME_STATE_TITLE);
            GameMain_Step();
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            saved = ReadSave(0);
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
        EXPECT_EQ(saved, (Saved{1, 1, 1}));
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
