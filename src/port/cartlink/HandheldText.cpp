// Japanese and western handheld text. Romanisation reads kana code by code, keeping the syllable
// before so that small kana can change it (KI + small YA is KYA); the way back matches the longest
// syllable of one fixed table, whose order decides between equally long ones.
//
//   Western codes
//   Japanese codes: what each code reads as
//   Romanisation
//   Latin to kana
//   Name fields

#include "port/cartlink/HandheldText.h"

#include <algorithm>
#include <mutex>

namespace {

// Converts handheld names and text between the Japanese and western byte codes, with a Latin
// string as the middle step. Readers turn bytes into Latin until the end code or the given length,
// and writers turn Latin back into codes up to a given size. The two name functions chain a reader
// and a writer and pad the result with the end code. The only shared state is two lookup tables,
// one for each direction of kana, built on first use and only read afterwards. A code or character
// with no counterpart is dropped, not reported, so output can be shorter than input.
constexpr std::uint8_t kTextEnd = 0x50;
constexpr std::uint8_t kLineBreak = 0x4E;

bool IsVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// ---- Japanese codes: what each code reads as ----

enum class KanaRole : std::uint8_t { None, Syllable, SmallVowel, SmallY, SmallTsu, Mark };

// A default entry has role None and a null text, so the role must be checked before the text is
// read.
struct KanaCode {
    KanaRole role = KanaRole::None;
    const char* text = nullptr; // the syllable, the mark's Latin character, or the small kana's vowel
};

// JI and ZU each occur twice because two different kana share the reading. The way back can keep
// only one code for each, and it uses the earlier pair, 0x0B and 0x0C.
constexpr const char* kVoiced[15] = {"GA", "GI", "GU", "GE", "GO", "ZA", "JI", "ZU",
                                     "ZE", "ZO", "DA", "JI", "ZU", "DE", "DO"};
// HE and RI are absent from this run. Positions count as codes from 0x80, so inserting a name here
// would shift the reading of each code after it.
constexpr const char* kKatakana[44] = {"A",   "I",  "U",  "E",  "O",  "KA",  "KI",  "KU", "KE", "KO", "SA",
                                       "SHI", "SU", "SE", "SO", "TA", "CHI", "TSU", "TE", "TO", "NA", "NI",
                                       "NU",  "NE", "NO", "HA", "HI", "FU",  "HO",  "MA", "MI", "MU", "ME",
                                       "MO",  "YA", "YU", "YO", "RA", "RU",  "RE",  "RO", "WA", "WO", "N"};
constexpr const char* kHiragana[46] = {
    "A",   "I",   "U",  "E",  "O",  "KA", "KI", "KU", "KE", "KO", "SA", "SHI", "SU", "SE", "SO", "TA",
    "CHI", "TSU", "TE", "TO", "NA", "NI", "NU", "NE", "NO", "HA", "HI", "FU",  "HE", "HO", "MA", "MI",
    "MU",  "ME",  "MO", "YA", "YU", "YO", "RA", "RI", "RU", "RE", "RO", "WA",  "WO", "N"};
constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// One entry for each possible byte, so a lookup by code needs no range check.
struct KanaCodes {
    std::array<KanaCode, 256> codes{};

    void Run(std::uint8_t first, const char* const* syllables, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            codes[first + i] = {KanaRole::Syllable, syllables[i]};
        }
    }
    void Set(std::initializer_list<std::uint8_t> at, KanaRole role, const char* text) {
        for (std::uint8_t code : at) {
            codes[code] = {role, text};
        }
    }

    // The runs and single codes do not overlap, so their order is free. The four-entry runs lack
    // BE and PE, which exist only in the five-entry runs, at 0x3D and 0x47.
    KanaCodes() {
        constexpr const char* kBa4[4] = {"BA", "BI", "BU", "BO"};
        constexpr const char* kBa5[5] = {"BA", "BI", "BU", "BE", "BO"};
        constexpr const char* kPa4[4] = {"PA", "PI", "PU", "PO"};
        constexpr const char* kPa5[5] = {"PA", "PI", "PU", "PE", "PO"};
        Run(0x05, kVoiced, 15);
        Run(0x19, kBa4, 4);
        Run(0x26, kVoiced, 15);
        Run(0x3A, kBa5, 5);
        Run(0x40, kPa4, 4);
        Run(0x44, kPa5, 5);
        Run(0x80, kKatakana, 44);
        Run(0xB1, kHiragana, 46);
        Set({0x6E, 0xB0}, KanaRole::SmallVowel, "I");
        Set({0x6F, 0xEA}, KanaRole::SmallVowel, "U");
        Set({0x76, 0xE9}, KanaRole::SmallVowel, "A");
        Set({0x77, 0xEB}, KanaRole::SmallVowel, "E");
        Set({0x78, 0xF4}, KanaRole::SmallVowel, "O");
        Set({0xAC, 0xDF}, KanaRole::SmallTsu, "");
        Set({0xAD, 0xE0}, KanaRole::SmallY, "A");
        Set({0xAE, 0xE1}, KanaRole::SmallY, "U");
        Set({0xAF, 0xE2}, KanaRole::SmallY, "O");
        Set({0x7F}, KanaRole::Mark, " ");
        Set({0xE3}, KanaRole::Mark, "-");
        Set({0xE6}, KanaRole::Mark, "?");
        Set({0xE7}, KanaRole::Mark, "!");
        Set({0xE8, 0xF2}, KanaRole::Mark, ".");
        // This and the next mark have no plain Latin character, so control characters 1 and 2
        // carry them through the Latin string. port_CartlinkLatinToWestern turns them back into
        // 0xEF and 0xF5.
        Set({0xEF}, KanaRole::Mark, "\x01");
        Set({0xF5}, KanaRole::Mark, "\x02");
        // Ten digits from 0xF6 end exactly at 0xFF, the last entry of the array.
        for (int d = 0; d < 10; ++d) {
            codes[0xF6 + d] = {KanaRole::Mark, kDigits[d]};
        }
    }
};

// Built by the first call; the language makes that initialisation run once even when threads race
// for it.
const KanaCodes& Codes() {
    static const KanaCodes sCodes;
    return sCodes;
}

// ---- The syllable table ----

std::vector<KanaSyllable> MakeKanaTable() {
    // An entry is a spelling with one or two codes; a second code of 0 means the syllable needs
    // only one. The search keeps the first of equally long matches, so new entries at the end
    // cannot displace existing ones.
    std::vector<KanaSyllable> table;
    table.reserve(125);
    for (std::uint8_t i = 0; i < 44; ++i) {
        table.push_back({kKatakana[i], static_cast<std::uint8_t>(0x80 + i), 0});
    }
    const auto add = [&table](std::initializer_list<KanaSyllable> entries) {
        table.insert(table.end(), entries);
    };
    // The katakana run has no code for these two, so they take the codes at which the hiragana run
    // reads HE and RI: 0xB1 + 28 = 0xCD and 0xB1 + 39 = 0xD8.
    add({{"HE", 0xCD, 0}, {"RI", 0xD8, 0}});
    add({{"GA", 0x05, 0},
         {"GI", 0x06, 0},
         {"GU", 0x07, 0},
         {"GE", 0x08, 0},
         {"GO", 0x09, 0},
         {"ZA", 0x0A, 0},
         {"JI", 0x0B, 0},
         {"ZU", 0x0C, 0},
         {"ZE", 0x0D, 0},
         {"ZO", 0x0E, 0},
         {"DA", 0x0F, 0},
         {"DE", 0x12, 0},
         {"DO", 0x13, 0}});
    // BE and PE come from the five-entry runs, which is why their codes break the sequence.
    add({{"BA", 0x19, 0},
         {"BI", 0x1A, 0},
         {"BU", 0x1B, 0},
         {"BE", 0x3D, 0},
         {"BO", 0x1C, 0},
         {"PA", 0x40, 0},
         {"PI", 0x41, 0},
         {"PU", 0x42, 0},
         {"PE", 0x47, 0},
         {"PO", 0x43, 0}});
    struct Prefix {
        const char* latin;
        std::uint8_t code;
    };
    constexpr Prefix kPrefixes[13] = {{"KY", 0x86}, {"GY", 0x06}, {"NY", 0x95}, {"HY", 0x9A}, {"BY", 0x1A},
                                      {"PY", 0x41}, {"MY", 0x9E}, {"RY", 0xD8}, {"SH", 0x8B}, {"CH", 0x90},
                                      {"J", 0x0B},  {"SY", 0x8B}, {"TY", 0x90}};
    for (const Prefix& prefix : kPrefixes) {
        table.push_back({std::string(prefix.latin) + "A", prefix.code, 0xAD});
        table.push_back({std::string(prefix.latin) + "U", prefix.code, 0xAE});
        table.push_back({std::string(prefix.latin) + "O", prefix.code, 0xAF});
    }
    // The two-code entries add a small vowel to a full kana, as FA is FU (0x9B) with small A
    // (0xE9). Those with a second code of 0 are other spellings of a single kana: SI gives the
    // same code as SHI.
    add({{"FA", 0x9B, 0xE9},
         {"FI", 0x9B, 0xB0},
         {"FE", 0x9B, 0xEB},
         {"FO", 0x9B, 0xF4},
         {"TI", 0x92, 0xB0},
         {"DI", 0x12, 0xB0},
         {"VA", 0x82, 0xE9},
         {"WI", 0x82, 0xB0},
         {"WE", 0x82, 0xEB},
         {"SI", 0x8B, 0},
         {"TU", 0x91, 0},
         {"HU", 0x9B, 0},
         {"ZI", 0x0B, 0},
         {"YE", 0x83, 0},
         {"WU", 0x82, 0},
         {"YI", 0x81, 0},
         {"WO", 0xAA, 0}});
    return table;
}

} // namespace

// The reference stays valid for the whole run of the program, and pointers to entries do too,
// because the vector is not changed after the first call.
const std::vector<KanaSyllable>& port_CartlinkBuildKanaTable() {
    static std::once_flag sOnce;
    static std::vector<KanaSyllable> sTable;
    std::call_once(sOnce, [] { sTable = MakeKanaTable(); });
    return sTable;
}

// ---- Western codes ----

std::uint8_t port_CartlinkLatinToWestern(char c) {
    // A result of 0 means there is no code, and callers use it to skip the character. Only
    // capitals are matched, so lower-case letters give 0 as well.
    switch (c) {
    case '\x01':
        return 0xEF;
    case '\x02':
        return 0xF5;
    case ' ':
        return 0x7F;
    case '!':
        return 0xE7;
    case '&':
        return 0xE9;
    case '-':
        return 0xE3;
    case '.':
        return 0xE8;
    case '?':
        return 0xE6;
    default:
        break;
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(0xF6 + (c - '0'));
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::uint8_t>(0x80 + (c - 'A'));
    }
    return 0;
}

namespace {

// The Latin character of one western code, or 0 when it is skipped.
char WesternCharacter(std::uint8_t code) {
    // Both letter ranges give capitals, so 0xA0 reads as A and is written back as 0x80. The way
    // back does not restore which range a letter came from.
    if (code >= 0x80 && code <= 0x99) {
        return static_cast<char>('A' + (code - 0x80));
    }
    if (code >= 0xA0 && code <= 0xB9) {
        return static_cast<char>('A' + (code - 0xA0));
    }
    // No upper bound is needed: 0xFF, the highest byte, is '9'.
    if (code >= 0xF6) {
        return static_cast<char>('0' + (code - 0xF6));
    }
    switch (code) {
    case 0x7F:
        return ' ';
    case 0xE3:
        return '-';
    case 0xE6:
        return '?';
    case 0xE7:
        return '!';
    case 0xE8:
    case 0xF2:
        return '.';
    case 0xEF:
        return '\x01';
    case 0xF5:
        return '\x02';
    default:
        return 0;
    }
}

} // namespace

// A line break has no Latin character in WesternCharacter, so it vanishes here;
// port_CartlinkWesternTextToLatin is the variant that keeps it.
std::string port_CartlinkWesternToLatin(const std::uint8_t* bytes, std::size_t n) {
    std::string latin;
    for (std::size_t i = 0; i < n && bytes[i] != kTextEnd; ++i) {
        if (const char c = WesternCharacter(bytes[i])) {
            latin += c;
        }
    }
    return latin;
}

// The line break is tested before the character lookup, which would otherwise drop it.
std::string port_CartlinkWesternTextToLatin(const std::uint8_t* bytes, std::size_t n) {
    std::string latin;
    for (std::size_t i = 0; i < n && bytes[i] != kTextEnd; ++i) {
        if (bytes[i] == kLineBreak) {
            latin += '\n';
        } else if (const char c = WesternCharacter(bytes[i])) {
            latin += c;
        }
    }
    return latin;
}

// Writes at most n codes and returns how many. No end code is added, so a caller that needs one
// must leave room and write it after the returned count.
std::size_t port_CartlinkLatinTextToWestern(const std::string& text, std::uint8_t* out, std::size_t n) {
    std::size_t written = 0;
    for (const char c : text) {
        if (written >= n) {
            break;
        }
        const std::uint8_t code = c == '\n' ? kLineBreak : port_CartlinkLatinToWestern(c);
        // A skipped character takes no space, so the output has no gaps.
        if (code != 0) {
            out[written++] = code;
        }
    }
    return written;
}

// ---- Romanisation ----

std::string port_CartlinkRomanizeKana(const std::uint8_t* bytes, std::size_t n, int mode) {
    // Mode 1 is the shorter spelling, with SI, TI and TU for SHI, CHI and TSU; other modes use the
    // longer one. `previous` holds the last full syllable as spelled and is cleared once a small
    // kana, mark or line break has followed, so a syllable is altered at most once.
    const KanaCodes& codes = Codes();
    std::string out;
    std::string previous;
    bool smallTsu = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = bytes[i];
        if (c == kTextEnd) {
            break;
        }
        if (c == kLineBreak) {
            out += '\n';
            previous.clear();
            smallTsu = false;
            continue;
        }
        const KanaCode& code = codes.codes[c];
        switch (code.role) {
        case KanaRole::Syllable: {
            std::string syllable = code.text;
            if (mode == 1) {
                if (syllable == "SHI") {
                    syllable = "SI";
                } else if (syllable == "CHI") {
                    syllable = "TI";
                } else if (syllable == "TSU") {
                    syllable = "TU";
                }
            }
            // A small TSU doubles the first consonant of the next syllable: KI, small TSU, TE
            // gives KITTE. Before CH the added letter is T, giving TCHI, which
            // port_CartlinkLatinToKana recognises. Before a vowel nothing is added.
            if (smallTsu && !IsVowel(syllable[0])) {
                out += syllable.compare(0, 2, "CH") == 0 ? 'T' : syllable[0];
            }
            out += syllable;
            previous = syllable;
            smallTsu = false;
            break;
        }
        case KanaRole::SmallVowel:
            // The small vowel replaces the vowel of a consonant syllable: FU with small A gives
            // FA. A lone vowel has size 1 and is kept, so U with small A gives UA.
            if (previous.size() >= 2 && !out.empty() && IsVowel(out.back())) {
                out.back() = code.text[0];
            } else {
                out += code.text;
            }
            previous.clear();
            break;
        case KanaRole::SmallY:
            if (previous.size() >= 2 && previous.back() == 'I') {
                out.pop_back();
                if (previous == "JI" || previous == "SHI" || previous == "CHI") {
                    out += code.text;
                } else {
                    out += 'Y';
                    out += code.text;
                }
            } else {
                out += 'Y';
                out += code.text;
            }
            previous.clear();
            break;
        case KanaRole::SmallTsu:
            // Nothing is written yet, because the doubled letter depends on the syllable that
            // follows.
            smallTsu = true;
            break;
        case KanaRole::Mark:
            out += code.text;
            previous.clear();
            break;
        case KanaRole::None:
            break;
        }
    }
    return out;
}

std::string port_CartlinkRomanizeText(const std::uint8_t* bytes, std::size_t n) {
    return port_CartlinkRomanizeKana(bytes, n, 0);
}

// ---- Latin to kana ----

namespace {

// The marks and digits of Latin text have the same codes in the Japanese set as in the western one.
std::uint8_t FixedKana(char c) {
    if (c == '\n') {
        return kLineBreak;
    }
    // Letters must go through the syllable search, since their western codes are kana in the
    // Japanese set. '&' is held back too: its western code 0xE9 is the small A here.
    if ((c >= 'A' && c <= 'Z') || c == '&') {
        return 0;
    }
    return port_CartlinkLatinToWestern(c);
}

} // namespace

// Returns at most n codes, without an end code. The tests run from most to least specific: fixed
// characters, doubled consonants, a standalone N, the table, then a single leftover consonant.
// Each pass consumes at least one character, so the loop ends for any text.
std::vector<std::uint8_t> port_CartlinkLatinToKana(const std::string& text, std::size_t n) {
    const std::vector<KanaSyllable>& table = port_CartlinkBuildKanaTable();
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < n) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (const std::uint8_t fixed = FixedKana(c)) {
            out.push_back(fixed);
            ++i;
            continue;
        }
        // N is excluded because a double N is not a small TSU: ONNA is O, N, NA. T before C counts
        // as doubling, so MATCHA becomes MA, small TSU, CHA.
        if (!IsVowel(c) && c != 'N' && (next == c || (c == 'T' && next == 'C'))) {
            out.push_back(0xAC); // small TSU doubles the consonant after it
            ++i;
            continue;
        }
        // N before a vowel or Y may begin a syllable such as NA or NYA and is left to the table.
        // Elsewhere, and at the end of the text, it is the kana N, as in KANTO.
        if (c == 'N' && !IsVowel(next) && next != 'Y') {
            out.push_back(0xAB);
            ++i;
            continue;
        }
        const KanaSyllable* best = nullptr;
        for (const KanaSyllable& syllable : table) {
            // The strict comparison makes the earlier entry win a tie. Near the end of the text
            // compare() sees only the characters left, so a longer syllable cannot match by
            // accident.
            if ((best == nullptr || syllable.latin.size() > best->latin.size()) &&
                text.compare(i, syllable.latin.size(), syllable.latin) == 0) {
                best = &syllable;
            }
        }
        if (best != nullptr) {
            out.push_back(best->first);
            i += best->latin.size();
            // With one place left, a two-code syllable keeps only its first code: KYA as the last
            // entry becomes KI.
            if (best->second != 0 && out.size() < n) {
                out.push_back(best->second);
            }
            continue;
        }
        // A consonant with no syllable of its own reads as that consonant with U (O after D and T).
        char letter = c;
        if (letter == 'C' || letter == 'Q' || letter == 'X') {
            letter = 'K';
        } else if (letter == 'L') {
            letter = 'R';
        } else if (letter == 'V') {
            letter = 'B';
        }
        // Only this letter is consumed, and the next is handled by itself: BLUE becomes BU, RU, U,
        // E. D and T take O because DU is not in the table and TU gives the code of TSU.
        const std::string spelled{letter, letter == 'D' || letter == 'T' ? 'O' : 'U'};
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&spelled](const KanaSyllable& s) { return s.latin == spelled; });
        // A character that forms no table entry with its added vowel leaves nothing behind, but is
        // still stepped over.
        if (found != table.end()) {
            out.push_back(found->first);
        }
        ++i;
    }
    return out;
}

// ---- Name fields ----

std::array<std::uint8_t, 11> port_CartlinkRomanizeName(const std::uint8_t* name, int limit,
                                                       std::size_t length) {
    // The clamp to 10 leaves the last of the 11 bytes as the end code, and the minimum of 1 keeps
    // letters - 1 from wrapping below zero.
    const std::size_t letters = static_cast<std::size_t>(std::clamp(limit, 1, 10));
    std::string latin = port_CartlinkRomanizeKana(name, length, 0);
    // Shortening goes in steps. With a limit of 5, TSU CHI NO is TSUCHINO, then TUTINO in mode 1,
    // and since that is still 6 letters it is cut to TUTI with a dot. A limit of 6 would keep
    // TUTINO.
    if (latin.size() > letters) {
        latin = port_CartlinkRomanizeKana(name, length, 1);
    }
    if (latin.size() > letters) {
        latin.resize(letters - 1);
        latin += '.';
    }
    std::array<std::uint8_t, 11> field;
    field.fill(kTextEnd);
    std::size_t at = 0;
    for (const char c : latin) {
        if (const std::uint8_t code = port_CartlinkLatinToWestern(c)) {
            field[at++] = code;
        }
    }
    return field;
}

// Reads up to 11 bytes of the field, stopping at the end code. The limit of 5 codes leaves the
// sixth byte as the end code, even when one letter expands to a whole kana.
std::array<std::uint8_t, 6> port_CartlinkWesternNameToKana(const std::uint8_t* field) {
    const std::vector<std::uint8_t> codes =
        port_CartlinkLatinToKana(port_CartlinkWesternToLatin(field, 11), 5);
    std::array<std::uint8_t, 6> name;
    name.fill(kTextEnd);
    std::copy(codes.begin(), codes.end(), name.begin());
    return name;
}
