#pragma once

/* The Lab library's own data, shared by every Lab screen while the library is mapped: the colour
 * tables, the background set-up list and the key-repeat states of its data image, the images the
 * screens hand it and the background pulse, and the state that outlives one Lab screen (the
 * cartridge card, the next screen, the dialog flags, the shared list, the widget slots, the message
 * box and the transition). The storage screens' Lab port, game id, trainer id and name are the
 * cartridge card's fields, their notice box is the message box, and the Lab's mode is the game
 * flow's Lab screen (GameFlow_GetLabScreen). The tables are filled from the cartridge image when the
 * data images are lifted (zeros and one end-of-list command until then); the repeat states start
 * from the image's values whenever the library is loaded, and every screen resets the ones it uses.
 * Game threads only. */

#include "game/core/DisplayBuffers.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_COLOR_ID_COUNT 18
/* One colour per id, then the colour of every other id. */
#define LAB_LOOKUP_COLOR_COUNT 19
/* Games 1..6, then the colour of every other game id. */
#define LAB_GAME_COLOR_COUNT 7
#define LAB_SETUP_LIST_CAPACITY 32

/* ---- Data image: filled from the cartridge image when the data images are lifted ------------- */

/* R, G, B of blend colour A (amount 0), then B (amount 255). */
extern uint8_t gLabBlendColors[2][3];
extern uint8_t gLabColorIds[LAB_COLOR_ID_COUNT];
extern uint8_t gLabLookupColors[LAB_LOOKUP_COLOR_COUNT][3];
extern uint8_t gLabGameColors[LAB_GAME_COLOR_COUNT][3];
/* Called before the mirrored background is drawn. */
extern DisplayCommand gLabBackgroundSetupList[LAB_SETUP_LIST_CAPACITY];

/* One repeat state per kind of control, shared by all controls of that kind. */
typedef struct LabRepeatState {
    uint8_t listTimer;
    uint8_t listSound;
    uint8_t cyclerTimer;
    uint8_t cyclerSound;
    uint8_t dpadTimer;
} LabRepeatState;
extern LabRepeatState gLabRepeat;

/* R, G, B, A of the top and the bottom of the front screen's rounded windows. */
extern uint8_t gLabStyle3Colors[2][4];

/* ---- Shared state ----------------------------------------------------------------------------- */

/* Images of the screens' loaded groups that the library draws with; null until a screen sets them
 * (the mirrored background by LabLib_LoadBackground). */
typedef struct LabImages {
    /* Widget windows and the message box. */
    ImageRecord* windowBackground;
    ImageRecord* frameTile;
    /* Arrows: the large one, the small one (14 pixels drawn) and the narrow one (10). */
    ImageRecord* largeArrow;
    ImageRecord* smallArrow;
    ImageRecord* narrowArrow;
    ImageRecord* background;
} LabImages;
extern LabImages gLabImages;

/* The text colour last sent by LabLib_SetTextColor or remembered by LabLib_CacheColor. */
extern uint8_t gLabTextColor[3];
/* The green channel of the mirrored background (LabLib_InitBackgroundPulse). */
extern LabTween gLabBackgroundPulse;

/* ---- State the Lab screens share while the player moves between them ------------------------- */

#define LAB_TRAINER_NAME_BYTES 11

/* The Lab's cartridge, filled by the front screen's set-up each time it starts. */
typedef struct LabCartridgeCard {
    /* The active Cartlink port, 0..3. */
    int8_t port;
    uint16_t trainerId;
    /* 0 none, 1..4 first generation, 5..6 second, 7 the third second-generation edition. */
    uint8_t gameId;
    /* Game text. */
    char trainerName[LAB_TRAINER_NAME_BYTES];
} LabCartridgeCard;
extern LabCartridgeCard gLabCartridgeCard;

/* The screen the running Lab screen hands over to (7 while the front screen stays). */
extern int32_t gLabNextScreen;
/* Cleared while a dialog takes the input, and while a dialog covers the screen's own panels. */
extern int32_t gLabInputEnabled;
extern int32_t gLabPanelsShown;
/* A list that keeps its position and scroll across the Lab's screens. */
extern LabList gLabSharedList;
/* The model loader of the creature book's visit (made by the Lab's book state); null otherwise. */
extern struct ModelLoader* gLabModelLoader;

/* The widget windows, their step count for styles 1 and 2, and the message box. */
extern LabWidgetSlot gLabWidgets[LAB_WIDGET_SLOTS];
extern int8_t gLabWidgetSteps;
extern LabMessageBox gLabMessageBox;
/* The one screen transition. */
extern LabTransition gLabTransition;

/* Tests only: the data image's tables and states zero, the set-up list one end-of-list command, no
 * images, the shared state, slots, message box and transition cleared. */
void LabLib_ResetForTests(void);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(offsetof(LabCartridgeCard, trainerId) == 2 && offsetof(LabCartridgeCard, gameId) == 4 &&
                  offsetof(LabCartridgeCard, trainerName) == 5 && sizeof(LabCartridgeCard) == 16,
              "the cartridge card");
#endif
