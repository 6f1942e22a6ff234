#pragma once

/* The cartridge creature editor, overlay "fragment77" (debug item 3): the party or one box of the
 * handheld cartridge in port 1 loaded, one creature record at a time shown in 23 rows and changed
 * through popups (a list, decimal or hexadecimal digits, a character keyboard), and the loaded
 * party or box written back to the cartridge with "SAVE". Game main thread only. */

#include "game/core/Pads.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CART_MON_EDITOR_NAME "fragment77"
#define CART_MON_EDITOR_CONSOLE_BASE 0x8F800000u
#define CART_MON_EDITOR_ROM_START 0x3690C0u
#define CART_MON_EDITOR_ROM_END 0x36DD90u

#define CART_MON_EDITOR_ROWS 23
#define CART_MON_EDITOR_PARTY 6
#define CART_MON_EDITOR_BOXES 14
#define CART_MON_EDITOR_BOX_SIZE 20
#define CART_MON_EDITOR_TEXT 12
#define CART_MON_KEY_COLUMNS 15
#define CART_MON_KEY_ROWS 7
/* The key that confirms a text. */
#define CART_MON_KEY_END 0xA5

enum {
    CART_MON_BROWSE = 0,
    CART_MON_DECIMAL = 1,
    CART_MON_HEX = 2,
    CART_MON_TEXT = 3,
    CART_MON_LIST = 4,
};

/* 34 bytes as the overlay keeps them. */
typedef struct CartMonEditorRow {
    uint16_t kind;
    uint16_t x;
    uint16_t y;
    uint16_t minimum;
    uint16_t maximum;
    /* Digits, list width in 20-pixel units, or text width. */
    uint16_t size;
    /* Up, down, left, right. */
    uint8_t neighbours[4];
    char label[18];
} CartMonEditorRow;
extern const CartMonEditorRow kCartMonEditorRows[CART_MON_EDITOR_ROWS];

typedef struct CartMonEditorPopup {
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
    /* Selection, digit cursor, or keyboard column. */
    int16_t cursor;
    /* Window top, highest digit index, or keyboard row. */
    int16_t top;
    /* Insertion point of the text. */
    int16_t insert;
    /* The list's last position. */
    int16_t last;
    /* Digits least significant first, or the text. */
    uint8_t digits[8];
    char text[CART_MON_EDITOR_TEXT + 1];
    uint16_t capacity;
} CartMonEditorPopup;

typedef struct CartMonEditorState {
    int32_t port;
    int32_t row;
    int32_t editState;
    /* 0 the party, 1..14 box 1..14. */
    int32_t source;
    int32_t count;
    int32_t recordIndex;
    /* The loaded source's record at the index; null when it holds none. */
    MonRecord* current;
    /* Per source: its records were read (a stream that could not be opened leaves it unloaded, and
     * "SAVE" is refused for it). */
    uint8_t loaded[CART_MON_EDITOR_BOXES + 1];
    uint8_t leaving;
    uint8_t partyCount;
    MonRecord party[CART_MON_EDITOR_PARTY];
    struct {
        char name[18];
        uint8_t count;
        MonRecord records[CART_MON_EDITOR_BOX_SIZE];
    } boxes[CART_MON_EDITOR_BOXES];
    uint16_t trainerId;
    struct {
        uint16_t day;
        uint8_t hour;
        uint8_t minute;
        uint8_t second;
        uint8_t subSecond;
    } clock;
    CartMonEditorPopup popup;
} CartMonEditorState;
extern CartMonEditorState gCartMonEditor;

/* The overlay's data from the cartridge image (zeros until a table set lifts them). A format that
 * asks for other arguments than the editor gives is not used. */
typedef struct CartMonEditorData {
    char title[32];
    char partyText[16];
    char emptyChoice[16];
    /* Status classes 1 and 2. */
    char statusMarks[2][4];
    /* Per game id 0..7. */
    char gameNames[8][12];
    char weekdays[7][12];
    uint8_t keys[CART_MON_KEY_ROWS][CART_MON_KEY_COLUMNS];
    uint16_t textCapacity[CART_MON_EDITOR_ROWS];
    /* One integer. */
    char numberFormat[8];
    char hexFormat[8];
    char listIdFormat[8];
    /* A text and an integer: the source and the record number. */
    char sourceFormat[16];
    /* Four integers: hour, minute, second, half-frames. */
    char clockFormat[24];
} CartMonEditorData;
extern CartMonEditorData gCartMonEditorData;

uint32_t CartMonEditor_Main(uint32_t argument, void* pointer);
void CartMonEditor_Init(CartMonEditorState* editor);
/* The source's records read from the cartridge; 1 when its stream opened. */
int32_t CartMonEditor_Load(CartMonEditorState* editor, int32_t source);
/* The loaded source written back; 1 when written. */
int32_t CartMonEditor_Save(CartMonEditorState* editor);
/* One frame's input of the edit state: controller 1's record and its d-pad repeat. */
void CartMonEditor_HandleInput(CartMonEditorState* editor, const PadState* pad, uint16_t dpad);
/* A confirmed value of the current row, limited to the row's range first. */
void CartMonEditor_Apply(CartMonEditorState* editor, int32_t value);
/* One frame of the running clock. */
void CartMonEditor_TickClock(CartMonEditorState* editor);
void CartMonEditor_Draw(const CartMonEditorState* editor);

extern const FragmentRegistryEntry gCartMonEditorFragment;

#ifdef __cplusplus
}

static_assert(sizeof(CartMonEditorRow) == 34, "a row of the creature editor");
#endif
