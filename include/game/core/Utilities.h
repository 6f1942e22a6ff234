#pragma once

/* Small resident helpers the modes and overlays call in many places: strings, memory, colours,
 * vectors, and a few debugging aids. */

#include "port/runtime/DisplayListTranslation.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Copies up to and including the terminating NUL; dst. */
char* String_Copy(char* dst, const char* src);
/* Appends src at the NUL of dst; dst. */
char* String_Append(char* dst, const char* src);
/* 0 when equal, else the first unequal characters' difference as signed bytes (a's minus b's). */
int32_t String_Compare(const char* a, const char* b);
/* Names in the game's order, over at most 128 bytes: -1, 0 or 1. Small letters a-z count as their
 * capitals and the first such difference decides; a proper prefix comes first; names differing only
 * in case are ordered at the first case difference, the capital first. */
int32_t Text_CompareNames(const char* a, const char* b);

/* n bytes of value; dst. */
void* Memory_Fill(void* dst, uint8_t value, uint32_t n);
/* n 32-bit words, first to last; nothing for n <= 0. */
void Memory_CopyWords(void* dst, const void* src, int32_t n);
/* count 64-bit words of all ones. */
void Memory_FillOnes(uint64_t* words, int32_t count);
/* The bytes from p on, in 8-byte steps, that still hold the stack fill pattern. */
uint32_t Stack_CountFillWords(const void* p);

void Color_SetRGB(uint8_t* colour, uint8_t r, uint8_t g, uint8_t b);
void Color_SetRGBA(uint8_t* colour, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Vec3f_Assign(float* v, float x, float y, float z);

int32_t Stub_ReturnZero(void);

/* A bar filled with the 16-bit colour from x0 to x1 over rows 15 to 17 (doubled on a 640 x 480
 * screen): three commands at the cursor, which moves on. */
void Debug_DrawBar(DisplayCommand** cursor, int32_t x0, int32_t x1, uint16_t colour);

#ifdef __cplusplus
}
#endif
