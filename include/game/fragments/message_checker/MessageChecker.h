#pragma once

/* The message fit checker, overlay "fragment85": game messages, their placeholders expanded with
 * the widest texts of their kind, shown in a text window of the game's size, browsed by hand or run
 * through with a pause at every text wider than the window. Two sets: messages 16..191 of group 16,
 * and messages 3..24 of each of groups 76..330 (texts that may carry a face picture). Game main
 * thread only. */

#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MESSAGE_CHECKER_NAME "fragment85"
#define MESSAGE_CHECKER_CONSOLE_BASE 0x8FD00000u
#define MESSAGE_CHECKER_ROM_START 0x4320C0u
#define MESSAGE_CHECKER_ROM_END 0x434720u

#define MESSAGE_CHECKER_TEXT_BYTES 256
#define MESSAGE_CHECKER_MAX_WIDTH 248
#define MESSAGE_CHECKER_FIRST_INDEX16 16
#define MESSAGE_CHECKER_LAST_INDEX16 191
#define MESSAGE_CHECKER_FIRST_GROUP 76
#define MESSAGE_CHECKER_LAST_GROUP 330
#define MESSAGE_CHECKER_FIRST_INDEX 3
#define MESSAGE_CHECKER_LAST_INDEX 24

enum {
    MESSAGE_CHECKER_MENU = 0,
    MESSAGE_CHECKER_BROWSE16 = 1,
    MESSAGE_CHECKER_BROWSE_GROUPS = 2,
    MESSAGE_CHECKER_RUN16 = 3,
    MESSAGE_CHECKER_RUN_GROUPS = 4,
    MESSAGE_CHECKER_LEAVING = 5,
};

enum {
    MESSAGE_CHECKER_STOPPED = 0,
    MESSAGE_CHECKER_RUNNING = 1,
    MESSAGE_CHECKER_PAUSED = 2,
};

typedef struct MessageCheckerState {
    uint8_t mode;
    uint8_t runState;
    /* Mode 2: 0 the group number, 1 the message index. */
    uint16_t column;
    uint16_t cursor;
    int16_t index16;
    int16_t group;
    int16_t index;
    uint16_t groupLabelX;
    uint16_t indexLabelX;
    /* The current text's last FACE tag, -1 when none; the picture in the buffer. */
    int32_t faceGroup;
    int32_t faceIndex;
    int32_t loadedGroup;
    int32_t loadedIndex;
    char text[MESSAGE_CHECKER_TEXT_BYTES];
    union {
        ImageRecord record;
        uint8_t bytes[PICTURE_BYTES];
    } picture;
} MessageCheckerState;

extern MessageCheckerState gMessageChecker;

/* The tool's data image, filled from the cartridge image when the data images are lifted (zeros
 * until then; without the input switch the tool sees no buttons). */
typedef struct MessageCheckerData {
    uint16_t windowX, windowY, windowW, windowH;
    uint8_t windowRgb[3];
    int16_t textDx, textDy;
    int16_t lineHeight;
    uint16_t faceX, faceY, faceW, faceH;
    uint8_t inputSwitch;
    int32_t markCounter;
    /* Console addresses of the lists drawn before the window and before the picture; 0 none. */
    uint32_t windowList;
    uint32_t pictureList;
} MessageCheckerData;

extern MessageCheckerData gMessageCheckerData;

/* How the tool measures a text (font 2, spacing -1): Text_MeasureF, or a test's widths. */
typedef int32_t (*MessageCheckerMeasure)(const char* text);
/* Tests only: null puts the game's measure back. */
void MessageChecker_SetMeasureForTests(MessageCheckerMeasure measure);

/* Both arguments are ignored; 0. */
uint32_t MessageChecker_Main(uint32_t argument, void* pointer);
void MessageChecker_Init(MessageCheckerState* state);
void MessageChecker_PrepareArgs(void);
void MessageChecker_HandleInput(MessageCheckerState* state, uint16_t pressed, uint16_t repeated);
void MessageChecker_Up(MessageCheckerState* state);
void MessageChecker_Down(MessageCheckerState* state);
void MessageChecker_Confirm(MessageCheckerState* state);
void MessageChecker_AutoStep(MessageCheckerState* state);
void MessageChecker_Draw(MessageCheckerState* state);
void MessageChecker_DrawWindow(void);
void MessageChecker_DrawWindowFrame(void);
void MessageChecker_DrawFace(MessageCheckerState* state);
void MessageChecker_DrawOverflowMark(void);
void MessageChecker_DrawTexts(const MessageCheckerState* state);

/* The picture drawn scaled into (x, y, w, h) in strips that each fit one texture load. Nothing when
 * w, h or the image width is 0 or there are no pixels. */
void Image_DrawScaledStrips(int32_t x, int32_t y, int32_t w, int32_t h, int32_t imageWidth,
                            int32_t imageHeight, const void* pixels, int32_t format, int32_t bitSize);
/* The screen heights of those strips, top first (at most capacity); their count. */
int32_t Image_ScaledStripHeights(int32_t h, int32_t imageWidth, int32_t imageHeight, int32_t bitSize,
                                 int32_t* heights, int32_t capacity);
/* Image width / w as the 5.10 step of a texture rectangle. */
int32_t Image_ScaledStep(int32_t imageSize, int32_t size);

extern const FragmentRegistryEntry gMessageCheckerFragment;

#ifdef __cplusplus
}
#endif
