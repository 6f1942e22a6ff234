// Lookups over the second-generation tables and the stat and experience formulas. Sections:
//   number reads shared with the list codec
//   names and numbers
//   types, moves and items
//   machines and learnsets
//   stats and experience
#include "port/save_codec/Gen2Lookups.h"

#include "CodecDetail.h"
#include "Gen2Detail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen2Tables.h"
#include "port/save_codec/Values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <unordered_map>

namespace velodra_save::zantrel {

using json = velodra_save::Document;

namespace {

bool InRange(int number, int count) {
    return number >= 1 && number <= count;
}

using NameIndex = std::unordered_map<std::string_view, int>;

// Each name of a table with its first number, so that a whole save's names are found quickly.
NameIndex IndexOf(const std::array<std::string_view, 252>& names) {
    NameIndex index;
    for (int i = 1; i <= 251; ++i) {
        if (!names[i].empty()) {
            index.emplace(names[i], i);
        }
    }
    return index;
}

// The first number 1..251 a value names in the table, as Gen2SpeciesOf reads it.
int NumberOf(const json& value, const NameIndex& names);

// NumberOf of each name of the table as it is written there, worked out once: a whole save names
// hundreds of species and moves just so, and upper-casing each one costs more than the lookup.
NameReadings ReadingsOf(const std::array<std::string_view, 252>& table, const NameIndex& names) {
    std::vector<std::pair<std::string_view, std::int32_t>> readings;
    for (int i = 1; i <= 251; ++i) {
        if (!table[i].empty()) {
            readings.emplace_back(table[i], NumberOf(json(std::string(table[i])), names));
        }
    }
    return NameReadings(readings);
}

int NumberOf(const json& value, const NameIndex& names) {
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        return number >= 1 && number <= 251 ? static_cast<int>(number) : 0;
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        return number >= 1 && number <= 251 ? static_cast<int>(number) : 0;
    }
    if (value.is_string()) {
        const auto found = names.find(ToUpper(value.get_ref<const std::string&>()));
        return found == names.end() ? 0 : found->second;
    }
    return 0;
}

bool IsItem(int item) {
    if (item < 1 || item >= kGen2ItemCount) {
        return false;
    }
    const std::string_view name = Gen2ItemNames[item];
    return !name.empty() && name != Gen2NoItemName && name != "?";
}

// The smallest r >= 0 with r * r >= value, at most 255: exact, the floating-point root only a first
// guess that whole numbers correct.
std::int64_t StatExpRoot(std::int64_t value) {
    if (value <= 0) {
        return 0;
    }
    if (value > 254 * 254) {
        return 255;
    }
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root < value) {
        ++root;
    }
    while (root > 0 && (root - 1) * (root - 1) >= value) {
        --root;
    }
    return root;
}

} // namespace

// ---- number reads shared with the list codec ----

std::int64_t IntOrZero(const json& value) {
    try {
        return ToInt(value);
    } catch (const Error&) {
        return 0;
    }
}

std::int64_t IntMember(const json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) {
        ThrowWrongKind("an object", object);
    }
    const json* member = MemberPtr(object, key);
    return member ? IntOrZero(*member) : fallback;
}

std::int64_t ClampedMember(const json& object, const char* key, std::int64_t fallback, std::int64_t lo,
                           std::int64_t hi) {
    return std::clamp(IntMember(object, key, fallback), lo, hi);
}

// ---- names and numbers ----

int Gen2SpeciesCount() {
    return kGen2SpeciesCount;
}

std::string_view Gen2SpeciesName(int species) {
    return InRange(species, kGen2SpeciesCount) ? Gen2SpeciesNames[species] : std::string_view();
}

std::string_view Gen2MoveName(int move) {
    return InRange(move, kGen2MoveCount) ? Gen2MoveNames[move] : std::string_view();
}

namespace {

struct NameLookup {
    explicit NameLookup(const std::array<std::string_view, 252>& table)
        : index(IndexOf(table)), readings(ReadingsOf(table, index)) {}
    NameIndex index;
    NameReadings readings;
};

int LookUp(const json& value, const NameLookup& lookup) {
    if (value.is_string()) {
        if (const std::int32_t* reading = lookup.readings.Find(value.get_ref<const std::string&>())) {
            return *reading;
        }
    }
    return NumberOf(value, lookup.index);
}

} // namespace

int Gen2SpeciesOf(const json& value) {
    static const NameLookup* const lookup = new NameLookup(Gen2SpeciesNames);
    return LookUp(value, *lookup);
}

int Gen2MoveOf(const json& value) {
    static const NameLookup* const lookup = new NameLookup(Gen2MoveNames);
    return LookUp(value, *lookup);
}

// ---- types, moves and items ----

std::optional<std::string_view> Gen2TypeName(int type) {
    if (type < 0 || type >= kGen2TypeCount || Gen2TypeNames[type].empty()) {
        return std::nullopt;
    }
    return Gen2TypeNames[type];
}

std::optional<std::string_view> Gen2MoveTypeName(int move) {
    if (!InRange(move, kGen2MoveCount)) {
        return std::nullopt;
    }
    return Gen2TypeName(Gen2MoveTable[move][kGen2MoveType]);
}

int Gen2MovePower(int move) {
    return InRange(move, kGen2MoveCount) ? Gen2MoveTable[move][kGen2MovePower] : 0;
}

int Gen2MaxPp(int move, int raises) {
    const std::int64_t base = InRange(move, kGen2MoveCount) ? Gen2MoveTable[move][kGen2MoveBasePp] : 0;
    return static_cast<int>(std::min<std::int64_t>(61, base + std::int64_t{raises} * (base / 5)));
}

std::pair<std::optional<std::string_view>, std::optional<std::string_view>> Gen2SpeciesTypes(int species) {
    if (!InRange(species, kGen2SpeciesCount)) {
        return {};
    }
    const Gen2SpeciesRow& row = Gen2SpeciesTable[species];
    return {Gen2TypeName(row[kGen2Type1]), Gen2TypeName(row[kGen2Type2])};
}

std::string_view Gen2ItemName(int item) {
    return IsItem(item) ? Gen2ItemNames[item] : std::string_view();
}

bool Gen2ItemIsTmHm(int item) {
    return Gen2ItemPocket(item) == kGen2PocketTmHm;
}

int Gen2ItemPocket(int item) {
    return IsItem(item) ? Gen2ItemPockets[item] : -1;
}

// ---- machines and learnsets ----

std::string_view Gen2TmHmName(int slot) {
    // All 57 at once, on first use, so any thread may ask.
    static const std::array<std::string, kGen2TmHmCount> names = [] {
        std::array<std::string, kGen2TmHmCount> built;
        for (int i = 0; i < kGen2TmHmCount; ++i) {
            char label[8];
            std::snprintf(label, sizeof label, i < 50 ? "TM%02d" : "HM%02d", i < 50 ? i + 1 : i - 49);
            built[i] = std::string(label) + " " + std::string(Gen2MoveName(Gen2TmHmMoves[i]));
        }
        return built;
    }();
    return slot >= 0 && slot < kGen2TmHmCount ? std::string_view(names[slot]) : std::string_view();
}

std::array<int, 4> Gen2LevelUpMoves(int species, std::int64_t level) {
    std::array<int, 4> moves{};
    if (!InRange(species, kGen2SpeciesCount)) {
        return moves;
    }
    std::size_t known = 0;
    for (std::size_t at = Gen2Learnsets.offsets[species]; at < Gen2Learnsets.offsets[species + 1]; ++at) {
        const Gen2LearnsetPair pair = Gen2Learnsets.pairs[at];
        if (pair.level > level) {
            break;
        }
        if (std::find(moves.begin(), moves.begin() + known, pair.move) != moves.begin() + known) {
            continue;
        }
        if (known == moves.size()) {
            std::rotate(moves.begin(), moves.begin() + 1, moves.end());
            --known;
        }
        moves[known++] = pair.move;
    }
    return moves;
}

// ---- stats and experience ----

std::array<std::int64_t, 6> Gen2StatsOf(int species, std::int64_t level,
                                        const std::array<std::int64_t, 4>& dvs,
                                        const std::array<std::int64_t, 5>& statExp) {
    const Gen2SpeciesRow& row = Gen2SpeciesTable[InRange(species, kGen2SpeciesCount) ? species : 0];
    const std::int64_t hpDv = 8 * (dvs[0] & 1) + 4 * (dvs[1] & 1) + 2 * (dvs[2] & 1) + (dvs[3] & 1);
    const std::array<std::int64_t, 6> values = {hpDv, dvs[0], dvs[1], dvs[2], dvs[3], dvs[3]};
    constexpr std::array<std::size_t, 6> kStatExpOf = {0, 1, 2, 3, 4, 4};
    std::array<std::int64_t, 6> stats{};
    // A level and determinant values as a save holds them keep every product within 64 bits, where
    // the division is far cheaper; the wide form is for any other value a document may give.
    constexpr std::int64_t kNarrow = std::int64_t{1} << 24;
    const bool narrow = level >= 0 && level < kNarrow &&
                        std::all_of(values.begin(), values.end(),
                                    [](std::int64_t value) { return value > -kNarrow && value < kNarrow; });
    for (std::size_t k = 0; k < stats.size(); ++k) {
        const std::int64_t root = StatExpRoot(std::clamp<std::int64_t>(statExp[kStatExpOf[k]], 0, 65535));
        if (narrow) {
            const std::int64_t scaled = (std::int64_t{row[k]} + values[k]) * 2 + root / 4;
            stats[k] = std::min<std::int64_t>(scaled * level / 100 + (k == 0 ? level + 10 : 5), 999);
            continue;
        }
        // Wide enough that determinant values and levels of any size give the exact result.
        const __int128 scaled = (__int128{row[k]} + values[k]) * 2 + root / 4;
        const __int128 stat = scaled * level / 100 + (k == 0 ? __int128{level} + 10 : 5);
        stats[k] = static_cast<std::int64_t>(
            std::clamp<__int128>(stat, std::numeric_limits<std::int64_t>::min(), 999));
    }
    return stats;
}

std::array<std::int64_t, 6> Gen2Stats(int species, std::int64_t level, const json& dvs, const json& statExp) {
    std::array<std::int64_t, 4> dvValues{};
    for (std::size_t k = 0; k < kDvKeys.size(); ++k) {
        dvValues[k] = IntOrZero(GetOr(dvs, kDvKeys[k], 0));
    }
    std::array<std::int64_t, 5> statExpValues{};
    for (std::size_t k = 0; k < kStatExpKeys.size(); ++k) {
        statExpValues[k] = IntOrZero(GetOr(statExp, kStatExpKeys[k], 0));
    }
    return Gen2StatsOf(species, level, dvValues, statExpValues);
}

namespace {

std::int64_t ExpOfGroup(int group, std::int64_t level) {
    // Past 2^40 every group's result is beyond either limit, and n^3 still fits.
    const __int128 n = std::clamp<std::int64_t>(level, -(std::int64_t{1} << 40), std::int64_t{1} << 40);
    const __int128 cube = n * n * n;
    __int128 exp = 0;
    switch (group) {
    case 0:
        exp = cube;
        break;
    case 1:
        exp = 3 * cube / 4 + 10 * n * n - 30;
        break;
    case 2:
        exp = 3 * cube / 4 + 20 * n * n - 70;
        break;
    case 3:
        exp = 6 * cube / 5 - 15 * n * n + 100 * n - 140;
        break;
    case 4:
        exp = 4 * cube / 5;
        break;
    default:
        exp = 5 * cube / 4;
        break;
    }
    return static_cast<std::int64_t>(std::clamp<__int128>(exp, 0, 16777215));
}

// Groups 0 to 4 and every other group's experience at levels 0..100, worked out once: the level of
// each monster of a save is searched for in it.
constexpr int kExpFormulas = 6;
const std::array<std::array<std::int64_t, 101>, kExpFormulas>& ExpTable() {
    static const auto table = [] {
        std::array<std::array<std::int64_t, 101>, kExpFormulas> built{};
        for (int formula = 0; formula < kExpFormulas; ++formula) {
            for (std::int64_t level = 0; level <= 100; ++level) {
                built[static_cast<std::size_t>(formula)][static_cast<std::size_t>(level)] =
                    ExpOfGroup(formula, level);
            }
        }
        return built;
    }();
    return table;
}

} // namespace

std::int64_t Gen2ExpForLevel(int species, std::int64_t level) {
    if (level >= 0 && level <= 100) {
        return Gen2ExpByLevel(species)[static_cast<std::size_t>(level)];
    }
    return ExpOfGroup(Gen2SpeciesTable[InRange(species, kGen2SpeciesCount) ? species : 0][kGen2GrowthGroup],
                      level);
}

const std::array<std::int64_t, 101>& Gen2ExpByLevel(int species) {
    const int group = Gen2SpeciesTable[InRange(species, kGen2SpeciesCount) ? species : 0][kGen2GrowthGroup];
    const int formula = group >= 0 && group < kExpFormulas - 1 ? group : kExpFormulas - 1;
    return ExpTable()[static_cast<std::size_t>(formula)];
}

} // namespace velodra_save::zantrel
