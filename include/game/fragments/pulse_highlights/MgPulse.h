#pragma once

/* The pulse highlights: one scene object per player shows a highlight model whose size beats
 * between half and full amplitude, in the player's own colours. One set, held by the overlay.
 * Game threads only. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/Objects.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_PULSE_GROUP 433
#define MG_PULSE_PLAYERS 4
/* Phase step per frame: one beat of |sin| takes 16 frames. */
#define MG_PULSE_SPEED 2048

typedef struct MgPulseState {
    int16_t speed;
    uint16_t phase;
    float amplitude;
    int32_t shown[MG_PULSE_PLAYERS];
    SceneNode* model;
    int32_t altModel;
    DisplayCommand* sprite;
    SceneNode group;
    /* The object's id holds its player. */
    SceneObject nodes[MG_PULSE_PLAYERS];
    int32_t debugCursor;
    float debugValue;
    int32_t blink;
} MgPulseState;

extern MgPulseState gMgPulse;

/* Overlay data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the console addresses of the two highlight models' geo lists; per player the primitive
 * R, G, B, A and the environment R, G, B; the developers' line formats (speed, amplitude, value);
 * the overlay's ROM offset and the console address of its render callback. */
extern uint32_t gMgPulseModelLists[2];
extern uint8_t gMgPulseColours[MG_PULSE_PLAYERS][7];
#define MG_PULSE_FORMAT_BYTES 32
extern char gMgPulseDebugFormats[3][MG_PULSE_FORMAT_BYTES];
extern uint32_t gMgPulseRomStart;
extern uint32_t gMgPulseCallbackAddress;

/* The render callback with its console address, once bound from the overlay data. */
extern CodeAddressEntry gMgPulseCodeAddresses[1];
void MgPulse_BindCodeAddresses(void);

void MgPulse_Init(void);
/* The next MgPulse_Init builds the second model. */
void MgPulse_UseAltModel(void);
/* The amplitude is common to all players; the common phase restarts. */
void MgPulse_Start(int32_t player, float x, float y, float amplitude);
void MgPulse_Update(void);
void MgPulse_StopAll(void);
int32_t MgPulse_RenderCallback(int32_t event, SceneNode* node);
void MgPulse_DrawDebug(void);

#ifdef __cplusplus
}
#endif
