#pragma once

/* The debug select, overlay "fragment68": the game's sixteen debug tools (labels of message group
 * 66) and the host's entries after them in two columns of ten, over a wallpaper of a turning
 * creature that changes every 150 frames. It answers the chosen row + 1, or 0 for B. */

#include "game/graphics/ModelViews.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DEBUG_SELECT_NAME "fragment68"
#define DEBUG_SELECT_CONSOLE_BASE 0x8F000000u
#define DEBUG_SELECT_ROM_START 0x357D20u
#define DEBUG_SELECT_ROM_END 0x358830u

#define DEBUG_SELECT_GAME_ROWS 16
#define DEBUG_SELECT_MESSAGE_GROUP 66
#define DEBUG_SELECT_MODEL_FRAMES 150
#define DEBUG_SELECT_LAST_SPECIES 251
#define DEBUG_SELECT_VIEW_SIZE 128

enum {
    DEBUG_SELECT_FADING_IN = 0,
    DEBUG_SELECT_CHOOSING = 1,
    DEBUG_SELECT_FADING_OUT = 2,
    DEBUG_SELECT_DONE = 3,
};

typedef struct DebugSelectState {
    /* The highlighted row, 0 .. 15 + the host's entries; -1 after B. */
    int32_t cursor;
    /* The species the wallpaper asks for next, 0..251; kept from one visit to the next. */
    int32_t species;
    /* Frames until the next species is asked for. */
    int32_t modelTimer;
    /* 0..127 texels. */
    int32_t textureOffset;
    /* 0 down to -127 pixels. */
    int32_t scroll;
    ModelView* view;
    /* The view's last picture (128 x 128, 16-bit). */
    void* image;
    /* A line about the tool just left, shown under the rows; null for none. */
    const char* notice;
} DebugSelectState;

extern DebugSelectState gDebugSelect;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the message of group 66 that labels each of the sixteen game rows. */
extern uint16_t gDebugSelectLabelMessages[DEBUG_SELECT_GAME_ROWS];

/* previousItem 0 puts the cursor on row 0, else on row previousItem - 1; the spare is ignored. */
uint32_t DebugSelect_Main(uint32_t previousItem, void* spare);
void DebugSelect_RunLoop(void);
/* One step of states 0..3 with controller 1's buttons; the next state. */
int32_t DebugSelect_HandleInput(int32_t state);
void DebugSelect_DrawMenu(void);
void DebugSelect_DrawBackground(void);
/* The last row: 15 + the host's entry count. */
int32_t DebugSelect_LastRow(void);
/* The centre of row r's label. */
void DebugSelect_RowPosition(int32_t row, int32_t* x, int32_t* y);

extern const FragmentRegistryEntry gDebugSelectFragment;

#ifdef __cplusplus
}
#endif
