// The naming screen: typing into and deleting from the entry, refusals with their blink, the
// text and grid cursors' moves, the result as game text, finishing with A and B by kind, and the
// grid of each language with the box name's barred characters.

#include "../lab_library/LabFixture.h"

#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/fragments/naming_screen/LabNameEntry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Counts the calls of the completion callback. It sits at namespace scope because the callback
// passed to LabName_Open is a lambda without captures.
int sNameDone = 0;

class LabNaming : public LabTest {
  protected:
    LabNaming() {
        UseText();
        sNameDone = 0;
        // Each grid cell holds 'A' + its column, so a typed character tells the cell.
        for (auto& grid : gLabNameGrids) {
            for (int i = 0; i < LAB_NAME_MAX_ROWS * LAB_NAME_COLUMNS; ++i) {
                grid[i] = static_cast<std::uint16_t>('A' + i % LAB_NAME_COLUMNS);
            }
        }
    }
    // Tests may close the entry themselves or leave it open, hence the check. The grids and the
    // barred list are globals, so they are cleared to keep one test's characters out of the next.
    ~LabNaming() override {
        if (gLabNameEntry != nullptr) {
            LabName_Close();
        }
        std::memset(gLabNameGrids, 0, sizeof gLabNameGrids);
        std::memset(gLabNameBarred, 0, sizeof gLabNameBarred);
    }
    // The result is filled with 0x55 so that a test can tell an untouched buffer from an empty
    // name, whose first byte is 0. Cues made by opening are dropped, leaving only those of the
    // test's own steps. ASSERT_NE returns from the function on failure, so this helper has to be
    // void.
    void Open(int kind) {
        std::memset(mResult, 0x55, sizeof mResult);
        LabName_Open(kind, mResult, [] { ++sNameDone; });
        ASSERT_NE(gLabNameEntry, nullptr);
        TakeCues();
    }
    // Characters go straight to the entry without the grid, so neither the grid's contents nor its
    // cursor affects what is typed. Each byte becomes one character, which suits ASCII only.
    static void Type(const char* text) {
        for (const char* c = text; *c != 0; ++c) {
            LabName_TypeChar(*c);
        }
    }
    // One input step with these buttons pressed (and repeated).
    static void Press(std::uint16_t buttons) {
        gPadStates[0].pressed = buttons;
        gPadStates[0].repeated = buttons;
        LabName_Input();
        gPadStates[0].pressed = 0;
        gPadStates[0].repeated = 0;
    }
    // The length limit is needed besides the zero: a full entry, such as 8 characters in a box
    // name, need not have a zero within its length. The cast keeps one byte per character, so
    // two-byte characters must be checked through the written result instead.
    static std::string Entered() {
        std::string s;
        for (int i = 0; i < gLabNameEntry->maxLength && gLabNameEntry->chars[i] != 0; ++i) {
            s += static_cast<char>(gLabNameEntry->chars[i]);
        }
        return s;
    }

    char mResult[LAB_NAME_RESULT_BYTES + 4];
};

TEST_F(LabNaming, AFullBoxNameRefusesWithATwoFrameBlink) {
    Open(LAB_NAME_BOX);
    Type("ABCDEFGH");
    // The eighth character is still accepted with cue 63, and filling the last slot is what sends
    // the grid cursor to the button row. Only the ninth is refused, with cue 73.
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>(8, 63));
    EXPECT_EQ(gLabNameEntry->gridRow, gLabNameEntry->rowCount) << "the cursor jumps to the end button";
    EXPECT_EQ(gLabNameEntry->gridColumn, 0);
    LabName_TypeChar('I');
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{73});
    EXPECT_EQ(Entered(), "ABCDEFGH");
    EXPECT_EQ(gLabNameEntry->blink, 2);
    // Each draw takes one off the blink, so it ends after two draws without any further input.
    LabName_Draw();
    EXPECT_EQ(gLabNameEntry->blink, 1);
    LabName_Draw();
    EXPECT_EQ(gLabNameEntry->blink, 0);
}

TEST_F(LabNaming, TypingInTheMiddleInsertsUnlessTheLastSlotIsFilled) {
    Open(LAB_NAME_BOX);
    Type("ABC");
    // 0x0002 moves the text cursor left and 0x0001 right, with cue 66 for each step. Two steps
    // back from 3 put it at 1, so X goes between A and B and the cursor ends at 2.
    Press(0x0002);
    Press(0x0002);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{63, 63, 63, 66, 66}));
    LabName_TypeChar('X');
    EXPECT_EQ(Entered(), "AXBC");
    EXPECT_EQ(gLabNameEntry->textCursor, 2);
    // Past the text the gap fills with spaces.
    for (int i = 0; i < 3; ++i) {
        // The cursor goes from 2 to 5, one past the end of the four characters. Y then lands in
        // slot 5 and slot 4 becomes a space.
        Press(0x0001);
    }
    LabName_TypeChar('Y');
    EXPECT_EQ(Entered(), "AXBC Y");
    // Z fills slot 6 and leaves the cursor at 7; two steps back put it at 5. Q then pushes Y and Z
    // along, which fills the eighth and last slot, so R is refused even though the cursor stands
    // in the middle.
    Type("Z");
    Press(0x0002);
    Press(0x0002);
    TakeCues();
    LabName_TypeChar('Q');
    EXPECT_EQ(Entered(), "AXBC QYZ");
    LabName_TypeChar('R');
    EXPECT_EQ(Entered(), "AXBC QYZ") << "nothing is pushed off the end";
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{63, 73}));
    // Deleting takes the character before the cursor.
    LabName_DeleteChar();
    EXPECT_EQ(Entered(), "AXBC YZ");
    EXPECT_EQ(gLabNameEntry->textCursor, 5);
}

TEST_F(LabNaming, ResultsAreGameTextWithTheMailsLineBreak) {
    struct Case {
        int kind;
        std::vector<std::int16_t> chars;
        std::string want;
    };
    // The break comes after the sixteenth character, index 15, and only when more text follows:
    // twenty letters give 21 bytes, while sixteen give no break at all.
    std::vector<std::int16_t> twenty;
    std::string mail;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back(static_cast<std::int16_t>('a' + i));
        mail += static_cast<char>('a' + i);
        if (i == 15) {
            mail += '\n';
        }
    }
    std::vector<std::int16_t> sixteen(twenty.begin(), twenty.begin() + 16);
    // 0x8241 is one character in the entry but two bytes in the result, high byte first. The
    // expected string is split before B because a hex escape takes in every hex digit after it,
    // and B is one.
    const Case cases[] = {
        {LAB_NAME_MAIL, twenty, mail},
        {LAB_NAME_MAIL_LOW, sixteen, mail.substr(0, 16)},
        {LAB_NAME_RULES,
         {'A', static_cast<std::int16_t>(0x8241), 'B'},
         std::string("A\x82\x41"
                     "B")},
        {LAB_NAME_BOX, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind);
        for (const std::int16_t ch : c.chars) {
            LabName_TypeChar(ch);
        }
        LabName_WriteResult();
        EXPECT_EQ(std::string(mResult), c.want);
        LabName_Close();
    }
}

TEST_F(LabNaming, AAndBFinishOrRefuseByKind) {
    struct Case {
        int kind;
        const char* typed;
        std::uint16_t button;
        bool onEnd;
        int done;
        std::vector<std::int32_t> cues;
        const char* result;
    };
    // B on an empty entry finishes a box name or rules name with an empty result but is refused
    // for both mail kinds; with text it deletes a character and stays. A on the end button
    // finishes, and its cue depends on the kind and on whether anything was typed. A null result
    // means the buffer must be left unwritten.
    const Case cases[] = {
        {LAB_NAME_BOX, "", 0x4000, false, 1, {64}, ""},
        {LAB_NAME_RULES, "", 0x4000, false, 1, {3}, ""},
        {LAB_NAME_MAIL, "", 0x4000, false, 0, {73}, nullptr},
        {LAB_NAME_MAIL_LOW, "", 0x4000, false, 0, {73}, nullptr},
        {LAB_NAME_MAIL, "AB", 0x4000, false, 0, {64}, nullptr},
        {LAB_NAME_BOX, "AB", 0x8000, true, 1, {98}, "AB"},
        {LAB_NAME_RULES, "AB", 0x8000, true, 1, {146}, "AB"},
        {LAB_NAME_BOX, "", 0x8000, true, 1, {64}, ""},
        {LAB_NAME_BOX, "AB", 0x1000, false, 0, {63}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " typed \"" << c.typed << "\" button " << c.button);
        Open(c.kind);
        Type(c.typed);
        if (c.onEnd) {
            // Puts the grid cursor on the end button, so that A finishes instead of typing the
            // character of a cell.
            LabName_ResetCursor();
        }
        // Typing has made cues of its own; they are dropped so that the comparison sees just the
        // button's.
        TakeCues();
        sNameDone = 0;
        Press(c.button);
        EXPECT_EQ(sNameDone, c.done);
        EXPECT_EQ(TakeCues(), c.cues);
        if (c.result != nullptr) {
            EXPECT_EQ(std::string(mResult), c.result);
        } else {
            EXPECT_EQ(static_cast<std::uint8_t>(mResult[0]), 0x55) << "nothing written";
        }
        if (c.button == 0x1000) {
            EXPECT_EQ(gLabNameEntry->gridRow, gLabNameEntry->rowCount) << "Start goes to the end button";
        }
        LabName_Close();
    }
}

TEST_F(LabNaming, TheGridCursorWrapsOnTheGridButNotOnTheButtonRow) {
    Lang_SetEnglish(1);
    Open(LAB_NAME_BOX);
    ASSERT_EQ(gLabNameEntry->rowCount, 7);
    constexpr std::int16_t kButtons = 7;
    struct Case {
        std::int16_t row, column;
        std::uint16_t dpad;
        std::int16_t wantRow, wantColumn;
    };
    // A button spans several columns, so sideways steps go from button to button: 7 goes to 4 and
    // 3 to 5, while 4 and 9 are already at the ends and stay. Up and down pass through the button
    // row at columns 3 and 6, but column 13 has no button under it, so the cursor goes directly
    // between rows 0 and 6.
    const Case cases[] = {
        {0, 0, 0x0200, 0, 14},
        {3, 14, 0x0100, 3, 0},
        {kButtons, 7, 0x0200, kButtons, 4},
        {kButtons, 4, 0x0200, kButtons, 4},
        {kButtons, 3, 0x0100, kButtons, 5},
        {kButtons, 9, 0x0100, kButtons, 9},
        {0, 3, 0x0800, kButtons, 3},
        {0, 13, 0x0800, 6, 13},
        {6, 3, 0x0400, kButtons, 3},
        {6, 13, 0x0400, 0, 13},
        {kButtons, 6, 0x0400, 0, 6},
        {kButtons, 6, 0x0800, 6, 6},
        {2, 2, 0x0400, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.row << ", " << c.column << ") dpad " << c.dpad);
        gLabNameEntry->gridRow = c.row;
        gLabNameEntry->gridColumn = c.column;
        TakeCues();
        Press(c.dpad);
        EXPECT_EQ(gLabNameEntry->gridRow, c.wantRow);
        EXPECT_EQ(gLabNameEntry->gridColumn, c.wantColumn);
        // A press that leaves the cursor where it was must also be silent, so cue 70 is expected
        // only when the row or column changes.
        const bool moved = c.row != c.wantRow || c.column != c.wantColumn;
        EXPECT_EQ(TakeCues(), moved ? std::vector<std::int32_t>{70} : std::vector<std::int32_t>{});
    }
    // A on a cell types its character; on the delete button it deletes.
    gLabNameEntry->gridRow = 2;
    // Column 4 holds 'A' + 4, which is E. Column 8 of the button row belongs to the delete button,
    // which removes it again with cue 64.
    gLabNameEntry->gridColumn = 4;
    Press(0x8000);
    EXPECT_EQ(Entered(), "E");
    gLabNameEntry->gridRow = kButtons;
    gLabNameEntry->gridColumn = 8;
    Press(0x8000);
    EXPECT_EQ(Entered(), "");
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{63, 64}));
}

TEST_F(LabNaming, MailTextCursorJumpsALineWithTheCButtons) {
    Open(LAB_NAME_MAIL);
    struct Case {
        std::int16_t from;
        std::uint16_t button;
        std::int16_t want;
    };
    // A jump is 16 characters and happens only if the other line has that position: 15 goes down
    // to 31 and 20 up to 4, but 16 cannot go down nor 15 up. Position 32, just after the last
    // slot, belongs to neither line, so up leaves it there too.
    const Case cases[] = {
        {0, 0x0004, 16},  {16, 0x0004, 16}, {15, 0x0004, 31}, {20, 0x0008, 4},
        {15, 0x0008, 15}, {32, 0x0008, 32}, {0, 0x0002, 0},   {32, 0x0001, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " button " << c.button);
        gLabNameEntry->textCursor = c.from;
        TakeCues();
        Press(c.button);
        EXPECT_EQ(gLabNameEntry->textCursor, c.want);
        EXPECT_EQ(TakeCues(), c.from != c.want ? std::vector<std::int32_t>{66} : std::vector<std::int32_t>{});
    }
    LabName_Close();
    Open(LAB_NAME_BOX);
    gLabNameEntry->textCursor = 0;
    Press(0x0004);
    EXPECT_EQ(gLabNameEntry->textCursor, 0) << "a one-line name has no line jumps";
}

TEST_F(LabNaming, EachLanguageHasItsGridAndBoxNamesLoseTheBarredCharacters) {
    struct Case {
        int language;
        int rows;
        int top;
    };
    // More rows start higher up, and the buttons follow the last row: 7 rows from 127 put them at
    // 7 * 22 + 127 + 11 = 292, and 9 rows from 105 at 314.
    for (const Case c :
         {Case{1, 7, 127}, Case{2, 8, 119}, Case{3, 8, 119}, Case{4, 9, 105}, Case{5, 9, 105}}) {
        SCOPED_TRACE(c.language);
        Lang_SetEnglish(c.language);
        Open(LAB_NAME_MAIL);
        EXPECT_EQ(gLabNameEntry->rowCount, c.rows);
        EXPECT_EQ(gLabNameEntry->gridTop, c.top);
        EXPECT_EQ(gLabNameEntry->buttonY, c.rows * 22 + c.top + 11);
        EXPECT_EQ(LabName_CellY(6), c.top + 22 * 6 + 4);
        LabName_Close();
    }
    // Columns are 22 apart up to column 12, at 287. From column 13 a gap of 12 is added, giving
    // 321 instead of 309.
    EXPECT_EQ(LabName_CellX(12), 23 + 22 * 12);
    EXPECT_EQ(LabName_CellX(13), 23 + 22 * 13 + 12);

    // The barred characters have to be set before the entry is opened. Columns 2, 3 and 5 hold C,
    // D and F, so the two barred ones type a space each and only D comes through.
    gLabNameBarred[0] = 'C';
    gLabNameBarred[1] = 'F';
    Lang_SetEnglish(1);
    Open(LAB_NAME_BOX);
    gLabNameEntry->gridRow = 0;
    for (const std::int16_t column : {2, 3, 5}) {
        gLabNameEntry->gridColumn = column;
        Press(0x8000);
    }
    EXPECT_EQ(Entered(), " D ");
    EXPECT_EQ(gLabNameGrids[0][2], 'C') << "the game's grid is left as it is";
    LabName_Close();
    // Other kinds keep every character; a cell the grid leaves empty types nothing.
    gLabNameGrids[0][0] = 0;
    Open(LAB_NAME_RULES);
    gLabNameEntry->gridRow = 0;
    gLabNameEntry->gridColumn = 2;
    Press(0x8000);
    gLabNameEntry->gridColumn = 0;
    Press(0x8000);
    EXPECT_EQ(Entered(), "C");
    // The rules name has its own cues: 2 for a typed character, where the box name gives 63, and 5
    // for the empty cell.
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{2, 5}));
}

TEST_F(LabNaming, KindsOpenAtTheirPlacesWithTheirLengths) {
    struct Case {
        int kind;
        int x, y, lineX, lineY, length;
    };
    // The length is the number of characters an entry accepts. The panel and the text line are
    // placed separately for each kind: the line starts 31 right of the panel in the first two
    // cases, but 111 and 101 in the others.
    const Case cases[] = {
        {0, 167, 107, 198, 154, 32},
        {1, 129, 90, 160, 137, 32},
        {2, 129, 90, 240, 150, 8},
        {3, 129, 96, 230, 156, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind);
        EXPECT_EQ(LabName_PanelX(), c.x);
        EXPECT_EQ(LabName_PanelY(), c.y);
        EXPECT_EQ(gLabNameEntry->lineX, c.lineX);
        EXPECT_EQ(gLabNameEntry->lineY, c.lineY);
        EXPECT_EQ(gLabNameEntry->maxLength, c.length);
        // Each opening starts at the first character and the first cell, whatever the kind opened
        // before it.
        EXPECT_EQ(gLabNameEntry->textCursor, 0);
        EXPECT_EQ(gLabNameEntry->gridRow, 0);
        EXPECT_EQ(gLabNameEntry->gridColumn, 0);
        LabName_Close();
    }
}

} // namespace
} // namespace KorvaneTest
