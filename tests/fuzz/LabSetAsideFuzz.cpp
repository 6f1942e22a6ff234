// The Lab's set-aside record, which a transfer that did not finish leaves beside the flash file and
// the next start reads back: damaged on disk, cut short by a full disk or written by another
// version. The input's first byte fills the game's boxes (bit 0), its first item box (bit 1) and its
// mailbox (bit 2) of a fresh game save first; the rest is the whole file. Read, a record must write
// back as the very bytes it came from (one of the earlier version as a record that reads the same);
// the put-back over the game's save must leave a file at the path only when it reads back sound,
// must leave every group of alike entries in the game's save or in the record up to what the group
// wants, must add no more than that, and a second put-back must change nothing, the file not even
// rewritten. The seeds are records the writer itself made.
#include "FuzzGameSave.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPcTransfer.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/PlayerNotices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr std::int32_t kSaveBoxKind = 0x11;
constexpr std::int32_t kSaveItemKind = 0x12;
constexpr std::int32_t kMailboxKind = 0x16;
constexpr std::int32_t kHeldMailKind = 0x17;
constexpr std::uint8_t kFillBoxes = 1;
constexpr std::uint8_t kFillItems = 2;
constexpr std::uint8_t kFillMailbox = 4;

[[noreturn]] void Fail(const char* what) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "lab set-aside: %s\n", what);
    std::abort();
}

bool Equal(const LabSetAside& a, const LabSetAside& b) {
    const auto bytes = [](const auto& x, const auto& y) {
        return x.size() == y.size() &&
               (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof x[0]) == 0);
    };
    return a.trainerId == b.trainerId && a.gameId == b.gameId && bytes(a.mons, b.mons) &&
           bytes(a.items, b.items) && bytes(a.mails, b.mails);
}

std::string Path(const char* name) {
    return (KorvaneFuzz::ScratchFolder() / name).string();
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record as a transfer keeps it: what it holds, as the writer wrote it.
LabSetAside Made(std::size_t mons, std::size_t items, std::size_t mails) {
    LabSetAside record;
    record.trainerId = 4321;
    record.gameId = 2;
    for (std::size_t i = 0; i < mons; ++i) {
        MonRecord mon{};
        mon.species = static_cast<std::uint8_t>(1 + i);
        mon.level = 10;
        mon.experience = 1000 + static_cast<std::uint32_t>(i);
        mon.trainerId = 4321;
        record.mons.push_back(LabSetAsideMon{mon, static_cast<std::uint32_t>(1 + i % 2)});
    }
    for (std::size_t i = 0; i < items; ++i) {
        record.items.push_back(LabSetAsideItem{static_cast<std::uint8_t>(5 + i), 0, 4, 14});
    }
    for (std::size_t i = 0; i < mails; ++i) {
        LabMailRecord mail{};
        std::memset(mail.bytes, static_cast<int>(0x80 + i), 20);
        record.mails.push_back(LabSetAsideMail{mail, 1});
    }
    return record;
}

std::string Written(const LabSetAside& record) {
    const std::string path = Path("seed");
    std::string error;
    if (!LabPc_WriteSetAsideFile(path, record, error)) {
        Fail("the seed writer could not write a record");
    }
    return Read(path);
}

// The same record as the earlier version wrote it: no wants, and an item's total of both sides.
std::string WrittenEarlier(const LabSetAside& record) {
    std::string bytes = Written(record).substr(0, 24);
    bytes[7] = '1';
    for (const LabSetAsideMon& mon : record.mons) {
        bytes.append(reinterpret_cast<const char*>(&mon.mon), sizeof mon.mon);
    }
    for (const LabSetAsideItem& item : record.items) {
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    }
    for (const LabSetAsideMail& mail : record.mails) {
        bytes.append(reinterpret_cast<const char*>(&mail.mail), sizeof mail.mail);
    }
    return bytes;
}

// What the game's save holds: its creatures, its units of each item and its mail.
struct Held {
    std::vector<MonRecord> mons;
    std::uint32_t units[256] = {};
    std::vector<LabMailRecord> mails;
};

Held GameHolds() {
    Held held;
    for (std::int32_t box = 0; box < Save_GetKindRecordCount(kSaveBoxKind); ++box) {
        for (std::int32_t e = 0; e < Save_GetEntryCount(kSaveBoxKind, box); ++e) {
            MonRecord mon{};
            if (Save_ReadEntry(kSaveBoxKind, box, e, &mon) == 1) {
                held.mons.push_back(mon);
            }
        }
    }
    for (std::int32_t record = 0; record < 2; ++record) {
        std::uint8_t pairs[2 * 250] = {};
        RecordStream* in = RecordStream_Open(kSaveItemKind, 0, record, 0);
        const std::int32_t n = in != nullptr ? RecordStream_Read(pairs, 250, in) : 0;
        RecordStream_CloseVoid(in);
        for (std::int32_t i = 0; i < n; ++i) {
            held.units[pairs[2 * i]] += pairs[2 * i + 1];
        }
    }
    for (const std::int32_t kind : {kHeldMailKind, kMailboxKind}) {
        const auto capacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kind));
        std::vector<LabMailRecord> mail(static_cast<std::size_t>(capacity));
        RecordStream* in = RecordStream_Open(kind, 0, 0, 0);
        const std::int32_t n = in != nullptr ? RecordStream_Read(mail.data(), capacity, in) : 0;
        RecordStream_CloseVoid(in);
        for (std::int32_t i = 0; i < n; ++i) {
            const LabMailRecord& m = mail[static_cast<std::size_t>(i)];
            if (std::any_of(std::begin(m.bytes), std::end(m.bytes), [](std::uint8_t b) { return b != 0; })) {
                held.mails.push_back(m);
            }
        }
    }
    return held;
}

// The game's save filled where the input's first byte asks.
void Fill(std::uint8_t fill) {
    if ((fill & kFillBoxes) != 0) {
        MonRecord filler{};
        filler.species = 9;
        filler.level = 3;
        filler.trainerId = 99;
        const auto capacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kSaveBoxKind));
        for (std::int32_t box = 0; box < Save_GetKindRecordCount(kSaveBoxKind); ++box) {
            for (std::int32_t e = Save_GetEntryCount(kSaveBoxKind, box); e < capacity; ++e) {
                filler.experience = static_cast<std::uint32_t>(box * 100 + e);
                Save_WriteEntry(kSaveBoxKind, box, e, &filler);
            }
        }
    }
    if ((fill & kFillItems) != 0) {
        std::uint8_t pairs[2 * 250];
        for (int i = 0; i < 250; ++i) {
            pairs[2 * i] = static_cast<std::uint8_t>(1 + i % 200);
            pairs[2 * i + 1] = 99;
        }
        if (RecordStream* out = RecordStream_Open(kSaveItemKind, 0, 0, 1)) {
            RecordStream_Write(pairs, 250, out);
            RecordStream_CloseVoid(out);
        }
    }
    if ((fill & kFillMailbox) != 0) {
        const auto capacity = static_cast<std::int32_t>(Save_GetKindEntryCount(kMailboxKind));
        std::vector<LabMailRecord> mail(static_cast<std::size_t>(capacity));
        for (std::size_t i = 0; i < mail.size(); ++i) {
            std::memset(mail[i].bytes, 0x40 + static_cast<int>(i % 64), 40);
        }
        if (RecordStream* out = RecordStream_Open(kMailboxKind, 0, 0, 1)) {
            RecordStream_Write(mail.data(), capacity, out);
            RecordStream_CloseVoid(out);
        }
    }
    for (std::int32_t bank = 1; bank < SAVE_BANK_COUNT; ++bank) {
        Save_SealBank(bank);
    }
    Save_WriteBanksTogether((1u << 1) | (1u << 2) | (1u << 3));
}

// Every group of alike creatures or mails is in the game's save or still in the record up to what it
// wants, and the game's save holds no more of it than that.
template <typename Entry, typename Kept, typename Value, typename Alike>
void CheckGroups(const std::vector<Entry>& entries, Value value, const std::vector<Kept>& before,
                 const std::vector<Kept>& after, const std::vector<Entry>& left, Alike same, const char* lost,
                 const char* added) {
    std::vector<bool> seen(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (seen[i]) {
            continue;
        }
        const Kept& one = value(entries[i]);
        const auto alike = [&](const Kept& m) { return same(m, one); };
        std::uint32_t size = 0;
        std::uint32_t want = 0;
        for (std::size_t j = i; j < entries.size(); ++j) {
            if (alike(value(entries[j]))) {
                seen[j] = true;
                ++size;
                want = std::max<std::uint32_t>(want, entries[j].want);
            }
        }
        const auto held = static_cast<std::uint32_t>(std::count_if(before.begin(), before.end(), alike));
        const auto now = static_cast<std::uint32_t>(std::count_if(after.begin(), after.end(), alike));
        const auto kept = static_cast<std::uint32_t>(
            std::count_if(left.begin(), left.end(), [&](const Entry& e) { return alike(value(e)); }));
        const std::uint32_t target = want != 0 ? want : held == 0 ? size : held;
        const std::uint32_t due = std::min(target, held + size);
        if (now + kept < due) {
            Fail(lost);
        }
        if (now > std::max(held, due)) {
            Fail(added);
        }
    }
}

void CheckNothingLost(const LabSetAside& record, const Held& before, const Held& after,
                      const LabSetAside& left) {
    CheckGroups(
        record.mons, [](const LabSetAsideMon& m) -> const MonRecord& { return m.mon; }, before.mons,
        after.mons, left.mons, LabPc_SameSetAsideMon, "the put-back lost a creature",
        "the put-back added more creatures than the record wants");
    CheckGroups(
        record.mails, [](const LabSetAsideMail& m) -> const LabMailRecord& { return m.mail; }, before.mails,
        after.mails, left.mails, LabPc_SameSetAsideMail, "the put-back lost a mail",
        "the put-back added more mail than the record wants");
    // Units of one item are alike: those owed outright (a want of 0) all go back, the others as far
    // as the game's save holds fewer than their want.
    for (std::uint32_t id = 0; id < 256; ++id) {
        std::uint32_t owed = 0;
        std::uint32_t measured = 0;
        std::uint32_t want = 0;
        for (const LabSetAsideItem& item : record.items) {
            if (item.id == id) {
                (item.want == 0 ? owed : measured) += item.amount;
                want = std::max(want, item.want);
            }
        }
        if (owed + measured == 0) {
            continue;
        }
        std::uint32_t kept = 0;
        for (const LabSetAsideItem& item : left.items) {
            kept += item.id == id ? item.amount : 0;
        }
        const std::uint32_t held = before.units[id];
        const std::uint32_t due = held + owed + (want > held ? std::min(want - held, measured) : 0);
        if (after.units[id] + kept < due) {
            Fail("the put-back lost units of an item");
        }
        if (after.units[id] > due) {
            Fail("the put-back added more units than the record wants");
        }
    }
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const auto with = [](std::uint8_t fill, const std::string& record) {
        return std::string(1, char(fill)) + record;
    };
    seeds.Add("empty-record", with(0, Written(Made(0, 0, 0))));
    seeds.Add("creatures", with(0, Written(Made(2, 0, 0))));
    seeds.Add("items-and-mail", with(0, Written(Made(0, 2, 1))));
    seeds.Add("everything", with(0, Written(Made(3, 2, 2))));
    seeds.Add("everything-without-room",
              with(kFillBoxes | kFillItems | kFillMailbox, Written(Made(3, 2, 2))));
    seeds.Add("an-earlier-version", with(0, WrittenEarlier(Made(2, 1, 1))));
    seeds.Add("a-byte-more", with(0, Written(Made(1, 1, 1)) + '\0'));
    const std::string whole = Written(Made(1, 1, 1));
    seeds.Add("cut-short", with(0, whole.substr(0, whole.size() - 3)));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t fill = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = Path("record");
    KorvaneFuzz::WriteFile(path, std::vector<std::uint8_t>(input.begin(), input.end()));
    KorvaneFuzz::QuietStderr quiet;
    Port::ResetNoticesForTests();
    LabSetAside record;
    bool present = false;
    if (!LabPc_ReadSetAside(path, record, present)) {
        if (!present) {
            Fail("a file at the path read as absent");
        }
        return 0;
    }
    if (!present) {
        Fail("a file at the path read as absent");
    }
    // What was read writes back as the very bytes it came from; a record of the earlier version as
    // one of this version's that reads the same.
    const std::string again = Path("again");
    std::string error;
    if (!LabPc_WriteSetAsideFile(again, record, error)) {
        Fail("a record read could not be written back");
    }
    const bool earlier = input.size() >= 8 && input[7] == '1';
    if (!earlier && Read(again) != input) {
        Fail("a record read writes back as other bytes");
    }
    LabSetAside reread;
    if (!LabPc_ReadSetAside(again, reread, present) || !present || !Equal(record, reread)) {
        Fail("a record written back reads as another record");
    }

    // A fresh game save every input, filled as the input asks.
    std::fill(KorvaneFuzz::GameFlash().begin(), KorvaneFuzz::GameFlash().end(), 0xFF);
    KorvaneFuzz::StartGameSave();
    if (Save_EnsureAllBanksLoaded() != 1) {
        return 0;
    }
    Fill(fill);
    // No cartridge: only the game's save is looked at and written.
    gLabCartridgeCard.port = -1;
    const Held before = GameHolds();
    (void)LabPc_PutBackSetAside(path, record, "a fuzz input");
    LabSetAside left;
    if (std::filesystem::exists(path) && (!LabPc_ReadSetAside(path, left, present) || !present)) {
        Fail("the put-back left a record that does not read back");
    }
    const Held after = GameHolds();
    CheckNothingLost(record, before, after, left);

    // Again, as the next load of the run: nothing more goes back, and the file is left alone.
    if (std::filesystem::exists(path)) {
        struct stat first {};
        ::stat(path.c_str(), &first);
        const std::string kept = Read(path);
        const std::vector<std::uint8_t> flash = KorvaneFuzz::GameFlash();
        const LabSetAsidePutBack second = LabPc_PutBackSetAside(path, left, "a fuzz input");
        struct stat then {};
        ::stat(path.c_str(), &then);
        if (second.creatures != 0 || second.items != 0 || second.mails != 0 ||
            KorvaneFuzz::GameFlash() != flash) {
            Fail("a second put-back put back more");
        }
        if (Read(path) != kept || then.st_ino != first.st_ino) {
            Fail("a second put-back rewrote the record");
        }
    }
    return 0;
}
