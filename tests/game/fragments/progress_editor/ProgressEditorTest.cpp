// The progress record editor's fourteen rows over the real save: what A sets on each kind of field,
// the switch between the player entries, and that storing unchanged blocks writes nothing.

#include "../../save/SaveFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/progress_editor/ProgressEditor.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace KorvaneTest {
namespace {

class ProgressEditorRows : public LoadedSave {
  protected:
    ProgressEditorRows() { ProgressEditor_ReadBlocks(&mEditor); }

    std::uint32_t PressA(std::int32_t row) {
        mEditor.cursor = row;
        ProgressEditor_HandleInput(&mEditor, PAD_BUTTON_A, 0);
        return ProgressEditor_RowValue(&mEditor, row);
    }

    ProgressEditor mEditor{};
};

TEST_F(ProgressEditorRows, ACyclesTheCountersAndTogglesEveryOtherFieldToItsPreset) {
    const struct {
        std::int32_t row;
        std::uint32_t start;
        std::uint32_t after;
    } cases[] = {
        // Counters byte 0: the next of 0, 1, 2, anything above 2 back to 0.
        {0, 0, 1}, {0, 1, 2}, {0, 2, 0}, {0, 3, 0}, {1, 7, 0},
        // Entry bytes: the preset from 0, and 0 from anything else.
        {3, 0, 1}, {5, 0, 15}, {5, 3, 0}, {12, 0, 0xFF},
        // Entry words.
        {9, 0, 0xFFFF}, {10, 0, 0x00FF}, {10, 5, 0},
        // Single bits of the settings and the unlock flags.
        {2, 0, 1}, {2, 1, 0}, {13, 0, 1}, {13, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.start);
        // Each field's own bytes, set as the case starts.
        switch (c.row) {
        case 0:
        case 1:
            mEditor.counters[c.row] = static_cast<std::uint8_t>(c.start);
            break;
        case 2:
            mEditor.settings[0] = static_cast<std::uint8_t>(0xF0 | c.start << 2);
            break;
        case 13:
            mEditor.unlockFlags[2] = static_cast<std::uint8_t>(0x81 | c.start << 2);
            break;
        case 9:
        case 10: {
            const std::uint16_t w = static_cast<std::uint16_t>(c.start);
            std::memcpy(mEditor.entries[0] + 2 * (c.row - 9), &w, 2);
            break;
        }
        default: {
            const std::uint8_t offsets[] = {0, 0, 0, 11, 10, 6, 7, 8, 9, 0, 0, 0, 12};
            mEditor.entries[0][offsets[c.row]] = static_cast<std::uint8_t>(c.start);
        }
        }
        EXPECT_EQ(PressA(c.row), c.after);
    }
    // The bits' neighbours stay.
    EXPECT_EQ(mEditor.settings[0], 0xF0);
    EXPECT_EQ(mEditor.unlockFlags[2], 0x81);
}

TEST_F(ProgressEditorRows, ThreePressesOnRowZeroComeBackAndTheCursorStaysOnTheRows) {
    for (const std::uint8_t start : {0, 1, 2}) {
        mEditor.counters[0] = start;
        for (int i = 0; i < 3; ++i) {
            PressA(0);
        }
        EXPECT_EQ(mEditor.counters[0], start);
    }
    mEditor.cursor = 0;
    ProgressEditor_HandleInput(&mEditor, 0, PAD_BUTTON_D_UP);
    EXPECT_EQ(mEditor.cursor, 0);
    mEditor.cursor = 13;
    ProgressEditor_HandleInput(&mEditor, 0, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(mEditor.cursor, 13);
}

TEST_F(ProgressEditorRows, CRightShowsTheOtherPlayerEntryOnTheSameRow) {
    mEditor.entries[0][6] = 0;
    mEditor.entries[1][6] = 9;
    mEditor.cursor = 5;
    ProgressEditor_HandleInput(&mEditor, PAD_BUTTON_C_RIGHT, 0);
    EXPECT_EQ(mEditor.entry, 1);
    EXPECT_EQ(mEditor.cursor, 5);
    EXPECT_EQ(ProgressEditor_RowValue(&mEditor, 5), 9u);
    PressA(5);
    EXPECT_EQ(mEditor.entries[1][6], 0);
    EXPECT_EQ(mEditor.entries[0][6], 0) << "the first entry untouched";
}

// B stores every block back and seals the record: an edit reaches the flash with the next write,
// and leaving without one finds no bank to write.
TEST_F(ProgressEditorRows, BStoresTheBlocksAndOnlyAChangeIsWritten) {
    EXPECT_EQ(ProgressEditor_HandleInput(&mEditor, PAD_BUTTON_B, 0), 1);
    const int before = mFlash.fileWrites;
    EXPECT_EQ(Save_WriteAllBanks(), 0);
    EXPECT_EQ(mFlash.fileWrites, before);

    mEditor.cursor = 7;
    // A wins over B in the same frame: the edit only.
    EXPECT_EQ(ProgressEditor_HandleInput(&mEditor, PAD_BUTTON_A | PAD_BUTTON_B, 0), 0);
    EXPECT_EQ(ProgressEditor_HandleInput(&mEditor, PAD_BUTTON_B, 0), 1);
    EXPECT_EQ(Save_TestRecordFlags(SAVE_KIND_PROGRESS, 0, SAVE_RECORD_DIRTY), 0) << "sealed";
    EXPECT_EQ(Save_WriteAllBanks(), 1 << 3);
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE];
    Save_GetPlayerEntry(entry, 0);
    EXPECT_EQ(entry[8], 15);
}

} // namespace
} // namespace KorvaneTest
