#pragma once

/* The computer-opponent record editor, overlay "fragment76" (debug item 6): one 68-byte record of
 * the computer opponents' table of the cartridge image loaded into a buffer, its fields changed
 * through the items of the overlay's item table on three pages, and the record written back into
 * the cartridge image on request. Game main thread only. */

#include "game/core/Pads.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AI_EDITOR_NAME "fragment76"
#define AI_EDITOR_CONSOLE_BASE 0x8F700000u
#define AI_EDITOR_ROM_START 0x3667F0u
#define AI_EDITOR_ROM_END 0x3690C0u

#define AI_RECORD_ROM 0x158335Cu
#define AI_RECORD_SIZE 68
#define AI_RECORD_BUFFER 72
#define AI_EDITOR_ITEMS 81
#define AI_EDITOR_PAGES 3

/* The console addresses the items may name: the tool's variables in its data image, and the record
 * buffer, which follows the overlay's image. Any other address leaves its item inert. */
#define AI_EDITOR_SPARE_BYTE_ADDRESS (AI_EDITOR_CONSOLE_BASE + 0x2360u)
#define AI_EDITOR_RECORD_NUMBER_ADDRESS (AI_EDITOR_CONSOLE_BASE + 0x2361u)
#define AI_EDITOR_SPARE_WORD_ADDRESS (AI_EDITOR_CONSOLE_BASE + 0x23ACu)
#define AI_EDITOR_BUFFER_ADDRESS (AI_EDITOR_CONSOLE_BASE + (AI_EDITOR_ROM_END - AI_EDITOR_ROM_START))

enum {
    AI_ITEM_LABEL = 0,
    AI_ITEM_SHOWN = 1,
    AI_ITEM_SAVE = 2,
    AI_ITEM_RECORD = 3,
    AI_ITEM_BYTE = 4,
    AI_ITEM_FLAG_A = 5,
    AI_ITEM_FLAG_B = 6,
    AI_ITEM_FLAG_C = 7,
    AI_ITEM_END = 8,
};

/* 48 bytes as the overlay keeps them. */
typedef struct AiEditItem {
    uint8_t kind;
    uint8_t page;
    uint8_t column;
    uint8_t row;
    uint32_t minimum;
    /* Kinds 1..4 the highest value; kinds 5..7 the bits the item toggles. */
    uint32_t maximum;
    char label[32];
    /* The console address of the edited byte or word. */
    uint32_t value;
} AiEditItem;

/* The overlay's data from the cartridge image (zeros until a table set lifts them). */
typedef struct AiEditorData {
    uint8_t windowColours[2][4];
    AiEditItem items[AI_EDITOR_ITEMS];
    uint16_t columnWidth;
    uint16_t rowHeight;
    uint8_t maxColumn;
    uint8_t maxRow;
    /* One integer. */
    char valueFormat[4];
    /* Kinds 5 and 6: on, off; kind 7: off, on. */
    char flagTexts[3][2][8];
    char title[12];
} AiEditorData;
extern AiEditorData gAiEditorData;

typedef struct AiEditorState {
    uint8_t spareByte;
    uint8_t recordNumber;
    int32_t page;
    int32_t cursor;
    int32_t running;
    int16_t repeat;
    uint32_t spareWord;
    uint8_t record[AI_RECORD_BUFFER];
} AiEditorState;
extern AiEditorState gAiEditor;

/* The cartridge image the records come from and go to: the DMA's, or a test's. */
typedef struct AiEditorRom {
    int32_t (*read)(void* destination, uint32_t romStart, uint32_t romEnd);
    int32_t (*write)(const void* source, uint32_t romStart, uint32_t romEnd);
} AiEditorRom;
/* Tests only: null puts the DMA back. */
void AiEditor_SetRomForTests(const AiEditorRom* rom);
/* The access in use; the battle record editor reads the opponent records through it as well. */
const AiEditorRom* AiEditor_Rom(void);

uint32_t AiEditor_Main(uint32_t argument, void* pointer);
void AiRecord_Load(int32_t n);
void AiRecord_Save(int32_t n);
/* One button a frame from controller 1's record: a new press of the d-pad or a C button first,
 * held ones repeated after ten silent frames and then every second frame; 0 for none. */
uint16_t AiEditor_ReadKey(const PadState* pad);
void AiEditor_Update(const PadState* pad);
/* The cursor item changed by the step (+1, -1, or +2/-2 for a tenth of its range). */
void AiItem_Edit(int32_t how);
/* The cursor moved by one d-pad direction among the current page's items. */
void AiEditor_MoveCursor(uint16_t direction);
void AiEditor_NextPage(void);
void AiEditor_PrevPage(void);
void AiEditor_Draw(void);
/* The host byte or word an item's address names, or null when it is none of the tool's own. */
void* AiEditor_FieldOf(uint32_t address, uint32_t width);

extern const FragmentRegistryEntry gAiEditorFragment;

#ifdef __cplusplus
}

static_assert(sizeof(AiEditItem) == 48, "an item of the opponent editor");
#endif
