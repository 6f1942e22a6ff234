#pragma once

/* The exchange's set-aside record: the two creatures (and their party mail) that change places
 * between two cartridges. Each takes the other's place, so no order of the two cartridges' writes
 * keeps both on one side through a kill or a refused write between them: the record is written
 * atomically beside the game's save before the first write and removed after the last. The next
 * time the same two cartridges are in the exchange, whatever of the record is on neither cartridge
 * is put into the game's boxes (mail into its mailbox), with one line. Game thread only. */

#include <stdint.h>

#ifdef __cplusplus
#include <string>

extern "C" {
#endif

/* Before the first write of a save: keeps both picked creatures as they will be stored, and the
 * party mail that moves with them. 1 when it is on disk; 0 when it could not be written (the
 * player is told, and nothing may be written). */
int32_t Exchange_WriteSetAside(void);
/* Once both cartridges are stored. */
void Exchange_RemoveSetAside(void);
/* Once both sides' cartridges are loaded: a record an earlier run left for these two is checked
 * against them and what is on neither goes into the game's save. A record this run wrote waits
 * for this run's save. */
void Exchange_RecoverSetAside(void);
/* Forgets whether this run wrote a record (tests only). */
void Exchange_ResetSetAsideForTests(void);

#ifdef __cplusplus
}

/* The record's path: the flash file's with ".exchange-<game id>-<trainer id>-<game id>-<trainer
 * id>" added, the two cartridges in the order of their ids, so that either may be side 0. */
std::string Exchange_SetAsidePath();
#endif
