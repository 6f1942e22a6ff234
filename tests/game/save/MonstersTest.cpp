// Monster records: the growth curves and both level searches, the stat formula with its DVs and
// stat experience, the rebuild of a record, and the conversion between the stored and the game
// form with the handheld character set.

#include "CreatureFixture.h"

#include "../GameFixtures.h"

#include "game/core/Application.h"
#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Species n + 1 grows on curve n (species 7 holds a growth byte of 6); species 8 has the largest
// base stats; moves 1 and 2 have base PP 40 and 10.
class Monsters : public ::testing::Test {
  protected:
    Monsters() {
        // Curves 0 to 6 go to species 1 to 7. They share six different base stats, HP 10 and
        // attack 20 among them, so a calculation that reads the wrong stat gives a different
        // number.
        for (std::uint8_t curve = 0; curve <= 6; ++curve) {
            mData.Species(curve + 1, {0, {10, 20, 30, 40, 50, 60}, 0, 0, 0, {}, curve, 0, {}});
        }
        mData.Species(8, {0, {255, 255, 255, 255, 255, 255}, 0, 0, 0, {}, 0, 0, {}});
        mData.Move(1, {0, 0, 0, 0, 40, 0});
        mData.Move(2, {0, 0, 0, 0, 10, 0});
        mData.Lift();
    }

    TranslationDrops mDrops;
    CreatureData mData;
};

TEST_F(Monsters, GrowthCurvesInUnsignedIntegers) {
    struct Case {
        int species, level;
        std::uint32_t experience;
    };
    // The sums are spelled out term by term. Species 4 at level 2 is 6 * 8 / 5 = 9 after rounding
    // down, then 9 - 60 + 200 - 140 = 9: a partial sum below zero wraps in unsigned arithmetic,
    // and the total still comes out right.
    const Case cases[] = {
        {1, 100, 1000000}, {2, 100, 750000 + 100000 - 30}, {3, 100, 750000 + 200000 - 70},
        {4, 2, 9},         {4, 100, 1200000 - 150000 + 10000 - 140},
        {5, 100, 800000},  {6, 100, 1250000}, {5, 3, 21}, // 4 * 27 / 5, rounded down
        {2, 2, 6 + 40 - 30},
        {7, 50, 125000},   // a growth byte above 5 is curve 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mon_ExpForLevel(c.species, c.level), c.experience) << c.species << " at " << c.level;
    }
}

TEST_F(Monsters, LevelFromExperienceRunsFromTwoToOneHundred) {
    for (int species = 1; species <= 7; ++species) {
        SCOPED_TRACE(species);
        // No experience at all still gives level 2, the lowest answer of the search.
        EXPECT_EQ(Mon_LevelFromExp(species, 0), 2);
        EXPECT_EQ(Mon_LevelFromExp(species, Mon_ExpForLevel(species, 100)), 100);
        // The largest 32-bit value must stop at level 100 and not run on.
        EXPECT_EQ(Mon_LevelFromExp(species, 0xFFFFFFFF), 100);
        // A threshold belongs to the level it opens: one point less than level 37 needs is still
        // level 36.
        EXPECT_EQ(Mon_LevelFromExp(species, Mon_ExpForLevel(species, 37) - 1), 36);
        EXPECT_EQ(Mon_LevelFromExp(species, Mon_ExpForLevel(species, 37)), 37);
    }
}

// The bisection answers as the linear search does for every curve, every hint and the experience
// around every level's threshold.
TEST_F(Monsters, TheBisectionFindsTheSameLevelAsTheLinearSearch) {
    std::vector<std::uint32_t> experiences = {0, 0xFFFFFFFF};
    for (int species = 1; species <= 6; ++species) {
        // Level 101 is included so that values just past the last real threshold are tried as
        // well.
        for (int level = 2; level <= 101; ++level) {
            const std::uint32_t threshold = Mon_ExpForLevel(species, level);
            for (std::uint32_t delta : {0u, 1u, 2u}) {
                experiences.push_back(threshold + delta);
                // The subtraction is unsigned but does not wrap: the lowest threshold is 4 * 8 / 5
                // = 6, for species 5 at level 2, and 6 - 2 is 4.
                experiences.push_back(threshold - delta);
            }
        }
    }
    int mismatches = 0;
    for (int species = 1; species <= 7; ++species) {
        // Hints from -1 to 102 include some outside the levels 2 to 100; a bad hint may cost time
        // but must not change the answer.
        for (int hint = -1; hint <= 102; ++hint) {
            for (std::uint32_t experience : experiences) {
                const int linear = Mon_LevelFromExp(species, experience);
                const int near = Mon_LevelFromExpNear(species, experience, hint);
                // The right side of the && runs only on a mismatch, so the counter counts those
                // alone. There are 3602 experiences for 7 species and 104 hints, over 2.6 million
                // comparisons, so only the first ten mismatches are printed and the total is
                // checked once at the end.
                if (near != linear && ++mismatches <= 10) {
                    ADD_FAILURE() << "species " << species << " hint " << hint << " experience " << experience
                                  << ": " << near << " against " << linear;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Monsters, StatExperienceGivesTheBonusOfItsCappedCeilingRoot) {
    // The root is rounded up: 5 gives 3, and 64517, one more than 254 * 254, gives 255. Two values
    // are bent: 0 gives 1, and 65535, whose root rounds up to 256, is held at 255.
    const std::pair<std::uint32_t, int> roots[] = {{0, 1},   {1, 1},       {2, 2},       {4, 2},         {5, 3},
                                                   {16, 4},  {17, 5},      {64516, 254}, {64517, 255}, {65535, 255}};
    for (const auto& [x, root] : roots) {
        EXPECT_EQ(Mon_CeilSqrtCapped(x), root) << x;
    }
    // Attack at level 100, base 20, DV 0: 2 * 20 + bonus, plus 5.
    const std::pair<std::uint16_t, int> bonuses[] = {{0, 0}, {4, 0}, {9, 0}, {10, 1}, {16, 1}, {65535, 63}};
    for (const auto& [statExperience, bonus] : bonuses) {
        EXPECT_EQ(Mon_CalcStat(1, 1, statExperience, 100, 0), 40 + bonus + 5) << statExperience;
    }
}

TEST_F(Monsters, TheHpDvIsMadeOfTheLowestBitOfEachOtherDv) {
    // The DVs for kinds 1 to 4 sit in the word from the highest four bits down, and their lowest
    // bits count 8, 4, 2 and 1. 0xF0F0 has odd first and third digits, so 8 + 2 = 10; 0xEEEE has
    // only even digits and gives 0.
    const std::pair<std::uint16_t, int> hpDvs[] = {
        {0x1000, 8}, {0x0100, 4}, {0x0010, 2}, {0x0001, 1}, {0xEEEE, 0}, {0x1111, 15}, {0xF0F0, 10}};
    for (const auto& [dv, hp] : hpDvs) {
        EXPECT_EQ(Mon_GetDv(0, dv), hp) << dv;
    }
    EXPECT_EQ(Mon_GetDv(1, 0xABCD), 0xA);
    EXPECT_EQ(Mon_GetDv(2, 0xABCD), 0xB);
    EXPECT_EQ(Mon_GetDv(3, 0xABCD), 0xC);
    // Kinds 4, 5 and 6 share the lowest four bits of the word.
    for (int kind : {4, 5, 6}) {
        EXPECT_EQ(Mon_GetDv(kind, 0xABCD), 0xD) << kind;
    }
    // A kind outside 0 to 6 gives 0 instead of some other DV.
    EXPECT_EQ(Mon_GetDv(7, 0xABCD), 0);
    EXPECT_EQ(Mon_GetDv(-1, 0xABCD), 0);
}

TEST_F(Monsters, TheStatFormulaAndItsCaps) {
    // HP by hand: the DV is 15, so 2 * (255 + 15) + 63 = 603, times 100 / 100, plus the level and
    // 10 makes 713. The other kinds add 5 instead, which makes 608.
    EXPECT_EQ(Mon_CalcStat(0, 8, 65535, 100, 0xFFFF), 713);
    for (int kind = 1; kind <= 5; ++kind) {
        EXPECT_EQ(Mon_CalcStat(kind, 8, 65535, 100, 0xFFFF), 608) << kind;
    }
    // Species 1 at level 50: attack base 20, DV 0xA: 50 * (60 + 0) / 100 + 5.
    EXPECT_EQ(Mon_CalcStat(1, 1, 0, 50, 0xA000), 35);
    // HP adds the level and 10 where the other stats add 5: 10 + 50 + 10 = 70.
    EXPECT_EQ(Mon_CalcStat(0, 1, 0, 50, 0), 50 * 20 / 100 + 50 + 10);
    // Uncapped this would be 603 * 200 / 100 + 5 = 1211, and the HP below it 1416.
    EXPECT_EQ(Mon_CalcStat(1, 8, 65535, 200, 0xFFFF), 999) << "past level 100 the cap shows";
    EXPECT_EQ(Mon_CalcStat(0, 8, 65535, 200, 0xFFFF), 999);
    EXPECT_EQ(Mon_CalcStat(6, 8, 0, 100, 0), 5) << "no first-generation special for species 8";

    // Between the stat without stat experience and the stat with it.
    const std::uint16_t low = Mon_CalcStat(1, 1, 0, 100, 0);
    // Species 1 has attack base 20: 2 * 20 + 5 = 45 without stat experience, and the full bonus of
    // 63 on top makes 108.
    const std::uint16_t high = Mon_CalcStat(1, 1, 65535, 100, 0);
    EXPECT_EQ(low, 45);
    EXPECT_EQ(high, 108);
    // The last argument is the value to be held between the two bounds: 10 is raised to 45, 500 is
    // lowered to 108, and 70 passes unchanged.
    EXPECT_EQ(Mon_ClampStat(1, 1, 65535, 100, 0, 10), low);
    EXPECT_EQ(Mon_ClampStat(1, 1, 65535, 100, 0, 500), high);
    EXPECT_EQ(Mon_ClampStat(1, 1, 65535, 100, 0, 70), 70);
    EXPECT_EQ(Mon_ClampStat(1, 1, 0, 100, 0, 70), low) << "equal bounds";

    // The bonus becomes 1 at stat experience 10: r = 9 is the first odd r whose r + 2 passes it.
    EXPECT_EQ(Mon_FindStatExpAbove(1, 1, 45, 100, 0), 9);
    // Any stat is above 0, so the search ends at its first candidate, 1.
    EXPECT_EQ(Mon_FindStatExpAbove(1, 1, 0, 100, 0), 1);
    // 108 is the highest stat this species reaches here, so no stat experience gets above it and
    // the search answers 0xFFFF.
    EXPECT_EQ(Mon_FindStatExpAbove(1, 1, 108, 100, 0), 0xFFFF);
}

TEST_F(Monsters, RebuildingARecordTakesTheLevelFromExperience) {
    MonRecord mon{};
    // A recognisable filler: fields the rebuild does not write still read 0x77 afterwards, as
    // current HP and status do below.
    std::memset(&mon, 0x77, sizeof mon);
    mon.species = 8;
    mon.experience = Mon_ExpForLevel(8, 100);
    mon.dvWord = 0xFFFF;
    for (std::uint16_t& se : mon.statExperience) {
        se = 65535;
    }
    mon.statExperience[4] = 0; // special attack and special defence share it
    Mon_RecalcLevelAndStats(&mon);
    EXPECT_EQ(mon.level, 100);
    EXPECT_EQ(mon.maxHp, 713);
    EXPECT_EQ(mon.stats[0], 608);
    EXPECT_EQ(mon.stats[2], 608);
    EXPECT_EQ(mon.stats[3], Mon_CalcStat(4, 8, 0, 100, 0xFFFF));
    // Equal because both stats draw on the same stat experience and DV, and species 8 has the same
    // base of 255 for both: 2 * (255 + 15) + 5 = 545.
    EXPECT_EQ(mon.stats[4], mon.stats[3]);
    EXPECT_EQ(mon.hp, 0x7777) << "current HP and status are left alone";
    EXPECT_EQ(mon.status, 0x77);

    mon.species = 1;
    mon.experience = Mon_ExpForLevel(1, 37) - 1;
    Mon_RecalcLevelAndStats(&mon);
    EXPECT_EQ(mon.level, 36);
}

TEST_F(Monsters, HealingFillsHpAndEveryMovesPP) {
    MonRecord mon{};
    mon.maxHp = 50;
    mon.hp = 3;
    mon.status = 0x40;
    const std::uint8_t moves[4] = {1, 2, 0, 3};
    std::memcpy(mon.moves, moves, 4);
    // The top two bits of a PP byte count its increases and stay; the low six hold the current PP
    // and are refilled.
    const std::uint8_t pp[4] = {0xC0, 0x41, 0x99, 0x05};
    std::memcpy(mon.pp, pp, 4);
    Mon_HealFully(&mon);
    EXPECT_EQ(mon.hp, 50);
    EXPECT_EQ(mon.status, 0);
    // Three increases of 7 on base 40 give 61. A fifth of 40 would be 8 and make 64, which does
    // not fit in six bits.
    EXPECT_EQ(mon.pp[0], 0xC0 | 61);
    // One increase adds a fifth of the base: 10 + 2 = 12.
    EXPECT_EQ(mon.pp[1], 0x40 | 12);
    EXPECT_EQ(mon.pp[2], 0x99) << "an empty slot is left alone";
    EXPECT_EQ(mon.pp[3], 0) << "move 3's base PP is 0";
}

// Stored names: in this character table handheld 0x80 + i is 'A' + i, and 0x10 is a second 'Q';
// 0x5D stands for the fixed name.
class StoredMonsters : public Monsters {
  protected:
    StoredMonsters() {
        for (int i = 0; i < 26; ++i) {
            gCartlinkCharTables[0][0x80 + i] = static_cast<std::uint8_t>('A' + i);
        }
        gCartlinkCharTables[0][0x10] = 'Q';
        gCartlinkCharTable = gCartlinkCharTables[0];
        GameApplication application{};
        application.Enh_GetMentorText = [](int32_t group, int32_t index) -> const char* {
            // The text has 15 characters, more than a name holds, so a test can see where it is
            // cut.
            return group == 65 && index == 2 ? "FIXEDNAMEISLONG" : nullptr;
        };
        Game_InstallApplication(&application);
    }
    ~StoredMonsters() override {
        Game_InstallApplication(nullptr);
        std::memset(gCartlinkCharTables, 0, sizeof gCartlinkCharTables);
    }

    // Takes capital letters only and writes no end byte; a caller that needs one sets it itself.
    static void Handheld(std::uint8_t* field, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            field[i] = static_cast<std::uint8_t>(0x80 + (text[i] - 'A'));
        }
    }
    static std::string Name(const std::uint8_t* field) { return reinterpret_cast<const char*>(field); }
};

TEST_F(StoredMonsters, UnpackingDecodesAtMostTenCharactersAndClearsTheStatus) {
    SaveMonEntry entry;
    std::memset(&entry, 0x81, sizeof entry); // 'B' everywhere, no end byte
    // Each head byte gets its own value, so a byte copied to the wrong place would show.
    for (int i = 0; i < MON_RECORD_HEAD_BYTES; ++i) {
        entry.head[i] = static_cast<std::uint8_t>(i + 1);
    }
    MonRecord mon;
    // The record starts full of 0xEE, so the zero bytes after the names and the cleared status
    // must come from the unpacking.
    std::memset(&mon, 0xEE, sizeof mon);
    Mon_UnpackSaveEntry(&mon, &entry);
    EXPECT_EQ(std::memcmp(&mon, entry.head, MON_RECORD_HEAD_BYTES), 0);
    EXPECT_EQ(Name(mon.nickname), "BBBBBBBBBB");
    EXPECT_EQ(Name(mon.trainerName), "BBBBBBBBBB");
    // The trainer's name is kept twice: decoded for the game, and as its 11 raw handheld bytes,
    // which packing stores again.
    EXPECT_EQ(std::memcmp(mon.handheldTrainerName, entry.trainerName, 11), 0);
    EXPECT_EQ(mon.status, 0);
    EXPECT_EQ(mon.maxHp, 0xEEEE) << "the stats are the rebuild's";

    // The first byte alone calls up the fixed text, and in the nickname as well as the trainer's
    // name; the bytes after it are ignored.
    entry.nickname[0] = 0x5D;
    entry.trainerName[0] = 0x50;
    Mon_UnpackSaveEntry(&mon, &entry);
    EXPECT_EQ(Name(mon.nickname), "FIXEDNAMEI") << "the fixed text, ten characters of it";
    EXPECT_EQ(Name(mon.trainerName), "");
}

TEST_F(StoredMonsters, PackingEncodesTheLowestCodeAndEndsWithinTheField) {
    MonRecord mon{};
    for (int i = 0; i < MON_RECORD_HEAD_BYTES; ++i) {
        reinterpret_cast<std::uint8_t*>(&mon)[i] = static_cast<std::uint8_t>(100 + i);
    }
    // Four bytes, so the zero byte goes along and ends the nickname.
    std::memcpy(mon.nickname, "QA~", 4);
    // No end byte here: this field is copied as raw bytes, so nothing may look for its end or add
    // one.
    std::memset(mon.handheldTrainerName, 0x83, 11);
    SaveMonEntry entry;
    // The filler shows which bytes packing leaves alone: those after the nickname's end byte and
    // unused59.
    std::memset(&entry, 0xAA, sizeof entry);
    Mon_PackSaveEntry(&entry, &mon);
    EXPECT_EQ(std::memcmp(entry.head, &mon, MON_RECORD_HEAD_BYTES), 0);
    EXPECT_EQ(entry.nickname[0], 0x10) << "the lowest code of 'Q'";
    EXPECT_EQ(entry.nickname[1], 0x80);
    EXPECT_EQ(entry.nickname[2], 0x00) << "no code for '~'";
    EXPECT_EQ(entry.nickname[3], 0x50);
    EXPECT_EQ(entry.nickname[4], 0xAA) << "nothing after the end byte";
    EXPECT_EQ(std::memcmp(entry.trainerName, mon.handheldTrainerName, 11), 0);
    EXPECT_EQ(entry.unused59, 0xAA);

    // A nickname without its zero byte: 11 characters, the end byte at 47.
    std::memset(mon.nickname, 'C', sizeof mon.nickname);
    // This form takes the record first and the entry second, the reverse of Mon_PackSaveEntry
    // above.
    Mon_PackToSaveEntry(&mon, &entry);
    EXPECT_EQ(entry.nickname[10], 0x82);
    EXPECT_EQ(entry.nickname[11], 0x50);
    EXPECT_EQ(entry.trainerName[0], 0x83) << "the trainer's name is not overwritten";
}

TEST_F(StoredMonsters, NamesSurvivePackAndUnpackUpToTenCharacters) {
    // Packing keeps up to eleven characters of a nickname but unpacking reads ten, so the 'K' of
    // the last name is lost on the way back.
    const std::pair<std::string, std::string> names[] = {
        {"", ""}, {"A", "A"}, {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"ABCDEFGHIJK", "ABCDEFGHIJ"}};
    for (const auto& [name, unpacked] : names) {
        MonRecord mon{};
        std::memcpy(mon.nickname, name.c_str(), name.size() + 1);
        Handheld(mon.handheldTrainerName, "TRAINER");
        // "TRAINER" fills places 0 to 6, so the end byte belongs at 7.
        mon.handheldTrainerName[7] = 0x50;
        SaveMonEntry entry{};
        Mon_PackToSaveEntry(&mon, &entry);
        MonRecord back{};
        Mon_UnpackSaveEntry(&back, &entry);
        EXPECT_EQ(Name(back.nickname), unpacked) << name;
        EXPECT_EQ(Name(back.trainerName), "TRAINER");
    }
}

TEST_F(StoredMonsters, LoadingRebuildsTheRecordAndHealsIt) {
    MonRecord mon{};
    mon.species = 8;
    // One point past the threshold of level 50. The level of 7, the 1 HP and the status set below
    // are stale on purpose: none of them may survive loading.
    mon.experience = Mon_ExpForLevel(8, 50) + 1;
    mon.dvWord = 0x1234;
    mon.status = 0x40;
    mon.hp = 1;
    mon.level = 7;
    SaveMonEntry entry{};
    Mon_PackToSaveEntry(&mon, &entry);
    MonRecord loaded;
    std::memset(&loaded, 0x55, sizeof loaded);
    Mon_LoadFromSaveEntry(&loaded, &entry);
    EXPECT_EQ(loaded.level, 50);
    // By hand: the digits 1, 2, 3, 4 give an HP DV of 8 + 2 = 10, and 2 * (255 + 10) * 50 / 100 +
    // 50 + 10 = 325.
    EXPECT_EQ(loaded.maxHp, Mon_CalcStat(0, 8, 0, 50, 0x1234));
    EXPECT_EQ(loaded.hp, loaded.maxHp);
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.stats[0], Mon_CalcStat(1, 8, 0, 50, 0x1234));
}

TEST_F(StoredMonsters, SpeciesNamesAndTextsCopy) {
    char buffer[12];
    // Without a zero byte in the buffer beforehand, an empty string below proves that the copy
    // wrote one.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Species_CopyName(buffer, 1), buffer);
    EXPECT_STREQ(buffer, "") << "species 1 has no name here";
    EXPECT_EQ(Text_CopyString(buffer, "ABC"), buffer);
    EXPECT_STREQ(buffer, "ABC");
    // A null name counts as valid, so callers cannot use this as a null check.
    EXPECT_EQ(Mon_IsHandheldNameValid(nullptr), 1);
}

} // namespace
} // namespace KorvaneTest
