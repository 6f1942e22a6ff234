// What the codec needs of the species and move tables to decode without loss and build monsters:
// the rows its formulas are known by, inverse index tables, and names that find themselves again.
#include "port/save_codec/Gen1Tables.h"

#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

using namespace velodra_save::zantrel;

// True for an empty text as well, so expecting false also refuses a missing name.
bool DigitsOnly(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST(Gen1Tables, HoldTheTellingRowsAndEntries) {
    EXPECT_EQ(SpeciesRows[151], (Gen1SpeciesRow{100, 100, 100, 100, 100, 24, 24, 45, 64, 1, 0, 0, 0, 3}));
    EXPECT_EQ(SpeciesRows[1][Gen1SpeciesColumn::kFirstStartingMove], 33);
    EXPECT_EQ(SpeciesRows[1][Gen1SpeciesColumn::kFirstStartingMove + 1], 45);
    EXPECT_EQ(SpeciesRows[1][Gen1SpeciesColumn::kGrowthGroup], 3);
    EXPECT_EQ(MoveRows[1], (Gen1MoveRow{0, 40, 0, 255, 35}));
    // Entry 0 of each table is an empty filler, which lets species and move numbers serve directly
    // as indexes.
    EXPECT_EQ(SpeciesRows[0], Gen1SpeciesRow{});
    EXPECT_EQ(MoveRows[0], Gen1MoveRow{});
    EXPECT_EQ(IndexToDex[1], 112);
    EXPECT_EQ(IndexToDex[2], 115);
    EXPECT_EQ(IndexToDex[3], 32);
    EXPECT_EQ(DexToIndex[1], 153);
    EXPECT_EQ(DexToIndex[2], 9);
    EXPECT_EQ(IndexToDex[0], 0);
    // The table reaches one entry past 190, the last index the next test walks through.
    EXPECT_EQ(IndexToDex[191], 0);
    EXPECT_EQ(DexToIndex[0], 0);
}

TEST(Gen1Tables, IndexTablesAreInverse) {
    int without = 0;
    for (std::size_t index = 1; index <= 190; ++index) {
        // Indexes without a species are counted and skipped, since they have no way back. 190 - 39
        // = 151, so with the inverse check each species has exactly one index.
        if (IndexToDex[index] == kGen1NoSpecies) {
            ++without;
            continue;
        }
        // These two must stop the test instead of only recording a failure, because the value is
        // used as an index of DexToIndex right after them.
        ASSERT_GE(IndexToDex[index], 1) << index;
        ASSERT_LE(IndexToDex[index], 151) << index;
        EXPECT_EQ(DexToIndex[IndexToDex[index]], index);
    }
    EXPECT_EQ(without, 39);
    for (std::size_t species = 1; species <= 151; ++species) {
        EXPECT_EQ(IndexToDex[DexToIndex[species]], species);
    }
}

TEST(Gen1Tables, RowsHoldUsableValues) {
    for (std::size_t species = 1; species <= 151; ++species) {
        const Gen1SpeciesRow& row = SpeciesRows[species];
        // Growth groups 1 and 2 do not occur among these species.
        EXPECT_TRUE(std::set<int>({0, 3, 4, 5}).count(row[Gen1SpeciesColumn::kGrowthGroup])) << species;
        EXPECT_TRUE(TypeName(row[Gen1SpeciesColumn::kType1]) && TypeName(row[Gen1SpeciesColumn::kType2]))
            << species;
        // Only the first starting move is required; the other slots may be 0 for no move.
        EXPECT_NE(row[Gen1SpeciesColumn::kFirstStartingMove], 0) << species;
        for (std::size_t slot = 0; slot < 4; ++slot) {
            EXPECT_LE(row[Gen1SpeciesColumn::kFirstStartingMove + slot], 165) << species;
        }
    }
    int named = 0;
    for (const std::string_view name : TypeNames) {
        named += name.empty() ? 0 : 1;
    }
    // Type numbers have gaps, and a gap is an empty name in the table.
    EXPECT_EQ(named, 15);
}

// A decoded species or move name must look itself up again, and a species name must fit the
// nickname field a built monster gets it as.
TEST(Gen1Tables, NamesFindThemselves) {
    EXPECT_TRUE(SpeciesNames[0].empty());
    EXPECT_TRUE(MoveNames[0].empty());
    std::set<std::string_view> species;
    std::map<std::string, int> keys;
    int signPairs = 0;
    for (std::size_t number = 1; number <= 151; ++number) {
        const std::string_view name = SpeciesNames[number];
        EXPECT_TRUE(species.insert(name).second) << name;
        EXPECT_FALSE(DigitsOnly(name)) << name;
        // Stripping and upper-casing must change nothing, so that text normalised in these ways
        // still equals the table entry.
        EXPECT_EQ(velodra_save::Strip(name), name);
        EXPECT_EQ(velodra_save::ToUpper(name), name);
        EXPECT_TRUE(velodra_save::LumoTextFits(name, 11)) << name;
        const std::string key = NameKey(name, true);
        EXPECT_FALSE(key.empty()) << name;
        // emplace keeps the older entry when the key exists, so keys[key] is still the number of
        // the earlier species. Such a clash is accepted only if the two names together contain
        // both the female and the male sign, that is, if the sign tells them apart.
        if (!keys.emplace(key, static_cast<int>(number)).second) {
            const std::string other(SpeciesNames[static_cast<std::size_t>(keys[key])]);
            const std::string both = other + std::string(name);
            EXPECT_TRUE(both.find("\u2640") != std::string::npos && both.find("\u2642") != std::string::npos)
                << other << " and " << name << " share a key";
            ++signPairs;
        }
    }
    // Without at least one such pair the exception above would never have been exercised.
    EXPECT_GE(signPairs, 1);
    std::set<std::string> moveKeys;
    for (std::size_t number = 1; number <= 165; ++number) {
        const std::string_view name = MoveNames[number];
        EXPECT_FALSE(DigitsOnly(name)) << name;
        EXPECT_EQ(velodra_save::ToUpper(name), name);
        const std::string key = NameKey(name, false);
        EXPECT_FALSE(key.empty()) << name;
        // Moves get no exception: two names with one key would make a decoded move name ambiguous.
        EXPECT_TRUE(moveKeys.insert(key).second) << name;
    }
}

} // namespace
