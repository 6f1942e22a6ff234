#pragma once

// Synthetic battery saves of the Japanese first-generation handheld games (32 KiB: 6-byte names,
// 8 boxes of 30), and a reader of lists in either layout. Written from the layout on their own so
// that the translation's tests do not check its places against themselves. Every byte the save
// does not give a meaning is a seeded pattern.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {

// One monster of a synthetic save. The data bytes the record key reads (species 0, trainer id 12-13,
// experience 14-16, DVs 27-28) come from the fields; the others from `seed`.
struct Gen1Monster {
    std::uint8_t species = 1;
    std::uint16_t trainerId = 0x1234;
    std::uint32_t experience = 1000;
    std::uint16_t dvs = 0xABCD;
    std::vector<std::uint8_t> nickname; // up to 6 codes (11 in the western layout); padded with 0x50
    std::vector<std::uint8_t> otName;
    std::uint8_t seed = 0;

    std::array<std::uint8_t, 44> Data() const {
        std::array<std::uint8_t, 44> data{};
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + 3);
        }
        data[0] = species;
        data[12] = static_cast<std::uint8_t>(trainerId >> 8);
        data[13] = static_cast<std::uint8_t>(trainerId);
        data[14] = static_cast<std::uint8_t>(experience >> 16);
        data[15] = static_cast<std::uint8_t>(experience >> 8);
        data[16] = static_cast<std::uint8_t>(experience);
        data[27] = static_cast<std::uint8_t>(dvs >> 8);
        data[28] = static_cast<std::uint8_t>(dvs);
        return data;
    }
};

// A list as a layout stores it: count, species (0xFF after the last), data, OT names, nicknames.
struct Gen1ListShape {
    int capacity;
    int dataSize;
    int nameLength;
    std::size_t Size() const {
        return 2 + static_cast<std::size_t>(capacity) *
                       (1 + static_cast<std::size_t>(dataSize) + 2 * static_cast<std::size_t>(nameLength));
    }
};
inline constexpr Gen1ListShape kJapaneseBox{30, 33, 6};
inline constexpr Gen1ListShape kJapaneseParty{6, 44, 6};
inline constexpr Gen1ListShape kWesternBox{20, 33, 11};
inline constexpr Gen1ListShape kWesternParty{6, 44, 11};

inline void PutName(std::uint8_t* at, const std::vector<std::uint8_t>& name, int length) {
    std::fill_n(at, length, std::uint8_t{0x50});
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), static_cast<std::size_t>(length)), at);
}

// One entry as the test reads it back from an image.
struct Gen1Entry {
    std::uint8_t listSpecies = 0;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> otName;
    std::vector<std::uint8_t> nickname;
    bool operator==(const Gen1Entry&) const = default;
};

inline std::vector<Gen1Entry> ReadGen1List(const std::vector<std::uint8_t>& image, std::size_t at,
                                           const Gen1ListShape& shape) {
    const std::size_t cap = static_cast<std::size_t>(shape.capacity);
    const std::size_t count = image[at];
    if (count == 0 || count > cap) {
        return {};
    }
    const std::size_t data = at + cap + 2;
    const std::size_t ot = data + cap * static_cast<std::size_t>(shape.dataSize);
    const std::size_t nick = ot + cap * static_cast<std::size_t>(shape.nameLength);
    const std::size_t ds = static_cast<std::size_t>(shape.dataSize);
    const std::size_t nl = static_cast<std::size_t>(shape.nameLength);
    std::vector<Gen1Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        entries[i].listSpecies = image[at + 1 + i];
        entries[i].data.assign(&image[data + i * ds], &image[data + (i + 1) * ds]);
        entries[i].otName.assign(&image[ot + i * nl], &image[ot + (i + 1) * nl]);
        entries[i].nickname.assign(&image[nick + i * nl], &image[nick + (i + 1) * nl]);
    }
    return entries;
}

// Writes entries read by ReadGen1List (as the game rewrites a list).
inline void PutGen1Entries(std::vector<std::uint8_t>& image, std::size_t at, const Gen1ListShape& shape,
                           const std::vector<Gen1Entry>& entries) {
    const std::size_t cap = static_cast<std::size_t>(shape.capacity);
    const std::size_t data = at + cap + 2;
    const std::size_t ot = data + cap * static_cast<std::size_t>(shape.dataSize);
    const std::size_t nick = ot + cap * static_cast<std::size_t>(shape.nameLength);
    const std::size_t ds = static_cast<std::size_t>(shape.dataSize);
    const std::size_t nl = static_cast<std::size_t>(shape.nameLength);
    image[at] = static_cast<std::uint8_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        image[at + 1 + i] = entries[i].listSpecies;
        std::copy_n(entries[i].data.begin(), ds, &image[data + i * ds]);
        std::copy_n(entries[i].otName.begin(), nl, &image[ot + i * nl]);
        std::copy_n(entries[i].nickname.begin(), nl, &image[nick + i * nl]);
    }
    image[at + 1 + entries.size()] = 0xFF;
}

inline void PutGen1List(std::vector<std::uint8_t>& image, std::size_t at, const Gen1ListShape& shape,
                        const std::vector<Gen1Monster>& monsters) {
    std::vector<Gen1Entry> entries;
    for (const Gen1Monster& m : monsters) {
        const std::array<std::uint8_t, 44> data = m.Data();
        Gen1Entry entry{m.species,
                        {data.begin(), data.begin() + shape.dataSize},
                        std::vector<std::uint8_t>(static_cast<std::size_t>(shape.nameLength)),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(shape.nameLength))};
        PutName(entry.otName.data(), m.otName, shape.nameLength);
        PutName(entry.nickname.data(), m.nickname, shape.nameLength);
        entries.push_back(std::move(entry));
    }
    PutGen1Entries(image, at, shape, entries);
}

// Places of both layouts, as the handheld games have them.
struct Gen1Places {
    std::size_t playerName, rivalName, dayCare, party, currentBox, currentBoxNumber, mainChecksum;
    int boxesPerBank;
    Gen1ListShape box;
    std::size_t BoxSize() const { return box.Size(); }
    std::size_t Box(int i) const {
        return i < boxesPerBank ? 0x4000 + static_cast<std::size_t>(i) * BoxSize()
                                : 0x6000 + static_cast<std::size_t>(i - boxesPerBank) * BoxSize();
    }
    std::size_t BankChecksum(int bank) const {
        return (bank == 0 ? 0x4000 : 0x6000) + static_cast<std::size_t>(boxesPerBank) * BoxSize();
    }
};
inline constexpr Gen1Places kJapanesePlaces{0x2598, 0x25F1, 0x2CA7, 0x2ED5,      0x302D,
                                            0x2842, 0x3594, 4,      kJapaneseBox};
inline constexpr Gen1Places kWesternPlaces{0x2598, 0x25F6, 0x2CF4, 0x2F2C,     0x30C0,
                                           0x284C, 0x3523, 6,      kWesternBox};

inline std::uint8_t Gen1Sum(const std::vector<std::uint8_t>& image, std::size_t first, std::size_t count) {
    std::uint8_t sum = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        sum = static_cast<std::uint8_t>(sum + image[i]);
    }
    return sum;
}
inline bool Gen1ChecksumHolds(const std::vector<std::uint8_t>& image, std::size_t first, std::size_t count,
                              std::size_t stored) {
    return (Gen1Sum(image, first, count) ^ image[stored]) == 0xFF;
}
inline bool Gen1MainHolds(const std::vector<std::uint8_t>& image, const Gen1Places& places) {
    return Gen1ChecksumHolds(image, places.playerName, places.mainChecksum - places.playerName,
                             places.mainChecksum);
}
inline bool Gen1BankHolds(const std::vector<std::uint8_t>& image, const Gen1Places& places, int bank) {
    const std::size_t start = bank == 0 ? 0x4000 : 0x6000;
    return Gen1ChecksumHolds(image, start, places.BankChecksum(bank) - start, places.BankChecksum(bank));
}

// Valid main, bank and per-box checksums in either layout (as the game writes them).
inline void SealGen1(std::vector<std::uint8_t>& image, const Gen1Places& p) {
    image[p.mainChecksum] =
        static_cast<std::uint8_t>(~Gen1Sum(image, p.playerName, p.mainChecksum - p.playerName));
    for (int bank = 0; bank < 2; ++bank) {
        const std::size_t start = bank == 0 ? 0x4000 : 0x6000;
        const std::size_t total = p.BankChecksum(bank);
        image[total] = static_cast<std::uint8_t>(~Gen1Sum(image, start, total - start));
        for (int box = 0; box < p.boxesPerBank; ++box) {
            image[total + 1 + static_cast<std::size_t>(box)] = static_cast<std::uint8_t>(
                ~Gen1Sum(image, start + static_cast<std::size_t>(box) * p.BoxSize(), p.BoxSize()));
        }
    }
}

// A Japanese save built part by part; Seal() gives it valid checksums.
class JapaneseGen1Save {
  public:
    explicit JapaneseGen1Save(std::uint32_t seed = 1) : mBytes(0x8000) {
        std::uint32_t state = seed * 2654435761u + 12345u;
        for (std::uint8_t& b : mBytes) {
            state = state * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(state >> 16);
        }
        SetPlayerName({0x86, 0xAD, 0x8E}); // KYASO
        SetRivalName({0xA6, 0x93});        // RUTO
        SetParty({});
        for (int i = 0; i < 8; ++i) {
            SetBox(i, {});
        }
        SetCurrentBox(0, false, {});
        SetDayCare(std::nullopt);
    }

    void SetPlayerName(const std::vector<std::uint8_t>& name) {
        PutName(&mBytes[kJapanesePlaces.playerName], name, 6);
    }
    void SetRivalName(const std::vector<std::uint8_t>& name) {
        PutName(&mBytes[kJapanesePlaces.rivalName], name, 6);
    }
    void SetParty(const std::vector<Gen1Monster>& party) {
        PutGen1List(mBytes, kJapanesePlaces.party, kJapaneseParty, party);
    }
    // Box i (0..7) in its bank.
    void SetBox(int i, const std::vector<Gen1Monster>& box) {
        PutGen1List(mBytes, kJapanesePlaces.Box(i), kJapaneseBox, box);
    }
    // The selected box: its number, whether the banks hold valid boxes, and the working copy.
    void SetCurrentBox(int number, bool banksValid, const std::vector<Gen1Monster>& box) {
        mBytes[kJapanesePlaces.currentBoxNumber] =
            static_cast<std::uint8_t>(number | (banksValid ? 0x80 : 0));
        PutGen1List(mBytes, kJapanesePlaces.currentBox, kJapaneseBox, box);
    }
    void SetDayCare(const std::optional<Gen1Monster>& monster) {
        const std::size_t at = kJapanesePlaces.dayCare;
        mBytes[at] = monster ? 1 : 0;
        if (monster) {
            PutName(&mBytes[at + 1], monster->nickname, 6);
            PutName(&mBytes[at + 7], monster->otName, 6);
            const std::array<std::uint8_t, 44> data = monster->Data();
            std::copy_n(data.begin(), 33, &mBytes[at + 13]);
        }
    }

    // Valid main, bank and per-box checksums.
    JapaneseGen1Save& Seal() {
        SealGen1(mBytes, kJapanesePlaces);
        return *this;
    }

    std::vector<std::uint8_t>& Bytes() { return mBytes; }
    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }

  private:
    std::vector<std::uint8_t> mBytes;
};

// n monsters with distinct keys and Japanese names (kana codes), numbered from `first`.
inline std::vector<Gen1Monster> Gen1Monsters(int n, int first = 0) {
    std::vector<Gen1Monster> monsters;
    for (int i = first; i < first + n; ++i) {
        Gen1Monster m;
        m.species = static_cast<std::uint8_t>(1 + i % 150);
        m.trainerId = static_cast<std::uint16_t>(0x1000 + i);
        m.experience = static_cast<std::uint32_t>(500 + 37 * i);
        m.dvs = static_cast<std::uint16_t>(0x1111 * (i % 15 + 1));
        // Two kana that tell the record, one of them hiragana so that romanisation loses the script.
        m.nickname = {static_cast<std::uint8_t>(0x85 + i % 20), static_cast<std::uint8_t>(0xB6 + i % 20),
                      static_cast<std::uint8_t>(0x80 + i / 20 % 5)};
        m.otName = {0x8B, static_cast<std::uint8_t>(0x90 + i % 3)};
        m.seed = static_cast<std::uint8_t>(i);
        monsters.push_back(m);
    }
    return monsters;
}

} // namespace KorvaneTest
