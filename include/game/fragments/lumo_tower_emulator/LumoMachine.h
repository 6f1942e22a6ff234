#pragma once

/* The emulated handheld of one cartridge: its memory images, the cartridge description, the
 * loaded-bank flags, the save-page states, the real-time clock and the few frame-runner values the
 * processor side reads. It outlives every reset of the processor (LumoCore). The start-up carves it
 * from the emulator's work area, where LUMO_MACHINE_RESERVED bytes are kept for it. */

#include "game/fragments/lumo_tower_emulator/LumoBankState.h"
#include "game/fragments/lumo_tower_emulator/LumoLinkState.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_MACHINE_RESERVED 209456u

#define LUMO_ROM_BANK_BYTES 0x4000u
#define LUMO_ROM_BANK_FLAGS 128u
#define LUMO_RAM_BANK_FLAGS 16u
#define LUMO_CART_RAM_MAX 0x20000u
#define LUMO_SAVE_PAGES 512u
/* The save page that stands for the clock registers of a cartridge with at most 64 KiB of RAM. */
#define LUMO_CLOCK_PAGE 256u

/* Cartridge flags, from the cartridge type table by header byte 0x147. */
#define LUMO_CART_RAM 0x04u
#define LUMO_CART_CLOCK 0x08u
#define LUMO_CART_MAPPER1 0x10u
#define LUMO_CART_MAPPER2 0x20u
#define LUMO_CART_MAPPER3 0x40u
#define LUMO_CART_MAPPER5 0x100u

/* The TV adapter's border and stores. */
#define LUMO_BORDER_TILES 256u
#define LUMO_BORDER_MAP_SIDE 32u
#define LUMO_TV_SYSTEM_PALETTE_BYTES 4096u
#define LUMO_TV_ATTRIBUTE_FILES 45u
#define LUMO_TV_ATTRIBUTE_FILE_BYTES 4050u

/* Save page states. */
#define LUMO_PAGE_DIRTY 0u
#define LUMO_PAGE_WRITING 1u
#define LUMO_PAGE_CLEAN 2u

/* DH: bit 8 of the day count, the halt bit and the day carry. */
#define LUMO_DH_DAY8 0x01u
#define LUMO_DH_HALT 0x40u
#define LUMO_DH_CARRY 0x80u

typedef struct LumoClockRegs {
    uint8_t s, m, h, dl, dh;
} LumoClockRegs;

typedef struct LumoMachine {
    /* Memory images. */
    uint8_t oam[160];
    /* 0xFF00..0xFFFF: the register file, high RAM, IE last. */
    uint8_t io[256];
    uint8_t vram[2][0x2000];
    /* Bank 0 is fixed at 0xC000. */
    uint8_t wram[8][0x1000];
    uint8_t cartRam[LUMO_CART_RAM_MAX];
    /* The ROM bank area; with no slot cache bank b lies at b x 16 KiB. */
    uint8_t* romBanks;
    uint32_t romBankSlots;
    uint8_t romLoaded[LUMO_ROM_BANK_FLAGS];
    uint8_t ramLoaded[LUMO_RAM_BANK_FLAGS];
    /* Per 256-byte page of cartridge RAM: 0 writable; the LUMO_PAGE_* state (0xFF at start). */
    uint8_t pageProtect[LUMO_SAVE_PAGES];
    uint8_t pageState[LUMO_SAVE_PAGES];

    /* Cartridge description: 0 flags while the cartridge is not known yet. */
    uint32_t cartFlags;
    uint32_t romSize;
    uint32_t ramSize;
    /* 0 colour-only cartridge, 1 monochrome, 2 colour capable, 3 monochrome with the TV adapter,
     * 7 the switch from 3 to 0; odd modes run the monochrome hardware. */
    uint8_t colourMode;
    uint8_t colourOnly;
    /* 1..7 from the cartridge title, 0 unknown. */
    uint8_t gameId;
    /* The Cartlink slot 0..3 the cartridge sits in; its cheat codes are applied. */
    uint8_t port;
    /* Recorded by each processor reset: the two bank masks and the number of ROM bank flags. */
    uint32_t romBankMask;
    uint32_t ramBankMask;
    uint32_t romBankFlagCount;

    /* The Cartlink data thread's fields and the ROM bank sources. */
    LumoLinkState link;
    LumoBankSources banks;

    /* The ROM bank the processor waits for (0: none) and its buffer. */
    uint8_t wantedBank;
    uint8_t* wantedBuffer;

    /* Clock as read from the cartridge, and the retrace clock at that read. */
    LumoClockRegs clockRead;
    uint32_t clockReadRetrace;
    /* Running clock: sub-second count (retraces) and registers; the tick accumulator and the
     * retrace clock at the last tick. */
    uint8_t clockSub;
    LumoClockRegs clockRun;
    uint32_t clockAccumulator;
    uint32_t clockLastTick;
    LumoClockRegs clockLatched;
    uint8_t clockLatchBit;
    /* The clock as last written to the cartridge. */
    LumoClockRegs clockWritten;
    uint8_t clockWriteFlag;

    /* Frame-runner values the processor side reads. 0 PAL, 1 NTSC, 2 MPAL. */
    uint8_t tvType;
    /* 1..4. */
    uint8_t speedFactor;
    /* The runner's key word in the console controller's layout, and the handheld key word built
     * from it at the start of every processor call. */
    uint16_t runnerKeys;
    uint16_t keys;
    /* The first controller's newly pressed buttons of this step, for the menu (Z and C-up taken out
     * while a save write or a bank fetch is under way). */
    uint16_t pressedKeys;
    /* Where the handheld's picture sits in a frame image: its horizontal byte offset and first row. */
    uint16_t pictureOffset;
    uint16_t pictureRow;
    /* Retraces seen, advanced by 1 or 2 per running step. */
    uint32_t retraceClock;
    /* Added to the sound writes' time stamps; cleared by the runner before each processor call. */
    uint32_t soundTimeBase;
    /* Where the processor stopped in its last call. */
    uint16_t savedPc;
    /* A finished frame was copied for the screen. */
    uint8_t pictureAvailable;

    /* TV adapter values that survive processor resets. */
    uint8_t tvPlayerId;
    uint8_t tvPlayersCode;
    uint8_t onePlayerRequest;
    uint8_t maskRequested;
    uint8_t maskEffective;
    uint8_t maskCountdown;
    uint8_t borderChangePending;
    uint8_t borderReady;
    /* The border the cartridge sent through the TV adapter (tiles of 4 bit planes, map entries of
     * tile and attribute byte, 15-bit little-endian colours) and copies of the system palettes and
     * attribute files, which a restart in colour keeps. */
    uint8_t borderTiles[LUMO_BORDER_TILES * 32];
    uint8_t borderMap[LUMO_BORDER_MAP_SIDE * LUMO_BORDER_MAP_SIDE * 2];
    uint8_t borderPalettes[4 * 16 * 2];
    uint8_t tvSystemPalettes[LUMO_TV_SYSTEM_PALETTE_BYTES];
    uint8_t tvAttributeFiles[LUMO_TV_ATTRIBUTE_FILE_BYTES];
} LumoMachine;

#ifdef __cplusplus
static_assert(sizeof(LumoMachine) <= LUMO_MACHINE_RESERVED, "the machine fits the work area's piece");
}
#endif
