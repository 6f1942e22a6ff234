// The scene fades on the engine core: a covered screen is faded in once and reported clear when it
// is; leaving starts the fade-out once, from clear, and reports covered at its end.

#include "../../ModeFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/fragments/widget_library/WidgetLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

class SceneFades : public ModeTest {};

TEST_F(SceneFades, FadeInAndLeaveEachRunTheirCourse) {
    std::vector<int> fadeIn;
    std::vector<int> exit;
    OnGameThread([&] {
        Heap_PushTag(GAME_TAG('F', 'A', 'D', 'E'));
        Gfx_CreateDynamicBuffers(0x8000, 0);
        GameScreen* screen = Screen_Create(1, 0, 2, 0, 2, 1);
        ASSERT_NE(screen, nullptr);
        Screen_Activate(screen);
        for (int frame = 0; frame < 20; ++frame) {
            fadeIn.push_back(WidgetLib_StartSceneFadeIn(4));
            Screen_BeginFrame();
            Screen_EndFrame();
        }
        for (int frame = 0; frame < 20; ++frame) {
            exit.push_back(WidgetLib_StepSceneExit(3, 1));
            Screen_BeginFrame();
            Screen_EndFrame();
        }
        Screen_Close();
        Gfx_FreeDynamicBuffers();
        Heap_PopTag(GAME_TAG('F', 'A', 'D', 'E'));
    });
    const auto firstOne = [](const std::vector<int>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] == 1) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Created covered: the fade-in starts in the first frame and lasts its four frames.
    EXPECT_GE(firstOne(fadeIn), 4);
    EXPECT_EQ(fadeIn.back(), 1) << "clear stays clear";
    EXPECT_GE(firstOne(exit), 3);
    EXPECT_EQ(exit.back(), 1) << "covered stays covered";
}

} // namespace
} // namespace KorvaneTest
