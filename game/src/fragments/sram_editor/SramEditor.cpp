// The cartridge SRAM editor: the whole battery RAM of the cartridge in port 1 read on entry, browsed
// and changed a byte at a time, and written back whole with "Write".

#include "game/fragments/sram_editor/SramEditor.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"
#include "game/save/HandheldText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Works on a heap copy of the cartridge RAM, which reaches the cartridge again only through
// SramEditor_WriteCartridge. SramEditor_Main opens the tool, allocates the buffer, fills it and
// runs a loop that draws the state and then hands the pad to the handler of the current mode:
// menu, grid or byte popup. This shared state ties them together: page, line and column give the
// cursor, the read sets size, pageLimit and readOk, and readOk decides whether writing is allowed.
// The state is cleared on entry, so edits that were not written are gone after leaving.
SramEditorState gSramEditor;

// The four neighbours are the items reached by up, down, left and right, as indexes into this
// table. On screen the order is Edit, Write, Exit, and left and right wrap around it.
const SramEditorMenuItem kSramEditorMenu[SRAM_EDITOR_MENU_ITEMS] = {
    {SRAM_ITEM_LEAVE, 380, 50, {}, {0, 0, 2, 1}, "Exit"},
    {SRAM_ITEM_EDIT, 180, 50, {}, {1, 1, 0, 2}, "Edit"},
    {SRAM_ITEM_WRITE, 280, 50, {}, {2, 2, 1, 0}, "Write"},
};

namespace {

// The cartridge's port is reserved while the tool runs, so that pulling it shows the error screen.
constexpr DebugToolFrame kFrame = {
    GAME_TAG('S', 'R', 'E', 'D'), 0x10000, 1, 0, 2, 0, 2, 0, {}, {}, 28, 1, 0};
constexpr std::int32_t kFadeFrames = 16;
constexpr std::uint32_t kBarFill = 0xFFC7FFC1u;
constexpr std::uint16_t kBackground = 0x0001;

// The order in which one button of several is taken.
constexpr std::uint16_t kButtonOrder[] = {
    PAD_BUTTON_D_LEFT, PAD_BUTTON_D_RIGHT, PAD_BUTTON_D_UP,   PAD_BUTTON_D_DOWN,  PAD_BUTTON_A,
    PAD_BUTTON_B,      PAD_BUTTON_START,   PAD_BUTTON_L,      PAD_BUTTON_R,       PAD_BUTTON_Z,
    PAD_BUTTON_C_UP,   PAD_BUTTON_C_DOWN,  PAD_BUTTON_C_LEFT, PAD_BUTTON_C_RIGHT,
};

// Reduces a button mask to one bit; with left and A down together, left is returned and A is
// dropped.
std::uint16_t FirstOf(std::uint16_t buttons) {
    for (const std::uint16_t b : kButtonOrder) {
        if ((buttons & b) != 0) {
            return b;
        }
    }
    return 0;
}

std::int32_t Below(std::int32_t value, std::int32_t limit) {
    return value > limit ? limit : value;
}

// The cursor is derived, so this has to run after a change of page, line or column and before the
// buffer is indexed with it.
void Recompute(SramEditorState& e) {
    e.cursor = e.page + SRAM_EDITOR_COLUMNS * e.line + e.column;
}

// The size the game id suggests. It is an upper limit that PresentedSize may lower after the read.
std::uint32_t SizeOf(std::int32_t port) {
    return Cartlink_GetGameId(port) == SRAM_EDITOR_BIG_GAME_ID ? SRAM_EDITOR_BIG_SIZE : SRAM_EDITOR_SIZE;
}

// The RAM bytes a header's RAM size code names; 0 for a code that names none or is unknown.
std::uint32_t HeaderRamBytes(std::uint8_t code) {
    // Indexed by the code itself, so the sizes are not in rising order: code 4 is 128 KiB and code
    // 5 is 64 KiB.
    constexpr std::uint32_t kBytes[] = {0, 0x800, 0x2000, 0x8000, 0x20000, 0x10000};
    return code < sizeof kBytes / sizeof kBytes[0] ? kBytes[code] : 0;
}

// The RAM the cartridge really presents, after the whole of the edition's size was read: no more
// than its header names, and a 64 KiB read whose halves are the same is 32 KiB seen twice (the
// host mirrors banks 4..7 onto 0..3 then, and the region view presents 32 KiB). Written back whole,
// that upper copy, taken at entry, would land last and undo every edit below it.
std::uint32_t PresentedSize(std::uint32_t bySize, std::uint32_t byHeader, const std::uint8_t* buffer) {
    // A header size of 0 means unknown and does not lower the limit. With 0x10000 by game id and
    // 0x8000 by header the result is 0x8000, and the halves are then not compared.
    std::uint32_t size = byHeader != 0 && byHeader < bySize ? byHeader : bySize;
    if (size == SRAM_EDITOR_BIG_SIZE &&
        std::memcmp(buffer, buffer + SRAM_EDITOR_SIZE, SRAM_EDITOR_BIG_SIZE - SRAM_EDITOR_SIZE) == 0) {
        size = SRAM_EDITOR_SIZE;
    }
    return size;
}

// Takes a value from 0 to 15.
char HexDigit(std::uint8_t d) {
    return static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
}

} // namespace

extern "C" {

const FragmentRegistryEntry gSramEditorFragment = {SRAM_EDITOR_ROM_START, SRAM_EDITOR_CONSOLE_BASE,
                                                   SramEditor_Main, SRAM_EDITOR_NAME, SRAM_EDITOR_ROM_END};

uint32_t SramEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    SramEditorState& e = gSramEditor;
    e = SramEditorState{};
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        // The frame is closed even when its screen failed to open, as on the other ways out.
        DebugTool_Close(&kFrame);
        return 0;
    }
    // Starts on "Edit"; the zeroed state would start on "Exit".
    e.menuItem = 1;
    // Chooses the pad behind Pad_GetRepeatedDpad, which the byte popup uses.
    Pad_SetRepeatSource(PadStatePtrs[0]);
    // The largest cartridge RAM, so that a game id that changes between the read and the write
    // never names more than the buffer holds.
    e.buffer = static_cast<uint8_t*>(Heap_Alloc(SRAM_EDITOR_BIG_SIZE, 0));
    if (e.buffer == nullptr) {
        std::fprintf(stderr, "[sram editor] no room for the %u-byte RAM buffer; leaving\n", SRAM_EDITOR_BIG_SIZE);
        Screen_Close();
        DebugTool_Close(&kFrame);
        return 0;
    }
    // After a failed read the grid shows zeros instead of leftover heap contents.
    std::memset(e.buffer, 0, SRAM_EDITOR_BIG_SIZE);
    SramEditor_ReadCartridge();
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    SramEditor_RunLoop();
    Screen_Close();
    // The buffer is freed after the screen that displayed it is closed and before the frame it was
    // allocated under. Clearing the pointer keeps the null tests in drawing and writing
    // meaningful.
    Heap_Free(e.buffer);
    e.buffer = nullptr;
    DebugTool_Close(&kFrame);
    return 0;
}

// The frame is drawn before its input is handled, so the effect of a button shows in the next
// frame. Leaving takes effect after the current frame has ended.
void SramEditor_RunLoop(void) {
    SramEditorState& e = gSramEditor;
    while (e.leaving == 0) {
        Pad_Update();
        SramEditor_Draw();
        switch (e.mode) {
        case SRAM_EDITOR_MENU:
            SramEditor_MenuInput(SramEditor_ReadButton(PadStatePtrs[0]));
            break;
        case SRAM_EDITOR_GRID:
            SramEditor_GridInput(SramEditor_ReadButton(PadStatePtrs[0]));
            break;
        default:
            // The popup reads new presses of A and B directly, so the A that opened it can't store
            // the byte by being held down.
            SramEditor_ByteInput(Pad_GetRepeatedDpad(), PadStatePtrs[0]);
            break;
        }
        Screen_EndFrame();
    }
}

// Turns a held button into repeats that speed up. A press counts at frame 0; if it is held, the
// repeats come at frames 11, 15, 18 and 20 and then in every frame. Menu and grid share this
// timing, and it applies to A and B as well as the directions.
uint16_t SramEditor_ReadButton(const PadState* pad) {
    SramEditorState& e = gSramEditor;
    if (pad->pressed != 0) {
        e.repeatCountdown = 10;
        e.repeatStep = 3;
        return FirstOf(pad->pressed);
    }
    if (e.repeatCountdown > 0) {
        --e.repeatCountdown;
        return 0;
    }
    const std::uint16_t held = FirstOf(pad->held);
    if (held != 0) {
        // The gap shrinks 3, 2, 1, 0 as the step counts down; below 0 it is held at 0. A new press
        // restores both values.
        e.repeatCountdown = e.repeatStep < 0 ? 0 : e.repeatStep;
        --e.repeatStep;
    }
    return held;
}

void SramEditor_MenuInput(uint16_t button) {
    SramEditorState& e = gSramEditor;
    const SramEditorMenuItem& item = kSramEditorMenu[e.menuItem];
    switch (button) {
    case PAD_BUTTON_D_UP:
        e.menuItem = item.neighbours[0];
        break;
    case PAD_BUTTON_D_DOWN:
        e.menuItem = item.neighbours[1];
        break;
    case PAD_BUTTON_D_LEFT:
        e.menuItem = item.neighbours[2];
        break;
    case PAD_BUTTON_D_RIGHT:
        e.menuItem = item.neighbours[3];
        break;
    case PAD_BUTTON_R:
        e.convert ^= 1;
        break;
    case PAD_BUTTON_B:
        // B only moves the choice to "Exit"; it takes an A to leave.
        e.menuItem = 0;
        break;
    case PAD_BUTTON_A:
        if (item.kind == SRAM_ITEM_EDIT) {
            e.mode = SRAM_EDITOR_GRID;
        } else if (item.kind == SRAM_ITEM_WRITE) {
            SramEditor_WriteCartridge();
        } else if (item.kind == SRAM_ITEM_LEAVE) {
            e.leaving = 1;
        }
        break;
    default:
        break;
    }
    // The table is indexed without a check on the next call, so an index outside it is brought
    // back to 0 here.
    if (e.menuItem < 0 || e.menuItem >= SRAM_EDITOR_MENU_ITEMS) {
        e.menuItem = 0;
    }
}

void SramEditor_GridInput(uint16_t button) {
    SramEditorState& e = gSramEditor;
    switch (button) {
    case PAD_BUTTON_C_RIGHT:
        // C right and left jump 2048 bytes, C down and up one page. The page start is held between
        // 0 and pageLimit, the start of the last full page.
        e.page = Below(e.page + 2048, e.pageLimit);
        break;
    case PAD_BUTTON_C_DOWN:
        e.page = Below(e.page + SRAM_EDITOR_PAGE_BYTES, e.pageLimit);
        break;
    case PAD_BUTTON_C_LEFT:
        e.page = e.page - 2048 <= 0 ? 0 : e.page - 2048;
        break;
    case PAD_BUTTON_C_UP:
        e.page = e.page - SRAM_EDITOR_PAGE_BYTES <= 0 ? 0 : e.page - SRAM_EDITOR_PAGE_BYTES;
        break;
    case PAD_BUTTON_R:
        e.convert ^= 1;
        break;
    case PAD_BUTTON_D_RIGHT:
        // The column wraps within its line and does not move to the next one.
        e.column = e.column == SRAM_EDITOR_COLUMNS - 1 ? 0 : e.column + 1;
        break;
    case PAD_BUTTON_D_LEFT:
        e.column = e.column == 0 ? SRAM_EDITOR_COLUMNS - 1 : e.column - 1;
        break;
    case PAD_BUTTON_D_DOWN:
        // At the bottom line the page scrolls by one row while the cursor stays put; at the top
        // line D-up does the reverse.
        if (e.line == SRAM_EDITOR_LINES - 1) {
            e.page = Below(e.page + SRAM_EDITOR_COLUMNS, e.pageLimit);
        } else {
            ++e.line;
        }
        break;
    case PAD_BUTTON_D_UP:
        if (e.line == 0) {
            e.page = e.page < 9 ? 0 : e.page - SRAM_EDITOR_COLUMNS;
        } else {
            --e.line;
        }
        break;
    case PAD_BUTTON_B:
        e.mode = SRAM_EDITOR_MENU;
        break;
    case PAD_BUTTON_A: {
        Recompute(e);
        const std::uint8_t byte = e.buffer[e.cursor];
        e.popup.x = static_cast<int16_t>(180 + 34 * e.column);
        e.popup.y = static_cast<int16_t>(105 + 22 * e.line);
        // The low digit comes first: 0xA7 is stored as 7, then 10. Digit cursor 0 is therefore the
        // right-hand digit.
        e.popup.digits[0] = byte & 0x0F;
        e.popup.digits[1] = byte >> 4;
        e.popup.digitCursor = 0;
        e.mode = SRAM_EDITOR_BYTE;
        break;
    }
    default:
        break;
    }
    Recompute(e);
}

// Changes the popup's digits and leaves the buffer alone until A stores them; B drops them. One
// direction is taken per call, right before left before up before down.
void SramEditor_ByteInput(uint16_t dpad, const PadState* pad) {
    SramEditorState& e = gSramEditor;
    std::uint8_t& digit = e.popup.digits[e.popup.digitCursor & 1];
    if ((dpad & PAD_BUTTON_D_RIGHT) != 0) {
        e.popup.digitCursor = 0;
    } else if ((dpad & PAD_BUTTON_D_LEFT) != 0) {
        e.popup.digitCursor = 1;
    } else if ((dpad & PAD_BUTTON_D_UP) != 0) {
        digit = static_cast<std::uint8_t>((digit + 1) & 0x0F);
    } else if ((dpad & PAD_BUTTON_D_DOWN) != 0) {
        // Adding 15 and keeping four bits subtracts one, so 0 becomes 15. Nothing carries over to
        // the other digit.
        digit = static_cast<std::uint8_t>((digit + 15) & 0x0F);
    }
    // Comes after the direction, so a digit changed in the same frame is included in the stored
    // byte.
    if ((pad->pressed & PAD_BUTTON_A) != 0) {
        e.buffer[e.cursor] = static_cast<std::uint8_t>(e.popup.digits[1] << 4 | e.popup.digits[0]);
        e.mode = SRAM_EDITOR_GRID;
    } else if ((pad->pressed & PAD_BUTTON_B) != 0) {
        e.mode = SRAM_EDITOR_GRID;
    }
}

// Reads the header first, because its RAM size code decides whether there is anything to read and
// how much of it counts. Returns readOk, which also stays 0 when power-on or the header fails.
int32_t SramEditor_ReadCartridge(void) {
    SramEditorState& e = gSramEditor;
    const bool powered = Cartlink_PowerOn(e.port) != 0;
    e.size = SizeOf(e.port);
    LumoCartHeader header{};
    std::uint8_t status = 0;
    const bool headerRead = powered && Cartlink_ReadHeader(e.port, &header, &status) == 0;
    const std::uint32_t headerBytes = headerRead ? HeaderRamBytes(header.ramSizeCode) : 0;
    // A RAM smaller than one page is treated like none, since the grid needs a full page to show.
    if (headerRead && headerBytes < SRAM_EDITOR_PAGE_BYTES) {
        std::fprintf(stderr, "[sram editor] the cartridge's header names no RAM (code %u); nothing read\n",
                     static_cast<unsigned>(header.ramSizeCode));
        e.readOk = 0;
    } else {
        e.readOk = headerRead && Cartlink_ReadRam(e.port, e.buffer, 0, e.size) == 0 ? 1 : 0;
        if (e.readOk == 0) {
            std::fprintf(stderr, "[sram editor] the cartridge RAM could not be read (%u bytes)\n", e.size);
        } else {
            e.size = PresentedSize(e.size, headerBytes, e.buffer);
        }
    }
    // Reached on success and failure alike, so the port is not left powered.
    Cartlink_PowerOff(e.port);
    // Must follow the size correction above, or the grid could scroll into bytes that are not
    // written back.
    e.pageLimit = static_cast<int32_t>(e.size) - SRAM_EDITOR_PAGE_BYTES;
    return e.readOk;
}

int32_t SramEditor_WriteCartridge(void) {
    SramEditorState& e = gSramEditor;
    // A buffer that was never filled from the cartridge would replace the user's save with zeros.
    if (e.readOk == 0 || e.buffer == nullptr) {
        std::fprintf(stderr, "[sram editor] the cartridge RAM was not read; not writing\n");
        return 0;
    }
    const bool powered = Cartlink_PowerOn(e.port) != 0;
    // Each power-on stamps the cartridge anew: the stamp read on entry would make the game take
    // its own cartridge for another one at the next power-on.
    if (powered) {
        // The token goes to the start of the buffer, so edits made to those bytes are replaced at
        // each write.
        std::memcpy(e.buffer, gCartlinkSlots[e.port].token, sizeof gCartlinkSlots[e.port].token);
    }
    // Writes the size settled at the read, not a fresh one from the game id, so a mirrored upper
    // half is left out.
    const bool written = powered && Cartlink_WriteRam(e.port, e.buffer, 0, e.size) == 0;
    Cartlink_PowerOff(e.port);
    if (!written) {
        std::fprintf(stderr, "[sram editor] writing the cartridge RAM failed\n");
    }
    return written ? 1 : 0;
}

// Text is finished before the bars are filled, and the popup comes last so that it covers the
// grid.
void SramEditor_Draw(void) {
    SramEditorState& e = gSramEditor;
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, kBackground);
    Text_Begin();
    Text_SetColor(255, 255, 255, 255);
    Text_SetFont(16, 0);
    Text_DrawAligned(320, 30, 1, "SRAM Editor");
    Text_SetFont(4, 0);
    for (std::int32_t i = 0; i < SRAM_EDITOR_MENU_ITEMS; ++i) {
        const SramEditorMenuItem& item = kSramEditorMenu[i];
        if (item.kind == SRAM_ITEM_LEAVE || item.kind == SRAM_ITEM_WRITE || item.kind == SRAM_ITEM_EDIT) {
            DebugTool_SetEntryColor(i == e.menuItem ? 1 : 0);
            Text_Print(item.x, item.y, "%s", item.label);
        }
    }
    Text_SetColor(255, 255, 255, 255);
    Text_Print(70, 75, "0x%04X", e.cursor);
    for (std::int32_t i = 0; i < SRAM_EDITOR_COLUMNS; ++i) {
        Text_Print(180 + 34 * i, 75, "+%d", i);
    }
    if (e.buffer != nullptr) {
        for (std::int32_t r = 0; r < SRAM_EDITOR_LINES; ++r) {
            const std::int32_t y = 105 + 22 * r;
            const std::int32_t address = e.page + SRAM_EDITOR_COLUMNS * r;
            Text_Print(70, y, "0x%04X", address);
            for (std::int32_t j = 0; j < SRAM_EDITOR_COLUMNS; ++j) {
                // Stays inside the buffer because the page start never passes pageLimit.
                const std::uint8_t byte = e.buffer[address + j];
                Text_Print(180 + 34 * j, y, "%02X", byte);
                // With convert on, the byte is mapped from the cartridge's character set to the
                // game's; off, it selects the glyph directly.
                Text_DrawGlyphAt(460 + 16 * j, y, e.convert != 0 ? Cartlink_CharToGame(byte) : byte);
            }
        }
    }
    Text_End();
    if (e.mode == SRAM_EDITOR_GRID) {
        DebugTool_FillBar(180 + 34 * e.column, 123 + 22 * e.line, 28, 2, kBarFill);
    }
    // The character stays underlined in the popup too, while the hex cell loses its line there
    // because the popup covers it.
    if (e.mode != SRAM_EDITOR_MENU) {
        DebugTool_FillBar(460 + 16 * e.column, 123 + 22 * e.line, 14, 2, kBarFill);
    }
    if (e.mode == SRAM_EDITOR_BYTE) {
        // Blanks the old number first, or the new digits would be drawn over it.
        Gfx_FillRect(&gDlCursor, e.popup.x, e.popup.y, 32, 22, kBackground);
        Text_Begin();
        Text_SetFont(4, 0);
        Text_SetColor(255, 255, 255, 255);
        const char digits[2][2] = {{HexDigit(e.popup.digits[1]), 0}, {HexDigit(e.popup.digits[0]), 0}};
        Text_Print(e.popup.x, e.popup.y, "%s", digits[0]);
        Text_Print(e.popup.x + 16, e.popup.y, "%s", digits[1]);
        Text_End();
        // Digit cursor 0 puts the line at x + 16, under the low digit, and 1 puts it at x, under
        // the high one.
        DebugTool_FillBar(e.popup.x + 16 * (1 - e.popup.digitCursor), e.popup.y + 18, 16, 2, kBarFill);
    }
}

} // extern "C"
