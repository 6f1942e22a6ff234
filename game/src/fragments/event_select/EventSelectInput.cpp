// The event selection's state changes (grid, options, sub menus, party check, error) and the input
// of each state, run by the frame's update once the panels it waits for are at rest.

#include "game/fragments/event_select/EventSelect.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/graphics/Messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::int32_t kGroup = 27;
constexpr std::int32_t kClassLevels[4] = {30, 45, 60, 75};

EventSelectScreen& S() { return gEventSelect; }

const PadState& Pad() { return *PadStatePtrs[0]; }

// The menus take choices such as A and B from here and movement from Repeated.
bool Pressed(std::uint16_t button) { return (Pad().pressed & button) != 0; }

bool Repeated(std::uint16_t button) { return (Pad().repeated & button) != 0; }

// A new state waits for the panels it starts; every state change repaints the whole screen.
void Enter(std::int16_t state) {
    S().state = state;
    EventPanels_ClearWaiting();
    // The full repaint has no end of its own at -1, so a later call has to replace it:
    // EventSelect_Update does so on reaching the grid, and EventSelect_PartyCheckInput when its
    // input starts.
    EventRedraw_SetFull(-1);
}

void Title(std::int32_t id) {
    CaptionLib_SetText(1, Message_Get(kGroup, id));
    CaptionLib_Restart(1);
}

// Status 0 means a side can take part; other values are reasons that the error panel reports.
bool BothReady() { return S().sides[0].status == 0 && S().sides[1].status == 0; }

// Copies the sides' states into the error panel and has to run before the panel is shown. With the
// argument set, only status 2 is passed on and other reasons become 0, which the panel draws
// without a warning.
void MarkErrors(bool onlyMissingControllers) {
    EventPanel* error = EventPanel_Find(EVENT_PANEL_ERROR, 0);
    if (error == nullptr) return;
    for (std::int32_t p = 0; p < 2; ++p) {
        const std::int32_t status = S().sides[p].status;
        error->data.error.status[p] =
            static_cast<std::int16_t>(onlyMissingControllers ? (status == 2 ? 2 : 0) : status);
    }
}

// The origin decides what B does in EventSelect_ErrorInput: 1 returns to the grid, and 0 cancels
// the whole screen.
void OpenError(std::int16_t origin) {
    S().errorOrigin = origin;
    EventSelect_ShowError();
}

// Skips disabled rows in the direction of travel: with the time limits off, down from row 0 passes
// 1 and 2 and lands on 3. If no enabled row is left that way, the cursor stays put in silence. The
// delta must not be 0, or the search could not advance.
void MoveRow(std::int32_t delta) {
    EventSelectScreen& s = S();
    std::int32_t row = s.optionRow + delta;
    while (row >= 0 && row <= 3 && s.rowEnabled[row] == 0) row += delta;
    if (row < 0 || row > 3 || row == s.optionRow) return;
    s.optionRow = static_cast<std::int16_t>(row);
    Sound_PlayCue(1);
}

// Changes the caller's value in place and plays the cue only for a real change, so pushing against
// a limit is silent. For minutes, 85 goes to 90 and then stays.
void Step(std::int16_t& value, std::int32_t delta, std::int32_t lo, std::int32_t hi) {
    const std::int32_t next = std::clamp(value + delta, lo, hi);
    if (next == value) return;
    value = static_cast<std::int16_t>(next);
    Sound_PlayCue(19);
}

// Up and down within 0..count - 1; 1 when the cursor moved.
void MoveIndex(std::int16_t& index, std::int32_t count) {
    std::int32_t next = index;
    if (Repeated(PAD_BUTTON_D_UP)) --next;
    if (Repeated(PAD_BUTTON_D_DOWN)) ++next;
    // With a count of 0 the upper bound would be -1, below the lower one, which clamp does not
    // allow; it is raised to 0.
    next = std::clamp(next, 0, std::max(count - 1, 0));
    if (next == index) return;
    index = static_cast<std::int16_t>(next);
    Sound_PlayCue(1);
}

// Shared way out of both sub menus. A goes on to the party check, and otherwise the press is taken
// as B, so callers must have seen one of the two.
void LeaveMenu(std::int32_t kind, std::int32_t cell) {
    EventPanel_StartLeave(EventPanel_Find(kind, 0), 1);
    if (Pressed(PAD_BUTTON_A)) {
        EventSelect_ShowPartyCheck(1);
        Sound_PlayCue(141);
    } else {
        // Undoes the move that EventSelect_OpenSubMenu gave the chosen cell, with the opposite
        // direction.
        EventPanel_StartMove(gEventPanels.cells[cell], 1);
        EventSelect_ShowGrid(1);
        Sound_PlayCue(3);
    }
}

} // namespace

extern "C" {

void EventSelect_ShowGrid(int32_t direction) {
    EventSelectScreen& s = S();
    // The grid can be opened at the start or from the states between options and error; from any
    // other state the call does nothing.
    if (s.state != EVENT_STATE_START && (s.state < EVENT_STATE_OPTIONS || s.state > EVENT_STATE_ERROR)) return;
    // Checked only on the first opening. Later, a side that is not ready is reported when an event
    // that needs it is chosen.
    if (s.state == EVENT_STATE_START && (s.sides[0].status == 2 || s.sides[1].status == 2)) {
        MarkErrors(true);
        OpenError(0);
        return;
    }
    Enter(EVENT_STATE_ARRIVING);
    Title(59);
    for (std::int32_t i = 0; i < EVENT_CELLS; ++i) EventPanel_StartEnter(gEventPanels.cells[i], direction);
    EventPanel_StartEnter(EventPanel_Find(EVENT_PANEL_MESSAGE, 0), 0);
}

void EventSelect_ShowError(void) {
    Enter(EVENT_STATE_ERROR);
    // Cleared so that EventSelect_ErrorInput plays the warning cue once for this showing.
    S().warned = 0;
    // Refused: the title keeps its text while the error is shown.
    CaptionLib_SetText(1, nullptr);
    // The others are sent away before the error panel enters, so the call does not catch the new
    // panel as well.
    EventPanels_LeaveAll();
    EventPanel_StartEnter(EventPanel_Find(EVENT_PANEL_ERROR, 0), 0);
}

// Meant for cells 3 and 4: 3 opens the level classes and any other value is treated as the
// registered list.
void EventSelect_OpenSubMenu(int32_t cell) {
    EventSelectScreen& s = S();
    if (cell == 4 && !BothReady()) {
        MarkErrors(false);
        OpenError(1);
        return;
    }
    // The grid's input is what refreshes this flag, so it would stay set here and keep the viewer
    // hint on screen.
    s.flags &= static_cast<std::uint16_t>(~EVENT_FLAG_VIEWABLE);
    if (cell == 3) s.levelClass = 0;
    else s.registeredIndex = 0;
    Enter(cell == 3 ? EVENT_STATE_LEVEL_CLASS : EVENT_STATE_REGISTERED);
    Title(cell == 3 ? 63 : 64);
    EventPanel* chosen = gEventPanels.cells[cell];
    for (EventPanel& p : gEventPanels.pool) {
        // Only panels at rest are told to leave; the chosen cell stays and moves to its place
        // beside the list.
        if (&p != chosen && p.kind != 0 && p.state == EVENT_SHOWN) EventPanel_StartLeave(&p, 0);
    }
    EventPanel_StartMove(chosen, 0);
    EventPanel_StartEnter(EventPanel_Find(cell == 3 ? EVENT_PANEL_LEVELS : EVENT_PANEL_REGISTERED, 0), 0);
}

// Checks both sides against the chosen event's rules, fills the two party panels from the results
// and sets the flags, buttons and cursor accordingly. With normal at 0 the cursor starts on button
// 1 even after a pass, and the party panels enter from the other direction.
void EventSelect_ShowPartyCheck(int32_t normal) {
    EventSelectScreen& s = S();
    const std::int32_t event = s.cursor;
    Enter(EVENT_STATE_PARTY_CHECK);
    s.warned = 0;
    // One title for each event: cell 0 uses message 60 and cell 4 uses 64.
    Title(60 + event);
    bool passed = true;
    const char* placeholder = Message_Get(kGroup, 48);
    for (std::int32_t side = 0; side < 2; ++side) {
        EventPanel* panel = EventPanel_Find(EVENT_PANEL_PARTY, side);
        const EventSide& from = s.sides[side];
        const BattleRules* rules = nullptr;
        const MonRecord* members = from.members;
        std::int32_t count = from.partyCount;
        if (event == 3) {
            // Event 3 has no real parties yet. Both sides point at this one array, which works
            // because each pass fills it with the same values.
            std::memset(s.placeholders, 0, sizeof s.placeholders);
            for (MonRecord& m : s.placeholders) {
                m.level = static_cast<std::uint8_t>(kClassLevels[std::clamp<std::int32_t>(s.levelClass, 0, 3)]);
                // The copy stops one byte short of the field, and the memset above has already
                // made that last byte 0.
                if (placeholder != nullptr) std::strncpy(reinterpret_cast<char*>(m.nickname), placeholder, sizeof m.nickname - 1);
            }
            members = s.placeholders;
            count = MATCH_TEAM_SIZE;
        } else {
            rules = EventSelect_CellRules(event);
        }
        std::int16_t flags[MATCH_TEAM_SIZE] = {};
        std::int16_t levelSum = 0;
        // The check stands before passed in the condition, so the second side is still checked and
        // gets its flags after the first one has failed.
        passed = EventSelect_CheckParty(flags, &levelSum, rules, count, members) != 0 && passed;
        if (panel != nullptr) {
            panel->name = from.name;
            // The panel keeps a pointer, not a copy, so the side's members have to stay in place
            // while it is on screen.
            panel->members = members;
            panel->models = event == 3 ? nullptr : from.models;
            panel->data.party.trainerId = static_cast<std::int16_t>(from.trainerId);
            panel->data.party.memberCount = static_cast<std::int16_t>(count);
            std::memcpy(panel->data.party.memberFlags, flags, sizeof flags);
            panel->data.party.levelSumFailed = levelSum;
        }
    }
    // Just one of the two flags is set afterwards, and EventSelect_Update fades in the matching
    // sign.
    s.flags = static_cast<std::uint16_t>((s.flags & ~(EVENT_FLAG_PASSED | EVENT_FLAG_FAILED)) |
                                         (passed ? EVENT_FLAG_PASSED : EVENT_FLAG_FAILED));
    s.buttonVisible[0] = passed ? 1 : 0;
    s.buttonVisible[1] = s.buttonVisible[2] = 1;
    // After a failure button 0 is hidden, so the cursor must start on the next one.
    s.buttonCursor = static_cast<std::int16_t>(!passed || normal == 0 ? 1 : 0);
    // Has to come before the entries below, or the party panels and buttons would be sent away
    // too.
    EventPanels_LeaveAll();
    for (std::int32_t side = 0; side < 2; ++side) {
        EventPanel_StartEnter(EventPanel_Find(EVENT_PANEL_PARTY, side), normal != 0 ? 0 : 1);
    }
    // All three buttons enter, even a hidden one; the drawing code leaves it out.
    for (std::int32_t b = 0; b < 3; ++b) EventPanel_StartEnter(EventPanel_Find(EVENT_PANEL_BUTTON, b), 0);
}

void EventSelect_GridInput(void) {
    EventSelectScreen& s = S();
    const std::int16_t before = s.state;
    // The cells form two rows of three: cursor 5 is column 2, row 1. Movement is clamped for each
    // axis, so right on cell 2 stays there and does not wrap to cell 3.
    std::int32_t column = s.cursor % 3, row = s.cursor / 3;
    if (Repeated(PAD_BUTTON_D_LEFT)) column = std::max(column - 1, 0);
    if (Repeated(PAD_BUTTON_D_RIGHT)) column = std::min(column + 1, 2);
    if (Repeated(PAD_BUTTON_D_UP)) row = std::max(row - 1, 0);
    if (Repeated(PAD_BUTTON_D_DOWN)) row = std::min(row + 1, 1);
    const std::int32_t cell = column + 3 * row;
    if (cell != s.cursor) {
        s.cursor = static_cast<std::int16_t>(cell);
        Sound_PlayCue(1);
    }
    // Set again from the table on each call, since the cursor may just have moved; the R button
    // below depends on it.
    if (gEventSelectData.rulesViewable[cell] != 0) s.flags |= EVENT_FLAG_VIEWABLE;
    else s.flags &= static_cast<std::uint16_t>(~EVENT_FLAG_VIEWABLE);
    if (Pressed(PAD_BUTTON_A)) {
        const EventPanel* panel = gEventPanels.cells[cell];
        if (panel == nullptr || (panel->flags & EVENT_PANEL_ENABLED) == 0) {
            Sound_PlayCue(5);
        } else {
            Sound_PlayCue(cell == 5 ? 16 : 140);
            if (cell == 3 || cell == 4) {
                EventSelect_OpenSubMenu(cell);
            } else if (cell == 5) {
                Enter(EVENT_STATE_OPTIONS);
                Title(65);
                EventRecord* r = s.request;
                // Kept so that B can undo edits, which go straight into the request record.
                s.savedOptions[0] = r != nullptr ? r->timeLimitsOn : 0;
                s.savedOptions[1] = r != nullptr ? r->battleMinutes : 0;
                s.savedOptions[2] = r != nullptr ? r->commandSeconds : 0;
                s.optionRow = 0;
                // The switch and the last row can always be reached; the two limits only while the
                // switch is on.
                s.rowEnabled[0] = s.rowEnabled[3] = 1;
                s.rowEnabled[1] = s.rowEnabled[2] = static_cast<std::uint8_t>(s.savedOptions[0] != 0);
                EventPanels_LeaveAll();
                EventPanel_StartEnter(EventPanel_Find(EVENT_PANEL_OPTIONS_TITLE, 0), 0);
                EventPanel_StartEnter(EventPanel_Find(EVENT_PANEL_OPTIONS_BODY, 0), 0);
            } else if (BothReady()) {
                EventSelect_ShowPartyCheck(1);
            } else {
                MarkErrors(false);
                OpenError(1);
            }
        }
    } else if (Pressed(PAD_BUTTON_R) && (s.flags & EVENT_FLAG_VIEWABLE) != 0) {
        // Saved before Enter overwrites the state, so the value kept is the grid's own.
        s.savedState = s.state;
        Enter(EVENT_STATE_LEAVING);
        // The result carries the cell number together with the viewer bit.
        s.resultValue = cell | EVENT_RESULT_VIEWER;
        Sound_PlayCue(210);
        EventPanels_LeaveAll();
    } else if (Pressed(PAD_BUTTON_B)) {
        Enter(EVENT_STATE_DONE);
        s.resultValue = EVENT_RESULT_CANCEL;
        Sound_PlayCue(3);
    }
    if (s.state != before) EventRedraw_SetFull(-1);
}

// Edits the request record directly, so the new values are in force at once. Leaving by the last
// row keeps them, and B puts back the three saved values.
void EventSelect_OptionsInput(void) {
    EventSelectScreen& s = S();
    EventRecord* r = s.request;
    if (r == nullptr) return;
    // Up and down are ignored while left or right is held, so a diagonal push cannot change the
    // row in the middle of an adjustment.
    if (!((Pad().held & (PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT)) != 0)) {
        if (Repeated(PAD_BUTTON_D_UP)) MoveRow(-1);
        if (Repeated(PAD_BUTTON_D_DOWN)) MoveRow(1);
    }
    // Left and right together cancel out to 0.
    const std::int32_t horizontal = (Repeated(PAD_BUTTON_D_RIGHT) ? 1 : 0) - (Repeated(PAD_BUTTON_D_LEFT) ? 1 : 0);
    bool leave = false;
    if (s.optionRow == 0 && Pressed(PAD_BUTTON_A)) {
        r->timeLimitsOn = static_cast<std::int16_t>(r->timeLimitsOn != 0 ? 0 : 1);
        // The two limit rows follow the switch at once, both for MoveRow and for their colour.
        s.rowEnabled[1] = s.rowEnabled[2] = static_cast<std::uint8_t>(r->timeLimitsOn != 0);
        Sound_PlayCue(18);
    } else if (s.optionRow == 1 && horizontal != 0) {
        Step(r->battleMinutes, 5 * horizontal, 5, 90);
    } else if (s.optionRow == 2 && horizontal != 0) {
        Step(r->commandSeconds, 10 * horizontal, 10, 90);
    } else if (s.optionRow == 3 && Pressed(PAD_BUTTON_A)) {
        Sound_PlayCue(17);
        leave = true;
    }
    // If A on the last row and B arrive in the same frame, A wins and the edits stay.
    if (!leave && Pressed(PAD_BUTTON_B)) {
        r->timeLimitsOn = s.savedOptions[0];
        r->battleMinutes = s.savedOptions[1];
        r->commandSeconds = s.savedOptions[2];
        Sound_PlayCue(3);
        leave = true;
    }
    if (leave) {
        EventPanels_LeaveAll();
        EventSelect_ShowGrid(1);
    }
}

void EventSelect_LevelClassInput(void) {
    EventSelectScreen& s = S();
    MoveIndex(s.levelClass, 4);
    if (Pressed(PAD_BUTTON_A) || Pressed(PAD_BUTTON_B)) LeaveMenu(EVENT_PANEL_LEVELS, 3);
}

void EventSelect_RegisteredInput(void) {
    EventSelectScreen& s = S();
    if (s.registeredCount > 0) MoveIndex(s.registeredIndex, s.registeredCount);
    // For an empty list both values are 0, so A is refused with the error cue and only B leaves.
    // This also guarantees that LeaveMenu sees A only with an entry selected.
    if (Pressed(PAD_BUTTON_A) && s.registeredIndex >= s.registeredCount) {
        Sound_PlayCue(5);
    } else if (Pressed(PAD_BUTTON_A) || Pressed(PAD_BUTTON_B)) {
        LeaveMenu(EVENT_PANEL_REGISTERED, 4);
    }
}

void EventSelect_PartyCheckInput(void) {
    EventSelectScreen& s = S();
    // Runs once the panels have settled: the endless repaint started by Enter is swapped for a
    // count of 2, after which partial frames are enough.
    if (gEventPanels.regionCount > 0 && gEventPanels.regions[0].frames == -1) EventRedraw_SetFull(2);
    // The panel state is checked on each call, so warned keeps the cue from repeating.
    if ((s.flags & EVENT_FLAG_FAILED) != 0 && s.warned == 0) {
        s.warned = 1;
        Sound_PlayCue(5);
    }
    std::int32_t button = s.buttonCursor;
    if (Repeated(PAD_BUTTON_D_LEFT)) {
        // Looks for the nearest visible button and stays put if there is none. After a failed
        // check button 0 is hidden, so left from button 1 does nothing.
        for (std::int32_t b = button - 1; b >= 0; --b) {
            if (s.buttonVisible[b] != 0) {
                button = b;
                break;
            }
        }
    }
    if (Repeated(PAD_BUTTON_D_RIGHT)) {
        for (std::int32_t b = button + 1; b <= 2; ++b) {
            if (s.buttonVisible[b] != 0) {
                button = b;
                break;
            }
        }
    }
    if (button != s.buttonCursor) {
        s.buttonCursor = static_cast<std::int16_t>(button);
        Sound_PlayCue(1);
    }
    // Dropping both flags makes EventSelect_Update fade out whichever sign is showing.
    const auto clear = static_cast<std::uint16_t>(~(EVENT_FLAG_PASSED | EVENT_FLAG_FAILED));
    if (Pressed(PAD_BUTTON_A) && button == 0) {
        s.resultValue = s.cursor;
        Sound_PlayCue(147);
        Enter(EVENT_STATE_DONE);
    } else if (Pressed(PAD_BUTTON_A) && button == 1) {
        // As in the grid, the state is saved before Enter replaces it.
        s.savedState = s.state;
        Enter(EVENT_STATE_LEAVING);
        s.flags = static_cast<std::uint16_t>((s.flags & clear) | EVENT_FLAG_TO_VIEWER);
        s.resultValue = s.cursor | EVENT_RESULT_VIEWER;
        Sound_PlayCue(210);
        EventPanels_LeaveAll();
    } else if (Pressed(PAD_BUTTON_A) || Pressed(PAD_BUTTON_B)) {
        Sound_PlayCue(3);
        s.flags &= clear;
        for (EventPanel& p : gEventPanels.pool) {
            // The party panels leave with direction 1 and the rest with 0.
            if (p.kind != 0 && p.state == EVENT_SHOWN) EventPanel_StartLeave(&p, p.kind == EVENT_PANEL_PARTY ? 1 : 0);
        }
        EventSelect_ShowGrid(1);
    }
}

void EventSelect_ErrorInput(void) {
    EventSelectScreen& s = S();
    if (s.warned == 0) {
        s.warned = 1;
        Sound_PlayCue(5);
    }
    // B is the only way out of this state.
    if (!Pressed(PAD_BUTTON_B)) return;
    Sound_PlayCue(3);
    if (s.errorOrigin == 1) {
        EventPanels_LeaveAll();
        EventSelect_ShowGrid(1);
    } else {
        Enter(EVENT_STATE_DONE);
        s.resultValue = EVENT_RESULT_CANCEL;
    }
}

// One step of the screen: panels move first, then the phases and fades advance, then the current
// state reads input. Input waits for the panels to settle, so presses made during a transition
// have no effect.
void EventSelect_Update(void) {
    EventSelectScreen& s = S();
    if (gEventPanels.active == 0) return;
    // Cleared before the panels take their step, so the marks count for one frame only.
    s.leftCuePlayed = s.rightCuePlayed = 0;
    for (EventPanel& p : gEventPanels.pool) {
        if (p.kind != 0) EventPanel_Step(&p);
    }
    // The phases wrap at 65536, so the arrows take 16 frames for a cycle, and the two pulses take
    // 64 and 256.
    s.arrowPhase = static_cast<std::uint16_t>(s.arrowPhase + 4096);
    s.pulsePhases[0] = static_cast<std::uint16_t>(s.pulsePhases[0] + 1024);
    s.pulsePhases[1] = static_cast<std::uint16_t>(s.pulsePhases[1] + 256);
    const auto fade = [](std::uint8_t& alpha, bool up) {
        // The sum is worked out as int and limited before it goes back into a byte, so 250 + 25
        // becomes 255 and does not wrap. A full fade from 0 takes 11 frames.
        alpha = static_cast<std::uint8_t>(up ? std::min(alpha + 25, 255) : std::max(alpha - 25, 0));
    };
    fade(s.signAlpha, (s.flags & EVENT_FLAG_PASSED) != 0);
    fade(s.failAlpha, (s.flags & EVENT_FLAG_FAILED) != 0);
    const bool settled = EventPanels_Settled() != 0;
    switch (s.state) {
    case EVENT_STATE_ARRIVING:
        if (settled) {
            // Set directly and not through Enter, which would begin another endless repaint. The
            // grid's input starts with the next update.
            s.state = EVENT_STATE_GRID;
            EventRedraw_SetFull(2);
        }
        break;
    case EVENT_STATE_GRID:
        if (settled) EventSelect_GridInput();
        break;
    case EVENT_STATE_OPTIONS:
        if (settled) EventSelect_OptionsInput();
        break;
    case EVENT_STATE_LEVEL_CLASS:
        if (settled) EventSelect_LevelClassInput();
        break;
    case EVENT_STATE_REGISTERED:
        if (settled) EventSelect_RegisteredInput();
        break;
    case EVENT_STATE_PARTY_CHECK:
        if (settled) EventSelect_PartyCheckInput();
        break;
    case EVENT_STATE_ERROR:
        if (settled) EventSelect_ErrorInput();
        break;
    case EVENT_STATE_LEAVING:
        // The screen is done after two updates in a row with the panels gone; if one is still
        // there, the count starts again.
        if (EventPanels_Gone() == 0) {
            s.leaveCounter = 0;
        } else if (++s.leaveCounter >= 2) {
            s.state = EVENT_STATE_DONE;
        }
        break;
    default:
        break;
    }
}

} // extern "C"
