// The other regions' images: the records of the five the port knows, loading one as the run's
// language image, and recognising such images by their cartridge header for the lists of the
// start-up and the launcher.

#include "LanguageDetail.h"

#include "port/RomCheck.h"
#include "port/runtime/RomImage.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#ifndef KORVANE_LANGUAGE_ROM_SHA1
#define KORVANE_LANGUAGE_ROM_SHA1 ""
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kImageSize = 0x4000000;
// The header bytes after the big-endian mark that name the medium and the game.
constexpr std::size_t kGameIdAt = 0x3B;
constexpr std::size_t kRegionAt = 0x3E;

// The digests come from the build (code=digest pairs, comma-separated): the release images are
// the user's, so the source cannot know them.
std::array<LanguageRomRecord, 5> BuiltInRecords() {
    std::array<LanguageRomRecord, 5> records{{
        {"es", "", 0x4385A0, 0x86C80, 0x87250, 0x4AE3D0, 0x510760, 0x80097580, 0x92AB0, 0xA079F, 0, 0, 0, 0, 0},
        {"fr", "", 0x438290, 0x86A80, 0x87050, 0x4AE0C0, 0x510450, 0x80097480, 0x928B0, 0xA059F, 0, 0, 0, 0, 0},
        {"de", "", 0x438440, 0x86BC0, 0x87190, 0x4AE270, 0x510600, 0x80097480, 0x929F0, 0xA06BF, 0, 0, 0, 0, 0},
        {"it", "", 0x4385C0, 0x86CA0, 0x87270, 0x4AE3F0, 0x510780, 0x80097580, 0x92AD0, 0xA07BF, 0, 0, 0, 0, 0},
        {"jp", "", 0x436470, 0x88240, 0x88810, 0x4C1C80, 0x5240A0, 0x80097380, 0x94070, 0xA1C5F, 0xA2057, 0xA2157,
         0x4364C0, 0x4365F0, 0x45B640},
    }};
    for (const std::string& pair : Port::Language::SplitList(KORVANE_LANGUAGE_ROM_SHA1, ',')) {
        const std::size_t equals = pair.find('=');
        for (LanguageRomRecord& r : records) {
            if (equals != std::string::npos && r.code == pair.substr(0, equals)) {
                r.digest = pair.substr(equals + 1);
                for (char& c : r.digest) {
                    c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
                }
            }
        }
    }
    return records;
}

std::array<LanguageRomRecord, 5>& Records() {
    static std::array<LanguageRomRecord, 5> records = BuiltInRecords();
    return records;
}

// The US header's game id while no US image is loaded (the launcher), from Lang_ListLanguageRoms.
std::optional<std::array<std::uint8_t, 3>> sReferenceId;

// The first 64 bytes of a regular file of at most an image's size, and that size: a FIFO in the
// folder never holds a start or the launcher's frame.
bool ReadHeader(const std::string& path, std::uint8_t (&header)[64], std::uint64_t* size = nullptr) {
    std::vector<std::uint8_t> head;
    const Kit::RegularFileRead read = Kit::ReadRegularFileHead(path, kImageSize, sizeof header, head);
    if (!read.Read() || head.size() != sizeof header) {
        return false;
    }
    std::memcpy(header, head.data(), sizeof header);
    if (size != nullptr) {
        *size = read.size;
    }
    return true;
}

std::optional<std::array<std::uint8_t, 3>> UsGameId() {
    if (const std::uint8_t* rom = Port_RomDataOrNull(); rom != nullptr && Port_RomSize() > kRegionAt) {
        return std::array<std::uint8_t, 3>{rom[kGameIdAt], rom[kGameIdAt + 1], rom[kGameIdAt + 2]};
    }
    return sReferenceId;
}

} // namespace

namespace Port::Language {

LoadedLanguageRom& LoadedRom() {
    static LoadedLanguageRom loaded;
    return loaded;
}

void ResetRomsForTests() {
    LoadedRom() = LoadedLanguageRom{};
    Records() = BuiltInRecords();
    sReferenceId.reset();
}

} // namespace Port::Language

using Port::Language::LoadedRom;

std::string Lang_LoadLanguageRom(const std::string& path) {
    Port::Language::LoadedLanguageRom& loaded = LoadedRom();
    loaded.record = nullptr;
    std::vector<std::uint8_t>().swap(loaded.bytes);

    // Only a regular file of at most an image's size is read: a pipe would block, and a larger file
    // is no image of the game and is never held.
    std::vector<std::uint8_t> bytes;
    const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kImageSize, bytes);
    if (read.status == Kit::RegularFileStatus::TooLarge) {
        return "is not a ROM the port knows (" + read.Reason() + ")";
    }
    if (!read.Read()) {
        return "cannot be read";
    }
    if (bytes.empty()) {
        return "is empty";
    }
    const std::string digest = Port_Sha1(bytes.data(), bytes.size());
    for (const LanguageRomRecord& record : Records()) {
        if (!record.digest.empty() && record.digest == digest) {
            loaded.record = &record;
            loaded.bytes = std::move(bytes);
            std::fprintf(stderr, "[language] %s ROM %s: text from it\n", record.code.c_str(), path.c_str());
            return {};
        }
    }
    return "is not a ROM the port knows (SHA-1 " + digest + ")";
}

std::string Lang_IdentifyLanguageRomFile(const std::string& path) {
    // The digest takes only a regular file of at most an image's size, its size taken before a byte
    // is read: a pipe would block the launcher's frame, and a huge file hold a start for minutes.
    const std::string digest = Port_Sha1File(path);
    if (digest.size() != 40) {
        return {};
    }
    for (const LanguageRomRecord& record : Records()) {
        if (record.digest == digest) {
            return record.code;
        }
    }
    return {};
}

std::string Lang_LanguageRomCode(const std::string& path) {
    return Lang_IdentifyLanguageRomFile(path);
}

bool Lang_HasLanguageRom() {
    return LoadedRom().record != nullptr;
}

const LanguageRomRecord* Lang_FindRomRecord(const std::string& code) {
    for (const LanguageRomRecord& record : Records()) {
        if (record.code == code) {
            return &record;
        }
    }
    return nullptr;
}

const LanguageRomRecord* Lang_LoadedRomRecord() {
    return LoadedRom().record;
}

std::string Lang_RomHeaderLanguage(const std::string& path) {
    std::uint8_t header[64];
    std::uint64_t size = 0;
    if (!ReadHeader(path, header, &size) || size != kImageSize) {
        return {};
    }
    static constexpr std::uint8_t kBigEndian[4] = {0x80, 0x37, 0x12, 0x40};
    const auto us = UsGameId();
    if (std::memcmp(header, kBigEndian, 4) != 0 || !us || std::memcmp(header + kGameIdAt, us->data(), 3) != 0) {
        return {};
    }
    switch (header[kRegionAt]) {
    case 'D': return "de";
    case 'F': return "fr";
    case 'I': return "it";
    case 'J': return "jp";
    case 'S': return "es";
    default: return {};
    }
}

void Lang_AddRomCandidate(LanguageRomCandidates& candidates, const std::string& path) {
    if (std::string code = Lang_RomHeaderLanguage(path); !code.empty()) {
        candidates.emplace(std::move(code), path);
    }
}

LanguageRomList Lang_ListLanguageRoms(const std::string& romPath) {
    if (romPath.empty()) {
        return {};
    }
    if (std::uint8_t header[64]; ReadHeader(romPath, header)) {
        sReferenceId = std::array<std::uint8_t, 3>{header[kGameIdAt], header[kGameIdAt + 1], header[kGameIdAt + 2]};
    } else {
        sReferenceId.reset();
    }
    fs::path folder = fs::path(romPath).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    LanguageRomCandidates first;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        if (const std::string code = Lang_RomHeaderLanguage(path); !code.empty()) {
            // std::string compares its bytes as unsigned values.
            if (auto [at, added] = first.emplace(code, path); !added && path < at->second) {
                at->second = path;
            }
        }
    }
    LanguageRomList list;
    for (const char* code : {"en", "es", "jp", "de", "fr", "it"}) {
        if (const auto it = first.find(code); it != first.end()) {
            list.emplace_back(it->first, it->second);
        }
    }
    return list;
}

LanguageRomList Lang_FindLanguageRoms(const std::string& gameRomPath) {
    return Lang_ListLanguageRoms(gameRomPath);
}

namespace Port {

void SetLanguageRomDigestsForTests(const std::map<std::string, std::string>& digests) {
    for (LanguageRomRecord& record : Records()) {
        const auto it = digests.find(record.code);
        record.digest = it != digests.end() ? it->second : std::string();
    }
}

} // namespace Port
