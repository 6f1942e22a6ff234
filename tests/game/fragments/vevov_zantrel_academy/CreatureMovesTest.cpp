// The academy's learnable moves page over species, move and machine tables of the test's own: the
// level list by edition and its own rows for species 235, the breeding list from the chain's first
// stage without the pairs left out, the machine list and the columns shared between the lists, the
// same-type mark, the card's texts by mastery and extended information, and the column moves.

#include "AcademyPageFixture.h"

#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/CreatureMoves.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace SpeciesMovesCases {
namespace {

// The tests compare the page a press returns with bare numbers: 11 is this page itself, 10 the
// page B goes back to.
constexpr std::uint16_t kB = PAD_BUTTON_B, kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kDown = PAD_BUTTON_D_DOWN, kUp = PAD_BUTTON_D_UP;
constexpr std::uint16_t kPage = 11, kEmptyPage = 30;
// Addresses the page's data holds; InstallData ties them to the fixture's own arrays. The formats
// take twelve slots of 16 bytes, so the last one starts at 0x81F402B0.
constexpr std::uint32_t kTypeCodes = 0x81F40000u, kTypeTexts = 0x81F40100u, kFormats = 0x81F40200u;
// Type codes in the academy's order are index + 1; code 27 is the special one.
constexpr std::uint8_t kFire = 2, kWater = 3, kSpecial = 27;

// The constructor fills tables that the page reads through global pointers and installed
// addresses, and many of them are members of this fixture. They must therefore outlive the page
// under test, and the destructor takes the two academy tables out again.
class SpeciesMovesPage : public AcademyPageTest {
  protected:
    SpeciesMovesPage() {
        LayoutWriter layout;
        layout.Group("MOVE")
            .Down()
            .Group("lv_w", 20, 100, 110, 140)
            .Group("ko_w", 140, 100, 110, 140)
            .Group("ma_w", 260, 100, 240, 140)
            .Images({"ers1", "ers2", "ers3", "auri", "argo", "quar", "r_l_", "r_r_", "ya1u", "ya1s", "ya2u",
                     "ya2s", "ya3u", "ya3s", "zant", "book"})
            .Texts({"name", "bun_", "OYAG", "LEVL", "WAZA", "slif"})
            .Group("wak1", 500, 20, 60, 60)
            .Up();
        AddLayout(69, layout.Done());
        // Texts not set below stay empty. The size makes 270 the last valid index, so a text with
        // a higher number needs a larger vector.
        std::vector<std::string> moves, texts(271, "");
        for (int m = 1; m <= 40; ++m) {
            // Move m has its text at index m - 1, which is why a name index of 21 later on means
            // move 22.
            moves.push_back("M" + std::to_string(m));
        }
        AddMessageGroup(6, moves);
        AddMessageGroup(7, moves);
        // The #02 is filled with the machine's number, counted within its kind: machine 3 gives
        // TM3, while machine 52 takes the next text and gives HM2.
        texts[57] = "TM#02";
        texts[58] = "HM#02";
        texts[61] = "L1";
        texts[70] = "-";
        texts[268] = "??";
        texts[269] = "B";
        texts[270] = "O";
        AddMessageGroup(59, texts);
        AddMessageGroup(12, {"T0",  "T1",  "T2",  "T3",  "T4",  "T5",  "T6",  "T7",  "T8",  "T9",
                             "T10", "T11", "T12", "T13", "T14", "T15", "T16", "T17", "T18", "T19"});
        for (int i = 0; i < 17; ++i) {
            mCodes[i] = static_cast<std::int16_t>(i + 1);
        }
        // The last entry replaces the 17 the loop wrote, so the table goes 1 to 16 and then 27,
        // and code 17 is in no slot.
        mCodes[16] = kSpecial;
        for (int i = 0; i < 20; ++i) {
            // Each index leads to the text of the same number: water, code 3, is index 2 and shows
            // T2.
            mTextIndex[i] = static_cast<std::uint16_t>(i);
        }
        // Formats and short texts, each 16 bytes: four level formats, PP, accuracy, power, five short.
        const char* const formats[] = {"a%d", "b%d", "c%d", "d%d", "pp%d", "%d%%",
                                       "p%d", "s4",  "s5",  "s6",  "s7",   "s8"};
        std::vector<GameAddressEntry> data = {{kTypeCodes, 0, mCodes}, {kTypeTexts, 0, mTextIndex}};
        for (std::size_t i = 0; i < sizeof formats / sizeof formats[0]; ++i) {
            // The text is passed as an argument to "%s" so that its own %d is copied and not
            // filled in here.
            std::snprintf(mFormats + 16 * i, 16, "%s", formats[i]);
            data.push_back({kFormats + static_cast<std::uint32_t>(16 * i), 0, mFormats + 16 * i});
        }
        InstallData(data);
        gAcademyData.typeCodes = kTypeCodes;
        gAcademyData.typeTextIndex = kTypeTexts;
        for (int i = 0; i < 4; ++i) {
            // The offsets follow the order of the formats array: 0 to 48 for the levels, 64 for
            // PP, 80 for accuracy, 96 for power, and 112 to 176 for the five short texts.
            gAcademyData.moveLevelFormats[i] = kFormats + 16 * i;
        }
        gAcademyData.movePPFormat = kFormats + 64;
        gAcademyData.moveAccuracyFormat = kFormats + 80;
        gAcademyData.movePowerFormat = kFormats + 96;
        for (int i = 0; i < 5; ++i) {
            gAcademyData.moveShortTexts[i] = kFormats + 112 + 16 * i;
        }
        // Tables 2 and 3 have one word per move, at index move - 1. Both are zero at first, so no
        // move gets the same-type mark until a test sets a word.
        gAcademyTables[2] = mBonus;
        gAcademyTableWords[2] = 251;
        gAcademyTables[3] = mFlags;
        gAcademyTableWords[3] = 251;

        for (int m = 1; m <= 40; ++m) {
            // The second to fifth values are power, type code, accuracy out of 255 and PP. Moves
            // above 40 get no data here, so a test that needs one sets it itself.
            gMoveData[m - 1] = MoveData{0, 40, kFire, 255, 20, 0};
        }
        gAcademyEntrance.mastered = 1;
        std::strcpy(gMessageNumberFormat, "%d");
    }
    // The table pointers lead into this object and would dangle for the next test. The number
    // format and the language are globals as well, and go back to empty and to not English.
    ~SpeciesMovesPage() override {
        std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
        for (int t : {2, 3}) {
            gAcademyTables[t] = nullptr;
            gAcademyTableWords[t] = 0;
        }
        Lang_SetEnglish(0);
    }

    // The level-up list without its end, which is added.
    void LevelUp(int species, std::vector<std::uint8_t> triples) {
        // An entry is three bytes: level, move and a mask. Bits 0x01 to 0x08 are the four editions
        // and 0x10 to 0x40 the breeding marks. The zero stands where the next level would be.
        triples.push_back(0);
        mLists.push_back(std::move(triples));
        // The pointer stays good when mLists grows, because moving the inner vectors keeps their
        // buffers. This table is indexed by the species number itself, unlike gSpeciesData, which
        // starts with species 1 at index 0.
        gSpeciesLines[species].levelUpMoves = mLists.back().data();
    }
    static void Types(int species, std::uint8_t type1, std::uint8_t type2) {
        gSpeciesData[species - 1].type1 = type1;
        gSpeciesData[species - 1].type2 = type2;
    }
    static void Machine(std::uint8_t* bits, int machine) {
        // Machine 1 is bit 0 of byte 0. Machine 52 gives 51 / 8 = 6 and 51 % 8 = 3, so bit 3 of
        // byte 6. Bits set earlier are kept, and machine must be at least 1 or the shift count
        // would be negative.
        bits[(machine - 1) / 8] =
            static_cast<std::uint8_t>(bits[(machine - 1) / 8] | 1u << ((machine - 1) % 8));
    }
    void OpenSpecies(std::int16_t species) {
        // The link tells the page which species to show, so it has to be set before the page
        // opens.
        gSpeciesDataLink = SpeciesDataLink{species, 9, 1};
        // Going through another page first makes a second call in the same test open the moves
        // page anew and not on top of itself.
        Open(kEmptyPage);
        Open(kPage);
        // Drops the cues made so far, so that a test sees just those of its own presses.
        TakeCues();
    }
    static std::string Arg(int slot) {
        char text[16] = {}, out[64] = {};
        // Reads a stored message argument by expanding a text that is nothing but its placeholder:
        // slot 3 becomes #03, slot 51 becomes #51.
        std::snprintf(text, sizeof text, "#%02d", slot);
        Message_ExpandPlaceholders(out, sizeof out, text);
        return out;
    }
    static std::vector<std::string> Card() {
        std::vector<std::string> texts;
        // Slots 51 to 54 are the levels in the four editions, 55 to 58 the machines in the same
        // four columns.
        for (int slot = 51; slot <= 58; ++slot) {
            texts.push_back(Arg(slot));
        }
        return texts;
    }
    static std::vector<int> Moves(const SpeciesMoveRow* rows, int n) {
        std::vector<int> moves;
        // Move 0 marks an unused row and ends the list. The limit n must not exceed the array, as
        // a full list has no such row.
        for (int i = 0; i < n && rows[i].move != 0; ++i) {
            moves.push_back(rows[i].move);
        }
        return moves;
    }
    static std::vector<int> Levels(const SpeciesMoveRow& row) {
        return {row.levels[0], row.levels[1], row.levels[2], row.levels[3]};
    }

    std::int16_t mCodes[17] = {};
    std::uint16_t mTextIndex[20] = {};
    char mFormats[16 * 12] = {};
    std::uint16_t mBonus[251] = {};
    std::uint16_t mFlags[251] = {};
    // Owns the bytes that gSpeciesLines points to, one vector per LevelUp call.
    std::vector<std::vector<std::uint8_t>> mLists;
    CreatureTablesKept mKept;
};

TEST_F(SpeciesMovesPage, TheLevelListKeepsTheEnabledEditionsSortedByTheirLowestLevel) {
    // Move 1 at 5 (edition 1) and 9 (edition 3); move 2 only in edition 4; move 3 at 3; move 4 only
    // bred.
    LevelUp(10, {5, 1, 0x01, 7, 2, 0x08, 3, 3, 0x03, 9, 1, 0x04, 2, 4, 0x40});
    struct Case {
        bool english;
        std::vector<int> moves;
        std::vector<int> firstLevels;
    };
    const Case cases[] = {
        {false, {3, 1, 2}, {3, 3, 0, 0}},
        {true, {3, 1}, {3, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        // The language decides which editions count while the list is built, so it must be set
        // before the build.
        Lang_SetEnglish(c.english ? 1 : 0);
        SpeciesMoves_BuildLevelList(10);
        const SpeciesMoveLists& l = gSpeciesMoveLists;
        EXPECT_EQ(Moves(l.level, 20), c.moves) << "english " << c.english;
        EXPECT_EQ(l.levelCount, static_cast<int>(c.moves.size()));
        EXPECT_EQ(Levels(l.level[0]), c.firstLevels);
        // The entries 5 with bit 0x01 and 9 with bit 0x04 become one row, with zero in the columns
        // where the move is not learned.
        EXPECT_EQ(Levels(l.level[1]), (std::vector<int>{5, 0, 9, 0}));
    }
    LevelUp(11, {4, 4, 0x40});
    SpeciesMoves_BuildLevelList(11);
    EXPECT_EQ(gSpeciesMoveLists.levelCount, 0) << "nothing learned by level";
}

TEST_F(SpeciesMovesPage, Species235KeepsARowPerEntryUpToTheListsTwentyRows) {
    std::vector<std::uint8_t> triples;
    for (int i = 0; i < 25; ++i) {
        // The same move 25 times at levels 1 to 25: folding would leave one row, and a row per
        // entry would overrun the list without a limit.
        triples.insert(triples.end(), {static_cast<std::uint8_t>(i + 1), 7, 0x01});
    }
    LevelUp(235, triples);
    SpeciesMoveLists& l = gSpeciesMoveLists;
    // A marker in the breeding list, which the level build must leave alone even with five entries
    // too many.
    l.breed[0].move = 33;
    SpeciesMoves_BuildLevelList(235);
    EXPECT_EQ(l.levelCount, 20);
    EXPECT_EQ(l.level[19].move, 7);
    EXPECT_EQ(l.level[19].levels[0], 20);
    EXPECT_EQ(l.breed[0].move, 33) << "no row past the level list";

    // Any other species folds a repeated move into one row.
    LevelUp(12, {1, 7, 0x01, 6, 7, 0x02});
    SpeciesMoves_BuildLevelList(12);
    EXPECT_EQ(l.levelCount, 1);
    EXPECT_EQ(Levels(l.level[0]), (std::vector<int>{1, 6, 0, 0}));
}

TEST_F(SpeciesMovesPage, TheBreedingListTakesTheFirstStagesBitsWithoutTheExcludedPairs) {
    // Species 1 (first stage) breeds moves 204 (left out for it), 5 and 6; species 2 its own 8.
    gSpeciesLines[2].preEvolution = 1;
    // Species 1 also has move 9, but with a level bit alone, so it must not show up as bred.
    LevelUp(1, {1, 204, 0x40, 1, 5, 0x40, 1, 6, 0x20, 1, 9, 0x01});
    LevelUp(2, {1, 8, 0x10, 1, 5, 0x10});
    // Move 204 lies past the 40 moves of the constructor. With data of its own, it can be missing
    // from the list just because of the excluded pair.
    gMoveData[203] = MoveData{0, 40, kFire, 255, 20, 0};
    struct Case {
        bool english;
        std::vector<int> moves;
        int count;
    };
    // Of the three breeding bits English keeps 0x40, so move 6 (0x20) and move 8 (0x10) drop out
    // and move 5 stays.
    const Case cases[] = {{false, {5, 6, 8}, 3}, {true, {5}, 1}};
    for (const Case& c : cases) {
        Lang_SetEnglish(c.english ? 1 : 0);
        SpeciesMoves_BuildBreedList(2, 1);
        const SpeciesMoveLists& l = gSpeciesMoveLists;
        EXPECT_EQ(Moves(l.breed, 20), c.moves) << "english " << c.english;
        EXPECT_EQ(l.breedCount, c.count);
        EXPECT_EQ(l.breed[0].breed[0], 1);
    }
    Lang_SetEnglish(0);
    // The loop ended in English, so the list is built again to check the marks of all three
    // breeding columns.
    SpeciesMoves_BuildBreedList(2, 1);
    const SpeciesMoveLists& l = gSpeciesMoveLists;
    // Move 5 joins bit 0x40 from species 1 and bit 0x10 from species 2 in one row, which gives the
    // two outer marks. Move 6 has 0x20 alone, the middle one.
    EXPECT_EQ(std::vector<int>(l.breed[0].breed, l.breed[0].breed + 3), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(std::vector<int>(l.breed[1].breed, l.breed[1].breed + 3), (std::vector<int>{0, 1, 0}));
    // The function gives 0 for a pair that is left out, such as species 1 with move 204, and 1 for
    // a pair that stays.
    EXPECT_EQ(Move_IsExcludedPair(1, 204), 0);
    EXPECT_EQ(Move_IsExcludedPair(120, 112), 0);
    EXPECT_EQ(Move_IsExcludedPair(2, 204), 1);
}

TEST_F(SpeciesMovesPage, AMoveByLevelAndByMachineSharesItsColumnsOnThePage) {
    // Species 3: move 10 at level 4 and by first-generation machine 3, move 11 by second-generation
    // hidden machine 52, move 12 by machine 5 of both generations.
    LevelUp(3, {4, 10, 0x0F});
    // The machine tables are indexed by machine - 1, as are the species records: index 2 below is
    // species 3.
    gMachineMovesGen1[2] = 10;
    gMachineMovesGen1[4] = 12;
    gMachineMovesGen2[4] = 12;
    gMachineMovesGen2[51] = 11;
    Machine(gGen1SpeciesData[2].machines, 3);
    Machine(gGen1SpeciesData[2].machines, 5);
    Machine(gSpeciesData[2].machines, 5);
    Machine(gSpeciesData[2].machines, 52);
    OpenSpecies(3);
    const SpeciesMoveLists& l = gSpeciesMoveLists;
    // The order is by machine number (3, 5, 52), not by move number.
    EXPECT_EQ(Moves(l.machine, 200), (std::vector<int>{10, 12, 11}));
    EXPECT_EQ(l.machineCount, 3);
    EXPECT_EQ(std::vector<int>(l.machine[1].machines, l.machine[1].machines + 4),
              (std::vector<int>{5, 5, 5, 5}));
    // The first two columns belong to the first generation and the last two to the second. Machine
    // 52 is set for the second alone, so the others are 0.
    EXPECT_EQ(std::vector<int>(l.machine[2].machines, l.machine[2].machines + 4),
              (std::vector<int>{0, 0, 52, 52}));
    EXPECT_EQ(Levels(l.machine[0]), (std::vector<int>{4, 4, 4, 4})) << "the level row's levels";
    EXPECT_EQ(std::vector<int>(l.level[0].machines, l.level[0].machines + 4), (std::vector<int>{3, 3, 0, 0}));
    // One level row and three machine rows, but move 10 stands in both lists and counts once.
    EXPECT_EQ(gSpeciesMoves.distinctCount, 3);
    EXPECT_EQ(Arg(3), "3");
    EXPECT_EQ(gSpeciesMoves.lastRow[SPECIES_MOVES_MACHINE], 1);
    // The card of the level row: levels by format, the machines of each generation by their own
    // number.
    EXPECT_EQ(Card(), (std::vector<std::string>{"a4", "b4", "c4", "d4", "TM3", "TM3", "-", "-"}));

    // The hidden machine's card, in the machine column's second line.
    Idle(1);
    Press(kRight);
    EXPECT_EQ(Press(kDown), kPage);
    EXPECT_EQ(gSpeciesMoves.column, SPECIES_MOVES_MACHINE);
    EXPECT_EQ(gSpeciesMoves.row, 1);
    EXPECT_EQ(gSpeciesMoves.side, 0);
    EXPECT_EQ(Card(), (std::vector<std::string>{"-", "-", "-", "-", "-", "-", "HM2", "HM2"}));
}

TEST_F(SpeciesMovesPage, TheSameTypeMarkNeedsTheBonusAndOneOfTheSpeciesTypes) {
    Types(4, kFire, kWater);
    gMoveData[0] = MoveData{0, 40, kFire, 255, 20, 0};
    gMoveData[1] = MoveData{0, 40, kFire, 255, 20, 0};
    gMoveData[2] = MoveData{0, 40, kSpecial, 255, 20, 0};
    gMoveData[3] = MoveData{0, 40, kSpecial, 255, 20, 0};
    gMoveData[4] = MoveData{0, 40, kWater + 1, 255, 20, 0};
    gMoveData[236] = MoveData{0, 40, kFire, 255, 20, 0};
    mBonus[0] = 1; // move 1: bonus
    mBonus[2] = 1; // move 3: table 2 does not count for type 27
    // For type 27 the mark comes from bit 0x8000 in table 3, so move 4 gets it and move 3, with
    // its word in table 2, does not.
    mFlags[3] = 0x8000;
    mBonus[4] = 1;   // move 5: not one of the species' types
    mBonus[236] = 1; // move 237: never
    // The list is built against these types. Moves 3 and 4 both match by type then, and their
    // table words alone tell them apart.
    Types(4, kFire, kSpecial);
    LevelUp(4, {1, 1, 1, 2, 2, 1, 3, 3, 1, 4, 4, 1, 5, 5, 1, 6, 237, 1});
    SpeciesMoves_BuildLevelList(4);
    std::vector<int> marks;
    for (int i = 0; i < 6; ++i) {
        marks.push_back(gSpeciesMoveLists.level[i].sameType);
    }
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 0, 1, 0, 0}));
    // The row holds the type's index in the code table, not the code: code 2 is index 1.
    EXPECT_EQ(gSpeciesMoveLists.level[0].type, kFire - 1);
}

TEST_F(SpeciesMovesPage, TheCardFollowsMasteryExtendedInformationAndTheMove) {
    gMoveData[0] = MoveData{0, 1, kWater, 128, 35, 0};
    gMoveData[1] = MoveData{0, 90, kFire, 255, 15, 0};
    mBonus[0] = 1;
    Types(5, kWater, kWater);
    LevelUp(5, {1, 1, 0x0F, 12, 2, 0x0F});
    struct Case {
        const char* what;
        bool english;
        int mastered;
        std::vector<std::string> card;
    };
    const Case cases[] = {
        {"mastered, extended", false, 1, {"L1", "L1", "L1", "L1", "-", "-", "-", "-"}},
        {"not mastered", false, 0, {"L1", "L1", "??", "??", "-", "-", "??", "??"}},
        {"no extended information", true, 1, {"L1", "L1", "L1", "s4", "-", "-", "-", "s8"}},
    };
    for (const Case& c : cases) {
        Lang_SetEnglish(c.english ? 1 : 0);
        gAcademyEntrance.mastered = static_cast<std::uint8_t>(c.mastered);
        OpenSpecies(5);
        EXPECT_EQ(Card(), c.card) << c.what;
        EXPECT_EQ(Arg(47), "T2") << c.what;
        EXPECT_EQ(Arg(48), "-") << "a power below 2";
        EXPECT_EQ(Arg(49), "pp35");
        EXPECT_EQ(Arg(50), "50%") << "128 x 100 / 255 = 50.2";
        EXPECT_EQ(TextIndex(69, "slif"), 60) << "the same-type class";
        EXPECT_EQ(TextIndex(69, "name"), 0);
    }
    // Relies on the English case being the last in the table; with another order the page would
    // still show the image here.
    EXPECT_FALSE(Shown(69, "quar"));
    Lang_SetEnglish(0);
    gAcademyEntrance.mastered = 1;
    OpenSpecies(5);
    EXPECT_TRUE(Shown(69, "quar"));
    Idle(1);
    Press(kDown);
    EXPECT_EQ(Arg(48), "p90");
    EXPECT_EQ(Arg(50), "100%");
    // Move 2 has neither the bonus nor a type of species 5, so the class text is 59 where the
    // marked move 1 had 60.
    EXPECT_EQ(TextIndex(69, "slif"), 59);
    EXPECT_EQ(Card()[0], "a12");
    // A format that asks for anything but the one number prints nothing.
    std::snprintf(mFormats + 96, 16, "%s", "%s%d");
    // Leaving move 2 and coming back writes its card again. Move 1 has power 1 and shows the dash,
    // so it would not use the format.
    Press(kUp);
    Press(kDown);
    EXPECT_EQ(Arg(48), "");
}

TEST_F(SpeciesMovesPage, ColumnsSkipAnEmptyBreedingListAndTheMachineLineHasTwoSides) {
    // Two level moves, three machine moves, nothing bred.
    LevelUp(9, {1, 1, 0x01, 2, 2, 0x01});
    for (int n = 1; n <= 3; ++n) {
        gMachineMovesGen2[n - 1] = static_cast<std::uint8_t>(20 + n);
        Machine(gSpeciesData[8].machines, n);
    }
    OpenSpecies(9);
    EXPECT_EQ(gSpeciesMoveLists.breedCount, 0);
    Idle(1);
    EXPECT_EQ(Press(kDown), kPage);
    EXPECT_EQ(gSpeciesMoves.row, 1);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{1});
    Press(kDown);
    EXPECT_EQ(gSpeciesMoves.row, 1) << "the last level row";
    EXPECT_TRUE(TakeCues().empty());

    Press(kRight);
    EXPECT_EQ(gSpeciesMoves.column, SPECIES_MOVES_MACHINE) << "past the empty breeding column";
    EXPECT_EQ(gSpeciesMoves.row, 0);
    Press(kRight);
    EXPECT_EQ(gSpeciesMoves.side, 1);
    EXPECT_EQ(TextIndex(69, "name"), 21);
    Press(kDown);
    // The second line holds one move; its right side is the empty row.
    EXPECT_EQ(gSpeciesMoves.row, 1);
    EXPECT_EQ(TextIndex(69, "name"), 0xFFFF);
    Press(kLeft);
    EXPECT_EQ(gSpeciesMoves.side, 0);
    EXPECT_EQ(TextIndex(69, "name"), 22);
    Press(kLeft);
    EXPECT_EQ(gSpeciesMoves.column, SPECIES_MOVES_LEVEL) << "past the empty breeding column";
    // The row was 1 when the cursor left the level column, and each column keeps its own; the
    // machine line does not carry over.
    EXPECT_EQ(gSpeciesMoves.row, 1) << "the level column's saved row";
    TakeCues();
    EXPECT_EQ(Press(kB), 10);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
}

TEST_F(SpeciesMovesPage, ALongColumnScrollsAndDrawsWhileTheCursorWaits) {
    std::vector<std::uint8_t> triples;
    for (int m = 1; m <= 12; ++m) {
        triples.insert(triples.end(), {static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(m), 0x01});
    }
    LevelUp(7, triples);
    // Gives move 1 the same-type mark, so that drawing meets a marked row as well as plain ones.
    mBonus[0] = 1;
    Types(7, kFire, kFire);
    OpenSpecies(7);
    Idle(1);
    // Drawing follows each update as in play. The seven presses reach row 7 because the window
    // starts to move on the last of them.
    for (int i = 0; i < 7; ++i) {
        Press(kDown);
        SpeciesMoves_Draw();
    }
    EXPECT_EQ(gSpeciesMoves.row, 7);
    ASSERT_NE(gSpeciesMoves.scroll[0].direction, 0) << "the window moves down a row";
    // While it moves, a pressed Down is not read; the held one is once it stops.
    while (gSpeciesMoves.scroll[0].direction != 0) {
        // Up would take the cursor to row 6 if it were read, so the row still being 7 afterwards
        // shows that the press was ignored.
        Press(kUp);
        SpeciesMoves_Draw();
    }
    EXPECT_EQ(gSpeciesMoves.row, 7);
    EXPECT_EQ(gSpeciesMoves.scroll[0].top, 1);
    EXPECT_EQ(gSpeciesMoves.scroll[0].offset, 20);
}

TEST_F(SpeciesMovesPage, TheSpeciesDataPagesLeftButtonOpensThePageAndBGoesBack) {
    // The way here starts on the species data page, number 10, which needs its own layout.
    AddLayout(58, LayoutWriter().Group("DATA").Down().Text("name").Images({"te_1", "te_2"}).Up().Done());
    LevelUp(8, {1, 1, 0x01});
    gSpeciesDataLink = SpeciesDataLink{8, 9, 1};
    Open(10);
    Idle(5);
    ASSERT_EQ(Press(PAD_BUTTON_A), kPage);
    Open(kPage);
    // The species came through the link alone; the test did not hand it to the moves page.
    EXPECT_EQ(gSpeciesMoves.species, 8);
    Idle(1);
    SpeciesMoves_Draw();
    EXPECT_EQ(Press(kB), 10);
}

} // namespace
} // namespace SpeciesMovesCases
} // namespace KorvaneTest
