// The ROM addresses the port adds to the game's: cartridge DMA beyond the US image, and the game's
// asset table and character set moved to a loaded language image.

#include "LanguageDetail.h"

#include "port/language/Announcer.h"
#include "port/language/Translation.h"
#include "port/runtime/RomImage.h"

#include <algorithm>
#include <cstring>

using Port::Language::Be32;
using Port::Language::LoadedRom;
using Port::Language::PutBe32;

namespace {

constexpr std::uint64_t kLanguageRomBase = 0x4000000;
constexpr std::uint64_t kTextArchiveBase = 0x6000000;
constexpr std::uint64_t kAnnouncerSlot0 = 0x8000000;
constexpr std::uint64_t kAnnouncerSlot1 = 0xA000000;
constexpr std::uint64_t kAnnouncerEnd = 0xC000000;

// Copies what the data holds from the offset on; the rest of the request reads as zeros, so a
// served read never leaves stale bytes behind.
void Serve(const std::uint8_t* data, std::uint64_t size, std::uint64_t offset, void* destination,
           std::uint64_t length) {
    auto* out = static_cast<std::uint8_t*>(destination);
    const std::uint64_t n = offset < size ? std::min(length, size - offset) : 0;
    if (n != 0) {
        std::memcpy(out, data + offset, n);
    }
    if (length > n) {
        std::memset(out + n, 0, length - n);
    }
}

// The word at `at` of the bytes, false when it does not lie inside them.
bool WordAt(const std::uint8_t* bytes, std::uint64_t size, std::uint64_t at, std::uint32_t& word) {
    if (bytes == nullptr || at > size || size - at < 4) {
        return false;
    }
    word = Be32(bytes + at);
    return true;
}

} // namespace

extern "C" bool Lang_ReadExtraRom(uint64_t address, void* destination, uint64_t length) {
    if (destination == nullptr) {
        length = 0;
    }
    if (address >= kAnnouncerSlot0 && address < kAnnouncerEnd) {
        const int slot = address >= kAnnouncerSlot1 ? 1 : 0;
        const AnnouncerSlotBytes bytes = Lang_AnnouncerSlot(slot);
        Serve(bytes.data, bytes.size, address - (slot == 1 ? kAnnouncerSlot1 : kAnnouncerSlot0), destination, length);
        return true;
    }
    const std::vector<std::uint8_t>& archive = Lang_TextArchive();
    if (address >= kTextArchiveBase && !archive.empty()) {
        if (address - kTextArchiveBase >= archive.size()) {
            return false;
        }
        Serve(archive.data(), archive.size(), address - kTextArchiveBase, destination, length);
        return true;
    }
    const std::vector<std::uint8_t>& image = LoadedRom().bytes;
    if (address >= kLanguageRomBase && address < kTextArchiveBase && Lang_HasLanguageRom()) {
        if (address - kLanguageRomBase >= image.size()) {
            return false;
        }
        Serve(image.data(), image.size(), address - kLanguageRomBase, destination, length);
        return true;
    }
    return false;
}

extern "C" void Lang_PatchRomAssetTable(uint32_t* table, uint32_t count) {
    if (table == nullptr) {
        return;
    }
    if (count >= 3 && !Lang_TextArchive().empty()) {
        table[2] = static_cast<std::uint32_t>(kTextArchiveBase);
    }
    Port::Language::LoadedLanguageRom& loaded = LoadedRom();
    if (loaded.record == nullptr || count < 2) {
        return;
    }
    const LanguageRomRecord& record = *loaded.record;
    std::vector<std::uint8_t>& image = loaded.bytes;

    // Two entries of the Japanese image's archive 1 are read from the US image instead.
    std::uint32_t d = 0;
    if (record.code == "jp" && WordAt(image.data(), image.size(), record.assetTableOffset + 4ull, d)) {
        const std::uint32_t u = table[1];
        for (const std::uint32_t position : {0x7E0u, 0x1430u}) {
            std::uint32_t usOffset = 0;
            std::uint32_t usSize = 0;
            std::uint32_t unused = 0;
            const std::uint64_t at = static_cast<std::uint64_t>(d) + position;
            if (WordAt(Port_RomDataOrNull(), Port_RomSize(), static_cast<std::uint64_t>(u) + position, usOffset) &&
                WordAt(Port_RomDataOrNull(), Port_RomSize(), static_cast<std::uint64_t>(u) + position + 4, usSize) &&
                WordAt(image.data(), image.size(), at + 4, unused)) {
                PutBe32(image.data() + at, (u - d) + usOffset - static_cast<std::uint32_t>(kLanguageRomBase));
                PutBe32(image.data() + at + 4, usSize);
            }
        }
    }

    // The archives the language image brings; entry e is word e of its table.
    static constexpr std::uint32_t kMoved[] = {1, 2, 3, 8, 11, 13};
    for (const std::uint32_t entry : kMoved) {
        std::uint32_t word = 0;
        if (count > entry &&
            WordAt(image.data(), image.size(), static_cast<std::uint64_t>(record.assetTableOffset) + 4 * entry, word)) {
            table[entry] = word + static_cast<std::uint32_t>(kLanguageRomBase);
        }
    }
}

extern "C" uint32_t Lang_CharsetRomAddress(uint32_t index, uint32_t defaultAddress) {
    const LanguageRomRecord* record = Lang_LoadedRomRecord();
    if (record == nullptr || record->charsetStart == 0 || index > 2) {
        return defaultAddress;
    }
    const std::uint32_t starts[3] = {record->charsetStart, record->fontArchiveStart, record->fontArchiveEnd};
    return starts[index] + static_cast<std::uint32_t>(kLanguageRomBase);
}

extern "C" uint32_t Lang_GetTextRomAddress(uint32_t index, uint32_t defaultAddress) {
    return Lang_CharsetRomAddress(index, defaultAddress);
}

extern "C" bool Lang_RomHasOwnCharset(void) {
    const LanguageRomRecord* record = Lang_LoadedRomRecord();
    return record != nullptr && record->charsetStart != 0;
}
