// The Mobile Velodra screens' handlers over stores of the test's own: the states they request and
// the cues they play, the management's moves, swaps and deletes with the detour of a full store,
// refused choices, the leaving of the management with and without changes, the battles the mode
// leaves for, a scrolled list, and the callbacks' table under the console addresses.

#include "../main_menu/MainMenuFixture.h"

#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/fragments/ui_library/UiLibrary.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

using Cues = std::vector<std::int32_t>;

// Builds a record whose two sides can be told apart wherever they end up: side 0 has the display
// name "A" and first member byte 10, side 1 has "B" and 11. The rule kind goes into
// rules.freeBattleRow, and its default of 0 lies outside the 1..4 that a record battle treats
// specially.
TeamPairRecord Record(const char* title, std::int16_t ruleKind = 0) {
    TeamPairRecord r{};
    // The record starts zeroed and at most sizeof - 1 bytes are copied, so the title keeps a
    // closing zero however long it is; the title comparisons in the tests rely on that.
    std::strncpy(reinterpret_cast<char*>(r.title), title, sizeof r.title - 1);
    r.rules.freeBattleRow = ruleKind;
    for (int side = 0; side < 2; ++side) {
        r.sides[side].displayName[0] = static_cast<std::uint8_t>('A' + side);
        r.sides[side].members[0].head[0] = static_cast<std::uint8_t>(10 + side);
    }
    return r;
}

// A team with a single filled slot, the other members staying zeroed. The species is the mark by
// which the tests follow a team through moves, swaps and deletes, so teams compared in one test
// need different species.
TeamRecord OneMember(std::uint8_t species) {
    TeamRecord t{};
    t.members[0].species = species;
    t.members[0].level = 50;
    return t;
}

// Calls the handlers directly on the global work block, with no overlay, heap or frame loop
// running. A handler only requests a state, so a test plays the transition itself by calling On
// before the next handler.
class MobileScreens : public ::testing::Test {
  protected:
    // The block is cleared first and the stores are set up afterwards, since clearing later would
    // wipe their headers. Every test thus begins with six empty stores and no party.
    MobileScreens() {
        std::memset(&gMobileWork, 0, sizeof gMobileWork);
        MobileWork& w = Work();
        w.session = &mSession;
        // The battle handlers write their result through these session pointers, so a test reads
        // what was handed over in mRecord, mTeams and mRules.
        mSession.record = &mRecord;
        mSession.teams[0] = &mTeams[0];
        mSession.teams[1] = &mTeams[1];
        mSession.rules = &mRules;
        // Port 7 is the selection's value for no cartridge, and the cartridge stores below are set
        // up with the same port.
        w.sel.port = 7;
        MobileVelodra_InitRecordStore(&w.stores.cartRecords, 0, 7);
        MobileVelodra_InitRecordStore(&w.stores.ownRecords, 1, 0);
        MobileVelodra_InitRuleStore(&w.stores.cartRules, 0, 7);
        MobileVelodra_InitRuleStore(&w.stores.ownRules, 1, 0);
        MobileVelodra_InitTeamStore(&w.stores.cartTeam, 0, 7);
        MobileVelodra_InitTeamStore(&w.stores.ownTeams, 1, 0);
    }
    // The block still points at mSession, which goes away with the fixture, so it is cleared here
    // and no later test finds the old pointer.
    ~MobileScreens() override { std::memset(&gMobileWork, 0, sizeof gMobileWork); }

    static MobileWork& Work() { return gMobileWork; }
    static WidgetScreen* Screen() { return &gMobileWork.screen; }
    // The screen settled on the state, as the library leaves it after a transition.
    static void On(std::int32_t state) {
        WidgetScreen& s = gMobileWork.screen;
        // All four fields are set alike so that no transition is pending. A refused choice then
        // leaves requested on the state it started from, which is how the tests recognise a
        // refusal.
        s.shown = s.target = s.requested = s.drawn = static_cast<std::uint8_t>(state);
    }
    // The snapshot taken, as the load leaves it.
    static void Loaded() { gMobileWork.snapshot = gMobileWork.stores; }

    // Take hands over the cues since the previous Take and empties the log, so each expectation
    // covers exactly the calls made in between.
    CueLog mCues;
    MobileSession mSession{};
    TeamPairRecord mRecord{};
    TeamBlockSide mTeams[2]{};
    BattleRules mRules{};
};

// Each handler's choice on a state: the state requested and the cues, or the state kept with the
// refusal's cue.
TEST_F(MobileScreens, ChoicesRequestTheirStatesWithTheirCues) {
    using Handler = void (*)(WidgetScreen*, int32_t);
    // Where requested equals state the choice is refused in place. Rows that meet an empty store
    // play the same cue 5 but move on to a message state instead (2 to 6, 35 to 36), as does a
    // swap with just one record to swap (20 to 21). Choice -1 is B; the others count from 1.
    const struct Case {
        const char* what;
        std::int32_t state;
        Handler handler;
        std::int32_t choice;
        std::int32_t requested;
        Cues cues;
    } cases[] = {
        {"top menu: management", 1, MobileVelodra_OnTopMenu, 3, 4, {163}},
        {"top menu: help", 1, MobileVelodra_OnTopMenu, 4, 5, {163}},
        {"no battle records on the cartridge", 2, MobileVelodra_OnRecordPlace, 1, 6, {5}},
        {"the own records", 2, MobileVelodra_OnRecordPlace, 2, 10, {163}},
        {"a row beyond the records", 10, MobileVelodra_OnRecordList, 3, 10, {5}},
        {"no cartridge team", 3, MobileVelodra_OnTeamSource, 1, 6, {5}},
        {"an own team beyond the count", 16, MobileVelodra_OnOwnTeamChoice, 2, 16, {5}},
        {"a rule set the party does not meet", 18, MobileVelodra_OnRuleChoice, 1, 18, {5}},
        {"back from the rule sets of an own team", 18, MobileVelodra_OnRuleChoice, -1, 16, {3}},
        {"move rule sets off an empty cartridge", 35, MobileVelodra_OnManageAction, 1, 36, {5}},
        {"view the own rule sets", 35, MobileVelodra_OnManageAction, 2, 37, {2}},
        {"swap one own record", 20, MobileVelodra_OnManageAction, 3, 21, {5}},
        {"an own rule set beyond the count to view", 37, MobileVelodra_OnRuleView, 7, 37, {5}},
        {"a cartridge record beyond the count", 24, MobileVelodra_OnCartRecords, 1, 24, {5}},
        {"the no-data message goes back", 21, MobileVelodra_OnEmptyStore, -1, 20, {3}},
        {"the team view without a cartridge team", 30, MobileVelodra_OnTeamView, 1, 30, {5}},
        {"back from the management", 20, MobileVelodra_OnManageAction, -1, 4, {3}},
    };
    for (const Case& c : cases) {
        MobileWork& w = Work();
        const TeamPairRecord own = Record("OWN");
        // With the count back at 0 the next add lands on the first entry, so each row starts with
        // exactly one own record and one own rule set, however many rows ran before. The own teams
        // and all cartridge stores stay empty, which the refusals in the table depend on.
        w.stores.ownRecords.header.count = 0;
        MobileVelodra_AddRecord(&w.stores.ownRecords, &own);
        w.stores.ownRules.header.count = 0;
        const BattleRules rules{};
        MobileVelodra_AddRule(&w.stores.ownRules, &rules);
        // Source 2 stands for the own save's teams. The row going back from the rule sets needs it
        // to arrive at 16, and it is set for each row because all rows share one selection.
        w.sel.teamSource = 2;
        Loaded();
        On(c.state);
        c.handler(Screen(), c.choice);
        EXPECT_EQ(Screen()->requested, c.requested) << c.what;
        EXPECT_EQ(mCues.Take(), c.cues) << c.what;
    }
}

// Into a full own store: 24 -> 25 (the own record to go) -> 26 -> yes -> 27 -> 26 -> yes; the own
// record is replaced and the cartridge's removed.
TEST_F(MobileScreens, MovingARecordIntoAFullStoreAsksTwice) {
    MobileWork& w = Work();
    // Six records fill the own store, which is what makes the pick on state 24 detour to 25
    // instead of going straight to the confirmation.
    for (const char* title : {"O1", "O2", "O3", "O4", "O5", "O6"}) {
        const TeamPairRecord r = Record(title);
        MobileVelodra_AddRecord(&w.stores.ownRecords, &r);
    }
    const TeamPairRecord moved = Record("CART");
    MobileVelodra_AddRecord(&w.stores.cartRecords, &moved);
    Loaded();
    On(20);
    MobileVelodra_OnManageAction(Screen(), 1);
    EXPECT_EQ(Screen()->requested, 24);
    On(24);
    // Choices count from 1, so this picks cartridge entry 0. The handler finds no room in the own
    // store and notes it in targetFull.
    MobileVelodra_OnCartRecords(Screen(), 1);
    EXPECT_EQ(Screen()->requested, 25);
    EXPECT_EQ(w.targetFull, 1);
    On(25);
    // Choice 2 marks own entry 1, "O2", as the record to go. Nothing is overwritten yet.
    MobileVelodra_OnOwnRecords(Screen(), 2);
    EXPECT_EQ(Screen()->requested, 26);
    On(26);
    // While targetFull is 1, a yes moves nothing and only leads to 27, so the cartridge still
    // holds its record afterwards.
    MobileVelodra_OnManageConfirm(Screen(), 1);
    EXPECT_EQ(Screen()->requested, 27) << "the first yes confirms which record goes";
    EXPECT_EQ(w.stores.cartRecords.header.count, 1);
    // The step at the settled state 27.
    On(27);
    // No frame runs here, so the test does the work of the screen's step by hand. Without clearing
    // the flag the second yes would be taken as the first again and lead back to 27.
    w.targetFull = 0;
    On(26);
    MobileVelodra_OnManageConfirm(Screen(), 1);
    EXPECT_EQ(Screen()->requested, 20);
    // In order: the action chosen, the two picks, the two confirmations.
    EXPECT_EQ(mCues.Take(), (Cues{2, 144, 144, 68, 68}));
    EXPECT_EQ(w.stores.ownRecords.header.count, 6);
    // The new record takes the place of "O2" and "O3" keeps its index, so the replacement happens
    // in place and the count stays at 6.
    EXPECT_STREQ(reinterpret_cast<const char*>(w.stores.ownRecords.entries[1].title), "CART");
    EXPECT_STREQ(reinterpret_cast<const char*>(w.stores.ownRecords.entries[2].title), "O3");
    EXPECT_EQ(w.stores.cartRecords.header.count, 0);
    EXPECT_EQ(MobileVelodra_HasChanges(&w), 1);
}

TEST_F(MobileScreens, MovingTheCartridgeTeamAppendsAndADeleteRemoves) {
    MobileWork& w = Work();
    const TeamRecord cart = OneMember(7), own = OneMember(8);
    MobileVelodra_AddTeam(&w.stores.cartTeam, &cart);
    MobileVelodra_AddTeam(&w.stores.ownTeams, &own);
    On(28);
    MobileVelodra_OnManageAction(Screen(), 1);
    EXPECT_EQ(Screen()->requested, 33) << "room in the own store: straight to the confirmation";
    On(33);
    MobileVelodra_OnManageConfirm(Screen(), 1);
    // The moved team goes behind the one already there, species 8 at entry 0 and species 7 at
    // entry 1, and leaves the cartridge store in the same step.
    EXPECT_EQ(w.stores.ownTeams.header.count, 2);
    EXPECT_EQ(w.stores.ownTeams.entries[1].members[0].species, 7);
    EXPECT_EQ(w.stores.cartTeam.header.count, 0);
    On(28);
    // Choice 4 is the delete. It shares the list on 32 and the confirmation on 33 with the other
    // actions, so what the yes does there depends on the action remembered from this call.
    MobileVelodra_OnManageAction(Screen(), 4);
    On(32);
    MobileVelodra_OnOwnTeams(Screen(), 1);
    On(33);
    MobileVelodra_OnManageConfirm(Screen(), 1);
    EXPECT_EQ(w.stores.ownTeams.header.count, 1);
    // Entry 0, species 8, was deleted, and the team behind it has closed the gap.
    EXPECT_EQ(w.stores.ownTeams.entries[0].members[0].species, 7);
    // The yes of a move plays 68 and the yes of a delete 67, so the cues also show which action
    // the shared confirmation carried out.
    EXPECT_EQ(mCues.Take(), (Cues{2, 68, 2, 144, 67}));
}

// A swap remembers its first pick; the same team picked again swaps with itself; B forgets the pick.
TEST_F(MobileScreens, SwappingTeamsByTwoPicks) {
    MobileWork& w = Work();
    const TeamRecord a = OneMember(1), b = OneMember(2);
    MobileVelodra_AddTeam(&w.stores.ownTeams, &a);
    MobileVelodra_AddTeam(&w.stores.ownTeams, &b);
    On(28);
    MobileVelodra_OnManageAction(Screen(), 3);
    EXPECT_EQ(Screen()->requested, 32);
    On(32);
    // The first pick stays on state 32 and is kept counted from 1, which leaves 0 free to mean
    // that no pick is pending. The second pick can therefore follow without another On.
    MobileVelodra_OnOwnTeams(Screen(), 2);
    EXPECT_EQ(w.sel.swapPick, 2);
    MobileVelodra_OnOwnTeams(Screen(), 2);
    EXPECT_EQ(Screen()->requested, 28);
    EXPECT_EQ(w.sel.swapPick, 0);
    EXPECT_EQ(w.stores.ownTeams.entries[1].members[0].species, 2);
    // Only the screen is put back on the list. The selection still holds the swap action chosen at
    // the start, so the action menu need not be run again.
    On(32);
    MobileVelodra_OnOwnTeams(Screen(), 1);
    MobileVelodra_OnOwnTeams(Screen(), -1);
    EXPECT_EQ(w.sel.swapPick, 0);
    On(32);
    MobileVelodra_OnOwnTeams(Screen(), 1);
    MobileVelodra_OnOwnTeams(Screen(), 2);
    EXPECT_EQ(w.stores.ownTeams.entries[0].members[0].species, 2);
    // The first 2 is the action; then come the same team picked twice (144, 68), the pick dropped
    // with B (144, 3) and the real swap (144, 68).
    EXPECT_EQ(mCues.Take(), (Cues{2, 144, 68, 144, 3, 144, 68}));
}

// Leaving the management asks to save only after a change; discarding puts the stores back exactly
// as they were loaded.
TEST_F(MobileScreens, LeavingTheManagementAfterAChangeAsksAndDiscardRestores) {
    MobileWork& w = Work();
    const TeamRecord a = OneMember(1), b = OneMember(2);
    MobileVelodra_AddTeam(&w.stores.ownTeams, &a);
    MobileVelodra_AddTeam(&w.stores.ownTeams, &b);
    // The snapshot has to follow the adds; taken earlier, the two teams themselves would count as
    // a change and the first B would already ask.
    Loaded();
    On(4);
    MobileVelodra_OnManageMenu(Screen(), -1);
    EXPECT_EQ(Screen()->requested, 1) << "only viewed";
    // The swap is made on the store directly, without the screens: leaving the management compares
    // the stores with the snapshot and needs no handler to have reported a change.
    MobileVelodra_SwapTeams(&w.stores.ownTeams, 0, 1);
    MobileVelodra_OnManageMenu(Screen(), -1);
    EXPECT_EQ(Screen()->requested, 7);
    On(7);
    MobileVelodra_OnSavePrompt(Screen(), 2);
    EXPECT_EQ(Screen()->requested, 1);
    // The whole block is compared byte by byte, so the discard has to bring back the headers and
    // the unused entries as well as the teams.
    EXPECT_EQ(std::memcmp(&w.stores, &w.snapshot, sizeof w.stores), 0);
    On(7);
    // Yes only requests state 8. The writing belongs to the screen's step, which does not run
    // here.
    MobileVelodra_OnSavePrompt(Screen(), 1);
    EXPECT_EQ(Screen()->requested, 8);
    EXPECT_EQ(mCues.Take(), (Cues{3, 3, 20, 17}));
}

// A record whose rule kind is 1..4 is fought with its other side; another with the party, refused
// while the party fails the record's rules.
TEST_F(MobileScreens, TheRecordBattlesSides) {
    MobileWork& w = Work();
    // Kind 2 lies within 1..4 and kind 16 outside, so the first record is fought with its own two
    // sides and the second with the player's party.
    const TeamPairRecord builtIn = Record("BUILT-IN", 2), own = Record("OWN", 16);
    MobileVelodra_AddRecord(&w.stores.ownRecords, &builtIn);
    MobileVelodra_AddRecord(&w.stores.ownRecords, &own);
    w.sel.recordPlace = 2;
    w.sel.chosenRecord = 1;
    On(12);
    // Choosing the side also checks the party, so the result can be read before any confirmation.
    MobileVelodra_OnRecordSide(Screen(), 1);
    EXPECT_EQ(Screen()->requested, 13);
    EXPECT_EQ(w.checkA.code, MOBILE_CHECK_EMPTY) << "no party without a cartridge";
    EXPECT_EQ(w.checkStatus, 2);
    On(13);
    // The battle starts although the check has just failed, because the other side of the record
    // takes the party's place.
    MobileVelodra_OnRecordConfirm(Screen(), 2);
    EXPECT_EQ(mSession.outcome, MOBILE_OUTCOME_RECORD_SIDE);
    EXPECT_EQ(w.quit, 1);
    // Side 1 of the menu, "A", was chosen as the opponent and moves to index 1, while "B" moves to
    // index 0, the player's. The sides are exchanged in the session's record.
    EXPECT_EQ(mRecord.sides[0].displayName[0], 'B') << "the other side plays the player's";
    EXPECT_EQ(mRecord.sides[1].displayName[0], 'A') << "the chosen side";

    // The first battle set both fields; left as they were, the refusal below could not be told
    // from a battle that started.
    w.quit = 0;
    mSession.outcome = 0;
    w.sel.chosenRecord = 2;
    On(12);
    MobileVelodra_OnRecordSide(Screen(), 2);
    On(13);
    MobileVelodra_OnRecordConfirm(Screen(), 2);
    EXPECT_EQ(mSession.outcome, 0) << "an empty party cannot fight";
    EXPECT_EQ(mCues.Take(), (Cues{2, 140, 2, 5}));

    w.party[0] = OneMember(9).members[0];
    // The party of one at level 50 now passes: 50 is within the level limit of 100, the sum of 50
    // is within 300, and every species is allowed. With the zeroed rules from Record the limit was
    // 0.
    w.stores.ownRecords.entries[1].rules.maxLevel = 100;
    w.stores.ownRecords.entries[1].rules.levelSumCap = 300;
    w.stores.ownRecords.entries[1].rules.flags = BATTLE_RULES_FULL_TEAM;
    Bitset_Fill256(w.stores.ownRecords.entries[1].rules.allowedSpecies, 1);
    // The side is chosen once more because that is where the party is checked, now against the new
    // rules.
    On(12);
    MobileVelodra_OnRecordSide(Screen(), 2);
    On(13);
    MobileVelodra_OnRecordConfirm(Screen(), 2);
    EXPECT_EQ(mSession.outcome, MOBILE_OUTCOME_RECORD_SIDE);
    EXPECT_EQ(mRecord.sides[0].members[0].head[0], 9) << "the party";
    // "B" was chosen this time and already stands at index 1, so only index 0 changes, filled from
    // the party instead of from side "A".
    EXPECT_EQ(mRecord.sides[1].displayName[0], 'B');
}

TEST_F(MobileScreens, TheTeamBattleTakesTheTeamsRulesAndOption) {
    MobileWork& w = Work();
    const TeamRecord opponent = OneMember(5);
    MobileVelodra_AddTeam(&w.stores.ownTeams, &opponent);
    // Built-in sets are chosen counting from 1, so ruleChoice 2 below means this entry. The
    // party's level 50 is above the limit of 42 and the battle still starts: a set the party fails
    // is refused earlier, on state 18, which this test skips.
    w.builtIn[1].maxLevel = 42;
    w.party[0] = OneMember(6).members[0];
    w.sel.teamSource = 2;
    w.sel.chosenTeam = 1;
    w.sel.ruleChoice = 2;
    On(19);
    MobileVelodra_OnTeamConfirm(Screen(), 1);
    EXPECT_EQ(mSession.outcome, MOBILE_OUTCOME_TEAM);
    EXPECT_EQ(mSession.battleOption, 2);
    EXPECT_EQ(mRules.maxLevel, 42);
    // The count comes from the filled slots of the party, here one. Index 0 is the player and
    // index 1 the opponent.
    EXPECT_EQ(mTeams[0].count, 1);
    EXPECT_EQ(mTeams[0].members[0].species, 6);
    EXPECT_EQ(mTeams[1].members[0].species, 5);
    EXPECT_EQ(w.quit, 1);
    EXPECT_EQ(mCues.Take(), (Cues{147}));
}

// The own records' list scrolls over eight frames and stops at the last offset.
TEST_F(MobileScreens, AScrolledListMovesItsOffsetAndStopsAtTheEnd) {
    MobileWork& w = Work();
    static WidgetMenu menu;
    // The menu and the widget are static and keep their contents between runs, so both are reset
    // before use.
    menu = WidgetMenu{};
    menu.count = 3;
    // The library reaches the choice through an offset, so the field's place in the work block is
    // converted with the bias. A wrong offset would make the menu use another byte than the ownRow
    // set below.
    menu.choiceOffset = static_cast<std::int32_t>(offsetof(MobileWork, sel) + offsetof(MobileSelection, ownRow)) -
                        WIDGET_SCREEN_FIELD_BIAS;
    static Widget widget;
    widget = Widget{};
    widget.defaultState.menu = &menu;
    widget.defaultState.layout = WidgetLib_LerpStateRect;
    // One retrace a frame at 60 frames a second: a frame step of 1.
    UiLib_SetFrameSourceForTests([] { return 1; }, [] { return 60; });
    On(25);
    // Row 3 is the last of the menu's three visible rows, where a further press down scrolls the
    // list instead of moving the choice.
    w.sel.ownRow = 3;
    // With three rows visible, six places allow offsets 0 to 3, so three presses scroll and the
    // last two return 0. The own store is empty here: the end is set by its capacity and not by
    // the records in it.
    for (int press = 0; press < 5; ++press) {
        Screen()->repeated = 0x0400;
        EXPECT_EQ(MobileVelodra_UpdateOwnRecordScroll(&widget, Screen()), press < 3 ? 1 : 0) << press;
        // The press is taken away before the scroll plays out, or each frame would count as
        // another press.
        Screen()->repeated = 0;
        // Entry 0 is the offset now shown and entry 1 the one it moves to. The limit of 40 frames
        // lets a scroll that never arrives fail the test instead of hanging it.
        for (int frame = 0; frame < 40 && w.sel.ownScroll[0] != w.sel.ownScroll[1]; ++frame) {
            MobileVelodra_UpdateOwnRecordScroll(&widget, Screen());
        }
    }
    EXPECT_EQ(w.sel.ownScroll[0], MOBILE_OWN_RECORDS - 3);
    EXPECT_EQ(mCues.Take(), (Cues{1, 1, 1})) << "three moves, then the end";
    // The frame source is global, so it is handed back for later tests. The checks above are
    // EXPECTs, which do not return early, so this line is reached even after a failure.
    UiLib_SetFrameSourceForTests(nullptr, nullptr);
}

// A widget whose menu writes its choice into the given selection field.
Widget& MenuWidget(std::size_t field) {
    // One menu and one widget serve every call: a second call rewires the widget returned by the
    // first, so a test can hold only one at a time.
    static WidgetMenu menu;
    menu = WidgetMenu{};
    menu.count = 3;
    menu.choiceOffset = static_cast<std::int32_t>(offsetof(MobileWork, sel) + field) - WIDGET_SCREEN_FIELD_BIAS;
    static Widget widget;
    widget = Widget{};
    widget.defaultState.menu = &menu;
    widget.defaultState.layout = WidgetLib_LerpStateRect;
    return widget;
}

// Help pages flip over sixteen frames: Down to the next page, Up back, A on the last page leaves.
TEST_F(MobileScreens, HelpPagesFlipAndTheLastLeaves) {
    MobileWork& w = Work();
    Widget& widget = MenuWidget(offsetof(MobileSelection, helpTopic));
    UiLib_SetFrameSourceForTests([] { return 1; }, [] { return 60; });
    // The topic table belongs to the program and outlives the test, so the changed row is kept
    // here and put back at the end.
    const MobileHelpTopic saved = gMobileVelodraHelpTopics[2];
    // Topic 2 gets two pages, so page 1 is the last.
    gMobileVelodraHelpTopics[2] = {0, 2};
    On(9);
    w.sel.helpTopic = 2;
    // Runs updates until the shown page, entry 0, reaches the wanted one, entry 1, and returns how
    // many it took, at most 40.
    const auto settle = [&] {
        int frames = 0;
        for (; frames < 40 && w.helpPage[0] != w.helpPage[1]; ++frames) {
            MobileVelodra_UpdateHelpPages(&widget, Screen());
        }
        return frames;
    };
    Screen()->held = 0x0400;
    // This update only sets the page wanted; the flip itself plays in the updates that settle
    // counts.
    MobileVelodra_UpdateHelpPages(&widget, Screen());
    Screen()->held = 0;
    EXPECT_EQ(w.helpPage[1], 1);
    // Sixteen steps of 1/16 add up to exactly 1 without rounding, and the flip ends only past 1,
    // hence the seventeenth update.
    EXPECT_EQ(settle(), 17) << "past a progress of 1 after sixteen steps of 1/16";
    EXPECT_EQ(w.helpPage[0], 1);
    Screen()->pressed = 0x8000;
    MobileVelodra_UpdateHelpPages(&widget, Screen());
    Screen()->pressed = 0;
    EXPECT_EQ(Screen()->requested, 5) << "A on the last page";
    // Leaving requested state 5, so the screen is put back on 9. The page is still 1, which gives
    // Up a page to go back to.
    On(9);
    Screen()->held = 0x0800;
    MobileVelodra_UpdateHelpPages(&widget, Screen());
    Screen()->held = 0;
    settle();
    EXPECT_EQ(w.helpPage[0], 0);
    EXPECT_EQ(mCues.Take(), (Cues{1, 3, 1}));
    gMobileVelodraHelpTopics[2] = saved;
    UiLib_SetFrameSourceForTests(nullptr, nullptr);
}

// R on the rule-set menu opens the viewer on the highlighted rule set; a place without one is refused.
TEST_F(MobileScreens, RShowsTheHighlightedRuleSet) {
    MobileWork& w = Work();
    Widget& widget = MenuWidget(offsetof(MobileSelection, ruleChoice));
    w.builtIn[1].levelSumCap = 222;
    BattleRules own{};
    own.levelSumCap = 333;
    MobileVelodra_AddRule(&w.stores.ownRules, &own);
    // The first four places are built-in sets and the own sets follow. Place 2 is thus builtIn[1]
    // with 222, place 5 the first own set with 333, and place 6 a second own set that does not
    // exist. A cap of 0 marks the refused case.
    const struct {
        std::uint8_t highlighted;
        std::int32_t cap;
        Cues cues;
    } cases[] = {{2, 222, {210}}, {5, 333, {210}}, {6, 0, {5}}};
    for (const auto& c : cases) {
        On(18);
        // The viewer's fields are cleared for each case; otherwise the refused one would still
        // show the 333 of the case before it.
        w.viewerRequested = 0;
        w.viewerRules = BattleRules{};
        w.sel.ruleChoice = c.highlighted;
        Screen()->pressed = 0x0010;
        // The update returns 1 for the refused press too: the button was handled, only the viewer
        // stays closed.
        EXPECT_EQ(MobileVelodra_UpdateRuleChoice(&widget, Screen()), 1);
        Screen()->pressed = 0;
        EXPECT_EQ(w.viewerRequested, c.cap != 0 ? 1 : 0) << int(c.highlighted);
        EXPECT_EQ(w.viewerRules.levelSumCap, c.cap) << int(c.highlighted);
        if (c.cap != 0) {
            EXPECT_EQ(w.viewerMode, 0x700);
        }
        EXPECT_EQ(mCues.Take(), c.cues) << int(c.highlighted);
    }
}

// Every state but the three without handling is reached from the top menu through the handlers'
// choices (and the step's own moves on states 8, 17, 27, 34 and 42), once over full stores with
// unsaved changes and a party that meets every rule set, once over empty stores.
TEST_F(MobileScreens, EveryStateIsReachedFromTheTopMenu) {
    using Handler = void (*)(WidgetScreen*, int32_t);
    // Indexed by state. States without a row keep a null handler, and the walk leaves them through
    // the step's moves or the help topics.
    Handler handlers[MOBILE_STATES] = {};
    const std::pair<std::int32_t, Handler> kHandlers[] = {
        {1, MobileVelodra_OnTopMenu},         {2, MobileVelodra_OnRecordPlace},   {3, MobileVelodra_OnTeamSource},
        {4, MobileVelodra_OnManageMenu},      {6, MobileVelodra_OnMessageBack},   {7, MobileVelodra_OnSavePrompt},
        {9, MobileVelodra_OnHelpBack},        {10, MobileVelodra_OnRecordList},   {11, MobileVelodra_OnRecordAction},
        {12, MobileVelodra_OnRecordSide},     {13, MobileVelodra_OnRecordConfirm}, {16, MobileVelodra_OnOwnTeamChoice},
        {18, MobileVelodra_OnRuleChoice},     {19, MobileVelodra_OnTeamConfirm},  {20, MobileVelodra_OnManageAction},
        {21, MobileVelodra_OnEmptyStore},     {22, MobileVelodra_OnRecordView},   {23, MobileVelodra_OnRecordViewBack},
        {24, MobileVelodra_OnCartRecords},    {25, MobileVelodra_OnOwnRecords},   {26, MobileVelodra_OnManageConfirm},
        {28, MobileVelodra_OnManageAction},   {29, MobileVelodra_OnEmptyStore},   {30, MobileVelodra_OnTeamView},
        {31, MobileVelodra_OnTeamViewBack},   {32, MobileVelodra_OnOwnTeams},     {33, MobileVelodra_OnManageConfirm},
        {35, MobileVelodra_OnManageAction},   {36, MobileVelodra_OnEmptyStore},   {37, MobileVelodra_OnRuleView},
        {39, MobileVelodra_OnCartRules},      {40, MobileVelodra_OnOwnRules},     {41, MobileVelodra_OnManageConfirm},
    };
    for (const auto& [state, handler] : kHandlers) {
        handlers[state] = handler;
    }
    // The step's own moves once a state has settled.
    const std::pair<std::int32_t, std::int32_t> kStepMoves[] = {{8, 1}, {17, 18}, {27, 26}, {34, 33}, {42, 41}};
    // Both walks add to this one set, so a state counts as reached if either the empty or the full
    // stores lead to it.
    std::set<std::int32_t> reached;
    // A breadth-first walk over copies of the whole work block. Each reached state is queued with
    // the block as it then was, so every choice is tried from the exact selections and stores that
    // led there.
    const auto walk = [&](const MobileWork& start) {
        gMobileWork = start;
        // A state is taken again under each management action it is reached with.
        std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> seen;
        std::vector<std::unique_ptr<MobileWork>> queue;
        const auto reach = [&](std::int32_t state) {
            const MobileWork& w = gMobileWork;
            // Only the first arrival under a key is queued, which ends the walk: a refused choice
            // requests its own state and adds nothing. targetFull is part of the key because the
            // first and the second confirmation share a state but lead to different ones.
            if (seen.insert({state, w.sel.action, w.targetFull}).second) {
                reached.insert(state);
                // Settled before the copy is made, so the queued block starts with no transition
                // pending.
                On(state);
                queue.push_back(std::make_unique<MobileWork>(gMobileWork));
            }
        };
        reach(1);
        // The queue grows inside the loop, which would invalidate iterators; an index stays good,
        // and the pointers keep the queued blocks in place.
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const std::int32_t state = queue[next]->screen.target;
            for (const auto& [from, to] : kStepMoves) {
                if (from == state) {
                    gMobileWork = *queue[next];
                    // The step clears the flag on its way back from 27, 34 and 42. Otherwise the
                    // confirmation would be reached under a key already seen, and what its second
                    // yes does would never be tried.
                    gMobileWork.targetFull = 0;
                    reach(to);
                }
            }
            // -1 is B. The same range is tried on every state, so the handlers also get choices
            // their menu does not offer.
            for (std::int32_t choice = -1; choice <= MOBILE_RULE_CHOICES; ++choice) {
                // Taken afresh for each choice, since the handler before may have changed the
                // stores or the selection.
                gMobileWork = *queue[next];
                if (state == 5 && choice >= 1 && choice <= MOBILE_HELP_TOPICS) {
                    // A help topic reloads the screen's assets first, which this test has none of.
                    reach(9);
                } else if (handlers[state] != nullptr) {
                    handlers[state](Screen(), choice);
                    reach(Screen()->requested);
                }
            }
        }
        // The cues are of no interest here and are dropped.
        mCues.Take();
    };
    // With the snapshot equal to the empty stores, the first walk leaves the management without
    // being asked to save.
    Loaded();
    const auto empty = std::make_unique<MobileWork>(gMobileWork);
    walk(*empty);
    // The walk leaves the block as its last handler left it, so the full setup has to start again
    // from the saved copy.
    gMobileWork = *empty;
    MobileWork& w = Work();
    const BattleRules open = [] {
        BattleRules r{};
        Bitset_Fill256(r.allowedSpecies, 1);
        r.minLevel = 1;
        r.maxLevel = 100;
        r.levelSumCap = 600;
        r.flags = BATTLE_RULES_FULL_TEAM;
        return r;
    }();
    for (BattleRules& r : w.builtIn) {
        r = open;
    }
    // Six members at level 50 sum to 300, within the cap of 600, and each lies between levels 1
    // and 100, so the party passes every built-in set and the battle states open.
    for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
        w.party[i].species = static_cast<std::uint8_t>(1 + i);
        w.party[i].level = 50;
    }
    const TeamPairRecord record = Record("R");
    const TeamRecord team = OneMember(25);
    MobileVelodra_AddRecord(&w.stores.cartRecords, &record);
    MobileVelodra_AddRule(&w.stores.cartRules, &open);
    MobileVelodra_AddTeam(&w.stores.cartTeam, &team);
    // Full own stores are what open the detours through 27, 34 and 42; with room left, a move goes
    // straight to its confirmation.
    for (int i = 0; i < MOBILE_OWN_TEAMS; ++i) {
        MobileVelodra_AddRecord(&w.stores.ownRecords, &record);
        MobileVelodra_AddRule(&w.stores.ownRules, &open);
        MobileVelodra_AddTeam(&w.stores.ownTeams, &team);
    }
    // Changes not yet saved: leaving the management asks.
    std::memset(&w.snapshot, 0, sizeof w.snapshot);
    const auto full = std::make_unique<MobileWork>(gMobileWork);
    walk(*full);
    std::set<std::int32_t> expected;
    for (std::int32_t state = 0; state < MOBILE_STATES; ++state) {
        // These three have no handler. State 0 stays in the expected set, since B on the top menu
        // requests it.
        if (state != 14 && state != 15 && state != 38) {
            expected.insert(state);
        }
    }
    // The sets must match exactly, so a handler that requests an unlisted state fails the test
    // just as an unreached state does.
    EXPECT_EQ(reached, expected);
}

TEST(MobileCodeAddresses, TheCallbacksAreFoundUnderTheirConsoleAddresses) {
    gMobileVelodraRomStart = 0x300000u;
    for (std::uint32_t i = 0; i < MOBILE_CALLBACKS; ++i) {
        ASSERT_NE(gMobileVelodraCallbacks[i], nullptr) << i;
        // The addresses fall as the index rises, from 0x83001000 + 8 * MOBILE_CALLBACKS for the
        // first callback down to 0x83001008 for the last, so a lookup that counted on the
        // callbacks' own order would not pass.
        gMobileVelodraCallbackAddresses[i] = 0x83001000u + 8 * (MOBILE_CALLBACKS - i);
    }
    // Binding comes after the addresses are filled in and before the tables are installed, because
    // it builds the pairs the tables refer to.
    MobileVelodra_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gMobileVelodraCodeAddresses;
    tables.codeAddressCount = MOBILE_CALLBACKS;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x83000000 is fragment slot 0x20.
    Port_FragmentAssignSlot(0x20, gMobileVelodraRomStart);
    for (std::uint32_t i = 0; i < MOBILE_CALLBACKS; ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(gMobileVelodraCallbackAddresses[i]),
                  reinterpret_cast<std::uintptr_t>(gMobileVelodraCallbacks[i]))
            << i;
    }
    // The tables are a local object, so they are uninstalled before the test returns, and the
    // globals filled above are cleared for the tests that follow.
    Port_InstallGameTables(nullptr);
    gMobileVelodraRomStart = 0;
    std::memset(gMobileVelodraCallbackAddresses, 0, sizeof gMobileVelodraCallbackAddresses);
    std::memset(gMobileVelodraCodeAddresses, 0, sizeof gMobileVelodraCodeAddresses);
}

} // namespace
} // namespace KorvaneTest
