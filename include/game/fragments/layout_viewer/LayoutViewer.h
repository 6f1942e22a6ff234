#pragma once

/* The layout viewer, overlay "fragment70": any UI layout of the game's layout archive built and
 * shown at either screen resolution, moved around with the d-pad and C buttons. Game main thread
 * only. */

#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAYOUT_VIEWER_NAME "fragment70"
#define LAYOUT_VIEWER_CONSOLE_BASE 0x8F200000u
#define LAYOUT_VIEWER_ROM_START 0x35DD90u
#define LAYOUT_VIEWER_ROM_END 0x35E900u

#define LAYOUT_VIEWER_TEXT_BYTES 32

/* Step results. */
enum {
    LAYOUT_VIEWER_FADING_IN = 0,
    LAYOUT_VIEWER_CHOOSING = 1,
    LAYOUT_VIEWER_FADING_OUT = 2,
    LAYOUT_VIEWER_OTHER_RESOLUTION = 3,
    LAYOUT_VIEWER_LEAVE = 4,
};

typedef struct LayoutViewerState {
    int32_t index;
    /* -1: none built. */
    int32_t loaded;
    UiNode* root;
    int32_t reload;
    /* 1: 640 x 480, 0: 320 x 240. */
    int16_t highRes;
    uint8_t infoShown;
} LayoutViewerState;

extern LayoutViewerState gLayoutViewer;

/* Overlay data, filled from the cartridge image when the data images are lifted (empty until
 * then): the title, the index line (one integer) and the position line (two integers), in English
 * [0] and Japanese [1]. */
extern char gLayoutViewerTexts[2][3][LAYOUT_VIEWER_TEXT_BYTES];

/* Both arguments are ignored; 0. */
uint32_t LayoutViewer_Main(uint32_t argument, void* pointer);
/* The step after state (controller 1's newly pressed and pressed-or-repeated buttons). */
int32_t LayoutViewer_Step(LayoutViewerState* state, int32_t step, uint16_t pressed, uint16_t repeated);
/* The chosen layout built when it is not the one built already. */
void LayoutViewer_Load(LayoutViewerState* state);
/* The root's callback: event 1 moves the root by controller 1's pressed-or-repeated buttons. */
void LayoutViewer_OnNodeEvent(int32_t event, UiNode* node);
void LayoutViewer_DrawInfo(const LayoutViewerState* state);

extern const FragmentRegistryEntry gLayoutViewerFragment;

#ifdef __cplusplus
}
#endif
