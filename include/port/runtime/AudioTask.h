#pragma once

/* The audio task record and its command list, shared by the game's synthesis, which writes the
 * lists, and the host's audio task interpreter, which runs them.
 *
 * A command is two 32-bit words in host byte order. Fields, by the names used throughout:
 *   op  = w0 bits 24-31     b   = w0 bits 16-23 (flag or count byte)
 *   lo0 = w0 bits 0-15      hi1 = w1 bits 16-31      lo1 = w1 bits 0-15
 * Addresses inside commands are offsets into the interpreter's 4096-byte working memory: only the
 * low 12 bits count and buffers that run past the end continue at 0; 16-bit sample accesses ignore
 * bit 0; samples there are signed 16-bit big-endian.
 * Commands that read or write host memory carry only the low 32 bits of the pointer in w1: the full
 * pointer and its byte order are registered under the command's own address (AudioAddressRegistry.h)
 * and w1 is not used. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Task type of an audio task (4 is the JPEG task). */
#define AUDIO_TASK_TYPE 2u
/* Bytes of the interpreter's working memory. */
#define AUDIO_WORK_MEMORY_SIZE 4096u

typedef struct AudioListCmd {
    uint32_t w0;
    uint32_t w1;
} AudioListCmd;

/* The coprocessor task descriptor in host form. The microcode fields are carried as the game's code
 * sets them and never read on the host; the interpreter reads only data and dataSize. */
typedef struct AudioTask {
    uint32_t type;              /* AUDIO_TASK_TYPE */
    uint32_t flags;             /* 0 */
    const void* ucodeBoot;      /* the game's audio microcode image */
    uint32_t ucodeBootSize;     /* 4096 */
    const void* ucode;          /* same image */
    uint32_t ucodeSize;         /* 4096 */
    const void* ucodeData;      /* the microcode's data image */
    uint32_t ucodeDataSize;     /* its size */
    void* stack;                /* the game's coprocessor stack area */
    uint32_t stackSize;         /* 0 */
    void* outputBuffer;         /* null */
    uintptr_t outputBufferSize; /* 0 */
    AudioListCmd* data;         /* first command of the list */
    uint32_t dataSize;          /* number of commands x 8 */
    void* yieldData;            /* null */
    uint32_t yieldDataSize;     /* 0 */
} AudioTask;

/* Opcodes (w0 bits 24-31). 0x03, 0x09, 0x10 and everything above 0x17 are not commands. */
enum AudioListOp {
    ACMD_NOOP = 0x00,     /* nothing */
    ACMD_ADPCMDEC = 0x01, /* b: 1 init, 2 history from the loop state, 4 two-bit frames; state (16 samples) */
    ACMD_ZEROBUF = 0x02,  /* lo0 address; lo1 byte count, rounded up to 16 */
    ACMD_SATADD = 0x04,   /* b units of 8 samples; hi1 source; lo1 destination */
    ACMD_POLYRESAMPLE = 0x05, /* b: 1 init; lo0 pitch (1.15); state (4 samples, phase) */
    ACMD_HOLDRESAMPLE = 0x06, /* lo0 pitch (1.15); lo1 starting phase */
    ACMD_FIR8 = 0x07,        /* b >= 2: set-up, lo0 byte count, coefficient table; b 1/0: run on lo0, state */
    ACMD_SETIO = 0x08,       /* lo0 input; hi1 output; lo1 byte count */
    ACMD_COPYBUF = 0x0A,     /* lo0 source; hi1 destination; lo1 byte count, rounded up to 16, at most 4096 */
    ACMD_LOADBOOK = 0x0B,    /* lo0 byte count; codebook */
    ACMD_GAINMIX = 0x0C,     /* b units of 8 samples; lo0 gain (Q15); hi1 source; lo1 destination */
    ACMD_STEREOPACK = 0x0D,  /* b units of 8 pairs; lo0 output; hi1 left; lo1 right */
    ACMD_GAINSHIFT = 0x0E,   /* b gain (4.4); lo0 byte count; hi1 buffer */
    ACMD_LOOPSTATE = 0x0F,   /* loop state (16 samples) */
    ACMD_DOWNSAMPLE2 = 0x11, /* lo0 output samples; hi1 source; lo1 destination */
    ACMD_RAMPSTEP = 0x12,    /* b wet gain / 256; lo0 wet step; hi1 left step; lo1 right step */
    ACMD_RAMPMIX =
        0x13, /* b input / 16; w0 bits 8-15 count; bits 0-4 flags; w1 bytes: four destinations / 16 */
    ACMD_LOADBUFF = 0x14, /* b size / 16; lo0 address; host memory */
    ACMD_SAVEBUFF = 0x15, /* as ACMD_LOADBUFF */
    ACMD_RAMPVOL = 0x16,  /* hi1 left volume; lo1 right volume */
    ACMD_PCM8DEC = 0x17   /* b: 1 init, 2 history from the loop state; state (16 samples) */
};

#ifdef __cplusplus
}
#endif
