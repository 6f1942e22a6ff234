// The Lab's scrolling lists: moves of one row slide the cursor bar, moves of one page slide the
// items, and every move ends on a boundary; the cursor bar pushes the items when it reaches the
// first or last visible row.

#include "game/fragments/lab_library/LabControls.h"

#include "LabKeyRepeat.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/lab_library/LabData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Fresh presses, first match wins.
constexpr std::uint16_t kPressOrder[] = {LAB_DIR_UP,    LAB_DIR_DOWN, LAB_DIR_LEFT,
                                         LAB_DIR_RIGHT, LAB_DIR_C_UP, LAB_DIR_C_DOWN};
// Held directions that repeat: the C buttons never do.
constexpr std::uint16_t kHoldOrder[] = {LAB_DIR_UP, LAB_DIR_DOWN, LAB_DIR_LEFT, LAB_DIR_RIGHT};

// Row moves pass the shorter period to RepeatHeld and everything else the longer one, including a
// held code of 0, which is not a row move.
constexpr std::uint8_t kVerticalSoundPeriod = 2;
constexpr std::uint8_t kHorizontalSoundPeriod = 5;

bool IsRowMove(std::uint16_t code) {
    return code == LAB_DIR_UP || code == LAB_DIR_DOWN;
}

bool IsPageMove(std::uint16_t code) {
    return code == LAB_DIR_LEFT || code == LAB_DIR_RIGHT || code == LAB_DIR_C_UP || code == LAB_DIR_C_DOWN;
}

bool TowardStart(std::uint16_t code) {
    return code == LAB_DIR_UP || code == LAB_DIR_LEFT || code == LAB_DIR_C_UP;
}

// The highest cursorY a resting bar may have: with baseY 40 and 5 visible rows of 16, it is 40 + 4
// * 16 = 104.
std::int32_t LastRowY(const LabList& list) {
    return list.baseY + (list.visible - 1) * list.rowHeight;
}

// A new move from idle; the speed of a fresh press or of the key repeat.
void Start(LabList& list, std::uint16_t code, std::uint16_t pressed) {
    const std::int32_t page = list.visible * list.rowHeight;
    std::int32_t distance = 0;
    std::int32_t speed = 0;
    switch (code) {
    case LAB_DIR_UP:
    case LAB_DIR_DOWN:
        distance = list.rowHeight;
        // The first move after a press and the repeats of a held button have separate speeds; only
        // the bit of this very direction counts as a press.
        speed = (pressed & code) != 0 ? list.rowSpeedFirst : list.rowSpeedRepeat;
        break;
    case LAB_DIR_LEFT:
    case LAB_DIR_C_UP:
        distance = page;
        // Either of the two buttons that page this way counts as the fresh press, not just the one
        // in code.
        speed = (pressed & (LAB_DIR_LEFT | LAB_DIR_C_UP)) != 0 ? list.pageSpeedFirst : list.pageSpeedRepeat;
        break;
    case LAB_DIR_RIGHT:
    case LAB_DIR_C_DOWN:
        distance = page;
        speed =
            (pressed & (LAB_DIR_RIGHT | LAB_DIR_C_DOWN)) != 0 ? list.pageSpeedFirst : list.pageSpeedRepeat;
        break;
    default:
        // Any other code leaves the list idle, since motion has not been written yet.
        return;
    }
    list.motion = code;
    list.moveDistance = static_cast<int16_t>(distance);
    // The sign carries the direction: toward the start, cursorY or scroll has to shrink.
    // LabLib_ListStep measures the distance with the absolute value.
    list.speed = static_cast<int16_t>(TowardStart(code) ? -speed : speed);
}

} // namespace

extern "C" {

// Starts the list over, so a move in progress or an old position does not survive. The repeat
// state it resets at the end is the global one, not a part of this list.
void LabLib_ListInit(LabList* list, uint16_t count, uint16_t visible, int16_t baseY, uint8_t rowHeight,
                     int16_t rowSpeedFirst, int16_t rowSpeedRepeat, int16_t pageSpeedFirst,
                     int16_t pageSpeedRepeat, uint16_t flags, int32_t soundCue) {
    *list = LabList{};
    list->baseY = baseY;
    list->cursorY = baseY;
    list->rowHeight = rowHeight;
    list->rowSpeedFirst = rowSpeedFirst;
    list->rowSpeedRepeat = rowSpeedRepeat;
    list->pageSpeedFirst = pageSpeedFirst;
    list->pageSpeedRepeat = pageSpeedRepeat;
    list->flags = flags;
    list->soundCue = soundCue;
    LabLib_ListSetCount(list, count, visible);
    LabLib_ResetKeyRepeat();
}

// Keeps count at 1 or more and visible no larger than count, so count - visible is never negative:
// 3 items in a 5-row window give visible 3. The position is not touched here; the next
// LabLib_ListClampScroll fits top to the new count.
void LabLib_ListSetCount(LabList* list, uint16_t count, uint16_t visible) {
    list->count = count < 1 ? 1 : count;
    list->visible = static_cast<uint8_t>(visible < list->count ? visible : list->count);
}

void LabLib_ListSetCursor(LabList* list, int16_t top, int16_t selected) {
    list->top = top;
    list->selected = selected;
    // With baseY 40, rows of 16, top 2 and selected 4, the bar goes to 72. The clamp that follows
    // works selected out again from this position, so cursorY has to be set before it.
    list->cursorY = static_cast<int16_t>(list->baseY + list->rowHeight * (selected - top));
    LabLib_ListClampScroll(list);
}

void LabLib_ListSetFlags(LabList* list, uint16_t bits, int32_t on) {
    list->flags = static_cast<uint16_t>(on != 0 ? list->flags | bits : list->flags & ~bits);
}

// Brings the position back into its normal form: scroll from 0 up to less than a row, top within
// the list, the bar on the visible rows. Whatever scroll the list cannot use at either end is
// handed to the bar. The selection is derived from the result, so it follows the pixels and not
// the other way round.
void LabLib_ListClampScroll(LabList* list) {
    const std::int32_t rowHeight = list->rowHeight;
    std::int32_t top = list->top;
    std::int32_t scroll = list->scroll;
    std::int32_t cursorY = list->cursorY;
    // Rows of no height hold no scroll (and would never end the loops).
    if (rowHeight <= 0) {
        scroll = 0;
    }
    // A negative scroll borrows whole rows from top: top 3 with scroll -16 and rows of 16 becomes
    // top 2 with scroll 0.
    while (scroll < 0) {
        scroll += rowHeight;
        --top;
    }
    if (top < 0) {
        // The part above the first item moves the bar instead. A page of 5 rows up from top 2 ends
        // at top -3, so the bar rises 3 rows. Both terms are needed: top -1 with scroll 12 and
        // rows of 16 is a shift of -4.
        cursorY += scroll + top * rowHeight;
        top = 0;
        scroll = 0;
    }
    while (rowHeight > 0 && scroll >= rowHeight) {
        scroll -= rowHeight;
        ++top;
    }
    const std::int32_t past = top + list->visible - list->count;
    // Zero counts too: with the last item already on the last row, a scroll of 4 has nowhere to go
    // and becomes 4 pixels of bar movement.
    if (past >= 0) {
        cursorY += scroll + rowHeight * past;
        top = list->count - list->visible;
        scroll = 0;
    }
    if (cursorY > LastRowY(*list)) {
        cursorY = LastRowY(*list);
    }
    // Tested last, so baseY wins if no row is visible and the last row would lie above the first.
    if (cursorY < list->baseY) {
        cursorY = list->baseY;
    }
    list->top = static_cast<int16_t>(top);
    list->scroll = static_cast<int16_t>(scroll);
    list->cursorY = static_cast<int16_t>(cursorY);
    // The selection changes halfway between rows: with rows of 16, an offset of 7 still gives row
    // 0 and 8 gives row 1. Scroll counts like bar movement, so a page slide changes the selection
    // as it goes.
    const std::int32_t row =
        rowHeight > 0 ? static_cast<std::int32_t>(
                            std::lround(static_cast<double>(cursorY - list->baseY + scroll) / rowHeight))
                      : 0;
    list->selected = static_cast<int16_t>(top + row);
}

// Returns the code to move by, or 0. A fresh press goes before a held direction and restarts the
// shared repeat timer.
uint16_t LabLib_ListReadDirection(LabList* list) {
    const PadState& pad = *PadStatePtrs[0];
    LabRepeatState& repeat = gLabRepeat;
    const bool first = list->selected == 0;
    const bool last = list->selected + 1 == list->count;
    if (const std::uint16_t code = LabKeys::FirstOf(kPressOrder, list->flags, pad.pressed)) {
        repeat.listTimer = LAB_REPEAT_DELAY;
        repeat.listSound = 1;
        // No cue where the cursor cannot go.
        if (!(TowardStart(code) ? first : last)) {
            Sound_PlayCue(list->soundCue);
        }
        // The code is returned even when no cue was played: the move starts anyway, and the clamp
        // in each step keeps the bar at the end of the list.
        return code;
    }
    // The timer counts only the frames in which the list reads input.
    const std::uint16_t held = LabKeys::FirstOf(kHoldOrder, list->flags, pad.held);
    const LabKeys::Repeat r =
        LabKeys::RepeatHeld(repeat.listTimer, repeat.listSound, held,
                            IsRowMove(held) ? kVerticalSoundPeriod : kHorizontalSoundPeriod);
    // A held direction is silent on the first and the last row whichever way it points, while a
    // press is silent only toward the end it cannot pass.
    if (r.cue && !first && !last) {
        Sound_PlayCue(list->soundCue);
    }
    return r.code;
}

// Reads input, then advances the move by one step. A different code during a move, 0 included,
// only requests a stop; input is then not read until the move has reached its boundary, and a new
// move starts from idle in a later call.
int16_t LabLib_ListHandleInput(LabList* list) {
    if (list->stopRequested == 0) {
        const std::uint16_t code = LabLib_ListReadDirection(list);
        if (code != list->motion) {
            if (list->motion != 0) {
                list->stopRequested = 1;
            } else {
                Start(*list, code, PadStatePtrs[0]->pressed);
            }
        }
    }
    LabLib_ListStep(list);
    return list->selected;
}

void LabLib_ListStep(LabList* list) {
    // Copied because the last frame clears motion, while the push further down still has to know
    // the kind of move.
    const std::uint16_t kind = list->motion;
    if (kind != 0) {
        int16_t& moving = IsPageMove(kind) ? list->scroll : list->cursorY;
        moving = static_cast<int16_t>(moving + list->speed);
        std::int32_t moved = list->moved + std::abs(list->speed);
        const std::int32_t distance = list->moveDistance;
        if (moved >= distance) {
            // A distance of 0 or less also ends here, which keeps it away from the remainder
            // below.
            if (list->stopRequested != 0 || distance <= 0) {
                // The overshoot is taken back, so the move ends exactly on the boundary.
                const std::int32_t overshoot = moved - distance;
                // With a distance of 16 and a speed of 6 the total runs 6, 12, 18, so 2 pixels are
                // taken back against the direction of travel.
                moving = static_cast<int16_t>(moving + (list->speed > 0 ? -overshoot : overshoot));
                list->speed = 0;
                list->stopRequested = 0;
                list->motion = 0;
                moved = 0;
            } else {
                // A move that goes on keeps the surplus, here 18 % 16 = 2, so later boundaries do
                // not drift.
                moved %= distance;
            }
        }
        list->moved = static_cast<int16_t>(moved);
        // The bar leaving the visible rows pushes the items instead (also on a move's last frame).
        if (IsRowMove(kind)) {
            const std::int32_t last = LastRowY(*list);
            if (list->cursorY < list->baseY) {
                // The excess goes into scroll before cursorY is reset, as it can no longer be
                // worked out afterwards.
                list->scroll = static_cast<int16_t>(list->scroll + list->cursorY - list->baseY);
                list->cursorY = list->baseY;
            } else if (list->cursorY > last) {
                list->scroll = static_cast<int16_t>(list->scroll + list->cursorY - last);
                list->cursorY = static_cast<int16_t>(last);
            }
        }
    }
    // Runs for an idle list as well, so a changed count takes effect without a move.
    LabLib_ListClampScroll(list);
}

void LabLib_ResetKeyRepeat(void) {
    gLabRepeat.listTimer = LAB_REPEAT_DELAY;
    gLabRepeat.listSound = 1;
}

} // extern "C"
