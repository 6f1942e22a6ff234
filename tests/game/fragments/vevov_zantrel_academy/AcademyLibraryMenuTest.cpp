// The academy's library menu over layouts of the test's own, reached through the page table: the
// topic grid's navigation in its order, A opening a topic's page, B, the pulsing icons and the
// labels and help line of the topic.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace LibraryMenuCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kUp = PAD_BUTTON_D_UP, kDown = PAD_BUTTON_D_DOWN,
                        kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kLibraryPage = 7;
// The colours are written with their first byte highest, which is how Colours puts them together
// from the text node.
constexpr std::uint32_t kNormal1 = 0xC3A05AFFu, kNormal2 = 0xE1C38CFFu, kChosen = 0xFFFF00FFu;
// Both name lists are in topic order, so index t gives the cursor and the label of topic t.
const char* const kCursors[] = {"te_1", "te_2", "te_3", "te_4", "te_5", "te_6"};
const char* const kLabels[] = {"it_f", "po_f", "wa_f", "ai_f", "ta_f", "so_f"};

// The topic is set before the page opens, so each test starts on an open menu at the species
// topic.
class LibraryMenu : public AcademyPageTest {
  protected:
    LibraryMenu() {
        AddAcademyLayouts();
        gAcademyLibraryMenu.topic = ACADEMY_TOPIC_SPECIES;
        Open(kLibraryPage);
    }
    // Changes the topic behind the open page's back and drops the cues so far. The tests run an
    // update before they look at the layout again.
    void At(std::uint16_t topic) {
        gAcademyLibraryMenu.topic = topic;
        TakeCues();
    }
};

TEST_F(LibraryMenu, OpensWithItsLayoutsOnTheCurrentTopic) {
    EXPECT_EQ(gAcademy.pageFrames, 1);
    for (int t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        EXPECT_EQ(Shown(32, kCursors[t]), t == ACADEMY_TOPIC_SPECIES) << t;
    }
    // These are two different flags: Shown looks at UI_NODE_ACTIVE, so the book counts as shown
    // while its UI_NODE_SHOWN bit is clear.
    EXPECT_EQ(Node(32, "book")->flags & UI_NODE_SHOWN, 0) << "its content hidden";
    EXPECT_TRUE(Shown(32, "book"));
    EXPECT_EQ(TextIndex(76, "slif"), 7);
    EXPECT_EQ(TextIndex(53, "titl"), 16);
    const char* const icons[] = {"item", "zant", "waza", "aish", "tama", "sosa"};
    for (int t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        std::uint32_t name = 0;
        // The copied node is an array of bytes, so its name is taken out with memcpy rather than
        // through a UiNode pointer.
        std::memcpy(&name, gAcademyLibraryMenu.icons[t].nodeCopy + offsetof(UiNode, name), sizeof name);
        EXPECT_EQ(name, UI_NAME(icons[t][0], icons[t][1], icons[t][2], icons[t][3])) << "bound as a strip image";
        EXPECT_EQ(Node(32, icons[t])->callback, &AcademyLib_StripImageCallback);
    }
}

TEST_F(LibraryMenu, DirectionsMoveInTheTopicsOrderAndTheFirstThatAppliesWins) {
    struct Case {
        std::uint16_t from;
        std::uint16_t buttons;
        std::uint16_t to;
    };
    // The moves describe two rows, 0 1 2 above 3 5 4: the middle of the lower row is topic 5, not
    // 4. With two directions held, each topic tries them in an order of its own. Topic 1 goes down
    // before left and left before right, so down with left gives 5 and left with right gives 0.
    const Case cases[] = {
        // Every topic and direction.
        {0, kRight, 1}, {0, kDown, 3}, {0, kLeft, 0}, {0, kUp, 0},
        {1, kDown, 5}, {1, kLeft, 0}, {1, kRight, 2}, {1, kUp, 1},
        {2, kLeft, 1}, {2, kDown, 4}, {2, kRight, 2}, {2, kUp, 2},
        {3, kUp, 0}, {3, kRight, 5}, {3, kLeft, 3}, {3, kDown, 3},
        {4, kUp, 2}, {4, kLeft, 5}, {4, kRight, 4}, {4, kDown, 4},
        {5, kUp, 1}, {5, kLeft, 3}, {5, kRight, 4}, {5, kDown, 5},
        // Two at once: the topic's order decides.
        {0, kRight | kDown, 1}, {1, kLeft | kRight, 0}, {1, kDown | kLeft, 5}, {5, kLeft | kRight, 3},
        {5, kUp | kRight, 1}, {4, kUp | kLeft, 2}, {3, kRight | kUp, 0},
        // One that does not apply leaves the other.
        {0, kLeft | kDown, 3}, {2, kRight | kDown, 4},
        // A with a direction moves and opens nothing.
        {0, kRight | kA, 1}, {3, kUp | kA, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " with 0x" << std::hex << c.buttons);
        At(c.from);
        EXPECT_EQ(Press(c.buttons), kLibraryPage);
        EXPECT_EQ(gAcademyLibraryMenu.topic, c.to);
        // Cue 1 belongs to a change of topic, and a direction that leads nowhere is silent.
        EXPECT_EQ(TakeCues(), c.to != c.from ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
        for (int t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
            EXPECT_EQ(Shown(32, kCursors[t]), t == c.to) << t;
        }
    }
}

TEST_F(LibraryMenu, AOpensTheTopicsPageAndBGoesBackToTheEntrance) {
    const std::uint16_t pages[ACADEMY_TOPIC_COUNT] = {19, 8, 13, 16, 23, 21};
    for (std::uint16_t t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        At(t);
        // A direction that does not apply to the topic leaves A to open it.
        const std::uint16_t stray = t == 0 ? kLeft : t == 2 ? kRight : 0;
        // Press returns the page asked for without opening it, so the menu stays open and the loop
        // can go on to the next topic.
        EXPECT_EQ(Press(kA | stray), pages[t]) << t;
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{191}) << t;
        EXPECT_EQ(gAcademyLibraryMenu.topic, t);
    }
    At(4);
    // On their own, A would open page 23 here and up would move to topic 2.
    EXPECT_EQ(Press(kB | kA | kUp), ACADEMY_PAGE_ENTRANCE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(gAcademyLibraryMenu.topic, 4) << "B comes first";

    // Back from a topic's page the menu keeps it.
    Open(23);
    Open(kLibraryPage);
    EXPECT_TRUE(Shown(32, "te_5"));
    EXPECT_EQ(Press(0), kLibraryPage);
    EXPECT_EQ(TextIndex(76, "slif"), 11);
}

TEST_F(LibraryMenu, TheTopicsIconPulsesTallerTheOthersSmallerAndItsLabelAndHelpAreLit) {
    // The sine values come from the test's own table, which has to stay in scope for every update
    // below.
    SyntheticSineTable sines;
    At(ACADEMY_TOPIC_MOVES);
    const std::uint16_t help[ACADEMY_TOPIC_COUNT] = {10, 7, 8, 9, 11, 12};
    // Phase 0, then a quarter turn four updates on.
    const struct {
        int updates;
        float current, other;
    } steps[] = {{1, 1.1f, 0.8f}, {4, 1.0f, 0.88f}};
    for (const auto& step : steps) {
        Idle(step.updates);
        for (int t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
            const AcademyStripImage& icon = gAcademyLibraryMenu.icons[t];
            // Only the height pulses; the width stays at 1.0 for the current topic and 0.8 for the
            // others.
            EXPECT_FLOAT_EQ(icon.scaleX, t == ACADEMY_TOPIC_MOVES ? 1.0f : 0.8f) << t;
            EXPECT_NEAR(icon.scaleY, t == ACADEMY_TOPIC_MOVES ? step.current : step.other, 1e-4f) << t;
            EXPECT_EQ(icon.colour, 0xFFFFFFFFu);
            EXPECT_EQ(Colours(32, kLabels[t]), t == ACADEMY_TOPIC_MOVES ? (std::vector<std::uint32_t>{kChosen, kChosen})
                                                                         : (std::vector<std::uint32_t>{kNormal1, kNormal2}));
        }
    }
    // Each update scales the icons by the phase and then adds 4096. The first one therefore uses 0
    // and the fifth uses 16384, a quarter of a 65536 turn, where the current icon is down to 1.0
    // and the others are up to 0.88.
    EXPECT_EQ(gAcademyLibraryMenu.iconPhase, 5 * 4096);
    for (std::uint16_t t = 0; t < ACADEMY_TOPIC_COUNT; ++t) {
        At(t);
        Press(0);
        EXPECT_EQ(TextIndex(76, "slif"), help[t]) << t;
    }
}

} // namespace
} // namespace LibraryMenuCases
} // namespace KorvaneTest
