// The cartridge creature editor: the party or a box of the cartridge in port 1 loaded through the
// record streams, one record edited at a time through its popups, and written back with "SAVE".

#include "game/fragments/cart_creature_editor/CartMonEditor.h"

#include "../../core/FormatCheck.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DebugTools.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"
#include "game/save/RecordStreams.h"

#include <cstdint>
#include <cstring>

// Keeps a working copy of the party or of one box at a time in view, edits it field by field and
// writes it back on request. CartMonEditor_Main ticks the clock, draws and then handles input once
// per frame until the EXIT row sets leaving. Browsing opens a digit, list or text popup according
// to the row's kind; accepting a digit or list popup goes through CartMonEditor_Apply, while the
// text popup stores its own result. Edits touch only the records in this state, and the cartridge
// changes only through CartMonEditor_Save. The current pointer leads into those record arrays, so
// PointAtRecord must follow a change of source, count or index.
CartMonEditorState gCartMonEditor;
CartMonEditorData gCartMonEditorData;

// The columns are kind, x, y, minimum, maximum, size in characters, neighbours and label.
// Neighbours are row positions, not kinds, in the order up, down, left, right: from LOAD, {13, 3,
// 0, 2} leads to Friend, LUMOID, EXIT and SAVE. Moving a row means renumbering the neighbours and
// the per-row text capacities, which are also indexed by position.
const CartMonEditorRow kCartMonEditorRows[CART_MON_EDITOR_ROWS] = {
    {0, 390, 70, 0, 0, 0, {13, 3, 2, 1}, "EXIT"},
    {1, 190, 70, 0, 10, 8, {13, 3, 0, 2}, "LOAD"},
    {2, 290, 70, 0, 0, 0, {13, 3, 1, 0}, "SAVE"},
    {33, 210, 98, 0, 65535, 5, {1, 4, 3, 3}, "LUMOID"},
    {3, 180, 120, 0, 253, 9, {3, 5, 4, 4}, "ZANT"},
    {4, 180, 142, 0, 255, 12, {4, 6, 14, 14}, "Item"},
    {5, 180, 164, 0, 251, 11, {5, 7, 15, 15}, "Move1"},
    {6, 180, 186, 0, 251, 11, {6, 8, 16, 16}, "Move2"},
    {7, 180, 208, 0, 251, 11, {7, 9, 17, 17}, "Move3"},
    {8, 180, 230, 0, 251, 11, {8, 10, 18, 18}, "Move4"},
    {9, 180, 252, 0, 65535, 5, {9, 11, 19, 19}, "ID"},
    {31, 180, 274, 0, 0, 11, {10, 12, 20, 20}, "Name"},
    {32, 180, 296, 0, 0, 11, {11, 13, 21, 21}, "Parent"},
    {21, 180, 318, 0, 255, 3, {12, 1, 22, 22}, "Friend"},
    {22, 430, 142, 0, 100, 3, {0, 15, 5, 5}, "Level"},
    {24, 430, 164, 0, 999, 3, {14, 16, 6, 6}, "HP"},
    {25, 430, 186, 0, 999, 3, {15, 17, 7, 6}, "MaxHP"},
    {26, 430, 208, 0, 999, 3, {16, 18, 8, 7}, "Attack"},
    {27, 430, 230, 0, 999, 3, {17, 19, 9, 8}, "Defense"},
    {28, 430, 252, 0, 999, 3, {18, 20, 10, 10}, "Quick"},
    {29, 430, 274, 0, 999, 3, {19, 21, 11, 11}, "Sp.Atk"},
    {30, 430, 296, 0, 999, 3, {20, 22, 12, 12}, "Sp.Def"},
    {16, 430, 318, 0, 65535, 4, {21, 0, 13, 13}, "RANDOM"},
};

namespace {

constexpr DebugToolFrame kFrame = {
    GAME_TAG('Z', 'T', 'E', 'D'), 0x10000, 1, 0, 2, 0, 2, 3, {6, 8, 65}, {}, 30, 1, 0};
constexpr std::int32_t kFadeFrames = 16;
constexpr std::uint32_t kBarFill = 0xFFC7FFC1u;
constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kBoxKind = 0x21;
constexpr std::int32_t kVisible = 10;
constexpr std::int32_t kLastSpecies = 251;
constexpr std::int32_t kLastFirstSpecies = 151;
constexpr std::int32_t kLastFirstMove = 165;
// The clock advances once per pass of the main loop, so it keeps time at thirty passes a second.
constexpr std::int32_t kSubSeconds = 30;
constexpr std::uint8_t kWindowTop[3] = {40, 40, 120};
constexpr std::uint8_t kWindowBottom[3] = {10, 10, 60};

// These values must match the first column of kCartMonEditorRows. The moves (5 to 8) and the stats
// (25 to 30) have to stay consecutive, because subtracting the first of the run gives the array
// index.
enum Kind : std::uint16_t {
    kExit = 0,
    kLoad = 1,
    kSave = 2,
    kSpecies = 3,
    kItem = 4,
    kMove1 = 5,
    kMove4 = 8,
    kRecordId = 9,
    kDvWord = 16,
    kFriendship = 21,
    kLevel = 22,
    kHp = 24,
    kMaxHp = 25,
    kSpecialDefence = 30,
    kNickname = 31,
    kTrainerName = 32,
    kCartridgeId = 33,
};

bool IsMove(std::int32_t kind) {
    return kind >= kMove1 && kind <= kMove4;
}

bool IsStat(std::int32_t kind) {
    return kind >= kMaxHp && kind <= kSpecialDefence;
}

bool FirstGeneration(const CartMonEditorState& e) {
    return Cartlink_IsGen1Game(e.port) != 0;
}

const CartMonEditorRow& RowOf(const CartMonEditorState& e) {
    return kCartMonEditorRows[e.row];
}

// Source 0 is the party and source n is box n - 1. The source is not checked here, so callers must
// pass one in range.
MonRecord* Records(CartMonEditorState& e, std::int32_t source) {
    return source == 0 ? e.party : e.boxes[source - 1].records;
}

// An index past the end falls back to the first record, and an empty source leaves current null,
// which the editing and drawing code tests before touching a record.
void PointAtRecord(CartMonEditorState& e) {
    e.count = e.source == 0 ? e.partyCount : e.boxes[e.source - 1].count;
    if (e.recordIndex >= e.count) {
        e.recordIndex = 0;
    }
    e.current = e.count > 0 ? &Records(e, e.source)[e.recordIndex] : nullptr;
}

// Gives null for an empty field and for one with no terminator inside its bounds, so the drawing
// code never runs off the end of a field.
template <std::size_t N>
const char* Text(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr && field[0] != 0 ? field : nullptr;
}

// A format is handed out only if it is accepted for the argument kinds listed, such as "si" for a
// string and an integer. Otherwise the caller gets null and prints nothing.
template <std::size_t N>
const char* Format(const char (&field)[N], const char* kinds) {
    const char* format = Text(field);
    return format != nullptr && Game::FormatTakes(format, kinds) ? format : nullptr;
}

// A 12-byte game text of a record, copied zero-ended.
void CopyName(std::uint8_t (&to)[CART_MON_EDITOR_TEXT], const char* from) {
    // Clearing first and copying one byte less than the field keeps the last byte zero, so a
    // longer name is cut instead of left without an end.
    std::memset(to, 0, sizeof to);
    if (from != nullptr) {
        std::strncpy(reinterpret_cast<char*>(to), from, sizeof to - 1);
    }
}

std::int32_t TextLength(const CartMonEditorPopup& p) {
    return static_cast<std::int32_t>(strnlen(p.text, CART_MON_EDITOR_TEXT));
}

// Species, level, experience or DV word must be in the record before this call, as the stats are
// worked out from it. HP is refilled to the new maximum, which overwrites an HP value entered
// earlier.
void Refit(MonRecord& mon) {
    Mon_RecalcLevelAndStats(&mon);
    mon.hp = mon.maxHp;
}

// The value a popup opens with; -1 for rows that have none.
std::int32_t ValueOf(const CartMonEditorState& e, std::int32_t kind) {
    // The source and the cartridge's trainer ID do not belong to a record, so they come before the
    // null test and can be opened with an empty party.
    if (kind == kLoad) {
        return e.source;
    }
    if (kind == kCartridgeId) {
        return e.trainerId;
    }
    const MonRecord* m = e.current;
    if (m == nullptr) {
        return -1;
    }
    if (IsMove(kind)) {
        // Lists work in positions, not ids: this turns the id into a position, and
        // CartMonEditor_Apply turns the chosen position back.
        return ListOrder_GetMovePosition(m->moves[kind - kMove1]);
    }
    if (IsStat(kind)) {
        // Maximum HP has its own field, so Attack (26) is stats[0] and Sp.Def (30) is stats[4].
        return kind == kMaxHp ? m->maxHp : m->stats[kind - kMaxHp - 1];
    }
    switch (kind) {
    case kSpecies:
        return ListOrder_GetSpeciesPosition(m->species);
    case kItem:
        return ListOrder_GetItemPosition(m->heldItem);
    case kRecordId:
        return m->trainerId;
    case kDvWord:
        return m->dvWord;
    case kFriendship:
        return m->friendship;
    case kLevel:
        return m->level;
    case kHp:
        return m->hp;
    default:
        return -1;
    }
}

// Moves take the default of 251. These ends have to agree with the maximum column of the rows,
// because Apply clamps to that column and would otherwise swap a visible choice for another.
std::int32_t ListLast(std::int32_t kind) {
    switch (kind) {
    case kLoad:
        return CART_MON_EDITOR_BOXES;
    case kSpecies:
        return 253;
    case kItem:
        return 255;
    default:
        return kLastSpecies;
    }
}

// Splits the value with the lowest digit first: level 57 in a three-character row becomes 7, 5, 0
// with top = 2. The cursor starts on the units. The value must not be negative, which Browse
// checks.
void OpenDigits(CartMonEditorState& e, std::int32_t state, std::int32_t value) {
    const CartMonEditorRow& row = RowOf(e);
    CartMonEditorPopup& p = e.popup;
    p = CartMonEditorPopup{};
    const std::int32_t base = state == CART_MON_HEX ? 16 : 10;
    // The row's size is capped by the digit array, so a wider row in the table cannot write past
    // it.
    const std::int32_t digits =
        row.size > sizeof p.digits ? static_cast<std::int32_t>(sizeof p.digits) : row.size;
    p.x = row.x;
    p.y = row.y;
    p.width = static_cast<std::uint16_t>(20 * digits);
    p.height = 20;
    p.top = static_cast<std::int16_t>(digits - 1);
    for (std::int32_t i = 0; i < digits; ++i) {
        p.digits[i] = static_cast<std::uint8_t>(value % base);
        value /= base;
    }
    p.cursor = 0;
    e.editState = state;
}

// Opens with the current choice about halfway down the window. In a list ending at 251, position
// 100 gives top = 95, position 250 is pulled back to 242 so that the last page is full, and
// position 2 gives -3, which becomes 0. The same lower limit serves a list shorter than the
// window.
void OpenList(CartMonEditorState& e, std::int32_t value) {
    const CartMonEditorRow& row = RowOf(e);
    CartMonEditorPopup& p = e.popup;
    p = CartMonEditorPopup{};
    p.x = row.x;
    p.y = row.y;
    p.width = static_cast<std::uint16_t>(20 * row.size);
    p.height = 20 * kVisible;
    p.last = static_cast<std::int16_t>(ListLast(row.kind));
    p.cursor = static_cast<std::int16_t>(value > p.last ? p.last : value);
    const std::int32_t top = p.cursor - kVisible / 2;
    p.top = static_cast<std::int16_t>(top > p.last - (kVisible - 1) ? p.last - (kVisible - 1) : top);
    if (p.top < 0) {
        p.top = 0;
    }
    e.editState = CART_MON_LIST;
}

// Needs a current record, which Browse makes sure of. Here cursor and top are the column and row
// on the key grid, and insert is the place in the text; the three start at 0, so typing begins in
// front of the old name.
void OpenText(CartMonEditorState& e) {
    const CartMonEditorRow& row = RowOf(e);
    CartMonEditorPopup& p = e.popup;
    p = CartMonEditorPopup{};
    p.x = 230;
    p.y = 150;
    p.width = 180;
    p.height = 170;
    const std::uint8_t* name = row.kind == kNickname ? e.current->nickname : e.current->trainerName;
    std::memcpy(p.text, name, CART_MON_EDITOR_TEXT);
    // The buffer has one byte more than the record's name, so a name that fills its field still
    // ends.
    p.text[CART_MON_EDITOR_TEXT] = 0;
    const std::uint16_t capacity = gCartMonEditorData.textCapacity[e.row];
    // The capacity counts the terminator: a row with 11 takes ten characters.
    p.capacity = capacity > CART_MON_EDITOR_TEXT ? CART_MON_EDITOR_TEXT : capacity;
    e.editState = CART_MON_TEXT;
}

// Takes one kind of input per frame, A before B before the D-pad before the C buttons.
void Browse(CartMonEditorState& e, const PadState* pad, std::uint16_t dpad) {
    const CartMonEditorRow& row = RowOf(e);
    if ((pad->pressed & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(2);
        const std::int32_t kind = row.kind;
        if (kind == kExit) {
            e.leaving = 1;
        } else if (kind == kSave) {
            if (CartMonEditor_Save(&e) == 0) {
                // A failed save is reported by this cue alone; the editor stays open with the
                // edits still in memory.
                Sound_PlayCue(5);
            }
        } else if (kind == kNickname || kind == kTrainerName) {
            if (e.current != nullptr) {
                OpenText(e);
            }
        } else if (const std::int32_t value = ValueOf(e, kind); value >= 0) {
            if (kind == kLoad || kind == kSpecies || kind == kItem || IsMove(kind)) {
                OpenList(e, value);
            } else {
                OpenDigits(e, kind == kDvWord ? CART_MON_HEX : CART_MON_DECIMAL, value);
            }
        }
        return;
    }
    if ((pad->pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(3);
        // B moves the cursor to the EXIT row; leaving still takes a press of A there.
        e.row = 0;
        return;
    }
    static constexpr std::uint16_t kDirections[4] = {PAD_BUTTON_D_UP, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT,
                                                     PAD_BUTTON_D_RIGHT};
    for (std::int32_t i = 0; i < 4; ++i) {
        if ((dpad & kDirections[i]) != 0) {
            Sound_PlayCue(1);
            // Diagonals resolve to the first direction in the table above, and a neighbour outside
            // the table falls back to row 0.
            e.row = row.neighbours[i] < CART_MON_EDITOR_ROWS ? row.neighbours[i] : 0;
            return;
        }
    }
    // With no records or one, last is 0 and the C buttons stay on index 0; otherwise they wrap at
    // both ends.
    const std::int32_t last = e.count > 1 ? e.count - 1 : 0;
    if ((pad->pressed & PAD_BUTTON_C_UP) != 0) {
        Sound_PlayCue(1);
        e.recordIndex = e.recordIndex <= 0 ? last : e.recordIndex - 1;
    } else if ((pad->pressed & PAD_BUTTON_C_DOWN) != 0) {
        Sound_PlayCue(1);
        e.recordIndex = e.recordIndex >= last ? 0 : e.recordIndex + 1;
    }
    PointAtRecord(e);
}

void Digits(CartMonEditorState& e, std::uint16_t dpad, std::int32_t base) {
    CartMonEditorPopup& p = e.popup;
    if (dpad == 0) {
        return;
    }
    Sound_PlayCue(1);
    std::uint8_t& d = p.digits[p.cursor];
    if ((dpad & PAD_BUTTON_D_RIGHT) != 0) {
        // Right lowers the cursor because digit 0 is the units, drawn at the right end.
        p.cursor = static_cast<std::int16_t>(p.cursor > 0 ? p.cursor - 1 : 0);
    } else if ((dpad & PAD_BUTTON_D_LEFT) != 0) {
        p.cursor = static_cast<std::int16_t>(p.cursor < p.top ? p.cursor + 1 : p.top);
    } else if ((dpad & PAD_BUTTON_D_UP) != 0) {
        // A digit wraps on its own without a carry: 9 goes up to 0 and its neighbour stays as it
        // was.
        d = static_cast<std::uint8_t>((d + 1) % base);
    } else if ((dpad & PAD_BUTTON_D_DOWN) != 0) {
        // Adding the base first keeps the sum from going below zero: 0 goes down to (0 + 10 - 1) %
        // 10 = 9.
        d = static_cast<std::uint8_t>((d + base - 1) % base);
    }
}

// Undoes the split in OpenDigits from the highest digit down: 0, 5, 7 builds up as 0, 5, 57. The
// result can exceed the row's maximum, and CartMonEditor_Apply clamps it.
std::int32_t Compose(const CartMonEditorPopup& p, std::int32_t base) {
    std::int32_t value = 0;
    for (std::int32_t i = p.top; i >= 0; --i) {
        value = value * base + p.digits[i];
    }
    return value;
}

void List(CartMonEditorState& e, std::uint16_t dpad) {
    CartMonEditorPopup& p = e.popup;
    if (dpad == 0) {
        return;
    }
    Sound_PlayCue(1);
    const std::int32_t lastTop = p.last - (kVisible - 1) > 0 ? p.last - (kVisible - 1) : 0;
    std::int32_t sel = p.cursor;
    std::int32_t top = p.top;
    if ((dpad & PAD_BUTTON_D_DOWN) != 0) {
        sel = sel < p.last ? sel + 1 : sel;
    } else if ((dpad & PAD_BUTTON_D_UP) != 0) {
        sel = sel > 0 ? sel - 1 : 0;
    } else if ((dpad & PAD_BUTTON_D_RIGHT) != 0) {
        // Paging moves selection and window together, so the bar keeps its place: from 100 with
        // top 95 it goes to 110 with top 105. Near the end both stop, and 248 with top 242 becomes
        // 251 with top still 242.
        sel = sel + kVisible > p.last ? p.last : sel + kVisible;
        top = top + kVisible > lastTop ? lastTop : top + kVisible;
    } else if ((dpad & PAD_BUTTON_D_LEFT) != 0) {
        sel = sel - kVisible < 0 ? 0 : sel - kVisible;
        top = top - kVisible < 0 ? 0 : top - kVisible;
    }
    // The window follows the selection.
    if (sel < top) {
        top = sel;
    } else if (sel > top + kVisible - 1) {
        top = sel - (kVisible - 1);
    }
    p.cursor = static_cast<std::int16_t>(sel);
    p.top = static_cast<std::int16_t>(top);
}

// The D-pad moves over the key grid and wraps at its edges, while the C buttons work on the text
// itself. The key under the cursor is read after the move, so a direction and A in one frame type
// the new key.
void TextInput(CartMonEditorState& e, const PadState* pad, std::uint16_t dpad) {
    CartMonEditorPopup& p = e.popup;
    std::int32_t length = TextLength(p);
    if (dpad != 0) {
        Sound_PlayCue(1);
        std::int32_t column = p.cursor;
        std::int32_t row = p.top;
        if ((dpad & PAD_BUTTON_D_RIGHT) != 0) {
            column = column == CART_MON_KEY_COLUMNS - 1 ? 0 : column + 1;
        } else if ((dpad & PAD_BUTTON_D_LEFT) != 0) {
            column = column == 0 ? CART_MON_KEY_COLUMNS - 1 : column - 1;
        } else if ((dpad & PAD_BUTTON_D_DOWN) != 0) {
            row = row == CART_MON_KEY_ROWS - 1 ? 0 : row + 1;
        } else if ((dpad & PAD_BUTTON_D_UP) != 0) {
            row = row == 0 ? CART_MON_KEY_ROWS - 1 : row - 1;
        }
        p.cursor = static_cast<std::int16_t>(column);
        p.top = static_cast<std::int16_t>(row);
    }
    const std::uint16_t pressed = pad->pressed;
    if ((pressed & PAD_BUTTON_START) != 0) {
        // Start jumps to the last key of the grid without pressing it.
        p.cursor = CART_MON_KEY_COLUMNS - 1;
        p.top = CART_MON_KEY_ROWS - 1;
    } else if ((pressed & PAD_BUTTON_C_UP) != 0) {
        std::memset(p.text, 0, sizeof p.text);
        p.insert = 0;
    } else if ((pressed & PAD_BUTTON_C_DOWN) != 0) {
        p.insert = static_cast<std::int16_t>(p.insert > 0 ? p.insert - 1 : 0);
    } else if ((pressed & PAD_BUTTON_C_LEFT) != 0) {
        if (p.insert > 0) {
            // Deletes the character before the insertion point. In "ABCD" with insert at 2, the
            // three bytes C, D and the terminator move down one, leaving "ACD" with insert at 1.
            std::memmove(p.text + p.insert - 1, p.text + p.insert,
                         static_cast<std::size_t>(length - p.insert + 1));
            --p.insert;
        }
    } else if ((pressed & PAD_BUTTON_C_RIGHT) != 0) {
        // Stops one short of the capacity, where the terminator belongs.
        const std::int32_t limit = p.capacity > 0 ? p.capacity - 1 : 0;
        if (p.insert < length && p.insert < limit) {
            ++p.insert;
        }
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(2);
        const std::uint8_t key = gCartMonEditorData.keys[p.top][p.cursor];
        if (key == CART_MON_KEY_END) {
            // The text popup opens only with a current record, so this pointer is set.
            MonRecord& m = *e.current;
            if (RowOf(e).kind == kNickname) {
                // An empty nickname is replaced by the species name; an empty trainer name is
                // stored as it is.
                CopyName(m.nickname, length > 0 ? p.text : Species_GetNameOrDefault(m.species));
            } else {
                CopyName(m.trainerName, p.text);
                // The trainer name is held in two forms, and both have to be renewed together or
                // the record would carry two different names.
                Cartlink_EncodeTrainerName(m.handheldTrainerName, p.text);
            }
            e.editState = CART_MON_BROWSE;
        } else if (length < p.capacity - 1) {
            // Opens a gap for the new character and carries the terminator along: "ACD" with
            // insert at 1 and the key B becomes "ABCD" with insert at 2. The length test above
            // leaves room for that extra byte.
            std::memmove(p.text + p.insert + 1, p.text + p.insert,
                         static_cast<std::size_t>(length - p.insert + 1));
            p.text[p.insert++] = static_cast<char>(key);
        }
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(3);
        // The typed text lives only in the popup, so leaving this way keeps the record's old name.
        e.editState = CART_MON_BROWSE;
    }
}

void DrawText(std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text != nullptr) {
        Text_DrawAligned(x, y, align, text);
    }
}

void DrawNumber(std::int32_t x, std::int32_t y, const char* format, std::int32_t value) {
    if (format != nullptr) {
        Text_Print(x, y, format, static_cast<int>(value));
    }
}

// White means the species can learn the move by its present level, yellow only by level 100, and
// red not even then. This is a hint: Apply stores a red move too, and refuses only those greyed
// out for the cartridge's generation.
void SetMoveColour(std::int32_t species, std::int32_t move, std::int32_t level, bool greyed) {
    if (greyed) {
        Text_SetColor(100, 100, 100, 255);
    } else if (Species_CanLearnMoveAny(species, move, level) != 0) {
        Text_SetColor(255, 255, 255, 255);
    } else if (Species_CanLearnMoveAny(species, move, 100) != 0) {
        Text_SetColor(255, 255, 100, 255);
    } else {
        Text_SetColor(255, 100, 100, 255);
    }
}

void DrawRowValue(const CartMonEditorState& e, const CartMonEditorRow& row) {
    const CartMonEditorData& d = gCartMonEditorData;
    const std::int32_t kind = row.kind;
    if (kind == kCartridgeId) {
        DrawNumber(row.x, row.y, Format(d.numberFormat, "i"), e.trainerId);
        return;
    }
    const MonRecord* m = e.current;
    if (m == nullptr) {
        return;
    }
    if (kind == kSpecies && m->species != 0) {
        DrawText(row.x, row.y, 0, Species_GetNameOrDefault(m->species));
        const std::int32_t status = Mon_GetStatusClass(m->status);
        if (status == 1 || status == 2) {
            DrawText(row.x + 100, row.y, 0, Text(d.statusMarks[status - 1]));
        }
    } else if (kind == kItem && m->heldItem != 0) {
        DrawText(row.x, row.y, 0, Item_GetName(m->heldItem));
    } else if (IsMove(kind)) {
        const std::int32_t move = m->moves[kind - kMove1];
        if (move != 0) {
            SetMoveColour(m->species, move, m->level, false);
            DrawText(row.x, row.y, 0, Move_GetName(move));
        }
    } else if (kind == kNickname || kind == kTrainerName) {
        // One byte longer than the record's field, so a name without a terminator of its own can
        // be drawn.
        char name[CART_MON_EDITOR_TEXT + 1] = {};
        std::memcpy(name, kind == kNickname ? m->nickname : m->trainerName, CART_MON_EDITOR_TEXT);
        DrawText(row.x, row.y, 0, name);
    } else if (const std::int32_t value = ValueOf(e, kind); value >= 0 && kind != kSpecies && kind != kItem) {
        DrawNumber(row.x, row.y, kind == kDvWord ? Format(d.hexFormat, "i") : Format(d.numberFormat, "i"),
                   value);
    }
}

void DrawListEntry(const CartMonEditorState& e, std::int32_t kind, std::int32_t position, std::int32_t x,
                   std::int32_t y) {
    const CartMonEditorData& d = gCartMonEditorData;
    if (kind == kLoad) {
        // Position 0 is the party in this list, so a box name sits one index lower; in the other
        // lists position 0 is the empty choice.
        DrawText(x, y, 0, position == 0 ? Text(d.partyText) : Text(e.boxes[position - 1].name));
        return;
    }
    if (position == 0) {
        DrawText(x + 80, y, 0, Text(d.emptyChoice));
        return;
    }
    const bool first = FirstGeneration(e);
    std::int32_t id = 0;
    const char* name = nullptr;
    if (kind == kSpecies) {
        id = ListOrder_GetSpeciesAt(position);
        name = Species_GetNameOrDefault(id);
        if (first && id > kLastFirstSpecies) {
            // Grey marks species that Apply will refuse for this cartridge. The colour holds for
            // the number and the name, and DrawPopup goes back to white before the next entry.
            Text_SetColor(100, 100, 100, 255);
        }
    } else if (kind == kItem) {
        id = ListOrder_GetItemAt(position);
        name = Item_GetName(id);
    } else {
        id = ListOrder_GetMoveAt(position);
        name = Move_GetName(id);
        const MonRecord* m = e.current;
        SetMoveColour(m != nullptr ? m->species : 0, id, m != nullptr ? m->level : 0,
                      first && id > kLastFirstMove);
    }
    if (const char* format = Format(d.listIdFormat, "i")) {
        // Number and name share one anchor at x + 80: the number is aligned to end there and the
        // name to start there.
        Text_PrintAligned(x + 80, y, 2, format, static_cast<int>(id));
    }
    DrawText(x + 80, y, 0, name);
}

void DrawPopup(const CartMonEditorState& e) {
    const CartMonEditorPopup& p = e.popup;
    if (e.editState == CART_MON_TEXT) {
        Window_Draw(p.x - 40, p.y - 10, p.width + 30, p.height + 20, kWindowTop, kWindowBottom);
    } else {
        Window_Draw(p.x - 10, p.y - 10, p.width + 20, p.height + 20, kWindowTop, kWindowBottom);
    }
    Text_Begin();
    Text_SetFont(4, 0);
    Text_SetColor(255, 255, 255, 255);
    if (e.editState == CART_MON_DECIMAL || e.editState == CART_MON_HEX) {
        for (std::int32_t k = 0; k <= p.top; ++k) {
            // Digits are stored lowest first and drawn highest first, hence the reversed index.
            const std::uint8_t digit = p.digits[p.top - k];
            // Hex digits from 10 up become letters, so 12 gives 'C'.
            const char text[2] = {static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10), 0};
            Text_DrawAligned(p.x + 20 * k, p.y, 0, text);
        }
        Text_End();
        // The units sit furthest right: with top = 2 and the cursor on 0, the bar lies 40 pixels
        // in, under the third digit.
        DebugTool_FillBar(p.x + 20 * (p.top - p.cursor), p.y + 18, 20, 2, kBarFill);
    } else if (e.editState == CART_MON_LIST) {
        // The second test ends a list that is shorter than the window.
        for (std::int32_t i = 0; i < kVisible && p.top + i <= p.last; ++i) {
            Text_SetColor(255, 255, 255, 255);
            DrawListEntry(e, RowOf(e).kind, p.top + i, p.x, p.y + 20 * i);
        }
        Text_End();
        DebugTool_FillBar(p.x, p.y + 20 * (p.cursor - p.top) + 16, p.width, 2, kBarFill);
    } else {
        for (std::int32_t i = 0; i < TextLength(p); ++i) {
            Text_DrawGlyphAt(p.x + 11 * i, p.y, static_cast<std::uint8_t>(p.text[i]));
        }
        for (std::int32_t r = 0; r < CART_MON_KEY_ROWS; ++r) {
            for (std::int32_t c = 0; c < CART_MON_KEY_COLUMNS; ++c) {
                // Keys are 12 pixels apart with 5 more after each block of five columns: column 7
                // lands at 84 + 5 - 30 = 59 from the popup's x. The cursor bar below repeats this
                // sum, so both must change together.
                Text_DrawGlyphAt(p.x + 12 * c + 5 * (c / 5) - 30, p.y + 30 + 20 * r,
                                 gCartMonEditorData.keys[r][c]);
            }
        }
        Text_End();
        DebugTool_FillBar(p.x + 11 * p.insert, p.y + 18, 10, 2, kBarFill);
        DebugTool_FillBar(p.x + 12 * p.cursor + 5 * (p.cursor / 5) - 30, p.y + 30 + 20 * p.top + 18, 8, 2,
                          kBarFill);
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gCartMonEditorFragment = {CART_MON_EDITOR_ROM_START, CART_MON_EDITOR_CONSOLE_BASE,
                                                      CartMonEditor_Main, CART_MON_EDITOR_NAME,
                                                      CART_MON_EDITOR_ROM_END};

uint32_t CartMonEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    // Without a cartridge in port 1 the tool leaves before it takes anything.
    if ((DebugTools_Cartlink()->presentMask() & 1u) == 0) {
        return 0;
    }
    CartMonEditorState& e = gCartMonEditor;
    GameScreen* screen = DebugTool_Open(&kFrame);
    if (screen == nullptr) {
        // The closing call is made on this path as well, although no screen came back.
        DebugTool_Close(&kFrame);
        return 0;
    }
    CartMonEditor_Init(&e);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    while (e.leaving == 0) {
        Pad_Update();
        CartMonEditor_TickClock(&e);
        CartMonEditor_Draw(&e);
        // Input comes after drawing, so a change shows in the next frame. Setting leaving does not
        // cut the frame short; the loop ends at its next test.
        CartMonEditor_HandleInput(&e, PadStatePtrs[0], Pad_GetRepeatedDpad());
        Screen_EndFrame();
    }
    Screen_Close();
    DebugTool_Close(&kFrame);
    return 0;
}

void CartMonEditor_Init(CartMonEditorState* editor) {
    CartMonEditorState& e = *editor;
    e = CartMonEditorState{};
    // Uses a kind as a row position, which works because LOAD is number 1 in both.
    e.row = kLoad;
    Pad_SetRepeatSource(PadStatePtrs[0]);
    Cartlink_LoadAllScanSpecies(e.port);
    // A non-zero answer means the time could not be read, and the clock then starts from zero
    // instead of from partly filled fields.
    if (Cartlink_GetGameTime(e.port, &e.clock.day, &e.clock.hour, &e.clock.minute, &e.clock.second) != 0) {
        e.clock = {};
    }
    // Only the party is read here; a box is read when it is chosen through LOAD.
    CartMonEditor_Load(&e, 0);
    for (std::int32_t box = 0; box < CART_MON_EDITOR_BOXES; ++box) {
        Cartlink_GetBoxName(e.port, box, e.boxes[box].name);
        // Forces an end on the name, since Text would otherwise reject one that fills its field.
        e.boxes[box].name[sizeof e.boxes[box].name - 1] = 0;
    }
    e.trainerId = static_cast<std::uint16_t>(Cartlink_GetTrainerId(e.port));
}

// Replaces the working copy with what the stream delivers, so choosing a source again drops its
// unsaved edits. A source that cannot be opened still becomes the current one, with no records and
// its loaded flag clear.
int32_t CartMonEditor_Load(CartMonEditorState* editor, int32_t source) {
    CartMonEditorState& e = *editor;
    if (source < 0 || source > CART_MON_EDITOR_BOXES) {
        return 0;
    }
    const std::int32_t capacity = source == 0 ? CART_MON_EDITOR_PARTY : CART_MON_EDITOR_BOX_SIZE;
    MonRecord* records = Records(e, source);
    // Cleared before reading, so a short or failed read leaves no records of an earlier load
    // behind.
    std::memset(records, 0, sizeof(MonRecord) * static_cast<std::size_t>(capacity));
    RecordStream* stream = source == 0 ? RecordStream_Open(kPartyKind, e.port, 0, RECORD_STREAM_READ)
                                       : RecordStream_Open(kBoxKind, e.port, source - 1, RECORD_STREAM_READ);
    std::int32_t count = 0;
    if (stream != nullptr) {
        count = RecordStream_Read(records, capacity, stream);
        // The count is used as an array bound later, so a negative answer becomes 0 and one above
        // the capacity is cut to it.
        count = count < 0 ? 0 : count > capacity ? capacity : count;
        RecordStream_Close(stream);
    }
    e.loaded[source] = stream != nullptr ? 1 : 0;
    if (source == 0) {
        e.partyCount = static_cast<std::uint8_t>(count);
    } else {
        e.boxes[source - 1].count = static_cast<std::uint8_t>(count);
    }
    e.source = source;
    e.recordIndex = 0;
    PointAtRecord(e);
    return e.loaded[source];
}

// Writes only the source on view. Edits left in another source do not reach the cartridge, because
// going back to it through LOAD reads it afresh; save before switching.
int32_t CartMonEditor_Save(CartMonEditorState* editor) {
    CartMonEditorState& e = *editor;
    // A source whose records could not be read would replace the cartridge's with nothing.
    if (e.loaded[e.source] == 0) {
        return 0;
    }
    Cartlink_SetTrainerId(e.port, e.trainerId);
    RecordStream* stream = e.source == 0
                               ? RecordStream_Open(kPartyKind, e.port, 0, RECORD_STREAM_REWRITE)
                               : RecordStream_Open(kBoxKind, e.port, e.source - 1, RECORD_STREAM_REWRITE);
    if (stream == nullptr) {
        return 0;
    }
    const bool all = RecordStream_Write(Records(e, e.source), e.count, stream) == e.count;
    const bool stored = (e.source == 0 ? Cartlink_StoreMainData(e.port) : Cartlink_StoreBoxes(e.port)) != 0;
    RecordStream_Close(stream);
    // Success takes both a full count of records written and a successful store.
    return all && stored ? 1 : 0;
}

// Browse and TextInput handle A and B themselves and return at once; the list and digit popups
// share the accept and cancel code at the end. A direction pressed together with A is applied
// first and so counts in the accepted value.
void CartMonEditor_HandleInput(CartMonEditorState* editor, const PadState* pad, uint16_t dpad) {
    CartMonEditorState& e = *editor;
    switch (e.editState) {
    case CART_MON_BROWSE:
        Browse(e, pad, dpad);
        return;
    case CART_MON_TEXT:
        TextInput(e, pad, dpad);
        return;
    case CART_MON_LIST:
        List(e, dpad);
        break;
    default:
        Digits(e, dpad, e.editState == CART_MON_HEX ? 16 : 10);
        break;
    }
    if ((pad->pressed & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(2);
        // Kept before the reset because it decides whether the popup holds a list position,
        // decimal digits or hex digits.
        const std::int32_t state = e.editState;
        e.editState = CART_MON_BROWSE;
        CartMonEditor_Apply(&e, state == CART_MON_LIST ? e.popup.cursor
                                                       : Compose(e.popup, state == CART_MON_HEX ? 16 : 10));
    } else if ((pad->pressed & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(3);
        e.editState = CART_MON_BROWSE;
    }
}

void CartMonEditor_Apply(CartMonEditorState* editor, int32_t value) {
    CartMonEditorState& e = *editor;
    const CartMonEditorRow& row = RowOf(e);
    // Digit popups can hold more than the field takes: 999 for the level becomes 100 and 99999 for
    // an ID becomes 65535. The narrowing casts below rely on this.
    value = value < row.minimum ? row.minimum : value > row.maximum ? row.maximum : value;
    const std::int32_t kind = row.kind;
    if (kind == kLoad) {
        CartMonEditor_Load(&e, value);
        return;
    }
    if (kind == kCartridgeId) {
        e.trainerId = static_cast<std::uint16_t>(value);
        return;
    }
    if (e.current == nullptr) {
        return;
    }
    MonRecord& m = *e.current;
    const bool first = FirstGeneration(e);
    if (IsMove(kind)) {
        const std::int32_t move = ListOrder_GetMoveAt(value);
        // A move the first generation lacks is dropped without a sound or message of its own, and
        // the old move stays.
        if (!(first && move > kLastFirstMove)) {
            m.moves[kind - kMove1] = static_cast<std::uint8_t>(move);
            // PP follows the move, or the slot would keep the count of the one it replaced.
            m.pp[kind - kMove1] = Move_GetPP(move);
        }
        return;
    }
    if (IsStat(kind)) {
        const std::int32_t stat = kind - kMaxHp;
        // Special attack and special defence share the special's stat experience.
        std::uint16_t& exp = m.statExperience[stat < 4 ? stat : 4];
        exp = Mon_FindStatExpAbove(stat, m.species, static_cast<std::uint16_t>(value), m.level, m.dvWord);
        // The stat is calculated from the experience just found, not copied from the typed number,
        // so the two agree. The stored value can therefore differ from what was typed.
        const std::uint16_t result = Mon_CalcStat(stat, m.species, exp, m.level, m.dvWord);
        (stat == 0 ? m.maxHp : m.stats[stat - 1]) = result;
        return;
    }
    switch (kind) {
    case kSpecies: {
        const std::int32_t species = ListOrder_GetSpeciesAt(value);
        // The empty choice is no creature: saved, a species-0 record in the party reads back as
        // another species.
        if (species == 0 || species > kLastSpecies || (first && species > kLastFirstSpecies)) {
            return;
        }
        m.species = static_cast<std::uint8_t>(species);
        // The level is kept, so its experience is looked up again for the new species before Refit
        // works on the record.
        m.experience = Mon_ExpForLevel(species, m.level);
        Refit(m);
        // The nickname is replaced too, so one typed before the species change is lost.
        CopyName(m.nickname, Species_GetNameOrDefault(species));
        return;
    }
    case kItem:
        m.heldItem = ListOrder_GetItemAt(value);
        return;
    case kRecordId:
        m.trainerId = static_cast<std::uint16_t>(value);
        return;
    case kDvWord:
        m.dvWord = static_cast<std::uint16_t>(value);
        Refit(m);
        return;
    case kFriendship:
        m.friendship = static_cast<std::uint8_t>(value);
        return;
    case kLevel:
        m.level = static_cast<std::uint8_t>(value);
        // Level and experience are stored as a pair before Refit, so that the recalculation finds
        // them in agreement.
        m.experience = Mon_ExpForLevel(m.species, value);
        Refit(m);
        return;
    case kHp:
        // HP never goes above the maximum: 300 typed for a creature with 120 stores 120.
        m.hp = static_cast<std::uint16_t>(value < m.maxHp ? value : m.maxHp);
        return;
    default:
        return;
    }
}

// Each unit carries into the next only when it is full, so the early returns are the usual way
// out. From 23:59:59 the thirtieth tick gives 0:00:00 of the next day. This moves the editor's own
// copy of the time, read once at the start.
void CartMonEditor_TickClock(CartMonEditorState* editor) {
    auto& c = editor->clock;
    if (++c.subSecond < kSubSeconds) {
        return;
    }
    c.subSecond = 0;
    if (++c.second < 60) {
        return;
    }
    c.second = 0;
    if (++c.minute < 60) {
        return;
    }
    c.minute = 0;
    if (++c.hour < 24) {
        return;
    }
    c.hour = 0;
    // The day counter wraps from 255 to 0.
    c.day = static_cast<std::uint16_t>((c.day + 1) & 0xFF);
}

void CartMonEditor_Draw(const CartMonEditorState* editor) {
    const CartMonEditorState& e = *editor;
    const CartMonEditorData& d = gCartMonEditorData;
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 0x0089);
    Text_Begin();
    Text_SetColor(255, 255, 255, 255);
    Text_SetFont(16, 0);
    DrawText(320, 30, 1, Text(d.title));
    Text_SetFont(8, 0);
    if (const char* format = Format(d.sourceFormat, "si")) {
        const char* source = e.source == 0 ? Text(d.partyText) : Text(e.boxes[e.source - 1].name);
        // The index is shown counting from 1, and a missing source name prints as empty text
        // because the format still expects a string.
        Text_Print(100, 400, format, source != nullptr ? source : "", static_cast<int>(e.recordIndex + 1));
    }
    const std::int32_t game = DebugTools_Cartlink()->gameId(e.port);
    // An id outside the eight names draws nothing instead of reading beyond the table.
    if (game >= 0 && game < 8) {
        DrawText(100, 375, 0, Text(d.gameNames[game]));
    }
    const bool first = FirstGeneration(e);
    // First-generation cartridges have no clock, so weekday and time are left out for them.
    if (!first) {
        DrawText(100, 350, 0, Text(d.weekdays[e.clock.day % 7]));
        if (const char* format = Format(d.clockFormat, "iiii")) {
            // Doubling turns the thirty sub-second steps into sixtieths, running from 0 to 58.
            Text_Print(200, 350, format, static_cast<int>(e.clock.hour), static_cast<int>(e.clock.minute),
                       static_cast<int>(e.clock.second), static_cast<int>(e.clock.subSecond * 2));
        }
    }
    for (std::int32_t r = 0; r < CART_MON_EDITOR_ROWS; ++r) {
        const CartMonEditorRow& row = kCartMonEditorRows[r];
        DebugTool_SetEntryColor(r == e.row ? 1 : 0);
        if (row.kind == kExit || row.kind == kLoad || row.kind == kSave) {
            DrawText(row.x, row.y, 0, row.label);
            continue;
        }
        // Labels are aligned to end 10 pixels left of the row's x, where the value begins; the
        // three command rows have no value and start at x itself.
        DrawText(row.x - 10, row.y, 2, row.label);
        DrawRowValue(e, row);
    }
    Text_End();
    // Drawn last so that it covers the rows, and after Text_End because the popup begins a text
    // run of its own.
    if (e.editState != CART_MON_BROWSE) {
        DrawPopup(e);
    }
}

} // extern "C"
