// The message fit checker over message groups of the test's own, with text widths the test chooses:
// the label positions, the widest texts in the argument slots, browsing with its wraps, the runs
// with their pause at a text too wide and their ends, and the strips of a scaled picture.

#include "../../GameFixtures.h"
#include "../../graphics/AssetGroups.h"

#include "game/core/Handles.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/message_checker/MessageChecker.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Width 10 a character unless the test chose one for the text.
std::map<std::string, std::int32_t> sWidths;
std::int32_t sPerCharacter = 10;

std::int32_t FakeMeasure(const char* text) {
    const auto chosen = sWidths.find(text);
    return chosen != sWidths.end() ? chosen->second
                                   : static_cast<std::int32_t>(std::strlen(text)) * sPerCharacter;
}

std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(prefix + std::to_string(i));
    }
    return texts;
}

class MessageCheckerTest : public ::testing::Test {
  protected:
    MessageCheckerTest() {
        gSystemPool = Pool_Create(0x2000, 0);
        Assets_Init(0);
        MessageChecker_SetMeasureForTests(FakeMeasure);
        std::vector<std::string> labels = Numbered("L", 12);
        labels[7] = "GROUP";
        labels[8] = "NO";
        EXPECT_TRUE(InstallMessageGroup(74, labels));
        EXPECT_TRUE(InstallMessageGroup(16, Numbered("t", 192)));
    }
    ~MessageCheckerTest() override {
        MessageChecker_SetMeasureForTests(nullptr);
        sWidths.clear();
        sPerCharacter = 10;
        gMessageChecker = MessageCheckerState{};
        Text_ResetForTests();
        Assets_ResetForTests();
        Handle_ResetForTests();
        gSystemPool = nullptr;
    }

    static std::string Slot(int slot) {
        char out[64] = {};
        char tag[4] = {'#', static_cast<char>('0' + slot / 10), static_cast<char>('0' + slot % 10), 0};
        Message_ExpandPlaceholders(out, sizeof out, tag);
        return out;
    }

    FrameList mFrame;
    MessageCheckerState& mState = gMessageChecker;
};

TEST_F(MessageCheckerTest, TheLabelsAreCentredAsAPairEightyPixelsApart) {
    MessageChecker_Init(&mState);
    // w7 50, w8 20: c = (50 + 20 + 110) / 2 = 90.
    EXPECT_EQ(mState.groupLabelX, 70);
    EXPECT_EQ(mState.indexLabelX, 200);
    EXPECT_EQ(mState.index16, 16);
    EXPECT_EQ(mState.group, 76);
    EXPECT_EQ(mState.index, 3);
}

TEST_F(MessageCheckerTest, EachSlotTakesTheFirstOfTheWidestTexts) {
    std::vector<std::string> moves = Numbered("m", 251);
    moves[40] = "mmmmmm";
    moves[90] = "nnnnnn"; // as wide: the first stays
    ASSERT_TRUE(InstallMessageGroup(6, moves));
    std::vector<std::string> items = Numbered("i", 255);
    items[254] = "widest item";
    ASSERT_TRUE(InstallMessageGroup(8, items));
    std::vector<std::string> group16 = Numbered("t", 192);
    group16[12] = "twelve";
    group16[10] = "tenten"; // as wide, later in the order 9, 11, 13, 14, 15, 12, 10, 8
    ASSERT_TRUE(InstallMessageGroup(16, group16));
    MessageChecker_PrepareArgs();
    EXPECT_EQ(Slot(25), "L10");
    EXPECT_EQ(Slot(28), "L11");
    EXPECT_EQ(Slot(29), "mmmmmm");
    EXPECT_EQ(Slot(30), "mmmmmm");
    EXPECT_EQ(Slot(42), "widest item");
    EXPECT_EQ(Slot(43), "twelve");

    // Nothing wider than 0: move 1's name.
    sPerCharacter = 0;
    MessageChecker_PrepareArgs();
    EXPECT_EQ(Slot(29), "m0");
}

TEST_F(MessageCheckerTest, BrowsingWrapsAtBothEndsOfEachRange) {
    MessageChecker_Init(&mState);
    const struct {
        std::uint8_t mode;
        std::uint16_t column;
        std::int16_t start;
        std::uint16_t button;
        std::int16_t after;
    } cases[] = {
        {MESSAGE_CHECKER_MENU, 0, 0, PAD_BUTTON_D_UP, 4},
        {MESSAGE_CHECKER_MENU, 0, 4, PAD_BUTTON_D_DOWN, 0},
        {MESSAGE_CHECKER_BROWSE16, 0, 16, PAD_BUTTON_D_UP, 191},
        {MESSAGE_CHECKER_BROWSE16, 0, 191, PAD_BUTTON_D_DOWN, 16},
        {MESSAGE_CHECKER_BROWSE_GROUPS, 0, 330, PAD_BUTTON_D_DOWN, 76},
        {MESSAGE_CHECKER_BROWSE_GROUPS, 0, 76, PAD_BUTTON_D_UP, 330},
        {MESSAGE_CHECKER_BROWSE_GROUPS, 1, 24, PAD_BUTTON_D_DOWN, 3},
        {MESSAGE_CHECKER_BROWSE_GROUPS, 1, 3, PAD_BUTTON_D_UP, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " from " << c.start);
        mState.mode = c.mode;
        mState.column = c.column;
        std::int16_t* value = c.mode == MESSAGE_CHECKER_BROWSE16 ? &mState.index16
                              : c.mode == MESSAGE_CHECKER_MENU   ? nullptr
                              : c.column != 0                    ? &mState.index
                                                                 : &mState.group;
        if (value != nullptr) {
            *value = c.start;
        } else {
            mState.cursor = static_cast<std::uint16_t>(c.start);
        }
        MessageChecker_HandleInput(&mState, 0, c.button);
        EXPECT_EQ(value != nullptr ? *value : static_cast<std::int16_t>(mState.cursor), c.after);
    }
    // The browsed text is the expanded message; left and right switch the column.
    mState.mode = MESSAGE_CHECKER_BROWSE16;
    mState.index16 = 40;
    MessageChecker_HandleInput(&mState, 0, PAD_BUTTON_D_DOWN);
    EXPECT_STREQ(mState.text, "t41");
    mState.mode = MESSAGE_CHECKER_BROWSE_GROUPS;
    mState.column = 0;
    MessageChecker_HandleInput(&mState, 0, PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(mState.column, 1);
}

TEST_F(MessageCheckerTest, ARunPausesAtTextsWiderThanTheWindowAndStopsAtTheEndOfItsSet) {
    sWidths = {{"t16", 400}, {"t20", 249}, {"t21", 248}};
    MessageChecker_Init(&mState);
    mState.cursor = 2;
    MessageChecker_HandleInput(&mState, PAD_BUTTON_A, 0);
    ASSERT_EQ(mState.mode, MESSAGE_CHECKER_RUN16);
    std::vector<std::int16_t> pauses;
    for (int frame = 0; frame < 400 && mState.runState != MESSAGE_CHECKER_STOPPED; ++frame) {
        MessageChecker_AutoStep(&mState);
        if (mState.runState == MESSAGE_CHECKER_PAUSED) {
            pauses.push_back(mState.index16);
            MessageChecker_AutoStep(&mState); // a paused run stays
            EXPECT_EQ(pauses.back(), mState.index16);
            MessageChecker_HandleInput(&mState, PAD_BUTTON_A, 0);
        }
    }
    // The first text (too wide) is shown unchecked; the run ends on the set's first text.
    EXPECT_EQ(pauses, std::vector<std::int16_t>{20});
    EXPECT_EQ(mState.runState, MESSAGE_CHECKER_STOPPED);
    EXPECT_EQ(mState.index16, 16);
    EXPECT_STREQ(mState.text, "t16");

    // B returns to the menu; choosing the run again starts it from the beginning.
    mState.runState = MESSAGE_CHECKER_RUNNING;
    mState.index16 = 100;
    MessageChecker_HandleInput(&mState, PAD_BUTTON_B, 0);
    EXPECT_EQ(mState.mode, MESSAGE_CHECKER_MENU);
    MessageChecker_HandleInput(&mState, PAD_BUTTON_A, 0);
    EXPECT_EQ(mState.index16, 16);
}

TEST_F(MessageCheckerTest, TheGroupRunEndsAfterTheLastIndexOfTheLastGroup) {
    MessageChecker_Init(&mState);
    mState.mode = MESSAGE_CHECKER_RUN_GROUPS;
    mState.runState = MESSAGE_CHECKER_RUNNING;
    mState.group = 329;
    mState.index = 24;
    MessageChecker_AutoStep(&mState);
    EXPECT_EQ(mState.group, 330);
    EXPECT_EQ(mState.index, 3);
    EXPECT_EQ(mState.runState, MESSAGE_CHECKER_RUNNING);
    mState.index = 24;
    MessageChecker_AutoStep(&mState);
    EXPECT_EQ(mState.group, 76);
    EXPECT_EQ(mState.index, 3);
    EXPECT_EQ(mState.runState, MESSAGE_CHECKER_STOPPED);
}

TEST(ScaledStrips, ScreenRowsCarryTheDroppedFractionsSoTheStripsFillTheHeight) {
    // A 160 x 40 16-bit picture: 12 rows a load (2,048 / 160, even); 53 / 40 = 1.325 a row.
    std::int32_t heights[8] = {};
    ASSERT_EQ(Image_ScaledStripHeights(53, 160, 40, TEX_SIZ_16BIT, heights, 8), 4);
    EXPECT_EQ(std::vector<std::int32_t>(heights, heights + 4), (std::vector<std::int32_t>{15, 16, 16, 6}));
    // Too wide for two rows a load: nothing to draw rather than a strip of no rows.
    EXPECT_EQ(Image_ScaledStripHeights(53, 2048, 40, TEX_SIZ_16BIT, heights, 8), 0);
    // 5.10 steps: 160 / 40 = 4.0, 40 / 53 = 0.7547...
    EXPECT_EQ(Image_ScaledStep(160, 40), 4096);
    EXPECT_EQ(Image_ScaledStep(40, 53), 773);
}

} // namespace
} // namespace KorvaneTest
