/*
 * Checks the codec for one 60-byte entry from both sides. A hand-made entry with a telling value
 * in each field is decoded, compared with the full JSON and encoded again; a table of JSON values
 * then shows the defaults and the refusals. The level computed from experience has its own tests
 * around the thresholds of the growth curves, and random entries close the file with a round trip
 * through text. Expected stats, types and names come from the lookup functions and tables, so
 * these tests show that the codec uses them, not that their contents are right.
 */
#include "port/save_codec/SaveMonEntry.h"

#include "CodecResults.h"
#include "Gen2TableSearch.h"
#include "port/save_codec/Gen2Lookups.h"
#include "port/save_codec/Gen2Tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;
using SaveCodecTest::Hex;
using SaveCodecTest::HexOf;
using SaveCodecTest::Result;

const SaveMonEntry& Codec() {
    return SaveMonEntry::Instance();
}

// Builds the type pair in the form _info has it, with null for a type the lookup gives no name
// for.
json TypesOf(int species) {
    const auto types = Gen2SpeciesTypes(species);
    const auto name = [](const auto& type) { return type ? json(std::string(*type)) : json(nullptr); };
    return json::array({name(types.first), name(types.second)});
}

// Every field of the entry holds a value of its own, the three unused bytes included.
Bytes TellingEntry() {
    // Numbers of several bytes are stored low byte first: 45230100 is 0x00012345, or 74565. A PP
    // byte keeps the raises in its top two bits and the points in the other six, so 0xCA is 3
    // raises and 10 points. In the DV bytes 3c a5, the second holds attack 10 and defence 5, the
    // first speed 3 and special 12.
    return Hex("19"       // species 25
               "11"       // held item
               "01fbfc00" // moves 1, 251, the unnamed 252 and an empty slot
               "efbe"     // trainer id
               "45230100" // 74565 experience
               "010000"
               "01ffff00003412" // stat experience 1, 256, 65535, 0, 0x1234
               "3ca5"           // DVs 10, 5, 3, 12
               "23ca4100"       // PP 35; 3 raises and 10; 1 raise and 1; none
               "46"
               "21"
               "87"
               "31" // happiness, level, flags, unused
               "12"
               "c102"
               "35"                       // zantrus, caught, unused
               "808182500000000000000000" // nickname "ABC"
               "5d500000000000000000"
               "00"   // the player as trainer
               "3b"); // unused
}

TEST(SaveMonEntry, DecodesEveryField) {
    const Bytes entry = TellingEntry();
    // Decode gets a bare pointer and no length, so a short entry has to stop the test before it is
    // read beyond its end.
    ASSERT_EQ(entry.size(), kSaveMonEntrySize);
    // No HP value is stored; hp_dv is put together from the lowest bits of attack, defence, speed
    // and special. For 10, 5, 3 and 12 these are 0, 1, 1, 0, which makes 6.
    const json dvs = {{"atk", 10}, {"def", 5}, {"spd", 3}, {"spc", 12}};
    const json statExp = {{"hp", 1}, {"atk", 256}, {"def", 65535}, {"spd", 0}, {"spc", 0x1234}};
    // The stored level byte says 33, yet _info reports the level that the experience gives, and
    // the stats follow that one.
    const int level = SaveMonLevelFromExp(25, 74565);
    const auto stats = Gen2Stats(25, level, dvs, statExp);
    // The unused bytes come back under their offsets in hex: 0x1F is 31, 0x23 is 35 and 0x3B is
    // 59. A move without a name stays a number, and an empty slot is null.
    const json expected = {
        {"species", Gen2SpeciesNames[25]},
        {"item", 0x11},
        {"moves", json::array({{{"move", Gen2MoveNames[1]}, {"pp", 35}, {"pp_up", 0}},
                               {{"move", Gen2MoveNames[251]}, {"pp", 10}, {"pp_up", 3}},
                               {{"move", 252}, {"pp", 1}, {"pp_up", 1}},
                               nullptr})},
        {"ot_id", 0xBEEF},
        {"exp", 74565},
        {"stat_exp", statExp},
        {"dvs", dvs},
        {"happiness", 70},
        {"level", 33},
        {"egg", true},
        {"own_trainer", true},
        {"_flag_bits", 0x84},
        {"_raw_001F", "fill:31*1"},
        {"zantrus", 0x12},
        {"caught", 0xC102},
        {"_raw_0023", "fill:35*1"},
        {"nickname", "ABC"},
        {"ot_name", "<PLAYER>"},
        {"_raw_003B", "fill:3b*1"},
        {"_info",
         {{"level_from_exp", level},
          {"hp_dv", 6},
          {"stats",
           {{"hp", stats[0]},
            {"atk", stats[1]},
            {"def", stats[2]},
            {"spd", stats[3]},
            {"sat", stats[4]},
            {"sdf", stats[5]}}},
          {"types", TypesOf(25)}}},
    };
    const json decoded = Codec().Decode(entry.data());
    EXPECT_EQ(decoded, expected);
    // The document still holds _info here, so this also shows that the derived values leave the
    // encoded bytes alone.
    EXPECT_EQ(HexOf(Codec().Encode(json::parse(decoded.dump()))), HexOf(entry));
}

TEST(SaveMonEntry, EncodesDefaultsAndRefusesWhatDoesNotFit) {
    // The move is looked up by its base PP, so the test does not depend on a particular move
    // number.
    const int move = SaveCodecTest::Gen2MoveWithBasePp(35);
    const std::string noName = "50" + std::string(22, '0');
    // The value is captured by copy because the inner lambda runs later, inside Result, when the
    // parameter is already gone.
    const auto encode = [](json value) { return [value] { return Codec().Encode(value); }; };
    struct Case {
        std::string name;
        json value;
        std::string expected;
    };
    // The limits follow the widths of the packed fields: 64 is the first value too big for six
    // bits of PP, 4 for two bits of raises and 16 for a four-bit DV. Whole bytes and words fail
    // with the other message, "argument out of range". Twelve letters would fill the 12-byte
    // nickname and leave no place for its end mark.
    const std::vector<Case> cases = {
        {"species only: level 2, empty names",
         {{"species", 25}},
         "19" + std::string(56, '0') + "02" + std::string(12, '0') + noName + "50" + std::string(20, '0')},
        {"species and moves by name, PP their maximum",
         {{"species", Gen2SpeciesNames[3]}, {"moves", {{{"move", Gen2MoveNames[move]}}, nullptr, move}}},
         ""},
        {"species 0 is kept", {{"species", 0}}, "00"},
        {"no species", json::object(), "species is missing"},
        {"no object", json::array(), "the value must be an object, not an array"},
        {"a move without its move",
         {{"species", 1}, {"moves", {nullptr, {{"pp", 1}}}}},
         "moves/1/move is missing"},
        {"moves by name", {{"species", 1}, {"moves", {{"a", 1}}}}, "moves must be an array, not an object"},
        {"a nickname of the wrong kind",
         {{"species", 1}, {"nickname", json::array()}},
         "nickname must be a string, not an array"},
        {"a spare byte of the wrong kind",
         {{"species", 1}, {"_raw_001F", 1}},
         "_raw_001F must be a string, not a number"},
        {"unknown species name", {{"species", "NO SUCH MON"}}, "unknown species"},
        {"species above a byte", {{"species", 256}}, "argument out of range"},
        {"unknown move", {{"species", 1}, {"moves", {{{"move", "NO SUCH MOVE"}}}}}, "unknown move"},
        {"PP above 63", {{"species", 1}, {"moves", {{{"move", 1}, {"pp", 64}}}}}, "int too big to convert"},
        {"four raises", {{"species", 1}, {"moves", {{{"move", 1}, {"pp_up", 4}}}}}, "int too big to convert"},
        {"a DV of 16", {{"species", 1}, {"dvs", {{"atk", 16}}}}, "int too big to convert"},
        {"a negative DV", {{"species", 1}, {"dvs", {{"spc", -1}}}}, "int too big to convert"},
        {"trainer id above a word", {{"species", 1}, {"ot_id", 65536}}, "argument out of range"},
        {"experience above 32 bits", {{"species", 1}, {"exp", 4294967296}}, "argument out of range"},
        {"caught above a word", {{"species", 1}, {"caught", 65536}}, "argument out of range"},
        {"a nickname of 12 letters",
         {{"species", 1}, {"nickname", "ABCDEFGHIJKL"}},
         "text 'ABCDEFGHIJKL' needs"},
    };
    for (const Case& c : cases) {
        const std::string result = Result(encode(c.value));
        // The bytes of this row depend on the move found at run time, so they are checked here and
        // not in the table. The row is recognised by the start of its name; renaming it means
        // changing this test as well.
        if (c.name.rfind("species and moves", 0) == 0) {
            const Bytes bytes = Codec().Encode(c.value);
            EXPECT_EQ(bytes[0], 3);
            EXPECT_EQ(bytes[2], move);
            EXPECT_EQ(bytes[4], move);
            // Slots 0 and 2 hold the move, once by name in an object and once as a bare number.
            // With no pp given, both get the maximum for zero raises.
            EXPECT_EQ(bytes[24], Gen2MaxPp(move, 0));
            EXPECT_EQ(bytes[26], Gen2MaxPp(move, 0));
            continue;
        }
        EXPECT_EQ(result.substr(0, c.expected.size()), c.expected) << c.name << ": " << result;
    }
}

// The game's own rule: the highest level 2..100 whose experience is reached on the growth curve.
TEST(SaveMonEntry, LevelFromExperienceFollowsTheGrowthCurves) {
    using SaveCodecTest::Gen2SpeciesOfGroup;
    struct Case {
        int group;
        std::int64_t exp;
        int level;
    };
    // Many rows stand on both sides of a threshold: in group 0, 37 cubed is 50653, so 50652 is
    // still level 36. Zero experience gives 2, the lowest level, and the largest 32-bit value
    // stays at 100.
    const std::vector<Case> cases = {
        {0, 0, 2},         {0, 999999, 99},  {0, 1000000, 100}, {0, 4294967295, 100}, {5, 1249999, 99},
        {5, 1250000, 100}, {4, 800000, 100}, {4, 799999, 99},   {3, 56, 2},           {3, 57, 3},
        {3, 0, 2},         {1, 0, 2},        {2, 0, 2},         {0, 50652, 36},       {0, 50653, 37},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveMonLevelFromExp(Gen2SpeciesOfGroup(c.group), c.exp), c.level)
            << "group " << c.group << ", experience " << c.exp;
    }
    // Every level of every curve is reached at exactly its experience.
    for (int group = 0; group < 6; ++group) {
        const int species = Gen2SpeciesOfGroup(group);
        // The loop starts at 3 because 2 is the floor: one point less than level 3 needs must give
        // 2, while one less than level 2 needs could not give 1.
        for (int level = 3; level <= 100; ++level) {
            const std::int64_t exp = Gen2ExpForLevel(species, level);
            ASSERT_EQ(SaveMonLevelFromExp(species, exp), level) << "group " << group;
            ASSERT_EQ(SaveMonLevelFromExp(species, exp - 1), level - 1) << "group " << group;
        }
    }
}

TEST(SaveMonEntry, RandomEntriesComeBackThroughJsonText) {
    constexpr std::uint64_t kSeed = 0x60'5A7E;
    std::mt19937_64 random(kSeed);
    // Arbitrary bytes bring species and moves without names, levels that disagree with the
    // experience and odd bytes in the names. Each must survive, as an entry has to be written back
    // unchanged.
    for (int round = 0; round < 2000; ++round) {
        Bytes entry(kSaveMonEntrySize);
        for (std::uint8_t& byte : entry) {
            byte = static_cast<std::uint8_t>(random());
        }
        const std::string text = Codec().Decode(entry.data()).dump();
        ASSERT_EQ(HexOf(Codec().Encode(json::parse(text))), HexOf(entry))
            << "round " << round << " of seed " << kSeed;
    }
}

} // namespace
