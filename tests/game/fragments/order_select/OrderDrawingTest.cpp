// The order cards drawn over synthetic image and message groups: panel places in both layouts, the
// rectangles each card keys in the frame's list, the team grid with empty slots and peeking, a
// member's details with one or two types, and the prompt's contents as it opens and closes.

#include "../ui_library/UiDrawingFixture.h"

#include "../../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/fragments/order_select/OrderSelect.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {
namespace {

// The tests set the card's state and timers by hand instead of stepping it, so each can freeze any
// moment of an opening. Frame then runs the rectangle pass and the drawing in their order and
// returns the printed text.
class OrderDrawing : public UiDrawingTest {
  protected:
    OrderDrawing() {
        Load([] {
            UiLib_LoadImageSet();
            OrderSel_LoadAssets();
        });
        OrderColumn_Init(&mColumn, 0);
    }
    ~OrderDrawing() override {
        // These tables are global and outlive the fixture; left filled, they would carry one
        // test's species, number format and images into the next.
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
        std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
        gOrderSelectImages = OrderSelectImages{};
    }

    // A card at the position with members of the given species (0 an empty slot), fully open.
    void Make(std::int32_t position, std::int32_t twoPanel, std::vector<std::uint8_t> species) {
        // A short list is filled up with species 0, so {1, 2, 3} makes three members and three
        // empty slots.
        species.resize(ORDER_MEMBERS, 0);
        MonRecord team[ORDER_MEMBERS] = {};
        for (int k = 0; k < ORDER_MEMBERS; ++k) {
            team[k].species = species[k];
            team[k].level = 7;
            // Only the three letters are copied and the slot number follows them. The terminator
            // comes from the zeroed team, giving names from Mon0 to Mon5 that tell the slots
            // apart.
            std::memcpy(team[k].nickname, "Mon", 3);
            team[k].nickname[3] = static_cast<std::uint8_t>('0' + k);
        }
        const std::uint8_t name[12] = {'R', 'E', 'D', 0};
        OrderCard_Init(&mCard, 0, position, 1, 3, team, &mColumn, twoPanel, 0, 0, name, nullptr, 0);
        // State and timer are set directly to a fully open card, so no updates are needed before
        // drawing.
        mCard.state = ORDER_CARD_PICKING;
        mCard.timer = ORDER_OPEN_TIME;
    }
    // The card's rectangles for a frame, then its drawing; what was printed.
    std::vector<PrintedText> Frame() {
        // The card's rectangles are added and resolved before OrderCard_Draw receives the same
        // list. Mark and the first TakePrinted drop what came before, so the result holds this
        // frame's drawing only.
        UiLib_BeginDirtyFrame(mList);
        OrderCard_AddPlayerWindowRects(&mCard, mList, 1);
        UiLib_ResolveDirtyRects(mList);
        Mark();
        TakePrinted();
        OrderCard_Draw(&mCard, mList);
        return TakePrinted();
    }
    static std::vector<std::string> Texts(const std::vector<PrintedText>& printed) {
        std::vector<std::string> out;
        for (const PrintedText& p : printed) {
            out.push_back(p.text);
        }
        return out;
    }
    static bool Has(const std::vector<PrintedText>& printed, const std::string& text) {
        const auto t = Texts(printed);
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // A key missing from the list gives an empty vector, which lets a test ask both where a
    // rectangle lies and whether there is one.
    std::vector<int> Rect(std::uintptr_t key) const {
        const UiDirtyRect* r = UiLib_FindDirtyRect(mList, key);
        return r == nullptr ? std::vector<int>{} : std::vector<int>{r->x, r->y, r->width, r->height};
    }
    // Rectangles are keyed by address: the card's own address for its panel, the next two for the
    // windows beside it, and the prompt's address for the prompt.
    std::uintptr_t Key(std::uintptr_t plus = 0) const { return reinterpret_cast<std::uintptr_t>(&mCard) + plus; }

    OrderColumn mColumn{};
    OrderCard mCard{};
    TestArena mArena{64 * 1024};
    // Members are initialised in the order they are declared, so the arena has to stay above the
    // list that is created in it.
    UiDirtyRectList* mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 18);
};

TEST_F(OrderDrawing, PanelsSlideFromTheirStartToTheirEndInBothLayouts) {
    struct Case {
        std::int32_t twoPanel, position, x0, y0, x1, y1;
    };
    // Each start lies just off the screen: -193 is the panel's height above the top, -261 its
    // width left of the edge, and 640 and 480 are the right and bottom edges. Both layouts end at
    // the same four places. The double layout brings each panel from its own direction, while the
    // other brings the upper two from the right and the lower two from the left.
    const Case cases[] = {{0, 0, 82, -193, 82, 31},   {0, 1, 640, 31, 339, 31},  {0, 2, -261, 229, 43, 229},
                          {0, 3, 300, 480, 300, 229}, {1, 0, 640, 31, 82, 31},   {1, 1, 640, 31, 339, 31},
                          {1, 2, -261, 229, 43, 229}, {1, 3, -261, 229, 300, 229}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.twoPanel << " position " << c.position);
        // The card is not initialised here; the layout and the timer set by hand are enough, since
        // the position is passed as an argument.
        mCard.twoPanel = c.twoPanel;
        std::int32_t x = 0, y = 0;
        mCard.timer = 0.0f;
        OrderSel_GetPanelPlace(&mCard, c.position, &x, &y);
        EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{c.x0, c.y0}));
        mCard.timer = ORDER_OPEN_TIME;
        OrderSel_GetPanelPlace(&mCard, c.position, &x, &y);
        EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{c.x1, c.y1}));
    }
}

TEST_F(OrderDrawing, EachCardKeysItsPanelsWindowsAndPrompt) {
    Make(0, 1, {1, 2, 3});
    // Stops the opening part way, when the windows have not yet reached their full size.
    mCard.timer = 8.0f;
    Frame();
    EXPECT_EQ(Rect(Key(1)), (std::vector<int>{359, 51, 41, 41})) << "the picture window grows about its centre";
    EXPECT_EQ(Rect(Key(2)), (std::vector<int>{449, 43, 63, 25})) << "the name window";
    EXPECT_TRUE(Rect(reinterpret_cast<std::uintptr_t>(&mCard.prompt)).empty()) << "a closed prompt has none";

    mCard.timer = ORDER_OPEN_TIME;
    // Showing a member turns the two small windows into one full panel under the first key, at
    // 339, 31, the end place of position 1. The second key must then be gone, or a window no
    // longer drawn would still claim its area.
    mCard.shown = 1;
    Frame();
    EXPECT_EQ(Rect(Key(1)), (std::vector<int>{339, 31, 261, 193})) << "the partner panel shows the details";
    EXPECT_TRUE(Rect(Key(2)).empty());

    Make(2, 0, {1, 2, 3});
    OrderPrompt_Ask(&mCard.prompt, ORDER_PROMPT_WAITING, 0);
    // Asking leaves the prompt at the start of its opening, so the timer is moved on by hand to
    // give it a size.
    mCard.prompt.timer = 8.0f;
    Frame();
    EXPECT_EQ(Rect(Key()), (std::vector<int>{43, 229, 261, 193}));
    EXPECT_TRUE(Rect(Key(1)).empty()) << "no windows in the double layout";
    // The half-open prompt keeps the middle of its panel: 129 + 87 / 2 is 172 and 303 + 44 / 2 is
    // 325, against 43 + 261 / 2 = 173 and 229 + 193 / 2 = 325.
    EXPECT_EQ(Rect(reinterpret_cast<std::uintptr_t>(&mCard.prompt)), (std::vector<int>{129, 303, 87, 44}));
}

TEST_F(OrderDrawing, TheGridLeavesEmptySlotsBlankAndHighlightsPicksWhilePeeking) {
    Make(0, 0, {1, 0, 3});
    // The first pick is member 2, so the highlight has to follow the stored member and not the
    // place in the pick list.
    mCard.picks[0] = 2;
    mCard.peek = 1;
    const std::vector<PrintedText> printed = Frame();
    std::vector<PrintedText> names;
    std::copy_if(printed.begin(), printed.end(), std::back_inserter(names),
                 [](const PrintedText& p) { return p.text.rfind("Mon", 0) == 0; });
    ASSERT_EQ(names.size(), 2u) << "no text for the empty slot";
    EXPECT_EQ(names[0], (PrintedText{82 + 45, 31 + 52, 1, 4, 0, 0xFFFFFFFFu, 40, "Mon0"}));
    // The third member stays two columns of 84 to the right, 168 in all, although the slot before
    // it is empty; members do not move up into a gap. Its colour is yellow and the unpicked Mon0
    // stays white.
    EXPECT_EQ(names[1], (PrintedText{82 + 168 + 45, 31 + 52, 1, 4, 0, 0xFFFF00FFu, 40, "Mon2"}));
    EXPECT_TRUE(Has(printed, "Lv7"));
    const std::vector<const void*> textures = Textures(Drawn());
    const auto used = [&](const ImageRecord* image) {
        return std::find(textures.begin(), textures.end(), Image_GetPixels(image)) != textures.end();
    };
    EXPECT_TRUE(used(gOrderSelectImages.memberButtons[0]));
    EXPECT_TRUE(used(gOrderSelectImages.memberButtons[2]));
    EXPECT_FALSE(used(gOrderSelectImages.memberButtons[1])) << "no button for the empty slot";

    // The pick is still stored; with only the peek switched off, every text has to be white again.
    mCard.peek = 0;
    for (const PrintedText& p : Frame()) {
        EXPECT_EQ(p.rgba, 0xFFFFFFFFu) << p.text;
    }
}

TEST_F(OrderDrawing, DetailsNameTheSecondTypeOnlyWhenItDiffers) {
    // The species table starts at species 1, so members 0 and 1, with species 1 and 2, read
    // entries 0 and 1. The first has type 3 twice and gets one type line, the second has 3 and 4
    // and gets both.
    gSpeciesData[0].type1 = gSpeciesData[0].type2 = 3;
    gSpeciesData[1].type1 = 3;
    gSpeciesData[1].type2 = 4;
    for (const int member : {0, 1}) {
        SCOPED_TRACE(member);
        Make(1, 0, {1, 2});
        mCard.shown = static_cast<std::int8_t>(member);
        const std::vector<PrintedText> printed = Frame();
        EXPECT_TRUE(Has(printed, "Types"));
        EXPECT_EQ(Has(printed, "Type2"), member == 1);
        EXPECT_TRUE(Has(printed, "Mon" + std::to_string(member)));
        EXPECT_FALSE(Has(printed, "Mon" + std::to_string(1 - member))) << "the details replace the grid";
    }
}

TEST_F(OrderDrawing, APromptShowsItsTextOnlyWhenNearlyOpen) {
    struct Case {
        std::int32_t state;
        float closedPart; // 1 - t
        bool text;
    };
    // The limit lies at a tenth short of fully open and is the same both ways: at 0.09 the text
    // shows and at 0.11 it does not, whether the prompt opens or closes.
    const Case cases[] = {{ORDER_PROMPT_OPENING, 0.11f, false}, {ORDER_PROMPT_OPENING, 0.09f, true},
                          {ORDER_PROMPT_CLOSING, 0.09f, true},  {ORDER_PROMPT_CLOSING, 0.11f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.closedPart);
        Make(3, 1, {1, 2, 3});
        OrderPrompt_Ask(&mCard.prompt, ORDER_PROMPT_CONFIRM_SMALL, 0);
        // OrderPrompt_Ask always leaves this fresh prompt opening, so the closing cases need their
        // state set afterwards.
        mCard.prompt.state = static_cast<std::uint8_t>(c.state);
        mCard.prompt.timer = ORDER_OPEN_TIME * (1.0f - c.closedPart);
        const std::vector<PrintedText> printed = Frame();
        EXPECT_EQ(Has(printed, "Ready?"), c.text);
        EXPECT_EQ(Has(printed, "Yes"), c.text);
    }
    // The cap notice of the two-panel layout carries the cap, centred in the window's full width.
    std::snprintf(gMessageNumberFormat, sizeof gMessageNumberFormat, "%s", "%d");
    Make(0, 1, {1, 2, 3});
    OrderPrompt_Ask(&mCard.prompt, ORDER_PROMPT_OVER_CAP_SMALL, 120);
    mCard.prompt.state = ORDER_PROMPT_OPEN;
    mCard.prompt.timer = ORDER_OPEN_TIME;
    const std::vector<PrintedText> printed = Frame();
    ASSERT_TRUE(Has(printed, "Cap 120")) << testing::PrintToString(Texts(printed));
    const auto notice = std::find_if(printed.begin(), printed.end(), [](const PrintedText& p) { return p.text == "Cap 120"; });
    // The card is at position 0, but the notice is placed from 339, the left edge of the panel
    // beside it. Alignment 1 centres the text, so x is the middle of the line and not its start.
    EXPECT_EQ((std::vector<int>{notice->x, notice->y, notice->align, notice->font, notice->lineHeight}),
              (std::vector<int>{339 + 111, 110 + 14, 1, 8, 26}));
}

TEST_F(OrderDrawing, TheFooterHintScrollsOnceWithSixPicksAndTwiceBackToBackWithThree) {
    DisplayCommand* const start = gDlCursor;
    const auto hints = [&](std::int32_t six, std::int32_t quit) {
        // The footer is drawn some three hundred times in this test; without going back to the
        // start, the commands would pile up in a buffer meant for single frames.
        gDlCursor = start; // one frame's list each time
        TakePrinted();
        OrderSel_DrawFooter(six, quit);
        std::vector<int> xs;
        for (const PrintedText& p : TakePrinted()) {
            // Keeps only the hint itself, so any other text the footer prints does not count as a
            // copy.
            if (p.text.rfind("Pick", 0) == 0) {
                xs.push_back(p.x);
            }
        }
        return xs;
    };
    // Six pixels a character: "Pick6" is 30 wide and wraps at 30 + 286; "Pick3Quit" at 54.
    bool wrapped = false;
    // At 2 pixels a frame the full distance of 316 takes 158 frames, so 200 are sure to contain a
    // wrap.
    for (int i = 0; i < 200; ++i) {
        const std::int32_t before = OrderSel_GetFooterScroll();
        const std::vector<int> xs = hints(1, 0);
        const std::int32_t pos = OrderSel_GetFooterScroll();
        ASSERT_EQ(xs, (std::vector<int>{547 - pos})) << "one copy from the right edge";
        if (pos < before) {
            wrapped = true;
            // The wrap subtracts the full distance rather than setting 0, so any pixels beyond the
            // limit are kept and the speed stays even.
            EXPECT_EQ(pos, before + 2 - 316);
        }
    }
    EXPECT_TRUE(wrapped);
    // The position left by the six picks comes down by 54 a frame first.
    for (int i = 0; i < 10 && OrderSel_GetFooterScroll() + 2 > 54; ++i) {
        hints(0, 1);
    }
    std::vector<int> xs;
    std::int32_t pos = 0;
    for (int i = 0; i < 100; ++i) {
        xs = hints(0, 1);
        pos = OrderSel_GetFooterScroll();
        ASSERT_LE(pos, 54);
        // The second copy follows one text width behind. At 54 it stands at 261, exactly where the
        // first begins again after the wrap, so the jump cannot be seen. The hint repeats every 27
        // frames, and 100 frames cover several wraps.
        ASSERT_EQ(xs, (std::vector<int>{261 - pos, 261 - pos + 54}));
    }
}

} // namespace
} // namespace KorvaneTest
