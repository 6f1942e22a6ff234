// The rules viewer over a synthetic message archive: message k of group 21 reads "M<k>" (with its
// number arguments where it takes them), message k of group 19 "T<k>"; species orders of the test's
// own; cues recorded.

#include "game/fragments/rules_viewer/RulesViewer.h"

#include "../../DisplayListReader.h"
#include "../../LoaderFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Checks which items the viewer builds from a set of rules, how its title reads, and how the
// cursor, item window and species grid answer to buttons. The fixture puts a message archive into
// a ROM image, loads groups 19 and 21, and fills the species order tables, so each expected text
// or species can be worked out by hand. Frame then plays one viewer frame at a time on a view,
// while sounds collect in this vector until TakeCues empties it. RulesGrid builds on the same
// fixture and starts every test inside the grid.
std::vector<std::int32_t> gRulesCues;
void RecordRulesCue(std::int32_t cue) { gRulesCues.push_back(cue); }

constexpr std::uint16_t kUp = PAD_BUTTON_D_UP;
constexpr std::uint16_t kDown = PAD_BUTTON_D_DOWN;

class RulesViewer : public LoaderTest {
  protected:
    RulesViewer() : mTable(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0) {
        RulesView_ResetForTests();
        gRulesCues.clear();
        Sound_SetCueListenerForTests(RecordRulesCue);
        std::vector<std::string> group21(70);
        for (std::size_t k = 0; k < group21.size(); ++k) {
            group21[k] = "M" + std::to_string(k);
        }
        // These messages take one number and the next group takes two, so a label shows both the
        // message chosen and its arguments: message 19 with level 50 reads "M19 50", message 20
        // with 5 and 40 reads "M20 5-40".
        for (const int k : {17, 19, 23, 45, 46, 52}) {
            group21[k] += " #03";
        }
        for (const int k : {20, 47, 48}) {
            group21[k] += " #02-#03";
        }
        group21[1] = "Title #38";
        group21[4] = "Count #03";
        std::vector<std::string> group19(12);
        for (std::size_t k = 0; k < group19.size(); ++k) {
            group19[k] = "T" + std::to_string(k);
        }
        const std::vector<std::pair<std::size_t, Bytes>> groups = {{19, MessageTableFile(group19)},
                                                                   {21, MessageTableFile(group21)}};
        // The archive has to be added first, because the value Add returns goes into word 2 of the
        // table; only then is the finished table copied into the ROM image.
        PutBe32(mTable, 4 * 2, mRom.Add(SparseArchive(64, groups, MessageTableFile({"filler"}))));
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
        // The order matters: the asset table is loaded first, then the message archive is opened,
        // then its groups are read.
        RunOnGameThread([] {
            RomAssetTable_Load();
            ASSERT_NE(Assets_Init(ASSETS_MESSAGES), nullptr);
            Message_LoadGroup(19);
            Message_LoadGroup(21);
        });
        // Order 1 runs backwards, order 2 (without the egg) from 101 on.
        for (int p = 1; p <= RULES_VIEW_SPECIES; ++p) {
            // Position 1 holds species 251 and position 251 holds species 1, so a species in this
            // order is always 252 minus its position.
            gSpeciesOrder[p - 1] = static_cast<std::uint8_t>(252 - p);
        }
        for (int p = 1; p <= LIST_ORDER_SPECIES; ++p) {
            // The remainder keeps the numbers within 1 to 251: position 1 gives 100 % 251 + 1 =
            // 101, position 151 gives 251, and position 152 wraps to 1.
            gListSpeciesAt[p - 1] = static_cast<std::uint8_t>((p + 99) % 251 + 1);
        }
        gListSpeciesPosition[CREATURE_EGG_SPECIES - 1] = 253;
        // The number format is a global, so it is kept here and put back by the destructor. With
        // "%d" numbers come out without padding, as the expected labels need.
        std::memcpy(mSavedFormat, gMessageNumberFormat, sizeof mSavedFormat);
        std::strcpy(gMessageNumberFormat, "%d");
    }
    ~RulesViewer() override {
        // The listener and the tables are globals that outlive the fixture, so each is put back
        // for the next test.
        Sound_SetCueListenerForTests(nullptr);
        std::memcpy(gMessageNumberFormat, mSavedFormat, sizeof mSavedFormat);
        std::memset(gSpeciesOrder, 0, sizeof gSpeciesOrder);
        std::memset(gListSpeciesAt, 0, sizeof gListSpeciesAt);
        std::memset(gListSpeciesPosition, 0, sizeof gListSpeciesPosition);
        RulesView_ResetForTests();
        Assets_ResetForTests();
    }

    static BattleRules Rules(std::int32_t type, std::int32_t allowed, std::int32_t min, std::int32_t max,
                             std::int32_t cap = 0, std::uint32_t flags = 0) {
        BattleRules r{};
        r.freeBattleRow = static_cast<std::int16_t>(type);
        for (std::int32_t s = 1; s <= allowed; ++s) {
            // Species 1 is the top bit of byte 0. With 10 species allowed, byte 0 becomes 0xFF and
            // byte 1 becomes 0xC0.
            r.allowedSpecies[(s - 1) / 8] = static_cast<std::uint8_t>(r.allowedSpecies[(s - 1) / 8] | 0x80 >> ((s - 1) % 8));
        }
        r.minLevel = static_cast<std::uint8_t>(min);
        r.maxLevel = static_cast<std::uint8_t>(max);
        r.levelSumCap = static_cast<std::uint16_t>(cap);
        r.flags = flags;
        return r;
    }

    static std::vector<std::string> Labels(const RulesViewState& view) {
        std::vector<std::string> out;
        for (int i = 0; i < view.itemCount; ++i) {
            out.emplace_back(view.items[i].label);
        }
        return out;
    }

    // One frame of the viewer with these pad bits.
    static void Frame(RulesViewState* view, std::uint16_t pressed, std::uint16_t held = 0) {
        view->pressed = pressed;
        // A press counts as a repeat and as held too, as on the first frame of a real press. Later
        // frames of a held button pass it in held alone.
        view->repeated = pressed;
        view->held = held | pressed;
        // Input runs before the animation, so a press and the first step of the motion it starts
        // fall in the same frame.
        RulesView_Input(view);
        RulesView_Animate(view);
    }

    // Hands over the cues and leaves the list empty, so each check sees only the sounds made since
    // the last one.
    std::vector<std::int32_t> TakeCues() { return std::exchange(gRulesCues, {}); }

    Bytes mTable;
    char mSavedFormat[MESSAGE_NUMBER_FORMAT_BYTES] = {};
};

TEST_F(RulesViewer, TheItemsFollowTheRulesTypeCallerLevelsCapAndFlags) {
    // Each case lists its labels in order, so a missing, extra or misplaced line fails. All 251
    // species give "M18", while 10 of them give "M17 10". The last two cases show what a cap and a
    // flag change: the cap of 90 adds "M23 90", and "M5" is absent only where bit 27 is set.
    struct Case {
        const char* name;
        BattleRules rules;
        std::int32_t modeCode;
        std::vector<std::string> labels;
        std::string levelBody;
    } const cases[] = {
        {"all species, one level", Rules(0, 251, 50, 50), 0,
         {"M18", "M6", "M8", "M26", "M19 50", "M15", "M7", "M5", "M16", "M24"}, "M46 50"},
        {"a cup type in the cup screen's group", Rules(3, 100, 5, 30), 256,
         {"M9", "M26", "M22", "M7", "M5", "M16", "M27"}, "M51"},
        // Eleven lines would fit these rules: the viewer holds ten.
        {"capped, castle group, every flag line", Rules(8, 10, 1, 100, 100, 1u << 26 | 1u << 29), 768,
         {"M17 10", "M8", "M26", "M21", "M23 100", "M12", "M14", "M7", "M5", "M16"}, "M49"},
        // A cap of 0 is none: no cap line.
        {"the player's own rules in group 2", Rules(14, 251, 5, 40, 0, 1u << 27), 512,
         {"M18", "M8", "M26", "M20 5-40", "M15", "M7", "M16", "M29"}, "M47 5-40"},
        {"the player's own rules with a cap", Rules(14, 251, 5, 40, 90), 512,
         {"M18", "M8", "M26", "M20 5-40", "M23 90", "M15", "M7", "M5", "M16", "M29"}, "M47 5-40"},
    };
    for (const Case& c : cases) {
        RulesViewState view{};
        RulesView_BuildItems(&view, &c.rules, c.modeCode);
        EXPECT_EQ(Labels(view), c.labels) << c.name;
        // The level item's body.
        for (int i = 0; i < view.itemCount; ++i) {
            const std::string label = view.items[i].label;
            // Three characters are enough to tell the messages apart without their arguments: "M19
            // 50" becomes "M19", and a short label such as "M6" stays whole.
            const std::string id = label.substr(0, 3);
            if (id == "M19" || id == "M20" || id == "M21" || id == "M22") {
                EXPECT_EQ(std::string(view.items[i].body), c.levelBody) << c.name;
            }
        }
    }
    // The species item has no body and no window; text items a window centred on y 262.
    RulesViewState view{};
    const BattleRules rules = Rules(8, 10, 1, 100);
    RulesView_BuildItems(&view, &rules, 0);
    EXPECT_EQ(view.items[0].kind, RULES_VIEW_SPECIES_ITEM);
    EXPECT_STREQ(view.items[0].body, "");
    EXPECT_EQ(view.items[1].kind, RULES_VIEW_TEXT_ITEM);
    EXPECT_EQ(view.items[1].stored.x, 61);
    EXPECT_EQ(view.items[1].stored.w, 519);
    EXPECT_EQ(view.items[1].stored.h, 26 + 58);
    // The height is 26 + 58 = 84, so half of it, 42, is taken from the centre line at 262, which
    // gives a top of 220.
    EXPECT_EQ(view.items[1].stored.y, 262 - 42);
}

TEST_F(RulesViewer, TheTitleNamesTheRulesByTypeOrByTheirOwnName) {
    // The number after T is the message of group 19 chosen for the type. It does not follow the
    // type's own order: type 0 takes message 3 and type 5 takes message 0.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "Title T3"}, {2, "Title T2"}, {5, "Title T0"},
                                                          {6, "Title T9"}, {9, "Title T1"}, {11, "Title T10"},
                                                          {13, "Title T6"}};
    for (const auto& [type, title] : cases) {
        RulesViewState view{};
        const BattleRules rules = Rules(type, 12, 5, 5);
        RulesView_BuildTitle(&view, &rules);
        EXPECT_STREQ(view.title, title) << type;
        EXPECT_STREQ(view.countText, "Count 12");
    }
    // A name the player made that fills its 20 bytes: the title takes those 20 and no more.
    RulesViewState view{};
    BattleRules rules = Rules(14, 251, 5, 5);
    // Twenty letters leave no room for a closing zero. The printable 'X' set next in
    // allowedSpecies would show up in the title if the copy ran on into that field.
    std::memcpy(rules.name, "ABCDEFGHIJKLMNOPQRST", 20);
    rules.allowedSpecies[0] = 'X';
    RulesView_BuildTitle(&view, &rules);
    EXPECT_STREQ(view.title, "Title ABCDEFGHIJKLMNOPQRST");
}

TEST_F(RulesViewer, TheItemCursorWrapsAndBLeaves) {
    RulesViewState& view = gRulesView;
    const BattleRules rules = Rules(0, 251, 50, 50);
    RulesView_BuildItems(&view, &rules, 0);
    view.rules = &rules;
    // Setting the state by hand skips the viewer's opening, so the first button already acts on
    // the list.
    view.state = RULES_VIEW_LIST;
    Frame(&view, kUp);
    EXPECT_EQ(view.cursor, view.itemCount - 1);
    Frame(&view, kDown);
    EXPECT_EQ(view.cursor, 0);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1}));
    // A text item opens its window and closes it again on B.
    Frame(&view, PAD_BUTTON_A);
    EXPECT_EQ(view.state, RULES_VIEW_ITEM_SHOWN) << "without frame counts the window is open at once";
    // One press makes two cues here, 2 for the choice and 4 for the window, since the window opens
    // within the same frame.
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{2, 4}));
    Frame(&view, PAD_BUTTON_B);
    EXPECT_EQ(view.state, RULES_VIEW_LIST);
    Frame(&view, PAD_BUTTON_B);
    EXPECT_EQ(view.state, RULES_VIEW_LEAVE);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{3, 3}));
}

TEST_F(RulesViewer, TheWindowGrowsCentredOverItsFrames) {
    gRulesViewData.openFrames = 4;
    // The full window is 200 high from y 100, so its centre is 200. Over 4 frames it gains 50 a
    // frame; at height 50 its top is 175, at 150 it is 125.
    gRulesViewData.rects[1] = {40, 100, 560, 200};
    const BattleRules rules = Rules(0, 251, 50, 50);
    RulesView_SetUp(0, &rules);
    RulesViewState& view = gRulesView;
    std::vector<std::int32_t> heights;
    for (int i = 0; i < 4; ++i) {
        Frame(&view, 0);
        heights.push_back(view.window.h);
        EXPECT_EQ(view.window.y + view.window.h / 2, 200) << i;
    }
    EXPECT_EQ(heights, (std::vector<std::int32_t>{50, 100, 150, 200}));
    EXPECT_EQ(view.state, RULES_VIEW_LIST);
}

// Opens the grid through the species item, which is item 0 under the cursor, and drops the cues
// that opening makes. The rules are a member because the view keeps a pointer to them for the
// whole test.
class RulesGrid : public RulesViewer {
  protected:
    RulesGrid() : mRules(Rules(8, 10, 1, 100)) {
        RulesViewState& view = gRulesView;
        RulesView_BuildItems(&view, &mRules, 0);
        view.rules = &mRules;
        view.state = RULES_VIEW_LIST;
        Frame(&view, PAD_BUTTON_A);
        EXPECT_EQ(view.state, RULES_VIEW_GRID);
        TakeCues();
    }

    // Frames until the scroll comes to rest.
    static void Settle(RulesViewState* view) {
        // Eight idle frames are enough for the eased scroll of one row to reach its target.
        for (int i = 0; i < 8; ++i) {
            Frame(view, 0);
        }
    }

    // The species of the first visible row.
    static std::vector<int> TopRow(const RulesViewState& view) {
        // The rows are a ring of six records, and firstRing is the index of the one now at the
        // top, so record 0 need not be the first visible row.
        const RulesViewRow& row = view.rows[view.firstRing];
        return {row.species, row.species + RULES_VIEW_COLUMNS};
    }

    BattleRules mRules;
};

TEST_F(RulesGrid, TheGridScrollsARowAndStopsAtItsEndsWithoutASound) {
    RulesViewState& view = gRulesView;
    EXPECT_EQ(TopRow(view), (std::vector<int>{251, 250, 249, 248, 247, 246}));
    Frame(&view, kUp);
    EXPECT_TRUE(TakeCues().empty()) << "at the top";
    Frame(&view, kDown);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1}));
    // One row is 61 units of scroll. The target jumps at once, while the position follows over the
    // next frames.
    EXPECT_EQ(view.scrollTarget, 61);
    Settle(&view);
    EXPECT_EQ(view.scrollPosition, 61);
    EXPECT_EQ(view.firstRow, 1);
    EXPECT_EQ(view.rowOffset, 0);
    EXPECT_EQ(TopRow(view), (std::vector<int>{245, 244, 243, 242, 241, 240}));
    // The ring's bottom record took row 6.
    EXPECT_EQ(view.rows[(view.firstRing + 5) % 6].species[0], 251 - 36);
    // The allowed marks: species 1..10 sit in the last two rows of order 1.
    view.scrollTarget = view.scrollPosition = RULES_VIEW_SCROLL_END;
    view.easing = 0;
    // The last six rows, 36 to 41, are written straight into the records instead of scrolling
    // there.
    for (int r = 0; r < 6; ++r) {
        RulesView_FillRow(&view, r, 36 + r);
    }
    view.firstRing = 0;
    view.firstRow = 36;
    // One unit short of the end leaves the scroll step a last move to make before the checks.
    view.scrollPosition = RULES_VIEW_SCROLL_END - 1;
    RulesView_ScrollStep(&view);
    EXPECT_EQ(view.rows[5].species[5], 0) << "the last row's empty cell";
    // Bit 0 is the left column. Row 41 holds species 5, 4, 3, 2, 1 and an empty cell, so bits 0 to
    // 4 are set.
    EXPECT_EQ(view.rows[5].allowed, 0x1F);
    // Row 40 holds species 11 down to 6. Species 11 is not allowed, so bit 0 stays clear and the
    // other five are set.
    EXPECT_EQ(view.rows[4].allowed, 0x3E);
    Frame(&view, kDown);
    EXPECT_TRUE(TakeCues().empty()) << "at the end";
}

TEST_F(RulesGrid, HeldButtonsRepeatAfterNineFramesThenEveryFourAndCButtonsEveryTwo) {
    RulesViewState& view = gRulesView;
    std::vector<int> moves;
    for (int frame = 0; frame < 20; ++frame) {
        const std::int16_t before = view.scrollTarget;
        // The button is pressed on frame 0 only and held throughout, so every later move comes
        // from the viewer's own repeat count.
        Frame(&view, frame == 0 ? kDown : 0, kDown);
        if (view.scrollTarget != before) {
            moves.push_back(frame);
        }
    }
    EXPECT_EQ(moves, (std::vector<int>{0, 9, 13, 17}));
    view.scrollTarget = view.scrollPosition = 0;
    // The count left by the first half would delay the C button's first move, so it starts again
    // from 0.
    view.repeat = 0;
    moves.clear();
    for (int frame = 0; frame < 8; ++frame) {
        const std::int16_t before = view.scrollTarget;
        Frame(&view, 0, PAD_BUTTON_C_DOWN);
        if (view.scrollTarget != before) {
            moves.push_back(frame);
        }
    }
    EXPECT_EQ(moves, (std::vector<int>{0, 2, 4, 6}));
}

TEST_F(RulesGrid, CRightCyclesTheOrdersBackToTheTopAndReEnteringStartsAfresh) {
    RulesViewState& view = gRulesView;
    for (int i = 0; i < 3; ++i) {
        Frame(&view, kDown);
        Settle(&view);
    }
    EXPECT_EQ(view.firstRow, 3);
    TakeCues();
    // From order 1 the button goes to 2, then 0, then back to 1. The first species tells them
    // apart: 101, 1 and 251.
    const std::pair<int, int> orders[] = {{2, 101}, {0, 1}, {1, 251}};
    for (const auto& [order, first] : orders) {
        Frame(&view, PAD_BUTTON_C_RIGHT);
        EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{18}));
        Settle(&view);
        EXPECT_EQ(view.orderPosition, order);
        EXPECT_EQ(view.scrollPosition, 0);
        EXPECT_EQ(view.firstRow, 0);
        EXPECT_EQ(TopRow(view)[0], first) << order;
    }
    // Leave after scrolling in order 2, come back: order 1 from its first row.
    Frame(&view, PAD_BUTTON_C_RIGHT);
    Frame(&view, kDown);
    Settle(&view);
    Frame(&view, PAD_BUTTON_B);
    EXPECT_EQ(view.state, RULES_VIEW_LIST);
    Frame(&view, PAD_BUTTON_A);
    EXPECT_EQ(view.state, RULES_VIEW_GRID);
    EXPECT_EQ(view.orderPosition, 1);
    EXPECT_EQ(view.firstRow, 0);
    EXPECT_EQ(view.scrollPosition, 0);
    EXPECT_EQ(TopRow(view)[0], 251);
}

TEST_F(RulesGrid, PicturesLoadOnlyWhenAColumnsSpeciesChanges) {
    RulesViewState& view = gRulesView;
    std::vector<DisplayCommand> list(1 << 14);
    DisplayCommand* saved = gDlCursor;
    std::vector<std::uint32_t> loads;
    for (const std::uint16_t button : {std::uint16_t{0}, std::uint16_t{0}, kDown}) {
        Frame(&view, button);
        Settle(&view);
        // The view keeps a running total, so each pass takes the difference across its own draw.
        const std::uint32_t before = view.pictureLoads;
        // Drawing writes at the global cursor. Pointing it at the local list catches the commands,
        // and each pass reuses the list from its start.
        gDlCursor = list.data();
        RulesView_Draw(&view);
        loads.push_back(view.pictureLoads - before);
        // The set-up lists the frame calls end even before the data is lifted.
        EXPECT_FALSE(DisplayListReader::Run(list.data(), gDlCursor, 1 << 13).empty());
    }
    gDlCursor = saved;
    // All six rows at first, nothing at rest, one row's six after a row's scroll.
    EXPECT_EQ(loads, (std::vector<std::uint32_t>{36, 0, 6}));
}

// The grid's clip gives the whole screen back, so what is drawn after it (the scroll bar) shows.
TEST_F(RulesGrid, DrawingTheGridLeavesTheWholeScreen) {
    RulesViewState& view = gRulesView;
    Frame(&view, 0);
    Settle(&view);
    std::vector<DisplayCommand> list(1 << 14);
    DisplayCommand* saved = gDlCursor;
    gDlCursor = list.data();
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    RulesView_Draw(&view);
    gDlCursor = saved;
    EXPECT_EQ(Gfx_GetRenderTarget(), &target);
    const ScreenRect* clip = Gfx_GetScissor();
    // The clip's edges are inclusive, so a whole 640 by 480 target ends at 639 and 479.
    EXPECT_EQ((std::vector<int>{clip->xMin, clip->yMin, clip->xMax, clip->yMax}), (std::vector<int>{0, 0, 639, 479}));
    Gfx_ResetScissor();
}

} // namespace
} // namespace KorvaneTest
