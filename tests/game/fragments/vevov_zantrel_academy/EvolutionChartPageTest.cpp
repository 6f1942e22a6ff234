// The academy's evolution chart page over a layout and an evolution family of the test's own: the
// swapped windows, names and labels of the families that start at 43 or 60, the conditions by
// method (a level only for the first two stages, an item name), the portrait sizes and strips, and
// B kept waiting until every portrait has rendered.

#include "../../save/CreatureFixture.h"
#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/EvolutionChart.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace EvolutionChartPageCases {
namespace {

// OpenChart opens kEmptyPage before kPage, so the chart page is entered anew whichever page was
// current. kLayout is the one layout built here, and each entry of mLayouts names it.
constexpr std::uint16_t kPage = 12, kEmptyPage = 30, kLayout = 42;
constexpr std::uint32_t kLayouts = 0x81F30200u, kTypeCodes = 0x81F30300u, kTypeTexts = 0x81F30400u;

// The constructor builds the layout, a family of four from species 60 and the type tables;
// OpenChart then picks the species and the kind. The global table slot points into this object, so
// the destructor must clear it.
class EvolutionChartPage : public AcademyPageTest {
  protected:
    EvolutionChartPage() {
        LayoutWriter layout;
        layout.Group("EVOL")
            .Down()
            .Images({"wi_1", "wi_2", "wi_3", "wi_4", "nasi", "onof", "ya_1"})
            .Texts({"po_1", "po_2", "po_3", "po_4", "de_1", "de_2", "de_3", "de_4", "lv_1", "lv_2", "lv_3", "slif"});
        AddLayout(kLayout, layout.Up().Done());
        // Table 9 holds one kind per species, indexed by species - 1: species 60 is at entry 59.
        // The word count must match the size of mKinds.
        gAcademyTables[9] = mKinds;
        gAcademyTableWords[9] = 251;
        // 60 -> 61 at level 25 -> 62 by item 5; 60 -> 63 at level 30, a third stage's level.
        mCreatures.Evolutions(60, {1, 25, 61, 1, 30, 63});
        // A triple is method, parameter, species. The family walk goes depth first, so the members
        // come out as 60, 61, 62, 63, although 60 itself lists 61 and 63.
        mCreatures.Evolutions(61, {2, 5, 62});
        mCreatures.Lift();
        // After the creature tables, which install their own table set.
        std::vector<std::string> names;
        // Codes and text indices both map a number to itself, so type 4 reads as "T4". The last
        // three rounds write codes 0 to 2 again with the same values.
        for (int i = 0; i < 20; ++i) {
            mCodes[i % 17] = static_cast<std::int16_t>(i % 17);
            mTexts[i] = static_cast<std::uint16_t>(i);
            names.push_back("T" + std::to_string(i));
        }
        AddMessageGroup(12, names);
        InstallData({{kLayouts, 0, mLayouts}, {kTypeCodes, 0, mCodes}, {kTypeTexts, 0, mTexts}});
        gAcademyData.chartLayouts = kLayouts;
        gAcademyData.typeCodes = kTypeCodes;
        gAcademyData.typeTextIndex = kTypeTexts;
    }
    ~EvolutionChartPage() override {
        gAcademyTables[9] = nullptr;
        gAcademyTableWords[9] = 0;
    }
    // The kind and the link must be in place before kPage opens, since the tests read the finished
    // chart straight after.
    void OpenChart(std::int16_t species, std::uint16_t kind) {
        mKinds[species - 1] = kind;
        gSpeciesDataLink = SpeciesDataLink{species, 9, 0};
        Open(kEmptyPage);
        Open(kPage);
    }
    // Expands a lone placeholder, "#59" for slot 59, so a test can read what the page stored in
    // that slot.
    static std::string Arg(int slot) {
        char text[8] = {}, out[32] = {};
        std::snprintf(text, sizeof text, "#%02d", slot);
        Message_ExpandPlaceholders(out, sizeof out, text);
        return out;
    }
    // The cast holds for text nodes only; the callers pass the lv_ labels.
    static std::uint16_t Group(const char* name) {
        return reinterpret_cast<UiTextNode*>(Node(kLayout, name))->group;
    }

    CreatureData mCreatures;
    std::uint16_t mLayouts[EVOLUTION_CHART_KINDS] = {kLayout, kLayout, kLayout, kLayout,
                                                     kLayout, kLayout, kLayout, kLayout};
    std::uint16_t mKinds[251] = {};
    std::int16_t mCodes[17] = {};
    std::uint16_t mTexts[20] = {};
};

TEST_F(EvolutionChartPage, AFamilyFromSixtySwapsTheFirstTwoAndLabelsEachStep) {
    OpenChart(60, 3);
    const EvolutionChartState& c = gEvolutionChart;
    EXPECT_EQ(c.firstStage, 60);
    EXPECT_EQ(c.windows[0], Node(kLayout, "wi_2"));
    EXPECT_EQ(c.windows[1], Node(kLayout, "wi_1"));
    EXPECT_EQ(c.data[0], Node(kLayout, "de_2"));
    // The data node's value is the species number itself, while the name's text index is one less:
    // 60 gives 59 and 61 gives 60.
    EXPECT_EQ(Node(kLayout, "de_2")->value, 60u);
    EXPECT_EQ(TextIndex(kLayout, "po_2"), 59) << "the first stage's name";
    EXPECT_EQ(TextIndex(kLayout, "po_1"), 60);
    EXPECT_EQ(TextIndex(kLayout, "slif"), 86 + 3);
    // Labels lv_2, lv_3, lv_1 for members 1, 2, 3: 61 by level, 62 by item, 63 by level at stage 3.
    EXPECT_EQ(Group("lv_2"), 59);
    // The level label takes its number from placeholder 59, filled with the 25 of the first
    // triple.
    EXPECT_EQ(TextIndex(kLayout, "lv_2"), 72);
    EXPECT_EQ(Arg(59), "25");
    EXPECT_EQ(Group("lv_3"), 8);
    // Item 5 is text 4 of group 8, because the item names count from 0.
    EXPECT_EQ(TextIndex(kLayout, "lv_3"), 4);
    // The table gives 63 a level of 30, yet its label stays at group 0, text 0: member 3 gets no
    // level text.
    EXPECT_EQ(Group("lv_1"), 0);
    EXPECT_EQ(TextIndex(kLayout, "lv_1"), 0);
    EXPECT_TRUE(Shown(kLayout, "ya_1")) << "kind 3 keeps the layout's kind-0 nodes";
    EXPECT_FALSE(Shown(kLayout, "nasi"));
    ASSERT_NE(c.portraits, nullptr);
    // Species 60 and its three evolved members make four portraits.
    EXPECT_EQ(c.portraits->size, 4);
}

// The family is the same as in the kind 3 test, so the hidden nodes follow from the kind alone.
TEST_F(EvolutionChartPage, KindZeroOfItsLayoutHidesTheSecondWindowsNodes) {
    OpenChart(60, 0);
    EXPECT_FALSE(Shown(kLayout, "de_1"));
    EXPECT_FALSE(Shown(kLayout, "ya_1"));
    EXPECT_FALSE(Shown(kLayout, "onof"));
    EXPECT_TRUE(Shown(kLayout, "nasi"));
    EXPECT_EQ(Node(kLayout, "wi_1")->flags & UI_NODE_SHOWN, 0);
}

TEST_F(EvolutionChartPage, BWaitsUntilEveryPortraitHasRendered) {
    OpenChart(60, 3);
    PortraitSet* set = gEvolutionChart.portraits;
    ASSERT_NE(set, nullptr);
    // If the set were idle already, the first B would prove nothing about waiting.
    ASSERT_FALSE(PortraitSet_IsIdle(set));
    EXPECT_EQ(Press(PAD_BUTTON_B), kPage);
    for (int i = 0; i < set->size; ++i) {
        // Bit 0 marks an entry as still pending; the other state bits are kept. The set is not
        // touched after the next B, which drops it.
        set->entries[i].state = static_cast<std::uint16_t>(set->entries[i].state & ~1u);
    }
    EXPECT_EQ(Press(PAD_BUTTON_B), 10);
    EXPECT_EQ(gEvolutionChart.portraits, nullptr);
}

TEST_F(EvolutionChartPage, APortraitIsDrawnInStripsOfOneTextureLoadEach) {
    struct Case {
        std::uint16_t kind;
        std::vector<int> tops;
    };
    // Kind 3 is 64 wide in strips of 32 rows, kind 0 is 128 wide in strips of 16: both are 4096
    // bytes at two bytes a pixel. Kind 6, 84 square, takes four strips of 21 rows, and kind 7
    // draws nothing.
    const std::vector<Case> cases = {
        {3, {20, 52}},
        {0, {20, 36, 52, 68, 84, 100, 116, 132}},
        {6, {20, 41, 62, 83}},
        {7, {}},
    };
    const std::vector<std::uint16_t> pixels(128 * 128, 0x1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gEvolutionChart.chartKind = c.kind;
        Mark();
        EvolutionChart_DrawPortrait(10, 20, pixels.data());
        std::vector<int> tops;
        for (const DisplayCommand& rect : OfOp(Drawn(), 0xE4)) {
            // The rectangle's second word packs x in bits 12 to 23 and y in bits 0 to 11, both in
            // quarter pixels: a top of 52 is stored as 208.
            EXPECT_EQ(static_cast<int>((rect.w1 >> 12) & 0xFFF) / 4, 10);
            tops.push_back(static_cast<int>(rect.w1 & 0xFFF) / 4);
        }
        EXPECT_EQ(tops, c.tops);
    }
}

TEST_F(EvolutionChartPage, TheDataLineNamesOneTypeWhenBothMapToTheSameIndex) {
    OpenChart(60, 3);
    const SpeciesData saved = gSpeciesData[60];
    UiNode* node = Node(kLayout, "de_1");
    // de_1 shows member 1, species 61, whose data is entry 60 because the table starts at species
    // 1.
    ASSERT_EQ(node->value, 61u);
    gSpeciesData[60].type1 = 4;
    gSpeciesData[60].type2 = 4;
    EvolutionChart_DataCallback(UI_EVENT_DRAW, node);
    EXPECT_EQ(Arg(47), "T4") << "one type: its name alone";
    gSpeciesData[60].type2 = 7;
    EvolutionChart_DataCallback(UI_EVENT_DRAW, node);
    EXPECT_EQ(Arg(47), "T4/T7");
    gSpeciesData[60] = saved;
}

// An unknown kind returns false and still writes both sizes, as -1, over the zeros set here.
TEST(EvolutionChartPortraits, SizesByKindAndNothingAboveSix) {
    const int sides[] = {128, 128, 84, 64, 64, 64, 84};
    for (int kind = 0; kind <= 7; ++kind) {
        std::int32_t w = 0, h = 0;
        const bool known = EvolutionChart_PortraitSize(kind, &w, &h);
        EXPECT_EQ(known, kind <= 6) << kind;
        EXPECT_EQ(w, kind <= 6 ? sides[kind] : -1) << kind;
        EXPECT_EQ(h, w) << kind;
    }
}

} // namespace
} // namespace EvolutionChartPageCases
} // namespace KorvaneTest
