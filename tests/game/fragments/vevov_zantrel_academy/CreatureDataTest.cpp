// The academy's species data page over a layout and species tables of the test's own: the marks by
// availability bits, language, mastery and the academy state, the stats, types and matchups taken
// from the tables, the title of one or two types, the buttons and B by the return page, and the
// chart drawn only in the first frames.

#include "AcademyPageFixture.h"

#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureData.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace SpeciesDataCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kPage = 10, kEmptyPage = 30;
constexpr std::uint32_t kTypeCodes = 0x81F30000u, kTypeTexts = 0x81F30100u;
// Type codes 0..16 in the academy's order, reversed so an index is never its code by chance.
constexpr std::int16_t CodeOf(int index) {
    // Index 3 becomes code 13 and index 7 code 9, so a page that mixes up index and code gives a
    // wrong number.
    return static_cast<std::int16_t>(16 - index);
}

// The marks are collected in this order and compared as a list, so the expected names of a case
// have to follow it too.
const char* const kMarks[] = {"ca_1", "ca_2", "ca_3", "ca_4", "ca_5", "ca_6", "ca_7", "cup1", "cup2", "cup3"};

// Fills the resident species and type chart tables with rows of the test's own and puts the old
// contents back at the end, since other tests read the same globals.
class SpeciesDataPage : public AcademyPageTest {
  protected:
    SpeciesDataPage() {
        LayoutWriter layout;
        layout.Group("DATA").Down().Text("name").Images({"te_1", "te_2", "book", "abtn", "cwak", "ers0", "ers1",
                                                          "ers2", "zant", "mthp", "mtat", "mtbk", "mtsa", "mtsb",
                                                          "mtsp"});
        // The marks start with picture 5 of group 77, so a page that swaps in another picture can
        // be told from one that leaves the mark alone.
        for (const char* mark : kMarks) {
            layout.Image(mark, 0, 0, 77, 5);
        }
        AddLayout(58, layout.Up().Done());
        std::vector<std::string> types;
        for (int t = 0; t < 20; ++t) {
            types.push_back("T" + std::to_string(t));
        }
        AddMessageGroup(12, types);
        for (int i = 0; i < 17; ++i) {
            mCodes[i] = CodeOf(i);
        }
        // Text n belongs to type index n, so the name shown for index 3 is "T3".
        for (int i = 0; i < 20; ++i) {
            mTextIndex[i] = static_cast<std::uint16_t>(i);
        }
        // The page reaches these arrays through the two data addresses. They are members of the
        // fixture, so they last as long as the page can use them.
        InstallData({{kTypeCodes, 0, mCodes}, {kTypeTexts, 0, mTextIndex}});
        gAcademyData.typeCodes = kTypeCodes;
        gAcademyData.typeTextIndex = kTypeTexts;
        gAcademyTables[8] = mAvailability;
        gAcademyTableWords[8] = 251;
        // Both tables are copied before the first row is written; a save taken after SetSpecies
        // would keep the test's values.
        std::memcpy(mSavedChart, gTypeChart, sizeof mSavedChart);
        std::memcpy(mSavedSpecies, gSpeciesData, sizeof mSavedSpecies);
        SetSpecies(5, {130, 121, 120, 10, 20, 30}, CodeOf(3), CodeOf(3));
        // Index 1 attacks index 3 at 2, index 4 at 20 and index 6 not at all.
        const std::uint8_t chart[] = {static_cast<std::uint8_t>(CodeOf(1)), static_cast<std::uint8_t>(CodeOf(3)), 20,
                                      static_cast<std::uint8_t>(CodeOf(4)), static_cast<std::uint8_t>(CodeOf(3)), 5,
                                      static_cast<std::uint8_t>(CodeOf(6)), static_cast<std::uint8_t>(CodeOf(3)), 0,
                                      0xFF};
        // The whole table is filled with end bytes first, so that no resident row is left behind
        // the test's three.
        std::memset(gTypeChart, 0xFF, sizeof gTypeChart);
        std::memcpy(gTypeChart, chart, sizeof chart);
        gAcademyEntrance.mastered = 1;
    }
    ~SpeciesDataPage() override {
        // The table pointer leads into the fixture, so it is taken back before the array goes
        // away.
        gAcademyTables[8] = nullptr;
        gAcademyTableWords[8] = 0;
        std::memcpy(gTypeChart, mSavedChart, sizeof mSavedChart);
        std::memcpy(gSpeciesData, mSavedSpecies, sizeof mSavedSpecies);
        Lang_SetEnglish(0);
    }
    static void SetSpecies(int species, std::vector<std::uint8_t> stats, std::int16_t type1, std::int16_t type2) {
        // Species count from 1 and rows from 0.
        SpeciesData& d = gSpeciesData[species - 1];
        // Six bytes are copied whatever the vector's size, so a caller has to pass at least six
        // stats.
        std::memcpy(d.baseStats, stats.data(), 6);
        d.type1 = static_cast<std::uint8_t>(type1);
        d.type2 = static_cast<std::uint8_t>(type2);
    }
    void OpenSpecies(std::int16_t species, std::uint16_t returnPage = 9, std::int16_t cursor = 1) {
        // The link is written before the page opens, because the page takes its species, return
        // page and cursor from it at that moment.
        gSpeciesDataLink = SpeciesDataLink{species, returnPage, cursor};
        // Through a page of nothing, so that each call opens the page afresh.
        Open(kEmptyPage);
        Open(kPage);
        // Cues played while opening are dropped, so a case sees only those its own buttons cause.
        TakeCues();
    }
    // Reads a message argument back by expanding its placeholder: slot 47 makes the text "#47",
    // which is replaced by what the page has set there.
    static std::string Arg(int slot) {
        char text[8] = {}, out[32] = {};
        std::snprintf(text, sizeof text, "#%02d", slot);
        Message_ExpandPlaceholders(out, sizeof out, text);
        return out;
    }
    static bool ContentShown(const char* name) {
        return (Node(58, name)->flags & UI_NODE_SHOWN) != 0;
    }

    std::int16_t mCodes[17] = {};
    std::uint16_t mTextIndex[20] = {};
    std::uint16_t mAvailability[251] = {};
    std::uint8_t mSavedChart[CREATURE_TYPE_CHART_BYTES] = {};
    SpeciesData mSavedSpecies[CREATURE_SPECIES_COUNT] = {};
};

TEST_F(SpeciesDataPage, TakesTheStatsTypesAndMatchupsOfTheSpecies) {
    OpenSpecies(5);
    const SpeciesDataState& s = gSpeciesDataPage;
    EXPECT_EQ(s.species, 5);
    EXPECT_EQ(s.stats[0], 130);
    EXPECT_EQ(s.stats[5], 30);
    // The page keeps the index, not the code: the species row holds 13 and the page finds index 3
    // for it.
    EXPECT_EQ(s.type1, 3);
    EXPECT_EQ(s.type2, 3);
    const std::vector<std::uint8_t> factors(s.factors, s.factors + 17);
    // Starting from 10 everywhere also checks that the attackers without a row stay neutral.
    std::vector<std::uint8_t> expected(17, 10);
    expected[1] = 20;
    expected[4] = 5;
    expected[6] = 0;
    EXPECT_EQ(factors, expected);
    EXPECT_EQ(Arg(47), "T3") << "one type: its name alone";

    SetSpecies(6, {1, 1, 1, 1, 1, 1}, CodeOf(3), CodeOf(7));
    OpenSpecies(6);
    EXPECT_EQ(Arg(47), "T3/T7");
    EXPECT_EQ(gAcademy.modelViewState, ACADEMY_MODEL_REQUESTED);
}

// One opening of the page: the language, the species' availability bits and the academy state go
// in, and the marks that have to show come out.
struct MarkCase {
    const char* what;
    bool english;
    std::uint16_t bits;
    std::int16_t species;
    std::uint8_t academyState;
    std::vector<const char*> shown;
};

TEST_F(SpeciesDataPage, MarksFollowTheAvailabilityBitsLanguageAndAcademyState) {
    // 0xA180 sets bits 15, 13, 8 and 7, and four marks come on. The last two cases leave the
    // availability bits at 0, so only the academy state can decide: 0x10 shows the mark of species
    // 251 and 0x08 does not.
    const MarkCase cases[] = {
        {"each bit its mark", false, 0xA180, 5, 0, {"ca_1", "ca_3", "cup1", "cup2"}},
        {"English: no second edition, the third by bit 14", true, 0x4000, 5, 0, {"ca_3"}},
        {"English: bit 13 alone shows nothing", true, 0x2000, 5, 0, {}},
        {"the last species by the academy state", false, 0, 251, 0x10, {"ca_7"}},
        {"the last species without it", false, 0, 251, 0x08, {}},
    };
    for (const MarkCase& c : cases) {
        Lang_SetEnglish(c.english ? 1 : 0);
        // Clearing the whole table keeps the bits of the previous case from showing in this one.
        std::memset(mAvailability, 0, sizeof mAvailability);
        mAvailability[c.species - 1] = c.bits;
        Save_SetAcademyState(c.academyState);
        ASSERT_EQ(Save_GetAcademyState(), c.academyState);
        OpenSpecies(c.species);
        std::vector<std::string> shown;
        for (const char* mark : kMarks) {
            if (ContentShown(mark)) {
                shown.emplace_back(mark);
            }
        }
        EXPECT_EQ(shown, std::vector<std::string>(c.shown.begin(), c.shown.end())) << c.what;
    }
}

TEST_F(SpeciesDataPage, LaterEditionsShowPlaceholdersUnmasteredAndHideWithoutExtendedInfo) {
    gAcademyEntrance.mastered = 0;
    OpenSpecies(5);
    for (const char* mark : {"ca_5", "ca_6", "ca_7"}) {
        // The picture's group and index belong to the image node, so the cast is valid only
        // because the fixture's layout makes these marks as images.
        const auto* image = reinterpret_cast<const UiImageNode*>(Node(58, mark));
        EXPECT_EQ(image->group, 190) << mark;
        EXPECT_EQ(image->index, 0) << mark;
    }
    EXPECT_EQ(reinterpret_cast<const UiImageNode*>(Node(58, "ca_4"))->group, 77);
    EXPECT_TRUE(Shown(58, "ca_7"));
    EXPECT_TRUE(Shown(58, "cwak"));

    // In English without the medals the extended info is off.
    Lang_SetEnglish(1);
    OpenSpecies(5);
    EXPECT_FALSE(Shown(58, "ca_7"));
    EXPECT_FALSE(Shown(58, "cwak"));
}

TEST_F(SpeciesDataPage, InputWaitsFiveUpdatesThenTheButtonsLeadOn) {
    OpenSpecies(5);
    // A and B would both leave the page, so five answers with its own number and no cue show that
    // the input is ignored. The press after the loop is the first that counts.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Press(kA | kB), kPage) << "update " << i;
    }
    EXPECT_TRUE(TakeCues().empty());
    EXPECT_TRUE(Shown(58, "te_1"));
    EXPECT_FALSE(Shown(58, "te_2"));
    EXPECT_EQ(Press(kLeft), kPage);
    EXPECT_TRUE(TakeCues().empty()) << "already on the left";
    EXPECT_EQ(Press(kRight), kPage);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{1});
    EXPECT_FALSE(Shown(58, "te_1"));
    EXPECT_TRUE(Shown(58, "te_2"));
    // A follows the cursor: 12 from the right button, and 11 from the left one further down.
    // Leaving the page also takes back the model request.
    EXPECT_EQ(Press(kA), 12);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{194});
    EXPECT_EQ(gAcademy.modelViewState, ACADEMY_MODEL_NONE);

    OpenSpecies(5, 9, 1);
    // Five empty updates use up the wait, so the next press is acted on.
    Idle(5);
    EXPECT_EQ(Press(kA), 11);
    OpenSpecies(5, 9, 1);
    Idle(5);
    EXPECT_EQ(Press(kB), 9);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
}

TEST_F(SpeciesDataPage, BWithReturnPageTenKeepsThePage) {
    // The return page is the page's own number, so B's answer means no switch. The cue still
    // plays, but the model stays requested, unlike when the page is left.
    OpenSpecies(5, kPage);
    Idle(5);
    EXPECT_EQ(Press(kB), kPage);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(gAcademy.modelViewState, ACADEMY_MODEL_REQUESTED);
}

TEST_F(SpeciesDataPage, TheChartIsDrawnInTheFirstThreeFramesThenTheStatNodesHide) {
    OpenSpecies(5);
    for (int frame = 0; frame < 3; ++frame) {
        SpeciesData_Draw();
        // The book shows only after the first draw, while the stat nodes stay for all three; the
        // fourth draw hides them and leaves the step at 3.
        EXPECT_EQ(ContentShown("book"), frame == 0) << frame;
        EXPECT_TRUE(Shown(58, "mthp"));
    }
    SpeciesData_Draw();
    EXPECT_EQ(gSpeciesDataPage.drawStep, 3);
    for (const char* node : {"mthp", "mtat", "mtbk", "mtsa", "mtsb", "mtsp", "ers0", "ers1", "ers2"}) {
        EXPECT_FALSE(Shown(58, node)) << node;
    }
}

// The corners where the rectangles drawn since the mark start, in whole pixels.
std::vector<std::pair<int, int>> RectStarts(const std::vector<DisplayCommand>& drawn) {
    std::vector<std::pair<int, int>> starts;
    for (const DisplayCommand& c : OfOp(drawn, 0xE4)) {
        // The second word holds the start corner, x above y, 12 bits each and in quarter pixels: x
        // 100 is stored as 400.
        starts.emplace_back(static_cast<int>((c.w1 >> 12) & 0xFFF) / 4, static_cast<int>(c.w1 & 0xFFF) / 4);
    }
    // Sorted by x and then y, so the check does not depend on the order in which the parts are
    // drawn.
    std::sort(starts.begin(), starts.end());
    return starts;
}

TEST_F(SpeciesDataPage, AStatAboveItsMaximumDrawsAFullBarAndTheExcessFourPixelsLower) {
    std::vector<SyntheticImage> bars;
    for (int i = 0; i < 9; ++i) {
        bars.push_back(MakeImage(8, 14, 0, 2));
    }
    AddImageGroup(199, bars);
    OpenSpecies(5);
    using Starts = std::vector<std::pair<int, int>>;
    // Full: caps at 100 and 100 + 142, the middle from 108; the excess of 2 is 2 long, too short for
    // a middle.
    Mark();
    // The bar is 150 long and a cap 8 wide, so the right cap starts at 100 + 150 - 8 = 242. The
    // excess has its two caps at y 54.
    SpeciesData_DrawStatBar(100, 50, 150, 130, 128, 0);
    EXPECT_EQ(RectStarts(Drawn()), (Starts{{100, 50}, {100, 54}, {102, 54}, {108, 50}, {242, 50}}));
    // Within the maximum: 150 * 60 / 120 = 75, less the cap.
    Mark();
    SpeciesData_DrawStatBar(100, 50, 150, 60, 120, 1);
    // The bar ends at 175, so the right cap starts at 167. With nothing above the maximum, no
    // rectangle starts at y 54.
    EXPECT_EQ(RectStarts(Drawn()), (Starts{{100, 50}, {108, 50}, {167, 50}}));
}

} // namespace
} // namespace SpeciesDataCases
} // namespace KorvaneTest
