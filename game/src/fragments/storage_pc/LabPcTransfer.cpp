// Which way a storage PC commit moves creatures and items, and the set-aside record that keeps what
// leaves the game's save for the cartridge until the cartridge holds it.
//
// Index: 1. the stored sides / 2. the record's file / 3. the flow and keeping the record /
//        4. the put-back

#include "game/fragments/storage_pc/LabPcTransfer.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/Monsters.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include "port/runtime/PlayerNotices.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr std::uint8_t kSideNone = 0;
constexpr std::uint8_t kSideCartridge = 1;
constexpr std::uint8_t kSideGame = 2;
constexpr std::int32_t kPcItemKind = 0x22;
constexpr std::int32_t kBagKind = 0x23;
constexpr std::int32_t kSaveBoxKind = 0x11;
constexpr std::int32_t kSaveItemKind = 0x12;
constexpr std::uint32_t kPcItemCapacity = 50;
constexpr std::uint32_t kSaveItemCapacity = 250;
// The mail lists' kinds, cartridge first: the party's and the mailbox, then the game's held mail
// and mailbox.
constexpr std::int32_t kCartridgeMailKinds[2] = {0x25, 0x24};
constexpr std::int32_t kGameMailKinds[2] = {0x17, 0x16};
constexpr std::int32_t kGameMailboxKind = 0x16;
// The game's banks: box 0 and the mail, boxes 1..13, the item boxes.
constexpr std::int32_t kMailBank = 1;
constexpr std::int32_t kItemBank = 3;

// The names a record takes after the flash file's, and what each kind of transfer is called.
constexpr const char* kLabRecordName = ".lab-transfer-";
constexpr const char* kExchangeRecordName = ".exchange-";

using Record = LabSetAside;
using Mon = LabSetAsideMon;
using Item = LabSetAsideItem;
using Mail = LabSetAsideMail;

// The side each slot of gLabMonSlots was stored on, by slot index.
std::vector<std::uint8_t> sStoredSide;
// What the last flow found leaving the game.
Record sOut;
// The record this run's commit keeps.
LabSetAsideKeeper sKeeper;
// The records a transfer of this run wrote and has not finished: no put-back touches them.
std::set<std::string> sHeldPaths;

std::uint8_t SideOf(const LabMonSource& s) {
    return s.index == LAB_SOURCE_SAVE_BOXES ? kSideGame : kSideCartridge;
}

// A creature as the game's box keeps it and gives it back (what the game rebuilds, rebuilt), its
// mail number aside: the game's save numbers the mail a creature holds, and one put back holds
// none. Two creatures are alike in the game's save when these match.
MonRecord GameForm(const MonRecord& mon) {
    SaveMonEntry entry{};
    Mon_PackSaveEntry(&entry, &mon);
    MonRecord stored{};
    Mon_LoadFromSaveEntry(&stored, &entry);
    stored.mailNumber = 0;
    return stored;
}

bool SameMon(const MonRecord& a, const MonRecord& b) {
    const MonRecord x = GameForm(a);
    const MonRecord y = GameForm(b);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// The game's forms of many creatures, and how many of them are alike to one.
std::vector<MonRecord> GameForms(const std::vector<MonRecord>& mons) {
    std::vector<MonRecord> forms;
    forms.reserve(mons.size());
    for (const MonRecord& mon : mons) {
        forms.push_back(GameForm(mon));
    }
    return forms;
}
std::uint32_t CountAlike(const std::vector<MonRecord>& forms, const MonRecord& mon) {
    const MonRecord form = GameForm(mon);
    return static_cast<std::uint32_t>(std::count_if(forms.begin(), forms.end(), [&](const MonRecord& f) {
        return std::memcmp(&f, &form, sizeof f) == 0;
    }));
}

// A mail as the game's mailbox keeps it and gives it back.
LabMailRecord GameForm(const LabMailRecord& mail) {
    static_assert(sizeof(MailGameForm) == sizeof(LabMailRecord));
    MailGameForm form;
    std::memcpy(&form, mail.bytes, sizeof form);
    MailEntry entry{};
    Mail_PackEntry(&entry, &form);
    MailGameForm stored{};
    Mail_UnpackEntry(&stored, &entry);
    LabMailRecord back{};
    std::memcpy(back.bytes, &stored, sizeof back.bytes);
    return back;
}

bool SameMailInGame(const LabMailRecord& a, const LabMailRecord& b) {
    const LabMailRecord x = GameForm(a);
    const LabMailRecord y = GameForm(b);
    return std::memcmp(x.bytes, y.bytes, sizeof x.bytes) == 0;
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

bool Holds(const std::vector<LabMailRecord>& side, const LabMailRecord& mail) {
    return std::any_of(side.begin(), side.end(), [&](const LabMailRecord& m) { return SameMail(m, mail); });
}

// ---- 1. The stored sides ------------------------------------------------------------------------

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

// The items the stored item boxes of the game's save hold.
void GameItemTotals(Totals& game) {
    game.fill(0);
    std::vector<std::uint8_t> pairs(2 * kSaveItemCapacity + 2);
    for (std::int32_t record = 0; record < 2; ++record) {
        AddPairs(game, pairs.data(), ReadPairs(kSaveItemKind, 0, record, pairs.data(), kSaveItemCapacity));
    }
}

// The items the stored records of each side hold.
void StoredItemTotals(Totals& cartridge, Totals& game) {
    cartridge.fill(0);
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
    GameItemTotals(game);
}

// Every creature stored in the game's boxes.
std::vector<MonRecord> GameCreatures() {
    std::vector<MonRecord> game;
    for (std::int32_t group = 0; group < Save_GetKindRecordCount(kSaveBoxKind); ++group) {
        RecordStream* stream = RecordStream_Open(kSaveBoxKind, 0, group, 0);
        if (stream == nullptr) {
            continue;
        }
        MonRecord mon{};
        while (RecordStream_Read(&mon, 1, stream) == 1) {
            game.push_back(mon);
            mon = MonRecord{};
        }
        RecordStream_CloseVoid(stream);
    }
    return game;
}

void ReadMail(std::int32_t kind, std::int32_t port, std::int32_t capacity, std::vector<LabMailRecord>& into) {
    RecordStream* stream = RecordStream_Open(kind, port, 0, 0);
    if (stream == nullptr || capacity <= 0) {
        RecordStream_CloseVoid(stream);
        return;
    }
    std::vector<LabMailRecord> mail(static_cast<std::size_t>(capacity));
    const std::int32_t n = std::max(0, RecordStream_Read(mail.data(), capacity, stream));
    RecordStream_CloseVoid(stream);
    for (std::int32_t i = 0; i < n; ++i) {
        if (!Blank(mail[static_cast<std::size_t>(i)])) {
            into.push_back(mail[static_cast<std::size_t>(i)]);
        }
    }
}

// Every mail of the game's held mail and mailbox.
std::vector<LabMailRecord> GameMail() {
    std::vector<LabMailRecord> game;
    for (const std::int32_t kind : kGameMailKinds) {
        ReadMail(kind, 0, static_cast<std::int32_t>(Save_GetKindEntryCount(kind)), game);
    }
    return game;
}

// Every mail stored on the cartridge in `port` (a first-generation one keeps none).
std::vector<LabMailRecord> CartridgeMail(std::int32_t port) {
    std::vector<LabMailRecord> cartridge;
    if (port >= 0 && !LabLib_IsGen1GameId(static_cast<std::uint32_t>(Cartlink_GetGameId(port)))) {
        for (const std::int32_t kind : kCartridgeMailKinds) {
            ReadMail(kind, port, Cartlink_GetKindEntryCount(kind), cartridge);
        }
    }
    return cartridge;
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
    sStored.cartridgeMail = CartridgeMail(gLabCartridgeCard.port);
    sStored.gameMail = GameMail();
    sStored.taken = true;
}

// ---- 2. The record's file -----------------------------------------------------------------------

// The file: a header, then the creatures, the items and the mail, each entry with its want. An
// earlier version's file has no wants (and an item's total of both sides in its place), which read
// as 0.
constexpr char kMagic[8] = {'K', 'V', 'L', 'A', 'B', 'T', 'R', '2'};
constexpr char kEarlierMagic[8] = {'K', 'V', 'L', 'A', 'B', 'T', 'R', '1'};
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
constexpr std::uint32_t kMostMons = 4096;
constexpr std::uint32_t kMostItems = 256;
constexpr std::uint32_t kMostMails = 256;

bool Refuse(std::string* reason, const char* why) {
    if (reason != nullptr) {
        *reason = why;
    }
    return false;
}

bool ReadRecord(const std::string& path, Record& record, bool& present, std::string* reason) {
    present = false;
    // Through the checked reader, at the most a record can hold: a FIFO left at the name is never
    // waited on, nor a device or a huge file read.
    constexpr std::uint64_t kLargest =
        sizeof(Header) + kMostMons * sizeof(Mon) + kMostItems * sizeof(Item) + kMostMails * sizeof(Mail);
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargest, bytes);
    if (read.status == Kit::RegularFileStatus::Missing) {
        return true;
    }
    present = true;
    if (!read.Read()) {
        if (reason != nullptr) {
            *reason = read.Reason();
        }
        return false;
    }
    if (bytes.size() < sizeof(Header)) {
        return Refuse(reason, "it is shorter than its header");
    }
    Header header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    const bool current = std::memcmp(header.magic, kMagic, sizeof kMagic) == 0;
    if (!current && std::memcmp(header.magic, kEarlierMagic, sizeof kEarlierMagic) != 0) {
        return Refuse(reason, "it is no set-aside record");
    }
    // The writer writes nothing but zero where no field is: anything else there is damage.
    if (header.pad != 0 || header.mons > kMostMons || header.items > kMostItems ||
        header.mails > kMostMails) {
        return Refuse(reason, "its header is damaged");
    }
    const std::size_t monSize = current ? sizeof(Mon) : sizeof(MonRecord);
    const std::size_t mailSize = current ? sizeof(Mail) : sizeof(LabMailRecord);
    // Exactly: bytes after the lists are a damaged or foreign file, kept for the player to look at.
    if (bytes.size() !=
        sizeof header + header.mons * monSize + header.items * sizeof(Item) + header.mails * mailSize) {
        return Refuse(reason, "its size is not that of its lists");
    }
    Record parsed;
    parsed.trainerId = header.trainerId;
    parsed.gameId = header.gameId;
    const std::uint8_t* at = bytes.data() + sizeof header;
    for (std::uint32_t i = 0; i < header.mons; ++i, at += monSize) {
        Mon mon{};
        std::memcpy(&mon, at, monSize);
        // The file has no checksum: what would go into the game's boxes is checked as the boxes would.
        if (Mon_IsInRange(&mon.mon) == 0) {
            return Refuse(reason, "a creature of it is damaged");
        }
        parsed.mons.push_back(mon);
    }
    for (std::uint32_t i = 0; i < header.items; ++i, at += sizeof(Item)) {
        Item item{};
        std::memcpy(&item, at, sizeof item);
        if (!current) {
            item.want = 0;
        }
        // The end marker of the item lists would cut the game's list short there.
        if (item.pad != 0 || item.id == LAB_ITEM_END || item.amount == 0 ||
            (item.want != 0 && item.want < item.amount)) {
            return Refuse(reason, "an item of it is damaged");
        }
        parsed.items.push_back(item);
    }
    for (std::uint32_t i = 0; i < header.mails; ++i, at += mailSize) {
        Mail mail{};
        std::memcpy(&mail, at, mailSize);
        parsed.mails.push_back(mail);
    }
    record = std::move(parsed);
    return true;
}

std::vector<std::uint8_t> RecordBytes(const Record& record) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.trainerId = record.trainerId;
    header.gameId = record.gameId;
    header.mons = static_cast<std::uint32_t>(record.mons.size());
    header.items = static_cast<std::uint32_t>(record.items.size());
    header.mails = static_cast<std::uint32_t>(record.mails.size());
    std::vector<std::uint8_t> bytes(sizeof header + sizeof(Mon) * record.mons.size() +
                                    sizeof(Item) * record.items.size() + sizeof(Mail) * record.mails.size());
    std::uint8_t* at = bytes.data();
    const auto put = [&at](const void* from, std::size_t n) {
        if (n > 0) {
            std::memcpy(at, from, n);
            at += n;
        }
    };
    put(&header, sizeof header);
    put(record.mons.data(), sizeof(Mon) * record.mons.size());
    put(record.items.data(), sizeof(Item) * record.items.size());
    put(record.mails.data(), sizeof(Mail) * record.mails.size());
    return bytes;
}

bool WriteRecord(const std::string& path, const Record& record, std::string& error) {
    const std::vector<std::uint8_t> bytes = RecordBytes(record);
    // No save backups: the record lives only while a transfer is unfinished, and copies of it kept
    // after it went would only be put back by hand, as duplicates.
    std::string why;
    if (!Kit::WriteFileAtomically(path, bytes.data(), bytes.size(), &why)) {
        const int cause = errno;
        error = "the record " + path + " could not be written (" + why + ")";
        errno = cause; // for the advice (Port::RefusalOf)
        return false;
    }
    return true;
}

void RemoveRecord(const std::string& path) {
    // The removal is flushed too: a record back after a power cut could put back a duplicate.
    if (std::remove(path.c_str()) == 0) {
        Kit::SyncFolderOf(path);
    }
    // An earlier version wrote the record through the save writer, which kept copies in a folder
    // beside it: they go with it, a folder of copies only.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder(path + ".backups");
    if (!fs::is_directory(fs::symlink_status(folder, ec))) {
        return;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (it->path().extension() == ".bak" && fs::is_regular_file(it->symlink_status(entryError)) &&
            !entryError) {
            fs::remove(it->path(), entryError);
        }
    }
    if (fs::is_empty(folder, ec) && !ec) {
        fs::remove(folder, ec);
        Kit::SyncFolderOf(path);
    }
}

// ---- 3. Keeping the record, its helper ----------------------------------------------------------

// Merges a transfer's creatures or mail into what a record keeps: alike entries as many times as
// the transfer moves them, each with the larger want, so that what a refused commit of this run
// kept stays kept by the next. True when anything changed.
template <typename Entry, typename Same>
bool MergeAlike(std::vector<Entry>& kept, const std::vector<Entry>& out, Same same) {
    bool changed = false;
    for (const Entry& entry : out) {
        const auto alike = [&](const Entry& e) { return same(e, entry); };
        const auto moving = std::count_if(out.begin(), out.end(), alike);
        auto held = std::count_if(kept.begin(), kept.end(), alike);
        for (Entry& k : kept) {
            if (alike(k) && k.want < entry.want) {
                k.want = entry.want;
                changed = true;
            }
        }
        for (; held < moving; ++held) {
            kept.push_back(entry);
            changed = true;
        }
    }
    return changed;
}

// The items a transfer moves into those an earlier attempt of this run kept: measured from the same
// stored sides, the larger amount and want hold the smaller ones. True when anything changed.
bool MergeItems(std::vector<Item>& kept, const std::vector<Item>& out) {
    bool changed = false;
    for (const Item& item : out) {
        auto k = std::find_if(kept.begin(), kept.end(), [&](const Item& e) { return e.id == item.id; });
        if (k == kept.end()) {
            kept.push_back(item);
            changed = true;
        } else if (item.amount > k->amount || item.want > k->want) {
            k->amount = std::max(k->amount, item.amount);
            k->want = std::max(k->want, item.want);
            changed = true;
        }
    }
    return changed;
}

// `merge` run over the entries after the first `inherited` ones, which stay as they are.
template <typename Entry, typename Merge>
bool MergeOwn(std::vector<Entry>& entries, std::size_t inherited, Merge merge) {
    const std::size_t first = std::min(inherited, entries.size());
    std::vector<Entry> own(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end());
    const bool changed = merge(own);
    entries.resize(first);
    entries.insert(entries.end(), own.begin(), own.end());
    return changed;
}

// ---- 4. The put-back, its helpers ---------------------------------------------------------------

// The game's list record `kind` rewritten with `n` entries; false when it did not take them all.
bool RewriteList(std::int32_t kind, const void* entries, std::int32_t n) {
    RecordStream* stream = RecordStream_Open(kind, 0, 0, 1);
    const bool took = stream != nullptr && RecordStream_Write(entries, n, stream) == n;
    RecordStream_CloseVoid(stream);
    return took;
}

// The entries of a record in groups of alike ones, in the order of their first, each group with
// its largest want.
template <typename Entry, typename Same>
std::vector<std::pair<std::vector<Entry>, std::uint32_t>> GroupsOf(const std::vector<Entry>& entries,
                                                                   Same same) {
    std::vector<std::pair<std::vector<Entry>, std::uint32_t>> groups;
    std::vector<bool> seen(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (seen[i]) {
            continue;
        }
        auto& [group, want] = groups.emplace_back(std::vector<Entry>{}, 0);
        for (std::size_t j = i; j < entries.size(); ++j) {
            if (!seen[j] && same(entries[j], entries[i])) {
                seen[j] = true;
                group.push_back(entries[j]);
                want = std::max<std::uint32_t>(want, entries[j].want);
            }
        }
    }
    return groups;
}

// How many of a group of alike entries go back: as many as the game's save holds fewer than the
// group's want, at most the group (a want of 0: the whole group when the game's save holds none);
// the target is what the game's save holds once they are back.
struct Shortfall {
    std::uint32_t count;
    std::uint32_t target;
};
Shortfall ShortOf(std::uint32_t want, std::uint32_t held, std::uint32_t group) {
    const std::uint32_t target = want != 0 ? want : held == 0 ? group : held;
    return {target > held ? std::min(target - held, group) : 0, target};
}

// Put-back state of one record path for the run.
struct PutBackState {
    bool damagedTold = false;
    bool roomTold = false;
    // Banks a refused put-back changed: written with the next put-back of the record.
    std::uint32_t owedBanks = 0;
};
std::map<std::string, PutBackState> sPutBacks;

// The records beside the flash file, in name order: the flash file's name, the kind's part, and
// the cartridges' numbers.
std::vector<std::pair<std::string, const char*>> RecordPaths() {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, const char*>> paths;
    const std::string flash = Port_FlashFilePath();
    const fs::path flashPath(flash);
    const fs::path folder = flashPath.has_parent_path() ? flashPath.parent_path() : fs::path(".");
    const std::string base = flashPath.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const auto& [part, what] :
             {std::pair{kLabRecordName, "a Lab transfer"}, std::pair{kExchangeRecordName, "an exchange"}}) {
            const std::string prefix = base + part;
            if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                name.find_first_not_of("0123456789-", prefix.size()) == std::string::npos) {
                paths.emplace_back(flash + name.substr(base.size()), what);
            }
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

std::string LabPc_SetAsidePath() {
    // Named after the save, one per cartridge: a transfer with one never replaces what another
    // one's kept.
    char name[48];
    std::snprintf(name, sizeof name, "%s%u-%05u", kLabRecordName,
                  static_cast<unsigned>(gLabCartridgeCard.gameId),
                  static_cast<unsigned>(gLabCartridgeCard.trainerId));
    return Port_FlashFilePath() + name;
}

extern "C" {

// ---- 1. The stored sides ------------------------------------------------------------------------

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

// ---- 3. The flow and keeping the record ---------------------------------------------------------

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
    // What each entry wants is what the game's save holds alike once the commit is whole, with the
    // entry and its alike fellows leaving with it back: a stop before the game's banks are written
    // finds them there, one after finds them short.
    if (both(LAB_PC_CARTRIDGE_MONS) && gLabMonSources != nullptr && gLabMonSlots != nullptr) {
        std::vector<MonRecord> staying;
        for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
            const LabMonSource& s = gLabMonSources[i];
            for (std::uint32_t b = 0; b < s.boxCount; ++b) {
                const LabMonBox* box = s.boxes[b];
                for (std::uint32_t e = 0; e < box->count; ++e) {
                    const LabMonSlot* slot = box->entries[e];
                    const auto index = static_cast<std::size_t>(slot - gLabMonSlots);
                    const std::uint8_t stored = index < sStoredSide.size() ? sStoredSide[index] : kSideNone;
                    if (SideOf(s) == kSideGame) {
                        staying.push_back(slot->mon);
                    }
                    if (stored == kSideCartridge && SideOf(s) == kSideGame) {
                        flow.gameReceives = 1;
                    } else if (stored == kSideGame && SideOf(s) == kSideCartridge) {
                        flow.cartridgeReceives = 1;
                        MonRecord mon = slot->mon;
                        mon.mailNumber = 0;
                        sOut.mons.push_back(Mon{mon, 0});
                    }
                }
            }
        }
        const std::vector<MonRecord> stayingForms = GameForms(staying);
        std::vector<MonRecord> leaving;
        for (const Mon& out : sOut.mons) {
            leaving.push_back(out.mon);
        }
        const std::vector<MonRecord> leavingForms = GameForms(leaving);
        for (Mon& out : sOut.mons) {
            out.want = CountAlike(stayingForms, out.mon) + CountAlike(leavingForms, out.mon);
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
                const auto amount = static_cast<std::uint32_t>(std::min(dCartridge, -dGame));
                sOut.items.push_back(Item{static_cast<std::uint8_t>(id), 0,
                                          static_cast<std::uint16_t>(amount), game1[id] + amount});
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
            return l.entries == nullptr                              ? 0
                   : list == LAB_MAIL_PARTY || list == LAB_MAIL_HELD ? l.capacity
                                                                     : l.count;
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
                    sOut.mails.push_back(Mail{mail, 0});
                }
            }
        }
        for (const LabMailRecord& mail : cartridge0) {
            if ((listed(LAB_MAIL_HELD, mail) || listed(LAB_MAIL_SAVE_BOX, mail)) && !Holds(game0, mail)) {
                flow.gameReceives = 1;
            }
        }
        std::vector<LabMailRecord> staying;
        for (const std::uint32_t list : {LAB_MAIL_HELD, LAB_MAIL_SAVE_BOX}) {
            for (std::uint32_t i = 0; i < used(list); ++i) {
                if (!Blank(gLabMailLists[list].entries[i])) {
                    staying.push_back(gLabMailLists[list].entries[i]);
                }
            }
        }
        for (Mail& out : sOut.mails) {
            const auto alike = [&](const LabMailRecord& m) { return SameMailInGame(m, out.mail); };
            out.want = static_cast<std::uint16_t>(
                std::min<std::ptrdiff_t>(std::count_if(staying.begin(), staying.end(), alike) +
                                             std::count_if(sOut.mails.begin(), sOut.mails.end(),
                                                           [&](const Mail& m) { return alike(m.mail); }),
                                         UINT16_MAX));
        }
    }
    return flow;
}

int32_t LabPc_WriteSetAside(void) {
    sKeeper.path = LabPc_SetAsidePath();
    std::string error;
    const LabSetAsideKept kept = LabPc_KeepSetAside(sKeeper, sOut, error);
    const int cause = errno;
    switch (kept) {
    case LAB_SET_ASIDE_UNREADABLE: {
        const std::string message =
            "The Lab's transfer was not saved: " + sKeeper.path +
            " is there but cannot be read. Nothing was moved; move that file away, then "
            "save again.";
        std::fprintf(stderr, "[storage] %s\n", message.c_str());
        Port::RecordSaveFailure(message);
        return 0;
    }
    case LAB_SET_ASIDE_REFUSED: {
        // The advice true to what refused it: a full disk, a folder that cannot be written, or
        // something at the record's name that is no file.
        const Port::WriteRefusal refusal = Port::RefusalOf(sKeeper.path, cause);
        const std::string message = "The Lab's transfer was not saved: " + error + ". Nothing was moved; " +
                                    refusal.advice + ", then save again.";
        std::fprintf(stderr, "[storage] %s\n", message.c_str());
        Port::RecordSaveFailure(message, refusal.kind);
        return 0;
    }
    default:
        return 1;
    }
}

void LabPc_RemoveSetAside(void) {
    LabPc_ReleaseSetAside(sKeeper);
}

// ---- 4. The put-back ----------------------------------------------------------------------------

void LabPc_PutBackSetAsides(void) {
    for (const auto& [path, what] : RecordPaths()) {
        if (sHeldPaths.count(path) != 0) {
            continue;
        }
        PutBackState& state = sPutBacks[path];
        Record record;
        bool present = false;
        std::string reason;
        if (!LabPc_ReadSetAside(path, record, present, &reason)) {
            if (present && !state.damagedTold) {
                state.damagedTold = true;
                const std::string told = "What " + std::string(what) + " that did not finish set aside in " +
                                         path + " is not back in the game's save: the file cannot be read (" +
                                         reason + "). It is kept as it is.";
                std::fprintf(stderr, "[storage] %s\n", told.c_str());
                Port::NoticeForTheRun(told);
            }
            continue;
        }
        if (!present) {
            continue;
        }
        const LabSetAsidePutBack done = LabPc_PutBackSetAside(path, record, what, state.owedBanks);
        state.owedBanks = done.written ? 0 : done.banks;
        // Only what the game's save was read for and found no room in is said to wait for room: a
        // save that could not be read has said so itself.
        if (done.written && done.saveRead &&
            (done.leftMons > 0 || done.leftItems > 0 || done.leftMails > 0) && !state.roomTold) {
            state.roomTold = true;
            char told[256];
            std::snprintf(
                told, sizeof told,
                "The game's boxes, item box and mailbox have no room for %zu creature(s), %zu item(s) and "
                "%zu mail(s) of %s that did not finish: they stay set aside in ",
                done.leftMons, done.leftItems, done.leftMails, what);
            const std::string line = told + path + " until there is room.";
            std::fprintf(stderr, "[storage] %s\n", line.c_str());
            Port::NoticeForTheRun(line);
        }
    }
}

void LabPc_ResetTransferForTests(void) {
    sStoredSide.clear();
    sStored = StoredLists{};
    sOut = Record{};
    sKeeper = LabSetAsideKeeper{};
    sHeldPaths.clear();
    sPutBacks.clear();
}

} // extern "C"

bool LabPc_ReadSetAside(const std::string& path, LabSetAside& record, bool& present, std::string* reason) {
    return ReadRecord(path, record, present, reason);
}

bool LabPc_WriteSetAsideFile(const std::string& path, const LabSetAside& record, std::string& error) {
    return WriteRecord(path, record, error);
}

void LabPc_RemoveSetAsideFile(const std::string& path) {
    RemoveRecord(path);
}

bool LabPc_SameSetAsideMon(const MonRecord& a, const MonRecord& b) {
    return SameMon(a, b);
}

bool LabPc_SameSetAsideMail(const LabMailRecord& a, const LabMailRecord& b) {
    return SameMailInGame(a, b);
}

uint32_t LabPc_SetAsideWant(const MonRecord& mon) {
    if (Save_EnsureBankLoaded(1) == 0 || Save_EnsureBankLoaded(2) == 0) {
        return 0;
    }
    return 1 + CountAlike(GameForms(GameCreatures()), mon);
}

uint16_t LabPc_SetAsideMailWant(const LabMailRecord& mail) {
    if (Save_EnsureBankLoaded(kMailBank) == 0) {
        return 0;
    }
    const std::vector<LabMailRecord> game = GameMail();
    return static_cast<std::uint16_t>(std::min<std::ptrdiff_t>(
        1 + std::count_if(game.begin(), game.end(),
                          [&](const LabMailRecord& m) { return SameMailInGame(m, mail); }),
        UINT16_MAX));
}

LabSetAsideKept LabPc_KeepSetAside(LabSetAsideKeeper& keeper, const LabSetAside& out, std::string& error) {
    Record record;
    bool present = false;
    // What an earlier failed transfer set aside is still to be kept: the stored sides it was
    // measured against have changed since.
    if (!ReadRecord(keeper.path, record, present, nullptr) && present) {
        return LAB_SET_ASIDE_UNREADABLE;
    }
    if (!present) {
        record = Record{};
        record.trainerId = out.trainerId;
        record.gameId = out.gameId;
    } else if (!keeper.writtenHere) {
        keeper.inherited = record;
    }
    // What an earlier run set aside stands first and is never merged with: it is on neither side, so
    // an alike entry this transfer moves is another one.
    bool changed = MergeOwn(record.mons, keeper.inherited.mons.size(), [&](std::vector<Mon>& own) {
        return MergeAlike(own, out.mons, [](const Mon& a, const Mon& b) { return SameMon(a.mon, b.mon); });
    });
    changed = MergeOwn(record.mails, keeper.inherited.mails.size(),
                       [&](std::vector<Mail>& own) {
                           return MergeAlike(own, out.mails, [](const Mail& a, const Mail& b) {
                               return SameMailInGame(a.mail, b.mail);
                           });
                       }) ||
              changed;
    changed = MergeOwn(record.items, keeper.inherited.items.size(),
                       [&](std::vector<Item>& own) { return MergeItems(own, out.items); }) ||
              changed;
    if (changed && !WriteRecord(keeper.path, record, error)) {
        return LAB_SET_ASIDE_REFUSED;
    }
    if (changed || present) {
        keeper.writtenHere = keeper.writtenHere || changed || present;
        sHeldPaths.insert(keeper.path);
    }
    return LAB_SET_ASIDE_KEPT;
}

void LabPc_ReleaseSetAside(LabSetAsideKeeper& keeper) {
    if (!keeper.writtenHere) {
        return;
    }
    keeper.writtenHere = false;
    sHeldPaths.erase(keeper.path);
    std::string error;
    if (!keeper.inherited.mons.empty() || !keeper.inherited.items.empty() ||
        !keeper.inherited.mails.empty()) {
        // Should this fail, the merged record stays: it keeps more, never less.
        if (!WriteRecord(keeper.path, keeper.inherited, error)) {
            std::fprintf(stderr, "[storage] %s\n", error.c_str());
        }
    } else {
        RemoveRecord(keeper.path);
    }
    keeper.inherited = Record{};
}

LabSetAsidePutBack LabPc_PutBackSetAside(const std::string& path, const LabSetAside& record, const char* what,
                                         uint32_t owedBanks) {
    LabSetAsidePutBack done;
    Record left = record;
    left.mons.clear();
    left.items.clear();
    left.mails.clear();
    bool banks[SAVE_BANK_COUNT] = {};

    // Creatures, group by group of alike ones, into the first game's box with room.
    if (!record.mons.empty() && Save_EnsureBankLoaded(1) != 0 && Save_EnsureBankLoaded(2) != 0) {
        const std::vector<MonRecord> game = GameForms(GameCreatures());
        const std::int32_t boxes = Save_GetKindRecordCount(kSaveBoxKind);
        const auto capacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kSaveBoxKind));
        const auto alike = [](const Mon& a, const Mon& b) { return SameMon(a.mon, b.mon); };
        for (const auto& [group, want] : GroupsOf(record.mons, alike)) {
            const std::uint32_t held = CountAlike(game, group[0].mon);
            const Shortfall wanted = ShortOf(want, held, static_cast<std::uint32_t>(group.size()));
            for (std::uint32_t k = 0; k < wanted.count; ++k) {
                MonRecord mon = group[k].mon;
                mon.mailNumber = 0;
                bool put = false;
                for (std::int32_t box = 0; !put && box < boxes; ++box) {
                    const std::int32_t count = Save_GetEntryCount(kSaveBoxKind, box);
                    if (count < capacity && Save_WriteEntry(kSaveBoxKind, box, count, &mon) == 1) {
                        put = true;
                        banks[box == 0 ? 1 : 2] = true;
                    }
                }
                if (put) {
                    ++done.creatures;
                } else {
                    left.mons.push_back(Mon{group[k].mon, wanted.target});
                }
            }
        }
    } else {
        left.mons = record.mons;
        done.saveRead = done.saveRead && record.mons.empty();
    }

    // Items into the game's first item box, what its pairs take.
    if (!record.items.empty() && Save_EnsureBankLoaded(kItemBank) != 0) {
        Totals held{};
        GameItemTotals(held);
        std::vector<std::uint8_t> pairs(2 * kSaveItemCapacity + 2);
        std::uint32_t count = ReadPairs(kSaveItemKind, 0, 0, pairs.data(), kSaveItemCapacity);
        const std::vector<std::uint8_t> storedPairs = pairs;
        const std::uint32_t storedCount = count;
        // Units that found no room, by item: they are owed outright.
        std::vector<std::pair<std::uint8_t, std::uint32_t>> noRoom;
        const auto sameId = [](const Item& a, const Item& b) { return a.id == b.id; };
        for (const auto& [group, want] : GroupsOf(record.items, sameId)) {
            const std::uint8_t id = group[0].id;
            // A want of 0 is a unit owed outright (one that found no room before, or an earlier
            // version's, which the game's save alone cannot tell); the others go back as far as the
            // game's save holds fewer than their want.
            std::uint32_t owed = 0;
            std::uint32_t measured = 0;
            for (const Item& item : group) {
                (item.want == 0 ? owed : measured) += item.amount;
            }
            std::uint32_t missing = owed + (want > held[id] ? std::min(want - held[id], measured) : 0);
            const std::uint32_t wanted = missing;
            for (std::uint32_t p = 0; missing > 0 && p < count; ++p) {
                if (pairs[2 * p] == id && pairs[2 * p + 1] < LAB_ITEM_MAX_COUNT) {
                    const std::uint32_t add =
                        std::min<std::uint32_t>(missing, LAB_ITEM_MAX_COUNT - pairs[2 * p + 1]);
                    pairs[2 * p + 1] = static_cast<std::uint8_t>(pairs[2 * p + 1] + add);
                    missing -= add;
                }
            }
            while (missing > 0 && count < kSaveItemCapacity) {
                const std::uint32_t add = std::min<std::uint32_t>(missing, LAB_ITEM_MAX_COUNT);
                pairs[2 * count] = id;
                pairs[2 * count + 1] = static_cast<std::uint8_t>(add);
                ++count;
                missing -= add;
            }
            done.items += wanted - missing;
            if (missing > 0) {
                noRoom.emplace_back(id, missing);
            }
        }
        // A list its record did not take whole is not put back: the record stays as it was, and the
        // list as it was is written back so that the bank holds what its file holds.
        if (done.items > 0 && !RewriteList(kSaveItemKind, pairs.data(), static_cast<std::int32_t>(count))) {
            RewriteList(kSaveItemKind, storedPairs.data(), static_cast<std::int32_t>(storedCount));
            done.items = 0;
            left.items = record.items;
        } else {
            if (done.items > 0) {
                banks[kItemBank] = true;
            }
            // An entry holds at most 65,535 units: more stay as several entries, never cut to one.
            for (const auto& [id, units] : noRoom) {
                for (std::uint32_t n = units; n > 0;) {
                    const std::uint32_t part = std::min<std::uint32_t>(n, UINT16_MAX);
                    left.items.push_back(Item{id, 0, static_cast<std::uint16_t>(part), 0});
                    n -= part;
                }
            }
        }
    } else {
        left.items = record.items;
        done.saveRead = done.saveRead && record.items.empty();
    }

    // Mail into the game's mailbox.
    if (!record.mails.empty() && Save_EnsureBankLoaded(kMailBank) != 0) {
        const std::vector<LabMailRecord> game = GameMail();
        std::vector<LabMailRecord> mailbox;
        const auto mailboxCapacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kGameMailboxKind));
        ReadMail(kGameMailboxKind, 0, mailboxCapacity, mailbox);
        const std::size_t stored = mailbox.size();
        std::vector<Mail> putMail;
        const auto alike = [](const Mail& a, const Mail& b) { return SameMailInGame(a.mail, b.mail); };
        for (const auto& [group, want] : GroupsOf(record.mails, alike)) {
            const LabMailRecord& first = group[0].mail;
            const auto held = static_cast<std::uint32_t>(std::count_if(
                game.begin(), game.end(), [&](const LabMailRecord& m) { return SameMailInGame(m, first); }));
            const Shortfall wanted = ShortOf(want, held, static_cast<std::uint32_t>(group.size()));
            const auto target =
                static_cast<std::uint16_t>(std::min<std::uint32_t>(wanted.target, UINT16_MAX));
            for (std::uint32_t k = 0; k < wanted.count; ++k) {
                const Mail entry{group[k].mail, target};
                if (static_cast<std::int32_t>(mailbox.size()) < mailboxCapacity) {
                    mailbox.push_back(group[k].mail);
                    putMail.push_back(entry);
                } else {
                    left.mails.push_back(entry);
                }
            }
        }
        if (!putMail.empty()) {
            if (RewriteList(kGameMailboxKind, mailbox.data(), static_cast<std::int32_t>(mailbox.size()))) {
                banks[kMailBank] = true;
                done.mails = static_cast<std::int32_t>(putMail.size());
            } else {
                left.mails.insert(left.mails.end(), putMail.begin(), putMail.end());
                RewriteList(kGameMailboxKind, mailbox.data(), static_cast<std::int32_t>(stored));
            }
        }
    } else {
        left.mails = record.mails;
        done.saveRead = done.saveRead && record.mails.empty();
    }

    // One write of the flash file for every bank the put-back changed, and those an earlier refused
    // one of this record changed.
    std::uint32_t mask = owedBanks;
    for (std::int32_t bank = 1; bank < SAVE_BANK_COUNT; ++bank) {
        if (banks[bank]) {
            mask |= 1u << bank;
        }
    }
    for (std::int32_t bank = 1; bank < SAVE_BANK_COUNT; ++bank) {
        if ((mask & (1u << bank)) != 0 && Save_EnsureBankLoaded(bank) != 0) {
            Save_SealBank(bank);
        }
    }
    done.banks = mask;
    done.written = mask == 0 || Save_WriteBanksTogether(mask) >= 0;
    if (done.creatures > 0 || done.items > 0 || done.mails > 0) {
        char told[256];
        std::snprintf(
            told, sizeof told,
            "%d creature(s), %u item(s) and %d mail(s) of %s that did not finish are back in the game's "
            "boxes, item box and mailbox%s.",
            done.creatures, done.items, done.mails, what,
            done.written ? "" : " (not yet on disk: the game's save could not be written)");
        std::fprintf(stderr, "[storage] %s\n", told);
        Port::NoticeForTheRun(told);
    }
    // The record goes, or changes, only once what it put back is on disk.
    if (!done.written) {
        return done;
    }
    done.leftMons = left.mons.size();
    for (const Item& item : left.items) {
        done.leftItems += item.amount;
    }
    done.leftMails = left.mails.size();
    if (left.mons.empty() && left.items.empty() && left.mails.empty()) {
        RemoveRecord(path);
    } else if (RecordBytes(left) != RecordBytes(record)) {
        std::string error;
        if (!WriteRecord(path, left, error)) {
            // The record as it was keeps more, never less: what went back is then counted as held.
            std::fprintf(stderr, "[storage] %s\n", error.c_str());
        }
    }
    return done;
}
