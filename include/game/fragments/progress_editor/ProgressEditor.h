#pragma once

/* The progress record editor, overlay "fragment71": fourteen fields of the progress record of the
 * save (its counters, unlock flags, settings block and two player entries), A setting the field
 * under the cursor to its other preset value, C-right switching between the player entries, and B
 * storing the blocks back and writing the save. */

#include "game/graphics/Text.h"
#include "game/save/SaveProgress.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PROGRESS_EDITOR_NAME "fragment71"
#define PROGRESS_EDITOR_CONSOLE_BASE 0x8F300000u
#define PROGRESS_EDITOR_ROM_START 0x35E900u
#define PROGRESS_EDITOR_ROM_END 0x35FC90u

#define PROGRESS_EDITOR_ROWS 14
#define PROGRESS_EDITOR_HEADINGS 58
#define PROGRESS_EDITOR_FORMAT_BYTES 16
#define PROGRESS_EDITOR_INLINE_SLOTS 16

enum {
    PROGRESS_EDITOR_FADING_IN = 0,
    PROGRESS_EDITOR_EDITING = 2,
    PROGRESS_EDITOR_FADING_OUT = 3,
    PROGRESS_EDITOR_DONE = 4,
};

typedef struct ProgressEditor {
    uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE];
    uint8_t unlockFlags[SAVE_UNLOCK_FLAGS_SIZE];
    uint8_t settings[SAVE_SETTINGS_BLOCK_SIZE];
    uint8_t entries[2][SAVE_PLAYER_ENTRY_SIZE];
    int32_t cursor;
    /* The player entry rows 3..12 show, 0 or 1. */
    int32_t entry;
    int32_t loopState;
    InlineImageSlot inlineSlots[PROGRESS_EDITOR_INLINE_SLOTS];
} ProgressEditor;

extern ProgressEditor gProgressEditor;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): each row's value format (one integer), and the messages of group 66 heading each player
 * entry. */
extern char gProgressEditorFormats[PROGRESS_EDITOR_ROWS][PROGRESS_EDITOR_FORMAT_BYTES];
extern uint16_t gProgressEditorHeadings[PROGRESS_EDITOR_HEADINGS];

/* Both arguments are ignored; 0. */
uint32_t ProgressEditor_Main(uint32_t argument, void* pointer);
/* The blocks from the save's working copy. */
void ProgressEditor_ReadBlocks(ProgressEditor* editor);
/* The blocks into the record (each marks it changed only when it differs), then the record sealed. */
void ProgressEditor_StoreBlocks(const ProgressEditor* editor);
/* The editing state's buttons of controller 1; 1 when B asks to leave (the blocks are stored then). */
int32_t ProgressEditor_HandleInput(ProgressEditor* editor, uint16_t pressed, uint16_t repeated);
/* A on the row: the field's other preset value. */
void ProgressEditor_ToggleRow(ProgressEditor* editor, int32_t row);
/* What the row shows. */
uint32_t ProgressEditor_RowValue(const ProgressEditor* editor, int32_t row);
void ProgressEditor_Draw(const ProgressEditor* editor);

extern const FragmentRegistryEntry gProgressEditorFragment;

#ifdef __cplusplus
}
#endif
