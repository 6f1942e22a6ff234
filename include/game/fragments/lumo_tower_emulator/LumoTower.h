#pragma once

/* The handheld emulator as the tower mode drives it: its work area with the carve-up, the two frame
 * images and their picture tasks, the start-up, the three entry points the emulator's threads call
 * and the frame runner with its running step and cartridge fixes. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"
#include "game/fragments/lumo_tower_emulator/LumoPicture.h"
#include "game/core/LumoEmu.h"
#include "game/core/RenderTargets.h"

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The work area takes X + LUMO_WORK_AREA_FIXED bytes, X the largest LUMO_BANK_AREA_EXTRA_MAX -
 * k x LUMO_BANK_AREA_EXTRA_STEP that the heap can give; X widens the ROM bank area. */
#define LUMO_WORK_AREA_FIXED 1776416u
#define LUMO_BANK_AREA_EXTRA_MAX 1572864u
#define LUMO_BANK_AREA_EXTRA_STEP 16384u
#define LUMO_BANK_AREA_BASE 524288u
/* 320 x 288 pixels of 16 bits. */
#define LUMO_FRAME_PIXEL_BYTES 184320u

/* The emulator's labels: the texts of one message group, kept in one buffer. */
#define LUMO_LABEL_GROUP 62
#define LUMO_LABEL_COUNT 24
#define LUMO_LABEL_BUFFER_BYTES 4096u

/* The data thread the start-up creates. */
#define LUMO_LINK_THREAD_ID 5
#define LUMO_LINK_THREAD_PRIORITY 80

/* One frame image and the picture task that composes into it; the done queue holds a token while
 * the image holds a composed picture. */
typedef struct LumoPictureSlot {
    uint64_t doneCell;
    MessageQueue done;
    uint32_t type;
    LumoPictureTask task;
    FrameImage* image;
    /* Where the scene's animation draws in this image. */
    uint8_t* anchor;
} LumoPictureSlot;

/* The pieces of the work area, in their order. */
typedef struct LumoWorkArea {
    uint8_t* base;
    uint32_t size;
    /* X of the size. */
    uint32_t bankExtra;
    uint8_t* scratch;
    LumoMachine* machine;
    uint8_t* picture;
    uint8_t* frameData[3];
    uint8_t* romBanks;
    uint8_t* expansion;
    uint8_t* frameArt;
    uint8_t* sound;
    LumoBorderPicture* borders[2];
    LumoStrip* strips[3];
    uint8_t* bankTables;
} LumoWorkArea;

/* Everything emulator-wide beside the runner's state; cleared at every start. */
typedef struct LumoTower {
    /* No work area while base is null. */
    LumoWorkArea area;
    LumoPictureSlot pictures[2];
    LumoEmuRecord* control;
    struct MessageQueue* controllerQueue;
    const uint8_t* partyPictures;
    /* 0 PAL, 1 NTSC, 2 MPAL. */
    uint32_t tvType;
    int32_t port;
    /* The console counter at the scene's last flow and scroll steps. */
    uint32_t animationMarks[2];
    /* The scrolling line's two pictures, taken by the scene the first time it is drawn. */
    uint8_t* scrollPictures;
    /* The label layout record: 0 the default, 1..5 by language id. */
    uint32_t layoutRecord;
    /* The character-set header (null when none) and the two fonts' width tables and glyphs. */
    const uint8_t* charset;
    const uint8_t* fontWidths[2];
    const uint8_t* fontGlyphs[2];
    /* Label n's text; empty when the game has none. */
    const char* labels[LUMO_LABEL_COUNT];
    char labelText[LUMO_LABEL_BUFFER_BYTES];
} LumoTower;

extern LumoTower gLumoTower;

/* ---- Start-up ---- */

/* Frame images, work area, picture tasks, the data thread on the machine of the port (negative:
 * none), the three blocks of the game ROM; ends showing the first picture. Without room the phase
 * is 1 with result LUMO_RESULT_START_NO_ROOM, without a playable cartridge 1 with result 1. */
void LumoTower_SetUp(uint32_t tvType, int32_t port, int32_t threadId, int32_t threadPriority,
                     struct MessageQueue* controllerQueue, const uint8_t* partyPictures);
/* Clears and presets the machine, then resets the processor on it. */
void LumoTower_ResetMachine(LumoMachine* machine);
/* The colour mode by the header's colour byte: both top bits colour-only (mode 0), bit 7 alone the
 * given mode, else monochrome (1). */
void LumoTower_SetModelFromHeader(LumoMachine* machine, uint8_t colourFlag, uint8_t mode);
/* The three compressed blocks of the game ROM read into a buffer as they are: 0, or -1 when the read
 * failed. */
int32_t LumoRom_ReadFrameArt(void* buffer);
int32_t LumoRom_ReadSoundData(void* buffer);
int32_t LumoRom_ReadBorder(void* buffer);

/* ---- The three entry points and the frame runner ---- */

/* Run once by the emulator thread before its loop. */
void LumoTower_Init(LumoEmuRecord* control);
/* Run by the emulator thread for each retrace; posts the result once the emulator has ended. */
void LumoTower_OnRetrace(LumoEmuRecord* control);
/* Run by the sound thread for each retrace. */
void LumoTower_PollSound(LumoEmuRecord* control);
/* One call per retrace: 0 while the emulator goes on, -1 once it has ended. */
int32_t LumoTower_RunFrame(int32_t machineIndex);

/* ---- Parts of the running step ---- */

/* The handheld's key word: the held buttons with START and Z standing for whatever buttons the
 * Start and Select masks name. */
uint16_t LumoTower_KeysFromPad(uint16_t held);
/* A newly pressed C-right steps the speed factor within the active level. */
void LumoTower_ControlSpeed(LumoMachine* machine, uint16_t pressed);
/* The title strip's speed marks lit for the speed factor. */
void LumoTower_DrawSpeedMarks(const LumoMachine* machine);

/* ---- The fixes for three cartridges ---- */

/* The instruction byte the first fix rewrites each step, null for any other cartridge. */
uint8_t* LumoTower_FindFixByte(LumoMachine* machine);
/* What that byte holds this step. */
uint8_t LumoTower_FixByteValue(const LumoMachine* machine);
/* The first-generation save fix, while the TV adapter's one-player command stands. */
void LumoTower_FixFirstGenerationSave(LumoMachine* machine);
/* The second-generation save fix of the machine set-up. */
void LumoTower_FixSecondGenerationSave(LumoMachine* machine);

#ifdef __cplusplus
}
#endif
