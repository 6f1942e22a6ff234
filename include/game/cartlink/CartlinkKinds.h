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
/* Grows the count by one when below the capacity. */
void Cartlink_AppendKindEntry(int32_t kind, int32_t port, int32_t group);
/* 12 boxes for the first generation, 14 otherwise; 1 for the single-list kinds; 0 for the rest. */
int32_t Cartlink_GetKindGroupCount(int32_t port, int32_t kind);
/* 1 when every part of the save the kind lives in is loaded. */
int32_t Cartlink_IsKindLoaded(int32_t port, int32_t kind);

int32_t Cartlink_GetKindCountGen1(int32_t kind, int32_t port, int32_t group);
int32_t Cartlink_GetKindCountGen2(int32_t kind, int32_t port, int32_t group);
int32_t Cartlink_GetKindCountQuartzel(int32_t kind, int32_t port, int32_t group);
void Cartlink_AppendKindEntryGen1(int32_t kind, int32_t port, int32_t group);
void Cartlink_AppendKindEntryGen2(int32_t kind, int32_t port, int32_t group);
void Cartlink_AppendKindEntryQuartzel(int32_t kind, int32_t port, int32_t group);
void Cartlink_TruncateKindGen1(int32_t kind, int32_t port, int32_t group, int32_t n);
void Cartlink_TruncateKindGen2(int32_t kind, int32_t port, int32_t group, int32_t n);
void Cartlink_TruncateKindQuartzel(int32_t kind, int32_t port, int32_t group, int32_t n);

/* The bag in the game's 152-byte form (the second generation's layout; the first generation fills
 * only its item list). */
#define CARTLINK_BAG_SIZE 152
/* Counts and quantities limited to what the bag holds. */
void Cartlink_ClampBag(uint8_t* bag);
void Cartlink_ReadBag(int32_t port, uint8_t* bag);
void Cartlink_WriteBag(int32_t port, const uint8_t* bag);
void Cartlink_ReadBagGen1(int32_t port, uint8_t* bag);
void Cartlink_ReadBagGen2(int32_t port, uint8_t* bag);
void Cartlink_ReadBagQuartzel(int32_t port, uint8_t* bag);
void Cartlink_WriteBagGen1(int32_t port, const uint8_t* bag);
void Cartlink_WriteBagGen2(int32_t port, const uint8_t* bag);
void Cartlink_WriteBagQuartzel(int32_t port, const uint8_t* bag);

/* PC item pairs (item, quantity): read for index 0..min(count, 50), written for 0..49. */
void Cartlink_GetPcItem(int32_t port, int32_t index, uint8_t* pair);
void Cartlink_SetPcItem(int32_t port, int32_t index, const uint8_t* pair);
void Cartlink_GetPcItemGen1(int32_t port, int32_t index, uint8_t* pair);
void Cartlink_GetPcItemGen2(int32_t port, int32_t index, uint8_t* pair);
void Cartlink_GetPcItemQuartzel(int32_t port, int32_t index, uint8_t* pair);
void Cartlink_SetPcItemGen1(int32_t port, int32_t index, const uint8_t* pair);
void Cartlink_SetPcItemGen2(int32_t port, int32_t index, const uint8_t* pair);
void Cartlink_SetPcItemQuartzel(int32_t port, int32_t index, const uint8_t* pair);

/* One mail of the gift block (mailbox 0..9, party 0..5) in the game's 118-byte form. */
struct MailGameForm;
void Cartlink_ReadMailboxMail(int32_t port, int32_t index, struct MailGameForm* mail);
void Cartlink_WriteMailboxMail(int32_t port, int32_t index, const struct MailGameForm* mail);
void Cartlink_ReadPartyMail(int32_t port, int32_t index, struct MailGameForm* mail);
void Cartlink_WritePartyMail(int32_t port, int32_t index, const struct MailGameForm* mail);

/* Writes the port's mobile areas into its mobile file, only with Mobile Velodra on; an area not
 * loaded keeps what the file held. 0 when the file could not be written, else 1 (also when there is
 * nothing to write, or the port's batch holds the write back). */
int32_t Cartlink_StoreMobile(int32_t port);
/* Between these, the port's stores (every entry written, appended or cut) only mark the file as
 * due; the end writes it once and answers as Cartlink_StoreMobile, 1 when nothing was due. */
void Cartlink_BeginMobileBatch(int32_t port);
int32_t Cartlink_EndMobileBatch(int32_t port);
/* 1 when the port is 0..3 and its cartridge keeps mobile data (the third edition) that is loaded. */
int32_t Cartlink_HasMobileData(int32_t port);
/* The text line of the port's mobile data: an empty text, as the mobile data holds none. */
const char* Cartlink_GetMobileText(int32_t port);

#ifdef __cplusplus
}
#endif
