#pragma once

/* The zoom view, overlay "fragment33": a species page's model full-screen on a 320 x 240 screen
 * between two rulers, with its name, type icons and a button hint. The C buttons turn it, it turns
 * by itself after a pause, A plays the cry, START resets the view and B goes back to the book; the
 * orientation comes from the book's record and goes back into it. Game thread only. */

#include "game/core/Fragments.h"
#include "game/graphics/ModelViews.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZOOM_VIEW_NAME "fragment33"
#define ZOOM_VIEW_CONSOLE_BASE 0x88400000u
#define ZOOM_STEP 1024
#define ZOOM_SPIN_STEP 16
#define ZOOM_SPIN_TOP 256
#define ZOOM_LEAVE_IDLE_CAP 120

/* Begins with a model view, so that the loader's and the views' functions apply to it. */
typedef struct ZoomView {
    ModelView view;
    uint8_t inputLock;
    uint8_t lastBusyMask;
    uint16_t species;
    uint8_t type1;
    uint8_t type2;
    const char* hint;
    int16_t hintTextX;
    int16_t hintBoxX;
    int16_t hintBoxWidth;
    int16_t hintShadeX;
    int16_t hintShadeWidth;
    int16_t hintIconX;
    /* Frames without turning before the model turns by itself. */
    int16_t idleReset;
} ZoomView;

/* The overlay's data image: filled from the cartridge image when the data images are lifted, zeros
 * until then (tests set their own). */
typedef struct ZoomData {
    float fadeIn;
    float fadeOut;
    /* The console address of the camera tree's geometry list; 0 none. */
    uint32_t geoList;
} ZoomData;
extern ZoomData gZoomData;

/* Null while the view is not running. */
extern ZoomView* gZoom;
extern const FragmentRegistryEntry gZoomViewFragment;
/* The overlay's routines that its data names, by console address (filled with the generated
 * tables; tests set their own). */
extern CodeAddressEntry gZoomViewCodeAddresses[1];

/* The entry: the argument is not read; 0. */
uint32_t Zoom_Main(uint32_t argument, void* species);
void Zoom_Init(int32_t species);
void Zoom_Run(void);
/* One frame's input of the running view with the sound channels' busy mask; 1 when B leaves. */
int32_t Zoom_Step(uint8_t busyMask);
void Zoom_Leave(void);
void Zoom_Draw(void);
void Zoom_UpdateRotation(ZoomView* zoom);
/* The geometry list's camera callback: at event 0 the node becomes the pivot (an object node). */
int32_t Zoom_CaptureCamera(int32_t event, SceneNode* node);
void Zoom_DrawBackground(int32_t dim);
void Zoom_DrawLabelFrame(int32_t x, int32_t y, int32_t w, int32_t h);

/* Tests only. */
void Zoom_ResetForTests(void);

#ifdef __cplusplus
}
#endif
