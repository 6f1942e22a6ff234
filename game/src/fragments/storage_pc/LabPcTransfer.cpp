// Which way a storage PC commit moves creatures and items, and the set-aside record that keeps what
// leaves the game's save for the cartridge until the cartridge holds it.
//
// Index: 1. sides and flow / 2. the record's file / 3. the put-back at load

#include "game/fragments/storage_pc/LabPcTransfer.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t kSideNone = 0;
constexpr std::uint8_t kSideCartridge = 1;
constexpr std::uint8_t kSideGame = 2;
constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kCartridgeBoxKind = 0x21;
constexpr std::int32_t kPcItemKind = 0x22;
constexpr std::int32_t kBagKind = 0x23;
constexpr std::int32_t kSaveBoxKind = 0x11;
constexpr std::int32_t kSaveItemKind = 0x12;
constexpr std::uint32_t kPcItemCapacity = 50;
constexpr std::uint32_t kSaveItemCapacity = 250;
constexpr char kMagic[8] = {'K', 'V', 'L', 'A', 'B', 'T', 'R', '1'};
// The mail lists' kinds, cartridge first: the party's and the mailbox, then the game's held mail
// and mailbox.
constexpr std::int32_t kCartridgeMailKinds[2] = {0x25, 0x24};
constexpr std::int32_t kGameMailKinds[2] = {0x17, 0x16};
constexpr std::int32_t kGameMailboxKind = 0x16;

using ItemOut = LabSetAsideItem;
struct Header {
    char magic[8];
    std::uint16_t trainerId;
    std::uint8_t gameId;
    std::uint8_t pad;
    std::uint32_t mons;
    std::uint32_t items;
    std::uint32_t mails;
};
static_assert(sizeof(Header) == 24);

using Record = LabSetAside;

// The side each slot of gLabMonSlots was stored on, by slot index.
std::vector<std::uint8_t> sStoredSide;
// What the last flow found leaving the game.
Record sOut;
// The record this run's commit keeps.
LabSetAsideKeeper sKeeper;

std::uint8_t SideOf(const LabMonSource& s) {
    return s.index == LAB_SOURCE_SAVE_BOXES ? kSideGame : kSideCartridge;
}

// A creature is the same one on either side when these match: the cartridge's form keeps them.
bool SameCreature(const MonRecord& a, const MonRecord& b) {
    return a.species == b.species && a.trainerId == b.trainerId && a.dvWord == b.dvWord &&
           a.experience == b.experience;
}

// (id, count) totals of up to 256 item ids.
using Totals = std::array<std::uint32_t, 256>;

void AddPairs(Totals& totals, const std::uint8_t* pairs, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        if (pairs[2 * i] != LAB_ITEM_END) {
            totals[pairs[2 * i]] += pairs[2 * i + 1];
        }
    }
}

// The pairs of a list record into pairs; their number.
std::uint32_t ReadPairs(std::int32_t kind, std::int32_t port, std::int32_t record, std::uint8_t* pairs,
                        std::uint32_t capacity) {
    RecordStream* stream = RecordStream_Open(kind, port, record, 0);
    if (stream == nullptr) {
        return 0;
    }
    const std::int32_t n = RecordStream_Read(pairs, static_cast<std::int32_t>(capacity), stream);
    RecordStream_CloseVoid(stream);
    return static_cast<std::uint32_t>(std::max(0, n));
}

// The items the stored records of each side hold.
void StoredItemTotals(Totals& cartridge, Totals& game) {
    cartridge.fill(0);
    game.fill(0);
    const std::int32_t port = gLabCartridgeCard.port;
    LabItemRaw raw{};
    if (RecordStream* stream = RecordStream_Open(kBagKind, port, 0, 0)) {
        RecordStream_Read(&raw.bag, 1, stream);
        RecordStream_CloseVoid(stream);
        LabItemStore bag{};
        LabStorage_BagToList(&raw, &bag);
        AddPairs(cartridge, &bag.bagPairs[0][0], bag.bagTotal);
    }
    std::vector<std::uint8_t> pairs(2 * kSaveItemCapacity + 2);
    AddPairs(cartridge, pairs.data(), ReadPairs(kPcItemKind, port, 0, pairs.data(), kPcItemCapacity));
    for (std::int32_t record = 0; record < 2; ++record) {
        AddPairs(game, pairs.data(), ReadPairs(kSaveItemKind, 0, record, pairs.data(), kSaveItemCapacity));
    }
}

// Every creature stored in the party and boxes of the cartridge in `port`, and with `game` in the
// game's boxes.
void StoredCreatures(std::int32_t port, std::vector<MonRecord>& cartridge, std::vector<MonRecord>* game) {
    const struct {
        std::int32_t kind;
        std::int32_t port;
        std::int32_t groups;
        std::vector<MonRecord>* into;
    } sources[] = {
        {kPartyKind, port, port >= 0 ? Cartlink_GetKindGroupCount(port, kPartyKind) : 0, &cartridge},
        {kCartridgeBoxKind, port, port >= 0 ? Cartlink_GetKindGroupCount(port, kCartridgeBoxKind) : 0, &cartridge},
        {kSaveBoxKind, 0, game != nullptr ? Save_GetKindRecordCount(kSaveBoxKind) : 0, game},
    };
    for (const auto& s : sources) {
        for (std::int32_t group = 0; group < s.groups; ++group) {
            RecordStream* stream = RecordStream_Open(s.kind, s.port, group, 0);
            if (stream == nullptr) {
                continue;
            }
            MonRecord mon{};
            while (RecordStream_Read(&mon, 1, stream) == 1) {
                s.into->push_back(mon);
                mon = MonRecord{};
            }
            RecordStream_CloseVoid(stream);
        }
    }
}

bool Blank(const LabMailRecord& mail) {
    return std::all_of(std::begin(mail.bytes), std::end(mail.bytes), [](std::uint8_t b) { return b == 0; });
}

// A mail is the same one on either side when its stored message, its author's id, its species and
// its stationery match: the cartridge's form keeps them, and the decoded texts may differ.
bool SameMail(const LabMailRecord& a, const LabMailRecord& b) {
    static_assert(sizeof(MailGameForm) == sizeof(LabMailRecord));
    MailGameForm x;
    MailGameForm y;
    std::memcpy(&x, a.bytes, sizeof x);
    std::memcpy(&y, b.bytes, sizeof y);
    return std::memcmp(x.message, y.message, sizeof x.message) == 0 && x.authorId == y.authorId &&
           x.species == y.species && x.item == y.item;
}

void ReadMail(std::int32_t kind, std::int32_t port, std::int32_t capacity, std::vector<LabMailRecord>& into,
              bool keepBlank = false) {
    RecordStream* stream = RecordStream_Open(kind, port, 0, 0);
    if (stream == nullptr || capacity <= 0) {
        RecordStream_CloseVoid(stream);
        return;
    }
    std::vector<LabMailRecord> mail(static_cast<std::size_t>(capacity));
    const std::int32_t n = std::max(0, RecordStream_Read(mail.data(), capacity, stream));
    RecordStream_CloseVoid(stream);
    for (std::int32_t i = 0; i < n; ++i) {
        if (keepBlank || !Blank(mail[static_cast<std::size_t>(i)])) {
            into.push_back(mail[static_cast<std::size_t>(i)]);
        }
    }
}

// Every mail stored on the cartridge in `port` (a first-generation one keeps none), and with `game`
// in the game's save.
void StoredMail(std::int32_t port, std::vector<LabMailRecord>& cartridge, std::vector<LabMailRecord>* game) {
    if (port >= 0 && !LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(port)))) {
        for (const std::int32_t kind : kCartridgeMailKinds) {
            ReadMail(kind, port, Cartlink_GetKindEntryCount(kind), cartridge);
        }
    }
    for (const std::int32_t kind : kGameMailKinds) {
        if (game != nullptr) {
            ReadMail(kind, 0, static_cast<std::int32_t>(Save_GetKindEntryCount(kind)), *game);
        }
    }
}

// The game's list record `kind` rewritten with `n` entries; false when it did not take them all.
bool RewriteList(std::int32_t kind, const void* entries, std::int32_t n) {
    RecordStream* stream = RecordStream_Open(kind, 0, 0, 1);
    const bool took = stream != nullptr && RecordStream_Write(entries, n, stream) == n;
    RecordStream_CloseVoid(stream);
    return took;
}

bool Holds(const std::vector<LabMailRecord>& side, const LabMailRecord& mail) {
    return std::any_of(side.begin(), side.end(), [&](const LabMailRecord& m) { return SameMail(m, mail); });
}

// What both sides' item and mail records held when the sides were last noted: after a failed
// commit the records hold that commit's models and the disk does not, so the next commit measures
// against these instead.
struct StoredLists {
    bool taken = false;
    Totals cartridgeItems{};
    Totals gameItems{};
    std::vector<LabMailRecord> cartridgeMail;
    std::vector<LabMailRecord> gameMail;
};
StoredLists sStored;

void NoteStoredLists() {
    sStored = StoredLists{};
    StoredItemTotals(sStored.cartridgeItems, sStored.gameItems);
    StoredMail(gLabCartridgeCard.port, sStored.cartridgeMail, &sStored.gameMail);
    sStored.taken = true;
}

// ---- 2. The record's file -----------------------------------------------------------------------

bool ReadRecord(const std::string& path, Record& record, bool& present) {
    present = false;
    // Through the checked reader, at the most a record can hold: a FIFO left at the name is never
    // waited on, nor a device or a huge file read.
    constexpr std::uint64_t kLargest =
        sizeof(Header) + 4096 * sizeof(MonRecord) + 256 * sizeof(ItemOut) + 256 * sizeof(LabMailRecord);
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargest, bytes);
    if (read.status == Kit::RegularFileStatus::Missing) {
        return true;
    }
    present = true;
    if (!read.Read() || bytes.size() < sizeof(Header)) {
        return false;
    }
    Header header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.mons > 4096 || header.items > 256 ||
        header.mails > 256) {
        return false;
    }
    const std::size_t monBytes = header.mons * sizeof(MonRecord);
    const std::size_t itemBytes = header.items * sizeof(ItemOut);
    const std::size_t mailBytes = header.mails * sizeof(LabMailRecord);
    // Exactly: bytes after the lists are a damaged or foreign file, kept for the player to look at.
    if (bytes.size() != sizeof header + monBytes + itemBytes + mailBytes) {
        return false;
    }
    record.trainerId = header.trainerId;
    record.gameId = header.gameId;
    record.mons.resize(header.mons);
    record.items.resize(header.items);
    record.mails.resize(header.mails);
    // Each part on its own: an empty one has no storage to copy into.
    const std::uint8_t* at = bytes.data() + sizeof header;
    if (monBytes > 0) {
        std::memcpy(record.mons.data(), at, monBytes);
    }
    if (itemBytes > 0) {
        std::memcpy(record.items.data(), at + monBytes, itemBytes);
    }
    if (mailBytes > 0) {
        std::memcpy(record.mails.data(), at + monBytes + itemBytes, mailBytes);
    }
    return true;
}

bool WriteRecord(const std::string& path, const Record& record, std::string& error) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.trainerId = record.trainerId;
    header.gameId = record.gameId;
    header.mons = static_cast<std::uint32_t>(record.mons.size());
    header.items = static_cast<std::uint32_t>(record.items.size());
    header.mails = static_cast<std::uint32_t>(record.mails.size());
    std::vector<std::uint8_t> bytes(sizeof header + sizeof(MonRecord) * record.mons.size() +
                                    sizeof(ItemOut) * record.items.size() +
                                    sizeof(LabMailRecord) * record.mails.size());
    std::uint8_t* at = bytes.data();
    std::memcpy(at, &header, sizeof header);
    at += sizeof header;
    if (!record.mons.empty()) {
        std::memcpy(at, record.mons.data(), sizeof(MonRecord) * record.mons.size());
        at += sizeof(MonRecord) * record.mons.size();
    }
    if (!record.items.empty()) {
        std::memcpy(at, record.items.data(), sizeof(ItemOut) * record.items.size());
        at += sizeof(ItemOut) * record.items.size();
    }
    if (!record.mails.empty()) {
        std::memcpy(at, record.mails.data(), sizeof(LabMailRecord) * record.mails.size());
    }
    return Port::WriteFileAtomic(path, bytes.data(), bytes.size(), error);
}

void RemoveRecord(const std::string& path) {
    // The removal is flushed too: a record back after a power cut would put nothing back, but costs
    // the next load a look at both saves.
    if (std::remove(path.c_str()) == 0) {
        Kit::SyncFolderOf(path);
    }
}

} // namespace

std::string LabPc_SetAsidePath() {
    // Named after the save, one per cartridge: a transfer with one never replaces what another
    // one's kept.
    char name[48];
    std::snprintf(name, sizeof name, ".lab-transfer-%u-%05u", static_cast<unsigned>(gLabCartridgeCard.gameId),
                  static_cast<unsigned>(gLabCartridgeCard.trainerId));
    return Port_FlashFilePath() + name;
}

extern "C" {

// ---- 1. Sides and flow --------------------------------------------------------------------------

void LabPc_NoteStoredSides(void) {
    NoteStoredLists();
    sStoredSide.clear();
    if (gLabMonSources == nullptr || gLabMonSlots == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
        const LabMonSource& s = gLabMonSources[i];
        for (std::uint32_t b = 0; b < s.boxCount; ++b) {
            const LabMonBox* box = s.boxes[b];
            for (std::uint32_t e = 0; e < box->count; ++e) {
                const auto index = static_cast<std::size_t>(box->entries[e] - gLabMonSlots);
                if (sStoredSide.size() <= index) {
                    sStoredSide.resize(index + 1, kSideNone);
                }
                sStoredSide[index] = SideOf(s);
            }
        }
    }
}

LabPcFlow LabPc_ComputeFlow(uint8_t changes) {
    LabPcFlow flow{0, 0};
    sOut = Record{};
    sOut.trainerId = gLabCartridgeCard.trainerId;
    sOut.gameId = gLabCartridgeCard.gameId;
    // Only what changed on both sides can have moved; the models of a kind the running screen did
    // not load are not looked at.
    const auto both = [&](std::uint8_t cartridgeBit) {
        return (changes & cartridgeBit) != 0 && (changes & (cartridgeBit << 1)) != 0;
    };
    if (both(LAB_PC_CARTRIDGE_MONS) && gLabMonSources != nullptr && gLabMonSlots != nullptr) {
        for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
            const LabMonSource& s = gLabMonSources[i];
            for (std::uint32_t b = 0; b < s.boxCount; ++b) {
                const LabMonBox* box = s.boxes[b];
                for (std::uint32_t e = 0; e < box->count; ++e) {
                    const LabMonSlot* slot = box->entries[e];
                    const auto index = static_cast<std::size_t>(slot - gLabMonSlots);
                    const std::uint8_t stored = index < sStoredSide.size() ? sStoredSide[index] : kSideNone;
                    if (stored == kSideCartridge && SideOf(s) == kSideGame) {
                        flow.gameReceives = 1;
                    } else if (stored == kSideGame && SideOf(s) == kSideCartridge) {
                        flow.cartridgeReceives = 1;
                        MonRecord mon = slot->mon;
                        mon.mailNumber = 0;
                        sOut.mons.push_back(mon);
                    }
                }
            }
        }
    }
    if (const LabItemStore* store = gLabItemStore; store != nullptr && both(LAB_PC_CARTRIDGE_ITEMS)) {
        if (!sStored.taken) {
            NoteStoredLists();
        }
        const Totals& cartridge0 = sStored.cartridgeItems;
        const Totals& game0 = sStored.gameItems;
        Totals cartridge1{};
        Totals game1{};
        AddPairs(cartridge1, &store->bagPairs[0][0], store->bagTotal);
        AddPairs(cartridge1, store->pairs1, store->count1);
        AddPairs(game1, store->pairs2, store->count2);
        AddPairs(game1, store->pairs3, store->count3);
        for (std::uint32_t id = 0; id < 256; ++id) {
            const auto dCartridge = static_cast<std::int64_t>(cartridge1[id]) - cartridge0[id];
            const auto dGame = static_cast<std::int64_t>(game1[id]) - game0[id];
            if (dGame > 0 && dCartridge < 0) {
                flow.gameReceives = 1;
            } else if (dCartridge > 0 && dGame < 0) {
                flow.cartridgeReceives = 1;
                const std::int64_t amount = std::min(dCartridge, -dGame);
                sOut.items.push_back(ItemOut{static_cast<std::uint8_t>(id), 0, static_cast<std::uint16_t>(amount),
                                             cartridge1[id] + game1[id]});
            }
        }
    }
    if (both(LAB_PC_CARTRIDGE_MAIL)) {
        if (!sStored.taken) {
            NoteStoredLists();
        }
        const std::vector<LabMailRecord>& cartridge0 = sStored.cartridgeMail;
        const std::vector<LabMailRecord>& game0 = sStored.gameMail;
        // The party's and the held mail are indexed, with blank records between; the mailboxes are
        // packed.
        const auto used = [](std::uint32_t list) -> std::uint32_t {
            const LabMailList& l = gLabMailLists[list];
            return l.entries == nullptr ? 0 : list == LAB_MAIL_PARTY || list == LAB_MAIL_HELD ? l.capacity : l.count;
        };
        const auto listed = [&](std::uint32_t list, const LabMailRecord& mail) {
            const LabMailList& l = gLabMailLists[list];
            for (std::uint32_t i = 0; i < used(list); ++i) {
                if (SameMail(l.entries[i], mail)) {
                    return true;
                }
            }
            return false;
        };
        for (std::uint32_t list = LAB_MAIL_PARTY; list <= LAB_MAIL_CARTRIDGE_BOX; ++list) {
            const LabMailList& l = gLabMailLists[list];
            for (std::uint32_t i = 0; i < used(list); ++i) {
                const LabMailRecord& mail = l.entries[i];
                if (!Blank(mail) && !Holds(cartridge0, mail) && Holds(game0, mail)) {
                    flow.cartridgeReceives = 1;
                    sOut.mails.push_back(mail);
                }
            }
        }
        for (const LabMailRecord& mail : cartridge0) {
            if ((listed(LAB_MAIL_HELD, mail) || listed(LAB_MAIL_SAVE_BOX, mail)) && !Holds(game0, mail)) {
                flow.gameReceives = 1;
            }
        }
    }
    return flow;
}

int32_t LabPc_WriteSetAside(void) {
    sKeeper.path = LabPc_SetAsidePath();
    std::string error;
    switch (LabPc_KeepSetAside(sKeeper, sOut, SameCreature, error)) {
    case LAB_SET_ASIDE_UNREADABLE: {
        const std::string message = "The Lab's transfer was not saved: " + sKeeper.path +
                                    " is there but cannot be read. Nothing was moved; move that file away, then "
                                    "save again.";
        std::fprintf(stderr, "[storage] %s\n", message.c_str());
        Port::RecordSaveFailure(message);
        return 0;
    }
    case LAB_SET_ASIDE_REFUSED: {
        const std::string message = "The Lab's transfer was not saved: " + error +
                                    ". Nothing was moved; free disk space, then save again.";
        std::fprintf(stderr, "[storage] %s\n", message.c_str());
        Port::RecordSaveFailure(message, Port::SaveFailureKind::WriteRefused);
        return 0;
    }
    default:
        return 1;
    }
}

void LabPc_RemoveSetAside(void) {
    LabPc_ReleaseSetAside(sKeeper);
}

// ---- 3. The put-back at load --------------------------------------------------------------------

void LabPc_RecoverSetAside(void) {
    if (sKeeper.writtenHere || sKeeper.keepFile) {
        return;
    }
    const std::string path = LabPc_SetAsidePath();
    Record record;
    bool present = false;
    if (!ReadRecord(path, record, present)) {
        if (present) {
            std::fprintf(stderr, "[storage] %s cannot be read: it is left as it is\n", path.c_str());
        }
        return;
    }
    if (!present || record.trainerId != gLabCartridgeCard.trainerId || record.gameId != gLabCartridgeCard.gameId) {
        // Only the cartridge the transfer went to can tell what it holds.
        return;
    }
    LabSetAsideHeld held;
    LabPc_CartridgeHolds(gLabCartridgeCard.port, held);
    if (!LabPc_PutBackSetAside(path, record, held, SameCreature, "a Lab transfer")) {
        sKeeper.keepFile = true;
    }
}

void LabPc_ResetTransferForTests(void) {
    sStoredSide.clear();
    sStored = StoredLists{};
    sOut = Record{};
    sKeeper = LabSetAsideKeeper{};
}

} // extern "C"

bool LabPc_ReadSetAside(const std::string& path, LabSetAside& record, bool& present) {
    return ReadRecord(path, record, present);
}

bool LabPc_WriteSetAsideFile(const std::string& path, const LabSetAside& record, std::string& error) {
    return WriteRecord(path, record, error);
}

void LabPc_RemoveSetAsideFile(const std::string& path) {
    RemoveRecord(path);
}

LabSetAsideKept LabPc_KeepSetAside(LabSetAsideKeeper& keeper, const LabSetAside& out,
                                   bool (*same)(const MonRecord&, const MonRecord&), std::string& error) {
    Record record;
    bool present = false;
    // What an earlier failed transfer set aside is still to be kept: the stored sides it was
    // measured against have changed since.
    if (!ReadRecord(keeper.path, record, present) && present) {
        return LAB_SET_ASIDE_UNREADABLE;
    }
    if (!present) {
        record = Record{};
        record.trainerId = out.trainerId;
        record.gameId = out.gameId;
    } else if (!keeper.writtenHere) {
        keeper.inherited = record;
    }
    bool added = false;
    for (const MonRecord& mon : out.mons) {
        if (std::none_of(record.mons.begin(), record.mons.end(),
                         [&](const MonRecord& kept) { return same(kept, mon); })) {
            record.mons.push_back(mon);
            added = true;
        }
    }
    for (const ItemOut& item : out.items) {
        auto kept = std::find_if(record.items.begin(), record.items.end(),
                                 [&](const ItemOut& k) { return k.id == item.id; });
        if (kept == record.items.end()) {
            record.items.push_back(item);
            added = true;
        } else if (item.amount > 0 || item.expected > kept->expected) {
            // Both amounts are in flight: the put-back takes no more than the larger total lacks.
            kept->amount = static_cast<std::uint16_t>(
                std::min<std::uint32_t>(std::uint32_t{kept->amount} + item.amount, UINT16_MAX));
            kept->expected = std::max(kept->expected, item.expected);
            added = true;
        }
    }
    for (const LabMailRecord& mail : out.mails) {
        if (!Holds(record.mails, mail)) {
            record.mails.push_back(mail);
            added = true;
        }
    }
    if (!added) {
        return LAB_SET_ASIDE_KEPT;
    }
    if (!WriteRecord(keeper.path, record, error)) {
        return LAB_SET_ASIDE_REFUSED;
    }
    keeper.writtenHere = true;
    return LAB_SET_ASIDE_KEPT;
}

void LabPc_ReleaseSetAside(LabSetAsideKeeper& keeper) {
    if (!keeper.writtenHere) {
        return;
    }
    keeper.writtenHere = false;
    if (keeper.keepFile) {
        keeper.inherited = Record{};
        return;
    }
    std::string error;
    if (!keeper.inherited.mons.empty() || !keeper.inherited.items.empty() || !keeper.inherited.mails.empty()) {
        // Should this fail, the merged record stays: it keeps more, never less.
        if (!WriteRecord(keeper.path, keeper.inherited, error)) {
            std::fprintf(stderr, "[storage] %s\n", error.c_str());
        }
    } else {
        RemoveRecord(keeper.path);
    }
    keeper.inherited = Record{};
}

void LabPc_CartridgeHolds(int32_t port, LabSetAsideHeld& held) {
    StoredCreatures(port, held.mons, nullptr);
    StoredMail(port, held.mails, nullptr);
}

bool LabPc_PutBackSetAside(const std::string& path, const LabSetAside& record, const LabSetAsideHeld& held,
                           bool (*same)(const MonRecord&, const MonRecord&), const char* what) {
    std::vector<MonRecord> game;
    std::vector<MonRecord> none;
    StoredCreatures(-1, none, &game);
    const auto on = [same](const std::vector<MonRecord>& side, const MonRecord& mon) {
        return std::any_of(side.begin(), side.end(), [&](const MonRecord& m) { return same(m, mon); });
    };
    Record left = record;
    left.mons.clear();
    left.items.clear();
    left.mails.clear();
    std::int32_t creatures = 0;
    std::uint32_t items = 0;
    bool banks[SAVE_BANK_COUNT] = {};
    const std::int32_t boxes = Save_GetKindRecordCount(kSaveBoxKind);
    const auto capacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kSaveBoxKind));
    for (const MonRecord& mon : record.mons) {
        if (on(held.mons, mon) || on(game, mon)) {
            continue;
        }
        bool put = false;
        for (std::int32_t box = 0; !put && box < boxes; ++box) {
            const std::int32_t count = Save_GetEntryCount(kSaveBoxKind, box);
            if (count < capacity && Save_WriteEntry(kSaveBoxKind, box, count, &mon) == 1) {
                put = true;
                banks[box == 0 ? 1 : 2] = true;
            }
        }
        if (put) {
            ++creatures;
        } else {
            left.mons.push_back(mon);
        }
    }
    Totals cartridgeItems{};
    Totals gameItems{};
    if (!record.items.empty()) {
        StoredItemTotals(cartridgeItems, gameItems);
    }
    std::vector<std::uint8_t> pairs(2 * kSaveItemCapacity + 2);
    std::uint32_t count = ReadPairs(kSaveItemKind, 0, 0, pairs.data(), kSaveItemCapacity);
    const std::vector<std::uint8_t> storedPairs = pairs;
    const std::uint32_t storedCount = count;
    bool itemsChanged = false;
    // What of each item the pairs take, should their record not take them.
    std::vector<ItemOut> putItems;
    for (const ItemOut& item : record.items) {
        const std::uint32_t stored = cartridgeItems[item.id] + gameItems[item.id];
        std::uint32_t missing = stored < item.expected ? std::min<std::uint32_t>(item.expected - stored, item.amount) : 0;
        const std::uint32_t wanted = missing;
        for (std::uint32_t i = 0; missing > 0 && i < count; ++i) {
            if (pairs[2 * i] == item.id && pairs[2 * i + 1] < LAB_ITEM_MAX_COUNT) {
                const std::uint32_t add = std::min<std::uint32_t>(missing, LAB_ITEM_MAX_COUNT - pairs[2 * i + 1]);
                pairs[2 * i + 1] = static_cast<std::uint8_t>(pairs[2 * i + 1] + add);
                missing -= add;
                items += add;
                itemsChanged = true;
            }
        }
        while (missing > 0 && count < kSaveItemCapacity) {
            const std::uint32_t add = std::min<std::uint32_t>(missing, LAB_ITEM_MAX_COUNT);
            pairs[2 * count] = item.id;
            pairs[2 * count + 1] = static_cast<std::uint8_t>(add);
            ++count;
            missing -= add;
            items += add;
            itemsChanged = true;
        }
        if (const std::uint32_t put = wanted - missing; put > 0) {
            putItems.push_back(ItemOut{item.id, 0, static_cast<std::uint16_t>(put), item.expected});
        }
        if (missing > 0) {
            left.items.push_back(ItemOut{item.id, 0, static_cast<std::uint16_t>(missing), item.expected});
        }
    }
    std::vector<LabMailRecord> gameMail;
    std::vector<LabMailRecord> noMail;
    StoredMail(-1, noMail, &gameMail);
    std::vector<LabMailRecord> mailbox;
    const auto mailboxCapacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kGameMailboxKind));
    ReadMail(kGameMailboxKind, 0, mailboxCapacity, mailbox);
    std::int32_t mails = 0;
    for (const LabMailRecord& mail : record.mails) {
        if (Holds(held.mails, mail) || Holds(gameMail, mail)) {
            continue;
        }
        if (static_cast<std::int32_t>(mailbox.size()) < mailboxCapacity) {
            mailbox.push_back(mail);
            ++mails;
        } else {
            left.mails.push_back(mail);
        }
    }
    // A list its record did not take whole is not put back: what it was to hold stays in the
    // record, and the list as it was is written back so that the bank holds what its file holds.
    if (mails > 0) {
        const auto n = static_cast<std::int32_t>(mailbox.size());
        if (RewriteList(kGameMailboxKind, mailbox.data(), n)) {
            banks[1] = true;
        } else {
            left.mails.insert(left.mails.end(), mailbox.end() - mails, mailbox.end());
            RewriteList(kGameMailboxKind, mailbox.data(), n - mails);
            mails = 0;
        }
    }
    if (itemsChanged) {
        if (RewriteList(kSaveItemKind, pairs.data(), static_cast<std::int32_t>(count))) {
            banks[3] = true;
        } else {
            left.items.insert(left.items.end(), putItems.begin(), putItems.end());
            RewriteList(kSaveItemKind, storedPairs.data(), static_cast<std::int32_t>(storedCount));
            items = 0;
        }
    }
    std::uint32_t mask = 0;
    for (std::int32_t bank = 1; bank < SAVE_BANK_COUNT; ++bank) {
        if (banks[bank]) {
            Save_SealBank(bank);
            mask |= 1u << bank;
        }
    }
    const bool written = mask == 0 || Save_WriteBanksTogether(mask) >= 0;
    if (creatures > 0 || items > 0 || mails > 0) {
        std::fprintf(stderr,
                     "[storage] %d creature(s), %u item(s) and %d mail(s) of %s that did not finish were "
                     "on neither side: they are back in the game's boxes and mailbox%s\n",
                     creatures, items, mails, what,
                     written ? "" : " (not yet on disk: the game's save could not be written)");
    }
    // The record goes only once what it kept is on disk on one side.
    if (!written) {
        return false;
    }
    if (left.mons.empty() && left.items.empty() && left.mails.empty()) {
        RemoveRecord(path);
        return true;
    }
    std::fprintf(stderr,
                 "[storage] the game's boxes and mailbox have no room for %zu creature(s), %zu item(s) and %zu "
                 "mail(s) of %s that did not finish: they stay set aside in %s until there is room\n",
                 left.mons.size(), left.items.size(), left.mails.size(), what, path.c_str());
    std::string error;
    if (!WriteRecord(path, left, error)) {
        std::fprintf(stderr, "[storage] %s\n", error.c_str());
    }
    return true;
}
