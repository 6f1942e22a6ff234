// The opponent record editor over a synthetic item table and a cartridge image of the test's own:
// the key repeat, the edits and their limits, the cursor's wraps and ties, the pages, the record
// loads and saves, and items whose address is none of the tool's.

#include "AiEditorRom.h"

#include "game/core/Pads.h"
#include "game/fragments/ai_editor/AiEditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kBuffer = AI_EDITOR_BUFFER_ADDRESS;

// The editor works on two globals, which are reset before and after each test so that nothing
// leaks between them. Record 1 is the starting point because record 0 neither loads nor saves.
class AiEditor : public testing::Test {
  protected:
    AiEditor() {
        gAiEditorData = AiEditorData{};
        gAiEditor = AiEditorState{};
        gAiEditor.recordNumber = 1;
        gAiEditor.running = 1;
        gAiEditorData.maxColumn = 20;
        gAiEditorData.maxRow = 20;
    }
    ~AiEditor() override {
        gAiEditorData = AiEditorData{};
        gAiEditor = AiEditorState{};
    }
    void Table(const std::vector<AiEditItem>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            gAiEditorData.items[i] = items[i];
        }
        // Closes the table behind the last item. Items left from a longer table may remain after
        // this mark, and the array needs room for one entry more than the list.
        gAiEditorData.items[items.size()].kind = AI_ITEM_END;
    }
    // Runs one update. A button that goes down belongs in both arguments, while one that stays
    // down belongs in held alone, which is what the repeat is driven by.
    static void Frame(std::uint16_t pressed, std::uint16_t held) {
        PadState pad{};
        pad.pressed = pressed;
        pad.held = held;
        AiEditor_Update(&pad);
    }

    AiEditorFakeRom mRom;
};

TEST_F(AiEditor, AHeldCUpRepeatsAfterTenSilentFramesThenEverySecondFrameAndStopsAtTheMaximum) {
    Table({AiItem(AI_ITEM_BYTE, 5, 1, 0, 100, kBuffer + 3)});
    gAiEditor.record[3] = 90;
    std::vector<int> values;
    // The button is newly pressed in frame 0 alone and is held from then on.
    for (int frame = 0; frame < 24; ++frame) {
        Frame(frame == 0 ? PAD_BUTTON_C_UP : 0, PAD_BUTTON_C_UP);
        values.push_back(gAiEditor.record[3]);
    }
    // The press itself gives 91, frames 1 to 10 are silent, and frame 11 gives 92. From there each
    // odd frame adds one, up to 98 in frame 23.
    const std::vector<int> want = {91, 91, 91, 91, 91, 91, 91, 91, 91, 91, 91, 92,
                                   92, 93, 93, 94, 94, 95, 95, 96, 96, 97, 97, 98};
    EXPECT_EQ(values, want);
    // Frames 25 and 27 reach 99 and 100; the three further repeats must stay at the maximum.
    for (int frame = 0; frame < 10; ++frame) {
        Frame(0, PAD_BUTTON_C_UP);
    }
    EXPECT_EQ(gAiEditor.record[3], 100);
}

TEST_F(AiEditor, EditsStepByOneOrATenthOfTheRangeWithinTheLimits) {
    // A step of 1 moves by one and a step of 2 by a tenth of the range in whole numbers. For 0..9
    // that tenth is 0, so nothing moves; for 0..100 it is 10, so 4 becomes 14, and going down it
    // is held at 0. A value of 255 must not wrap to 0, and 3 + 1 = 4 is raised to the minimum of
    // 5.
    const struct {
        std::uint32_t minimum;
        std::uint32_t maximum;
        std::uint8_t from;
        std::int32_t how;
        std::uint8_t to;
    } cases[] = {
        {0, 9, 4, 2, 4},      {0, 100, 4, 2, 14},    {0, 100, 4, -2, 0},
        {10, 20, 10, -1, 10}, {0, 255, 255, 1, 255}, {5, 50, 3, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.minimum << ".." << c.maximum << " from " << int{c.from} << " by " << c.how);
        Table({AiItem(AI_ITEM_BYTE, 5, 1, c.minimum, c.maximum, kBuffer + 7)});
        gAiEditor.cursor = 0;
        gAiEditor.record[7] = c.from;
        AiItem_Edit(c.how);
        EXPECT_EQ(gAiEditor.record[7], c.to);
    }
    // A shown value does not change; a flag word toggles its mask whatever the step.
    Table({AiItem(AI_ITEM_SHOWN, 5, 1, 0, 100, kBuffer + 7),
           AiItem(AI_ITEM_FLAG_B, 5, 2, 0, 0x00010004u, kBuffer + 8)});
    gAiEditor.record[7] = 50;
    AiItem_Edit(1);
    EXPECT_EQ(gAiEditor.record[7], 50);
    gAiEditor.cursor = 1;
    gAiEditor.record[8] = 0x05;
    AiItem_Edit(-2);
    // The mask's low byte comes first in the buffer: 0x05 with bit 0x04 toggled leaves 0x01, and
    // the mask's 0x00010000 falls in the third byte, which goes from 0 to 1.
    EXPECT_EQ(gAiEditor.record[8], 0x01);
    EXPECT_EQ(gAiEditor.record[10], 0x01);
}

TEST_F(AiEditor, ItemsNamingAnyOtherAddressStayInert) {
    const std::uint32_t outside[] = {0x80001000u, kBuffer - 1, kBuffer + AI_RECORD_BUFFER,
                                     AI_EDITOR_CONSOLE_BASE, AI_EDITOR_RECORD_NUMBER_ADDRESS + 1};
    // The addresses include the bytes directly before and after the buffer and the one after the
    // record number, so a limit that is off by one would be noticed.
    for (const std::uint32_t address : outside) {
        EXPECT_EQ(AiEditor_FieldOf(address, 1), nullptr) << std::hex << address;
    }
    // A word whose last bytes would lie past the buffer.
    EXPECT_EQ(AiEditor_FieldOf(kBuffer + AI_RECORD_BUFFER - 2, 4), nullptr);
    EXPECT_EQ(AiEditor_FieldOf(AI_EDITOR_RECORD_NUMBER_ADDRESS, 4), nullptr);
    // Four bytes that end exactly with the buffer are still accepted; two bytes further on they
    // are refused.
    EXPECT_NE(AiEditor_FieldOf(kBuffer + AI_RECORD_BUFFER - 4, 4), nullptr);
    Table({AiItem(AI_ITEM_BYTE, 5, 1, 0, 255, 0x80001000u),
           AiItem(AI_ITEM_FLAG_A, 5, 2, 0, 0xFFu, kBuffer + 70)});
    // Keeps a copy from before the edits, because an inert item must leave the whole buffer as it
    // was and not just the byte it names.
    const AiEditorState before = gAiEditor;
    AiItem_Edit(1);
    gAiEditor.cursor = 1;
    AiItem_Edit(1);
    EXPECT_EQ(std::vector<std::uint8_t>(gAiEditor.record, gAiEditor.record + AI_RECORD_BUFFER),
              std::vector<std::uint8_t>(before.record, before.record + AI_RECORD_BUFFER));
}

TEST_F(AiEditor, TheCursorWrapsWithinItsRowAndColumnAndTiesGoByTableOrder) {
    // Row 1: columns 3, 8, 8 (a tie), 12; column 3 also on rows 4 and 6; item 5 alone on row 9; item 6
    // on another page.
    Table({AiItem(AI_ITEM_BYTE, 3, 1), AiItem(AI_ITEM_BYTE, 8, 1), AiItem(AI_ITEM_BYTE, 8, 1),
           AiItem(AI_ITEM_BYTE, 12, 1), AiItem(AI_ITEM_BYTE, 3, 4), AiItem(AI_ITEM_BYTE, 6, 9),
           AiItem(AI_ITEM_BYTE, 3, 2, 0, 0, 0, 1), AiItem(AI_ITEM_BYTE, 3, 6)});
    // Of two items in the same place, the later in the table wins: right from item 0 and left from
    // item 3 both give item 2. Down from item 0 goes through 4 and 7 and back to 0, passing over
    // item 6, whose row 2 is nearer but on another page. Item 5 has no neighbours and stays put.
    const struct {
        std::int32_t from;
        std::uint16_t direction;
        std::int32_t to;
    } cases[] = {
        {0, PAD_BUTTON_D_RIGHT, 2}, {2, PAD_BUTTON_D_RIGHT, 3}, {3, PAD_BUTTON_D_RIGHT, 0},
        {0, PAD_BUTTON_D_LEFT, 3},  {3, PAD_BUTTON_D_LEFT, 2},  {0, PAD_BUTTON_D_DOWN, 4},
        {4, PAD_BUTTON_D_DOWN, 7},  {7, PAD_BUTTON_D_DOWN, 0},  {0, PAD_BUTTON_D_UP, 7},
        {5, PAD_BUTTON_D_RIGHT, 5}, {5, PAD_BUTTON_D_LEFT, 5},  {5, PAD_BUTTON_D_UP, 5},
    };
    for (const auto& c : cases) {
        gAiEditor.cursor = c.from;
        AiEditor_MoveCursor(c.direction);
        EXPECT_EQ(gAiEditor.cursor, c.to) << "from " << c.from << " by " << c.direction;
    }
    // Columns past the largest one are not reached going right.
    gAiEditorData.maxColumn = 10;
    // From column 8 the next item is in column 12, beyond the limit of 10, so the move wraps to
    // column 3.
    gAiEditor.cursor = 2;
    AiEditor_MoveCursor(PAD_BUTTON_D_RIGHT);
    EXPECT_EQ(gAiEditor.cursor, 0);
}

TEST_F(AiEditor, PagesWrapAndBReturnsToItemTwoOfPageZero) {
    Table({AiItem(AI_ITEM_LABEL, 3, 1), AiItem(AI_ITEM_BYTE, 3, 2), AiItem(AI_ITEM_SAVE, 3, 3),
           AiItem(AI_ITEM_BYTE, 3, 1, 0, 0, 0, 2), AiItem(AI_ITEM_BYTE, 3, 2, 0, 0, 0, 2)});
    // Going back from page 0 wraps to page 2, and the cursor lands on that page's first item in
    // the table, number 3.
    Frame(PAD_BUTTON_L, PAD_BUTTON_L);
    EXPECT_EQ(gAiEditor.page, 2);
    EXPECT_EQ(gAiEditor.cursor, 3);
    Frame(PAD_BUTTON_R, PAD_BUTTON_R);
    EXPECT_EQ(gAiEditor.page, 0);
    EXPECT_EQ(gAiEditor.cursor, 0);
    Frame(PAD_BUTTON_R, PAD_BUTTON_R);
    EXPECT_EQ(gAiEditor.page, 1);
    EXPECT_EQ(gAiEditor.cursor, 0) << "a page without items keeps the cursor";
    // The way back does not pick the first item of page 0, as turning the page does, but item 2,
    // here the save item.
    Frame(PAD_BUTTON_B, PAD_BUTTON_B);
    EXPECT_EQ(gAiEditor.page, 0);
    EXPECT_EQ(gAiEditor.cursor, 2);
}

TEST_F(AiEditor, RecordsLoadAndSaveAtTheirPlaceAndRecordZeroTouchesNothing) {
    Table({AiItem(AI_ITEM_LABEL, 3, 1), AiItem(AI_ITEM_RECORD, 3, 2, 0, 200, AI_EDITOR_RECORD_NUMBER_ADDRESS),
           AiItem(AI_ITEM_SAVE, 3, 3, 0, 255, kBuffer), AiItem(AI_ITEM_SHOWN, 3, 4, 0, 255, kBuffer + 1),
           AiItem(AI_ITEM_FLAG_A, 3, 5, 0, 1, kBuffer + 4)});
    gAiEditor.cursor = 1;
    // Changing the record number loads the new record at once. Records are 68 bytes apart, so
    // number 2 covers bytes 136 to 203 from the base.
    AiItem_Edit(1);
    EXPECT_EQ(gAiEditor.recordNumber, 2);
    ASSERT_EQ(mRom.accesses.size(), 1u);
    EXPECT_FALSE(mRom.accesses[0].write);
    EXPECT_EQ(mRom.accesses[0].start, AI_RECORD_ROM + 68u * 2);
    EXPECT_EQ(mRom.accesses[0].end, AI_RECORD_ROM + 68u * 3);
    EXPECT_EQ(gAiEditor.record[0], AiEditorFakeRom::ByteOf(AI_RECORD_ROM + 136));

    // A on the shown, record and flag items does nothing; on the save item the buffer is written.
    for (const std::int32_t cursor : {3, 1, 4}) {
        gAiEditor.cursor = cursor;
        Frame(PAD_BUTTON_A, PAD_BUTTON_A);
    }
    EXPECT_EQ(mRom.accesses.size(), 1u);
    EXPECT_EQ(gAiEditor.running, 1);
    // A recognisable byte in the buffer proves that the save writes the edited contents and not
    // what was loaded.
    gAiEditor.record[5] = 0xEE;
    gAiEditor.cursor = 2;
    Frame(PAD_BUTTON_A, PAD_BUTTON_A);
    ASSERT_EQ(mRom.accesses.size(), 2u);
    EXPECT_TRUE(mRom.accesses[1].write);
    EXPECT_EQ(mRom.accesses[1].start, AI_RECORD_ROM + 136);
    EXPECT_EQ(mRom.accesses[1].bytes.size(), 68u);
    EXPECT_EQ(mRom.accesses[1].bytes[5], 0xEE);

    // Down to record 0: nothing loaded, nothing saved.
    gAiEditor.cursor = 1;
    // The first step down loads record 1, the third access of the test. The second reaches record
    // 0, where neither the load nor the save that follows may add another.
    AiItem_Edit(-1);
    AiItem_Edit(-1);
    EXPECT_EQ(gAiEditor.recordNumber, 0);
    gAiEditor.cursor = 2;
    Frame(PAD_BUTTON_A, PAD_BUTTON_A);
    EXPECT_EQ(mRom.accesses.size(), 3u) << "only record 1's load";
    // On the label item, A ends the editor's run; the same button left it running on the items
    // tried above.
    gAiEditor.cursor = 0;
    Frame(PAD_BUTTON_A, PAD_BUTTON_A);
    EXPECT_EQ(gAiEditor.running, 0);
}

} // namespace
} // namespace KorvaneTest
