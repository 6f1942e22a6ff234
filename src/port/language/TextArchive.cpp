// The game's message archive rebuilt in a text language. Sections: the US archive; the translation
// table translation/en.csv; message tables; Lang_SetTextLanguage; the game's loaded copies.

#include "LanguageDetail.h"

#include "port/language/PortText.h"
#include "port/language/Translation.h"
#include "port/runtime/RomImage.h"
#include "port/save_codec/TextAssets.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

using Port::Language::Be32;
using Port::Language::PutBe32;

namespace {

// --- The US archive ---------------------------------------------------------------------------

constexpr std::uint64_t kArchiveOffset = 0x1D70000;
// FindUsArchive compares this count with the archive header and refuses the image on a mismatch.
// The stores, the slot sizes and the report bits are all dimensioned by it, so an archive with
// another number of groups cannot be used as it is.
constexpr std::uint32_t kGroups = 331;
// The header and the group entries.
constexpr std::uint32_t kHeaderBytes = 16 + 16 * kGroups;
constexpr std::size_t kLanguages = 7;
// A position here is the language number used throughout the file. Lang_BuildMessageTable picks
// the port font for numbers from 4 up, so pt, jp and ko must stay behind the first four. English
// has no entry and is handled as -1.
constexpr const char* kCodes[kLanguages] = {"es", "fr", "de", "it", "pt", "jp", "ko"};

// A view that owns nothing. The spans made in this file point into bytes held elsewhere, so they
// last only as long as those bytes.
struct Span {
    const std::uint8_t* data;
    std::uint64_t size;
};

// 17 becomes 32, and 32 stays 32.
std::uint64_t RoundUp16(std::uint64_t n) {
    return (n + 15) & ~std::uint64_t{15};
}

// A group entry takes 16 bytes after the 16-byte header and starts with two big-endian words,
// offset and size. The offset counts from the start of the archive. Nothing is returned if the
// group would reach past the end.
std::optional<Span> GroupOf(Span archive, std::uint32_t group) {
    if (group >= kGroups || archive.size < kHeaderBytes) {
        return std::nullopt;
    }
    const std::uint8_t* entry = archive.data + 16 + 16 * group;
    const std::uint32_t offset = Be32(entry);
    const std::uint32_t size = Be32(entry + 4);
    // The offset is tested first, so the subtraction cannot wrap. Adding offset and size as 32-bit
    // values instead could overflow and let a bad entry pass.
    if (offset > archive.size || size > archive.size - offset) {
        return std::nullopt;
    }
    return Span{archive.data + offset, size};
}

// A group of 3 bytes or less is raw bytes; a table's offsets must lie inside the group.
bool IsSoundTable(Span group) {
    if (group.size <= 3) {
        return true;
    }
    const std::uint32_t count = Be32(group.data);
    // Dividing the room avoids multiplying an unchecked count. A 20-byte group has room for (20 -
    // 4) / 4 = 4 offsets, so a count of 5 is refused before an offset is read.
    if (count > (group.size - 4) / 4) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // An offset equal to the size is refused too, so UsString has at least one byte to scan.
        if (Be32(group.data + 4 + 4 * i) >= group.size) {
            return false;
        }
    }
    return true;
}

// The image's offsets are checked before anything is read through them: an image that is not the
// release (PORT_ANY_ROM) must not send the rebuild outside its bytes.
std::optional<Span> FindUsArchive() {
    const std::uint8_t* rom = Port_RomDataOrNull();
    const std::uint64_t size = Port_RomSize();
    // The image must hold the complete header and all group entries, because the next checks read
    // them directly.
    if (rom == nullptr || size <= kArchiveOffset + kHeaderBytes - 1) {
        return std::nullopt;
    }
    // The span runs to the end of the image, so the group checks bound each group by the image and
    // not by the archive's own length.
    const Span archive{rom + kArchiveOffset, size - kArchiveOffset};
    if (Be32(archive.data + 12) != kGroups) {
        return std::nullopt;
    }
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        const std::optional<Span> group = GroupOf(archive, g);
        if (!group || !IsSoundTable(*group)) {
            return std::nullopt;
        }
    }
    return archive;
}

// Entry i's string up to its zero byte, or to the group's end.
std::string_view UsString(Span group, std::uint32_t i) {
    // There is no check here: the group must have passed IsSoundTable and i must be below its
    // count. The returned view points into the group's bytes.
    const std::uint32_t offset = Be32(group.data + 4 + 4 * i);
    const auto* start = reinterpret_cast<const char*>(group.data + offset);
    const auto* end = static_cast<const char*>(std::memchr(start, 0, group.size - offset));
    return {start, end != nullptr ? static_cast<std::size_t>(end - start) : group.size - offset};
}

// --- translation/en.csv -----------------------------------------------------------------------

using Groups = std::vector<std::vector<std::string>>;

// Texts are found as texts[language][group][entry]. The innermost vector reaches only to the
// highest entry that has a text, and an empty string in it means no translation, so readers must
// test both length and emptiness.
struct Stores {
    bool loaded = false;
    Groups texts[kLanguages];
    // The name lists (groups 0, 6 and 8) that their alphabetical orders are sorted from.
    Groups names[kLanguages];
    // Bytes reserved for each group, a multiple of 16, the same whatever language is chosen.
    std::vector<std::uint32_t> slotSizes;
};

Stores sStores;
// Empty until Lang_SetTextLanguage succeeds for the first time, which Lang_CopyTranslatedGroup
// uses as its sign that there is nothing to copy.
std::vector<std::uint8_t> sArchive;
std::string sCode;
// One bit per group keeps a repeated copy from printing the same message again. Slot sizes do not
// depend on the language, so one report covers later languages too.
std::bitset<kGroups> sTooLargeReported;

bool IsNameGroup(std::uint32_t group) {
    return group == 0 || group == 6 || group == 8;
}

// "T", the group in hexadecimal and the entry in decimal, as T14A_032.
bool ParseId(const std::string& id, std::uint32_t& group, std::uint32_t& entry) {
    unsigned g = 0;
    unsigned e = 0;
    int consumed = 0;
    // %n does not count as a conversion, so 2 means both numbers were read. T14A_032 gives group
    // 0x14A = 330, the last valid one, and entry 32. The value of consumed points at the character
    // after the entry's digits.
    if (std::sscanf(id.c_str(), "T%3x_%3u%n", &g, &e, &consumed) != 2) {
        return false;
    }
    // A signed number wraps round, and a fourth digit would put the text on another entry.
    if (g >= kGroups || e > 999 || std::isdigit(static_cast<unsigned char>(id.c_str()[consumed])) != 0) {
        return false;
    }
    group = g;
    entry = e;
    return true;
}

// Returns an empty string on success and the error text otherwise. The new stores are built in a
// local and moved over at the end, so a failing file leaves the old ones untouched.
std::string LoadTranslations(Span us) {
    std::string text;
    std::string source;
    if (!Port::ReadTextAsset("translation/en.csv", text, &source)) {
        return source + " not found";
    }
    PortTextRows rows = PortText_ParseCsv(text);
    text.clear();
    if (rows.empty()) {
        return "translation/en.csv is empty";
    }
    // Column 0 holds the ids, so 0 can stand for a language whose heading was not found. That is
    // why the search below starts at column 1.
    std::size_t columns[kLanguages] = {};
    for (std::size_t c = 1; c < rows[0].size(); ++c) {
        for (std::size_t l = 0; l < kLanguages; ++l) {
            if (rows[0][c] == kCodes[l]) {
                columns[l] = c;
            }
        }
    }
    // Every language must have its column, even when only one is going to be used, because the
    // slot sizes are measured over all of them.
    for (std::size_t l = 0; l < kLanguages; ++l) {
        if (columns[l] == 0) {
            return std::string("translation/en.csv has no ") + kCodes[l] + " column";
        }
    }

    Stores stores;
    for (std::size_t l = 0; l < kLanguages; ++l) {
        stores.texts[l].resize(kGroups);
        stores.names[l].resize(kGroups);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string>& row = rows[r];
        std::uint32_t group = 0;
        std::uint32_t entry = 0;
        if (row.empty() || !ParseId(row[0], group, entry)) {
            continue;
        }
        for (std::size_t l = 0; l < kLanguages; ++l) {
            // A short row counts as having empty cells. An empty cell stores nothing, so when an
            // id occurs twice the later row replaces only the languages it fills in.
            if (columns[l] >= row.size() || row[columns[l]].empty()) {
                continue;
            }
            std::vector<std::string>& texts = stores.texts[l][group];
            // Grows the list to reach this entry but never shrinks it, so rows may come in any
            // order. Skipped entries are left as empty strings.
            texts.resize(std::max<std::size_t>(texts.size(), entry + 1));
            if (IsNameGroup(group)) {
                std::vector<std::string>& names = stores.names[l][group];
                names.resize(std::max<std::size_t>(names.size(), entry + 1));
                // The name must be copied before the cell is moved into texts below, which would
                // leave nothing reliable to copy.
                names[entry] = row[columns[l]];
            }
            texts[entry] = std::move(row[columns[l]]);
        }
    }
    stores.loaded = true;
    // The stores must be in place, with loaded set, before the measuring starts:
    // Lang_BuildMessageTable reads its translations from sStores and would otherwise measure only
    // US text.
    sStores = std::move(stores);

    // Every group's slot holds its largest build, so a later change of language keeps the layout.
    sStores.slotSizes.assign(kGroups, 0);
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        // The US build (-1) is the starting size, then each language with texts for the group may
        // raise it. Builds of 100 and 130 bytes round up to 112 and 144, so the slot gets 144.
        // Measuring counts a character that needs the extended table as two bytes, whether or not
        // it is registered yet.
        std::uint64_t largest = RoundUp16(Lang_BuildMessageTable(us.data, us.size, g, -1, true).size());
        for (int l = 0; l < static_cast<int>(kLanguages); ++l) {
            if (!sStores.texts[l][g].empty()) {
                largest = std::max(largest, RoundUp16(Lang_BuildMessageTable(us.data, us.size, g, l, true).size()));
            }
        }
        sStores.slotSizes[g] = static_cast<std::uint32_t>(largest);
    }
    return {};
}

// Registers the characters past Latin-1 of the text; false when the table had no room for one.
bool RegisterAll(std::string_view text) {
    bool all = true;
    std::size_t at = 0;
    while (at < text.size()) {
        // Bytes below 0xC0 are ASCII or the inside of a UTF-8 sequence and cannot start a
        // character past Latin-1, so they are skipped without decoding.
        if (static_cast<std::uint8_t>(text[at]) < 0xC0) {
            ++at;
            continue;
        }
        // The call stands before && so that it still runs after an earlier failure.
        all = Port::Language::RegisterExtendedChar(Port::Language::NextLenient(text, at)) && all;
    }
    return all;
}

// The set drops repeats and sorts the characters, so the numbers they are later registered under
// do not depend on the order of the texts.
void CollectCodePoints(std::string_view text, std::set<std::uint32_t>& codePoints) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::uint32_t c = Port::Language::NextLenient(text, at); c > 0xFF) {
            codePoints.insert(c);
        }
    }
}

} // namespace

namespace Port::Language {

// Returns copies of the strings. The list is empty when there is no valid US archive, when the
// group is out of range, or when the group is too short to hold a table.
std::vector<std::string> UsGroupStrings(std::uint32_t group) {
    std::vector<std::string> strings;
    const std::optional<Span> us = FindUsArchive();
    const std::optional<Span> bytes = us ? GroupOf(*us, group) : std::nullopt;
    if (!bytes || bytes->size <= 3) {
        return strings;
    }
    const std::uint32_t count = Be32(bytes->data);
    // The count can be trusted for the reservation because FindUsArchive has run IsSoundTable over
    // every group.
    strings.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        strings.emplace_back(UsString(*bytes, i));
    }
    return strings;
}

bool NameStoreLoaded() {
    return sStores.loaded;
}

// The extended characters are not touched here; ResetExtendedCharsForTests clears those.
void ResetTranslationForTests() {
    sStores = Stores{};
    sArchive.clear();
    sCode.clear();
    sTooLargeReported.reset();
}

} // namespace Port::Language

// --- Message tables ---------------------------------------------------------------------------

std::vector<std::uint8_t> Lang_BuildMessageTable(const std::uint8_t* archive, std::uint64_t archiveSize,
                                                 std::uint32_t group, int language, bool measuring) {
    const std::optional<Span> bytes = GroupOf({archive, archiveSize}, group);
    if (!bytes) {
        return {};
    }
    if (bytes->size <= 3) {
        return {bytes->data, bytes->data + bytes->size};
    }
    // Callers may pass any archive, so the table is checked again here. The result is then empty,
    // the same as for a group that does not exist.
    if (!IsSoundTable(*bytes)) {
        return {};
    }
    const std::uint32_t count = Be32(bytes->data);
    // A language of -1, one out of range, or stores that are not loaded give a null pointer, and
    // every entry then keeps its US string.
    const std::vector<std::string>* translated =
        language >= 0 && language < static_cast<int>(kLanguages) && sStores.loaded ? &sStores.texts[language][group]
                                                                                    : nullptr;
    // Portuguese, Japanese and Korean draw with the port font.
    const bool portFont = language >= 4;
    // The count and the offset words come first and the strings are appended behind them. With two
    // entries the first string starts at 12; if it is "Hi", it fills 12 and 13, its zero byte is
    // at 14 and the second string starts at 15.
    std::vector<std::uint8_t> out(4 + 4 * static_cast<std::size_t>(count));
    std::memcpy(out.data(), bytes->data, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The current size is where the next string will begin, so this must come before the
        // insert. The data pointer is fetched anew each time because appending can move the
        // buffer.
        PutBe32(out.data() + 4 + 4 * i, static_cast<std::uint32_t>(out.size()));
        const std::string_view us = UsString(*bytes, i);
        // A translation of an empty US string is never used: the game may test it for emptiness.
        if (translated != nullptr && i < translated->size() && !(*translated)[i].empty() && !us.empty()) {
            const std::string encoded = Lang_EncodeText((*translated)[i], portFont, measuring);
            out.insert(out.end(), encoded.begin(), encoded.end());
        } else {
            out.insert(out.end(), us.begin(), us.end());
        }
        // The zero is written for every entry, even a US string that ended at its group's end
        // without one.
        out.push_back(0);
    }
    return out;
}

// --- Lang_SetTextLanguage ---------------------------------------------------------------------

int Lang_TranslationIndex(std::string_view code) {
    for (std::size_t l = 0; l < kLanguages; ++l) {
        if (code == kCodes[l]) {
            return static_cast<int>(l);
        }
    }
    // The empty code and "en" end up here as well as unknown codes; Lang_SetTextLanguage tells
    // them apart.
    return -1;
}

// Returns an empty string on success. Every failure returns before the character table is cleared,
// so the previous language stays in force with its archive and characters. After that point the
// order is fixed: characters are registered first, then the tables are encoded, because the
// encoder writes ? for an unregistered character that needs the table.
std::string Lang_SetTextLanguage(const std::string& code) {
    const std::optional<Span> us = FindUsArchive();
    if (!us) {
        return "the US text archive was not found";
    }
    const int language = Lang_TranslationIndex(code);
    if (language < 0 && !code.empty() && code != "en") {
        return "no AI translation for " + code;
    }
    // English needs the translations too, since the slot sizes come from them. Once loaded, the
    // table is not read again on a change of language.
    if (!sStores.loaded) {
        if (std::string error = LoadTranslations(*us); !error.empty()) {
            return error;
        }
    }

    // The options menu writes every language's name and label, whatever the text language.
    Port::Language::ClearExtendedChars();
    // These characters are registered ahead of the message texts, so they already have their
    // numbers if the table fills up later.
    bool roomForAll = true;
    for (const char* name : {"en", "es", "fr", "de", "it", "pt", "jp", "ko"}) {
        std::string id = "LANGUAGE_NATIVE_";
        for (const char* c = name; *c != '\0'; ++c) {
            id.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
        }
        roomForAll = RegisterAll(PortText_Get(id.c_str(), "en")) && roomForAll;
        roomForAll = RegisterAll(PortText_Get("OPTIONS_TEXT_LANGUAGE", name)) && roomForAll;
    }
    if (language >= 0) {
        std::set<std::uint32_t> codePoints;
        std::string portTexts;
        PortText_JoinColumn(code.c_str(), portTexts);
        CollectCodePoints(portTexts, codePoints);
        for (const std::vector<std::string>& group : sStores.texts[language]) {
            for (const std::string& text : group) {
                CollectCodePoints(text, codePoints);
            }
        }
        // If the table fills up, the characters with the highest code points are the ones left
        // out. The build still goes ahead.
        for (const std::uint32_t c : codePoints) {
            roomForAll = Port::Language::RegisterExtendedChar(c) && roomForAll;
        }
        if (!roomForAll) {
            // The 1920 printed here equals kMaxExtendedChars in TextEncoding.cpp, 15 * 128, and
            // has to be changed together with it.
            std::fprintf(stderr, "[language] %s: more than %d characters past Latin-1, the rest draw as ?\n",
                         code.c_str(), 1920);
        }
    }

    // Starting from the US header keeps the fields that are not rewritten below. The total size
    // and each entry's offset and size are replaced.
    std::vector<std::uint8_t> archive(us->data, us->data + kHeaderBytes);
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        archive.resize(RoundUp16(archive.size()));
        const std::size_t offset = archive.size();
        const std::vector<std::uint8_t> table = Lang_BuildMessageTable(us->data, us->size, g, language, false);
        archive.insert(archive.end(), table.begin(), table.end());
        // A real build never outgrows its measured slot.
        archive.resize(std::max<std::size_t>(archive.size(), offset + sStores.slotSizes[g]));
        PutBe32(archive.data() + 16 + 16 * g, static_cast<std::uint32_t>(offset));
        // The size recorded is the whole slot including its zero padding, not the table's own
        // length. Lang_CopyTranslatedGroup therefore also overwrites whatever a longer language
        // left behind the table.
        PutBe32(archive.data() + 20 + 16 * g, static_cast<std::uint32_t>(archive.size() - offset));
    }
    PutBe32(archive.data() + 8, static_cast<std::uint32_t>(archive.size()));
    // The archive is replaced only once it is complete. A reference from Lang_TextArchive stays
    // valid, but pointers into the old bytes do not.
    sArchive = std::move(archive);
    sCode = language >= 0 ? code : std::string();
    std::fprintf(stderr, "[language] text: %s, text archive 0x%zX bytes\n",
                 language >= 0 ? (code + " AI translation").c_str() : "English", sArchive.size());
    return {};
}

const std::string& Lang_TextLanguageCode() {
    return sCode;
}

const std::vector<std::uint8_t>& Lang_TextArchive() {
    return sArchive;
}

// Works for any language, not just the current one. The pointer leads into the stores, so it must
// not be kept past a reset. Null means there is no such name.
const std::string* Lang_TranslatedName(int language, std::uint32_t group, std::uint32_t entry) {
    if (language < 0 || language >= static_cast<int>(kLanguages) || !sStores.loaded || !IsNameGroup(group)) {
        return nullptr;
    }
    const std::vector<std::string>& names = sStores.names[language][group];
    return entry < names.size() && !names[entry].empty() ? &names[entry] : nullptr;
}

// The result is dropped, so a full table goes unnoticed here. The next successful
// Lang_SetTextLanguage clears these characters again.
void Lang_RegisterExtendedChars(std::string_view text) {
    RegisterAll(text);
}

// --- The game's loaded copies -----------------------------------------------------------------

extern "C" bool Lang_TextNeedsPortFont(void) {
    // These codes must match the languages for which Lang_BuildMessageTable encodes with the port
    // font, otherwise text and font would disagree.
    return !Lang_HasLanguageRom() && (sCode == "pt" || sCode == "jp" || sCode == "ko");
}

// Returns 1 when the table was overwritten and 0 when it was left as it was. The size is that of
// the game's block; a block exactly as big as the slot is accepted.
extern "C" int32_t Lang_CopyTranslatedGroup(uint32_t group, void* table, uint32_t size) {
    if (table == nullptr || group >= kGroups || sArchive.empty()) {
        return 0;
    }
    const std::uint8_t* entry = sArchive.data() + 16 + 16 * group;
    const std::uint32_t offset = Be32(entry);
    const std::uint32_t slot = Be32(entry + 4);
    // A group the game loaded from the US image (the start-up's build failed) has a smaller block.
    if (slot > size) {
        if (!sTooLargeReported.test(group)) {
            sTooLargeReported.set(group);
            std::fprintf(stderr, "[language] group %u: its text needs 0x%X bytes, the game's copy has 0x%X; it stays\n",
                         group, slot, size);
        }
        return 0;
    }
    std::memcpy(table, sArchive.data() + offset, slot);
    return 1;
}
