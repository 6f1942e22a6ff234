#pragma once

// Flash save images as tests and fuzz seeds build them: every record of the layout filled at random
// in one of three ways (left blank, random bytes with an entry count in range, or random entries
// behind a blank header) and sealed, then, on request, damaged the ways a real save goes
// wrong: backups that differ, pending and broken footers, counts beyond the capacity, bytes in
// unused entry slots and record tails, bank tails that differ between the halves. Header-only; the
// footer is written here, not by the code under test.

#include "port/save_codec/FlashLayout.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace KorvaneTest {

// Where a record kind keeps its entries, and how many it counts in byte 1 (0: no count there).
struct FlashEntryArea {
    std::size_t countCapacity;
    std::size_t entriesAt;
    std::size_t entrySize;
};

inline FlashEntryArea FlashEntriesOf(int kind) {
    switch (kind) {
    case 16:
        return {6, 16, 60};
    case 17:
        return {20, 32, 60};
    case 18:
        return {250, 16, 2};
    case 22:
        return {50, 2, 47};
    case 24:
        return {8, 4, 72};
    case 25:
        return {6, 8, 1152};
    case 26:
        return {1, 8, 1152};
    case 27:
        return {8, 4, 376};
    default:
        return {0, 0, 0};
    }
}

// "3P0v" (or "XXXX") and the byte sum before the checksum, low byte first.
inline void SealFlashCopy(std::uint8_t* copy, std::size_t size, bool valid = true) {
    const char* magic = valid ? "3P0v" : "XXXX";
    std::copy(magic, magic + 4, copy + size - 6);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 2 < size; ++i) {
        sum += copy[i];
    }
    sum = (sum ^ (valid ? 0u : 0xFFu)) & 0xFFFF;
    copy[size - 2] = static_cast<std::uint8_t>(sum);
    copy[size - 1] = static_cast<std::uint8_t>(sum >> 8);
}

// One copy of a record inside an image.
inline std::uint8_t* FlashCopy(std::vector<std::uint8_t>& image, const velodra_save::FlashRecord& record,
                               bool backup) {
    return image.data() + (backup ? record.BackupAt() : record.PrimaryAt());
}

class FlashImageGenerator {
  public:
    explicit FlashImageGenerator(std::uint64_t seed) : mRandom(seed) {}

    std::vector<std::uint8_t> Image() {
        std::vector<std::uint8_t> image = velodra_save::NewFlashImage();
        for (const velodra_save::FlashRecord& record : velodra_save::FlashLayout()) {
            std::vector<std::uint8_t> bytes = Record(*record.type);
            std::copy(bytes.begin(), bytes.end(),
                      image.begin() + static_cast<std::ptrdiff_t>(record.PrimaryAt()));
            std::copy(bytes.begin(), bytes.end(),
                      image.begin() + static_cast<std::ptrdiff_t>(record.BackupAt()));
        }
        return image;
    }

    // Damages about one record in four, and the bank tails now and then.
    void Damage(std::vector<std::uint8_t>& image) {
        for (const velodra_save::FlashRecord& record : velodra_save::FlashLayout()) {
            if (Below(4) == 0) {
                DamageRecord(image, record);
            }
        }
        for (std::size_t bank = 0; bank < velodra_save::kFlashBankCount; ++bank) {
            const std::size_t start =
                bank * velodra_save::kFlashBankSize + velodra_save::kFlashTailStart[bank];
            const std::size_t end = (bank + 1) * velodra_save::kFlashBankSize;
            if (Below(2) == 0) {
                image[start + Below(end - start)] = Byte();
            }
            if (Below(3) == 0) {
                image[start + velodra_save::kFlashBackupOffset + Below(end - start)] = Byte();
            }
        }
    }

    std::mt19937_64& Random() { return mRandom; }
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(mRandom() % bound); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(mRandom()); }

  private:
    std::vector<std::uint8_t> Record(const velodra_save::FlashRecordType& type) {
        std::vector<std::uint8_t> bytes = velodra_save::BlankRecord(type);
        const FlashEntryArea area = FlashEntriesOf(type.kind);
        const std::size_t body = type.size - 6;
        switch (Below(6)) {
        case 0:
        case 1:
            return bytes;
        case 2:
            for (std::size_t i = 0; i < body; ++i) {
                bytes[i] = Byte();
            }
            if (area.countCapacity > 0) {
                bytes[1] = static_cast<std::uint8_t>(Below(area.countCapacity + 1));
            }
            if (type.kind == 21) {
                bytes[34] = static_cast<std::uint8_t>(Below(7));
                bytes[35] = 0;
            }
            break;
        default:
            if (area.countCapacity > 0) {
                const std::size_t count = Below(area.countCapacity + 1);
                bytes[1] = static_cast<std::uint8_t>(count);
                for (std::size_t i = 0; i < count * area.entrySize; ++i) {
                    bytes[area.entriesAt + i] = Byte();
                }
                if (area.entrySize == 60) {
                    for (std::size_t i = 0; i < count; ++i) {
                        Monster(bytes.data() + area.entriesAt + i * 60);
                    }
                }
            } else if (type.kind == 21) {
                const std::size_t count = Below(7);
                bytes[34] = static_cast<std::uint8_t>(count);
                for (std::size_t i = 0; i < count; ++i) {
                    Monster(bytes.data() + 36 + i * 60);
                }
            } else {
                bytes[1 + Below(body - 1)] = Byte();
            }
            break;
        }
        bytes[0] = static_cast<std::uint8_t>(bytes[0] & ~2u);
        SealFlashCopy(bytes.data(), bytes.size());
        return bytes;
    }

    // A monster as the game writes one: a species, random fields, names ended by 0x50, spare bytes 0.
    void Monster(std::uint8_t* entry) {
        for (std::size_t i = 0; i < 60; ++i) {
            entry[i] = Byte();
        }
        entry[0] = static_cast<std::uint8_t>(1 + Below(251));
        entry[30] &= 3;
        entry[31] = entry[35] = entry[59] = 0;
        const std::size_t nickname = Below(12);
        std::fill(entry + 36, entry + 48, 0);
        for (std::size_t i = 0; i < nickname; ++i) {
            entry[36 + i] = static_cast<std::uint8_t>(0x80 + Below(26));
        }
        entry[36 + nickname] = 0x50;
        std::fill(entry + 48, entry + 59, 0);
        entry[48] = 0x5D;
        entry[49] = 0x50;
    }

    void DamageRecord(std::vector<std::uint8_t>& image, const velodra_save::FlashRecord& record) {
        const std::size_t size = record.type->size;
        std::uint8_t* primary = image.data() + record.PrimaryAt();
        std::uint8_t* backup = image.data() + record.BackupAt();
        std::uint8_t* copy = Below(2) == 0 ? primary : backup;
        const FlashEntryArea area = FlashEntriesOf(record.type->kind);
        switch (Below(6)) {
        case 0: // both copies sound, but different
            backup[Below(size - 6)] ^= static_cast<std::uint8_t>(1 + Below(255));
            SealFlashCopy(backup, size);
            break;
        case 1: // set aside by the game
            SealFlashCopy(copy, size, false);
            break;
        case 2: // a broken checksum; now and then in both copies
            copy[size - 1 - Below(2)] ^= static_cast<std::uint8_t>(1 + Below(255));
            if (Below(4) == 0) {
                (copy == primary ? backup : primary)[size - 2] ^= 0x10;
            }
            break;
        case 3: // a count beyond the capacity
            if (area.countCapacity > 0 && area.countCapacity < 255) {
                primary[1] =
                    static_cast<std::uint8_t>(area.countCapacity + 1 + Below(255 - area.countCapacity));
                SealFlashCopy(primary, size);
                std::copy(primary, primary + size, backup);
            }
            break;
        case 4: // bytes behind the entries in use, or in the record's tail
            if (area.countCapacity > 0 &&
                area.entriesAt + std::min<std::size_t>(primary[1], area.countCapacity) * area.entrySize <
                    size - 6) {
                const std::size_t used = std::min<std::size_t>(primary[1], area.countCapacity);
                const std::size_t from = area.entriesAt + used * area.entrySize;
                primary[from + Below(size - 6 - from)] = static_cast<std::uint8_t>(1 + Below(255));
                SealFlashCopy(primary, size);
                std::copy(primary, primary + size, backup);
            }
            break;
        default: // body bytes changed under a footer that no longer fits
            copy[Below(size - 6)] ^= static_cast<std::uint8_t>(1 + Below(255));
            break;
        }
    }

    std::mt19937_64 mRandom;
};

} // namespace KorvaneTest
