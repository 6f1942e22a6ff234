// The registered-team editor: its frame and loop, the ten team areas of a mode with their load and
// compacted save, the browsing and the four popups (digits, hexadecimal digits, kana keyboard,
// lists), what each field shows and what a confirmed value does to the creature.

#include "game/fragments/registered_team_editor/RegisteredEditor.h"

#include "game/audio/SoundCues.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleRules.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs a full-screen editor over the saved teams of one mode. Teams are copied from the save into
// gRegisteredEditor, edited there, and written back only from the save row. Each frame reads the
// pad, hands it to the browsing or the popup handler, wraps the selection and draws. A confirmed
// popup goes through ConfirmPopup to one of the Apply functions, which change the current creature
// or team in place and recalculate what depends on it. Names may fill their storage without a zero
// byte, so they are read through FieldLength or Terminated.
RegisteredEditorState gRegisteredEditor;
// The 16-bit fields of these rows can be in the other byte order at first, so
// RegisteredEditor_Main runs RegisteredEditor_FixRowOrder before anything else reads them.
RegisteredEditorRow gRegisteredEditorRows[REGISTERED_EDITOR_ROWS];
uint8_t gRegisteredEditorWindowColors[2][3];

namespace {

constexpr DebugToolFrame kFrame = {GAME_TAG('R', 'P', 'M', 'E'), 0x10000, 1,  0, 2, 0, 2, 263,
                                   {6, 8, 65, 15, 42},           {},      30, 0, -1};
constexpr std::int32_t kModeNameGroup = 15;
constexpr std::int32_t kDefaultNameGroup = 42;
constexpr std::int32_t kDefaultNameMessage = 86;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueChoose = 2;
constexpr std::int32_t kCueLeave = 3;
// An index into gRegisteredEditorRows, not a field kind: B puts the cursor on this row, so it has
// to follow if the table's rows are reordered.
constexpr std::int32_t kSaveRow = 2;
// Where the first member's entry begins in a team slot. Loading and saving both count from here,
// so the two stay in step.
constexpr std::int32_t kEntryOffset = 16;
static_assert(sizeof(SaveMonEntry) == REGISTERED_EDITOR_ENTRY_BYTES, "a kept member is one save entry");
// Below 0x100, so it would otherwise be typed as a one-byte character; RegisteredEditor_TypeKey
// tests for it before anything else.
constexpr std::uint16_t kEndKey = 0x5E;
// Both marks are caught before insertion. Stored as two bytes they would begin with 0x21, which
// IsLead does not take for a lead byte, and the text would be walked as two separate characters.
constexpr std::uint16_t kVoicedMark = 0x212B;
constexpr std::uint16_t kSemiVoicedMark = 0x212C;
// Eight hexadecimal digits fill 32 bits exactly and eight decimal ones reach 99999999, so the sum
// in ConfirmPopup cannot overflow a uint32_t.
constexpr std::int32_t kMaxDigits = 8;
constexpr std::int32_t kTextX = 230;
constexpr std::int32_t kTextY = 150;
constexpr std::uint16_t kDpad = PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN | PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT;
// The order is a priority: OneDirection takes the first match, so up together with right counts as
// up.
constexpr std::uint16_t kDirections[4] = {PAD_BUTTON_D_UP, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT,
                                          PAD_BUTTON_D_RIGHT};
constexpr std::uint32_t kBarFill = 0xFFC7FFC1u;

// A text field of the records: at most its size in bytes, not always ended by a zero byte.
std::size_t FieldLength(const void* text, std::size_t size) {
    const auto* end = static_cast<const char*>(std::memchr(text, 0, size));
    return end != nullptr ? static_cast<std::size_t>(end - static_cast<const char*>(text)) : size;
}

// Zeroing first means a shorter text leaves nothing of the old one behind. A text as long as the
// field or longer is cut and leaves no terminator, which is why readers must not treat the field
// as a C string.
void CopyField(void* to, std::size_t toSize, const char* text) {
    std::memset(to, 0, toSize);
    std::memcpy(to, text, std::min(std::strlen(text), toSize));
}

// The field's text as a terminated string.
void Terminated(char* out, const void* field, std::size_t size) {
    // The buffer needs size + 1 bytes: a field without a zero byte is copied whole and the
    // terminator lands at out[size].
    const std::size_t n = FieldLength(field, size);
    std::memcpy(out, field, n);
    out[n] = 0;
}

// Never yields null, because CopyField runs strlen on the result; a missing message becomes an
// empty name.
const char* DefaultName() {
    const char* name = Message_Get(kDefaultNameGroup, kDefaultNameMessage);
    return name != nullptr ? name : "";
}

// Rows of the table are read only through here: a row out of range is the leave row's neighbour.
const RegisteredEditorRow& Row(std::int32_t row) {
    return gRegisteredEditorRows[std::clamp(row, 0, REGISTERED_EDITOR_ROWS - 1)];
}

// A field number outside the known kinds counts as REGISTERED_FIELD_NOTHING, and the drawing loop
// then leaves that row out.
std::int32_t FieldOf(const RegisteredEditorRow& row) {
    return row.field < REGISTERED_FIELD_KINDS ? static_cast<std::int32_t>(row.field)
                                              : std::int32_t{REGISTERED_FIELD_NOTHING};
}

// The range takes in whatever the header numbers between the DV field and the sixth stat field, so
// a field kind inserted there becomes editable as a number too. RegisteredEditor_OpenPopup refuses
// a digit popup for the rest.
bool IsNumberField(std::int32_t f) {
    return f == REGISTERED_FIELD_SLOT || f == REGISTERED_FIELD_VALUE || f == REGISTERED_FIELD_TRAINER_ID ||
           (f >= REGISTERED_FIELD_DV && f <= REGISTERED_FIELD_MAX_HP + 5) ||
           f == REGISTERED_FIELD_FRIENDSHIP || f == REGISTERED_FIELD_ALL_STAT_EXP;
}

bool IsTextField(std::int32_t f) {
    return f == REGISTERED_FIELD_TEAM_NAME || f == REGISTERED_FIELD_NICKNAME;
}

// This check guards the default branches of ShapeOf, StartPosition and IdAt, which treat whatever
// they do not name as one of the four moves. A new kind of list needs its own case in them as well
// as a place here.
bool IsListField(std::int32_t f) {
    return f == REGISTERED_FIELD_MODE || f == REGISTERED_FIELD_MEMBER || f == REGISTERED_FIELD_SPECIES ||
           f == REGISTERED_FIELD_ITEM || (f >= REGISTERED_FIELD_MOVE1 && f <= REGISTERED_FIELD_MOVE1 + 3);
}

// Gives a reference into the state, so changes made through it need no copying back. The clamp
// keeps the index valid whatever slot holds at that moment.
RegisteredTeamArea& Area(RegisteredEditorState& s) {
    return s.areas[std::clamp(s.slot, 0, REGISTERED_EDITOR_TEAMS - 1)];
}

// After the species, level, experience or DV word changed.
void Rebuild(MonRecord& m, bool fillHp) {
    Mon_RecalcLevelAndStats(&m);
    // HP is filled only after the recalculation, so it takes the new maximum rather than the old
    // one. With false the current HP stays as it was.
    if (fillHp) {
        m.hp = m.maxHp;
    }
}

// Overwrites whatever nickname was there, so choosing another species also drops a nickname typed
// earlier.
void SetSpeciesName(MonRecord& m) {
    CopyField(m.nickname, sizeof m.nickname, Species_GetNameOrDefault(m.species));
}

// Stat kinds 0..5 in the record: max HP, then the five stats; the two specials share one stat
// experience.
std::uint16_t& StatOf(MonRecord& m, std::int32_t kind) {
    // Kind 0 lives outside the array, so kinds 1 to 5 map to stats[0] to stats[4].
    return kind == 0 ? m.maxHp : m.stats[kind - 1];
}
std::uint16_t& StatExpOf(MonRecord& m, std::int32_t kind) {
    // Kinds 4 and 5 both land on statExperience[4]; writing through either one changes the value
    // the other is calculated from.
    return m.statExperience[std::min(kind, 4)];
}

// ---- Lists -------------------------------------------------------------------------------------

struct ListShape {
    // The last valid position, not a count: 251 means positions 0 to 251.
    std::int32_t last;
    std::int32_t visible;
};

ListShape ShapeOf(std::int32_t field) {
    switch (field) {
    case REGISTERED_FIELD_MODE:
        // As many visible rows as entries, so ClampTop allows only 0 as the top and the list does
        // not scroll. The member list works the same way.
        return {REGISTERED_EDITOR_MODES - 1, REGISTERED_EDITOR_MODES};
    case REGISTERED_FIELD_MEMBER:
        return {REGISTERED_EDITOR_MEMBERS - 1, REGISTERED_EDITOR_MEMBERS};
    case REGISTERED_FIELD_SPECIES:
        return {253, 10};
    case REGISTERED_FIELD_ITEM:
        return {255, 10};
    default:
        return {251, 10};
    }
}

// A list opens on what the current creature holds, turned from an id into a place in the list
// order. The mode and member lists open on their first entry, whichever one is selected.
std::int32_t StartPosition(RegisteredEditorState& s, std::int32_t field) {
    const MonRecord& m = *RegisteredEditor_Current(&s);
    switch (field) {
    case REGISTERED_FIELD_SPECIES:
        return ListOrder_GetSpeciesPosition(m.species);
    case REGISTERED_FIELD_ITEM:
        return ListOrder_GetItemPosition(m.heldItem);
    case REGISTERED_FIELD_MODE:
    case REGISTERED_FIELD_MEMBER:
        return 0;
    default:
        return ListOrder_GetMovePosition(m.moves[field - REGISTERED_FIELD_MOVE1]);
    }
}

// Positions and ids are different numbers: a popup moves through positions, records store ids.
// Mode and member have no ids here, and DrawPopup deals with them before it gets to this call.
std::int32_t IdAt(std::int32_t field, std::int32_t position) {
    switch (field) {
    case REGISTERED_FIELD_SPECIES:
        return ListOrder_GetSpeciesAt(position);
    case REGISTERED_FIELD_ITEM:
        return ListOrder_GetItemAt(position);
    default:
        return ListOrder_GetMoveAt(position);
    }
}

// The window's top with the selection visible, not past the last page.
std::int32_t ClampTop(const RegisteredPopup& p, std::int32_t top) {
    // With last 251 and 10 visible the highest top is 242, which shows 242 to 251. The inner max
    // keeps the upper bound from dropping below 0 when a list is shorter than its window, since
    // std::clamp needs ordered bounds.
    return std::clamp(top, 0, std::max(p.last - p.visible + 1, 0));
}

// Up and down move by one entry, right and left by one page, and both ends stop instead of
// wrapping. A direction of 0 changes nothing.
void MoveList(RegisteredPopup& p, std::uint16_t direction) {
    switch (direction) {
    case PAD_BUTTON_D_DOWN:
        p.selection = std::min(p.selection + 1, p.last);
        break;
    case PAD_BUTTON_D_UP:
        p.selection = std::max(p.selection - 1, 0);
        break;
    case PAD_BUTTON_D_RIGHT:
        p.selection = std::min(p.selection + p.visible, p.last);
        // The window moves along with the selection, so the bar keeps its place on screen until a
        // limit is reached. From top 240 and selection 245 of a list ending at 251, a page right
        // gives selection 251 and top 242.
        p.top = ClampTop(p, p.top + p.visible);
        break;
    case PAD_BUTTON_D_LEFT:
        p.selection = std::max(p.selection - p.visible, 0);
        p.top = ClampTop(p, p.top - p.visible);
        break;
    default:
        break;
    }
    // Brings the window after a selection that has left it, by as little as possible: with top 0
    // and 10 visible, stepping from 9 to 10 makes the top 1.
    if (p.selection < p.top) {
        p.top = p.selection;
    } else if (p.selection >= p.top + p.visible) {
        p.top = ClampTop(p, p.selection - p.visible + 1);
    }
}

// ---- Text --------------------------------------------------------------------------------------

bool IsLead(std::uint8_t b) {
    // A byte with its high bit set starts a two-byte character. This holds only for a byte known
    // to start a character, because second bytes can have that bit too.
    return b >= 0x80;
}

// Counts bytes; CharsBefore is the one that counts characters.
std::int32_t TextLength(const RegisteredPopup& p) {
    return static_cast<std::int32_t>(FieldLength(p.text, sizeof p.text));
}

// The byte offset of the character before the offset, or -1.
std::int32_t PreviousChar(const RegisteredPopup& p, std::int32_t offset) {
    std::int32_t at = 0;
    std::int32_t previous = -1;
    // Walks from the start because a second byte can look like a lead byte, so stepping backwards
    // would be ambiguous. For the bytes A4 A2 41 and offset 3 it visits 0 and 2 and returns 2; for
    // offset 0 the loop does not run and -1 is left.
    while (at < offset) {
        previous = at;
        at += IsLead(static_cast<std::uint8_t>(p.text[at])) ? 2 : 1;
    }
    return previous;
}

std::int32_t NextChar(const RegisteredPopup& p, std::int32_t offset) {
    const std::int32_t length = TextLength(p);
    if (offset >= length) {
        return length;
    }
    // The cap matters when the last byte of the text is a lead byte without its partner: the step
    // stops at the end of the text instead of one past it.
    return std::min(offset + (IsLead(static_cast<std::uint8_t>(p.text[offset])) ? 2 : 1), length);
}

// The offset must not lie beyond the text's length. NextChar stays at the length once it gets
// there, so a larger offset would keep this loop running forever; the editing code keeps insertion
// within the text for that reason.
std::int32_t CharsBefore(const RegisteredPopup& p, std::int32_t offset) {
    std::int32_t n = 0;
    for (std::int32_t at = 0; at < offset; at = NextChar(p, at)) {
        ++n;
    }
    return n;
}

// After an insertion: at most ceil((size - 1) / 2) characters are kept.
void CutText(RegisteredPopup& p) {
    // Integer halving gives that rounded-up limit directly: sizes 10 and 11 both keep 5
    // characters. One-byte and two-byte characters count the same.
    const std::int32_t keep = p.size / 2;
    std::int32_t at = 0;
    for (std::int32_t n = 0; n < keep && at < TextLength(p); ++n) {
        at = NextChar(p, at);
    }
    // Everything behind the cut is zeroed, not just one byte, because InsertBytes counts on zeros
    // after the text. Typing in the middle of a full text therefore pushes its last character out.
    std::memset(p.text + at, 0, sizeof p.text - static_cast<std::size_t>(at));
    p.insertion = std::min(p.insertion, at);
}

void InsertBytes(RegisteredPopup& p, const std::uint8_t* bytes, std::int32_t n) {
    const std::int32_t length = TextLength(p);
    // At least one byte of the buffer stays zero, so p.text can be handed on as a C string. An
    // insertion that would use the last byte is dropped as a whole.
    if (length + n >= static_cast<std::int32_t>(sizeof p.text)) {
        return;
    }
    // Opens a gap of n bytes. The terminator is not moved along: the new end is terminated because
    // the bytes after the text are already zero, which the other edits of the buffer also
    // preserve.
    std::memmove(p.text + p.insertion + n, p.text + p.insertion,
                 static_cast<std::size_t>(length - p.insertion));
    std::memcpy(p.text + p.insertion, bytes, static_cast<std::size_t>(n));
    p.insertion += n;
    // Comes after the insertion point has advanced, so that CutText can pull it back if the cut
    // falls before it.
    CutText(p);
}

// The 40 codes the voiced mark turns into their voiced form, hiragana or katakana.
bool TakesVoicedMark(std::uint16_t code) {
    // Folds the A5 row onto the A4 row so that one set of ranges serves both; the test below then
    // rejects codes from other rows.
    const std::uint16_t c = static_cast<std::uint16_t>((code & 0x00FF) | 0xA400);
    if ((code >> 8) != 0xA4 && (code >> 8) != 0xA5) {
        return false;
    }
    // Plain and voiced forms alternate here, so the even distances from A4AB are the plain ones.
    // A4C3 breaks that rhythm, which is why the next three codes are listed singly.
    if (c >= 0xA4AB && c <= 0xA4C1) {
        return (c - 0xA4AB) % 2 == 0;
    }
    if (c == 0xA4C4 || c == 0xA4C6 || c == 0xA4C8) {
        return true;
    }
    // From A4CF the forms come in threes, plain, voiced and semi-voiced, so only every third code
    // takes the mark.
    return c >= 0xA4CF && c <= 0xA4DB && (c - 0xA4CF) % 3 == 0;
}

// Holding L or R while typing picks the voiced or semi-voiced form directly, without the mark key.
// L is tested first and wins if both are held.
std::uint16_t VoicedForm(std::uint16_t code, std::uint16_t held) {
    if ((held & PAD_BUTTON_L) != 0) {
        const bool voiced = (code >= 0xA4AB && code <= 0xA4C8) || (code >= 0xA5AB && code <= 0xA5C8) ||
                            (code >= 0xA4CF && code <= 0xA4DB) || (code >= 0xA5CF && code <= 0xA5DB);
        // The voiced form is the next code: A4AB becomes A4AC.
        return voiced ? static_cast<std::uint16_t>(code + 1) : code;
    }
    if ((held & PAD_BUTTON_R) != 0) {
        // The folded code is only for the comparison. The result is built from the original, so
        // A5CF becomes A5D1 and stays in its own row.
        const std::uint16_t c = static_cast<std::uint16_t>(code & ~0x0100u);
        return c >= 0xA4CF && c <= 0xA4DB ? static_cast<std::uint16_t>(code + 2) : code;
    }
    return code;
}

// ---- Input -------------------------------------------------------------------------------------

std::uint16_t OneDirection(std::uint16_t buttons) {
    for (const std::uint16_t d : kDirections) {
        if ((buttons & d) != 0) {
            return d;
        }
    }
    return 0;
}

// The popup's contents stay in place and are cleared by the next RegisteredEditor_OpenPopup.
// Closing without ConfirmPopup is therefore all that cancelling takes.
void ClosePopup(RegisteredEditorState& s) {
    s.editState = REGISTERED_BROWSING;
}

void ConfirmPopup(RegisteredEditorState& s) {
    RegisteredPopup& p = s.popup;
    switch (p.editor) {
    case REGISTERED_EDIT_DECIMAL:
    case REGISTERED_EDIT_HEX: {
        const std::uint32_t base = p.editor == REGISTERED_EDIT_HEX ? 16 : 10;
        std::uint32_t value = 0;
        // digits[0] is the most significant: 1, 2, 3 in base 10 runs through 1 and 12 to 123.
        for (std::int32_t i = 0; i < p.size; ++i) {
            value = value * base + p.digits[i];
        }
        RegisteredEditor_ApplyNumber(&s, p.field, value);
        break;
    }
    case REGISTERED_EDIT_LIST:
        RegisteredEditor_ApplyListPosition(&s, p.field, p.selection);
        break;
    // Only text popups get here, as RegisteredEditor_OpenPopup opens no other kind of editor.
    default:
        RegisteredEditor_ApplyText(&s, p.field, p.text);
        break;
    }
    ClosePopup(s);
}

// Each digit turns on its own without carrying into its neighbour, so 9 stepped up becomes 0 and
// the digit to its left stays. Limits of the field are applied on confirming, not here.
void HandleDigits(RegisteredPopup& p, std::uint16_t direction) {
    const std::int32_t base = p.editor == REGISTERED_EDIT_HEX ? 16 : 10;
    std::uint8_t& digit = p.digits[std::clamp(p.cursor, 0, kMaxDigits - 1)];
    switch (direction) {
    case PAD_BUTTON_D_RIGHT:
        p.cursor = std::min(p.cursor + 1, p.size - 1);
        break;
    case PAD_BUTTON_D_LEFT:
        p.cursor = std::max(p.cursor - 1, 0);
        break;
    case PAD_BUTTON_D_UP:
        digit = static_cast<std::uint8_t>((digit + 1) % base);
        break;
    case PAD_BUTTON_D_DOWN:
        // Adding base - 1 rather than subtracting 1 keeps the remainder from going negative: in
        // base 10, 0 becomes 9.
        digit = static_cast<std::uint8_t>((digit + base - 1) % base);
        break;
    default:
        break;
    }
}

// 1 when the end key confirmed the text.
bool HandleText(RegisteredPopup& p, std::uint16_t repeated, std::uint16_t held) {
    // The checks below are not exclusive and run in order, so one frame can move the key cursor
    // and then act. A comes last and types the key the cursor has just reached.
    switch (OneDirection(repeated)) {
    case PAD_BUTTON_D_UP:
        p.keyRow = (p.keyRow + REGISTERED_EDITOR_KEY_ROWS - 1) % REGISTERED_EDITOR_KEY_ROWS;
        break;
    case PAD_BUTTON_D_DOWN:
        p.keyRow = (p.keyRow + 1) % REGISTERED_EDITOR_KEY_ROWS;
        break;
    case PAD_BUTTON_D_LEFT:
        p.keyColumn = (p.keyColumn + REGISTERED_EDITOR_KEY_COLUMNS - 1) % REGISTERED_EDITOR_KEY_COLUMNS;
        break;
    case PAD_BUTTON_D_RIGHT:
        p.keyColumn = (p.keyColumn + 1) % REGISTERED_EDITOR_KEY_COLUMNS;
        break;
    default:
        break;
    }
    if ((repeated & PAD_BUTTON_START) != 0) {
        // The bottom right corner of RegisteredEditor_Keys holds the end key, so START followed by
        // A finishes the text.
        p.keyColumn = REGISTERED_EDITOR_KEY_COLUMNS - 1;
        p.keyRow = REGISTERED_EDITOR_KEY_ROWS - 1;
    }
    if ((repeated & PAD_BUTTON_C_UP) != 0) {
        std::memset(p.text, 0, sizeof p.text);
        p.insertion = 0;
    }
    if ((repeated & PAD_BUTTON_C_DOWN) != 0) {
        // PreviousChar gives -1 at the start of the text, and the insertion point must stay at 0
        // there.
        p.insertion = std::max(PreviousChar(p, p.insertion), 0);
    }
    if ((repeated & PAD_BUTTON_C_LEFT) != 0) {
        // Deletes the character before the insertion point; at the start there is none and nothing
        // happens.
        if (const std::int32_t from = PreviousChar(p, p.insertion); from >= 0) {
            const std::int32_t length = TextLength(p);
            std::memmove(p.text + from, p.text + p.insertion, static_cast<std::size_t>(length - p.insertion));
            // Clears the bytes freed at the tail. With 4 bytes of text and the insertion point at
            // 4, removing a two-byte character zeroes bytes 2 and 3; left alone, they would still
            // count as text.
            std::memset(p.text + length - (p.insertion - from), 0,
                        static_cast<std::size_t>(p.insertion - from));
            p.insertion = from;
        }
    }
    if ((repeated & PAD_BUTTON_C_RIGHT) != 0) {
        p.insertion = NextChar(p, p.insertion);
    }
    if ((repeated & PAD_BUTTON_A) != 0) {
        return RegisteredEditor_TypeKey(&p, RegisteredEditor_Keys[p.keyRow][p.keyColumn], held) != 0;
    }
    return false;
}

// ---- Drawing -----------------------------------------------------------------------------------

void SetColor(bool highlighted) {
    DebugTool_SetEntryColor(highlighted ? 1 : 0);
}

// Sets the colour for whatever is drawn next: white if the species can learn the move at its
// present level, yellow if level 100 is needed, red if neither check succeeds.
void SetMoveColor(const MonRecord& m, std::int32_t move) {
    if (Species_CanLearnMoveAny(m.species, move, m.level) != 0) {
        Text_SetColor(255, 255, 255, 255);
    } else if (Species_CanLearnMoveAny(m.species, move, 100) != 0) {
        Text_SetColor(255, 255, 100, 255);
    } else {
        Text_SetColor(255, 100, 100, 255);
    }
}

// The popup's cursor bars wait for the end of the text: their fill mode is not the text's.
struct PendingBar {
    std::int32_t x, y, w, h;
};
// Two places are enough: the text popup asks for an insertion bar and a key bar, the other popups
// for one. Bar drops a third request silently.
PendingBar sBars[2];
std::int32_t sBarCount = 0;

void Bar(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (sBarCount < 2) {
        sBars[sBarCount++] = {x, y, w, h};
    }
}

void DrawBars() {
    for (std::int32_t i = 0; i < sBarCount; ++i) {
        DebugTool_FillBar(sBars[i].x, sBars[i].y, sBars[i].w, sBars[i].h, kBarFill);
    }
    // Emptying the queue makes each bar last one frame; an open popup asks for its bars again
    // every time it is drawn.
    sBarCount = 0;
}

void PopupBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    Window_Draw(x, y, w, h, gRegisteredEditorWindowColors[0], gRegisteredEditorWindowColors[1]);
}

// The result may be null, and the caller then draws the number without a name.
const char* ListName(std::int32_t field, std::int32_t id) {
    switch (field) {
    case REGISTERED_FIELD_SPECIES:
        return Species_GetName(id);
    case REGISTERED_FIELD_ITEM:
        return Item_GetName(id);
    default:
        return Move_GetName(id);
    }
}

void DrawPopup(RegisteredEditorState& s) {
    RegisteredPopup& p = s.popup;
    Text_SetFont(4, 0);
    if (p.editor == REGISTERED_EDIT_DECIMAL || p.editor == REGISTERED_EDIT_HEX) {
        // 20 pixels per digit and a margin of 10 on each side: three digits give a box 80 wide.
        PopupBox(p.x - 10, p.y - 10, 20 * p.size + 20, 40);
        Text_SetColor(255, 255, 255, 255);
        for (std::int32_t k = 0; k < p.size; ++k) {
            // One format serves both bases, since a decimal popup holds no digit above 9.
            Text_Print(p.x + 20 * k, p.y, "%X", static_cast<unsigned>(p.digits[k]));
        }
        Bar(p.x + 20 * p.cursor, p.y + 18, 20, 2);
        return;
    }
    if (p.editor == REGISTERED_EDIT_LIST) {
        PopupBox(p.x - 10, p.y - 10, 20 * p.size + 20, 20 * p.visible + 20);
        const MonRecord& m = *RegisteredEditor_Current(&s);
        // The second condition stops at the end of the list, so nothing past the last entry is
        // looked up when fewer entries than rows remain.
        for (std::int32_t i = 0; i < p.visible && p.top + i <= p.last; ++i) {
            const std::int32_t position = p.top + i;
            const std::int32_t y = p.y + 20 * i;
            // Set again for every entry because SetMoveColor may have changed the colour for the
            // one before.
            Text_SetColor(255, 255, 255, 255);
            if (p.field == REGISTERED_FIELD_MODE) {
                Text_DrawAligned(p.x, y, 0, s.modeNames[position]);
            } else if (p.field == REGISTERED_FIELD_MEMBER) {
                char name[REGISTERED_EDITOR_TEXT_BYTES + 1];
                Terminated(name, Area(s).members[position].nickname, REGISTERED_EDITOR_TEXT_BYTES);
                Text_DrawAligned(p.x, y, 0, name);
            } else if (position == 0) {
                // Position 0 of the species, item and move lists is drawn as the empty choice,
                // with no id or name looked up.
                Text_DrawAligned(p.x + 80, y, 0, "None");
            } else {
                const std::int32_t id = IdAt(p.field, position);
                Text_PrintAligned(p.x + 80, y, 2, "%3d:", id);
                // Comes after the number is printed, so only the move's name is coloured.
                if (p.field >= REGISTERED_FIELD_MOVE1) {
                    SetMoveColor(m, id);
                }
                if (const char* name = ListName(p.field, id)) {
                    Text_DrawAligned(p.x + 80, y, 0, name);
                }
            }
        }
        // Placed by the selection's row in the window, not by its position in the list: selection
        // 12 with top 8 is row 4, 80 pixels below the first.
        Bar(p.x - 10, p.y + 20 * (p.selection - p.top) + 16, 20 * p.size + 20, 2);
        return;
    }
    // The keyboard popup has a fixed place on screen and ignores the row's x and y.
    PopupBox(160, 140, 330, 230);
    Text_SetFont(8, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_DrawAligned(kTextX, kTextY, 0, p.text);
    Text_SetFont(4, 0);
    for (std::int32_t r = 0; r < REGISTERED_EDITOR_KEY_ROWS; ++r) {
        for (std::int32_t c = 0; c < REGISTERED_EDITOR_KEY_COLUMNS; ++c) {
            // Each group of five columns is set 5 pixels further right, so column 7 is drawn at
            // 230 + 140 + 5 - 60 = 315. The key bar below repeats this formula and has to change
            // with it.
            Text_DrawGlyphAt(230 + 20 * c + 5 * (c / 5) - 60, 180 + 20 * r, RegisteredEditor_Keys[r][c]);
        }
    }
    // Goes by characters, not bytes, because a two-byte character takes one 18-pixel step on
    // screen.
    Bar(kTextX + 18 * CharsBefore(p, p.insertion), 170, 20, 2);
    Bar(230 + 20 * p.keyColumn + 5 * (p.keyColumn / 5) - 60, 180 + 20 * p.keyRow + 18, 16, 2);
}

} // namespace

extern "C" {

// Indexed by row, then column, for typing and drawing alike. Codes of 0x100 and above are typed as
// two bytes, high byte first, smaller ones as one byte. The two mark codes and the end key are
// acted on instead of inserted. The end key must stay in the last row and column, where START
// sends the cursor.
const uint16_t RegisteredEditor_Keys[REGISTERED_EDITOR_KEY_ROWS][REGISTERED_EDITOR_KEY_COLUMNS] = {
    {0xA4A2, 0xA4A4, 0xA4A6, 0xA4A8, 0xA4AA, 0xA4AB, 0xA4AD, 0xA4AF, 0xA4B1, 0xA4B3, 0xA4B5, 0xA4B7, 0xA4B9,
     0xA4BB, 0xA4BD},
    {0xA4BF, 0xA4C1, 0xA4C4, 0xA4C6, 0xA4C8, 0xA4CA, 0xA4CB, 0xA4CC, 0xA4CD, 0xA4CE, 0xA4CF, 0xA4D2, 0xA4D5,
     0xA4D8, 0xA4DB},
    {0xA4DE, 0xA4DF, 0xA4E0, 0xA4E1, 0xA4E2, 0xA4E4, 0xA1A1, 0xA4E6, 0xA1A1, 0xA4E8, 0xA4E9, 0xA4EA, 0xA4EB,
     0xA4EC, 0xA4ED},
    {0xA4EF, 0xA4F2, 0xA4F3, 0x212B, 0x212C, 0xA4A1, 0xA4A3, 0xA4A5, 0xA4A7, 0xA4A9, 0xA4E3, 0xA4E5, 0xA4E7,
     0xA4C3, 0xA1A3},
    {0xA5A2, 0xA5A4, 0xA5A6, 0xA5A8, 0xA5AA, 0xA5AB, 0xA5AD, 0xA5AF, 0xA5B1, 0xA5B3, 0xA5B5, 0xA5B7, 0xA5B9,
     0xA5BB, 0xA5BD},
    {0xA5BF, 0xA5C1, 0xA5C4, 0xA5C6, 0xA5C8, 0xA5CA, 0xA5CB, 0xA5CC, 0xA5CD, 0xA5CE, 0xA5CF, 0xA5D2, 0xA5D5,
     0xA4D8, 0xA5DB},
    {0xA5DE, 0xA5DF, 0xA5E0, 0xA5E1, 0xA5E2, 0xA5E4, 0xA1A1, 0xA5E6, 0xA1A1, 0xA5E8, 0xA5E9, 0xA4EA, 0xA5EB,
     0xA5EC, 0xA5ED},
    {0xA5EF, 0xA5F2, 0xA5F3, 0x0024, 0x0040, 0xA5A1, 0xA5A3, 0xA5A5, 0xA5A7, 0xA5A9, 0xA5E3, 0xA5E5, 0xA5E7,
     0xA5C3, 0xA1BC},
    {0xA3B1, 0xA3B2, 0xA3B3, 0xA3B4, 0xA3B5, 0xA3B6, 0xA3B7, 0xA3B8, 0xA3B9, 0xA3B0, 0xA1A9, 0xA1AA, 0xA1DF,
     0xA1A5, kEndKey},
};

const FragmentRegistryEntry gRegisteredEditorFragment = {
    REGISTERED_EDITOR_ROM_START, REGISTERED_EDITOR_CONSOLE_BASE, RegisteredEditor_Main,
    REGISTERED_EDITOR_NAME, REGISTERED_EDITOR_ROM_END};

uint32_t RegisteredEditor_Main(uint32_t /*argument*/, void* /*pointer*/) {
    RegisteredEditorState& s = gRegisteredEditor;
    RegisteredEditor_FixRowOrder(gRegisteredEditorRows);
    // Not restored here: the debug select's exit resets the repeat.
    Pad_SetRepeatTiming(15, 2);
    GameScreen* screen = DebugTool_OpenWithSave(&kFrame, 1u << 0 | 1u << 1);
    if (screen != nullptr) {
        RegisteredEditor_Init(&s);
        // RegisteredEditor_Init has left the mode at 0, so the slots compacted here belong to the
        // same mode that is loaded next.
        Save_SelectTeamMode(0);
        Save_CompactTeamSlots();
        RegisteredEditor_LoadTeams(&s);
        Screen_Activate(screen);
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(16);
        while (s.editState != REGISTERED_LEAVING) {
            Pad_Update();
            const PadState& pad = *PadStatePtrs[0];
            // One handler runs per frame, chosen before any input is handled. The press of A that
            // opens a popup is thus not also taken as its confirmation.
            if (s.editState == REGISTERED_BROWSING) {
                RegisteredEditor_HandleBrowse(&s, pad.repeated);
            } else {
                RegisteredEditor_HandlePopup(&s, pad.repeated, pad.held);
            }
            // Must come between input and drawing: browsing can leave the member one step outside
            // its range.
            RegisteredEditor_WrapSelection(&s);
            RegisteredEditor_Draw(&s);
        }
        Screen_Close();
    }
    // Runs whether or not a screen was opened, with the same frame description that was used for
    // opening.
    DebugTool_Close(&kFrame);
    return 0;
}

// Decides the byte order from the field numbers alone: a field 5 stored the other way round reads
// as 0x0500, or 1280. One number out of range is enough to swap the whole table. Once the numbers
// are in range, a later call finds nothing to do and returns 0, so entering the editor again does
// not swap them back.
int32_t RegisteredEditor_FixRowOrder(RegisteredEditorRow* rows) {
    bool swapped = false;
    for (std::int32_t i = 0; i < REGISTERED_EDITOR_ROWS; ++i) {
        swapped = swapped || rows[i].field >= REGISTERED_FIELD_KINDS;
    }
    if (!swapped) {
        return 0;
    }
    // Only the 16-bit fields: the neighbour bytes are in their own order in either form.
    for (std::int32_t i = 0; i < REGISTERED_EDITOR_ROWS; ++i) {
        RegisteredEditorRow& r = rows[i];
        for (std::uint16_t* w : {&r.field, &r.editor, &r.x, &r.y, &r.size}) {
            *w = static_cast<std::uint16_t>((*w >> 8) | (*w << 8));
        }
    }
    return 1;
}

void RegisteredEditor_Init(RegisteredEditorState* s) {
    // Must come first, as it would wipe the mode names and flags filled in below. It also puts
    // mode, slot, member and row at 0.
    std::memset(s, 0, sizeof *s);
    for (std::int32_t mode = 0; mode < REGISTERED_EDITOR_MODES; ++mode) {
        const std::uint16_t code = MatchMode_GetTeamModeCode(mode);
        const BattleRules* rules = BattleRules_Get(BattleMode_GetKind(code, code & 0xFF, 0));
        const char* name = rules != nullptr ? Message_Get(kModeNameGroup, rules->nameIndex) : nullptr;
        // Only the pointer is kept, so the message text has to stay in memory while the editor
        // runs. The empty string lets the drawing code skip a null check.
        s->modeNames[mode] = name != nullptr ? name : "";
        // The flag counts inverted: fullTeam is 1 where BATTLE_RULES_FULL_TEAM is clear. A mode
        // without rules gets 0, and its short teams are then saved.
        s->fullTeam[mode] = rules != nullptr && (rules->flags & BATTLE_RULES_FULL_TEAM) == 0 ? 1 : 0;
    }
}

// Replaces all areas of the current mode, so edits not yet saved are lost. It runs on entry, after
// a mode is chosen and after each save.
void RegisteredEditor_LoadTeams(RegisteredEditorState* s) {
    for (std::int32_t i = 0; i < REGISTERED_EDITOR_TEAMS; ++i) {
        Save_SelectTeamMode(s->mode);
        std::uint8_t slot[SAVE_TEAM_SLOT_SIZE] = {};
        Save_ReadTeamSlot(slot, i);
        RegisteredTeamArea& area = s->areas[i];
        std::memset(&area, 0, sizeof area);
        // Clears the marks from the previous load; otherwise an entry kept for another mode could
        // be written into this one.
        std::memset(s->kept[i], 0, sizeof s->kept[i]);
        area.value = Save_GetRecordValue(SAVE_KIND_TEAM, i);
        char name[SAVE_RECORD_NAME_SIZE + 4] = {};
        Save_GetRecordName(SAVE_KIND_TEAM, i, name);
        CopyField(area.name, sizeof area.name, name);
        for (std::int32_t j = 0; j < REGISTERED_EDITOR_MEMBERS; ++j) {
            SaveMonEntry entry;
            // The copy gives a properly aligned entry to work on, which a position inside the byte
            // buffer need not be.
            std::memcpy(&entry, slot + kEntryOffset + sizeof(SaveMonEntry) * j, sizeof entry);
            // A member the game could not show or battle with is shown empty but kept as it is:
            // dropped, the next save would delete it (and in a full-team mode its whole team).
            MonRecord& m = area.members[j];
            // A zero first byte marks an unused place, and the member stays the zeroed record,
            // whose species is 0.
            if (entry.head[0] != 0) {
                Mon_LoadFromSaveEntry(&m, &entry);
                if (Mon_IsInRange(&m) == 0) {
                    m = MonRecord{};
                    std::memcpy(s->keptEntries[i][j], &entry, sizeof entry);
                    s->kept[i][j] = 1;
                }
            }
        }
    }
}

// Points into the state and is never null. It has to be fetched again after slot or member
// changes, because it then refers to another creature. The clamp covers the moment before
// RegisteredEditor_WrapSelection has corrected the member.
MonRecord* RegisteredEditor_Current(RegisteredEditorState* s) {
    return &Area(*s).members[std::clamp(s->member, 0, REGISTERED_EDITOR_MEMBERS - 1)];
}

// Takes one kind of input per frame, in the order A, B, D-pad, C buttons; whatever was pressed
// along with it is ignored.
void RegisteredEditor_HandleBrowse(RegisteredEditorState* s, uint16_t repeated) {
    const RegisteredEditorRow& row = Row(s->row);
    if ((repeated & PAD_BUTTON_A) != 0) {
        Sound_PlayCue(kCueChoose);
        // Rows that cannot be edited give 0 and go on to the checks for leaving and saving.
        if (RegisteredEditor_OpenPopup(s, &row) != 0) {
            return;
        }
        if (FieldOf(row) == REGISTERED_FIELD_LEAVE) {
            s->editState = REGISTERED_LEAVING;
        } else if (FieldOf(row) == REGISTERED_FIELD_SAVE) {
            RegisteredEditor_SaveTeams(s);
            // Saving closes gaps between teams and drops some, so the areas are read back to match
            // the slots. The selection returns to the start because a slot number may now mean a
            // different team.
            RegisteredEditor_LoadTeams(s);
            s->slot = 0;
            s->member = 0;
        }
        return;
    }
    if ((repeated & PAD_BUTTON_B) != 0) {
        Sound_PlayCue(kCueLeave);
        // B does not leave the editor; it only brings the cursor to the save row.
        s->row = kSaveRow;
        return;
    }
    const std::uint16_t d = repeated & kDpad;
    // d & (d - 1) clears the lowest set bit, so it is 0 only when a single direction is pressed.
    // Diagonals and a direction together with another button do not move the cursor.
    if (d != 0 && (d & (d - 1)) == 0 && (repeated & ~kDpad) == 0) {
        Sound_PlayCue(kCueMove);
        const std::int32_t i = d == PAD_BUTTON_D_UP     ? 0
                               : d == PAD_BUTTON_D_DOWN ? 1
                               : d == PAD_BUTTON_D_LEFT ? 2
                                                        : 3;
        // The neighbours are stored in the order up, down, left, right, which the index above
        // follows.
        const std::int32_t next = row.neighbours[i];
        // A neighbour outside the table keeps the cursor where it is.
        if (next < REGISTERED_EDITOR_ROWS) {
            s->row = next;
        }
        return;
    }
    if ((repeated & PAD_BUTTON_C_UP) != 0) {
        Sound_PlayCue(kCueMove);
        // May reach -1 here, or one past the last member below; RegisteredEditor_WrapSelection
        // corrects both before the frame is drawn.
        --s->member;
    } else if ((repeated & PAD_BUTTON_C_DOWN) != 0) {
        Sound_PlayCue(kCueMove);
        ++s->member;
    }
}

// Opens the row's editor on the field's present value. It returns 0 and leaves the state on
// browsing when the editor does not suit the field, though the old popup contents are cleared by
// then.
int32_t RegisteredEditor_OpenPopup(RegisteredEditorState* s, const RegisteredEditorRow* row) {
    const std::int32_t field = FieldOf(*row);
    RegisteredPopup& p = s->popup;
    p = RegisteredPopup{};
    p.field = field;
    p.editor = row->editor;
    p.x = row->x;
    p.y = row->y;
    p.size = row->size;
    switch (row->editor) {
    case REGISTERED_EDIT_DECIMAL:
    case REGISTERED_EDIT_HEX: {
        if (!IsNumberField(field)) {
            return 0;
        }
        p.size = std::clamp<std::int32_t>(p.size, 1, kMaxDigits);
        const std::uint32_t base = row->editor == REGISTERED_EDIT_HEX ? 16 : 10;
        std::uint32_t value = RegisteredEditor_ReadField(s, field);
        // Fills from the right, so 123 in five places becomes 0 0 1 2 3. A value with more digits
        // than the popup loses its leading ones: 12345 in three places shows 345.
        for (std::int32_t i = p.size - 1; i >= 0; --i) {
            p.digits[i] = static_cast<std::uint8_t>(value % base);
            value /= base;
        }
        // The cursor starts on the lowest digit.
        p.cursor = p.size - 1;
        break;
    }
    case REGISTERED_EDIT_TEXT: {
        if (!IsTextField(field)) {
            return 0;
        }
        p.size = std::clamp<std::int32_t>(p.size, 1, REGISTERED_EDITOR_TEXT_BYTES);
        const void* from = field == REGISTERED_FIELD_TEAM_NAME ? static_cast<const void*>(Area(*s).name)
                                                               : RegisteredEditor_Current(s)->nickname;
        Terminated(p.text, from, REGISTERED_EDITOR_TEXT_BYTES);
        break;
    }
    case REGISTERED_EDIT_LIST: {
        if (!IsListField(field)) {
            return 0;
        }
        const ListShape shape = ShapeOf(field);
        p.last = shape.last;
        p.visible = shape.visible;
        p.selection = std::clamp(StartPosition(*s, field), 0, p.last);
        // Puts the selection near the middle of the window: position 100 with 10 visible gives top
        // 95. Close to either end ClampTop wins, so position 3 gives 0 rather than -2.
        p.top = ClampTop(p, p.selection - p.visible / 2);
        break;
    }
    default:
        return 0;
    }
    // Set only once the popup is fully prepared; the refusals above return before reaching it.
    s->editState = REGISTERED_POPUP;
    return 1;
}

void RegisteredEditor_HandlePopup(RegisteredEditorState* s, uint16_t repeated, uint16_t held) {
    if (repeated == 0) {
        return;
    }
    Sound_PlayCue(kCueMove);
    RegisteredPopup& p = s->popup;
    // Text comes first because A means something else there: it types a key, and only the end key
    // confirms. B discards the text, as it discards digits and list choices below.
    if (p.editor == REGISTERED_EDIT_TEXT) {
        if (HandleText(p, repeated, held)) {
            ConfirmPopup(*s);
        } else if ((repeated & PAD_BUTTON_B) != 0) {
            ClosePopup(*s);
        }
        return;
    }
    if ((repeated & PAD_BUTTON_A) != 0) {
        ConfirmPopup(*s);
        return;
    }
    if ((repeated & PAD_BUTTON_B) != 0) {
        ClosePopup(*s);
        return;
    }
    const std::uint16_t direction = OneDirection(repeated);
    if (p.editor == REGISTERED_EDIT_LIST) {
        MoveList(p, direction);
    } else {
        HandleDigits(p, direction);
    }
}

uint32_t RegisteredEditor_ReadField(RegisteredEditorState* s, int32_t field) {
    RegisteredTeamArea& area = Area(*s);
    MonRecord& m = *RegisteredEditor_Current(s);
    if (field >= REGISTERED_FIELD_PP1 && field <= REGISTERED_FIELD_PP1 + 3) {
        // A PP byte holds two numbers, the ups in the top two bits and the remaining PP in the low
        // six: 0xCA is 3 ups and 10 PP. Only the ups are edited.
        return m.pp[field - REGISTERED_FIELD_PP1] >> 6;
    }
    if (field >= REGISTERED_FIELD_MAX_HP && field <= REGISTERED_FIELD_MAX_HP + 5) {
        return StatOf(m, field - REGISTERED_FIELD_MAX_HP);
    }
    switch (field) {
    case REGISTERED_FIELD_SLOT:
        // Slots count from 0 inside and from 1 on screen; RegisteredEditor_ApplyNumber turns the
        // number back.
        return static_cast<std::uint32_t>(s->slot + 1);
    case REGISTERED_FIELD_VALUE:
        return area.value;
    case REGISTERED_FIELD_TRAINER_ID:
        return m.trainerId;
    case REGISTERED_FIELD_DV:
        return m.dvWord;
    case REGISTERED_FIELD_LEVEL:
        return m.level;
    case REGISTERED_FIELD_STATUS:
        return m.status;
    case REGISTERED_FIELD_HP:
        return m.hp;
    case REGISTERED_FIELD_FRIENDSHIP:
        return m.friendship;
    case REGISTERED_FIELD_ALL_STAT_EXP:
        // One number stands for all five here, so the first is shown even when the others differ.
        // Confirming writes it to every one of them.
        return m.statExperience[0];
    default:
        return 0;
    }
}

void RegisteredEditor_ApplyNumber(RegisteredEditorState* s, int32_t field, uint32_t value) {
    RegisteredTeamArea& area = Area(*s);
    MonRecord& m = *RegisteredEditor_Current(s);
    // Keeps the low 16 bits, so a typed 99999 is stored as 34463.
    const auto word = static_cast<std::uint16_t>(value);
    if (field >= REGISTERED_FIELD_PP1 && field <= REGISTERED_FIELD_PP1 + 3) {
        const std::int32_t i = field - REGISTERED_FIELD_PP1;
        // Only the low two bits of the number survive the shift into a byte: 3 gives 0xC0, while 5
        // gives 0x40, the same as 1. The PP are then refilled to the maximum for that many ups.
        const auto ups = static_cast<std::uint8_t>(value << 6);
        m.pp[i] = static_cast<std::uint8_t>(ups | Move_GetMaxPP(m.moves[i], ups));
        return;
    }
    if (field >= REGISTERED_FIELD_MAX_HP && field <= REGISTERED_FIELD_MAX_HP + 5) {
        const std::int32_t kind = field - REGISTERED_FIELD_MAX_HP;
        std::uint16_t& experience = StatExpOf(m, kind);
        // A typed stat is not stored as it is. Stat experience is looked up for it first and the
        // stat is calculated from that, so the record's stat agrees with its experience, level and
        // DV word. The result can therefore differ from the number typed.
        experience = Mon_FindStatExpAbove(kind, m.species, word, m.level, m.dvWord);
        StatOf(m, kind) = Mon_CalcStat(kind, m.species, experience, m.level, m.dvWord);
        return;
    }
    switch (field) {
    case REGISTERED_FIELD_SLOT:
        // 0 is slot 10, anything above 10 slot 1.
        s->slot = value == 0                        ? REGISTERED_EDITOR_TEAMS - 1
                  : value > REGISTERED_EDITOR_TEAMS ? 0
                                                    : int32_t(value) - 1;
        break;
    case REGISTERED_FIELD_VALUE:
        area.value = word;
        break;
    case REGISTERED_FIELD_TRAINER_ID:
        m.trainerId = word;
        break;
    case REGISTERED_FIELD_DV:
        m.dvWord = word;
        Rebuild(m, true);
        break;
    case REGISTERED_FIELD_LEVEL:
        // The clamp comes before the narrowing to a byte; the other way round, 300 would turn into
        // 44 instead of the highest level.
        m.level = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(value, MON_MIN_LEVEL, MON_MAX_LEVEL));
        // The experience has to match the new level before Rebuild recalculates the record from
        // it.
        m.experience = Mon_ExpForLevel(m.species, m.level);
        Rebuild(m, true);
        break;
    case REGISTERED_FIELD_STATUS:
        m.status = static_cast<std::uint8_t>(value);
        break;
    case REGISTERED_FIELD_HP:
        // Current HP cannot be set above the maximum.
        m.hp = std::min<std::uint16_t>(word, m.maxHp);
        break;
    case REGISTERED_FIELD_FRIENDSHIP:
        m.friendship = static_cast<std::uint8_t>(value);
        break;
    case REGISTERED_FIELD_ALL_STAT_EXP:
        for (std::uint16_t& e : m.statExperience) {
            e = word;
        }
        // HP is not refilled here, unlike after a change of level, species or DV word.
        Rebuild(m, false);
        break;
    default:
        break;
    }
}

void RegisteredEditor_ApplyListPosition(RegisteredEditorState* s, int32_t field, int32_t position) {
    MonRecord& m = *RegisteredEditor_Current(s);
    switch (field) {
    case REGISTERED_FIELD_MODE:
        s->mode = std::clamp(position, 0, REGISTERED_EDITOR_MODES - 1);
        // The areas hold one mode at a time, so choosing a mode, even the current one, reloads
        // them and drops unsaved edits.
        RegisteredEditor_LoadTeams(s);
        break;
    case REGISTERED_FIELD_MEMBER:
        s->member = std::clamp(position, 0, REGISTERED_EDITOR_MEMBERS - 1);
        break;
    case REGISTERED_FIELD_SPECIES:
        m.species = ListOrder_GetSpeciesAt(position);
        // Choosing a real species gives up the entry kept for this place. Otherwise, setting the
        // species back to none later would make the next save write the old entry again. Choosing
        // none leaves the kept entry as it is.
        if (m.species != 0) {
            s->kept[std::clamp(s->slot, 0, REGISTERED_EDITOR_TEAMS - 1)]
                   [std::clamp(s->member, 0, REGISTERED_EDITOR_MEMBERS - 1)] = 0;
        }
        // Experience for a level is worked out per species, so it is set anew to keep the level
        // the creature had.
        m.experience = Mon_ExpForLevel(m.species, m.level);
        Rebuild(m, true);
        SetSpeciesName(m);
        break;
    case REGISTERED_FIELD_ITEM:
        m.heldItem = ListOrder_GetItemAt(position);
        break;
    default:
        if (field >= REGISTERED_FIELD_MOVE1 && field <= REGISTERED_FIELD_MOVE1 + 3) {
            const std::int32_t i = field - REGISTERED_FIELD_MOVE1;
            m.moves[i] = ListOrder_GetMoveAt(position);
            // Replaces the whole byte, so the ups of the move that was here before are not carried
            // over.
            m.pp[i] = Move_GetPP(m.moves[i]);
        }
        break;
    }
}

void RegisteredEditor_ApplyText(RegisteredEditorState* s, int32_t field, const char* text) {
    if (field == REGISTERED_FIELD_TEAM_NAME) {
        RegisteredTeamArea& area = Area(*s);
        // An empty text asks for the default: the stock name for a team, the species' name for a
        // creature.
        CopyField(area.name, sizeof area.name, text[0] != 0 ? text : DefaultName());
    } else if (field == REGISTERED_FIELD_NICKNAME) {
        MonRecord& m = *RegisteredEditor_Current(s);
        if (text[0] != 0) {
            CopyField(m.nickname, sizeof m.nickname, text);
        } else {
            SetSpeciesName(m);
        }
    }
}

// Returns 1 only for the end key, which tells HandleText to confirm. Other keys change the text,
// or nothing, and return 0.
int32_t RegisteredEditor_TypeKey(RegisteredPopup* popup, uint16_t code, uint16_t held) {
    RegisteredPopup& p = *popup;
    if (code == kEndKey) {
        return 1;
    }
    if (code == kSemiVoicedMark) {
        return 0;
    }
    // The mark changes the character before the insertion point in place, and the insertion point
    // stays put.
    if (code == kVoicedMark) {
        const std::int32_t at = PreviousChar(p, p.insertion);
        if (at >= 0 && IsLead(static_cast<std::uint8_t>(p.text[at]))) {
            const auto c = static_cast<std::uint16_t>(static_cast<std::uint8_t>(p.text[at]) << 8 |
                                                      static_cast<std::uint8_t>(p.text[at + 1]));
            if (TakesVoicedMark(c)) {
                // The voiced form differs only in its second byte, one higher: A4AB becomes A4AC.
                // A second press finds a code that takes no mark and leaves it alone.
                p.text[at + 1] = static_cast<char>(p.text[at + 1] + 1);
            }
        }
        return 0;
    }
    code = VoicedForm(code, held);
    // The limits look at where the character goes, not at how long the text is, and a two-byte
    // character needs one byte more of room. With size 10 it can start at byte 8 at the latest.
    // The length itself is held down by CutText.
    if (code < 0x100) {
        if (p.insertion < p.size) {
            const std::uint8_t b = static_cast<std::uint8_t>(code);
            InsertBytes(p, &b, 1);
        }
    } else if (p.insertion < p.size - 1) {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
        InsertBytes(p, b, 2);
    }
    return 0;
}

// Going past either end arrives at the other: member -1 becomes the last one, and one past the
// last becomes 0.
void RegisteredEditor_WrapSelection(RegisteredEditorState* s) {
    if (s->slot < 0) {
        s->slot = REGISTERED_EDITOR_TEAMS - 1;
    } else if (s->slot >= REGISTERED_EDITOR_TEAMS) {
        s->slot = 0;
    }
    if (s->member < 0) {
        s->member = REGISTERED_EDITOR_MEMBERS - 1;
    } else if (s->member >= REGISTERED_EDITOR_MEMBERS) {
        s->member = 0;
    }
}

void RegisteredEditor_SaveTeams(RegisteredEditorState* s) {
    Save_SelectTeamMode(s->mode);
    // Next slot to write. It advances only when a team is written, so it cannot overtake t: if
    // only areas 0 and 2 hold teams, they go to slots 0 and 1.
    std::int32_t d = 0;
    for (std::int32_t t = 0; t < REGISTERED_EDITOR_TEAMS; ++t) {
        const RegisteredTeamArea& area = s->areas[t];
        std::uint8_t slot[SAVE_TEAM_SLOT_SIZE] = {};
        std::int32_t count = 0;
        for (std::int32_t j = 0; j < REGISTERED_EDITOR_MEMBERS; ++j) {
            const MonRecord& m = area.members[j];
            SaveMonEntry entry = {};
            // An edited creature goes before a kept entry; a place with neither is skipped.
            if (m.species != 0) {
                Mon_PackToSaveEntry(&m, &entry);
            } else if (s->kept[t][j] != 0) {
                std::memcpy(&entry, s->keptEntries[t][j], sizeof entry);
            } else {
                continue;
            }
            // Placed by count rather than j, so the members close up as well: members 0 and 3 end
            // up in the first two entries.
            std::memcpy(slot + kEntryOffset + sizeof entry * count, &entry, sizeof entry);
            ++count;
        }
        // An empty team is left out in every mode, and a short one wherever fullTeam is set. Kept
        // entries count as members, so they can help complete a team.
        if (count == 0 || (count < REGISTERED_EDITOR_MEMBERS && s->fullTeam[s->mode] != 0)) {
            continue;
        }
        char name[REGISTERED_EDITOR_TEXT_BYTES + 1];
        Terminated(name, area.name, sizeof area.name);
        Save_WriteTeamSlot(slot, d);
        Save_SetRecordHeader(SAVE_KIND_TEAM, d, 0, name[0] != 0 ? name : DefaultName(), area.value);
        // Sealing comes last, when both the slot and its header are in place.
        Save_SealRecord(SAVE_KIND_TEAM, d);
        ++d;
    }
    // Clears the slots after the last team written. Without this, teams that moved forward or were
    // dropped would still stand in their old slots.
    for (const std::uint8_t zeros[SAVE_TEAM_SLOT_SIZE] = {}; d < REGISTERED_EDITOR_TEAMS; ++d) {
        Save_WriteTeamSlot(zeros, d);
        Save_SealRecord(SAVE_KIND_TEAM, d);
    }
    // A bank that cannot be written is told to the user there.
    Save_WriteAllBanks();
}

void RegisteredEditor_FieldText(RegisteredEditorState* s, int32_t field, char* out, size_t size) {
    RegisteredTeamArea& area = Area(*s);
    MonRecord& m = *RegisteredEditor_Current(s);
    char text[REGISTERED_EDITOR_TEXT_BYTES + 1];
    // Cases that print nothing, such as no species, no item or an unknown field, then give an
    // empty string. The buffer must hold at least one byte.
    out[0] = 0;
    if (field >= REGISTERED_FIELD_MOVE1 && field <= REGISTERED_FIELD_MOVE1 + 3) {
        const std::int32_t move = m.moves[field - REGISTERED_FIELD_MOVE1];
        const char* name = move != 0 ? Move_GetName(move) : nullptr;
        // Goes through "%s" so that a percent sign in a name is not read as a format.
        std::snprintf(out, size, "%s", name != nullptr ? name : "");
        return;
    }
    if (field >= REGISTERED_FIELD_STAT_EXP_HP && field <= REGISTERED_FIELD_STAT_EXP_HP + 4) {
        std::snprintf(out, size, "%5d", m.statExperience[field - REGISTERED_FIELD_STAT_EXP_HP]);
        return;
    }
    if (field >= REGISTERED_FIELD_PP1 && field <= REGISTERED_FIELD_PP1 + 3) {
        const std::uint8_t pp = m.pp[field - REGISTERED_FIELD_PP1];
        // 0xCA prints as 3(10): the ups, then the remaining PP.
        std::snprintf(out, size, "%d(%d)", pp >> 6, pp & 0x3F);
        return;
    }
    if (field >= REGISTERED_FIELD_MAX_HP && field <= REGISTERED_FIELD_MAX_HP + 5) {
        std::snprintf(out, size, "%03d", StatOf(m, field - REGISTERED_FIELD_MAX_HP));
        return;
    }
    switch (field) {
    case REGISTERED_FIELD_SLOT:
        std::snprintf(out, size, "%2d", s->slot + 1);
        break;
    case REGISTERED_FIELD_MEMBER:
        Terminated(text, m.nickname, sizeof m.nickname);
        std::snprintf(out, size, "%d:%s", s->member + 1, text);
        break;
    case REGISTERED_FIELD_VALUE:
        std::snprintf(out, size, "%05d", area.value);
        break;
    case REGISTERED_FIELD_TEAM_NAME:
        Terminated(text, area.name, sizeof area.name);
        std::snprintf(out, size, "%s", text);
        break;
    case REGISTERED_FIELD_SPECIES:
        if (m.species != 0) {
            const std::int32_t status = Mon_GetStatusClass(m.status);
            const char* name = Species_GetName(m.species);
            std::snprintf(out, size, "%s%s", name != nullptr ? name : "",
                          status == 1   ? "*"
                          : status == 2 ? "+"
                                        : "");
        }
        break;
    case REGISTERED_FIELD_ITEM:
        if (m.heldItem != 0) {
            const char* name = Item_GetName(m.heldItem);
            std::snprintf(out, size, "%s", name != nullptr ? name : "");
        }
        break;
    case REGISTERED_FIELD_TRAINER_ID:
        std::snprintf(out, size, "%05d", m.trainerId);
        break;
    case REGISTERED_FIELD_EXPERIENCE:
        std::snprintf(out, size, "%u", static_cast<unsigned>(m.experience));
        break;
    case REGISTERED_FIELD_DV:
        std::snprintf(out, size, "%04X", m.dvWord);
        break;
    case REGISTERED_FIELD_LEVEL:
        std::snprintf(out, size, "%03d", m.level);
        break;
    case REGISTERED_FIELD_STATUS:
        std::snprintf(out, size, "%d", m.status);
        break;
    case REGISTERED_FIELD_HP:
        std::snprintf(out, size, "%03d", m.hp);
        break;
    case REGISTERED_FIELD_NICKNAME:
        Terminated(text, m.nickname, sizeof m.nickname);
        std::snprintf(out, size, "%s", text);
        break;
    case REGISTERED_FIELD_FRIENDSHIP:
        std::snprintf(out, size, "%03d", m.friendship);
        break;
    case REGISTERED_FIELD_ALL_STAT_EXP:
        std::snprintf(out, size, "%05d", m.statExperience[0]);
        break;
    default:
        break;
    }
}

void RegisteredEditor_Draw(RegisteredEditorState* s) {
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 0x0089);
    Text_Begin();
    Text_SetFont(16, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_DrawAligned(320, 30, 1, "Registered ZantMon Editor");
    Text_SetFont(8, 0);
    const MonRecord& m = *RegisteredEditor_Current(s);
    for (std::int32_t r = 0; r < REGISTERED_EDITOR_ROWS; ++r) {
        const RegisteredEditorRow& row = gRegisteredEditorRows[r];
        const std::int32_t field = FieldOf(row);
        char label[sizeof row.label + 1];
        // A label may fill its array without a zero byte, so it gets a terminated copy.
        Terminated(label, row.label, sizeof row.label);
        SetColor(r == s->row);
        // The kinds up to REGISTERED_FIELD_SAVE are commands without a value, so their label
        // stands alone. This relies on their coming first in the header's numbering.
        if (field <= REGISTERED_FIELD_SAVE) {
            Text_DrawAligned(row.x, row.y, 0, label);
            continue;
        }
        if (field == REGISTERED_FIELD_NOTHING) {
            continue;
        }
        Text_PrintAligned(row.x, row.y, 2, "%s:", label);
        char value[64];
        RegisteredEditor_FieldText(s, field, value, sizeof value);
        if (field >= REGISTERED_FIELD_MOVE1 && field <= REGISTERED_FIELD_MOVE1 + 3) {
            // Replaces the cursor's highlight for the move name only; the label drawn before it
            // keeps the highlight.
            SetMoveColor(m, m.moves[field - REGISTERED_FIELD_MOVE1]);
        }
        Text_DrawAligned(row.x, row.y, 0, value);
    }
    Text_SetColor(255, 255, 255, 255);
    Text_DrawAligned(100, 70, 1, s->modeNames[std::clamp(s->mode, 0, REGISTERED_EDITOR_MODES - 1)]);
    // Drawn after the rows so that the popup covers them, and before Text_End because it still
    // draws text.
    if (s->editState == REGISTERED_POPUP) {
        DrawPopup(*s);
    }
    Text_End();
    DrawBars();
    Screen_EndFrame();
}

} // extern "C"
