#pragma once

/* The edits of the creature storage that the storage PC's screens make once an animation or a
 * dialog has finished: moving a creature into another box, swapping two creatures or two boxes,
 * releasing, taking a held item away and giving one, with every creature's mail kept where its
 * place keeps mail (the party's by position, a cartridge box's in the scratch record, the game
 * save's by mail number). The refusals (a full box, mail that no cartridge box can take, a full
 * held-mail list) are the screens'; these operations assume them made. Game thread only. */

#include "game/fragments/storage_pc/LabPcStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A creature that is no egg and moves between the game save and the cartridge. */
#define LAB_TRANSFER_FRIENDSHIP 70
/* Where LabMon_TakeHeldItem puts the item. */
enum {
    LAB_TAKE_TO_CARTRIDGE_MAILBOX = 0,
    LAB_TAKE_TO_SAVE_MAILBOX = 1,
    LAB_TAKE_TO_BAG = 2,
    LAB_TAKE_TO_CARTRIDGE_PC = 3,
    LAB_TAKE_TO_SAVE_ITEMS = 4,
};

/* ---- Lookups ---------------------------------------------------------------------------------- */

LabMonBox* LabPc_GetBox(uint32_t source, uint32_t n);
/* 255 when absent. */
uint8_t LabMonSlot_IndexInBox(const LabMonSlot* slot);
uint8_t LabMonBox_IndexInSource(const LabMonBox* box);
/* Null for a game-save creature without a mail number or a party creature missing from its box. */
LabMailRecord* LabMonSlot_GetMail(const LabMonSlot* slot);
/* The list whose used entries hold the record; 0 when none. */
uint32_t LabMail_FindList(const LabMailRecord* mail);
/* Its index among the list's entries; the capacity when absent. */
uint32_t LabMail_IndexOf(const LabMailRecord* mail, uint32_t list);
uint32_t LabMail_CountFree(void);
/* 30 when none is free. */
uint32_t LabMail_FirstFreeHeld(void);

/* ---- Mail list primitives --------------------------------------------------------------------- */

void LabMail_Remove(LabMailRecord* mail);
/* A copy into the list at the position (indexed lists overwrite, mailboxes insert); then the
 * source record is removed. */
void LabMail_Put(LabMailRecord* mail, uint32_t list, uint32_t position);
/* To the end of a list that has room; a full list takes nothing and the source record stays. */
void LabMail_Append(LabMailRecord* mail, uint32_t list);
void LabMail_SwapRecords(LabMailRecord* a, LabMailRecord* b);
void Lab_SwapBytes(uint8_t* a, uint8_t* b);
void Lab_SwapPointers(void** a, void** b);
void Lab_SwapWords(uint32_t* a, uint32_t* b);

/* ---- Creature operations ---------------------------------------------------------------------- */

/* Moves a creature from its box into another box at the position. */
void LabMon_InsertIntoBox(LabMonSlot* slot, LabMonBox* box, uint32_t position);
/* Takes the creature out of its box (its own box and position are left); with dropMail its mail
 * goes first. */
void LabMon_Detach(LabMonSlot* slot, int32_t dropMail);
void LabMon_Release(LabMonSlot* slot);
void LabMon_Swap(LabMonSlot* a, LabMonSlot* b);
/* Exchanges two boxes with their creatures; box names stay with the positions. */
void LabBox_SwapBoxes(LabMonBox* a, LabMonBox* b);
/* The mail of a creature about to stand at the position of the box, to that box's source. A
 * cartridge box keeps no mail: the mail then stays where it is. */
void LabMail_MoveToSource(LabMonSlot* slot, LabMonBox* box, uint32_t position);
/* The mail of from to to, which holds none. */
void LabMail_MoveToCreature(LabMonSlot* from, LabMonSlot* to);
/* After two creatures exchanged their held items. */
void LabMail_SwapHeld(LabMonSlot* a, LabMonSlot* b);
/* As two creatures exchange places. */
void LabMail_ExchangeHeld(LabMonSlot* a, LabMonSlot* b);
void LabMon_TakeHeldItem(LabMonSlot* slot, uint32_t destination);
/* Gives the creature the pair's item and uses one unit of it. */
void LabMon_GiveItem(LabMonSlot* slot, uint8_t* pair);

#ifdef __cplusplus
}
#endif
