#pragma once

/* The item-storage fill, overlay "fragment42": with the Lab storage of the cartridge's trainer in
 * controller port 1 loaded, it shows how many entries the save's two item storage lists hold, and
 * Start fills both with every item, 99 of each, and writes the save. B leaves. It runs beside the
 * Lab library and the storage library inside the state handler's "item" heap scope. */

#include "game/core/Pools.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ITEM_FILL_NAME "fragment42"
#define ITEM_FILL_CONSOLE_BASE 0x88D00000u
#define ITEM_FILL_ROM_START 0x1E4D70u
#define ITEM_FILL_ROM_END 0x1E59F0u

#define ITEM_FILL_POOL_BYTES 81920
#define ITEM_FILL_ENTRIES 250
#define ITEM_FILL_COUNT 99
#define ITEM_FILL_TEXT_BYTES 48
#define ITEM_FILL_LINES 6

enum {
    ITEM_FILL_IDLE = 0,
    ITEM_FILL_SAVED = 1,
    /* The lists or the flash could not be written (the user is told). */
    ITEM_FILL_FAILED = 2,
    /* Both item tables are all zero (not in the cartridge image): nothing was filled or written. */
    ITEM_FILL_NO_TABLE = 3,
};

typedef struct ItemFillState {
    MemPool* pool;
    /* What the last Start came to. */
    int32_t result;
} ItemFillState;

extern ItemFillState gItemFill;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the item ids of each list's 250 entries, the fade factors (the fades last frames per
 * second x factor x 0.5 frames), the title, the six lines (three notes, one line, two
 * instructions), the two lists' labels and the count format (one integer). */
extern uint8_t gItemFillItems[2][ITEM_FILL_ENTRIES];
extern float gItemFillFadeIn;
extern float gItemFillFadeOut;
extern char gItemFillTitle[ITEM_FILL_TEXT_BYTES];
extern char gItemFillLines[ITEM_FILL_LINES][ITEM_FILL_TEXT_BYTES];
extern char gItemFillLabels[2][ITEM_FILL_TEXT_BYTES];
extern char gItemFillCountFormat[8];

/* Both arguments are ignored; 0. */
uint32_t ItemFill_Main(uint32_t argument, void* pointer);
/* The frames of a fade by its factor at the current frame rate, 1..255. */
int32_t ItemFill_FadeFrames(float factor);
/* Start: both save lists filled, written back and bank 3 written; ITEM_FILL_SAVED or ITEM_FILL_FAILED,
 * or ITEM_FILL_NO_TABLE with nothing written while both item tables are all zero. A list whose own
 * table is all zero is left as it is. */
int32_t ItemFill_FillAndSave(void);
/* The main phase's buttons of controller 1; 1 when B asks to leave. */
int32_t ItemFill_HandleInput(uint16_t pressed);
void ItemFill_Draw(void);

extern const FragmentRegistryEntry gItemFillFragment;

#ifdef __cplusplus
}
#endif
