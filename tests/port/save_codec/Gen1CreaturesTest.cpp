/*
 * Checks the lookups that turn a document's species and move values into numbers, and the formulas
 * for stats, experience, levels and PP. Numbers that depend on the tables, such as a species of
 * some growth group or a move of some base PP, are searched for in those tables by small helpers.
 * Lookup cases are compared as text, so one table can expect a number in one row and an error
 * message in the next. Extreme 64-bit inputs show where a result is held to a limit instead of
 * overflowing.
 */
#include "port/save_codec/Gen1Creatures.h"

#include "CodecResults.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/Gen1Tables.h"
#include "port/save_codec/ModeLabels.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using json = velodra_save::Document;
using namespace velodra_save::zantrel;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// A lookup's number as text, or the codec's message.
template <typename Lookup>
std::string Outcome(Lookup&& lookup, const json& value) {
    // An exception of another type than Error is not caught here and fails the test, so a row can
    // expect only the codec's own messages.
    try {
        return std::to_string(lookup(value));
    } catch (const velodra_save::Error& error) {
        return error.what();
    }
}

// The first species of a growth group.
std::int64_t SpeciesOfGroup(int group) {
    // The search starts at 1 because row 0 also carries growth group 0 and would otherwise be
    // returned for that group.
    for (std::size_t species = 1; species <= 151; ++species) {
        if (SpeciesRows[species][Gen1SpeciesColumn::kGrowthGroup] == group) {
            return static_cast<std::int64_t>(species);
        }
    }
    // ADD_FAILURE records the failure but does not stop the test, so callers go on with 0.
    ADD_FAILURE() << "no species of growth group " << group;
    return 0;
}

// The first move whose base PP is `pp`.
std::int64_t MoveWithPp(int pp) {
    for (std::size_t move = 1; move <= 165; ++move) {
        if (MoveRows[move][Gen1MoveColumn::kBasePp] == pp) {
            return static_cast<std::int64_t>(move);
        }
    }
    ADD_FAILURE() << "no move with base PP " << pp;
    return 0;
}

// Two species names that differ only in the male and female signs, lower number first, and their key.
struct SignPair {
    int lower = 0;
    int higher = 0;
    std::string key;
};

// Goes through the pairs with a below b, so the first match has the lower number in front. The
// shared key drops the signs and therefore names two species at once, which the species test uses
// to see which one wins.
SignPair FindSignPair() {
    for (int a = 1; a <= 151; ++a) {
        for (int b = a + 1; b <= 151; ++b) {
            const std::string key = NameKey(SpeciesNames[static_cast<std::size_t>(a)], true);
            if (key == NameKey(SpeciesNames[static_cast<std::size_t>(b)], true)) {
                return {a, b, key};
            }
        }
    }
    ADD_FAILURE() << "no species pair shares a key";
    return {};
}

// The first species whose name holds one of `characters`.
int SpeciesWithAnyOf(std::string_view characters) {
    // find_first_of compares single bytes, so the characters asked for must be ASCII; one byte of
    // a longer UTF-8 sequence could match part of another character.
    for (int number = 1; number <= 151; ++number) {
        if (SpeciesNames[static_cast<std::size_t>(number)].find_first_of(characters) !=
            std::string_view::npos) {
            return number;
        }
    }
    ADD_FAILURE() << "no species name holds any of " << characters;
    return 0;
}

// Changes ASCII letters only. The bytes of a multi-byte UTF-8 character lie outside A to Z and
// pass through unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Numbers come back without a range check, so -1 stays -1, and wide ones keep their low 32 bits:
// 4294967297 is 2^32 + 1 and gives 1. Text made of digits counts as a number once blanks are
// trimmed, and other text is looked up as a name. For two names that share a key, the bare key
// gives the lower number, while the exact name with its sign still reaches the higher one.
TEST(SpeciesFromJson, NumbersNamesAndFailures) {
    const SignPair pair = FindSignPair();
    const std::string name25(SpeciesNames[25]);
    const int punctuated = SpeciesWithAnyOf(".'");
    const std::string punctuatedName(SpeciesNames[static_cast<std::size_t>(punctuated)]);
    // The accented E is folded for species: the first E of a name typed as é.
    const int withE = SpeciesWithAnyOf("E");
    std::string accented = Lower(SpeciesNames[static_cast<std::size_t>(withE)]);
    // Lower has turned the E that was searched for into an e, so find has a match. One byte is
    // replaced by the two bytes of the accented letter.
    accented.replace(accented.find('e'), 1, "\u00e9");
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {25, "25"},
        {"25", "25"},
        {" 25\t\n", "25"},
        {"0025", "25"},
        {true, "1"},
        {false, "0"},
        {-1, "-1"},
        {std::uint64_t{4294967297}, "1"}, // low 32 bits
        {"18446744073709551617", "1"},    // past 64 bits too
        {25.0, "unknown species '25.0'"}, // by its text
        {nullptr, "unknown species 'null'"},
        {"", "unknown species ''"},
        {"  ", "unknown species '  '"}, // quoted as received
        {"-5", "unknown species '-5'"}, // no digit string
        {json::array({1}), "unknown species '[1]'"},
        {json{{"a", 1}}, "unknown species '{\"a\":1}'"},
        {Lower(name25), "25"},
        {" " + name25 + " ", "25"},
        {NameKey(name25, true), "25"},
        {NameKey(punctuatedName, true), std::to_string(punctuated)},
        {Lower(punctuatedName), std::to_string(punctuated)},
        {accented, std::to_string(withE)},
        {pair.key, std::to_string(pair.lower)},
        {std::string(SpeciesNames[static_cast<std::size_t>(pair.lower)]), std::to_string(pair.lower)},
        {std::string(SpeciesNames[static_cast<std::size_t>(pair.higher)]), std::to_string(pair.higher)},
        {"NO SUCH ONE", "unknown species 'NO SUCH ONE'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(SpeciesFromJson, c.value), c.result) << c.value.dump();
    }
}

// Moves are looked up with the accent kept. An accented e therefore stays a letter of its own in
// the key and matches no move, while the same typing of a species name is accepted. Numbers are
// not held to the 165 moves: "200" gives 200.
TEST(MoveFromJson, KeysWithoutTheAccentFold) {
    const std::string move1(MoveNames[1]);
    std::string accented = Lower(move1);
    const std::size_t e = accented.find('e');
    // Must stop the test here, since replace throws when its position is npos.
    ASSERT_NE(e, std::string::npos) << move1;
    accented.replace(e, 1, "\u00e9");
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {7, "7"},
        {"200", "200"},
        {Lower(move1), "1"},
        {NameKey(move1, false), "1"},
        {"  " + move1, "1"},
        {accented, "unknown move '" + accented + "'"},
        {nullptr, "unknown move 'null'"},
        {"-5", "unknown move '-5'"},
        {"", "unknown move ''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome(MoveFromJson, c.value), c.result) << c.value.dump();
    }
    // Every move with a blank or hyphen is found without it and in lower case.
    for (int number = 1; number <= 165; ++number) {
        const std::string name(MoveNames[static_cast<std::size_t>(number)]);
        if (name.find_first_of(" -") != std::string::npos) {
            EXPECT_EQ(MoveFromJson(NameKey(name, false)), number) << name;
            EXPECT_EQ(MoveFromJson(Lower(name)), number) << name;
        }
    }
}

// Letters are raised to upper case and everything but letters and digits is dropped. The
// multiplication and division signs go too, although they sit among the Latin letters. The
// accented e is raised to its capital, but U+0142 keeps its lower case, so raising does not reach
// every letter that is kept.
TEST(NameKey, KeepsLettersAndDigitsOnly) {
    const struct {
        const char* text;
        bool foldE;
        const char* key;
    } cases[] = {
        {"Dr. Vané \u2640", true, "DRVANE"},
        {"Dr. Vané \u2640", false, "DRVAN\u00c9"},
        {"\u00c9t\u00e9", true, "ETE"},
        {"a\u00d7b\u00f7c 1-2", false, "ABC12"},
        {"\u0141\u0142\u024f\u0250", false, "\u0141\u0142\u024f"}, // Latin letters up to U+024F kept
        {"\u00bf?\u00c0", false, "\u00c0"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameKey(c.text, c.foldE), c.key) << c.text;
    }
}

// Lookups without an answer differ in form: TypeName, DexOfIndex and ModeLabel return something
// that tests false, while IndexOfDex returns 0. Gaps inside a range are tried as well as its ends,
// such as type code 6 and mode 9.
TEST(Gen1Lookups, TypesIndexesAndModes) {
    for (const std::int64_t code : {6, 9, 15, 19, 27, -1, 255}) {
        EXPECT_FALSE(TypeName(code)) << code;
    }
    for (const std::int64_t code : {0, 5, 7, 8, 20, 26}) {
        EXPECT_EQ(TypeName(code), TypeNames[static_cast<std::size_t>(code)]) << code;
    }
    EXPECT_EQ(DexOfIndex(1), 112);
    EXPECT_EQ(DexOfIndex(153), 1);
    for (const std::int64_t index : {0, 191, 192, 255, -1}) {
        EXPECT_FALSE(DexOfIndex(index)) << index;
    }
    // Walks the whole index table, since entries without a species are scattered among the valid
    // ones and must not come back as a number.
    for (std::size_t index = 1; index <= 190; ++index) {
        if (IndexToDex[index] == kGen1NoSpecies) {
            EXPECT_FALSE(DexOfIndex(static_cast<std::int64_t>(index))) << index;
        }
    }
    EXPECT_EQ(IndexOfDex(1), 153);
    EXPECT_EQ(IndexOfDex(2), 9);
    EXPECT_EQ(IndexOfDex(0), 0);
    EXPECT_EQ(IndexOfDex(152), 0);
    EXPECT_EQ(velodra_save::ModeLabel(0), "Free Battle");
    EXPECT_EQ(velodra_save::ModeLabel(8), "Vs. Psyvane");
    EXPECT_EQ(velodra_save::ModeLabel(10), "Event Battle");
    for (const std::int64_t mode : {9, 11, -1}) {
        EXPECT_FALSE(velodra_save::ModeLabel(mode)) << mode;
    }
}

TEST(StatFormula, RootByIntegerSearch) {
    // The root is the smallest number from 1 to 255 whose square is not below the input. 64516 is
    // 254 squared and gives 254, one more gives 255, and everything above 65025, which is 255
    // squared, stays at 255.
    const struct {
        std::int64_t statExp;
        std::int64_t root;
    } cases[] = {
        {kMin, 1}, {-5, 1}, {0, 1},       {1, 1},       {2, 2},       {4, 2},       {5, 3},
        {9, 3},    {10, 4}, {64516, 254}, {64517, 255}, {65025, 255}, {65535, 255}, {kMax, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatExpRoot(c.statExp), c.root) << c.statExp;
    }
}

// Every stat experience a record can hold, and a little past it, against the definition itself.
TEST(StatFormula, RootIsTheSmallestWhoseSquareReaches) {
    for (std::int64_t statExp = 0; statExp <= 66000; ++statExp) {
        std::int64_t root = 1;
        while (root < 255 && root * root < statExp) {
            ++root;
        }
        // ASSERT ends the test at the first mismatch, where EXPECT could report tens of thousands.
        ASSERT_EQ(StatExpRoot(statExp), root) << statExp;
    }
}

// There is no hp member because the HP DV is derived from the other four.
json Dvs(std::int64_t value) {
    return {{"atk", value}, {"def", value}, {"spd", value}, {"spc", value}};
}

json StatExp(std::int64_t value) {
    return {{"hp", value}, {"atk", value}, {"def", value}, {"spd", value}, {"spc", value}};
}

json Stats(std::int64_t hp, std::int64_t rest) {
    return {{"hp", hp}, {"atk", rest}, {"def", rest}, {"spd", rest}, {"spc", rest}};
}

TEST(StatFormula, CalcStats) {
    // Worked with a base of 100 in every stat: at level 50 with no DVs, 2 * 100 * 50 / 100 + 5 is
    // 105, and HP adds the level and 10 instead of 5, giving 160. At level 100 with DVs of 15, the
    // root 255 adds 255 / 4 = 63, so 230 + 63 + 5 is 298 and HP is 403. Results are capped at 999
    // but may go below zero.
    const struct {
        std::int64_t level;
        json dvs;
        std::int64_t statExp;
        json stats;
    } cases[] = {
        {100, Dvs(15), 65535, Stats(403, 298)},
        {50, Dvs(0), 0, Stats(160, 105)},
        // V / 100 rounds toward minus infinity: -230 / 100 is -3, not -2.
        {-1, Dvs(15), 0, Stats(6, 2)},
        {100, Dvs(1000), 0, Stats(310, 999)}, // the HP DV of even values is 0
        // Absurd values stay within 64 bits.
        {kMax, Dvs(kMax), 0, Stats(999, 999)},
        {kMax, Dvs(kMin), 0, Stats(999, kMin)}, // the HP DV of kMin is 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcStats(151, c.level, c.dvs, StatExp(c.statExp)), c.stats) << c.level << " " << c.dvs;
    }
    // The HP DV takes the lowest bit of each DV, with attack worth 8 and special worth 1, so these
    // two give 9. A DV given as text counts like a number, and -1 has its lowest bit set, so four
    // of them give 15.
    json mixed = Dvs(0);
    mixed["atk"] = 1;
    mixed["spc"] = "1";
    EXPECT_EQ(HpDv(mixed), 9);
    EXPECT_EQ(HpDv(Dvs(-1)), 15);
    for (const std::int64_t species : {0, 152, -1}) {
        EXPECT_THROW(
            {
                try {
                    // The inner handler checks the message and rethrows, so that EXPECT_THROW
                    // still sees the type.
                    CalcStats(species, 50, Dvs(0), StatExp(0));
                } catch (const velodra_save::Error& error) {
                    EXPECT_STREQ(error.what(), "'NoneType' object is not subscriptable");
                    throw;
                }
            },
            velodra_save::Error);
    }
    // A missing member is reported by its path, beginning with the argument it belongs to.
    json lacking = Dvs(0);
    lacking.erase("spc");
    using SaveCodecTest::Refusal;
    EXPECT_EQ(Refusal([&] { CalcStats(151, 50, lacking, StatExp(0)); }), "dvs/spc is missing");
    EXPECT_EQ(Refusal([&] { CalcStats(151, 50, Dvs(0), json::object()); }), "stat_exp/hp is missing");
    EXPECT_EQ(Refusal([&] { CalcStats(151, 50, json::array(), StatExp(0)); }),
              "dvs must be an object, not an array");
}

TEST(ExperienceFormula, GrowthGroupsWithFloorDivision) {
    // Group 3 follows 6n^3/5 - 15n^2 + 100n - 140 with the division rounded down: level 1 gives 1
    // - 15 + 100 - 140 = -54, and level 2 gives 9 - 60 + 200 - 140 = 9. Cubes of the extreme
    // 32-bit levels do not fit in 64 bits and are held to kMax and kMin.
    const struct {
        int group;
        std::int32_t level;
        std::int64_t exp;
    } cases[] = {
        {0, 1, 1},
        {0, 100, 1000000},
        {3, 1, -54},
        {3, 2, 9},
        {3, 100, 1059860},
        {4, 100, 800000},
        {4, -1, -1}, // -4/5 rounds down
        {5, 100, 1250000},
        {5, -1, -2}, // -5/4 rounds down
        {5, std::numeric_limits<std::int32_t>::max(), kMax},
        {0, std::numeric_limits<std::int32_t>::min(), kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpForLevel(SpeciesOfGroup(c.group), c.level), c.exp) << c.group << " " << c.level;
    }
    EXPECT_EQ(ExpForLevel(0, 10), 1000); // row 0: group 0
    EXPECT_THROW(ExpForLevel(152, 10), velodra_save::Error);
    EXPECT_THROW(ExpForLevel(-1, 10), velodra_save::Error);
}

TEST(ExperienceFormula, LevelFromExp) {
    for (const int group : {0, 3, 4, 5}) {
        const std::int64_t species = SpeciesOfGroup(group);
        // LevelFromExp reverses ExpForLevel: it gives the highest level from 1 to 100 whose
        // experience is reached. Each threshold is tried together with the value one below it,
        // where the level must still be the previous one.
        const struct {
            std::int64_t exp;
            int level;
        } cases[] = {
            {kMin, 1},
            {0, 1},
            {ExpForLevel(species, 2) - 1, 1},
            {ExpForLevel(species, 2), 2},
            {ExpForLevel(species, 50) - 1, 49},
            {ExpForLevel(species, 50), 50},
            {ExpForLevel(species, 100), 100},
            {kMax, 100},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(LevelFromExp(species, c.exp), c.level) << "group " << group << ", exp " << c.exp;
        }
    }
}

TEST(PpFormula, MaxPp) {
    const std::int64_t pp40 = MoveWithPp(40);
    // Each raise adds a fifth of the base PP, and the total is capped at 61, not the raise: base
    // 40 gives 40 + 2 * 8 = 56 with two raises, and 64 held to 61 with three. Negative raises
    // subtract, and a move number outside 1 to 165 gives 0.
    const struct {
        std::int64_t move;
        std::int64_t raises;
        std::int64_t pp;
    } cases[] = {
        {1, 0, 35},    {1, 3, 56},      {pp40, 3, 61}, {pp40, 2, 56}, {1, -1, 28},
        {1, kMax, 61}, {1, kMin, kMin}, {0, 3, 0},     {166, 3, 0},   {-1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaxPp(c.move, c.raises), c.pp) << c.move << " " << c.raises;
    }
}

} // namespace
