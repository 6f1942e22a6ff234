// The registered teams of the block's save mode, three rows out of ten slots: a team chosen for the
// player, viewed member by member in the summary panel, or deleted with its members vanishing one
// by one and the later teams moving up.
//
//   1. popups / 2. rows / 3. rectangle / 4. set-up / 5. input and animations / 6. drawing

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {
// Runs a scrolling list of registered teams as a state machine. TeamList_Init links three row
// panels into a ring and fills them from the save, TeamList_Open starts the opening, and each
// TeamList_Update performs the work of the current state and marks the window dirty. Input changes
// whole-number targets such as scroll and cursorRow, and float positions then glide to them, while
// TeamList_Draw places everything from those floats. Update and Draw do nothing until an owner is
// set, and TeamList_GetResult has an answer only after the closing has run out.
int32_t gTeamListPulsePeriod = 60;
}

namespace {

// Frame steps taken by the opening, by the detail view and by the wait after a deletion. Both
// progress values run from 0 to this number, so dividing by it gives a share from 0 to 1.
constexpr float kOpen = 16.0f;
constexpr float kDeleteFrames = 120.0f;
constexpr std::int32_t kMessages = 15;
// With the top row at 8 the second row shows slot 9, the last one. The third row then asks for
// slot 10, which LoadRow leaves empty.
constexpr std::int32_t kLastScroll = 8;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCueCompacted = 17;
constexpr std::int32_t kCueChosen = 144;
constexpr std::int32_t kCueDeleted = 168;
constexpr std::int32_t kRowPitch = 166;
constexpr UiRect kOpenRect{53, 70, 537, 384};
constexpr UiRect kUpperHalf{53, 70, 537, 191};
// Where the window shrinks to once a team has been taken: this strip for the last player, the next
// one when another player follows.
constexpr UiRect kLastPlayerStrip{53, 480, 537, 20};
constexpr UiRect kNextPlayerStrip{47, 295, 548, 159};

// ---- 1. Popups --------------------------------------------------------------------------------------------

constexpr ChoicePopupDef Popup(const ChoicePopupLine* lines, std::int16_t count, std::int16_t y) {
    // The popups differ only in their lines, the number of lines and the vertical place; the rest
    // is shared.
    return ChoicePopupDef{0, {}, 0, {}, 320, y, 0, 0, 16, 19, 57, 19, 8, 20, 28, -1, -1, kCueBack, count, kMessages, lines};
}
// The third number of each line is the answer that the update code tests: 3 takes the team, 4
// opens the detail view, 2 starts the deletion, 1 returns to the list, and -1 backs out.
constexpr ChoicePopupLine kChooseLines[3] = {{82, 147, 3, 0}, {83, kCueBack, -1, 0}, {84, 163, 4, 0}};
constexpr ChoicePopupLine kDeleteLines[3] = {{79, 163, 2, 0}, {80, 163, 4, 0}, {81, kCueBack, -1, 0}};
constexpr ChoicePopupLine kDeletedLines[2] = {{68, 163, 1, 0}, {69, kCueBack, -1, 0}};
// By the cursor row: below the rows, or above them.
constexpr ChoicePopupDef kChoose[2] = {Popup(kChooseLines, 3, 366), Popup(kChooseLines, 3, 200)};
constexpr ChoicePopupDef kDelete[2] = {Popup(kDeleteLines, 3, 366), Popup(kDeleteLines, 3, 200)};
constexpr ChoicePopupDef kDeleted = Popup(kDeletedLines, 2, 240);

std::int8_t SaveMode(const RegisteredTeamList* l) {
    // Without an owner or a block the mode is -1, the same as a stored byte of 0xFF, and the rows
    // are then shown empty.
    return l->owner != nullptr && l->owner->block != nullptr ? static_cast<std::int8_t>(l->owner->block->teamSizeClass)
                                                             : static_cast<std::int8_t>(-1);
}

// ---- 2. Rows ------------------------------------------------------------------------------------------------

void LoadRow(RegisteredTeamList* l, UiPartyPanel* row, std::int32_t slot) {
    // The ring links are kept aside while the panel is set up again and are put back at the end,
    // so the ring holds whatever the set-up does to them.
    UiPartyPanel* back = row->backward;
    UiPartyPanel* forward = row->forward;
    UiLib_InitPartyPanel(row, l->controller, nullptr);
    const std::int8_t mode = SaveMode(l);
    // Slots past the last saved team are reset instead of loaded. The slot and mode tests come
    // first, so the owner is not used when SaveMode found none.
    if (slot < 0 || mode < 0 || slot >= TeamEntry_CountRegisteredTeams(l->owner)) {
        UiLib_ResetPartyPanelTeam(row);
    } else {
        UiLib_LoadPartyPanelTeam(row, mode, slot);
    }
    // A row that takes over another slot must not carry on the flashes of the team it showed
    // before.
    UiLib_ClearSlotFlashes(row);
    row->backward = back;
    row->forward = forward;
}

void LoadAll(RegisteredTeamList* l) {
    // The walk starts at topRow and not at rows[0], because scrolling turns the ring and the top
    // may be any of the three panels.
    UiPartyPanel* row = l->topRow;
    for (std::int32_t k = 0; k < TEAM_LIST_ROWS; ++k, row = row->forward) {
        LoadRow(l, row, l->loadedTop + k);
    }
}

// The rows follow the scroll position: turned a row at a time when close, else loaded again.
void KeepRowsInStep(RegisteredTeamList* l) {
    // Rounding down keeps the partly hidden upper row loaded. Going from 2 down to 3, position 2.5
    // still has top slot 2 and shows slots 2, 3 and 4; going from 3 up to 2, position 2.9 already
    // needs slot 2 on top.
    const std::int32_t target = static_cast<std::int32_t>(std::floor(l->scrollPosition));
    if (target == l->loadedTop) {
        return;
    }
    // After a jump of three or more no loaded row can be kept, so all are read again.
    if (std::abs(target - l->loadedTop) >= TEAM_LIST_ROWS) {
        l->loadedTop = static_cast<std::uint8_t>(std::clamp(target, 0, kLastScroll));
        LoadAll(l);
        return;
    }
    while (target > l->loadedTop && l->loadedTop < kLastScroll) {
        // The old top row becomes the bottom one. With slots 2, 3 and 4 loaded, the panel of slot
        // 2 ends up behind the new top and is loaded with slot 5; the other two are not read
        // again.
        l->topRow = l->topRow->forward;
        ++l->loadedTop;
        LoadRow(l, l->topRow->backward, l->loadedTop + TEAM_LIST_ROWS - 1);
    }
    while (target < l->loadedTop && l->loadedTop > 0) {
        // Turning back reuses the bottom panel as the new top, so one slot is loaded for each row
        // moved.
        l->topRow = l->topRow->backward;
        --l->loadedTop;
        LoadRow(l, l->topRow, l->loadedTop);
    }
}

UiPartyPanel* SelectedRow(const RegisteredTeamList* l) {
    // The cursor moves over the first two rows only. The third is there to fill the window while
    // the list scrolls.
    return l->cursorRow != 0 ? l->topRow->forward : l->topRow;
}

std::int32_t SelectedSlot(const RegisteredTeamList* l) {
    // Counted from the loaded top, so it belongs to the panel that SelectedRow returns.
    return l->loadedTop + l->cursorRow;
}

bool HasTeam(const RegisteredTeamList* l) {
    // The first member decides: a row whose first slot has no species counts as empty.
    return SelectedRow(l)->slots[0].monster.species != 0;
}

// ---- 3. Rectangle ---------------------------------------------------------------------------------------------

UiRect WindowRect(const RegisteredTeamList* l) {
    UiRect r{};
    // The detail view is tested first, since its window lies between the full rectangle and the
    // upper half whatever the opening progress says.
    if (l->detailProgress > 0.0f) {
        UiLib_LerpWindowRect(&r, &kOpenRect, &kUpperHalf, UiLib_Ease(10, std::min(l->detailProgress / kOpen, 1.0f)));
        return r;
    }
    // The far end is where the window stands at progress 0. It is the rectangle it opened from,
    // except when a team was taken in choose mode: then the closing window shrinks to one of the
    // two player strips.
    UiRect far = l->openFrom;
    if ((l->state == TEAM_LIST_CLOSING || l->state == TEAM_LIST_DONE) && l->mode == TEAM_LIST_CHOOSE && l->cancelled == 0) {
        far = l->lastPlayer != 0 ? kLastPlayerStrip : kNextPlayerStrip;
    }
    UiLib_LerpWindowRect(&r, &far, &kOpenRect, UiLib_Ease(4, std::clamp(l->openProgress / kOpen, 0.0f, 1.0f)));
    return r;
}

void ShowMember(RegisteredTeamList* l) {
    UiPartyPanel* row = SelectedRow(l);
    // Noted so that Detail calls the summary again only when the cursor reaches another member.
    l->shownMember = row->cursor;
    UiRect at{};
    UiLib_GetPartyCursorRect(row, &at);
    Summary_Show(&l->owner->summary, l->controller, &row->slots[row->cursor], 2, nullptr, &at, &at, 146);
}

} // namespace

extern "C" {

// ---- 4. Set-up ------------------------------------------------------------------------------------------------------

void TeamList_Init(RegisteredTeamList* list, TeamEntryState* owner, int32_t controller, int32_t startSlot) {
    std::memset(static_cast<void*>(list), 0, sizeof *list);
    // The owner must be set before LoadAll, which reads the save mode through it.
    list->owner = owner;
    list->controller = static_cast<std::uint8_t>(controller);
    for (std::int32_t k = 0; k < TEAM_LIST_ROWS; ++k) {
        // The modulo closes the ring: the forward link of row 2 is row 0, and the backward link of
        // row 0 is row 2.
        list->rows[k].forward = &list->rows[(k + 1) % TEAM_LIST_ROWS];
        list->rows[k].backward = &list->rows[(k + TEAM_LIST_ROWS - 1) % TEAM_LIST_ROWS];
    }
    list->topRow = &list->rows[0];
    // The starting slot goes on the second row where it can: slot 4 gives top 3 and cursor row 1,
    // slot 0 gives top 0 and row 0, and slot 9 gives top 8 and row 1.
    const std::int32_t top = std::clamp(startSlot - 1, 0, kLastScroll);
    list->loadedTop = list->scroll = static_cast<std::uint8_t>(top);
    list->cursorRow = startSlot > 0 ? 1 : 0;
    // The float positions start on their targets, so nothing glides when the list first appears.
    list->cursorPosition = list->cursorRow;
    list->scrollPosition = list->scroll;
    list->shownMember = -1;
    LoadAll(list);
    list->openFrom = kOpenRect;
    list->state = TEAM_LIST_CLOSED;
}

void TeamList_Open(RegisteredTeamList* list, const UiRect* openFrom, int32_t mode, int32_t lastPlayer) {
    list->mode = static_cast<std::uint8_t>(mode);
    list->lastPlayer = lastPlayer;
    // The rectangle is taken before the state changes, because the motion flags compare where the
    // window was with where it is going.
    const UiRect before = WindowRect(list);
    // Progress restarts only from a window that was fully closed. One reopened while closing grows
    // on from its present size.
    if (list->state == TEAM_LIST_CLOSED || list->state == TEAM_LIST_DONE) {
        list->openProgress = 0.0f;
    }
    if (list->state == TEAM_LIST_CLOSED || list->state == TEAM_LIST_CLOSING || list->state == TEAM_LIST_DONE) {
        list->state = TEAM_LIST_OPENING;
    }
    // A null rectangle keeps the starting place from before.
    if (openFrom != nullptr) {
        list->openFrom = *openFrom;
    }
    UiLib_UpdateWindowMotionFlags(&before, &kOpenRect);
}

void TeamList_GetWindowRect(const RegisteredTeamList* list, UiRect* rect) {
    *rect = WindowRect(list);
}

int32_t TeamList_GetResult(const RegisteredTeamList* list) {
    if (list->state != TEAM_LIST_DONE) {
        return 0;
    }
    // The 1 added to the slot keeps the first team apart from the 0 that means the list has not
    // finished: slot 0 returns 1.
    return list->cancelled != 0 ? -1 : SelectedSlot(list) + 1;
}

// ---- 5. Input and animations --------------------------------------------------------------------------------------------

} // extern "C"

namespace {

void Input(RegisteredTeamList* l) {
    const PadState* pad = l->controller <= 3 ? PadStatePtrs[l->controller] : nullptr;
    // Repeated presses count too, so a held direction keeps moving. A controller number above 3
    // has no pad and gives no input.
    const std::uint16_t b = pad != nullptr ? static_cast<std::uint16_t>(pad->pressed | pad->repeated) : 0;
    // In this state nothing glides, so the progress values and positions are set exactly onto
    // their resting values before a button can change a target.
    l->openProgress = kOpen;
    l->detailProgress = 0.0f;
    l->cursorPosition = l->cursorRow;
    l->scrollPosition = l->scroll;
    // One button acts per update, in the order of these tests, so A wins over a direction pressed
    // with it and B comes last.
    if ((b & PAD_BUTTON_A) != 0) {
        if (HasTeam(l)) {
            Game::UiLib::PlayCue(kCueChosen);
            // Viewing goes straight to the members; choosing and deleting ask through a popup
            // first.
            l->state = l->mode == TEAM_LIST_VIEW ? TEAM_LIST_DETAIL_OPENING : TEAM_LIST_POPUP;
        } else {
            Game::UiLib::PlayCue(kCueRefused);
        }
    } else if ((b & PAD_BUTTON_D_UP) != 0) {
        // The cursor first moves within the two rows, and the list scrolls only when it is already
        // on the upper one.
        if (l->cursorRow == 1) {
            l->cursorRow = 0;
            l->state = TEAM_LIST_CURSOR;
            Game::UiLib::PlayCue(kCueMove);
        } else if (l->scroll > 0) {
            --l->scroll;
            l->state = TEAM_LIST_SCROLLING;
            Game::UiLib::PlayCue(kCueMove);
        }
    } else if ((b & PAD_BUTTON_D_DOWN) != 0) {
        if (l->cursorRow == 0) {
            l->cursorRow = 1;
            l->state = TEAM_LIST_CURSOR;
            Game::UiLib::PlayCue(kCueMove);
        } else if (l->scroll < kLastScroll) {
            ++l->scroll;
            l->state = TEAM_LIST_SCROLLING;
            Game::UiLib::PlayCue(kCueMove);
        }
    } else if ((b & PAD_BUTTON_C_UP) != 0) {
        // The C directions scroll the list and leave the cursor on its row, so the selected slot
        // changes with the scroll.
        if (l->scroll > 0) {
            --l->scroll;
            l->state = TEAM_LIST_SCROLLING;
            Game::UiLib::PlayCue(kCueMove);
        }
    } else if ((b & PAD_BUTTON_C_DOWN) != 0) {
        if (l->scroll < kLastScroll) {
            ++l->scroll;
            l->state = TEAM_LIST_SCROLLING;
            Game::UiLib::PlayCue(kCueMove);
        }
    } else if ((b & PAD_BUTTON_B) != 0) {
        Game::UiLib::PlayCue(kCueBack);
        // Marks the closing as a retreat: WindowRect then returns to the opening rectangle and the
        // result becomes -1.
        l->cancelled = 1;
        l->state = TEAM_LIST_CLOSING;
    }
}

// Moves toward the target by step; whether it arrived.
bool Approach(float* value, float target, float step) {
    if (*value < target) {
        *value = std::min(target, *value + step);
    } else {
        *value = std::max(target, *value - step);
    }
    // The step is cut off at the target, so the two become exactly equal and this float comparison
    // can be relied on: 0.9 with a step of 0.25 and target 1 ends on 1.
    return *value == target;
}

void RunPopup(RegisteredTeamList* l) {
    const std::int32_t row = l->cursorRow != 0 ? 1 : 0;
    const bool choose = l->mode == TEAM_LIST_CHOOSE;
    // The row picks the popup's place, and any mode other than choose gets the delete lines, since
    // viewing does not come through here.
    const std::int32_t r = Popup_Run(&l->owner->popup, choose ? &kChoose[row] : &kDelete[row], l->controller, -1);
    if (r == 3 && HasTeam(l)) {
        // Clears the mark of an earlier retreat, so the result is the selected slot.
        l->cancelled = 0;
        l->state = TEAM_LIST_CLOSING;
    } else if (r == 2) {
        l->deleteTimer = 0.0f;
        l->state = TEAM_LIST_DELETING;
    } else if (r == 4) {
        l->state = TEAM_LIST_DETAIL_OPENING;
    } else if (r == -1) {
        l->state = TEAM_LIST_INPUT;
    }
}

void Detail(RegisteredTeamList* l) {
    l->openProgress = kOpen;
    l->detailProgress = kOpen;
    UiPartyPanel* row = SelectedRow(l);
    const PadState* pad = l->controller <= 3 ? PadStatePtrs[l->controller] : nullptr;
    const std::uint16_t pressed = pad != nullptr ? pad->pressed : 0;
    // The cursor is moved before the button test so that it runs on each update. If it moved, B is
    // passed over for this update.
    const bool moved = UiLib_MovePartyCursor(row) != 0;
    // B also waits while the summary's state is above 4; the list stays in the detail view until
    // then.
    if (moved || (pressed & PAD_BUTTON_B) == 0 || l->owner->summary.state > 4) {
        UiLib_UpdatePartyCursor(row);
        if (row->cursor != l->shownMember) {
            ShowMember(l);
        }
        return;
    }
    Game::UiLib::PlayCue(kCueBack);
    l->state = TEAM_LIST_DETAIL_CLOSING;
}

void Delete(RegisteredTeamList* l, float s) {
    UiPartyPanel* row = SelectedRow(l);
    l->deleteTimer = std::min(kDeleteFrames, l->deleteTimer + s);
    // The members vanish from the last one on.
    const float reached = l->deleteTimer * 9.0f / kDeleteFrames;
    for (std::int32_t k = TEAM_ENTRY_MEMBERS - 1; k >= 0; --k) {
        // Empty slots are skipped, so a member already cleared is not cleared again on later
        // updates.
        if (reached >= static_cast<float>(6 - k) && row->slots[k].monster.species != 0) {
            UiLib_ClearPartySlot(row, k, 1);
        }
    }
    if (l->deleteTimer < kDeleteFrames) {
        return;
    }
    // The save is left alone until all flashes of the row have ended; the timer stays at its limit
    // meanwhile.
    for (const std::uint8_t flash : row->flash) {
        if (flash != 0) {
            return;
        }
    }
    l->compaction = 0.0f;
    // Leaving the deleting state here makes sure that the slot is deleted once. A second call
    // would hit the team that had moved up into it.
    l->state = TEAM_LIST_COMPACTING;
    Game::UiLib::PlayCue(kCueDeleted);
    UiLib_DeleteTeamSlot(SaveMode(l), SelectedSlot(l));
}

} // namespace

extern "C" {

void TeamList_Update(RegisteredTeamList* list, UiDirtyRectList* dirty) {
    if (list->owner == nullptr) {
        return;
    }
    const float s = UiLib_GetFrameStep();
    switch (list->state) {
    case TEAM_LIST_OPENING:
        // Progress grows by the frame step and not by one per call, so the duration follows the
        // time that passed.
        list->openProgress += s;
        if (list->openProgress >= kOpen) {
            list->openProgress = kOpen;
            list->state = TEAM_LIST_INPUT;
        }
        break;
    case TEAM_LIST_INPUT:
        Input(list);
        break;
    case TEAM_LIST_CURSOR:
        // One row takes four frame steps for the cursor and eight for the scrolling below.
        if (Approach(&list->cursorPosition, list->cursorRow, s / 4.0f)) {
            list->state = TEAM_LIST_INPUT;
        }
        break;
    case TEAM_LIST_POPUP:
    case TEAM_LIST_DELETED:
        if (list->state == TEAM_LIST_POPUP) {
            RunPopup(list);
        } else {
            const std::int32_t r = Popup_Run(&list->owner->popup, &kDeleted, list->controller, -1);
            // Answer 1 returns to the list, -1 closes it, and any other value keeps the popup
            // running.
            list->state = r == 1 ? TEAM_LIST_INPUT : r == -1 ? TEAM_LIST_CLOSING : list->state;
        }
        break;
    case TEAM_LIST_SCROLLING: {
        const bool arrived = Approach(&list->scrollPosition, list->scroll, s / 8.0f);
        // Called after the position has moved and before input returns, so the loaded top agrees
        // with the scroll target when buttons are read again.
        KeepRowsInStep(list);
        if (arrived) {
            list->state = TEAM_LIST_INPUT;
        }
        break;
    }
    case TEAM_LIST_DETAIL_OPENING:
        list->detailProgress += s;
        if (list->detailProgress >= kOpen) {
            list->detailProgress = kOpen;
            list->state = TEAM_LIST_DETAIL;
            // The first member is shown when the window has finished shrinking; Detail takes over
            // the later changes.
            ShowMember(list);
        }
        break;
    case TEAM_LIST_DETAIL:
        Detail(list);
        break;
    case TEAM_LIST_DETAIL_CLOSING:
        list->detailProgress -= s;
        if (list->detailProgress <= 0.0f) {
            list->detailProgress = 0.0f;
            list->state = TEAM_LIST_INPUT;
            list->shownMember = -1;
            // The summary is closed at the end of the motion, when the full list is back.
            Summary_Close(&list->owner->summary);
        }
        break;
    case TEAM_LIST_COMPACTING:
        list->compaction += s;
        if (list->compaction >= kOpen) {
            list->compaction = kOpen;
            // The rows are read again only after the wait, so the emptied row stays in view until
            // the later teams take its place.
            LoadAll(list);
            // With no team left there is nothing more to delete, so the question is skipped.
            if (TeamEntry_CountRegisteredTeams(list->owner) == 0) {
                list->state = TEAM_LIST_INPUT;
            } else {
                list->state = TEAM_LIST_DELETED;
                Game::UiLib::PlayCue(kCueCompacted);
            }
        }
        break;
    case TEAM_LIST_DELETING:
        Delete(list, s);
        break;
    case TEAM_LIST_CLOSING:
        // Without this reset WindowRect would keep returning the detail rectangle instead of the
        // closing one.
        list->detailProgress = 0.0f;
        list->openProgress -= s;
        if (list->openProgress <= 0.0f) {
            list->openProgress = 0.0f;
            list->state = TEAM_LIST_DONE;
            Summary_Close(&list->owner->summary);
        }
        break;
    case TEAM_LIST_DONE:
        list->openProgress = 0.0f;
        list->detailProgress = 0.0f;
        break;
    default:
        break;
    }
    // Done in each state, since Delete waits for these flashes to end.
    for (UiPartyPanel& row : list->rows) {
        UiLib_AdvanceSlotFlashes(&row);
    }
    if (gTeamListPulsePeriod > 0) {
        // The remainder keeps the pulse below the period: 59.5 + 1 becomes 0.5 at a period of 60.
        // A period of 0 is kept out because the remainder would not be a number.
        list->pulse = std::fmod(list->pulse + s, static_cast<float>(gTeamListPulsePeriod));
    }
    if (dirty == nullptr || list->state == TEAM_LIST_CLOSED || list->state == TEAM_LIST_DONE) {
        return;
    }
    const UiRect r = WindowRect(list);
    // The list's address is the key under which TeamList_Draw asks whether it has to draw.
    UiLib_AddDirtyRect(dirty, reinterpret_cast<std::uintptr_t>(list), 1, r.x, r.y, r.width, r.height);
}

// ---- 6. Drawing -----------------------------------------------------------------------------------------------------------

void TeamList_Draw(RegisteredTeamList* list, UiDirtyRectList* dirty) {
    if (list->owner == nullptr || list->state == TEAM_LIST_CLOSED || list->state == TEAM_LIST_DONE ||
        UiLib_IsDirty(dirty, reinterpret_cast<std::uintptr_t>(list)) == 0) {
        return;
    }
    const UiRect w = WindowRect(list);
    const float open = UiLib_Ease(4, std::clamp(list->openProgress / kOpen, 0.0f, 1.0f));
    const float detail = UiLib_Ease(10, std::clamp(list->detailProgress / kOpen, 0.0f, 1.0f));
    UiLib_DrawWindow(w.x, w.y, w.width, w.height, 1.0f);
    // The title strip is 30 high when open and shrinks to nothing in the detail view. At the full
    // height of 384 the bar below it gets 384 - 30 - 17 = 337.
    const std::int32_t strip = static_cast<std::int32_t>(30.0f * open * (1.0f - detail));
    const std::int32_t barHeight = w.height - strip - 17;
    const std::int32_t barWidth = static_cast<std::int32_t>(19.0f * open);
    // The slider appears only when the window has practically finished opening; until then a plain
    // box grows in its place.
    if (open > 0.99f) {
        UiLib_DrawSlider(w.x + 7, w.y + 7 + strip, barWidth, barHeight, list->scrollPosition / kLastScroll);
    } else {
        UiLib_DrawBorderBoxVertical(w.x + 7, w.y + 7 + strip, barWidth, barHeight);
    }
    UiLib_DrawBorderBoxHorizontal(w.x + 7, w.y + 7, w.width - 17, strip);
    if (strip > 3) {
        const EntryRecord* block = list->owner->block;
        // The title names the rules through its string placeholder 20.
        char title[96];
        Message_SetArgString(20, block != nullptr ? TeamEntry_GetRulesName(block) : "");
        if (Message_Expand(title, sizeof title, kMessages, 77) == nullptr) {
            title[0] = '\0';
        }
        const std::int32_t modeText = list->mode == TEAM_LIST_CHOOSE ? 86 : list->mode == TEAM_LIST_DELETE ? 76 : 85;
        const float phase = gTeamListPulsePeriod > 0 ? list->pulse / static_cast<float>(gTeamListPulsePeriod) : 0.0f;
        // The sine turns the phase into 0 to 255: a quarter of the period gives 255, three
        // quarters give 0. The mode text thus swings between white and yellow, and stays at 127
        // with no period.
        const auto blue = static_cast<std::uint8_t>(127.5f + 127.5f * std::sin(phase * 6.2831853f));
        Game::UiLib::TextBegin();
        Game::UiLib::TextFont(4, 1);
        Game::UiLib::TextColor(255, 255, 255, 255);
        Game::UiLib::TextPrint(w.x + w.width - 24, w.y + 14, 2, title);
        Game::UiLib::TextColor(255, 255, blue, 255);
        const char* line = Message_Get(kMessages, modeText);
        Game::UiLib::TextPrint(w.x + 20, w.y + 14, 0, line != nullptr ? line : "");
        Game::UiLib::TextEnd();
    }
    // Rows that slide past the frame are cut off. The sizes are held at 0 or more because the
    // window can be smaller than its border while it opens.
    Gfx_SetScissor(&gDlCursor, w.x + 8, w.y + 8, std::max(w.width - 19, 0), std::max(w.height - 19, 0));
    const float cursorPlace = 128.0f + kRowPitch * list->cursorPosition;
    // The part of a row already scrolled away: position 2.25 with top slot 2 gives 0.25, which
    // lifts all rows by 41.5.
    const float offset = list->scrollPosition - list->loadedTop;
    const UiPartyPanel* row = list->topRow;
    for (std::int32_t k = 0; k < TEAM_LIST_ROWS; ++k, row = row->forward) {
        // In the detail view the other rows are left out, and the selected one keeps its place.
        if (list->state == TEAM_LIST_DETAIL && row != SelectedRow(list)) {
            continue;
        }
        const float place = static_cast<float>(w.y + 101) + kRowPitch * (static_cast<float>(k) - offset);
        // The rows fan out from the cursor. At open 0 all lie at cursorPlace + 43, and at open 1
        // each is at its own place. With the window at 70 the first row rests at 171, which is 128
        // + 43.
        const float y = cursorPlace + 43.0f + (place - cursorPlace - 43.0f) * open;
        UiLib_DrawPartyPanel(row, 85, static_cast<std::int32_t>(y), -1, 0, list->owner->player, 1.0f,
                             list->owner->background, nullptr, 0, list->state == TEAM_LIST_DETAIL ? 1 : 0, 0, 0,
                             nullptr);
    }
    // The highlight is drawn after the clipping has ended, so the window's inner frame does not
    // cut it.
    UiLib_ResetScissor();
    // While a popup, a deletion or a window motion is running, the cursor gets the other
    // colouring, since it cannot be moved then.
    const bool bright = list->state == TEAM_LIST_INPUT || list->state == TEAM_LIST_CURSOR ||
                        list->state == TEAM_LIST_SCROLLING || list->state == TEAM_LIST_DETAIL;
    if (bright) {
        UiHighlight_DrawDefault(95, static_cast<std::int32_t>(cursorPlace), 470, 146);
    } else {
        UiHighlight_DrawColored(95, static_cast<std::int32_t>(cursorPlace), 470, 146, 150, 150, 90, 1);
    }
}

} // extern "C"
