#pragma once

/* What a storage PC commit moves between the Lab's cartridge and the game's save, and the set-aside
 * record that keeps what a commit takes out of the game's save until the cartridge holds it.
 *
 * A commit writes the receiving side first and the giving side last, so that a kill or a refused
 * write between the two leaves a creature, an item or a mail in both saves, never in neither. A
 * commit that moves things both ways cannot do that for both: the game's save goes first, and what leaves
 * it for the cartridge is kept in the record (written atomically beside the game's save before the
 * first write, removed after the last). The next load of the Lab's creatures with that cartridge
 * puts back into the game's save whatever of the record is on neither side, and says so in one
 * line (mail goes into the game's mailbox). Game thread only. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
#include <string>

extern "C" {
#endif

/* Which way a commit moves creatures, items and mail. */
typedef struct LabPcFlow {
    uint8_t gameReceives;      /* something leaves the cartridge for the game's save */
    uint8_t cartridgeReceives; /* something leaves the game's save for the cartridge */
} LabPcFlow;

/* Remembers on which side every loaded creature is stored: called after the load and after a
 * commit that wrote both sides. */
void LabPc_NoteStoredSides(void);
/* Compares the models of what changed on both sides (the commit's change bits) with the stored
 * sides and with the stored item and mail lists, before the commit writes the models into the
 * records; the creatures, items and mail leaving the game for the cartridge are kept for
 * LabPc_WriteSetAside. */
LabPcFlow LabPc_ComputeFlow(uint8_t changes);
/* Writes the set-aside record of what LabPc_ComputeFlow found leaving the game (merged with a
 * record a failed commit left): 1 when it is on disk, or when there is nothing to keep; 0 when
 * it could not be written (the player is told). */
int32_t LabPc_WriteSetAside(void);
/* Removes the record once both sides are written. */
void LabPc_RemoveSetAside(void);
/* At the load of the Lab's creatures, with the cartridge loaded and before the models are read: a
 * record left by an earlier run is checked against both saves, what is on neither is put back into
 * the game's save, and the record goes once nothing of it is missing. A record this run wrote
 * waits for this run's commit. */
void LabPc_RecoverSetAside(void);
/* Forgets the stored sides and whether this run wrote the record (tests only). */
void LabPc_ResetTransferForTests(void);

#ifdef __cplusplus
}

/* The record's path: the flash file's with ".lab-transfer-<game id>-<trainer id>" added. */
std::string LabPc_SetAsidePath();
#endif
