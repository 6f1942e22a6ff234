// The table that turns text read from handheld cartridges into the game's characters. The game has
// three; the translations that draw with the port font get a fourth whose handheld characters the
// game's table lacks are numbered with byte values the game does not use, so that the port font can
// draw them.

#include "LanguageDetail.h"

#include "port/language/NameOrders.h"
#include "port/language/Translation.h"

#include <array>
#include <bitset>
#include <cstring>

namespace {

constexpr std::uint32_t kTablePointer = 0x80097680;
constexpr std::uint32_t kEnglishTable = 0x80097380;
constexpr std::uint32_t kFrenchGermanTable = 0x80097480;
constexpr std::uint32_t kOtherTable = 0x80097580;
constexpr std::uint8_t kNoCharacter = 0x80;

// Lives to the end: the game keeps a pointer to it.
std::array<std::uint8_t, 256> sBuiltTable;

std::uint8_t* BuildPortFontTable() {
    const auto* game = static_cast<const std::uint8_t*>(Lang_LiftGameData(kOtherTable));
    if (game == nullptr) {
        return nullptr;
    }
    std::memcpy(sBuiltTable.data(), game, sBuiltTable.size());
    std::bitset<256> used;
    for (const std::uint8_t value : sBuiltTable) {
        used.set(value);
    }
    unsigned next = 0x81;
    for (unsigned index = 1; index <= 111; ++index) {
        if (index > 77 && index < 96) {
            continue;
        }
        if (sBuiltTable[index] != kNoCharacter) {
            continue;
        }
        while (next <= 0xFF && used.test(next)) {
            ++next;
        }
        if (next > 0xFF) {
            break;
        }
        sBuiltTable[index] = static_cast<std::uint8_t>(next++);
    }
    return sBuiltTable.data();
}

} // namespace

namespace Port::Language {

void PointHandheldTableAt(void* table) {
    void* pointer = Lang_LiftGameData(kTablePointer);
    if (pointer != nullptr && table != nullptr) {
        // Lifted pointers are 64-bit host values.
        const auto value = reinterpret_cast<std::uintptr_t>(table);
        std::memcpy(pointer, &value, sizeof value);
    }
}

} // namespace Port::Language

void Lang_SelectHandheldCharTable() {
    const std::string& code = Lang_TextLanguageCode();
    void* table = nullptr;
    if (code.empty()) {
        table = Lang_LiftGameData(kEnglishTable);
    } else if (code == "fr" || code == "de") {
        table = Lang_LiftGameData(kFrenchGermanTable);
    } else if (code == "pt" || code == "jp" || code == "ko") {
        table = BuildPortFontTable();
    } else {
        table = Lang_LiftGameData(kOtherTable);
    }
    Port::Language::PointHandheldTableAt(table);
}
