// The progress record editor: its frame and loop, the fourteen rows' fields and their presets, and
// its drawing.

#include "game/fragments/progress_editor/ProgressEditor.h"

#include "../../core/FormatCheck.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstring>

// Edits copies of five save blocks and puts them back when the user leaves. ProgressEditor_Main
// reads the blocks, then draws a frame and takes one step until the fade-out has covered the
// screen. A row's place in kRows gives its block, offset and kind, and both the toggling and the
// displayed value go through that table. The save records stay untouched until B calls
// ProgressEditor_StoreBlocks, and the banks are written after the loop.
ProgressEditor gProgressEditor;
// Each format has a fixed number of bytes and may lack its closing zero, so ProgressEditor_Draw
// looks for one before use.
char gProgressEditorFormats[PROGRESS_EDITOR_ROWS][PROGRESS_EDITOR_FORMAT_BYTES];
uint16_t gProgressEditorHeadings[PROGRESS_EDITOR_HEADINGS];

namespace {

constexpr std::int32_t kGroup = 66;
constexpr DebugToolFrame kFrame = {
    GAME_TAG('B', 'K', 'E', 'D'), 0x10000, 1, 0, 2, 0, 2, 3, {kGroup}, {51}, 13, 1, -1};
constexpr std::int32_t kFadeFrames = 5;
constexpr std::int32_t kLastRow = PROGRESS_EDITOR_ROWS - 1;

enum Block : std::uint8_t { kCounters, kSettings, kEntry, kUnlock };
enum Kind : std::uint8_t {
    kCycle, // the next of 0, 1, 2
    kBit2,  // bit 2 of a 16-bit word
    kByte,  // the preset when 0, else 0
    kWord,  // the same for a 16-bit word
};

// The offset counts bytes from the start of the block. The preset matters to kByte and kWord alone
// and must not be 0 there, or the row could not be switched on.
struct Row {
    std::int16_t label;
    Block block;
    std::uint8_t offset;
    Kind kind;
    std::uint16_t preset;
};

// The order is that of the screen: the cursor, the formats and the labels share this index. Row 3,
// for instance, switches byte 11 of the chosen entry between 0 and 1, and row 10 switches the word
// at bytes 2 and 3 between 0 and 0x00FF.
constexpr Row kRows[PROGRESS_EDITOR_ROWS] = {
    {76, kCounters, 0, kCycle, 0},  {77, kCounters, 1, kCycle, 0},  {91, kSettings, 0, kBit2, 0},
    {80, kEntry, 11, kByte, 1},     {81, kEntry, 10, kByte, 1},     {82, kEntry, 6, kByte, 15},
    {83, kEntry, 7, kByte, 15},     {84, kEntry, 8, kByte, 15},     {85, kEntry, 9, kByte, 15},
    {86, kEntry, 0, kWord, 0xFFFF}, {87, kEntry, 2, kWord, 0x00FF}, {88, kEntry, 4, kWord, 0xFFFF},
    {89, kEntry, 12, kByte, 0xFF},  {90, kUnlock, 2, kBit2, 0},
};

std::uint8_t* BlockOf(ProgressEditor& e, Block block) {
    switch (block) {
    case kCounters:
        return e.counters;
    case kSettings:
        return e.settings;
    case kEntry:
        // The entry rows work on whichever of the two entries C-right has chosen; the mask keeps
        // the index at 0 or 1.
        return e.entries[e.entry & 1];
    default:
        return e.unlockFlags;
    }
}

// Copied byte by byte, since a block is a plain byte array with no promised alignment. The word is
// in the machine's own byte order, and SetWord must use the same.
std::uint16_t Word(const std::uint8_t* at) {
    std::uint16_t w = 0;
    std::memcpy(&w, at, sizeof w);
    return w;
}

void SetWord(std::uint8_t* at, std::uint16_t w) {
    std::memcpy(at, &w, sizeof w);
}

const char* Label(std::int32_t message) {
    return Message_Get(kGroup, message);
}

// A label that could not be found is left out and the rest of the screen is still drawn.
void DrawText(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text != nullptr) {
        Text_DrawAligned(x, y, align, text);
    }
}

// The step of the loop after the frame is drawn.
std::int32_t Step(ProgressEditor& e, std::int32_t state) {
    switch (state) {
    case PROGRESS_EDITOR_FADING_IN:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? PROGRESS_EDITOR_EDITING : state;
    case PROGRESS_EDITOR_EDITING:
        // A result of 0 means that editing goes on. Any other follows a store, so the fade-out
        // starts with the changes already in the records.
        if (ProgressEditor_HandleInput(&e, PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated) == 0) {
            return state;
        }
        Screen_StartFadeOut(kFadeFrames);
        return PROGRESS_EDITOR_FADING_OUT;
    case PROGRESS_EDITOR_FADING_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? PROGRESS_EDITOR_DONE : state;
    default:
        return PROGRESS_EDITOR_DONE;
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gProgressEditorFragment = {PROGRESS_EDITOR_ROM_START,
                                                       PROGRESS_EDITOR_CONSOLE_BASE, ProgressEditor_Main,
                                                       PROGRESS_EDITOR_NAME, PROGRESS_EDITOR_ROM_END};

uint32_t ProgressEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    ProgressEditor& e = gProgressEditor;
    // One bit for each save bank: a count of 4 would give 15, the lowest four bits.
    GameScreen* screen = DebugTool_OpenWithSave(&kFrame, (1u << SAVE_BANK_COUNT) - 1);
    if (screen == nullptr) {
        // The frame is closed on this path too, so what was opened before the failure is not left
        // behind.
        DebugTool_Close(&kFrame);
        return 0;
    }
    Text_ClearInlineImages(e.inlineSlots, PROGRESS_EDITOR_INLINE_SLOTS);
    Text_SetInlineImages(e.inlineSlots, PROGRESS_EDITOR_INLINE_SLOTS);
    Text_SetInlineImage(0, Image_Get(51, 5), nullptr, 0);
    e.cursor = 0;
    e.entry = 0;
    // The blocks must be read before the loop, as the first frame already shows their values.
    ProgressEditor_ReadBlocks(&e);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    for (e.loopState = PROGRESS_EDITOR_FADING_IN; e.loopState != PROGRESS_EDITOR_DONE;) {
        Pad_Update();
        Screen_BeginFrame();
        Gfx_ClearRenderTarget(&gDlCursor, 0x0001);
        ProgressEditor_Draw(&e);
        Screen_EndFrame();
        e.loopState = Step(e, e.loopState);
    }
    Screen_Close();
    // Only a bank with a changed record is written; a failure is told to the user there.
    Save_WriteAllBanks();
    DebugTool_Close(&kFrame);
    return 0;
}

// Fills the same five blocks that ProgressEditor_StoreBlocks puts back; a block added to one must
// be added to the other.
void ProgressEditor_ReadBlocks(ProgressEditor* editor) {
    Save_GetProgressCounters(editor->counters);
    Save_GetUnlockFlags(editor->unlockFlags);
    Save_GetSettingsBlock(editor->settings);
    Save_GetPlayerEntry(editor->entries[0], 0);
    Save_GetPlayerEntry(editor->entries[1], 1);
}

void ProgressEditor_StoreBlocks(const ProgressEditor* editor) {
    Save_SetProgressCounters(editor->counters);
    Save_SetUnlockFlags(editor->unlockFlags);
    Save_SetSettingsBlock(editor->settings);
    // Both entries are stored, whichever is on screen, because the user may have changed one and
    // then switched.
    Save_SetPlayerEntry(editor->entries[0], 0);
    Save_SetPlayerEntry(editor->entries[1], 1);
    // The seal comes last, after all the blocks have been set, so that it fits their new contents.
    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
}

// Returns 1 once the blocks are stored and the editor is to close. The cursor follows the
// repeating buttons and stops at both ends. Movement and the change of entry come before A, so
// pressed together they toggle the row and entry just reached. A goes before B: with both pressed
// nothing is stored and editing goes on.
int32_t ProgressEditor_HandleInput(ProgressEditor* editor, uint16_t pressed, uint16_t repeated) {
    if ((repeated & PAD_BUTTON_D_UP) != 0 && editor->cursor > 0) {
        --editor->cursor;
    }
    if ((repeated & PAD_BUTTON_D_DOWN) != 0 && editor->cursor < kLastRow) {
        ++editor->cursor;
    }
    if ((pressed & PAD_BUTTON_C_RIGHT) != 0) {
        editor->entry ^= 1;
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        ProgressEditor_ToggleRow(editor, editor->cursor);
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        ProgressEditor_StoreBlocks(editor);
        return 1;
    }
    return 0;
}

void ProgressEditor_ToggleRow(ProgressEditor* editor, int32_t row) {
    if (row < 0 || row > kLastRow) {
        return;
    }
    const Row& r = kRows[row];
    std::uint8_t* at = BlockOf(*editor, r.block) + r.offset;
    switch (r.kind) {
    // Goes 0, 1, 2 and back to 0; a stored value above 2, such as 7, also becomes 0.
    case kCycle:
        *at = static_cast<std::uint8_t>(*at >= 2 ? 0 : *at + 1);
        break;
    case kBit2:
        // Flips bit 2 and keeps the other fifteen: 0x0005 becomes 0x0001, and back.
        SetWord(at, static_cast<std::uint16_t>(Word(at) ^ 4u));
        break;
    // Any value but 0 is cleared, even one that is not the preset: with preset 15, a stored 7 goes
    // to 0 and the next press gives 15.
    case kByte:
        *at = static_cast<std::uint8_t>(*at == 0 ? r.preset : 0);
        break;
    case kWord:
        SetWord(at, static_cast<std::uint16_t>(Word(at) == 0 ? r.preset : 0));
        break;
    }
}

uint32_t ProgressEditor_RowValue(const ProgressEditor* editor, int32_t row) {
    if (row < 0 || row > kLastRow) {
        return 0;
    }
    const Row& r = kRows[row];
    // The const is taken off only because BlockOf serves the toggling as well; nothing is written
    // through the pointer here.
    const std::uint8_t* at = BlockOf(const_cast<ProgressEditor&>(*editor), r.block) + r.offset;
    switch (r.kind) {
    case kBit2:
        // Gives 0 or 1 and not the word itself: 0x0006 shows as 1.
        return (Word(at) >> 2) & 1u;
    case kWord:
        return Word(at);
    default:
        return *at;
    }
}

void ProgressEditor_Draw(const ProgressEditor* editor) {
    Text_Begin();
    Text_UseTwoColorGlyphs();
    Text_SetColor(0, 0, 255, 255);
    Text_SetPrimColor(255, 255, 255, 255);
    Text_SetFont(8, 0);
    DrawText(320, 40, 1, Label(75));
    DrawText(60, 60, 0, Label(92));
    Text_UseDirectGlyphs();
    Text_SetFont(4, 0);
    Text_SetColor(255, 255, 255, 255);
    DrawText(320, 100, 0, Label(gProgressEditorHeadings[editor->entry & 1]));
    for (std::int32_t row = 0; row < PROGRESS_EDITOR_ROWS; ++row) {
        // Rows are 20 apart, from 120 for the first to 380 for the fourteenth.
        const std::int32_t y = 120 + 20 * row;
        DebugTool_SetEntryColor(row == editor->cursor ? 1 : 0);
        DrawText(320, y, 2, Label(kRows[row].label));
        // The formats come with the cartridge image: one that asks for anything but the value is
        // not used.
        const char* format = gProgressEditorFormats[row];
        // The search for the closing zero must come first, as the format check reads the bytes as
        // a string and would run past the array without one. A row whose format fails keeps its
        // label and shows no value.
        if (std::memchr(format, 0, PROGRESS_EDITOR_FORMAT_BYTES) != nullptr &&
            Game::FormatTakes(format, "i")) {
            // The cast matches the int that the format was checked for; the largest value, 0xFFFF,
            // fits in it.
            Text_PrintAligned(320, y, 0, format, static_cast<int>(ProgressEditor_RowValue(editor, row)));
        }
    }
    Text_End();
}

} // extern "C"
