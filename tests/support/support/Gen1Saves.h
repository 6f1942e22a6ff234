#pragma once

// First-generation Lumetta saves as tests, benchmarks and fuzz seeds build them: 32 KiB images laid
// out by the handheld games' own offsets, written down here once more so that a wrong offset in the
// codec shows: names, money, item lists, species flags, the party, the current box, boxes in their
// banks, and the checksums. Header-only.

#include "port/save_codec/Gen1Tables.h"

#include "support/LumoImageBuilder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace KorvaneTest {

namespace Gen1At {
inline constexpr std::size_t kPlayer = 0x2598;
inline constexpr std::size_t kOwned = 0x25A3;
inline constexpr std::size_t kSeen = 0x25B6;
inline constexpr std::size_t kBag = 0x25C9;
inline constexpr std::size_t kMoney = 0x25F3;
inline constexpr std::size_t kRival = 0x25F6;
inline constexpr std::size_t kBadges = 0x2602;
inline constexpr std::size_t kId = 0x2605;
inline constexpr std::size_t kHappiness = 0x271C;
inline constexpr std::size_t kPcItems = 0x27E6;
inline constexpr std::size_t kBoxState = 0x284C;
inline constexpr std::size_t kHours = 0x2CED;
inline constexpr std::size_t kMinutes = 0x2CEF;
inline constexpr std::size_t kSeconds = 0x2CF0;
inline constexpr std::size_t kParty = 0x2F2C;
inline constexpr std::size_t kCurrentBox = 0x30C0;
inline constexpr std::size_t kChecksum = 0x3523;
inline constexpr std::array<std::size_t, 2> kBank = {0x4000, 0x6000};
inline constexpr std::size_t kBankChecksum = 0x1A4C; // from the bank's base; its six box checksums follow
inline constexpr std::size_t kBoxBytes = 1122;
inline constexpr std::size_t kSaveBytes = 32768;

// Box n's bank slot.
inline constexpr std::size_t BankSlot(int n) {
    return kBank[static_cast<std::size_t>(n / 6)] + static_cast<std::size_t>(n % 6) * kBoxBytes;
}
} // namespace Gen1At

struct Gen1ListShape {
    std::size_t capacity, recordSize, records, trainers, nicknames, total;
};
inline constexpr Gen1ListShape kGen1PartyShape{6, 44, 8, 272, 338, 404};
inline constexpr Gen1ListShape kGen1BoxShape{20, 33, 22, 682, 902, 1122};

struct Gen1Entry {
    std::vector<std::uint8_t> record; // the list's record size
    std::vector<std::uint8_t> nickname;
    std::vector<std::uint8_t> trainer;
};

// Capital letters in the Lumetta set ('A' is 0x80), then 0x50, then `pad` to 11 bytes.
inline std::vector<std::uint8_t> Gen1Name(std::string_view capitals, std::uint8_t pad = 0x50) {
    std::vector<std::uint8_t> name;
    for (const char c : capitals) {
        name.push_back(static_cast<std::uint8_t>(0x80 + (c - 'A')));
    }
    name.push_back(0x50);
    name.resize(11, pad);
    return name;
}

// A monster's stored bytes: the internal index, the level and made-up values from `seed` (named
// moves, a small experience, DVs and PP); the party form adds a level byte and made-up stats.
inline std::vector<std::uint8_t> Gen1Record(std::uint8_t index, std::uint8_t level, unsigned seed,
                                            bool party) {
    std::vector<std::uint8_t> record(33);
    for (std::size_t k = 0; k < record.size(); ++k) {
        record[k] = static_cast<std::uint8_t>(seed * 29 + k * 11);
    }
    record[0] = index;
    record[3] = level;
    record[4] = 0;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        record[8 + slot] = static_cast<std::uint8_t>(1 + (seed * 7 + slot * 40) % 165);
        record[29 + slot] = static_cast<std::uint8_t>(record[29 + slot] % 41);
    }
    record[14] = 0;
    if (party) {
        for (std::size_t k = 0; k < 11; ++k) {
            record.push_back(static_cast<std::uint8_t>(seed + k));
        }
    }
    return record;
}

// The species list ends after the entries with 0xFF; what lies behind the entries is `fill`.
inline std::vector<std::uint8_t> MakeGen1List(const Gen1ListShape& shape,
                                              const std::vector<Gen1Entry>& entries, std::uint8_t fill = 0) {
    std::vector<std::uint8_t> list(shape.total, fill);
    const std::size_t count = std::min(entries.size(), shape.capacity);
    list[0] = static_cast<std::uint8_t>(entries.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Gen1Entry& entry = entries[i];
        list[1 + i] = entry.record.empty() ? 0 : entry.record[0];
        std::copy_n(entry.record.begin(), std::min(entry.record.size(), shape.recordSize),
                    list.begin() + static_cast<std::ptrdiff_t>(shape.records + i * shape.recordSize));
        std::copy_n(entry.trainer.begin(), std::min<std::size_t>(entry.trainer.size(), 11),
                    list.begin() + static_cast<std::ptrdiff_t>(shape.trainers + i * 11));
        std::copy_n(entry.nickname.begin(), std::min<std::size_t>(entry.nickname.size(), 11),
                    list.begin() + static_cast<std::ptrdiff_t>(shape.nicknames + i * 11));
    }
    list[1 + count] = 0xFF;
    return list;
}

inline std::uint8_t Gen1ComplementSum(const std::uint8_t* at, std::size_t size) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        sum = static_cast<std::uint8_t>(sum + at[i]);
    }
    return static_cast<std::uint8_t>(~sum);
}

class Gen1SaveBuilder : public LumoImageBuilder<Gen1SaveBuilder> {
  public:
    Gen1SaveBuilder& Party(const std::vector<Gen1Entry>& entries, std::uint8_t fill = 0) {
        return Put(Gen1At::kParty, MakeGen1List(kGen1PartyShape, entries, fill));
    }
    // The box in use, at 0x30C0.
    Gen1SaveBuilder& CurrentBox(const std::vector<Gen1Entry>& entries, std::uint8_t fill = 0) {
        return Put(Gen1At::kCurrentBox, MakeGen1List(kGen1BoxShape, entries, fill));
    }
    Gen1SaveBuilder& BankBox(int n, const std::vector<Gen1Entry>& entries, std::uint8_t fill = 0) {
        return Put(Gen1At::BankSlot(n), MakeGen1List(kGen1BoxShape, entries, fill));
    }
    // Every checksum: the main area's, each box's and each bank's.
    Gen1SaveBuilder& Seal() {
        mImage[Gen1At::kChecksum] =
            Gen1ComplementSum(&mImage[Gen1At::kPlayer], Gen1At::kChecksum - Gen1At::kPlayer);
        for (const std::size_t bank : Gen1At::kBank) {
            for (std::size_t slot = 0; slot < 6; ++slot) {
                mImage[bank + Gen1At::kBankChecksum + 1 + slot] =
                    Gen1ComplementSum(&mImage[bank + slot * Gen1At::kBoxBytes], Gen1At::kBoxBytes);
            }
            mImage[bank + Gen1At::kBankChecksum] = Gen1ComplementSum(&mImage[bank], 6 * Gen1At::kBoxBytes);
        }
        return *this;
    }
};

// A monster of species `dex` (1..151) with names of its own.
inline Gen1Entry Gen1Monster(int dex, std::uint8_t level, unsigned seed, bool party) {
    const std::uint8_t index = velodra_save::zantrel::DexToIndex[static_cast<std::size_t>(dex)];
    const char nick[] = {static_cast<char>('A' + seed % 26), static_cast<char>('A' + (seed / 26) % 26), 'X',
                         0};
    return {Gen1Record(index, level, seed, party), Gen1Name(nick), Gen1Name("RED")};
}

// A save in full use: a named player and rival, money, badges, items, flags, six party members and
// twelve full boxes in their banks (box 0 in use, also at 0x30C0), sealed.
inline std::vector<std::uint8_t> FullGen1Save() {
    Gen1SaveBuilder save;
    save.Put(Gen1At::kPlayer, Gen1Name("ASH")).Put(Gen1At::kRival, Gen1Name("GARY"));
    save.Put(Gen1At::kMoney, {0x01, 0x23, 0x45}).Byte(Gen1At::kBadges, 0x5A).Byte(Gen1At::kId, 0x30);
    save.Byte(Gen1At::kHappiness, 90).Byte(Gen1At::kHours, 12).Byte(Gen1At::kBoxState, 0x80);
    save.Items(Gen1At::kBag, {{4, 5}, {20, 1}, {11, 99}});
    save.Items(Gen1At::kPcItems, {{1, 1}, {2, 2}});
    std::vector<Gen1Entry> party;
    for (unsigned i = 0; i < 6; ++i) {
        party.push_back(Gen1Monster(static_cast<int>(1 + i * 3), static_cast<std::uint8_t>(10 + i), i, true));
    }
    save.Party(party);
    std::vector<int> dex;
    for (int n = 0; n < 12; ++n) {
        std::vector<Gen1Entry> box;
        for (unsigned i = 0; i < 20; ++i) {
            const int species = 1 + static_cast<int>((static_cast<unsigned>(n) * 20 + i) % 151);
            box.push_back(Gen1Monster(species, static_cast<std::uint8_t>(5 + i),
                                      static_cast<unsigned>(n) * 20 + i, false));
            dex.push_back(species);
        }
        save.BankBox(n, box);
        if (n == 0) {
            save.CurrentBox(box);
        }
    }
    save.Flags(Gen1At::kOwned, dex).Flags(Gen1At::kSeen, dex);
    return save.Seal().Image();
}

} // namespace KorvaneTest
