// The command menus of both sides: the transitions and their screen elements, the drivers (the
// players' controllers, the computer, a replay, the demonstration, the command clock's time-out),
// and the judgement and end of a battle.
//
// Index: 1. helpers / 2. views of the menus / 3. the menu driver / 4. the other drivers /
//        5. transitions and predicates / 6. the judgement and the end

#include "game/fragments/battle/BattleCommands.h"

#include "BattleInternal.h"
#include "MoveInternal.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/graphics/Images.h"

#include "port/runtime/CrossCheck.h"

#include <algorithm>

using namespace Game::Battle;
using Game::Tell;

namespace {

// ---- 1. helpers ----

constexpr std::int32_t kCueCursor = 1;
constexpr std::int32_t kCueConfirm = 2;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueError = 5;
constexpr std::int32_t kCueGiveUp = 9;
// Given to Battle_StartExit on both early ends: a side giving up and the demonstration running out
// of turns.
constexpr std::int32_t kExitFrames = 20;
// Image groups of the battle's HUD, released at its end for the closing screen's group.
constexpr std::int32_t kHudImageGroups[] = {122, 34, 31, 33, 32, 35, 30, 36};
// Loaded in Battle_EndBattle after the groups above have been released.
constexpr std::int32_t kEndImageGroup = 305;
// The command byte of a turn no record holds.
constexpr std::uint8_t kUnrecorded = 0xF;

// Stands in for a controller that is not assigned: zero-initialised, so it reads as no button held
// or pressed.
const PadState kNoPad{};

// A null pad pointer yields kNoPad, so the menu code below reads buttons without testing for a
// missing controller.
const PadState& Pad(std::int32_t side, std::int32_t controller) {
    const PadState* pad = gBattle.input[side].pads[controller];
    return pad != nullptr ? *pad : kNoPad;
}

// The controller that commands the side's member in play.
const PadState& Commanding(std::int32_t side) {
    return Pad(side, gBattle.input[side].secondController != 0 ? 1 : 0);
}

// Used where either player of a side may act: closing a notice, taking back a command and leaving
// a shared party menu.
std::uint16_t PressedOnEither(std::int32_t side) {
    return static_cast<std::uint16_t>(Pad(side, 0).pressed | Pad(side, 1).pressed);
}

BattleInput& Input(std::int32_t side) {
    return gBattle.input[side];
}

// Dereferences without a test, so both entries of gBattle.sides must be set before a command menu
// runs.
BattleSide& Side(std::int32_t side) {
    return *gBattle.sides[side];
}

// Puts sub last so that it can default to 0; Element_Command itself takes it before the command.
void Send(std::int32_t kind, std::int32_t side, std::int32_t command, std::int32_t argument = 0, std::int32_t sub = 0) {
    Element_Command(kind, side, sub, command, argument);
}

// The slide command goes first, then kHoldsReady is set on the same element. Code that must not
// set that flag sends kSlideIn through Send directly, as Battle_EndBattle does for its frame.
void SlideIn(std::int32_t kind, std::int32_t side, std::int32_t delay = 0, std::int32_t sub = 0) {
    Send(kind, side, kSlideIn, delay, sub);
    Send(kind, side, kSetFlags, kHoldsReady, sub);
}

void SlideOut(std::int32_t kind, std::int32_t side, std::int32_t delay = 0, std::int32_t sub = 0) {
    Send(kind, side, kSlideOut, delay, sub);
    Send(kind, side, kSetFlags, kHoldsReady, sub);
}

// Steps through the element kinds by number, so the kinds from the moves button to the give-up
// button must stay consecutive.
void ForTopMenu(std::int32_t side, std::int32_t command, std::int32_t argument) {
    for (std::int32_t kind = kElementMovesButton; kind <= kElementGiveUpButton; ++kind) {
        Send(kind, side, command, argument);
        Send(kind, side, kSetFlags, kHoldsReady);
    }
}

bool SharedSide(std::int32_t side) {
    return Side(side).controlMode == 2;
}

// The party layout's element or elements of the side: one per controller half on a shared side.
template <typename F>
void ForPartyLayout(std::int32_t side, F f) {
    // MenuDriver splits shared, small and large parties by the same tests. The two must stay in
    // step, or the buttons would no longer match the layout on screen.
    if (SharedSide(side)) {
        f(kElementPartySmall, 0);
        f(kElementPartySmall, 1);
    } else if (PartySize(side) <= 3) {
        f(kElementPartySmall, 0);
    } else {
        f(kElementPartyLarge, 0);
    }
}

// The low six bits of pp are the count left: 0x45 leaves 5 and is usable, 0x40 leaves 0 and is
// not. Since an empty slot fails first, a disabledMove of 0 never rules out a filled slot.
bool Usable(const Battler& b, std::int32_t slot) {
    return b.moves[slot] != 0 && (b.pp[slot] & 0x3F) != 0 && b.moves[slot] != b.disabledMove;
}

// The record's turn count once the battle ends, when the battle is being recorded. A longer battle
// counts as its recorded turns: the byte would otherwise keep the last recording's count.
void StoreTurnCount() {
    BattleSetup& setup = *gBattle.setup;
    // A replay leaves the record's count as it is; writing happens in recording mode alone.
    if (setup.recordMode == BATTLE_RECORD_WRITE && setup.record != nullptr) {
        setup.record->turnCount =
            static_cast<std::uint8_t>(std::clamp(gBattle.recordIndex, 0, BATTLE_RECORD_TURNS));
    }
}

// What a move or member choice of a side comes to: the command it sets, or its refusal with the
// error cue or a notice.
struct Choice {
    std::int32_t command = -1; // -1: refused
    std::int32_t notice = -1;  // the refusal's notice; -1: the cue alone
};

// A default Choice is a refusal with the cue alone, given for a slot out of range or empty. The
// empty-slot test comes before the fallback, so an empty slot is refused even when no move is
// usable.
Choice MoveChoice(std::int32_t side, std::int32_t slot) {
    if (slot < 0 || slot > 3) {
        return {};
    }
    const Battler& b = *gBattle.battlers[side];
    if (b.moves[slot] == 0) {
        return {};
    }
    // Must come before the PP and disabled tests: with every filled slot spent or disabled, those
    // would answer each press with a notice and no move command could be given from the menu.
    if (BattleCmd_HasUsableMove(side) == 0) {
        // Without a usable move any move goes: the rules use their fallback move.
        return {0, -1};
    }
    if ((b.pp[slot] & 0x3F) == 0) {
        return {-1, BATTLE_NOTICE_NO_PP};
    }
    if (b.moves[slot] == b.disabledMove) {
        return {-1, BATTLE_NOTICE_DISABLED};
    }
    return {slot, -1};
}

// Commands 0 to 3 are move slots and 4 to 9 are roster members, so member 2 becomes command 6. The
// recorded nibbles use the same numbering. The order of the tests decides which notice a member
// gets when several apply.
Choice MemberChoice(std::int32_t side, std::int32_t member) {
    if (member < 0 || member >= PartySize(side)) {
        return {};
    }
    const BattleSide& s = Side(side);
    // Tested before the member in play, so a fainted member still in play is answered with "cannot
    // fight" rather than "in battle".
    if (s.roster[member].hp == 0) {
        return {-1, BATTLE_NOTICE_CANNOT_FIGHT};
    }
    if (member == s.inPlay) {
        return {-1, BATTLE_NOTICE_IN_BATTLE};
    }
    // A forced send-out skips this test: the side has to bring in someone, and these conditions
    // would refuse every member alike.
    if (Input(side).requestedMenu != kMenuSendOut &&
        ((gBattle.battlers[1 - side]->flagsD & 0x80) != 0 || gBattle.battlers[side]->bindingTurns != 0)) {
        return {-1, BATTLE_NOTICE_NO_WITHDRAWAL};
    }
    // Has to stay the last test. RecordedCommandPlayable reads this notice as proof that the
    // member passed all the others.
    if (BattleCmd_IsOwnMember(side, member) == 0) {
        return {-1, BATTLE_NOTICE_OTHER_CONTROLLER};
    }
    return {member + 4, -1};
}

// BattleCmd_ShowNotice plays the error cue itself, so the cue is played here just for a refusal
// without a notice.
void Choose(std::int32_t side, const Choice& choice) {
    if (choice.command >= 0) {
        BattleCmd_Set(side, choice.command);
    } else if (choice.notice >= 0) {
        BattleCmd_ShowNotice(side, choice.notice);
    } else {
        Sound_PlayCue(kCueError);
    }
}

// Counts the side's countdown down; a countdown at 0 is loaded first. True when it runs out.
template <typename F>
bool CountDown(std::int32_t side, F frames) {
    // The call that loads the countdown returns false and does not count. With 9 frames the first
    // call loads 9 and the tenth returns true, leaving 0 so that the next wait loads afresh.
    std::uint8_t& countdown = Input(side).computerCountdown;
    if (countdown == 0) {
        // The lower bound of 1 matters because 0 means "not loaded", and the upper one keeps the
        // value within a byte. frames() runs once per wait, so a random wait draws one number.
        countdown = static_cast<std::uint8_t>(std::clamp<std::int32_t>(frames(), 1, 255));
        return false;
    }
    return --countdown == 0;
}

// ---- 2. views of the menus ----

// The elements the side's current state shows slide out.
void CloseState(std::int32_t side) {
    // Goes by the current menuState, so callers must call it before they store the new state.
    // States not listed have their elements moved by the transitions that open and close them.
    switch (Input(side).menuState) {
    case BATTLE_MENU_MOVE_INFO:
        SlideOut(kElementMoveInfo, side);
        SlideOut(kElementMoveInfo2, side);
        break;
    case BATTLE_MENU_MOVE_HIGHLIGHT:
        SlideOut(kElementMoveHighlight, side);
        break;
    case BATTLE_MENU_MEMBER_INFO:
        ForPartyLayout(side, [side](std::int32_t kind, std::int32_t sub) { SlideOut(kind, side, 0, sub); });
        SlideOut(kElementMemberInfo, side);
        break;
    case BATTLE_MENU_MEMBER_HIGHLIGHT:
        // The state does not say which half's highlight is up, so on a shared side both halves are
        // sent out.
        SlideOut(kElementMemberHighlight, side, 0, 0);
        if (SharedSide(side)) {
            SlideOut(kElementMemberHighlight, side, 0, 1);
        }
        break;
    case BATTLE_MENU_MOVES:
    case BATTLE_MENU_PARTY:
        SlideOut(kElementTopFrame, side);
        SlideOut(kElementSubFrame, side);
        break;
    default:
        break;
    }
}

// The menu frames of states 2 and 5: both for a free choice, the sub-menu's alone for a forced one.
void ShowMenuFrames(std::int32_t side) {
    if (Input(side).requestedMenu == 1) {
        SlideIn(kElementTopFrame, side);
    }
    SlideIn(kElementSubFrame, side);
}

// Called on each pass of the move menu with whatever is held, so an unchanged state must not
// restart the slides. The one thing sent then is a new slot for a highlight already up.
void ShowMoveView(std::int32_t side, std::uint8_t state, std::int32_t slot) {
    BattleInput& input = Input(side);
    if (input.menuState == state) {
        if (state == BATTLE_MENU_MOVE_HIGHLIGHT && Element_GetValue(kElementMoveHighlight, side, 0) != slot) {
            Send(kElementMoveHighlight, side, kSetValue, slot);
        }
        return;
    }
    // Needs the old menuState, which is replaced at the end once the new view is on its way.
    CloseState(side);
    switch (state) {
    case BATTLE_MENU_MOVES:
        ShowMenuFrames(side);
        break;
    case BATTLE_MENU_MOVE_INFO:
        SlideIn(kElementMoveInfo, side);
        SlideIn(kElementMoveInfo2, side);
        break;
    default:
        // The slot is set before the slide starts, so the element comes in showing the right move.
        Send(kElementMoveHighlight, side, kSetValue, slot);
        SlideIn(kElementMoveHighlight, side);
        break;
    }
    input.menuState = state;
}

// The half of a shared side whose member highlight is up.
std::int32_t HighlightedHalf(std::int32_t side) {
    if (!SharedSide(side) || Input(side).menuState != BATTLE_MENU_MEMBER_HIGHLIGHT) {
        return 0;
    }
    // Half 1 counts as up when its element exists and carries neither ELEMENT_HIDDEN nor
    // ELEMENT_HIDE_AT_END; otherwise the answer is 0. A highlight already on its way out therefore
    // does not count.
    const ScreenElement* e = Element_Get(kElementMemberHighlight, side, 1);
    return e != nullptr && (e->flags & ELEMENT_HIDE_AT_END) == 0 && (e->flags & ELEMENT_HIDDEN) == 0 ? 1 : 0;
}

// The party's counterpart of ShowMoveView, likewise called on each pass. A highlight has two
// further changes to follow: another member in the same half, and a move to the other half.
void ShowPartyView(std::int32_t side, std::uint8_t state, std::int32_t member, std::int32_t half) {
    BattleInput& input = Input(side);
    if (input.menuState == state) {
        if (state != BATTLE_MENU_MEMBER_HIGHLIGHT) {
            return;
        }
        const std::int32_t shown = HighlightedHalf(side);
        // The state stays the same when the highlight changes halves, so CloseState is not
        // involved: the shown half goes out here, and the other gets its member before it comes
        // in.
        if (shown != half) {
            SlideOut(kElementMemberHighlight, side, 0, shown);
            Send(kElementMemberHighlight, side, kSetValue, member, half);
            SlideIn(kElementMemberHighlight, side, 0, half);
        } else if (Element_GetValue(kElementMemberHighlight, side, half) != member) {
            Send(kElementMemberHighlight, side, kSetValue, member, half);
        }
        return;
    }
    CloseState(side);
    switch (state) {
    case BATTLE_MENU_PARTY:
        ShowMenuFrames(side);
        break;
    case BATTLE_MENU_MEMBER_INFO:
        ForPartyLayout(side, [side](std::int32_t kind, std::int32_t sub) { SlideIn(kind, side, 0, sub); });
        SlideIn(kElementMemberInfo, side);
        break;
    default:
        Send(kElementMemberHighlight, side, kSetValue, member, half);
        SlideIn(kElementMemberHighlight, side, 0, half);
        break;
    }
    input.menuState = state;
}

// ---- 3. the menu driver ----

void GoBackIfFree(std::int32_t side, std::uint16_t pressed) {
    // A requested menu of moves or party is a forced choice with no top menu behind it, so L does
    // nothing there.
    if ((pressed & PAD_BUTTON_L) != 0 && Input(side).requestedMenu < BATTLE_MENU_MOVES) {
        BattleCmd_BackToTop(side, BATTLE_MENU_TOP);
    }
}

void TopMenu(std::int32_t side) {
    const std::uint16_t pressed = Commanding(side).pressed;
    if ((pressed & PAD_BUTTON_A) != 0) {
        BattleCmd_OpenMenu(side, BATTLE_MENU_MOVES);
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        BattleCmd_OpenMenu(side, BATTLE_MENU_PARTY);
    } else if ((pressed & PAD_BUTTON_START) != 0 && Input(1 - side).menuState != BATTLE_MENU_GIVE_UP) {
        // Refused while the other side has its own question open, so the two cannot both be up.
        BattleCmd_OpenGiveUp(side);
    }
}

void MoveMenu(std::int32_t side) {
    // Both tables are indexed by move slot: up is 0, right 1, down 2, left 3. The directional pad
    // previews a slot and the C button of the same direction chooses it, so the tables must keep
    // the same order.
    constexpr std::uint16_t kHighlight[4] = {PAD_BUTTON_D_UP, PAD_BUTTON_D_RIGHT, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT};
    constexpr std::uint16_t kChoose[4] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_DOWN, PAD_BUTTON_C_LEFT};
    const PadState& pad = Commanding(side);
    // The first match in table order wins, so up and right held together highlight slot 0. A held
    // direction also takes precedence over R.
    const auto held = std::find_if(std::begin(kHighlight), std::end(kHighlight),
                                   [&](std::uint16_t b) { return (pad.held & b) != 0; });
    if (held != std::end(kHighlight)) {
        ShowMoveView(side, BATTLE_MENU_MOVE_HIGHLIGHT, static_cast<std::int32_t>(held - std::begin(kHighlight)));
    } else if ((pad.held & PAD_BUTTON_R) != 0) {
        ShowMoveView(side, BATTLE_MENU_MOVE_INFO, 0);
    } else {
        ShowMoveView(side, BATTLE_MENU_MOVES, 0);
    }
    // Runs after the view is updated, so the transition that a choice starts closes the view that
    // is really up. A choice also wins over L pressed in the same frame.
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        if ((pad.pressed & kChoose[slot]) != 0) {
            BattleCmd_ChooseMove(side, slot);
            return;
        }
    }
    GoBackIfFree(side, pad.pressed);
}

// A negative member means that no direction is held; only then does R decide between the info view
// and the plain party.
void HighlightOrInfo(std::int32_t side, std::int32_t member, std::int32_t half, bool info) {
    if (member >= 0) {
        ShowPartyView(side, BATTLE_MENU_MEMBER_HIGHLIGHT, member, half);
    } else {
        ShowPartyView(side, info ? BATTLE_MENU_MEMBER_INFO : BATTLE_MENU_PARTY, 0, 0);
    }
}

// Left, up and right stand for the first, second and third member of a row or half. Down is unused
// in this layout.
constexpr std::uint16_t kThreeHighlight[3] = {PAD_BUTTON_D_LEFT, PAD_BUTTON_D_UP, PAD_BUTTON_D_RIGHT};
constexpr std::uint16_t kThreeChoose[3] = {PAD_BUTTON_C_LEFT, PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT};

// One controller, up to three members in a row.
void SmallParty(std::int32_t side) {
    const PadState& pad = Commanding(side);
    std::int32_t member = -1;
    for (std::int32_t k = 0; k < 3 && member < 0; ++k) {
        if ((pad.held & kThreeHighlight[k]) != 0) {
            member = k;
        }
    }
    HighlightOrInfo(side, member, 0, (pad.held & PAD_BUTTON_R) != 0);
    // Tries all three buttons even for a smaller party; MemberChoice refuses an index beyond the
    // party with the error cue.
    for (std::int32_t k = 0; k < 3; ++k) {
        if ((pad.pressed & kThreeChoose[k]) != 0) {
            BattleCmd_ChooseMember(side, k);
            return;
        }
    }
    GoBackIfFree(side, pad.pressed);
}

// One controller, four to six members in two rows of three; up or down picks the row.
void LargeParty(std::int32_t side) {
    // Listed in roster order: B, C-left and C-up choose members 0 to 2, and A, C-down and C-right
    // members 3 to 5. B and A choose members here, although they open menus in the top menu.
    constexpr std::uint16_t kChoose[BATTLE_ROSTER_MEMBERS] = {PAD_BUTTON_B,      PAD_BUTTON_C_LEFT,
                                                              PAD_BUTTON_C_UP,   PAD_BUTTON_A,
                                                              PAD_BUTTON_C_DOWN, PAD_BUTTON_C_RIGHT};
    constexpr std::uint16_t kDirections = PAD_BUTTON_D_UP | PAD_BUTTON_D_DOWN | PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT;
    const PadState& pad = Commanding(side);
    // Kept between frames, so a player can press up or down to pick a row and then roll over to
    // left or right. Releasing all directions forgets the row.
    std::uint8_t& row = Input(side).partyRow;
    const std::uint16_t held = pad.held & kDirections;
    if (held == 0) {
        row = 0;
    }
    if ((held & PAD_BUTTON_D_UP) != 0) {
        row = 1;
    } else if ((held & PAD_BUTTON_D_DOWN) != 0) {
        row = 2;
    }
    std::int32_t member = -1;
    if (row != 0) {
        // Row 1 starts at member 0 and row 2 at member 3. Down followed by right gives 3 + 2,
        // member 5; left or right with no row picked highlights nothing.
        const std::int32_t first = 3 * (row - 1);
        const std::uint16_t rowButton = row == 1 ? PAD_BUTTON_D_UP : PAD_BUTTON_D_DOWN;
        if ((held & PAD_BUTTON_D_LEFT) != 0) {
            member = first;
        } else if ((held & PAD_BUTTON_D_RIGHT) != 0) {
            // Left and right are tested before the row's own button, so up held with left gives
            // the left member and up alone the middle one.
            member = first + 2;
        } else if ((held & rowButton) != 0) {
            member = first + 1;
        }
    }
    HighlightOrInfo(side, member, 0, (pad.held & PAD_BUTTON_R) != 0);
    for (std::int32_t k = 0; k < BATTLE_ROSTER_MEMBERS; ++k) {
        if ((pad.pressed & kChoose[k]) != 0) {
            BattleCmd_ChooseMember(side, k);
            return;
        }
    }
    GoBackIfFree(side, pad.pressed);
}

// Two controllers, each with its half of the party; the one whose half is highlighted first.
void SharedParty(std::int32_t side) {
    // The limit keeps the second half from getting a negative size. With a split of 3 and five
    // members, the halves are members 0 to 2 and 3 to 4.
    const std::int32_t split = std::min<std::int32_t>(Side(side).splitIndex, PartySize(side));
    const std::int32_t start[2] = {0, split};
    const std::int32_t size[2] = {split, PartySize(side) - split};
    const std::int32_t first = HighlightedHalf(side);
    // The half already highlighted is looked at first, so its player keeps the highlight while the
    // other also holds a direction. The same order settles choices pressed in the same frame.
    const std::int32_t order[2] = {first, 1 - first};
    std::int32_t member = -1;
    std::int32_t half = 0;
    for (const std::int32_t c : order) {
        for (std::int32_t k = 0; k < std::min(3, size[c]) && member < 0; ++k) {
            if ((Pad(side, c).held & kThreeHighlight[k]) != 0) {
                member = start[c] + k;
                half = c;
            }
        }
    }
    // The info view covers the whole side, so R on either controller brings it up.
    const bool info = ((Pad(side, 0).held | Pad(side, 1).held) & PAD_BUTTON_R) != 0;
    HighlightOrInfo(side, member, half, info);
    for (const std::int32_t c : order) {
        for (std::int32_t k = 0; k < std::min(3, size[c]); ++k) {
            if ((Pad(side, c).pressed & kThreeChoose[k]) != 0) {
                // A press in the half without the member in play is passed on too; MemberChoice
                // answers it with a notice when the side is split.
                BattleCmd_ChooseMember(side, start[c] + k);
                return;
            }
        }
    }
    GoBackIfFree(side, PressedOnEither(side));
}

void GiveUpQuestion(std::int32_t side) {
    const std::uint16_t pressed = Commanding(side).pressed;
    if ((pressed & PAD_BUTTON_A) != 0) {
        // The element's value is the answer under the cursor: 0 returns to the top menu, anything
        // else gives up.
        if (Element_GetValue(kElementGiveUp, side, 0) == 0) {
            BattleCmd_CloseGiveUp(side);
            return;
        }
        Sound_PlayCue(kCueGiveUp);
        // The side is added to the base value, so the result tells which side gave up.
        gBattle.setup->resultByte = static_cast<std::uint8_t>(BATTLE_RESULT_GAVE_UP + side);
        // Stored here because this way out calls Battle_StartExit, not Battle_EndBattle, which
        // otherwise stores the count.
        StoreTurnCount();
        Battle_StartExit(kExitFrames);
        return;
    }
    if ((pressed & (PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT)) != 0) {
        Send(kElementGiveUp, side, kSetValue, Element_GetValue(kElementGiveUp, side, 0) == 0 ? 1 : 0);
        Sound_PlayCue(kCueCursor);
    }
}

void MenuDriver(std::int32_t side) {
    BattleInput& input = Input(side);
    switch (input.menuState) {
    case BATTLE_MENU_TOP:
        TopMenu(side);
        break;
    case BATTLE_MENU_MOVES:
    case BATTLE_MENU_MOVE_INFO:
    case BATTLE_MENU_MOVE_HIGHLIGHT:
        MoveMenu(side);
        break;
    case BATTLE_MENU_PARTY:
    case BATTLE_MENU_MEMBER_INFO:
    case BATTLE_MENU_MEMBER_HIGHLIGHT:
        Port_XcheckPartyPhase(static_cast<std::uint32_t>(side));
        if (SharedSide(side)) {
            SharedParty(side);
        } else if (PartySize(side) <= 3) {
            SmallParty(side);
        } else {
            LargeParty(side);
        }
        break;
    case BATTLE_MENU_GIVE_UP:
        GiveUpQuestion(side);
        break;
    case BATTLE_MENU_NOTICE:
        if (PressedOnEither(side) != 0) {
            BattleCmd_CloseNotice(side);
        }
        break;
    case BATTLE_MENU_ASK_COMPUTER:
        // A nonzero answer lets BattleCmd_Update pass the side to ComputerDriver from its next
        // call, provided the side's computer field is set.
        gBattle.computerFlags[side] = BattleAi_WantsControl(side);
        break;
    case BATTLE_MENU_CHOSEN:
        // BattleCmd_Set clears ready, so this case is reached only after ready has been set again.
        // L on either controller then takes the command back.
        if ((PressedOnEither(side) & PAD_BUTTON_L) != 0) {
            BattleCmd_Reopen(side);
        }
        break;
    default:
        break;
    }
}

// ---- 4. the other drivers ----

void ComputerDriver(std::int32_t side) {
    // In both decision bytes the high nibble is what to do and the low nibble how long to wait. A
    // first byte of 0x52 opens the party after a countdown of 3 * 2 + 3 = 9; a second byte of 0x23
    // then picks entry 2.
    const BattleInput& input = Input(side);
    const std::uint8_t top = input.aiDecision[0];
    const std::uint8_t choice = input.aiDecision[1];
    switch (input.menuState) {
    case BATTLE_MENU_TOP:
        if (CountDown(side, [&] { return 3 * (top & 0xF) + 3; })) {
            // The decision names the move menu (2) or the party (5).
            BattleCmd_OpenMenu(side, (top >> 4) == BATTLE_MENU_PARTY ? BATTLE_MENU_PARTY : BATTLE_MENU_MOVES);
        }
        break;
    case BATTLE_MENU_MOVES:
        if (CountDown(side, [&] { return 3 * (choice & 0xF) + 3; })) {
            BattleCmd_ChooseMove(side, (choice >> 4) & 3);
        }
        break;
    case BATTLE_MENU_PARTY:
        if (CountDown(side, [&] { return 4 * (choice & 0xF) + 4; })) {
            // The whole nibble is passed on, so values up to 15 can arrive; MemberChoice refuses
            // those beyond the party.
            BattleCmd_ChooseMember(side, choice >> 4);
        }
        break;
    default:
        break;
    }
}

// The side's recorded command of the turn: the high nibble for side 0, the low one for side 1.
std::uint8_t RecordedCommand(std::int32_t side) {
    const BattleRecord* record = gBattle.setup->record;
    const std::int32_t turn = gBattle.recordIndex;
    if (record == nullptr || turn < 0 || turn >= BATTLE_RECORD_TURNS) {
        return kUnrecorded;
    }
    // A byte of 0x36 means move slot 3 for side 0 and command 6, member 2, for side 1.
    const std::uint8_t byte = record->commands[turn];
    return static_cast<std::uint8_t>(side == 0 ? byte >> 4 : byte & 0xF);
}

// Whether the side's recorded command of the turn is one its player could have given: from the
// menu the turn asks for (a forced send-out has no moves, a move-only turn no party) and past the
// checks of a choice. A side that gives no command this turn has nothing to check.
bool RecordedCommandPlayable(std::int32_t side) {
    const std::uint8_t requested = Input(side).requestedMenu;
    const std::uint8_t command = RecordedCommand(side);
    if (requested == kMenuNone) {
        return true;
    }
    if (command <= 3) {
        // Without a usable move every move slot comes to the fallback, recorded as 0.
        return requested != kMenuSendOut &&
               (BattleCmd_HasUsableMove(side) == 0 ? command == 0
                                                   : MoveChoice(side, command).command == command);
    }
    // Also catches kUnrecorded, so a turn outside the record or a missing record is not playable.
    if (command > 9 || requested == BATTLE_MENU_MOVES) {
        return false;
    }
    const Choice choice = MemberChoice(side, command - 4);
    // The command clock's send-out may take a member of the other half of a shared side.
    return choice.command == command ||
           (requested == kMenuSendOut && choice.notice == BATTLE_NOTICE_OTHER_CONTROLLER);
}

// Opens the menu that the command belongs to and then gives it, with a random wait of 3 to 48
// before each step. Each wait takes one number from Random_Next.
void ReplayDriver(std::int32_t side) {
    const auto frames = [] { return 3 * static_cast<std::int32_t>(Random_Next() & 15) + 3; };
    const std::uint8_t command = RecordedCommand(side);
    switch (Input(side).menuState) {
    case BATTLE_MENU_TOP:
        if (CountDown(side, frames)) {
            if (command <= 3) {
                BattleCmd_OpenMenu(side, BATTLE_MENU_MOVES);
            } else if (command <= 9) {
                BattleCmd_OpenMenu(side, BATTLE_MENU_PARTY);
            }
        }
        break;
    case BATTLE_MENU_MOVES:
    case BATTLE_MENU_PARTY:
        if (CountDown(side, frames)) {
            // Set directly, without the checks of a choice; BattleCmd_IsRecordedTurnPlayable is
            // where those are applied to a recorded turn.
            BattleCmd_Set(side, command);
        }
        break;
    default:
        break;
    }
}

// Makes one transition per call and so works its way to a command over several updates. From a
// free party menu it goes back to the top, then to the moves, then takes the first usable one.
void TimeOutDriver(std::int32_t side) {
    BattleInput& input = Input(side);
    switch (input.menuState) {
    case BATTLE_MENU_TOP:
        BattleCmd_OpenMenu(side, BATTLE_MENU_MOVES);
        break;
    case BATTLE_MENU_MOVES:
    case BATTLE_MENU_MOVE_INFO:
    case BATTLE_MENU_MOVE_HIGHLIGHT: {
        const Battler& b = *gBattle.battlers[side];
        for (std::int32_t slot = 0; slot < 4; ++slot) {
            if (Usable(b, slot)) {
                BattleCmd_ChooseMove(side, slot);
                return;
            }
        }
        // No move is usable, so command 0 stands for the fallback move, as in MoveChoice.
        BattleCmd_Set(side, 0);
        break;
    }
    case BATTLE_MENU_PARTY:
    case BATTLE_MENU_MEMBER_INFO:
    case BATTLE_MENU_MEMBER_HIGHLIGHT:
        // The party was opened by free choice here, so the time-out returns to the moves rather
        // than switching members.
        if (input.requestedMenu <= 4) {
            BattleCmd_BackToTop(side, BATTLE_MENU_TOP);
            return;
        }
        for (std::int32_t m = 0; m < PartySize(side); ++m) {
            const MonRecord& mon = Side(side).roster[m];
            if (mon.species != 0 && mon.hp != 0 && m != Side(side).inPlay) {
                // Takes the first living member in roster order. It bypasses MemberChoice, so on a
                // shared side the member may belong to the other controller.
                BattleCmd_Set(side, m + 4);
                return;
            }
        }
        break;
    case BATTLE_MENU_GIVE_UP:
        BattleCmd_CloseGiveUp(side);
        break;
    case BATTLE_MENU_NOTICE:
        BattleCmd_CloseNotice(side);
        break;
    default:
        break;
    }
}

// Waits out the 7-second command clock, then plays the turn counter's member or move; the third
// command phase ends the demonstration.
void DemonstrationDriver(std::int32_t side) {
    if (gBattle.commandTimeUp == 0 || gBattle.phase == BATTLE_PHASE_EXIT) {
        return;
    }
    const std::uint8_t turn = gBattle.turnCounter;
    // Turn counts 0 and 1 are played; at 2 the demonstration ends.
    if (turn >= 2) {
        Battle_StartExit(kExitFrames);
        return;
    }
    if (!Choosing(side)) {
        return;
    }
    if (gBattle.active[side]->hp == 0) {
        // The turn count serves as the roster index: on turn 1 the command is 5, which sends out
        // member 1.
        BattleCmd_Set(side, turn + 4);
        return;
    }
    const Battler& b = *gBattle.battlers[side];
    // Bit 3 of flagsD shifts the choice by one slot: on turn 1 it gives slot 2 when set and slot 1
    // when clear. An empty slot falls back to slot 0.
    std::int32_t slot = (turn + ((b.flagsD >> 3) & 1)) & 3;
    if (b.moves[slot] == 0) {
        slot = 0;
    }
    BattleCmd_Set(side, slot);
}

} // namespace

extern "C" {

// Picks one driver per side, and the order is the precedence: a replay overrides everything, the
// demonstration comes before the time-out, and the time-out takes over from computer and player
// alike. A side that is not ready is skipped, which is how a given command stays put.
void BattleCmd_Update(void) {
    for (std::int32_t s = 0; s < 2; ++s) {
        if (Input(s).ready == 0) {
            continue;
        }
        if (gBattle.setup->recordMode == BATTLE_RECORD_REPLAY) {
            ReplayDriver(s);
        } else if (gBattle.demonstration != 0) {
            DemonstrationDriver(s);
        } else if (gBattle.commandTimeUp != 0) {
            TimeOutDriver(s);
        } else if (Side(s).computer != 0 && gBattle.computerFlags[s] != 0) {
            ComputerDriver(s);
        } else {
            // Comes before MenuDriver in the same update, and is reached only when no other driver
            // has the side.
            Tell(&GameApplication::OrderQueue_FeedMenu, s);
            MenuDriver(s);
        }
    }
}

void BattleCmd_OpenMenus(int32_t side) {
    const BattleInput& input = Input(side);
    // These loops rely on the order of the element kinds: from the name block up to the top frame,
    // with the sub-menu frame last because it takes an argument of its own.
    for (std::int32_t kind = kElementNameBlock; kind <= kElementTopFrame; ++kind) {
        Send(kind, side, kResetLayout);
    }
    Send(kElementSubFrame, side, kResetLayout, input.requestedMenu != BATTLE_MENU_TOP ? 1 : 0);
    for (std::int32_t kind = kElementNameBlock; kind <= kElementSubFrame; ++kind) {
        Send(kind, side, kStepInward);
    }
    for (std::int32_t kind = kElementNameBlock; kind <= kElementPartyBalls; ++kind) {
        // The kind's number doubles as the delay, so the elements come in one after another.
        SlideIn(kind, side, kind);
    }
    if (input.requestedMenu == BATTLE_MENU_TOP) {
        ForTopMenu(side, kSlideIn, 0);
    } else if (input.requestedMenu == BATTLE_MENU_MOVES || input.requestedMenu == BATTLE_MENU_PARTY) {
        // A forced menu has nothing to return to: the top frame leaves and the sub-menu's frame
        // comes in alone.
        SlideOut(kElementTopFrame, side);
        SlideIn(kElementSubFrame, side);
    }
    // Sent in both cases, so the dimming left by a fainted member is cleared once one with HP is
    // shown.
    const std::int32_t dim = gBattle.shown[side].hp <= 0.0f ? kSetFlags : kClearFlags;
    Send(kElementPanel, side, dim, ELEMENT_DIMMED);
    Send(kElementPortrait, side, dim, ELEMENT_DIMMED);
}

// ---- 5. transitions and predicates ----

void BattleCmd_Set(int32_t side, int32_t command) {
    Port_XcheckPartyChoice(static_cast<std::uint32_t>(side));
    // Has to run while menuState still names the open view; afterwards the state is
    // BATTLE_MENU_CHOSEN and its elements would stay on screen.
    CloseState(side);
    if (Element_IsHidden(kElementCommandClock, side, 0) == 0) {
        Send(kElementCommandClock, side, kSlideOut);
    }
    if (gBattle.demonstration == 0) {
        Sound_PlayCue(kCueConfirm);
    }
    Side(side).action = static_cast<std::uint8_t>(command);
    BattleInput& input = Input(side);
    input.menuState = BATTLE_MENU_CHOSEN;
    // Stops BattleCmd_Update from running a driver for this side, so the command is not
    // overwritten before ready is set again.
    input.ready = 0;
}

void BattleCmd_ChooseMove(int32_t side, int32_t slot) {
    Choose(side, MoveChoice(side, slot));
}

void BattleCmd_ChooseMember(int32_t side, int32_t member) {
    Choose(side, MemberChoice(side, member));
}

// Meant for leaving the top menu: it fades out the top buttons and does not close any other view.
// BattleCmd_BackToTop is its reverse and fades the same buttons in again.
void BattleCmd_OpenMenu(int32_t side, int32_t state) {
    Sound_PlayCue(kCueConfirm);
    Input(side).menuState = static_cast<std::uint8_t>(state);
    ForTopMenu(side, kFadeOut, 0);
    SlideIn(kElementTopFrame, side, 2);
    SlideIn(kElementSubFrame, side, 2);
}

void BattleCmd_BackToTop(int32_t side, int32_t state) {
    CloseState(side);
    ForTopMenu(side, kFadeIn, 2);
    Sound_PlayCue(kCueBack);
    Input(side).menuState = static_cast<std::uint8_t>(state);
}

// Returns to the menu the turn asked for, free or forced. The stored action is left alone; the
// next BattleCmd_Set replaces it.
void BattleCmd_Reopen(int32_t side) {
    BattleInput& input = Input(side);
    if (input.requestedMenu == BATTLE_MENU_TOP) {
        ForTopMenu(side, kSlideIn, 0);
    } else {
        SlideIn(kElementSubFrame, side);
    }
    input.menuState = input.requestedMenu;
    Sound_PlayCue(kCueBack);
}

void BattleCmd_ShowNotice(int32_t side, int32_t notice) {
    CloseState(side);
    // The element's value is also the memory of which notice is up: BattleCmd_CloseNotice reads it
    // back to find the menu to return to.
    Send(kElementNotice, side, kSetValue, notice);
    SlideIn(kElementNotice, side);
    Sound_PlayCue(kCueError);
    Input(side).menuState = BATTLE_MENU_NOTICE;
}

void BattleCmd_CloseNotice(int32_t side) {
    SlideIn(kElementTopFrame, side);
    SlideIn(kElementSubFrame, side);
    SlideOut(kElementNotice, side);
    const std::int32_t notice = Element_GetValue(kElementNotice, side, 0);
    // These two refusals come from MoveChoice; the other notices come from MemberChoice and lead
    // back to the party.
    const bool moves = notice == BATTLE_NOTICE_NO_PP || notice == BATTLE_NOTICE_DISABLED;
    Input(side).menuState = moves ? BATTLE_MENU_MOVES : BATTLE_MENU_PARTY;
}

// The top buttons slide out here rather than fade, and BattleCmd_CloseGiveUp slides them back in;
// the two must use matching commands.
void BattleCmd_OpenGiveUp(int32_t side) {
    Input(side).menuState = BATTLE_MENU_GIVE_UP;
    Sound_PlayCue(kCueConfirm);
    ForTopMenu(side, kSlideOut, 0);
    SlideIn(kElementGiveUp, side);
}

void BattleCmd_CloseGiveUp(int32_t side) {
    Input(side).menuState = BATTLE_MENU_TOP;
    Sound_PlayCue(kCueBack);
    ForTopMenu(side, kSlideIn, 0);
    SlideOut(kElementGiveUp, side);
}

int32_t BattleCmd_HasUsableMove(int32_t side) {
    const Battler& b = *gBattle.battlers[side];
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        if (Usable(b, slot)) {
            return 1;
        }
    }
    return 0;
}

// Unlike BattleCmd_HasUsableMove, this ignores disabling: a battler whose last PP are in its
// disabled move gives 1 here and 0 there.
int32_t Battle_HasMoveWithPP(int32_t side) {
    const Battler& b = *gBattle.battlers[side];
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        if (b.moves[slot] != 0 && (b.pp[slot] & 0x3F) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t BattleCmd_IsRecordedTurnPlayable(void) {
    return RecordedCommandPlayable(0) && RecordedCommandPlayable(1) ? 1 : 0;
}

int32_t BattleCmd_IsOwnMember(int32_t side, int32_t member) {
    const BattleSide& s = Side(side);
    if (s.split == 0) {
        return 1;
    }
    // A member belongs to the controller in command when it lies on the same side of the split as
    // the member in play. With a split at 3 and member 1 in play, members 0 to 2 qualify and 3 to
    // 5 do not.
    return (member >= s.splitIndex) == (s.inPlay >= s.splitIndex) ? 1 : 0;
}

// ---- 6. the judgement and the end ----

void Battle_Judge(void) {
    std::int32_t left[2] = {0, 0};
    float average[2] = {0.0f, 0.0f};
    for (std::int32_t s = 0; s < 2; ++s) {
        float sum = 0.0f;
        for (std::int32_t i = 0; i < PartySize(s); ++i) {
            const MonRecord& mon = Side(s).roster[i];
            if (mon.species != 0 && mon.hp != 0) {
                ++left[s];
                // An edited save may hold a maximum of 0: it counts as 1.
                sum += static_cast<float>(mon.hp) / static_cast<float>(std::max<std::uint16_t>(mon.maxHp, 1));
            }
        }
        // The average is taken over the members still standing, not the whole party, and a side
        // with none left gets 0 instead of a division by zero.
        average[s] = left[s] != 0 ? sum / static_cast<float>(left[s]) : 0.0f;
    }
    std::uint8_t result = BATTLE_RESULT_DRAW;
    // The number standing decides first and HP shares matter on a tie alone. With two left each,
    // averages of 0.5 and 0.75 give side 1 the win. Two sides with nobody left tie on both counts
    // and draw.
    if (left[0] != left[1]) {
        result = left[0] > left[1] ? BATTLE_RESULT_SIDE0_WINS : BATTLE_RESULT_SIDE1_WINS;
    } else if (average[0] != average[1]) {
        result = average[0] > average[1] ? BATTLE_RESULT_SIDE0_WINS : BATTLE_RESULT_SIDE1_WINS;
    }
    gBattle.setup->resultByte = result;
}

void Battle_EndBattle(int32_t winner, int32_t kind) {
    // The HUD's groups are released before the closing group is loaded, so the two sets are not
    // held together.
    for (const std::int32_t group : kHudImageGroups) {
        Image_FreeGroup(group);
    }
    Image_LoadGroup(kEndImageGroup);
    // Other results start no closing event. A draw passes this test and begins its event with side
    // 0.
    if (winner >= BATTLE_RESULT_SIDE0_WINS && winner <= BATTLE_RESULT_DRAW) {
        BattleEvent_Begin(winner == BATTLE_RESULT_SIDE1_WINS ? 1 : 0, kind);
        BattleEvent_Next();
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        Send(kElementPanel, s, kSetFlags, ELEMENT_HIDDEN);
    }
    // Set after the event has been started; the turn count is stored next, while recordIndex still
    // holds the battle's turns.
    gBattle.phase = BATTLE_PHASE_FINISH;
    StoreTurnCount();
    Send(kElementFrame, 0, kSlideIn);
}

} // extern "C"
