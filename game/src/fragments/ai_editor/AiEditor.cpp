// The computer-opponent record editor: a record of the cartridge image's opponent table edited
// through the overlay's item table, page by page.

#include "game/fragments/ai_editor/AiEditor.h"

#include "../../core/FormatCheck.h"

#include "game/audio/SoundCues.h"
#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/Text.h"
#include "game/graphics/WindowBoxes.h"

#include <cstdint>
#include <cstring>

// Runs an item table as an interactive editor: each frame turns pad input into cursor moves, page
// changes or edits of one record held in a buffer, then draws the current page. Items name their
// data by console address, and AiEditor_FieldOf maps that to a host pointer, so edits write
// straight into gAiEditor. Nothing reaches the ROM until A is pressed on a save item. The table in
// gAiEditorData supplies the layout, labels, ranges and number format, and is checked before use.
AiEditorData gAiEditorData;
AiEditorState gAiEditor;

namespace {

constexpr DebugToolFrame kFrame = {
    GAME_TAG('A', 'I', 'E', 'D'), 0x10000, 1, 1, 2, 0, 2, 3, {}, {}, 28, 0, -1};
constexpr std::int32_t kFadeFrames = 16;

// Order is priority: FirstKey returns the first match, so Left and Up held together act as Left,
// and a D-pad direction beats a C button.
constexpr std::uint16_t kKeyOrder[] = {PAD_BUTTON_D_LEFT, PAD_BUTTON_D_RIGHT, PAD_BUTTON_D_UP,
                                       PAD_BUTTON_D_DOWN, PAD_BUTTON_C_UP,    PAD_BUTTON_C_DOWN,
                                       PAD_BUTTON_C_LEFT, PAD_BUTTON_C_RIGHT};

// The lambda supplies the fourth argument of Dma_ReadRom, so that reads and writes go through the
// same kind of three-argument pointer.
const AiEditorRom kDmaRom = {
    [](void* destination, std::uint32_t start, std::uint32_t end) {
        return Dma_ReadRom(destination, start, end, 0);
    },
    Dma_WriteRom,
};
const AiEditorRom* sRom = &kDmaRom;

std::uint16_t FirstKey(std::uint16_t buttons) {
    for (const std::uint16_t b : kKeyOrder) {
        if ((buttons & b) != 0) {
            return b;
        }
    }
    return 0;
}

// Stops at the end marker or at the table's capacity, so a completely full table needs no marker.
std::int32_t ItemCount() {
    std::int32_t n = 0;
    while (n < AI_EDITOR_ITEMS && gAiEditorData.items[n].kind != AI_ITEM_END) {
        ++n;
    }
    return n;
}

// Returns null when the cursor lies outside the used part of the table, so callers test the result
// before using it.
const AiEditItem* CursorItem() {
    const std::int32_t c = gAiEditor.cursor;
    return c >= 0 && c < ItemCount() ? &gAiEditorData.items[c] : nullptr;
}

// Depends on the three flag kinds being consecutive; AiEditor_Draw also uses the distance from
// AI_ITEM_FLAG_A as an index.
bool IsFlag(std::int32_t kind) {
    return kind >= AI_ITEM_FLAG_A && kind <= AI_ITEM_FLAG_C;
}

// The range includes AI_ITEM_SHOWN, which is drawn as a number but which AiItem_Edit refuses to
// change.
bool IsNumber(std::int32_t kind) {
    return kind >= AI_ITEM_SHOWN && kind <= AI_ITEM_BYTE;
}

// Copies the bytes because the address comes from table data and need not be aligned for a direct
// 32-bit load.
std::uint32_t ReadWord(const void* at) {
    std::uint32_t w = 0;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// Picks the lowest table index on the page; if the page has no items, the cursor keeps its old
// value.
void FirstItemOfPage() {
    const std::int32_t n = ItemCount();
    for (std::int32_t i = 0; i < n; ++i) {
        if (gAiEditorData.items[i].page == gAiEditor.page) {
            gAiEditor.cursor = i;
            return;
        }
    }
}

// The nearest item along one axis: `along` the coordinate that changes, `across` the one that must
// match. Forward looks for the smallest greater coordinate up to the limit, else wraps to the
// smallest of the lesser ones; backward the largest lesser, else the largest of the greater ones.
// A tie goes to the last item in table order for the nearest, the first for the wrap.
std::int32_t Nearest(bool forward, std::uint8_t AiEditItem::*along, std::uint8_t AiEditItem::*across,
                     std::int32_t limit) {
    const AiEditItem* cur = CursorItem();
    if (cur == nullptr) {
        return gAiEditor.cursor;
    }
    const std::int32_t n = ItemCount();
    std::int32_t near = -1;
    std::int32_t wrap = -1;
    for (std::int32_t i = 0; i < n; ++i) {
        const AiEditItem& it = gAiEditorData.items[i];
        if (it.page != gAiEditor.page || it.*across != cur->*across || i == gAiEditor.cursor) {
            continue;
        }
        const std::int32_t v = it.*along;
        const std::int32_t c = cur->*along;
        // With items in columns 1, 2 and 4 of a row and the cursor on 2, forward picks 4. With a
        // limit of 3, column 4 fits neither branch and is ignored, so forward wraps to 1.
        if (forward ? (v > c && v <= limit) : v < c) {
            const std::int32_t best = near < 0 ? 0 : gAiEditorData.items[near].*along;
            if (near < 0 || (forward ? v <= best : v >= best)) {
                near = i;
            }
        } else if (forward ? v < c : v > c) {
            const std::int32_t best = wrap < 0 ? 0 : gAiEditorData.items[wrap].*along;
            if (wrap < 0 || (forward ? v < best : v > best)) {
                wrap = i;
            }
        }
    }
    return near >= 0 ? near : wrap >= 0 ? wrap : gAiEditor.cursor;
}

void DrawText(std::int32_t x, std::int32_t y, std::int32_t align, const char* text, std::size_t capacity) {
    // The search for a terminator within capacity keeps the drawing call from reading past the
    // text's array; null, empty or unterminated text draws nothing.
    if (text != nullptr && text[0] != 0 && std::memchr(text, 0, capacity) != nullptr) {
        Text_DrawAligned(x, y, align, text);
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gAiEditorFragment = {AI_EDITOR_ROM_START, AI_EDITOR_CONSOLE_BASE, AiEditor_Main,
                                                 AI_EDITOR_NAME, AI_EDITOR_ROM_END};

// Null restores the DMA access, so a test can undo its replacement.
void AiEditor_SetRomForTests(const AiEditorRom* rom) {
    sRom = rom != nullptr ? rom : &kDmaRom;
}

const AiEditorRom* AiEditor_Rom(void) {
    return sRom;
}

uint32_t AiEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    AiEditorState& e = gAiEditor;
    // The frame is closed even when opening yields no screen, which keeps the open and close calls
    // paired.
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        DebugTool_Close(&kFrame);
        return 0;
    }
    // State is reset before the first load, because the load fills the record buffer inside this
    // same state.
    e = AiEditorState{};
    e.recordNumber = 1;
    e.running = 1;
    e.spareByte = 1;
    e.spareWord = 1;
    AiRecord_Load(e.recordNumber);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    // Input is refreshed before the update so that pressed buttons belong to this frame. When the
    // update clears running, that frame is still drawn and ended before the loop exits.
    while (e.running != 0) {
        Pad_Update();
        Screen_BeginFrame();
        AiEditor_Update(PadStatePtrs[0]);
        AiEditor_Draw();
        Screen_EndFrame();
    }
    Screen_Close();
    DebugTool_Close(&kFrame);
    return 0;
}

// Record n starts n record sizes after the table base. Number 0 is not transferred, so the buffer
// keeps its previous contents.
void AiRecord_Load(int32_t n) {
    if (n != 0) {
        const std::uint32_t start = AI_RECORD_ROM + AI_RECORD_SIZE * static_cast<std::uint32_t>(n);
        sRom->read(gAiEditor.record, start, start + AI_RECORD_SIZE);
    }
}

// Uses the same address rule as AiRecord_Load, so a record goes back to where it was read,
// provided the number has not changed since.
void AiRecord_Save(int32_t n) {
    if (n != 0) {
        const std::uint32_t start = AI_RECORD_ROM + AI_RECORD_SIZE * static_cast<std::uint32_t>(n);
        sRom->write(gAiEditor.record, start, start + AI_RECORD_SIZE);
    }
}

// Turns a console address from the item table into a pointer into the editor state. The width must
// match the field, and an unknown address gives null, which callers treat as nothing to edit or
// draw.
void* AiEditor_FieldOf(uint32_t address, uint32_t width) {
    AiEditorState& e = gAiEditor;
    // The lower bound is tested first because the unsigned subtraction would wrap below it.
    // Subtracting the width keeps the whole field inside: in a 64-byte buffer, a 4-byte field may
    // start at offset 60 at most.
    if (address >= AI_EDITOR_BUFFER_ADDRESS &&
        address - AI_EDITOR_BUFFER_ADDRESS <= AI_RECORD_BUFFER - width) {
        return e.record + (address - AI_EDITOR_BUFFER_ADDRESS);
    }
    if (width == 1 && address == AI_EDITOR_SPARE_BYTE_ADDRESS) {
        return &e.spareByte;
    }
    if (width == 1 && address == AI_EDITOR_RECORD_NUMBER_ADDRESS) {
        return &e.recordNumber;
    }
    if (width == 4 && address == AI_EDITOR_SPARE_WORD_ADDRESS) {
        return &e.spareWord;
    }
    return nullptr;
}

// Returns a new press at once, then repeats a held key. A press sets the counter to 11, the next
// ten calls return 0, the eleventh returns the held key, and after that every second call does.
uint16_t AiEditor_ReadKey(const PadState* pad) {
    AiEditorState& e = gAiEditor;
    if (const std::uint16_t key = FirstKey(pad->pressed); key != 0) {
        e.repeat = 11;
        return key;
    }
    const std::int16_t old = e.repeat;
    --e.repeat;
    if (old >= 2) {
        return 0;
    }
    // Resetting to 1 while nothing is held stops the counter from running ever further down, and
    // lets a held key be seen on the next call.
    e.repeat = 1;
    const std::uint16_t key = FirstKey(pad->held);
    if (key != 0) {
        e.repeat = 2;
    }
    return key;
}

void AiEditor_Update(const PadState* pad) {
    AiEditorState& e = gAiEditor;
    switch (const std::uint16_t key = AiEditor_ReadKey(pad)) {
    case PAD_BUTTON_C_UP:
    case PAD_BUTTON_C_DOWN:
    case PAD_BUTTON_C_RIGHT:
    case PAD_BUTTON_C_LEFT:
        Sound_PlayCue(1);
        AiItem_Edit(key == PAD_BUTTON_C_UP      ? 1
                    : key == PAD_BUTTON_C_DOWN  ? -1
                    : key == PAD_BUTTON_C_RIGHT ? 2
                                                : -2);
        break;
    case 0:
        break;
    // ReadKey yields only the eight keys of kKeyOrder or 0, so what remains here is the D-pad.
    default:
        Sound_PlayCue(1);
        AiEditor_MoveCursor(key);
        break;
    }
    // Fetched after the key is handled, so A acts on the item the cursor has just reached.
    const AiEditItem* item = CursorItem();
    // One chain, so A outranks B, L and R in the same frame, even on an item where A has no
    // effect.
    if ((pad->pressed & PAD_BUTTON_A) != 0) {
        if (item != nullptr && item->kind == AI_ITEM_SAVE) {
            Sound_PlayCue(2);
            AiRecord_Save(e.recordNumber);
        } else if (item != nullptr && item->kind == AI_ITEM_LABEL) {
            e.running = 0;
        }
    } else if ((pad->pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(3);
        e.page = 0;
        e.cursor = 2;
    } else if ((pad->pressed & PAD_BUTTON_L) != 0) {
        Sound_PlayCue(1);
        AiEditor_PrevPage();
    } else if ((pad->pressed & PAD_BUTTON_R) != 0) {
        Sound_PlayCue(1);
        AiEditor_NextPage();
    }
}

void AiItem_Edit(int32_t how) {
    AiEditorState& e = gAiEditor;
    const AiEditItem* item = CursorItem();
    if (item == nullptr) {
        return;
    }
    // For flags, maximum holds the bit mask and every edit key toggles it: 5 with mask 4 becomes
    // 1, then 5 again.
    if (IsFlag(item->kind)) {
        if (void* at = AiEditor_FieldOf(item->value, 4)) {
            const std::uint32_t w = ReadWord(at) ^ item->maximum;
            std::memcpy(at, &w, sizeof w);
        }
        return;
    }
    if (!IsNumber(item->kind) || item->kind == AI_ITEM_SHOWN) {
        return;
    }
    auto* at = static_cast<std::uint8_t*>(AiEditor_FieldOf(item->value, 1));
    if (at == nullptr) {
        return;
    }
    // The coarse step is a tenth of the range, rounded down: 0 to 255 gives 25, and a range below
    // 10 gives 0.
    const std::int64_t tenth = (item->maximum - item->minimum) / 10u;
    const std::int64_t step = how == 1 ? 1 : how == -1 ? -1 : how > 0 ? tenth : -tenth;
    // Signed 64-bit arithmetic lets the sum drop below zero before clamping: 10 - 25 = -15 becomes
    // the minimum, not a wrapped large value.
    std::int64_t v = static_cast<std::int64_t>(*at) + step;
    v = v < item->minimum ? item->minimum : v > item->maximum ? item->maximum : v;
    *at = static_cast<std::uint8_t>(v);
    // Changing the record number replaces the buffer at once, so unsaved edits to the previous
    // record are lost.
    if (item->kind == AI_ITEM_RECORD) {
        AiRecord_Load(e.recordNumber);
    }
}

// A horizontal move stays in its row and a vertical one in its column. The limit passed for left
// and up has no effect, since Nearest reads it only when going forward.
void AiEditor_MoveCursor(uint16_t direction) {
    AiEditorState& e = gAiEditor;
    const std::int32_t maxColumn = gAiEditorData.maxColumn;
    const std::int32_t maxRow = gAiEditorData.maxRow;
    switch (direction) {
    case PAD_BUTTON_D_RIGHT:
        e.cursor = Nearest(true, &AiEditItem::column, &AiEditItem::row, maxColumn);
        break;
    case PAD_BUTTON_D_LEFT:
        e.cursor = Nearest(false, &AiEditItem::column, &AiEditItem::row, maxColumn);
        break;
    case PAD_BUTTON_D_DOWN:
        e.cursor = Nearest(true, &AiEditItem::row, &AiEditItem::column, maxRow);
        break;
    case PAD_BUTTON_D_UP:
        e.cursor = Nearest(false, &AiEditItem::row, &AiEditItem::column, maxRow);
        break;
    default:
        break;
    }
}

// Wraps from the last page to page 0, then moves the cursor onto the new page.
void AiEditor_NextPage(void) {
    gAiEditor.page = gAiEditor.page >= AI_EDITOR_PAGES - 1 ? 0 : gAiEditor.page + 1;
    FirstItemOfPage();
}

void AiEditor_PrevPage(void) {
    gAiEditor.page = gAiEditor.page <= 0 ? AI_EDITOR_PAGES - 1 : gAiEditor.page - 1;
    FirstItemOfPage();
}

void AiEditor_Draw(void) {
    const AiEditorData& d = gAiEditorData;
    const AiEditorState& e = gAiEditor;
    Window_Draw(0, 0, 640, 480, d.windowColours[0], d.windowColours[1]);
    Text_Begin();
    Text_SetFont(16, 0);
    Text_SetColor(255, 255, 255, 255);
    DrawText(320, 40, 1, d.title, sizeof d.title);
    Text_SetFont(4, 0);
    // The format string is table data, so it must be terminated and accept one int before it
    // reaches Text_Print; otherwise numbers are left out while labels and flags still appear.
    const bool formatOk = std::memchr(d.valueFormat, 0, sizeof d.valueFormat) != nullptr &&
                          Game::FormatTakes(d.valueFormat, "i");
    const std::int32_t n = ItemCount();
    for (std::int32_t i = 0; i < n; ++i) {
        const AiEditItem& it = d.items[i];
        if (it.page != e.page) {
            continue;
        }
        if (i == e.cursor) {
            Text_SetColor(255, 255, 200, 255);
        } else {
            Text_SetColor(128, 128, 100, 255);
        }
        const std::int32_t y = it.row * d.rowHeight;
        // The label sits one column left of its value: with columns 60 wide, an item in column 3
        // has its label at x 120 and its value at x 180.
        DrawText((it.column - 1) * d.columnWidth, y, 2, it.label, sizeof it.label);
        const std::int32_t x = it.column * d.columnWidth;
        if (IsNumber(it.kind) && formatOk) {
            if (const auto* at = static_cast<const std::uint8_t*>(AiEditor_FieldOf(it.value, 1))) {
                Text_Print(x, y, d.valueFormat, static_cast<int>(*at));
            }
        } else if (IsFlag(it.kind)) {
            if (const void* at = AiEditor_FieldOf(it.value, 4)) {
                const bool on = (ReadWord(at) & it.maximum) != 0;
                const auto& texts = d.flagTexts[it.kind - AI_ITEM_FLAG_A];
                // Kind 7 keeps its off text first.
                const char* text = it.kind == AI_ITEM_FLAG_C ? texts[on ? 1 : 0] : texts[on ? 0 : 1];
                DrawText(x, y, 0, text, sizeof texts[0]);
            }
        }
    }
    Text_End();
}

} // extern "C"
