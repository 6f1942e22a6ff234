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

#include "game/fragments/storage_pc/LabPcStorage.h"
#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
#include <string>
#include <vector>

extern "C" {
#endif

/* Which way a commit moves creatures, items and mail. */
typedef struct LabPcFlow {
    uint8_t gameReceives;      /* something leaves the cartridge for the game's save */
    uint8_t cartridgeReceives; /* something leaves the game's save for the cartridge */
} LabPcFlow;

/* Remembers on which side every loaded creature is stored, and what both sides' item and mail
 * records hold: called after the load and after a commit that wrote both sides. */
void LabPc_NoteStoredSides(void);
/* Compares the models of what changed on both sides (the commit's change bits) with the stored
 * sides and with the item and mail lists LabPc_NoteStoredSides noted (a failed commit leaves its
 * models in the records, not on disk); the creatures, items and mail leaving the game for the
 * cartridge are kept for LabPc_WriteSetAside. */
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

/* A set-aside record, which the exchange between two cartridges keeps too. An item in flight: how
 * many of it leave the game, and how many both sides hold once the transfer is whole. */
struct LabSetAsideItem {
    uint8_t id;
    uint8_t pad;
    uint16_t amount;
    uint32_t expected;
};
static_assert(sizeof(LabSetAsideItem) == 8);
struct LabSetAside {
    uint16_t trainerId = 0;
    uint8_t gameId = 0;
    std::vector<MonRecord> mons;
    std::vector<LabSetAsideItem> items;
    std::vector<LabMailRecord> mails;
};
/* The record one kind of transfer keeps at `path`: whether this run wrote it and its transfer has
 * not finished (a load then leaves it alone), and what an earlier run's record still kept when
 * this run merged into it (it outlives this run's transfer). */
struct LabSetAsideKeeper {
    std::string path;
    bool writtenHere = false;
    LabSetAside inherited;
    // A put-back the game's save did not take lives only in memory: the record stays on disk for
    // the rest of the run, whatever this run's loads and transfers find.
    bool keepFile = false;
};
enum LabSetAsideKept { LAB_SET_ASIDE_KEPT, LAB_SET_ASIDE_UNREADABLE, LAB_SET_ASIDE_REFUSED };
/* Merges `out` into the record at keeper.path (what is there stays) and writes it when that added
 * anything: KEPT when it is on disk or there was nothing to add, UNREADABLE when a record is there
 * but cannot be read, REFUSED with error set when the disk refused it. */
LabSetAsideKept LabPc_KeepSetAside(LabSetAsideKeeper& keeper, const LabSetAside& out,
                                   bool (*same)(const MonRecord&, const MonRecord&), std::string& error);
/* Once both sides are written: the record goes, or keeps only what it inherited. */
void LabPc_ReleaseSetAside(LabSetAsideKeeper& keeper);
/* What the cartridges of a transfer hold now. */
struct LabSetAsideHeld {
    std::vector<MonRecord> mons;
    std::vector<LabMailRecord> mails;
};
/* True when the file was read whole or is not there (present false); false when it is there but
 * cannot be read. */
bool LabPc_ReadSetAside(const std::string& path, LabSetAside& record, bool& present);
/* Atomically; false with error set when the disk refused it. */
bool LabPc_WriteSetAsideFile(const std::string& path, const LabSetAside& record, std::string& error);
/* The removal flushed too. */
void LabPc_RemoveSetAsideFile(const std::string& path);
/* Adds every creature of the party and the boxes of the cartridge in `port`, and its party mail and
 * mailbox (a first-generation cartridge keeps none). */
void LabPc_CartridgeHolds(int32_t port, LabSetAsideHeld& held);
/* Puts into the game's boxes and mailbox what of `record` neither `held` nor the game's save holds
 * (`same` tells when two creatures are one), written to the flash file, with one line naming
 * `what`; the file at `path` then goes, or keeps what had no room. False when the game's save
 * refused the put-back: the file is left as it is. */
bool LabPc_PutBackSetAside(const std::string& path, const LabSetAside& record, const LabSetAsideHeld& held,
                           bool (*same)(const MonRecord&, const MonRecord&), const char* what);
#endif
