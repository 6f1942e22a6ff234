// The academy's move learners page over species, move and machine tables of the test's own: the
// learners in list order with how each learns the move, the breeding that an excluded pair cannot
// give, move 166 with species 235 alone, the texts by mastery and extended information, a cell past
// the last learner, and the way in from the move list and back.

#include "AcademyPageFixture.h"

#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/MoveIndex.h"
#include "game/fragments/vevov_zantrel_academy/MoveLearners.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace MoveLearnersCases {
namespace {

// The fixture fills layouts, messages and number formats with short made-up values, so each
// expected text shows which entry it came from. A test then writes learn lists and machine bits
// for a few species and calls OpenFor, which has the page gather its learners. The results are
// read back from gMoveLearners, the message arguments and the layout nodes. The species tables,
// mastery and language must be set before the page is opened.
constexpr std::uint16_t kB = PAD_BUTTON_B, kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kPage = 15, kEmptyPage = 30;
constexpr std::uint32_t kFormats = 0x81F60000u;

class MoveLearners : public AcademyPageTest {
  protected:
    MoveLearners() {
        AddLayout(98, LayoutWriter()
                          .Group("LERN")
                          .Down()
                          .Group("po_w", 40, 80)
                          .Texts({"slif", "kids", "oyag"})
                          .Images({"auri", "argo", "quar", "ya_u", "ya_s", "r_l_", "r_r_"})
                          .Up()
                          .Done());
        std::vector<std::string> texts(300, "");
        // The #02 here is itself a placeholder, filled with the machine's number: machine 4 reads
        // TM4, and machine 52 reads HM2, its number less 50.
        texts[57] = "TM#02";
        texts[58] = "HM#02";
        texts[61] = "L1";
        texts[70] = "none";
        texts[268] = "??";
        AddMessageGroup(59, texts);
        std::vector<std::string> names;
        // Move 1 is at index 0, so the name of move 10, M10, is at index 9.
        for (int i = 1; i <= 251; ++i) {
            names.push_back("M" + std::to_string(i));
        }
        AddMessageGroup(6, names);
        const char* const formats[] = {"a%d", "b%d", "c%d", "d%d", "blank4", "blank8"};
        std::vector<GameAddressEntry> data;
        // One format every 0x20 bytes, the size of a row of mFormats: 0 to 3 are the level
        // formats, and the blanks at 4 and 5 give the offsets 0x80 and 0xA0 used below. The
        // entries point into mFormats, which has to live as long as the test.
        for (int i = 0; i < 6; ++i) {
            std::snprintf(mFormats[i], sizeof mFormats[i], "%s", formats[i]);
            data.push_back({kFormats + 0x20u * static_cast<std::uint32_t>(i), 0, mFormats[i]});
        }
        InstallData(data);
        for (int i = 0; i < 4; ++i) {
            gAcademyData.moveLevelFormats[i] = kFormats + 0x20u * static_cast<std::uint32_t>(i);
        }
        gAcademyData.learnerBlankTexts[0] = kFormats + 0x80;
        gAcademyData.learnerBlankTexts[1] = kFormats + 0xA0;

        // The list order runs backwards from species 251.
        for (int p = 1; p <= 251; ++p) {
            // Index 0 holds 251 and index 250 holds 1, so higher species come first in the
            // expected lists, such as 143 before 2.
            gSpeciesOrder[p - 1] = static_cast<std::uint8_t>(252 - p);
        }
        gAcademyEntrance.mastered = 1;
        std::strcpy(gMessageNumberFormat, "%d");
    }
    // These are globals, and one test ends with English still on, so both are put back for the
    // tests that follow.
    ~MoveLearners() override {
        std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
        Lang_SetEnglish(0);
    }

    // Each triple is level, move and a mask: bits 0x01 and 0x02 select the first two level slots,
    // and 0x40 marks breeding. Three zeros end the list. When mLists grows, the inner vectors are
    // moved and keep their buffers, so pointers stored earlier stay valid.
    void LevelUp(int species, std::vector<std::uint8_t> triples) {
        triples.insert(triples.end(), {0, 0, 0});
        mLists.push_back(std::move(triples));
        gSpeciesLines[species].levelUpMoves = mLists.back().data();
        gSpeciesLines[species].baseSpecies = static_cast<std::uint8_t>(species);
    }
    // Machines count from 1, eight to a byte from the lowest bit: machine 52 is byte 6, bit 3.
    // Bits already set are kept.
    static void Machine(std::uint8_t* bits, int machine) {
        bits[(machine - 1) / 8] =
            static_cast<std::uint8_t>(bits[(machine - 1) / 8] | 1u << ((machine - 1) % 8));
    }
    // The move has to be chosen before page 15 opens. Going through page 30 makes a repeated call
    // enter the page afresh, and taking the cues leaves only later ones for the test to see.
    void OpenFor(std::uint8_t move) {
        gAcademyMoveList.chosenMove = move;
        Open(kEmptyPage);
        Open(kPage);
        TakeCues();
    }
    // Copies one entry beyond the count, so the -1 that ends the list is compared too.
    static std::vector<int> Learners() {
        return std::vector<int>(gMoveLearners.learners, gMoveLearners.learners + gMoveLearners.count + 1);
    }
    static std::string Arg(int slot) {
        char text[16] = {}, out[64] = {};
        std::snprintf(text, sizeof text, "#%02d", slot);
        Message_ExpandPlaceholders(out, sizeof out, text);
        return out;
    }
    // Slots 51 to 54 hold the level texts, 55 and 56 the first generation's machine, 57 and 58 the
    // second's.
    static std::vector<std::string> Card() {
        std::vector<std::string> texts;
        for (int slot = 51; slot <= 58; ++slot) {
            texts.push_back(Arg(slot));
        }
        return texts;
    }
    static bool ContentShown(const char* name) { return (Node(98, name)->flags & UI_NODE_SHOWN) != 0; }

    char mFormats[6][32] = {};
    std::vector<std::vector<std::uint8_t>> mLists;
    CreatureTablesKept mKept;
};

TEST_F(MoveLearners, LearnersComeInListOrderWithHowEachLearnsTheMove) {
    // Species 9 by level in two editions, 8 by machines of both generations, 7 by breeding only.
    LevelUp(9, {12, 10, 0x03});
    gMachineMovesGen1[3] = 10;
    gMachineMovesGen2[51] = 10;
    // The machine data is indexed by species less one, so index 7 is species 8, while LevelUp's
    // table is indexed by the species itself.
    Machine(gGen1SpeciesData[7].machines, 4);
    Machine(gSpeciesData[7].machines, 52);
    LevelUp(7, {5, 10, 0x40, 1, 11, 0x01});
    // Species 6 learns only move 11, so it must be missing from the list for move 10.
    LevelUp(6, {5, 11, 0x01});
    OpenFor(10);
    EXPECT_EQ(Learners(), (std::vector<int>{9, 8, 7, -1}));
    EXPECT_EQ(gMoveLearners.selected, 9);
    EXPECT_EQ(Card(),
              (std::vector<std::string>{"a12", "b12", "none", "none", "none", "none", "none", "none"}));
    EXPECT_EQ(Arg(29), "M10");
    EXPECT_EQ(Arg(3), "3");
    EXPECT_FALSE(ContentShown("kids"));

    Press(kRight);
    EXPECT_EQ(gMoveLearners.selected, 8);
    EXPECT_EQ(Card(), (std::vector<std::string>{"none", "none", "none", "none", "TM4", "TM4", "HM2", "HM2"}))
        << "each generation's own machine number";
    Press(kRight);
    EXPECT_EQ(gMoveLearners.selected, 7);
    EXPECT_TRUE(ContentShown("kids"));
    EXPECT_EQ(TextIndex(98, "kids"), 167);
    Press(kRight);
    EXPECT_EQ(gMoveLearners.selected, 0) << "past the last learner";
    EXPECT_EQ(Arg(25), "none");
    EXPECT_EQ(Press(kB), 14);
    EXPECT_EQ(TakeCues().back(), 3);
}

TEST_F(MoveLearners, AnExcludedPairNeverComesByBreeding) {
    // Move 204 cannot come by breeding to species 1 or 143.
    LevelUp(1, {5, 204, 0x40});
    // 0x41 is breeding plus the first level slot: the level keeps species 143 in the list while
    // its breeding bit is ignored.
    LevelUp(143, {10, 204, 0x41});
    OpenFor(204);
    EXPECT_EQ(Learners(), (std::vector<int>{143, -1})) << "breeding alone does not list it";
    EXPECT_EQ(gMoveLearners.records[0].breed, 0);
    EXPECT_EQ(gMoveLearners.records[0].level[0], 10);
    EXPECT_FALSE(ContentShown("kids"));

    // The same bits for a pair that may breed.
    LevelUp(2, {5, 204, 0x40});
    OpenFor(204);
    EXPECT_EQ(Learners(), (std::vector<int>{143, 2, -1}));
    EXPECT_EQ(gMoveLearners.records[1].breed, 1);
}

TEST_F(MoveLearners, Move166ListsSpecies235AloneByItsFirstLevel) {
    // The second triple would put 20 in the second level slot if the whole list were read; that
    // slot must stay 0. Species 7 also has the move and must be left out.
    LevelUp(235, {1, 166, 0x01, 20, 166, 0x02});
    LevelUp(7, {5, 166, 0x01});
    OpenFor(166);
    EXPECT_EQ(Learners(), (std::vector<int>{235, -1}));
    EXPECT_EQ(std::vector<int>(gMoveLearners.records[0].level, gMoveLearners.records[0].level + 4),
              (std::vector<int>{1, 0, 0, 0}));
    // Level 1 takes the fixed text of message 61, not the level format, which would give a1.
    EXPECT_EQ(Card()[0], "L1");
}

TEST_F(MoveLearners, TextsFollowMasteryAndExtendedInformation) {
    // 0x5F sets all four level slots and the breeding bit, so whatever is missing from a card
    // below comes from mastery or language.
    LevelUp(9, {12, 10, 0x5F});
    struct Case {
        const char* what;
        bool english;
        int mastered;
        std::vector<std::string> card;
        bool kids, extra, quar;
    };
    const Case cases[] = {
        {"mastered, extended",
         false,
         1,
         {"a12", "b12", "c12", "d12", "none", "none", "none", "none"},
         true,
         true,
         true},
        {"not mastered", false, 0, {"a12", "b12", "??", "??", "none", "none", "??", "??"}, false, true, true},
        {"no extended information",
         true,
         1,
         {"a12", "b12", "c12", "blank4", "none", "none", "none", "blank8"},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        Lang_SetEnglish(c.english ? 1 : 0);
        gAcademyEntrance.mastered = static_cast<std::uint8_t>(c.mastered);
        OpenFor(10);
        EXPECT_EQ(Card(), c.card) << c.what;
        EXPECT_EQ(ContentShown("kids"), c.kids) << c.what;
        EXPECT_EQ(ContentShown("oyag"), c.extra) << c.what;
        EXPECT_EQ(Shown(98, "quar"), c.quar) << c.what;
        EXPECT_EQ(reinterpret_cast<const UiImageNode*>(Node(98, "auri"))->group, c.mastered != 0 ? 0 : 190)
            << c.what;
    }
}

TEST_F(MoveLearners, TheMoveListsAOnAMoveOpensItsLearners) {
    AddLayout(101, LayoutWriter().Group("LIST").Down().Group("wa_1", 40, 100, 520, 140).Up().Done());
    LevelUp(9, {12, 10, 0x01});
    gAcademyMoveList = AcademyMoveList{};
    gAcademyMoveList.entries[0] = AcademyMoveEntry{10, 0, 0, 0};
    Open(14);
    // OpenFor is not used here, so move 10 can reach the learners page only through the A press on
    // entry 0.
    ASSERT_EQ(Press(PAD_BUTTON_A), kPage);
    Open(kPage);
    EXPECT_EQ(gMoveLearners.move, 10);
    EXPECT_EQ(Learners(), (std::vector<int>{9, -1}));
    MoveLearners_Draw();
    EXPECT_EQ(Press(kB), 14);
}

} // namespace
} // namespace MoveLearnersCases
} // namespace KorvaneTest
