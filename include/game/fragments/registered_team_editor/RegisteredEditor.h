#pragma once

/* The registered-team editor, overlay "fragment9": the ten team slots of one of the six team modes
 * of the save, loaded into memory and shown one creature at a time with every field of its record;
 * a field changes in a popup (decimal or hexadecimal digits, a kana keyboard, or a scrolling list),
 * and the save row writes the ten slots back, compacted, and writes the save banks. The screen is
 * described by a 30-row layout table of the overlay's data. Titled "Registered ZantMon Editor". */

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define REGISTERED_EDITOR_NAME "fragment9"
#define REGISTERED_EDITOR_CONSOLE_BASE 0x8FB00000u
#define REGISTERED_EDITOR_ROM_START 0x0D0480u
#define REGISTERED_EDITOR_ROM_END 0x0D4C30u

#define REGISTERED_EDITOR_ROWS 30
#define REGISTERED_EDITOR_MODES 6
#define REGISTERED_EDITOR_TEAMS 10
#define REGISTERED_EDITOR_MEMBERS 6
#define REGISTERED_EDITOR_TEXT_BYTES 12
/* A member's entry in a team slot of the save. */
#define REGISTERED_EDITOR_ENTRY_BYTES 60
#define REGISTERED_EDITOR_KEY_ROWS 9
#define REGISTERED_EDITOR_KEY_COLUMNS 15

/* Field kinds of the layout table's rows. */
enum {
    REGISTERED_FIELD_LEAVE = 0,
    REGISTERED_FIELD_MODE = 1,
    REGISTERED_FIELD_SAVE = 2,
    REGISTERED_FIELD_SLOT = 3,
    REGISTERED_FIELD_MEMBER = 4,
    REGISTERED_FIELD_VALUE = 5,
    REGISTERED_FIELD_TEAM_NAME = 6,
    REGISTERED_FIELD_SPECIES = 7,
    REGISTERED_FIELD_ITEM = 8,
    REGISTERED_FIELD_MOVE1 = 9, /* ..12 */
    REGISTERED_FIELD_TRAINER_ID = 13,
    REGISTERED_FIELD_EXPERIENCE = 14,
    REGISTERED_FIELD_STAT_EXP_HP = 15, /* ..19 */
    REGISTERED_FIELD_DV = 20,
    REGISTERED_FIELD_PP1 = 21, /* ..24 */
    REGISTERED_FIELD_LEVEL = 25,
    REGISTERED_FIELD_STATUS = 26,
    REGISTERED_FIELD_HP = 27,
    REGISTERED_FIELD_MAX_HP = 28, /* ..33: max HP, attack, defence, speed, special attack, special defence */
    REGISTERED_FIELD_NICKNAME = 34,
    REGISTERED_FIELD_FRIENDSHIP = 35,
    REGISTERED_FIELD_NOTHING = 36,
    REGISTERED_FIELD_ALL_STAT_EXP = 37,
    REGISTERED_FIELD_KINDS = 38,
};

/* Editor kinds. */
enum {
    REGISTERED_EDIT_DECIMAL = 0,
    REGISTERED_EDIT_HEX = 1,
    REGISTERED_EDIT_TEXT = 2,
    REGISTERED_EDIT_LIST = 3,
};

/* Edit states. */
enum {
    REGISTERED_BROWSING = 0,
    REGISTERED_POPUP = 1,
    REGISTERED_LEAVING = 2,
};

/* One row of the layout table (36 bytes). */
typedef struct RegisteredEditorRow {
    uint16_t field;
    uint16_t editor;
    /* Labels end here, values start here. */
    uint16_t x;
    uint16_t y;
    uint8_t unused[4];
    /* Digits, or the text's capacity in bytes. */
    uint16_t size;
    /* The row for d-pad up, down, left, right. */
    uint8_t neighbours[4];
    char label[18];
} RegisteredEditorRow;

/* One team slot in memory (544 bytes). */
typedef struct RegisteredTeamArea {
    char name[REGISTERED_EDITOR_TEXT_BYTES];
    uint16_t value;
    uint16_t unused;
    MonRecord members[REGISTERED_EDITOR_MEMBERS];
} RegisteredTeamArea;

typedef struct RegisteredPopup {
    int32_t field;
    int32_t editor;
    int32_t x;
    int32_t y;
    int32_t size;
    /* Digits: the cursor's digit from the left, digits[0] the most significant. */
    int32_t cursor;
    uint8_t digits[8];
    /* Lists: positions 0..last, visible rows from top. */
    int32_t selection;
    int32_t top;
    int32_t last;
    int32_t visible;
    /* Text: the bytes, the insertion point (a byte offset) and the keyboard's cursor. */
    char text[32];
    int32_t insertion;
    int32_t keyColumn;
    int32_t keyRow;
} RegisteredPopup;

typedef struct RegisteredEditorState {
    /* Per team mode: a team of fewer than six is not saved. */
    int32_t fullTeam[REGISTERED_EDITOR_MODES];
    int32_t row;
    int32_t mode;
    int32_t slot;
    int32_t member;
    int32_t editState;
    RegisteredTeamArea areas[REGISTERED_EDITOR_TEAMS];
    RegisteredPopup popup;
    const char* modeNames[REGISTERED_EDITOR_MODES];
    /* Members the game could not show or battle with, as the slot held them: shown empty and
     * written back unchanged until a creature is put in their place. */
    uint8_t kept[REGISTERED_EDITOR_TEAMS][REGISTERED_EDITOR_MEMBERS];
    uint8_t keptEntries[REGISTERED_EDITOR_TEAMS][REGISTERED_EDITOR_MEMBERS][REGISTERED_EDITOR_ENTRY_BYTES];
} RegisteredEditorState;

extern RegisteredEditorState gRegisteredEditor;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the layout table (in the cartridge's byte order until the entry's check) and the popups'
 * two window colours (r, g, b each). */
extern RegisteredEditorRow gRegisteredEditorRows[REGISTERED_EDITOR_ROWS];
extern uint8_t gRegisteredEditorWindowColors[2][3];
/* The kana keyboard's codes: two-byte codes of the game's Japanese character set, high byte
 * first, or single-byte codes; 0x5E ends the text. */
extern const uint16_t RegisteredEditor_Keys[REGISTERED_EDITOR_KEY_ROWS][REGISTERED_EDITOR_KEY_COLUMNS];

/* Both arguments are ignored; 0. */
uint32_t RegisteredEditor_Main(uint32_t argument, void* pointer);
/* The table's 16-bit fields into host order when a field kind shows it is still in the
 * cartridge's; 1 when it swapped them. */
int32_t RegisteredEditor_FixRowOrder(RegisteredEditorRow* rows);
/* The mode names and full-team flags, and the browsing state on slot 0 of mode 0. */
void RegisteredEditor_Init(RegisteredEditorState* s);
/* The ten slots of the current mode into the areas. */
void RegisteredEditor_LoadTeams(RegisteredEditorState* s);
/* The current area's current creature. */
MonRecord* RegisteredEditor_Current(RegisteredEditorState* s);
/* Browsing with controller 1's pressed-or-repeated buttons. */
void RegisteredEditor_HandleBrowse(RegisteredEditorState* s, uint16_t repeated);
/* The open popup with the pressed-or-repeated and held buttons. */
void RegisteredEditor_HandlePopup(RegisteredEditorState* s, uint16_t repeated, uint16_t held);
/* 1 when the row's popup opened. */
int32_t RegisteredEditor_OpenPopup(RegisteredEditorState* s, const RegisteredEditorRow* row);
/* A field's number as a number popup reads it, and what a confirmed number does to it. */
uint32_t RegisteredEditor_ReadField(RegisteredEditorState* s, int32_t field);
void RegisteredEditor_ApplyNumber(RegisteredEditorState* s, int32_t field, uint32_t value);
/* A confirmed list position, and a confirmed text. */
void RegisteredEditor_ApplyListPosition(RegisteredEditorState* s, int32_t field, int32_t position);
void RegisteredEditor_ApplyText(RegisteredEditorState* s, int32_t field, const char* text);
/* One key typed into the text popup (the held buttons for the voiced forms); 1 when it was the
 * end key. */
int32_t RegisteredEditor_TypeKey(RegisteredPopup* popup, uint16_t code, uint16_t held);
/* The slot and member back into 0..9 and 0..5. */
void RegisteredEditor_WrapSelection(RegisteredEditorState* s);
/* Every area with creatures written to consecutive slots from 0 (an empty one skipped, a short one
 * too in a full-team mode), the rest freed, all banks written. */
void RegisteredEditor_SaveTeams(RegisteredEditorState* s);
/* What a field shows, formatted into out. */
void RegisteredEditor_FieldText(RegisteredEditorState* s, int32_t field, char* out, size_t size);
void RegisteredEditor_Draw(RegisteredEditorState* s);

extern const FragmentRegistryEntry gRegisteredEditorFragment;

#ifdef __cplusplus
}

static_assert(sizeof(RegisteredEditorRow) == 36, "a layout row");
static_assert(sizeof(RegisteredTeamArea) == 544, "a team area");
#endif
