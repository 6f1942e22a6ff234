// The creature arrange screen over the real Lab widgets, transitions and the in-memory storage:
// the transfer rules per source and destination, the refusals of the commands, box cycling, moving
// into the gap, reordering and releasing, and the pane lists' speeds.

#include "PcScreenFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Video.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabMonScreen.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kMonA = 0x8000;
constexpr std::uint16_t kMonB = 0x4000;
constexpr std::uint16_t kMonCRight = 0x0001;
constexpr std::uint16_t kMonDown = 0x0400;

class LabMonScreenTest : public PcScreenTest {
  protected:
    // A test whose screen was never made, such as the one without room for the pool, has a null
    // pointer and frees nothing here. Otherwise the pointer is cleared after the frees, because it
    // is global and would reach the next test.
    ~LabMonScreenTest() override {
        if (gLabMonScreen != nullptr) {
            LabPanel_FreeSet();
            MonInfo_Free();
            gLabMonScreen = nullptr;
        }
    }
    // The screen started and its panels open.
    void Start() {
        LabMonScreen_Init();
        ASSERT_NE(gLabMonScreen, nullptr);
        // Sixty frames carry the opening to its end, and the open left pane is also what switches
        // Frames to the screen's own drawing. The cues are dropped last, so a test compares just
        // the sounds of its own presses.
        Frames(60);
        ASSERT_EQ(gLabPcPanels[LAB_PANE_LEFT].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
        Cues().clear();
    }
    // Frames of the widgets and the screen's update and drawing, pressing in the first one.
    void Frames(int n, std::uint16_t press = 0) {
        // The lambda runs once a frame, widgets before the screen's update. Exactly one of its two
        // branches then steps the transition, so it advances by one frame whether or not the panes
        // are open.
        PcScreenTest::Frames(n, press, [] {
            LabLib_UpdateWidgets();
            LabMonScreen_Update();
            // The screen's drawing steps the transition once its panes are open.
            if (gLabPcPanels != nullptr && gLabPcPanels[LAB_PANE_LEFT].state == LAB_WIDGET_OPEN) {
                LabMonScreen_Draw();
                LabLib_DrawWidgets();
            } else {
                LabLib_StepTransition();
            }
        });
    }
    static LabMonScreen& S() { return *gLabMonScreen; }
    // A pane of the screen's focus showing a box, with the command chosen.
    static void Focus(std::uint8_t side, std::int16_t command) {
        // Side and command are written straight into the screen instead of being chosen in its
        // menu. Menu mode 0 gives the D-pad back to the two lists, and step 0 means no creature is
        // picked up, so the next A press is the pick-up.
        S().side = side;
        S().command = command;
        LabTwoPane_SetMenuMode(0, &S().menuFocus, &S().paneList[0], &S().paneList[1]);
        gLabPcStep = 0;
    }
    static std::vector<int> Species(const LabMonBox* box) {
        std::vector<int> species;
        for (int i = 0; i < box->count; ++i) {
            species.push_back(box->entries[i]->mon.species);
        }
        return species;
    }
    static MonRecord Other(std::uint8_t species) {
        MonRecord mon = Creature(species);
        mon.trainerId = 1;
        return mon;
    }
};

TEST_F(LabMonScreenTest, TransferRulesBySourceAndDestination) {
    // The from and to pairs are source and box: source 0 is the party, 1 the cartridge's boxes, 2
    // the game save's. So {2, 0} to {2, 1} stays inside the game save. A code of 0 means the
    // transfer is allowed.
    struct Case {
        const char* name;
        std::uint8_t gameId;
        std::uint8_t from[2];
        std::uint8_t to[2];
        std::int16_t command;
        MonRecord mon;
        bool veteran;
        bool mailFull;
        std::int32_t code;
    };
    // Each of these two breaks one limit: species 160 is above 151, while species 20 is within it
    // but knows move 200, above 165. Both give code 1.
    MonRecord late = Creature(160);
    MonRecord lateMove = Creature(20, 0, {200});
    MonRecord mail = Creature(20, kMailItem);
    // The mail carrier gets the cartridge trainer's id and name, so the rule about other trainers
    // cannot be what decides the mail cases.
    mail.trainerId = kTrainerId;
    std::strcpy(reinterpret_cast<char*>(mail.trainerName), "RED");
    const std::vector<Case> cases = {
        {"species above 151 to a first-generation cartridge", 1, {2, 0}, {1, 0}, 2, late, false, false, 1},
        {"a move above 165 to its party", 1, {2, 0}, {0, 0}, 2, lateMove, false, false, 1},
        {"the same creature between game-save boxes", 1, {2, 0}, {2, 1}, 2, late, false, false, 0},
        {"mail into a cartridge box", 5, {0, 0}, {1, 0}, 2, mail, false, false, 3},
        {"mail into the party", 5, {1, 0}, {0, 0}, 2, mail, false, false, 0},
        {"mail to a first-generation cartridge", 1, {2, 0}, {0, 0}, 2, mail, false, false, 2},
        {"another trainer's to the game save", 5, {1, 0}, {2, 0}, 2, Other(20), false, false, 4},
        {"another trainer's for a veteran", 5, {1, 0}, {2, 0}, 2, Other(20), true, false, 0},
        {"another trainer's between game-save boxes", 5, {2, 0}, {2, 1}, 2, Other(20), false, false, 0},
        {"mail to the game save with its places taken", 5, {0, 0}, {2, 0}, 2, mail, false, true, 5},
        {"swapping it there", 5, {0, 0}, {2, 0}, 4, mail, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseGame(c.gameId);
        Start();
        // Set after Start, so that the opening of the screen cannot overwrite them.
        gLabPcVeteran = c.veteran ? 1 : 0;
        std::fill(std::begin(gLabMailUsed), std::end(gLabMailUsed), c.mailFull ? 1 : 0);
        S().pane[0][0] = c.from[0];
        S().pane[0][1] = c.from[1];
        S().pane[1][0] = c.to[0];
        S().pane[1][1] = c.to[1];
        Focus(0, c.command);
        LabMonSlot slot{};
        // The slot stands in no box: source and destination come from the panes set above, and the
        // slot supplies just the creature.
        slot.mon = c.mon;
        EXPECT_EQ(LabMonScreen_CheckTransfer(&slot), c.code);
        S().menuFocus = 1;
        EXPECT_EQ(LabMonScreen_CheckTransfer(&slot), 0) << "the menu checks nothing";
        LabMonScreen_OnExit();
        gLabPcVeteran = 0;
    }
}

TEST_F(LabMonScreenTest, AMoveIntoAFullBoxIsRefused) {
    for (std::uint8_t i = 0; i < 6; ++i) {
        PutCartridgeMon(0x20, 0, Creature(static_cast<std::uint8_t>(10 + i)));
    }
    PutCartridgeMon(0x21, 0, Creature(30));
    Start();
    Focus(1, LAB_MON_MOVE);
    Frames(1, kMonA);
    // The refusal comes at the first A press, before a creature is picked up: the step stays 0,
    // and a message opens with cue 73.
    EXPECT_EQ(gLabPcStep, 0u);
    ASSERT_NE(gMsgPanel, nullptr);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{73});
    EXPECT_EQ(S().blocked, 2);
}

TEST_F(LabMonScreenTest, BoxCyclingWrapsAndSkipsTheOtherPanesBox) {
    Start();
    const std::uint8_t saveBoxes = gLabMonSources[2].boxCount;
    ASSERT_GT(saveBoxes, 0);
    // The last game-save box wraps to the party, or past it when the other pane shows it.
    S().pane[0][0] = 2;
    // Boxes count from 0, so the last is the count less one. From there the right C button leads
    // past the last source to the party, {0, 0}.
    S().pane[0][1] = static_cast<std::uint8_t>(saveBoxes - 1);
    S().pane[1][0] = 1;
    S().pane[1][1] = 3;
    Frames(1, kMonCRight);
    EXPECT_EQ(S().pane[0][0], 0);
    S().pane[0][0] = 2;
    S().pane[0][1] = static_cast<std::uint8_t>(saveBoxes - 1);
    // With the right pane on the party the same press goes one source further, to {1, 0}. The left
    // pane had to be put back first, because the press before moved it.
    S().pane[1][0] = 0;
    Frames(1, kMonCRight);
    EXPECT_EQ(S().pane[0][0], 1);
    EXPECT_EQ(S().pane[0][1], 0);
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{308, 308}));
}

TEST_F(LabMonScreenTest, AMovedCreatureFillsTheGapAndItsBoxClosesUp) {
    PutCartridgeMon(0x20, 0, Creature(10));
    PutCartridgeMon(0x20, 0, Creature(11));
    PutCartridgeMon(0x21, 0, Creature(30));
    PutCartridgeMon(0x21, 0, Creature(31));
    Start();
    LabMonBox* party = LabMonScreen_PaneBox(0);
    LabMonBox* box = LabMonScreen_PaneBox(1);
    Focus(0, LAB_MON_MOVE);
    Frames(1, kMonA);
    // The first A picks up creature 10, passes the focus to the other pane and opens a gap in that
    // pane's list to drop it into.
    EXPECT_EQ(gLabPcStep, 1u);
    EXPECT_EQ(S().side, 1);
    EXPECT_EQ(S().gap[1], 1);
    Frames(1, kMonDown);
    Frames(20);
    EXPECT_EQ(S().paneList[1].selected, 1);
    Frames(1, kMonA);
    EXPECT_EQ(gLabTransition.kind, 8);
    // Forty frames run the transition to its end. Dropping 10 at row 1 turns 30, 31 into 30, 10,
    // 31, and the party closes up to 11. The gap is taken away again, so the list count of 3 means
    // three real creatures.
    Frames(40);
    EXPECT_EQ(Species(box), (std::vector<int>{30, 10, 31}));
    EXPECT_EQ(Species(party), std::vector<int>{11});
    EXPECT_EQ(S().side, 0) << "back on the source pane";
    EXPECT_EQ(S().gap[1], 0);
    EXPECT_EQ(S().paneList[1].count, 3);
    EXPECT_EQ(S().paneList[0].count, 1);
    EXPECT_EQ(gLabPcStep, 0u);
    EXPECT_EQ(party->changed, 1);
    EXPECT_EQ(box->changed, 1);
}

TEST_F(LabMonScreenTest, ReorderingTheSameCreatureIsRefusedAndAnotherTradesPlaces) {
    PutCartridgeMon(0x20, 0, Creature(10));
    PutCartridgeMon(0x20, 0, Creature(11));
    Start();
    Focus(0, LAB_MON_REORDER);
    Frames(1, kMonA);
    // Step 2 marks a creature held for reordering, where a move has step 1.
    EXPECT_EQ(gLabPcStep, 2u);
    Cues().clear();
    // This second A falls on the held creature itself. The step stays 2 after the refusal, so the
    // creature is still held and can be traded with row 1 next.
    Frames(1, kMonA);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{73});
    EXPECT_EQ(gLabPcStep, 2u);
    Frames(1, kMonDown);
    Frames(20);
    Frames(1, kMonA);
    Frames(40);
    EXPECT_EQ(Species(LabMonScreen_PaneBox(0)), (std::vector<int>{11, 10}));
    EXPECT_EQ(gLabPcStep, 0u);
}

TEST_F(LabMonScreenTest, AReleaseTakesTheCreatureOutAtTheEnd) {
    PutCartridgeMon(0x21, 0, Creature(30));
    PutCartridgeMon(0x21, 0, Creature(31));
    Start();
    Focus(1, LAB_MON_RELEASE);
    LabMonScreen_StartRelease();
    // A release changes the box in its thirtieth frame, unlike the move animations, which change
    // their data in the middle one. After 29 frames both creatures are therefore still there.
    Frames(29);
    EXPECT_EQ(LabMonScreen_PaneBox(1)->count, 2);
    Frames(1);
    EXPECT_EQ(Species(LabMonScreen_PaneBox(1)), std::vector<int>{31});
    EXPECT_EQ(S().paneList[1].count, 1);
    EXPECT_EQ(Cues(), (std::vector<std::int32_t>{99, 310}));
}

TEST_F(LabMonScreenTest, PaneListsScrollAtTheRateOfTheVideo) {
    // The repeat speed rises as the frame rate falls: 10 x 60 and 12 x 50 are both 600 a second,
    // so the lists repeat equally fast. The speed of the first row is 14 at either rate.
    for (const auto& [fps, repeat] : {std::pair{60, 10}, std::pair{50, 12}}) {
        Video_SetFramesPerSecondForTests(fps);
        Start();
        EXPECT_EQ(S().paneList[0].rowSpeedFirst, 14);
        EXPECT_EQ(S().paneList[0].rowSpeedRepeat, repeat) << fps;
        EXPECT_EQ(S().paneList[1].rowSpeedRepeat, repeat) << fps;
        LabMonScreen_OnExit();
    }
}

TEST_F(LabMonScreenTest, WithoutRoomForItsPoolTheScreenGoesBackToTheSelectScreen) {
    // The filler leaves 0x10000 bytes, 64 KB, of the free heap, which is too little for the
    // screen's pool. It is given back at the end so that later tests have the heap again.
    void* filler = Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x10000), 0);
    ASSERT_NE(filler, nullptr);
    gLabPcScreen = 1;
    LabMonScreen_Init();
    EXPECT_EQ(gLabMonScreen, nullptr);
    EXPECT_EQ(gLabPcScreen, static_cast<std::uint32_t>(LAB_PC_SCREEN_SELECT));
    Heap_Free(filler);
}

}  // namespace
}  // namespace KorvaneTest
