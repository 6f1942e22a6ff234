// The Lab's set-aside record, which a transfer that did not finish leaves beside the flash file and
// the next load reads back: damaged on disk, cut short by a full disk or written by another
// version. The input is the whole file. Read, it must write back and read again as the same
// record; and the put-back over a fresh game save (no cartridge holding anything) must leave a
// file at the path only when it reads back sound. The seeds are records the writer itself made.
#include "FuzzGameSave.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_pc/LabPcTransfer.h"
#include "game/save/SaveBanks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "lab set-aside: %s\n", what);
    std::abort();
}

bool Same(const MonRecord& a, const MonRecord& b) {
    return a.species == b.species && a.trainerId == b.trainerId && a.dvWord == b.dvWord &&
           a.experience == b.experience;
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
std::string Written(std::size_t mons, std::size_t items, std::size_t mails) {
    LabSetAside record;
    record.trainerId = 4321;
    record.gameId = 2;
    for (std::size_t i = 0; i < mons; ++i) {
        MonRecord mon{};
        mon.species = static_cast<std::uint8_t>(1 + i);
        mon.level = 10;
        mon.experience = 1000 + static_cast<std::uint32_t>(i);
        mon.trainerId = 4321;
        record.mons.push_back(mon);
    }
    for (std::size_t i = 0; i < items; ++i) {
        record.items.push_back(LabSetAsideItem{static_cast<std::uint8_t>(5 + i), 0, 4, 14});
    }
    for (std::size_t i = 0; i < mails; ++i) {
        LabMailRecord mail{};
        std::memset(mail.bytes, static_cast<int>(0x80 + i), 20);
        record.mails.push_back(mail);
    }
    const std::string path = Path("seed");
    std::string error;
    if (!LabPc_WriteSetAsideFile(path, record, error)) {
        Fail("the seed writer could not write a record");
    }
    return Read(path);
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("empty-record", Written(0, 0, 0));
    seeds.Add("creatures", Written(2, 0, 0));
    seeds.Add("items-and-mail", Written(0, 2, 1));
    seeds.Add("everything", Written(3, 2, 2));
    seeds.Add("a-byte-more", Written(1, 1, 1) + '\0');
    const std::string whole = Written(1, 1, 1);
    seeds.Add("cut-short", whole.substr(0, whole.size() - 3));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Path("record");
    KorvaneFuzz::WriteFile(path, std::vector<std::uint8_t>(data, data + size));
    KorvaneFuzz::QuietStderr quiet;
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
    // What was read writes back as the very bytes it came from.
    const std::string again = Path("again");
    std::string error;
    if (!LabPc_WriteSetAsideFile(again, record, error)) {
        Fail("a record read could not be written back");
    }
    if (Read(again) != std::string(reinterpret_cast<const char*>(data), size)) {
        Fail("a record read writes back as other bytes");
    }
    LabSetAside reread;
    if (!LabPc_ReadSetAside(again, reread, present) || !present || !Equal(record, reread)) {
        Fail("a record written back reads as another record");
    }

    KorvaneFuzz::StartGameSave();
    if (Save_EnsureAllBanksLoaded() != 1) {
        return 0;
    }
    // No cartridge: only the game's save is looked at and written.
    gLabCartridgeCard.port = -1;
    (void)LabPc_PutBackSetAside(path, record, LabSetAsideHeld{}, Same, "a fuzz input");
    if (std::filesystem::exists(path)) {
        LabSetAside left;
        if (!LabPc_ReadSetAside(path, left, present) || !present) {
            Fail("the put-back left a record that does not read back");
        }
    }
    return 0;
}
