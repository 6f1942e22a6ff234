// The move lesson as the program reaches it: the castle's dialog leads to the chooser's screen, whose
// answer, chosen with the controller, reaches the lesson scene; the title's debug command runs the
// scene without a request. Without the scene's data the lesson is skipped and nothing is written.

#include "LessonModeFixture.h"

#include "../../GameFixtures.h"
#include "../../OrderedData.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"

#include "port/runtime/PlayerNotices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<PadFrame> EveryTenthFrameA(int frames) {
    std::vector<PadFrame> out;
    for (int i = 0; i < frames; ++i) {
        out.push_back(Port1(i % 10 == 0 ? 0x8000 : 0));
    }
    return out;
}

// The scene's data: a tree root holding a camera (45 degrees, the whole screen) over two lights, all
// three calling the scene's callbacks, the message steps 11..17, a window and the game's sines.
class LessonData {
  public:
    explicit LessonData(ScriptedOverlays& overlays) {
        const auto add = [&overlays](std::uint32_t offset, auto function) {
            return overlays.AddFunction(MOVE_LESSON_NAME, offset, reinterpret_cast<GameFunction>(function));
        };
        const std::uint32_t camera = add(0x100, &MoveLesson_CameraCallback);
        const std::uint32_t light0 = add(0x200, &MoveLesson_Light0Callback);
        const std::uint32_t light1 = add(0x300, &MoveLesson_Light1Callback);
        mList.PutWords(0, {0x0C000000u, 0x05000000u, 0x0B00002Du, 0, 320u << 16 | 240u, 0, 0, 0, 0x08000000u, camera,
                           0, 0x05000000u, 0x14000000u, 0, 0xFFFFFFFFu, 0x08000000u, light0, 0, 0x14000000u, 0,
                           0xFFFFFFFFu, 0x08000000u, light1, 0, 0x06000000u, 0x06000000u, 0x02000000u, 0});
    }
    // Again after each run, which resets them.
    void Install() {
        gMoveLessonGeoList = mList.Address(0);
        for (int i = 0; i < MOVE_LESSON_STEPS; ++i) {
            gMoveLessonMessages[i] = 11 + i;
            gMoveLessonMessageTops[i] = 150;
        }
        gMoveLessonWindowTemplate.centreX = 160;
        gMoveLessonWindowTemplate.width = 200;
        gMoveLessonWindowTemplate.height = 60;
        gMoveLessonWindowTemplate.grow = -1;
        gMoveLessonStateImage.farZ = 10000.0f;
    }

  private:
    SyntheticSineTable mSines;
    SyntheticAtanTable mAtans;
    OrderedData mList{ByteOrder::Host, 0x100};
};

// The creature knows two moves: A on each screen takes the first candidate into its first free
// slot; the scene has no data and is skipped, and the castle screen follows.
TEST_F(LessonMode, TheCastlesChooserAnswersTheLessonWhichIsSkippedWithoutItsData) {
    const MonRecord creature = Creature({1, 2});
    ScriptCastle(creature, 0);
    MoveLessonRequest seen{};
    bool ran = false;
    mOverlays.OnRun(MOVE_LESSON_NAME, [&](std::uint32_t argument, void* pointer) {
        seen = *static_cast<const MoveLessonRequest*>(pointer);
        ran = true;
        return MoveLesson_Main(argument, pointer);
    });
    ScriptedPads pads(EveryTenthFrameA(4000));
    std::string said;
    std::vector<MonRecord> party;
    Port::ResetNoticesForTests();
    RunCastle(creature, &said, &party);
    ASSERT_TRUE(ran) << said;
    EXPECT_EQ(Port::TakeNotices(), std::vector<std::string>{"This build of Korvane has no tables of the move lesson's "
                                                            "scene,\nso the lesson is skipped: see \"Not done yet\" "
                                                            "in the README."})
        << "told in the window too";
    EXPECT_EQ(seen.newMove, kMoves[0]);
    EXPECT_EQ(seen.slot, -1);
    EXPECT_EQ(seen.monster.species, kSpecies);
    EXPECT_EQ(seen.portPlusOne, 1);
    EXPECT_EQ(seen.entry, 0);
    EXPECT_NE(said.find("[move lesson] the scene's data is missing; the lesson is skipped"), std::string::npos)
        << said;
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(party[0].moves[2], 0) << "nothing written";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment21 0", "fragment1 0", "fragment57 0", "fragment21 0"}));
    EXPECT_EQ(Cartlink_GetRequiredMask() & 1, 0) << "the lesson released the port";
}

// With the scene's data the lesson plays through from the castle: the film, the creature's part
// with its follow camera, the prompt taken with A, the move written into the slot after the two it
// knew, the cartridge saved, and the castle screen after it. A creature whose entry the cartridge
// does not hold gets nothing written, the refusal's cue and no save dialog, and the lesson still ends.
TEST_F(LessonMode, TheCastlesLessonPlaysThroughAndTeachesTheMove) {
    LessonData data(mOverlays);
    static std::vector<std::string> heard;
    Sound_SetMusicListenerForTests([](std::int32_t song) { heard.push_back("song " + std::to_string(song)); });
    Sound_SetCueListenerForTests([](std::int32_t cue) { heard.push_back("cue " + std::to_string(cue)); });
    const MonRecord creature = Creature({1, 2});
    const struct {
        std::uint8_t entry;
        std::vector<int> moves;
        const char* said;
    } cases[] = {
        {0, {1, 2, kMoves[0], 0}, ""},
        {3, {1, 2, 0, 0}, "[move lesson] no move slot to write\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.entry});
        data.Install();
        heard.clear();
        mOverlays.Clear();
        mScreens = 0;
        ScriptCastle(creature, c.entry);
        std::int32_t settled = 0;
        std::int32_t dialogShown = 0;
        mOverlays.OnRun(MOVE_LESSON_NAME, [&](std::uint32_t argument, void* pointer) {
            const std::uint32_t result = MoveLesson_Main(argument, pointer);
            settled = gMoveLesson.s.settled;
            dialogShown = gMoveLesson.box.calls;
            return result;
        });
        ScriptedPads pads(EveryTenthFrameA(8000));
        std::string said;
        std::vector<MonRecord> party;
        RunCastle(creature, &said, &party);
        const std::size_t at = said.find("[move lesson]");
        EXPECT_EQ(at == std::string::npos ? "" : said.substr(at), c.said);
        ASSERT_EQ(party.size(), 1u);
        EXPECT_EQ(std::vector<int>(party[0].moves, party[0].moves + 4), c.moves);
        EXPECT_EQ(settled, 1) << "the follow camera settled on the creature";
        EXPECT_EQ(dialogShown != 0, c.said[0] == 0) << "the save dialog only after a write";
        EXPECT_EQ(std::find(heard.begin(), heard.end(), "cue 5") != heard.end(), c.said[0] != 0);
        EXPECT_EQ(Log(), (std::vector<std::string>{"fragment21 0", "fragment1 0", "fragment57 0", "fragment21 0"}));
        for (const char* song : {"song 86", "song 49", "song 87"}) {
            EXPECT_NE(std::find(heard.begin(), heard.end(), song), heard.end()) << song;
        }
        EXPECT_EQ(Cartlink_GetRequiredMask() & 1, 0) << "the lesson released the port";
    }
    Sound_SetMusicListenerForTests(nullptr);
    Sound_SetCueListenerForTests(nullptr);
}

// B on the team list asks to leave and A says yes: no answer, no lesson.
TEST_F(LessonMode, LeavingTheChooserRunsNoLesson) {
    const MonRecord creature = Creature({1, 2});
    ScriptCastle(creature, 0);
    std::vector<PadFrame> frames(60, Port1(0));
    frames.push_back(Port1(0x4000));
    const std::vector<PadFrame> rest = EveryTenthFrameA(2000);
    frames.insert(frames.end(), rest.begin(), rest.end());
    ScriptedPads pads(frames);
    OnGameThreadWithCartridge({creature}, [&] {
        GameState_Set(0);
        GameState_Set(GAME_STATE_CASTLE);
        GameMain_Step();
    });
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment21 0", "fragment1 0", "fragment21 0"}));
}

// Without its data the browser is skipped.
TEST_F(LessonMode, TheTitlesDebugCommandRunsTheSceneWithoutARequest) {
    mOverlays.Link(MOVE_LESSON_NAME, gMoveLessonFragment.entry);
    mOverlays.Script("fragment16", {2u | 17u << 8, 0});
    ScriptedPads pads({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Turn(GAME_STATE_TITLE), GAME_STATE_MAIN_MENU);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[move lesson] the scene's data is missing"), std::string::npos) << said;
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment16 0", "fragment16 0"}));
}

// With its data the browser plays from the first species, and A on the prompt ends it.
TEST_F(LessonMode, TheTitlesDebugCommandPlaysTheBrowserToItsEnd) {
    LessonData data(mOverlays);
    data.Install();
    std::int32_t species = 0;
    mOverlays.OnRun(MOVE_LESSON_NAME, [&](std::uint32_t argument, void* pointer) {
        const std::uint32_t result = MoveLesson_Main(argument, pointer);
        species = gMoveLesson.species;
        return result;
    });
    mOverlays.Script("fragment16", {2u | 17u << 8, 0});
    ScriptedPads pads(EveryTenthFrameA(8000));
    std::int32_t after = 0;
    std::string said;
    OnGameThread(
        [&] {
            Pad_Init();
            GameState_Set(0);
            GameState_Set(GAME_STATE_TITLE);
            testing::internal::CaptureStderr();
            GameMain_Step();
            said = testing::internal::GetCapturedStderr();
            after = GameState_Get();
        },
        8000);
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(said.find("[move lesson]"), std::string::npos) << said;
    EXPECT_EQ(species, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment16 0", "fragment57 0", "fragment16 0"}));
}

// With the heap nearly full when the scene starts (room for the display-list buffers but not the
// screen, or for neither) no frame could pass: the lesson is skipped at once with one line, and the
// title follows as after a played lesson.
TEST_F(LessonMode, WithoutRoomForItsScreenTheSceneIsSkippedAtOnce) {
    LessonData data(mOverlays);
    for (const std::int32_t room : {0xA0000, 0x78000, 0x60000}) {
        SCOPED_TRACE(room);
        mOverlays.Clear();
        data.Install();
        mOverlays.OnRun(MOVE_LESSON_NAME, [room](std::uint32_t argument, void* pointer) {
            void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1);
            const std::uint32_t result = MoveLesson_Main(argument, pointer);
            Heap_Free(filler);
            return result;
        });
        mOverlays.Script("fragment16", {2u | 17u << 8, 0});
        ScriptedPads pads(EveryTenthFrameA(8000));
        std::int32_t after = 0;
        std::string said;
        OnGameThread([&] {
            Pad_Init();
            GameState_Set(0);
            GameState_Set(GAME_STATE_TITLE);
            testing::internal::CaptureStderr();
            GameMain_Step();
            said = testing::internal::GetCapturedStderr();
            after = GameState_Get();
        });
        EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
        const std::string line = "[move lesson] no room for the scene's screen; the lesson is skipped\n";
        EXPECT_NE(said.find(line), std::string::npos) << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
        EXPECT_EQ(Log(), (std::vector<std::string>{"fragment16 0", "fragment57 0", "fragment16 0"}));
    }
}

// With room for the scene but not for the pair of display lists the first creature's reload makes,
// the scene's own pair draws on: no frame of the lesson goes without display lists, and the lesson
// plays to its end as with room.
TEST_F(LessonMode, TheReloadWithoutRoomForItsDisplayListsKeepsTheScenesOwn) {
    LessonData data(mOverlays);
    data.Install();
    // Enough for the scene's screen and buffers, not for the reload's pair besides.
    constexpr std::int32_t room = 0x160000;
    mOverlays.OnRun(MOVE_LESSON_NAME, [](std::uint32_t argument, void* pointer) {
        void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1);
        const std::uint32_t result = MoveLesson_Main(argument, pointer);
        Heap_Free(filler);
        return result;
    });
    mOverlays.Script("fragment16", {2u | 17u << 8, 0});
    std::size_t withoutLists = 0;
    ScriptedPads pads(
        {},
        [&withoutLists](std::size_t read) {
            if (gMoveLesson.reloadRegion != 0 && gDlBuffers.buffers[0] == nullptr)
                ++withoutLists;
            return Port1(read % 10 == 0 ? 0x8000 : 0);
        },
        8000);
    std::int32_t after = 0;
    std::string said;
    OnGameThread(
        [&] {
            Pad_Init();
            GameState_Set(0);
            GameState_Set(GAME_STATE_TITLE);
            testing::internal::CaptureStderr();
            GameMain_Step();
            said = testing::internal::GetCapturedStderr();
            after = GameState_Get();
        },
        8000);
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    const std::string line =
        "[move lesson] no room for the next creature's display lists: the scene's own are kept\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
    EXPECT_EQ(withoutLists, 0u) << "frames drawn without display lists after the reload";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment16 0", "fragment57 0", "fragment16 0"}));
}

} // namespace
} // namespace KorvaneTest
