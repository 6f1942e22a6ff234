#pragma once

// Second-generation Lumetta saves as tests, benchmarks and fuzz seeds build them: 32 KiB images in
// the Quartzel layout or the one Aurix and Argolin share, laid out by the handheld games' own
// offsets, written down here once more so that a wrong offset in the codec shows: names, numbers,
// item lists, species flags, the party, boxes in their banks and the box in use, the check bytes,
// the checksum and the backup segments. Header-only.

#include "support/Gen1Saves.h"
#include "support/Gen2Lists.h"
#include "support/LumoImageBuilder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {

struct Gen2Offsets {
    std::size_t id, player, rival, hours, minutes, seconds, money, badges, tmhm, bag, keyItems, balls,
        pcItems, boxNumber, party, owned, seen, currentBox, checksum, mainEnd;
    // {source, end, destination} of each backup segment.
    std::vector<std::array<std::size_t, 3>> backup;
    std::size_t backupChecksum, backupCheck1, backupCheck2;
};

inline const Gen2Offsets& Gen2At(bool quartzel) {
    static const Gen2Offsets kQuartzel{
        0x2009, 0x200B, 0x2021, 0x2052, 0x2054, 0x2055, 0x23DC,
        0x23E5, 0x23E7, 0x2420, 0x244A, 0x2465, 0x247F, 0x2700,
        0x2865, 0x2A27, 0x2A47, 0x2D10, 0x2D0D, 0x2B83, {{0x2009, 0x2B83, 0x1209}},
        0x1F0D, 0x1208, 0x1F0F};
    static const Gen2Offsets kAurixArgolin{0x2009,
                                           0x200B,
                                           0x2021,
                                           0x2053,
                                           0x2055,
                                           0x2056,
                                           0x23DB,
                                           0x23E4,
                                           0x23E6,
                                           0x241F,
                                           0x2449,
                                           0x2464,
                                           0x247E,
                                           0x2724,
                                           0x288A,
                                           0x2A4C,
                                           0x2A6C,
                                           0x2D6C,
                                           0x2D69,
                                           0x2D69,
                                           {{0x2009, 0x222F, 0x15C7},
                                            {0x222F, 0x23D9, 0x3D96},
                                            {0x23D9, 0x2856, 0x0C6B},
                                            {0x2856, 0x288A, 0x7E39},
                                            {0x288A, 0x2D69, 0x10E8}},
                                           0x7E6D,
                                           0x7E38,
                                           0x7E6F};
    return quartzel ? kQuartzel : kAurixArgolin;
}

inline constexpr std::size_t kGen2SaveBytes = 32768;
inline constexpr std::size_t kGen2BoxBytes = 1102;

// Box n's bank slot: seven from 0x4000, seven from 0x6000, 0x450 apart.
inline constexpr std::size_t Gen2Slot(int n) {
    return (n < 7 ? 0x4000 : 0x6000) + static_cast<std::size_t>(n % 7) * 0x450;
}

// A monster's record: the species, the level and made-up values from `seed` that any encoder keeps
// (named moves, PP, DVs); the party form adds a status, a small HP and made-up stats.
inline std::vector<std::uint8_t> Gen2Record(std::uint8_t species, std::uint8_t level, unsigned seed,
                                            bool party) {
    std::vector<std::uint8_t> record(party ? 48 : 32);
    for (std::size_t k = 0; k < record.size(); ++k) {
        record[k] = static_cast<std::uint8_t>(seed * 31 + k * 13);
    }
    record[0] = species;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        record[2 + slot] =
            static_cast<std::uint8_t>(slot == 3 && seed % 3 == 0 ? 0 : 1 + (seed * 7 + slot * 40) % 251);
    }
    record[31] = level;
    if (party) {
        record[34] = 0;
        record[35] = static_cast<std::uint8_t>(1 + seed % 10);
    }
    return record;
}

// A monster of species 1..251 with names of its own.
inline Gen2ListEntry Gen2Monster(int species, std::uint8_t level, unsigned seed, bool party,
                                 bool egg = false) {
    const char nick[] = {static_cast<char>('A' + seed % 26), static_cast<char>('A' + (seed / 26) % 26), 'Q',
                         0};
    return {Gen2Record(static_cast<std::uint8_t>(species), level, seed, party), Gen1Name("GOLD"),
            Gen1Name(nick, static_cast<std::uint8_t>(seed)), egg};
}

class Gen2SaveBuilder : public LumoImageBuilder<Gen2SaveBuilder> {
  public:
    explicit Gen2SaveBuilder(bool quartzel) : mAt(Gen2At(quartzel)) {}

    const Gen2Offsets& At() const { return mAt; }

    // Count, single items, 0xFF.
    Gen2SaveBuilder& KeyItems(const std::vector<std::uint8_t>& items) {
        mImage[mAt.keyItems] = static_cast<std::uint8_t>(items.size());
        Put(mAt.keyItems + 1, items);
        mImage[mAt.keyItems + 1 + items.size()] = 0xFF;
        return *this;
    }
    Gen2SaveBuilder& Party(const std::vector<Gen2ListEntry>& entries, std::uint8_t fill = 0) {
        return Put(mAt.party, MakeGen2List(velodra_save::zantrel::kGen2PartyLayout, entries, fill));
    }
    // The box in use is read from its own area.
    Gen2SaveBuilder& CurrentBox(const std::vector<Gen2ListEntry>& entries, std::uint8_t fill = 0) {
        return Put(mAt.currentBox, MakeGen2List(velodra_save::zantrel::kGen2BoxLayout, entries, fill));
    }
    Gen2SaveBuilder& BankBox(int n, const std::vector<Gen2ListEntry>& entries, std::uint8_t fill = 0) {
        return Put(Gen2Slot(n), MakeGen2List(velodra_save::zantrel::kGen2BoxLayout, entries, fill));
    }
    // The check bytes of a save the game wrote: 99 at 0x2008 and 127 two bytes behind the checksum.
    Gen2SaveBuilder& Checked() { return Byte(0x2008, 99).Byte(mAt.checksum + 2, 127); }
    Gen2SaveBuilder& WithBackup() { return Byte(mAt.backupCheck1, 99).Byte(mAt.backupCheck2, 127); }
    static std::uint16_t Sum(const std::vector<std::uint8_t>& image, std::size_t from, std::size_t to) {
        unsigned sum = 0;
        for (std::size_t at = from; at < to; ++at) {
            sum += image[at];
        }
        return static_cast<std::uint16_t>(sum);
    }
    // The checksum, and the backup with its checksum when its check bytes hold.
    Gen2SaveBuilder& Seal() {
        const std::uint16_t sum = Sum(mImage, 0x2009, mAt.mainEnd);
        mImage[mAt.checksum] = static_cast<std::uint8_t>(sum);
        mImage[mAt.checksum + 1] = static_cast<std::uint8_t>(sum >> 8);
        if (mImage[mAt.backupCheck1] == 99 && mImage[mAt.backupCheck2] == 127) {
            for (const auto& [source, end, destination] : mAt.backup) {
                std::copy(mImage.begin() + static_cast<std::ptrdiff_t>(source),
                          mImage.begin() + static_cast<std::ptrdiff_t>(end),
                          mImage.begin() + static_cast<std::ptrdiff_t>(destination));
            }
            mImage[mAt.backupChecksum] = static_cast<std::uint8_t>(sum);
            mImage[mAt.backupChecksum + 1] = static_cast<std::uint8_t>(sum >> 8);
        }
        return *this;
    }

  private:
    const Gen2Offsets& mAt;
};

// A save in full use: a named player and rival, money, badges, items in all four lists, TM/HM
// quantities, flags, six party members and 14 full boxes (box 3 in use, in its area and its slot),
// checked, with a backup, sealed.
inline std::vector<std::uint8_t> FullGen2Save(bool quartzel) {
    Gen2SaveBuilder save(quartzel);
    const Gen2Offsets& at = save.At();
    save.Put(at.player, Gen1Name("KRIS")).Put(at.rival, Gen1Name("SILVER", 0xEE));
    save.Put(at.id, {0x30, 0x39}).Put(at.money, {0x01, 0xE2, 0x40}).Put(at.badges, {0xFF, 0x3F});
    save.Put(at.hours, {0x01, 0x02}).Byte(at.minutes, 30).Byte(at.seconds, 15).Byte(at.boxNumber, 3);
    for (std::size_t slot = 0; slot < 57; ++slot) {
        save.Byte(at.tmhm + slot, static_cast<std::uint8_t>(slot % 4));
    }
    save.Items(at.bag, {{4, 5}, {20, 1}, {11, 99}}).Items(at.balls, {{1, 10}, {2, 3}});
    save.Items(at.pcItems, {{30, 1}, {31, 2}}).KeyItems({7, 9, 12});
    std::vector<Gen2ListEntry> party;
    for (unsigned i = 0; i < 6; ++i) {
        party.push_back(
            Gen2Monster(static_cast<int>(1 + i * 40), static_cast<std::uint8_t>(10 + i), i, true));
    }
    save.Party(party);
    std::vector<int> dex;
    for (int n = 0; n < 14; ++n) {
        std::vector<Gen2ListEntry> box;
        for (unsigned i = 0; i < 20; ++i) {
            const auto seed = static_cast<unsigned>(n) * 20 + i;
            const int species = 1 + static_cast<int>(seed * 7 % 251);
            box.push_back(
                Gen2Monster(species, static_cast<std::uint8_t>(5 + i), seed, false, seed % 37 == 5));
            dex.push_back(species);
        }
        save.BankBox(n, box, 0xEE);
        if (n == 3) {
            save.CurrentBox(box, 0xEE);
        }
    }
    save.Flags(at.owned, dex).Flags(at.seen, dex);
    return save.Checked().WithBackup().Seal().Image();
}

} // namespace KorvaneTest
