// The storage PC's loading of creatures, mail and box names, the change detection on leaving a
// sub-screen, and the commit with its retry of the cartridge transfer.
//
// Index: 1. loading / 2. change detection / 3. saving and the commit / 4. small questions

#include "game/fragments/storage_pc/LabPcStorage.h"

#include "game/fragments/storage_pc/LabPcTransfer.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

struct MailSource {
    std::int32_t kind;
    bool cartridge;
};
constexpr MailSource kMailSources[LAB_MAIL_LISTS] = {
    {0x25, true}, {0x24, true}, {0x17, false}, {0x16, false}};
// The game-save banks and the change bits of what they hold: bank 1 box 0, the mailbox and the
// held mail; bank 2 boxes 1..13; bank 3 the item boxes.
constexpr std::uint8_t kBankMasks[3] = {LAB_PC_SAVE_MONS | LAB_PC_SAVE_MAIL | LAB_PC_SAVE_BOX_NAMES,
                                        LAB_PC_SAVE_MONS | LAB_PC_SAVE_BOX_NAMES, LAB_PC_SAVE_ITEMS};
constexpr std::int32_t kSaveBoxKind = 0x11;
constexpr std::int32_t kMaxMailCapacity = 50;

std::int32_t MailPort(std::uint32_t list) {
    return kMailSources[list].cartridge ? gLabCartridgeCard.port : 0;
}

std::int32_t MailCapacity(std::uint32_t list) {
    const MailSource& m = kMailSources[list];
    return m.cartridge ? Cartlink_GetKindEntryCount(m.kind)
                       : static_cast<std::int32_t>(Save_GetKindEntryCount(m.kind));
}

bool Gen1() {
    return LabLib_IsGen1Cartridge() != 0;
}

// The cartridge's boxes, the game save's boxes.
std::int32_t CartridgeBoxCount() {
    return Cartlink_GetKindGroupCount(gLabCartridgeCard.port, 0x21);
}
std::int32_t SaveBoxCount() {
    return Save_GetKindRecordCount(kSaveBoxKind);
}

// Up to capacity mail entries of the stored list into a zeroed buffer, orphans cleared; -1 when
// its stream does not open.
std::int32_t ReadStoredMail(std::uint32_t list, LabMailRecord* buffer, std::int32_t capacity) {
    std::memset(buffer, 0, sizeof(LabMailRecord) * static_cast<std::size_t>(capacity));
    RecordStream* stream = RecordStream_Open(kMailSources[list].kind, MailPort(list), 0, 0);
    if (stream == nullptr) {
        return -1;
    }
    const std::int32_t n = std::max(0, RecordStream_Read(buffer, capacity, stream));
    LabMail_ClearOrphans(list, buffer, static_cast<std::uint32_t>(n));
    RecordStream_CloseVoid(stream);
    return n;
}

// Writes the game's banks that the changes name, in one write of the flash file: a creature moved
// between box 0 and the other boxes is in one bank or the other, never in neither. False when the
// flash refused them (they stay dirty, and the next commit writes them again).
bool WriteBanks(std::uint8_t changes) {
    std::uint32_t mask = 0;
    for (std::int32_t bank = 1; bank <= 3; ++bank) {
        if ((changes & kBankMasks[bank - 1]) != 0) {
            Save_SealBank(bank);
            mask |= 1u << bank;
        }
    }
    return mask == 0 || Save_WriteBanksTogether(mask) >= 0;
}

// The change bits of a failed commit, owed until a commit is whole. They live apart from the change
// mask, which every detection starts again from nothing: a detection that finds the models equal to
// the records (which the failed commit wrote) cannot drop them. The game's save goes first until the
// owed commit is whole.
std::uint8_t sOwed = 0;
bool sGameFirst = false;

bool SamePairs(const std::uint8_t* a, std::uint32_t countA, const std::uint8_t* b, std::uint32_t countB) {
    return countA == countB && std::memcmp(a, b, 2u * countA) == 0;
}

} // namespace

uint8_t gLabPcChanges;
int32_t gLabPcCommitRetry;
LabBoxName* gLabBoxNames[LAB_MON_SOURCES];
LabMailList gLabMailLists[LAB_MAIL_LISTS];
LabMailRecord* gLabScratchMail;
uint8_t gLabMailUsedAtLoad[LAB_HELD_MAIL_ENTRIES];
uint8_t gLabPartyMailFlags[LAB_PARTY_SIZE];
int32_t gLabMonCount;
int32_t gLabPcHeldMailNotice;
int32_t gLabPcVeteran;
LabMonSlot* gLabPcCurrentMon;
uint8_t* gLabPcItem;
uint8_t gLabPcMoveIndex;
int32_t gLabPcDialogDone;
uint32_t gLabPcStep;
int32_t gLabPcScreenFocus;
uint8_t gLabPcSettle;

extern "C" {

// ---- 1. Loading ---------------------------------------------------------------------------------

void LabPc_LoadMons(MemPool* pool) {
    // What a transfer that did not finish set aside, and that still waits (for room, or for its bank
    // write), goes back before the models are read.
    LabPc_PutBackSetAsides();
    gLabMonCount = LabStorage_LoadMons(pool, &gLabMonSources, &gLabMonBoxes, &gLabMonSlots, LAB_MON_SOURCES,
                                       gLabCartridgeCard.port);
    LabPc_NoteStoredSides();
    std::memcpy(gLabMailUsedAtLoad, gLabMailUsed, sizeof gLabMailUsedAtLoad);
    std::memset(gLabPartyMailFlags, 0, sizeof gLabPartyMailFlags);
    if (gLabMonBoxes == nullptr) {
        return;
    }
    const LabMonBox& party = gLabMonBoxes[0];
    for (std::uint32_t i = 0; i < party.count && i < LAB_PARTY_SIZE; ++i) {
        gLabPartyMailFlags[i] = Item_IsMail(party.entries[i]->mon.heldItem) != 0 ? 1 : 0;
    }
}

void LabMail_Load(MemPool* pool) {
    gLabPcHeldMailNotice = 0;
    for (LabMailList& list : gLabMailLists) {
        list = LabMailList{};
    }
    gLabScratchMail = static_cast<LabMailRecord*>(Pool_Alloc(pool, sizeof(LabMailRecord)));
    bool complete = gLabScratchMail != nullptr;
    for (std::uint32_t i = 0; complete && i < LAB_MAIL_LISTS; ++i) {
        const std::int32_t capacity = MailCapacity(i);
        auto* entries = static_cast<LabMailRecord*>(Pool_Alloc(
            pool, static_cast<std::uint32_t>(sizeof(LabMailRecord) * static_cast<std::size_t>(capacity))));
        complete = entries != nullptr;
        if (complete) {
            gLabMailLists[i].capacity = static_cast<std::uint8_t>(capacity);
            gLabMailLists[i].entries = entries;
        }
    }
    if (!complete) {
        std::fprintf(stderr, "[storage] the storage pool cannot hold the mail lists: none loaded\n");
        gLabScratchMail = nullptr;
        for (LabMailList& list : gLabMailLists) {
            list = LabMailList{};
        }
        return;
    }
    std::memset(gLabScratchMail, 0, sizeof *gLabScratchMail);
    for (std::uint32_t i = 0; i < LAB_MAIL_LISTS; ++i) {
        LabMailList& list = gLabMailLists[i];
        std::memset(list.entries, 0, sizeof(LabMailRecord) * list.capacity);
        if (kMailSources[i].cartridge && Gen1()) {
            continue;
        }
        list.count = static_cast<std::uint8_t>(std::max(0, ReadStoredMail(i, list.entries, list.capacity)));
    }
}

void LabBoxName_Load(MemPool* pool) {
    const std::int32_t counts[LAB_MON_SOURCES] = {0, CartridgeBoxCount(), SaveBoxCount()};
    for (std::uint32_t source = 1; source < LAB_MON_SOURCES; ++source) {
        gLabBoxNames[source] = static_cast<LabBoxName*>(Pool_Alloc(
            pool, static_cast<std::uint32_t>(sizeof(LabBoxName) * static_cast<std::size_t>(counts[source]))));
        if (gLabBoxNames[source] == nullptr) {
            continue;
        }
        for (std::int32_t box = 0; box < counts[source]; ++box) {
            char* name = gLabBoxNames[source][box];
            std::memset(name, 0, sizeof(LabBoxName));
            if (source == 1) {
                LabStorage_Cartlink()->getBoxName(gLabCartridgeCard.port, box, name);
            } else {
                Save_GetBoxName(box, name);
            }
        }
    }
}

// ---- 2. Change detection ------------------------------------------------------------------------

int32_t LabPc_DetectChanges(uint32_t mask) {
    gLabPcChanges = 0;
    std::int32_t found = 0;
    if ((mask & LAB_PC_DETECT_MONS) != 0) {
        found |= LabStorage_DetectMonChanges();
    }
    if ((mask & LAB_PC_DETECT_ITEMS) != 0) {
        found |= LabStorage_DetectItemChanges();
    }
    if ((mask & LAB_PC_DETECT_MAIL) != 0) {
        found |= LabMail_DetectChanges();
    }
    if ((mask & LAB_PC_DETECT_BOX_NAMES) != 0) {
        found |= LabBoxName_DetectChanges();
    }
    // A model that differs from its record was changed after the failed commit wrote the records:
    // the records are written again, so the next commit is whole, not the cartridge's retry.
    if (found != 0) {
        gLabPcCommitRetry = 0;
    }
    // An owed commit is still to be saved, whatever the records show.
    gLabPcChanges |= sOwed;
    return found != 0 || sOwed != 0 ? 1 : 0;
}

int32_t LabStorage_DetectMonChanges(void) {
    if (gLabMonSources == nullptr) {
        return 0;
    }
    std::int32_t found = 0;
    for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
        const LabMonSource& s = gLabMonSources[i];
        for (std::uint32_t b = 0; b < s.boxCount; ++b) {
            LabMonBox* box = s.boxes[b];
            if (box->changed == 0) {
                continue;
            }
            box->changed = 0;
            const auto kind = static_cast<std::int32_t>(s.kind);
            const auto port = static_cast<std::int32_t>(s.port);
            if (LabPc_GetEntryCount(kind, port, box->number) != box->count) {
                box->changed = 1;
            } else if (RecordStream* stream = RecordStream_Open(kind, port, box->number, 0)) {
                for (std::uint32_t e = 0; e < box->count; ++e) {
                    MonRecord stored{};
                    RecordStream_Read(&stored, 1, stream);
                    if (std::memcmp(&stored, &box->entries[e]->mon, sizeof stored) != 0) {
                        box->changed = 1;
                        break;
                    }
                }
                RecordStream_CloseVoid(stream);
            }
            if (box->changed != 0) {
                gLabPcChanges |= i == LAB_SOURCE_SAVE_BOXES ? LAB_PC_SAVE_MONS : LAB_PC_CARTRIDGE_MONS;
                found = 1;
            }
        }
    }
    return found;
}

int32_t LabStorage_DetectItemChanges(void) {
    LabItemStore* store = gLabItemStore;
    const LabItemRaw* raw = gLabItemRaw;
    if (store == nullptr || raw == nullptr) {
        return 0;
    }
    std::int32_t found = 0;
    for (std::uint32_t list = 0; list < LAB_ITEM_LISTS; ++list) {
        if (store->changed[list] == 0) {
            continue;
        }
        store->changed[list] = 0;
        bool same = false;
        if (list == 0) {
            LabItemStore loaded{};
            LabStorage_BagToList(raw, &loaded);
            same =
                SamePairs(&store->bagPairs[0][0], store->bagTotal, &loaded.bagPairs[0][0], loaded.bagTotal);
        } else {
            same = SamePairs(LabStorage_GetItemPair(list, 0), LabStorage_GetItemCount(list),
                             raw->raw[list - 1], raw->rawCount[list - 1]);
        }
        if (!same) {
            store->changed[list] = 1;
            gLabPcChanges |= list < 2 ? LAB_PC_CARTRIDGE_ITEMS : LAB_PC_SAVE_ITEMS;
            found = 1;
        }
    }
    return found;
}

int32_t LabMail_DetectChanges(void) {
    static LabMailRecord stored[kMaxMailCapacity];
    std::int32_t found = 0;
    for (std::uint32_t i = 0; i < LAB_MAIL_LISTS; ++i) {
        LabMailList& list = gLabMailLists[i];
        if (list.changed == 0) {
            continue;
        }
        list.changed = 0;
        if (kMailSources[i].cartridge && Gen1()) {
            continue;
        }
        const std::int32_t capacity = std::min<std::int32_t>(list.capacity, kMaxMailCapacity);
        const std::int32_t n = ReadStoredMail(i, stored, capacity);
        // A list that cannot be read back cannot be shown equal: its edits are written.
        if (n < 0 || n != list.count ||
            std::memcmp(stored, list.entries, sizeof(LabMailRecord) * static_cast<std::size_t>(n)) != 0) {
            list.changed = 1;
            gLabPcChanges |= kMailSources[i].cartridge ? LAB_PC_CARTRIDGE_MAIL : LAB_PC_SAVE_MAIL;
            found = 1;
        }
    }
    return found;
}

int32_t LabBoxName_DetectChanges(void) {
    std::int32_t found = 0;
    LabBoxName stored;
    if (gLabBoxNames[1] != nullptr) {
        for (std::int32_t box = 0; box < CartridgeBoxCount(); ++box) {
            std::memset(stored, 0, sizeof stored);
            LabStorage_Cartlink()->getBoxName(gLabCartridgeCard.port, box, stored);
            if (std::strncmp(stored, gLabBoxNames[1][box], sizeof stored) != 0) {
                gLabPcChanges |= LAB_PC_CARTRIDGE_BOX_NAMES;
                found = 1;
                break;
            }
        }
    }
    if (gLabBoxNames[2] != nullptr) {
        for (std::int32_t box = 0; box < SaveBoxCount(); ++box) {
            std::memset(stored, 0, sizeof stored);
            Save_GetBoxName(box, stored);
            if (std::strncmp(stored, gLabBoxNames[2][box], sizeof stored) != 0) {
                gLabPcChanges |= LAB_PC_SAVE_BOX_NAMES;
                found = 1;
                break;
            }
        }
    }
    return found;
}

// ---- 3. Saving and the commit -------------------------------------------------------------------

void LabMail_SaveChanged(void) {
    for (std::uint32_t i = 0; i < LAB_MAIL_LISTS; ++i) {
        LabMailList& list = gLabMailLists[i];
        if (list.changed == 0) {
            continue;
        }
        RecordStream* stream = RecordStream_Open(kMailSources[i].kind, MailPort(i), 0, 1);
        if (stream == nullptr) {
            continue;
        }
        // A list the record took only in part (a cartridge area not loaded takes nothing) stays
        // marked: the commit then fails rather than drop the mail.
        const bool whole = RecordStream_Write(list.entries, list.count, stream) == list.count;
        RecordStream_CloseVoid(stream);
        if (whole) {
            list.changed = 0;
        }
    }
}

void LabBoxName_SaveChanged(void) {
    if ((gLabPcChanges & LAB_PC_CARTRIDGE_BOX_NAMES) != 0 && gLabBoxNames[1] != nullptr) {
        for (std::int32_t box = 0; box < CartridgeBoxCount(); ++box) {
            LabStorage_Cartlink()->setBoxName(gLabCartridgeCard.port, box, gLabBoxNames[1][box]);
        }
    }
    if ((gLabPcChanges & LAB_PC_SAVE_BOX_NAMES) != 0 && gLabBoxNames[2] != nullptr) {
        for (std::int32_t box = 0; box < SaveBoxCount(); ++box) {
            Save_SetBoxName(box, gLabBoxNames[2][box]);
        }
    }
}

int32_t LabPc_Commit(void) {
    const std::uint8_t changes = static_cast<std::uint8_t>(gLabPcChanges | sOwed);
    if (changes == 0) {
        return 1;
    }
    gLabPcChanges = changes;
    const bool retry = gLabPcCommitRetry != 0;
    const bool cartridgeSide = (changes & LAB_PC_CARTRIDGE_SIDE) != 0;
    const std::int32_t port = gLabCartridgeCard.port;
    const auto fail = [changes](bool cartridgeOwed) {
        gLabPcCommitRetry = cartridgeOwed ? 1 : 0;
        sOwed = changes;
        return 0;
    };
    // A model whose record could not be opened is still marked, and a bank the flash refused is
    // still dirty: the commit then fails without the retry flag, so the next one writes them again.
    bool unwritten = false;
    // A retry after a refused cartridge finds the banks written when they went first.
    bool banksWritten = retry && sGameFirst;
    if (!retry) {
        // The receiving side is written first and the giving side last: a kill or a refused write
        // between them leaves a creature in both saves, never in neither. The game's save goes
        // first as soon as it receives anything, and stays first until the commit is whole; what
        // leaves it for the cartridge in the same commit is set aside on disk before anything is
        // written. Measured before the models go into the records, which hold what the saves hold.
        if (cartridgeSide) {
            const LabPcFlow flow = LabPc_ComputeFlow(changes);
            sGameFirst = sGameFirst || flow.gameReceives != 0;
            if (sGameFirst && flow.cartridgeReceives != 0 && LabPc_WriteSetAside() == 0) {
                return fail(false);
            }
            // From here the cartridge's records hold what the game's save may not: no store of the
            // cartridge but this commit's own (another screen's, a power-off, the program's end)
            // writes them until the game's side is on disk.
            if (sGameFirst) {
                Cartlink_HoldStores(port, 1);
            }
        }
        if ((changes & (LAB_PC_CARTRIDGE_MONS | LAB_PC_SAVE_MONS)) != 0) {
            LabStorage_SaveMons();
            unwritten |= LabStorage_HasUnsavedMons() != 0;
        }
        if ((changes & (LAB_PC_CARTRIDGE_ITEMS | LAB_PC_SAVE_ITEMS)) != 0) {
            LabStorage_SaveChanged();
            unwritten |= LabStorage_HasUnsavedItems() != 0;
        }
        if ((changes & (LAB_PC_CARTRIDGE_MAIL | LAB_PC_SAVE_MAIL)) != 0) {
            LabMail_SaveChanged();
            unwritten |= std::any_of(std::begin(gLabMailLists), std::end(gLabMailLists),
                                     [](const LabMailList& l) { return l.changed != 0; });
        }
        if ((changes & (LAB_PC_CARTRIDGE_BOX_NAMES | LAB_PC_SAVE_BOX_NAMES)) != 0) {
            LabBoxName_SaveChanged();
        }
        // A model its record did not take (a cartridge area not loaded, a full list) is neither
        // side's yet: nothing goes to disk that would keep one side without it.
        if (unwritten) {
            return fail(false);
        }
        // The cartridge is not stored after a game's save it depends on was refused: its battery
        // save would then go to disk (now, at a power-off or at the program's end) without what
        // the game's save did not take.
        if (sGameFirst || !cartridgeSide) {
            if (!WriteBanks(changes)) {
                return fail(false);
            }
            banksWritten = true;
            Cartlink_HoldStores(port, 0);
        }
    }
    std::int32_t result = 1;
    if (cartridgeSide) {
        const LabStorageCartlink* cartlink = LabStorage_Cartlink();
        result = cartlink->storeAll(port);
        if (retry) {
            cartlink->powerOff(port);
        }
        if (result != 0) {
            cartlink->storeIdentity(port);
        }
    }
    // When only the cartridge receives, the game's save is written once the cartridge holds its
    // side: a creature moved from the game's box onto a cartridge that did not take it stays in the
    // game's save, and the retry writes the save after the cartridge.
    if (result != 0 && !banksWritten) {
        unwritten |= !WriteBanks(changes);
    }
    if (unwritten) {
        return fail(false);
    }
    if (result == 0) {
        return fail(true);
    }
    gLabPcChanges = 0;
    gLabPcCommitRetry = 0;
    sOwed = 0;
    sGameFirst = false;
    if (cartridgeSide) {
        LabPc_RemoveSetAside();
    }
    // Both sides now hold the models: what the next commit moves is measured from here, the items
    // and mail as well as the creatures.
    LabPc_NoteStoredSides();
    return result;
}

uint8_t LabPc_OwedTransfer(void) {
    // Whichever side a failed commit left unwritten, its changes are owed until a commit is whole.
    return sOwed;
}

// ---- 4. Small questions -------------------------------------------------------------------------

void LabMail_ClearOrphans(uint32_t list, LabMailRecord* entries, uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const bool orphan =
            (list == LAB_MAIL_PARTY && (i >= LAB_PARTY_SIZE || gLabPartyMailFlags[i] == 0)) ||
            (list == LAB_MAIL_HELD && (i >= LAB_HELD_MAIL_ENTRIES || gLabMailUsedAtLoad[i] == 0));
        if (orphan) {
            std::memset(&entries[i], 0, sizeof entries[i]);
        }
    }
}

void LabPc_MarkChanged(uint32_t kind, uint32_t side) {
    std::uint8_t cartridgeBit = 0;
    switch (kind) {
    case LAB_PC_DETECT_MONS:
        cartridgeBit = LAB_PC_CARTRIDGE_MONS;
        break;
    case LAB_PC_DETECT_ITEMS:
        cartridgeBit = LAB_PC_CARTRIDGE_ITEMS;
        break;
    case LAB_PC_DETECT_MAIL:
        cartridgeBit = LAB_PC_CARTRIDGE_MAIL;
        break;
    case LAB_PC_DETECT_BOX_NAMES:
        cartridgeBit = LAB_PC_CARTRIDGE_BOX_NAMES;
        break;
    default:
        return;
    }
    gLabPcChanges |= side <= 1 ? cartridgeBit : static_cast<std::uint8_t>(cartridgeBit << 1);
}

int32_t LabPc_GetEntryCount(int32_t kind, int32_t port, int32_t record) {
    const bool cartridge = kind >= 0x20 && kind <= 0x25;
    const bool save = (kind >= 0x10 && kind <= 0x12) || kind == 0x16 || kind == 0x17;
    if (!cartridge && !save) {
        return 0;
    }
    // The stream's count is the record's: the cartridge data's, or the game save's.
    RecordStream* stream = RecordStream_Open(kind, port, record, 0);
    if (stream == nullptr) {
        return 0;
    }
    const std::int32_t count = stream->count;
    RecordStream_CloseVoid(stream);
    return count;
}

int32_t LabPc_PartyHasNoFighter(void) {
    if (gLabMonBoxes == nullptr) {
        return 1;
    }
    const LabMonBox& party = gLabMonBoxes[0];
    for (std::uint32_t i = 0; i < party.count; ++i) {
        const MonRecord& mon = party.entries[i]->mon;
        if (LabLib_IsEgg(&mon) == 0 && mon.hp > 0) {
            return 0;
        }
    }
    return 1;
}

int32_t LabPc_IsOwnCreature(const MonRecord* mon) {
    if (gLabPcVeteran != 0) {
        return 1;
    }
    const LabCartridgeCard& card = gLabCartridgeCard;
    return mon->trainerId == card.trainerId && std::strncmp(reinterpret_cast<const char*>(mon->trainerName),
                                                            card.trainerName, sizeof card.trainerName) == 0
               ? 1
               : 0;
}

const char* LabPc_Message(int32_t group, int32_t index) {
    const char* text = Message_Get(group, index);
    return text != nullptr ? text : "";
}

void LabPc_ResetForTests(void) {
    gLabPcChanges = 0;
    gLabPcCommitRetry = 0;
    sOwed = 0;
    sGameFirst = false;
    Cartlink_HoldStores(gLabCartridgeCard.port, 0);
    LabPc_ResetTransferForTests();
    for (LabBoxName*& names : gLabBoxNames) {
        names = nullptr;
    }
    for (LabMailList& list : gLabMailLists) {
        list = LabMailList{};
    }
    gLabScratchMail = nullptr;
    std::memset(gLabMailUsedAtLoad, 0, sizeof gLabMailUsedAtLoad);
    std::memset(gLabPartyMailFlags, 0, sizeof gLabPartyMailFlags);
    gLabMonCount = 0;
    gLabPcHeldMailNotice = 0;
    gLabPcVeteran = 0;
    gLabPcCurrentMon = nullptr;
    gLabPcItem = nullptr;
    gLabPcMoveIndex = 0;
    gLabPcDialogDone = 0;
    gLabPcStep = 0;
    gLabPcScreenFocus = 0;
    gLabPcSettle = 0;
    Exchange_CrossGeneration = 0;
}

} // extern "C"
