// The alphabetical orders of the game's four name lists: taken from a language image, sorted from a
// translation's names, or the US ones, always starting again from the US block so that changes of
// language never pile up. Sections: the block; sort keys; sorting a pair; Lang_ApplyNameOrders.

#include "LanguageDetail.h"

#include "port/language/NameOrders.h"
#include "port/language/Translation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// --- The block --------------------------------------------------------------------------------

constexpr std::uint32_t kBlockAddress = 0x8009F87F;
constexpr std::size_t kBlockBytes = 2024;

// Offsets in the block; the name with id k of a pair is entry k - 1 of its text group.
struct NamePair {
    std::uint32_t orderAt;
    std::uint32_t rankAt;
    std::uint32_t count;
    std::uint32_t group;
};
constexpr NamePair kPairs[4] = {
    {0, 256, 253, 0},
    {512, 764, 251, 6},
    {1016, 1268, 250, 8},
    {1520, 1772, 250, 0},
};

// The block as the game's data first held it; every later rewrite starts from it.
std::vector<std::uint8_t> sUsBlock;

// Each byte on its own: the block spans several of the game's data symbols.
bool SaveUsBlock() {
    if (Lang_LiftGameData(kBlockAddress) == nullptr) {
        return false;
    }
    sUsBlock.assign(kBlockBytes, 0);
    for (std::size_t i = 0; i < kBlockBytes; ++i) {
        if (const auto* byte = static_cast<const std::uint8_t*>(Lang_LiftGameData(kBlockAddress + i))) {
            sUsBlock[i] = *byte;
        }
    }
    return true;
}

void WriteBack(const std::vector<std::uint8_t>& block) {
    for (const NamePair& pair : kPairs) {
        for (const std::uint32_t at : {pair.orderAt, pair.rankAt}) {
            for (std::uint32_t i = 0; i <= pair.count; ++i) {
                if (auto* byte = static_cast<std::uint8_t*>(Lang_LiftGameData(kBlockAddress + at + i))) {
                    *byte = block[at + i];
                }
            }
        }
    }
}

// The rank table is the order table's inverse over ids 1 to count.
bool IsOrder(const std::uint8_t* order, const std::uint8_t* rank, std::uint32_t count) {
    for (std::uint32_t id = 1; id <= count; ++id) {
        if (rank[id] < 1 || rank[id] > count || order[rank[id]] != id) {
            return false;
        }
    }
    return true;
}

// Takes the pairs of the language image that are orders; false when its block is not inside it.
bool TakeImageOrders(std::vector<std::uint8_t>& block) {
    const Port::Language::LoadedLanguageRom& loaded = Port::Language::LoadedRom();
    const LanguageRomRecord* record = loaded.record;
    const std::uint64_t size = loaded.bytes.size();
    if (record == nullptr || record->nameOrderOffset == 0 || record->nameOrderOffset + kBlockBytes > size) {
        return false;
    }
    for (int p = 0; p < 4; ++p) {
        const NamePair& pair = kPairs[p];
        std::uint64_t orderAt = std::uint64_t{record->nameOrderOffset} + pair.orderAt;
        std::uint64_t rankAt = std::uint64_t{record->nameOrderOffset} + pair.rankAt;
        // The Japanese image keeps its third pair elsewhere.
        if (p == 2 && record->nameOrder3OrderOffset != 0) {
            orderAt = record->nameOrder3OrderOffset;
            rankAt = record->nameOrder3RankOffset;
        }
        const std::uint8_t* image = loaded.bytes.data();
        if (orderAt + pair.count + 1 > size || rankAt + pair.count + 1 > size ||
            !IsOrder(image + orderAt, image + rankAt, pair.count)) {
            std::fprintf(stderr, "[language] the %s ROM's name order at 0x%llX is not one: the US one stays\n",
                         record->code.c_str(), static_cast<unsigned long long>(orderAt));
            continue;
        }
        std::memcpy(block.data() + pair.orderAt, image + orderAt, pair.count + 1);
        std::memcpy(block.data() + pair.rankAt, image + rankAt, pair.count + 1);
    }
    return true;
}

// --- Sort keys --------------------------------------------------------------------------------

constexpr char32_t kMale = 0x2642;
constexpr char32_t kFemale = 0x2640;
constexpr char32_t kProlonged = 0x30FC;

// The base capital of a Latin-1 letter from À on, by its capital (ÿ's place is ß's, which folds
// apart); × and ÷ have none: 0.
char32_t FoldLatin1(char32_t c) {
    static constexpr char kFolds[] = "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTY";
    return static_cast<unsigned char>(kFolds[(c >= 0xE0 ? c - 0x20 : c) - 0xC0]);
}

// A hiragana's plain kana and its mark: 1 small, 2 voiced, 3 semi-voiced, 0 none.
void SplitKana(char32_t kana, char32_t& plain, char32_t& mark) {
    static constexpr char16_t kSmall[] = u"ぁぃぅぇぉっゃゅょゎ";
    static constexpr char16_t kVoiced[] = u"がぎぐげござじずぜぞだぢづでどばびぶべぼ";
    static constexpr char16_t kSemiVoiced[] = u"ぱぴぷぺぽ";
    const auto in = [kana](std::u16string_view set) { return set.find(static_cast<char16_t>(kana)) != set.npos; };
    plain = kana;
    mark = 0;
    if (kana == U'ゕ' || kana == U'ゖ') {
        plain = kana == U'ゕ' ? U'か' : U'け';
        mark = 1;
    } else if (in(kSmall)) {
        plain = kana + 1;
        mark = 1;
    } else if (in(kVoiced)) {
        plain = kana - 1;
        mark = 2;
    } else if (in(kSemiVoiced)) {
        plain = kana - 2;
        mark = 3;
    } else if (kana == U'ゔ') {
        plain = U'う';
        mark = 2;
    }
}

// The name's code points, with the translation table's escapes as the values they give.
std::u32string CodePoints(std::string_view utf8) {
    std::u32string codePoints;
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (std::uint8_t byte = 0; Port::Language::EscapeAt(utf8, at, byte)) {
            codePoints.push_back(byte);
            at += 4;
        } else {
            codePoints.push_back(Port::Language::NextLenient(utf8, at));
        }
    }
    return codePoints;
}

std::u32string SortKey(const std::u32string& name, bool japanese) {
    std::u32string primary;
    std::u32string secondary;
    const auto both = [&](std::u32string_view units) {
        primary += units;
        secondary += units;
    };
    for (char32_t c : name) {
        if (c == '-' || (c >= 0x2010 && c <= 0x2015)) {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c -= 0x20;
        }
        if (c == 0xC6 || c == 0xE6) {
            both(U"AE");
        } else if (c == 0x152 || c == 0x153) {
            both(U"OE");
        } else if (c == 0xDF) {
            both(U"SS");
        } else if (c >= 0xC0 && c <= 0xFF && FoldLatin1(c) != 0) {
            primary.push_back(FoldLatin1(c));
            secondary.push_back(c >= 0xE0 ? c - 0x20 : c);
        } else if ((c >= 0x30A1 && c <= 0x30F6) || (c >= 0x3041 && c <= 0x3096)) {
            char32_t plain = 0;
            char32_t mark = 0;
            SplitKana(c >= 0x30A1 ? c - 0x60 : c, plain, mark);
            primary.push_back(plain);
            secondary.push_back(mark);
        } else if (c == kProlonged && !primary.empty() && Lang_KanaVowel(primary.back()) != 0) {
            primary.push_back(Lang_KanaVowel(primary.back()));
            secondary.push_back(kProlonged);
        } else if (japanese && (c == kMale || c == kFemale)) {
            primary.push_back(c == kMale ? kFemale : kMale);
            secondary.push_back(c);
        } else {
            both(std::u32string_view(&c, 1));
        }
    }
    primary.push_back(0);
    return primary + secondary;
}

// --- Sorting a pair ---------------------------------------------------------------------------

struct NameSortEntry {
    std::int32_t id;
    bool last;
    std::u32string key;
};

// A US name: Latin-1 with the game's two gender signs.
std::string UsNameAsUtf8(std::string_view bytes) {
    std::string utf8;
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        const std::uint32_t c = b == 0xA9 ? kMale : b == 0xBE ? kFemale : b;
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | c >> 6));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xE0 | c >> 12));
            utf8.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

} // namespace

namespace Port::Language {

void ResetNameOrdersForTests() {
    sUsBlock.clear();
}

} // namespace Port::Language

std::uint32_t Lang_KanaVowel(std::uint32_t kana) {
    static constexpr std::u16string_view kRows[] = {u"あかさたなはまやらわ", u"いきしちにひみり", u"うくすつぬふむゆる",
                                                    u"えけせてねへめれ", u"おこそとのほもよろを"};
    for (const std::u16string_view row : kRows) {
        if (kana <= 0xFFFF && row.find(static_cast<char16_t>(kana)) != row.npos) {
            return row.front();
        }
    }
    return 0;
}

std::u32string Lang_NameSortKey(std::string_view utf8, bool japanese) {
    return SortKey(CodePoints(utf8), japanese);
}

int Lang_NamePairCount(int pair) {
    return pair >= 0 && pair < 4 ? static_cast<int>(kPairs[pair].count) : 0;
}

void Lang_SortNamePair(int pair, std::uint8_t* order, std::uint8_t* rank) {
    if (pair < 0 || pair >= kSortedNamePairs || order == nullptr || rank == nullptr) {
        return;
    }
    const NamePair& names = kPairs[pair];
    const std::string& code = Lang_TextLanguageCode();
    const int language = Lang_TranslationIndex(code);
    const bool japanese = code == "jp";
    const std::vector<std::string> us = Port::Language::UsGroupStrings(names.group);

    std::vector<NameSortEntry> entries;
    entries.reserve(names.count);
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(names.count); ++id) {
        const std::uint32_t entry = static_cast<std::uint32_t>(id - 1);
        const std::string* translated = Lang_TranslatedName(language, names.group, entry);
        const std::u32string name =
            CodePoints(translated != nullptr ? *translated : entry < us.size() ? UsNameAsUtf8(us[entry]) : std::string());
        // The list's placeholder (id 252 of the first list) and names without text go to the end.
        entries.push_back({id, name.empty() || (pair == 0 && id == 252), SortKey(name, japanese)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const NameSortEntry& a, const NameSortEntry& b) {
        return a.last != b.last ? !a.last : a.key < b.key;
    });
    for (std::uint32_t j = 1; j <= names.count; ++j) {
        const NameSortEntry& e = entries[j - 1];
        order[j] = static_cast<std::uint8_t>(e.id);
        rank[e.id] = static_cast<std::uint8_t>(j);
    }
}

void Lang_ApplyNameOrders() {
    if (sUsBlock.empty() && !SaveUsBlock()) {
        return;
    }
    std::vector<std::uint8_t> block = sUsBlock;
    const char* source = "the US ROM";
    if (Lang_HasLanguageRom()) {
        if (TakeImageOrders(block)) {
            source = "the language ROM";
        }
    } else if (const std::string& code = Lang_TextLanguageCode();
               !code.empty() && Lang_TranslationIndex(code) >= 0 && Port::Language::NameStoreLoaded()) {
        source = "the AI translation's names";
        for (int p = 0; p < kSortedNamePairs; ++p) {
            Lang_SortNamePair(p, block.data() + kPairs[p].orderAt, block.data() + kPairs[p].rankAt);
        }
    }
    WriteBack(block);
    std::fprintf(stderr, "[language] name orders from %s\n", source);
}
