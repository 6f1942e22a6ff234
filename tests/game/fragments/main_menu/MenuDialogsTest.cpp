// The message window's morph and its nodes, and the continue dialog's phases and windows, frame by
// frame with controller 1's buttons set by the test.

#include "game/fragments/main_menu/MainMenuDialogs.h"
#include "game/fragments/main_menu/MenuFigure.h"

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"
#include "MainMenuFixture.h"

#include "game/core/Handles.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/AssetSet.h"

#include "game/core/Pads.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace KorvaneTest {
namespace {

class MenuDialogs : public ::testing::Test {
  protected:
    MenuDialogs() {
        MainMenu_ResetForTests();
        gMainMenuScene.result = &mResult;
        gContinueOpeningFrames = 4;
        gContinueClosingFrames = 2;
    }
    ~MenuDialogs() override {
        gPadStates[0] = PadState{};
        MainMenu_ResetForTests();
        for (MenuSpot& spot : gMenuSpots) {
            spot = MenuSpot{};
        }
        gContinueOpeningFrames = gContinueClosingFrames = 0;
        Gfx_ResetScissor();
        Assets_ResetForTests();
        Handle_ResetForTests();
    }

    // One update of the dialog with these buttons newly pressed.
    static void Update(std::uint16_t pressed = 0) {
        gPadStates[0].pressed = pressed;
        ContinueDialog_Update();
        gPadStates[0] = PadState{};
    }
    void OpenDialog(std::uint16_t mode) {
        std::memcpy(mResult.continueHeader, &mode, 2);
        ContinueDialog_Setup(mResult.continueHeader);
        ContinueDialog_Open();
        for (int i = 0; i < 6; ++i) {
            Update();
        }
    }

    MainMenuResult mResult{};
    TestHeap mHeap{64 * 1024};
    CueLog mCues;
};

// "MWIN" of 200 x 100 at (100, 380) with a 180 x 80 inside morphs into the choice frame in four
// steps and back; its inside keeps the node's margins.
TEST_F(MenuDialogs, TheMessageWindowMorphsIntoTheChoiceFrameAndBack) {
    TestArena arena(0x1000);
    const UiImageRef none[4] = {};
    UiNode* node = UiNode_CreateBox(arena.Get(), nullptr, UI_NAME('M', 'W', 'I', 'N'), 100, 380, 200, 100, 10,
                                    10, 180, 80, none, 0, 0, 0);
    MenuWindow_Init(node);
    EXPECT_EQ(gMenuWindow.state, MENU_WINDOW_DESCRIPTION);
    MenuWindow_Update();
    EXPECT_EQ(gMenuWindow.rect.x, 100) << "nothing moves in state 1";
    MenuWindow_SetState(MENU_WINDOW_OPENING);
    const std::int16_t xs[] = {90, 80, 70, 59};
    const std::int16_t widths[] = {275, 350, 425, 500};
    for (int step = 0; step < 4; ++step) {
        MenuWindow_Update();
        EXPECT_EQ(gMenuWindow.rect.x, xs[step]) << step;
        EXPECT_EQ(gMenuWindow.rect.width, widths[step]) << step;
        EXPECT_EQ(gMenuWindow.innerWidth, widths[step] - 20) << step;
    }
    EXPECT_EQ(gMenuWindow.state, MENU_WINDOW_CHOICE);
    EXPECT_EQ(gMenuWindow.rect.y, 336);
    EXPECT_EQ(gMenuWindow.innerHeight, 112 - 20);
    MenuWindow_SetState(MENU_WINDOW_CLOSING);
    for (int step = 0; step < 4; ++step) {
        MenuWindow_Update();
    }
    EXPECT_EQ(gMenuWindow.state, MENU_WINDOW_DESCRIPTION);
    EXPECT_EQ(gMenuWindow.rect.x, 100);
    EXPECT_EQ(gMenuWindow.rect.height, 100);
}

// Left and right in one frame: left first, then right, so the choice ends on two players; each
// level keeps its value within its range, with cue 1 only on a change.
TEST_F(MenuDialogs, LeftAndRightInOneFrameEndOnTwoPlayers) {
    gMainMenu.subChoiceLevel = 1;
    const auto choose = [](std::uint16_t pressed) {
        gPadStates[0].pressed = pressed;
        const std::int32_t r = MainMenu_UpdatePlayerChoice();
        gPadStates[0] = PadState{};
        return r;
    };
    EXPECT_EQ(choose(kLeft | kRight), 0);
    EXPECT_EQ(mResult.players, 1);
    EXPECT_EQ(choose(kRight), 0);
    EXPECT_EQ(mResult.players, 1);
    EXPECT_EQ(mCues.Take(), std::vector<std::int32_t>{1});
    EXPECT_EQ(choose(kB), -1);
    EXPECT_EQ(mCues.Take(), std::vector<std::int32_t>{3});

    gMainMenu.subChoiceLevel = 2;
    mResult.difficulty = 1;
    choose(kRight);
    choose(kRight);
    EXPECT_EQ(mResult.difficulty, 2);
    choose(kLeft | kRight);
    EXPECT_EQ(mResult.difficulty, 2);
    EXPECT_EQ(mCues.Take(), std::vector<std::int32_t>{1}) << "left and right from 2 end where they began";
    EXPECT_EQ(choose(kB), 0);
    EXPECT_EQ(gMainMenu.subChoiceLevel, 1);
}

// The main window slides down from 480 above its place, the confirmation in from 640 to the right.
TEST_F(MenuDialogs, TheWindowsSlideInFromTheirStartOffsets) {
    std::uint16_t mode = 0x0300;
    std::memcpy(mResult.continueHeader, &mode, 2);
    ContinueDialog_Setup(mResult.continueHeader);
    const ContinueDialog& d = gContinueDialog;
    EXPECT_EQ(d.main.offsetY, -480);
    EXPECT_EQ(d.confirm.offsetX, 640);
    EXPECT_EQ(ContinueDialog_IsInUse(), 0);
    ContinueDialog_Open();
    EXPECT_EQ(ContinueDialog_IsInUse(), 1);
    EXPECT_EQ(ContinueDialog_GetAnswer(), -1);
    Update();
    EXPECT_EQ(d.main.offsetY, -360) << "a quarter of the way";
    EXPECT_EQ(mCues.Take(), std::vector<std::int32_t>{169});
    Update();
    Update();
    Update();
    EXPECT_EQ(d.main.offsetY, 0);
    EXPECT_EQ(ContinueDialog_IsInteractive(), 0);
    Update();
    EXPECT_EQ(d.phase, CONTINUE_MAIN);
    EXPECT_EQ(ContinueDialog_IsInteractive(), 1);
    Update(kDown);
    Update(kDown);
    Update(kA);
    EXPECT_EQ(d.phase, CONTINUE_CONFIRM);
    Update();
    EXPECT_EQ(d.confirm.offsetX, 480);
    EXPECT_EQ(mCues.Take(), (std::vector<std::int32_t>{1, 1, 16, 166}));
}

TEST_F(MenuDialogs, TheMainWindowsOptionsAnswer) {
    struct Case {
        std::vector<std::uint16_t> presses;
        std::int16_t answer;
        std::int32_t cue;
    };
    const Case cases[] = {
        {{kA}, 1, 147},
        {{kDown, kA}, 0, 163},
        {{kUp, kA}, 1, 147}, // the cursor stays within its options
        {{kDown, kDown, kDown, kUp, kA}, 0, 163},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.size());
        OpenDialog(0x0005);
        mCues.Take();
        for (const std::uint16_t p : c.presses) {
            Update(p);
        }
        EXPECT_EQ(ContinueDialog_GetAnswer(), c.answer);
        EXPECT_EQ(gContinueDialog.phase, CONTINUE_ANSWERED);
        EXPECT_EQ(mCues.Take().back(), c.cue);
    }
}

// Deleting answers 0 (start anew); backing out of the confirmation closes it and gives the main
// window the focus again.
TEST_F(MenuDialogs, TheConfirmationDeletesOrGoesBack) {
    for (const std::uint16_t back : {kB, kA}) {
        OpenDialog(0x0005);
        Update(kDown);
        Update(kDown);
        Update(kA);
        Update();
        Update();
        Update();
        Update();
        mCues.Take();
        ASSERT_EQ(gContinueDialog.confirm.state, 2);
        EXPECT_EQ(gContinueDialog.confirmCursor, 1) << "on the safe option";
        EXPECT_EQ(gContinueDialog.focus, 1);
        Update(back);
        EXPECT_EQ(gContinueDialog.phase, CONTINUE_MAIN);
        EXPECT_EQ(gContinueDialog.focus, 0);
        EXPECT_EQ(mCues.Take(), (std::vector<std::int32_t>{3, 168}));
        Update();
        Update();
        EXPECT_EQ(gContinueDialog.confirm.state, 0);
        EXPECT_EQ(gContinueDialog.confirm.offsetX, 640);
        EXPECT_EQ(ContinueDialog_GetAnswer(), -1);
    }
    OpenDialog(0x0005);
    Update(kDown);
    Update(kDown);
    Update(kA);
    for (int i = 0; i < 5; ++i) {
        Update();
    }
    Update(kUp);
    Update(kA);
    EXPECT_EQ(ContinueDialog_GetAnswer(), 0);
    EXPECT_EQ(mCues.Take().back(), 67);
}

TEST_F(MenuDialogs, WithoutAStoredContinueTheDialogStaysShut) {
    OpenDialog(MAIN_MENU_NO_CONTINUE);
    EXPECT_EQ(ContinueDialog_IsInUse(), 0);
    EXPECT_EQ(ContinueDialog_GetAnswer(), -1);
    EXPECT_TRUE(mCues.Take().empty());
}

// Frame counts of 0 from the data would divide by zero: the motion ends at once.
TEST_F(MenuDialogs, AWindowMotionOfNoFramesEndsAtOnce) {
    gContinueOpeningFrames = 0;
    std::uint16_t mode = 0x0005;
    std::memcpy(mResult.continueHeader, &mode, 2);
    ContinueDialog_Setup(mResult.continueHeader);
    ContinueDialog_Open();
    Update();
    EXPECT_EQ(gContinueDialog.main.state, 2);
    EXPECT_EQ(gContinueDialog.main.offsetY, 0);
}

// A textured rectangle of the list (the fills without texture steps left out): its corners in whole
// pixels, the lower right one exclusive, its texture origin and steps.
struct TexRect {
    int x0, y0, x1, y1, s, t, dsdx, dtdy;
    bool operator==(const TexRect&) const = default;
};
void PrintTo(const TexRect& r, std::ostream* out) {
    *out << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ") st " << r.s << "," << r.t
         << " d " << r.dsdx << "," << r.dtdy;
}
std::vector<TexRect> TexRects(const std::vector<DisplayCommand>& list) {
    std::vector<TexRect> out;
    for (std::size_t i = 0; i + 2 < list.size(); ++i) {
        const DisplayCommand& c = list[i];
        const std::uint64_t steps = list[i + 2].w1;
        if ((c.w0 >> 24) == 0xE4 && steps != 0) {
            const std::uint64_t st = list[i + 1].w1;
            out.push_back({static_cast<int>((c.w1 >> 14) & 0x3FF), static_cast<int>((c.w1 >> 2) & 0x3FF),
                           static_cast<int>((c.w0 >> 14) & 0x3FF), static_cast<int>((c.w0 >> 2) & 0x3FF),
                           static_cast<std::int16_t>(st >> 16), static_cast<std::int16_t>(st),
                           static_cast<std::int16_t>(steps >> 16), static_cast<std::int16_t>(steps)});
        }
    }
    return out;
}

// The eight pieces of an outline of w x h at (x, y) from corner pieces m x f side by side: corners
// 1:1, edges repeating the first column (top, bottom) or row (sides) of a piece, no middle.
std::vector<TexRect> Outline(int x, int y, int w, int h, int m, int f) {
    const auto piece = [m](int k) { return k * m * 32; };
    const int r = x + w, b = y + h;
    return {{x, y, x + m, y + f, piece(0), 0, 1024, 1024}, {x + m, y, r - m, y + f, piece(1), 0, 0, 1024},
            {r - m, y, r, y + f, piece(1), 0, 1024, 1024}, {x, y + f, x + m, b - f, piece(2), 0, 1024, 0},
            {x, b - f, x + m, b, piece(2), 0, 1024, 1024}, {x + m, b - f, r - m, b, piece(3), 0, 0, 1024},
            {r - m, b - f, r, b, piece(3), 0, 1024, 1024}, {r - m, y + f, r, b - f, piece(3), 0, 1024, 0}};
}

// Each open window gets its outline from 81/1 (pieces 8 x 8 of a 32 x 8 image) and the main
// window its two inner boxes from 81/0 (pieces 4 x 6 of a 16 x 6 image); no shadow image, no texts.
TEST_F(MenuDialogs, TheWindowsAndBoxesAreOutlinedFromCornerPieces) {
    FrameList frame; // before the groups: it takes the heap over
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    Assets_Init(0);
    ASSERT_TRUE(InstallImageGroup(81, {MakeImage(16, 6, 0, 2), MakeImage(32, 8, 0, 2)}));
    OpenDialog(0x0005);
    const DisplayCommand* mark = gDlCursor;
    ContinueDialog_Draw();
    std::vector<TexRect> expected = Outline(116, 75, 407, 321, 8, 8);
    for (const TexRect& r : Outline(170, 111, 300, 97, 4, 6)) {
        expected.push_back(r);
    }
    for (const TexRect& r : Outline(170, 247, 300, 82, 4, 6)) {
        expected.push_back(r);
    }
    EXPECT_EQ(TexRects(DisplayListReader::Run(mark, gDlCursor)), expected);

    Update(kDown);
    Update(kDown);
    Update(kA);
    for (int i = 0; i < 6; ++i) {
        Update();
    }
    ASSERT_EQ(gContinueDialog.confirm.state, 2);
    mark = gDlCursor;
    ContinueDialog_Draw();
    const std::vector<DisplayCommand> drawn = DisplayListReader::Run(mark, gDlCursor);
    const std::vector<TexRect> rects = TexRects(drawn);
    const std::vector<TexRect> confirm = Outline(116, 173, 407, 134, 8, 8);
    ASSERT_GE(rects.size(), confirm.size());
    EXPECT_EQ(std::vector<TexRect>(rects.end() - 8, rects.end()), confirm);
    bool tinted = false;
    for (const DisplayCommand& c : drawn) {
        tinted = tinted || c == DisplayCommand{0xFB000000u, 0xDC9696FFu};
    }
    EXPECT_TRUE(tinted) << "the confirmation's frame in its own colour";
}

// The message window leaves downwards while the continue dialog is in use; "MSG1" describes the
// item under the figure in state 1 only; the choice's options follow the level and the values.
TEST_F(MenuDialogs, TheDialogTreesNodesFollowTheirState) {
    TestArena arena(0x2000);
    const auto name = [](const char* n) { return UI_NAME(n[0], n[1], n[2], n[3]); };
    UiNode* messageRoot = UiNode_CreateRoot(arena.Get(), nullptr);
    messageRoot->y = 7;
    const UiImageRef none[4] = {};
    UiNode* window = UiNode_CreateBox(arena.Get(), nullptr, name("MWIN"), 100, 380, 200, 100, 10, 10, 180, 80,
                                      none, 0, 0, 0);
    UiNode_AddChild(messageRoot, window);
    UiNode* description =
        UiNode_CreateText(arena.Get(), nullptr, name("MSG1"), 0, 0, 10, 10, 8, 0, 0, 0, 0, 23, 0);
    UiNode_AddChild(window, description);
    UiNode* playersRoot = UiNode_CreateRoot(arena.Get(), nullptr);
    const auto text = [&](const char* n) {
        UiNode* node = UiNode_CreateText(arena.Get(), nullptr, name(n), 0, 0, 10, 10, 8, 0x11223344u,
                                         0x55667788u, 0, 0, 23, 0);
        UiNode_AddChild(playersRoot, node);
        return node;
    };
    UiNode* one = text("1p1p");
    UiNode* two = text("2p2p");
    UiNode* strong = text("tuyo");
    UiNode* frame2 = text("slf1");
    MainMenu_BindDialogNodes(messageRoot, playersRoot);
    MenuWindow_Init(window);
    const auto draw = [](UiNode* node) {
        node->callback(UI_EVENT_DRAW, node);
        return (node->flags & UI_NODE_SHOWN) != 0;
    };

    FillMenuSpots();
    Scene_InitRoots();
    MenuFigure_Setup(3, 0);
    gMainMenuItems[3].bytes[2] = 0x01;
    gMainMenuItems[3].bytes[3] = 0x02;
    EXPECT_TRUE(draw(description));
    EXPECT_EQ(reinterpret_cast<const UiTextNode*>(description)->index, 0x0102);
    MenuWindow_SetState(MENU_WINDOW_OPENING);
    EXPECT_FALSE(draw(description));

    gContinueDialog.enabled = 1;
    gContinueDialog.phase = CONTINUE_OPENING;
    for (int f = 0; f < 9; ++f) {
        draw(messageRoot);
    }
    EXPECT_EQ(messageRoot->y, 7 + 432);
    draw(messageRoot);
    EXPECT_EQ(messageRoot->y, 7 + 480) << "432 and more jump to 480";

    gMainMenu.subChoiceLevel = 1;
    mResult.players = 0;
    EXPECT_TRUE(draw(one));
    EXPECT_EQ(reinterpret_cast<const UiTextNode*>(one)->colour1[2], 0) << "the highlight";
    EXPECT_TRUE(draw(two));
    EXPECT_EQ(reinterpret_cast<const UiTextNode*>(two)->colour1[0], 128) << "no second controller: grey";
    EXPECT_FALSE(draw(strong));
    EXPECT_FALSE(draw(frame2));
    gMainMenu.subChoiceLevel = 2;
    mResult.difficulty = 1;
    EXPECT_FALSE(draw(one));
    EXPECT_TRUE(draw(strong));
    EXPECT_EQ(reinterpret_cast<const UiTextNode*>(strong)->colour1[0], 0x11)
        << "its own colour off the cursor";
    EXPECT_TRUE(draw(frame2));
    std::memset(gMainMenuItems, 0, sizeof gMainMenuItems);
    Scene_InitRoots();
}

} // namespace
} // namespace KorvaneTest
