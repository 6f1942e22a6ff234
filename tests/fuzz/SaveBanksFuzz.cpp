// The game's load of its flash save and its check of every record, on flash files from users, from
// other programs or damaged on disk. Byte 0 picks the flash the rest is spliced into (erased, a
// formatted save, or one written with a pattern of records), bytes 1 to 3 an offset; the rest of
// the input after byte 4 is written over the flash there. The game loads all four banks over a
// flash of the target's own and checks them; then every record must hold a sound footer in its
// working copy, every entry, team slot, box name and the continue record must read without harm,
// and the banks written back and loaded again must come back byte for byte with nothing left to
// repair and both copies of every record sound. Bits 0 to 3 of byte 4 pick banks that the first
// write writes together in one batch before each bank in its own; bit 4 refuses that batch's flash
// file, which leaves every bank of it to be written, none written alone. Bits 4 to 7 of byte 0
// refuse the flash file's write at the end of banks 0 to 3's own batches: such a bank stays to be
// written, and the next write writes it.
#include "FuzzGameSave.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"

#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneFuzz::kFlashSectorSize;
using KorvaneFuzz::kFlashSize;
using KorvaneFuzz::StartGameSave;

[[noreturn]] void Fail(const char* what, std::int32_t kind, std::int32_t index) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "%s (kind %d, record %d)\n", what, kind, index);
    std::abort();
}

// Every record of every kind (team slots of every battle mode) with its index.
template <typename Visit>
void ForEachRecord(Visit visit) {
    for (std::int32_t kind = SAVE_KIND_FIRST; kind <= SAVE_KIND_LAST; ++kind) {
        const std::int32_t modes = kind == SAVE_KIND_TEAM ? SAVE_BATTLE_MODES : 1;
        for (std::int32_t mode = 0; mode < modes; ++mode) {
            if (kind == SAVE_KIND_TEAM) {
                Save_SelectTeamMode(mode);
            }
            for (std::int32_t index = 0; index < Save_GetKindRecordCount(kind); ++index) {
                visit(kind, index);
            }
        }
    }
    Save_SelectTeamMode(0);
}

// Both copies of each bank in memory, one after the other.
std::vector<std::uint8_t> LoadedBanks() {
    std::vector<std::uint8_t> banks;
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        for (const std::uint8_t* copy : {gSaveBanks[bank].working, gSaveBanks[bank].backup}) {
            banks.insert(banks.end(), copy, copy + Save_GetBankSize(bank));
        }
    }
    return banks;
}

// The working copy of every record is sound after a load; the backup copy only once the bank was
// written (a record reset in the load is sealed in the working copy alone).
void ReadEverything(int soundCopies) {
    alignas(16) std::array<std::uint8_t, 4096> out{};
    char name[64] = {};
    ForEachRecord([&](std::int32_t kind, std::int32_t index) {
        for (int copy = 0; copy < soundCopies; ++copy) {
            if (Save_CheckFooter(Save_GetRecordAddress(kind, index, copy), Save_GetKindRecordSize(kind)) ==
                0) {
                Fail("a checked record has a broken footer", kind, index);
            }
        }
        for (std::uint32_t position = 0; position < Save_GetKindEntryCount(kind); ++position) {
            (void)Save_ReadEntry(kind, index, static_cast<std::int32_t>(position), out.data());
        }
        (void)Save_GetRecordValue(kind, index);
        Save_GetRecordName(kind, index, name);
        if (kind == SAVE_KIND_TEAM) {
            (void)Save_ReadTeamSlot(out.data(), index);
        } else if (kind == SAVE_KIND_BOX) {
            Save_GetBoxName(index, name);
        }
    });
    std::array<MonRecord, SAVE_TEAM_SIZE> team{};
    (void)Save_ReadContinueTeam(out.data(), team.data());
}

// A flash as the game writes it: formatted, then records written in a pattern by seed.
const std::vector<std::uint8_t>& WrittenFlash(int seed) {
    static std::vector<std::uint8_t> flashes[2];
    std::vector<std::uint8_t>& flash = flashes[seed];
    if (flash.empty()) {
        std::fill(KorvaneFuzz::GameFlash().begin(), KorvaneFuzz::GameFlash().end(), 0xFF);
        StartGameSave();
        KorvaneFuzz::QuietStderr quiet;
        Save_EnsureAllBanksLoaded();
        if (seed == 1) {
            ForEachRecord([](std::int32_t kind, std::int32_t index) {
                Save_SetRecordHeader(kind, index, 0, "FUZZ", static_cast<std::uint16_t>(kind * 31 + index));
                Save_SetRecordFlags(kind, index, SAVE_RECORD_USED);
                Save_SealRecord(kind, index);
            });
        }
        Save_WriteAllBanks();
        flash = KorvaneFuzz::GameFlash();
    }
    return flash;
}

std::string Splice(std::uint8_t base, std::size_t at, const std::string& bytes, std::uint8_t together = 0) {
    std::string seed(1, static_cast<char>(base));
    seed += static_cast<char>(at >> 16);
    seed += static_cast<char>(at >> 8);
    seed += static_cast<char>(at);
    seed += static_cast<char>(together);
    return seed + bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("erased", Splice(0, 0, ""));
    seeds.Add("formatted", Splice(1, 0, ""));
    seeds.Add("records-written", Splice(2, 0, ""));
    // A team slot's first bytes changed in the primary area only, then in both.
    seeds.Add("team-primary-damaged", Splice(2, 0, "\x01\x07\x00\x00ZZ"));
    seeds.Add("team-mirror-damaged", Splice(2, 65536, "\x01\x07\x00\x00ZZ"));
    // The progress record (bank 3, offset 416) and a stretch of bank 1 written over.
    seeds.Add("progress-damaged", Splice(2, 3 * kFlashSectorSize + 416, std::string("\x03\xFF\xFF\xFF", 4)));
    seeds.Add("bank1-damaged", Splice(2, kFlashSectorSize * 1 + 11520, std::string("\x01\x40", 2)));
    // Bank 1 damaged and each bank's file write refused once, then banks 0 and 3's alone.
    seeds.Add("refused-once", Splice(0xF2, kFlashSectorSize * 1 + 11520, std::string("\x01\x40", 2)));
    seeds.Add("refused-some", Splice(0x90, 0, ""));
    // Banks 1 and 2 of an erased flash written in one batch, then all four in one whose file is
    // refused, banks 0 and 1's own batches after it refused too.
    seeds.Add("together-two", Splice(0, 0, "", 0x06));
    seeds.Add("together-refused", Splice(0x30, 0, "", 0x1F));
    seeds.Add("together-damaged", Splice(2, kFlashSectorSize * 1 + 11520, std::string("\x01\x40", 2), 0x0B));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t base = input.Byte();
    const std::size_t at =
        (std::size_t{input.Byte()} << 16 | std::size_t{input.Byte()} << 8 | input.Byte()) % kFlashSize;
    const std::uint8_t together = input.Byte();
    const std::uint32_t joint = together & 0xFu;
    const bool jointRefused = (together & 0x10u) != 0;
    if (base % 3 == 0) {
        std::fill(KorvaneFuzz::GameFlash().begin(), KorvaneFuzz::GameFlash().end(), 0xFF);
    } else {
        KorvaneFuzz::GameFlash() = WrittenFlash(base % 3 - 1);
    }
    const std::string_view splice = input.Take(kFlashSize - at);
    std::copy(splice.begin(), splice.end(),
              KorvaneFuzz::GameFlash().begin() + static_cast<std::ptrdiff_t>(at));

    StartGameSave();
    KorvaneFuzz::QuietStderr quiet;
    if (Save_EnsureAllBanksLoaded() != 1) {
        Fail("the banks did not load", -1, -1);
    }
    ReadEverything(1);
    const std::uint32_t refused = base >> 4;
    std::uint32_t due = 0;
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        due |= (gSaveBanks[bank].flags & SAVE_BANK_DIRTY) != 0 ? 1u << bank : 0u;
    }
    // The joint batch, when there is one, is the first; each bank's own follow it in order.
    KorvaneFuzz::RefusedBatches() = joint != 0 ? refused << 1 | (jointRefused ? 1u : 0u) : refused;
    if (joint != 0) {
        const std::uint32_t jointDue = due & joint;
        const std::int32_t answer = Save_WriteBanksTogether(joint);
        if (answer != (jointDue == 0 ? 0 : jointRefused ? -1 : 1)) {
            Fail("banks written together were answered otherwise than the disk took them", -1, answer);
        }
        for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
            const bool stillDue = (gSaveBanks[bank].flags & SAVE_BANK_DIRTY) != 0;
            if ((jointDue >> bank & 1u) != 0 && stillDue != jointRefused) {
                Fail(stillDue ? "a bank written together with others the disk took was left to be written"
                              : "a bank of a batch whose file was refused counts as written",
                     -1, bank);
            }
        }
    }
    // What the joint batch left to be written goes through each bank's own.
    const std::uint32_t ownDue = jointRefused ? due : due & ~joint;
    const std::int32_t firstWrite = Save_WriteAllBanks();
    KorvaneFuzz::RefusedBatches() = 0;
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        const bool stillDue = (gSaveBanks[bank].flags & SAVE_BANK_DIRTY) != 0;
        if (stillDue != ((ownDue & refused) >> bank & 1u) ||
            ((firstWrite >> bank & 1) != 0) != ((ownDue >> bank & 1u) != 0)) {
            Fail(stillDue ? "a bank written whole was left to be written"
                          : "a bank whose file was refused counts as written",
                 -1, bank);
        }
    }
    Save_WriteAllBanks();
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        if ((gSaveBanks[bank].flags & SAVE_BANK_DIRTY) != 0) {
            Fail("a refused bank was not written by the next write", -1, bank);
        }
    }
    const std::vector<std::uint8_t> written = LoadedBanks();

    StartGameSave();
    if (Save_EnsureAllBanksLoaded() != 1) {
        Fail("the written banks did not load", -1, -1);
    }
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        if ((gSaveBanks[bank].flags & SAVE_BANK_DIRTY) != 0) {
            Fail("a bank the game wrote needed repair when loaded again", -1, bank);
        }
    }
    if (LoadedBanks() != written) {
        Fail("the written banks did not come back", -1, -1);
    }
    ReadEverything(2);
    Save_ResetForTests();
    return 0;
}
