// UI trees built from synthetic layout command streams: the tree's shape, what a null or full arena
// and a walk past the node stack do, finding nodes, drawing positions through callbacks, image
// animations and the type check's line limit.

#include "game/graphics/UiNodes.h"
#include "../DisplayListReader.h"
#include "../GameFixtures.h"

#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A layout stream written command by command, big-endian.
class Layout {
  public:
    // Starts a zero-filled command of the given size and notes where it begins. Be16 and Be32
    // count their offsets from that start, so the writes that follow land in the newest command,
    // and fields nobody writes stay zero.
    Layout& Code(std::uint16_t code, std::size_t size) {
        mStart = mBytes.size();
        mBytes.resize(mBytes.size() + size, 0);
        return Be16(0, code);
    }
    Layout& End() { return Code(0, 4); }
    Layout& Descend() { return Code(1, 4); }
    Layout& Ascend() { return Code(2, 4); }
    Layout& Root() { return Code(15, 16); }
    Layout& Node(std::uint16_t code, std::size_t size, std::uint32_t name, std::int16_t x, std::int16_t y,
                 std::int16_t w = 10, std::int16_t h = 10) {
        // The casts to unsigned keep the two's complement bits, so a negative coordinate reaches
        // the stream as a signed halfword. Name, position and size fill bytes 4 to 15, where a
        // group command ends; longer commands add their own fields from byte 16 on.
        Code(code, size)
            .Be32(4, name)
            .Be16(8, static_cast<std::uint16_t>(x))
            .Be16(10, static_cast<std::uint16_t>(y));
        return Be16(12, static_cast<std::uint16_t>(w)).Be16(14, static_cast<std::uint16_t>(h));
    }
    // Inner rectangle (2, 3) 20 x 10, no frame images.
    Layout& Box(std::uint32_t name, std::uint32_t fill1, std::uint32_t fill2, std::int16_t innerW = 20) {
        // The inner width is a parameter because 0 is a case of its own: such a box draws neither
        // its inside nor its frame.
        Node(17, 52, name, 100, 50, 40, 30)
            .Be16(16, 2)
            .Be16(18, 3)
            .Be16(20, static_cast<std::uint16_t>(innerW));
        return Be16(22, 10).Be32(40, fill1).Be32(44, fill2).Be32(48, 0x10203040u);
    }
    Layout& Group(std::uint32_t name, std::int16_t x = 0, std::int16_t y = 0) {
        return Node(16, 16, name, x, y);
    }
    Layout& Image(std::uint32_t name, std::uint8_t flags = 0) {
        Node(18, 24, name, 1, 2).Be16(16, 3).Be16(18, 4);
        // A single byte has no byte order, so it goes straight into the vector, at the same
        // command-relative offset that Be16 would use.
        mBytes[mStart + 20] = flags;
        return *this;
    }
    Layout& Text(std::uint32_t name, std::uint32_t font, std::uint8_t align = 0) {
        Node(19, 36, name, 5, 6)
            .Be32(16, font)
            .Be32(20, 0x11223344)
            .Be32(24, 0x55667788)
            .Be16(32, 9)
            .Be16(34, 2);
        mBytes[mStart + 28] = align;
        mBytes[mStart + 29] = 3;
        return *this;
    }
    Layout& Be16(std::size_t at, std::uint16_t v) {
        mBytes[mStart + at] = static_cast<std::uint8_t>(v >> 8);
        mBytes[mStart + at + 1] = static_cast<std::uint8_t>(v);
        return *this;
    }
    Layout& Be32(std::size_t at, std::uint32_t v) {
        return Be16(at, static_cast<std::uint16_t>(v >> 16)).Be16(at + 2, static_cast<std::uint16_t>(v));
    }
    // Points into mBytes, so the result holds only while this Layout lives and no further command
    // is added: a growing vector may move its bytes. Finish the chain of commands first.
    const void* Data() const { return mBytes.data(); }

  private:
    Bytes mBytes;
    std::size_t mStart = 0;
};

constexpr std::uint32_t kMenu = UI_NAME('M', 'E', 'N', 'U');
constexpr std::uint32_t kItem = UI_NAME('I', 'T', 'E', 'M');
constexpr std::uint32_t kName = UI_NAME('N', 'A', 'M', 'E');
constexpr std::uint32_t kIcon = UI_NAME('I', 'C', 'O', 'N');

// Siblings form a ring in which the last child's next leads back to the first. The loop therefore
// stops on returning to the first child, not on a null; a node without children gives an empty
// list.
std::vector<std::uint32_t> Children(const UiNode* node) {
    std::vector<std::uint32_t> names;
    const UiNode* first = node->firstChild;
    for (const UiNode* c = first; c != nullptr; c = c->next != first ? c->next : nullptr) {
        names.push_back(c->name);
    }
    return names;
}

// Gives each test its own 4096-byte buffer with the arena's header at the front, which is why
// arena() can simply reinterpret the buffer's start. Nodes live inside that buffer and die with
// the fixture, so no test frees them.
class UiNodes : public ::testing::Test {
  protected:
    // The buffer's default initialiser runs before this body, so data() and size() already
    // describe the full 4096 bytes here.
    UiNodes() { Arena_Init(mBuffer.data(), static_cast<std::uint32_t>(mBuffer.size())); }
    ~UiNodes() override { UiNode_ResetForTests(); }

    Arena* arena() { return reinterpret_cast<Arena*>(mBuffer.data()); }

    std::vector<std::uint8_t> mBuffer = std::vector<std::uint8_t>(4096);
};

TEST_F(UiNodes, AGroupWithATextChild) {
    Layout l;
    l.Group(kMenu, 3, 4).Descend().Text(kName, 3, 0x25).Image(kIcon, 1).Ascend().Group(kItem).End();
    UiNode* root = UiNode_BuildTree(arena(), l.Data());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, kMenu);
    EXPECT_EQ(root->type, UI_NODE_GROUP);
    EXPECT_EQ(root->flags, UI_NODE_ACTIVE | UI_NODE_SHOWN);
    EXPECT_EQ(Children(root), (std::vector<std::uint32_t>{kName, kIcon}));
    // The cast relies on the common node being the first part of a text or image node. Check the
    // type or build the stream to match before reading the longer layout.
    const auto* text = reinterpret_cast<const UiTextNode*>(root->firstChild);
    // The stored id is a bit, 1 << (number - 1), so font number 3 becomes 4.
    EXPECT_EQ(text->fontId, 4); // font number 3
    EXPECT_EQ(text->lineHeight, 18);
    // The command holds 0x25 in byte 28 and 3 in byte 29; the node ends up with 3 in the high
    // digit and 5 in the low one.
    EXPECT_EQ(text->align, 0x35);
    // Colours are kept as bytes in stream order: 0x11223344 gives 0x11 first, whatever the host's
    // byte order.
    EXPECT_EQ(text->colour1[0], 0x11);
    EXPECT_EQ(text->colour2[3], 0x88);
    EXPECT_EQ(text->group, 9);
    EXPECT_EQ(text->index, 2);
    const auto* image = reinterpret_cast<const UiImageNode*>(root->firstChild->next);
    EXPECT_EQ(image->node.mirror, 2); // the command's bit 0 flips
    EXPECT_EQ(image->combine, 1);
    EXPECT_EQ(image->prim[3], 255);
    EXPECT_EQ(image->env[0], 0);
    // The image is allocated right after a text node, so this shows that the arena pads to 8 bytes
    // between nodes of different sizes.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image) % 8, 0u);
    // The second group at depth 0 is made but linked nowhere.
    EXPECT_EQ(root->next, root);
    EXPECT_EQ(UiNode_Find(root, kIcon), &image->node);
    EXPECT_EQ(UiNode_FindByName(root, kItem), nullptr);
}

TEST_F(UiNodes, BoxesFillFlatTranslucentOrShadedAndSetTheirFrameColour) {
    const DisplayCommand kFlat{0xCC000011u, 0}, kTranslucent{0xCC000012u, 0}, kFrame{0xCC000013u, 0};
    const DisplayCommand end{0xDF000000u, 0};
    for (auto [list, mark] :
         {std::pair{gUiFillModeList, kFlat}, std::pair{gUiTranslucentRectList, kTranslucent},
          std::pair{gUiFrameSetupList, kFrame}}) {
        // Each shared setup list is cut down to a marker command and an end. When the drawn list
        // is run, a marker in the output shows that the box called that setup.
        list[0] = mark;
        list[1] = end;
    }
    struct Case {
        std::uint32_t fill1, fill2;
        std::int16_t innerW;
        bool flat, translucent;
        std::uint64_t frameColour;
    };
    // Rows 2 and 3 differ just in the alpha of colour 1: 0x80 makes the box translucent, 0xFF with
    // two different hues makes it shaded. Row 1 has the same red twice, so it is flat although
    // colour 2's alpha is 0x10. A frameColour of 0 means that no frame is expected.
    const Case cases[] = {
        {0xFF0000FFu, 0xFF000010u, 20, true, false, 0x10203040u}, // opaque: colour 2 becomes opaque too
        {0xFF000080u, 0x00FF00FFu, 20, false, true, 0x10203040u},
        {0xFF0000FFu, 0x00FF00FFu, 20, false, false, 0xFFFFFFFFu}, // shaded: the frame in white
        {0xFF0000FFu, 0xFF0000FFu, 0, false, false, 0},            // no inside: nothing at all
    };
    KorvaneTest::FrameList frame;
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    for (const Case& c : cases) {
        Layout l;
        // Root leaves its position at zero, so the box lies at its own 100, 50 on the screen.
        l.Root().Descend().Box(kMenu, c.fill1, c.fill2, c.innerW).End();
        Arena_Reset(arena());
        UiNode* root = UiNode_BuildTree(arena(), l.Data());
        // Taken after the tree is built and just before drawing, so the run covers this box's
        // commands and not those of the case before.
        DisplayCommand* mark = gDlCursor;
        UiNode_Draw(root);
        const std::vector<DisplayCommand> list = KorvaneTest::DisplayListReader::Run(mark, gDlCursor);
        const auto has = [&](const DisplayCommand& command) {
            for (const DisplayCommand& d : list) {
                if (d == command) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_EQ(has(kFlat), c.flat) << std::hex << c.fill1;
        EXPECT_EQ(has(kTranslucent), c.translucent) << std::hex << c.fill1;
        if (c.flat) {
            // Opaque red in 5551 form is 0xF801; the multiplication repeats it in both halves of
            // the fill colour word, giving 0xF801F801.
            const std::uint64_t red = (31u << 11) | 1u;
            EXPECT_TRUE(has(DisplayCommand{0xF7000000u, red * 0x10001u}));
            // The inside starts at 100 + 2 = 102 and 50 + 3 = 53. Corners are inclusive, so it
            // ends at 102 + 20 - 1 = 121 and 53 + 10 - 1 = 62, each with two fraction bits.
            EXPECT_TRUE(
                has(DisplayCommand{0xF6000000u | (121u << 14) | (62u << 2), (102u << 14) | (53u << 2)}));
        }
        EXPECT_EQ(has(kFrame), c.frameColour != 0);
        if (c.frameColour != 0) {
            EXPECT_TRUE(has(DisplayCommand{0xFB000000u, c.frameColour})) << std::hex << c.fill1;
        }
    }
    // The lists are global and outlive this test, so the markers give way to a bare end; otherwise
    // boxes drawn later in the same program would still emit them.
    gUiFillModeList[0] = gUiTranslucentRectList[0] = gUiFrameSetupList[0] = end;
}

TEST_F(UiNodes, TextFontFieldsAndLineHeights) {
    struct Case {
        std::uint32_t field;
        int font;
        int lineHeight;
    };
    // Numbers 5 and 6 give the bits 16 and 32. The top bit of the field is ignored, so 0x80000002
    // is font 2, while 0, 17 and 0x0100 name no font and leave both id and line height at 0.
    for (const Case c : {Case{1, 1, 12}, Case{2, 2, 14}, Case{5, 16, 26}, Case{6, 32, 34}, Case{0, 0, 0},
                         Case{0x80000002u, 2, 14}, Case{0x0100, 0, 0}, Case{17, 0, 0}}) {
        Layout l;
        l.Text(kName, c.field).End();
        Arena_Reset(arena());
        const auto* text = reinterpret_cast<const UiTextNode*>(UiNode_BuildTree(arena(), l.Data()));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->fontId, c.font) << c.field;
        EXPECT_EQ(text->lineHeight, c.lineHeight) << c.field;
    }
}

TEST_F(UiNodes, WalksThatLeaveTheTreeEnd) {
    // Two roots: the first is the result. An unknown code ends the walk.
    Layout roots;
    // The item after the descend must not end up under the first root, and the menu group behind
    // the unknown code 7 must not be built into the result.
    roots.Root().Root().Descend().Group(kItem).Code(7, 4).Group(kMenu).End();
    UiNode* root = UiNode_BuildTree(arena(), roots.Data());
    ASSERT_NE(root, nullptr);
    // The stream carries no name for a root command, so this name comes from the builder.
    EXPECT_EQ(root->name, UI_NAME('R', 'O', 'O', 'T'));
    EXPECT_TRUE(Children(root).empty());

    // An ascend above the root stops the walk before the group behind it.
    Layout above;
    // If the second ascend merely stayed at depth 0, the descend behind it would add NAME as
    // another child of the menu. The walk has to end there.
    above.Group(kMenu).Descend().Group(kItem).Ascend().Ascend().Descend().Group(kName).End();
    root = UiNode_BuildTree(arena(), above.Data());
    EXPECT_EQ(Children(root), (std::vector<std::uint32_t>{kItem}));

    // Descending past the node stack stops as well.
    Layout deep;
    deep.Group(kMenu);
    // Asks for 41 levels. At 56 bytes a group they would fit into the arena, trees above included,
    // so the depth limit is what ends this walk and not a lack of room.
    for (int i = 0; i < 40; ++i) {
        deep.Descend().Group(kItem);
    }
    deep.End();
    root = UiNode_BuildTree(arena(), deep.Data());
    int depth = 0;
    for (const UiNode* n = root; n != nullptr; n = n->firstChild) {
        ++depth;
    }
    EXPECT_EQ(depth, UI_LAYOUT_MAX_DEPTH);
}

TEST_F(UiNodes, ANullOrFullArenaSkipsNodesAndKeepsWalking) {
    Layout l;
    // ICON sits below NAME, the group that will not fit. It must vanish with its parent instead of
    // sliding under ITEM, the last group that was built.
    l.Group(kMenu).Descend().Group(kItem).Group(kName).Descend().Group(kIcon).End();
    EXPECT_EQ(UiNode_BuildTree(nullptr, l.Data()), nullptr);
    // Room for the header and two groups: the third and its child find no room or no parent.
    Arena_Init(mBuffer.data(), 32 + 2 * 56 + 8);
    // The arena now holds 152 bytes; after the header and two groups 8 are left, too few for
    // another group.
    UiNode* root = UiNode_BuildTree(arena(), l.Data());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Children(root), (std::vector<std::uint32_t>{kItem}));
    EXPECT_EQ(root->firstChild->firstChild, nullptr);
}

// One entry for each call, in order: the node's name, then the event and the drawing position x, y
// at that moment.
struct Seen {
    std::vector<std::pair<std::uint32_t, std::vector<int>>> calls;
};
// The callback gets no context argument, so the recorder is reached through this pointer. It must
// be set before a callback is bound, because binding already calls it.
Seen* sSeen = nullptr;

void Record(std::int32_t event, UiNode* node) {
    std::int32_t pos[2];
    UiNode_GetDrawPos(pos);
    sSeen->calls.push_back({node->name, {event, pos[0], pos[1]}});
}

TEST_F(UiNodes, CallbacksSeeTheirParentsPositions) {
    Seen seen;
    sSeen = &seen;
    Layout l;
    l.Group(kMenu, 100, 50)
        .Descend()
        .Group(kItem, 10, 20)
        .Descend()
        .Group(kName, 1, 1)
        .Ascend()
        .Group(kIcon, 5, 5)
        .End();
    UiNode* root = UiNode_BuildTree(arena(), l.Data());
    for (std::uint32_t name : {kMenu, kItem, kName, kIcon}) {
        // The callback travels as an integer address, with a value stored beside it; here each
        // node's own name serves as that value.
        UiNode_SetCallback(UiNode_Find(root, name), reinterpret_cast<std::uintptr_t>(&Record), name);
    }
    EXPECT_EQ(seen.calls.size(), 4u); // each bound with event 0
    // No draw is under way while binding, so the position reads 0, 0.
    EXPECT_EQ(seen.calls[0].second, (std::vector<int>{0, 0, 0}));
    seen.calls.clear();
    UiNode_Draw(root);
    // Parents come before children, and each callback sees the sum of its ancestors' positions
    // without its own: NAME gets 100 + 10, 50 + 20. ICON is back at 100, 50, so the position is
    // restored after ITEM's subtree.
    const std::vector<std::pair<std::uint32_t, std::vector<int>>> expected = {
        {kMenu, {1, 0, 0}}, {kItem, {1, 100, 50}}, {kName, {1, 110, 70}}, {kIcon, {1, 100, 50}}};
    EXPECT_EQ(seen.calls, expected);
    // Starting from 7 proves that the zeros are written by the call and not left over.
    std::int32_t pos[2] = {7, 7};
    UiNode_GetDrawPos(pos);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 0);

    // An inactive node is skipped with its subtree; a null address clears the callback.
    seen.calls.clear();
    UiNode_Find(root, kItem)->flags &= ~UI_NODE_ACTIVE;
    UiNode_SetCallback(UiNode_Find(root, kIcon), 0, 9);
    UiNode_Draw(root);
    EXPECT_EQ(seen.calls.size(), 1u);
    // The value is stored even when the address is null.
    EXPECT_EQ(UiNode_Find(root, kIcon)->value, 9u);
    sSeen = nullptr;
}

TEST_F(UiNodes, ImageAnimationsLoopOrHold) {
    // Each entry is a duration in steps and a frame: 7 for three steps, then 8 for two.
    const UiImageAnimEntry entries[] = {{3, 7}, {2, 8}};
    struct Case {
        std::uint8_t flags;
        std::vector<int> frames;
    };
    // With flag 0 the sixth step starts over at 7; with flag 1 it stays on 8, and just that
    // sequence reports its end.
    const Case cases[] = {{0, {7, 7, 7, 8, 8, 7, 7}}, {1, {7, 7, 7, 8, 8, 8, 8}}};
    for (const Case& c : cases) {
        const UiImageAnimSequence sequence{c.flags, 2, entries};
        Layout l;
        l.Image(kIcon).End();
        Arena_Reset(arena());
        UiNode* node = UiNode_BuildTree(arena(), l.Data());
        // Left uninitialised on purpose of the order below: attaching prepares it, and stepping
        // before that would read indeterminate fields.
        UiImageAnim anim;
        UiNode_AttachImageAnim(node, &anim);
        EXPECT_EQ(UiImageAnim_Step(&anim), -2); // no sequence yet
        UiNode_SetImageAnim(node, &sequence);
        std::vector<int> frames;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            frames.push_back(UiImageAnim_Step(&anim));
        }
        EXPECT_EQ(frames, c.frames) << int{c.flags};
        EXPECT_EQ(UiImageAnim_IsAtEnd(node), c.flags == 1 ? 1 : 0);
        // Switching the animation off gives the same -2 as having no sequence, though the sequence
        // is still set.
        anim.enabled = 0;
        EXPECT_EQ(UiImageAnim_Step(&anim), -2);
    }
}

TEST_F(UiNodes, TheTypeCheckPrintsItsFirst64Lines) {
    Layout l;
    l.Group(kMenu).End();
    const UiNode* node = UiNode_BuildTree(arena(), l.Data());
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 70; ++i) {
        UiNode_ReportTypeMismatch(node, UI_NODE_TEXT, "menu.c", i);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A find result of 0 requires the message to open the captured output, with nothing printed
    // before it.
    EXPECT_EQ(err.find("[ui] menu.c:0: node 'MENU' is type 0, the code reads it as type 4\n"), 0u);
    int lines = 0;
    for (char c : err) {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 64);
    EXPECT_NE(err.find("menu.c:63:"), std::string::npos);
    EXPECT_EQ(err.find("menu.c:64:"), std::string::npos);
}

TEST_F(UiNodes, HelpersOfColoursAndPositions) {
    const std::uint8_t rgb[3] = {0xFF, 0x08, 0x10};
    // Each channel keeps its top five bits: 0xFF becomes 31, 0x08 becomes 1 and 0x10 becomes 2.
    // The lowest bit is the alpha, set to opaque.
    EXPECT_EQ(Rgb_ToRgba5551(rgb), (31 << 11) | (1 << 6) | (2 << 1) | 1);
    // 0x1FF loses 0xF0 and keeps bit 8, leaving 0x10F.
    EXPECT_EQ(Ui_ClearBits4To7(0x1FF), 0x10Fu);
    // The limits 640 and 480 themselves still count as visible; one step past in x does not, and
    // neither does -480 in y.
    EXPECT_EQ(UiPos_IsVisible(640, 480), 1);
    EXPECT_EQ(UiPos_IsVisible(641, 0), 0);
    EXPECT_EQ(UiPos_IsVisible(0, -480), 0);
}

} // namespace
