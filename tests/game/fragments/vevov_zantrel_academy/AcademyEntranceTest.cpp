// The academy's entrance and its plain page over layouts of the test's own, reached through the page
// table: the first visit's slide, the choices and where they lead, the remembered choice of a later
// visit, the help line by mastery, and leaving after B.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyEntrance.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace EntranceCases {
namespace {

// Steps the entrance one update at a time and reads back what a visitor would notice: the panel's
// height, cursors, label colours, help text and cues, with the page that each update asks for.
// Open enters a page, Press runs one update with the given buttons, and TakeCues hands over the
// cues since its last call, so the order of these calls decides what a check sees. The first-visit
// flag in gAcademy chooses between the slide and a panel in place, and tests that do not want the
// slide clear it before Open.
constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint32_t kNormal1 = 0xC3A05AFFu, kNormal2 = 0xE1C38CFFu, kChosen = 0xFFFF00FFu;

class Entrance : public AcademyPageTest {
  protected:
    Entrance() { AddAcademyLayouts(); }
    // Read from the layout node each time, so it follows the slide.
    std::int16_t PanelY() { return Node(210, "back")->y; }
};

// The flag is already cleared when the page opens, so the slide runs on the entrance's own state.
// The 480 pixels take twelve steps of 40: updates 0 to 14 wait at -380, update 15 gives -340,
// update 25 gives 60 and update 26 gives 100.
TEST_F(Entrance, TheFirstVisitSlidesThePanelInAndHearsNoButtonsUntilItRests) {
    Open(ACADEMY_PAGE_ENTRANCE);
    EXPECT_EQ(PanelY(), 100 - 480);
    EXPECT_EQ(gAcademy.firstVisit, 0);
    EXPECT_EQ(gAcademy.pageFrames, 1);
    EXPECT_FALSE(Shown(210, "csr0"));
    EXPECT_FALSE(Shown(210, "csr1"));
    EXPECT_EQ(TextIndex(53, "titl"), 15);
    // Fifteen updates at rest high up, then 40 a frame: eleven frames still above, the twelfth in
    // place. A and B pressed all along are not heard.
    std::vector<int> ys;
    for (int i = 0; i < 27; ++i) {
        // A and B stop one update before the panel rests, so they are pressed only while it is
        // waiting or moving.
        EXPECT_EQ(Press(i < 26 ? kA | kB : 0), ACADEMY_PAGE_ENTRANCE) << i;
        ys.push_back(PanelY());
        if (i == 14) {
            EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{}) << "no cue before the slide";
        }
        if (i == 15) {
            EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{169}) << "the slide's first frame";
        }
    }
    EXPECT_EQ(ys[14], 100 - 480);
    EXPECT_EQ(ys[15], 100 - 440);
    EXPECT_EQ(ys[25], 100 - 40);
    EXPECT_EQ(ys[26], 100) << "at rest where the layout put it";
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{235});
    EXPECT_EQ(gAcademyEntrance.leaving, 0);
    EXPECT_EQ(gAcademyEntrance.frameCounter, 20);
    // At rest the choice shows: the hall's, on the first cursor and the second label.
    EXPECT_TRUE(Shown(210, "csr0"));
    EXPECT_FALSE(Shown(210, "csr1"));
    // The labels run opposite to the cursors: csr0 goes with txt1.
    EXPECT_EQ(Colours(210, "txt1"), (std::vector<std::uint32_t>{kChosen, kChosen}));
    EXPECT_EQ(Colours(210, "txt0"), (std::vector<std::uint32_t>{kNormal1, kNormal2}));
}

// Left and Right move the choice before A is looked at, so Right with A opens the library in one
// update. A move that changes the choice gives cue 1 and A gives 190; Left on the hall gives none.
// The other help lines need a level of exactly 7: 0x0F has the same three bits set and does not
// count.
TEST_F(Entrance, ChoicesLeadToTheHallOrTheLibraryAndAreRememberedForTheNextVisit) {
    struct Case {
        const char* what;
        std::uint8_t level;
        std::vector<std::uint16_t> presses;
        std::uint16_t page;
        std::vector<std::int32_t> cues;
        std::uint16_t help;
    };
    const Case cases[] = {
        {"A at once: the hall", 0, {kA}, ACADEMY_PAGE_HALL, {190}, 48},
        {"Left on the hall: nothing", 0, {kLeft, kA}, ACADEMY_PAGE_HALL, {190}, 48},
        {"Right: the library", 0, {kRight, kA}, 7, {1, 190}, 2},
        {"Right with A: the library at once", 0, {kRight | kA}, 7, {1, 190}, 2},
        {"Right and Left again", 0, {kRight, kLeft, kA}, ACADEMY_PAGE_HALL, {1, 1, 190}, 48},
        {"every course mastered: the hall's other help", 7, {kA}, ACADEMY_PAGE_HALL, {190}, 37},
        {"every course mastered: the library's", 7, {kRight, kA}, 7, {1, 190}, 38},
        {"three medals but not the whole byte", 0x0F, {kA}, ACADEMY_PAGE_HALL, {190}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAcademy();
        // Without this, the slide would swallow the presses of the case.
        gAcademy.firstVisit = 0;
        Save_SetAcademyLevel(c.level);
        Open(ACADEMY_PAGE_ENTRANCE);
        EXPECT_EQ(gAcademyEntrance.mastered, c.level == 7 ? 1 : 0);
        // Set to another topic first, so the check below can tell that choosing the library
        // changes it and choosing the hall does not.
        gAcademyLibraryMenu.topic = ACADEMY_TOPIC_TYPES;
        std::uint16_t page = 0;
        for (const std::uint16_t buttons : c.presses) {
            page = Press(buttons);
            if (buttons != kA && (buttons & kA) == 0) {
                EXPECT_EQ(page, ACADEMY_PAGE_ENTRANCE);
            }
        }
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(TakeCues(), c.cues);
        EXPECT_EQ(TextIndex(210, "msg_"), c.help);
        EXPECT_EQ(gAcademyLibraryMenu.topic, c.page == 7 ? ACADEMY_TOPIC_SPECIES : ACADEMY_TOPIC_TYPES)
            << "the library opens on its species";

        // Back on the entrance: in place at once, on the choice made.
        Open(c.page);
        Open(ACADEMY_PAGE_ENTRANCE);
        EXPECT_EQ(PanelY(), 100);
        EXPECT_EQ(Press(0), ACADEMY_PAGE_ENTRANCE);
        EXPECT_EQ(Shown(210, "csr1"), c.page == 7);
        // No direction is pressed on this visit, so A reaching the same page shows that the choice
        // was kept.
        EXPECT_EQ(Press(kA), c.page);
        // Drops the cue of this A, which would otherwise be counted in the next case.
        TakeCues();
    }
}

// B starts a countdown during which the page stays the entrance and buttons are ignored: A opens
// nothing and Right leaves the choice on the hall.
TEST_F(Entrance, BLeavesTheAcademyOnTheSeventhUpdateAfterItWhateverIsPressed) {
    gAcademy.firstVisit = 0;
    Open(ACADEMY_PAGE_ENTRANCE);
    EXPECT_EQ(Press(kB), ACADEMY_PAGE_ENTRANCE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
    for (int i = 1; i <= 7; ++i) {
        // Checked before the update, so the code still says stay after six updates and changes in
        // the seventh.
        EXPECT_EQ(gAcademy.exitCode, ACADEMY_EXIT_STAY) << i;
        EXPECT_EQ(Press(i % 2 == 0 ? kA : kRight), ACADEMY_PAGE_ENTRANCE) << i;
    }
    EXPECT_EQ(gAcademy.exitCode, ACADEMY_EXIT_LEAVE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{}) << "nothing else was heard";
    EXPECT_EQ(gAcademyEntrance.choice, ACADEMY_ENTRANCE_HALL);
}

// Here B goes back to the entrance at once, without the countdown, and other buttons keep the
// page.
TEST_F(Entrance, ThePlainPageShowsItsLayoutUntilB) {
    Open(2);
    EXPECT_NE(Academy_GetLayoutRoot(27), nullptr);
    EXPECT_EQ(gAcademy.background, nullptr);
    EXPECT_EQ(Press(kA | kLeft), 2);
    EXPECT_EQ(Press(kB), ACADEMY_PAGE_ENTRANCE);
}

} // namespace
} // namespace EntranceCases
} // namespace KorvaneTest
