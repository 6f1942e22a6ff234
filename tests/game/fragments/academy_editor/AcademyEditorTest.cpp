// The academy flag editor's rows over the real save: the battle sets cleared in order and started
// again, the exam and story steps, the medal bits, the story bits cleared on opening, and the
// cursor's stops.

#include "../../save/SaveFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/academy_editor/AcademyEditor.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

// Drives the editor's input handler directly and checks the outcome through the save's own
// getters. PressA places the cursor and sends A to AcademyEditor_HandleInput, which changes the
// loaded bank at once, so each step of a test starts from what the step before it left. Results
// packs three neighbouring class results into one number, the first in bit 0: 1, 1, 0 reads as 3.
class AcademyEditor : public LoadedSave {
  protected:
    AcademyEditor() { AcademyEditor_ReadRecord(&mEditor); }

    void PressA(std::int32_t row, int times = 1) {
        mEditor.cursor = row;
        for (int i = 0; i < times; ++i) {
            AcademyEditor_HandleInput(&mEditor, PAD_BUTTON_A, 0);
        }
    }
    static std::uint8_t Results(std::int32_t first) {
        return static_cast<std::uint8_t>(Save_GetAcademyClassResult(first) | Save_GetAcademyClassResult(first + 1) << 1 |
                                         Save_GetAcademyClassResult(first + 2) << 2);
    }

    AcademyEditorState mEditor{};
};

TEST_F(AcademyEditor, EachPressClearsOneMoreBattleAndAFullSetStartsAgain) {
    const struct {
        std::int32_t row, firstScore, count;
    } sets[] = {{1, 0, 7}, {2, 7, 5}, {3, 12, 4}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.row);
        PressA(set.row, 2);
        EXPECT_EQ(Save_GetAcademyScore(set.firstScore), 1);
        EXPECT_EQ(Save_GetAcademyScore(set.firstScore + 1), 1);
        EXPECT_EQ(Save_GetAcademyScore(set.firstScore + 2), 0);
        // Two presses are already spent, so row 1 needs 7 - 2 = 5 more to fill scores 0..6; the
        // press after those clears the set and its class result.
        PressA(set.row, set.count - 2);
        for (std::int32_t i = 0; i < set.count; ++i) {
            EXPECT_EQ(Save_GetAcademyScore(set.firstScore + i), 1) << i;
        }
        EXPECT_EQ(Save_GetAcademyClassResult(set.row - 1), 1);
        PressA(set.row);
        for (std::int32_t i = 0; i < set.count; ++i) {
            EXPECT_EQ(Save_GetAcademyScore(set.firstScore + i), 0) << i;
        }
        EXPECT_EQ(Save_GetAcademyClassResult(set.row - 1), 0);
    }
}

TEST_F(AcademyEditor, KenteiAndStoryStepThroughTheirFourStatesAndMedalsFollowTheColumns) {
    const std::uint8_t steps[] = {1, 3, 7, 0};
    for (const std::uint8_t expected : steps) {
        PressA(5);
        EXPECT_EQ(Results(3), expected);
    }
    // Any other combination starts again from none.
    Save_SetAcademyClassResult(4, 1);
    // Result 4 alone packs to 2, a value the cycle 1, 3, 7, 0 does not contain.
    PressA(5);
    EXPECT_EQ(Results(3), 0);

    // Story flags reach bytes 0..19 and the story results.
    PressA(6);
    EXPECT_EQ(Save_GetAcademyByte(19) & 7, 1);
    EXPECT_EQ(Results(6), 1);

    // Column 0 complete: battle class 0, Kentei class 0 (result 3) and story A.
    Save_SetAcademyLevel(0xA8);
    // The story press above left result 6 at 1, so seven battle presses and one exam press finish
    // the column; 0xA8 gains bit 0 and keeps its other bits.
    PressA(1, 7);
    PressA(5);
    EXPECT_EQ(mEditor.medal, 0xA9);
    EXPECT_EQ(Save_GetAcademyLevel(), 0xA9);
    // The item flag toggles alone.
    Save_SetAcademyLevel(0x10);
    PressA(0);
    EXPECT_EQ(Save_GetAcademyState(), 0xFF);
    EXPECT_EQ(Save_GetAcademyLevel(), 0x10);
    PressA(0);
    EXPECT_EQ(Save_GetAcademyState(), 0);
}

TEST_F(AcademyEditor, OpeningClearsTheStoryBitsAndTheCursorStopsAtBothEnds) {
    for (std::int32_t i = 0; i < 20; ++i) {
        Save_SetAcademyByte(i, 0xFF);
    }
    // Byte 20 lies just past the twenty story bytes and shows where the clearing stops; inside
    // them only the low three bits go.
    Save_SetAcademyByte(20, 0xFF);
    AcademyEditor_ReadRecord(&mEditor);
    EXPECT_EQ(Save_GetAcademyByte(0), 0xF8);
    EXPECT_EQ(Save_GetAcademyByte(19), 0xF8);
    EXPECT_EQ(Save_GetAcademyByte(20), 0xFF);
    EXPECT_EQ(Results(6), 0);

    mEditor.cursor = 0;
    AcademyEditor_HandleInput(&mEditor, 0, PAD_BUTTON_D_UP);
    EXPECT_EQ(mEditor.cursor, 0);
    // Nine presses are more than the six steps from row 0 to row 6, so the cursor must stop there,
    // not wrap.
    for (int i = 0; i < 9; ++i) {
        AcademyEditor_HandleInput(&mEditor, 0, PAD_BUTTON_D_DOWN);
    }
    EXPECT_EQ(mEditor.cursor, 6);
    EXPECT_EQ(AcademyEditor_HandleInput(&mEditor, PAD_BUTTON_B, 0), 1);
}

TEST_F(AcademyEditor, ReadingAnUntouchedRecordLeavesTheBankClean) {
    Save_SealRecord(SAVE_KIND_ACADEMY, 0);
    // The constructor has already read the record once, so this first write covers that reading
    // too and sets the count the second reading is held to.
    const int writes = mFlash.fileWrites;
    Save_WriteBank(3);
    ASSERT_EQ(mFlash.fileWrites, writes);
    AcademyEditor_ReadRecord(&mEditor);
    Save_SealRecord(SAVE_KIND_ACADEMY, 0);
    Save_WriteBank(3);
    EXPECT_EQ(mFlash.fileWrites, writes);
}

} // namespace
} // namespace KorvaneTest
