#pragma once

/* The picture viewer, overlay "fragment74": any picture of the game's picture archive shown by
 * group and number, at either screen resolution, with its top enlarged at the high one. Game main
 * thread only. */

#include "game/core/AssetArchive.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PICTURE_VIEWER_NAME "fragment74"
#define PICTURE_VIEWER_CONSOLE_BASE 0x8F600000u
#define PICTURE_VIEWER_ROM_START 0x363590u
#define PICTURE_VIEWER_ROM_END 0x364500u

#define PICTURE_VIEWER_FORMAT_BYTES 32

enum {
    PICTURE_VIEWER_FADING_IN = 0,
    PICTURE_VIEWER_CHOOSING = 1,
    PICTURE_VIEWER_FADING_OUT = 2,
    PICTURE_VIEWER_OTHER_RESOLUTION = 3,
    PICTURE_VIEWER_LEAVE = 4,
};

/* What the input asks for. */
enum {
    PICTURE_VIEWER_STAY = 0,
    PICTURE_VIEWER_EXIT = 1,
    PICTURE_VIEWER_NEW_RESOLUTION = 2,
};

typedef struct PictureViewerState {
    AssetArchive* archive;
    /* 0: 320 x 240, 1: 640 x 480. */
    int16_t chosenRes;
    int16_t currentRes;
    /* 0 resolution, 1 group, 2 picture. */
    int16_t row;
    int16_t group;
    int16_t picture;
    int16_t loadedGroup;
    int16_t loadedPicture;
    int16_t groupCount;
    /* 0 until a group is loaded. */
    int16_t pictureCount;
    uint8_t reload;
    union {
        ImageRecord record;
        uint8_t bytes[PICTURE_BYTES];
    } buffer;
} PictureViewerState;

extern PictureViewerState gPictureViewer;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the three rows' label messages of group 66, the two resolution names' messages, and the
 * value format of the group and picture rows (two integers). */
extern uint16_t gPictureViewerLabels[3];
extern uint16_t gPictureViewerResolutionNames[2];
extern char gPictureViewerFormat[PICTURE_VIEWER_FORMAT_BYTES];

/* Both arguments are ignored; 0. */
uint32_t PictureViewer_Main(uint32_t argument, void* pointer);
/* Controller 1's newly pressed and pressed-or-repeated buttons: PICTURE_VIEWER_STAY, _EXIT or
 * _NEW_RESOLUTION. */
int32_t PictureViewer_HandleInput(PictureViewerState* state, uint16_t pressed, uint16_t repeated);
/* The chosen picture and its group's picture count, when asked for and not loaded already. */
void PictureViewer_Load(PictureViewerState* state);
void PictureViewer_Draw(const PictureViewerState* state);

extern const FragmentRegistryEntry gPictureViewerFragment;

#ifdef __cplusplus
}
#endif
