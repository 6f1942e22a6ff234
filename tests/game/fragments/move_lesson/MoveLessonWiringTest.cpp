// The move lesson as the program reaches it: the castle's dialog leads to the chooser's screen, whose
// answer, chosen with the controller, reaches the lesson scene; the title's debug command runs the
// scene without a request. Without the scene's data the lesson is skipped and nothing is written.

#include "LessonModeFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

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
    OnGameThreadWithCartridge({creature}, [&] {
        GameState_Set(0);
        GameState_Set(GAME_STATE_CASTLE);
        testing::internal::CaptureStderr();
        GameMain_Step();
        said = testing::internal::GetCapturedStderr();
        party = Party();
    });
    ASSERT_TRUE(ran) << said;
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

} // namespace
} // namespace KorvaneTest
