// The Lab front screen's menu: the intro, the gift notice, the refusals and destinations of A, the
// cursor's moves over the gift items, the help line, taking a gift, and the picture's tiles.

#include "../lab_library/LabFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/TexturedRects.h"
#include "game/fragments/lab_front/LabFrontDialogs.h"
#include "game/graphics/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonB = 0x4000;
constexpr std::uint16_t kDpadUp = 0x0800;
constexpr std::uint16_t kDpadDown = 0x0400;
constexpr std::uint16_t kDpadLeft = 0x0200;
constexpr std::uint16_t kDpadRight = 0x0100;

// The tests drive the menu on a state of their own: gLabFront points at mState, not at a pool
// block, and LabFront_Init is not run. A test sets the fields it needs on top of the
// constructor's, and the rest start at 0.
class LabFront : public LabTest {
  protected:
    LabFront() {
        // With the intro over, the first frame already reaches the menu; during the intro, input
        // is ignored.
        mState.intro = 0;
        mState.blinkTimer = 100;
        mState.placeAllowed = 1;
        mState.storageAllowed = 1;
        PutCursor(3, 2);
        gLabFront = &mState;
        gLabInputEnabled = 1;
        gLabPanelsShown = 1;
        gLabNextScreen = LAB_FRONT_STAY;
        gLabCartridgeCard.port = 0;
        gLabCartridgeCard.gameId = 5;
        Pad_SetRepeatSource(&gPadStates[0]);
        // Every slot starts in state 1, which counts as no cartridge. The old states are kept in
        // array order so that the destructor can put them back by index.
        for (auto& slot : gCartlinkSlots) {
            mLoadStates.push_back(slot.loadState);
            slot.loadState = 1;
        }
    }
    ~LabFront() override {
        for (std::size_t i = 0; i < mLoadStates.size(); ++i) {
            gCartlinkSlots[i].loadState = mLoadStates[i];
        }
        LabFront_ResetForTests();
        LabLib_ResetForTests();
        Menu_ResetForTests();
    }
    void PutCursor(std::uint16_t column, std::uint16_t row) {
        mState.column = column;
        mState.row = row;
    }
    // One frame with these buttons held (freshly pressed when not held the frame before).
    void Frame(std::uint16_t buttons) {
        Hold(buttons);
        LabFront_Update();
        // The pad is let go after the update, so the same button in the next call is a new press
        // and not a repeat.
        Hold(0);
    }
    std::pair<int, int> Cursor() const { return {mState.column, mState.row}; }

    LabFrontState mState{};
    std::vector<std::uint8_t> mLoadStates;
};

TEST_F(LabFront, TheIntroGrowsBothWindowsForFiveFramesAndIgnoresTheMenu) {
    mState.intro = LAB_FRONT_INTRO_FRAMES;
    // A non-zero start value shows which frame clears leaving: it survives the first five frames
    // and is 0 after the sixth, which also has the windows at full size.
    mState.leaving = 1;
    Frame(kButtonB);
    // s = 1/6: A 313/6 -> 52 + 32 wide centred on 215.
    EXPECT_EQ(mState.windowA.w, 84);
    EXPECT_EQ(mState.windowA.x, 215 - 42);
    // Window B's height grows from 32 to 107, and a sixth of those 75 is 12.5, taken as 13.
    EXPECT_EQ(mState.windowB.h, static_cast<std::uint16_t>(13 + 32));
    for (int i = 0; i < 4; ++i) {
        Frame(kButtonB);
    }
    EXPECT_EQ(mState.leaving, 1u);
    Frame(kButtonB);
    EXPECT_EQ(mState.leaving, 0u);
    EXPECT_EQ(mState.windowA.x, 43);
    EXPECT_EQ(mState.windowB.w, 553);
    EXPECT_EQ(gLabNextScreen, LAB_FRONT_STAY) << "B in the intro does nothing";
    TakeCues();
    Frame(kButtonB);
    EXPECT_EQ(gLabNextScreen, LAB_FRONT_LEAVE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
}

TEST_F(LabFront, TheGiftNoticeWaitsForAKeyThenEndsInSixFrames) {
    mState.notice = static_cast<std::int8_t>(LAB_FRONT_NOTICE_WAIT);
    mState.giftItem = 9;
    // B does not end the wait. Left does, and is used up by it, since the cursor is still at (3,
    // 2) afterwards.
    Frame(kButtonB);
    EXPECT_EQ(mState.notice, static_cast<std::int8_t>(LAB_FRONT_NOTICE_WAIT));
    EXPECT_EQ(gLabNextScreen, LAB_FRONT_STAY);
    EXPECT_EQ(LabFront_HelpMessage(), 10);
    Frame(kDpadLeft);
    // The frame with the key only starts the count at 6. The six frames after it bring it to 0,
    // and A, pressed in each, chooses nothing and sounds no cue.
    EXPECT_EQ(mState.notice, 6);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{4});
    for (int i = 0; i < 6; ++i) {
        Frame(kButtonA);
    }
    EXPECT_EQ(mState.notice, 0);
    EXPECT_EQ(Cursor(), std::make_pair(3, 2)) << "the notice's frames take no input";
    EXPECT_TRUE(TakeCues().empty());
}

// A on each item by what the cartridge allows: the screen it leads to or the refusal shown.
TEST_F(LabFront, AChoosesOrRefusesByWhatTheCartridgeAllows) {
    struct Case {
        int column, row;
        std::uint32_t place, storage;
        int cartridges;
        std::int32_t next, message, cue;
    };
    // The exchange with one cartridge gives message 2. A closed place gives message 1 for the
    // storage and the exchange, and closed storage gives message 5 for the storage and the gift
    // creature at (3, 0). The book opens even with both closed, and the exchange does not need the
    // storage.
    const Case cases[] = {
        {3, 2, 1, 1, 1, LAB_FRONT_TO_STORAGE, 0, 81},
        {2, 2, 1, 1, 1, LAB_FRONT_TO_BOOK, 0, 82},
        {1, 2, 1, 1, 1, LAB_FRONT_TO_CARTRIDGE, 0, 84},
        {0, 2, 1, 1, 2, LAB_FRONT_TO_EXCHANGE, 0, 83},
        {0, 2, 1, 1, 1, LAB_FRONT_STAY, 2, 5},
        {3, 2, 0, 1, 2, LAB_FRONT_STAY, 1, 5},
        {0, 2, 0, 1, 2, LAB_FRONT_STAY, 1, 5},
        {2, 2, 0, 0, 2, LAB_FRONT_TO_BOOK, 0, 82},
        {3, 2, 1, 0, 2, LAB_FRONT_STAY, 5, 5},
        {0, 2, 1, 0, 2, LAB_FRONT_TO_EXCHANGE, 0, 83},
        {3, 0, 1, 0, 2, LAB_FRONT_STAY, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row << " place " << c.place << " storage "
                                        << c.storage << " cartridges " << c.cartridges);
        gLabNextScreen = LAB_FRONT_STAY;
        mState.message = 0;
        mState.firstGift = 83;
        PutCursor(static_cast<std::uint16_t>(c.column), static_cast<std::uint16_t>(c.row));
        mState.placeAllowed = c.place;
        mState.storageAllowed = c.storage;
        // Two cartridges give the ports the states 2, 3, 1 and 4, so the count meets two occupied
        // states and two empty ones.
        for (int port = 0; port < 4; ++port) {
            // States 1 and 4 are no cartridge; any other counts.
            gCartlinkSlots[port].loadState = port < c.cartridges ? (port == 0 ? 2 : 3) : (port == 3 ? 4 : 1);
        }
        TakeCues();
        Frame(kButtonA);
        EXPECT_EQ(gLabNextScreen, c.next);
        EXPECT_EQ(mState.message, c.message);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{c.cue});
        if (c.message != 0) {
            EXPECT_EQ(LabFront_HelpMessage(), 27 + c.message);
        }
    }
}

// Until the gift dialogs are built a gift is refused like one that has no room.
TEST_F(LabFront, AGiftThatCannotBeTakenIsRefusedWithItsMessage) {
    mState.giftItem = 9;
    mState.firstGift = 83;
    PutCursor(2, 0);
    Frame(kButtonA);
    // The item and the creature have refusals of their own, and the second replaces the first with
    // no move between them. storageAllowed is 1 here, so message 5 does not come into it.
    EXPECT_EQ(mState.message, 3);
    PutCursor(3, 0);
    Frame(kButtonA);
    EXPECT_EQ(mState.message, 4);
    EXPECT_EQ(LabFront_HelpMessage(), 31);
}

TEST_F(LabFront, TheDpadWalksTheMenuAndTheGifts) {
    struct Step {
        std::uint16_t dpad;
        int column, row;
    };
    struct Case {
        std::uint8_t item, first, second;
        int column, row;
        std::vector<Step> steps;
    };
    // Row 2 holds the menu, row 0 the gifts, and column 3 of row 1 the second creature. With a
    // single creature, down from (3, 0) skips row 1 and lands on (3, 2).
    const Case cases[] = {
        // Row 2 wraps both ways; without gifts up stays.
        {0, 0, 0, 3, 2, {{kDpadRight, 0, 2}, {kDpadLeft, 3, 2}, {kDpadLeft, 2, 2}, {kDpadUp, 2, 2}}},
        // Up from column 3 goes to the creature, from elsewhere to the item; right toggles.
        {9, 83, 0, 3, 2, {{kDpadUp, 3, 0}, {kDpadRight, 2, 0}, {kDpadLeft, 3, 0}, {kDpadDown, 3, 2},
                          {kDpadLeft, 2, 2}, {kDpadUp, 2, 0}, {kDpadDown, 2, 2}}},
        // Only a creature: up from any column lands on it; no toggle.
        {0, 83, 0, 0, 2, {{kDpadUp, 3, 0}, {kDpadRight, 3, 0}}},
        // Only an item: up from column 3 lands on it.
        {9, 0, 0, 3, 2, {{kDpadUp, 2, 0}}},
        // Two creatures: up from row 2 goes to the second, up again to the first, down twice back.
        {0, 83, 207, 1, 2, {{kDpadUp, 3, 1}, {kDpadUp, 3, 0}, {kDpadDown, 3, 1}, {kDpadDown, 3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gifts " << int(c.item) << "/" << int(c.first) << "/" << int(c.second));
        mState.giftItem = c.item;
        mState.firstGift = c.first;
        mState.secondGift = c.second;
        PutCursor(static_cast<std::uint16_t>(c.column), static_cast<std::uint16_t>(c.row));
        for (const Step& step : c.steps) {
            Frame(step.dpad);
            // A frame with nothing held sits between two steps, so each is a fresh press and the
            // d-pad's repeat has no part. The empty frame must not move the cursor either.
            Frame(0);
            EXPECT_EQ(Cursor(), std::make_pair(step.column, step.row));
        }
    }
}

TEST_F(LabFront, AMoveClearsTheRefusalAndTheNewGiftMarks) {
    mState.giftItem = 9;
    mState.firstGift = 83;
    mState.newGiftItem = 1;
    mState.newGiftCreature = 1;
    mState.message = 3;
    mState.talkTimer = 0;
    PutCursor(2, 0);
    TakeCues();
    Frame(kDpadRight);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{1});
    EXPECT_EQ(mState.message, 0);
    EXPECT_EQ(mState.talkTimer, LAB_FRONT_TALK_FRAMES);
    // A new mark lasts until the cursor leaves its gift: right from (2, 0) clears the item's,
    // while the creature's goes with the next move, down from (3, 0).
    EXPECT_EQ(mState.newGiftItem, 0u);
    EXPECT_EQ(mState.newGiftCreature, 1u);
    EXPECT_EQ(LabFront_HelpMessage(), 13);
    Frame(kDpadDown);
    EXPECT_EQ(mState.newGiftCreature, 0u);
    EXPECT_EQ(LabFront_HelpMessage(), 5);
}

TEST_F(LabFront, TheHelpLineNamesTheItemUnderTheCursor) {
    struct Case {
        std::uint8_t game;
        int column, row;
        std::int32_t help;
    };
    // The book's line for a second-generation cartridge depends on its owned count; the slot here
    // holds no creature book, so fewer than 100 are owned.
    const Case cases[] = {
        {5, 0, 2, 2}, {5, 1, 2, 3}, {5, 2, 2, 8}, {1, 2, 2, 4}, {5, 3, 2, 5}, {1, 3, 2, 9},
        {5, 2, 0, 6}, {5, 3, 0, 7}, {5, 3, 1, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << int(c.game) << " at " << c.column << "," << c.row);
        gLabCartridgeCard.gameId = c.game;
        PutCursor(static_cast<std::uint16_t>(c.column), static_cast<std::uint16_t>(c.row));
        EXPECT_EQ(LabFront_HelpMessage(), c.help);
    }
    // While a notice runs, the gifts choose the line and the cursor does not: 14 with an item and
    // a creature, 12 with a creature alone.
    mState.notice = 3;
    mState.giftItem = 9;
    mState.firstGift = 83;
    EXPECT_EQ(LabFront_HelpMessage(), 14);
    mState.giftItem = 0;
    EXPECT_EQ(LabFront_HelpMessage(), 12);
}

TEST_F(LabFront, TakingAGiftMovesTheSecondCreatureUpAndTheCursorToTheStorage) {
    mState.giftItem = 9;
    mState.firstGift = 83;
    mState.secondGift = 207;
    PutCursor(3, 0);
    // The cursor tells which gift was taken. At (3, 0) it is the first creature, so 207 moves from
    // secondGift to firstGift. The cursor then goes to (3, 2), so each call below needs its own
    // PutCursor.
    LabFront_ClearTakenGift();
    EXPECT_EQ(mState.firstGift, 207);
    EXPECT_EQ(mState.secondGift, 0);
    EXPECT_EQ(mState.giftItem, 9);
    EXPECT_EQ(Cursor(), std::make_pair(3, 2));
    mState.secondGift = 83;
    // Taking the second creature at (3, 1) leaves the first alone, with nothing to move up.
    PutCursor(3, 1);
    LabFront_ClearTakenGift();
    EXPECT_EQ(mState.firstGift, 207);
    EXPECT_EQ(mState.secondGift, 0);
    PutCursor(2, 0);
    LabFront_ClearTakenGift();
    EXPECT_EQ(mState.giftItem, 0);
    EXPECT_EQ(mState.firstGift, 207);
}

TEST_F(LabFront, ThePictureIsDrawnDoubledTileByTileOverTheRectangleOnly) {
    // The picture is 20 by 15 tiles of 512 bytes, each 16 x 16 pixels of two bytes. Doubled, a
    // tile covers 32 x 32 on the screen, so the whole is 640 x 480.
    std::vector<std::uint8_t> picture(20 * 15 * 512);
    Mark();
    // (43, 25) .. (95, 46): columns 1..2, rows 0..1.
    LabFront_DrawBackgroundTiles(picture.data(), 43, 25, 53, 22);
    const std::vector<TexRect> rects = TexRects(Written());
    // Columns run from 43 / 32 = 1 to 95 / 32 = 2 and rows from 25 / 32 = 0 to 46 / 32 = 1, which
    // makes four tiles.
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0].x0, 32);
    EXPECT_EQ(rects[0].y0, 0);
    EXPECT_EQ(rects[3].x0, 64);
    EXPECT_EQ(rects[3].y0, 32);
    // Tiles are drawn whole: the first begins at 32, left of the rectangle's 43, and the last is
    // as wide as the first.
    EXPECT_EQ(rects[3].x1 - rects[3].x0, rects[0].x1 - rects[0].x0);
}

TEST_F(LabFront, AScaledImageGrowsAboutItsCentreInTwoHalves) {
    OwnImage image(16, 8);
    Mark();
    LabFront_DrawScaledImage(100, 50, image.Get(), 2.0f);
    const std::vector<DisplayCommand> written = Written();
    EXPECT_EQ(OfOp(written, 0xFD).size(), 2u) << "each half loaded on its own";
    const std::vector<TexRect> rects = TexRects(written);
    ASSERT_EQ(rects.size(), 2u);
    // Centre (108, 54): 32 x 16 pixels, the upper half above the centre line, the lower below.
    EXPECT_EQ(rects[0].x0, 92);
    EXPECT_EQ(rects[0].y0, 46);
    EXPECT_EQ(rects[1].y0, 54);
    EXPECT_EQ(rects[1].x1, rects[0].x1);
    // The step has ten fraction bits, so 1024 is one texel a pixel and 512 goes with the scale of
    // 2.
    EXPECT_EQ(rects[0].dsdx, 512) << "half a texel a pixel";

    Mark();
    LabFront_DrawScaledImage(100, 50, image.Get(), 0.0f);
    EXPECT_TRUE(TexRects(Written()).empty()) << "a scale of 0 draws nothing";
}

TEST_F(LabFront, AFrameMovesTheMarkPulseAndTheGlowOn) {
    LabLib_TweenInit(&mState.glow, 0, 255, 0, 2, 20, 2, 20);
    mState.markFrame = LAB_FRONT_MARK_FRAMES - 1;
    gLabPanelsShown = 1;
    const std::int16_t glowFrame = mState.glow.frame;
    Mark();
    LabFront_Draw(1);
    EXPECT_EQ(mState.markFrame, 0) << "the last pulse frame wraps";
    const std::vector<DisplayCommand> prims = OfOp(Written(), 0xFA);
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims[0].w1 & 0xFF, 255u) << "the glow starts at its first value";
    EXPECT_EQ(mState.glow.frame, glowFrame + 1) << "and moves on a frame";

    mState.notice = -1;
    LabFront_Draw(1);
    EXPECT_EQ(mState.markFrame, 0) << "no pulse while the notice waits";
}

TEST_F(LabFront, TheHelpLinesInlineImageIsDrawnAtTheEndOfTheFramesText) {
    UseText();
    InlineImageSlot slots[2] = {};
    ASSERT_EQ(Text_SetInlineImages(slots, 2), 1);
    OwnImage icon(12, 6);
    // The tag in the message names slot 0. The fixture's cursor at (3, 2) with game 5 makes
    // message 5 the help line.
    Text_SetInlineImage(0, icon.Get(), nullptr, 0);
    // The storage PC's line of a second-generation cartridge.
    SetMessage(30, 5, "<TEX,0>");
    // The second frame shows that the queue is emptied: a placement left over from the first would
    // draw the image twice.
    for (int frame = 0; frame < 2; ++frame) {
        Mark();
        LabFront_Draw(1);
        EXPECT_EQ(slots[0].placements, nullptr) << "frame " << frame << ": no placement left queued";
        const std::vector<TexRect> rects = TexRects(Written());
        // The frame may draw other rectangles too, so the icon is picked out by its 12 x 6 size
        // and its place on the help line.
        const auto icons = std::count_if(rects.begin(), rects.end(), [](const TexRect& r) {
            return r.x1 - r.x0 == 12 && r.y1 - r.y0 == 6 && r.x0 < 80 && r.y0 > 360 && r.y0 < 390;
        });
        EXPECT_EQ(icons, 1) << "frame " << frame << ": the image drawn once, on the help line";
    }
}

TEST_F(LabFront, TheCreatureDialogsCountsAreDrawnBetweenThe2dSetUpAndClosingLists) {
    constexpr std::uint64_t kSetupMark = 0x5E7u, kRestoreMark = 0x2E57u;
    const ListMark setup(g2dSetupList, kSetupMark);
    const ListMark restore(g2dRestoreList, kRestoreMark);
    LabFrontCreatureDialog dialog{};
    dialog.labels[0] = dialog.labels[1] = dialog.labels[2] = "";
    dialog.place = 1;
    gLabFrontCreatureDialog = &dialog;
    Mark();
    LabFront_CreatureDialogDraw();
    // dialog is a local, so the global must not keep its address after the draw.
    gLabFrontCreatureDialog = nullptr;
    EXPECT_EQ(MarksIn(Drawn(), {kSetupMark, kRestoreMark}), (std::vector<std::uint64_t>{kSetupMark, kRestoreMark}));
}

// Finds the vertices of each quad through the 0x01 commands, whose second word is their address.
// The pointers lead into the drawn data itself and are not copies, so read them before that memory
// is written again.
std::vector<const GfxVertex*> QuadsOf(const std::vector<DisplayCommand>& commands) {
    std::vector<const GfxVertex*> out;
    for (const DisplayCommand& c : OfOp(commands, 0x01)) {
        out.push_back(reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(c.w1)));
    }
    return out;
}

TEST_F(LabFront, TheWindowsAreShadedAndFramedOnlyWhileThePanelsShowAfterTheFadeIn) {
    InstallImageGroup(164, {{16, 16, 0, 2}});
    InstallImageGroup(334, {{16, 16, 0, 2}, {16, 16, 0, 2}});
    mState.windowA = {43, 35, 345, 51};
    mState.windowB = {43, 340, 553, 107};
    gLabFrontData.windowColors[0][0] = 10;
    gLabFrontData.windowColors[1][0] = 200;
    Mark();
    LabFront_Draw(1);
    const std::vector<const GfxVertex*> quads = QuadsOf(Written());
    ASSERT_EQ(quads.size(), 2u);
    // Window A inset by 9, window B by 6; the top edge in the first colour, the bottom in the second.
    EXPECT_EQ(quads[0][0].x, 52);
    EXPECT_EQ(quads[0][0].y, 44);
    // Vertex 0 is the top left corner and vertex 3 the bottom right. An inset of 9 on both sides
    // turns 345 x 51 into 327 x 33.
    EXPECT_EQ(quads[0][3].x, 52 + 327);
    EXPECT_EQ(quads[0][3].y, 44 + 33);
    EXPECT_EQ(quads[0][0].r, 10);
    EXPECT_EQ(quads[0][3].r, 200);
    EXPECT_EQ(quads[1][0].x, 49);
    EXPECT_EQ(quads[1][3].y, 346 + 95);
    // This count with the frames drawn is the measure for the cases below, which may still draw
    // other rectangles and so need only have fewer.
    const std::size_t framed = TexRects(Written()).size();

    struct Case {
        std::int32_t mode;
        std::uint32_t panels;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        gLabPanelsShown = c.panels;
        Mark();
        LabFront_Draw(c.mode);
        EXPECT_TRUE(QuadsOf(Written()).empty()) << "mode " << c.mode << " panels " << c.panels;
        EXPECT_LT(TexRects(Written()).size(), framed) << "no frames either";
    }
}

TEST_F(LabFront, TheDecorationsBlendTwoImagesInTwoCycles) {
    // The widths 16, 24 and 32 differ, so the 16 measured below belongs to image 0 of group 160.
    InstallImageGroup(160, {{16, 8, 0, 2}, {24, 8, 0, 2}, {32, 8, 0, 2}});
    InstallImageGroup(161, std::vector<LabImage>(6, LabImage{16, 8, 0, 2}));
    mState.intro = 3;
    for (const std::uint32_t panels : {1u, 0u}) {
        gLabPanelsShown = panels;
        Mark();
        LabFront_Draw(1);
        const std::vector<DisplayCommand> written = Written();
        std::vector<TexRect> blended;
        for (const TexRect& r : TexRects(written)) {
            // A start of -16 is half a texel in units of 1/32, and it is what sets the blended
            // rectangles apart from the rest of the frame.
            if (r.s == -16 && r.t == -16) {
                blended.push_back(r);
            }
        }
        // (160, 1) only with the panels; (160, 2) and (160, 0) always.
        std::vector<std::pair<int, int>> at;
        for (const TexRect& r : blended) {
            at.emplace_back(r.x0, r.y0);
            EXPECT_EQ(r.dsdx, 1024);
        }
        const std::vector<std::pair<int, int>> want =
            panels != 0 ? std::vector<std::pair<int, int>>{{120, 182}, {401, 199}, {498, 214}}
                        : std::vector<std::pair<int, int>>{{401, 199}, {498, 214}};
        EXPECT_EQ(at, want) << "panels " << panels;
        ASSERT_FALSE(blended.empty());
        EXPECT_NEAR(blended.back().x1 - blended.back().x0, 16, 1) << "1:1 at the first image's size";

        // The three flags gather over the whole frame, so the test asks that each command is
        // there, not where it stands.
        bool twoCycle = false, renderMode = false, secondTile = false;
        for (const DisplayCommand& c : written) {
            twoCycle |= c.w0 == 0xE3000A01u && c.w1 == 0x00100000u;
            renderMode |= c.w0 == 0xE200001Cu && c.w1 == 0x0C184240u;
            // A tile descriptor of tile 1 at texture memory 256.
            secondTile |= (c.w0 >> 24) == 0xF5 && (c.w0 & 0x1FF) == 256 && ((c.w1 >> 24) & 7) == 1;
        }
        EXPECT_TRUE(twoCycle && renderMode && secondTile) << "panels " << panels;
        const std::vector<std::uint32_t> prims = [&] {
            std::vector<std::uint32_t> out;
            for (const DisplayCommand& c : OfOp(written, 0xFA)) out.push_back(static_cast<std::uint32_t>(c.w1));
            return out;
        }();
        EXPECT_EQ(std::count(prims.begin(), prims.end(), 0x32FF9B8Cu), 1);
        // This colour goes with the rectangle at (120, 182): both are there only with the panels.
        EXPECT_EQ(std::count(prims.begin(), prims.end(), 0xB4FFFF9Bu), panels != 0 ? 1 : 0);
    }
}

} // namespace
} // namespace KorvaneTest
