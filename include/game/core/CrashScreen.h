#pragma once

/* The crash screen: a thread of its own (id 2, priority 128, above every other game thread) waits
 * for a processor break or fault, stops the faulted thread, waits for an unlock sequence on
 * controller 1 and then dumps the thread's saved registers into the frame buffer on screen. The
 * host raises neither event and keeps no list of all threads, so it never opens on the host; its
 * drawing works on any 16-bit frame buffer (RGBA 5551 in the console's byte order, 320 or 640
 * pixels wide, coordinates of a 320-wide picture, doubled at 640). */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CRASH_THREAD_ID 2
#define CRASH_THREAD_PRIORITY 128
#define CRASH_GENERAL_REGISTERS 28

/* A thread's saved processor state. */
typedef struct CrashContext {
    /* at, v0, v1, a0..a3, t0..t7, s0..s7, t8, t9, gp, sp, s8. */
    uint64_t registers[CRASH_GENERAL_REGISTERS];
    uint64_t returnAddress;
    uint64_t programCounter;
    uint32_t status;
    /* The exception code in bits 2..6. */
    uint32_t cause;
    uint32_t badAddress;
    uint32_t fpcsr;
    float fpRegisters[32];
} CrashContext;

/* A record of the all-threads list: the thread record with its saved context behind it. */
typedef struct CrashedThread {
    ThreadRecord thread;
    CrashContext context;
} CrashedThread;

/* Resident game data, filled from the cartridge image when the data images are lifted:
 * - the font: 6 x 7 glyphs of one bit a pixel, five side by side in a 32-bit row word (glyph
 *   5g + k in bits 31 - 6k down to 26 - 6k of words 7g .. 7g + 6, the top row first);
 * - the glyph of each character code 0..127 (255: none);
 * - the format texts, each used only when its conversions are the ones its line passes;
 * - the names of the exception codes 0..15 and of codes 23 and 31, and of the floating-point
 *   causes (unimplemented, invalid, division by zero, overflow, underflow, inexact);
 * - the ten button states of the unlock sequence. */
#define CRASH_FONT_GLYPHS 255
#define CRASH_FONT_WORDS ((CRASH_FONT_GLYPHS + 4) / 5 * 7)
#define CRASH_GLYPH_NONE 255
enum {
    CRASH_FORMAT_THREAD,          /* thread id, exception name */
    CRASH_FORMAT_CONTEXT,         /* program counter, status, bad address */
    CRASH_FORMAT_REGISTERS_FIRST, /* nine lines of three registers */
    CRASH_FORMAT_LAST_REGISTERS = CRASH_FORMAT_REGISTERS_FIRST + 9, /* s8, return address */
    CRASH_FORMAT_FPCSR,           /* the status word */
    CRASH_FORMAT_FPU_CAUSE,       /* the cause's name */
    CRASH_FORMAT_FLOAT,           /* register number, value */
    CRASH_FORMAT_FLOAT_INVALID,   /* register number */
    CRASH_FORMAT_ADDRESS,         /* an overlay address */
    CRASH_FORMAT_INSTRUCTION,     /* the instruction word */
    CRASH_FORMAT_COUNT
};
#define CRASH_EXCEPTION_NAMES 18
#define CRASH_FPU_CAUSE_NAMES 6
#define CRASH_UNLOCK_STEPS 10
extern uint32_t gCrashFont[CRASH_FONT_WORDS];
extern uint8_t gCrashGlyphTable[128];
extern const char* gCrashFormats[CRASH_FORMAT_COUNT];
extern const char* gCrashExceptionNames[CRASH_EXCEPTION_NAMES];
extern const char* gCrashFpuCauseNames[CRASH_FPU_CAUSE_NAMES];
extern uint16_t gCrashUnlockSequence[CRASH_UNLOCK_STEPS];

/* The frame buffer (a 320 x 240 one of its own until the video thread names one), the queue and
 * the thread, started. */
void Crash_Init(void);
/* The frame buffer on screen; the video thread names each one it shows. */
void Crash_SetFrameBuffer(void* pixels, int32_t width, int32_t value);
void Crash_ThreadMain(void* argument);
/* The first thread of the all-threads list with a priority 1..126 and fault flag 0 or 1 set;
 * null (always on the host). */
CrashedThread* Crash_FindFaultedThread(void);
/* Returns once controller 1 has newly pressed the ten button states in order, read every 10 ms;
 * a wrong press starts over. */
void Crash_WaitUnlock(void);
/* The whole dump of the thread into the frame buffer, which it then shows. */
void Crash_Draw(const CrashedThread* thread);
/* A quarter of each colour channel, the alpha bit set. */
void Crash_DimRect(int32_t x, int32_t y, int32_t width, int32_t height);
void Crash_DrawGlyph(int32_t x, int32_t y, int32_t glyph);
void Crash_Printf(int32_t x, int32_t y, const char* format, ...);
/* The same over a darkened box 6 pixels around the text. */
void Crash_PrintDimmed(int32_t x, int32_t y, const char* format, ...);
/* A value whose exponent is 0 or 255 but which is not zero prints without its value. */
void Crash_PrintFloat(int32_t x, int32_t y, int32_t reg, const float* value);
/* The status word at (30, 155) and the name of its highest cause bit at (132, 155). */
void Crash_PrintFpcsr(uint32_t status);

/* Tests only: ends the thread Crash_Init started; the reset forgets the frame buffer and thread. */
void Crash_StopThreadForTests(void);
void Crash_ResetForTests(void);

#ifdef __cplusplus
}
#endif
