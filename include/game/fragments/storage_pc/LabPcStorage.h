#pragma once

/* The storage PC's layer around the storage models: loading the creatures, the four mail lists
 * and the box names into a sub-screen's pool, finding out on leaving what really differs from the
 * stored records, and the commit that writes the differences into the save banks and the cartridge
 * data and then stores them to flash and to the cartridge, retrying a failed cartridge transfer
 * alone. Game thread only. */

#include "game/core/Pools.h"
#include "game/fragments/storage_library/LabStorage.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of gLabPcChanges. */
enum {
    LAB_PC_CARTRIDGE_MONS = 0x01,
    LAB_PC_SAVE_MONS = 0x02,
    LAB_PC_CARTRIDGE_ITEMS = 0x04,
    LAB_PC_SAVE_ITEMS = 0x08,
    LAB_PC_CARTRIDGE_MAIL = 0x10,
    LAB_PC_SAVE_MAIL = 0x20,
    LAB_PC_CARTRIDGE_BOX_NAMES = 0x40,
    LAB_PC_SAVE_BOX_NAMES = 0x80,
    LAB_PC_CARTRIDGE_SIDE = 0x55,
};

/* Detectors of LabPc_DetectChanges and kinds of LabPc_MarkChanged. */
enum {
    LAB_PC_DETECT_MONS = 1,
    LAB_PC_DETECT_ITEMS = 2,
    LAB_PC_DETECT_MAIL = 4,
    LAB_PC_DETECT_BOX_NAMES = 8,
};

#define LAB_MAIL_LISTS 4
#define LAB_MAIL_BYTES 118
#define LAB_BOX_NAME_BYTES 18
#define LAB_PARTY_SIZE 6

/* A mail; its last byte is the item id of its stationery. */
typedef struct LabMailRecord {
    uint8_t bytes[LAB_MAIL_BYTES];
} LabMailRecord;

/* Lists 0 (the party's mail by position) and 2 (the game save's held mail by mail number) are
 * indexed, their free entries zero records; lists 1 and 3 (the mailboxes) are packed. */
typedef struct LabMailList {
    uint8_t count;
    uint8_t capacity;
    LabMailRecord* entries;
    int32_t changed;
} LabMailList;

enum {
    LAB_MAIL_PARTY = 0,
    LAB_MAIL_CARTRIDGE_BOX = 1,
    LAB_MAIL_HELD = 2,
    LAB_MAIL_SAVE_BOX = 3,
};

typedef char LabBoxName[LAB_BOX_NAME_BYTES];

extern uint8_t gLabPcChanges;
/* Set after a commit whose cartridge transfer failed: the next commit repeats only that, unless a
 * detection found a model changed since (the records are then written again). */
extern int32_t gLabPcCommitRetry;
/* By creature source: entry 1 the cartridge boxes' names, entry 2 the game-save boxes'. */
extern LabBoxName* gLabBoxNames[LAB_MON_SOURCES];
extern LabMailList gLabMailLists[LAB_MAIL_LISTS];
/* Stands for the mail of a creature in a cartridge box, which keeps none of its own. */
extern LabMailRecord* gLabScratchMail;
extern uint8_t gLabMailUsedAtLoad[LAB_HELD_MAIL_ENTRIES];
extern uint8_t gLabPartyMailFlags[LAB_PARTY_SIZE];
extern int32_t gLabMonCount;
/* Shared with the PC's screens: a held mail was stored in the game save; the player may handle
 * every creature as their own. */
extern int32_t gLabPcHeldMailNotice;
extern int32_t gLabPcVeteran;
/* The creature that the info panel or a prompt acts on, the item pair being used, held or given,
 * and the move slot 0..3 chosen in the item-use move list. */
extern LabMonSlot* gLabPcCurrentMon;
extern uint8_t* gLabPcItem;
extern uint8_t gLabPcMoveIndex;
/* 0 while a dialog chain runs, 1 when the sub-screen may take input again; 0 while a dialog has the
 * input (sub-screens draw their cursor only at 1); frames before the list screen goes on after a
 * hand-off with a dialog. */
extern int32_t gLabPcDialogDone;
/* The sub-screen's step: 0 choosing the first creature, item or box, 1..3 choosing a target. */
extern uint32_t gLabPcStep;
extern int32_t gLabPcScreenFocus;
extern uint8_t gLabPcSettle;
/* The exchange screen's: 1 when exactly one of the two sides is a first-generation game. Its
 * screen sets it; until then it stays 0. */
extern int32_t Exchange_CrossGeneration;

void LabPc_LoadMons(MemPool* pool);
/* After LabPc_LoadMons. A pool too small leaves every list empty and says so. */
void LabMail_Load(MemPool* pool);
void LabBoxName_Load(MemPool* pool);
/* Clears gLabPcChanges and runs the detectors of the mask, then adds the bits a failed commit still
 * owes (LabPc_OwedTransfer); 1 when one found a difference or a transfer is owed. A difference
 * found ends the cartridge's retry: the next commit writes the records again. */
int32_t LabPc_DetectChanges(uint32_t mask);
int32_t LabStorage_DetectMonChanges(void);
int32_t LabStorage_DetectItemChanges(void);
int32_t LabMail_DetectChanges(void);
int32_t LabBoxName_DetectChanges(void);
/* Writes every changed mail list; a list whose stream did not open keeps its flag. */
void LabMail_SaveChanged(void);
void LabBoxName_SaveChanged(void);
/* Writes and stores what gLabPcChanges and the owed bits name, the receiving side first and the giving side
 * last (LabPcTransfer.h): the game's banks first when the game's save receives a creature or an item (what
 * leaves it for the cartridge in the same commit set aside on disk first), else the cartridge first and the
 * banks once it took its side. 0 when the cartridge transfer failed (the next commit retries the transfer
 * alone, then writes what is left of the banks), or when the record, a model or a bank could not be written
 * (the next commit writes it again; the cartridge is then not stored when the game's save went first, and
 * held, Cartlink_HoldStores, so that no other store writes it either until the game's banks are on disk);
 * non-zero on success. */
int32_t LabPc_Commit(void);
/* The change bits a failed commit still owes (the models hold them; the cartridge or the game's
 * save does not yet), whichever side failed; 0 when none is owed. */
uint8_t LabPc_OwedTransfer(void);
/* Zeroes the entries of list 0 whose party position held no mail at load and of list 2 whose mail
 * number was not in use at load. */
void LabMail_ClearOrphans(uint32_t list, LabMailRecord* entries, uint32_t count);
/* kind 1, 2, 4 or 8; side 0 or 1 the cartridge, above the game save. */
void LabPc_MarkChanged(uint32_t kind, uint32_t side);
/* Entries now stored in the record; 0 for other kinds. */
int32_t LabPc_GetEntryCount(int32_t kind, int32_t port, int32_t record);
int32_t LabPc_PartyHasNoFighter(void);
int32_t LabPc_IsOwnCreature(const MonRecord* mon);

/* The message's text; the empty text when it is missing, so that a screen draws nothing for it. */
const char* LabPc_Message(int32_t group, int32_t index);

/* Tests only: every global of the PC's storage layer cleared. */
void LabPc_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(LabMailRecord) == LAB_MAIL_BYTES, "a mail record");
#endif
