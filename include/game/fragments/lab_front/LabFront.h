#pragma once

/* The Lab front screen, overlay "fragment30": the hub of the Lab. A card with the active cartridge's
 * trainer, a host character who blinks and talks, a help line and a menu of four destinations, plus
 * the gifts waiting for the player (a second-generation cartridge's gift item, up to two gift
 * creatures of the game's progress). It answers the number of the Lab screen to run next
 * (gLabNextScreen). Game thread only. */

#include "game/core/Fragments.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_FRONT_NAME "fragment30"
#define LAB_FRONT_CONSOLE_BASE 0x88100000u
#define LAB_FRONT_POOL_BYTES 98304u
#define LAB_FRONT_INTRO_FRAMES 6
#define LAB_FRONT_NOTICE_WAIT 255
#define LAB_FRONT_NOTICE_FRAMES 6
#define LAB_FRONT_TALK_FRAMES 9
#define LAB_FRONT_MARK_FRAMES 20

/* The screens a front screen comes from and leads to. */
enum {
    LAB_FRONT_TO_STORAGE = 0,
    LAB_FRONT_TO_BOOK = 1,
    LAB_FRONT_TO_EXCHANGE = 5,
    LAB_FRONT_TO_CARTRIDGE = 6,
    LAB_FRONT_STAY = 7,
    LAB_FRONT_LEAVE = 8,
};

/* The gift creatures the game's progress grants. */
#define LAB_FRONT_GIFT_SPECIES_A 83
#define LAB_FRONT_GIFT_SPECIES_B 207

typedef struct LabFrontRect {
    int16_t x;
    int16_t y;
    uint16_t w;
    uint16_t h;
} LabFrontRect;

typedef struct LabFrontState {
    uint16_t column;
    uint16_t row;
    uint8_t giftItem;
    uint8_t firstGift;
    uint8_t secondGift;
    uint8_t intro;
    /* 255 waiting for a key on the gift notice, 1..6 the notice ending, 0 normal. */
    int8_t notice;
    uint8_t markFrame;
    uint32_t newGiftItem;
    uint32_t newGiftCreature;
    uint8_t blink;
    uint8_t blinkTimer;
    uint8_t talkTimer;
    /* 1 while the background covers the whole screen (opening and fade-out). */
    uint32_t leaving;
    uint32_t placeAllowed;
    uint32_t storageAllowed;
    /* 0, or 1..5: a refusal that replaces the help line until the cursor moves. */
    int32_t message;
    LabFrontRect windowA;
    LabFrontRect windowB;
    LabTween glow;
} LabFrontState;

/* The screen's data image: filled from the cartridge image when the data images are lifted, zeros
 * until then (tests set their own). */
typedef struct LabFrontData {
    float fadeIn;
    float fadeOut;
    uint8_t windowColors[2][4];
    float noticeScales[7];
    float pulseScales[LAB_FRONT_MARK_FRAMES];
    uint8_t mouth[10];
    /* x, y, w, h of the highlight box of each item: 0 (2, 0), 1 (3, 0), 2 (3, 1), 3 + column row 2. */
    int16_t boxes[4][8];
    char idFormat[8];
    uint8_t giftMoves[2][4];
    /* The party's count and capacity in the creature dialog. */
    char partyFormat[8];
} LabFrontData;
extern LabFrontData gLabFrontData;

/* Null while the screen is not running. */
extern LabFrontState* gLabFront;
extern MemPool* gLabFrontPool;

extern const FragmentRegistryEntry gLabFrontFragment;

/* The overlay's entry: fromScreen is the Lab screen the player comes from (8 on the first entry). */
uint32_t LabFront_Run(uint32_t fromScreen, void* unused);
void LabFront_Init(int32_t fromScreen);
void LabFront_Update(void);
/* Mode 0 fading in, 1 running, 2 fading out. */
void LabFront_Draw(int32_t mode);
void LabFront_FadeOut(void);
/* Controller ports 0..3 whose load state is neither 1 nor 4. */
int32_t LabFront_CountCartridgePorts(void);
void LabFront_ClearTakenGift(void);
void LabFront_SetCursor(uint16_t column, uint16_t row);
/* The help line's message of group 30 this frame. */
int32_t LabFront_HelpMessage(void);
void LabFront_DrawBackgroundTiles(const void* image, int32_t x, int32_t y, int32_t w, int32_t h);
/* The image scaled about its centre, its upper and lower halves loaded and drawn one after the
 * other; nothing for a scale of 0 or less, or an image with a palette. */
void LabFront_DrawScaledImage(int32_t x, int32_t y, const ImageRecord* image, float scale);
/* The marks of the waiting gifts at the top right, scaled. */
void LabFront_DrawItemMarks(float scale);
/* A rectangle shaded from the top colour down to the bottom colour (RGB of each). */
void LabFront_DrawShadedRect(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* topColor,
                             const uint8_t* bottomColor);
/* Two images blended in two cycles, 1:1 at (x, y): the first's alpha times the primitive alpha, the
 * second's colour under noise, tinted from the environment (RGB) to the primitive (RGBA) colour.
 * Leaves the two-cycle mode set; nothing when an image is missing or has a palette. */
void LabFront_DrawTwoTexImage(int32_t x, int32_t y, const ImageRecord* first, const ImageRecord* second,
                              uint32_t primRgba, uint32_t envRgb);

/* The gift dialogs: false when no place has room (or no window could be opened). */
int32_t LabFront_OpenItemDialog(uint8_t item);
int32_t LabFront_OpenCreatureDialog(uint8_t species);

/* Tests only: no state, the data image zero. */
void LabFront_ResetForTests(void);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(offsetof(LabFrontState, giftItem) == 4 && offsetof(LabFrontState, intro) == 7 &&
                  offsetof(LabFrontState, newGiftItem) == 12 && offsetof(LabFrontState, blink) == 20 &&
                  offsetof(LabFrontState, leaving) == 24 && offsetof(LabFrontState, message) == 36 &&
                  offsetof(LabFrontState, windowA) == 40 && offsetof(LabFrontState, glow) == 56 &&
                  sizeof(LabFrontState) == 68,
              "the front screen's state");
#endif
