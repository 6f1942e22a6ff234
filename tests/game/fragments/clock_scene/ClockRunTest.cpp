// The clock scene run whole through its registry entry on the engine core, with scripted pads: it
// fades in, waits for START, fades out to the end, and gives back everything it took.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/Pads.h"
#include "game/fragments/clock_scene/ClockScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class ClockRun : public ModeTest {
  protected:
    ClockRun() {
        // The segment the scene loads lies in the image.
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        Pad_ResetForTests();
    }
    ~ClockRun() override {
        Pad_ResetForTests();
        WidgetLib_ResetForTests();
        std::memset(gClockWidgets, 0, sizeof gClockWidgets);
        gClockScreen = ClockScreen{};
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(ClockRun, StartLeavesAfterTheFadeOutAndTheSceneGivesEverythingBack) {
    // A background widget and the face, both drawn each frame.
    Widget background{};
    background.defaultState.layout = WidgetLib_LerpStateRect;
    background.defaultState.draw = Clock_DrawBackground;
    background.defaultState.rect = {0, 0, 640, 480};
    Widget face{};
    face.defaultState.layout = WidgetLib_LerpStateRect;
    face.defaultState.draw = Clock_DrawFace;
    face.defaultState.rect = {200, 100, 150, 130};
    gClockWidgets[0] = &background;
    gClockWidgets[1] = &face;
    UiLib_SetRect(&gWidgetLibViewports[0], 0, 0, 640, 480);

    constexpr std::size_t kStartRead = 30;
    std::vector<PadFrame> frames(kStartRead, Port1(0));
    frames.push_back(Port1(PAD_BUTTON_START));
    frames.resize(kStartRead + 40, Port1(0));
    ScriptedPads pads(frames);
    EXPECT_EQ(gClockSceneFragment.consoleBase, CLOCK_SCENE_CONSOLE_BASE);
    EXPECT_STREQ(gClockSceneFragment.name, "fragment5");
    OnGameThread([] {
        Pad_Init();
        EXPECT_EQ(gClockSceneFragment.entry(0, nullptr), 0u);
    });
    EXPECT_EQ(gClockScreen.hour, 9);
    EXPECT_EQ(gClockScreen.minute, 30);
    // The read that saw START, then the five frames of the fade-out before the scene closes.
    EXPECT_GE(pads.Reads(), kStartRead + 1 + 5);
    EXPECT_LT(pads.Reads(), kStartRead + 20);
}

} // namespace
} // namespace KorvaneTest
