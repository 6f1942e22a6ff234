#pragma once

/* The game's side of the Cartlink: the handheld's character set (handheld strings end at 0x50), and
 * what the engine core calls of the game's Cartlink driver. Streams of the cartridge's records are
 * in RecordStreams.h. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A game text of at most 10 characters into handheld characters, 0x50 behind the last. */
void Cartlink_EncodeName(uint8_t* output, const char* text);
/* A 10-byte handheld name field into game text (at most 10 characters and the NUL). */
void Cartlink_DecodeName(char* output, const uint8_t* field);

/* The scan of the four ports at game start; the known-cartridge mask. */
uint32_t Cartlink_ScanPorts(void);
/* Polls one port's Cartlink, round robin; the pad read calls it after every controller read.
 * Returns the next port it looks at. */
int32_t Cartlink_PollNextPort(void);
/* Bit n: port n holds a known cartridge. */
uint32_t Cartlink_GetPresentMask(void);
/* Powers off every port the driver opened (the error screen's first step). */
void Cartlink_ReleasePorts(void);

/* Ports polled for cartridges, one bit each; 0 stops polling. Returns the previous mask. */
uint32_t Cartlink_SetPollMask(uint32_t mask);
/* The port (0..3) of the current mode's cartridge, -1 when none. Not saved; the boot stores -1
 * here directly, since the setter refuses it. */
extern int32_t gCartlinkActivePort;
int32_t Cartlink_GetActivePort(void);
/* 1 when the port 0..3 was stored; any other value changes nothing and answers 0. */
int32_t Cartlink_SetActivePort(int32_t port);
/* Bit 19 of the port's slot flags: the second-generation cartridge there may run at the fast
 * speeds. */
int32_t Cartlink_GetSlotFlag19(int32_t port);
/* Mark or clear a port's cartridge as required by the current mode; the required bit. */
uint32_t Cartlink_RequirePort(int32_t port);
void Cartlink_ReleasePort(int32_t port);
/* 0 ready, 1 no accessory, 2 an accessory without a usable cartridge. */
int32_t Cartlink_GetPortStatus(int32_t port);
/* 0 none, 1..7 the cartridge's edition. */
int32_t Cartlink_GetGameId(int32_t port);
/* Loads the cartridge's main data, gift block and boxes and builds its species set; 1 when all
 * were loaded. */
int32_t Cartlink_LoadPartsScanSpecies(int32_t port);
/* 1 when the same cartridge is still present; otherwise the driver forgets it. */
int32_t Cartlink_VerifyOrRemove(int32_t port);
/* Stamps the port's cartridge anew and records its summary in the save. */
int32_t Cartlink_StoreCartridgeIdentity(int32_t port);
/* Non-zero once the cartridge's main data is loaded. */
int32_t Cartlink_LoadMainData(int32_t port);

/* 88 bytes: the game's record of one monster. */
#define MON_RECORD_SIZE 88

#ifdef __cplusplus
}
#endif
