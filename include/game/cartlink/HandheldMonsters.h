#pragma once

/* Monsters of the handheld saves: the four byte layouts (box and party form of each generation,
 * big-endian) converted to and from the game's MonRecord, the repair a record from a cartridge
 * gets before the game uses it, and the party and box members of a port's loaded save. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HANDHELD_GEN1_BOX_FORM 33
#define HANDHELD_GEN1_PARTY_FORM 44
#define HANDHELD_GEN2_BOX_FORM 32
#define HANDHELD_GEN2_PARTY_FORM 48
/* Species a record from a cartridge gets in place of one its generation lacks. */
#define MON_REPLACEMENT_SPECIES 132
/* A second-generation species list marks an egg with this. */
#define HANDHELD_EGG_MARK 0xFD

/* ---- Repair ---- */

/* Modes: 1 a party member (stats limited to the possible), 0 a second-generation box member (stats
 * rebuilt, HP refilled unless an egg), 2 a first-generation box member (stats rebuilt, HP kept). */
void Mon_Repair(MonRecord* mon, int32_t port, int32_t mode);
/* The port's species limit (151 or 251); an invalid species becomes 132 with no moves or PP. */
int32_t Mon_CheckSpecies(MonRecord* mon, int32_t port);
void Mon_RepairMoves(MonRecord* mon, int32_t port);
void Mon_RepairLevelAndStats(MonRecord* mon, int32_t mode);

/* ---- Forms ---- */

void Mon_FromGen1Box(MonRecord* mon, const uint8_t* form);
void Mon_FromGen1Party(MonRecord* mon, const uint8_t* form);
void Mon_FromGen2Box(MonRecord* mon, const uint8_t* form);
void Mon_FromGen2Party(MonRecord* mon, const uint8_t* form);
void Mon_ToGen1Box(uint8_t* form, const MonRecord* mon);
void Mon_ToGen1Party(uint8_t* form, const MonRecord* mon);
void Mon_ToGen2Box(uint8_t* form, const MonRecord* mon);
/* An egg's HP becomes 0 in the form and in the record. */
void Mon_ToGen2Party(uint8_t* form, MonRecord* mon);
/* Species for index 1..190, 252 otherwise. */
int32_t Species_FromGen1Index(int32_t index);
/* Index for species 1..151, 0 otherwise. */
int32_t Species_ToGen1Index(int32_t species);
int32_t Species_ClampGen2(int32_t species);
/* The item of the first held-item pair with the catch rate; the value itself when none has it. */
int32_t Item_FromCatchRate(int32_t catchRate);
int32_t Mon_DefaultFriendship(void);

/* ---- Members of a loaded save (party 0..5, box 0..11 or 0..13, member 0..19) ----
 * An index outside those, or a place whose data is not loaded, changes nothing. */

void Cartlink_ReadPartyMon(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_WritePartyMon(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_ReadBoxMon(int32_t port, MonRecord* mon, int32_t box, int32_t member);
void Cartlink_WriteBoxMon(int32_t port, MonRecord* mon, int32_t box, int32_t member);
/* 0..20; 0 when not loaded. */
int32_t Cartlink_GetBoxCount(int32_t port, int32_t box);
/* n 0..20. */
void Cartlink_SetBoxCount(int32_t port, int32_t box, int32_t n);

void Cartlink_ReadPartyMonGen1(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_ReadPartyMonGen2(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_ReadPartyMonQuartzel(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_WritePartyMonGen1(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_WritePartyMonGen2(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_WritePartyMonQuartzel(int32_t port, MonRecord* mon, int32_t index);
void Cartlink_ReadBoxMonGen1(int32_t port, MonRecord* mon, int32_t box, int32_t member);
void Cartlink_ReadBoxMonGen2(int32_t port, MonRecord* mon, int32_t box, int32_t member);
void Cartlink_WriteBoxMonGen1(int32_t port, MonRecord* mon, int32_t box, int32_t member);
void Cartlink_WriteBoxMonGen2(int32_t port, MonRecord* mon, int32_t box, int32_t member);
int32_t Cartlink_GetBoxCountGen1(int32_t port, int32_t box);
int32_t Cartlink_GetBoxCountGen2(int32_t port, int32_t box);
void Cartlink_SetBoxCountGen1(int32_t port, int32_t box, int32_t n);
void Cartlink_SetBoxCountGen2(int32_t port, int32_t box, int32_t n);

/* A box's place in the loaded save: the current-box copy in the main data for the first
 * generation's current box; null when the box is not there (tests and the kinds). */
uint8_t* Cartlink_FindBox(int32_t port, int32_t box);

#ifdef __cplusplus
}
#endif
