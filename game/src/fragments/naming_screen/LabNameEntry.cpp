// The naming screen: the entry record, typing and deleting, the input step with its cursor rules,
// the result as game text and the panel's drawing.

#include "game/fragments/naming_screen/LabNameEntry.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Runs a text entry panel around one heap record, gLabNameEntry, which Open allocates and Close
// frees. Input moves two separate cursors in it, one over the character grid and one over the text
// slots, and types or deletes at the text cursor. Draw paints the panel from the same record and
// also counts down its short-lived marker state. Finishing turns the slots into bytes in the
// caller's buffer and then runs the caller's callback. The grid and barred tables have to be
// filled before Open, because one kind copies and filters its grid there.
constexpr std::int32_t kTag = GAME_TAG('N', 'A', 'M', 'E');
constexpr std::int32_t kTexts = 36;
constexpr std::int32_t kHighlightGroup = 27;
constexpr std::int32_t kMarkerGroup = 29;
constexpr std::int32_t kHintGroup = 47;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::int16_t kSpace = ' ';
constexpr std::int32_t kTextCursorCue = 66;

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kStart = 0x1000;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;
constexpr std::uint16_t kCUp = 0x0008;
constexpr std::uint16_t kCDown = 0x0004;
constexpr std::uint16_t kCLeft = 0x0002;
constexpr std::uint16_t kCRight = 0x0001;

// Fixed data for one kind of entry: length is the number of text slots and title an index into the
// kTexts message group. lineFromPanel decides how lineY is read when the entry opens.
struct KindLayout {
    std::uint8_t length;
    std::int32_t title;
    std::int16_t panelX, panelY;
    std::int16_t lineX;
    // Below the panel's top (mail), else on the screen.
    std::int16_t lineY;
    bool lineFromPanel;
    std::int32_t cues[LAB_NAME_CUES];
};

// Indexed directly by the kind value, so the row order has to follow the kind constants. The first
// row's text line lands at 107 + 47 = 154, while the third row's 150 is used as it stands.
constexpr KindLayout kKinds[LAB_NAME_KINDS] = {
    {32, 0, 167, 107, 198, 47, true, {70, 63, 64, 73, 98}},
    {32, 0, 129, 90, 160, 47, true, {70, 63, 64, 73, 98}},
    {8, 1, 129, 90, 240, 150, false, {70, 63, 64, 73, 98}},
    {9, 2, 129, 96, 230, 156, false, {1, 2, 3, 5, 146}},
};

struct GridChoice {
    std::int32_t grid;
    std::uint8_t rows;
    std::uint8_t top;
};

// By the language value; any other value takes the first grid.
GridChoice GridFor(std::int32_t language) {
    if (language == 2 || language == 3) {
        return {1, 8, 119};
    }
    if (language == 4 || language == 5) {
        return {2, 9, 105};
    }
    return {0, 7, 127};
}

// Swaps a missing message for an empty string, since the results go straight into "%s" prints and
// width measurements.
const char* Text(std::int32_t index) {
    const char* text = Message_Get(kTexts, index);
    return text != nullptr ? text : "";
}

bool IsMail(const LabNameEntry* e) {
    return e->kind == LAB_NAME_MAIL || e->kind == LAB_NAME_MAIL_LOW;
}

// Takes a slot in the kind's own cue list, not a sound number, so the same action can sound
// different in another kind.
void Cue(const LabNameEntry* e, std::int32_t which) {
    Sound_PlayCue(e->cues[which]);
}

// Looking at the first slot is enough: typing fills gaps with spaces and deleting closes up the
// text, so a zero there means the whole text is empty.
bool NothingEntered(const LabNameEntry* e) {
    return e->chars[0] == 0;
}

// gridRow runs from 0 to rowCount inclusive; the value rowCount is the button row, which has no
// cells in the grid table. Check this before indexing the grid.
bool OnButtonRow(const LabNameEntry* e) {
    return e->gridRow == e->rowCount;
}

// The button row keeps using the grid column: those below LAB_NAME_END_COLUMNS stand for the end
// button, the rest for the delete button.
bool OnEndButton(const LabNameEntry* e) {
    return OnButtonRow(e) && e->gridColumn < LAB_NAME_END_COLUMNS;
}

// The callback runs last, when the result is already in the caller's buffer, and neither this
// function nor LabName_Input touches the entry after it.
void Finish(LabNameEntry* e, std::int32_t cue) {
    Cue(e, cue);
    LabName_WriteResult();
    if (e->done != nullptr) {
        e->done();
    }
}

// The images take the environment colour, alpha included.
void PutEnvColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // The sync goes ahead of the colour change so that drawing still in the pipeline keeps the
    // earlier colour.
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetEnvColor, Game::Rgba(r, g, b, a));
}

// One game-text character as bytes: two above 255, high byte first.
std::size_t PutChar(char* out, std::uint16_t ch) {
    // 0x8163, for instance, becomes 0x81 then 0x63. No terminator is written, so the caller needs
    // room for two bytes and has to end the string itself.
    if (ch > 0xFF) {
        out[0] = static_cast<char>(ch >> 8);
        out[1] = static_cast<char>(ch & 0xFF);
        return 2;
    }
    out[0] = static_cast<char>(ch);
    return 1;
}

// Handles one direction per call, in the order left, right, up, down. It works on copies of the
// position, so the move cue sounds just when the cursor really ends up elsewhere.
void MoveGrid(LabNameEntry* e, std::uint16_t dpad) {
    const std::int16_t rows = e->rowCount;
    std::int16_t column = e->gridColumn;
    std::int16_t row = e->gridRow;
    const bool buttons = row == rows;
    if ((dpad & kLeft) != 0) {
        if (!buttons) {
            // Adding the column count first keeps the remainder from going negative at column 0,
            // which wraps to the last column.
            column = static_cast<std::int16_t>((column + LAB_NAME_COLUMNS - 1) % LAB_NAME_COLUMNS);
        } else if (column >= LAB_NAME_END_COLUMNS) {
            column = LAB_NAME_END_COLUMNS - 1;
        }
    } else if ((dpad & kRight) != 0) {
        if (!buttons) {
            column = static_cast<std::int16_t>((column + 1) % LAB_NAME_COLUMNS);
        } else if (column < LAB_NAME_END_COLUMNS) {
            column = LAB_NAME_END_COLUMNS;
        }
    } else if ((dpad & kUp) != 0) {
        if (row == 0) {
            // Going up from the top row, columns 0 to 12 reach the button row, but columns 13 and
            // up skip it. With 7 rows, column 5 goes to row 7 (the buttons) and column 15 to row
            // 6. Moving down from the last row mirrors this.
            row = column > 12 ? static_cast<std::int16_t>(rows - 1) : rows;
        } else {
            --row;
        }
    } else if ((dpad & kDown) != 0) {
        if (buttons) {
            row = 0;
        } else if (row == rows - 1) {
            row = column > 12 ? 0 : rows;
        } else {
            ++row;
        }
    }
    if (column != e->gridColumn || row != e->gridRow) {
        e->gridColumn = column;
        e->gridRow = row;
        Cue(e, LAB_NAME_CUE_MOVE);
    }
}

// Moves the text cursor by the C buttons within 0..maxLength. It may stand beyond the typed text;
// LabName_TypeChar fills the gap if something is typed there.
void MoveText(LabNameEntry* e, std::uint16_t c) {
    const std::int16_t max = e->maxLength;
    std::int16_t cursor = e->textCursor;
    if ((c & kCLeft) != 0) {
        cursor = static_cast<std::int16_t>(std::max(0, cursor - 1));
    } else if ((c & kCRight) != 0) {
        cursor = static_cast<std::int16_t>(std::min<std::int32_t>(max, cursor + 1));
    } else if (IsMail(e) && (c & kCUp) != 0) {
        // Up works from the second line alone, and not from the position after the last slot,
        // which belongs to no column.
        if (cursor >= LAB_NAME_LINE_LENGTH && cursor != max) {
            cursor = static_cast<std::int16_t>(cursor - LAB_NAME_LINE_LENGTH);
        }
    } else if (IsMail(e) && (c & kCDown) != 0) {
        if (cursor + LAB_NAME_LINE_LENGTH < max) {
            cursor = static_cast<std::int16_t>(cursor + LAB_NAME_LINE_LENGTH);
        }
    } else {
        return;
    }
    if (cursor != e->textCursor) {
        e->textCursor = cursor;
        Sound_PlayCue(kTextCursorCue);
    }
}

// Turns a duration in sixtieths of a second into frames at the current video rate, rounded: 13
// stays 13 at 60 frames per second and becomes 11 at 50.
std::int32_t FrameCount(std::int32_t n) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(n) * Video_GetFramesPerSecond() / 60.0));
}

} // namespace

uint16_t gLabNameGrids[LAB_NAME_GRIDS][LAB_NAME_MAX_ROWS * LAB_NAME_COLUMNS];
uint16_t gLabNameBarred[LAB_NAME_BARRED];
// The open entry, or null when there is none; the functions that use it check for null first.
LabNameEntry* gLabNameEntry;

extern "C" {

// The heap tag pushed here is popped in LabName_Close, so a Close is owed even when the allocation
// fails and no entry opens. The result buffer is written later, so it has to outlive the entry.
void LabName_Open(int32_t kind, char* result, LabCallback done) {
    Heap_PushTag(kTag);
    auto* e = static_cast<LabNameEntry*>(Pool_AllocSystem(sizeof(LabNameEntry)));
    if (e == nullptr) {
        std::fprintf(stderr, "[naming] no room for the entry: it does not open\n");
        return;
    }
    // Zeroing gives an empty text, both cursors at their first position and no blink pending.
    std::memset(e, 0, sizeof *e);
    gLabNameEntry = e;
    Message_LoadGroup(kTexts);
    for (const std::int32_t group : {kHighlightGroup, kMarkerGroup, kHintGroup}) {
        Image_LoadGroup(group);
    }
    const KindLayout& k = kKinds[std::clamp(kind, 0, LAB_NAME_KINDS - 1)];
    e->kind = std::clamp(kind, 0, LAB_NAME_KINDS - 1);
    e->result = result;
    e->done = done;
    e->panelX = k.panelX;
    e->panelY = k.panelY;
    e->lineX = k.lineX;
    e->lineY = static_cast<std::int16_t>(k.lineFromPanel ? k.panelY + k.lineY : k.lineY);
    e->maxLength = k.length;
    std::copy(std::begin(k.cues), std::end(k.cues), e->cues);
    const GridChoice g = GridFor(Lang_IsEnglish());
    e->rowCount = g.rows;
    e->gridTop = g.top;
    e->grid = gLabNameGrids[g.grid];
    if (e->kind == LAB_NAME_BOX) {
        // The filtered grid is a private copy, so the shared table stays whole for the other
        // kinds.
        std::copy(std::begin(gLabNameGrids[g.grid]), std::end(gLabNameGrids[g.grid]), e->boxGrid);
        for (std::uint16_t& ch : e->boxGrid) {
            // Zero is no character, whatever the barred list holds.
            if (ch != 0 && std::find(std::begin(gLabNameBarred), std::end(gLabNameBarred), ch) !=
                               std::end(gLabNameBarred)) {
                // A barred cell becomes a space rather than zero, so pressing A on it types a
                // space instead of being refused.
                ch = kSpace;
            }
        }
        e->grid = e->boxGrid;
    }
    // One row step below the last grid row plus a margin: 7 rows from 127 give 7 * 22 + 127 + 11 =
    // 292.
    e->buttonY = static_cast<std::int16_t>(g.rows * 22 + g.top + 11);
    // The label is drawn against x + 358, so the hint image and marker shift left as its
    // translation gets wider: a width of 60 puts them at 262 and 280.
    const std::int32_t w = Text_Measure(4, 1, Text(5));
    e->hintX = static_cast<std::int16_t>(322 - w);
    e->markerX = static_cast<std::int16_t>(340 - w);
    Pad_ResetRepeatTiming();
    LabName_TweenInit(&e->pulse, 0, 255, 0, static_cast<std::uint8_t>(FrameCount(13)),
                      static_cast<std::uint8_t>(FrameCount(10)), static_cast<std::uint8_t>(FrameCount(5)),
                      static_cast<std::uint8_t>(FrameCount(7)));
}

int16_t LabName_PanelX(void) {
    return gLabNameEntry != nullptr ? gLabNameEntry->panelX : 0;
}

int16_t LabName_PanelY(void) {
    return gLabNameEntry != nullptr ? gLabNameEntry->panelY : 0;
}

// Puts the grid cursor on the end button, so the next A finishes the entry. The text cursor stays
// where it is.
void LabName_ResetCursor(void) {
    if (LabNameEntry* e = gLabNameEntry) {
        e->gridColumn = 0;
        e->gridRow = e->rowCount;
    }
}

// Inserts at the text cursor and pushes later characters right instead of overwriting.
void LabName_TypeChar(int16_t ch) {
    LabNameEntry* e = gLabNameEntry;
    if (e == nullptr) {
        return;
    }
    const std::int32_t max = e->maxLength;
    // A filled last slot means the shift would drop a character, so typing is refused even with
    // the cursor in the middle. The blink value makes the next two draws show the end marker.
    if (e->chars[max - 1] != 0 || e->textCursor >= max) {
        Cue(e, LAB_NAME_CUE_REFUSE);
        e->blink = 2;
        return;
    }
    Cue(e, LAB_NAME_CUE_TYPE);
    // Zero ends the text in LabName_WriteResult, so skipped slots become spaces: "AB" with the
    // cursor at 4 and C typed gives "AB  C".
    for (std::int32_t i = 0; i < e->textCursor; ++i) {
        if (e->chars[i] == 0) {
            e->chars[i] = kSpace;
        }
    }
    // Runs from the end downwards so that a slot is copied before it is overwritten.
    for (std::int32_t i = max - 1; i > e->textCursor; --i) {
        e->chars[i] = e->chars[i - 1];
    }
    e->chars[e->textCursor] = ch;
    ++e->textCursor;
    if (e->textCursor == max) {
        LabName_ResetCursor();
    }
}

// Deletes the character before the text cursor. It refuses at the start and also when the slot on
// the left is empty, as happens when the cursor stands past the text.
void LabName_DeleteChar(void) {
    LabNameEntry* e = gLabNameEntry;
    if (e == nullptr) {
        return;
    }
    if (e->textCursor == 0 || e->chars[e->textCursor - 1] == 0) {
        Cue(e, LAB_NAME_CUE_REFUSE);
        return;
    }
    Cue(e, LAB_NAME_CUE_DELETE);
    const std::int32_t max = e->maxLength;
    for (std::int32_t i = e->textCursor - 1; i < max - 1; ++i) {
        e->chars[i] = e->chars[i + 1];
    }
    // The shift leaves a second copy of the last character here; without this the entry would
    // still count as full.
    e->chars[max - 1] = 0;
    --e->textCursor;
}

// Writes the text up to the first empty slot. The buffer has to hold two bytes per slot, a line
// break for mail and the terminator: 32 * 2 + 1 + 1 = 66 bytes at most.
void LabName_WriteResult(void) {
    const LabNameEntry* e = gLabNameEntry;
    if (e == nullptr || e->result == nullptr) {
        return;
    }
    char* out = e->result;
    for (std::int32_t i = 0; i < e->maxLength && e->chars[i] != 0; ++i) {
        // The break goes in just before the first character of the second line, so a text that
        // fits on one line gets none.
        if (IsMail(e) && i == LAB_NAME_LINE_LENGTH) {
            *out++ = '\n';
        }
        out += PutChar(out, static_cast<std::uint16_t>(e->chars[i]));
    }
    *out = 0;
}

// Does one thing per call: A wins over Start, Start over B, and the cursors move just when none of
// the three was pressed.
void LabName_Input(void) {
    LabNameEntry* e = gLabNameEntry;
    if (e == nullptr) {
        return;
    }
    const PadState& pad = gPadStates[0];
    if ((pad.pressed & kA) != 0) {
        if (!OnButtonRow(e)) {
            const std::uint16_t ch = e->grid[e->gridRow * LAB_NAME_COLUMNS + e->gridColumn];
            if (ch == 0) {
                // A cell the game's grid leaves empty types nothing.
                Cue(e, LAB_NAME_CUE_REFUSE);
            } else {
                LabName_TypeChar(static_cast<std::int16_t>(ch));
            }
        } else if (OnEndButton(e)) {
            // Ending with nothing entered still writes an empty string and runs the callback; the
            // cue is the sole difference.
            Finish(e, NothingEntered(e) ? LAB_NAME_CUE_DELETE : LAB_NAME_CUE_DONE);
        } else {
            LabName_DeleteChar();
        }
    } else if ((pad.pressed & kStart) != 0) {
        Cue(e, LAB_NAME_CUE_TYPE);
        LabName_ResetCursor();
    } else if ((pad.pressed & kB) != 0) {
        // B deletes while there is text. On an empty text it closes the box and rules kinds, while
        // the mail kinds refuse and have to be left by the end button.
        if (!NothingEntered(e)) {
            LabName_DeleteChar();
        } else if (e->kind == LAB_NAME_BOX || e->kind == LAB_NAME_RULES) {
            Finish(e, LAB_NAME_CUE_DELETE);
        } else {
            Cue(e, LAB_NAME_CUE_REFUSE);
        }
    } else {
        MoveText(e, pad.repeated);
        MoveGrid(e, pad.repeated);
    }
}

// Columns are 22 apart with 12 extra before column 13, which splits the grid in two blocks: column
// 12 is at 287 and column 13 at 321.
int32_t LabName_CellX(int32_t column) {
    return 23 + 22 * column + (column >= 13 ? 12 : 0);
}

// Rows are 22 apart with 4 extra after each five: from a top of 127, row 4 is at 215 and row 5 at
// 241.
int32_t LabName_CellY(int32_t row) {
    const std::int32_t top = gLabNameEntry != nullptr ? gLabNameEntry->gridTop : 0;
    return top + 22 * row + 4 * (row / 5);
}

void LabName_DrawCharCentred(int32_t x, int32_t y, uint16_t ch) {
    char text[3] = {};
    PutChar(text, ch);
    Text_PrintAligned(x + 8, y, 1, "%s", text);
}

uint16_t LabName_TweenInit(LabTween* tween, int16_t frame, int16_t from, int16_t to, uint8_t delay,
                           uint8_t rise, uint8_t hold, uint8_t fall) {
    return LabLib_TweenInit(tween, frame, from, to, delay, rise, hold, fall);
}

uint16_t LabName_TweenValue(LabTween* tween) {
    return LabLib_TweenValue(tween);
}

// Not a pure draw: it lowers the blink count, so the number of calls sets how long the end marker
// stays.
void LabName_Draw(void) {
    LabNameEntry* e = gLabNameEntry;
    if (e == nullptr) {
        return;
    }
    const std::int32_t x = e->panelX;
    const std::int32_t y = e->panelY;
    const std::int32_t buttonY = y + e->buttonY;
    LabLib_DrawSeparator(x + 11, y + 33, 359);
    Text_Begin();
    Text_SetFont(4, 1);
    Text_SetColor(255, 255, 255, 255);
    Text_Print(x + 11, y + 11, "%s", Text(kKinds[e->kind].title));
    Text_PrintAligned(x + 75, buttonY, 1, "%s", Text(3));
    Text_PrintAligned(x + 185, buttonY, 1, "%s", Text(4));
    Text_SetColor(255, 255, 0, 255);
    Text_PrintAligned(x + 358, buttonY, 2, "%s", Text(5));
    Text_SetColor(255, 255, 255, 255);
    for (std::int32_t row = 0; row < e->rowCount; ++row) {
        for (std::int32_t column = 0; column < LAB_NAME_COLUMNS; ++column) {
            const std::uint16_t ch = e->grid[row * LAB_NAME_COLUMNS + column];
            if (ch != 0) {
                LabName_DrawCharCentred(x + LabName_CellX(column), y + LabName_CellY(row), ch);
            }
        }
    }
    Text_SetFont(8, 2);
    const auto slotX = [e](std::int32_t k) { return e->lineX + 20 * (k % LAB_NAME_LINE_LENGTH); };
    const auto slotY = [e](std::int32_t k) { return e->lineY + (k >= LAB_NAME_LINE_LENGTH ? 26 : 0); };
    for (std::int32_t k = 0; k < e->maxLength; ++k) {
        // Empty slots get a placeholder glyph so the player sees how many are left.
        const std::uint16_t ch =
            e->chars[k] != 0 ? static_cast<std::uint16_t>(e->chars[k]) : LAB_NAME_EMPTY_GLYPH;
        LabName_DrawCharCentred(IsMail(e) ? slotX(k) : e->lineX + 20 * k, slotY(k), ch);
    }
    Text_End();
    const std::uint8_t alpha = static_cast<std::uint8_t>(LabName_TweenValue(&e->pulse));
    PutEnvColor(255, 255, 255, 255);
    Image_Draw(x + e->hintX, buttonY, Image_Get(kHintGroup, 0), 0, 0);
    const ImageRecord* marker = Image_Get(kMarkerGroup, 0);
    PutEnvColor(255, 255, 0, alpha);
    Image_Draw(x + e->markerX, buttonY + 11, marker, 0, 0);
    const bool full = e->chars[e->maxLength - 1] != 0;
    if (!full && e->blink == 0) {
        const std::int32_t k = e->textCursor;
        PutEnvColor(255, 255, 255, 255);
        Image_Draw((IsMail(e) ? slotX(k) : e->lineX + 20 * k) + 1, slotY(k) + 18, marker, 0, 0);
    } else {
        if (e->blink != 0) {
            --e->blink;
        }
        // After the last slot (the image call cannot turn it on its side).
        const std::int32_t endX = IsMail(e) ? e->lineX + 320 : e->lineX + 20 * e->maxLength;
        const std::int32_t endY = (IsMail(e) ? e->lineY + 26 : e->lineY) + 3;
        PutEnvColor(255, 255, 0, 255);
        Image_Draw(endX, endY, marker, 0, 0);
    }
    if (OnButtonRow(e)) {
        const bool end = OnEndButton(e);
        // The highlight follows the translated label's width with 8 to spare on either side,
        // around the same centres, 75 and 185, that the labels are printed at.
        const std::int32_t w = Text_Measure(4, 1, Text(end ? 3 : 4)) + 16;
        UiHighlight_DrawDefault(x + (end ? 75 : 185) - w / 2, buttonY - 8, w, 32);
    } else {
        UiHighlight_DrawDefault(x + LabName_CellX(e->gridColumn) - 8, y + LabName_CellY(e->gridRow) - 8, 32,
                                32);
    }
}

// May be called without an open entry: the free is skipped, but the tag is still popped to match
// the push in LabName_Open.
void LabName_Close(void) {
    if (gLabNameEntry != nullptr) {
        Pool_FreeSystem(gLabNameEntry);
        gLabNameEntry = nullptr;
    }
    Video_WaitUntilReady();
    Heap_PopTag(kTag);
}

} // extern "C"
