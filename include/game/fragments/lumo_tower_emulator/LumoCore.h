#pragma once

/* The emulated processor with its bus, timer, serial port, LCD, colour palettes and TV adapter
 * state. There is one, gLumoCore, bound to one LumoMachine at a time; every reset clears it whole. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_SCREEN_WIDTH 160
#define LUMO_SCREEN_HEIGHT 144
#define LUMO_TV_COLUMNS 20
#define LUMO_TV_ROWS 18

/* Flags in F. */
#define LUMO_FLAG_Z 0x80u
#define LUMO_FLAG_N 0x40u
#define LUMO_FLAG_H 0x20u
#define LUMO_FLAG_C 0x10u

/* Register codes of LumoCpu_GetReg8 and LumoCpu_SetReg8. */
enum {
    LUMO_REG_B,
    LUMO_REG_C,
    LUMO_REG_D,
    LUMO_REG_E,
    LUMO_REG_H,
    LUMO_REG_L,
    LUMO_REG_HL_MEMORY,
    LUMO_REG_A
};

typedef enum LumoMapperType {
    LUMO_MAPPER_NONE = 0,
    LUMO_MAPPER_1 = 1,
    LUMO_MAPPER_2 = 2,
    LUMO_MAPPER_3 = 3,
    LUMO_MAPPER_5 = 5,
} LumoMapperType;

/* An OAM entry as the line renderers draw it: on line y its tile row lies at row + step * y in
 * video RAM bank `bank`; spread picks the renderer's table for its X flip. */
typedef struct LumoLineObject {
    int32_t row;
    int32_t step;
    uint16_t spread;
    uint8_t x;
    uint8_t attributes;
    uint8_t bank;
    /* Its OAM index. */
    uint8_t index;
} LumoLineObject;

typedef struct LumoCore {
    /* Processor. */
    uint8_t a, f, b, c, d, e, h, l;
    uint16_t sp, pc;
    int32_t ime;
    /* Set by EI: IME becomes 1 before the next instruction is fetched. */
    int32_t eiPending;
    int32_t halted;
    /* Non-zero when the loop must look at the interrupts, a halt or EI before the next
     * instruction: set wherever IE, IF, the halt or EI may have changed. */
    int32_t attention;
    /* The ROM bank switched to but not loaded, -1 when none. */
    int32_t missingBank;
    /* Lines (of 456 normal-speed cycles, see sliceLineCycles) and normal-speed cycles of the
     * current call. */
    uint32_t linesDone;
    uint32_t cycleTotal;
    /* The timers, serial port and LCD catch up with the processor where they next have something
     * to do: the normal-speed cycles left until then, and the count they started from (the
     * difference is how far they are behind). */
    int32_t untilSync;
    int32_t syncBudget;
    /* A stop for the timer or serial port alone brings only them up: the LCD stays behind by
     * lcdBehind normal-speed cycles, and lcdAhead counts from the timers' time to the LCD's next
     * point (0: a catch-up must look again). */
    uint32_t lcdBehind;
    int32_t lcdAhead;
    int32_t colour;
    int32_t doubleSpeed;
    LumoMachine* machine;
    int32_t ready;
    uint32_t framesSinceReset;

    /* Bus. */
    const uint8_t* romWindow0;
    const uint8_t* romWindow1;
    uint32_t romBank;
    uint32_t romBankMask;
    uint32_t ramSize;
    uint32_t ramBankMask;
    uint32_t ramBank;
    /* The cartridge has RAM of a non-zero size. */
    int32_t hasRam;
    int32_t ramEnable;
    LumoMapperType mapperType;
    int32_t mapperMode;
    /* 0 or the selected clock register 8..15. */
    int32_t clockSelect;
    int32_t vramBank;
    /* 1..7: the bank at 0xD000 (bank 0 counts as 1). */
    int32_t wramBank;
    /* 4 KiB pages the processor reads and writes directly (ROM, video and work RAM); null: through
     * the memory map. Follow every bank switch. */
    const uint8_t* readPages[16];
    uint8_t* writePages[16];
    /* Non-zero while the processor's run passes a line's drawing: video RAM is then written through
     * the memory map (which draws the owed lines first), not its direct pages. */
    int32_t videoRamWritesHeld;
    /* The processor loop's window on its code, valid only while a run lasts: the host address that
     * stands for guest address 0 (the program counter is the offset from it), the window's first
     * byte, and the end below which an instruction's up to three bytes all lie in the window. An
     * instruction read through the memory map is copied to codeBytes, a window of its own. */
    uintptr_t codeOrigin;
    uintptr_t codeLow;
    uintptr_t codeLimit;
    uint8_t codeBytes[4];
    /* The 0x0000 window before the cartridge is known: the built-in start program over 0x0000..0x014F. */
    uint8_t startBank[0x4000];

    /* Divider, timer and serial port. */
    uint16_t divider;
    uint32_t timerAccumulator;
    uint32_t serialAccumulator;

    /* LCD. */
    uint32_t lineCycles;
    /* The place in its current line of the time that the processor calls count their lines in: it
     * moves with lineCycles, but switching the LCD off leaves it where it is, so that a call runs
     * its lines' cycles whatever the LCD does. V-blank puts it back on the LCD's own lines. */
    uint32_t sliceLineCycles;
    uint32_t windowLine;
    /* Lines of time since the last end of a frame, on the calls' clock (sliceLineCycles), the LCD
     * on or off: 154 of them without a V-blank end a frame, so that an LCD switched off, or switched
     * off and on again before each V-blank, still ends its frames. */
    uint32_t linesSinceFrame;
    int32_t frameDone;
    uint8_t monoPicture[LUMO_SCREEN_HEIGHT][LUMO_SCREEN_WIDTH];
    uint8_t bgNumbers[LUMO_SCREEN_WIDTH];
    uint16_t colourPicture[LUMO_SCREEN_HEIGHT][LUMO_SCREEN_WIDTH];
    uint8_t bgAttributes[LUMO_SCREEN_WIDTH];
    /* The objects of each line from lineObjectsFrom on, found for this OAM and object height: the
     * entries decoded once, in drawing order (by X in monochrome, by OAM index in colour), and for
     * each line the bits of its first ten entries in that order (entries off the screen count but
     * have no bit). OAM is compared with its copy once a catch-up, not once a line: nothing writes
     * it during one. */
    uint8_t lineObjectsOam[160];
    uint8_t lineObjectsHeight;
    uint8_t lineObjectsFrom;
    LumoLineObject lineObjectOrder[40];
    uint64_t lineObjectBits[LUMO_SCREEN_HEIGHT];
    /* 8 palettes of 4 little-endian 15-bit colours each. */
    uint8_t bgPalette[64];
    uint8_t objPalette[64];
    uint16_t hdmaSource;
    uint16_t hdmaDestination;
    uint8_t hdmaBlocks;

    /* TV adapter. */
    uint8_t tvLastP1;
    uint8_t tvReceiving;
    uint8_t tvBitCount;
    uint8_t tvPacketsReceived;
    uint8_t tvPacketsExpected;
    uint8_t tvPacket[112];
    uint8_t tvPlayers;
    uint8_t tvPlayerId;
    uint16_t tvPalettes[4][4];
    uint8_t tvAttributeMap[LUMO_TV_ROWS * LUMO_TV_COLUMNS];
    uint8_t tvSystemPalettes[4096];
    uint8_t tvAttributeFiles[4050];
    uint8_t tvMaskMode;
    uint8_t tvTransferCommand;
    uint8_t tvTransferArgument;
    /* Ends of frame until the scheduled screen transfer; 0 none. */
    uint8_t tvTransferCountdown;

    /* The last finished frame, for the screen side. */
    uint16_t frameColour[LUMO_SCREEN_HEIGHT][LUMO_SCREEN_WIDTH];
    uint8_t frameShades[LUMO_SCREEN_HEIGHT][LUMO_SCREEN_WIDTH];
    uint8_t frameAttributeMap[LUMO_TV_ROWS * LUMO_TV_COLUMNS];
    uint16_t framePalettes[4][4];
    int32_t frameColourFlag;
    int32_t frameLcdOn;
} LumoCore;

extern LumoCore gLumoCore;

#ifdef __cplusplus
}
#endif
