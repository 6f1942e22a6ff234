// The zoom view in the Lab's flow: when the book answers the zoom view, the registry's entry of the
// zoom overlay, the program's own Zoom_Main, runs with the book's species until B, and the book is
// resumed after it.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/zoom_view/ZoomView.h"
#include "game/graphics/MenuElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class ZoomWiring : public ModeTest {
  protected:
    ZoomWiring() { mOverlays.Link(ZOOM_VIEW_NAME, gZoomViewFragment.entry); }
    ~ZoomWiring() override {
        Zoom_ResetForTests();
        BookLib_ResetForTests();
        LabLib_ResetForTests();
        Menu_ResetForTests();
    }
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(ZoomWiring, TheBooksZoomAnswerRunsTheZoomViewUntilB) {
    mOverlays.Script("fragment10", {1});
    mOverlays.Script("fragment30", {1, 8});
    std::vector<std::uint32_t> resumed;
    mOverlays.OnRun("fragment32", [&](std::uint32_t mode, void* species) {
        resumed.push_back(mode);
        GameFlow_SetLabScreen(mode == 0 ? 2 : 7);
        return mode == 0 ? 25u : static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(species));
    });
    std::vector<PadFrame> frames;
    for (int i = 0; i < 30; ++i) {
        frames.push_back(Port1(i % 3 == 2 ? 0x4000 : 0));
    }
    ScriptedPads pads(frames);
    std::int32_t after = 0;
    OnGameThread([&] {
        Pad_Init();
        GameState_Set(0);
        GameState_Set(GAME_STATE_LAB);
        GameMain_Step();
        after = GameState_Get();
    });
    EXPECT_EQ(after, GAME_STATE_HUB);
    EXPECT_EQ(resumed, (std::vector<std::uint32_t>{0, 1})) << "the book again after the zoom view";
    EXPECT_EQ(gZoom, nullptr) << "the view went with the overlay";
    EXPECT_GT(pads.Reads(), 0u);
}

} // namespace
} // namespace KorvaneTest
