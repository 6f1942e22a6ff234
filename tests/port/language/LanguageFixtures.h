#pragma once

// What the language tests build for themselves: a US image with a small text archive, the program's
// data folder with its own translation tables, 64 MiB image files that are sparse apart from their
// header, and every language state forgotten around each test.

#include "port/language/Language.h"
#include "port/runtime/RomImage.h"

#include "support/ConsoleCode.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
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

} // namespace KorvaneTest
