#pragma once

/* What a storage PC commit moves between the Lab's cartridge and the game's save, and the set-aside
 * record that keeps what a commit takes out of the game's save until the cartridge holds it.
 *
 * A commit writes the receiving side first and the giving side last, so that a kill or a refused
 * write between the two leaves a creature, an item or a mail in both saves, never in neither. A
 * commit that moves things both ways cannot do that for both: the game's save goes first, and what
 * leaves it for the cartridge is kept in the record (written atomically beside the game's save,
 * without save backups, before the first write; removed after the last). Each entry of the record
 * notes how many alike entries (the same bytes) or units the game's save holds once that entry is
 * back in it. At the next start, whatever cartridge is in or none, and again when the Lab opens and
 * at every load of its creatures while a record waits for room, every record beside the game's save
 * (the Lab's and the exchange's) is put back: into the game's boxes, item box and mailbox goes what the
 * game's save is short of, judged from the record and the game's save alone, with one line the player sees.
 * The worst case is a duplicate, never a loss. Game thread only. */

#include "game/fragments/storage_pc/LabPcStorage.h"
#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
#include <cstddef>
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
/* Puts back every set-aside record beside the game's save that no transfer of this run holds (see
 * above): called at the start, when the Lab opens and at every load of its creatures. A record that
 * cannot be read is kept as it is and the player told once a run; one that waits for room is not
 * rewritten while nothing of it goes back, and said once a run; one whose put-back the game's save
 * refused stays on disk until the game's banks that hold it are written. */
void LabPc_PutBackSetAsides(void);
/* Forgets the stored sides, which records this run holds and what its put-backs told (tests
 * only). */
void LabPc_ResetTransferForTests(void);

#ifdef __cplusplus
}

/* The record's path: the flash file's with ".lab-transfer-<game id>-<trainer id>" added. */
std::string LabPc_SetAsidePath();

/* A set-aside record, which the exchange between two cartridges keeps too. Each entry's `want` is
 * how many alike entries (creatures and mail: the same bytes as the game's save keeps them, a
 * creature's mail number aside) or units of that item the game's save holds once the entry is back;
 * the put-back adds what the game's save is short of it. A `want` of 0 (a record of an earlier
 * version) puts back a creature or a mail the game's save holds no alike one of, and every unit of
 * an item. */
struct LabSetAsideMon {
    MonRecord mon;
    uint32_t want;
};
static_assert(sizeof(LabSetAsideMon) == 92);
struct LabSetAsideItem {
    uint8_t id;
    uint8_t pad;
    uint16_t amount;
    uint32_t want;
};
static_assert(sizeof(LabSetAsideItem) == 8);
struct LabSetAsideMail {
    LabMailRecord mail;
    uint16_t want;
};
static_assert(sizeof(LabSetAsideMail) == 120);
struct LabSetAside {
    uint16_t trainerId = 0;
    uint8_t gameId = 0;
    std::vector<LabSetAsideMon> mons;
    std::vector<LabSetAsideItem> items;
    std::vector<LabSetAsideMail> mails;
};
/* The record one transfer keeps at `path`: whether this run wrote it and its transfer has not
 * finished (no put-back touches it then), and what the record on disk held when this run first
 * merged into it (it outlives this run's transfer). */
struct LabSetAsideKeeper {
    std::string path;
    bool writtenHere = false;
    LabSetAside inherited;
};
enum LabSetAsideKept { LAB_SET_ASIDE_KEPT, LAB_SET_ASIDE_UNREADABLE, LAB_SET_ASIDE_REFUSED };
/* Merges `out` into the record at keeper.path (what is there stays; an entry already kept takes
 * the larger want and amount) and writes it when that changed anything: KEPT when it is on disk or
 * there was nothing to add, UNREADABLE when a record is there but cannot be read, REFUSED with
 * error set, and errno the writer's error (for Port::RefusalOf), when its write was refused. */
LabSetAsideKept LabPc_KeepSetAside(LabSetAsideKeeper& keeper, const LabSetAside& out, std::string& error);
/* Once both sides are written: the record goes, or keeps only what it inherited. */
void LabPc_ReleaseSetAside(LabSetAsideKeeper& keeper);
/* Two creatures are alike for a record when the game's box would keep them as the same bytes, their
 * mail numbers aside; two mails when the game's mailbox would. */
bool LabPc_SameSetAsideMon(const MonRecord& a, const MonRecord& b);
bool LabPc_SameSetAsideMail(const LabMailRecord& a, const LabMailRecord& b);
/* 1 + the creatures alike to `mon` in the game's boxes now, or 0 when its banks cannot be read: the
 * want of a creature leaving a transfer that never touches the game's save. */
uint32_t LabPc_SetAsideWant(const MonRecord& mon);
/* The same for a mail, counted in the game's held mail and mailbox. */
uint16_t LabPc_SetAsideMailWant(const LabMailRecord& mail);
/* True when the file was read whole or is not there (present false); false when it is there but
 * cannot be read, with `reason` saying why when given. */
bool LabPc_ReadSetAside(const std::string& path, LabSetAside& record, bool& present,
                        std::string* reason = nullptr);
/* Atomically, without save backups; false with error set when the disk refused it. */
bool LabPc_WriteSetAsideFile(const std::string& path, const LabSetAside& record, std::string& error);
/* The removal flushed too, with the backups folder an earlier version's writer kept beside it. */
void LabPc_RemoveSetAsideFile(const std::string& path);
/* What one put-back did. */
struct LabSetAsidePutBack {
    int32_t creatures = 0;
    uint32_t items = 0;
    int32_t mails = 0;
    /* The creatures, units and mail that had no room (or whose list the game's save did not take)
     * and stay in the record. */
    std::size_t leftMons = 0;
    std::size_t leftItems = 0;
    std::size_t leftMails = 0;
    /* False when the game's save refused the banks the put-back wrote (the file is then left as it
     * is); `banks` the mask of those banks. */
    bool written = true;
    uint32_t banks = 0;
    /* False when a bank the record needed could not be read (no room, or the flash): what it was to
     * take stays in the record whole. */
    bool saveRead = true;
};
/* Puts into the game's boxes, item box and mailbox what of `record` the game's save is short of, and
 * writes the banks that took it together with `owedBanks` (those of an earlier refused put-back), in
 * one write of the flash file, with one line naming `what` when anything went back; then the file
 * at `path` goes, keeps what had no room, or is left alone when nothing of it changed. */
LabSetAsidePutBack LabPc_PutBackSetAside(const std::string& path, const LabSetAside& record, const char* what,
                                         uint32_t owedBanks = 0);
#endif
