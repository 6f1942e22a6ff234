// The main menu's tables and records on their own: entry codes to start items, selected items to
// result codes, the item records' big-endian fields, and the nodes of the frame tree (the picture
// that slides away, the eyes' blinking, the hidden brows).

#include "game/fragments/main_menu/MainMenu.h"

#include "../../GameFixtures.h"

#include "game/graphics/UiNodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

namespace KorvaneTest {
namespace {

class MainMenuTest : public ::testing::Test {
  protected:
    MainMenuTest() { MainMenu_ResetForTests(); }
    ~MainMenuTest() override {
        MainMenu_ResetForTests();
        std::memset(gMainMenuItems, 0, sizeof gMainMenuItems);
    }
};

TEST_F(MainMenuTest, EntryCodesGiveTheStartItemAndOnlyCodeZeroRunsTheCheckScreen) {
    const std::int32_t items[] = {-1, 0, 1, 2, 3, 4, 5, 1, -1, -1};
    for (std::uint32_t code = 0; code < 10; ++code) {
        std::int32_t check = -7;
        EXPECT_EQ(MainMenu_EntryItem(code, &check), items[code]) << code;
        EXPECT_EQ(check, code == 0 ? 1 : 0) << code;
    }
    EXPECT_EQ(MainMenu_EntryItem(0xFFFFFFFFu, nullptr), -1);
}

TEST_F(MainMenuTest, TheSelectedItemGivesTheResultCode) {
    struct Case {
        std::int32_t item, continueChosen;
        std::uint32_t code;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 7}, {2, 0, 3},  {3, 0, 4},
                          {4, 0, 5}, {5, 0, 6}, {5, 1, 6}, {-1, 0, 0}, {6, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MainMenu_ResultCode(c.item, c.continueChosen), c.code) << c.item << "/" << c.continueChosen;
    }
}

TEST_F(MainMenuTest, ItemFieldsAreReadBigEndian) {
    gMainMenuItems[3].bytes[0] = 0x01;
    gMainMenuItems[3].bytes[1] = 0x02;
    gMainMenuItems[3].bytes[50] = 0xAB;
    gMainMenuItems[3].bytes[51] = 0xCD;
    EXPECT_EQ(MainMenuItem_Read16(3, 0), 0x0102);
    EXPECT_EQ(MainMenuItem_Read16(3, 50), 0xABCD);
    EXPECT_EQ(MainMenuItem_Read16(3, 51), 0) << "past the record";
    EXPECT_EQ(MainMenuItem_Read16(6, 0), 0);
    EXPECT_EQ(MainMenuItem_HasBurst(3), 0);
    gMainMenuItems[3].bytes[5] = 1;
    EXPECT_EQ(MainMenuItem_HasBurst(3), 1);
    EXPECT_EQ(MainMenuItem_HasBurst(-1), 0);
}

class FrameNodes : public MainMenuTest {
  protected:
    UiNode* Image(const char* name, std::int16_t x) {
        UiNode* node = UiNode_CreateImage(mArena.Get(), nullptr, UI_NAME(name[0], name[1], name[2], name[3]),
                                          x, 0, 16, 16, 14, 0, 0, 0, 0, 0);
        node->flags |= UI_NODE_SHOWN;
        return node;
    }
    static void Bind(UiNode* node, UiNodeCallback callback, std::uint64_t value) {
        UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback), value);
    }
    static void Draw(UiNode* node) { node->callback(UI_EVENT_DRAW, node); }
    static bool Shown(const UiNode* node) { return (node->flags & UI_NODE_SHOWN) != 0; }

    TestArena mArena{0x1000};
};

// Once the continue dialog opened the picture slides right by 64 a frame; from 576 it jumps to
// 640, where it is hidden.
TEST_F(FrameNodes, ThePictureSlidesAwayOnceTheDialogOpened) {
    UiNode* picture = Image("maik", 30);
    Bind(picture, MainMenu_OnPictureNode, 0);
    EXPECT_EQ(reinterpret_cast<UiImageNode*>(picture)->combine, 0x21);
    Draw(picture);
    EXPECT_EQ(picture->x, 30);
    EXPECT_TRUE(Shown(picture));
    gMainMenuScene.dialogOpened = 1;
    for (int frame = 1; frame <= 9; ++frame) {
        Draw(picture);
        EXPECT_EQ(picture->x, 30 + 64 * frame) << frame;
        EXPECT_TRUE(Shown(picture));
    }
    Draw(picture);
    EXPECT_EQ(picture->x, 30 + 640);
    EXPECT_FALSE(Shown(picture));
    Draw(picture);
    EXPECT_EQ(picture->x, 30 + 640) << "it stays there";
}

// The eyes start on sequence A, which holds on its end; at the end a random one of the four takes
// over. The brows are hidden and have no animation.
TEST_F(FrameNodes, TheEyesBlinkInRandomSequencesAndTheBrowsAreHidden) {
    UiNode* eyes = Image("EYES", 0);
    UiNode* brows = Image("MAYU", 0);
    Bind(eyes, MainMenu_OnEyesNode, 0);
    Bind(brows, MainMenu_OnEyesNode, 1);
    EXPECT_FALSE(Shown(brows));
    EXPECT_EQ(reinterpret_cast<UiImageNode*>(brows)->anim, nullptr);
    EXPECT_EQ(reinterpret_cast<UiImageNode*>(brows)->combine, 0x21);
    auto* state = reinterpret_cast<UiImageNode*>(eyes)->anim;
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->sequence, &gMainMenuBlinks[0]);

    std::set<const UiImageAnimSequence*> seen;
    for (int frame = 0; frame < 4000; ++frame) {
        Draw(eyes);
        UiImageAnim_Step(state);
        seen.insert(state->sequence);
    }
    EXPECT_EQ(seen.size(), 4u) << "every sequence comes up";

    const int lengths[4] = {66, 48, 86, 123};
    for (int s = 0; s < 4; ++s) {
        int frames = 0;
        for (int e = 0; e < gMainMenuBlinks[s].count; ++e) {
            frames += gMainMenuBlinks[s].entries[e].duration;
        }
        EXPECT_EQ(frames, lengths[s]) << s;
        EXPECT_EQ(gMainMenuBlinks[s].flags & 1, 1) << "holds at its end";
    }
}

} // namespace
} // namespace KorvaneTest
