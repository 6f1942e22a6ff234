// The team entry over a formatted save and the host's Cartlink (port statuses set on the game's
// slot records), with pads the test writes and a frame step of its own: the first step of each
// source, backing out of the first and of a later player, the source menu's moves and notices, the
// popup, saving a registered team, the pick list's orders, the party panel and creature grid of the
// pick screen, the registration menu, the registered-team list, the held-item chooser and the summary
// panel.

#include "../../cartlink/CartlinkFixture.h"
#include "../../DisplayListReader.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/team_entry/TeamEntry.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Drives the team entry and each of its windows by hand, one frame at a time, with button presses
// written into pads the fixture owns. The base fixture steps the whole entry, while the derived
// ones step one window with the popup or panel it works with, so a test can force the state of
// whatever is not stepped. All of them work on the global gTeamEntryState, one entry record and
// one dirty-rectangle list. A frame updates between beginning and resolving the dirty rectangles,
// then draws into a rewound display list. Played cues are collected through this pointer, which a
// lambda without captures can reach.
std::vector<std::int32_t>* sCues = nullptr;

// Base of the fixtures below. It replaces several globals of the game (pad pointers, cue player,
// frame source, display list cursor) with its own members, so its destructor has to undo each of
// them before those members go away.
class TeamEntryTest : public CartlinkGameTest {
  protected:
    TeamEntryTest() {
        // The reset comes before the two overrides below, so they are laid over a fresh library.
        UiLib_ResetForTests();
        // Both sources return constants, so window animations advance equally in every frame and
        // the frame limits in the tests do not depend on real time.
        UiLib_SetFrameSourceForTests([] { return 1; }, [] { return 60; });
        sCues = &mCues;
        UiLib_SetCuePlayerForTests([](std::int32_t cue) { sCues->push_back(cue); });
        for (int i = 0; i < 4; ++i) {
            // The pads are reached through this pointer table. The old pointers are kept for the
            // destructor, because mPads lives only as long as the fixture.
            mSaved[i] = PadStatePtrs[i];
            PadStatePtrs[i] = &mPads[i];
        }
        mBlock->rules = &mRules;
        // 0xFF stands for rules without a save mode, under which no team can be registered. Tests
        // that write or list registered teams set 0 instead.
        mBlock->teamSizeClass = 0xFF;
        // The player and source tables are byte arrays, so memset puts the marker in each element.
        // A test then names just the slots it uses, through Players and mBlock->sources.
        std::memset(mBlock->slotMap, MATCH_PLAYER_NONE, sizeof mBlock->slotMap);
        std::memset(mBlock->sources, TEAM_SOURCE_NONE, sizeof mBlock->sources);
        Ports({2, 2, 2, 2});
        mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 28);
        // The entry state is a global that outlives a test, so it is zeroed here. Tests that run
        // several entries zero it again themselves.
        std::memset(&S(), 0, sizeof S());
        // A frame's display list to draw into, started again every frame.
        Gfx_CreateDynamicBuffers(0x8000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // Taken after the render target is set, so anything that call put in the list stays in
        // front when a frame rewinds the cursor to this point.
        mStart = gDlCursor;
    }
    // Puts the pad table back before mPads is destroyed, and takes down the cue player before
    // sCues is cleared, since the player dereferences that pointer without a check. The display
    // buffers and cursor are emptied so that nothing goes on drawing into this test's list.
    ~TeamEntryTest() override {
        for (int i = 0; i < 4; ++i) {
            PadStatePtrs[i] = mSaved[i];
        }
        UiLib_ResetForTests();
        sCues = nullptr;
        Gfx_ResetScissor();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
    }

    static TeamEntryState& S() { return gTeamEntryState; }
    // The statuses UiLib_CheckCartridge(port, 4) gives: 0 ready, 2 none, 3 unusable, 6 no save.
    static void Ports(std::vector<int> statuses) {
        for (int port = 0; port < 4; ++port) {
            const int s = statuses[static_cast<std::size_t>(port)];
            // loadState is numbered differently from the statuses the tests use: 0 stays 0, 2
            // becomes 1, 3 becomes 2 and any other value, 6 in these tests, becomes 3. The list
            // must have four entries, one for each port.
            gCartlinkSlots[port].loadState = static_cast<std::uint8_t>(s == 0   ? 0
                                                                       : s == 2 ? 1
                                                                       : s == 3 ? 2
                                                                                : 3);
        }
    }
    // Slots not given are filled with MATCH_PLAYER_NONE, so {0} means player 0 in the first slot
    // and three empty ones.
    void Players(std::vector<std::uint8_t> bytes) {
        bytes.resize(4, MATCH_PLAYER_NONE);
        std::memcpy(mBlock->slotMap, bytes.data(), 4);
    }
    // Chooses the first present player and requests that player's first step. The step is entered
    // by the frames that follow, so right after this call a test looks at nextStep, not step.
    void Start() { TeamEntry_InitState(&S(), mBlock.get()); }
    // One frame of the whole entry. The press is written to both pressed and repeated, since
    // windows may read either, and is cleared afterwards so that it lasts exactly one frame. Held
    // buttons are not set here.
    void Frame(std::uint16_t pressed = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        UiLib_BeginDirtyFrame(mList);
        TeamEntry_UpdateStep(&S(), mList);
        UiLib_ResolveDirtyRects(mList);
        // Rewinding before the draw keeps just the latest frame in the list, so the buffer does
        // not fill up however many frames a test runs.
        gDlCursor = mStart;
        TeamEntry_DrawStep(&S(), mList);
        mPads[0].pressed = mPads[0].repeated = 0;
    }
    // Frames until the step is entered (at most the count); whether it was.
    bool RunUntilStep(std::int32_t step, int frames = 100) {
        // Both fields are tested, because a step that is current while another request is pending
        // is about to be left and does not count as reached. If the step was already entered, no
        // frame runs at all.
        for (int i = 0; i < frames && !(S().step == step && S().stepPending == 0); ++i) {
            Frame();
        }
        return S().step == step && S().stepPending == 0;
    }
    // Frames until the source menu waits for input.
    void OpenMenu() {
        for (int i = 0; i < 40 && S().sourceMenu.state != SOURCE_MENU_WAITING; ++i) {
            Frame();
        }
        // An ASSERT in a helper returns from the helper and not from the test, so after a failure
        // here the test body still goes on.
        ASSERT_EQ(S().sourceMenu.state, SOURCE_MENU_WAITING);
    }

    PadState mPads[4] = {};
    PadState* mSaved[4] = {};
    std::vector<std::int32_t> mCues;
    std::unique_ptr<EntryRecord> mBlock = std::make_unique<EntryRecord>();
    BattleRules mRules{};
    TestArena mArena{64 * 1024};
    UiDirtyRectList* mList = nullptr;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* mStart = nullptr;
};

// With the four slots empty there is nobody to enter a team. One frame is enough to reach the end,
// and the outcome is 1, the value for a completed entry, where a cancelled one gives -1.
TEST_F(TeamEntryTest, WithoutAPresentPlayerTheEntryIsDoneAtOnce) {
    Start();
    Frame();
    EXPECT_EQ(S().step, TEAM_STEP_DONE);
    EXPECT_EQ(TeamEntry_GetOutcome(&S()), 1);
}

// Slot 0 is empty, so the entry has to begin with player slot 1 and look at the source stored for
// that slot.
TEST_F(TeamEntryTest, EachStoredSourceLeadsToItsFirstStep) {
    struct Case {
        std::uint8_t source;
        std::int32_t step;
    };
    // A cartridge that cannot be loaded counts as none.
    Ports({0, 2, 2, 2});
    // Sources 0 to 3 are cartridge ports. Port 0 is ready, so source 0 goes straight to the pick,
    // while source 1 names a port without a cartridge and falls back to the source menu. The
    // rental source also leads to the pick, and the registered teams to their own list.
    for (const Case c :
         {Case{TEAM_SOURCE_NONE, TEAM_STEP_SOURCE}, Case{0, TEAM_STEP_PICK}, Case{1, TEAM_STEP_SOURCE},
          Case{TEAM_SOURCE_RENTAL, TEAM_STEP_PICK}, Case{TEAM_SOURCE_REGISTERED, TEAM_STEP_CHOOSE_TEAM}}) {
        SCOPED_TRACE(int{c.source});
        std::memset(&S(), 0, sizeof S());
        Players({MATCH_PLAYER_NONE, 2});
        mBlock->sources[1] = c.source;
        // A member left from an earlier entry, as a marker: it stays when the pick is taken up
        // again and is cleared when the source or the team has to be chosen anew.
        mBlock->teams[1][0].mon.species = 5;
        Start();
        EXPECT_EQ(S().player, 1);
        EXPECT_EQ(S().nextStep, c.step);
        const bool cleared = c.step != TEAM_STEP_PICK;
        EXPECT_EQ(mBlock->teams[1][0].mon.species, cleared ? 0 : 5);
    }
}

TEST_F(TeamEntryTest, BackingOutOfTheFirstPlayerCancelsAndOfALaterOneGoesBack) {
    mRules.freeBattleRow = 14; // custom rules: no rental
    Ports({0, 2, 2, 2});
    // The computer's slot is entered with the first controller.
    Players({0, MATCH_PLAYER_COMPUTER});
    Start();
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_SOURCE));
    OpenMenu();
    // There is no earlier player to return to from the first slot, so B here ends the entry with
    // outcome -1 and leaves the slot's source unset.
    Frame(PAD_BUTTON_B);
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_CANCELLED));
    EXPECT_EQ(TeamEntry_GetOutcome(&S()), -1);
    EXPECT_EQ(mBlock->sources[0], TEAM_SOURCE_NONE);

    // The second player backs out: the first one's earlier source is taken up again.
    std::memset(&S(), 0, sizeof S());
    // Stands for a first player who already picked from port 0, so that going back has an earlier
    // source to take up.
    mBlock->sources[0] = 0;
    Start();
    // Moves the entry to the second slot by hand instead of playing through the first player's
    // pick, and replaces the step that Start had requested with the source menu.
    S().player = 1;
    TeamEntry_RequestStep(&S(), TEAM_STEP_SOURCE);
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_SOURCE));
    OpenMenu();
    Frame(PAD_BUTTON_B);
    // Backing out closes the menu over several frames before the player changes, so the loop
    // watches the player and not the step.
    for (int i = 0; i < 40 && S().player != 0; ++i) {
        Frame();
    }
    Frame(); // the previous player's step is entered
    EXPECT_EQ(S().player, 0);
    EXPECT_EQ(S().step, TEAM_STEP_PICK) << "its earlier pick is shown again";
}

// Menu positions 0 to 3 are the cartridge ports, 4 the registered teams, 5 the registration and 6
// the rental. Directions count 0 up, 1 right, 2 down, 3 left. A move follows the fixed neighbour
// when it can be used and otherwise searches by angle among the positions that can.
TEST_F(TeamEntryTest, TheSourceMenuFollowsItsNeighboursThenTheNearestInTheDirection) {
    EntrySourceMenu& m = S().sourceMenu;
    struct Case {
        bool registered, rental;
        std::int32_t from, direction, to;
    };
    Ports({0, 0, 0, 0});
    const Case cases[] = {
        {true, true, 3, 1, 3},  // right from the last port: nothing within 90 degrees
        {true, true, 3, 2, 6},  // down from the last port: rental
        {true, false, 3, 2, 5}, // without rental the nearest below: registration
        {true, true, 0, 2, 4},  {true, true, 4, 1, 5},  {true, true, 5, 3, 4},
        {true, true, 6, 0, 2},  {false, true, 0, 2, 6}, // no registered teams: the angle search finds rental
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " dir " << c.direction);
        // The two switches decide whether positions 4 and 6 can be used. The cursor is set after
        // the initialisation, and the move is called directly, so no frame is needed between
        // cases.
        EntrySource_Init(&m, c.registered ? 1 : 0, c.rental ? 1 : 0, S().windowColour, nullptr);
        m.cursor = c.from;
        EXPECT_EQ(EntrySource_Move(&m, c.direction), c.to);
    }
    // Ports without cartridges are passed over.
    Ports({0, 2, 2, 0});
    EntrySource_Init(&m, 1, 1, S().windowColour, nullptr);
    m.cursor = 0;
    // Ports 1 and 2 are empty, so a move right from port 0 lands on port 3.
    EXPECT_EQ(EntrySource_Move(&m, 1), 3);
    // A cursor on a position that can be used is left alone. Position 1, an empty port, is then
    // moved to port 0.
    m.cursor = 5;
    EntrySource_MakeCursorValid(&m);
    EXPECT_EQ(m.cursor, 5);
    m.cursor = 1;
    EntrySource_MakeCursorValid(&m);
    EXPECT_EQ(m.cursor, 0) << "the first ready port";
}

// Every way to get a team is closed: the ports are empty, the custom rules exclude rental, and
// without a save mode there are no registered teams. The menu then needs no button to show its
// notice, and answering the notice cancels the entry.
TEST_F(TeamEntryTest, NothingToChooseShowsItsNoticeAndBacksOut) {
    mRules.freeBattleRow = 14;
    Players({0});
    Start();
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_SOURCE));
    OpenMenu();
    Frame();
    EXPECT_EQ(S().sourceMenu.state, SOURCE_MENU_NOTICE);
    // Gives the popup time to finish opening, since a button pressed while it opens would not
    // answer it.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(S().sourceMenu.popup.def, &gEntrySourceNoticeNothing);
    EXPECT_EQ(S().sourceMenu.popup.state, POPUP_OPEN);
    Frame(PAD_BUTTON_B);
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_CANCELLED, 60));
}

TEST_F(TeamEntryTest, ACartridgeWithoutASaveShowsItsNoticeAndTheMenuStays) {
    Ports({6, 0, 2, 2});
    Players({0});
    Start();
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_SOURCE));
    OpenMenu();
    // Placed by hand so that A falls on the port whose cartridge has no save, whichever position
    // the menu opened on. Port 1 is ready, so unlike in the test before there is still something
    // to choose.
    S().sourceMenu.cursor = 0;
    Frame(PAD_BUTTON_A);
    EXPECT_EQ(S().sourceMenu.state, SOURCE_MENU_NOTICE);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(S().sourceMenu.popup.def, &gEntrySourceNoticeNoSave);
    // Answering this notice leads back to the menu, where the notice with nothing to choose would
    // leave the entry.
    Frame(PAD_BUTTON_A);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(S().sourceMenu.state, SOURCE_MENU_WAITING) << "back to the menu";
    EXPECT_EQ(S().step, TEAM_STEP_SOURCE);
}

TEST_F(TeamEntryTest, PopupsAnswerOnceAndTakeANewDefinitionInPlace) {
    ChoicePopup p{};
    Popup_Reset(&p);
    mPads[1] = PadState{};
    // Asks the popup every frame, as its callers do, and offers the button only while it is open.
    // It returns the first answer that is not 0, or 0 if none came within 60 frames. The pad is
    // that of port 1, the one passed to Popup_Run.
    const auto answer = [&](const ChoicePopupDef* def, std::uint16_t button) {
        std::int32_t r = 0;
        for (int i = 0; i < 60 && r == 0; ++i) {
            r = Popup_Run(&p, def, 1, -1);
            mPads[1].repeated = p.state == POPUP_OPEN ? button : 0;
            Popup_Update(&p, nullptr);
            mPads[1].repeated = 0;
        }
        return r;
    };
    // A notice's one line gives -1 on A (its own cue) and on B (the back cue).
    mCues.clear();
    EXPECT_EQ(answer(&gEntrySourceNoticeNothing, PAD_BUTTON_A), -1);
    EXPECT_EQ(answer(&gEntrySourceNoticeNothing, PAD_BUTTON_B), -1);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(p.hasCursor, 0);

    // A menu of two results: asked again while it closes it says 0, then its answer once.
    static constexpr ChoicePopupLine kLines[2] = {{1, 7, 10, 0}, {2, 8, 20, 0}};
    // The third number of each line is the result it gives, 10 and 20. The lines and the menu are
    // static because a constexpr definition can hold only the address of an object with static
    // storage.
    static constexpr ChoicePopupDef kMenu{0, {}, 0,  {}, 100, 100, -1, -1, 4,  4,     4,
                                          4, 8,  16, 20, 0,   -1,  3,  2,  15, kLines};
    Popup_Run(&p, &kMenu, 1, -1);
    EXPECT_EQ(p.hasCursor, 1);
    EXPECT_EQ((std::vector<int>{p.x, p.y}), (std::vector<int>{100, 100})) << "anchored at its top left";
    for (int i = 0; i < 20; ++i) {
        Popup_Update(&p, nullptr);
    }
    // Down moves to the second line and A, one update later, chooses it, so the answer expected is
    // 20.
    mPads[1].repeated = PAD_BUTTON_D_DOWN;
    Popup_Update(&p, nullptr);
    mPads[1].repeated = PAD_BUTTON_A;
    Popup_Update(&p, nullptr);
    mPads[1].repeated = 0;
    EXPECT_EQ(p.state, POPUP_CLOSING);
    // The choice is already made here, but an answer is handed out only once the closing has
    // finished. Asking early must not use it up.
    EXPECT_EQ(Popup_Run(&p, &kMenu, 1, -1), 0);
    for (int i = 0; i < 20; ++i) {
        Popup_Update(&p, nullptr);
    }
    EXPECT_EQ(Popup_Run(&p, &kMenu, 1, -1), 20);
    // The answer was taken by the call before. This call therefore counts as a new question,
    // returns 0 and starts opening the box again, so a caller must stop asking once it has its
    // answer.
    EXPECT_EQ(Popup_Run(&p, &kMenu, 1, -1), 0);
    EXPECT_EQ(p.state, POPUP_OPENING) << "asked again it opens again";

    // Another definition while open replaces the layout and keeps the box open with its cursor.
    for (int i = 0; i < 20; ++i) {
        Popup_Update(&p, nullptr);
    }
    mPads[1].repeated = PAD_BUTTON_D_UP;
    Popup_Update(&p, nullptr);
    mPads[1].repeated = 0;
    ASSERT_EQ(p.cursor, 1) << "up from the first line wraps to the last";
    Popup_Run(&p, &gEntrySourceNoticeNoSave, 1, -1);
    EXPECT_EQ(p.state, POPUP_OPEN);
    EXPECT_EQ(p.cursor, 1);
    EXPECT_EQ(p.def, &gEntrySourceNoticeNoSave);
}

TEST_F(TeamEntryTest, ARegisteredTeamIsSavedOnlyWhileASlotIsFree) {
    mBlock->teamSizeClass = 0;
    S().block = mBlock.get();
    EntryParty party{};
    party.panel.slots[0].monster = Mon(1, 1000, "ONE");
    Save_SelectTeamMode(0);
    // Record headers alone are enough to make slots 0 to 8 count as used. That leaves slot 9, the
    // last of ten, for the team saved below.
    for (int n = 0; n < 9; ++n) {
        Save_SetRecordHeader(16, n, 0, "TEAM", static_cast<std::uint16_t>(n));
    }
    ASSERT_EQ(Save_FindFreeTeamSlot(), 9);
    EXPECT_EQ(TeamEntry_SaveRegisteredTeam(&S(), &party), 1);
    // The mode is selected again before each look at the slots, so the result does not depend on
    // which mode the registration left selected.
    Save_SelectTeamMode(0);
    // 10 is one past the last slot and means that none is free.
    EXPECT_EQ(Save_FindFreeTeamSlot(), 10);
    // The refused registration is compared against the whole flash image, so even a partial write
    // that left the slot count unchanged would be noticed.
    const std::vector<std::uint8_t> before(mFlash.image.begin(), mFlash.image.end());
    EXPECT_EQ(TeamEntry_SaveRegisteredTeam(&S(), &party), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(mFlash.image.begin(), mFlash.image.end()), before)
        << "nothing written";
    mBlock->teamSizeClass = 0xFF;
    EXPECT_EQ(TeamEntry_SaveRegisteredTeam(&S(), &party), 0) << "no save mode";
}

TEST_F(TeamEntryTest, PickListOrdersAreStable) {
    std::uint8_t species[5] = {9, 3, 9, 1, 3};
    std::uint8_t a[5], b[5], c[5];
    PickList list{5, species, nullptr, a, b, c};
    // Entries are given as indices into species. In order of species 1, 3, 3, 9, 9 they are 3, 1,
    // 4, 0, 2, and the two pairs of equal species keep the order in which they were listed.
    PickList_BuildOrders(&list);
    EXPECT_EQ((std::vector<int>{a, a + 5}), (std::vector<int>{3, 1, 4, 0, 2}));
    // Refills the second order array. The keys of 9, 3, 9, 1, 3 are 0, 0, 0, 1, 0, so entry 3 goes
    // to the end and the others stay in index order.
    PickList_SortBy(&list, 1, [](std::int32_t s) { return s % 3; });
    EXPECT_EQ((std::vector<int>{b, b + 5}), (std::vector<int>{0, 1, 2, 4, 3}))
        << "equal keys keep their order";
}

// ---- The party panel ---------------------------------------------------------------------------------
// Driven as the grid drives it (Take, Back, OpenMenu, ClearAll in state 13, the grid itself not
// stepped) with the popup answered by the pad; the summary and item chooser answer with what the test leaves
// in their records.

class EntryPartyTest : public TeamEntryTest {
  protected:
    // The party's functions reach the rules through S().block, which is set directly because these
    // tests mostly do not call Start. A top level of 100 and a species table with all bits set let
    // everything through, so a refusal comes from what the test itself changed.
    EntryPartyTest() {
        Players({0});
        S().block = mBlock.get();
        S().player = 0;
        mRules.maxLevel = 100;
        std::memset(mRules.allowedSpecies, 0xFF, sizeof mRules.allowedSpecies);
    }
    EntryParty& P() { return S().party; }
    // Draws a frame onto a screen of its own and expects the screen, unclipped, to be left to what
    // is drawn after it.
    void ExpectScreenLeftWhole(const char* what, const std::function<void()>& frame) {
        SCOPED_TRACE(what);
        // The target is set again before the frame, so a window that draws into a clip or target
        // of its own has to restore both before it returns.
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        frame();
        EXPECT_EQ(Gfx_GetRenderTarget(), &mTarget);
        const ScreenRect* clip = Gfx_GetScissor();
        // The scissor's upper bounds are inclusive, so a whole 640 x 480 screen reads as 0, 0,
        // 639, 479.
        EXPECT_EQ((std::vector<int>{clip->xMin, clip->yMin, clip->xMax, clip->yMax}),
                  (std::vector<int>{0, 0, 639, 479}));
    }
    // A registration of 0 or more opens the register form for that team slot, while -1 opens the
    // ordinary pick. The party starts with the name ACES and the value 7.
    void Open(int registration = -1) {
        EntryParty_Init(&P(), &S(), reinterpret_cast<const std::uint8_t*>("ACES"), 7, nullptr, &mColour);
        EntryParty_Open(&P(), registration, registration >= 0 ? 1 : 0, 0);
        // The grid waits for the party throughout: it is not stepped here.
        EntryPickGrid_Init(&S().grid, &S(), 0, TEAM_SOURCE_RENTAL, nullptr);
        // Forced, so the party finds a grid that is waiting for it, although no frame of this
        // fixture updates the grid.
        S().grid.state = ENTRY_GRID_WAITING;
        ASSERT_TRUE(RunTo(ENTRY_PARTY_PICKING));
    }
    // Steps the party and then the popup. The party therefore sees an answer the popup reached in
    // this frame only on its next update.
    void PartyFrame(std::uint16_t pressed = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        UiLib_BeginDirtyFrame(mList);
        EntryParty_Update(&P(), mList);
        Popup_Update(&S().popup, mList);
        UiLib_ResolveDirtyRects(mList);
        gDlCursor = mStart;
        EntryParty_Draw(&P(), mList);
        Popup_Draw(&S().popup, mList);
        mPads[0].pressed = mPads[0].repeated = 0;
    }
    // Returns at once if the party is already in the state. A state lasting less than a frame can
    // be passed unseen, so tests wait for states in which the party stays.
    bool RunTo(int state, int frames = 60) {
        for (int i = 0; i < frames && P().state != state; ++i) {
            PartyFrame();
        }
        return P().state == state;
    }
    // Waits for the popup to open, moves down and presses A; the frame after.
    void Answer(int downs = 0) {
        for (int i = 0; i < 40 && S().popup.state != POPUP_OPEN; ++i) {
            PartyFrame();
        }
        ASSERT_EQ(S().popup.state, POPUP_OPEN);
        for (int i = 0; i < downs; ++i) {
            PartyFrame(PAD_BUTTON_D_DOWN);
        }
        PartyFrame(PAD_BUTTON_A);
        for (int i = 0; i < 40 && S().popup.state != POPUP_ANSWERED; ++i) {
            PartyFrame();
        }
        // One frame more, because the popup is updated after the party: this is the frame in which
        // the party reads the answer and changes its state.
        PartyFrame();
    }
    // Species and identity together tell creatures apart, so tests can build two of one species
    // that are still different creatures.
    static UiPartySlot Entry(std::uint8_t species, std::uint8_t level, std::uint32_t identity) {
        UiPartySlot s{};
        s.monster.species = species;
        s.monster.level = level;
        s.identity = identity;
        return s;
    }
    // Picks while the party waits for the grid; the items given are 10, 20, ...
    void Pick(int n, std::uint8_t level = 50) {
        for (int k = 0; k < n; ++k) {
            // A take is followed by some frames in which the party is busy, so each further pick
            // has to wait for it. The last take is not waited for, which leaves the state after it
            // to the test.
            ASSERT_TRUE(RunTo(ENTRY_PARTY_PICKING));
            // Member k is species k + 1 with identity 100 + k and item 10 * (k + 1), so the third
            // member is species 3 with identity 102 and item 30.
            const UiPartySlot e =
                Entry(static_cast<std::uint8_t>(k + 1), level, 100u + static_cast<std::uint32_t>(k));
            ASSERT_EQ(EntryParty_CanTake(&P(), &e), 1);
            ASSERT_EQ(EntryParty_Take(&P(), &e, 10 * (k + 1)), 1);
        }
    }
    // The item chooser closed with an answer (it is not stepped here).
    void ChooserAnswers(int result) {
        // Leaves the chooser's record as it stands while closing with an answer. The party reads
        // the result on its next update. An item number is a choice and -2 is a cancel.
        ItemChooser& c = S().itemChooser;
        c.state = ITEM_CHOOSER_CLOSING;
        c.keep = 1;
        c.timer = 0.0f;
        c.result = static_cast<std::int16_t>(result);
    }
    std::vector<int> Items() {
        std::vector<int> v;
        for (const UiPartySlot& s : P().panel.slots) {
            v.push_back(s.monster.heldItem);
        }
        return v;
    }

    UiColor mColour{0, 0, 0};
};

TEST_F(EntryPartyTest, AFullPartyOverTheLevelSumLimitShowsTheNoticeAndBTakesTheLastMemberOut) {
    struct Case {
        std::uint16_t cap;
        int after;
    };
    // Three members of level 50 sum to 150; a limit of 0 is none.
    for (const Case c :
         {Case{0, ENTRY_PARTY_MENU}, Case{150, ENTRY_PARTY_MENU}, Case{100, ENTRY_PARTY_LIMIT_NOTICE}}) {
        SCOPED_TRACE(c.cap);
        // The limit is compared with the sum for three members, not for the six picked. 150
        // against a limit of 150 is still allowed, and 150 against 100 brings up the notice.
        mRules.levelSumCap = c.cap;
        Open();
        Pick(6);
        EXPECT_EQ(P().state, c.after);
    }
    // Goes on from the party the last case left behind, so the case with the limit of 100 has to
    // stay at the end of the list.
    Answer();
    ASSERT_EQ(P().state, ENTRY_PARTY_MEMBERS);
    EXPECT_EQ(P().panel.cursor, 0);
    mCues.clear();
    // Out of the members view, B both leaves it and removes the sixth member. The party then has
    // five, with the cursor on index 5, the slot just emptied.
    PartyFrame(PAD_BUTTON_B);
    EXPECT_EQ(mCues, std::vector<std::int32_t>{3});
    ASSERT_TRUE(RunTo(ENTRY_PARTY_PICKING));
    EXPECT_EQ(EntryParty_CountMembers(&P()), 5);
    EXPECT_EQ(P().panel.cursor, 5) << "the next pick fills the last slot";
}

// EntryParty_Back answers 1 when the party dealt with the button, -1 when there was no member left
// and the pick is being left, and 0 when the party is not picking.
TEST_F(EntryPartyTest, BOnTheEmptySlotTakesTheLastMemberOutAndWithNoneLeavesThePick) {
    Open();
    Pick(3);
    ASSERT_TRUE(RunTo(ENTRY_PARTY_PICKING));
    EXPECT_EQ(EntryParty_IsOnEmptyMember(&P()), 1);
    EXPECT_EQ(EntryParty_Back(&P()), 1);
    EXPECT_EQ(EntryParty_CountMembers(&P()), 2);
    EXPECT_EQ(P().panel.cursor, 2);
    ASSERT_TRUE(RunTo(ENTRY_PARTY_PICKING));
    // On a member, B looks at the members instead.
    UiLib_SetCursorWrap6(&P().panel, 1);
    EXPECT_EQ(EntryParty_Back(&P()), 1);
    EXPECT_EQ(P().state, ENTRY_PARTY_MEMBERS);
    // Returns from the members view by hand, since EntryParty_ClearAll is to be tried as the grid
    // calls it, while picking.
    P().state = ENTRY_PARTY_PICKING;
    EXPECT_EQ(EntryParty_ClearAll(&P()), 1);
    ASSERT_TRUE(RunTo(ENTRY_PARTY_PICKING));
    EXPECT_EQ(EntryParty_GetResult(&P()), 0);
    EXPECT_EQ(EntryParty_Back(&P()), -1);
    EXPECT_EQ(EntryParty_Back(&P()), 0) << "only while picking";
    ASSERT_TRUE(RunTo(ENTRY_PARTY_CLOSED));
    EXPECT_EQ(EntryParty_GetResult(&P()), 0) << "not settled yet";
    // A closed party reports its result some frames after it reaches the closed state, so a caller
    // has to keep asking and take 0 as not yet.
    for (int i = 0; i < 3; ++i) {
        PartyFrame();
    }
    EXPECT_EQ(EntryParty_GetResult(&P()), -1);
}

TEST_F(EntryPartyTest, GivingItemsGoesMemberByMemberAndCancellingOnTheFirstRestoresThemAll) {
    mRules.flags = (1u << 31) | (1u << 26);
    Open();
    Pick(3);
    ASSERT_TRUE(RunTo(ENTRY_PARTY_PICKING));
    ASSERT_EQ(EntryParty_OpenMenu(&P()), 1);
    // Without a save mode: finish, members, start over, give items.
    Answer(3);
    // Starting the pass empties the items the members hold, but the old ones are kept aside. That
    // is why the chooser still opens on item 10 below, and why a cancel can bring 10, 20 and 30
    // back.
    EXPECT_EQ(Items(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(RunTo(ENTRY_PARTY_CHOOSING_ITEM));
    EXPECT_EQ(S().itemChooser.currentItem, 10) << "opened on the member's own item";
    EXPECT_EQ(S().summary.kind, 3);
    mCues.clear();
    // Item 44 is accepted for the first member and the pass moves to the second. The later cancel
    // on the first member throws this choice away again.
    ChooserAnswers(44);
    PartyFrame();
    EXPECT_EQ(P().panel.cursor, 1);
    ASSERT_TRUE(RunTo(ENTRY_PARTY_CHOOSING_ITEM));
    EXPECT_EQ(S().itemChooser.currentItem, 20);
    ChooserAnswers(-2);
    PartyFrame();
    EXPECT_EQ(P().panel.cursor, 0) << "cancelling goes back a member";
    ASSERT_TRUE(RunTo(ENTRY_PARTY_CHOOSING_ITEM));
    ChooserAnswers(-2);
    PartyFrame();
    EXPECT_EQ(P().state, ENTRY_PARTY_MENU);
    EXPECT_EQ(Items(), (std::vector<int>{10, 20, 30, 0, 0, 0}));
    // One cue 2 for the accepted item, then one cue 3 for each of the two cancels.
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{2, 3, 3}));
    // Given to the end, the last member's choice closes the pass.
    Answer(3);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(RunTo(ENTRY_PARTY_CHOOSING_ITEM));
        ChooserAnswers(5 + k);
        PartyFrame();
    }
    EXPECT_EQ(P().state, ENTRY_PARTY_MENU);
    EXPECT_EQ(Items(), (std::vector<int>{5, 6, 7, 0, 0, 0}));
}

// The party holds one member: species 1, identity 100, level 50, item 10. A candidate counts as
// the same creature when both species and identity match. With bit 30 of the flags the species
// alone is enough to refuse it.
TEST_F(EntryPartyTest, SameSpeciesIsRefusedOnlyWithItsRuleElseTheSameCreature) {
    Open();
    Pick(1);
    struct Case {
        std::uint32_t flags;
        UiPartySlot entry;
        int canTake;
    };
    const Case cases[] = {
        {0, Entry(1, 50, 999), 1},        // another creature of the member's species
        {1u << 30, Entry(1, 50, 999), 0}, // ... refused with the rule
        {0, Entry(1, 50, 100), 0},        // the member itself
        {0, Entry(2, 50, 100), 1},        // another species with the same identity
        {0, Entry(0, 50, 5), 0},          // no creature
        {0, Entry(3, 101, 5), 0},         // above the rules' level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.entry.monster.species) << " " << c.entry.identity);
        mRules.flags = c.flags;
        EXPECT_EQ(EntryParty_CanTake(&P(), &c.entry), c.canTake);
    }
    const UiPartySlot self = Entry(1, 50, 100);
    EXPECT_EQ(EntryParty_Contains(&P(), &self), 1);
    // Items: another member's is taken unless items may repeat.
    UiLib_SetCursorWrap6(&P().panel, 1);
    // The cursor now stands on slot 1, so the first member is another member from its point of
    // view and item 10 is in use. Item 0 means no item and is not counted as taken.
    mRules.flags = 0;
    EXPECT_EQ(EntryParty_IsItemTaken(&P(), 10), 1);
    EXPECT_EQ(EntryParty_IsItemTaken(&P(), 0), 0);
    std::uint32_t set[UI_ITEM_SET_WORDS];
    // The last argument is the member the set is made for. For member 1 the set holds member 0's
    // item, bit 10 of the first word; for member 0 it does not. The array is not cleared between
    // calls, so each call has to write the whole set.
    EntryParty_BuildTakenItems(&P(), set, 1);
    EXPECT_NE(set[0] & (1u << 10), 0u);
    EntryParty_BuildTakenItems(&P(), set, 0);
    EXPECT_EQ(set[0] & (1u << 10), 0u) << "a member's own item is free for it";
    // Bit 29 lets items repeat, so nothing counts as taken and the set comes out empty.
    mRules.flags = 1u << 29;
    EXPECT_EQ(EntryParty_IsItemTaken(&P(), 10), 0);
    EntryParty_BuildTakenItems(&P(), set, 1);
    EXPECT_EQ(set[0], 0u);
}

// Eight slots are filled beforehand and the form registers two more, 8 and 9. The first
// registration is followed by the offer of another one, the second is not, because all ten slots
// are then used.
TEST_F(EntryPartyTest, TheRegisterFormWritesTeamsAndSwapsInAnEmptyPanelUntilTenAreRegistered) {
    mBlock->teamSizeClass = 0;
    Save_SelectTeamMode(0);
    for (int n = 0; n < 8; ++n) {
        Save_SetRecordHeader(16, n, 0, "TEAM", static_cast<std::uint16_t>(n));
    }
    Open(8);
    Pick(6);
    ASSERT_EQ(P().state, ENTRY_PARTY_MENU);
    Answer(); // register this party
    ASSERT_TRUE(RunTo(ENTRY_PARTY_REGISTERED));
    Save_SelectTeamMode(0);
    EXPECT_EQ(Save_FindFreeTeamSlot(), 9);
    Answer(); // the notice
    ASSERT_EQ(P().state, ENTRY_PARTY_ANOTHER);
    Answer(); // register another
    ASSERT_EQ(P().state, ENTRY_PARTY_SWAP);
    // Out to the right, then in from the left, emptied at the midpoint.
    std::vector<int> xs;
    while (P().state == ENTRY_PARTY_SWAP) {
        UiRect r{};
        EntryParty_GetRect(&P(), &r);
        xs.push_back(r.x);
        // Checked in each frame of the swap: the panel has to be emptied in the very frame its
        // progress reaches one half, when it is off the screen. Any earlier or later, the player
        // would see the members vanish.
        EXPECT_EQ(EntryParty_CountMembers(&P()) == 0, P().swapProgress >= 0.5f);
        PartyFrame();
    }
    ASSERT_GE(xs.size(), 10u);
    // Positions are compared on either side of the middle frame, where the panel jumps from beyond
    // the right edge to beyond the left one.
    EXPECT_GT(xs[xs.size() / 2 - 1], 300);
    EXPECT_LT(xs[xs.size() / 2 + 1], 0);
    // The second form is set to the next free slot, one after the slot 8 just written.
    EXPECT_EQ(P().registrationSlot, 9);
    Pick(6);
    Answer();
    ASSERT_TRUE(RunTo(ENTRY_PARTY_REGISTERED));
    Answer();
    EXPECT_EQ(P().state, ENTRY_PARTY_CLOSING) << "ten teams: no further team is offered";
    Save_SelectTeamMode(0);
    EXPECT_EQ(Save_FindFreeTeamSlot(), 10);
}

// The register form of an entry whose set-up could not read the team page as it stood, its banks
// not in memory yet: the entry reads the save before its summary's model loader takes the room, the
// registration reads it again when the set-up could not, and a team the save did not take is never
// reported registered; the player is told why.
TEST_F(EntryPartyTest, ATeamIsReportedRegisteredOnlyWhenTheSaveTookIt) {
    const struct {
        const char* what;
        std::int32_t room; // left for the set-up; -1 for all the heap has
        bool flashUnreadAtSetUp;
        const char* told; // empty: registered
    } cases[] = {
        // The model system's work block and the page do not both fit.
        {"room for the summary's model work or for the team page", MODEL_WORK_BLOCK_SIZE + 0x4000, false, ""},
        {"the flash unread at the set-up", -1, true, ""},
        {"no room for the team page", 0x4000, false,
         "The team was not recorded in the game's save: the game's memory had no room left to read the "
         "save. Leave this screen and register it again."},
    };
    mBlock->teamSizeClass = 0;
    // Counts the teams in the flash by loading the bank afresh and taking the first free slot,
    // which equals the count because teams fill the slots without gaps. The working copy is freed
    // again, so that the count takes no room from the case being tried.
    const auto teams = [] {
        Save_EnsureBankLoaded(0);
        Save_SelectTeamMode(0);
        const std::int32_t n = Save_FindFreeTeamSlot();
        Heap_Free(gSaveBanks[0].working);
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Port::ResetSaveFileWriterForTests();
        DropBanks();
        const std::int32_t teamsBefore = teams();
        const std::vector<std::uint8_t> before(mFlash.image.begin(), mFlash.image.end());
        // An empty message in the table means success, so this one value selects the state, the
        // team count and the error text expected below.
        const bool registered = *c.told == 0;
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        if (c.room >= 0) {
            // Takes up the heap except for about c.room bytes. With 0x4000 the set-up finds just
            // that much left, which is too little for the team page.
            Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - c.room), 1);
        }
        // The read fails during Start alone and is put right directly after it, so in that case
        // the registration can still read the page that the set-up could not.
        mFlash.failReadSector = c.flashUnreadAtSetUp ? 0 : -1;
        testing::internal::CaptureStderr();
        Start();
        mFlash.failReadSector = -1;
        Open(0);
        Pick(6);
        Answer();
        // An EXPECT, so that a failure still reaches the lines that end the capture of stderr and
        // pop the heap tag, both of which were begun in this pass of the loop.
        EXPECT_TRUE(RunTo(registered ? ENTRY_PARTY_REGISTERED : ENTRY_PARTY_NOT_REGISTERED));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Port::TakeSaveFailure(), c.told) << said;
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        // Counted from the flash after the case's heap use has ended, so the check does not rely
        // on what the party or the banks in memory claim.
        EXPECT_EQ(teams(), teamsBefore + (registered ? 1 : 0)) << "the team in the flash";
        if (!registered) {
            EXPECT_EQ(std::vector<std::uint8_t>(mFlash.image.begin(), mFlash.image.end()), before)
                << "nothing written";
            EXPECT_NE(said.find("[entry] the save could not be loaded: the team is not registered\n"),
                      std::string::npos)
                << said;
        }
    }
    // The last case ends with its count's working copy freed. Dropping and loading the banks again
    // leaves them in memory for whatever runs after the loop.
    DropBanks();
    Save_EnsureAllBanksLoaded();
}

// The size class stays 0xFF here, so there is nowhere to register the team. After the message the
// player is back at the menu of the full party and not thrown out of the form.
TEST_F(EntryPartyTest, WithoutASaveModeTheRegisterFormReportsTheTeamNotRegistered) {
    Open(0);
    Pick(6);
    Answer();
    ASSERT_TRUE(RunTo(ENTRY_PARTY_NOT_REGISTERED));
    Answer();
    EXPECT_EQ(P().state, ENTRY_PARTY_MENU);
}

// ---- The pick grid ------------------------------------------------------------------------------------
// A fake cartridge in port 0 (its party and boxes by the test's own lists) read through the record
// streams, and a rental table of two rows; the grid steered by the pad with the party under it.

std::vector<MonRecord> sBoxes[15];

MonRecord Creature(std::uint8_t species, std::uint8_t level, std::uint8_t flags = 0) {
    MonRecord m{};
    m.species = species;
    m.level = level;
    m.flags = flags;
    m.heldItem = 78; // an item of class one, which the summary allows
    return m;
}

const RecordStreamCartridge kFakeCartridge = {
    [](std::int32_t kind) { return kind == 0x20 ? 6 : 20; },
    [](std::int32_t) { return static_cast<std::int32_t>(sizeof(MonRecord)); },
    [](std::int32_t kind, std::int32_t, std::int32_t group) {
        // Kind 0x20 is the party, kept in list 0, and box group g is list g + 1. A creature put in
        // sBoxes[3] is therefore read as group 2 and appears on the grid's page 3.
        return static_cast<std::int32_t>(sBoxes[kind == 0x20 ? 0 : group + 1].size());
    },
    [](std::int32_t kind, std::int32_t, std::int32_t group, std::int32_t index, void* out) {
        const std::vector<MonRecord>& v = sBoxes[kind == 0x20 ? 0 : group + 1];
        // An index outside the list returns 0 and leaves the output untouched. 1 tells the reader
        // that a record was copied.
        if (index < 0 || index >= static_cast<std::int32_t>(v.size())) {
            return 0;
        }
        std::memcpy(out, &v[static_cast<std::size_t>(index)], sizeof(MonRecord));
        return 1;
    },
    nullptr,
    nullptr,
};

// Runs the pick grid together with the party, summary and popup it hands control to. The creature
// lists and the sort mode are globals, so the constructor sets them anew for each test, and the
// destructor takes the fake cartridge out again.
class EntryPickGridTest : public EntryPartyTest {
  protected:
    EntryPickGridTest() {
        for (auto& b : sBoxes) {
            b.clear();
        }
        RecordStream_SetCartridgeForTests(&kFakeCartridge);
        gCartlinkSlots[0].gameId = 5;
        mRules.flags = 1u << 26;
        gEntryPickSortMode = 1;
    }
    ~EntryPickGridTest() override { RecordStream_SetCartridgeForTests(nullptr); }
    EntryPickGrid& G() { return S().grid; }
    // The grid and the party set up as the pick's set-up does, run until the grid takes input.
    void StartPick(std::int32_t source = 0) {
        // Reads the source anew, so a test may change sBoxes, the rules or the game id and call
        // this again. The party is initialised before the grid starts, since the grid asks it what
        // can be taken.
        EntryPickGrid_Init(&G(), &S(), 0, source, mRental.data());
        EntryParty_Init(&P(), &S(), nullptr, 0, nullptr, &mColour);
        EntryPickGrid_Start(&G(), 0, 0, UiLib_GetLayoutRect(3));
        EntryParty_Open(&P(), -1, 0, 0);
        ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
        mCues.clear();
    }
    // A press also counts as held, as on a real pad, and held can be given alone to test
    // repeating. The grid is updated before the windows it opens. The whole pad is cleared at the
    // end, including the held buttons.
    void GridFrame(std::uint16_t pressed = 0, std::uint16_t held = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        mPads[0].held = static_cast<std::uint16_t>(held | pressed);
        UiLib_BeginDirtyFrame(mList);
        EntryPickGrid_Update(&G(), mList);
        EntryParty_Update(&P(), mList);
        Summary_Update(&S().summary, mList);
        Popup_Update(&S().popup, mList);
        UiLib_ResolveDirtyRects(mList);
        gDlCursor = mStart;
        EntryPickGrid_Draw(&G(), mList);
        EntryParty_Draw(&P(), mList);
        mPads[0] = PadState{};
    }
    bool RunGridTo(int state, int frames = 80) {
        for (int i = 0; i < frames && G().state != state; ++i) {
            GridFrame();
        }
        return G().state == state;
    }
    // Rows are a linked list starting at the first one in view, so row counts from the top of the
    // window. With topRow 1, Cell(2, 0) is the fourth row of the page.
    const UiPartySlot& Cell(int row, int column) {
        EntryPickRow* r = G().firstRow;
        for (int k = 0; k < row; ++k) {
            r = r->next;
        }
        return r->cells[column];
    }
    // A rental table: a count byte, three reserved, then 152-byte rows of member templates.
    void Rental(std::vector<std::vector<std::uint8_t>> rows) {
        mRental.assign(4 + 152 * rows.size(), 0);
        mRental[0] = static_cast<std::uint8_t>(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::uint8_t* row = &mRental[4 + 152 * r];
            // A row has 8 bytes in front, with the member count at byte 4, and then members of 24
            // bytes each. Six members fill it exactly: 8 + 6 * 24 = 152.
            row[4] = static_cast<std::uint8_t>(rows[r].size());
            for (std::size_t k = 0; k < rows[r].size(); ++k) {
                row[8 + 24 * k] = 20;             // level
                row[8 + 24 * k + 1] = rows[r][k]; // species
            }
        }
    }
    std::vector<std::uint8_t> mRental = std::vector<std::uint8_t>(4, 0);
};

TEST_F(EntryPickGridTest, PagesLeaveOutMarkedAndRefusedCreaturesAndTheLowestNonEmptyIsCurrent) {
    mRules.maxLevel = 60;
    sBoxes[0] = {};
    sBoxes[3] = {Creature(4, 10), Creature(5, 10, 0x01), Creature(6, 70), Creature(7, 30)};
    sBoxes[14] = {Creature(8, 10)};
    StartPick();
    // The page number is the index in sBoxes, and an empty list sets no bit. Species 5 carries the
    // mark bit 0x01 and species 6 has level 70 against a limit of 60, so page 3 keeps species 4
    // and 7, placed side by side without gaps.
    EXPECT_EQ(G().pageMask, (1u << 3) | (1u << 14));
    EXPECT_EQ(G().page, 3);
    EXPECT_EQ(G().pages[3].count, 2) << "the marked entry and the one above the level are left out";
    EXPECT_EQ(Cell(0, 0).monster.species, 4);
    EXPECT_EQ(Cell(0, 1).monster.species, 7);
    EXPECT_EQ(Cell(0, 1).monster.heldItem, 78);
    EXPECT_EQ(Cell(0, 2).monster.species, 0);
    // A first-generation cartridge has twelve boxes: the fourteenth is not read.
    gCartlinkSlots[0].gameId = 1;
    // Page 14 loses its bit although sBoxes[14] still holds a creature, because the game id now
    // limits which boxes are looked at.
    StartPick();
    EXPECT_EQ(G().pageMask, 1u << 3);
    // Without held items in the rules the cells hold none.
    mRules.flags = 0;
    StartPick();
    EXPECT_EQ(Cell(0, 1).monster.heldItem, 0);
}

TEST_F(EntryPickGridTest, RentalCreaturesAreBuiltFromTheTableAndMarked) {
    // Two table rows of two and one member. The grid does not keep this division: the three
    // creatures follow one another on a single page, and the cell after them is empty.
    Rental({{10, 20}, {30}});
    StartPick(TEAM_SOURCE_RENTAL);
    EXPECT_EQ(G().pageMask, 1u << ENTRY_PICK_RENTAL_PAGE);
    EXPECT_EQ(G().pages[ENTRY_PICK_RENTAL_PAGE].count, 3);
    std::vector<int> species;
    for (int c = 0; c < 4; ++c) {
        species.push_back(Cell(0, c).monster.species);
    }
    EXPECT_EQ(species, (std::vector<int>{10, 20, 30, 0}));
    EXPECT_EQ(Cell(0, 2).monster.level, 20);
    EXPECT_NE(Cell(0, 2).monster.flags & 0x04, 0);
    // The table holds no identities, so the grid has to give its creatures different ones.
    // Otherwise the party could not tell two rentals of one species apart.
    EXPECT_NE(Cell(0, 0).identity, Cell(0, 1).identity);
}

TEST_F(EntryPickGridTest, LAndRSkipEmptyPagesEveryEighteenFramesWhileHeldAndAreSilentWithOnePage) {
    sBoxes[0] = {Creature(1, 5)};
    StartPick();
    GridFrame(PAD_BUTTON_R);
    GridFrame(PAD_BUTTON_L);
    EXPECT_EQ(G().state, ENTRY_GRID_INPUT);
    EXPECT_TRUE(mCues.empty()) << "only the party page has entries";
    sBoxes[2] = {Creature(2, 5)};
    sBoxes[9] = {Creature(3, 5)};
    StartPick();
    std::vector<int> pages;
    std::vector<int> changes;
    for (int frame = 0; frame < 60; ++frame) {
        const int before = G().page;
        // R is pressed in the first frame and held in all of them. With pages 0, 2 and 9 filled,
        // the first change comes at once and the next after 18, 36 and 54 frames, wrapping from 9
        // to 0.
        GridFrame(frame == 0 ? PAD_BUTTON_R : 0, PAD_BUTTON_R);
        if (G().page != before) {
            pages.push_back(G().page);
            changes.push_back(frame);
        }
    }
    EXPECT_EQ(pages, (std::vector<int>{2, 9, 0, 2}));
    EXPECT_EQ(changes, (std::vector<int>{0, 18, 36, 54}));
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{10, 10, 10, 10}));
}

TEST_F(EntryPickGridTest, ScrollsStopAtThePageEndsAndASortChangeGoesBackToTheFirstCell) {
    // Fourteen creatures in four columns make four rows, one more than the three in view. The
    // species run down from 40 to 27, so storage order and species order are opposite and a change
    // of sorting shows.
    for (std::uint8_t k = 0; k < 14; ++k) {
        sBoxes[1].push_back(Creature(static_cast<std::uint8_t>(40 - k), 5));
    }
    sBoxes[2] = {Creature(1, 5), Creature(2, 5)};
    StartPick();
    ASSERT_EQ(G().page, 1);
    gEntryPickSortMode = 0;
    // The mode was changed after StartPick had already laid out the rows, so they are filled again
    // by hand to take storage order.
    EntryPickGrid_FillRows(&G());
    // Four rows: down twice moves the cursor, then the page scrolls one row and no further.
    for (int k = 0; k < 5; ++k) {
        GridFrame(PAD_BUTTON_D_DOWN);
        ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
    }
    EXPECT_EQ(G().row, 2);
    EXPECT_EQ(G().topRow, 1);
    // The third visible row is page row 3 when topRow is 1. It starts with creature 3 * 4 = 12,
    // whose species is 40 - 12 = 28.
    EXPECT_EQ(Cell(2, 0).monster.species, 40 - 12);
    GridFrame(PAD_BUTTON_C_UP);
    EXPECT_EQ(G().state, ENTRY_GRID_ROW_SCROLL);
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
    GridFrame(PAD_BUTTON_C_UP);
    EXPECT_EQ(G().state, ENTRY_GRID_INPUT) << "not above the first row";
    EXPECT_EQ(G().topRow, 0);
    GridFrame(PAD_BUTTON_D_RIGHT);
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
    // C-right: mode 0 -> 1 (by species), cursor and page to the start.
    mCues.clear();
    GridFrame(PAD_BUTTON_C_RIGHT);
    EXPECT_EQ(gEntryPickSortMode, 1);
    EXPECT_EQ((std::vector<int>{G().column, G().row, G().topRow}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Cell(0, 0).monster.species, 27);
    EXPECT_EQ(mCues, std::vector<std::int32_t>{18});
    // From mode 1 the button goes on to 2 and 3 and then back to 1, so storage order, mode 0, is
    // not offered again.
    for (const int next : {2, 3, 1}) {
        GridFrame(PAD_BUTTON_C_RIGHT);
        EXPECT_EQ(gEntryPickSortMode, next);
    }
    // A page of one row does not scroll.
    GridFrame(PAD_BUTTON_R);
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
    GridFrame(PAD_BUTTON_C_DOWN);
    EXPECT_EQ(G().state, ENTRY_GRID_INPUT);
}

TEST_F(EntryPickGridTest, APicksThroughTheSummaryAndRefusesWhatThePartyCannotTake) {
    sBoxes[0] = {Creature(1, 5), Creature(2, 5)};
    StartPick();
    GridFrame(PAD_BUTTON_A);
    ASSERT_EQ(G().state, ENTRY_GRID_SUMMARY);
    EXPECT_EQ(S().summary.kind, SUMMARY_KIND_GRID);
    // The summary confirms with A on its first line.
    for (int i = 0; i < 5 && S().summary.state != SUMMARY_INPUT; ++i) {
        GridFrame();
    }
    GridFrame(PAD_BUTTON_A);
    // Confirming hands the creature to the party, and the grid waits until the party is ready for
    // another before it takes input.
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_WAITING));
    EXPECT_EQ(EntryParty_CountMembers(&P()), 1);
    EXPECT_EQ(P().panel.slots[0].monster.heldItem, 78);
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
    EXPECT_EQ(G().column, 1) << "moved on to a creature the party can take";
    mCues.clear();
    GridFrame(PAD_BUTTON_D_LEFT);
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
    GridFrame(PAD_BUTTON_A);
    // Cue 1 is the move back to the first creature and cue 5 the refusal. No summary is opened for
    // a creature that is already a member.
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{1, 5})) << "already in the party";
    // B takes the member back; B again with none leaves the pick toward the strip.
    GridFrame(PAD_BUTTON_B);
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_INPUT));
    EXPECT_EQ(EntryParty_CountMembers(&P()), 0);
    // Set to 1 beforehand, so the 0 expected below shows that leaving with B writes the direction
    // itself.
    G().exitDown = 1;
    GridFrame(PAD_BUTTON_B);
    EXPECT_EQ(G().state, ENTRY_GRID_CLOSING);
    EXPECT_EQ(G().exitDown, 0);
    ASSERT_TRUE(RunGridTo(ENTRY_GRID_CLOSED));
    EXPECT_EQ(P().state, ENTRY_PARTY_CLOSED);
}

TEST_F(EntryPickGridTest, DrawingTheGridLeavesTheWholeScreen) {
    StartPick();
    ExpectScreenLeftWhole("the pick grid", [&] { GridFrame(); });
}

// ---- The registration menu --------------------------------------------------------------------------

class RegisterMenuTest : public EntryPartyTest {
  protected:
    // Size class 0 gives these tests a save mode, and the same mode is selected for the headers
    // that Teams writes.
    RegisterMenuTest() {
        mBlock->teamSizeClass = 0;
        Save_SelectTeamMode(0);
    }
    RegisterMenu& M() { return S().registerMenu; }
    // Writes headers without members, which is enough where teams are merely counted. Tests that
    // show the members use SaveTeam.
    void Teams(int n) {
        for (int k = 0; k < n; ++k) {
            Save_SetRecordHeader(16, k, 0, "TEAM", static_cast<std::uint16_t>(k));
        }
    }
    // Hides the base fixture's OpenMenu, which waits for the source menu. In this fixture and
    // those derived from it the name means the registration menu.
    void OpenMenu() {
        RegisterMenu_Init(&M(), &S(), 0);
        RegisterMenu_Open(&M(), UiLib_GetLayoutRect(5));
        ASSERT_TRUE(RunMenuTo(REGISTER_MENU_INPUT));
        mCues.clear();
    }
    void MenuFrame(std::uint16_t pressed = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        UiLib_BeginDirtyFrame(mList);
        RegisterMenu_Update(&M(), mList);
        Popup_Update(&S().popup, mList);
        UiLib_ResolveDirtyRects(mList);
        gDlCursor = mStart;
        RegisterMenu_Draw(&M(), mList);
        Popup_Draw(&S().popup, mList);
        mPads[0] = PadState{};
    }
    bool RunMenuTo(int state, int frames = 60) {
        for (int i = 0; i < frames && M().state != state; ++i) {
            MenuFrame();
        }
        return M().state == state;
    }
};

TEST_F(RegisterMenuTest, WithTenTeamsRegisteringIsRefusedWithANoticeAndTheCursorStays) {
    // All ten slots are in use, so choosing the first line has to be refused before any form
    // opens. After the notice the menu takes input again and still reports no result.
    Teams(10);
    OpenMenu();
    MenuFrame(PAD_BUTTON_A);
    EXPECT_EQ(mCues, std::vector<std::int32_t>{5});
    ASSERT_EQ(M().state, REGISTER_MENU_NOTICE);
    for (int i = 0; i < 40 && S().popup.state != POPUP_OPEN; ++i) {
        MenuFrame();
    }
    MenuFrame(PAD_BUTTON_A);
    ASSERT_TRUE(RunMenuTo(REGISTER_MENU_INPUT));
    EXPECT_EQ(M().cursor, 0);
    EXPECT_EQ(RegisterMenu_GetResult(&M()), 0);
}

TEST_F(RegisterMenuTest, EachLineAnswersAndShrinksTowardTheNextStepsWindow) {
    // Nine teams leave one slot free. With ten the first line would be refused and the first case
    // could not pass.
    Teams(9);
    struct Case {
        int downs;
        std::uint16_t button;
        int result;
        int layout;
        std::int32_t cue;
    };
    const Case cases[] = {
        {0, PAD_BUTTON_A, REGISTER_MENU_REGISTER, 0, 163}, {1, PAD_BUTTON_A, REGISTER_MENU_VIEW, 1, 163},
        {2, PAD_BUTTON_A, REGISTER_MENU_DELETE, 1, 163},   {3, PAD_BUTTON_A, REGISTER_MENU_BACK, 0, 3},
        {2, PAD_BUTTON_B, REGISTER_MENU_BACK, 0, 3},       {5, 0, 0, 0, 0},
    };
    // The layout number names the rectangle the window has to end on: 0 or 1, depending on the
    // step that follows. The case without a button presses down five times on four lines and
    // expects the cursor to stop at index 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.downs << " " << c.button);
        OpenMenu();
        for (int k = 0; k < c.downs; ++k) {
            MenuFrame(PAD_BUTTON_D_DOWN);
        }
        if (c.button == 0) {
            EXPECT_EQ(M().cursor, 3) << "not past the last line";
            continue;
        }
        mCues.clear();
        MenuFrame(c.button);
        EXPECT_EQ(mCues, std::vector<std::int32_t>{c.cue});
        EXPECT_EQ(RegisterMenu_GetResult(&M()), 0) << "not while closing";
        ASSERT_TRUE(RunMenuTo(REGISTER_MENU_DONE));
        EXPECT_EQ(RegisterMenu_GetResult(&M()), c.result);
        UiRect r{};
        RegisterMenu_GetRect(&M(), &r);
        const UiRect* to = UiLib_GetLayoutRect(c.layout);
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
                  (std::vector<int>{to->x, to->y, to->width, to->height}));
    }
}

// ---- The registered-team list -----------------------------------------------------------------------

class TeamListTest : public RegisterMenuTest {
  protected:
    RegisteredTeamList& L() { return S().teamList; }
    // Team slot n with members of the given species.
    void SaveTeam(int n, std::vector<std::uint8_t> species) {
        // Builds the team in a panel of its own and saves it through the library, so the list
        // later reads real member records. The slots beyond the given species stay empty.
        UiPartyPanel panel{};
        UiLib_ResetPartyPanelTeam(&panel);
        for (std::size_t k = 0; k < species.size(); ++k) {
            panel.slots[k].monster = Mon(species[k], 1000, "MEMBER");
        }
        UiLib_SavePartyPanelTeam(&panel, 0, n, 0);
    }
    // The second argument is the team slot to start on. The list unfolds from layout rectangle 0
    // over some frames and takes no input until that is done.
    void OpenList(int mode, int start = 0) {
        TeamList_Init(&L(), &S(), 0, start);
        TeamList_Open(&L(), UiLib_GetLayoutRect(0), mode, 0);
        ASSERT_TRUE(RunListTo(TEAM_LIST_INPUT));
        mCues.clear();
    }
    void ListFrame(std::uint16_t pressed = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        UiLib_BeginDirtyFrame(mList);
        TeamList_Update(&L(), mList);
        Popup_Update(&S().popup, mList);
        UiLib_ResolveDirtyRects(mList);
        gDlCursor = mStart;
        TeamList_Draw(&L(), mList);
        Popup_Draw(&S().popup, mList);
        mPads[0] = PadState{};
    }
    bool RunListTo(int state, int frames = 200) {
        for (int i = 0; i < frames && L().state != state; ++i) {
            ListFrame();
        }
        return L().state == state;
    }
    // The list's counterpart of Answer. The extra frame at the end is needed for the same reason:
    // the popup is updated after the list, which reads the answer one frame later.
    void AnswerList(int downs) {
        for (int i = 0; i < 40 && S().popup.state != POPUP_OPEN; ++i) {
            ListFrame();
        }
        ASSERT_EQ(S().popup.state, POPUP_OPEN);
        for (int i = 0; i < downs; ++i) {
            ListFrame(PAD_BUTTON_D_DOWN);
        }
        ListFrame(PAD_BUTTON_A);
        for (int i = 0; i < 40 && S().popup.state != POPUP_ANSWERED; ++i) {
            ListFrame();
        }
        ListFrame();
    }
    int RowSpecies(int k) {
        // Follows the rows from the top one in view. A row whose team slot is empty gives species
        // 0.
        UiPartyPanel* row = L().topRow;
        for (int i = 0; i < k; ++i) {
            row = row->forward;
        }
        return row->slots[0].monster.species;
    }
};

TEST_F(TeamListTest, TheStartSlotPicksTheRowsAndTheCursor) {
    for (int n = 0; n < 7; ++n) {
        SaveTeam(n, {static_cast<std::uint8_t>(n + 1)});
    }
    struct Case {
        int start;
        int top;
        int cursorRow;
    };
    // The list shows two rows and starts on an even slot: 5 gives top 4 with the cursor on the
    // second row, and 9 gives top 8. Slots 7 to 9 hold no team, so the row at slot 8 reads as
    // species 0.
    for (const Case c : {Case{0, 0, 0}, Case{5, 4, 1}, Case{9, 8, 1}}) {
        SCOPED_TRACE(c.start);
        TeamList_Init(&L(), &S(), 0, c.start);
        EXPECT_EQ(L().loadedTop, c.top);
        EXPECT_EQ(L().cursorRow, c.cursorRow);
        EXPECT_EQ(RowSpecies(0), c.top < 7 ? c.top + 1 : 0);
    }
    // Chosen through the popup: the slot + 1; backed out: -1.
    OpenList(TEAM_LIST_CHOOSE, 5);
    ListFrame(PAD_BUTTON_A);
    EXPECT_EQ(mCues, std::vector<std::int32_t>{144});
    AnswerList(0);
    ASSERT_TRUE(RunListTo(TEAM_LIST_DONE));
    // The answer is the slot plus 1, here 5 + 1. That keeps 0 free for no answer yet and -1 for
    // backing out.
    EXPECT_EQ(TeamList_GetResult(&L()), 6);
    OpenList(TEAM_LIST_CHOOSE);
    ListFrame(PAD_BUTTON_B);
    EXPECT_EQ(TeamList_GetResult(&L()), 0) << "not while closing";
    ASSERT_TRUE(RunListTo(TEAM_LIST_DONE));
    EXPECT_EQ(TeamList_GetResult(&L()), -1);
}

TEST_F(TeamListTest, AnEmptySlotRefusesAndScrollingStopsAtTheLastSlot) {
    SaveTeam(0, {1});
    OpenList(TEAM_LIST_CHOOSE);
    ListFrame(PAD_BUTTON_D_DOWN);
    ASSERT_TRUE(RunListTo(TEAM_LIST_INPUT));
    mCues.clear();
    ListFrame(PAD_BUTTON_A);
    EXPECT_EQ(mCues, std::vector<std::int32_t>{5});
    EXPECT_EQ(L().state, TEAM_LIST_INPUT);
    // Twelve presses are more than the ten slots need. With two rows in view the top stops at 8,
    // and the cursor ends on slot 9.
    for (int k = 0; k < 12; ++k) {
        ListFrame(PAD_BUTTON_C_DOWN);
        ASSERT_TRUE(RunListTo(TEAM_LIST_INPUT));
    }
    EXPECT_EQ(L().scroll, 8);
    EXPECT_EQ(L().loadedTop + L().cursorRow, 9);
    for (int k = 0; k < 12; ++k) {
        ListFrame(PAD_BUTTON_D_UP);
        ASSERT_TRUE(RunListTo(TEAM_LIST_INPUT));
    }
    EXPECT_EQ((std::vector<int>{L().scroll, L().cursorRow, L().loadedTop}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(RowSpecies(0), 1) << "the rows followed the scroll back";
}

TEST_F(TeamListTest, DeletingVanishesTheMembersAndTheLastTeamLeavesTheRowsEmpty) {
    SaveTeam(0, {1, 2, 3});
    SaveTeam(1, {4});
    OpenList(TEAM_LIST_DELETE);
    ListFrame(PAD_BUTTON_A);
    AnswerList(0);
    ASSERT_EQ(L().state, TEAM_LIST_DELETING);
    ASSERT_TRUE(RunListTo(TEAM_LIST_DELETED));
    // 144 opens the question and 163 answers it. Then 152 sounds three times, once for each member
    // of the deleted team, before 168 and 17 end the deletion.
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{144, 163, 152, 152, 152, 168, 17}));
    EXPECT_EQ(RowSpecies(0), 4) << "the later team moved up";
    AnswerList(0); // delete another
    ASSERT_EQ(L().state, TEAM_LIST_INPUT);
    ListFrame(PAD_BUTTON_A);
    AnswerList(0);
    // The second deletion empties the list, so it returns straight to input, where the first one
    // stopped to ask about another.
    ASSERT_TRUE(RunListTo(TEAM_LIST_INPUT));
    EXPECT_EQ(TeamEntry_CountRegisteredTeams(&S()), 0);
    EXPECT_EQ(RowSpecies(0), 0);
    EXPECT_EQ(S().popup.state, POPUP_CLOSED) << "nothing left to delete: no question";
}

// Through the entry's own steps: a player whose source is the registered teams chooses one and the
// entry is done with that team in the block.
TEST_F(TeamListTest, ChoosingARegisteredTeamFinishesTheEntry) {
    SaveTeam(0, {7, 8});
    SaveTeam(1, {9});
    // The steps run through Frame here and not ListFrame, so this also covers how the entry opens
    // the list, steps the shared popup and copies the chosen team into the record.
    mBlock->sources[0] = TEAM_SOURCE_REGISTERED;
    Start();
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_CHOOSE_TEAM));
    for (int i = 0; i < 60 && L().state != TEAM_LIST_INPUT; ++i) {
        Frame();
    }
    ASSERT_EQ(L().state, TEAM_LIST_INPUT);
    Frame(PAD_BUTTON_D_DOWN);
    for (int i = 0; i < 60 && L().state != TEAM_LIST_INPUT; ++i) {
        Frame();
    }
    Frame(PAD_BUTTON_A);
    for (int i = 0; i < 60 && S().popup.state != POPUP_OPEN; ++i) {
        Frame();
    }
    ASSERT_EQ(S().popup.state, POPUP_OPEN);
    Frame(PAD_BUTTON_A);
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_DONE, 200));
    EXPECT_EQ(TeamEntry_GetOutcome(&S()), 1);
    EXPECT_EQ(mBlock->teams[0][0].mon.species, 9) << "the second team";
    EXPECT_EQ(mBlock->teams[0][1].mon.species, 0);
}

TEST_F(TeamListTest, DrawingTheMenuOrTheListLeavesTheWholeScreen) {
    SaveTeam(0, {1});
    OpenMenu();
    ExpectScreenLeftWhole("the registration menu", [&] { MenuFrame(); });
    OpenList(TEAM_LIST_CHOOSE);
    ExpectScreenLeftWhole("the team list", [&] { ListFrame(); });
}

// ---- The held-item chooser --------------------------------------------------------------------------
// Over the items whose class the library knows without game data: 78, 79, 80, 83, 84, 173 (class
// one) and 146, 152 (class three); listed behind "no item" in class order.

class ItemChooserTest : public EntryPartyTest {
  protected:
    ItemChooser& C() { return S().itemChooser; }
    // Turns item numbers into the bit set the chooser is initialised with. The chooser puts its
    // entry for no item in front, so six items make a list of seven.
    void Init(std::vector<int> items) {
        std::uint32_t set[UI_ITEM_SET_WORDS] = {};
        for (const int item : items) {
            UiLib_SetBit(set, static_cast<std::uint32_t>(item), 1);
        }
        ItemChooser_Init(&C(), 155, 225, 0, set);
    }
    // The set given here marks items as taken, which stay in the list but cannot be chosen. It is
    // separate from the set of listed items given to Init.
    void Open(int current, std::vector<int> taken = {}) {
        std::uint32_t set[UI_ITEM_SET_WORDS] = {};
        for (const int item : taken) {
            UiLib_SetBit(set, static_cast<std::uint32_t>(item), 1);
        }
        ItemChooser_Open(&C(), current, set, 1);
        ASSERT_TRUE(RunChooserTo(ITEM_CHOOSER_INPUT));
        mCues.clear();
    }
    void ChooserFrame(std::uint16_t pressed = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        UiLib_BeginDirtyFrame(mList);
        ItemChooser_Update(&C(), mList);
        UiLib_ResolveDirtyRects(mList);
        gDlCursor = mStart;
        ItemChooser_Draw(&C(), mList);
        mPads[0] = PadState{};
    }
    bool RunChooserTo(int state, int frames = 40) {
        for (int i = 0; i < frames && C().state != state; ++i) {
            ChooserFrame();
        }
        return C().state == state;
    }
    // Presses and waits until input is taken again.
    void Press(std::uint16_t button) {
        ChooserFrame(button);
        ASSERT_TRUE(RunChooserTo(ITEM_CHOOSER_INPUT));
    }
    // Goes through ItemChooser_GetPosition, so the result takes the current scroll into account
    // and is the item itself, not its place in the list.
    int AtCursor() { return C().list.items[ItemChooser_GetPosition(&C(), C().column, C().row)]; }
};

TEST_F(ItemChooserTest, OpeningStartsOnTheCurrentItemOrTheNextFreeOneAfterTheLastWrapping) {
    Init({78, 79, 80, 83, 84, 173});
    ASSERT_EQ(C().list.count, 7);
    // The entry for no item has the first row to itself and the items follow two to a row, so six
    // items need 1 + 3 rows. Four rows are in view at once.
    EXPECT_EQ(C().rows, 4);
    struct Case {
        int current;
        std::vector<int> taken;
        int last;
        int start;
    };
    const Case cases[] = {
        {83, {}, 1, 83},                        // its own item
        {84, {84, 173}, 5, 78},                 // taken: on from the last position, past the end to the start
        {0, {}, 3, 80},                         // no item: the last position's
        {80, {78, 79, 80, 83, 84, 173}, 2, 80}, // nothing free: the current one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // The positions are 0 for no item, then 78, 79, 80, 83, 84 and 173. In the second case the
        // search starts at 5 (84, taken), passes 6 (173, taken), wraps, steps over the entry for
        // no item and stops on 78.
        C().lastPosition = static_cast<std::int16_t>(c.last);
        Open(c.current, c.taken);
        EXPECT_EQ(AtCursor(), c.start);
        EXPECT_EQ(C().scroll, 0) << "four rows never scroll";
        ItemChooser_Close(&C());
        ASSERT_TRUE(RunChooserTo(ITEM_CHOOSER_CLOSED));
    }
}

TEST_F(ItemChooserTest, AChoosesAFreeItemAtOnceRefusesAGreyOneAndBCancels) {
    Init({78, 79, 80});
    Open(79, {78});
    ChooserFrame(PAD_BUTTON_A);
    EXPECT_EQ(ItemChooser_GetResult(&C()), 79) << "the answer stands while the chooser closes";
    Open(0, {78});
    EXPECT_EQ(AtCursor(), 79) << "the search starts at the last answer";
    Press(PAD_BUTTON_D_LEFT);
    ASSERT_EQ(AtCursor(), 78);
    ChooserFrame(PAD_BUTTON_A);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{1, 5}));
    // -1 means the chooser is still open without an answer, so a refused item changes nothing for
    // the caller. -2 is the cancel.
    EXPECT_EQ(ItemChooser_GetResult(&C()), -1);
    ChooserFrame(PAD_BUTTON_B);
    EXPECT_EQ(ItemChooser_GetResult(&C()), -2);
    // Three items: the cursor reaches the last row and nothing scrolls.
    Open(0);
    for (int k = 0; k < 5; ++k) {
        ChooserFrame(PAD_BUTTON_D_DOWN);
        RunChooserTo(ITEM_CHOOSER_INPUT);
    }
    EXPECT_EQ((std::vector<int>{C().row, C().scroll}), (std::vector<int>{3, 0}));
    ChooserFrame(PAD_BUTTON_C_DOWN);
    EXPECT_EQ(C().state, ITEM_CHOOSER_INPUT);
}

TEST_F(ItemChooserTest, ScrollsMoveByARowOrFourButNotPastTheEnds) {
    Init({78, 79, 80, 83, 84, 173, 146, 152});
    ASSERT_EQ(C().rows, 5);
    Open(0);
    // Eight items make 1 + 4 rows, one more than fits. Three presses bring the cursor to the
    // lowest visible row and the fourth scrolls, so row 3 with scroll 1 is the fifth row, which
    // starts with item 146.
    for (int k = 0; k < 4; ++k) {
        Press(PAD_BUTTON_D_DOWN);
    }
    EXPECT_EQ((std::vector<int>{C().row, C().scroll}), (std::vector<int>{3, 1}));
    EXPECT_EQ(AtCursor(), 146);
    Press(PAD_BUTTON_D_DOWN);
    EXPECT_EQ(C().scroll, 1) << "the last row is in view";
    Press(PAD_BUTTON_C_UP);
    EXPECT_EQ(C().scroll, 0) << "four rows up, held at the top";
    mCues.clear();
    ChooserFrame(PAD_BUTTON_C_UP);
    EXPECT_TRUE(mCues.empty());
    // Up on the top visible row scrolls one row.
    Press(PAD_BUTTON_C_DOWN);
    // After the scroll down, the cursor is still on visible row 3 and needs three presses to reach
    // the top one. Only the next press scrolls back.
    for (int k = 0; k < 3; ++k) {
        Press(PAD_BUTTON_D_UP);
    }
    EXPECT_EQ((std::vector<int>{C().row, C().scroll}), (std::vector<int>{0, 1}));
    Press(PAD_BUTTON_D_UP);
    EXPECT_EQ((std::vector<int>{C().row, C().scroll}), (std::vector<int>{0, 0}));
}

TEST_F(ItemChooserTest, DrawingTheChooserLeavesTheWholeScreen) {
    Init({78, 79, 80});
    Open(0);
    ExpectScreenLeftWhole("the item chooser", [&] { ChooserFrame(); });
}

// ---- The summary panel ------------------------------------------------------------------------------

class SummaryTest : public ItemChooserTest {
  protected:
    MonSummaryPanel& Sm() { return S().summary; }
    // Shows a creature of species 5 with one move in slot 0, holding the given item, while other
    // members use the taken ones. Without a chooser the panel gets a null pointer and has no item
    // line, as under rules that allow no held items.
    void Show(int kind, std::uint8_t item, std::vector<int> taken = {}, bool chooser = true) {
        Init({78, 79, 80});
        Summary_Init(&Sm(), chooser ? &C() : nullptr, nullptr);
        mEntry = Entry(5, 30, 77);
        mEntry.monster.heldItem = item;
        mEntry.monster.moves[0] = 33;
        std::uint32_t set[UI_ITEM_SET_WORDS] = {};
        for (const int t : taken) {
            UiLib_SetBit(set, static_cast<std::uint32_t>(t), 1);
        }
        const UiRect at{100, 100, 117, 40};
        Summary_Show(&Sm(), 0, &mEntry, kind, set, &at, &at, 146);
        for (int i = 0; i < 5 && Sm().state != SUMMARY_INPUT; ++i) {
            SummaryFrame();
        }
        ASSERT_EQ(Sm().state, SUMMARY_INPUT);
        mCues.clear();
    }
    // Steps the panel together with its chooser, because the panel reads the chooser's answer on a
    // later update. Both are drawn in the same order.
    void SummaryFrame(std::uint16_t pressed = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        UiLib_BeginDirtyFrame(mList);
        Summary_Update(&Sm(), mList);
        ItemChooser_Update(&C(), mList);
        UiLib_ResolveDirtyRects(mList);
        gDlCursor = mStart;
        Summary_Draw(&Sm(), mList);
        ItemChooser_Draw(&C(), mList);
        mPads[0] = PadState{};
    }
    UiPartySlot mEntry{};
};

TEST_F(SummaryTest, AHeldItemTakenByAnotherMemberOpensOnTheItemLineAndChoosingConfirmsAtOnce) {
    Show(SUMMARY_KIND_GRID, 79, {79});
    EXPECT_EQ(Sm().cursor, 2);
    SummaryFrame(PAD_BUTTON_D_UP);
    SummaryFrame(PAD_BUTTON_D_UP);
    EXPECT_EQ(Sm().cursor, 1) << "the confirm line cannot be reached";
    SummaryFrame(PAD_BUTTON_D_DOWN);
    SummaryFrame(PAD_BUTTON_A);
    ASSERT_EQ(Sm().state, SUMMARY_ITEMS);
    ASSERT_TRUE(RunChooserTo(ITEM_CHOOSER_INPUT));
    EXPECT_NE(AtCursor(), 79) << "the chooser does not start on the taken item";
    // Remembered and not written as a number, since the starting item depends on the chooser's own
    // search for a free one.
    const int chosen = AtCursor();
    mCues.clear();
    SummaryFrame(PAD_BUTTON_A);
    // The panel closes by itself once the item is chosen, with no further press on the confirm
    // line. The result 1 comes together with the chosen item.
    for (int i = 0; i < 10 && Sm().state != SUMMARY_CLOSED; ++i) {
        SummaryFrame();
    }
    std::int32_t item = -1;
    EXPECT_EQ(Summary_GetResult(&Sm(), &item), 1) << "confirmed";
    EXPECT_EQ(item, chosen);
    EXPECT_EQ(mCues, std::vector<std::int32_t>{146});
    // The chooser may still be closing when the panel is done, so it gets a few more frames before
    // it has to be gone.
    for (int i = 0; i < 10; ++i) {
        SummaryFrame();
    }
    EXPECT_EQ(C().state, ITEM_CHOOSER_CLOSED) << "the chooser does not stay on the screen after its answer";
    // Backing out of the chooser returns to the panel with the chooser gone.
    Show(SUMMARY_KIND_GRID, 79, {79});
    // The panel opened on the item line, so A leads directly into the chooser. B there cancels the
    // chooser alone and leaves the panel open.
    SummaryFrame(PAD_BUTTON_A);
    ASSERT_TRUE(RunChooserTo(ITEM_CHOOSER_INPUT));
    SummaryFrame(PAD_BUTTON_B);
    for (int i = 0; i < 10; ++i) {
        SummaryFrame();
    }
    EXPECT_EQ(Sm().state, SUMMARY_INPUT);
    EXPECT_EQ(C().state, ITEM_CHOOSER_CLOSED);
    // Without held items in the rules the cursor goes to back.
    Show(SUMMARY_KIND_GRID, 79, {79}, false);
    EXPECT_EQ(Sm().cursor, 1);
}

TEST_F(SummaryTest, KindTwoTakesOnlyTheCButtonsAndAMissingMoveIsRefused) {
    Show(SUMMARY_KIND_VIEW, 0);
    // In the view-only kind A and B are left to the window that shows the panel, so they cause
    // neither a cue nor a change of state here.
    SummaryFrame(PAD_BUTTON_A);
    SummaryFrame(PAD_BUTTON_B);
    EXPECT_EQ(Sm().state, SUMMARY_INPUT);
    EXPECT_TRUE(mCues.empty());
    mPads[0].pressed = PAD_BUTTON_C_RIGHT;
    SummaryFrame(PAD_BUTTON_C_RIGHT);
    EXPECT_EQ(mCues, std::vector<std::int32_t>{5}) << "no move in that slot";
    // C-up stands for move slot 0, the one slot that was filled. Once its detail is open, B does
    // work and closes it.
    SummaryFrame(PAD_BUTTON_C_UP);
    EXPECT_EQ(Sm().state, SUMMARY_DETAIL_OPENING);
    EXPECT_EQ(Sm().selectedMove, 0);
    EXPECT_EQ(mCues, (std::vector<std::int32_t>{5, 145}));
    for (int i = 0; i < 20 && Sm().state != SUMMARY_DETAIL; ++i) {
        SummaryFrame();
    }
    SummaryFrame(PAD_BUTTON_B);
    EXPECT_EQ(Sm().state, SUMMARY_DETAIL_CLOSING);
    // An entry without a creature closes the panel at once.
    UiPartySlot none{};
    Summary_Show(&Sm(), 0, &none, SUMMARY_KIND_GRID, nullptr, nullptr, nullptr, 146);
    EXPECT_EQ(Sm().state, SUMMARY_CLOSED);
}
// The panel's model and menu boxes are windows of their own; the menu box grows downward while a
// move's detail is open and is only a line high for the view-only kinds.
TEST_F(SummaryTest, TheModelAndMenuBoxesAreDrawnAsWindows) {
    // A window's panel is one fill inset 8 at the top left and 11 at the bottom right.
    const auto panelDrawn = [&](int x, int y, int w, int h) {
        // The rectangle command holds its corners in quarter pixels, with x shifted above the 12
        // bits of y. The model box at 74, 292 of size 73 x 73 is filled from 82, 300 to 136, 354,
        // so from holds 328 and 1200, and to holds 544 and 1416.
        const std::uint64_t from =
            static_cast<std::uint64_t>(4 * (x + 8)) << 12 | static_cast<std::uint64_t>(4 * (y + 8));
        const std::uint64_t to =
            static_cast<std::uint64_t>(4 * (x + w - 11)) << 12 | static_cast<std::uint64_t>(4 * (y + h - 11));
        const DisplayCommand fill{0xE4000000u | to, from};
        const std::vector<DisplayCommand> drawn = DisplayListReader::Run(mStart, gDlCursor);
        return std::find(drawn.begin(), drawn.end(), fill) != drawn.end();
    };
    Show(SUMMARY_KIND_GRID, 0);
    ExpectScreenLeftWhole("the summary panel", [&] { SummaryFrame(); });
    EXPECT_TRUE(panelDrawn(47 + 27, 255 + 37, 73, 73)) << "the model box";
    EXPECT_TRUE(panelDrawn(47 + 401, 255, 147, 146)) << "the menu box";
    SummaryFrame(PAD_BUTTON_C_UP);
    for (int i = 0; i < 20 && Sm().state != SUMMARY_DETAIL; ++i) {
        SummaryFrame();
    }
    // Draws once more with the detail completely open, so the menu box has its full extra height
    // of 53.
    SummaryFrame();
    EXPECT_TRUE(panelDrawn(47 + 401, 255, 147, 146 + 53)) << "the menu box under a move's detail";
    Show(SUMMARY_KIND_VIEW, 0);
    SummaryFrame();
    EXPECT_TRUE(panelDrawn(47 + 401, 255, 147, 49)) << "the view-only menu box";
}

// The entry gives the panel a 56 x 56 view over a loader of its own; the panel takes the view's
// automatic turning off and has requests wait for their model.
TEST_F(TeamEntryTest, TheSummaryPanelGetsItsOwnModelView) {
    Start();
    // The view is made by Start while it sets the entry up, so no frame has to run before it can
    // be examined.
    const ModelView* view = S().summary.modelView;
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->loader, nullptr);
    EXPECT_EQ(view->width, 56);
    EXPECT_EQ(view->height, 56);
    EXPECT_EQ(view->viewFlags & (MODEL_VIEW_MANUAL | MODEL_VIEW_SPIN), 0);
    EXPECT_EQ(view->waitFlag & 1, 1);
    EXPECT_EQ(view->clearColour, 0x0001) << "opaque black";
    // The base fixture does not release model views, so a test that creates one has to do it at
    // its end.
    ModelView_ResetForTests();
}

// Two frames after the creature is shown, the view renders every frame at half the frame step and
// its picture is drawn in the panel.
TEST_F(SummaryTest, TheModelIsRenderedAndDrawnOnceTheCountdownEnds) {
    const Vec3f zero{0, 0, 0};
    const Vec3s none{0, 0, 0};
    const Vec3f one{1, 1, 1};
    SceneObject object{};
    SceneNode_CreateObject(nullptr, &object, -1, &zero, &none, &one);
    ModelView* view = ModelView_Create(nullptr, 56, 56);
    ASSERT_NE(view, nullptr);
    // Called first without a view, because it fills mEntry and initialises the panel with a null
    // view. The panel is then initialised again with the view and shown a second time, which
    // starts the countdown at 2.
    Show(SUMMARY_KIND_GRID, 0);
    Summary_Init(&Sm(), &C(), view);
    view->object = &object;
    const UiRect at{100, 100, 117, 40};
    Summary_Show(&Sm(), 0, &mEntry, SUMMARY_KIND_GRID, nullptr, &at, &at, 146);
    EXPECT_EQ(Sm().modelCountdown, 2);
    for (int i = 0; i < 10 && Sm().modelImage == nullptr; ++i) {
        SummaryFrame();
    }
    EXPECT_EQ(Sm().modelCountdown, 0);
    ASSERT_EQ(Sm().modelImage, view->colourImage->pixels);
    // 32768 is half of 65536, which is 1.0 in the 16.16 fixed point of animation times.
    EXPECT_EQ(object.animSpeed, 32768);
    // The panel's picture is the view's image, loaded as a texture.
    const auto pixels = reinterpret_cast<std::uintptr_t>(view->colourImage->pixels);
    bool drawn = false;
    for (const DisplayCommand* c = mStart; c < gDlCursor; ++c) {
        // 0xFD is the command that sets the texture image, and its second word is the address of
        // the pixels. Finding the view's own buffer there shows that the panel draws the rendered
        // picture and not some other image.
        drawn = drawn || ((c->w0 >> 24) == 0xFD && c->w1 == pixels);
    }
    EXPECT_TRUE(drawn);
    // Takes the view away from the panel before it is released. The view points at an object on
    // this function's stack, so neither may be used after the test returns.
    Summary_Init(&Sm(), &C(), nullptr);
    ModelView_ResetForTests();
}
} // namespace
} // namespace KorvaneTest
