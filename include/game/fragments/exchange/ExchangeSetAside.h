#pragma once

/* The exchange's set-aside record: side 0's cartridge is written whole before side 1's, so the
 * creature (and the party mail) side 0 gives is on neither cartridge between the two writes, through
 * a kill or a refused write. The record keeps it, as side 1 will store it, written atomically beside
 * the game's save before the first write and removed after the last. Should the exchange not
 * finish, the next start puts it into the game's boxes (the mail into its mailbox) when the game's
 * save is short of it, whatever cartridges are in (LabPcTransfer.h). Game thread only. */

#include <stdint.h>

#ifdef __cplusplus
#include <string>

extern "C" {
#endif

/* Before the first write of a save: keeps the creature side 1 receives, as it will be stored, and
 * side 0's party mail that goes with it. 1 when it is on disk; 0 when it could not be written (the
 * player is told, and nothing may be written). */
int32_t Exchange_WriteSetAside(void);
/* Once both cartridges are stored. */
void Exchange_RemoveSetAside(void);
/* Forgets whether this run wrote a record (tests only). */
void Exchange_ResetSetAsideForTests(void);

#ifdef __cplusplus
}

/* The record's path: the flash file's with ".exchange-<game id>-<trainer id>-<game id>-<trainer
 * id>" added, the two cartridges in the order of their ids, so that either may be side 0. */
std::string Exchange_SetAsidePath();
#endif
