// The hub's bound nodes over a tree of the test's own: the name and description texts follow the
// current item, the name window widens from the name's place, and a node of the wrong kind is
// left alone.

#include "game/fragments/mode_select/ModeSelect.h"

#include "../../GameFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace KorvaneTest {
namespace {

// Nodes are added to a tree, bound to the screen by name with ModeSelect_BindNodes, then filled by
// ModeSelect_SetTexts from the item of the current slot. The fixture wires item 0 to slot 0 by
// hand, so no item table is read. Binding has to follow the adding of nodes, and SetTexts works on
// what was bound.
uint32_t NodeTag(const char* n) { return UI_NAME(n[0], n[1], n[2], n[3]); }

class ModeSelectNodes : public ::testing::Test {
  protected:
    ModeSelectNodes() {
        mScreen->tree = UiNode_CreateRoot(mArena.Get(), nullptr);
        mScreen->items[0].nameText = 5;
        mScreen->items[0].descriptionText = 7;
        mScreen->nav.slots[0].item = &mScreen->items[0];
        mScreen->nav.current = &mScreen->nav.slots[0];
    }
    UiTextNode* AddText(const char* name, int16_t x) {
        UiNode* node = UiNode_CreateText(mArena.Get(), nullptr, NodeTag(name), x, 0, 100, 20, 8, 0, 0, 0, 0, 1, 1);
        UiNode_AddChild(mScreen->tree, node);
        // The cast holds because the node was created as a text node just above.
        return reinterpret_cast<UiTextNode*>(node);
    }
    UiNode* AddGroup(const char* name, int16_t x) {
        UiNode* node = UiNode_CreateGroup(mArena.Get(), nullptr, NodeTag(name), x, 0, 4, 20);
        UiNode_AddChild(mScreen->tree, node);
        return node;
    }

    TestArena mArena{0x2000};
    std::unique_ptr<ModeSelectScreen> mScreen = std::make_unique<ModeSelectScreen>();
};

TEST_F(ModeSelectNodes, TextsFollowTheCurrentItemAndTheNameWindowWidens) {
    UiTextNode* description = AddText("slif", 0);
    UiTextNode* name = AddText("name", 40);
    UiNode* window = AddGroup("n_wi", 10);
    ModeSelect_BindNodes(mScreen.get());
    ModeSelect_SetTexts(mScreen.get());
    EXPECT_EQ(description->group, 28);
    EXPECT_EQ(description->index, 7);
    EXPECT_EQ(name->group, 28);
    EXPECT_EQ(name->index, 5);
    // No message loaded: the name measures nothing.
    EXPECT_EQ(window->width, 40 - 10 + 26);

    mScreen->items[1].nameText = 9;
    mScreen->items[1].descriptionText = 11;
    mScreen->nav.slots[1].item = &mScreen->items[1];
    // Changing the current slot is enough: the nodes stay bound, so there is no second bind.
    mScreen->nav.current = &mScreen->nav.slots[1];
    ModeSelect_SetTexts(mScreen.get());
    EXPECT_EQ(description->index, 11);
    EXPECT_EQ(name->index, 9);
}

TEST_F(ModeSelectNodes, NodesOfAnotherKindOrNoCurrentItemChangeNothing) {
    // The right name on a group node: binding checks the kind too and leaves descriptionNode null.
    UiNode* notText = AddGroup("slif", 0);
    UiTextNode* name = AddText("name", 40);
    UiNode* window = AddGroup("n_wi", 10);
    ModeSelect_BindNodes(mScreen.get());
    EXPECT_EQ(mScreen->descriptionNode, nullptr);
    ModeSelect_SetTexts(mScreen.get());
    EXPECT_EQ(notText->width, 4);

    mScreen->nav.current = nullptr;
    // Neither value is what item 0 would give (index 5, width 56), so any write by the next call
    // would show.
    name->index = 1;
    window->width = 4;
    ModeSelect_SetTexts(mScreen.get());
    EXPECT_EQ(name->index, 1);
    EXPECT_EQ(window->width, 4);
}

} // namespace
} // namespace KorvaneTest
