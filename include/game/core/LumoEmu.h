#pragma once

/* The two game threads of the handheld emulator of the tower mode: thread 8 (priority 15) runs the
 * emulator's frame step and thread 10 (priority 17) its second step, once per retrace each, below
 * the main thread. Their records live in the heap region "QXEM" from start to stop. */

#include "game/core/Scheduler.h"

#include "port/runtime/OsRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_EMU_THREAD_ID 8
#define LUMO_EMU_THREAD_PRIORITY 15
#define LUMO_SOUND_THREAD_ID 10
#define LUMO_SOUND_THREAD_PRIORITY 17
#define LUMO_STACK_SIZE 8192
#define LUMO_PARAMS_SIZE 8
#define LUMO_PARTY_IMAGE_SIZE 3200
#define LUMO_PARTY_IMAGES 6
#define LUMO_PARTY_BLOCK_SIZE (LUMO_PARTY_IMAGE_SIZE * LUMO_PARTY_IMAGES)

/* What the tower mode hands the emulator in the record's parameters and gets back. */
typedef struct LumoParams {
    /* The handheld's Start source << 8 | (its Select source - 1); sources 0..4 are START, L, R,
     * C-left and C-down. */
    uint16_t buttons;
    /* Fast speeds unlocked for the first (game ids 1..4) and second (5..7) generation: 0 none, 1
     * double, 2 all. */
    uint8_t speedLevels[2];
    /* Bit 0: the cartridge is always verified by reading it whole. */
    uint8_t fullRead;
    uint8_t reserved[3];
} LumoParams;

/* Thread 8's record, 8,816 bytes: the emulator's control block. */
typedef struct LumoEmuRecord {
    SchedClient client;
    /* The thread's stack, at its start. */
    uint8_t area[8736 - sizeof(SchedClient)];
    uint64_t replyCell;
    /* The emulator posts its result here: 0 normal end, 1 cartridge error, 3 no work area. */
    MessageQueue reply;
    /* The two fonts of the emulator's screen. */
    void* fonts[2];
    /* LUMO_PARTY_BLOCK_SIZE bytes, or null. */
    void* partyImages;
    /* Given at start, handed back at stop. */
    uint8_t params[LUMO_PARAMS_SIZE];
} LumoEmuRecord;

/* Thread 10's record, 8,736 bytes. */
typedef struct LumoSoundRecord {
    SchedClient client;
    uint8_t reserved[540 - sizeof(SchedClient)];
    uint8_t stack[LUMO_STACK_SIZE];
    uint8_t pad[4];
} LumoSoundRecord;

/* Pushes "QXEM", makes both records, loads the emulator's overlay, its fonts and the party images,
 * stops Cartlink polling and starts thread 8, which starts thread 10. */
void LumoEmu_Start(const void* params);
/* Blocks until the emulator posts its result; 3 (no work area) when the start found no room. */
uint64_t LumoEmu_WaitResult(void);
/* Hands the parameters back, restores Cartlink polling, blacks the picture out, puts the video mode
 * back, removes both clients, ends both threads and pops "QXEM". */
void LumoEmu_Stop(void* params);
/* The control block while the emulator runs, else null. */
LumoEmuRecord* LumoEmu_GetControl(void);
/* A cleared LUMO_PARTY_BLOCK_SIZE-byte block (side 0) with the pictures of up to six monsters of the
 * active Cartlink cartridge; null without an active cartridge or its data. */
void* LumoEmu_LoadPartyImages(void);

/* The emulator's own steps, each with the control block: LumoTower_Init, LumoTower_OnRetrace and
 * LumoTower_PollSound under the engine's names. */
void LumoEmu_Init(LumoEmuRecord* control);
void LumoEmu_FrameStep(LumoEmuRecord* control);
void LumoEmu_SecondStep(LumoEmuRecord* control);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define LUMO_STATIC_ASSERT static_assert
#else
#define LUMO_STATIC_ASSERT _Static_assert
#endif
LUMO_STATIC_ASSERT(sizeof(LumoParams) == LUMO_PARAMS_SIZE, "the parameters are 8 bytes");
LUMO_STATIC_ASSERT(sizeof(LumoEmuRecord) == 8816, "the emulator's record is 8,816 bytes");
LUMO_STATIC_ASSERT(offsetof(LumoEmuRecord, reply) == 8744, "reply queue at 8,744");
LUMO_STATIC_ASSERT(offsetof(LumoEmuRecord, fonts) == 8784, "fonts at 8,784 and 8,792");
LUMO_STATIC_ASSERT(offsetof(LumoEmuRecord, partyImages) == 8800, "party images at 8,800");
LUMO_STATIC_ASSERT(offsetof(LumoEmuRecord, params) == 8808, "parameters at 8,808");
LUMO_STATIC_ASSERT(sizeof(LumoSoundRecord) == 8736, "the second record is 8,736 bytes");
LUMO_STATIC_ASSERT(offsetof(LumoSoundRecord, stack) == 540, "its stack at 540");
#undef LUMO_STATIC_ASSERT
