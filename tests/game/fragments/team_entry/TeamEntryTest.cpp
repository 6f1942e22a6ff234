// The team entry over a formatted save and the host's Cartlink (port statuses set on the game's
// slot records), with pads the test writes and a frame step of its own; the pick screen's panels
// answer as their stand-ins do (closed at once, nothing chosen): the first step of each source,
// backing out of the first and of a later player, the source menu's moves and notices, the popup,
// saving a registered team and the pick list's orders.

#include "../../cartlink/CartlinkFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/TexturedRects.h"
#include "game/core/Pads.h"
#include "game/fragments/team_entry/TeamEntry.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t>* sCues = nullptr;

class TeamEntryTest : public CartlinkGameTest {
  protected:
    TeamEntryTest() {
        UiLib_ResetForTests();
        UiLib_SetFrameSourceForTests([] { return 1; }, [] { return 60; });
        sCues = &mCues;
        UiLib_SetCuePlayerForTests([](std::int32_t cue) { sCues->push_back(cue); });
        for (int i = 0; i < 4; ++i) {
            mSaved[i] = PadStatePtrs[i];
            PadStatePtrs[i] = &mPads[i];
        }
        mBlock->rules = &mRules;
        mBlock->teamSizeClass = 0xFF;
        std::memset(mBlock->slotMap, MATCH_PLAYER_NONE, sizeof mBlock->slotMap);
        std::memset(mBlock->sources, TEAM_SOURCE_NONE, sizeof mBlock->sources);
        Ports({2, 2, 2, 2});
        mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 28);
        std::memset(&S(), 0, sizeof S());
        // A frame's display list to draw into, started again every frame.
        Gfx_CreateDynamicBuffers(0x8000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mStart = gDlCursor;
    }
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
            gCartlinkSlots[port].loadState = static_cast<std::uint8_t>(s == 0 ? 0 : s == 2 ? 1 : s == 3 ? 2 : 3);
        }
    }
    void Players(std::vector<std::uint8_t> bytes) {
        bytes.resize(4, MATCH_PLAYER_NONE);
        std::memcpy(mBlock->slotMap, bytes.data(), 4);
    }
    void Start() { TeamEntry_InitState(&S(), mBlock.get()); }
    void Frame(std::uint16_t pressed = 0) {
        mPads[0].pressed = mPads[0].repeated = pressed;
        UiLib_BeginDirtyFrame(mList);
        TeamEntry_UpdateStep(&S(), mList);
        UiLib_ResolveDirtyRects(mList);
        gDlCursor = mStart;
        TeamEntry_DrawStep(&S(), mList);
        mPads[0].pressed = mPads[0].repeated = 0;
    }
    // Frames until the step is entered (at most the count); whether it was.
    bool RunUntilStep(std::int32_t step, int frames = 100) {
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

TEST_F(TeamEntryTest, WithoutAPresentPlayerTheEntryIsDoneAtOnce) {
    Start();
    Frame();
    EXPECT_EQ(S().step, TEAM_STEP_DONE);
    EXPECT_EQ(TeamEntry_GetOutcome(&S()), 1);
}

TEST_F(TeamEntryTest, EachStoredSourceLeadsToItsFirstStep) {
    struct Case {
        std::uint8_t source;
        std::int32_t step;
    };
    // A cartridge that cannot be loaded counts as none.
    Ports({0, 2, 2, 2});
    for (const Case c : {Case{TEAM_SOURCE_NONE, TEAM_STEP_SOURCE}, Case{0, TEAM_STEP_PICK}, Case{1, TEAM_STEP_SOURCE},
                         Case{TEAM_SOURCE_RENTAL, TEAM_STEP_PICK}, Case{TEAM_SOURCE_REGISTERED, TEAM_STEP_CHOOSE_TEAM}}) {
        SCOPED_TRACE(int{c.source});
        std::memset(&S(), 0, sizeof S());
        Players({MATCH_PLAYER_NONE, 2});
        mBlock->sources[1] = c.source;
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
    Frame(PAD_BUTTON_B);
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_CANCELLED));
    EXPECT_EQ(TeamEntry_GetOutcome(&S()), -1);
    EXPECT_EQ(mBlock->sources[0], TEAM_SOURCE_NONE);

    // The second player backs out: the first one's earlier source is taken up again.
    std::memset(&S(), 0, sizeof S());
    mBlock->sources[0] = 0;
    Start();
    S().player = 1;
    TeamEntry_RequestStep(&S(), TEAM_STEP_SOURCE);
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_SOURCE));
    OpenMenu();
    Frame(PAD_BUTTON_B);
    for (int i = 0; i < 40 && S().player != 0; ++i) {
        Frame();
    }
    Frame(); // the previous player's step is entered
    EXPECT_EQ(S().player, 0);
    EXPECT_EQ(S().step, TEAM_STEP_PICK) << "its earlier pick is shown again";
}

TEST_F(TeamEntryTest, TheSourceMenuFollowsItsNeighboursThenTheNearestInTheDirection) {
    EntrySourceMenu& m = S().sourceMenu;
    struct Case {
        bool registered, rental;
        std::int32_t from, direction, to;
    };
    Ports({0, 0, 0, 0});
    const Case cases[] = {
        {true, true, 3, 1, 3},   // right from the last port: nothing within 90 degrees
        {true, true, 3, 2, 6},   // down from the last port: rental
        {true, false, 3, 2, 5},  // without rental the nearest below: registration
        {true, true, 0, 2, 4},   {true, true, 4, 1, 5}, {true, true, 5, 3, 4}, {true, true, 6, 0, 2},
        {false, true, 0, 2, 6},  // no registered teams: the angle search finds rental
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " dir " << c.direction);
        EntrySource_Init(&m, c.registered ? 1 : 0, c.rental ? 1 : 0, S().windowColour, nullptr);
        m.cursor = c.from;
        EXPECT_EQ(EntrySource_Move(&m, c.direction), c.to);
    }
    // Ports without cartridges are passed over.
    Ports({0, 2, 2, 0});
    EntrySource_Init(&m, 1, 1, S().windowColour, nullptr);
    m.cursor = 0;
    EXPECT_EQ(EntrySource_Move(&m, 1), 3);
    m.cursor = 5;
    EntrySource_MakeCursorValid(&m);
    EXPECT_EQ(m.cursor, 5);
    m.cursor = 1;
    EntrySource_MakeCursorValid(&m);
    EXPECT_EQ(m.cursor, 0) << "the first ready port";
}

TEST_F(TeamEntryTest, NothingToChooseShowsItsNoticeAndBacksOut) {
    mRules.freeBattleRow = 14;
    Players({0});
    Start();
    ASSERT_TRUE(RunUntilStep(TEAM_STEP_SOURCE));
    OpenMenu();
    Frame();
    EXPECT_EQ(S().sourceMenu.state, SOURCE_MENU_NOTICE);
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
    S().sourceMenu.cursor = 0;
    Frame(PAD_BUTTON_A);
    EXPECT_EQ(S().sourceMenu.state, SOURCE_MENU_NOTICE);
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(S().sourceMenu.popup.def, &gEntrySourceNoticeNoSave);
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
    static constexpr ChoicePopupDef kMenu{0, {}, 0, {}, 100, 100, -1, -1, 4, 4, 4, 4, 8, 16, 20, 0, -1, 3, 2, 15, kLines};
    Popup_Run(&p, &kMenu, 1, -1);
    EXPECT_EQ(p.hasCursor, 1);
    EXPECT_EQ((std::vector<int>{p.x, p.y}), (std::vector<int>{100, 100})) << "anchored at its top left";
    for (int i = 0; i < 20; ++i) {
        Popup_Update(&p, nullptr);
    }
    mPads[1].repeated = PAD_BUTTON_D_DOWN;
    Popup_Update(&p, nullptr);
    mPads[1].repeated = PAD_BUTTON_A;
    Popup_Update(&p, nullptr);
    mPads[1].repeated = 0;
    EXPECT_EQ(p.state, POPUP_CLOSING);
    EXPECT_EQ(Popup_Run(&p, &kMenu, 1, -1), 0);
    for (int i = 0; i < 20; ++i) {
        Popup_Update(&p, nullptr);
    }
    EXPECT_EQ(Popup_Run(&p, &kMenu, 1, -1), 20);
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
    for (int n = 0; n < 9; ++n) {
        Save_SetRecordHeader(16, n, 0, "TEAM", static_cast<std::uint16_t>(n));
    }
    ASSERT_EQ(Save_FindFreeTeamSlot(), 9);
    EXPECT_EQ(TeamEntry_SaveRegisteredTeam(&S(), &party), 1);
    Save_SelectTeamMode(0);
    EXPECT_EQ(Save_FindFreeTeamSlot(), 10);
    const std::vector<std::uint8_t> before(mFlash.image.begin(), mFlash.image.end());
    EXPECT_EQ(TeamEntry_SaveRegisteredTeam(&S(), &party), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(mFlash.image.begin(), mFlash.image.end()), before) << "nothing written";
    mBlock->teamSizeClass = 0xFF;
    EXPECT_EQ(TeamEntry_SaveRegisteredTeam(&S(), &party), 0) << "no save mode";
}

TEST_F(TeamEntryTest, PickListOrdersAreStable) {
    std::uint8_t species[5] = {9, 3, 9, 1, 3};
    std::uint8_t a[5], b[5], c[5];
    PickList list{5, species, nullptr, a, b, c};
    PickList_BuildOrders(&list);
    EXPECT_EQ((std::vector<int>{a, a + 5}), (std::vector<int>{3, 1, 4, 0, 2}));
    PickList_SortBy(&list, 1, [](std::int32_t s) { return s % 3; });
    EXPECT_EQ((std::vector<int>{b, b + 5}), (std::vector<int>{0, 1, 2, 4, 3})) << "equal keys keep their order";
}

} // namespace
} // namespace KorvaneTest
