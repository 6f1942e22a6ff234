// Lookups and formulas over the first-generation tables. Sections:
//   lookups by number or name
//   types and internal indexes
//   stats, experience, PP
#include "port/save_codec/Gen1Creatures.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/Values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace velodra_save::zantrel {

using json = velodra_save::Document;

namespace {

// Whole-number arithmetic wide enough that no formula below overflows for any 64-bit input it
// accepts; results are brought back into 64 bits at the end.
using Wide = __int128;

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

std::int64_t Saturate(Wide value) {
    return value > kInt64Max ? kInt64Max : value < kInt64Min ? kInt64Min : static_cast<std::int64_t>(value);
}

// Division toward minus infinity, as the formulas are written. The formulas' values are small
// almost always, and a 64-bit division costs a fraction of a wide one.
template <typename Number>
Number FloorDivOf(Number numerator, Number denominator) {
    Number quotient = numerator / denominator;
    if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) {
        --quotient;
    }
    return quotient;
}

Wide FloorDiv(Wide numerator, Wide denominator) {
    constexpr Wide kNarrow = Wide{1} << 62;
    if (numerator > -kNarrow && numerator < kNarrow && denominator > -kNarrow && denominator < kNarrow) {
        return FloorDivOf(static_cast<std::int64_t>(numerator), static_cast<std::int64_t>(denominator));
    }
    return FloorDivOf(numerator, denominator);
}

// ---- lookups by number or name ----

std::int32_t Low32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

bool AsciiDigitsOnly(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name table's lookups, made once: the upper-cased names and the matching keys, each mapped to the
// lowest number that has it.
struct NameLookup {
    std::unordered_map<std::string, std::int32_t> exact;
    std::unordered_map<std::string, std::int32_t> keys;
};

template <std::size_t N>
NameLookup MakeLookup(const std::array<std::string_view, N>& names, bool foldE) {
    NameLookup lookup;
    for (std::size_t number = 1; number < N; ++number) {
        // emplace keeps the first entry, so a shared key belongs to the lowest number.
        lookup.exact.emplace(ToUpper(names[number]), static_cast<std::int32_t>(number));
        lookup.keys.emplace(NameKey(names[number], foldE), static_cast<std::int32_t>(number));
    }
    return lookup;
}

const NameLookup& SpeciesLookup() {
    static const NameLookup lookup = MakeLookup(SpeciesNames, true);
    return lookup;
}

const NameLookup& MoveLookup() {
    static const NameLookup lookup = MakeLookup(MoveNames, false);
    return lookup;
}

// The steps both lookups share: a boolean or integer is its number, a stripped text of digits is
// read as one, and anything else is looked up by its upper-cased text through `find`.
template <typename Find>
std::int32_t LookUp(const json& value, std::string_view what, Find&& find) {
    if (value.is_boolean() || value.is_number_integer()) {
        return Low32(ToInt(value));
    }
    const std::string text = value.is_string() ? value.get_ref<const std::string&>()
                                               : value.dump(-1, ' ', false, json::error_handler_t::replace);
    const std::string upper = ToUpper(Strip(text));
    if (AsciiDigitsOnly(upper)) {
        // Digits alone cannot fail; a number past 64 bits keeps its low bits like any other.
        return Low32(ParseInt(upper, 10));
    }
    if (const std::optional<std::int32_t> number = find(upper)) {
        return *number;
    }
    throw Error("unknown " + std::string(what) + " '" + text + "'");
}

std::optional<std::int32_t> Find(const std::unordered_map<std::string, std::int32_t>& map,
                                 const std::string& key) {
    if (const auto found = map.find(key); found != map.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace

namespace {

std::int32_t SpeciesOfValue(const json& value) {
    return LookUp(value, "species", [](const std::string& upper) {
        const NameLookup& lookup = SpeciesLookup();
        if (const auto number = Find(lookup.exact, upper)) {
            return number;
        }
        return Find(lookup.keys, NameKey(upper, true));
    });
}

std::int32_t MoveOfValue(const json& value) {
    return LookUp(value, "move",
                  [](const std::string& upper) { return Find(MoveLookup().keys, NameKey(upper, false)); });
}

// The reading of each name of a table as it is written there, worked out once: a whole save names
// hundreds of species and moves just so, and upper-casing and folding each one costs more than the
// lookup.
template <std::size_t N>
NameReadings ReadingsOf(const std::array<std::string_view, N>& names, std::int32_t (*read)(const json&)) {
    std::vector<std::pair<std::string_view, std::int32_t>> readings;
    for (std::size_t number = 1; number < N; ++number) {
        try {
            readings.emplace_back(names[number], read(json(std::string(names[number]))));
        } catch (const Error&) {
            // A name that reads as nothing is looked up the long way, and fails there.
        }
    }
    return NameReadings(readings);
}

std::int32_t ReadingOr(const json& value, const NameReadings& readings, std::int32_t (*read)(const json&)) {
    if (value.is_string()) {
        if (const std::int32_t* reading = readings.Find(value.get_ref<const std::string&>())) {
            return *reading;
        }
    }
    return read(value);
}

} // namespace

std::int32_t SpeciesFromJson(const json& value) {
    static const NameReadings readings = ReadingsOf(SpeciesNames, SpeciesOfValue);
    return ReadingOr(value, readings, SpeciesOfValue);
}

std::int32_t MoveFromJson(const json& value) {
    static const NameReadings readings = ReadingsOf(MoveNames, MoveOfValue);
    return ReadingOr(value, readings, MoveOfValue);
}

std::string NameKey(std::string_view text, bool foldE) {
    const std::string upper = ToUpper(text);
    std::string key;
    key.reserve(upper.size());
    for (std::size_t at = 0; at < upper.size();) {
        std::uint32_t c = NextCodePoint(upper, at);
        if (foldE && (c == 0xC9 || c == 0xE9)) {
            c = 'E';
        }
        const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool latin = c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
        if (ascii || latin) {
            AppendUtf8(key, c);
        }
    }
    return key;
}

// ---- types and internal indexes ----

std::optional<std::string_view> TypeName(std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(kGen1TypeTableSize)) {
        return std::nullopt;
    }
    const std::string_view name = TypeNames[static_cast<std::size_t>(code)];
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

std::optional<int> DexOfIndex(std::int64_t index) {
    if (index < 1 || index > 190) {
        return std::nullopt;
    }
    const int species = IndexToDex[static_cast<std::size_t>(index)];
    if (species > kGen1SpeciesCount) {
        return std::nullopt;
    }
    return species;
}

int IndexOfDex(std::int64_t species) {
    if (species < 1 || species > kGen1SpeciesCount) {
        return 0;
    }
    return DexToIndex[static_cast<std::size_t>(species)];
}

// ---- stats, experience, PP ----

std::int64_t HpDv(const json& dvs) {
    return (ToInt(RequiredMember(dvs, "atk")) & 1) << 3 | (ToInt(RequiredMember(dvs, "def")) & 1) << 2 |
           (ToInt(RequiredMember(dvs, "spd")) & 1) << 1 | (ToInt(RequiredMember(dvs, "spc")) & 1);
}

std::int64_t StatExpRoot(std::int64_t statExp) {
    // The smallest r in 1..255 with r * r >= statExp; 255 when there is none. Each stat of every
    // monster decoded takes one, so the square root's estimate is mended instead of bisecting.
    constexpr std::int64_t kHighest = 255;
    if (statExp <= 1) {
        return 1;
    }
    if (statExp > kHighest * kHighest) {
        return kHighest;
    }
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(statExp)));
    while (root * root < statExp) {
        ++root;
    }
    while ((root - 1) * (root - 1) >= statExp) {
        --root;
    }
    return root;
}

StatValues CalcStatValues(std::int64_t species, std::int64_t level, const StatValues& dvs,
                          const StatValues& statExp) {
    if (species < 1 || species > kGen1SpeciesCount) {
        throw Error("'NoneType' object is not subscriptable");
    }
    const Gen1SpeciesRow& row = SpeciesRows[static_cast<std::size_t>(species)];
    StatValues stats{};
    for (std::size_t stat = 0; stat < StatNames.size(); ++stat) {
        const std::int64_t root = StatExpRoot(statExp[stat]);
        const Wide inner = (Wide{row[Gen1SpeciesColumn::kBaseHp + stat]} + dvs[stat]) * 2 + root / 4;
        const Wide bonus = stat == 0 ? Wide{level} + 10 : Wide{5};
        Wide product = 0;
        std::int64_t value = 999;
        if (!__builtin_mul_overflow(Wide{level}, inner, &product)) {
            value = Saturate(std::min<Wide>(FloorDiv(product, 100) + bonus, 999));
        } else if ((level < 0) != (inner < 0)) {
            // Only absurd determinant values get here: far below any stat, as far as 64 bits go.
            value = kInt64Min;
        }
        stats[stat] = value;
    }
    return stats;
}

json CalcStats(std::int64_t species, std::int64_t level, const json& dvs, const json& statExp) {
    if (species < 1 || species > kGen1SpeciesCount) {
        throw Error("'NoneType' object is not subscriptable");
    }
    StatValues values{};
    InField("dvs", [&] {
        for (std::size_t stat = 1; stat < StatNames.size(); ++stat) {
            values[stat] = ToInt(RequiredMember(dvs, StatNames[stat]));
        }
        values[0] = HpDv(dvs);
    });
    StatValues statExpValues{};
    InField("stat_exp", [&] {
        for (std::size_t stat = 0; stat < StatNames.size(); ++stat) {
            statExpValues[stat] = ToInt(RequiredMember(statExp, StatNames[stat]));
        }
    });
    const StatValues computed = CalcStatValues(species, level, values, statExpValues);
    json stats = json::object();
    for (std::size_t stat = 0; stat < StatNames.size(); ++stat) {
        stats.emplace(StatNames[stat], computed[stat]);
    }
    return stats;
}

namespace {

// The four formulas: group 0, group 3, group 4 and every other group.
constexpr std::array<int, 4> kFormulaGroups = {0, 3, 4, 5};

std::size_t FormulaOf(int group) {
    return group == 0 ? 0 : group == 3 ? 1 : group == 4 ? 2 : 3;
}

std::int64_t ExpOfGroup(int group, std::int32_t level) {
    // Six times the cube of a 32-bit level still fits the wide type.
    const Wide n = level;
    const Wide cube = n * n * n;
    switch (FormulaOf(group)) {
    case 0:
        return Saturate(cube);
    case 1:
        return Saturate(FloorDiv(6 * cube, 5) - 15 * n * n + 100 * n - 140);
    case 2:
        return Saturate(FloorDiv(4 * cube, 5));
    default:
        return Saturate(FloorDiv(5 * cube, 4));
    }
}

// Each formula's experience at levels 0..100, worked out once: a whole save asks for it hundreds
// of times.
const std::array<std::array<std::int64_t, 101>, 4>& ExpTable() {
    static const auto table = [] {
        std::array<std::array<std::int64_t, 101>, 4> built{};
        for (std::size_t formula = 0; formula < built.size(); ++formula) {
            for (std::int32_t level = 0; level <= 100; ++level) {
                built[formula][static_cast<std::size_t>(level)] = ExpOfGroup(kFormulaGroups[formula], level);
            }
        }
        return built;
    }();
    return table;
}

} // namespace

std::int64_t ExpForLevel(std::int64_t species, std::int32_t level) {
    if (species < 0 || species >= static_cast<std::int64_t>(kGen1SpeciesTableSize)) {
        throw Error("list index out of range");
    }
    const int group = SpeciesRows[static_cast<std::size_t>(species)][Gen1SpeciesColumn::kGrowthGroup];
    if (level >= 0 && level <= 100) {
        return ExpTable()[FormulaOf(group)][static_cast<std::size_t>(level)];
    }
    return ExpOfGroup(group, level);
}

int LevelFromExp(std::int64_t species, std::int64_t exp) {
    // ExpForLevel's failure for a species outside the table, before any level is looked at.
    (void)ExpForLevel(species, 1);
    const auto& levels = ExpTable()[FormulaOf(
        SpeciesRows[static_cast<std::size_t>(species)][Gen1SpeciesColumn::kGrowthGroup])];
    int level = 1;
    while (level < 100 && levels[static_cast<std::size_t>(level) + 1] <= exp) {
        ++level;
    }
    return level;
}

std::int64_t MaxPp(std::int64_t move, std::int64_t raises) {
    if (move < 1 || move > kGen1MoveCount) {
        return 0;
    }
    const Wide base = MoveRows[static_cast<std::size_t>(move)][Gen1MoveColumn::kBasePp];
    return Saturate(std::min<Wide>(base + Wide{raises} * (base / 5), 61));
}

} // namespace velodra_save::zantrel
