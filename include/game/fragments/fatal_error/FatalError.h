#pragma once

/* The fatal error screen, overlay "fragment23": the four controller ports with the connected
 * controllers and their cartridges, the port in error marked and the error message shown. It reads
 * no input and has no way out: the player leaves by closing the program, which ends the process
 * with the screen still up. Tests end it after a number of frames. */

#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FATAL_ERROR_NAME "fragment23"
#define FATAL_ERROR_CONSOLE_BASE 0x82A00000u
#define FATAL_ERROR_ROM_START 0x14DF30u
#define FATAL_ERROR_ROM_END 0x14FE00u
#define FATAL_ERROR_PORTS 4
#define FATAL_ERROR_MESSAGE_BYTES 512

typedef struct FatalPortAnim {
    uint16_t bobPhase;
    int16_t baseX, baseY;
    int16_t xOffset, yOffset;
    /* The shadow's own x at binding. */
    int16_t shadowBaseX;
} FatalPortAnim;

typedef struct FatalErrorScreen {
    uint8_t loadState[FATAL_ERROR_PORTS];
    uint8_t gameId[FATAL_ERROR_PORTS];
    uint8_t connected[FATAL_ERROR_PORTS];
    FatalPortAnim anim[FATAL_ERROR_PORTS];
    int16_t cableX[FATAL_ERROR_PORTS], cableY[FATAL_ERROR_PORTS];
    int32_t errorPort;
    /* The message index + 1; 0 or less shows none. */
    int32_t messageCode;
    /* -1 until the error port's controller has been drawn. */
    int16_t markerX, markerY;
    uint32_t markerFrame;
    uint32_t frame;
    uint16_t shakePhase;
    uint16_t shakeStep;
    int16_t messageBaseX, messageBaseY;
    UiNode* ports;
    UiNode* message;
    UiNode* figure;
    UiImageAnim eyes;
    char text[FATAL_ERROR_MESSAGE_BYTES];
} FatalErrorScreen;

/* The overlay's data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the marker's two colour sets (bytes 0..2 the primitive colour, 4..7 the environment
 * colour), the four figure sequences and the message's extra line spacing. */
extern uint8_t gFatalMarkerColours[2][8];
extern UiImageAnimSequence gFatalEyeSequences[4];
extern int16_t gFatalExtraSpacing;

/* The screen's record while it runs. */
extern FatalErrorScreen gFatalError;

/* The port in error in the argument, the message code in the pointer argument. Does not return
 * (but under the test limit). */
uint32_t FatalError_Main(uint32_t port, void* messageCode);
extern const FragmentRegistryEntry gFatalErrorFragment;

/* The cartridge icon of a game id on the port. */
uint16_t FatalError_IconIndex(int32_t port, int32_t gameId);
/* One frame's bob and shake. */
void FatalError_Animate(FatalErrorScreen* screen);
/* The frame's picture. */
void FatalError_Draw(FatalErrorScreen* screen);
/* Node callbacks; the node's value holds its port. */
void FatalError_PlugCallback(int32_t event, UiNode* node);
void FatalError_ControllerCallback(int32_t event, UiNode* node);
void FatalError_ShadowCallback(int32_t event, UiNode* node);
void FatalError_CartridgeCallback(int32_t event, UiNode* node);
void FatalError_MessageCallback(int32_t event, UiNode* node);
void FatalError_EyesCallback(int32_t event, UiNode* node);

/* Tests only: with n > 0 the screen closes and returns after n frames; 0 runs it for good. */
void FatalError_SetFrameLimitForTests(int32_t frames);

#ifdef __cplusplus
}
#endif
