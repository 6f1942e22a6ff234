#pragma once

/* The entry lists of the loaded cartridge data that record streams read and write (kinds
 * 0x20..0x2D: party and box monsters, items, the bag, mail and the mobile areas), by kind,
 * controller port and group. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The most entries of a kind; 0 outside 0x20..0x2D. */
int32_t Cartlink_GetKindEntryCount(int32_t kind);
/* The size of an entry as the game hands it in and out; 0 for a kind without entries. */
int32_t Cartlink_GetKindEntrySize(int32_t kind);
/* The entries now present. */
int32_t Cartlink_GetAreaEntryCount(int32_t kind, int32_t port, int32_t group);
/* 1 when the entry was read, 0 when the index is not below the count. */
int32_t Cartlink_ReadKindEntry(int32_t kind, int32_t port, int32_t group, int32_t index, void* out);
/* 1 when written (appending at the count), 0 when refused. */
int32_t Cartlink_WriteKindEntry(int32_t kind, int32_t port, int32_t group, int32_t index, const void* in);
/* Cuts the list to n entries when n is below the count. */
void Cartlink_TruncateKind(int32_t kind, int32_t port, int32_t group, int32_t n);

#ifdef __cplusplus
}
#endif
