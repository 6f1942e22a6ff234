#pragma once

/* The shared model display-list overlay: a library overlay without an entry whose routines model
 * data names by console code address (scene-node callbacks) and which the battle visuals and the
 * species expression hooks call directly. Here: its placement and loading, the resident battle
 * set-up routine, the code-address entries of its routines, the rule by which it reads game data,
 * and the actor record of the battle visuals it reads. Materials, node callbacks, particles and
 * mesh effects have headers of their own. */

#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MODEL_OVERLAY_ROM_START 0x15E8B0u
#define MODEL_OVERLAY_ROM_END 0x165C50u
#define MODEL_OVERLAY_SLOT 0u
/* The resident battle set-up routine's console address. */
#define BATTLE_SETUP_ROUTINE_ADDRESS 0x80000020u

/* Loads the overlay into slot 0 and leaves it mapped until its loader's heap region is popped;
 * 1 when it was loaded. */
int32_t ModelOverlay_Load(void);

/* The resident battle set-up routine: a "BATL" region with the display-list buffers, a screen, the
 * text renderer, segment 1 and the overlay, all released again before it returns 0. */
int32_t Battle_SetUpResident(void);

/* The overlay's routines (ROM offset 0x15E8B0) and the resident set-up routine (ROM offset 0),
 * ascending by (ROM offset, console address), for the program's code-address table. */
extern const CodeAddressEntry gModelOverlayCodeAddresses[];
extern const uint32_t gModelOverlayCodeAddressCount;

/* ---- Game data ------------------------------------------------------------------------------- */

/* Whether a 32-bit word of game data at the pointer is stored big-endian: inside a relocatable
 * blob, in pointer-free image data, or in image data whose scalars are not 4 bytes wide. */
int32_t Port_GameDataIsConsoleOrder(const void* pointer);
/* n words, each zero-extended into a 64-bit slot; zeros for a null source. */
void Port_ReadGameWords(const void* source, uint64_t* destination, int32_t n);
void Port_ReadGameWords10(const void* source, uint64_t* destination);
/* The console's physical conversion has nothing to do on the host. */
void* Port_ToPhysical(void* pointer);
/* The host pointer for a console address (or host pointer) of game data, null when none. */
void* ModelOverlay_ToHost(uint64_t address);

/* Resident data, filled from the cartridge image when the data images are lifted: the overlay's own
 * display list of 186 commands (a console address or host pointer), the shared model tint (R, G, B,
 * A, written by the battle visuals) and the shared model scale. */
extern uint64_t gModelOverlayDisplayList;
extern uint8_t gSharedModelTint[4];
extern float gSharedModelScale;

/* ---- The battle visuals' actor record -------------------------------------------------------- */

/* Flags at ACTOR_FLAGS (i32). */
#define ACTOR_FLAG_PRIM_RGB 0x004
#define ACTOR_FLAG_ENV_RGB 0x008
#define ACTOR_FLAG_PRIM_ALPHA 0x010
#define ACTOR_FLAG_ENV_ALPHA 0x020
#define ACTOR_FLAG_MULTIPLY_ALPHA 0x040
#define ACTOR_FLAG_COUNTER_FRAMES 0x100

/* Only the fields the overlay reads; the record is the battle visuals'. */
typedef struct ActorRecord {
    uint8_t head[40];
    int32_t flags;
    uint8_t middle[103];
    uint8_t frameCounter;
    uint8_t gap0[4];
    uint8_t primColor[4]; /* R, G, B, A */
    uint8_t gap1[3];
    uint8_t envColor[4];
} ActorRecord;

#ifdef __cplusplus
}

static_assert(offsetof(ActorRecord, flags) == 40, "actor flags");
static_assert(offsetof(ActorRecord, frameCounter) == 147, "actor frame counter");
static_assert(offsetof(ActorRecord, primColor) == 152, "actor primitive colour");
static_assert(offsetof(ActorRecord, envColor) == 159, "actor environment colour");
#endif
