#pragma once

// What the language tests build for themselves: a US image with a small text archive, the program's
// data folder with its own translation tables, 64 MiB image files that are sparse apart from their
// header, and every language state forgotten around each test.

#include "port/language/Language.h"
#include "port/runtime/RomImage.h"

#include "support/ConsoleCode.h"
#include "support/TempDir.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

using LanguageBytes = std::vector<std::uint8_t>;

inline std::uint32_t Word(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A message table: the count, the offsets, the zero-ended strings.
inline LanguageBytes MessageTable(const std::vector<std::string>& strings) {
    LanguageBytes table;
    PutBe32(table, 0, static_cast<std::uint32_t>(strings.size()));
    table.resize(4 + 4 * strings.size());
    for (std::size_t i = 0; i < strings.size(); ++i) {
        PutBe32(table, 4 + 4 * i, static_cast<std::uint32_t>(table.size()));
        table.insert(table.end(), strings[i].begin(), strings[i].end());
        table.push_back(0);
    }
    return table;
}

inline constexpr std::size_t kUsArchiveAt = 0x1D70000;
inline constexpr std::uint32_t kTextGroups = 331;
inline constexpr std::size_t kArchiveHeader = 16 + 16 * kTextGroups;
// The header's medium and game id (bytes 0x3B-0x3D) of the images the tests make.
inline constexpr char kGameId[] = "NQZ";

// A big-endian image header of the region letter.
inline LanguageBytes ImageHeader(char region, const char* gameId = kGameId) {
    LanguageBytes header(64, 0);
    header[0] = 0x80;
    header[1] = 0x37;
    header[2] = 0x12;
    header[3] = 0x40;
    std::memcpy(header.data() + 0x3B, gameId, 3);
    header[0x3E] = static_cast<std::uint8_t>(region);
    return header;
}

// The US image with its text archive: the groups given as tables or raw bytes, every other group an
// empty table. Each entry's loader bytes carry the group number, so that a copy of them shows.
struct UsTextImage {
    std::map<std::uint32_t, LanguageBytes> groups;

    UsTextImage& Table(std::uint32_t group, const std::vector<std::string>& strings) {
        groups[group] = MessageTable(strings);
        return *this;
    }
    UsTextImage& Raw(std::uint32_t group, LanguageBytes bytes) {
        groups[group] = std::move(bytes);
        return *this;
    }

    LanguageBytes Archive() const {
        LanguageBytes archive(kArchiveHeader, 0);
        PutBe32(archive, 12, kTextGroups);
        for (std::uint32_t g = 0; g < kTextGroups; ++g) {
            const auto it = groups.find(g);
            const LanguageBytes bytes = it != groups.end() ? it->second : MessageTable({});
            archive.resize((archive.size() + 15) & ~std::size_t{15});
            PutBe32(archive, 16 + 16 * g, static_cast<std::uint32_t>(archive.size()));
            PutBe32(archive, 20 + 16 * g, static_cast<std::uint32_t>(bytes.size()));
            PutBe32(archive, 24 + 16 * g, 0xA5000000u | g);
            PutBe32(archive, 28 + 16 * g, 0x5A000000u | g);
            archive.insert(archive.end(), bytes.begin(), bytes.end());
        }
        PutBe32(archive, 8, static_cast<std::uint32_t>(archive.size()));
        return archive;
    }

    LanguageBytes Image() const {
        LanguageBytes image = ImageHeader('E');
        const LanguageBytes archive = Archive();
        image.resize(kUsArchiveAt + archive.size());
        std::memcpy(image.data() + kUsArchiveAt, archive.data(), archive.size());
        return image;
    }

    void Install() const { Port::SetRomImageForTests(Image()); }
};

// Every test starts and ends without language state, US image or digests, with a data folder of
// its own for the translation tables.
class LanguageTest : public ::testing::Test {
  protected:
    LanguageTest() { Port::ResetLanguagesForTests(); }
    ~LanguageTest() override {
        Port::ResetLanguagesForTests();
        Port::SetRomImageForTests({});
    }

    void WriteTable(const std::string& name, const std::string& csv) const {
        mHome.Write("translation/" + name, csv);
    }

    // A file of `size` bytes (64 MiB by default) that holds `header` at its start and nothing else.
    std::string WriteImage(const std::string& name, const LanguageBytes& header,
                           std::uintmax_t size = 0x4000000) const {
        const std::filesystem::path path = mHome / name;
        std::filesystem::create_directories(path.parent_path());
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        }
        std::filesystem::resize_file(path, size);
        return path.string();
    }

    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    ScopedEnv mLanguageRom{"PORT_LANGUAGE_ROM", std::nullopt};
    ScopedEnv mAnnouncerRoms{"PORT_ANNOUNCER_ROMS", std::nullopt};
    ScopedEnv mAnnouncer{"PORT_ANNOUNCER", std::nullopt};
    ScopedEnv mTextLanguage{"PORT_TEXT_LANGUAGE", std::nullopt};
};

// The settings file korvane.cfg.json in `folder` behind the console variables while it lives.
class ScopedSettings {
  public:
    explicit ScopedSettings(const std::filesystem::path& folder)
        : mVariables(std::make_shared<Kit::ConsoleVariable>(
              std::make_shared<Kit::Config>((folder / "korvane.cfg.json").string(), nullptr))) {
        CVarBridgeSetConsoleVariable(mVariables);
    }
    ~ScopedSettings() { CVarBridgeSetConsoleVariable(nullptr); }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

  private:
    std::shared_ptr<Kit::ConsoleVariable> mVariables;
};

// A 1,416-byte comment-list table of these lists (line ids), each padded to 4 bytes after the
// 16-byte head; the rest is zeros.
inline LanguageBytes CommentTable(const std::vector<std::vector<std::uint16_t>>& lists) {
    LanguageBytes table(16, 0);
    for (const std::vector<std::uint16_t>& list : lists) {
        table.push_back(static_cast<std::uint8_t>(list.size() >> 8));
        table.push_back(static_cast<std::uint8_t>(list.size()));
        for (const std::uint16_t line : list) {
            table.push_back(static_cast<std::uint8_t>(line >> 8));
            table.push_back(static_cast<std::uint8_t>(line));
        }
        table.resize((table.size() + 3) & ~std::size_t{3});
    }
    table.resize(1416);
    return table;
}

// The game's data as byte arrays at their console addresses, lifted for the language code while
// the fixture lives.
class FakeGameData {
  public:
    FakeGameData() {
        sCurrent = this;
        Port::SetLanguageLiftForTests(Lift);
    }
    ~FakeGameData() {
        Port::SetLanguageLiftForTests(nullptr);
        sCurrent = nullptr;
    }
    FakeGameData(const FakeGameData&) = delete;
    FakeGameData& operator=(const FakeGameData&) = delete;

    // The bytes from the address on (zeros at first).
    LanguageBytes& At(std::uint32_t address, std::size_t size) {
        LanguageBytes& bytes = mRegions[address];
        bytes.resize(size);
        return bytes;
    }

  private:
    static void* Lift(std::uint32_t address) {
        auto it = sCurrent->mRegions.upper_bound(address);
        if (it == sCurrent->mRegions.begin()) {
            return nullptr;
        }
        --it;
        return address - it->first < it->second.size() ? it->second.data() + (address - it->first) : nullptr;
    }

    static inline FakeGameData* sCurrent = nullptr;
    std::map<std::uint32_t, LanguageBytes> mRegions;
};

// Writes `pieces` (offset, bytes) into a sparse file of `size` bytes.
inline void WriteSparse(const std::filesystem::path& path,
                        const std::vector<std::pair<std::uint64_t, LanguageBytes>>& pieces, std::uintmax_t size) {
    std::filesystem::create_directories(path.parent_path());
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const auto& [offset, bytes] : pieces) {
            file.seekp(static_cast<std::streamoff>(offset));
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    std::filesystem::resize_file(path, size);
}

// Another region's 64 MiB image with its announcer: sound fonts and sample banks 5, 6 and 8 at the
// record's two tables, their offsets counted from the record's bases, font i filled with fontFill + i
// and bank i with bankFill + i; and its comment lists.
struct AnnouncerImage {
    struct Entry {
        std::uint32_t fontOffset;
        std::uint32_t fontSize;
        std::uint32_t bankOffset;
        std::uint32_t bankSize;
    };
    Entry entries[3] = {{0x100, 0x30, 0x1000, 0x50}, {0x200, 0x21, 0x2000, 0x40}, {0x400, 0x10, 0x3000, 0x7}};
    std::uint8_t fontFill = 0xF0;
    std::uint8_t bankFill = 0xB0;
    LanguageBytes comments = LanguageBytes(1416, 0);
    std::uintmax_t size = 0x4000000;

    void Write(const std::filesystem::path& path, const LanguageRomRecord& record) const {
        std::vector<std::pair<std::uint64_t, LanguageBytes>> pieces;
        LanguageBytes fonts(16 + 16 * 9, 0);
        LanguageBytes banks(16 + 16 * 9, 0);
        for (int i = 0; i < 3; ++i) {
            const std::size_t at = 16 + 16 * (i == 2 ? 8 : 5 + i);
            const Entry& e = entries[i];
            PutBe32(fonts, at, e.fontOffset);
            PutBe32(fonts, at + 4, e.fontSize);
            PutBe32(banks, at, e.bankOffset);
            PutBe32(banks, at + 4, e.bankSize);
            // Entries the image's end cuts off have no bytes.
            if (std::uint64_t{record.fontBase} + e.fontOffset + e.fontSize <= size) {
                pieces.emplace_back(std::uint64_t{record.fontBase} + e.fontOffset,
                                    LanguageBytes(e.fontSize, static_cast<std::uint8_t>(fontFill + i)));
            }
            if (std::uint64_t{record.bankBase} + e.bankOffset + e.bankSize <= size) {
                pieces.emplace_back(std::uint64_t{record.bankBase} + e.bankOffset,
                                    LanguageBytes(e.bankSize, static_cast<std::uint8_t>(bankFill + i)));
            }
        }
        pieces.emplace_back(record.soundFontTableOffset, fonts);
        pieces.emplace_back(record.sampleBankTableOffset, banks);
        pieces.emplace_back(record.commentListOffset, comments);
        WriteSparse(path, pieces, size);
    }
};

} // namespace KorvaneTest
