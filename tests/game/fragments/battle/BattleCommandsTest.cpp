// The command menus: the menu driver's transitions from the controllers' buttons, the choices the
// rules cannot carry out, the shared side's halves, giving up, the computer's, a replay's, the
// time-out's and the demonstration's drivers, and the judgement and end of a battle.

#include "BattleFixture.h"

#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace Game::Battle;

constexpr std::uint16_t kA = PAD_BUTTON_A;
constexpr std::uint16_t kB = PAD_BUTTON_B;
constexpr std::uint16_t kStart = PAD_BUTTON_START;
constexpr std::uint16_t kL = PAD_BUTTON_L;
constexpr std::uint16_t kR = PAD_BUTTON_R;
constexpr std::uint16_t kUp = PAD_BUTTON_D_UP;
constexpr std::uint16_t kDown = PAD_BUTTON_D_DOWN;
constexpr std::uint16_t kLeft = PAD_BUTTON_D_LEFT;
constexpr std::uint16_t kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kCUp = PAD_BUTTON_C_UP;
constexpr std::uint16_t kCDown = PAD_BUTTON_C_DOWN;
constexpr std::uint16_t kCLeft = PAD_BUTTON_C_LEFT;
constexpr std::uint16_t kCRight = PAD_BUTTON_C_RIGHT;

// A frame's buttons on a controller: held, and newly pressed this frame (pressed ones are held).
struct Buttons {
    std::uint16_t held;
    std::uint16_t pressed;
};

Buttons Hold(std::uint16_t held) {
    return {held, 0};
}

Buttons Press(std::uint16_t pressed, std::uint16_t held = 0) {
    return {static_cast<std::uint16_t>(held | pressed), pressed};
}

// Side 0 chooses on controller port 0 (and port 2 as its second controller); side 1 is asked for no
// command unless a test asks it. Each member of side 0 has the four moves 1..4 with 5 PP each.
class BattleMenus : public BattleTest {
  protected:
    BattleMenus() {
        PrepareSides();
        mSetup->sides[0].ports[1] = 2;
        InitState();
        LayOutElements();
        Element_SetUpAll();
        Battler& b = *gBattle.battlers[0];
        for (std::uint8_t k = 0; k < 4; ++k) {
            b.moves[k] = static_cast<std::uint8_t>(k + 1);
            b.pp[k] = 5;
        }
        gBattle.phase = BATTLE_PHASE_COMMAND;
    }

    // What the rules' command request and phase 4 do: both sides' menus open.
    void Ask(std::uint8_t menu0, std::uint8_t menu1 = BATTLE_MENU_NO_COMMAND) {
        const std::uint8_t menus[2] = {menu0, menu1};
        for (std::int32_t s = 0; s < 2; ++s) {
            gBattle.input[s].menuState = menus[s];
            gBattle.input[s].requestedMenu = menus[s];
            BattleCmd_OpenMenus(s);
        }
        mLog.clear();
    }

    // One frame of the command phase with the controllers' buttons.
    void Frame(Buttons first, Buttons second = {}) {
        for (const std::int32_t port : {0, 1, 2, 3}) {
            gPadStates[port].held = port == 2 ? second.held : first.held;
            gPadStates[port].pressed = port == 2 ? second.pressed : first.pressed;
        }
        Element_UpdateAll();
        BattleCmd_Update();
    }

    // The frames the side's elements need to be ready again (the buttons held), then the buttons.
    void Then(Buttons first, Buttons second = {}, std::int32_t side = 0) {
        for (int i = 0; i < 64; ++i) {
            Element_UpdateAll();
            if (gBattle.input[side].ready != 0) {
                break;
            }
        }
        Frame(first, second);
    }

    std::uint8_t State(std::int32_t side = 0) const { return gBattle.input[side].menuState; }
    std::uint8_t Action(std::int32_t side = 0) const { return mSetup->sides[side].action; }
    const ScreenElement& Element(std::int32_t kind, std::int32_t side = 0, std::int32_t sub = 0) const {
        return *Element_Get(kind, side, sub);
    }
    // Shown, or coming in; not on its way out.
    bool Showing(std::int32_t kind, std::int32_t side = 0, std::int32_t sub = 0) const {
        const ScreenElement& e = Element(kind, side, sub);
        const bool coming = e.running == kSlideIn || e.running == kFadeIn;
        return (e.flags & ELEMENT_HIDE_AT_END) == 0 && ((e.flags & ELEMENT_HIDDEN) == 0 || coming);
    }
};

struct MenuCase {
    const char* name;
    std::uint8_t requested;
    std::uint8_t members; // side 0's party size
    std::vector<Buttons> frames;
    std::uint8_t state;
    std::int32_t action; // -1: none chosen
    std::vector<std::string> cues;
};

// A table of button sequences and where they leave side 0's menu.
TEST_F(BattleMenus, TheMenuDriverFollowsTheButtons) {
    const MenuCase cases[] = {
        {"A opens the moves", 1, 3, {Press(kA)}, BATTLE_MENU_MOVES, -1, {"cue 2"}},
        {"B opens the party", 1, 3, {Press(kB)}, BATTLE_MENU_PARTY, -1, {"cue 2"}},
        {"Start asks to give up", 1, 3, {Press(kStart)}, BATTLE_MENU_GIVE_UP, -1, {"cue 2"}},
        {"a held direction highlights", 1, 3, {Press(kA), Hold(kRight)}, BATTLE_MENU_MOVE_HIGHLIGHT, -1, {"cue 2"}},
        {"R shows the move's information", 1, 3, {Press(kA), Hold(kR)}, BATTLE_MENU_MOVE_INFO, -1, {"cue 2"}},
        {"releasing returns to the moves", 1, 3, {Press(kA), Hold(kUp), Hold(0)}, BATTLE_MENU_MOVES, -1, {"cue 2"}},
        {"C-down chooses slot 2", 1, 3, {Press(kA), Press(kCDown)}, BATTLE_MENU_CHOSEN, 2, {"cue 2", "cue 2"}},
        {"C-left chooses while highlighting", 1, 3, {Press(kA), Hold(kUp), Press(kCLeft, kUp)}, BATTLE_MENU_CHOSEN, 3,
         {"cue 2", "cue 2"}},
        {"L goes back to the top", 1, 3, {Press(kA), Press(kL)}, BATTLE_MENU_TOP, -1, {"cue 2", "cue 3"}},
        {"a forced move cannot go back", 2, 3, {Press(kL)}, BATTLE_MENU_MOVES, -1, {}},
        {"a forced replacement cannot go back", 5, 3, {Press(kL)}, BATTLE_MENU_PARTY, -1, {}},
        {"C-right sends out member 2", 1, 3, {Press(kB), Press(kCRight)}, BATTLE_MENU_CHOSEN, 6, {"cue 2", "cue 2"}},
        {"the member in play is in battle", 1, 3, {Press(kB), Press(kCLeft)}, BATTLE_MENU_NOTICE, -1, {"cue 2", "cue 5"}},
        {"a member beyond the party", 1, 2, {Press(kB), Press(kCRight)}, BATTLE_MENU_PARTY, -1, {"cue 2", "cue 5"}},
        {"any button closes a notice", 1, 3, {Press(kB), Press(kCLeft), Press(kR)}, BATTLE_MENU_PARTY, -1,
         {"cue 2", "cue 5"}},
        {"six members: B chooses member 0", 1, 6, {Press(kB), Press(kB)}, BATTLE_MENU_NOTICE, -1, {"cue 2", "cue 5"}},
        {"six members: A chooses member 3", 1, 6, {Press(kB), Press(kA)}, BATTLE_MENU_CHOSEN, 7, {"cue 2", "cue 2"}},
        {"six members: C-right chooses member 5", 1, 6, {Press(kB), Press(kCRight)}, BATTLE_MENU_CHOSEN, 9,
         {"cue 2", "cue 2"}},
        {"L takes a command back", 1, 3, {Press(kA), Press(kCUp), Press(kL)}, BATTLE_MENU_TOP, 0,
         {"cue 2", "cue 2", "cue 3"}},
        {"no to giving up", 1, 3, {Press(kStart), Press(kA)}, BATTLE_MENU_TOP, -1, {"cue 2", "cue 3"}},
        {"the give-up cursor moves", 1, 3, {Press(kStart), Press(kRight), Press(kLeft)}, BATTLE_MENU_GIVE_UP, -1,
         {"cue 2", "cue 1", "cue 1"}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        mSetup->sides[0].memberCount = c.members;
        mSetup->sides[0].action = 0xEE;
        for (std::int32_t i = 3; i < 6; ++i) {
            mSetup->sides[0].roster[i] = mSetup->sides[0].roster[0];
        }
        Element_SetUpAll();
        Ask(c.requested);
        for (const Buttons& b : c.frames) {
            Then(b);
        }
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Action(), c.action < 0 ? 0xEE : c.action);
        EXPECT_EQ(Lines(mLog, "cue"), c.cues);
    }
}

// Two rows of three: up or down picks a row, left and right its ends, the row's own direction its
// middle; left or right alone keep the row, and with no row they highlight nothing.
TEST_F(BattleMenus, TheLargePartysRowsAreChosenByUpAndDown) {
    mSetup->sides[0].memberCount = 6;
    Ask(BATTLE_MENU_TOP);
    Then(Press(kB));
    const struct {
        std::uint16_t held;
        std::int32_t member; // -1: none
    } steps[] = {{kUp | kLeft, 0}, {kUp, 1}, {kUp | kRight, 2}, {kRight, 2}, {kDown, 4},
                 {kLeft, 3},       {0, -1},  {kLeft, -1},        {kDown | kRight, 5}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.held);
        Then(Hold(step.held));
        if (step.member < 0) {
            EXPECT_EQ(State(), BATTLE_MENU_PARTY);
        } else {
            EXPECT_EQ(State(), BATTLE_MENU_MEMBER_HIGHLIGHT);
            EXPECT_EQ(Element(kElementMemberHighlight).value, step.member);
        }
    }
    Then(Hold(kR));
    EXPECT_EQ(State(), BATTLE_MENU_MEMBER_INFO);
    EXPECT_TRUE(Showing(kElementPartyLarge)) << "the large layout for six members";
    EXPECT_TRUE(Showing(kElementMemberInfo));
}

// The move menu's views: the frames, the highlight with its slot, the information; only one shows.
TEST_F(BattleMenus, EachMoveViewShowsItsOwnElements) {
    Ask(BATTLE_MENU_TOP);
    EXPECT_TRUE(Showing(kElementMovesButton) || Element(kElementMovesButton).running == 10);
    Then(Press(kA));
    EXPECT_TRUE(Showing(kElementTopFrame));
    EXPECT_TRUE(Showing(kElementSubFrame));
    EXPECT_EQ(Element(kElementMovesButton).running, 12) << "the top menu fades out";
    Then(Hold(kDown));
    EXPECT_EQ(Element(kElementMoveHighlight).value, 2);
    EXPECT_TRUE(Showing(kElementMoveHighlight));
    EXPECT_FALSE(Showing(kElementSubFrame));
    Then(Hold(kLeft));
    EXPECT_EQ(Element(kElementMoveHighlight).value, 3) << "the highlight follows";
    Then(Hold(kR));
    EXPECT_FALSE(Showing(kElementMoveHighlight));
    EXPECT_TRUE(Showing(kElementMoveInfo));
    EXPECT_TRUE(Showing(kElementMoveInfo2));
    Then(Press(kCUp, kR));
    EXPECT_FALSE(Showing(kElementMoveInfo)) << "the choice closes the view";
    EXPECT_EQ(gBattle.input[0].ready, 0) << "cleared by the choice";
}

// A side whose every move has 0 PP commits command 0 whichever non-empty slot it picks; an empty one
// is refused. With a usable move left, a slot without PP and the disabled move show their notices.
TEST_F(BattleMenus, MovesWithoutPPOrDisabledAndTheSideWithoutAUsableMove) {
    Battler& b = *gBattle.battlers[0];
    b.pp[0] = 0;
    b.disabledMove = 2;
    b.moves[3] = 0;
    struct Case {
        std::int32_t slot;
        std::uint8_t state;
        std::int32_t notice;
    };
    for (const Case& c : {Case{0, BATTLE_MENU_NOTICE, BATTLE_NOTICE_NO_PP}, Case{1, BATTLE_MENU_NOTICE, BATTLE_NOTICE_DISABLED},
                          Case{3, BATTLE_MENU_MOVES, -1}, Case{2, BATTLE_MENU_CHOSEN, -1}}) {
        SCOPED_TRACE(c.slot);
        Ask(BATTLE_MENU_MOVES);
        BattleCmd_ChooseMove(0, c.slot);
        EXPECT_EQ(State(), c.state);
        if (c.notice >= 0) {
            EXPECT_EQ(Element(kElementNotice).value, c.notice);
            BattleCmd_CloseNotice(0);
            EXPECT_EQ(State(), BATTLE_MENU_MOVES) << "a move's notice returns to the moves";
        }
    }
    EXPECT_EQ(Action(), 2);
    EXPECT_EQ(BattleCmd_HasUsableMove(0), 1);

    b.pp[2] = 0;
    b.pp[1] = 0;
    EXPECT_EQ(BattleCmd_HasUsableMove(0), 0);
    EXPECT_EQ(Battle_HasMoveWithPP(0), 0);
    for (const std::int32_t slot : {2, 1, 0}) {
        mSetup->sides[0].action = 0xEE;
        Ask(BATTLE_MENU_MOVES);
        BattleCmd_ChooseMove(0, slot);
        EXPECT_EQ(State(), BATTLE_MENU_CHOSEN) << slot;
        EXPECT_EQ(Action(), 0) << slot;
    }
    Ask(BATTLE_MENU_MOVES);
    BattleCmd_ChooseMove(0, 3);
    EXPECT_EQ(State(), BATTLE_MENU_MOVES);
    EXPECT_EQ(Lines(mLog, "cue"), std::vector<std::string>{"cue 5"});
}

// A member cannot be withdrawn while the other side blocks it or its own member is bound, unless it
// must be replaced; a fainted member cannot fight.
TEST_F(BattleMenus, TheChecksOfAMemberToSendOut) {
    BattleSide& side = mSetup->sides[0];
    side.roster[1].hp = 0;
    struct Case {
        const char* name;
        std::uint8_t requested;
        std::uint8_t otherFlagsD;
        std::uint8_t binding;
        std::int32_t member;
        std::int32_t notice; // -1: chosen
    };
    const Case cases[] = {
        {"fainted", 1, 0, 0, 1, BATTLE_NOTICE_CANNOT_FIGHT},
        {"blocked by the other side", 1, 0x80, 0, 2, BATTLE_NOTICE_NO_WITHDRAWAL},
        {"bound", 1, 0, 2, 2, BATTLE_NOTICE_NO_WITHDRAWAL},
        {"a forced replacement is never blocked", 5, 0x80, 2, 2, -1},
        {"free", 1, 0, 0, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBattle.battlers[1]->flagsD = c.otherFlagsD;
        gBattle.battlers[0]->bindingTurns = c.binding;
        Ask(c.requested);
        gBattle.input[0].menuState = BATTLE_MENU_PARTY;
        BattleCmd_ChooseMember(0, c.member);
        if (c.notice < 0) {
            EXPECT_EQ(State(), BATTLE_MENU_CHOSEN);
            EXPECT_EQ(Action(), c.member + 4);
        } else {
            EXPECT_EQ(State(), BATTLE_MENU_NOTICE);
            EXPECT_EQ(Element(kElementNotice).value, c.notice);
        }
    }
}

// A shared side of five members, split after two: each controller highlights and chooses from its
// own half, and while a member of the first half is in play one of the second half shows notice 6.
TEST_F(BattleMenus, ASharedSidesControllersEachHaveTheirHalf) {
    BattleSide& side = mSetup->sides[0];
    side.controlMode = 2;
    side.split = 1;
    side.splitIndex = 2;
    side.memberCount = 5;
    for (std::int32_t i = 3; i < 5; ++i) {
        side.roster[i] = side.roster[0];
    }
    Ask(BATTLE_MENU_TOP);
    Then(Press(kB));
    Then(Hold(0), Hold(kUp));
    EXPECT_EQ(State(), BATTLE_MENU_MEMBER_HIGHLIGHT);
    EXPECT_EQ(Element(kElementMemberHighlight, 0, 1).value, 3) << "the second half's second member";
    EXPECT_TRUE(Showing(kElementMemberHighlight, 0, 1));
    Then(Hold(kUp), Hold(kUp));
    EXPECT_EQ(Element(kElementMemberHighlight, 0, 1).value, 3) << "the highlighted half is asked first";
    Then(Hold(kRight), Hold(0));
    EXPECT_EQ(State(), BATTLE_MENU_PARTY) << "a half of two has no third member";
    Then(Hold(kUp), Hold(0));
    EXPECT_EQ(Element(kElementMemberHighlight, 0, 0).value, 1);
    EXPECT_TRUE(Showing(kElementMemberHighlight, 0, 0));
    EXPECT_FALSE(Showing(kElementMemberHighlight, 0, 1));
    Then(Hold(0), Hold(kR));
    EXPECT_EQ(State(), BATTLE_MENU_MEMBER_INFO);
    EXPECT_TRUE(Showing(kElementPartySmall, 0, 0));
    EXPECT_TRUE(Showing(kElementPartySmall, 0, 1));

    Then(Hold(0), Press(kCLeft));
    EXPECT_EQ(State(), BATTLE_MENU_NOTICE);
    EXPECT_EQ(Element(kElementNotice).value, BATTLE_NOTICE_OTHER_CONTROLLER);
    Then(Press(kA));
    Then(Press(kCUp));
    EXPECT_EQ(State(), BATTLE_MENU_CHOSEN);
    EXPECT_EQ(Action(), 1 + 4);
    Then(Hold(0), Press(kL));
    EXPECT_EQ(State(), BATTLE_MENU_TOP) << "the second controller takes it back too";

    EXPECT_EQ(BattleCmd_IsOwnMember(0, 1), 1);
    EXPECT_EQ(BattleCmd_IsOwnMember(0, 2), 0);
    side.inPlay = 3;
    EXPECT_EQ(BattleCmd_IsOwnMember(0, 4), 1);
    EXPECT_EQ(BattleCmd_IsOwnMember(0, 0), 0);
    side.split = 0;
    EXPECT_EQ(BattleCmd_IsOwnMember(0, 0), 1) << "a side that is not split";
}

// Giving up: result 3 + side, the number of turns played in a recorded battle, and the exit.
TEST_F(BattleMenus, GivingUpWritesTheResultAndEndsTheBattle) {
    mSetup->recordMode = BATTLE_RECORD_WRITE;
    mSetup->record = mRecord.get();
    gBattle.recordIndex = 7;
    Ask(BATTLE_MENU_NO_COMMAND, BATTLE_MENU_TOP);
    Then(Press(kStart), {}, 1);
    EXPECT_EQ(State(1), BATTLE_MENU_GIVE_UP);
    Then(Press(kLeft), {}, 1);
    EXPECT_EQ(Element(kElementGiveUp, 1).value, 1);
    Then(Press(kA), {}, 1);
    EXPECT_EQ(mSetup->resultByte, BATTLE_RESULT_GAVE_UP + 1);
    EXPECT_EQ(mRecord->turnCount, 7);
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_EXIT);
    EXPECT_EQ(Lines(mLog, "cue").back(), "cue 9");

    // The other side's question already shows: Start does nothing.
    gBattle.phase = BATTLE_PHASE_COMMAND;
    Ask(BATTLE_MENU_TOP, BATTLE_MENU_GIVE_UP);
    Then(Press(kStart));
    EXPECT_EQ(State(), BATTLE_MENU_TOP);
}

// A recorded battle longer than its record counts the record's 103 turns, whatever count the record
// held from its last recording: a replay stops where the commands stop.
TEST_F(BattleMenus, ALongRecordedBattleCountsTheRecordsTurns) {
    mSetup->recordMode = BATTLE_RECORD_WRITE;
    mSetup->record = mRecord.get();
    mRecord->turnCount = 50;
    gBattle.recordIndex = BATTLE_RECORD_TURNS + 20;
    Ask(BATTLE_MENU_NO_COMMAND, BATTLE_MENU_TOP);
    Then(Press(kStart), {}, 1);
    Then(Press(kLeft), {}, 1);
    Then(Press(kA), {}, 1);
    EXPECT_EQ(mSetup->resultByte, BATTLE_RESULT_GAVE_UP + 1);
    EXPECT_EQ(mRecord->turnCount, BATTLE_RECORD_TURNS);
}

// The computer plays its decision through the menus: the top menu after 3 x (low nibble) + 3
// frames, then the move after 3 x + 3 (the party's member after 4 x + 4), each once its countdown has
// been loaded.
TEST_F(BattleMenus, TheComputerPlaysItsDecisionAfterItsDelays) {
    // No elements: no animation holds the side's ready byte.
    std::memset(gBattleElements, 0, sizeof gBattleElements);
    mSetup->sides[1].computer = 3;
    *gBattle.battlers[1] = *gBattle.battlers[0];
    struct Case {
        std::uint8_t top;
        std::uint8_t choice;
        std::uint8_t menu;
        int menuFrame;
        int choiceFrame;
        std::uint8_t action;
    };
    for (const Case& c : {Case{0x21, 0x32, BATTLE_MENU_MOVES, 7, 7 + 10, 3}, Case{0x50, 0x21, BATTLE_MENU_PARTY, 4, 4 + 9, 6}}) {
        SCOPED_TRACE(int{c.menu});
        Ask(BATTLE_MENU_NO_COMMAND, BATTLE_MENU_TOP);
        gBattle.input[1].computerCountdown = 0;
        gBattle.input[1].aiDecision[0] = c.top;
        gBattle.input[1].aiDecision[1] = c.choice;
        int menuFrame = 0;
        int choiceFrame = 0;
        for (int frame = 1; frame <= 40 && choiceFrame == 0; ++frame) {
            const std::uint8_t before = State(1);
            Frame({});
            if (before == BATTLE_MENU_TOP && State(1) != before) {
                menuFrame = frame;
                EXPECT_EQ(State(1), c.menu);
            }
            if (State(1) == BATTLE_MENU_CHOSEN) {
                choiceFrame = frame;
            }
        }
        EXPECT_EQ(menuFrame, c.menuFrame);
        EXPECT_EQ(choiceFrame, c.choiceFrame);
        EXPECT_EQ(Action(1), c.action);
    }
}

// A replay commands each side with its nibble of the turn's record byte, through the menu of the
// command, after random delays.
TEST_F(BattleMenus, AReplayPlaysTheRecordedCommands) {
    std::memset(gBattleElements, 0, sizeof gBattleElements);
    mSetup->recordMode = BATTLE_RECORD_REPLAY;
    mSetup->record = mRecord.get();
    mRecord->commands[4] = 0x27;
    gBattle.recordIndex = 4;
    Random_SetSeed(99);
    Ask(BATTLE_MENU_TOP, BATTLE_MENU_TOP);
    bool sawParty = false;
    for (int frame = 0; frame < 200 && (State(0) != BATTLE_MENU_CHOSEN || State(1) != BATTLE_MENU_CHOSEN); ++frame) {
        Frame({});
        sawParty = sawParty || State(1) == BATTLE_MENU_PARTY;
    }
    EXPECT_EQ(Action(0), 2);
    EXPECT_EQ(Action(1), 7);
    EXPECT_TRUE(sawParty) << "a send-out goes through the party menu";
}

// When the command clock runs out the time-out chooses: the first usable move, or command 0 without
// one; a forced replacement sends out the first member able to fight; a free party menu goes back.
TEST_F(BattleMenus, TheTimeOutChoosesForASideStillChoosing) {
    gBattle.commandTimeUp = 1;
    Battler& b = *gBattle.battlers[0];
    b.pp[0] = 0;
    b.disabledMove = 2;
    Ask(BATTLE_MENU_TOP);
    for (int i = 0; i < 3 && State() != BATTLE_MENU_CHOSEN; ++i) {
        Then({});
    }
    EXPECT_EQ(Action(), 2) << "slot 2: slot 0 has no PP, slot 1 is disabled";

    b.pp[2] = b.pp[3] = 0;
    Ask(BATTLE_MENU_MOVES);
    Then({});
    EXPECT_EQ(Action(), 0);

    mSetup->sides[0].roster[1].hp = 0;
    Ask(BATTLE_MENU_PARTY);
    Then({});
    EXPECT_EQ(State(), BATTLE_MENU_CHOSEN);
    EXPECT_EQ(Action(), 2 + 4);

    Ask(BATTLE_MENU_TOP);
    gBattle.input[0].menuState = BATTLE_MENU_MEMBER_HIGHLIGHT;
    Then({});
    EXPECT_EQ(State(), BATTLE_MENU_TOP);
    gBattle.input[0].menuState = BATTLE_MENU_GIVE_UP;
    Then({});
    EXPECT_EQ(State(), BATTLE_MENU_TOP) << "the question closed";
}

// The demonstration waits out the command clock, then sends out the turn counter's member for a
// fainted one or plays the turn counter's slot (one further with flags D bit 3, slot 0 for an empty
// slot); its third command phase ends it. Its menus make no sound.
TEST_F(BattleMenus, TheDemonstrationPlaysItsTurnsWhenTheClockRunsOut) {
    gBattle.demonstration = 1;
    struct Case {
        std::uint8_t turn;
        std::uint16_t hp;
        std::uint8_t flagsD;
        std::uint8_t emptySlot; // 0: none
        std::int32_t action;
    };
    const Case cases[] = {{0, 100, 0, 0, 0}, {1, 100, 0, 0, 1}, {1, 100, 0x08, 0, 2}, {1, 100, 0x08, 3, 0}, {1, 0, 0, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turn) + " " + std::to_string(c.flagsD) + " " + std::to_string(c.hp));
        Battler& b = *gBattle.battlers[0];
        b.flagsD = c.flagsD;
        b.moves[2] = c.emptySlot == 3 ? 0 : 3;
        mSetup->sides[0].roster[0].hp = c.hp;
        gBattle.turnCounter = c.turn;
        gBattle.commandTimeUp = 0;
        Ask(BATTLE_MENU_TOP);
        Then({});
        EXPECT_EQ(State(), BATTLE_MENU_TOP) << "the clock has not run out";
        gBattle.commandTimeUp = 1;
        Then({});
        EXPECT_EQ(Action(), c.action);
        EXPECT_EQ(Lines(mLog, "cue"), std::vector<std::string>{});
    }
    gBattle.turnCounter = 2;
    Ask(BATTLE_MENU_TOP);
    Then({});
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_EXIT);
}

// The judgement of a battle whose time is up: more members left win, then the higher average of hit
// points over the maximum; a maximum of 0 counts as 1.
TEST_F(BattleMenus, TheJudgementByMembersLeftAndTheirHitPoints) {
    struct Member {
        std::uint8_t species;
        std::uint16_t hp;
        std::uint16_t maxHp;
    };
    struct Case {
        const char* name;
        std::vector<Member> side0;
        std::vector<Member> side1;
        std::uint8_t result;
    };
    const Case cases[] = {
        {"more members left", {{1, 1, 100}, {1, 1, 100}}, {{1, 100, 100}, {1, 0, 100}}, BATTLE_RESULT_SIDE0_WINS},
        {"a higher average", {{1, 50, 100}}, {{1, 60, 100}}, BATTLE_RESULT_SIDE1_WINS},
        {"the same average", {{1, 50, 100}, {1, 100, 100}}, {{1, 75, 100}, {1, 75, 100}}, BATTLE_RESULT_DRAW},
        {"an empty slot does not count", {{0, 100, 100}, {1, 10, 100}}, {{1, 10, 100}}, BATTLE_RESULT_DRAW},
        {"a maximum of 0 counts as 1", {{1, 1, 0}}, {{1, 2, 1}}, BATTLE_RESULT_SIDE1_WINS},
        {"nobody left", {{1, 0, 0}}, {{1, 0, 10}}, BATTLE_RESULT_DRAW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Member>* members[2] = {&c.side0, &c.side1};
        for (std::int32_t s = 0; s < 2; ++s) {
            BattleSide& side = mSetup->sides[s];
            side.memberCount = static_cast<std::uint8_t>(members[s]->size());
            for (std::size_t i = 0; i < members[s]->size(); ++i) {
                side.roster[i].species = (*members[s])[i].species;
                side.roster[i].hp = (*members[s])[i].hp;
                side.roster[i].maxHp = (*members[s])[i].maxHp;
            }
        }
        Battle_Judge();
        EXPECT_EQ(mSetup->resultByte, c.result);
    }
}

// Count bytes that say more than six members (an edited set-up) field none of the member slots after
// the six: none is sent out, and the judgement counts the six alone.
TEST_F(BattleMenus, ASideFieldsAtMostSixMembersWhateverItsCountsSay) {
    BattleSide& side = mSetup->sides[0];
    side.memberCount = side.rosterCount = side.membersAble = 9;
    for (MonRecord& mon : side.roster) {
        mon = MonRecord{};
        mon.species = 1;
        mon.maxHp = 100;
    }
    side.roster[0].hp = 100;
    for (MonRecord& mon : side.moreMembers) {
        mon = side.roster[0];
    }
    Ask(BATTLE_MENU_PARTY); // a forced send-out
    BattleCmd_ChooseMember(0, 7);
    EXPECT_EQ(State(), BATTLE_MENU_PARTY);
    EXPECT_EQ(Lines(mLog, "cue"), std::vector<std::string>{"cue 5"});
    gBattle.commandTimeUp = 1;
    Then({});
    EXPECT_EQ(State(), BATTLE_MENU_PARTY) << "the time-out finds no one to send out";
    side.roster[0].hp = 0;
    Battle_Judge();
    EXPECT_EQ(mSetup->resultByte, BATTLE_RESULT_SIDE1_WINS) << "side 0 has no one left of its six";
}

// The end of a battle: the closing event for a winner code 0..2 (subject side 1 only when it won),
// the panels hidden, phase 6 and, in a recorded battle, the number of turns.
TEST_F(BattleMenus, TheEndOfABattle) {
    mSetup->recordMode = BATTLE_RECORD_WRITE;
    mSetup->record = mRecord.get();
    gBattle.recordIndex = 12;
    struct Case {
        std::int32_t winner;
        std::int32_t subject; // -1: no event
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, -1}}) {
        SCOPED_TRACE(c.winner);
        Element_SetUpAll();
        for (std::int32_t s = 0; s < 2; ++s) {
            Element_Command(kElementPanel, s, 0, kClearFlags, ELEMENT_HIDDEN);
        }
        const std::uint8_t write = gBattle.events.writeIndex;
        Battle_EndBattle(c.winner, 103);
        if (c.subject < 0) {
            EXPECT_EQ(gBattle.events.writeIndex, write);
        } else {
            EXPECT_EQ(gBattle.events.writeIndex, (write + 1) % BATTLE_EVENT_RING);
            EXPECT_EQ(gBattle.events.ring[write].kind, 103);
            EXPECT_EQ(gBattle.events.ring[write].side, c.subject);
        }
        EXPECT_EQ(gBattle.phase, BATTLE_PHASE_FINISH);
        EXPECT_NE(Element(kElementPanel, 0).flags & ELEMENT_HIDDEN, 0);
        EXPECT_NE(Element(kElementPanel, 1).flags & ELEMENT_HIDDEN, 0);
        EXPECT_EQ(Element(kElementFrame).running, 10);
        EXPECT_EQ(mRecord->turnCount, 12);
    }
}

} // namespace
} // namespace KorvaneTest
