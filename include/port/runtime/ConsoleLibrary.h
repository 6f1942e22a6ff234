#pragma once

/* The host's versions of the console system library's small routines: memory helpers, the
 * library's own sine and cosine, the formatter, fixed answers for hardware the host lacks, the
 * audio switch, the per-thread floating-point control word and the block expander. All are safe
 * to call from any thread. */

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Copies length bytes; the ranges may overlap. Source first. Nothing for length <= 0. */
void port_bcopy(const void* source, void* destination, int32_t length);
void port_bzero(void* pointer, int32_t length);
/* 0 when equal (or length <= 0), else 1. */
int32_t port_bcmp(const void* a, const void* b, int32_t length);

/* The library's polynomial, bit for bit. */
float port_sinf(float x);
float port_cosf(float x);

/* Receives n formatted characters (not NUL-terminated); its result is not examined. */
typedef void* (*PortPrintfSink)(void* destination, const char* text, uint64_t length);
/* Formats into 1,024 bytes and hands at most 1,023 characters to the sink once; returns that
 * count, or vsnprintf's negative result (then the sink is not called). */
int32_t port_Printf(PortPrintfSink sink, void* destination, const char* format, va_list arguments);
void port_osSyncPrintf(const char* format, ...);

/* Returns 1; the run token already excludes other game threads. */
uint32_t port_osSetIntMask(uint32_t mask);
/* 8 MiB: the console's memory with its expansion. */
uint32_t port_MemorySize(void);
/* Plain memory standing for the hardware register at the console address. */
void* Port_IoRegisterPtr(uint32_t address);
void port_CacheWritebackAll(void);
void port_CacheInvalidateCode(void* address, int32_t length);
void port_CacheWriteback(void* address, int32_t length);
void port_CacheInvalidate(void* address, int32_t length);
/* 0: the signal coprocessor is never busy. */
uint32_t port_SpStatusRead(void);
void port_DpStatusWrite(uint32_t bits);
void port_PiManagerStart(int32_t priority, void* queue, void* buffer);
void port_EmptyStub(uint32_t featureBits);
void Port_BootHook(void* pointer);
void Port_BootHook2(void);
/* Zeroes the record's first two 64-bit words; 0. */
int32_t Port_ZeroPair(void* record);

/* 1 unless PORT_AUDIO starts with '0' (read once). */
int32_t Port_AudioEnabled(void);
/* 1 when the cartridge image carries the debug-enabling word at 0x65A44 (a word only the build can
 * name: KORVANE_DEBUG_MENU_WORD), or "gLauncher.Debug" or "gEnhancements.DebugMenu" is non-zero. */
int32_t Port_DebugMenuEnabled(void);
/* Stores the calling thread's control word, sets its rounding mode from the low two bits (0 to
 * nearest, 1 toward zero, 2 upward, 3 downward) and returns the previous word. */
uint32_t Port_SetFpuControl(uint32_t word);

/* Expands one compressed block (big-endian header: magic, expanded size, back-reference stream
 * offset, literal stream offset, control words from offset 16) and returns the bytes written.
 * A back-reference reaching before the start of the output ends the expansion there. */
uint32_t Port_ExpandBlock(const void* source, void* destination);

#ifdef __cplusplus
}

namespace Port {
/* Forgets the cached switches (tests only). */
void ResetConsoleLibraryForTests();
} // namespace Port
#endif
