#pragma once

// Synthetic battery saves of the Japanese and Korean second-generation handheld games (kind 1
// Japanese Aurix/Argolin, 2 Korean, 3 Japanese Quartzel), and readers of lists in those layouts
// and in the western one. Written from the layouts on their own so that the translation's tests do
// not check its places against themselves. Every byte the save gives no meaning is a seeded
// pattern.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

using Gen2Bytes = std::vector<std::uint8_t>;

// A list as a layout stores it: count, species (0xFF after the last), data, OT names, nicknames.
struct Gen2Shape {
    std::size_t capacity;
    std::size_t dataSize;
    std::size_t nameWidth;
    std::size_t Data(std::size_t i) const { return capacity + 2 + i * dataSize; }
    std::size_t Ot(std::size_t i) const { return capacity + 2 + capacity * dataSize + i * nameWidth; }
    std::size_t Nick(std::size_t i) const { return Ot(capacity) + i * nameWidth; }
    std::size_t Size() const { return Nick(capacity); }
};

// Places of one layout, as the handheld games have them.
struct Gen2Places {
    std::size_t sumStart, sumEnd, sumPlace, check1, check2, boxNumber, boxNames, party, currentBox;
    int boxes;
    int boxesInFirstBank;
    std::size_t slot;
    std::size_t length;
    std::size_t mailText, mailSize;
    std::size_t single, three;
    Gen2Shape box, partyShape;
    std::size_t boxNameWidth;

    std::size_t Box(int k) const {
        return k < boxesInFirstBank ? 0x4000 + static_cast<std::size_t>(k) * slot
                                    : 0x6000 + static_cast<std::size_t>(k - boxesInFirstBank) * slot;
    }
    std::size_t Mail(int k) const {
        return 0x600 + static_cast<std::size_t>(k) * mailSize + (k >= 12) + (k >= 22);
    }
    std::size_t NameWidth() const { return box.nameWidth; }
};

inline constexpr Gen2Places kGen2JapanesePlaces{
    0x2009, 0x2C8C, 0x2D0D, 0x2008, 0x2D0F, 0x2705, 0x2708, 0x283E,      0x2D10,     9,
    6,      1354,   0x2AFF, 33,     42,     0x1000, 0x1100, {30, 32, 6}, {6, 48, 6}, 9};
inline constexpr Gen2Places kGen2KoreanPlaces{
    0x2009, 0x2DAB, 0x2DAB, 0x2008, 0x2DAD, 0x26FC, 0x26FF, 0x28CC,       0x2DAE,      14,
    7,      1104,   0x2BDD, 65,     79,     0x1060, 0x1068, {20, 32, 11}, {6, 48, 11}, 17};
inline constexpr Gen2Places kGen2QuartzelPlaces{
    0x2009, 0x2AE3, 0x2D0D, 0x2008, 0x2D0F, 0x26E2, 0x26E5, 0x281A,      0x2D10,     9,
    6,      1354,   0x2ADB, 33,     42,     0x0C80, 0x0C90, {30, 32, 6}, {6, 48, 6}, 9};
inline constexpr Gen2Places kGen2WesternPlaces{
    0x2009, 0x2D69, 0x2D69, 0x2008, 0x2D6B, 0x2724, 0x2727, 0x288A,       0x2D6C,      14,
    7,      1104,   0x2B9B, 33,     47,     0x0C60, 0x0C68, {20, 32, 11}, {6, 48, 11}, 9};
inline constexpr Gen2Places kGen2WesternQuartzelPlaces{
    0x2009, 0x2B83, 0x2D0D, 0x2008, 0x2D0F, 0x2700, 0x2703, 0x2865,       0x2D10,      14,
    7,      1104,   0x2B76, 33,     47,     0x0C60, 0x0C68, {20, 32, 11}, {6, 48, 11}, 9};

inline const Gen2Places& Gen2SourcePlaces(int kind) {
    return kind == 2 ? kGen2KoreanPlaces : kind == 3 ? kGen2QuartzelPlaces : kGen2JapanesePlaces;
}
inline const Gen2Places& Gen2ShownPlaces(int kind) {
    return kind == 3 ? kGen2WesternQuartzelPlaces : kGen2WesternPlaces;
}

// One monster of a synthetic save. The data bytes the record key reads (species 0, trainer id 6-7,
// experience 8-10, DVs 21-22) come from the fields; the others from `seed`.
struct Gen2Monster {
    std::uint8_t species = 1;
    std::uint16_t trainerId = 0x4321;
    std::uint32_t experience = 2000;
    std::uint16_t dvs = 0x5A5A;
    Gen2Bytes nickname; // padded with 0x50 to the layout's width
    Gen2Bytes otName;
    bool egg = false;
    std::uint8_t seed = 0;

    std::array<std::uint8_t, 48> Data() const {
        std::array<std::uint8_t, 48> data{};
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<std::uint8_t>(seed * 29 + i * 11 + 5);
        }
        data[0] = species;
        data[6] = static_cast<std::uint8_t>(trainerId >> 8);
        data[7] = static_cast<std::uint8_t>(trainerId);
        data[8] = static_cast<std::uint8_t>(experience >> 16);
        data[9] = static_cast<std::uint8_t>(experience >> 8);
        data[10] = static_cast<std::uint8_t>(experience);
        data[21] = static_cast<std::uint8_t>(dvs >> 8);
        data[22] = static_cast<std::uint8_t>(dvs);
        return data;
    }
};

inline Gen2Bytes Gen2Field(const Gen2Bytes& name, std::size_t width) {
    Gen2Bytes field(width, 0x50);
    std::copy_n(name.begin(), std::min(name.size(), width), field.begin());
    return field;
}

// One entry as the test reads it back from an image.
struct Gen2Entry {
    std::uint8_t listSpecies = 0;
    Gen2Bytes data;
    Gen2Bytes otName;
    Gen2Bytes nickname;
    bool operator==(const Gen2Entry&) const = default;
};

inline std::vector<Gen2Entry> ReadGen2Entries(const Gen2Bytes& image, std::size_t at,
                                              const Gen2Shape& shape) {
    const std::size_t count = image[at];
    if (count == 0 || count > shape.capacity) {
        return {};
    }
    std::vector<Gen2Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto from = [&](std::size_t place, std::size_t n) {
            return Gen2Bytes(image.begin() + static_cast<std::ptrdiff_t>(at + place),
                             image.begin() + static_cast<std::ptrdiff_t>(at + place + n));
        };
        entries[i] = {image[at + 1 + i], from(shape.Data(i), shape.dataSize),
                      from(shape.Ot(i), shape.nameWidth), from(shape.Nick(i), shape.nameWidth)};
    }
    return entries;
}

// Writes entries read by ReadGen2Entries (as the game rewrites a list).
inline void PutGen2Entries(Gen2Bytes& image, std::size_t at, const Gen2Shape& shape,
                           const std::vector<Gen2Entry>& entries) {
    image[at] = static_cast<std::uint8_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        image[at + 1 + i] = entries[i].listSpecies;
        std::copy_n(entries[i].data.begin(), shape.dataSize, &image[at + shape.Data(i)]);
        std::copy_n(entries[i].otName.begin(), shape.nameWidth, &image[at + shape.Ot(i)]);
        std::copy_n(entries[i].nickname.begin(), shape.nameWidth, &image[at + shape.Nick(i)]);
    }
    image[at + 1 + entries.size()] = 0xFF;
}

inline Gen2Entry Gen2EntryOf(const Gen2Monster& m, const Gen2Shape& shape) {
    const std::array<std::uint8_t, 48> data = m.Data();
    return {m.egg ? std::uint8_t{0xFD} : m.species, Gen2Bytes(data.begin(), data.begin() + shape.dataSize),
            Gen2Field(m.otName, shape.nameWidth), Gen2Field(m.nickname, shape.nameWidth)};
}

inline void PutGen2List(Gen2Bytes& image, std::size_t at, const Gen2Shape& shape,
                        const std::vector<Gen2Monster>& monsters) {
    std::vector<Gen2Entry> entries;
    for (const Gen2Monster& m : monsters) {
        entries.push_back(Gen2EntryOf(m, shape));
    }
    PutGen2Entries(image, at, shape, entries);
}

inline std::uint16_t Gen2Sum(const Gen2Bytes& image, std::size_t first, std::size_t end) {
    std::uint16_t sum = 0;
    for (std::size_t i = first; i < end; ++i) {
        sum = static_cast<std::uint16_t>(sum + image[i]);
    }
    return sum;
}
inline std::uint16_t Gen2Word(const Gen2Bytes& image, std::size_t at) {
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}
inline void PutGen2Word(Gen2Bytes& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline bool Gen2MainHolds(const Gen2Bytes& image, const Gen2Places& p) {
    return Gen2Sum(image, p.sumStart, p.sumEnd) == Gen2Word(image, p.sumPlace);
}
inline void SealGen2Main(Gen2Bytes& image, const Gen2Places& p) {
    PutGen2Word(image, p.sumPlace, Gen2Sum(image, p.sumStart, p.sumEnd));
}

// The backup copy of the main data: (main, backup, length, counted in the backup checksum).
struct Gen2BackupRange {
    std::size_t main, backup, length;
    bool counted;
};
inline std::vector<Gen2BackupRange> Gen2BackupRanges(int kind) {
    if (kind == 2) {
        return {{0x2000, 0x7E30, 8, false},  {0x23D1, 0x106B, 1225, true}, {0x28CC, 0x1534, 1247, true},
                {0x2009, 0x1A13, 550, true}, {0x222F, 0x3DD8, 418, true},  {0x289A, 0x7E39, 50, true}};
    }
    return {{0x2000, 0x7200, 0x0D10, false}};
}

// A second-generation save built part by part; Seal() gives it a valid main checksum and a backup
// that matches the main data.
class Gen2RegionSave {
  public:
    explicit Gen2RegionSave(int kind, std::uint32_t seed = 1, std::size_t size = 0)
        : mKind(kind), mBytes(size != 0   ? size
                              : kind == 3 ? 0x10000
                                          : 0x8000) {
        std::uint32_t state = seed * 2246822519u + 374761393u;
        for (std::uint8_t& b : mBytes) {
            state = state * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(state >> 16);
        }
        SetParty({});
        for (int k = 0; k < Places().boxes; ++k) {
            SetBox(k, {});
            SetBoxName(k, {static_cast<std::uint8_t>(0x80 + k % 26)});
        }
        SetCurrentBox(0, {});
        SetLength(1000);
    }

    const Gen2Places& Places() const { return Gen2SourcePlaces(mKind); }
    int Kind() const { return mKind; }

    void SetParty(const std::vector<Gen2Monster>& party) {
        PutGen2List(mBytes, Places().party, Places().partyShape, party);
    }
    void SetBox(int k, const std::vector<Gen2Monster>& box) {
        PutGen2List(mBytes, Places().Box(k), Places().box, box);
    }
    // The selected box: its number and its working copy.
    void SetCurrentBox(int number, const std::vector<Gen2Monster>& box) {
        mBytes[Places().boxNumber] = static_cast<std::uint8_t>(number);
        PutGen2List(mBytes, Places().currentBox, Places().box, box);
    }
    void SetBoxName(int k, const Gen2Bytes& name) {
        const Gen2Bytes field = Gen2Field(name, Places().boxNameWidth);
        std::copy(field.begin(), field.end(),
                  &mBytes[Places().boxNames + static_cast<std::size_t>(k) * field.size()]);
    }
    // Text (padded with 0x50), author (padded to the name width - 1), then four bytes.
    void SetMail(int k, const Gen2Bytes& text, const Gen2Bytes& author,
                 const std::array<std::uint8_t, 4>& tail) {
        const Gen2Places& p = Places();
        const std::size_t at = p.Mail(k);
        const Gen2Bytes t = Gen2Field(text, p.mailText);
        const Gen2Bytes a = Gen2Field(author, p.NameWidth() - 1);
        std::copy(t.begin(), t.end(), &mBytes[at]);
        std::copy(a.begin(), a.end(), &mBytes[at + p.mailText]);
        std::copy(tail.begin(), tail.end(), &mBytes[at + p.mailText + a.size()]);
    }
    void SetLength(std::uint16_t millimetres) {
        mBytes[Places().length] = static_cast<std::uint8_t>(millimetres >> 8);
        mBytes[Places().length + 1] = static_cast<std::uint8_t>(millimetres);
    }
    void SetName(std::size_t at, const Gen2Bytes& name) {
        const Gen2Bytes field = Gen2Field(name, Places().NameWidth());
        std::copy(field.begin(), field.end(), &mBytes[at]);
    }

    Gen2RegionSave& Seal() {
        if (mKind == 2) {
            mBytes[Places().check1] = 'c';
            mBytes[Places().check2] = 0x7F;
        }
        SealGen2Main(mBytes, Places());
        SealBackup();
        return *this;
    }
    // The backup copy of the main data as it stands, with a valid checksum and marks.
    void SealBackup() {
        for (const Gen2BackupRange& r : Gen2BackupRanges(mKind)) {
            std::copy_n(&mBytes[r.main], r.length, &mBytes[r.backup]);
        }
        if (mKind == 2) {
            mBytes[0x7E38] = 'c';
            mBytes[0x7E6D] = 0x7F;
            std::uint16_t sum = 0;
            for (const Gen2BackupRange& r : Gen2BackupRanges(mKind)) {
                if (r.counted) {
                    sum = static_cast<std::uint16_t>(sum + Gen2Sum(mBytes, r.backup, r.backup + r.length));
                }
            }
            PutGen2Word(mBytes, 0x7E6B, sum);
        }
    }
    bool BackupMatchesMain() const {
        for (const Gen2BackupRange& r : Gen2BackupRanges(mKind)) {
            if (!std::equal(&mBytes[r.main], &mBytes[r.main] + r.length, &mBytes[r.backup])) {
                return false;
            }
        }
        return true;
    }

    Gen2Bytes& Bytes() { return mBytes; }
    const Gen2Bytes& Bytes() const { return mBytes; }

  private:
    int mKind;
    Gen2Bytes mBytes;
};

// n monsters with distinct keys, numbered from `first`, with names of two or three source codes:
// kana for the Japanese kinds, Hangul syllables of the code table's first row (가, 각, 간, 갇) and
// Latin letters for the Korean one.
inline std::vector<Gen2Monster> Gen2Monsters(int kind, int n, int first = 0) {
    std::vector<Gen2Monster> monsters;
    for (int i = first; i < first + n; ++i) {
        Gen2Monster m;
        m.species = static_cast<std::uint8_t>(1 + i % 250);
        m.trainerId = static_cast<std::uint16_t>(0x2000 + i);
        m.experience = static_cast<std::uint32_t>(900 + 53 * i);
        m.dvs = static_cast<std::uint16_t>(0x1357 * (i % 13 + 1));
        m.seed = static_cast<std::uint8_t>(i);
        if (kind == 2) {
            m.nickname = {0x01, static_cast<std::uint8_t>(0x01 + i % 4),
                          static_cast<std::uint8_t>(0x80 + i % 26),
                          static_cast<std::uint8_t>(0x80 + i / 26 % 26)};
            m.otName = {0x01, 0x02, static_cast<std::uint8_t>(0x90 + i % 3)};
        } else {
            m.nickname = {static_cast<std::uint8_t>(0x85 + i % 20), static_cast<std::uint8_t>(0xB6 + i % 20),
                          static_cast<std::uint8_t>(0x80 + i / 20 % 5)};
            m.otName = {0x8B, static_cast<std::uint8_t>(0x90 + i % 3)};
        }
        monsters.push_back(m);
    }
    return monsters;
}

inline std::size_t Gen2MonsterCount(const Gen2Bytes& image, const Gen2Places& p, bool presented) {
    std::size_t n = ReadGen2Entries(image, p.party, p.partyShape).size();
    const int boxes = presented ? 14 : p.boxes;
    const int current = image[p.boxNumber] < boxes ? image[p.boxNumber] : 0;
    for (int k = 0; k < boxes; ++k) {
        n += ReadGen2Entries(image, k == current ? p.currentBox : p.Box(k), p.box).size();
    }
    return n;
}

} // namespace KorvaneTest
